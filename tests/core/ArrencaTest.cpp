/*
 * Checks how the program starts: it parses the command line, finds and prepares the install root,
 * declares the access rights, then runs ArrencaPrograma against real databases. The start-up tests
 * share one path: a temporary install root, a tZ72DadesDeThread for the connection, parsed
 * arguments, and the hooks of a Registre, whose record is compared with the outcome afterwards.
 * Tests that need a server are skipped when none is configured, except under CI, where they fail.
 * The program-closing flag belongs to the whole process, so the tests that expect a refused login
 * clear it before and after.
 */
#include "LoginFirebirdProva.h"
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One row of the command-line table: the three inputs of LlegeixLiniaComandes, then the eight
// fields expected back. Rows are filled by position, so a new member has to be added at the same
// place in each of them.
struct CasLinia {
    // The arguments without the program's own name: the first element is already a real parameter.
    QStringList parametres;
    const char* programa2;
    const char* complement;
    const char* usuari;
    const char* clau;
    const char* creacio;
    const char* recuperacio;
    // Four adjacent booleans: two values swapped in a row still compile, so keep to the order
    // copia, contab, actualitza, transformar.
    bool copia;
    bool contab;
    bool actualitza;
    bool transformar;
};

}  // namespace

TEST(Arrenca, CommandLineRules)
{
    // Order of cutting and trimming matters for the user code. "  PEP      Z" has its Z at the
    // twelfth place, so the first ten characters trim to "PEP"; trimming first would leave exactly
    // ten characters and keep the Z. The switches differ too: the exercise value "2019:0001 resta"
    // ends at the space, while the backup path loses its leading space but keeps the trailing one.
    const CasLinia casos[] = {
        {{}, "KD", "", "", "", "", "", false, false, false, false},
        {{"X"}, "KD", "", "X", "", "", "", false, false, false, false},
        // Longer than 10 characters: the first 10, then trimmed.
        {{"ABCDEFGHIJKLMN"}, "KD", "", "ABCDEFGHIJ", "", "", "", false, false, false, false},
        {{"  PEP      Z"}, "KD", "", "PEP", "", "", "", false, false, false, false},
        // The later plain parameter is the user code.
        {{"ANNA", "JOAN"}, "KD", "", "JOAN", "", "", "", false, false, false, false},
        // The password switch in any case, "=" or ":", trimmed.
        {{"X", "/psw= secret "}, "KD", "", "X", "secret", "", "", false, false, false, false},
        {{"/PSW:abc"}, "KD", "", "", "abc", "", "", false, false, false, false},
        {{"/PSW=" + QString(120, 'a')}, "KD", "", "", qPrintable(QString(100, 'a')), "", "", false, false, false, false},
        // Switches beginning with "-" never become the user.
        {{"-sservidor", "-uSYSDBA"}, "KD", "", "", "", "", "", false, false, false, false},
        {{"/CREAREJERCICIO: 2019:0001 resta"}, "DQ", "", "", "", "2019:0001", "", false, false, false, false},
        {{"/recuperarcopia: /tmp/copia.zip "}, "DQ", "", "", "", "", "/tmp/copia.zip ", false, false, false, false},
        {{"/COPIA:diaria", "X"}, "KD", "", "X", "", "", "", true, false, false, false},
        {{"/contab:1"}, "KD", "", "", "", "", "", false, true, false, false},
        {{"/actualiza:VQ"}, "KD", "", "", "", "", "", false, false, true, false},
        {{"/transformar1"}, "KD", "", "", "", "", "", false, false, false, true},
        // Module "JX" with the add-on "WB" starts as user "X".
        {{}, "JX", "WB", "X", "", "", "", false, false, false, false},
        {{"Y"}, "JX", "WB", "Y", "", "", "", false, false, false, false},
    };
    // The checks are EXPECT, not ASSERT, so one wrong row does not hide the ones after it.
    for (const CasLinia& c : casos) {
        const tZ72LiniaComandes l = LlegeixLiniaComandes(c.parametres, c.programa2, c.complement);
        // The arguments joined with "|" identify the row in a failure message, since the checks
        // share the same lines of code.
        const QString cas = c.parametres.join(QLatin1Char('|'));
        EXPECT_EQ(l.Usuari, c.usuari) << qPrintable(cas);
        EXPECT_EQ(l.Clau, c.clau) << qPrintable(cas);
        EXPECT_EQ(l.CreacioExercici, c.creacio) << qPrintable(cas);
        EXPECT_EQ(l.RecuperacioCopia, c.recuperacio) << qPrintable(cas);
        EXPECT_EQ(l.OpcioCopia, c.copia) << qPrintable(cas);
        EXPECT_EQ(l.OpcioContab, c.contab) << qPrintable(cas);
        EXPECT_EQ(l.Actualitza, c.actualitza) << qPrintable(cas);
        EXPECT_EQ(l.Transformar1, c.transformar) << qPrintable(cas);
    }
}

