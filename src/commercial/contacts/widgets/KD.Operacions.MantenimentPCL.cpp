/*
 * Keeps the pre-customer record: a back end numbers, writes and deletes rows of KDPCL, and a
 * window shows one record with its tasks and its document lines. A record read or saved refreshes
 * the last contact and last quotation panel and then the history page on show, while a page change
 * goes back to the current year before loading. The history pages share one count of years back,
 * two flags for an older year and two spare connections, one for the year shown and one to probe
 * the year before it. Grids are deactivated before their connection is changed or closed. Button
 * states are worked out from the page, the record state and the rights, so methods that change any
 * of these end by asking for a button refresh.
 */
#include "KD.Operacions.MantenimentPCL.h"

#include "KD.Tercers.Historic.h"
#include "KD.Tercers.Regles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Defs.Preclients.h"
#include "KD.Llistes.PreClients.KDPCFX.h"
#include "KD.Llistes.Preclients.KDVEMP.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Informes.Contactes.h"
#include "KD.Operacions.Contactes.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Tercers.Fitxer.h"
#include "KD.Tercers.Formulari.h"
#include "KD.Tercers.Contactes.h"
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
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Tractaments.ImportacioDades.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QToolButton>

TKDPCMF* KDPCMF = nullptr;

namespace {

// Gives null until the global object exists, so each caller tests the result before it reads a
// setting or a connection.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// Height of the contacts grid with and without the detail frame under it.
constexpr int kAlcadaGridContactes = 400;
constexpr int kAlcadaGridAmbDetall = 300;

// Columns of the lines grid: hidden values first, then the visible ones.
enum ColLinia {
    // The order is a contract: kCampsLinies is indexed by these values, and the sort text built in
    // RefrescaMoviments uses them as column numbers. A column inserted here needs its field name
    // at the same position there.
    clCanal, clSerie, clNumDoc, clNumAlb, clLinia, clDto, clDtoGen, clQuantitat, clPreu, clTipusIva,
    clData, clLletra, clDocument, clCodi, clDescripcio, clMagatzem, clQuantitatV, clPreuNet, clImport, clNombre
};
// Entry i is the field of column i. The empty entries are columns without a field of their own:
// clTipusIva, clLletra, clDocument, clPreuNet and clImport. L_CANTIDAD appears twice, at 7 for the
// hidden value and at 16 for the visible column.
const char* const kCampsLinies[] = {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_NUM_ALB", "L_LINEA", "L_DTO", "L_DTO_GEN",
                                    "L_CANTIDAD", "L_P_UNIT", "", "L_FECH_DOC", "", "", "L_CODIGO", "L_DESCRIP",
                                    "ALMACEN", "L_CANTIDAD", "", ""};
// The members are filled by position, so the order must follow the structure and not the enum:
// clTipusIva is skipped between clPreu and clData. The last two values are the column count and
// the field table.
const kdtercers::tKDColumnesLinies kColumnesLinies{
    clCanal,  clSerie,    clNumDoc, clNumAlb,     clLinia,    clDto,        clDtoGen,  clQuantitat, clPreu,   clData,
    clLletra, clDocument, clCodi,   clDescripcio, clMagatzem, clQuantitatV, clPreuNet, clImport,    clNombre, kCampsLinies};
// Columns of the contacts grid.
const char* const kCampsContactes[] = {"X_NUMERO", "X_FECHA_F", "X_HORA_F", "X_HORA_I", "X_STATUS", "X_TAREA",
                                       "X_TIP_DEST", "X_FECHA_I", "X_HORA_I_FMT", "X_USUARIO", "X_TAREA_DESC",
                                       "X_STATUS_DESC", "X_ASUNTO"};
// Number of columns read from the query, 0 to 12. Index 13 is one past them and is the calculated
// duration, so this constant serves both as a count and as that column's number.
constexpr int kColsContactes = 13;

// Takes a date or a date with time, since the column type can vary. A null or invalid value gives
// an empty text, and OmpleInfoUltims relies on that to blank a cell and hide the quotation icon.
QString DataCurta(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Back end

tKDPCMF_B::tKDPCMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDPCL");
}

// The table name is set again before the base opens it, so the opening does not depend on what
// NomTaula held since the constructor.
void tKDPCMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDPCL");
    TZ72MANTRF_B::ObraTaules();
}

// Creates the record in one of two ways. A typed number is checked against the range and goes
// straight to the base; a blank one goes through the shared numbering, which calls the base
// creation through a lambda. Before either, a company without a fixed first number gets one from
// this record.
bool tKDPCMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    // Emptied on each attempt, because the window treats a filled text together with bdErr_Otro as
    // a failure to fix the first number. A text left from an earlier attempt would hide the base
    // message for a different error.
    ErrorPrimerNumero.clear();
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (!codi)
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    // Every refusal made here blames the number field and returns false, so a check can report its
    // error and leave in one statement.
    const auto falla = [&](tZ72BDError parError) {
        parTipusError = parError;
        parCampError = QStringLiteral("Codi");
        return false;
    };
    tZ72DadesDeThread& t = Context();
    // The settings are refreshed before I_NPRECLI is read, so the decision on whether a first
    // number is already fixed is not made on values loaded earlier. A blank or non-numeric setting
    // gives 0, which means not fixed.
    t.RefrescaValorsTaulaINI();
    int primer = t.ValorINI(QStringLiteral("I_NPRECLI")).toString().trimmed().toInt();
    const QString text = codi->TextSenseFormat().trimmed();
    if (primer <= 0) {
        // The first pre-customer fixes where their range starts.
        primer = PrimerNumeroPreclientCalculat(Taula->Connexio());
        // A blank number takes the calculated start, a typed one becomes the start itself. With a
        // calculated start of 500, typing 620 fixes the range at 620, and typing 320 is refused as
        // below the minimum. Both limits are tested before anything is stored.
        const int candidat = text.isEmpty() ? primer : text.toInt();
        if (candidat > NumeroMaximPreclient)
            return falla(bdErr_ClaveMaximaSuperada);
        if (candidat < primer)
            return falla(bdErr_ClaveMinimaNoSuperada);
        if (!FixaPrimerNumeroPreclient(t, candidat, &ErrorPrimerNumero))
            return falla(bdErr_Otro);
        // The editor receives the number but the local text stays blank, so this case still goes
        // on to AltaNumerada below and gets its retry when the key is already taken.
        if (text.isEmpty())
            codi->setText(QString::number(candidat));
    }
    if (!text.isEmpty()) {
        const qlonglong n = text.toLongLong();
        if (n > NumeroMaximPreclient)
            return falla(bdErr_ClaveMaximaSuperada);
        if (n < primer)
            return falla(bdErr_ClaveMinimaNoSuperada);
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    // A number another workstation takes meanwhile is refused as a repeated key: the next free one.
    return kdtercers::AltaNumerada(
        Taula->Connexio(), NumeracioPreclients(primer), codi,
        [&] { return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError); }, parCampError,
        parTipusError);
}

// The country name is put on the record before the base writes it; after the write it would no
// longer travel with this save.
bool tKDPCMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    kdtercers::PosaNomPais(parLlistaObj, Taula.get(), QStringLiteral("C_PAIS"));
    return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

