#pragma once
// The report designer window: one part of a document at a time (a report on the design surface,
// with rulers and zoom), the structure tree and the property panel docked at the right, the
// tools, the context menu, clipboard, import and export, the expression check and the preview.
#include "Llistats.Generador.Estructura.h"
#include "Llistats.Generador.Propietats.h"
#include "Llistats.Generador.Sprites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QScrollArea;
class QSlider;
class QToolButton;
class tLLRegla;
class tLLScrollBox;
class tfLLRectangleMarcatge;
class tLLGeneradorF;
struct tZ72Opcions;
class tLLDocument;
class tLLInforme;
class tLLRTF;
class tLLPDF;
class tLLBanda;
class tLLfItem;

// The expression builder the caller supplies: the option list by reference, modal result 1 on OK.
using tOnMostraConstructorExpressions = std::function<int(tZ72Opcions&)>;
// The program's expression builder, installed when it exists; empty: the "..." buttons say that it
// is not available yet.
extern tOnMostraConstructorExpressions OnConstructorExpressionsPrograma;
// The program's preview of a document prepared for the preview destination; empty: not available yet.
extern std::function<void(tLLDocument&, QWidget*)> OnPreviewDocumentGenerador;

class TLLDlgPropietatsF;
class QLabel;

// The filter of the picture-open dialog, in the "text|patterns|..." form of the designer's dialogs.
QString FiltreFitxersImatge();

// The picture-open dialog: the picture files (the file must exist), resizable, with a preview pane
// beside the file list that shows the picture under the cursor.
class tLLDialegImatge : public QFileDialog {
    Q_OBJECT
public:
    explicit tLLDialegImatge(QWidget* parent = nullptr);
    QLabel* Previsualitzacio = nullptr;
    // Shows a file's picture fitted into the pane; a file that cannot be decoded leaves it empty.
    void MostraPrevisualitzacio(const QString& parFitxer);
};
// Asks for a picture file with that dialog; empty when cancelled.
QString DemanaFitxerImatge();

// A property edit of the panel.
class tLLPropEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit tLLPropEdit(QWidget* parent) : QLineEdit(parent) {}
    QVariant ValorInicial;
    QString ValorQuanEntraEditar;
    QString NomPropietat;
    tLLComprovacio Comprovacio = tLLComprovacio::Cap;
    TLLDlgPropietatsF* Panell = nullptr;
    // An SQL row shows and edits its text in this multi-line editor; the edit keeps the value.
    QPlainTextEdit* Multi = nullptr;
    // Applies the text and runs the row's check (leaving the edit, or Enter).
    void ProcessaSortida();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class tLLPropCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit tLLPropCheck(QWidget* parent) : QCheckBox(parent) {}
    QString NomPropietat;
};

class tLLCombo : public QComboBox {
    Q_OBJECT
public:
    explicit tLLCombo(QWidget* parent) : QComboBox(parent) {}
    tLLTipusCombo TipusCombo = tLLtcTipoDatos;
    QString NomPropietat;
    std::vector<tLLEntradaLlista> Entrades;
    void AjustaTipus(tLLTipusCombo parTipus, const tLLContextLlistes& parContext);
    void Selecciona(const QVariant& parValor, const tLLContextLlistes& parContext);
};

class tLLSpeedButton : public QPushButton {
    Q_OBJECT
public:
    explicit tLLSpeedButton(QWidget* parent) : QPushButton(parent) {}
    QWidget* FocusControl = nullptr;
    QString NomPropietat;
    QString CadenaResultat;
    QChar Lletra;
};

// The property panel.
class TLLDlgPropietatsF : public QWidget {
    Q_OBJECT
public:
    explicit TLLDlgPropietatsF(tLLGeneradorF* parGenerador);
    void CarregaPropietats();
    void CanviadaPosicioOMida(QObject* Sender, bool X, bool Y, bool W, bool H);
    tLLPropEdit* BuscaComponent(const QString& parNomPropietat) const;
    void PosaVermellLabelsExpressionsIncorrectes();
    // Applies one editor's value to the selection (the panel's side of applying values).
    void LLObjProcessaValor(QWidget* parEditor, const QString& parNomPropietat);
    void ExecutaConstructor(tLLSpeedButton* parBoto);
    void CompilaDeNou(bool parNovaQuery, const QString& parText);

    QList<tLLComponent*> ObjectesReferenciats;
    bool SemaforCarregantPropietats = false;
    QScrollArea* ScrollBox = nullptr;
    tLLGeneradorF* Generador = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QPair<QLabel*, QWidget*>> fCaptions;
};

