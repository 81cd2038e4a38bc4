/*
 * Builds and drives a grid of open receipts whose differences between collections and payments
 * come from a tKDDefinicioRemeses. CreaGridRemeses sets up looks, callbacks and filter without
 * reading data; ObreGridRemeses then connects and reads, and the remaining functions work on the
 * opened grid. Columns 0 to 8 are shown, while those from 9 on are hidden but still read, since
 * the calculated texts and the row key come from them.
 */
#include "KD.Operacions.Remeses.Pagina.h"

#include "KD.Operacions.Rebuts.Intern.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Util.Opcions.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

using namespace kdrebutsintern;

namespace {

QString Text(const tKDDefinicioRemeses::tText& t) { return Tx(t.Id, t.Defecte); }

}  // namespace

tZ72DBGrid* CreaGridRemeses(QWidget* parPagina, const tKDDefinicioRemeses& parDefinicio,
                            std::function<bool()> parPotModificar, std::function<void()> parCellaCanviada)
{
    const tKDDefinicioRemeses& d = parDefinicio;
    auto* l = new QVBoxLayout(parPagina);
    auto* titol = new QLabel(Text(d.Titol));
    titol->setObjectName(d.NomTitol);
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    QPalette pal = titol->palette();
    pal.setColor(QPalette::WindowText, ColorBGR(d.Color));
    titol->setPalette(pal);
    l->addWidget(titol);
    auto* g = new tZ72DBGrid(parPagina);
    g->setObjectName(QStringLiteral("DBGridRemeses"));
    g->setProperty("HelpContext", 23300);
    l->addWidget(g, 1);
    // The definition is captured by value because the grid calls this long after CreaGridRemeses
    // has returned, when the caller's copy may be gone.
    g->OnObtePropietatsDBCelda = [d, potModificar = std::move(parPotModificar)](
                                     QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                     const QVariantList&) {
        // A column number past the last field gets the last field: with 12 fields, column 15 reads
        // number 11.
        p.CampTaula = d.Camps.value(std::clamp(col, 0, int(d.Camps.size()) - 1));
        p.Editable = false;
        p.Visible = col < 9;
        // The data grid titles its columns by text id (by the field's own words without one);
        // the words beside the id stand in while the catalogue lacks it.
        if (col >= 0 && col < 9) {
            p.TitolNumIdioma = d.Titols[col].Id;
            p.TitolText = Text(d.Titols[col]);
        }
        switch (col) {
        case 0:
            // As wide as its title with the sort mark (49 pixels left "Remesa" cut).
            p.Longitud = 4;
            // Asked each time the properties are read, so a change of rights shows the next time.
            // There is no check for an empty function, so the caller must pass one, unlike
            // parCellaCanviada.
            p.Editable = potModificar();
            break;
        case 1:
            p.Longitud = 3;
            break;
        case 2:
            p.Tipus = tNumeric;
            p.Longitud = 7;
            break;
        case 3:
        case 5:
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 4:
            p.Tipus = tNumericPositiu;
            p.Longitud = d.LongitudRebut;
            break;
        case 6:
            p.Longitud = d.LongitudTercer;
            break;
        case 7:
            p.AmpladaAutomatica = true;
            break;
        case 8:
            p.Tipus = tMoneda;
            // A null length or decimals is not assigned, which leaves the grid's own value in
            // place.
            if (!d.LongitudImport.isNull())
                p.Longitud = d.LongitudImport;
            if (!d.DecimalsImport.isNull())
                p.Decimals = d.DecimalsImport;
            if (d.ImportFormatat)
                p.Formatat = true;
            if (d.AmpladaImport)
                p.AmpladaPixelsForcada = d.AmpladaImport;
            break;
        default:
            break;
        }
    };
    // Fills in columns 1 and 6 and leaves the text of others alone. The raw series comes from
    // hidden column 9: "*" shows the first three letters of the advances text, and "_" puts a
    // minus before the party, so party 125 reads "-125".
    g->OnCalculaCamps = [anticip = d.TextAnticip, tercer = d.ColumnaTercer](tZ72DBGrid*, int col,
                                                                          const QVariantList& v, QString& text) {
        const QString serie = v.value(9).toString().trimmed();
        if (col == 1)
            text = serie == QLatin1String("*") ? Tx(41556, anticip).left(3) : serie;
        else if (col == 6)
            text = (serie == QLatin1String("_") ? QStringLiteral("-") : QString()) +
                   QString::number(v.value(tercer).toLongLong());
    };
    g->OnCellSelect = [cellaCanviada = std::move(parCellaCanviada)](tZ72GridAbstracte*, int, int) {
        if (cellaCanviada)
            cellaCanviada();
    };
    g->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    g->SetColor(d.Color);
    // Keeps receipts with nothing settled and an amount other than zero. Advances (series "*")
    // must also have a remittance code other than "0000"; other receipts are listed with any code.
    g->FiltreAfegit = QStringLiteral("(%1 = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND "
                                     "(R_REM_BCO <> '0000')))")
                          .arg(d.CampLiquidat);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(g);
    return g;
}

