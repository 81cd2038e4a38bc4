#include "Llistats.Preview.Metafile.h"

#include "Llistats.Motor.Sortida.h"
#include "Z72.Util.Text.h"

#include <QDataStream>
#include <QIODevice>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <cstring>
#include <optional>

namespace {

const QString kMarcaPregunta = QStringLiteral("XIDENTIFXQUADMELOXPREGX");
constexpr quint32 kMagic = 0x464D3851;  // "Q8MF" read as little-endian
constexpr qint32 kVersioStream = QDataStream::Qt_6_0;

// A text line's record, made in place at the end of the page's records: its baseline, text, font, box and
// each character's advance.
tZ72RegistreMeta& AfegeixText(std::vector<tZ72RegistreMeta>& parRegistres, const QPointF& parBase, const QString& parText,
                              const QFont& parFont, double parAscent, double parDescent, double parAmple, const float* parAvancos) {
    tZ72RegistreMeta& r = parRegistres.emplace_back();
    r.Tipus = tZ72RegistreMeta::rText;
    r.Posicio = parBase;
    r.Cadena = parText;
    r.Font = parFont;
    r.Rectangle = QRectF(parBase.x(), parBase.y() - parAscent, parAmple, parAscent + parDescent);
    r.Avancos.assign(parAvancos, parAvancos + parText.size());
    return r;
}

// A clipped line's record: the advances scaled to the line's width as a text call's record scales them.
void AfegeixLiniaRetallada(std::vector<tZ72RegistreMeta>& parRegistres, const QPointF& parBase, const QString& parText,
                           const QFont& parFont, double parAscent, double parDescent, double parAmple, const float* parAvancos) {
    tZ72RegistreMeta& r = AfegeixText(parRegistres, parBase, parText, parFont, parAscent, parDescent, parAmple, parAvancos);
    double suma = 0;
    for (float a : r.Avancos) suma += a;
    if (suma > 0 && parAmple > 0)
        for (float& a : r.Avancos) a = float(a * parAmple / suma);
}

// The default font of the records made in this thread, while a page is recorded or read back.
thread_local const QFont* tFontPerDefecte = nullptr;

// While it lives, the records made in its thread take their default font from it (the application's font when it
// was made); the first of several alive at once is the one used.
class tFontPerDefecteEnUs {
public:
    tFontPerDefecteEnUs() {
        if (*fLloc == nullptr) *fLloc = &fFont;
    }
    ~tFontPerDefecteEnUs() {
        if (*fLloc == &fFont) *fLloc = nullptr;
    }
    tFontPerDefecteEnUs(const tFontPerDefecteEnUs&) = delete;
    tFontPerDefecteEnUs& operator=(const tFontPerDefecteEnUs&) = delete;

private:
    const QFont** fLloc = &tFontPerDefecte;
    const QFont fFont;
};

// Records every drawing call of a painter into the metafile; a line of text the report engine has laid out
// already is recorded as it is handed over.

class MotorRegistre : public QPaintEngine, public tLLCanvasTextDirecte {
public:
    explicit MotorRegistre(tZ72Metafile& parMeta) : QPaintEngine(QPaintEngine::AllFeatures), fMeta(parMeta) {}

    bool begin(QPaintDevice*) override {
        // The records of the last page go; the list keeps its room, and the records of this page take the
        // application's font as it is now without asking it for each.
        fMeta.Registres.clear();
        fFontPerDefecte.reset();
        fFontPerDefecte.emplace();
        fRetall = QPainterPath();
        fAmbRetall = false;
        fEstatPerTornar = false;
        fUltimEstat = -1;
        return true;
    }
    bool end() override {
        fFontPerDefecte.reset();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        QPainter* p = painter();
        if (fEstatPerTornar || (s.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))) {
            fEstatPerTornar = false;
            fAmbRetall = p->hasClipping();
            fRetall = fAmbRetall ? p->combinedTransform().map(p->clipPath()) : QPainterPath();
        }
        RegistraEstat(*p);
    }

    bool RegistraLinia(QPainter& p, const QPointF& parBase, const QString& parText, const QFont& parFont, double parAscent,
                       double parDescent, double parAmple, const float* parAvancos) override {
        // A clipped painter's state is recorded by the painter itself, on its next drawing call.
        if (p.hasClipping()) return false;
        if (fAmbRetall) {
            fAmbRetall = false;
            fRetall = QPainterPath();
        }
        // The painter's state may have changed since it was last recorded: the line draws with the state it has now.
        if (fUltimEstat < 0 || !EstatIgual(p, fMeta.Registres[size_t(fUltimEstat)])) RegistraEstat(p);
        AfegeixText(fMeta.Registres, parBase, parText, parFont, parAscent, parDescent, parAmple, parAvancos);
        return true;
    }

