// The pre-customer rules on a company of each engine: where the pre-customers' range starts, the
// next number with its gaps and its end, the first number stored (and a failed store told), the
// tax id seen twice, the last quotation and contact, why a pre-customer cannot be deleted, the
// lines its detail page reads, two workstations numbering at once, and the import of another
// company's pre-customers.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Taula.h"
#include "Z72.Tractaments.ImportacioDades_B.h"
#include "Z72.Util.Exception.h"

#include <QSet>
#include <atomic>
#include <thread>

using empresaprova::EmpresaProva;

namespace {

// Each test starts from the company that EmpresaProva opens, with a settings row whose first
// pre-customer number is still 0. The helpers write customers, pre-customers, document lines and
// tasks as plain SQL, so the functions under test meet rows they did not write themselves.
class Preclients : public EmpresaProva {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip inside the base SetUp returns only from that method. The check
        // below keeps the statements that follow from running on a company that may not be open.
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // Article X is the one that Linia puts in L_CODIGO of its document lines.
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X', 'Art')");
        // The update goes straight to the table, so the context has to read its settings again
        // afterwards.
        Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=0");
        context.RefrescaValorsTaulaINI();
    }
    void Client(int numero) { Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, 'C')", {{"n", numero}}); }
    // The name is built from the number, such as "Pre 20000". The import test relies on it to tell
    // a row that was kept from one that was overwritten.
    void Preclient(int numero, const char* nif = "")
    {
        Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NIF) VALUES (:n, :e, :nif)",
                {{"n", numero}, {"e", QStringLiteral("Pre %1").arg(numero)}, {"nif", U(nif)}});
    }
    // Pre-customers parDe to parFins but the numbers in parForats, in one transaction.
    void OmplePreclients(int parDe, int parFins, QList<int> parForats = {})
    {
        // One prepared statement runs again for each number with only :n changed, and a single
        // commit ends the whole block. An ASSERT in here leaves the helper, not the test that
        // called it.
        dal::Connection& c = Empresa();
        dal::Transaction t(c);
        dal::Query q(c, U("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (:n, 'X')"), &t);
        ASSERT_TRUE(q.Prepare()) << q.LastError().message.toStdString();
        for (int n = parDe; n <= parFins; ++n) {
            if (parForats.contains(n))
                continue;
            q.SetParam(U("n"), n);
            ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        ASSERT_TRUE(t.Commit());
    }
    void Linia(const char* canal, const char* serie, int numero, int preclient, const QDate& data)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_PCL,L_CANTIDAD,L_P_UNIT,L_DTO,"
                "L_DTO_GEN) VALUES (:c,:s,:n,1,'X',:f,:p,1,10,0,0)",
                {{"c", U(canal)}, {"s", U(serie)}, {"n", numero}, {"f", data}, {"p", preclient}});
    }
    // X_TIP_DEST 'L' together with X_NUM_PCL ties the task to a pre-customer; user, kind and
    // status are the same in every row.
    void Tasca(int numero, int preclient, const QDate& data)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PCL, X_FECHA_I, X_USUARIO, X_TAREA, X_STATUS) "
                "VALUES (:n, 'L', :p, :f, 'X', 'A', 'P')",
                {{"n", numero}, {"p", preclient}, {"f", data}});
    }
};

TEST_P(Preclients, TheRangeStartsAboveTheCustomers)
{
    struct Cas {
        int clientMaxim;  // 0: no customers
        int primer;
    };
    // The range starts at the next multiple of 10000 above the highest customer: 12345 gives
    // 20000, and 10000, being taken itself, gives 20000 too. After 95000 that multiple would be
    // 100000, a sixth digit, so the range starts right behind the customer, at 95001.
    for (const Cas& cas : {Cas{0, 10000}, Cas{12345, 20000}, Cas{9999, 10000}, Cas{10000, 20000}, Cas{95000, 95001}}) {
        // The table is emptied in each round, so the customer of the case is the highest one.
        Executa("DELETE FROM KDCLI");
        if (cas.clientMaxim)
            Client(cas.clientMaxim);
        EXPECT_EQ(PrimerNumeroPreclientCalculat(Empresa()), cas.primer) << cas.clientMaxim;
    }
}

