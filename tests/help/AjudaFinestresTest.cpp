/*
 * Drives the help windows, field hints and tooltips the way a user would, with real widgets and a
 * help file installed in a temporary root. Most tests make a help window, register it in
 * FinestraAjuda() and load a context number, then look at either the page's source or its rendered
 * text. The windows, hooks, display mode and stored positions are program-wide state, so the
 * fixtures put them back after each test. The last tests run the same help against the product's
 * main window, where docking and menu contexts come into play.
 */
#include "AjudaSuport.h"

#include "VQ.Defs.DretsAcces.h"
#include "VQ.Finestres.Main.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Hint.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.VisorHtml.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ajudaprova::ArrelAmbAjuda;

// Stand-ins with the class names the help routing looks at.
class TLLPreviewF : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

TDadesHelp dadesProva()
{
    TDadesHelp d;
    d.Programa = QStringLiteral("QUORVA");
    d.Programa2 = QStringLiteral("VQ");
    d.DescripcionPrograma = QStringLiteral("Gestión de restaurantes");
    d.Subdir = QStringLiteral("C:\\TOVRANE\\NN2026\\");
    return d;
}

// Both accessors hold guarded pointers that turn null when their window is deleted, so this works
// whether or not a test opened or closed one. The display mode is reset too, or a docked state
// would carry over into the next test.
void tancaFinestresAjuda()
{
    if (FinestraAjuda())
        delete FinestraAjuda().data();
    if (FinestraAjudaSolta())
        delete FinestraAjudaSolta().data();
    AlliberaHelpHint();
    ModePresentacioHelp() = tZ72ModeHelp_Normal;
}

class AjudaFinestra : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arrel.Valid);
        InstallaAjuda(dadesProva());
    }
    void TearDown() override
    {
        // Windows go first, while the help file and its folder still exist; arrel is destroyed
        // only after this returns.
        tancaFinestresAjuda();
        // Tests put lambdas here that capture their local variables by reference, so they must not
        // stay after the test body has ended.
        TZ72HELP3F::OnPreparaImpressora = nullptr;
        OnObreNavegador = nullptr;
    }
    ArrelAmbAjuda arrel;
};

// Gives the text as the reader sees it. Tests that look for links or commented-out markup use
// FontDocument(), which gives the page's source.
QString textVisor(TZ72VisorHTML* v)
{
    return v->toPlainText();
}

}  // namespace

TEST_F(AjudaFinestra, HistoryKeepsThirtyOneContextsAndNoRepeats)
{
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1500, true);
    w->CarregaHelpContext(QString(), 1500, true);
    // Loading the context already shown adds no second entry.
    EXPECT_EQ(w->VisorHtml->Historia, QStringList({"1500"}));
    EXPECT_TRUE(textVisor(w->VisorHtml).contains(QStringLiteral("Artículos")));
    for (int i = 1; i <= 31; ++i)
        w->CarregaHelpContext(QString(), 10000 + i, true);
    // With 1500 already there, 31 more contexts would make 32, so the oldest is dropped: the list
    // runs from 10001 to 10031 and the current position is 30.
    EXPECT_EQ(w->VisorHtml->Historia.size(), 31);
    EXPECT_EQ(w->VisorHtml->Historia.first(), QStringLiteral("10001"));
    EXPECT_EQ(w->VisorHtml->HistoryIndexIDH, 30);
    EXPECT_TRUE(w->BtnAnterior->isEnabled());
    EXPECT_FALSE(w->BtnSeguent->isEnabled());
    // Moving back and forward only shifts the position, from 10031 to 10030 and back. It adds
    // nothing to the history, whose size is checked again at the end.
    w->Anterior();
    EXPECT_EQ(w->UltimHelpContext, 10030);
    EXPECT_TRUE(w->BtnSeguent->isEnabled());
    w->Seguent();
    EXPECT_EQ(w->UltimHelpContext, 10031);
    EXPECT_EQ(w->VisorHtml->Historia.size(), 31);
}