// The password from a file: only a regular file of this user that no one else can read or write.
TEST(Arrenca, PasswordFromAFileOfTheUsersOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Makes one file and returns its full path. Permissions are set after closing, so a mode
    // without write access does not get in the way of writing the contents. The checks are EXPECT
    // because ASSERT returns without a value, which a lambda returning a path cannot do.
    const auto fitxer = [&](const char* nom, const QByteArray& dades, QFileDevice::Permissions permisos) {
        const QString ruta = dir.filePath(QString::fromLatin1(nom));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dades);
        f.close();
        EXPECT_TRUE(f.setPermissions(permisos));
        return ruta;
    };
    const auto propi = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Only the first line counts, without its line ending but with its inner space: these contents
    // must give "sec ret".
    const QString bo = fitxer("bo", "sec ret\r\nsegona línia\n", propi);
    // Write access for the owner is not required; what matters is that group and others have none.
    const QString nomesLectura = fitxer("lectura", "clau", QFileDevice::ReadOwner);
    const QString delGrup = fitxer("grup", "clau", propi | QFileDevice::ReadGroup);
    const QString deTothom = fitxer("tothom", "clau", propi | QFileDevice::ReadOther);
    // The link leads to the file that is accepted under its own name, so a refusal here can only
    // come from its being a link.
    ASSERT_TRUE(QFile::link(bo, dir.filePath(QStringLiteral("enllac"))));
    // A pipe of the user's own at the path: nobody ever writes into it, and it is refused at once.
    const QString canonada = dir.filePath(QStringLiteral("canonada"));
    // Mode 0600 passes the permission rule, so the pipe must be refused for its type. Opening a
    // pipe for reading normally waits for a writer, and a reader that did so would hang this test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(canonada).constData(), 0600), 0);
    const struct {
        QString ruta;
        const char* clau;  // nullptr: refused
    } casos[] = {
        {bo, "sec ret"},
        {nomesLectura, "clau"},
        {delGrup, nullptr},
        {deTothom, nullptr},
        {dir.filePath(QStringLiteral("enllac")), nullptr},  // a link may point anywhere
        {dir.path(), nullptr},
        {dir.filePath(QStringLiteral("no_hi_es")), nullptr},
        {canonada, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        // "/COPIA:d" stands between the user and the password switch to show that they are read
        // independently of each other.
        const tZ72LiniaComandes l = LlegeixLiniaComandes({"X", "/COPIA:d", "/psw_fichero:" + c.ruta}, "KD");
        EXPECT_FALSE(l.ClauALaLinia);
        if (c.clau) {
            EXPECT_EQ(l.Clau, QString::fromUtf8(c.clau));
            EXPECT_TRUE(l.ErrorClau.isEmpty()) << l.ErrorClau.toStdString();
        } else {
            // A refusal leaves no password at all and an error text that names the path, so the
            // user can tell which file was turned down.
            EXPECT_TRUE(l.Clau.isEmpty());
            EXPECT_TRUE(l.ErrorClau.contains(c.ruta)) << l.ErrorClau.toStdString();
        }
    }
    // The old switch still works, and is marked for the warning; a later switch wins.
    const tZ72LiniaComandes l = LlegeixLiniaComandes({"X", "/PSW_FICHERO:" + deTothom, "/PSW=abc"}, "KD");
    // The file in the first switch is one refused above, so the empty ErrorClau shows that the
    // later switch replaces the earlier error as well as the password.
    EXPECT_EQ(l.Clau, QStringLiteral("abc"));
    EXPECT_TRUE(l.ClauALaLinia);
    EXPECT_TRUE(l.ErrorClau.isEmpty());
}