TEST_P(Preclients, TheFirstNumberIsStoredOrTheFailureTold)
{
    QString error;
    // The number is checked in two places, the KDINI row and the value the context hands out.
    // Without the second reading the context would still answer the 0 that SetUp stored.
    ASSERT_TRUE(FixaPrimerNumeroPreclient(context, 20000, &error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT I_NPRECLI FROM KDINI").toInt(), 20000);
    EXPECT_EQ(context.ValorINI(U("I_NPRECLI")).toInt(), 20000) << "the settings are read again";
    // Without a settings row nothing fixes the range: a failure, with its reason.
    Executa("DELETE FROM KDINI");
    EXPECT_FALSE(FixaPrimerNumeroPreclient(context, 30000, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(Preclients, TheNextNumberFillsGapsAndEndsAtTheLast)
{
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 20000), 20000) << "an empty range starts at its first number";
    // Eleven numbers without a gap, 20000 to 20010, so the next one is the highest plus one.
    OmplePreclients(20000, 20010);
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 20000), 20011);
    // A retry after another workstation took a number: the lowest free one from there.
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 20000, 20005), 20011);
    // Customers below the range never count.
    Client(12345);
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 20000), 20011);
    // The top of the range used: the gap, never a number past five digits; none left: 0.
    Executa("DELETE FROM KDPCL");
    // With 99999 in use the highest plus one would be 100000, so the search turns to the gaps and
    // finds 99007, the one number left out of the thousand.
    OmplePreclients(99000, 99999, {99007});
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 99000), 99007);
    // The third argument is a lower bound: 99007 is still free, but it lies below 99008 and is not
    // offered.
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 99000, 99008), 0);
    Preclient(99007);
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 99000), 0);
    // The range's first number itself freed.
    Executa("DELETE FROM KDPCL WHERE C_NUMERO=99000");
    EXPECT_EQ(ProximNumeroPreclient(Empresa(), 99000), 99000);
}

TEST_P(Preclients, TaxIdQuotationAndContactReads)
{
    // Two pre-customers share a tax id, so each must be told of the other and not of itself: 20001
    // gets 20000, and 20000 gets 20001.
    Preclient(20000, "B12345678");
    Preclient(20001, "B12345678");
    Preclient(20002, "X'1");
    EXPECT_EQ(RevisarNifRepetitPreclient(Empresa(), U("20001"), U("B12345678")).toInt(), 20000);
    EXPECT_EQ(RevisarNifRepetitPreclient(Empresa(), U("20000"), U("B12345678")).toInt(), 20001);
    // Only 20002 has this tax id, so nothing is found. The quote would break a statement that had
    // the value pasted into its text.
    EXPECT_TRUE(RevisarNifRepetitPreclient(Empresa(), U("20002"), U("X'1")).isNull()) << "a quote is a value, not SQL";
    EXPECT_TRUE(RevisarNifRepetitPreclient(Empresa(), QString(), U("Z")).isNull());

    EXPECT_TRUE(UltimPressupost(Empresa(), 20000).isEmpty());
    EXPECT_TRUE(UltimContacte(Empresa(), 20000).isEmpty());
    // The date decides which quotation is last, not the number: B/4 of 2 April wins over A/5 of 1
    // March. The two later lines must not win, one for its channel C3 and the other because it
    // belongs to 20001.
    Linia("C0", "A", 5, 20000, QDate(2026, 3, 1));
    Linia("C0", "B", 4, 20000, QDate(2026, 4, 2));
    Linia("C3", "A", 9, 20000, QDate(2026, 6, 1));  // an invoice is no quotation
    Linia("C0", "A", 8, 20001, QDate(2026, 7, 1));
    const QVariantMap p = UltimPressupost(Empresa(), 20000);
    EXPECT_EQ(p.value(U("L_CANAL")).toString(), U("C0"));
    EXPECT_EQ(p.value(U("L_SERIE")).toString(), U("B"));
    EXPECT_EQ(p.value(U("L_NUM_DOC")).toInt(), 4);
    Tasca(1, 20000, QDate(2026, 2, 1));
    Tasca(2, 20000, QDate(2026, 5, 9));
    const QVariant d = UltimContacte(Empresa(), 20000).value(U("X_FECHA_I"));
    // The date column may arrive as a date or as a date with time. Both are brought down to the
    // date, so that one expectation serves every engine.
    EXPECT_EQ(d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate(), QDate(2026, 5, 9));
}

