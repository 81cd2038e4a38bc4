/*
 * Checks the help file from its path name to the pages read out of it, through free functions that
 * share one open store and one accepted digest. Several tests overwrite the installed file, so
 * they close the store with TancaMagatzemAjuda first and read again afterwards. Contexts become
 * entry names through DonaPaginaIDH, and LlegeixEntradaAjuda turns an entry name into bytes. The
 * last tests need no pages: they feed small hand-made buffers to the anchor table and the line
 * reader.
 */
#include "AjudaSuport.h"
#include "Llistats.Generador.Propietats.h"

#include "Z72.Help.Cerca.h"
#include "Z72.Help.Dades.h"
#include "Z72.Help.Enllacos.h"
#include "Z72.Help.TextHint.h"

#include "Z72.Help.VisorHtml.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ajudaprova::ArrelAmbAjuda;

namespace {

// Decodes the page as Latin-1 and gives its trimmed title. A page without a title element and one
// with a blank title both give an empty string, so callers need only test for empty.
QString titol(const QByteArray& pagina)
{
    const QRegularExpression re(QStringLiteral("<title>([^<]*)</title>"));
    return re.match(QString::fromLatin1(pagina)).captured(1).trimmed();
}

// The contexts the windows pass besides their menu items (the main window, dialogs, grids).
const QList<int> ContextsFinestres = {0,     5,     19000, 85,    95,    100,   285,   19902, 19003, 23300,
                                      23320, 23321, 23322, 23330, 1555,  1593,  1393,  1650,  23120, 24111,
                                      24112, 24113, 1540,  1541,  1542,  1543,  1544,  1545,  1562,  1563,
                                      1564,  1565,  1575,  1576,  1577,  1578,  1585};

}  // namespace

TEST(FitxerAjuda, NameAndFolderFollowTheProductAndTheRevisionYear)
{
    struct Cas {
        QString Comple, Modul, Any, Esperat;
    };
    // The supplement moves from the folder to the file name: with none, KD and 2019 give the
    // folder NN2019 and VQHELP01.CHM, while A1 gives no year folder and VQA1HELP01.CHM. DQ with
    // 2026 has no year folder either.
    const Cas casos[] = {
        {"", "KD", "2019", "C:\\TOVRANE\\NN2019\\VQHELP01.CHM"},
        {"A1", "KD", "2019", "C:\\TOVRANE\\VQA1HELP01.CHM"},
        {"", "DQ", "2026", "C:\\TOVRANE\\VQHELP01.CHM"},
    };
    for (const Cas& c : casos) {
        TDadesHelp d;
        d.Programa2 = QStringLiteral("VQ");
        d.ProgramaComple = c.Comple;
        d.Subdir = SubdirAjuda(c.Comple, c.Modul, c.Any);
        EXPECT_EQ(NomFitxerAjuda(d), c.Esperat) << c.Comple.toStdString() << c.Modul.toStdString();
    }
}

TEST(FitxerAjuda, EveryTopicAndEveryLinkBetweenTopicsResolvesInTheBuiltFile)
{
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    for (int c : ContextsFinestres) {
        // Declared inside the loop so that a title left by the previous context cannot satisfy the
        // check for this one.
        QByteArray pagina;
        ASSERT_TRUE(LlegeixEntradaAjuda(DonaPaginaIDH(c), pagina)) << c;
        EXPECT_FALSE(titol(pagina).isEmpty()) << c;
    }
    // Every context the report designer passes (its window and each property of each object kind) has
    // its page, and its section holds the styled summary the property controls' short help keeps.
    const QList<int> generador = ContextsAjudaGenerador();
    // Guards the loop below: with an empty or very short list it would pass having checked next to
    // nothing.
    EXPECT_GT(generador.size(), 100);
    for (int c : generador) {
        QByteArray pagina;
        ASSERT_TRUE(LlegeixEntradaAjuda(DonaPaginaIDH(c), pagina)) << c;
        EXPECT_FALSE(titol(pagina).isEmpty()) << c;
        const QString seccio = DonaHtmlHelpHint(c);
        EXPECT_TRUE(seccio.startsWith(QLatin1String("++"))) << c;
        // The designer's own window context has a page and a section but belongs to no property,
        // so the styled summary is not asked of it.
        if (c != AjudaGeneradorLlistats) {
            EXPECT_TRUE(seccio.contains(QLatin1String("<span style"))) << c;
        }
    }
    // Every page's topic links reach a page of the file.
    QDirIterator it(testsupport::SourceDir() + QStringLiteral("/data/help"), {QStringLiteral("idh_*.htm")});
    int pagines = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++pagines;
        // The closing quote must follow .htm directly, so href="idh_00120.htm" is captured as
        // idh_00120.htm, the form in which LlegeixEntradaAjuda takes its entry names.
        QRegularExpressionMatchIterator enllacos = QRegularExpression(QStringLiteral("href=\"(idh_\\d{5}\\.htm)\"")).globalMatch(text);
        while (enllacos.hasNext()) {
            const QString desti = enllacos.next().captured(1);
            QByteArray b;
            EXPECT_TRUE(LlegeixEntradaAjuda(desti, b)) << it.fileName().toStdString() << " -> " << desti.toStdString();
        }
    }
    // Without this a wrong source folder would find no files and the link check would pass
    // unnoticed.
    EXPECT_GT(pagines, 60);
}

