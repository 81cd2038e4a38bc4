// The split bill: moving articles between two bills of a table, the side totals, saving both
// sides together, paging through the table's billed documents, paying and printing a side.
#include "VQ.Operacions.TPC.Dividir.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <algorithm>
#include <limits>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// One whole unit: the most that one call of MouArticle takes from a row, and the count at or below
// which RefrescaBloqueigMatriu locks a numbered bill.
const Money kU = Money::fromInteger(1);

tZ72DadesDeThread* Th()
{
    return &tVQTPC_B::Context();
}

// Turns a failed open into an exception, so callers can read rows without a test of their own.
// Pagina catches it for its own search, while CarregaDeFitxer lets it pass to its caller.
void Obre(dal::Query& q)
{
    if (!q.Open())
        throw Exception(q.LastError().message);
}

// Zero is written as an empty cell. MouArticle counts on that cell reading back as zero through Q
// when it decides whether a row is used up.
QString TextQuantitat(Money q)
{
    return q.isZero() ? QString() : MonedaAText(q);
}

}  // namespace

tVQTPC_Dividir::tVQTPC_Dividir(tVQTPC_Dades* parDadesD) : DadesD(parDadesD)
{
    // Every field starts as the number 0 rather than as an invalid variant, so both sides begin
    // without a stored id or document number.
    for (auto& v : ValorTPV)
        v.fill(QVariant(0));
}

tVQTPC_Dividir::~tVQTPC_Dividir() = default;

// --- Columns and row kinds ------------------------------------------------------------------------

int tVQTPC_Dividir::ColumnaReixa(tEsquerraDreta parCostat, int parLogica)
{
    // The right side mirrors the left one: its mark column comes first, at grid column 0, and the
    // columns before kDivMoure shift one place right, so kDivMoure - 1 lands on kDivMoure. Columns
    // after kDivMoure sit in the same place on both sides.
    if (parCostat == tEsquerra || parLogica > kDivMoure)
        return parLogica;
    return parLogica == kDivMoure ? 0 : parLogica + 1;
}

// Inverse of ColumnaReixa, and the two must change together: on the right side grid column 1 gives
// back logical column 0.
int tVQTPC_Dividir::ColumnaLogica(tEsquerraDreta parCostat, int parColumnaReixa)
{
    if (parCostat == tEsquerra || parColumnaReixa > kDivMoure)
        return parColumnaReixa;
    return parColumnaReixa == 0 ? kDivMoure : parColumnaReixa - 1;
}

int tVQTPC_Dividir::ColumnaAltreCostat(tEsquerraDreta parCostat, int parColumnaReixa)
{
    return ColumnaReixa(AltreCostat(parCostat), ColumnaLogica(parCostat, parColumnaReixa));
}

bool tVQTPC_Dividir::EsBuida(tEsquerraDreta s, int row) const
{
    // The mark column is left out because RefrescaMarques derives it from the rest of the row.
    for (int c = 0; c < kDivNumColumnes; ++c)
        if (c != kDivMoure && !C(s, c, row).trimmed().isEmpty())
            return false;
    return true;
}

bool tVQTPC_Dividir::EsSeparador1o2(tEsquerraDreta parCostat, int parFila) const
{
    // A row with neither code nor description divides the side into two parts, but only beside
    // other rows: the lone blank row of an empty side is not a separator.
    return Files(parCostat) > 1 && parFila >= 0 && parFila < Files(parCostat)
           && C(parCostat, kDivCodi, parFila).trimmed().isEmpty()
           && C(parCostat, kDivDescripcio, parFila).trimmed().isEmpty();
}

bool tVQTPC_Dividir::EsObservacio(tEsquerraDreta parCostat, int parFila) const
{
    return C(parCostat, kDivCodi, parFila).trimmed().isEmpty()
           && !C(parCostat, kDivDescripcio, parFila).trimmed().isEmpty();
}

bool tVQTPC_Dividir::EsSuplement(tEsquerraDreta parCostat, int parFila) const
{
    // The description is read untrimmed, so the '+' must be its very first character; the '*' of
    // EsComponentBarrejaoCombinat follows the same rule.
    return !C(parCostat, kDivCodi, parFila).trimmed().isEmpty()
           && C(parCostat, kDivDescripcio, parFila).startsWith(u'+');
}

bool tVQTPC_Dividir::EsComponentBarrejaoCombinat(tEsquerraDreta parCostat, int parFila) const
{
    return !C(parCostat, kDivCodi, parFila).trimmed().isEmpty()
           && C(parCostat, kDivDescripcio, parFila).startsWith(u'*');
}

// An annex belongs to the article above it by position alone, with no stored link. Hence
// MouArticle carries the annexes along with their head and skips past those of other articles
// before it inserts.
bool tVQTPC_Dividir::EsAnnex(tEsquerraDreta s, int row) const
{
    return EsObservacio(s, row) || EsSuplement(s, row) || EsComponentBarrejaoCombinat(s, row);
}

int tVQTPC_Dividir::Separador(tEsquerraDreta s) const
{
    return Separador1o2[size_t(s)];
}

bool tVQTPC_Dividir::EsSegon(tEsquerraDreta parCostat, int parFila) const
{
    // Without a separator the index is -1 and every row belongs to the first part.
    const int sep = Separador(parCostat);
    return sep >= 0 && parFila > sep;
}

bool tVQTPC_Dividir::CostatBuit(tEsquerraDreta parCostat) const
{
    return Files(parCostat) == 0 || (Files(parCostat) == 1 && EsBuida(parCostat, 0));
}

Money tVQTPC_Dividir::Q(tEsquerraDreta s, int row) const
{
    return TextAMoneda(C(s, kDivQuantitat, row));
}

bool tVQTPC_Dividir::EsMovible(tEsquerraDreta parCostat, int parFila) const
{
    // Observations and components only travel with the article above them. On a locked side the
    // articles stay put, but a supplement may still go, as it doesn't count among the units that
    // set the lock.
    if (CostatBuit(parCostat) || parFila < 0 || parFila >= Files(parCostat) || EsBuida(parCostat, parFila))
        return false;
    if (EsSeparador1o2(parCostat, parFila) || EsObservacio(parCostat, parFila)
        || EsComponentBarrejaoCombinat(parCostat, parFila))
        return false;
    return !Bloquejat[size_t(parCostat)] || EsSuplement(parCostat, parFila);
}

// Inserting in the matrix directly would leave the separator index stale. A row put in at the
// separator pushes it down: separator 3, insertion at 3, separator 4.
void tVQTPC_Dividir::InsereixFila(tEsquerraDreta s, int row)
{
    Matriu[size_t(s)].InsertaFila(row);
    if (Separador1o2[size_t(s)] >= row)
        ++Separador1o2[size_t(s)];
}

