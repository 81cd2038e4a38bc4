/*
 * Turns a click on each two-line button into work on the grid, the header or the footer. A click
 * packs the window's state into a tKDContextAccio, AccioBoto2Lin picks the action for the button's
 * letter, and a switch hands over to the method that carries it out. Methods that change line
 * values write the cells, bring the line engine up to date with SincronitzaMotorLinies, recompute,
 * and finish with PeuCalculaTotalsDeReixa followed by PeuPosaTotals. HaDeGravar is the shared mark
 * that the document holds changes to save. Work that needs the company's database asks Connectada
 * first.
 */
#include "KD.Operacions.VECL5.h"
// The document window's five two-line buttons: the action rules say what a click does at the
// input position, side, kind and state; this file runs each action on the window.
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.Preclients.h"
#include "KD.Operacions.Vendes.Accions.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Tractaments.Articles.KDTCEQ.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

namespace {

// Null while the global object does not exist, so a caller has to check the result or ask
// Connectada before using it.
tZ72DadesDeThread* Ctx() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// A true result also proves that Ctx() is not null; CanviaComptabilitzada relies on this when it
// dereferences the pointer.
bool Connectada()
{
    tZ72DadesDeThread* t = Ctx();
    return t && t->ConnexioEmpresa().Connected();
}

}  // namespace

// Takes a snapshot by value: an action that later moves the position or changes the state does not
// alter a context already taken. Boto2LinEClick depends on that for its follow-up questions.
kdvecl::tKDContextAccio TKDVECL::ContextAccio() const
{
    kdvecl::tKDContextAccio c;
    c.Posicio = VECLPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    c.Estat = tKDVECLEstat(int(fEstat));
    // The sign is dropped, so -12 and 12 name the same party here. Zero stands for no numbered
    // party.
    const int part = std::abs(kdvecl::LlegeixEnter(Client->text()));
    // An occasional party needs a zero number that is really written: "0" qualifies, a blank field
    // does not. isVisibleTo asks whether Empresa would show inside Panell, so the answer does not
    // depend on the window itself being on screen.
    c.ParticipantOcasional = part == 0 && !Client->text().trimmed().isEmpty() && Empresa->isVisibleTo(Panell);
    // The cheap tests come first, so the pre-customer lookup runs just for a nonzero party on a
    // sale with the database connected.
    c.Preclient = EstatCompraVenda == eVenda && part != 0 && Connectada() && EsNumeroPreclient(part, Ctx());
    c.Tracabilitat = Connectada() && TracabilitatActiva(Ctx());
    c.PeuGran = MostraPeuGran;
    return c;
}

// The row's own warehouse wins over the header's. A cell holding "3" gives 3; a blank cell, a
// missing column or a row outside the grid falls back to Almacen.
int TKDVECL::DonaMagatzemFila(int parFila) const
{
    const int c = ColumnaSlot(kdcMagatzem);
    if (c >= 0 && parFila >= 0 && parFila < Reixa->RowCount() && !Reixa->Cells(c, parFila).trimmed().isEmpty())
        return kdvecl::LlegeixEnter(Reixa->Cells(c, parFila));
    return kdvecl::LlegeixEnter(Almacen->text());
}

// --- A ----------------------------------------------------------------------------------------------

void TKDVECL::Boto2LinAClick()
{
    using A = kdvecl::tKDAccio2Lin;
    // The rules are asked again at each click, because the same button means different things as
    // the position and state change.
    switch (kdvecl::AccioBoto2Lin('A', ContextAccio())) {
    case A::ValidaLiniaComanda:
        // The editor and the row must pass validation before the grid takes the focus; a refusal
        // is signalled with a beep.
        if (Reixa->ValidaEditoriLinea(true))
            Reixa->SetFocus();
        else
            QApplication::beep();
        return;
    case A::Anticips:
        // Works as a switch: with advances shown or in use, the click returns to the plain
        // collected amount. Otherwise they open just when the footer total is nonzero and there is
        // a positive advance to use.
        if (AnticipsVisibles() || fAnticipsEnUs) {
            MostraAnticips(false);
            PosaPosicio(epImprCobr);
            EditImprCobr->setFocus();
        } else if (!PeuTotal.isZero() && ImportAnticipsMax > Money()) {
            MostraAnticips(true);
            // The largest usable advance is proposed and the rest to collect is left blank, with
            // the cursor on it for the user to fill in.
            ImprAnticips->setText(MonedaAText(ImportAnticipsMax));
            ImprResteCobrAnticips->clear();
            PosaPosicio(epImprResteCobrAnticips);
            ImprResteCobrAnticips->setFocus();
        }
        // The position may have moved above, and the buttons' actions depend on it.
        RefrescaBotonsSegonsPosicio();
        return;
    case A::CreaClient: CreaClientDesDePressupost(); return;
    case A::RepartPartides: RepartLiniesEnPartides(); return;
    case A::Recalcula: RecalculaDocument(); return;
    case A::GeneraPlantilles: ObreGeneracioDocuments(); return;
    case A::VistaStock: CanviaVistaStock(); return;
    default: return;
    }
}

