// Barcode and chart items: a barcode of the formula's value (drawn from the barcode library's vector
// form) and a chart of the points its query gives for the current record.
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"

#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

#include <cmath>

namespace {

// The item's box in device pixels, as lines and shapes compute it.
QRectF RectangleItem(QPainter* p, const tLLfItem& item, const tLLTamanyPlana& zona, int zoom) {
    // One twip is 1/1440 inch, so sx and sy are device pixels per twip: at 96 dpi, 1440 twips
    // become 96 pixels. Corners are cut to whole twips after the zoom and scaled to pixels only at
    // the end. Width and height are zoomed apart from the position, so equal items keep equal
    // sizes wherever they stand.
    const double sx = p->device()->logicalDpiX() / 1440.0, sy = p->device()->logicalDpiY() / 1440.0;
    const int x1 = zoom * ConverteixCmATwips(zona.LeftCm + item.LeftCm) / 100;
    const int y1 = zoom * ConverteixCmATwips(zona.TopCm + item.TopCm) / 100;
    const int x2 = x1 + zoom * ConverteixCmATwips(item.WidthCm) / 100;
    const int y2 = y1 + zoom * ConverteixCmATwips(item.HeightCm) / 100;
    return QRectF(QPointF(x1 * sx, y1 * sy), QPointF(x2 * sx, y2 * sy));
}

// For these destinations both Imprimir methods return before any work, so a chart does not even
// run its query.
bool SenseSortidaGrafica(tLLTipusDestiImpressio d) { return d == tLLTDIExporSerialitzat || d == tLLTDIExportCSV || d == tLLTDIExportTXT; }

// The zint symbology of a barcode kind and the text shown for it in design mode. mostra is null
// for PDF417, whose sample TextCodi builds itself, so that case must be handled before mostra is
// read.
struct Simbologia {
    int zint;
    const char* mostra;
};
// The _CHK symbologies expect the check digit inside the text and verify it, so their samples must
// carry a right one: for 8400000000000, 8 + 3 x 4 = 20, which gives check digit 0. A kind not
// listed is treated as EAN-13.
Simbologia SimbologiaDe(tLLtTipoCodigoBarras t) {
    switch (t) {
    case tLLtcbEAN8: return {BARCODE_EANX_CHK, "84000002"};
    case tLLtcbEAN128: return {BARCODE_GS1_128, "8400000000000"};
    case tLLtcbCode39Std: return {BARCODE_CODE39, "8400000000000"};
    case tLLtcbCode39Ext: return {BARCODE_EXCODE39, "8400000000000"};
    case tLLtcbCode93Std:
    case tLLtcbCode93Ext: return {BARCODE_CODE93, "8400000000000"};
    case tLLtcbCode128: return {BARCODE_CODE128, "8400000000000"};
    case tLLtcbInterleaved25: return {BARCODE_C25LOGIC, "1234567890"};
    case tLLtcbInterleaved25Industrial: return {BARCODE_C25INTER, "1234567890"};
    case tLLtcbInterleaved25Matriz: return {BARCODE_C25STANDARD, "1234567890"};
    case tLLtcbCodabarr: return {BARCODE_CODABAR, "8400000000000"};
    case tLLtcbUPCA: return {BARCODE_UPCA_CHK, "123456789012"};
    case tLLtcbUPCE0:
    case tLLtcbUPCE1: return {BARCODE_UPCE_CHK, "01234565"};
    case tLLtcbCodePostNet: return {BARCODE_POSTNET, "12345678901"};
    case tLLtcbPDF417: return {BARCODE_PDF417, nullptr};
    case tLLtcbQR: return {BARCODE_QRCODE, "https://www.quorva.es"};
    default: return {BARCODE_EANX_CHK, "8400000000000"};
    }
}

}  // namespace

// ---- Barcode ----

