/*
 * Runs the report preview window, from building its controls to handing the document back when it
 * closes. Prepara sets up the page engine B and loads the first page; after that VesAPlana or
 * MostraPlanaActual has B load a page, and DibuixaPlana paints it into Bitmap, which the image
 * widget copies to the screen. FPlanaActual, Zoom and TamanyPlana describe what is shown, and the
 * thumbnail column follows them. Imprimiendo marks a page change in progress: most commands are
 * refused meanwhile, and a close is put off until it ends. SetDocument must come before
 * ShowModalInicial, and ShowModal reopens a window that is already prepared.
 */
#include "Llistats.Preview.Finestra.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.LlistesDef.Adjunts.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"

#include <QApplication>
#include <QCursor>
#include <QWheelEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include "Llistats.Preview.Finestra.Intern.h"

using namespace LLPreviewIntern;

// The page image: paints the window's bitmap and hands mouse events to the window.
class ImatgePlana : public QWidget {
public:
    explicit ImatgePlana(TLLPreviewF* f, QWidget* parent) : QWidget(parent), fF(f) {
        // Without tracking, mouse moves arrive only while a button is held, and the hints need
        // them on a plain hover.
        setMouseTracking(true);
        setObjectName(QStringLiteral("Imatge"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The bitmap is null until the first DibuixaPlana, and the widget can be painted before
        // that.
        if (!fF->Bitmap.isNull()) p.drawImage(0, 0, fF->Bitmap);
    }
    void mouseMoveEvent(QMouseEvent* e) override { fF->MouImatge(e); }
    void mousePressEvent(QMouseEvent* e) override { fF->ClicImatge(e); }
    void leaveEvent(QEvent*) override {
        // Forgetting the hint and the frozen list's key makes the next entry into the page start
        // afresh.
        fF->HintText.clear();
        fF->fLlistaCongeladaTaula = 0;
        fF->fLlistaCongeladaClau.clear();
        fF->AmagaHintPreview();
    }

private:
    TLLPreviewF* fF;
};

// The thumbnail column's drawing surface: the visible part of the thumbnail buffer.
class ImatgeThumbs : public QWidget {
public:
    explicit ImatgeThumbs(TLLPreviewF* f, QWidget* parent) : QWidget(parent), fF(f) {
        setMouseTracking(true);
        setObjectName(QStringLiteral("ThumbsImage"));
    }
    // Pixels of ThumbsBuffer hidden above the column's top edge. DibuixaMiniatures sets it, so a
    // short scroll just copies another part of the buffer.
    int Desplacament = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        if (!fF->ThumbsBuffer.isNull()) p.drawImage(QPoint(0, 0), fF->ThumbsBuffer, QRect(0, Desplacament, width(), height()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override { fF->ThumbClicat(int(e->position().y())); }
    void resizeEvent(QResizeEvent*) override {
        // Thumbnail size depends on the column's width, so the buffer is rebuilt. The call is
        // queued to run after the layout has settled, and is dropped if the window is destroyed
        // first.
        if (fF->ThumbsMostrats()) QTimer::singleShot(0, fF, [f = fF] { f->DibuixaMiniatures(true); });
    }

private:
    TLLPreviewF* fF;
};

// The frame around the current page's thumbnail: a 3-pixel outline in the highlight colour.
class MarcEnfoc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().highlight().color(), 3));
        // The pen is centred on the line, so an inset of half its 3 pixels keeps the whole outline
        // inside the widget.
        p.drawRect(QRectF(1.5, 1.5, width() - 3, height() - 3));
    }
};

// ---- The window ----

TLLPreviewF::TLLPreviewF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TLLPreviewF"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1008, 589);
    CreaControls();
}

TLLPreviewF::~TLLPreviewF() {
    // The fields and the page engine go first, while the controls still exist: the callbacks given
    // to B use this window's widgets.
    AlliberaPreguntes();
    B.reset();
}

tZ72Printer* TLLPreviewF::ImpressoraInfoImpre() { return fImpressora; }

void TLLPreviewF::SetDocument(tLLDocument* parDocument) {
    fDocument = parDocument;
    if (fDocument) fDocument->FinestraPreview = this;
}

bool TLLPreviewF::EsDocumentPerEnviar() const {
    // The option must exist as well as be 0, because a missing or non-numeric value also converts
    // to 0.
    return fDocument && fDocument->Opcions.ExisteixOpcio(QStringLiteral("{PreviewTipoDocumento}")) &&
           fDocument->Opcions.fBuscaValorOpcio(QStringLiteral("{PreviewTipoDocumento}")).toInt() == 0;
}

bool TLLPreviewF::EsDocumentCorrespondencia() const {
    return Opcio(fDocument, "NombreDocumento") == QLatin1String("Z72CorrespondenciaPreview");
}

// True while this window changes page or B is busy. Handlers test it because events can still
// arrive during that work.
bool TLLPreviewF::Imprimiendo() const { return fImprimiendoFinestra || (B && B->Imprimiendo); }

