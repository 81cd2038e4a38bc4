// The first start of a workstation stopped at any step of creating its common databases (a power cut, a
// kill): the next start ends with a working installation or a clear message and a way out, and no database
// is left that opens with errors. The first start runs in a child process (this test program again) that
// kills itself at a chosen creation step.
#include "LoginFirebirdProva.h"
#include "MotorsProva.h"
#include "ProcesFill.h"
#include "SessioIsql.h"
#include "TestSupport.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <cstdio>
#include <unistd.h>

// Defined in EmpresesTest.cpp.
namespace h9test {
void TaulesEmpresaProva(tZ72DefTaules& taules, const QString&, tZ72DadesDeThread*);
}

namespace {

using motorsprova::Motor;

int gPassos = 0;
int gAturaAl = 0;

void CompteOAtura()
{
    if (++gPassos == gAturaAl) {
        std::fflush(nullptr);
        ::kill(::getpid(), SIGKILL);
    }
}

// A temporary install root of its own, set as the install root for as long as it lives.
class ArrelProva {
public:
    ArrelProva()
        : fAnterior(InstallRoot())
    {
        SetInstallRoot(fDir.path());
    }
    ~ArrelProva() { SetInstallRoot(fAnterior); }
    QString path() const { return fDir.path(); }

private:
    QTemporaryDir fDir;
    QString fAnterior;
};

struct Fill {
    bool mort = false;  // ended by the kill
    int passos = -1;    // steps counted when it ran to its end
    QString sortida;
};

// Starts child body fill (the first start unless told) in a child process that stops at step aturaAl
// (0: never).
std::unique_ptr<testsupport::ProcesFill> IniciaFill(const QString& arrel, const QString& ip, tZ72Engine engine,
                                                    int aturaAl, const char* fill = "PrimeraArrencadaCreaLesBasesComunes")
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The embedded engine's shared lock files of its own: a process killed while one of its threads holds a
    // mutex there would otherwise stop every other embedded Firebird user of this machine.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(arrel).filePath(QStringLiteral(".fblock")));
    return std::make_unique<testsupport::ProcesFill>(
        QLatin1String(fill),
        QMap<QString, QString>{{QStringLiteral("pas"), QString::number(aturaAl)},
                               {QStringLiteral("arrel"), arrel},
                               {QStringLiteral("ip"), ip},
                               {QStringLiteral("motor"), QString::number(int(engine))}},
        env);
}

Fill EsperaFill(testsupport::ProcesFill& p)
{
    Fill f;
    if (!p.EsperaFi(120000)) {
        p.Mata();
        f.sortida = QStringLiteral("the child did not end");
        return f;
    }
    f.sortida = p.Sortida();
    f.mort = p.Estat() == QProcess::CrashExit;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("PASSOS=(\\d+)")).match(f.sortida);
    if (m.hasMatch())
        f.passos = m.captured(1).toInt();
    return f;
}

// "gfix -v -full" on every database file of the folder; the problems it finds (empty when none).
QString ComprovaFitxersFirebird(const QString& arrel, const QString& host)
{
    QString problemes;
    const QStringList fitxers = QDir(arrel).entryList({QStringLiteral("*.GDB")}, QDir::Files);
    for (const QString& nom : fitxers) {
        const QString ruta = QDir(arrel).filePath(nom);
        QStringList args{QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                         host.isEmpty() ? QStringLiteral("SYSDBA") : testsupport::TestServer("QUORVA_TEST_FB_USER")};
        if (!host.isEmpty())
            args << QStringLiteral("-password") << testsupport::TestServer("QUORVA_TEST_FB_PASSWORD");
        args << (host.isEmpty() ? ruta : host + u':' + ruta);
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), args);
        if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0
            || !gfix.readAll().trimmed().isEmpty())
            problemes += nom + QStringLiteral(" falla gfix; ");
    }
    return problemes;
}