QString tLLCodigoBarras::TextCodi(tLLInforme& inf, bool disseny) {
    // An empty result means that no barcode is drawn. Design mode returns a sample without
    // touching the evaluator, so it works with no data bound.
    const Simbologia s = SimbologiaDe(TipoCodigoBarras);
    if (disseny) {
        if (TipoCodigoBarras == tLLtcbPDF417) return QStringLiteral("8400000000000") + QStringLiteral("12345678901").repeated(40);
        return QString::fromLatin1(s.mostra);
    }
    if (Formula.isEmpty() || inf.Avaluador == nullptr) return QString();
    QVariant v;
    try {
        // Compiled on the first print and reused for later rows. The expression number and the
        // field index hold only for the evaluator and pipe table they were taken from. If
        // compiling throws, the number stays negative and the next call tries again. The field
        // index is found only when the formula is exactly a field's name.
        if (fFormula_NumExpressio < 0) {
            fFormula_NumExpressio = inf.Avaluador->Compila(inf.AdaptaExpressioSegonsOpcions(Formula));
            fSQL_NumCamp = inf.Avaluador->TaulaPIPE() != nullptr ? inf.Avaluador->TaulaPIPE()->FieldIndex(Formula) : -1;
        }
        inf.Avaluador->Avalua(fFormula_NumExpressio);
        v = inf.Avaluador->Resultat(fFormula_NumExpressio);
        // A null field can come out of the evaluator as 0, so a numeric 0 is checked against the
        // current row: null prints nothing, while a stored 0 prints as "0". Text results skip this
        // test.
        if (v.canConvert<double>() && v.typeId() != QMetaType::QString && v.toDouble() == 0 && fSQL_NumCamp >= 0 &&
            inf.Avaluador->TaulaPIPE()->IsNull(fSQL_NumCamp))
            v = QVariant();
    } catch (...) {
        // A formula that fails to compile or evaluate gives the text "0", not an empty one, so
        // Imprimir still goes on to encode it.
        v = 0;
    }
    if (!v.isValid()) return QString();
    if (v.typeId() == QMetaType::Double) return NumeroCurt(v.toDouble());
    return v.toString();
}

