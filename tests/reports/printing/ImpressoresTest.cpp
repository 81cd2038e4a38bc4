// The printer object: tolerant printer names, bins, paper formats by number and by size (with forms made
// when the driver lacks the size), colour, copying another printer object, and a job's sheets.
#include "ServeiImpressoresProva.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

tZ72PaperImpressora Paper(const char* nom, int numero, int ample, int alt) { return {QString::fromLatin1(nom), numero, QSize(ample, alt)}; }

// Three printers: a colour office laser with A4, A5, Letter and Legal; its PCL twin; a monochrome ticket printer.
ServeiImpressoresProva Servei() {
    ServeiImpressoresProva s;
    ImpressoraProva laser;
    laser.nom = QStringLiteral("Oficina HP LaserJet 4000");
    laser.color = true;
    laser.safates = {QStringLiteral("Bandeja 1"), QStringLiteral("Bandeja 2 con un nombre de más de veinticuatro letras")};
    laser.numerosSafates = {1, 15};
    laser.papers = {Paper("Letter", 1, 2159, 2794), Paper("A4", 9, 2100, 2970), Paper("A5", 11, 1480, 2100), Paper("Legal", 5, 2159, 3556)};
    laser.midaPrivada = 40;
    ImpressoraProva pcl = laser;
    pcl.nom = QStringLiteral("Oficina HP LaserJet 4000 PCL6");
    pcl.midaPrivada = 8;
    ImpressoraProva tickets;
    tickets.nom = QStringLiteral("Tickets EPSON TM-T88");
    tickets.safates = {QStringLiteral("Rollo")};
    tickets.numerosSafates = {7, 8};  // a driver whose two lists disagree
    tickets.papers = {Paper("Rollo 80 x 297 mm", 256, 800, 2970)};
    s.impressores = {laser, pcl, tickets};
    return s;
}

}  // namespace

TEST(Impressores, APrinterIsFoundByATolerantName) {
    ServeiImpressoresProva s = Servei();
    tZ72Printer p(&s);
    const struct {
        const char* nom;
        int index;
    } casos[] = {
        {"Oficina HP LaserJet 4000 PCL6", 1},      // exact
        {"Oficina HP LaserJet 4000", 0},           // exact beats the longer name it begins
        {"Tickets EPSO", 2},                       // the beginning of a name
        {"Tickets EPSON TM-T88 (copia 1)", 2},     // a name that begins with a printer's name
        {"Oficina HP DeskJet", 0},                 // 11 leading characters shared: the first with most
        {"Oficina HX", -1},                        // 9 shared characters: not enough
        {"oficina HP LaserJet 4000", -1},          // case counts
        {"", -1},
    };
    for (const auto& c : casos) EXPECT_EQ(p.BuscaPrinterIndexImpressora(QString::fromUtf8(c.nom)), c.index) << c.nom;
    p.ActivaImpressora(QStringLiteral("Tickets EPSON TM"));
    EXPECT_EQ(p.NomImpressora(), QStringLiteral("Tickets EPSON TM-T88"));
    p.ActivaImpressora(QStringLiteral("nadie"));  // the system's default printer
    s.perDefecte = 1;
    EXPECT_EQ(p.PrinterIndex(), 1);
}

TEST(Impressores, BinsArePickedByPositionAndADriverFaultLeavesNone) {
    ServeiImpressoresProva s = Servei();
    tZ72Printer p(&s);
    ASSERT_EQ(p.GetPaperBins().size(), 2);
    EXPECT_EQ(p.GetPaperBins().at(1).first, QStringLiteral("Bandeja 2 con un nombre "));  // 24 characters
    const struct {
        int posicio, numero, posicioLlegida;
    } casos[] = {{2, 15, 2}, {1, 1, 1}, {0, 0, -1}, {3, 0, -1}, {-1, 0, -1}};
    for (const auto& c : casos) {
        p.SelectPaperBin(c.posicio);
        EXPECT_EQ(p.ModeDispositiu()->dmDefaultSource, c.numero) << c.posicio;
        EXPECT_TRUE(p.ModeDispositiu()->dmFields & tZ72ModeDispositiu::DM_DEFAULTSOURCE);
        EXPECT_EQ(p.GetPaperBinNumeroPosicio(), c.posicioLlegida) << c.posicio;
    }
    p.ActivaImpressora(QStringLiteral("Tickets EPSON TM-T88"));
    EXPECT_TRUE(p.GetPaperBins().isEmpty());
    EXPECT_EQ(p.GetPaperBinNumeroPosicio(), -1);
    p.SelectPaperBin(1);
    EXPECT_EQ(p.ModeDispositiu()->dmDefaultSource, 0);
}

