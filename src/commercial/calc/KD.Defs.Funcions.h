#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>
#include <array>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The open company's options and the VAT arithmetic every commercial window, report function and
// calculation shares. Every getter reads the context's cached settings row (ValorINI: no query)
// and answers false or 0 without a context, without a company connection or with it closed.

// Exact products and quotients of money values: to the nearest 1/10,000, ties to even.
Money MultiplicaMoneda(Money a, Money b);
// A zero divisor gives 0.
Money DivideixMoneda(Money a, Money b);
// Money from a settings or row value (null, empty or unreadable: 0).
Money VariantAMoneda(const QVariant& valor);

// --- Option flags ---------------------------------------------------------------------------
bool EmpresaConnectada(tZ72DadesDeThread* thread);
// EsSi of a settings column (false without a connected company).
bool OpcioActiva(tZ72DadesDeThread* thread, const QString& camp);
// A settings column as text / as an integer read with TextAEnter (empty / 0 without a company).
QString ValorOpcio(tZ72DadesDeThread* thread, const QString& camp);
int ValorOpcioEnter(tZ72DadesDeThread* thread, const QString& camp);

// The series of the simplified invoices (the tickets and their grouping): I_SER_FACT, its first
// letter in upper case.
QString SerieFacturesSimplificades(tZ72DadesDeThread* thread);
// The invoice series of a new customer: "A", or "B" when the simplified invoices number in "A".
// An invoice never shares its series, and so its numbers, with the tickets.
QString SerieFacturesPerDefecte(tZ72DadesDeThread* thread);

bool PreusEspecialsActius(tZ72DadesDeThread* thread);
bool TallesColorsActius(tZ72DadesDeThread* thread);
bool IvaIncluitPreu1(tZ72DadesDeThread* thread);
bool IvaIncluitPreu2(tZ72DadesDeThread* thread);
bool IvaIncluitPreu3(tZ72DadesDeThread* thread);
bool BaremsActius(tZ72DadesDeThread* thread);
bool MultiMagatzemActiu(tZ72DadesDeThread* thread);
bool MultiDivisaActiu(tZ72DadesDeThread* thread);
bool CanonDigitalActiu(tZ72DadesDeThread* thread);
bool MultiliniaActiu(tZ72DadesDeThread* thread);
bool PreclientsActius(tZ72DadesDeThread* thread);
bool CodisAddicionalsActius(tZ72DadesDeThread* thread);
bool SeccionsAddicionalsActives(tZ72DadesDeThread* thread);
bool NumerosFabricacioActius(tZ72DadesDeThread* thread);
bool TracabilitatActiva(tZ72DadesDeThread* thread);
bool QuantitatCaixesActiva(tZ72DadesDeThread* thread);
bool SectorCarniActiu(tZ72DadesDeThread* thread);
bool ImpostSucreActiu(tZ72DadesDeThread* thread);
bool PuntVerdActiu(tZ72DadesDeThread* thread);
bool EmbalatgeTransportActiu(tZ72DadesDeThread* thread);
bool SuplidsAmbIrpf(tZ72DadesDeThread* thread);
bool PreuVenda3EsDescompte(tZ72DadesDeThread* thread);
bool PreuVenda3EsMarge(tZ72DadesDeThread* thread);
int DonaDecimalsPreu(tZ72DadesDeThread* thread);
int DonaDecimalsQuantitat(tZ72DadesDeThread* thread);
bool IdiomesActius(tZ72DadesDeThread* thread);
bool IdiomaActiu(tZ72DadesDeThread* thread, int slot);
// Line quantity given by a calculation formula: side 0 sales, 1 purchases.
bool VariablesCombinadesPerFormula(int costat, tZ72DadesDeThread* thread);
// Numbers from I_NPRECLI up are pre-customers (with pre-customers on).
bool EsNumeroPreclient(int numero, tZ72DadesDeThread* thread);

