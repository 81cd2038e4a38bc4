/*
 * Keeps manufacturing orders: loads the KDLIN rows of a number into a header and text rows for the
 * grid, changes those rows in memory and writes them back as a whole. Moure and Grava are mirror
 * images, so a column given a new use in one must change in the other. The column layout chosen at
 * construction decides which optional cells are saved and which columns the stock trackers read.
 * Methods that change a quantity, price or waste finish with RecalculaFila, and those that assign
 * batches may insert rows, so row indexes move.
 */
#include "KD.Operacions.Fabricacio_B.h"

#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"


namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Both kinds of null give an empty string, so callers can test for emptiness alone.
QString Text(const QVariant& v) { return (v.isNull() || EsVariantNull(v)) ? QString() : v.toString(); }
QVariant V(Money m) { return QVariant::fromValue(m); }
QVariant DataONul(const QDate& d) { return d.isValid() ? QVariant(d) : VariantNull(); }
QString TextData(const QDate& d) { return d.isValid() ? d.toString(L("dd/MM/yy")) : QString(); }
// The blank test comes before the parsing, so an empty cell gives no date and Grava can fall back
// on the phase date.
QDate DataCella(const QString& t) { return t.trimmed().isEmpty() ? QDate() : DataDeTextOAvui(t.trimmed()).date(); }
// "0" counts as no article, like a blank, although the cell is not empty.
bool CodiReal(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != L("0"); }

// Half away from zero of n / d (d > 0).
qint64 DivideixArrodonit(__int128 n, __int128 d)
{
    // Rounds the magnitude and puts the sign back afterwards. For -5 / 2, q is 5 x 2 + 2 = 12, 12
    // / 4 = 3, and the result is -3.
    const __int128 q = (n < 0 ? -n : n) * 2 + d;
    const qint64 r = qint64(q / (2 * d));
    return n < 0 ? -r : r;
}

}  // namespace

// --- Grid columns ---------------------------------------------------------------------------------

int tKDFAGOConfColumnesaReixa::TipusDeColumna(int parColumna) const
{
    // Translates a grid position back to its column kind. Kinds missing from the layout hold -1 in
    // Posicio, so parColumna must be a position of 0 or more.
    for (int k = 0; k < kKDFAGONumColumnes; ++k)
        if (Posicio[k] == parColumna)
            return k;
    return -1;
}

// Reduces the configured options to those this grid knows. Afterwards at least one of the three is
// set, which gives the grid something to show between the description and the date.
void DonaOpcionsEspecialsFabricacio(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12,
                                    TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2)
{
    par12 = DonaTipusVariables12(0, parThread);
    if (par12 > 1)
        par12 = topc12_ReferenciaProveidor;
    par1 = DonaTipusVariable1(0, parThread);
    if (par1 != topc1_Configurable)
        par1 = topc1_Cap;
    par2 = DonaTipusVariable2(0, parThread);
    if (par2 != topc2_Trazabilitat)
        par2 = topc2_Cap;
    // With nothing else configured, the supplier reference fills the place.
    if (par12 == topc12_Cap && par1 == topc1_Cap && par2 == topc2_Cap)
        par12 = topc12_ReferenciaProveidor;
}

// Hands out positions from left to right. With the supplier reference, code, description and
// reference take 0 to 2, date to amount 3 to 8, and the hidden columns 9 to 13, so 9 are visible
// of 14. Without it, two configurable columns replace the reference, giving 10 visible of 15.
void ConfiguraColumnesFabricacio(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                                 tKDFAGOConfColumnesaReixa& c)
{
    c = tKDFAGOConfColumnesaReixa();
    // -1 marks a kind as absent until posa places it.
    c.Posicio.fill(-1);
    auto posa = [&](tKDFAGOColumna k, int col, int focus, int amplada) {
        c.Posicio[k] = col;
        c.PosicioZ72[k] = quint8(focus);
        c.Amplada[k] = amplada;
    };
    posa(fcCodi, 0, 16, 110);
    posa(fcDescripcio, 1, 17, 247);
    int col = 2;
    int focus = 19;
    if (par12 == topc12_ReferenciaProveidor) {
        posa(fcRefProveidor, col++, 18, 134);
        c.AmpladaCampsConfigurables = 134;
    } else {
        // The supplier reference excludes these two columns. An option that is off still takes its
        // place with an empty column, so the layout has the same number of columns either way.
        posa(par1 == topc1_Configurable ? fcConfigurable1 : fcBuida1, col++, 18, 70);
        c.AmpladaCampsConfigurables = 70;
        const bool partida = par2 == topc2_Trazabilitat;
        posa(partida ? fcPartida : fcBuida2, col++, 19, partida ? 110 : 70);
        c.AmpladaCampsConfigurables += partida ? 110 : 70;
        // The second column has used focus 19, so the date starts at 20 here and at 19 in the
        // other layout.
        focus = 20;
    }
    for (auto [k, amplada] : {std::pair{fcData, 70}, {fcPreu, 102}, {fcFase, 14}, {fcQuantitat, 94}, {fcMerma, 28},
                              {fcImport, 102}})
        posa(k, col++, focus++, amplada);
    // Taken before the hidden columns are added: positions from here up to ColumnesTotals exist in
    // the grid but are not shown.
    c.ColumnesVisibles = col;
    for (tKDFAGOColumna k : {fcMagatzem, fcQuantitatAmbMerma, fcSeccio, fcStStock, fcPreguntarDescripcio})
        posa(k, col++, 0, 0);
    c.ColumnesTotals = col;
}

// Describes the cell of one column kind. Names between asterisks are not KDLIN columns: the phase
// and the waste, for instance, are stored by Grava in L_DTO_GEN and L_DTO. Numeric cells with
// decimals follow the company's settings for prices and quantities.
tKDFAGOPropietatsCelda ObtePropietatsCeldaFabricacio(tKDFAGOColumna parTipus, tZ72DadesDeThread* parThread)
{
    tKDFAGOPropietatsCelda p;
    const int decPreu = DonaDecimalsPreu(parThread);
    const int decCant = DonaDecimalsQuantitat(parThread);
    auto fixa = [&](const char* camp, int titol, bool text, int lon, int dec) {
        p.CampTaula = L(camp);
        p.TitolId = titol;
        p.Text = text;
        p.Longitud = lon;
        p.Decimals = dec;
    };
    switch (parTipus) {
    case fcCodi: fixa("L_CODIGO", 37519, true, 13, 0); p.Majuscules = true; break;
    case fcDescripcio: fixa("L_DESCRIP", 37520, true, 30, 0); break;
    case fcRefProveidor: fixa("*REFERENCIA_PROVEEDOR*", 38512, true, 16, 0); p.Majuscules = p.FonsInactiu = true; break;
    case fcPartida:
        fixa("*PARTIDA*", 37522, true, 13, 0);
        p.Majuscules = true;
        // The column may be in the layout while batch tracking is off; it is then drawn as
        // inactive.
        p.FonsInactiu = !TracabilitatActiva(parThread);
        break;
    case fcConfigurable1:
        fixa("*CONFIGURABLE_1*", 0, true, 8, 0);
        p.Titol = parThread ? Text(parThread->ValorINI(L("I_VEN_TIT"))).left(15).trimmed() : QString();
        break;
    case fcBuida1:
    case fcBuida2: fixa("", 0, true, 8, 0); p.FonsInactiu = true; break;
    case fcData: fixa("L_FECH_DOC", 37523, false, 8, 0); p.Data = p.FonsInactiu = true; break;
    case fcPreu: fixa("L_P_UNIT", 37524, false, 12, decPreu); p.FonsInactiu = true; break;
    case fcFase: fixa("*FASE*", 37525, false, 1, 0); break;
    case fcQuantitat: fixa("L_CANTIDAD", 37526, false, 11, decCant); break;
    case fcMerma: fixa("*MERMA*", 37527, false, 2, 0); break;
    case fcImport: fixa("*IMPORTE*", 37528, false, 12, decPreu); p.FonsInactiu = true; break;
    case fcMagatzem: fixa("*MAGATZEM*", 0, false, 2, 0); p.Visible = false; break;
    case fcQuantitatAmbMerma: fixa("*CANTIDAD_CON_MERMA*", 0, false, 11, decCant); p.Visible = false; break;
    case fcSeccio: fixa("L_SECCION", 0, false, 3, 0); p.Visible = false; break;
    case fcStStock: fixa("L_ST_STOCK", 0, false, 1, 0); p.Visible = false; break;
    case fcPreguntarDescripcio: fixa("*PREGUNTAR_DESCRIPCION*", 0, true, 1, 0); p.Visible = false; break;
    }
    return p;
}