// Builds the widgets and connects them, once, from the constructor. The toolbar has no layout:
// FormResize places its buttons by hand. Printer, document and page state are filled in later by
// Prepara.
void TLLPreviewF::CreaControls() {
    auto* arrel = new QVBoxLayout(this);
    arrel->setContentsMargins(0, 0, 0, 0);
    arrel->setSpacing(0);
    auto* divisor = new QSplitter(Qt::Horizontal, this);
    divisor->setObjectName(QStringLiteral("ThumbsSplitter"));
    arrel->addWidget(divisor, 1);

    // Thumbnails.
    ThumbsPanel = new QWidget(divisor);
    ThumbsPanel->setObjectName(QStringLiteral("ThumbsPanel"));
    auto* lt = new QVBoxLayout(ThumbsPanel);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(0);
    ThumbsTitol = new QLabel(QStringLiteral("  Total Páginas"), ThumbsPanel);
    ThumbsTitol->setObjectName(QStringLiteral("ThumbsTitol"));
    ThumbsTitol->setFixedHeight(20);
    lt->addWidget(ThumbsTitol);
    auto* linia = new QFrame(ThumbsPanel);
    linia->setObjectName(QStringLiteral("ThumbsTitolLinea"));
    linia->setFrameShape(QFrame::HLine);
    linia->setFixedHeight(1);
    lt->addWidget(linia);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    ThumbsImage = new ImatgeThumbs(this, ThumbsPanel);
    ThumbsScrollBarV = new QScrollBar(Qt::Vertical, ThumbsPanel);
    ThumbsScrollBarV->setObjectName(QStringLiteral("ThumbsScrollBarV"));
    fila->addWidget(ThumbsImage, 1);
    fila->addWidget(ThumbsScrollBarV);
    lt->addLayout(fila, 1);
    MarcEnfocThumb = new MarcEnfoc(ThumbsImage);
    MarcEnfocThumb->setObjectName(QStringLiteral("MarcEnfocThumb"));
    // The frame lies over the thumbnails, so clicks must pass through it to reach ThumbClicat.
    MarcEnfocThumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    MarcEnfocThumb->hide();
    ThumbsPanel->hide();
    // Scrolling does not force a redraw; DibuixaMiniatures rebuilds its buffer when the first
    // visible page changes.
    connect(ThumbsScrollBarV, &QScrollBar::valueChanged, this, [this] { DibuixaMiniatures(false); });
    connect(divisor, &QSplitter::splitterMoved, this, [this, divisor](int pos) {
        // A width that is not accepted snaps back to 150 pixels, with the rest of the window for
        // the page.
        if (!AmpladaThumbsAcceptada(pos, width())) {
            divisor->setSizes({150, std::max(1, width() - 150)});
            return;
        }
        DibuixaMiniatures(true);
    });

    // The page.
    PanelDreta = new QWidget(divisor);
    PanelDreta->setObjectName(QStringLiteral("PanelDreta"));
    auto* ld = new QVBoxLayout(PanelDreta);
    ld->setContentsMargins(0, 0, 0, 0);
    Contenedor = new QScrollArea(PanelDreta);
    Contenedor->setObjectName(QStringLiteral("Contenedor"));
    Contenedor->setWidgetResizable(false);
    Contenedor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* fons = new QWidget;
    fons->setObjectName(QStringLiteral("FonsContenedor"));
    Contenedor->setWidget(fons);
    ConteImatge = new QFrame(fons);
    ConteImatge->setObjectName(QStringLiteral("ConteImatge"));
    static_cast<QFrame*>(ConteImatge)->setFrameShape(QFrame::Box);
    ConteImatge->setAutoFillBackground(true);
    QPalette pb = ConteImatge->palette();
    pb.setColor(QPalette::Window, Qt::white);
    ConteImatge->setPalette(pb);
    Imatge = new ImatgePlana(this, ConteImatge);
    ld->addWidget(Contenedor);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({150, 850});

    // The toolbar.
    BarraEines = new QWidget(this);
    BarraEines->setObjectName(QStringLiteral("BarraEines"));
    BarraEines->setFixedHeight(42);
    arrel->addWidget(BarraEines);
    // Makes a small tool button with a hint from the catalogue. If the picture cannot be loaded,
    // the text symbol takes its place so that the button is not blank.
    auto boto = [this](const char* nom, int idHint, const char* hint, const char* text, const char* imatge) {
        auto* b = new QToolButton(BarraEines);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(H(idHint, hint));
        b->setFixedSize(28, 28);
        b->setAutoRaise(true);
        const QPixmap px = CarregaBitmapRecurs(QString::fromLatin1(imatge));
        if (!px.isNull()) b->setIcon(px);
        else b->setText(QString::fromUtf8(text));
        return b;
    };
    DefinirLlistat = boto("DefinirLlistat", 5038, "Definir listado", "Def", "BOTO_REDEF_DOC");
    Config = boto("Config", 5041, "Configurar impresora", "Imp", "BOTO_PREVIEW_CONFIG");
    BotoThumbs = boto("BotoThumbs", 19411, "Miniaturas (F5)", "▤", "BOTOTHUMBSBLANC");
    BotoPautat = boto("BotoPautat", 19412, "Papel pautado (F6)", "≡", "BOTOPAUTATBLANC");
    BotoHint = boto("BotoHint", 19413, "Información de los campos (F7)", "?", "BOTOHINTBLANC");
    BotoThumbs->setCheckable(true);
    BotoPautat->setCheckable(true);
    BotoHint->setCheckable(true);
    FerPetit = boto("FerPetit", 19402, "Reducir", "−", "BOTO_PREVIEW_FPETIT");
    FerGran = boto("FerGran", 19403, "Ampliar", "+", "BOTO_PREVIEW_FGRAN");
    Plana = boto("Plana", 19404, "Página entera", "▢", "BOTO_PREVIEW_PLANA");
    Amplada = boto("Amplada", 19405, "Ancho de página", "↔", "BOTO_PREVIEW_AMPLADA");
    Real = boto("Real", 19406, "Tamaño real", "1:1", "BOTO_PREVIEW_REAL");
    Primer = boto("Primer", 19407, "Primera página", "|◀", "BOTO_PREVIEW_PRIMER");
    AntPlana = boto("AntPlana", 19408, "Página anterior", "◀", "BOTO_PREVIEW_ANTERIOR");
    SegPlana = boto("SegPlana", 19409, "Página siguiente", "▶", "BOTO_PREVIEW_SEGUENT");
    Ultim = boto("Ultim", 19410, "Última página", "▶|", "BOTO_PREVIEW_ULTIM");
    LabelPag = new QLabel(QStringLiteral("Página"), BarraEines);
    LabelPag->setObjectName(QStringLiteral("LabelPag"));
    EditNumPag = new tZ72Edit(BarraEines);
    EditNumPag->setObjectName(QStringLiteral("EditNumPag"));
    EditNumPag->SetTipus(tNumericPositiu);
    EditNumPag->SetMaxLength(5);
    EditNumPag->Formatat = false;
    EditNumPag->ManualINTRO = true;
    EditNumPag->ManualRETRO = true;
    EditNumPag->setFixedWidth(56);
    auto fboto = [this](const char* nom, tZ72TipusImatge imatge, int idHint, const char* hint, tZ72SpeedButtonTipusBoto tecla) {
        auto* b = new tZ72SpeedButton(BarraEines);
        b->setObjectName(QString::fromLatin1(nom));
        // The key is drawn on the button; the window handles the keys itself.
        b->SetTipusBoto(tecla);
        b->SetTenirEnComptaAccelerador(false);
        b->SetTipusImatge(imatge);
        b->setToolTip(H(idHint, hint));
        b->setFixedSize(36, 34);
        return b;
    };
    Z72BotoF1 = fboto("Z72BotoF1", tBoto_F1, 5002, "Ayuda (F1)", tZ72TSB_F1);
    Z72BotoF2 = fboto("Z72BotoF2", tBoto_F2_EMailFax, 5048, "Enviar por correo o fax (F2)", tZ72TSB_F2);
    Z72BotoF3 = fboto("Z72BotoF3", tBoto_F3, 5005, "Buscar (F3)", tZ72TSB_F3);
    Z72BotoF4 = fboto("Z72BotoF4", tBoto_F4_Exportar, 5053, "Exportar (F4)", tZ72TSB_F4);
    Imprimir = fboto("Imprimir", tBoto_FIN_Impres, 19224, "Imprimir (Fin)", tZ72TSB_FIN);
    Cancelar = fboto("Cancelar", tBoto_ESC_Salir, 5023, "Salir (Esc)", tZ72TSB_ESC);

    // The printer of the window.
    if (DestinsLlista().CreaInfoImpre) {
        InfoImpre = DestinsLlista().CreaInfoImpre(BarraEines);
        if (auto* ii = dynamic_cast<tZ72InfoImpreLlista*>(InfoImpre)) fImpressora = ii->Impressora();
    }
    if (fImpressora == nullptr) {
        fImpressoraPropia = std::make_unique<tZ72Printer>();
        fImpressora = fImpressoraPropia.get();
        InfoImpre = new QWidget(BarraEines);
        auto* l = new QHBoxLayout(InfoImpre);
        l->setContentsMargins(2, 2, 2, 2);
        InfoImpreNom = new QLabel(InfoImpre);
        InfoImpreNom->setObjectName(QStringLiteral("InfoImpreNom"));
        l->addWidget(InfoImpreNom);
    }
    InfoImpre->setObjectName(QStringLiteral("InfoImpre"));

    // The search panel, laid over the zoom buttons while open.
    PanelBuscar = new QWidget(BarraEines);
    PanelBuscar->setObjectName(QStringLiteral("PanelBuscar"));
    BotoBuscaAnt = new QToolButton(PanelBuscar);
    BotoBuscaAnt->setObjectName(QStringLiteral("BotoBuscaAnt"));
    BotoBuscaAnt->setText(QStringLiteral("▲"));
    BotoBuscaAnt->setToolTip(H(19415, "Anterior"));
    BotoBuscaSeg = new QToolButton(PanelBuscar);
    BotoBuscaSeg->setObjectName(QStringLiteral("BotoBuscaSeg"));
    BotoBuscaSeg->setText(QStringLiteral("▼"));
    BotoBuscaSeg->setToolTip(H(19414, "Siguiente"));
    LabelBusca = new QLabel(T(114, "Buscar"), PanelBuscar);
    LabelBusca->setObjectName(QStringLiteral("LabelBusca"));
    EditBusca = new tZ72Edit(PanelBuscar);
    EditBusca->setObjectName(QStringLiteral("EditBusca"));
    EditBusca->ManualINTRO = true;
    EditBusca->ManualRETRO = true;
    PanelBuscar->hide();
    connect(EditBusca, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Both search arrows need some text that is not just spaces.
        BotoBuscaSeg->setEnabled(!t.trimmed().isEmpty());
        BotoBuscaAnt->setEnabled(BotoBuscaSeg->isEnabled());
    });
    // The argument of BuscaText is 1 for the previous match, 2 for the next and 0 when Return is
    // pressed in the search box.
    connect(BotoBuscaAnt, &QToolButton::clicked, this, [this] { BuscaText(1); });
    connect(BotoBuscaSeg, &QToolButton::clicked, this, [this] { BuscaText(2); });

    PopUpMenuFitxerAdjunt = new QMenu(this);
    QAction* guardar = PopUpMenuFitxerAdjunt->addAction(T(398, "Guardar Datos Adjuntos"));
    guardar->setObjectName(QStringLiteral("GuardarDatosAdjuntos"));
    connect(guardar, &QAction::triggered, this, [this] {
        if (!B) return;
        const auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
        // The selected attachment is read when the menu entry is used, and an index outside the
        // list ends the action without a dialog.
        const int i = a.NumeroAdjuntSeleccionat;
        if (i < 0 || i >= a.DescripcioFitxerAdjunt.size()) return;
        const QString nom = NomFitxerAdjunt(a.DescripcioFitxerAdjunt.at(i));
        // With the reserve text, an attachment named Carta.PDF gives the filter "Fichero
        // (Carta.PDF) (*.pdf)".
        const QString desti = QFileDialog::getSaveFileName(this, T(398, "Guardar Datos Adjuntos"), nom,
                                                           T(399, "Fichero (%1)").arg(nom) + QStringLiteral(" (*.") +
                                                               QFileInfo(nom).suffix().toLower() + u')');
        if (!desti.isEmpty()) GuardaAdjunt(i, desti);
    });

    // Handlers.
    for (QToolButton* b : {FerPetit, FerGran, Plana, Amplada, Real})
        connect(b, &QToolButton::clicked, this, [this, b] { ClickMidesPlana(b); });
    connect(Primer, &QToolButton::clicked, this, [this] { VesAPlana(1); });
    // INT_MAX asks for the last page while the page count may still be unknown; VesAPlana accepts
    // whichever page the engine reaches.
    connect(Ultim, &QToolButton::clicked, this, [this] { VesAPlana(INT_MAX); });
    // Counted from the number in the box, even if it was typed and not confirmed: after typing 12,
    // this button goes to 11 and the next one to 13.
    connect(AntPlana, &QToolButton::clicked, this, [this] { VesAPlana(EditNumPag->TextSenseFormat().toInt() - 1); });
    connect(SegPlana, &QToolButton::clicked, this, [this] { VesAPlana(EditNumPag->TextSenseFormat().toInt() + 1); });
    // A checkable button flips itself when clicked. MostrarThumbs then sets it to the real state,
    // so it springs back when the cache is off.
    connect(BotoThumbs, &QToolButton::clicked, this, [this] { MostrarThumbs(B && B->Caches.Cache->Activada() && !ThumbsMostrats()); });
    connect(BotoPautat, &QToolButton::clicked, this, [this] {
        if (fMostrarPautat == tLMostrarPautatDesactivat) return;
        fMostrarPautat = fMostrarPautat == tLMostrarPautatSi ? tLMostrarPautatNo : tLMostrarPautatSi;
        // Kept in the document's options too, because prints and exports start from a copy of
        // them.
        if (fDocument) fDocument->Opcions.fPosaValorOpcio(QStringLiteral("{Pautado}"), fMostrarPautat == tLMostrarPautatSi ? QStringLiteral("S") : QString());
        BotoPautat->setChecked(fMostrarPautat == tLMostrarPautatSi);
        DibuixaPlana();
    });
    connect(BotoHint, &QToolButton::clicked, this, [this] {
        if (!ExisteixGLOB()) return;
        // The switch lives in GLOB and not in the window, so it outlasts this preview. Switching
        // it off also removes a hint already on screen.
        GLOB().HintAPreviewActiu = !GLOB().HintAPreviewActiu;
        if (!GLOB().HintAPreviewActiu) {
            HintText.clear();
            fLlistaCongeladaTaula = 0;
            fLlistaCongeladaClau.clear();
            AmagaHintPreview();
        }
        BotoHint->setChecked(GLOB().HintAPreviewActiu);
    });
    connect(Z72BotoF2, &QToolButton::clicked, this, [this] {
        // The window just ends with this code; the caller does whatever follows from it.
        if (!Imprimiendo()) done(ResultatPreviewCorrespondencia);
    });
    connect(Z72BotoF3, &QToolButton::clicked, this, [this] { ObreTancaBusca(); });
    connect(Z72BotoF4, &QToolButton::clicked, this, [this] { TractamentExportacio(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(Imprimir, &QToolButton::clicked, this, [this] { ImprimirClick(); });
    connect(DefinirLlistat, &QToolButton::clicked, this, [this] { done(ResultatPreviewGenerador); });
    connect(Cancelar, &QToolButton::clicked, this, [this] {
        ForzarSortidaQuanEstemMostrarUnAdjunt = true;
        // Cancel ends with 4 and the window's own close with 2, so the caller can tell them apart.
        done(4);
    });
    connect(Config, &QToolButton::clicked, this, [this] {
        if (Imprimiendo()) return;
        // Taking the focus away makes a question being edited finish its leaving work before the
        // dialog opens.
        EditNumPag->setFocus();
        if (auto* ii = dynamic_cast<tZ72InfoImpreLlista*>(InfoImpre)) {
            ii->DialegConfigImpressora();
            ReiniciaPerCanviImpressora();
            return;
        }
        TZ72PrinterSetupDialog d;
        d.Impressora = fImpressora;
        if (d.Execute(this)) ReiniciaPerCanviImpressora();
    });
    // Returning true uses up the key, so typing is ignored during a page change. Return goes to
    // the typed page; if that is the current one, it just scrolls back to the top left.
    EditNumPag->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if (Imprimiendo()) return true;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            const int n = EditNumPag->TextSenseFormat().trimmed().toInt();
            if (n != FPlanaActual) VesAPlana(n);
            Contenedor->horizontalScrollBar()->setValue(0);
            Contenedor->verticalScrollBar()->setValue(0);
            EditNumPag->selectAll();
            return true;
        }
        // Backspace leads backwards: from the page number to the open search box, or else to the
        // last question on the page.
        if (e->key() == Qt::Key_Backspace && (EditNumPag->cursorPosition() == 0 || EditNumPag->selectedText() == EditNumPag->text())) {
            if (BuscaObert()) EditBusca->setFocus();
            else EnfocaDarreraPregunta();
            return true;
        }
        return false;
    };
    EditBusca->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            BuscaText(0);
            // A search may leave the focus in a question field; in that case it stays there.
            if (!tPreguntaFormula::De(QApplication::focusWidget())) EditNumPag->setFocus();
            return true;
        }
        return false;
    };
    // Covers the widgets that exist now. Question fields are created later, while a page is drawn,
    // and get this filter there.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    ActualitzaBotonsZoom();
}

