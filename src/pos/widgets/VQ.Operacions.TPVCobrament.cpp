/*
 * Runs the payment window: it reads one or two amounts with their method codes, collects them and
 * then posts the document. FormCreate builds fCalcul, the calculation object that the other
 * methods read and change, so it has to run before an amount takes focus or a button is pressed.
 * fPosicio says where the user is. From an amount, accepting validates the entry and moves to the
 * buttons; from the buttons it goes through Cobra, which collects, posts, hands the results back
 * through Opcions and closes with done. When collecting or posting fails the window stays open,
 * and fJaCobrat and fAutoritzacio keep what was already obtained for the next accept.
 */
#include "VQ.Operacions.TPVCobrament.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

namespace {

// A catalogue answer that is empty or is just the id written as digits counts as untranslated: for
// 56300, both an empty text and "56300" give the default. The default is read as UTF-8, so
// accented literals survive.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The value comes back trimmed and in capitals, so callers can compare it with "S" or "I"
// directly. Without the global object or its main thread the result is empty, which matches
// neither.
QString ValorINIText(const QString& c)
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal
               ? GLOB().ThreadPrincipal->ValorINI(c).toString().trimmed().toUpper()
               : QString();
}


// A two-line button's caption: the language text, or the default while the catalogue lacks it.
void PosaCaption(tZ72Boto2Lin* parBoto, int parId, const char* parDefecte)
{
    const QString t = Tx(parId, parDefecte);
    parBoto->SetCaption2Lin(t);
    parBoto->setText(t);
}

}  // namespace