// Adds the waste as a percentage: 10 with a waste of 5 gives 10.5. The first rounding is to
// Money's own units and the second to the quantity decimals.
Money QuantitatAmbMerma(int parMerma, Money parQuantitat, int parDecimalsQuantitat)
{
    const Money q = Money::fromUnits(DivideixArrodonit(__int128(parQuantitat.units()) * (100 + parMerma), 100));
    return ArrodoneixMoneda(parDecimalsQuantitat, q);
}

// Multiplies everything before the one division, which removes the percentage and one of the two
// money scales. The waste is not rounded into the quantity first: 0.33 x 100 with 10 of waste is
// 36.30, while going through a quantity rounded to 0.36 would give 36.00.
Money ImportAmbMerma(int parMerma, Money parPreu, Money parQuantitat, int parDecimalsPreu)
{
    const __int128 n = __int128(parQuantitat.units()) * parPreu.units() * (100 + parMerma);
    return ArrodoneixMoneda(parDecimalsPreu, Money::fromUnits(DivideixArrodonit(n, __int128(100) * Money::Scale)));
}

bool tKDFAGOFila::Real() const { return CodiReal(Cella[fcCodi]); }
// Not the opposite of Real: a free description, or the code "0", is neither real nor empty, and
// such rows are kept when saving.
bool tKDFAGOFila::Buida() const { return Cella[fcCodi].trimmed().isEmpty() && Cella[fcDescripcio].trimmed().isEmpty(); }
// The leading :: is needed, because inside this member the plain name would find the member
// itself.
bool tKDFAGOCapcalera::CodiReal() const { return ::CodiReal(Codi); }

// parColumna is a column kind and not a grid position, in line with the kinds that SetConfCol
// gives to StocksOS. Outside the rows or kinds the answer is empty.
QString tKDFAGOReixaStock::Cella(int parColumna, int parFila) const
{
    if (parColumna < 0 || parColumna >= kKDFAGONumColumnes || parFila < 0 || parFila >= fFiles.size())
        return {};
    const QString t = fFiles.at(parFila).Cella[parColumna].trimmed();
    return t;
}

// Presents the header as a grid with one row, so the finished article can go through the same kind
// of tracker as the components. The six cells match the positions 0 to 5 that SetConfCol gives to
// StocksOC. Boxes and batch stay blank when their feature is off.
tKDFAGOReixaOC::tKDFAGOReixaOC(const tKDFAGOCapcalera& parCap, bool parCaixes, bool parPartides)
{
    fCella[0] = parCap.Codi.trimmed();
    fCella[1] = parCaixes && parCap.Caixes ? QString::number(parCap.Caixes) : QString();
    fCella[2] = MonedaAText(parCap.Quantitat);
    fCella[3] = parPartides ? parCap.Partida.trimmed() : QString();
    fCella[4] = parPartides ? TextData(parCap.DataPartida) : QString();
    // The same rule that Grava uses for L_ST_STOCK: 1 from phase 9 on, 2 before it.
    fCella[5] = parCap.Fase > 8 ? L("1") : L("2");
}

QString tKDFAGOReixaOC::Cella(int parColumna, int parFila) const
{
    return parFila == 0 && parColumna >= 0 && parColumna < 6 ? fCella[parColumna] : QString();
}

// --- Store ----------------------------------------------------------------------------------------

tKDFAGO_B::tKDFAGO_B(tZ72DadesDeThread& parContext) : fContext(parContext) { ConfiguraSegonsOpcions(); }

void tKDFAGO_B::ConfiguraSegonsOpcions()
{
    TKDOpcionsEspecials12 o12;
    TKDOpcionsEspecials1 o1;
    TKDOpcionsEspecials2 o2;
    DonaOpcionsEspecialsFabricacio(&fContext, o12, o1, o2);
    SetConfCol(o12, o1, o2);
}

// Rebuilds the layout first, since the tracker's batch column depends on it. The position -1 tells
// a tracker that the column is not there.
void tKDFAGO_B::SetConfCol(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2)
{
    fOpcions12 = par12;
    fOpcions1 = par1;
    fOpcions2 = par2;
    ConfiguraColumnesFabricacio(par12, par1, par2, fConfCol);
    // The trackers read the rows by kind; the components leave stock with their waste.
    const bool multi = MultiMagatzemActiu(&fContext);
    StocksOS.ConfiguraColumnes(nullptr, fcCodi, -1, fcQuantitatAmbMerma, multi ? int(fcMagatzem) : -1, -1,
                               fConfCol.Te(fcPartida) ? int(fcPartida) : -1, fcData, fcStStock);
    StocksOC.ConfiguraColumnes(nullptr, 0, 1, 2, -1, -1, 3, 4, 5);
}

// Needs both the column in the layout and the feature switched on; without either one, automatic
// assignment does nothing.
bool tKDFAGO_B::AmbPartides() const { return fConfCol.Te(fcPartida) && TracabilitatActiva(&fContext); }
int tKDFAGO_B::DecimalsQuantitat() const { return DonaDecimalsQuantitat(&fContext); }
int tKDFAGO_B::DecimalsPreu() const { return DonaDecimalsPreu(&fContext); }

