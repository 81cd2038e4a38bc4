// Texts on an exported PDF page: read back whole with pdftotext, each in its own colour and font whatever
// text came before it on the page, and a frame that clips its text cuts only a text that leaves it.
#include "Llistats.Motor.Document.h"

#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString kLlarg = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM");

tLLEtiqueta* Etiqueta(tLLBanda* banda, const QString& text, double top, double left, double ample,
                      tLLTipusRecortarTexto retall, qint32 color = 0, int estil = 0) {
    auto* e = banda->Crea<tLLEtiqueta>();
    e->Textos = QStringList{text};
    e->TopCm = top;
    e->LeftCm = left;
    e->WidthCm = ample;
    e->HeightCm = 0.5;
    e->RecortarTexto = retall;
    e->Fuente.Color = color;
    e->Fuente.Style = estil;
    e->Fuente.Height = -16;
    return e;
}

QString Exporta(tLLDocument& doc, dal::Connection& c, const QString& fitxer) {
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Textos"));
    if (!doc.InicialitzaImprimir(&c, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr))) return QStringLiteral("no empieza");
    int pagina = doc.DonaSeguentPlanaaImprimir();
    while (!doc.EstaTotImpres() && pagina != -1) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    doc.FinalitzaImprimir();
    return doc.ErrorExportacio;
}

// Pixels of a band of the page (a row of text in cm) between two horizontal positions (cm).
struct Zona {
    int foscos = 0;   // dark grey or black
    int vermells = 0; // clearly red
    int altres = 0;   // anything not white
};
Zona Mira(const QImage& img, double top, double left, double right) {
    const double cm = img.width() / 21.0;
    Zona z;
    for (int y = std::max(0, int(top * cm)); y < int((top + 0.5) * cm) && y < img.height(); ++y)
        for (int x = int(left * cm); x < int(right * cm) && x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) continue;
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++z.vermells;
            else if (c.red() < 110 && qAbs(c.red() - c.green()) < 30 && qAbs(c.red() - c.blue()) < 30) ++z.foscos;
            else ++z.altres;
        }
    return z;
}

}  // namespace

TEST(PdfText, TextsReadBackWholeInTheirColoursAndOnlyWhatLeavesAClippingFrameIsCut) {
    LocalConnection lc;
    ASSERT_TRUE(dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE FILES (N INTEGER)")).Exec());
    ASSERT_TRUE(dal::Query(lc.Connection(), QStringLiteral("INSERT INTO FILES VALUES (1)")).Exec());
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N FROM FILES");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 6;
    // Row by row: a red text, then black ones (bold, clipped but fitting, clipped and too long, too long
    // and not clipped), then red again.
    Etiqueta(det, QStringLiteral("Rojo primero"), 0, 1, 8, tLLRtSi, 0x0000FF);
    Etiqueta(det, QStringLiteral("Negro en negrita"), 1, 1, 8, tLLRtSi, 0, 1);
    Etiqueta(det, QStringLiteral("Cabe en su marco"), 2, 1, 8, tLLRtSi);
    Etiqueta(det, kLlarg, 3, 1, 3, tLLRtSi);
    Etiqueta(det, kLlarg, 4, 1, 3, tLLRtNo);
    Etiqueta(det, QStringLiteral("Rojo al final"), 5, 1, 8, tLLRtSi, 0x0000FF);

    QTemporaryDir dir;
    const QString fitxer = dir.filePath(QStringLiteral("textos.pdf"));
    ASSERT_EQ(Exporta(doc, lc.Connection(), fitxer), QString());

    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {fitxer, QStringLiteral("-")});
    for (const char* esperat : {"Rojo primero", "Negro en negrita", "Cabe en su marco", "Rojo al final"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(esperat))) << esperat << "\n" << text.toStdString();
    EXPECT_EQ(text.count(kLlarg), 2) << text.toStdString();  // a clipped text is still whole in the file

    int codi = -1;
    testsupport::RunProgram(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                             fitxer, dir.filePath(QStringLiteral("pagina"))},
                            &codi);
    ASSERT_EQ(codi, 0);
    const QImage img(dir.filePath(QStringLiteral("pagina.png")));
    ASSERT_FALSE(img.isNull());
    // The report has no margins: row k of texts lies between k and k + 0.5 cm from the page's top.
    const double top = 0;
    const Zona vermell = Mira(img, top, 1, 9), negreta = Mira(img, top + 1, 1, 9), cap = Mira(img, top + 2, 1, 9),
               vermellFinal = Mira(img, top + 5, 1, 9);
    EXPECT_GT(vermell.vermells, 20);
    EXPECT_EQ(vermell.foscos, 0);
    EXPECT_GT(negreta.foscos, 20);
    EXPECT_EQ(negreta.vermells, 0);
    EXPECT_GT(cap.foscos, 20);
    EXPECT_EQ(cap.vermells, 0);
    EXPECT_GT(vermellFinal.vermells, 20);
    EXPECT_EQ(vermellFinal.foscos, 0);
    // The long text: inside its 3 cm frame in both rows; past it only where it is not clipped.
    EXPECT_GT(Mira(img, top + 3, 1, 4).foscos, 20);
    EXPECT_EQ(Mira(img, top + 3, 4.1, 12).foscos + Mira(img, top + 3, 4.1, 12).altres, 0);
    EXPECT_GT(Mira(img, top + 4, 4.1, 12).foscos, 20);
}