// CHECK TABLE on every table of the address's schemas; the tables that are not OK.
QString ComprovaTaulesMySQL(const QString& ip)
{
    QString problemes;
    dal::Connection servidor;
    PosaParametresConnexioMySQL(servidor, ip, QString(), {});
    if (!servidor.Open())
        return QStringLiteral("no se abre el servidor");
    const QString prefix = DonaPrefixBD(DonaCampN(ip, 1, QString(QChar(1))));
    QStringList taules;
    {
        dal::Query q(servidor, QStringLiteral("SELECT CONCAT(TABLE_SCHEMA, '.', TABLE_NAME) FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA LIKE :P"));
        q.SetParam(QStringLiteral("P"), prefix + QStringLiteral("Z72%"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                taules << q.Value(0).toString();
    }
    for (const QString& taula : taules) {
        const QString schema = dal::QuoteMySqlIdentifier(taula.section(u'.', 0, 0));
        const QString nom = dal::QuoteMySqlIdentifier(taula.section(u'.', 1));
        dal::Query q(servidor, QStringLiteral("CHECK TABLE ") + schema + u'.' + nom);
        bool ok = q.Open();
        for (; ok && !q.Eof(); q.Next())
            if (q.Value(2).toString() == QLatin1String("status") && q.Value(3).toString() != QLatin1String("OK"))
                ok = false;
        if (!ok)
            problemes += taula + QStringLiteral(" falla CHECK TABLE; ");
    }
    return problemes;
}

// The next start, as the program makes it with user "X": what it ended with.
struct Segona {
    tZ72ResultatArrenca resultat;
    QString missatge;
    QString usuari;
};

Segona SegonaArrencada(const QString& ip, tZ72Engine engine,
                       const std::function<bool(const QString&)>& pregunta = {})
{
    Segona s;
    tZ72DadesDeThread principal;
    principal.Engine = engine;
    principal.IPServidor = ip;
    tZ72HooksArrenca hooks;
    hooks.MostraMissatgeServidor = [&s](const QString& text, const QString&) { s.missatge = text; };
    hooks.MostraConfiguracioServidor = [](bool) {};
    if (pregunta)
        hooks.PreguntaBDComuDanyada = [&](const QString& text, const QString&) {
            s.missatge = text;
            return pregunta(text);
        };
    s.resultat = ArrencaPrograma(principal, LlegeixLiniaComandes({QStringLiteral("X")}, QStringLiteral("KD")), hooks);
    s.usuari = principal.NomUsuari();
    principal.TancaBDComu();
    return s;
}

// The global state and main context of a program of module KD with the small company table set, user "X",
// and a filling of new companies that names them "Bar Central".
struct ContextEmpresa {
    ContextEmpresa(const QString& ip, tZ72Engine engine)
    {
        context.Engine = engine;
        context.IPServidor = ip;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&h9test::TaulesEmpresaProva);
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(QStringLiteral("X"));
        glob->OnInicialitzaTaulesEmpresa = [](tZ72DefTaules&, dal::Connection& c, int) {
            return c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='Bar Central'"));
        };
    }
    ~ContextEmpresa()
    {
        context.TancaBDEmpresa();
        context.TancaBDComu();
    }
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
};

class PrimeraArrencada : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override
    {
        if (!motorsprova::AdrecaMotor(GetParam(), engine, ip, &host)) {
            if (testsupport::UnderCI())
                FAIL() << "the test server is not set: start scripts/test-servers";
            GTEST_SKIP() << "no test server (scripts/test-servers start)";
        }
    }
    void TearDown() override { motorsprova::EsborraBasesMySQL(ip); }

    // What is wrong with the databases after a start (empty when nothing).
    QString Comprova(const QString& arrel)
    {
        if (engine == te_MySql)
            return ComprovaTaulesMySQL(ip);
        QString problemes = ComprovaFitxersFirebird(arrel, GetParam() == Motor::FirebirdServidor ? host : QString());
        if (!QDir(arrel).entryList({QStringLiteral("*.CREANDO")}, QDir::Files).isEmpty())
            problemes += QStringLiteral("queda un fichero a medio crear; ");
        return problemes;
    }

    tZ72Engine engine = te_FireBird;
    QString ip;
    QString host;
};

// The company crash test: a suite of its own, so that it runs beside the first start's.
class EmpresaInterrompuda : public PrimeraArrencada {};

// Several workstations on one data server.
class InstallacioCompartida : public PrimeraArrencada {};

// The settings file of a till as a site writes it by hand: a note, the server's section (its password
// encrypted, as the start leaves it), a second server offered in the dialog; no "carpeta".
QString FitxerEscritAMa(const QString& ip, tZ72Engine engine, bool clauPlana = false)
{
    QString usuari, clau;
    DonaUsuariClauServidor(ip, usuari, clau);
    return QStringLiteral("; caja de la barra\r\n[servidor]\r\nservidor=") + DonaCampN(ip, 1, QString(QChar(1)))
           + QStringLiteral("\r\nmotor=") + (engine == te_MySql ? QStringLiteral("mysql") : QStringLiteral("firebird"))
           + QStringLiteral("\r\nusuario=") + usuari + QStringLiteral("\r\nclave=")
           + (clauPlana ? clau : XifraSecret(clau, DadesAssociadesClauServidor(QStringLiteral("servidor"))))
           + QStringLiteral("\r\n\r\n[servidor1]\r\nservidor=reserva\r\n");
}

}  // namespace

// A workstation of its own install folder starting on the data server its SERVIDOR.INI names: the
// file written as a site writes it (server, engine, login, "carpeta" when given), read back by the
// start, the common databases opened (made when missing, the creation steps counted). "NOM" renames
// user X; otherwise X's name is told.
QUORVA_FILL(EstacioSobreElServidor)
{
    SetInstallRoot(testsupport::ValorFill("arrel"));
    const QString ip = testsupport::ValorFill("ip");
    tZ72ConfiguracioServidor c;
    c.Servidor = DonaCampN(ip, 1, QString(QChar(1)));
    DonaUsuariClauServidor(ip, c.Usuari, c.Clau);
    c.Engine = tZ72Engine(testsupport::ValorFill("motor").toInt());
    c.Carpeta = testsupport::ValorFill("carpeta");
    ASSERT_TRUE(GravaConfiguracioServidor(c));
    tZ72DadesDeThread principal;
    QString error;
    ASSERT_TRUE(InicialitzaServidorDades(principal, {}, true, &error)) << error.toStdString();
    SetHookPasCreacioBD(&CompteOAtura);
    ASSERT_TRUE(principal.ObraBDComu()) << principal.ConnexioComu().LastError().message.toStdString();
    SetHookPasCreacioBD(nullptr);
    dal::Connection& comu = principal.ConnexioComu();
    const QString nom = testsupport::ValorFill("nom");
    if (!nom.isEmpty()) {
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_NOMBRE=:N WHERE U_CODIGO='X'"), {{QStringLiteral("N"), nom}}));
    }
    QString llegit;
    {
        dal::Query q(comu, QStringLiteral("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO='X'"));
        ASSERT_TRUE(q.Open());
        llegit = q.Eof() ? QString() : q.Value(0).toString().trimmed();
    }
    comu.Commit();
    principal.TancaBDComu();
    std::printf("PASSOS=%d NOM=%s\n", gPassos, qPrintable(llegit));
    std::fflush(stdout);
}

