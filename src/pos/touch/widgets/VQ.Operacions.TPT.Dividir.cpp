/*
 * Runs the touch version of the bill split: the base class supplies the two sides and their model,
 * and this code lays touch buttons over each side and turns their taps into model calls.
 * Collecting goes through IniciaCobrament, which stores the side, borrows three panels from the
 * sale window and opens a payment frame; the frame's OnAcabat leads to AcabaCobrament, which hands
 * the panels back and redraws both sides. fFrame and fCostatCobrant together tell which side is
 * being collected, and the button handlers branch on them. DivideixCompte belongs to the sale
 * window: it stores the bill, opens the split and then shows what is left of the table.
 */
#include "VQ.Operacions.TPT.Dividir.h"

#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
QString Tx(int parId, const char* parReserva)
{
    return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
}
}  // namespace

// Kept outside any namespace and class because Q_INIT_RESOURCE declares an external function,
// which must resolve at global scope.
static void InicialitzaRecursosDividir()
{
    Q_INIT_RESOURCE(VQDividirTPT);
}

// The enum value is the index into noms, so both must keep the same order: tTPTDF_Inici is 2 and
// gives ":/tpt/BOTO_TPT_INICI". A new enum value needs a name here and a larger ImatgesBotonsTPT.
QPixmap TVQTPDFTF::ImatgeBotoTPTDF(tImatgeBotonsTPTDF parTipus)
{
    static const char* const noms[] = {"BOTO_TPT_ACEPTAR", "BOTO_TPT_CANCELAR", "BOTO_TPT_INICI", "BOTO_TPT_IMPRIMIR"};
    // A function-local static runs its initialiser once, so the resources are registered before
    // the first pixmap is loaded and not again on later calls.
    static const bool inicialitzat = (InicialitzaRecursosDividir(), true);
    Q_UNUSED(inicialitzat);
    return QPixmap(QStringLiteral(":/tpt/") + QLatin1String(noms[int(parTipus)]));
}

TVQTPDFTF::TVQTPDFTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTPDFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPDFTF"));
    for (int k = 0; k < int(ImatgesBotonsTPT.size()); ++k)
        ImatgesBotonsTPT[size_t(k)] = ImatgeBotoTPTDF(tImatgeBotonsTPTDF(k));
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        tCostat& c = Costats[size_t(s)];
        const QString nom = s == tEsquerra ? QStringLiteral("EsquerraTPT") : QStringLiteral("DretaTPT");
        tBotonsTPT& b = BotonsTPT[size_t(s)];
        // Gives each button its shared setup. Without focus policy a tap leaves the keyboard focus
        // where it was, for instance on an amount in the payment frame. It returns the base button
        // type, hence the casts for the two-line buttons below, which are sound because the object
        // was just created with that type.
        auto boto = [&](tZ72BotoTPT* x, const QString& n) {
            x->setObjectName(n + nom);
            x->setFocusPolicy(Qt::NoFocus);
            x->hide();
            return x;
        };
        b.A = static_cast<tZ72Boto2LinTPT*>(boto(new tZ72Boto2LinTPT(c.Panell), QStringLiteral("Boto2LinA")));
        b.B = static_cast<tZ72Boto2LinTPT*>(boto(new tZ72Boto2LinTPT(c.Panell), QStringLiteral("Boto2LinB")));
        b.INI = boto(new tZ72BotoTPT(c.Panell), QStringLiteral("BotoINI"));
        b.FIN = boto(new tZ72BotoTPT(c.Panell), QStringLiteral("BotoFIN"));
        b.INT = boto(new tZ72BotoTPT(c.Panell), QStringLiteral("BotoINT"));
        b.ESC = boto(new tZ72BotoTPT(c.Panell), QStringLiteral("BotoESC"));
        b.INI->SetGlyph(ImatgesBotonsTPT[tTPTDF_Inici]);
        b.FIN->SetGlyph(ImatgesBotonsTPT[tTPTDF_Imprimir]);
        b.INT->SetGlyph(ImatgesBotonsTPT[tTPTDF_Aceptar]);
        b.ESC->SetGlyph(ImatgesBotonsTPT[tTPTDF_Cancelar]);
        // The keyboard buttons give way to the touch ones.
        for (QPushButton* k : {c.Boto2LinA, c.Boto2LinB, c.BotoFIN, c.BotoINT})
            if (k)
                k->hide();
    }
}

