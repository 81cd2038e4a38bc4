/*
 * Checks the preview's recorded pages and the caches that hold them. A page is painted through a
 * QPainter onto a tZ72CanvasMetafile, which fills a tZ72Metafile with records; Bytes and
 * LlegeixBytes carry it to a byte form and back, and Draw plays it on an image. TCacheStream
 * stores such pages as entries numbered from 1, and TLLPreview_B fills its caches from a
 * DocumentProva, either on request through CarregaPlana or from a background thread. A document
 * needs Inicia before its first page is loaded and FinalitzaImprimir when the test is done with
 * it. The free-space reader and the application's font are shared by the whole process, so a test
 * that replaces one puts it back.
 */
#include "DocumentProva.h"
#include "Llistats.Preview.Cache.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The free-space reader of the caches, replaced for one test.
struct EspaiLliure {
    // Initialised before the constructor body runs, so it holds the reader that was in place and
    // not the replacement.
    std::function<qint64(const QString&)> abans = TCacheStream::LlegidorEspaiLliure;
    explicit EspaiLliure(qint64 bytes) {
        TCacheStream::LlegidorEspaiLliure = [bytes](const QString&) { return bytes; };
    }
    // Restoring in the destructor also covers a failed ASSERT, which leaves the test by an early
    // return.
    ~EspaiLliure() { TCacheStream::LlegidorEspaiLliure = abans; }
};

// The strings come in recording order, one for each text record, and an empty text gives an empty
// entry.
QStringList Textos(const tZ72Metafile& m) {
    QStringList r;
    for (const tZ72RegistreMeta& x : m.Registres)
        if (x.Tipus == tZ72RegistreMeta::rText) r << x.Cadena;
    return r;
}

// Two pages hold the same records, field by field (a clip compared where there is one).
void ExpectSameRecords(const tZ72Metafile& a, const tZ72Metafile& b) {
    EXPECT_EQ(b.Mida, a.Mida);
    // Fatal, because the loop below indexes b with a's count.
    ASSERT_EQ(b.Registres.size(), a.Registres.size());
    for (size_t i = 0; i < a.Registres.size(); ++i) {
        const tZ72RegistreMeta &x = a.Registres[i], &y = b.Registres[i];
        SCOPED_TRACE(i);
        // The kind must match before going on: the branches look at x's kind alone and then read
        // the same fields from y.
        ASSERT_EQ(x.Tipus, y.Tipus);
        if (x.Tipus == tZ72RegistreMeta::rEstat) {
            EXPECT_EQ(x.Pen, y.Pen);
            EXPECT_EQ(x.Brush, y.Brush);
            EXPECT_EQ(x.OrigenBrush, y.OrigenBrush);
            EXPECT_EQ(x.Fons, y.Fons);
            EXPECT_EQ(x.FonsOpac, y.FonsOpac);
            EXPECT_EQ(x.Opacitat, y.Opacitat);
            EXPECT_EQ(x.Transformacio, y.Transformacio);
            EXPECT_EQ(x.AmbRetall, y.AmbRetall);
            // A state without a clip can still carry an old path in memory, and the byte form
            // writes just the false flag for it, so comparing the paths would fail on a page that
            // came back correctly.
            if (x.AmbRetall) {
                EXPECT_EQ(x.Retall, y.Retall);
            }
        } else if (x.Tipus == tZ72RegistreMeta::rText) {
            EXPECT_EQ(x.Cadena, y.Cadena);
            // Qt treats a null and an empty QString as equal, so the comparison above would miss
            // one turning into the other.
            EXPECT_EQ(x.Cadena.isNull(), y.Cadena.isNull());
            EXPECT_EQ(x.Font, y.Font);
            EXPECT_EQ(x.Posicio, y.Posicio);
            EXPECT_EQ(x.Rectangle, y.Rectangle);
            EXPECT_EQ(x.Avancos, y.Avancos);
        } else if (x.Tipus == tZ72RegistreMeta::rCami) {
            EXPECT_EQ(x.Path, y.Path);
        } else if (x.Tipus == tZ72RegistreMeta::rPoligon) {
            EXPECT_EQ(x.Poligon, y.Poligon);
            EXPECT_EQ(x.ModePoligon, y.ModePoligon);
        } else {
            // What is left is an image record: where it goes, which part of the image is taken,
            // and the pixels.
            EXPECT_EQ(x.Desti, y.Desti);
            EXPECT_EQ(x.Origen, y.Origen);
            EXPECT_EQ(x.Imatge, y.Imatge);
        }
    }
}

}  // namespace

TEST(PreviewMetafile, RecordsTextWithRectangleFontAndAdvancesAndPlaysBack) {
    tZ72Metafile m;
    m.Mida = QSize(200, 100);
    {
        // The inner scope ends the painter first and then the device, in reverse order of
        // declaration, before the page is read.
        tZ72CanvasMetafile d(m);
        QPainter p(&d);
        p.fillRect(QRect(0, 0, 20, 20), Qt::red);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(QPointF(30, 50), QStringLiteral("Hola 1.234"));
    }
    ASSERT_EQ(Textos(m), QStringList{QStringLiteral("Hola 1.234")});
    const tZ72RegistreMeta* t = nullptr;
    for (const auto& r : m.Registres)
        if (r.Tipus == tZ72RegistreMeta::rText) t = &r;
    // One advance for each character: "Hola 1.234" has ten, with the space and the dot.
    ASSERT_EQ(t->Avancos.size(), 10u);
    double suma = 0;
    for (float a : t->Avancos) suma += a;
    // The advances add up to the width of the text's rectangle, with half a unit allowed for float
    // rounding.
    EXPECT_NEAR(suma, t->Rectangle.width(), 0.5);
    EXPECT_NEAR(t->Rectangle.left(), 30, 0.01);
    // The y given to drawText is the baseline, so the rectangle has to start above 50.
    EXPECT_LT(t->Rectangle.top(), 50);
    // The byte form gives the same page back, and it plays back the same pixels.
    tZ72Metafile b;
    ASSERT_TRUE(b.LlegeixBytes(m.Bytes()));
    EXPECT_EQ(b.Mida, m.Mida);
    EXPECT_EQ(Textos(b), Textos(m));
    QImage i1(200, 100, QImage::Format_RGB32), i2(200, 100, QImage::Format_RGB32);
    i1.fill(Qt::white);
    i2.fill(Qt::white);
    {
        // Both painters end with this scope, so the images are finished when they are compared.
        QPainter p1(&i1), p2(&i2);
        m.Draw(p1, QRectF(0, 0, 200, 100));
        b.Draw(p2, QRectF(0, 0, 200, 100));
    }
    EXPECT_EQ(i1, i2);
    // Two blank images would also be equal; the red of the 20 by 20 square at the origin shows
    // that something was drawn.
    EXPECT_EQ(i1.pixelColor(5, 5), QColor(Qt::red));
    // A damaged header is refused.
    QByteArray mal = m.Bytes();
    // The first byte belongs to the four-letter mark at the start of the header. The copy detaches
    // on writing, so m is untouched.
    mal[0] = 'X';
    EXPECT_FALSE(b.LlegeixBytes(mal));
}