// A till starting as the program starts: its settings file written by hand (FitxerEscritAMa, with the
// password as typed when "plana" is 1) when it has none, read by the start, the common databases
// opened or made (steps counted), the login of user X.
// "resposta" answers the question about an installation the server's login has in another folder
// ("usa", "crea", "cancela"; empty: an unattended start, which is not asked). "NOM" renames user X.
// What the start wrote on stderr is told on the ERR line.
QUORVA_FILL(CaixaArrencaSobreElServidor)
{
    const QString arrel = testsupport::ValorFill("arrel");
    SetInstallRoot(arrel);
    const QString ip = testsupport::ValorFill("ip");
    const tZ72Engine engine = tZ72Engine(testsupport::ValorFill("motor").toInt());
    if (!QFileInfo::exists(FitxerConfiguracioServidor())) {
        // Kept beside it as written, for the parent to compare.
        const QByteArray text = FitxerEscritAMa(ip, engine, testsupport::ValorFill("plana") == QLatin1String("1")).toUtf8();
        for (const QString& nom : {FitxerConfiguracioServidor(), FitxerConfiguracioServidor() + QStringLiteral(".ESCRITO")}) {
            QFile f(nom);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
    }
    const QString errors = QDir(arrel).filePath(QStringLiteral("stderr.txt"));
    ASSERT_TRUE(std::freopen(QFile::encodeName(errors).constData(), "w", stderr));
    tZ72DadesDeThread principal;
    QString error;
    ASSERT_TRUE(InicialitzaServidorDades(principal, {}, true, &error)) << error.toStdString();
    tZ72HooksArrenca hooks;
    hooks.MostraMissatgeServidor = [](const QString& text, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    };
    hooks.MostraConfiguracioServidor = [](bool) {};
    const QString resposta = testsupport::ValorFill("resposta");
    QString pregunta;
    if (!resposta.isEmpty())
        hooks.PreguntaInstallacioServidor = [&](const QString& text, const QString&) {
            pregunta = text;
            return int(resposta == QLatin1String("usa")    ? tri_UsaLaDelServidor
                       : resposta == QLatin1String("crea") ? tri_CreaUnaNova
                                                           : tri_Cancela);
        };
    SetHookPasCreacioBD(&CompteOAtura);
    const tZ72ResultatArrenca r =
        ArrencaPrograma(principal, LlegeixLiniaComandes({QStringLiteral("X")}, QStringLiteral("KD")), hooks);
    SetHookPasCreacioBD(nullptr);
    const QString nom = testsupport::ValorFill("nom");
    if (r.Continua && !nom.isEmpty()) {
        ASSERT_TRUE(principal.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_NOMBRE=:N WHERE U_CODIGO='X'"),
                                                     {{QStringLiteral("N"), nom}}));
        ASSERT_TRUE(principal.ConnexioComu().Commit());
    }
    principal.TancaBDComu();
    std::fflush(stderr);
    QFile err(errors);
    const QString escrit = err.open(QIODevice::ReadOnly) ? QString::fromUtf8(err.readAll()).simplified() : QString();
    std::printf("PASSOS=%d CONTINUA=%d CODI=%d NOM=%s\nPREGUNTA=%s\nERR=%s\n", gPassos, int(r.Continua), r.CodiSortida,
                qPrintable(principal.NomUsuari()), qPrintable(pregunta.simplified()), qPrintable(escrit));
    std::fflush(stdout);
}

// The child's side: the first start, stopped at the step the parent asked for.
QUORVA_FILL(PrimeraArrencadaCreaLesBasesComunes)
{
    SetInstallRoot(testsupport::ValorFill("arrel"));
    tZ72DadesDeThread principal;
    principal.Engine = tZ72Engine(testsupport::ValorFill("motor").toInt());
    principal.IPServidor = testsupport::ValorFill("ip");
    gAturaAl = testsupport::ValorFill("pas").toInt();
    SetHookPasCreacioBD(&CompteOAtura);
    principal.ObraBDComu();
    SetHookPasCreacioBD(nullptr);
    std::printf("PASSOS=%d\n", gPassos);
    std::fflush(stdout);
}