    bool RegistraLiniaRetallada(QPainter& p, const QPointF& parBase, const QString& parText, const QFont& parFont,
                                double parAscent, double parDescent, double parAmple, const float* parAvancos) override {
        // The painter hands its state over before any drawing call: a path it is told to draw, recorded as nothing.
        fSenseCami = true;
        p.drawPath(QPainterPath());
        fSenseCami = false;
        AfegeixLiniaRetallada(fMeta.Registres, parBase, parText, parFont, parAscent, parDescent, parAmple, parAvancos);
        return true;
    }

    bool RegistraLiniaAlMarc(QPainter& p, const QRectF& parMarc, const QColor& parColor, const QPointF& parBase,
                             const QString& parText, const QFont& parFont, double parAscent, double parDescent, double parAmple,
                             const float* parAvancos) override {
        // On a painter without a clip whose transform at most shifts, the frame's clip twice over is the region
        // of the frame's corners rounded to whole pixels, and the painter gives it back as that region's rectangle.
        if (p.hasClipping() || !(parMarc.width() > 0) || !(parMarc.height() > 0)) return false;
        const QTransform t = p.combinedTransform();
        if (t.type() > QTransform::TxTranslate) return false;
        const int esq = qRound(parMarc.left()), dre = qRound(parMarc.right()), dalt = qRound(parMarc.top()),
                  baix = qRound(parMarc.bottom());
        if (esq >= dre || dalt >= baix) return false;
        QPainterPath retall;
        retall.addRect(QRectF(esq, dalt, dre - esq, baix - dalt));
        fAmbRetall = true;
        fRetall = t.type() == QTransform::TxNone ? retall : t.map(retall);
        // The state the line is drawn with: the painter's, in the colour a pen set from it gets.
        RegistraEstat(p, QPen(parColor.isValid() ? parColor : QColor(Qt::black)), t);
        AfegeixLiniaRetallada(fMeta.Registres, parBase, parText, parFont, parAscent, parDescent, parAmple, parAvancos);
        // The painter, back to its state, hands it over again before its next drawing call.
        fEstatPerTornar = true;
        return true;
    }

