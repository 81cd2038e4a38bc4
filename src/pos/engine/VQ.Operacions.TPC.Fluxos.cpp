// Load, park and lock flows of the sale document, payment and the join of two tables.
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPC.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

int Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

QString Camp(const tZ72Opcions& parCache, const char* parNom)
{
    const QVariant v = parCache.fBuscaValorOpcio(L(parNom));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Returns the first row, or an empty list when there is none, so callers must test it before
// reading a column. A query that can't be opened raises.
QVariantList PrimeraFila(const QString& parSQL, const QVariantMap& parParams = {})
{
    dal::Query q(tVQTPC_B::Connexio(), parSQL);
    for (auto it = parParams.cbegin(); it != parParams.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().message);
    QVariantList r;
    if (!q.Eof())
        r = q.Row();
    q.Close();
    return r;
}

// Runs parFeina in one transaction of the company connection and commits it, moving the document
// counters afterwards; a failure rolls everything back and raises. A transaction the engine gave
// up (a deadlock, a row changed by another terminal meanwhile) is run again, within the bounds of
// the posting. With a transaction already open the work joins it: the caller commits.
void EnTransaccio(const std::function<void()>& parFeina, const std::function<void()>& parRestaura)
{
    dal::Connection& con = tVQTPC_B::Connexio();
    // A nested call neither commits, retries nor restores anything; all of that belongs to the
    // outermost call. PassarDocumentACobrat relies on this to store the document and its payments
    // together.
    if (con.InTransaction()) {
        parFeina();
        return;
    }
    QElapsedTimer rellotge;
    rellotge.start();
    for (int intent = 1;; ++intent) {
        if (!con.StartTransaction(tVQTPC_B::OpcionsTransaccio()))
            throw Exception(con.LastError().message);
        try {
            parFeina();
            if (!con.Commit())
                throw Exception(con.LastError().message);
        } catch (...) {
            // The error is copied before the rollback, which is another operation on the same
            // connection and could replace it.
            const dal::DbError e = con.LastError();
            con.Rollback();
            tVQTPC_B::DescartaComptadors();
            // Runs after every failed attempt, the last included, so a retry starts from the data
            // as they were and the caller isn't left with half-changed ones.
            if (parRestaura)
                parRestaura();
            const tVQLimitsComptabilitzacio& l = tVQTPC_B::LimitsComptabilitzacio;
            const bool repetible = TransaccioDesfetaBD(e, con.engine())
                                   || (con.engine() == dal::Engine::Firebird && e.message.contains(L("update conflicts")));
            // Both bounds are checked after a failure, so the first attempt always runs. With a
            // maximum of 3, the third failure is raised even if time remains.
            if (repetible && intent < l.MaxIntents && rellotge.elapsed() < l.MaxMilisegons)
                continue;
            throw;
        }
        // Counters move only once the commit has succeeded, and outside the try block, so nothing
        // here can lead to a rollback or another attempt.
        tVQTPC_B::ConfirmatsComptadors();
        return;
    }
}

}  // namespace

bool tVQTPC_Dades::PreguntaMissatge(int parId, const QStringList& parArgs)
{
    // Without a handler the answer is no, so an action that needs confirmation is not carried out.
    return OnPreguntaMissatge ? OnPreguntaMissatge(parId, parArgs) : false;
}

// Decides for both directions: OmpleReixaDesDeDocument adds VAT and LiniesDeReixa takes it off
// under this same condition, so a price survives loading and storing.
bool tVQTPC_Dades::PreusAmbIva()
{
    if (EsTiquet())
        return true;
    return PreuAmbIvaSegonsTarifa(NivellTarifaTPV(TextAEnter(VQRetornaNumeroTarifa(false))), Thread());
}