TEST_F(AjudaFinestra, FontButtonCyclesAndShowsTheSameTopic)
{
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1300, true);
    EXPECT_EQ(w->VisorHtml->MidaFont(), 8);
    // Starting from 8, four clicks go round the cycle 10, 12, 8 and on to 10 again.
    const int mides[] = {10, 12, 8, 10};
    for (int m : mides) {
        w->BtnTamanyFont->click();
        EXPECT_EQ(w->VisorHtml->MidaFont(), m);
        EXPECT_EQ(w->UltimHelpContext, 1300);
        EXPECT_TRUE(textVisor(w->VisorHtml).contains(QStringLiteral("Clientes")));
    }
    EXPECT_EQ(w->VisorHtml->Historia, QStringList({"1300"}));
    // A size outside the cycle, such as 11, goes back to 8 at the next click.
    w->VisorHtml->PosaMidaFont(11);
    w->BtnTamanyFont->click();
    EXPECT_EQ(w->VisorHtml->MidaFont(), 8);
}

// A modal dialog of the program blocks every other window, but the floating help stays usable beside it:
// clicks reach its buttons while the dialog is up, with a second dialog over it, and after they close.
TEST_F(AjudaFinestra, HelpStaysUsableBesideAModalDialog)
{
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1300, true);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Clicks go through the window system, as a user's do, so that modal blocking applies.
    const auto clica = [](QWidget* boto) {
        QWidget* finestra = boto->window();
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          boto->mapTo(finestra, boto->rect().center()));
        QApplication::processEvents();
    };
    // Tells whether a click got through by its effect: neighbouring sizes in the cycle differ, so
    // a click that arrives changes the font size.
    const auto clicaFont = [w, &clica] {
        const int abans = w->VisorHtml->MidaFont();
        clica(w->BtnTamanyFont);
        return w->VisorHtml->MidaFont() != abans;
    };
    ASSERT_TRUE(clicaFont());  // nothing modal: the click counts

    auto* dialeg = new QDialog;
    dialeg->setObjectName(QStringLiteral("DialegModal"));
    dialeg->setModal(true);
    // Shown and not executed: exec() would start its own event loop and hold the test here until
    // the dialog closed.
    dialeg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialeg));
    QApplication::processEvents();
    // The rest proves nothing unless the dialog is really the active modal window.
    ASSERT_EQ(QApplication::activeModalWidget(), dialeg);
    // A plain window is blocked by the dialog (the click is lost) ...
    QWidget altra;
    auto* boto = new QToolButton(&altra);
    // This window is the control case. Its count staying at 0 shows that modal blocking works on
    // this platform, so the help receiving its click afterwards means something.
    int clics = 0;
    QObject::connect(boto, &QToolButton::clicked, [&clics] { ++clics; });
    altra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&altra));
    clica(boto);
    EXPECT_EQ(clics, 0);
    // ... the help is not.
    EXPECT_TRUE(clicaFont());

    // A second dialog over the first: the help follows the topmost one.
    auto* segon = new QDialog(dialeg);
    segon->setModal(true);
    segon->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(segon));
    QApplication::processEvents();
    EXPECT_TRUE(clicaFont());
    // The second dialog is a child of the first and is deleted before it, which makes the first
    // one the topmost modal window again; deleting the first then leaves none.
    delete segon;
    QApplication::processEvents();
    EXPECT_TRUE(clicaFont());
    delete dialeg;
    QApplication::processEvents();
    EXPECT_TRUE(clicaFont());
}

TEST_F(AjudaFinestra, SearchListsTopicsAndMarksTheWord)
{
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->show();
    w->CarregaHelpContext(QString(), 1700, true);
    w->BtnBuscar->click();
    ASSERT_TRUE(w->CercaOberta());
    w->EditBusca->setText(QStringLiteral("cobro"));
    w->Busca();
    // The word is kept in capitals after a search that finds something, and is left empty by one
    // that does not.
    EXPECT_EQ(w->TexteBuscat, QStringLiteral("COBRO"));
    const QString resultats = w->VisorHtmlBusqueda->FontDocument();
    EXPECT_TRUE(resultats.contains(QLatin1String("idh_01700.htm")));
    // The titles that hold the word come first.
    EXPECT_LT(resultats.indexOf(QLatin1String("Medios de cobro")), resultats.indexOf(QLatin1String("Listados de clientes")) < 0
                                                                       ? INT_MAX
                                                                       : resultats.indexOf(QLatin1String("Listados de clientes")));
    EXPECT_GT(w->VisorHtmlBusqueda->Remarcats().size(), 0);
    EXPECT_GT(w->VisorHtml->Remarcats().size(), 0);
    // A word that is not in the index: nothing found, nothing marked.
    w->EditBusca->setText(QStringLiteral("zzzinexistente"));
    w->Busca();
    EXPECT_TRUE(w->TexteBuscat.isEmpty());
    EXPECT_EQ(w->VisorHtmlBusqueda->FontDocument(), QStringLiteral("<html><head></head><body></body></html>"));
    EXPECT_TRUE(w->VisorHtmlBusqueda->Remarcats().isEmpty());
    EXPECT_TRUE(w->VisorHtml->Remarcats().isEmpty());
    // Two words are compared as one.
    w->EditBusca->setText(QStringLiteral("medios cobro"));
    w->Busca();
    EXPECT_TRUE(w->TexteBuscat.isEmpty());
    // Closing the panel takes the marks away.
    w->EditBusca->setText(QStringLiteral("cobro"));
    w->Busca();
    // The same button opens and closes the search panel. The word is searched again first so that
    // there are marks to take away.
    w->BtnBuscar->click();
    EXPECT_FALSE(w->CercaOberta());
    EXPECT_TRUE(w->VisorHtml->Remarcats().isEmpty());
}