// The panels on loan are Qt children of this window, so they must go back to the sale window
// before the base destructors delete the children. The callbacks are cut first, so that closing
// the frame can't call into an object that is being destroyed.
TVQTPDFTF::~TVQTPDFTF()
{
    if (fFrame) {
        fFrame->OnAcabat = nullptr;
        fFrame->OnPosicio = nullptr;
        if (TVQTPT* t = fFrame->Finestra())
            t->TancaFrame();
    }
    PrestaPanells(false);
}

void TVQTPDFTF::FormCreate()
{
    TVQTPDFF::FormCreate();
    tVQTPC_Dividir& d = DadesDiv();
    d.CridadaDesdeTPVTactil = true;
    setWindowFlag(Qt::FramelessWindowHint);
    resize(TVQTPTA::MidaPantallaTPT());
    // RefrescaEstatBotons comes first because MostraCostat reads the enabled flags in
    // DadesDiv().Botons.
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        d.RefrescaEstatBotons(s);
        MostraCostat(s);
    }
}

void TVQTPDFTF::AssignaControlsADividir()
{
    TVQTPDFF::AssignaControlsADividir();
    // The lambdas capture s by value, since the loop variable is gone by the time a button is
    // tapped.
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        tBotonsTPT& b = BotonsTPT[size_t(s)];
        connect(b.A, &QAbstractButton::clicked, this, [this, s] { Boto2LinAClick(s); });
        connect(b.B, &QAbstractButton::clicked, this, [this, s] { Boto2LinBClick(s); });
        connect(b.INI, &QAbstractButton::clicked, this, [this, s] { BotoINIClick(s); });
        connect(b.FIN, &QAbstractButton::clicked, this, [this, s] { BotoFINClick(s); });
        connect(b.INT, &QAbstractButton::clicked, this, [this, s] { BotoINTClick(s); });
        connect(b.ESC, &QAbstractButton::clicked, this, [this, s] { BotoESCClick(s); });
    }
}

// fCostatCobrant alone proves nothing: it starts as the left side and keeps its last value after a
// collection ends. Only together with a live fFrame does it name the side being collected.
bool TVQTPDFTF::Cobrant(tEsquerraDreta s) const
{
    return fFrame && fCostatCobrant == s;
}

// Places two rows of three equal columns, with 6 pixels at the edges and between the buttons. With
// a panel 612 wide, iw is 600 and w is 196, so the columns start at 6, 208 and 410 and the last
// one ends at 606.
void TVQTPDFTF::SituaPanellsReixeta()
{
    TVQTPDFF::SituaPanellsReixeta();
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        tCostat& c = Costats[size_t(s)];
        tBotonsTPT& b = BotonsTPT[size_t(s)];
        if (!b.A)
            return;
        // The keyboard button is hidden but still laid out by the base class, so its geometry
        // supplies the row's top and height.
        const QRect r = c.Boto2LinA->geometry();
        const int iw = c.Panell->width() - 12;
        const int w = (iw - 12) / 3;
        const int y = r.top(), h = r.height();
        b.A->setGeometry(6, y, w, h);
        b.B->setGeometry(12 + w, y, w, h);
        b.FIN->setGeometry(18 + 2 * w, y, w, h);
        b.INI->setGeometry(6, y + h + 4, w, h);
        b.ESC->setGeometry(12 + w, y + h + 4, w, h);
        b.INT->setGeometry(18 + 2 * w, y + h + 4, w, h);
    }
    if (fFrame)
        SituaDetallPrestat();
}

// Covers the area from the top left of BAnterior to the bottom right of BSeguent. The corners are
// mapped to this window because the panel is its child while on loan. Both buttons may be hidden
// by then, but a hidden widget keeps its geometry. Does nothing while no panel is lent.
void TVQTPDFTF::SituaDetallPrestat()
{
    // The sale window's detail panel, with the payment frame in it, over the collected side's grid.
    QWidget* detall = fPrestats[0].Panell;
    if (!detall)
        return;
    const tCostat& c = Costats[size_t(fCostatCobrant)];
    const QRect r(c.Panell->mapTo(this, c.BAnterior->geometry().topLeft()),
                  c.Panell->mapTo(this, c.BSeguent->geometry().bottomRight()));
    detall->setGeometry(r);
    if (TVQTPT* t = fFrame ? fFrame->Finestra() : nullptr) {
        t->PanelDetalleCentratge->setGeometry(detall->rect());
        fFrame->setGeometry(t->PanelDetalleCentratge->rect());
    }
}