// ---- Preparation ----

void TLLPreviewF::CalculaTamanyPlana() {
    QSize mida(794, 1123);
    if (fDocument != nullptr) {
        for (int i = 0; i < fDocument->ComponentCount(); ++i) {
            if (const auto* inf = dynamic_cast<const tLLInforme*>(fDocument->Components(i))) {
                const tLLPapel::Dispositiu* d = fImpressora ? &fImpressora->Dispositiu() : nullptr;
                const double a = inf->Papel.AnchoCm(d), h = inf->Papel.AltoCm(d);
                if (a > 0 && h > 0) mida = CmAPixels(a, h);
                break;
            }
            if (dynamic_cast<const tLLFusionRTF*>(fDocument->Components(i)) != nullptr) break;
        }
    }
    TamanyPlana = mida;
    if (B) B->PosaTamanyPlana(mida);
}

// Resets the window for a new showing and loads page 1. The order matters: the options set the
// buttons, the printer and paper give the page size, that size gives the zoom, and then the page
// is loaded.
void TLLPreviewF::Prepara() {
    TancaBusca();
    Zoom = 100;
    fPrimeraActivacio = false;
    fResultatModal = 0;
    fTancamentPendent = 0;
    ThumbPrimeraPagina = -1;
    ThumbNumPagines = 0;
    ThumbsTitol->setText(QStringLiteral("  Total Páginas"));
    ThumbsScrollBarV->setValue(0);
    ConteImatge->hide();
    // The engine is created once with callbacks into this window; later showings keep both and
    // just restart it.
    if (!B) {
        B = std::make_unique<TLLPreview_B>(*fDocument);
        B->TeResultatModal = [this] { return fResultatModal != 0; };
        B->EsperaSenseEvents = [this] { return !isVisible(); };
        // Wraps a long job in the progress window. Letting events through after each page text is
        // what allows a click on its cancel button to be noticed.
        B->ExecutaAmbProgres = [this](const std::function<void(tZ72ProgresPlanes&)>& feina) {
            ExecutaOperacioEnProcesLlistats(Opcio(fDocument, "DescripcionDocumento"), 111, 8, [&](TZ72OENPRF& f) {
                tZ72ProgresPlanes p;
                p.Texte = [&f](const QString& n) {
                    if (f.Texto) f.Texto->setText(T(118, "Página ") + n);
                    QCoreApplication::processEvents();
                };
                p.Cancelat = [&f] { return f.PolsatCancelar; };
                feina(p);
            });
        };
        // Thumbnails are read from the page cache, so the column closes when the cache goes off.
        B->OnCacheDesactivada = [this] {
            BotoThumbs->setEnabled(false);
            if (ThumbsMostrats()) MostrarThumbs(false);
        };
        B->OnPlanaThread = [this](int n) {
            if (B->ThreadCalParar) return;
            // A full redraw is forced only for a page near the visible part: with first index 4
            // and 3 thumbnails fitting, up to page 9. Later pages do not make the column flicker.
            DibuixaMiniatures(ThumbPrimeraPagina + ThumbsQueHiQuebenActual + 2 >= n);
            ThumbsTitol->setText(T(4001, "  Total Páginas: ") + QString::number(B->NumPlanaDocument()));
            // While pages are rendered the mouse does not look up hints itself: once a page.
            if (ExisteixGLOB() && GLOB().HintAPreviewActiu && BotoHint->isEnabled() && Imatge->underMouse())
                BuclePreviewBuscaDadesHintFormula(Imatge->mapFromGlobal(QCursor::pos()));
        };
        B->OnErrorMotor = [this](const QString& e) { MostraMissatge(e, 1, 4, 0, windowTitle(), 0); };
    } else {
        B->Prepara();
    }
    const bool correspondencia = EsDocumentCorrespondencia();
    B->Meta.ReiniciaAdjunts();
    B->Meta.EsPreviewCorrespondencia = correspondencia;
    // DibuixaMiniatures passes this same callback on to its own metafile, and the last argument
    // tells the two uses apart.
    B->Meta.OnMarcaPregunta = [this](QPainter& p, const QString& t, const QRect& r, bool thumbs) { return TractaMarcaPregunta(p, t, r, thumbs); };
    Z72BotoF2->setEnabled(NivellAccesOperacio(1044) > AcNingun && !correspondencia);
    Z72BotoF3->setEnabled(!correspondencia);
    if (Opcio(fDocument, "{HintAPreview}").toUpper() == QLatin1String("N"))
        BotoHint->setEnabled(false);
    else
        BotoHint->setEnabled(HiHaProveidorHintPreview() && ProgramaComple().isEmpty() &&
                             (!ExisteixGLOB() || GLOB().Programa().toUpper() != QLatin1String("JOVRASTE")) && !correspondencia);
    BotoHint->setChecked(ExisteixGLOB() && GLOB().HintAPreviewActiu);
    const bool contracte = Opcio(fDocument, "NombreDocumento") == QLatin1String("Z72Contrato");
    for (QWidget* w : {static_cast<QWidget*>(Z72BotoF1), static_cast<QWidget*>(Z72BotoF2), static_cast<QWidget*>(Z72BotoF3),
                       static_cast<QWidget*>(Z72BotoF4)})
        if (contracte) w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(DefinirLlistat), static_cast<QWidget*>(Config), static_cast<QWidget*>(BotoThumbs),
                       static_cast<QWidget*>(BotoPautat), static_cast<QWidget*>(BotoHint), InfoImpre})
        w->setVisible(!contracte);
    BotoPautat->setEnabled(fMostrarPautat != tLMostrarPautatDesactivat);
    BotoPautat->setChecked(fMostrarPautat == tLMostrarPautatSi);
    if (InfoImpreNom) InfoImpreNom->setText(fImpressora ? fImpressora->NomImpressora() : QString());
    LlegeixColorImpressora();
    CalculaTamanyPlana();
    // A landscape page is fitted to the width; a portrait page starts from the zoom of 100 set
    // above.
    AlgorismeZoom = TamanyPlana.width() > TamanyPlana.height() ? taz_Horitzontal : taz_Cap;
    FormResize();
    FPlanaActual = 1;
    Contenedor->horizontalScrollBar()->setValue(0);
    Contenedor->verticalScrollBar()->setValue(0);
    BotoThumbs->setEnabled(B->Caches.Cache->Activada());
    Primer->setEnabled(false);
    AntPlana->setEnabled(false);
    // The number of pages is not known yet, so forward moves start enabled; MostraPlanaActual
    // corrects them after loading.
    SegPlana->setEnabled(true);
    Ultim->setEnabled(true);
    if (EsDocumentPerEnviar()) {
        Imprimir->SetTipusImatge(tBoto_FIN_eMail);
        Imprimir->setToolTip(H(19223, "Enviar (Fin)"));
    } else {
        Imprimir->SetTipusImatge(tBoto_FIN_Impres);
        Imprimir->setToolTip(H(19224, "Imprimir (Fin)"));
    }
    B->ThreadCalParar = false;
    if (B->ThreadActivat) {
        B->EngegaThreadCache();
        // With the thumbnail thread running, the first page is loaded with drawing off, and the
        // former setting is put back afterwards. The page is painted when the window is shown.
        const bool d = Dibuixa;
        Dibuixa = false;
        MostraPlanaActual();
        Dibuixa = d;
    } else {
        MostraPlanaActual();
    }
    AmagaFinestraOperacioEnProces();
}