// The child's side of a company creation, stopped at the step the parent asked for; the common databases
// are there already.
QUORVA_FILL(PrimeraArrencadaCreaUnaEmpresa)
{
    SetInstallRoot(testsupport::ValorFill("arrel"));
    ContextEmpresa e(testsupport::ValorFill("ip"), tZ72Engine(testsupport::ValorFill("motor").toInt()));
    ASSERT_TRUE(e.context.ObraBDComu());
    gAturaAl = testsupport::ValorFill("pas").toInt();
    SetHookPasCreacioBD(&CompteOAtura);
    const bool creada = e.context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos);
    SetHookPasCreacioBD(nullptr);
    std::printf("PASSOS=%d CREADA=%d\n", gPassos, int(creada));
    std::fflush(stdout);
}

// A stop at every creation step (each statement of each table, the first rows, the commit, the closing, the
// move into place, of both common databases); after each, the next start works and every database checks
// clean. The first starts run four at a time, each in its own root (and MySQL prefix).
TEST_P(PrimeraArrencada, AStartKilledWhileCreatingLeavesAWorkingInstallation)
{
    int total = 0;
    {
        ArrelProva root;
        auto p = IniciaFill(root.path(), ip, engine, 0);
        const Fill complet = EsperaFill(*p);
        ASSERT_FALSE(complet.mort) << complet.sortida.toStdString();
        ASSERT_GT(complet.passos, 0) << complet.sortida.toStdString();
        total = complet.passos;
        motorsprova::EsborraBasesMySQL(ip);
    }
    ASSERT_GE(total, 25) << "fewer creation steps than the common databases have";
    struct Punt {
        int pas;
        std::unique_ptr<ArrelProva> root;
        QString ip;
        std::unique_ptr<testsupport::ProcesFill> fill;
    };
    const QString original = InstallRoot();
    for (int primer = 1; primer <= total; primer += 4) {
        std::vector<Punt> punts;
        for (int pas = primer; pas <= total && pas < primer + 4; ++pas) {
            Punt punt{pas, std::make_unique<ArrelProva>(), ip, nullptr};
            if (engine == te_MySql)
                motorsprova::AdrecaMotor(Motor::MySQL, engine, punt.ip);
            punt.fill = IniciaFill(punt.root->path(), punt.ip, engine, pas);
            punts.push_back(std::move(punt));
        }
        for (Punt& punt : punts) {
            const Fill fill = EsperaFill(*punt.fill);
            ASSERT_TRUE(fill.mort) << "step " << punt.pas << ": " << fill.sortida.toStdString();
        }
        for (Punt& punt : punts) {
            SetInstallRoot(punt.root->path());
            const Segona s = SegonaArrencada(punt.ip, engine);
            EXPECT_TRUE(s.resultat.Continua) << "step " << punt.pas << ": " << s.missatge.toStdString();
            EXPECT_EQ(s.usuari, "Supervisor") << "step " << punt.pas;
            const QString problemes = engine == te_MySql ? ComprovaTaulesMySQL(punt.ip) : Comprova(punt.root->path());
            EXPECT_EQ(problemes, QString()) << "step " << punt.pas;
            motorsprova::EsborraBasesMySQL(punt.ip);
        }
        punts.clear();
        SetInstallRoot(original);
        if (HasFailure())
            return;
    }
}