// Deletes the record and turns a foreign key refusal into a message that says which use of the
// pre-customer prevents it. Errors of another kind are passed on unchanged.
bool tKDPCMF_B::Esborra()
{
    // Read before the deletion is tried, so the number is at hand in the handler whatever the
    // table's current record is by then.
    const int numero = Taula->FieldByName(QStringLiteral("C_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
        if (!e.message().toUpper().contains(QLatin1String("FOREIGN")))
            throw;
        // Zero means no reason found. The lookup has its own handler, so if it fails too the text
        // stays 0, and the throw below raises the original deletion error again, not the lookup's.
        int text = 0;
        try {
            text = MotiuNoEsborratPreclient(Taula->Connexio(), numero);
        } catch (const Exception&) {
        }
        // A key none of the three tables explains: the engine's own words.
        if (text == 0)
            throw;
        throw Exception(TextIdiomaOReserva(text, TextMotiuNoEsborratPreclient(text)));
    }
}

// ---------------------------------------------------------------------------------------------
// Window

TKDPCMF::TKDPCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDPCMF"));
    ColorMarcs = ColorMarcsPreclients;
    PosaTag(this, TextCaptionPreclients);
    // The window is the owner of the back end, so nothing here deletes it. ExecutaAlta and
    // MostraErrorGravacio cast BackEnd() to tKDPCMF_B without a test, so a back end of another
    // class must not be set in its place.
    SetBackEnd(new tKDPCMF_B(this));

    Codi->CampTaula = QStringLiteral("C_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    Codi->SetMaxLength(5);
    Codi->Longitud = 5;
    Descrip->CampTaula = QStringLiteral("C_EMPRESA");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->Majuscules = false;

    ConstrueixPaginaDades();
    ConstrueixInfo();
    ConstrueixPaginesHistoric();

    // The signal covers the whole application, hence the isAncestorOf tests that leave out other
    // windows. Passing this window as context drops the connection when the window is destroyed.
    // One handler serves four needs: the last editor, the account number on entry, the bank data
    // on leaving it and the agent's rules on leaving the code.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAntic, QWidget* parNou) {
        if (parNou && isAncestorOf(parNou) && qobject_cast<tZ72Edit*>(parNou)) {
            // Remembered because a click on a button may take the focus away: the margin copy
            // still needs to know which editor the user was in. Focus on something other than an
            // editor leaves the old value.
            fUltimEnfocat = parNou;
            // The account number as it was on entry, kept so that CompletaBICDeIBAN can hand it
            // over beside the current one when the field is left.
            if (parNou->objectName() == QLatin1String("CCC_BCO"))
                fIBANAlEntrar = static_cast<tZ72Edit*>(parNou)->text().trimmed();
        }
        if (parAntic && parAntic->objectName() == QLatin1String("CCC_BCO") && isAncestorOf(parAntic))
            CompletaBICDeIBAN();
        // Leaving the number with a record open applies the agent's rules again, so the series,
        // route and warehouse locks match the agent now on the form.
        if (parAntic == Codi && parNou && isAncestorOf(parNou) && fEstat != etBuit)
            AplicaDadesVenedor(Edit("NUM_VEN")->TextSenseFormat().trimmed());
        if (parNou && isAncestorOf(parNou))
            RefrescaBotonsSegonsPosicio();
    });
}

TKDPCMF::~TKDPCMF() { TancaConnexionsHistoric(); }

QString TKDPCMF::Text(int parId, const char* parReserva) const { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

tZ72Edit* TKDPCMF::Edit(const char* parNom) const { return findChild<tZ72Edit*>(QString::fromLatin1(parNom)); }

// A blank or non-numeric code gives 0, so callers that need a real record test the code text or
// the state first.
int TKDPCMF::NumeroPreclient() const { return Codi->TextSenseFormat().trimmed().toInt(); }

// Builds the data page from the shared blocks for customers and similar records. The order
// matters: the identity block returns the height where the selection key goes, and the sales
// blocks return the combos, check boxes and margin editors that other methods use through members.
void TKDPCMF::ConstrueixPaginaDades()
{
    QWidget* p = PanellPrincipal;
    // The sub-account is kept but not shown: the currency takes its row.
    const kdtercers::tKDIdentitat identitat = kdtercers::ConstrueixIdentitat(
        fCamps, p,
        {.Prefix = QStringLiteral("C_"), .Telefon = QStringLiteral("C_TELEFONO"), .Persona = 31505, .Idioma = 31506,
         .Domicili = 31507, .Localitat = 31508, .Pais = 31509, .Telefon1 = 31510, .Fax = 31511, .EMail = 31512, .Web = 31513,
         .NomFiscal = 31514, .Nif = 31515, .Subcompte = 31516, .Divisa = 31517, .Comentari = 31533, .SenseSubcompte = true});
    ImatgeWeb = identitat.ImatgeWeb;
    // Hidden until a record with a web address is read; NotificacioLecturaRegistre decides it for
    // each record. The image has no click signal in use, so its clicks arrive through eventFilter.
    ImatgeWeb->setVisible(false);
    ImatgeWeb->installEventFilter(this);
    fNif.AvisaRepetit = [this](const QString& parNif) { AvisaNifRepetit(parNif); };
    fNif.BuitNomesBusca = true;
    fNif.AcceptaMantingut = true;
    kdtercers::PreparaNif(*this, identitat.Nif, fNif);
    // ColocaControls looks this editor up by the name UltimEdit and places the information grid
    // under it. An editor added below it would need that name, or the grid would cover it.
    fCamps.Afegeix(p, "UltimEdit", "C_CLAVE", tNumeric, 3, 0, 16, identitat.Y + 24, 150, 50, 31534, "Clave Selección");

    const kdtercers::tKDBlocsVenda blocs{
        .Condicions = 31518, .Tarifa = 31558, .Iva = 31520, .Marge = 31521, .DtoGeneral = 31524, .DtoPP = 31525, .Irpf = 31526,
        .Credit = 31527, .SistemaFacturacio = 31528, .Serie = 31529, .Copies = 32030, .Venedor = 31531, .Grup = 31532,
        .ImpostEspecial = 31555, .Enviament = 31538, .NomEnviament = 31539, .DomiciliEnviament = 31540,
        .LocalitatEnviament = 31541, .AlbaraValorat = 31542, .Magatzem = 31543, .Ruta = 31544, .Ports = 31545,
        .Cobraments = 31546, .FormaCobrament = 31547, .DiesPagament = 31548, .Remesa = 31551, .VacancesInici = 31549,
        .VacancesFi = 31550, .Iban = 31552, .Bic = 31553, .Entitat = 31554, .NomSistemaFacturacio = QStringLiteral("SIST_FACT"),
        .NomFormaCobrament = QStringLiteral("FOR_COBRO"), .LongitudRemesa = 2,
        .AplicaVenedor = [this](const QString& parVenedor) { AplicaDadesVenedor(parVenedor); }};
    const kdtercers::tKDControlsVenda controls = kdtercers::ConstrueixBlocsVenda(fCamps, p, blocs);
    ComboTarifa = controls.Tarifa;
    ComboClIva = controls.ClasseIva;
    ComboSistFac = controls.SistemaFacturacio;
    CBImpEsp = controls.ImpostEspecial;
    CBAlbValorado = controls.AlbaraValorat;
    // The first margin has a special role: the copy button is enabled while it is the last editor
    // focused, and its value is the one copied.
    fMarges = controls.Marges;
    kdtercers::PreparaIBAN(*this, controls.Iban, [this] { CompletaBICDeIBAN(); }, true, false);
    kdtercers::AjustaAlcadaEditors(*this, p);
}

// Builds a read-only grid of two rows, last contact and last quotation, with labels in column 0
// and dates in column 1, and the icon that opens that quotation. CarregaIdioma writes the labels
// and OmpleInfoUltims the dates.
void TKDPCMF::ConstrueixInfo()
{
    GridMant = new tZ72StringGrid(PanellPrincipal);
    GridMant->setObjectName(QStringLiteral("GridMant"));
    GridMant->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    GridMant->setFocusPolicy(Qt::NoFocus);
    GridMant->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Editable = false;
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        p.TitolText = QString();
        if (col == 0) {
            p.AmpladaPixelsForcada = 281;
            p.FontName = QStringLiteral("QuenterbolixPR9");
        } else {
            p.AmpladaPixelsForcada = 135;
            p.Alineacio = tZ72alcDreta;
        }
    };
    GridMant->SetColCount(2);
    GridMant->SetRowCount(2);
    GridMant->SetScrollBarsVerticals(false);
    PanellInfo_Actual_Ultim = new QLabel(PanellPrincipal);
    PanellInfo_Actual_Ultim->setObjectName(QStringLiteral("PanellInfo_Actual_Ultim"));
    PanellInfo_Actual_Ultim->setText(QStringLiteral("ⓘ"));
    PanellInfo_Actual_Ultim->setCursor(Qt::PointingHandCursor);
    PanellInfo_Actual_Ultim->setVisible(false);
    PanellInfo_Actual_Ultim->installEventFilter(this);
}