// Stored prices carry no VAT, while the grid may show it. A first pass fills the lines; a second
// one deals with components, whose price belongs to the line above them.
void tVQTPC_Dades::OmpleReixaDesDeDocument()
{
    if (!Reixa)
        return;
    tZ72DadesDeThread* th = Thread();
    const bool ambIva = PreusAmbIva();
    const QList<tVQTPC_B_DadesTPL>& linies = DocumentAparcat.Linies;
    Reixa->BeginUpdate();
    // Going through zero rows drops whatever the previous document left in the cells. At least one
    // row remains for entering lines.
    Reixa->SetRowCount(0);
    Reixa->SetRowCount(qMax(1, int(linies.size())));
    for (int r = 0; r < linies.size(); ++r) {
        const tVQTPC_B_DadesTPL& l = linies.at(r);
        const bool senseCodi = l.V_CODIGO.trimmed().isEmpty();
        S(kColTPVCodi, r, l.V_CODIGO.trimmed());
        S(kColTPVDescripcio, r, l.V_DESCRIP);
        S(kColTPVQuantitat, r, MonedaAText(l.V_CANTIDAD));
        // A line without a code has no VAT type, so its price is shown as stored.
        const Money preu = ambIva && !senseCodi ? AfegeixIvaEmpresa(l.V_TIPO_IVA, th, l.V_P_UNIT) : l.V_P_UNIT;
        S(kColTPVPreu, r, senseCodi ? (preu.isZero() ? QString() : MonedaAText(preu)) : TextPreu(preu));
        S(kColTPVUbicacio, r, l.V_UBICACIO);
        S(kColTPVIVA, r, senseCodi ? QString() : QString::number(l.V_TIPO_IVA));
        S(kColTPVDTO, r, l.V_DTO == 0 ? QString() : QString::number(l.V_DTO));
        S(kColTPVSeccio, r, senseCodi ? QString() : QString::number(l.V_SECCION));
        S(kColTPVImpCom, r, l.V_IMP_COM.isZero() ? QString() : MonedaAText(l.V_IMP_COM));
        S(kColTPVImpBen, r, l.V_IMP_BEN.isZero() ? QString() : MonedaAText(l.V_IMP_BEN));
        S(kColTPVDescripcioAmb_, r, l.V_DESCRIP_);
        if (!senseCodi)
            PosaImportLinea(Reixa, r);
    }
    // Components of a menu or combination: the composite code from the first component whose
    // section the menu accumulates in price onwards, their own price apart, no price or amount.
    bool acumula = false;
    for (int r = 0; r < linies.size(); ++r) {
        // A line that is not a component closes the group, so the next menu decides again whether
        // it accumulates.
        if (!EsLiniaComponentBarrejaoCombinat(r)) {
            acumula = false;
            continue;
        }
        // The head is the nearest line above that is neither a component nor an observation;
        // observations may stand between a menu and its components.
        int capcalera = r - 1;
        while (capcalera >= 0 && (EsLiniaComponentBarrejaoCombinat(capcalera) || EsLiniaObservacio(capcalera)))
            --capcalera;
        const QString compost = capcalera >= 0 ? C(kColTPVCodi, capcalera).trimmed() : QString();
        if (!acumula && !compost.isEmpty())
            acumula = tVQTPC_B::ComprovarSiBarrejaAcumulaPreu(compost, TextAEnter(C(kColTPVSeccio, r)));
        S(kColTPVCodiCompost, r, acumula ? compost : QString());
        // The component's price is worked out again as unit price by quantity.
        // AplicaReglesQuantitat later divides it by the quantity to get the unit price back.
        if (SincronitzaKDART(C(kColTPVCodi, r)))
            S(kColTPVPreuComponent, r, MonedaAText(MultiplicaMoneda(Preu_Unit(false, r), M(kColTPVQuantitat, r))));
        // Cleared last, because the first pass filled both cells for components too.
        S(kColTPVPreu, r, QString());
        S(kColTPVImport, r, QString());
    }
    Reixa->EndUpdate();
}

