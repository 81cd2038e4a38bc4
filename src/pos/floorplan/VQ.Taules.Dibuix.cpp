/*
 * Draws the tables, walls and floors of a floor plan into images and painters. For a table, the
 * chairs are first shared among the sides, then chairs, table top, state colours, plates and text
 * are painted in that order, each covering part of what came before. Sizes are held in plan units
 * and turned into pixels by the tVQEscalaPla passed along. Chair and plate pictures come from the
 * resources, turned by RotaBitmap and kept in static caches. DibuixaTaula also writes the chair
 * distribution and the default text back into the table it is given.
 */
#include "VQ.Taules.Dibuix.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external function,
// which inside a namespace would be looked for there and not be found by the linker.
static void InicialitzaRecursosTaules()
{
    Q_INIT_RESOURCE(VQTaules);
}

namespace {

constexpr double Pi = 3.14159265358979323846;

// The button-face colour of the table top under its state colours.
const QColor ColorCara(240, 240, 240);

// Rounds down also below zero, where plain division rounds towards zero: -1 by 2 gives -1, not 0.
// The divisor must be positive.
int DivFloor(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A picture from the resources with its top-left colour turned transparent.
QImage CarregaTransparent(const QString& parNom)
{
    // Every picture of this unit is first loaded through here, so the resources are registered
    // before any ":/taules/" path is opened.
    static bool inicialitzat = false;
    if (!inicialitzat) {
        InicialitzaRecursosTaules();
        inicialitzat = true;
    }
    QImage img(QStringLiteral(":/taules/") + parNom);
    if (img.isNull())
        return img;
    img = img.convertToFormat(QImage::Format_ARGB32);
    // The key is the exact colour of pixel (0, 0), and all pixels equal to it are cleared, also
    // those inside the drawing. A picture must therefore not use its background colour within the
    // figure.
    const QRgb clau = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (fila[x] == clau)
                fila[x] = 0;
    }
    return img;
}

// Holds one picture together with the scale and height it was loaded for; a different pair
// replaces it.
struct tCacheImatge {
    int Escala = 0;
    int Alcada = 0;
    QImage Imatge;
};

// Returns a reference into the cache, so the picture behind it changes when the same cache is
// asked for another size. A picture that could not be loaded stays null and is tried again on the
// next call.
const QImage& ImatgePerEscala(tCacheImatge& parCache, const char* parPrefix, int parEscala,
                              const tVQEscalaPla& parEscalaPla)
{
    // The chair length of the scale goes from plan units to pixels and then to one of the stored
    // heights, which ends the resource name: prefix "VQTASILLA_" and height 35 load
    // "VQTASILLA_35".
    const int alcada = AlcadaImatgeCadira(parEscalaPla.Escala9999aX(MidesEscala(parEscala).LlargadaCadira));
    if (parCache.Imatge.isNull() || parCache.Escala != parEscala || parCache.Alcada != alcada) {
        parCache.Escala = parEscala;
        parCache.Alcada = alcada;
        parCache.Imatge = CarregaTransparent(QString::fromLatin1(parPrefix) + QString::number(alcada));
    }
    return parCache.Imatge;
}

// Draws a picture with its top-left corner at (x, y), its transparent pixels left out.
void Posa(QPainter& p, int x, int y, const QImage& parImatge)
{
    p.drawImage(x, y, parImatge);
}

enum Costat { Dalt, Baix, Esquerra, Dreta };

// n pictures along one side of parRect, standing against parContra (the outer rectangle for chairs,
// the table rectangle for plates).
void DibuixaCostat(QPainter& p, const QImage& parImatge, Costat parCostat, int n, const QRect& parTaula,
                   const QRect& parContra)
{
    if (n <= 0 || parImatge.isNull())
        return;
    // The stored picture faces right, so the right side needs no turn. RotaBitmap turns
    // counter-clockwise on the screen, which makes a quarter turn face up, a half turn left and
    // three quarters down.
    const double angle = parCostat == Dalt ? Pi / 2 : parCostat == Baix ? 3 * Pi / 2 : parCostat == Esquerra ? Pi : 0;
    const QImage rotada = angle == 0 ? parImatge : RotaBitmap(parImatge, angle);
    // The height of the unturned picture is the room it takes along the side, whichever side it
    // is.
    const int pAlt = parImatge.height();
    const bool horitzontal = parCostat == Dalt || parCostat == Baix;
    const int L = horitzontal ? parTaula.width() : parTaula.height();
    // The side is shared as if it held n + 1 pictures, and the spare one is split between the
    // ends. With side 200, picture 35 and n 3, the gap is (200 - 140) / 4 = 15 and the pictures
    // start at 32, 82 and 132. When they do not fit the gap is negative and they overlap.
    const int gap = DivFloor(L - pAlt * (n + 1), n + 1);
    for (int k = 1; k <= n; ++k) {
        const int inici = (horitzontal ? parTaula.left() : parTaula.top()) + pAlt / 2 + k * gap + (k - 1) * pAlt;
        switch (parCostat) {
        case Dalt:
            Posa(p, inici, parContra.top(), rotada);
            break;
        case Baix:
            // QRect::bottom() and right() name the last pixel inside, hence the + 1 here and on
            // the right side.
            Posa(p, inici, parContra.bottom() - rotada.height() + 1, rotada);
            break;
        case Esquerra:
            Posa(p, parContra.left(), inici, rotada);
            break;
        case Dreta:
            Posa(p, parContra.right() - rotada.width() + 1, inici, rotada);
            break;
        }
    }
}

// n pictures around a round table, at distance d from the centre of parExterior.
void DibuixaVoltant(QPainter& p, const QImage& parImatge, int n, int parAngle, int d, const QRect& parExterior)
{
    if (n <= 0 || parImatge.isNull())
        return;
    const QList<QPoint> pos = PosicionsCadiresRodona(n, parAngle, d);
    for (int i = 0; i < n; ++i) {
        // The same angle as in PosicionsCadiresRodona, here used to turn the picture so that it
        // faces away from the centre. The two formulas must change together, or the chairs would
        // no longer match their places.
        const double theta = (360.0 / n * i + 90 + parAngle) * Pi / 180.0;
        const QImage rotada = RotaBitmap(parImatge, theta);
        // The centre is computed from the size alone, so parExterior has to start at (0, 0), as
        // DibuixaTaula's does.
        const int cx = (parExterior.right() - parExterior.left()) / 2 + pos[i].x();
        const int cy = (parExterior.bottom() - parExterior.top()) / 2 + pos[i].y();
        int x = cx - rotada.width() / 2;
        int y = cy - rotada.height() / 2;
        x = qMax(parExterior.left(), qMin(x, parExterior.right() - parImatge.width()));
        y = qMax(parExterior.top(), qMin(y, parExterior.bottom() - parImatge.width()));
        Posa(p, x, y, rotada);
    }
}

}  // namespace

