#include "EmpresaProva.h"
#include "ReleTCP.h"
#include "TestSupport.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

// How a user's password is stored in a case.
enum class Desada { Cap, Hash, Antiga, HashAntic, Inicial };

struct UsuariProva {
    QString codi;
    Desada desada;
    QString clau;  // the password behind the stored value
};

void InsereixUsuari(dal::Connection& c, const UsuariProva& u)
{
    QVariantMap p{{"C", u.codi}, {"N", QStringLiteral("Usuario ") + u.codi}};
    QString sql = QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER, U_CAM_FECHA) VALUES (:C, :N, 'N', 'S')");
    ASSERT_TRUE(c.ExecSQL(sql, p)) << c.LastError().message.toStdString();
    c.Commit();
}

// The stored value of a password as a case sets it. A hash is made once per kind and password and
// then given to every case that stores that password: each costs the full count of iterations, and
// a case looks at what the login does with the value, not at its salt.
QString ValorDesat(Desada desada, const QString& clau)
{
    static QHash<QPair<int, QString>, QString> fets;
    const QPair<int, QString> clauCau{int(desada), clau};
    const auto it = fets.constFind(clauCau);
    if (it != fets.constEnd())
        return *it;
    QString valor;
    if (desada == Desada::Hash)
        valor = HashClauUsuari(clau);
    else if (desada == Desada::Antiga)
        valor = TransformaClau(clau);
    else if (desada == Desada::HashAntic)
        valor = HashClauUsuari(clau, 210000);  // the count new hashes had before
    else if (desada == Desada::Inicial)
        valor = HashClauInicialUsuari(clau);  // given by the supervisor
    fets.insert(clauCau, valor);
    return valor;
}

// VerificaClauUsuari for the checks of the test itself, remembered: its answer depends only on
// the password and the stored text, and a value a case left unchanged is checked again by every
// later case that stores it.
bool Verifica(const QString& clau, const QString& desada)
{
    static QHash<QPair<QString, QString>, bool> fetes;
    const QPair<QString, QString> clauCau{clau, desada};
    const auto it = fetes.constFind(clauCau);
    if (it != fetes.constEnd())
        return *it;
    const bool ok = VerificaClauUsuari(clau, desada);
    fetes.insert(clauCau, ok);
    return ok;
}

void PosaClau(dal::Connection& c, const UsuariProva& u)
{
    QVariant valor;
    if (u.desada != Desada::Cap)
        valor = ValorDesat(u.desada, u.clau);
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_CLAVE = :V WHERE U_CODIGO = :C"),
                          {{"V", valor}, {"C", u.codi}}))
        << c.LastError().message.toStdString();
    c.Commit();
}

QString ClauDesada(dal::Connection& c, const QString& codi)
{
    QString r;
    {
        dal::Query q(c, QStringLiteral("SELECT U_CLAVE FROM USUARIOS WHERE U_CODIGO = :C"));
        q.SetParam(QStringLiteral("C"), codi);
        if (q.Open() && !q.Eof() && !q.IsNull(0))
            r = q.Value(0).toString().trimmed();
    }
    c.Commit();
    return r;
}

// A fresh common database on the embedded engine (user "X", supervisor, no password), the
// global state and scripted session windows.
class Sessio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(principal().ObraBDComu());
        HooksSessio() = tZ72HooksSessio();
        HooksSessio().MostraIdentificacio = [this](const QString& codi) {
            dialegs << codi;
            return false;
        };
        HooksSessio().DemanaClauNova = [this](const QString& codi, const QString&) {
            demanades << codi;
            return clauNova;
        };
        HooksSessio().Avisa = [this](const QString& text, const QString&) { avisos << text; };
    }
    void TearDown() override
    {
        HooksSessio() = tZ72HooksSessio();
        glob->LockUsuariPerThreadPrincipal->Release_Lock();
    }
    tZ72DadesDeThread& principal() { return *glob->ThreadPrincipal; }
    dal::Connection& comu() { return principal().ConnexioComu(); }

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    QStringList dialegs, demanades, avisos;
    QString clauNova;
};

