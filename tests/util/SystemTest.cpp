/*
 * Exercises the desktop and system helpers: colours, shading and frames, font substitution,
 * temporary files, base64, cloud folders, default applications, event pumping and sounds. Tests
 * that depend on the user's environment point HOME or the XDG variables at a temporary folder
 * through EnvVar and write the files the helpers look for. Drawing is checked by painting on a
 * small image and reading single pixels back. Font substitutions and the sound handler are
 * process-wide state, so the tests that set them also clear them before they end.
 */
#include "Z72.Util.System.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates the parent folders first, since the tests write into trees such as .dropbox/ that do not
// exist yet in a new temporary folder.
void Escriu(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Sets an environment variable while the object lives.
class EnvVar {
public:
    // Both the presence and the old value are read in the initialiser list, before the body
    // overwrites the variable. Moving them after qputenv would save the new value.
    EnvVar(const char* name, const QString& value) : fName(name), fHad(qEnvironmentVariableIsSet(name)),
        fOld(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        // A variable that was unset is removed again rather than set to an empty text, because
        // some lookups treat the two differently. Objects in one test are undone in reverse order.
        if (fHad)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }

private:
    // The pointer is kept, not the characters, so the name must outlive the object; string
    // literals do.
    const char* fName;
    bool fHad;
    QByteArray fOld;
};

}  // namespace

TEST(Colors, PaleTintsDarkeningAndHex)
{
    // Colours are 0xBBGGRR, with red in the low byte: 0x004080 is R 80, G 40, B 00. The last row
    // shows that a colour without a pale tint comes back unchanged.
    struct Clar { TColor in, out; } clars[] = {
        {0x004080, 0xCAE4FF}, {0x057A05, 0xD5FFD5}, {0x0000EA, 0xD5D5FF}, {0x800080, 0xFFDFFF},
        {0xEA7500, 0xFFEAD5}, {0x000000, 0xDDDDDD}, {0x123456, 0x123456}};
    for (const Clar& c : clars)
        EXPECT_EQ(DonaColorClar(c.in), c.out) << std::hex << c.in;

    // The amount is taken from each channel and the result is held within 0 to 255, but green
    // loses two less: 0x808080 with 10 gives 128 - 10 = 0x76 for red and blue and 128 - 8 = 0x78
    // for green. A negative amount lightens.
    struct Fosc { TColor in; int amount; TColor out; } foscs[] = {
        {0x101010, 40, 0x000000}, {0x808080, 10, 0x767876}, {0xFFFFFF, 0, 0xFFFFFF}, {0x000000, -300, 0xFFFFFF},
        {0x0A0102, 2, 0x080100}};
    for (const Fosc& c : foscs)
        EXPECT_EQ(EnfosqueixColor(c.in, c.amount), c.out) << std::hex << c.in << " " << std::dec << c.amount;

    EXPECT_EQ(ColorAHexRGB(0x0000FF), "FF0000");
    EXPECT_EQ(ColorAHexRGB(0x4B8D16), "168D4B");
    EXPECT_EQ(ColorAHexRGB(0x000001), "010000");
    EXPECT_EQ(ColorAHexRGB(clWindowText).size(), 6);
    EXPECT_EQ(QColorDeTColor(0x0000FF), QColor(255, 0, 0));
}

TEST(Colors, ProductColours)
{
    // Names are matched by exact case: the lower-case spelling and the empty name both fall back
    // to the window text colour.
    struct Case { const char* producte; TColor color; } cases[] = {
        {"QUORVA", 0x4B8D16}, {"FYRMOLA", 0x0000FF}, {"HOSKET", 0x9C578A},
        {"BLINTEX", 0x0086EE}, {"quorva", clWindowText}, {"", clWindowText}};
    for (const Case& c : cases)
        EXPECT_EQ(DonaColorPrograma(c.producte), c.color) << c.producte;
    EXPECT_EQ(DonaColorFonsInfo(), 0xE1FFFFu);
}

