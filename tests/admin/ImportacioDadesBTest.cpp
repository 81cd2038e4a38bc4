// The import of a table's rows from another company on every engine: from another company of
// the module (keep or overwrite, missing masters created in the import's own transaction, memos
// as they were), from the accounting program's sub-accounts, from a program whose rows get new
// numbers; refused conditions, an injected failure and two workstations importing at once.
#include "EmpresaProva.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Tractaments.ImportacioDades_B.h"

#include <QThread>
#include <gtest/gtest.h>
#include <atomic>

using empresaprova::EmpresaProva;

namespace {

// Fixture whose destination is company 0001 of 2026, open in the context. Each test first builds
// its origin as a separate database through one of the CreaOrigen helpers, then runs the import
// against 0001 and reads the outcome back with Valor. An ASSERT inside a helper ends only that
// helper, so a test has to look at HasFatalFailure() before it goes on.
class ImportacioDades : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp only returns here, it does not unwind;
        // without this check the next step would run with no database behind it.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
    }
    void TearDown() override
    {
        // Runs after a failed test too, so the origins do not outlive it. They go before the base
        // TearDown because the context's driver is needed to drop them. The year is fixed at 2026,
        // so an origin created for another year would not be found here.
        for (const auto& [modul, num] : fCreades)
            context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, modul, U("2026"), num,
                                                          context.DiscEmpresesFireBird());
        EmpresaProva::TearDown();
    }

    // Another company of the module (2026/0002) with the rows given, then 0001 open again.
    void CreaOrigenKD(const std::function<void(dal::Connection&)>& parOmple)
    {
        // The module's companies share the context's one company connection: 0001 has to be closed
        // before 0002 is created on it, and opened again at the end, as the import writes to
        // whatever company is open.
        context.TancaBDEmpresa();
        // Drops a 0002 left by an interrupted run, so that the creation starts from nothing.
        context.EsborraBDEmpresa(U("KD"), U("2026"), U("0002"));
        ASSERT_TRUE(context.CreaBDEmpresa(U("2026"), U("0002"), false, te_edEstructura | te_edProcessos));
        // Noted before the rows go in: if filling fails, TearDown still drops the database.
        fCreades.append({U("KD"), U("0002")});
        // CreaBDEmpresa leaves the context connected to the new company, so this connection is
        // 0002 and not 0001. A failed ASSERT inside parOmple returns from the lambda alone; the
        // lines below still run and 0001 is open again when the test checks for the failure.
        parOmple(context.ConnexioEmpresa());
        // The import reads the origin through another connection, which sees committed rows only.
        context.ConnexioEmpresa().Commit();
        context.TancaBDEmpresa();
        ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U("0001")));
    }
    // A database of a sister program (module code, number) with one table and its rows.
    void CreaOrigenExtern(const QString& parModul, const QString& parNum, const QString& parDDL,
                          const QStringList& parInserts)
    {
        // Uses a connection of its own, so 0001 stays open in the context throughout, unlike in
        // CreaOrigenKD.
        dal::Connection c;
        context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, parModul, U("2026"), parNum,
                                                      context.DiscEmpresesFireBird());
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(context.IPServidor, parModul, U("2026"), parNum,
                                                               context.DiscEmpresesFireBird(), c))
            << context.DarrerErrorDriver().toStdString();
        fCreades.append({parModul, parNum});
        ASSERT_TRUE(c.ExecSQL(parDDL)) << c.LastError().message.toStdString();
        // The table is committed before its rows are inserted: Firebird does not let a statement
        // use a table created in the same, still open, transaction.
        ASSERT_TRUE(c.Commit());
        for (const QString& s : parInserts)
            ASSERT_TRUE(c.ExecSQL(s)) << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Commit());
        c.Close();
    }
    // The accounting program's sub-accounts of company 0003: customers, a supplier and others.
    void CreaComptabilitat()
    {
        // The rows are picked for the filter of PeticioDRAVIK, 43000000 to 43099999: the two 430
        // accounts fall inside it, 41000123 and 57000000 outside. The first name has 35
        // characters, to be cut on arrival, and its 30th is a space, which NomClient trims away.
        // The second account has an empty S_NIF beside a null S_DOMICIL, so the two can be told
        // apart.
        CreaOrigenExtern(U("JX"), U("0003"),
                         U("CREATE TABLE JXSBC (S_NUMERO INTEGER NOT NULL PRIMARY KEY, S_CONCEPTO VARCHAR(40), "
                           "S_NIF VARCHAR(14), S_DOMICIL VARCHAR(40))"),
                         {U("INSERT INTO JXSBC VALUES (43000001, 'Cliente uno con un nombre muy largo', "
                            "'11111111H', 'Calle Mayor 1')"),
                          U("INSERT INTO JXSBC VALUES (43000123, 'Cliente ciento veintitrés', '', NULL)"),
                          U("INSERT INTO JXSBC VALUES (41000123, 'Proveedor', '', NULL)"),
                          U("INSERT INTO JXSBC VALUES (57000000, 'Caja', '', NULL)")});
    }
    // Origin and destination are the same program and table, so no column correspondence is given.
    // Operation 0 keeps the rows already present, 1 overwrites them.
    tZ72ImportacioDadesPeticio PeticioKD(int parOperacio, const QString& parCondicio = QString())
    {
        tZ72ImportacioDadesPeticio p;
        p.ProgramaDesti = p.ProgramaOrigen = U("PADURE");
        p.TaulaDesti = U("KDCLI");
        p.ExerciciOrigen = U("2026");
        p.NumEmpresaOrigen = U("0002");
        p.Operacio = parOperacio;
        p.Condicio = parCondicio;
        return p;
    }
    // Builds the request from named options through DeOpcions instead of filling its fields, so
    // the reading of the options is exercised as well.
    static tZ72ImportacioDadesPeticio PeticioDRAVIK(int parOperacio, const QString& parCondicio)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("DESTINO_Programa"), U("PADURE"));
        o.fPosaValorOpcio(U("DESTINO_NomTaula"), U("KDCLI"));
        o.fPosaValorOpcio(U("Programa_Origen"), U("DRAVIK"));
        o.fPosaValorOpcio(U("Numero_Empresa_Origen_DRAVIK"), U("0003"));
        o.fPosaValorOpcio(U("Numero_Empresa_Origen_DRAVIK.ejercicio"), U("2026"));
        o.fPosaValorOpcio(U("Operacion"), QString::number(parOperacio));
        o.fPosaValorOpcio(U("Expresion_Condiciones_DRAVIK"), parCondicio);
        o.fPosaValorOpcio(U("DRAVIK_NomTaula"), U("JXSBC"));
        // Pairs of destination|origin column separated by commas, with uneven blanks around them
        // that the reading must tolerate. S_CONCEPTO feeds two destination columns.
        o.fPosaValorOpcio(U("DRAVIK_CorrespondenciaCampos"), U("C_EMPRESA|S_CONCEPTO , C_NOM_FIS|S_CONCEPTO, "
                                                               "C_NIF|S_NIF, C_DOMICIL|S_DOMICIL"));
        // The key pair: the sub-account is kept whole in C_SUBCTA, while C_NUMERO is worked out
        // from it, so 43000001 becomes customer 1.
        o.fPosaValorOpcio(U("DRAVIK_CorrespondenciaCampoClave"), U("C_SUBCTA|S_NUMERO"));
        o.fPosaValorOpcio(U("DRAVIK_Filtro"), U("(S_NUMERO>=43000000) AND (S_NUMERO<=43099999)"));
        return tZ72ImportacioDadesPeticio::DeOpcions(o);
    }
    void Client(int n, const char* nom, const QVariant& venedor = QVariant())
    {
        Executa(U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (:n, :e, :v)"),
                {{"n", n}, {"e", U(nom)}, {"v", venedor}});
    }
    QString NomClient(int n)
    {
        // Trimmed, so that the comparisons do not depend on trailing blanks in the column.
        return Valor(U("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:n"), {{"n", n}}).toString().trimmed();
    }
    qint64 Compta(const char* sql) { return Valor(U(sql)).toLongLong(); }

    // Origin 0002: customers 1 to 3, agent 7 only there, a memo with accents and lines.
    void OrigenAmbTresClients()
    {
        // The customers point to agent 7, which the destination lacks, so an import that copies
        // any of them must create that agent first.
        CreaOrigenKD([](dal::Connection& c) {
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDVEN (V_NUMERO) VALUES (7)")));
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")));
            for (int n = 1; n <= 3; ++n)
                ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, OBSERVACIO) "
                                        "VALUES (:n, :e, 7, :o)"),
                                      {{"n", n},
                                       {"e", QStringLiteral("Origen %1").arg(n)},
                                       {"o", U("Año ñandú çà\r\nsegunda línea ") + QString(300, u'x')}}))
                    << c.LastError().message.toStdString();
        });
    }

    // Module code and company number of each origin created, for TearDown to drop.
    QList<QPair<QString, QString>> fCreades;
};

}  // namespace

