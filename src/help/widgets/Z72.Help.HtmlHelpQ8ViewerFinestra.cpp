/*
 * Builds the help window and drives it: topics are loaded by context number, a word index is
 * searched, pages or chapters are printed, and the window either floats or sits docked in the main
 * window. Page loads go through CarregaHelpContext, which keeps the history, or through Anterior
 * and Seguent, which only move inside it; both then mark the searched word again. The presentation
 * mode is shared by the whole program, while UltimModePresentacio remembers the mode last applied
 * to this window, and ColocaFinestraAjuda brings the two together. Placement has to be saved
 * before the mode changes, because GuardaPosicioAjuda decides from both values whether the
 * geometry is worth keeping. Activation and re-enabling run through posted messages, so they
 * happen after the current event has finished.
 */
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"

#include "Llistats.Dialegs.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.h"
#include "Z72.Help.Cerca.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.Magatzem.h"
#include "Z72.Help.VisorHtml.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <climits>

// Both hooks start empty and are shared by all help windows; each call site tests them first,
// since calling an empty std::function throws.
std::function<void(QPrinter&)> TZ72HELP3F::OnPreparaImpressora;
std::function<bool(const QTextDocument&, const QString&)> TZ72HELP3F::OnImprimeixCapitol;

namespace {

// Message numbers carried by tZ72MissatgeEvent. TZ72HELP3F::event handles the first two;
// ColocaFinestraAjuda posts the third to the main window.
constexpr int MissatgeReactiva = 0x500;
constexpr int MissatgeActivaAjuda = 0x46C;
constexpr int MissatgeRecolocaBarres = 0x771;

// Asks the global object first and falls back to scanning the top-level widgets. The result can be
// null, so callers need a path for running without a main window.
TZ72MainF* finestraPrincipal()
{
    if (ExisteixGLOB())
        if (auto* m = qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal()))
            return m;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TZ72MainF*>(w))
            return m;
    return nullptr;
}

// Index of the window's screen in QGuiApplication::screens(), the same order MonitorsActuals uses
// for its lists. A null window or a screen not found gives -1, which is raised to 0, the first
// screen.
int monitorDe(const QWidget* parFinestra)
{
    const QList<QScreen*> pantalles = QGuiApplication::screens();
    const qsizetype i = parFinestra && parFinestra->screen() ? pantalles.indexOf(parFinestra->screen()) : -1;
    return int(qMax<qsizetype>(0, i));
}

// Bounds for the window's frame: a shown window keeps its title bar and borders inside them.
void aplicaLimits(QWidget* parFinestra, const QRect& parLimits)
{
    // setGeometry places the client area, not the frame. A window that is not visible stops here,
    // as its borders are not known yet.
    parFinestra->setGeometry(parLimits);
    if (!parFinestra->isVisible())
        return;
    const QRect marc = parFinestra->frameGeometry();
    const QRect client = parFinestra->geometry();
    // The differences between frame and client edges are the border widths. With borders of 8
    // left, 31 top, 8 right and 8 bottom, limits of 0,0 800x600 give a client area at 8,31 of
    // 784x561, so the frame fills the limits exactly.
    const QMargins vores(client.left() - marc.left(), client.top() - marc.top(), marc.right() - client.right(),
                         marc.bottom() - client.bottom());
    if (!vores.isNull())
        parFinestra->setGeometry(parLimits.marginsRemoved(vores));
}

}  // namespace

QPointer<TZ72HELP3F>& FinestraAjuda()
{
    // The guarded pointer goes null by itself when the window is destroyed, so callers test it
    // instead of clearing it.
    static QPointer<TZ72HELP3F> f;
    return f;
}

QPointer<TZ72HELP3F>& FinestraAjudaSolta()
{
    static QPointer<TZ72HELP3F> f;
    return f;
}

tZ72Monitors MonitorsActuals()
{
    // Geometria and AreaTreball are filled in step, so one index means the same screen in both.
    // Without a main window, its monitor is taken to be the primary one.
    tZ72Monitors m;
    const QList<QScreen*> pantalles = QGuiApplication::screens();
    for (QScreen* s : pantalles) {
        m.Geometria.append(s->geometry());
        m.AreaTreball.append(s->availableGeometry());
    }
    m.Principal = int(qMax<qsizetype>(0, pantalles.indexOf(QGuiApplication::primaryScreen())));
    TZ72MainF* principal = finestraPrincipal();
    m.FinestraPrincipal = principal ? monitorDe(principal) : m.Principal;
    return m;
}