// The structure panel.
class TLLDlgEstructuraF : public QWidget {
    Q_OBJECT
public:
    explicit TLLDlgEstructuraF(tLLGeneradorF* parGenerador);
    void ConstrueixArbre();
    void CanviatTreeNodeActiu();
    void MarcaTreeNode(void* parComponent, bool parEsSprite, bool parCtrl);
    // Adds the nodes of these objects to the selection in one step (a rubber band's end).
    void AfegeixASeleccio(const QSet<void*>& parObjectes);
    // When an item is selected, band and report nodes leave the selection.
    void DeixaNomesItems();
    void PosaTitolaEstructura(tLLComponent* parObj);
    void EsborraObjectesMarcats();
    QTreeWidgetItem* NodeDe(const tLLComponent* parObjecte) const;
    tLLComponent* ObjecteDe(QTreeWidgetItem* parNode) const;
    QList<tLLComponent*> ObjectesSeleccionats() const;
    QTreeWidgetItem* NodeSeleccionat() const;
    bool NodeSeleccionatEsRTF() const;
    bool NodeSeleccionatEsPDF() const;
    // Runs one entry of the pop-up menu on the focused node (the menu's handlers call it).
    void Afegeix(int parEntrada);
    void MostraMenu(const QPoint& parPos);

    QTreeWidget* TreeView = nullptr;
    tLLGeneradorF* Generador = nullptr;
    std::vector<tLLNodeEstructura> Nodes;
    QList<QTreeWidgetItem*> Items;
    bool fSemafor = false;
};

class tLLGeneradorF : public QDialog {
    Q_OBJECT
public:
    explicit tLLGeneradorF(QWidget* parent = nullptr);
    ~tLLGeneradorF() override;

    int ShowModal();
    // What ShowModal does before it runs: shows the first part and builds the tree.
    void Prepara();
    void CarregaInformeAPanelInforme(tLLInforme* parInforme);
    void CarregaRTFAPanelRTF(tLLRTF* parRTF);
    void CarregaPDFAPanelPDF(tLLPDF* parPDF);
    // The rich-text page or PDF part of the selected node, from a file or to one; an unreadable file is
    // refused with a message naming the part, which keeps what it held.
    bool ImportaPaginaSeleccionada(const QString& parFitxer = QString());
    bool ExportaPaginaSeleccionada(const QString& parFitxer = QString());
    // Inserts a merge field at the page editor's caret: the width in four digits, then the name.
    void InsereixCampFusio(const QString& parNom, int parAmplada);
    // The page editor and the PDF part's panel (hidden unless such a part is shown).
    class tZ72EditorRTF* EditorPaginaRTF = nullptr;
    // The rich-text bar of the page editor.
    class TLLRTFGeneradorBarraBotons* BarraBotonsRTF = nullptr;
    // Warnings with a text of their own (tests take them); empty: a message box.
    std::function<void(const QString&)> OnAvis;
    QWidget* PanellRTF = nullptr;
    QWidget* PanellPDF = nullptr;
    QLabel* LPaginaPDF = nullptr;
    QLabel* LInfoPDF = nullptr;
    QLabel* LAvisRTF = nullptr;
    void RecalculaMidaPaperiMarges(tLLInforme* parInforme);
    void VerificaExpressions(tLLInforme* parInforme);
    tLLSprite* CreaSpriteItem(tLLfItem* parItem, tLLSpriteZonaAmbSprites* parZona);
    void CarregaPropietatsASprite(tLLSprite* parSprite);
    void CarregaPropietatsAZonaSprites(tLLSpriteZonaAmbSprites* parZona);
    tLLSprite* BuscaSprite(const tLLComponent* parItem) const;
    tLLSpriteZonaAmbSprites* ZonaDeBanda(const tLLComponent* parBanda) const;
    QList<tLLSpriteZonaAmbSprites*> Zones() const;
    int CmAPixels(double parCm) const;
    double PixelsACm(int parPixels) const;
    void SetZoom(int parZoom);
    int Zoom() const { return fZoom; }
    void SetEditantMembrete(tLLEditantMembrete parMode);
    tLLEditantMembrete EditantMembrete() const { return fEditantMembrete; }
    QString LlegeixText(int parNumTxt) const;
    QString LlegeixHint(int parNumTxt) const;
    tLLContextLlistes ContextLlistes() const;
    tLLContextAplica ContextAplica();

    // Commands.
    void BotoEinaClick(int parEina);
    void Copiar();
    void Pegar();
    void Exportar();
    void Importar();
    void DefectoInforme();
    void Preview();
    void MenuItemClick(int parEntrada);
    bool ImportaFitxer(const QString& parFitxer);
    bool ExportaAFitxer(const QString& parFitxer);