void tLLCodigoBarras::Imprimir(tLLInforme& inf, QPainter* p, const tLLTamanyPlana& zona, int parZoom, bool disseny) {
    if (SenseSortidaGrafica(inf.TipusDestiImpressio) || p == nullptr) return;
    const QRectF r = RectangleItem(p, *this, zona, parZoom);
    QString text = TextCodi(inf, disseny).trimmed();
    if (text.isEmpty()) return;
    Simbologia s = SimbologiaDe(TipoCodigoBarras);
    zint_symbol* sym = ZBarcode_Create();
    if (sym == nullptr) return;
    sym->symbology = s.zint;
    sym->show_hrt = MostrarTextoCodigo ? 1 : 0;
    sym->input_mode = UNICODE_MODE;
    // For PDF417 zint takes option_1 as the error correction level and option_2 as the number of
    // data columns.
    if (TipoCodigoBarras == tLLtcbPDF417) {
        sym->option_1 = 0;
        sym->option_2 = 14;
    }
    if (s.zint == BARCODE_GS1_128) {
        // Application identifiers in brackets make a GS1-128 code; any other text goes as Code 128.
        if (text.startsWith(u'(') || text.startsWith(u'[')) sym->input_mode = GS1_MODE | (text.startsWith(u'(') ? GS1PARENS_MODE : 0);
        else sym->symbology = BARCODE_CODE128;
    }
    // With any other length the text cannot hold its check digit in the expected place, so the
    // symbology that works it out is used: 840000000000 (12 digits) is encoded as 8400000000000.
    if ((s.zint == BARCODE_EANX_CHK && text.size() != 8 && text.size() != 13) || (s.zint == BARCODE_UPCA_CHK && text.size() != 12))
        sym->symbology = s.zint == BARCODE_UPCA_CHK ? BARCODE_UPCA : BARCODE_EANX;
    if (s.zint == BARCODE_UPCE_CHK && text.size() != 8) sym->symbology = BARCODE_UPCE;
    // Codabar needs a start and a stop letter from A to D: "8400" becomes "A8400A". Only the first
    // character is looked at, so a text that brings its own start letter must bring its stop
    // letter too. text is not empty here, which makes at(0) valid.
    if (s.zint == BARCODE_CODABAR && !QStringLiteral("ABCD").contains(text.at(0).toUpper())) text = u'A' + text + u'A';
    const QByteArray dades = text.toUtf8();
    // Rotacion counts quarter turns. The angle is passed to zint in the opposite direction: 90
    // becomes 270, and the last remainder turns 360 back into 0.
    const int angle = int(Rotacion) * 90;
    const int error = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char*>(dades.constData()), int(dades.size()),
                                                        (360 - angle) % 360);
    // Results below ZINT_ERROR are success or warnings and still leave a symbol to draw; real
    // errors leave the item blank. The size tests also protect the divisions that follow.
    if (error < ZINT_ERROR && sym->vector != nullptr && sym->vector->width > 0 && sym->vector->height > 0) {
        // The whole code, bars and text, stretched over the item's rectangle.
        const double sx = r.width() / sym->vector->width, sy = r.height() / sym->vector->height;
        p->save();
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::black);
        for (const zint_vector_rect* b = sym->vector->rectangles; b != nullptr; b = b->next) {
            if (b->colour == 8) continue;  // white
            p->drawRect(QRectF(r.left() + b->x * sx, r.top() + b->y * sy, b->width * sx, b->height * sy));
        }
        // drawEllipse takes radii, hence half of the diameter on each axis; unequal scales turn
        // the circle into an ellipse.
        for (const zint_vector_circle* c = sym->vector->circles; c != nullptr; c = c->next)
            p->drawEllipse(QPointF(r.left() + c->x * sx, r.top() + c->y * sy), c->diameter * sx / 2, c->diameter * sy / 2);
        p->setPen(Qt::black);
        for (const zint_vector_string* t = sym->vector->strings; t != nullptr; t = t->next) {
            QFont f(QStringLiteral("DejaVu Sans"));
            // The smaller scale keeps the text within the stretch of both axes, and Qt needs a
            // pixel size above 0.
            f.setPixelSize(std::max(1, int(t->fsize * std::min(sx, sy))));
            p->setFont(f);
            const QString cadena = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
            // Each text turns about its own anchor point, so the transform is undone before the
            // next one.
            p->save();
            p->translate(r.left() + t->x * sx, r.top() + t->y * sy);
            p->rotate(t->rotation);
            const double amplada = QFontMetricsF(f, p->device()).horizontalAdvance(cadena);
            // halign 1 starts the text at the anchor, 2 ends it there, and any other value centres
            // it: for a width of 40, x is 0, -40 or -20.
            const double x = t->halign == 1 ? 0 : t->halign == 2 ? -amplada : -amplada / 2;
            p->drawText(QPointF(x, 0), cadena);
            p->restore();
        }
        p->restore();
    }
    // Also frees the vector lists walked above, so nothing may keep pointers into them.
    ZBarcode_Delete(sym);
}

// ---- Chart ----

