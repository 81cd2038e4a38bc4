// "quorva /COPIA:" as a scheduler starts it: a process of its own without any display, backing up
// one company and year and telling how it went by its exit code alone. One first start makes the
// install root (user X, company 1); every case then runs the program with its switches.
#include "Recorregut.h"

#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Secrets.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <tuple>

using namespace journey;

namespace {

const QString kClauCopia = QStringLiteral("Copia-Nocturna 7");
const QString kClauPepe = QStringLiteral("pepe-1234");

QStringList Arxius(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The files anywhere under a folder, as relative paths.
QStringList Arbre(const QString& carpeta)
{
    QStringList r;
    QDir d(carpeta);
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir())
            for (const QString& fill : Arbre(f.filePath()))
                r << f.fileName() + u'/' + fill;
        else
            r << f.fileName();
    }
    return r;
}

class CopiaDesatesa : public Journey {
protected:
    // The program with its command line and no display at all; its exit code, and what it wrote
    // on its error output.
    // `entrada` goes to its standard input; `liniaOrdres` gets its command line as every local
    // user can read it (/proc/PID/cmdline).
    int Executa(const QStringList& switches, QString* sortidaError = nullptr, const QByteArray& entrada = {},
                QByteArray* liniaOrdres = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(Entorn());
        p.start(QStringLiteral(QUORVA_EXECUTABLE), QStringList{QStringLiteral("--home"), root.path()} + switches);
        EXPECT_TRUE(p.waitForStarted());
        if (liniaOrdres) {
            // Read while it runs (a refused switch may end it before: then there is nothing to read).
            const QString proc = QStringLiteral("/proc/%1/cmdline").arg(p.processId());
            for (int i = 0; i < 1000 && liniaOrdres->isEmpty() && p.state() == QProcess::Running; ++i) {
                QFile c(proc);
                if (c.open(QIODevice::ReadOnly))
                    *liniaOrdres = c.readAll();
                if (liniaOrdres->isEmpty())
                    QThread::msleep(2);
            }
        }
        p.write(entrada);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(180000));
        if (sortidaError)
            *sortidaError = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The first start: user X with its password, company 1 of this year; the common database's
    // file is noted for the cases that mark a user at work.
    void PrimeraArrencada()
    {
        ScriptedUser user(Pictures());
        AnswerFirstStart(user, kClau);
        user.AtMainWindow([this](TZ72MainF& main) {
            tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
            empresa = ctx.NumEmpresa();
            exercici = ctx.Exercici();
            bdComu = ctx.ConnexioComu().Param(QStringLiteral("Database"));
            // PEPE, a user of the company whose group takes the backup away.
            WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 10000);
            dal::Connection& comu = ctx.ConnexioComu();
            pepeFet = comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_CLAVE, U_U_EMPRESA, U_U_EJERCICIO) "
                                                  "VALUES ('PEPE', 'PEPE LOPEZ', :C, :N, :E)"),
                                   {{QStringLiteral("C"), HashClauUsuari(kClauPepe)},
                                    {QStringLiteral("N"), empresa},
                                    {QStringLiteral("E"), exercici}})
                      && comu.Commit();
            try {
                GravaGrupAcces(QStringLiteral("SINCOPIA"), QStringLiteral("1041=N"));
            } catch (const std::exception&) {
                pepeFet = false;
            }
            dal::Connection& bd = ctx.ConnexioEmpresa();
            pepeFet = pepeFet
                      && bd.ExecSQL(QStringLiteral("INSERT INTO ") + TaulaGrupsUsuaris()
                                    + QStringLiteral(" (A_CODIGO, A_GRUPO) VALUES ('PEPE', 'SINCOPIA')"))
                      && bd.Commit();
            main.close();
        });
        ASSERT_EQ(Start(user), 0);
        ASSERT_FALSE(bdComu.isEmpty());
        ASSERT_TRUE(pepeFet);
    }
    // Marks user X as working in the company (as a program open in it does), or clears the mark.
    void MarcaTreballant(bool parTreballant)
    {
        dal::Connection c;
        c.Params() = {QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + bdComu,
                      QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Password=masterkey")};
        ASSERT_TRUE(c.Open()) << c.LastError().message.toStdString();
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_A_ACTIVO=:A, U_U_EJERCICIO=:E, U_U_EMPRESA=:N "
                                             "WHERE U_CODIGO='X'"),
                              {{QStringLiteral("A"), parTreballant ? QStringLiteral("S") : QString()},
                               {QStringLiteral("E"), exercici},
                               {QStringLiteral("N"), empresa}}))
            << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Commit());
        c.Close();
    }
    // The environment a scheduler gives the program: no display; with MotorInstallacio, neither
    // the test run's engine settings, so that the program makes and takes its installation's own
    // (the lock folder stays the run's, which this process shares).
    QProcessEnvironment Entorn() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(v));
        if (MotorInstallacio)
            env.remove(QStringLiteral("FIREBIRD"));
        return env;
    }
    QString Base() const
    {
        return QStringLiteral("KD_") + exercici.rightJustified(4, u'0') + u'_' + empresa.rightJustified(4, u'0');
    }

    QString empresa, exercici, bdComu;
    bool pepeFet = false;
    bool MotorInstallacio = false;
};