    // Handlers of the band zones.
    void OnAltaObjecte(tLLSpriteZonaAmbSprites* Zona, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZonaMouseDown(tLLSpriteZonaAmbSprites* Zona, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZonaMouseMove(tLLSpriteZonaAmbSprites* Zona, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZonaMouseUp(tLLSpriteZonaAmbSprites* Zona, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMarcaSprite(tLLSprite* Sender, tLLSpriteTipusMarcatge parMarcatge);
    void SpriteCanviatPosicioOMida(tLLSprite* Sender, bool X, bool Y, bool W, bool H);
    void PintaFondoBanda(tLLSpriteZonaAmbSprites* Zona);
    void AdaptaMarquesGrupBandes(tLLSpriteZonaAmbSprites* Zona);
    void MostraPopUp(tLLSpriteZonaAmbSprites* Zona, int X, int Y, tLLSprite* parSprite);
    bool DibuixaItemSprite(tLLSprite* Sender, QPainter& parCanvas);

    tLLDocument* Document = nullptr;  // owned by the window until the caller takes it
    std::unique_ptr<tLLDocument> DocumentPropi;
    tLLInforme* InformeMostrat = nullptr;
    tLLRTF* RTFMostrat = nullptr;
    tLLPDF* PDFMostrat = nullptr;
    bool EditantFondo = false;
    QString NomDocumentEditant;
    QByteArray StreamMembretesLlistes, StreamMembretesTextes;
    bool TeMembretesLlistes = false, TeMembretesTextes = false;
    tOnMostraConstructorExpressions OnMostraConstructorExpressions;
    int IdiomaMostraIDEnllocLang = 0;
    // The master report of a name (the program's report archive); empty when there is none.
    std::function<QByteArray(const QString&)> DonaStreamLlistatMaster;
    // Asked when OK is pressed: false keeps the window open with its changes (the caller has said why).
    std::function<bool()> OnAccepta;
    tLLSprite* SpritePopUp = nullptr;
    bool fSemafor = false;
    bool fSemaforAdaptantMarquesSeleccio = false;
    // The tool down (0 arrow ... 8 chart) and the picture chosen for the picture tools.
    int EinaActiva = 0;
    QString FitxerImatgeEina;
    // A file dialog's answer in place of the dialog (tests); empty: the dialog is shown.
    std::function<QString(bool parDesar, const QString& parFiltre, const QString& parProposta)> OnDemanaFitxer;
    std::function<int(int parText, int parBotons)> OnMissatge;

    TLLDlgEstructuraF* DialegEstructura = nullptr;
    TLLDlgPropietatsF* DialegPropietats = nullptr;
    tLLSpriteZonaAmbSprites* PanelInforme = nullptr;
    QWidget* FullInforme = nullptr;
    tLLScrollBox* ScrollBoxInforme = nullptr;
    tLLRegla* ReglaH = nullptr;
    tLLRegla* ReglaV = nullptr;
    tfLLRectangleMarcatge* RectangleMarcatge = nullptr;
    QWidget* PanelReglaH = nullptr;
    QWidget* PanelReglaV = nullptr;
    QWidget* MarcaReglaH = nullptr;
    QWidget* MarcaReglaV = nullptr;
    QWidget* PanelBotonsInforme = nullptr;
    QLabel* PanellAltres = nullptr;
    QSlider* ZoomTrackBar = nullptr;
    QLabel* LZoom = nullptr;
    QPushButton *BotoINT = nullptr, *BotoESC = nullptr, *BotoPreview = nullptr, *BotoExportar = nullptr, *BotoImportar = nullptr,
                *BotoDefectoInforme = nullptr;
    QList<QToolButton*> BotonsEina;
    QMenu* PopupMenu = nullptr;
    QList<QAction*> AccionsMenu;  // align V, align H, copy, paste, front, back

    void MostraMarquesRegles(int x, int y);
    void AmagaMarquesRegles();
    // Frees the sprites and zones of the surface (the items stay in the document).
    void BuidaSuperficie();

    // Leaving without OK asks text 4003; only Yes leaves.
    void reject() override;
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int Missatge(int parText, int parBotons);
    void CreaPanellsPagines();
    void AmagaPanellsPagines();
    void DesaPaginaRTF();
    tLLComponent* PartSeleccionada() const;
    QString DemanaFitxer(bool parDesar, const QString& parFiltre, const QString& parProposta);
    void AplicaTexts();
    void TornaASeleccio();
    tLLBanda* BandaDeZona(tLLSpriteZonaAmbSprites* z) const;
    int fZoom = 0;
    double fPpp = 96;
    tLLEditantMembrete fEditantMembrete = tLLem_No;
    bool fAcceptat = false;
    QList<tLLSprite*> fMogutsPas;
    bool fDinsRubberBand = false, fPropietatsPendents = false, fAdaptaPendent = false;
    QList<void*> fArbrePendent;
};

// Opens the designer on a document, modally. On OK the document the window holds at that moment
// (the default report may have replaced it) is handed back in parDocument and true is answered.
bool DissenyaDocument(std::unique_ptr<tLLDocument>& parDocument, const QString& parNomDocument, QWidget* parParent,
                      tLLEditantMembrete parMode = tLLem_No);