// Builds a grid row from a stored component. Rows without a code get only their text, warehouse,
// section and stock state, and the date, price and batch need a real article. The supplier
// reference and the question about the description are left to Moure, which reads the articles.
tKDFAGOFila tKDFAGO_B::LlegeixFila(const QVariantMap& r) const
{
    tKDFAGOFila f;
    const QString codi = Text(r.value(L("L_CODIGO"))).trimmed();
    const bool teCodi = !codi.isEmpty();
    const bool real = CodiReal(codi);
    f[fcCodi] = codi;
    f[fcDescripcio] = Text(r.value(L("L_DESCRIP"))).trimmed();
    f[fcData] = real ? TextData(r.value(L("L_FECH_DOC")).toDate()) : QString();
    f[fcPreu] = real ? MonedaAText(VariantAMoneda(r.value(L("L_P_UNIT")))) : QString();
    const QVariant fase = r.value(L("L_DTO_GEN"));
    // The phase is stored in a number column, so only the part before the decimal point is shown:
    // 3.00 becomes "3". A null stays blank and does not turn into phase 0, which has a meaning of
    // its own.
    f[fcFase] = teCodi && !fase.isNull() && !EsVariantNull(fase)
                    ? MonedaATextAmbPunt(VariantAMoneda(fase)).section(u'.', 0, 0)
                    : QString();
    const Money q = VariantAMoneda(r.value(L("L_CANTIDAD")));
    const int merma = TextAEnter(MonedaATextAmbPunt(VariantAMoneda(r.value(L("L_DTO")))).section(u'.', 0, 0));
    f[fcQuantitat] = teCodi ? MonedaAText(q) : QString();
    f[fcMerma] = teCodi ? QString::number(merma) : QString();
    // Amount and quantity with waste are not stored in KDLIN; they are computed again at each load
    // with the current decimals.
    f[fcImport] = teCodi ? MonedaAText(ImportAmbMerma(merma, VariantAMoneda(r.value(L("L_P_UNIT"))), q, DecimalsPreu()))
                         : QString();
    f[fcPartida] = real && TracabilitatActiva(&fContext) ? Text(r.value(L("L_ADIC2"))).trimmed() : QString();
    f[fcConfigurable1] = teCodi ? Text(r.value(L("L_ADIC1"))).trimmed() : QString();
    f[fcMagatzem] = Text(r.value(L("L_ALMACEN_S"))).trimmed();
    f[fcQuantitatAmbMerma] = teCodi ? MonedaAText(QuantitatAmbMerma(merma, q, DecimalsQuantitat())) : QString();
    f[fcSeccio] = Text(r.value(L("L_SECCION"))).trimmed();
    f[fcStStock] = Text(r.value(L("L_ST_STOCK"))).trimmed();
    return f;
}

// Looks only for the finished-article row. Grava makes a wider check that also counts component
// rows.
bool tKDFAGO_B::Existeix(qint64 parNumero)
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    return !op.PrimeraFila(L("SELECT L_CANAL FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                             "(L_NUM_DOC=:pL_NUM_DOC))"),
                           {{L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")}, {L("pL_NUM_DOC"), parNumero}})
                .isEmpty();
}

// Reserves nothing. If two workstations get the same number, the one that saves later is told by
// Grava that the order exists.
qint64 tKDFAGO_B::SeguentNumeroLliure()
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QVariantList f = op.PrimeraFila(
        L("SELECT COALESCE(MAX(L_NUM_DOC), 0) FROM KDLIN WHERE ((L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE))"),
        {{L("pL_CANAL"), L("OC")}, {L("pL_SERIE"), L("A")}});
    return (f.isEmpty() ? 0 : Text(f.at(0)).toLongLong()) + 1;
}

// A positive number is checked as typed, from 1 to 999999 and not yet used. With 0 or less the
// next number is given, 999998 at most. On failure parNumero keeps its value.
bool tKDFAGO_B::Alta(qint64& parNumero)
{
    if (parNumero > 0)
        return parNumero <= 999999 && !Existeix(parNumero);
    const qint64 n = SeguentNumeroLliure();
    if (n >= 999999)
        return false;
    parNumero = n;
    return true;
}

// Finds the number with one query and loads that order with a second one. The results are built in
// local variables and handed over at the end, so on false the caller still has the order it was
// showing.
bool tKDFAGO_B::Moure(tKDFAGOMoviment parMoviment, qint64 parNumero, tKDFAGOCapcalera& parCap, tKDFAGOFiles& parFiles)
{
    static const QString kBase = L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_SERIE='A') AND (L_CANAL IN ('OC','OS'))");
    QString sql = kBase;
    QVariantMap par;
    switch (parMoviment) {
    case tKDFAGOMoviment::Primer:
    case tKDFAGOMoviment::Ultim:
    case tKDFAGOMoviment::PerNumero:
        // A positive number asks for exactly that order in all three movements. With 0 there is no
        // filter, and the sort alone picks the first order, or the last one for Ultim.
        if (parNumero > 0) {
            sql += L(" AND (L_NUM_DOC=:n)");
            par.insert(L("n"), parNumero);
        }
        break;
    case tKDFAGOMoviment::Seguent:
        sql += L(" AND (L_NUM_DOC>:n)");
        par.insert(L("n"), parNumero);
        break;
    case tKDFAGOMoviment::Anterior:
        sql += L(" AND (L_NUM_DOC<:n)");
        par.insert(L("n"), parNumero);
        break;
    }
    // Descending order makes the first row the nearest one below, or the highest of all. From 7,
    // with 3 and 5 stored, Anterior gives 5.
    const bool desc = parMoviment == tKDFAGOMoviment::Anterior || parMoviment == tKDFAGOMoviment::Ultim;
    sql += desc ? L(" ORDER BY L_NUM_DOC DESC") : L(" ORDER BY L_NUM_DOC");
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        const QVariantList n = op.PrimeraFila(sql, par);
        if (n.isEmpty() || Text(n.at(0)).isEmpty())
            return false;
        const qint64 numero = Text(n.at(0)).toLongLong();
        // 'OC' sorts before 'OS', so the header row is read before its components.
        const QList<QVariantMap> files = op.Files(
            L("SELECT * FROM KDLIN WHERE (L_SERIE='A') AND (L_NUM_DOC=:n) AND (L_CANAL IN ('OC','OS')) "
              "ORDER BY L_CANAL, L_LINEA"),
            {{L("n"), numero}});
        op.Confirma();
        if (files.isEmpty())
            return false;
        tKDFAGOCapcalera cap;
        cap.Numero = numero;
        tKDFAGOFiles linies;
        bool teOC = false;
        for (const QVariantMap& r : files) {
            // Several columns hold something other than their name suggests: for this row L_ADIC1
            // is the number of boxes, L_ADIC2 the batch, L_TIPO_IVA the order's phase and
            // L_FECH_DOC the phase date.
            if (Text(r.value(L("L_CANAL"))) == L("OC")) {
                teOC = true;
                cap.Client = Text(r.value(L("L_NUM_CLI"))).toLongLong();
                cap.Venedor = TextAEnter(Text(r.value(L("L_NUM_VEN"))));
                cap.Codi = Text(r.value(L("L_CODIGO"))).trimmed();
                cap.Descripcio = Text(r.value(L("L_DESCRIP"))).trimmed();
                cap.Seccio = TextAEnter(Text(r.value(L("L_SECCION"))));
                cap.Quantitat = VariantAMoneda(r.value(L("L_CANTIDAD")));
                cap.Caixes = TextAEnter(Text(r.value(L("L_ADIC1"))).trimmed());
                cap.DataEntrega = r.value(L("L_FECH_ENT")).toDate();
                cap.Fase = TextAEnter(Text(r.value(L("L_TIPO_IVA"))));
                cap.DataFase = r.value(L("L_FECH_DOC")).toDate();
                cap.Partida = Text(r.value(L("L_ADIC2"))).trimmed();
                cap.MagatzemE = TextAEnter(Text(r.value(L("L_ALMACEN_E"))));
                cap.PreuUnitari = VariantAMoneda(r.value(L("L_P_UNIT")));
                cap.Usuari = Text(r.value(L("L_USUARIO"))).trimmed();
                // The batch date is not stored in the order, so it is looked up; a batch that no
                // longer exists leaves it invalid.
                if (cap.CodiReal() && !cap.Partida.isEmpty()) {
                    const QVariantList p = ValidaPartida(cap.Codi, cap.Partida);
                    cap.DataPartida = p.isEmpty() ? QDate() : p.at(0).toDate();
                }
                continue;
            }
            linies.append(LlegeixFila(r));
            // These two header values live in the component rows, and the last row read decides
            // them.
            cap.MagatzemS = TextAEnter(Text(r.value(L("L_ALMACEN_S"))));
            cap.RebaixaExistencia = TextAEnter(Text(r.value(L("L_ST_STOCK")))) > 0;
        }
        // An order with components but no finished-article row still has a phase, because Grava
        // writes it in the component rows as well.
        if (!teOC)
            cap.Fase = linies.isEmpty() ? 0 : TextAEnter(Text(files.last().value(L("L_TIPO_IVA"))));
        // The supplier references and whether a description may be typed.
        QHash<QString, std::pair<QString, QString>> articles;
        // The outer join keeps lines whose article does not exist. Repeated codes just overwrite
        // the same entry, so the hash holds one entry per code.
        for (const QVariantMap& r : op.Files(L("SELECT L_CODIGO,A_DESCRIP,A_REF_PROV FROM KDLIN LEFT JOIN KDART ON "
                                               "(L_CODIGO=A_CODIGO) WHERE (L_CANAL='OS') AND (L_SERIE='A') AND "
                                               "(L_NUM_DOC=:n)"),
                                             {{L("n"), numero}}))
            articles.insert(Text(r.value(L("L_CODIGO"))).trimmed(),
                            {Text(r.value(L("A_DESCRIP"))), Text(r.value(L("A_REF_PROV"))).trimmed()});
        for (tKDFAGOFila& f : linies) {
            const auto a = articles.constFind(f[fcCodi]);
            // A line without a real article has no fixed description to protect, so its text may
            // be typed.
            if (!f.Real() || a == articles.cend()) {
                f[fcRefProveidor].clear();
                f[fcPreguntarDescripcio] = L("S");
            } else {
                f[fcRefProveidor] = a->second;
                const QString d = a->first.trimmed();
                f[fcPreguntarDescripcio] = (!d.isEmpty() && !d.contains(u'_')) ? L("N") : L("S");
            }
        }
        // Reached only after the last query has worked.
        parCap = cap;
        parFiles = linies;
    } catch (const Exception& e) {
        MissatgeError = e.message();
        return false;
    }
    return true;
}

