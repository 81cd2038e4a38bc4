/*
 * Runs the grids of the article's options page: how cells look, what may be typed, how focus
 * travels and when rows are saved. The constructor hangs callbacks on the grids that exist and the
 * destructor takes them off. A typed value goes through ValidaCell and a row through ValidaLinea;
 * leaving a grid calls Surt, which hands the whole grid to the tKDARMF_B object for saving.
 * ObraTaules loads fOpcions, which says which grids are in use, so it has to run before page
 * changes and ENTER moves are answered properly.
 */
#include "KD.Operacions.MantenimentART.ReixesOpcions.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Text.h"

#include <QApplication>

namespace {

// Null when the global object does not exist; code that needs the company connection or an INI
// value tests for it first.
tZ72DadesDeThread* Context()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

TColor ColorEdicio(bool parEditable)
{
    // Without the global object a fixed pair of colours stands in for the configured ones.
    if (!ExisteixGLOB())
        return parEditable ? TColor(0x00FFFFFF) : TColor(0x00E1FFFF);
    return TColor(parEditable ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor);
}

// The first focus position of each editable grid.
tKDARTPosicio PrimeraPosicio(const TKDARMF& f, const tZ72StringGrid* g)
{
    // The result is a base to which CellSelect adds the column, so the positions of a grid must be
    // consecutive and in column order.
    if (g == f.ReixaPreusEspecials)
        return poKDART_PEColTipus;
    if (g == f.ReixaBarems)
        return poKDART_BAColPreuV;
    if (g == f.ReixaCodisAddicionals)
        return poKDART_CAColCodi;
    if (g == f.ReixaNumerosFabricacio)
        return poKDART_NFColNumero;
    if (g == f.ReixaPartides)
        return poKDART_PAColPartida;
    // Reached for ReixaSeccionsAddicionals, the one editable grid not tested above.
    return poKDART_SAColNumero;
}

}  // namespace

tKDPecaReixesOpcions::tKDPecaReixesOpcions(TKDARMF& parFinestra) : tKDARMFPeca(parFinestra)
{
    TKDARMF& f = Finestra;
    // One handler serves all the grids. The cast holds because the loop below attaches it to
    // tZ72StringGrid objects and nothing else.
    auto props = [this](tZ72GridAbstracte* s, int col, int fila, tZ72GridPropietatsCelda& p) {
        ObtePropietatsCelda(static_cast<tZ72StringGrid*>(s), col, fila, p);
    };
    for (tZ72StringGrid* g : {f.ReixaPreusEspecials, f.ReixaBarems, f.ReixaCodisAddicionals, f.ReixaNumerosFabricacio,
                              f.ReixaPartides, f.ReixaSeccionsAddicionals, f.ReixaTallesColors, f.ReixaMultimagatzem}) {
        if (g)
            g->OnObtePropietatsCelda = props;
    }
    for (tZ72StringGrid* g : Editables()) {
        g->SetOpcions(g->Opcions() | toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetEsborrar);
        g->OnValidaCell = [this](tZ72StringGrid* s, int c, int r, QString& t, bool m) { return ValidaCell(s, c, r, t, m); };
        g->OnValidaLinea = [this](tZ72StringGrid* s, int r, bool m) { return ValidaLinea(s, r, m); };
        // The grid is captured because this callback receives it as the abstract base type, while
        // CellSelect needs the concrete one.
        g->OnCellSelect = [this, g](tZ72GridAbstracte*, int, int) { CellSelect(g); };
        g->OnExit = [this](tZ72StringGrid* s) { Surt(s); };
        // The flag is raised but never lowered here, so a value already set by the grid is
        // respected when PolsatINTRO declines.
        g->OnPolsatINTRO = [this](tZ72StringGrid* s, bool& queda) {
            if (PolsatINTRO(s))
                queda = true;
        };
        g->OnPolsatRetroCol1Fila1 = [this](tZ72StringGrid* s) { PolsatRetroCol1Fila1(s); };
    }
    if (tZ72StringGrid* g = f.ReixaPreusEspecials) {
        // The allowed characters depend on the column: the type takes C, G, P or a space and is
        // turned to capitals, while number, price and discount take digits and separators.
        g->OnShowEditor = [](tZ72StringGrid* s, tZ72InplaceEdit* e) {
            e->Majuscules = s->Col() == 0;
            e->CaractersValids = s->Col() == 0 ? QStringLiteral(" CGPcgp") : s->Col() == 3 ? QString() : QStringLiteral("0123456789,.");
        };
        // A click closes any open editor and, for a user who may modify, puts the column at 0
        // whatever cell was hit, so entry starts at the type. An empty grid gains a row and a
        // negative row becomes 0, so that there is a cell to stand on.
        g->OnMouseDown = [this, g](tZ72StringGrid*, QMouseEvent*) {
            if (g->MostrantInplaceEdit())
                g->AmagaEditor(true);
            if (!PotModificar())
                return;
            if (g->RowCount() == 0)
                g->SetRowCount(1);
            if (g->Row() < 0)
                g->SetRow(0);
            g->SetCol(0);
        };
    }
    if (tZ72StringGrid* g = f.ReixaBarems)
        g->OnShowEditor = [](tZ72StringGrid* s, tZ72InplaceEdit* e) {
            // Column 0 takes a single value from 0 to 3; ValidaCell checks the upper limit again
            // on the finished text.
            if (s->Col() == 0) {
                e->CaractersValids = QStringLiteral("0123");
                e->Minim = 0;
                e->Maxim = 3;
            }
        };
    if (tZ72StringGrid* g = f.ReixaCodisAddicionals)
        g->OnShowEditor = [](tZ72StringGrid*, tZ72InplaceEdit* e) { e->Majuscules = true; };
    if (tZ72StringGrid* g = f.ReixaPartides) {
        g->OnShowEditor = [](tZ72StringGrid* s, tZ72InplaceEdit* e) { e->Majuscules = s->Col() == 0; };
        // Columns 2 and 3 are the quantities PartidaTeExistencies looks at, so a new row starts
        // with both blank.
        g->OnUsuariInsertaFila = [](tZ72StringGrid* s, int fila) {
            s->SetCells(2, fila, QString());
            s->SetCells(3, fila, QString());
        };
        // Deleting needs the right to modify and a current row without stock in either quantity
        // column.
        g->OnUsuariEsborraFilesSeleccionades = [this](tZ72StringGrid* s) {
            return PotModificar() && s->Row() >= 0 && !PartidaTeExistencies(s->Row());
        };
    }
    if (tZ72StringGrid* g = f.ReixaSeccionsAddicionals)
        g->OnShowEditor = [](tZ72StringGrid*, tZ72InplaceEdit* e) { e->CaractersValids = QStringLiteral("0123456789"); };
    for (tZ72StringGrid* g : {f.ReixaTallesColors, f.ReixaMultimagatzem}) {
        if (!g)
            continue;
        // These two grids just show figures. Should focus reach them anyway, it is passed to
        // BotoINT if that button can take it.
        g->setEnabled(false);
        g->OnEnter = [this](tZ72StringGrid*) {
            if (Finestra.BotoINT && Finestra.BotoINT->isEnabled() && Finestra.BotoINT->isVisible())
                Finestra.BotoINT->setFocus();
            Finestra.RefrescaBotonera();
        };
    }
}