// Both bounds are inclusive. Deleting rows 1 to 2 moves a separator at 5 to 3; a separator inside
// the deleted range is gone and the index becomes -1.
void tVQTPC_Dividir::EsborraFiles(tEsquerraDreta s, int first, int last)
{
    Matriu[size_t(s)].EsborraFiles(first, last);
    int& sep = Separador1o2[size_t(s)];
    if (sep > last)
        sep -= last - first + 1;
    else if (sep >= first)
        sep = -1;
}

// --- Line values and totals -------------------------------------------------------------------------

bool tVQTPC_Dividir::PreusAmbIva(tEsquerraDreta s) const
{
    return PreuAmbIvaSegonsTarifa(NivellTarifaTPV(TextAEnter(Tarifa[size_t(s)])), Th());
}

void tVQTPC_Dividir::CalculaImportFila(tEsquerraDreta s, int row)
{
    // Rows without a code, such as observations and the separator, carry no amount; an empty cell
    // instead of 0 keeps the separator blank for EsBuida.
    if (C(s, kDivCodi, row).trimmed().isEmpty()) {
        S(s, kDivImport, row, QString());
        return;
    }
    const Money import = CalculaImportLinia(TextAEnter(Tarifa[size_t(s)]), Q(s, row), TextAMoneda(C(s, kDivPreu, row)),
                                            TextAMoneda(C(s, kDivDto, row)),
                                            VariantAMoneda(ValorTPV[size_t(s)][VDTOGRAL]));
    S(s, kDivImport, row, MonedaAText(import));
}

// Profit and commission by the sale document's own rule, worked out on a scratch grid of the
// model that holds every row of the side, so that the side's own discount lines count (the
// model's article cache then holds the row's article).
void tVQTPC_Dividir::CalculaBeneficiiComissioFila(tEsquerraDreta s, int row)
{
    // Both cells are emptied first, so the rows that leave early, those without a code and those
    // with code 0, show no stale figures.
    S(s, kDivBenefici, row, QString());
    S(s, kDivComissio, row, QString());
    const QString codi = C(s, kDivCodi, row).trimmed();
    if (!DadesD || codi.isEmpty() || codi == u"0")
        return;
    tVQTPC_Dades& m = *DadesD;
    const int files = Files(s);
    tVQReixaMemoria reixa(m.kColTPVUltim + 1, files);
    const std::pair<int, int> columnes[] = {
        {m.kColTPVCodi, kDivCodi},         {m.kColTPVDescripcio, kDivDescripcio}, {m.kColTPVIVA, kDivIva},
        {m.kColTPVDTO, kDivDto},           {m.kColTPVQuantitat, kDivQuantitat},  {m.kColTPVPreu, kDivPreu},
        {m.kColTPVSeccio, kDivSeccio},     {m.kColTPVImport, kDivImport},
    };
    for (int r = 0; r < files; ++r)
        for (const auto& [model, costat] : columnes)
            reixa.fSetCells(model, r, C(s, costat, r));
    // The model's grid points to a local object for the length of one call. It has to be put back
    // on the failing path too, or the model would keep a pointer to a grid that no longer exists.
    tVQReixaTPV* abans = m.Reixa;
    m.Reixa = &reixa;
    try {
        m.CalculaBeneficiiComissio(row);
    } catch (...) {
        m.Reixa = abans;
        throw;
    }
    m.Reixa = abans;
    S(s, kDivBenefici, row, reixa.fGetCells(m.kColTPVImpBen, row));
    S(s, kDivComissio, row, reixa.fGetCells(m.kColTPVImpCom, row));
}

void tVQTPC_Dividir::CalculaBeneficisCostat(tEsquerraDreta s)
{
    // Each row is worked out against the whole side, so the cells of all rows, amounts included,
    // must be filled before this runs.
    for (int r = 0; r < Files(s); ++r)
        CalculaBeneficiiComissioFila(s, r);
}

// Adds up the side from the text of its cells, so CalculaImportFila and CalculaBeneficisCostat
// must have run first. The sums restart from zero on each call. On the way the model's client and
// VAT table are set for this side, since both sides share one model.
void tVQTPC_Dividir::CalculaTotalsCostat(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    tZ72DadesDeThread* th = Th();
    tAcumulats& a = Acumulats[i];
    a.Inicialitza(true);
    BeneficiFactura[i] = ComissioFactura[i] = Money();
    Explotacio[i] = tExplotacio{};
    if (DadesD) {
        tVQTPC_Dades& m = *DadesD;
        const std::array<QVariant, kNumCampsTPV>& v = ValorTPV[i];
        const Money dto = VariantAMoneda(v[VDTOGRAL]);
        const Money pp = VariantAMoneda(v[VDTOPP]);
        const QString serie = v[VSERFAC].toString().trimmed();
        const int tarifa = TextAEnter(Tarifa[i]);
        const bool ambIva = PreusAmbIva(parCostat);
        const int decimals = DonaDecimalsPreu(th);
        m.SincronitzaKDCLI(v[VCLIENTE].toInt());
        OmpleTaulaIvas(th, m.NIvas);
        const tZ72Opcions cap;
        for (int r = 0; r < Files(parCostat); ++r) {
            if (C(parCostat, kDivCodi, r).trimmed().isEmpty())
                continue;
            const int iva = TextAEnter(C(parCostat, kDivIva, r));
            const Money dtoLin = TextAMoneda(C(parCostat, kDivDto, r));
            const Money import = TextAMoneda(C(parCostat, kDivImport, r));
            const Money ben = TextAMoneda(C(parCostat, kDivBenefici, r));
            const Money com = TextAMoneda(C(parCostat, kDivComissio, r));
            a.SumaParcial(eVenda, true, false, tKDEnumKDLIN_IVA(NormalitzaTipusIva(iva)), dto, pp,
                          TextAMoneda(C(parCostat, kDivPreu, r)), Q(parCostat, r), import, ben, com,
                          Money::fromInteger(PartEnteraDescompte(dtoLin)), m.NIvas, m.CacheCLI, cap, false, serie,
                          tarifa, th, true);
            // The section amounts are kept without VAT whatever the tariff, while profit and
            // commission are added as they stand in the cells.
            const Money net = ambIva ? TreuIvaEmpresa(iva, decimals, th, import) : import;
            Explotacio[i][size_t(SlotExplotacio(TextAEnter(C(parCostat, kDivSeccio, r))))] += net;
            BeneficiFactura[i] += ben;
            ComissioFactura[i] += com;
        }
        a.SumaAcumulats(m.NIvas, eVenda, m.CacheCLI, cap, false, false, th);
    }
    // Rounded once, after adding: three nets of 0.333 make 1.00, where rounding each would give
    // 0.99.
    for (Money& x : Explotacio[i])
        x = ArrodoneixA2Decimals(x);
    ValorTPV[i][VTOTAL] = QVariant::fromValue(a.Total);
}

