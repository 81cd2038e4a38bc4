// A report run to the screen on a real company, as the report list runs it: the preview opens, renders the
// document's 300 pages behind the thumbnails, goes to the last page, takes an answer typed on page 3 and
// prints page 3 to the test print scheduler's printer with that answer.
#include "../../reports/printing/PlanificadorCups.h"
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Util.Paths.h"

#include <QRegularExpression>

#include <QDir>
#include <QKeyEvent>
#include <QTimer>

#include <zip.h>

namespace {

using empresaprova::EmpresaProva;
// Both the preview's printer selection and the checks on the scheduler use this one queue name, so
// the job printed is the job read back.
const QString kCola = QStringLiteral("QuorvaCola");

// Smallest report definition that the two runs can pass to ExecutaDocument. It adds only a class
// name of its own; the content comes from the document named in the options.
class tDefVista : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return QStringLiteral("TDEFVISTAF"); }
};

// One page per invoice: its number and a question answered at print time.
QByteArray DocumentVista() {
    tLLDocument model;
    auto* inf = model.Crea<tLLInforme>();
    // The order by number ties invoice n to page n, which the checks rely on: page 3 has to show
    // invoice 3.
    inf->SQL = QStringLiteral("SELECT F_SERIE, F_NUM_FAC FROM KDFAC ORDER BY F_NUM_FAC");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    // An A4 page is 29.7 cm high, so a second band of 20 cm does not fit and each row starts a new
    // page. With a band of 10 cm two invoices could share a page and the page counts below would
    // no longer hold.
    det->HeightCm = 20;
    auto* f = det->Crea<tLLFormula>();
    f->Formula = QStringLiteral("'Factura ' + F_SERIE + '/' + Str(Int(F_NUM_FAC), 1)");
    f->WidthCm = 6;
    auto* p = det->Crea<tLLFormula>();
    // This text stands in the field until it is answered. If the answer were lost on the way to
    // the printer, page 3 would not match the exact text expected at the end of the test.
    p->Formula = QStringLiteral("'sin respuesta'");
    p->PreguntarAlImprimir = true;
    p->LeftCm = 8;
    p->WidthCm = 8;
    return GravaDocumentLlistat(model);
}

