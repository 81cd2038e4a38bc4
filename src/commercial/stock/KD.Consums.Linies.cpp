/*
 * Holds the rules of the consumption grid, whose rows are arrays of texts indexed by column kind.
 * ConfiguraColumnesConsum first decides which kinds exist and where; the conversions to and from
 * stored lines and clipboard lines, and the row rules, then ask that layout before touching an
 * optional column. When a cell is left, ValidaCella checks it, fills the cells that depend on it
 * and recalculates the amount, while ValidaFila checks the whole row. Desplega and DesplegaRecepta
 * then turn one row into several, for lots, extra descriptions or recipe components, and return
 * the index of the last row they produced. Messages for the user are left in fMissatge.
 */
#include "KD.Consums.Linies.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// A number in the user's format with exactly that many decimals, rounded half away from zero.
QString TextNumero(Money m, int decimals)
{
    decimals = qBound(0, decimals, 4);
    // Rounding comes before the sign is looked at, so -0.004 with 2 decimals gives zero units and
    // is written without a minus.
    const qint64 u = ArrodoneixMoneda(decimals, m).units();
    const qint64 a = u < 0 ? -u : u;
    QString t = QString::number(a / Money::Scale);
    // The fraction is padded to four digits before it is cut, which keeps its leading zeros: 0.05
    // has 500 units, padded to "0500" and cut to "05" for 2 decimals.
    if (decimals > 0)
        t += DonaSeparadorDecimal() + QString::number(a % Money::Scale).rightJustified(4, u'0').left(decimals);
    return u < 0 ? QStringLiteral("-") + t : t;
}

// Whether the article has that lot, with its date.
bool LlegeixLot(dal::Connection& c, const QString& codi, const QString& partida, QDate& data)
{
    dal::Query q(c, QStringLiteral("SELECT Z_PARTIDA, Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:pZ_CODIGO) AND (Z_PARTIDA=:pZ_PARTIDA)"));
    q.SetParam(QStringLiteral("pZ_CODIGO"), codi);
    q.SetParam(QStringLiteral("pZ_PARTIDA"), partida);
    // A query that fails reads the same as a lot that does not exist, and in both cases the
    // caller's date is left untouched.
    if (!q.Open() || q.Eof())
        return false;
    data = q.Value(1).toDate();
    return true;
}

struct Lot {
    QString Partida;
    QDate Data;
    Money Existencia;
};

}  // namespace

// --- Layout -------------------------------------------------------------------------------------

int tKDFAICConfColumnesaReixa::TipusDeColumna(int parColumna) const
{
    // Inverse of Posicio. Pass a position of 0 or more: absent kinds hold -1, so asking for -1
    // would match the first of them.
    for (int k = 0; k < kKDFAICNumColumnes; ++k)
        if (Posicio[k] == parColumna)
            return k;
    return -1;
}

// Reduces the settings to a combination this grid can show. The order counts: traceability first
// empties the first option, then the kinds without a column here are dropped, and only then is it
// seen whether anything remains. A lone topc1_Data therefore ends as the supplier reference
// column.
void AjustaOpcionsVariablesConsum(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2)
{
    if (par2 == topc2_Trazabilitat)
        par1 = topc1_Cap;
    if (par1 == topc1_NumDocument || par1 == topc1_Data || par1 == topc1_SubCarnics || par1 == topc1_Multidivisa)
        par1 = topc1_Cap;
    if (par2 == topc2_NumDocument || par2 == topc2_Data || par2 == topc2_PuntVerd || par2 == topc2_Multidivisa)
        par2 = topc2_Cap;
    if (par12 == topc12_Cap && par1 == topc1_Cap && par2 == topc2_Cap)
        par12 = topc12_ReferenciaProveidor;
}

void DonaOpcionsVariablesConsum(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1,
                                TKDOpcionsEspecials2& par2)
{
    par12 = DonaTipusVariables12(0, parThread);
    par1 = DonaTipusVariable1(0, parThread);
    par2 = DonaTipusVariable2(0, parThread);
    AjustaOpcionsVariablesConsum(par12, par1, par2);
}

// Positions follow the order of the posa calls, so moving a call moves the column. The options
// must have been through AjustaOpcionsVariablesConsum, which leaves at least one of the three set.
void ConfiguraColumnesConsum(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                             const QString& parTitol, tKDFAICConfColumnesaReixa& c)
{
    c = tKDFAICConfColumnesaReixa();
    // A position of -1 marks a kind as absent; the fill must come before the first posa call.
    c.Posicio.fill(-1);
    c.Amplada.fill(0);
    int n = 0;
    const auto posa = [&](tKDFAICColumna k, int amplada) {
        c.Posicio[k] = n++;
        c.Amplada[k] = amplada;
    };
    c.DescripcioLlarga = par12 == topc12_DescripcioLlarga;
    c.Formules = par12 == topc12_FormulesCalcul;
    posa(fiData, 70);
    posa(fiCodi, 110);
    posa(fiDescripcio, c.DescripcioLlarga ? 424 : 246);
    const int primeraVariable = n;
    // A parTipus12 option takes the whole variable area; the other two options count only when it
    // is topc12_Cap.
    switch (par12) {
    case topc12_ReferenciaProveidor: posa(fiRefProveidor, 134); break;
    case topc12_DescripcioLlarga: break;
    case topc12_FormulesCalcul:
        posa(fiValor, 70);
        posa(fiUnitats, 70);
        break;
    case topc12_NumFabricacio: posa(fiNumFabricacio, 134); break;
    case topc12_Configurable:
        c.TitolConfig12 = parTitol.trimmed();
        posa(fiConfigurable12, 134);
        break;
    case topc12_Cap:
        switch (par1) {
        case topc1_NumMagatzem: posa(fiMagatzem, 70); break;
        case topc1_Caixes: posa(fiCaixes, 70); break;
        case topc1_Configurable:
            // The two narrow columns share one stored title: its first 15 characters belong to the
            // first column and the next 15 to the second.
            c.TitolConfig1 = parTitol.left(15).trimmed();
            posa(fiConfigurable1, 70);
            break;
        case topc1_BegudesEnsucrades: break;
        default:
            // Traceability brings two columns of its own, so no filler is added beside them.
            if (par2 != topc2_Trazabilitat)
                posa(fiBuida, 70);
            break;
        }
        switch (par2) {
        case topc2_NumMagatzem: posa(fiMagatzem, 70); break;
        case topc2_Trazabilitat:
            posa(fiPartida, 110);
            posa(fiDataPartida, 70);
            break;
        case topc2_Configurable:
            c.TitolConfig2 = parTitol.mid(15, 15).trimmed();
            posa(fiConfigurable2, 70);
            break;
        case topc2_SubCarnics:
        case topc2_BegudesEnsucrades: break;
        default:
            // A kind can hold one position only, so a filler placed by the first option is not
            // placed again by the second.
            if (c.Posicio[fiBuida] < 0)
                posa(fiBuida, 70);
            break;
        }
        break;
    }
    // Adds up the widths of the columns between the description and the phase: lot and lot date
    // give 110 + 70 = 180.
    for (int k = primeraVariable; k < n; ++k)
        c.AmpladaCampsConfigurables += c.Amplada[c.TipusDeColumna(k)];
    // These four must stay together and in this order, because ValidaCella empties a row without
    // code by walking the positions from fiFase to fiImport.
    posa(fiFase, 14);
    posa(fiQuantitat, 94);
    posa(fiPreu, 102);
    posa(fiImport, 102);
    // The count is taken before the hidden columns are added. With the supplier reference there
    // are 8 visible columns and 13 in total; the last five have zero width but do have a position,
    // so they count as present in the layout.
    c.ColumnesVisibles = n;
    for (tKDFAICColumna k : {fiSeccio, fiVenedor, fiTancat, fiStStock, fiPreguntarDescripcio})
        posa(k, 0);
    c.ColumnesTotals = n;
}