TEST(Drawing, BottomShadeDarkensTheThreeRowsAboveTheLastOne)
{
    QImage img(6, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter ends with this block, before the pixels are compared. Inside it the helper
        // must give back the brush it found.
        QPainter p(&img);
        p.setBrush(Qt::white);
        DibuixaOmbraInferior(p, img.rect());
        EXPECT_EQ(p.brush().color(), QColor(Qt::white));
    }
    EXPECT_EQ(QColor(img.pixel(0, 9)), QColor(Qt::white));
    // The rows going up from the last but one are darkened by 40, 25 and 10, with green two less:
    // 255 - 40 = 215 and 255 - 38 = 217. Row 9, the bottom one, stays white.
    EXPECT_EQ(QColor(img.pixel(0, 8)), QColor(215, 217, 215));
    EXPECT_EQ(QColor(img.pixel(5, 7)), QColor(230, 232, 230));
    EXPECT_EQ(QColor(img.pixel(3, 6)), QColor(245, 247, 245));
    EXPECT_EQ(QColor(img.pixel(3, 5)), QColor(Qt::white));
}

TEST(Drawing, RoundedFrameRepaintsOnlyTheCorners)
{
    QImage img(8, 8, QImage::Format_RGB32);
    // With the frame colour already in place, a pixel that differs afterwards was painted by the
    // helper. The corner pixels take the button face colour, and their neighbours along the edge
    // the pale tint of 004080 from the table in the first colour test.
    img.fill(QColor(0x80, 0x40, 0x00));  // frame colour 004080 everywhere
    {
        QPainter p(&img);
        DibuixaMarcArrodonit(p, img.rect(), 0x004080);
    }
    const QColor fons = QColorDeTColor(clBtnFace);
    const QColor clar = QColorDeTColor(0xCAE4FF);
    for (QPoint corner : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 7), QPoint(7, 7)})
        EXPECT_EQ(QColor(img.pixel(corner)), fons) << corner.x() << "," << corner.y();
    EXPECT_EQ(QColor(img.pixel(1, 0)), clar);
    EXPECT_EQ(QColor(img.pixel(7, 6)), clar);
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(0x80, 0x40, 0x00));
    EXPECT_EQ(QColor(img.pixel(3, 0)), QColor(0x80, 0x40, 0x00));
}

TEST(Fonts, ProgramFacesMapToDejaVuWhileRegistered)
{
    SetNomProgramaComplement("WB");
    RegistraFonts();
    // Qt keeps substitutions in lower case.
    EXPECT_EQ(QFont::substitute("QuenterbolixPR9").toLower(), "dejavu sans");
    EXPECT_EQ(QFont::substitute("QuenterbolixFX8").toLower(), "dejavu sans mono");
    // The lookup ignores case and accepts the name with a trailing "b"; an unknown face gives an
    // empty text.
    EXPECT_EQ(FamiliaSubstituta("quenterbolixfx8b"), "DejaVu Sans Mono");
    EXPECT_EQ(FamiliaSubstituta("Comic Sans"), "");
    EliminaFonts();
    // QFont::substitute returns the name it was given when no substitution exists, so this
    // equality proves the removal. EliminaFonts also leaves the complement name empty.
    EXPECT_EQ(QFont::substitute("QuenterbolixPR9"), "QuenterbolixPR9");
    EXPECT_EQ(DonaNomProgramaComplement(), "");
}