TEST(Arrenca, HomeOptionLeavesTheOtherArguments)
{
    // TreuOpcioHome edits the list it is given. The form with a space takes out two elements, the
    // form with "=" one, and the rest keep their order, so the folder is not taken for a user code
    // later.
    QStringList a = {"X", "--home", "/tmp/casa", "/PSW=1"};
    EXPECT_EQ(TreuOpcioHome(a), "/tmp/casa");
    EXPECT_EQ(a, QStringList({"X", "/PSW=1"}));
    QStringList b = {"--home=/tmp/altra", "Y"};
    EXPECT_EQ(TreuOpcioHome(b), "/tmp/altra");
    EXPECT_EQ(b, QStringList({"Y"}));
    QStringList c = {"Y"};
    EXPECT_EQ(TreuOpcioHome(c), "");

    // Order of precedence: the option, then the environment variable, then a folder in the user's
    // home. The variable is still set in the first check, which proves that the option beats it.
    qputenv("TOVRANE_HOME", "/tmp/desde-entorn");
    EXPECT_EQ(DeterminaInstallRoot("/tmp/opcio"), "/tmp/opcio");
    EXPECT_EQ(DeterminaInstallRoot(""), "/tmp/desde-entorn");
    // The environment belongs to the whole process: the variable has to go before the default can
    // be seen, and must not reach the tests that run later.
    qunsetenv("TOVRANE_HOME");
    EXPECT_EQ(DeterminaInstallRoot(""), QDir::home().filePath("TOVRANE"));
}

TEST(Arrenca, InstallRootIsCreatedWithAnEmbeddedServerAndTheInstallFiles)
{
    QTemporaryDir tmp;
    // Neither "nova" nor the folder inside it exists yet, so both levels have to be created.
    const QString root = tmp.filePath("nova/TOVRANE");
    const QString fitxers = testsupport::SourceDir() + "/data/install";
    QString error;
    ASSERT_TRUE(PreparaInstallRoot(root, fitxers, &error)) << qPrintable(error);
    const QString ini = root + "/SERVIDOR.INI";
    ASSERT_TRUE(QFileInfo::exists(ini));
    // Read back through the normal reader instead of comparing text: an empty server name together
    // with the Firebird engine is what the new settings must mean.
    const tZ72ConfiguracioServidor c = LlegeixConfiguracioServidor({}, true, false, ini);
    EXPECT_EQ(c.Servidor, "");
    EXPECT_EQ(c.Engine, te_FireBird);
    EXPECT_TRUE(QFileInfo::exists(root + "/Z72PROV.xls"));
    // Folders, settings and copied files are the user's alone, and so is what comes after.
    const QFileDevice::Permissions nomesPropietari = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // Made with a plain mkpath and no permissions asked for, so it shows what folders created
    // after the preparation get by default.
    ASSERT_TRUE(QDir(root).mkpath("DATOS"));
    // Clears the owner's bits and expects nothing to remain, so a single group or other bit on any
    // of the five paths fails. Qt reports the current user's rights separately from the owner's,
    // which is why the mask holds both sets.
    for (const QString& cami : {tmp.filePath("nova"), root, root + "/DATOS", ini, root + "/Z72PROV.xls"})
        EXPECT_EQ(QFileInfo(cami).permissions() & ~nomesPropietari, QFileDevice::Permissions()) << qPrintable(cami);

    // A second run keeps the workstation's own settings and files.
    tZ72ConfiguracioServidor propi;
    propi.Servidor = "servidor.local";
    ASSERT_TRUE(GravaConfiguracioServidor(propi, ini));
    // Opening for writing empties the copied file, which then holds the five bytes of "propi". A
    // size of 5 after the second run means that the supplied file was not copied over it.
    QFile f(root + "/Z72PROV.xls");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("propi");
    f.close();
    ASSERT_TRUE(PreparaInstallRoot(root, fitxers));
    EXPECT_EQ(LlegeixConfiguracioServidor({}, true, false, ini).Servidor, "servidor.local");
    EXPECT_EQ(QFileInfo(root + "/Z72PROV.xls").size(), 5);

    // A root that cannot be made says why.
    EXPECT_FALSE(PreparaInstallRoot(ini + "/dins", QString(), &error));
    // The root asked for lies below "SERVIDOR.INI", which is a regular file, so no folder can be
    // made there whatever rights the test runs with.
    EXPECT_FALSE(error.isEmpty());
}

