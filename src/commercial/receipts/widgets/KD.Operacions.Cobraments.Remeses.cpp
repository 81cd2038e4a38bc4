// The collections window: the remittances tab.
#include "KD.Operacions.Cobraments.h"

#include "KD.Operacions.Cobraments.Intern.h"

using namespace KDCBMCIntern;
using namespace kdcbmc;
using namespace kdcbmclinies;

// --- Remittances tab ---------------------------------------------------------------------------

void TKDCBMC::PreparaGridRemeses()
{
    auto* l = new QVBoxLayout(PaginaRemeses);
    auto* titol = new QLabel(Tx(41504, "Recibos Ventas"));
    titol->setObjectName(QStringLiteral("TitolEdGlo"));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    QPalette pal = titol->palette();
    pal.setColor(QPalette::WindowText, ColorBGR(kColorMarcs));
    titol->setPalette(pal);
    l->addWidget(titol);
    DBGridRemeses = new tZ72DBGrid(PaginaRemeses);
    DBGridRemeses->setObjectName(QStringLiteral("DBGridRemeses"));
    DBGridRemeses->setProperty("HelpContext", 23300);
    l->addWidget(DBGridRemeses, 1);
    static const char* const kCamps[] = {"R_REM_BCO", "*R_SERIE",  "R_NUM_FAC", "R_FECH_FAC", "R_LINEA", "R_VEN_REC",
                                         "*R_NUM_CLI", "R_NOM_CLI", "R_IMP_REC", "R_SERIE",    "R_NUM_CLI"};
    DBGridRemeses->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                    const QVariantList&) {
        p.CampTaula = QString::fromLatin1(kCamps[std::clamp(col, 0, 10)]);
        p.Editable = false;
        p.Visible = col < 9;
        switch (col) {
        case 0:
            p.TitolText = Tx(41548, "Rem.");
            p.Longitud = 4;
            p.AmpladaPixelsForcada = 49;
            p.Editable = PotModificar();
            break;
        case 1:
            p.TitolText = Tx(41549, "Ser");
            p.Longitud = 3;
            break;
        case 2:
            p.TitolText = Tx(41592, "Factura");
            p.Tipus = tNumeric;
            p.Longitud = 7;
            break;
        case 3:
            p.TitolText = Tx(41550, "F.Factura");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 4:
            p.TitolText = Tx(41551, "Rbo");
            p.Tipus = tNumericPositiu;
            p.Longitud = 5;
            break;
        case 5:
            p.TitolText = Tx(41552, "Vencim.");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 6:
            p.TitolText = Tx(41553, "Cliente");
            p.Longitud = 10;
            break;
        case 7:
            p.TitolText = Tx(41554, "Nombre");
            p.AmpladaAutomatica = true;
            break;
        case 8:
            p.TitolText = Tx(41555, "Importe");
            p.Tipus = tMoneda;
            p.Longitud = 15;
            // Money with its two decimals and thousands, as every amount of the window.
            p.Decimals = 2;
            p.Formatat = true;
            break;
        default:
            break;
        }
    };
    DBGridRemeses->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        const QString serie = v.value(9).toString().trimmed();
        if (col == 1)
            text = serie == QLatin1String("*") ? Tx(41556, "Entregas a cuenta").left(3) : serie;
        else if (col == 6)
            text = (serie == QLatin1String("_") ? QStringLiteral("-") : QString()) +
                   QString::number(v.value(10).toLongLong());
    };
    DBGridRemeses->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    DBGridRemeses->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    DBGridRemeses->SetColor(kColorMarcs);
    DBGridRemeses->FiltreAfegit = QStringLiteral(
        "(R_IMP_COB = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND (R_REM_BCO <> '0000')))");
    DBGridRemeses->installEventFilter(this);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGridRemeses);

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
    if (DBGridRemeses->EstaBuscant()) {
        DBGridRemeses->CancelaBusqueda();
    } else if (DBGridRemeses->TeDades()) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("captionfinestra"), 41500);
        o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
        DBGridRemeses->IniciaBusqueda(o);
    }
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}

void TKDCBMC::RefrescaRemeses()
{
    if (!DBGridRemeses || !DBGridRemeses->Active())
        return;
    // Read again from the start: a treatment may have taken rows out of it.
    DBGridRemeses->SetActive(false);
    DBGridRemeses->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        if (!DBGridRemeses->Active() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
            DBGridRemeses->SetConnection(&GLOB().ThreadPrincipal->ConnexioEmpresa());
            DBGridRemeses->SetNomTaula(QStringLiteral("KDREV"));
            DBGridRemeses->SetKeyFieldNames(QStringLiteral("R_SERIE;R_NUM_FAC;R_FECH_FAC;R_LINEA;R_NUM_CLI"));
            DBGridRemeses->SetColCount(11);
            // The columns know their fields only once their properties are read: the order by
            // code and due date needs them.
            DBGridRemeses->AplicaColWidthsiTitols(-1);
            DBGridRemeses->SetColumnesOrdenades(QStringLiteral("0,5"));
            DBGridRemeses->SetActive(true);
        } else {
            DBGridRemeses->Refresca();
        }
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
    fMatriuClaus.clear();
    if (!DBGridRemeses || !DBGridRemeses->TeDades())
        return;
    const QString serie = DBGridRemeses->ObteValorDBFilaActiva(9).toString().trimmed();
    const QVariant numero = DBGridRemeses->ObteValorDBFilaActiva(2);
    const QVariant client = DBGridRemeses->ObteValorDBFilaActiva(10);
    const QVariant data = DBGridRemeses->ObteValorDBFilaActiva(3);
    if (serie.isEmpty() || numero.isNull())
        return;
    const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    if (serie == QLatin1String("*"))
        fMatriuClaus = {serie, QString::number(client.toLongLong()), FormataDataCurta(d)};
    else
        fMatriuClaus = {serie, QString::number(numero.toLongLong()), FormataDataCurta(d)};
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