// Writes the whole order in one transaction, the finished article first and then one row per grid
// line. With parEsborraAntigues the stored rows are replaced; without it, a number already in use
// is refused. TipusError tells the caller why it failed, and stays at Cap on success.
bool tKDFAGO_B::Grava(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles, bool parEsborraAntigues)
{
    TipusError = tKDFAGOError::Cap;
    MissatgeError.clear();
    bool hiHaComponents = false;
    // One row with a code or a description is enough; an order made only of empty rows is refused
    // before the database is touched.
    for (const tKDFAGOFila& f : parFiles)
        hiHaComponents = hiHaComponents || !f.Buida();
    if (!hiHaComponents) {
        TipusError = tKDFAGOError::Buida;
        MissatgeError = QStringLiteral("La orden no tiene componentes.");
        return false;
    }
    if (parCap.Numero <= 0 || parCap.Numero > 999999) {
        TipusError = tKDFAGOError::Altres;
        MissatgeError = QStringLiteral("El número de orden no es válido.");
        return false;
    }
    const bool multi = MultiMagatzemActiu(&fContext);
    // Without several warehouses, 0 is stored whatever the header says.
    const int magE = multi ? parCap.MagatzemE : 0;
    const int magS = multi ? parCap.MagatzemS : 0;
    const int decCant = DecimalsQuantitat();
    const QString usuari = fContext.LUsuari();
    static const QString kInsert = L(
        "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_ADIC1,"
        "L_FECH_ENT,L_TIPO_IVA,L_FECH_DOC,L_ADIC2,L_ALMACEN_E,L_ALMACEN_S,L_NUM_VEN,L_SECCION,L_P_UNIT,L_DTO,"
        "L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES (:pCANAL,'A',:pNUM,:pLINEA,:pCLI,:pCODIGO,:pDESCRIP,:pCANTIDAD,"
        ":pADIC1,:pFECH_ENT,:pFASE,:pFECH_DOC,:pADIC2,:pALM_E,:pALM_S,:pVEN,:pSECCION,:pP_UNIT,:pDTO,:pDTO_GEN,"
        ":pST_STOCK,:pUSUARIO)");
    // 0 means "none" for customer, salesman and section, so it is stored as a null and not as a
    // reference to record 0.
    auto nulSiZero = [](qint64 n) { return n ? QVariant(n) : VariantNull(); };
    auto textONul = [](const QString& t) { return t.trimmed().isEmpty() ? VariantNull() : QVariant(t.trimmed()); };
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        // This order's pending stock goes first, in the same transaction: its rows are reversed
        // before the stored rows change, so no pending figure is cut at 0 on the way.
        const QString serie = SerieStock(parCap);
        EsborraMovimentsUsuari(L("OC"), serie, int(parCap.Numero), &op.Transaccio());
        EsborraMovimentsUsuari(L("OS"), serie, int(parCap.Numero), &op.Transaccio());
        if (parEsborraAntigues) {
            op.Executa(L("DELETE FROM KDLIN WHERE (L_SERIE='A') AND (L_NUM_DOC=:n) AND (L_CANAL IN ('OC','OS'))"),
                       {{L("n"), parCap.Numero}});
        } else if (!op.PrimeraFila(L("SELECT L_LINEA FROM KDLIN WHERE (L_SERIE='A') AND (L_NUM_DOC=:n) AND "
                                     "(L_CANAL IN ('OC','OS'))"),
                                   {{L("n"), parCap.Numero}})
                        .isEmpty()) {
            // Confirma has not run, so the reversal of pending stock above is not committed
            // either.
            TipusError = tKDFAGOError::ClauRepetida;
            MissatgeError = QStringLiteral("La orden %1 ya existe.").arg(parCap.Numero);
            return false;
        }
        const QVariantMap oc{
            {L("pCANAL"), L("OC")},
            {L("pNUM"), parCap.Numero},
            {L("pLINEA"), 1},
            {L("pCLI"), nulSiZero(parCap.Client)},
            {L("pCODIGO"), textONul(parCap.Codi.toUpper().left(13))},
            {L("pDESCRIP"), parCap.Descripcio.left(30)},
            {L("pCANTIDAD"), V(ArrodoneixMoneda(decCant, parCap.Quantitat))},
            {L("pADIC1"), QuantitatCaixesActiva(&fContext) && parCap.Caixes ? QString::number(parCap.Caixes) : QString()},
            {L("pFECH_ENT"), DataONul(parCap.DataEntrega)},
            {L("pFASE"), parCap.Fase},
            {L("pFECH_DOC"), DataONul(parCap.DataFase.isValid() ? parCap.DataFase : QDate::currentDate())},
            {L("pADIC2"), TracabilitatActiva(&fContext) ? parCap.Partida.trimmed().toUpper().left(13) : QString()},
            {L("pALM_E"), magE},
            {L("pALM_S"), VariantNull()},
            {L("pVEN"), nulSiZero(parCap.Venedor)},
            {L("pSECCION"), nulSiZero(parCap.Seccio)},
            {L("pP_UNIT"), V(parCap.PreuUnitari)},
            {L("pDTO"), V(Money())},
            {L("pDTO_GEN"), V(Money())},
            {L("pST_STOCK"), parCap.Fase >= 9 ? 1 : 2},
            {L("pUSUARIO"), usuari},
        };
        dal::DbError error;
        // Intenta returns the failure instead of raising it, because another workstation can
        // insert the same number after the check above. That case is reported as a repeated order
        // and not as a general failure.
        if (!op.Intenta(kInsert, oc, error)) {
            if (EsClauRepetidaBD(error, op.Motor())) {
                TipusError = tKDFAGOError::ClauRepetida;
                MissatgeError = QStringLiteral("La orden %1 ya existe.").arg(parCap.Numero);
                return false;
            }
            LlencaErrorBD(kInsert, error);
        }
        // Empty rows in the middle are stored as well, so the order comes back with the same gaps.
        // Line numbers follow the grid from 1.
        for (int r = 0; r < parFiles.size(); ++r) {
            const tKDFAGOFila& f = parFiles.at(r);
            const QString codi = f[fcCodi].trimmed().toUpper().left(13);
            const QString seccio = f[fcSeccio].trimmed();
            const QDate data = DataCella(f[fcData]);
            // The quantity is stored without waste, which goes to L_DTO as 0 to 99. Optional cells
            // are written as empty text when the layout has no column for them. A row without a
            // date takes the phase date.
            QVariantMap p{
                {L("pCANAL"), L("OS")},
                {L("pNUM"), parCap.Numero},
                {L("pLINEA"), r + 1},
                {L("pCLI"), VariantNull()},
                {L("pCODIGO"), textONul(codi)},
                {L("pDESCRIP"), f[fcDescripcio].left(30)},
                {L("pCANTIDAD"), V(ArrodoneixMoneda(decCant, TextAMoneda(f[fcQuantitat])))},
                {L("pADIC1"), fConfCol.Te(fcConfigurable1) ? f[fcConfigurable1].left(8) : QString()},
                {L("pFECH_ENT"), VariantNull()},
                {L("pFASE"), parCap.Fase},
                {L("pFECH_DOC"), DataONul(data.isValid() ? data : parCap.DataFase)},
                {L("pADIC2"), fConfCol.Te(fcPartida) ? f[fcPartida].trimmed().toUpper().left(13) : QString()},
                {L("pALM_E"), VariantNull()},
                {L("pALM_S"), magS},
                {L("pVEN"), VariantNull()},
                {L("pSECCION"), seccio.isEmpty() ? VariantNull() : QVariant(TextAEnter(seccio))},
                {L("pP_UNIT"), V(TextAMoneda(f[fcPreu]))},
                {L("pDTO"), V(Money::fromInteger(qBound(0, TextAEnter(f[fcMerma]), 99)))},
                // The component's phase is kept in L_DTO_GEN, a number column.
                {L("pDTO_GEN"), V(Money::fromInteger(TextAEnter(f[fcFase].trimmed().left(1))))},
                {L("pST_STOCK"), TextAEnter(f[fcStStock])},
                {L("pUSUARIO"), usuari},
            };
            if (OnAbansInsertLinia)
                OnAbansInsertLinia(r + 1);
            op.Executa(kInsert, p);
        }
        op.Confirma();
    } catch (const Exception& e) {
        // A more specific type set before the exception is kept; Cap must not survive a failure.
        if (TipusError == tKDFAGOError::Cap)
            TipusError = tKDFAGOError::Altres;
        MissatgeError = QStringLiteral("No se ha grabado la orden: ") + e.message();
        return false;
    }
    return true;
}

