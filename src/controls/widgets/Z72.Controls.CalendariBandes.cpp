/*
 * Decides which band each calendar day cell shows and paints it as an upper and a lower part.
 * ObteTramat starts from the owner's answer for the day and, while a range is being dragged, lets
 * Decisio replace the kinds inside the range and fit the cell next to the pointer to it.
 * DibuixaTramat hands the result to Pintor, which works in pixels taken from the cell's edges.
 * Painting order matters: lower part, then the separator, then the upper part, each covering some
 * of what came before.
 */
#include "Z72.Controls.CalendariBandes.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// The plain kind of a type (Cap, Inici, Segueix, Fi, 1EleSol) and its offset: 0 plain,
// 4 hatched, 8 outlined.
int tipusBase(TZ61TipusTramat t)
{
    // Kinds come in groups of four after Cap: kind 7 gives 6 % 4 + 1 = 3, Fi, and desplacament
    // gives 6 / 4 * 4 = 4, hatched. Both depend on the enumerators keeping the same order in each
    // group.
    return t == tZ19ttCale_Cap ? 0 : (int(t) - 1) % 4 + 1;
}

int desplacament(TZ61TipusTramat t)
{
    return t == tZ19ttCale_Cap ? 0 : ((int(t) - 1) / 4) * 4;
}

TZ61TipusTramat ambDesplacament(int base, int offset)
{
    return TZ61TipusTramat(base + offset);
}

bool esSegueix(TZ61TipusTramat t) { return tipusBase(t) == tZ19ttCale_Segueix; }

// Works out one cell's band from the calendar state. It holds the state by reference, so the state
// must outlive it. Indexes are grid cells and the owner is asked by day: with MonthBegin 4, cell 4
// is day 1 and cell 3 gives 0, which esDia rejects.
class Decisio {
public:
    explicit Decisio(const tZ61EstatTramat& e) : fEstat(e) {}

    int dia(int index) const { return index - fEstat.MonthBegin + 1; }
    bool esDia(int index) const { return dia(index) >= 1 && dia(index) <= fEstat.DaysInMonth; }
    tZ61TramatDia resposta(int index) const { return fEstat.Resposta(dia(index)); }

    // The range being dragged, between the pressed day and the pointer's day.
    tZ61TramatDia regleInterval(int index) const
    {
        // Dragging backwards puts the pointer before the pressed day, so the ends are ordered
        // here, while cdi still tells which end supplies the colours.
        const int cdi = fEstat.CurrentDateIndex;
        const int imm = fEstat.IndexMouseMove;
        const int primer = std::min(cdi, imm);
        const int darrer = std::max(cdi, imm);
        const tZ61TramatDia premut = resposta(cdi);
        // Each cell of the range starts as a copy of the pressed day's answer, both colours and
        // the lower kind included; below, the upper kind is changed, and the lower one follows it
        // only in a one-colour cell.
        tZ61TramatDia r = premut;
        const TColor colorInterval = premut.ColorSup;
        // For a hatched pressed day the offset is 4, so an end worked out as Fi, 3, becomes 7,
        // Fi_Ratllat. It is added only to kinds 1 to 4, so that an end keeping an already hatched
        // or outlined kind is not moved a second time.
        const int offset = desplacament(premut.Sup);
        if (index > primer && index < darrer) {
            r.Sup = tZ19ttCale_Segueix;
        } else {
            TZ61TipusTramat propi = premut.Sup;
            TColor colorPropi = premut.ColorSup;
            if (index != cdi) {
                const tZ61TramatDia punter = resposta(index);
                propi = punter.Sup;
                colorPropi = punter.ColorSup;
                r.Sup = propi;
            }
            // An end whose own kind is Segueix in the range's colour already lies inside a band of
            // that colour, so it keeps its kind and no rounded end appears there. Otherwise the
            // shape depends on the days outside: from day 10 to 13 with no such band around, 10
            // gets Inici, 11 and 12 Segueix, 13 Fi.
            if (!(esSegueix(propi) && colorPropi == colorInterval)) {
                // Does the owner's band of the same colour come in from the day before, or go
                // on into the day after?
                bool entra = false;
                bool surt = false;
                // The esDia test keeps the owner from being asked about a day before the 1st; the
                // test for the following day does the same past the month's end.
                if (index == primer && esDia(index - 1)) {
                    const tZ61TramatDia abans = resposta(index - 1);
                    entra = abans.ColorSup == colorInterval && tipusBase(abans.Sup) != tZ19ttCale_Fi;
                }
                if (index == darrer && esDia(index + 1)) {
                    const tZ61TramatDia despres = resposta(index + 1);
                    surt = despres.ColorSup == colorInterval && tipusBase(despres.Sup) != tZ19ttCale_Inici;
                }
                int base;
                if (primer == darrer)
                    base = entra && surt ? tZ19ttCale_Segueix
                        : entra          ? tZ19ttCale_Fi
                        : surt           ? tZ19ttCale_Inici
                                         : tZ19ttCale_1EleSol;
                else if (index == primer)
                    base = entra ? tZ19ttCale_Segueix : tZ19ttCale_Inici;
                else
                    base = surt ? tZ19ttCale_Segueix : tZ19ttCale_Fi;
                r.Sup = TZ61TipusTramat(base);
            }
        }
        // The range takes the pressed day's kind: hatched or outlined.
        if (r.Sup >= tZ19ttCale_Inici && r.Sup <= tZ19ttCale_1EleSol)
            r.Sup = ambDesplacament(r.Sup, offset);
        // With a single colour the two parts form one shape, so the lower kind must follow the
        // upper one, or the cell would be rounded in one half and straight in the other.
        if (r.ColorSup == r.ColorInf)
            r.Inf = r.Sup;
        return r;
    }

