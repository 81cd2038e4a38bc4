#pragma once
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Finestres.FillaMDI_B.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Util.System.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
struct tZ72GridPropietatsCelda;
class tZ72DBGrid;
class tZ72Edit;
class tZ72Label;
class tZ72Memo;
class tZ72MantMDI_B;
class tZ72Pagecontrol;

// Framework messages of the maintenance windows.
inline constexpr int WM_FinestraMostrada = 1134;       // posted to itself once shown
inline constexpr int WM_FiDissenyCampsExtra = 1802;    // the extra-field designer ended
inline constexpr int WM_RefrescaTitolCampsExtra = 1805;  // refresh the record caption of an extra-field page

// The first tZ72Edit of a list named exactly "Codi"; null when none.
tZ72Edit* BuscaEditCodi(const tZ72LlistaObjectes& parLlista);

// The base of every window that maintains a table: an MDI child with the page control (main
// data page "Mant" and the global-edit page "EdGlo"), the code field, the title, the
// observations memo and the list of bound editors, paired with a maintenance data half.
// The global-edit page shows every record of the table in a grid, one column per field, edited
// in place; from it the user sorts (F2), finds (F3), changes one field of many records at once
// (supervisors only), configures the columns and switches the saved condition on and off. The
// column layout and the condition are kept per user.
class tZ72MantMDIF : public tZ72FillaMDIF {
    Q_OBJECT
public:
    tZ72MantMDIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~tZ72MantMDIF() override;

    tZ72Pagecontrol* PageControl = nullptr;
    QWidget* Mant = nullptr;
    QWidget* EdGlo = nullptr;
    QLabel* TitolFitxer = nullptr;
    QLabel* TitolEdGlo = nullptr;
    tZ72DBGrid* DBGrid = nullptr;
    QWidget* PanellPrincipal = nullptr;
    tZ72Label* LabelCodi = nullptr;
    tZ72Edit* Codi = nullptr;
    QWidget* PanelOBSERVACIO = nullptr;
    tZ72Memo* MemoEditOBSERVACIO = nullptr;
    tZ72Label* LOBSERVACIO = nullptr;
    // A second observations memo and its label; none unless a descendant places them.
    tZ72Label* LOBSERVACIO2 = nullptr;
    tZ72Memo* MemoEditOBSERVACIO2 = nullptr;
    // The global-edit page's filter icon and popup menu.
    QWidget* IconoFiltreDBGRID = nullptr;
    QLabel* ImatgeFiltratEdGlo = nullptr;
    QMenu* PopupMenuEdGlo = nullptr;
    QAction* MenuItemEdGloOrdenar = nullptr;
    QAction* MenuItemEdGloBuscar = nullptr;
    QAction* MenuItemEdGloCambioGlobal = nullptr;

    // The window's frame colour; descendants set it in their constructor.
    TColor ColorMarcs = 0x00800000;
    // Name of the window that opened this one to fetch a code.
    QString NomFormMDIOrigen;
    tZ72CacheUsuaris CacheUsuaris;
    // The window shows no extra-field pages.
    bool NoMostrarPestanyesCampsExtra = false;
    // Rebuilds the window's extra-field pages from its table's model when its tables open;
    // installed by the extra-fields layer (none: the window has no extra pages).
    static inline std::function<void(tZ72MantMDIF& parFinestra)> OnConstrueixPestanyesCampsExtra;
    // Opens the extra-field designer over the window (its configuration button on a data page), and
    // ends it when the designer posts WM_FiDissenyCampsExtra; installed by the extra-fields layer.
    static inline std::function<void(tZ72MantMDIF& parFinestra)> OnDissenyaCampsExtra;
    static inline std::function<void(tZ72MantMDIF& parFinestra)> OnFiDissenyCampsExtra;
    // Opens the global-edit list (a report list) with the window's operation code, help context and the
    // grid's options; the report lists fill it at start-up.
    static inline std::function<void(int parCodi, int parAjuda, const tZ72Opcions& parOpcions)> OnMostraLlistaEdicioGlobal;
    // The options the global-edit list receives from the grid as it stands.
    tZ72Opcions OpcionsLlistaEdicioGlobal() const;
    // The bound editors of the window, in tab order; not owned.
    tZ72LlistaObjectes vLlistaObj;

