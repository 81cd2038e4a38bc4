#pragma once
#include <QColor>
// The report preview window: a document's pages at a chosen zoom, with thumbnails, ruled paper, a text search,
// print-time questions typed on the page and hints about the record behind a printed field. It does not print
// or export itself: it closes with a result for its caller, or runs the document again towards the printer,
// an export or mail through the document's report definition. Pages come from TLLPreview_B.
#include "Llistats.Preview.Cache.h"
#include "Llistats.Preview.Calculs.h"
#include "Z72.Controls.Edit.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QScrollBar;
class QToolButton;
class QMenu;
class QTemporaryDir;
class tZ72SpeedButton;
class tZ72Printer;
class TLLPreviewF;
class tLLRTF;

// A print-time question typed over the page: its answer is stored at once in the document's question list.
class tPreguntaFormula : public tZ72Edit {
    Q_OBJECT
public:
    explicit tPreguntaFormula(TLLPreviewF* parPreview, QWidget* parent);
    int Comptador = 0;
    int IDPreg = -1;
    bool EsPreguntaGLOBAL = false;
    tLLInforme* Informe = nullptr;
    tLLRTF* RTF = nullptr;
    TLLPreviewF* Preview = nullptr;
    int RealTop = 0, RealLeft = 0, RealWidth = 0, RealHeight = 0, RealFontSize = 0;
    QString AntTextValor;
    bool EsMemo = false;
    // A memo question is typed in this multi-line editor laid over the edit (its lines wrap); it takes the
    // edit's focus and keys. None for a one-line question.
    QPlainTextEdit* Memo = nullptr;
    // Turns the question into a memo question showing parText.
    void FesMemo(const QString& parText);
    // The answer typed.
    QString Resposta() const;
    // The selection (start and length) and the caret, and putting them back after a repaint.
    void DesaSeleccio(int& parInici, int& parMida, int& parCursor) const;
    void RestauraSeleccio(int parInici, int parMida, int parCursor);
    // The question a focused widget belongs to: the edit itself or its multi-line editor.
    static tPreguntaFormula* De(QWidget* parWidget);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Change(const QString& parText);
    // The keys of a memo question; true when the key was taken.
    bool TeclaMemo(QKeyEvent* e);
    void Surt();
};

class TLLPreviewF : public QDialog, public tZ72PreviewLlista {
    Q_OBJECT
public:
    explicit TLLPreviewF(QWidget* parent = nullptr);
    ~TLLPreviewF() override;

    // --- What a report run uses ---
    QObject* ObjectePreview() override { return this; }
    tZ72Printer* ImpressoraInfoImpre() override;
    void SetDocument(tLLDocument* parDocument) override;
    tLLDocument* FDocument() const override { return fDocument; }
    void MostrarPautat(tLMostrarPautat parMode) override { fMostrarPautat = parMode; }
    int ShowModalInicial() override;
    int ShowModal() override;
    int LlistaCongeladaTaula() const override { return fLlistaCongeladaTaula; }
    QString LlistaCongeladaClau() const override { return fLlistaCongeladaClau; }

    // --- State ---
    int FPlanaActual = 1;
    QSize TamanyPlana{794, 1123};
    double Zoom = 100;
    tAlgorismeZoom AlgorismeZoom = taz_Horitzontal;
    tLMostrarPautat MostrarPautatActual() const { return fMostrarPautat; }
    bool Imprimiendo() const;
    bool Dibuixa = true;
    QImage Bitmap;
    std::unique_ptr<TLLPreview_B> B;  // the pages of the document shown
    bool EsDocumentPerEnviar() const;
    bool EsDocumentCorrespondencia() const;
    std::vector<QPointer<tPreguntaFormula>> Preguntes;  // the question edits of the page on screen

    // --- Controls (named as the window's parts) ---
    QWidget* BarraEines = nullptr;
    QToolButton *DefinirLlistat = nullptr, *Config = nullptr, *BotoThumbs = nullptr, *BotoPautat = nullptr, *BotoHint = nullptr;
    QToolButton *FerPetit = nullptr, *FerGran = nullptr, *Plana = nullptr, *Amplada = nullptr, *Real = nullptr;
    QToolButton *Primer = nullptr, *AntPlana = nullptr, *SegPlana = nullptr, *Ultim = nullptr;
    QLabel* LabelPag = nullptr;
    tZ72Edit* EditNumPag = nullptr;
    tZ72SpeedButton *Z72BotoF1 = nullptr, *Z72BotoF2 = nullptr, *Z72BotoF3 = nullptr, *Z72BotoF4 = nullptr, *Imprimir = nullptr,
                    *Cancelar = nullptr;
    QWidget* InfoImpre = nullptr;
    QLabel* InfoImpreNom = nullptr;
    QWidget* ThumbsPanel = nullptr;
    QLabel* ThumbsTitol = nullptr;
    QWidget* ThumbsImage = nullptr;
    QScrollBar* ThumbsScrollBarV = nullptr;
    QWidget* MarcEnfocThumb = nullptr;
    QWidget* PanelDreta = nullptr;
    QScrollArea* Contenedor = nullptr;
    QWidget* ConteImatge = nullptr;
    QWidget* Imatge = nullptr;
    QWidget* PanelBuscar = nullptr;
    QToolButton *BotoBuscaAnt = nullptr, *BotoBuscaSeg = nullptr;
    QLabel* LabelBusca = nullptr;
    tZ72Edit* EditBusca = nullptr;
    QMenu* PopUpMenuFitxerAdjunt = nullptr;