// The filler and the hidden kinds fall to the default and get an empty title.
QString TitolColumnaConsum(tKDFAICColumna parTipus, const tKDFAICConfColumnesaReixa& parConf)
{
    switch (parTipus) {
    case fiData: return QStringLiteral("Fecha");
    case fiCodi: return QStringLiteral("Código");
    case fiDescripcio: return QStringLiteral("Descripción");
    case fiRefProveidor: return QStringLiteral("Ref. Proveedor");
    case fiNumFabricacio: return QStringLiteral("Nº Serie");
    case fiValor: return QStringLiteral("Valor");
    case fiUnitats: return QStringLiteral("Unidades");
    case fiConfigurable12: return parConf.TitolConfig12;
    case fiMagatzem: return QStringLiteral("Alm.");
    case fiCaixes: return QStringLiteral("Cajas");
    case fiPartida: return QStringLiteral("Lote");
    case fiDataPartida: return QStringLiteral("Fecha lote");
    case fiConfigurable1: return parConf.TitolConfig1;
    case fiConfigurable2: return parConf.TitolConfig2;
    case fiFase: return QStringLiteral("F");
    case fiQuantitat: return QStringLiteral("Cantidad");
    case fiPreu: return QStringLiteral("Coste");
    case fiImport: return QStringLiteral("Importe");
    default: return QString();
    }
}

tKDOpcionsLiniesConsum tKDOpcionsLiniesConsum::DeLEmpresa(tZ72DadesDeThread* t)
{
    tKDOpcionsLiniesConsum o;
    o.Tracabilitat = TracabilitatActiva(t);
    o.NumerosSerie = NumerosFabricacioActius(t);
    o.Caixes = QuantitatCaixesActiva(t);
    o.MultiMagatzem = MultiMagatzemActiu(t);
    o.Multilinia = MultiliniaActiu(t);
    o.DecimalsPreu = DonaDecimalsPreu(t);
    o.DecimalsQuantitat = DonaDecimalsQuantitat(t);
    // An I_EJERCIC of 0 turns off the year rules, since each of them first asks for a year above
    // 0.
    o.Exercici = ValorOpcioEnter(t, QStringLiteral("I_EJERCIC"));
    return o;
}

// Code "0" stands for a line without article. It is not the same as a blank code: a row with "0"
// may still carry a quantity and a cost, which a blank one may not.
bool EsArticleReal(const QString& parCodi)
{
    const QString c = parCodi.trimmed();
    return !c.isEmpty() && c != QLatin1String("0");
}

// Looks at date, code and description alone; ValidaFila tests the quantity separately before it
// lets an empty row pass.
bool FilaBuida(const tKDFAICFila& f)
{
    return f[fiData].trimmed().isEmpty() && f[fiCodi].trimmed().isEmpty() && f[fiDescripcio].trimmed().isEmpty();
}

QDate DataCellaConsum(const QString& parText)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return {};
    // Text that DataDeText rejects by throwing becomes a null date, so callers test isValid and
    // need no handler of their own.
    try {
        return DataDeText(t);
    } catch (...) {
        return {};
    }
}

QString TextNumeroConsum(Money parValor, int parDecimals) { return TextNumero(parValor, parDecimals); }

QString PropietatPortaretallsConsum(tKDFAICColumna k)
{
    // The names follow the numeric order of tKDFAICColumna, and nullptr marks a kind that does not
    // travel. A kind added at the end without a name would also read as nullptr and be skipped
    // silently.
    static const char* const noms[kKDFAICNumColumnes] = {
        "ColData", "ColCodi", "ColDescripcio", "ColRefProv", "ColNumFab", "ColValor", "ColUnitats", "ColConfig12",
        "ColNumMagatzem", "ColCaixes", "ColPartida", "ColDataPartida", "ColConfig1", "ColConfig2", nullptr, "ColFase",
        "ColQuantitat", "ColPreuUnitari", "ColImport", "ColSeccio", "ColVenedor", "ColConsumObertoTancat", "ColExerAnt",
        "ColDescripcioAmb_"};
    return k >= 0 && k < kKDFAICNumColumnes && noms[k] != nullptr ? QString::fromLatin1(noms[k]) : QString();
}

kdvecl::tKDLiniaPortaretalls LiniaPortaretallsDeFila(const tKDFAICFila& f, const tKDFAICConfColumnesaReixa& c)
{
    kdvecl::tKDLiniaPortaretalls l;
    for (int k = 0; k < kKDFAICNumColumnes; ++k) {
        const QString p = PropietatPortaretallsConsum(tKDFAICColumna(k));
        if (p.isEmpty())
            continue;
        // A column missing from the layout is sent with an empty value rather than left out, so
        // the clipboard line has the same properties under every layout.
        const QString valor = c.Te(tKDFAICColumna(k)) ? f[k] : QString();
        // The meaning is inverted on the way out: a row that moves no stock ("0") is sent as "S".
        // FilaDeLiniaPortaretalls turns it back.
        if (k == fiStStock)
            l.PosaValor(p, valor.trimmed() == u"0" ? L("S") : L("N"));
        else
            l.PosaValor(p, k == fiDescripcio ? valor : valor.trimmed());
    }
    return l;
}

namespace {

// The longest text a cell of the kind takes.
int LongitudCella(tKDFAICColumna k, const tKDFAICConfColumnesaReixa& c)
{
    switch (k) {
    case fiData: case fiDataPartida: return 10;
    case fiCodi: case fiPartida: return 13;
    // With the long layout one cell holds two description lines, the same pairing
    // InsereixDescripcions makes.
    case fiDescripcio: return c.DescripcioLlarga ? 2 * LongitudDescripcioConsum : LongitudDescripcioConsum;
    case fiRefProveidor: case fiNumFabricacio: case fiConfigurable12: return 16;
    case fiValor: case fiUnitats: case fiConfigurable1: case fiConfigurable2: case fiBuida: return 8;
    case fiMagatzem: return 2;
    case fiCaixes: case fiSeccio: return 3;
    case fiVenedor: return 2;
    case fiFase: case fiTancat: case fiStStock: case fiPreguntarDescripcio: return 1;
    default: return 16;
    }
}

bool NomesXifres(const QString& t)
{
    // An empty text passes, so a blank cell stays blank instead of being treated as wrong.
    for (QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

// A number from the clipboard: the local separator or a point; none for anything else.
std::optional<Money> NumeroPortaretalls(const QString& t)
{
    QString n = t.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    n.remove(u' ');
    // With both signs present, the one that is not the local decimal separator is taken as
    // grouping. With a decimal comma, "1.234,50" becomes 1234.50. A single sign is read as the
    // decimal one, so "1.234" is 1.234.
    if (n.contains(u',') && n.contains(u'.'))
        n.remove(DonaSeparadorDecimal() == u',' ? u'.' : u',');
    n.replace(u',', u'.');
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) >= 1e12)
        return std::nullopt;
    return Money::fromDouble(v);
}

// A date from the clipboard as the cells write it; anything else as it came.
QString DataPortaretalls(const QString& t)
{
    const QString d = t.trimmed();
    if (d.isEmpty())
        return d;
    // The formats are tried in order and the first that gives a valid date wins, with the day
    // before the month except in the year-first form.
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd", "d/M/yyyy", "d/M/yy"}) {
        QDate data = QDate::fromString(d, QString::fromLatin1(f));
        if (!data.isValid())
            continue;
        // Qt reads a two-digit year as 19xx, so "05/03/24" arrives as 1924 and is moved to 2024.
        if (QString::fromLatin1(f).endsWith(QLatin1String("/yy")))
            data = QDate(2000 + data.year() % 100, data.month(), data.day());
        return TextDataConsum(data);
    }
    // Unreadable text is kept so that the user sees it in the cell; ValidaFila refuses it later if
    // it is the row's date.
    return d;
}

}  // namespace

