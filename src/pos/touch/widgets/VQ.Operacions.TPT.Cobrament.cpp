/*
 * Takes payment for the sale window's document: up to two amount lines are typed or proposed,
 * change or shortfall is shown, and accepting in the foot charges, posts and optionally prints.
 * fCalcul holds amounts, payment methods and the rounding and pending flags; typed text goes into
 * it and MostraImports paints the result. The window's buttons arrive at RebClickBotoDeTPT, which
 * chooses by position: an amount line or the foot, whose focus is held by BotoNIL. PosaPosicio
 * then resets the shared buttons for the new position. The closing functions belong to the sale
 * window itself: they open this frame and reload a table after it is paid.
 */
#include "VQ.Operacions.TPT.Cobrament.h"

#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPT.Venda.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

// Looks the text up by id and hands over the built-in Spanish wording as the reserve. An id
// missing from the table gets an empty reserve, so a new text needs its entry here too.
QString TVQFrameTPTCobrament::Texte(int parId)
{
    static const QHash<int, const char*> reserva = {
        {56300, "Cobro"},
        {56301, "Importe Total"},
        {56302, "Importe Cobrado 1"},
        {56303, "Importe Cobrado 2"},
        {56304, "A Devolver"},
        {56307, "Redondeo"},
        {56308, "Pendiente"},
        {56311, "Falta"},
        {56323, "El importe cobrado no cubre el total."},
        {56330, "El cobro está hecho pero el documento no se ha podido contabilizar: %1"},
        {56331, "Autorización de la tarjeta: %1"},
        {56332, "Vuelva a aceptar para reintentarlo: no se cobrará de nuevo."},
        {56333, "El cobro está registrado, pero no se ha podido imprimir."},
    };
    return TextIdiomaOReserva(parId, QString::fromUtf8(reserva.value(parId, "")));
}

namespace {
QString T(int parId)
{
    return TVQFrameTPTCobrament::Texte(parId);
}
}  // namespace

// Builds the controls first, then totals the document, then creates fCalcul, and only then
// connects the edits. MostraImports and the slots dereference fCalcul, so neither may run before
// it exists. Without window data the frame still opens, on a zero total.
TVQFrameTPTCobrament::TVQFrameTPTCobrament(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPTCobrament"));
    Titol->setText(T(56300));
    auto* cos = new QWidget(this);
    cos->setObjectName(QStringLiteral("Cos"));
    cos->setGeometry(0, 0, 490, 256);
    auto label = [cos](const char* nom, const QString& text, QRect r, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, cos);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(r);
        l->setAlignment(a);
        return l;
    };
    auto descripcio = [&](const char* nom, const QString& text, QRect r) {
        QLabel* l = label(nom, text, r, Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAutoFillBackground(true);
        return l;
    };
    auto edit = [&](const char* nom, QRect r) {
        auto* e = new QLineEdit(cos);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(13);
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(r);
        // The filter sees the keys before the edit does; Enter and the # handling in eventFilter
        // depend on it.
        e->installEventFilter(this);
        return e;
    };
    LTotal = label("LTotal", T(56301), QRect(230, 86, 110, 22));
    TotalEuros = descripcio("TotalEuros", QString(), QRect(347, 84, 111, 24));
    LMonedaTotal = label("LMonedaTotal", QStringLiteral("EUROS"), QRect(347, 60, 111, 20), Qt::AlignRight | Qt::AlignVCenter);
    LImportCobrat1 = label("LImportCobrat1", T(56302), QRect(0, 119, 120, 22), Qt::AlignRight | Qt::AlignVCenter);
    ImportCobrat1 = edit("ImportCobrat1", QRect(124, 117, 111, 24));
    LMonedaCobrat1 = label("LMonedaCobrat1", QString(), QRect(238, 119, 60, 22));
    ImportCobrat1Euros = descripcio("ImportCobrat1Euros", QStringLiteral("0,00"), QRect(347, 117, 111, 24));
    LImportCobrat2 = label("LImportCobrat2", T(56303), QRect(0, 144, 120, 22), Qt::AlignRight | Qt::AlignVCenter);
    ImportCobrat2 = edit("ImportCobrat2", QRect(124, 142, 111, 24));
    LMonedaCobrat2 = label("LMonedaCobrat2", QString(), QRect(238, 144, 60, 22));
    ImportCobrat2Euros = descripcio("ImportCobrat2Euros", QStringLiteral("0,00"), QRect(347, 142, 111, 24));
    TotalCobratEuros = descripcio("TotalCobratEuros", QStringLiteral("0,00"), QRect(347, 167, 111, 24));
    LCanvi = label("LCanvi", T(56304), QRect(230, 202, 110, 22));
    Canvi = descripcio("Canvi", QString(), QRect(347, 200, 111, 24));
    LImportCobrat2->setEnabled(false);
    ImportCobrat2->setEnabled(false);
    setTabOrder(ImportCobrat1, ImportCobrat2);
    ControlInicial = ImportCobrat1;
    // BotoNIL stands for the foot, so focus reaching it by any route, Tab included, refreshes the
    // customer display through eventFilter.
    BotoNIL->installEventFilter(this);

    tVQTPC_Dades* m = Finestra() ? Finestra()->Dades : nullptr;
    Money total;
    if (m) {
        // The totals must be recomputed before Total is read, because fCalcul is built on that
        // figure and is not given another one later in this frame.
        m->PeuCalculaTotals();
        total = m->Acumulats.Total;
        Taula = TextAEnter(m->pTaula);
        Persones = TextAEnter(Finestra()->EditPersones->text());
    }
    fCalcul = std::make_unique<tpt::tCobramentTPT>(total);
    if (m)
        fCalcul->RemesaDocument = m->DocumentAparcat.Capcalera.V_REM_BCO;
    TotalEuros->setText(FormataImport(true, total));
    if (m)
        m->PintarDisplay(tmTotal, -1, Money());
    if (Finestra())
        Finestra()->SeleccionaMedioCobroEuro();
    // textEdited fires for the user's typing but not for setText or clear. Code that changes an
    // edit itself must therefore call RecalculaImports or MostraImports afterwards, or the totals
    // shown would stay behind.
    connect(ImportCobrat1, &QLineEdit::textEdited, this, [this](const QString& t) {
        fCalcul->PosaText(0, t);
        MostraImports();
    });
    connect(ImportCobrat2, &QLineEdit::textEdited, this, [this](const QString& t) {
        fCalcul->PosaText(1, t);
        MostraImports();
    });
    MostraImports();
}