TEST(TempFile, WithExtensionLeavesNothingBehind)
{
    QTemporaryDir dir;
    QString tmp, pdf;
    {
        QObject owner;
        // The object belongs to its QObject parent and is deleted with it, so the test must not
        // delete it. With an extension there are two empty files of the same base name, .tmp and
        // .pdf, and both have to go.
        auto* f = new tZ72FitxerTemporal(&owner, dir.path(), "pdf");
        pdf = f->NomFitxerTemporal;
        ASSERT_FALSE(pdf.isEmpty());
        tmp = pdf.chopped(4) + ".tmp";
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith("Q8TMP"));
        EXPECT_TRUE(pdf.endsWith(".pdf"));
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_TRUE(QFileInfo::exists(tmp));
        EXPECT_EQ(QFileInfo(pdf).size(), 0);
    }  // the owner frees it
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(TempFile, NamesAreUniqueAndFailuresGiveEmptyNames)
{
    QTemporaryDir dir;
    // Declared after dir, these two are destroyed before the folder that holds their files.
    tZ72FitxerTemporal a(nullptr, dir.path());
    tZ72FitxerTemporal b(nullptr, dir.path());
    EXPECT_TRUE(a.NomFitxerTemporal.endsWith(".tmp"));
    EXPECT_NE(a.NomFitxerTemporal, b.NomFitxerTemporal);

    tZ72FitxerTemporal absent(nullptr, dir.path() + "/no/such/folder", "xml");
    EXPECT_EQ(absent.NomFitxerTemporal, "");
    EXPECT_EQ(tZ72FitxerTemporal::CreaFitxerTemporalManual(dir.path() + "/no/such/folder"), "");

    // No object owns this file, so the caller has to remove it; the successful remove also shows
    // that the file was created.
    const QString manual = tZ72FitxerTemporal::CreaFitxerTemporalManual();
    EXPECT_TRUE(manual.startsWith(QDir::tempPath() + "/Q8TMP"));
    EXPECT_TRUE(QFile::remove(manual));
}