// The reverse of OmpleReixaDesDeDocument: reads the grid into lines with prices without VAT.
// Component and composite columns are not carried over, as loading works them out again.
QList<tVQTPC_B_DadesTPL> tVQTPC_Dades::LiniesDeReixa()
{
    QList<tVQTPC_B_DadesTPL> r;
    if (!Reixa)
        return r;
    tZ72DadesDeThread* th = Thread();
    const bool ambIva = PreusAmbIva();
    int ultima = Reixa->GetRowCount() - 1;
    // Only empty rows at the end are dropped; one between two lines is kept, so the lines hold
    // their positions.
    while (ultima >= 0 && Reixa->EstaFilaBuida(ultima))
        --ultima;
    for (int f = 0; f <= ultima; ++f) {
        tVQTPC_B_DadesTPL l;
        // Codes longer than 13 characters and descriptions longer than 30 are cut.
        l.V_CODIGO = C(kColTPVCodi, f).trimmed().left(13);
        l.V_DESCRIP = C(kColTPVDescripcio, f).left(30);
        l.V_TIPO_IVA = TextAEnter(C(kColTPVIVA, f));
        l.V_DTO = TextAEnter(C(kColTPVDTO, f));
        l.V_CANTIDAD = M(kColTPVQuantitat, f);
        l.V_P_UNIT = M(kColTPVPreu, f);
        // Four decimals let the shown price come back on loading: 10.00 at 21% is kept as 8.2645
        // and gives 10.00 again, while 8.26 would give 9.99.
        if (ambIva && !l.V_CODIGO.isEmpty())
            l.V_P_UNIT = TreuIvaEmpresa(l.V_TIPO_IVA, 4, th, l.V_P_UNIT);
        l.V_SECCION = TextAEnter(C(kColTPVSeccio, f));
        l.V_IMP_COM = M(kColTPVImpCom, f);
        l.V_IMP_BEN = M(kColTPVImpBen, f);
        r.append(l);
    }
    return r;
}

tVQTPC_ResultatCarrega tVQTPC_Dades::FerCarregaDocumentSegonsTaulaoClient(tTPC_BDireccio parDireccio, int parNumTaula,
                                                                          int parNumClient, int parNumAparcat)
{
    VendaMostrador = false;
    // With a salesperson chosen, the search is limited to their documents when moving to another
    // document without permission to change other people's, or when no salesperson is preassigned.
    // The value -1 means no limit.
    const bool filtra = VenedorCambrerEscollit >= 0
                        && ((parDireccio != tTPCF_Igual && !VenedorCambrerEscollitPotRectificarAltres)
                            || !VenedorPreasignat);
    const int filtre = filtra ? VenedorCambrerEscollit : -1;
    tVQTPC_B_DadesDocumentAparcat doc;
    bool trobat = false;
    // With neither table nor customer, parNumAparcat identifies the document directly, and
    // direction and salesperson are not used.
    if (parNumTaula == -1 && parNumClient == -1)
        trobat = tVQTPC_B::CarregaDocumentSegonsID(parNumAparcat, doc);
    else if (EstatVolnikQuelm() == eQuelm)
        trobat = tVQTPC_B::CarregaDocumentSegonsTaula(parNumTaula, parNumAparcat, parDireccio, filtre, doc);
    else
        trobat = tVQTPC_B::CarregaDocumentSegonsClient(parNumClient, parNumAparcat, parDireccio, filtre, doc);
    if (!trobat)
        return rcTPC_NoCarregat;
    const tVQTPC_B_DadesTPV& c = doc.Capcalera;
    if (parNumClient != -1)
        SincronitzaKDCLI(c.V_CLIENTE);
    // An exact search by table or customer opens another salesperson's document only with
    // permission. The other directions accept whatever the search found. A refusal comes before
    // the model is assigned, so the document on screen stays.
    const bool pren = parDireccio == tTPCF_Igual_SegonsNumeroAparcat || parDireccio == tTPCF_Anterior
                      || parDireccio == tTPCF_Seguent || VenedorCambrerEscollit < 0
                      || c.V_VEN_CAM == VenedorCambrerEscollit || VenedorCambrerEscollitPotRectificarAltres;
    if (!pren) {
        SincronitzaKDVEN(c.V_VEN_CAM);
        QString nom = Camp(CacheVEN, "V_NOMBRE");
        if (nom.isEmpty())
            nom = QString::number(c.V_VEN_CAM);
        // The cache was moved to the other salesperson only to read their name, so it goes back to
        // the chosen one.
        SincronitzaKDVEN(VenedorCambrerEscollit);
        MostraMissatge(57125, {nom});
        return rcTPC_AltraVenedorCambrer;
    }
    ffEstat = eTPC_Carregat;
    DocumentAparcat = doc;
    // A second copy of what is stored. DocumentCanviatPerAltreTerminal compares the database with
    // it to tell whether another terminal has written since.
    DocumentGuardat = doc;
    DadesEmpresa.Numero = c.V_CLIENTE;
    DadesEmpresa.Empresa = c.V_NOMBRE;
    DadesEmpresa.Domicili = c.V_DOMICILI;
    DadesEmpresa.Localitat = c.V_LOCALID;
    DadesEmpresa.NIF = c.V_NIF;
    DadesEmpresa.Dto = c.V_DTO_GRAL;
    DadesEmpresa.PP = c.V_DTO_PP;
    DadesEmpresa.Remesa = c.V_REM_BCO;
    DadesEmpresa.FormaPago = c.V_FOR_PAGO;
    DadesEmpresa.Idioma = c.V_IDIOMA;
    DadesEmpresa.TipusOperacio = c.V_TIP_DOC;
    DadesEmpresa.SerieFactura = c.V_SER_FAC;
    pVenedorCambrerDocument = c.V_VEN_CAM;
    Acumulats.Total = c.V_TOTAL;
    pHabitacio = c.V_HABITACI;
    pCliHot = c.V_CLI_HOT;
    // Table 0 becomes empty text, which is how storing recognises a document without a table.
    pTaula = c.V_MESA != 0 ? QString::number(c.V_MESA) : QString();
    SincronitzaKDCLI(c.V_CLIENTE);
    if (LObsArticulo && fModus == moNormalExecucio) {
        LObsArticulo->Text = QString::number(c.V_NUM_CAP);
        LObsArticulo->Vermell = false;
    }
    OmpleReixaDesDeDocument();
    PeuCalculaTotals(true);
    PeuPosaTotals();
    // The customer display: nothing for a reserved or paid document, its total otherwise.
    PintarDisplay(EstatDocument() == etReserva || EstatDocument() == etCobrat ? tmBuit : tmTotal, -1, Money());
    if (EstatVolnikQuelm() == eQuelm) {
        if (Reixa)
            PosaTitolPrimersSegons(Reixa->GetRowCount() - 1);
        if (c.V_MESA != 0 && VenedorCambrerEscollit >= 0 && SincronitzaKDMES_M(c.V_MESA))
            VQTPVGuardaZonaASessioVenedorZona(VenedorCambrerEscollit, Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))));
    }
    return rcTPC_Carregat;
}