TEST_P(Preclients, WhatKeepsAPreCustomerAndTheDetailLines)
{
    Preclient(20000);
    Preclient(20001);
    Preclient(20002);
    Preclient(20003);
    // Pre-customer 20000 has document lines and a task, 20001 only a KDLNV row, 20002 only a task
    // and 20003 nothing.
    Linia("C0", "A", 1, 20000, QDate(2026, 1, 2));
    Linia("C0", "_", 2, 20000, QDate(2026, 1, 3));
    Tasca(1, 20000, QDate(2026, 1, 2));
    Tasca(2, 20002, QDate(2026, 1, 2));
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_PCL) VALUES (:f,1,1,1,20001)", {{"f", QDate(2026, 3, 1)}});
    struct Cas {
        int preclient, text;
    };
    // The answer is the number of a text, 0 when nothing stands in the way. 20000 gets 31588 and
    // not the 31586 of a lone task, so its document lines are named before its task.
    for (const Cas& cas : {Cas{20000, 31588}, Cas{20001, 31629}, Cas{20002, 31586}, Cas{20003, 0}}) {
        EXPECT_EQ(MotiuNoEsborratPreclient(Empresa(), cas.preclient), cas.text) << cas.preclient;
        // The text is asked for in the 0 case as well, and it is not empty there either.
        EXPECT_FALSE(TextMotiuNoEsborratPreclient(cas.text).isEmpty());
    }
    // Lines of series "_" are never listed.
    dal::Query q(Empresa(), SQLLiniesPreclient(20000, false));
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    int files = 0;
    // Of the two lines of 20000 only the one of series A may come back. The count after the loop
    // matters, because an empty result would pass the check inside it.
    for (; !q.Eof(); q.Next(), ++files)
        EXPECT_EQ(q.Value(1).toString().trimmed(), U("A"));
    q.Close();
    EXPECT_EQ(files, 1);
}

// The numbering loop: a number taken meanwhile gives the next free one, any other failure ends it,
// and a full range answers 0.
TEST_P(Preclients, ANumberTakenMeanwhileGivesTheNextFreeOne)
{
    OmplePreclients(20000, 20004);
    QList<int> oferts;
    // The callback tries to store the number offered. It returns true when stored; on false,
    // parRepetit tells a taken number, which brings another offer, from a failure that ends the
    // loop.
    const int n = CreaPreclientNumerat(Empresa(), 20000, [&](int parNumero, bool& parRepetit) {
        oferts << parNumero;
        if (parNumero == 20005) {
            // Another workstation stores 20005 first.
            Preclient(20005);
            parRepetit = true;
            return false;
        }
        Preclient(parNumero);
        return true;
    });
    EXPECT_EQ(n, 20006);
    EXPECT_EQ(oferts, (QList<int>{20005, 20006}));
    // This callback fails without touching parRepetit, so the loop gives up at once with -1 and
    // does not go through the rest of the range.
    EXPECT_EQ(CreaPreclientNumerat(Empresa(), 20000, [](int, bool&) { return false; }), -1) << "a failure that is no repeat";
    Executa("DELETE FROM KDPCL");
    OmplePreclients(99990, 99999);
    bool cridat = false;
    // The assignment inside the return both records the call and would accept the number, so a
    // single offer would show in the result and in cridat.
    EXPECT_EQ(CreaPreclientNumerat(Empresa(), 99990, [&](int, bool&) { return cridat = true; }), 0);
    EXPECT_FALSE(cridat) << "no number left: nothing is tried";
}

