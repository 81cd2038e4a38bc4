/*
 * Lets the till edit the customer of the current sale, create a new one or search for one. The
 * customer frame fills its fields from DadesEmpresa or, for a typed number, from KDCLI; saving
 * copies them back, recalculates the totals and stores the open document. The new-customer frame
 * derives from it and writes the KDCLI row before running that same save. The search frame puts
 * the chosen number in the field beneath and simulates OK, so it passes the same validation as a
 * typed one. The texts kept on entry decide what is restored, what may be edited and whether the
 * phone is written.
 */
#include "VQ.Operacions.TPT.Clients.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// Dereferences ThreadPrincipal without a test, so its callers need the global object and the main
// thread's data to exist.
tZ72DadesDeThread& Context()
{
    return *GLOB().ThreadPrincipal;
}

// Trimmed and in upper case, so callers compare against upper-case literals.
QString Ini(const char* parCamp)
{
    return Context().ValorINI(QLatin1String(parCamp)).toString().trimmed().toUpper();
}

// A money value in its shortest form; empty for zero.
QString TextDescompte(Money parValor)
{
    if (parValor == Money())
        return {};
    QString t = MonedaAText(parValor);
    // Zeros are cut only after a decimal separator, or 10 would become 1. With a comma as
    // separator, 12,50 becomes 12,5, which fits the four characters of the discount fields, and
    // 10,00 becomes 10.
    if (t.contains(DonaSeparadorDecimal())) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(DonaSeparadorDecimal()))
            t.chop(1);
    }
    return t;
}

// Creates a field with its label to the left, ending two pixels before it: for x = 106 the label
// runs from 6 to 104. The label's x is held at 2 or more.
QLineEdit* NouEdit(QWidget* parPare, const char* parNom, int parLongitud, int x, int y, int w, const QString& parEtiqueta)
{
    auto* l = new QLabel(parEtiqueta, parPare);
    l->setGeometry(std::max(2, x - 100), y + 2, 98, 20);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = new QLineEdit(parPare);
    e->setObjectName(QLatin1String(parNom));
    e->setMaxLength(parLongitud);
    e->setGeometry(x, y, w, 22);
    l->setBuddy(e);
    return e;
}

// Restrains typing, and an empty text is valid. setText is not checked by a validator, so a loaded
// value can still hold other characters.
void NomesXifres(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

}  // namespace

// --- Customer frame --------------------------------------------------------------------------------

tVQFrameTPTClient::tVQFrameTPTClient(TVQTPT* parFinestra, bool parCarrega) : TVQFrameTPT(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPTClient"));
    Titol->setText(TextFrameTPT(56350));
    NumClient = NouEdit(this, "NumClient", 5, 106, 64, 47, TextFrameTPT(56351));
    NomesXifres(NumClient);
    auto* lIdioma = new QLabel(TextFrameTPT(56364), this);
    lIdioma->setGeometry(230, 66, 100, 20);
    lIdioma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Idioma = new QComboBox(this);
    Idioma->setObjectName(QStringLiteral("Idioma"));
    Idioma->setGeometry(335, 65, 135, 22);
    // With languages inactive the combo is explicitly hidden, and IdiomaSeleccionat and
    // GuardaDadesClient test that state later.
    const bool multi = ExisteixGLOB() && GLOB().ThreadPrincipal && IdiomesActius(GLOB().ThreadPrincipal.get());
    Idioma->setVisible(multi);
    lIdioma->setVisible(multi);
    NomClient = NouEdit(this, "NomClient", 30, 106, 89, 247, TextFrameTPT(56352));
    DomiciliClient = NouEdit(this, "DomiciliClient", 40, 106, 114, 327, TextFrameTPT(56354));
    LocalitatClient = NouEdit(this, "LocalitatClient", 40, 106, 139, 327, TextFrameTPT(56355));
    TelefonClient = NouEdit(this, "TelefonClient", 22, 106, 164, 183, TextFrameTPT(56366));
    NifClient = NouEdit(this, "NifClient", 14, 106, 188, 136, TextFrameTPT(56356));
    Dto = NouEdit(this, "Dto", 4, 333, 188, 39, TextFrameTPT(56357));
    DtoPP = NouEdit(this, "DtoPP", 4, 431, 188, 39, TextFrameTPT(56358));
    Remesa = NouEdit(this, "Remesa", 2, 106, 213, 23, TextFrameTPT(56359));
    NomesXifres(Remesa);
    FormaCobro = NouEdit(this, "FormaCobro", 7, 407, 213, 63, TextFrameTPT(56360));
    NomesXifres(FormaCobro);
    auto* lTipus = new QLabel(TextFrameTPT(56361), this);
    lTipus->setGeometry(6, 239, 98, 20);
    lTipus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TipusDocument = new QComboBox(this);
    TipusDocument->setObjectName(QStringLiteral("TipusDocument"));
    TipusDocument->setGeometry(106, 237, 247, 22);
    TipusDocument->setMaxVisibleItems(30);
    TipusDocument->setEditable(false);
    lTipus->setBuddy(TipusDocument);
    lIdioma->setBuddy(Idioma);
    setTabOrder(NumClient, Idioma);
    setTabOrder(Idioma, NomClient);
    setTabOrder(NomClient, DomiciliClient);
    setTabOrder(DomiciliClient, LocalitatClient);
    setTabOrder(LocalitatClient, TelefonClient);
    setTabOrder(TelefonClient, NifClient);
    setTabOrder(NifClient, Dto);
    setTabOrder(Dto, DtoPP);
    setTabOrder(DtoPP, Remesa);
    setTabOrder(Remesa, FormaCobro);
    setTabOrder(FormaCobro, TipusDocument);
    setTabOrder(TipusDocument, BotoNIL);
    // Runs when the user picks another type. PosaPosicio enables the discounts according to the
    // new type, and those left disabled are then emptied, so a discount typed for an invoice does
    // not survive a change to type 0. PosaTipusDocument blocks this signal, so loading a customer
    // does not pass through here.
    connect(TipusDocument, &QComboBox::currentIndexChanged, this, [this] {
        if (DtoPP && !Dto->isEnabled())
            Dto->clear();
        PosaPosicio(fUltimSenderPosicio);
        if (!Dto->isEnabled())
            Dto->clear();
        if (!DtoPP->isEnabled())
            DtoPP->clear();
    });
    NumClient->installEventFilter(this);
    ControlInicial = NumClient;
    // A virtual call from a constructor runs this class's version, so the new-customer frame
    // passes false and calls its own CarregaDadesClient once its base is built.
    if (parCarrega)
        CarregaDadesClient();
}