// Loads the first page before anything is visible. Page number 0 in the box means there were no
// pages, and the caller gets that result without seeing a window.
int TLLPreviewF::ShowModalInicial() {
    if (fDocument == nullptr) return ResultatPreviewSenseDades;
    // Prepara hides the page frame, so its earlier state is noted here and put back.
    const bool visible = ConteImatge->isVisible();
    Prepara();
    ConteImatge->setVisible(visible);
    if (EditNumPag->TextSenseFormat().toInt() == 0) {
        // No page: the caller gets its document back without the window showing.
        if (B) B->AlliberaDocument();
        return ResultatPreviewSenseDades;
    }
    return exec();
}

// Shows an already prepared preview again, with its pages as they were. Clearing the last result
// and any pending close keeps an old one from ending the new run.
int TLLPreviewF::ShowModal() {
    fResultatModal = 0;
    fTancamentPendent = 0;
    return exec();
}

void TLLPreviewF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ConteImatge->show();
    // The document's description, else the list's own title: a caption never ends in an empty colon.
    QString descripcio = Opcio(fDocument, "DescripcionDocumento").trimmed();
    if (descripcio.isEmpty()) descripcio = Opcio(fDocument, "{LTGprog_titulo}").trimmed();
    QString titol = T(4000, "Vista previa").trimmed();
    if (descripcio.isEmpty()) {
        while (titol.endsWith(u':')) titol.chop(1);
        setWindowTitle(titol);
    } else {
        // Exactly one colon separates the parts: "Vista previa" and "Ventas" give "Vista previa:
        // Ventas", and a catalogue text that ends in a colon gets just the space.
        setWindowTitle(titol + (titol.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": ")) + descripcio);
    }
    const bool contracte = Opcio(fDocument, "NombreDocumento") == QLatin1String("Z72Contrato");
    if (!contracte && fDocument != nullptr) setWindowState(windowState() | Qt::WindowMaximized);
    // Done on the first showing after Prepara. It is queued because the maximised size arrives
    // after this event, and both the zoom and the drawing depend on it.
    if (!fPrimeraActivacio) {
        fPrimeraActivacio = true;
        QTimer::singleShot(0, this, [this] {
            FormResize();
            DibuixaPlana();
            // The designer only for who may change this report; Shift+Ctrl+Alt held at opening lets the
            // installation's supervisor in as well.
            const bool forcament = (DonaModificadors() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                                   (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            DefinirLlistat->setEnabled(fDocument != nullptr
                                       && (PotDefinirLlistat(fDocument->Opcions) || (forcament && PotDefinirLlistat(fDocument->Opcions, true))));
            EnfocaPrimeraPregunta();
        });
    }
}

void TLLPreviewF::closeEvent(QCloseEvent* e) {
    // The event is refused and done decides, since the close may have to wait for a page change.
    e->ignore();
    done(2);
}

// The single way out for buttons and the close box. It stores the result at once and, if a page is
// being loaded, leaves the rest to AcabaCanviPlana.
void TLLPreviewF::done(int r) {
    fResultatModal = r;
    if (Imprimiendo() || SemaforEstaDinsBuscant) {
        // Carried out when the page change ends.
        fTancamentPendent = r;
        return;
    }
    // Waiting for the rendering thread lets events through: a second close meanwhile is the same close.
    if (fTancant) return;
    fTancant = true;
    AmagaHintPreview();
    HintText.clear();
    if (B) {
        if (r == ResultatPreviewCongelada) {
            // A frozen preview will be shown again, so just its thread stops; its document, pages
            // and question fields are kept.
            B->AturaThread();
        } else {
            fLlistaCongeladaTaula = 0;
            fLlistaCongeladaClau.clear();
            AlliberaPreguntes();
            // The document goes back to the caller, who finishes it in its own thread.
            B->AlliberaDocument();
            B->Caches.EsborraTot();
        }
    }
    // A preview never opens a print job on its document's printer; the printer object may go before the
    // document does, so the document forgets it (prints from here run a new document).
    if (fDocument != nullptr && r != ResultatPreviewCongelada && (fDocument->Impressora == nullptr || !fDocument->Impressora->Printing()))
        fDocument->Impressora = nullptr;
    // Deletes the temporary folder together with the attachment copies opened from it.
    fCarpetaAdjunts.reset();
    fTancant = false;
    QDialog::done(r);
}

// Page changes end here so that a close asked for meanwhile can take place. It is queued, because
// the caller is still inside the function that loaded the page. Zero means nothing is pending.
void TLLPreviewF::AcabaCanviPlana() {
    if (fTancamentPendent != 0 && !Imprimiendo() && !SemaforEstaDinsBuscant) {
        const int r = fTancamentPendent;
        fTancamentPendent = 0;
        QTimer::singleShot(0, this, [this, r] { done(r); });
    }
}

// ---- Zoom and layout ----

void TLLPreviewF::ActualitzaBotonsZoom() {
    FerPetit->setEnabled(Zoom > ZoomMinim);
    FerGran->setEnabled(Zoom < ZoomMaxim);
}

// Real and the two step buttons set a zoom; Amplada and Plana choose a fit that FormResize works
// out again at each resize. A step starts from the current zoom, even one that came from a fit.
void TLLPreviewF::ClickMidesPlana(QToolButton* b) {
    if (Imprimiendo() || fDocument == nullptr) return;
    if (!tPreguntaFormula::De(QApplication::focusWidget())) EditNumPag->setFocus();
    if (b == Real) {
        AlgorismeZoom = taz_Cap;
        Zoom = 100;
    } else if (b == Amplada) {
        AlgorismeZoom = taz_Horitzontal;
    } else if (b == Plana) {
        AlgorismeZoom = taz_Plana;
    } else {
        AlgorismeZoom = taz_Cap;
        Zoom = ZoomPas(Zoom, b == FerGran);
    }
    FormResize();
    ActualitzaBotonsZoom();
}

void TLLPreviewF::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormResize();
}