tKDFAICFila FilaDeLiniaPortaretalls(const kdvecl::tKDLiniaPortaretalls& l, const tKDFAICConfColumnesaReixa& c,
                                    const tKDOpcionsLiniesConsum& o)
{
    tKDFAICFila f;
    // The amount from the quantity and cost as they came, before the cells round them.
    std::optional<Money> quantitat, cost;
    for (int k = 0; k < kKDFAICNumColumnes; ++k) {
        const auto tipus = tKDFAICColumna(k);
        const QString p = PropietatPortaretallsConsum(tipus);
        // Properties whose column is not in the present layout are ignored, so lines copied under
        // another layout can be pasted.
        if (p.isEmpty() || !c.Te(tipus))
            continue;
        QString v = l.Valor(p);
        switch (tipus) {
        case fiData: case fiDataPartida: v = DataPortaretalls(v); break;
        case fiCodi: case fiPartida: case fiRefProveidor: v = v.trimmed().toUpper(); break;
        case fiDescripcio: break;
        case fiQuantitat: case fiPreu: {
            const auto n = NumeroPortaretalls(v);
            (tipus == fiQuantitat ? quantitat : cost) = n;
            v = n ? TextNumero(*n, tipus == fiQuantitat ? o.DecimalsQuantitat : o.DecimalsPreu) : QString();
            break;
        }
        // The incoming amount is dropped and worked out again below.
        case fiImport: v.clear(); break;
        case fiMagatzem: case fiCaixes: case fiFase: case fiSeccio: case fiVenedor:
            v = v.trimmed();
            if (!NomesXifres(v))
                v.clear();
            break;
        // Missing or unknown flags take the ordinary state: open, moving stock, description
        // editable.
        case fiTancat: v = v.trimmed() == u"1" ? L("1") : L("0"); break;
        case fiStStock: v = v.trimmed() == u"S" ? L("0") : L("1"); break;
        case fiPreguntarDescripcio: v = v.trimmed() == u"N" ? L("N") : L("S"); break;
        default: v = v.trimmed(); break;
        }
        f[k] = v.left(LongitudCella(tipus, c));
    }
    // A line without article carries no quantity nor cost.
    if (!EsArticleReal(f[fiCodi])) {
        f[fiQuantitat].clear();
        f[fiPreu].clear();
    } else if (quantitat || cost) {
        // A quantity of 0.333 at a cost of 10 shows "0.33" with 2 decimals but gives an amount of
        // 3.33, not 3.30. If only one of the two came, the other counts as zero.
        f[fiImport] = TextNumero(ArrodoneixMoneda(2, MultiplicaMoneda(quantitat.value_or(Money()), cost.value_or(Money()))), 2);
    }
    return f;
}

// Removes every underscore without leaving a blank, unlike the quick entry: "TUBO_ACERO" becomes
// "TUBOACERO" with the cursor at 4, where the first one stood.
tKDDescripcioAEditar DescripcioAEditarConsum(const QString& parDescripcio)
{
    tKDDescripcioAEditar r{parDescripcio, -1};
    const qsizetype p = parDescripcio.indexOf(u'_');
    if (p < 0)
        return r;
    r.Text.remove(u'_');
    r.Cursor = int(p);
    return r;
}

QString TextDataConsum(const QDate& d) { return d.isValid() ? d.toString(L("dd/MM/yy")) : QString(); }

// --- Rows and stored lines ------------------------------------------------------------------------

tKDFAICFila FilaDeLinia(const tKDLiniaConsum& l, const tKDDocumentConsum& d, const tKDFAICConfColumnesaReixa& c,
                        const tKDOpcionsLiniesConsum& o)
{
    tKDFAICFila f;
    // True for code "0" as well, so such lines show their quantity, cost and amount.
    const bool codi = !l.Codi.trimmed().isEmpty();
    f[fiData] = TextDataConsum(l.Data);
    f[fiCodi] = l.Codi;
    f[fiDescripcio] = l.Descripcio;
    // L_ADIC1 and L_ADIC2 mean different things under different layouts, so the column present
    // decides how they are read: joined as one text, or each one alone.
    if (c.Te(fiNumFabricacio))
        f[fiNumFabricacio] = UneixNumeroSerie(l.Adic1, l.Adic2);
    if (c.Te(fiConfigurable12))
        f[fiConfigurable12] = UneixNumeroSerie(l.Adic1, l.Adic2);
    if (c.Te(fiConfigurable1))
        f[fiConfigurable1] = l.Adic1.trimmed();
    if (c.Te(fiConfigurable2))
        f[fiConfigurable2] = l.Adic2.trimmed();
    if (c.Te(fiMagatzem) && o.MultiMagatzem)
        f[fiMagatzem] = QString::number(l.Magatzem);
    if (c.Te(fiCaixes) && o.Caixes)
        f[fiCaixes] = l.Adic1.trimmed();
    if (c.Te(fiPartida))
        f[fiPartida] = l.Adic2.trimmed();
    // The phase has a meaning only for account 0; dividing the units by the scale drops the
    // decimals, so 3.0000 shows as "3".
    if (d.Compte == 0 && codi)
        f[fiFase] = QString::number(l.Fase.units() / Money::Scale);
    if (codi) {
        f[fiQuantitat] = TextNumero(l.Quantitat, o.DecimalsQuantitat);
        f[fiPreu] = TextNumero(l.Cost, o.DecimalsPreu);
        f[fiImport] = TextNumero(ArrodoneixMoneda(2, MultiplicaMoneda(l.Quantitat, l.Cost)), 2);
    }
    f[fiSeccio] = l.Seccio;
    f[fiVenedor] = d.Venedor < 0 ? QString() : QString::number(d.Venedor);
    f[fiTancat] = d.Tancat ? L("1") : L("0");
    f[fiStStock] = l.MouStock ? L("1") : L("0");
    // A provisional value: CompletaCarrega sets it from the article, together with the supplier
    // reference, measures and lot date that the stored line does not hold.
    f[fiPreguntarDescripcio] = L("S");
    return f;
}