// Two workstations, each on its own connection, taking new numbers at the same time: every
// pre-customer gets a number of its own, none is lost and the range has no gap.
TEST_P(Preclients, TwoWorkstationsTakingNumbersAtOnceGetDistinctOnes)
{
    // With 20000 stored beforehand the numbers to be handed out are known: 20001 to 20050.
    Preclient(20000);
    const QStringList parametres = Empresa().Params();
    constexpr int kPerEstacio = 25;
    std::atomic<int> fallades{0};
    // Each thread appends only to its own list and the lists are read after both joins, so no lock
    // is needed.
    QList<int> numeros[2];
    auto estacio = [&](int parEstacio) {
        // The connection is opened inside the thread, so each workstation has a session and
        // transactions of its own.
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            ++fallades;
            return;
        }
        const auto crea = [&](int parNumero, bool& parRepetit) {
            // The insertion itself decides who gets a number. The loser sees a repeated key and
            // asks for another number; any other error leaves parRepetit unset and ends the
            // attempt.
            if (c.ExecSQL(U("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (:n, :e)"),
                          {{U("n"), parNumero}, {U("e"), QStringLiteral("Estacion %1").arg(parEstacio)}}))
                return true;
            parRepetit = TraduixErrorBDPost(c.LastError(), c.engine(), U("KDPCL")).TipusError == bdErr_ClaveRepetida;
            return false;
        };
        for (int i = 0; i < kPerEstacio; ++i) {
            try {
                const int n = CreaPreclientNumerat(c, 20000, crea);
                // Both a full range (0) and a failure (-1) count as lost numbers here.
                if (n > 0)
                    numeros[parEstacio] << n;
                else
                    ++fallades;
            } catch (const Exception&) {
                ++fallades;
            }
        }
        c.Close();
    };
    std::thread a(estacio, 0), b(estacio, 1);
    a.join();
    b.join();
    EXPECT_EQ(fallades.load(), 0);
    QSet<int> tots;
    // The set drops repeats, so 50 entries mean 50 different numbers.
    for (const QList<int>& l : numeros)
        for (int n : l)
            tots.insert(n);
    EXPECT_EQ(tots.size(), 2 * kPerEstacio) << "a number given twice";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 2 * kPerEstacio + 1);
    // 51 rows from 20000 on with 20050 as the highest leave no room for a gap.
    EXPECT_EQ(Valor("SELECT MAX(C_NUMERO) FROM KDPCL").toInt(), 20000 + 2 * kPerEstacio);
}

