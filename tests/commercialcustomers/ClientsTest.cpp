// The customer rules on a company of each engine: numbering with its limit and gaps, the tax id
// seen twice, special prices and their saving, the last sale, why a customer cannot be deleted,
// the movements' computed columns and the accounting balances read from a stand-in of the
// accounting program's databases.
#include "EmpresaProva.h"
#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Clients.Regles.h"
#include "KD.Tractaments.KDARPE.Dades.h"
#include "Z72.Core.Driver.h"
#include "Z72.Util.Text.h"

#include <QSet>

#include <stdexcept>


using empresaprova::EmpresaProva;


namespace {

Money M(const char* s) { return TextAMonedaAmbPunt(QString::fromLatin1(s)); }

class Clients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_PRECLI='N', I_NPRECLI=0, I_PREC_ESP='S', I_DEC_PREC=2");
        context.RefrescaValorsTaulaINI();
    }
    void Client(int numero, const char* nif = "", int grup = 0)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF, C_GRUPO) VALUES (:n, :e, :nif, :g)",
                {{"n", numero}, {"e", QStringLiteral("Cliente %1").arg(numero)}, {"nif", U(nif)}, {"g", grup}});
    }
    void DiversosClients(int de, int fins)
    {
        dal::Connection& c = Empresa();
        dal::Transaction t(c);
        dal::Query q(c, U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, 'X')"), &t);
        ASSERT_TRUE(q.Prepare()) << q.LastError().message.toStdString();
        for (int n = de; n <= fins; ++n) {
            q.SetParam(U("n"), n);
            ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        ASSERT_TRUE(t.Commit());
    }
    // The number the rule gives, worked out from every number in use: MAX + 1 within the limit
    // (1 for none) when parDesDe is 0, else the lowest free number from parDesDe on (from 1 when
    // parDesDe is past the limit); 0 when that is past the limit.
    int NumeroEsperat(int parLimit, int parDesDe)
    {
        QSet<int> usats;
        int maxim = 0;
        dal::Query q(Empresa(), U("SELECT C_NUMERO FROM KDCLI"));
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next()) {
            usats.insert(q.Value(0).toInt());
            maxim = qMax(maxim, q.Value(0).toInt());
        }
        q.Close();
        Empresa().Commit();
        if (parDesDe <= 0) {
            if (maxim + 1 <= parLimit)
                return maxim + 1;
            parDesDe = 1;
        }
        if (parDesDe > parLimit)
            parDesDe = 1;
        int n = parDesDe;
        while (usats.contains(n))
            ++n;
        return n <= parLimit ? n : 0;
    }
    int Notes() { return Valor("SELECT COUNT(*) FROM KDCLI_LLIURES").toInt(); }
    const tZ72DefTaula& TaulaClients()
    {
        for (const tZ72DefTaula& t : context.Taules)
            if (t.Nom == QLatin1String("KDCLI") && t.TipusBaseDades == tZ72BD_Empresa)
                return t;
        throw std::runtime_error("KDCLI");
    }
};

TEST_P(Clients, ANewCustomersNumberUsesTheLimitAndEveryGap)
{
    // An empty table gives 1; then MAX + 1.
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 1);
    Client(7);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 8);
    // At the limit, the lowest free number, also below the lowest one used.
    Executa("DELETE FROM KDCLI");
    DiversosClients(5, 10);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 10), 1);
    DiversosClients(1, 3);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 10), 4);
    Client(4);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 10), 0);
    // A retry after another workstation took the number: the next free one from there on.
    EXPECT_EQ(ProximNumeroClient(Empresa(), 20, 5), 11);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 10, 5), 0);
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=2");
    EXPECT_EQ(ProximNumeroClient(Empresa(), 10, 11), 2);  // past the limit: from the start again
    Client(2);

    // Pre-customers kept apart from 50000: the limit is 49999, typed 50000 is over it.
    Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=50000");
    EXPECT_EQ(LimitNumeroClient(context), 49999);
    Executa("UPDATE KDINI SET I_NPRECLI=0");
    EXPECT_EQ(LimitNumeroClient(context), 99999);
    Executa("UPDATE KDINI SET I_PRECLI='N', I_NPRECLI=50000");
    EXPECT_EQ(LimitNumeroClient(context), 99999);
    Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=50000");
    const int limit = LimitNumeroClient(context);
    Client(49998);
    EXPECT_EQ(ProximNumeroClient(Empresa(), limit), 49999);
    Client(49999);
    // 1 to 119 used, 120 free, 121 used: 120.
    DiversosClients(11, 119);
    Client(121);
    EXPECT_EQ(ProximNumeroClient(Empresa(), limit), 120);
}