// Works on a copy of the document and replaces the model only once the copy is stored. A call
// inside an open transaction joins it, and the caller then has to restore the model if the commit
// fails.
void tVQTPC_Dades::FerGravaDocument(tEstatDocumentTPV parNouEstat, int parNumTaula, int parPersones)
{
    tZ72DadesDeThread* th = Thread();
    MostraInformacioClient();
    const bool restaurant = EstatVolnikQuelm() == eQuelm;
    std::unique_ptr<tVQElaboracio> cuina;
    if (restaurant && parNouEstat <= etFacturat && tVQElaboracio::Actiu()) {
        cuina = std::make_unique<tVQElaboracio>();
        // Calculated now, while DocumentAparcat still has the lines of the last store to compare
        // with. The result is printed only after the database work, so a failed store sends
        // nothing to the kitchen.
        cuina->CalculaElaboracions(*this);
    }
    const tVQTPC_B_DadesTPV guardada = DocumentAparcat.Capcalera;
    // An invoiced or paid document whose total changes leaves a record in the cash. It needs a
    // stored number and a previous total other than zero, so a new document leaves none.
    const bool traca = (guardada.V_ESTADO == etFacturat || guardada.V_ESTADO == etCobrat) && guardada.V_NUM_CAP != 0
                       && !guardada.V_TOTAL.isZero() && guardada.V_TOTAL != Acumulats.Total;

    // Starting from the current document keeps the header fields that are not assigned below, such
    // as its number.
    tVQTPC_B_DadesDocumentAparcat doc = DocumentAparcat;
    tVQTPC_B_DadesTPV& c = doc.Capcalera;
    c.V_SER_FAC = DadesEmpresa.SerieFactura;
    // A ticket on a table uses the invoice series when I_FACT_TIC is I, instead of the one in the
    // company data.
    if (DadesEmpresa.TipusOperacio == etdTPV_Ticket && !pTaula.trimmed().isEmpty()
        && ValorOpcio(th, L("I_FACT_TIC")).trimmed().toUpper() == u"I")
        c.V_SER_FAC = ValorOpcio(th, L("I_SER_FACT")).trimmed();
    c.V_MESA = parNumTaula;
    c.V_CLIENTE = DadesEmpresa.Numero;
    c.V_NOMBRE = DadesEmpresa.Empresa;
    c.V_DOMICILI = DadesEmpresa.Domicili;
    c.V_LOCALID = DadesEmpresa.Localitat;
    c.V_NIF = DadesEmpresa.NIF;
    c.V_DTO_GRAL = DadesEmpresa.Dto;
    c.V_DTO_PP = DadesEmpresa.PP;
    c.V_REM_BCO = DadesEmpresa.Remesa;
    c.V_FOR_PAGO = DadesEmpresa.FormaPago;
    c.V_VEN_CAM = pVenedorCambrerDocument;
    c.V_PERSONAS = parPersones;
    c.V_IDIOMA = DadesEmpresa.Idioma;
    c.V_TOTAL = Acumulats.Total;
    c.V_HABITACI = pHabitacio;
    c.V_CLI_HOT = pCliHot;
    doc.Linies = LiniesDeReixa();

    SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
    const int magatzem = MultiMagatzemActiu(th) ? DonaMagatzemClientVenedor(CacheCLI_VEN()) : 0;
    OmpleTaulaIvas(th, NIvas);
    const Money irpf = CacheCLI.ExisteixOpcio(L("C_RET_IRPF")) ? VariantAMoneda(CacheCLI.fBuscaValorOpcio(L("C_RET_IRPF")))
                                                                : Money();
    const QString classeIva = Camp(CacheCLI, "C_CL_IVA");
    tExplotacio explotacio{};
    const bool ambIva = PreusAmbIva();
    const int decimals = DonaDecimalsPreu(th);
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r) {
        if (C(kColTPVCodi, r).trimmed().isEmpty())
            continue;
        Money import = M(kColTPVImport, r);
        // The breakdown by section is kept without VAT, so amounts that include it are reduced
        // with each line's own type.
        if (ambIva)
            import = TreuIvaEmpresa(TextAEnter(C(kColTPVIVA, r)), decimals, th, import);
        explotacio[size_t(SlotExplotacio(TextAEnter(C(kColTPVSeccio, r))))] += import;
    }
    for (Money& m : explotacio)
        m = ArrodoneixA2Decimals(m);

    tEstatDocumentTPV estat = parNouEstat;
    // Below invoiced, the lines decide the state, not the caller. With lines the document is
    // occupied. Without them it is deleted, except on restaurant tables where it is not a ticket
    // or nothing had been loaded: there it stays as a reservation.
    if (parNouEstat < etFacturat) {
        if (!doc.Linies.isEmpty()) {
            estat = etOcupat;
        } else if (!restaurant || (DadesEmpresa.TipusOperacio == etdTPV_Ticket && ffEstat != eTPC_Buit)) {
            // A document that was never stored has nothing to delete and is only cleared from
            // memory.
            if (c.V_NUM_CAP != 0)
                EnTransaccio([&] { tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA); }, {});
            DocumentAparcat.Buida();
            DocumentGuardat.Buida();
            ffEstat = eTPC_Buit;
            if (cuina)
                cuina->ImprimeixResultatCalculsElaboracions(*this);
            return;
        } else {
            estat = etReserva;
        }
    }
    // Storing may change the copy, so each retry starts again from this one.
    const tVQTPC_B_DadesDocumentAparcat linies = doc;
    // What was stored, read back as any later read will find it (the columns round what the screen
    // holds), in the transaction that stores it: once it commits, the model holds the stored
    // document before anything else can fail. A link lost at the next statement then leaves the
    // model as stored, and the lock taken again on connecting again finds the document unchanged.
    tVQTPC_B_DadesDocumentAparcat llegit;
    EnTransaccio(
        [&] {
            if (traca)
                tVQTPC_B::GravaModificacioDocumentACaixa(guardada, guardada.V_TIP_DOC, pVenedorCambrerDocument);
            tVQTPC_B::GravaDocument(doc, DadesEmpresa.TipusOperacio, estat, magatzem, explotacio, Acumulats, classeIva,
                                    irpf);
            // If the document can't be read back, the stored copy is left empty and not with part
            // of a reading.
            if (!tVQTPC_B::CarregaDocumentSegonsID(doc.Capcalera.V_NUM_CAP, llegit))
                llegit.Buida();
        },
        [&] { doc = linies; });
    ffEstat = eTPC_Carregat;
    // The baseline for later comparisons is the document as read from the database; the model
    // assigned below keeps the lines as shown, which may differ by rounding.
    DocumentGuardat = llegit;
    // The model keeps the lines it showed: they are the kitchen's baseline for the next park.
    doc.Linies = linies.Linies;
    DocumentAparcat = doc;
    // A stored document that changed table affects two places on the floor plan: the table it left
    // and the one it now occupies.
    if (restaurant && guardada.V_NUM_CAP != 0 && guardada.V_MESA != c.V_MESA) {
        tVQTPC_B::RefrescaStatusTaulaAPlanell(guardada.V_MESA);
        tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
    }
    if (cuina)
        cuina->ImprimeixResultatCalculsElaboracions(*this);
    if (restaurant && c.V_MESA != 0 && VenedorCambrerEscollit >= 0 && SincronitzaKDMES_M(c.V_MESA))
        VQTPVGuardaZonaASessioVenedorZona(VenedorCambrerEscollit, Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))));
}

