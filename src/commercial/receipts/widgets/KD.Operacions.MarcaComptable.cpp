/*
 * Adds one extra two-line button to a window and finds it again by object name among the window's
 * direct children, so no pointer is kept here. Creation and resizing share one placement
 * calculation, and the functions that look the button up do nothing, or give null, until it has
 * been created.
 */
#include "KD.Operacions.MarcaComptable.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.AmbBotons.h"

#include <QRect>

#include <algorithm>

namespace {

const QString kNomBoto = QStringLiteral("Boto2LinE");

QRect Geometria(const TZ72FinestraAmbBotonsF& f)
{
    const tZ72Boto2Lin* d = f.Boto2LinD;
    QRect r = d->geometry().translated(d->width() + 2, 0);
    const int esquerra = f.BotoF4 ? f.BotoF4->geometry().right() + 3 : r.left();
    const int dreta = f.BotoINS ? f.BotoINS->x() - 3 : r.right();
    // With F4 ending at x 399 and insert starting at 500, the room is 402 to 497: a width of 120
    // shrinks to 95, one of 80 stays. Under 60 pixels the place beside Boto2LinD is kept at full
    // width.
    if (dreta - esquerra >= 60)
        r = QRect(esquerra, r.top(), std::min(r.width(), dreta - esquerra), r.height());
    return r;
}

}  // namespace

tZ72Boto2Lin* CreaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra, std::function<void()> parClick)
{
    auto* e = new tZ72Boto2Lin(parFinestra);
    e->setObjectName(kNomBoto);
    e->setGeometry(Geometria(*parFinestra));
    e->show();
    // The window is the connection's context, so the callback is dropped when the window is
    // destroyed.
    QObject::connect(e, &QAbstractButton::clicked, parFinestra, [click = std::move(parClick)] { click(); });
    return e;
}

tZ72Boto2Lin* BotoMarcaComptable(const TZ72FinestraAmbBotonsF* parFinestra)
{
    return parFinestra ? parFinestra->findChild<tZ72Boto2Lin*>(kNomBoto, Qt::FindDirectChildrenOnly) : nullptr;
}

void ColocaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra)
{
    if (tZ72Boto2Lin* e = BotoMarcaComptable(parFinestra); e && parFinestra->Boto2LinD)
        e->setGeometry(Geometria(*parFinestra));
}

void PosaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra, bool parVisible, bool parActiu, int parCaption,
                            const QString& parText)
{
    tZ72Boto2Lin* e = BotoMarcaComptable(parFinestra);
    if (!e)
        return;
    e->setVisible(parVisible);
    e->setEnabled(parActiu);
    e->setProperty("CaptionId", parCaption);
    e->SetCaption2Lin(parText);
}

QString MarcaComptableCanviada(const QString& parMarca)
{
    // Any text but "0", blank included, gives "0".
    return parMarca.trimmed() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
}
