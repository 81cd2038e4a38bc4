/*
 * Loads, values and saves the lines of a composite article, either as recipe lines (KDESC) or as
 * set-menu sections (KDMEZ). On a load the base class fills the grid, LlegeixCompost puts the
 * article's stored prices in PreusFitxa, and in recipe mode each row is then valued and summed
 * into PreusEscandall. A changed sale price shows as a difference between those two arrays, and
 * writing the totals to KDART makes them match again. Codi and Ubicacio belong to the composite
 * last read or set, so LlegeixCompost or PosaCompost must run before the methods that use them. A
 * save keeps the deletion, the new lines and the article's update in one transaction.
 */
#include "KD.Operacions.MantenimentESC_B.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Util.Text.h"

namespace {

// Null while the global object does not exist; the decimals methods then fall back to 2.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// The position in this array is the grid column number that NomColumna receives, so the order must
// follow the c... column constants. The E_ names are fields of the KDESC line, the A_ names come
// from the component's KDART row, and the names between asterisks are cells filled by code.
const char* const NomsColumnes[] = {"E_COD_SIM",  "E_DESCRIP",   "E_REF_PROV",   "A_P_COMPRA",           "E_FASE",
                                    "E_CANT_SIM", "E_MERMA",     "*IMPORTE*",    "*PEDIR_DESCRIPCION*", "*TIENE_ESCANDALLO*",
                                    "A_UBICACIO", "A_P_VENTA1",  "A_P_VENTA2",   "A_P_VENTA3",          "*IMPORTE1*",
                                    "*IMPORTE2*", "*IMPORTE3*"};

// Indexed by column like the recipe names; NomColumnaMenu has the length 4 written in its check,
// so a new entry needs that check changed too.
const char* const NomsColumnesMenu[] = {"M_SECCION", "*NOMBRE*", "M_REPETIR", "M_ACU_PRE"};

Money Cel(tZ72StringGrid* g, int c, int r) { return TextAMoneda(g->Cells(c, r).trimmed()); }
QString Text(Money m) { return MonedaAText(m); }

// A text value of a row read as options; empty for NULL.
QString TextOpcio(const tZ72Opcions& parFila, const char* parCamp)
{
    const QVariant v = parFila.fBuscaValorOpcio(QLatin1String(parCamp));
    return v.isNull() || EsVariantNull(v) ? QString() : v.toString();
}

// The code as the tables store it, without the edit's display format. Empty when the list holds no
// code edit.
QString TextCodi(const tZ72LlistaObjectes& parLlistaObj)
{
    if (tZ72Edit* e = BuscaEditCodi(parLlistaObj))
        return e->TextSenseFormat().trimmed();
    return {};
}

}  // namespace

tKDESMF_B::tKDESMF_B(QObject* aOwner) : TZ72MantGridF_B(aOwner)
{
    NomTaula = QStringLiteral("KDESC");
    CampLINEA = QStringLiteral("E_LINEA");
    // Read once here and not at each calculation; RecalculaImports uses it to choose between the
    // full and the rounded quantity for the sale amounts.
    fCalcul4DecimalsQuantitat = MarcaQuatreDecimalsEscandall();
}

QString tKDESMF_B::NomColumna(int parCol)
{
    return parCol >= 0 && parCol < NumColumnes ? QString::fromLatin1(NomsColumnes[parCol]) : QString();
}

QString tKDESMF_B::NomColumnaMenu(int parCol)
{
    return parCol >= 0 && parCol < 4 ? QString::fromLatin1(NomsColumnesMenu[parCol]) : QString();
}

// Line field and table name must change together, because the M_ fields exist in KDMEZ and the E_
// fields in KDESC. Only the names change here; opening the table is left to ObraTaules.
void tKDESMF_B::PosaModeMenu(bool parMenu)
{
    CampLINEA = parMenu ? QStringLiteral("M_LINEA") : QStringLiteral("E_LINEA");
    NomTaula = parMenu ? QStringLiteral("KDMEZ") : QStringLiteral("KDESC");
}