TEST_F(AjudaFinestra, RoutingPicksTheWindowByTheActiveForm)
{
    TLLPreviewF preview;
    // The caller's class name decides: a TLLPreviewF gets the separate window that cannot be
    // docked, while a plain widget further down gets the main help window.
    CallHtmlHelp(HH_HELP_CONTEXT, QString(), 1500, &preview);
    ASSERT_TRUE(FinestraAjudaSolta());
    EXPECT_TRUE(FinestraAjudaSolta()->ObligaNoDocked());
    EXPECT_FALSE(FinestraAjudaSolta()->UltimCalMostrarLinksaOperacio);
    EXPECT_FALSE(FinestraAjuda());
    // Operation links are hidden in that window.
    EXPECT_TRUE(FinestraAjudaSolta()->VisorHtml->FontDocument().contains(QLatin1String("<!--<a href=\"javascript:hhctrl_")));
    // Keeps the plain address to show that a second request reuses the window and does not open
    // another.
    TZ72HELP3F* solta = FinestraAjudaSolta().data();
    CallHtmlHelp(HH_HELP_CONTEXT, QString(), 1300, &preview);
    EXPECT_EQ(FinestraAjudaSolta().data(), solta);
    EXPECT_EQ(solta->UltimHelpContext, 1300);

    QWidget altra;
    CallHtmlHelp(HH_HELP_CONTEXT, QString(), 1500, &altra);
    ASSERT_TRUE(FinestraAjuda());
    EXPECT_FALSE(FinestraAjuda()->ObligaNoDocked());
    EXPECT_TRUE(FinestraAjuda()->UltimCalMostrarLinksaOperacio);
    EXPECT_TRUE(FinestraAjuda()->VisorHtml->FontDocument().contains(QLatin1String(" <a href=\"javascript:hhctrl_1")));

    // Context 1 is the contents page; other commands open nothing.
    VisorAjudaPrograma()->CridaHelpContext(1);
    EXPECT_EQ(FinestraAjuda()->UltimHelpContext, 0);
    const TZ72HELP3F* principal = FinestraAjuda().data();
    // Neither command may change the page or replace the window, so the address and the context
    // are both compared with those before.
    VisorAjudaPrograma()->ShowHelp(QStringLiteral("cobro"));
    VisorAjudaPrograma()->DisplayTopic(QStringLiteral("idh_01500"));
    EXPECT_EQ(FinestraAjuda().data(), principal);
    EXPECT_EQ(FinestraAjuda()->UltimHelpContext, 0);

    // The contents window takes the never-docked slot and holds the main help window disabled.
    VisorAjudaPrograma()->ShowTableOfContents(false);
    ASSERT_TRUE(FinestraAjudaSolta());
    EXPECT_TRUE(FinestraAjudaSolta()->EsContingut());
    // The earlier address is only compared and never followed, since that window may already be
    // gone once the contents window takes its slot.
    EXPECT_TRUE(solta == nullptr || FinestraAjudaSolta().data() != solta);
    EXPECT_FALSE(FinestraAjuda()->isEnabled());
    // The state is checked again after pending events, in case one of them enables the main help
    // window behind the contents.
    QCoreApplication::processEvents();
    EXPECT_FALSE(FinestraAjuda()->isEnabled());
    EXPECT_TRUE(textVisor(FinestraAjudaSolta()->VisorHtmlContingut).contains(QStringLiteral("Primeros pasos")));
    EXPECT_TRUE(textVisor(FinestraAjudaSolta()->VisorHtml).contains(QStringLiteral("Bienvenido")));
    delete FinestraAjudaSolta().data();
    EXPECT_TRUE(FinestraAjuda()->isEnabled());
}