// Both pages are inserted at the current index of EdGlo, which is asked for again each time. If
// EdGlo is at 1, contacts takes 1 and pushes it to 2, then the lines take 2 and push it to 3, so
// the order is contacts, lines, EdGlo.
void TKDPCMF::ConstrueixPaginesHistoric()
{
    // Contacts page.
    FullContactesCRM = new QWidget;
    FullContactesCRM->setObjectName(QStringLiteral("FullContactesCRM"));
    FullContactesCRM->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullContactesCRM, QStringLiteral("Contactos"));
    // Opening a row goes through the same enabled test as the button, so a row of an earlier year,
    // or one without the right, cannot be opened from the grid either.
    const auto obre = [this] {
        if (BotoF2->isEnabled())
            BotoF2Click();
    };
    const kdtercers::tKDPaginaHistoric contactes = kdtercers::ConstrueixPaginaHistoric(
        FullContactesCRM, QStringLiteral("NumeroNomContactes"), 900, QStringLiteral("ImatgeFiltratContactes"),
        QStringLiteral("GridContactesCRM"), 954, kAlcadaGridContactes, [this] { ImatgeFiltratContactesClick(); },
        [this] {
            MostraContacteSeleccionat();
            RefrescaBotonsSegonsPosicio();
        },
        obre);
    NumeroNomContactes = contactes.Titol;
    ImatgeFiltratContactes = contactes.IconaFiltre;
    GridContactesCRM = contactes.Grid;
    GridContactesCRM->OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                   const QVariantList&) {
        p.Editable = false;
        // Columns 0 to 6 stay hidden but are still read: 0 identifies the task, 5 is passed to the
        // detail frame, and 1, 2 and 3 feed the duration.
        p.Visible = col >= 7;
        p.CampTaula = col < kColsContactes ? QString::fromLatin1(kCampsContactes[col]) : QString();
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        // The duration has no field in the query, so it cannot be sorted by; the columns with a
        // field can.
        p.Ordenable = col == kColsContactes ? tZ72Co_No : tZ72Co_Si;
        switch (col) {
        case 7: p.TitolNumIdioma = 37018; p.TitolText = QStringLiteral("Fecha"); p.Tipus = tData; p.Longitud = 8; break;
        case 8: p.TitolNumIdioma = 37019; p.TitolText = QStringLiteral("Hora"); p.Longitud = 5; break;
        case 9: p.TitolNumIdioma = 37150; p.TitolText = QStringLiteral("Usuario"); p.Longitud = 10; break;
        case 10: p.TitolNumIdioma = 37011; p.TitolText = QStringLiteral("Tarea"); p.Longitud = 12; break;
        case 11: p.TitolNumIdioma = 37022; p.TitolText = QStringLiteral("Estado"); p.Longitud = 10; break;
        case 12: p.TitolNumIdioma = 37016; p.TitolText = QStringLiteral("Asunto"); p.Longitud = 40; p.AmpladaAutomatica = true; break;
        case 13: p.TitolNumIdioma = 37149; p.TitolText = QStringLiteral("Duración"); p.Longitud = 16; break;
        default: break;
        }
    };
    GridContactesCRM->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col != kColsContactes)
            return;
        // The duration needs start date (7), start time (3), end date (1) and end time (2). The
        // dates may come as a date or as a date with time depending on the query, so both are
        // reduced to a date.
        const auto data = [](const QVariant& d) { return d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate(); };
        text = CalculaDuradaContacteCRM(data(v.value(7)), v.value(3).toString(), data(v.value(1)), v.value(2).toString());
    };
    // One column more than the fields read, for the duration at index 13. OnCalculaCamps fills
    // that one and leaves the rest alone.
    GridContactesCRM->SetColCount(kColsContactes + 1);
    FrameDetalle = new TKDCRMFR(FullContactesCRM);
    FrameDetalle->setObjectName(QStringLiteral("FrameDetalle"));
    // Placed under the shortened grid: the grid starts at 40 and is 300 high with the detail
    // shown, so it ends at 340 and the frame starts at 348. MostraDetallCRM must keep using the
    // same heights.
    FrameDetalle->setGeometry(8, 40 + kAlcadaGridAmbDetall + 8, 954, 180);
    FrameDetalle->setVisible(false);

    // Detail page: the document lines.
    FullMoviments = new QWidget;
    FullMoviments->setObjectName(QStringLiteral("FullMoviments"));
    FullMoviments->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullMoviments, QStringLiteral("Detalle"));
    const kdtercers::tKDPaginaHistoric linies = kdtercers::ConstrueixPaginaHistoric(
        FullMoviments, QStringLiteral("NumeroNomMoviments"), 900, QStringLiteral("ImatgeFiltratMoviments"), QStringLiteral("GridMovim"),
        954, 400, [this] { ImatgeFiltratMovimentsClick(); }, [this] { RefrescaBotonsSegonsPosicio(); }, obre);
    NumeroNomMoviments = linies.Titol;
    ImatgeFiltratMoviments = linies.IconaFiltre;
    GridMovim = linies.Grid;
    kdtercers::PreparaGridLinies(GridMovim, kColumnesLinies,
                                 {.Data = 31564, .Lletra = 31565, .Document = 31566, .Codi = 31567, .Descripcio = 31568,
                                  .Magatzem = 31569, .Quantitat = 31570, .PreuNet = 31571, .Import = 31572},
                                 [this](int& parTarifa) {
                                     // Read from the combo each time the grid asks, so the tariff
                                     // is that of the record on the form at that moment. A blank
                                     // tariff gives 0, and the answer is still true.
                                     parTarifa = ComboTarifa->ValorFitxer().trimmed().toInt();
                                     return true;
                                 });
    kdtercers::CreaBotonsAny(this, BotoAnyAnterior, BotoAnySeguent, [this] { BotoAnyAnteriorClick(); },
                             [this] { BotoAnySeguentClick(); });
}

void TKDPCMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    kdtercers::PreparaBotonsTercer(*this,
                                   {.LletraA = "C", .TextA = "Copiar#Márgenes", .LletraB = "C", .TextB = "Convertir#en Cliente",
                                    .LletraC = "I", .TextC = "Importar#Pre-Clientes", .ClicB = [this] { Boto2LinBClick(); },
                                    .ClicC = [this] { Boto2LinCClick(); }, .ClicD = {}, .MargeAnys = 16},
                                   BotoAnyAnterior, BotoAnySeguent);
    // No quotation known yet: an empty channel makes a click on the information icon do nothing.
    fUltimPressupostCanal.clear();
    fUltimPressupostSerie.clear();
    fUltimPressupostNumero = 0;
    ColocaControls();
}

void TKDPCMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
    // Placed relative to the last editor, with 440 as a fallback when it is not found. The height
    // is two rows plus 6 pixels, and the icon is level with the second row because it belongs to
    // the quotation.
    if (GridMant) {
        const auto* ultim = Edit("UltimEdit");
        const int y = ultim ? ultim->geometry().bottom() + 14 : 440;
        GridMant->setGeometry(16, y, 418, 2 * GridMant->DefaultRowHeight() + 6);
        PanellInfo_Actual_Ultim->setGeometry(16 + 422, y + GridMant->DefaultRowHeight() + 2, 20, 20);
        GridMant->setVisible(NivellAccesOperacio(31627) != AcNingun);
    }
}

void TKDPCMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(QStringLiteral("Fichero de Pre-Clientes"));
    if (TitolFitxer) {
        TitolFitxer->setText(Text(TextTitolPreclient, "Pre-Cliente"));
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(Text(31503, "Número"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(Text(31504, "&Empresa"));
    tZ72DadesDeThread* t = Principal();
    // When the third sale price works as a discount, the margin and tariff labels take other
    // texts. The setting comes from the main thread's data, so ObraTaules runs this method again
    // once the tables are open.
    const bool descompte = t && PreuVenda3EsDescompte(t);
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("LMargen")))
        l->SetCaption(descompte ? Text(31522, "% Descuento") : Text(31521, "Margen"));
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("LTarifa")))
        l->SetCaption(descompte ? Text(31559, "Tarifa") : Text(31558, "Tarifa"));
    if (GridMant) {
        GridMant->SetCells(0, 0, Text(31536, "Último contacto"));
        GridMant->SetCells(0, 1, Text(31537, "Último presupuesto"));
    }
    if (PageControl) {
        PageControl->setTabText(PageControl->indexOf(FullContactesCRM), QStringLiteral("Contactos"));
        PageControl->setTabText(PageControl->indexOf(FullMoviments), Text(31563, "Detalle"));
    }
}