    // The cell just before the range (abans true) or just after it.
    tZ61TramatDia regleVeina(int index, bool abans) const
    {
        // The range's end cell touching this one, worked out again so that both cells agree on
        // whether the band runs through.
        const tZ61TramatDia r = regleInterval(abans ? index + 1 : index - 1);
        tZ61TramatDia propi = resposta(index);
        const int base = tipusBase(propi.Sup);
        const int offset = desplacament(propi.Sup);
        // The range cuts a band of another colour, so what remains must be closed here. If blue
        // covers days 5 to 9 and a red range is dragged from 12 back to 8, day 7 becomes Fi
        // because day 6 is blue too; with no blue day 6 it would become 1EleSol. The band's own
        // offset is kept.
        if (propi.ColorSup != r.ColorSup && base != tZ19ttCale_Cap) {
            const int veina = abans ? index - 1 : index + 1;
            const bool mateixColor = esDia(veina) && resposta(veina).ColorSup == propi.ColorSup;
            const int nou = mateixColor ? (abans ? tZ19ttCale_Fi : tZ19ttCale_Inici) : tZ19ttCale_1EleSol;
            // Same colour, and the range's end runs on into this cell, so the side facing the
            // range is opened. A lone day 5 beside a range dragged from 9 back to 6 makes 6
            // Segueix, and 5 turns from 1EleSol to Inici.
            propi.Sup = ambDesplacament(nou, offset);
        } else if (propi.ColorSup == r.ColorSup && esSegueix(r.Sup)) {
            if (abans && base == tZ19ttCale_Fi)
                propi.Sup = ambDesplacament(tZ19ttCale_Segueix, offset);
            else if (abans && base == tZ19ttCale_1EleSol)
                propi.Sup = ambDesplacament(tZ19ttCale_Inici, offset);
            else if (!abans && base == tZ19ttCale_Inici)
                propi.Sup = ambDesplacament(tZ19ttCale_Segueix, offset);
            else if (!abans && base == tZ19ttCale_1EleSol)
                propi.Sup = ambDesplacament(tZ19ttCale_Fi, offset);
        }
        if (propi.ColorSup == propi.ColorInf)
            propi.Inf = propi.Sup;
        return propi;
    }

private:
    const tZ61EstatTramat& fEstat;
};

// ---- Painting --------------------------------------------------------------------------

// The brush of a part: plain colour, or the hatch in that colour over the background.
QBrush brotxa(TColor color, TColor fons, bool ratllat)
{
    const QColor c = QColorDeTColor(color);
    if (!ratllat)
        return QBrush(c);
    // An 8 by 8 tile in the band's colour with one diagonal in the background colour. No brush
    // origin is set, so the pattern is not restarted at each cell's corner and runs on between
    // neighbouring cells.
    QImage patro(8, 8, QImage::Format_RGB32);
    const QRgb f = QColorDeTColor(fons).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            patro.setPixel(x, y, PixelFonsTrama(x, y) ? f : c.rgb());
    return QBrush(patro);
}