    void drawPath(const QPainterPath& path) override {
        TornaEstat();
        if (fSenseCami) return;
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rCami;
        r.Path = path;
        fMeta.Registres.push_back(std::move(r));
    }
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override {
        TornaEstat();
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rPoligon;
        r.Poligon = QPolygonF(QList<QPointF>(points, points + pointCount));
        r.ModePoligon = quint8(mode);
        fMeta.Registres.push_back(std::move(r));
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pm, const QRectF& sr) override {
        drawImage(rect, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
        TornaEstat();
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rImatge;
        r.Desti = rect;
        r.Origen = sr;
        r.Imatge = image;
        fMeta.Registres.push_back(std::move(r));
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        TornaEstat();
        tZ72RegistreMeta r;
        r.Tipus = tZ72RegistreMeta::rText;
        r.Posicio = p;
        r.Cadena = ti.text();
        r.Font = ti.font();
        r.Rectangle = QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        // Per-character advances, scaled so that they add up to the width the text really took.
        const QFontMetricsF& fm = Mesures(r.Font);
        r.Avancos.resize(size_t(r.Cadena.size()));
        double suma = 0;
        for (qsizetype i = 0; i < r.Cadena.size(); ++i) {
            const QChar c = r.Cadena.at(i);
            float a;
            if (c.unicode() < fAvancos.size()) {
                float& guardat = fAvancos[c.unicode()];
                if (guardat < 0) guardat = float(fm.horizontalAdvance(c));
                a = guardat;
            } else {
                a = float(fm.horizontalAdvance(c));
            }
            suma += r.Avancos[size_t(i)] = a;
        }
        if (suma > 0 && ti.width() > 0)
            for (float& a : r.Avancos) a = float(a * ti.width() / suma);
        fMeta.Registres.push_back(std::move(r));
    }

private:
    tZ72Metafile& fMeta;
    std::optional<tFontPerDefecteEnUs> fFontPerDefecte;  // while a page is recorded
    QPainterPath fRetall;
    bool fAmbRetall = false;
    qsizetype fUltimEstat = -1;  // the last state record
    bool fSenseCami = false;     // a path drawn only for the painter to hand its state over
    // A line was recorded clipped without the painter's steps: the painter's own state is recorded again before
    // its next drawing call, as the steps' end would have made it hand that state over.
    bool fEstatPerTornar = false;

    void TornaEstat() {
        if (!fEstatPerTornar) return;
        fEstatPerTornar = false;
        QPainter& p = *painter();
        fAmbRetall = p.hasClipping();
        fRetall = fAmbRetall ? p.combinedTransform().map(p.clipPath()) : QPainterPath();
        RegistraEstat(p);
    }

    void RegistraEstat(QPainter& p) { RegistraEstat(p, p.pen(), p.combinedTransform()); }
    void RegistraEstat(QPainter& p, const QPen& parPen, const QTransform& parTransformacio) {
        // A state that nothing was drawn with is replaced by the next one: each state record sets the whole
        // state, so the page plays back the same.
        const bool substitueix = !fMeta.Registres.empty() && fMeta.Registres.back().Tipus == tZ72RegistreMeta::rEstat;
        tZ72RegistreMeta& r = substitueix ? fMeta.Registres.back() : fMeta.Registres.emplace_back();
        r.Tipus = tZ72RegistreMeta::rEstat;
        r.Pen = parPen;
        r.Brush = p.brush();
        r.OrigenBrush = p.brushOrigin();
        r.Fons = p.background();
        r.FonsOpac = p.backgroundMode() == Qt::OpaqueMode;
        r.Opacitat = p.opacity();
        r.Transformacio = parTransformacio;
        r.AmbRetall = fAmbRetall;
        r.Retall = fRetall;
        fUltimEstat = qsizetype(fMeta.Registres.size()) - 1;
    }
    bool EstatIgual(QPainter& p, const tZ72RegistreMeta& r) const {
        return !r.AmbRetall && r.Pen == p.pen() && r.Brush == p.brush() && r.OrigenBrush == p.brushOrigin() &&
               r.Fons == p.background() && r.FonsOpac == (p.backgroundMode() == Qt::OpaqueMode) && r.Opacitat == p.opacity() &&
               r.Transformacio == p.combinedTransform();
    }
    // The metrics of the last font measured and the advances of the Latin-1 characters measured in it
    // (negative: not measured yet): a page draws many texts in few fonts.
    std::optional<QFont> fFontMesurada;
    std::optional<QFontMetricsF> fMesures;
    std::array<float, 256> fAvancos{};

    const QFontMetricsF& Mesures(const QFont& parFont) {
        if (!fFontMesurada || !(*fFontMesurada == parFont)) {
            fFontMesurada = parFont;
            fMesures.emplace(parFont, paintDevice());
            fAvancos.fill(-1.0f);
        }
        return *fMesures;
    }
};

// The state a record sets, applied to a painter whose page-to-target transform is parBase.
void AplicaEstat(QPainter& p, const tZ72RegistreMeta& r, const QTransform& parBase) {
    p.setPen(r.Pen);
    p.setBrush(r.Brush);
    p.setBrushOrigin(r.OrigenBrush);
    p.setBackground(r.Fons);
    p.setBackgroundMode(r.FonsOpac ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setOpacity(r.Opacitat);
    p.setTransform(parBase);
    if (r.AmbRetall) p.setClipPath(r.Retall);
    else p.setClipping(false);
    p.setTransform(r.Transformacio * parBase);
}

void DibuixaRegistre(QPainter& p, const tZ72RegistreMeta& r) {
    switch (r.Tipus) {
    case tZ72RegistreMeta::rEstat: break;
    case tZ72RegistreMeta::rCami: p.drawPath(r.Path); break;
    case tZ72RegistreMeta::rPoligon:
        switch (QPaintEngine::PolygonDrawMode(r.ModePoligon)) {
        case QPaintEngine::PolylineMode: p.drawPolyline(r.Poligon); break;
        case QPaintEngine::WindingMode: p.drawPolygon(r.Poligon, Qt::WindingFill); break;
        default: p.drawPolygon(r.Poligon, Qt::OddEvenFill); break;
        }
        break;
    case tZ72RegistreMeta::rImatge: p.drawImage(r.Desti, r.Imatge, r.Origen); break;
    case tZ72RegistreMeta::rText:
        if (!r.Cadena.isEmpty()) {
            p.setFont(r.Font);
            p.drawText(r.Posicio, r.Cadena);
        }
        break;
    }
}

tZ72RectPlana RectPlana(const QRectF& r) {
    const QRect q = r.toAlignedRect();
    return {q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
}

// Collects the attachment lines of a mail preview: "(Fichero adjunto : name" printed as one or more pieces.
void RecullAdjunt(tParametres_LinkAdjunt_MetaFileEnviosCorrespondencia& a, QString text, const tZ72RectPlana& rect) {
    if (text.trimmed().isEmpty()) text = QStringLiteral(" ");
    auto afegeixA = [&](const QStringList& prefixos) {
        for (qsizetype i = 0; i < a.DescripcioFitxerAdjunt.size(); ++i) {
            tZ72RectPlana& r1 = a.CoordenadesReals[size_t(i)];
            tZ72RectPlana& r2 = a.Coordenades[size_t(i)];
            if (!prefixos.contains(a.DescripcioFitxerAdjunt.at(i))) continue;
            if (r1.Top != rect.Top || r1.Bottom != rect.Bottom || r2.Top != rect.Top || r2.Bottom != rect.Bottom) continue;
            a.DescripcioFitxerAdjunt[i] += text;
            r1.Right = r2.Right = rect.Right;
            return;
        }
    };
    // A line drawn in one piece (how Qt hands over a line of text) starts an entry whole.
    if (text == QLatin1String("(Fichero") || text == QLatin1String("(Fitxer") || text.startsWith(QLatin1String("(Fichero adjunto :")) ||
        text.startsWith(QLatin1String("(Fitxer adjunt :"))) {
        a.DescripcioFitxerAdjunt.append(text);
        a.CoordenadesReals.push_back(rect);
        a.Coordenades.push_back(rect);
    } else if (text == QLatin1String(" adjunto") || text == QLatin1String(" adjunt")) {
        afegeixA({QStringLiteral("(Fichero"), QStringLiteral("(Fitxer")});
    } else if (text == QLatin1String(" :")) {
        afegeixA({QStringLiteral("(Fichero adjunto"), QStringLiteral("(Fitxer adjunt")});
    } else {
        afegeixA({QStringLiteral("(Fichero adjunto :"), QStringLiteral("(Fitxer adjunt :")});
    }
}

}  // namespace

// ---- Search helpers ----

bool EsCadenaNumerica(const QString& parText) {
    if (parText.isEmpty()) return false;
    for (QChar c : parText)
        if (!c.isDigit() && c != u'+' && c != u'-' && c != u',' && c != u'.') return false;
    return true;
}

int BuscaCoincidencies(const QString& parCadena, const QString& parBuscat, bool parNumeric, int parFinsA, tZ72Coincidencia& parCoincidencia) {
    parCoincidencia = {};
    if (parBuscat.isEmpty()) return 0;
    const QString cadena = parCadena.left(800);
    QString comparada;
    std::vector<int> original;  // index in the string of each compared character
    comparada.reserve(cadena.size());
    for (qsizetype i = 0; i < cadena.size(); ++i) {
        if (parNumeric && cadena.at(i) == u'.') continue;
        comparada.append(cadena.at(i));
        original.push_back(int(i));
    }
    comparada = MajusculesSenseAccents(comparada);
    const QString buscat = MajusculesSenseAccents(parBuscat);
    int vistes = 0;
    qsizetype des = 0;
    while (parFinsA <= 0 || vistes < parFinsA) {
        const qsizetype p = comparada.indexOf(buscat, des);
        if (p < 0 || p + buscat.size() > qsizetype(original.size())) break;
        ++vistes;
        const int inici = original[size_t(p)];
        const int fi = original[size_t(p + buscat.size() - 1)] + 1;
        parCoincidencia = {inici, fi - inici};
        des = p + 1;
    }
    if (parFinsA > 0 && vistes < parFinsA) parCoincidencia = {};
    return vistes;
}

QImage ConverteixAGrisos(const QImage& parImatge) {
    QImage r = parImatge.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y) {
        auto* linia = reinterpret_cast<QRgb*>(r.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const QRgb c = linia[x];
            if ((c | 0xFF000000u) == ColorRemarcaBusca) continue;
            const int g = int(std::lround(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)));
            linia[x] = qRgb(g, g, g);
        }
    }
    return r;
}