void TLLPreviewF::FormResize() {
    // Kept up to date even when the return below skips the layout.
    ThumbsQueHiQuebenActual = ThumbsQueHiQueben(ThumbsImage->height(), MidaMiniatura(ThumbsImage->width(), Bitmap.size()).height());
    if (Imprimiendo() || fDocument == nullptr) return;
    // The toolbar, right to left, every button's top equal to Cancel's.
    const int d = 3;
    const int amplada = BarraEines->width(), alt = BarraEines->height();
    // With a bar of 42, a Cancel button of 34 and a margin of 3, top is 5. The 28-pixel buttons
    // are centred against it at 5 + (34 - 28) / 2 = 8.
    const int top = alt - Cancelar->height() - d;
    int x = amplada - Cancelar->width() - (d + 2);
    Cancelar->move(x, top);
    x -= Imprimir->width();
    Imprimir->move(x, top);
    x -= 16;
    for (QWidget* w : {static_cast<QWidget*>(Z72BotoF4), static_cast<QWidget*>(Z72BotoF3), static_cast<QWidget*>(Z72BotoF2),
                       static_cast<QWidget*>(Z72BotoF1)}) {
        x -= w->width();
        w->move(x, top);
    }
    x -= 16;
    const int topPetit = top + (Cancelar->height() - Ultim->height()) / 2;
    for (QWidget* w : {static_cast<QWidget*>(Ultim), static_cast<QWidget*>(SegPlana)}) {
        x -= w->width();
        w->move(x, topPetit);
    }
    x -= 8 + EditNumPag->width();
    EditNumPag->move(x, top + Cancelar->height() - EditNumPag->height());
    LabelPag->move(x, std::max(0, EditNumPag->y() - LabelPag->sizeHint().height()));
    LabelPag->resize(LabelPag->sizeHint());
    x -= 8;
    for (QWidget* w : {static_cast<QWidget*>(AntPlana), static_cast<QWidget*>(Primer)}) {
        x -= w->width();
        w->move(x, topPetit);
    }
    x -= 16;
    // Remembers the right edge of the zoom group, so the search panel can cover exactly the span
    // from BotoThumbs to Real.
    const int dretaZoom = x;
    for (QWidget* w : {static_cast<QWidget*>(Real), static_cast<QWidget*>(Amplada), static_cast<QWidget*>(Plana),
                       static_cast<QWidget*>(FerGran), static_cast<QWidget*>(FerPetit), static_cast<QWidget*>(BotoHint),
                       static_cast<QWidget*>(BotoPautat), static_cast<QWidget*>(BotoThumbs)}) {
        x -= w->width();
        w->move(x, topPetit);
    }
    DefinirLlistat->move(d + 2, topPetit);
    Config->move(DefinirLlistat->x() + DefinirLlistat->width(), topPetit);
    const int esquerra = Config->x() + Config->width();
    // The printer box takes the space left over, at most 320 pixels, and shrinks to nothing
    // instead of going negative in a narrow window.
    InfoImpre->setGeometry(esquerra, top, std::max(0, std::min(320, BotoThumbs->x() - 5 - esquerra)), Cancelar->height());
    // The search panel over the zoom buttons.
    PanelBuscar->setGeometry(BotoThumbs->x(), 0, dretaZoom - BotoThumbs->x(), alt);
    BotoBuscaAnt->setGeometry(0, topPetit, 28, 28);
    BotoBuscaSeg->setGeometry(PanelBuscar->width() - 28, topPetit, 28, 28);
    EditBusca->setGeometry(30, EditNumPag->y(), std::max(20, PanelBuscar->width() - 60), EditNumPag->height());
    LabelBusca->setGeometry(32, LabelPag->y(), EditBusca->width(), LabelPag->height());
    // Zoom to fit, then the image.
    const QSize caixa = Contenedor->viewport()->size();
    // The fit modes replace Zoom here, so the image size on the next line must be computed
    // afterwards.
    Zoom = ZoomAjustat(AlgorismeZoom, Zoom, caixa, TamanyPlana, Contenedor->verticalScrollBar()->sizeHint().width());
    ColocaImatge(MidaImatge(TamanyPlana, Zoom));
}