void TVQTPDFTF::MostraCostat(tEsquerraDreta s)
{
    TVQTPDFF::MostraCostat(s);
    RefrescaBotonsTPT(s);
}

// Sets the six buttons of one side for one of three situations: this side is being collected, the
// other one is, or neither. It must run again after any change to fFrame, fCostatCobrant or the
// model's button flags.
void TVQTPDFTF::RefrescaBotonsTPT(tEsquerraDreta s)
{
    tBotonsTPT& b = BotonsTPT[size_t(s)];
    if (!b.A)
        return;
    tCostat& c = Costats[size_t(s)];
    const tVQDividirBotons& e = DadesDiv().Botons[size_t(s)];
    if (Cobrant(s)) {
        // While collecting, the enabled states are copied from the sale window's own buttons, so
        // this has to be repeated when the frame's position changes; OnPosicio does that.
        const TVQTPT* t = fFrame->Finestra();
        b.A->SetCaption2Lin(TVQFrameTPTCobrament::Texte(56307));
        b.A->setEnabled(t->Boto2LinA->isEnabled());
        b.B->SetCaption2Lin(TVQFrameTPTCobrament::Texte(56308));
        b.B->setEnabled(t->Boto2LinB->isEnabled());
        b.B->show();
        b.INI->setEnabled(t->BotoINI->Tag2 == tTPT_Inici);
        b.INI->show();
        b.ESC->setEnabled(t->BotoSalir->isEnabled());
        b.ESC->show();
        b.INT->setEnabled(true);
        b.INT->show();
        b.FIN->hide();
        c.BAnterior->hide();
        c.BSeguent->hide();
        b.A->show();
        return;
    }
    // The case of this side being collected has already returned, so an open frame here means the
    // other side. Everything on this side is then disabled until that payment ends.
    const bool altreCobrant = fFrame && fCostatCobrant != s;
    b.A->SetCaption2Lin(s == tEsquerra ? Tx(57090, "Cobrar#cuenta izquierda") : Tx(57091, "Cobrar#cuenta derecha"));
    b.A->setEnabled(e.CobrarEnabled && !altreCobrant);
    b.A->show();
    b.B->SetCaption2Lin(Tx(57092, "Nueva#cuenta"));
    b.B->setVisible(s == tDreta);
    b.B->setEnabled(e.NouEnabled && !altreCobrant);
    b.INI->hide();
    b.ESC->hide();
    b.FIN->setVisible(true);
    b.FIN->setEnabled(e.FinEnabled && !altreCobrant);
    b.INT->setVisible(s == tDreta);
    b.INT->setEnabled(!altreCobrant);
    c.BAnterior->show();
    c.BSeguent->show();
}

// Lends the panels or gives them back. Giving back empties each record, so a second call changes
// nothing; the destructor relies on this when a collection has already ended.
void TVQTPDFTF::PrestaPanells(bool parPrestar)
{
    if (!parPrestar) {
        for (tPanellPrestat& p : fPrestats) {
            if (!p.Panell)
                continue;
            // setParent hides the widget and drops its place in the old layout, so geometry and
            // visibility are restored after it, not before.
            p.Panell->setParent(p.Pare);
            p.Panell->setGeometry(p.Geometria);
            p.Panell->setVisible(p.Visible);
            p = {};
        }
        if (fCentratge)
            fCentratge->setGeometry(fGeometriaCentratge);
        fCentratge = nullptr;
        return;
    }
    TVQTPT* t = fFrame ? fFrame->Finestra() : TVQTPT::Actiu();
    if (!t)
        return;
    // The detail panel (where the payment frame lives) over the collected side; the payment
    // methods and the keypad over the other side.
    fCentratge = t->PanelDetalleCentratge;
    fGeometriaCentratge = fCentratge->geometry();
    const QRect altre = Costats[size_t(AltreCostat(fCostatCobrant))].Panell->geometry();
    QWidget* panells[3] = {t->PanelDetalle, t->PanelVendedores, t->PanelNumeros};
    int y = altre.top() + 6;
    for (int k = 0; k < 3; ++k) {
        QWidget* p = panells[k];
        // Parent, geometry and visibility are recorded before setParent, which changes all three.
        fPrestats[size_t(k)] = {p, p->parentWidget(), p->geometry(), p->isVisible()};
        p->setParent(this);
        p->setEnabled(true);
        // The detail panel, index 0, is placed by SituaDetallPrestat. The other two are stacked on
        // the opposite side: with altre at top 0 and 800 high, the payment methods start at 6 and
        // get at most 440, and the keypad then starts at 452 with at most 347.
        if (k > 0) {
            const int alt =
                k == 1 ? std::min(p->height(), altre.height() * 55 / 100) : std::min(p->height(), altre.bottom() - y);
            p->setGeometry(altre.left() + 6, y, std::min(p->width(), altre.width() - 12), std::max(40, alt));
            y += alt + 6;
        }
        p->show();
        p->raise();
    }
    SituaDetallPrestat();
}