// Removes the finished-article and component rows of the number from KDLIN, and touches nothing
// else. The count of deleted rows is not checked, so a number with no rows also gives true.
bool tKDFAGO_B::Esborra(qint64 parNumero)
{
    MissatgeError.clear();
    if (parNumero <= 0) {
        MissatgeError = QStringLiteral("No hay ninguna orden en pantalla.");
        return false;
    }
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        op.Executa(L("DELETE FROM KDLIN WHERE (L_SERIE='A') AND (L_NUM_DOC=:n) AND (L_CANAL IN ('OC','OS'))"),
                   {{L("n"), parNumero}});
        op.Confirma();
    } catch (const Exception& e) {
        MissatgeError = QStringLiteral("No se ha borrado la orden: ") + e.message();
        return false;
    }
    return true;
}

// --- Customers and articles -----------------------------------------------------------------------

bool tKDFAGO_B::SincronitzaCLI(qint64 parNumero, tZ72Opcions& parResposta)
{
    // Cleared first, so a customer that is not found leaves no values of the previous one. On
    // success the keys are the column names.
    parResposta.Clear();
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    // The sign is ignored: -25 finds customer 25.
    const QList<QVariantMap> f = op.Files(
        L("SELECT C_NUMERO,C_EMPRESA,C_NUM_VEN,C_ALMACEN,C_TARIFA,C_CL_IVA FROM KDCLI WHERE C_NUMERO=:n"),
        {{L("n"), qAbs(parNumero)}});
    if (f.isEmpty())
        return false;
    for (auto it = f.first().cbegin(); it != f.first().cend(); ++it)
        parResposta.fPosaValorOpcio(it.key(), it.key() == L("C_EMPRESA") ? QVariant(Text(it.value())) : it.value());
    return true;
}

// An unknown customer gives an empty name and no error.
QString tKDFAGO_B::NomClient(qint64 parNumero)
{
    tZ72Opcions o;
    return SincronitzaCLI(parNumero, o) ? Text(o.fBuscaValorOpcio(L("C_EMPRESA"))).trimmed() : QString();
}

// Looks the code up trimmed and in capitals, and fills the answer by column name. A null
// description becomes empty text, while other nulls are passed on as they are.
bool tKDFAGO_B::SincronitzaART(const QString& parCodi, tZ72Opcions& parResposta)
{
    parResposta.Clear();
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> f = op.Files(
        L("SELECT A_CODIGO,A_DESCRIP,A_SECCION,A_PROVEED,A_REF_PROV,A_P_COMPRA,A_TIPO_IVA,A_UBICACIO,A_SAL_PEND,"
          "A_ENT_PEND,A_EXISTEN,A_ESCAND,A_CAMPVAR2,A_COMENTAR FROM KDART LEFT JOIN KDSEC ON (A_SECCION=S_NUMERO) "
          "WHERE A_CODIGO=:c"),
        {{L("c"), parCodi.trimmed().toUpper()}});
    if (f.isEmpty())
        return false;
    for (auto it = f.first().cbegin(); it != f.first().cend(); ++it)
        parResposta.fPosaValorOpcio(it.key(), it.key() == L("A_DESCRIP") ? QVariant(Text(it.value())) : it.value());
    return true;
}

