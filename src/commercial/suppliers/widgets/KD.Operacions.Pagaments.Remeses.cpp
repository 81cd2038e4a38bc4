// The payments window: the remittances page.
#include "KD.Operacions.Pagaments.h"

#include "KD.Operacions.Pagaments.Intern.h"

using namespace KDPAMPIntern;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

// --- Remittances page --------------------------------------------------------------------------

namespace {

// The payments' side of the remittances page: the unpaid purchase receipts.
const tKDDefinicioRemeses& RemesesPagaments()
{
    // The key's date is the reception's (the last field), not the supplier's invoice date shown.
    static const tKDDefinicioRemeses d{
        .Titol = TextRemeses(41057, "Recibos pendientes de pago"),
        .NomTitol = QStringLiteral("TitolRemeses"),
        .Color = kColorMarcs,
        .Taula = QStringLiteral("KDREC"),
        .Claus = QStringLiteral("R_SERIE;R_NUM_FAC;R_LINEA;R_FECH_FAC;R_NUM_PRO"),
        .Camps = QStringLiteral("R_REM_BCO *R_SERIE R_NUM_FAC R_FECH_FCO R_LINEA R_VEN_REC *R_NUM_PRO R_NOM_PRO "
                                "R_IMP_REC R_SERIE R_NUM_PRO R_FECH_FAC")
                     .split(u' '),
        .Titols = {TextRemeses(41045, "Remesa"), TextRemeses(41046, "Serie"), TextRemeses(41079, "Recepción"),
                   TextRemeses(41047, "Fecha Fra."), TextRemeses(41048, "Recibo"), TextRemeses(41049, "Vencimiento"),
                   TextRemeses(41050, "Proveedor"), TextRemeses(41051, "Nombre"), TextRemeses(41052, "Importe")},
        .LongitudRebut = 4, .LongitudTercer = 7, .AmpladaImport = 112, .CampLiquidat = QStringLiteral("R_IMP_PAG"),
        .TextAnticip = "Anticipo", .ColumnaDataClau = 11};
    // Camps has twelve fields and Titols nine, so the last three, R_SERIE, R_NUM_PRO and
    // R_FECH_FAC, carry no title. Counting from 0, R_FECH_FAC is number 11, the value of
    // ColumnaDataClau; a field added before it means changing that index. The definition is built
    // on the first call and shared by the functions that create, open and read the grid.
    return d;
}

}  // namespace

void TKDPAMP::PreparaGridRemeses()
{
    DBGridRemeses = CreaGridRemeses(
        PaginaRemeses, RemesesPagaments(), [this] { return PotModificar(); },
        [this] { RefrescaBotonsSegonsPosicio(); });
    // The page lists unpaid receipts only, so a code typed here is four digits (codes beginning
    // "AA" belong to paid receipts), as in the receipts grid.
    DBGridRemeses->OnShowEditor = [this](tZ72DBGrid*, tZ72InplaceDBEdit* parEdit) {
        if (!parEdit)
            return;
        parEdit->ValidacioReferenciadaPerCamp = [this](const QString&, bool parNomesExpressio, QString&,
                                                       QString& parValor, bool parMissatges) {
            // Only column 0, the remittance code, is checked here; other columns and
            // expression-only checks are accepted as they come.
            if (parNomesExpressio || DBGridRemeses->ColumnaActiva() != 0)
                return true;
            // parValor is a reference, so the trimmed, capitalised code is what goes back to the
            // editor.
            parValor = parValor.trimmed().toUpper();
            if (RemesaValida(parValor, tvNormal, false))
                return true;
            // The message depends on parMissatges, so a silent check still refuses the code but
            // shows nothing.
            if (parMissatges)
                Missatge(41569, QString(), 0, 41000);
            return false;
        };
    };
}

void TKDPAMP::RefrescaRemeses()
{
    if (RellegeixGridRemeses(DBGridRemeses))
        RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        // When ObreGridRemeses returns false the rows are reread instead, so the page doesn't go
        // on showing old data.
        if (!ObreGridRemeses(DBGridRemeses, RemesesPagaments()))
            RefrescaRemeses();
        fPaginaAnterior = 1;
        fPosicioP = tKDPAMPPosicio::Botons;
        RefrescaBotonsSegonsPosicio();
        DBGridRemeses->setFocus();
        return;
    }
    if (fPaginaAnterior == 1) {
        // Reset before loading, because PosicionarRebut and CarregaAnticips select the Mant page
        // themselves and must not be taken for another return from the remittances.
        fPaginaAnterior = 0;
        fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        // The key noted by AnotaClauRemesa has three parts. With "*" first, the second is a
        // supplier and its advances are loaded; otherwise they are series, reception number and
        // date, as in "A", "125", "03/02/2021".
        if (fMatriuClaus.size() == 3) {
            // The key is copied and cleared first, so it serves for one return only. Coming back
            // without a key empties the window and starts at the supplier code.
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
    fMatriuClaus = ClauRemesaActiva(DBGridRemeses, RemesesPagaments());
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
    // Without a complete key there is no receipt to open, so the user stays on the remittances
    // page.
    if (fMatriuClaus.size() != 3)
        return;
    // Marks the change of page as a return from the remittances; CanviPagina loads the noted key
    // only when it finds 1 here.
    fPaginaAnterior = 1;
    PageControl->setCurrentWidget(Mant);
}

void TKDPAMP::BotoF3Click()
{
    if (PageControl->currentWidget() != PaginaRemeses) {
        if (fPosicioP != tKDPAMPPosicio::Codi || !Boto(QStringLiteral("BotoF3")).Actiu)
            return;
        const QString triat = BuscaProveidor();
        if (!triat.isEmpty()) {
            Codi->setText(triat);
            // The supplier picked follows the same path as one typed by hand, so the header is
            // filled in one place.
            CodiEnter();
        }
        return;
    }
    // On the remittances page the same button switches the grid's search on or off, and the
    // buttons are refreshed to match.
    CommutaCercaRemeses(DBGridRemeses, 41000, TagDretAccesFinestra);
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}
