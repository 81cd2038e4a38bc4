#pragma once
// The print-queue window: while documents wait in the program's print queue an icon shows that printing is
// going on (a tray icon, or a button on the main window's status bar where the desktop has no tray);
// clicking it shows a small window on top that lists the jobs and cancels the selected ones. The window and
// its icon exist only while the queue holds jobs.
#include "Z72.Finestres.h"

class QTableWidget;
class QSystemTrayIcon;
class QToolButton;
class tZ72SpeedButton;

class tZ72FinestraCuaImpressio : public TZ72FinestraF {
    Q_OBJECT
public:
    tZ72FinestraCuaImpressio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~tZ72FinestraCuaImpressio() override;

    QTableWidget* Reixa = nullptr;
    tZ72SpeedButton* BotoSUP = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;

    // Rebuilds the window from the queue: no jobs, no window and no icon.
    static void RefrescaInfoImprimint();
    // The one window, while the queue holds jobs (nullptr otherwise).
    static tZ72FinestraCuaImpressio* Finestra();

    // Cancels the jobs of the selected rows.
    void BotoSUPClick();
    // Hides the window; the icon stays.
    void BotoESCClick();
    // What the icon does when clicked: shows the window, brings it forward and focuses the grid.
    void IconaClicada();
    // The indicator shown: a tray icon, or the status-bar button of the main window.
    QSystemTrayIcon* IcoTaskBar() const { return fIcoTaskBar; }
    QToolButton* IndicadorBarraEstat() const { return fIndicador; }

    void CarregaIdioma() override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OmpleReixa();
    void MostraIcona();
    void TreuIcona();
    void ReixaResize();

    QSystemTrayIcon* fIcoTaskBar = nullptr;
    QToolButton* fIndicador = nullptr;
};