void tVQFrameTPTClient::Missatge(const QString& parText, int parTipus)
{
    Finestra()->Missatge(parText, parTipus);
}

// Entries have the form number, dot, name, and the number is read back from the text before the
// dot. Unnamed languages are skipped, so index and number can differ: with just 1 and 3 named,
// language 3 sits at index 2. A language not in the list selects entry 0.
void tVQFrameTPTClient::OmpleIdiomes(int parIdioma)
{
    Idioma->clear();
    Idioma->addItem(QStringLiteral("0.") + TextFrameTPT(1047));
    for (int n = 1; n <= 6; ++n) {
        const QString t = Context().ValorINI(QStringLiteral("I_IDIOMA%1").arg(n)).toString().trimmed();
        if (!t.isEmpty())
            Idioma->addItem(QStringLiteral("%1.%2").arg(n).arg(t));
    }
    int k = 0;
    for (int i = 0; i < Idioma->count(); ++i)
        if (Idioma->itemText(i).section(QLatin1Char('.'), 0, 0).toInt() == parIdioma)
            k = i;
    Idioma->setCurrentIndex(k);
}

int tVQFrameTPTClient::IdiomaSeleccionat() const
{
    // isHidden looks at the combo's own state; isVisible would also be false while the frame
    // itself is not shown. Hidden or without a selection, the language is 0.
    if (Idioma->isHidden() || Idioma->currentIndex() < 0)
        return 0;
    return Idioma->currentText().section(QLatin1Char('.'), 0, 0).toInt();
}

// Rebuilds the document types and selects the entry whose text TipusDocumentDeEntrada turns back
// into the wanted type. NumClient must hold its number beforehand, because the second entry is
// offered for a customer other than 0.
void tVQFrameTPTClient::PosaTipusDocument(int parTipus, bool parBloquejat, const QString& parSerie)
{
    // Without the blocker, clearing and refilling would run the change handler, which can empty
    // the discounts.
    const QSignalBlocker b(TipusDocument);
    TipusDocument->clear();
    TipusDocument->addItem(TextFrameTPT(56385));
    if (TextAEnter(NumClient->text()) != 0)
        TipusDocument->addItem(TextFrameTPT(56384));
    for (char16_t c = u'A'; c <= u'U'; ++c)
        TipusDocument->addItem(QString(QChar(c)) + TextFrameTPT(56383) + QLatin1Char(' ') + QChar(c));
    // The series counts for type 2 alone, where there is one entry for each letter from A to U. If
    // nothing matches, k stays -1 and the combo shows no selection.
    int k = -1;
    for (int i = 0; i < TipusDocument->count(); ++i) {
        const tpt::tTipusDocumentClient t = tpt::TipusDocumentDeEntrada(TipusDocument->itemText(i));
        if (t.Tipus == parTipus && (parTipus != 2 || t.Serie == parSerie.trimmed().toUpper()))
            k = i;
    }
    TipusDocument->setCurrentIndex(k);
    TipusDocument->setEnabled(!parBloquejat);
}