// --- Line variables (side 0 sales, 1 purchases) -----------------------------------------------
enum TKDOpcionsEspecials1 {
    topc1_Cap = 0, topc1_NumDocument, topc1_Data, topc1_NumMagatzem, topc1_Caixes, topc1_SubCarnics,
    topc1_BegudesEnsucrades, topc1_Multidivisa, topc1_Configurable,
};
enum TKDOpcionsEspecials2 {
    topc2_Cap = 0, topc2_NumDocument, topc2_Data, topc2_NumMagatzem, topc2_PuntVerd, topc2_SubCarnics,
    topc2_BegudesEnsucrades, topc2_Trazabilitat, topc2_Multidivisa, topc2_Configurable,
};
enum TKDOpcionsEspecials12 {
    topc12_Cap = 0, topc12_ReferenciaProveidor, topc12_DescripcioLlarga, topc12_FormulesCalcul,
    topc12_NumFabricacio, topc12_Configurable,
};
TKDOpcionsEspecials1 DonaTipusVariable1(int costat, tZ72DadesDeThread* thread);
TKDOpcionsEspecials2 DonaTipusVariable2(int costat, tZ72DadesDeThread* thread);
TKDOpcionsEspecials12 DonaTipusVariables12(int costat, tZ72DadesDeThread* thread);

// --- VAT ----------------------------------------------------------------------------------------
enum tKDPercentatgesIVAEnum { tpIva1, tpIva2, tpIva3, tpRE1, tpRE2, tpRE3, tpIRPF };
using tKDPercentatgesIVA = std::array<Money, 7>;
// VAT type of a document line as stored in L_TIPO_IVA.
enum tKDEnumKDLIN_IVA { tkdlinIVA0, tkdlinIVA1, tkdlinIVA2, tkdlinIVA3, tkdlinIVA4EspecialCompres };
enum tEstatCompraVenda { eCompra, eVenda };

// Index 0..2 the VAT bands, 3..5 their surcharges; anything else 0.
Money DonaPercentatgeIva(int index, tZ72DadesDeThread* thread);
void OmpleTaulaIvas(tZ72DadesDeThread* thread, tKDPercentatgesIVA& ivas);
Money DonaIvaDeTaula(int tipus, const tKDPercentatgesIVA& ivas);
Money DonaRecarrecDeTaula(int tipus, const tKDPercentatgesIVA& ivas);
bool DonaIndexRecarrec(int tipus, int& index);
// 0, 2, 3 and 4 stay; every other value is band 1.
int NormalitzaTipusIva(int tipus);
quint8 NormalitzaTipusIvaByte(quint8 tipus);
// L_TIPO_IVA of a stored value (null reads 0), normalised.
int DonaTipusIvaLinia(const QVariant& tipusIva);

// Adds the VAT of band 1..3 (the company's rate with a connected company, else the given rates)
// and rounds to the price decimals; other types only round. Without a connected company the
// amount keeps its four decimals.
Money AfegeixIva(int tipus, const tKDPercentatgesIVA& ivas, tZ72DadesDeThread* thread, Money import);
Money AfegeixIvaTaula(int tipus, tKDPercentatgesIVA ivas, tZ72DadesDeThread* thread, Money import);
Money AfegeixIvaEmpresa(int tipus, tZ72DadesDeThread* thread, Money import);
// Removes the VAT of band 1..3 and rounds to the caller's decimals.
Money TreuIva(int tipus, int decimals, const tKDPercentatgesIVA& ivas, Money import);
Money TreuIvaEmpresa(int tipus, int decimals, tZ72DadesDeThread* thread, Money import);
Money ArrodoneixPreu(tZ72DadesDeThread* thread, Money import);

// --- Special departments (packaging, transport, disbursements) --------------------------------
bool EsTipusIvaDepartamentEspecial(int tipus, tZ72DadesDeThread* thread);
bool EsDepartamentEspecial(int seccio, int tipus, tZ72DadesDeThread* thread);

// --- Price levels and columns ------------------------------------------------------------------
int DonaColumnaPreuTarifa(int tarifa);
int DonaColumnaPreuCamp(const QVariant& camp);
bool PreuAmbIvaSegonsColumna(int columna, tZ72DadesDeThread* thread);
bool PreuAmbIvaSegonsNivell(int nivell, tZ72DadesDeThread* thread);
bool PreuAmbIvaSegonsTarifa(int nivell, tZ72DadesDeThread* thread);

// The sales-receipts table of the running program ("KDREV").
QString DonaTaulaRebutsVenda();
// No direct link to the accounting program in this product.
bool HiHaEnllacComptableDirecte();
// Opens, on the connection given, the accounting program's company database ("JX") of the main
// context's company number and the given fiscal year; false without a main context or when it
// could not be opened (the connection stays closed). The first text is not read.
bool ObreBDComptabilitat(const QString& text, const QString& exercici, dal::Connection& connexio);
