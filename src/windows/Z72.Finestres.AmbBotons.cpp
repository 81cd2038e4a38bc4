/*
 * Builds a window with a row of function buttons along its bottom edge and keeps that row in place
 * as the window and its state change. The constructor creates the buttons, FormCreate lays them
 * out in a left and a right group and records their distances to the edges, and resizeEvent
 * replays those distances. RefrescaBotonsSegonsPosicio passes a table of settings through
 * PreparaModificacions and AplicaModificacions, then records the distances again. The status label
 * fills the gap the buttons leave, so it has to be placed after them.
 */
#include "Z72.Finestres.AmbBotons.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.PosaIdioma.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

namespace {

// The tag is the button's language text id: fExecuta1PropietatSetPosicio compares a setting's pTag
// with it to decide whether the text has to change.
tZ72SpeedButton* creaSpeedButton(QWidget* pare, const char* nom, tZ72SpeedButtonTipusBoto tipus,
                                 tZ72TipusImatge imatge, int tag)
{
    auto* b = new tZ72SpeedButton(pare);
    b->setObjectName(QLatin1String(nom));
    b->SetTipusBoto(tipus);
    b->SetTipusImatge(imatge);
    PosaTag(b, tag);
    return b;
}

tZ72Boto2Lin* creaBoto2Lin(QWidget* pare, const char* nom)
{
    auto* b = new tZ72Boto2Lin(pare);
    b->setObjectName(QLatin1String(nom));
    return b;
}

// The page control of a tab sheet, or nullptr when the control is not one.
QTabWidget* pageControlDeFulla(QWidget* control)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a tab sheet's page control is its
    // parent's parent. The indexOf test confirms that the control is itself a page.
    auto* pila = qobject_cast<QStackedWidget*>(control->parentWidget());
    if (!pila)
        return nullptr;
    auto* pagines = qobject_cast<QTabWidget*>(pila->parentWidget());
    if (pagines && pagines->indexOf(control) >= 0)
        return pagines;
    return nullptr;
}

}  // namespace

TZ72FinestraAmbBotonsF::TZ72FinestraAmbBotonsF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    BotoConfig = creaSpeedButton(this, "BotoConfig", tZ72Config, tBoto_CampsExtra, 5041);
    BotoConfig->setEnabled(false);
    Boto2LinA = creaBoto2Lin(this, "Boto2LinA");
    Boto2LinB = creaBoto2Lin(this, "Boto2LinB");
    Boto2LinC = creaBoto2Lin(this, "Boto2LinC");
    Boto2LinD = creaBoto2Lin(this, "Boto2LinD");
    BotoF1 = creaSpeedButton(this, "BotoF1", tZ72TSB_F1, tBoto_F1, 5002);
    BotoF2 = creaSpeedButton(this, "BotoF2", tZ72TSB_F2, tBoto_F2, 5003);
    BotoF3 = creaSpeedButton(this, "BotoF3", tZ72TSB_F3, tBoto_F3, 5050);
    BotoF4 = creaSpeedButton(this, "BotoF4", tZ72TSB_F4, tBoto_F4, 5007);
    BotoANTERIOR = creaSpeedButton(this, "BotoANTERIOR", tZ72TSB_Anterior, tBotoAnterior, 5009);
    BotoSEGUENT = creaSpeedButton(this, "BotoSEGUENT", tZ72TSB_Seguent, tBotoSiguiente, 5010);
    BotoINS = creaSpeedButton(this, "BotoINS", tZ72TSB_INS, tBoto_INS_Referencia, 5011);
    BotoSUP = creaSpeedButton(this, "BotoSUP", tZ72TSB_SUP, tBoto_DEL, 5013);
    BotoINI = creaSpeedButton(this, "BotoINI", tZ72TSB_INI, tBoto_INI_Primer, 5014);
    BotoFIN = creaSpeedButton(this, "BotoFIN", tZ72TSB_FIN, tBoto_FIN_Ultim, 5018);
    BotoESC = creaSpeedButton(this, "BotoESC", tZ72TSB_ESC, tBoto_ESC_Salir, 5023);
    BotoINT = new tZ72Button(this);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    BotoINT->SetTipusBoto(tZ72TB_INT);
    BotoINT->SetTipusImatge(tBoto_INT_Aceptar);
    // In a dialog Qt makes push buttons auto-default, which lets them answer the Enter key on
    // their own; this one must not.
    BotoINT->setAutoDefault(false);
    PosaTag(BotoINT, 5022);
    // The confirm button comes first in the tab order.
    BotoINT->lower();
}