// ---- The metafile ----

QFont FontPerDefecteRegistre() { return tFontPerDefecte ? *tFontPerDefecte : QFont(); }

void tZ72Metafile::ReiniciaAdjunts() {
    auto& a = Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    a.CoordenadesReals.clear();
    a.Coordenades.clear();
    a.DescripcioFitxerAdjunt.clear();
    a.NumeroAdjuntSeleccionat = -1;
}

void tZ72Metafile::Draw(QPainter& p, const QRectF& parRect) {
    if (Registres.empty() || Mida.isEmpty()) return;
    const QTransform base(parRect.width() / Mida.width(), 0, 0, parRect.height() / Mida.height(), parRect.left(), parRect.top());
    p.save();
    const bool recorregut = EsPreviewCorrespondencia || !CadenaARemarcar.trimmed().isEmpty() || HiHaPreguntes;
    if (!recorregut) {
        for (const tZ72RegistreMeta& r : Registres) {
            if (r.Tipus == tZ72RegistreMeta::rEstat) AplicaEstat(p, r, base);
            else DibuixaRegistre(p, r);
        }
        p.restore();
        return;
    }
    // The search text of this drawing.
    QString buscat = CadenaARemarcar;
    bool numeric = EsCadenaNumerica(CadenaARemarcar);
    if (numeric) {
        buscat.remove(u'.');
        if (buscat.trimmed().isEmpty()) {
            buscat = CadenaARemarcar;
            numeric = false;
        }
    }
    const bool busca = !buscat.trimmed().isEmpty() && NumCoincidenciaARemarcar != 0;
    const bool comptant = NumCoincidenciaARemarcar < 0;
    int vistes = 0;
    bool trobat = false, marcat = false;
    QPoint posicio;
    if (EsPreviewCorrespondencia) ReiniciaAdjunts();
    QTransform actual = base;
    for (const tZ72RegistreMeta& r : Registres) {
        if (r.Tipus == tZ72RegistreMeta::rEstat) {
            AplicaEstat(p, r, base);
            actual = r.Transformacio;
            continue;
        }
        if (r.Tipus != tZ72RegistreMeta::rText) {
            DibuixaRegistre(p, r);
            continue;
        }
        const QRectF enPlana = actual.mapRect(r.Rectangle);
        if (r.Cadena.startsWith(kMarcaPregunta) && OnMarcaPregunta) {
            p.setFont(r.Font);
            p.setTransform(base);
            const bool fet = OnMarcaPregunta(p, r.Cadena.mid(kMarcaPregunta.size(), 100), enPlana.toRect(), EsPerThumbs);
            p.setTransform(actual * base);
            if (fet) continue;
        }
        if (EsPreviewCorrespondencia) {
            const tZ72RectPlana rp = RectPlana(enPlana);
            RecullAdjunt(Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia, r.Cadena, rp);
        }
        if (!busca || marcat) {
            DibuixaRegistre(p, r);
            continue;
        }
        tZ72Coincidencia c;
        if (comptant) {
            const int n = BuscaCoincidencies(r.Cadena, buscat, numeric, 0, c);
            vistes += n;
            if (n > 0) trobat = true;
            DibuixaRegistre(p, r);
            continue;
        }
        const int falten = NumCoincidenciaARemarcar - vistes;
        const int n = BuscaCoincidencies(r.Cadena, buscat, numeric, falten, c);
        if (n < falten || c.Posicio < 0) {
            vistes += n;
            DibuixaRegistre(p, r);
            continue;
        }
        // This record holds the occurrence to mark.
        trobat = marcat = true;
        DibuixaRegistre(p, r);
        double offset = 0, ample = 0;
        for (int i = 0; i < c.Posicio + c.Longitud && i < int(r.Avancos.size()); ++i) (i < c.Posicio ? offset : ample) += r.Avancos[size_t(i)];
        const QString tros = r.Cadena.mid(c.Posicio, c.Longitud);
        if (!tros.trimmed().isEmpty()) {
            const QRectF marca(r.Rectangle.left() + offset, r.Rectangle.top(), ample, r.Rectangle.height());
            p.fillRect(marca, QColor::fromRgb(ColorRemarcaBusca));
            const QPen pen = p.pen();
            p.setPen(Qt::white);
            p.setFont(r.Font);
            p.drawText(QPointF(r.Posicio.x() + offset, r.Posicio.y()), tros);
            p.setPen(pen);
        }
        posicio = actual.map(QPointF(r.Rectangle.left() + offset, r.Rectangle.top())).toPoint();
    }
    Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia.NumeroAdjuntSeleccionat = -1;
    CoincidenciaCoordX = posicio.x();
    CoincidenciaCoordY = posicio.y();
    if (busca) {
        if (comptant) NumCoincidenciaARemarcar = trobat ? vistes : 0;
        else if (!trobat) NumCoincidenciaARemarcar = 0;
    }
    p.restore();
}