TEST_F(Sessio, LoginRules)
{
    struct Cas {
        const char* nom;
        QList<UsuariProva> usuaris;  // "X" is always there; listed here to set its password
        tZ72OpcionsInici opcions;
        QString codi, clau;
        QString clauNova;            // answer of the new-password question
        bool resultat;
        QString usuari;              // logged-in user afterwards ("" none)
        QStringList dialegs;         // identification dialogs shown, by code
        int demanades;               // new-password questions
        int avisos;                  // accounting hand-over warnings
    };
    const Cas casos[] = {
        {"fresh install asks the supervisor's password", {{"X", Desada::Cap, ""}}, {}, "", "", "Nueva-001", true, "X", {}, 1, 0},
        {"fresh install, password question cancelled", {{"X", Desada::Cap, ""}}, {}, "", "", "", false, "", {""}, 1, 0},
        {"fresh install, unattended backup never logs in", {{"X", Desada::Cap, ""}}, OpcioCopia, "X", "", "x", false, "", {}, 0, 0},
        {"single user with the right password", {{"X", Desada::Hash, "pw1"}}, {}, "", "pw1", "", true, "X", {}, 0, 0},
        {"single user without the password gets the dialog", {{"X", Desada::Hash, "pw1"}}, {}, "", "", "", false, "", {""}, 0, 0},
        {"single user, wrong password", {{"X", Desada::Hash, "pw1"}}, {}, "", "pw2", "", false, "", {""}, 0, 0},
        {"command line code and password", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Hash, "pw2"}}, {}, "A", "pw2", "", true, "A", {}, 0, 0},
        {"command line wrong password opens the dialog with the code", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Hash, "pw2"}}, {}, "a", "pw1", "", false, "", {"A"}, 0, 0},
        {"unknown code", {{"X", Desada::Hash, "pw1"}}, {}, "NOBODY", "zz", "", false, "", {"NOBODY"}, 0, 0},
        {"single user matched by the password whatever the code", {{"X", Desada::Hash, "pw1"}}, {}, "NOBODY", "pw1", "", true, "X", {}, 0, 0},
        {"null password user other than X is refused, never asked to choose one", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Cap, ""}}, {}, "A", "", "Nova-2", false, "", {"A"}, 0, 0},
        {"null password accepts only the empty password", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Cap, ""}}, {}, "A", "x", "Nova-2", false, "", {"A"}, 0, 0},
        {"backup without code never takes the first user", {{"X", Desada::Hash, "pw1"}}, OpcioCopia, "", "", "", false, "", {}, 0, 0},
        {"backup without code, even with the right password", {{"X", Desada::Hash, "pw1"}}, OpcioCopia, "", "pw1", "", false, "", {}, 0, 0},
        {"backup with code and password", {{"X", Desada::Hash, "pw1"}}, OpcioCopia, "X", "pw1", "", true, "X", {}, 0, 0},
        {"backup with a wrong password", {{"X", Desada::Hash, "pw1"}}, OpcioCopia, "X", "pwX", "", false, "", {}, 0, 0},
        {"hand-over without code never takes the first user", {{"X", Desada::Hash, "pw1"}}, OpcioContab, "", "", "", false, "", {}, 0, 1},
        {"hand-over with a wrong password", {{"X", Desada::Hash, "pw1"}}, OpcioContab, "X", "nope", "", false, "", {}, 0, 1},
        {"hand-over with code and password", {{"X", Desada::Hash, "pw1"}}, OpcioContab, "X", "pw1", "", true, "X", {}, 0, 0},
        {"legacy transformed value accepted", {{"X", Desada::Antiga, "old-7"}}, {}, "X", "old-7", "", true, "X", {}, 0, 0},
        {"legacy transformed value, wrong password", {{"X", Desada::Antiga, "old-7"}}, {}, "X", "old-8", "", false, "", {"X"}, 0, 0},
        {"hash of fewer iterations accepted", {{"X", Desada::HashAntic, "old-9"}}, {}, "X", "old-9", "", true, "X", {}, 0, 0},
        {"hash of fewer iterations, wrong password", {{"X", Desada::HashAntic, "old-9"}}, {}, "X", "old-1", "", false, "", {"X"}, 0, 0},
        {"initial password: the user chooses their own", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Inicial, "ini-1"}}, {}, "A", "ini-1", "Propia-1", true, "A", {}, 1, 0},
        {"initial password, own one not given", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Inicial, "ini-1"}}, {}, "A", "ini-1", "", false, "", {"A"}, 1, 0},
        {"initial password, wrong password asks nothing", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Inicial, "ini-1"}}, {}, "A", "ini-2", "Propia-1", false, "", {"A"}, 0, 0},
        {"initial password of the single user", {{"X", Desada::Inicial, "ini-3"}}, {}, "", "ini-3", "Propia-3", true, "X", {}, 1, 0},
        {"initial password never logs an unattended backup in", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Inicial, "ini-1"}}, OpcioCopia, "A", "ini-1", "Propia-1", false, "", {}, 0, 0},
        {"initial password never logs a hand-over in", {{"X", Desada::Hash, "pw1"}, {"A", Desada::Inicial, "ini-1"}}, OpcioContab, "A", "ini-1", "Propia-1", false, "", {}, 0, 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A clean table: only X, then the case's users and passwords.
        ASSERT_TRUE(comu().ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO <> 'X'")));
        comu().Commit();
        for (const UsuariProva& u : c.usuaris) {
            if (u.codi != QLatin1String("X"))
                InsereixUsuari(comu(), u);
            PosaClau(comu(), u);
        }
        glob->LockUsuariPerThreadPrincipal->Release_Lock();
        principal().SetLUsuari(QString());
        glob->Opcions = c.opcions;
        dialegs.clear();
        demanades.clear();
        avisos.clear();
        clauNova = c.clauNova;

        EXPECT_EQ(ComprovaAccesUsuari(c.codi, c.clau, false), c.resultat);
        EXPECT_EQ(principal().LUsuari(), c.usuari);
        EXPECT_EQ(dialegs, c.dialegs);
        EXPECT_EQ(demanades.size(), c.demanades);
        EXPECT_EQ(avisos.size(), c.avisos);
        if (c.resultat) {
            // Logged in: the user's lock is held and the password is stored as a hash.
            EXPECT_EQ(glob->LockUsuariPerThreadPrincipal->LockedID(),
                      c.opcions.testFlag(OpcioCopia) ? QString() : "USU=" + c.usuari);
            const QString desada = ClauDesada(comu(), c.usuari);
            EXPECT_TRUE(EsHashClauUsuari(desada)) << desada.toStdString();
            EXPECT_FALSE(ClauNecessitaRehash(desada)) << desada.toStdString();
            EXPECT_TRUE(Verifica(c.demanades ? c.clauNova : c.clau, desada));
            // The user's own choice: no longer the initial one.
            EXPECT_FALSE(EsClauInicial(desada)) << desada.toStdString();
        }
        // A refused user keeps the initial password the supervisor gave.
        for (const UsuariProva& u : c.usuaris)
            if (u.desada == Desada::Inicial && u.codi != c.usuari) {
                EXPECT_TRUE(EsClauInicial(ClauDesada(comu(), u.codi))) << u.codi.toStdString();
            }
        // No refusal ever leaves a user without a password behind a hash of nothing.
        for (const UsuariProva& u : c.usuaris) {
            if (u.desada != Desada::Cap) {
                EXPECT_FALSE(Verifica(QString(), ClauDesada(comu(), u.codi)));
            }
        }
    }
}