TVQFrameTPTCobrament::~TVQFrameTPTCobrament() = default;

// Leaving is refused as soon as one line has been charged, since closing would drop a payment
// already taken. The user's access level for the operation must also allow it.
bool TVQFrameTPTCobrament::CancelarActivat() const
{
    return !fCalcul->AlgunCobrat() && NivellAccesOperacio(51096) != AcNingun;
}

// Tells whether the method now selected in the window is a loyalty card, marked by F in M_LECTOR.
// It looks at the window's selection and not at the method stored in either line; an empty cache
// counts as no.
bool TVQFrameTPTCobrament::MitjaFidelitzacio() const
{
    tVQTPC_Dades* m = Finestra() ? Finestra()->Dades : nullptr;
    return m && m->CacheMCB.Count() > 0 &&
           m->CacheMCB.fBuscaValorOpcio(QStringLiteral("M_LECTOR")).toString().trimmed() == QLatin1String("F");
}

// Reads both edits back into fCalcul, for changes made by code, which emit no textEdited.
void TVQFrameTPTCobrament::RecalculaImports()
{
    fCalcul->PosaText(0, ImportCobrat1->text());
    fCalcul->PosaText(1, ImportCobrat2->text());
    MostraImports();
}

void TVQFrameTPTCobrament::MostraImports()
{
    const tpt::tCobramentTPT& c = *fCalcul;
    ImportCobrat1Euros->setText(FormataImport(true, c.Linies[0].Euros));
    ImportCobrat2Euros->setText(FormataImport(true, c.Linies[1].Euros));
    TotalCobratEuros->setText(FormataImport(true, c.TotalCobrat()));
    // A positive Resta is money still owed and a negative one is change, but the label shows a
    // positive figure either way. A Resta of 5.00 appears as 5.00 in red under "Falta"; one of
    // -5.00 appears as 5.00 under "A Devolver".
    const Money r = c.Resta();
    const bool deu = r > Money();
    Canvi->setStyleSheet(deu ? QStringLiteral("color: red;") : QString());
    LCanvi->setText(deu ? T(56311) : T(56304));
    Canvi->setText(FormataImport(true, deu ? r : -r));
}

