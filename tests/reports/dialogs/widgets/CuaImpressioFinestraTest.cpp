// The print-queue window on a company of every engine: it appears with the first queued job (behind a
// status-bar indicator where the desktop has no tray), cancels the selected waiting job, and is gone with
// the last job. And the print-info box: its two lines, colour and orientation clicks, the set-up dialog.
#include "../../printing/ServeiImpressoresProva.h"
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.CuaImpressio.h"
#include "Z72.Finestres.Main.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using empresaprova::EmpresaProva;

// Adds to the base fixture's company what a print queue needs: forty invoices to print, a printer
// on the test print service and a main window whose status bar can hold the indicator. Each test
// builds its jobs with Document(), which ties them to the company's context.
class FinestraCua : public EmpresaProva {
protected:
    QTemporaryDir dir;
    ServeiImpressoresProva servei;
    // Declared after servei, whose address it keeps, so it is destroyed first.
    std::unique_ptr<tZ72Printer> impressora;
    std::unique_ptr<QMainWindow> principal;

    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be looked at here before the company's tables are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int n = 1; n <= 40; ++n)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                                   "VALUES ('C','A',:N,:D,10,:NOM,2)"),
                    {{"N", n}, {"D", QDate(2026, 1, 1)}, {"NOM", QStringLiteral("Cliente %1").arg(n)}});
        ImpressoraProva laser;
        laser.nom = QStringLiteral("Oficina");
        laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}};
        servei.impressores = {laser};
        servei.fitxerTreballs = dir.filePath(QStringLiteral("treball-%1.pdf"));
        impressora = std::make_unique<tZ72Printer>(&servei);
        principal = std::make_unique<QMainWindow>();
        principal->statusBar();
        glob->SetFinestraPrincipal(principal.get());
    }
    void TearDown() override
    {
        // These hooks are static: one left set would still be in place when the next engine's run
        // starts.
        TZ72MainF::OnRefrescaCuaImpressio = nullptr;
        TZ72MainF::OnTreballsCuaImpressio = nullptr;
        principal.reset();
        EmpresaProva::TearDown();
    }
    // A long document: a page per invoice.
    tLLDocument* Document(const QString& nom)
    {
        // Nothing here deletes the document: the caller passes it to Imprimeix, and the queue has
        // it freed once the job is over.
        auto* doc = new tLLDocument;
        // The job reads its rows through this company context; a document without one fails as
        // soon as it is run.
        doc->ThreadZ72Ptr = &context;
        doc->Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), nom);
        auto* inf = doc->Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT F_NUM_FAC, F_NOM_CLPR FROM KDFAC ORDER BY F_NUM_FAC");
        inf->Papel.Tipo = tLLTP_DINA4;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 1;
        // The band is 1 cm high, so an A4 sheet would take many rows. The break after each one
        // makes forty pages out of forty invoices.
        det->SaltarPagDespuesImprimir = true;
        auto* f = det->Crea<tLLFormula>();
        // The name goes inside a quoted literal of the formula, so it must hold no single quote.
        // For "Primer" and invoice 7 the page reads "Primer Cliente 7".
        f->Formula = QStringLiteral("'%1 ' + F_NOM_CLPR").arg(nom);
        f->WidthCm = 10;
        return doc;
    }
};

TEST_P(FinestraCua, AppearsCancelsAWaitingJobAndDisappears)
{
    // The window reads the program's queue.
    CreaCuaImpressio(QCoreApplication::instance());
    tZ72CuaImpressio& programa = *CuaImpressio();
    EXPECT_EQ(tZ72FinestraCuaImpressio::Finestra(), nullptr);
    programa.Imprimeix(Document(QStringLiteral("Primer")), *impressora);
    programa.Imprimeix(Document(QStringLiteral("Segon")), *impressora);
    programa.Imprimeix(Document(QStringLiteral("Tercer")), *impressora);
    // The test refreshes by hand rather than waiting for a timer. This call creates the window but
    // leaves it hidden.
    tZ72FinestraCuaImpressio::RefrescaInfoImprimint();
    tZ72FinestraCuaImpressio* f = tZ72FinestraCuaImpressio::Finestra();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());
    // No tray on the offscreen desktop: the status-bar indicator opens the window.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QToolButton* indicador = principal->statusBar()->findChild<QToolButton*>(QStringLiteral("IndicadorCuaImpressio"));
    ASSERT_NE(indicador, nullptr);
    indicador->click();
    EXPECT_TRUE(f->isVisible());
    const int files = f->Reixa->rowCount();
    // Two rows are enough, as the worker may finish the first job before the grid is read.
    ASSERT_GE(files, 2);
    // A picture to look at, one per engine. The result of save is not checked, so a folder that
    // can't be written does not fail the test.
    f->grab().save(QStringLiteral("/tmp/quorva-cua-%1.png").arg(int(GetParam())));
    // Cancel the last waiting job: it never prints.
    int fila = -1;
    // The row is looked up by its text because its position depends on how many jobs are already
    // done: 2 with all three listed, 1 once the first has gone.
    for (int i = 0; i < files; ++i)
        if (f->Reixa->item(i, 0)->text() == QLatin1String("Tercer"))
            fila = i;
    // Rejects both -1, the job not found, and 0, the top row, since the job to cancel must be one
    // that waits behind another.
    ASSERT_GT(fila, 0);
    EXPECT_EQ(f->Reixa->item(0, 1)->text().isEmpty(), false);
    f->Reixa->selectRow(fila);
    f->BotoSUPClick();
    tZ72FinestraCuaImpressio::RefrescaInfoImprimint();
    bool hiEsTercer = false;
    // The window is fetched again, not reused through f, because a refresh that finds the queue
    // empty removes it. No window also means no "Tercer" row.
    if (tZ72FinestraCuaImpressio* g = tZ72FinestraCuaImpressio::Finestra())
        for (int i = 0; i < g->Reixa->rowCount(); ++i)
            hiEsTercer = hiEsTercer || g->Reixa->item(i, 0)->text() == QLatin1String("Tercer");
    EXPECT_FALSE(hiEsTercer);
    // Closing only hides it; the indicator stays while jobs wait.
    if (tZ72FinestraCuaImpressio* g = tZ72FinestraCuaImpressio::Finestra()) {
        g->BotoESCClick();
        EXPECT_FALSE(g->isVisible());
    }
    // The last job done: no window, no indicator.
    ASSERT_TRUE(testsupport::Espera([&] {
        // Refreshing inside the polled condition keeps the window in step with the queue. An empty
        // queue is not enough to stop: the worker thread must have ended too, within 60 seconds.
        tZ72FinestraCuaImpressio::RefrescaInfoImprimint();
        return programa.Count() == 0 && !programa.TeFil();
    }, 60000));
    // The last refresh in the loop ran before the counts were read and may still have seen a job,
    // so one more is needed before the window is checked.
    tZ72FinestraCuaImpressio::RefrescaInfoImprimint();
    EXPECT_EQ(tZ72FinestraCuaImpressio::Finestra(), nullptr);
    EXPECT_EQ(principal->statusBar()->findChild<QToolButton*>(QStringLiteral("IndicadorCuaImpressio")), nullptr);
    EXPECT_EQ(servei.titols.count(QStringLiteral("Tercer")), 0) << servei.titols.join(u',').toStdString();
}