tKDPecaReixesOpcions::~tKDPecaReixesOpcions()
{
    TKDARMF& f = Finestra;
    // Handlers are cleared on every grid without asking which ones it had. Many of them capture
    // this piece, and a later event in a grid that outlives it would call into a destroyed object.
    for (tZ72StringGrid* g : {f.ReixaPreusEspecials, f.ReixaBarems, f.ReixaCodisAddicionals, f.ReixaNumerosFabricacio,
                              f.ReixaPartides, f.ReixaSeccionsAddicionals, f.ReixaTallesColors, f.ReixaMultimagatzem}) {
        if (!g)
            continue;
        g->OnObtePropietatsCelda = nullptr;
        g->OnValidaCell = nullptr;
        g->OnValidaLinea = nullptr;
        g->OnCellSelect = nullptr;
        g->OnExit = nullptr;
        g->OnEnter = nullptr;
        g->OnPolsatINTRO = nullptr;
        g->OnPolsatRetroCol1Fila1 = nullptr;
        g->OnShowEditor = nullptr;
        g->OnMouseDown = nullptr;
        g->OnUsuariInsertaFila = nullptr;
        g->OnUsuariEsborraFilesSeleccionades = nullptr;
    }
}

QList<tZ72StringGrid*> tKDPecaReixesOpcions::Editables() const
{
    // Null grids are left out, so the loops over this list may use the pointers without testing
    // them.
    QList<tZ72StringGrid*> r;
    for (tZ72StringGrid* g : {Finestra.ReixaPreusEspecials, Finestra.ReixaBarems, Finestra.ReixaCodisAddicionals,
                              Finestra.ReixaNumerosFabricacio, Finestra.ReixaPartides, Finestra.ReixaSeccionsAddicionals})
        if (g)
            r << g;
    return r;
}

bool tKDPecaReixesOpcions::PotModificar() const
{
    return Finestra.TeDretModificar();
}

void tKDPecaReixesOpcions::ObraTaules()
{
    // The options are read again at each opening of the tables, so PotDeixarPagina and Activa work
    // with the values of that opening.
    fOpcions = tKDOpcionsArticle::Llegeix(Context());
    for (tZ72StringGrid* g : Editables())
        g->AplicaColWidthsiTitols();
    // Five is a minimum: 3 rows become 5, while 8 rows stay 8.
    if (Finestra.ReixaSeccionsAddicionals && Finestra.ReixaSeccionsAddicionals->RowCount() < 5)
        Finestra.ReixaSeccionsAddicionals->SetRowCount(5);
}

