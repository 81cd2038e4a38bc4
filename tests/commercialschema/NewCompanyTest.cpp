// A company created with the product's new-company values: its settings row, its records 0, the
// referential rules of its tables and the options that decide what the expression builder offers.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QSet>

using empresaprova::EmpresaProva;

namespace {

QString SenseBlancsFinals(const QVariant& v)
{
    QString text = v.toString();
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

Money Diners(const char* text) { return Money::fromUnits(qRound64(QByteArray(text).toDouble() * Money::Scale)); }

}  // namespace

// The fixture's company, created with the product's new-company hook as the program sets it.
class NewCompany : public EmpresaProva {
protected:
    void SetUp() override
    {
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        EmpresaProva::SetUp();
    }

    // The first row of a query as column name -> value (empty when there is no row).
    QVariantMap Fila(const QString& sql, const QVariantMap& parametres = {})
    {
        QVariantMap fila;
        dal::Query q(Empresa(), sql);
        for (auto it = parametres.begin(); it != parametres.end(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
            return fila;
        }
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                fila.insert(q.FieldName(i), q.Value(i));
        q.Close();
        return fila;
    }

    // The company tables hidden from the expression builder in the dictionary rebuilt now.
    QSet<QString> TaulesAmagades()
    {
        context.InicialitzaDefinicioTaules(QString(), false);
        QSet<QString> amagades;
        for (int i = 0; i < NumTaulesEmpresa; ++i)
            if (context.Taules[size_t(i)].NoVisibleAConstructorExpressions)
                amagades.insert(context.Taules[size_t(i)].Nom);
        return amagades;
    }

    // A statement expected to be refused by the database.
    bool Refusa(const QString& sql)
    {
        const bool ok = Empresa().ExecSQL(sql);
        if (!ok)
            Empresa().Rollback();
        else
            Empresa().Commit();
        return !ok;
    }
};

// One settings column and what a new company holds in it: text (trailing blanks aside),
// integer, or money given as a decimal text.
struct ValorEsperat {
    const char* camp;
    enum { Text, Enter, Diners } tipus;
    const char* valor;
};

TEST_P(NewCompany, SettingsRowStartsWithTheCompanyDefaults)
{
    const QVariantMap ini = Fila(QStringLiteral("SELECT * FROM KDINI"));
    ASSERT_FALSE(ini.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDINI")).toInt(), 1);
    EXPECT_FALSE(ini.value(QStringLiteral("I_ID")).isNull());

    const ValorEsperat esperats[] = {
        {"I_VERDAT", ValorEsperat::Text, "16.A00I"},
        {"I_EJERCIC", ValorEsperat::Enter, "2026"},
        {"I_LONGCODI", ValorEsperat::Enter, "13"},
        {"I_DEC_MON", ValorEsperat::Enter, "2"},
        {"I_DEC_CANT", ValorEsperat::Enter, "0"},
        {"I_DEC_PREC", ValorEsperat::Enter, "2"},
        {"I_DTO_PV3", ValorEsperat::Text, "D"},
        {"I_CNT_FECH", ValorEsperat::Text, "D"},
        {"I_IVA1", ValorEsperat::Diners, "21"},
        {"I_IVA2", ValorEsperat::Diners, "10"},
        {"I_IVA3", ValorEsperat::Diners, "4"},
        {"I_RE1", ValorEsperat::Diners, "5.2"},
        {"I_RE2", ValorEsperat::Diners, "1.4"},
        {"I_RE3", ValorEsperat::Diners, "0.5"},
        {"I_SCCOMPP", ValorEsperat::Enter, "76500000"},
        {"I_SCVENPP", ValorEsperat::Enter, "66500000"},
        {"I_SCCOIVA", ValorEsperat::Enter, "47200000"},
        {"I_SCVEIVA", ValorEsperat::Enter, "47700000"},
        {"I_SCCOIRPF", ValorEsperat::Enter, "47510000"},
        {"I_SCVEIRPF", ValorEsperat::Enter, "47300000"},
        {"I_SCCOALQ", ValorEsperat::Enter, "47530000"},
        {"I_SCVEALQ", ValorEsperat::Enter, "47330000"},
        {"I_COM_CV1", ValorEsperat::Text, "D"},
        {"I_COM_CV2", ValorEsperat::Text, "F"},
        {"I_COM_CV12", ValorEsperat::Text, ""},
        {"I_VEN_CV1", ValorEsperat::Text, "D"},
        {"I_VEN_CV2", ValorEsperat::Text, "F"},
        {"I_VEN_CV12", ValorEsperat::Text, ""},
        {"I_VER_CONT", ValorEsperat::Enter, "3"},
        {"I_CRM_INT", ValorEsperat::Enter, "3"},
        {"I_CRM_H_L", ValorEsperat::Text, "0900130015001900"},
        {"I_CRM_H_M", ValorEsperat::Text, "0900130015001900"},
        {"I_CRM_H_X", ValorEsperat::Text, "0900130015001900"},
        {"I_CRM_H_J", ValorEsperat::Text, "0900130015001900"},
        {"I_CRM_H_V", ValorEsperat::Text, "0900130015001900"},
        {"I_FACT_TIC", ValorEsperat::Text, "G"},
        {"I_SER_FACT", ValorEsperat::Text, "B"},
        // Sizes sort in this order; colours have none.
        {"I_OTALL", ValorEsperat::Text, "XS|S|M|L|XL|XXL"},
        {"I_OCOL", ValorEsperat::Text, ""},
        // Left as the creation of the row gave them.
        {"I_EMPRESA", ValorEsperat::Text, ""},
        {"I_IRPF", ValorEsperat::Enter, "0"},
        {"I_N_TICKET", ValorEsperat::Enter, "0"},
        {"I_N_CAJA", ValorEsperat::Enter, "0"},
        {"I_CRM_H_S", ValorEsperat::Text, ""},
        {"I_CRM_H_D", ValorEsperat::Text, ""},
        {"I_IDIOMA1", ValorEsperat::Text, ""},
        {"I_SCCOMBA", ValorEsperat::Enter, "0"},
        {"I_SCVENTR", ValorEsperat::Enter, "0"},
    };
    for (const ValorEsperat& e : esperats) {
        const QVariant v = ini.value(QString::fromLatin1(e.camp));
        switch (e.tipus) {
        case ValorEsperat::Text: EXPECT_EQ(SenseBlancsFinals(v), QString::fromLatin1(e.valor)) << e.camp; break;
        case ValorEsperat::Enter: EXPECT_EQ(v.toLongLong(), QByteArray(e.valor).toLongLong()) << e.camp; break;
        case ValorEsperat::Diners:
            ASSERT_EQ(v.metaType(), QMetaType::fromType<Money>()) << e.camp;
            EXPECT_EQ(v.value<Money>(), Diners(e.valor)) << e.camp;
            break;
        }
    }
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(ini.value(QStringLiteral("I_SCCOMP%1").arg(i)).toLongLong(), 60000000) << i;
        EXPECT_EQ(ini.value(QStringLiteral("I_SCVENT%1").arg(i)).toLongLong(), 70000000) << i;
    }
    EXPECT_TRUE(ini.value(QStringLiteral("I_MEMBRETE")).isNull());

    // Every one-letter option reads as off except the point-of-sale prompts, the ticket printing,
    // the accounting grouping and the sale prices with VAT included (as a bar prices its menu).
    const QSet<QString> actives = {"I_CNT_GFAC", "I_CNT_GREB", "I_PRG_DTO",  "I_PRG_CANT", "I_CAMB_PRE", "I_PRG_DTOG",
                                   "I_PRG_IMPC", "I_PRN_HORA", "I_PRN_DIVA", "I_PRN_DCAM", "I_PRN_CFIN",
                                   "I_IVA_INC",  "I_IVA_INC2", "I_IVA_INC3"};
    const tZ72DefinicioCamps& camps = context.Taules[NumTaulaKDINI].DefCamps;
    int opcions = 0;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp& camp = *camps.Items(i);
        if (camp.Tipus != tCaracter || camp.Longitud != 1)
            continue;
        ++opcions;
        EXPECT_EQ(EsSi(ini.value(camp.NomCamp).toString()), actives.contains(camp.NomCamp)) << camp.NomCamp.toStdString();
    }
    EXPECT_GT(opcions, 60);
    // The open company's settings cache holds the same row.
    EXPECT_EQ(context.ValorINI(QStringLiteral("I_SER_FACT")).toString(), "B");
}

TEST_P(NewCompany, RecordsZeroExistWithTheirNewRecordValues)
{
    const QVariantMap agent = Fila(QStringLiteral("SELECT * FROM KDVEN WHERE V_NUMERO=0"));
    ASSERT_FALSE(agent.isEmpty());
    EXPECT_EQ(agent.value("V_TIP_COM").toInt(), 0);
    EXPECT_EQ(SenseBlancsFinals(agent.value("V_REC_TPV")), "S");
    EXPECT_EQ(SenseBlancsFinals(agent.value("V_PSW_TPV")), "");
    EXPECT_EQ(SenseBlancsFinals(agent.value("V_NOMBRE")), "");
    EXPECT_TRUE(agent.value("V_ALMACEN").isNull());

    const QVariantMap client = Fila(QStringLiteral("SELECT * FROM KDCLI WHERE C_NUMERO=0"));
    ASSERT_FALSE(client.isEmpty());
    EXPECT_EQ(SenseBlancsFinals(client.value("C_ALB_VAL")), "N");
    EXPECT_EQ(SenseBlancsFinals(client.value("C_CL_IVA")), "D");
    EXPECT_EQ(client.value("C_TARIFA").toInt(), 1);
    // The counter and table customer sells tickets.
    EXPECT_EQ(client.value("C_SIS_FACT").toInt(), 9);
    EXPECT_EQ(client.value("C_SUBCTA").toLongLong(), 43000000);
    EXPECT_EQ(SenseBlancsFinals(client.value("C_FOR_PAGO")), "0000000");
    EXPECT_EQ(SenseBlancsFinals(client.value("C_IMPU_ESP")), "S");
    // The invoices' series, never the tickets' own (B): an invoice and a ticket never share a number.
    EXPECT_EQ(SenseBlancsFinals(client.value("C_SER_FAC")), "A");
    EXPECT_NE(SenseBlancsFinals(client.value("C_SER_FAC")), SenseBlancsFinals(Valor(QStringLiteral("SELECT I_SER_FACT FROM KDINI"))));
    EXPECT_EQ(client.value("C_NUM_VEN").toInt(), 0);
    EXPECT_FALSE(client.value("C_NUM_VEN").isNull());
    EXPECT_EQ(client.value("C_DTO_GRAL").value<Money>(), Money());

    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=0")).toInt(), 1);

    const QVariantMap article = Fila(QStringLiteral("SELECT * FROM KDART WHERE A_CODIGO='0'"));
    ASSERT_FALSE(article.isEmpty());
    EXPECT_EQ(article.value("A_TIPO_IVA").toInt(), 1);
    EXPECT_EQ(SenseBlancsFinals(article.value("A_OTALLCOL")), "0");
    EXPECT_EQ(article.value("A_DTO_PV2").toInt(), 0);
    EXPECT_FALSE(article.value("A_DTO_PV2").isNull());
    EXPECT_TRUE(article.value("A_SECCION").isNull());

    // A document line can refer to all four from the start.
    Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_NUM_VEN,L_SECCION,L_CODIGO)"
                           " VALUES ('C0','A',1,1,0,0,0,'0')"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN")).toInt(), 1);
}

