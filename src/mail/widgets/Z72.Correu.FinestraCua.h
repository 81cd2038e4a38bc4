#pragma once
// The mail-queue window: the user's queued mails with their state, time, recipient and subject,
// refreshed whenever the sending thread changes a row; its send button hands the rows that are
// due to the thread. While the thread sends, an indicator on the main window's status bar says so.
#include "Z72.Finestres.h"

#include <functional>

class QMainWindow;
class QTableWidget;
class tZ72SpeedButton;

class tZ72FinestraCuaCorreu : public TZ72FinestraF {
    Q_OBJECT
public:
    tZ72FinestraCuaCorreu(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QTableWidget* Reixa = nullptr;
    tZ72SpeedButton* BotoINT = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;

    // Reads the rows again.
    void OmpleReixa();
    // Hands the rows that are due to the sending thread.
    void BotoINTClick();
    void CarregaIdioma() override;

protected:
    void FormCreate() override;
    // The window holds nothing to save: it never keeps the company or the program from closing.
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Colloca();
};

// Operation code of the window in the menus.
inline constexpr int OperacioCuaCorreu = 1046;

// Opens the window, or brings it forward.
void MostraCuaCorreu();

// Gives the main window its mail-queue processor (owned by the window) and the status-bar
// indicator. The main window's own slots (the menu item, the close that waits for a message being
// sent and abandons it after the wait, the notice of waiting mails) are filled by the program's
// start-up, on the processor tZ72CorrespondenciaProcessadorSpooler::Processador().
void InstallaCuaCorreu(QMainWindow& parPrincipal);
// The check of the logged-in user's waiting mails, at start-up: through the main window when it
// takes it (OnTestCorrespondenciaPendent answers true), else straight on the processor.
void ComprovaCorreuPendent();
std::function<bool()>& OnTestCorrespondenciaPendent();