void tVQTPC_Dividir::TextTotal(tEsquerraDreta parCostat, QString& parEnter, QString& parDecimals) const
{
    parEnter.clear();
    parDecimals.clear();
    const Money total = Total(parCostat);
    // A zero total leaves both parts empty. With a comma as separator, 12,5 splits into "12," and
    // "50", and ,75 into "0," and "75"; a text without a separator gets 00 as its decimals.
    if (total.isZero())
        return;
    const QString t = FormataImport(true, total);
    const int coma = t.lastIndexOf(DonaSeparadorDecimal());
    if (coma < 0) {
        parEnter = t + DonaSeparadorDecimal();
        parDecimals = L("00");
        return;
    }
    parEnter = t.left(coma + 1);
    const QString coma1(DonaSeparadorDecimal());
    if (parEnter == coma1 || parEnter == QStringLiteral("-") + coma1)
        parEnter = L("0") + DonaSeparadorDecimal();
    parDecimals = t.mid(coma + 1).leftJustified(2, u'0').left(2);
}

QString tVQTPC_Dividir::TextDocument(tEsquerraDreta parCostat) const
{
    // Series and number joined by a hyphen, for example A-15. It stays empty until the bill has a
    // number, as on a blank side, which is already marked as billed.
    if (EstatTaula[size_t(parCostat)] != etFacturat || NumDoc(parCostat) <= 0)
        return QString();
    return ValorTPV[size_t(parCostat)][VSERFAC].toString().trimmed() + u'-' + QString::number(NumDoc(parCostat));
}

// --- Lock, marks, buttons, scrolling ----------------------------------------------------------------------

void tVQTPC_Dividir::RefrescaBloqueigMatriu(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    // A billed document with a number is locked once its units are down to one or fewer, so its
    // last article can't leave it. Supplements and components don't count: one coffee with two
    // supplements makes 1 and locks, two coffees make 2 and don't. A blank side has number 0 and
    // stays open.
    bool bloc = false;
    if (EstatTaula[i] == etFacturat && NumDoc(parCostat) != 0) {
        Money unitats;
        for (int r = 0; r < Files(parCostat); ++r)
            if (!EsSuplement(parCostat, r) && !EsComponentBarrejaoCombinat(parCostat, r))
                unitats += Q(parCostat, r);
        bloc = unitats <= kU;
    }
    Bloquejat[i] = bloc;
    RefrescaMarques(parCostat);
}

void tVQTPC_Dividir::RefrescaMarques(tEsquerraDreta parCostat)
{
    const int actual = Matriu[size_t(parCostat)].GetRow();
    for (int r = 0; r < Files(parCostat); ++r) {
        const bool movible = !Bloquejat[size_t(parCostat)] && !EsBuida(parCostat, r)
                             && !C(parCostat, kDivCodi, r).trimmed().isEmpty()
                             && !C(parCostat, kDivDescripcio, r).trimmed().isEmpty()
                             && !EsSeparador1o2(parCostat, r) && !EsObservacio(parCostat, r)
                             && !EsComponentBarrejaoCombinat(parCostat, r);
        // The mark is 1 on the current row, 0 on the other rows that can be picked and empty
        // elsewhere, so it needs a refresh after a change of current row, lock or content.
        S(parCostat, kDivMoure, r, movible ? (r == actual ? L("1") : L("0")) : QString());
    }
}

void tVQTPC_Dividir::RefrescaEstatBotons(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    // While one side is being paid, the other loses its buttons for paying, starting a bill and
    // printing. That is why Boto2LinAClick refreshes the opposite side as soon as it sets
    // EstaCobrant.
    const bool panell = !EstaCobrant[size_t(AltreCostat(parCostat))];
    const bool buit = CostatBuit(parCostat);
    tVQDividirBotons& b = Botons[i];
    b.CobrarEnabled = panell && !buit && PotCobrar;
    b.NouVisible = parCostat == tDreta;
    // A new bill can only start on the right, and only when the left side already has a stored
    // document.
    b.NouEnabled = b.NouVisible && panell && !buit && NumCap(tEsquerra) != 0;
    b.FinEnabled = panell && !buit;
    b.IntVisible = parCostat == tDreta;
    b.AmuntEnabled = FilaSuperior[i] > 0;
    b.AvallEnabled = FilaSuperior[i] + FilesVisibles[i] < Files(parCostat);
}

void tVQTPC_Dividir::BScrollAnteriorClick(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    if (FilaSuperior[i] <= 0)
        return;
    --FilaSuperior[i];
    tVQReixaMemoria& g = Matriu[i];
    // The selection follows the window: with 5 visible rows and the top row going from 3 to 2, a
    // current row 7 is brought back to 6.
    if (g.GetRow() >= FilaSuperior[i] + FilesVisibles[i])
        g.SetRow(FilaSuperior[i] + FilesVisibles[i] - 1);
    Refresca(parCostat);
}

void tVQTPC_Dividir::BScrollSeguentClick(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    if (FilaSuperior[i] + FilesVisibles[i] >= Files(parCostat))
        return;
    ++FilaSuperior[i];
    tVQReixaMemoria& g = Matriu[i];
    if (g.GetRow() < FilaSuperior[i])
        g.SetRow(FilaSuperior[i]);
    Refresca(parCostat);
}

void tVQTPC_Dividir::Refresca(tEsquerraDreta s)
{
    RefrescaMarques(s);
    RefrescaEstatBotons(s);
    if (OnRefrescaCostat)
        OnRefrescaCostat(s);
}

void tVQTPC_Dividir::Error(const QString& parText)
{
    if (OnError)
        OnError(parText);
}

// --- Loading and blanking ------------------------------------------------------------------------------