TEST(ImportacioDadesRegles, KeysFromSubAccountsAndModuleCodes)
{
    struct Cas {
        const char* Subcompte;
        qint64 Clau;
    };
    // In these cases the last five digits give the number, and 41 accounts get 10000 added:
    // 41000123 gives 123 + 10000 = 10123, while 43000123 and 40000123 both give 123. The
    // suppliers' numbers therefore start at 10000, as 41000000 shows.
    for (const Cas& c : {Cas{"43000123", 123}, Cas{"41000123", 10123}, Cas{"40000123", 123}, Cas{"43099999", 99999},
                         Cas{"41000000", 10000}})
        EXPECT_EQ(tZ72ImportacioDades_B::PosaClauDesDeSubcompte(U(c.Subcompte)), c.Clau) << c.Subcompte;
    EXPECT_EQ(tZ72ImportacioDades_B::CodiModul(U("DRAVIK")), U("JX"));
    EXPECT_EQ(tZ72ImportacioDades_B::CodiModul(U("PADURE")), U("KD"));
    EXPECT_EQ(tZ72ImportacioDades_B::CodiModul(U("WIMBLUX")), U("DQ"));
    EXPECT_TRUE(tZ72ImportacioDades_B::CodiModul(U("OTRO")).isEmpty());
}

