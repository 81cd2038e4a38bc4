/*
 * Holds the rules behind the line grid of a work order: the column layout, what each cell allows,
 * loading from the database, amounts, VAT rates and stock flags. The option values are read and
 * adjusted first, and the layout is built from them. That layout then decides which cells the
 * loader fills and which properties a cell reports. Cell contents are kept as text, indexed by
 * column type rather than by screen position, so the amount and date rules parse them again on
 * each use. Date checks report a message number, with 0 meaning accepted, while database errors
 * are thrown.
 */
#include "KD.Operacions.OrdresTreball.Funcions.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QSet>

namespace {

// Bytes are taken as Latin-1, so keep these literals plain ASCII; an accented letter in a UTF-8
// source would turn into two characters.
QString L(const char* s) { return QString::fromLatin1(s); }

// The position of a letter is the numeric value of its status, in both directions: value 3 gives J
// and J gives value 3. Reordering the string or the enum alone changes the meaning of every
// letter, and the bound of 6 in both functions must follow its length.
constexpr const char* kLletres = "ADGJMR";

// Both kinds of null end as an empty string, so callers can trim and compare without testing
// first.
QString Text(const QVariant& v) { return (v.isNull() || EsVariantNull(v)) ? QString() : v.toString(); }

// Meant for amounts held as text in L_ADIC1 and L_ADIC2; cell text goes through a different
// parser, TextAMoneda, in ValorCelda.
Money AmountDePunt(const QVariant& v) { return TextAMonedaAmbPunt(Text(v).trimmed()); }

}  // namespace

QString LletraEstatusOrdreTreball(tKDOTREstatus parEstat)
{
    const int i = int(parEstat);
    // A value outside 0 to 5 falls back to A, the letter of value 0, instead of indexing past the
    // string.
    return (i >= 0 && i < 6) ? QString(QLatin1Char(kLletres[i])) : QStringLiteral("A");
}

// The whole string must match exactly: "d", "D " and an empty string all end as etOTRAnotada, so
// trim the text before calling.
tKDOTREstatus DonaEstatusOrdreTreball(const QString& parLletra)
{
    for (int i = 0; i < 6; ++i)
        if (parLletra == QLatin1Char(kLletres[i]))
            return tKDOTREstatus(i);
    return etOTRAnotada;
}

int tKDOTRConfColumnesaReixa::TipusDeColumna(int parColumna) const
{
    // Unplaced types hold -1 in Posicio, so without this guard a search for column -1 would return
    // the first unplaced type as if it were on screen.
    if (parColumna < 0)
        return -1;
    for (int k = 0; k < kdNumColumnesOTR; ++k)
        if (Posicio[k] == parColumna)
            return k;
    return -1;
}

void AjustaOpcionsEspecialsOrdreTreball(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1,
                                        TKDOpcionsEspecials2& par2)
{
    // Document number and date lose their optional column here because the layout places both
    // further on anyway, after the visible columns.
    if (par1 == topc1_NumDocument || par1 == topc1_Data)
        par1 = topc1_Cap;
    if (par2 == topc2_NumDocument || par2 == topc2_Data)
        par2 = topc2_Cap;
    // This must follow the two replacements above. With par12 and par2 at Cap and par1 at
    // topc1_Data, par1 has just become Cap, and only now does the test see three empty choices and
    // switch to the supplier reference.
    if (par12 == topc12_Cap && par1 == topc1_Cap && par2 == topc2_Cap)
        par12 = topc12_ReferenciaProveidor;
}

void DonaOpcionsEspecialsOrdreTreball(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12,
                                      TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2)
{
    par12 = DonaTipusVariables12(0, parThread);
    par1 = DonaTipusVariable1(0, parThread);
    par2 = DonaTipusVariable2(0, parThread);
    AjustaOpcionsEspecialsOrdreTreball(par12, par1, par2);
}