TEST(Base64, DecodesSkippingForeignCharacters)
{
    // Characters outside the alphabet are skipped and missing padding is accepted. In the last row
    // the literal is split after \xAD because the following "a" is a hex digit and would be read
    // as part of the escape.
    struct Case { const char* in; QString out; } cases[] = {
        {"SG9sYQ==", "Hola"},
        {"SG9s\r\nYQ==", "Hola"},
        {"S*G9 sYQ", "Hola"},
        {"", ""},
        {"L2hvbWUvbWFyw61hL0Ryb3Bib3g=", QString::fromUtf8("/home/mar\xC3\xAD" "a/Dropbox")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescodificaBase64(c.in), c.out) << c.in;
}

TEST(CloudFolders, DropboxFolderFromHostDb)
{
    QTemporaryDir home;
    EnvVar h("HOME", home.path());
    QString dropbox, google, onedrive;
    EXPECT_FALSE(DonaCarpetesNuvol(dropbox, google, onedrive));
    EXPECT_EQ(dropbox, "");

    // A hash line, then the folder in base64; trailing junk that breaks the 4-character
    // grouping is dropped.
    Escriu(home.path() + "/.dropbox/host.db",
           "  0123456789abcdef\n" + QByteArray("/home/pep/Dropbox").toBase64() + "xy\n");
    EXPECT_TRUE(DonaCarpetesNuvol(dropbox, google, onedrive));
    EXPECT_EQ(dropbox, "/home/pep/Dropbox");
    EXPECT_EQ(google, "");
    EXPECT_EQ(onedrive, "");

    // host.db has to go first, so that the next answer can come from info.json alone.
    QFile::remove(home.path() + "/.dropbox/host.db");
    Escriu(home.path() + "/.dropbox/info.json", R"({"personal": {"path": "/home/pep/Caixa"}})");
    EXPECT_TRUE(DonaCarpetesNuvol(dropbox, google, onedrive));
    EXPECT_EQ(dropbox, "/home/pep/Caixa");
}

TEST(AssociatedProgram, ReadsTheDesktopsDefaultApplication)
{
    QTemporaryDir root;
    // The variables are declared after root, so the environment is restored before the folder is
    // deleted.
    EnvVar config("XDG_CONFIG_HOME", root.path() + "/config");
    EnvVar configDirs("XDG_CONFIG_DIRS", root.path() + "/etc");
    EnvVar data("XDG_DATA_HOME", root.path() + "/data");
    EnvVar dataDirs("XDG_DATA_DIRS", root.path() + "/share");
    const QString apps = root.path() + "/data/applications/";
    // The MIME database itself stays the system's.
    QDir().mkpath(root.path() + "/share");
    // XDG_DATA_DIRS now hides the system folders, and without this link an extension such as pdf
    // could not be turned into a MIME type.
    ASSERT_TRUE(QFile::link("/usr/share/mime", root.path() + "/share/mime"));

    EXPECT_EQ(DonaProgramaAssociat("pdf"), "");  // nothing registered
    EXPECT_EQ(DonaProgramaAssociat("qzqzqzq"), "");
    EXPECT_EQ(DonaProgramaAssociat(""), "");

    // The default for PDF lists absent.desktop, which has no file, before visor.desktop, so the
    // search must move on to the next entry.
    Escriu(root.path() + "/config/mimeapps.list",
           "[Added Associations]\napplication/pdf=visor.desktop;\n"
           "[Default Applications]\n"
           "application/pdf=absent.desktop;visor.desktop;\n"
           "text/csv=fantasma.desktop\n"
           "application/xml=\n");
    Escriu(apps + "visor.desktop", "[Desktop Entry]\nName=Visor\nExec=sh -c true %U\n");
    Escriu(apps + "fantasma.desktop", "[Desktop Entry]\nExec=/no/such/program %f\n");
    // The answer is the Exec line with the program resolved to its full path and the %U field code
    // removed.
    EXPECT_EQ(DonaProgramaAssociat("pdf"), QStandardPaths::findExecutable("sh") + " -c true");
    EXPECT_EQ(DonaProgramaAssociat("PDF"), QStandardPaths::findExecutable("sh") + " -c true");
    EXPECT_EQ(DonaProgramaAssociat("csv"), "");  // its program does not exist
    EXPECT_EQ(DonaProgramaAssociat("xml"), "");  // an empty entry
}

TEST(WindowsVersion, NamesOfVersionCodes)
{
    // A "64" after the letter adds " (64 Bits)" to the name of that letter; unknown and empty
    // codes share one fallback name.
    struct Case { const char* codi; const char* nom; } cases[] = {
        {"A", "Microsoft Windows 3.1"},
        {"M", "Microsoft Windows XP Profesional x64 Edition"},
        {"R", "Microsoft Windows 7"},
        {"R64", "Microsoft Windows 7 (64 Bits)"},
        {"W64", "Microsoft Windows Server 2012 R2 (64 Bits)"},
        {"Z", "Desconocido"},
        {"", "Desconocido"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NomWindowsDeCodi(c.codi), c.nom) << c.codi;
    EXPECT_FALSE(DetectaVersioWindows());
    EXPECT_EQ(DonaCodiVersioWindows(), "");
    EXPECT_FALSE(DonaNomWindows().isEmpty());
    EXPECT_LE(DonaNomOrdinador().size(), 15);
}

TEST(Events, ProcessesPendingEventsEveryNCalls)
{
    int ran = 0;
    // A queued call runs when events are processed, not here, so ran shows whether
    // ProcessaMissatgesCadaN did so.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ++ran; }, Qt::QueuedConnection);
    int counter = 0;
    ProcessaMissatgesCadaN(counter, 2);
    ProcessaMissatgesCadaN(counter, 2);
    ProcessaMissatgesCadaN(counter, 2);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(ran, 0);
    // The first three calls just count to 3. This one finds the counter above 2, processes the
    // queue and leaves the counter at 1.
    ProcessaMissatgesCadaN(counter, 2);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(ran, 1);
}

TEST(Sounds, GoThroughTheInstalledHandler)
{
    std::vector<TipusAvis> played;
    SonaAvis(TipusAvis::Error);  // no handler: nothing
    SetAvisSonorHandler([&played](TipusAvis k) { played.push_back(k); });
    SonaAvis(TipusAvis::Avis);
    // The handler holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    SetAvisSonorHandler(nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], TipusAvis::Avis);
    EXPECT_FALSE(TeclaAltPremuda());
}
