/*
 * Builds and runs the supplier maintenance window: a data page with a small purchases summary, and
 * pages for contacts, operations and accounting balances. The constructor creates the controls,
 * and opening the tables resets the history connections and reloads the texts. Reading a supplier
 * refills the summary and loads only the page on show, and saving ends in that same path. The
 * summary cells also decide which info icons appear, and a click on an icon leads to a journal, a
 * listing or a purchase document. Grids that read through the history connections are deactivated
 * before those connections close.
 */
#include "KD.Operacions.MantenimentPRO.h"

#include "KD.Tercers.Historic.h"
#include "KD.Tercers.Regles.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Informes.Cobraments.h"
#include "KD.Informes.Compres.KDDICOF.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Tercers.Formulari.h"
#include "KD.Proveidors.Historic.h"
#include "KD.Tractaments.KDARPE.h"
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
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QToolButton>

// Shared pointer to the window. ObreFinestraMDI receives it, and KDMostraProveidor still tests it
// for null after that call.
TKDPRMF* KDPRMF = nullptr;

namespace {

// Gives null while the globals do not exist, so callers test the result before touching a
// connection or a setting.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// Columns of the operations grid: the row's hidden values first, then the visible ones.
enum ColOperacio {
    // The order is a contract: these values index both kCampsOperacions and the row values handed
    // to the grid callbacks. Columns before coData (0 to 11) stay hidden, and coNombre is the
    // count, 21. A new column needs its place here and in the field array together.
    coCanal, coSerie, coNumDoc, coNumAlb, coNumFco, coLinia, coDto, coDtoGen, coQuantitat, coPreu, coTipusIva, coStStock,
    coData, coLletra, coDocument, coCodi, coRefProv, coDescripcio, coMagatzem, coQuantitatV, coPreuV, coNombre
};
// One entry for each ColOperacio value, in the same order. An empty name means the column has no
// field: coLletra and coDocument, for example, get their text in OnCalculaCamps. Quantity and
// price appear twice, once among the hidden values and once as visible columns.
const char* const kCampsOperacions[] = {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_NUM_ALB", "F_NUM_FCO", "L_LINEA", "", "",
                                        "L_CANTIDAD", "L_P_UNIT", "", "L_ST_STOCK", "L_FECH_DOC", "", "", "L_CODIGO",
                                        "A_REF_PROV", "L_DESCRIP", "ALMACEN", "L_CANTIDAD", "L_P_UNIT"};
// Columns of the contacts grid.
const char* const kCampsContactes[] = {"X_NUMERO", "X_FECHA_F", "X_HORA_F", "X_HORA_I", "X_STATUS", "X_TAREA", "",
                                       "X_FECHA_I", "X_HORA_I_FMT", "X_USUARIO", "X_TAREA_DESC", "X_STATUS_DESC", "X_ASUNTO",
                                       "*X_DURACION"};
// Access right for the summary as a whole: without it ActualitzaPanells hides the grid. The right
// 39523 is separate and governs the current-year column.
constexpr int kOperacioResum = 10256;

// A null or unconvertible value gives an invalid QDate, which OmpleResumProveidor tests before
// formatting.
QDate Data(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window

TKDPRMF::TKDPRMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDPRMF"));
    ColorMarcs = ColorMarcsProveidors;
    PosaTag(this, TextTitolProveidors);
    SetBackEnd(new tKDPRMF_B(this));

    Codi->CampTaula = QStringLiteral("P_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    // Five digits make 99999 the highest supplier number, the limit named in the message of
    // ExecutaAlta.
    Codi->SetMaxLength(5);
    Codi->Longitud = 5;
    Descrip->CampTaula = QStringLiteral("P_EMPRESA");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->Majuscules = false;

    // The order matters from the contacts page on: the operations page is inserted just after
    // FullContactesCRM, so that page must already exist.
    ConstrueixPaginaDades();
    ConstrueixResum();
    ConstrueixPaginaContactes();
    ConstrueixPaginaMoviments();
    ConstrueixPaginaComptabilitat();

    // The signal covers the whole application, so each branch checks that the widget belongs to
    // this window. Passing this as context ends the connection when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* parAntic, QWidget* parNou) {
        if (parNou && isAncestorOf(parNou) && qobject_cast<tZ72Edit*>(parNou)) {
            fUltimEnfocat = parNou;
            if (parNou->objectName() == QLatin1String("CCC_BCO"))
                fIBANAlEntrar = static_cast<tZ72Edit*>(parNou)->text().trimmed();
            // The accounting database is opened on the first visit to the subaccount field, not
            // with the window. The flag is set before the attempt, so a failed opening is not
            // retried at each focus; ObraTaules clears it.
            if (parNou->objectName() == QLatin1String("SUBCTA") && !fSHaIntentatObrirDravik && Principal()) {
                fSHaIntentatObrirDravik = true;
                Principal()->ObraBDDRAVIKSiCal();
            }
        }
        // Runs when the focus leaves the IBAN. The field gaining the focus is a different one, so
        // fIBANAlEntrar still holds the text the IBAN had on entry.
        if (parAntic && parAntic->objectName() == QLatin1String("CCC_BCO") && isAncestorOf(parAntic))
            ActualitzaBICDesDeIBAN();
        // Button availability depends on where the focus is, so it is worked out again at each
        // move inside the window.
        if (parNou && isAncestorOf(parNou))
            RefrescaBotonsSegonsPosicio();
    });
}

// The child grids still exist in this body, since Qt deletes children later in the base
// destructor; TancaConnexions can therefore deactivate them before it closes their connections.
TKDPRMF::~TKDPRMF() { TancaConnexions(); }