void TKDVECL::RecalculaDocument()
{
    if (fEstat == etBuit || !Connectada())
        return;
    // The editor is closed before the engine reads the grid, so that the recalculation works on
    // cells and not on an open edit.
    Reixa->AmagaEditor(true);
    SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = MotorLinies();
    m.fProcesRecalcul = true;
    // The guard lowers the flag on each way out, including the early return when there is no code
    // column and an exception that leaves the method.
    const auto fi = qScopeGuard([&m] { m.fProcesRecalcul = false; });
    // The party read again, its terms applied where the agent changed.
    fDadesParticipantAplicades.clear();
    // Forgetting the terms already applied and loading the party again comes before the row loop,
    // so the rows are valued with the fresh terms. The engine is then synchronised a second time
    // to see them.
    CarregaDadesClientProveidor(false);
    SincronitzaMotorLinies();
    const int colCodi = ColumnaSlot(kdcCodi);
    if (colCodi < 0)
        return;
    Reixa->setUpdatesEnabled(false);
    try {
        // RowCount is read on each pass because gift lines can lengthen the grid while the loop
        // runs.
        for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
            // The text before validation is kept apart, since validation receives codi as a
            // variable it may rewrite; the promotion test below needs the original.
            const QString codiAbans = Reixa->Cells(colCodi, fila);
            QString codi = codiAbans;
            if (codi.trimmed().isEmpty())
                continue;
            if (m.MatriuFesValida(kdcCodi, fila, codi, true, false))
                Reixa->SetCells(colCodi, fila, codi);
            m.RecalculaBeneficiComissioFila(fila);
            // The free units of a promotion the row's article still owes become their line.
            if (EstatCompraVenda == eVenda && fila == m.DesplUltFila && codiAbans.trimmed() != m.DesplUltCodi.trimmed() &&
                !m.DesplPromoExp.isEmpty()) {
                // The gift line works through a copy of the index, and the loop goes on from
                // whatever row that copy holds afterwards. Clearing DesplPromoExp then keeps the
                // same promotion from being added again on a later row.
                int f = fila;
                m.AfegeixLiniaRegal(f);
                fila = f;
                m.DesplPromoExp.clear();
            }
        }
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    // A trailing row with nothing in it goes; one empty row ends the grid.
    const int ultima = Reixa->RowCount() - 1;
    // A row with a description but no code counts as content and stays. With four rows and the
    // last one blank, that row goes and a new one is added, giving four again; with the last one
    // filled, the grid grows to five.
    const int colDesc = ColumnaSlot(kdcDescripcio);
    if (ultima > 0 && Reixa->Cells(colCodi, ultima).trimmed().isEmpty() &&
        (colDesc < 0 || Reixa->Cells(colDesc, ultima).trimmed().isEmpty()))
        Reixa->EsborraFiles(ultima);
    Reixa->SetRowCount(Reixa->RowCount() + 1);
    Reixa->setUpdatesEnabled(true);
    HaDeGravar = true;
    Reixa->SetRow(Reixa->RowCount() - 1);
    Reixa->SetCol(colCodi);
    Reixa->SetFocus();
    Reixa->EntraACellActual();
    // Totals come last, once the rows and their number are settled.
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
}

bool TKDVECL::PotFerPasConversio(tKDPasConversio parPas)
{
    Q_UNUSED(parPas);
    return true;
}