TEST_F(AjudaFinestra, F1ShowsTheFieldHintFirstThenThePage)
{
    QWidget finestra;
    // Window and field carry neighbouring numbers, 23320 and 23321, so the context shown tells
    // which of the two answered. The second field has none and must fall back to the window's.
    finestra.setProperty("HelpContext", 23320);
    auto* l = new QVBoxLayout(&finestra);
    auto* valor = new QLineEdit(&finestra);
    valor->setProperty("HelpContext", 23321);
    auto* altre = new QLineEdit(&finestra);
    l->addWidget(valor);
    l->addWidget(altre);
    finestra.show();
    // A focused widget exists only in an active window; without this, focusWidget() could be null
    // and the key would have no receiver.
    QApplication::setActiveWindow(&finestra);
    const auto premF1 = [] {
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(focus, &f1);
    };
    valor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), valor);
    // The first press shows only the small hint for the field. The second, with that hint open,
    // closes it and opens the full page.
    premF1();
    EXPECT_TRUE(HiHaHelpHint());
    EXPECT_FALSE(FinestraAjuda());
    EXPECT_TRUE(HelpHint()->HtmlViewer->toPlainText().contains(QStringLiteral("Nuevo valor del cambio global")));
    premF1();
    EXPECT_FALSE(HiHaHelpHint());
    ASSERT_TRUE(FinestraAjuda());
    EXPECT_EQ(FinestraAjuda()->UltimHelpContext, 23321);
    // A field without help of its own shows its window's page.
    QApplication::setActiveWindow(&finestra);
    altre->setFocus();
    premF1();
    EXPECT_EQ(FinestraAjuda()->UltimHelpContext, 23320);
}