    tZ72MantMDI_B* BackEnd() const;

    // Collects the editor list; descendants add their own editors.
    virtual void CarregaLlistaObjectes();
    // Whether the active page is a data page (Mant or an extra-field page).
    virtual bool EsPestanyaDades();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    bool PotTancarTaules() override;
    void TancaTaules() override;
    void SetPosicio(tZ72Posicio Value) override;
    void PosaTotEnBlanc() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void CarregaIdioma() override;

    // Whether the page is an extra-field page (named "EXTRA_..." in any case).
    static bool EsPestanyaCampsExtra(const QWidget* parPagina);
    // Whether the global-edit page is the active one.
    bool EnEdicioGlobal() const;

    // Focus and button handlers; descendants replace the confirm logic.
    virtual void CodiEnter();
    virtual void BotoINTEnter();
    virtual void BotoINTClick();
    virtual void BotoConfigClick();
    virtual void MemoEditOBSERVACIOEnter();
    virtual void PageControlChange();
    // Whether the page change may happen.
    virtual bool PageControlChanging(int parNovaPagina);

    // Handlers of the global-edit page (they act only while it is active). F3 on the page is
    // BotoF3EdGloClick: record windows keep their own F3 for the data page.
    virtual void BotoF2Click();
    virtual void BotoF4Click();
    virtual void Boto2LinAClick();
    void BotoF3EdGloClick();
    void MenuItemEdGloOrdenarClick();
    void MenuItemEdGloBuscarClick();
    void MenuItemEdGloCambioGlobalClick();
    void ImatgeFiltratEdGloClick();
    void DBGridCellSelect();
    void DBGridObtePropietatsDBCelda(QObject* Sender, tZ72GridPropietatsCelda& parPropietatsCelda, int parCol,
                                     const QVariantList& parValorsClau, const QVariantList& parValorsColumnes);
    // One sort step on the focused column with the keys given (F2 reads the keyboard's).
    void OrdenaEdGlo(Qt::KeyboardModifiers parModificadors);

    // State of the global-edit page, for the window's owners and tests.
    int NumTaulaEdGlo() const { return fNumTaula; }
    QStringList CampsEdGlo() const { return fLListaFieldNamesEdGlo; }
    QString FiltreAfegitEdGlo() const { return fFiltreAfegit; }

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Lays out the page control, the title and the memo after a size change.
    virtual void ColocaControls();
    void PanelOBSERVACIOResize();
    // Shows page parIndex when the change is allowed; true when it was shown.
    bool CanviaAPagina(int parIndex);
    // Text of a language entry, or the fallback while the entry is missing.
    static QString TextIdioma(int parId, const QString& parDefecte);

    QWidget* fPestanyaOrigen = nullptr;
    // Global-edit page: dictionary index of the table (-1 until the grid is built), field and
    // width (0 none: the field's own) of each column, the saved condition, whether the layout
    // must be stored and whether it may be configured at all.
    int fNumTaula = -1;
    QStringList fLListaFieldNamesEdGlo;
    QList<int> fLlistaAmpladaCamps;
    QString fFiltreAfegit;
    QString fFiltreAfegitSQL;  // the saved condition as the expression grammar wrote it (its literals in the grid's ParametresAfegits)
    bool fCalGravarConfigEdGlo = false;
    bool fColumnesEdGloConfigurables = true;

private:
    // Builds the grid's columns from the stored layout or the table's fields, and opens it.
    void ConstrueixReixaEdGlo();
    // Stores the grid's layout for the user when it must be stored.
    void GravaConfigEdGlo();
    // Arriving on the page: the grid is built, or reopened at its first cell.
    void PreparaEdGlo();
    // Back on a data page: the focused row's record is looked up by its code.
    void TornaDeEdGlo();
    // The bar's entries while the global-edit page is active.
    void PosaModificacionsEdGlo(tModificacionsAFerAControls& parModificacions);
    // Shows the filter icon and its picture as the saved condition stands.
    void ActualitzaIconaFiltre();
    // Whether the global change is open now: a supervisor on a column every user may change.
    bool PotCanviGlobal();

    bool fCanviantPagina = false;
    int fPaginaActual = 0;
};