bool tKDPecaReixesOpcions::PotDeixarPagina(QWidget* parPagina)
{
    TKDARMF& f = Finestra;
    if (parPagina != f.HojaOpciones)
        return true;
    // In this order; the first refused row keeps the page (its check says why).
    const std::pair<bool, tZ72StringGrid*> reixes[] = {
        {fOpcions.PreusEspecials, f.ReixaPreusEspecials},
        {fOpcions.CodisAddicionals, f.ReixaCodisAddicionals},
        {fOpcions.Partides, f.ReixaPartides},
        {fOpcions.SeccionsAddicionals, f.ReixaSeccionsAddicionals},
    };
    // A grid counts only when its option is on and it exists. ValidaLinea accepts blank rows and
    // rows out of range, so an untouched grid does not hold the user on the page.
    for (const auto& [opcio, g] : reixes)
        if (opcio && g && !ValidaLinea(g, g->Row(), true))
            return false;
    return true;
}

bool tKDPecaReixesOpcions::Activa(const tKDOpcionsArticle& o, tZ72StringGrid* g) const
{
    const TKDARMF& f = Finestra;
    // Qt reports a widget as not visible when an ancestor is hidden, so a grid on a hidden page is
    // not a target for focus even if its option is on.
    if (!g || !g->isVisible() || !g->isEnabled())
        return false;
    if (g == f.ReixaPreusEspecials)
        return o.PreusEspecials;
    if (g == f.ReixaBarems)
        return o.Barems;
    if (g == f.ReixaCodisAddicionals)
        return o.CodisAddicionals;
    if (g == f.ReixaNumerosFabricacio)
        return o.NumerosFabricacio;
    if (g == f.ReixaPartides)
        return o.Partides;
    if (g == f.ReixaSeccionsAddicionals)
        return o.SeccionsAddicionals;
    return false;
}

QString tKDPecaReixesOpcions::RefProvArticle() const
{
    // The edit field goes before the stored record, so a reference typed but not yet saved is the
    // one used. With neither field nor record the result is empty.
    if (Finestra.REF_PROV)
        return Finestra.REF_PROV->text();
    tKDARMF_B* b = Finestra.DadesArticle();
    if (b && b->Taula && b->Taula->Active() && b->Taula->RecordCount() > 0)
        return b->Taula->FieldByName(QStringLiteral("A_REF_PROV")).toString().trimmed();
    return QString();
}

bool tKDPecaReixesOpcions::PartidaTeExistencies(int parRow) const
{
    const tZ72StringGrid* g = Finestra.ReixaPartides;
    // Title rows and other rows outside the grid count as having no stock, which lets
    // ObtePropietatsCelda call this with whatever row it receives.
    if (!g || parRow < 0 || parRow >= g->RowCount())
        return false;
    // Either quantity is enough, and a negative one counts too: 0 and 5 give true, -2 and 0 give
    // true, 0 and 0 give false.
    return !TextAMoneda(g->Cells(2, parRow)).isZero() || !TextAMoneda(g->Cells(3, parRow)).isZero();
}

// --- Cell properties ------------------------------------------------------------------------------

