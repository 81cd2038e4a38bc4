#include "Z72.Controls.MarquesSeleccio.h"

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