// ---- Byte form ----

namespace {

// A state record writes only what changed since the state before it, a text record its font only when it
// differs from the text before it: a page repeats the same pen, brush and font from item to item.
enum : quint8 {
    kCanviPen = 1,
    kCanviBrush = 2,
    kCanviOrigenBrush = 4,
    kCanviFons = 8,
    kCanviOpacitat = 16,
    kCanviTransformacio = 32,
    kCanviRetall = 64,
};

// Whether two paths are equal as QPainterPath's operator compares them; paths of the same elements in the same
// places (a clip repeated from state to state) are told so without the bounds the operator measures.
bool CaminsIguals(const QPainterPath& a, const QPainterPath& b) {
    const int n = a.elementCount();
    if (n > 1 && b.elementCount() == n && a.fillRule() == b.fillRule()) {
        bool iguals = true;
        for (int i = 0; i < n && iguals; ++i) {
            const QPainterPath::Element &x = a.elementAt(i), &y = b.elementAt(i);
            iguals = x.type == y.type && x.x == y.x && x.y == y.y;
        }
        if (iguals) return true;
    }
    return a == b;
}

quint8 CanvisEstat(const tZ72RegistreMeta& a, const tZ72RegistreMeta& r) {
    quint8 m = 0;
    if (!(r.Pen == a.Pen)) m |= kCanviPen;
    if (!(r.Brush == a.Brush)) m |= kCanviBrush;
    if (r.OrigenBrush != a.OrigenBrush) m |= kCanviOrigenBrush;
    if (!(r.Fons == a.Fons)) m |= kCanviFons;
    if (r.FonsOpac != a.FonsOpac || r.Opacitat != a.Opacitat) m |= kCanviOpacitat;
    if (r.Transformacio != a.Transformacio) m |= kCanviTransformacio;
    if (r.AmbRetall != a.AmbRetall || (r.AmbRetall && !CaminsIguals(r.Retall, a.Retall))) m |= kCanviRetall;
    return m;
}

}  // namespace