void tKDPecaReixesOpcions::ObtePropietatsCelda(tZ72StringGrid* g, int c, int r, tZ72GridPropietatsCelda& p)
{
    TKDARMF& f = Finestra;
    tZ72DadesDeThread* ctx = Context();
    const bool modificar = PotModificar();
    // Common starting values; each grid's branch below changes what differs, and the background is
    // worked out last from the result.
    p.Enabled = true;
    p.Visible = true;
    p.Editable = modificar;
    p.Ordenable = tZ72Co_No;
    p.PararEnAutoIncrementa = tpaa_Si;
    // While this stays true, the end of the method sets the background colours; a branch that
    // leaves them to the grid sets it to false.
    bool fonsPropi = true;
    if (g == f.ReixaPreusEspecials) {
        // Help numbers run with the columns, so column 3 gives 1543.
        p.HelpContext = 1540 + c;
        static const int titols[6] = {33125, 33188, 33189, 33190, 33191, 33192};
        // Protects the title array from a column outside 0 to 5; such a cell keeps the starting
        // values.
        if (c < 0 || c > 5)
            return;
        p.TitolNumIdioma = titols[c];
        switch (c) {
        case 0:
            p.Tipus = tCaracter;
            p.Longitud = 1;
            p.AmpladaPixelsForcada = 29;
            p.EditorMajuscules = true;
            break;
        case 1:
            p.Tipus = tNumericPositiu;
            p.Decimals = 0;
            // The number's length depends on the type in the same row: two digits for G, five for
            // the rest. The row test comes first because a title row has no cell to read.
            p.Longitud = r >= 0 && r < g->RowCount() && g->Cells(0, r).trimmed() == QLatin1String("G") ? 2 : 5;
            p.AmpladaPixelsForcada = 48;
            break;
        case 2:
            p.Tipus = tCaracter;
            p.Longitud = 30;
            p.AmpladaAutomatica = true;
            // ValidaCell fills this column with the name it looked up, so the user cannot type in
            // it and automatic advance passes over it.
            p.Editable = false;
            p.Enabled = false;
            p.PararEnAutoIncrementa = tpaa_No;
            break;
        case 3: {
            p.Tipus = tCaracter;
            p.Longitud = 16;
            // The reference can be typed only for type P with a number above zero. P with 12 opens
            // the cell, C with 12 leaves it disabled, and for types other than P ValidaCell writes
            // the article's own reference.
            const bool proveidor = r >= 0 && r < g->RowCount() && g->Cells(0, r).trimmed() == QLatin1String("P") &&
                                   TextAEnter(g->Cells(1, r)) > 0;
            p.Editable = modificar && proveidor;
            p.Enabled = proveidor;
            // Covers a user without the right to modify as well, so automatic advance does not
            // stop on a cell that cannot be edited.
            if (!p.Editable)
                p.PararEnAutoIncrementa = tpaa_No;
            break;
        }
        case 4:
            p.Tipus = tMoneda;
            p.CampTaula = QStringLiteral("Q_PRECIO");
            p.Decimals = DonaDecimalsPreu(ctx);
            p.Longitud = 12;
            p.Formatat = true;
            break;
        case 5:
            p.Tipus = tNumericPositiu;
            p.CampTaula = QStringLiteral("Q_DTO");
            p.Decimals = 0;
            p.Longitud = 2;
            p.AmpladaPixelsForcada = 32;
            break;
        }
    } else if (g == f.ReixaBarems) {
        p.HelpContext = 1562 + c;
        switch (c) {
        case 0:
            p.TitolNumIdioma = 33137;
            p.CampTaula = QStringLiteral("B_PV");
            p.Tipus = tNumericPositiu;
            p.Decimals = 0;
            p.Longitud = 1;
            // Zero is one of the values allowed in this column, so it has to be painted to tell it
            // from an empty cell.
            p.PintarZero = true;
            p.AmpladaPixelsForcada = 28;
            break;
        case 1:
            p.TitolNumIdioma = 33138;
            p.CampTaula = QStringLiteral("B_CANTIDAD");
            p.Tipus = tNumeric;
            p.Decimals = DonaDecimalsQuantitat(ctx);
            p.Longitud = 11;
            p.PintarZero = true;
            break;
        case 2:
            p.TitolNumIdioma = 33139;
            p.CampTaula = QStringLiteral("B_PRECIO");
            p.Tipus = tMoneda;
            p.Decimals = DonaDecimalsPreu(ctx);
            p.Longitud = 12;
            p.AmpladaAutomatica = true;
            break;
        case 3:
            p.TitolNumIdioma = 33140;
            p.CampTaula = QStringLiteral("B_DTO");
            p.Tipus = tNumeric;
            p.Decimals = 0;
            p.Longitud = 2;
            p.PintarZero = true;
            p.AmpladaPixelsForcada = 32;
            break;
        }
    } else if (g == f.ReixaCodisAddicionals || g == f.ReixaNumerosFabricacio) {
        // Both grids have one text column and share this branch; the flag picks the title, field,
        // help and capitals.
        const bool codis = g == f.ReixaCodisAddicionals;
        p.TitolNumIdioma = codis ? 33144 : 33149;
        p.CampTaula = codis ? QStringLiteral("D_CODADI") : QStringLiteral("D_NUMFAB");
        p.Tipus = tCaracter;
        p.Longitud = 16;
        p.AmpladaAutomatica = true;
        p.EditorMajuscules = codis;
        p.HelpContext = codis ? 1575 : 1585;
        // Leaves the background as the grid has it.
        fonsPropi = false;
    } else if (g == f.ReixaPartides) {
        p.HelpContext = 1575 + c;
        // A batch with stock has its row closed to editing, even for a user who may modify.
        const bool ambExistencies = PartidaTeExistencies(r);
        p.Editable = modificar && !ambExistencies;
        switch (c) {
        case 0:
            p.TitolNumIdioma = 33151;
            p.CampTaula = QStringLiteral("Z_PARTIDA");
            p.Tipus = tCaracter;
            p.Longitud = 13;
            p.EditorMajuscules = true;
            break;
        case 1:
            p.TitolNumIdioma = 33152;
            p.CampTaula = QStringLiteral("Z_FECHA");
            p.Tipus = tData;
            break;
        case 2:
            p.TitolNumIdioma = 33153;
            p.CampTaula = QStringLiteral("Z_EXISTEN");
            p.Tipus = tNumeric;
            p.Decimals = DonaDecimalsQuantitat(ctx);
            p.Longitud = 12;
            p.Formatat = true;
            // The stock is shown but not typed here, whatever the row's state.
            p.Editable = false;
            p.Enabled = false;
            p.AmpladaAutomatica = true;
            p.PararEnAutoIncrementa = tpaa_No;
            break;
        case 3:
            p.CampTaula = QStringLiteral("Z_EX_INICI");
            p.Tipus = tNumeric;
            p.Decimals = DonaDecimalsQuantitat(ctx);
            p.Longitud = 12;
            // Hidden from the user, yet kept in the grid because PartidaTeExistencies reads it.
            p.Visible = false;
            p.PararEnAutoIncrementa = tpaa_No;
            break;
        }
    } else if (g == f.ReixaSeccionsAddicionals) {
        p.TitolNumIdioma = 33145;
        p.Tipus = tCaracter;
        p.Longitud = 3;
        p.Formatat = false;
        p.AmpladaAutomatica = true;
        p.HelpContext = 1578;
    } else if (g == f.ReixaTallesColors) {
        p.Editable = false;
        p.PararEnAutoIncrementa = tpaa_No;
        p.AmpladaPixelsForcada = 36;
        if (c == 0) {
            p.Tipus = tCaracter;
        } else {
            p.Tipus = tNumeric;
            p.Decimals = DonaDecimalsQuantitat(ctx);
            p.Alineacio = tZ72alcEsquerra;
            p.Formatat = true;
            p.NumericsNegatiusEnVermell = true;
            p.PintarZero = false;
            // Column 0 holds text, so column c takes entry c - 1 of the list: with "S|M|L", column
            // 2 is titled M. Columns past the end of the list get no title from here, and without
            // a context the list is empty.
            const QStringList talles = ctx ? ctx->ValorINI(QStringLiteral("I_OTALL")).toString().split(u'|') : QStringList();
            if (c - 1 < talles.size())
                p.TitolText = talles.at(c - 1);
        }
    } else if (g == f.ReixaMultimagatzem) {
        p.Editable = false;
        p.PararEnAutoIncrementa = tpaa_No;
        static const char* camps[4] = {"Y_ALMACEN", "Y_ENT_ANU", "Y_SAL_ANU", "Y_EXISTEN"};
        static const int titols[4] = {33155, 33165, 33156, 33157};
        // Keeps the two four-element arrays from being read outside their range.
        if (c < 0 || c > 3)
            return;
        p.TitolNumIdioma = titols[c];
        p.CampTaula = QLatin1String(camps[c]);
        if (c == 0) {
            p.Tipus = tNumericPositiu;
            p.Decimals = 0;
            p.Longitud = 2;
            p.PintarZero = true;
            p.Formatat = false;
            p.AmpladaAutomatica = true;
        } else {
            p.Tipus = tNumeric;
            p.Decimals = DonaDecimalsQuantitat(ctx);
            p.Longitud = 14;
            p.Formatat = true;
            p.NumericsNegatiusEnVermell = true;
            p.AmpladaPixelsForcada = 80;
        }
        // The colours are set here because the return skips the common ending; the grid is
        // read-only, so both are the inactive colour.
        p.ColorFons = ColorEdicio(false);
        p.ColorFonsCeldesInactives = ColorEdicio(false);
        return;
    }
    // Has to follow the branches, since the colour depends on the final Editable: a batch with
    // stock ends up with the inactive background.
    if (fonsPropi) {
        p.ColorFons = ColorEdicio(p.Editable);
        p.ColorFonsCeldesInactives = ColorEdicio(false);
    }
}

