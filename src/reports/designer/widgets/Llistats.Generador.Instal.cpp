/*
 * Connects the designer window to the rest of the program through function hooks set at start-up.
 * An adapter class owns one window and forwards to it the document, letterheads and callbacks of a
 * report run. The preview hook runs the same document through a preview window and then gives it
 * back its former printer.
 */
#include "Llistats.Generador.Instal.h"

#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.Mestres.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The designer as the report definitions see it: the run's document stays the run's.
class tLLGeneradorLlista : public tZ72GeneradorLlista {
public:
    tLLGeneradorLlista() : f(std::make_unique<tLLGeneradorF>(QApplication::activeWindow())) {
        // The global function fills an array passed to it, while the window's hook returns one, so
        // this lambda bridges the two forms.
        f->DonaStreamLlistatMaster = [](const QString& nom) {
            QByteArray b;
            ::DonaStreamLlistatMaster(nom, b);
            return b;
        };
    }
    // A null document makes the window fall back on the document it owns, so its pointer is not
    // set to null from here.
    void SetDocument(tLLDocument* d) override { f->Document = d != nullptr ? d : f->DocumentPropi.get(); }
    tLLDocument* Document() const override { return f->Document; }
    void SetOnMostraConstructorExpressions(std::function<int(tZ72Opcions&)> h) override { f->OnMostraConstructorExpressions = std::move(h); }
    QString NomDocumentEditant() const override { return f->NomDocumentEditant; }
    void SetNomDocumentEditant(const QString& n) override { f->NomDocumentEditant = n; }
    void SetBotoPreviewActiu(bool a) override { f->BotoPreview->setEnabled(a); }
    void SetMembretes(const QByteArray& l, const QByteArray& t) override {
        f->StreamMembretesLlistes = l;
        f->StreamMembretesTextes = t;
        f->TeMembretesLlistes = true;
        // The option is read from the document the window holds at this moment, so SetDocument has
        // to come first for the run's own options to decide. The list letterhead has no such
        // condition.
        f->TeMembretesTextes = !f->Document->Opcions.ExisteixOpcio(QStringLiteral("{NoSubstituirCabeceraRTF}"));
    }
    bool ShowModal() override { return f->ShowModal() == QDialog::Accepted; }

private:
    std::unique_ptr<tLLGeneradorF> f;
};

// The document previewed from the designer, prepared again for the preview destination.
void PreviewDocument(tLLDocument& doc, QWidget* pare) {
    if (!DestinsLlista().CreaPreview) {
        QMessageBox::information(pare, pare ? pare->windowTitle() : QString(), TexteDestiNoDisponible(1));
        return;
    }
    // Every report directly under the document is set back to pending, so that one already printed
    // or previewed is processed again.
    for (int i = 0; i < doc.ComponentCount(); ++i)
        if (auto* inf = dynamic_cast<tLLInforme*>(doc.Components(i))) inf->EstatProcesImpressio = tLLepi_Pendent;
    // The document's printer is remembered because the run below is given a local one, which
    // ceases to exist when this function returns.
    tLLImpressora* abans = doc.Impressora;
    tZ72PreviewLlista* p = DestinsLlista().CreaPreview();
    std::unique_ptr<QObject> propietari(p->ObjectePreview());
    tZ72Printer impressora;
    // The preview may have no printer of its own; the local one then keeps its default
    // characteristics.
    if (tZ72Printer* pi = p->ImpressoraInfoImpre()) pi->CopiaCaracteristiques(impressora);
    try {
        if (doc.InicialitzaImprimir(doc.ConnexioSQL, doc.Opcions, tLLTDIPreview, &impressora)) {
            p->SetDocument(&doc);
            p->MostrarPautat(tLMostrarPautatNo);
            p->ShowModalInicial();
            doc.FinalitzaImprimir();
        }
    } catch (const std::exception& e) {
        // A document that cannot be run (a wrong query, a failing expression) is told; the design stays.
        QMessageBox::warning(pare, pare ? pare->windowTitle() : QString(), QString::fromUtf8(e.what()));
    }
    // The preview is destroyed here explicitly, while the local printer still exists. Left to the
    // end of the scope it would outlive that printer, since locals are destroyed in reverse order
    // of declaration.
    propietari.reset();
    doc.Impressora = abans;
}

}  // namespace

void InstallaGeneradorLlistats() {
    // Each call builds a new adapter with its own window and hands over a raw pointer; nothing
    // here keeps or deletes it.
    DestinsLlista().CreaGenerador = []() -> tZ72GeneradorLlista* { return new tLLGeneradorLlista; };
    OnConstructorExpressionsPrograma = [](tZ72Opcions& o) { return MostraConstructorExpressions(0, o); };
    OnPreviewDocumentGenerador = &PreviewDocument;
    // The rich-text bar's letterhead falls back on the built-in master.
    TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster = [](const QString& nom) {
        QByteArray b;
        ::DonaStreamLlistatMaster(nom, b);
        return b;
    };
}