bool tVQTPC_Dividir::ObreCapcaleraILinies(int parNumCap, tVQTPC_B_DadesTPV& parCap,
                                          QList<tVQTPC_B_DadesTPL>& parLinies,
                                          std::array<QVariant, kNumCampsTPV>& parValors)
{
    dal::Connection& con = tVQTPC_B::Connexio();
    // The first kNumCampsTPV columns are read by position, so their order has to match the indexes
    // VNUMCAP, VTIPDOC and the rest; V_ESTADO comes after them and is read at index kNumCampsTPV.
    // The left joins keep a bill that has no matching row in KDCLI or KDVEN.
    dal::Query q(con, L("SELECT V_NUM_CAP, V_TIP_DOC, KDTPV.V_SER_FAC, V_NUM_DOC, V_MESA, V_CLIENTE, KDTPV.V_NOMBRE, "
                        "KDTPV.V_DOMICILI, KDTPV.V_LOCALID, KDTPV.V_NIF, V_DTO_GRAL, V_DTO_PP, V_REM_BCO, V_FOR_PAGO, "
                        "V_VEN_CAM, V_PERSONAS, KDTPV.V_IDIOMA, V_TOTAL, V_HABITACI, V_CLI_HOT, C_TARIFA, C_CL_IVA, "
                        "C_RET_IRPF, C_ALMACEN, V_ALMACEN, V_ESTADO FROM KDTPV LEFT JOIN KDCLI ON "
                        "(KDCLI.C_NUMERO=KDTPV.V_CLIENTE) LEFT JOIN KDVEN ON (KDVEN.V_NUMERO=KDCLI.C_NUM_VEN) "
                        "WHERE V_NUM_CAP=:pNUMCAP"));
    q.SetParam(L("pNUMCAP"), parNumCap);
    Obre(q);
    if (q.Eof()) {
        q.Close();
        return false;
    }
    for (int c = 0; c < kNumCampsTPV; ++c) {
        const QVariant v = q.Value(c);
        parValors[size_t(c)] = v.isNull() ? QVariant(0) : (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    // A null became the number 0 above. In these text columns it turns into an empty string, so
    // that a bill without a name isn't saved with 0 as its name.
    for (int c : {VTIPDOC, VSERFAC, VNOMBRE, VDOMICILI, VLOCALID, VNIF, VFORPAGO, VHABITACI, CCLIVA})
        if (parValors[size_t(c)] == QVariant(0))
            parValors[size_t(c)] = QString();
    parCap = tVQTPC_B_DadesTPV();
    parCap.V_NUM_CAP = parValors[VNUMCAP].toInt();
    parCap.V_SER_FAC = parValors[VSERFAC].toString();
    parCap.V_NUM_DOC = parValors[VNUMDOC].toInt();
    parCap.V_ESTADO = EstatDocumentTPVDeLletra(q.Value(kNumCampsTPV).toString().trimmed());
    q.Close();
    parLinies.clear();
    // The lines are looked up by document number, so a header without one is a complete result
    // with no lines.
    if (parCap.V_NUM_DOC == 0)
        return true;
    // The order by L_LINEA is essential, since annexes and the separator are recognised by their
    // place among the rows.
    dal::Query l(con, L("SELECT L_CODIGO, L_DESCRIP, L_TIPO_IVA, L_DTO, L_CANTIDAD, L_P_UNIT, L_SECCION FROM KDLIN "
                        "WHERE (L_CANAL=:pCANAL) AND (L_SERIE=:pSERFAC) AND (L_NUM_DOC=:pNUMDOC) ORDER BY L_LINEA"));
    l.SetParam(L("pCANAL"), L("C3"));
    l.SetParam(L("pSERFAC"), parCap.V_SER_FAC);
    l.SetParam(L("pNUMDOC"), parCap.V_NUM_DOC);
    Obre(l);
    for (; !l.Eof(); l.Next()) {
        tVQTPC_B_DadesTPL t;
        t.V_CODIGO = l.Value(0).toString().trimmed();
        // Fixed-width columns come back padded: the description keeps its leading mark, not the padding.
        t.V_DESCRIP = l.Value(1).toString();
        while (t.V_DESCRIP.endsWith(u' '))
            t.V_DESCRIP.chop(1);
        t.V_TIPO_IVA = l.Value(2).toInt();
        // Only the whole part of the discount is kept: 12.75 becomes 12.
        t.V_DTO = int(VariantAMoneda(l.Value(3)).units() / Money::Scale);
        t.V_CANTIDAD = VariantAMoneda(l.Value(4));
        t.V_P_UNIT = VariantAMoneda(l.Value(5));
        t.V_SECCION = l.Value(6).toInt();
        parLinies.append(t);
    }
    l.Close();
    return true;
}

void tVQTPC_Dividir::Inicialitza(tEsquerraDreta parCostat)
{
    // This only sets the id; CarregaDeFitxer has to run afterwards to fill the side.
    ValorTPV[size_t(parCostat)][VNUMCAP] = DadesD ? DadesD->DocumentAparcat.Capcalera.V_NUM_CAP : 0;
}

bool tVQTPC_Dividir::CarregaDeFitxer(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    tVQTPC_B_DadesTPV cap;
    QList<tVQTPC_B_DadesTPL> linies;
    std::array<QVariant, kNumCampsTPV> valors;
    if (!ObreCapcaleraILinies(NumCap(parCostat), cap, linies, valors))
        return false;
    // The side is blanked only after the document has been read. A document that isn't found has
    // already returned false and left the side as it was, and PosaTotEnBlanc wipes the id that the
    // read needed.
    PosaTotEnBlanc(parCostat);
    ValorTPV[i] = valors;
    Modificat[i] = false;
    EstatTaula[i] = cap.V_NUM_DOC < 1 ? etOcupat : etFacturat;
    // The tariff must be known before the rows, because it decides whether their prices get VAT
    // added and enters into their amounts.
    Tarifa[i] = DadesD ? DadesD->VQRetornaNumeroTarifa(false) : QString();
    tZ72DadesDeThread* th = Th();
    const bool ambIva = PreusAmbIva(parCostat);
    tVQReixaMemoria& g = Matriu[i];
    g.SetRowCount(0);
    // One row stays even without lines, and CostatBuit takes that single blank row as an empty
    // side.
    g.SetRowCount(std::max(1, int(linies.size())));
    QString ubicacio;
    Separador1o2[i] = -1;
    for (int r = 0; r < linies.size(); ++r) {
        const tVQTPC_B_DadesTPL& l = linies.at(r);
        const bool ambCodi = !l.V_CODIGO.isEmpty();
        S(parCostat, kDivCodi, r, l.V_CODIGO);
        S(parCostat, kDivDescripcio, r, l.V_DESCRIP);
        S(parCostat, kDivQuantitat, r, TextQuantitat(l.V_CANTIDAD));
        // Stored prices are without VAT. It is added here when the prices of the side's tariff
        // carry it, and DocumentCostat takes it off again on saving.
        if (!l.V_P_UNIT.isZero())
            S(parCostat, kDivPreu, r, MonedaAText(ambIva ? AfegeixIvaEmpresa(l.V_TIPO_IVA, th, l.V_P_UNIT) : l.V_P_UNIT));
        if (ambCodi)
            S(parCostat, kDivIva, r, QString::number(l.V_TIPO_IVA));
        S(parCostat, kDivDto, r, l.V_DTO ? QString::number(l.V_DTO) : QString());
        S(parCostat, kDivSeccio, r, ambCodi ? QString::number(l.V_SECCION) : QString());
        // The profit calculation needs the amount and leaves the row's article in the model's
        // cache, where the location is read next, so these steps keep their order. Rows without an
        // article of their own inherit the last location, so a supplement carries that of its
        // head.
        CalculaImportFila(parCostat, r);
        CalculaBeneficiiComissioFila(parCostat, r);
        if (ambCodi && l.V_CODIGO != u"0" && DadesD)
            ubicacio = DadesD->CacheART.fBuscaValorOpcio(L("A_UBICACIO")).toString().trimmed();
        S(parCostat, kDivUbicacio, r, ubicacio);
        // Only the first row without code and text becomes the separator, and a document of a
        // single row has none.
        if (Separador1o2[i] < 0 && linies.size() > 1 && !ambCodi && l.V_DESCRIP.trimmed().isEmpty())
            Separador1o2[i] = r;
    }
    // With every row in place the side's discount lines are known.
    CalculaBeneficisCostat(parCostat);
    g.SetRow(0);
    FilaSuperior[i] = 0;
    CalculaTotalsCostat(parCostat);
    RefrescaBloqueigMatriu(parCostat);
    Refresca(parCostat);
    Refresca(AltreCostat(parCostat));
    if (OnEnfocaCostat)
        OnEnfocaCostat(parCostat);
    return true;
}

void tVQTPC_Dividir::PosaTotEnBlanc(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    const size_t o = size_t(AltreCostat(parCostat));
    tVQReixaMemoria& g = Matriu[i];
    g.SetRowCount(0);
    g.SetRowCount(1);
    g.SetRow(0);
    // The blank side takes over the other side's header and tariff, so a new bill belongs to the
    // same table and client. Id and number go back to 0, which makes GravaCostat store it as a new
    // document.
    ValorTPV[i] = ValorTPV[o];
    ValorTPV[i][VNUMCAP] = 0;
    ValorTPV[i][VNUMDOC] = 0;
    ValorTPV[i][VTOTAL] = QVariant::fromValue(Money());
    Modificat[i] = false;
    // The state says billed although there is no number yet, so TextDocument and
    // RefrescaBloqueigMatriu test the number as well.
    EstatTaula[i] = etFacturat;
    Tarifa[i] = Tarifa[o];
    Bloquejat[i] = false;
    Acumulats[i] = tAcumulats();
    BeneficiFactura[i] = ComissioFactura[i] = Money();
    Explotacio[i] = tExplotacio{};
    Separador1o2[i] = -1;
    FilaSuperior[i] = 0;
    Refresca(parCostat);
    Refresca(AltreCostat(parCostat));
}

// --- Moving -------------------------------------------------------------------------------------------

bool tVQTPC_Dividir::FilesIguals(tEsquerraDreta s, int rs, tEsquerraDreta d, int rd) const
{
    if (rd < 0 || rd >= Files(d))
        return false;
    // Quantity, amount, profit, commission and mark don't count, so 2 coffees match 1 coffee. A
    // different price, discount, VAT type or location keeps two rows apart.
    for (int c = 0; c < kDivNumColumnes; ++c) {
        if (c == kDivQuantitat || c == kDivMoure || c == kDivImport || c == kDivComissio || c == kDivBenefici)
            continue;
        if (C(s, c, rs).trimmed() != C(d, c, rd).trimmed())
            return false;
    }
    return true;
}

// Looks for the same group, head and annexes in the same order, in the matching part of the other
// side, and returns the row of its head or -1.
int tVQTPC_Dividir::BuscaGrupIgual(tEsquerraDreta s, int row, int annexos, tEsquerraDreta d) const
{
    const int sep = Separador(d);
    int des = 0, fins = Files(d) - 1;
    if (EsSegon(s, row)) {
        // A second-part article has nowhere to be searched for when the other side has no
        // separator; MouArticle then creates one.
        if (sep < 0)
            return -1;
        des = sep + 1;
    } else if (sep >= 0) {
        fins = sep - 1;
    }
    for (int p = des; p <= fins; ++p) {
        if (EsBuida(d, p) || !FilesIguals(s, row, d, p))
            continue;
        bool igual = true;
        for (int k = 1; k <= annexos && igual; ++k)
            igual = p + k <= fins && EsAnnex(d, p + k) && FilesIguals(s, row + k, d, p + k);
        // One more annex after the group means that the other article has something this one
        // lacks, for example "+ice" and "+lemon" against "+ice" alone, so the two must not be
        // joined.
        const int seguent = p + annexos + 1;
        if (igual && seguent < Files(d) && EsAnnex(d, seguent))
            igual = false;
        if (igual)
            return p;
    }
    return -1;
}

// Moves up to one unit of the current row, with its annexes, to the other side. It joins an equal
// group there if BuscaGrupIgual finds one, and otherwise makes room near the other side's current
// row, in the matching part. Then the quantities are shared out, used-up rows removed and both
// sides recalculated.
void tVQTPC_Dividir::MouArticle(tEsquerraDreta parCostat)
{
    const tEsquerraDreta s = parCostat;
    const tEsquerraDreta d = AltreCostat(s);
    tVQReixaMemoria& gs = Matriu[size_t(s)];
    tVQReixaMemoria& gd = Matriu[size_t(d)];
    const int row = gs.GetRow();
    if (!EsMovible(s, row))
        return;
    // Both sides are marked, since the unit leaves one bill and enters the other, and
    // GravaModificats has to store the two together.
    Modificat[0] = Modificat[1] = true;
    // A supplement picked on its own goes alone; an article takes all the annex rows right below
    // it.
    const bool suplementSol = EsSuplement(s, row);
    int annexos = 0;
    if (!suplementSol)
        while (row + 1 + annexos < Files(s) && EsAnnex(s, row + 1 + annexos))
            ++annexos;
    const bool segon = EsSegon(s, row);
    int p = BuscaGrupIgual(s, row, annexos, d);
    const bool trobat = p >= 0;
    if (!trobat) {
        const bool teniaSeparador = Separador(d) >= 0;
        const bool eraBuit = CostatBuit(d);
        // The destination's current row is first brought into the right part: for a first-part
        // article it goes no lower than the separator, and for a second-part one it jumps to the
        // last row if it was not below the separator.
        if (teniaSeparador) {
            if (!segon && gd.GetRow() > Separador(d))
                gd.SetRow(Separador(d));
            else if (segon && gd.GetRow() <= Separador(d))
                gd.SetRow(Files(d) - 1);
        } else if (segon) {
            // The other side has no second part yet, so a separator is made. With 3 rows there, it
            // becomes row 3 and the article goes to row 4; on an empty side it is row 0 and the
            // article takes row 1.
            Separador1o2[size_t(d)] = eraBuit ? 0 : Files(d);
            if (eraBuit)
                gd.SetRowCount(1);
            gd.SetRowCount(Files(d) + 1);
            gd.SetRow(Files(d) - 1);
        }
        int actual = gd.GetRow();
        if (actual < 0 || actual >= Files(d))
            actual = 0;
        // The new row goes after a filled current row and after the annexes found there, so that
        // no group is split. On the separator the place is kept, and the insertion pushes the
        // separator down, below the article.
        p = actual;
        if (p != Separador(d) && p < Files(d) && !EsBuida(d, p))
            p = actual + 1;
        while (p < Files(d) && EsAnnex(d, p))
            ++p;
        // A blank last row is used as it stands, for example the single row of an empty side.
        // There are two exceptions: a separator just added needs a fresh row below it, and a
        // first-part article needs a row inserted before a separator at the end.
        if (p == Files(d) - 1 && EsBuida(d, p)) {
            if (segon && !teniaSeparador && !eraBuit) {
                gd.SetRowCount(Files(d) + 1);
                p = Files(d) - 1;
            } else if (p == Separador(d)) {
                InsereixFila(d, p);
            }
        } else {
            InsereixFila(d, p);
        }
    }

    // The rows travel one by one: units of articles and supplements, components by the ratio of
    // their head, observations copied and kept.
    const int decQuantitat = DonaDecimalsQuantitat(Th());
    Money abans, despres;
    QList<int> suplementsBuits;
    for (int k = 0; k <= annexos; ++k) {
        const int fs = row + k;
        const int fd = p + k;
        // The head's row is ready by now; each annex gets its own row just below, unless the group
        // joins an equal one that already has them.
        if (k > 0 && !trobat)
            InsereixFila(d, fd);
        const Money qs = Q(s, fs);
        const Money qd = trobat ? Q(d, fd) : Money();
        Money novaS = qs, novaD = qd;
        const bool observacio = EsObservacio(s, fs);
        if (observacio) {
            novaD = qs;
        } else if (EsComponentBarrejaoCombinat(s, fs)) {
            // Here abans and despres hold the quantity before and after of the last row moved by
            // units. With 3 before and 2 after, a component of 1.5 leaves 1 and moves 0.5. The
            // moved part is the difference, so rounding neither loses nor creates quantity.
            const Money queda = abans.isZero()
                                    ? Money()
                                    : ArrodoneixMoneda(decQuantitat, DivideixMoneda(MultiplicaMoneda(qs, despres), abans));
            novaS = queda;
            novaD = qd + (qs - queda);
        } else {
            // From 3 units 1 goes, while 0.5 goes whole, and so does the -1 of a discount line.
            const Money mou = qs >= kU ? kU : qs;
            novaS = qs - mou;
            novaD = qd + mou;
            abans = qs;
            despres = novaS;
            // Prepending lists the rows from bottom to top, so that deleting one later doesn't
            // shift those still to be deleted.
            if (k > 0 && EsSuplement(s, fs) && novaS.isZero())
                suplementsBuits.prepend(fs);
        }
        // The copy brings the source's quantity and figures along. The figures are cleared and
        // worked out again, and the quantity is replaced except on an observation, which keeps the
        // copied one.
        for (int c = 0; c < kDivNumColumnes; ++c)
            S(d, c, fd, C(s, c, fs));
        S(d, kDivImport, fd, QString());
        S(d, kDivComissio, fd, QString());
        S(d, kDivBenefici, fd, QString());
        if (!observacio) {
            S(s, kDivQuantitat, fs, TextQuantitat(novaS));
            S(d, kDivQuantitat, fd, TextQuantitat(novaD));
        }
        CalculaImportFila(s, fs);
        CalculaImportFila(d, fd);
    }
    gd.SetRow(p);

    // Once the head is used up its whole group goes, observations included, and so does a
    // separator left at the end with nothing below it. A side left without rows gets one blank row
    // back.
    if (Q(s, row).isZero()) {
        EsborraFiles(s, row, row + annexos);
        if (Files(s) > 0 && EsBuida(s, Files(s) - 1)) {
            EsborraFiles(s, Files(s) - 1, Files(s) - 1);
            Separador1o2[size_t(s)] = -1;
        }
        if (Files(s) == 0) {
            gs.SetRowCount(1);
            Separador1o2[size_t(s)] = -1;
        }
    } else {
        for (int f : suplementsBuits)
            EsborraFiles(s, f, f);
    }
    if (gs.GetRow() >= Files(s))
        gs.SetRow(Files(s) - 1);

    // A discount line moved, or the amounts it is measured against changed: every row of both
    // sides has its profit and commission worked out again.
    for (tEsquerraDreta c : {tEsquerra, tDreta}) {
        // Profit comes before the totals, which add it up, and the lock before the refresh, which
        // shows it in marks and buttons.
        CalculaBeneficisCostat(c);
        CalculaTotalsCostat(c);
        RefrescaBloqueigMatriu(c);
        Refresca(c);
    }
}

// --- Saving --------------------------------------------------------------------------------------------

bool tVQTPC_Dividir::DocumentCostat(tEsquerraDreta s, tVQTPC_B_DadesDocumentAparcat& parDoc)
{
    const size_t i = size_t(s);
    // Blank rows at the end are not stored, but a separator with rows below it is, so that loading
    // can find it again. If nothing is left the result is false and parDoc isn't touched.
    int ultima = Files(s) - 1;
    while (ultima >= 0 && C(s, kDivDescripcio, ultima).trimmed().isEmpty() && Q(s, ultima).isZero()
           && TextAMoneda(C(s, kDivPreu, ultima)).isZero())
        --ultima;
    if (ultima < 0)
        return false;
    tZ72DadesDeThread* th = Th();
    const bool ambIva = PreusAmbIva(s);
    const std::array<QVariant, kNumCampsTPV>& v = ValorTPV[i];
    parDoc = tVQTPC_B_DadesDocumentAparcat();
    tVQTPC_B_DadesTPV& c = parDoc.Capcalera;
    c.V_NUM_CAP = v[VNUMCAP].toInt();
    c.V_TIP_DOC = etdTPV_Factura;
    c.V_SER_FAC = v[VSERFAC].toString().trimmed();
    c.V_NUM_DOC = v[VNUMDOC].toInt();
    c.V_MESA = v[VMESA].toInt();
    c.V_CLIENTE = v[VCLIENTE].toInt();
    c.V_NOMBRE = v[VNOMBRE].toString();
    c.V_DOMICILI = v[VDOMICILI].toString();
    c.V_LOCALID = v[VLOCALID].toString();
    c.V_NIF = v[VNIF].toString();
    c.V_DTO_GRAL = VariantAMoneda(v[VDTOGRAL]);
    c.V_DTO_PP = VariantAMoneda(v[VDTOPP]);
    c.V_REM_BCO = v[VREMBCO].toInt();
    c.V_FOR_PAGO = v[VFORPAGO].toString();
    c.V_VEN_CAM = v[VVENCAM].toInt();
    c.V_PERSONAS = v[VPERSONAS].toInt();
    c.V_IDIOMA = v[VIDIOMA].toInt();
    c.V_TOTAL = Acumulats[i].Total;
    c.V_HABITACI = v[VHABITACI].toString();
    c.V_CLI_HOT = v[VCLIHOT].toInt();
    for (int r = 0; r <= ultima; ++r) {
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = C(s, kDivCodi, r).trimmed().left(13);
        l.V_DESCRIP = C(s, kDivDescripcio, r).left(30);
        l.V_TIPO_IVA = TextAEnter(C(s, kDivIva, r));
        l.V_DTO = TextAEnter(C(s, kDivDto, r));
        l.V_CANTIDAD = Q(s, r);
        l.V_P_UNIT = TextAMoneda(C(s, kDivPreu, r));
        // Takes off the VAT that loading added, at four decimals, so that the later addition
        // starts from a finer value than cents.
        if (ambIva && !l.V_CODIGO.isEmpty())
            l.V_P_UNIT = TreuIvaEmpresa(l.V_TIPO_IVA, 4, th, l.V_P_UNIT);
        l.V_IMP_COM = TextAMoneda(C(s, kDivComissio, r));
        l.V_IMP_BEN = TextAMoneda(C(s, kDivBenefici, r));
        l.V_SECCION = TextAEnter(C(s, kDivSeccio, r));
        parDoc.Linies.append(l);
    }
    return true;
}

void tVQTPC_Dividir::GravaCostat(tEsquerraDreta s)
{
    const size_t i = size_t(s);
    tVQTPC_B_DadesDocumentAparcat doc;
    // A side with nothing to store, such as a right side still blank, is skipped and creates no
    // document.
    if (!DocumentCostat(s, doc))
        return;
    if (OnAbansGravarCostat)
        OnAbansGravarCostat(s);
    tVQTPC_B_DadesDocumentAparcat guardat;
    // A document that is still stored keeps its state. One that can't be loaded by its id is saved
    // as new, with id and number 0 and the free state.
    if (doc.Capcalera.V_NUM_CAP != 0 && tVQTPC_B::CarregaDocumentSegonsID(doc.Capcalera.V_NUM_CAP, guardat)) {
        doc.Capcalera.V_ESTADO = guardat.Capcalera.V_ESTADO;
    } else {
        doc.Capcalera.V_NUM_CAP = 0;
        doc.Capcalera.V_NUM_DOC = 0;
        doc.Capcalera.V_ESTADO = etLliure;
    }
    tZ72DadesDeThread* th = Th();
    const std::array<QVariant, kNumCampsTPV>& v = ValorTPV[i];
    int magatzem = 0;
    // The document's own warehouse goes first, and C_ALMACEN is used when that is 0; without
    // several warehouses active the value stays 0.
    if (MultiMagatzemActiu(th))
        magatzem = v[VALMACEN].toInt() != 0 ? v[VALMACEN].toInt() : v[CALMACEN].toInt();
    tVQTPC_B::GravaDocument(doc, etdTPV_Factura, etFacturat, magatzem, Explotacio[i], Acumulats[i],
                            v[CCLIVA].toString().trimmed(), VariantAMoneda(v[CRETIRPF]));
    // Id and number are taken back from the saved document; without them the next save would treat
    // a new bill as new once more.
    ValorTPV[i][VNUMCAP] = doc.Capcalera.V_NUM_CAP;
    ValorTPV[i][VNUMDOC] = doc.Capcalera.V_NUM_DOC;
}

bool tVQTPC_Dividir::GravaModificats(tEsquerraDreta parAlModel)
{
    // GravaCostat writes ids and numbers into ValorTPV. This copy restores the former ones after a
    // failure, since those of a document that was rolled back would point to nothing.
    const auto valors = ValorTPV;
    if (Modificat[0] || Modificat[1]) {
        dal::Connection& con = tVQTPC_B::Connexio();
        // Both sides are saved in one transaction, so a moved unit can't end up stored on both
        // bills or on neither. If one is already open, this method joins it and leaves commit,
        // rollback and counters to whoever opened it.
        const bool propia = !con.InTransaction();
        try {
            if (propia && !con.StartTransaction(tVQTPC_B::OpcionsTransaccio()))
                throw Exception(con.LastError().message);
            for (tEsquerraDreta c : {tEsquerra, tDreta})
                if (Modificat[size_t(c)])
                    GravaCostat(c);
            if (propia && !con.Commit())
                throw Exception(con.LastError().message);
        } catch (const std::exception& e) {
            if (propia) {
                con.Rollback();
                tVQTPC_B::DescartaComptadors();
            }
            // The Modificat flags are still set at this point, so the next call tries the same
            // save again.
            ValorTPV = valors;
            const auto* ex = dynamic_cast<const Exception*>(&e);
            Error(ex ? ex->message() : QString::fromUtf8(e.what()));
            return false;
        }
        if (propia)
            tVQTPC_B::ConfirmatsComptadors();
        for (tEsquerraDreta c : {tEsquerra, tDreta}) {
            const size_t i = size_t(c);
            if (!Modificat[i])
                continue;
            Modificat[i] = false;
            EstatTaula[i] = NumDoc(c) < 1 ? etOcupat : etFacturat;
            RefrescaBloqueigMatriu(c);
            Refresca(c);
        }
        tVQTPC_B::RefrescaStatusTaulaAPlanell(ValorTPV[0][VMESA].toInt());
    }
    // This runs even when nothing was modified, because BotoFINClick prints from the model, which
    // must hold the chosen side's bill. If the load fails the result is false although the bills
    // are already saved.
    if (DadesD && NumCap(parAlModel) != 0) {
        try {
            DadesD->FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, -1, -1, NumCap(parAlModel));
        } catch (const std::exception& e) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            Error(ex ? ex->message() : QString::fromUtf8(e.what()));
            return false;
        }
    }
    return true;
}