// --- Checks ---------------------------------------------------------------------------------------

void tKDPecaReixesOpcions::MissatgeError(int parText, bool parError)
{
    MostraMissatgeId(parText, parError ? mtError : mtInformation, mbOK, 0, OperacioArticles, bdAceptar);
}

bool tKDPecaReixesOpcions::ValidaNumeroPreuEspecial(const QString& parTipus, const QString& parNumero,
                                                    QString& parNom) const
{
    // Cleared first, so a refused number never leaves an earlier name in the caller's variable.
    parNom.clear();
    const int numero = TextAEnter(parNumero);
    const QString tipus = parTipus.trimmed();
    // Types other than C and P have no table to look in: any number except zero is accepted and
    // the name stays empty.
    if (tipus != QLatin1String("C") && tipus != QLatin1String("P"))
        return numero != 0;
    tZ72DadesDeThread* ctx = Context();
    // C and P cannot be confirmed without the company connection, so the number is refused.
    if (!ctx || !ctx->ConnexioEmpresa().Connected())
        return false;
    dal::Query q(ctx->ConnexioEmpresa(),
                 tipus == QLatin1String("C")
                     ? QStringLiteral("SELECT C_NUMERO AS NUMERO,C_EMPRESA AS EMPRESA FROM KDCLI WHERE C_NUMERO=:par0")
                     : QStringLiteral("SELECT P_NUMERO AS NUMERO,P_EMPRESA AS EMPRESA FROM KDPRO WHERE P_NUMERO=:par0"));
    q.SetParam(QStringLiteral("par0"), numero);
    // A query that fails to open and a number that is not found give the same answer.
    if (!q.Open() || q.Eof())
        return false;
    parNom = q.Value(QStringLiteral("EMPRESA")).toString().trimmed();
    return true;
}