TZ72HELP3F::TZ72HELP3F(QWidget* parOwner, const TDadesHelp& parDades) : QWidget(parOwner, Qt::Window), DadesHelp(parDades)
{
    // Closing destroys the window and its child widgets, so a raw pointer to it must not be kept;
    // the slots below use QPointer for this.
    setAttribute(Qt::WA_DeleteOnClose);
    // The help never keeps the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("Z72HELP3F"));
    // Watches the program's modal dialogs come and go (see segueixDialegModal).
    qApp->installEventFilter(this);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(661, 488);
    PrefixeTrueColor = DadesHelp.EsTrueColor ? QStringLiteral("X") : QString();

    // Creation values.
    ObligaX = 0;
    TexteBuscat.clear();
    UltimHelpContext = 0;
    UltimCalMostrarLinksaOperacio = true;
    UltimaURL.clear();

    auto* arrel = new QVBoxLayout(this);
    arrel->setContentsMargins(0, 0, 0, 0);
    arrel->setSpacing(0);
    SplitterH = new QSplitter(Qt::Horizontal, this);
    SplitterH->setObjectName(QStringLiteral("SplitterH"));
    SplitterH->setHandleWidth(8);
    arrel->addWidget(SplitterH);

    PanellContingut = new QWidget(SplitterH);
    PanellContingut->setObjectName(QStringLiteral("PanellContingut"));
    auto* lc = new QVBoxLayout(PanellContingut);
    lc->setContentsMargins(0, 0, 0, 0);
    VisorHtmlContingut = new TZ72VisorHTML(PanellContingut);
    VisorHtmlContingut->setObjectName(QStringLiteral("VisorHtmlContingut"));
    lc->addWidget(VisorHtmlContingut);
    // Whether this panel is hidden is tested elsewhere as a state: while it is shown,
    // GuardaPosicioAjuda stores to the contents placement and the contents button is disabled.
    PanellContingut->hide();

    SplitterV = new QSplitter(Qt::Vertical, SplitterH);
    SplitterV->setObjectName(QStringLiteral("SplitterV"));
    SplitterV->setHandleWidth(8);
    PanellPrincipal = new QWidget(SplitterV);
    PanellPrincipal->setObjectName(QStringLiteral("PanellPrincipal"));
    auto* lp = new QVBoxLayout(PanellPrincipal);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(0);
    Panel1 = new QWidget(PanellPrincipal);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(27);
    lp->addWidget(Panel1);
    VisorHtml = new TZ72VisorHTML(PanellPrincipal);
    VisorHtml->setObjectName(QStringLiteral("VisorHtml"));
    VisorHtml->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lp->addWidget(VisorHtml);

    PanellBusca = new QWidget(SplitterV);
    PanellBusca->setObjectName(QStringLiteral("PanellBusca"));
    auto* lb = new QVBoxLayout(PanellBusca);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(0);
    auto* panel2 = new QWidget(PanellBusca);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(33);
    auto* l2 = new QHBoxLayout(panel2);
    l2->setContentsMargins(6, 4, 6, 4);
    LBuscar = new QLabel(panel2);
    LBuscar->setObjectName(QStringLiteral("LBuscar"));
    EditBusca = new QLineEdit(panel2);
    EditBusca->setObjectName(QStringLiteral("EditBusca"));
    l2->addWidget(LBuscar);
    l2->addWidget(EditBusca, 1);
    lb->addWidget(panel2);
    VisorHtmlBusqueda = new TZ72VisorHTML(PanellBusca);
    VisorHtmlBusqueda->setObjectName(QStringLiteral("VisorHtmlBusqueda"));
    lb->addWidget(VisorHtmlBusqueda);
    PanellBusca->hide();
    // The search panel starts at a third of the primary screen's height; CommutaCerca later cuts
    // this to what the window can hold.
    if (QScreen* s = QGuiApplication::primaryScreen())
        PanellBusca->resize(PanellBusca->width(), s->geometry().height() / 3);

    // The button bar: the buttons sit on one plain control so that they do not flicker.
    WinControlParpadeigs = new QWidget(Panel1);
    WinControlParpadeigs->setObjectName(QStringLiteral("WinControlParpadeigs"));
    // Creates a button without a layout: colocaBotons sets the positions by hand and counts on the
    // fixed widths given here and just after. Tag 0 means there is no language text to look up, so
    // the reserve text is used directly.
    const auto boto = [this](const QString& nom, int tag, const QString& reserva) {
        auto* b = new QToolButton(WinControlParpadeigs);
        b->setObjectName(nom);
        b->setAutoRaise(true);
        b->setFixedSize(34, 22);
        b->setIconSize(QSize(16, 16));
        // A click does not give the button the focus, so the control that CommutaCerca records as
        // focused is not the button itself.
        b->setFocusPolicy(Qt::NoFocus);
        // Every button says what it does, with or without the language texts.
        b->setToolTip(tag != 0 ? TextIdiomaOReserva(tag, reserva) : reserva);
        if (b->toolTip().isEmpty())
            b->setToolTip(reserva);
        b->setProperty("Tag", tag);
        return b;
    };
    BtnAnterior = boto(QStringLiteral("BtnAnterior"), 17005, QStringLiteral("Tema anterior"));
    BtnSeguent = boto(QStringLiteral("BtnSeguent"), 17006, QStringLiteral("Tema siguiente"));
    BtnContingut = boto(QStringLiteral("BtnContingut"), 17007, QStringLiteral("Contenido"));
    BtnBuscar = boto(QStringLiteral("BtnBuscar"), 17008, QStringLiteral("Buscar"));
    BtnImpre = boto(QStringLiteral("BtnImpre"), 17010, QStringLiteral("Imprimir (con Ctrl: elegir impresora)"));
    BtnTamanyFont = boto(QStringLiteral("BtnTamanyFont"), 17011, QStringLiteral("Tamaño de letra"));
    BtnDock = boto(QStringLiteral("BtnDock"), 17012, QStringLiteral("Acoplar la ayuda a la ventana principal"));
    BtnDock->setFixedSize(19, 22);
    BtnTancar = boto(QStringLiteral("BtnTancar"), 0,
                     DadesHelp.NumIdioma == 2 ? QStringLiteral("Tancar l'ajuda") : QStringLiteral("Cerrar la ayuda"));
    BtnTancar->setFixedSize(22, 22);
    BtnTancar->setText(QStringLiteral("✕"));
    BtnTancar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(BtnTancar, &QToolButton::clicked, this, &QWidget::close);
    posaGlif(BtnAnterior, QStringLiteral("BOTO_HLP_ANT"));
    posaGlif(BtnSeguent, QStringLiteral("BOTO_HLP_SEG"));
    posaGlif(BtnContingut, QStringLiteral("BOTO_HLP_CNT"));
    posaGlif(BtnBuscar, QStringLiteral("BOTO_HLP_BUSCA"));
    posaGlif(BtnImpre, QStringLiteral("BOTO_HLP_IMPRES"));
    posaGlif(BtnTamanyFont, QStringLiteral("BOTO_HLP_FONT"));
    posaGlif(BtnDock, QStringLiteral("BOTO_HLP_DOCK_OFF"));
    connect(BtnAnterior, &QToolButton::clicked, this, &TZ72HELP3F::Anterior);
    connect(BtnSeguent, &QToolButton::clicked, this, &TZ72HELP3F::Seguent);
    connect(BtnContingut, &QToolButton::clicked, this, &TZ72HELP3F::Contingut);
    connect(BtnBuscar, &QToolButton::clicked, this, &TZ72HELP3F::CommutaCerca);
    // The modifier is read at the moment of the click: with Ctrl held the print dialog opens,
    // otherwise the page goes straight to the printer.
    connect(BtnImpre, &QToolButton::clicked, this, [this] {
        Imprimeix(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(BtnTamanyFont, &QToolButton::clicked, this, &TZ72HELP3F::CanviaMidaFont);
    connect(BtnDock, &QToolButton::clicked, this, &TZ72HELP3F::CommutaAcoblament);
    connect(EditBusca, &QLineEdit::returnPressed, this, &TZ72HELP3F::Busca);
    // Qt emits this on Return and also when the field loses the focus, so the window and control
    // recorded on opening the search are dropped at the first of the two.
    connect(EditBusca, &QLineEdit::editingFinished, this, [this] {
        FormAlInciarBuscar.clear();
        ControlAlIniciarBuscar.clear();
    });

    // The context menu of the page view.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Copiar1 = PopupMenu->addAction(QString());
    SeleccionarTodo1 = PopupMenu->addAction(QString());
    PopupMenu->addSeparator();
    Imprimir1 = PopupMenu->addAction(QString());
    ImprimirCapitulo1 = PopupMenu->addAction(QString());
    PopupMenu->addSeparator();
    Cerrar1 = PopupMenu->addAction(QString());
    connect(Copiar1, &QAction::triggered, VisorHtml, &QTextBrowser::copy);
    connect(SeleccionarTodo1, &QAction::triggered, VisorHtml, &QTextBrowser::selectAll);
    connect(Imprimir1, &QAction::triggered, this, [this] { Imprimeix(true); });
    connect(ImprimirCapitulo1, &QAction::triggered, this, &TZ72HELP3F::ImprimeixCapitol);
    connect(Cerrar1, &QAction::triggered, this, &TZ72HELP3F::Tanca);
    // The custom policy replaces the text browser's built-in menu with PopupMenu; Copy is enabled
    // on each opening according to the current selection.
    VisorHtml->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(VisorHtml, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        Copiar1->setEnabled(VisorHtml->textCursor().hasSelection());
        PopupMenu->popup(VisorHtml->mapToGlobal(p));
    });
    connect(VisorHtml, &TZ72VisorHTML::EnllacClicat, this, &TZ72HELP3F::enllacClicat);

    // Captions by language.
    const bool catala = DadesHelp.NumIdioma == 2;
    setWindowTitle((catala ? QStringLiteral("Ajuda: ") : QStringLiteral("Ayuda: ")) + DadesHelp.DescripcionPrograma
                   + u' ' + DadesHelp.Programa);
    LBuscar->setText(catala ? QStringLiteral("Cercar") : QStringLiteral("Buscar"));
    Copiar1->setText(QStringLiteral("Copiar"));
    SeleccionarTodo1->setText(catala ? QStringLiteral("Seleccionar Tot") : QStringLiteral("Seleccionar Todo"));
    Imprimir1->setText(QStringLiteral("Imprimir"));
    ImprimirCapitulo1->setText(catala ? QStringLiteral("Imprimir Capítol") : QStringLiteral("Imprimir Capítulo"));
    Cerrar1->setText(catala ? QStringLiteral("Tancar") : QStringLiteral("Cerrar"));
    BtnBuscar->setToolTip(catala ? QStringLiteral("Cercar") : QStringLiteral("Buscar"));
    // With a complementary program named in the help data, contents and search are disabled. A
    // name made only of spaces counts as empty.
    const bool sensComplement = DadesHelp.ProgramaComple.trimmed().isEmpty();
    BtnContingut->setEnabled(sensComplement);
    BtnBuscar->setEnabled(sensComplement);
    ActualitzaBotonsHistoria();

    // Works as a single shot, since the handler stops it first; starting it again while it runs
    // restarts the 200 ms wait. The mode is tested when it fires, so a window undocked in the
    // meantime is not activated.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked())
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(MissatgeActivaAjuda));
    });
    Timer1->start();

    // Set before the placement call so that, if the shared mode is already docked,
    // ColocaFinestraAjuda sees a difference and changes the window flags and the main window's
    // layout.
    UltimModePresentacio = tZ72ModeHelp_Normal;
    setMinimumSize(260, 200);
    ColocaFinestraAjuda(this, false, true);
}