// Positions are handed out in call order, so the sequence of posa calls is the order of the
// columns on screen. With topc12_ReferenciaProveidor, code to amount take positions 0 to 8 and
// ColumnesVisibles is 9; the hidden columns follow from 9 on.
void ConfiguraColumnesOrdreTreball(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                                   tKDOTRConfColumnesaReixa& parConf, tZ72DadesDeThread* parThread)
{
    parConf = tKDOTRConfColumnesaReixa();
    parConf.Posicio.fill(-1);
    parConf.Amplada.fill(68);
    // One option text carries the titles of all configurable columns: characters 1 to 15 title the
    // first, 16 to 30 the second, and the whole text the combined one. A text of 15 characters or
    // fewer leaves the second title empty.
    const QString titol = ValorOpcio(parThread, QStringLiteral("I_VEN_TIT"));
    parConf.TitolConfig1 = titol.left(15).trimmed();
    parConf.TitolConfig2 = titol.mid(15, 15).trimmed();
    parConf.TitolConfig12 = titol.trimmed();
    int seguent = 0;
    // A type has room for one position only, so placing it again would overwrite the first and
    // leave a gap in the numbering. That is why the later calls test whether the type is already
    // placed.
    auto posa = [&](tKDOTRColumna k, int amplada) {
        parConf.Posicio[k] = seguent++;
        parConf.Amplada[k] = amplada;
    };
    posa(otcCodi, 108);
    posa(otcDescripcio, 244);
    switch (par12) {
    case topc12_ReferenciaProveidor: posa(otcRefProveidor, 137); break;
    // The long description adds no column but widens the existing one from 244 to 484. It has to
    // come after the description is placed, since posa sets the width too.
    case topc12_DescripcioLlarga: parConf.Amplada[otcDescripcio] = 484; break;
    case topc12_FormulesCalcul:
        posa(otcValor, 68);
        posa(otcUnitats, 68);
        break;
    case topc12_NumFabricacio: posa(otcNumFabricacio, 137); break;
    case topc12_Configurable: posa(otcConfig12, 137); break;
    default: break;
    }
    // par1 and par2 count only when par12 is Cap; any other par12 choice takes the space of both.
    if (par12 == topc12_Cap) {
        switch (par1) {
        case topc1_NumDocument: posa(otcNumAlbara, 68); break;
        case topc1_Data: posa(otcDataLinia, 68); break;
        case topc1_NumMagatzem: posa(otcMagatzem, 68); break;
        case topc1_Caixes: posa(otcCaixes, 68); break;
        case topc1_SubCarnics:
        case topc1_BegudesEnsucrades: posa(otcEliminacioResidus, 68); break;
        case topc1_Multidivisa: posa(otcMultiDPreu, 68); break;
        case topc1_Configurable: posa(otcConfig1, 68); break;
        default: posa(otcBuida, 68); break;
        }
        switch (par2) {
        case topc2_NumDocument: posa(otcNumAlbara, 68); break;
        case topc2_Data: posa(otcDataLinia, 68); break;
        case topc2_NumMagatzem: posa(otcMagatzem, 68); break;
        case topc2_PuntVerd: posa(otcPuntVerd, 68); break;
        case topc2_SubCarnics:
        case topc2_BegudesEnsucrades: posa(otcEliminacioResidus, 68); break;
        case topc2_Trazabilitat:
            posa(otcPartida, 108);
            posa(otcDataPartida, 68);
            break;
        case topc2_Multidivisa: posa(otcMultiDValor, 68); break;
        case topc2_Configurable: posa(otcConfig2, 68); break;
        default: posa(otcBuida, 68); break;
        }
    }
    // The position of this column is also a boundary for the loader, which blanks cells to its
    // right on lines without a code. Moving it changes which cells are cleared.
    posa(otcTipusIva, 20);
    posa(otcDto, 20);
    posa(otcQuantitat, 92);
    posa(otcPreu, 100);
    // The discounted price gives up its place when the batch columns or the wide description need
    // the room.
    if (!parConf.Te(otcPartida) && par12 != topc12_DescripcioLlarga)
        posa(otcPreuAmbDescompte, 100);
    posa(otcImport, 100);
    // Everything placed from here on has a position but is not shown: cell properties treat a
    // position of ColumnesVisibles or more as hidden. Such columns still carry data, for example
    // the line date behind the year and stock rules.
    parConf.ColumnesVisibles = seguent;
    if (!parConf.Te(otcNumAlbara))
        posa(otcNumAlbara, 68);
    if (!parConf.Te(otcDataLinia))
        posa(otcDataLinia, 68);
    if (!parConf.Te(otcEliminacioResidus) && (SectorCarniActiu(parThread) || ImpostSucreActiu(parThread)))
        posa(otcEliminacioResidus, 68);
    if (!parConf.Te(otcComissio))
        posa(otcComissio, 68);
    if (!parConf.Te(otcBenefici))
        posa(otcBenefici, 68);
    posa(otcSeccio, 68);
    posa(otcPreuNet, 68);
    posa(otcDemanaDescripcio, 68);
    posa(otcAttr, 68);
    posa(otcStStock, 68);
    parConf.ColumnesTotals = seguent;
}

// --- Lines ------------------------------------------------------------------------------------------

