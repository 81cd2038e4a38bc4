// The document window taking a shown document for change: entering a header field or the grid
// from the footer reads the document again, takes its party's lock and warns of the credit; the
// party's data read afresh and every line brought to the party while the document is changed; the
// pending stock rows following a new number.
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Capcalera.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <cstdlib>

namespace {

tZ72DadesDeThread* ContextPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool Connectada()
{
    tZ72DadesDeThread* t = ContextPrincipal();
    return t && t->ConnexioEmpresa().Connected();
}

}  // namespace

bool TKDVECL::IniciaModificacioDocument()
{
    // Only a shown document, entered from its footer: a document being typed or changed keeps
    // what the user has done.
    if (VECLPosicio != epPeu || fEstat != etMostra || fIniciantModificacio || !Connectada())
        return true;
    fIniciantModificacio = true;
    const auto fi = qScopeGuard([this] { fIniciantModificacio = false; });
    QPointer<QWidget> actiu = QApplication::focusWidget();
    auto alBotoINT = [this] {
        BotoINT->setEnabled(true);
        if (BotoINT->isVisible())
            BotoINT->setFocus();
    };
    // A partly loaded document is never changed: saving it would lose the lines not shown.
    if (!PotModificarDocument()) {
        Avisa(39654);
        alBotoINT();
        return false;
    }
    // The document as the header names it, read again: another workstation may have changed or
    // deleted it since it was shown.
    kdvecl::tKDCercaDocument h;
    h.Costat = EstatCompraVenda;
    h.Tipus = TipusDocument;
    h.Estat = evMostra;
    h.Client = Client->text();
    h.Serie = CSerie->text();
    h.Numero = Numero->text();
    h.NumeroFCO = EstatCompraVenda == eCompra && TipusDocument == eFactura ? NumeroFCO->text() : QString();
    h.NumeroOriginal = NumeroOriginal;
    h.ClientEnBlanc = ClientEnBlanc;
    h.Preclient = EstatCompraVenda == eVenda &&
                  EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(Client->text())), ContextPrincipal());
    kdvecl::tKDIdentificacio r;
    try {
        r = kdvecl::BuscaDocument(*ContextPrincipal(), h);
    } catch (const Exception& e) {
        AvisaError(e.message());
        r.Resultat = 0;
    }
    auto buida = [this] {
        PosaTotEnBlanc();
        PosaPosicio(epIdentificaCliPro);
        if (Client->isEnabled() && Client->isVisible())
            Client->setFocus();
    };
    if (r.Resultat == 0) {
        if (r.Missatge)
            Avisa(r.Missatge);
        buida();
        return false;
    }
    if (r.Resultat != 1) {
        Avisa(39658);
        buida();
        return false;
    }
    MostrarDocumentsDunSolCLIPCLPRO = r.ClientDonat;
    // The document is changed with the amounts in the amount column.
    CanviaQuePinta(pImport);
    const bool unPart = r.Canal == u"P3" ? false : MostrarDocumentsDunSolCLIPCLPRO;
    const int fila = Reixa->Row();
    if (!CarregaDocument(r.Canal, r.Numero, 4, true, unPart, r.Client, r.Serie)) {
        Avisa(39658);
        buida();
        return false;
    }
    if (fila >= 0 && fila < Reixa->RowCount())
        Reixa->SetRow(fila);
    // The party is held while its document is changed; another workstation holding it is named.
    if (!(EstatCompraVenda == eVenda ? BloquejaClient() : BloquejaProveidor())) {
        alBotoINT();
        return false;
    }
    AvisaRiscSuperat(false);
    if (actiu && actiu != QApplication::focusWidget() && actiu->isEnabled() && actiu->isVisible())
        actiu->setFocus();
    SetEstat(etModificant);
    return true;
}

int TKDVECL::RefrescaDadesEmpresaCliPro(const QString& parClient)
{
    if (!Connectada())
        return 1;
    kdvecl::tKDRefrescDadesEmpresa r;
    try {
        r = kdvecl::RefrescaDadesEmpresaCliPro(*ContextPrincipal(), EstatCompraVenda, parClient, fParticipant);
    } catch (const Exception& e) {
        AvisaError(e.message());
        return 1;
    }
    if (r.Canviat)
        HaDeGravar = true;
    return r.Resultat;
}

void TKDVECL::PortaLiniesAlParticipant()
{
    const int colCodi = ColumnaSlot(kdcCodi);
    if (colCodi < 0 || !Connectada())
        return;
    SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = MotorLinies();
    const int colIva = ColumnaSlot(kdcTipusIva);
    Reixa->setUpdatesEnabled(false);
    const auto repinta = qScopeGuard([this] {
        Reixa->setUpdatesEnabled(true);
        Reixa->update();
    });
    try {
        for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
            const QString codi = Reixa->Cells(colCodi, fila).trimmed();
            if (codi.isEmpty())
                continue;
            m.SincronitzaKDART(codi);
            if (colIva >= 0)
                Reixa->SetCells(colIva, fila, m.DonaIvaArticle(codi));
            m.Preu_Unit(true, fila, true);
            m.CalculaImportsFila(fila);
            m.RecalculaBeneficiComissioFila(fila);
        }
        m.PeuCalculaTotals(true);
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    PeuPosaTotals();
    PeuPosaTitols();
}

void TKDVECL::MouStockPendent(int parNumeroAnterior)
{
    if (!fStockPendent || !Connectada() || parNumeroAnterior == NumeroActual())
        return;
    try {
        Stocks.Finalitza(CanalActual(), SerieActual(), parNumeroAnterior);
        Stocks.PosaKDMOVEnBlanc();
    } catch (const Exception& e) {
        AvisaError(e.message());
        return;
    }
    ActualitzaStock();
}