// A TEST_P suite runs only once it is instantiated; this supplies its engines.
EMPRESA_PROVA_MOTORS(FinestraCua);

TEST(PrintInfoBox, LinesColourOrientationAndSetUp)
{
    // Declared first so that the global state is there before the box and is destroyed after it.
    tZ72GLOBInstancia glob;
    ServeiImpressoresProva servei;
    ImpressoraProva color, bn;
    color.nom = QStringLiteral("Color");
    color.color = true;
    color.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}};
    bn.nom = QStringLiteral("Blanco y negro");
    bn.papers = color.papers;
    servei.impressores = {color, bn};
    tZ72InfoImpre box(nullptr, &servei);
    EXPECT_EQ(box.height(), 34);
    EXPECT_EQ(box.AlturaSegonaLinia(), 16);
    // One pixel under the default height of 34 moves the second line up from 16 to 14. The height
    // is then put back, as the clicks below depend on it.
    box.resize(335, 33);
    EXPECT_EQ(box.AlturaSegonaLinia(), 14);
    box.resize(335, 34);
    EXPECT_FALSE(box.ImpressoraActivada());  // a user without a printer
    QList<tZ72InfoImpreConfiguracionsImpressoraCanviades> canvis;
    box.OnCanviadaConfiguracio = [&canvis](QObject*, tZ72InfoImpreConfiguracionsImpressoraCanviades c) { canvis << c; };
    // sendEvent delivers the press before it returns, so each result can be read on the next line.
    // The box acts on the press alone; no release is sent.
    const auto clic = [&box](int x, int y) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &e);
    };
    box.ActivaImpressora(QStringLiteral("Blanco y negro"));
    EXPECT_TRUE(box.ImpressoraActivada());
    // Both clicks share the same x; the height picks the area, 5 on the first line and 30 on the
    // second. The size of 2 also shows that choosing a printer raises no event.
    clic(330, 5);  // colour area of a printer without colour: an empty set
    clic(330, 30);  // orientation
    ASSERT_EQ(canvis.size(), 2);
    EXPECT_EQ(canvis.at(0), tZ72InfoImpreConfiguracionsImpressoraCanviades());
    EXPECT_EQ(canvis.at(1), tZ72InfoImpreConfiguracionsImpressoraCanviades(tcic_orientacio));
    EXPECT_TRUE(box.Impressora().Apaisada());
    box.ActivaImpressora(QStringLiteral("Color"));
    // The starting state is read, not assumed: the click has to flip it whichever it is.
    const bool abans = box.Impressora().EstaColorActivat();
    clic(330, 5);
    EXPECT_EQ(canvis.last(), tZ72InfoImpreConfiguracionsImpressoraCanviades(tcic_color));
    EXPECT_NE(box.Impressora().EstaColorActivat(), abans);
    // The set-up dialog cancelled: no event.
    tZ72InfoImpre::OnExecutaDialegConfig = [](tZ72Printer&) { return false; };
    const qsizetype n = canvis.size();
    clic(20, 10);
    EXPECT_EQ(canvis.size(), n);
    tZ72InfoImpre::OnExecutaDialegConfig = [](tZ72Printer&) { return true; };
    clic(20, 10);
    EXPECT_EQ(canvis.last(), tZ72InfoImpreConfiguracionsImpressoraCanviades(tcic_dialeg));
    // Static as well, so it is cleared for the tests that follow.
    tZ72InfoImpre::OnExecutaDialegConfig = nullptr;
    box.show();
    box.grab().save(QStringLiteral("/tmp/quorva-infoimpre.png"));
}

}  // namespace