bool tKDPecaReixesOpcions::ValidaCell(tZ72StringGrid* g, int c, int r, QString& parText, bool parMostrarMissatges)
{
    TKDARMF& f = Finestra;
    if (g == f.ReixaPreusEspecials) {
        if (c == 0) {
            // The cell still holds the old type while parText brings the new one. A real change
            // wipes number, name and reference, which belonged to the old type; "c" over "C" is no
            // change and keeps them.
            if (parText.trimmed().toUpper() != g->Cells(0, r).trimmed().toUpper())
                for (int k = 1; k <= 3; ++k)
                    g->SetCells(k, r, QString());
            return true;
        }
        if (c != 1)
            return true;
        // An emptied number is accepted at this stage, but the name goes with it so that it does
        // not describe a number no longer there.
        if (parText.trimmed().isEmpty()) {
            g->SetCells(2, r, QString());
            return true;
        }
        // A number typed before any type is taken as type C, and must be set before the lookup
        // below reads the type.
        if (g->Cells(0, r).trimmed().isEmpty())
            g->SetCells(0, r, QStringLiteral("C"));
        const QString tipus = g->Cells(0, r).trimmed();
        QString nom;
        const bool valid = ValidaNumeroPreuEspecial(tipus, parText, nom);
        // Written whether or not the number proves valid; for type P the cell is left to the user.
        if (tipus != QLatin1String("P"))
            g->SetCells(3, r, RefProvArticle());
        if (valid) {
            g->SetCells(2, r, nom);
            return true;
        }
        // In place of a message, a wrong number acts as if F3 had been pressed in the grid. Silent
        // checks skip this.
        if (parMostrarMissatges) {
            int tecla = Qt::Key_F3;
            g->SimulaKeyDown(tecla, Qt::NoModifier);
        }
        return false;
    }
    if (g == f.ReixaBarems) {
        // 3 passes and 4 is refused; the other columns of this grid have no cell check.
        if (c == 0 && TextAEnter(parText) > 3) {
            if (parMostrarMissatges)
                MissatgeError(33141, false);
            return false;
        }
        return true;
    }
    if (g == f.ReixaCodisAddicionals) {
        QString codi;
        // The code is normalised and its check digit completed before the duplicate test, and the
        // result is written back so that the grid keeps the same text that was tested.
        NormalitzaCodiArticleFil(parText, Context(), codi);
        codi = CompletaDigitControlEAN(codi);
        parText = codi;
        if (codi.isEmpty())
            return true;
        // The article's own code goes along with the additional one, and the message, if wanted,
        // is left to the called function.
        return !CodiArticleDuplicat(codi, f.CodiArticle(), QStringLiteral("D_CODADI"), parMostrarMissatges);
    }
    if (g == f.ReixaSeccionsAddicionals) {
        const QString t = parText.trimmed();
        if (t.isEmpty())
            return true;
        const int numero = TextAEnter(t);
        // A blank cell has already been accepted above, so this refuses a text that reads as zero.
        if (numero == 0) {
            if (parMostrarMissatges)
                MissatgeError(33161, false);
            return false;
        }
        tKDARMF_B* b = f.DadesArticle();
        if (b && b->Taula && b->Taula->Active() && b->Taula->RecordCount() > 0) {
            // The article's main section cannot be repeated as an additional one. A null field
            // rules nothing out.
            const QVariant seccio = b->Taula->FieldByName(QStringLiteral("A_SECCION"));
            if (!seccio.isNull() && seccio.toString().trimmed() == t) {
                if (parMostrarMissatges)
                    MissatgeError(33116, false);
                return false;
            }
        }
        tZ72DadesDeThread* ctx = Context();
        // Stays 0 when there is no connection or the query fails, so a section that cannot be
        // looked up is refused like one that does not exist.
        int n = 0;
        if (ctx && ctx->ConnexioEmpresa().Connected()) {
            dal::Query q(ctx->ConnexioEmpresa(), QStringLiteral("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=:par0"));
            q.SetParam(QStringLiteral("par0"), numero);
            if (q.Open() && !q.Eof())
                n = q.Value(0).toInt();
        }
        if (n != 1) {
            if (parMostrarMissatges)
                MissatgeError(33117, false);
            return false;
        }
        return true;
    }
    return true;
}