// The start of a one-user installation without a password given: the stored password, found not to
// be empty at the first start, is remembered as such, and every start shows the dialog.
TEST_F(Sessio, ASingleUsersPasswordFoundNotEmptyIsAskedForAtEveryStart)
{
    PosaClau(comu(), {QStringLiteral("X"), Desada::Hash, QStringLiteral("pw1")});
    for (int inici = 0; inici < 3; ++inici) {
        SCOPED_TRACE(inici);
        dialegs.clear();
        principal().SetLUsuari(QString());
        EXPECT_FALSE(ComprovaAccesUsuari(QString(), QString(), false));
        EXPECT_EQ(dialegs, QStringList{QString()});
        EXPECT_EQ(principal().LUsuari(), QString());
    }
    QFile recordades(QFileInfo(FitxerClauInstallacio()).absolutePath() + QStringLiteral("/quorva.noempty"));
    ASSERT_TRUE(recordades.open(QIODevice::ReadOnly));
    EXPECT_EQ(recordades.readAll().count('\n'), 1);
}

TEST_F(Sessio, ActivationLoadsTheUsersRowAndTheWorkingDate)
{
    ASSERT_TRUE(GravaClauUsuari("X", "pw"));
    const QDate avui = QDate::currentDate();
    const QDate altra(2019, 3, 7);
    struct Cas {
        QString camFecha;
        QVariant fecha;
        QDate esperada;
        bool automatic;
    } casos[] = {
        {"S", QDateTime(altra, QTime(0, 0)), avui, true},
        {"N", QVariant(), avui, true},
        {"N", QDateTime(altra, QTime(0, 0)), altra, false},
    };
    for (const Cas& c : casos) {
        ASSERT_TRUE(comu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_CAM_FECHA = :S, U_U_FECHA = :F, "
                                                  "U_CACOL_FO = 'C0FFEE', U_CACOL_TX = 'zz', U_IDIOMA = 2 "
                                                  "WHERE U_CODIGO = 'X'"),
                                   {{"S", c.camFecha}, {"F", c.fecha}}))
            << comu().LastError().message.toStdString();
        comu().Commit();
        int idioma = 0;
        HooksSessio().ObraLlibreriaIdioma = [&idioma](const QString&, int n) {
            idioma = n;
            return true;
        };
        ASSERT_EQ(ActivaUsuari("X", "pw", false), ra_Activat);
        EXPECT_EQ(glob->DataUsuari().date(), c.esperada);
        EXPECT_EQ(glob->UsuarioCambioFechaAutomatico, c.automatic);
        EXPECT_EQ(glob->NomUsuari(), "Supervisor");
        EXPECT_TRUE(glob->EsSupervisor());
        EXPECT_EQ(glob->EdicioFonsColor, 0xC0FFEEu);
        EXPECT_EQ(glob->EdicioFontColor, 0u);  // unreadable: the default
        EXPECT_EQ(idioma, 2);
    }
    EXPECT_EQ(ActivaUsuari("X", "wrong", false), ra_Rebutjat);
    EXPECT_EQ(ActivaUsuari("NOBODY", "pw", false), ra_Rebutjat);
    EXPECT_EQ(glob->LUsuari(), "X");  // a refusal leaves the user logged in
    EXPECT_EQ(glob->LockUsuariPerThreadPrincipal->LockedID(), "USU=X");
}

