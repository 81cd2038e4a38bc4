#pragma once
// The base of the frames the touch sale window lays over its document area (customer, searches,
// reprint, pending documents...). The window keeps them in a stack: while a frame is on top it
// receives every button touched on the window first; closing it gives the window (or the frame
// below) back its buttons and focus.
#include "VQ.Operacions.TPT.Geometria.h"
#include "Z72.Controls.TeclatVirtual.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;
class TVQTPT;
class tZ72BotoTPT;

// The frames' texts by id: the language catalogue's, else the program's own words.
QString TextFrameTPT(int parId);

class TVQFrameTPT : public QFrame {
    Q_OBJECT
public:
    explicit TVQFrameTPT(TVQTPT* parFinestra);
    ~TVQFrameTPT() override;

    TVQTPT* Finestra() const { return fFinestra; }
    QLabel* Titol = nullptr;
    // Invisible default button: while it has the focus no field holds the position (the foot).
    QPushButton* BotoNIL = nullptr;
    tTipusTeclatVirtual EstatTeclatVirtualAlEntrar = tvNo;
    bool EstatMostrantMitjansCobramentAlEntrar = false;
    QPointer<QWidget> ControlActiuAlObrirFrame;
    QPointer<QWidget> fUltimSenderPosicio;
    // The control that takes the focus when the frame opens (the default button unless set).
    QPointer<QWidget> ControlInicial;

    // Every button touched on the window while the frame is on top; true when handled.
    virtual bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto);
    // An entry of the window's payment-method panel was touched (that method is already the
    // selected one); true when handled.
    virtual bool RebClickMitjaCobramentDeTPT() { return false; }
    // A field of the frame got the focus.
    virtual void OnEnterWinControls(QWidget* parSender);
    // Sets the window's buttons for that field (none: the foot). Descendants call the base first.
    virtual void PosaPosicio(QWidget* parSender);

    void TancaFrame();
    bool EnfocatElPeu() const { return fUltimSenderPosicio.isNull(); }
    // Process button 1..4 ("A".."D"): caption and tag from the text id (when not 0), enabled.
    void PosaTexteiEnabledAmbAccesABoto2Lin(int parBoto, int parTextId, bool parEnabled);
    void PosaImatgeiEnabledAmbAccesABoto(tZ72BotoTPT* parBoto, tImatgeBotonsTPT parImatge, bool parEnabled);
    // Shows the on-screen keyboard in the touch kind (portrait kind in the portrait run mode).
    void MostraTeclat(bool parMostrar);
    // Focus to the next (or previous) control of the frame.
    void EnfocaSeguent(bool parEndavant);
    // Colours of the title (and of the frame's grids when a descendant wants them).
    void PosaColorTitol(const QColor& parColor);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The controls of the frame in tab order that can take the focus.
    QList<QWidget*> ControlsEnfocables() const;

private:
    void FocusCanviat(QWidget* parAbans, QWidget* parAra);
    TVQTPT* fFinestra;
};