// Only builds and places the controls. The amounts stay blank because the calculation does not
// exist until FormCreate.
TVQTPVCobrament::TVQTPVCobrament(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPVCobrament"));
    setWindowTitle(Tx(56300, "Cobro"));
    auto label = [this](const char* nom, const QString& text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(r);
        return l;
    };
    // Read-only result box: sunken, right-aligned and in a fixed-width bold font, so the digits of
    // the different amounts line up.
    auto caixa = [&](const char* nom, QRect r) {
        QLabel* l = label(nom, QString(), r);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f(QStringLiteral("Monospace"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(15);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // The event filter installed here is what gives the edits their Enter, Tab, Backspace and
    // focus handling. An edit created without it would neither move fPosicio nor be validated by
    // Enter.
    auto edit = [this](const char* nom, int longitud, QRect r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(r);
        e->installEventFilter(this);
        return e;
    };
    label("TexteTotal", Tx(56301, "Importe Total"), QRect(30, 60, 140, 22));
    TotalMonedaActual = caixa("TotalMonedaActual", QRect(180, 58, 160, 26));
    label("TexteMonedaTotal", Tx(56306, "EUR"), QRect(350, 60, 50, 22));
    label("TexteImportCobrat1", Tx(56302, "Importe Cobrado 1"), QRect(30, 100, 140, 22));
    ImportCobrat1 = edit("ImportCobrat1", 13, QRect(180, 98, 120, 26));
    TexteMonedaCobrat1 = label("TexteMonedaCobrat1", QString(), QRect(305, 100, 35, 22));
    ImportCobrat1Euros = caixa("ImportCobrat1Euros", QRect(350, 98, 140, 26));
    label("TexteImportCobrat2", Tx(56303, "Importe Cobrado 2"), QRect(30, 136, 140, 22));
    ImportCobrat2 = edit("ImportCobrat2", 16, QRect(180, 134, 120, 26));
    TexteMonedaCobrat2 = label("TexteMonedaCobrat2", QString(), QRect(305, 136, 35, 22));
    ImportCobrat2Euros = caixa("ImportCobrat2Euros", QRect(350, 134, 140, 26));
    TotalCobratEuros = caixa("TotalCobratEuros", QRect(350, 170, 140, 26));
    TexteATornar = label("TexteATornar", Tx(56304, "A Devolver"), QRect(180, 208, 160, 22));
    Canvi = caixa("Canvi", QRect(350, 206, 140, 26));
    TexteSerieFac = label("TexteSerieFac", Tx(56313, "Serie"), QRect(30, 246, 140, 22));
    SerieFac = edit("SerieFac", 1, QRect(180, 244, 30, 26));
}

TVQTPVCobrament::~TVQTPVCobrament() = default;

// The order matters: the calculation is created first, because MostraImports and PosaPosicio
// dereference it, and the initial position is set last, once the controls are filled. With no
// Model the window still opens, with a default Money total and the ticket type.
void TVQTPVCobrament::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(680, 380);
    Titol->setText(Tx(56300, "Cobro"));
    Titol->setStyleSheet(QStringLiteral("color: rgb(5,122,5);"));
    tVQTPC_Dades* m = Model;
    const Money total = m ? m->Acumulats.Total : Money();
    const tTipusDocumentTPV tipus = m ? m->DadesEmpresa.TipusOperacio : etdTPV_Ticket;
    fCalcul = std::make_unique<tTPVCobramentCalcul>(total, tipus, &BuscaMitjaCobramentKDMCB);
    // Without any access to operation 51096 the user cannot cancel: the ESC button is disabled and
    // reject returns at once.
    fCancelarActivat = NivellAccesOperacio(51096) != AcNingun;
    TotalMonedaActual->setText(FormataImport(true, total));
    if (m)
        m->PintarDisplay(tmTotal, -1, Money());
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    // Drops every connection the button already has, including those made by the base class, so
    // that a click runs only the reject of this class with its checks.
    disconnect(BotoESC, nullptr, nullptr, nullptr);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { reject(); });
    SerieFac->setText(m ? m->DocumentAparcat.Capcalera.V_SER_FAC : QString());
    // The series is offered for an invoice, and for a ticket only when I_FACT_TIC is "I". For
    // other document types both the field and its label are hidden.
    const bool serie = tipus == etdTPV_Factura || (tipus == etdTPV_Ticket && ValorINIText(QStringLiteral("I_FACT_TIC")) == QLatin1String("I"));
    SerieFac->setVisible(serie);
    TexteSerieFac->setVisible(serie);
    if (tipus == etdTPV_Albara) {
        ImportCobrat1->setEnabled(false);
        ImportCobrat2->setEnabled(false);
    }
    ImportCobrat2->setEnabled(false);
    MostraImports();
    if (total < Money())
        MostraImports();
    // A setting that is missing reads as empty, so it counts as different from "S" and the amount
    // is not asked for. The window then starts on the buttons with accept focused, and one Enter
    // is enough to go on to charging.
    if (ValorINIText(QStringLiteral("I_PRG_IMPC")) != QLatin1String("S") && tipus != etdTPV_Albara) {
        // Without asking the amount, the whole total is taken as paid in cash.
        QString t;
        fCalcul->ValidaImport1(t);
        ImportCobrat1->setText(t);
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else if (tipus == etdTPV_Albara) {
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaPosicio(epCobrat1);
        ImportCobrat1->setFocus();
    }
    MostraImports();
}

// Arguments are put in one by one, each taking the lowest numbered placeholder left in the text.
// With several arguments, one that itself contained "%1" would be filled by the next. Both the
// catalogue text and the default go through the same replacement.
int TVQTPVCobrament::Avis(int parId, const QString& parDefecte, const QStringList& parArgs, int parTipus)
{
    QString t = DonaTextIdioma(parId);
    if (t.isEmpty() || t == QString::number(parId))
        t = parDefecte;
    for (const QString& a : parArgs)
        t = t.arg(a);
    return MostraMissatge(t, parTipus, 4, 0, Tx(56300, "Cobro"), bdAceptar);
}

// Expects the whole entry, amount and code together, because it is parsed again to name the code
// that was tried. It also reads DarrerMissatge, so it must be called before another validation
// replaces that message.
void TVQTPVCobrament::AvisRefus(const QString& parEntrada)
{
    if (fCalcul->DarrerMissatge() == kMissatgeDuesFidelitzacions) {
        Avis(kMissatgeDuesFidelitzacions, QStringLiteral("Sólo se admite un cobro con tarjeta de fidelización."));
        return;
    }
    // The entry names the code it tried, and how a method is written, so that nothing typed goes
    // unexplained.
    const tTPVEntradaCobrament e = LlegeixEntradaCobrament(parEntrada, nullptr);
    Avis(fCalcul->DarrerMissatge(),
         QStringLiteral("La forma de cobro \"%1\" no existe o no se puede usar aquí.\n"
                        "Escriba el importe seguido del código de la forma de cobro (por ejemplo 20TJ), "
                        "sólo el importe para cobrar en efectivo, o pulse F3 para elegir la forma de cobro."),
         {e.Codi});
}

void TVQTPVCobrament::BotoF3Click()
{
    // From the series or the buttons there is no amount to complete, so edit is null and F3 does
    // nothing.
    QLineEdit* edit = fPosicio == epCobrat1 ? ImportCobrat1 : fPosicio == epCobrat2 ? ImportCobrat2 : nullptr;
    if (!edit || !edit->isEnabled() || fSemaforProcessant)
        return;
    // The look-up writes into the focused control: the amount keeps what was typed before the code.
    edit->setFocus();
    // While the look-up is open the focus may be elsewhere, so the window is activated and the
    // amount focused again before going on. A chosen method is then validated just as if its code
    // had been typed and Enter pressed; leaving without choosing only refreshes the buttons.
    const qint64 r = ExecutaBuscaF3(kBuscaMitjaCobrament, 0);
    if (isVisible())
        activateWindow();
    edit->setFocus();
    if (r == BuscaF3Triat)
        BotoINTClick();
    else
        RefrescaBotonsSegonsPosicio();
}

// Redraws the results from fCalcul and changes no state, so it can be called after any step,
// including a refused entry.
void TVQTPVCobrament::MostraImports()
{
    const tTPVCobramentCalcul& c = *fCalcul;
    ImportCobrat1Euros->setText(FormataImport(false, c.Import1()));
    ImportCobrat2Euros->setText(FormataImport(false, c.Import2()));
    TotalCobratEuros->setText(FormataImport(false, c.Import1() + c.Import2()));
    Canvi->setText(FormataImport(true, c.CanviMostrat()));
    // The label follows the sign of Canvi(), while the figure beside it comes from CanviMostrat().
    // With Canvi() at -5.00 the label reads "Falta" in red; at zero or above it reads "A Devolver"
    // in the normal colour.
    const bool negatiu = c.Canvi() < Money();
    TexteATornar->setText(negatiu ? Tx(56311, "Falta") : Tx(56304, "A Devolver"));
    TexteATornar->setStyleSheet(negatiu ? QStringLiteral("color: red;") : QString());
}

// The entry is rebuilt from the edit and the code label: "20" in the edit and "TJ" in the label
// are validated as "20TJ". On success they are split again, with the amount in the edit and the
// code in the label. A false result means the position must not advance.
bool TVQTPVCobrament::ValidaImport1()
{
    QString t = ImportCobrat1->text() + TexteMonedaCobrat1->text();
    // Cleared before validating, so a refused entry does not leave the old code in the label to be
    // appended again on the next try.
    TexteMonedaCobrat1->clear();
    const bool ok = fCalcul->ValidaImport1(t, fPolsatBackSpace);
    if (!ok) {
        if (fCalcul->BuidarFidelitzacio()) {
            // The card could not be read: the gateway has told why; the payment starts again.
            ImportCobrat1->clear();
            TexteMonedaCobrat1->clear();
            MostraImports();
            return false;
        }
        // The text is left selected after the warning, so the next key typed replaces the whole
        // entry.
        AvisRefus(t);
        ImportCobrat1->selectAll();
        MostraImports();
        return false;
    }
    // When both the amount in its own currency and its converted value are zero, the text returned
    // by the validation is kept as it is; otherwise the edit shows the amount formatted by
    // MonedaAText.
    ImportCobrat1->setText(fCalcul->Moneda1().isZero() && fCalcul->Import1().isZero() ? t : MonedaAText(fCalcul->Moneda1()));
    TexteMonedaCobrat1->setText(fCalcul->Codi1());
    ImportCobrat2->setEnabled(fCalcul->Import2Habilitat());
    MostraImports();
    if (fCalcul->ObrirCalaix())
        ObreCalaixCaixa();
    // PosaPosicio comes before setFocus because it is what enables the second edit, and a disabled
    // widget cannot take the focus.
    if (fCalcul->AnarAImport2()) {
        PosaPosicio(epCobrat2);
        ImportCobrat2->setFocus();
    }
    return true;
}

// Works as ValidaImport1 does, joining edit and label and splitting them again. The calculation is
// also told whether the first amount has the focus at that moment.
bool TVQTPVCobrament::ValidaImport2()
{
    QString t = ImportCobrat2->text() + TexteMonedaCobrat2->text();
    TexteMonedaCobrat2->clear();
    const bool ok = fCalcul->ValidaImport2(t, ImportCobrat1->hasFocus(), fPolsatBackSpace);
    if (!ok) {
        if (fCalcul->BuidarFidelitzacio()) {
            // The card could not be read: the gateway has told why; the payment starts again.
            ImportCobrat2->clear();
            TexteMonedaCobrat2->clear();
            MostraImports();
            return false;
        }
        AvisRefus(t);
        ImportCobrat2->selectAll();
        MostraImports();
        return false;
    }
    // A loyalty payment with no amount leaves the edit empty instead of showing a zero; its code
    // still appears in the label.
    ImportCobrat2->setText(fCalcul->Fidelitzacio(1) && fCalcul->Moneda2().isZero() ? QString()
                                                                                 : MonedaAText(fCalcul->Moneda2()));
    TexteMonedaCobrat2->setText(fCalcul->Codi2());
    MostraImports();
    if (fCalcul->ObrirCalaix())
        ObreCalaixCaixa();
    return true;
}

// Accepts exactly one letter from A to U after trimming and changing to capitals: " b" becomes
// "B", while "V", "7", "AB" and an empty text are refused with a message. Nothing is stored on
// refusal.
bool TVQTPVCobrament::ValidaSerie(const QString& parText)
{
    const QString s = parText.trimmed().toUpper();
    if (s.size() != 1 || s < QLatin1String("A") || s > QLatin1String("U")) {
        QString t = DonaTextIdioma(56327);
        if (t.isEmpty() || t == QLatin1String("56327"))
            t = QStringLiteral("La serie debe ir de la A a la %1.");
        MostraMissatge(t.arg(QStringLiteral("U")), mtInformation, 4, 0, windowTitle(), bdAceptar);
        return false;
    }
    // The series is kept in two places, the company data and the header of the document, and both
    // must change together. FormCreate fills the field from the header.
    if (Model) {
        Model->DadesEmpresa.SerieFactura = s;
        Model->DocumentAparcat.Capcalera.V_SER_FAC = s;
    }
    SerieFac->setText(s);
    return true;
}

// The one place where fPosicio changes. It also recomputes which edits are enabled and refreshes
// the buttons, so it is called even with the position unchanged when some other state they depend
// on has changed.
void TVQTPVCobrament::PosaPosicio(tPosicio parPosicio)
{
    fPosicio = parPosicio;
    const bool toggle = fCalcul->PolsatArrodoniment() || fCalcul->PolsatPendent();
    const bool albara = fCalcul->Tipus() == etdTPV_Albara;
    ImportCobrat1->setEnabled(!toggle && !albara);
    // The second amount is open while the user is on it, while it already holds an amount or a
    // code, or when the first payment allows a second. An active rounding or pending toggle locks
    // both amounts, since it was decided on the figures as they stand.
    ImportCobrat2->setEnabled(!albara && !toggle &&
                              (fPosicio == epCobrat2 || !fCalcul->Import2().isZero() || !fCalcul->Codi2().isEmpty() ||
                               fCalcul->Import2Habilitat()));
    MostraImports();
    RefrescaBotonsSegonsPosicio();
}

void TVQTPVCobrament::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    // The base class may ask for the button states before FormCreate has made the calculation;
    // until then its own settings are left alone.
    if (!fCalcul)
        return;
    const tTPVCobramentCalcul& c = *fCalcul;
    const bool toggle = c.PolsatArrodoniment() || c.PolsatPendent();
    const bool botons = fPosicio == epBotons;
    const bool import = fPosicio == epCobrat1 || fPosicio == epCobrat2;
    m[tBoto2LinA].pVisible = true;
    PosaCaption(Boto2LinA, 56308, "Pendiente");
    // Pending needs a difference to leave pending: with a total of 50 and 30 collected it is
    // enabled, with 50 collected it is not. Once pressed it stays enabled so that it can be
    // released, and meanwhile rounding is blocked, and the reverse.
    m[tBoto2LinA].pEnabled = botons && (!toggle || c.PolsatPendent()) && (c.Import1() + c.Import2() != c.Total() || c.PolsatPendent());
    m[tBoto2LinB].pVisible = true;
    PosaCaption(Boto2LinB, 56307, "Redondeo");
    m[tBoto2LinB].pEnabled = botons && (!toggle || c.PolsatArrodoniment()) && (!c.Canvi().isZero() || c.PolsatArrodoniment());
    m[tBoto2LinC].pVisible = m[tBoto2LinD].pVisible = false;
    m[tBotoF2].pVisible = m[tBotoF4].pVisible = m[tBotoINS].pVisible = m[tBotoSUP].pVisible = false;
    m[tBotoANT].pVisible = m[tBotoSIG].pVisible = m[tBotoConfig].pVisible = false;
    m[tBotoF3].pEnabled = import;
    m[tBotoINI].pEnabled = botons;
    const bool quelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    // On an amount this button only validates and moves on. On the buttons it is offered for
    // tickets, and for invoices except when the restaurant state is eQuelm and a table is set.
    m[tBotoFIN].pEnabled = import || (botons && (c.Tipus() == etdTPV_Ticket ||
                                                 (c.Tipus() == etdTPV_Factura && (!quelm || Taula == 0))));
    m[tBotoINT].pEnabled = true;
    m[tBotoESC].pEnabled = fCancelarActivat;
}

void TVQTPVCobrament::Boto2LinAClick()
{
    // The toggle changes first because PosaPosicio reads it to lock or unlock the amounts and to
    // refresh both two-line buttons.
    fCalcul->CanviaPendent();
    PosaPosicio(epBotons);
    BotoINT->setFocus();
}

void TVQTPVCobrament::Boto2LinBClick()
{
    fCalcul->CanviaArrodoniment();
    PosaPosicio(epBotons);
    BotoINT->setFocus();
}

// Goes back in two steps. With a toggle on, the first press only releases it and stays on the
// buttons, which unlocks the amounts; the next press returns to the first amount.
void TVQTPVCobrament::BotoINIClick()
{
    if (fCalcul->PolsatArrodoniment() || fCalcul->PolsatPendent()) {
        fCalcul->TreuToggles();
        PosaPosicio(epBotons);
        return;
    }
    PosaPosicio(epCobrat1);
    ImportCobrat1->setFocus();
}

// Shared by the accept button, by Enter and Tab on an amount, and by F3 after a choice. On an
// amount it never charges: it validates and, at most, moves to the buttons, so charging takes a
// further accept from there.
void TVQTPVCobrament::BotoINTClick()
{
    if (fSemaforProcessant)
        return;
    if (fPosicio != epBotons) {
        if (fPosicio == epCobrat1 && !ValidaImport1())
            return;
        if (fPosicio == epCobrat2 && !ValidaImport2())
            return;
        if (fPosicio == epCobrat1 && fCalcul->AnarAImport2())
            return;
        // An entry whose code is marked as not valid keeps the user where they are, without
        // reaching the buttons.
        if (fCalcul->HiHaCodiNoValid())
            return;
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        return;
    }
    if (!fCalcul->PotCobrarINT()) {
        // A ticket that does not cover its total gets a warning and the cursor goes to the last
        // amount that can be edited. The message id depends on the sign of the total, so a refund
        // has its own text. Other document types return with no message.
        if (fCalcul->Tipus() == etdTPV_Ticket) {
            Avis(fCalcul->Total() >= Money() ? 56322 : 56325, QStringLiteral("El importe cobrado no cubre el total."));
            PosaPosicio(ImportCobrat2->isEnabled() ? epCobrat2 : epCobrat1);
            (ImportCobrat2->isEnabled() ? ImportCobrat2 : ImportCobrat1)->setFocus();
        }
        return;
    }
    // Accepted as FIN accepts: the caller prints the ticket (or, with no printer, offers the
    // preview or a PDF).
    Cobra(1);
}

// Has the same two stages as BotoINTClick, but asks PotCobrarFIN instead of PotCobrarINT before
// charging.
void TVQTPVCobrament::BotoFINClick()
{
    if (fSemaforProcessant)
        return;
    if (fPosicio != epBotons) {
        if (fPosicio == epCobrat1 && !ValidaImport1())
            return;
        if (fPosicio == epCobrat2 && !ValidaImport2())
            return;
        // A second amount that reads just "0" is emptied, so that the field looks unused.
        if (ImportCobrat2->text().trimmed() == QLatin1String("0"))
            ImportCobrat2->clear();
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        return;
    }
    if (!fCalcul->PotCobrarFIN()) {
        if (fCalcul->Tipus() == etdTPV_Ticket) {
            Avis(fCalcul->Total() >= Money() ? 56322 : 56325, QStringLiteral("El importe cobrado no cubre el total."));
            PosaPosicio(ImportCobrat2->isEnabled() ? epCobrat2 : epCobrat1);
            (ImportCobrat2->isEnabled() ? ImportCobrat2 : ImportCobrat1)->setFocus();
        }
        return;
    }
    Cobra(1);
}

// Collecting comes first and posting second, and a failure in either returns with the window open.
// The flags and authorizations live in the object, not in this method, so a second call knows
// which payments were already collected.
void TVQTPVCobrament::Cobra(int parResultat)
{
    fSemaforProcessant = true;
    // Accept, F3 and cancel all return early while the flag is set. The guard clears it on every
    // way out, including the early returns, so a failed payment does not leave the window blocked.
    auto fi = qScopeGuard([this] { fSemaforProcessant = false; });
    tTPVCobramentCalcul& c = *fCalcul;
    const QString referencia = Model ? Model->TexteReferenciaATarja() : QString();
    const bool cobrat = CobraSegonsMitjaCobrament(c.Codi1(), fJaCobrat[0], referencia, c.Moneda1(), fAutoritzacio[0],
                                                  c.Moneda2(), c.Codi2(), fJaCobrat[1], referencia, fAutoritzacio[1]);
    if (!cobrat) {
        // Nothing is lost: what was collected stays collected and a new accept collects the rest.
        fCancelarActivat = !fJaCobrat[0] && !fJaCobrat[1];
        // Called with the same position just to refresh the buttons, so that ESC follows the new
        // fCancelarActivat.
        PosaPosicio(fPosicio);
        // The payment method not read for the closed connection: asked about, and given again.
        ComprovaConnexioTancada(QStringLiteral("El cobro no se ha hecho: la conexión con el servidor de datos está cerrada."));
        return;
    }
    // From here the money is collected, so cancelling stays barred even if posting fails. The only
    // way on is to accept again.
    fCancelarActivat = false;
    // The toggles are inverted for the posting and the results. If posting fails they are inverted
    // back, because the next accept passes through this line again and must start from the same
    // state.
    c.InverteixToggles();
    QString error;
    bool posat = false;
    // Without a Model, or with no posting function installed in the hooks, nothing is posted and
    // the attempt follows the same path as a posting that failed.
    if (Model && HooksVendaTPV().PassaACobrat) {
        const tTPVPagament p1{c.Moneda1(), c.Codi1(), c.Remesa1(), fAutoritzacio[0]};
        const tTPVPagament p2{c.Moneda2(), c.Codi2(), c.Remesa2(), fAutoritzacio[1]};
        posat = HooksVendaTPV().PassaACobrat(*Model, Taula, Persones, p1, p2, c.Arrodoniment(), c.Pendent(), error);
    } else {
        error = Tx(51199, "No disponible todavía: %1").arg(Tx(55464, "el cobro de documentos"));
    }
    if (!posat) {
        c.InverteixToggles();
        // The card authorizations that are not blank go into the message, because at this point
        // they are the user's proof of a payment with no posted document.
        QStringList autoritzacions;
        for (const QString& a : fAutoritzacio)
            if (!a.trimmed().isEmpty())
                autoritzacions << a.trimmed();
        QString t = Tx(56330, "El cobro está hecho pero el documento no se ha podido contabilizar: %1");
        t = t.arg(error);
        if (!autoritzacions.isEmpty())
            t += QStringLiteral("\n") + Tx(56331, "Autorización de la tarjeta: %1").arg(autoritzacions.join(QStringLiteral(", ")));
        t += QStringLiteral("\n") + Tx(56332, "Vuelva a aceptar para reintentarlo: no se cobrará de nuevo.");
        PosaPosicio(fPosicio);
        // Not posted for the closed connection: once connected again the accept is given again,
        // which posts what was collected without collecting it again.
        ComprovaConnexioTancada(t);
        MostraMissatge(t, mtError, 4, 0, windowTitle(), bdAceptar);
        return;
    }
    // The results have to be stored before done, since the opener reads them from the options once
    // the window has closed.
    const Money cobratEmpresa = c.Cobrat();
    Opcions.fPosaValorOpcio(QStringLiteral("COBRADO"), QVariant::fromValue(cobratEmpresa));
    Opcions.fPosaValorOpcio(QStringLiteral("CAMBIO"), QVariant::fromValue(c.CanviMostrat()));
    // Only the first payment names the currency. With no code the values are "EUR" and "EURO";
    // with a code, DIVISA is the code and the name comes from the method found, or stays "EURO"
    // when none is found.
    QString divisa = c.Codi1().isEmpty() ? QStringLiteral("EUR") : c.Codi1();
    QString nom = QStringLiteral("EURO");
    if (!c.Codi1().isEmpty())
        if (const auto mcb = BuscaMitjaCobramentKDMCB(c.Codi1()))
            nom = mcb->Nom;
    Opcions.fPosaValorOpcio(QStringLiteral("DIVISA"), divisa);
    Opcions.fPosaValorOpcio(QStringLiteral("NOMBRE_DIVISA"), nom);
    done(parResultat);
}

// A cancel that is not allowed is ignored without a message. It is refused after a card has been
// collected, which would otherwise leave a payment with no document.
void TVQTPVCobrament::reject()
{
    if (!fCancelarActivat || fSemaforProcessant)
        return;
    TZ72TRAREspecialF::reject();
}

// Returning true consumes the key, so the edit and the base class do not handle it a second time.
bool TVQTPVCobrament::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == ImportCobrat1 || o == ImportCobrat2) {
            fPolsatBackSpace = false;
            auto* edit = static_cast<QLineEdit*>(o);
            QLabel* codi = o == ImportCobrat1 ? TexteMonedaCobrat1 : TexteMonedaCobrat2;
            // Coming back to an amount puts its code behind the figure again, "20" and "TJ"
            // becoming "20TJ", so the user can correct both together. The marker kCodiNoValid is
            // not a code and is not copied into the text.
            if (!codi->text().isEmpty() && codi->text() != kCodiNoValid) {
                edit->setText(edit->text() + codi->text());
                codi->clear();
            }
            PosaPosicio(o == ImportCobrat1 ? epCobrat1 : epCobrat2);
        } else if (o == SerieFac) {
            PosaPosicio(epSerieFac);
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == SerieFac) {
                // Only a valid series lets the cursor go on to the first amount; the key is
                // consumed in both cases.
                if (ValidaSerie(SerieFac->text())) {
                    PosaPosicio(epCobrat1);
                    ImportCobrat1->setFocus();
                }
                return true;
            }
            if (o == ImportCobrat1 || o == ImportCobrat2) {
                BotoINTClick();
                return true;
            }
        }
        // Tab leaving an amount takes it exactly as Enter does (change, drawer, the second amount).
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
            (o == ImportCobrat1 || o == ImportCobrat2)) {
            BotoINTClick();
            return true;
        }
        if (k->key() == Qt::Key_Backspace && (o == ImportCobrat1 || o == ImportCobrat2)) {
            auto* edit = static_cast<QLineEdit*>(o);
            // Backspace goes back a field only when the whole text is selected; otherwise, or in
            // an empty field, it edits normally. From the second amount it goes to the first, and
            // from the first to the series. If the series is hidden or disabled, the key simply
            // deletes the selection.
            if (edit->hasSelectedText() && edit->selectedText() == edit->text()) {
                fPolsatBackSpace = true;
                if (o == ImportCobrat2) {
                    ImportCobrat1->setFocus();
                    return true;
                }
                if (SerieFac->isVisible() && SerieFac->isEnabled()) {
                    SerieFac->setFocus();
                    return true;
                }
            }
        }
    }
    return TZ72TRAREspecialF::eventFilter(o, e);
}
