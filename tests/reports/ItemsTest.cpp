// Line, shape and picture items: drawn on page pictures (thickness, direction, fill, fitting and turning)
// and written as JSON objects.
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "PythonProva.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives a database whose table T holds the single row N = 1, so a report over T prints its detail
// band once. The constructor creates the table, so a test that needs more records inserts them
// afterwards through lc.
struct UnaFila {
    LocalConnection lc;
    UnaFila() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER)")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (1)")).Exec();
    }
};

// A report of one row whose detail band holds the item; its page drawn on a white picture at that resolution.
struct Pagina {
    // Declared before inf, so it is destroyed after it: the report, which is handed the address of
    // this connection, is gone before the connection is.
    UnaFila dades;
    tLLInforme inf;
    // Points at band 0 inside inf.Bandas and is not deleted here; it is of use only while inf
    // lives.
    tLLBanda* det;
    Pagina() {
        inf.SQL = QStringLiteral("SELECT N FROM T");
        det = inf.Bandas->fGetBanda(0);
        det->HeightCm = 4;
    }
    // Prints page 1 on a fresh picture and returns it. Each call initialises the print again, so a
    // test can change the report and draw a second time. The check is an EXPECT because gtest's
    // ASSERT macros only compile in functions that return void.
    QImage Dibuixa(int ppp, QSize mida, QColor fons = Qt::white) {
        QImage img(mida, QImage::Format_RGB32);
        // The resolution has to be set before the painter opens on the picture, since centimetres
        // become pixels through it. QImage counts dots per metre: 100 per inch gives 100 / 0.0254
        // = 3937, and 1440 gives 56693.
        img.setDotsPerMeterX(int(std::lround(ppp / 0.0254)));
        img.setDotsPerMeterY(int(std::lround(ppp / 0.0254)));
        img.fill(fons);
        EXPECT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        QPainter p(&img);
        inf.ImprimirPlanaInforme(1, &p, nullptr);
        return img;
    }
    // The counterpart of Dibuixa for destinations that write bytes: no painter is passed, and page
    // 1 goes to the buffer given as the last argument. The bytes are taken after the print is
    // finished, so whatever is written at the close is included.
    QByteArray Exporta(tLLTipusDestiImpressio desti) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), desti, nullptr, nullptr, nullptr, &b));
        inf.ImprimirPlanaInforme(1, nullptr, nullptr);
        inf.FinalitzaImprimirInforme();
        return b.data();
    }
};

// The box of the pixels that are not the background.
QRect Tinta(const QImage& img, QColor fons = Qt::white) {
    // Starts as a null rectangle, and a null rectangle united with another gives the other, so the
    // first inked pixel becomes the box. Ink at (3, 4) and (7, 4) gives a box 5 wide and 1 high.
    // With no ink the result stays null, which callers test with isEmpty(). The colour comparison
    // is exact, so a half-blended edge pixel counts as ink.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != fons) r = r.united(QRect(x, y, 1, 1));
    return r;
}

}  // namespace

TEST(ReportItems, LineThicknessAndDirection) {
    // At 1440 dots per inch a device pixel is a twip: 250 to 350 thousandths of a millimetre draw one pixel,
    // other thicknesses their width in twips (500 gives 28).
    const struct {
        // Thickness in thousandths of a millimetre and the height in pixels it must give. 351 is
        // 0.351 / 25.4 x 1440 = 19.9 twips, cut to 19, while 249 gives 14.1, cut to 14: the
        // one-pixel range is an exception with a jump at both ends.
        int gruix, alt;
    } casos[] = {{250, 1}, {300, 1}, {350, 1}, {249, 14}, {351, 19}, {500, 28}};
    for (const auto& c : casos) {
        Pagina p;
        p.det->HeightCm = 1;
        auto* l = p.det->Crea<tLLLinea>();
        l->LeftCm = 0.5;
        l->TopCm = 0.5;
        l->WidthCm = 1;
        l->GrosorLineaMm1000 = c.gruix;
        const QRect t = Tinta(p.Dibuixa(1440, QSize(900, 500)));
        EXPECT_NEAR(t.height(), c.alt, 1) << c.gruix;
        // 1 cm is 567 twips. A thick line is also longer by its own thickness, half of it beyond
        // each end, so 500 gives 567 + 28 = 595; a one-pixel line gets no such addition.
        EXPECT_NEAR(t.width(), 567 + (c.alt > 1 ? c.alt : 0), 2) << c.gruix;
        // The thickness spreads evenly on both sides of the line's position, 0.5 cm = 283 twips,
        // so the centre stays put whatever the thickness.
        EXPECT_NEAR(t.center().y(), 283, 1) << c.gruix;
    }
    // The counter-diagonal runs from the top right corner to the bottom left one.
    Pagina p;
    auto* l = p.det->Crea<tLLLinea>();
    l->WidthCm = 2;
    l->HeightCm = 2;
    l->OrientacionLinea = tLLolContraDiagonal;
    const QImage img = p.Dibuixa(100, QSize(100, 100));
    // 2 cm at 100 dots per inch are 78.7 pixels, so (77, 1) and (1, 77) lie on the
    // counter-diagonal. The two white checks below are points of the other diagonal, which would
    // be inked if the direction were ignored.
    EXPECT_NE(img.pixelColor(77, 1), QColor(Qt::white));
    EXPECT_NE(img.pixelColor(1, 77), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(77, 77), QColor(Qt::white));
}