tKDLiniaConsum LiniaDeFila(const tKDFAICFila& f, const tKDFAICConfColumnesaReixa& c, const tKDOpcionsLiniesConsum& o)
{
    tKDLiniaConsum l;
    l.Codi = f[fiCodi].trimmed().toUpper();
    l.Descripcio = f[fiDescripcio];
    // Only trailing blanks go; leading ones are part of what was typed and are stored.
    while (l.Descripcio.endsWith(u' '))
        l.Descripcio.chop(1);
    l.Data = DataCellaConsum(f[fiData]);
    l.Seccio = f[fiSeccio].trimmed();
    // In effect any code that is not blank passes, "0" included; a row with a blank code is stored
    // with the default quantity and cost.
    if (EsArticleReal(l.Codi) || !l.Codi.isEmpty()) {
        l.Quantitat = TextAMoneda(f[fiQuantitat]);
        l.Cost = TextAMoneda(f[fiPreu]);
    }
    l.Fase = Money::fromInteger(TextAEnter(f[fiFase]));
    // Any text other than "0", even an empty one, counts as moving stock.
    l.MouStock = f[fiStStock].trimmed() != u"0";
    // The variable columns share L_ADIC1 and L_ADIC2; the layout never gives one of them two meanings.
    if (c.Te(fiNumFabricacio))
        DivideixNumeroSerie(f[fiNumFabricacio].trimmed(), l.Adic1, l.Adic2);
    if (c.Te(fiConfigurable12))
        DivideixNumeroSerie(f[fiConfigurable12], l.Adic1, l.Adic2);
    if (c.Te(fiConfigurable1))
        l.Adic1 = f[fiConfigurable1].trimmed();
    if (c.Te(fiConfigurable2))
        l.Adic2 = f[fiConfigurable2].trimmed();
    // When the option is off the field is stored empty, even if the cell still holds text.
    if (c.Te(fiCaixes))
        l.Adic1 = o.Caixes ? f[fiCaixes].trimmed() : QString();
    if (c.Te(fiPartida)) {
        // A lot uses L_ADIC2 alone. L_ADIC1 is emptied here, after the other columns have been
        // handled, so nothing they left in it is stored beside the lot.
        l.Adic1.clear();
        l.Adic2 = f[fiPartida].trimmed().toUpper();
    }
    if (c.Te(fiMagatzem))
        l.Magatzem = TextAEnter(f[fiMagatzem]);
    return l;
}

Money PreuMaximConsum(int d)
{
    // The largest fraction for each number of decimals, in the four-decimal units of Money: with 2
    // decimals the limit is 9999999.99, with 0 it is 9999999. A number of decimals outside 0 to 4
    // is treated as 2.
    static const qint64 fraccio[] = {0, 9000, 9900, 9990, 9999};
    if (d < 0 || d > 4)
        d = 2;
    return Money::fromUnits(9999999 * Money::Scale + fraccio[d]);
}

// The lower limit has one whole digit fewer than the upper one: with 2 decimals it is -999999.99.
Money PreuMinimConsum(int d)
{
    static const qint64 fraccio[] = {0, 9000, 9900, 9990, 9999};
    if (d < 0 || d > 4)
        d = 2;
    return -Money::fromUnits(999999 * Money::Scale + fraccio[d]);
}

// --- The rows' rules ------------------------------------------------------------------------------

tKDFAICLinies::tKDFAICLinies(tZ72DadesDeThread& parContext, const tKDFAICConfColumnesaReixa& parConf,
                             const tKDOpcionsLiniesConsum& parOpcions, qint64 parCompte)
    : fContext(parContext), fConf(parConf), fOpcions(parOpcions), fCompte(parCompte)
{
}

bool tKDFAICLinies::Editable(const tKDFAICFila& f, tKDFAICColumna k, bool parTancat) const
{
    // Hidden columns have a position too, so being in the layout is not enough; the position must
    // also lie before ColumnesVisibles.
    if (parTancat || !fConf.Te(k) || fConf.Posicio[k] >= fConf.ColumnesVisibles)
        return false;
    const QDate data = DataCellaConsum(f[fiData]);
    // A row dated before the working year is read-only as a whole, its date included. A blank or
    // invalid date does not block it, so the user can still correct it.
    if (data.isValid() && fOpcions.Exercici > 0 && data.year() < fOpcions.Exercici)
        return false;
    const bool real = EsArticleReal(f[fiCodi]);
    const bool codi = !f[fiCodi].trimmed().isEmpty();
    switch (k) {
    case fiData:
    case fiCodi:
    case fiConfigurable12:
    case fiConfigurable1:
    case fiConfigurable2: return true;
    // An article with a fixed description keeps it; lines without article are free text.
    case fiDescripcio: return !real || f[fiPreguntarDescripcio] == QLatin1String("S");
    case fiNumFabricacio: return fOpcions.NumerosSerie && real;
    case fiUnitats: return real;
    case fiMagatzem: return fOpcions.MultiMagatzem;
    case fiCaixes: return fOpcions.Caixes;
    case fiPartida:
    case fiDataPartida: return fOpcions.Tracabilitat && real;
    case fiFase: return fCompte == 0 && codi;
    // These ask for any code, so "0" is enough, while units, serial number and lot need a real
    // article.
    case fiQuantitat:
    case fiPreu: return codi;
    default: return false;
    }
}

// Fills a with the article's row and its section's formulas. The code it returns may differ from
// the one passed, so callers that need an exact match must compare a.Codi.
bool tKDFAICLinies::LlegeixArticle(const QString& parCodi, Article& a)
{
    tZ72Opcions fila;
    if (!BuscaFilaArticle(parCodi, fila, &fContext))
        return false;
    const auto text = [&](const char* camp) { return fila.fBuscaValorOpcio(L(camp)).toString().trimmed(); };
    a.Codi = text("A_CODIGO");
    a.Descripcio = fila.fBuscaValorOpcio(L("A_DESCRIP")).toString();
    while (a.Descripcio.endsWith(u' '))
        a.Descripcio.chop(1);
    a.RefProveidor = text("A_REF_PROV");
    a.Seccio = text("A_SECCION");
    a.Comentari = fila.fBuscaValorOpcio(L("A_COMENTAR")).toString();
    a.UnitatsCaixa = text("A_CAMPVAR2");
    a.CostMig = fila.fBuscaValorOpcio(L("A_P_C_PROM"));
    a.Compost = text("A_ESCAND").toUpper() == QLatin1String("S");
    a.Ordre = fila.fBuscaValorOpcio(L("XX_ORDEN_")).toInt();
    // The caller's object may have been used before; without this, an article lacking a section
    // would keep the previous formulas.
    a.FormulaQuantitat.clear();
    a.FormulaPreu.clear();
    if (!a.Seccio.isEmpty()) {
        dal::Query q(fContext.ConnexioEmpresa(), L("SELECT S_FORCAN, S_FOCPUNIT FROM KDSEC WHERE S_NUMERO=:pSeccio"));
        q.SetParam(L("pSeccio"), TextAEnter(a.Seccio));
        if (q.Open() && !q.Eof()) {
            a.FormulaQuantitat = q.Value(0).toString().trimmed();
            a.FormulaPreu = q.Value(1).toString().trimmed();
        }
    }
    return true;
}

// The average cost is rounded to the price decimals first and the section's factor is applied to
// the rounded figure. An unknown article costs zero.
Money tKDFAICLinies::CostArticle(const QString& parCodi)
{
    Article a;
    if (!LlegeixArticle(parCodi, a))
        return Money();
    const Money cost = ArrodoneixMoneda(fOpcions.DecimalsPreu, VariantAMoneda(a.CostMig));
    return CostAmbFactorSeccio(fContext.ConnexioEmpresa(), a.Codi, fCompte, cost, a.FormulaPreu);
}