// The window's import: another company's pre-customers are copied with their numbers; those
// present here are kept (or overwritten when asked), and a typed condition selects the rows.
TEST_P(Preclients, ImportCopiesAnotherCompanysPreCustomers)
{
    const tZ72Opcions opcions = OpcionsImportacioPreclients();
    EXPECT_EQ(opcions.fBuscaValorOpcio(U("DESTINO_NomTaula")).toString(), U("KDPCL"));
    EXPECT_EQ(opcions.fBuscaValorOpcio(U("DESTINO_Programa")).toString(), U("PADURE"));
    EXPECT_EQ(opcions.fBuscaValorOpcio(U("TagTituloOperacion")).toInt(), TextCaptionPreclients);
    EXPECT_EQ(opcions.fBuscaValorOpcio(U("ColorTitulo")).toInt(), ColorMarcsPreclients);
    EXPECT_FALSE(opcions.ExisteixOpcio(U("ProgramasDisponibles"))) << "only companies of this module";

    const QString exercici = U("2026");
    Preclient(20000);
    // Company 0001 is closed while 0002 is prepared. Whatever an earlier run left of 0002 is
    // erased first, so the creation starts from nothing.
    context.TancaBDEmpresa();
    context.EsborraBDEmpresa(U("KD"), exercici, U("0002"));
    // The destructor also runs when an ASSERT leaves the test early, so the second company is
    // erased on that path too.
    struct Neteja {
        tZ72DadesDeThread& c;
        QString any;
        ~Neteja() { c.EsborraBDEmpresa(U("KD"), any, U("0002")); }
    } neteja{context, exercici};
    ASSERT_TRUE(context.CreaBDEmpresa(exercici, U("0002"), false, te_edEstructura | te_edProcessos));
    // After its creation 0002 is the company open in the context, so these three rows go there and
    // not to 0001.
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(
        U("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NIF) VALUES (20000, 'Otra empresa', 'B1')")));
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(
        U("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NIF) VALUES (30001, 'BAR O''HARA', 'B2')")));
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(
        U("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NIF) VALUES (30002, 'Cafe Sur', 'B3')")));
    // The rows are committed before 0002 closes, so they are in place when the import reads them.
    // After that 0001 is opened again as the destination.
    context.ConnexioEmpresa().Commit();
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa(exercici, U("0001")));

    struct Cas {
        const char* nom;
        const char* operacio;
        const char* condicio;
        qint64 escrites;
        QStringList esperat;
    };
    // The cases build on each other, so their order matters. The first writes 30001; the second
    // has no condition but finds 20000 and 30001 present and writes only 30002; the third, with
    // operation 1, turns "Pre 20000" into "Otra empresa".
    const Cas casos[] = {
        {"a condition with a quote", "0", "C_EMPRESA='BAR O''HARA'", 1, {U("20000|Pre 20000"), U("30001|BAR O'HARA")}},
        {"the rest, those present kept", "0", "", 1,
         {U("20000|Pre 20000"), U("30001|BAR O'HARA"), U("30002|Cafe Sur")}},
        {"overwritten when asked", "1", "C_NUMERO=20000", 1,
         {U("20000|Otra empresa"), U("30001|BAR O'HARA"), U("30002|Cafe Sur")}},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        // Fresh options for each case, so that no condition or operation carries over from the one
        // before.
        tZ72Opcions o = OpcionsImportacioPreclients();
        o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE"), U("0002"));
        o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE.ejercicio"), exercici);
        o.fPosaValorOpcio(U("Operacion"), U(cas.operacio));
        o.fPosaValorOpcio(U("Expresion_Condiciones_PADURE"), U(cas.condicio));
        const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(tZ72ImportacioDadesPeticio::DeOpcions(o));
        ASSERT_EQ(r.Resultat, 0) << r.TextMissatge << " " << r.Detall.toStdString();
        EXPECT_EQ(r.Escrites, cas.escrites);
        QStringList files;
        dal::Query q(Empresa(), U("SELECT C_NUMERO, C_EMPRESA FROM KDPCL ORDER BY C_NUMERO"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            files << q.Value(0).toString().trimmed() + u'|' + q.Value(1).toString().trimmed();
        q.Close();
        // Ends the transaction that the reading may have opened before the next case imports into
        // the same table.
        Empresa().Commit();
        EXPECT_EQ(files, cas.esperat);
    }
    // A condition that is not one expression: back to the dialog, nothing written.
    tZ72Opcions o = OpcionsImportacioPreclients();
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE"), U("0002"));
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE.ejercicio"), exercici);
    o.fPosaValorOpcio(U("Expresion_Condiciones_PADURE"), U("1=1; DELETE FROM KDPCL"));
    const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(tZ72ImportacioDadesPeticio::DeOpcions(o));
    EXPECT_NE(r.Resultat, 0);
    // The three rows left by the cases are still there; had the text after the semicolon run, the
    // count would be 0.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 3);
}

}  // namespace

// TEST_P bodies run only through an instantiation; this line supplies the engines.
EMPRESA_PROVA_MOTORS(Preclients);