// Gives the sizes that belong to a chair scale, in plan units for the chairs. Scales outside 1 to
// 5 take the nearest end, so the index never leaves the table.
tVQMidesEscala MidesEscala(int parEscala)
{
    static const tVQMidesEscala taula[5] = {{251, 191, 6}, {352, 271, 7}, {452, 342, 10}, {553, 422, 12}, {653, 502, 16}};
    return taula[qBound(1, parEscala, 5) - 1];
}

// Picks the largest stored picture height that does not exceed the pixels asked for: 44 gives 35
// and 45 gives 45. Below 25 the smallest is used all the same, and 65 is the largest.
int AlcadaImatgeCadira(int parPixels)
{
    if (parPixels <= 34)
        return 25;
    if (parPixels <= 44)
        return 35;
    if (parPixels <= 54)
        return 45;
    if (parPixels <= 64)
        return 55;
    return 65;
}

// Chairs and plates each have a cache of their own; with a shared one, drawing a table with plates
// would reload both pictures each time. The reference holds its picture until a call with another
// size.
const QImage& ImatgeCadira(int parEscala, const tVQEscalaPla& parEscalaPla)
{
    static tCacheImatge cache;
    return ImatgePerEscala(cache, "VQTASILLA_", parEscala, parEscalaPla);
}

const QImage& ImatgePlat(int parEscala, const tVQEscalaPla& parEscalaPla)
{
    static tCacheImatge cache;
    return ImatgePerEscala(cache, "VQTAPLATO_", parEscala, parEscalaPla);
}

QImage ImatgeIncorporada(int parNumero)
{
    // Only 101 to 159 and 201 to 259 exist; any other number gives a null image without touching
    // the resources.
    if ((parNumero < 101 || parNumero > 159) && (parNumero < 201 || parNumero > 259))
        return {};
    static QHash<int, QImage> cache;
    auto it = cache.find(parNumero);
    if (it != cache.end())
        return *it;
    const QString nom = (parNumero < 200 ? QStringLiteral("VQTAO") : QStringLiteral("VQTAP")) + QString::number(parNumero);
    // For floors this first load is replaced below, but it also makes sure that the resources are
    // registered.
    QImage img = CarregaTransparent(nom);
    if (parNumero >= 201) {
        // Floors are patterns: no transparent colour.
        img = QImage(QStringLiteral(":/taules/") + nom).convertToFormat(QImage::Format_ARGB32);
    }
    // A picture that failed to load is not stored, so a null image never hides a later success.
    if (!img.isNull())
        cache.insert(parNumero, img);
    return img;
}