// Starts collecting one side. Refused while another collection runs, when the side is empty or
// when the model does not allow it, and given up without changes to the window if storing fails or
// leaves the side without a document number.
void TVQTPDFTF::IniciaCobrament(tEsquerraDreta s)
{
    tVQTPC_Dividir& d = DadesDiv();
    const size_t i = size_t(s);
    if (fFrame || d.CostatBuit(s) || !d.PotCobrar)
        return;
    TVQTPT* t = TVQTPT::Actiu();
    if (!t) {
        MostraMissatge(QStringLiteral("El cobro táctil necesita la ventana de venta táctil abierta."), mtInformation, 4, 0,
                       windowTitle(), bdAceptar);
        return;
    }
    // The side is stored first (with the other one when both changed); the model then holds it.
    if (!d.GravaModificats(s) || d.NumCap(s) == 0)
        return;
    fCostatCobrant = s;
    fNumCapCobrant = d.NumCap(s);
    d.EstaCobrant[i] = true;
    // The order matters: fFrame is set before PrestaPanells, which takes the sale window from it,
    // and the panels are lent before ObraFrame sizes the frame to its area. SituaDetallPrestat
    // then fits the frame to the final size.
    auto* fr = new TVQFrameTPTCobrament(t);
    fr->Taula = d.ValorTPV[i][VMESA].toInt();
    fr->Persones = d.ValorTPV[i][VPERSONAS].toInt();
    fr->OnAcabat = [this](bool cobrat) { AcabaCobrament(cobrat); };
    fFrame = fr;
    PrestaPanells(true);
    t->ObraFrame(fr);
    SituaDetallPrestat();
    // Connected only after the frame is open; the loop below does the first refresh of both sides
    // itself.
    fr->OnPosicio = [this] { RefrescaBotonsTPT(fCostatCobrant); };
    for (tEsquerraDreta x : {tEsquerra, tDreta}) {
        d.RefrescaEstatBotons(x);
        MostraCostat(x);
    }
}

// Called by the frame when it ends. Clearing fFrame before the redraw makes Cobrant false, so
// MostraCostat brings back the ordinary buttons. A paid side is blanked and loses its document
// number; a cancelled one is loaded again.
void TVQTPDFTF::AcabaCobrament(bool parCobrat)
{
    tVQTPC_Dividir& d = DadesDiv();
    const tEsquerraDreta s = fCostatCobrant;
    const size_t i = size_t(s);
    PrestaPanells(false);
    fFrame = nullptr;
    d.EstaCobrant[i] = false;
    if (parCobrat) {
        d.PosaTotEnBlanc(s);
        d.ValorTPV[i][VNUMCAP] = 0;
    } else {
        d.CarregaDeFitxer(s);
    }
    for (tEsquerraDreta x : {tEsquerra, tDreta}) {
        d.RefrescaEstatBotons(x);
        MostraCostat(x);
    }
    // The window closes once the collected side is done and the other one is empty.
    if (parCobrat && d.CostatBuit(AltreCostat(s))) {
        d.BotoINTClick(s);
        if (d.Resultat == 1)
            done(1);
    }
}

void TVQTPDFTF::Boto2LinAClick(tEsquerraDreta s)
{
    if (Cobrant(s)) {
        // A disabled button sends no clicks, but this handler is public and can be called
        // directly, so the state is checked here too.
        if (BotonsTPT[size_t(s)].A->isEnabled())
            fFrame->Arrodoniment();
        return;
    }
    IniciaCobrament(s);
}

void TVQTPDFTF::Boto2LinBClick(tEsquerraDreta s)
{
    if (Cobrant(s)) {
        if (BotonsTPT[size_t(s)].B->isEnabled())
            fFrame->Pendent();
        return;
    }
    if (fFrame)
        return;
    tVQTPC_Dividir& d = DadesDiv();
    d.Boto2LinBClick(s);
    // Only the left side's action can end the window here; on the right the button starts a new
    // bill and the window stays open.
    if (s == tEsquerra && d.Resultat == 1)
        done(1);
}

