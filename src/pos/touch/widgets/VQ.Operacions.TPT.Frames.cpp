// The touch sale window's stack of frames and the waiter key before a table is taken.
#include "VQ.Operacions.ClauCambrer.h"
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.TeclatVirtual.h"

#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

// The last entry is the top of the stack. Null entries are skipped, so the result is the newest
// frame that still exists, or null when none is open.
TVQFrameTPT* TVQTPT::FrameActiu() const
{
    for (qsizetype i = LlistaFrames.size() - 1; i >= 0; --i)
        if (LlistaFrames[i])
            return LlistaFrames[i];
    return nullptr;
}

void TVQTPT::ObraFrame(TVQFrameTPT* parFrame, QWidget* parArea)
{
    // Read before TancaEditor, which moves the focus to the grid; TancaFrame later gives the focus
    // back to this widget.
    QWidget* focus = QApplication::focusWidget();
    // Without the keyboard focus (another window active), the field the top frame is on.
    if (TVQFrameTPT* sota = FrameActiu(); sota && (!focus || !sota->isAncestorOf(focus)))
        focus = sota->fUltimSenderPosicio ? sota->fUltimSenderPosicio.data() : sota->BotoNIL;
    TancaEditor();
    QWidget* area = parArea ? parArea : PanelDetalleCentratge;
    if (parFrame->parentWidget() != area)
        parFrame->setParent(area);
    parFrame->setGeometry(area->rect());
    parFrame->BotoNIL->setFocusPolicy(Qt::StrongFocus);
    // The keyboard's look and the payment-method view are noted on the frame itself, so nested
    // frames each restore what they found.
    parFrame->EstatTeclatVirtualAlEntrar = tZ72TeclatVirtualF::UltimAspecteMostrat();
    parFrame->EstatMostrantMitjansCobramentAlEntrar = MostrantMitjansCobrament();
    LlistaFrames << parFrame;
    parFrame->ControlActiuAlObrirFrame = focus;
    parFrame->show();
    parFrame->raise();
    if (parFrame->ControlInicial) {
        parFrame->ControlInicial->setFocus();
        // Offscreen or while another window is active the focus change may not be reported.
        parFrame->OnEnterWinControls(parFrame->ControlInicial);
    } else {
        parFrame->PosaPosicio(nullptr);
    }
}

// Closes only the top frame and restores what ObraFrame noted on it. deleteLater lets a frame's
// own button handler call this and still return into a live object.
void TVQTPT::TancaFrame()
{
    TVQFrameTPT* f = FrameActiu();
    if (!f)
        return;
    tZ72TeclatVirtualF::MostraTeclatVirtual(f->EstatTeclatVirtualAlEntrar, this);
    SetMostrantMitjansCobrament(f->EstatMostrantMitjansCobramentAlEntrar);
    QPointer<QWidget> control = f->ControlActiuAlObrirFrame;
    LlistaFrames.removeAll(f);
    f->hide();
    f->deleteLater();
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus();
    if (TVQFrameTPT* sota = FrameActiu()) {
        // The frame underneath is told its position explicitly; BotoNIL stands in when the focus
        // is outside it.
        QWidget* w = control && sota->isAncestorOf(control) ? control.data() : QApplication::focusWidget();
        sota->OnEnterWinControls(w && sota->isAncestorOf(w) ? w : sota->BotoNIL);
    } else {
        PosaPosicio(fPosicio);
    }
}

// Returns true when no key is needed. Once given, it is not asked again while fCambrerIdentificat
// holds.
bool TVQTPT::DemanaClauCambrer()
{
    if (!CalMostrarFinestraPSW || MostrantFinestraPSW || fCambrerIdentificat)
        return true;
    if (TVQTPTPSWF::VQTPT_MostraFinestraPSW(this) != mrOk)
        return false;
    fCambrerIdentificat = true;
    return true;
}