// The slot of this window (a guarded pointer) empties itself.
TZ72HELP3F::~TZ72HELP3F() = default;

bool TZ72HELP3F::eventFilter(QObject* parObjecte, QEvent* e)
{
    // A modal dialog of the program shown or hidden: the help follows the topmost one, once Qt
    // has updated its list of modal windows.
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
        auto* w = qobject_cast<QWidget*>(parObjecte);
        // The filter receives events of every object in the application, so anything but a modal
        // window is dropped here. With this as the timer's context, the delayed call is discarded
        // if the help is destroyed first.
        if (w && w != this && w->isWindow() && w->windowModality() != Qt::NonModal)
            QTimer::singleShot(0, this, [this] { segueixDialegModal(); });
    }
    return QWidget::eventFilter(parObjecte, e);
}

void TZ72HELP3F::segueixDialegModal()
{
    // The transient parent belongs to the native window, which does not exist until the window has
    // been created on the platform; showEvent therefore calls this again.
    if (EsContingut() || !isWindow() || !windowHandle())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // The help cannot be its own parent, and the contents window does not serve as one either.
    // Both count as no dialog, which clears a transient parent left from an earlier dialog.
    if (modal == this || qobject_cast<tZ72HELP3FTableOfContents*>(modal))
        modal = nullptr;
    QWindow* pare = modal ? modal->windowHandle() : nullptr;
    if (windowHandle()->transientParent() != pare)
        windowHandle()->setTransientParent(pare);
}