QByteArray tZ72Metafile::Bytes() const {
    QByteArray b;
    AfegeixBytes(b);
    return b;
}

namespace {
// Writes at the end of an array through a pointer into room made ahead of the fields: plain fields go as
// QDataStream writes them (big-endian; a string as its byte count and UTF-16) without a call into the array
// for each. Room is made for a bound of what follows (Reserva) before the fields are written; Acaba cuts the
// array to the bytes written.
class tEscriptorBytes {
public:
    explicit tEscriptorBytes(QByteArray& parB) : fB(parB) { Situa(parB.size()); }
    tEscriptorBytes(const tEscriptorBytes&) = delete;
    tEscriptorBytes& operator=(const tEscriptorBytes&) = delete;

    // Room for at least parMida more bytes.
    void Reserva(qsizetype parMida) {
        if (fFi - fP < parMida) Creix(parMida);
    }
    // Fields written into the room made.
    void U8(quint8 v) { *fP++ = char(v); }
    void U32(quint32 v) {
        qToBigEndian(v, fP);
        fP += 4;
    }
    void Real(double v) {
        quint64 u;
        std::memcpy(&u, &v, sizeof u);
        qToBigEndian(u, fP);
        fP += 8;
    }
    void Crus(const void* parDades, qsizetype parMida) {
        if (parMida <= 0) return;
        std::memcpy(fP, parDades, size_t(parMida));
        fP += parMida;
    }
    static qsizetype MidaCadena(const QString& t) { return 4 + t.size() * 2; }
    void Cadena(const QString& t) {
        if (t.isNull()) {
            U32(0xFFFFFFFFu);
            return;
        }
        U32(quint32(t.size() * 2));
        qToBigEndian<quint16>(t.constData(), t.size(), fP);
        fP += t.size() * 2;
    }
    // Room made and the bytes written.
    void Afegeix(const QByteArray& parBytes) {
        Reserva(parBytes.size());
        Crus(parBytes.constData(), parBytes.size());
    }

    qsizetype Escrits() const { return qsizetype(fP - fB.constData()); }
    void Acaba() {
        fB.resize(Escrits());
        fP = fFi = nullptr;
    }

private:
    QByteArray& fB;
    char* fP = nullptr;
    char* fFi = nullptr;
    // Room is made a step at a time (as much as was written, from a few hundred bytes up to 16 KB); past the
    // array's memory the array grows as it does by itself (by doubling), copying only the bytes written.
    static constexpr qsizetype kPasMinim = 256, kPasMaxim = 16 * 1024;
    void Situa(qsizetype parEscrits) {
        fP = fB.data() + parEscrits;
        fFi = fB.data() + fB.size();
    }
    void Creix(qsizetype parMida) {
        const qsizetype escrits = Escrits();
        fB.resize(escrits);
        fB.resize(escrits + std::max(parMida, std::clamp(escrits, kPasMinim, kPasMaxim)));
        Situa(escrits);
    }
};

// A path of one rectangle (a frame's clip as the painter gives it back, a rectangle the painter fills): its
// count, each corner's kind and place, the start of its one subpath (its first element) and its fill rule, as
// the data stream writes them. False for other paths (written by a stream).
bool EscriuRectangle(tEscriptorBytes& e, const QPainterPath& c) {
    if (c.elementCount() != 5 || !c.elementAt(0).isMoveTo()) return false;
    for (int i = 1; i < 5; ++i)
        if (!c.elementAt(i).isLineTo()) return false;
    e.Reserva(4 + 5 * 20 + 8);
    e.U32(5);
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element& x = c.elementAt(i);
        e.U32(quint32(x.type));
        e.Real(x.x);
        e.Real(x.y);
    }
    e.U32(0);
    e.U32(quint32(c.fillRule()));
    return true;
}

