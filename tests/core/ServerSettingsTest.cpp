#include "ProcesFill.h"
#include "TestSupport.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void writeFile(const QString& name, const QByteArray& content)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
}

TEST(TransformaClau, IsSelfInverseAndKeepsLength)
{
    const QString samples[] = {"", "plinkador", "Añejo-2019!", "[x]=;y", QString::fromUtf8("€ñÑ\u00ff\u00c0~ z0")};
    for (const QString& s : samples) {
        const QString t = TransformaClau(s);
        EXPECT_EQ(t.size(), s.size());
        EXPECT_EQ(TransformaClau(t), s);
        EXPECT_EQ(TransformaClauServidor(t), s);
    }
    EXPECT_NE(TransformaClau("plinkador"), "plinkador");
}

TEST(ServerSettings, MissingFileGivesTheEmbeddedDefault)
{
    testsupport::TempInstallRoot root;
    const tZ72ConfiguracioServidor c = LlegeixConfiguracioServidor({}, true, true);
    EXPECT_EQ(c.Servidor, "");
    EXPECT_EQ(c.Engine, te_FireBird);
    EXPECT_TRUE(c.Usuari.isEmpty());
    EXPECT_TRUE(c.Clau.isEmpty());
    EXPECT_TRUE(c.Altres.isEmpty());
}

TEST(ServerSettings, CommandLineSwitches)
{
    testsupport::TempInstallRoot root;
    writeFile(root.file("SERVIDOR.INI"), "[servidor]\nservidor=fileserver\nmotor=mysql\nusuario=ana\n");
    struct Case {
        QStringList args;
        QString server;
        tZ72Engine engine;
        QString user;
    } cases[] = {
        {{}, "fileserver", te_MySql, "ana"},
        {{"/SERVIDOR=srvx", "-emysql"}, "srvx", te_FireBird, ""},
        {{"/servidor=srvx"}, "srvx", te_FireBird, ""},
        {{"-ssrv1", "-emysql"}, "srv1", te_MySql, ""},
        {{"-ssrv1", "-ubob", "/MONO"}, "srv1", te_FireBird, "bob"},
        {{"-emysql", "-ubob"}, "fileserver", te_MySql, "ana"},  // without -s the file wins
        {{"/mono"}, "", te_FireBird, ""},
        {{"-MONO"}, "", te_FireBird, ""},
    };
    for (const Case& c : cases) {
        const tZ72ConfiguracioServidor r = LlegeixConfiguracioServidor(c.args, true, false);
        EXPECT_EQ(r.Servidor, c.server) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.Engine, c.engine) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.Usuari, c.user) << c.args.join(' ').toStdString();
    }
    // The -p value comes in stored form.
    const auto p = LlegeixConfiguracioServidor({"-sh", "-p" + TransformaClau("secret")}, true, false);
    EXPECT_EQ(p.Clau, "secret");
    // A program that does not admit MySQL reads the file's engine as Firebird.
    EXPECT_EQ(LlegeixConfiguracioServidor({}, false, false).Engine, te_FireBird);
}

TEST(ServerSettings, NumberedSectionsStopAtTheFirstGapAndSkipEmptyServers)
{
    testsupport::TempInstallRoot root;
    writeFile(root.file("SERVIDOR.INI"),
              "[servidor]\nservidor=a\n"
              "[servidor1]\nservidor=b\nmotor=mysql\n"
              "[servidor2]\nservidor=\n"
              "[servidor3]\nservidor=d\n"
              "[servidor5]\nservidor=f\n");
    const tZ72ConfiguracioServidor c = LlegeixConfiguracioServidor({}, true, true);
    ASSERT_EQ(c.Altres.size(), 2);
    EXPECT_EQ(c.Altres[0].Servidor, "b");
    EXPECT_EQ(c.Altres[0].Engine, te_MySql);
    EXPECT_EQ(c.Altres[1].Servidor, "d");
    EXPECT_TRUE(LlegeixConfiguracioServidor({}, true, false).Altres.isEmpty());
}