// Records that repeat the state or the font before them are kept short in the byte form, and every record
// still comes back whole: states that change one part only, a font changed and changed back, a clip set and
// taken away, an empty text.
TEST(PreviewMetafile, ByteFormGivesBackEveryRecordOfStatesAndFontsThatRepeat) {
    tZ72Metafile m;
    m.Mida = QSize(400, 300);
    const QFont a(QStringLiteral("DejaVu Sans"), 10), b(QStringLiteral("DejaVu Serif"), 12, QFont::Bold);
    {
        tZ72CanvasMetafile d(m);
        QPainter p(&d);
        p.setFont(a);
        p.drawText(QPointF(10, 20), QStringLiteral("Uno"));
        p.drawText(QPointF(10, 40), QStringLiteral("Dos"));
        p.setPen(Qt::blue);
        p.drawText(QPointF(10, 60), QStringLiteral("Tres"));
        p.setFont(b);
        // The clip arrives together with a new font and goes away three lines later, so the states
        // on both sides differ in their clip.
        p.setClipRect(QRect(5, 5, 100, 100));
        p.drawText(QPointF(10, 80), QStringLiteral("Cuatro"));
        p.setClipping(false);
        p.setFont(a);
        p.translate(50, 0);
        p.setOpacity(0.5);
        p.drawText(QPointF(10, 100), QStringLiteral("Cinco"));
        p.setBrush(Qt::green);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.drawRect(QRect(200, 200, 30, 30));
        p.drawText(QPointF(10, 120), QString());
        p.drawText(QPointF(10, 140), QStringLiteral("Ñandú"));
    }
    const QByteArray bytes = m.Bytes();
    tZ72Metafile c;
    ASSERT_TRUE(c.LlegeixBytes(bytes));
    EXPECT_EQ(c.Mida, m.Mida);
    ExpectSameRecords(m, c);
    int estats = 0;
    // The comparison counts as 1 or 0, so the sum is the number of state records.
    for (const tZ72RegistreMeta& x : m.Registres) estats += x.Tipus == tZ72RegistreMeta::rEstat;
    EXPECT_GE(estats, 5);
    // A state repeating everything before it takes a few bytes only.
    tZ72Metafile r = m;
    // Ends as the last state of the page, the one in force where the copies are appended. Each
    // copy then changes nothing and takes one byte for its kind and one for an empty change mask,
    // 200 bytes for the hundred.
    tZ72RegistreMeta copia;
    for (const auto& x : m.Registres)
        if (x.Tipus == tZ72RegistreMeta::rEstat) copia = x;
    for (int i = 0; i < 100; ++i) r.Registres.push_back(copia);
    EXPECT_LE(r.Bytes().size() - bytes.size(), 100 * 2);
    // Cut short anywhere, the bytes are refused.
    for (qsizetype n : {qsizetype(tZ72Metafile::MidaCapcalera + 3), bytes.size() / 2, bytes.size() - 1}) {
        QByteArray tallat = bytes.left(n);
        // The header holds the total length at offset 4. Writing the cut length there means the
        // refusal has to come from reading the records and not from a length that disagrees.
        qToLittleEndian<qint64>(qint64(tallat.size()), tallat.data() + 4);
        EXPECT_FALSE(c.LlegeixBytes(tallat)) << n;
        // c held the whole page from the earlier read, so this also shows that a refused read
        // leaves none of the old records behind.
        EXPECT_TRUE(c.Registres.empty());
    }
}

TEST(PreviewMetafile, SearchFindsNumbersWithDotsAndWordsWithoutAccents) {
    struct Cas {
        QString cadena, buscat;
        int finsA, vistes, posicio, longitud;
    };
    // finsA is the hit to stop at, with 0 for going through the whole text; vistes is how many
    // hits were seen, and posicio and longitud describe the last one. In "aaa" the hits for "aa"
    // start at 0 and at 1, so overlapping hits count.
    const Cas casos[] = {
        {QStringLiteral("Total 1.234 EUR"), QStringLiteral("1234"), 1, 1, 6, 5},   // the mark covers the dot
        {QStringLiteral("Total 1.234 EUR"), QStringLiteral("1.234"), 1, 1, 6, 5},
        {QStringLiteral("CAMIÓN Y CAMION"), QStringLiteral("camion"), 2, 2, 9, 6},
        {QStringLiteral("CAMIÓN Y CAMION"), QStringLiteral("camion"), 0, 2, 9, 6},   // counting all
        {QStringLiteral("aaa"), QStringLiteral("aa"), 0, 2, 1, 2},                     // from just after the last hit
        {QStringLiteral("nada"), QStringLiteral("xyz"), 1, 0, -1, 0},
    };
    for (const Cas& c : casos) {
        tZ72Coincidencia co;
        // A numeric search loses its dots before the call, so "1.234" is searched as "1234". For
        // other text the character removed is U+0001, which none of the cases contain, so the
        // words go in unchanged. The temporary QString is needed because remove works in place and
        // c is const.
        EXPECT_EQ(BuscaCoincidencies(c.cadena, QString(c.buscat).remove(EsCadenaNumerica(c.buscat) ? u'.' : u'\x01'),
                                     EsCadenaNumerica(c.buscat), c.finsA, co),
                  c.vistes)
            << c.cadena.toStdString();
        EXPECT_EQ(co.Posicio, c.posicio) << c.cadena.toStdString();
        EXPECT_EQ(co.Longitud, c.longitud) << c.cadena.toStdString();
    }
    // A sign, dots and a comma are accepted along with digits; one letter is enough to make the
    // text not numeric.
    EXPECT_TRUE(EsCadenaNumerica(QStringLiteral("-1.234,5")));
    EXPECT_FALSE(EsCadenaNumerica(QStringLiteral("12a")));
}