tVQCadiresCostats DistribueixCadires(const tVQDadesDibuixMesa& parMesa, int parEscala, int parAmpladaUnitats,
                                     int parAlcadaUnitats)
{
    tVQCadiresCostats r;
    if (parMesa.EsRodona) {
        // A round table has no sides, so the whole number is put in Top and the drawing uses
        // TotalCadires instead.
        r.Top = parMesa.TotalCadires;
        return r;
    }
    if (!parMesa.TQCadiresPosicionamentAutomatic) {
        r.Bottom = parMesa.TQCadiresBottom;
        r.Left = parMesa.TQCadiresLeft;
        r.Right = parMesa.TQCadiresRight;
        // Top takes what the other three sides leave, so the four always add up to TotalCadires.
        // The table size is not used on this path, which lets MidaMinimaTaulaPlantilla pass 0 for
        // it.
        r.Top = parMesa.TotalCadires - r.Bottom - r.Left - r.Right;
        return r;
    }
    const tVQMidesEscala m = MidesEscala(parEscala);
    const int e = m.LlargadaCadira;
    // A third of the chair's depth stands out beyond the table top; it is taken off at both ends
    // to get the free length of each side.
    const int c = m.FondariaCadira / 3;
    const int W = parAmpladaUnitats - 2 * c - 1;
    const int H = parAlcadaUnitats - 2 * c - 1;
    int lliure[4] = {W, W, H, H};  // top, bottom, right, left
    int n[4] = {0, 0, 0, 0};
    // The top and bottom count for a third more than their free length, so they get chairs before
    // the right and left sides do in a square table.
    const auto pes = [&](int i) { return i < 2 ? lliure[i] * 4 / 3 : lliure[i]; };
    // Each chair goes to the side with the most weighted room, which then loses one chair length.
    // With scale 1 and W = H = 1000, five chairs go to top, bottom, right, left and top again,
    // giving 2, 1, 1 and 1. Nothing stops at zero room: too many chairs still get placed, and the
    // total is kept.
    for (int k = 0; k < parMesa.TotalCadires; ++k) {
        int cand = pes(0) < pes(2) ? 2 : 0;
        for (int i = 0; i < 4; ++i)
            if (pes(i) > pes(cand))
                cand = i;
        ++n[cand];
        lliure[cand] -= e;
    }
    // References into n, so the moves below change the array itself. Each move takes one chair
    // from a side and adds one to another, which keeps the total.
    int &top = n[0], &bottom = n[1], &right = n[2], &left = n[3];
    // On a wide or square table, top and bottom are made equal and the odd chair ends up at the
    // right. The 2, 1, 1, 1 of five chairs becomes top 2, bottom 2, right 1, left 0.
    if (W >= H) {
        if (top > bottom) {
            if (right > left) {
                --right;
                ++bottom;
            } else if (right == left && right > 0) {
                --left;
                ++bottom;
            } else if (lliure[2] - e >= 0) {
                --top;
                ++right;
            }
        }
    } else if (right > left) {
        if (top > bottom) {
            --top;
            ++left;
        } else if (top == bottom && top > 0) {
            --bottom;
            ++left;
        } else if (lliure[0] - e >= 0) {
            --right;
            ++top;
        }
    }
    r.Top = top;
    r.Bottom = bottom;
    r.Left = left;
    r.Right = right;
    return r;
}

QSize MidaMinimaTaula(const tVQDadesDibuixMesa& parMesa, int parEscala, const tVQCadiresCostats& parCadires,
                      const tVQEscalaPla& parEscalaPla)
{
    const tVQMidesEscala m = MidesEscala(parEscala);
    const int e = m.LlargadaCadira;
    const int c = m.FondariaCadira / 3;
    int w = 0, h = 0;
    if (parMesa.EsRodona) {
        // The table's edge is taken as the room for all chairs plus two, and the radius follows
        // from it. Scale 1 with 4 chairs gives 2 * (63 + (251 * 6 + 126) / 6.2832) = 645.48, so
        // 646 units.
        const float valor = 2.0f * (float(c) + (float(e) * float(parMesa.TotalCadires + 2) + 2.0f * float(c)) / (2.0f * float(Pi)));
        // Rounding to four decimals removes the noise of the float arithmetic; without it a value
        // just under a whole number would be cut one unit lower.
        const double arrodonit = std::round(double(valor) * 10000.0) / 10000.0;
        w = h = int(arrodonit) + 1;
    } else {
        // The fuller of two facing sides sets the length, with one spare chair place and never
        // fewer than two places. Two chairs at the top in scale 1 need 3 * 251 + 126 + 1 = 880
        // units. The added 2 * c + 1 is what DistribueixCadires takes off again.
        w = qMax(qMax(parCadires.Top, parCadires.Bottom) + 1, 2) * e + 2 * c + 1;
        h = qMax(qMax(parCadires.Left, parCadires.Right) + 1, 2) * e + 2 * c + 1;
    }
    return QSize(parEscalaPla.Escala9999aX(w), parEscalaPla.Escala9999aY(h));
}

