#pragma once
#include "Z72.CampsExtra.h"
#include "Z72.Util.System.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QAction;
class QPushButton;
class QRubberBand;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZ72cExtraFrame;
class TZ72CampsExtraFinestraDlgContenidora;
class TZ72CampsExtraFinestraDlgEstructura;
class TZ72CampsExtraFinestraDlgPestanyes;
class TZ72CampsExtraFinestraDlgPropietats;
class tZ72MantMDIF;

// ---- Rules of the designer that need no window ---------------------------------------------------

// A memo's height kept on whole lines of 15 pixels plus 8 of border (more than half a line rounds up;
// less than one line gives one).
int AlcadaMemoAjustada(int parAlcada);
// The text id that refuses a field name typed in the property sheet, 0 when it is accepted.
// parInicial is the name the row showed (the field being renamed); other fields of the list with
// the same name in any letter case refuse it.
int ValidaNomCampDisseny(const QString& parNom, const QString& parInicial, const tZ72cExtraEstructura& parEstructura);
// The text id that refuses a length (empty text: 3722), 0 when accepted. parTipus the type chosen,
// parDecimals the decimals (numeric only), parInicial the length the field had when the design
// started (1 for a new field).
int ValidaLongitudDisseny(const QString& parText, QChar parTipus, int parDecimals, int parInicial);
// The same for the decimals; parLongitud the length (numeric only), parInicial the decimals the
// field had when the design started (0 for a new field).
int ValidaDecimalsDisseny(const QString& parText, QChar parTipus, int parLongitud, int parInicial);
// The name a new field gets: the base text followed by 1, or the first number from 2 up that no
// field of the list carries (without regard to case).
QString NomCampNou(const QString& parBase, const tZ72cExtraEstructura& parEstructura);
// Moves the fields of the list into the order of the names (every field keeps its properties).
void ReordenaEstructura(tZ72cExtraEstructura& parEstructura, const QStringList& parOrdre);
// Removes the first field of that name (without regard to case); false when none.
bool EliminaCampEstructura(tZ72cExtraEstructura& parEstructura, const QString& parNom);
// Language text by id, or the fallback while the language lacks it.
QString TextCampsExtra(int parId, const QString& parReserva);

// ---- Selection handles --------------------------------------------------------------------------

// One 5 x 5 handle of a selected design control; -1 the single handle of a label (it moves the
// label), 0 to 7 the handles of other controls clockwise from the top-left corner.
class tNodeMarcatge : public QWidget {
    Q_OBJECT
public:
    tNodeMarcatge(TZ72cExtraFrame* parFrame, QWidget* parControl, int parTipus);
    int TipusResize = 0;
    TZ72cExtraFrame* MantX = nullptr;
    QPointer<QWidget> Control;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

enum tZ72cExtraFrameOperacio { opSeleccio, opAlta };

// ---- The designer frame -------------------------------------------------------------------------

// The visual designer of one table's extra fields, laid over its host window: a disabled picture of
// the host as backdrop, a copy of the host's pages with the design tabs inserted after the first, the
// items of a working copy of the table's model as plain controls, four tool buttons, and the
// container dialog beside the host. Nothing of the shared model changes while designing: the host
// stores the working copy when the user accepts (WM 1802 posted to the host).
class TZ72cExtraFrame : public QWidget {
    Q_OBJECT
public:
    explicit TZ72cExtraFrame(QWidget* parOwner);
    ~TZ72cExtraFrame() override;

    // Sets everything up over the host: parModel is the shared model, of which the frame designs a
    // copy; parNumPestanyes 0: the host has no page control (one design area on the frame).
    void Prepara(QWidget* parFormContenidora, tZ72cExtraControls* parModel, TColor parColorMarc, int parNumPestanyes,
                 bool parGravarAmpladaAlcada, bool parPrimeraVegada);