void TVQFrameTPTCobrament::ProposaImport(int parLinia)
{
    // Linia gives a negative index when the sender is not an amount line, and callers pass it on
    // unchecked.
    if (parLinia < 0)
        return;
    QLineEdit* e = Edit(parLinia);
    // The typed text goes in first so that the proposal starts from what the user sees. The edit
    // is rewritten just when the text differs, because setText drops the selection and moves the
    // cursor.
    fCalcul->PosaText(parLinia, e->text());
    fCalcul->ProposaImport(parLinia, MitjaFidelitzacio());
    if (e->text() != fCalcul->Linies[size_t(parLinia)].Text)
        e->setText(fCalcul->Linies[size_t(parLinia)].Text);
    MostraImports();
}

// Ends the entry of amounts: the drawer is opened on the way to the foot, before the payment
// itself is accepted there.
void TVQFrameTPTCobrament::VesAlFinal()
{
    ObreCalaixCaixa();
    Enfoca(nullptr);
}

void TVQFrameTPTCobrament::OnEnterWinControls(QWidget* parSender)
{
    const int l = Linia(parSender);
    // Entering a line selects that line's own method in the window, so the selection matches the
    // line being edited.
    if (l >= 0 && Finestra())
        Finestra()->SeleccionaMedioCobro(LMoneda(l)->text());
    TVQFrameTPT::OnEnterWinControls(parSender);
}

// Runs at each change of position. It first settles the line being left, then sets the sale
// window's shared buttons from three things: the current position, the lines already charged and
// the rounding or pending flags. A new button state belongs here, since whatever is set elsewhere
// is overwritten at the next move.
void TVQFrameTPTCobrament::PosaPosicio(QWidget* parSender)
{
    // Read before the base class call, which may move the position on; afterwards the line being
    // left could no longer be told.
    QWidget* abans = fUltimSenderPosicio;
    // Leaving a line: line 1 is offered what is owed, line 2 at zero is emptied.
    if (abans != parSender) {
        if (abans == ImportCobrat1 && !fCalcul->Linies[0].JaCobrat)
            ProposaImport(0);
        if (abans == ImportCobrat2 && !fCalcul->Linies[1].JaCobrat && fCalcul->Linies[1].Import().isZero() &&
            !ImportCobrat2->text().isEmpty()) {
            ImportCobrat2->clear();
            RecalculaImports();
        }
    }
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT* f = Finestra();
    if (!f)
        return;
    const tpt::tCobramentTPT& c = *fCalcul;
    const bool peu = EnfocatElPeu();
    const bool toggle = c.PolsatArrodoniment || c.PolsatPendent;
    const bool l1 = parSender == ImportCobrat1, l2 = parSender == ImportCobrat2;
    const bool e1 = !c.Linies[0].JaCobrat && !toggle;
    const bool e2 = !c.Linies[1].JaCobrat && !toggle && (l2 || !ImportCobrat2->text().isEmpty());
    ImportCobrat1->setEnabled(e1);
    LImportCobrat1->setEnabled(e1);
    ImportCobrat2->setEnabled(e2);
    LImportCobrat2->setEnabled(e2);
    f->PanelArticulos->setEnabled(false);
    f->PanelSecciones->setEnabled(false);
    f->Reixa->setEnabled(false);
    f->PanelVendedores->setEnabled(l1 || l2);
    f->SetMostrantMitjansCobrament(true);
    // Rounding and pending are offered in the foot while a difference remains and neither has been
    // chosen; with exact money both stay off.
    const bool diferencia = !c.Diferencia().isZero();
    f->Boto2LinA->Tag = 56307;
    f->Boto2LinA->SetCaption2Lin(T(56307));
    f->Boto2LinA->setEnabled(peu && !toggle && diferencia);
    f->Boto2LinB->Tag = 56308;
    f->Boto2LinB->SetCaption2Lin(T(56308));
    f->Boto2LinB->setEnabled(peu && !toggle && diferencia);
    f->Boto2LinC->setEnabled(false);
    f->Boto2LinD->setEnabled(false);
    for (tZ72Boto2LinTPT* b : f->BotonsExtraPanelProcessos)
        b->setEnabled(false);
    f->PosaImatgeABoto(f->BotoAnteriorReg, tTPT_Arriba);
    f->BotoAnteriorReg->setEnabled(!(l1 || (l2 && c.Linies[0].JaCobrat) || toggle));
    f->PosaImatgeABoto(f->BotoSeguentReg, tTPT_Abajo);
    f->BotoSeguentReg->setEnabled(!(peu || (l1 && c.Linies[1].JaCobrat)));
    f->PosaImatgeABoto(f->BotoBuscar, tTPT_Buscar);
    f->BotoBuscar->setEnabled(false);
    f->PosaImatgeABoto(f->BotoSalir, tTPT_Cancelar);
    f->BotoSalir->setEnabled(CancelarActivat());
    // One button with three uses: undo in the foot after rounding or pending, delete on an amount
    // line, and otherwise back to the start. RebClickBotoDeTPT tells them apart by the same flags
    // and by Tag2, so both places must change together.
    f->PosaImatgeABoto(f->BotoINI, peu && toggle ? tTPT_Deshacer : (l1 || l2 ? tTPT_Retrocedir : tTPT_Inici));
    f->BotoINI->setEnabled(true);
    const bool factura = f->Dades && f->Dades->DocumentAparcat.Capcalera.V_TIP_DOC == etdTPV_Factura;
    // In the foot this button means accept and print. It is disabled there for an invoice, because
    // Completa prints delivery notes and tickets but no invoices.
    f->PosaImatgeABoto(f->BotoFIN, peu && !factura ? tTPT_Imprimir : tTPT_Final);
    f->BotoFIN->setEnabled(!peu || !factura);
    f->PosaImatgeABoto(f->BotoAceptar, tTPT_Aceptar);
    f->BotoAceptar->setEnabled(true);
    f->PanelNumeros->setEnabled(!peu);
    for (tZ72BotoTPT* b : f->BotonsNumeros)
        b->setEnabled(!peu);
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    if (OnPosicio)
        OnPosicio();
}