void tKDFAICLinies::RecalculaImport(tKDFAICFila& f) const
{
    if (f[fiCodi].trimmed().isEmpty()) {
        f[fiImport].clear();
        return;
    }
    // Works from the texts in the cells, so the amount agrees with the quantity and cost the user
    // sees: "3" at "1.25" gives 3.75.
    f[fiImport] = TextNumero(ArrodoneixMoneda(2, MultiplicaMoneda(TextAMoneda(f[fiQuantitat]), TextAMoneda(f[fiPreu]))), 2);
}

void tKDFAICLinies::ComplementaTextLinia(tKDFAICFila& f, const QString& parVenedor, bool parTancat) const
{
    f[fiVenedor] = parVenedor;
    f[fiTancat] = parTancat ? L("1") : L("0");
    const QDate data = DataCellaConsum(f[fiData]);
    // With 2024 as the working year, a row dated 31/12/23 gets "0" and moves no stock. A row whose
    // date is blank or unreadable gets "1".
    f[fiStStock] = data.isValid() && fOpcions.Exercici > 0 && data.year() < fOpcions.Exercici ? L("0") : L("1");
}

// Fills the quantity only while it is zero, so a quantity already typed is kept. With 12 units a
// box, 3 boxes give 36. The article is read last, once the cheaper tests have passed.
bool tKDFAICLinies::QuantitatPerCaixes(tKDFAICFila& f, const QString& parCaixes)
{
    Article a;
    const Money caixes = TextAMoneda(parCaixes);
    if (!EsArticleReal(f[fiCodi]) || caixes.isZero() || !TextAMoneda(f[fiQuantitat]).isZero() ||
        !LlegeixArticle(f[fiCodi], a) || a.UnitatsCaixa.isEmpty())
        return false;
    f[fiQuantitat] =
        TextNumero(MultiplicaMoneda(caixes, TextAMonedaAmbPunt(a.UnitatsCaixa)), fOpcions.DecimalsQuantitat);
    return true;
}