// Tells whether the fields of the record may be changed. Levels below AcNomesAlta and the
// supervisor-only level are refused at once. Otherwise the right to modify is enough, or the right
// to add while the record is still being created.
bool TKDPCMF::PotEditar() const
{
    const tZ72Acces acces = NivellAccesOperacio(OperacioPreclients);
    if (acces < AcNomesAlta || acces == AcNomesSupervisor)
        return false;
    // The right checks are not const methods, while this one is; the cast lets them be called.
    auto* self = const_cast<TKDPCMF*>(this);
    return self->TeDretModificar() || ((fEstat == etAltaPerReferencia || fEstat == etAlta) && self->TeDretAlta());
}

void TKDPCMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    tZ72DadesDeThread* t = Principal();
    // One check box serves both special taxes. It shows when either is active, and with both
    // active the sugar caption is the one used.
    const bool sucre = t && ImpostSucreActiu(t);
    const bool carni = t && SectorCarniActiu(t);
    CBImpEsp->setVisible(sucre || carni);
    CBImpEsp->SetCaption(sucre ? Text(31555, "I.B.Azucar") : Text(31556, "Imp. Cárnico"));
    CBImpEsp->AjustaAmplada();
    if (auto* e = Edit("IDIOMA")) {
        e->setVisible(t && IdiomesActius(t));
        // isVisibleTo asks whether the editor would show once the panel does. Plain isVisible is
        // false while the window is not on screen yet and would hide the label wrongly.
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(e->isVisibleTo(PanellPrincipal));
    }
    ResetHistoric();
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
    CarregaIdioma();
}

// Starts the history afresh: old connections closed, two new unopened ones, current year, no older
// year known. Called when the tables open, so connections of a company used before are not reused.
void TKDPCMF::ResetHistoric()
{
    TancaConnexionsHistoric();
    fConnexio_ANT = std::make_unique<dal::Connection>();
    fConnexio_ANT2 = std::make_unique<dal::Connection>();
    fNumAnysEnrera = 0;
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = false;
}

void TKDPCMF::TancaConnexionsHistoric()
{
    // The grids go first, since they may be reading through the connections closed just below. The
    // null tests allow for a call before the pages are built.
    if (GridMovim)
        GridMovim->SetActive(false);
    if (GridContactesCRM)
        GridContactesCRM->SetActive(false);
    for (auto* c : {&fConnexio_ANT, &fConnexio_ANT2}) {
        if (*c && (*c)->Connected())
            (*c)->Close();
        c->reset();
    }
    // Year 0 means the connection holds no year. If the old years stayed, ExisteixAny and
    // ConnexioAny could take a dropped connection for one already tried.
    fAnyConnexio_ANT = fAnyConnexio_ANT2 = 0;
}

void TKDPCMF::TancaTaules()
{
    // The history is closed before the base closes the tables, so no grid is left active on them.
    TancaConnexionsHistoric();
    TZ72MANTRF::TancaTaules();
    fNumAnysEnrera = 0;
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = false;
}

void TKDPCMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    // Emptied here and after each record read, so what was noted about one pre-customer's tax id
    // does not carry over to the next.
    fNif.Avisat.clear();
    if (GridMant)
        for (int i = 0; i < 2; ++i)
            GridMant->SetCells(1, i, QString());
    if (PanellInfo_Actual_Ultim)
        PanellInfo_Actual_Ultim->setVisible(false);
    // The key goes together with the dates on the panel: if it stayed, the icon could lead to the
    // quotation of the record shown before.
    fUltimPressupostCanal.clear();
    fUltimPressupostSerie.clear();
    fUltimPressupostNumero = 0;
    fSerieForcadaPerVenedor = fRutaForcadaPerVenedor = fMagatzemForcatPerVenedor = false;
}

// Runs after the base has dealt with the record just read. The agent's rules are applied again
// here because the locks on series, route and warehouse belong to the record and not to the
// window.
void TKDPCMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    fNif.Avisat.clear();
    OmpleInfoUltims();
    if (auto* v = Edit("NUM_VEN"))
        AplicaDadesVenedor(v->TextSenseFormat().trimmed());
    if (ImatgeWeb)
        ImatgeWeb->setVisible(!Edit("WEB")->text().trimmed().isEmpty());
    RefrescaPaginaActiva();
}

// A save may be the first moment a new record has a stored number, so the panel and the page on
// show are loaded again once the base has finished.
void TKDPCMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    OmpleInfoUltims();
    RefrescaPaginaActiva();
}

// Reloads just the history page in view. The hidden one is left as it was, since PageControlChange
// loads it when the user goes there.
void TKDPCMF::RefrescaPaginaActiva()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullContactesCRM)
        RefrescaContactesCRM();
    else if (pagina == FullMoviments)
        RefrescaMoviments();
}

void TKDPCMF::PageControlChange()
{
    TZ72MANTRF::PageControlChange();
    // The year and its flags are shared by both history pages, so they are put back before the new
    // page loads. Otherwise, two years back on the contacts would open the lines two years back as
    // well.
    fNumAnysEnrera = 0;
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = false;
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == Mant)
        OmpleInfoUltims();
    else
        RefrescaPaginaActiva();
    RefrescaBotonsSegonsPosicio();
}

// --- Information panel, agent, tax id, bank -----------------------------------------------------