TEST(ImportacioDadesRegles, AConditionIsOneExpression)
{
    struct Cas {
        const char* Condicio;
        bool Acceptada;
    };
    // Semicolons and brackets count only outside quotes, and a doubled quote stays inside its
    // text. Counting brackets is not enough: "C_NUMERO=1) OR (1=1" has one of each, but the first
    // closes what was never opened and would break out of the brackets around the condition once
    // it is joined to a filter.
    const Cas casos[] = {
        {"", true},
        {"C_NUMERO >= 2", true},
        {"(C_EMPRESA = 'a;b') AND (C_NIF <> '')", true},
        {"C_EMPRESA = 'O''Neil'", true},
        {"1=1; DELETE FROM KDCLI", false},
        {"1=1;", false},
        {"C_NUMERO=1) OR (1=1", false},
        {"C_NUMERO=1 -- comment", false},
        {"C_NUMERO=1 /* x */", false},
        {"C_NUMERO=1 # x", false},
        {"C_EMPRESA = 'abierta", false},
        {"((C_NUMERO=1)", false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tZ72ImportacioDades_B::CondicioAcceptable(U(c.Condicio)), c.Acceptada) << c.Condicio;
}

TEST_P(ImportacioDades, Operation0KeepsPresentRowsAndCreatesMissingMastersFirst)
{
    OrigenAmbTresClients();
    if (HasFatalFailure())
        return;
    // Present in both companies under different names, so the name tells which row survived.
    Client(1, "Destino uno", 0);
    ASSERT_EQ(Compta("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=7"), 0);

    tZ72ImportacioDades_B b(context);
    QList<int> progres;
    b.OnProgres = [&progres](int p) {
        progres << p;
        return true;
    };
    const tZ72ImportacioDadesResultat r = b.Executa(PeticioKD(0));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    // Three origin rows less customer 1, already present: the total counts the rows to import, not
    // the rows read.
    EXPECT_EQ(r.Total, 2);
    EXPECT_EQ(r.Escrites, 2);
    // Customers 2 and 3 share agent 7, which is created once.
    EXPECT_EQ(r.MestresCreats, 1);
    // With no progress reported the index is -1 and value() gives 0, so the check fails instead of
    // reading outside the list.
    EXPECT_EQ(progres.value(progres.size() - 1), 100);
    EXPECT_EQ(NomClient(1), U("Destino uno"));
    EXPECT_EQ(NomClient(2), U("Origen 2"));
    EXPECT_EQ(NomClient(3), U("Origen 3"));
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=7"), 1);
    EXPECT_EQ(Valor(U("SELECT C_NUM_VEN FROM KDCLI WHERE C_NUMERO=3")).toInt(), 7);
    // The memo arrives as it was kept in the origin, byte for byte (Firebird keeps memos as
    // binary blobs), never re-encoded on its way.
    dal::Connection origen;
    // Opened on a connection apart, so that the destination stays the open company while both
    // memos are compared.
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada(U("KD"), U("2026"), U("0002"), origen));
    QVariant memoOrigen;
    {
        // The block ends the query before its connection is closed.
        dal::Query q(origen, U("SELECT OBSERVACIO FROM KDCLI WHERE C_NUMERO=2"));
        ASSERT_TRUE(q.Open());
        memoOrigen = q.Value(0);
    }
    origen.Close();
    const QVariant memo = Valor(U("SELECT OBSERVACIO FROM KDCLI WHERE C_NUMERO=2"));
    EXPECT_EQ(memo.metaType(), memoOrigen.metaType());
    EXPECT_EQ(memo, memoOrigen);
    // Whatever the engine keeps (Latin-1 bytes on Firebird, UTF-8 on MariaDB), it reads back whole.
    const QString text = U("Año ñandú çà\r\nsegunda línea ") + QString(300, u'x');
    // A binary memo comes back as bytes in either encoding, a text memo as a string already
    // decoded; each is compared in its own form.
    if (memo.metaType().id() == QMetaType::QByteArray) {
        const QByteArray bytes = memo.toByteArray();
        EXPECT_TRUE(QString::fromUtf8(bytes) == text || QString::fromLatin1(bytes) == text);
    } else {
        EXPECT_EQ(memo.toString(), text);
    }

    // Again: nothing left to import.
    const tZ72ImportacioDadesResultat otra = tZ72ImportacioDades_B(context).Executa(PeticioKD(0));
    // Finding nothing to import is a success with a message, not a failure: customers 1 to 3 are
    // all present by now.
    EXPECT_EQ(otra.Resultat, 0);
    EXPECT_EQ(otra.Total, 0);
    EXPECT_EQ(otra.TextMissatge, tZ72ImportacioDades_B::TextResNoImportar);
}