TEST(ReportItems, ShapesFillOrLeaveTheBackground) {
    const struct {
        tLLFiguraRelleno relleno;
        tLLFiguraForma forma;
        QColor centre, cantonada;
    } casos[] = {
        {tLLrrcTransparente, tLLfrcRectangulo, Qt::red, Qt::red},
        {tLLrrcRelleno, tLLfrcRectangulo, Qt::blue, Qt::blue},
        {tLLrrcRelleno, tLLfrcCirculo, Qt::blue, Qt::red},  // the ellipse leaves the corners
        {tLLrrcRelleno, tLLfrcRectanguloRedondeado, Qt::blue, Qt::red},
    };
    for (const auto& c : casos) {
        Pagina p;
        // Item and band colours are integers with red in the low byte, the reverse of the usual
        // RRGGBB reading. The picture is filled with the same red, so a transparent shape must
        // show red wherever the band reaches.
        p.det->ColorFondo = 0x0000FF;  // the band red
        auto* f = p.det->Crea<tLLFigura>();
        f->LeftCm = 0.5;
        f->TopCm = 0.5;
        f->Relleno = c.relleno;
        f->Forma = c.forma;
        f->ColorFondo = 0xFF0000;  // blue, red in the low byte
        const QImage img = p.Dibuixa(100, QSize(120, 120), Qt::red);
        // The box: 0.5 cm to 2.5 cm, pixels 20 to 98; its outline black.
        EXPECT_EQ(img.pixelColor(59, 59), c.centre) << int(c.relleno) << "/" << int(c.forma);
        // (22, 22) is just inside the corner of the box: a plain rectangle fills it, while the
        // ellipse and the rounded rectangle must leave the band's red there.
        EXPECT_EQ(img.pixelColor(22, 22), c.cantonada) << int(c.relleno) << "/" << int(c.forma);
        bool vora = false;
        // The top edge falls at 19.7 pixels, so the rows around it are searched and one black
        // pixel is enough. Column 59 is the middle of the box, the one place where the ellipse
        // touches the top too.
        for (int y = 17; y < 23; ++y) vora = vora || img.pixelColor(59, y) == QColor(Qt::black);
        EXPECT_TRUE(vora) << int(c.relleno) << "/" << int(c.forma);
    }
}

TEST(ReportItems, PicturesFitTheirFrameCentredAndTurn) {
    // Four times as wide as high, and black, so that Tinta measures exactly where it lands. Fitted
    // to a 79 pixel square it keeps its proportion: 79 wide and 79 / 4 = 20 high, with the two
    // swapped by a quarter turn.
    QImage font(400, 100, QImage::Format_RGB32);
    font.fill(Qt::black);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    font.save(&b, "PNG");
    // A 2 x 2 cm frame at 100 dots per inch: 79 pixels; the picture 2 cm by 0.5 cm, or turned 0.5 by 2.
    const struct {
        tLLRotacion rot;
        int ample, alt;
    } casos[] = {{tLLr0, 79, 20}, {tLLr90, 20, 79}, {tLLr180, 79, 20}, {tLLr270, 20, 79}};
    for (const auto& c : casos) {
        Pagina p;
        auto* i = p.det->Crea<tLLImagen>();
        i->ImagenBinario = png;
        i->Rotacion = c.rot;
        const QRect t = Tinta(p.Dibuixa(100, QSize(100, 100)));
        EXPECT_NEAR(t.width(), c.ample, 1) << int(c.rot);
        EXPECT_NEAR(t.height(), c.alt, 1) << int(c.rot);
        // The centre is the same for all four turns: the short side leaves about 30 empty pixels
        // before it and as many after it, instead of sticking to one edge of the frame.
        EXPECT_NEAR(t.center().x(), 39, 1) << int(c.rot);
        EXPECT_NEAR(t.center().y(), 39, 1) << int(c.rot);
    }
    // Bytes that are no picture: a 1 by 1 bitmap.
    tLLImagen x;
    x.ImagenBinario = "no es un PNG";
    EXPECT_EQ(x.Bitmap().size(), QSize(1, 1));
}