bool TZ72HELP3F::ObligaNoDocked() const
{
    // The kind is decided by class alone. The contents class derives from the never-docked one, so
    // for a contents window both this and EsContingut are true.
    return qobject_cast<const tZ72HELP3FObligaNoDocked*>(this) != nullptr;
}

bool TZ72HELP3F::EsContingut() const
{
    return qobject_cast<const tZ72HELP3FTableOfContents*>(this) != nullptr;
}

bool TZ72HELP3F::CercaOberta() const
{
    // Uses isHidden instead of isVisible so that an open search still counts as open while the
    // help window itself is not on screen.
    return !PanellBusca->isHidden();
}

void TZ72HELP3F::posaGlif(QToolButton* parBoto, const QString& parNom)
{
    parBoto->setIcon(QIcon(CarregaBitmapRecurs(parNom)));
}

void TZ72HELP3F::CarregaHelpContext(const QString& parFitxer, int parContext, bool parMostraEnllacos)
{
    Q_UNUSED(parFitxer);
    UltimHelpContext = parContext;
    UltimCalMostrarLinksaOperacio = parMostraEnllacos;
    QStringList& historia = VisorHtml->Historia;
    const QString entrada = QString::number(parContext);
    // Asking again for the last recorded topic, as a font change often does, adds no second entry.
    if (historia.isEmpty() || historia.last() != entrada) {
        // The oldest entry goes once there are 31, so the list holds at most 31: 31 becomes 30
        // here and 31 again after the append.
        if (historia.size() > 30) {
            historia.removeFirst();
            if (VisorHtml->HistoryIndexIDH > 0)
                --VisorHtml->HistoryIndexIDH;
        }
        historia.append(entrada);
        // The new entry goes to the end even after going back, and later entries stay. With 5, 7,
        // 9 and the position on 5, loading 12 gives 5, 7, 9, 12 with the position on 12, and
        // Previous then shows 9.
        VisorHtml->HistoryIndexIDH = int(historia.size()) - 1;
        ActualitzaBotonsHistoria();
    }
    VisorHtml->CarregaIDH(parContext, parMostraEnllacos);
    // Has to follow the load, so that the mark lands on the new page and not on the one being
    // replaced.
    RemarcaCerquesSiCal();
}

void TZ72HELP3F::ActualitzaBotonsHistoria()
{
    const QStringList& historia = VisorHtml->Historia;
    if (historia.isEmpty()) {
        BtnAnterior->setEnabled(false);
        BtnSeguent->setEnabled(false);
        return;
    }
    // Previous needs an entry before the current one and next an entry after it. With three
    // entries, index 0 enables only next, index 2 only previous.
    BtnAnterior->setEnabled(VisorHtml->HistoryIndexIDH > 0);
    BtnSeguent->setEnabled(VisorHtml->HistoryIndexIDH < historia.size() - 1);
}