TEST(Arrenca, FrameworkRightsAreDeclaredInOrderThenTheParentThenTheProduct)
{
    const QList<tZ72AccesMarc>& t = AccessosMarc();
    // ASSERT, because the checks below use fixed positions and at() must not go past the end.
    // Inserting a right in the middle moves the later ones and breaks these positions.
    ASSERT_EQ(t.size(), 34);
    EXPECT_EQ(t.front().Operacio, 1010);
    EXPECT_EQ(t.at(25).Operacio, 1266);
    // The mail-queue window, open to every user unless the rights say otherwise.
    EXPECT_EQ(t.at(26).Operacio, 1046);
    EXPECT_EQ(t.at(26).Defecte, 8);
    // The upgrade of every company, granted like the renumbering: no access unless given.
    EXPECT_EQ(t.at(27).Operacio, 1035);
    EXPECT_EQ(t.at(27).Permesos, 1 | 8);
    EXPECT_EQ(t.at(27).Defecte, 1);
    // Then the items every user may always use, so that no menu item is left undeclared.
    EXPECT_EQ(t.back().Operacio, 1063);
    EXPECT_EQ(t.back().Permesos, 8);
    // 1021: AcNingun, AcLectura, AcTotal; closed and open; default AcTotal.
    EXPECT_EQ(t.at(3).Operacio, 1021);
    EXPECT_EQ(t.at(3).Permesos, 1 | 2 | 8);
    EXPECT_EQ(t.at(3).Disponibilitat, 1 | 2);
    EXPECT_EQ(t.at(3).Defecte, 8);
    // 1014: supervisor only, a company open.
    EXPECT_EQ(t.at(9).Operacio, 1014);
    EXPECT_EQ(t.at(9).Permesos, 16);
    EXPECT_EQ(t.at(9).Disponibilitat, 2);

    // The three hooks write into one list, so it shows the order across them and not just within
    // each: entries 0 to 33 are the rights, 34 is the parent and 35 the product.
    QStringList fet;
    tZ72HooksArrenca h;
    h.DeclaraAcces = [&](const tZ72AccesMarc& a) { fet << QString::number(a.Operacio); };
    // value() gives 0 for a child that is not there, so a list that is too short shows up as a
    // wrong text and not as a crash.
    h.DeclaraPare = [&](int pare, const QList<int>& fills) {
        fet << QString("%1>%2,%3,%4").arg(pare).arg(fills.value(0)).arg(fills.value(1)).arg(fills.value(2));
    };
    h.DeclaraAccessosProducte = [&] { fet << "producte"; };
    DefineixAccessosMarc(h);
    // 34 rights, one parent and one call for the product make 36; a second parent or a repeated
    // right would change the count.
    ASSERT_EQ(fet.size(), 36);
    EXPECT_EQ(fet.at(34), "1062>1232,1250,1266");
    EXPECT_EQ(fet.at(35), "producte");
}

// ---- The start-up against a database ------------------------------------------------------

namespace {

// Hooks that record what the start-up asked for.
struct Registre {
    // Names of the steps in the order they were called, so a test can compare the whole sequence.
    QStringList passos;
    // Holds the last message only; each new one replaces it.
    QString missatge;
    int dialegs = 0;
    bool dialegAmbUsuari = false;
    int declarats = 0;
    // What ending the operations a stopped program left half done tells.
    QStringList interrompudes;

    // The hooks write into this object through its pointer, so the Registre must outlive each
    // start that uses them. Every call gives a new set bound to the same record: counts add up
    // over several starts. ComprovaAccesUsuari is left unset, so a test that wants to watch the
    // login adds its own.
    tZ72HooksArrenca Hooks()
    {
        tZ72HooksArrenca h;
        h.InstallaGestorErrors = [this] { passos << "errors"; };
        h.InicialitzaVisorAjuda = [this] { passos << "ajuda"; };
        h.ObraLlibreriaIdioma = [this](const QString& codi, int idioma) {
            passos << "idioma " + codi + QString::number(idioma);
            return true;
        };
        h.MostraMissatgeServidor = [this](const QString& text, const QString&) { missatge = text; };
        // The argument tells whether the dialog offers the user fields, which separates a refused
        // login on the server from a server that cannot be reached.
        h.MostraConfiguracioServidor = [this](bool usuari) {
            ++dialegs;
            dialegAmbUsuari = usuari;
        };
        h.ComprovaVersioInstalada = [this] {
            passos << "versio";
            return true;
        };
        // Counted and not listed in passos, so that the rights do not drown the few steps whose
        // order is compared.
        h.DeclaraAcces = [this](const tZ72AccesMarc&) { ++declarats; };
        h.ActivaTecladoMacros = [this] { passos << "macros"; };
        // Hands back what the test put into interrompudes beforehand; the start joins those texts
        // with line breaks into one message.
        h.AcabaOperacionsInterrompudes = [this] {
            passos << "interrompudes";
            return interrompudes;
        };
        h.OmplirMenuComplements = [this] { passos << "complements"; };
        return h;
    }
};

}  // namespace