// A company creation stopped at any of its steps (each table, the first row and its filling, the commit, the
// last steps that make it a company) never leaves a half company that the program takes as whole: it either
// opens whole, or it does not open (and is not listed, but for a MySQL schema stopped before its first table)
// and making it again works. Every database checks clean afterwards. The common databases are made once, in
// this process; the company has the small table set of the company tests.
TEST_P(EmpresaInterrompuda, ACompanyCreationKilledAtAnyStepLeavesNoHalfCompany)
{
    ArrelProva root;
    QString fitxerEmpresa;  // Firebird
    {
        ContextEmpresa e(ip, engine);
        ASSERT_TRUE(e.context.ObraBDComu());
        fitxerEmpresa = DonaRutaBDFireBird(
            DonaFitxerBDEmpresaFireBird(e.context.DiscEmpresesFireBird(), QStringLiteral("KD"), QStringLiteral("2019"),
                                        QStringLiteral("0001")));
    }
    int total = 0;
    {
        auto p = IniciaFill(root.path(), ip, engine, 0, "PrimeraArrencadaCreaUnaEmpresa");
        const Fill complet = EsperaFill(*p);
        ASSERT_FALSE(complet.mort) << complet.sortida.toStdString();
        ASSERT_TRUE(complet.sortida.contains(QStringLiteral("CREADA=1"))) << complet.sortida.toStdString();
        total = complet.passos;
        ContextEmpresa e(ip, engine);
        ASSERT_TRUE(e.context.ObraBDComu());
        ASSERT_TRUE(e.context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2019"), QStringLiteral("1")))
            << e.context.DonaDriver()->DarrerError().toStdString();
    }
    // Four tables, the first row and its filling, the commit, and the engine's own last steps.
    ASSERT_GE(total, 7) << "fewer creation steps than a company has";
    for (int pas = 1; pas <= total; ++pas) {
        SCOPED_TRACE("stopped at step " + std::to_string(pas) + " of " + std::to_string(total));
        auto p = IniciaFill(root.path(), ip, engine, pas, "PrimeraArrencadaCreaUnaEmpresa");
        const Fill fill = EsperaFill(*p);
        ASSERT_TRUE(fill.mort) << fill.sortida.toStdString();

        ContextEmpresa e(ip, engine);
        ASSERT_TRUE(e.context.ObraBDComu());
        const bool llistada = e.context.DonaLlistaEmpreses(QStringLiteral("KD"), QString()).size() == 1;
        const bool oberta = e.context.ObraBDEmpresa(QStringLiteral("2019"), QStringLiteral("1"));
        // Listed or not, it never opens half made.
        if (oberta) {
            EXPECT_TRUE(llistada);
            EXPECT_EQ(e.context.NomEmpresa(), "Bar Central");
            dal::Query q(e.context.ConnexioEmpresa(), QStringLiteral("SELECT COUNT(*) FROM KDMOV"));
            EXPECT_TRUE(q.Open());
        }
        e.context.TancaBDEmpresa();
        if (engine == te_MySql) {
            EXPECT_EQ(ComprovaTaulesMySQL(ip), QString());
        } else if (QFileInfo::exists(fitxerEmpresa)) {
            EXPECT_EQ(ComprovaFitxersFirebird(QFileInfo(fitxerEmpresa).path(),
                                              GetParam() == Motor::FirebirdServidor ? host : QString()),
                      QString());
        }
        // The way out: made again when it was not whole; a whole one stays as it is.
        if (!oberta) {
            EXPECT_TRUE(e.context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos))
                << e.context.DonaDriver()->DarrerError().toStdString();
            EXPECT_EQ(e.context.NomEmpresa(), "Bar Central");
        }
        EXPECT_EQ(e.context.DonaLlistaEmpreses(QStringLiteral("KD"), QString()).size(), 1);
        e.context.TancaBDEmpresa();
        ASSERT_TRUE(e.context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2019"), QStringLiteral("1")))
            << e.context.DonaDriver()->DarrerError().toStdString();
        if (HasFailure())
            return;
    }
}

// A common database that is there but unusable is said as such with its place, never as an unreachable
// server; stopping leaves it as it is, and creating it again keeps the old one aside.
// The databases a first start makes whole under a temporary name are written to the disk at once
// from then on: their forced writes are on, whatever the creation did meanwhile.
// Forced writes are Firebird's: this suite runs on its two engines only.
class PrimeraArrencadaFirebird : public PrimeraArrencada {};

TEST_P(PrimeraArrencadaFirebird, TheCommonDatabaseAndANewCompanyEndWithForcedWrites)
{
    ArrelProva root;
    ContextEmpresa e(ip, engine);
    ASSERT_TRUE(e.context.ObraBDComu());
    ASSERT_TRUE(e.context.CreaBDEmpresa("2019", "1", false, te_edEstructura | te_edProcessos))
        << e.context.DonaDriver()->DarrerError().toStdString();
    for (dal::Connection* c : {&e.context.ConnexioComu(), &e.context.ConnexioEmpresa()}) {
        dal::Query q(*c, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
        ASSERT_TRUE(q.Open()) << c->LastError().message.toStdString();
        EXPECT_EQ(q.Value(0).toInt(), 1) << c->Param(QStringLiteral("Database")).toStdString();
    }
    e.context.TancaBDEmpresa();
    EXPECT_TRUE(e.context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2019"), QStringLiteral("1")));
}

TEST_P(PrimeraArrencada, AnUnusableCommonDatabaseIsReportedWithItsPlaceAndAWayOut)
{
    testsupport::TempInstallRoot root;
    ASSERT_TRUE(SegonaArrencada(ip, engine).resultat.Continua);
    QString lloc;
    if (engine == te_MySql) {
        // A schema of an older kind (no creation marker) that lost a table.
        lloc = DonaPlantillaBDComuMySQL(ip).arg(QStringLiteral("VQ"));
        dal::Connection c;
        PosaParametresConnexioMySQL(c, ip, lloc, {});
        ASSERT_TRUE(c.Open());
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("DROP TABLE Z72CREACION")));
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("DROP TABLE MACROS")));
    } else {
        lloc = QDir(root.path()).filePath(QStringLiteral("VQ.GDB"));
        QFile f(lloc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }

    // Stop: the message names the place; nothing is created or moved.
    const Segona atura = SegonaArrencada(ip, engine, [](const QString&) { return false; });
    EXPECT_FALSE(atura.resultat.Continua);
    EXPECT_EQ(atura.resultat.CodiSortida, CodiSortidaBDComuDanyada);
    EXPECT_TRUE(atura.missatge.startsWith(QStringLiteral("La base de datos ") + lloc + QStringLiteral(" existe pero no se puede usar: ")))
        << atura.missatge.toStdString();
    EXPECT_FALSE(atura.missatge.contains(QStringLiteral("servidor de datos"))) << atura.missatge.toStdString();
    if (engine == te_MySql)
        EXPECT_TRUE(atura.missatge.contains(QStringLiteral("le faltan las tablas MACROS"))) << atura.missatge.toStdString();
    else
        EXPECT_EQ(QFileInfo(lloc).size(), 8192);

    // Without a question to ask (an unattended start), the start stops the same way.
    EXPECT_EQ(SegonaArrencada(ip, engine).resultat.CodiSortida, CodiSortidaBDComuDanyada);

    if (engine == te_MySql) {
        // Its tables hold the first user: it is never dropped.
        const Segona refusada = SegonaArrencada(ip, engine, [](const QString&) { return true; });
        EXPECT_FALSE(refusada.resultat.Continua);
        EXPECT_TRUE(refusada.missatge.contains(QStringLiteral("tiene datos"))) << refusada.missatge.toStdString();
        return;
    }
    // Create again: the old file is kept aside and the supervisor logs in.
    const Segona recrea = SegonaArrencada(ip, engine, [](const QString&) { return true; });
    EXPECT_TRUE(recrea.resultat.Continua) << recrea.missatge.toStdString();
    EXPECT_EQ(recrea.usuari, "Supervisor");
    const QStringList apartats = QDir(root.path()).entryList({QStringLiteral("VQ.GDB.DANADA-*")}, QDir::Files);
    ASSERT_EQ(apartats.size(), 1);
    EXPECT_EQ(QFileInfo(QDir(root.path()).filePath(apartats.first())).size(), 8192);
    EXPECT_EQ(Comprova(root.path()), QString());
}