int tKDESMF_B::DecimalsPreu() const
{
    tZ72DadesDeThread* t = Principal();
    return t ? t->ValorINI(QStringLiteral("I_DEC_PREC")).toInt() : 2;
}

int tKDESMF_B::DecimalsQuantitat() const
{
    tZ72DadesDeThread* t = Principal();
    return t ? t->ValorINI(QStringLiteral("I_DEC_CANT")).toInt() : 2;
}

void tKDESMF_B::ObraTaules()
{
    // Set again from the current mode right before the base class opens, so the table opened is
    // the one of the view in use.
    NomTaula = ModeMenu() ? QStringLiteral("KDMEZ") : QStringLiteral("KDESC");
    TZ72MantGridF_B::ObraTaules();
}

bool tKDESMF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj, bool parCarrega,
                      const QString& parLlista, tZ72StringGrid* parGrid)
{
    // The result is that of the base move alone: a code without a KDART row still counts as found.
    // Without parCarrega or without a grid, the composite's data stay as they were.
    const bool trobat = TZ72MantGridF_B::Moure(parMoviment, parLlistaObj, parCarrega, parLlista, parGrid);
    if (trobat && parCarrega && parGrid) {
        // Must come before the rows are completed, because CarregaNomsSeccions selects its lines
        // by the Codi set here.
        LlegeixCompost(TextCodi(parLlistaObj));
        if (ModeMenu())
            CarregaNomsSeccions(parGrid);
        else
            CarregaDescripcionsAReixa(parGrid);
    }
    return trobat;
}

bool tKDESMF_B::LlegeixCompost(const QString& parCodi)
{
    // Everything is reset before the query, so a missing article or a failed read leaves the new
    // code with no description and zero prices, never with those of the previous composite.
    Codi = parCodi.trimmed();
    Descrip.clear();
    Ubicacio.clear();
    PreusFitxa = {};
    dal::Query q(Taula->Connexio(), QStringLiteral("SELECT A_DESCRIP,A_UBICACIO,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,"
                                                   "A_P_VENTA3 FROM KDART WHERE A_CODIGO=:par0"));
    q.SetParam(QStringLiteral("par0"), Codi);
    if (!q.Open() || q.Eof())
        return false;
    Descrip = q.Value(0).toString().trimmed();
    Ubicacio = q.Value(1).toString();
    // Query fields 2 to 5 go to positions 0 to 3: the purchase price first, then the three sale
    // prices, the same order PreusEscandall uses.
    for (int k = 0; k < 4; ++k)
        PreusFitxa[size_t(k)] = VariantAMoneda(q.Value(2 + k));
    return true;
}

// Takes the composite from an article row that is already read, without a query of its own.
void tKDESMF_B::PosaCompost(const tZ72Opcions& parArticle)
{
    auto text = [&](const char* camp) { return TextOpcio(parArticle, camp); };
    Codi = text("A_CODIGO").trimmed();
    Descrip = text("A_DESCRIP").trimmed();
    Ubicacio = text("A_UBICACIO");
    const int decimals = DecimalsPreu();
    const char* const preus[] = {"A_P_COMPRA", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3"};
    // Rounded to the price decimals, as CalculaSumes does with the totals, so that the exact
    // comparison of both arrays sees no difference in digits beyond them. With 2 decimals a price
    // of 3.456 is kept as 3.46.
    for (int k = 0; k < 4; ++k)
        PreusFitxa[size_t(k)] = ArrodoneixMoneda(decimals, VariantAMoneda(parArticle.fBuscaValorOpcio(QLatin1String(preus[k]))));
}

bool tKDESMF_B::ValidaCodiArticle(const QString& parArticle, tZ72Opcions& parResposta)
{
    return BuscaFilaArticle(parArticle, parResposta, Principal());
}

// An empty result covers all the failures alike: null or blank section, text that is not a whole
// number (such as "12A"), no such row, or a query that throws. The caller only has to check
// whether the options hold anything.
tZ72Opcions tKDESMF_B::DonaInfoSeccio(const QVariant& parSeccio)
{
    tZ72Opcions fila;
    if (parSeccio.isNull() || EsVariantNull(parSeccio) || parSeccio.toString().trimmed().isEmpty())
        return fila;
    bool numero = false;
    const int seccio = parSeccio.toString().trimmed().toInt(&numero);
    if (!numero)
        return fila;
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("par0"), seccio);
    try {
        DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM KDSEC WHERE S_NUMERO=:par0"), parametres,
                                  &Taula->Connexio(), fila, false);
    } catch (const std::exception&) {
        // Drops whatever was filled in before the exception, so a partly read row is not taken for
        // a section.
        fila.Clear();
    }
    return fila;
}

