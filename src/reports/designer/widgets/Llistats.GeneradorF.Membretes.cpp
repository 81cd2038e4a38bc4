#include "Llistats.GeneradorF.Membretes.h"

#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <optional>

namespace {
constexpr int kTextMembreteNoGravat = 94700;
}  // namespace

void PreparaDocumentMembrete(tLLDocument& parDocument, tLLEditantMembrete parMode)
{
    if (parMode == tLLem_MembreteLlistats) {
        // A list's letterhead is designed as ordinary bands: the letterhead type marks only the
        // copies put into reports, which are never stored, and would be lost on saving.
        if (parDocument.NumInformes() == 0)
            parDocument.Crea<tLLInforme>();
        for (int i = 0; i < parDocument.NumInformes(); ++i) {
            tLLBandas* bandes = parDocument.Informe(i)->Bandas;
            for (int b = 0; b < bandes->Count(); ++b)
                if (bandes->fGetBanda(b)->TipoBanda == tLLTB_MembretePagina)
                    bandes->fGetBanda(b)->TipoBanda = tLLTB_CabeceraPagina;
        }
        return;
    }
    if (parMode == tLLem_No)
        return;
    // Texts, letters and the footer are rich-text pages of a merge part.
    for (int i = 0; i < parDocument.ComponentCount(); ++i)
        if (auto* fu = dynamic_cast<tLLFusionRTF*>(parDocument.Components(i)); fu && fu->ComponentCount() > 0)
            return;
    parDocument.Crea<tLLFusionRTF>()->Crea<tLLRTF>();
}

std::function<bool(tZ72DadesDeThread&, const tLLMembreteEmpresa&, const QByteArray&, QString&)>
    OnGravaMembreteEmpresa = &GravaMembreteEmpresa;

int MostraConstructorExpressionsMembrete(tZ72Opcions& parOpcions)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    const QString taula = ctx.NomTaulaINI();
    const QString demanades = parOpcions.fBuscaValorOpcio(QStringLiteral("#tablas#")).toString().trimmed();
    if (!demanades.isEmpty() && demanades.compare(taula, Qt::CaseInsensitive) != 0)
        return MostraConstructorExpressions(0, parOpcions);
    // The settings row itself, so that the builder shows its fields with their values.
    dal::Query q(ctx.ConnexioEmpresa(), QStringLiteral("SELECT * FROM ") + taula + QStringLiteral(" {LIMIT(1)}"));
    if (!q.Open())
        return MostraConstructorExpressions(0, parOpcions);
    const tZ72HandleObjecte handle(&q);
    parOpcions.fPosaValorOpcio(QStringLiteral("#tablas#"), taula);
    parOpcions.fPosaValorOpcio(QStringLiteral("#querySQL#"), handle.Valor());
    const int r = MostraConstructorExpressions(0, parOpcions);
    q.Close();
    ctx.ConnexioEmpresa().Commit();
    return r;
}

int EditaMembreteEmpresa(int parTag, QWidget* parPare)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return QDialog::Rejected;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    tLLMembreteEmpresa m;
    if (!DadesMembreteEmpresa(parTag, GLOB().Programa2(), m))
        return QDialog::Rejected;
    const auto master = [](const QString& nom) {
        QByteArray b;
        DonaStreamLlistatMaster(nom, b);
        return b;
    };
    const QByteArray text = LlegeixMembreteEmpresa(ctx, m, master);

    tLLGeneradorF f(parPare ? parPare : QApplication::activeWindow());
    f.setObjectName(QStringLiteral("GeneradorMembrete"));
    f.DonaStreamLlistatMaster = master;
    f.OnMostraConstructorExpressions = &MostraConstructorExpressionsMembrete;
    f.IdiomaMostraIDEnllocLang = Idioma().MostraIDEnllocLang();
    auto document = std::make_unique<tLLDocument>();
    if (!text.isEmpty())
        LlegeixDocumentLlistat(*document, text, nullptr, true, nullptr);
    PreparaDocumentMembrete(*document, m.Mode);
    f.DocumentPropi = std::move(document);
    f.Document = f.DocumentPropi.get();
    f.SetEditantMembrete(m.Mode);
    // The mail queue's fields while a letter, fax or footer is designed; gone however it ends.
    std::optional<tLLDefinicioSpoolerTemporal> spooler;
    if (m.AmbSpooler)
        spooler.emplace(ctx);
    f.NomDocumentEditant = m.Master;
    // OK stores the document; a store that fails is told and the designer stays with the changes.
    f.OnAccepta = [&f, &ctx, m] {
        QString error;
        if (OnGravaMembreteEmpresa && OnGravaMembreteEmpresa(ctx, m, GravaDocumentLlistat(*f.Document), error))
            return true;
        MostraMissatge(DonaTextIdioma(kTextMembreteNoGravat) + QStringLiteral("\n") + error, mtError, mbOK, 0,
                       DonaTextIdioma(m.Tag), bdAceptar);
        return false;
    };
    f.Prepara();
    // Leaving a letterhead that was not changed asks nothing: there is nothing to lose.
    const QByteArray comObert = GravaDocumentLlistat(*f.Document);
    f.OnMissatge = [&f, comObert](int parText, int parBotons) {
        if (parText == 4003 && GravaDocumentLlistat(*f.Document) == comObert)
            return 6;
        if (parBotons == 3)
            return QMessageBox::question(&f, f.windowTitle(), f.LlegeixText(parText)) == QMessageBox::Yes ? 6 : 7;
        QMessageBox::information(&f, f.windowTitle(), f.LlegeixText(parText));
        return 1;
    };
    const int r = f.exec();
    f.BuidaSuperficie();
    return r;
}
