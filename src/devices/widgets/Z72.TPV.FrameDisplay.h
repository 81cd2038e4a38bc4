#pragma once
#include "Z72.TPV.Calaix.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QTimer;


// The on-screen amount display of the sale windows: two large text lines (each with a
// right-aligned part laid over it) and an optional clock at the left. A click anywhere on it
// opens the cash drawer.
class TZ72FrameDisplay : public QFrame {
    Q_OBJECT
public:
    explicit TZ72FrameDisplay(QWidget* parent = nullptr);

    QWidget* PanellDisplay = nullptr;
    QFrame* PanelTapaDisplay = nullptr;
    QLabel* PanelDisplayInterno = nullptr;
    QLabel* Linea1 = nullptr;
    QLabel* Linea2 = nullptr;
    QLabel* Linea1Dreta = nullptr;
    QLabel* Linea2Dreta = nullptr;
    QLabel* PanellRellotge = nullptr;
    QLabel* LDia = nullptr;
    QLabel* LHora = nullptr;
    QTimer* TimerRellotge = nullptr;
    // The frame is shown in the touch-layout designer.
    bool EsDisseny = false;

    QColor Color() const { return fColor; }
    void SetColor(const QColor& parColor);
    bool MostrarRellotge() const { return fMostrarRellotge; }
    void SetMostrarRellotge(bool parValor);
    bool MostrarDisplayTexte() const { return fMostrarDisplayTexte; }
    void SetMostrarDisplayTexte(bool parValor);

    void ActualitzaVisibilitat();
    void ActualitzaRellotge();
    void FrameResize();

signals:
    // After a click has opened the drawer.
    void CalaixObert();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PanellDisplayClick();
    QColor ColorFormulari() const;
    QColor fColor = QColor(0, 0, 0);
    bool fMostrarRellotge = false;
    bool fMostrarDisplayTexte = true;
};