QString tKDOTRLinies::Cella(int parTipus, int parFila) const
{
    // Both arguments are plain integers with the type first, so a call with them swapped still
    // compiles and quietly reads another cell or gets an empty string.
    if (parFila < 0 || parFila >= fFiles.size() || parTipus < 0 || parTipus >= kdNumColumnesOTR)
        return {};
    return fFiles.at(parFila)[size_t(parTipus)];
}

void tKDOTRLinies::PosaCella(int parTipus, int parFila, const QString& parText)
{
    // Writing outside the grid is ignored without any signal, so a caller with a stale row number
    // will not notice.
    if (parFila < 0 || parFila >= fFiles.size() || parTipus < 0 || parTipus >= kdNumColumnesOTR)
        return;
    fFiles[parFila][size_t(parTipus)] = parText;
}

// The returned index is the row to pass to PosaCella; it is not a row count.
int tKDOTRLinies::Afegeix(const tFila& parFila)
{
    fFiles.append(parFila);
    return int(fFiles.size()) - 1;
}

// The row is clamped to the grid: -5 inserts at the top, and anything past the end appends.
void tKDOTRLinies::Insereix(int parFila) { fFiles.insert(qBound(0, parFila, int(fFiles.size())), tFila{}); }

void tKDOTRLinies::Esborra(int parFila)
{
    // Rows below the removed one move up by one, so row numbers kept from before must be worked
    // out again.
    if (parFila >= 0 && parFila < fFiles.size())
        fFiles.removeAt(parFila);
}