void TVQFrameTPTCobrament::BotoNILEnter()
{
    tVQTPC_Dades* m = Finestra() ? Finestra()->Dades : nullptr;
    if (!m)
        return;
    // The amount is taken from the label's text, so MostraImports must have run before this. Zero
    // shows just the total on the display.
    const Money canvi = TextAMoneda(Canvi->text());
    m->PintarDisplay(canvi.isZero() ? tmTotal : tmTotaliCanvi, -1, canvi);
}

// Moves to a control, or to the foot when given null, and brings the position up to date along
// with the focus.
void TVQFrameTPTCobrament::Enfoca(QWidget* parControl)
{
    QWidget* w = parControl ? parControl : BotoNIL;
    w->setFocus();
    if (parControl) {
        // Covers the case where setFocus did not bring the entry handling with it, for instance in
        // a window that is not active. The test avoids running it twice.
        if (fUltimSenderPosicio != parControl)
            OnEnterWinControls(parControl);
        // With everything selected, the next digit replaces the proposed amount instead of being
        // added to it.
        if (auto* e = qobject_cast<QLineEdit*>(parControl))
            e->selectAll();
    } else {
        PosaPosicio(nullptr);
        BotoNILEnter();
    }
}

void TVQFrameTPTCobrament::EnfocaCampAnterior()
{
    QList<QWidget*> c;
    for (QWidget* w : Camps())
        if (w->isEnabled())
            c << w;
    // The foot counts as the place just after the last enabled field. With one field enabled the
    // index is 1 and field 0 gets the focus; on the first field the index is 0 and nothing moves.
    const qsizetype i = EnfocatElPeu() ? c.size() : c.indexOf(fUltimSenderPosicio);
    if (i > 0)
        Enfoca(c[i - 1]);
}

void TVQFrameTPTCobrament::EnfocaCampSeguent()
{
    if (EnfocatElPeu())
        return;
    QList<QWidget*> c;
    // The current field is kept in the list even if it has been disabled meanwhile, or its index
    // would be lost. With no field after it, the null passed to Enfoca leads to the foot.
    for (QWidget* w : Camps())
        if (w->isEnabled() || w == fUltimSenderPosicio)
            c << w;
    const qsizetype i = c.indexOf(fUltimSenderPosicio);
    Enfoca(i >= 0 && i + 1 < c.size() ? c[i + 1] : nullptr);
}