void TKDPCMF::OmpleInfoUltims()
{
    tZ72DadesDeThread* t = Principal();
    // Nothing is looked up without a number or a record; the panel then keeps what PosaTotEnBlanc
    // left.
    if (!t || !GridMant || Codi->TextSenseFormat().trimmed().isEmpty() || fEstat == etBuit)
        return;
    const int numero = NumeroPreclient();
    QVariantMap contacte, pressupost;
    // A failed query shows its message and the method goes on with whatever was obtained. If the
    // contact was found and the quotation failed, the contact date shows, the quotation cell is
    // blank and its key is empty.
    try {
        contacte = UltimContacte(t->ConnexioEmpresa(), numero);
        // Without access to this operation the quotation is not even looked up, so its date stays
        // blank, its key empty and its icon hidden.
        if (NivellAccesOperacio(39525) != AcNingun)
            pressupost = UltimPressupost(t->ConnexioEmpresa(), numero);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    GridMant->SetCells(1, 0, DataCurta(contacte.value(QStringLiteral("X_FECHA_I"))));
    GridMant->SetCells(1, 1, DataCurta(pressupost.value(QStringLiteral("L_FECH_DOC"))));
    fUltimPressupostCanal = pressupost.value(QStringLiteral("L_CANAL")).toString();
    fUltimPressupostSerie = pressupost.value(QStringLiteral("L_SERIE")).toString();
    fUltimPressupostNumero = pressupost.value(QStringLiteral("L_NUM_DOC")).toInt();
    PanellInfo_Actual_Ultim->setVisible(!GridMant->Cells(1, 1).isEmpty());
}

// Opens the last quotation through the OnKDMostraProces callback, with the key kept by
// OmpleInfoUltims. When no callback is installed a notice is shown instead, and the focus goes to
// the button bar in both cases.
void TKDPCMF::PanellInfo_Actual_UltimClick()
{
    if (NivellAccesOperacio(39525) == AcNingun || fUltimPressupostCanal.isEmpty())
        return;
    if (OnKDMostraProces)
        OnKDMostraProces(true, fUltimPressupostCanal, fUltimPressupostSerie, QString::number(fUltimPressupostNumero),
                         QString::number(NumeroPreclient()));
    else
        AvisaNoDisponible(QStringLiteral("ventana de documentos de venta"));
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
}

// The shared code gets the three editors and the three flags that go with them.
// AplicaModificacions later disables an editor whose flag is set, which is why the buttons and
// controls are refreshed afterwards.
void TKDPCMF::AplicaDadesVenedor(const QString& parVenedor)
{
    kdtercers::AplicaDadesVenedor(parVenedor, Edit("SER_FAC"), Edit("Ruta"), Edit("ALMACEN"), fSerieForcadaPerVenedor,
                                  fRutaForcadaPerVenedor, fMagatzemForcatPerVenedor);
    RefrescaBotonsSegonsPosicio();
}

// A notice and not a refusal: it returns nothing, so the caller cannot stop a save on it. A null
// answer means no other pre-customer was found, and a failed query shows its own error and ends
// there.
void TKDPCMF::AvisaNifRepetit(const QString& parNif)
{
    tZ72DadesDeThread* t = Principal();
    if (!t || parNif.trimmed().isEmpty())
        return;
    QVariant altre;
    try {
        altre = RevisarNifRepetitPreclient(t->ConnexioEmpresa(), Codi->TextSenseFormat(), parNif.trimmed());
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!altre.isNull())
        MostraMissatge(Text(TextNifRepetitPreclient, "Este NIF ya lo tiene el pre-cliente") + u' ' + QString::number(altre.toInt()),
                       mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

void TKDPCMF::CompletaBICDeIBAN()
{
    kdtercers::CompletaBICDeIBAN(*this, Edit("CCC_BCO"), Edit("BIC_BCO"), Edit("ENT_BCO"), Edit("LOC_BCO"), fIBANAlEntrar);
}

// The gate for leaving the form: closing the window, the INT button and Escape each ask it before
// the base acts, so an invalid holiday period keeps the user on the record.
bool TKDPCMF::ValidaDatesVacances()
{
    return kdtercers::ValidaVacances(*this, Edit("FINIVAC"), Edit("FFINVAC"));
}

bool TKDPCMF::FormCloseQuery()
{
    if (!ValidaDatesVacances())
        return false;
    return TZ72MANTRF::FormCloseQuery();
}

void TKDPCMF::BotoINTClick()
{
    if (!ValidaDatesVacances())
        return;
    TZ72MANTRF::BotoINTClick();
}

// Tells the user about the numbering errors that the back end's Alta can return; other failures
// are left to the base. It returns false after a failure even when another record has been shown,
// since nothing was created.
bool TKDPCMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    tZ72DadesDeThread* t = Principal();
    if (parTipusError == bdErr_ClaveMaximaSuperada) {
        // No number left: the last pre-customer is shown.
        if (BackEnd()->Taula && Mou(t40MRM_Ultim)) {
            SetPosicio(poMRBotons);
            EnfocaBotoINT();
        }
    } else if (parTipusError == bdErr_ClaveMinimaNoSuperada && t) {
        // The first number is read again for the message. If none is fixed yet, the calculated
        // start is quoted, the same one Alta compared with. For example, 320 typed with a start of
        // 500 is answered with 500, and the focus returns to the number.
        t->RefrescaValorsTaulaINI();
        int primer = t->ValorINI(QStringLiteral("I_NPRECLI")).toString().trimmed().toInt();
        if (primer <= 0) {
            try {
                primer = PrimerNumeroPreclientCalculat(t->ConnexioEmpresa());
            } catch (const Exception&) {
            }
        }
        MostraMissatge(Text(TextNumeroMinimPreclient, "El número de pre-cliente debe ser igual o superior a") + u' '
                           + QString::number(primer),
                       mtWarning, mbOK, TagDretAccesFinestra, Text(179, "Atención"), bdAceptar);
        EnfocaCodi();
    } else if (parTipusError == bdErr_Otro) {
        // bdErr_Otro is shared with the base, so the text kept by the back end tells the cases
        // apart: when it is empty the error did not come from fixing the first number.
        const QString error = static_cast<tKDPCMF_B*>(BackEnd())->ErrorPrimerNumero;
        if (!error.isEmpty())
            MostraMissatge(QStringLiteral("No se ha podido fijar el primer número de pre-cliente: ") + error, mtError, mbOK,
                           TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    return false;
}

// The numbering errors were already explained by ExecutaAlta, and letting the base speak too would
// show a second message for the same failure. bdErr_Otro counts as one of them just when
// ErrorPrimerNumero has a text.
void TKDPCMF::MostraErrorGravacio(tZ72BDError parTipusError, const QString& parCamp)
{
    const bool numeracio = parTipusError == bdErr_ClaveMinimaNoSuperada || parTipusError == bdErr_ClaveMaximaSuperada
                           || (parTipusError == bdErr_Otro && !static_cast<tKDPCMF_B*>(BackEnd())->ErrorPrimerNumero.isEmpty());
    if (!numeracio)
        TZ72MANTRF::MostraErrorGravacio(parTipusError, parCamp);
}

void TKDPCMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Key is set to 0 to mark the key as used, so Escape does not reach the base and leave the
    // form while the holiday dates fail the check.
    if (Key == Qt::Key_Escape && !ValidaDatesVacances()) {
        Key = 0;
        return;
    }
    // In a text editor plus and minus must remain typable, so they change the year when the focus
    // is elsewhere. A button that is hidden or disabled lets the key go on to the rest of the
    // method.
    if ((Key == Qt::Key_Plus || Key == Qt::Key_Minus) && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QToolButton* b = Key == Qt::Key_Plus ? BotoAnySeguent : BotoAnyAnterior;
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            Key = 0;
            return;
        }
    }
    // Backspace in an empty name while creating: the half-made pre-customer goes away.
    if (Key == Qt::Key_Backspace && QApplication::focusWidget() == Descrip && Descrip->text().isEmpty()
        && (fEstat == etAlta || fEstat == etAltaPerReferencia) && BotoINI->isEnabled()) {
        try {
            // The window is emptied only if the deletion succeeded; if it returned false or threw,
            // the record stays on screen. The key counts as used in each case, so the base never
            // sees this Backspace.
            if (BackEnd()->Esborra()) {
                SetEstat(etBuit);
                SetPosicio(poMRCodi);
                PosaTotEnBlanc();
                EnfocaCodi();
            }
        } catch (const Exception& e) {
            MostraMissatge(e.message(), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

// --- Buttons ---------------------------------------------------------------------------------------

void TKDPCMF::Boto2LinAClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullContactesCRM || pagina == FullMoviments) {
        // Switches between this year and the past rather than stepping: from 0 it goes to 1, and
        // from 1, 2 or 3 years back it returns straight to 0. Further steps back belong to the
        // year buttons.
        fNumAnysEnrera = fNumAnysEnrera == 0 ? 1 : 0;
        fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = false;
        RefrescaPaginaActiva();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    if (pagina != Mant) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    // A false result means nothing was copied, and the focus stays where it is. After a copy, a
    // new record goes on to the general discount, while an existing one goes to the button bar.
    if (!kdtercers::CopiaPrimerMarge(*this, fMarges, fUltimEnfocat))
        return;
    if (fEstat == etAlta) {
        Edit("DTO_GRAL")->setFocus();
    } else {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
}

void TKDPCMF::Boto2LinBClick()
{
    // The button has two roles. On the contacts page it shows or hides the detail frame; on the
    // data page it starts the conversion, and there the record must be merely shown, not being
    // edited or created.
    if (PageControl->currentWidget() == FullContactesCRM) {
        if (Boto2LinB->isEnabled())
            MostraDetallCRM(!FrameDetalle->isVisible());
        return;
    }
    if (PageControl->currentWidget() != Mant || !Boto2LinB->isEnabled() || fEstat != etMostra)
        return;
    ConverteixEnClient(true);
}

// Returns the new customer's number, or -1 when nothing was converted: no record shown, the
// question answered with no, or a failed conversion. With parPregunta false the question is
// skipped but the other conditions still hold. The question's default answer is no.
int TKDPCMF::ConverteixEnClient(bool parPregunta)
{
    if (fEstat != etMostra || Codi->TextSenseFormat().trimmed().isEmpty())
        return -1;
    if (parPregunta
        && MostraMissatge(Text(TextConfirmaConversio, "¿Convertir este pre-cliente en cliente?"), mtConfirmation, mbYes | mbNo,
                          TagDretAccesFinestra, windowTitle(), bdNo)
               != mrYes)
        return -1;
    // Taken before the conversion, because the record on the form is replaced afterwards.
    const int preclient = NumeroPreclient();
    int client = -1;
    // One transaction: the new customer, its fields, lines, tasks, phones and the pre-customer's
    // deletion; any failed step leaves both files as they were.
    const tKDPasConversio pas = ConverteixPreclientAClient(preclient, tKDDadesPreclient(), client);
    // The customer number decides success, not the step returned: a problem with the attachments
    // still leaves a valid customer and is reported further down.
    if (client < 0) {
        MostraMissatge(Text(TextConversioFallada, "No se ha podido convertir el pre-cliente en cliente."), mtError, mbOK,
                       TagDretAccesFinestra, windowTitle(), bdAceptar);
        return -1;
    }
    // The record is gone: the next one (or the previous one) is shown, or the window empties.
    if (BackEnd()->Taula && (Mou(t40MRM_Seguent) || Mou(t40MRM_Anterior))) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    } else {
        SetEstat(etBuit);
        SetPosicio(poMRCodi);
        PosaTotEnBlanc();
        PageControl->setCurrentWidget(Mant);
        EnfocaCodi();
    }
    QString text = Text(TextConversioFeta, "Pre-cliente convertido en el cliente") + u' ' + QString::number(client);
    // The conversion stands in this case; the final message just adds a line saying that the
    // attachments were not copied.
    if (pas == tKDPasConversio::Anexos)
        text += QStringLiteral("\nLos anexos no se han podido copiar.");
    MostraMissatge(text, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    return client;
}

void TKDPCMF::Boto2LinCClick()
{
    if (PageControl->currentWidget() != Mant || !Boto2LinC->isEnabled())
        return;
    // Same button, two uses: with an empty window it imports, and with a record it opens that
    // record's attachments. PreparaModificacions enables it under different conditions for each.
    if (fEstat == etBuit) {
        // The pre-customers of another company of the module.
        MostraImportacioTaula(OperacioPreclients, AjudaImportacioPreclients, OpcionsImportacioPreclients());
        RefrescaBotonsSegonsPosicio();
        return;
    }
    MostraAnnexesRegistre(this, OperacioPreclients);
}

void TKDPCMF::BotoF2Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullContactesCRM) {
        // Columns 0 and 9 are the task number and its user. The contacts window makes its own
        // checks on the agenda rights, so the user has to be passed along.
        if (BotoF2->isEnabled() && GridContactesCRM->TeDades())
            TKDCRMF::KDMostraContacteCRM(GridContactesCRM->ObteValorDBFilaActiva(0).toInt(),
                              GridContactesCRM->ObteValorDBFilaActiva(9).toString().trimmed());
        return;
    }
    if (pagina == FullMoviments) {
        // Lines of channel C0 are the ones that can be opened from here. The test repeats the one
        // in PreparaModificacions because the button state may be older than the row now selected.
        if (!BotoF2->isEnabled() || !GridMovim->TeDades()
            || GridMovim->ObteValorDBFilaActiva(clCanal).toString().trimmed() != QLatin1String("C0"))
            return;
        if (OnKDMostraProces)
            OnKDMostraProces(true, QStringLiteral("C0"), GridMovim->ObteValorDBFilaActiva(clSerie).toString().trimmed(),
                             GridMovim->ObteValorDBFilaActiva(clNumDoc).toString().trimmed(), QString::number(NumeroPreclient()));
        return;
    }
    TZ72MANTRF::BotoF2Click();
}

namespace {
// The task list of the pre-customer shown, through the report dialog or straight to the printer.
void ImprimeixContactesPreclient(const QString& parCodi, const QString& parNom, const QString& parFiltre, bool parDirecte)
{
    // The addressee is given as kind "L" plus the number, the same kind that the detail frame
    // receives. The carriage return splits the title from the name.
    MostraLlistatContactesDestinatariCRM(QStringLiteral("L"), parCodi.toInt(),
                                         TextIdiomaOReserva(TextTitolPreclient, QStringLiteral("Pre-Cliente")) + u' ' + parCodi
                                             + u'\r' + parNom,
                                         parFiltre, parDirecte);
}
}  // namespace

void TKDPCMF::BotoF4Click()
{
    // With a record open the data page prints its card, and the history pages print their list
    // with the filter just when it is active. The last argument, false here and true in
    // BotoFINClick, chooses between the dialog and printing at once.
    if (PageControl->currentWidget() == Mant && fEstat != etBuit) {
        MostraFitxaPreclient(Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(), false);
        return;
    }
    if (PageControl->currentWidget() == FullMoviments) {
        if (BotoF4->isEnabled())
            MostraVendesPreclient(NumeroPreclient(), Descrip->text(), fFiltreMoviments.Actiu ? fFiltreMoviments.Condicio : QString(),
                                  fNumAnysEnrera, false);
        return;
    }
    if (PageControl->currentWidget() == FullContactesCRM) {
        if (BotoF4->isEnabled())
            ImprimeixContactesPreclient(Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(),
                                        fFiltreCRM.Actiu ? fFiltreCRM.Condicio : QString(), false);
        return;
    }
    if (PageControl->currentWidget() != Mant) {
        AvisaNoDisponible(QStringLiteral("listado de la página"));
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

void TKDPCMF::BotoFINClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments) {
        if (BotoFIN->isEnabled())
            MostraVendesPreclient(NumeroPreclient(), Descrip->text(), fFiltreMoviments.Actiu ? fFiltreMoviments.Condicio : QString(),
                                  fNumAnysEnrera, true);
        return;
    }
    if (pagina == FullContactesCRM) {
        if (BotoFIN->isEnabled())
            ImprimeixContactesPreclient(Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(),
                                        fFiltreCRM.Actiu ? fFiltreCRM.Condicio : QString(), true);
        return;
    }
    // A record shown, untouched, from the button bar: its card goes straight to the printer.
    if (pagina == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        MostraFitxaPreclient(Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(), true);
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

// Decides what is visible and enabled for the page, state and rights of the moment, after the base
// has set its own values. It must stay free of side effects on the record, since it runs on many
// focus changes.
void TKDPCMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    const bool mostra = fEstat == etMostra;
    const bool historic = pagina == FullContactesCRM || pagina == FullMoviments;
    if (PageControl) {
        // The history pages can be reached when a stored record is shown, not while one is being
        // created or changed. They are also closed while EdGlo is the current page.
        PageControl->setTabEnabled(PageControl->indexOf(FullContactesCRM),
                                   mostra && pagina != EdGlo && NivellAccesOperacio(21050) != AcNingun);
        PageControl->setTabEnabled(PageControl->indexOf(FullMoviments), mostra && pagina != EdGlo);
    }
    RefrescaBotonsAny();
    if (pagina == Mant) {
        m[tBoto2LinA].pVisible = true;
        // The copy starts from the first margin, so the button is live only when that was the last
        // editor focused and it can be edited. The empty test comes first because first() needs an
        // element.
        m[tBoto2LinA].pEnabled = fEstat != etBuit && !fMarges.isEmpty() && fUltimEnfocat == fMarges.first()
                                 && fMarges.first()->isEnabled();
        m[tBoto2LinB].pVisible = true;
        const tZ72Acces clients = NivellAccesOperacio(21014);
        // A conversion deletes here and adds there, so it needs full access to the pre-customers
        // and at least the right to add on the other operation. It is offered from the button bar,
        // when no field is being edited.
        m[tBoto2LinB].pEnabled = mostra && fPosicio == poMRBotons && NivellAccesOperacio(OperacioPreclients) == AcTotal
                                 && (clients == AcTotal || clients == AcNomesAlta);
        m[tBoto2LinC].pVisible = true;
        if (fEstat == etBuit) {
            m[tBoto2LinC].pEnabled = QApplication::focusWidget() == Codi && NivellAccesOperacio(OperacioPreclients) == AcTotal;
        } else {
            PreparaBotoAnnexos(m[tBoto2LinC], AnnexosActius(), true, fPosicio == poMRBotons, OperacioPreclients, AcTotal,
                               HiHaImatgesoAnnexesAnnexes());
        }
    } else if (historic) {
        const bool files = pagina == FullContactesCRM ? GridContactesCRM->TeDades() : GridMovim->TeDades();
        tZ72DadesDeThread* t = Principal();
        const bool anyAnt = t && t->ConnexioEmpresaAnterior().Connected();
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = anyAnt;
        // Contacts page: the detail frame of the focused contact, shown or hidden.
        m[tBoto2LinB].pVisible = pagina == FullContactesCRM;
        // Stays enabled without rows while the frame is visible, so that a frame left open over an
        // empty list can still be hidden.
        m[tBoto2LinB].pEnabled = pagina == FullContactesCRM && (FrameDetalle->isVisible() || files);
        m[tBoto2LinC].pVisible = false;
        // The page's filter: always on the contacts page, with lines on the detail page.
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = pagina == FullContactesCRM || files;
        // Rows of earlier years cannot be opened: the windows called get a number but no year, and
        // would look for it in the current one.
        bool f2 = files && fNumAnysEnrera == 0;
        if (pagina == FullContactesCRM) {
            f2 = f2 && NivellAccesOperacio(21050) != AcNingun;
        } else {
            f2 = f2 && GridMovim->ObteValorDBFilaActiva(clCanal).toString().trimmed() == QLatin1String("C0")
                 && NivellAccesOperacio(21056) != AcNingun && NivellAccesOperacio(39525) != AcNingun;
        }
        m[tBotoF2].pEnabled = f2;
        // The detail page prints the sales list of this year, the contacts page the task list.
        const bool imprimeix = files && fNumAnysEnrera == 0;
        m[tBotoF4].pEnabled = imprimeix;
        m[tBotoFIN].pEnabled = imprimeix;
    }
}

void TKDPCMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72MANTRF::AplicaModificacions(m);
    // The two first buttons say what they do on the page shown.
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    if (pagina == FullContactesCRM || pagina == FullMoviments) {
        // The captions depend on the page and on the year shown, so they are set on each refresh.
        // In a past year the first button offers the way back to the current one.
        Boto2LinA->SetCaptionLlGran(QStringLiteral("A"));
        Boto2LinA->SetCaption2Lin(fNumAnysEnrera == 0 ? QStringLiteral("Años#Anteriores") : QStringLiteral("Año#Actual"));
        Boto2LinB->SetCaptionLlGran(QStringLiteral("D"));
        Boto2LinB->SetCaption2Lin(FrameDetalle->isVisible() ? QStringLiteral("Ocultar#Detalle") : QStringLiteral("Ver#Detalle"));
    } else {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
        Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#Márgenes"));
        Boto2LinB->SetCaptionLlGran(QStringLiteral("C"));
        Boto2LinB->SetCaption2Lin(QStringLiteral("Convertir#en Cliente"));
    }
    tZ72DadesDeThread* t = Principal();
    const bool editable = PotEditar();
    if (auto* e = Edit("IDIOMA")) {
        e->setVisible(t && IdiomesActius(t));
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(e->isVisibleTo(PanellPrincipal));
    }
    // With no record there is nothing to lock or unlock, so the base's settings stand.
    if (fEstat == etBuit)
        return;
    if (auto* e = Edit("DIVISA"))
        e->setEnabled(t && MultiDivisaActiu(t) && editable);
    // An agent's lock wins over the right to edit: the series, route and warehouse stay disabled
    // while their flag is set. Currency and warehouse also need their own module setting.
    if (auto* e = Edit("SER_FAC"))
        e->setEnabled(!fSerieForcadaPerVenedor && editable);
    if (auto* e = Edit("Ruta"))
        e->setEnabled(!fRutaForcadaPerVenedor && editable);
    if (auto* e = Edit("ALMACEN"))
        e->setEnabled(t && MultiMagatzemActiu(t) && !fMagatzemForcatPerVenedor && editable);
}

// --- History pages -------------------------------------------------------------------------------

bool TKDPCMF::ExisteixAny(int parAnysEnrera)
{
    // Tells whether a year can be shown without touching the connection the grid may be using: it
    // probes with the second one. In exercise 2024, 1 is the previous-year connection already
    // open, and 3 means trying to open 2021.
    tZ72DadesDeThread* t = Principal();
    if (!t || !t->ConnexioEmpresaAnterior().Connected())
        return false;
    if (parAnysEnrera <= 1)
        return true;
    const int any = t->Exercici().toInt() - parAnysEnrera;
    if (fAnyConnexio_ANT == any && fConnexio_ANT && fConnexio_ANT->Connected())
        return true;
    // The year is noted even when the opening fails, so the same missing year is not tried again
    // on each reload; the answer then comes from Connected().
    if (fAnyConnexio_ANT2 != any) {
        if (!fConnexio_ANT2)
            fConnexio_ANT2 = std::make_unique<dal::Connection>();
        if (fConnexio_ANT2->Connected())
            fConnexio_ANT2->Close();
        // The company number is padded with zeros to four characters, so company 7 is asked for as
        // 0007.
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any), t->NumEmpresa().rightJustified(4, u'0'),
                                    *fConnexio_ANT2);
        fAnyConnexio_ANT2 = any;
    }
    return fConnexio_ANT2->Connected();
}

// Gives the connection for a number of years back, or null when that year cannot be used: 0 is the
// current company, 1 the previous year, and more goes through fConnexio_ANT, opened when needed.
// The callers deactivate their grid first, since the connection may be closed and opened on
// another year here.
dal::Connection* TKDPCMF::ConnexioAny(int parAnysEnrera)
{
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return nullptr;
    if (parAnysEnrera == 0)
        return &t->ConnexioEmpresa();
    if (!t->ConnexioEmpresaAnterior().Connected())
        return nullptr;
    if (parAnysEnrera == 1)
        return &t->ConnexioEmpresaAnterior();
    const int any = t->Exercici().toInt() - parAnysEnrera;
    if (fAnyConnexio_ANT == any && fConnexio_ANT && fConnexio_ANT->Connected())
        return fConnexio_ANT.get();
    // The probe may already hold this year: the two connections swap.
    if (fAnyConnexio_ANT2 == any && fConnexio_ANT2 && fConnexio_ANT2->Connected()) {
        // For example, in exercise 2024 with 2022 shown and 2021 probed, stepping back makes 2021
        // the shown one without opening it again. The 2022 connection becomes the probe, and the
        // next check closes it to try 2020. Connection and year must swap together.
        std::swap(fConnexio_ANT, fConnexio_ANT2);
        std::swap(fAnyConnexio_ANT, fAnyConnexio_ANT2);
        return fConnexio_ANT.get();
    }
    if (!fConnexio_ANT)
        fConnexio_ANT = std::make_unique<dal::Connection>();
    if (fConnexio_ANT->Connected())
        fConnexio_ANT->Close();
    t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any), t->NumEmpresa().rightJustified(4, u'0'),
                                *fConnexio_ANT);
    // Noted even if the opening failed. The reuse tests above also ask for an open connection, so
    // a failed year is tried again and not taken as good.
    fAnyConnexio_ANT = any;
    return fConnexio_ANT->Connected() ? fConnexio_ANT.get() : nullptr;
}

