#pragma once
// The base of the frames shown over the document area of the touch sale window (payment,
// searches, customers...). The window keeps them in a stack; the one on top receives every
// button touched on the window first, and the window's bottom buttons, keypad and panels go on
// working for it.
#include "VQ.Operacions.TPT.Geometria.h"
#include "Z72.Controls.TeclatVirtual.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class TVQTPT;
class tZ72BotoTPT;

class TVQFrameTPT : public QWidget {
    Q_OBJECT
public:
    explicit TVQFrameTPT(TVQTPT* parFinestra, QWidget* parPare = nullptr);
    ~TVQFrameTPT() override;

    TVQTPT* Finestra = nullptr;
    QLabel* Titol = nullptr;
    // Invisible default button: holding the focus means no field of the frame is entered.
    QPushButton* BotoNIL = nullptr;
    tTipusTeclatVirtual EstatTeclatVirtualAlEntrar = tvNo;
    bool EstatMostrantMitjansCobramentAlEntrar = false;
    QPointer<QWidget> ControlActiuAlObrirFrame;
    QWidget* fUltimSenderPosicio = nullptr;
    QWidget* ControlInicial = nullptr;

    // A button (or the payment-method panel) touched on the window; true when handled.
    virtual bool RebClickBotoDeTPT(QWidget* parBoto);
    virtual void OnEnterWinControls(QWidget* parSender);
    virtual void PosaPosicio(QWidget* parSender);
    // The frame's default button took the focus.
    virtual void BotoNILEnter();
    void TancaFrame();
    bool EnfocatElPeu() const { return fUltimSenderPosicio == nullptr; }
    // Moves the focus to the control and sets the frame's position with it (none: the default button).
    void Enfoca(QWidget* parControl);
    // The frame's fields in focus order; the default button comes after them.
    virtual QList<QWidget*> Camps() const { return {}; }
    void EnfocaAnterior();
    void EnfocaSeguent();

protected:
    // Fields whose focus sets the frame's position.
    void RegistraCamp(QWidget* parCamp);
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