// Makes a customer from the quotation's party by one of two routes: a numbered pre-customer is
// converted, an occasional party is created from the header fields. Both report through client and
// the step returned, and the quotation is then finished under the new number.
void TKDVECL::CreaClientDesDePressupost()
{
    if (!Connectada() || !Confirma(39708))
        return;
    const int part = std::abs(kdvecl::LlegeixEnter(Client->text()));
    const bool preclient = part != 0 && EsNumeroPreclient(part, Ctx());
    tKDDadesPreclient d;
    // The header fields are gathered for an occasional party alone; a pre-customer is identified
    // by its number and d goes in empty.
    if (!preclient) {
        d.nom = Empresa->text().trimmed();
        d.domicili = Domicilio->text().trimmed();
        d.localitat = Localidad->text().trimmed();
        d.nif = NIF->text().trimmed();
        d.descompteGeneral = Dto->text().trimmed();
        d.descomptePP = PPago->text().trimmed();
        d.venedor = Venedor->text().trimmed();
        d.magatzem = Almacen->text().trimmed();
        d.bancRemesa = Banc->text().trimmed();
        d.formaPagament = FCobra->TextSenseFormat().trimmed();
        d.divisa = Divisa->text().trimmed();
    }
    // A negative number is the sign that no customer came into being; it is tested before the
    // returned step, which then just chooses the message.
    int client = -1;
    const auto pas = [this](tKDPasConversio p) { return PotFerPasConversio(p); };
    const tKDPasConversio r =
        preclient ? ConverteixPreclientAClient(part, d, client, pas) : kdvecl::CreaClientOcasional(d, client, pas);
    if (client < 0) {
        // Nothing was committed: the quotation keeps the party it had and is not saved.
        Avisa(r == tKDPasConversio::NumeroClient && !preclient ? 93804 : 39707);
        return;
    }
    // The customer exists at this point and just the attachments failed, so the user is told and
    // the method goes on.
    if (r == tKDPasConversio::Anexos)
        AvisaError(QString::fromUtf8("El cliente %1 se ha creado, pero no se han podido copiar sus archivos adjuntos.")
                       .arg(client));
    // The read-only party block shows what the customer was made from.
    LEmpresaCte->setText(Empresa->text());
    LDomicilioCte->setText(Domicilio->text());
    LLocalidadCte->setText(Localidad->text());
    LNIFCte->setText(NIF->text());
    HaDeGravar = true;
    // A pre-customer's documents now belong to the customer: the quotation is read under its
    // number. An occasional party's quotation is still stored under party 0 until it is saved.
    if (preclient)
        Client->setText(QString::number(client));
    Reixa->SetFocus();
    Reixa->SetTopRow(0);
    Reixa->SetRow(0);
    Reixa->EntraACellActual();
    if (!preclient)
        Client->setText(QString::number(client));
    // The party kept in memory and its applied terms belong to the old number; both are emptied so
    // that the load below starts afresh with the new one.
    fParticipant = tZ72Opcions();
    fDadesParticipantAplicades.clear();
    CarregaDadesClientProveidor(false);
    BotoFINClick();
    // The header shows the customer's block in place of the occasional party's edits.
    PreparaCapcaleraClientProveidor();
    CarregaNDadesEmpAmbDadesKDCLIKDPRO();
    PosaPosicio(VECLPosicio);
}

void TKDVECL::RepartLiniesEnPartides()
{
    // The document must enter modification before a row is touched; a refusal leaves it as it was.
    if (!Connectada() || !IniciaModificacioDocument())
        return;
    HaDeGravar = true;
    SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = MotorLinies();
    try {
        for (int fila = 0; fila < Reixa->RowCount(); ++fila)
            m.RevisaIntroduccioPartida(fila);
    } catch (const Exception& e) {
        // An error leaves before GravaDocument, so a split that stopped halfway is not written by
        // this method.
        AvisaError(e.message());
        return;
    }
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    GravaDocument();
    PosaPosicio(VECLPosicio);
}