    void BotoINTClick();
    void BotoESCClick();
    void BotoFletxaClick();
    void Eliminar1Click();
    void AlineamentHoritzontal1Click();
    void AlineamentVertical1Click();
    void CExtraPopupMenuPopup();
    // Activates a design page by index (counted from the first enabled page when asked).
    void CanviaPaginaSiEsPot(int parIndex, bool pIndexNomesHabilitades);
    QScrollArea* ScrollBoxActiu() const;
    // The model tab the active page shows.
    tZ72cExtraControlScrollbox* PestanyaActiva() const;
    int IndexPestanyaActiva() const;
    void OmpleContingutScrollboxes();
    QWidget* NouControlAlFrame(tZ72cExtraControl* parItem, tZ72cExtraControlScrollbox* parPestanya);
    void PreparaControlDisseny(QWidget* parControl);
    // Drops the item of a tree node at a point of a design area (interior coordinates).
    tZ72cExtraControl* DeixaObjecte(tZ72cExtraControl* parItem, tZ72cExtraControlScrollbox* parPestanya, QPoint parPunt);
    // Frees the editor and memo items bound to that field, with their controls.
    void cExtra_BorraDeMemoriaiPantallaSiCal(const QString& parCamp);

    // Selection.
    void CreaNodesMarcatgeSiCal(QWidget* parControl);
    void PosicionaNodesMarcatge(QWidget* parControl);
    void AmagaNodesMarcatge(bool parAmagat);
    void AlliveraNodesMarcatge();
    void AlliveraNodesMarcatgeDeObjecte(QWidget* parControl);
    bool TeNodesMarcatge(const QWidget* parControl) const;
    int CompteObjectesMarcats(bool parEtiquetesAmbCamp, bool parZeroSiMarc) const;
    // The selected controls, each once, in selection order (the first is the reference item).
    QList<QWidget*> ControlsMarcats() const;
    // The design control that holds a widget (itself or an ancestor on a design area); null otherwise.
    QWidget* ControlDisseny(QObject* parObjecte) const;
    // The model item a design control shows.
    tZ72cExtraControl* ItemDeControl(const QWidget* parControl) const;
    void ActualitzaObjecteDeControl(QWidget* parControl);
    void GravaPosicionsPestanya();

    // Mouse handling of design controls, design areas and handles (public for the handles).
    void ControlMouseDown(QWidget* parControl, Qt::MouseButton parBoto, Qt::KeyboardModifiers parShift, QPoint parGlobal);
    void ControlMouseMove(QWidget* parControl, QPoint parGlobal);
    void ControlMouseUp(QWidget* parControl, Qt::MouseButton parBoto, Qt::KeyboardModifiers parShift, QPoint parGlobal);
    void NodeMouseDown(tNodeMarcatge* parNode, QPoint parGlobal);
    void NodeMouseMove(tNodeMarcatge* parNode, QPoint parGlobal);
    void NodeMouseUp(tNodeMarcatge* parNode);

    QWidget* fFormContenidora = nullptr;
    tZ72cExtraControls* cExtraControlsCompartit = nullptr;  // the shared model, never changed here
    tZ72cExtraControls* cExtraControls = nullptr;           // the working copy, owned
    tZ72cExtraEstructura cDissenyExtraEstructuraBDInicial;
    int fNumPestanyes = 0;
    bool fGravarAmpladaAlcada = false;
    TColor fColorMarc = 0x00800000;
    QTabWidget* fPageControl = nullptr;
    QLabel* fTitol = nullptr;
    QToolButton* BotoFletxa = nullptr;
    QToolButton* BotoEtiqueta = nullptr;
    QToolButton* BotoCamp = nullptr;
    QToolButton* BotoMarc = nullptr;
    QMenu* CExtraPopupMenu = nullptr;
    QAction* Eliminar1 = nullptr;
    QAction* AlineamentHoritzontal1 = nullptr;
    QAction* AlineamentVertical1 = nullptr;
    tZ72cExtraFrameOperacio OperacioFrame = opSeleccio;
    tZ72cExtraControl* NouControl = nullptr;
    TZ72CampsExtraFinestraDlgContenidora* FinestraObjectes = nullptr;
    int cExtraResultat = 0;  // 0 while designing, mrOk, mrCancel
    bool NoPermetreSolaparMarcs = false;
    QList<tNodeMarcatge*> FNodesMarcatge;
    QRubberBand* Seleccio = nullptr;
    // The name each field had when the design started, by its name now (renamed fields only):
    // an existing field may grow but never shrink, whatever it is called now.
    QMap<QString, QString> NomsOriginals;
    // The field as it was when the design started; nullptr for a new field.
    const tZ72cExtraEstructuraCamp* CampInicial(const QString& parNomActual) const;
    void CanviatNomCamp(const QString& parAntic, const QString& parNou);