bool ObreGridRemeses(tZ72DBGrid* parGrid, const tKDDefinicioRemeses& parDefinicio)
{
    // An active grid is left as it is, so calling this on each entry to the page costs nothing
    // after the first.
    if (parGrid->Active() || !ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    parGrid->SetConnection(&GLOB().ThreadPrincipal->ConnexioEmpresa());
    parGrid->SetNomTaula(parDefinicio.Taula);
    parGrid->SetKeyFieldNames(parDefinicio.Claus);
    parGrid->SetColCount(int(parDefinicio.Camps.size()));
    // The columns know their fields only once their properties are read: the order by code and
    // due date needs them.
    parGrid->AplicaColWidthsiTitols(-1);
    parGrid->SetColumnesOrdenades(QStringLiteral("0,5"));
    parGrid->SetActive(true);
    return true;
}

bool RellegeixGridRemeses(tZ72DBGrid* parGrid)
{
    if (!parGrid || !parGrid->Active())
        return false;
    // Closing and opening again runs the query anew, so rows that no longer meet the filter drop
    // out.
    parGrid->SetActive(false);
    parGrid->SetActive(true);
    return true;
}

QStringList ClauRemesaActiva(const tZ72DBGrid* parGrid, const tKDDefinicioRemeses& parDefinicio)
{
    if (!parGrid || !parGrid->TeDades())
        return {};
    const QString serie = parGrid->ObteValorDBFilaActiva(9).toString().trimmed();
    const QVariant numero = parGrid->ObteValorDBFilaActiva(2);
    const QVariant tercer = parGrid->ObteValorDBFilaActiva(parDefinicio.ColumnaTercer);
    const QVariant data = parGrid->ObteValorDBFilaActiva(parDefinicio.ColumnaDataClau);
    // Without a series or a number the row cannot be opened, and the empty list tells the caller
    // so.
    if (serie.isEmpty() || numero.isNull())
        return {};
    // The date field may come as a date with time or as a plain date; both are reduced to the day.
    const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    // An advance is identified by its party, which takes the place of the document number as the
    // second part.
    if (serie == QLatin1String("*"))
        return {serie, QString::number(tercer.toLongLong()), FormataDataCurta(d)};
    return {serie, QString::number(numero.toLongLong()), FormataDataCurta(d)};
}

// The same key starts and cancels the search. The check for a running search comes first, so it
// can be cancelled even if no rows are left.
void CommutaCercaRemeses(tZ72DBGrid* parGrid, int parTitol, int parIcona)
{
    if (parGrid->EstaBuscant()) {
        parGrid->CancelaBusqueda();
    } else if (parGrid->TeDades()) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("captionfinestra"), parTitol);
        o.fPosaValorOpcio(QStringLiteral("iconofinestra"), parIcona);
        parGrid->IniciaBusqueda(o);
    }
}