void TZ72FinestraAmbBotonsF::FormCreate()
{
    TZ72FinestraF::FormCreate();

    const int ampladaClient = width();
    const int alcadaClient = height();
    // The bar leaves 2 pixels below it: with a height of 476 and buttons 40 high, the top is 434.
    const int top = alcadaClient - BotoESC->height() - 2;
    QWidget* barra[] = {BotoConfig, Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, BotoF1, BotoF2, BotoF3, BotoF4,
                        BotoANTERIOR, BotoSEGUENT, BotoINS, BotoSUP, BotoINI, BotoFIN, BotoESC, BotoINT};
    for (QWidget* b : barra)
        b->move(b->x(), top);

    // Right group, from Esc leftwards; hidden buttons take no room.
    BotoESC->move(ampladaClient - BotoESC->width() - 2, top);
    BotoINT->move(BotoESC->x() - BotoESC->width(), top);
    // From here x is the left edge for the next button. With a width of 600 and buttons 50 wide,
    // Esc stands at 548, BotoINT at 498 and x starts at 448. Each step subtracts the width of the
    // button just placed, so neighbours are expected to be equally wide.
    int x = BotoINT->x() - BotoINT->width();
    auto posa = [&](QWidget* b) {
        // isHidden tells whether the button itself was hidden. isVisible would be false for every
        // button here while the window is not yet shown, and nothing would be placed.
        if (!b->isHidden()) {
            b->move(x, top);
            x -= b->width();
        }
    };
    for (QWidget* b : {static_cast<QWidget*>(BotoFIN), static_cast<QWidget*>(BotoINI), static_cast<QWidget*>(BotoSUP),
                       static_cast<QWidget*>(BotoINS)})
        posa(b);
    x -= 16;
    posa(BotoSEGUENT);
    posa(BotoANTERIOR);
    // The second 16-pixel gap is added when BotoANTERIOR is shown, so a hidden pair does not leave
    // two gaps in a row.
    if (!BotoANTERIOR->isHidden())
        x -= 16;
    for (QWidget* b : {static_cast<QWidget*>(BotoF4), static_cast<QWidget*>(BotoF3), static_cast<QWidget*>(BotoF2),
                       static_cast<QWidget*>(BotoF1)})
        posa(b);

    // Left group.
    x = 2;
    if (!BotoConfig->isHidden()) {
        BotoConfig->move(2, top);
        x = BotoConfig->x() + BotoConfig->width() + 16;
    }
    // The four two-line buttons are placed even when hidden, so each keeps its own slot and can be
    // shown later without a new layout.
    Boto2LinA->move(x, top);
    Boto2LinB->move(Boto2LinA->x() + Boto2LinA->width(), top);
    Boto2LinC->move(Boto2LinB->x() + Boto2LinB->width(), top);
    Boto2LinD->move(Boto2LinC->x() + Boto2LinC->width(), top);

    // RecordaAncores measures against this size, so it must be set before the call below.
    fMidaBarra = QSize(ampladaClient, alcadaClient);
    fAncores.clear();
    for (QWidget* b : barra) {
        // BotoConfig and the two-line buttons hold to the left edge, the rest to the right one.
        // The zero distances are filled in by RecordaAncores.
        const bool esquerra = b == BotoConfig || qobject_cast<tZ72Boto2Lin*>(b);
        fAncores.append({b, !esquerra, 0, 0});
    }
    RecordaAncores();
}

void TZ72FinestraAmbBotonsF::RecordaAncores()
{
    // Against the size the bar was last laid out for: a hidden window resized since has not moved
    // its buttons yet.
    for (Ancora& a : fAncores) {
        // A right-hand button at 548 in a window 600 wide gets the distance 52; when the window
        // grows to 800, resizeEvent puts it at 748. A left-hand button keeps its x.
        a.DistanciaX = a.Dreta ? fMidaBarra.width() - a.Control->x() : a.Control->x();
        a.DistanciaBaix = fMidaBarra.height() - a.Control->y();
    }
}

void TZ72FinestraAmbBotonsF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    // Before FormCreate has filled fAncores this loop does nothing, so early resizes leave the
    // buttons alone.
    for (const Ancora& a : fAncores)
        a.Control->move(a.Dreta ? width() - a.DistanciaX : a.DistanciaX, height() - a.DistanciaBaix);
    // Recorded after the moves, so that fMidaBarra matches where the buttons now stand and the
    // next RecordaAncores measures correctly.
    if (!fAncores.isEmpty())
        fMidaBarra = size();
    if (LabelEstat && LabelEstat->isVisible())
        ColocaEstat();
}