TEST(ReportItems, VariablePicturesComeFromTheProgramsHook) {
    // The hook is global and the function put in it refers to locals of this test. The destructor
    // clears it however the test ends, so that no later report calls it once those locals are
    // gone.
    struct Restaura {
        ~Restaura() { OnImatgeVariable = nullptr; }
    } restaura;
    int crides = 0;
    bool hiHa = false;
    // The hook's contract as used here: it receives the table name, leaves the picture in
    // ImatgeCarregada and returns true, or returns false when the record has none.
    OnImatgeVariable = [&](tZ72DadesDeThread*, const QString& taula, tLLImagen& item, tLLInforme&) {
        ++crides;
        EXPECT_EQ(taula, QStringLiteral("KDART"));
        if (!hiHa) return false;
        item.ImatgeCarregada = QImage(10, 10, QImage::Format_RGB32);
        item.ImatgeCarregada.fill(Qt::black);
        return true;
    };
    Pagina p;
    auto* i = p.det->Crea<tLLImagen>();
    // The blanks around the name are deliberate input: the hook must receive it trimmed, as its
    // own check on KDART verifies.
    i->TablaFichero = QStringLiteral(" KDART ");
    i->HeightCm = 3;
    EXPECT_TRUE(Tinta(p.Dibuixa(100, QSize(100, 150))).isEmpty());  // no picture for the record
    EXPECT_EQ(p.inf.HeightCmOcupatPerImatgeAnterior, 0);
    hiHa = true;
    // An EXPECT does not stop the test, so the height is put back to 0 here for the second drawing
    // to start the same even when the check above fails.
    p.inf.HeightCmOcupatPerImatgeAnterior = 0;
    EXPECT_FALSE(Tinta(p.Dibuixa(100, QSize(100, 150))).isEmpty());
    // Two drawings need at least one call each. The exact number is left open, so the engine may
    // ask for a picture more than once per record.
    EXPECT_GE(crides, 2);
}