TEST(Arrenca, UnattendedBackupWithAnUnreachableServerEndsWithCode3AndNoWindow)
{
    // Declared before the connection data, and therefore destroyed after it, so the folder
    // outlasts the object that may hold files open in it.
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    // Nothing listens on port 1.
    principal.IPServidor = ComposaIPServidor("127.0.0.1/1", "SYSDBA", "x");
    tZ72LiniaComandes linia = LlegeixLiniaComandes({"/COPIA:diaria", "X"}, "KD");
    Registre reg;
    const tZ72ResultatArrenca r = ArrencaPrograma(principal, linia, reg.Hooks());
    EXPECT_FALSE(r.Continua);
    EXPECT_EQ(r.CodiSortida, CodiSortidaServidorInaccessible);
    // Nobody is there to close a window in an unattended run: the exit code is the only report,
    // and neither the dialog nor the message hook may be called.
    EXPECT_EQ(reg.dialegs, 0);
    EXPECT_TRUE(reg.missatge.isEmpty());
    EXPECT_FALSE(reg.passos.contains("versio"));

    // The same start by hand: the message names the server, the dialog hides the user fields.
    linia.OpcioCopia = false;
    // The same record is used again. The first start left dialegs at 0, so the 1 expected below
    // belongs to this one.
    const tZ72ResultatArrenca r2 = ArrencaPrograma(principal, linia, reg.Hooks());
    EXPECT_FALSE(r2.Continua);
    // A start by hand that cannot go on still ends with 0; the special codes are for unattended
    // runs.
    EXPECT_EQ(r2.CodiSortida, 0);
    EXPECT_EQ(reg.missatge, "No se puede acceder al servidor de datos : 127.0.0.1/1");
    EXPECT_EQ(reg.dialegs, 1);
    EXPECT_FALSE(reg.dialegAmbUsuari);
    EXPECT_EQ(reg.declarats, 0);
}

TEST(Arrenca, UnattendedBackupWithRefusedCredentialsEndsWithCode2)
{
    const QString host = testsupport::TestServer("QUORVA_TEST_FB");
    if (host.isEmpty()) {
        // Under CI a missing server is a failure, because a skip would let the run pass without
        // this check. FAIL and GTEST_SKIP both leave the test at once.
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_FB is not set: start scripts/test-servers";
        GTEST_SKIP() << "no Firebird test server (scripts/test-servers start)";
    }
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    // The server answers but refuses the password, which has to give a different exit code from a
    // server that does not answer.
    principal.IPServidor = ComposaIPServidor(host, "SYSDBA", "no-es-la-clau");
    tZ72LiniaComandes linia = LlegeixLiniaComandes({"/COPIA:diaria"}, "KD");
    Registre reg;
    const tZ72ResultatArrenca r = ArrencaPrograma(principal, linia, reg.Hooks());
    EXPECT_FALSE(r.Continua);
    EXPECT_EQ(r.CodiSortida, CodiSortidaUsuariRebutjat);
    EXPECT_EQ(reg.dialegs, 0);

    // Now as a start by hand: the same refusal brings up the message and the dialog, this time
    // with the user fields.
    linia.OpcioCopia = false;
    ArrencaPrograma(principal, linia, reg.Hooks());
    EXPECT_TRUE(reg.missatge.startsWith("Es preciso indicar el usuario y contraseña de acceso al servidor de datos : "
                                        + host));
    EXPECT_TRUE(reg.dialegAmbUsuari);
}

TEST(Arrenca, EmbeddedStartLogsInTheSupervisorFromTheCommandLine)
{
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    ASSERT_TRUE(InicialitzaServidorDades(principal, {}));
    Registre reg;
    // A restore's swap left half done is ended before the login, and the user told.
    reg.interrompudes = QStringList{"primera", "segona"};
    const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes({"X"}, "KD"), reg.Hooks());
    EXPECT_TRUE(r.Continua);
    EXPECT_EQ(reg.missatge, "primera\nsegona");
    EXPECT_EQ(r.CodiSortida, 0);
    EXPECT_FALSE(r.ProgramaTancant);
    EXPECT_TRUE(principal.ConnexioComu().Connected());
    EXPECT_EQ(principal.LUsuari(), "X");
    EXPECT_EQ(principal.NomUsuari(), "Supervisor");
    EXPECT_TRUE(principal.EsSupervisorReal());
    // The same 34 as the size of AccessosMarc checked above; adding a right means changing both
    // tests.
    EXPECT_EQ(reg.declarats, 34);
    // Compares the full list, so a missing, extra or misplaced step fails. "idioma VQ1" is the
    // code "VQ" followed by the language number 1.
    EXPECT_EQ(reg.passos,
              QStringList({"errors", "idioma VQ1", "ajuda", "versio", "macros", "interrompudes", "complements"}));
    EXPECT_EQ(reg.dialegs, 0);
}