QString TKDPRMF::Text(int parId, const char* parReserva) const { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// Looks a field up by the object name it was given when the page was built. An unknown name gives
// null rather than an error, so renaming a field there means renaming it here too.
tZ72Edit* TKDPRMF::Edit(const char* parNom) const { return findChild<tZ72Edit*>(QString::fromLatin1(parNom)); }

// Blank or non-numeric text gives 0, so 0 alone does not tell an empty code from a typed zero.
// BotoSUPClick looks at the text as well for that reason.
int TKDPRMF::NumeroProveidor() const { return Codi->TextSenseFormat().trimmed().toInt(); }

// Zero becomes an empty string, not "0,00". The summary relies on it: an empty cell also hides its
// info icon.
QString TKDPRMF::Formateja(Money parValor) const
{
    if (parValor.isZero())
        return {};
    QString r;
    FormataTextSegonsTipus(tMoneda, MonedaAText(ArrodoneixMoneda(2, parValor)), 0, r, true, true, 2);
    return r.trimmed();
}

void TKDPRMF::ConstrueixPaginaDades()
{
    QWidget* p = PanellPrincipal;
    // The numbers are text ids for the labels, and the prefix is shared by the supplier fields of
    // the table. The result also returns the height reached, which places the next field below.
    const kdtercers::tKDIdentitat identitat = kdtercers::ConstrueixIdentitat(
        fCamps, p,
        {.Prefix = QStringLiteral("P_"), .Telefon = QStringLiteral("P_TELEFON"), .Persona = 30504, .Idioma = 30505,
         .Domicili = 30506, .Localitat = 30507, .Pais = 30508, .Telefon1 = 30509, .Fax = 30510, .EMail = 30511, .Web = 30512,
         .NomFiscal = 30513, .Nif = 30514, .Subcompte = 30515, .Divisa = 30516, .Comentari = 30531});
    // Hidden until a supplier with a web address is read. The click arrives through eventFilter,
    // so the filter has to be installed here.
    ImatgeWeb = identitat.ImatgeWeb;
    ImatgeWeb->setVisible(false);
    ImatgeWeb->installEventFilter(this);
    // The tax id another supplier has is told from the search button only; saving goes on.
    fNif.AvisaAlValidar = false;
    fNif.AvisaRepetit = [this](const QString& parNif) {
        tZ72DadesDeThread* t = Principal();
        if (!t)
            return;
        QVariant altre;
        try {
            // A null result means no other supplier has the tax id. If the query throws, the error
            // is shown and altre stays null, so the second message does not follow.
            altre = RevisarNifRepetitProveidor(t->ConnexioEmpresa(), Codi->TextSenseFormat(), parNif);
        } catch (const Exception& ex) {
            MostraMissatge(ex.message(), mtError, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        }
        if (!altre.isNull())
            MostraMissatge(Text(TextNifRepetitProveidor, "Este NIF ya lo tiene el proveedor") + u' ' + altre.toString(), mtInformation,
                           mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    };
    kdtercers::PreparaNif(*this, identitat.Nif, fNif);
    const int xl = 16, xe = 150;
    // ColocaControls finds this field by its name and puts the summary grid 14 pixels under it, so
    // it must remain the lowest one in the left column.
    fCamps.Afegeix(p, "UltimEdit", "P_CLAVE", tNumericPositiu, 3, 0, xl, identitat.Y + 24, xe, 50, 30546, "Clave Selección");

    // Conditions.
    const int xc = 500, xce = 620;
    // A call that carries "yc +=" starts a new line, and later calls with plain yc share it. From
    // 44 the tariff falls at 68, the VAT class at 92, the discounts at 116 and their fields at
    // 134.
    int yc = 44;
    fCamps.Etiqueta(p, "LCondiciones", xc, yc, 30517, "Condiciones");
    fCamps.Etiqueta(p, "LTarifa", xc, yc += 24, 30518, "Tarifa");
    ComboTarifa = new tZ72ComboBox(p);
    ComboTarifa->setObjectName(QStringLiteral("COMBOTARIFA"));
    ComboTarifa->CampTaula = QStringLiteral("P_TARIFA");
    ComboTarifa->SetItems({QStringLiteral("0. Precio de coste"), QStringLiteral("1. Precio 1"), QStringLiteral("2. Precio 2"),
                           QStringLiteral("3. Precio 3")});
    // Paired by position with the list above: the entry "2. Precio 2" goes with the value "2" for
    // P_TARIFA. Adding or moving an entry in one list requires the same change in the other.
    ComboTarifa->SetItemsFitxer({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ComboTarifa->setGeometry(xce, yc - 3, 180, 24);
    fCamps.Etiqueta(p, "LIVA", xc, yc += 24, 30519, "IVA");
    ComboClIva = new tZ72ComboBox(p);
    ComboClIva->setObjectName(QStringLiteral("COMBOCLIVA"));
    ComboClIva->CampTaula = QStringLiteral("P_CL_IVA");
    QStringList classes, textos;
    // Both lists are filled in one loop, so each letter keeps the same position as its text.
    for (const tKDClasseIvaProveidor& c : ClassesIvaProveidor()) {
        classes << QString(c.Lletra);
        textos << QString(c.Lletra) + QStringLiteral(". ") + QString::fromUtf8(c.Defecte);
    }
    ComboClIva->SetItems(textos);
    ComboClIva->SetItemsFitxer(classes);
    ComboClIva->setGeometry(xce, yc - 3, 220, 24);
    fCamps.Etiqueta(p, "LDteMD", xc, yc += 24, 30520, "Descuentos");
    // Nine narrow fields bound to P_DTO_MAR1 to P_DTO_MAR9, 30 pixels apart and 28 wide: the first
    // starts at 620 and the ninth at 860. fMarges keeps them in that order.
    for (int i = 1; i <= 9; ++i) {
        const int x = xce + (i - 1) * 30;
        fCamps.Etiqueta(p, QStringLiteral("LDto%1").arg(i), x + 8, yc, 0, QString::number(i));
        fMarges << fCamps.Afegeix(p, QStringLiteral("DTO_MAR%1").arg(i), QStringLiteral("P_DTO_MAR%1").arg(i), tNumericPositiu, 2,
                                  0, 0, yc + 18, x, 28, 0, QString());
    }
    yc += 18;
    fCamps.Afegeix(p, "DTO_GEN", "P_DTO_GEN", tNumeric, 4, 1, xc, yc += 25, xce, 60, 30522, "% Dto. General");
    fCamps.Afegeix(p, "DTO_PP", "P_DTO_PP", tNumeric, 4, 1, xc + 200, yc, xc + 250, 60, 30523, "%PP");
    fCamps.Afegeix(p, "RET_IRPF", "P_RET_IRPF", tNumericPositiu, 5, 2, xc, yc += 24, xce, 60, 30524, "%IRPF");
    tZ72Edit* credit = fCamps.Afegeix(p, "CRED_CON", "P_CRED_CON", tMoneda, 13, 2, xc + 200, yc, xc + 250, 100, 30525, "Crédito");
    // Only a negative credit changes the font colour; zero and positive amounts keep the field's
    // own.
    credit->OnObteColors = [](tZ72Edit* e, TColor& font, TColor&) {
        if (e->TextAsCurrency().units() < 0)
            font = 255;
    };
    fCamps.Afegeix(p, "SER_FAC", "P_SER_FAC", tCaracter, 1, 0, xc, yc += 24, xce, 30, 30526, "Serie")->Majuscules = true;
    fCamps.Afegeix(p, "SubcompteCarrec", "P_CTA_CAR", tSubcompte, 8, 0, xc + 200, yc, xc + 280, 100, 30527, "Cta. Cargo");
    auto* pedVal = new tZ72CheckBox(p);
    pedVal->setObjectName(QStringLiteral("COMANDAVALORADA"));
    pedVal->CampTaula = QStringLiteral("P_PED_VAL");
    pedVal->SetCaption(QStringLiteral("Pedido Valorado"));
    pedVal->move(xc, yc += 25);
    pedVal->AjustaAmplada();
    auto* actPreu = new tZ72CheckBox(p);
    actPreu->setObjectName(QStringLiteral("ACTUALIZAPREU"));
    actPreu->CampTaula = QStringLiteral("P_ACT_PCOS");
    actPreu->SetCaption(QStringLiteral("Actualizar Precio Compra"));
    actPreu->move(xc + 150, yc);
    actPreu->AjustaAmplada();
    fCamps.Afegeix(p, "ALMACEN", "P_ALMACEN", tNumericPositiu, 2, 0, xc, yc += 25, xce, 40, 30528, "Almacén");

    // Payments.
    int yp = yc + 34;
    fCamps.Etiqueta(p, "LPagos", xc, yp, 30540, "Pagos");
    tZ72Edit* forma = fCamps.Afegeix(p, "FOR_PAGO", "P_FOR_PAGO", tCaracter, 7, 0, xc, yp += 24, xce, 80, 30541, "Forma Pago");
    forma->Majuscules = true;
    fCamps.Afegeix(p, "DIAPAGOA", "P_DIAPAGOA", tNumericPositiu, 2, 0, xc + 250, yp, xc + 300, 34, 30542, "Días");
    // Has no caption of its own: the label of DIAPAGOA serves both day fields. LOC_BCO shares the
    // label of ENT_BCO in the same way.
    fCamps.Afegeix(p, "DIAPAGOB", "P_DIAPAGOB", tNumericPositiu, 2, 0, 0, yp, xc + 338, 34, 0, QString());
    fCamps.Afegeix(p, "REM_BCO", "P_REM_BCO", tNumericPositiu, 4, 0, xc + 380, yp, xc + 430, 50, 30543, "Remesa");
    // 34 characters is the longest IBAN the standard allows, and the 11 of the BIC below is
    // likewise its full length.
    tZ72Edit* iban = fCamps.Afegeix(p, "CCC_BCO", "P_IBAN_BCO", tCaracter, 34, 0, xc, yp += 24, xce, 300, 30544, "IBAN");
    iban->Majuscules = true;
    iban->SetTipusBoto(TbVerificarIBAN);
    // The callback gives the IBAN helper the same BIC update that runs when the focus leaves the
    // field.
    kdtercers::PreparaIBAN(*this, iban, [this] { ActualitzaBICDesDeIBAN(); }, false, true);
    fCamps.Afegeix(p, "BIC_BCO", "P_BIC_BCO", tCaracter, 11, 0, xc, yp += 24, xce, 110, 30545, "BIC")->Majuscules = true;
    fCamps.Afegeix(p, "ENT_BCO", "P_ENT_BCO", tCaracter, 20, 0, xc, yp += 24, xce, 170, 30529, "Entidad");
    fCamps.Afegeix(p, "LOC_BCO", "P_LOC_BCO", tCaracter, 20, 0, 0, yp, xce + 176, 170, 0, QString());
    // Comes after the last field has been added, so the whole page is on the panel when heights
    // are adjusted.
    kdtercers::AjustaAlcadaEditors(*this, p);
}

void TKDPRMF::ConstrueixResum()
{
    MantGrid = new tZ72StringGrid(PanellPrincipal);
    MantGrid->setObjectName(QStringLiteral("MantGrid"));
    MantGrid->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    // The summary is for reading only, so neither a click nor the Tab key takes the focus away
    // from the fields.
    MantGrid->setFocusPolicy(Qt::NoFocus);
    // Column 0 holds the row captions, column 1 the previous year and column 2 the current one.
    // The forced widths add up to 417 of the 424 pixels given to the grid, which leaves room for
    // lines and borders.
    MantGrid->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Editable = false;
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        if (col == 0) {
            p.AmpladaPixelsForcada = 151;
            p.FontName = QStringLiteral("QuenterbolixPR9");
            p.TitolText = QString();
        } else {
            p.AmpladaPixelsForcada = 133;
            p.Alineacio = tZ72alcDreta;
            p.TitolText = col == 1 ? Text(30535, "Año anterior") : Text(30536, "Este año");
        }
    };
    MantGrid->SetColCount(3);
    MantGrid->SetRowCount(3);
    MantGrid->SetScrollBarsVerticals(false);
    // Four row heights cover the title row and the three data rows. The position is provisional,
    // since ColocaControls sets it again under the last field.
    MantGrid->setGeometry(16, 480, 424, 4 * MantGrid->DefaultRowHeight() + 8);
    // The order is fixed: the index in PanellsInfo is both the summary row the icon stands beside
    // and the case PanellInfoClick handles, 0 for purchases, 1 for pending and 2 for the last
    // purchase.
    for (const char* nom : {"PanellInfo_Actual_Compra", "PanellInfo_Actual_Risc", "PanellInfo_Actual_Ultima"}) {
        auto* l = new QLabel(PanellPrincipal);
        l->setObjectName(QString::fromLatin1(nom));
        l->setText(QStringLiteral("ⓘ"));
        l->setCursor(Qt::PointingHandCursor);
        l->setVisible(false);
        l->installEventFilter(this);
        PanellsInfo << l;
    }
}

void TKDPRMF::ConstrueixPaginaContactes()
{
    FullContactesCRM = new QWidget;
    FullContactesCRM->setObjectName(QStringLiteral("FullContactesCRM"));
    FullContactesCRM->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(Mant) + 1, FullContactesCRM, Text(30616, "Contactos"));
    // Opening a row takes the same route as the F2 button, so whatever disables the button blocks
    // the row too.
    const auto obre = [this] {
        if (BotoF2->isEnabled())
            BotoF2Click();
    };
    const kdtercers::tKDPaginaHistoric contactes = kdtercers::ConstrueixPaginaHistoric(
        FullContactesCRM, QStringLiteral("NumeroNomEmpresaCRM"), 900, QStringLiteral("ImatgeFiltratContactes"), QStringLiteral("GridCRM"),
        954, 300, [this] { ImatgeFiltratContactesClick(); },
        [this] {
            MostraDetallContacte();
            RefrescaBotonsSegonsPosicio();
        },
        obre);
    NumeroNomEmpresaCRM = contactes.Titol;
    ImatgeFiltratContactes = contactes.IconaFiltre;
    GridCRM = contactes.Grid;
    // Columns 0 to 6 are hidden and only feed the others, such as the task in column 5 that sets
    // the row colour. The literal indexes used here follow the order of kCampsContactes.
    GridCRM->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                              const QVariantList& valors) {
        p.Editable = false;
        p.Visible = col >= 7;
        // The bound keeps the index inside the 14 entries of the array, whatever column the grid
        // asks for.
        p.CampTaula = QString::fromLatin1(kCampsContactes[qBound(0, col, 13)]);
        // The duration is calculated in OnCalculaCamps from other values of the row, so sorting is
        // not offered on it.
        p.Ordenable = col == 13 ? tZ72Co_No : tZ72Co_Si;
        p.HelpContext = 1195;
        // The row takes its task kind's colour, lightened.
        const QString tasca = valors.value(5).toString().trimmed();
        if (!tasca.isEmpty()) {
            const quint32 c = DonaColorTascaCRM(int(DonaTipusTascaCRM(tasca)));
            // Adds to each colour byte and stops at 255, so results lie between 200 and 255 and
            // the text stays readable. A byte of 16 becomes 216, while 64 would reach 264 and is
            // held at 255. Without the cap the sum would spill into the neighbouring byte.
            const auto clar = [](quint32 v, int d) { return quint32(qMin(255, int(v) + d)); };
            p.ColorFons = TColor(clar(c & 0xFF, 200) | (clar((c >> 8) & 0xFF, 202) << 8) | (clar((c >> 16) & 0xFF, 200) << 16));
        } else {
            // A contact without a task takes the normal inactive background, with a fixed colour
            // for when the globals do not exist.
            p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        }
        switch (col) {
        case 7: p.TitolNumIdioma = 37018; p.TitolText = QStringLiteral("Fecha"); p.Tipus = tData; p.Longitud = 8; break;
        case 8: p.TitolNumIdioma = 37019; p.TitolText = QStringLiteral("Hora"); p.Longitud = 5; break;
        case 9: p.TitolNumIdioma = 37150; p.TitolText = QStringLiteral("Usuario"); p.Longitud = 10; break;
        case 10: p.TitolNumIdioma = 37011; p.TitolText = QStringLiteral("Tarea"); p.Longitud = 18; break;
        case 11: p.TitolNumIdioma = 37022; p.TitolText = QStringLiteral("Estado"); p.Longitud = 19; break;
        case 12: p.TitolNumIdioma = 37016; p.TitolText = QStringLiteral("Asunto"); p.Longitud = 39; p.AmpladaAutomatica = true; break;
        case 13: p.TitolNumIdioma = 37149; p.TitolText = QString::fromUtf8("Duración"); p.Longitud = 20; break;
        default: break;
        }
    };
    // The duration takes the date and time pair from columns 7 and 3, then the pair from columns 1
    // and 2. It reads hidden column 3 rather than the formatted hour shown in column 8.
    GridCRM->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col == 13)
            text = CalculaDuradaContacteCRM(Data(v.value(7)), v.value(3).toString(), Data(v.value(1)), v.value(2).toString());
    };
    GridCRM->SetColCount(14);
    FrameDetalle = new TKDCRMFR(FullContactesCRM);
    FrameDetalle->setObjectName(QStringLiteral("FrameDetalle"));
    FrameDetalle->setGeometry(8, 348, 954, 180);
    // Starts hidden, as no contact has been chosen yet.
    FrameDetalle->setVisible(false);
}