TEST(Impressores, PaperFormatsByNumberAndBySize) {
    ServeiImpressoresProva s = Servei();
    tZ72Printer p(&s);
    EXPECT_EQ(p.GetPaperFormatTxt(11), QStringLiteral("A5"));
    EXPECT_EQ(p.GetPaperFormatTxt(70), QString());
    p.SelectPaperFormat(11);
    EXPECT_EQ(p.GetPaperID(), 11);

    const struct {
        const char* cas;
        double alt, ample;  // hundredths of a centimetre, as callers pass them
        bool apaisat;
        int paper, llarg, ample2;  // the device mode afterwards
        int formularis;
    } casos[] = {
        {"A4 upright: exact", 2970, 2100, false, 9, 0, 0, 0},
        {"A5 rounds to the even tenth", 2099.5, 1480.5, false, 11, 0, 0, 0},
        // Landscape looks for a paper 2970 wide and 2100 long: none, so a form is made; the second search
        // then picks the nearest paper, the form (met first walking down the list).
        {"A4 landscape: form", 2970, 2100, true, 513, 0, 0, 1},
        // 210 mm by 12 inches: no such paper; the form "Zelvo 210 x 304 mm" is made and then found.
        {"12 inches: form", 3048, 2100, false, 514, 0, 0, 2},
    };
    for (const auto& c : casos) {
        p.BuscaPaperFormat(0, c.alt, c.ample, c.apaisat);
        const tZ72ModeDispositiu& m = *p.ModeDispositiu();
        EXPECT_EQ(m.dmPaperSize, c.paper) << c.cas;
        EXPECT_EQ(m.dmPaperLength, c.llarg) << c.cas;
        EXPECT_EQ(m.dmPaperWidth, c.ample2) << c.cas;
        EXPECT_EQ(m.dmOrientation, c.apaisat ? 2 : 1) << c.cas;
        EXPECT_EQ(s.impressores[0].formularis.size(), c.formularis) << c.cas;
    }
    // The form is made W by L whatever the orientation.
    EXPECT_EQ(s.impressores[0].formularis, (QStringList{QStringLiteral("Zelvo 210 x 297 mm"), QStringLiteral("Zelvo 210 x 304 mm")}));
    EXPECT_EQ(p.GetPaperFormatTxt(514), QStringLiteral("Zelvo 210 x 304 mm"));
    // Asked again, the form is there: nothing is added.
    p.BuscaPaperFormat(0, 3048, 2100, false);
    EXPECT_EQ(s.impressores[0].formularis.size(), 2);

    // A driver that takes no forms: the nearest paper by length, then width, among those wide enough.
    ServeiImpressoresProva sense = Servei();
    sense.impressores[0].nom = QStringLiteral("Sin formularios");
    sense.impressores.removeAt(1);
    struct SenseFormularis : ServeiImpressoresProva {
        bool AfegeixFormulari(const QString&, const QString&, int, int) override { return false; }
    } sf;
    sf.impressores = sense.impressores;
    tZ72Printer q(&sf);
    q.BuscaPaperFormat(0, 3000, 2150, false);  // Letter and Legal are wide enough and A4 too; A4 is nearest in length
    EXPECT_EQ(q.ModeDispositiu()->dmPaperSize, 9);
    q.BuscaPaperFormat(0, 3500, 2150, false);
    EXPECT_EQ(q.ModeDispositiu()->dmPaperSize, 5);
    q.BuscaPaperFormat(0, 3000, 2600, false);  // nothing wide enough: the first paper
    EXPECT_EQ(q.ModeDispositiu()->dmPaperSize, 1);

    // A system outside the NT family whose printer takes sizes of the user's: the size goes as it is.
    ServeiImpressoresProva vell = Servei();
    vell.nt = false;
    vell.perDefecte = 2;
    tZ72Printer r(&vell);
    r.BuscaPaperFormat(0, 1500, 800, false);
    EXPECT_EQ(r.ModeDispositiu()->dmPaperSize, 256);
    EXPECT_EQ(r.ModeDispositiu()->dmPaperLength, 1500);
    EXPECT_EQ(r.ModeDispositiu()->dmPaperWidth, 800);
}