// --- Paging -------------------------------------------------------------------------------------------

bool tVQTPC_Dividir::Pagina(tEsquerraDreta s, bool parSeguent)
{
    // Pending changes are saved first, since the side is about to be replaced; if that fails the
    // side stays as it is.
    if (!GravaModificats(s))
        return false;
    // Takes the nearest higher or lower number of the same table and skips the bills shown on
    // either side. With 10 on this side and 11 on the other, the next one is 12.
    dal::Query q(tVQTPC_B::Connexio(),
                 parSeguent ? L("SELECT V_NUM_CAP FROM KDTPV WHERE (V_NUM_CAP<>:pNUMCAP) AND (V_NUM_CAP<>:pNUMCAPINVERS) "
                                "AND (V_MESA=:pMESA) AND (V_NUM_DOC>:pNUMDOC) AND (V_NUM_DOC<>0) ORDER BY V_NUM_DOC ASC")
                            : L("SELECT V_NUM_CAP FROM KDTPV WHERE (V_NUM_CAP<>:pNUMCAP) AND (V_NUM_CAP<>:pNUMCAPINVERS) "
                                "AND (V_MESA=:pMESA) AND (V_NUM_DOC<:pNUMDOC) AND (V_NUM_DOC<>0) ORDER BY V_NUM_DOC DESC"));
    q.SetParam(L("pNUMCAP"), NumCap(s));
    q.SetParam(L("pNUMCAPINVERS"), NumCap(AltreCostat(s)));
    q.SetParam(L("pMESA"), ValorTPV[size_t(s)][VMESA].toInt());
    // A blank side pages from the ends: everything lies after number 0 and before any number.
    q.SetParam(L("pNUMDOC"), NumDoc(s) == 0 && !parSeguent ? std::numeric_limits<int>::max() : NumDoc(s));
    int trobat = 0;
    try {
        Obre(q);
        if (!q.Eof())
            trobat = q.Value(0).toInt();
        q.Close();
    } catch (const Exception& e) {
        Error(e.message());
        return false;
    }
    // With no further bill in that direction the side keeps its document, and false tells the
    // caller that nothing was loaded.
    if (trobat == 0) {
        if (OnEnfocaCostat)
            OnEnfocaCostat(s);
        return false;
    }
    // Blanking resets the id, so the one found has to be set after it and before the load, which
    // reads it.
    PosaTotEnBlanc(s);
    ValorTPV[size_t(s)][VNUMCAP] = trobat;
    return CarregaDeFitxer(s);
}