bool TVQFrameTPTCobrament::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == BotoNIL)
        BotoNILEnter();
    if (e->type() == QEvent::KeyPress && (o == ImportCobrat1 || o == ImportCobrat2)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter does the same as the Accept button, and the key is consumed so that the edit does
        // not handle it as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (Finestra())
                RebClickBotoDeTPT(Finestra()->BotoAceptar);
            return true;
        }
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            // From a # on, printable keys are dropped until Enter, the # included because the flag
            // is set before it is tested. Typing #123 and Enter leaves the amount as it was: that
            // Enter clears the flag in RebClickBotoDeTPT and accepts nothing.
            if (k->text() == QLatin1String("#"))
                fNoTenirEnComptaFinsRETURN = true;
            if (fNoTenirEnComptaFinsRETURN)
                return true;
        }
    }
    return TVQFrameTPT::eventFilter(o, e);
}

bool TVQFrameTPTCobrament::RebClickMitjaCobramentDeTPT()
{
    if (Finestra() && !fProcessant)
        ClickMitjaCobrament();
    return true;
}

// Handles a press of any window button while paying; true means it is dealt with here, and what is
// left goes to the base class. The order of the tests matters, since the same button means
// different things on a line and in the foot, and the general moves further down must not catch
// those cases first.
bool TVQFrameTPTCobrament::RebClickBotoDeTPT(tZ72BotoTPT* parBoto)
{
    TVQTPT* f = Finestra();
    // Presses arriving while a payment is being completed are swallowed, so it cannot be started a
    // second time.
    if (!f || fProcessant)
        return true;
    const bool peu = EnfocatElPeu();
    const int l = Linia(fUltimSenderPosicio);
    if (parBoto == f->BotoSalir) {
        Cancela();
        return true;
    }
    if (!peu) {
        if (parBoto == f->BotoAceptar || parBoto == f->BotoSeguentReg) {
            if (fNoTenirEnComptaFinsRETURN) {
                fNoTenirEnComptaFinsRETURN = false;
                return true;
            }
            if (l == 0) {
                // A loyalty amount was already set from the card's balance in ClickMitjaCobrament,
                // so no other amount is proposed over it.
                if (!MitjaFidelitzacio())
                    ProposaImport(0);
                if (!fCalcul->Linies[1].JaCobrat && ImportCobrat1->text().trimmed() != QLatin1String("0")) {
                    if (ImportCobrat2->text().trimmed().isEmpty() && fCalcul->Linia1Suficient()) {
                        VesAlFinal();
                    } else {
                        ImportCobrat2->setEnabled(true);
                        LImportCobrat2->setEnabled(true);
                        Enfoca(ImportCobrat2);
                    }
                    return true;
                }
                VesAlFinal();
            } else if (l == 1) {
                ProposaImport(1);
                if (ImportCobrat2->text().trimmed().isEmpty()) {
                    const Money d = fCalcul->Diferencia();
                    ImportCobrat2->setText(FormataImport(true, d >= Money() ? Money() : -d));
                    RecalculaImports();
                }
                VesAlFinal();
            }
            return true;
        }
        if (parBoto == f->BotoFIN) {
            ProposaImport(l);
            VesAlFinal();
            return true;
        }
    } else {
        if (parBoto == f->Boto2LinA) {
            Arrodoniment();
            return true;
        }
        if (parBoto == f->Boto2LinB) {
            Pendent();
            return true;
        }
        if (parBoto == f->BotoINI && (fCalcul->PolsatArrodoniment || fCalcul->PolsatPendent)) {
            Desfes();
            return true;
        }
        if (parBoto == f->BotoAceptar || parBoto == f->BotoFIN) {
            // eventFilter calls this method without a real click, so the button's disabled state
            // has to be respected here.
            if (parBoto->isEnabled())
                Accepta(parBoto == f->BotoFIN);
            return true;
        }
    }
    // Process buttons of the sale do nothing while paying.
    if (parBoto == f->Boto2LinA || parBoto == f->Boto2LinB || parBoto == f->Boto2LinC || parBoto == f->Boto2LinD ||
        f->BotonsExtraPanelProcessos.contains(qobject_cast<tZ72Boto2LinTPT*>(parBoto)))
        return true;
    // Moving between the amount lines and deleting in them keep the lines' amounts up to date.
    if ((parBoto == f->BotoINI && parBoto->Tag2 == tTPT_Inici) || parBoto == f->BotoAnteriorReg) {
        EnfocaCampAnterior();
        return true;
    }
    if (parBoto == f->BotoAceptar || parBoto == f->BotoSeguentReg) {
        EnfocaCampSeguent();
        return true;
    }
    if (parBoto == f->BotoINI) {
        if (auto* edit = qobject_cast<QLineEdit*>(fUltimSenderPosicio.data())) {
            if (edit->hasSelectedText() && edit->selectedText() == edit->text())
                edit->clear();
            else
                edit->backspace();
            // clear() emits no textEdited, so the signal is sent by hand to make the connected
            // slot recalculate the line.
            emit edit->textEdited(edit->text());
        }
        return true;
    }
    // The keypad types in the line the frame is on.
    if (parBoto->parentWidget() == f->PanelNumeros)
        if (auto* edit = qobject_cast<QLineEdit*>(fUltimSenderPosicio.data()); edit && !edit->hasFocus())
            edit->setFocus();
    return TVQFrameTPT::RebClickBotoDeTPT(parBoto);
}