TEST(FitxerAjuda, DebianToolsListAndExtractTheSameEntries)
{
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    // Starts at a value that is not success, so a run that never sets the exit code fails the
    // assertion.
    int codi = -1;
    const QString llista = testsupport::RunProgram(QStringLiteral("chmls"), {QStringLiteral("list"), arrel.FitxerLocal()}, &codi);
    ASSERT_EQ(codi, 0);
    // The listing names entries with a leading slash, while the extracted files and
    // LlegeixEntradaAjuda use the bare name.
    for (const char* entrada : {"/idh_00000.htm", "/idh_01500.htm", "/zoom_index.js", "/zoom_pageinfo.js", "/styles.css",
                                "/linkchmq8.png"})
        EXPECT_TRUE(llista.contains(QLatin1String(entrada))) << entrada;
    QTemporaryDir desti;
    testsupport::RunProgram(QStringLiteral("extract_chmLib"), {arrel.FitxerLocal(), desti.path()}, &codi);
    ASSERT_EQ(codi, 0);
    // Every page is extracted, also when the directory takes more than one chunk.
    const QStringList fonts = QDir(testsupport::SourceDir() + QStringLiteral("/data/help")).entryList({QStringLiteral("idh_*.htm")});
    EXPECT_GT(fonts.size(), 150);
    // QDir sorts both lists by name by default, so they can be compared element by element; one
    // page missing or one too many breaks the equality.
    EXPECT_EQ(QDir(desti.path()).entryList({QStringLiteral("idh_*.htm")}), fonts);
    for (const QString& nom : {QStringLiteral("idh_01500.htm"), QStringLiteral("zoom_index.js")}) {
        QFile f(desti.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nom.toStdString();
        QByteArray nostre;
        ASSERT_TRUE(LlegeixEntradaAjuda(nom, nostre));
        // Compares the bytes another tool extracts with those our reader gives, for one page and
        // one script, so an error in our own decoding cannot hide behind our own reading.
        EXPECT_EQ(f.readAll(), nostre) << nom.toStdString();
    }
}

TEST(FitxerAjuda, AMissingOrDamagedFileGivesEmptyEntries)
{
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    QFile original(arrel.FitxerLocal());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The good bytes are kept in memory because each case below removes or replaces the file on
    // disk.
    const QByteArray bo = original.readAll();
    original.close();
    QByteArray paginaBona;
    // Must be read while the file is still intact; it is the reference for the half case.
    ASSERT_TRUE(LlegeixEntradaAjuda(QStringLiteral("idh_01500.htm"), paginaBona));
    QByteArray capcalera = bo.left(512);
    QByteArray soroll(70000, 'x');
    // Noise that repeats exactly on each run: the bytes start 0, 239, 222, since 7919 is 239
    // modulo 256.
    for (int i = 0; i < soroll.size(); ++i)
        soroll[i] = char((i * 7919) & 0xFF);
    QByteArray desordenat = bo;
    // Inverts one byte in every 97 from offset 600 on, so the beginning of the file stays valid
    // and the damage is met further inside.
    for (qsizetype i = 600; i < desordenat.size(); i += 97)
        desordenat[i] = char(~desordenat[i]);
    const struct {
        const char* Cas;
        // An absent value means no file at all, which differs from an empty array, where a file of
        // zero bytes exists.
        std::optional<QByteArray> Contingut;
    } casos[] = {{"missing", std::nullopt}, {"empty", QByteArray()}, {"noise", soroll}, {"header only", capcalera},
                 {"half", bo.left(bo.size() / 2)}, {"scrambled", desordenat}};
    for (const auto& c : casos) {
        // The store has to be closed before the file changes; otherwise the next read could be
        // answered from the file opened for the previous case.
        TancaMagatzemAjuda();
        QFile::remove(arrel.FitxerLocal());
        if (c.Contingut) {
            // The file object ends with this block, which flushes and closes it before the read
            // below.
            QFile f(arrel.FitxerLocal());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.Contingut);
        }
        // A marker that no case may leave in place: it shows that the reader clears its output
        // even when it fails.
        QByteArray pagina("abans");
        // The result is not checked here because it differs between cases; the content of the
        // buffer is what is judged.
        LlegeixEntradaAjuda(QStringLiteral("idh_01500.htm"), pagina);
        // A file cut short may still hold the page whole when the cut falls after it; what it never
        // gives is part of a page. A scrambled file gives whatever its bytes decode to.
        const QString cas = QString::fromLatin1(c.Cas);
        if (cas == QLatin1String("half")) {
            EXPECT_TRUE(pagina.isEmpty() || pagina == paginaBona) << c.Cas;
        } else if (cas != QLatin1String("scrambled")) {
            EXPECT_TRUE(pagina.isEmpty()) << c.Cas;
        }
        // Never the bytes of an earlier request, and a context still names its page.
        EXPECT_NE(pagina, QByteArray("abans")) << c.Cas;
        EXPECT_EQ(DonaPaginaIDH(1500), QStringLiteral("idh_01500.htm")) << c.Cas;
        QByteArray index;
        LlegeixEntradaAjuda(QStringLiteral("zoom_index.js"), index);
        QStringList r;
        // The words found are not examined. The search only has to get through an index that may
        // be empty or garbled.
        BuscaParaulaIndex(index, QStringLiteral("artículos"), r);
        if (cas != QLatin1String("half")) {
            // The hint is drawn from the same page, so one must be empty exactly when the other
            // is.
            EXPECT_EQ(DonaHtmlHelpHint(1500).isEmpty(), pagina.isEmpty()) << c.Cas;
        }
    }
}

