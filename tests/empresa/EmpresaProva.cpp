/*
 * Gives each test a company database on the engine it is parameterised with, and takes it away
 * afterwards. SetUp prepares the engine, installs the table definitions and then opens a template
 * copy or creates the company; TearDown picks its clean-up by engine and MySQL prefix. The tests
 * talk to the company through Executa and Valor, which report failures to the test themselves.
 * Further helpers act as a second workstation: they hold locks, end sessions and wait until the
 * server has let them go.
 */
#include "EmpresaProva.h"
#include "PlantillaEmpresa.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

namespace empresaprova {

// Becomes part of the test's name, where googletest accepts no spaces or punctuation.
std::string NomMotor(const ::testing::TestParamInfo<Motor>& info)
{
    switch (info.param) {
    case Motor::FirebirdIncrustat: return "FirebirdEmbedded";
    case Motor::FirebirdServidor: return "FirebirdServer";
    default: return "MySQL";
    }
}

void EmpresaProva::SetUp()
{
    // A template copy serves only the full set of tables with no new-company hook installed;
    // either of the two sends SetUp to a real creation.
    const bool plantilla = !glob->OnInicialitzaTaulesEmpresa && fNomesTaules.isEmpty();
    if (GetParam() == Motor::MySQL) {
        // A server is shared by every test run: a process keeps to databases of its own prefixes,
        // one for the copy of the template it keeps from test to test, one per test that creates
        // its company.
        static std::atomic<int> comptador{0};
        // In process 4321 the first created company gets E4321X1 and the second E4321X2, so no two
        // tests of a run share databases.
        fPrefixMySQL = !plantilla ? QStringLiteral("E%1X%2").arg(QCoreApplication::applicationPid()).arg(++comptador)
                                  : PrefixCopiaMySQL();
    }
    const QString falta = PreparaMotor(GetParam(), context, fPrefixMySQL);
    if (!falta.isEmpty()) {
        // TearDown runs even after a skip or a failure here; with the prefix empty it does not go
        // to the server to drop databases.
        fPrefixMySQL.clear();
        if (testsupport::UnderCI())
            FAIL() << falta.toStdString() << " is not set: start scripts/test-servers";
        GTEST_SKIP() << "no " << (GetParam() == Motor::MySQL ? "MariaDB" : "Firebird")
                     << " test server (scripts/test-servers start)";
    }
    if (fNomesTaules.isEmpty()) {
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    } else {
        // Captured by value, because the hook stays in glob and must not depend on this fixture
        // object still existing.
        const QStringList nomes = fNomesTaules;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa([nomes](tZ72DefTaules& taules, const QString& programa,
                                                             tZ72DadesDeThread* fil) {
            tZ72DefTaules totes;
            DefineixTaulesEmpresaVQ(totes, programa, fil);
            // Only company tables are filtered by name; those of other databases pass whole.
            for (tZ72DefTaula& t : totes)
                if (t.TipusBaseDades != tZ72BD_Empresa || nomes.contains(t.Nom))
                    taules.push_back(std::move(t));
        });
    }
    context.InicialitzaDefinicioTaules(QString(), true);
    context.SetLUsuari(QStringLiteral("X"));
    // The run's template when there is one of this layout; a company with the new-company values
    // is created, as that creation is what such a test looks at.
    if (plantilla) {
        QString error;
        // Three outcomes: true means the company is ready, false with an error fails the test, and
        // false with an empty error falls through to the creation below.
        if (ObreCopiaPlantilla(GetParam(), context, root.path(), fPrefixMySQL, error)) {
            DonaIdentitatFiscal();
            return;
        }
        ASSERT_TRUE(error.isEmpty()) << "template copy: " << error.toStdString();
    }
    ASSERT_TRUE(context.ObraBDComu());
    ASSERT_TRUE(CreaEmpresaDeZero(context)) << context.ConnexioEmpresa().LastError().message.toStdString();
    // With a new-company hook the fiscal data stays as the creation left it, since those values
    // are what the test examines.
    if (!glob->OnInicialitzaTaulesEmpresa)
        DonaIdentitatFiscal();
}

// The second context takes over the identity, server and engine before opening anything, and then
// opens the same year and company number over connections of its own. Returns null when either
// database does not open.
std::unique_ptr<tZ72DadesDeThread> EmpresaProva::ContextAltraEstacio()
{
    auto altre = std::make_unique<tZ72DadesDeThread>(context.Identitat());
    altre->IPServidor = context.IPServidor;
    altre->Engine = context.Engine;
    altre->CopiaIdentitat(context);
    if (!altre->ObraBDComu() || !altre->ObraBDEmpresa(context.Exercici(), context.NumEmpresa()))
        return nullptr;
    return altre;
}

void EmpresaProva::DonaIdentitatFiscal()
{
    // On both pages of the initial data, as saving either leaves them.
    Executa(QStringLiteral("UPDATE KDINI SET I_NIF='B12345674', I_NIF_IMP='B12345674', I_DOMICIL='CALLE DE LA PRUEBA 1', "
                           "I_DOM_IMP='CALLE DE LA PRUEBA 1'"));
    // The UPDATE went straight to the table, so the context has to read its values again.
    context.RefrescaValorsTaulaINI();
}

void EmpresaProva::TearDown()
{
    if (context.ConnexioEmpresa().Connected()) {
        context.TancaBDEmpresa();
        // A company file under the temporary install root goes with it, and a MariaDB company with
        // the prefix's databases below: dropping it first would only attach to it once more.
        const QString fitxer = DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(
            context.DiscEmpresesFireBird(), QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001")));
        // The slash matters: with a root of /tmp/a, a file in /tmp/ab does not count as being
        // under it.
        const bool esVaAmbArrel = EsFirebird() ? fitxer.startsWith(root.path() + u'/') : !fPrefixMySQL.isEmpty();
        if (!esVaAmbArrel)
            context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    }
    if (fPrefixMySQL.isEmpty())
        return;
    // The copy shared by the process's tests is handed back here and must not reach the drop
    // below.
    if (fPrefixMySQL == PrefixCopiaMySQL()) {
        DeixaCopiaMySQL(context);
        return;
    }
    // Every database this test made on the server: the common one and any company.
    EsborraBasesMySQLDelPrefix(context, fPrefixMySQL);
}

// The session number can only be asked on the victim's own connection, while the ending is done
// from parVigia, which has to be another session.
void AcabaSessio(dal::Connection& parVigia, dal::Connection& parVictima)
{
    const bool mysql = parVictima.engine() == dal::Engine::MySQL;
    qint64 sessio = -1;
    {
        dal::Query q(parVictima, mysql ? QStringLiteral("SELECT CONNECTION_ID()")
                                       : QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        sessio = q.Value(0).toLongLong();
    }
    parVictima.Commit();
    AcabaSessio(parVigia, sessio, mysql);
}

void AcabaSessio(dal::Connection& parVigia, qint64 sessio, bool mysql)
{
    // Deleting its row from MON$ATTACHMENTS is how Firebird ends another attachment.
    const bool ok = mysql ? parVigia.ExecSQL(QStringLiteral("KILL ") + QString::number(sessio))
                          : parVigia.ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
                                             {{QStringLiteral("ID"), sessio}});
    ASSERT_TRUE(ok) << parVigia.LastError().message.toStdString();
    parVigia.Commit();
    // Both servers end a session asynchronously: MariaDB's KILL only flags the thread, which lets
    // go of its named locks when it leaves the process list. Another workstation acting on what the
    // session held waits for that, not for a time.
    const QString encara = mysql ? QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :ID")
                                 : QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID");
    QDeadlineTimer limit(std::chrono::seconds(30));
    for (;;) {
        qint64 n = -1;
        {
            dal::Query q(parVigia, encara);
            q.SetParam(QStringLiteral("ID"), sessio);
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            n = q.Value(0).toLongLong();
        }
        parVigia.Commit();  // a new snapshot of the monitoring tables on Firebird
        if (n == 0)
            break;
        // Checked after counting, so the session is looked up at least once and a slow server gets
        // up to 30 seconds.
        ASSERT_FALSE(limit.hasExpired()) << "session " << sessio << " still listed after it was ended";
        QThread::msleep(20);
    }
}

// A constructor cannot use the ASSERT macros, as they return a value-less statement; a failed open
// is recorded and the test goes on.
AltraEstacio::AltraEstacio(dal::Connection& parEmpresa) : fEmpresa(parEmpresa)
{
    fConnexio.Params() = parEmpresa.Params();
    EXPECT_TRUE(fConnexio.Open()) << fConnexio.LastError().message.toStdString();
}

// The transaction belongs to the connection, so it is rolled back and destroyed before the
// connection closes. Both that and the closing release the locks taken.
AltraEstacio::~AltraEstacio()
{
    if (fFila && fFila->Active())
        fFila->Rollback();
    fFila.reset();
    fConnexio.Close();
}

void AltraEstacio::AcabaSessioEmpresa()
{
    AcabaSessio(fConnexio, fEmpresa);
}

// Takes the lock parId as another workstation would and returns false at once if it is held
// elsewhere. On MySQL it is a named lock of the session: GET_LOCK with timeout 0 gives 1 when
// taken, 0 when busy and null on error. On Firebird it is a locked row of KDBLQ, kept for as long
// as fFila stays open.
bool AltraEstacio::PrenBloqueig(const QString& parId)
{
    if (fConnexio.engine() == dal::Engine::MySQL) {
        dal::Query q(fConnexio, QStringLiteral("SELECT GET_LOCK(:N,0)"));
        q.SetParam(QStringLiteral("N"), tZ72BDLock::DonaNomBloqueig(parId, tZ72BD_Empresa));
        return q.Open() && !q.Eof() && !q.IsNull(0) && q.Value(0).toInt() == 1;
    }
    if (!fFila) {
        dal::TransactionOptions senseEspera;
        senseEspera.isolation = dal::Isolation::ReadCommittedRecordVersion;
        // Without waiting, a row held by another transaction gives an error instead of blocking
        // the test.
        senseEspera.wait = false;
        fFila = std::make_unique<dal::Transaction>(fConnexio, senseEspera);
    }
    // The transaction is started once and reused, so locks taken by successive calls are held
    // together.
    if (!fFila->Active() && !fFila->Start())
        return false;
    if (!fConnexio.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO KDBLQ (B_ID) VALUES (:ID)"), {{QStringLiteral("ID"), parId}},
                           fFila.get()))
        return false;
    // The row exists by now, inserted or updated just above, and is locked explicitly in the same
    // transaction.
    dal::Query q(fConnexio, QStringLiteral("SELECT B_ID FROM KDBLQ WHERE B_ID = :ID WITH LOCK"), fFila.get());
    q.SetParam(QStringLiteral("ID"), parId);
    return q.Open() && !q.Eof();
}

// Best effort: without a connection it returns silently, and a failed drop does not stop the
// following ones.
void EsborraBasesMySQLDelPrefix(tZ72DadesDeThread& parContext, const QString& parPrefix)
{
    parContext.TancaBDComu();
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, parContext.IPServidor, QString(), {});
    if (!servidor.Open())
        return;
    // A DROP waits for whoever still uses the tables; this bounds the wait to 10 seconds for each
    // lock.
    servidor.ExecSQL(QStringLiteral("SET SESSION lock_wait_timeout = 10"));
    QStringList noms;
    {
        dal::Query q(servidor, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                              "WHERE SCHEMA_NAME LIKE :P"));
        // The fixed Z72 after the prefix keeps neighbours apart: E4321X1Z72% does not match the
        // databases of E4321X10.
        q.SetParam(QStringLiteral("P"), parPrefix + QStringLiteral("Z72%"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString();
    }
    for (const QString& nom : std::as_const(noms)) {
        servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom));
        EsborraCompteConsultesMySQL(servidor, nom);
    }
}