// Flips the stock view and rebuilds the grid for it. The rows of one layout do not fit the other's
// columns, so the grid is emptied first and, in the footer, the document is loaded again.
void TKDVECL::CanviaVistaStock()
{
    Reixa->AmagaEditor(false);
    // Blanking the cells is needed as well as shrinking the grid, because row 0 survives
    // SetRowCount(1) and would keep its old values.
    for (int f = 0; f < Reixa->RowCount(); ++f)
        for (int c = 0; c < Reixa->ColCount(); ++c)
            Reixa->SetCells(c, f, QString());
    Reixa->SetRowCount(1);
    CanviaQuePinta(pImport);
    // The option has to change before the grid is prepared, since the preparation lays out the
    // columns from it.
    ActivadaOpcioAlbaraStock = !ActivadaOpcioAlbaraStock;
    PreparaReixaSegonsOpcionsEspecials();
    if (VECLPosicio == epPeu && fEstat != etBuit) {
        // A purchase invoice is looked up by the number in NumeroFCO; other documents use Numero.
        const bool fco = EstatCompraVenda == eCompra && TipusDocument == eFactura;
        const QString numero = (fco ? NumeroFCO : Numero)->text().trimmed();
        CarregaDocument(CanalActual(), numero, 4, true, fco ? true : MostrarDocumentsDunSolCLIPCLPRO,
                        kdvecl::LlegeixEnter(Client->text()), SerieActual());
        PosaPosicio(epPeu);
        if (BotoINT->isEnabled() && BotoINT->isVisible())
            BotoINT->setFocus();
        return;
    }
    PosaPosicio(VECLPosicio);
}

// --- B ----------------------------------------------------------------------------------------------

void TKDVECL::Boto2LinBClick()
{
    using A = kdvecl::tKDAccio2Lin;
    switch (kdvecl::AccioBoto2Lin('B', ContextAccio())) {
    case A::Reimpressio: ObreReimpressioRang(); return;
    case A::DescompteNumerat: PosaDescompteNumerat(); return;
    // Three actions share one method, which tells the fields apart by itself.
    case A::OmpleCobrament:
    case A::OmpleAnticips:
    case A::OmpleResteCobrament: OmpleCampCobrament(); return;
    case A::CampsExtra: EditaCampsExtraLinies(); return;
    default: return;
    }
}

void TKDVECL::PosaDescompteNumerat()
{
    // Only while the editor is shown: what it holds is what the user typed.
    if (!Reixa->MostrantInplaceEdit()) {
        Reixa->EntraACellActual();
        return;
    }
    const int fila = Reixa->Row(), colDto = ColumnaSlot(kdcDto);
    if (colDto < 0)
        return;
    // The typed value is read here, before AmagaEditor closes the editor that holds it. The lambda
    // gives the rule access to the party's options by field name, with an empty text for an option
    // that is null.
    QString valor = kdvecl::DescompteNumerat(EstatCompraVenda, Reixa->ValorInplaceEdit(), [this](const QString& camp) {
        const QVariant v = fParticipant.fBuscaValorOpcio(camp);
        return v.isNull() ? QString() : MonedaAText(VariantAMoneda(v));
    });
    Reixa->AmagaEditor(false);
    // The value is checked before it reaches the cell: a refusal reopens the editor and leaves the
    // row's amounts as they were.
    if (!ReixaValidaCell(colDto, fila, valor, true)) {
        Reixa->EntraACellActual();
        return;
    }
    Reixa->SetCells(colDto, fila, valor);
    if (Connectada()) {
        SincronitzaMotorLinies();
        // Amounts first, then profit and commission, which are worked out from them.
        MotorLinies().CalculaImportsFila(fila);
        MotorLinies().RecalculaBeneficiComissioFila(fila);
    }
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    const int colQ = ColumnaSlot(kdcQuantitat);
    if (colQ >= 0)
        Reixa->SetCol(colQ);
    Reixa->EntraACellActual();
}

// --- C ----------------------------------------------------------------------------------------------

void TKDVECL::Boto2LinCClick()
{
    using A = kdvecl::tKDAccio2Lin;
    const kdvecl::tKDContextAccio c = ContextAccio();
    switch (kdvecl::AccioBoto2Lin('C', c)) {
    case A::CanviTipus:
        Client->clear();
        ObreCanviTipus();
        return;
    case A::ModificaIvas:
        // In the footer the document must first enter modification; at other positions the window
        // opens directly.
        if (c.Posicio == epPeu && !IniciaModificacioDocument())
            return;
        ObreCanviTipus();
        return;
    case A::IvaPreu: CanviaIvaPreu(); return;
    case A::MidaPeu: PeuReixaClick(); return;
    default: return;
    }
}