// Run again on a company whose records 0 are gone, the hook writes them anew for the year it is
// given, from the product's own dictionary when the caller's holds no company tables; with the
// commercial-management program installed alongside, customer 0 keeps series A. A run that
// cannot write (records 0 already there) answers false.
TEST_P(NewCompany, HookRunsOnTheGivenYearAndAnswersFalseWhenItCannotWrite)
{
    for (const char* sql : {"DELETE FROM KDART", "DELETE FROM KDSEC", "DELETE FROM KDCLI", "DELETE FROM KDVEN"})
        Executa(QString::fromLatin1(sql));
    QFile padure(root.file(QStringLiteral("PADURE.EXE")));
    ASSERT_TRUE(padure.open(QIODevice::WriteOnly));
    padure.close();

    tZ72DefTaules buit;
    ASSERT_TRUE(InicialitzaTaulesEmpresaKD(buit, Empresa(), 2019));
    Empresa().Commit();
    EXPECT_EQ(Valor(QStringLiteral("SELECT I_EJERCIC FROM KDINI")).toInt(), 2019);
    EXPECT_EQ(SenseBlancsFinals(Valor(QStringLiteral("SELECT C_SER_FAC FROM KDCLI WHERE C_NUMERO=0"))), "A");
    EXPECT_EQ(Valor(QStringLiteral("SELECT A_TIPO_IVA FROM KDART WHERE A_CODIGO='0'")).toInt(), 1);

    EXPECT_FALSE(InicialitzaTaulesEmpresaKD(context.Taules, Empresa(), 2020));
    Empresa().Rollback();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDVEN")).toInt(), 1);
}