TEST_P(ImportacioDades, Operation1OverwritesPresentRowsAndAddsTheRestWithTheCondition)
{
    OrigenAmbTresClients();
    if (HasFatalFailure())
        return;
    Client(1, "Destino uno", 0);
    Client(3, "Destino tres", 0);
    // Only the rows the condition keeps: 1 and 2.
    const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(PeticioKD(1, U("C_NUMERO <= 2")));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    // The overwritten row 1 and the added row 2 both count.
    EXPECT_EQ(r.Total, 2);
    EXPECT_EQ(NomClient(1), U("Origen 1"));
    EXPECT_EQ(NomClient(2), U("Origen 2"));
    // Customer 3 exists in the origin too, so its name would have changed had the condition been
    // ignored.
    EXPECT_EQ(NomClient(3), U("Destino tres"));
}

TEST_P(ImportacioDades, AFailureAfterTheMastersLeavesNothingBehind)
{
    OrigenAmbTresClients();
    if (HasFatalFailure())
        return;
    for (const char* pas : {"mestres", "lot"}) {
        tZ72ImportacioDades_B b(context);
        // Returning false from OnPas makes the import fail at the named step: "mestres" once the
        // agents are created, "lot" at a batch of rows.
        b.OnPas = [pas](const QString& p) { return p != U(pas); };
        const tZ72ImportacioDadesResultat r = b.Executa(PeticioKD(0));
        EXPECT_EQ(r.Resultat, 1) << pas;
        // Agent 7 must be gone along with the customers, which holds only if masters and rows
        // share one transaction. The second round also depends on the first having left the tables
        // empty.
        EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=7"), 0) << pas;
        EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 0) << pas;
    }
    // Cancelled on the progress window: the same.
    tZ72ImportacioDades_B b(context);
    // Returning false from OnProgres cancels, with the same result 1 and the same rollback as a
    // failure.
    b.OnProgres = [](int) { return false; };
    EXPECT_EQ(b.Executa(PeticioKD(0)).Resultat, 1);
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 0);
}