// Converts the current row's price between net and VAT included, in the direction the party's
// tariff asks for. At a rate of 10%, a typed 100,00 becomes 110,00 when the tariff's prices
// include VAT; otherwise a typed 110,00 becomes 100,00.
void TKDVECL::CanviaIvaPreu()
{
    if (!Reixa->MostrantInplaceEdit())
        Reixa->EntraACellActual();
    const int fila = Reixa->Row(), colPreu = ColumnaSlot(kdcPreu), colIva = ColumnaSlot(kdcTipusIva);
    if (colPreu < 0 || fila < 0 || !Connectada())
        return;
    tZ72DadesDeThread* t = Ctx();
    // The open editor takes precedence because its text may not have reached the cell yet.
    const QString text = Reixa->MostrantInplaceEdit() ? Reixa->ValorInplaceEdit() : Reixa->Cells(colPreu, fila);
    const Money v = TextAMoneda(text.trimmed());
    // Without a VAT column the row is taken as type 1.
    const int tipus = NormalitzaTipusIva(colIva >= 0 ? kdvecl::LlegeixEnter(Reixa->Cells(colIva, fila)) : 1);
    Money nou;
    // VAT can be added just on sales; on purchases this is false and the tax is taken off, rounded
    // to the decimals set in I_DEC_PREC.
    const bool ambIva = EstatCompraVenda == eVenda &&
                        PreuAmbIvaSegonsColumna(DonaColumnaPreuTarifa(fParticipant.fBuscaValorOpcio(
                                                                           QStringLiteral("C_TARIFA")).toInt()),
                                                t);
    if (ambIva)
        nou = AfegeixIvaTaula(tipus, IvasDocument, t, v);
    else
        nou = TreuIva(tipus, t->ValorINI(QStringLiteral("I_DEC_PREC")).toInt(), IvasDocument, v);
    Reixa->AmagaEditor(false);
    Reixa->SetCells(colPreu, fila, MonedaAText(nou));
    HaDeGravar = true;
    SincronitzaMotorLinies();
    MotorLinies().CalculaImportsFila(fila);
    MotorLinies().RecalculaBeneficiComissioFila(fila);
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    // On to the next stop after the amount: the code of the row it lands on.
    const int colCodi = ColumnaSlot(kdcCodi);
    // The next row must exist before the cursor goes there: from row 4 of a five-row grid, fila +
    // 1 is 5, so the grid grows to six.
    if (fila + 1 >= Reixa->RowCount())
        Reixa->SetRowCount(fila + 2);
    Reixa->SetRow(fila + 1);
    if (colCodi >= 0)
        Reixa->SetCol(colCodi);
    Reixa->EntraACellActual();
}

// --- D ----------------------------------------------------------------------------------------------

void TKDVECL::Boto2LinDClick()
{
    using A = kdvecl::tKDAccio2Lin;
    switch (kdvecl::AccioBoto2Lin('D', ContextAccio())) {
    case A::AtributLinia: CanviaAtributLinia(); return;
    case A::TallesColors: ObreTallesColors(); return;
    case A::TractamentAlbarans: ObreTractamentAlbarans(); return;
    case A::AjustPeu:
        // The position is noted before the adjustment panel takes over, and a small footer is
        // enlarged first.
        VECLAntPos = VECLPosicio;
        if (!MostraPeuGran)
            PeuReixaClick();
        MostraPanellAjustPeu();
        return;
    case A::QuePinta:
        // Steps through three views in a ring: amounts, commissions, profits, and back to amounts.
        CanviaQuePinta(QuePinta == pImport ? pComisions : (QuePinta == pComisions ? pBenefici : pImport));
        return;
    case A::ImportaComandes: ObreImportacio(kdvecl::tfi_GenAutoComandesVenda, false); return;
    case A::ImportaStockMinim: ObreImportacio(kdvecl::tfi_StockMinim, true); return;
    default: return;
    }
}