// Whether the process has the file open (its database attached).
bool TeObert(qint64 parPid, const QString& parFitxer)
{
    const QString desti = QFileInfo(parFitxer).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(parPid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (!desti.isEmpty() && fd.symLinkTarget() == desti)
            return true;
    return false;
}

TEST_F(CopiaDesatesa, ExitCodesAndArchivesWithoutADisplay)
{
    PrimeraArrencada();
    if (HasFatalFailure())
        return;
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString fitxerNoCarpeta = root.file(QStringLiteral("no_es_carpeta.txt"));
    {
        QFile f(fitxerNoCarpeta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList arbreInicial = Arbre(root.path());
    const QString psw = QStringLiteral("/PSW=") + kClau;

    struct Cas {
        const char* nom;
        QStringList switches;
        int codi;
        int arxius;  // archives in the folder afterwards
    };
    const Cas casos[] = {
        // Nothing written for these: the switches or the login are refused first.
        {"wrong password", {QStringLiteral("X"), QStringLiteral("/PSW=malo"), QStringLiteral("/COPIA:") + carpeta}, 1, 0},
        {"nothing after /COPIA:", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:")}, 4, 0},
        {"blanks after /COPIA:", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:   ")}, 4, 0},
        {"folder that does not exist", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + root.file(QStringLiteral("no/hay"))}, 4, 0},
        {"a file for a folder", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + fitxerNoCarpeta}, 4, 0},
        {"a user without the backup right", {QStringLiteral("PEPE"), QStringLiteral("/PSW=") + kClauPepe, QStringLiteral("/COPIA:") + carpeta}, 1, 0},
        {"company not on the server", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/EMPRESA_COPIA:77")}, 5, 0},
        // The switches in any letter case, the folder without a trailing slash, the password of
        // the archive as typed.
        {"lower-case switches", {QStringLiteral("X"), psw, QStringLiteral("/copia:") + carpeta,
                                 QStringLiteral("/Password_Copia:") + kClauCopia}, 0, 1},
        // "s" deletes nothing: two copies; "S" leaves only the new one.
        {"/BORRAR_COPIA:s keeps", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta,
                                   QStringLiteral("/BORRAR_COPIA:s"), QStringLiteral("/PASSWORD_COPIA:") + kClauCopia}, 0, 2},
        {"/BORRAR_COPIA:S deletes", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta + u'/',
                                     QStringLiteral("/BORRAR_COPIA:S"), QStringLiteral("/PASSWORD_COPIA:") + kClauCopia}, 0, 1},
        // The year of today, which is the year the first start created.
        {"/EJERCICIO_COPIA:*", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/EJERCICIO_COPIA:*"),
                                QStringLiteral("/EMPRESA_COPIA:1"), QStringLiteral("/BORRAR_COPIA:S"),
                                QStringLiteral("/PASSWORD_COPIA:") + kClauCopia}, 0, 1},
        // A later switch overrides an earlier one.
        {"later switch wins", {QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + fitxerNoCarpeta, QStringLiteral("/COPIA:") + carpeta,
                               QStringLiteral("/EMPRESA_COPIA:77"), QStringLiteral("/EMPRESA_COPIA:") + QStringLiteral("1"),
                               QStringLiteral("/BORRAR_COPIA:S"), QStringLiteral("/PASSWORD_COPIA:") + kClauCopia}, 0, 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
        QString errors;
        EXPECT_EQ(Executa(c.switches, &errors), c.codi) << errors.toStdString();
        const QStringList ara = Arxius(carpeta);
        EXPECT_EQ(ara.size(), c.arxius) << ara.join(u' ').toStdString();
        for (const QString& a : ara)
            EXPECT_TRUE(a.startsWith(Base()) && a.endsWith(QStringLiteral(".ZIP"))) << a.toStdString();
        if (c.codi != 0) {
            // Nothing at all was written anywhere under the install root, other than its logs.
            QStringList nous;
            for (const QString& f : Arbre(root.path()))
                if (!arbreInicial.contains(f) && !f.endsWith(QStringLiteral(".TXT"), Qt::CaseInsensitive)
                    && !f.startsWith(QStringLiteral("copias/")))
                    nous << f;
            EXPECT_TRUE(nous.isEmpty()) << nous.join(u' ').toStdString();
        }
    }

    // The passwords from files of the user's only, or the login's from standard input: none of
    // them on the command line every local user can read, and no warning; the old switches warn.
    {
        const auto secret = [&](const char* nom, const QString& valor, QFileDevice::Permissions permisos) {
            const QString ruta = root.file(QString::fromLatin1(nom));
            QFile f(ruta);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(valor.toUtf8() + "\n");
            f.close();
            EXPECT_TRUE(f.setPermissions(permisos));
            return ruta;
        };
        const auto propi = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QString fitxerClau = secret("clau.txt", kClau, propi);
        const QString fitxerCopia = secret("clau_copia.txt", kClauCopia, propi);
        const QString fitxerObert = secret("clau_oberta.txt", kClau, propi | QFileDevice::ReadOther);
        const QStringList base = {QStringLiteral("X"), QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/BORRAR_COPIA:S")};
        const struct {
            const char* nom;
            QStringList switches;
            QByteArray entrada;
            int codi;
            const char* error;  // on the error output, or nullptr for no warning
        } casos[] = {
            {"both from files", {QStringLiteral("/PSW_FICHERO:") + fitxerClau, QStringLiteral("/PASSWORD_COPIA_FICHERO:") + fitxerCopia},
             {}, 0, nullptr},
            {"the login's from standard input", {QStringLiteral("/PSW_FICHERO:-"), QStringLiteral("/PASSWORD_COPIA_FICHERO:") + fitxerCopia},
             kClau.toUtf8() + "\n", 0, nullptr},
            {"a login file others can read", {QStringLiteral("/PSW_FICHERO:") + fitxerObert}, {}, 1, "permisos 600"},
            {"a key file others can read", {QStringLiteral("/PSW_FICHERO:") + fitxerClau, QStringLiteral("/PASSWORD_COPIA_FICHERO:") + fitxerObert},
             {}, 4, "permisos 600"},
            {"the old switches", {psw, QStringLiteral("/PASSWORD_COPIA:") + kClauCopia}, {}, 0, "aviso"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nom);
            EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
            const QStringList abans = Arxius(carpeta);
            QString errors;
            QByteArray linia;
            EXPECT_EQ(Executa(base + c.switches, &errors, c.entrada, &linia), c.codi) << errors.toStdString();
            if (c.error)
                EXPECT_TRUE(errors.contains(QString::fromUtf8(c.error))) << errors.toStdString();
            else
                EXPECT_FALSE(errors.contains(QStringLiteral("aviso"))) << errors.toStdString();
            if (c.codi == 0) {
                EXPECT_EQ(Arxius(carpeta).size(), 1);
                EXPECT_NE(Arxius(carpeta), abans);
            } else {
                EXPECT_EQ(Arxius(carpeta), abans);
            }
            if (c.codi == 0) {
                EXPECT_FALSE(linia.isEmpty()) << "its command line was read while it ran";
            }
            if (QString::fromUtf8(c.nom) != QLatin1String("the old switches")) {
                EXPECT_FALSE(linia.contains(kClau.toUtf8())) << linia.toStdString();
                EXPECT_FALSE(linia.contains(kClauCopia.toUtf8())) << linia.toStdString();
            }
        }
    }

    // PEPE's login is good: what refuses him is the right, said on the error output.
    {
        QString errors;
        EXPECT_EQ(Executa({QStringLiteral("PEPE"), QStringLiteral("/PSW=") + kClauPepe, QStringLiteral("/COPIA:") + carpeta}, &errors), 1);
        EXPECT_TRUE(errors.contains(QStringLiteral("no tiene acceso a la copia de seguridad"))) << errors.toStdString();
    }

    // The data opens with the password typed on the command line (AES: 7-Zip reads it); the
    // summary keeps the program's own protection, so that the restore can list copies.
    const QStringList arxius = Arxius(carpeta);
    ASSERT_EQ(arxius.size(), 1);
    int codi = -1;
    const QString test = testsupport::RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + kClauCopia,
                                                                        QDir(carpeta).filePath(arxius.first()),
                                                                        QStringLiteral("-x!Resumen.Txt")}, &codi);
    EXPECT_EQ(codi, 0) << test.toStdString();
    EXPECT_TRUE(test.contains(QStringLiteral("Everything is Ok"))) << test.toStdString();
    const QString llista = testsupport::RunProgram(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-p") + kClauCopia,
                                                                          QDir(carpeta).filePath(arxius.first())}, &codi);
    EXPECT_TRUE(llista.contains(QStringLiteral("KDINI.DAT"))) << llista.toStdString();
    const QString sense = testsupport::RunProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pmala"),
                                                                         QDir(carpeta).filePath(arxius.first()),
                                                                         QStringLiteral("-x!Resumen.Txt")}, &codi);
    EXPECT_NE(codi, 0) << "another password does not open it";

    // A user at work in that company and year: code 6 and no archive.
    MarcaTreballant(true);
    EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
    EXPECT_EQ(Executa({QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/BORRAR_COPIA:S")}), 6);
    EXPECT_EQ(Arxius(carpeta), arxius);
    MarcaTreballant(false);

    // The event log notes the copies and never a password.
    QStringList registres;
    for (const QString& f : Arbre(root.path()))
        if (f.endsWith(QStringLiteral("TEAN.TXT"), Qt::CaseInsensitive))
            registres << root.file(f);
    ASSERT_FALSE(registres.isEmpty());
    QByteArray log;
    for (const QString& f : registres) {
        QFile r(f);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        log += r.readAll();
    }
    EXPECT_TRUE(log.contains("Archivo Destino")) << log.right(2000).toStdString();
    EXPECT_FALSE(log.contains(kClauCopia.toUtf8()));
    EXPECT_FALSE(log.contains(kClau.toUtf8()));
    EXPECT_FALSE(log.contains("malo"));
}

// The nightly backup as cron starts it while the program is open at the till on the same
// workstation, every process on the installation's own engine settings: the till holds the
// common databases and company 1, where its user works; the backup of company 2 runs (exit 0, an
// archive), the one of company 1 ends with code 6 as a user works in it, and neither is ever told
// a database is damaged. Before that: without a password the first archive needs the
// installation's key, which an unattended run never makes (code 4, said why, nothing written),
// and the staging a killed backup left in the clear is gone once the program has started.
TEST_F(CopiaDesatesa, TheNightlyBackupRunsWhileTheProgramIsOpenAndNeverMakesTheArchiveKey)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    bool segona = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        WaitFor([&] { return ctx.ConnexioEmpresa().Connected(); }, 10000);
        empresa = ctx.NumEmpresa();
        exercici = ctx.Exercici();
        // A second company; the first one open again, as the till finds it at its next start.
        segona = ctx.CreaBDEmpresa(exercici, QStringLiteral("2"), false, te_edEstructura | te_edProcessos)
                 && ctx.ObraBDEmpresa(exercici, empresa);
        main.close();
    });
    ASSERT_EQ(Start(user), 0);
    ASSERT_TRUE(segona);
    MotorInstallacio = true;
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString psw = QStringLiteral("/PSW=") + kClau;
    const QString fitxerClaus = root.file(QStringLiteral("private/copias.key"));

    // A backup killed while it staged its tables left them behind; its process is gone.
    QProcess breu;
    breu.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(breu.waitForFinished(30000));
    const QString abandonada = QDir::temp().filePath(
        QStringLiteral("quorva-prep-%1-Ab12Cd").arg(QString::fromLatin1(breu.readAllStandardOutput()).trimmed()));
    ASSERT_TRUE(QDir().mkpath(abandonada));
    {
        QFile f(abandonada + QStringLiteral("/KDART.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"ARTICULO\",\"EN CLARO\"\r\n");
    }

    QString errors;
    EXPECT_EQ(Executa({QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/EMPRESA_COPIA:2")},
                      &errors),
              4);
    EXPECT_TRUE(errors.contains(QStringLiteral("todavía no tiene clave de archivo"))) << errors.toStdString();
    EXPECT_TRUE(Arxius(carpeta).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fitxerClaus)) << "an unattended run never makes the key";
    EXPECT_FALSE(QFileInfo::exists(abandonada)) << "cleared at the start";
    QDir(abandonada).removeRecursively();

    // The supervisor made the key (the backup window's confirmation keeps it thus).
    QString error;
    ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();

    // The till: logged in, company 1 open, left running.
    QProcess caixa;
    QProcessEnvironment env = Entorn();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    caixa.setProcessEnvironment(env);
    caixa.start(QStringLiteral(QUORVA_EXECUTABLE), {QStringLiteral("--home"), root.path(), QStringLiteral("X"), psw});
    ASSERT_TRUE(caixa.waitForStarted());
    const QString comu = root.file(QStringLiteral("VQ.GDB"));
    const QString empresa1 = root.file(QStringLiteral("DATOS/") + Base() + QStringLiteral(".GDB"));
    ASSERT_TRUE(WaitFor([&] { return TeObert(caixa.processId(), comu) && TeObert(caixa.processId(), empresa1); }, 120000))
        << caixa.readAllStandardError().toStdString();

    for (const auto& [numero, codi, arxius] : {std::tuple{"2", 0, 1}, std::tuple{"1", 6, 1}}) {
        SCOPED_TRACE(numero);
        EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
        EXPECT_EQ(Executa({QStringLiteral("X"), psw, QStringLiteral("/COPIA:") + carpeta,
                           QStringLiteral("/EMPRESA_COPIA:") + QString::fromLatin1(numero)},
                          &errors),
                  codi)
            << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("no se puede usar"))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("en uso"))) << errors.toStdString();
        const QStringList ara = Arxius(carpeta);
        ASSERT_EQ(ara.size(), arxius) << ara.join(u' ').toStdString();
        EXPECT_TRUE(ara.first().startsWith(QStringLiteral("KD_") + exercici.rightJustified(4, u'0') + QStringLiteral("_0002_")))
            << ara.first().toStdString();
    }
    EXPECT_EQ(caixa.state(), QProcess::Running) << "the till goes on";
    caixa.terminate();
    EXPECT_TRUE(caixa.waitForFinished(60000));
    // Nothing set aside or made again.
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.DANADA-*")}, QDir::Files).isEmpty());
    // The programs took the installation's own engine settings.
    EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("firebird/firebird.conf"))).isFile());
}

