// The point-of-sale document engine: its tables and caches, the grid's cells and the kinds of line.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

void tVQTPC_DadesEmp::PosaTotEnBlanc(tTipusDocumentTPV parTipusDocument)
{
    *this = tVQTPC_DadesEmp();
    // Set after the assignment above, which resets every field.
    TipusOperacio = parTipusDocument;
    // Without the global object or its main thread data the series stays empty, so a document can
    // be built before they exist.
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        SerieFactura = Text(GLOB().ThreadPrincipal->ValorINI(L("I_SER_FACT"))).trimmed();
}

tVQTPC_Dades::tVQTPC_Dades(QObject* parOwner) : QObject(parOwner)
{
    DadesEmpresa.PosaTotEnBlanc(etdTPV_Ticket);
    // Brings the waiting text back on the displays while no document is being entered.
    TimerDisplay = new QTimer(this);
    TimerDisplay->setInterval(5000);
    connect(TimerDisplay, &QTimer::timeout, this, [this] { TimerDisplayTimer(); });
    TimerDisplay->start();
}

int NivellTarifaTPV(int parTarifa)
{
    return NivellTarifa(parTarifa);
}

tVQTPC_Dades::~tVQTPC_Dades()
{
    TancaTaules();
}

tZ72DadesDeThread* tVQTPC_Dades::Thread() const
{
    return GLOB().ThreadPrincipal.get();
}

// Any program name other than QUORVA counts as eVolnik.
tEstatVolnikQuelm tVQTPC_Dades::EstatVolnikQuelm()
{
    return GLOB().Programa() == u"QUORVA" ? eQuelm : eVolnik;
}

// Prepares the model for use: rates, blank document, scales, menu lists and the default document
// type. It can raise halfway, when the sections query fails, with the earlier steps already done.
void tVQTPC_Dades::ObraTaules()
{
    fPendentCrearArticleCANON_DIG = false;
    if (EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(Thread())) {
        // The flag is raised when the count is read and is zero; a query that fails to open leaves
        // it false.
        dal::Query q(tVQTPC_B::Connexio(), L("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CANON_DIG'"));
        if (q.Open() && !q.Eof())
            fPendentCrearArticleCANON_DIG = Enter(q.Value(0)) == 0;
    }
    // The rates are there before any total is worked out.
    OmpleTaulaIvas(Thread(), NIvas);
    PosaTotEnBlanc();
    TeBascula = tZ72Bascula::HiHaBascula();
    // The scales get the model's parent, or the model itself when it has none.
    if (TeBascula)
        tZ72Bascula::Inicialitza(parent() ? parent() : this);
    BuidaBufferEAN();
    CarregaBarregesiCombinats();
    VQLlistaSeccionsELABORACIOCodi.clear();
    VQLlistaSeccionsELABORACIOFamilia.clear();
    if (EstatVolnikQuelm() == eQuelm) {
        // The two lists run in parallel: one index gives a section's code and its family, so they
        // must be filled and cleared together.
        dal::Query q(tVQTPC_B::Connexio(), L("SELECT S_NUMERO,S_FAMILIA FROM KDSEC ORDER BY S_NUMERO"));
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next()) {
            // Codes are three characters wide: section 7 becomes "007", and longer numbers keep
            // their first three digits.
            VQLlistaSeccionsELABORACIOCodi.append(QString::number(Enter(q.Value(0))).rightJustified(3, u'0').left(3));
            VQLlistaSeccionsELABORACIOFamilia.append(Text(q.Value(1)).trimmed());
        }
    }
    // The counter customer decides the default type: 9 in C_SIS_FACT means ticket, anything else
    // invoice, as does a failed load.
    if (SincronitzaKDCLI(0))
        fTipusDocumentPredefinit = Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT"))) == 9 ? etdTPV_Ticket : etdTPV_Factura;
    else
        fTipusDocumentPredefinit = etdTPV_Factura;
    // PosaTotEnBlanc ran above with the previous default type, so the header is reset again with
    // the one just read.
    DadesEmpresa.PosaTotEnBlanc(fTipusDocumentPredefinit);
}