bool tKDPecaReixesOpcions::ValidaLinea(tZ72StringGrid* g, int r, bool parMostrarMissatges)
{
    TKDARMF& f = Finestra;
    // Callers pass the grid's current row without testing it, so a missing grid, a row out of
    // range and a blank row all count as valid.
    if (!g || r < 0 || r >= g->RowCount() || g->EstaFilaBuida(r))
        return true;
    // Moves to the column at fault before refusing, so the user lands where the correction is
    // needed.
    auto refusa = [g](int col) {
        g->SetCol(col);
        return false;
    };
    // Compares the row with every other row that is not blank; the caller supplies what counts as
    // equal. The row itself is skipped, as it would always match.
    auto duplicat = [g, r](auto igual) {
        for (int k = 0; k < g->RowCount(); ++k)
            if (k != r && !g->EstaFilaBuida(k) && igual(k))
                return true;
        return false;
    };
    if (g == f.ReixaPreusEspecials) {
        const QString tipus = g->Cells(0, r).trimmed();
        if (tipus.isEmpty())
            return refusa(0);
        QString nom;
        // The number is looked up again for the whole row, because the type and number may not
        // have been checked together. A refusal beeps even when messages are off.
        if (!ValidaNumeroPreuEspecial(tipus, g->Cells(1, r), nom)) {
            QApplication::beep();
            return refusa(1);
        }
        // Type and number must both match: C 12 and P 12 may stand together, two rows of C 12 may
        // not.
        if (duplicat([&](int k) {
                return !g->Cells(0, k).trimmed().isEmpty() && g->Cells(0, k) == g->Cells(0, r) &&
                       g->Cells(1, k) == g->Cells(1, r);
            })) {
            if (parMostrarMissatges)
                MissatgeError(33196, true);
            return refusa(0);
        }
        return true;
    }
    // Type and quantity are both required, while price and discount may stay blank. A refusal here
    // neither shows a message nor moves the column.
    if (g == f.ReixaBarems)
        return !g->Cells(0, r).trimmed().isEmpty() && !g->Cells(1, r).trimmed().isEmpty();
    if (g == f.ReixaCodisAddicionals || g == f.ReixaNumerosFabricacio) {
        const bool codis = g == f.ReixaCodisAddicionals;
        if (duplicat([&](int k) { return g->Cells(0, k) == g->Cells(0, r); })) {
            // A repeated additional code is shown as an error, a repeated number in the other grid
            // as information.
            if (parMostrarMissatges)
                MissatgeError(codis ? 33115 : 33193, codis);
            return refusa(0);
        }
        return true;
    }
    if (g == f.ReixaPartides) {
        if (g->Cells(0, r).trimmed().isEmpty())
            return refusa(0);
        // A blank date takes the user's date, or the system date without the global object. This
        // and the zero quantity below are filled in before the duplicate test, so they remain even
        // if the row is then refused.
        if (g->Cells(1, r).trimmed().isEmpty())
            g->SetCells(1, r, (ExisteixGLOB() ? GLOB().DataUsuari().date() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yy")));
        if (g->Cells(2, r).trimmed().isEmpty())
            g->SetCells(2, r, QStringLiteral("0"));
        if (duplicat([&](int k) { return !g->Cells(0, k).trimmed().isEmpty() && g->Cells(0, k) == g->Cells(0, r); })) {
            if (parMostrarMissatges)
                MissatgeError(33194, true);
            return refusa(0);
        }
        return true;
    }
    if (g == f.ReixaSeccionsAddicionals) {
        // Compared as numbers, so "5" and "05" are the same section.
        const int numero = TextAEnter(g->Cells(0, r));
        if (duplicat([&](int k) { return TextAEnter(g->Cells(0, k)) == numero; })) {
            if (parMostrarMissatges)
                MissatgeError(33118, false);
            return refusa(0);
        }
    }
    return true;
}

// --- Focus, state and saving ----------------------------------------------------------------------

void tKDPecaReixesOpcions::CellSelect(tZ72StringGrid* g)
{
    TKDARMF& f = Finestra;
    // Needs real focus, so a selection made by code in a grid without focus does not put the
    // window into editing.
    if (g->Focused() && PotModificar()) {
        const tEstat e = f.Estat();
        // The special prices start editing only from the empty or the showing state; the other
        // grids do so from any state except the modifying one.
        const bool entra = g == f.ReixaPreusEspecials ? (e == etBuit || e == etMostra) : e != etModificant;
        if (entra)
            f.SetEstat(etModificant);
    }
    // A column of -1 counts as 0. In ReixaBarems column 2 gives poKDART_BAColPreuV + 2.
    f.SetKDPosicio(tKDARTPosicio(PrimeraPosicio(f, g) + std::max(0, g->Col())));
    f.RefrescaBotonera();
}

bool tKDPecaReixesOpcions::Surt(tZ72StringGrid* g)
{
    TKDARMF& f = Finestra;
    tKDARMF_B* b = f.DadesArticle();
    const bool barems = g == f.ReixaBarems;
    // A wrong row here stops the save but does not bring the focus back, unlike the grids checked
    // further down.
    if (barems && !ValidaLinea(g, g->Row(), true))
        return false;
    if (!b)
        return false;
    // ReixaBarems was checked above and ReixaNumerosFabricacio is not row-checked here. For the
    // rest, a refused row takes the focus back and nothing is saved.
    if (!barems && g != f.ReixaNumerosFabricacio && !ValidaLinea(g, g->Row(), true)) {
        g->SetFocus();
        return false;
    }
    bool ok = true;
    // The save receives the whole grid, not just the row being left.
    if (g == f.ReixaPreusEspecials)
        ok = b->GravaPreusEspecials(g);
    else if (barems)
        ok = b->GravaBarems(g);
    else if (g == f.ReixaCodisAddicionals)
        ok = b->GravaCodisAddicionals(g);
    else if (g == f.ReixaNumerosFabricacio)
        ok = b->GravaNumerosFabricacio(g);
    else if (g == f.ReixaPartides)
        ok = b->GravaPartides(g);
    else if (g == f.ReixaSeccionsAddicionals)
        ok = b->GravaSeccionsAddicionals(g);
    if (!ok) {
        // The rows the user typed stay in the grid; the reason is told.
        if (!b->ErrorSatellits.isEmpty())
            MostraMissatge(b->ErrorSatellits, mtError, mbOK, 0, Idioma().LlegeixText(OperacioArticles), bdAceptar);
        return false;
    }
    // Reached only after a successful save; a failure returns earlier and leaves the window in the
    // modifying state.
    if (f.Estat() == etModificant)
        f.SetEstat(etMostra);
    f.RefrescaBotonsSegonsPosicio();
    return true;
}

void tKDPecaReixesOpcions::EnfocaReixa(tZ72StringGrid* g, bool parFinal)
{
    g->SetFocus();
    // Moving forward enters at the first cell; moving backward goes on to find the last one.
    if (!parFinal) {
        g->EntraAPrimeraCell();
        return;
    }
    if (g->RowCount() == 0)
        g->SetRowCount(1);
    const int fila = g->RowCount() - 1;
    int col = 0;
    // A single blank row is entered at column 0. Otherwise the target is the last column the user
    // can type in: 5 for special prices, 3 for ReixaBarems, 1 for batches, whose columns 2 and 3
    // are read-only or hidden, and 0 for the rest.
    if (!(g->RowCount() == 1 && g->EstaFilaBuida(0))) {
        const TKDARMF& f = Finestra;
        col = g == f.ReixaPreusEspecials ? 5 : g == f.ReixaBarems ? 3 : g == f.ReixaPartides ? 1 : 0;
    }
    g->Posiciona(col, fila);
    g->EntraACellActual();
}

bool tKDPecaReixesOpcions::PolsatINTRO(tZ72StringGrid* g)
{
    TKDARMF& f = Finestra;
    const int r = g->Row();
    // ENTER leaves the grid only from a blank last row; anywhere else false lets the grid go on
    // with its own handling.
    if (r != g->RowCount() - 1 || !g->EstaFilaBuida(r))
        return false;
    // In the grids with several columns the cursor must also have reached the last one that can be
    // typed in; for batches column 1 or later is enough.
    if ((g == f.ReixaPreusEspecials && g->Col() != 5) || (g == f.ReixaBarems && g->Col() != 3) ||
        (g == f.ReixaPartides && g->Col() < 1))
        return false;
    // Candidates are tried in this order. Additional codes, manufacturing numbers and batches go
    // straight to the sections, and the sections have no next grid, so the list stays empty.
    QList<tZ72StringGrid*> seguents;
    if (g == f.ReixaPreusEspecials)
        seguents = {f.ReixaBarems, f.ReixaCodisAddicionals, f.ReixaNumerosFabricacio, f.ReixaPartides,
                    f.ReixaSeccionsAddicionals};
    else if (g == f.ReixaBarems)
        seguents = {f.ReixaCodisAddicionals, f.ReixaNumerosFabricacio, f.ReixaPartides, f.ReixaSeccionsAddicionals};
    else if (g != f.ReixaSeccionsAddicionals)
        seguents = {f.ReixaSeccionsAddicionals};
    // Without this flag the candidates are ignored and the focus goes to BotoINT.
    if (f.fCalEditarTotsElsCampsAlModificar)
        for (tZ72StringGrid* s : seguents)
            if (Activa(fOpcions, s)) {
                EnfocaReixa(s, false);
                return true;
            }
    // Also the way out when no candidate is active. The key counts as handled even if the button
    // is disabled and the focus stays put.
    if (f.BotoINT && f.BotoINT->isEnabled())
        f.BotoINT->setFocus();
    f.RefrescaBotonera();
    return true;
}

void tKDPecaReixesOpcions::PolsatRetroCol1Fila1(tZ72StringGrid* g)
{
    TKDARMF& f = Finestra;
    // ReixaPreusEspecials is the first grid, so there is nothing to go back to. Going back is also
    // off when the window does not ask for every field to be edited.
    if (!f.fCalEditarTotsElsCampsAlModificar || g == f.ReixaPreusEspecials)
        return;
    // The reverse of the lists in PolsatINTRO, nearest grid first. The three grids in the middle
    // go back to ReixaBarems or ReixaPreusEspecials without passing through one another.
    QList<tZ72StringGrid*> anteriors;
    if (g == f.ReixaBarems)
        anteriors = {f.ReixaPreusEspecials};
    else if (g == f.ReixaSeccionsAddicionals)
        anteriors = {f.ReixaPartides, f.ReixaNumerosFabricacio, f.ReixaCodisAddicionals, f.ReixaBarems,
                     f.ReixaPreusEspecials};
    else
        anteriors = {f.ReixaBarems, f.ReixaPreusEspecials};
    for (tZ72StringGrid* s : anteriors)
        if (Activa(fOpcions, s)) {
            // Enters at the end of the grid, so that moving back carries on from its last cell. If
            // no earlier grid is active, the focus does not move.
            EnfocaReixa(s, true);
            return;
        }
}