TEST(ServerSettings, WriteAndReadBackInKeyOrderWithAPrivateFile)
{
    testsupport::TempInstallRoot root;
    tZ72ConfiguracioServidor c;
    c.Servidor = "db.local";
    c.Engine = te_MySql;
    c.Usuari = "quorva";
    c.Clau = "plinkador";
    c.Altres = {{"other", te_FireBird, "", ""}, {"third", te_MySql, "u3", "p=3;x"}};
    c.Carpeta = "/srv/TOVRANE";
    ASSERT_TRUE(GravaConfiguracioServidor(c));

    QFile f(root.file("SERVIDOR.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("[servidor]\nservidor=db.local\nmotor=mysql\nusuario=quorva\nclave="));
    EXPECT_FALSE(text.contains("plinkador"));  // never in the clear
    EXPECT_TRUE(text.contains("\ncarpeta=/srv/TOVRANE\n\n[servidor1]\nservidor=other\nmotor=firebird\n\n"));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const tZ72ConfiguracioServidor r = LlegeixConfiguracioServidor({}, true, true);
    EXPECT_EQ(r.Servidor, "db.local");
    EXPECT_EQ(r.Engine, te_MySql);
    EXPECT_EQ(r.Clau, "plinkador");
    ASSERT_EQ(r.Altres.size(), 2);
    EXPECT_EQ(r.Altres[1].Clau, "p=3;x");
    EXPECT_EQ(r.Altres[1].Usuari, "u3");
    EXPECT_EQ(r.Carpeta, "/srv/TOVRANE");
}

// The server password is kept encrypted with the installation key, bound to its section: a value
// of the old transform still reads (until saved again), a value moved to another section or
// written under another installation's key reads as no password, never as something else.
TEST(ServerSettings, PasswordIsEncryptedWithTheInstallationKeyAndBoundToItsSection)
{
    testsupport::TempInstallRoot root;
    tZ72ConfiguracioServidor c;
    c.Servidor = "fb.local";
    c.Usuari = "quorva";
    c.Clau = "Clave-del-servidor";
    c.Altres = {{"other", te_FireBird, "u2", "otra-clave"}};
    ASSERT_TRUE(GravaConfiguracioServidor(c));
    QFile f(root.file("SERVIDOR.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_FALSE(text.contains(TransformaClauServidor("Clave-del-servidor")));
    const QString clau = text.section("clave=", 1, 1).section('\n', 0, 0);
    const QString clau1 = text.section("clave=", 2, 2).section('\n', 0, 0);
    EXPECT_TRUE(EsSecretXifrat(clau)) << clau.toStdString();

    struct Cas {
        const char* nom;
        QString clave;      // what the file holds for [servidor]
        QString esperada;   // the password read
    };
    const Cas casos[] = {
        {"encrypted", clau, "Clave-del-servidor"},
        {"old transform", TransformaClauServidor("antigua"), "antigua"},
        {"copied from another section", clau1, ""},
        {"tampered", clau.left(clau.size() - 4) + "AAA=", ""},
        {"empty", "", ""},
    };
    for (const Cas& k : casos) {
        const QString ini = root.file("caso.ini");
        QFile w(ini);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(QStringLiteral("[servidor]\nservidor=fb.local\nusuario=quorva\nclave=%1\n").arg(k.clave).toUtf8());
        w.close();
        QString error;
        const tZ72ConfiguracioServidor r = LlegeixConfiguracioServidor({}, true, false, ini, &error);
        EXPECT_TRUE(error.isEmpty()) << k.nom;
        EXPECT_EQ(r.Clau, k.esperada) << k.nom;
    }

    // Another installation's key does not read this file's password.
    const QString altra = root.file("otra.key");
    SetFitxerClauInstallacio(altra);
    EXPECT_TRUE(LlegeixConfiguracioServidor({}, true, false).Clau.isEmpty());
    SetFitxerClauInstallacio(QString());
    EXPECT_EQ(LlegeixConfiguracioServidor({}, true, false).Clau, "Clave-del-servidor");
}

TEST(ServerSettings, AddressTextJoinsWithCharacterOneAndStoresThePassword)
{
    const QString ip = ComposaIPServidor("srv", "u", "pw");
    EXPECT_EQ(ip.section(QChar(1), 0, 0), "srv");
    EXPECT_EQ(ip.section(QChar(1), 1, 1), "u");
    EXPECT_EQ(TransformaClauServidor(ip.section(QChar(1), 2, 2)), "pw");
}

// A settings file that is there but cannot be used stops the start with the file's name and the reason; it is
// never read as a missing file (that would start this workstation as a new installation of its own).
TEST(ServerSettings, UnusableFilesAreRefusedWithTheFileAndTheReason)
{
    struct Case {
        const char* what;
        std::function<void(const QString& ini)> make;
        QString reason;
        bool readAtStart = true;  // the start reads the main section only
    };
    const QString bigValue = "[servidor]\nservidor=" + QString(1024 * 1024, 'x') + "\n";
    const Case cases[] = {
        {"folder", [](const QString& ini) { ASSERT_TRUE(QDir().mkpath(ini)); }, "hay una carpeta con ese nombre"},
        {"symlink loop", [](const QString& ini) { ASSERT_TRUE(QFile::link(ini, ini)); }, ""},
        {"fifo", [](const QString& ini) { ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0); },
         "no es un fichero normal"},
        {"unknown engine", [](const QString& ini) { writeFile(ini, "[servidor]\nservidor=srv\nmotor=oracle\n"); },
         "el motor de datos «oracle» no existe"},
        {"unknown engine in a numbered section",
         [](const QString& ini) { writeFile(ini, "[servidor]\nservidor=srv\n[servidor1]\nservidor=b\nmotor=db2\n"); },
         "[servidor1]: el motor de datos «db2» no existe", false},
        {"1 MB value", [&](const QString& ini) { writeFile(ini, bigValue.toUtf8()); }, "bytes y el máximo es 65536"},
        {"random bytes", [](const QString& ini) {
             QByteArray bytes;
             quint32 x = 12345;
             for (int i = 0; i < 4096; ++i) {
                 x = x * 1103515245u + 12345u;
                 bytes.append(char(x >> 24));
             }
             writeFile(ini, bytes);
         }, "no es un fichero de texto"},
        {"NUL inside a section", [](const QString& ini) { writeFile(ini, QByteArray("[servidor]\nservidor=a\0b\n", 24)); },
         "no es un fichero de texto (el byte 22 es el carácter de control 0)"},
        {"UTF-16 text", [](const QString& ini) { writeFile(ini, QByteArray("\xFF\xFE[\0s\0]\0\n\0", 10)); },
         "no es un fichero de texto"},
        {"no known section", [](const QString& ini) { writeFile(ini, "[otra]\nservidor=srv\n"); },
         "no tiene ninguna sección que el programa conozca ([servidor])"},
        {"keys without a section", [](const QString& ini) { writeFile(ini, "servidor=srv\nmotor=mysql\n"); },
         "no tiene ninguna sección que el programa conozca"},
        {"256-character server",
         [](const QString& ini) { writeFile(ini, "[servidor]\nservidor=" + QByteArray(256, 'a') + "\n"); },
         "el valor de «servidor» tiene 256 caracteres y el máximo es 255"},
        {"a relative server folder",
         [](const QString& ini) { writeFile(ini, "[servidor]\nservidor=srv\ncarpeta=TOVRANE\n"); },
         "«carpeta» debe ser la ruta completa de una carpeta del servidor"},
    };
    for (const Case& c : cases) {
        testsupport::TempInstallRoot root;
        const QString ini = root.file("SERVIDOR.INI");
        c.make(ini);
        QString error;
        const tZ72ConfiguracioServidor r = LlegeixConfiguracioServidor({}, true, true, {}, &error);
        EXPECT_TRUE(error.startsWith("No se puede leer la configuración del servidor de datos " + ini + ": ")) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        EXPECT_LT(error.size(), 400) << c.what;
        EXPECT_TRUE(r.Servidor.isEmpty()) << c.what;

        // The start stops: the install root keeps what it has and the server is not set.
        ASSERT_TRUE(PreparaInstallRoot(root.path(), QString()));
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{"SERVIDOR.INI"}) << c.what;
        if (!c.readAtStart)
            continue;
        tZ72DadesDeThread principal;
        QString motiu;
        EXPECT_FALSE(InicialitzaServidorDades(principal, {}, true, &motiu)) << c.what;
        EXPECT_EQ(motiu, error) << c.what;
    }

    // Text that holds settings, or nothing at all, is read: an empty file or one of comments only
    // gives the defaults; section names in any case; tabs, CR LF and accented Latin-1 letters.
    for (const QByteArray& texte : {QByteArray(), QByteArray("; nada\n\n"), QByteArray("[SERVIDOR]\r\nservidor=\tsrv\r\n"),
                                    QByteArray("[servidor2]\nservidor=b\xe9\n"), QByteArray("[servidor]\n")}) {
        testsupport::TempInstallRoot root;
        writeFile(root.file("SERVIDOR.INI"), texte);
        QString error;
        LlegeixConfiguracioServidor({}, true, true, {}, &error);
        EXPECT_TRUE(error.isEmpty()) << texte.toStdString() << ": " << error.toStdString();
    }

    // The limits themselves are accepted, and so are the engines' names in any case.
    testsupport::TempInstallRoot root;
    writeFile(root.file("SERVIDOR.INI"), "[servidor]\nservidor=" + QByteArray(255, 'a') + "\nmotor=MariaDB\n");
    QString error;
    const tZ72ConfiguracioServidor r = LlegeixConfiguracioServidor({}, true, true, {}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(r.Servidor.size(), 255);
    EXPECT_EQ(r.Engine, te_MySql);
    // A server name of the command line is bounded too.
    LlegeixConfiguracioServidor({"/SERVIDOR=" + QString(300, 'b')}, true, false, {}, &error);
    EXPECT_TRUE(error.contains("el máximo es 255")) << error.toStdString();
}

// Reads the settings of the install root the parent passed as an unprivileged user, and tells the
// parent the error: the superuser's test meets the file as a user whom rights stop.
QUORVA_FILL(ServerSettingsSenseSuperusuari)
{
    const uid_t uid = testsupport::ValorFill("uid").toUInt();
    const gid_t gid = testsupport::ValorFill("gid").toUInt();
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setgid(gid), 0);
    ASSERT_EQ(::setuid(uid), 0);
    ASSERT_NE(::geteuid(), 0u);
    SetInstallRoot(testsupport::ValorFill("arrel"));
    // The file is there for this user (its folder is open to it) and is its own, without the right to read.
    const QString fitxer = QDir(testsupport::ValorFill("arrel")).filePath("SERVIDOR.INI");
    ASSERT_TRUE(QFileInfo::exists(fitxer));
    ASSERT_EQ(QFileInfo(fitxer).ownerId(), uid);
    QString error;
    LlegeixConfiguracioServidor({}, true, false, {}, &error);
    testsupport::DiuAlPare(error);
}

// Rights are a reason only for a user they apply to. The superuser, whom they do not stop, has the
// file read by a child process that dropped to an unprivileged user owning the file.
TEST(ServerSettings, AFileWithoutReadRightsIsRefused)
{
    testsupport::TempInstallRoot root;
    writeFile(root.file("SERVIDOR.INI"), "[servidor]\nservidor=srv\n");
    QFile::setPermissions(root.file("SERVIDOR.INI"), QFileDevice::WriteOwner);
    QString error;
    if (::geteuid() != 0) {
        LlegeixConfiguracioServidor({}, true, false, {}, &error);
    } else {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr) << "no user nobody to read the file as";
        ASSERT_EQ(::chown(QFile::encodeName(root.file("SERVIDOR.INI")).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_TRUE(QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ExeOther));
        testsupport::ProcesFill fill("ServerSettingsSenseSuperusuari",
                                     {{"arrel", root.path()},
                                      {"uid", QString::number(nobody->pw_uid)},
                                      {"gid", QString::number(nobody->pw_gid)}});
        error = fill.Resposta();
        ASSERT_TRUE(fill.EsperaFi());
        ASSERT_EQ(fill.Codi(), 0) << fill.Sortida().toStdString();
    }
    EXPECT_TRUE(error.contains(root.file("SERVIDOR.INI"))) << error.toStdString();
}

// The installation's folder on the server written into a settings file: the key's line replaced, or
// added at the end of [servidor] with the file's own line ends; every other byte kept. A file without
// that section, and a folder that is no full path, are refused with the file untouched.
TEST(ServerSettings, TheServersFolderIsWrittenIntoTheServerSectionKeepingEveryOtherByte)
{
    testsupport::TempInstallRoot root;
    const QString file = root.file("SERVIDOR.INI");
    struct Cas {
        const char* nom;
        QByteArray abans;
        const char* carpeta;
        bool escrit;
        QByteArray despres;
    };
    const Cas casos[] = {
        {"added after the last key, CRLF", "; caja 2\r\n[servidor]\r\nservidor=central\r\n\r\n[servidor1]\r\nservidor=b\r\n",
         "/srv/TOVRANE", true,
         "; caja 2\r\n[servidor]\r\nservidor=central\r\ncarpeta=/srv/TOVRANE\r\n\r\n[servidor1]\r\nservidor=b\r\n"},
        {"added at the end of the file, no last line end", "[servidor]\nservidor=central", "/srv/T", true,
         "[servidor]\nservidor=central\ncarpeta=/srv/T"},
        {"an existing key replaced", "[servidor]\nCarpeta = /old\nmotor=firebird\n", "/srv/new", true,
         "[servidor]\ncarpeta=/srv/new\nmotor=firebird\n"},
        {"no [servidor] section", "[servidor1]\nservidor=b\n", "/srv/T", false, "[servidor1]\nservidor=b\n"},
        {"not a full path", "[servidor]\nservidor=central\n", "srv/T", false, "[servidor]\nservidor=central\n"},
        {"a line break in the folder", "[servidor]\nservidor=central\n", "/srv/T\n[x]", false, "[servidor]\nservidor=central\n"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        writeFile(file, c.abans);
        EXPECT_EQ(PosaCarpetaServidor(QString::fromUtf8(c.carpeta), file), c.escrit);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), c.despres.toStdString());
        if (c.escrit) {
            EXPECT_EQ(LlegeixConfiguracioServidor({}, true, false, file).Carpeta, QString::fromUtf8(c.carpeta));
        }
    }
}