// "SERVIDOR.INI" naming a MySQL server reaches the MySQL driver: the start opens (and on a new
// server creates) the common database there and logs the user in.
TEST(Arrenca, MySqlServerOfTheSettingsFileStartsTheProgram)
{
    tZ72Engine engine = te_FireBird;
    QString ip, host;
    if (!motorsprova::AdrecaMotor(motorsprova::Motor::MySQL, engine, ip, &host)) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_MYSQL is not set: start scripts/test-servers";
        GTEST_SKIP() << "no MariaDB test server (scripts/test-servers start)";
    }
    testsupport::TempInstallRoot root;
    tZ72ConfiguracioServidor config;
    // The address is one string whose fields are separated by the character with code 1; the first
    // field is the server as the settings file writes it.
    config.Servidor = DonaCampN(ip, 1, QString(QChar(1)));
    config.Engine = te_MySql;
    config.Usuari = testsupport::TestServer("QUORVA_TEST_MYSQL_USER");
    config.Clau = testsupport::TestServer("QUORVA_TEST_MYSQL_PASSWORD");
    ASSERT_TRUE(GravaConfiguracioServidor(config));
    {
        // The inner block destroys the connection data before the databases are dropped below; the
        // explicit close comes first so that no session is left using them.
        tZ72DadesDeThread principal;
        ASSERT_TRUE(InicialitzaServidorDades(principal, {}));
        EXPECT_EQ(principal.Engine, te_MySql);
        Registre reg;
        const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes({"X"}, "KD"), reg.Hooks());
        EXPECT_TRUE(r.Continua) << reg.missatge.toStdString();
        EXPECT_TRUE(principal.ConnexioComu().Connected());
        // Shows that the engine from the file really chose the driver, since a login alone would
        // also succeed on another engine.
        EXPECT_EQ(principal.ConnexioComu().Param("DriverID"), "MySQL");
        EXPECT_EQ(principal.NomUsuari(), "Supervisor");
        principal.TancaBDComu();
    }
    motorsprova::EsborraBasesMySQL(ip);
}

TEST(Arrenca, RefusedLoginEndsTheStartAndMarksTheProgramClosing)
{
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    Registre reg;
    // Cleared first, so that the true expected below can only come from this start and not from an
    // earlier test.
    SetProgramaTancant(false);
    const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes({"X", "/PSW=dolenta"}, "KD"), reg.Hooks());
    EXPECT_FALSE(r.Continua);
    EXPECT_TRUE(r.ProgramaTancant);
    EXPECT_TRUE(ProgramaTancant());
    // Put back at once: the flag would otherwise still be set for the next start and for later
    // tests.
    SetProgramaTancant(false);

    // An unattended backup that logged in runs the backup; without one it does not report success.
    const tZ72ResultatArrenca c = ArrencaPrograma(principal, LlegeixLiniaComandes({"X", "/COPIA:d"}, "KD"), reg.Hooks());
    EXPECT_FALSE(c.Continua);
    EXPECT_NE(c.CodiSortida, 0);
}

TEST(Arrenca, PasswordsAreCheckedInTheirStoredFormAndTheUserCodeIsBound)
{
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    ASSERT_TRUE(principal.ObraBDComu());
    dal::Connection& c = principal.ConnexioComu();
    // Stores the password in the form made by TransformaClau, while the next test stores one made
    // by HashClauUsuari. ValidaUsuariBDComu has to accept both.
    ASSERT_TRUE(c.ExecSQL("UPDATE USUARIOS SET U_CLAVE = :C WHERE U_CODIGO = 'X'",
                          {{"C", TransformaClau("Clau-1")}}));
    c.Commit();

    EXPECT_TRUE(ValidaUsuariBDComu(principal, "X", "Clau-1"));
    // Differs from the right password only in the case of one letter, so the comparison must
    // respect case.
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "X", "clau-1"));
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "X", ""));
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "NINGU", "Clau-1"));
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "", ""));
    // A quote in the user code is data, not SQL.
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "X' OR '1'='1", "Clau-1"));
    // A lone quote pasted into the SQL text would be a syntax error; bound as a value it is simply
    // a user that does not exist.
    EXPECT_FALSE(ValidaUsuariBDComu(principal, "'", ""));
}