void TKDPRMF::ConstrueixPaginaMoviments()
{
    FullMoviments = new QWidget;
    FullMoviments->setObjectName(QStringLiteral("FullMoviments"));
    FullMoviments->setAutoFillBackground(true);
    PageControl->insertTab(PageControl->indexOf(FullContactesCRM) + 1, FullMoviments, Text(30558, "Operaciones"));
    const kdtercers::tKDPaginaHistoric operacions = kdtercers::ConstrueixPaginaHistoric(
        FullMoviments, QStringLiteral("NumeroNomEmpresa"), 900, QStringLiteral("ImatgeFiltratMoviments"), QStringLiteral("GridMovim"), 954,
        400, [this] { ImatgeFiltratMovimentsClick(); }, [this] { RefrescaBotonsSegonsPosicio(); },
        [this] {
            if (BotoF2->isEnabled())
                BotoF2Click();
        });
    NumeroNomEmpresa = operacions.Titol;
    ImatgeFiltratMoviments = operacions.IconaFiltre;
    GridMovim = operacions.Grid;
    GridMovim->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                const QVariantList& valors) {
        p.Editable = false;
        p.Visible = col >= coData;
        // The upper bound is coNombre - 1, that is 20, the last entry of the array.
        p.CampTaula = QString::fromLatin1(kCampsOperacions[qBound(0, col, int(coNombre) - 1)]);
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        p.Ordenable = tZ72Co_Si;
        p.HelpContext = 1160;
        tZ72DadesDeThread* t = Principal();
        switch (col) {
        case coData: p.TitolNumIdioma = 30559; p.TitolText = QStringLiteral("Fecha"); p.Tipus = tData; p.Longitud = 8; break;
        case coLletra: p.TitolNumIdioma = 30560; p.TitolText = QStringLiteral("T"); p.AmpladaPixelsForcada = 15; p.Longitud = 1; break;
        case coDocument:
            p.TitolNumIdioma = 30561;
            p.TitolText = QStringLiteral("Documento");
            p.AmpladaPixelsForcada = 167;
            p.Longitud = 27;
            // A long supplier's invoice number takes the narrow font.
            if (valors.value(coCanal).toString().trimmed() == QLatin1String("P3") && valors.value(coNumFco).toString().trimmed().size() > 6)
                p.FontName = QStringLiteral("QuenterbolixTW6");
            break;
        case coCodi: p.TitolNumIdioma = 30562; p.TitolText = QString::fromUtf8("Artículo"); p.Longitud = 13; break;
        case coRefProv: p.TitolNumIdioma = 30563; p.TitolText = QStringLiteral("Ref. Proveedor"); p.Longitud = 16; break;
        case coDescripcio: p.TitolNumIdioma = 30564; p.TitolText = QString::fromUtf8("Descripción"); p.AmpladaAutomatica = true; break;
        case coMagatzem: p.TitolNumIdioma = 30565; p.TitolText = QStringLiteral("Alm."); p.AmpladaPixelsForcada = 30; p.Longitud = 2; break;
        case coQuantitatV:
            p.TitolNumIdioma = 30566;
            p.TitolText = QStringLiteral("Cantidad");
            p.Tipus = tNumeric;
            p.Longitud = 10;
            // The number of decimals comes from the application's settings and falls back to 2
            // without a main thread. Zero quantities are left blank, as are zero prices below.
            p.Decimals = t ? DonaDecimalsQuantitat(t) : 2;
            p.PintarZero = false;
            break;
        case coPreuV:
            p.TitolNumIdioma = 30567;
            p.TitolText = QStringLiteral("Precio");
            p.Tipus = tMoneda;
            p.Longitud = 10;
            p.Decimals = t ? DonaDecimalsPreu(t) : 2;
            p.PintarZero = false;
            break;
        default: break;
        }
    };
    // Fills the columns whose text is not simply the field value. They are built from the row's
    // hidden values, so changing the query's column order would alter them without any error.
    GridMovim->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col == coLletra)
            DonaTipusMovimentCanal(v.value(coCanal).toString(), Principal(), true, text);
        else if (col == coDocument)
            text = ReferenciaOperacio(v.value(coCanal).toString(), v.value(coSerie).toString(), v.value(coNumDoc),
                                      v.value(coNumAlb), v.value(coNumFco).toString());
        else if (col == coMagatzem) {
            const QString m = v.value(coMagatzem).toString().trimmed();
            // Warehouse 0 is blanked only while multiple warehouses are off; when they are on, 0
            // is shown like the others.
            text = (m == QLatin1String("0") && !MultiMagatzemActiu(Principal())) ? QString() : m;
        }
    };
    // Equal dates show once; one document's kind and reference show once over its lines.
    GridMovim->SetCeldesUnides([](int col, const QVariantList& anterior, const QVariantList& fila) {
        // Compares the raw values of two neighbouring rows, not the text painted in them.
        const auto igual = [&](int c) { return anterior.value(c) == fila.value(c); };
        if (col == coData)
            return igual(coData);
        // All three parts must match, as a number may repeat in another series: document 15 of
        // series A followed by 15 of series B shows both references. Dates are compared alone, so
        // one date can span several documents.
        if (col == coLletra || col == coDocument)
            return igual(coCanal) && igual(coSerie) && igual(coNumDoc);
        return false;
    });
    GridMovim->SetColCount(coNombre);
    // Created here because FormCreate later passes both buttons on to be placed, and FormKeyDown
    // clicks them for the plus and minus keys.
    kdtercers::CreaBotonsAny(this, BotoAnyAnterior, BotoAnySeguent, [this] { BotoAnyAnteriorClick(); },
                             [this] { BotoAnySeguentClick(); });
}