// The automatic distribution needs a table size, which is what is being looked for here, so a
// fixed spread stands in for it: 5 chairs count as 2, 2 and 1, 4 as one on each side, and 2 as one
// above and one below.
QSize MidaMinimaTaulaPlantilla(const tVQDadesDibuixMesa& parMesa, int parEscala, const tVQEscalaPla& parEscalaPla)
{
    tVQCadiresCostats c;
    if (parMesa.TQCadiresPosicionamentAutomatic || parMesa.EsRodona) {
        const int n = parMesa.TotalCadires / 2;
        if (parMesa.TotalCadires % 2) {
            c.Top = c.Bottom = n;
            c.Right = 1;
        } else if (parMesa.TotalCadires > 2) {
            c.Top = c.Bottom = n - 1;
            c.Left = c.Right = 1;
        } else {
            c.Top = c.Bottom = n;
        }
    } else {
        // Reached only with chairs placed by hand, where the zero sizes are not looked at.
        c = DistribueixCadires(parMesa, parEscala, 0, 0);
    }
    return MidaMinimaTaula(parMesa, parEscala, c, parEscalaPla);
}

// parAlpha is the weight of a, from 0 to 1, and the alpha channel is mixed like the colours.
// Dividing by 256 makes results slightly low: 255 mixed with 255 gives 254.
QRgb BarrejaColor(QRgb a, QRgb b, double parAlpha)
{
    const int c = int(std::lround(parAlpha * 255));
    const auto canal = [c](int x, int y) { return (x * c + y * (255 - c)) / 256; };
    return qRgba(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)),
                 canal(qAlpha(a), qAlpha(b)));
}

QImage RotaBitmap(const QImage& parOrigen, double parAngle, QPoint parPunt, QPoint* parPuntRotat)
{
    const QImage src = parOrigen.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    // When the turn would move no pixel by more than about one, the picture is returned as it is,
    // and the point with it.
    if (std::abs(parAngle) * qMax(w, h) <= 1) {
        if (parPuntRotat)
            *parPuntRotat = parPunt;
        return src;
    }
    const double co = std::cos(parAngle);
    const double si = std::sin(parAngle);
    // The size of the upright box around the turned picture: 60 x 45 turned by a quarter becomes
    // 45 x 60.
    const int nw = int(std::abs(std::lround(w * co)) + std::abs(std::lround(h * si)));
    const int nh = int(std::abs(std::lround(w * si)) + std::abs(std::lround(h * co)));
    QImage dst(qMax(1, nw), qMax(1, nh), QImage::Format_ARGB32);
    // The bottom-left pixel fills the corners that the turned picture does not cover, so it should
    // be transparent in pictures that are laid over others. Reading it needs a picture that is not
    // null; the drawing helpers test that first.
    const QRgb fora = src.pixel(0, h - 1);
    for (int y = 0; y < dst.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(dst.scanLine(y));
        // Coordinates are doubled and centred, so the middle of an even size falls between pixels
        // without fractions: a width of 4 gives -3, -1, 1 and 3.
        const int Y = 2 * y - nh + 1;
        for (int x = 0; x < dst.width(); ++x) {
            const int X = 2 * x - nw + 1;
            // Goes from each target pixel back to its source pixel, which leaves no holes in the
            // result. DivFloor matters at the edge: a doubled value of -1 must give -1, which is
            // outside, and not 0.
            const int sx = DivFloor(int(std::lround(X * co - Y * si)) + w - 1, 2);
            const int sy = DivFloor(int(std::lround(X * si + Y * co)) + h - 1, 2);
            fila[x] = (sx >= 0 && sy >= 0 && sx < w && sy < h)
                          ? reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx]
                          : fora;
        }
    }
    if (parPuntRotat) {
        // The inverse of the sampling above for the given source point.
        const int X = 2 * parPunt.x() - w + 1;
        const int Y = 2 * parPunt.y() - h + 1;
        const int rx = int(std::lround(X * co + Y * si));
        const int ry = int(std::lround(-X * si + Y * co));
        *parPuntRotat = QPoint(DivFloor(rx + nw - 1, 2), DivFloor(ry + nh - 1, 2));
    }
    return dst;
}

