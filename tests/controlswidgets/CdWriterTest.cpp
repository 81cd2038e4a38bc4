/*
 * Runs the burning component TCDBurner and its free helper functions against a faked machine, so
 * no real drive is needed. The fixture points the staging folder, the drive table and the device
 * folder into a temporary directory through SetEntornCDRW, and each test then writes the files it
 * wants detection to find. That environment is shared by the whole process and the drive read from
 * the table is remembered, so the table must be written before the first query or the environment
 * set again. Files go from AddFile or AddFolder into a list, then into one flat staging folder,
 * and last into an ISO image written by xorriso.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Util.Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's optical-drive table: one column per drive, newest first.
QByteArray taulaCdrom(const QByteArray& noms, const QByteArray& escriuCDR)
{
    // Columns are separated by tabs, so names "sr1\tsr0" with flags "1\t0" make sr1 a writer and
    // sr0 a reader. Both write rows get the same flags, so no test drive can write CD-R but not
    // CD-RW. The speed and multisession rows keep two columns even when one drive is named.
    return "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
           "drive name:\t\t" + noms + "\n"
           "drive speed:\t\t24\t24\n"
           "Can read multisession:\t1\t1\n"
           "Can write CD-R:\t\t" + escriuCDR + "\n"
           "Can write CD-RW:\t" + escriuCDR + "\n";
}

// A staging folder, a fake drive table and a fake device folder for each test.
class CdWriter : public ::testing::Test {
protected:
    // Only the device folder is created here. The drive table stays absent, so a test starts with
    // no writer, and the staging folder is left for the component to create, since its permissions
    // are tested too.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fEntorn.CarpetaGravacio = fDir.filePath(QStringLiteral("staging"));
        fEntorn.FitxerInfoCDROM = fDir.filePath(QStringLiteral("cdrom-info"));
        fEntorn.CarpetaDispositius = fDir.filePath(QStringLiteral("dev"));
        QDir().mkpath(fEntorn.CarpetaDispositius);
        // The paths must be filled in before this call. It also drops the drive remembered by an
        // earlier test, which would otherwise leak into this one.
        SetEntornCDRW(fEntorn);
    }
    // Puts back a default environment, because the temporary folder is deleted with the fixture
    // and later tests in this process must not point into it.
    void TearDown() override { SetEntornCDRW(tZ72EntornCDRW()); }

    QString fitxer(const QString& nom) const { return fDir.filePath(nom); }

    QTemporaryDir fDir;
    // Kept as a member so that a test can install it again to force a new detection, or copy it
    // and change a single field.
    tZ72EntornCDRW fEntorn;
    // A parentless widget counts as a window, which is the kind of owner the burner demands.
    QWidget fFinestra;
};

TEST_F(CdWriter, WithoutWriterIsNotEquippedAndDetectsOnlyOnce)
{
    TCDBurner burner(&fFinestra);
    EXPECT_FALSE(burner.Equipped());
    EXPECT_EQ(burner.LastError(), QStringLiteral("No CD Burner was found"));
    EXPECT_TRUE(burner.BurnerDrive().isEmpty());
    // The path ends in a slash, and other tests rely on that when they append a file name directly
    // to it.
    EXPECT_TRUE(burner.BurnArea().endsWith(QStringLiteral("/staging/")));

    EXPECT_TRUE(DonaLletraUnitatGravadora().isEmpty());
    // The free function gives an empty folder while there is no writer, although the burner itself
    // already has its staging path.
    EXPECT_TRUE(DonaCarpetaGravacioCD().isEmpty());
    // A writer that turns up later is not seen: the answer is kept for the run.
    EscriuFitxer(fEntorn.FitxerInfoCDROM, taulaCdrom("sr0", "1"));
    // An empty regular file is enough to play the device node.
    EscriuFitxer(fEntorn.CarpetaDispositius + QStringLiteral("/sr0"), QByteArray());
    EXPECT_TRUE(DonaLletraUnitatGravadora().isEmpty());
    SetEntornCDRW(fEntorn);  // a new environment detects again
    EXPECT_EQ(DonaLletraUnitatGravadora(), fEntorn.CarpetaDispositius + QStringLiteral("/sr0"));
    EXPECT_EQ(DonaCarpetaGravacioCD(), burner.BurnArea());
}

TEST_F(CdWriter, ReadsTheWriterFromTheKernelTable)
{
    struct Cas {
        QByteArray noms, escriu;
        QString esperat;
    };
    // With two writers the last column wins: "sr1\tsr0" with "1\t1" gives sr0. With "1\t0" only
    // sr1 can write, so it is chosen. In the last row the one writer has a path as its name and
    // sr0 cannot write, so nothing is left to return.
    const Cas casos[] = {
        {"sr1\tsr0", "1\t1", QStringLiteral("/dev/sr0")},
        {"sr1\tsr0", "1\t0", QStringLiteral("/dev/sr1")},
        {"sr0", "0", QString()},
        {"../x\tsr0", "1\t0", QString()},  // a name that is not a device name is never used
    };
    for (const Cas& c : casos) {
        EscriuFitxer(fEntorn.FitxerInfoCDROM, taulaCdrom(c.noms, c.escriu));
        // This function takes the table as an argument and answers with a /dev path, whereas
        // DonaLletraUnitatGravadora uses the device folder of the environment.
        EXPECT_EQ(DetectaUnitatGravadora(fEntorn.FitxerInfoCDROM), c.esperat) << c.noms.constData();
    }
    EXPECT_TRUE(DetectaUnitatGravadora(fitxer(QStringLiteral("missing"))).isEmpty());
}

TEST_F(CdWriter, ReportsEachReasonForNotBeingEquipped)
{
    // The three burners below differ in one condition each: first the device file is absent, then
    // everything is present, then the xorriso program is absent.
    EscriuFitxer(fEntorn.FitxerInfoCDROM, taulaCdrom("sr0", "1"));
    {
        TCDBurner burner(&fFinestra);  // the device file is not there
        EXPECT_FALSE(burner.Equipped());
        EXPECT_EQ(burner.LastError(), QStringLiteral("CD Recording not enabled on Burn drive."));
    }
    // The next burner notices this file without a new SetEntornCDRW call. Only the drive name from
    // the table is remembered; the presence of the device is checked again for a new burner.
    EscriuFitxer(fEntorn.CarpetaDispositius + QStringLiteral("/sr0"), QByteArray());
    {
        TCDBurner burner(&fFinestra);
        EXPECT_TRUE(burner.Equipped());
        EXPECT_EQ(burner.BurnerDrive(), fEntorn.CarpetaDispositius + QStringLiteral("/sr0"));
    }
    // Everything but the program path stays valid, so the error can only come from xorriso. The
    // message goes on after the colon, hence the comparison of its start alone.
    tZ72EntornCDRW senseXorriso = fEntorn;
    senseXorriso.Xorriso = fitxer(QStringLiteral("no-such-xorriso"));
    SetEntornCDRW(senseXorriso);
    TCDBurner burner(&fFinestra);
    EXPECT_FALSE(burner.Equipped());
    EXPECT_TRUE(burner.LastError().startsWith(QStringLiteral("No XP Compatible CDR API present: ")));
}

TEST_F(CdWriter, MustBeOwnedByAWindow)
{
    QWidget fill(&fFinestra);
    QObject objecte;
    // The owners are null, a widget that is a child and so not a window, and an object that is no
    // widget. The casts give the list a single element type.
    for (QObject* propietari : {static_cast<QObject*>(nullptr), static_cast<QObject*>(&fill), &objecte}) {
        try {
            TCDBurner burner(propietari);
            ADD_FAILURE() << "created without a window";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error: Component must be owned by TForm"));
        }
    }
}

TEST_F(CdWriter, StagingFolderIsPrivateWhateverTheUmask)
{
    // With a umask of 0 the system removes no permission bits, so a folder made with default
    // rights would come out as 0777. The check for 0700 passes only if the component restricts the
    // folder itself.
    const mode_t abans = ::umask(0);
    {
        TCDBurner burner(&fFinestra);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(burner.BurnArea()).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions together with setuid, setgid
        // and sticky, so none of those may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    ::umask(abans);
}

TEST_F(CdWriter, CountsEachFileOnce)
{
    EscriuFitxer(fitxer(QStringLiteral("a/dades.txt")), QByteArray(1000, 'a'));
    EscriuFitxer(fitxer(QStringLiteral("b/dades.txt")), QByteArray(300, 'b'));  // same name, other folder
    EscriuFitxer(fitxer(QStringLiteral("a/altre.bin")), QByteArray(50, 'c'));
    // On Unix this makes a symbolic link, while the next call makes a hard link. The first is
    // recognised by resolving the path; the second has a path of its own and can only be matched
    // by file identity.
    ASSERT_TRUE(QFile::link(fitxer(QStringLiteral("a/dades.txt")), fitxer(QStringLiteral("enllac.txt"))));
    ASSERT_EQ(::link(QFile::encodeName(fitxer(QStringLiteral("a/altre.bin"))).constData(),
                     QFile::encodeName(fitxer(QStringLiteral("dur.bin"))).constData()),
              0);

    TCDBurner burner(&fFinestra);
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("a/dades.txt"))));
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("a/dades.txt"))));  // twice
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("a/../a/dades.txt"))));
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("enllac.txt"))));  // a link to it
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("a/altre.bin"))));
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("dur.bin"))));  // a second name of it
    // Six accepted calls leave two entries, 1000 bytes of dades.txt and 50 of altre.bin. AddFile
    // returns true for a repeated file, so true does not mean that the list grew.
    EXPECT_EQ(burner.FilesToBurn().size(), 2);
    EXPECT_EQ(burner.BurnSize(), 1050);
    // Only the first of two files with one name reaches the flat staging folder.
    EXPECT_TRUE(burner.AddFile(fitxer(QStringLiteral("b/dades.txt"))));
    // The 300 bytes of b/dades.txt are left out, because the name dades.txt is already taken by
    // the 1000-byte file.
    EXPECT_EQ(burner.BurnSize(), 1050);
    EXPECT_FALSE(burner.AddFile(fitxer(QStringLiteral("missing.txt"))));
    // A folder is refused here; AddFolder is the call for it.
    EXPECT_FALSE(burner.AddFile(fitxer(QStringLiteral("a"))));

    // A file already staged is counted there, not a second time.
    EscriuFitxer(burner.BurnArea() + QStringLiteral("dades.txt"), QByteArray(1000, 'a'));
    EXPECT_EQ(burner.BurnSize(), 1050);
    // This file was never added to the list, yet it lies in the staging folder and would be
    // burned, so its 7 bytes count: 1050 + 7 = 1057.
    EscriuFitxer(burner.BurnArea() + QStringLiteral("vell.txt"), QByteArray(7, 'v'));
    EXPECT_EQ(burner.BurnSize(), 1057);

    EXPECT_TRUE(burner.ClearFiles());
    EXPECT_TRUE(burner.FilesToBurn().isEmpty());
    EXPECT_EQ(burner.BurnSize(), 0);
    // Hidden entries are included in the check, so a leftover dot file would make it fail.
    EXPECT_TRUE(QDir(burner.BurnArea()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(CdWriter, AddFolderListsFilesRecursivelyWithoutFollowingLinkedFolders)
{
    EscriuFitxer(fitxer(QStringLiteral("arbre/u.txt")), "u");
    EscriuFitxer(fitxer(QStringLiteral("arbre/.ocult")), "o");
    EscriuFitxer(fitxer(QStringLiteral("arbre/sub/dos.txt")), "dos");
    // The link points back to its own ancestor, so a walk that followed it would find the same
    // files again and again.
    ASSERT_TRUE(QFile::link(fitxer(QStringLiteral("arbre")), fitxer(QStringLiteral("arbre/sub/bucle"))));
    TCDBurner burner(&fFinestra);
    EXPECT_FALSE(burner.AddFolder(fitxer(QStringLiteral("cap"))));
    EXPECT_TRUE(burner.AddFolder(fitxer(QStringLiteral("arbre"))));
    QStringList noms;
    for (const QString& f : burner.FilesToBurn())
        noms << QFileInfo(f).fileName();
    // Sorting makes the comparison independent of the order in which the folder is walked.
    noms.sort();
    EXPECT_EQ(noms, (QStringList{QStringLiteral(".ocult"), QStringLiteral("dos.txt"), QStringLiteral("u.txt")}));
}

TEST_F(CdWriter, EmptyingTheStagingFolderRefusesBadPathsAndNeverFollowsLinks)
{
    try {
        BuidaCarpeta(QString());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ASSERT FAILED:  Will not EmptyFolder without explicit path."));
    }
    try {
        BuidaCarpeta(fitxer(QStringLiteral("no-such-folder")));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ASSERT FAILED:  Folder not Found"));
    }
    EscriuFitxer(fitxer(QStringLiteral("fora/important.txt")), "keep");
    EscriuFitxer(fitxer(QStringLiteral("buida/a/b/c.txt")), "c");
    EscriuFitxer(fitxer(QStringLiteral("buida/d.txt")), "d");
    ASSERT_TRUE(QFile::link(fitxer(QStringLiteral("fora")), fitxer(QStringLiteral("buida/enllac"))));
    EXPECT_EQ(BuidaCarpeta(fitxer(QStringLiteral("buida"))), 0);
    // On Unix the System filter also lists broken links and special files, which would otherwise
    // go unnoticed.
    EXPECT_TRUE(QDir(fitxer(QStringLiteral("buida"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo::exists(fitxer(QStringLiteral("fora/important.txt"))));
}

TEST_F(CdWriter, XorrisoArgumentsKeepEachPathWhole)
{
    // Spaces, semicolons and $(...) would be split or run by a shell. As elements of an argument
    // list they must reach xorriso unchanged.
    const QString carpeta = QStringLiteral("/tmp/st; rm -rf ~");
    EXPECT_EQ(ArgumentsXorriso(carpeta, QStringLiteral("/tmp/o $(id).iso"), true),
              (QStringList{QStringLiteral("-no_rc"), QStringLiteral("-outdev"), QStringLiteral("stdio:/tmp/o $(id).iso"),
                           QStringLiteral("-joliet"), QStringLiteral("on"), QStringLiteral("-volid"),
                           QStringLiteral("QUORVA"), QStringLiteral("-map"), carpeta, QStringLiteral("/"),
                           QStringLiteral("-commit")}));
    // The last argument selects the target: true writes to a file through "-outdev stdio:", false
    // addresses the drive with "-dev".
    const QStringList disc = ArgumentsXorriso(QStringLiteral("/tmp/st/"), QStringLiteral("/dev/sr0"), false);
    EXPECT_EQ(disc.mid(0, 3), (QStringList{QStringLiteral("-no_rc"), QStringLiteral("-dev"), QStringLiteral("/dev/sr0")}));
}

TEST_F(CdWriter, BurnsAnIsoImageWithTheStagedFiles)
{
    // Without the program the test is skipped on a workstation, but it fails under CI so that the
    // gap cannot pass unseen.
    if (QStandardPaths::findExecutable(QStringLiteral("xorriso")).isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "xorriso not installed";
        GTEST_SKIP() << "xorriso not installed";
    }
    EscriuFitxer(fitxer(QStringLiteral("docs/carta.txt")), "Hola");
    EscriuFitxer(fitxer(QStringLiteral("docs/sub/factura 1.pdf")), QByteArray(5000, 'f'));
    // If any step passed this name through a shell, it would create a file called pwned, which is
    // looked for at the end.
    const QString rar = QStringLiteral("nota; $(touch pwned).txt");
    EscriuFitxer(fitxer(QStringLiteral("docs/") + rar), "x");
    const QString iso = fitxer(QStringLiteral("copia.iso"));
    EscriuFitxer(iso, "an older image that is replaced");

    TCDBurner burner(&fFinestra);
    // There is no drive table, so only the image target set below makes the burner equipped.
    EXPECT_FALSE(burner.Equipped());
    EXPECT_FALSE(burner.SetImatgeISO(fitxer(QStringLiteral("docs"))));  // a folder is never an image
    ASSERT_TRUE(burner.SetImatgeISO(iso));
    ASSERT_TRUE(burner.Equipped());
    ASSERT_TRUE(burner.AddFolder(fitxer(QStringLiteral("docs"))));
    const qint64 mida = burner.BurnSize();
    EXPECT_EQ(mida, 4 + 5000 + 1);

    QList<int> resultats;
    burner.OnBurnDone = [&resultats](int r) { resultats << r; };
    // The burn goes on after this call returns, and its result arrives later through OnBurnDone.
    // The checks up to the wait depend on it still running.
    burner.StartBurn();
    EXPECT_TRUE(burner.IsBurning());
    burner.StartBurn();  // busy: refused at once
    // The refusal comes through the same callback, before StartBurn returns, and leaves the first
    // burn running. A -1 therefore does not mean that the current burn has failed.
    EXPECT_EQ(resultats, QList<int>{-1});
    EXPECT_FALSE(burner.ClearFiles());
    EXPECT_EQ(burner.LastError(), QStringLiteral("Cannot delete staging files while burning!"));
    // The wait keeps processing events for up to 60 seconds, so that the end of the process can be
    // noticed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !burner.IsBurning(); }, 60000));
    EXPECT_EQ(resultats, (QList<int>{-1, 0}));
    ASSERT_TRUE(burner.fOkResultat) << burner.LastError().toStdString();
    // Staged files are in the folder now; the list is still there but nothing is counted twice.
    EXPECT_EQ(burner.BurnSize(), mida);

    QProcess llista;
    llista.setWorkingDirectory(fDir.path());
    // A separate xorriso run reads the image back, so the check does not rely on what the burner
    // says about itself.
    llista.start(QStringLiteral("xorriso"), {QStringLiteral("-no_rc"), QStringLiteral("-indev"), iso,
                                             QStringLiteral("-ls")});
    ASSERT_TRUE(llista.waitForFinished(60000));
    const QString sortida = QString::fromUtf8(llista.readAllStandardOutput());
    EXPECT_EQ(llista.exitCode(), 0);
    EXPECT_TRUE(sortida.contains(QStringLiteral("'carta.txt'"))) << sortida.toStdString();
    // This file came from docs/sub but is listed beside the others, which shows the flat layout of
    // the image.
    EXPECT_TRUE(sortida.contains(QStringLiteral("'factura 1.pdf'"))) << sortida.toStdString();
    EXPECT_TRUE(sortida.contains(QLatin1Char('\'') + rar + QLatin1Char('\''))) << sortida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fitxer(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(fitxer(QStringLiteral("docs/pwned"))));

    EXPECT_TRUE(burner.ClearFiles());
    EXPECT_EQ(burner.BurnSize(), 0);
}

TEST_F(CdWriter, StartBurnWithoutWriterReportsMinusOne)
{
    TCDBurner burner(&fFinestra);
    QList<int> resultats;
    burner.OnBurnDone = [&resultats](int r) { resultats << r; };
    // With neither a writer nor an image set, the -1 arrives during the call itself, so no event
    // loop is needed.
    burner.StartBurn();
    EXPECT_EQ(resultats, QList<int>{-1});
    EXPECT_FALSE(burner.IsBurning());
}

}  // namespace