void TKDPRMF::ConstrueixPaginaComptabilitat()
{
    FullComptabilitat = new QWidget;
    FullComptabilitat->setObjectName(QStringLiteral("FullComptabilitat"));
    FullComptabilitat->setAutoFillBackground(true);
    // Inserting at the index of EdGlo puts this page just before it and moves EdGlo one place to
    // the right.
    PageControl->insertTab(PageControl->indexOf(EdGlo), FullComptabilitat, Text(30585, "Saldos Contables"));
    const kdtercers::tKDPaginaSaldos pagina = kdtercers::ConstrueixPaginaSaldos(FullComptabilitat, TextsSaldosProveidors, true, true);
    NumeroNomSubcompte = pagina.Titol;
    LExercicisTitol1 = pagina.TitolAnterior;
    LExercicisTitol2 = pagina.TitolActual;
    DetallGrid = pagina.Grid;
    TotalsSaldos = pagina.Totals;
}

void TKDPRMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    // Gives the window's extra buttons their letters, texts and actions, and places the two year
    // buttons with them. Controls are laid out only after this, so the layout sees the final set.
    kdtercers::PreparaBotonsTercer(*this,
                                   {.LletraA = "C", .TextA = "Copiar#Descuentos", .LletraB = "P", .TextB = "Precios#Especiales",
                                    .LletraC = "N", .TextC = "Buscar#por NIF", .ClicB = [this] { Boto2LinBClick(); },
                                    .ClicC = [this] { Boto2LinCClick(); }, .ClicD = [this] { Boto2LinDClick(); }, .MargeAnys = 16},
                                   BotoAnyAnterior, BotoAnySeguent);
    ColocaControls();
}

void TKDPRMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
    // The test lets the layout run while the summary grid does not exist yet.
    if (MantGrid) {
        const auto* ultim = Edit("UltimEdit");
        const int y = ultim ? ultim->geometry().bottom() + 14 : 440;
        MantGrid->setGeometry(16, y, 424, 4 * MantGrid->DefaultRowHeight() + 8);
        // One row height is added to skip the title row. With rows of 20 pixels and the grid at
        // 400, the icons fall at 422, 442 and 462, each level with its data row and 4 pixels right
        // of the grid.
        for (int i = 0; i < PanellsInfo.size(); ++i)
            PanellsInfo[i]->setGeometry(16 + 428, y + MantGrid->DefaultRowHeight() + 2 + i * MantGrid->DefaultRowHeight(), 18, 18);
    }
}

void TKDPRMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(Text(TextTitolProveidors, "Fichero de Proveedores"));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(Text(30502, "Número"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(Text(30503, "&Empresa"));
    tZ72DadesDeThread* t = Principal();
    // This setting chooses between two text ids for the discounts label, so the label depends on
    // the company's data as well as on the language.
    const bool descompte = t && PreuVenda3EsDescompte(t);
    if (auto* l = findChild<tZ72Label*>(QStringLiteral("LDteMD")))
        l->SetCaption(descompte ? Text(30521, "Descuentos") : Text(30520, "Descuentos"));
    if (LExercicisTitol1)
        LExercicisTitol1->setText(Text(30586, "Ejercicio anterior"));
    if (LExercicisTitol2)
        LExercicisTitol2->setText(Text(30587, "Ejercicio actual"));
    if (MantGrid) {
        // The captions live in column 0 as ordinary cells, so a language change must write them
        // again.
        MantGrid->SetCells(0, 0, Text(30537, "Compras"));
        MantGrid->SetCells(0, 1, Text(30538, "Pendiente"));
        MantGrid->SetCells(0, 2, Text(30539, "Última compra"));
    }
    // Contacts on show are loaded again after a language change; the other pages are left as they
    // are.
    if (PageControl && FullContactesCRM && PageControl->currentWidget() == FullContactesCRM)
        CarregaContactesCRM();
}

void TKDPRMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    tZ72DadesDeThread* t = Principal();
    if (auto* e = Edit("IDIOMA")) {
        e->setVisible(t && IdiomesActius(t));
        // Asks for visibility relative to the panel. Plain isVisible would be false while the
        // window itself is not on screen, and the label would then stay hidden beside a field that
        // is due to appear.
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(e->isVisibleTo(PanellPrincipal));
    }
    // Old history connections are dropped before anything reads from the newly opened tables.
    ResetHistoric();
    // Lets the next visit to the subaccount field open the accounting database again, since
    // TancaTaules closes it.
    fSHaIntentatObrirDravik = false;
    // Texts are loaded again at this point because some of them depend on settings that can be
    // read once the tables are open.
    CarregaIdioma();
}

