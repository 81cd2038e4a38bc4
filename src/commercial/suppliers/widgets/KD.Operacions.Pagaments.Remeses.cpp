// The payments window: the remittances page.
#include "KD.Operacions.Pagaments.h"

#include "KD.Operacions.Pagaments.Intern.h"

using namespace KDPAMPIntern;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

// --- Remittances page --------------------------------------------------------------------------

void TKDPAMP::PreparaGridRemeses()
{
    auto* l = new QVBoxLayout(PaginaRemeses);
    auto* titol = new QLabel(Tx(41057, "Recibos pendientes de pago"));
    titol->setObjectName(QStringLiteral("TitolRemeses"));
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
    static const char* const kCamps[] = {"R_REM_BCO", "*R_SERIE", "R_NUM_FAC", "R_FECH_FCO", "R_LINEA",    "R_VEN_REC",
                                         "*R_NUM_PRO", "R_NOM_PRO", "R_IMP_REC", "R_SERIE",   "R_NUM_PRO", "R_FECH_FAC"};
    DBGridRemeses->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                    const QVariantList&) {
        p.CampTaula = QString::fromLatin1(kCamps[std::clamp(col, 0, 11)]);
        p.Editable = false;
        p.Visible = col < 9;
        switch (col) {
        case 0:
            p.TitolText = Tx(41045, "Remesa");
            p.Longitud = 4;
            p.AmpladaPixelsForcada = 49;
            p.Editable = PotModificar();
            break;
        case 1:
            p.TitolText = Tx(41046, "Serie");
            p.Longitud = 3;
            break;
        case 2:
            p.TitolText = Tx(41079, "Recepción");
            p.Tipus = tNumeric;
            p.Longitud = 7;
            break;
        case 3:
            p.TitolText = Tx(41047, "Fecha Fra.");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 4:
            p.TitolText = Tx(41048, "Recibo");
            p.Tipus = tNumericPositiu;
            p.Longitud = 4;
            break;
        case 5:
            p.TitolText = Tx(41049, "Vencimiento");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 6:
            p.TitolText = Tx(41050, "Proveedor");
            p.Longitud = 7;
            break;
        case 7:
            p.TitolText = Tx(41051, "Nombre");
            p.AmpladaAutomatica = true;
            break;
        case 8:
            p.TitolText = Tx(41052, "Importe");
            p.Tipus = tMoneda;
            p.AmpladaPixelsForcada = 112;
            break;
        default:
            break;
        }
    };
    DBGridRemeses->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        const QString serie = v.value(9).toString().trimmed();
        if (col == 1)
            text = serie == QLatin1String("*") ? Tx(41556, "Anticipo").left(3) : serie;
        else if (col == 6)
            text = (serie == QLatin1String("_") ? QStringLiteral("-") : QString()) +
                   QString::number(v.value(10).toLongLong());
    };
    DBGridRemeses->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    DBGridRemeses->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    DBGridRemeses->SetColor(kColorMarcs);
    DBGridRemeses->FiltreAfegit = QStringLiteral(
        "(R_IMP_PAG = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND (R_REM_BCO <> '0000')))");
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGridRemeses);
    // The page lists unpaid receipts only, so a code typed here is four digits (codes beginning
    // "AA" belong to paid receipts), as in the receipts grid.
    DBGridRemeses->OnShowEditor = [this](tZ72DBGrid*, tZ72InplaceDBEdit* parEdit) {
        if (!parEdit)
            return;
        parEdit->ValidacioReferenciadaPerCamp = [this](const QString&, bool parNomesExpressio, QString&,
                                                       QString& parValor, bool parMissatges) {
            if (parNomesExpressio || DBGridRemeses->ColumnaActiva() != 0)
                return true;
            parValor = parValor.trimmed().toUpper();
            if (RemesaValida(parValor, tvNormal, false))
                return true;
            if (parMissatges)
                Missatge(41569, QString(), 0, 41000);
            return false;
        };
    };
}

