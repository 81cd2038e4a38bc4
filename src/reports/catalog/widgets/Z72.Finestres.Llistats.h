#pragma once
// The report-list window of a report group: the fixed reports, the user-programmed lists and texts and the
// user-programmed charts of the group in three grids; the questions of the selected report below them; a bar
// that runs the report to screen, printer, file or mail, opens its format in the designer, marks or deletes a
// modified format, and creates, renames or deletes user lists and charts. One window at a time.
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Llistats.Documents.h"
#include "Z72.LlistesDef.h"

#include <QColor>
#include <memory>

class QLabel;
class QFrame;
class QMenu;
class QAction;
class QTableWidget;
class tZ72InfoImpre;
class tZ72SpeedButton;
class tZ72DretsAcces;

// How one cell of the window's grids is painted: its background and text colours (invalid: the grid's own)
// and whether it shows as the selection.
struct tZ72ColorsCeldaLlistes {
    QColor Fons;
    QColor Lletra;
    bool Seleccionada = false;
};

class TZ72LLISTF : public tZ72FillaMDIF, public tZ72FinestraLlistesLlista {
    Q_OBJECT
public:
    TZ72LLISTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72LLISTF() override;

    QLabel* Titol = nullptr;
    QLabel* LSeleccionDocumento = nullptr;
    QFrame* Marc = nullptr;
    QLabel* LReixaFixes = nullptr;
    QLabel* LReixaLProg = nullptr;
    QLabel* LReixaGProg = nullptr;
    QTableWidget* ReixaFixes = nullptr;
    QTableWidget* ReixaLProg = nullptr;
    QTableWidget* ReixaGProg = nullptr;
    QFrame* MarcFinestraOpcions = nullptr;
    QLabel* TitolFinestraOpcions = nullptr;
    QWidget* FinestraOpcions = nullptr;
    tZ72InfoImpre* InfoImpre = nullptr;
    tZ72SpeedButton* BotoConfigImpressora = nullptr;
    tZ72SpeedButton* BotoIdioma = nullptr;
    tZ72SpeedButton* BotoPautat = nullptr;
    tZ72SpeedButton* BotoMembret = nullptr;
    tZ72SpeedButton* BotoMarca = nullptr;
    QMenu* PopupMenuProgramables = nullptr;
    QAction* PopUpItemNuevo = nullptr;
    QAction* PopupItemPropiedades = nullptr;
    QAction* PopUpItemSuprimir = nullptr;

    // Opens the window on a group (or shows the open one with this group). "LlistaAMostrar" names the class
    // of the fixed report to select; the other options go to that report's first load.
    static void MostraGrupLlistes(std::unique_ptr<tZ72LlistDEFF> parDefinicions, const tZ72Opcions& parOpcions = {});
    // The open window, if any.
    static TZ72LLISTF* Finestra();
    // Adds a group's reports to the rights tree: the group node with its fixed reports and its
    // user-programmed node as children.
    static void CarregaEstructuraDretsAccesLlistatsGrup(tZ72DretsAcces& parDrets, const tZ72ClasseLlistDEFF& parClasse);

    tZ72LlistDEFF* Definicions() const { return fDefinicions.get(); }
    tZ72LISRDef* DefinicioFinestraActual() const { return fDefinicio; }
    QTableWidget* ReixaActiva() const { return fReixaActiva; }

    void CarregaTitoliReixes(bool parRecarregarValorsperDefecteFormulariSiCal);
    void IniciaImpressora();
    bool LlistatSeleccionatEsRectificablePerDretsAcces() override;
    bool CalActivarBotoSUP() override;

    QWidget* DonaReixaActiva() override;
    void CarregaIdioma() override;
    void ObraTaules() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // The bar and the extra buttons.
    // Runs the list of that row (a double click on it).
    void ExecutaFila(QTableWidget* parReixa, int parFila);
    void BotonsClick(QObject* Sender);
    // The popup of the user grids.
    void NouProgramable();
    void PropietatsProgramable();
    void SuprimeixProgramable();
    // Selects a row of a grid (as a click would) and loads its report.
    void SeleccionaFila(QTableWidget* parReixa, int parFila);
    // The options the bar's run adds for the current state ("{NoUsarFormatoModificado}", "{Pautado}", ...).
    tZ72Opcions OpcionsExecucio(QObject* Sender) const;

    // The colours of a cell of one of the three grids: the current row of the active grid shows as the
    // selection while that grid has the focus and in the pale tint of the group's colour while it has not;
    // the fixed reports' captions on the inactive-field colours, greyed where the user has no access.
    tZ72ColorsCeldaLlistes ObtePropietatsCelda(const QTableWidget* parReixa, int parFila, int parColumna) const;

    // Where the stored documents are read and written (the main context's report-list connection).
    static dal::Connection* ConnexioLlistats();

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void AssignaCataleg(std::unique_ptr<tZ72LlistDEFF> parDefinicions);
    void OmpleReixa(QTableWidget* parReixa, const QList<QStringList>& parFiles, int parColumnes);
    void CarregaFilaActual();
    void CarregaLlistaFixa(int parFila);
    void CarregaProgramable(QTableWidget* parReixa, int parFila);
    void BuidaFinestraOpcions();
    void EntraReixa(QTableWidget* parReixa);
    void ColocaControls();
    void MouAReixaSeguent();
    void MouAReixaAnterior();
    // A question edit that holds the focus gives up its validation: the grid is about to take the focus.
    void TreuValidacioPreguntaEnfocada();
    bool FilaFixaActiva(int parFila) const;
    tZ72ContextLlistes Context() const;
    QString ColorTitolHex() const;
    int MostraPropietats(bool parEsNou, QString& parNom);

    std::unique_ptr<tZ72LlistDEFF> fDefinicions;
    tZ72PropietatsGrupLlistes fPropietats;
    tZ72CatalegLlistes fCataleg;
    tZ72LISRDef* fDefinicio = nullptr;
    int TagEnllacF4 = 0;
    bool fSemaforCarregantReixes = false;
    bool fSemaforMovimentHoritzontal = false;
    QTableWidget* fReixaActiva = nullptr;
    int fUltimaLlistaFixaCarregada = -2147483647;
    tZ72Acces fDretsUltimaLlistaFixaAccedida = AcNingun;
    // Rights node of the report on the panel (a fixed report's own, or the programmable lists'); 0 for none.
    int fTagDretLlistaActual = 0;
    QString fTaulesCondicions;
    QString fCondicionFiltroUsuario;
    QString fUsuariPropietatsImpressoraCarregades;
    bool fAcabadaCrearFinestra = true;
    bool fAplicantBarra = false;
    bool fBotoINTAcabatEnfocarAmbRata = false;
    bool fRefrescPendent = false;
    tZ72Opcions fOpcionsConstantsATenirEnCompta1Vegada;
};

// The grid position codes of the window: fixed, user lists, charts.
inline constexpr int PosicioReixaFixes = 16;
inline constexpr int PosicioReixaLProg = 17;
inline constexpr int PosicioReixaGProg = 18;
