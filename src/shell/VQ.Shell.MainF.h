#pragma once
#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMdiArea;
class tZ72DadesDeThread;

// The product's main window: the MDI area of the windows the program opens, the File menu and
// a status bar with the open company and the user.
class TVQMainF : public QMainWindow {
    Q_OBJECT
public:
    explicit TVQMainF(tZ72DadesDeThread& principal, QWidget* parent = nullptr);
    ~TVQMainF() override;

    QMdiArea* AreaMDI() const { return fAreaMDI; }
    // Shows the main context's company and user in the status bar.
    void RefrescaBarraEstat();
    QString TextEmpresa() const;
    QString TextUsuari() const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // A menu item of an operation; without an action it stays disabled ("not available yet").
    QAction* afegeixOperacio(QMenu* parMenu, int parCodi, std::function<void()> parAccio);
    // Enables the menu items by the user's rights.
    void RefrescaMenuSegonsDrets();

    tZ72DadesDeThread& fPrincipal;
    QMdiArea* fAreaMDI = nullptr;
    QLabel* fLEmpresa = nullptr;
    QLabel* fLUsuari = nullptr;
    QList<QAction*> fAccionsOperacio;
};