// Moves the line to its next look and stores it in the attributes cell, so the look is part of the
// document's data and marks it for saving.
void TKDVECL::CanviaAtributLinia()
{
    const int fila = Reixa->Row(), col = ColumnaSlot(kdcAtributs);
    if (fila < 0 || col < 0)
        return;
    Reixa->SetCells(col, fila, kdvecl::SeguentAtributLinia(Reixa->Cells(col, fila)));
    HaDeGravar = true;
    // The editor's font follows the line's new look.
    if (Reixa->MostrantInplaceEdit()) {
        const QString a = Reixa->Cells(col, fila);
        tZ72FontEstils estils;
        // S underlines, N makes bold and X does both; another value leaves the set empty and the
        // editor plain.
        if (a == u"S" || a == u"X")
            estils |= fsUnderline;
        if (a == u"N" || a == u"X")
            estils |= fsBold;
        Reixa->CanviaFontInplaceEdit(QString(), estils, 0);
    }
    Reixa->update();
}

// The same options object carries the question in and the answers out, so the caller reads it
// again after mrOk.
int TKDVECL::MostraTallesColors(tZ72Opcions& parOpcions)
{
    return MostraFinestraModalAmbOpcions<TKDTCEQF>(OperacioVendes, parOpcions);
}

// Replaces the current line with one line for each size and colour chosen in the dialog. The grid
// stays untouched unless the dialog ends with mrOk.
void TKDVECL::ObreTallesColors()
{
    const int fila = Reixa->Row(), colCodi = ColumnaSlot(kdcCodi), colQ = ColumnaSlot(kdcQuantitat);
    if (fila < 0 || colCodi < 0 || colQ < 0)
        return;
    const QString codi = Reixa->Cells(colCodi, fila).trimmed();
    // Code 0 is refused with a message, while a blank code ends quietly.
    if (codi == u"0") {
        Avisa(33097);
        return;
    }
    if (codi.isEmpty())
        return;
    const int colDesc = ColumnaSlot(kdcDescripcio);
    tZ72Opcions o = kdvecl::OpcionsTallesColors(EstatCompraVenda, TipusDocument, codi,
                                                colDesc >= 0 ? Reixa->Cells(colDesc, fila) : QString(),
                                                DonaMagatzemFila(fila));
    if (MostraTallesColors(o) != mrOk)
        return;
    Reixa->AmagaEditor(false);
    int actual = fila;
    Reixa->BeginUpdate();
    // Each answer fills row actual and then makes a blank row below for the next. From row 2 of
    // five, two answers fill rows 2 and 3, push the old row 3 down to row 5 and leave row 4 blank
    // with the cursor on it.
    for (const auto& [fill, quantitat] : kdvecl::RespostesTallesColors(o)) {
        Reixa->SetRow(actual);
        // The quantity is in place before the code is validated, so the validation finds it on the
        // row.
        Reixa->SetCells(colQ, actual, quantitat);
        Reixa->SetCol(colCodi);
        QString c = fill;
        if (Connectada()) {
            SincronitzaMotorLinies();
            if (MotorLinies().MatriuFesValida(kdcCodi, actual, c, false, true))
                Reixa->SetCells(colCodi, actual, c);
            // The quantity stays the one chosen on the grid.
            Reixa->SetCells(colQ, actual, quantitat);
            ReixaValidaLinea(actual, false);
        } else {
            Reixa->SetCells(colCodi, actual, c);
        }
        // An empty row after it: appended at the end, else inserted right below.
        if (actual == Reixa->RowCount() - 1)
            Reixa->SetRowCount(Reixa->RowCount() + 1);
        else {
            // Inserting below keeps the lines that followed the original one; without it the
            // second answer would overwrite them.
            Reixa->InsertaFila(actual + 1);
            for (int col = 0; col < Reixa->ColCount(); ++col)
                Reixa->SetCells(col, actual + 1, QString());
        }
        ++actual;
    }
    Reixa->EndUpdate();
    HaDeGravar = true;
    Reixa->SetRow(actual);
    Reixa->SetCol(0);
    // A failed stock refresh is reported but does not stop the totals from being brought up to
    // date.
    try {
        ActualitzaStock();
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    Reixa->EntraACellActual();
}

// --- E ----------------------------------------------------------------------------------------------

void TKDVECL::Boto2LinEClick()
{
    using A = kdvecl::tKDAccio2Lin;
    // The context is taken once, before the action, and the three questions after the switch refer
    // to that earlier state.
    const kdvecl::tKDContextAccio c = ContextAccio();
    switch (kdvecl::AccioBoto2Lin('E', c)) {
    case A::MarcaComptabilitzada: CanviaComptabilitzada(); break;
    case A::ImportaDocuments:
        ObreImportacio(EstatCompraVenda == eCompra && TipusDocument == ePressupost ? kdvecl::tfi_StockMinim
                                                                                  : kdvecl::tfi_InsertaDocuments,
                       true);
        break;
    case A::EditorComentari: ObreEditorComentari(Reixa->Row()); break;
    default: break;
    }
    if (!kdvecl::SeguimentBotoE(c))
        return;
    if (kdvecl::CanviaProformaBotoE(c))
        CanviaProforma();
    if (kdvecl::EnfocaClientBotoE(c)) {
        Client->setFocus();
        BotoPolsat = bpCap;
    }
}

void TKDVECL::CanviaComptabilitzada()
{
    // The mark can change just on a document being shown, not on one being entered or modified.
    if (fEstat != etMostra || !Connectada())
        return;
    // The mark decides whether accounting takes the invoice: only users granted it may change it.
    if (!EsSupervisor() && NivellDretUsuari(kdvecl::OperacioComptabilitzada(EstatCompraVenda)) < int(AcTotal)) {
        Avisa(93802);
        return;
    }
    // The stored value runs opposite to the flag: 0 means taken into accounting and 1 means not. A
    // marked invoice therefore goes in as 0, and the flag is set again from nou == 0.
    const int ara = FacturaComptabilitzada ? 0 : 1;
    const int nou = kdvecl::SeguentEstatComptabilitzada(ara);
    QString error;
    if (!kdvecl::GravaEstatComptabilitzada(*Ctx(), EstatCompraVenda, SerieActual(),
                                           Numero->TextSenseFormat().trimmed().toLongLong(), nou, error)) {
        Avisa(93803, {error});
        return;
    }
    // The window's flag follows the database: it changes after the write has succeeded, so a
    // failure leaves both as they were.
    FacturaComptabilitzada = nou == 0;
    PosaPosicio(VECLPosicio);
}

// Switches the captions of the operation and the date together with the flag; the literal texts
// serve as a reserve for the language's own. This method stores nothing.
void TKDVECL::CanviaProforma()
{
    PassatAProforma = !PassatAProforma;
    const auto [titol, data] = kdvecl::TextsProforma(PassatAProforma);
    LOperacio->setText(TextIdiomaOReserva(titol, PassatAProforma ? QStringLiteral("Factura proforma")
                                                                 : QStringLiteral("Presupuesto")));
    LFecha->setText(TextIdiomaOReserva(data, PassatAProforma ? QStringLiteral("Fecha proforma")
                                                             : QStringLiteral("Fecha presupuesto")));
}

// --- Lines from elsewhere -----------------------------------------------------------------------------

void TKDVECL::ObreImportacio(kdvecl::tVECLTipusFinestraInsert parTipus, bool parAmbNumero)
{
    if (!EsPosicioReixa())
        return;
    QString numero;
    const int fila = Reixa->Row(), col = ColumnaSlot(kdcCodi);
    if (parAmbNumero && fila >= 0 && col >= 0) {
        // The number typed in the code cell chooses the document; the cell is cleared.
        numero = Reixa->Cells(col, fila).trimmed();
        // A code cell starting with a digit, such as 1250, is taken as a document number and
        // emptied. A cell such as A12 is left alone and no number is passed.
        if (!numero.isEmpty() && numero.at(0).isDigit()) {
            Reixa->SetCells(col, fila, QString());
        } else {
            numero.clear();
        }
    }
    // The Control key is read at this moment and counts just for imports that accept a number.
    const bool ctrl = parAmbNumero && QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    TKDVECL5F::InsertaDocument(this, parTipus, EstatCompraVenda, int(kdvecl::LlegeixEnter(Client->text())), TipusDocument,
                               SerieActual(), numero, ctrl);
    Reixa->EntraACellActual();
}