// Centres or offsets the page in the scroll area and resets the scrolling. The bitmap is redrawn
// just when the size changed, which makes it cheap to call from FormResize.
void TLLPreviewF::ColocaImatge(QSize parMida) {
    Contenedor->horizontalScrollBar()->setValue(0);
    Contenedor->verticalScrollBar()->setValue(0);
    const QSize caixa = Contenedor->viewport()->size();
    const QPoint o = OffsetImatge(caixa, parMida);
    // A small overflow is tolerated: in an 800-pixel view an image of 832 gets no horizontal bar
    // and one of 833 may.
    Contenedor->setHorizontalScrollBarPolicy(caixa.width() < parMida.width() - 32 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    Contenedor->widget()->resize(std::max(caixa.width(), parMida.width() + o.x()), std::max(caixa.height(), parMida.height() + o.y()));
    // Must be read before setGeometry, which makes the two sizes equal.
    const bool canvi = ConteImatge->size() != parMida;
    ConteImatge->setGeometry(QRect(o, parMida));
    Imatge->setGeometry(QRect(QPoint(0, 0), parMida));
    if (canvi) DibuixaPlana();
    else if (Dibuixa && ThumbsMostrats()) DibuixaMiniatures(false);
}

// ---- Pages ----

void TLLPreviewF::ActualitzaBotonsNavegacio() {
    Primer->setEnabled(FPlanaActual > 1);
    AntPlana->setEnabled(FPlanaActual > 1);
    // The end is known once the whole document is rendered. Until then the forward buttons stay
    // enabled, even on the last page rendered so far.
    const bool fi = B && B->EstaTotImpres() && FPlanaActual >= B->NumPlanaDocument();
    SegPlana->setEnabled(!fi);
    Ultim->setEnabled(!fi);
}

// Loads and shows page n. Numbers below 1 become 1, and numbers past the end become the last page
// once the total is known. A call made while another page change runs is ignored.
void TLLPreviewF::VesAPlana(int n) {
    if (Imprimiendo() || !B) return;
    fImprimiendoFinestra = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (n <= 0) n = 1;
    if (B->EstaTotImpres() && n > B->NumPlanaDocument() && B->NumPlanaDocument() > 0) n = B->NumPlanaDocument();
    // Keeps redraws triggered during loading from painting a page that is not ready.
    Dibuixa = false;
    FPlanaActual = B->CarregaPlana(n, true);
    EditNumPag->setText(QString::number(FPlanaActual));
    // Draws when the engine reached the requested page, the last page was asked for, or the
    // document turned out shorter. Any other result leaves the old picture on screen.
    if (FPlanaActual == n || n == INT_MAX || (B->EstaTotImpres() && FPlanaActual == B->NumPlanaDocument())) {
        Dibuixa = true;
        HintUltimCampMostrat = -1;
        DibuixaPlana();
        Contenedor->horizontalScrollBar()->setValue(0);
        Contenedor->verticalScrollBar()->setValue(0);
    }
    Dibuixa = true;
    ActualitzaBotonsNavegacio();
    EditNumPag->selectAll();
    QApplication::restoreOverrideCursor();
    // Cleared before AcabaCanviPlana, which would otherwise see the window as busy and leave a
    // pending close undone.
    fImprimiendoFinestra = false;
    if (!B->UltimError.isEmpty()) {
        // Copied and cleared before the message shows, because the message box lets events run and
        // the same error could be reported twice.
        const QString e = B->UltimError;
        B->UltimError.clear();
        MostraMissatge(e, 1, 4, 0, windowTitle(), 0);
    }
    AcabaCanviPlana();
}

// Loads FPlanaActual as it stands, for callers that set it themselves. It does not limit the
// number, and it writes the page really reached into the box, where ShowModalInicial looks for 0.
void TLLPreviewF::MostraPlanaActual() {
    if (!B) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HintUltimCampMostrat = -1;
    const int p = B->CarregaPlana(FPlanaActual, true);
    if (p == FPlanaActual) {
        if (isVisible()) DibuixaPlana();
        ActualitzaBotonsNavegacio();
    }
    QApplication::restoreOverrideCursor();
    EditNumPag->setText(QString::number(p));
    EditNumPag->selectAll();
    if (!B->UltimError.isEmpty()) {
        const QString e = B->UltimError;
        B->UltimError.clear();
        MostraMissatge(e, 1, 4, 0, windowTitle(), 0);
    }
    AcabaCanviPlana();
}

bool TLLPreviewF::ImpressoraColor() { return ColorImpressora; }

void TLLPreviewF::LlegeixColorImpressora() {
    // With no printer, or none installed, the page is shown in colour. The answer is stored so
    // that drawing need not ask the printer each time.
    ColorImpressora = fImpressora == nullptr || fImpressora->Printers().isEmpty() || fImpressora->EstaColorActivat();
}

// Rebuilds the whole page picture at the current zoom, and with it the question fields. It does
// nothing while Dibuixa is off, which is how page loading holds back painting.
void TLLPreviewF::DibuixaPlana() {
    if (!Dibuixa || !B) return;
    if (ThumbsMostrats()) {
        AsseguraMiniaturaVisible();
        DibuixaMiniatures(false);
    }
    QWidget* focus = QApplication::focusWidget();
    auto* pregunta = tPreguntaFormula::De(focus);
    // The field itself is about to be replaced, so its number is kept: drawing the same page again
    // gives the same number to the same question.
    const int idFocus = pregunta ? pregunta->Comptador : -1;
    int selInici = -1, selMida = 0, cursor = 0;
    if (pregunta) pregunta->DesaSeleccio(selInici, selMida, cursor);
    const QSize mida = MidaImatge(TamanyPlana, Zoom);
    if (mida.isEmpty()) return;
    Bitmap = QImage(mida, QImage::Format_RGB32);
    Bitmap.fill(Qt::white);
    // Must come before the drawing, which creates the new fields as it meets their marks.
    // Restarting the count gives them the same numbers as before.
    AlliberaPreguntes();
    fComptadorPreguntes = 0;
    B->Meta.HiHaPreguntes = TePreguntes();
    {
        // The inner block ends the painter before the image is replaced by its grey version. The
        // ruling is drawn first so that it lies beneath the text.
        QPainter p(&Bitmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF r(0, 0, mida.width(), mida.height());
        if (fMostrarPautat == tLMostrarPautatSi) B->MetaPautat.Draw(p, r);
        B->Meta.Draw(p, r);
    }
    if (!ImpressoraColor()) Bitmap = ConverteixAGrisos(Bitmap);
    auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    if (B->Meta.EsPreviewCorrespondencia) {
        // Link areas are recomputed from the 100 % values at each drawing, so rounding does not
        // add up: a left of 40 at zoom 150 becomes 60.
        a.Coordenades.clear();
        for (const tZ72RectPlana& r : a.CoordenadesReals)
            a.Coordenades.push_back({int(std::lround(r.Left * Zoom / 100)), int(std::lround(r.Top * Zoom / 100)),
                                     int(std::lround(r.Right * Zoom / 100)), int(std::lround(r.Bottom * Zoom / 100))});
    }
    ColocaPreguntes();
    Imatge->update();
    if (idFocus >= 0) {
        for (auto& q : Preguntes)
            if (q && q->Comptador == idFocus) {
                q->setFocus();
                q->RestauraSeleccio(selInici, selMida, cursor);
            }
    } else if (focus && focus->isVisible()) {
        focus->setFocus();
    }
}

// ---- Attachments ----

void TLLPreviewF::ObreAdjunt(int parIndex) {
    if (!B) return;
    const auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    if (parIndex < 0 || parIndex >= a.DescripcioFitxerAdjunt.size()) return;
    QString nom;
    ExtreuNomFitxerAdjunt(a.DescripcioFitxerAdjunt.at(parIndex), nom);
    // Drops any folder part of the name, so that the copy lands directly in the temporary folder.
    nom = QFileInfo(nom).fileName();
    if (nom.isEmpty()) return;
    // Only documents and pictures are opened; anything else can still be saved.
    if (!AdjuntEsObrible(nom)) {
        MostraMissatge(QStringLiteral("Por seguridad este adjunto no se abre; puede guardarlo con el botón derecho."), 2, 4, 0, windowTitle(), 0);
        return;
    }
    // The viewer runs on its own: the copy stays in a private folder until the preview closes.
    if (!fCarpetaAdjunts) fCarpetaAdjunts = std::make_unique<QTemporaryDir>();
    if (!fCarpetaAdjunts->isValid()) return;
    const QString fitxer = fCarpetaAdjunts->filePath(nom);
    if (!EscriuAdjunt(parIndex, nom, fitxer)) return;
    // Leaves the owner read and write permission and takes away the others.
    QFile::setPermissions(fitxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // What the name promises must be what the bytes are.
    if (!ContingutAdjuntEsObrible(nom, fitxer)) {
        QFile::remove(fitxer);
        MostraMissatge(QStringLiteral("Por seguridad este adjunto no se abre; puede guardarlo con el botón derecho."), 2, 4, 0, windowTitle(), 0);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(fitxer));
}

bool TLLPreviewF::EscriuAdjunt(int parIndex, const QString& parNom, const QString& parFitxer) {
    // List indexes start at 0 and message attachments at 1, so the first one is passed on as 1. An
    // installed handler replaces the standard extraction.
    if (OnEscriuAdjuntMissatge) return OnEscriuAdjuntMissatge(parIndex + 1, parFitxer);
    return AfegeixAdjuntsMissatge(fDocument, parIndex + 1, parNom, parFitxer);
}

// Saves to the path the user picked. The type tests of ObreAdjunt do not apply, since nothing is
// opened here.
void TLLPreviewF::GuardaAdjunt(int parIndex, const QString& parFitxer) {
    if (!B) return;
    const auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    if (parIndex < 0 || parIndex >= a.DescripcioFitxerAdjunt.size()) return;
    QString nom;
    ExtreuNomFitxerAdjunt(a.DescripcioFitxerAdjunt.at(parIndex), nom);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EscriuAdjunt(parIndex, nom, parFitxer);  // the name the user chose, as chosen
    QApplication::restoreOverrideCursor();
}

// ---- Print, export, printer ----

void TLLPreviewF::ImprimirClick() {
    if (Imprimiendo() || fDocument == nullptr) return;
    // A document meant for sending is not printed here: the window closes and the caller acts on
    // the result code.
    if (EsDocumentPerEnviar()) {
        done(ResultatPreviewImprimir);
        return;
    }
    fDocument->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirConPrintDialog}"), QStringLiteral("S"));
    // The print dialog starts with a range built from the page number in the box.
    fDocument->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), RangPaginaPreview(EditNumPag->TextSenseFormat().toInt()));
    ExecutaDocumentDesti(tZ72DestiLlistaImpressora, fImpressora);
}