TEST_P(ImportacioDades, RefusalsChangeNothing)
{
    OrigenAmbTresClients();
    if (HasFatalFailure())
        return;
    // The requests below use operation 1, so a refusal that came too late would show as this name
    // overwritten.
    Client(1, "Destino uno", 0);
    struct Cas {
        const char* Condicio;
        const char* Empresa;
        int Text;
    };
    // Three kinds of refusal: a condition that is not one expression, a well-formed one naming a
    // column that does not exist, and an origin that is missing or cannot be opened. All give
    // result 2, where a failure during the work gives 1.
    const Cas casos[] = {
        {"1=1; DELETE FROM KDCLI", "0002", tZ72ImportacioDades_B::TextCondicioNoValida},
        {"C_NUMERO=1) OR (1=1", "0002", tZ72ImportacioDades_B::TextCondicioNoValida},
        {"NO_EXISTE = 3", "0002", tZ72ImportacioDades_B::TextCondicioNoValida},
        {"", "", tZ72ImportacioDades_B::TextSenseEmpresa},
        {"", "0099", tZ72ImportacioDades_B::TextNoObreOrigen},
    };
    for (const Cas& c : casos) {
        tZ72ImportacioDadesPeticio p = PeticioKD(1, U(c.Condicio));
        p.NumEmpresaOrigen = U(c.Empresa);
        const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(p);
        EXPECT_EQ(r.Resultat, 2) << c.Condicio;
        EXPECT_EQ(r.TextMissatge, c.Text) << c.Condicio;
        EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 1) << c.Condicio;
        EXPECT_EQ(NomClient(1), U("Destino uno"));
    }
}

TEST_P(ImportacioDades, SubAccountsOfTheAccountingProgramBecomeCustomers)
{
    CreaComptabilitat();
    if (HasFatalFailure())
        return;
    // Condition and filter joined with AND: only 43000001.
    tZ72ImportacioDadesResultat r =
        tZ72ImportacioDades_B(context).Executa(PeticioDRAVIK(0, U("S_NUMERO <> 43000123")));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    // The condition drops 43000123 and the filter drops 41000123 and 57000000, which leaves one
    // row of four.
    EXPECT_EQ(r.Total, 1);
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 1);
    EXPECT_EQ(NomClient(1), U("Cliente uno con un nombre muy"));  // cut to the column
    EXPECT_EQ(Valor(U("SELECT C_SUBCTA FROM KDCLI WHERE C_NUMERO=1")).toLongLong(), 43000001);
    EXPECT_EQ(Valor(U("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=1")).toString().trimmed(), U("11111111H"));

    // Without the condition the rest of the 430 sub-accounts; the supplier and the cash stay out.
    Executa(U("UPDATE KDCLI SET C_EMPRESA='Cambiado' WHERE C_NUMERO=1"));
    // Customer 1 was renamed just above, so operation 0 touching it would be noticed. Only
    // 43000123 is left to import, hence a total of 1.
    r = tZ72ImportacioDades_B(context).Executa(PeticioDRAVIK(0, QString()));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    EXPECT_EQ(r.Total, 1);
    EXPECT_EQ(NomClient(123), U("Cliente ciento veintitrés"));
    EXPECT_EQ(NomClient(1), U("Cambiado"));
    // 10123 is the number the supplier 41000123 would have received had the filter let it through.
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=10123"), 0);
    // Empty texts stay empty texts.
    EXPECT_FALSE(Valor(U("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=123")).isNull());

    // Overwrite: the sub-account finds its customer again.
    r = tZ72ImportacioDades_B(context).Executa(PeticioDRAVIK(1, QString()));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    // Both accounts are written again over customers 1 and 123: the name "Cambiado" goes and the
    // count stays at 2, with no second customer for the same account.
    EXPECT_EQ(r.Total, 2);
    EXPECT_EQ(NomClient(1), U("Cliente uno con un nombre muy"));
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 2);
}