// Gives the current line the method selected in the window. For a loyalty card it first checks the
// other line and asks for the balance. The foot and a charged line ignore the press.
void TVQFrameTPTCobrament::ClickMitjaCobrament()
{
    tVQTPC_Dades* m = Finestra()->Dades;
    const int l = Linia(fUltimSenderPosicio);
    if (l < 0 || fCalcul->Linies[size_t(l)].JaCobrat)
        return;
    bool fidelitzacio = false;
    if (MitjaFidelitzacio()) {
        if (tZ72TarjaFidelitzacio* pasarela = tZ72TarjaFidelitzacio::RetornaClassePasarelaAUsar()) {
            fidelitzacio = true;
            // A document takes at most one loyalty-card line.
            const QString altre = LMoneda(1 - l)->text().trimmed();
            if (!altre.isEmpty())
                if (const auto mitja = tpt::BuscaMitjaTPT(altre); mitja && mitja->Lector == QLatin1String("F")) {
                    // The other line already holds a loyalty card: the window's selection goes
                    // back to the euro method and this line keeps what it had.
                    Finestra()->SeleccionaMedioCobroEuro();
                    return;
                }
            Money saldo;
            if (!pasarela->ConsultaSaldoFidelitzacioAUsar(true, saldo)) {
                // The balance could not be obtained, so the line loses its amount and method and
                // the window returns to the euro method.
                LMoneda(l)->clear();
                Edit(l)->clear();
                fCalcul->PosaMitja(l, QString());
                Finestra()->SeleccionaMedioCobroEuro();
                RecalculaImports();
                return;
            }
            if (saldo > Money()) {
                // The card pays no more than it holds and no more than the total: for a total of
                // 25.00, a balance of 12.00 puts in 12.00 and one of 40.00 puts in 25.00.
                Edit(l)->setText(FormataImport(true, std::min(saldo, fCalcul->Total())));
            } else {
                LMoneda(l)->clear();
                Edit(l)->clear();
            }
        }
    }
    const QString codi = m->CacheMCB.Count() > 0 ? m->CacheMCB.fBuscaValorOpcio(QStringLiteral("M_CODIGO")).toString().trimmed()
                                                 : QString();
    LMoneda(l)->setText(codi);
    // The method is set before the recalculation, so the amounts are worked out with the line's
    // new method.
    fCalcul->PosaMitja(l, codi);
    RecalculaImports();
    if (fidelitzacio)
        RebClickBotoDeTPT(Finestra()->BotoAceptar);
}

// Records how the difference is to be treated and charges nothing yet. The two flags exclude each
// other, so setting one clears the other. The PosaPosicio call then locks the lines and turns
// BotoINI into undo.
void TVQFrameTPTCobrament::Arrodoniment()
{
    fCalcul->PolsatArrodoniment = true;
    fCalcul->PolsatPendent = false;
    RecalculaImports();
    PosaPosicio(fUltimSenderPosicio);
}

void TVQFrameTPTCobrament::Pendent()
{
    fCalcul->PolsatPendent = true;
    fCalcul->PolsatArrodoniment = false;
    RecalculaImports();
    PosaPosicio(fUltimSenderPosicio);
}

