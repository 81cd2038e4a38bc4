/*
 * Shows the customer data of the open sale document, lets the user change it and writes it back.
 * FormCreate fills the fields from Model and connects them; after that, focus changes set a
 * position through eventFilter, and RefrescaPosicio works out which fields can be edited. A new
 * customer number goes through NumClientValida, which loads the KDCLI row into the fields, and
 * Accepta copies the fields to the document and has it recalculated. fNumeroValidat holds the last
 * accepted number, while fDtoGuardat and fDtoPPGuardat hold the discounts that a ticket hides.
 */
#include "VQ.Operacions.TPV3F.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>

namespace {

// An empty text gives a null QChar, which ItemTipusDocumentClientTPV and Accepta test to tell "no
// choice" from a real code.
QChar Primer(const QString& parText) { return parText.isEmpty() ? QChar() : parText.at(0); }

QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Null while the global object does not exist; ValorINIText and BuscaF3 test for that before they
// use it.
tZ72DadesDeThread* Thread() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// The value comes back trimmed and in capitals, so compare it with capitals. Without a main thread
// it is empty, the same as a blank setting.
QString ValorINIText(const char* parCamp)
{
    tZ72DadesDeThread* th = Thread();
    return th ? th->ValorINI(QString::fromLatin1(parCamp)).toString().trimmed().toUpper() : QString();
}

// The shortest decimal text of a discount; empty for zero.
QString TextDescompte(Money parValor) { return parValor.isZero() ? QString() : MonedaAText(parValor); }

// One customer row as the window reads it.
struct tClientTPV {
    bool Trobat = false;
    // SisFact decides the document type proposed for the customer: 9 a ticket, 0 a delivery note,
    // any other value an invoice.
    int Numero = 0, Idioma = 0, Remesa = 0, SisFact = 9, Tarifa = 0;
    QString Empresa, Domicili, Localitat, NIF, FormaPago, Serie, Telefon;
    // These stay variants so that a null column can be told from a zero; NumClientValida tests
    // each for null before converting it.
    QVariant DtoGral, DtoPP, Credit;
};

// Trobat stays false both when the query does not open and when no row matches; the other members
// then keep their defaults.
tClientTPV LlegeixClient(int parNumero)
{
    tClientTPV c;
    // The values are read below by position, so a column added or moved here shifts the indexes of
    // q.Value.
    dal::Query q(tVQTPC_B::Connexio(),
                 QStringLiteral("SELECT C_NUMERO,C_IDIOMA,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_DTO_GRAL, "
                                "C_DTO_PP,C_REM_BCO, C_FOR_PAGO,C_TARIFA,C_SIS_FACT,C_SER_FAC,C_CRED_CON,\r\n"
                                "C_TELEFONO \r\nFROM KDCLI\r\nWHERE C_NUMERO=:p0"));
    q.SetParam(QStringLiteral("p0"), parNumero);
    if (!q.Open() || q.Eof())
        return c;
    c.Trobat = true;
    c.Numero = q.Value(0).toInt();
    c.Idioma = q.Value(1).toInt();
    c.Empresa = q.Value(2).toString().trimmed();
    c.Domicili = q.Value(3).toString().trimmed();
    c.Localitat = q.Value(4).toString().trimmed();
    c.NIF = q.Value(5).toString().trimmed();
    c.DtoGral = q.Value(6);
    c.DtoPP = q.Value(7);
    c.Remesa = q.Value(8).toInt();
    c.FormaPago = q.Value(9).toString().trimmed();
    c.Tarifa = q.Value(10).toInt();
    // A null must not go through toInt, which would give 0 and so propose a delivery note instead
    // of a ticket.
    c.SisFact = q.Value(11).isNull() ? 9 : q.Value(11).toInt();
    c.Serie = q.Value(12).toString().trimmed();
    c.Credit = q.Value(13);
    c.Telefon = q.Value(14).toString().trimmed();
    q.Close();
    return c;
}

constexpr int kAmpladaEtiqueta = 130;

}  // namespace