TEST(SessioTextos, TagsPlacementsAndColours)
{
    EXPECT_EQ(DonaValorEtiqueta("<a>1</a><b>xy</b>", "b"), "xy");
    EXPECT_EQ(DonaValorEtiqueta("<a>1</a>", "b"), "");
    EXPECT_EQ(DonaValorEtiqueta("<a>1", "a"), "");
    EXPECT_EQ(DonaValorEtiqueta("<a></a>", "a"), "");

    struct CasVersio { QString versio; bool acceptada; } versions[] = {
        {"72.A", true}, {"40.B", true}, {"72.B", false}, {"9", false}, {"", false},
    };
    for (const CasVersio& c : versions)
        EXPECT_EQ(VersioPosicioAcceptada(c.versio), c.acceptada) << c.versio.toStdString();

    const tZ72PosicioFinestraPrincipal p = LlegeixPosicioFinestraPrincipal(
        "<version>72.A</version><WindowState>M</WindowState><X>5000</X><Y>-3</Y><W>800</W><H>600</H>");
    EXPECT_TRUE(p.Trobada);
    EXPECT_TRUE(p.Maximitzada);
    EXPECT_EQ(p.X, 5000);
    EXPECT_EQ(p.Y, -3);
    EXPECT_FALSE(LlegeixPosicioFinestraPrincipal("<version>72.B</version><X>1</X>").Trobada);
    EXPECT_FALSE(LlegeixPosicioFinestraPrincipal("   ").Trobada);

    const tZ72PosicioFinestraAjuda a = LlegeixPosicioFinestraAjuda(
        "<version>72.A</version><HelpT>D</HelpT><HelpM>3</HelpM><HelpX>100</HelpX><HelpY>100</HelpY>"
        "<HelpW>600</HelpW><HelpH>300</HelpH><HelpMG>1</HelpMG><HelpXG>10</HelpXG><HelpYG>600</HelpYG>"
        "<HelpWG>-5</HelpWG><HelpHG>400</HelpHG>",
        2);
    EXPECT_TRUE(a.Acoblada);
    EXPECT_EQ(a.M, 0);  // monitor 3 of 2
    EXPECT_EQ(a.W, 0);  // top + height below 500 clears the set
    EXPECT_EQ(a.X, 0);
    EXPECT_EQ(a.MG, 1);
    EXPECT_EQ(a.WG, 0);
    EXPECT_EQ(a.XG, 0);

    EXPECT_EQ(DonaColorDeText(" FFFFFF ", 1), 0xFFFFFFu);
    EXPECT_EQ(DonaColorDeText("", 7), 7u);
    EXPECT_EQ(DonaColorDeText("G1", 7), 7u);
}