// A schema whose creation stopped before its marker row is nobody's: the next start drops and makes it.
TEST(PrimeraArrencadaMySQL, AHalfMadeSchemaIsMadeAgain)
{
    tZ72Engine engine = te_MySql;
    QString ip;
    if (!motorsprova::AdrecaMotor(Motor::MySQL, engine, ip)) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_MYSQL is not set: start scripts/test-servers";
        GTEST_SKIP() << "no MariaDB test server";
    }
    testsupport::TempInstallRoot root;
    ASSERT_TRUE(SegonaArrencada(ip, engine).resultat.Continua);
    {
        dal::Connection c;
        PosaParametresConnexioMySQL(c, ip, DonaPlantillaBDComuMySQL(ip).arg(QStringLiteral("VQ")), {});
        ASSERT_TRUE(c.Open());
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("DELETE FROM Z72CREACION")));
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("DROP TABLE MACROS")));
        ASSERT_TRUE(c.Commit());
    }
    const Segona s = SegonaArrencada(ip, engine);
    EXPECT_TRUE(s.resultat.Continua) << s.missatge.toStdString();
    EXPECT_EQ(s.usuari, "Supervisor");
    EXPECT_EQ(ComprovaTaulesMySQL(ip), QString());
    motorsprova::EsborraBasesMySQL(ip);
}