void EmpresaProva::CreaVenedorZero()
{
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO = 0")).toInt() == 0)
        Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
}

// Makes company 0001 of another year with only the tables listed, and leaves it open on
// parConnexio. KDINI must exist by the final INSERT, which copies the version marks of the current
// company, so that one has to be open.
void EmpresaProva::CreaEmpresaAny(const QString& parAny, const QStringList& parTaules, dal::Connection& parConnexio)
{
    context.EsborraBDEmpresa(QStringLiteral("KD"), parAny, QStringLiteral("0001"));
    ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules(QStringLiteral("KD"), parAny, QStringLiteral("0001"), parConnexio))
        << parConnexio.LastError().message.toStdString();
    ASSERT_TRUE(parConnexio.Open());
    for (const QString& nom : parTaules) {
        const int i = context.QuinaTaulaEs(nom);
        ASSERT_GE(i, 0) << nom.toStdString();
        ASSERT_TRUE(context.CreaTaula(parConnexio, context.Taules.at(size_t(i)), te_edEstructura)) << nom.toStdString();
    }
    ASSERT_TRUE(parConnexio.ExecSQL(QStringLiteral("INSERT INTO KDINI (I_VERDAT, I_VERPAS2) VALUES (:V, :P)"),
                                    {{QStringLiteral("V"), Valor(QStringLiteral("SELECT I_VERDAT FROM KDINI"))},
                                     {QStringLiteral("P"), Valor(QStringLiteral("SELECT I_VERPAS2 FROM KDINI"))}}))
        << parConnexio.LastError().message.toStdString();
}

