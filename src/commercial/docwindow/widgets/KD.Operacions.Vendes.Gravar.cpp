// The document window's save: the checks that send the user back to a field, then the back end
// stores the whole document in one transaction, then the window shows the stored document.
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.CanviIva.h"
#include "KD.Operacions.Vendes.Gravar.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <cstdlib>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
// Null while no GLOB exists; GravaDocument tests for that before it uses the context.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// True when each row with a code has exactly "0" and at least one such row exists. Blank codes are
// passed over: "0", "", "0" gives true, "0", "A1" gives false, and a grid of blank codes gives
// false.
bool TKDVECL::EsFacturaCompraNomesConceptes() const
{
    if (EstatCompraVenda != eCompra || TipusDocument != eFactura || ColumnaSlot(kdcCodi) < 0)
        return false;
    bool algun = false;
    for (int f = 0; f < Reixa->RowCount(); ++f) {
        const QString codi = Reixa->Cells(ColumnaSlot(kdcCodi), f).trimmed();
        if (codi.isEmpty())
            continue;
        if (codi != u"0")
            return false;
        algun = true;
    }
    return algun;
}

// Takes the values GravaDocument later compares to see whether an existing invoice has changed in
// total, payment terms, bank, date or party.
void TKDVECL::PrenDadesRebutsAnteriors()
{
    TotalAnterior = PeuTotal;
    CondicionsAnteriors = FCobra->TextSenseFormat().trimmed();
    // The bank is kept multiplied by 100 and divided again when compared: bank 12 is held as 1200.
    // Both places must change together.
    BancRemesaAnterior = int(kdvecl::LlegeixEnter(Banc->text())) * 100;
    DataFraAnterior = Data->Date().date();
    // The sign is dropped here and in the comparison, so -45 and 45 count as the same party.
    ClientAnterior = std::abs(kdvecl::LlegeixEnter(Client->text()));
}

// The save calls this back through OnConfirmaMestres, in the middle of Grava, with the names to be
// confirmed; the answer goes straight back to it.
bool TKDVECL::ConfirmaMestres(const QStringList& parMestres)
{
    return Confirma(91002, {parMestres.join(S(", "))});
}