void tLLGrafico::ConstrueixGrafica(tLLInforme& inf, bool disseny) {
    // The points are rebuilt on every call. Each early return below leaves the list empty, except
    // in design mode, which fills it with sample values.
    Punts.clear();
    if (disseny) {
        const QList<double> mostra = TipoGrafico == tLLtg_Lineas ? QList<double>{1, 8, 3, 2} : QList<double>{1, 2, 3, 4};
        for (double v : mostra) Punts.append({QString(), v});
        return;
    }
    if (SQL.trimmed().isEmpty() || inf.ConnexioSQL == nullptr || !inf.ConnexioSQL->Connected()) return;
    QString sql = SQL;
    MemoryTable* fila = inf.Avaluador != nullptr ? inf.Avaluador->TaulaPIPE() : nullptr;
    // Each [field] of the current row becomes a numbered parameter, field 3 being :PAR0003, so its
    // value is bound and never pasted into the SQL. The four-digit padding keeps one name from
    // being the start of another, as PAR1 would be of PAR10; the contains test below relies on
    // that.
    if (fila != nullptr)
        for (int i = 0; i < fila->FieldCount(); ++i)
            sql.replace(u'[' + fila->Field(i).name + u']', QStringLiteral(":PAR%1").arg(i, 4, 10, QLatin1Char('0')));
    try {
        sql = AdaptaSQLSegonsOpcions(sql, inf.Opcions);
        sql = AdaptaSQLaFnQ8(sql, inf.ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, inf.ThreadZ72Ptr);
        sql = ExecutaNomesLectura_Comprova(sql);
    } catch (...) {
        return;
    }
    if (sql.isEmpty()) return;
    dal::TransactionOptions o;
    o.readOnly = true;
    dal::Transaction t(*inf.ConnexioSQL, o);
    if (!t.Start()) return;
    {
        // The inner block destroys the query before the transaction it uses is rolled back.
        dal::Query q(*inf.ConnexioSQL, sql, &t);
        if (fila != nullptr)
            for (int i = 0; i < fila->FieldCount(); ++i) {
                const QString nom = QStringLiteral("PAR%1").arg(i, 4, 10, QLatin1Char('0'));
                // Only parameters still present in the adapted SQL are bound.
                if (sql.contains(u':' + nom)) q.SetParam(nom, fila->Value(i));
            }
        if (q.Open()) {
            for (; !q.Eof(); q.Next()) {
                QString etiqueta = q.Value(0).toString();
                // The label is cut at its first blank, or to 10 characters when it has none:
                // "Gener 2024" gives "Gener", "Electrodomestics" gives "Electrodom".
                const int blanc = int(etiqueta.indexOf(u' '));
                etiqueta = blanc >= 0 ? etiqueta.left(blanc) : etiqueta.left(10);
                const QVariant v = q.Value(1);
                // Column 0 is the label and column 1 the value. Money is a type of its own, so it
                // is unwrapped before becoming a double.
                Punts.append({etiqueta, v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble()});
            }
        }
        q.Close();
    }
    t.Rollback();
}