namespace {
// Title of a history page: code, name and the exercise shown, such as 2024 - 2 = 2022. Without the
// main thread's data the exercise is left out.
QString TitolHistoric(tZ72DadesDeThread* t, const QString& parCodi, const QString& parNom, int parAnys)
{
    QString titol = TextIdiomaOReserva(TextTitolPreclient, QStringLiteral("Pre-Cliente")) + QStringLiteral("   ")
                    + parCodi + QStringLiteral("     ") + parNom;
    if (t)
        titol += QStringLiteral("   ") + TextIdiomaOReserva(32126, QStringLiteral("Ejercicio")) + u' '
                 + QString::number(t->Exercici().toInt() - parAnys);
    return titol;
}
}  // namespace

void TKDPCMF::RefrescaContactesCRM()
{
    // Called from several places, so it checks for itself that the page is the one on show and
    // that there is a record.
    if (PageControl->currentWidget() != FullContactesCRM || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomContactes->setText(TitolHistoric(t, Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(), fNumAnysEnrera));
    // Deactivated before ConnexioAny, which may close the connection in use. If the year has no
    // connection the grid stays inactive, and the rows of another year do not remain under the new
    // title.
    GridContactesCRM->SetActive(false);
    dal::Connection* c = ConnexioAny(fNumAnysEnrera);
    if (c && t) {
        GridContactesCRM->SetConnection(c);
        GridContactesCRM->SetSQL(KDTextContactesCRM(*t, 1, NumeroPreclient(), c));
        GridContactesCRM->SetKeyFieldNames(QStringLiteral("X_NUMERO"));
        // The minus sign means descending: start date (7) and then start time (8), so the latest
        // task comes first.
        GridContactesCRM->SetColumnesOrdenades(QStringLiteral("-7,-8"));
        // The user's saved filter, read once per user; one expression over the tasks table.
        fFiltreCRM.PosaAGrid(t, GridContactesCRM);
        GridContactesCRM->SetActive(true);
    }
    fFiltreCRM.MostraIcona(ImatgeFiltratContactes, GridContactesCRM);
    MostraContacteSeleccionat();
    // Looks one year further back than the one shown, to know whether the button for the earlier
    // year can be enabled. It runs after the grid is loaded, using the probe connection.
    const bool anterior = ExisteixAny(fNumAnysEnrera + 1);
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = anterior;
    RefrescaBotonsSegonsPosicio();
}

void TKDPCMF::RefrescaMoviments()
{
    if (PageControl->currentWidget() != FullMoviments || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomMoviments->setText(TitolHistoric(t, Codi->TextSenseFormat().trimmed(), Descrip->text().trimmed(), fNumAnysEnrera));
    GridMovim->SetActive(false);
    dal::Connection* c = ConnexioAny(fNumAnysEnrera);
    if (c && t) {
        GridMovim->SetConnection(c);
        GridMovim->SetSQL(SQLLiniesPreclient(NumeroPreclient(), MultiMagatzemActiu(t)));
        // A document has many lines, so its number alone does not identify a row; the key needs
        // channel, series, document and line together.
        GridMovim->SetKeyFieldNames(QStringLiteral("L_CANAL;L_SERIE;L_NUM_DOC;L_LINEA"));
        // Newest first is served by the pre-customer-and-date index of the lines.
        GridMovim->Model()->OrdresAmbIndex =
            OrdresLiniesAmbIndex(c->engine(), {QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA"), QStringLiteral("L_CANAL"),
                                               QStringLiteral("L_SERIE")});
        // Comes out as "-10,2,4": date with the newest first, then document number and line
        // ascending, so the lines of one document stay in order.
        GridMovim->SetColumnesOrdenades(QStringLiteral("-%1,%2,%3").arg(clData).arg(clNumDoc).arg(clLinia));
        fFiltreMoviments.PosaAGrid(t, GridMovim);
        GridMovim->SetActive(true);
    }
    fFiltreMoviments.MostraIcona(ImatgeFiltratMoviments, GridMovim);
    const bool anterior = ExisteixAny(fNumAnysEnrera + 1);
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = anterior;
    RefrescaBotonsSegonsPosicio();
}

void TKDPCMF::RefrescaBotonsAny()
{
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    const bool historic = pagina == FullContactesCRM || pagina == FullMoviments;
    tZ72DadesDeThread* t = Principal();
    // The step buttons appear once a past year is shown; the first step back is made with the
    // two-line button. At the current year there is no later one to go to, so hiding them makes a
    // test on the later-year button unnecessary.
    const bool visibles = historic && t && t->ConnexioEmpresaAnterior().Connected() && fNumAnysEnrera > 0;
    BotoAnyAnterior->setVisible(visibles);
    BotoAnySeguent->setVisible(visibles);
    BotoAnyAnterior->setEnabled(fMostraContactesAnyAnterior || fMostraOperacionsAnyAnterior);
    BotoAnySeguent->setEnabled(true);
}

// A condition that is not accepted leaves the page as it is and its reason in parError. An
// accepted one is put to use by the reload, since the filter reaches the grid there.
bool TKDPCMF::AplicaFiltreCRM(const QString& parCondicio, QString* parError)
{
    if (!fFiltreCRM.Canvia(Principal(), parCondicio, parError))
        return false;
    RefrescaContactesCRM();
    return true;
}

bool TKDPCMF::AplicaFiltreMoviments(const QString& parCondicio, QString* parError)
{
    if (!fFiltreMoviments.Canvia(Principal(), parCondicio, parError))
        return false;
    RefrescaMoviments();
    return true;
}

void TKDPCMF::ImatgeFiltratContactesClick()
{
    // Switches the filter on or off and then reloads, because the filter takes effect when the
    // grid is set up again.
    fFiltreCRM.Commuta(GridContactesCRM);
    RefrescaContactesCRM();
}

void TKDPCMF::ImatgeFiltratMovimentsClick()
{
    fFiltreMoviments.Commuta(GridMovim);
    RefrescaMoviments();
}

void TKDPCMF::BotoConfigClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina != FullMoviments && pagina != FullContactesCRM) {
        TZ72MANTRF::BotoConfigClick();
        return;
    }
    const bool moviments = pagina == FullMoviments;
    // The lines filter needs rows on show, the contacts filter does not, in line with the enabled
    // state of the button.
    if (moviments && !GridMovim->TeDades())
        return;
    QString filtre;
    // A false answer from the dialog ends here without touching the filter in use. An accepted
    // text can still be refused by the Aplica methods, and then their reason is shown.
    if (!(moviments ? fFiltreMoviments : fFiltreCRM)
             .Demana(TagDretAccesFinestra, moviments ? 7393 : 7394,
                     moviments ? Text(32252, "Filtro del detalle") : Text(32251, "Filtro de contactos"), ColorMarcs, filtre))
        return;
    QString error;
    const bool ok = moviments ? AplicaFiltreMoviments(filtre, &error) : AplicaFiltreCRM(filtre, &error);
    if (!ok)
        MostraMissatge(error, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

void TKDPCMF::MostraDetallCRM(bool parMostra)
{
    // Shown before it is filled, because MostraContacteSeleccionat does nothing while the frame is
    // hidden. The grid goes from 400 to 300 high to make room for it.
    FrameDetalle->setVisible(parMostra);
    GridContactesCRM->setGeometry(8, 40, 954, parMostra ? kAlcadaGridAmbDetall : kAlcadaGridContactes);
    MostraContacteSeleccionat();
    RefrescaBotonsSegonsPosicio();
}

void TKDPCMF::MostraContacteSeleccionat()
{
    // Called on each move in the grid, so the work is skipped while the frame cannot be seen.
    if (!FrameDetalle || !FrameDetalle->isVisible())
        return;
    const QString numero = Codi->TextSenseFormat().trimmed();
    if (!GridContactesCRM->TeDades()) {
        // With no rows the frame is given empty keys, so it does not keep the last task of another
        // record or year.
        FrameDetalle->Mostra(GridContactesCRM->Connection(), QString(), QString(), QStringLiteral("L"), QString(), QString());
        return;
    }
    FrameDetalle->Mostra(GridContactesCRM->Connection(), GridContactesCRM->ObteValorDBFilaActiva(0).toString(),
                         GridContactesCRM->ObteValorDBFilaActiva(5).toString(), QStringLiteral("L"), numero,
                         GridContactesCRM->ObteValorDBFilaActiva(12).toString());
}

// "-" and "+" move the year of whichever history page is shown, the same way for both: the flags
// of the year before are probed again on the reload ("+" knows the year it left exists).
void TKDPCMF::BotoAnyAnteriorClick()
{
    ++fNumAnysEnrera;
    // Cleared before the reload, which sets them again from its probe. If the reload leaves early,
    // the button stays disabled instead of offering a year nobody checked.
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = false;
    RefrescaPaginaActiva();
    RefrescaBotonsSegonsPosicio();
}

void TKDPCMF::BotoAnySeguentClick()
{
    // The count never goes below 0, the current year; a negative one would ask for a year after
    // the exercise.
    if (fNumAnysEnrera <= 0)
        return;
    --fNumAnysEnrera;
    fMostraContactesAnyAnterior = fMostraOperacionsAnyAnterior = true;
    RefrescaPaginaActiva();
    RefrescaBotonsSegonsPosicio();
}

// --- Web and panels -------------------------------------------------------------------------------

bool TKDPCMF::eventFilter(QObject* watched, QEvent* e)
{
    // Turns the release of a mouse button on the web image or on the information icon into a
    // click. Returning true ends the event here; events of other objects go on to the base.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == ImatgeWeb) {
            PanellWebClick();
            return true;
        }
        if (watched == PanellInfo_Actual_Ultim) {
            PanellInfo_Actual_UltimClick();
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

void TKDPCMF::PanellWebClick()
{
    kdtercers::ObreWeb(*this, Edit("WEB"));
}

// Opens the window and loads a pre-customer as if its number had been typed and Return pressed. A
// window that already has a record is just brought up and keeps it, so unsaved work is not
// replaced.
void TKDPCMF::KDMostraPreclient(const QString& parCodi)
{
    ObreFinestraMDI(KDPCMF, OperacioPreclients);
    if (!KDPCMF || parCodi.trimmed().isEmpty() || KDPCMF->Estat() != etBuit)
        return;
    KDPCMF->Codi->setFocus();
    // The sign is dropped, so both "-125" and "125" load number 125, as the code field takes
    // positive numbers.
    KDPCMF->Codi->setText(QString::number(qAbs(parCodi.trimmed().toInt())));
    KDPCMF->CodiKeyDown(Qt::Key_Return);
}

void MostraPreclients()
{
    ObreFinestraMDI(KDPCMF, OperacioPreclients);
}