TEST_P(ImportacioDades, NumberedRowsStartAtZeroAndTwoWorkstationsNeverCollide)
{
    const auto origen = [this](const char* num, const char* prefix) {
        QStringList inserts;
        // The prefix keeps the N_NIF values of the two companies apart, A0 to A119 and B0 to B119,
        // so the rows can compete for nothing but the customer number.
        for (int i = 0; i < 120; ++i)
            inserts << QStringLiteral("INSERT INTO DQCLI VALUES ('%1%2', 'Nombre %1%2')").arg(U(prefix)).arg(i);
        CreaOrigenExtern(U("DQ"), U(num),
                         U("CREATE TABLE DQCLI (N_NIF VARCHAR(14) NOT NULL PRIMARY KEY, N_NOMBRE VARCHAR(40))"),
                         inserts);
    };
    origen("0004", "A");
    origen("0005", "B");
    if (HasFatalFailure())
        return;
    // The key correspondence is a text column, so no customer number can be taken from it and the
    // import has to assign C_NUMERO itself.
    const auto peticio = [](const char* num) {
        tZ72ImportacioDadesPeticio p;
        p.ProgramaDesti = U("PADURE");
        p.TaulaDesti = U("KDCLI");
        p.ProgramaOrigen = U("WIMBLUX");
        p.ExerciciOrigen = U("2026");
        p.NumEmpresaOrigen = U(num);
        p.TaulaOrigen = U("DQCLI");
        p.CorrespondenciaCamps = U("C_EMPRESA|N_NOMBRE");
        p.CorrespondenciaClau = U("C_NIF|N_NIF");
        return p;
    };

    // Two workstations at once, each with its own connection, numbering the same table.
    std::atomic<int> resultats[2] = {-1, -1};
    // Each thread writes only its own element, and the test reads them after both wait() calls, so
    // no lock is needed.
    QString detalls[2];
    std::atomic<int> preparats{0};
    const auto importa = [&](int parQuin, const char* parNum) {
        // A connection cannot be shared between threads at work, so each one gets a context with
        // the identity of the main one and opens 0001 for itself.
        tZ72DadesDeThread ctx(context.Identitat());
        ctx.CopiaIdentitat(context);
        ctx.Taules = context.Taules;
        if (!ctx.ObraBDEmpresaDeterminada(U("KD"), U("2026"), U("0001"), ctx.ConnexioEmpresa())) {
            detalls[parQuin] = U("company not opened");
            return;
        }
        ++preparats;
        while (preparats < 2)
            QThread::msleep(1);
        tZ72ImportacioDades_B b(ctx);
        const tZ72ImportacioDadesResultat r = b.Executa(peticio(parNum));
        resultats[parQuin] = r.Resultat;
        detalls[parQuin] = r.Detall;
        ctx.ConnexioEmpresa().Close();
    };
    QThread* a = QThread::create(importa, 0, "0004");
    QThread* bb = QThread::create(importa, 1, "0005");
    a->start();
    bb->start();
    // A QThread must have finished before it is deleted, and the caller owns what QThread::create
    // returns.
    a->wait();
    bb->wait();
    delete a;
    delete bb;
    EXPECT_EQ(resultats[0], 0) << detalls[0].toStdString();
    EXPECT_EQ(resultats[1], 0) << detalls[1].toStdString();
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 240);
    // 240 distinct numbers for 240 rows means no duplicates; with a minimum of 0 and a maximum of
    // 239, checked below, it also means no gaps, whichever thread took each number.
    EXPECT_EQ(Compta("SELECT COUNT(DISTINCT C_NUMERO) FROM KDCLI"), 240);
    // The empty table got 0 first.
    EXPECT_EQ(Compta("SELECT MIN(C_NUMERO) FROM KDCLI"), 0);
    EXPECT_EQ(Compta("SELECT MAX(C_NUMERO) FROM KDCLI"), 239);
}