// Adds the grid's lines to a document that already exists, numbering from parLinia. It has its own
// loop because a retry here must change the line number, which repeating the same work would not
// do.
void tVQTPC_Dades::FerGravarAjuntantDocumentsClientVenedor(int parNumeroDocument, int parLinia)
{
    tVQTPC_B_DadesDocumentAparcat doc;
    doc.Capcalera.V_NUM_CAP = parNumeroDocument;
    doc.Linies = LiniesDeReixa();
    dal::Connection& con = tVQTPC_B::Connexio();
    for (int intent = 1;; ++intent) {
        if (!con.StartTransaction(tVQTPC_B::OpcionsTransaccio()))
            throw Exception(con.LastError().message);
        try {
            tVQTPC_B::GravaKDTPL(doc, parLinia);
            if (!con.Commit())
                throw Exception(con.LastError().message);
            return;
        } catch (...) {
            const dal::DbError e = con.LastError();
            con.Rollback();
            // A repeated key means that line number is already taken. If 12 is in use the next
            // attempt starts at 13, up to the maximum of attempts; other errors are raised at
            // once.
            if (!EsClauRepetidaBD(e, con.engine()) || intent >= tVQTPC_B::LimitsComptabilitzacio.MaxIntents)
                throw;
            ++parLinia;
        }
    }
}