// Shows the customer as the sale holds it, not as KDCLI does, apart from the phone.
void tVQFrameTPTClient::CarregaDadesClient()
{
    tVQTPC_Dades& m = *Finestra()->Dades;
    NumClient->setText(QString::number(m.DadesEmpresa.Numero));
    OmpleIdiomes(m.DadesEmpresa.Idioma);
    // Must come before the phone is read: DadesEmpresa does not supply it, so it is taken from the
    // cached KDCLI row of this customer.
    m.SincronitzaKDCLI(m.DadesEmpresa.Numero);
    NomClient->setText(m.DadesEmpresa.Empresa);
    DomiciliClient->setText(m.DadesEmpresa.Domicili);
    LocalitatClient->setText(m.DadesEmpresa.Localitat);
    TelefonClient->setText(m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_TELEFONO")).toString().trimmed());
    NifClient->setText(m.DadesEmpresa.NIF);
    Dto->setText(TextDescompte(m.DadesEmpresa.Dto));
    DtoPP->setText(TextDescompte(m.DadesEmpresa.PP));
    Remesa->setText(m.DadesEmpresa.Remesa ? QString::number(m.DadesEmpresa.Remesa) : QString());
    FormaCobro->setText(m.DadesEmpresa.FormaPago.trimmed());
    const tEstatDocumentTPV e = m.EstatDocument();
    // The type is locked when an open document is already in state etFacturat or etCobrat.
    PosaTipusDocument(int(m.DadesEmpresa.TipusOperacio), Finestra()->HiHaDocument() && (e == etFacturat || e == etCobrat),
                      m.DadesEmpresa.SerieFactura);
    // Kept to tell later whether the phone was changed, and to leave it editable when it was
    // empty.
    fTextTelefonAlEntrar = TelefonClient->text();
}

// Loads the customer whose number is typed. An unreadable or unknown number returns false with the
// other fields untouched, and the caller decides how to signal it.
bool tVQFrameTPTClient::ValidaNumClient(bool parMissatges)
{
    bool ok = false;
    const int numero = NumClient->text().trimmed().toInt(&ok);
    if (!ok)
        return false;
    dal::Query q(Context().ConnexioEmpresa(),
                 QStringLiteral("SELECT C_NUMERO,C_IDIOMA,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_DTO_GRAL,C_DTO_PP,"
                                "C_REM_BCO,C_FOR_PAGO,C_TARIFA,C_SIS_FACT,C_SER_FAC,C_CRED_CON,C_TELEFONO "
                                "FROM KDCLI WHERE C_NUMERO=:p0"));
    q.SetParam(QStringLiteral("p0"), numero);
    if (!q.Open() || q.Eof())
        return false;
    // Column 13 is C_CRED_CON; a value of -1 refuses the customer. The number from before the edit
    // and the focus return to the field, and parMissatges governs only the message.
    if (VariantAMoneda(q.Value(13)) == Money::fromInteger(-1)) {
        if (parMissatges)
            Missatge(TextFrameTPT(51076), mtInformation);
        NumClient->setText(fTextNumAlEntrar);
        NumClient->setFocus();
        return false;
    }
    OmpleIdiomes(q.Value(1).toInt());
    NomClient->setText(q.Value(2).toString().trimmed());
    DomiciliClient->setText(q.Value(3).toString().trimmed());
    LocalitatClient->setText(q.Value(4).toString().trimmed());
    NifClient->setText(q.Value(5).toString().trimmed());
    TelefonClient->setText(q.Value(14).toString().trimmed());
    fTextTelefonAlEntrar = TelefonClient->text();
    Remesa->setText(q.Value(8).toInt() ? QString::number(q.Value(8).toInt()) : QString());
    FormaCobro->setText(q.Value(9).toString().trimmed());
    // Emptied first, so the discounts of the previous customer do not remain when the new one has
    // none or gets type 0.
    Dto->clear();
    DtoPP->clear();
    const int sis = q.Value(11).toInt();
    // C_SIS_FACT 9 gives type 0; 0 gives type 1, or type 0 for customer 0; any other value gives
    // type 2 with the series in C_SER_FAC. For example, 4 with series B selects invoice series B.
    const int tipus = sis == 9 ? 0 : sis == 0 ? (numero == 0 ? 0 : 1) : 2;
    const tEstatDocumentTPV e = Finestra()->Dades->EstatDocument();
    const bool bloquejat = Finestra()->HiHaDocument() && (e == etFacturat || e == etCobrat);
    // A locked document keeps the type it has; the combo is not refilled.
    if (!bloquejat)
        PosaTipusDocument(tipus, false, q.Value(12).toString().trimmed());
    if (tipus != 0) {
        // Tariff 4 leaves out the general discount: with C_TARIFA 4 and C_DTO_GRAL 10, Dto stays
        // empty, while C_DTO_PP is still loaded.
        if (q.Value(10).toInt() != 4 && !q.Value(6).isNull())
            Dto->setText(TextDescompte(Money::fromDouble(q.Value(6).toDouble())));
        if (!q.Value(7).isNull())
            DtoPP->setText(TextDescompte(Money::fromDouble(q.Value(7).toDouble())));
    }
    // The accepted number becomes the one restored if a later one is refused.
    fTextNumAlEntrar = NumClient->text();
    return true;
}

// Copies the fields to the sale, recalculates and stores it. An exception on the way is shown and
// gives false, so Accepta leaves the frame open.
bool tVQFrameTPTClient::GuardaDadesClient()
{
    TVQTPT& f = *Finestra();
    tVQTPC_Dades& m = *f.Dades;
    try {
        m.DadesEmpresa.Numero = TextAEnter(NumClient->text());
        // While the combo is hidden, the language already in the sale is kept instead of being
        // overwritten with 0.
        if (!Idioma->isHidden())
            m.DadesEmpresa.Idioma = IdiomaSeleccionat();
        m.DadesEmpresa.Empresa = NomClient->text();
        m.DadesEmpresa.Domicili = DomiciliClient->text();
        m.DadesEmpresa.Localitat = LocalitatClient->text();
        m.DadesEmpresa.NIF = NifClient->text();
        m.DadesEmpresa.Dto = TextAMoneda(Dto->text());
        m.DadesEmpresa.PP = TextAMoneda(DtoPP->text());
        m.DadesEmpresa.Remesa = TextAEnter(Remesa->text());
        m.DadesEmpresa.FormaPago = FormaCobro->text().trimmed();
        // Saved before the type is overwritten, because RecalculaSegonsCanviTipusDocument below
        // needs the old one to compare with the new.
        const tTipusDocumentTPV abans = m.DadesEmpresa.TipusOperacio;
        const tpt::tTipusDocumentClient t = tpt::TipusDocumentDeEntrada(TipusDocument->currentText());
        m.DadesEmpresa.TipusOperacio = tTipusDocumentTPV(t.Tipus);
        // Type 0 has no series of its own: it takes I_SER_FACT when I_FACT_TIC is I, and an empty
        // one otherwise.
        if (t.Tipus == 0)
            m.DadesEmpresa.SerieFactura = Ini("I_FACT_TIC") == QLatin1String("I") ? Ini("I_SER_FACT") : QString();
        else
            m.DadesEmpresa.SerieFactura = t.Serie;
        f.PosaNomDocument();
        m.RecalculaSegonsCanviTipusDocument(abans);
        m.PeuCalculaTotals();
        m.PeuPosaTotals();
        // The phone belongs to the customer's row rather than to the sale, so a changed one is
        // written straight to KDCLI, except for customer 0. The cache is updated too, as
        // CarregaDadesClient reads it from there, and the entry text moves on so that a second
        // save does not repeat the update.
        if (TelefonClient->text() != fTextTelefonAlEntrar && m.DadesEmpresa.Numero != 0) {
            Context().ConnexioEmpresa().ExecSQL(
                QStringLiteral("UPDATE KDCLI SET C_TELEFONO=:pC_TELEFONO WHERE C_NUMERO=:pC_NUMERO"),
                {{QStringLiteral("pC_TELEFONO"), TelefonClient->text()}, {QStringLiteral("pC_NUMERO"), m.DadesEmpresa.Numero}});
            m.CacheCLI.fPosaValorOpcio(QStringLiteral("C_TELEFONO"), TelefonClient->text());
            fTextTelefonAlEntrar = TelefonClient->text();
        }
        // Without an open document there is nothing to store yet. States up to etReserva become
        // etOcupat, later ones are kept, so the order of those enumerators matters.
        if (f.HiHaDocument())
            m.FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument(), TextAEnter(m.pTaula),
                               TextAEnter(f.EditPersones->text()));
    } catch (const std::exception& e) {
        f.MostraError(e);
        return false;
    }
    return true;
}