// The help library is handed only the file the build made (its digest recorded by the build):
// one byte changed, a file cut short or an empty file is refused before it is opened, with the
// file named and the reason, and the help window says so in place of the page.
TEST(FitxerAjuda, OnlyTheFileOfTheBuildIsOpenedAnyOtherIsRefusedWithItsReason)
{
    ArrelAmbAjuda arrel;
    ASSERT_TRUE(arrel.Valid);
    QFile original(arrel.FitxerLocal());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bo = original.readAll();
    original.close();
    // Ties the installed copy to the digest recorded by the build; the cases below mean nothing if
    // these two differ.
    EXPECT_EQ(QCryptographicHash::hash(bo, QCryptographicHash::Sha256).toHex(), DigestAjudaConstruida());
    QByteArray unByte = bo;
    // Flips the lowest bit of one byte a third of the way in. The length stays the same, so a
    // check of size alone would not notice it.
    unByte[bo.size() / 3] = char(unByte[bo.size() / 3] ^ 0x01);
    const struct {
        const char* Cas;
        QByteArray Contingut;
        const char* Motiu;  // empty: opened
    } casos[] = {{"shipped", bo, ""},
                 {"one byte changed", unByte, "está dañado"},
                 {"truncated", bo.left(bo.size() - 1), "está dañado"},
                 {"empty", QByteArray(), "está vacío"}};
    for (const auto& c : casos) {
        TancaMagatzemAjuda();
        QFile f(arrel.FitxerLocal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Contingut);
        // Closed explicitly so that the buffered bytes are on disk before the file is read.
        f.close();
        QByteArray pagina;
        const bool llegida = LlegeixEntradaAjuda(QStringLiteral("idh_01500.htm"), pagina);
        // Asked after the read, since it is the attempt to open the file that settles whether
        // there is a reason.
        const QString motiu = MotiuAjudaRefusada();
        // An empty reason marks the case that must open; it skips the refusal checks that follow.
        if (*c.Motiu == 0) {
            EXPECT_TRUE(llegida) << c.Cas;
            EXPECT_TRUE(motiu.isEmpty()) << c.Cas << ": " << motiu.toStdString();
            continue;
        }
        EXPECT_FALSE(llegida) << c.Cas;
        EXPECT_TRUE(pagina.isEmpty()) << c.Cas;
        EXPECT_TRUE(motiu.contains(arrel.FitxerLocal())) << c.Cas << ": " << motiu.toStdString();
        EXPECT_TRUE(motiu.contains(QString::fromUtf8(c.Motiu))) << c.Cas << ": " << motiu.toStdString();
        // The help window shows the reason where the page would be.
        TZ72VisorHTML visor;
        visor.CarregaIDH(1500, true);
        EXPECT_TRUE(visor.toPlainText().contains(QStringLiteral("La ayuda no se puede mostrar"))) << c.Cas;
    }
    // A file built apart is opened only once its digest is accepted in place of the build's.
    TancaMagatzemAjuda();
    {
        QFile f(arrel.FitxerLocal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bo);
    }
    // The file on disk is again the build's own, but the digest accepted now is that of the
    // altered bytes, so even the good file is refused.
    AcceptaDigestAjuda(QCryptographicHash::hash(unByte, QCryptographicHash::Sha256).toHex());
    QByteArray pagina;
    EXPECT_FALSE(LlegeixEntradaAjuda(QStringLiteral("idh_01500.htm"), pagina));
    // An empty digest brings back the build's one, and the next read succeeds without closing the
    // store in between. It also leaves the shared setting as other tests expect it.
    AcceptaDigestAjuda(QByteArray());
    EXPECT_TRUE(LlegeixEntradaAjuda(QStringLiteral("idh_01500.htm"), pagina));
}