// Draws directly on the pixels of a 32-bit image, so no painter may be open on it meanwhile. A
// radius of 0 or less draws nothing.
void CercleAntialias(QImage& parImatge, int cx, int cy, int r, QColor parColor)
{
    if (r <= 0)
        return;
    const QRgb color = parColor.rgba();
    const auto posa = [&](int x, int y, double alpha) {
        // Points outside the image are skipped, so the circle may run over its edges.
        if (x < 0 || y < 0 || x >= parImatge.width() || y >= parImatge.height())
            return;
        auto* fila = reinterpret_cast<QRgb*>(parImatge.scanLine(y));
        fila[x] = BarrejaColor(color, fila[x], alpha);
    };
    // The four points on the axes are drawn here because the loop starts at j = 1.
    posa(cx + r, cy, 1);
    posa(cx - r, cy, 1);
    posa(cx, cy + r, 1);
    posa(cx, cy - r, 1);
    int i = r;
    double anterior = 0;
    for (int j = 1; i >= j; ++j) {
        const double exacte = std::sqrt(double(r) * r - double(j) * j);
        // The share of the edge that belongs to the inner pixel. It grows as the arc bends inwards
        // and drops back when the arc passes a whole pixel, and that drop is what moves i one step
        // in.
        const double d = std::ceil(exacte) - exacte;
        if (d < anterior)
            --i;
        anterior = d;
        if (i < j)
            break;
        for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            // Two neighbouring pixels share the colour by their distance to the exact arc: with r
            // 10 and j 1 the arc is at 9.95, so pixel 10 gets 0.95 and pixel 9 gets 0.05. Swapping
            // i and j covers the other half of each quarter.
            posa(cx + sx * i, cy + sy * j, 1 - d);
            posa(cx + sx * j, cy + sy * i, 1 - d);
            posa(cx + sx * (i - 1), cy + sy * j, d);
            posa(cx + sx * j, cy + sy * (i - 1), d);
        }
    }
}

QList<QPoint> PosicionsCadiresRodona(int n, int parAngle, int parDistancia)
{
    QList<QPoint> r;
    for (int i = 0; i < n; ++i) {
        // The 90 degrees put the first chair at the top, and the following ones go
        // counter-clockwise.
        const double theta = (360.0 / n * i + 90 + parAngle) * Pi / 180.0;
        // The sine is negated because y grows downwards on the screen. Four chairs at angle 0 and
        // distance 100 give (0, -100), (-100, 0), (0, 100) and (100, 0), relative to the centre.
        r << QPoint(int(std::lround(std::cos(theta) * parDistancia)), -int(std::lround(std::sin(theta) * parDistancia)));
    }
    return r;
}

// The order of the list is the priority, so a table that is both occupied and reserved shows as
// occupied. Round tables need this single state, while the others show all states side by side.
tEstatDocumentTPV EstatDominant(const tConjuntEstatsTaula& parEstats)
{
    for (tEstatDocumentTPV e : {etCobrat, etFacturat, etOcupat, etReserva})
        if (parEstats.Conte(e))
            return e;
    return etLliure;
}

