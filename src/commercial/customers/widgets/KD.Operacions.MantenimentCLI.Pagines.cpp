// The customer window: building its pages.
#include "KD.Operacions.MantenimentCLI.h"

#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Tercers.PaginaDades.h"
#include "KD.Tractaments.KDARPE.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.System.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QToolButton>
#include "KD.Operacions.MantenimentCLI.Intern.h"

using namespace KDCLMFIntern;

// Builds the data page in order: identity fields, sales blocks, then one last field placed from
// where the identity block ended. The fields are registered in fCamps, and the controls other
// methods need are kept as members.
void TKDCLMF::ConstrueixPaginaDades()
{
    QWidget* p = PanellPrincipal;
    const kdtercers::tKDIdentitat identitat = kdtercers::ConstrueixIdentitat(
        fCamps, p,
        {.Prefix = QStringLiteral("C_"), .Telefon = QStringLiteral("C_TELEFONO"), .Persona = 32005, .Idioma = 32006,
         .Domicili = 32007, .Localitat = 32008, .Pais = 32009, .Telefon1 = 32010, .Fax = 32011, .EMail = 32012, .Web = 32013,
         .NomFiscal = 32014, .Nif = 32015, .Subcompte = 32016, .Divisa = 32017, .Comentari = 32033});
    ImatgeWeb = identitat.ImatgeWeb;
    // The window receives the image's events before the image does, so its clicks can be handled
    // in the window's own event filter.
    ImatgeWeb->installEventFilter(this);
    // A tax id another customer already has is told once per customer when it is typed; saving
    // goes on.
    fNif.AvisaRepetit = [this](const QString& parNif) { ComprovaNifRepetit(parNif); };
    fNif.NomesSiCanvia = true;
    // fNif is handed over once its callback and its option are set.
    kdtercers::PreparaNif(*this, identitat.Nif, fNif);

    // The numbers are text identifiers for the labels, and the two names are object names.
    // AplicaVenedor lets the shared block call back into this window when a salesperson's data has
    // to be applied.
    const kdtercers::tKDBlocsVenda blocs{
        .Condicions = 32018, .Tarifa = 32019, .Iva = 32020, .Marge = 32021, .DtoGeneral = 32024, .DtoPP = 32025, .Irpf = 32026,
        .Credit = 32027, .SistemaFacturacio = 32028, .Serie = 32029, .Copies = 32030, .Venedor = 32031, .Grup = 32032,
        .ImpostEspecial = 32200, .Enviament = 32043, .NomEnviament = 32044, .DomiciliEnviament = 32045,
        .LocalitatEnviament = 32046, .AlbaraValorat = 32047, .Magatzem = 32048, .Ruta = 32049, .Ports = 32050,
        .Cobraments = 32051, .FormaCobrament = 32052, .DiesPagament = 32053, .Remesa = 32056, .VacancesInici = 32054,
        .VacancesFi = 32055, .Iban = 32057, .Bic = 32058, .Entitat = 32059, .NomSistemaFacturacio = QStringLiteral("COMBOSISTFAC"),
        .NomFormaCobrament = QStringLiteral("FormaCobro"),
        .AplicaVenedor = [this](const QString& parVenedor) { AplicaDadesVenedor(parVenedor); }};
    const kdtercers::tKDControlsVenda controls = kdtercers::ConstrueixBlocsVenda(fCamps, p, blocs);
    // ComboTarifa is more than a field of this page: the movements grid reads the price list from
    // it through the callback given in ConstrueixPaginaMoviments.
    ComboTarifa = controls.Tarifa;
    ComboClIva = controls.ClasseIva;
    ComboSistFac = controls.SistemaFacturacio;
    CBImpEsp = controls.ImpostEspecial;
    CBAlbValorado = controls.AlbaraValorat;
    fMarges = controls.Marges;
    controls.Credit->OnObteColors = [](tZ72Edit* e, TColor& font, TColor&) {
        // A negative whole part is an active limit.
        if (e->TextAsCurrency().units() / Money::Scale < 0)
            font = 255;
    };
    // The callback keeps the BIC in step with the IBAN through ActualitzaBICDesDeIBAN.
    kdtercers::PreparaIBAN(*this, controls.Iban, [this] { ActualitzaBICDesDeIBAN(); }, false, false);
    fCamps.Afegeix(p, "UltimEdit", "C_CLAVE", tNumeric, 3, 0, 16, identitat.Y + 24, 150, 50, 32034, "Clave Selección");
    // Runs last, when all the editors of the panel, UltimEdit included, already exist.
    kdtercers::AjustaAlcadaEditors(*this, p);
}