bool tVQTPC_Dividir::BAnteriorAparcatClick(tEsquerraDreta parCostat)
{
    return Pagina(parCostat, false);
}

bool tVQTPC_Dividir::BSeguentAparcatClick(tEsquerraDreta parCostat)
{
    return Pagina(parCostat, true);
}

// --- Paying, new bill, printing, accepting, closing ------------------------------------------------------

bool tVQTPC_Dividir::DocumentCobrat(int parNumCap) const
{
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT V_ESTADO FROM KDTPV WHERE V_NUM_CAP=:n"));
    q.SetParam(L("n"), parNumCap);
    Obre(q);
    // A document that is no longer in the table counts as paid too.
    const bool cobrat = q.Eof() || EstatDocumentTPVDeLletra(q.Value(0).toString().trimmed()) == etCobrat;
    q.Close();
    return cobrat;
}

void tVQTPC_Dividir::Boto2LinAClick(tEsquerraDreta parCostat)
{
    const size_t i = size_t(parCostat);
    if (EstaCobrant[i] || CostatBuit(parCostat) || !PotCobrar)
        return;
    // Saving also gives a new bill its id and loads it into the model; an id of 0 after that means
    // that nothing is stored to be paid.
    if (!GravaModificats(parCostat) || NumCap(parCostat) == 0)
        return;
    const int numCap = NumCap(parCostat);
    EstaCobrant[i] = true;
    Refresca(AltreCostat(parCostat));
    // Without a handler the result stays 2, which counts as not paid.
    int r = 2;
    if (OnCobraCostat)
        r = OnCobraCostat(parCostat);
    EstaCobrant[i] = false;
    // Paid only when the payment window closed as paid and the document is stored so.
    bool cobrat = false;
    try {
        cobrat = (r == 1 || r == 13) && DocumentCobrat(numCap);
    } catch (const Exception& e) {
        Error(e.message());
    }
    // An unpaid side, or one whose state couldn't be read, is loaded again from the database to
    // show what is stored now. A paid one is left blank, ready for another bill.
    if (cobrat) {
        PosaTotEnBlanc(parCostat);
        ValorTPV[i][VNUMCAP] = 0;
    } else {
        CarregaDeFitxer(parCostat);
    }
    Refresca(tEsquerra);
    Refresca(tDreta);
    // With both sides empty there is nothing left to split, so it ends as if it had been accepted.
    if (cobrat && CostatBuit(AltreCostat(parCostat)))
        BotoINTClick(parCostat);
}