// Clearing TeBascula makes a second call harmless, which matters because the destructor calls this
// too.
void tVQTPC_Dades::TancaTaules()
{
    if (TeBascula) {
        tZ72Bascula::Finalitza();
        TeBascula = false;
    }
}

void tVQTPC_Dades::PosaTotEnBlanc()
{
    CancelaEstatBarreja();
    DocumentAparcat.Buida();
    DocumentGuardat.Buida();
    DadesEmpresa.PosaTotEnBlanc(fTipusDocumentPredefinit);
    Acumulats.Inicialitza(true);
    PeuPosaTotalsEnBlanc();
    // The blank header has customer 0, so the customer cache is brought back to match it.
    SincronitzaKDCLI(0);
    pTaula.clear();
    pHabitacio.clear();
    pCliHot = 0;
    pVenedorCambrerDocument = 0;
    CodiSeccioAbansBarreja.clear();
    ffEstat = eTPC_Buit;
}

// Works on a copy, customer options first and salesperson options after, leaving both caches
// unchanged.
tZ72Opcions tVQTPC_Dades::CacheCLI_VEN() const
{
    tZ72Opcions r = CacheCLI;
    for (const tZ72Opcio& o : CacheVEN.fOpcions)
        r.fOpcions.append(o);
    return r;
}

bool tVQTPC_Dades::SincronitzaKDCLI(int parNumCli)
{
    // The sign is dropped, so -12 and 12 load the same customer.
    return tVQTPC_B::SincronitzaKDCLI(qAbs(parNumCli), CacheCLI);
}

bool tVQTPC_Dades::SincronitzaKDVEN(int parNumVen)
{
    return tVQTPC_B::SincronitzaKDVEN(qAbs(parNumVen), CacheVEN);
}

// Loads a customer and then the salesperson named in its row. The result speaks for the customer
// alone; a failed salesperson load is not reported.
bool tVQTPC_Dades::SincronitzaKDCLIKDVEN(int parNumero)
{
    parNumero = qAbs(parNumero);
    // A customer already cached ends the call here, with CacheVEN left as it is. The Count test
    // keeps an empty cache from passing for a loaded customer.
    if (CacheCLI.Count() > 0 && Enter(CacheCLI.fBuscaValorOpcio(L("C_NUMERO"))) == parNumero)
        return true;
    const bool r = tVQTPC_B::SincronitzaKDCLI(parNumero, CacheCLI);
    if (r)
        SincronitzaKDVEN(Enter(CacheCLI.fBuscaValorOpcio(L("C_NUM_VEN"))));
    return r;
}

bool tVQTPC_Dades::SincronitzaKDART(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    // An empty code succeeds without touching CacheART, which may still hold the previous article.
    if (codi.isEmpty())
        return true;
    if (CacheART.Count() > 0 && Camp(CacheART, L("A_CODIGO")) == codi)
        return true;
    // Besides the load succeeding, the cached row must carry exactly the code asked for.
    return tVQTPC_B::SincronitzaKDART(codi, CacheART) && Camp(CacheART, L("A_CODIGO")) == codi;
}

bool tVQTPC_Dades::SincronitzaKDMCB(const QString& parCodiMCB)
{
    return tVQTPC_B::SincronitzaKDMCB(parCodiMCB, CacheMCB);
}

bool tVQTPC_Dades::SincronitzaKDMES_M(int parNumero, const QString& parTipusReg)
{
    return tVQTPC_B::SincronitzaKDMES(parNumero, parTipusReg, CacheMES_M);
}

bool tVQTPC_Dades::SincronitzaKDMES_Z(int parNumero, const QString& parTipusReg)
{
    return tVQTPC_B::SincronitzaKDMES(parNumero, parTipusReg, CacheMES_Z);
}