TEST(PreviewMetafile, MarksTheChosenOccurrenceAndCountsThem) {
    tZ72Metafile m;
    m.Mida = QSize(400, 200);
    {
        tZ72CanvasMetafile d(m);
        QPainter p(&d);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(QPointF(10, 20), QStringLiteral("uno dos uno"));
        p.drawText(QPointF(10, 120), QStringLiteral("UNO"));
    }
    QImage img(400, 200, QImage::Format_RGB32);
    auto dibuixa = [&] {
        // Each drawing starts from white, so a highlight left by the previous call cannot be
        // mistaken for a new one.
        img.fill(Qt::white);
        QPainter p(&img);
        m.Draw(p, QRectF(0, 0, 400, 200));
    };
    m.CadenaARemarcar = QStringLiteral("uno");
    // With -1 no occurrence is chosen, and Draw writes the number it found over the field: two in
    // the first text and one in the second. The search ignores case, as "UNO" counts.
    m.NumCoincidenciaARemarcar = -1;
    dibuixa();
    EXPECT_EQ(m.NumCoincidenciaARemarcar, 3);
    // The field must be set again before each drawing, because Draw uses it both as request and as
    // answer. A number that exists on the page is left as it was.
    m.NumCoincidenciaARemarcar = 3;
    dibuixa();
    EXPECT_EQ(m.NumCoincidenciaARemarcar, 3);
    // The third hit opens the second text, so its coordinates are that text's left edge, 10, and a
    // y near its baseline at 120, well below the first text's 20.
    EXPECT_EQ(m.CoincidenciaCoordX, 10);
    EXPECT_GT(m.CoincidenciaCoordY, 100);
    // The highlight is painted in its colour, which the grey conversion keeps.
    bool blau = false;
    // The area searched lies inside the box of the second text, from its left edge and around the
    // letters above the baseline; one pixel of the exact highlight colour is enough.
    for (int x = 10; x < 40 && !blau; ++x)
        for (int y = 105; y < 125 && !blau; ++y) blau = img.pixel(x, y) == ColorRemarcaBusca;
    EXPECT_TRUE(blau);
    const QImage gris = ConverteixAGrisos(img);
    int blaus = 0, blausGris = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            blaus += img.pixel(x, y) == ColorRemarcaBusca;
            blausGris += gris.pixel(x, y) == ColorRemarcaBusca;
        }
    // Equal counts over the whole image mean that the conversion neither loses highlighted pixels
    // nor turns others into that colour.
    EXPECT_EQ(blaus, blausGris);
    // The page has three occurrences, so asking for the fourth gives 0, which tells the caller
    // that the hit is not here.
    m.NumCoincidenciaARemarcar = 4;
    dibuixa();
    EXPECT_EQ(m.NumCoincidenciaARemarcar, 0);  // no fourth one on this page
}

TEST(PreviewMetafile, GreyConversionWeights) {
    QImage i(3, 1, QImage::Format_RGB32);
    i.setPixel(0, 0, qRgb(255, 0, 0));
    i.setPixel(1, 0, qRgb(10, 200, 30));
    i.setPixel(2, 0, ColorRemarcaBusca);
    const QImage g = ConverteixAGrisos(i);
    // The weights are 0.30 for red, 0.59 for green and 0.11 for blue: pure red gives 255 × 0.30 =
    // 76.5, and the next pixel adds up to 124.3, which rounds down to 124.
    EXPECT_EQ(g.pixel(0, 0), qRgb(77, 77, 77));    // 76.5 rounds up
    EXPECT_EQ(g.pixel(1, 0), qRgb(124, 124, 124)); // 3 + 118 + 3.3
    EXPECT_EQ(g.pixel(2, 0), ColorRemarcaBusca);
}

TEST(PreviewMetafile, AttachmentLinesFromSeveralPieces) {
    tZ72Metafile m;
    m.Mida = QSize(600, 300);
    // Set before drawing, since it is Draw that gathers the attachment lines of a correspondence
    // page.
    m.EsPreviewCorrespondencia = true;
    {
        tZ72CanvasMetafile d(m);
        QPainter p(&d);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(QPointF(10, 20), QStringLiteral("(Fichero"));
        p.drawText(QPointF(80, 20), QStringLiteral(" adjunto"));
        p.drawText(QPointF(150, 20), QStringLiteral(" :"));
        p.drawText(QPointF(170, 20), QStringLiteral("factura.pdf"));
        p.drawText(QPointF(10, 80), QStringLiteral(" :"));  // no line of its own: ignored
        p.drawText(QPointF(10, 120), QStringLiteral("(Fitxer"));
        p.drawText(QPointF(70, 120), QStringLiteral(" adjunt"));
        p.drawText(QPointF(130, 120), QStringLiteral(" :"));
        p.drawText(QPointF(150, 120), QStringLiteral("foto.jpg"));
        p.drawText(QPointF(10, 200), QStringLiteral("(Fichero adjunto :nota.txt)"));  // one piece
    }
    QImage img(600, 300, QImage::Format_RGB32);
    // Drawing is what fills the list, so the page is painted even though the pixels are not looked
    // at.
    QPainter p(&img);
    m.Draw(p, QRectF(0, 0, 600, 300));
    const auto& a = m.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    // Pieces on one line are joined as they were drawn, with no separator added. The first two
    // have no closing bracket because none was painted; the third arrived whole in a single piece.
    ASSERT_EQ(a.DescripcioFitxerAdjunt,
              (QStringList{QStringLiteral("(Fichero adjunto :factura.pdf"), QStringLiteral("(Fitxer adjunt :foto.jpg"),
                           QStringLiteral("(Fichero adjunto :nota.txt)")}));
    // The area of a joined line runs from its first piece at x = 10 to past the start of its last
    // one at 170, so the file name is covered too.
    EXPECT_EQ(a.CoordenadesReals[0].Left, 10);
    EXPECT_GT(a.CoordenadesReals[0].Right, 170);
    // The areas of two lines must not overlap vertically, or a position could belong to both
    // attachments.
    EXPECT_LT(a.CoordenadesReals[0].Bottom, a.CoordenadesReals[1].Top);
}

// ---- Caches ----

