#pragma once
// The help window: a page view with a button bar (previous, next, contents, search, print, font
// size, docking), a search panel on the help file's word index, a context menu (copy, select all,
// print the page or the chapter, close). The main instance floats or docks in the main window's
// left panel; the never-docked kind serves the report preview and designer; the contents window
// is the never-docked kind with a contents panel, shown modally.
#include "Z72.Help.Dades.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QSplitter;
class QTextDocument;
class QTimer;
class QToolButton;
class TZ72VisorHTML;

class TZ72HELP3F : public QWidget {
    Q_OBJECT
public:
    TZ72HELP3F(QWidget* parOwner, const TDadesHelp& parDades);
    ~TZ72HELP3F() override;

    TZ72VisorHTML* VisorHtml = nullptr;
    TZ72VisorHTML* VisorHtmlBusqueda = nullptr;
    TZ72VisorHTML* VisorHtmlContingut = nullptr;
    int UltimHelpContext = 0;
    bool UltimCalMostrarLinksaOperacio = true;
    QString UltimaURL;
    int ObligaX = 0;
    QString TexteBuscat;
    tZ72ModeHelp UltimModePresentacio = tZ72ModeHelp_Normal;
    QPointer<QWidget> FormAlInciarBuscar;
    QPointer<QWidget> ControlAlIniciarBuscar;
    TDadesHelp DadesHelp;
    QString PrefixeTrueColor;

    QWidget* PanellPrincipal = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* WinControlParpadeigs = nullptr;
    QToolButton* BtnAnterior = nullptr;
    QToolButton* BtnSeguent = nullptr;
    QToolButton* BtnContingut = nullptr;
    QToolButton* BtnBuscar = nullptr;
    QToolButton* BtnImpre = nullptr;
    QToolButton* BtnTamanyFont = nullptr;
    QToolButton* BtnDock = nullptr;
    // Closes the help: a docked help has no title bar of its own.
    QToolButton* BtnTancar = nullptr;
    QWidget* PanellContingut = nullptr;
    QWidget* PanellBusca = nullptr;
    QLabel* LBuscar = nullptr;
    QLineEdit* EditBusca = nullptr;
    QSplitter* SplitterH = nullptr;
    QSplitter* SplitterV = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Copiar1 = nullptr;
    QAction* SeleccionarTodo1 = nullptr;
    QAction* Imprimir1 = nullptr;
    QAction* ImprimirCapitulo1 = nullptr;
    QAction* Cerrar1 = nullptr;

    // Records the context in the history and shows it.
    void CarregaHelpContext(const QString& parFitxer, int parContext, bool parMostraEnllacos);
    // Marks the searched word in the shown topic while the search panel is open.
    void RemarcaCerquesSiCal();
    bool ObligaNoDocked() const;
    bool EsContingut() const;
    bool CercaOberta() const;

    // The buttons' actions, as a user clicks them.
    void Anterior();
    void Seguent();
    void Contingut();
    void CanviaMidaFont();
    void CommutaCerca();
    void Busca();
    void CommutaAcoblament();
    void Imprimeix(bool parAmbDialeg);
    void ImprimeixCapitol();
    void Tanca();
    // Stores the placement of a floating window.
    void GuardaPosicioAjuda();
    void ActualitzaBotonsHistoria();
    void MostraBotoDock();
    // A button's picture by resource name (with the colour prefix).
    void posaGlif(QToolButton* parBoto, const QString& parNom);

    // Where the printed pages go; empty: the current printer (tests put a PDF file here).
    static std::function<void(QPrinter&)> OnPreparaImpressora;
    // The program's print path for a gathered chapter (the print queue, when the program installs
    // it); false when it did not take the chapter. Empty or false: straight to the current printer.
    static std::function<bool(const QTextDocument& parDocument, const QString& parTitol)> OnImprimeixCapitol;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

    bool eventFilter(QObject* parObjecte, QEvent* e) override;

private:
    // A floating help window is made a transient of the topmost modal dialog of the program, so
    // that the dialog does not block it (the contents window excepted, which keeps it blocked).
    void segueixDialegModal();
    void colocaBotons();
    void enllacClicat(const QString& parAdreca, bool& parTractat);
    bool fTancant = false;
};

// Never docked: the help of the report preview and designer.
class tZ72HELP3FObligaNoDocked : public TZ72HELP3F {
    Q_OBJECT
public:
    using TZ72HELP3F::TZ72HELP3F;
};

// The modal contents window.
class tZ72HELP3FTableOfContents : public tZ72HELP3FObligaNoDocked {
    Q_OBJECT
public:
    using tZ72HELP3FObligaNoDocked::tZ72HELP3FObligaNoDocked;
};

// The help window slots.
QPointer<TZ72HELP3F>& FinestraAjuda();
QPointer<TZ72HELP3F>& FinestraAjudaSolta();

// Lays out the main window and the help window W (or none) for the presentation mode.
void ColocaFinestraAjuda(TZ72HELP3F* parFinestra, bool parNotifica, bool parAplicaLimits);
void RecolocaFinestraAjuda(bool parNotifica, bool parAplicaLimits);
// Activates the first visible help window.
void ActivaFinestraAjudaVisible();
// The screens as the placement sees them, with the main window's monitor.
tZ72Monitors MonitorsActuals();