bool tKDESMF_B::OmpleComponent(tZ72StringGrid* parGrid, int parRow, bool parAmbDescripcio)
{
    // A valuation object for this single row. Loops over many rows should create one and pass it
    // to the other overload, as CarregaDescripcionsAReixa does.
    tKDValoracioEscandall valoracio(Taula->Connexio(), Principal(), ActualitzarPreusVenda);
    return OmpleComponent(parGrid, parRow, parAmbDescripcio, valoracio);
}

bool tKDESMF_B::OmpleComponent(tZ72StringGrid* parGrid, int parRow, bool parAmbDescripcio,
                               tKDValoracioEscandall& parValoracio)
{
    // A stored line names its component by the article's own code.
    const QString codi = parGrid->Cells(cCodi, parRow).trimmed();
    tZ72Opcions article;
    // An empty code or "0" means a row without a component: no query is made and the row goes on
    // with an empty article.
    if (!codi.isEmpty() && codi != QLatin1String("0")) {
        dal::Query q(Taula->Connexio(), QStringLiteral("SELECT A_CODIGO,A_DESCRIP,A_REF_PROV,A_ESCAND,A_UBICACIO,"
                                                       "A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3 FROM KDART "
                                                       "WHERE A_CODIGO=:par0"));
        q.SetParam(QStringLiteral("par0"), codi);
        if (q.Open() && !q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                article.fPosaValorOpcio(q.Field(i).name, q.Value(i));
    }
    // Called also when no article was found, so that the row's old prices and amounts are
    // replaced; the return value tells the two cases apart.
    OmpleComponentArticle(parGrid, parRow, article, parAmbDescripcio, parValoracio);
    return article.Count() > 0;
}

void tKDESMF_B::OmpleComponentArticle(tZ72StringGrid* parGrid, int parRow, const tZ72Opcions& parArticle,
                                      bool parAmbDescripcio)
{
    tKDValoracioEscandall valoracio(Taula->Connexio(), Principal(), ActualitzarPreusVenda);
    OmpleComponentArticle(parGrid, parRow, parArticle, parAmbDescripcio, valoracio);
}

// Fills the cells that depend on the component from a row with KDART's field names. The sums are
// not touched, so the caller has to run CalculaSumes afterwards.
void tKDESMF_B::OmpleComponentArticle(tZ72StringGrid* parGrid, int parRow, const tZ72Opcions& parArticle,
                                      bool parAmbDescripcio, tKDValoracioEscandall& parValoracio)
{
    auto text = [&](const char* camp) { return TextOpcio(parArticle, camp); };
    if (parArticle.Count() > 0) {
        const QString codi = text("A_CODIGO").trimmed();
        const QString desc = text("A_DESCRIP").trimmed();
        // The description and supplier reference are stored with the recipe line and may differ
        // from the article's, so a load passes false to keep the line's own texts.
        if (parAmbDescripcio) {
            parGrid->SetCells(cDescrip, parRow, desc);
            parGrid->SetCells(cRefProv, parRow, text("A_REF_PROV").trimmed());
        }
        // "S" when the article's description is empty or has an underscore, which marks a text to
        // be completed on the line. It looks at the article's description, not at the one in the
        // cell, which may already be completed.
        parGrid->SetCells(cPedirDescripcio, parRow,
                          desc.contains(QLatin1Char('_')) || desc.isEmpty() ? QStringLiteral("S") : QStringLiteral("N"));
        parGrid->SetCells(cTeEscandall, parRow, text("A_ESCAND").trimmed());
        const QString ubicacio = text("A_UBICACIO");
        parGrid->SetCells(cUbicacio, parRow, ubicacio.trimmed());
        tESMFArrayPreus fitxa{};
        const char* const preus[] = {"A_P_COMPRA", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3"};
        for (int k = 0; k < 4; ++k)
            fitxa[size_t(k)] = VariantAMoneda(parArticle.fBuscaValorOpcio(QLatin1String(preus[k])));
        // The valuation gets the location as it was read, while the cell holds it trimmed. Its
        // four results, not the article's own prices, are what the row shows.
        const tESMFArrayPreus p = parValoracio.Valora(codi, ubicacio, fitxa);
        parGrid->SetCells(cCost, parRow, Text(p[pCost]));
        parGrid->SetCells(cVenda1, parRow, Text(p[pVenda1]));
        parGrid->SetCells(cVenda2, parRow, Text(p[pVenda2]));
        parGrid->SetCells(cVenda3, parRow, Text(p[pVenda3]));
    } else {
        // Without an article the prices become 0 instead of keeping those of the component that
        // was there before. The description and reference cells are left alone.
        for (int c : {cCost, cVenda1, cVenda2, cVenda3})
            parGrid->SetCells(c, parRow, QStringLiteral("0"));
        parGrid->SetCells(cPedirDescripcio, parRow, QStringLiteral("N"));
        parGrid->SetCells(cTeEscandall, parRow, QStringLiteral("N"));
        parGrid->SetCells(cUbicacio, parRow, QString());
    }
    // Has to be last, since the amounts are computed from the price cells just written.
    RecalculaImports(parGrid, parRow);
}

// Works only from the row's cells (quantity, E_MERMA and the four prices), so these must be up to
// date before the call. It writes the four amounts and leaves the sums as they are.
void tKDESMF_B::RecalculaImports(tZ72StringGrid* parGrid, int parRow)
{
    tZ72DadesDeThread* t = Principal();
    const int merma = TextAEnter(parGrid->Cells(cMerma, parRow).trimmed());
    const Money q = Cel(parGrid, cQuantitat, parRow);
    parGrid->SetCells(cImport, parRow, Text(CalculaImportComponent(merma, t, q, Cel(parGrid, cCost, parRow))));
    // The purchase amount uses the quantity as typed, but the sale amounts use it rounded unless
    // the four-decimals flag is set. With 2 quantity decimals, 0.126 enters the purchase amount as
    // 0.126 and the sale amounts as 0.13.
    const Money qv = fCalcul4DecimalsQuantitat ? q : ArrodoneixMoneda(DecimalsQuantitat(), q);
    parGrid->SetCells(cImport1, parRow, Text(CalculaImportComponent(merma, t, qv, Cel(parGrid, cVenda1, parRow))));
    parGrid->SetCells(cImport2, parRow, Text(CalculaImportComponent(merma, t, qv, Cel(parGrid, cVenda2, parRow))));
    parGrid->SetCells(cImport3, parRow, Text(CalculaImportComponent(merma, t, qv, Cel(parGrid, cVenda3, parRow))));
}

void tKDESMF_B::CarregaDescripcionsAReixa(tZ72StringGrid* parGrid)
{
    // Components shared by several lines, or deep in their trees, are valued once per load.
    tKDValoracioEscandall valoracio(Taula->Connexio(), Principal(), ActualitzarPreusVenda);
    parGrid->BeginUpdate();
    // The rows pass false for the description, so the texts stored in the lines survive the load.
    for (int r = 0; r < parGrid->RowCount(); ++r)
        OmpleComponent(parGrid, r, false, valoracio);
    parGrid->EndUpdate();
    // Once, after the last row has its amounts; summing inside the loop would mix new amounts with
    // old ones.
    CalculaSumes(parGrid);
}

// Names are matched to rows by position, not by section number: the n-th result goes to the n-th
// row, which relies on the grid being in M_LINEA order. The LEFT JOIN keeps a line whose section
// does not exist, with a null name; if the second of three sections is missing, row two stays
// blank and row three still gets its own name.
void tKDESMF_B::CarregaNomsSeccions(tZ72StringGrid* parGrid)
{
    dal::Query q(Taula->Connexio(), QStringLiteral("SELECT S_NOMBRE FROM KDMEZ LEFT JOIN KDSEC ON "
                                                   "(KDMEZ.M_SECCION = KDSEC.S_NUMERO) WHERE M_CODIGO=:par0 "
                                                   "ORDER BY M_LINEA"));
    q.SetParam(QStringLiteral("par0"), Codi);
    QStringList noms;
    if (q.Open())
        for (; !q.Eof(); q.Next())
            noms.append(q.Value(0).isNull() ? QString() : q.Value(0).toString().trimmed());
    parGrid->BeginUpdate();
    // Rows beyond the results are blanked, which also clears every name when the query fails.
    for (int r = 0; r < parGrid->RowCount(); ++r)
        parGrid->SetCells(cmNom, r, r < noms.size() ? noms.at(r) : QString());
    parGrid->EndUpdate();
}

// Fills PreusEscandall from the amount cells, one total for each of the four prices. Only the
// total is rounded: with 2 decimals, two cells of 1.004 give 2.008 and so 2.01, where rounding
// each first would give 2.00.
void tKDESMF_B::CalculaSumes(tZ72StringGrid* parGrid)
{
    const int decimals = DecimalsPreu();
    const int cols[] = {cImport, cImport1, cImport2, cImport3};
    for (int k = 0; k < 4; ++k) {
        Money suma;
        for (int r = 0; r < parGrid->RowCount(); ++r)
            if (!parGrid->Cells(cols[k], r).trimmed().isEmpty())
                suma += Cel(parGrid, cols[k], r);
        PreusEscandall[size_t(k)] = ArrodoneixMoneda(decimals, suma);
    }
}

// Looks at the three sale prices only; a changed purchase price does not make it true. Both arrays
// must be filled for the composite shown before it is asked.
bool tKDESMF_B::PreusVendaCanviats() const
{
    return PreusEscandall[pVenda1] != PreusFitxa[pVenda1] || PreusEscandall[pVenda2] != PreusFitxa[pVenda2] ||
           PreusEscandall[pVenda3] != PreusFitxa[pVenda3];
}

// Writes the totals in PreusEscandall to the article and always marks it with A_ESCAND, even when
// both price flags are false. Given a transaction, it leaves commit and rollback to the caller;
// without one, it opens its own and ends it here. CalculaSumes must have run before if prices are
// to be written.
bool tKDESMF_B::ActualitzaPreus(const QString& parArticle, bool parPreuCompra, bool parPreusVenda,
                                dal::Transaction* parTransaccio)
{
    QString sets = QStringLiteral("A_ESCAND=:par0");
    if (parPreuCompra) {
        sets += QStringLiteral(",A_P_COMPRA=:par1");
        // The average price takes the same parameter as the purchase price. The decision rests on
        // Ubicacio, so parArticle has to be the composite last read or set.
        if (EsUbicacioPreuPerEscandall(Ubicacio))
            sets += QStringLiteral(",A_P_C_PROM=:par1");
    }
    if (parPreusVenda)
        sets += QStringLiteral(",A_P_VENTA1=:par2,A_P_VENTA2=:par3,A_P_VENTA3=:par4");
    std::unique_ptr<dal::Transaction> propia;
    if (!parTransaccio) {
        propia = std::make_unique<dal::Transaction>(Taula->Connexio());
        if (!propia->Start())
            return false;
        parTransaccio = propia.get();
    }
    dal::Query q(Taula->Connexio(), QStringLiteral("UPDATE KDART SET %1 WHERE A_CODIGO=:par5").arg(sets), parTransaccio);
    q.SetParam(QStringLiteral("par0"), QStringLiteral("S"));
    // Parameters are bound under the same conditions that put them in the SET text, so the
    // statement and its values stay in step.
    if (parPreuCompra)
        q.SetParam(QStringLiteral("par1"), QVariant::fromValue(PreusEscandall[pCost]));
    if (parPreusVenda) {
        q.SetParam(QStringLiteral("par2"), QVariant::fromValue(PreusEscandall[pVenda1]));
        q.SetParam(QStringLiteral("par3"), QVariant::fromValue(PreusEscandall[pVenda2]));
        q.SetParam(QStringLiteral("par4"), QVariant::fromValue(PreusEscandall[pVenda3]));
    }
    q.SetParam(QStringLiteral("par5"), parArticle.trimmed());
    bool ok = q.Exec();
    if (propia)
        ok = ok ? propia->Commit() : (propia->Rollback(), false);
    // The stored prices now equal the totals, so PreusVendaCanviats gives false until the recipe
    // changes again. Only the prices really written are copied.
    if (ok) {
        if (parPreuCompra)
            PreusFitxa[pCost] = PreusEscandall[pCost];
        if (parPreusVenda)
            for (int k = 1; k < 4; ++k)
                PreusFitxa[size_t(k)] = PreusEscandall[size_t(k)];
    }
    return ok;
}

bool tKDESMF_B::GravaReixa(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                           tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista)
{
    const QString codi = TextCodi(parLlistaObj);
    // The same transaction object the base class works with, started here first so that its save
    // joins this one.
    dal::Transaction& t = Transaccio();
    if (!t.Start()) {
        MissatgeErrorGrava = t.LastError().message;
        parTipusError = bdErr_Otro;
        return false;
    }
    // The deletion of the stored lines, the new lines and the totals written back commit
    // together (inside an open transaction the base save leaves the deletion to its caller).
    if (parEsborrarAbans && !TZ72MantGridF_B::EsborraoRenombra(parLlistaObj, parLlista, false)) {
        // The deletion goes straight to the base version, because this class's own
        // EsborraoRenombra would also change the article's mark, which a save sets itself further
        // on.
        MissatgeErrorGrava = Taula->Connexio().LastError().message;
        parTipusError = bdErr_Otro;
        if (t.Active())
            t.Rollback();
        return false;
    }
    if (!TZ72MantGridF_B::GravaReixa(parLlistaObj, parGrid, parCampError, parTipusError, parEsborrarAbans, parLlista)) {
        // The base save may already have ended the transaction on its error, hence the check
        // before rolling back.
        if (t.Active())
            t.Rollback();
        return false;
    }
    // The totals written back come from the rows' own quantities and prices, never from amounts
    // left in the cells; a set menu only marks its article.
    const bool menu = ModeMenu();
    if (!menu) {
        for (int r = 0; r < parGrid->RowCount(); ++r)
            RecalculaImports(parGrid, r);
        CalculaSumes(parGrid);
    }
    // For a set menu both flags are false and only the mark is written. For a recipe the purchase
    // price is always written, the sale prices only when ActualitzarPreusVenda is on.
    if (!ActualitzaPreus(codi, !menu, !menu && ActualitzarPreusVenda, &t)) {
        MissatgeErrorGrava = Taula->Connexio().LastError().message;
        parTipusError = bdErr_Otro;
        t.Rollback();
        return false;
    }
    if (!t.Commit()) {
        MissatgeErrorGrava = t.LastError().message;
        parTipusError = bdErr_Otro;
        t.Rollback();
        return false;
    }
    return true;
}

// Works inside the transaction already open, if there is one, and otherwise starts its own. On
// failure it rolls back only its own; an outer one is left for the caller to undo.
bool tKDESMF_B::EsborraoRenombra(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista, bool parRenombrar)
{
    const QString codi = TextCodi(parLlistaObj);
    dal::Transaction& t = Transaccio();
    // The lines and the article's mark go together.
    const bool propia = !t.Active();
    if (propia && !t.Start())
        return false;
    if (!TZ72MantGridF_B::EsborraoRenombra(parLlistaObj, parLlista, parRenombrar)) {
        if (propia && t.Active())
            t.Rollback();
        return false;
    }
    // Deleting a set menu's sections leaves its article's mark as it is.
    if (ModeMenu())
        return !propia || t.Commit() || (t.Rollback(), false);
    dal::Query q(Taula->Connexio(), QStringLiteral("UPDATE KDART SET A_ESCAND=:par0 WHERE A_CODIGO=:P1"), &t);
    q.SetParam(QStringLiteral("par0"), QString());
    q.SetParam(QStringLiteral("P1"), codi);
    // The commit is tried only if the update worked and the transaction belongs to this call.
    if (!q.Exec() || (propia && !t.Commit())) {
        if (propia)
            t.Rollback();
        return false;
    }
    return true;
}

// Lists the composite first and then the components in row order, each missing code once; blank
// codes and "0" are skipped. With composite X1 and rows A, B, A, where only B exists, the result
// is X1, A. A code whose query fails is not listed.
QStringList tKDESMF_B::CodisInexistents(tZ72StringGrid* parGrid, const QString& parCompost)
{
    QStringList codis;
    auto afegeix = [&](const QString& c) {
        const QString codi = c.trimmed();
        if (codi.isEmpty() || codi == QLatin1String("0") || codis.contains(codi))
            return;
        dal::Query q(Taula->Connexio(), QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO=:par0"));
        q.SetParam(QStringLiteral("par0"), codi);
        if (q.Open() && !q.Eof() && q.Value(0).toInt() == 0)
            codis.append(codi);
    };
    afegeix(parCompost);
    for (int r = 0; r < parGrid->RowCount(); ++r)
        afegeix(parGrid->Cells(cCodi, r));
    return codis;
}

// All the articles or none: the first failed insert undoes the earlier ones and leaves its message
// in parError. Only the code is inserted, so the other fields get whatever the table gives by
// default.
bool tKDESMF_B::CreaArticles(const QStringList& parCodis, QString& parError)
{
    dal::Transaction t(Taula->Connexio());
    if (!t.Start()) {
        parError = t.LastError().message;
        return false;
    }
    dal::Query q(Taula->Connexio(), QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:par0)"), &t);
    for (const QString& codi : parCodis) {
        q.SetParam(QStringLiteral("par0"), codi);
        if (!q.Exec()) {
            parError = q.LastError().message;
            t.Rollback();
            return false;
        }
    }
    if (!t.Commit()) {
        parError = t.LastError().message;
        t.Rollback();
        return false;
    }
    return true;
}

// False also when the query cannot be run, not only when the article is absent.
bool tKDESMF_B::ExisteixArticle(const QString& parCodi)
{
    dal::Query q(Taula->Connexio(), QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO=:par0"));
    q.SetParam(QStringLiteral("par0"), parCodi.trimmed());
    return q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
}

// Replaces a component's row by the lines of its own recipe. The first line overwrites parRow and
// the rest are inserted below it: three lines at row 4 end up in rows 4, 5 and 6. A component
// without lines leaves the grid rows as they are and still returns true.
bool tKDESMF_B::InsertaEscandall(tZ72StringGrid* parGrid, int parRow, const QString& parCodiCompost,
                                 const QString& parCodiSimple)
{
    const QString simple = parCodiSimple.trimmed();
    {
        dal::Query q(Taula->Connexio(), QStringLiteral("SELECT COUNT(*) FROM KDESC WHERE (E_COD_COM=:par0) AND (E_COD_SIM=:P1)"));
        q.SetParam(QStringLiteral("par0"), simple);
        q.SetParam(QStringLiteral("P1"), parCodiCompost.trimmed());
        // Refused when the component's recipe lists the composite itself, since exploding it would
        // put the composite among its own lines. A failed check refuses as well.
        if (!q.Open() || q.Eof() || q.Value(0).toInt() > 0)
            return false;
    }
    // The LEFT JOIN keeps lines whose article no longer exists; their description is then empty,
    // so they get "S" in the description mark. The prices come directly from KDART here and do not
    // pass through tKDValoracioEscandall.
    dal::Query q(Taula->Connexio(),
                 QStringLiteral("SELECT E_COD_SIM,E_DESCRIP,E_REF_PROV,E_FASE,E_CANT_SIM,E_MERMA,A_DESCRIP,A_UBICACIO,"
                                "A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3,A_ESCAND FROM KDESC LEFT JOIN KDART ON "
                                "(E_COD_SIM=A_CODIGO) WHERE (E_COD_COM=:pCODIGO) ORDER BY E_COD_COM,E_LINEA"));
    q.SetParam(QStringLiteral("pCODIGO"), simple);
    if (!q.Open())
        return false;
    parGrid->BeginUpdate();
    int fila = parRow;
    bool primera = true;
    for (; !q.Eof(); q.Next()) {
        if (!primera) {
            ++fila;
            // A row inserted by code is followed by the handler for rows the user inserts, so both
            // get the same preparation. This comes before the cells are filled, so the recipe's
            // values are written over whatever the handler puts there.
            parGrid->InsertaFila(fila);
            if (parGrid->OnUsuariInsertaFila)
                parGrid->OnUsuariInsertaFila(parGrid, fila);
        }
        primera = false;
        auto text = [&](int i) { return q.Value(i).isNull() ? QString() : q.Value(i).toString().trimmed(); };
        auto diners = [&](int i) { return MonedaAText(VariantAMoneda(q.Value(i))); };
        parGrid->SetCells(cCodi, fila, text(0));
        parGrid->SetCells(cDescrip, fila, text(1));
        parGrid->SetCells(cRefProv, fila, text(2));
        parGrid->SetCells(cFase, fila, text(3));
        parGrid->SetCells(cQuantitat, fila, MonedaAText(VariantAMoneda(q.Value(4))));
        parGrid->SetCells(cMerma, fila, text(5).isEmpty() ? QStringLiteral("0") : text(5));
        const QString desc = text(6);
        parGrid->SetCells(cPedirDescripcio, fila,
                          desc.contains(QLatin1Char('_')) || desc.isEmpty() ? QStringLiteral("S") : QStringLiteral("N"));
        parGrid->SetCells(cUbicacio, fila, text(7));
        parGrid->SetCells(cCost, fila, diners(8));
        parGrid->SetCells(cVenda1, fila, diners(9));
        parGrid->SetCells(cVenda2, fila, diners(10));
        parGrid->SetCells(cVenda3, fila, diners(11));
        parGrid->SetCells(cTeEscandall, fila, text(12));
        // After all the cells of the row, because the amounts are read back from its quantity,
        // E_MERMA and price cells.
        RecalculaImports(parGrid, fila);
    }
    parGrid->EndUpdate();
    CalculaSumes(parGrid);
    return true;
}

// The formula belongs to the component's section, reached through its article. An empty result
// means there is none to apply, whether the code is blank or "0", the article or section is
// missing, or the query fails.
QString tKDESMF_B::FormulaQuantitat(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return QString();
    dal::Query q(Taula->Connexio(), QStringLiteral("SELECT S_FORCAN FROM KDART LEFT JOIN KDSEC ON (A_SECCION=S_NUMERO) "
                                                   "WHERE A_CODIGO=:par0"));
    q.SetParam(QStringLiteral("par0"), codi);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return QString();
    return q.Value(0).toString().trimmed();
}

QString tKDESMF_B::AplicaFormulaQuantitat(const QString& parCodi, const QString& parFormula, const QString& parDescripcio,
                                          const QString& parValor, bool parInversa)
{
    // Direct, the typed value becomes the quantity after the formula; with parInversa a stored
    // quantity is turned back into the value before it, which is what the editor shows. In the
    // inverse case the first of the two value arguments is left empty and only the second carries
    // the quantity.
    const Money q = CalculaQuantitatFormula(0, parCodi.trimmed(), QString(), parDescripcio, QString(), QString(),
                                            parInversa ? QString() : parValor, parValor, parFormula, parInversa,
                                            &Taula->Connexio());
    return MonedaAText(q);
}