void TLLPreviewF::TractamentExportacio(bool parShift) {
    if (Imprimiendo() || fDocument == nullptr) return;
    // Shift asks for the exported file to be shown afterwards.
    if (parShift) fDocument->Opcions.fPosaValorOpcio(QStringLiteral("{MostrarFicheroDespuesExportar}"), QStringLiteral("S"));
    fDocument->Opcions.fPosaValorOpcio(QStringLiteral("{PDF_Apaisado}"),
                                       fImpressora && fImpressora->Apaisada() ? QStringLiteral("S") : QStringLiteral("N"));
    ExecutaDocumentDesti(tZ72DestiLlistaExporta, nullptr);
}

// Runs the report again for another destination and does not reuse the preview's pages. The typed
// answers are merged into a copy of the options, so the document's own options keep their values.
void TLLPreviewF::ExecutaDocumentDesti(tZ72DestiLlista parDesti, tZ72Printer* parImpressora) {
    QList<PreguntesList> individuals, globals;
    tZ72Opcions opcions = fDocument->Opcions;
    fDocument->AfegeixPreguntes_a_Opcions(opcions, individuals, globals);
    if (OnExecutaDocumentDesti) {
        OnExecutaDocumentDesti(*fDocument, parDesti, opcions, parImpressora);
        return;
    }
    auto* def = dynamic_cast<tZ72LISRDef*>(fDocument->ClasseDefLlista.get());
    // Without a list class there is nothing to run again, and the user is told that the
    // destination is not available.
    if (def == nullptr || def->Classe().EsBuida()) {
        MostraMissatge(TexteDestiNoDisponible(parDesti), 2, 4, 0, windowTitle(), 0);
        return;
    }
    try {
        // An exception from the run ends here as a message, and the preview stays open.
        tZ72LISRDef::ExecutaDocument(def->Classe(), parDesti, opcions, parImpressora);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), 1, 4, 0, windowTitle(), 0);
    }
}

// Renders the document anew for the changed printer, because paper size and colour may differ. B
// must let go of the document before its run is ended and started again.
void TLLPreviewF::ReiniciaPerCanviImpressora() {
    if (!B || fDocument == nullptr) return;
    B->AlliberaDocument();
    // Connection and options are taken before FinalitzaImprimir and given back to the new run,
    // which then prints the same data.
    dal::Connection* c = fDocument->ConnexioSQL;
    const tZ72Opcions o = fDocument->Opcions;
    fDocument->FinalitzaImprimir();
    fDocument->InicialitzaImprimir(c, o, tLLTDIPreview, static_cast<tLLImpressora*>(fImpressora));
    B->Prepara();
    EditNumPag->setText(QStringLiteral("1"));
    FPlanaActual = 1;
    if (InfoImpreNom) InfoImpreNom->setText(fImpressora ? fImpressora->NomImpressora() : QString());
    LlegeixColorImpressora();
    CalculaTamanyPlana();
    Zoom = 100;
    AlgorismeZoom = TamanyPlana.width() > TamanyPlana.height() ? taz_Horitzontal : taz_Cap;
    MostraPlanaActual();
    FormResize();
    if (ThumbsMostrats()) B->EngegaThreadCache();
}

// ---- Thumbnails ----

bool TLLPreviewF::ThumbsMostrats() const { return ThumbsPanel->isVisible(); }