// "User in use" between two workstations: two contexts with their own connections to the same
// server, each holding its user's lock.
class SessioServidor : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString sufix = QString::number(QCoreApplication::applicationPid() % 100000);
        u1 = "L1" + sufix;
        u2 = "L2" + sufix;
        for (const QString& u : {u1, u2}) {
            comu().ExecSQL("DELETE FROM USUARIOS WHERE U_CODIGO = :C", {{"C", u}});
            InsereixUsuari(comu(), {u, Desada::Hash, "pw"});
            PosaClau(comu(), {u, Desada::Hash, "pw-" + u});
        }
    }
    void TearDown() override
    {
        if (!u1.isEmpty()) {
            glob->LockUsuariPerThreadPrincipal->Release_Lock();
            for (const QString& u : {u1, u2})
                comu().ExecSQL("DELETE FROM USUARIOS WHERE U_CODIGO = :C", {{"C", u}});
            comu().Commit();
        }
        EmpresaProva::TearDown();
    }
    dal::Connection& comu() { return context.ConnexioComu(); }
    // Makes the other workstation the main context (and its lock the user lock), or back.
    void Canvia(std::unique_ptr<tZ72DadesDeThread>& altre, std::unique_ptr<tZ72BDLock>& altreLock)
    {
        std::swap(glob->ThreadPrincipal, altre);
        std::swap(glob->LockUsuariPerThreadPrincipal, altreLock);
    }
    QString u1, u2;
};

TEST_P(SessioServidor, UserInUseOnAnotherWorkstation)
{
    ASSERT_EQ(ActivaUsuari(u1, "pw-" + u1, false), ra_Activat);
    EXPECT_EQ(glob->LockUsuariPerThreadPrincipal->LockedID(), DonaIdBloqueigUsuari(u1));
    // MySQL servers shared under a database prefix keep the prefix in the lock's id.
    EXPECT_EQ(DonaIdBloqueigUsuari(u1).startsWith("USU=" + u1 + (EsMySQL() ? fPrefixMySQL + "#" : QString())), true);

    // The second workstation: its own connection to the same common database.
    auto altre = std::make_unique<tZ72DadesDeThread>(context.Identitat());
    altre->IPServidor = context.IPServidor;
    altre->Engine = context.Engine;
    ASSERT_TRUE(altre->ObraBDComu());
    auto altreLock = std::make_unique<tZ72BDLock>();
    Canvia(altre, altreLock);
    EXPECT_EQ(ActivaUsuari(u1, "pw-" + u1, false), ra_UsuariEnUs);
    EXPECT_TRUE(glob->LUsuari().isEmpty());
    EXPECT_EQ(ActivaUsuari(u2, "pw-" + u2, false), ra_Activat);
    EXPECT_EQ(glob->LUsuari(), u2);
    Canvia(altre, altreLock);

    // Back on the first: changing to the other's user is refused and the first user stays,
    // lock included.
    EXPECT_EQ(ActivaUsuari(u2, "pw-" + u2, false), ra_UsuariEnUs);
    EXPECT_EQ(glob->LUsuari(), u1);
    EXPECT_EQ(glob->LockUsuariPerThreadPrincipal->LockedID(), DonaIdBloqueigUsuari(u1));

    // Once the other workstation leaves, the user is free.
    Canvia(altre, altreLock);
    glob->LockUsuariPerThreadPrincipal->Release_Lock();
    Canvia(altre, altreLock);
    EXPECT_EQ(ActivaUsuari(u2, "pw-" + u2, false), ra_Activat);
    EXPECT_EQ(glob->LockUsuariPerThreadPrincipal->LockedID(), DonaIdBloqueigUsuari(u2));
    altre->TancaBDComu();
}