// Builds the summary under the data fields: a read-only grid with a heading column, last year and
// this year, and five information marks that start hidden. It draws on PanellPrincipal, so that
// panel must exist.
void TKDCLMF::ConstrueixResum()
{
    GridMant = new tZ72StringGrid(PanellPrincipal);
    GridMant->setObjectName(QStringLiteral("GridMant"));
    GridMant->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    GridMant->setFocusPolicy(Qt::NoFocus);
    // The grid asks this callback for the look of its cells, so widths, titles and colours are
    // decided here and not stored per cell. The titles are looked up on each request.
    GridMant->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Editable = false;
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        // Without the global object there is no configured colour, and the fixed light yellow is
        // used instead.
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        if (col == 0) {
            p.AmpladaPixelsForcada = 151;
            p.FontName = QStringLiteral("QuenterbolixPR9");
            p.TitolText = QString();
        } else {
            p.AmpladaPixelsForcada = 131;
            p.Alineacio = tZ72alcDreta;
            p.TitolText = col == 1 ? Text(32036, "Año anterior") : Text(32037, "Este año");
        }
    };
    GridMant->SetColCount(3);
    GridMant->SetRowCount(5);
    GridMant->SetScrollBarsVerticals(false);
    // The three columns take 151 + 131 + 131 = 413 pixels, which leaves 11 of the 424 for borders
    // and lines. Widening a column means widening this too, as the vertical scroll bar is off.
    GridMant->setGeometry(500, 480, 424, 136);
    // The position in PanellsInfo follows the order of these names: 0 is the turnover mark and 4
    // the last one. The list must keep as many names as the loop has turns.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(PanellPrincipal);
        l->setObjectName(QStringList{QStringLiteral("PanellInfo_Actual_Facturacio"), QStringLiteral("PanellInfo_Actual_Benefici"),
                                     QStringLiteral("PanellInfo_Actual_Risc"), QStringLiteral("PanellInfo_Actual_Impagats"),
                                     QStringLiteral("PanellInfo_Actual_Ultima")}
                             .at(i));
        l->setText(QStringLiteral("ⓘ"));
        l->setCursor(Qt::PointingHandCursor);
        l->setVisible(false);
        // A QLabel has no clicked signal, so the window catches the mouse through its event
        // filter.
        l->installEventFilter(this);
        PanellsInfo << l;
    }
}

void TKDCLMF::ConstrueixPaginaMoviments()
{
    FullMoviments = new QWidget;
    FullMoviments->setObjectName(QStringLiteral("FullMoviments"));
    FullMoviments->setAutoFillBackground(true);
    // Inserting at the index of EdGlo puts the page just before it and moves EdGlo one place on.
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullMoviments, Text(32069, "Detalle"));
    const kdtercers::tKDPaginaHistoric pagina = kdtercers::ConstrueixPaginaHistoric(
        FullMoviments, QStringLiteral("NumeroNomEmpresa"), 954, QStringLiteral("ImatgeFiltratMoviments"), QStringLiteral("GridMovim"),
        954, 400, [this] { ImatgeFiltratMovimentsClick(); }, [this] { RefrescaBotonsSegonsPosicio(); },
        [this] {
            // The callback bypasses the button itself, so it repeats the enabled check. Without it
            // the action could run in a state where the button is disabled.
            if (BotoF2->isEnabled())
                BotoF2Click();
        });
    NumeroNomEmpresa = pagina.Titol;
    ImatgeFiltratMoviments = pagina.IconaFiltre;
    GridMovim = pagina.Grid;
    kdtercers::PreparaGridLinies(GridMovim, kColumnesMoviments,
                                 {.Data = 32070, .Lletra = 32071, .Document = 32072, .Codi = 32073, .Descripcio = 32074,
                                  .Magatzem = 32075, .Quantitat = 32076, .PreuNet = 32077, .Import = 32078},
                                 [this](int& parTarifa) {
                                     // With no record loaded there is no price list to give, and
                                     // false tells the grid code so.
                                     if (!BackEnd() || !BackEnd()->Taula)
                                         return false;
                                     // The value is read when the grid asks, so it follows the
                                     // customer shown at that moment. A blank or non-numeric code
                                     // gives 0.
                                     parTarifa = ComboTarifa->ValorFitxer().trimmed().toInt();
                                     return true;
                                 });
    // The two buttons lead to the handlers that change fNumAnysEnrera and reload this page.
    kdtercers::CreaBotonsAny(this, BotoAnyAnterior, BotoAnySeguent, [this] { BotoAnyAnteriorClick(); },
                             [this] { BotoAnySeguentClick(); });
}