// Runs in three stages: checks that may return early with a field or the grid focused, the save
// through tKDGravaDocument, and closing steps that also run when nothing had changed. Some
// invoices need several confirmations, and VECLPosicio tells a later call which stops have been
// made.
void TKDVECL::GravaDocument()
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || !fBackEndDocument)
        return;
    // State and change flag are taken on entry because both members change on the way, while the
    // failure path and the closing steps need the values the call began with.
    const tEstat estatEntrada = fEstat;
    const bool teniaCanvis = HaDeGravar;
    const bool nouEntrada = fEstat == etAlta;
    const bool factura = TipusDocument == eFactura;
    const bool venda = EstatCompraVenda == eVenda;
    kdvecl::tKDLinies& linies = *fLiniesReixa;
    auto tornaALaReixa = [this] {
        Reixa->SetFocus();
        Reixa->EntraACellActual();
    };

    if (HaDeGravar) {
        if (Almacen->isVisible() && Almacen->text().trimmed().isEmpty())
            Almacen->setText(S("0"));
        // A transaction another window holds on the connection is that window's: the save uses its own.
        Reixa->AmagaEditor(true);
        // `linies` refers to the window's own lines, so trimming and sorting change them in place.
        // Trailing empty rows go first, before the checks below look at the lines.
        kdvecl::TreuFilesBuidesFinals(linies);
        if (factura)
            kdvecl::OrdenaPerAlbara(linies);
        // When saving from the code column, the engine is synchronised before it is asked about
        // the special tax. Lines it generates must be in place before the VAT count and the totals
        // below.
        if (VECLPosicio == epGridCodi) {
            SincronitzaMotorLinies();
            if (MotorLinies().TaxaEspecialAplica())
                MotorLinies().GeneraLiniesTaxesEspecials();
        }
        if (factura && kdvecl::DocumentSenseLinies(linies)) {
            Avisa(39657);
            BotoINIClick();
            return;
        }
        // IvasDocument has room for three VAT rates, so a fourth in use among the lines stops the
        // save.
        if (kdvecl::NombreTipusIvaEnUs(linies) > 3) {
            Avisa(39653);
            tornaALaReixa();
            return;
        }
        // Applies to purchase documents other than invoices.
        if (!venda && !factura && kdvecl::LlegeixEnter(Numero->text()) < 0) {
            Avisa(39615);
            Numero->setFocus();
            return;
        }
        PeuCalculaTotalsDeReixa();
        // With the advances up, what is collected is the rest after them.
        const bool anticips = AnticipsVisibles();
        // Read after the totals have been worked out. The same amount serves the credit check and,
        // further down, one of two fields of the save data.
        const Money cobrat = TextAMoneda((anticips ? ImprResteCobrAnticips : EditImprCobr)->text());
        if (venda) {
            const int client = std::abs(kdvecl::LlegeixEnter(Client->text()));
            // The limit is tested against what stays unpaid: a total of 500 with 200 collected
            // passes 300. Preclients get their own message.
            if (kdvecl::SuperaLimitCredit(fParticipant, PeuTotal - cobrat)) {
                Avisa(EsNumeroPreclient(client, ctx) ? 39639 : 39638);
                tornaALaReixa();
                return;
            }
        }
        // This range test depends on the order of the position values between epImprCobr and
        // epContrapartida.
        const bool peuCobr = VECLPosicio >= epImprCobr && VECLPosicio <= epContrapartida;
        const int dies = kdvecl::DiesPrimerVenciment(FCobra->TextSenseFormat());
        // A warning only: the save goes on after it. The date comparison stands last in the
        // condition, so it runs just for new invoices with lines that meet the other tests.
        if (factura && nouEntrada && kdvecl::DocumentTeLinies(linies) &&
            (peuCobr || (!EsFacturaCompraNomesConceptes() && dies != 0)) &&
            !kdvecl::ComprovaDataFacturaAnterior(*ctx, EstatCompraVenda, SerieActual(), NumeroActual(),
                                                 Data->Date().date()))
            Avisa(39648);
        if (nouEntrada)
            MostrarDocumentsDunSolCLIPCLPRO = false;
        if (factura) {
            // VAT rates of the other side of a change, before the footer amounts.
            if (VECLPosicio < epImprCobr && SerieActual() != u"_") {
                kdvecl::tKDCanviIvaDialeg dialeg;
                dialeg.OnPregunta = [this](int t, const QStringList& a) { return Confirma(t, a); };
                // Both adaptations work on a copy, the second on what the first left. IvasDocument
                // and the totals change only if one of them reports a change and the rates really
                // differ.
                tKDPercentatgesIVA n = IvasDocument;
                const bool canvi2010 = kdvecl::CanviIVA2010_AdaptaIvaFacturaSiCal(n, Data->Date().date(),
                                                                                 tIVAMissatge_Factura, dialeg, ctx);
                const bool canvi2012 = kdvecl::CanviIVA2012_AdaptaIvaFacturaSiCal(n, Data->Date().date(),
                                                                                 tIVAMissatge_Factura, dialeg, ctx);
                if ((canvi2010 || canvi2012) && n != IvasDocument) {
                    IvasDocument = n;
                    PeuCalculaTotalsDeReixa();
                    HaDeGravar = true;
                }
            }
            // A cash invoice stops at the amount collected; the user confirms again from there.
            if (nouEntrada && VECLPosicio < epImprCobr && dies == 0) {
                PosaPosicio(epImprCobr);
                EditImprCobr->setFocus();
                return;
            }
            // The counterpart account of a purchase invoice of concept lines is asked for first.
            const bool contrapartida = EsFacturaCompraNomesConceptes();
            // Visibility is set again on each pass because the save data reads the account only
            // while the field is visible and otherwise sends 0.
            Contrapartida->setVisible(contrapartida);
            LContrapartida->setVisible(contrapartida);
            // The position test lets the second confirmation through. A new cash purchase invoice
            // of concept lines confirmed from the grid therefore stops at the collected amount,
            // then at this account, and is stored on the third confirmation.
            if (contrapartida && VECLPosicio != epModifBaseImpo && VECLPosicio != epContrapartida) {
                PosaPosicio(epContrapartida);
                Contrapartida->setFocus();
                return;
            }
        }

        // The save proper.
        kdvecl::tKDDocumentGravar d;
        // A borrowed pointer: the window keeps the table, which has to outlive the call to Grava.
        d.Importades = fTaulaImportades.get();
        d.CampsExtra = ValorsCampsAfegits;
        d.Costat = EstatCompraVenda;
        d.Tipus = TipusDocument;
        d.Nou = fEstat == etAlta;
        d.TeniaCanvis = teniaCanvis;
        d.Canal = CanalActual();
        d.Serie = SerieActual();
        d.Numero = kdvecl::LlegeixEnter(Numero->text());
        d.NumeroInternComandaVenda = kdvecl::LlegeixEnter(NumeroInternComandaVenda);
        d.NumeroInternAlbaraCompra = kdvecl::LlegeixEnter(NumeroInternAlbaraCompra);
        d.NumeracioAutomatica = EsComandaVendaAmbNumeracioAutomatica;
        d.Part = kdvecl::LlegeixEnter(Client->text());
        d.Data = Data->Date().date();
        d.NumeroFCO = NumeroFCO->text().trimmed();
        d.DataFCO = DataFacturaFCO->Date().date();
        d.ForPago = FCobra->TextSenseFormat().trimmed();
        d.DiaPagoA = DiaPagoA;
        d.DiaPagoB = DiaPagoB;
        d.Banc = kdvecl::LlegeixEnter(Banc->text());
        d.Venedor = kdvecl::LlegeixEnter(Venedor->text());
        d.Dto = TextAMoneda(Dto->text());
        d.PPago = TextAMoneda(PPago->text());
        d.DadesEmp = {Empresa->text().trimmed(), Domicilio->text().trimmed(), Localidad->text().trimmed(),
                      NIF->text().trimmed()};
        // The company name alone decides: if it is empty, all four values come from the labels, so
        // the two sources are never mixed.
        if (d.DadesEmp.Empresa.isEmpty())
            d.DadesEmp = {LEmpresaCte->text().trimmed(), LDomicilioCte->text().trimmed(),
                          LLocalidadCte->text().trimmed(), LNIFCte->text().trimmed()};
        d.Contrapartida = Contrapartida->isVisible() ? kdvecl::LlegeixEnter(Contrapartida->text()) : 0;
        d.Comptabilitzada = FacturaComptabilitzada;
        // The collected amount goes to one place. Without advances, 200 is sent as ImprCobr and
        // the other two amounts are zero; with them, ImprCobr is zero and 200 goes to
        // ImprResteCobrAnticips.
        d.ImprCobr = anticips ? Money() : cobrat;
        d.AnticipsVisibles = anticips;
        d.ImprAnticips = anticips ? TextAMoneda(ImprAnticips->text()) : Money();
        d.ImprResteCobrAnticips = anticips ? cobrat : Money();
        d.Acumulats = MotorLinies().Acumulats;
        // Must follow the copy of Acumulats, which would otherwise overwrite the footer total.
        d.Acumulats.Total = PeuTotal;
        d.NIvas = IvasDocument;
        d.Participant = fParticipant;
        d.AcumRisc = AcumRisc;
        d.AlbaraFact2 = AlbaraFact2;
        d.Programa = GLOB().Programa();
        d.Usuari = ctx->LUsuari();

        kdvecl::tKDGravaDocument grava(*ctx, *fBackEndDocument);
        grava.SegonsEsperaBloqueig = SegonsEsperaGravar();
        grava.OnConfirmaMestres = [this](const QStringList& m) { return ConfirmaMestres(m); };
        const kdvecl::tKDResultatGravar r = grava.Grava(d, *this, *this, linies);
        // A full series is reported first, then missing master records, and any other failure by
        // its step and error text. The entry state is put back, and the return skips the closing
        // steps, including the unlocking of the party.
        if (!r.Gravat) {
            // Nothing was stored: the document stays on screen as the user left it.
            if (r.SeriePlena)
                Avisa(91001);
            else if (!r.MestresInexistents.isEmpty())
                Avisa(91003, {r.MestresInexistents.join(S(", "))});
            else
                Avisa(91000, {kdvecl::NomPasGravar(r.Pas), r.Error});
            SetEstat(estatEntrada);
            tornaALaReixa();
            return;
        }
        // The number shown from here on is the one the save returns, whatever the field held
        // before.
        Numero->setText(QString::number(r.Numero));
        if (d.Canal == u"C1" || d.Canal == u"C2")
            NumeroInternComandaVenda = QString::number(r.NumeroInternComandaVenda);
        if (d.Canal == u"P2")
            NumeroInternAlbaraCompra = QString::number(r.NumeroInternAlbaraCompra);
        AlbaraFact2 = r.AlbaraFact2;
        fParticipant = r.Participant;
        // The lines hold their user-field values now; editing them goes through button B.
        if (!ValorsCampsAfegits.isEmpty())
            HiHaContingutACampsAfegits = true;
        // Cleared after the test above, which needs to know whether there were any values.
        ValorsCampsAfegits.clear();
        PrenValorsCarregats();
        // The pending stock rows went with the save: the saved lines are the new baseline.
        fStockPendent = false;
        {
            const tKDReixaStockFinestra reixa(*this);
            Stocks.CarregaKDLIN(reixa, CanalActual(), SerieActual(), NumeroActual(),
                                kdvecl::LlegeixEnter(Almacen->text()), DataStockDocument());
        }
        TotalCarregat = PeuTotal;
        // The save received the former flag in d.Comptabilitzada; from here the window treats the
        // invoice as not posted.
        if (factura)
            FacturaComptabilitzada = false;
        MostraUsuariDocument(ctx->LUsuari());
    }

    // Closing steps, also when there was nothing to save.
    SetEstat(etModificant);
    if (venda)
        DesbloquejaClient();
    else
        DesbloquejaProveidor();
    Reixa->setEnabled(PotModificarDocument());
    // Uses the entry values: fEstat no longer tells whether the document was new.
    if (teniaCanvis)
        MostraFitxaSiCreditSuperat(estatEntrada == etAlta);
    if (factura && estatEntrada != etAlta) {
        // Compares with the values of the last PrenDadesRebutsAnteriors: a total going from 100 to
        // 120, or just another date, is enough. The receipts are then opened for sales; a purchase
        // invoice only moves to the footer.
        const bool canviat = PeuTotal != TotalAnterior || FCobra->TextSenseFormat().trimmed() != CondicionsAnteriors ||
                             int(kdvecl::LlegeixEnter(Banc->text())) != BancRemesaAnterior / 100 ||
                             Data->Date().date() != DataFraAnterior ||
                             std::abs(kdvecl::LlegeixEnter(Client->text())) != ClientAnterior;
        if (canviat) {
            PosaPosicio(epPeu);
            IniciaRiscDocument();
            BotoINT->setFocus();
            if (venda)
                ObreCobramentsFactura(SerieActual(), NumeroActual(), Data->Date().date(),
                                      std::abs(kdvecl::LlegeixEnter(Client->text())));
        }
    }
    // Has to come after the comparison, which would otherwise find no difference. The next save
    // then measures its changes from this one.
    PrenDadesRebutsAnteriors();
    // A document without lines ends here. Other types clear the window and go back to the party
    // field; an invoice stays as it is, without reaching etMostra.
    if (kdvecl::DocumentSenseLinies(linies)) {
        if (!factura) {
            PosaTotEnBlanc();
            PosaPosicio(epIdentificaCliPro);
        }
        return;
    }
    if (TipusDocument == eComanda || (!venda && TipusDocument == eAlbara))
        NumeroOriginal = Numero->text();
    PosaPosicio(epPeu);
    IniciaRiscDocument();
    SetEstat(etMostra);
    HaDeGravar = false;
    // The shown document waits at the confirm button: the focus leaves the grid for it, so that
    // entering the grid again takes the stored document for change.
    BotoINT->setEnabled(true);
    if (BotoINT->isVisible())
        BotoINT->setFocus();
}