// The search for a free number starts at the lowest number freed since the last search: after
// deletions, renumbering and refills, from every starting point and limit, it gives what the rule
// gives over all the numbers, and the notes it keeps stay few.
TEST_P(Clients, AFreedNumberIsFoundAfterDeletionsRenumberingAndRefills)
{
    DiversosClients(1, 60);
    Client(99999);
    struct Pas {
        const char* sql;
        int esperat;  // from the start, limit 99999
    };
    const Pas passos[] = {
        {"", 61},
        {"DELETE FROM KDCLI WHERE C_NUMERO=40", 40},
        {"DELETE FROM KDCLI WHERE C_NUMERO BETWEEN 5 AND 7", 5},
        {"INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (5, 'X')", 6},
        {"UPDATE KDCLI SET C_NUMERO=6 WHERE C_NUMERO=60", 7},
        {"UPDATE KDCLI SET C_NUMERO=7 WHERE C_NUMERO=6", 6},
        {"INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (6, 'X')", 40},
        {"UPDATE KDCLI SET C_NUMERO=40 WHERE C_NUMERO=59", 59},
        {"UPDATE KDCLI SET C_EMPRESA='Y' WHERE C_NUMERO=58", 59},
        {"INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (59, 'X')", 60},
        {"DELETE FROM KDCLI WHERE C_NUMERO<99999", 1},
    };
    for (const Pas& pas : passos) {
        SCOPED_TRACE(pas.sql);
        if (*pas.sql)
            Executa(U(pas.sql));
        EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), pas.esperat);
        for (const auto& [limit, desDe] : {std::pair{99999, 0}, {99999, 1}, {99999, 30}, {99999, 61}, {50, 0}, {50, 45}, {6, 3}})
            EXPECT_EQ(ProximNumeroClient(Empresa(), limit, desDe), NumeroEsperat(limit, desDe)) << limit << " from " << desDe;
        EXPECT_LE(Notes(), 2);
    }
}

// Another workstation frees a number while this one searches: a number freed in a transaction
// still open is neither offered nor forgotten, and is offered once that transaction commits; a
// deletion rolled back frees nothing.
TEST_P(Clients, ANumberFreedByAnotherWorkstationIsOfferedOnceCommitted)
{
    DiversosClients(1, 50);
    Client(99999);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 51);
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "committed" : "rolled back");
        dal::Transaction t(altra);
        ASSERT_TRUE(t.Start());
        ASSERT_TRUE(altra.ExecSQL(U("DELETE FROM KDCLI WHERE C_NUMERO=10"), {}, &t)) << altra.LastError().message.toStdString();
        // Meanwhile this workstation takes 51 and searches again past it.
        const int seguent = NumeroEsperat(99999, 1);
        Client(seguent);
        EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), seguent + 1);
        ASSERT_TRUE(confirma ? t.Commit() : t.Rollback());
        EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), confirma ? 10 : seguent + 1);
        EXPECT_EQ(ProximNumeroClient(altra, 99999), confirma ? 10 : seguent + 1);
    }
}