void tVQTPC_Dividir::Boto2LinBClick(tEsquerraDreta parCostat)
{
    if (parCostat != tDreta || EstaCobrant[size_t(parCostat)])
        return;
    // Both bills are saved before the right one is cleared; a failed save stops here and keeps the
    // rows of the right side.
    if (!GravaModificats(tEsquerra))
        return;
    PosaTotEnBlanc(tDreta);
    ValorTPV[size_t(tDreta)][VNUMCAP] = 0;
    if (OnEnfocaCostat)
        OnEnfocaCostat(tEsquerra);
}

void tVQTPC_Dividir::BotoFINClick(tEsquerraDreta parCostat)
{
    // The order of the conditions matters: saving can give the side its id, so the id is tested
    // after it. It also loads this side's bill into the model that prints.
    if (CostatBuit(parCostat) || !GravaModificats(parCostat) || !DadesD || NumCap(parCostat) == 0)
        return;
    DadesD->DocumentAparcat.Capcalera.V_NUM_CAP = NumCap(parCostat);
    DadesD->DocumentAparcat.Capcalera.V_NUM_DOC = NumDoc(parCostat);
    DadesD->ImprimirFactura(Money(), Money(), QString(), QString());
}

void tVQTPC_Dividir::BotoINTClick(tEsquerraDreta parCostat)
{
    Q_UNUSED(parCostat);
    // Whichever side was pressed, the model ends up with the left bill. Resultat is 0 when saving
    // or loading fails.
    Resultat = GravaModificats(tEsquerra) ? 1 : 0;
}

void tVQTPC_Dividir::BotoESCClick(tEsquerraDreta parCostat)
{
    // Only lifts the paying state, which gives the other side its buttons back; nothing is saved
    // or undone.
    EstaCobrant[size_t(parCostat)] = false;
    Refresca(tEsquerra);
    Refresca(tDreta);
}

void tVQTPC_Dividir::TancaFinestraTPVMecanic()
{
    // The paying state of both sides ends here. As the method returns nothing, a failed save shows
    // only through the message sent by Error.
    EstaCobrant[0] = EstaCobrant[1] = false;
    GravaModificats(tEsquerra);
}