// Clears both flags, after which PosaPosicio opens the lines not yet charged and offers rounding
// and pending again if a difference remains.
void TVQFrameTPTCobrament::Desfes()
{
    fCalcul->PolsatArrodoniment = fCalcul->PolsatPendent = false;
    RecalculaImports();
    PosaPosicio(fUltimSenderPosicio);
}

void TVQFrameTPTCobrament::Cancela()
{
    if (!CancelarActivat() || fProcessant)
        return;
    TVQTPT* f = Finestra();
    if (f->Dades)
        f->Dades->PintarDisplay(tmTotal, -1, Money());
    // Copied before the frame closes, because the callback is a member and is called after
    // TancaFrame.
    const auto acabat = OnAcabat;
    f->Reixa->setEnabled(true);
    if (f->Reixa->rowCount() > 0)
        f->Reixa->setCurrentCell(f->Reixa->rowCount() - 1, 0);
    TancaFrame();
    if (acabat)
        acabat(false);
}

void TVQFrameTPTCobrament::Accepta(bool parFIN)
{
    if (fProcessant)
        return;
    // Outside the foot this counts as a press of the matching button, which advances one step and
    // completes nothing. It cannot loop, as RebClickBotoDeTPT calls back here from the foot alone.
    if (!EnfocatElPeu()) {
        RebClickBotoDeTPT(parFIN ? Finestra()->BotoFIN : Finestra()->BotoAceptar);
        return;
    }
    Completa(parFIN);
}

// Charges and posts through fCalcul, then prints, closes the frame and hands over to the callback
// or the sale window. Any result but Cobrat returns early with the frame still open, so the user
// can accept again.
void TVQFrameTPTCobrament::Completa(bool parFIN)
{
    TVQTPT* f = Finestra();
    tVQTPC_Dades& m = *f->Dades;
    fProcessant = true;
    // Clears the flag on each early return; without it a refused payment would leave all the
    // frame's buttons dead.
    auto fi = qScopeGuard([this] { fProcessant = false; });
    RecalculaImports();
    // The edits were read into fCalcul just before, so what is charged is what the lines show.
    const tpt::tResultatCobramentTPT r = fCalcul->Completa(m, Taula, Persones);
    switch (r) {
    case tpt::tResultatCobramentTPT::NoCobert:
        f->Missatge(T(56323), mtWarning);
        PosaPosicio(fUltimSenderPosicio);
        return;
    case tpt::tResultatCobramentTPT::NoCobrat:
        // What was charged stays charged: those lines are locked and the frame cannot be cancelled.
        PosaPosicio(fUltimSenderPosicio);
        // A payment method that could not be read for the closed connection: the program's handler
        // asks to connect again and gives the step again, which charges only what is not charged.
        ComprovaConnexioTancada(QStringLiteral("El cobro no se ha hecho: la conexión con el servidor de datos está cerrada."));
        return;
    case tpt::tResultatCobramentTPT::NoComptabilitzat: {
        QString t = T(56330).arg(fCalcul->Error());
        if (!fCalcul->Autoritzacions().isEmpty())
            t += QLatin1Char('\n') + T(56331).arg(fCalcul->Autoritzacions());
        t += QLatin1Char('\n') + T(56332);
        // The position is refreshed before the message, so the charged lines are already locked
        // when it appears.
        PosaPosicio(fUltimSenderPosicio);
        // Not posted for the closed connection: nothing of the posting is stored (one transaction),
        // and once connected again the step is given again, posting what was charged.
        f->MostraError(t);
        return;
    }
    case tpt::tResultatCobramentTPT::Cobrat: break;
    }
    // Printing comes after the payment is stored, so a failure here gives a warning and does not
    // undo anything. The result starts as true so that a document kind with nothing to print
    // causes no warning.
    if (parFIN && m.ImpressoraTPVActivada) {
        bool imprès = true;
        if (m.DocumentAparcat.Capcalera.V_TIP_DOC == etdTPV_Albara) {
            imprès = m.ImprimirAlbara();
        } else if (m.DocumentAparcat.Capcalera.V_TIP_DOC == etdTPV_Ticket) {
            QString divisa = QStringLiteral("EUR"), nom = QStringLiteral("EURO");
            const QString codi = fCalcul->Linies[0].Codi;
            if (!codi.isEmpty()) {
                divisa = codi;
                if (const auto mitja = tpt::BuscaMitjaTPT(codi); mitja && !mitja->Nom.isEmpty())
                    nom = mitja->Nom;
            }
            imprès = m.ImprimirTicket(fCalcul->Linies[0].Import() + fCalcul->Linies[1].Import(), TextAMoneda(Canvi->text()),
                                      divisa, nom);
        }
        if (!imprès)
            f->Missatge(T(56333), mtWarning);
    }
    const auto acabat = OnAcabat;
    // Taken while the paid document is still loaded, for the table reload at the end.
    const int taula = m.DocumentAparcat.Capcalera.V_MESA;
    // The guard would write to the frame when this method ends, after TancaFrame, so it is
    // dismissed and the flag cleared by hand. From the close on, just the locals are used: f, m,
    // acabat and taula. Keep it so when adding steps.
    fi.dismiss();
    fProcessant = false;
    TancaFrame();
    m.DesBloquejaPerDocumentAparcat();
    // A caller that set OnAcabat decides what comes next; the table reload or blank window applies
    // only without it.
    if (acabat) {
        acabat(true);
        return;
    }
    if (taula != 0)
        f->RecarregaTaulaCobrada(taula);
    else
        f->PosaTotEnBlancIEnfocaCapcalera();
}