namespace {
tLLFigura* Tapa(tLLBanda* banda, double top, double left, double ample) {
    auto* f = banda->Crea<tLLFigura>();
    f->TopCm = top;
    f->LeftCm = left;
    f->WidthCm = ample;
    f->HeightCm = 0.6;
    f->Relleno = tLLrrcRelleno;
    f->ColorFondo = 0xFFFFFF;
    f->ColorLinea = 0xFFFFFF;
    return f;
}
}  // namespace

// The texts of a band keep their place among the band's other items: a white shape drawn after a text
// hides it, a text drawn after a shape shows over it, whichever texts of the same font and colour
// stand before and after it.
TEST(PdfText, TextsAndShapesOfABandCoverEachOtherInTheirOrder) {
    LocalConnection lc;
    ASSERT_TRUE(dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE FILES (N INTEGER)")).Exec());
    ASSERT_TRUE(dal::Query(lc.Connection(), QStringLiteral("INSERT INTO FILES VALUES (1)")).Exec());
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N FROM FILES");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 4;
    // Row 0: a text, then a shape over it; row 1: a shape, then a text over it; row 2: a text of the
    // same font and colour after both, in the clear.
    Etiqueta(det, QStringLiteral("Tapado del todo"), 0, 1, 8, tLLRtSi);
    Tapa(det, -0.05, 0.5, 9);
    Tapa(det, 0.95, 0.5, 9);
    Etiqueta(det, QStringLiteral("Encima de la figura"), 1, 1, 8, tLLRtSi);
    Etiqueta(det, QStringLiteral("Al final"), 2, 1, 8, tLLRtSi);

    QTemporaryDir dir;
    const QString fitxer = dir.filePath(QStringLiteral("ordre.pdf"));
    ASSERT_EQ(Exporta(doc, lc.Connection(), fitxer), QString());
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {fitxer, QStringLiteral("-")});
    for (const char* esperat : {"Tapado del todo", "Encima de la figura", "Al final"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(esperat))) << esperat << "\n" << text.toStdString();
    int codi = -1;
    testsupport::RunProgram(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                             fitxer, dir.filePath(QStringLiteral("pagina"))},
                            &codi);
    ASSERT_EQ(codi, 0);
    const QImage img(dir.filePath(QStringLiteral("pagina.png")));
    ASSERT_FALSE(img.isNull());
    const Zona tapat = Mira(img, 0, 1, 9), damunt = Mira(img, 1, 1, 9), final = Mira(img, 2, 1, 9);
    EXPECT_EQ(tapat.foscos + tapat.altres, 0);
    EXPECT_GT(damunt.foscos, 20);
    EXPECT_GT(final.foscos, 20);
}