QStringList ItemsTipusDocumentClientTPV(int parClient)
{
    // The first character of each item is its code: "1", "2" or the series letter.
    // ItemTipusDocumentClientTPV, RefrescaPosicio and Accepta read the type from it, so a
    // translated text has to keep that character in front.
    QStringList items{Tx(56385, "1 - Ticket")};
    if (parClient != 0)
        items << Tx(56384, "2 - Albarán");
    const QString factura = Tx(56383, " - Factura serie");
    for (char c = 'A'; c <= 'U'; ++c) {
        const QString lletra = QString(QLatin1Char(c));
        items << lletra + factura + QLatin1Char(' ') + lletra;
    }
    return items;
}

// Finds the item by its first character, because positions move with the customer: series C is
// item 4 with a customer and item 3 without one, where the delivery note is left out. The result
// is -1, which leaves the combo with no selection, for an invoice with a blank or unlisted series
// and for a delivery note without a customer.
int ItemTipusDocumentClientTPV(const QStringList& parItems, tTipusDocumentTPV parTipus, const QString& parSerie)
{
    const QChar primer = parTipus == etdTPV_Ticket   ? QChar(u'1')
                         : parTipus == etdTPV_Albara ? QChar(u'2')
                                                     : Primer(parSerie.trimmed().toUpper());
    if (primer.isNull())
        return -1;
    for (int i = 0; i < parItems.size(); ++i)
        if (Primer(parItems.at(i)) == primer)
            return i;
    return -1;
}

TVQTPV3F::TVQTPV3F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPV3F"));
    setWindowTitle(Tx(51055, "Cliente"));
    fCamps = new QWidget(this);
    fCamps->setObjectName(QStringLiteral("Camps"));
    auto* g = new QGridLayout(fCamps);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    int fila = 0;
    // Adds one row with a label and its field. It shares fila with the code after it, so the order
    // of the calls is the order on screen. The buddy link lets the '&' letter of the label move
    // the focus to the field, and etiqueta hands the label back to callers that want to keep it.
    auto edit = [&](const char* nom, int id, const char* text, int longitud, QLabel** etiqueta = nullptr) {
        auto* l = new QLabel(Tx(id, text), fCamps);
        l->setMinimumWidth(kAmpladaEtiqueta);
        auto* e = new QLineEdit(fCamps);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        l->setBuddy(e);
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila, 1, 1, 2);
        ++fila;
        // Without the filter the focus of this field would never reach eventFilter, and the
        // position would not follow it.
        e->installEventFilter(this);
        if (etiqueta)
            *etiqueta = l;
        return e;
    };
    NumClient = edit("NumClient", 56351, "&Número", 5, &LNumClient);
    NumClient->setValidator(new QIntValidator(0, 99999, NumClient));
    NomClient = edit("NomClient", 56352, "&Empresa", 30);
    NumeroIdioma = edit("NumeroIdioma", 56364, "Idio&ma", 1, &LNumeroIdioma);
    NumeroIdioma->setValidator(new QIntValidator(0, 9, NumeroIdioma));
    DomiciliClient = edit("DomiciliClient", 56354, "&Domicilio", 40);
    LocalitatClient = edit("LocalitatClient", 56355, "C.P./&Localidad", 40);
    TelefonClient = edit("TelefonClient", 56366, "&Teléfono", 22);
    NifClient = edit("NifClient", 56356, "N&IF", 14);
    // Takes up to two digits and at most one decimal after a point or comma: "12,5" passes and
    // "100" does not. An empty text passes as well. Both discount fields share this one validator,
    // which the window owns.
    const auto* decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,2}([.,]\\d?)?$")), this);
    Dto = edit("Dto", 56357, "% Dto. &General", 4);
    Dto->setValidator(decimal);
    DtoPP = edit("DtoPP", 56358, "% Dto. &PP", 4);
    DtoPP->setValidator(decimal);
    Remesa = edit("Remesa", 56359, "&Banco Remesa", 2);
    Remesa->setValidator(new QIntValidator(0, 99, Remesa));
    FormaCobro = edit("FormaCobro", 56360, "&Forma Cobro", 7);
    {
        auto* l = new QLabel(Tx(56361, "Tipo &Documento"), fCamps);
        TipusDocument = new QComboBox(fCamps);
        TipusDocument->setObjectName(QStringLiteral("TipusDocument"));
        TipusDocument->setMaxVisibleItems(30);
        TipusDocument->installEventFilter(this);
        l->setBuddy(TipusDocument);
        g->addWidget(l, fila, 0);
        g->addWidget(TipusDocument, fila, 1, 1, 2);
        ++fila;
    }
    {
        const bool restaurant = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
        auto* l = new QLabel(restaurant ? Tx(56363, "&Camarero") : Tx(56362, "&Vendedor"), fCamps);
        Venedor = new QLineEdit(fCamps);
        Venedor->setObjectName(QStringLiteral("Venedor"));
        Venedor->setMaxLength(2);
        Venedor->setValidator(new QIntValidator(0, 99, Venedor));
        Venedor->setMaximumWidth(60);
        Venedor->installEventFilter(this);
        NomVenedor = new QLabel(fCamps);
        NomVenedor->setObjectName(QStringLiteral("NomVenedor"));
        l->setBuddy(Venedor);
        g->addWidget(l, fila, 0);
        g->addWidget(Venedor, fila, 1);
        g->addWidget(NomVenedor, fila, 2);
        ++fila;
    }
    g->setColumnStretch(2, 1);
    // The empty row after the last field takes the spare height, which keeps the rows together at
    // the top.
    g->setRowStretch(fila, 1);
}