QImage DibuixaTaula(tVQDadesDibuixMesa& parMesa, const tVQDadesDibuixZona& parZona, int w, int h,
                    const tVQEscalaPla& parEscalaPla, bool parCursor)
{
    const int escala = parZona.EscalaCadiraiPlats;
    const QImage& cadira = ImatgeCadira(escala, parEscalaPla);
    const QImage plat = parZona.MostrarPlats ? ImatgePlat(escala, parEscalaPla) : QImage();
    // With parCursor the table is drawn without its text: the number 0 and the text "0" make
    // DibuixaTexteTaula print nothing. The real values are kept here and must be put back before
    // returning, since parMesa belongs to the caller.
    const int numReal = parMesa.NumTaula;
    const QString infoReal = parMesa.Info;
    if (parCursor) {
        parMesa.NumTaula = 0;
        parMesa.Info = QStringLiteral("0");
    }
    QImage img(qMax(1, w - 1), qMax(1, h - 1), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The table top is a third of a chair picture smaller on each side, and that strip is where
    // the chairs show.
    const int inset = cadira.width() / 3;
    // The picture's own rectangle, (w - 1) x (h - 1).
    const QRect exterior(0, 0, qMax(1, w - 1), qMax(1, h - 1));
    const QRect taula = exterior.adjusted(inset, inset, -inset, -inset);
    QColor llapis = ColorLlapisEstat(etLliure);
    {
        QPainter p(&img);
        if (!parMesa.EsRodona) {
            // Chairs not yet shared out are distributed for this size, and the result stays in
            // parMesa, so later drawings can use the same places.
            if (parMesa.CadiresSenseRepartir()) {
                const tVQCadiresCostats c = DistribueixCadires(parMesa, escala, parEscalaPla.EscalaXa9999(w),
                                                               parEscalaPla.EscalaYa9999(h));
                parMesa.TQCadiresBottom = c.Bottom;
                parMesa.TQCadiresLeft = c.Left;
                parMesa.TQCadiresRight = c.Right;
            }
            // The chairs are painted first and the table top covers their inner part; the other
            // way round they would lie on the table.
            DibuixaCostat(p, cadira, Dalt, parMesa.TQCadiresTop(), taula, exterior);
            DibuixaCostat(p, cadira, Baix, parMesa.TQCadiresBottom, taula, exterior);
            DibuixaCostat(p, cadira, Esquerra, parMesa.TQCadiresLeft, taula, exterior);
            DibuixaCostat(p, cadira, Dreta, parMesa.TQCadiresRight, taula, exterior);
            p.fillRect(taula, ColorCara);
            const QList<tEstatDocumentTPV> estats = parMesa.EstatsTaula.Llista();
            // One vertical band per state, so Llista has to give at least one state for the
            // division to hold.
            const int ample = (taula.right() - taula.left() + 1) / int(estats.size());
            for (int i = 0; i < estats.size(); ++i) {
                const int x1 = taula.left() + i * ample;
                // The last band takes the pixels the division leaves over: a width of 100 with
                // three states gives 33, 33 and 34.
                const int x2 = i + 1 == estats.size() ? taula.right() : x1 + ample - 1;
                llapis = ColorLlapisEstat(estats[i]);
                p.fillRect(QRect(QPoint(x1, taula.top()), QPoint(x2, taula.bottom())), ColorPinzellEstat(estats[i]));
                p.setPen(llapis);
                p.setBrush(Qt::NoBrush);
                // A one-pixel pen draws its right and bottom lines one pixel beyond the rectangle,
                // so it is made one smaller to stay within the band.
                p.drawRect(QRect(QPoint(x1, taula.top()), QPoint(x2 - 1, taula.bottom() - 1)));
            }
            if (parMesa.EstaDividida) {
                p.setPen(llapis);
                // The dividing line crosses the shorter way, cutting the longer side in half, in
                // the pen colour of the last band.
                if (taula.width() > taula.height()) {
                    const int x = taula.left() + (taula.right() - taula.left()) / 2;
                    p.drawLine(x, taula.top(), x, taula.bottom());
                } else {
                    const int y = taula.top() + (taula.bottom() - taula.top()) / 2;
                    p.drawLine(taula.left(), y, taula.right(), y);
                }
            }
            if (!plat.isNull()) {
                // The plates use the same counts as the chairs but stand against the table's own
                // edge, so each one lies in front of its chair.
                DibuixaCostat(p, plat, Dalt, parMesa.TQCadiresTop(), taula, taula);
                DibuixaCostat(p, plat, Baix, parMesa.TQCadiresBottom, taula, taula);
                DibuixaCostat(p, plat, Esquerra, parMesa.TQCadiresLeft, taula, taula);
                DibuixaCostat(p, plat, Dreta, parMesa.TQCadiresRight, taula, taula);
            }
        } else {
            // The circle has to fit the shorter side of the table area.
            const int g = exterior.width() > exterior.height() ? taula.height() : taula.width();
            DibuixaVoltant(p, cadira, parMesa.TotalCadires, parMesa.TRAnglePrimeraCadira,
                           (g - cadira.height() / 2) / 2, exterior);
            const tEstatDocumentTPV estat = EstatDominant(parMesa.EstatsTaula);
            llapis = ColorLlapisEstat(estat);
            const int cx = (w - 1) / 2;
            const int cy = (h - 1) / 2;
            const int R = (g - cadira.height() / 2) / 2;
            // The top reaches a little past the centres of the chairs and hides their inner half.
            // With a chair 60 wide it is R + 2 + 30 - 20 = R + 12, so about 18 pixels of the chair
            // remain visible.
            const int r = R + 2 + cadira.width() / 2 - cadira.width() / 3;
            p.setPen(Qt::NoPen);
            p.setBrush(ColorCara);
            p.drawEllipse(QPoint(cx, cy), r, r);
            p.setBrush(ColorPinzellEstat(estat));
            p.drawEllipse(QPoint(cx, cy), r - 1, r - 1);
            // CercleAntialias writes to the pixels directly, so the painter is closed for it and
            // opened again afterwards. A reopened painter starts with default settings, which is
            // why the pen is set again below.
            p.end();
            CercleAntialias(img, cx, cy, r - 1, llapis);
            p.begin(&img);
            if (parMesa.EstaDividida) {
                p.setPen(llapis);
                p.drawLine(cx - r + 1, cy, cx + r - 1, cy);
            }
            if (!plat.isNull())
                DibuixaVoltant(p, plat, parMesa.TotalCadires, parMesa.TRAnglePrimeraCadira,
                               (g - plat.height() / 2 - cadira.width() / 3 - 4) / 2, exterior);
        }
        // The number becomes the text when there is none, and it stays in parMesa.Info after the
        // call, except with parCursor.
        if (parMesa.Info.isEmpty() && parMesa.NumTaula != 0)
            parMesa.Info = QString::number(parMesa.NumTaula);
        DibuixaTexteTaula(p, escala, taula, parMesa.Info, !plat.isNull(), plat.isNull() ? 0 : plat.width(),
                          parEscalaPla, llapis);
    }
    if (parCursor) {
        parMesa.NumTaula = numReal;
        parMesa.Info = infoReal;
    }
    return img;
}

// Breaks a name into one to three lines, using parCap to ask whether a text fits. The first
// arrangement that works is taken, from fewest lines to most.
QStringList LiniesNom(const QString& parNom, const std::function<bool(const QString&)>& parCap)
{
    const QString nom = parNom.trimmed();
    const QStringList parts = nom.split(u' ', Qt::SkipEmptyParts);
    const QString w1 = parts.value(0);
    const QString w2 = parts.value(1);
    // All words from the third on stay together: "A B C D" gives "A", "B" and "C D".
    const QString w3 = parts.mid(2).join(u' ');
    const QString tot = QStringList{w1, w2, w3}.join(u' ').trimmed();
    // A single word is returned even if it is too wide, and an empty name gives one empty line, so
    // the result always has a line.
    if (w2.isEmpty() || parCap(tot))
        return {tot};
    const QString primera = (w1 + u' ' + w2).trimmed();
    if (w3.isEmpty())
        return {w1, w2};
    // Only the joined pair is tested; the other line may still be too wide and is shortened later
    // by RetallaLinia.
    if (parCap(primera))
        return {primera, w3};
    const QString segona = (w2 + u' ' + w3).trimmed();
    if (parCap(segona))
        return {w1, segona};
    return {w1, w2, w3};
}

// Keeps the first k - 1 characters and adds three dots, so k must be at least 1: with k 8,
// "Restaurant" becomes "Restaur...". A line of exactly k characters is left whole.
QString RetallaLinia(const QString& parLinia, int k)
{
    return parLinia.size() > k ? parLinia.left(k - 1) + QStringLiteral("...") : parLinia;
}

void DibuixaTexteTaula(QPainter& parCanvas, int parEscala, const QRect& parRect, const QString& parTexte,
                       bool parPlats, int parAmpladaPlat, const tVQEscalaPla& parEscalaPla, QColor parColor)
{
    if (parTexte == u"0" || parTexte.isEmpty())
        return;
    const tVQMidesEscala m = MidesEscala(parEscala);
    const int x = parEscalaPla.Escala9999aX(m.LlargadaCadira);
    const int y = parEscalaPla.Escala9999aY(m.LlargadaCadira);
    const int q = parPlats ? parAmpladaPlat : 0;
    // The size follows the chair length, less the plates on both sides or a small margin. A length
    // of 40 pixels without plates gives (80 - 8) / 3 = 24, which the next line cuts to 20.
    int mida = (parPlats ? 2 * x - 2 * q : 2 * x - 8) / 3;
    mida = qMin(mida, 20);
    mida = qMin(mida, parPlats ? 2 * (y - q) : 2 * (y - 4));
    // Applied last, so 10 pixels hold even where the limits above ask for less or go below zero.
    mida = qMax(mida, 10);
    QFont fontNumero(QStringLiteral("DejaVu Sans"));
    fontNumero.setBold(true);
    fontNumero.setPixelSize(mida);
    parCanvas.setPen(parColor);
    parCanvas.setBrush(Qt::NoBrush);
    // The content decides the layout: a euro sign means an amount, a carriage return separates the
    // number from a name, and anything else is a plain number. The amount is handled first, so it
    // wins when both signs are present.
    const bool import = parTexte.contains(QStringLiteral("€"));
    const bool ambNom = parTexte.contains(u'\r');
    if (!import && !ambNom) {
        parCanvas.setFont(fontNumero);
        parCanvas.drawText(parRect, Qt::AlignCenter, parTexte);
        return;
    }
    QRect sala = parRect;
    // Keeps amounts and names inside the ring of plates.
    if (parPlats)
        sala = QRect(parRect.left() + q, parRect.top() + q, parRect.width() - 2 * q, parRect.height() - 2 * q);
    QFont fontTexte(QStringLiteral("DejaVu Sans"));
    fontTexte.setPixelSize(qMax(6, m.MidaTexte * 4 / 3));
    if (import) {
        parCanvas.setFont(fontTexte);
        parCanvas.drawText(QRect(parRect.left(), sala.top(), parRect.width(), sala.height()), Qt::AlignCenter, parTexte);
        return;
    }
    const QString numero = parTexte.section(u'\r', 0, 0);
    const QString nom = parTexte.section(u'\r', 1);
    const int meitat = sala.height() / 2;
    parCanvas.setFont(fontNumero);
    // The number takes the upper half and the name the lower one, over the full table width.
    parCanvas.drawText(QRect(parRect.left(), sala.top(), parRect.width(), meitat), Qt::AlignCenter, numero);
    const QFontMetrics fm(fontTexte);
    const auto cap = [&](const QString& t) { return fm.horizontalAdvance(t) <= sala.width(); };
    QString mostra = QStringLiteral("M");
    // Measures how many letters fit in a line by growing a sample word; the limit of 200 ends the
    // loop on very wide tables.
    while (cap(mostra + u'o') && mostra.size() < 200)
        mostra += u'o';
    const int k = qMax(4, int(mostra.size()));
    QStringList linies = LiniesNom(nom, cap);
    // The lower half is divided by the number of words, up to three, and not by the lines used.
    // LiniesNom never gives more lines than that, so they stay within the half: 30 pixels and
    // three words give lines of 10.
    const int paraules = qMax(1, int(qMin<qsizetype>(3, nom.split(u' ', Qt::SkipEmptyParts).size())));
    const int slot = qMax(1, meitat / paraules);
    parCanvas.setFont(fontTexte);
    for (int i = 0; i < linies.size(); ++i)
        parCanvas.drawText(QRect(parRect.left(), sala.top() + meitat + i * slot, parRect.width(), slot), Qt::AlignCenter,
                           RetallaLinia(linies[i], k));
}

void DibuixaParedSuelo(QPainter& parCanvas, const tVQDadesDibuixParedSuelo& parDades, int x, int y, int w, int h,
                       const QImage* parPatro, const tVQEscalaPla& parEscalaPla)
{
    // A usable pattern wins; with a null pointer or an empty picture the fixed colour is used.
    const QBrush pinzell = parPatro && !parPatro->isNull() ? QBrush(*parPatro) : QBrush(ColorQt(parDades.ColorFijo));
    parCanvas.save();
    // Forms 3 and 4 are slanted walls along a diagonal of the rectangle: 3 runs from top left to
    // bottom right, 4 from top right to bottom left.
    if (parDades.Forma == 3 || parDades.Forma == 4) {
        const int a = parEscalaPla.Escala9999aAncho(parDades.AnchoParedInclinada9999);
        const double t = a / 2;
        // A wall without length would divide by zero below, so it is drawn as one of 1 x 1.
        if (w * w + h * h == 0)
            w = h = 1;
        const double D = double(w) * w + double(h) * h;
        // q and p are the vertical and horizontal steps from the diagonal to the wall's edge, at
        // right angles to it. With w 300, h 400 and half thickness 10, q is 10 * 300 / 500 = 6 and
        // p is 8, so form 3 starts at (x - 8, y + 6) and (x + 8, y - 6).
        const double qq = t * w / std::sqrt(D);
        const int q = int(qq);
        // The lower limit of 0 protects the root from a tiny negative value when the wall is flat
        // and rounding makes qq exceed t.
        const int p = int(std::sqrt(qMax(0.0, t * t - qq * qq)));
        if (parDades.AnchoMarco9999 != 0)
            parCanvas.setPen(QPen(ColorQt(parDades.ColorMarco), parEscalaPla.Escala9999aAncho(parDades.AnchoMarco9999)));
        else
            parCanvas.setPen(Qt::NoPen);
        parCanvas.setBrush(pinzell);
        QPolygon poligon;
        if (parDades.Forma == 3)
            poligon << QPoint(x - p, y + q) << QPoint(x + p, y - q) << QPoint(x + w + p - 1, y + h - q - 1)
                    << QPoint(x + w - p, y + h + q - 1);
        else
            poligon << QPoint(x + w - p, y - q) << QPoint(x + w + p, y + q) << QPoint(x + p, y + h + q - 1)
                    << QPoint(x - p, y + h - q - 1);
        parCanvas.drawPolygon(poligon);
    } else {
        parCanvas.fillRect(QRect(x, y, w, h), pinzell);
        if (parDades.AnchoMarco9999 > 0) {
            parCanvas.setPen(QPen(ColorQt(parDades.ColorMarco), parEscalaPla.Escala9999aAncho(parDades.AnchoMarco9999)));
            parCanvas.setBrush(Qt::NoBrush);
            // One smaller each way, because the pen's right and bottom lines fall one pixel beyond
            // the rectangle.
            parCanvas.drawRect(QRect(x, y, w - 1, h - 1));
        }
    }
    parCanvas.restore();
}

// The starting size depends on the form alone: the slanted forms 3 and 4 get a square, form 2 a
// narrow upright strip, and any form not listed the long flat one.
QSize MidaPerDefecteParedSuelo(int parForma)
{
    switch (parForma) {
    case 2:
        return {80, 4000};
    case 3:
    case 4:
        return {4000, 4000};
    case 5:
        return {2000, 3000};
    default:
        return {4000, 160};
    }
}