void tVQFrameTPTClient::Accepta()
{
    if (!GuardaDadesClient())
        return;
    TVQTPT& f = *Finestra();
    // The name is copied to the sale window before closing, while the fields of this frame are
    // certain to exist.
    f.TexteNomClient->setText(NomClient->text());
    TancaFrame();
    f.PosaPosicio(f.HiHaDocument() ? epTPTBotons : f.fPosicio);
}

bool tVQFrameTPTClient::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    // The branches below depend on the control last given to PosaPosicio, not on the widget that
    // has the focus at this moment.
    QWidget* focus = fUltimSenderPosicio.data();
    if (b == f.BotoAceptar && focus == NumClient) {
        if (!ValidaNumClient()) {
            QApplication::beep();
            NumClient->selectAll();
            return true;
        }
        // Validation may have changed the type with the combo's signals blocked, so the enabled
        // states are refreshed here before the loop tests them. The focus then goes to the first
        // usable field among the phone and the two discounts.
        PosaPosicio(NumClient);
        for (QLineEdit* e : {TelefonClient, Dto, DtoPP})
            if (e->isEnabled()) {
                e->setFocus();
                return true;
            }
        EnfocaSeguent(true);
        return true;
    }
    if (b == f.BotoAceptar && EnfocatElPeu()) {
        Accepta();
        return true;
    }
    // OK on the document type, or the end button, moves to the foot without saving. A further OK
    // there reaches the branch above and saves, so the save takes a separate confirmation.
    if ((b == f.BotoAceptar && focus == TipusDocument) || b == f.BotoFIN) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    // From the foot, goes back to the first field that can be used; the new-customer frame has the
    // number disabled, so there it is the language or the name.
    if (b == f.BotoINI && EnfocatElPeu()) {
        for (QWidget* w : {static_cast<QWidget*>(NumClient), static_cast<QWidget*>(Idioma), static_cast<QWidget*>(NomClient)})
            if (w->isVisible() && w->isEnabled()) {
                w->setFocus();
                return true;
            }
        return true;
    }
    if (b == f.BotoBuscar) {
        // The number field takes the focus before the search opens, so that it is the one the
        // chosen number comes back to.
        NumClient->setFocus();
        PosaPosicio(NumClient);
        f.ObraFrame(new TVQFrameTPTClientBuscar(&f));
        return true;
    }
    // Saves and recalculates the whole document but keeps the frame open, unlike OK at the foot.
    if (b == f.Boto2LinA) {
        if (GuardaDadesClient()) {
            f.Dades->RecalculaDocument();
            f.Dades->PeuCalculaTotals();
            f.Dades->PeuPosaTotals();
        }
        return true;
    }
    if (b == f.Boto2LinD) {
        // The reference to the window was taken earlier, so no member is needed once this frame is
        // closed.
        TancaFrame();
        f.ObraFrame(new tVQFrameTPTClientNou(&f));
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

// Sets the fields and the window's buttons according to the control entered; a null sender stands
// for none, as when moving to the foot.
void tVQFrameTPTClient::PosaPosicio(QWidget* parSender)
{
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT& f = *Finestra();
    // The number on entry is what ValidaNumClient puts back when it refuses a customer.
    if (parSender == NumClient)
        fTextNumAlEntrar = NumClient->text();
    const bool peu = EnfocatElPeu();
    const int numero = TextAEnter(NumClient->text());
    // Name, address, town and NIF can be edited for customer 0, which holds occasional data, or
    // when the number field is disabled, as in the new-customer frame. For other customers they
    // are shown as loaded.
    const bool idioma = numero == 0 || !NumClient->isEnabled();
    Idioma->setEnabled(idioma);
    for (QLineEdit* e : {NomClient, DomiciliClient, LocalitatClient, NifClient})
        e->setEnabled(idioma);
    // An existing customer's phone can be filled in when it was empty. The test on the sender
    // keeps the field enabled while it is being typed in.
    TelefonClient->setEnabled(numero != 0 && (fTextTelefonAlEntrar.isEmpty() || parSender == TelefonClient));
    const bool tiquet = tpt::TipusDocumentDeEntrada(TipusDocument->currentText()).Tipus == 0;
    Dto->setEnabled(!tiquet);
    DtoPP->setEnabled(!tiquet);
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(true);
    f.SetMostrantMitjansCobrament(false);
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 56365, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 0, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 0, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 56390, peu || parSender == NumClient);
    // Up is off on the number, the first field; down is off on the document type, the last, and at
    // the foot.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, parSender != NumClient);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, !peu && parSender != TipusDocument);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, peu || parSender == NumClient);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, peu ? tTPT_Inici : tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Final, !peu);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    // These fields use the number pad. Other controls inside the frame bring up the on-screen
    // keyboard instead, and at the foot both are off.
    const bool teclat = parSender == NumClient || parSender == Idioma || parSender == Dto || parSender == DtoPP ||
                        parSender == Remesa;
    f.PanelNumeros->setEnabled(teclat);
    for (tZ72BotoTPT* b : f.BotonsNumeros)
        b->setEnabled(teclat);
    MostraTeclat(!teclat && !peu && parSender && isAncestorOf(parSender));
}