// One cell's painter: the cell's geometry and the shapes the band types are made of.
class Pintor {
public:
    Pintor(QPainter& p, int L, int T, int R, int Bt, TColor fons)
        : c(p), L(L), T(T), R(R), Bt(Bt), fons(fons)
    {
        // The upper part takes half the height plus 5, so the parts meet below the middle. For T =
        // 0 and Bt = 20, h is 15, the lower part starts at row 16 and ends before row 19, and Y is
        // 17. Cells 18 pixels high or less move everything up by one through s.
        h = (Bt - T) / 2 + 5;
        s = Bt - T <= 18 ? 1 : 0;
        supDalt = T + 2 - s;
        supBaix = T + 1 - s + h;  // the lower part starts here
        infBaix = Bt - 1 - s;
        M = (L + 1 + R - 1) / 2;
        Y = T + 2 - s + h;
        caixa = QRectF(L + 1, T + 2 - s, (R - 1) - (L + 1) - 1, (Bt - 2) - (T + 2 - s) - 1);
    }

    // A filled rectangle, right and bottom excluded, with an outline of the same colour.
    void rectangle(int l, int t, int r, int b)
    {
        if (r <= l || b <= t)
            return;
        // The 1-pixel pen adds a column and a row, hence the - 1: l = 0 and r = 10 give a width of
        // 9 and paint columns 0 to 9.
        c.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }

    void posaPart(TColor color, bool ratllat)
    {
        c.setPen(QPen(QColorDeTColor(color), 1));
        c.setBrush(brotxa(color, fons, ratllat));
    }

    // Parametric angle (degrees) of the radial through (x, y) of the ellipse box.
    double angle(double x, double y) const
    {
        const QPointF centre = caixa.center();
        const double rx = caixa.width() / 2.0;
        const double ry = caixa.height() / 2.0;
        if (rx <= 0 || ry <= 0)
            return 0;
        // Screen y grows downwards while Qt's angles grow counter-clockwise, hence the minus sign.
        // Dividing by the radii treats the ellipse as a circle, the way Qt measures its arcs.
        return std::atan2(-(y - centre.y()) / ry, (x - centre.x()) / rx) * 180.0 / M_PI;
    }

    // Counter-clockwise from the radial through (x1, y1) to the one through (x2, y2).
    std::pair<int, int> angles(double x1, double y1, double x2, double y2) const
    {
        const double a = angle(x1, y1);
        double span = angle(x2, y2) - a;
        // atan2 jumps at 180 degrees, so a counter-clockwise span can come out negative. In a 20
        // by 20 cell CasquetSup goes from about -42 to -135: the difference, -93, becomes 267. Qt
        // takes sixteenths of a degree, hence the factor 16.
        if (span <= 0)
            span += 360;
        return {int(std::lround(a * 16)), int(std::lround(span * 16))};
    }

    enum Forma { SectorSupEsq, SectorSupDre, CasquetSup, CasquetInf, SectorInfEsq, SectorInfDre };

    std::pair<int, int> anglesForma(Forma f) const
    {
        // The four sectors, and likewise the two caps, go round the ellipse once without
        // overlapping. Their points are given counter-clockwise; swapping a pair would select the
        // rest of the ellipse.
        switch (f) {
        case SectorSupEsq: return angles(M, caixa.top(), L + 1, Y);
        case SectorSupDre: return angles(R - 1, Y, M, caixa.top());
        case CasquetSup: return angles(R - 1, Y, L + 1, Y);
        case CasquetInf: return angles(L + 1, Y, R - 1, Y);
        case SectorInfEsq: return angles(L + 1, Y, M, Bt - 2);
        case SectorInfDre: return angles(M, Bt - 2, R - 1, Y);
        }
        return {0, 0};
    }

    void forma(Forma f)
    {
        const auto [a, span] = anglesForma(f);
        // Caps are cut straight across by a chord; as a pie, the lower cap would reach up to the
        // centre, which lies above the line where the parts meet.
        if (f == CasquetSup || f == CasquetInf)
            c.drawChord(caixa, a, span);
        else
            c.drawPie(caixa, a, span);
    }