// Builds the registers page, placed right after Mant. It shares the title, filter icon and grid
// layout of the movements page, but describes its columns itself.
void TKDCLMF::ConstrueixPaginaRegistres()
{
    FullRegistres = new QWidget;
    FullRegistres->setObjectName(QStringLiteral("FullRegistres"));
    FullRegistres->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(Mant) + 1, FullRegistres, Text(32207, "Registros"));
    const kdtercers::tKDPaginaHistoric pagina = kdtercers::ConstrueixPaginaHistoric(
        FullRegistres, QStringLiteral("NumeroNomRegistres"), 954, QStringLiteral("ImatgeFiltratRegistres"),
        QStringLiteral("DBGridRegistres"), 403 + 18, 400, [this] { ImatgeFiltratRegistresClick(); },
        [this] { RefrescaBotonsSegonsPosicio(); },
        [this] {
            if (BotoF2->isEnabled())
                BotoF2Click();
        });
    NumeroNomRegistres = pagina.Titol;
    ImatgeFiltratRegistres = pagina.IconaFiltre;
    DBGridRegistres = pagina.Grid;
    DBGridRegistres->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col,
                                                      const QVariantList&, const QVariantList& valors) {
        static const char* const camps[] = {"G_REGISTRO", "G_F_COMPRA", "G_F_ALTA", "G_F_BAJA"};
        // The column is held within 0 to 3, so an unexpected one, such as -1, reads the first name
        // and never falls outside the table.
        p.CampTaula = QString::fromLatin1(camps[qBound(0, col, 3)]);
        p.Editable = false;
        // The cancellation date is column 3 and is not shown, but it remains a grid column because
        // the row colour below depends on its value.
        p.Visible = col < 3;
        p.Ordenable = tZ72Co_Si;
        switch (col) {
        case 0: p.TitolNumIdioma = 32209; p.TitolText = QStringLiteral("Registro"); p.Longitud = 23; break;
        case 1: p.TitolNumIdioma = 32210; p.TitolText = QStringLiteral("F.Compra"); p.Tipus = tData; p.Longitud = 8; break;
        case 2: p.TitolNumIdioma = 32211; p.TitolText = QStringLiteral("F.Alta"); p.Tipus = tData; p.Longitud = 8; break;
        default: p.TitolNumIdioma = 32212; p.TitolText = QStringLiteral("F.Baja"); p.Tipus = tData; p.Longitud = 8; break;
        }
        // Cancelled registers light red, active ones light green.
        const bool ambRegistre = !valors.value(0).toString().trimmed().isEmpty();
        // A row counts as cancelled only with a valid date in column 3. A register with 10 May
        // 2023 there turns 0xD5D5FF, light red as the low byte is red. With a null or missing date
        // it turns 0xD5FFD5.
        const bool baixa = valors.size() > 3 && !valors.value(3).isNull() && valors.value(3).toDate().isValid();
        if (ambRegistre)
            p.ColorFons = baixa ? TColor(0xD5D5FF) : TColor(0xD5FFD5);
        else
            p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
    };
    // Four columns, counting the hidden date. The switch, the field names and the colour test all
    // rely on that number and order, so they must change together.
    DBGridRegistres->SetColCount(4);
}

// Builds the balances page and keeps the five widgets that PaginaSaldos later passes to the shared
// code for clearing and filling. No figures are loaded here: that is left to
// CarregaSaldosComptables.
void TKDCLMF::ConstrueixPaginaComptabilitat()
{
    FullComptabilitat = new QWidget;
    FullComptabilitat->setObjectName(QStringLiteral("FullComptabilitat"));
    FullComptabilitat->setAutoFillBackground(true);
    // This also goes just before EdGlo, so whichever of this page and the movements page is built
    // later ends up nearer to EdGlo.
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullComptabilitat, Text(32089, "Saldos Contables"));
    const kdtercers::tKDPaginaSaldos pagina =
        kdtercers::ConstrueixPaginaSaldos(FullComptabilitat, kTextsSaldos, false, false);
    NumeroNomSubcompte = pagina.Titol;
    LExercicisTitol1 = pagina.TitolAnterior;
    LExercicisTitol2 = pagina.TitolActual;
    DetallGrid = pagina.Grid;
    TotalsSaldos = pagina.Totals;
}