void TZ72HELP3F::Anterior()
{
    // Loads through the viewer directly and not through CarregaHelpContext, which would append the
    // topic and move the position to the end of the history. Seguent does the same.
    if (VisorHtml->HistoryIndexIDH <= 0)
        return;
    --VisorHtml->HistoryIndexIDH;
    // UltimHelpContext follows the move because the font change and chapter printing work on the
    // topic it names.
    UltimHelpContext = VisorHtml->Historia.value(VisorHtml->HistoryIndexIDH).toInt();
    VisorHtml->CarregaIDH(UltimHelpContext, UltimCalMostrarLinksaOperacio);
    RemarcaCerquesSiCal();
    ActualitzaBotonsHistoria();
}

void TZ72HELP3F::Seguent()
{
    if (VisorHtml->HistoryIndexIDH >= VisorHtml->Historia.size() - 1)
        return;
    ++VisorHtml->HistoryIndexIDH;
    UltimHelpContext = VisorHtml->Historia.value(VisorHtml->HistoryIndexIDH).toInt();
    VisorHtml->CarregaIDH(UltimHelpContext, UltimCalMostrarLinksaOperacio);
    RemarcaCerquesSiCal();
    ActualitzaBotonsHistoria();
}

void TZ72HELP3F::Contingut()
{
    // Context 0 is the contents page, the same one ImprimeixCapitol reads to find a chapter's
    // pages. It enters the history like any other topic.
    CarregaHelpContext(FitxerAjudaAplicacio(), 0, false);
}