TEST_F(AjudaFinestra, LinkToAnOpenWindowSelectsWithoutRunningTheMenu)
{
    QWidget forma;
    PosaTag(&forma, 21014);
    auto* l = new QVBoxLayout(&forma);
    auto* etiqueta = new QLabel(QStringLiteral("Nombre"), &forma);
    PosaTag(etiqueta, 7);
    auto* edit = new QLineEdit(&forma);
    // The tag is on the label, not on the field: looking for focus tag 7 finds the label, and its
    // buddy is what receives the focus.
    etiqueta->setBuddy(edit);
    auto* boto = new QToolButton(&forma);
    l->addWidget(etiqueta);
    l->addWidget(boto);
    l->addWidget(edit);
    // The focus starts on another control, so finding it in the edit afterwards shows that the
    // link moved it.
    boto->setFocus();
    forma.show();
    QApplication::setActiveWindow(&forma);
    SegueixEnllacPrograma(QStringLiteral("#?tagmenu=21014&tagfinestra=21014&tagfocus=7"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A focus tag that names nothing leaves the focus where it was.
    boto->setFocus();
    LocalitzaControlAjuda(&forma, 0, 99, false, 0);
    EXPECT_EQ(QApplication::focusWidget(), boto);
    // A null form must be accepted and do nothing.
    LocalitzaControlAjuda(nullptr, 0, 7, false, 0);
}

TEST_F(AjudaFinestra, WebLinksOpenTheBrowserAndNothingElseDoes)
{
    QStringList obertes;
    // Takes the place of the real browser and notes each address it is given, so the test opens
    // nothing outside.
    OnObreNavegador = [&](const QString& a) { obertes << a; };
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1500, true);
    for (const char* a : {"https://example.org/x", "file:///etc/passwd", "javascript:alert(1)"})
        emit w->VisorHtml->anchorClicked(QUrl(QString::fromLatin1(a)));
    EXPECT_EQ(obertes, QStringList({"https://example.org/x"}));
    // A topic link becomes a help request shown in the same window.
    emit w->VisorHtml->anchorClicked(QUrl(QStringLiteral("idh_01400.htm")));
    EXPECT_EQ(w->UltimHelpContext, 1400);
}

TEST_F(AjudaFinestra, AppendedTopicsEndInThreeBreaksWithoutOperationLinks)
{
    TZ72VisorHTML un;
    un.CarregaIDH(1500, true);
    // A topic loaded alone with links allowed shows its operation link. Appending another topic
    // hides the links of the whole document, this first page's included.
    EXPECT_TRUE(un.FontDocument().contains(QLatin1String(" <a href=\"javascript:hhctrl_")));
    un.ConcatenaIDH(1700);
    un.ConcatenaIDH(1400);
    const QString font = un.FontDocument();
    // Three topics are joined here by two appends, which gives two runs of breaks and three
    // closing body tags. A fourth break in a row would mean that spacing was added twice.
    EXPECT_EQ(font.count(QLatin1String("<br/><br/><br/></body>")), 2);
    EXPECT_EQ(font.count(QLatin1String("</body>")), 3);
    EXPECT_FALSE(font.contains(QLatin1String("<br/><br/><br/><br/>")));
    EXPECT_FALSE(font.contains(QLatin1String(" <a href=\"javascript:hhctrl_")));
    // All three pages have an operation link, all hidden.
    EXPECT_EQ(font.count(QLatin1String("<!--<a href=\"javascript:hhctrl_")), 3);
    EXPECT_TRUE(un.toPlainText().contains(QStringLiteral("Secciones")));
    // Gathering them at once gives the same document.
    TZ72VisorHTML junts;
    junts.CarregaIDH(1500, true);
    junts.ConcatenaIDHs({1700, 1400});
    // Source is compared with source, so both ways of gathering must agree in markup and not just
    // in visible text.
    EXPECT_EQ(junts.FontDocument(), font);
}

TEST_F(AjudaFinestra, ChapterAndPagePrintToPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("capitol.pdf"));
    // Turns the printer into a PDF writer just before use. The lambda refers to the local file
    // name, and the fixture's TearDown empties the hook.
    TZ72HELP3F::OnPreparaImpressora = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1600, true);
    w->ImprimirCapitulo1->trigger();
    int codi = -1;
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &codi);
    ASSERT_EQ(codi, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Artículos")));
    EXPECT_TRUE(text.contains(QStringLiteral("Escandallos")));
    EXPECT_FALSE(text.contains(QStringLiteral("Vendedores y camareros")));
    // Operation links are not printed with the chapter.
    EXPECT_FALSE(text.contains(QStringLiteral("Abrir los artículos")));
    // Prints to the same file again, so what is read next is this run alone: the current page
    // without the rest of its chapter.
    w->Imprimeix(false);
    const QString pagina = testsupport::RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &codi);
    EXPECT_TRUE(pagina.contains(QStringLiteral("Escandallos")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Mantenimiento de los artículos")));
}

TEST(PosicioAjuda, StoredPlacementOnALostMonitorFallsBackToTheLast)
{
    tZ72Monitors m;
    m.Geometria = {QRect(0, 0, 1000, 800), QRect(1000, 0, 2000, 1000)};
    m.AreaTreball = {QRect(0, 0, 1000, 760), QRect(1000, 0, 2000, 960)};
    m.Principal = 0;
    m.FinestraPrincipal = 0;
    // The accessors give references to program-wide values and this test has no fixture, so both
    // positions are saved here and put back at the end.
    const tZ72PosicioHelp desat = PosicioHelp();
    const tZ72PosicioHelp desatG = PosicioHelpContingut();
    const struct {
        tZ72PosicioHelp P;
        bool Contingut;
        // Stored values are fractions of the monitor in steps of 1/9999, cut down to whole pixels.
        // In the third case X 4999 on a monitor 2000 wide gives 999, which added to its left edge
        // of 1000 makes 1999. Stored sizes use the full monitor, while the two defaults use the
        // work area: 760 high and not 800.
        QRect Esperat;
    } casos[] = {
        {{0, 0, 0, 0, 0}, false, QRect(0, 0, 500, 760)},        // nothing stored: left half of the work area
        {{0, 0, 0, 0, 0}, true, QRect(100, 0, 800, 760)},       // contents: the middle eight tenths
        {{2, 4999, 1000, 4999, 5000}, false, QRect(1999, 100, 999, 500)},
        {{9, 0, 0, 9999, 9999}, false, QRect(1000, 0, 2000, 1000)},  // monitor 9 is gone: the last one
        {{0, 1000, 0, 5000, 5000}, false, QRect(100, 0, 500, 400)},  // 0: the main window's monitor
    };
    for (const auto& c : casos) {
        (c.Contingut ? PosicioHelpContingut() : PosicioHelp()) = c.P;
        // The line below resets the position after each case, so a wrong result cannot leak into
        // the next one.
        EXPECT_EQ(LimitsFinestraAjuda(c.Contingut, m), c.Esperat) << c.P.M << " " << c.P.X;
        (c.Contingut ? PosicioHelpContingut() : PosicioHelp()) = tZ72PosicioHelp();
    }
    // The way back: 500 pixels from the monitor's left edge is 500 * 9999 / 2000, cut to 2499, and
    // a width of 1000 gives 4999. Monitor index 1 is stored as 2, because 0 is kept for the main
    // window's monitor.
    const tZ72PosicioHelp p = CalculaPosicioAjuda(QRect(1500, 100, 1000, 500), 1, m);
    EXPECT_EQ(p.M, 2);
    EXPECT_EQ(p.X, 2499);
    EXPECT_EQ(p.W, 4999);
    PosicioHelp() = tZ72PosicioHelp{1, 12000, -5000, 3, 4};
    // Writing limits the values: 12000 becomes 9999 and -5000 becomes -999. Monitor 1 is written
    // as 0 here, the number that the cases above read as the main window's monitor.
    const QString xml = TextPosicioAjuda(0);
    EXPECT_TRUE(xml.contains(QLatin1String("<HelpM>0</HelpM><HelpX>9999</HelpX><HelpY>-999</HelpY>")));
    PosicioHelp() = desat;
    PosicioHelpContingut() = desatG;
}

TEST_F(AjudaFinestra, HintsArePlacedInsideTheScreenAndAboveLowButtons)
{
    QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    const QRect area = s->availableGeometry();
    const QRect pantalla = s->geometry();
    TZ72Hint h;
    // Three anchors that would push the hint off the screen: near the right edge it is shifted in,
    // near the bottom it opens above the anchor, and left of the work area it starts at its left
    // edge.
    h.ActivateHint(QRect(area.right() - 5, 10, 1, 1), QStringLiteral("Un texto bastante largo para el borde derecho"));
    EXPECT_LE(h.geometry().right(), area.right());
    EXPECT_GT(h.width(), 20);
    h.ActivateHint(QRect(10, pantalla.bottom() - 3, 1, 1), QStringLiteral("Abajo"));
    EXPECT_LT(h.geometry().bottom(), pantalla.bottom() - 3);
    h.ActivateHint(QRect(area.left() - 50, 10, 1, 1), QStringLiteral("Izquierda"));
    EXPECT_EQ(h.geometry().left(), area.left());

    // A button in the lower third: the hint opens right above it, unless in the main button bar.
    for (const char* pare : {"PanellBotons", "BarraBotons"}) {
        QWidget finestra;
        auto* panell = new QWidget(&finestra);
        panell->setObjectName(QLatin1String(pare));
        auto* boto = new QToolButton(panell);
        boto->setToolTip(QStringLiteral("Graba"));
        boto->setGeometry(0, 0, 30, 30);
        panell->setGeometry(0, 0, 200, 40);
        // Puts the window 80 pixels above the bottom of the screen, well inside the lower third
        // where the rule for buttons applies.
        finestra.setGeometry(100, pantalla.bottom() - 80, 200, 40);
        finestra.show();
        // The hint looks for its button under the mouse pointer and not at the rectangle it is
        // given, so the pointer has to be there first.
        QCursor::setPos(boto->mapToGlobal(QPoint(10, 10)));
        // The tests' platform (offscreen) moves the pointer: the hint finds its button under it.
        ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), boto) << "the platform did not move the mouse";
        const QPoint origen = boto->mapToGlobal(QPoint(0, 0));
        h.ActivateHint(QRect(origen + QPoint(5, 40), QSize(1, 1)), QStringLiteral("Graba"));
        if (QLatin1String(pare) == QLatin1String("PanellBotons")) {
            // QRect::bottom() is the last row inside the rectangle, so bottom + 1 equal to the
            // button's top means the two touch without overlapping.
            EXPECT_EQ(h.geometry().bottom() + 1, origen.y()) << (h.Ancora ? h.Ancora->metaObject()->className() : "cap") << " "
                                                             << pantalla.height() << " " << h.geometry().height();
            EXPECT_EQ(h.geometry().left(), origen.x() + 1);
        } else {
            EXPECT_NE(h.geometry().left(), origen.x() + 1);
        }
    }
}