TEST(ReportItems, JsonObjectsAndNothingToTextFiles) {
    Pagina p;
    auto* l = p.det->Crea<tLLLinea>();
    l->LeftCm = 1;
    l->EstiloLinea = tLLelTrazoPunto;
    l->OrientacionLinea = tLLolContraDiagonal;
    l->ColorLinea = 0x0000FF;
    auto* f = p.det->Crea<tLLFigura>();
    f->Forma = tLLfrcRectanguloRedondeado;
    f->ColorFondo = 0x00FF00;
    auto* i = p.det->Crea<tLLImagen>();
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::green);
    // The buffer writes straight into the item's own field, so saving the picture as PNG is what
    // gives the item its bytes.
    QBuffer b(&i->ImagenBinario);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    const QByteArray json = p.Exporta(tLLTDIExporSerialitzat);
    // A real JSON parser must accept the whole output, which the line by line reading below would
    // not prove. Element 1 of the list is the line, the first item created in the band; the page's
    // own object comes before it.
    EXPECT_EQ(Python(QStringLiteral("import sys,json\nprint(json.loads(sys.stdin.buffer.read().decode())['llistat'][1]['tipus'])"), json),
              QStringLiteral("linia\n"))
        << json.toStdString();
    QJsonObject linia, figura, imatge;
    // Objects come one to a line, each after the first preceded by its comma, so every line is
    // stripped of it and parsed alone. A line that is not a complete object parses to an empty
    // one, has no type and is passed over.
    for (const QByteArray& linea : json.split('\n')) {
        // A picture's object has no line end: the page's closing "]}" follows it on its line.
        QByteArray t = linea.trimmed().startsWith(",") ? linea.trimmed().mid(1) : linea.trimmed();
        if (t.endsWith("]}") && t.startsWith("{")) t.chop(2);
        const QJsonObject o = QJsonDocument::fromJson(t).object();
        const QString tipus = o.value(QStringLiteral("tipus")).toString();
        if (tipus == QLatin1String("linia")) linia = o;
        else if (tipus == QLatin1String("figura")) figura = o;
        else if (tipus == QLatin1String("imatge")) imatge = o;
    }
    EXPECT_EQ(linia.value(QStringLiteral("left")).toString(), QStringLiteral("1"));
    EXPECT_EQ(linia.value(QStringLiteral("style")).toString(), QStringLiteral("dashDot"));
    EXPECT_EQ(linia.value(QStringLiteral("orie")).toString(), QStringLiteral("C"));
    // The colour leaves the engine in RRGGBB order: 0x0000FF, red in the low byte, is written as
    // #FF0000. The shape's background below is written without the hash sign; its green reads the
    // same in both orders, so that check says nothing about the order.
    EXPECT_EQ(linia.value(QStringLiteral("linec")).toString(), QStringLiteral("#FF0000"));
    // Not set in this test: 300 is the thickness a new line item starts with. Numbers are written
    // as JSON strings.
    EXPECT_EQ(linia.value(QStringLiteral("thick")).toString(), QStringLiteral("300"));
    EXPECT_EQ(figura.value(QStringLiteral("forma")).toString(), QStringLiteral("rectangleArrodonit"));
    EXPECT_EQ(figura.value(QStringLiteral("backgc")).toString(), QStringLiteral("00FF00"));
    const QString dades = imatge.value(QStringLiteral("png")).toString();
    ASSERT_TRUE(dades.startsWith(QStringLiteral("data:image/png;base64,"))) << json.toStdString();
    QImage llegida;
    // 22 is the length of the prefix checked above; what follows is the base64 text of the PNG.
    // Decoding it and comparing the size shows that the picture survives the trip.
    ASSERT_TRUE(llegida.loadFromData(QByteArray::fromBase64(dades.mid(22).toLatin1()), "PNG"));
    EXPECT_EQ(llegida.size(), QSize(3, 2));
    EXPECT_EQ(p.Exporta(tLLTDIExportCSV), QByteArray());
    // Only the text export is trimmed before comparing: it may hold blank space or line ends,
    // while the CSV must be empty to the byte.
    EXPECT_EQ(p.Exporta(tLLTDIExportTXT).trimmed(), QByteArray());
}

TEST(ReportItems, ATallArticlePictureMovesItsDetailBandToTheNextPage) {
    struct Restaura {
        ~Restaura() { OnImatgeVariable = nullptr; }
    } restaura;
    OnImatgeVariable = [](tZ72DadesDeThread*, const QString&, tLLImagen& item, tLLInforme&) {
        item.ImatgeCarregada = QImage(4, 4, QImage::Format_RGB32);
        item.ImatgeCarregada.fill(Qt::black);
        return true;
    };
    UnaFila dades;
    dal::Query(dades.lc.Connection(), QStringLiteral("INSERT INTO T VALUES (2)")).Exec();
    // The same report runs with the space test off and on. On a sheet 5 cm high the first row's
    // 4.5 cm picture fits; its band takes 1 cm, so the second row finds 4 cm. Only with the test
    // on does that row move, giving two pages instead of one.
    for (bool prova : {false, true}) {
        tLLInforme inf;
        inf.SQL = QStringLiteral("SELECT N FROM T ORDER BY N");
        inf.Papel.Tipo = tLLTP_DefUsuario;
        inf.Papel.AnchoDefUsuarioCm = 10;
        inf.Papel.AltoDefUsuarioCm = 5;
        inf.CalFerTestSaltPlanaSiImatgeMassaGran = prova;
        tLLBanda* det = inf.Bandas->fGetBanda(0);
        det->HeightCm = 1;
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QStringLiteral("Str(N, 1)");
        auto* im = det->Crea<tLLImagen>();
        im->TablaFichero = QStringLiteral("KDART");
        im->TopCm = 0;
        im->HeightCm = 4.5;  // taller than what the second row finds left (4 cm)
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), tLLTDIExporSerialitzat, nullptr, nullptr,
                                                   nullptr, &b));
        // The limit of ten keeps a band that would be moved on for ever from hanging the test. The
        // pages are counted below in the output, because this counter leaves out the call that
        // returns false.
        int pagines = 0;
        while (pagines < 10 && inf.ImprimirPlanaInforme(pagines + 1, nullptr, nullptr)) ++pagines;
        EXPECT_EQ(b.data().count("{\"tipus\":\"pagina\""), prova ? 2 : 1) << prova;
    }
}