void tLLGrafico::Imprimir(tLLInforme& inf, QPainter* p, const tLLTamanyPlana& zona, int parZoom, bool disseny) {
    if (SenseSortidaGrafica(inf.TipusDestiImpressio)) return;
    const QString titol = Textos.isEmpty() ? QString() : Textos.first();
    // Runs before the painter test, so Punts is refreshed even when there is nothing to draw on.
    ConstrueixGrafica(inf, disseny);
    if (p == nullptr) return;
    const QRectF r = RectangleItem(p, *this, zona, parZoom);
    static const QColor kColors[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255),
                                     QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 0)};
    // Colours repeat after ten points: point 10 is red again, like point 0.
    auto color = [](int i) { return kColors[i % 10]; };
    QFont f(Fuente.Name);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(std::max(1.0, Fuente.Punts() * parZoom / 100.0));
    p->save();
    p->setBackgroundMode(Qt::TransparentMode);
    p->setFont(f);
    p->setClipRect(r);
    const QFontMetricsF fm(f, p->device());
    const double marge = fm.height() * 1.2;
    QRectF area = r.adjusted(marge * 2, marge * 1.5, -marge * 0.5, -marge * 1.5);
    // Starting both at 0 keeps zero inside the scale: values 5 to 8 give a range of 0 to 8.
    double maxim = 0, minim = 0;
    for (const auto& pt : std::as_const(Punts)) {
        maxim = std::max(maxim, pt.second);
        minim = std::min(minim, pt.second);
    }
    // With no points, or only zeros, the range would be empty and posicio would divide by zero.
    if (maxim == minim) maxim = minim + 1;
    const int n = int(Punts.size());
    if (TipoGrafico == tLLtg_Tarta) {
        double total = 0;
        for (const auto& pt : std::as_const(Punts)) total += std::abs(pt.second);
        const double costat = std::min(area.width(), area.height());
        const QRectF cercle(area.center().x() - costat / 2, area.center().y() - costat / 2, costat, costat);
        // Qt measures pie angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this starts at the top. Slices use absolute values: for 1, 2, 3, 4 the first is 1/10 of
        // the circle, 36 degrees or 576 units. inici stays a double so that the cuts to int do not
        // add up.
        double inici = 90 * 16;
        for (int i = 0; i < n && total > 0; ++i) {
            const double angle = std::abs(Punts.at(i).second) / total * 360 * 16;
            p->setPen(Qt::black);
            p->setBrush(color(i));
            p->drawPie(cercle, int(inici), int(angle));
            inici += angle;
        }
    } else {
        // Left wall, axes, then the series with a mark of its value on each point.
        p->fillRect(QRectF(area.left() - marge * 0.3, area.top(), marge * 0.3, area.height()), ColorQt(8580843));
        p->setPen(Qt::black);
        p->drawLine(area.bottomLeft(), area.bottomRight());
        p->drawLine(area.bottomLeft(), area.topLeft());
        const bool horitzontal = TipoGrafico == tLLtg_Histograma_H;
        const double llarg = horitzontal ? area.width() : area.height();
        // Distance along the value axis, measured from minim: with a range of 0 to 4 over 200
        // pixels, 3 lies at 150.
        auto posicio = [&](double v) { return (v - minim) / (maxim - minim) * llarg; };
        p->drawText(QRectF(r.left(), area.top() - fm.height() / 2, marge * 1.9, fm.height()), Qt::AlignRight, NumeroCurt(maxim));
        p->drawText(QRectF(r.left(), area.bottom() - fm.height() / 2, marge * 1.9, fm.height()), Qt::AlignRight, NumeroCurt(minim));
        QPolygonF linia;
        for (int i = 0; i < n; ++i) {
            // Every point gets an equal slot. A bar fills the middle 70% of it, so a slot of 100
            // pixels has its bar from 15 to 85.
            const double pas = (horitzontal ? area.height() : area.width()) / n;
            const double v = posicio(Punts.at(i).second);
            QRectF barra = horitzontal ? QRectF(area.left(), area.top() + pas * i + pas * 0.15, v, pas * 0.7)
                                       : QRectF(area.left() + pas * i + pas * 0.15, area.bottom() - v, pas * 0.7, v);
            const QString marca = NumeroCurt(Punts.at(i).second);
            if (TipoGrafico == tLLtg_Lineas) {
                const QPointF punt(area.left() + pas * (i + 0.5), area.bottom() - v);
                linia << punt;
                p->setBrush(color(i));
                p->drawEllipse(punt, 3, 3);
                p->drawText(QRectF(punt.x() - pas / 2, punt.y() - fm.height() * 1.2, pas, fm.height()), Qt::AlignCenter, marca);
            } else {
                p->setPen(Qt::NoPen);
                p->setBrush(color(i));
                p->drawRect(barra);
                p->setPen(Qt::black);
                if (horitzontal) p->drawText(QRectF(barra.right() + 2, barra.top(), marge * 3, barra.height()), Qt::AlignVCenter | Qt::AlignLeft, marca);
                else p->drawText(QRectF(barra.left() - pas * 0.15, barra.top() - fm.height(), pas, fm.height()), Qt::AlignCenter, marca);
            }
            const QString etiqueta = Punts.at(i).first;
            if (horitzontal) p->drawText(QRectF(r.left(), area.top() + pas * i, marge * 1.9, pas), Qt::AlignVCenter | Qt::AlignRight, etiqueta);
            else p->drawText(QRectF(area.left() + pas * i, area.bottom() + 2, pas, fm.height()), Qt::AlignHCenter | Qt::AlignTop, etiqueta);
        }
        // The line is drawn once all its points are known, and so lies over their marks; a single
        // point shows only its mark.
        if (TipoGrafico == tLLtg_Lineas && linia.size() > 1) {
            p->setPen(QPen(color(0), 2));
            p->drawPolyline(linia);
        }
    }
    // Also lifts the clip to the item's box, so the title below is drawn without it.
    p->restore();
    // The title over the chart, as a formula draws its text.
    DibuixaText(p, *this, zona, parZoom, disseny, titol, Alineacion, Fuente, 0, tLLRtNo, false, ColorQt(Fuente.Color));
}