void TZ72HELP3F::CanviaMidaFont()
{
    const int ara = VisorHtml->MidaFont();
    // Cycles 8, 10, 12 and back to 8; any other size also goes to 8.
    const int nova = ara == 8 ? 10 : ara == 10 ? 12 : 8;
    VisorHtml->PosaMidaFont(nova);
    // Sends Return to the search field so that Busca builds the results again in the new size.
    // Being posted, it runs after this method, when the page view already has that size.
    if (CercaOberta())
        QCoreApplication::postEvent(EditBusca, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    CarregaHelpContext(FitxerAjudaAplicacio(), UltimHelpContext, UltimCalMostrarLinksaOperacio);
    if (!PanellContingut->isHidden()) {
        VisorHtmlContingut->PosaMidaFont(nova);
        VisorHtmlContingut->CarregaIDH(0, false);
    }
}

void TZ72HELP3F::CommutaCerca()
{
    // The word is cleared whether the panel opens or closes. On closing, RemarcaCerquesSiCal then
    // only removes the old marks, and on opening the search starts blank.
    TexteBuscat.clear();
    EditBusca->clear();
    VisorHtmlBusqueda->CarregaHtml(QString());
    const bool obrir = PanellBusca->isHidden();
    PanellBusca->setVisible(obrir);
    const bool catala = DadesHelp.NumIdioma == 2;
    if (obrir) {
        FormAlInciarBuscar = QApplication::activeWindow();
        ControlAlIniciarBuscar = QApplication::focusWidget();
        // The panel may take up to two thirds of the window less the button bar. For a height of
        // 488 that is 162 * 2 - 27 = 297, so a panel of 360 is cut to 297. The floor of 60 keeps
        // the upper bound from falling below the lower one.
        const int maxim = qMax(60, (height() / 3) * 2 - Panel1->height());
        const int alcada = qBound(60, PanellBusca->height(), maxim);
        SplitterV->setSizes({qMax(0, SplitterV->height() - alcada), alcada});
        EditBusca->setFocus();
        posaGlif(BtnBuscar, QStringLiteral("BOTO_HLP_BUSCA_DESACTIVAT"));
        BtnBuscar->setToolTip(catala ? QStringLiteral("Cancel·lar Cerca") : QStringLiteral("Cancelar Búsqueda"));
    } else {
        RemarcaCerquesSiCal();
        posaGlif(BtnBuscar, QStringLiteral("BOTO_HLP_BUSCA"));
        BtnBuscar->setToolTip(catala ? QStringLiteral("Cercar") : QStringLiteral("Buscar"));
        // With the search field gone, a docked help is activated again after the timer's delay.
        if (ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked())
            Timer1->start();
    }
}

void TZ72HELP3F::Busca()
{
    VisorHtmlBusqueda->PosaMidaFont(VisorHtml->MidaFont());
    // The upper-case form serves for the index lookup, the results page and the marking in both
    // views.
    TexteBuscat = EditBusca->text().toUpper();
    QByteArray index, pagines;
    LlegeixEntradaAjuda(QStringLiteral("zoom_index.js"), index);
    QStringList resultats;
    BuscaParaulaIndex(index, TexteBuscat, resultats);
    LlegeixEntradaAjuda(QStringLiteral("zoom_pageinfo.js"), pagines);
    VisorHtmlBusqueda->CarregaHtml(PaginaResultatsCerca(pagines, TexteBuscat, resultats));
    // Cleared only after the results page has been built, because that page receives the searched
    // word. From here on, an unsuccessful search leaves nothing to mark in the topic.
    if (resultats.isEmpty())
        TexteBuscat.clear();
    EditBusca->selectAll();
    VisorHtmlBusqueda->MarcaText(TexteBuscat);
    // Returns to the top left after marking, so the list starts at its first result.
    VisorHtmlBusqueda->moveCursor(QTextCursor::Start);
    VisorHtmlBusqueda->verticalScrollBar()->setValue(0);
    VisorHtmlBusqueda->horizontalScrollBar()->setValue(0);
    RemarcaCerquesSiCal();
}

void TZ72HELP3F::RemarcaCerquesSiCal()
{
    // Old marks are removed in every case, so closing the panel or finding nothing leaves the
    // topic unmarked.
    VisorHtml->NetejaRemarcats();
    if (CercaOberta() && !TexteBuscat.trimmed().isEmpty()) {
        // The vertical position is put back after marking so that the reader's place in the topic
        // is kept; the horizontal one goes to the left edge.
        const int vertical = VisorHtml->verticalScrollBar()->value();
        VisorHtml->MarcaText(TexteBuscat);
        VisorHtml->verticalScrollBar()->setValue(vertical);
        VisorHtml->horizontalScrollBar()->setValue(0);
    }
    VisorHtml->viewport()->update();
}

void TZ72HELP3F::CommutaAcoblament()
{
    // Has to come before the mode changes: the floating placement is stored while both mode values
    // still describe a floating window.
    GuardaPosicioAjuda();
    ModePresentacioHelp() = (ModePresentacioHelp() == tZ72ModeHelp_Docked || ObligaNoDocked()) ? tZ72ModeHelp_Normal
                                                                                                : tZ72ModeHelp_Docked;
    NetejaFinestresTancades();
    // A maximized window returns to its normal state first, so that the docked rectangle can be
    // applied to it.
    if (ModePresentacioHelp() == tZ72ModeHelp_Docked && isMaximized())
        showNormal();
    RecolocaFinestraAjuda(false, true);
}

void TZ72HELP3F::GuardaPosicioAjuda()
{
    // A docked rectangle must not overwrite the floating placement. The second test covers the
    // moment when the shared mode is already normal but this window has not yet been laid out
    // again.
    if ((ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked()) || UltimModePresentacio == tZ72ModeHelp_Docked)
        return;
    const tZ72Monitors monitors = MonitorsActuals();
    const tZ72PosicioHelp p = CalculaPosicioAjuda(geometry(), monitorDe(this), monitors);
    // An empty size is not stored, so the last usable placement survives.
    if (p.W <= 0 || p.H <= 0)
        return;
    if (!PanellContingut->isHidden())
        PosicioHelpContingut() = p;
    else
        PosicioHelp() = p;
}

void TZ72HELP3F::Imprimeix(bool parAmbDialeg)
{
    // The program's current printer.
    QPrinter printer(QPrinter::HighResolution);
    CopiaAQPrinter(ImpressoraPrograma(), printer);
    // Runs after the program's printer settings have been copied, so whatever the hook sets takes
    // precedence.
    if (OnPreparaImpressora)
        OnPreparaImpressora(printer);
    // The page pair 0, 0 asks for the whole document, here and in the other full prints.
    if (!parAmbDialeg) {
        VisorHtml->ImprimeixPagines(printer, 0, 0);
        return;
    }
    TZ72PrintDialog dialeg;
    dialeg.Options |= TZ72PrintDialog::poPageNums;
    dialeg.PrintRange = TZ72PrintDialog::prAllPages;
    dialeg.MinPage = 1;
    dialeg.MaxPage = INT_MAX;
    dialeg.FromPage = 1;
    dialeg.ToPage = 1;
    dialeg.Collate = false;
    // Cancelling leaves before anything is sent to the printer.
    if (!dialeg.Execute(this))
        return;
    dialeg.OmpleQPrinter(printer);
    // Collated copies are made by printing the whole range again: 3 collated copies of pages 2 to
    // 4 print 2, 3, 4 three times. Without collation there is a single pass, and a count below 1
    // still gives one.
    const int copies = dialeg.Collate ? qMax(1, dialeg.Copies) : 1;
    for (int i = 0; i < copies; ++i) {
        if (dialeg.PrintRange == TZ72PrintDialog::prPageNums)
            VisorHtml->ImprimeixPagines(printer, dialeg.FromPage, dialeg.ToPage);
        else
            VisorHtml->ImprimeixPagines(printer, 0, 0);
    }
}

void TZ72HELP3F::ImprimeixCapitol()
{
    // Cuts the number out of the page name: in idh_120.htm the prefix is at 0 and the dot at 7, so
    // three characters from position 4 give 120. A name without the prefix, or with no dot after
    // it, gives an empty page.
    const QString nom = DonaPaginaIDH(UltimHelpContext);
    const qsizetype idh = nom.indexOf(QLatin1String("idh_"));
    const qsizetype punt = nom.indexOf(u'.');
    const QString pagina = idh >= 0 && punt > idh ? nom.mid(idh + 4, punt - idh - 4) : QString();
    QByteArray contingut;
    LlegeixEntradaAjuda(DonaPaginaIDH(0), contingut);
    const QStringList pagines = PaginesCapitol(contingut, pagina);
    // A hidden view gathers the chapter's pages and prints them all on the current printer.
    TZ72VisorHTML ocult(VisorHtml);
    ocult.hide();
    ocult.PosaMidaFont(VisorHtml->MidaFont());
    QList<int> contexts;
    for (const QString& p : pagines)
        contexts.append(p.toInt());
    ocult.ConcatenaIDHs(contexts);
    // Returning true means the hook took the chapter, and direct printing is skipped. The document
    // belongs to the local view and is destroyed on return, so the hook must not keep a reference
    // to it.
    if (OnImprimeixCapitol && OnImprimeixCapitol(*ocult.document(), windowTitle()))
        return;
    // The program's current printer.
    QPrinter printer(QPrinter::HighResolution);
    CopiaAQPrinter(ImpressoraPrograma(), printer);
    if (OnPreparaImpressora)
        OnPreparaImpressora(printer);
    ocult.ImprimeixPagines(printer, 0, 0);
}

void TZ72HELP3F::Tanca()
{
    // The mode goes back to normal only after the close, so that closeEvent still sees a docked
    // window and stores no placement. The last call passes no window and just lays out the main
    // window again. Deletion on close is deferred by Qt, so this object still exists for these
    // lines.
    if (ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked()) {
        NetejaFinestresTancades();
        GuardaPosicioAjuda();
        if (FinestraAjuda())
            FinestraAjuda()->close();
        ModePresentacioHelp() = tZ72ModeHelp_Normal;
        ColocaFinestraAjuda(nullptr, false, true);
        return;
    }
    GuardaPosicioAjuda();
    close();
}

void TZ72HELP3F::MostraBotoDock()
{
    TZ72MainF* principal = finestraPrincipal();
    // The same width limit as in ColocaFinestraAjuda, which forces the normal mode below it; the
    // two must change together, or the button would offer a mode that is refused at once.
    const bool estreta = !principal || principal->width() < 1251;
    BtnDock->setVisible(!estreta && !ObligaNoDocked() && !EsContingut());
}

// The left group is placed from the left edge and close and dock from the right; print and font
// size go between. At width 661 close is at 637, dock at 616, print at 152 and font size at 186.
// At 260 the 14 pixel gap is dropped, since 263 < 260 fails, and print moves to 138. Close has to
// be placed before dock, and dock before the font button's visibility test.
void TZ72HELP3F::colocaBotons()
{
    const int w = Panel1->width();
    WinControlParpadeigs->setGeometry(0, 0, w, Panel1->height());
    BtnAnterior->move(2, 2);
    BtnSeguent->move(36, 2);
    BtnContingut->move(70, 2);
    BtnBuscar->move(104, 2);
    BtnTancar->move(w - BtnTancar->width() - 2, 2);
    BtnDock->move(BtnTancar->x() - BtnDock->width() - 2, 2);
    const bool ambEspai = 6 * BtnImpre->width() + BtnDock->width() + BtnTancar->width() + 18 < w;
    BtnImpre->move(BtnBuscar->x() + BtnBuscar->width() + (ambEspai ? 14 : 0), 2);
    BtnTamanyFont->move(BtnImpre->x() + BtnImpre->width(), 2);
    BtnTamanyFont->setVisible(BtnTamanyFont->x() + BtnTamanyFont->width() + 2 < BtnDock->x());
}


bool TZ72HELP3F::event(QEvent* e)
{
    if (e->type() >= QEvent::User) {
        // Turns the event type back into the message number. Numbers not handled here fall through
        // to the base class.
        const int numero = int(e->type()) - int(QEvent::User);
        if (numero == MissatgeReactiva) {
            // The help stays usable while the program's dialogs are up, but not under the contents.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<tZ72HELP3FTableOfContents*>(w) && w != this && w->isVisible())
                    return true;
            setEnabled(true);
            return true;
        }
        if (numero == MissatgeActivaAjuda) {
            ActivaFinestraAjudaVisible();
            return true;
        }
    }
    if (e->type() == QEvent::WindowActivate && ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked())
        Timer1->start();
    // Leaving the window stores its placement, except during closing, when closeEvent has already
    // done so.
    if (e->type() == QEvent::WindowDeactivate && !fTancant)
        GuardaPosicioAjuda();
    return QWidget::event(e);
}

void TZ72HELP3F::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Something has disabled the window, such as a modal dialog. The reply is posted, so enabling
    // happens after this change has been fully handled.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(MissatgeReactiva, 1));
}