TEST(Impressores, ColourIsOnOnlyOnAColourDevice) {
    ServeiImpressoresProva s = Servei();
    tZ72Printer p(&s);
    EXPECT_TRUE(p.SoportaColor());
    EXPECT_TRUE(p.EstaColorActivat());
    EXPECT_TRUE(p.ColorActiu());
    p.ActivaColor(false);
    EXPECT_FALSE(p.EstaColorActivat());
    EXPECT_EQ(p.ModeDispositiu()->dmColor, 1);
    EXPECT_FALSE(p.ColorActiu());
    p.ActivaColor(true);
    EXPECT_EQ(p.ModeDispositiu()->dmColor, 2);
    // Without the colour field in the device mode nothing changes.
    p.ModeDispositiu()->dmFields &= ~tZ72ModeDispositiu::DM_COLOR;
    p.ActivaColor(false);
    EXPECT_EQ(p.ModeDispositiu()->dmColor, 2);
    // A monochrome device is never in colour, whatever its device mode says.
    p.ActivaImpressora(QStringLiteral("Tickets EPSON TM-T88"));
    EXPECT_EQ(p.ModeDispositiu()->dmColor, 2);
    EXPECT_FALSE(p.SoportaColor());
    EXPECT_FALSE(p.EstaColorActivat());
    EXPECT_FALSE(p.ColorActiu());
}

TEST(Impressores, CopyingAnotherPrinterTakesItsSettingsUpToTheFreshModesSize) {
    ServeiImpressoresProva s = Servei();
    tZ72Printer origen(&s);
    origen.SetPrinterIndex(0);
    origen.SelectPaperFormat(11);
    origen.SelectPaperBin(2);
    origen.SetCopies(3);
    origen.ModeDispositiu()->Privat = QByteArray(40, 'x');
    tZ72Printer copia(&s);
    copia.CopiaCaracteristiques(origen);
    EXPECT_EQ(copia.NomImpressora(), origen.NomImpressora());
    EXPECT_EQ(copia.ModeDispositiu()->Bytes(), origen.ModeDispositiu()->Bytes());
    EXPECT_EQ(copia.GetPaperID(), 11);
    EXPECT_EQ(copia.GetPaperBinNumeroPosicio(), 2);
    EXPECT_EQ(copia.Copies(), 3);
    // The PCL twin's fresh device mode is smaller: only its own size is copied.
    origen.SetPrinterIndex(1);
    origen.SelectPaperFormat(5);
    origen.ModeDispositiu()->Privat = QByteArray(8, 'y');
    tZ72Printer gran(&s);
    gran.SetPrinterIndex(1);
    gran.ModeDispositiu()->Privat = QByteArray(40, 'z');
    tZ72Printer petita(&s);
    origen.ModeDispositiu()->Privat = QByteArray(40, 'w');
    petita.CopiaCaracteristiques(origen);
    EXPECT_EQ(petita.ModeDispositiu()->Mida(), 18 + 8);
    EXPECT_EQ(petita.ModeDispositiu()->Privat, QByteArray(8, 'w'));
    EXPECT_EQ(petita.ModeDispositiu()->dmPaperSize, 5);
}

TEST(Impressores, AJobPrintsItsSheetsOrIsThrownAway) {
    QTemporaryDir dir;
    ServeiImpressoresProva s = Servei();
    s.fitxerTreballs = dir.filePath(QStringLiteral("treball.pdf"));
    tZ72Printer p(&s);
    p.Title = QStringLiteral("quorva - Facturas");
    p.SelectPaperFormat(9);
    p.SetApaisada(true);
    EXPECT_FALSE(p.Printing());
    ASSERT_TRUE(p.BeginDoc());
    EXPECT_FALSE(p.BeginDoc());  // busy
    EXPECT_EQ(p.Dispositiu().AmpleFisicTwips, 2970 * 1440 / 254);
    EXPECT_TRUE(p.Dispositiu().Apaisat);
    p.Canvas()->drawText(QPointF(300, 300), QStringLiteral("Hoja uno"));
    p.NovaFulla();
    p.Canvas()->drawText(QPointF(300, 300), QStringLiteral("Hoja dos"));
    EXPECT_EQ(p.PaginesTreball(), 2);
    p.EndDoc();
    EXPECT_FALSE(p.Printing());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {s.fitxerTreballs});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString sortida = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(sortida.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << sortida.toStdString();
    EXPECT_TRUE(sortida.contains(QStringLiteral("842 x 595"))) << sortida.toStdString();  // A4 landscape, in points
    EXPECT_EQ(s.titols, QStringList{p.Title});
    ASSERT_TRUE(p.BeginDoc());
    p.Abort();
    EXPECT_EQ(s.treballsAvortats, 1);
    EXPECT_FALSE(p.Printing());
}