// The processes pass (a data upgrade) starts the notes again from one note of 1 and keeps one
// trigger; a company whose pass has not run yet has no notes table and is searched from 1.
TEST_P(Clients, TheFreeNumberSearchSurvivesTheProcessesPassAndItsAbsence)
{
    DiversosClients(1, 30);
    Client(99999);
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=20");
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 20);
    ASSERT_TRUE(context.CreaTaula(Empresa(), TaulaClients(), te_edProcessos)) << Empresa().LastError().message.toStdString();
    ASSERT_TRUE(context.CreaTaula(Empresa(), TaulaClients(), te_edProcessos)) << Empresa().LastError().message.toStdString();
    EXPECT_EQ(Valor("SELECT MIN(H_NUMERO) FROM KDCLI_LLIURES").toInt(), 1);
    EXPECT_EQ(Notes(), 1);
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=3");
    EXPECT_EQ(Notes(), 2);  // one note for one deletion: the trigger is there once
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 3);

    if (EsFirebird()) {
        Executa("DROP TRIGGER KDCLI_ALLIBERA");
    } else {
        Executa("DROP TRIGGER KDCLI_ALLIBERA_DELETE");
        Executa("DROP TRIGGER KDCLI_ALLIBERA_UPDATE");
    }
    Executa("DROP TABLE KDCLI_LLIURES");
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=2");
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 2);
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999, 4), 20);
    ASSERT_TRUE(context.CreaTaula(Empresa(), TaulaClients(), te_edProcessos)) << Empresa().LastError().message.toStdString();
    EXPECT_EQ(ProximNumeroClient(Empresa(), 99999), 2);
    EXPECT_EQ(Notes(), 1);
}

TEST_P(Clients, ADuplicateTaxIdIsAnotherCustomersLowestNumber)
{
    Client(3, "B12345674");
    Client(9, "B12345674");
    Client(5, "B12345674");
    Client(6, "O'BRIEN");
    EXPECT_EQ(RevisarNifRepetit(Empresa(), "9", "B12345674").toInt(), 3);
    EXPECT_EQ(RevisarNifRepetit(Empresa(), "3", "B12345674").toInt(), 5);
    EXPECT_TRUE(RevisarNifRepetit(Empresa(), "6", "O'BRIEN").isNull());
    EXPECT_EQ(RevisarNifRepetit(Empresa(), "7", "O'BRIEN").toInt(), 6);
    EXPECT_TRUE(RevisarNifRepetit(Empresa(), "7", "X' OR '1'='1").isNull());
}

TEST_P(Clients, SpecialPricesOfACustomerAndItsGroup)
{
    Client(1, "", 4);
    Client(2, "", 0);
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (10, 'Bebidas')");
    struct Cas {
        const char* filesSql;
        int client;
        const char* grup;
        tKDARPETipusPreusEspecialsCLIPRO esperat;
    };
    const Cas casos[] = {
        {nullptr, 1, "4", tePreuCap},
        {"INSERT INTO KDAPE (Q_SECCION, Q_GRUPO, Q_DTO) VALUES (10, 4, 5)", 1, "4", tePreuGruP},
        {nullptr, 1, "", tePreuCap},  // an empty group ignores the group's prices
        {"INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_DTO) VALUES (10, 1, 5)", 1, "4", tePreuAmbdos},
        {nullptr, 1, "", tePreuClient},
        {nullptr, 2, "", tePreuCap},
    };
    for (const Cas& c : casos) {
        if (c.filesSql)
            Executa(U(c.filesSql));
        EXPECT_EQ(HiHaPreusEspecials(context, c.client, U(c.grup)), c.esperat) << c.client << " " << c.grup;
    }
    // Special prices off: none, whatever the table holds.
    Executa("UPDATE KDINI SET I_PREC_ESP='N'");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(HiHaPreusEspecials(context, 1, "4"), tePreuCap);
}