// The company options decide which side tables the expression builder offers; rebuilding the
// dictionary after a switch changes nothing else.
TEST_P(NewCompany, OptionsChangeOnlyWhatTheExpressionBuilderOffers)
{
    const QSet<QString> sempre = {"KDBLQ", "KDACU", "KDCNF", "KDPRO", "KDPCL", "KDSMA", "KDPRM", "KDREC",
                                  "KDLNV", "KDOTR", "KDCRM", "KDCRC", "KDANX", "KDCVC", "KDMOV", "KDREG"};
    const QSet<QString> laterals = {"KDARA", "KDNFA", "KDAPE", "KDBAR", "KDDMM", "KDPAR"};
    EXPECT_EQ(TaulesAmagades(), sempre + laterals);
    const tZ72DefTaules abans = context.Taules;

    // I_COD_ADI: "s" counts as on; "SI" and null as off. The column is widened to hold "SI".
    Executa(EsMySQL() ? QStringLiteral("ALTER TABLE KDINI MODIFY I_COD_ADI VARCHAR(2) DEFAULT ''")
                      : QStringLiteral("ALTER TABLE KDINI ALTER I_COD_ADI TYPE VARCHAR(2)"));
    const struct {
        QVariant valor;
        bool oferida;
    } casos[] = {{QStringLiteral("s"), true}, {QStringLiteral("S"), true}, {QStringLiteral("SI"), false},
                 {QVariant(), false}, {QStringLiteral("N"), false}};
    for (const auto& c : casos) {
        Executa(QStringLiteral("UPDATE KDINI SET I_COD_ADI=:V"), {{QStringLiteral("V"), c.valor}});
        EXPECT_EQ(!TaulesAmagades().contains(QStringLiteral("KDARA")), c.oferida) << c.valor.toString().toStdString();
    }

    // After a switch only the visibility of the table it governs changes.
    Executa(QStringLiteral("UPDATE KDINI SET I_COD_ADI='S'"));
    TaulesAmagades();
    const tZ72DefTaules& despres = context.Taules;
    ASSERT_EQ(abans.size(), despres.size());
    for (size_t t = 0; t < abans.size(); ++t) {
        const tZ72DefTaula& a = abans[t];
        const tZ72DefTaula& d = despres[t];
        SCOPED_TRACE(a.Nom.toStdString());
        EXPECT_EQ(a.Nom, d.Nom);
        EXPECT_EQ(a.NoVisibleAConstructorExpressions != d.NoVisibleAConstructorExpressions, a.Nom == QLatin1String("KDARA"));
        EXPECT_EQ(a.TitolFitxeriCamps, d.TitolFitxeriCamps);
        EXPECT_EQ(a.TagManteniment, d.TagManteniment);
        EXPECT_EQ(a.Color, d.Color);
        EXPECT_EQ(a.BusquedaNumColumnesFixes, d.BusquedaNumColumnesFixes);
        EXPECT_EQ(a.ForeignKeys, d.ForeignKeys);
        EXPECT_EQ(bool(a.OnCalculaCampsPerDefecte), bool(d.OnCalculaCampsPerDefecte));
        EXPECT_EQ(a.DefCamps.PotTenirCampsExtra, d.DefCamps.PotTenirCampsExtra);
        EXPECT_EQ(a.DefCamps.NumCampsNoExtra, d.DefCamps.NumCampsNoExtra);
        EXPECT_EQ(a.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari,
                  d.DefCamps.UltimNumCampNoExtraACopiarDePredefinitsUsuari);
        ASSERT_EQ(a.DefCamps.Count(), d.DefCamps.Count());
        for (int i = 0; i < a.DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp& ca = *a.DefCamps.Items(i);
            const tZ72DefinicioCamp& cd = *d.DefCamps.Items(i);
            EXPECT_EQ(ca.NomCamp, cd.NomCamp);
            EXPECT_TRUE(ca.Tipus == cd.Tipus && ca.Constraints == cd.Constraints && ca.Longitud == cd.Longitud
                        && ca.Decimals == cd.Decimals && ca.Acces == cd.Acces
                        && ca.ValorPerDefecte.metaType() == cd.ValorPerDefecte.metaType()
                        && ca.ValorPerDefecte.toString() == cd.ValorPerDefecte.toString()
                        && bool(ca.FnValida) == bool(cd.FnValida) && bool(ca.FnActiva) == bool(cd.FnActiva))
                << ca.NomCamp.toStdString();
        }
    }

    // Every option on: the six side tables are offered, pre-customers and warehouses stay hidden.
    Executa(QStringLiteral("UPDATE KDINI SET I_PRECLI='S',I_TRAZABI='S',I_MULTIALM='S',I_COD_ADI='S',I_NUM_FAB='S',"
                           "I_PREC_ESP='S',I_ART_BAR='S',I_IDIOMAS='S'"));
    EXPECT_EQ(TaulesAmagades(), sempre);

    // A settings table without its row reads every option off.
    Executa(QStringLiteral("DELETE FROM KDINI"));
    EXPECT_EQ(TaulesAmagades(), sempre + laterals);
}