// The server ends the session of the common connection while the first password is typed (an
// administrator's KILL, the attachment removed from the monitoring tables): the login says the connection
// was lost and what was not saved, never stores half, and connects again only when asked.
TEST_P(SessioServidor, ALostConnectionWhileTheFirstPasswordIsTypedIsSaidAndMendedOnRequest)
{
    auto altre = std::make_unique<tZ72DadesDeThread>(context.Identitat());
    altre->IPServidor = context.IPServidor;
    altre->Engine = context.Engine;
    ASSERT_TRUE(altre->ObraBDComu());
    dal::Connection& vigia = altre->ConnexioComu();
    // Only the installation's first user sets its own first password at login.
    const QString x = QStringLiteral("X");

    struct Cas {
        const char* nom;
        bool ambPregunta;             // a window that can ask to connect again
        QList<bool> respostes;        // its answers, in order
        tZ72ResultatActivacio esperat;
    };
    const Cas casos[] = {
        {"no window asks: only the warning", false, {}, ra_Rebutjat},
        {"the person declines", true, {false}, ra_Rebutjat},
        {"the person connects again", true, {true}, ra_Activat},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        PosaClau(comu(), {x, Desada::Cap, QString()});
        qint64 sessio = -1;
        {
            dal::Query q(comu(), EsMySQL() ? "SELECT CONNECTION_ID()" : "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            sessio = q.Value(0).toLongLong();
        }
        comu().Commit();

        QStringList avisos, preguntes;
        QList<bool> respostes = cas.respostes;
        HooksSessio() = tZ72HooksSessio();
        HooksSessio().Avisa = [&](const QString& text, const QString&) { avisos << text; };
        if (cas.ambPregunta)
            HooksSessio().PreguntaReconnecta = [&](const QString& text) {
                preguntes << text;
                return !respostes.isEmpty() && respostes.takeFirst();
            };
        HooksSessio().DemanaClauNova = [&](const QString&, const QString&) {
            // The session ends while the dialog is open; the password is typed once the server has
            // let it go (the server ends it asynchronously, and the user's lock goes with it).
            empresaprova::AcabaSessio(vigia, sessio, EsMySQL());
            return QStringLiteral("nova-clau");
        };

        const QString anterior = glob->LUsuari();
        EXPECT_EQ(ActivaUsuari(x, QString(), false), cas.esperat);
        const QString dit = (avisos + preguntes).join('|');
        EXPECT_TRUE(dit.contains("Se ha perdido la conexión con el servidor de datos")) << dit.toStdString();
        EXPECT_TRUE(dit.contains("la contraseña nueva del usuario " + x + " no se ha guardado")) << dit.toStdString();
        EXPECT_FALSE(dit.contains("incorrect")) << dit.toStdString();
        EXPECT_EQ(preguntes.size(), cas.ambPregunta ? 1 : 0);
        const QString desada = ClauDesada(vigia, x);
        if (cas.esperat == ra_Activat) {
            EXPECT_TRUE(VerificaClauUsuari("nova-clau", desada));
            EXPECT_EQ(glob->LUsuari(), x);
            EXPECT_TRUE(comu().Connected());
        } else {
            EXPECT_TRUE(desada.isEmpty()) << desada.toStdString();
            EXPECT_TRUE(DarrerMotiuRebuig().contains("Se ha perdido la conexión")) << DarrerMotiuRebuig().toStdString();
            EXPECT_EQ(glob->LUsuari(), anterior);
        }
        HooksSessio() = tZ72HooksSessio();
        glob->LockUsuariPerThreadPrincipal->Release_Lock();
        glob->ThreadPrincipal->SetLUsuari(anterior);
        // Working again for the next case and the fixture's own clean-up.
        context.TancaBDComu();
        ASSERT_TRUE(context.ObraBDComu());
    }
    altre->TancaBDComu();
}

// The server ends the company session while two documents are locked on this workstation, and
// another workstation takes one of them meanwhile. Connecting again takes every lock back before
// anything else is done: the free one is held again (the other workstation is refused it), the
// taken one is dropped and its owner told, so that it never writes over the other's work.
TEST_P(SessioServidor, LocksLostWithTheConnectionAreTakenAgainOrTheirOwnerTold)
{
    tZ72BDLock lliure, presa;
    QStringList perduts;
    lliure.OnPerdut = [&](const QString& id) { perduts << "lliure:" + id; };
    presa.OnPerdut = [&](const QString& id) { perduts << "presa:" + id; };
    ASSERT_TRUE(lliure.Get_Lock("cap=901", tZ72BD_Empresa, "ANA"));
    ASSERT_TRUE(presa.Get_Lock("cap=902", tZ72BD_Empresa, "ANA"));

    // The other workstation: its own connection to the company. The server ends this one's, and
    // meanwhile the other takes document 902.
    empresaprova::AltraEstacio altre(Empresa());
    ASSERT_NO_FATAL_FAILURE(altre.AcabaSessioEmpresa());
    const auto prenAltre = [&](const QString& id) { return altre.PrenBloqueig(id); };
    ASSERT_TRUE(prenAltre("cap=902"));

    // The loss is met by the next statement; the person connects again.
    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? "SELECT 1" : "SELECT 1 FROM RDB$DATABASE"));
    ASSERT_TRUE(ConnexioSessioTancada());
    HooksSessio() = tZ72HooksSessio();
    HooksSessio().PreguntaReconnecta = [](const QString&) { return true; };
    QString motiu;
    EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu)) << motiu.toStdString();
    HooksSessio() = tZ72HooksSessio();
    ASSERT_TRUE(Empresa().Connected());

    EXPECT_EQ(perduts, QStringList{"presa:cap=902"});
    EXPECT_TRUE(lliure.HiHaAlgunBloqueig());
    EXPECT_EQ(lliure.LockedID(), "cap=901");
    EXPECT_FALSE(presa.HiHaAlgunBloqueig());
    EXPECT_TRUE(presa.LockedID().isEmpty());
    // Held on the server again: the other workstation is refused 901.
    EXPECT_FALSE(prenAltre("cap=901"));
    // The holder is recorded again for the others to read.
    EXPECT_EQ(lliure.Get_QuiBloqueja("cap=901", tZ72BD_Empresa).trimmed(), "ANA");

    lliure.Release_Lock();
}