// --- The sale window's entries ---------------------------------------------------------------------

void TVQTPT::RecarregaTaulaCobrada(int parTaula)
{
    // What is left on the table after a payment: another open bill of it (a split), or the paid
    // document itself, which the waiter then frees.
    tVQTPC_Dades& m = *Dades;
    tpt::tResultatTaula r = tpt::tResultatTaula::NoExisteix;
    try {
        r = tpt::NavegaTaula(m, tTPCF_Igual, parTaula, 0, &fBloquejatAltraUsuariIContinuar);
    } catch (const std::exception& e) {
        // The payment is stored: what is left on the table is read when it is opened again.
        PosaTotEnBlancIEnfocaCapcalera();
        MostraError(e);
        return;
    }
    // The table could not be loaded for this window, so it goes blank instead of leaving the paid
    // document on screen.
    if (r == tpt::tResultatTaula::Bloquejada || r == tpt::tResultatTaula::Refusada) {
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    if (r == tpt::tResultatTaula::NoExisteix) {
        // Nothing left on the table: the grid and the model's lines are emptied.
        m.DocumentAparcat.Linies.clear();
        // Going through zero rows discards the old cells; setting one row directly would keep the
        // contents of the first.
        Reixa->setRowCount(0);
        Reixa->setRowCount(1);
        m.PeuCalculaTotals();
        m.PeuPosaTotals();
    } else {
        m.fNO_ExisteixDocumentAnterior = m.fNO_ExisteixDocumentSeguent = false;
        const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
        // A document without a table number shows the table asked for, and zero diners leave the
        // field empty.
        EditNumeroTaula->setText(QString::number(c.V_MESA ? c.V_MESA : parTaula));
        EditPersones->setText(c.V_PERSONAS > 0 ? QString::number(c.V_PERSONAS) : QString());
        SeleccionaVenedorCambrer(c.V_VEN_CAM);
        PosaNomDocument();
        AdaptaPeuReixaSegonsEstilPeu();
        RefrescaDisplay();
    }
    PosaPosicio(epTPTBotons);
    setFocus();
    CanviaColors();
}

void TVQTPT::SeleccionaMedioCobroEuro()
{
    // value() gives a default code when the list has no such entry, so a short list does no harm
    // at this point.
    SeleccionaMedioCobro(Llistes.MedCobCodi.value(1));
}

void TVQTPT::ObreCobrament()
{
    // Stops without a document, when it is already paid, with another frame open or with no lines.
    // The tests run left to right, so the check for lines is reached only when the others pass.
    if (!HiHaDocument() || Dades->EstatDocument() == etCobrat || FrameActiu() || RefusaSenseLinies())
        return;
    // Done before any money is asked for: if another terminal changed the table, the bill on
    // screen is out of date and must be opened again.
    if (!Dades->pTaula.trimmed().isEmpty() && Dades->EstatTaulaCanviatPerAltreTerminal(Dades->pTaula)) {
        Missatge(QStringLiteral("Otro terminal ha cambiado esta mesa: vuelva a abrirla."));
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    // The editor is closed before the frame is created, because the frame's constructor totals the
    // document.
    TancaEditor();
    ObraFrame(new TVQFrameTPTCobrament(this));
}