TEST(ReportItems, FieldKindsAndSheetSizes) {
    // Kinds 1, 2 and 4 share the numeric field, and 0, 8 and 9 the character one.
    const std::pair<int, tLLTipoCampoFormula> casos[] = {
        {3, tLLtcpMonedaPrograma}, {5, tLLtcpMemorandum}, {6, tLLtcpFecha}, {7, tLLtcpHora}, {1, tLLtcpNumerico},
        {2, tLLtcpNumerico},       {4, tLLtcpNumerico},   {0, tLLtcpCaracter}, {8, tLLtcpCaracter}, {9, tLLtcpCaracter}};
    for (const auto& [tipus, camp] : casos) EXPECT_EQ(ConverteixTipusDadaATipoCampo(tipus), camp) << tipus;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    // Sizes are in twips and cut, not rounded: A4 is 210 x 297 mm, and 210 / 25.4 x 1440 = 11905.5
    // gives 11905.
    EXPECT_EQ(DonaMidaFisicaPlana(w), QSize(11905, 16837));
    // The 10 mm margins on each side leave 190 x 277 mm. 14400 / 254 is 1440 / 25.4 in whole
    // numbers, and multiplying before dividing keeps the precision: 190 gives 10771.
    EXPECT_EQ(DonaMidaImprimiblePlana(w), QSize(190 * 14400 / 254, 277 * 14400 / 254));
}