// --- New customer -----------------------------------------------------------------------------------

tVQFrameTPTClientNou::tVQFrameTPTClientNou(TVQTPT* parFinestra) : tVQFrameTPTClient(parFinestra, false)
{
    setObjectName(QStringLiteral("FrameTPTClientNou"));
    Titol->setText(TextFrameTPT(56390).replace(QLatin1Char('#'), QLatin1Char(' ')));
    // Beyond blocking the number, this makes the base PosaPosicio leave the name and address
    // fields editable. The number can no longer take the first focus, hence the other
    // ControlInicial.
    NumClient->setEnabled(false);
    ControlInicial = Idioma->isHidden() ? static_cast<QWidget*>(NomClient) : Idioma;
    CarregaDadesClient();
}

void tVQFrameTPTClientNou::PosaPosicio(QWidget* parSender)
{
    // Disabled before the base call, which reads this state to decide what can be edited.
    NumClient->setEnabled(false);
    tVQFrameTPTClient::PosaPosicio(parSender);
    // The phone can be typed while it is empty; once typed and left, it stays.
    TelefonClient->setEnabled(fTextTelefonAlEntrar.isEmpty() || parSender == TelefonClient);
    // Refreshed on entering any other control: a phone left empty stays editable, and one already
    // typed closes the field.
    if (parSender != TelefonClient)
        fTextTelefonAlEntrar = TelefonClient->text();
}

void tVQFrameTPTClientNou::CarregaDadesClient()
{
    tVQTPC_Dades& m = *Finestra()->Dades;
    // This number is a proposal for the screen and the defaults; the one given on saving is taken
    // from the result of CreaClientNou.
    const int numero = tpt::NumeroClientProposat(Context().ConnexioEmpresa());
    NumClient->setText(QString::number(numero));
    OmpleIdiomes(0);
    const tZ72DefTaula& def = Context().Taules.at(size_t(NumTaulaKDCLI));
    // The defaults of a KDCLI row are calculated for the proposed number, and discounts,
    // remittance, payment and type are taken from them before any row exists.
    const tZ72Opcions v = CalculaValorsPerDefecteiPredefinits(def, QString::number(numero), &Context().ConnexioEmpresa(), true);
    const auto valor = [&v](const char* parCamp) { return v.fBuscaValorOpcio(QLatin1String(parCamp)); };
    Dto->setText(TextDescompte(Money::fromDouble(valor("C_DTO_GRAL").toDouble())));
    DtoPP->setText(TextDescompte(Money::fromDouble(valor("C_DTO_PP").toDouble())));
    Remesa->setText(valor("C_REM_BCO").toInt() ? QString::number(valor("C_REM_BCO").toInt()) : QString());
    FormaCobro->setText(valor("C_FOR_PAGO").toString().trimmed());
    for (QLineEdit* e : {NomClient, DomiciliClient, LocalitatClient, TelefonClient, NifClient})
        e->clear();
    fTextTelefonAlEntrar.clear();
    const QString sis = valor("C_SIS_FACT").toString().trimmed();
    // Starts from the type of the current sale, which remains if the default C_SIS_FACT is none of
    // the values tested, for example when it is empty.
    int tipus = int(m.DadesEmpresa.TipusOperacio);
    if (sis == QLatin1String("2"))
        tipus = 1;
    else if (sis == QLatin1String("1") || sis == QLatin1String("3") || sis == QLatin1String("4"))
        tipus = 2;
    else if (sis == QLatin1String("9"))
        tipus = 0;
    PosaTipusDocument(tipus, false, valor("C_SER_FAC").toString().trimmed());
}

// Callback that CreaClientNou uses to insert the row. It is a static member, so it works through
// Context, and it turns an exception into the same false and error text as a failed insert.
bool tVQFrameTPTClientNou::CreaFilaClient(int parNumero, QString& parError)
{
    tZ72DadesDeThread& c = Context();
    try {
        if (CreaRegistrePerDefecte(NumTaulaKDCLI, QString::number(parNumero)))
            return true;
        parError = c.ConnexioEmpresa().LastError().message;
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
    }
    return false;
}