TEST_P(Clients, SpecialPricesAreSavedWholeOrNotAtAll)
{
    Client(1);
    Client(2);
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (10, 'Bebidas')");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('CAFE', 'Café', 'REF-9')");
    dal::Connection& c = Empresa();
    // 250 article rows and a section row: saved in one transaction, read back in order.
    QList<tKDFilaPreuEspecial> files;
    {
        dal::Transaction t(c);
        dal::Query q(c, U("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES (:c, :d)"), &t);
        ASSERT_TRUE(q.Prepare());
        for (int i = 0; i < 250; ++i) {
            const QString codi = QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
            q.SetParam(U("c"), codi);
            q.SetParam(U("d"), U("Artículo ") + codi);
            ASSERT_TRUE(q.Exec());
            files.append({U("A"), codi, QString(), QString(), U("1,5"), QString::number(i % 50)});
        }
        ASSERT_TRUE(t.Commit());
    }
    files.append({U("S"), U("10"), QString(), QString(), U("9,99"), U("7")});
    files.append({QString(), QString(), QString(), QString(), QString(), QString()});  // an empty row is skipped
    const tKDPartPreusEspecials client1{tKDPartPreusEspecials::Client, 1};
    QString error;
    ASSERT_TRUE(GravaPreusEspecialsPart(c, client1, files, &error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=1").toInt(), 251);
    // A section row never keeps a price.
    EXPECT_TRUE(Valor("SELECT Q_PRECIO FROM KDAPE WHERE Q_SECCION=10").isNull());
    QList<tKDFilaPreuEspecial> llegides = CarregaPreusEspecialsPart(c, client1, 2);
    ASSERT_EQ(llegides.size(), 251);
    EXPECT_EQ(llegides.first().Codi, U("A0000"));
    EXPECT_EQ(llegides.first().Descripcio, U("Artículo A0000"));
    EXPECT_EQ(llegides.first().Preu, U("1,5"));
    EXPECT_EQ(llegides.first().Dto, QString());  // zero shown blank
    EXPECT_EQ(llegides.last().Clau, U("S"));
    EXPECT_EQ(llegides.last().Descripcio, U("Bebidas"));
    EXPECT_EQ(llegides.last().Preu, QString());
    EXPECT_EQ(llegides.last().Dto, U("7"));
    EXPECT_EQ(HiHaPreusEspecials(context, 1, ""), tePreuClient);

    // A row naming a missing article: nothing changes, the first culprit is named.
    QList<tKDFilaPreuEspecial> dolentes = llegides.mid(0, 3);
    dolentes.append({U("A"), U("NOEXISTE"), QString(), QString(), U("2"), QString()});
    dolentes.append({U("S"), U("77"), QString(), QString(), QString(), QString()});
    int text = 0;
    QString valor;
    EXPECT_FALSE(GravaPreusEspecialsPart(c, client1, dolentes, &error, &text, &valor));
    EXPECT_EQ(text, TextArticleNoExisteix);
    EXPECT_EQ(valor, U("NOEXISTE"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=1").toInt(), 251);
    dolentes.removeAt(3);
    EXPECT_FALSE(GravaPreusEspecialsPart(c, client1, dolentes, &error, &text, &valor));
    EXPECT_EQ(text, TextSeccioNoExisteix);
    EXPECT_EQ(valor, U("77"));

    // The rows of one customer pasted into another's grid and saved: the same rows.
    const tKDPartPreusEspecials client2{tKDPartPreusEspecials::Client, 2};
    ASSERT_TRUE(GravaPreusEspecialsPart(c, client2, llegides, &error)) << error.toStdString();
    const QList<tKDFilaPreuEspecial> copiades = CarregaPreusEspecialsPart(c, client2, 2);
    ASSERT_EQ(copiades.size(), llegides.size());
    for (int i = 0; i < copiades.size(); ++i)
        EXPECT_EQ(copiades.at(i).Cells(), llegides.at(i).Cells()) << i;
    // Copying by reference to a new customer.
    Client(3);
    ASSERT_TRUE(CopiaPreusEspecialsClient(context, 1, 3, &error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=3").toInt(), 251);
    // Copying to a customer that does not exist reports the failure and copies nothing.
    EXPECT_FALSE(CopiaPreusEspecialsClient(context, 1, 404, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=404").toInt(), 0);

    // Deleting all of a party: an empty grid saved.
    ASSERT_TRUE(GravaPreusEspecialsPart(c, client1, {tKDFilaPreuEspecial{}}, &error));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=1").toInt(), 0);
    EXPECT_EQ(HiHaPreusEspecials(context, 1, ""), tePreuCap);

    // Group and supplier modes write only their own column.
    ASSERT_TRUE(GravaPreusEspecialsPart(c, {tKDPartPreusEspecials::Grup, 4}, {{U("S"), U("10"), {}, {}, {}, U("3")}}, &error));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_GRUPO=4 AND Q_NUM_CLI IS NULL AND Q_NUM_PRO IS NULL").toInt(), 1);
    EXPECT_TRUE(GrupTePreusEspecials(c, 4));
    EXPECT_FALSE(GrupTePreusEspecials(c, 5));
}

TEST_P(Clients, AnArticleIsFoundByCodeReferenceOrAdditionalCode)
{
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('CAFE', 'Café', 'REF-9')");
    Executa("INSERT INTO KDARA (D_CODIGO, D_CODADI) VALUES ('CAFE', 'ADI1')");
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (10, 'Bebidas')");
    struct Cas {
        const char* clau;
        const char* text;
        bool trobat;
        const char* codi;
        const char* descripcio;
    };
    for (const Cas& k : {Cas{"A", "cafe", true, "CAFE", "Café"}, Cas{"A", "REF-9", true, "CAFE", "Café"},
                         Cas{"A", "ADI1", true, "CAFE", "Café"}, Cas{"A", "TE", false, "", ""},
                         Cas{"S", "10", true, "10", "Bebidas"}, Cas{"S", "11", false, "", ""},
                         Cas{"S", "abc", false, "", ""}}) {
        QString codi, descripcio, referencia;
        EXPECT_EQ(BuscaArticleSeccio(Empresa(), U(k.clau), U(k.text), codi, descripcio, referencia), k.trobat) << k.text;
        if (k.trobat) {
            EXPECT_EQ(codi, U(k.codi));
            EXPECT_EQ(descripcio, U(k.descripcio));
        }
    }
}

TEST_P(Clients, TheLastSaleAndWhyACustomerCannotBeDeleted)
{
    Client(1);
    Client(2);
    Client(3);
    const auto factura = [&](const char* serie, int numero, QDate data, int client) {
        Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI) VALUES ('C', :s, :n, :f, :c)",
                {{"s", U(serie)}, {"n", numero}, {"f", data}, {"c", client}});
    };
    factura("A", 9, QDate(2026, 3, 1), 1);
    factura("A", 3, QDate(2026, 3, 5), 1);
    factura("B", 1, QDate(2026, 3, 5), 1);
    factura("B", 2, QDate(2026, 3, 5), 1);
    const QVariantMap u = UltimaVenda(Empresa(), 1);
    EXPECT_EQ(u.value("F_SERIE").toString(), U("B"));
    EXPECT_EQ(u.value("F_NUM_FAC").toInt(), 2);
    EXPECT_TRUE(UltimaVenda(Empresa(), 2).isEmpty());

    // In the fixed order: special prices before invoices; receipts of series "*" apart.
    EXPECT_EQ(MotiuNoEsborratClient(Empresa(), 1), 32105);
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (10)");
    Executa("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_DTO) VALUES (10, 1, 5)");
    EXPECT_EQ(MotiuNoEsborratClient(Empresa(), 1), 32145);
    const auto rebut = [&](const char* serie, int client) {
        Executa("INSERT INTO KDREV (R_SERIE, R_NUM_FAC, R_FECH_FAC, R_LINEA, R_NUM_CLI) VALUES (:s, 1, :f, 1, :c)",
                {{"s", U(serie)}, {"f", QDate(2026, 1, 2)}, {"c", client}});
    };
    rebut("*", 2);
    EXPECT_EQ(MotiuNoEsborratClient(Empresa(), 2), 30603);
    rebut("A", 2);
    EXPECT_EQ(MotiuNoEsborratClient(Empresa(), 2), 32112);
    EXPECT_EQ(MotiuNoEsborratClient(Empresa(), 3), 0);
}

TEST_P(Clients, TheAgentImposesSeriesWarehouseAndRoute)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_SER_FAC, V_ALMACEN, V_RUTA_ENV) VALUES (5, 'B', 2, 3)");
    const QVariantMap d = DadesVenedor(Empresa(), 5);
    EXPECT_EQ(d.value("V_SER_FAC").toString(), U("B"));
    EXPECT_EQ(d.value("V_ALMACEN").toInt(), 2);
    EXPECT_EQ(d.value("V_RUTA_ENV").toInt(), 3);
    EXPECT_TRUE(DadesVenedor(Empresa(), 77).isEmpty());
}

// The accounting program's databases of the company: the open year and the one before, each with
// its first day and the customer's sub-account.
TEST_P(Clients, BalancesAreReadFromTheAccountingDatabasesWhenTheyExist)
{
    dal::Connection absent;
    EXPECT_TRUE(LlegeixSubcompte(absent, "43000001").isEmpty());
    EXPECT_FALSE(DataInicialConta(absent).isValid());

    const QString numEmpresa = context.NumEmpresa();
    dal::Connection jx;
    ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(context.IPServidor, "JX", "2026", numEmpresa,
                                                            context.DiscEmpresesFireBird(), jx))
        << context.DarrerErrorDriver().toStdString();
    QStringList columnes{U("S_NUMERO INTEGER NOT NULL PRIMARY KEY"), U("S_CONCEPTO VARCHAR(40)")};
    for (int m = 0; m <= 12; ++m)
        for (const char* dh : {"D", "H"})
            columnes << QStringLiteral("S_SUMA%1_%2 NUMERIC(15,2)").arg(m, 2, 10, QLatin1Char('0')).arg(U(dh));
    ASSERT_TRUE(jx.ExecSQL(U("CREATE TABLE JXINI (I_INI_EJER DATE)")));
    ASSERT_TRUE(jx.ExecSQL(U("CREATE TABLE JXSBC (") + columnes.join(u',') + u')'));
    ASSERT_TRUE(jx.Commit());
    ASSERT_TRUE(jx.ExecSQL(U("INSERT INTO JXINI (I_INI_EJER) VALUES (:d)"), {{"d", QDate(2025, 10, 1)}}));
    ASSERT_TRUE(jx.ExecSQL(U("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO, S_SUMA00_D, S_SUMA00_H, S_SUMA10_D, S_SUMA12_H, "
                             "S_SUMA09_D) VALUES (43000001, 'Cliente uno', 100, 100, 50, 80, 5)")));
    ASSERT_TRUE(jx.Commit());
    jx.Close();

    dal::Connection oberta;
    ASSERT_TRUE(ObreBDComptabilitat(QString(), "2026", oberta));
    EXPECT_EQ(DataInicialConta(oberta), QDate(2025, 10, 1));
    const QVariantMap fila = LlegeixSubcompte(oberta, "43000001");
    ASSERT_FALSE(fila.isEmpty());
    EXPECT_EQ(fila.value("S_CONCEPTO").toString().trimmed(), U("Cliente uno"));
    EXPECT_TRUE(LlegeixSubcompte(oberta, "43000099").isEmpty());
    EXPECT_TRUE(LlegeixSubcompte(oberta, "4300' OR 1=1").isEmpty());

    // An accounting year from October: October in row 1, September in row 12.
    const tKDSaldosExercici s = OmpleSaldosExercici(fila, DataInicialConta(oberta).month());
    ASSERT_EQ(s.Files.size(), 13);
    EXPECT_TRUE(s.Files[0].TeSaldo);
    EXPECT_TRUE(s.Files[0].Saldo.isZero());  // 100 against 100: nothing painted
    EXPECT_EQ(s.Files[1].Mes, 10);
    EXPECT_EQ(s.Files[1].Saldo, Money::fromInteger(50));
    EXPECT_FALSE(s.Files[2].TeSaldo);  // November without movements
    EXPECT_EQ(s.Files[3].Mes, 12);
    EXPECT_EQ(s.Files[3].Saldo, Money::fromInteger(-30));  // running balance with the months before
    EXPECT_EQ(s.Files[12].Mes, 9);
    EXPECT_EQ(s.Files[12].Saldo, Money::fromInteger(-25));
    EXPECT_EQ(s.TotalDeure, Money::fromInteger(155));
    EXPECT_EQ(s.TotalHaver, Money::fromInteger(180));
    EXPECT_EQ(s.Diferencia, Money::fromInteger(-25));
    oberta.Close();

    // No database for the year before: stays closed.
    dal::Connection anterior;
    EXPECT_FALSE(ObreBDComptabilitat(QString(), "2025", anterior));
    EXPECT_TRUE(context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, "JX", "2026", numEmpresa,
                                                               context.DiscEmpresesFireBird()));
}

TEST(ClientsRegles, MovementColumnsAsTheDocumentCharged)
{
    struct Lletra {
        const char* canal;
        const char* lletra;
    };
    for (const Lletra& l : {Lletra{"C0", "S"}, Lletra{"C1", "P"}, Lletra{"C2", "A"}, Lletra{"C3", "F"}, Lletra{"C5", "B"},
                            Lletra{"C4", "O"}, Lletra{"OC", "O"}, Lletra{"OS", "O"}, Lletra{"MA", "R"}, Lletra{"C@", "L"},
                            Lletra{"P3", " "}})
        EXPECT_EQ(LletraMovimentClient(U(l.canal)), U(l.lletra)) << l.canal;

    struct Numero {
        const char* canal;
        const char* serie;
        int doc, alb;
        const char* esperat;
    };
    for (const Numero& n : {Numero{"C3", "A", 123, 0, "  A/123"}, Numero{"C3", "A", 123456, 0, "A123456"},
                            Numero{"C2", "", 9, 45, "     45"}, Numero{"C1", "", 9, 46, "     46"},
                            Numero{"C0", "", 12, 0, "     12"}})
        EXPECT_EQ(NumeroDocumentMoviment(U(n.canal), U(n.serie), n.doc, n.alb), U(n.esperat)) << n.canal;

    struct Import {
        int tarifa;
        const char *quantitat, *preu, *dto, *dtoGen, *esperat;
    };
    // The whole part of the line discount, 99 as 100, the general discount only in tariff 5.
    for (const Import& i : {Import{1, "2", "10", "10.5", "5", "18"}, Import{5, "2", "10", "10.5", "5", "17.1"},
                            Import{1, "3", "10", "99", "0", "0"}, Import{1, "3", "12.5", "10", "0", "33.75"},
                            Import{1, "-1", "0.125", "0", "0", "-0.13"}})
        EXPECT_EQ(ImportMoviment(i.tarifa, M(i.quantitat), M(i.preu), M(i.dto), M(i.dtoGen)), M(i.esperat))
            << i.tarifa << " " << i.dto;

    QString numero;
    EXPECT_TRUE(DocumentMoviment(U("C0"), 12, 3, numero));
    EXPECT_EQ(numero, U("12"));
    EXPECT_TRUE(DocumentMoviment(U("C1"), 12, 3, numero));
    EXPECT_EQ(numero, U("3"));
    EXPECT_FALSE(DocumentMoviment(U("C4"), 12, 3, numero));
    EXPECT_FALSE(DocumentMoviment(U("OC"), 12, 3, numero));

    EXPECT_EQ(ParellConnexioSerie(U("")), 'A');
    EXPECT_EQ(ParellConnexioSerie(U("A")), 'A');
    EXPECT_EQ(ParellConnexioSerie(U("K")), 'B');
    EXPECT_EQ(ParellConnexioSerie(U("_")), 'N');
    EXPECT_EQ(ParellConnexioSerie(U("*")), 0);
}

TEST(ClientsRegles, HolidaysWebAddressesAndClipboardRows)
{
    EXPECT_EQ(ValidaVacances(QDate(), QDate()), 0);
    EXPECT_EQ(ValidaVacances(QDate(2026, 8, 1), QDate(2026, 8, 10)), 0);
    EXPECT_EQ(ValidaVacances(QDate(2026, 8, 10), QDate(2026, 8, 1)), TextVacancesOrdre);
    EXPECT_EQ(ValidaVacances(QDate(2026, 8, 10), QDate()), TextVacancesIncompletes);
    EXPECT_EQ(ValidaVacances(QDate(), QDate(2026, 8, 10)), TextVacancesIncompletes);

    struct Web {
        const char* text;
        const char* obert;
    };
    for (const Web& w : {Web{"www.example.com", "http://www.example.com"}, Web{"HTTP://example.com", "HTTP://example.com"},
                         Web{"https://example.com/a", "https://example.com/a"},
                         Web{"example.com:8080/x", "http://example.com:8080/x"}, Web{"file:///etc/passwd", ""},
                         Web{"javascript:alert(1)", ""}, Web{"smb://host/share", ""}, Web{"", ""}})
        EXPECT_EQ(AdrecaWebObrible(U(w.text)), U(w.obert)) << w.text;

    struct Fila {
        tKDFilaPreuEspecial fila;
        bool valida;
    };
    const Fila files[] = {
        {{U("A"), U("CAFE"), U("Café"), U("REF"), U("1,25"), U("10")}, true},
        {{U("S"), U("10"), U("Bebidas"), U(""), U(""), U("5")}, true},
        {{U(""), U(""), U(""), U(""), U(""), U("")}, true},
        {{U("X"), U("CAFE"), U(""), U(""), U(""), U("")}, false},
        {{U("S"), U("1000"), U(""), U(""), U(""), U("")}, false},
        {{U("S"), U("1; DROP"), U(""), U(""), U(""), U("")}, false},
        {{U("A"), U("CODIGOMUYLARGO1"), U(""), U(""), U(""), U("")}, false},
        {{U("A"), U("CAFE"), U(""), U(""), U("abc"), U("")}, false},
        {{U("A"), U("CAFE"), U(""), U(""), U(""), U("100")}, false},
        {{U("A"), QStringLiteral("CA") + QChar(1) + U("FE"), U(""), U(""), U(""), U("")}, false},
    };
    for (const Fila& f : files)
        EXPECT_EQ(FilaPortapapersValida(f.fila), f.valida) << f.fila.Cells().join('|').toStdString();

    // Rows left: a key is needed; the same key and code twice is refused, "A" and "S" of one number are not.
    QList<tKDFilaPreuEspecial> g{{U("A"), U("10"), {}, {}, {}, {}}, {U("S"), U("10"), {}, {}, {}, {}},
                                 {U("A"), U("10"), {}, {}, {}, {}}, {U(""), U("11"), {}, {}, {}, {}}};
    EXPECT_EQ(ValidaFilaPreuEspecial(g, 1, 32061), 0);
    EXPECT_EQ(ValidaFilaPreuEspecial(g, 2, 32061), 32061);
    EXPECT_EQ(ValidaFilaPreuEspecial(g, 3, 32061), TextClauNoValida);
}

}  // namespace

EMPRESA_PROVA_MOTORS(Clients);