void TZ72FinestraAmbBotonsF::MostraEstat(const QString& parText)
{
    if (parText.isEmpty()) {
        if (LabelEstat)
            LabelEstat->hide();
        return;
    }
    // The label is created at the first text and reused afterwards, so LabelEstat stays null in
    // windows that never show a status.
    if (!LabelEstat) {
        LabelEstat = new QLabel(this);
        LabelEstat->setObjectName(QStringLiteral("LabelEstat"));
        LabelEstat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    LabelEstat->setText(parText);
    // The label can be narrower than its text, because ColocaEstat asks for at most 360 pixels;
    // the tooltip carries the whole text.
    LabelEstat->setToolTip(parText);
    // Placed after the text is set, since the position depends on the label's size hint.
    ColocaEstat();
    LabelEstat->show();
    // When the bar has no room the label lies over the window's content and must be on top of it.
    LabelEstat->raise();
}

QString TZ72FinestraAmbBotonsF::TextEstat() const
{
    // isHidden, not isVisible, so the text is also reported while the window itself is not on
    // screen.
    return LabelEstat && !LabelEstat->isHidden() ? LabelEstat->text() : QString();
}

void TZ72FinestraAmbBotonsF::ColocaEstat()
{
    // The room between the left group's last button and the right group's first.
    int esquerra = 8, dreta = width() - 8;
    const int top = BotoESC->y();
    for (QWidget* b : {static_cast<QWidget*>(BotoConfig), static_cast<QWidget*>(Boto2LinA), static_cast<QWidget*>(Boto2LinB),
                       static_cast<QWidget*>(Boto2LinC), static_cast<QWidget*>(Boto2LinD)})
        if (!b->isHidden())
            esquerra = std::max(esquerra, b->x() + b->width() + 8);
    // The nearest right-hand button limits the room. One that does not start beyond the left
    // group's end is left out of the reckoning.
    for (QWidget* b : {static_cast<QWidget*>(BotoF1), static_cast<QWidget*>(BotoF2), static_cast<QWidget*>(BotoF3),
                       static_cast<QWidget*>(BotoF4), static_cast<QWidget*>(BotoANTERIOR),
                       static_cast<QWidget*>(BotoSEGUENT), static_cast<QWidget*>(BotoINS), static_cast<QWidget*>(BotoSUP),
                       static_cast<QWidget*>(BotoINI), static_cast<QWidget*>(BotoFIN), static_cast<QWidget*>(BotoINT),
                       static_cast<QWidget*>(BotoESC)})
        if (!b->isHidden() && b->x() > esquerra)
            dreta = std::min(dreta, b->x() - 8);
    const int alcada = LabelEstat->sizeHint().height();
    const int necessari = std::min(LabelEstat->sizeHint().width(), 360);
    // With the left group ending at 200 and the first right-hand button at 500, the room runs from
    // 208 to 492, that is 284 pixels. A text 240 wide goes there; one 400 wide counts as 360, does
    // not fit, and goes on a line of its own above the bar.
    if (dreta - esquerra >= necessari)
        LabelEstat->setGeometry(esquerra, top + (BotoESC->height() - alcada) / 2, dreta - esquerra, alcada);
    else
        LabelEstat->setGeometry(8, top - alcada - 2, width() - 16, alcada);
}

void TZ72FinestraAmbBotonsF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // Every entry is overwritten, so a table used before carries nothing over into this refresh.
    for (tModificacions& m : parModificacions.Items)
        m = tModificacions();
}

void TZ72FinestraAmbBotonsF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // The entries in front of tBotoConfig belong to controls this class does not have; a
    // descendant has to apply them itself.
    fExecuta1PropietatSetPosicio(BotoConfig, parModificacions[tBotoConfig]);
    fExecuta1PropietatSetPosicio(Boto2LinA, parModificacions[tBoto2LinA]);
    fExecuta1PropietatSetPosicio(Boto2LinB, parModificacions[tBoto2LinB]);
    fExecuta1PropietatSetPosicio(Boto2LinC, parModificacions[tBoto2LinC]);
    fExecuta1PropietatSetPosicio(Boto2LinD, parModificacions[tBoto2LinD]);
    fExecuta1PropietatSetPosicio(BotoF1, parModificacions[tBotoF1]);
    fExecuta1PropietatSetPosicio(BotoF2, parModificacions[tBotoF2]);
    fExecuta1PropietatSetPosicio(BotoF3, parModificacions[tBotoF3]);
    fExecuta1PropietatSetPosicio(BotoF4, parModificacions[tBotoF4]);
    fExecuta1PropietatSetPosicio(BotoANTERIOR, parModificacions[tBotoANT]);
    fExecuta1PropietatSetPosicio(BotoSEGUENT, parModificacions[tBotoSIG]);
    fExecuta1PropietatSetPosicio(BotoINS, parModificacions[tBotoINS]);
    fExecuta1PropietatSetPosicio(BotoSUP, parModificacions[tBotoSUP]);
    fExecuta1PropietatSetPosicio(BotoINI, parModificacions[tBotoINI]);
    fExecuta1PropietatSetPosicio(BotoFIN, parModificacions[tBotoFIN]);
    fExecuta1PropietatSetPosicio(BotoINT, parModificacions[tBotoINT]);
    fExecuta1PropietatSetPosicio(BotoESC, parModificacions[tBotoESC]);
}

