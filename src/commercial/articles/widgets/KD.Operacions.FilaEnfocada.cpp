/*
 * Keeps the user's place in a grid of document lines across a reload. GuardaFilaEnfocada notes
 * position and key while the old rows are still loaded, so it must run before the reload.
 * RestauraFilaEnfocada goes back to the position first and then corrects it by key, since rows may
 * have been added or removed above.
 */
#include "KD.Operacions.FilaEnfocada.h"

#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"

#include <QTableView>
#include <algorithm>

namespace {

constexpr int kMaxPassos = 1000;

QString TextCella(tZ72DBGrid* parReixa, int parFila, int parCol)
{
    const QVariant v = parReixa->Model()->Valor(parFila, parCol);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Equal widths make text order follow numeric order: 9 gives 000009, which sorts before 000012.
// Text that is no number is padded as it stands, so an empty cell gives 000000.
QString Numero6(const QString& parText)
{
    // A number read as "12.0000" or "12" keys as 000012.
    bool ok = false;
    const double d = parText.toDouble(&ok);
    const QString n = ok ? QString::number(qint64(d)) : parText;
    return n.rightJustified(6, QLatin1Char('0'));
}

}  // namespace

QString ClauFilaDocument(tZ72DBGrid* parReixa, int parFila, int parColNumero, int parColLinia)
{
    return TextCella(parReixa, parFila, 0).leftJustified(2, QLatin1Char(' '))
           + TextCella(parReixa, parFila, 1).leftJustified(1, QLatin1Char(' '))
           + Numero6(TextCella(parReixa, parFila, parColNumero)) + Numero6(TextCella(parReixa, parFila, parColLinia));
}

tKDFilaEnfocada GuardaFilaEnfocada(tZ72DBGrid* parReixa, int parColNumero, int parColLinia)
{
    tKDFilaEnfocada f;
    if (!parReixa || !parReixa->Active())
        return f;
    f.Fila = parReixa->FilaActiva();
    if (f.Fila < 0)
        return f;
    // rowAt gives -1 when no row lies at the top of the view; row 0 is noted then.
    f.Superior = std::max(0, parReixa->Vista()->rowAt(0));
    f.Clau = ClauFilaDocument(parReixa, f.Fila, parColNumero, parColLinia);
    f.Hi = true;
    return f;
}

int RestauraFilaEnfocada(tZ72DBGrid* parReixa, const tKDFilaEnfocada& parFila, int parColNumero, int parColLinia)
{
    if (!parFila.Hi || !parReixa || !parReixa->Active())
        return -1;
    QTableView* vista = parReixa->Vista();
    auto* model = parReixa->Model();
    if (model->HiHaFila(parFila.Superior))
        vista->scrollTo(model->index(parFila.Superior, std::max(0, vista->currentIndex().column())),
                        QAbstractItemView::PositionAtTop);
    // The grid may have come back shorter: with index 9 noted and 7 rows left, this stops at 6.
    int fila = parFila.Fila;
    while (fila > 0 && !model->HiHaFila(fila))
        --fila;
    if (!model->HiHaFila(fila))
        return parReixa->FilaActiva();
    parReixa->SetFilaActiva(fila);
    // Where the grid's order is not the key's (a date first) a walk could run to the end of a long
    // grid, reading every page: it stops after a bounded number of rows.
    int passos = 0;
    // One step of either walk; false ends it. The counter is shared, so both walks together stay
    // within the limit.
    const auto mou = [&](int pas) {
        const int abans = parReixa->FilaActiva();
        if (abans < 0 || ++passos > kMaxPassos || !model->HiHaFila(abans + pas))
            return false;
        parReixa->SetFilaActiva(abans + pas);
        return parReixa->FilaActiva() != abans;
    };
    // If the noted line is gone, the two walks end on the first key after it. With keys 10, 20,
    // 30, a noted 15 and the focus on 20, this walk goes up to 10 and the next comes back down to
    // 20.
    while (parReixa->FilaActiva() > 0
           && parFila.Clau < ClauFilaDocument(parReixa, parReixa->FilaActiva(), parColNumero, parColLinia)) {
        if (!mou(-1))
            break;
    }
    while (parFila.Clau > ClauFilaDocument(parReixa, parReixa->FilaActiva(), parColNumero, parColLinia)) {
        if (!mou(+1))
            break;
    }
    return parReixa->FilaActiva();
}