// Creates the row, writes the typed data to it and then runs the base save, which brings the
// customer into the sale. A failure at any step returns false and leaves the frame open.
bool tVQFrameTPTClientNou::GuardaDadesClient()
{
    dal::Connection& c = Context().ConnexioEmpresa();
    // A negative NumeroCreat means that no row exists yet. If a later step fails and the user
    // tries again, the row already created is reused instead of adding a second customer.
    if (NumeroCreat < 0) {
        const tpt::tResultatClientNou r = tpt::CreaClientNou(c, TextAEnter(NumClient->text()), &CreaFilaClient);
        if (r.Numero < 0) {
            Finestra()->MostraError(r.Error);
            return false;
        }
        NumeroCreat = r.Numero;
        NumClient->setText(QString::number(r.Numero));
    }
    tpt::tDadesClientNou d;
    d.Idioma = IdiomaSeleccionat();
    d.Empresa = NomClient->text();
    d.Domicili = DomiciliClient->text();
    d.NIF = NifClient->text();
    d.Localitat = LocalitatClient->text();
    d.Telefon = TelefonClient->text();
    d.Dto = TextAEnter(Dto->text());
    d.PP = TextAEnter(DtoPP->text());
    d.Remesa = TextAEnter(Remesa->text());
    d.FormaPago = FormaCobro->text();
    const tpt::tTipusDocumentClient t = tpt::TipusDocumentDeEntrada(TipusDocument->currentText());
    // The reverse of the reading in ValidaNumClient: type 0 is stored as 9, type 1 as 0 and the
    // series as 4, which read back as types 0, 1 and 2.
    d.SisFact = t.Tipus == 0 ? 9 : t.Tipus == 1 ? 0 : 4;
    d.SerFac = t.Serie;
    QString error;
    if (!tpt::GravaDadesClientNou(c, NumeroCreat, d, error)) {
        Finestra()->MostraError(error);
        return false;
    }
    // The cached row is refreshed after the write, before the base save works with this customer.
    Finestra()->Dades->SincronitzaKDCLI(NumeroCreat);
    // The phone is already stored, so with equal texts the base save skips its own update.
    fTextTelefonAlEntrar = TelefonClient->text();
    return tVQFrameTPTClient::GuardaDadesClient();
}

void tVQFrameTPTClientNou::Accepta()
{
    if (!GuardaDadesClient())
        return;
    TVQTPT& f = *Finestra();
    f.TexteNomClient->setText(NomClient->text());
    TancaFrame();
    // Without an open document the window goes on to the table number, where the base class would
    // stay at its current position.
    f.PosaPosicio(f.HiHaDocument() ? epTPTBotons : epTPT_QUORVANumeroTaula);
}

// --- Customer search ---------------------------------------------------------------------------------

namespace {

// With more than two search columns the grid shows the number and, beside it, one block holding
// the values of the other columns one per 20-pixel line (numeric zeros left blank).
class tDelegatBlocClient : public QStyledItemDelegate {
public:
    // The flags are indexed by grid column, so the list also has an entry for column 0, which is
    // not painted here.
    tDelegatBlocClient(QList<bool> parNumeriques, QObject* parPare)
        : QStyledItemDelegate(parPare), fNumeriques(std::move(parNumeriques))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& parOpcio, const QModelIndex& parIndex) const override
    {
        QStyleOptionViewItem o(parOpcio);
        initStyleOption(&o, parIndex);
        // With the text removed, the style draws just the cell's background and selection; the
        // lines are painted on top.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* estil = w ? w->style() : QApplication::style();
        estil->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        p->save();
        p->setClipRect(o.rect);
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const int n = parIndex.model()->columnCount();
        // Column c takes the line at (c - 1) * 20, so column 3 starts 40 pixels down. The values
        // come from the model, so the hidden columns can still be read.
        for (int c = 1; c < n; ++c) {
            const QRect r(o.rect.x() + 3, o.rect.y() + (c - 1) * 20, o.rect.width() - 6, 20);
            // Lines starting below the cell are dropped: in a row of 100 pixels, the sixth would
            // start at 100.
            if (r.top() > o.rect.bottom())
                break;
            const QString v = parIndex.sibling(parIndex.row(), c).data().toString();
            // A blank zero still uses up its line, so the other values keep the same place in
            // every row.
            if (fNumeriques.value(c) && TextAMoneda(v).isZero())
                continue;
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, v);
        }
        p->restore();
    }

private:
    QList<bool> fNumeriques;
};

}  // namespace

TVQFrameTPTClientBuscar::TVQFrameTPTClientBuscar(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPTClientBuscar"));
    Titol->setText(TextFrameTPT(57020));
    Reixa = new QTableWidget(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->verticalHeader()->hide();
    // The grid does not take the focus, so touching a row leaves it in the search field.
    Reixa->setFocusPolicy(Qt::NoFocus);
    QPalette p = Reixa->palette();
    p.setColor(QPalette::Highlight, QColor(5, 122, 5));
    Reixa->setPalette(p);
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, [this] { Accepta(); });
    // Cerca needs the columns and fields that this call creates, so the order matters.
    CarregaColumnes();
    Cerca();
}