    void arc(Forma f, TColor color, int gruix)
    {
        // Replaces the pen and removes the brush, so posaPart must be called again before the next
        // filled shape.
        const auto [a, span] = anglesForma(f);
        c.setPen(QPen(QColorDeTColor(color), gruix));
        c.setBrush(Qt::NoBrush);
        c.drawArc(caixa, a, span);
    }

    // Horizontal 1-pixel line from x1 to x2 (excluded) on row y.
    void linia(int x1, int x2, int y, TColor color)
    {
        if (x2 <= x1)
            return;
        c.fillRect(QRect(x1, y, x2 - x1, 1), QColorDeTColor(color));
    }

    enum Amplada { MeitatEsq, MeitatDre, Tota };

    // The edges of an outlined band over part of the width: the rows of the part cleared to the
    // background and two 1-pixel lines at its top (upper) or bottom (lower).
    void vores(Amplada quina, bool superior, TColor color)
    {
        int x1 = L, x2 = R;
        if (quina == MeitatEsq)
            x2 = R - (R - L) / 2 + 5;
        else if (quina == MeitatDre)
            x1 = L + (R - L) / 2 - 6;
        // The upper part clears nearly the whole cell but stops short of the lower part's two
        // lines, painted earlier. With T = 0, Bt = 20 and s = 0 it clears rows 1 to 15 and draws
        // rows 2 and 3, leaving the lower lines on rows 17 and 18.
        const int y1 = superior ? T + 1 - s : T + 4 - s;
        const int y2 = superior ? Bt - s - 4 : Bt - s;
        if (y2 > y1)
            c.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColorDeTColor(fons));
        const int l1 = superior ? T + 2 - s : Bt - s - 3;
        linia(x1, x2, l1, color);
        linia(x1, x2, l1 + 1, color);
    }

    // A top line of the separator: one row cleared at T + 1 - s, the line at T + 2 - s.
    void liniaSuperior(Amplada quina, TColor color)
    {
        int x1 = L, x2 = R;
        if (quina == MeitatEsq)
            x2 = R - (R - L) / 2;
        else if (quina == MeitatDre)
            x1 = L + (R - L) / 2 - 1;
        linia(x1, x2, T + 1 - s, fons);
        linia(x1, x2, T + 2 - s, color);
    }

    // The halves share a column or more, so rounding an odd width leaves no gap between them.
    void meitatEsq(int t, int b) { rectangle(L, t, R - (R - L) / 2, b); }
    void meitatDre(int t, int b) { rectangle(L + (R - L) / 2 - 1, t, R, b); }
    void tota(int t, int b) { rectangle(L, t, R, b); }
    // Six rows at the foot of the upper part, 5 pixels in from each side: rows 10 to 15 in a cell
    // 20 high.
    void barra() { rectangle(L + 5, supBaix - 6, R - 5, supBaix); }

    void part(bool superior, TZ61TipusTramat tipus, TColor color, bool coloresDiferents)
    {
        const int t = superior ? supDalt : supBaix;
        const int b = superior ? supBaix : infBaix;
        posaPart(color, tipus >= tZ19ttCale_Inici_Ratllat && tipus <= tZ19ttCale_1EleSol_Ratllat);
        switch (tipus) {
        case tZ19ttCale_Cap:
        case tZ19ttCale_Segueix:
        case tZ19ttCale_Segueix_Ratllat:
            // An upper part in the background colour over a different lower colour paints just the
            // bar. Filling the full width would wipe out the separator drawn at the top of the
            // cell.
            if (superior && coloresDiferents && ColorToRGB(color) == ColorToRGB(fons))
                barra();
            else
                tota(t, b);
            break;
        case tZ19ttCale_Inici:
        case tZ19ttCale_Inici_Ratllat:
            forma(superior ? SectorSupEsq : SectorInfEsq);
            meitatDre(t, b);
            if (superior)
                barra();
            break;
        case tZ19ttCale_Fi:
        case tZ19ttCale_Fi_Ratllat:
            forma(superior ? SectorSupDre : SectorInfDre);
            meitatEsq(t, b);
            if (superior)
                barra();
            break;
        case tZ19ttCale_1EleSol:
        case tZ19ttCale_1EleSol_Ratllat:
            forma(superior ? CasquetSup : CasquetInf);
            if (superior)
                barra();
            break;
        case tZ19ttCale_Inici_Voltant:
            arc(superior ? SectorSupEsq : SectorInfEsq, color, 2);
            vores(MeitatDre, superior, color);
            break;
        case tZ19ttCale_Segueix_Voltant:
            vores(Tota, superior, color);
            break;
        case tZ19ttCale_Fi_Voltant:
            arc(superior ? SectorSupDre : SectorInfDre, color, 2);
            vores(MeitatEsq, superior, color);
            break;
        case tZ19ttCale_1EleSol_Voltant:
            arc(superior ? CasquetSup : CasquetInf, color, 2);
            break;
        }
        if (superior && coloresDiferents
            && (tipus == tZ19ttCale_Inici_Voltant || tipus == tZ19ttCale_Fi_Voltant
                || tipus == tZ19ttCale_1EleSol_Voltant)) {
            // The arc left a 2-pixel pen and no brush, so both are set again to fill the bar with
            // the background.
            posaPart(fons, false);
            barra();
        }
    }

    // The lower band's outline over the top of the cell, when the two colours differ.
    void separador(TZ61TipusTramat tipus, TColor color)
    {
        // Uses the plain kind, so hatched and outlined bands get the same thin outline; Cap gets
        // none.
        switch (tipusBase(tipus)) {
        case tZ19ttCale_Inici:
            arc(SectorSupEsq, color, 1);
            liniaSuperior(MeitatDre, color);
            break;
        case tZ19ttCale_Segueix: liniaSuperior(Tota, color); break;
        case tZ19ttCale_Fi:
            arc(SectorSupDre, color, 1);
            liniaSuperior(MeitatEsq, color);
            break;
        case tZ19ttCale_1EleSol: arc(CasquetSup, color, 1); break;
        default: break;
        }
    }

    QPainter& c;
    int L, T, R, Bt;
    TColor fons;
    int h = 0, s = 0, supDalt = 0, supBaix = 0, infBaix = 0, M = 0, Y = 0;
    QRectF caixa;
};

}  // namespace