namespace {
// Draws either the first item of band 0 alone, as the designer shows it, or the whole first page
// as printed. The print is initialised in both cases, and the band must already hold an item. 3937
// dots per metre are 100 per inch.
QImage DibuixaItem(tLLInforme& inf, LocalConnection& lc, bool disseny) {
    QImage img(400, 300, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    img.fill(Qt::white);
    EXPECT_TRUE(inf.InicialitzaImprimirInforme(&lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr));
    if (disseny) {
        QPainter p(&img);
        tLLTamanyPlana zona;
        inf.Bandas->fGetBanda(0)->Item(0)->Imprimir(inf, &p, zona, 100, true);
    } else {
        QPainter p(&img);
        inf.ImprimirPlanaInforme(1, &p, nullptr);
    }
    return img;
}
}  // namespace

TEST(ReportItems, BarcodesOfEverySymbologyAndTheirValues) {
    UnaFila dades;
    QList<QImage> dibuixos;
    for (int t = tLLtcbEAN8; t <= tLLtcbQR; ++t) {
        tLLInforme inf;
        inf.SQL = QStringLiteral("SELECT N FROM T");
        auto* c = inf.Bandas->fGetBanda(0)->Crea<tLLCodigoBarras>();
        c->TipoCodigoBarras = tLLtTipoCodigoBarras(t);
        // Letters are no valid content for a numeric code such as EAN-8, so ink for every kind
        // shows that the designer draws its sample and does not use the formula.
        c->Formula = QStringLiteral("'no importa'");
        // In the designer: the sample, whatever the formula.
        const QImage img = DibuixaItem(inf, dades.lc, true);
        EXPECT_FALSE(Tinta(img).isEmpty()) << t;
        EXPECT_TRUE(QRect(0, 0, 158, 99).contains(Tinta(img))) << t;  // inside its 4 x 2.5 cm frame
        // The pictures are later looked up by kind, so position in the list must equal the enum's
        // value. That holds while tLLtcbEAN8 is 0 and the loop skips no kind.
        dibuixos << img;
    }
    // The two "2 of 5" kinds are two different codes.
    EXPECT_NE(dibuixos[tLLtcbInterleaved25], dibuixos[tLLtcbInterleaved25Industrial]);
    // The last kind of the loop, QR. The result of the save is not checked: without that folder no
    // file appears and the test goes on.
    dibuixos.last().save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/qr.png"));
    tLLCodigoBarras pdf;
    pdf.TipoCodigoBarras = tLLtcbPDF417;
    tLLInforme buit;
    EXPECT_EQ(pdf.TextCodi(buit, true).size(), 453);

    const struct {
        const char* formula;
        tLLtTipoCodigoBarras tipus;
        bool tinta;
    } casos[] = {
        {"'8400000000000'", tLLtcbEAN13, true},
        {"8400000000000", tLLtcbEAN13, true},  // a number prints as its text
        {"'84000000000001'", tLLtcbEAN13, false},  // too long for EAN-13: nothing, no message
        {"'ABC'", tLLtcbEAN13, false},
        {"", tLLtcbCode128, false},  // no formula: nothing outside the designer
        {"'A-12'", tLLtcbCode39Std, true},
        {"C", tLLtcbCode128, false},  // the first column of the query, null in this row
        {"N", tLLtcbCode128, true},
    };
    for (const auto& c : casos) {
        tLLInforme inf;
        // One row with a null column C and N = 1, so the same query serves both the formula that
        // must print nothing and the one that prints its value.
        inf.SQL = QStringLiteral("SELECT CAST(NULL AS INTEGER) AS C, N FROM T");
        auto* b = inf.Bandas->fGetBanda(0)->Crea<tLLCodigoBarras>();
        b->TipoCodigoBarras = c.tipus;
        b->Formula = QString::fromLatin1(c.formula);
        EXPECT_EQ(!Tinta(DibuixaItem(inf, dades.lc, false)).isEmpty(), c.tinta) << c.formula;
    }
}

TEST(ReportItems, ChartsTakeTheirPointsFromTheirQueryForEachRecord) {
    UnaFila dades;
    auto sql = [&](const char* s) { dal::Query(dades.lc.Connection(), QString::fromUtf8(s)).Exec(); };
    sql("INSERT INTO T VALUES (2)");
    sql("CREATE TABLE P (G INTEGER, NOM VARCHAR(30), V NUMERIC(15,2))");
    sql("INSERT INTO P VALUES (1, 'Enero 2019', 10), (1, '2019-01-31T00', 5.5), (2, 'Febrero', 7)");
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT N FROM T ORDER BY N");
    auto* g = inf.Bandas->fGetBanda(0)->Crea<tLLGrafico>();
    // [N] stands for the value of the report's current record, so the chart's query has to run
    // again whenever the report moves to another row.
    g->SQL = QStringLiteral("SELECT NOM, V FROM P WHERE G = [N] ORDER BY V DESC");
    ASSERT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), tLLTDIPreview, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(inf.fSalta(tLLS_Primer));
    g->ConstrueixGrafica(inf, false);
    // Points keep the order of the query, 10 before 5.5. The names are shortened: "Enero 2019"
    // becomes "Enero", and "2019-01-31T00" loses its time part.
    EXPECT_EQ(g->Punts, (QList<QPair<QString, double>>{{QStringLiteral("Enero"), 10.0}, {QStringLiteral("2019-01-31"), 5.5}}));
    ASSERT_TRUE(inf.fSalta(tLLS_Seguent));
    g->ConstrueixGrafica(inf, false);
    // A single point: building the chart replaces the points of the previous record and does not
    // add to them.
    EXPECT_EQ(g->Punts, (QList<QPair<QString, double>>{{QStringLiteral("Febrero"), 7.0}}));
    g->ConstrueixGrafica(inf, true);
    // With true the chart takes its four sample points, whatever the record; the query would have
    // given one here.
    EXPECT_EQ(g->Punts.size(), 4);
    inf.FinalitzaImprimirInforme();
    // Drawn: every kind puts something in its frame; a query that fails leaves an empty chart.
    for (int t = tLLtg_Histograma; t <= tLLtg_Lineas; ++t) {
        g->TipoGrafico = tLLTipusGrafico(t);
        g->Textos = {QStringLiteral("Ventas")};
        g->WidthCm = 8;
        g->HeightCm = 6;
        const QImage img = DibuixaItem(inf, dades.lc, false);
        EXPECT_FALSE(Tinta(img).isEmpty()) << t;
        img.save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/grafic-%1.png").arg(t));
    }
    g->SQL = QStringLiteral("SELECT NADA FROM NINGUNA");
    g->ConstrueixGrafica(inf, false);
    EXPECT_TRUE(g->Punts.isEmpty());
    // Nothing to JSON, CSV or text.
    auto* c = inf.Bandas->fGetBanda(0)->Crea<tLLCodigoBarras>();
    c->Formula = QStringLiteral("'8400000000000'");
    for (tLLTipusDestiImpressio d : {tLLTDIExporSerialitzat, tLLTDIExportCSV, tLLTDIExportTXT}) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), d, nullptr, nullptr, nullptr, &b));
        inf.ImprimirPlanaInforme(1, nullptr, nullptr);
        EXPECT_FALSE(b.data().contains("\"tipus\":\"formula\"") || b.data().contains("codigo")) << int(d);
        // The report now holds a chart and a barcode, and T has two rows, yet the page's object is
        // the only one written to JSON.
        EXPECT_EQ(b.data().count("{\"tipus\":"), d == tLLTDIExporSerialitzat ? 1 : 0) << b.data().toStdString();  // the page alone
    }
}

