#include "Z72.Controls.MarquesSeleccio.h"
#include <algorithm>

QRect PosicioMarcaSeleccio(int X, int Y, int W, int H, int parMarca, int parDesplacament)
{
    const int esquerra = X - parDesplacament, dreta = X + W - 6 + parDesplacament, centre = esquerra + (dreta - esquerra) / 2;
    const int dalt = Y - parDesplacament, baix = Y + H - 6 + parDesplacament, mig = dalt + (baix - dalt) / 2;
    static const int columna[] = {0, 1, 2, 3, 1, 3, 1, 2, 3};
    static const int fila[] = {0, 1, 1, 1, 2, 2, 3, 3, 3};
    if (parMarca < 1 || parMarca > 8)
        return {};
    const int c = columna[parMarca], f = fila[parMarca];
    const int x = c == 1 ? esquerra : c == 2 ? centre : dreta;
    const int y = f == 1 ? dalt : f == 2 ? mig : baix;
    return QRect(x, y, kMidaMarcaSeleccio, kMidaMarcaSeleccio);
}

bool AssenyalaMarcaSeleccio(const QRect& parMarca, int X, int Y)
{
    if (parMarca.isNull())
        return false;
    return parMarca.left() <= X && X <= parMarca.left() + kMidaMarcaSeleccio && parMarca.top() <= Y &&
           Y <= parMarca.top() + kMidaMarcaSeleccio;
}

QRect PasRedimensioMarca(const QRect& parActual, QSize parMidaAlPremer, QPoint parPremut, QPoint parPunter, QSize parZona, int parMarca,
                         const tZ72LimitsRedimensio& parLimits)
{
    QRect r = parActual;
    const bool dalt = parMarca >= 1 && parMarca <= 3, baix = parMarca >= 6 && parMarca <= 8;
    const bool esquerra = parMarca == 1 || parMarca == 4 || parMarca == 6, dreta = parMarca == 3 || parMarca == 5 || parMarca == 8;
    const int dy = parPunter.y() - parPremut.y();
    if (dalt && !parLimits.DaltFix) {
        const int h = parMidaAlPremer.height() - dy, t = parPunter.y();
        if (-(h / 2) < t && t + h / 2 < parZona.height() && h > parLimits.MinAlcada) {
            r.moveTop(t);
            r.setHeight(h);
        }
    } else if (baix) {
        const int h = parMidaAlPremer.height() + dy;
        if (r.y() + h / 2 < parZona.height() && h > parLimits.MinAlcada)
            r.setHeight(h);
    }
    const int dx = parPunter.x() - parPremut.x();
    if (esquerra && !parLimits.EsquerraFix) {
        const int w = parMidaAlPremer.width() - dx, l = parPunter.x();
        if (-(w / 2) < l && l + w / 2 < parZona.width() && w > parLimits.MinAmplada) {
            r.moveLeft(l);
            r.setWidth(w);
        }
    } else if (dreta) {
        const int w = parMidaAlPremer.width() + dx;
        if (r.x() + w / 2 < parZona.width() && w > parLimits.MinAmplada)
            r.setWidth(w);
    }
    return r;
}

std::vector<tZ72CanviMarca> CanvisMarquesEnPremer(const std::vector<tZ72Marcatge>& parActuals, int parSota, bool parAfegeix)
{
    std::vector<tZ72CanviMarca> canvis;
    const int n = int(parActuals.size());
    const bool sotaValid = parSota >= 0 && parSota < n;
    const bool sotaEsDelGrup = sotaValid && parActuals[size_t(parSota)] == tZ72Marcatge::Grup;
    for (int i = 0; i < n; ++i) {
        const tZ72Marcatge ara = parActuals[size_t(i)];
        tZ72Marcatge nova = ara;
        if (i == parSota) {
            if (parAfegeix)
                nova = ara == tZ72Marcatge::No ? tZ72Marcatge::Grup : tZ72Marcatge::No;
            else if (!sotaEsDelGrup)
                nova = tZ72Marcatge::Si;
        } else if (parAfegeix) {
            if (ara == tZ72Marcatge::Si)
                nova = tZ72Marcatge::Grup;
        } else if (ara == tZ72Marcatge::Si || (ara == tZ72Marcatge::Grup && !sotaEsDelGrup)) {
            nova = tZ72Marcatge::No;
        }
        if (nova != ara)
            canvis.push_back({i, nova});
    }
    return canvis;
}

bool BandaMarcaRectangle(const QRect& parBanda, const QRect& parItem, bool parNomesSolapament)
{
    const QRect banda = parBanda.normalized();
    const int l = std::max(banda.left(), parItem.left()), r = std::min(banda.right(), parItem.right());
    const int t = std::max(banda.top(), parItem.top()), b = std::min(banda.bottom(), parItem.bottom());
    if (parNomesSolapament)
        return r - l > 0 && b - t > 0;
    return l <= r && t <= b;
}