// On entry valor is the new text while the row still holds the old one; the cell is written at the
// end, when the value is accepted. valor may come back rewritten, also on a refusal. An index
// outside the rows is accepted without doing anything.
tKDResultatCella tKDFAICLinies::ValidaCella(tKDFAICFiles& parFiles, int r, tKDFAICColumna k, QString& valor,
                                            const QDate& parData, const QString& parVenedor, bool parTancat,
                                            bool parCreaPartida)
{
    fMissatge.clear();
    fComentari.clear();
    if (r < 0 || r >= parFiles.size())
        return tKDResultatCella::Acceptada;
    tKDFAICFila& f = parFiles[r];
    const auto refusa = [&](const QString& m) {
        fMissatge = m;
        return tKDResultatCella::Refusada;
    };
    switch (k) {
    case fiData: {
        // A blank date copies the row above, and parData serves the first row or a row below an
        // undated one.
        if (valor.trimmed().isEmpty()) {
            const QString anterior = r > 0 ? parFiles[r - 1][fiData].trimmed() : QString();
            valor = !anterior.isEmpty() ? anterior : TextDataConsum(parData);
        }
        const QDate d = DataCellaConsum(valor);
        if (!d.isValid())
            return refusa(QStringLiteral("La fecha no es válida."));
        if (fOpcions.Exercici > 0 && d.year() != fOpcions.Exercici)
            return refusa(QStringLiteral("La fecha debe pertenecer al ejercicio %1.").arg(fOpcions.Exercici));
        valor = TextDataConsum(d);
        break;
    }
    case fiCodi: {
        QString codi;
        NormalitzaCodiArticleFil(valor, &fContext, codi);
        if (!EsArticleReal(codi)) {
            valor = codi;
            // These cells belonged to the previous article and would be wrong on a line without
            // one.
            for (tKDFAICColumna c : {fiRefProveidor, fiValor, fiPartida, fiDataPartida, fiSeccio})
                f[c].clear();
            ComplementaTextLinia(f, parVenedor, parTancat);
            f[fiPreguntarDescripcio] = L("N");
            break;
        }
        Article a;
        // Has its own result so that the caller can tell it from a plain refusal. Both valor and
        // the cell are emptied, so the old code does not remain beside the message.
        if (!LlegeixArticle(codi, a)) {
            valor.clear();
            f[fiCodi].clear();
            fMissatge = QStringLiteral("El artículo %1 no existe.").arg(codi);
            return tKDResultatCella::ArticleDesconegut;
        }
        // A leading plus sign marks the article's comment as one to show; the sign itself is left
        // out of fComentari.
        if (a.Comentari.startsWith(u'+'))
            fComentari = QStringLiteral("%1 %2\n%3").arg(a.Codi, a.Descripcio, a.Comentari.mid(1));
        // Confirming the same code again must not undo a description or cost the user has changed,
        // so the article's data is copied only when the code differs from the one still in the
        // cell.
        const bool canvia = a.Codi != f[fiCodi].trimmed().toUpper();
        valor = a.Codi;
        if (canvia) {
            f[fiDescripcio] = a.Descripcio;
            if (fConf.Te(fiRefProveidor))
                f[fiRefProveidor] = a.RefProveidor;
            // When the article is found with order 4, the text that found it goes to the serial
            // number column, while the code cell gets the article's own code.
            if (a.Ordre == 4 && fConf.Te(fiNumFabricacio))
                f[fiNumFabricacio] = codi;
            if (fConf.Te(fiValor) && !a.FormulaQuantitat.isEmpty()) {
                QString mesura;
                AvaluaExpressioDescripcio(a.Descripcio, a.FormulaQuantitat, mesura);
                f[fiValor] = mesura;
            }
            f[fiSeccio] = a.Seccio;
            ComplementaTextLinia(f, parVenedor, parTancat);
            // An underscore marks a place to be completed, so "TUBO_" leaves the description
            // editable and "TUBO" locks it. An article without description is left editable as
            // well.
            f[fiPreguntarDescripcio] = !a.Descripcio.trimmed().isEmpty() && !a.Descripcio.contains(u'_') ? L("N") : L("S");
            const Money cost = CostArticle(a.Codi);
            // A cost of zero is shown as a blank cell rather than as a price.
            f[fiPreu] = cost.isZero() ? QString() : TextNumero(cost, fOpcions.DecimalsPreu);
        }
        // The only lot with stock is proposed.
        if (fConf.Te(fiPartida) && f[fiPartida].trimmed().isEmpty()) {
            dal::Query q(fContext.ConnexioEmpresa(),
                         L("SELECT Z_PARTIDA, Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:pZ_CODIGO) AND (Z_EXISTEN>0)"));
            q.SetParam(L("pZ_CODIGO"), a.Codi);
            if (q.Open() && !q.Eof()) {
                const QString partida = q.Value(0).toString().trimmed();
                const QDate dataPartida = q.Value(1).toDate();
                // Both values are copied before moving on. If there is a second row, more than one
                // lot has stock and the choice is left to the user.
                q.Next();
                if (q.Eof()) {
                    f[fiPartida] = partida;
                    f[fiDataPartida] = TextDataConsum(dataPartida);
                }
            }
        }
        break;
    }
    case fiCaixes:
        if (!fOpcions.Caixes)
            break;
        // The result is not needed: the box count is accepted whether or not it produced a
        // quantity.
        QuantitatPerCaixes(f, valor);
        break;
    case fiUnitats:
    case fiConfigurable1:
    case fiConfigurable2:
    case fiDescripcio: {
        Article a;
        if (!EsArticleReal(f[fiCodi]) || !LlegeixArticle(f[fiCodi], a) || a.FormulaQuantitat.isEmpty())
            break;
        // The cell being edited still has its old text in the row, so the formula has to take
        // valor for it; columns outside the layout count as blank.
        const auto cella = [&](tKDFAICColumna c) { return c == k ? valor : (fConf.Te(c) ? f[c] : QString()); };
        const QString descripcio = cella(fiDescripcio);
        if (fConf.Te(fiValor)) {
            QString mesura;
            AvaluaExpressioDescripcio(descripcio, a.FormulaQuantitat, mesura);
            f[fiValor] = mesura;
        }
        // The box count takes the place of the first configurable value when that column is not in
        // the layout.
        const QString conf1 = fConf.Te(fiConfigurable1) ? cella(fiConfigurable1) : cella(fiCaixes);
        // With the flag false the result is used as the quantity; the calls with true go the other
        // way and give the units for a known quantity.
        const Money q = CalculaQuantitatFormula(0, a.Codi, QString::number(fCompte), descripcio, cella(fiConfigurable2),
                                                conf1, cella(fiUnitats), f[fiQuantitat], a.FormulaQuantitat, false,
                                                &fContext.ConnexioEmpresa());
        f[fiQuantitat] = TextNumero(q, fOpcions.DecimalsQuantitat);
        break;
    }
    case fiPartida: {
        valor = valor.trimmed().toUpper();
        if (valor.isEmpty()) {
            f[fiDataPartida].clear();
            break;
        }
        const QString codi = f[fiCodi].trimmed().toUpper();
        QDate dataExistent;
        // A lot already stored imposes its own date on the row, replacing whatever the cell held.
        if (LlegeixLot(fContext.ConnexioEmpresa(), codi, valor, dataExistent)) {
            f[fiDataPartida] = TextDataConsum(dataExistent);
            break;
        }
        // Creating a lot needs consent: the first call stops here with the question, and a second
        // call with parCreaPartida set goes on to insert it.
        if (!parCreaPartida) {
            fMissatge = QStringLiteral("El lote %1 no existe. ¿Desea crearlo?").arg(valor);
            return tKDResultatCella::PartidaDesconeguda;
        }
        if (f[fiDataPartida].trimmed().isEmpty())
            f[fiDataPartida] = f[fiData];
        const QDate dataLot = DataCellaConsum(f[fiDataPartida]);
        // The lot is inserted while the cell is being validated, before the line itself is stored.
        // It starts with no stock, and its date is the one in the cell or, if that is blank, the
        // line's.
        dal::Query ins(fContext.ConnexioEmpresa(),
                       L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) VALUES (:pZ_CODIGO, :pZ_PARTIDA, "
                         ":p_Z_FECHA, :p_Z_EXISTEN)"));
        ins.SetParam(L("pZ_CODIGO"), codi);
        ins.SetParam(L("pZ_PARTIDA"), valor.left(13));
        ins.SetParam(L("p_Z_FECHA"), dataLot.isValid() ? QVariant(dataLot) : QVariant());
        ins.SetParam(L("p_Z_EXISTEN"), QVariant::fromValue(Money()));
        if (!ins.Exec())
            return refusa(ins.LastError().message);
        break;
    }
    case fiDataPartida: {
        // A row with a lot cannot lose the lot's date: blanking the cell brings the previous date
        // back.
        if (!f[fiPartida].trimmed().isEmpty() && valor.trimmed().isEmpty())
            valor = f[fiDataPartida];
        const QDate d = DataCellaConsum(valor);
        if (!valor.trimmed().isEmpty() && !d.isValid())
            return refusa(QStringLiteral("La fecha no es válida."));
        // Changing the date here changes it in KDPAR, hence for the lot itself and not just for
        // this row. Without a lot or a real article the date stays in the cell alone.
        if (d.isValid() && valor.trimmed() != f[fiDataPartida].trimmed() && !f[fiPartida].trimmed().isEmpty() &&
            EsArticleReal(f[fiCodi])) {
            dal::Query u(fContext.ConnexioEmpresa(),
                         L("UPDATE KDPAR SET Z_FECHA=:pZ_FECHA WHERE (Z_CODIGO=:pZ_CODIGO) AND (Z_PARTIDA=:pZ_PARTIDA)"));
            u.SetParam(L("pZ_FECHA"), d);
            u.SetParam(L("pZ_CODIGO"), f[fiCodi].trimmed().toUpper());
            u.SetParam(L("pZ_PARTIDA"), f[fiPartida].trimmed().toUpper());
            if (!u.Exec())
                return refusa(u.LastError().message);
        }
        if (d.isValid())
            valor = TextDataConsum(d);
        break;
    }
    case fiFase: {
        if (f[fiCodi].trimmed().isEmpty())
            break;
        QString digits;
        // Reads the leading digits only, so a text that starts with another sign gives no digits
        // and is refused, as is 0.
        for (QChar ch : valor.trimmed()) {
            if (!ch.isDigit())
                break;
            digits += ch;
        }
        if (digits.toInt() <= 0)
            return refusa(QStringLiteral("La fase debe ser un número mayor que 0."));
        break;
    }
    case fiQuantitat: {
        // A blank quantity on a row with a code becomes 1; clearing it takes typing a zero.
        if (!f[fiCodi].trimmed().isEmpty() && valor.trimmed().isEmpty())
            valor = TextNumero(Money::fromInteger(1), fOpcions.DecimalsQuantitat);
        Article a;
        // Keeps the units in step when the quantity is typed directly, the reverse of typing the
        // units and getting the quantity.
        if (fConf.Formules && fConf.Te(fiUnitats) && EsArticleReal(f[fiCodi]) && LlegeixArticle(f[fiCodi], a) &&
            !a.FormulaQuantitat.isEmpty())
            f[fiUnitats] = TextNumero(
                CalculaQuantitatFormula(0, a.Codi, QString::number(fCompte), f[fiDescripcio], f[fiConfigurable2],
                                        f[fiConfigurable1], QString(), valor, a.FormulaQuantitat, true,
                                        &fContext.ConnexioEmpresa()),
                0);
        break;
    }
    case fiPreu: {
        const Money preu = TextAMoneda(valor);
        // valor is set to the limit so that the field can offer it, but the row keeps its previous
        // cost because the value is refused.
        if (preu > PreuMaximConsum(fOpcions.DecimalsPreu)) {
            valor = TextNumero(PreuMaximConsum(fOpcions.DecimalsPreu), fOpcions.DecimalsPreu);
            return refusa(QStringLiteral("El coste no puede ser mayor que %1.").arg(valor));
        }
        if (preu < PreuMinimConsum(fOpcions.DecimalsPreu)) {
            valor = TextNumero(PreuMinimConsum(fOpcions.DecimalsPreu), fOpcions.DecimalsPreu);
            return refusa(QStringLiteral("El coste no puede ser menor que %1.").arg(valor));
        }
        Article a;
        // The section's factor is applied to the typed cost after the limits have been checked; a
        // blank cost is left blank.
        if (EsArticleReal(f[fiCodi]) && !valor.trimmed().isEmpty() && LlegeixArticle(f[fiCodi], a) &&
            !a.FormulaPreu.isEmpty())
            valor = TextNumero(
                CostAmbFactorSeccio(fContext.ConnexioEmpresa(), a.Codi, fCompte, TextAMoneda(valor), a.FormulaPreu),
                fOpcions.DecimalsPreu);
        break;
    }
    default: break;
    }
    // For the code column the new text decides, since the cell still holds the old one. A row
    // without code keeps nothing from phase to amount.
    if (k == fiCodi ? valor.trimmed().isEmpty() : f[fiCodi].trimmed().isEmpty()) {
        for (int c = fConf.Posicio[fiFase]; c >= 0 && c <= fConf.Posicio[fiImport]; ++c)
            f[fConf.TipusDeColumna(c)].clear();
        // A value typed in one of the emptied columns is dropped; in any other column, such as the
        // date or description, it is kept.
        if (k < fiFase || k > fiImport)
            f[k] = valor;
        return tKDResultatCella::Acceptada;
    }
    f[k] = valor;
    // Must follow the assignment, as the amount is calculated from the cells.
    RecalculaImport(f);
    return tKDResultatCella::Acceptada;
}