// Rows go to the destination in batches (on MariaDB a batch is one statement): more rows than two
// batches, some already present, arrive whole with their texts, memos and empty columns, and a
// failure after the first batch leaves nothing behind.
TEST_P(ImportacioDades, ManyRowsArriveWholeAcrossBatches)
{
    // Two full batches and a short third one. With the two customers already present, 2 *
    // FilesPerLot + 35 rows remain, so the third batch is still needed.
    constexpr int kFiles = 2 * tZ72ImportacioDades_B::FilesPerLot + 37;
    CreaOrigenKD([](dal::Connection& c) {
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")));
        // Empty columns fall at different steps, C_NIF every 3 rows and the memo every 5, so a
        // batch mixes all four combinations. The memo grows with n, so a value that slipped to a
        // neighbouring row would be seen.
        for (int n = 1; n <= kFiles; ++n)
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF, C_NUM_VEN, OBSERVACIO) "
                                    "VALUES (:n, :e, :f, 0, :o)"),
                                  {{"n", n},
                                   {"e", QStringLiteral("Cliente ñ %1").arg(n)},
                                   {"f", n % 3 == 0 ? QVariant() : QVariant(QStringLiteral("%1H").arg(n))},
                                   {"o", n % 5 == 0 ? QVariant() : QVariant(U("Nota\r\n") + QString(n, u'x'))}}))
                << c.LastError().message.toStdString();
    });
    if (HasFatalFailure())
        return;
    for (int n : {7, 150})
        Client(n, "Ya estaba", 0);
    {
        int lots = 0;
        tZ72ImportacioDades_B b(context);
        // Steps other than "lot" pass without being counted. The first batch makes lots 1 and goes
        // on, the second makes it 2 and fails, when rows of the first are already written.
        b.OnPas = [&lots](const QString& p) { return p != U("lot") || ++lots < 2; };
        EXPECT_EQ(b.Executa(PeticioKD(0)).Resultat, 1);
        // Just customers 7 and 150, put there beforehand: the first batch was undone as well.
        EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), 2);
    }
    const tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(PeticioKD(0));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    EXPECT_EQ(r.Escrites, kFiles - 2);
    EXPECT_EQ(Compta("SELECT COUNT(*) FROM KDCLI"), kFiles);
    EXPECT_EQ(NomClient(7), U("Ya estaba"));
    EXPECT_EQ(NomClient(150), U("Ya estaba"));
    // The samples include rows without C_NIF (3, 201), rows without memo (5, 100, 200), rows with
    // both (1, 101) and the very last one, which travels in the short batch.
    for (int n : {1, 3, 5, 100, 101, 200, 201, kFiles}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NomClient(n), QStringLiteral("Cliente ñ %1").arg(n));
        const QVariant nif = Valor(U("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=:n"), {{"n", n}});
        if (n % 3 == 0)
            EXPECT_TRUE(nif.isNull() || nif.toString().trimmed().isEmpty());
        else
            EXPECT_EQ(nif.toString().trimmed(), QStringLiteral("%1H").arg(n));
        // These memos are plain ASCII, so toString() reads them alike whether the engine hands
        // over bytes or text.
        const QVariant nota = Valor(U("SELECT OBSERVACIO FROM KDCLI WHERE C_NUMERO=:n"), {{"n", n}});
        if (n % 5 == 0)
            EXPECT_TRUE(nota.isNull() || nota.toString().isEmpty());
        else
            EXPECT_EQ(nota.toString(), U("Nota\r\n") + QString(n, u'x'));
    }
}

// The TEST_P bodies run only through this instantiation of the fixture; the ImportacioDadesRegles
// tests need no database and stand outside it.
EMPRESA_PROVA_MOTORS(ImportacioDades);