// A value's data-stream bytes written; pages repeat the pens, brushes, transforms, clips and fonts of the pages
// before, so the bytes of the last few values of each kind are kept (per thread) and written again.
template <typename T>
void EscriuValor(tEscriptorBytes& e, const T& v) {
    // A clip of one rectangle is written as it is: each frame has its own.
    if constexpr (std::is_same_v<T, QPainterPath>)
        if (EscriuRectangle(e, v)) return;
    struct Guardat {
        T valor;
        QByteArray bytes;
    };
    thread_local std::array<std::optional<Guardat>, 4> guardats;
    thread_local size_t seguent = 0;
    for (const auto& g : guardats)
        if (g && g->valor == v) {
            e.Afegeix(g->bytes);
            return;
        }
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(kVersioStream);
        s << v;
    }
    e.Afegeix(bytes);
    guardats[seguent] = Guardat{v, std::move(bytes)};
    seguent = (seguent + 1) % guardats.size();
}
// Values that seldom repeat, through a data stream of their own.
template <typename... T>
void EscriuStream(tEscriptorBytes& e, const T&... v) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(kVersioStream);
    (s << ... << v);
    e.Afegeix(bytes);
}
}  // namespace

void tZ72Metafile::AfegeixBytes(QByteArray& b) const {
    const qsizetype inici = b.size();
    // An array that holds entries already grows as it needs (a reserve to this page's size alone would copy it
    // whole for every page).
    if (inici == 0) b.reserve(qsizetype(MidaCapcalera + 64 + Registres.size() * 96));
    tEscriptorBytes e(b);
    e.Reserva(MidaCapcalera + 12);
    e.Crus("\0\0\0\0\0\0\0\0\0\0\0\0", MidaCapcalera);
    e.U32(quint32(Mida.width()));
    e.U32(quint32(Mida.height()));
    e.U32(quint32(Registres.size()));
    const tZ72RegistreMeta inicial;
    const tZ72RegistreMeta* estat = &inicial;
    const QFont* font = nullptr;
    for (const tZ72RegistreMeta& r : Registres) {
        switch (r.Tipus) {
        case tZ72RegistreMeta::rEstat: {
            const quint8 m = CanvisEstat(*estat, r);
            // The kind, the changes, the brush's origin, the background mode and opacity, and the clip's flag.
            e.Reserva(2 + 16 + 9 + 1);
            e.U8(quint8(r.Tipus));
            e.U8(m);
            if (m & kCanviPen) EscriuValor(e, r.Pen);
            if (m & kCanviBrush) EscriuValor(e, r.Brush);
            if (m & kCanviOrigenBrush) {
                e.Reserva(16);
                e.Real(r.OrigenBrush.x());
                e.Real(r.OrigenBrush.y());
            }
            if (m & kCanviFons) EscriuValor(e, r.Fons);
            if (m & kCanviOpacitat) {
                e.Reserva(9);
                e.U8(r.FonsOpac ? 1 : 0);
                e.Real(r.Opacitat);
            }
            if (m & kCanviTransformacio) EscriuValor(e, r.Transformacio);
            if (m & kCanviRetall) {
                e.Reserva(1);
                e.U8(r.AmbRetall ? 1 : 0);
                if (r.AmbRetall) EscriuValor(e, r.Retall);
            }
            estat = &r;
            break;
        }
        case tZ72RegistreMeta::rCami:
            e.Reserva(1);
            e.U8(quint8(r.Tipus));
            if (!EscriuRectangle(e, r.Path)) EscriuStream(e, r.Path);
            break;
        case tZ72RegistreMeta::rPoligon:
            e.Reserva(1);
            e.U8(quint8(r.Tipus));
            EscriuStream(e, r.Poligon, r.ModePoligon);
            break;
        case tZ72RegistreMeta::rImatge:
            e.Reserva(1);
            e.U8(quint8(r.Tipus));
            EscriuStream(e, r.Desti, r.Origen, r.Imatge);
            break;
        case tZ72RegistreMeta::rText: {
            const bool novaFont = font == nullptr || !(*font == r.Font);
            const qsizetype avancos = qsizetype(r.Avancos.size() * sizeof(float));
            // Everything but the font: the kind, baseline and box, the string, the font's flag and the advances.
            e.Reserva(1 + 6 * 8 + tEscriptorBytes::MidaCadena(r.Cadena) + 1 + 4 + avancos);
            e.U8(quint8(r.Tipus));
            e.Real(r.Posicio.x());
            e.Real(r.Posicio.y());
            e.Real(r.Rectangle.x());
            e.Real(r.Rectangle.y());
            e.Real(r.Rectangle.width());
            e.Real(r.Rectangle.height());
            e.Cadena(r.Cadena);
            e.U8(novaFont ? 1 : 0);
            if (novaFont) EscriuValor(e, r.Font);
            font = &r.Font;
            // The advances as the machine holds them: the cache never leaves this process.
            e.Reserva(4 + avancos);
            e.U32(quint32(r.Avancos.size()));
            e.Crus(r.Avancos.data(), avancos);
            break;
        }
        default:
            // A kind this form does not know: its byte alone, as the reader refuses it.
            e.Reserva(1);
            e.U8(quint8(r.Tipus));
            break;
        }
    }
    e.Acaba();
    qToLittleEndian<quint32>(kMagic, b.data() + inici);
    qToLittleEndian<qint64>(qint64(b.size() - inici), b.data() + inici + 4);
}