// True means the caller may go on, not that the lock is held: there may be nothing to lock, or the
// user may have chosen to continue despite another user's lock. Only this last case sets
// parBloquejatAltraUsuariIContinuar.
bool tVQTPC_Dades::BloquejaPerDocumentAparcat(bool& parBloquejatAltraUsuariIContinuar)
{
    parBloquejatAltraUsuariIContinuar = false;
    const int num = DocumentAparcat.Capcalera.V_NUM_CAP;
    // A document without a number has never been stored, so there is no record to lock. A lock
    // already held is not asked for again.
    if (GLOB().Programa2B() == u"PW" || num == 0 || (Bloqueig && Bloqueig->HiHaAlgunBloqueig()))
        return true;
    if (!Bloqueig) {
        Bloqueig = std::make_unique<tZ72BDLock>();
        Bloqueig->OnPerdut = [this](const QString& parId) {
            if (OnBloqueigPerdut)
                OnBloqueigPerdut(parId);
        };
        // Taken again after a lost connection, but changed meanwhile by another terminal: nothing
        // of this screen is written over it; the window is told as when the lock was lost.
        Bloqueig->OnRepres = [this](const QString& parId) {
            if (!DocumentCanviatPerAltreTerminal())
                return true;
            Bloqueig->Release_Lock();
            if (OnBloqueigPerdut)
                OnBloqueigPerdut(parId);
            return false;
        };
    }
    // Bloqueja2PerDocumentAparcat builds its identifier in the same way, so both locks name a
    // document alike, for example cap=125.
    const QString id = L("cap=") + QString::number(num);
    if (Bloqueig->Get_Lock(id, tZ72BD_Empresa, GLOB().LUsuari()))
        return true;
    const QString qui = Bloqueig->Get_QuiBloqueja(id, tZ72BD_Empresa).trimmed();
    if (!PreguntaMissatge(57106, {qui}))
        return false;
    parBloquejatAltraUsuariIContinuar = true;
    return true;
}