// A common database another process holds with an engine that cannot share it (an isql session
// as an administrator starts it) is in use, never damaged: the start says so and asks Retry or
// Cancel, never whether to make it again; nothing is set aside; unattended it ends with code 8
// and the message on its error output; Retry once the other process has gone goes on.
TEST(PrimeraArrencadaIncrustada, ACommonDatabaseInUseIsWaitedForAndNeverMadeAgain)
{
    if (!testsupport::SessioIsql::Disponible()) {
        if (testsupport::UnderCI())
            FAIL() << "isql-fb is missing (firebird3.0-utils)";
        GTEST_SKIP() << "no isql-fb";
    }
    testsupport::TempInstallRoot root;
    ASSERT_TRUE(SegonaArrencada(QString(), te_FireBird).resultat.Continua);
    const QString lloc = QDir(root.path()).filePath(QStringLiteral("VQ.GDB"));
    auto altre = std::make_unique<testsupport::SessioIsql>(testsupport::SessioIsql::Motor::Propi, lloc);
    ASSERT_TRUE(altre->Executa(QStringLiteral("SELECT COUNT(*) FROM USUARIOS;"))) << altre->Sortida().toStdString();
    const auto arrenca = [](const QStringList& linia, tZ72HooksArrenca& hooks) {
        tZ72DadesDeThread principal;
        principal.Engine = te_FireBird;
        hooks.MostraConfiguracioServidor = [](bool) {};
        hooks.PreguntaBDComuDanyada = [](const QString& text, const QString&) {
            ADD_FAILURE() << "asked to make it again: " << text.toStdString();
            return false;
        };
        const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes(linia, QStringLiteral("KD")), hooks);
        principal.TancaBDComu();
        return r;
    };
    {
        tZ72HooksArrenca hooks;
        hooks.PreguntaReintentarBDEnUs = [](const QString&, const QString&) {
            ADD_FAILURE() << "an unattended start asked";
            return false;
        };
        const tZ72ResultatArrenca r = arrenca({QStringLiteral("X"), QStringLiteral("/COPIA:") + root.path()}, hooks);
        EXPECT_FALSE(r.Continua);
        EXPECT_EQ(r.CodiSortida, CodiSortidaBDComuEnUs);
    }
    QStringList preguntes;
    tZ72HooksArrenca hooks;
    hooks.PreguntaReintentarBDEnUs = [&](const QString& text, const QString&) {
        preguntes << text;
        if (preguntes.size() == 2)
            altre.reset();  // the other program has gone: Retry
        return true;
    };
    const tZ72ResultatArrenca r = arrenca({QStringLiteral("X")}, hooks);
    EXPECT_TRUE(r.Continua);
    ASSERT_EQ(preguntes.size(), 2);
    for (const QString& text : std::as_const(preguntes)) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("La base de datos ") + lloc + QStringLiteral(" está en uso")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Crear"))) << text.toStdString();
    }
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("VQ.GDB.*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motors, PrimeraArrencada, MOTORS_PROVA);
INSTANTIATE_TEST_SUITE_P(Motors, EmpresaInterrompuda, MOTORS_PROVA);
INSTANTIATE_TEST_SUITE_P(Motors, PrimeraArrencadaFirebird, MOTORS_PROVA_FIREBIRD);

// Two workstations with install folders of their own, pointed at one data server: the first start
// makes the installation, the second finds it (no database made, user X as the first left it, so
// no new password asked). On a Firebird server through the installation's folder on the server
// named in SERVIDOR.INI; on MySQL/MariaDB through the databases' names, made from the server's.
TEST_P(InstallacioCompartida, TwoWorkstationsWithFoldersOfTheirOwnShareTheServersInstallation)
{
    QTemporaryDir primera, segona, servidor;
    const QString carpeta = engine == te_FireBird ? servidor.path() : QString();
    auto arrenca = [&](const QString& arrel, const QString& nom) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        testsupport::ProcesFill p(QStringLiteral("EstacioSobreElServidor"),
                                  {{QStringLiteral("arrel"), arrel},
                                   {QStringLiteral("ip"), ip},
                                   {QStringLiteral("motor"), QString::number(int(engine))},
                                   {QStringLiteral("carpeta"), carpeta},
                                   {QStringLiteral("nom"), nom}},
                                  env);
        return EsperaFill(p);
    };
    const Fill a = arrenca(primera.path(), QStringLiteral("Marta"));
    ASSERT_FALSE(a.mort) << a.sortida.toStdString();
    ASSERT_TRUE(a.sortida.contains(QStringLiteral("NOM=Marta"))) << a.sortida.toStdString();
    EXPECT_GT(a.passos, 0) << a.sortida.toStdString();
    const Fill b = arrenca(segona.path(), QString());
    ASSERT_TRUE(b.sortida.contains(QStringLiteral("NOM=Marta"))) << b.sortida.toStdString();
    EXPECT_EQ(b.passos, 0) << b.sortida.toStdString();
    if (engine == te_FireBird) {
        // Nothing of the installation under either workstation's own folder: it is the server's.
        for (const QString& arrel : {primera.path(), segona.path()})
            EXPECT_TRUE(QDir(arrel).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty()) << arrel.toStdString();
        EXPECT_FALSE(QDir(servidor.path()).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty());
    }
}
// A till whose settings file names the Firebird server but no folder on it, started where the server's
// login already has its installation in another folder, makes no second installation unasked: an
// unattended start stops and names the key to write; asked, cancelling makes nothing, using it writes
// "carpeta=" into the file (every other byte kept) and works on the first installation, creating one
// makes a new installation in the till's own folder path (and the login stays with the first). On
// MySQL/MariaDB the tills share the installation by the server's name, with nothing asked.
TEST_P(InstallacioCompartida, ATillThatNamesNoFolderOnTheServerIsAskedBeforeASecondInstallation)
{
    std::unique_ptr<testsupport::LoginFirebirdPropi> login;
    QString ipCaixa = ip;
    if (engine == te_FireBird) {
        login = std::make_unique<testsupport::LoginFirebirdPropi>(ip);
        ASSERT_FALSE(login->IP().isEmpty()) << login->Error().toStdString();
        ipCaixa = login->IP();
    }
    QTemporaryDir primera, segona, tercera, quarta;
    struct Arrencada {
        Fill fill;
        bool continua = false;
        int codi = -1;
        QString nom, pregunta, err;
    };
    auto arrenca = [&](const QTemporaryDir& arrel, const QString& resposta, const QString& nom = QString(),
                       bool clauPlana = false) {
        testsupport::ProcesFill p(QStringLiteral("CaixaArrencaSobreElServidor"),
                                  {{QStringLiteral("arrel"), arrel.path()},
                                   {QStringLiteral("ip"), ipCaixa},
                                   {QStringLiteral("motor"), QString::number(int(engine))},
                                   {QStringLiteral("resposta"), resposta},
                                   {QStringLiteral("nom"), nom},
                                   {QStringLiteral("plana"), clauPlana ? QStringLiteral("1") : QString()}});
        Arrencada a;
        a.fill = EsperaFill(p);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("CONTINUA=(\\d) CODI=(\\d+) NOM=(.*)\nPREGUNTA=(.*)\nERR=(.*)\n"))
                .match(a.fill.sortida);
        if (m.hasMatch()) {
            a.continua = m.captured(1) == QLatin1String("1");
            a.codi = m.captured(2).toInt();
            a.nom = m.captured(3);
            a.pregunta = m.captured(4);
            a.err = m.captured(5);
        }
        return a;
    };
    auto llegeix = [](const QTemporaryDir& arrel, const char* nom) {
        QFile f(QDir(arrel.path()).filePath(QLatin1String(nom)));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(no está)");
    };
    auto ini = [&](const QTemporaryDir& arrel) { return llegeix(arrel, "SERVIDOR.INI"); };
    auto escrit = [&](const QTemporaryDir& arrel) { return llegeix(arrel, "SERVIDOR.INI.ESCRITO"); };
    auto bases = [](const QTemporaryDir& arrel) {
        return QDir(arrel.path()).entryList({QStringLiteral("*.GDB*")}, QDir::Files);
    };

    const Arrencada a = arrenca(primera, QString(), QStringLiteral("Marta"));
    ASSERT_TRUE(a.continua) << a.fill.sortida.toStdString();
    EXPECT_GT(a.fill.passos, 0);
    if (engine == te_MySql) {
        const Arrencada b = arrenca(segona, QString());
        EXPECT_TRUE(b.continua) << b.fill.sortida.toStdString();
        EXPECT_EQ(b.nom, "Marta");
        EXPECT_EQ(b.fill.passos, 0);
        return;
    }
    const QString carpetaPrimera = QDir::cleanPath(primera.path());

    // Unattended: stops, names the key and the folder, makes nothing and leaves the file as it was.
    const Arrencada desatesa = arrenca(segona, QString());
    EXPECT_FALSE(desatesa.continua) << desatesa.fill.sortida.toStdString();
    EXPECT_EQ(desatesa.codi, CodiSortidaInstallacioEnElServidor);
    EXPECT_TRUE(desatesa.err.contains(QStringLiteral("«carpeta=") + carpetaPrimera + QStringLiteral("»")))
        << desatesa.err.toStdString();
    EXPECT_EQ(bases(segona), QStringList());
    EXPECT_EQ(ini(segona), escrit(segona));

    // Asked and cancelled: the same; the question names both folders.
    const Arrencada cancellada = arrenca(segona, QStringLiteral("cancela"));
    EXPECT_FALSE(cancellada.continua);
    EXPECT_EQ(cancellada.codi, CodiSortidaInstallacioEnElServidor);
    EXPECT_TRUE(cancellada.pregunta.contains(carpetaPrimera)) << cancellada.pregunta.toStdString();
    EXPECT_TRUE(cancellada.pregunta.contains(QDir::cleanPath(segona.path()))) << cancellada.pregunta.toStdString();
    EXPECT_EQ(bases(segona), QStringList());
    EXPECT_EQ(ini(segona), escrit(segona));

    // Used: the first installation's user, nothing made, the key added at the end of [servidor].
    const Arrencada usada = arrenca(segona, QStringLiteral("usa"));
    EXPECT_TRUE(usada.continua) << usada.fill.sortida.toStdString();
    EXPECT_EQ(usada.nom, "Marta");
    EXPECT_EQ(bases(segona), QStringList());
    QString ambCarpeta = QString::fromStdString(escrit(segona));
    ambCarpeta.replace(QStringLiteral("\r\n\r\n[servidor1]"),
                       QStringLiteral("\r\ncarpeta=") + carpetaPrimera + QStringLiteral("\r\n\r\n[servidor1]"));
    EXPECT_EQ(ini(segona), ambCarpeta.toStdString());
    // From then on it names the folder: nothing asked.
    const Arrencada seguent = arrenca(segona, QStringLiteral("cancela"));
    EXPECT_TRUE(seguent.continua) << seguent.fill.sortida.toStdString();
    EXPECT_EQ(seguent.pregunta, QString());

    // A file whose password is written as typed: asked the same, and used after the question too
    // (never written out or shown); the file keeps the folder and the password encrypted from then on.
    {
        QTemporaryDir plana;
        QString usuariCaixa, clauCaixa;
        DonaUsuariClauServidor(ipCaixa, usuariCaixa, clauCaixa);
        const Arrencada a = arrenca(plana, QStringLiteral("usa"), QString(), true);
        EXPECT_TRUE(a.continua) << a.fill.sortida.toStdString();
        EXPECT_EQ(a.nom, "Marta");
        EXPECT_TRUE(a.pregunta.contains(carpetaPrimera)) << a.pregunta.toStdString();
        EXPECT_EQ(bases(plana), QStringList());
        const QString fitxer = QString::fromStdString(ini(plana));
        EXPECT_TRUE(fitxer.contains(QStringLiteral("\r\ncarpeta=") + carpetaPrimera + QStringLiteral("\r\n")))
            << fitxer.toStdString();
        for (const QString& on : {fitxer, a.pregunta, a.err, a.fill.sortida})
            EXPECT_FALSE(on.contains(clauCaixa)) << on.toStdString();
    }

    // Another one made: a new installation in the till's own folder path, the file as it was.
    const Arrencada nova = arrenca(tercera, QStringLiteral("crea"));
    EXPECT_TRUE(nova.continua) << nova.fill.sortida.toStdString();
    EXPECT_GT(nova.fill.passos, 0);
    EXPECT_EQ(nova.nom, "Supervisor");
    EXPECT_FALSE(bases(tercera).isEmpty());
    EXPECT_EQ(ini(tercera), escrit(tercera));

    // The login stays with the first installation: the next new till is told of that one.
    const Arrencada quarta_ = arrenca(quarta, QString());
    EXPECT_EQ(quarta_.codi, CodiSortidaInstallacioEnElServidor);
    EXPECT_TRUE(quarta_.err.contains(carpetaPrimera)) << quarta_.err.toStdString();
}

// The embedded engine serves one workstation: the servers only.
INSTANTIATE_TEST_SUITE_P(Servidors, InstallacioCompartida,
                         ::testing::Values(motorsprova::Motor::FirebirdServidor, motorsprova::Motor::MySQL),
                         motorsprova::NomMotor);