TEST(ReportItems, PrintedBarcodesDecodeToTheirValue) {
    // Drawn at 300 dots per inch and read back by zbarimg, for the kinds it reads.
    const struct {
        tLLtTipoCodigoBarras tipus;
        // The numeric EAN and UPC values already end in their check digit. For 84000002, 8 x 3 + 4
        // x 1 = 28, and the final 2 takes it to 30, a multiple of ten.
        const char* valor;
        // The line zbarimg prints: the kind it recognised, a colon and the value. Note that
        // tLLtcbInterleaved25Industrial is the one read as interleaved 2 of 5.
        const char* llegit;
    } casos[] = {
        {tLLtcbEAN13, "8400000000000", "EAN-13:8400000000000"},
        {tLLtcbEAN8, "84000002", "EAN-8:84000002"},
        {tLLtcbCode128, "QUORVA-2026", "CODE-128:QUORVA-2026"},
        {tLLtcbCode39Std, "A-12", "CODE-39:A-12"},
        {tLLtcbInterleaved25Industrial, "1234567890", "I2/5:1234567890"},
        {tLLtcbUPCA, "123456789012", "EAN-13:0123456789012"},  // the reader gives UPC-A as its EAN-13 form
        {tLLtcbQR, "https://www.quorva.es", "QR-Code:https://www.quorva.es"},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        UnaFila dades;
        tLLInforme inf;
        inf.SQL = QStringLiteral("SELECT N FROM T");
        inf.Bandas->fGetBanda(0)->HeightCm = 5;
        auto* b = inf.Bandas->fGetBanda(0)->Crea<tLLCodigoBarras>();
        b->TipoCodigoBarras = c.tipus;
        // The quotes make the value a text literal of the formula language; without them A-12
        // would be read as an expression.
        b->Formula = u'\'' + QString::fromLatin1(c.valor) + u'\'';
        b->LeftCm = 1;
        // The centimetre above and to the left leaves white paper around the code, which readers
        // need to find its start.
        b->TopCm = 1;
        b->WidthCm = c.tipus == tLLtcbQR ? 3 : 6;
        b->HeightCm = 3;
        QImage img(1000, 600, QImage::Format_RGB32);
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        img.fill(Qt::white);
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&dades.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        {
            // The painter is closed at the end of this block, before the picture is saved and
            // handed to the reader.
            QPainter p(&img);
            inf.ImprimirPlanaInforme(1, &p, nullptr);
        }
        const QString png = dir.filePath(QStringLiteral("codi.png"));
        ASSERT_TRUE(img.save(png));
        QProcess z;
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png});
        // A machine without zbarimg fails here, since waiting on a process that did not start
        // returns false; the test is not skipped.
        ASSERT_TRUE(z.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(z.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.llegit)) << c.valor;
    }
}