TEST(Arrenca, UnattendedStartsWhoseLoginIsRefusedEndWithCode1)
{
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread principal;
    Registre reg;
    ASSERT_TRUE(principal.ObraBDComu());
    // X gets a password here, so that the rows below can tell a right one from a wrong one.
    ASSERT_TRUE(principal.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_CLAVE = :C WHERE U_CODIGO = 'X'",
                                                 {{"C", HashClauUsuari("Bona-1")}}));
    principal.ConnexioComu().Commit();
    // Closed so that each start below opens the common database by itself, as a real one does.
    principal.TancaBDComu();
    // Arguments and what the start must do with them. The login is asked for in every row, even
    // without a user code; it is interactive only in the last one, which has neither "/COPIA" nor
    // "/CONTAB".
    struct Cas {
        QStringList arguments;
        bool continua;
        int codi;
        bool loginCridat;
        bool interactiu;
    } casos[] = {
        {{"/COPIA:d"}, false, CodiSortidaLoginDesatesRebutjat, true, false},
        {{"X", "/PSW=dolenta", "/COPIA:d"}, false, CodiSortidaLoginDesatesRebutjat, true, false},
        {{"/CONTAB:x"}, false, CodiSortidaLoginDesatesRebutjat, true, false},
        {{"X", "/PSW=Bona-1", "/CONTAB:x"}, true, 0, true, false},
        {{"X", "/PSW=Bona-1"}, true, 0, true, true},
    };
    for (const Cas& c : casos) {
        // A refused login in the row before leaves the flag set, so each row begins with it
        // cleared.
        SetProgramaTancant(false);
        tZ72HooksArrenca h = reg.Hooks();
        bool cridat = false, interactiu = false;
        QString clauRebuda;
        // Takes the place of the login to note its arguments, then lets ValidaUsuariBDComu decide,
        // so acceptance still depends on the stored password. It refers to variables of this
        // round, which is why the hooks are made anew for each row.
        h.ComprovaAccesUsuari = [&](const QString& usuari, const QString& clau, bool esInteractiu) {
            cridat = true;
            interactiu = esInteractiu;
            clauRebuda = clau;
            return ValidaUsuariBDComu(principal, usuari, clau);
        };
        const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes(c.arguments, "KD"), h);
        EXPECT_EQ(r.Continua, c.continua) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.CodiSortida, c.codi) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(cridat, c.loginCridat);
        EXPECT_EQ(interactiu, c.interactiu);
        // The command line's password reaches the login as typed, and no message carries it.
        if (c.arguments.contains("/PSW=Bona-1")) {
            EXPECT_EQ(clauRebuda, "Bona-1");
        }
        EXPECT_FALSE(reg.missatge.contains("Bona-1"));
        principal.TancaBDComu();
    }
    SetProgramaTancant(false);
}

// A server password typed into "SERVIDOR.INI" by hand, as plain text, logs in; the file keeps it
// encrypted from then on, every other line as it was. One typed wrong is refused as before and
// the file is left alone.
class ArrencaClauEscritaAMa : public ::testing::TestWithParam<motorsprova::Motor> {};