void tVQTPC_Dades::DesBloquejaPerDocumentAparcat()
{
    // The lock object is kept after releasing, with its callbacks, and serves for the next
    // document.
    if (Bloqueig)
        Bloqueig->Release_Lock();
}

// A second lock, independent of the first, so that another document can be held while the current
// one stays locked. The caller isn't told whether the answer comes from a lock or from the user
// choosing to continue.
bool tVQTPC_Dades::Bloqueja2PerDocumentAparcat(int parNumCap)
{
    if (GLOB().Programa2B() == u"PW" || parNumCap == 0 || (Bloqueig2 && Bloqueig2->HiHaAlgunBloqueig()))
        return true;
    if (!Bloqueig2)
        Bloqueig2 = std::make_unique<tZ72BDLock>();
    const QString id = L("cap=") + QString::number(parNumCap);
    if (Bloqueig2->Get_Lock(id, tZ72BD_Empresa, GLOB().LUsuari()))
        return true;
    return PreguntaMissatge(57107, {Bloqueig2->Get_QuiBloqueja(id, tZ72BD_Empresa).trimmed()});
}

void tVQTPC_Dades::DesBloqueja2PerDocumentAparcat()
{
    if (Bloqueig2)
        Bloqueig2->Release_Lock();
}

bool tVQTPC_Dades::DocumentCanviatPerAltreTerminal()
{
    const int num = DocumentAparcat.Capcalera.V_NUM_CAP;
    if (num == 0)
        return false;
    tVQTPC_B_DadesDocumentAparcat ara;
    // A document that is no longer in the database counts as changed. One never stored can't have
    // been changed by anyone and was ruled out above.
    if (!tVQTPC_B::CarregaDocumentSegonsID(num, ara))
        return true;
    // The comparison uses the copy read back when loading or storing, not the lines on screen, so
    // edits still to be stored don't look like another terminal's.
    return !MateixDocumentGuardat(ara, DocumentGuardat);
}

bool tVQTPC_Dades::EstatTaulaCanviatPerAltreTerminal(const QString& parNumTaula)
{
    if (EstatVolnikQuelm() != eQuelm || parNumTaula.trimmed().isEmpty())
        return false;
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=:pMESA"));
    q.SetParam(L("pMESA"), TextAEnter(parNumTaula));
    if (!q.Open())
        throw Exception(q.LastError().message);
    bool facturat = false, cobrat = false;
    // A table may have several documents, so all are read before deciding.
    for (; !q.Eof(); q.Next()) {
        const tEstatDocumentTPV e = EstatDocumentTPVDeLletra(q.Value(0).toString());
        facturat = facturat || e == etFacturat;
        cobrat = cobrat || e == etCobrat;
    }
    q.Close();
    const tEstatDocumentTPV meu = DocumentAparcat.Capcalera.V_ESTADO;
    // Only progress beyond the own state counts: an open document is affected by one invoiced or
    // paid at the table, an invoiced one only by one paid, and a paid one by none.
    const bool canviat = (meu < etFacturat && (facturat || cobrat)) || (meu == etFacturat && cobrat);
    if (canviat)
        MostraMissatge(57127);
    return canviat;
}

bool tVQTPC_Dades::TestDataUsuariDinsExercici()
{
    const QDateTime data = GLOB().DataUsuari();
    // The year of the user's date must match the working year; an invalid date is refused with the
    // same message.
    if (data.isValid() && data.date().year() == TextAEnter(Thread()->Exercici()))
        return true;
    MostraMissatge(57100);
    return false;
}

bool tVQTPC_Dades::MultiplesDocumentsObertsTPV(int parNumTaula)
{
    const QVariantList r =
        PrimeraFila(L("SELECT COUNT(KDTPV.V_NUM_CAP) FROM KDTPV WHERE V_MESA=:pMESA"), {{L("pMESA"), parNumTaula}});
    return !r.isEmpty() && Enter(r.at(0)) > 1;
}

bool tVQTPC_Dades::Client0TeFacturaAparcada(int& parIdCapcalera)
{
    // The lowest number is taken if there are several. With none, the method returns false and
    // leaves parIdCapcalera as it was.
    const QVariantList r = PrimeraFila(L("SELECT V_NUM_CAP FROM KDTPV WHERE (V_CLIENTE=0) AND (V_TIP_DOC='F') "
                                         "ORDER BY V_NUM_CAP {LIMIT(1)}"));
    if (r.isEmpty())
        return false;
    parIdCapcalera = Enter(r.at(0));
    return true;
}