    // The dialog beside the host (created at the first show).
    void MostraFinestraObjectes();
    void MarcaPestanyaArbre();
    void CanviPestanya(bool parDesDelPageControl);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    void PreparaPestanyes();
    void ColocaDisseny();
    QScrollArea* CreaScrollBoxPestanya(QWidget* parPare);
    QList<QScrollArea*> ScrollBoxes() const;
    bool MouSeleccio(QPoint parPunter, int parVert);
    int PosicioVertical() const;
    void IniciaAltaNouControl();
    void CancelaAlta();
    void ScrollMouseDown(QScrollArea* parArea, QPoint parPunt);
    void ScrollMouseMove(QScrollArea* parArea, QPoint parPunt);
    void ScrollMouseUp(QScrollArea* parArea);
    void Alinea(bool parHoritzontal);
    // A new item dragged from a tool button: it is made when the pointer leaves with the button
    // down and placed where the button is released over a design area (given up elsewhere).
    bool ArrossegamentEina(QToolButton* parEina, QMouseEvent* parEvent);
    void AvisaCanvi(QWidget* parControl, bool x, bool y, bool w, bool h);

    QPixmap fFons;
    bool Reposicionant = false;
    bool ReposicionantNodeMarcatge = false;
    bool SemaforReposicionant = false;
    QPoint oldPos;
    int oldVertPos = 0;
    QPoint MultiSelectPos;
    int MultiSelectVertPos = 0;
    bool SeleccioPerArrastre = false;
    bool fIgnoraAlliberament = false;  // the release of the click that dropped a new item
    bool fDestruint = false;
    QPoint fAnclaBanda;
    QPointer<QToolButton> fEinaPremuda;
    QPoint fIniciEina;
    bool fArrossegantEina = false;
    QPointer<QScrollArea> fAreaBanda;
};

// ---- The container dialog and its panes ---------------------------------------------------------

// Beside the host: the tabs tree, the structure tree and the property sheet, with accept, cancel,
// export and import.
class TZ72CampsExtraFinestraDlgContenidora : public QDialog {
    Q_OBJECT
public:
    explicit TZ72CampsExtraFinestraDlgContenidora(TZ72cExtraFrame* parFrame);
    tZ72cExtraControls* cExtraControls() const;
    TZ72cExtraFrame* Frame = nullptr;
    TZ72CampsExtraFinestraDlgPestanyes* DlgPestanyes = nullptr;
    TZ72CampsExtraFinestraDlgEstructura* DlgEstructura = nullptr;
    TZ72CampsExtraFinestraDlgPropietats* DlgPropietats = nullptr;
    QPushButton* BotoESC = nullptr;
    QPushButton* BotoINT = nullptr;
    QPushButton* BotoImportar = nullptr;
    QPushButton* BotoExportar = nullptr;

    void BotoExportarClick();
    void BotoImportarClick();
    // Writes the working layout to a file: false, with the reason shown, when it cannot be written;
    // an existing file is replaced only when the user agrees.
    bool ExportaA(const QString& parFitxer);
    // Loads a layout file into the working copy when it passes every rule; else text 3763 and nothing
    // changes.
    bool ImportaDe(const QString& parFitxer);

    // The file the user chooses (tests answer here); parDesar: for export.
    static inline std::function<QString(bool parDesar)> OnDemanaFitxer;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

class TZ72CampsExtraFinestraDlgPestanyes : public QWidget {
    Q_OBJECT
public:
    TZ72CampsExtraFinestraDlgPestanyes(TZ72CampsExtraFinestraDlgContenidora* parContenidora);
    QTreeWidget* TreeView = nullptr;
    TZ72CampsExtraFinestraDlgContenidora* FinestraDlgs = nullptr;
    TZ72cExtraFrame* Frame = nullptr;
    void ConstrueixArbre();
    void TreeViewClick(QTreeWidgetItem* parNode);
    void MarcaTreeNodePestanyaDelFrame(int pIndex);
};

class TZ72CampsExtraFinestraDlgEstructura : public QWidget {
    Q_OBJECT
public:
    TZ72CampsExtraFinestraDlgEstructura(TZ72CampsExtraFinestraDlgContenidora* parContenidora);
    QTreeWidget* TreeView = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Eliminar1 = nullptr;
    TZ72CampsExtraFinestraDlgContenidora* FinestraDlgs = nullptr;
    TZ72cExtraFrame* Frame = nullptr;