// The network between this workstation and the server drops: the workstation's connections are
// gone, but the server keeps their sessions and what they hold, as it does until it notices. The
// person connects again: every lock comes back from this workstation's own old sessions, which
// the program ends; none is said to be another terminal's, and the other workstation is refused
// them.
TEST_P(SessioServidor, LocksStillHeldByThisWorkstationsOldSessionsAreTakenBack)
{
    // The test server reached through a relay that stands in for the network.
    const QString servidor = testsupport::TestServer(EsMySQL() ? "QUORVA_TEST_MYSQL" : "QUORVA_TEST_FB");
    const QString prefix = EsMySQL() ? "QUORVA_TEST_MYSQL" : "QUORVA_TEST_FB";
    testsupport::ReleTCP rele(servidor.section(EsMySQL() ? ':' : '/', 1).toInt());
    ASSERT_GT(rele.Port(), 0);
    const QString directe = context.IPServidor;
    const QString perRele = EsMySQL() ? fPrefixMySQL + "#127.0.0.1:" + QString::number(rele.Port())
                                      : "127.0.0.1/" + QString::number(rele.Port());
    context.IPServidor = ComposaIPServidor(perRele, testsupport::TestServer(prefix + "_USER"),
                                           testsupport::TestServer(prefix + "_PASSWORD"));
    context.TancaBDEmpresa();
    context.TancaBDComu();
    ASSERT_TRUE(context.ObraBDComu()) << comu().LastError().message.toStdString();
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001")) << Empresa().LastError().message.toStdString();

    // The user logged in, and table 903's document open.
    tZ72BDLock& usuari = *glob->LockUsuariPerThreadPrincipal;
    ASSERT_TRUE(usuari.Get_Lock(DonaIdBloqueigUsuari("X"), tZ72BD_ComuPrograma, QString(QChar(1))));
    tZ72BDLock taula;
    QStringList perduts;
    taula.OnPerdut = [&](const QString& id) { perduts << id; };
    ASSERT_TRUE(taula.Get_Lock("cap=903", tZ72BD_Empresa, "ANA"));
    const qint64 sessioTaula = taula.SessioServidor(), sessioUsuari = usuari.SessioServidor();
    ASSERT_GT(sessioTaula, 0);
    ASSERT_GT(sessioUsuari, 0);

    rele.Talla();
    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? "SELECT 1" : "SELECT 1 FROM RDB$DATABASE"));
    EXPECT_FALSE(comu().ExecSQL(EsMySQL() ? "SELECT 1" : "SELECT 1 FROM RDB$DATABASE"));
    ASSERT_TRUE(ConnexioSessioTancada());
    // The other workstation, on a link of its own opened since, and a look at the common database
    // (a Firebird session is numbered within its database).
    empresaprova::AltraEstacio altre(Empresa());
    dal::Connection vigiaComu;
    vigiaComu.Params() = comu().Params();
    ASSERT_TRUE(vigiaComu.Open()) << vigiaComu.LastError().message.toStdString();
    const auto llistada = [&](dal::Connection& c, qint64 sessio) {
        qint64 n = -1;
        {
            dal::Query q(c, EsMySQL() ? "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :A"
                                      : "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :A");
            q.SetParam("A", sessio);
            if (q.Open())
                n = q.Value(0).toLongLong();
        }
        c.Commit();
        return n;
    };
    const auto sessions = [&] { return llistada(altre.Connexio(), sessioTaula) + llistada(vigiaComu, sessioUsuari); };
    // The old sessions are still on the server, holding the table.
    EXPECT_EQ(sessions(), 2);
    EXPECT_FALSE(altre.PrenBloqueig("cap=903"));

    HooksSessio() = tZ72HooksSessio();
    HooksSessio().PreguntaReconnecta = [](const QString&) { return true; };
    QString motiu;
    EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu)) << motiu.toStdString();
    HooksSessio() = tZ72HooksSessio();

    EXPECT_TRUE(perduts.isEmpty()) << perduts.join(',').toStdString();
    EXPECT_TRUE(taula.HiHaAlgunBloqueig());
    EXPECT_EQ(taula.LockedID(), "cap=903");
    EXPECT_TRUE(usuari.HiHaAlgunBloqueig());
    EXPECT_NE(taula.SessioServidor(), sessioTaula);
    // The program ended both old sessions (the server lists an ended one a moment longer).
    QDeadlineTimer limit(std::chrono::seconds(30));
    while (sessions() != 0 && !limit.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(sessions(), 0);
    EXPECT_FALSE(altre.PrenBloqueig("cap=903"));
    EXPECT_EQ(taula.Get_QuiBloqueja("cap=903", tZ72BD_Empresa).trimmed(), "ANA");

    // Back on the server directly for the fixture's clean-up.
    taula.Release_Lock();
    usuari.Release_Lock();
    context.TancaBDEmpresa();
    context.TancaBDComu();
    context.IPServidor = directe;
    ASSERT_TRUE(context.ObraBDComu());
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
}