// Terminal log rows go with their terminal; a customer that a document line names cannot be
// deleted; a price scale may leave out its price level and quantity.
TEST_P(NewCompany, ReferentialRulesAndColumnDefaults)
{
    Executa(QStringLiteral("INSERT INTO KDCVC (V_REGISTRO) VALUES ('T1')"));
    Executa(QStringLiteral("INSERT INTO KDCVC (V_REGISTRO) VALUES ('T2')"));
    for (const char* terminal : {"T1", "T1", "T2"})
        Executa(QStringLiteral("INSERT INTO KDCLG (L_TERMINAL) VALUES (:T)"), {{QStringLiteral("T"), QString::fromLatin1(terminal)}});
    Executa(QStringLiteral("DELETE FROM KDCVC WHERE V_REGISTRO='T1'"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLG")).toInt(), 1);
    EXPECT_EQ(SenseBlancsFinals(Valor(QStringLiteral("SELECT L_TERMINAL FROM KDCLG"))), "T2");

    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO) VALUES (7)"));
    Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI) VALUES ('C0','A',1,1,7)"));
    EXPECT_TRUE(Refusa(QStringLiteral("DELETE FROM KDCLI WHERE C_NUMERO=7")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=7")).toInt(), 1);
    // An update of the customer's number follows into the line.
    Executa(QStringLiteral("UPDATE KDCLI SET C_NUMERO=8 WHERE C_NUMERO=7"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT L_NUM_CLI FROM KDLIN")).toInt(), 8);
    // A line cannot name a customer that does not exist.
    EXPECT_TRUE(Refusa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI) VALUES ('C0','A',1,2,9)")));

    Executa(QStringLiteral("INSERT INTO KDBAR (B_CODIGO,B_PRECIO) VALUES ('0',:P)"),
            {{QStringLiteral("P"), QVariant::fromValue(Money::fromInteger(3))}});
    const QVariantMap escala = Fila(QStringLiteral("SELECT B_ID,B_PV,B_CANTIDAD FROM KDBAR"));
    EXPECT_FALSE(escala.value("B_ID").isNull());
    EXPECT_EQ(escala.value("B_PV").toInt(), 0);
    EXPECT_EQ(escala.value("B_CANTIDAD").value<Money>(), Money());
}
EMPRESA_PROVA_MOTORS(NewCompany);
