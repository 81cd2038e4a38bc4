// The collections window: the remittances tab.
#include "KD.Operacions.Cobraments.h"

#include "KD.Operacions.Cobraments.Intern.h"

using namespace KDCBMCIntern;
using namespace kdcbmc;
using namespace kdcbmclinies;

// --- Remittances tab ---------------------------------------------------------------------------

namespace {

// The collections' side of the remittances tab: the open sales receipts.
const tKDDefinicioRemeses& RemesesCobraments()
{
    // Money with its two decimals and thousands, as every amount of the window.
    static const tKDDefinicioRemeses d{
        .Titol = TextRemeses(41504, "Recibos Ventas"),
        .NomTitol = QStringLiteral("TitolEdGlo"),
        .Color = kColorMarcs,
        .Taula = QStringLiteral("KDREV"),
        .Claus = QStringLiteral("R_SERIE;R_NUM_FAC;R_FECH_FAC;R_LINEA;R_NUM_CLI"),
        .Camps = QStringLiteral("R_REM_BCO *R_SERIE R_NUM_FAC R_FECH_FAC R_LINEA R_VEN_REC *R_NUM_CLI R_NOM_CLI "
                                "R_IMP_REC R_SERIE R_NUM_CLI")
                     .split(u' '),
        .Titols = {TextRemeses(41548, "Rem."), TextRemeses(41549, "Ser"), TextRemeses(41592, "Factura"),
                   TextRemeses(41550, "F.Factura"), TextRemeses(41551, "Rbo"), TextRemeses(41552, "Vencim."),
                   TextRemeses(41553, "Cliente"), TextRemeses(41554, "Nombre"), TextRemeses(41555, "Importe")},
        .LongitudRebut = 5, .LongitudTercer = 10, .LongitudImport = 15, .DecimalsImport = 2, .ImportFormatat = true,
        .CampLiquidat = QStringLiteral("R_IMP_COB"), .TextAnticip = "Entregas a cuenta", .ColumnaDataClau = 3};
    return d;
}

}  // namespace

void TKDCBMC::PreparaGridRemeses()
{
    DBGridRemeses = CreaGridRemeses(
        PaginaRemeses, RemesesCobraments(), [this] { return PotModificar(); },
        [this] { RefrescaBotonsSegonsPosicio(); });
    DBGridRemeses->installEventFilter(this);

    // A code written in place can move its row (the tab is sorted by code): the rows are read
    // again and the grid goes back to the row edited.
    DBGridRemeses->OnShowEditor = [this](tZ72DBGrid* g, tZ72InplaceDBEdit*) {
        fClauRemesaEditada = g->ObteClauRegistreActual();
    };
    connect(DBGridRemeses->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& parDesde) {
                if (fClauRemesaEditada.isEmpty() || parDesde.column() != 0)
                    return;
                QTimer::singleShot(0, this, [this] { TornaARemesaEditada(); });
            });

    // The pop-up menu: its sort item toggles the active column's order through F2.
    PopupMenuRemeses = new QMenu(this);
    PopupMenuRemeses->setObjectName(QStringLiteral("PopupMenuRemeses"));
    MenuItemOrdenarRemeses = PopupMenuRemeses->addAction(Tx(1653, "Ordenar"));
    MenuItemOrdenarRemeses->setObjectName(QStringLiteral("MenuItemOrdenarRemeses"));
    connect(MenuItemOrdenarRemeses, &QAction::triggered, this, [this] { MenuItemOrdenarRemesesClick(); });
    DBGridRemeses->Vista()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridRemeses->Vista(), &QWidget::customContextMenuRequested, this, [this](const QPoint& parPunt) {
        MenuItemOrdenarRemeses->setEnabled(BotoF2->isEnabled());
        PopupMenuRemeses->popup(DBGridRemeses->Vista()->viewport()->mapToGlobal(parPunt));
    });
}

void TKDCBMC::TornaARemesaEditada()
{
    if (fClauRemesaEditada.isEmpty() || !DBGridRemeses->Active())
        return;
    // A refused code keeps its editor open: nothing was written yet.
    if (DBGridRemeses->InplaceDBEdit() && DBGridRemeses->InplaceDBEdit()->isVisible())
        return;
    const QVariantList clau = fClauRemesaEditada;
    fClauRemesaEditada.clear();
    const int col = std::max(0, DBGridRemeses->ColumnaActiva());
    DBGridRemeses->Refresca();
    const int fila = DBGridRemeses->Model()->FilaDeClau(clau);
    if (fila >= 0)
        DBGridRemeses->SetFilaActiva(fila, col);
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::MenuItemOrdenarRemesesClick()
{
    if (!BotoF2->isEnabled())
        return;
    fOrdenantDesDelMenu = true;
    const auto torna = qScopeGuard([this] { fOrdenantDesDelMenu = false; });
    BotoF2Click();
}

void TKDCBMC::BotoF3Click()
{
    // The data page has no search of its own on this key.
    if (PageControl->currentWidget() != PaginaRemeses)
        return;
    CommutaCercaRemeses(DBGridRemeses, 41500, TagDretAccesFinestra);
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}

void TKDCBMC::RefrescaRemeses()
{
    if (RellegeixGridRemeses(DBGridRemeses))
        RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        if (!ObreGridRemeses(DBGridRemeses, RemesesCobraments()))
            DBGridRemeses->Refresca();
        fPaginaAnterior = 1;
        PosaPosicio(tKDCBMCPosicio::Botons);
        DBGridRemeses->setFocus();
        return;
    }
    if (fPaginaAnterior == 1) {
        fPaginaAnterior = 0;
        fB.AssignarBackEndOrdre(toc_SerieNumeroDataFactura);
        AnotaClauRemesa();
        if (fMatriuClaus.size() == 3) {
            const QStringList clau = fMatriuClaus;
            fMatriuClaus.clear();
            if (clau[0] == QLatin1String("*")) {
                fB.AssignarBackEndOrdre(toc_ClientAnticips);
                Codi->setText(clau[1]);
                CarregaAnticips(clau[1]);
            } else {
                PosicionarRebut(clau[0], clau[1], DataText(clau[2]));
            }
            PosaPosicio(tKDCBMCPosicio::Botons);
            return;
        }
        PosaTotEnBlanc();
        Codi->setFocus();
        return;
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::AnotaClauRemesa()
{
    fMatriuClaus = ClauRemesaActiva(DBGridRemeses, RemesesCobraments());
}

void TKDCBMC::BotoF2Click()
{
    if (PageControl->currentWidget() != PaginaRemeses) {
        // At the customer the button's link opens the customer file; at the buttons the receipts
        // shown go out by correspondence.
        if (fPosicioC == tKDCBMCPosicio::Botons && fEstatC != tKDCBMCEstat::Buit && !fReixa.isEmpty())
            ImprimeixRebuts(tKDModeImpressioRebuts::Correspondencia);
        return;
    }
    if (fOrdenantDesDelMenu) {
        CommutaOrdreColumnaActiva(DBGridRemeses);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    AnotaClauRemesa();
    if (fMatriuClaus.size() != 3)
        return;
    // Arriving on the data page opens the key picked.
    fPaginaAnterior = 1;
    PageControl->setCurrentWidget(Mant);
}