// Commits on success, so other connections can see the change. A failed ASSERT leaves only this
// method: the caller carries on unless it checks HasFatalFailure.
void EmpresaProva::Executa(const QString& sql, const QVariantMap& parametres)
{
    dal::Connection& c = Empresa();
    ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
    c.Commit();
}

// Makes the server itself refuse to delete the rows that meet parCondicio, to provoke a failure
// halfway through an operation. The condition goes into the trigger as written, so it names
// columns through OLD, as in OLD.V_NUMERO = 3.
void EmpresaProva::RefusaEsborrar(const QString& parTaula, const QString& parCondicio, const QString& parMissatge)
{
    const QString nom = QStringLiteral("T_PROVA_NO_ESBORRA_") + parTaula;
    const QString text = parMissatge;
    if (EsMySQL()) {
        Executa(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW IF (%3) THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='%4'; END IF")
                    .arg(nom, parTaula, parCondicio, text));
    } else {
        // A Firebird trigger raises a declared exception, so this one has to exist before the
        // trigger that names it.
        Executa(QStringLiteral("CREATE EXCEPTION E_PROVA_NO_ESBORRA_%1 '%2'").arg(parTaula, text));
        Executa(QStringLiteral("CREATE TRIGGER %1 FOR %2 BEFORE DELETE AS BEGIN IF (%3) THEN "
                               "EXCEPTION E_PROVA_NO_ESBORRA_%2; END")
                    .arg(nom, parTaula, parCondicio));
    }
}

// Gives the first column of the first row. No row gives an invalid QVariant, which toInt turns
// into 0; a failed query gives the same but also marks the test as failed.
QVariant EmpresaProva::Valor(const QString& sql, const QVariantMap& parametres)
{
    dal::Query q(Empresa(), sql);
    for (auto it = parametres.begin(); it != parametres.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
        return QVariant();
    }
    const QVariant v = q.Eof() ? QVariant() : q.Value(0);
    q.Close();
    return v;
}

}  // namespace empresaprova