namespace {
// A small enhanced metafile of our own: a 100 x 100 frame holding a red filled rectangle on its right half.
QByteArray MetafitxerRectangleVermell() {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // Metafiles are little-endian, while QDataStream writes big-endian unless told otherwise.
    s.setByteOrder(QDataStream::LittleEndian);
    // Writes one record: its type, its size in bytes and its fields. The size counts the 8 bytes
    // of type and size themselves, so the header's 20 fields give 8 + 4 x 20 = 88.
    auto registre = [&](quint32 tipus, std::initializer_list<qint32> camps) {
        s << tipus << quint32(8 + 4 * camps.size());
        for (qint32 c : camps) s << c;
    };
    // The sizes of the five records in order, 168 bytes in all. The header carries this total and
    // the number of records, so adding or changing a record means updating both.
    constexpr int kMida = 88 + 24 + 12 + 24 + 20;
    // Header: bounds, frame (hundredths of a millimetre), signature, version, bytes, records, handles and
    // reserved, no description, no palette, the reference device in pixels and millimetres.
    registre(1, {0, 0, 99, 99, 0, 0, 2646, 2646, 0x464D4520, 0x10000, kMida, 5, 2, 0, 0, 0, 1024, 768, 320, 240});
    registre(39, {1, 0, 0x000000FF, 0});  // a solid red brush as object 1
    registre(37, {1});                    // selected
    registre(43, {50, 0, 99, 99});        // a rectangle, right half
    registre(14, {0, 16, 20});            // end
    return b;
}
}  // namespace

TEST(ReportItems, AnEnhancedMetafileIsDrawnOverItsFrame) {
    const QByteArray emf = MetafitxerRectangleVermell();
    ASSERT_EQ(emf.size(), 88 + 24 + 12 + 24 + 20);
    Pagina p;
    auto* i = p.det->Crea<tLLImagen>();
    i->EsMetaFile = true;
    i->MetaFile = emf;
    i->LeftCm = 0;
    i->TopCm = 0;
    i->WidthCm = 2;
    i->HeightCm = 2;
    // A 2 x 2 cm frame at 100 dots per inch: 79 pixels; the red half is its right half.
    const QImage img = p.Dibuixa(100, QSize(100, 100));
    // The limits are loose so that pixels blended at the edges by scaling still count as red.
    auto vermell = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; };
    int vermells = 0, fora = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (vermell(img.pixel(x, y))) {
                ++vermells;
                // The middle of the 79 pixel frame is at 39.5, so red left of 38 would mean the
                // metafile was shifted or stretched; past 80 it would have left the frame.
                if (x < 38 || x > 80 || y > 80) ++fora;
            }
    EXPECT_GT(vermells, 35 * 70);
    EXPECT_EQ(fora, 0);
    // Metafile bytes that are not a whole enhanced metafile draw nothing.
    Pagina q;
    auto* j = q.det->Crea<tLLImagen>();
    j->EsMetaFile = true;
    // 100 bytes hold the complete 88-byte header and only half of the brush record, so the header
    // alone looks right while the size it announces, 168, is not there.
    j->MetaFile = emf.left(100);
    const QImage buida = q.Dibuixa(100, QSize(100, 100));
    int tinta = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tinta += buida.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(tinta, 0);
}

TEST(ReportItems, DateFormulasPrintDayMonthAndTwoDigitYear) {
    // Every date, whatever its year's digits, as day/month/year with the year's last two digits.
    const QDate dates[] = {QDate(2026, 1, 2), QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(1905, 7, 3),
                           QDate(105, 10, 9), QDate(7, 5, 6),     QDate(-44, 3, 15)};
    for (const QDate& d : dates) {
        Pagina p;
        auto* f = p.det->Crea<tLLFormula>();
        // The date goes in as its number, with fixed notation. The default format of
        // QString::number keeps six significant digits and may turn to an exponent, which would
        // change the day.
        f->Formula = QString::number(DiaANumero(d), 'f', 1);
        f->TipoCampo = tLLtcpFecha;
        const QByteArray json = p.Exporta(tLLTDIExporSerialitzat);
        QString text;
        for (const QByteArray& linea : json.split('\n')) {
            const QByteArray t = linea.trimmed().startsWith(",") ? linea.trimmed().mid(1) : linea.trimmed();
            const QJsonObject o = QJsonDocument::fromJson(t).object();
            if (o.value(QStringLiteral("tipus")).toString() == QLatin1String("formula")) text = o.value(QStringLiteral("text")).toString();
        }
        // The remainder keeps the sign of the year: 2000 gives "00" and 7 gives "07", but -44
        // gives "-44", which is already longer than two characters and is left as it is, so that
        // date is expected as 15/03/-44.
        const QString esperat = QStringLiteral("%1/%2/%3")
                                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                                    .arg(QString::number(d.year() % 100).rightJustified(2, u'0'));
        EXPECT_EQ(text, esperat) << d.toString(Qt::ISODate).toStdString() << " " << json.toStdString();
    }
}