void TKDPAMP::RefrescaRemeses()
{
    if (!DBGridRemeses || !DBGridRemeses->Active())
        return;
    DBGridRemeses->SetActive(false);
    DBGridRemeses->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        if (!DBGridRemeses->Active() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
            DBGridRemeses->SetConnection(&GLOB().ThreadPrincipal->ConnexioEmpresa());
            DBGridRemeses->SetNomTaula(QStringLiteral("KDREC"));
            DBGridRemeses->SetKeyFieldNames(QStringLiteral("R_SERIE;R_NUM_FAC;R_LINEA;R_FECH_FAC;R_NUM_PRO"));
            DBGridRemeses->SetColCount(12);
            DBGridRemeses->AplicaColWidthsiTitols(-1);
            DBGridRemeses->SetColumnesOrdenades(QStringLiteral("0,5"));
            DBGridRemeses->SetActive(true);
        } else {
            RefrescaRemeses();
        }
        fPaginaAnterior = 1;
        fPosicioP = tKDPAMPPosicio::Botons;
        RefrescaBotonsSegonsPosicio();
        DBGridRemeses->setFocus();
        return;
    }
    if (fPaginaAnterior == 1) {
        fPaginaAnterior = 0;
        fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        if (fMatriuClaus.size() == 3) {
            const QStringList clau = fMatriuClaus;
            fMatriuClaus.clear();
            if (clau[0] == QLatin1String("*")) {
                Codi->setText(clau[1]);
                CarregaAnticips(clau[1]);
            } else {
                PosicionarRebut(clau[0], clau[1], DataText(clau[2]));
            }
            PosaPosicio(tKDPAMPPosicio::Botons);
            return;
        }
        PosaTotEnBlanc();
        Codi->setFocus();
        return;
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::AnotaClauRemesa()
{
    fMatriuClaus.clear();
    if (!DBGridRemeses || !DBGridRemeses->TeDades())
        return;
    const QString serie = DBGridRemeses->ObteValorDBFilaActiva(9).toString().trimmed();
    const QVariant numero = DBGridRemeses->ObteValorDBFilaActiva(2);
    const QVariant proveidor = DBGridRemeses->ObteValorDBFilaActiva(10);
    const QVariant data = DBGridRemeses->ObteValorDBFilaActiva(11);
    if (serie.isEmpty() || numero.isNull())
        return;
    const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    if (serie == QLatin1String("*"))
        fMatriuClaus = {serie, QString::number(proveidor.toLongLong()), FormataDataCurta(d)};
    else
        fMatriuClaus = {serie, QString::number(numero.toLongLong()), FormataDataCurta(d)};
}

void TKDPAMP::BotoF2Click()
{
    if (PageControl->currentWidget() != PaginaRemeses) {
        // At the supplier code the supplier file opens on the supplier typed.
        if (fPosicioP == tKDPAMPPosicio::Codi && Boto(QStringLiteral("BotoF2")).Actiu)
            TKDPRMF::KDMostraProveidor(Codi->text());
        else if (fPosicioP == tKDPAMPPosicio::Botons && fEstatP == tKDPAMPEstat::Mostra &&
                 NivellAccesOperacio(OperacioPagaments) != AcNingun) {
            ImprimeixXecs(tKDModeImpressioXecs::Correspondencia);
            BotoF2->SetTagNumEnllac(0);
        }
        return;
    }
    AnotaClauRemesa();
    if (fMatriuClaus.size() != 3)
        return;
    fPaginaAnterior = 1;
    PageControl->setCurrentWidget(Mant);
}

void TKDPAMP::BotoF3Click()
{
    if (PageControl->currentWidget() != PaginaRemeses)
        return;
    if (DBGridRemeses->EstaBuscant()) {
        DBGridRemeses->CancelaBusqueda();
    } else if (DBGridRemeses->TeDades()) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("captionfinestra"), 41000);
        o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
        DBGridRemeses->IniciaBusqueda(o);
    }
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}