QDate tKDOTRLinies::DataLinia(int parFila) const
{
    const QString t = Cella(otcDataLinia, parFila).trimmed();
    if (t.isEmpty())
        return {};
    // The first format that parses wins, with the four-digit year tried before the two-digit one.
    // Empty or unreadable text gives an invalid date, which callers must test.
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so 05/03/24 arrives as 1924 and becomes 2024,
            // while 05/03/75 stays 1975. The format test keeps a year typed in full, such as 1924,
            // untouched.
            if (QLatin1String(f) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

void tKDOTRLinies::TreuFilesBuidesFinals()
{
    // Only the tail is trimmed, and one row is left even when it is blank. A row counts as blank
    // when code and description are both empty, whatever its other cells hold; blank rows between
    // filled ones stay.
    while (fFiles.size() >= 2 && Codi(Files() - 1).isEmpty() && Cella(otcDescripcio, Files() - 1).trimmed().isEmpty())
        fFiles.removeLast();
}

bool FilaAnyAnterior(const tKDOTRLinies& parLinies, int parFila, const QDate& parDataOrdre)
{
    const QDate d = parLinies.DataLinia(parFila);
    // Needs both dates: if either is missing the row does not count as belonging to an earlier
    // year.
    return parDataOrdre.isValid() && d.isValid() && d.year() < parDataOrdre.year();
}

// --- Cell rules ---------------------------------------------------------------------------------------

bool EsCeldaEditableOrdreTreball(const tKDOTRLinies& parLinies, int parTipus, int parFila,
                                 const tKDOTRContextCelda& parContext, tZ72DadesDeThread* parThread)
{
    const QString codi = parLinies.Codi(parFila);
    const bool ambCodi = !codi.isEmpty();
    // Code "0" marks a line that has a code but no article behind it, so it passes ambCodi and
    // fails article. Cells that depend on a real article test the second.
    const bool article = ambCodi && codi != QLatin1String("0");
    switch (parTipus) {
    case otcCodi: return true;
    case otcDescripcio:
        // The S flag is set by the loader when the article's own description is blank or contains
        // an underscore, which leaves the text to be typed on the line.
        return !ambCodi || codi == QLatin1String("0") || parLinies.Cella(otcDemanaDescripcio, parFila) == QLatin1String("S");
    case otcRefProveidor:
    case otcValor:
    case otcPuntVerd:
    case otcEliminacioResidus:
    case otcImport:
    case otcPreuAmbDescompte:
    case otcBuida: return false;
    case otcNumAlbara:
    case otcDataLinia: return true;
    case otcUnitats: return article;
    case otcTipusIva: {
        if (!parContext.HiHaClient || parContext.Boto2LinC)
            return true;
        const QString classe = parContext.ClasseIvaClient.trimmed().left(1).toUpper();
        // The empty test is required because contains() is true for an empty string, and a
        // customer without a class would then count as exempt. Class "c1" is cut to "C" and closes
        // the cell; other classes leave it open only for code "0".
        const bool exempt = !classe.isEmpty() && QStringLiteral("CEVX").contains(classe);
        return !exempt && codi == QLatin1String("0");
    }
    case otcDto:
    case otcQuantitat:
    case otcConfig1:
    case otcConfig2:
    case otcConfig12: return ambCodi;
    // With several currencies active the price cell is closed, while the two currency cells below
    // stay open.
    case otcPreu: return ambCodi && !MultiDivisaActiu(parThread);
    case otcNumFabricacio: return NumerosFabricacioActius(parThread);
    case otcCaixes: return QuantitatCaixesActiva(parThread);
    case otcMultiDPreu:
    case otcMultiDValor: return true;
    case otcPartida:
    case otcDataPartida: return TracabilitatActiva(parThread) && article;
    case otcMagatzem: return MultiMagatzemActiu(parThread);
    // Hidden types such as the net price also land here, but they do not become editable, since
    // the caller combines this answer with visibility.
    default: return true;
    }
}

tKDOTRPropietatsCelda ObtePropietatsCeldaOrdreTreball(const tKDOTRLinies& parLinies, int parTipus, int parFila,
                                                      const tKDOTRContextCelda& parContext,
                                                      TKDOpcionsEspecials12 par12, const tKDOTRConfColumnesaReixa& parConf,
                                                      tZ72DadesDeThread* parThread)
{
    tKDOTRPropietatsCelda p;
    if (parTipus < 0 || parTipus >= kdNumColumnesOTR || !parConf.Te(tKDOTRColumna(parTipus))) {
        p.Visible = false;
        return p;
    }
    // The layout width goes in first because some cases below replace it, such as 23 instead of 20
    // for the VAT type.
    p.Amplada = parConf.Amplada[size_t(parTipus)];
    p.Visible = parConf.Posicio[size_t(parTipus)] < parConf.ColumnesVisibles;
    using T = tKDOTRTipusCelda;
    const int decPreu = DonaDecimalsPreu(parThread);
    const int decQuant = DonaDecimalsQuantitat(parThread);
    auto fixa = [&](int titol, T tipus, int longitud, int decimals) {
        p.TitolId = titol;
        p.Tipus = tipus;
        p.Longitud = longitud;
        p.Decimals = decimals;
    };
    switch (parTipus) {
    case otcCodi: fixa(39026, T::Text, 13, 0); p.Majuscules = true; break;
    case otcDescripcio: fixa(39027, T::Text, par12 == topc12_DescripcioLlarga ? 60 : 30, 0); break;
    case otcTipusIva: fixa(39029, T::NumeroPositiu, 1, 0); p.Amplada = 23; break;
    case otcDto: fixa(39030, T::NumeroPositiu, 2, 0); break;
    // The length allows seven characters plus the decimals and their separator: 3 decimals give
    // 11, and none gives 7.
    case otcQuantitat: fixa(39031, T::Numero, 7 + (decQuant > 0 ? decQuant + 1 : 0), decQuant); p.Amplada = 87; break;
    case otcPreu: fixa(39032, T::Moneda, 12, decPreu); p.ZeroNoVisible = true; break;
    case otcImport: fixa(39033, T::Moneda, 13, 2); p.ZeroNoVisible = true; break;
    case otcRefProveidor: fixa(39028, T::Text, 16, 0); p.Amplada = 142; p.Majuscules = true; break;
    case otcNumFabricacio: fixa(39073, T::Text, 16, 0); break;
    case otcValor: fixa(39074, T::Numero, 8, 2); p.ZeroNoVisible = true; break;
    case otcUnitats: fixa(39561, T::Numero, 10, 0); break;
    // Configurable columns use title number 0 and take their heading from the option text cut up
    // by the layout.
    case otcConfig12: fixa(0, T::Text, 16, 0); p.Titol = parConf.TitolConfig12; break;
    case otcMagatzem: fixa(39076, T::Numero, 2, 0); p.Amplada = 65; p.ZeroNoVisible = !MultiMagatzemActiu(parThread); break;
    case otcCaixes: fixa(39077, T::Numero, 3, 0); p.Amplada = 42; p.ZeroNoVisible = !QuantitatCaixesActiva(parThread); break;
    case otcConfig1: fixa(0, T::Text, 8, 0); p.Titol = parConf.TitolConfig1; break;
    case otcConfig2: fixa(0, T::Text, 8, 0); p.Titol = parConf.TitolConfig2; break;
    case otcEliminacioResidus:
        fixa(ImpostSucreActiu(parThread) ? 39095 : 39079, T::Moneda, 8, decPreu);
        p.ZeroNoVisible = true;
        break;
    case otcMultiDPreu: fixa(39568, T::Moneda, 8, decPreu); p.ZeroNoVisible = true; break;
    case otcMultiDValor: fixa(39081, T::Numero, 8, 4); p.ZeroNoVisible = true; break;
    case otcPuntVerd: fixa(39082, T::Moneda, 8, decPreu); p.ZeroNoVisible = true; break;
    case otcPartida: fixa(39083, T::Text, 13, 0); p.Majuscules = true; break;
    case otcBuida: fixa(0, T::Text, 8, 0); break;
    case otcDataPartida: fixa(39084, T::Data, 8, 0); break;
    default: break;
    }
    p.Editable = p.Visible && EsCeldaEditableOrdreTreball(parLinies, parTipus, parFila, parContext, parThread);
    // The lock comes last so that it overrides any cell rule.
    if (parContext.Bloquejada)
        p.Editable = false;
    return p;
}

// --- Loading ------------------------------------------------------------------------------------------

tKDOTRCarrega CarregaLiniesOrdreTreball(tKDOTRLinies& parLinies, TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1,
                                        TKDOpcionsEspecials2 par2, dal::Connection& parConnexio, qint64 parNumero,
                                        const tKDOTRConfColumnesaReixa& parConf, tZ72DadesDeThread* parThread)
{
    // Rows are appended to whatever parLinies already holds, so a caller wanting a fresh load must
    // pass an empty grid.
    tKDOTRCarrega r;
    const bool especials = PreusEspecialsActius(parThread);
    const bool tracabilitat = TracabilitatActiva(parThread);
    QString sql = L("SELECT KDLIN.*,A_DESCRIP, ");
    // With special prices active, the supplier reference in KDAPE takes precedence and the
    // article's own is the fallback.
    sql += especials ? L("COALESCE(KDAPE.Q_REF_PROV,A_REF_PROV) AS A_REF_PROV") : L("A_REF_PROV");
    sql += L(", C_NUMERO, C_CL_IVA, C_TARIFA, S_FORPUNIT, S_FORCAN ");
    if (tracabilitat)
        sql += L(", Z_FECHA ");
    // Outer joins keep lines whose code matches no article, such as "0" or blank, as well as
    // orders without a customer.
    sql += L("FROM KDLIN LEFT JOIN KDART ON (L_CODIGO = A_CODIGO) LEFT JOIN KDCLI ON (L_NUM_CLI=C_NUMERO) "
             "LEFT JOIN KDSEC ON (A_SECCION=S_NUMERO) ");
    // The batch number of a line is kept in L_ADIC2, hence the join on that field.
    if (tracabilitat)
        sql += L("LEFT JOIN KDPAR ON (L_CODIGO=Z_CODIGO) AND (L_ADIC2=Z_PARTIDA) ");
    if (especials)
        sql += L("LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ");
    // The order by line number is essential: a continuation row is recognised only when it comes
    // directly after the row it completes.
    sql += L("WHERE (L_CANAL=:canal) AND (L_NUM_DOC=:numero) ORDER BY L_LINEA");
    dal::Query q(parConnexio, sql);
    q.SetParam(L("canal"), L("C5"));
    q.SetParam(L("numero"), parNumero);
    if (!q.Open())
        throw Exception(q.LastError().toString());

    QSet<int> tipus;
    const bool multiMagatzem = MultiMagatzemActiu(parThread);
    while (!q.Eof()) {
        // A continuation row met on its own (after another one) is a line of its own.
        const QString codi = Text(q.Value(L("L_CODIGO"))).trimmed();
        const int tipusIva = q.Value(L("L_TIPO_IVA")).isNull() ? 0 : q.Value(L("L_TIPO_IVA")).toInt();
        if (!codi.isEmpty()) {
            QSet<int> ambAquest = tipus;
            ambAquest.insert(tipusIva);
            // An order may mix at most three VAT types, each from 0 to 4, with a null type counted
            // as 0. After 0, 1 and 2, a line of type 3 makes the set four and stops the load with
            // the message; rows already added stay in the grid. Lines without a code are not
            // counted.
            if (tipusIva < 0 || tipusIva > 4 || ambAquest.size() > 3) {
                r.CodiMissatge = 39042;
                break;
            }
            tipus = ambAquest;
        }
        const int f = parLinies.Afegeix();
        // The same database field is offered to several columns below, and the layout decides
        // which of them keep it.
        auto posa = [&](tKDOTRColumna k, const QString& t) {
            if (parConf.Te(k))
                parLinies.PosaCella(k, f, t);
        };
        const QString adic1 = Text(q.Value(L("L_ADIC1")));
        const QString adic2 = Text(q.Value(L("L_ADIC2")));
        // The first field is padded or cut to 8 characters so that the second always starts at the
        // ninth: "AB" and "CD" are joined with six blanks between them.
        const QString config12 = (adic1.leftJustified(8, u' ', true) + adic2).trimmed();
        const QString primera = Text(q.Value(L("L_DESCRIP")));
        QString descripcio = primera.trimmed();
        posa(otcCodi, codi);
        posa(otcQuantitat, MonedaAText(VariantAMoneda(q.Value(L("L_CANTIDAD")))));
        posa(otcConfig12, config12);
        posa(otcConfig1, adic1.trimmed());
        posa(otcConfig2, adic2.trimmed());
        posa(otcAttr, Text(q.Value(L("L_ATTR"))).trimmed());
        if (!codi.isEmpty() && codi != QLatin1String("0")) {
            const QString descArticle = Text(q.Value(L("A_DESCRIP")));
            posa(otcDemanaDescripcio,
                 (descArticle.trimmed().isEmpty() || descArticle.contains(u'_')) ? L("S") : QString());
            posa(otcRefProveidor, Text(q.Value(L("A_REF_PROV"))).trimmed());
            if (par12 == topc12_FormulesCalcul) {
                const QString formula = Text(q.Value(L("S_FORCAN")));
                QString valor;
                if (!formula.trimmed().isEmpty())
                    AvaluaExpressioDescripcio(descripcio, formula, valor);
                posa(otcValor, valor);
            }
        } else {
            posa(otcRefProveidor, QString());
            posa(otcDemanaDescripcio, QString());
        }
        if (!codi.isEmpty()) {
            posa(otcTipusIva, QString::number(tipusIva));
            const Money dto = VariantAMoneda(q.Value(L("L_DTO")));
            posa(otcDto, dto.isZero() ? QString() : MonedaAText(dto));
            Money preu = VariantAMoneda(q.Value(L("L_P_UNIT")));
            const QVariant tarifaV = q.Value(L("C_TARIFA"));
            // A customer without a tariff, or no customer at all, gives -1, which skips the VAT
            // step and is also the value the recalculation uses for no tariff.
            const int tarifa = Text(tarifaV).trimmed().isEmpty() ? -1 : TextAEnter(Text(tarifaV));
            if (tarifa >= 0 && PreuAmbIvaSegonsNivell(tarifa, parThread))
                preu = AfegeixIvaEmpresa(NormalitzaTipusIva(tipusIva), parThread, preu);
            posa(otcPreu, MonedaAText(preu));
            posa(otcPreuNet, MonedaAText(preu));
            // Reads price, discount and quantity back from their cells, so it has to run after all
            // three are written and after VAT has been added to the price.
            RecalculaImportLiniaOrdreTreball(parLinies, f, tarifa, true, dto, parThread);
            posa(otcComissio, MonedaAText(VariantAMoneda(q.Value(L("L_IMP_COM")))));
            posa(otcBenefici, MonedaAText(VariantAMoneda(q.Value(L("L_IMP_BEN")))));
        } else {
            // The quantity and L_ATTR were written before the code was examined, so a line with
            // text only would show a quantity; this clears them. Number, date and section are
            // spared.
            for (int k = 0; k < kdNumColumnesOTR; ++k)
                if (parConf.Te(tKDOTRColumna(k)) && parConf.Posicio[size_t(k)] > parConf.Posicio[otcTipusIva] &&
                    k != otcNumAlbara && k != otcDataLinia && k != otcSeccio)
                    parLinies.PosaCella(k, f, QString());
        }
        posa(otcNumAlbara, Text(q.Value(L("L_NUM_ALB"))));
        posa(otcSeccio, Text(q.Value(L("L_SECCION"))));
        const QDate dataLinia = q.Value(L("L_FECH_DOC")).toDate();
        posa(otcDataLinia, dataLinia.isValid() ? dataLinia.toString(L("dd/MM/yyyy")) : QString());
        posa(otcNumFabricacio, config12);
        posa(otcCaixes, MonedaAText(AmountDePunt(adic1)));
        if (par1 == topc1_SubCarnics || par1 == topc1_BegudesEnsucrades)
            posa(otcEliminacioResidus, MonedaAText(AmountDePunt(adic1)));
        else if (par2 == topc2_SubCarnics || par2 == topc2_BegudesEnsucrades)
            posa(otcEliminacioResidus, MonedaAText(AmountDePunt(adic2)));
        posa(otcMultiDPreu, MonedaAText(AmountDePunt(adic1)));
        // The stored figure has four implied decimals. Units already count ten-thousandths, so the
        // first division gives the amount and the second places the decimals: an amount of 13456
        // becomes 1.3456.
        posa(otcMultiDValor, QString::number(double(AmountDePunt(adic2).units()) / 1e4 / 1e4, 'g', 15));
        posa(otcPuntVerd, MonedaAText(AmountDePunt(adic2)));
        posa(otcPartida, adic2.trimmed());
        if (parConf.Te(otcDataPartida)) {
            // Z_FECHA is part of the query only when batch tracking is active, so it must not be
            // read otherwise.
            const QDate z = tracabilitat ? q.Value(L("Z_FECHA")).toDate() : QDate();
            posa(otcDataPartida, z.isValid() ? z.toString(L("dd/MM/yy")) : QString());
        }
        if (multiMagatzem)
            posa(otcMagatzem, Text(q.Value(L("L_ALMACEN_S"))));
        posa(otcStStock, Text(q.Value(L("L_ST_STOCK"))));
        // Taken before the cursor moves, so the "~" of a joined continuation does not replace the
        // real user. After the loop these fields describe the last line loaded.
        r.UltimUsuari = Text(q.Value(L("L_USUARIO"))).trimmed();
        r.UltimaData = dataLinia;
        ++r.LiniesLlegides;
        // From here the cursor stands on the following row, so all fields of the current line must
        // have been read above. A false result without an error simply means the end.
        if (!q.Next() && q.LastError().isError())
            throw Exception(q.LastError().toString());
        // One continuation row joins the description.
        if (!q.Eof() && Text(q.Value(L("L_USUARIO"))).trimmed() == QLatin1String("~")) {
            // The first part fills its 30 characters (MariaDB gives CHAR values without their blanks).
            descripcio = primera.leftJustified(30, u' ', true) + Text(q.Value(L("L_DESCRIP")));
            descripcio = descripcio.trimmed();
            if (!q.Next() && q.LastError().isError())
                throw Exception(q.LastError().toString());
        }
        // Written last because the text is complete only once the following row has been examined.
        posa(otcDescripcio, descripcio);
    }
    q.Close();
    return r;
}

// --- Amounts ------------------------------------------------------------------------------------------

Money ValorCelda(const QString& parText)
{
    const QString t = parText.trimmed();
    // A blank cell counts as zero, so half-filled lines can still be calculated.
    return t.isEmpty() ? Money() : TextAMoneda(t);
}

QString TextImport(Money parValor, bool parZeroBuit) { return (parZeroBuit && parValor.isZero()) ? QString() : MonedaAText(parValor); }

void RecalculaImportLiniaOrdreTreball(tKDOTRLinies& parLinies, int parFila, int parTarifa, bool parTarifaDonada,
                                      Money parDescompteGuardat, tZ72DadesDeThread* parThread)
{
    // Without a code both results are emptied rather than set to zero, so text lines show no
    // amounts.
    if (parLinies.Codi(parFila).isEmpty()) {
        parLinies.PosaCella(otcPreuAmbDescompte, parFila, QString());
        parLinies.PosaCella(otcImport, parFila, QString());
        return;
    }
    const int tipus = parTarifaDonada ? parTarifa : -1;
    const Money dto = ValorCelda(parLinies.Cella(otcDto, parFila));
    const Money preu = ValorCelda(parLinies.Cella(otcPreu, parFila));
    const Money quant = ValorCelda(parLinies.Cella(otcQuantitat, parFila));
    // Both results are written without consulting the layout, so they are up to date even where
    // the column is not placed.
    parLinies.PosaCella(otcPreuAmbDescompte, parFila,
                        MonedaAText(CalculaPreuAmbDescompte(tipus, parThread, preu, dto, parDescompteGuardat)));
    parLinies.PosaCella(otcImport, parFila, MonedaAText(CalculaImportLinia(tipus, quant, preu, dto, parDescompteGuardat)));
}

// --- VAT and stock --------------------------------------------------------------------------------------

void AjustaPercentatgesIvaOrdreTreball(tKDPercentatgesIVA& parIvas, int parExercici, tKDOTREstatus parEstat,
                                       const QString& parLliuratCom, const QDate& parData)
{
    const QString ref = parLliuratCom.trimmed();
    // Only a delivered order with a valid date and a reference not starting with a capital F is
    // adjusted; all others keep the rates as loaded.
    if (parEstat != etOTRLliurada || ref.isEmpty() || ref.startsWith(u'F') || !parData.isValid())
        return;
    // Year, month and day in fixed width sort as text in date order, so "20100630" < "20100701"
    // compares dates correctly.
    const QString dia = parData.toString(L("yyyyMMdd"));
    // Rates are replaced by value, wherever they sit in the range, and a rate that differs from
    // the expected one is left alone. The calls run in sequence, so a new pair must not start from
    // a rate that an earlier call has just produced.
    auto canvia = [&](int desde, int fins, Money de, Money a) {
        for (int i = desde; i <= fins; ++i)
            if (parIvas[size_t(i)] == de)
                parIvas[size_t(i)] = a;
    };
    if (parExercici == 2010 && dia < L("20100701")) {
        // Units are ten-thousandths, so 180000 is 18 %. Deliveries before the Spanish rise of July
        // 2010 go back to 16 % and 7 %; those before September 2012 go back to 18 % and 8 %, with
        // surcharges of 4 % and 1 %.
        canvia(tpIva1, tpIva3, Money::fromUnits(180000), Money::fromUnits(160000));
        canvia(tpIva1, tpIva3, Money::fromUnits(80000), Money::fromUnits(70000));
    } else if (parExercici == 2012 && dia < L("20120901")) {
        canvia(tpIva1, tpIva3, Money::fromUnits(210000), Money::fromUnits(180000));
        canvia(tpIva1, tpIva3, Money::fromUnits(100000), Money::fromUnits(80000));
        canvia(tpRE1, tpRE3, Money::fromUnits(52000), Money::fromUnits(40000));
        canvia(tpRE1, tpRE3, Money::fromUnits(14000), Money::fromUnits(10000));
    }
}

void DonaPercentatgesIvaOrdreTreball(tZ72DadesDeThread* parThread, tKDPercentatgesIVA& parIvas, tKDOTREstatus parEstat,
                                     const QString& parLliuratCom, const QDate& parData)
{
    // Clearing first leaves zero in any entry the table does not fill, and the adjustment must
    // come after the fill because it looks for the loaded rates.
    parIvas.fill(Money());
    OmpleTaulaIvas(parThread, parIvas);
    AjustaPercentatgesIvaOrdreTreball(parIvas, ValorOpcioEnter(parThread, QStringLiteral("I_EJERCIC")), parEstat,
                                      parLliuratCom, parData);
}

bool LiniaOrdreTreballMouStock(tKDOTREstatus parEstat, bool parTancada, const QDate& parDataOrdre,
                               const QDate& parDataLinia)
{
    if (parEstat == etOTRAnotada || parEstat == etOTRPressupost || parTancada)
        return false;
    return !(parDataOrdre.isValid() && parDataLinia.isValid() && parDataOrdre.year() < parDataLinia.year());
}

bool FilaOrdreTreballEsReescriu(const tKDOTRLinies& parLinies, int parFila, const QDate& parDataOrdre)
{
    const QDate dataFila = parLinies.DataLinia(parFila);
    // Exact opposite of FilaAnyAnterior, so the two conditions must be changed together.
    return !(dataFila.isValid() && parDataOrdre.isValid() && dataFila.year() < parDataOrdre.year());
}

int EstatStockFilaOrdreTreball(const tKDOTRLinies& parLinies, int parFila, tKDOTREstatus parEstat,
                               const QDate& parDataOrdre)
{
    const QDate dataFila = parLinies.DataLinia(parFila);
    // A row without a readable date takes the order's date, which puts it in the same year and
    // leaves the decision to the status alone.
    const QDate dataLinia = dataFila.isValid() ? dataFila : parDataOrdre;
    return LiniaOrdreTreballMouStock(parEstat, parEstat == etOTRTancada, parDataOrdre, dataLinia) ? 1 : 0;
}

void PosaEstatStockLiniesOrdreTreball(tKDOTRLinies& parLinies, tKDOTREstatus parEstat, const QDate& parDataOrdre)
{
    for (int f = 0; f < parLinies.Files(); ++f)
        if (FilaOrdreTreballEsReescriu(parLinies, f, parDataOrdre))
            parLinies.PosaCella(otcStStock, f, QString::number(EstatStockFilaOrdreTreball(parLinies, f, parEstat, parDataOrdre)));
}

QDate LlegeixDataOrdre(const QString& parText)
{
    // A temporary one-row grid is used so that order dates accept the same formats and century
    // rule as line dates.
    tKDOTRLinies l;
    l.Afegeix();
    l.PosaCella(otcDataLinia, 0, parText);
    return l.DataLinia(0);
}

int ComprovaDataOrdre(const QDate& parData, int parExercici)
{
    // The date is mandatory here: a missing one gives the same message number as one from another
    // year.
    return (parData.isValid() && parData.year() == parExercici) ? 0 : 39093;
}

int ComprovaDataFiOrdre(const QDate& parData, int parExercici)
{
    // An end date is optional, so an invalid one is accepted. With year 2024, dates in 2024 and
    // 2025 pass and any other year returns the message number.
    if (!parData.isValid())
        return 0;
    return (parData.year() == parExercici || parData.year() == parExercici + 1) ? 0 : 39094;
}
