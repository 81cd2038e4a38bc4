/*
 * Checks how add-ons are found, shown in a menu and started. Tests write descriptors and small
 * shell scripts into a temporary install root, then read them back as descriptors, as menu items
 * or by running a script. A file name gives the operation code, the XML gives the texts and the
 * program, and ParametresComplement builds the switches from a made-up screen and main window. The
 * tests that run scripts use /bin/sh, and one reads /proc, so they need a Linux system.
 */
#include "TestSupport.h"
#include "Z72.Controls.Complements.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Util.Geometry.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using testsupport::TempInstallRoot;

// A failed ASSERT leaves only this helper, and the calling test goes on. The file is closed before
// it is made executable, since Linux refuses to run a file that is still open for writing.
void escriu(const QString& cami, const QByteArray& contingut, bool executable = false)
{
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contingut);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray descriptor(const QByteArray& cos)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<complemento>" + cos + "</complemento>\n";
}

// The add-on: records its arguments, its password variable and its real process command line.
void escriuComplement(const TempInstallRoot& arrel, const QString& sortida)
{
    // The output path stands in single quotes, so it must not contain one itself. "$@" keeps an
    // argument with blanks on one line. The command line in /proc is separated by zero bytes,
    // which tr turns into line ends.
    escriu(arrel.file(QStringLiteral("addon.sh")),
           "#!/bin/sh\nout='" + sortida.toUtf8() +
               "'\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.args\"\n"
               "env > \"$out.env\"\n"
               "tr '\\000' '\\n' < /proc/$$/cmdline > \"$out.cmdline\"\n",
           true);
}