void TKDPRMF::ResetHistoric()
{
    // Must come first: it deactivates the grids and releases the old connections before new, still
    // unopened ones take their place.
    TancaConnexions();
    fConnexio_ANT = std::make_unique<dal::Connection>();
    fConnexio_ANT2 = std::make_unique<dal::Connection>();
    tZ72DadesDeThread* t = Principal();
    // Decides whether the summary asks for last year's purchases; without an open previous-year
    // connection that column stays blank.
    fHiHaAnyAnt = t && t->ConnexioEmpresaAnterior().Connected();
    fMostraAnyAnterior = false;
    fNumAnysEnrera = 0;
}

void TKDPRMF::TancaConnexions()
{
    // The grids go first, because an active grid may still be reading through one of the
    // connections closed below.
    if (GridMovim)
        GridMovim->SetActive(false);
    if (GridCRM)
        GridCRM->SetActive(false);
    // A null pointer is skipped and each one is reset after closing, so a second call, as when
    // TancaTaules is followed by the destructor, finds nothing left to close. Both stay null until
    // ResetHistoric creates them again.
    for (auto* c : {&fConnexio_ANT, &fConnexio_ANT2}) {
        if (*c && (*c)->Connected())
            (*c)->Close();
        c->reset();
    }
    fConnexionsConta.Tanca();
}

void TKDPRMF::TancaTaules()
{
    // The window's own connections close before the base class closes the tables, and the
    // accounting database goes last.
    TancaConnexions();
    TZ72MANTRF::TancaTaules();
    fNumAnysEnrera = 0;
    fMostraAnyAnterior = false;
    if (Principal())
        Principal()->TancaBDDRAVIK();
}

void TKDPRMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    if (MantGrid)
        for (int i = 0; i < 3; ++i) {
            // Column 0 is left alone, as it holds the row captions.
            MantGrid->SetCells(1, i, QString());
            MantGrid->SetCells(2, i, QString());
        }
    fUltimaCompraCanal.clear();
    fUltimaCompraSerie.clear();
    fUltimaCompraNumero.clear();
    fTipusPreusEspecialsPRO = false;
    // Comes after the cells are emptied, since the icons are hidden according to what the cells
    // contain.
    ActualitzaPanells();
}

void TKDPRMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    // Done for whichever page is on show, because the data page's icons depend on the summary
    // cells.
    OmpleResumProveidor();
    if (ImatgeWeb)
        ImatgeWeb->setVisible(Edit("WEB") && !Edit("WEB")->text().trimmed().isEmpty());
    // Only the visible page runs its query, so moving from supplier to supplier does not load the
    // histories nobody is looking at.
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullContactesCRM)
        CarregaContactesCRM();
    else if (pagina == FullMoviments)
        CarregaOperacions();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
}

void TKDPRMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    // A save is treated as a fresh read, so the summary, the web icon and the visible page reflect
    // the stored record.
    NotificacioLecturaRegistre();
}