// Falls back to the code itself when the user is unknown, has no name or the query fails, so a
// name problem does not stop the window. Users are read from the common connection and not from
// the company's.
QString tKDFAGO_B::NomUsuari(const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty())
        return {};
    try {
        tKDOperacioBD op(&fContext.ConnexioComu());
        const QVariantList f = op.PrimeraFila(L("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO=:c"),
                                              {{L("c"), parCodi.trimmed()}});
        if (!f.isEmpty() && !Text(f.at(0)).trimmed().isEmpty())
            return Text(f.at(0)).trimmed();
    } catch (const Exception&) {
    }
    return parCodi.trimmed();
}

// --- Batches --------------------------------------------------------------------------------------

QVariantList tKDFAGO_B::ValidaPartida(const QString& parArticle, const QString& parPartida)
{
    // Gives the date at index 0 and the stock at index 1, which callers read by position; an empty
    // list means the batch does not exist. If a batch has several rows, the one that sorts first
    // by date is returned.
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    return op.PrimeraFila(L("SELECT Z_FECHA, Z_EXISTEN FROM KDPAR WHERE (Z_CODIGO=:pCODIGO) AND (Z_PARTIDA=:pPARTIDA) "
                            "ORDER BY Z_FECHA"),
                          {{L("pCODIGO"), parArticle.trimmed()}, {L("pPARTIDA"), parPartida.trimmed().toUpper()}});
}

bool tKDFAGO_B::CreaNovaPartida(const QString& parArticle, const QString& parPartida, const QDate& parData,
                                bool parAmbExistencia)
{
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        QVariantMap p{{L("pCODIGO"), parArticle.trimmed()},
                      {L("pPARTIDA"), parPartida.trimmed().toUpper().left(13)},
                      {L("pFECHA"), DataONul(parData)}};
        // With parAmbExistencia the batch starts with an explicit stock of 0; otherwise the column
        // is left out and the table decides its value.
        if (parAmbExistencia) {
            p.insert(L("pEXISTEN"), V(Money()));
            op.Executa(L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) VALUES (:pCODIGO, :pPARTIDA, "
                         ":pFECHA, :pEXISTEN)"),
                       p);
        } else {
            op.Executa(L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA) VALUES (:pCODIGO, :pPARTIDA, :pFECHA)"), p);
        }
        op.Confirma();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// An invalid date clears the stored one. True means the statement ran, not that a batch was found.
bool tKDFAGO_B::ActualitzaDataPartida(const QString& parArticle, const QString& parPartida, const QDate& parData)
{
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        op.Executa(L("UPDATE KDPAR SET Z_FECHA=:pFECHA WHERE ((Z_CODIGO=:pCODIGO) AND (Z_PARTIDA=:pPARTIDA))"),
                   {{L("pCODIGO"), parArticle.trimmed()},
                    {L("pPARTIDA"), parPartida.trimmed().toUpper()},
                    {L("pFECHA"), DataONul(parData)}});
        op.Confirma();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// Gives a batch only when there is no choice to make: none or several with stock return an empty
// text.
QString tKDFAGO_B::PartidaUnica(const QString& parArticle)
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> f = op.Files(L("SELECT Z_PARTIDA FROM KDPAR WHERE (Z_CODIGO=:c) AND (Z_EXISTEN>0)"),
                                          {{L("c"), parArticle.trimmed()}});
    return f.size() == 1 ? Text(f.first().value(L("Z_PARTIDA"))).trimmed() : QString();
}

// --- The component grid ---------------------------------------------------------------------------

void tKDFAGO_B::RecalculaFila(tKDFAGOFila& f) const
{
    // A row without a code has no amounts, so old results are cleared instead of left behind. For
    // the others, call this after a change of quantity, price or waste, since both cells are
    // derived from those three.
    if (f[fcCodi].trimmed().isEmpty()) {
        f[fcQuantitatAmbMerma].clear();
        f[fcImport].clear();
        return;
    }
    const Money q = TextAMoneda(f[fcQuantitat]);
    const int merma = TextAEnter(f[fcMerma]);
    f[fcQuantitatAmbMerma] = MonedaAText(QuantitatAmbMerma(merma, q, DecimalsQuantitat()));
    f[fcImport] = MonedaAText(ImportAmbMerma(merma, TextAMoneda(f[fcPreu]), q, DecimalsPreu()));
}

// Turns the article's recipe into grid rows for parQuantitat units: 0.5 per unit and 20 units give
// 10. No stock state or batch is set here. An article without a recipe gives an empty list.
tKDFAGOFiles tKDFAGO_B::CarregaComposicio(const QString& parCodi, Money parQuantitat, const QDate& parDataFase,
                                          int parMagatzemS)
{
    tKDFAGOFiles files;
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> recepta = op.Files(
        L("SELECT A_CODIGO, A_DESCRIP, A_REF_PROV, A_TIPO_IVA, A_SECCION, A_UBICACIO, A_ESCAND, E_DESCRIP, E_REF_PROV, "
          "E_CANT_SIM, E_FASE, E_MERMA, A_P_COMPRA FROM KDESC LEFT JOIN KDART ON (E_COD_SIM=A_CODIGO) LEFT JOIN KDSEC "
          "ON (A_SECCION=S_NUMERO) WHERE (E_COD_COM=:pE_COD_COM) ORDER BY E_LINEA"),
        {{L("pE_COD_COM"), parCodi.trimmed().toUpper()}});
    const int decCant = DecimalsQuantitat();
    const bool multi = MultiMagatzemActiu(&fContext);
    for (const QVariantMap& r : recepta) {
        tKDFAGOFila f;
        const Money receptaQ = VariantAMoneda(r.value(L("E_CANT_SIM")));
        f[fcCodi] = Text(r.value(L("A_CODIGO"))).trimmed();
        f[fcDescripcio] = Text(r.value(L("E_DESCRIP"))).trimmed();
        f[fcRefProveidor] = Text(r.value(L("A_REF_PROV"))).trimmed();
        f[fcSeccio] = Text(r.value(L("A_SECCION"))).trimmed();
        f[fcData] = TextData(parDataFase);
        const QVariant cost = r.value(L("A_P_COMPRA"));
        const Money preu = ArrodoneixPreu(&fContext, VariantAMoneda(cost));
        // Three cases look different on purpose: no cost at all, as when the article is missing,
        // gives one space; a cost of 0 gives an empty cell; anything else gives the rounded price.
        f[fcPreu] = (cost.isNull() || EsVariantNull(cost)) ? L(" ") : (preu.isZero() ? QString() : MonedaAText(preu));
        f[fcFase] = Text(r.value(L("E_FASE"))).trimmed();
        f[fcQuantitat] = MonedaAText(ArrodoneixMoneda(decCant, MultiplicaMoneda(receptaQ, parQuantitat)));
        f[fcMerma] = QString::number(TextAEnter(MonedaATextAmbPunt(VariantAMoneda(r.value(L("E_MERMA")))).section(u'.', 0, 0)));
        const QString d = Text(r.value(L("A_DESCRIP"))).trimmed();
        f[fcPreguntarDescripcio] = (d.isEmpty() || d.contains(u'_')) ? L("S") : L("N");
        // Keeps the recipe's quantity per unit, written with a decimal point whatever the display
        // format. RescalaQuantitats reads it back with the matching function.
        f.QuantitatRecepta = MonedaATextAmbPunt(receptaQ);
        f[fcMagatzem] = multi ? QString::number(parMagatzemS) : L("0");
        RecalculaFila(f);
        files.append(f);
    }
    return files;
}