TEST_F(AjudaFinestra, TooltipsShowInTheHintWindowAfterTheHintPause)
{
    ReiniciaConsultaNoHint();
    QWidget w;
    w.setGeometry(50, 50, 120, 40);
    w.setToolTip(QStringLiteral("<B>Grabar</B>\rGraba el registro"));
    w.show();
    QCursor::setPos(w.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), &w) << "the platform did not move the mouse";
    // A hint left visible by earlier work would make the check that nothing shows at once fail.
    AmagaHintAplicacio();
    QHelpEvent consulta(QEvent::ToolTip, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(QApplication::sendEvent(&w, &consulta));
    // Not at once: after the program's pause.
    EXPECT_TRUE(!HintAplicacio() || !HintAplicacio()->isVisible());
    QElapsedTimer t;
    t.start();
    // Events must be processed while waiting, since the hint appears from the event loop. Two
    // seconds is the limit, and the check after it sets 150 ms as the least acceptable pause.
    while (t.elapsed() < 2000 && !(HintAplicacio() && HintAplicacio()->isVisible()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(HintAplicacio() && HintAplicacio()->isVisible());
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_TRUE(HintAplicacio()->HtmlViewer->toPlainText().contains(QStringLiteral("Graba el registro")));
    // A key hides it.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&w, &tecla);
    EXPECT_FALSE(HintAplicacio()->isVisible());
}

TEST_F(AjudaFinestra, NoHintFileStopsPlainHintsOnly)
{
    QWidget w;
    w.setToolTip(QStringLiteral("Graba el registro"));
    QWidget ric;
    // The leading "+*" sets this text apart from a plain hint, and such hints still show when the
    // file is present.
    ric.setToolTip(QStringLiteral("+*<b>ficha</b>"));
    ReiniciaConsultaNoHint();
    EXPECT_TRUE(MostraHintControl(&w, QPoint(10, 10)));
    EXPECT_TRUE(HintAplicacio()->HtmlViewer->toPlainText().contains(QStringLiteral("Graba el registro")));
    QFile f(arrel.root.file(QStringLiteral("Z72_NO_HINT.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Looked up once per run: the file counts from the next start.
    EXPECT_TRUE(MostraHintControl(&w, QPoint(10, 10)));
    // Forgets the stored answer, which stands in for a restart of the program; only now does the
    // file take effect.
    ReiniciaConsultaNoHint();
    EXPECT_FALSE(MostraHintControl(&w, QPoint(10, 10)));
    EXPECT_TRUE(MostraHintControl(&ric, QPoint(10, 10)));
    // With the lookup reset and the file removed, the disabled state is the only reason left for
    // the hint not to show.
    w.setEnabled(false);
    ReiniciaConsultaNoHint();
    QFile::remove(arrel.root.file(QStringLiteral("Z72_NO_HINT.TXT")));
    EXPECT_FALSE(MostraHintControl(&w, QPoint(10, 10)));
    // The answer is kept for the whole process, so it is cleared again for the tests that follow.
    ReiniciaConsultaNoHint();
}

// Keeps the main window's first show from offering a company (a modal window).
class SenseOfertaEmpresa : public QObject {
public:
    using QObject::QObject;
    // Returning true stops this one event before the window gets it; every other event passes
    // untouched.
    bool eventFilter(QObject*, QEvent* e) override { return int(e->type()) == int(QEvent::User) + 0x468; }
};

// The product's main window with a logged-in supervisor.
class AjudaProducte : public AjudaFinestra {
protected:
    void SetUp() override
    {
        AjudaFinestra::SetUp();
        // Saved before VQInstallaDretsAcces() runs, so TearDown can put back the access-right
        // hooks that were in place.
        fHooksDesats = HooksDretsAcces();
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
        SetProgramaTancant(false);
        // The common database has to be open before the user can be checked, and the window is
        // built only after the login, so that it starts with that user's rights.
        ASSERT_TRUE(glob->ThreadPrincipal->ObraBDComu());
        ASSERT_TRUE(ValidaUsuariBDComu(*glob->ThreadPrincipal, "X", ""));
        VQInstallaDretsAcces();
        finestra = new TVQMainF(*glob->ThreadPrincipal);
        finestra->Inicialitza();
        // The filter is a child of the window it watches and is deleted with it.
        finestra->installEventFilter(new SenseOfertaEmpresa(finestra));
    }
    void TearDown() override
    {
        // Help windows close before the main window they may be docked in. The members, glob among
        // them, are destroyed only after TearDown, so the main window never outlives the thread
        // data it was built on.
        tancaFinestresAjuda();
        delete finestra;
        ProgramaAcabant = false;
        SetProgramaTancant(false);
        HooksDretsAcces() = fHooksDesats;
        AjudaFinestra::TearDown();
    }
    tZ72GLOBInstancia glob;
    TVQMainF* finestra = nullptr;
    tZ72HooksDretsAcces fHooksDesats;
};

TEST_F(AjudaProducte, EveryMenuItemsHelpResolvesToAPageWithATitle)
{
    int items = 0;
    for (QAction* a : finestra->findChildren<QAction*>()) {
        const int context = a->property("HelpContext").toInt();
        // An action without the property reads as 0 and is passed over. The count after the loop
        // makes sure that the test did not pass by finding hardly anything to check.
        if (context == 0)
            continue;
        ++items;
        QByteArray pagina;
        EXPECT_TRUE(LlegeixEntradaAjuda(DonaPaginaIDH(context), pagina)) << a->objectName().toStdString() << " " << context;
        EXPECT_TRUE(pagina.contains("<title>") && !pagina.contains("<title></title>")) << context;
    }
    EXPECT_GT(items, 45);
    // The user guide is there to be used.
    QAction* guia = finestra->AccioPerTag(1060);
    ASSERT_NE(guia, nullptr);
    EXPECT_TRUE(guia->isEnabled());
    // F1 on the main window with nothing focused: its own page.
    finestra->show();
    // Focus goes to the main window itself so that no field's context answers first; the page must
    // then be 19000, the window's own.
    QApplication::setActiveWindow(finestra);
    finestra->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(finestra, &f1);
    ASSERT_TRUE(FinestraAjuda()) << HiHaHelpHint() << " "
                                 << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
    EXPECT_EQ(FinestraAjuda()->UltimHelpContext, 19000);
}

TEST_F(AjudaProducte, DockingNeedsAWideMainWindow)
{
    finestra->show();
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    FinestraAjuda() = w;
    w->show();
    // At 1250 wide the dock button must do nothing. At 1400 the same button docks the help.
    finestra->resize(1250, 800);
    QCoreApplication::processEvents();
    w->BtnDock->click();
    EXPECT_EQ(ModePresentacioHelp(), tZ72ModeHelp_Normal);
    finestra->resize(1400, 800);
    QCoreApplication::processEvents();
    w->BtnDock->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ModePresentacioHelp(), tZ72ModeHelp_Docked);
    const QRect panell = finestra->RectSeparadorAjuda();
    // The help takes the left of the window but 1024 and the frame, and its frame line stands
    // between it and the windows.
    auto* marc = finestra->findChild<QWidget*>(QStringLiteral("PaintBoxMarcHelpDocked"));
    ASSERT_TRUE(marc);
    EXPECT_TRUE(marc->isVisible());
    // The windows keep 1024 pixels and the frame takes 30: with a central area 1400 wide, 346 are
    // left for the help and its line together.
    EXPECT_EQ(panell.width() + marc->width(), finestra->centralWidget()->width() - 1024 - 30);
    EXPECT_EQ(marc->mapToGlobal(QPoint(0, 0)).x(), panell.right() + 1);
    EXPECT_EQ(w->geometry(), panell);
    EXPECT_TRUE(finestra->BotonsAdalt());
    // Minimising the main window hides the docked help; restoring brings it back.
    finestra->showMinimized();
    QCoreApplication::processEvents();
    // isHidden() is used because it tells whether the help itself was hidden, whatever the state
    // of the main window.
    EXPECT_TRUE(w->isHidden());
    finestra->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isHidden());
    // Closing the docked help gives the main window its narrow panel back.
    w->Cerrar1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(ModePresentacioHelp(), tZ72ModeHelp_Normal);
    EXPECT_FALSE(FinestraAjuda());
    EXPECT_FALSE(finestra->BotonsAdalt());
    EXPECT_FALSE(marc->isVisible());
}

#include "AjudaFinestresTest.moc"