void TVQTPV3F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(620, 520);
    Titol->setText(Tx(56350, "Cliente"));
    Titol->setStyleSheet(QStringLiteral("color: rgb(0,64,0);"));
    tVQTPC_Dades* m = Model;
    if (m) {
        const tVQTPC_DadesEmp& d = m->DadesEmpresa;
        NumClient->setText(QString::number(d.Numero));
        // The number already in the document counts as validated. Otherwise just leaving the field
        // would reload the customer over name, address and discounts that belong to this document.
        fNumeroValidat = NumClient->text();
        NumeroIdioma->setText(QString::number(d.Idioma));
        NomClient->setText(d.Empresa);
        DomiciliClient->setText(d.Domicili);
        LocalitatClient->setText(d.Localitat);
        // The party data read here has no phone, so it comes from the customer cache, and only
        // once that cache has been synchronised with this number.
        if (d.Numero != 0 && m->SincronitzaKDCLI(d.Numero))
            TelefonClient->setText(m->CacheCLI.fBuscaValorOpcio(QStringLiteral("C_TELEFONO")).toString().trimmed());
        NifClient->setText(d.NIF);
        Dto->setText(TextDescompte(d.Dto));
        DtoPP->setText(TextDescompte(d.PP));
        Remesa->setText(d.Remesa ? QString::number(d.Remesa) : QString());
        FormaCobro->setText(d.FormaPago);
        // Needs NumClient filled in first, because the list of types depends on NumeroActual.
        OmpleTipusDocument(d.TipusOperacio, d.SerieFactura);
    }
    fDtoGuardat = Dto->text();
    fDtoPPGuardat = DtoPP->text();
    // Accepta compares the phone with this text to decide whether the customer row has to be
    // updated.
    fTelefonEnEntrar = TelefonClient->text();
    Venedor->setText(Opcions.fBuscaValorOpcio(QStringLiteral("NumeroCambrerVenedor")).toString().trimmed());
    MostraNomVenedor();
    const bool idiomes = IdiomesActius(Thread());
    LNumeroIdioma->setVisible(idiomes);
    NumeroIdioma->setVisible(idiomes);
    // Name, address and tax number can be typed only for customer 0; for another customer they
    // come from its KDCLI row.
    const bool client0 = NumeroActual() == 0;
    for (QLineEdit* e : {NomClient, DomiciliClient, LocalitatClient, NifClient})
        e->setEnabled(client0);
    // This button and Boto2LinA save in the same way; only the result given to done differs, 1
    // here and 4 there.
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { Accepta(1); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BuscaF3(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Accepta(4); });
    // The field list in eventFilter holds no buttons, so the button position is set by hand here.
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoINT->setFocus(); RefrescaPosicio(epTPT3Botons); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] {
        // From now on NumClientValida leaves DtoPP out when it looks for the next field to focus.
        fHaPolsatINI = true;
        (NumClient->isEnabled() ? NumClient : NomClient)->setFocus();
    });
    // editingFinished comes with Return and again when the focus leaves. NumClientValida moves the
    // focus itself, so this comparison is what stops the same number from being validated twice.
    connect(NumClient, &QLineEdit::editingFinished, this, [this] {
        if (NumClient->text() != fNumeroValidat)
            NumClientValida();
    });
    connect(NifClient, &QLineEdit::returnPressed, this, [this] { NifValida(); });
    connect(Venedor, &QLineEdit::editingFinished, this, [this] {
        if (Venedor->text().trimmed().isEmpty())
            Venedor->setText(QStringLiteral("0"));
        MostraNomVenedor();
    });
    connect(Venedor, &QLineEdit::returnPressed, this, [this] { BotoINT->setFocus(); });
    for (QLineEdit* e : {Dto, DtoPP})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // A ticket blanks and disables both discounts. Without this test a signal from a
            // disabled field would store "0" over the text being kept for the other document
            // types.
            if (!e->isEnabled())
                return;
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
            (e == Dto ? fDtoGuardat : fDtoPPGuardat) = e->text();
        });
    // Choosing a type by hand goes through RefrescaPosicio with the position unchanged, so that
    // the discounts are hidden or brought back at once.
    connect(TipusDocument, &QComboBox::currentIndexChanged, this, [this] { RefrescaPosicio(fPosicio); });
    // The number when the user may change the document, else the accept button.
    const bool modificar = TeDretModificar() || TeDretAlta();
    if (modificar) {
        NumClient->setFocus();
        RefrescaPosicio(epTPT3Numero);
    } else {
        BotoINT->setFocus();
        RefrescaPosicio(epTPT3Botons);
    }
}