void TLLPreviewF::MostrarThumbs(bool parMostrar) {
    ThumbsPanel->setVisible(parMostrar);
    BotoThumbs->setChecked(parMostrar);
    if (!B) return;
    B->ThreadActivat = parMostrar;
    if (parMostrar) {
        B->EngegaThreadCache();
        ThumbsTitol->setText(T(4001, "  Total Páginas: ") + QString::number(B->NumPlanaDocument()));
        // The scroll bar counts 1000 units a page, so page 5 starts at 4000. The maximum is raised
        // first, since a scroll bar cuts off larger values.
        if (ThumbsScrollBarV->maximum() < FPlanaActual * 1000 - 1000) ThumbsScrollBarV->setMaximum(FPlanaActual * 1000 - 1000);
        AsseguraMiniaturaVisible();
        QTimer::singleShot(0, this, [this] { DibuixaMiniatures(true); });
    } else {
        // Just asks the thread to stop; nothing here waits for it.
        B->ThreadCalParar = true;
    }
    FormResize();
}

// Scrolls the column just enough for the current page and returns whether it moved. Signals are
// blocked, so the caller decides how to redraw.
bool TLLPreviewF::AsseguraMiniaturaVisible() {
    const QSize m = MidaMiniatura(ThumbsImage->width(), Bitmap.size());
    const int abans = ThumbsScrollBarV->value();
    const int nova = PosicioThumbsPerPlana(abans, FPlanaActual, ThumbsImage->height(), m.height());
    if (nova > ThumbsScrollBarV->maximum()) ThumbsScrollBarV->setMaximum(nova);
    ThumbsScrollBarV->blockSignals(true);
    ThumbsScrollBarV->setValue(nova);
    ThumbsScrollBarV->blockSignals(false);
    return nova != abans;
}

// Keeps the column up to date at two costs: rebuilding the buffer, when forced or when the first
// page or width changed, or just shifting the visible part and the frame.
void TLLPreviewF::DibuixaMiniatures(bool parTot) {
    if (!Dibuixa || !B || !B->Caches.Cache->Activada() || !ThumbsMostrats() || ThumbsImage->width() <= 40 || ThumbsImage->height() <= 0)
        return;
    const QSize m = MidaMiniatura(ThumbsImage->width(), Bitmap.size());
    const int W = m.width(), H = m.height();
    auto* img = static_cast<ImatgeThumbs*>(ThumbsImage);
    ThumbsQueHiQuebenActual = ThumbsQueHiQueben(ThumbsImage->height(), H);
    // While pages are still being rendered there is one extra slot for the placeholder: 6 cached
    // pages give 7000, hence a range from 0 to 6000.
    const int maxim = B->Caches.Cache->UltimaPagina() * 1000 + (B->EstaTotImpres() ? 0 : 1000);
    ThumbsScrollBarV->blockSignals(true);
    ThumbsScrollBarV->setRange(0, std::max(0, maxim - 1000));
    ThumbsScrollBarV->setSingleStep(std::max(1, (1000 / (H + 30)) * 3));
    ThumbsScrollBarV->setPageStep(1000);
    ThumbsScrollBarV->blockSignals(false);
    const int pos = ThumbsScrollBarV->value();
    // Position 2500 gives index 2, so page 3 is the first one drawn, and it is scrolled half out
    // of view.
    const int f = pos / 1000;
    if (parTot || ThumbPrimeraPagina != f || ThumbsBuffer.width() != ThumbsImage->width()) {
        // Two thumbnails taller than the column, so scrolling within one slot finds its picture
        // ready.
        ThumbsBuffer = QImage(ThumbsImage->width(), 2 * H + ThumbsImage->height() + 60, QImage::Format_RGB32);
        ThumbsBuffer.fill(palette().button().color());
        ThumbPrimeraPagina = f;
        ThumbNumPagines = 0;
        tZ72Metafile meta, metaPautat;
        meta.EsPerThumbs = true;
        meta.HiHaPreguntes = TePreguntes();
        meta.OnMarcaPregunta = B->Meta.OnMarcaPregunta;
        QPainter p(&ThumbsBuffer);
        p.setRenderHint(QPainter::Antialiasing);
        int y = 20;
        int pagina = f + 1;
        while (H + y + 29 < ThumbsBuffer.height()) {
            const bool hiEs = B->CarregaDeCache(pagina, &meta, fMostrarPautat == tLMostrarPautatSi ? &metaPautat : nullptr);
            // A page missing from the cache ends the column if the document is complete. Otherwise
            // one grey placeholder is drawn, which ThumbNumPagines does not count.
            if (!hiEs && B->EstaTotImpres()) break;
            const QRect slot(20, y, W, H);
            p.fillRect(slot, hiEs ? Qt::white : Qt::lightGray);
            p.setPen(Qt::lightGray);
            p.drawRect(slot.adjusted(1, 1, 4, 4));
            p.setPen(Qt::gray);
            p.drawRect(slot.adjusted(0, 0, 3, 3));
            p.setPen(Qt::black);
            p.drawRect(slot.adjusted(-1, -1, 2, 2));
            p.setFont(QFont(QStringLiteral("Tahoma"), 9));
            p.drawText(QRect(slot.left(), slot.bottom() + 3, W, 16), Qt::AlignHCenter | Qt::AlignTop, QString::number(pagina));
            if (!hiEs) {
                p.drawText(QRect(slot.left(), slot.top() + (H - 16) / 2, W, 16), Qt::AlignHCenter, T(4002, "Generando..."));
                break;
            }
            if (fMostrarPautat == tLMostrarPautatSi) metaPautat.Draw(p, slot);
            meta.Draw(p, slot);
            y += H + 30;
            ++ThumbNumPagines;
            ++pagina;
        }
        // Painting must end before the buffer is replaced by its grey version.
        p.end();
        if (!ImpressoraColor()) ThumbsBuffer = ConverteixAGrisos(ThumbsBuffer);
    }
    // With a height of 130 and position 2500 this is 160 * 500 / 1000 = 80 pixels.
    img->Desplacament = (H + 30) * (pos % 1000) / 1000;
    // The frame on the current page's thumbnail.
    if (FPlanaActual < ThumbPrimeraPagina + 1 || FPlanaActual > ThumbPrimeraPagina + ThumbNumPagines) {
        MarcEnfocThumb->hide();
    } else {
        // With 130-pixel thumbnails and first index 2, page 4 starts at 20 + 1 * 160 = 180 in the
        // buffer, before the shift is taken off.
        const int yMarc = 20 + (FPlanaActual - ThumbPrimeraPagina - 1) * (H + 30);
        MarcEnfocThumb->setGeometry(18, yMarc - img->Desplacament - 2, W + 4, H + 4);
        MarcEnfocThumb->show();
    }
    img->update();
}

void TLLPreviewF::ThumbClicat(int parY) {
    if (!B || ThumbPrimeraPagina < 0) return;
    const QSize m = MidaMiniatura(ThumbsImage->width(), Bitmap.size());
    const int d = static_cast<ImatgeThumbs*>(ThumbsImage)->Desplacament;
    // The gap between thumbnails is split between its neighbours. With a height of 130 and no
    // shift, a click at 175 gives 165 / 160 = 1, the second thumbnail.
    const int k = (parY + d - 10) / (m.height() + 30);
    const int p = k + ThumbPrimeraPagina + 1;
    // Clicks on the current page, on the placeholder or below the last cached page do nothing.
    if (p == FPlanaActual || p > B->Caches.Cache->UltimaPagina() || p < 1) return;
    if (p > FPlanaActual && BuscaObert()) BotoBuscaAnt->setEnabled(true);
    FPlanaActual = p;
    MostraPlanaActual();
    // If the column had to scroll, the buffer is rebuilt; otherwise moving the frame is enough.
    if (AsseguraMiniaturaVisible()) DibuixaMiniatures(true);
    else DibuixaMiniatures(false);
}

// ---- The program's preview ----

void InstallaPreviewLlistats() {
    // The main window owns it: a preview kept for a return outlives the run and its progress window.
    DestinsLlista().CreaPreview = []() -> tZ72PreviewLlista* {
        // Runs at each request, so the main window is looked up then and not at installation.
        // Without GLOB the preview has no parent.
        return new TLLPreviewF(ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr);
    };
}