// Only warns and never stops the store. Customer 0 and customers without a limit are passed over.
void tVQTPC_Dades::MostraInformacioClient()
{
    const int client = DadesEmpresa.Numero;
    if (client == 0 || !SincronitzaKDCLI(client))
        return;
    Money limit = VariantAMoneda(CacheCLI.fBuscaValorOpcio(L("C_CRED_CON")));
    // A limit stored as negative counts by its size, so -500 works as 500. Zero means no limit.
    if (limit < Money())
        limit = -limit;
    if (limit <= Money())
        return;
    const Money risc = VariantAMoneda(CacheCLI.fBuscaValorOpcio(L("C_RIESGO")));
    // Reaching the limit exactly is accepted: with a limit of 500 and a risk of 450, a total of 50
    // passes and one of 60 gives the warning.
    if (risc + Acumulats.Total <= limit)
        return;
    // Just one notice is given: the window's own handler, else the default one, else a plain
    // message.
    if (OnMostraRiscClient)
        OnMostraRiscClient(client, risc, limit);
    else if (OnMostraRiscClientPerDefecte)
        OnMostraRiscClientPerDefecte(client, risc, limit);
    else
        MostraMissatge(57128, {MonedaAText(risc), MonedaAText(limit)});
}

// Storing as paid, recording payments and removing the document form one transaction, so a failure
// can't leave a payment without its document.
void tVQTPC_Dades::PassarDocumentACobrat(int parNumTaula, int parPersones, const tVQTPC_Cobraments* parCobraments)
{
    const tVQTPC_B_DadesDocumentAparcat abans = DocumentAparcat;
    // The stored document is read back inside the posting's transaction: rolled back, it is again
    // what was stored before, or the next lock taken again would find it changed by another terminal.
    const tVQTPC_B_DadesDocumentAparcat guardatAbans = DocumentGuardat;
    const tTPC_Estat estatAbans = ffEstat;
    const auto restaura = [&] {
        DocumentAparcat = abans;
        DocumentGuardat = guardatAbans;
        ffEstat = estatAbans;
    };
    try {
        EnTransaccio(
            [&] {
                // This call finds the transaction open and joins it, so nothing is final until the
                // outer commit. It also sets the model, which is why restaura is needed.
                FerGravaDocument(etCobrat, parNumTaula, parPersones);
                const tVQTPC_B_DadesTPV& c = DocumentAparcat.Capcalera;
                if (parCobraments)
                    tVQTPC_B::GravaCobramentsTPC(c, Acumulats, *parCobraments);
                // A paid document stays only if it is the last one on a restaurant table. The
                // count runs after storing and includes this document, so more than 1 means others
                // remain there.
                if (EstatVolnikQuelm() == eVolnik || c.V_MESA == 0 || MultiplesDocumentsObertsTPV(c.V_MESA))
                    tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
            },
            restaura);
    } catch (...) {
        // EnTransaccio doesn't restore when it joins a transaction opened by someone else, so it
        // is done here too; doing it twice gives the same result.
        restaura();
        throw;
    }
}

// Moves the lines of the current document to the document at the target table. A failure with the
// session still open is shown and returns false; with a closed one it is raised again.
bool tVQTPC_Dades::RutinaJuntarTaules(int parTaulaDesti)
{
    try {
        tVQTPC_B::CanviarLiniesDeTaula(DocumentAparcat.Capcalera.V_NUM_CAP, parTaulaDesti,
                                       VQRetornaNumeroTarifa(EsTiquet()));
    } catch (const Exception& e) {
        // The lines moved in one transaction, rolled back with a lost connection: the program's
        // handler asks to connect again and gives the step again; the client's words are no message.
        if (ConnexioSessioTancada())
            throw;
        MostraMissatge(57129, {QString::fromUtf8(e.what())});
        return false;
    }
    if (EsTiquet()) {
        // Line prices and VAT are recalculated before the totals, which must add up the new
        // amounts.
        Recalcular_Ives_PreusUnit_Imports_Linies();
        PeuCalculaTotals();
        PeuPosaTotals();
    }
    return true;
}