QString tVQTPC_Dades::C(int parCol, int parRow) const
{
    // Without a grid cells read empty, and S drops its writes, so callers need no test of their
    // own.
    return Reixa ? Reixa->fGetCells(parCol, parRow) : QString();
}

void tVQTPC_Dades::S(int parCol, int parRow, const QString& parText)
{
    if (Reixa)
        Reixa->fSetCells(parCol, parRow, parText);
}

Money tVQTPC_Dades::M(int parCol, int parRow) const
{
    return TextAMoneda(C(parCol, parRow));
}

int tVQTPC_Dades::Tarifa()
{
    return TextAEnter(VQRetornaNumeroTarifa(EsTiquet()));
}

// The levy code has a special meaning in eVolnik with the levy active; elsewhere it is an ordinary
// article.
bool tVQTPC_Dades::EsLiniaCanon(int parRow) const
{
    return EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(Thread())
           && C(kColTPVCodi, parRow).trimmed() == u"CANON_DIG";
}

void tVQTPC_Dades::MostraMissatge(int parId, const QStringList& parArgs)
{
    // Without a hook the message is dropped.
    if (OnMostraMissatge)
        OnMostraMissatge(parId, parArgs);
}

void tVQTPC_Dades::SonaAvis()
{
    if (OnSonaAvis)
        OnSonaAvis();
}

// A supplement has a code and a description starting with "+". Row 0 is ruled out, as it has no
// row above to belong to.
bool tVQTPC_Dades::EsLiniaSuplement(int ARow) const
{
    if (EstatVolnikQuelm() != eQuelm || !Reixa || ARow <= 0 || ARow >= Reixa->GetRowCount())
        return false;
    return !C(kColTPVCodi, ARow).isEmpty() && C(kColTPVDescripcio, ARow).startsWith(u'+');
}

// Same test as for a supplement, but with "*" and in both program modes.
bool tVQTPC_Dades::EsLiniaComponentBarrejaoCombinat(int ARow) const
{
    if (!Reixa || ARow <= 0 || ARow >= Reixa->GetRowCount())
        return false;
    return !C(kColTPVCodi, ARow).isEmpty() && C(kColTPVDescripcio, ARow).startsWith(u'*');
}

bool tVQTPC_Dades::EsLiniaArticleCompostBarreja(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    // Binary search needs the list sorted; an unsorted one would miss codes.
    return std::binary_search(LlistaCodiCompostBarrejes.cbegin(), LlistaCodiCompostBarrejes.cend(),
                              C(kColTPVCodi, ARow).trimmed());
}

bool tVQTPC_Dades::EsLiniaArticleCompostCombinat(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    return IniciaCombinat(C(kColTPVCodi, ARow));
}

bool tVQTPC_Dades::EsLiniaObservacio(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    if (!C(kColTPVCodi, ARow).trimmed().isEmpty())
        return false;
    // In eVolnik any row without a code counts, even a blank one; in eQuelm it needs a
    // description.
    return EstatVolnikQuelm() != eQuelm || !C(kColTPVDescripcio, ARow).trimmed().isEmpty();
}

// Climbs from ARow past remarks and supplements to the article they hang from: with an article on
// row 2, a supplement on 3 and a remark on 4, starting at 4 gives 2 in eQuelm.
int tVQTPC_Dades::BuscaLiniaArticleBase(int ARow) const
{
    for (int r = ARow; r >= 0; --r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        // A blank row ends the search, so lines below a gap are not tied to an article above it.
        if (codi.isEmpty() && C(kColTPVDescripcio, r).trimmed().isEmpty())
            return -1;
        if (!codi.isEmpty() && !EsLiniaSuplement(r))
            return r;
    }
    return -1;
}

void tVQTPC_Dades::PosaTitolPrimersSegons(int parRow)
{
    if (OnPosaTitolPrimersSegons)
        OnPosaTitolPrimersSegons(parRow);
}

void tVQTPC_Dades::PosaTitols()
{
    if (OnPosaTitols)
        OnPosaTitols();
}