qint64 tZ72Metafile::MidaDeCapcalera(const QByteArray& parCapcalera) {
    if (parCapcalera.size() < MidaCapcalera || qFromLittleEndian<quint32>(parCapcalera.constData()) != kMagic) return -1;
    const qint64 n = qFromLittleEndian<qint64>(parCapcalera.constData() + 4);
    return n >= MidaCapcalera ? n : -1;
}

bool tZ72Metafile::LlegeixBytes(const QByteArray& parBytes) {
    Registres.clear();
    const tFontPerDefecteEnUs fontPerDefecte;
    if (MidaDeCapcalera(parBytes) != parBytes.size()) return false;
    QDataStream s(parBytes);
    s.setVersion(kVersioStream);
    s.skipRawData(MidaCapcalera);
    quint32 n = 0;
    s >> Mida >> n;
    if (n > quint32(parBytes.size())) {
        Mida = QSize();
        return false;
    }
    Registres.reserve(n);
    // Indexes of the state and the text each record's omitted parts come from.
    qsizetype estat = -1, text = -1;
    const tZ72RegistreMeta inicial;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        tZ72RegistreMeta r;
        quint8 t = 0;
        s >> t;
        r.Tipus = tZ72RegistreMeta::tTipus(t);
        switch (r.Tipus) {
        case tZ72RegistreMeta::rEstat: {
            const tZ72RegistreMeta& a = estat < 0 ? inicial : Registres[size_t(estat)];
            quint8 m = 0;
            s >> m;
            if (m & kCanviPen) s >> r.Pen;
            else r.Pen = a.Pen;
            if (m & kCanviBrush) s >> r.Brush;
            else r.Brush = a.Brush;
            if (m & kCanviOrigenBrush) s >> r.OrigenBrush;
            else r.OrigenBrush = a.OrigenBrush;
            if (m & kCanviFons) s >> r.Fons;
            else r.Fons = a.Fons;
            if (m & kCanviOpacitat) s >> r.FonsOpac >> r.Opacitat;
            else {
                r.FonsOpac = a.FonsOpac;
                r.Opacitat = a.Opacitat;
            }
            if (m & kCanviTransformacio) s >> r.Transformacio;
            else r.Transformacio = a.Transformacio;
            if (m & kCanviRetall) {
                s >> r.AmbRetall;
                if (r.AmbRetall) s >> r.Retall;
            } else {
                r.AmbRetall = a.AmbRetall;
                r.Retall = a.Retall;
            }
            estat = qsizetype(Registres.size());
            break;
        }
        case tZ72RegistreMeta::rCami: s >> r.Path; break;
        case tZ72RegistreMeta::rPoligon: s >> r.Poligon >> r.ModePoligon; break;
        case tZ72RegistreMeta::rImatge: s >> r.Desti >> r.Origen >> r.Imatge; break;
        case tZ72RegistreMeta::rText: {
            bool novaFont = false;
            quint32 m = 0;
            s >> r.Posicio >> r.Rectangle >> r.Cadena >> novaFont;
            if (novaFont) s >> r.Font;
            else if (text >= 0) r.Font = Registres[size_t(text)].Font;
            else {
                Registres.clear();
                return false;
            }
            text = qsizetype(Registres.size());
            s >> m;
            if (m > 1u << 20) {
                Registres.clear();
                return false;
            }
            r.Avancos.resize(m);
            const int mida = int(m * sizeof(float));
            if (m > 0 && s.readRawData(reinterpret_cast<char*>(r.Avancos.data()), mida) != mida) {
                Registres.clear();
                return false;
            }
            break;
        }
        default: Registres.clear(); return false;
        }
        Registres.push_back(std::move(r));
    }
    if (s.status() != QDataStream::Ok) {
        Registres.clear();
        return false;
    }
    return true;
}

// ---- The recording device ----

tZ72CanvasMetafile::tZ72CanvasMetafile(tZ72Metafile& parMeta) : fMeta(parMeta), fEngine(std::make_unique<MotorRegistre>(parMeta)) {}
tZ72CanvasMetafile::~tZ72CanvasMetafile() = default;

QPaintEngine* tZ72CanvasMetafile::paintEngine() const { return fEngine.get(); }

int tZ72CanvasMetafile::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return std::max(1, fMeta.Mida.width());
    case PdmHeight: return std::max(1, fMeta.Mida.height());
    case PdmWidthMM: return int(std::lround(std::max(1, fMeta.Mida.width()) * 25.4 / 96));
    case PdmHeightMM: return int(std::lround(std::max(1, fMeta.Mida.height()) * 25.4 / 96));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(m);
    }
}