void TZ72HELP3F::keyPressEvent(QKeyEvent* e)
{
    // A docked help consumes the keys that reach the window itself; text typed in the search field
    // goes to that field first.
    if (ModePresentacioHelp() == tZ72ModeHelp_Docked && !ObligaNoDocked())
        return;
    switch (e->key()) {
    case Qt::Key_Escape: return;
    case Qt::Key_F3:
        // Goes through the button, so F3 respects its disabled state and does the same as a click.
        if (BtnBuscar->isVisible() && BtnBuscar->isEnabled())
            BtnBuscar->click();
        return;
    // Arrow keys move 50 units per press; the scroll bar limits the value to its range, so no
    // check is needed at the ends.
    case Qt::Key_Up: VisorHtml->verticalScrollBar()->setValue(VisorHtml->verticalScrollBar()->value() - 50); return;
    case Qt::Key_Down: VisorHtml->verticalScrollBar()->setValue(VisorHtml->verticalScrollBar()->value() + 50); return;
    case Qt::Key_Left:
        VisorHtml->horizontalScrollBar()->setValue(VisorHtml->horizontalScrollBar()->value() - 50);
        return;
    case Qt::Key_Right:
        VisorHtml->horizontalScrollBar()->setValue(VisorHtml->horizontalScrollBar()->value() + 50);
        return;
    default: QWidget::keyPressEvent(e);
    }
}