bool PixelFonsTrama(int x, int y)
{
    // The extra + 8 keeps the remainder positive for negative coordinates: -1 becomes 7 and falls
    // on the same diagonal as 7.
    return ((x % 8) + 8) % 8 == ((y % 8) + 8) % 8;
}

tZ61TramatDia ObteTramat(const tZ61EstatTramat& estat, int index)
{
    const Decisio d(estat);
    // Cells count from 1, so a pointer outside the grid, -1, leaves the owner's answers as they
    // are; so does printing, whatever drag is in progress.
    if (estat.MouseIsDown && !estat.Printing && estat.IndexMouseMove >= 1) {
        const int cdi = estat.CurrentDateIndex;
        const int imm = estat.IndexMouseMove;
        if (index >= std::min(cdi, imm) && index <= std::max(cdi, imm))
            return d.regleInterval(index);
        // Only the pointer's end has its outer neighbour adjusted. Pressing cell 10 and moving to
        // 7 sends 7 to 10 through regleInterval and 6 through regleVeina. While the pointer is
        // still on the pressed cell, both this test and the next can apply, one for each side.
        if (index == imm - 1 && imm >= 2 && imm <= cdi && d.esDia(index))
            return d.regleVeina(index, true);
        if (index == imm + 1 && imm >= cdi && d.esDia(imm) && d.esDia(index))
            return d.regleVeina(index, false);
    }
    return d.resposta(index);
}

void DibuixaTramat(QPainter& canvas, int L, int T, int R, int Bt, const tZ61TramatDia& tramat, TColor fons)
{
    canvas.save();
    // The shapes are made of whole pixels that must meet exactly; smoothing would blur the seams
    // between arcs, halves and lines. The save and restore give the caller back its own hint, pen
    // and brush.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    Pintor p(canvas, L, T, R, Bt, fons);
    // Compared after ColorToRGB, so two values that resolve to the same colour count as one band
    // and get no separator.
    const bool diferents = ColorToRGB(tramat.ColorSup) != ColorToRGB(tramat.ColorInf);
    p.part(false, tramat.Inf, tramat.ColorInf, diferents);
    if (diferents)
        p.separador(tramat.Inf, tramat.ColorInf);
    p.part(true, tramat.Sup, tramat.ColorSup, diferents);
    canvas.restore();
}