void TVQFrameTPTClientBuscar::CarregaColumnes()
{
    tZ72ConfiguracioBusca cfg;
    LlegeixConfiguracioBusca(QStringLiteral("KDCLI"), cfg);
    const tZ72DefTaula& def = Context().Taules.at(size_t(NumTaulaKDCLI));
    // Grid columns, search fields and filters share the order of this list, and Cerca and the
    // delegate pair them by index.
    fLListaFieldNames = tpt::ColumnesCercaClients(cfg.Camps, def);
    const int n = int(fLListaFieldNames.size());
    Reixa->setColumnCount(n);
    QStringList titols;
    for (int i = 0; i < n; ++i) {
        const int k = def.DefCamps.IndexOf(fLListaFieldNames[i]);
        // With two columns the titles are fixed and appear in the header. With more, the header is
        // hidden and each title goes to a label beside its field; the title of field k is at k + 1
        // in the dictionary.
        const QString titol = n == 2 ? TextFrameTPT(i == 0 ? 57021 : 57022)
                                     : TextIdiomaOReserva(def.TitolFitxeriCamps + k + 1, fLListaFieldNames[i]);
        titols << titol;
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("EditCerca%1").arg(i));
        e->setProperty("columna", i);
        const tZ72DefinicioCamp* c = def.DefCamps.Items(k);
        if (c && c->Longitud > 0)
            e->setMaxLength(c->Longitud);
        if (n > 2) {
            auto* l = new QLabel(titol, this);
            l->setObjectName(QStringLiteral("LCerca%1").arg(i));
        }
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Ignores changes of text that arrive while a search is already running.
            if (fSemaforDinsEditChange)
                return;
            fSemaforDinsEditChange = true;
            Cerca();
            fSemaforDinsEditChange = false;
        });
        EditsCerca << e;
    }
    Reixa->setHorizontalHeaderLabels(titols);
    Reixa->horizontalHeader()->setVisible(n == 2);
    Reixa->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Reixa->horizontalHeader()->setStretchLastSection(true);
    Reixa->setColumnWidth(0, 60);
    if (n > 2) {
        // The number and one block of the other columns, 20 pixels a line, at most 100 a row.
        QList<bool> numeriques;
        for (const QString& camp : fLListaFieldNames) {
            const int k = def.DefCamps.IndexOf(camp);
            const tZ72DefinicioCamp* c = k >= 0 ? def.DefCamps.Items(k) : nullptr;
            numeriques << (c && (c->Tipus == tNumeric || c->Tipus == tNumericPositiu || c->Tipus == tMoneda));
        }
        // Hidden but still filled by Cerca, as the delegate of column 1 reads its lines from them.
        for (int i = 2; i < n; ++i)
            Reixa->setColumnHidden(i, true);
        Reixa->setItemDelegateForColumn(1, new tDelegatBlocClient(numeriques, Reixa));
        Reixa->verticalHeader()->setMinimumSectionSize(20);
        // One line for each column after the number: four columns give rows of 60 pixels, and from
        // six on they stay at 100.
        Reixa->verticalHeader()->setDefaultSectionSize(std::min(100, 20 * (n - 1)));
    }
    // First field: the phone when it is a column, else the number (with the sale window's text).
    const qsizetype tel = fLListaFieldNames.indexOf(QStringLiteral("C_TELEFONO"));
    // Falls back to the second field, index 1, so the column list must have at least two entries.
    ControlInicial = n > 2 && tel >= 0 ? EditsCerca[tel] : EditsCerca[1];
    ColocaControls();
}

// Two fields sit side by side over their grid columns; more are stacked 27 pixels apart. Four
// fields end at 44 + 4 * 27 + 6 = 158, and the grid takes the height left, with at least 60.
void TVQFrameTPTClientBuscar::ColocaControls()
{
    const int n = int(EditsCerca.size());
    const int x0 = 20, amplada = std::max(200, width() - 40);
    int y = 44;
    if (n == 2) {
        EditsCerca[0]->setGeometry(x0, y, 60, 24);
        EditsCerca[1]->setGeometry(x0 + 62, y, amplada - 62, 24);
        y += 34;
    } else {
        for (int i = 0; i < n; ++i) {
            if (auto* l = findChild<QLabel*>(QStringLiteral("LCerca%1").arg(i)))
                l->setGeometry(x0, y + 2, 110, 20);
            EditsCerca[i]->setGeometry(x0 + 114, y, amplada - 114, 24);
            y += 27;
        }
        y += 6;
    }
    Reixa->setGeometry(x0, y, amplada, std::max(60, height() - y - 19));
}

void TVQFrameTPTClientBuscar::resizeEvent(QResizeEvent* e)
{
    TVQFrameTPT::resizeEvent(e);
    // A resize can arrive before the constructor has created the grid and the fields.
    if (!EditsCerca.isEmpty())
        ColocaControls();
}