bool TKDPRMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    // Only a full number range is dealt with here. Any other failure returns false with
    // parTipusError as the base class left it, for the caller to handle.
    if (parTipusError == bdErr_ClaveMaximaSuperada) {
        // No number left: the last supplier is shown, the focus on the confirm button.
        MostraMissatge(Text(30530, "No queda ningún número de proveedor libre (el máximo es 99999)."), mtWarning, mbOK,
                       TagDretAccesFinestra, windowTitle(), bdAceptar);
        Mou(t40MRM_Ultim);
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
    return false;
}

bool TKDPRMF::CodiKeyDown(int parKey)
{
    const bool intro = parKey == Qt::Key_Return || parKey == Qt::Key_Enter;
    bool copiar = false;
    int model = -1;
    // Asked only when Enter confirms a copy from an existing supplier and special prices are in
    // use. The model's number is read and the question put before the base call, because that call
    // may move the table to the new record.
    if (intro && fEstat == etAltaPerReferencia && Principal() && PreusEspecialsActius(Principal()) && BackEnd()->Taula) {
        model = BackEnd()->Taula->FieldByName(QStringLiteral("P_NUMERO")).toInt();
        copiar = MostraMissatge(Text(TextCopiarPreusEspecialsProveidor, "¿Copiar también los precios especiales del proveedor?"),
                                mtConfirmation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdNo)
                 == mrYes;
    }
    const bool fet = TZ72MANTRF::CodiKeyDown(parKey);
    // The state shows whether the copy went through: still etAltaPerReferencia or back at etBuit
    // means there is no new supplier to receive prices. With model 12 and new number 340, prices
    // go from 12 to 340; equal numbers would copy a supplier onto itself.
    if (copiar && fEstat != etAltaPerReferencia && fEstat != etBuit && NumeroProveidor() != model) {
        QString error;
        // A failure here is reported but does not undo the supplier just created.
        if (!CopiaPreusEspecialsProveidor(*Principal(), model, NumeroProveidor(), &error))
            MostraMissatge(QStringLiteral("No se han podido copiar los precios especiales: ") + error, mtError, mbOK,
                           TagDretAccesFinestra, windowTitle(), bdAceptar);
        // The summary was first filled before the prices were copied, so the special-prices mark
        // and the buttons that may depend on it are worked out again.
        OmpleResumProveidor();
        RefrescaBotonsSegonsPosicio();
    }
    return fet;
}

void TKDPRMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // In a line editor plus and minus are characters to be typed, so they change the year only
    // when the focus is elsewhere. If the matching button is hidden or disabled, the key goes on
    // to the base class.
    if ((Key == Qt::Key_Plus || Key == Qt::Key_Minus) && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QToolButton* b = Key == Qt::Key_Plus ? BotoAnySeguent : BotoAnyAnterior;
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            Key = 0;
            return;
        }
    }
    // Backspace in an empty name while creating: the half-made supplier goes away.
    if (Key == Qt::Key_Backspace && QApplication::focusWidget() == Descrip && Descrip->text().trimmed().isEmpty()
        && (fEstat == etAlta || fEstat == etAltaPerReferencia) && BotoINI->isEnabled()) {
        try {
            // The screen is cleared only if the deletion succeeds. The state becomes etBuit before
            // PosaTotEnBlanc, so the icons are refreshed for an empty window.
            if (BackEnd()->Esborra()) {
                SetEstat(etBuit);
                SetPosicio(poMRCodi);
                PosaTotEnBlanc();
                EnfocaCodi();
            }
        } catch (const Exception& e) {
            MostraMotiuNoEsborrat(e.message());
        }
        // The key counts as used even when the deletion fails, so Backspace does not also reach
        // the base class.
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

void TKDPRMF::MostraMotiuNoEsborrat(const QString& parError)
{
    // Kept as well as shown, so the last reason can be consulted until BotoSUPClick clears it for
    // a new attempt.
    fDarrerMotiu = parError;
    MostraMissatge(parError, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

void TKDPRMF::BotoSUPClick()
{
    // Supplier 0 cannot be deleted from here. A blank code also converts to 0, but it passes this
    // test and is left to the base class.
    if ((fEstat == etMostra || fEstat == etModificant) && NumeroProveidor() == 0 && !Codi->TextSenseFormat().trimmed().isEmpty())
        return;
    fDarrerMotiu.clear();
    TZ72MANTRF::BotoSUPClick();
}

// --- Summary and panels -------------------------------------------------------------------------

void TKDPRMF::OmpleResumProveidor()
{
    tZ72DadesDeThread* t = Principal();
    // Leaves the cells untouched when there is no record to summarise: a blank code, no table or
    // the empty state.
    if (!t || !MantGrid || Codi->TextSenseFormat().trimmed().isEmpty() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    const int numero = NumeroProveidor();
    try {
        fTipusPreusEspecialsPRO = HiHaPreusEspecialsProveidor(*t, numero);
    } catch (const Exception&) {
        // A failed query counts as having no special prices, so the rest of the summary is still
        // filled.
        fTipusPreusEspecialsPRO = false;
    }
    QString anterior;
    if (fHiHaAnyAnt) {
        try {
            const QVariant v = CompresProveidor(t->ConnexioEmpresaAnterior(), numero);
            anterior = v.isNull() ? QString() : Formateja(VariantAMoneda(v));
        } catch (const Exception&) {
            anterior.clear();
        }
    }
    MantGrid->SetCells(1, 0, anterior);
    // Emptied before the new lookup, so a failure or a supplier without purchases cannot leave the
    // previous supplier's document behind the icon.
    fUltimaCompraCanal.clear();
    fUltimaCompraSerie.clear();
    fUltimaCompraNumero.clear();
    if (NivellAccesOperacio(39523) != AcNingun) {
        tZ72Taula& taula = *BackEnd()->Taula;
        // This amount, the pending one and the date are stored in the supplier's record; only the
        // document behind the date needs a query.
        MantGrid->SetCells(2, 0, Formateja(VariantAMoneda(taula.FieldByName(QStringLiteral("P_COMP_ANU")))));
        MantGrid->SetCells(2, 1, Formateja(VariantAMoneda(taula.FieldByName(QStringLiteral("P_SALD_PEN")))));
        const QDate d = Data(taula.FieldByName(QStringLiteral("P_ULT_COMP")));
        // Pads the ten characters of the date with six spaces in front, to 16. ActualitzaPanells
        // trims the cell before testing it.
        MantGrid->SetCells(2, 2, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).rightJustified(16) : QString());
        try {
            const QVariantMap u = UltimaCompra(t->ConnexioEmpresa(), numero);
            if (!u.isEmpty()) {
                // The channel is fixed because the document found is identified by its series and
                // supplier invoice number. If the query throws, the three parts stay empty while
                // the date remains on show.
                fUltimaCompraCanal = QStringLiteral("P3");
                fUltimaCompraSerie = u.value(QStringLiteral("F_SERIE")).toString();
                fUltimaCompraNumero = u.value(QStringLiteral("F_NUM_FCO")).toString();
            }
        } catch (const Exception&) {
        }
    } else {
        for (int r = 0; r < 3; ++r)
            MantGrid->SetCells(2, r, QString());
    }
    ActualitzaPanells();
}

void TKDPRMF::ActualitzaPanells()
{
    // Lets PosaTotEnBlanc call this before the three icons or the grid have been created.
    if (PanellsInfo.size() < 3 || !MantGrid)
        return;
    const bool registre = fEstat != etBuit;
    // The two amount rows hide their icon for an empty cell and also for "0". The date row below
    // needs only the empty test.
    for (int i = 0; i < 2; ++i) {
        const QString v = MantGrid->Cells(2, i).trimmed();
        PanellsInfo[i]->setVisible(registre && !v.isEmpty() && v != QLatin1String("0"));
    }
    PanellsInfo[2]->setVisible(registre && !MantGrid->Cells(2, 2).trimmed().isEmpty());
    MantGrid->setVisible(NivellAccesOperacio(kOperacioResum) != AcNingun);
}

void TKDPRMF::PanellInfoClick(int parIndex)
{
    // The focus leaves the edit fields before any other window or listing opens.
    SetPosicio(poMRBotons);
    EnfocaBotoINT();
    const QString numero = QString::number(NumeroProveidor());
    if (parIndex == 2) {
        // The right is checked again at the click, independently of whether the icon was visible.
        if (NivellAccesOperacio(39523) == AcNingun)
            return;
        // The purchase document window is reached through a hook that may not be set; in that case
        // the user is told it is not available.
        if (OnKDMostraProces)
            OnKDMostraProces(false, fUltimaCompraCanal, fUltimaCompraSerie, fUltimaCompraNumero, numero);
        else
            AvisaNoDisponible(QStringLiteral("ventana de documentos de compra"));
        return;
    }
    if (parIndex == 1) {
        // The options carry the supplier, the title and the request for a direct preview into the
        // listing.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRO"), QStringLiteral("S"));
        o.fPosaValorOpcio(QStringLiteral("NumeroProveedor"), NumeroProveidor());
        o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), Text(30538, "Pendiente"));
        o.fPosaValorOpcio(QStringLiteral("{PreviewDirecto}"), QStringLiteral("S"));
        MostraLlistat(ClasseLlista<TKDCBRIF>(), 21056, 1144, o);
        return;
    }
    // Reached only by index 0, since the other two cases have already returned.
    MostraDiariCompresProveidor(NumeroProveidor(), Text(30537, "Compras"));
}

// --- Web address ----------------------------------------------------------------------------------

bool TKDPRMF::event(QEvent* e)
{
    // Activation reads the supplier again, and with it the operations grid: its focused line is
    // found again by its key.
    if (e->type() != QEvent::WindowActivate || !GridMovim)
        return TZ72MANTRF::event(e);
    // The line is remembered by document number and line number rather than by row position, as a
    // fresh read may return the rows in other places. The test above also covers an activation
    // that arrives before the grid exists.
    const tKDFilaEnfocada fila = GuardaFilaEnfocada(GridMovim, coNumDoc, coLinia);
    const bool fet = TZ72MANTRF::event(e);
    RestauraFilaEnfocada(GridMovim, fila, coNumDoc, coLinia);
    return fet;
}

bool TKDPRMF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == ImatgeWeb) {
            PanellWebClick();
            return true;
        }
        // A watched object that is not a label casts to null, which is not in the list, so the
        // index is -1 and the event goes on to the base class. Returning true for the icons ends
        // the event here.
        const int i = PanellsInfo.indexOf(qobject_cast<QLabel*>(watched));
        if (i >= 0) {
            PanellInfoClick(i);
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

void TKDPRMF::PanellWebClick()
{
    kdtercers::ObreWeb(*this, Edit("WEB"));
}

void TKDPRMF::ActualitzaBICDesDeIBAN()
{
    // Passing the IBAN held on entry lets the helper compare it with the present text.
    kdtercers::CompletaBICDeIBAN(*this, Edit("CCC_BCO"), Edit("BIC_BCO"), Edit("ENT_BCO"), nullptr, fIBANAlEntrar);
}

void TKDPRMF::KDMostraProveidor(const QString& parCodi)
{
    ObreFinestraMDI(KDPRMF, OperacioProveidors);
    // A window that already has a supplier loaded is brought up but keeps it, so work in progress
    // is not replaced. The null test covers a window that could not be opened.
    if (!KDPRMF || parCodi.trimmed().isEmpty() || KDPRMF->Estat() != etBuit)
        return;
    KDPRMF->Codi->setFocus();
    // The sign is dropped, so "-25" opens supplier 25; text that is not a number becomes 0.
    KDPRMF->Codi->setText(QString::number(qAbs(parCodi.trimmed().toInt())));
    // Sends Enter as if the number had been typed, so the supplier is read by the usual route with
    // all its checks.
    KDPRMF->CodiKeyDown(Qt::Key_Return);
}

void MostraProveidors()
{
    // Opens the window without choosing a supplier.
    ObreFinestraMDI(KDPRMF, OperacioProveidors);
}