void TVQTPV3F::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    const int baix = Boto2LinA ? Boto2LinA->y() - 8 : height() - 60;
    // With the button at y = 480, baix is 472 and the height 416, so the fields run from 48 to 464
    // and end 16 pixels above the button. A very low window still gives them 100.
    fCamps->setGeometry(24, 48, width() - 48, std::max(100, baix - 56));
}

int TVQTPV3F::NumeroActual() const { return NumClient->text().trimmed().toInt(); }

void TVQTPV3F::OmpleTipusDocument(tTipusDocumentTPV parTipus, const QString& parSerie)
{
    // Clearing and refilling the combo changes its current index, and adding to an empty combo
    // selects the first item, the ticket. Unblocked, that would run RefrescaPosicio halfway and
    // blank the discounts. As no signal comes out, the caller has to run RefrescaPosicio
    // afterwards.
    const QSignalBlocker bloqueja(TipusDocument);
    const QStringList items = ItemsTipusDocumentClientTPV(NumeroActual());
    TipusDocument->clear();
    TipusDocument->addItems(items);
    TipusDocument->setCurrentIndex(ItemTipusDocumentClientTPV(items, parTipus, parSerie));
}

void TVQTPV3F::MostraNomVenedor()
{
    QString nom;
    DonaNomVenedorTPV(Venedor->text().trimmed().toInt(), tVQTPC_B::Connexio(), nom);
    NomVenedor->setText(nom);
}

bool TVQTPV3F::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // The index in this list is cast to tPosicioClientTPV, so the order here and in that enum
        // must stay the same. The phone is not in the list: focusing it keeps the previous
        // position.
        const QList<QWidget*> ordre{NumClient, NomClient,  NumeroIdioma, DomiciliClient, LocalitatClient, NifClient,
                                    Dto,       DtoPP,      Remesa,       FormaCobro,     TipusDocument,   Venedor};
        const int i = int(ordre.indexOf(qobject_cast<QWidget*>(o)));
        if (i >= 0)
            RefrescaPosicio(tPosicioClientTPV(i));
        if (o == TelefonClient)
            fTelefonEnEntrar = TelefonClient->text();
    }
    return TZ72TRAREspecialF::eventFilter(o, e);
}

