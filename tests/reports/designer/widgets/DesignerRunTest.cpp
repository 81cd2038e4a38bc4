// The designer as the design destination of a report run on a company of every engine: a user opens the
// format, adds a page footer with a label, changes a property, previews, saves with OK; the stored format
// is what the next export prints.
#include "EmpresaProva.h"
#include "Llistats.Generador.Instal.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <zip.h>

namespace {

using empresaprova::EmpresaProva;

// The list class both runs are made with. It keeps the base's constructors and overrides nothing
// but the class name, so the behaviour under test is the base's own.
class tDefDisseny : public tZ72LISRDef {
public:
    using tZ72LISRDef::tZ72LISRDef;
    QString NomClasse() const override { return L("TDEFDISSENYF"); }
};

// A preview that records the document it was given prepared.
struct PreviewDisseny : public QObject, public tZ72PreviewLlista {
    // Static because the factory creates the preview during the run and the test never holds the
    // object. The count outlives each engine's run, so the test sets it to 0 before starting.
    static inline int Mostrades = 0;
    // -1 means no document was given, which keeps that case apart from 0, a document without
    // reports.
    static inline int Informes = -1;
    tLLDocument* Doc = nullptr;
    tZ72Printer* ImpressoraInfoImpre() override { return nullptr; }
    QObject* ObjectePreview() override { return this; }
    void SetDocument(tLLDocument* d) override { Doc = d; }
    tLLDocument* FDocument() const override { return Doc; }
    void MostrarPautat(tLMostrarPautat) override {}
    // Opens no window: it counts the call, notes how many reports the document holds and returns
    // at once, so the run never waits for somebody to close a preview.
    int ShowModalInicial() override {
        ++Mostrades;
        Informes = Doc ? Doc->NumInformes() : -1;
        return 2;
    }
    int ShowModal() override { return ShowModalInicial(); }
    int LlistaCongeladaTaula() const override { return 0; }
    QString LlistaCongeladaClau() const override { return {}; }
};

// Builds the master format as file bytes: a detail band with a formula and a page header with a
// label. The query leaves F_CANAL out, and the test relies on that for a formula that cannot
// compile at first.
QByteArray DocumentFactures() {
    tLLDocument model;
    auto* inf = model.Crea<tLLInforme>();
    inf->SQL = L("SELECT F_SERIE, F_NUM_FAC FROM KDFAC ORDER BY F_SERIE, F_NUM_FAC");
    inf->Papel.Tipo = tLLTP_DINA4;
    // A new report already has a band at index 0, used here as the detail; the page header has to
    // be added.
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.6;
    auto* f = det->Crea<tLLFormula>();
    f->Formula = L("F_SERIE + '/' + Str(Int(F_NUM_FAC), 1)");
    f->WidthCm = 4;
    tLLBanda* cap = inf->AfegeixBanda(tLLTB_CabeceraPagina);
    cap->HeightCm = 1;
    auto* t = cap->Crea<tLLEtiqueta>();
    t->Textos = {L("Facturas de prueba")};
    t->WidthCm = 8;
    return GravaDocumentLlistat(model);
}

class DissenyLlista : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so without
        // this check the code below would go on without a company.
        if (IsSkipped() || HasFatalFailure()) return;
        glob->SetPrograma2(L("KD"));
        glob->SetPrograma2B(L("VQ"));
        for (int n : {1, 2, 3}) Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS) VALUES ('C','A',:N,2)"), {{"N", n}});
        int err = 0;
        // ZIP_TRUNCATE empties an archive left by an earlier run, so the master added below is its
        // only entry.
        zip_t* z = zip_open(QDir(InstallRoot()).filePath(L("vqlrm.zip")).toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        fMaster = DocumentFactures();
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it in zip_close. The bytes are therefore kept in a member and not in a
        // temporary.
        zip_source_t* s = zip_source_buffer(z, fMaster.constData(), zip_uint64_t(fMaster.size()), 0);
        ASSERT_GE(zip_file_add(z, "kdfacprova01.docifr", s, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
        // The destinations are shared by the whole process. The reset comes first because it
        // replaces the entire object and would wipe out a preview factory set before it.
        DestinsLlista() = tZ72DestinsLlista();
        InstallaGeneradorLlistats();
        DestinsLlista().CreaPreview = [] { return new PreviewDisseny; };
        classe = ClasseLlista<tDefDisseny>();
    }
    void TearDown() override {
        // Drops the test's preview factory so that later tests do not inherit it.
        DestinsLlista() = tZ72DestinsLlista();
        EmpresaProva::TearDown();
    }
    // Returned by value, so the file name added for the export does not reach the designer run.
    // Both runs name the same document, which is how the second finds what the first stored.
    tZ72Opcions Opcions() {
        tZ72Opcions o;
        o.fPosaValorOpcio(L("NombreDocumento"), L("KDFACPROVA01"));
        o.fPosaValorOpcio(L("DescripcionDocumento"), L("Facturas de prueba"));
        o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
        // The run names the rights the report-list window passes: the list's and the programmable lists'.
        o.fPosaValorOpcio(OpcioDretLlista, 17401);
        o.fPosaValorOpcio(OpcioDretLlistesProgramables, 17404);
        return o;
    }
    QByteArray fMaster;
    tZ72ClasseLlista classe;
};

TEST_P(DissenyLlista, AUserChangesTheFormatInTheDesignerAndTheListPrintsIt) {
    bool fet = false;
    QString error;
    // Both start on the failing side of their checks (0 is not below 0, -1 is not at least 0), so
    // values never filled in cannot pass.
    int abansCanal = 0, despresCanal = -1;
    // What the user does once the designer shows.
    std::function<void()> usuari = [&] {
        // The cast gives null both when no modal window is up and when it is another kind of
        // window; either way the step queues itself again in 20 ms.
        auto* f = qobject_cast<tLLGeneradorF*>(QApplication::activeModalWidget());
        if (f == nullptr) {
            QTimer::singleShot(20, usuari);
            return;
        }
        tLLInforme* inf = f->InformeMostrat;
        if (inf == nullptr) {
            // An ASSERT here would leave only the lambda, with the designer still open and the run
            // blocked. The text is kept for the test body and the dialog is closed.
            error = L("no report shown");
            f->done(QDialog::Rejected);
            return;
        }
        auto* est = f->DialegEstructura;
        // Add a page footer from the report node's menu.
        est->TreeView->clearSelection();
        est->TreeView->setCurrentItem(est->NodeDe(inf));
        est->Afegeix(8);
        tLLBanda* peu = nullptr;
        for (int i = 0; i < inf->Bandas->Count(); ++i)
            if (inf->Bandas->fGetBanda(i)->TipoBanda == tLLTB_PiePagina) peu = inf->Bandas->fGetBanda(i);
        auto* zona = f->ZonaDeBanda(peu);
        if (zona == nullptr) {
            error = L("no footer zone");
            f->done(QDialog::Rejected);
            return;
        }
        // Place a label in it and type its text in the property panel.
        f->BotoEinaClick(1);
        // Press and release at the same point: a click without a drag is enough to place the item.
        zona->PremRatoli(Qt::LeftButton, {}, 120, 20);
        zona->DeixaRatoli(Qt::LeftButton, {}, 120, 20);
        tLLPropEdit* texto = f->DialegPropietats->BuscaComponent(L("texto1"));
        if (texto == nullptr) {
            error = L("no texto1 edit");
            f->done(QDialog::Rejected);
            return;
        }
        texto->setText(L("Pie añadido en el generador"));
        // setText does not make the edit lose focus, so the exit that applies the value is called
        // by hand.
        texto->ProcessaSortida();
        tLLPropEdit* ancho = f->DialegPropietats->BuscaComponent(L("widthcm"));
        // A missing width editor is not reported here; it shows later, when the stored text lacks
        // "WidthCm = 9".
        if (ancho != nullptr) {
            ancho->setText(L("9"));
            ancho->ProcessaSortida();
        }
        // A new column in the report's query: a formula naming it compiles once the query is changed.
        auto* f2 = inf->Bandas->fGetBanda(0)->Crea<tLLFormula>();
        f2->Formula = L("F_CANAL");
        f2->LeftCm = 6;
        f->VerificaExpressions(inf);
        abansCanal = f2->fFormula_NumExpressio;
        est->TreeView->clearSelection();
        est->TreeView->setCurrentItem(est->NodeDe(inf));
        est->CanviatTreeNodeActiu();
        if (tLLPropEdit* sql = f->DialegPropietats->BuscaComponent(L("sql"))) {
            sql->setFocus();
            // Taken before setText, while text() still gives the old query; afterwards the entry
            // value and the new one would be equal.
            sql->ValorQuanEntraEditar = sql->text();
            sql->setText(L("SELECT F_SERIE, F_NUM_FAC, F_CANAL FROM KDFAC ORDER BY F_SERIE, F_NUM_FAC"));
            sql->ProcessaSortida();
        }
        // Read without another call to VerificaExpressions: changing the query must itself have
        // compiled the formula again.
        despresCanal = f2->fFormula_NumExpressio;
        // Preview, then OK.
        f->Preview();
        f->BotoINT->click();
        // Set last, so each early exit leaves it false and the ASSERT after the run prints the
        // reason.
        fet = true;
    };
    // Queued before the run because ExecutaDocument returns only after the designer closes; the
    // timer fires inside the dialog's event loop.
    QTimer::singleShot(0, usuari);
    tZ72Opcions o = Opcions();
    tZ72DestiLlista d = tZ72DestiLlistaGenerador;
    PreviewDisseny::Mostrades = 0;
    tZ72LISRDef::ExecutaDocument(classe, d, o);
    ASSERT_TRUE(fet) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(PreviewDisseny::Mostrades, 1);
    EXPECT_LT(abansCanal, 0);
    EXPECT_GE(despresCanal, 0);
    EXPECT_EQ(PreviewDisseny::Informes, 1);
    {
        // The block ends the query's life before the export starts.
        dal::Query q(*context.ConnexioComuLlistats(),
                     L("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_GRUPO='KDFACPROVA' AND D_NOMBRE='KDFACPROVA01'"));
        ASSERT_TRUE(q.Open());
        ASSERT_FALSE(q.Eof());
        const QString guardat = q.Value(0).toString();
        EXPECT_TRUE(guardat.contains(L("tLLTB_PiePagina"))) << guardat.toStdString();
        EXPECT_TRUE(guardat.contains(L("WidthCm = 9"))) << guardat.toStdString();
    }
    // The list prints the changed format.
    const QString pdf = QDir(root.path()).filePath(L("disseny.pdf"));
    tZ72Opcions e = Opcions();
    e.fPosaValorOpcio(L("{NombreFicheroExportacion}"), pdf);
    tZ72DestiLlista de = tZ72DestiLlistaExporta;
    tZ72LISRDef::ExecutaDocument(classe, de, e);
    ASSERT_TRUE(QFile::exists(pdf));
    int codi = -1;
    const QString text = testsupport::RunProgram(L("pdftotext"), {pdf, L("-")}, &codi);
    EXPECT_EQ(codi, 0);
    // The footer text is not in the master inside the zip, so finding it proves that the export
    // used the stored format.
    EXPECT_TRUE(text.contains(L("Pie añadido en el generador"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Facturas de prueba"))) << text.toStdString();
}

EMPRESA_PROVA_MOTORS(DissenyLlista);

}  // namespace