INSTANTIATE_TEST_SUITE_P(Servidors, SessioServidor,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

}  // namespace

namespace {

// An older common database (U_CLAVE of 30 characters, mail passwords of 60) is widened when it
// is opened, and a hash then fits.
class AmpliacioUsuaris : public empresaprova::EmpresaProva {
protected:
    int Amplada(const QString& columna)
    {
        dal::Connection& c = context.ConnexioComu();
        const QString sql = EsMySQL()
            ? QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'USUARIOS' AND COLUMN_NAME = :C")
            : QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                             "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'USUARIOS' "
                             "AND R.RDB$FIELD_NAME = :C");
        int n = -1;
        {
            dal::Query q(c, sql);
            q.SetParam(QStringLiteral("C"), columna);
            if (q.Open() && !q.Eof())
                n = q.Value(0).toInt();
        }
        c.Commit();
        return n;
    }
};

TEST_P(AmpliacioUsuaris, OldPasswordColumnsAreWidenedOnOpen)
{
    dal::Connection& c = context.ConnexioComu();
    EXPECT_EQ(Amplada("U_CLAVE"), 100);
    EXPECT_EQ(Amplada("U_SMTP_C"), 250);
    // Make the columns as an older installation has them.
    const QStringList vells = EsMySQL()
        ? QStringList{"ALTER TABLE USUARIOS MODIFY U_CLAVE VARCHAR(30)", "ALTER TABLE USUARIOS MODIFY U_SMTP_C VARCHAR(60)",
                      "ALTER TABLE USUARIOS MODIFY U_POP3_C VARCHAR(60)"}
        : QStringList{"ALTER TABLE USUARIOS DROP U_CLAVE", "ALTER TABLE USUARIOS ADD U_CLAVE CHAR(30) DEFAULT '' COLLATE ES_ES_CI_AI",
                      "ALTER TABLE USUARIOS DROP U_POP3_C", "ALTER TABLE USUARIOS ADD U_POP3_C CHAR(60) DEFAULT '' COLLATE ES_ES_CI_AI"};
    for (const QString& sql : vells) {
        ASSERT_TRUE(c.ExecSQL(sql)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    ASSERT_EQ(Amplada("U_CLAVE"), 30);
    ASSERT_TRUE(c.ExecSQL("UPDATE USUARIOS SET U_CLAVE = :V WHERE U_CODIGO = 'X'", {{"V", TransformaClau("vella")}}));
    c.Commit();

    context.TancaBDEmpresa();
    context.TancaBDComu();
    ASSERT_TRUE(context.ObraBDComu());
    EXPECT_EQ(Amplada("U_CLAVE"), 100);
    EXPECT_EQ(Amplada("U_POP3_C"), 250);
    // Opening again changes nothing more.
    context.TancaBDComu();
    ASSERT_TRUE(context.ObraBDComu());
    EXPECT_EQ(Amplada("U_CLAVE"), 100);

    // The old value still logs in once and is stored again as a hash that fits.
    ASSERT_EQ(ActivaUsuari("X", "vella", false), ra_Activat);
    EXPECT_TRUE(EsHashClauUsuari(ClauDesada(context.ConnexioComu(), "X")));
    EXPECT_TRUE(VerificaClauUsuari("vella", ClauDesada(context.ConnexioComu(), "X")));
    const QString secret = XifraSecret("correu-secret");
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_POP3_C = :V WHERE U_CODIGO = 'X'", {{"V", secret}}));
    context.ConnexioComu().Commit();
    glob->LockUsuariPerThreadPrincipal->Release_Lock();
    dal::Query q(context.ConnexioComu(), "SELECT U_POP3_C FROM USUARIOS WHERE U_CODIGO = 'X'");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(DesxifraSecret(q.Value(0).toString()), "correu-secret");
}

INSTANTIATE_TEST_SUITE_P(Motors, AmpliacioUsuaris,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

}  // namespace