// Writes a new archive holding a single entry. A failed ASSERT returns from this helper only, not
// from the SetUp that called it; the fatal failure it records then keeps the test body from
// running.
void EscriuZip(const QString& parRuta, const QString& parNom, const QByteArray& parDades) {
    int err = 0;
    // ZIP_TRUNCATE drops whatever an archive at that path held, so the entry added here is the
    // only one.
    zip_t* z = zip_open(parRuta.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // The last argument, 0, leaves the buffer with the caller. libzip reads it when the archive is
    // closed, so parDades has to stay alive and unchanged until zip_close returns.
    zip_source_t* s = zip_source_buffer(z, parDades.constData(), zip_uint64_t(parDades.size()), 0);
    ASSERT_GE(zip_file_add(z, parNom.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

class PreviewExtremAExtrem : public EmpresaProva {
protected:
    PlanificadorCups cups;
    void SetUp() override {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the company is used.
        if (IsSkipped() || HasFatalFailure()) return;
        OBRE_PLANIFICADOR_CUPS(cups);
        glob->SetPrograma2(QStringLiteral("KD"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        // One statement inserts invoices 1 to 300. EXECUTE BLOCK is Firebird syntax, so this
        // fixture cannot be instantiated for MySQL as it stands.
        Executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                               "INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',:I,2); I = I + 1; END END"));
        // The entry carries the document name that the run asks for, in lower case: kdvista01
        // here, KDVISTA01 in NombreDocumento. Change both together.
        EscriuZip(QDir(InstallRoot()).filePath(QStringLiteral("vqlrm.zip")), QStringLiteral("kdvista01.docifr"), DocumentVista());
        // The destinations outlive a test, so they are put back to their defaults before the
        // preview is installed, and again in TearDown.
        DestinsLlista() = tZ72DestinsLlista();
        InstallaPreviewLlistats();
        cups.Buida(kCola);
    }
    void TearDown() override {
        DestinsLlista() = tZ72DestinsLlista();
        // The hook is a lambda holding references to locals of the test body, which are gone by
        // now; left in place, a later print would call into dead variables.
        OnExecutaPrintDialogCua = nullptr;
        EmpresaProva::TearDown();
    }
};

// sendEvent delivers the key directly and returns once it has been handled, so the caller can
// check its effect on the next line. The key goes to the widget given, whichever one has the
// focus.
void Tecla(QWidget* parOn, int parTecla, Qt::KeyboardModifiers parMod = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, parTecla, parMod);
    QApplication::sendEvent(parOn, &e);
}

TEST_P(PreviewExtremAExtrem, ThreeHundredPagesThumbnailsLastPageAndAnAnswerPrintedOnItsPage) {
    QObject propietari;
    CreaCuaImpressio(&propietari);
    // The print dialog the queue shows for a print from the preview: accepted with the page range asked.
    QString rangDemanat;
    OnExecutaPrintDialogCua = [&](TZ72PrintDialog& d) {
        rangDemanat = QStringLiteral("%1-%2").arg(d.FromPage).arg(d.ToPage);
        // Limits the job to the range read above; the check for a single printed page depends on
        // it.
        d.PrintRange = TZ72PrintDialog::prPageNums;
        return true;
    };
    bool vista = false;
    QString text, info;
    // The run shows the preview from inside its own event loops: the test acts once the preview is up.
    QTimer rellotge;
    rellotge.setInterval(20);
    QObject::connect(&rellotge, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TLLPreviewF*>(QApplication::activeModalWidget());
        // Until the preview is the active modal window, visible and with a painted page, the tick
        // does nothing and the next one, 20 ms later, looks again.
        if (w == nullptr || !w->isVisible() || w->Bitmap.isNull() || vista) return;
        // Stopped before any events are processed, since the steps below run event loops in which
        // the timer would fire again.
        rellotge.stop();
        vista = true;
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // Thumbnails on: the rest of the document is rendered behind them.
        Tecla(w, Qt::Key_F5);
        ASSERT_TRUE(w->ThumbsMostrats());
        Tecla(w, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(w->FPlanaActual, 300);
        // The jump to page 300 does not mean that the pages in between are rendered, so the cache
        // is read only after the document is complete and its thread has ended.
        ASSERT_TRUE(testsupport::Espera([&] { return w->B->EstaTotImpres() && !w->B->ThreadEnMarxa(); }, 60000));
        EXPECT_EQ(w->B->Caches.Cache->UltimaPagina(), 300);
        // The answer typed on page 3.
        w->EditNumPag->setFocus();
        w->EditNumPag->setText(QStringLiteral("3"));
        Tecla(w->EditNumPag, Qt::Key_Return);
        ASSERT_EQ(w->FPlanaActual, 3);
        ASSERT_EQ(w->Preguntes.size(), 1u);
        w->Preguntes[0]->setFocus();
        w->Preguntes[0]->setText(QStringLiteral("Entregado a Juana"));
        // Chosen before the print button is clicked, so that the job goes to the queue being
        // watched.
        w->ImpressoraInfoImpre()->ActivaImpressora(kCola);
        w->EditNumPag->setFocus();
        // The scheduler's printers are shared with other tests, whose job may land in the printer's file
        // first: the print is tried again while the file holds someone else's job.
        for (int intent = 0; intent < 3 && !text.contains(QStringLiteral("Factura A/")); ++intent) {
            cups.Buida(kCola);
            w->Imprimir->click();
            ASSERT_TRUE(cups.Espera(kCola, 60000));
            const QString prn = cups.Fitxer(kCola, "prn");
            // simplified() turns line breaks and runs of blanks into single spaces, so the two
            // fields compare as one line. The loop looks only for "Factura A/": a wrong page of
            // this report is not retried and fails the comparison below.
            text = PlanificadorCups::Eina(QStringLiteral("pdftotext"), {prn, QStringLiteral("-")}).simplified();
            info = PlanificadorCups::Eina(QStringLiteral("pdfinfo"), {prn});
        }
        Tecla(w, Qt::Key_Escape);
    });
    rellotge.start();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("KDVISTA01"));
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Facturas en pantalla"));
    tZ72DestiLlista d = tZ72DestiLlistaPantalla;
    // Returns only after the preview closes, so the timer's steps have run by then and the values
    // they stored can be checked.
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tDefVista>(), d, o);
    ASSERT_TRUE(vista);
    EXPECT_EQ(rangDemanat, QStringLiteral("3-3"));
    EXPECT_EQ(text, QStringLiteral("Factura A/3 Entregado a Juana")) << text.toStdString();
    // The word boundary matters: "Pages: 1" matches, while "Pages: 10" does not.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirebirdIncrustat, PreviewExtremAExtrem, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);


// One page per invoice with the number of invoices read by a statement of the report's own: no question, so
// the pages are rendered by the preview's worker on a company connection of its own.
QByteArray DocumentFil() {
    tLLDocument model;
    auto* inf = model.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT F_SERIE, F_NUM_FAC FROM KDFAC ORDER BY F_NUM_FAC");
    inf->Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 20;
    auto* f = det->Crea<tLLFormula>();
    // The count comes from a second statement run while the page renders, so "de 40" on a page
    // shows that the connection used there can query the company.
    f->Formula = QStringLiteral("'Factura ' + F_SERIE + '/' + Str(Int(F_NUM_FAC), 2) + ' de ' + EXEC_SQLC('SELECT COUNT(*) FROM KDFAC')");
    f->WidthCm = 10;
    return GravaDocumentLlistat(model);
}

class PreviewFilEmpresa : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        glob->SetPrograma2(QStringLiteral("KD"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        // Plain single-row inserts, which Firebird and MySQL both accept, because this fixture
        // runs on both.
        for (int i = 1; i <= 40; ++i)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',%1,2)").arg(i));
        EscriuZip(QDir(InstallRoot()).filePath(QStringLiteral("vqlrm.zip")), QStringLiteral("kdvista02.docifr"), DocumentFil());
        DestinsLlista() = tZ72DestinsLlista();
        InstallaPreviewLlistats();
    }
    void TearDown() override {
        DestinsLlista() = tZ72DestinsLlista();
        EmpresaProva::TearDown();
    }
};

// Joins the page's text records in their stored order. The bar keeps neighbouring fields apart, so
// a pattern cannot match across two of them by accident; a page without text gives an empty
// string.
QString TextsPagina(const tZ72Metafile& m) {
    QStringList t;
    for (const tZ72RegistreMeta& r : m.Registres)
        if (r.Tipus == tZ72RegistreMeta::rText) t << r.Cadena;
    return t.join(u'|');
}

TEST_P(PreviewFilEmpresa, PagesOfACompanyReportComeFromTheWorkersOwnConnection) {
    bool vista = false, ambFil = false, connexioPropia = false;
    QString darrera, tercera;
    QTimer rellotge;
    rellotge.setInterval(20);
    QObject::connect(&rellotge, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TLLPreviewF*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->isVisible() || w->Bitmap.isNull() || vista) return;
        rellotge.stop();
        vista = true;
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ambFil = w->B->Fil() != nullptr && w->B->Fil()->TeDocument();
        // Both the connection and the thread data must differ from the main thread's. This is
        // sampled while the preview is open, since the window is only looked up inside this
        // handler.
        connexioPropia = w->FDocument()->ConnexioSQL != nullptr && w->FDocument()->ConnexioSQL != &glob->ThreadPrincipal->ConnexioEmpresa() &&
                         w->FDocument()->ThreadZ72Ptr != glob->ThreadPrincipal.get();
        Tecla(w, Qt::Key_F5);
        Tecla(w, Qt::Key_PageDown, Qt::ControlModifier);
        // Read as soon as the key has been handled, with no wait: the page must already be in Meta
        // by then, even though a worker renders it.
        darrera = TextsPagina(w->B->Meta);
        w->EditNumPag->setFocus();
        w->EditNumPag->setText(QStringLiteral("3"));
        Tecla(w->EditNumPag, Qt::Key_Return);
        tercera = TextsPagina(w->B->Meta);
        Tecla(w, Qt::Key_Escape);
    });
    rellotge.start();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("KDVISTA02"));
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Facturas en pantalla"));
    tZ72DestiLlista d = tZ72DestiLlistaPantalla;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tDefVista>(), d, o);
    ASSERT_TRUE(vista);
    EXPECT_TRUE(ambFil);
    EXPECT_TRUE(connexioPropia);
    // The first 40 is the invoice on the last page and the second is the count. The blanks allowed
    // after the slash cover any padding from Str.
    EXPECT_TRUE(darrera.contains(QRegularExpression(QStringLiteral("Factura A/\\s*40\\s*de 40")))) << darrera.toStdString();
    EXPECT_TRUE(tercera.contains(QRegularExpression(QStringLiteral("Factura A/\\s*3\\s*de 40")))) << tercera.toStdString();
    // The company of this thread is still open and usable after the preview closed.
    EXPECT_TRUE(glob->ThreadPrincipal->ConnexioEmpresa().Connected());
    // A real query goes further than the Connected flag: it shows that the connection still
    // answers and that the 40 rows are there.
    dal::Query q(glob->ThreadPrincipal->ConnexioEmpresa(), QStringLiteral("SELECT COUNT(*) FROM KDFAC"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 40);
}

INSTANTIATE_TEST_SUITE_P(Motors, PreviewFilEmpresa,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor,
                                           empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

}  // namespace
