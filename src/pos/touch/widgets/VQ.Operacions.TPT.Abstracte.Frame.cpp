#include "VQ.Operacions.TPT.Abstracte.Frame.h"

#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TVQFrameTPT::TVQFrameTPT(TVQTPT* parFinestra, QWidget* parPare) : QWidget(parPare), Finestra(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPT"));
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);
    Titol = new QLabel(TVQTPTA::T(56000), this);
    Titol->setObjectName(QStringLiteral("Titol"));
    Titol->setAlignment(Qt::AlignCenter);
    QFont ft = f;
    ft.setPixelSize(18);
    ft.setBold(true);
    Titol->setFont(ft);
    Titol->setStyleSheet(QStringLiteral("color: #057A05;"));
    BotoNIL = new QPushButton(this);
    BotoNIL->setObjectName(QStringLiteral("BotoNIL"));
    BotoNIL->setGeometry(0, 10000, 1, 1);
    BotoNIL->installEventFilter(this);
    ControlInicial = BotoNIL;
}

TVQFrameTPT::~TVQFrameTPT() = default;

void TVQFrameTPT::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Titol->setGeometry(0, 12, width(), 28);
}

void TVQFrameTPT::RegistraCamp(QWidget* parCamp)
{
    parCamp->installEventFilter(this);
}

bool TVQFrameTPT::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == BotoNIL) {
            if (!EnfocatElPeu())
                PosaPosicio(nullptr);
            BotoNILEnter();
        } else if (auto* w = qobject_cast<QWidget*>(o); w && w != fUltimSenderPosicio) {
            OnEnterWinControls(w);
        }
    }
    return QWidget::eventFilter(o, e);
}

void TVQFrameTPT::OnEnterWinControls(QWidget* parSender)
{
    PosaPosicio(parSender);
}

void TVQFrameTPT::PosaPosicio(QWidget* parSender)
{
    fUltimSenderPosicio = parSender;
}

void TVQFrameTPT::BotoNILEnter() {}

void TVQFrameTPT::Enfoca(QWidget* parControl)
{
    QWidget* w = parControl ? parControl : BotoNIL;
    w->setFocus();
    if (parControl) {
        if (fUltimSenderPosicio != parControl)
            OnEnterWinControls(parControl);
        if (auto* e = qobject_cast<QLineEdit*>(parControl))
            e->selectAll();
    } else {
        PosaPosicio(nullptr);
        BotoNILEnter();
    }
}

void TVQFrameTPT::EnfocaAnterior()
{
    QList<QWidget*> c;
    for (QWidget* w : Camps())
        if (w->isEnabled())
            c << w;
    const qsizetype i = EnfocatElPeu() ? c.size() : c.indexOf(fUltimSenderPosicio);
    if (i > 0)
        Enfoca(c[i - 1]);
}

void TVQFrameTPT::EnfocaSeguent()
{
    if (EnfocatElPeu())
        return;
    QList<QWidget*> c;
    for (QWidget* w : Camps())
        if (w->isEnabled() || w == fUltimSenderPosicio)
            c << w;
    const qsizetype i = c.indexOf(fUltimSenderPosicio);
    Enfoca(i >= 0 && i + 1 < c.size() ? c[i + 1] : nullptr);
}

void TVQFrameTPT::TancaFrame()
{
    if (Finestra)
        Finestra->TancaFrame();
}

bool TVQFrameTPT::RebClickBotoDeTPT(QWidget* parBoto)
{
    TVQTPT* f = Finestra;
    auto* b = qobject_cast<tZ72BotoTPT*>(parBoto);
    if (!f || !b)
        return false;
    if (b->parentWidget() == f->PanelNumeros) {
        auto* edit = qobject_cast<QLineEdit*>(fUltimSenderPosicio);
        if (!edit)
            return true;
        if (b->objectName() == QLatin1String("BotoMenys") || b->objectName() == QLatin1String("BotoPunt")) {
            edit->setFocus();
            if (b->objectName() == QLatin1String("BotoMenys"))
                TVQTPTA::RebClickBotoDeTPTTeclaMenys();
            else
                TVQTPTA::RebClickBotoDeTPTTeclaPunt();
            return true;
        }
        const QString t = b->text().left(1);
        QKeyEvent k(QEvent::KeyPress, t.isEmpty() ? 0 : int(t.at(0).toUpper().unicode()), Qt::NoModifier, t);
        QCoreApplication::sendEvent(edit, &k);
        return true;
    }
    if (b == f->BotoSalir) {
        TancaFrame();
        return true;
    }
    if (b == f->BotoINI && b->Tag2 == tTPT_Inici) {
        EnfocaAnterior();
        return true;
    }
    if (b == f->BotoAceptar || b == f->BotoSeguentReg) {
        EnfocaSeguent();
        return true;
    }
    if (b == f->BotoAnteriorReg) {
        EnfocaAnterior();
        return true;
    }
    if (b == f->BotoINI) {
        if (auto* edit = qobject_cast<QLineEdit*>(fUltimSenderPosicio)) {
            if (edit->hasSelectedText() && edit->selectedText() == edit->text())
                edit->clear();
            else
                edit->backspace();
            emit edit->textEdited(edit->text());
        }
        return true;
    }
    return false;
}

// --- The window's frame stack --------------------------------------------------------------------

TVQFrameTPT* TVQTPT::FrameActiu() const
{
    while (!LlistaFrames.isEmpty() && !LlistaFrames.last())
        const_cast<TVQTPT*>(this)->LlistaFrames.removeLast();
    return LlistaFrames.isEmpty() ? nullptr : LlistaFrames.last().data();
}

void TVQTPT::ObraFrame(TVQFrameTPT* parFrame, QWidget* parArea)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* area = parArea ? parArea : PanelDetalleCentratge;
    parFrame->setParent(area);
    parFrame->setGeometry(area->rect());
    parFrame->BotoNIL->setParent(parFrame);
    parFrame->EstatTeclatVirtualAlEntrar = tZ72TeclatVirtualF::UltimAspecteMostrat();
    parFrame->EstatMostrantMitjansCobramentAlEntrar = MostrantMitjansCobrament();
    LlistaFrames << parFrame;
    parFrame->ControlActiuAlObrirFrame = focus;
    parFrame->show();
    parFrame->raise();
    if (parFrame->ControlInicial)
        parFrame->Enfoca(parFrame->ControlInicial == parFrame->BotoNIL ? nullptr : parFrame->ControlInicial);
    else
        parFrame->PosaPosicio(nullptr);
}

void TVQTPT::TancaFrame()
{
    TVQFrameTPT* f = FrameActiu();
    if (!f)
        return;
    tZ72TeclatVirtualF::MostraTeclatVirtual(f->EstatTeclatVirtualAlEntrar);
    SetMostrantMitjansCobrament(f->EstatMostrantMitjansCobramentAlEntrar);
    QPointer<QWidget> control = f->ControlActiuAlObrirFrame;
    LlistaFrames.removeLast();
    f->hide();
    f->deleteLater();
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus();
    if (TVQFrameTPT* sota = FrameActiu())
        sota->OnEnterWinControls(sota->fUltimSenderPosicio);
    else
        PosaPosicio(fPosicio);
}