void TZ72FinestraAmbBotonsF::fExecuta1PropietatSetPosicio(QWidget* parControl, const tModificacions& parModificacions)
{
    if (!parControl)
        return;
    const tModificacions& m = parModificacions;
    QTabWidget* pagines = pageControlDeFulla(parControl);
    const bool enabledAra = !parControl->testAttribute(Qt::WA_Disabled);
    // Worked out before setVisible and setEnabled change the state it compares. Equal values of
    // isHidden and pVisible mean a change: a hidden control that must be visible gives true on
    // both sides.
    const bool canvi = parControl->isHidden() == m.pVisible || enabledAra != m.pEnabled;

    // A tab sheet's visibility is never changed through the table.
    if (!pagines)
        parControl->setVisible(m.pVisible);
    // A positive link disables the control when the user has no access to that operation, even if
    // the table enables it. Links of 0 and -1 skip the access check.
    const bool enabled = m.pEnabled && (m.pEnllac <= 0 || NivellAccesOperacio(m.pEnllac) != AcNingun);
    // A disabled tab sheet keeps its tab; only its content is disabled.
    parControl->setEnabled(enabled);

    auto* boto2 = qobject_cast<tZ72Boto2Lin*>(parControl);
    if (boto2) {
        // Both display flags are written at each refresh, so a value set elsewhere lasts until the
        // next one unless the table repeats it.
        boto2->SetMostrarLletraGran(m.pMostrarLletraGranABoto2Lin);
        boto2->SetTresPuntsSotaCaptionLlGran(m.pTresPuntsSotaCaptionLlGranABoto2Lin);
    }
    if (canvi && pagines)
        pagines->update();

    auto* speed = qobject_cast<tZ72SpeedButton*>(parControl);
    auto* push = qobject_cast<tZ72Button*>(parControl);
    if (m.pTipusImatge != tCap) {
        if (speed)
            speed->SetTipusImatge(tZ72TipusImatge(m.pTipusImatge));
        else if (push)
            push->SetTipusImatge(tZ72TipusImatge(m.pTipusImatge));
    }
    if (speed) {
        // The lookup table is overwritten even by the default 0, so a descendant has to fill it in
        // at each refresh to keep it. The F2 flag keeps its old value when there is no lookup.
        speed->F3BuscarATaula = m.pF3BuscarATaula;
        if (speed->F3BuscarATaula != 0)
            speed->MostrarF2aFinestraCerca = m.pF3BuscarATaulaEnllacF2;
        if (m.pEnllac == 0) {
            speed->SetTagNumEnllac(0);
        } else if (m.pEnllac != -1) {
            // Of the speed buttons, F2 and F4 take a positive link; F2 also gets the icon that
            // goes with the operation.
            if (speed->TipusBoto() == tZ72TSB_F2)
                PosaIconaBotoEnllac(speed, m.pEnllac, m.pTag);
            else if (speed->TipusBoto() == tZ72TSB_F4)
                speed->SetTagNumEnllac(m.pEnllac);
        }
    }
    // Skipped when the text id is already in place. The explicit glyph belongs to the new text and
    // is looked at just in this branch.
    if (m.pTag != 0 && m.pTag != DonaTag(parControl)) {
        AssignaTextIdioma(parControl, m.pTag);
        if (m.pGlyph) {
            if (speed) {
                // The image kind is cleared first, so that the explicit icon is the last one set.
                speed->SetTipusImatge(tCap);
                speed->setIcon(QIcon(*m.pGlyph));
            } else if (push) {
                push->SetTipusImatge(tCap);
                push->setIcon(QIcon(*m.pGlyph));
            }
        }
    }
    // A control without the property reads as 0, so its first nonzero help context is stored.
    if (m.pHelpContext != 0 && m.pHelpContext != parControl->property("HelpContext").toInt())
        parControl->setProperty("HelpContext", m.pHelpContext);
}

void TZ72FinestraAmbBotonsF::RefrescaBotonsSegonsPosicio()
{
    // Both calls below are virtual: a descendant adjusts the table in the first and applies its
    // own entries in the second.
    tModificacionsAFerAControls modificacions;
    PreparaModificacions(modificacions);
    AplicaModificacions(modificacions);
    // A button shown now was placed beside its group just now: resizes keep it there, not where it
    // stood (hidden) when the window was built.
    RecordaAncores();
    // The status line takes the room between the groups as they stand now, not over a button
    // shown since it was placed.
    if (LabelEstat && !LabelEstat->isHidden())
        ColocaEstat();
}