void tKDFAICLinies::CompletaCarrega(tKDFAICFiles& parFiles)
{
    // Each code is read once however many rows repeat it; a code that is not found is stored as an
    // empty Article, so it is not searched for again.
    QHash<QString, Article> articles;
    for (tKDFAICFila& f : parFiles) {
        const QString codi = f[fiCodi].trimmed().toUpper();
        f[fiPreguntarDescripcio] = L("S");
        if (!EsArticleReal(codi)) {
            f[fiRefProveidor].clear();
            f[fiValor].clear();
            f[fiUnitats].clear();
            continue;
        }
        auto it = articles.find(codi);
        if (it == articles.end()) {
            Article a;
            // The search may land on an article with another code. A stored line refers to exactly
            // its own code, so such a match counts as not found.
            if (!LlegeixArticle(codi, a) || a.Codi != codi)
                a = Article();
            it = articles.insert(codi, a);
        }
        const Article& a = it.value();
        if (a.Codi.isEmpty()) {
            f[fiRefProveidor].clear();
            f[fiValor].clear();
            // Without the article there is no formula to work back from, so the units repeat the
            // quantity.
            f[fiUnitats] = f[fiQuantitat];
            f[fiDataPartida].clear();
            continue;
        }
        if (fConf.Te(fiRefProveidor))
            f[fiRefProveidor] = a.RefProveidor;
        if (fConf.Te(fiValor) && fConf.Te(fiUnitats) && !a.FormulaQuantitat.isEmpty()) {
            QString mesura;
            AvaluaExpressioDescripcio(f[fiDescripcio], a.FormulaQuantitat, mesura);
            f[fiValor] = mesura;
            if (!f[fiQuantitat].trimmed().isEmpty())
                f[fiUnitats] = TextNumero(CalculaQuantitatFormula(0, codi, QString::number(fCompte), f[fiDescripcio],
                                                                  f[fiConfigurable2], f[fiConfigurable1], QString(),
                                                                  f[fiQuantitat], a.FormulaQuantitat, true,
                                                                  &fContext.ConnexioEmpresa()),
                                          0);
        }
        if (fConf.Te(fiPartida) && fConf.Te(fiDataPartida)) {
            QDate data;
            if (f[fiPartida].trimmed().isEmpty() || !LlegeixLot(fContext.ConnexioEmpresa(), codi, f[fiPartida].trimmed(), data))
                data = QDate();
            // A blank or unknown lot gives a null date, which is written as an empty cell.
            f[fiDataPartida] = TextDataConsum(data);
        }
        f[fiPreguntarDescripcio] = !a.Descripcio.trimmed().isEmpty() && !a.Descripcio.contains(u'_') ? L("N") : L("S");
    }
}

bool tKDFAICLinies::ValidaFila(tKDFAICFiles& parFiles, int r, const QDate& parData)
{
    fMissatge.clear();
    // Unlike ValidaCella, this does not test the index: r must be an existing row.
    tKDFAICFila& f = parFiles[r];
    RecalculaImport(f);
    // An entirely empty row is accepted as it is, before the date is filled in; otherwise it would
    // become a dated row.
    if (FilaBuida(f) && f[fiQuantitat].trimmed().isEmpty())
        return true;
    if (f[fiData].trimmed().isEmpty()) {
        const QString anterior = r > 0 ? parFiles[r - 1][fiData].trimmed() : QString();
        f[fiData] = r > 0 && !anterior.isEmpty() ? anterior : TextDataConsum(parData);
    }
    const QDate d = DataCellaConsum(f[fiData]);
    // Covers an unreadable date and one from another year with the same message.
    if (!d.isValid() || (fOpcions.Exercici > 0 && d.year() != fOpcions.Exercici)) {
        fMissatge = QStringLiteral("La fecha debe pertenecer al ejercicio %1.").arg(fOpcions.Exercici);
        return false;
    }
    return true;
}

int tKDFAICLinies::Desplega(tKDFAICFiles& parFiles, int parFila)
{
    bool assignades = false;
    // When lots were assigned, each piece already has its description lines below it, so inserting
    // them again would duplicate them. Otherwise they are added once, under the untouched row.
    const int fi = DesdoblaPartides(parFiles, parFila, &assignades);
    return assignades ? fi : InsereixDescripcions(parFiles, parFila);
}

int tKDFAICLinies::DesdoblaPartides(tKDFAICFiles& parFiles, int parFila, bool* parAssignades)
{
    if (parAssignades)
        *parAssignades = false;
    if (parFila < 0 || parFila >= parFiles.size() || !fOpcions.Tracabilitat || !fConf.Te(fiPartida))
        return parFila;
    // This reference is good only until the first insertion into parFiles, so what is needed from
    // it is read beforehand.
    const tKDFAICFila& fila = parFiles.at(parFila);
    const Money quantitat = TextAMoneda(fila[fiQuantitat]);
    // Returns and zero quantities are not split, and neither is a row whose lot the user has
    // already chosen.
    if (quantitat <= Money() || !EsArticleReal(fila[fiCodi]) || !fila[fiPartida].trimmed().isEmpty())
        return parFila;
    QList<Lot> lots;
    {
        dal::Query q(fContext.ConnexioEmpresa(), L("SELECT Z_PARTIDA, Z_FECHA, Z_EXISTEN FROM KDPAR WHERE "
                                                   "(Z_CODIGO=:pZ_CODIGO) AND (Z_EXISTEN>0) ORDER BY Z_FECHA"));
        q.SetParam(L("pZ_CODIGO"), fila[fiCodi].trimmed().toUpper());
        if (!q.Open())
            return parFila;
        for (; !q.Eof(); q.Next())
            lots.append({q.Value(0).toString().trimmed(), q.Value(1).toDate(), VariantAMoneda(q.Value(2))});
    }
    if (lots.isEmpty())
        return parFila;
    if (parAssignades)
        *parAssignades = true;
    Money resta = quantitat;
    int actual = parFila;
    tKDFAICFila model;
    // With lots of 5 and 10 and a quantity of 20, the original row takes 5, a second takes 10 and
    // a third takes the last 5 with no lot. That last row takes all that remains, which ends the
    // loop.
    for (int i = 0; resta > Money(); ++i) {
        if (i > 0) {
            actual = actual + 1;
            parFiles.insert(actual, model);
        }
        // Taken anew on each pass, because the insertions move the rows.
        tKDFAICFila& peca = parFiles[actual];
        Money part = resta;
        if (i < lots.size()) {
            part = qMin(lots[i].Existencia, resta);
            peca[fiPartida] = lots[i].Partida;
            peca[fiDataPartida] = TextDataConsum(lots[i].Data);
        } else {
            peca[fiPartida].clear();
            peca[fiDataPartida].clear();
        }
        peca[fiQuantitat] = TextNumero(part, fOpcions.DecimalsQuantitat);
        RecalculaImport(peca);
        // Copied before any description lines are added; later pieces start from it and replace
        // lot, date, quantity and amount.
        if (i == 0)
            model = peca;
        resta -= part;
        // Moves past the description lines of this piece, so the next one is inserted after them.
        actual = InsereixDescripcions(parFiles, actual);
    }
    return actual;
}