// Adds up rows with a real article only, so free text does not count towards the value.
Money tKDFAGO_B::ValorComposicio(const tKDFAGOFiles& parFiles) const
{
    Money total;
    for (const tKDFAGOFila& f : parFiles)
        if (f.Real())
            total += CalculaImportComponent(TextAEnter(f[fcMerma]), &fContext, TextAMoneda(f[fcQuantitat]),
                                            TextAMoneda(f[fcPreu]));
    return total;
}

// Starts from the recipe and not from the quantity on screen, so rounding does not pile up. With 1
// decimal, 0.333 per unit gives 3.3 for 10 and then 33.3 for 100; scaling the 3.3 would give 33.
// Rows without a recipe quantity keep what they have. A quantity of 0 or less changes nothing.
bool tKDFAGO_B::RescalaQuantitats(tKDFAGOFiles& parFiles, Money parQuantitat) const
{
    if (parQuantitat <= Money())
        return false;
    const int decCant = DecimalsQuantitat();
    for (tKDFAGOFila& f : parFiles) {
        if (f.QuantitatRecepta.isEmpty())
            continue;
        f[fcQuantitat] =
            MonedaAText(ArrodoneixMoneda(decCant, MultiplicaMoneda(TextAMonedaAmbPunt(f.QuantitatRecepta), parQuantitat)));
        RecalculaFila(f);
    }
    return true;
}

// Phase 3 is reached when the order is at 3 or later. A row with phase 0 or blank waits until the
// order is at exactly 9. Empty rows never count.
bool tKDFAGO_B::FaseFilaAssolida(const tKDFAGOFila& f, int parFaseOrdre)
{
    if (f.Buida())
        return false;
    const int fase = TextAEnter(f[fcFase]);
    if (fase == 0)
        return parFaseOrdre == 9;
    return parFaseOrdre >= fase;
}

// Fills the row's batch from the stock, oldest first, and splits the row when one batch is not
// enough. Needing 10 with batches of 4 and 8 gives a row of 4 and, below it, one of 6. Returns the
// index of the next row to look at, past the rows inserted here, so a caller can go on from it.
int tKDFAGO_B::AssignaPartidesFila(tKDFAGOFiles& parFiles, int parFila, int parFaseOrdre)
{
    if (!AmbPartides() || parFila < 0 || parFila >= parFiles.size())
        return parFila + 1;
    tKDFAGOFila& fila = parFiles[parFila];
    const int decCant = DecimalsQuantitat();
    // Copied out of the row now, because the row's quantity is overwritten when it is split and
    // references into the list do not survive an insertion.
    const Money necessitat0 = ArrodoneixMoneda(decCant, TextAMoneda(fila[fcQuantitat]));
    // The order has reached the row's phase, compared as digits.
    if (necessitat0 <= Money() || !fila.Real() || !fila[fcPartida].trimmed().isEmpty() ||
        QString::number(parFaseOrdre) < fila[fcFase].trimmed())
        return parFila + 1;
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    // The order by date is what makes the oldest batch go first; the batch code settles equal
    // dates.
    const QList<QVariantMap> lots = op.Files(L("SELECT Z_PARTIDA, Z_FECHA, Z_EXISTEN FROM KDPAR WHERE (Z_CODIGO=:pZ_CODIGO) "
                                               "AND (Z_EXISTEN>0) ORDER BY Z_FECHA, Z_PARTIDA"),
                                             {{L("pZ_CODIGO"), fila[fcCodi].trimmed()}});
    op.Confirma();
    QList<std::pair<QString, Money>> disponibles;
    for (const QVariantMap& r : lots)
        disponibles.append({Text(r.value(L("Z_PARTIDA"))).trimmed(),
                            ArrodoneixMoneda(decCant, VariantAMoneda(r.value(L("Z_EXISTEN"))))});
    // What the other rows of reached phases already take.
    for (int i = 0; i < parFiles.size(); ++i) {
        // Stock already promised to other rows of this same order must not be given twice. A batch
        // of 8 with 5 taken elsewhere has 3 left, and one with nothing left is dropped from the
        // list.
        const tKDFAGOFila& altra = parFiles.at(i);
        if (i == parFila || altra[fcPartida].trimmed().isEmpty() || altra[fcCodi].trimmed() != fila[fcCodi].trimmed() ||
            !FaseFilaAssolida(altra, parFaseOrdre))
            continue;
        for (int k = 0; k < disponibles.size(); ++k) {
            if (disponibles[k].first != altra[fcPartida].trimmed())
                continue;
            disponibles[k].second -= ArrodoneixMoneda(decCant, TextAMoneda(altra[fcQuantitat]));
            if (disponibles[k].second <= Money())
                disponibles.removeAt(k);
            break;
        }
    }
    Money necessitat = necessitat0;
    int actual = parFila;
    for (int k = 0; k < disponibles.size(); ++k) {
        const auto& [partida, existencia] = disponibles.at(k);
        // This batch covers all that is still needed, so the quantity stays and the search ends.
        if (existencia >= necessitat) {
            parFiles[actual][fcPartida] = partida;
            return InsereixDescripcionsLlargues(parFiles, actual) + 1;
        }
        // Split: this row takes the whole batch, a copy below takes the rest.
        tKDFAGOFila copia = parFiles.at(actual);
        // Without a recipe quantity, RescalaQuantitats leaves the copy alone.
        copia.QuantitatRecepta.clear();
        parFiles[actual][fcPartida] = partida;
        parFiles[actual][fcQuantitat] = MonedaAText(existencia);
        RecalculaFila(parFiles[actual]);
        necessitat -= existencia;
        copia[fcQuantitat] = MonedaAText(necessitat);
        RecalculaFila(copia);
        // The long description belongs right under its own row, so the copy goes after those lines
        // and not directly after the row.
        actual = InsereixDescripcionsLlargues(parFiles, actual);
        parFiles.insert(actual + 1, copia);
        ++actual;
    }
    // Batches ran out. Needing 15 with 4 and 8 leaves a last row of 3 with no batch; with no stock
    // at all, the original row is unchanged.
    return actual + 1;
}

// Puts a typed batch on a row, splitting it when the batch has some stock but less than needed.
// With 10 needed and 4 in stock, the row keeps 4 with the new batch and a row of 6 with the
// previous batch goes below. False comes with parNoExisteix, so the caller can tell that the batch
// is unknown; a blank batch just clears the cell.
bool tKDFAGO_B::ValidaPartidaFila(tKDFAGOFiles& parFiles, int parFila, const QString& parPartida, bool& parNoExisteix)
{
    parNoExisteix = false;
    if (parFila < 0 || parFila >= parFiles.size())
        return true;
    const QString partida = parPartida.trimmed().toUpper();
    if (partida.isEmpty()) {
        parFiles[parFila][fcPartida].clear();
        return true;
    }
    tKDFAGOFila& fila = parFiles[parFila];
    const QVariantList lot = ValidaPartida(fila[fcCodi], partida);
    if (lot.isEmpty()) {
        parNoExisteix = true;
        return false;
    }
    const int decCant = DecimalsQuantitat();
    const Money existencia = ArrodoneixMoneda(decCant, VariantAMoneda(lot.at(1)));
    const Money quantitat = ArrodoneixMoneda(decCant, TextAMoneda(fila[fcQuantitat]));
    // Saved before it is overwritten, because the rest of a split keeps the batch the row had.
    const QString anterior = fila[fcPartida];
    fila[fcPartida] = partida;
    // A batch without stock never leaves the row at 0 or below: only a batch with some stock,
    // less than the row needs, splits it.
    if (existencia > Money() && existencia < quantitat) {
        tKDFAGOFila resta = fila;
        resta.QuantitatRecepta.clear();
        resta[fcPartida] = anterior;
        resta[fcQuantitat] = MonedaAText(quantitat - existencia);
        RecalculaFila(resta);
        fila[fcQuantitat] = MonedaAText(existencia);
        RecalculaFila(fila);
        // Inserted last: fila refers into the list and must not be used once rows have moved.
        parFiles.insert(parFila + 1, resta);
    }
    return true;
}