// Moves to the first amount if that field accepts input. The buttons are refreshed in either case,
// since INI's enabled state follows the sale window's position.
void TVQTPDFTF::BotoINIClick(tEsquerraDreta s)
{
    if (!Cobrant(s))
        return;
    if (fFrame->ImportCobrat1->isEnabled())
        fFrame->Enfoca(fFrame->ImportCobrat1);
    RefrescaBotonsTPT(s);
}

void TVQTPDFTF::BotoFINClick(tEsquerraDreta s)
{
    if (fFrame)
        return;
    DadesDiv().BotoFINClick(s);
}

// While a payment is open, accept belongs to the frame and works only from the side being
// collected; a call for the other side is ignored. Otherwise the model decides, and only a
// Resultat of 1 closes the window.
void TVQTPDFTF::BotoINTClick(tEsquerraDreta s)
{
    if (fFrame) {
        if (Cobrant(s))
            fFrame->Accepta(false);
        return;
    }
    tVQTPC_Dividir& d = DadesDiv();
    d.BotoINTClick(s);
    if (d.Resultat == 1)
        done(1);
}

void TVQTPDFTF::BotoESCClick(tEsquerraDreta s)
{
    if (Cobrant(s))
        fFrame->Cancela();
}

// Works together with reject(): QDialog turns Esc into reject(), so the key is stopped here and
// the empty reject() covers the paths that don't pass through this handler.
void TVQTPDFTF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The window is not left with Esc.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        return;
    }
    TVQTPDFF::FormKeyDown(Key, Shift);
}

// QDialog's default close event also goes through reject(), so a plain close request is ignored as
// well. done(1) does not pass through here and remains the way out.
void TVQTPDFTF::reject()
{
    // Esc does nothing: the split ends with its accept.
}

// --- The sale window's split action ---------------------------------------------------------------

void TVQTPT::DivideixCompte()
{
    if (!HiHaDocument() || FrameActiu())
        return;
    // The split window takes touches of its own.
    fSemaforProcessant = false;
    tVQTPC_Dades& m = *Dades;
    // Table and guests are read now because PosaTotEnBlanc, called further down, empties the
    // window they come from.
    const int taula = TextAEnter(m.pTaula);
    const int persones = TextAEnter(EditPersones->text());
    if (!m.pTaula.trimmed().isEmpty() && m.EstatTaulaCanviatPerAltreTerminal(m.pTaula)) {
        // Another terminal billed or collected the table: it is shown as it is now.
        PosaTotEnBlanc();
        EditNumeroTaula->setText(QString::number(taula));
        ValidaTaula();
        return;
    }
    TancaEditor();
    try {
        // The bill is stored as etFacturat before the split opens. A document already in that
        // state or a later one is not stored again, and a failure here stops the split from
        // opening.
        if (m.EstatDocument() < etFacturat) {
            m.FerGravaDocument(etFacturat, taula, persones);
            m.DocumentAparcat.Capcalera.V_ESTADO = etFacturat;
            m.SerFEstat(eTPC_Carregat);
        }
    } catch (const std::exception& e) {
        MostraError(e);
        return;
    }
    tZ72Opcions opcions;
    // The model travels as a bare pointer, not a copy: the split works on this window's own
    // document, and the receiver must cast the void pointer back to the type of Dades.
    opcions.fPosaValorOpcio(QStringLiteral("Dades"), QVariant::fromValue(static_cast<void*>(Dades)));
    if (OnDivideixCompte)
        OnDivideixCompte(opcions);
    else
        MostraFinestraModalAmbOpcions<TVQTPDFTF>(0, opcions);
    // The table as the split left it: its first open document, or nothing when all were paid.
    PosaTotEnBlanc();
    // If the lookup throws, estat keeps etLliure and the window ends up blank, as for a table with
    // nothing open. Table 0 takes the same path.
    int numCap = 0;
    tEstatDocumentTPV estat = etLliure;
    try {
        estat = tVQTPC_B::EstatTaulaSiOcupadaoCobrada(taula, numCap);
    } catch (const std::exception&) {
    }
    FPrimerMedCobMostrat = 1;
    if (taula > 0 && (estat == etOcupat || estat == etFacturat || estat == etReserva)) {
        EditNumeroTaula->setText(QString::number(taula));
        ValidaTaula();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
}