int tKDFAICLinies::InsereixDescripcions(tKDFAICFiles& parFiles, int parFila)
{
    if (!fOpcions.Multilinia || parFila < 0 || parFila >= parFiles.size() || !EsArticleReal(parFiles[parFila][fiCodi]))
        return parFila;
    QStringList linies;
    {
        dal::Query q(fContext.ConnexioEmpresa(), L("SELECT K_DESCRIP FROM KDDMM WHERE (K_CODIGO=:pK_CODIGO) ORDER BY K_LINEA"));
        q.SetParam(L("pK_CODIGO"), parFiles[parFila][fiCodi].trimmed().toUpper());
        if (!q.Open())
            return parFila;
        // Each line is padded or cut to the full length, so that when two are joined the second
        // starts at a fixed place.
        for (; !q.Eof(); q.Next())
            linies << q.Value(0).toString().leftJustified(LongitudDescripcioConsum, u' ', true);
    }
    const QString data = parFiles[parFila][fiData];
    int actual = parFila;
    for (int i = 0; i < linies.size(); ++i) {
        QString text = linies[i];
        // The long layout takes two lines per row and advances i itself: five lines give three
        // rows, the last with one line.
        if (fConf.DescripcioLlarga && i + 1 < linies.size())
            text += linies[++i];
        tKDFAICFila t;
        t[fiData] = data;
        t[fiDescripcio] = text;
        // The new rows go below parFila, so its index stays valid and it can still be read for
        // salesman, closed and stock flags.
        t[fiVenedor] = parFiles[parFila][fiVenedor];
        t[fiTancat] = parFiles[parFila][fiTancat];
        t[fiStStock] = parFiles[parFila][fiStStock];
        t[fiPreguntarDescripcio] = L("N");
        parFiles.insert(++actual, t);
    }
    return actual;
}

// A blank code, "0" or an unknown article answers false.
bool tKDFAICLinies::EsCompost(const QString& parCodi)
{
    Article a;
    return EsArticleReal(parCodi) && LlegeixArticle(parCodi, a) && a.Compost;
}

int tKDFAICLinies::DesplegaRecepta(tKDFAICFiles& parFiles, int parFila)
{
    if (parFila < 0 || parFila >= parFiles.size())
        return parFila;
    // A copy and not a reference, since the first component overwrites this very row.
    const tKDFAICFila compost = parFiles.at(parFila);
    QList<QVariantMap> components;
    {
        dal::Query q(fContext.ConnexioEmpresa(),
                     L("SELECT A_CODIGO, A_DESCRIP, A_REF_PROV, A_SECCION, E_DESCRIP, E_CANT_SIM, E_FASE, S_FORCAN "
                       "FROM KDESC LEFT JOIN KDART ON (E_COD_SIM=A_CODIGO) LEFT JOIN KDSEC ON (A_SECCION=S_NUMERO) "
                       "WHERE (E_COD_COM=:pE_COD_COM) ORDER BY E_LINEA"));
        q.SetParam(L("pE_COD_COM"), compost[fiCodi].trimmed().toUpper());
        if (!q.Open())
            return parFila;
        for (; !q.Eof(); q.Next()) {
            QVariantMap m;
            for (const char* c : {"A_CODIGO", "A_DESCRIP", "A_REF_PROV", "A_SECCION", "E_DESCRIP", "E_CANT_SIM", "E_FASE", "S_FORCAN"})
                m.insert(L(c), q.Value(L(c)));
            components << m;
        }
    }
    // An article without recipe leaves the row as it was.
    if (components.isEmpty())
        return parFila;
    const Money quantitat = TextAMoneda(compost[fiQuantitat]);
    const QString partida = compost[fiPartida].trimmed();
    // Starts one before the row so that the first increment lands on it: the first component
    // replaces the composite and the others are inserted below.
    int actual = parFila - 1;
    for (const QVariantMap& c : components) {
        tKDFAICFila f;
        f[fiData] = compost[fiData];
        f[fiVenedor] = compost[fiVenedor];
        f[fiTancat] = compost[fiTancat];
        f[fiStStock] = compost[fiStStock];
        f[fiCodi] = c.value(L("A_CODIGO")).toString().trimmed();
        f[fiDescripcio] = c.value(L("E_DESCRIP")).toString().trimmed();
        if (fConf.Te(fiRefProveidor))
            f[fiRefProveidor] = c.value(L("A_REF_PROV")).toString().trimmed();
        f[fiSeccio] = c.value(L("A_SECCION")).toString().trimmed();
        if (fCompte == 0)
            f[fiFase] = QString::number(VariantAMoneda(c.value(L("E_FASE"))).units() / Money::Scale);
        // The recipe gives the amount for one unit of the composite: 0.5 per unit and 4 units give
        // 2, rounded to the quantity decimals.
        f[fiQuantitat] = TextNumero(
            ArrodoneixMoneda(fOpcions.DecimalsQuantitat, MultiplicaMoneda(VariantAMoneda(c.value(L("E_CANT_SIM"))), quantitat)),
            fOpcions.DecimalsQuantitat);
        const Money cost = CostArticle(f[fiCodi]);
        f[fiPreu] = cost.isZero() ? QString() : TextNumero(cost, fOpcions.DecimalsPreu);
        const QString desc = c.value(L("A_DESCRIP")).toString().trimmed();
        f[fiPreguntarDescripcio] = !desc.isEmpty() && !desc.contains(u'_') ? L("N") : L("S");
        RecalculaImport(f);
        ++actual;
        if (actual == parFila)
            parFiles[actual] = f;
        else
            parFiles.insert(actual, f);
        // With a lot on the composite, its components keep that lot whatever stock it has. Without
        // one, each component is shared out among its own lots.
        if (!partida.isEmpty() && fConf.Te(fiPartida)) {
            // The components come from the composite's lot; one missing is created empty.
            parFiles[actual][fiPartida] = partida;
            parFiles[actual][fiDataPartida] = compost[fiDataPartida];
            QDate dataExistent;
            if (!LlegeixLot(fContext.ConnexioEmpresa(), f[fiCodi], partida, dataExistent) && fConf.Te(fiDataPartida)) {
                // The new lot takes the composite's lot date, else the line's date, else null.
                QDate d = DataCellaConsum(compost[fiDataPartida]);
                if (!d.isValid())
                    d = DataCellaConsum(compost[fiData]);
                dal::Query ins(fContext.ConnexioEmpresa(),
                               L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) VALUES (:codigo, :partida, "
                                 ":fecha, :cantidad)"));
                ins.SetParam(L("codigo"), f[fiCodi]);
                ins.SetParam(L("partida"), partida.left(13));
                ins.SetParam(L("fecha"), d.isValid() ? QVariant(d) : QVariant());
                ins.SetParam(L("cantidad"), QVariant::fromValue(Money()));
                ins.Exec();
            }
        } else {
            // The split may add rows, so the position it returns is where the next component goes
            // on from.
            actual = DesdoblaPartides(parFiles, actual);
        }
    }
    return actual;
}