void TZ72HELP3F::wheelEvent(QWheelEvent* e)
{
    // Wheel movement that reaches the window, for instance over the button bar, scrolls the topic.
    QCoreApplication::sendEvent(VisorHtml->viewport(), e);
}

void TZ72HELP3F::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    segueixDialegModal();
    // ObligaX replaces only the horizontal position of a contents window, and 0 means no
    // replacement.
    if (EsContingut() && ObligaX != 0)
        move(ObligaX, y());
    MostraBotoDock();
    BtnContingut->setEnabled(DadesHelp.ProgramaComple.trimmed().isEmpty() && PanellContingut->isHidden());
    colocaBotons();
}

void TZ72HELP3F::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    colocaBotons();
}

void TZ72HELP3F::closeEvent(QCloseEvent* e)
{
    // Set before the rest so that a deactivation caused by closing does not store the placement
    // again.
    fTancant = true;
    GuardaPosicioAjuda();
    QWidget::closeEvent(e);
}

void ColocaFinestraAjuda(TZ72HELP3F* parFinestra, bool parNotifica, bool parAplicaLimits)
{
    TZ72MainF* principal = finestraPrincipal();
    // Without a main window nothing is placed at all, not even a floating help.
    if (!principal)
        return;
    // Changes the mode shared by the whole program, so it has to come before mode is read below.
    if (principal->width() < 1251)
        ModePresentacioHelp() = tZ72ModeHelp_Normal;
    const tZ72ModeHelp mode = ModePresentacioHelp();
    TZ72HELP3F* w = parFinestra;
    // True when the main window's layout need not change: the window is of a kind that does not
    // dock, or already has this mode. With no window it is false, so the main window is laid out
    // again, which Tanca relies on.
    const bool igual = w && (w->EsContingut() || w->ObligaNoDocked() || w->UltimModePresentacio == mode);
    if (igual) {
        if (parNotifica)
            QCoreApplication::postEvent(principal, new tZ72MissatgeEvent(MissatgeRecolocaBarres));
    } else {
        const bool acoblada = w && mode == tZ72ModeHelp_Docked;
        if (w) {
            w->UltimModePresentacio = mode;
            const bool visible = w->isVisible();
            Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint;
            if (acoblada)
                flags |= Qt::FramelessWindowHint;
            else
                flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint;
            if (w->windowFlags() != flags) {
                // Qt hides a window when its flags are set, so it is shown again if it was
                // visible. Comparing first avoids this when nothing changes.
                w->setWindowFlags(flags);
                if (visible)
                    w->show();
            }
            if (acoblada)
                w->Timer1->start();
            w->raise();
            w->posaGlif(w->BtnDock, acoblada ? QStringLiteral("BOTO_HLP_DOCK_ON") : QStringLiteral("BOTO_HLP_DOCK_OFF"));
        }
        // The main window takes the new width of its left panel.
        principal->RecolocaBarres();
        QCoreApplication::postEvent(principal, new tZ72MissatgeEvent(MissatgeRecolocaBarres));
    }
    // Comes after the bars have been laid out, because the docked rectangle is read from the main
    // window's new layout.
    if (w && parAplicaLimits) {
        if (w->EsContingut() || mode == tZ72ModeHelp_Normal || w->ObligaNoDocked())
            aplicaLimits(w, LimitsFinestraAjuda(w->EsContingut(), MonitorsActuals()));
        else
            w->setGeometry(principal->RectSeparadorAjuda());
    }
    if (w)
        w->MostraBotoDock();
}

void RecolocaFinestraAjuda(bool parNotifica, bool parAplicaLimits)
{
    // Runs before the slot is read; an empty slot then passes null, and only the main window is
    // laid out.
    NetejaFinestresTancades();
    ColocaFinestraAjuda(FinestraAjuda().data(), parNotifica, parAplicaLimits);
}

void ActivaFinestraAjudaVisible()
{
    TZ72HELP3F* principal = FinestraAjuda().data();
    // Someone typing in the docked search field keeps the focus; activating the window now would
    // interrupt them.
    if (principal && ModePresentacioHelp() == tZ72ModeHelp_Docked && QApplication::focusWidget() == principal->EditBusca
        && principal->EditBusca->isVisible() && principal->EditBusca->isEnabled())
        return;
    int formes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++formes;
    // With a single visible window there is nothing to switch from.
    if (formes <= 1)
        return;
    // Finds help windows by the object name the constructor gives to all kinds, ignoring case.
    // Only the first visible one is activated, in the order Qt lists them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().toUpper().startsWith(QLatin1String("Z72HELP3F"))) {
            w->activateWindow();
            return;
        }
}