// Adds the article's long description as rows with text only, right below its row. Returns the
// index of the last row added, or parFila when there is nothing to add, so callers know where to
// go on.
int tKDFAGO_B::InsereixDescripcionsLlargues(tKDFAGOFiles& parFiles, int parFila)
{
    if (!MultiliniaActiu(&fContext) || parFila < 0 || parFila >= parFiles.size() || !parFiles.at(parFila).Real())
        return parFila;
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> linies = op.Files(L("SELECT K_DESCRIP FROM KDDMM WHERE (K_CODIGO=:pK_CODIGO) ORDER BY K_LINEA"),
                                               {{L("pK_CODIGO"), parFiles.at(parFila)[fcCodi].trimmed()}});
    op.Confirma();
    int fila = parFila;
    for (const QVariantMap& r : linies) {
        tKDFAGOFila d;
        // Cut to the 30 characters the description cell and column take; the padding is trimmed
        // off again.
        d[fcDescripcio] = Text(r.value(L("K_DESCRIP"))).leftJustified(30, u' ', true).trimmed();
        parFiles.insert(++fila, d);
    }
    return fila;
}

void tKDFAGO_B::AssignaPartidesOrdre(tKDFAGOFiles& parFiles, const tKDFAGOCapcalera& parCap)
{
    if (!AmbPartides() || !parCap.RebaixaExistencia || parCap.Fase == 0)
        return;
    // There is no step in the loop header because the assignment can insert rows. It returns an
    // index beyond the current one, so the loop ends and skips the rows just created.
    for (int fila = 0; fila < parFiles.size();) {
        if (parFiles.at(fila).Real() && FaseFilaAssolida(parFiles.at(fila), parCap.Fase))
            fila = AssignaPartidesFila(parFiles, fila, parCap.Fase);
        else
            ++fila;
    }
}

// Sets the state of each row: 0 when the order does not take stock, 1 when the row's phase has
// been reached, 4 when it is still to come. With the order at phase 2, a row of phase 3 gets 4 and
// one of phase 2 gets 1.
void tKDFAGO_B::PosaEstatsStock(tKDFAGOFiles& parFiles, int parFase, bool parRebaixa, bool parModificant)
{
    for (tKDFAGOFila& f : parFiles) {
        if (!parRebaixa) {
            f[fcStStock] = QStringLiteral("0");
            continue;
        }
        // When modifying, a row stored with state 0 stays out of stock handling even though the
        // order takes stock.
        if (parModificant && TextAEnter(f[fcStStock]) < 1)
            continue;
        f[fcStStock] = TextAEnter(f[fcFase]) > parFase ? QStringLiteral("4") : QStringLiteral("1");
    }
}

void tKDFAGO_B::NetejaFiles(tKDFAGOFiles& parFiles)
{
    // A row with only a code counts as empty.
    for (tKDFAGOFila& f : parFiles) {
        // The warehouse, section and other hidden cells are left out of the test, as they can be
        // filled in a row the user sees as blank.
        bool resta = false;
        for (tKDFAGOColumna k : {fcDescripcio, fcRefProveidor, fcPartida, fcConfigurable1, fcData, fcPreu, fcFase,
                                 fcQuantitat, fcMerma})
            resta = resta || !f[k].trimmed().isEmpty();
        if (!resta)
            f[fcCodi].clear();
    }
    // Only trailing rows are removed. An empty row between two others is a gap left in place, and
    // Grava stores it.
    while (!parFiles.isEmpty() && parFiles.last().Buida())
        parFiles.removeLast();
}

// Dates the rows whose phase the order has just passed through. Going from 2 to 4 dates phases 3
// and 4, while 2 keeps its earlier date and 5 waits. Staying or going back changes nothing.
void tKDFAGO_B::DataFasesNoves(tKDFAGOFiles& parFiles, int parFaseAnterior, int parFaseNova, const QDate& parData)
{
    if (parFaseAnterior >= parFaseNova)
        return;
    for (tKDFAGOFila& f : parFiles) {
        const int fase = TextAEnter(f[fcFase]);
        if (f.Real() && fase > parFaseAnterior && fase <= parFaseNova)
            f[fcData] = TextData(parData);
    }
}

// --- Pending stock --------------------------------------------------------------------------------

void tKDFAGO_B::CarregaStocks(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles, bool parDesada)
{
    // A new order has no stored finished-article row yet.
    tKDFAGOCapcalera desada = parCap;
    // Without its code the header reads as a row with no article, so the tracker does not take the
    // new order's product as already stored.
    if (!parDesada)
        desada.Codi.clear();
    const tKDFAGOReixaOC oc(desada, QuantitatCaixesActiva(&fContext), TracabilitatActiva(&fContext));
    const tKDFAGOReixaStock os(parFiles);
    const QString serie = SerieStock(parCap);
    StocksOC.CarregaKDLIN(oc, L("OC"), serie, int(parCap.Numero), parCap.MagatzemE, parCap.DataFase);
    StocksOS.CarregaKDLIN(os, L("OS"), serie, int(parCap.Numero), parCap.MagatzemS, parCap.DataFase);
}

// Passes the edited order to both trackers under the same channel, series and number that
// CarregaStocks used. Unlike there, the header goes with its code even for a new order.
void tKDFAGO_B::ActualitzaEstocsPendents(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles)
{
    const tKDFAGOReixaOC oc(parCap, QuantitatCaixesActiva(&fContext), TracabilitatActiva(&fContext));
    const tKDFAGOReixaStock os(parFiles);
    const QString serie = SerieStock(parCap);
    StocksOC.Actualitza(oc, L("OC"), serie, int(parCap.Numero), parCap.MagatzemE, parCap.DataFase);
    StocksOS.Actualitza(os, L("OS"), serie, int(parCap.Numero), parCap.MagatzemS, parCap.DataFase);
}

// Closes both channels for the order and only then blanks the trackers, which leaves them empty
// for the next order.
void tKDFAGO_B::FinalitzaStocks(const tKDFAGOCapcalera& parCap)
{
    const QString serie = SerieStock(parCap);
    StocksOC.Finalitza(L("OC"), serie, int(parCap.Numero));
    StocksOS.Finalitza(L("OS"), serie, int(parCap.Numero));
    StocksOC.PosaStockTotEnBlanc();
    StocksOS.PosaStockTotEnBlanc();
}