    // --- Operations ---
    void ClickMidesPlana(QToolButton* parBoto);
    void FormResize();
    void VesAPlana(int parPlana);
    void MostraPlanaActual();
    void DibuixaPlana();
    void ActualitzaBotonsNavegacio();
    void MostrarThumbs(bool parMostrar);
    bool ThumbsMostrats() const;
    void DibuixaMiniatures(bool parTot);
    bool AsseguraMiniaturaVisible();
    int ThumbPrimeraPagina = -1;
    int ThumbNumPagines = 0;
    int ThumbsQueHiQuebenActual = 10;
    QImage ThumbsBuffer;
    void ThumbClicat(int parY);
    // Search: 0 new from page 1, 1 previous, 2 next.
    void BuscaText(int parMode);
    void ObreTancaBusca();
    void TancaBusca();
    bool BuscaObert() const;
    bool SemaforEstaDinsBuscant = false;
    int UltimMissatgeBusca = 0;  // the text number of the last search message shown
    // Whether the window's printer prints in colour (read at preparation); grey pages otherwise.
    bool ColorImpressora = true;
    // Hints.
    void BuclePreviewBuscaDadesHintFormula(QPoint parPuntImatge);
    int HintUltimCampMostrat = -1;
    QPoint HintUltimCP;
    QString HintText;  // the hint shown (HTML)
    bool HintApreviewLinksActivats = true;
    QString TaulaiCampsPerDefecteHintAPreview;
    int HintAPreviewIcona = 0;
    // The card's ground colour while a card shows (invalid: the standard hint colour).
    QColor HintAPreviewColor;
    // Hides the card, forgets the page image's hint text and gives the hints their standard colour back.
    void AmagaHintPreview();
    // Question edits: focus the first or last of the page; move to the next or previous page's.
    void EnfocaPrimeraPregunta();
    void EnfocaDarreraPregunta();
    void PreguntaSeguent(tPreguntaFormula* parDes);
    void PreguntaAnterior(tPreguntaFormula* parDes);
    // Print, export, mail, designer.
    void ImprimirClick();
    void TractamentExportacio(bool parShift);
    // Runs the document again to a destination with the answers typed on the page; tests may replace the run.
    void ExecutaDocumentDesti(tZ72DestiLlista parDesti, tZ72Printer* parImpressora);
    std::function<void(tLLDocument&, tZ72DestiLlista, tZ72Opcions&, tZ72Printer*)> OnExecutaDocumentDesti;
    // The modifier keys held when the window first shows (the designer's override); tests replace it.
    std::function<Qt::KeyboardModifiers()> DonaModificadors = [] { return QApplication::keyboardModifiers(); };
    void ReiniciaPerCanviImpressora();
    // Attachments of a mail preview.
    void ObreAdjunt(int parIndex);
    void GuardaAdjunt(int parIndex, const QString& parFitxer);
    // Writes attachment parIndex (from 0) of the previewed message to a file.
    bool EscriuAdjunt(int parIndex, const QString& parNom, const QString& parFitxer);
    bool ForzarSortidaQuanEstemMostrarUnAdjunt = false;

    // A close asked while a page change runs is carried out when the change ends.
    void done(int r) override;
    int ResultatModal() const { return fResultatModal; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    tLLDocument* fDocument = nullptr;
    tLMostrarPautat fMostrarPautat = tLMostrarPautatNo;
    int fResultatModal = 0;
    int fTancamentPendent = 0;
    bool fImprimiendoFinestra = false;
    bool fTancant = false;
    bool fPrimeraActivacio = false;
    int fLlistaCongeladaTaula = 0;
    QString fLlistaCongeladaClau;
    std::unique_ptr<tZ72Printer> fImpressoraPropia;
    tZ72Printer* fImpressora = nullptr;
    std::unique_ptr<QTemporaryDir> fCarpetaAdjunts;
    int fComptadorPreguntes = 0;

    void CreaControls();
    void Prepara();
    void ColocaImatge(QSize parMida);
    void CalculaTamanyPlana();
    void CanviaPaginaPerTecla(int parDelta);
    bool TractaTecla(QKeyEvent* e, QObject* parOrigen);
    // Whether some report of the document has print-time questions.
    bool TePreguntes() const;
    // A question of a mail-merge page: an edit over its marker storing the answer in the page's list.
    bool TractaMarcaPreguntaRTF(QPainter& p, const tZ72MarcaPregunta& m, const QRect& parRect, bool parThumbs);
    bool TractaMarcaPregunta(QPainter& p, const QString& parText, const QRect& parRect, bool parThumbs);
    void ColocaPreguntes();
    void AlliberaPreguntes();
    void MouImatge(QMouseEvent* e);
    void ClicImatge(QMouseEvent* e);
    void ActualitzaBotonsZoom();
    void AcabaCanviPlana();
    bool ImpressoraColor();
    void LlegeixColorImpressora();
    void MostraMissatgeBusca(int parId);
    void PaintThumbs(QPainter& p);
    friend class tPreguntaFormula;
    friend class ImatgePlana;
    friend class ImatgeThumbs;
};

// The program's preview: makes the window for a report run (installed into the run's destination hooks).
void InstallaPreviewLlistats();