// Derives the enabled state of the fields from the number, the phone, the chosen type and the
// document's state. It can run repeatedly for the same position without losing typed text.
void TVQTPV3F::RefrescaPosicio(tPosicioClientTPV parPosicio)
{
    const bool client0 = NumeroActual() == 0 || !NumClient->isEnabled();
    for (QLineEdit* c : {NomClient, DomiciliClient, LocalitatClient, NifClient})
        c->setEnabled(client0);
    // The phone can be filled in only for a real customer that has none; one already present is
    // left as it is.
    TelefonClient->setEnabled(NumeroActual() != 0 && TelefonClient->text().trimmed().isEmpty());
    // A ticket carries no discounts: their texts are kept aside while it is chosen.
    const bool tiquet = TipusDocument->currentText().startsWith(u'1');
    if (tiquet) {
        // The enabled state tells whether the fields still hold live texts. With "5" in Dto,
        // choosing the ticket stores "5" and blanks the field; the next refresh finds it disabled
        // and must not store the blank over the "5".
        if (Dto->isEnabled()) {
            fDtoGuardat = Dto->text();
            fDtoPPGuardat = DtoPP->text();
        }
        Dto->clear();
        DtoPP->clear();
    } else if (!Dto->isEnabled()) {
        // Restores only on the way back from a ticket. On later refreshes the field is enabled,
        // and writing the kept text again would undo what the user is typing.
        Dto->setText(fDtoGuardat);
        DtoPP->setText(fDtoPPGuardat);
    }
    // Has to come after the block above, which reads the old enabled state to detect the change of
    // type.
    Dto->setEnabled(!tiquet);
    DtoPP->setEnabled(!tiquet);
    // From etFacturat on, the type of the document can no longer be changed.
    TipusDocument->setEnabled(!Model || Model->EstatDocument() < etFacturat);
    // Set before the buttons are refreshed, because PreparaModificacions and CampBusca decide by
    // fPosicio.
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

// Returns true when the number is accepted or unchanged, and false when it is empty, unknown or
// blocked; Accepta stays open on false. Accepting a number replaces the texts of the customer
// fields with those of its row and moves the focus on.
bool TVQTPV3F::NumClientValida()
{
    const QString text = NumClient->text().trimmed();
    if (text.isEmpty()) {
        // An empty number searches the customers (once the field has its focus back).
        NumClient->setFocus();
        QTimer::singleShot(0, this, [this] {
            if (NumClient->hasFocus() && NumClient->text().trimmed().isEmpty())
                BuscaF3();
        });
        return false;
    }
    if (text == fNumeroValidat)
        return true;
    // Typing 0 sets the same flag as the INI button. The number is then looked up like any other,
    // so customer 0 needs its own KDCLI row.
    if (text == QLatin1String("0"))
        fHaPolsatINI = true;
    const tClientTPV c = LlegeixClient(text.toInt());
    // A refused number goes back to the one before, before the message takes the focus away.
    if (!c.Trobat) {
        NumClient->setText(fNumeroValidat);
        MostraMissatge(Tx(51251, "El cliente %1 no existe.").arg(text), mtWarning, 4, 0, windowTitle(), bdAceptar);
        NumClient->setFocus();
        return false;
    }
    // A credit of exactly -1 marks a blocked customer; a null credit does not.
    if (!c.Credit.isNull() && VariantAMoneda(c.Credit) == Money::fromInteger(-1)) {
        NumClient->setText(fNumeroValidat);
        MostraMissatge(Tx(51076, "El cliente %1 está bloqueado.").arg(text), mtInformation, 4, 0, windowTitle(), bdAceptar);
        NumClient->setFocus();
        return false;
    }
    // The number is rewritten in its plain form, so a typed "00042" becomes "42". Field and
    // fNumeroValidat then hold the same text, which the comparisons in the signal handler and in
    // Accepta rely on.
    fNumeroValidat = QString::number(c.Numero);
    NumClient->setText(fNumeroValidat);
    NumeroIdioma->setText(QString::number(c.Idioma));
    NomClient->setText(c.Empresa);
    DomiciliClient->setText(c.Domicili);
    LocalitatClient->setText(c.Localitat);
    TelefonClient->setText(c.Telefon);
    // The phone just loaded becomes the new reference; otherwise Accepta would take it for an edit
    // and write it back to the customer.
    fTelefonEnEntrar = c.Telefon;
    NifClient->setText(c.NIF);
    Remesa->setText(c.Remesa ? QString::number(c.Remesa) : QString());
    FormaCobro->setText(c.FormaPago);
    Dto->clear();
    DtoPP->clear();
    // The kept copies are emptied along with the fields, or the discounts of the previous customer
    // would return when the type changes from ticket to another.
    fDtoGuardat.clear();
    fDtoPPGuardat.clear();
    tTipusDocumentTPV tipus = etdTPV_Ticket;
    if (c.SisFact == 9)
        tipus = etdTPV_Ticket;
    else if (c.SisFact == 0)
        tipus = c.Numero != 0 ? etdTPV_Albara : etdTPV_Ticket;
    else
        tipus = etdTPV_Factura;
    // Runs after NumClient has its new text, as the delivery note is listed only for a nonzero
    // number. From etFacturat on, the present type and series stay.
    if (!Model || Model->EstatDocument() < etFacturat)
        OmpleTipusDocument(tipus, c.Serie);
    if (tipus != etdTPV_Ticket) {
        // A customer with C_TARIFA 4 gets no general discount here, but its DtoPP is still loaded.
        if (c.Tarifa != 4 && !c.DtoGral.isNull())
            fDtoGuardat = TextDescompte(VariantAMoneda(c.DtoGral));
        if (!c.DtoPP.isNull())
            fDtoPPGuardat = TextDescompte(VariantAMoneda(c.DtoPP));
        // Field and kept copy get the same text, so the refresh below ends with the same discounts
        // whether or not the fields were enabled.
        Dto->setText(fDtoGuardat);
        DtoPP->setText(fDtoPPGuardat);
    }
    // OmpleTipusDocument sends no signal, and the search for the next field below depends on
    // up-to-date enabled states.
    RefrescaPosicio(fPosicio);
    // On to the first field the customer leaves to fill.
    if (c.Numero == 0) {
        NomClient->setFocus();
    } else {
        QList<QWidget*> seguents;
        if (NumeroIdioma->isVisible())
            seguents << NumeroIdioma;
        seguents << TelefonClient << Dto;
        if (!fHaPolsatINI)
            seguents << DtoPP;
        seguents << Remesa;
        QWidget* seguent = BotoINT;
        // Takes the first field that can be used. For a customer with a phone and a ticket, the
        // phone and both discounts are disabled, so without a visible language field the focus
        // goes to Remesa.
        for (QWidget* w : seguents)
            if (w->isEnabled() && w->isVisible()) {
                seguent = w;
                break;
            }
        if (fHaPolsatINI && seguent == Dto && Dto->text().isEmpty())
            Dto->setText(QStringLiteral("0"));
        seguent->setFocus();
    }
    return true;
}

// Null means that there is nothing to search at this position. PreparaModificacions enables F3 by
// the same answer, so the button and BuscaF3 agree.
QLineEdit* TVQTPV3F::CampBusca() const
{
    switch (fPosicio) {
    case epTPT3Numero: return NumClient->isEnabled() ? NumClient : nullptr;
    case epTPT3Idioma: return NumeroIdioma->isVisible() && NumeroIdioma->isEnabled() ? NumeroIdioma : nullptr;
    case epTPT3Localitat: return LocalitatClient->isEnabled() ? LocalitatClient : nullptr;
    case epTPT3Venedor: return Venedor->isEnabled() ? Venedor : nullptr;
    default: return nullptr;
    }
}

// Searches for a value for the current field and enters it. The result is false when there is no
// field or thread, when nothing is chosen, and when NumClientValida refuses the chosen number.
bool TVQTPV3F::BuscaF3()
{
    QLineEdit* camp = CampBusca();
    tZ72DadesDeThread* th = Thread();
    if (!camp || !th)
        return false;
    const int codi = camp == NumClient         ? th->QuinaTaulaEs(QStringLiteral("KDCLI"))
                     : camp == NumeroIdioma    ? 10049
                     : camp == LocalitatClient ? 10022
                                               : th->QuinaTaulaEs(QStringLiteral("KDVEN"));
    QString triat;
    bool noDisponible = false;
    {
        tZ72PreparacioBuscaF3 p;
        const int estat = PreparaBuscaF3(codi, 0, camp, *th, p);
        // A negative state opens the search window only if there are tables to search; without
        // tables, or when the search did not start, the user gets a message. Any other state
        // leaves triat empty.
        if (estat == BuscaF3NoIniciada || (estat < 0 && p.Taules.isEmpty())) {
            noDisponible = true;
        } else if (estat < 0) {
            TZ72FinestraBuscar* w = CreaFinestraBuscar();
            w->Taules = p.Taules;
            w->FiltresExterns = p.FiltresExterns;
            w->ConnexioEspecial = p.ConnexioEspecial;
            w->SetMostrarF2(false);
            // Code 10022 starts from the value that PreparaBuscaF3 worked out, the others from the
            // text in the field.
            const QString inicial = codi == 10022 ? p.ValorInicial : camp->text().trimmed();
            if (w->MostraFinestra(p.CampCerca, inicial) == BuscarResultatOK)
                triat = ValorResultatBuscaF3(p, w->ValorResultat(), w->ValorResultatColumna2(), w->ValorResultatTaula());
            w->Allibera();
        }
    }
    if (noDisponible)
        MostraMissatge(Tx(5051, "Esta búsqueda no está disponible."), mtInformation, 4, 0, windowTitle(), bdAceptar);
    camp->setFocus();
    triat = triat.trimmed();
    if (triat.isEmpty())
        return false;
    camp->setText(triat);
    // The value chosen is taken as if typed.
    if (camp == NumClient)
        return NumClientValida();
    if (camp == Venedor)
        MostraNomVenedor();
    return true;
}

bool TVQTPV3F::NifValida()
{
    QString camp = NifClient->text();
    bool valid = false;
    // Both the call and the valid flag must be true before the field is replaced by the text in
    // camp; otherwise it stays as typed.
    if (!ValidaNIFPais(NifClient->text(), camp, QStringLiteral("ES"), 0, &valid) || !valid)
        return false;
    NifClient->setText(camp);
    return true;
}

void TVQTPV3F::Accepta(int parResultat)
{
    tVQTPC_Dades* m = Model;
    if (!m) {
        done(parResultat);
        return;
    }
    // A number typed but not yet validated is checked now. If it is refused or empty, the window
    // stays open and the document has not been touched.
    if (NumClient->text() != fNumeroValidat && !NumClientValida())
        return;
    tVQTPC_DadesEmp& d = m->DadesEmpresa;
    d.Numero = NumeroActual();
    // While the language field is hidden, the document keeps the language it had.
    if (NumeroIdioma->isVisible())
        d.Idioma = NumeroIdioma->text().trimmed().toInt();
    d.Empresa = NomClient->text().trimmed();
    d.Domicili = DomiciliClient->text().trimmed();
    d.Localitat = LocalitatClient->text().trimmed();
    d.NIF = NifClient->text().trimmed();
    // For a ticket both fields are blank, so the discounts kept aside do not reach the document.
    d.Dto = TextAMoneda(Dto->text());
    d.PP = TextAMoneda(DtoPP->text());
    d.Remesa = Remesa->text().trimmed().toInt();
    d.FormaPago = FormaCobro->text().trimmed();
    m->pVenedorCambrerDocument = Venedor->text().trimmed().toInt();
    // Read before the type is overwritten below, because the recalculation needs to know which
    // type the document is changing from.
    const tTipusDocumentTPV abans = d.TipusOperacio;
    // With no item selected primer is null, none of the branches below applies, and type and
    // series stay as they were.
    const QChar primer = Primer(TipusDocument->currentText());
    if (primer == u'1') {
        d.TipusOperacio = etdTPV_Ticket;
        // A ticket takes the series in I_SER_FACT only when I_FACT_TIC is "I"; otherwise its
        // series is emptied.
        d.SerieFactura = ValorINIText("I_FACT_TIC") == QLatin1String("I") ? ValorINIText("I_SER_FACT") : QString();
    } else if (primer == u'2') {
        d.TipusOperacio = etdTPV_Albara;
        d.SerieFactura.clear();
    } else if (!primer.isNull()) {
        d.TipusOperacio = etdTPV_Factura;
        d.SerieFactura = QString(primer);
    }
    // The customer cache follows the new number before the name is shown and the document
    // recalculated, and before the phone is put into it further down.
    m->SincronitzaKDCLI(d.Numero);
    if (OnPosaNomDocument)
        OnPosaNomDocument();
    m->RecalculaSegonsCanviTipusDocument(abans);
    m->PeuCalculaTotals();
    m->PeuPosaTotals();
    const QString telefon = TelefonClient->text().trimmed();
    // Of the fields in this window only the phone is written to the customer row; the rest stays
    // with the document. Customer 0 and an unchanged phone skip the update.
    if (d.Numero != 0 && telefon != fTelefonEnEntrar.trimmed()) {
        dal::Connection& c = tVQTPC_B::Connexio();
        if (c.ExecSQL(QStringLiteral("UPDATE KDCLI\r\nSET C_TELEFONO=:pC_TELEFONO\r\nWHERE C_NUMERO=:pC_NUMERO"),
                      {{QStringLiteral("pC_TELEFONO"), telefon}, {QStringLiteral("pC_NUMERO"), d.Numero}})) {
            // The cache takes the new phone only once it is stored: either no transaction is open
            // after the update, or the commit succeeds.
            if (!c.InTransaction() || c.Commit())
                m->CacheCLI.fPosaValorOpcio(QStringLiteral("C_TELEFONO"), telefon);
        } else {
            // A failed update is reported, but the window still goes on to close with the document
            // changed.
            MostraMissatge(c.LastError().toString(), mtError, 4, 0, windowTitle(), bdAceptar);
        }
    }
    // The document is passed on for saving only if its state is not etLliure, its V_NUM_CAP is
    // nonzero and a callback is set.
    if (m->EstatDocument() != etLliure && m->DocumentAparcat.Capcalera.V_NUM_CAP != 0 && OnGravaDocument)
        OnGravaDocument(m->EstatDocument());
    done(parResultat);
}

void TVQTPV3F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills in the map first, so the entries set below override its choices.
    TZ72TRAREspecialF::PreparaModificacions(m);
    const QString t = Tx(56365, "Aplicar#cliente");
    Boto2LinA->SetCaption2Lin(t);
    Boto2LinA->setText(t);
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pEnabled = fPosicio == epTPT3Botons;
    m[tBoto2LinB].pVisible = m[tBoto2LinC].pVisible = m[tBoto2LinD].pVisible = false;
    m[tBotoF2].pVisible = m[tBotoF4].pVisible = false;
    // F3 searches customers, languages, post codes and towns, or waiters.
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = CampBusca() != nullptr;
    m[tBotoINS].pVisible = m[tBotoSUP].pVisible = false;
    m[tBotoINI].pVisible = true;
    // INI leads from the buttons back to the fields; FIN leads to the buttons from every position
    // except the number.
    m[tBotoINI].pEnabled = fPosicio == epTPT3Botons;
    m[tBotoFIN].pVisible = true;
    m[tBotoFIN].pEnabled = fPosicio != epTPT3Numero;
}
