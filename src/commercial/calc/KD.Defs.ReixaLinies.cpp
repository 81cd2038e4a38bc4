/*
 * Lays out a document's lines grid by giving logical columns a grid column and a width, and holds
 * small rules on variable codes, series, warehouse and text lines. OmpleConfColumnesDocument
 * resets the layout and then places columns from left to right with a running counter that
 * PosaVariables also advances, so the order of the calls is the order in the grid. Columns placed
 * after ColumnesVisibles is set are the hidden ones. DonaTipusVariablesDocument reads the variable
 * codes from the options and adjusts them to the kind of document, and DonaColumnaLogica searches
 * a finished layout backwards.
 */
#include "KD.Defs.ReixaLinies.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Opcions.h"

namespace {

bool Col(const tKDVECLConfColumnesaReixa& c, int logica) { return c.Posicio[logica] >= 0; }

// A logical column holds one grid column, so a second call for it replaces the first and leaves
// the earlier grid column without a logical one. A negative width keeps the width already there,
// which is 0 after the reset.
void Posa(tKDVECLConfColumnesaReixa& c, int logica, int columna, int amplada = -1)
{
    c.Posicio[logica] = columna;
    if (amplada >= 0)
        c.Amplada[logica] = amplada;
}

// The free variable columns (combined, or variable 1 then variable 2), each at the next column.
void PosaVariables(tKDVECLConfColumnesaReixa& c, int& col, int codi12, int codi1, int codi2, bool modeStock,
                   const QString& titol)
{
    // A combined code takes the whole variable area and returns, so codi1 and codi2 count only
    // when codi12 is topc12_Cap.
    switch (codi12) {
    case topc12_ReferenciaProveidor: Posa(c, kdcRefProveidor, col++, 137); return;
    // Takes no grid column: the description itself gets wider, and col stays where it was.
    case topc12_DescripcioLlarga: c.Amplada[kdcDescripcio] = modeStock ? 244 : 484; return;
    case topc12_FormulesCalcul:
        Posa(c, kdcResultatFormula, col++, 68);
        Posa(c, kdcQuantitatFormula, col++, 68);
        return;
    case topc12_NumFabricacio: Posa(c, kdcNumFabricacio, col++, 137); return;
    case topc12_Configurable:
        Posa(c, kdcVariable12, col++, 137);
        c.TitolConfig12 = titol;
        return;
    default: break;
    }
    if (codi12 != topc12_Cap)
        return;
    switch (codi1) {
    case topc1_Cap: Posa(c, kdcSenseSignificat, col++, 68); break;
    case topc1_NumDocument:
        // In stock mode the number is already at grid column 2, so the variable takes no second
        // column.
        if (!Col(c, kdcNumAlbara))
            Posa(c, kdcNumAlbara, col++, 68);
        break;
    case topc1_Data:
        if (!Col(c, kdcDataLinia))
            Posa(c, kdcDataLinia, col++, 68);
        break;
    case topc1_NumMagatzem: Posa(c, kdcMagatzem, col++, 68); break;
    case topc1_Caixes: Posa(c, kdcCaixes, col++, 68); break;
    case topc1_SubCarnics:
    case topc1_BegudesEnsucrades: Posa(c, kdcImpostEspecial, col++, 68); break;
    case topc1_Multidivisa: Posa(c, kdcImportVariable1, col++, 68); break;
    default:
        Posa(c, kdcVariable1, col++, 68);
        // Both variable titles share one option text: characters 1 to 15 are the first title, 16
        // to 30 the second.
        c.TitolConfig1 = titol.left(15);
        break;
    }
    switch (codi2) {
    case topc2_Cap: Posa(c, kdcSenseSignificat, col++, 68); break;
    case topc2_NumDocument:
        // Variable 1 may just have placed this same column, and then variable 2 adds none.
        if (!Col(c, kdcNumAlbara))
            Posa(c, kdcNumAlbara, col++, 68);
        break;
    case topc2_Data:
        if (!Col(c, kdcDataLinia))
            Posa(c, kdcDataLinia, col++, 68);
        break;
    case topc2_NumMagatzem: Posa(c, kdcMagatzem, col++, 68); break;
    case topc2_PuntVerd: Posa(c, kdcImportVariable2, col++, 68); break;
    case topc2_SubCarnics:
    case topc2_BegudesEnsucrades: Posa(c, kdcImpostEspecial, col++, 68); break;
    case topc2_Trazabilitat:
        Posa(c, kdcLot, col++, 108);
        Posa(c, kdcDataLot, col++, 68);
        break;
    case topc2_Multidivisa: Posa(c, kdcValorVariable2, col++, 68); break;
    default:
        Posa(c, kdcVariable2, col++, 68);
        c.TitolConfig2 = titol.mid(15, 15);
        break;
    }
}

// A null value and one of blanks alone both count as not set.
bool TeValor(const tZ72Opcions& valors, const QString& nom)
{
    const QVariant v = valors.fBuscaValorOpcio(nom);
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

} // namespace

void OmpleConfColumnesDocument(tEstatCompraVenda parCostat, int parCodi12, int parCodi1, int parCodi2,
                               bool parModeAlbaraStock, tKDVECLConfColumnesaReixa& parConf,
                               tZ72DadesDeThread* parThread)
{
    tKDVECLConfColumnesaReixa& c = parConf;
    c = tKDVECLConfColumnesaReixa{};
    // Grid column 0 is a real one, so unused entries need -1 and not the 0 of a fresh structure.
    c.Posicio.fill(-1);
    c.Amplada.fill(0);
    Posa(c, kdcCodi, 0, 108);
    Posa(c, kdcDescripcio, 1, 244);
    int col = 2;
    const bool connectada = parThread && EmpresaConnectada(parThread);
    const QString titol = connectada
        ? ValorOpcio(parThread, parCostat == eVenda ? QStringLiteral("I_VEN_TIT") : QStringLiteral("I_COM_TIT"))
        : QString();
    if (parModeAlbaraStock) {
        Posa(c, kdcNumAlbara, col, 68);
        Posa(c, kdcDataLinia, col + 1, 68);
        col += 2;
    } else {
        PosaVariables(c, col, parCodi12, parCodi1, parCodi2, parModeAlbaraStock, titol);
    }
    Posa(c, kdcTipusIva, col, 20);
    Posa(c, kdcDto, col + 1, 20);
    Posa(c, kdcQuantitat, col + 2, 92);
    Posa(c, kdcPreu, col + 3, 100);
    // Leaves col on the price, so the columns after it step with ++col. With the supplier
    // reference outside stock mode: reference 2, VAT 3, discount 4, quantity 5, price 6,
    // discounted price 7, amount 8, ColumnesVisibles 9.
    col += 3;
    // A lot among the visible columns, or the long description outside stock mode, leaves out the
    // discounted price. In stock mode the lot is placed further down, so this test does not see
    // it.
    if (!Col(c, kdcLot) && (parCodi12 != topc12_DescripcioLlarga || parModeAlbaraStock))
        Posa(c, kdcPreuAmbDescompte, ++col);
    Posa(c, kdcImport, ++col);
    c.ColumnesVisibles = ++col;
    if (Col(c, kdcPreuAmbDescompte))
        c.Amplada[kdcPreuAmbDescompte] = parCodi12 == topc12_DescripcioLlarga ? 84 : 100;
    // col now equals ColumnesVisibles, so in stock mode the variables become hidden columns.
    if (parModeAlbaraStock)
        PosaVariables(c, col, parCodi12, parCodi1, parCodi2, parModeAlbaraStock, titol);
    // Number and date get a hidden column when no earlier step placed them, so both have a
    // position in every layout.
    if (!Col(c, kdcNumAlbara))
        Posa(c, kdcNumAlbara, col++);
    if (!Col(c, kdcDataLinia))
        Posa(c, kdcDataLinia, col++);
    if (!Col(c, kdcImpostEspecial) && connectada && (SectorCarniActiu(parThread) || ImpostSucreActiu(parThread)))
        Posa(c, kdcImpostEspecial, col++);
    for (const int logica : {kdcSeccio, kdcComissio, kdcBenefici, kdcPreuGuardat, kdcDescripcioEditable, kdcAtributs})
        Posa(c, logica, col++);
    c.ColumnesTotals = col;
}

int DonaColumnaLogica(const tKDVECLConfColumnesaReixa& parConf, int parColumnaReixa)
{
    for (int i = 0; i < kdNumColumnesLinia; ++i)
        if (parConf.Posicio[i] == parColumnaReixa)
            return i;
    return -1;
}

void AjustaTipusVariablesDocument(bool parEsFactura, int& parCodi12, int& parCodi1, int& parCodi2)
{
    if (!parEsFactura) {
        if (parCodi1 == topc1_NumDocument || parCodi1 == topc1_Data)
            parCodi1 = topc1_Cap;
        if (parCodi2 == topc2_NumDocument || parCodi2 == topc2_Data)
            parCodi2 = topc2_Cap;
    }
    // Runs after the clearing above, so codes just cleared count as having no meaning: outside
    // invoices, topc12_Cap with topc1_NumDocument and topc2_Data ends as the supplier reference.
    if (parCodi12 == topc12_Cap && parCodi1 == topc1_Cap && parCodi2 == topc2_Cap)
        parCodi12 = topc12_ReferenciaProveidor;
}

void DonaTipusVariablesDocument(tEstatCompraVenda parCostat, bool parEsFactura, int& parCodi12, int& parCodi1,
                                int& parCodi2, tZ72DadesDeThread* parThread)
{
    // The option readers number the sides 0 sales, 1 purchases.
    const int costat = parCostat == eVenda ? 0 : 1;
    parCodi12 = DonaTipusVariables12(costat, parThread);
    parCodi1 = DonaTipusVariable1(costat, parThread);
    parCodi2 = DonaTipusVariable2(costat, parThread);
    AjustaTipusVariablesDocument(parEsFactura, parCodi12, parCodi1, parCodi2);
}

void DonaSerieFacturaClientVenedor(const tZ72Opcions& parValors, QString& parSerie)
{
    // Blanks are trimmed only for the test; the series is handed over as stored.
    parSerie = TeValor(parValors, QStringLiteral("V_SER_FAC"))
        ? parValors.fBuscaValorOpcio(QStringLiteral("V_SER_FAC")).toString()
        : parValors.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString();
}

int DonaMagatzemClientVenedor(const tZ72Opcions& parValors)
{
    const QString nom = TeValor(parValors, QStringLiteral("V_ALMACEN")) ? QStringLiteral("V_ALMACEN")
                                                                          : QStringLiteral("C_ALMACEN");
    // Text that is not a whole number gives warehouse 0, the result of a failed toInt.
    return parValors.fBuscaValorOpcio(nom).toString().trimmed().toInt();
}

void DonaDescripcioMultilinia(std::array<QString, 4>& parTextos, dal::Query& parLinies)
{
    for (int i = 0; i < 4 && !parLinies.Eof(); ++i) {
        const QString descripcio = parLinies.Value(QStringLiteral("L_DESCRIP")).toString();
        // Returns before Next, so the query stays on this line for the caller.
        if (!descripcio.startsWith(u'#'))
            return;
        // Fixed places whatever the engine pads: 29 + 8 + 3, trailing blanks removed.
        QString text = descripcio.mid(1, 29).leftJustified(29, u' ')
            + parLinies.Value(QStringLiteral("L_ADIC1")).toString().left(8).leftJustified(8, u' ')
            + parLinies.Value(QStringLiteral("L_ADIC2")).toString().left(3);
        // Only the end is cut, because the blanks inside hold the places: "#ABC" with "X" in
        // L_ADIC1 gives ABC, 26 blanks and X in place 30. A lone "#" with both additions blank
        // gives an empty text and still uses one of the four.
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
        parTextos[i] = text;
        parLinies.Next();
    }
}