// Passes all the fields as filters and refills the grid with at most 500 rows. The grid is emptied
// before the query opens, so a failed one shows nothing.
void TVQFrameTPTClientBuscar::Cerca()
{
    const tZ72DefTaula& def = Context().Taules.at(size_t(NumTaulaKDCLI));
    QList<tpt::tFiltreCerca> filtres;
    int numero = -1;
    for (int i = 0; i < EditsCerca.size(); ++i) {
        const QString t = EditsCerca[i]->text();
        if (i == 0 && !t.trimmed().isEmpty())
            numero = t.trimmed().toInt();
        filtres << tpt::tFiltreCerca{fLListaFieldNames[i], t};
    }
    QVariantMap p;
    const QString sql = tpt::SQLCercaClients(fLListaFieldNames, def, filtres, p);
    dal::Query q(Context().ConnexioEmpresa(), sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.SetParam(it.key(), it.value());
    Reixa->setRowCount(0);
    if (!q.Open())
        return;
    int fila = 0, cursor = 0;
    const int n = int(fLListaFieldNames.size());
    Reixa->setUpdatesEnabled(false);
    while (!q.Eof() && fila < 500) {
        Reixa->insertRow(fila);
        for (int c = 0; c < n; ++c) {
            QString v = q.Value(c).toString().trimmed();
            // Values beginning with 0:00: are shown as blank.
            if (v.startsWith(QLatin1String("0:00:")))
                v.clear();
            Reixa->setItem(fila, c, new QTableWidgetItem(v));
        }
        if (numero >= 0 && cursor == 0 && q.Value(0).toInt() < numero)
            cursor = fila + 1;
        ++fila;
        q.Next();
    }
    Reixa->setUpdatesEnabled(true);
    if (fila > 0) {
        // The cursor can point one past the last row: a single customer with a lower number than
        // the typed one sets it to 1, and it is brought back to 0.
        cursor = std::min(cursor, fila - 1);
        Reixa->setCurrentCell(cursor, 0);
        Reixa->scrollToItem(Reixa->item(cursor, 0), QAbstractItemView::PositionAtCenter);
    }
}

// Customer 0 is a valid result, so the absence of a row or of a readable number is given as -1.
int TVQFrameTPTClientBuscar::NumeroActual() const
{
    const int r = Reixa->currentRow();
    if (r < 0 || !Reixa->item(r, 0))
        return -1;
    bool ok = false;
    const int n = Reixa->item(r, 0)->text().toInt(&ok);
    return ok ? n : -1;
}

void TVQFrameTPTClientBuscar::Accepta()
{
    const int numero = NumeroActual();
    // With nothing to accept, the frame stays open after the beep, so the search can be corrected.
    if (numero < 0) {
        QApplication::beep();
        return;
    }
    TVQTPT& f = *Finestra();
    // Taken before closing, since it is a member of this frame; it is used below when no line edit
    // has the focus and there is no customer frame beneath.
    QPointer<QWidget> sota = ControlActiuAlObrirFrame;
    TancaFrame();
    // The number goes to the field below that had the focus (the customer frame's number),
    // which validates it.
    auto* client = qobject_cast<tVQFrameTPTClient*>(f.FrameActiu());
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // With the customer frame beneath, a focus outside it is replaced by its number field, so the
    // number does not end up in some other field of the window.
    if (client && (!e || !client->isAncestorOf(e)))
        e = client->NumClient;
    else if (!e)
        e = qobject_cast<QLineEdit*>(sota.data());
    if (e) {
        e->setText(QString::number(numero));
        if (client && e == client->NumClient) {
            // The number field is made the current one first, because the simulated OK validates
            // and loads the customer just when that field was the last one entered.
            client->PosaPosicio(client->NumClient);
            client->RebClickBotoDeTPT(f.BotoAceptar);
        }
    }
}

void TVQFrameTPTClientBuscar::OnEnterWinControls(QWidget* parSender)
{
    if (auto* e = qobject_cast<QLineEdit*>(parSender); e && EditsCerca.contains(e)) {
        // Moving to another field empties the rest, so one field filters at a time. The blocker
        // avoids a search for each cleared field; the single one below covers them.
        if (fUltimEditEnfocat && fUltimEditEnfocat != e)
            for (QLineEdit* altre : EditsCerca)
                if (altre != e && !altre->text().isEmpty()) {
                    const QSignalBlocker b(altre);
                    altre->clear();
                }
        fUltimEditEnfocat = e;
        Cerca();
    }
    TVQFrameTPT::OnEnterWinControls(parSender);
}

bool TVQFrameTPTClientBuscar::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    if (b == f.BotoAnteriorReg || b == f.BotoSeguentReg) {
        // Clamped to the grid: up from row 0 stays there, and with no current row either button
        // selects row 0. An empty grid is skipped below.
        const int r = std::clamp(Reixa->currentRow() + (b == f.BotoAnteriorReg ? -1 : 1), 0,
                                 std::max(0, Reixa->rowCount() - 1));
        if (Reixa->rowCount() > 0)
            Reixa->setCurrentCell(r, 0);
        return true;
    }
    if (b == f.BotoAceptar) {
        Accepta();
        return true;
    }
    if (b == f.Boto2LinD) {
        TancaFrame();
        // The frame beneath, usually the customer's, is closed as well, so the new-customer frame
        // does not open on top of it.
        if (f.FrameActiu())
            f.TancaFrame();
        f.ObraFrame(new tVQFrameTPTClientNou(&f));
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

void TVQFrameTPTClientBuscar::PosaPosicio(QWidget* parSender)
{
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT& f = *Finestra();
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 0, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 0, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 0, false);
    // A new customer can be started from here when no document is open or its DocumentAparcat has
    // no lines.
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 51060, !f.HiHaDocument() || f.Dades->DocumentAparcat.Linies.isEmpty());
    for (tZ72BotoTPT* b : {f.BotoAnteriorReg, f.BotoSeguentReg, f.BotoSalir, f.BotoAceptar})
        b->setEnabled(true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Imprimir, false);
    // Both the number pad and the keyboard are available, as the search fields can hold numbers or
    // text.
    f.PanelNumeros->setEnabled(true);
    for (tZ72BotoTPT* b : f.BotonsNumeros)
        b->setEnabled(true);
    MostraTeclat(true);
}