TEST_P(ArrencaClauEscritaAMa, APlainPasswordInTheSettingsFileLogsInAndIsStoredEncrypted)
{
    tZ72Engine engine = te_FireBird;
    QString ip;
    if (!motorsprova::AdrecaMotor(GetParam(), engine, ip)) {
        if (testsupport::UnderCI())
            FAIL() << "no test server: start scripts/test-servers";
        GTEST_SKIP() << "no test server (scripts/test-servers start)";
    }
    const bool mysql = engine == te_MySql;
    QString usuari = testsupport::TestServer(mysql ? "QUORVA_TEST_MYSQL_USER" : "QUORVA_TEST_FB_USER");
    QString clau = testsupport::TestServer(mysql ? "QUORVA_TEST_MYSQL_PASSWORD" : "QUORVA_TEST_FB_PASSWORD");
    // On the Firebird server a login of the test's own: the installation a start registers with its
    // login is then this test's alone.
    std::unique_ptr<testsupport::LoginFirebirdPropi> login;
    if (!mysql) {
        login = std::make_unique<testsupport::LoginFirebirdPropi>(ip);
        ASSERT_FALSE(login->IP().isEmpty()) << login->Error().toStdString();
        usuari = login->Nom();
        clau = login->Clau();
    }
    // An empty text is contained in every line, so with an empty password the later check that the
    // line does not hold it could not pass.
    ASSERT_FALSE(clau.isEmpty());
    // A password that TransformaClau leaves unchanged would read the same as typed text and as the
    // stored form, and the test could not tell the two apart.
    ASSERT_NE(TransformaClau(clau), clau) << "the password reads the same in the old form: nothing to try";
    testsupport::TempInstallRoot root;
    const QString fitxer = FitxerConfiguracioServidor();
    // Writes two sections that hold the same password, so that a change in the wrong one can be
    // seen. The four values go in with a single arg() call, which fills both "%4" and does not
    // expand a "%" sequence inside the password itself. The file is closed when the lambda ends,
    // so the next reader sees all of it.
    const auto escriu = [&](const QString& clauEscrita) {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("; the bar's server\r\n[servidor]\r\nservidor=%1\r\nmotor=%2\r\nusuario=%3\r\nclave=%4\r\n\r\n"
                               "[servidor1]\r\nservidor=otro\r\nclave=%4\r\n")
                    .arg(DonaCampN(ip, 1, QString(QChar(1))), mysql ? "mysql" : "firebird", usuari, clauEscrita)
                    .toUtf8());
    };
    // Opened without text mode, so the "\r\n" line ends are compared as they stand in the file.
    const auto llegeix = [&] {
        QFile f(fitxer);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // Typed wrong: refused as before, the file untouched.
    escriu(QStringLiteral("no-es-la-clau"));
    const QString abans = llegeix();
    {
        tZ72DadesDeThread principal;
        ASSERT_TRUE(InicialitzaServidorDades(principal, {}));
        Registre reg;
        const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes({"X"}, "KD"), reg.Hooks());
        EXPECT_FALSE(principal.ConnexioComu().Connected());
        EXPECT_TRUE(reg.missatge.startsWith("Es preciso indicar el usuario y contraseña de acceso al servidor de datos"))
            << reg.missatge.toStdString();
        EXPECT_FALSE(r.Continua);
    }
    EXPECT_EQ(llegeix(), abans);

    // Typed right: in, and the line stored encrypted.
    escriu(clau);
    // The file is written once, before the loop. The first round finds the plain password and the
    // second what the first left behind, so the stored form must log in as well and the layout
    // must survive both.
    for (int vegada = 0; vegada < 2; ++vegada) {
        SCOPED_TRACE(vegada == 0 ? "typed by hand" : "as the program left it");
        tZ72DadesDeThread principal;
        ASSERT_TRUE(InicialitzaServidorDades(principal, {}));
        Registre reg;
        const tZ72ResultatArrenca r = ArrencaPrograma(principal, LlegeixLiniaComandes({"X"}, "KD"), reg.Hooks());
        EXPECT_TRUE(r.Continua) << reg.missatge.toStdString();
        EXPECT_TRUE(principal.ConnexioComu().Connected());
        EXPECT_EQ(reg.dialegs, 0);
        principal.TancaBDComu();
        const QStringList linies = llegeix().split("\r\n");
        // Ten lines, each with its "\r\n", split into eleven pieces, the last one empty. ASSERT
        // keeps the fixed positions below within the list.
        ASSERT_EQ(linies.size(), 11) << llegeix().toStdString();
        EXPECT_TRUE(linies.at(5).startsWith("clave=")) << linies.at(5).toStdString();
        // mid(6) skips the six characters of "clave=" and leaves the stored value.
        EXPECT_TRUE(EsSecretXifrat(linies.at(5).mid(6)));
        EXPECT_FALSE(linies.at(5).contains(clau));
        // The other section is not this start's to change.
        EXPECT_EQ(linies.at(9), "clave=" + clau);
        EXPECT_EQ(linies.at(0), "; the bar's server");
        // Reading gives back the original password, and an empty ClauSenseXifrar shows that no
        // plain one was found this time.
        const tZ72ConfiguracioServidor c = LlegeixConfiguracioServidor({}, true, false);
        EXPECT_EQ(c.Clau, clau);
        EXPECT_TRUE(c.ClauSenseXifrar.isEmpty());
    }
    // The test wrote the file with default permissions, so storing the password must also have
    // taken read access away from group and others.
    EXPECT_EQ(QFileInfo(fitxer).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    if (mysql)
        motorsprova::EsborraBasesMySQL(ip);
}

// Runs the test once for each kind of server, and NomMotor gives each run a readable name; each is
// skipped by itself when its server is missing.
INSTANTIATE_TEST_SUITE_P(Servidors, ArrencaClauEscritaAMa,
                         ::testing::Values(motorsprova::Motor::FirebirdServidor, motorsprova::Motor::MySQL),
                         motorsprova::NomMotor);
