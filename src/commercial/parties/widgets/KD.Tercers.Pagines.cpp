/*
 * Turns a user's saved or typed condition into extra SQL for a history grid, and builds the page
 * around that grid along with the buttons that serve it. The filter keeps its text and its on/off
 * state apart from what the grid really carries (FiltreAfegit, ParametresAfegits), and PosaAGrid
 * is the step that takes one to the other. After Canvia or Commuta the window therefore has to run
 * PosaAGrid, and then MostraIcona, which reads the grid. The lines grid works through two
 * callbacks: one describes each column, the other computes texts from the row's hidden values.
 */
#include "KD.Tercers.Pagines.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Tercers.Historic.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Format.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QToolButton>

namespace kdtercers {

namespace {

// Null until the global state exists, so callers that need the thread's settings test it first.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// An amount as the program shows it, the decimals given and thousands separated; blank for 0.
QString TextImport(Money m, int decimals)
{
    // The test is on the unrounded amount: 0.004 with 2 decimals is not blanked here, it goes on
    // to be rounded and formatted.
    if (m.isZero())
        return {};
    QString r;
    FormataTextSegonsTipus(tMoneda, MonedaAText(ArrodoneixMoneda(decimals, m)), 0, r, true, true, decimals);
    return r.trimmed();
}

}  // namespace

// --- Filter of a page -----------------------------------------------------------------------------

tKDFiltrePagina::tKDFiltrePagina(const QString& parIdentificador, const QString& parTaula, const QStringList& parCampsClau)
    : Identificador(parIdentificador), Taula(parTaula), fCampsClau(parCampsClau)
{
}

void tKDFiltrePagina::PosaAGrid(tZ72DadesDeThread* parThread, tZ72DBGrid* parGrid)
{
    const QString usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    // fLlegit is needed besides the name: without global state the user is an empty string, equal
    // to the initial fUsuari, and the first read would be skipped.
    if (!fLlegit || usuari != fUsuari) {
        fLlegit = true;
        fUsuari = usuari;
        QString filtre;
        if (LlegeixFiltreReixaUsuari(Identificador, usuari, Taula, filtre))
            Condicio = filtre;
    }
    tKDFiltreReixa f;
    if (Actiu && !Condicio.trimmed().isEmpty())
        f = LlegeixFiltreReixa(parThread, Taula, Condicio, fCampsClau);
    // Both properties are written on every call, so a condition that is switched off, blank or
    // refused also clears what an earlier call left on the grid.
    parGrid->FiltreAfegit = f.Ok ? f.SQL : QString();
    parGrid->ParametresAfegits = f.Ok ? f.Parametres : QVariantMap();
}

void tKDFiltrePagina::MostraIcona(QToolButton* parIcona, const tZ72DBGrid* parGrid) const
{
    // Visibility follows the stored text and the pressed state follows the grid, so a saved
    // condition that the grammar refuses shows the icon unpressed.
    parIcona->setVisible(!Condicio.trimmed().isEmpty());
    parIcona->setChecked(!parGrid->FiltreAfegit.isEmpty());
}

// Call it once PosaAGrid has run for the current user; before that, the first read of the saved
// filter can replace the condition set here. Nothing is stored for the user here and the grid is
// not touched.
bool tKDFiltrePagina::Canvia(tZ72DadesDeThread* parThread, const QString& parCondicio, QString* parError)
{
    // Read without the key fields because only the verdict matters; the SQL is dropped, and
    // PosaAGrid reads the condition again with them.
    const tKDFiltreReixa f = LlegeixFiltreReixa(parThread, Taula, parCondicio);
    if (!f.Ok) {
        if (parError)
            *parError = f.Error;
        return false;
    }
    Condicio = parCondicio;
    Actiu = true;
    return true;
}

// Decided by what the grid carries, not by flipping Actiu: if Actiu is true but the condition was
// refused, the grid has no filter, so Actiu stays true and the next PosaAGrid tries again.
void tKDFiltrePagina::Commuta(const tZ72DBGrid* parGrid) { Actiu = parGrid->FiltreAfegit.trimmed().isEmpty(); }

bool tKDFiltrePagina::Demana(int parCodi, int parAjuda, const QString& parTitol, quint32 parColor, QString& parCondicio) const
{
    // The dialog works on the caller's string, whose previous content is lost; the page's own
    // Condicio changes only when the accepted text is given to Canvia.
    parCondicio = Condicio;
    return MostraFiltreReixa(parCodi, parAjuda, parTitol, TColor(parColor), Taula, Identificador,
                             ExisteixGLOB() ? GLOB().LUsuari() : QString(), parCondicio);
}

// --- Pages ------------------------------------------------------------------------------------------

tKDPaginaHistoric ConstrueixPaginaHistoric(QWidget* parPagina, const QString& parNomTitol, int parAmpleTitol,
                                           const QString& parNomIcona, const QString& parNomGrid, int parAmple, int parAlcada,
                                           const std::function<void()>& parFiltre, const std::function<void()>& parFila,
                                           const std::function<void()>& parObre)
{
    // The three widgets are children of parPagina, which deletes them; the returned structure only
    // points to them. The callbacks are called without a test, so each must hold a function: an
    // empty std::function throws when it is called.
    tKDPaginaHistoric r;
    r.Titol = new QLabel(parPagina);
    r.Titol->setObjectName(parNomTitol);
    r.Titol->setGeometry(8, 8, parAmpleTitol, 24);
    r.IconaFiltre = CreaIconaFiltreReixa(parPagina, parNomIcona);
    r.IconaFiltre->setGeometry(930, 10, 22, 20);
    QObject::connect(r.IconaFiltre, &QToolButton::clicked, r.IconaFiltre, [parFiltre] { parFiltre(); });
    r.Grid = new tZ72DBGrid(parPagina);
    r.Grid->setObjectName(parNomGrid);
    r.Grid->SetOpcions(r.Grid->Opcions() | todbGrid_CursorLineaEntera);
    // Finding inside the grid (F3) runs on the server, as in the global edit.
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(r.Grid);
    r.Grid->setGeometry(8, 40, parAmple, parAlcada);
    r.Grid->OnCellSelect = [parFila](tZ72GridAbstracte*, int, int) { parFila(); };
    r.Grid->OnDblClick = [parObre](QObject*) { parObre(); };
    return r;
}

void PreparaGridLinies(tZ72DBGrid* g, const tKDColumnesLinies& c, const tKDTextsLinies& t,
                       const std::function<bool(int& parTarifa)>& parTarifa)
{
    // The column and text tables are captured by copy, so the caller's structures may go away.
    // Camps is copied as a pointer only: the array of field names must live as long as the grid.
    g->OnObtePropietatsDBCelda = [c, t](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&, const QVariantList&) {
        p.Editable = false;
        // Columns before Data are hidden but stay in the row, where OnCalculaCamps reads them; a
        // new hidden column must therefore be numbered below Data.
        p.Visible = col >= c.Data;
        p.CampTaula = col >= 0 && col < c.Nombre ? QString::fromLatin1(c.Camps[col]) : QString();
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        p.Ordenable = tZ72Co_Si;
        tZ72DadesDeThread* th = Principal();
        // The column numbers are run-time values that differ by window, so this is a chain of
        // tests and not a switch. If two columns shared a number, the first branch would win.
        if (col == c.Data) {
            p.TitolNumIdioma = t.Data;
            p.TitolText = QStringLiteral("Fecha");
            p.Tipus = tData;
            p.Longitud = 8;
        } else if (col == c.Lletra) {
            p.TitolNumIdioma = t.Lletra;
            p.TitolText = QStringLiteral("T");
            p.AmpladaPixelsForcada = 15;
            p.Longitud = 1;
        } else if (col == c.Document) {
            p.TitolNumIdioma = t.Document;
            p.TitolText = QStringLiteral("Documento");
            p.Longitud = 7;
            p.Alineacio = tZ72alcDreta;
        } else if (col == c.Codi) {
            p.TitolNumIdioma = t.Codi;
            p.TitolText = QString::fromUtf8("Artículo");
            p.Longitud = 13;
        } else if (col == c.Descripcio) {
            p.TitolNumIdioma = t.Descripcio;
            p.TitolText = QString::fromUtf8("Descripción");
            p.Longitud = 37;
            p.AmpladaAutomatica = true;
        } else if (col == c.Magatzem) {
            p.TitolNumIdioma = t.Magatzem;
            p.TitolText = QStringLiteral("Alm.");
            p.AmpladaPixelsForcada = 30;
            p.Longitud = 2;
        } else if (col == c.QuantitatV) {
            p.TitolNumIdioma = t.Quantitat;
            p.TitolText = QStringLiteral("Cantidad");
            p.Tipus = tNumeric;
            p.Longitud = 12;
            p.Decimals = th ? DonaDecimalsQuantitat(th) : 2;
            p.PintarZero = false;
        } else if (col == c.PreuNet) {
            // Net price and amount get no numeric type: their text arrives already formatted from
            // OnCalculaCamps, so they are only aligned to the right.
            p.TitolNumIdioma = t.PreuNet;
            p.TitolText = QStringLiteral("Precio neto");
            p.Longitud = 14;
            p.Alineacio = tZ72alcDreta;
        } else if (col == c.Import) {
            p.TitolNumIdioma = t.Import;
            p.TitolText = QStringLiteral("Importe");
            p.Longitud = 14;
            p.Alineacio = tZ72alcDreta;
        }
    };
    // Columns without a branch here keep the text they come with.
    g->OnCalculaCamps = [c, parTarifa](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col == c.Lletra) {
            text = LletraMovimentClient(v.value(c.Canal).toString());
        } else if (col == c.Document) {
            text = NumeroDocumentMoviment(v.value(c.Canal).toString(), v.value(c.Serie).toString(), v.value(c.NumDoc),
                                          v.value(c.NumAlb));
        } else if (col == c.PreuNet || col == c.Import) {
            tZ72DadesDeThread* th = Principal();
            int tarifa = 0;
            // Without thread data or a tariff the cell's text is left as it came, as no price can
            // be worked out.
            if (!th || !parTarifa(tarifa))
                return;
            const Money preu = VariantAMoneda(v.value(c.Preu));
            const Money dto = VariantAMoneda(v.value(c.Dto));
            const Money gen = VariantAMoneda(v.value(c.DtoGen));
            // The amount is computed from the hidden Quantitat, not from the displayed QuantitatV.
            // Net price is shown with the configured price decimals, the amount with 2.
            const Money valor = col == c.PreuNet ? PreuNetMoviment(th, tarifa, preu, dto, gen)
                                                 : ImportMoviment(tarifa, VariantAMoneda(v.value(c.Quantitat)), preu, dto, gen);
            text = TextImport(valor, col == c.PreuNet ? DonaDecimalsPreu(th) : 2);
        } else if (col == c.Magatzem) {
            const QString m = v.value(c.Magatzem).toString().trimmed();
            text = (m == QLatin1String("0") && !MultiMagatzemActiu(Principal())) ? QString() : m;
        }
    };
    // Set after both callbacks, so they are in place whenever the grid asks about its columns.
    g->SetColCount(c.Nombre);
}