QString llegeix(const QString& cami)
{
    QFile f(cami);
    // A file that cannot be opened reads as empty text, so a caller that checks for something
    // absent must first check that there is text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(AddOns, OperationCodeComesFromTheTwoCharactersAfterThePrefix)
{
    struct Case { const char* nom; int codi; };
    // The codes start from 100000. In the first place a character counts its value times 100, with
    // A as 10. In the second a digit also counts times 100, but a letter counts once. So A1 is
    // 1000 + 100, giving 101100, and 1A is 100 + 10, giving 100110. Other characters count 0, as
    // does the Z here: in VQCMP_.xml the dot adds nothing and the x adds 33. Two names can share a
    // code, as 01 and 10 do.
    const Case cases[] = {{"VQCMP_Z0.xml", 100000}, {"VQCMP_00.xml", 100000}, {"VQCMP_A1.xml", 101100},
                          {"VQCMP_1A.xml", 100110}, {"VQCMP_01.xml", 100100}, {"VQCMP_10.xml", 100100},
                          {"vqcmp_yy.xml", 103434}, {"VQCMP_99.xml", 100900 + 900}, {"VQCMP_.xml", 100033},
                          {"VQCMP_#9.xml", 100900}};
    for (const Case& c : cases)
        EXPECT_EQ(CodiOperacioComplement(QString::fromLatin1(c.nom)), c.codi) << c.nom;
}

TEST(AddOns, DescriptorDefaultsAndExecutableChecks)
{
    TempInstallRoot arrel;
    escriu(arrel.file(QStringLiteral("addon.sh")), "#!/bin/sh\n", true);
    escriu(arrel.file(QStringLiteral("dades.txt")), "no executable");
    QDir(arrel.path()).mkdir(QStringLiteral("bin"));
    escriu(arrel.file(QStringLiteral("bin/eina")), "#!/bin/sh\n", true);
    // The link lies inside the root but leads to a program outside it, for the row that must be
    // refused.
    QFile::link(QStringLiteral("/bin/sh"), arrel.file(QStringLiteral("enllac")));
    const QString fitxer = arrel.file(QStringLiteral("VQCMP_01.xml"));

    struct Case { QByteArray cos; bool valid; QString d1, d2; bool exclusiu; };
    // A missing description is filled from the other one, and of two equal elements the first
    // counts, so A wins over B. The Windows path of the third row is mapped to bin/eina under the
    // temporary root. An unknown element such as otro is ignored, and exclusivo is true for a
    // lower-case s.
    const Case cases[] = {
        {"<descripcion_2>Etiquetas</descripcion_2><modulo>addon.sh</modulo>", true, "Etiquetas", "Etiquetas", false},
        {"<descripcion_1>Uno</descripcion_1><modulo>addon.sh</modulo><exclusivo>s</exclusivo>", true, "Uno", "Uno", true},
        {"<descripcion_1>A</descripcion_1><descripcion_1>B</descripcion_1><descripcion_2>C</descripcion_2>"
         "<modulo>C:\\TOVRANE\\bin\\eina</modulo><exclusivo>No</exclusivo><otro>x</otro>",
         true, "A", "C", false},
        {"<modulo>addon.sh</modulo>", false, {}, {}, false},                                   // no description
        {"<descripcion_1>X</descripcion_1>", false, {}, {}, false},                            // no executable
        {"<descripcion_1>X</descripcion_1><modulo>falta.sh</modulo>", false, {}, {}, false},    // missing file
        {"<descripcion_1>X</descripcion_1><modulo>dades.txt</modulo>", false, {}, {}, false},   // not executable
        {"<descripcion_1>X</descripcion_1><modulo>/bin/sh</modulo>", false, {}, {}, false},     // outside the root
        {"<descripcion_1>X</descripcion_1><modulo>D:\\OTROS\\sh</modulo>", false, {}, {}, false},
        {"<descripcion_1>X</descripcion_1><modulo>C:\\TOVRANE\\..\\..\\..\\bin\\sh</modulo>", false, {}, {}, false},
        {"<descripcion_1>X</descripcion_1><modulo>enllac</modulo>", false, {}, {}, false},      // link leading out
        {"<descripcion_1>X</descripcion_1><modulo>addon.sh</modulo", false, {}, {}, false},     // malformed
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each row, so the name stays valid and only the content
        // decides.
        escriu(fitxer, descriptor(c.cos));
        tZ72DescriptorComplement d;
        ASSERT_EQ(LlegeixDescriptorComplement(fitxer, d), c.valid) << c.cos.constData();
        if (!c.valid)
            continue;
        EXPECT_EQ(d.Descripcion_1, c.d1);
        EXPECT_EQ(d.Descripcion_2, c.d2);
        EXPECT_EQ(d.Exclusivo, c.exclusiu);
        // The descriptors give short or Windows paths; after reading, the path must be absolute.
        EXPECT_TRUE(QFileInfo(d.Modulo).isAbsolute());
    }
}

TEST(AddOns, DoctypeWithAnExternalEntityIsNeverFollowed)
{
    TempInstallRoot arrel;
    QTemporaryDir fora;
    // The text lies outside the install root and would show up in a token if the entity were
    // fetched.
    const QString secret = fora.filePath(QStringLiteral("secret.txt"));
    escriu(secret, "SECRETO");
    escriu(arrel.file(QStringLiteral("addon.sh")), "#!/bin/sh\n", true);
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE complemento [<!ENTITY x SYSTEM \"file://" +
                           secret.toUtf8() +
                           "\">]>\n<complemento><descripcion_1>&x;</descripcion_1><modulo>addon.sh</modulo>"
                           "</complemento>\n";
    escriu(arrel.file(QStringLiteral("VQCMP_01.xml")), xml);

    // The reader itself does not fetch the entity ...
    QXmlStreamReader lector(xml);
    // atEnd is also true after a parse error, so the loop ends even if the reader stops at the
    // entity.
    while (!lector.atEnd()) {
        lector.readNext();
        EXPECT_FALSE(lector.text().toString().contains(QLatin1String("SECRETO")));
    }
    // ... and a descriptor with a DOCTYPE is refused outright.
    tZ72DescriptorComplement d;
    EXPECT_FALSE(LlegeixDescriptorComplement(arrel.file(QStringLiteral("VQCMP_01.xml")), d));
    QMenu menu;
    // The same descriptor is met again through the menu, where it must leave no item.
    EXPECT_TRUE(tZ72MenuItemComplement::OmplirMenuComplements(&menu, nullptr).isEmpty());
}

TEST(AddOns, MenuGetsOneItemPerValidDescriptorAndSkipsBadOnesOnly)
{
    TempInstallRoot arrel;
    escriu(arrel.file(QStringLiteral("addon.sh")), "#!/bin/sh\n", true);
    escriu(arrel.file(QStringLiteral("VQCMP_A1.xml")),
           descriptor("<descripcion_1>Uno</descripcion_1><descripcion_2>One</descripcion_2><modulo>addon.sh</modulo>"
                      "<exclusivo>S</exclusivo>"));
    escriu(arrel.file(QStringLiteral("VQCMP_B2.xml")), "<complemento><descripcion_1>Roto</complemento>");
    escriu(arrel.file(QStringLiteral("VQCMP_C3.xml")),
           descriptor("<descripcion_2>Dos</descripcion_2><modulo>addon.sh</modulo>"));
    escriu(arrel.file(QStringLiteral("VQCMP_D4.xml")),
           descriptor("<descripcion_1>Falta</descripcion_1><modulo>falta.sh</modulo>"));
    // The name has another prefix, so its valid content must not matter.
    escriu(arrel.file(QStringLiteral("KDCMP_E5.xml")),
           descriptor("<descripcion_1>Otro</descripcion_1><modulo>addon.sh</modulo>"));
    // A folder whose name looks like a descriptor must not become an item either.
    QDir(arrel.path()).mkdir(QStringLiteral("VQCMP_F6.xml"));

    QMenu menu;
    // Disabled beforehand, so the later check shows that filling the menu enables it.
    menu.setEnabled(false);
    QList<int> accessos;
    // The callback gets the operation code of each item added, in menu order.
    const auto items =
        tZ72MenuItemComplement::OmplirMenuComplements(&menu, nullptr, [&](int codi) { accessos << codi; });
    // An ASSERT, because the lines below index both items.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.isEnabled());
    // A1 gives 1000 + 100 and C3 gives 1200 + 300, each added to 100000.
    EXPECT_EQ(accessos, (QList<int>{101100, 101500}));
    EXPECT_EQ(items[0]->Descripcion_1, QStringLiteral("Uno"));
    EXPECT_TRUE(items[0]->Exclusivo);
    EXPECT_EQ(DonaTag(items[0]), 101100);
    EXPECT_EQ(items[1]->Descripcion_1, QStringLiteral("Dos"));
    EXPECT_EQ(items[1]->Descripcion_2, QStringLiteral("Dos"));
    EXPECT_FALSE(items[1]->Exclusivo);

    // Language 2 shows the second description, every other language the first.
    struct Case { int idioma; const char* text; };
    // The same menu goes from language 3 to 2 and then to 1, which also shows that the first
    // description comes back.
    for (const Case& c : {Case{3, "Uno"}, Case{2, "One"}, Case{1, "Uno"}}) {
        tZ72Idioma idioma;
        idioma.NumIdioma = c.idioma;
        PosaIdioma(&menu, idioma);
        EXPECT_EQ(items[0]->text(), QString::fromUtf8(c.text)) << c.idioma;
    }
}

// Holds a screen and a restored main window that the tests alter before they ask for the switches.
class ParametresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // First the whole screen, then the work area: 40 pixels less in height, as with a task bar
        // at the bottom.
        entorn.pantalla = {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
        entorn.monitor = entorn.pantalla;
        EstatFinestraPrincipal f;
        f.marc = QRect(10, 20, 800, 600);
        f.client = QSize(790, 560);
        f.visible = true;
        entorn.principal = f;
    }
    // The provider captures this, so it is removed before the fixture is destroyed.
    void TearDown() override { SetEntornPantallaProvider({}); }
    QStringList parametres(const QStringList& args)
    {
        // The provider stays set after the call, so DonaAmpladaClientPrincipal can be compared
        // with the switches under the same screen.
        SetEntornPantallaProvider([this] { return entorn; });
        return ParametresComplement(args, QStringLiteral("USU1"), 77, entorn);
    }
    EntornPantalla entorn;
};

TEST_F(ParametresTest, ServerSwitchesUserHandleAndPlacementOfARestoredWindow)
{
    // The switch comes back in capitals and its value without outer blanks, and it precedes the
    // user and the handle. /OTRO does not appear between them.
    const QStringList p = parametres({QStringLiteral("/servidor=  host1:3050 "), QStringLiteral("/OTRO")});
    ASSERT_GE(p.size(), 3);
    EXPECT_EQ(p.mid(0, 5), (QStringList{QStringLiteral("/SERVIDOR=host1:3050"), QStringLiteral("USU1"),
                                        QStringLiteral("/handle_parent=77"), QStringLiteral("/LEFT:10"),
                                        QStringLiteral("/TOP:20")}));
    EXPECT_EQ(p.at(5), QStringLiteral("/CLIENTWIDTH:%1").arg(DonaAmpladaClientPrincipal()));
    // The client height of 560 plus 36, so /CLIENTHEIGHT:596.
    EXPECT_EQ(p.at(6), QStringLiteral("/CLIENTHEIGHT:%1").arg(560 + 19 + 17));
    EXPECT_EQ(p.last(), QStringLiteral("/RESTAURADA"));
    EXPECT_FALSE(p.contains(QStringLiteral("/PANTALLA2")));
    for (const QString& a : p)
        EXPECT_FALSE(a.startsWith(QLatin1String("/PSW"))) << a.toStdString();
}

TEST_F(ParametresTest, MaximisedWindowOnASecondMonitorWithoutTaskBar)
{
    // The second screen lies to the right of the first. Its work area equals its whole area, which
    // means no task bar.
    entorn.monitor = {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
    entorn.principal->maximitzada = true;
    entorn.ajudaAcoblada = true;
    const QStringList p = parametres({});
    EXPECT_EQ(p.at(0), QStringLiteral("USU1"));
    EXPECT_TRUE(p.contains(QStringLiteral("/PANTALLA2")));
    // The position comes from the monitor, not from the window frame, whose left edge is still 10.
    EXPECT_TRUE(p.contains(QStringLiteral("/LEFT:1920")));
    EXPECT_TRUE(p.contains(QStringLiteral("/TOP:4")));  // the sizing frame added: no task bar there
    EXPECT_TRUE(p.contains(QStringLiteral("/HELPDOCKED")));
    EXPECT_FALSE(p.contains(QStringLiteral("/RESTAURADA")));
}

TEST_F(ParametresTest, NoMainWindowGivesNoPlacement)
{
    // Without a main window only the user and the handle are left.
    entorn.principal.reset();
    EXPECT_EQ(parametres({}), (QStringList{QStringLiteral("USU1"), QStringLiteral("/handle_parent=77")}));
}

TEST(AddOns, AddOnGetsTheSwitchesAndNothingSecret)
{
    TempInstallRoot arrel;
    QTemporaryDir sortida;
    const QString out = sortida.filePath(QStringLiteral("run"));
    escriuComplement(arrel, out);
    const QStringList parametres{QStringLiteral("/SERVIDOR=host1"), QStringLiteral("USU1"),
                                 QStringLiteral("/handle_parent=0"), QStringLiteral("/RESTAURADA")};
    // The files the script writes are read straight after this, so the test relies on the call
    // returning only when the script has finished.
    ASSERT_TRUE(LlancaComplement(QStringLiteral("addon.sh"), parametres));
    // The script prints one argument per line, so this compares their number, order and exact
    // text.
    EXPECT_EQ(llegeix(out + QStringLiteral(".args")), parametres.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // No password nor hash in its environment or on its command line.
    const QString entorn = llegeix(out + QStringLiteral(".env"));
    // Checked first, because a missing file would read as empty and let the absence checks below
    // pass.
    EXPECT_FALSE(entorn.isEmpty());
    for (const char* secret : {"QUORVA_PSW", "pbkdf2", "PSW="})
        EXPECT_FALSE(entorn.contains(QLatin1String(secret))) << secret;
    const QString cmdline = llegeix(out + QStringLiteral(".cmdline"));
    // Finding the user shows that the command line was really recorded before the absence of /PSW
    // is checked.
    EXPECT_TRUE(cmdline.contains(QLatin1String("USU1")));
    EXPECT_FALSE(cmdline.contains(QLatin1String("/PSW")));
}

TEST(AddOns, ExecutablesOutsideTheInstallRootAreNotStarted)
{
    TempInstallRoot arrel;
    QTemporaryDir fora;
    const QString out = fora.filePath(QStringLiteral("run"));
    // If it were started, this script would leave a file behind, so the last check does not depend
    // on the return values.
    escriu(fora.filePath(QStringLiteral("alien.sh")), "#!/bin/sh\ntouch '" + out.toUtf8() + "'\n", true);
    EXPECT_FALSE(LlancaComplement(fora.filePath(QStringLiteral("alien.sh")), {}));
    // The second try begins with the install path and leaves it again through .. to reach the
    // other folder.
    EXPECT_FALSE(LlancaComplement(QStringLiteral("C:\\TOVRANE\\..\\") + QFileInfo(fora.path()).fileName() +
                                      QStringLiteral("\\alien.sh"),
                                  {}));
    EXPECT_FALSE(QFile::exists(out));
}

}
