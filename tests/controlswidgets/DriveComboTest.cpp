/*
 * Tests the drive list from the text of a mount table up to the combo the user opens, along with
 * the watcher that reports volumes coming and going. Everything runs against files in a temporary
 * folder: the tests rewrite the mount table, then build the list or call Comprova and compare the
 * result. The optical drive environment, HOME and the interface texts are shared by the whole
 * process, so the fixture installs fakes in SetUp and replaces them in TearDown.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.DemoUnitats.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.TreeCarpetes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Only "/" and "/mnt/nas" of these lines reach the list, so a test that writes this table alone
// expects two drives. The mount point with a semicolon cannot be carried because the semicolon
// separates root and text inside an item.
const QByteArray kTaulaBase =
    "proc /proc proc rw,relatime 0 0\n"
    "sysfs /sys sysfs rw,relatime 0 0\n"
    "tmpfs /dev/shm tmpfs rw,relatime 0 0\n"
    "/dev/fakeroot / ext4 rw,relatime 0 0\n"
    "/dev/fakeboot /boot/efi vfat rw 0 0\n"
    "/dev/fakeroot /etc/hosts ext4 rw 0 0\n"
    "/dev/loop7 /snap/core/11 squashfs ro 0 0\n"
    "/dev/fakeweird /datos;raros ext4 rw 0 0\n"
    "nas:/export /mnt/nas nfs4 rw 0 0\n";
// A mount table writes a space in a path as the octal escape \040. The doubled backslash keeps
// that escape in the file, and the reader has to decode it to arrive at kArrelUSB.
const QByteArray kLiniaUSB = "/dev/fakeusb1 /media/ana/USB\\040KEY vfat rw,nosuid 0 0\n";
const QString kArrelUSB = QStringLiteral("/media/ana/USB KEY");

// Reduces items to their roots, so the tests can compare which drives are listed, and in what
// order, without their codes and texts.
QStringList arrels(const QStringList& items)
{
    QStringList r;
    for (const QString& i : items)
        r << DonaArrelItemDiscs(i);
    return r;
}

// A fake machine: its mount table, its optical drives, its home and install folders, and the
// interface texts the list shows.
class DriveCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below is built from this folder, so nothing else makes sense if it could not
        // be created.
        ASSERT_TRUE(fDir.isValid());
        fTaula = fDir.filePath(QStringLiteral("mounts"));
        EscriuFitxer(fTaula, kTaulaBase + "/dev/fakecd /media/ana/DVD iso9660 ro 0 0\n" + kLiniaUSB);
        // These paths are only named here. The drive information is written by posaGravadora, so a
        // test that does not call it runs on a machine without a CD writer.
        fCdrom.FitxerInfoCDROM = fDir.filePath(QStringLiteral("cdrom-info"));
        fCdrom.CarpetaDispositius = fDir.filePath(QStringLiteral("dev"));
        fCdrom.CarpetaGravacio = fDir.filePath(QStringLiteral("staging"));
        SetEntornCDRW(fCdrom);
        fHomeAnterior = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(fDir.filePath(QStringLiteral("home"))));
        QDir().mkpath(fDir.filePath(QStringLiteral("home")));
        // Each line is a text number, a tab and the text. The file name follows from the library
        // "ZD" and language 1 passed to ObraLlibreria. The escapes are the UTF-8 bytes of an
        // accented o; the letter n after them is no hexadecimal digit, so the last escape ends
        // where it should.
        EscriuFitxer(fDir.filePath(QStringLiteral("lang/ZDLANG01.txt")),
               "197\tContabilizar directamente\n198\tCarpeta del programa\n199\tCorreo electr\xc3\xb3nico\n");
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZD"), false, 1, fDir.filePath(QStringLiteral("lang/"))));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture members are destroyed, so the library is closed while
        // its folder still exists.
        Idioma().TancaLlibreria();
        Idioma().Programa2B.clear();
        Idioma().NumIdioma = -1;
        qputenv("HOME", fHomeAnterior);
        SetEntornCDRW(tZ72EntornCDRW());
    }

    // Makes sr5 a usable CD writer whose disc is the DVD of the table.
    QString posaGravadora()
    {
        EscriuFitxer(fCdrom.FitxerInfoCDROM, "drive name:\t\tsr5\nCan write CD-R:\t\t1\n");
        const QString dispositiu = fCdrom.CarpetaDispositius + QStringLiteral("/sr5");
        EscriuFitxer(dispositiu, QByteArray());
        // The DVD line now names the sr5 device in place of /dev/fakecd, which makes the mounted
        // disc and the writer one and the same drive.
        EscriuFitxer(fTaula, kTaulaBase + dispositiu.toUtf8() + " /media/ana/DVD iso9660 ro 0 0\n" + kLiniaUSB);
        SetEntornCDRW(fCdrom);
        return dispositiu;
    }

    // Removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir fDir;
    QString fTaula;
    tZ72EntornCDRW fCdrom;
    QByteArray fHomeAnterior;
    // The install folder of the fake machine; the special list reads its add-on descriptors from
    // here.
    testsupport::TempInstallRoot fInstal;
};

TEST_F(DriveCombo, ReadsTheStorageVolumesOfTheMountTable)
{
    const QList<tZ72Unitat> unitats = LlegeixTaulaMuntatges(fTaula);
    QStringList punts;
    for (const tZ72Unitat& u : unitats)
        punts << u.Arrel;
    // Kernel and memory file systems, system folders, files bound into place, snaps and names
    // the list cannot carry are left out.
    ASSERT_EQ(punts, (QStringList{QStringLiteral("/"), QStringLiteral("/mnt/nas"), QStringLiteral("/media/ana/DVD"),
                                  kArrelUSB}));
    // The indexes are safe to use because the ASSERT above stops the test unless there are exactly
    // four volumes, in table order.
    EXPECT_EQ(unitats.at(0).Tipus, tZ72TipusUnitat::Fixa);
    EXPECT_EQ(unitats.at(1).Tipus, tZ72TipusUnitat::Xarxa);
    EXPECT_EQ(unitats.at(2).Tipus, tZ72TipusUnitat::CD);
    EXPECT_EQ(unitats.at(3).Tipus, tZ72TipusUnitat::Extraible);
    EXPECT_EQ(unitats.at(3).Dispositiu, QStringLiteral("/dev/fakeusb1"));
    EXPECT_EQ(unitats.at(3).Nom, QStringLiteral("USB KEY (/media/ana/USB KEY)"));
    EXPECT_EQ(unitats.at(3).Icona, int(IconaDiscExtraible));
    EXPECT_TRUE(LlegeixTaulaMuntatges(fDir.filePath(QStringLiteral("missing"))).isEmpty());
}

// Runs each combination of options on a new combo, so no setting carries over between cases. The
// order of the cases matters: posaGravadora rewrites the table for the rest of the test, so the
// cases without a writer have to come before those with one.
TEST_F(DriveCombo, ListsTheDrivesTheOptionsAskFor)
{
    struct Cas {
        const char* nom;
        bool removibles, escriptura, cd, cdrw, ambGravadora;
        QStringList esperat;
    };
    const QString sr5 = fCdrom.CarpetaDispositius + QStringLiteral("/sr5");
    const QString arrel = QStringLiteral("/"), nas = QStringLiteral("/mnt/nas"), dvd = QStringLiteral("/media/ana/DVD");
    // With MostraNomesRemovibles false the DVD is listed even though MostraCD is false. With it
    // true, MostraElsQueShiPotEscriure brings in the fixed and network drives but not the DVD.
    // Once sr5 is the writer, the DVD's mount point disappears from the list and the device path
    // comes last instead.
    const Cas casos[] = {
        {"defaults: fixed and network drives are writable, the CD is not listed", true, true, false, false, false,
         {arrel, nas, kArrelUSB}},
        {"only removable", true, false, false, false, false, {kArrelUSB}},
        {"with CD drives", true, false, true, false, false, {dvd, kArrelUSB}},
        {"every drive", false, true, false, false, false, {arrel, nas, dvd, kArrelUSB}},
        {"the writer as CD-RW", true, false, false, true, true, {kArrelUSB, sr5}},
        {"the writer is a CD drive otherwise", true, true, false, false, true, {arrel, nas, kArrelUSB}},
        {"every drive, the writer included", false, false, false, false, true, {arrel, nas, kArrelUSB, sr5}},
    };
    for (const Cas& c : casos) {
        if (c.ambGravadora)
            posaGravadora();
        TZ72ComboDiscs combo;
        combo.SetFitxerMuntatges(fTaula);
        combo.MostraNomesRemovibles = c.removibles;
        combo.MostraElsQueShiPotEscriure = c.escriptura;
        combo.MostraCD = c.cd;
        combo.MostraCDRW = c.cdrw;
        combo.ConstrueixLlista();
        EXPECT_EQ(arrels(combo.Items()), c.esperat) << c.nom;
        EXPECT_EQ(combo.currentIndex(), 0) << c.nom;
        if (c.cdrw) {
            // The writer's root is its device path, not a mount point. The item reads as code
            // 0002, three more digits, the root, a semicolon and the text.
            EXPECT_EQ(combo.Items().last(), QStringLiteral("0002020") + sr5 + QStringLiteral(";CD-RW (sr5:)"));
        }
    }
    EXPECT_EQ(DonaLletraUnitatGravadora(), sr5);
}

// An item is one string: a four-digit code, an optional root, a semicolon and the text. The drive
// items carry three more digits before the root, while "9994/home/ana/Dropbox/" starts its root
// right after the code. The root loses its closing slash unless it is "/" itself, a colon stays
// part of the text, and a string without a semicolon gives code 0 and empty parts.
TEST_F(DriveCombo, ItemsCarryCodeRootAndText)
{
    struct Cas {
        QString item;
        int codi;
        QString arrel, text;
    };
    const Cas casos[] = {
        {QStringLiteral("0001020/media/ana/USB KEY;USB KEY (/media/ana/USB KEY)"), 1, kArrelUSB,
         QStringLiteral("USB KEY (/media/ana/USB KEY)")},
        {QStringLiteral("0000020/;/"), 0, QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("9994/home/ana/Dropbox/;DropBox"), 9994, QStringLiteral("/home/ana/Dropbox"),
         QStringLiteral("DropBox")},
        {QStringLiteral("9999;Correo"), 9999, QString(), QStringLiteral("Correo")},
        {QStringLiteral("9901;C1:Otra"), 9901, QString(), QStringLiteral("C1:Otra")},
        {QStringLiteral("abc"), 0, QString(), QString()},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(DonaCodiItemDiscs(c.item), c.codi) << c.item.toStdString();
        EXPECT_EQ(DonaArrelItemDiscs(c.item), c.arrel) << c.item.toStdString();
        EXPECT_EQ(DonaTextItemDiscs(c.item), c.text) << c.item.toStdString();
    }
}

TEST_F(DriveCombo, SpecialListOrdersOptionsCloudMailAndAddOnsAndSkipsBrokenDescriptors)
{
    const QString dropbox = fDir.filePath(QStringLiteral("home/Dropbox"));
    QDir().mkpath(dropbox);
    // The Dropbox folder is taken from the "path" entry of this file under the fake HOME.
    EscriuFitxer(fDir.filePath(QStringLiteral("home/.dropbox/info.json")),
           "{\"personal\": {\"path\": \"" + dropbox.toUtf8() + "\"}}");
    const QString arrel = fInstal.path() + QLatin1Char('/');
    // The blanks around the code and the description are trimmed, giving "AB:Contaplus". With
    // language 1 the text comes from descripcion_1.
    EscriuFitxer(arrel + QStringLiteral("JXCMP_01.XML"),
           "<?xml version=\"1.0\"?><complemento><codigocontabilizacion> AB </codigocontabilizacion>"
           "<descripcion_1> Contaplus </descripcion_1><descripcion_2>Contaplus CA</descripcion_2></complemento>");
    EscriuFitxer(arrel + QStringLiteral("JXCMP_02.XML"), "<complemento><codigocontabilizacion>ZZ</codigo");  // broken
    // A code of three letters gives no item, and neither does the next descriptor, which has no
    // descripcion_1.
    EscriuFitxer(arrel + QStringLiteral("JXCMP_03.XML"),
           "<complemento><codigocontabilizacion>ABC</codigocontabilizacion>"
           "<descripcion_1>Tres letras</descripcion_1></complemento>");
    EscriuFitxer(arrel + QStringLiteral("JXCMP_04.XML"),
           "<complemento><codigocontabilizacion>D4</codigocontabilizacion>"
           "<descripcion_2>Solo catalan</descripcion_2></complemento>");
    // The lower-case extension is accepted. This is the second usable descriptor, so it gets code
    // 9901: the codes count the accepted descriptors and ignore the number in the file name.
    EscriuFitxer(arrel + QStringLiteral("JXCMP_05.xml"),
           "<complemento><codigocontabilizacion>C1</codigocontabilizacion>"
           "<descripcion_1>Otra</descripcion_1></complemento>");
    // Expanded, the entity would give the two-letter code EE, yet this descriptor must add nothing
    // to the list.
    EscriuFitxer(arrel + QStringLiteral("JXCMP_06.XML"),
           "<!DOCTYPE complemento [<!ENTITY e \"EE\">]><complemento><codigocontabilizacion>&e;"
           "</codigocontabilizacion><descripcion_1>Entidad</descripcion_1></complemento>");
    // The content is valid, but the file name has one digit where the others have two, and the
    // descriptor is left out.
    EscriuFitxer(arrel + QStringLiteral("JXCMP_7.XML"),
           "<complemento><codigocontabilizacion>S7</codigocontabilizacion>"
           "<descripcion_1>Nombre corto</descripcion_1></complemento>");

    TZ72ComboDiscs combo;
    combo.SetFitxerMuntatges(fTaula);
    // As the question dialogs set up their special destination list.
    combo.MostraCD = false;
    combo.MostraCDRW = false;
    combo.MostraCorreuElectronic = true;
    combo.MostraElsQueShiPotEscriure = false;
    combo.MostraNomesRemovibles = true;
    combo.MostraComptabilitzacionsEspecials = true;
    // Numbers of texts in the language file written by SetUp. Text 197 heads the list with code
    // 9998; text 198 comes after the mail item with code 9997.
    combo.NumTextPrimeraOpcioEspecial = 197;
    combo.NumTextUltimaOpcioEspecial = 198;
    combo.ConstrueixLlista();
    EXPECT_EQ(combo.Items(),
              (QStringList{QStringLiteral("9998;Contabilizar directamente"),
                           QStringLiteral("0001020/media/ana/USB KEY;USB KEY (/media/ana/USB KEY)"),
                           QStringLiteral("9994") + dropbox + QStringLiteral("/;DropBox"),
                           QStringLiteral("9999;Correo electrónico"), QStringLiteral("9997;Carpeta del programa"),
                           QStringLiteral("9900;AB:Contaplus"), QStringLiteral("9901;C1:Otra")}));
    EXPECT_EQ(combo.DropBoxPath, dropbox);
    EXPECT_FALSE(combo.DibuixDropBox.isNull());
    // The fake home has no Google Drive set up, so its picture stays null while the pictures of
    // the listed options are loaded.
    EXPECT_TRUE(combo.DibuixGoogleDrive.isNull());
    EXPECT_FALSE(combo.DibuixCorreu.isNull());
    EXPECT_FALSE(combo.DibuixPrimeraOpcioEspecial.isNull());
    EXPECT_FALSE(combo.DibuixUltimaOpcioEspecial.isNull());
    EXPECT_EQ(combo.currentIndex(), 0);

    // The combo as the user sees it, list open.
    combo.resize(300, 24);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.setCurrentIndex(2);
    combo.grab().save(QStringLiteral("/tmp/drives-combo.png"));
    combo.showPopup();
    QWidget* llista = combo.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(llista));
    const QImage imatge = llista->grab().toImage();
    imatge.save(QStringLiteral("/tmp/drives-combo-list.png"));
    // Seven items at no less than 16 pixels each, so the open list must be at least 112 pixels
    // high.
    EXPECT_GE(llista->height(), 7 * 16);
    combo.hidePopup();
}

TEST_F(DriveCombo, WatcherReportsVolumesThatComeAndGo)
{
    EscriuFitxer(fTaula, kTaulaBase);
    tZ72fComponentUSB vigilant;
    // The table as it stands now is the starting point for comparison, which is why the first
    // Comprova reports nothing.
    vigilant.SetFitxerMuntatges(fTaula);
    int arribades = 0, retirades = 0;
    vigilant.OnUSBArrival = [&](QObject* sender) {
        EXPECT_EQ(sender, &vigilant);
        ++arribades;
    };
    vigilant.OnUSBRemove = [&](QObject*) { ++retirades; };

    vigilant.Comprova();  // nothing changed
    EXPECT_EQ(arribades + retirades, 0);
    EscriuFitxer(fTaula, kTaulaBase + kLiniaUSB);
    vigilant.Comprova();
    EXPECT_EQ(arribades, 1);
    EscriuFitxer(fTaula, kTaulaBase);
    vigilant.Comprova();
    EXPECT_EQ(retirades, 1);
    // A table that cannot be read for a moment reports nothing.
    QFile::remove(fTaula);
    vigilant.Comprova();
    // Still one arrival and one removal. Taking the missing file for an empty table would have
    // reported the base volumes as removed.
    EXPECT_EQ(arribades + retirades, 2);

    // Unattended: the table is watched and polled.
    EscriuFitxer(fTaula, kTaulaBase);
    vigilant.SetFitxerMuntatges(fTaula);
    vigilant.SetIntervalSondeig(50);
    EscriuFitxer(fTaula, kTaulaBase + kLiniaUSB);
    // No call to Comprova here: the wait runs the event loop, and the second arrival must come
    // from the file watch or the 50 ms poll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return arribades == 2; }, 10000));

    // A failing handler does not stop the watch.
    vigilant.OnUSBRemove = [&](QObject*) {
        // Counts before throwing, so the check on the total proves that the handler ran and that
        // Comprova kept its exception inside.
        ++retirades;
        throw std::runtime_error("handler failed");
    };
    EscriuFitxer(fTaula, kTaulaBase);
    EXPECT_NO_THROW(vigilant.Comprova());
    EXPECT_EQ(retirades, 2);
}

TEST_F(DriveCombo, RebuildsAndSelectsTheFirstItemWhenAStickIsPlugged)
{
    EscriuFitxer(fTaula, kTaulaBase);
    TZ72ComboDiscs combo;
    combo.SetFitxerMuntatges(fTaula);
    combo.show();  // the first showing builds the list
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    EXPECT_FALSE(combo.PrimeraVegada);
    EXPECT_EQ(arrels(combo.Items()), (QStringList{QStringLiteral("/"), QStringLiteral("/mnt/nas")}));
    // Moves off the first item, so that index 0 after the stick is plugged shows the rebuild
    // selected it.
    combo.setCurrentIndex(1);
    EscriuFitxer(fTaula, kTaulaBase + kLiniaUSB);
    combo.USBNotify->Comprova();
    EXPECT_EQ(arrels(combo.Items()), (QStringList{QStringLiteral("/"), QStringLiteral("/mnt/nas"), kArrelUSB}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EscriuFitxer(fTaula, kTaulaBase);
    combo.USBNotify->Comprova();
    EXPECT_EQ(combo.count(), 2);
}

// The page is a child of the window and is deleted with it. The fixture's table is not passed to
// the page, so the test asks for filled combos without naming their drives.
TEST_F(DriveCombo, DemoPageBuildsAndShows)
{
    QWidget finestra;
    finestra.resize(780, 540);
    QWidget* pagina = CreaPaginaDemoUnitats(&finestra);
    ASSERT_NE(pagina, nullptr);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    EXPECT_EQ(pagina->findChildren<TZ72ComboDiscs*>().size(), 2);
    EXPECT_EQ(pagina->findChildren<tZ72TreeCarpetes*>().size(), 1);
    for (TZ72ComboDiscs* c : pagina->findChildren<TZ72ComboDiscs*>())
        EXPECT_GT(c->count(), 0);
    const QImage imatge = finestra.grab().toImage();
    imatge.save(QStringLiteral("/tmp/drives-demo.png"));
    QSet<QRgb> colors;
    for (int y = 0; y < imatge.height(); y += 3)
        for (int x = 0; x < imatge.width(); x += 3)
            colors.insert(imatge.pixel(x, y));
    EXPECT_GT(colors.size(), 10);
}

}  // namespace