// Call it once per window, as connections add up and a second call would make each click run
// twice. Both year buttons must already exist (CreaBotonsAny), and the fourth button must be in
// its final place, since they are positioned from it.
void PreparaBotonsTercer(TZ72MANTRF& f, const tKDBotonsTercer& b, QToolButton* parAnyAnterior, QToolButton* parAnySeguent)
{
    const auto posa = [](tZ72Boto2Lin* boto, const char* lletra, const char* text) {
        boto->SetCaptionLlGran(QString::fromUtf8(lletra));
        boto->SetCaption2Lin(QString::fromUtf8(text));
    };
    posa(f.Boto2LinA, b.LletraA, b.TextA);
    posa(f.Boto2LinB, b.LletraB, b.TextB);
    posa(f.Boto2LinC, b.LletraC, b.TextC);
    // An empty click is skipped, which leaves that button with whatever it already does. The
    // window is the context object, so the connections end with it.
    for (const auto& [boto, clic] : {std::pair{f.Boto2LinB, b.ClicB}, std::pair{f.Boto2LinC, b.ClicC}, std::pair{f.Boto2LinD, b.ClicD}})
        if (clic)
            QObject::connect(boto, &QAbstractButton::clicked, &f, clic);
    if (auto* ultim = f.findChild<tZ72Edit*>(QStringLiteral("UltimEdit")))
        f.PosaUltimControl(ultim);
    // The year buttons stand right of the fourth two-line button.
    const QRect d = f.Boto2LinD->geometry();
    // QRect::right() is the last pixel inside the button: with left 300, width 80 and MargeAnys 4
    // it gives 379, so "-" starts at 383 and "+" at 399, touching it.
    parAnyAnterior->setGeometry(d.right() + b.MargeAnys, d.top(), 16, 16);
    parAnySeguent->setGeometry(d.right() + b.MargeAnys + 16, d.top(), 16, 16);
}

void CreaBotonsAny(QWidget* parFinestra, QToolButton*& parAnterior, QToolButton*& parSeguent,
                   const std::function<void()>& parClicAnterior, const std::function<void()>& parClicSeguent)
{
    parAnterior = new QToolButton(parFinestra);
    parAnterior->setObjectName(QStringLiteral("BotoAnyAnterior"));
    parAnterior->setText(QStringLiteral("-"));
    // Hidden explicitly, because a child that was only never shown would appear together with its
    // window.
    parAnterior->setVisible(false);
    QObject::connect(parAnterior, &QToolButton::clicked, parAnterior, [parClicAnterior] { parClicAnterior(); });
    parSeguent = new QToolButton(parFinestra);
    parSeguent->setObjectName(QStringLiteral("BotoAnySeguent"));
    parSeguent->setText(QStringLiteral("+"));
    parSeguent->setVisible(false);
    QObject::connect(parSeguent, &QToolButton::clicked, parSeguent, [parClicSeguent] { parClicSeguent(); });
}

}  // namespace kdtercers
