// A help chapter printed as the program prints it: laid out as a report document, queued on the program's
// printer and read back from the test print scheduler's printer.
#include "../reports/printing/PlanificadorCups.h"
#include "AjudaSuport.h"
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.ImpressioText.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

TDadesHelp dadesProva()
{
    TDadesHelp d;
    d.Programa = L("QUORVA");
    d.Programa2 = L("VQ");
    d.DescripcionPrograma = L("Gestión de restaurantes");
    d.Subdir = L("C:\\TOVRANE\\NN2026\\");
    return d;
}

// A text of parLinies numbered lines, several pages long.
QString TextLlarg(int parLinies)
{
    QString html = L("<h1>Capítulo de prueba</h1>");
    for (int i = 1; i <= parLinies; ++i)
        html += L("<p>Línea número %1 del capítulo</p>").arg(i);
    return html;
}

TEST(TextComDocument, EveryPageOfTheTextIsAPageOfTheReport)
{
    // Declared before glob so that it is destroyed after it, and the folder is still there while
    // the globals close.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    QTextDocument text;
    text.setHtml(TextLlarg(150));
    std::unique_ptr<tLLDocument> doc = DocumentDeText(text, L("Capítulo de prueba"), QSizeF(19.0, 27.7));
    ASSERT_NE(doc, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("capitol.pdf"));
    // Here the document writes to a device the test owns, which has to be closed before pdftotext
    // opens the same file, or buffered bytes could be missing.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(doc->InicialitzaImprimir(nullptr, doc->Opcions, tLLTDIExportPDF, &f));
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    doc->FinalitzaImprimir();
    f.close();
    // With every run of white space made one blank, a line break or page break between two words
    // cannot hide a phrase from the searches below.
    const QString llegit = PlanificadorCups::Eina(L("pdftotext"), {pdf, L("-")}).simplified();
    EXPECT_TRUE(llegit.contains(L("Capítulo de prueba"))) << llegit.toStdString();
    // Every line once, in order, none lost between pages.
    int desDe = 0;
    for (int i = 1; i <= 150; ++i) {
        const qsizetype on = llegit.indexOf(L("Línea número %1 del").arg(i), desDe);
        ASSERT_GE(on, 0) << i;
        desDe = int(on) + 1;
    }
    const QString info = PlanificadorCups::Eina(L("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(L("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 3);
    // Without a queue and an open company nothing is queued: the caller prints it itself.
    tZ72Printer impressora;
    EXPECT_FALSE(ImprimeixTextACua(text, L("Capítulo de prueba"), impressora));
}

using empresaprova::EmpresaProva;

// Joins three things the print path needs: an open company, the test scheduler's printer and an
// installed help file.
class CapitolACua : public EmpresaProva {
protected:
    PlanificadorCups cups;
    const QString cola = L("QuorvaColor");
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OBRE_PLANIFICADOR_CUPS(cups);
        // The help store is closed before the file name is set and the file installed, so nothing
        // stays open on the help of an earlier test.
        TancaMagatzemAjuda();
        PosaFitxerAjudaAplicacio(QString::fromLatin1(ajudaprova::NomAjuda));
        ASSERT_TRUE(InstallaFitxerAjuda(QStringLiteral(QUORVA_HELP_FILE), QString::fromLatin1(ajudaprova::NomAjuda)));
        InstallaAjuda(dadesProva());
        CreaCuaImpressio(QCoreApplication::instance());
        InstallaImpressioCapitolsAjuda();
        ImpressoraPrograma().ActivaImpressora(cola);
        // Choosing a printer returns nothing that is looked at here, so its name is read back;
        // otherwise a job could go to another printer.
        ASSERT_EQ(ImpressoraPrograma().NomImpressora(), cola);
    }
    void TearDown() override
    {
        // The hook is static and is emptied first, then the help is shut down, its store closed,
        // and only after that the company goes.
        TZ72HELP3F::OnImprimeixCapitol = nullptr;
        FinalitzaAjuda();
        TancaMagatzemAjuda();
        EmpresaProva::TearDown();
    }
};

TEST_P(CapitolACua, TheChapterGoesThroughThePrintQueueToThePrinter)
{
    auto* w = new TZ72HELP3F(nullptr, dadesProva());
    // Registered as the program's help window, yet still deleted by hand at the end of the test.
    FinestraAjuda() = w;
    w->CarregaHelpContext(QString(), 1600, true);
    // The scheduler's printers keep their last job; the lock of the test programs that print there keeps
    // other jobs out.
    cups.Buida(cola);
    w->ImprimirCapitulo1->trigger();
    QElapsedTimer t;
    t.start();
    // Both signs are needed: the count can reach zero while TeFil() still holds. Events are
    // processed meanwhile so that work needing the main thread can go on, and a minute is the
    // limit.
    while ((CuaImpressio()->Count() > 0 || CuaImpressio()->TeFil()) && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(CuaImpressio()->Count() > 0 || CuaImpressio()->TeFil()) << "the print queue did not empty";
    // An empty program queue only means the job was handed over; the printer's own output is
    // waited for separately.
    ASSERT_TRUE(cups.Espera(cola));
    const QString prn = cups.Fitxer(cola, "prn");
    const QString text = PlanificadorCups::Eina(L("pdftotext"), {prn, L("-")});
    EXPECT_TRUE(text.contains(L("Artículos"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Escandallos"))) << text.toStdString();
    // Absent because it belongs outside the printed chapter; the text below is that of an
    // operation link, which is not printed either.
    EXPECT_FALSE(text.contains(L("Vendedores y camareros")));
    EXPECT_FALSE(text.contains(L("Abrir los artículos")));
    delete w;
}

// One engine is enough here, as the test looks at printing and not at what the database holds.
INSTANTIATE_TEST_SUITE_P(Motors, CapitolACua, ::testing::Values(empresaprova::Motor::FirebirdIncrustat), empresaprova::NomMotor);

}  // namespace