// The data server settings of the command line: no user and password for it ends with 2, a
// server that does not answer with 3, both before any login and with nothing written.
TEST_F(CopiaDesatesa, ServerSettingsEndBeforeTheLogin)
{
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString mysql = testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL"));
    const QString fb = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
    if (mysql.isEmpty() || fb.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "start scripts/test-servers";
        GTEST_SKIP() << "no test servers";
    }
    struct Cas {
        const char* nom;
        QStringList switches;
        int codi;
    };
    const Cas casos[] = {
        {"MariaDB without its user", {QStringLiteral("-s") + mysql, QStringLiteral("-emysql")}, 2},
        {"MariaDB that does not answer", {QStringLiteral("-s127.0.0.1:1"), QStringLiteral("-uquorva"), QStringLiteral("-pnada"),
                                          QStringLiteral("-emysql")}, 3},
        {"Firebird server without its user", {QStringLiteral("/SERVIDOR=127.0.0.1/1")}, 2},
        {"Firebird server that does not answer", {QStringLiteral("-s127.0.0.1/1"), QStringLiteral("-uSYSDBA"), QStringLiteral("-pnada")}, 3},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QString errors;
        EXPECT_EQ(Executa(c.switches + QStringList{QStringLiteral("X"), QStringLiteral("/PSW=") + kClau,
                                                   QStringLiteral("/COPIA:") + carpeta},
                          &errors),
                  c.codi)
            << errors.toStdString();
        EXPECT_TRUE(Arxius(carpeta).isEmpty());
        EXPECT_FALSE(errors.contains(kClau)) << errors.toStdString();
    }
}

}  // namespace