    void ConstrueixArbre();
    QTreeWidgetItem* NouNode(tZ72cExtraControl* parItem);
    void EliminarObjecte(bool parDesdeEstructura);
    void MarcaTreeNodesDelFrame();
    void CanviatTreeNodeActiu();
    void CanviNomNodesSeleccionats();
    void SeleccionaNode(QTreeWidgetItem* parNode);
    int NombreObjectesSeleccionats() const;
    void ReordenaEstructuraSegonsArbre();
    // The three group nodes: labels, frames, fields.
    QTreeWidgetItem* GrupEtiquetes() const;
    QTreeWidgetItem* GrupMarcs() const;
    QTreeWidgetItem* GrupCamps() const;
    static tZ72cExtraControl* ItemDeNode(const QTreeWidgetItem* parNode);
    static void PosaItemANode(QTreeWidgetItem* parNode, tZ72cExtraControl* parItem);
    // Moves a field node before another one (what a drag within the fields group does).
    void MouNodeCamp(QTreeWidgetItem* parNode, QTreeWidgetItem* parDesti);
    // Ends a drag of a node at a screen point: onto a design area, a field node, or nothing.
    void AcabaArrossegament(QTreeWidgetItem* parNode, QPoint parGlobal);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeWidgetItem* fArrossegat = nullptr;
    QPoint fPremut;
    QObject* fPropietariNous = nullptr;  // owns the unplaced items made by the tree
};

// One row editor of the property sheet.
class tZ72CampsExtraEditorPropietats : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    QString NomPropietat;
    QVariant ValorInicial;
    QString Taules;
    // Validation of the row (messages shown when asked); none: applied on leaving.
    std::function<bool(tZ72CampsExtraEditorPropietats*, bool parMissatges)> Valida;
    TZ72CampsExtraFinestraDlgPropietats* Full = nullptr;
    void BuscaPredefinit();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TZ72CampsExtraFinestraDlgPropietats : public QWidget {
    Q_OBJECT
public:
    TZ72CampsExtraFinestraDlgPropietats(TZ72CampsExtraFinestraDlgContenidora* parContenidora);
    QScrollArea* ScrollBox = nullptr;
    QList<tZ72cextraComponent*> ObjectesReferenciats;
    tZ72cextraComponent* fObj = nullptr;
    TZ72cExtraFrame* Frame = nullptr;
    TZ72CampsExtraFinestraDlgContenidora* FinestraDlgs = nullptr;

    // Shows the rows of what the sender's tree has selected.
    void CarregaPropietats(QWidget* parSender);
    // The row editor of a property; null when the sheet shows none.
    tZ72CampsExtraEditorPropietats* Editor(const QString& parNom) const;
    QComboBox* LlistaTipus() const;
    QTableWidget* GridValors() const;
    QString Titol() const;
    // Applies a row's value to every referenced item.
    void AplicaPropietat(QWidget* parRow, const QString& parNom);
    void CanviTipus();
    void CanviadaPosicioOMida(QWidget* parControl, bool x, bool y, bool w, bool h);
    void SortidaValors();
    bool ValidaEditor(tZ72CampsExtraEditorPropietats* parEditor, bool parMissatges);
    static QString LlegeixValorPropietat(tZ72cextraComponent* parObj, const QString& parNom,
                                         const tZ72cExtraEstructura& parEstructura);
    void Buida();

private:
    QWidget* fArea = nullptr;
    int fY = 5;
    void AfegeixTitol(const QString& parText);
    tZ72CampsExtraEditorPropietats* AfegeixPropietatText(const QString& parCaption, const QString& parNom);
    void AfegeixPropietatLlista(const QString& parCaption, const QStringList& parCaptions, const QStringList& parCodis);
    void AfegeixPropietatValors(const QString& parCaption);
    tZ72cExtraEstructuraCamp* CampDeItem(tZ72cextraComponent* parObj) const;
};

// ---- Hosts ---------------------------------------------------------------------------------------

// Opens the designer over a maintenance window (its configuration button on a data page).
void DissenyaCampsExtra(tZ72MantMDIF& parFinestra);
// What the host does with message 1802: stores an accepted design (a refusal is shown and the
// designer stays open) or drops a cancelled one, and frees the designer.
void FiDissenyCampsExtra(tZ72MantMDIF& parFinestra);
// The designer over a window, if open.
TZ72cExtraFrame* DissenyadorObert(QWidget* parFinestra);