TEST(FitxerAjuda, InstallingTheFileReplacesAnOlderOneAndKeepsTheSame)
{
    testsupport::TempInstallRoot root;
    const QString nom = QStringLiteral("C:\\TOVRANE\\NN2026\\VQHELP01.CHM");
    // The first installation goes to a place where the file does not exist yet; the name in
    // Windows form lands under the temporary root as NN2026/VQHELP01.CHM.
    ASSERT_TRUE(InstallaFitxerAjuda(QStringLiteral(QUORVA_HELP_FILE), nom));
    QFile f(root.file(QStringLiteral("NN2026/VQHELP01.CHM")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four bytes stand for the older file, so the size compared below shows whether it was
    // replaced.
    f.write("vell");
    f.close();
    ASSERT_TRUE(InstallaFitxerAjuda(QStringLiteral(QUORVA_HELP_FILE), nom));
    EXPECT_EQ(QFileInfo(root.file(QStringLiteral("NN2026/VQHELP01.CHM"))).size(), QFileInfo(QStringLiteral(QUORVA_HELP_FILE)).size());
    // A source that does not exist is reported by the result.
    EXPECT_FALSE(InstallaFitxerAjuda(root.file(QStringLiteral("no-hi-es.chm")), QStringLiteral("C:\\TOVRANE\\NN2026\\X.CHM")));
}

TEST(TaulaIDH, AnchorsOfTheStringTableNameThePageThatHoldsThem)
{
    QByteArray strings;
    // Entries are separated by null characters. Only those with five digits both in the page and
    // in the anchor are taken: idh_00120.htm#idh_00125 gives anchor 00125 on page 00120, while
    // 0012x, 0030a, the short name and the plain file names are skipped.
    for (const char* s : {"", "idh_00120.htm#idh_00125", "idh_00120.htm", "curt#idh_1", "idh_0012x.htm#idh_00126",
                          "idh_00300.htm#idh_0030a", "styles.css", "idh_00400.htm#idh_00401"})
        strings += QByteArray(s) + '\0';
    QStringList anclatges, pagines;
    LlegeixTaulaIDH(strings, anclatges, pagines);
    EXPECT_EQ(anclatges, QStringList({"00125", "00401"}));
    EXPECT_EQ(pagines, QStringList({"00120", "00400"}));

    ArrelAmbAjuda arrel;
    // Replaces the table in use with the one made above, so the results below depend on these
    // strings and not on the help file.
    CarregaTaulaIDHDe(strings);
    // Context 125 is an anchor, so it gives its holding page plus the anchor; 120 is only a page
    // and gives its own name. A context absent from the table still gets a name built from its
    // number.
    const struct {
        int Context;
        const char* Entrada;
    } casos[] = {{125, "idh_00120.htm#idh_00125"}, {120, "idh_00120.htm"}, {401, "idh_00400.htm#idh_00401"},
                 {7, "idh_00007.htm"},  // padded to five digits
                 {123456, "idh_12345.htm"},  // cut to five characters
                 {0, "idh_00000.htm"}};
    for (const auto& c : casos)
        EXPECT_EQ(DonaPaginaIDH(c.Context), QString::fromLatin1(c.Entrada)) << c.Context;
}

TEST(LectorLinies, ReadsEveryLineAlsoTheLastWithoutCarriageReturn)
{
    // The carriage return ends a line, and neither the line feed nor the bell character reaches
    // the text. An empty line in the middle is kept, empty data gives no line at all, and byte E1
    // is read as Latin-1 á.
    const struct {
        QByteArray Dades;
        QStringList Linies;
    } casos[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // the last line has no carriage return
        {"x\ay\r\n\r\nz", {"xy", "", "z"}},
        {"", {}},
        {"\xe1rbol\r", {QString::fromUtf8("árbol")}},
    };
    for (const auto& c : casos) {
        tZ72LectorLinies l(c.Dades);
        QStringList llegides;
        QString linia;
        while (l.LlegeixLiniaAjuda(linia))
            llegides.append(linia);
        EXPECT_EQ(llegides, c.Linies) << c.Dades.toStdString();
    }
    // Positions count from one and the text sought comes first: in xabyab the last ab starts at 5.
    // Zero means not found.
    EXPECT_EQ(DarreraPosicio(QStringLiteral("ab"), QStringLiteral("xabyab")), 5);
    EXPECT_EQ(DarreraPosicio(QStringLiteral("q"), QStringLiteral("xab")), 0);
}