TEST(PreviewCache, PrivateFileRemovedWithTheCache) {
    // Kept outside the scope because the cache object, and its Fn, are gone when the file's
    // absence is checked.
    QString fn;
    {
        TCacheStream c;
        ASSERT_TRUE(c.Activada());
        fn = c.Fn;
        EXPECT_TRUE(QFileInfo(fn).fileName().startsWith(QLatin1String("Q8TMP")));
        // The mask leaves out the owner's bits and keeps read and write for group and others; none
        // of those may be set.
        EXPECT_EQ(QFileInfo(fn).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                                 QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
    EXPECT_FALSE(QFileInfo::exists(fn));
}

TEST(PreviewCache, FieldLinkEntries) {
    struct Cas {
        int midaClau;
        bool desiguals;
        QString esperada;
        int n;
    };
    // The limit on a key's length lies between the first two cases: 2047 characters are stored as
    // they are, while 2048 are replaced by "*", and the record keeps its table and coordinates.
    const Cas casos[] = {
        {2047, false, QString(2047, u'k'), 1},
        {2048, false, QStringLiteral("*"), 1},
        {5, true, QString(), 0},  // unequal lists: no records, and the lists end up empty
    };
    for (const Cas& c : casos) {
        tLLDocument doc;
        tLLDocument::tLLLlistesCamps& l = doc.LlistesCampsPlana();
        l.ValorsLeft = {1};
        l.ValorsTop = {2};
        l.ValorsRight = {3};
        l.ValorsBottom = {4};
        l.Taula = {7};
        l.Clau = {QString(c.midaClau, u'k')};
        // Gives Taula two entries against one in the other lists, so the entries no longer pair up
        // into records.
        if (c.desiguals) l.Taula.append(8);
        TCacheStream cache;
        cache.EscriuDadesHintInfoPagina(doc);
        // The entry is added even when the lists are unequal and nothing is stored in it.
        // Otherwise the entries of later pages would move down by one and no longer match their
        // page numbers.
        EXPECT_EQ(cache.UltimaPagina(), 1);
        ASSERT_TRUE(cache.LlegeixDadesHintInfoPagina(1, doc));
        ASSERT_EQ(doc.vLlistaCamps->Count(), c.n) << c.midaClau;
        if (c.n == 1) {
            EXPECT_EQ(doc.vLlistaCamps->Clau[0], c.esperada);
            EXPECT_EQ(doc.vLlistaCamps->Taula[0], 7);
            EXPECT_EQ(doc.vLlistaCamps->ValorsBottom[0], 4);
        } else {
            EXPECT_EQ(doc.cLlistaCamps->Count(), 0);
            // Taula is looked at by itself because it is the list that was given the extra value.
            EXPECT_TRUE(doc.cLlistaCamps->Taula.isEmpty());
        }
    }
    // A document without lists still takes its slot.
    tLLDocument sense;
    TCacheStream cache;
    cache.EscriuDadesHintInfoPagina(sense);
    EXPECT_EQ(cache.UltimaPagina(), 1);
}

TEST(PreviewCache, FreeSpaceBoundary) {
    struct Cas {
        qint64 lliure;
        bool activa;
    };
    // The limit is inclusive: exactly 100000000 free bytes keep the caches on, and one byte less
    // turns them off.
    for (const Cas& c : {Cas{100000000, true}, Cas{99999999, false}}) {
        DocumentProva d(3);
        ASSERT_TRUE(d.Inicia());
        TLLPreview_B b(d.doc);
        // The reader is replaced before the first page is loaded, so the first append already gets
        // the chosen answer. It is put back at the end of each round.
        EspaiLliure espai(c.lliure);
        EXPECT_EQ(b.CarregaPlana(1, true), 1);
        EXPECT_EQ(b.Caches.Activades(), c.activa) << c.lliure;
        // A cache that has been turned off reports no entries, not even for the page that was just
        // shown.
        EXPECT_EQ(b.Caches.Cache->UltimaPagina(), c.activa ? 1 : 0);
        EXPECT_EQ(b.Caches.CacheHintInfo->UltimaPagina(), c.activa ? 1 : 0);
        // Without a cache the page still shows: it is rendered each time.
        EXPECT_EQ(b.CarregaPlana(2, true), 2);
        EXPECT_TRUE(Textos(b.Meta).contains(QStringLiteral("Línea 2")));
        // Going back to page 1 is the harder half when the caches are off: no copy of it was kept,
        // so it has to be produced again after page 2.
        EXPECT_EQ(b.CarregaPlana(1, true), 1);
        EXPECT_TRUE(Textos(b.Meta).contains(QStringLiteral("Línea 1")));
        d.doc.FinalitzaImprimir();
    }
    // A cache without a file stays off when emptied.
    TCacheStream c;
    c.Desactiva();
    c.EsborraTot();
    // EsborraTot brings a cache that Desactiva switched off back into use.
    EXPECT_TRUE(c.Activada());
}

TEST(PreviewCache, PageRequestsWithoutThread) {
    struct Cas {
        int planes;
        QList<int> demanades;
        QList<int> carregades;
        int cachejades;
    };
    // demanades are the pages asked for in order, carregades the pages that must be returned, and
    // cachejades the entries left at the end. Asking for 99 of 5 returns 5, and with no pages the
    // answer is 0.
    const Cas casos[] = {
        {0, {1}, {0}, 0},                 // empty document: page 0, nothing cached
        {45, {2, 40}, {2, 40}, 40},       // a jump renders 3 to 40 in order, each cached once
        {5, {2, 99}, {2, 5}, 5},          // beyond the end: the last page
        {5, {5, 2, 4}, {5, 2, 4}, 5},     // going back reads the cache
    };
    for (const Cas& c : casos) {
        DocumentProva d(c.planes);
        ASSERT_TRUE(d.Inicia());
        TLLPreview_B b(d.doc);
        for (qsizetype i = 0; i < c.demanades.size(); ++i) {
            EXPECT_EQ(b.CarregaPlana(c.demanades[i], true), c.carregades[i]) << c.planes << " " << c.demanades[i];
            // Page 0 stands for an empty document and has no row whose text could be checked.
            if (c.carregades[i] > 0) {
                EXPECT_TRUE(Textos(b.Meta).contains(QStringLiteral("Línea %1").arg(c.carregades[i])));
            }
        }
        // The three caches advance together, one entry for each page rendered, so one page number
        // serves to read from any of them. For 5, 2, 4 the count stays at 5, as going back adds
        // nothing.
        EXPECT_EQ(b.Caches.Cache->UltimaPagina(), c.cachejades);
        EXPECT_EQ(b.Caches.CachePautat->UltimaPagina(), c.cachejades);
        EXPECT_EQ(b.Caches.CacheHintInfo->UltimaPagina(), c.cachejades);
        // Entry k is page k.
        for (int k = 1; k <= c.cachejades; ++k) {
            tZ72Metafile m;
            ASSERT_TRUE(b.Caches.Cache->LlegeixPagina(k, m));
            EXPECT_TRUE(Textos(m).contains(QStringLiteral("Línea %1").arg(k))) << k;
        }
        d.doc.FinalitzaImprimir();
    }
}

TEST(PreviewCache, BackgroundRenderingWhileTheWindowReads) {
    DocumentProva d(60);
    ASSERT_TRUE(d.Inicia());
    TLLPreview_B b(d.doc);
    // The first page is rendered on this thread before the background one starts, so the cache
    // already has an entry to read.
    ASSERT_EQ(b.CarregaPlana(1, true), 1);
    // ThreadActivat is set before EngegaThreadCache in each place that starts the thread here.
    b.ThreadActivat = true;
    b.EngegaThreadCache();
    // Reads of the pages already cached while the thread appends: always whole pages, each the right one.
    int lectures = 0;
    // The cap of 5000 reads bounds the loop while the thread is working; events are processed on
    // every round.
    while (b.ThreadEnMarxa() && lectures < 5000) {
        QCoreApplication::processEvents();
        // The count is taken once for each round, and whatever it covers must be readable already.
        // With n = 10 pages 8, 9 and 10 are read, the newest ones, where a half-written entry
        // would show; with n = 1 the lower bound keeps k at 1.
        const int n = b.Caches.Cache->UltimaPagina();
        for (int k = std::max(1, n - 2); k <= n; ++k) {
            tZ72Metafile m;
            ASSERT_TRUE(b.Caches.Cache->LlegeixPagina(k, m));
            ASSERT_TRUE(Textos(m).contains(QStringLiteral("Línea %1").arg(k))) << k;
            ++lectures;
        }
    }
    // A page request waits for the thread; the last page comes once the document is complete.
    EXPECT_EQ(b.CarregaPlana(INT_MAX, true), 60);
    EXPECT_TRUE(Textos(b.Meta).contains(QStringLiteral("Línea 60")));
    EXPECT_EQ(b.Caches.Cache->UltimaPagina(), 60);
    // With no reads at all, the checks inside the loop would have proved nothing.
    EXPECT_GT(lectures, 0);
    d.doc.FinalitzaImprimir();
}

TEST(PreviewCache, StoppingTheThreadAndStartingAgainContinuesAfterTheLastPage) {
    DocumentProva d(200);
    ASSERT_TRUE(d.Inicia());
    TLLPreview_B b(d.doc);
    ASSERT_EQ(b.CarregaPlana(1, true), 1);
    b.ThreadActivat = true;
    b.EngegaThreadCache();
    while (b.Caches.Cache->UltimaPagina() < 12) QCoreApplication::processEvents();
    // The panel hides: the thread is told to stop; a page request meanwhile never renders beside it.
    b.ThreadActivat = false;
    // Both flags are changed: ThreadActivat says that no thread is wanted, and ThreadCalParar asks
    // the running one to finish.
    b.ThreadCalParar = true;
    // One past the newest entry is a page that, at this moment, has not been cached, so the
    // request meets the thread while it is stopping.
    const int pagina = b.Caches.Cache->UltimaPagina() + 1;
    EXPECT_EQ(b.CarregaPlana(pagina, true), pagina);
    // By the time the request returns the thread has ended, so the two never used the document at
    // once.
    EXPECT_FALSE(b.ThreadEnMarxa());
    const int fetes = b.Caches.Cache->UltimaPagina();
    // Fewer than 200 shows that the thread stopped with work left, without which the restart below
    // would have nothing to continue.
    EXPECT_LT(fetes, 200);
    b.ThreadActivat = true;
    b.EngegaThreadCache();
    EXPECT_EQ(b.CarregaPlana(200, true), 200);
    EXPECT_EQ(b.Caches.Cache->UltimaPagina(), 200);
    // fetes is the last page before the restart and fetes + 1 the first after it. Their texts show
    // that the restarted thread neither repeated a page nor skipped one at the join.
    for (int k : {fetes, fetes + 1, 200}) {
        tZ72Metafile m;
        ASSERT_TRUE(b.Caches.Cache->LlegeixPagina(k, m));
        EXPECT_TRUE(Textos(m).contains(QStringLiteral("Línea %1").arg(k))) << k;
    }
    d.doc.FinalitzaImprimir();
}

TEST(PreviewCache, EngineErrorIsReportedAndThePageIsNotKept) {
    // The engine fails while drawing the third page: the error is kept for the window and the page is marked not good.
    DocumentProva d(4);
    ASSERT_TRUE(d.Inicia());
    TLLPreview_B b(d.doc);
    // The hook belongs to the first formula of the first band, which DocumentProva creates for
    // NOM, so it runs on every page that prints a row. The cast relies on that item being a
    // tLLFormula.
    static_cast<tLLFormula*>(d.inf->Bandas->fGetBanda(0)->Item(0))->OnAdaptaTexteFormula = [&](const QString&, tLLInforme&, QString&) {
        if (d.doc.fNumPlanaDocument == 3) throw Exception(QStringLiteral("fallo del motor"));
        return false;
    };
    // Four pages are asked for and the answer is 3, the page where the drawing failed; rendering
    // does not go on to the fourth.
    EXPECT_EQ(b.CarregaPlana(4, true), 3);
    EXPECT_EQ(b.UltimError, QStringLiteral("fallo del motor"));
    // The failed page cannot be reached in the cache, while page 2, finished before the error,
    // still can.
    EXPECT_FALSE(b.Caches.Cache->PosicionaLecturaEnPagina(3));
    EXPECT_TRUE(b.Caches.Cache->PosicionaLecturaEnPagina(2));
    d.doc.FinalitzaImprimir();
}

TEST(PreviewCache, ReadsWhileAnotherThreadAppends) {
    // The cache's index and count are shared by the appending and the reading side: a reader only ever sees
    // whole entries, each the page it asked for.
    TCacheStream c;
    constexpr int kPlanes = 400;
    // The thread uses c and the unique_ptr owns the QThread object, so the thread has to end
    // before either is destroyed.
    std::unique_ptr<QThread> escriptor(QThread::create([&] {
        for (int k = 1; k <= kPlanes; ++k) {
            tZ72Metafile m;
            m.Mida = QSize(100, 100);
            tZ72RegistreMeta r;
            r.Tipus = tZ72RegistreMeta::rText;
            // The tail makes neighbouring entries differ in length, from no extra characters up to
            // 36, so a wrong offset or size in the index would not go unnoticed: entry 36 carries
            // 36 of them and entry 37 none.
            r.Cadena = QStringLiteral("Línea %1").arg(k) + QString(k % 37, u'x');
            m.Registres.push_back(r);
            c.EscriuNovaPagina(m);
        }
    }));
    escriptor->start();
    int lectures = 0;
    // If the writer finishes before anything has been read, the second condition gives the loop
    // one more round, so at least one read is made.
    while (!escriptor->isFinished() || lectures == 0) {
        const int n = c.UltimaPagina();
        for (int k = std::max(1, n - 3); k <= n; ++k) {
            tZ72Metafile m;
            ASSERT_TRUE(c.LlegeixPagina(k, m)) << k;
            ASSERT_EQ(Textos(m).size(), 1);
            ASSERT_TRUE(Textos(m).at(0).startsWith(QStringLiteral("Línea %1").arg(k))) << k;
            ++lectures;
        }
    }
    // After this no more entries can arrive, so the count below is final.
    escriptor->wait();
    EXPECT_EQ(c.UltimaPagina(), kPlanes);
    EXPECT_GT(lectures, 0);
}

// Entries gather in memory before they go to the file: pages read back whole before, across and after the
// writes, and emptying the cache forgets both.
TEST(PreviewCache, EntriesInMemoryAndInTheFileReadBackAlike) {
    TCacheStream c;
    // The 10000 filler characters take two bytes each, so an entry is a little over 20000 bytes
    // and MidaCua / 20000 of them are enough to fill the memory queue. Three times that, and seven
    // more, force several writes to the file and leave some entries waiting.
    const int planes = 3 * int(TCacheStream::MidaCua / 20000) + 7;
    qint64 total = 0;
    for (int k = 1; k <= planes; ++k) {
        tZ72Metafile m;
        m.Mida = QSize(100, 100);
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rText;
        // The filler letter changes with k, so consecutive entries do not share their contents.
        r.Cadena = QStringLiteral("Línea %1 ").arg(k) + QString(10000, QChar(u'a' + k % 26));
        m.Registres.push_back(r);
        total += m.Bytes().size();
        ASSERT_TRUE(c.EscriuNovaPagina(m));
    }
    // MidaFitxer counts the entries still in memory as well, while the file on disk, checked next,
    // holds something but less than the total.
    EXPECT_EQ(c.MidaFitxer(), total);
    EXPECT_GT(QFileInfo(c.Fn).size(), 0);
    EXPECT_LT(QFileInfo(c.Fn).size(), total);
    // These cover the first entry, long since in the file, two from the middle, and the newest
    // two, which may still be in memory.
    for (int k : {1, planes / 3, planes / 2, planes - 1, planes}) {
        tZ72Metafile m;
        ASSERT_TRUE(c.LlegeixPagina(k, m)) << k;
        ASSERT_EQ(Textos(m).size(), 1);
        EXPECT_TRUE(Textos(m).at(0).startsWith(QStringLiteral("Línea %1 ").arg(k))) << k;
        EXPECT_EQ(Textos(m).at(0).size(), QStringLiteral("Línea %1 ").arg(k).size() + 10000);
    }
    c.EsborraTot();
    EXPECT_EQ(c.MidaFitxer(), 0);
    tZ72Metafile m;
    EXPECT_FALSE(c.LlegeixPagina(1, m));
    m.Mida = QSize(10, 10);
    tZ72RegistreMeta r;
    r.Tipus = tZ72RegistreMeta::rText;
    r.Cadena = QStringLiteral("Otra");
    m.Registres.push_back(r);
    // Numbering starts again after emptying: this page becomes entry 1, and reading it must not
    // bring back the old entry 1.
    ASSERT_TRUE(c.EscriuNovaPagina(m));
    tZ72Metafile l;
    ASSERT_TRUE(c.LlegeixPagina(1, l));
    EXPECT_EQ(Textos(l), QStringList{QStringLiteral("Otra")});
}

// The disk is asked for its free space when a cache starts and again only once what was appended
// could have brought it near the minimum; a disk that fills up still turns the cache off at once.
TEST(PreviewCache, AsksTheDiskForFreeSpaceOnlyNearTheMinimum) {
    tZ72Metafile m;
    m.Mida = QSize(100, 50);
    {
        tZ72CanvasMetafile d(m);
        QPainter p(&d);
        p.drawText(QPointF(10, 20), QStringLiteral("Página"));
    }
    struct Cas {
        const char* que;
        qint64 lliure;   // what the disk answers
        int pagines;     // pages appended
        int preguntesMax;  // times the disk may be asked
        bool activa;     // the cache still on at the end
    };
    const qint64 minim = TCacheStream::EspaiMinim;
    // A start with minim + 1000 lies within the margin where each append asks the disk again, so
    // 20 pages may ask 20 times; with plenty of room 200 pages ask once.
    const Cas casos[] = {
        {"plenty of room", 50LL * 1000 * 1000 * 1000, 200, 1, true},
        {"near the minimum: asked each page", minim + 1000, 20, 20, true},
        {"below the minimum", minim - 1, 5, 1, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.que);
        int preguntes = 0;
        const qint64 lliure = c.lliure;
        std::function<qint64(const QString&)> abans = TCacheStream::LlegidorEspaiLliure;
        // The count is captured by reference, so this reader must be replaced before the round
        // ends and preguntes goes out of scope.
        TCacheStream::LlegidorEspaiLliure = [&preguntes, lliure](const QString&) {
            ++preguntes;
            return lliure;
        };
        TCacheStream cache;
        // A new cache is on even when the disk is already below the minimum; it is the first
        // append that turns it off.
        ASSERT_TRUE(cache.Activada());
        for (int i = 0; i < c.pagines; ++i)
            cache.EscriuNovaPagina(m);
        EXPECT_LE(preguntes, c.preguntesMax);
        EXPECT_GE(preguntes, 1);
        EXPECT_EQ(cache.Activada(), c.activa);
        EXPECT_EQ(cache.UltimaPagina(), c.activa ? c.pagines : 0);
        // The disk fills up under a running cache: the next page near the minimum sees it.
        if (c.activa && c.lliure < minim + TCacheStream::MargeEspai) {
            TCacheStream::LlegidorEspaiLliure = [](const QString&) { return TCacheStream::EspaiMinim - 1; };
            // The append that finds too little space is itself refused, and the cache goes off in
            // the same call.
            EXPECT_FALSE(cache.EscriuNovaPagina(m));
            EXPECT_FALSE(cache.Activada());
        }
        TCacheStream::LlegidorEspaiLliure = abans;
    }
}

// A state's clip is written in its page's bytes as the data stream writes the path, whether it is one
// rectangle (scaled, moved, closed by hand, either fill rule) or a shape of several.
TEST(PreviewMetafile, ClipsAreWrittenAsTheDataStreamWritesThem) {
    QPainterPath rect;
    rect.addRect(QRectF(10.5, 20.25, 60, 18.125));
    // closeSubpath adds the line back to the start, which gives the same five elements that
    // addRect would produce.
    QPainterPath tancat;
    tancat.moveTo(3, 4);
    tancat.lineTo(50, 4);
    tancat.lineTo(50, 9.5);
    tancat.lineTo(3, 9.5);
    tancat.closeSubpath();
    // The same points as rect with the other fill rule; the data stream writes the rule too, so a
    // rectangle's bytes are not settled by its corners alone.
    QPainterPath envoltant = rect;
    envoltant.setFillRule(Qt::WindingFill);
    QPainterPath dos;
    dos.addRegion(QRegion(0, 0, 40, 40).united(QRegion(30, 30, 40, 40)));
    // Three points and no closing line: a shape that must not be taken for a rectangle.
    QPainterPath obert;
    obert.moveTo(1, 1);
    obert.lineTo(9, 1);
    obert.lineTo(9, 9);
    // Scaling by 1.5 and 2 turns the rectangle at 10.5, 20.25 of 60 by 18.125 into one at 15.75,
    // 40.5 of 90 by 36.25.
    const QPainterPath camins[] = {rect, QTransform::fromScale(1.5, 2).map(rect), QTransform::fromTranslate(-3.25, 7).map(rect),
                                   tancat, envoltant, dos, obert};
    int i = 0;
    for (const QPainterPath& c : camins) {
        SCOPED_TRACE(i++);
        tZ72Metafile m;
        m.Mida = QSize(794, 1123);
        tZ72RegistreMeta e;
        e.Tipus = tZ72RegistreMeta::rEstat;
        e.AmbRetall = true;
        e.Retall = c;
        m.Registres.push_back(e);
        QByteArray esperat;
        {
            QDataStream s(&esperat, QIODevice::WriteOnly);
            // The stream version fixes how Qt types are laid out, so it has to be the one the
            // page's bytes use.
            s.setVersion(QDataStream::Qt_6_0);
            s << c;
        }
        const QByteArray bytes = m.Bytes();
        // The clip is the last value of the last record, so comparing the end of the bytes
        // isolates it from the rest of the state.
        EXPECT_TRUE(bytes.endsWith(esperat));
        tZ72Metafile llegida;
        ASSERT_TRUE(llegida.LlegeixBytes(bytes));
        ASSERT_EQ(llegida.Registres.size(), 1u);
        EXPECT_EQ(llegida.Registres[0].Retall, c);
    }
}

// A page's byte form, field by field, is what a data stream writes of the same values: the header, every kind
// of record, a state that changes everything, nothing (its clip built again) or only its clip, paths of one
// rectangle and of curves, texts whose font is new or repeated, null, empty and long strings; written twice it
// is the same, appended after other bytes it leaves them be.
TEST(PreviewMetafile, ByteFormIsTheDataStreamFormOfEveryKindOfRecord) {
    tZ72Metafile m;
    m.Mida = QSize(794, 1123);
    const QFont a(QStringLiteral("DejaVu Sans"), 10), b(QStringLiteral("DejaVu Serif"), 12, QFont::Bold);
    QPainterPath rect, oval;
    rect.addRect(QRectF(10.5, 20.25, 60, 18.125));
    oval.addEllipse(QRectF(1, 2, 30, 20));
    QImage imatge(3, 2, QImage::Format_ARGB32);
    imatge.fill(QColor(10, 20, 30, 40));
    imatge.setPixel(1, 1, qRgba(200, 100, 50, 255));
    // Each state starts as a copy of the first record, not of the one before it, so the first
    // record of the page has to be a state. The second therefore equals the first, and the fourth
    // differs from the third in its clip alone.
    auto estat = [&](auto canvia) {
        tZ72RegistreMeta r = m.Registres.empty() ? tZ72RegistreMeta() : m.Registres.front();
        r.Tipus = tZ72RegistreMeta::rEstat;
        canvia(r);
        m.Registres.push_back(r);
    };
    auto text = [&](const QFont& f, const QString& t) {
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rText;
        r.Font = f;
        r.Cadena = t;
        r.Posicio = QPointF(12.5, 40.75);
        r.Rectangle = QRectF(12.5, 30.125, 7.5 * t.size(), 13.5);
        // The advances repeat 7.25, 8.25 and 9.25, one for each character, so a null or empty text
        // has none.
        for (qsizetype i = 0; i < t.size(); ++i) r.Avancos.push_back(7.25f + float(i % 3));
        m.Registres.push_back(r);
    };
    estat([&](tZ72RegistreMeta& r) {
        r.Pen = QPen(Qt::blue, 2, Qt::DashLine);
        r.Brush = QBrush(Qt::green);
        r.OrigenBrush = QPointF(1.5, 2);
        r.Fons = QBrush(Qt::red);
        r.FonsOpac = true;
        r.Opacitat = 0.5;
        r.Transformacio = QTransform::fromTranslate(10, 20).scale(2, 3);
        r.AmbRetall = true;
        r.Retall = rect;
    });
    estat([&](tZ72RegistreMeta& r) {
        // The same clip built again.
        r.Retall = QPainterPath();
        r.Retall.addRect(QRectF(10.5, 20.25, 60, 18.125));
    });
    estat([&](tZ72RegistreMeta& r) { r.Retall = oval; });
    estat([](tZ72RegistreMeta& r) { r.AmbRetall = false; });
    // The fonts run a, a, b, a: new, repeated, new, and new again, since a text is compared with
    // the font just before it and not with every font seen.
    text(a, QStringLiteral("Ñandú 1.234 €"));
    text(a, QString());
    // Empty but not null, unlike the text before it; the data stream writes the two differently.
    text(b, QStringLiteral(""));
    text(a, QString(20000, u'x'));
    {
        // One record is reused for four entries, so later ones still hold fields of an earlier
        // kind. The byte form takes the fields of the record's own kind and ignores those
        // leftovers.
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rCami;
        r.Path = oval;
        m.Registres.push_back(r);
        r.Path = rect;
        m.Registres.push_back(r);
        r.Tipus = tZ72RegistreMeta::rPoligon;
        r.Poligon = QPolygonF({QPointF(1, 2), QPointF(30.5, 4), QPointF(7, 80.25)});
        r.ModePoligon = 2;
        m.Registres.push_back(r);
        r.Tipus = tZ72RegistreMeta::rImatge;
        r.Desti = QRectF(100, 200, 30, 20);
        r.Origen = QRectF(0, 0, 3, 2);
        r.Imatge = imatge;
        m.Registres.push_back(r);
    }
    // Font a is still in force from the long text: the paths, the polygon and the image between
    // them do not reset it, so it counts as repeated.
    text(a, QStringLiteral("Fin"));

    QByteArray esperat(tZ72Metafile::MidaCapcalera, '\0');
    {
        QDataStream s(&esperat, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        // Writing would start at position 0, so the stream is moved past the header's bytes, which
        // are filled in at the end.
        s.device()->seek(esperat.size());
        s << m.Mida << quint32(m.Registres.size());
        const tZ72RegistreMeta& e = m.Registres[0];
        // Everything changes, then nothing, then the clip twice.
        s << quint8(tZ72RegistreMeta::rEstat) << quint8(127) << e.Pen << e.Brush << e.OrigenBrush << e.Fons << e.FonsOpac << e.Opacitat
          << e.Transformacio << true << rect;
        s << quint8(tZ72RegistreMeta::rEstat) << quint8(0);
        s << quint8(tZ72RegistreMeta::rEstat) << quint8(64) << true << oval;
        // Without a clip the flag is the last thing written; no path follows it.
        s << quint8(tZ72RegistreMeta::rEstat) << quint8(64) << false;
        auto escriuText = [&](const tZ72RegistreMeta& r, bool novaFont) {
            s << quint8(tZ72RegistreMeta::rText) << r.Posicio << r.Rectangle << r.Cadena << novaFont;
            if (novaFont) s << r.Font;
            s << quint32(r.Avancos.size());
            // The advances go as raw memory, four bytes each in the machine's own order. Streaming
            // them one by one would write eight-byte doubles at the default precision, in
            // big-endian order.
            s.writeRawData(reinterpret_cast<const char*>(r.Avancos.data()), int(r.Avancos.size() * sizeof(float)));
        };
        // Positions in the page: 0 to 3 are states, 4 to 7 texts, 8 and 9 paths, 10 the polygon,
        // 11 the image and 12 the last text. A record added above moves these numbers.
        escriuText(m.Registres[4], true);
        escriuText(m.Registres[5], false);
        escriuText(m.Registres[6], true);
        escriuText(m.Registres[7], true);
        s << quint8(tZ72RegistreMeta::rCami) << oval;
        s << quint8(tZ72RegistreMeta::rCami) << rect;
        s << quint8(tZ72RegistreMeta::rPoligon) << m.Registres[10].Poligon << quint8(2);
        s << quint8(tZ72RegistreMeta::rImatge) << m.Registres[11].Desti << m.Registres[11].Origen << imatge;
        escriuText(m.Registres[12], false);
    }
    esperat.replace(0, 4, "Q8MF");
    // The length includes the header and can be known only after the records are written. It is
    // little-endian, unlike the streamed values after it.
    qToLittleEndian<qint64>(qint64(esperat.size()), esperat.data() + 4);

    const QByteArray bytes = m.Bytes();
    EXPECT_EQ(bytes.size(), esperat.size());
    // Compared inside EXPECT_TRUE, so a failure does not print the whole page, more than 40000
    // bytes with the long text.
    EXPECT_TRUE(bytes == esperat);
    EXPECT_TRUE(m.Bytes() == esperat);
    QByteArray darrere(1000, 'z');
    m.AfegeixBytes(darrere);
    EXPECT_TRUE(darrere.left(1000) == QByteArray(1000, 'z'));
    // The appended page is identical to one written alone, so the length in its header does not
    // count the 1000 bytes before it.
    EXPECT_TRUE(darrere.mid(1000) == esperat);

    tZ72Metafile llegida;
    ASSERT_TRUE(llegida.LlegeixBytes(bytes));
    ExpectSameRecords(m, llegida);
    // Writing the page that was read gives the same bytes, which also covers the changes and font
    // repeats found again from the records.
    EXPECT_TRUE(llegida.Bytes() == esperat);
}

// A record holds the application's font until it is given one, whether it is made while a page is recorded,
// while one is read back or on its own, and after the application's font changed.
TEST(PreviewMetafile, RecordsHoldTheApplicationsFontUntilGivenOne) {
    const QFont abans = QGuiApplication::font();
    auto comprova = [](const char* on) {
        SCOPED_TRACE(on);
        // QFont() takes the application's font at the moment it is made, so both sides follow the
        // font set at the time of the call.
        EXPECT_EQ(tZ72RegistreMeta().Font, QFont());
        tZ72Metafile m;
        m.Mida = QSize(200, 100);
        {
            tZ72CanvasMetafile d(m);
            QPainter p(&d);
            p.fillRect(QRect(0, 0, 20, 20), Qt::red);
            p.setPen(Qt::blue);
            p.drawLine(0, 0, 50, 50);
            p.setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
            p.drawText(QPointF(30, 50), QStringLiteral("Hola"));
        }
        tZ72Metafile llegida;
        ASSERT_TRUE(llegida.LlegeixBytes(m.Bytes()));
        // The recorded page and the one read back go through the same checks, as their records are
        // made by different code.
        for (const tZ72Metafile* x : {&m, &llegida}) {
            int texts = 0;
            for (const tZ72RegistreMeta& r : x->Registres) {
                if (r.Tipus != tZ72RegistreMeta::rText) {
                    // The painter's font was set to another one during the recording; records that
                    // are not texts must not pick it up.
                    EXPECT_EQ(r.Font, QFont());
                } else {
                    ++texts;
                    EXPECT_EQ(r.Font.family(), QStringLiteral("DejaVu Serif"));
                    EXPECT_NE(r.Font, QFont());
                }
            }
            EXPECT_EQ(texts, 1);
            EXPECT_GT(x->Registres.size(), 2u);
        }
    };
    comprova("the application's font");
    QFont altra(QStringLiteral("DejaVu Sans Mono"), 17);
    QGuiApplication::setFont(altra);
    // Confirms that the new font is in effect; without it the second round would only repeat the
    // first.
    ASSERT_EQ(QFont(), altra);
    // A default font kept from the first round would show up here as a difference.
    comprova("another font set");
    // The font belongs to the whole process, so leaving the new one would change the tests that
    // run afterwards.
    QGuiApplication::setFont(abans);
}
