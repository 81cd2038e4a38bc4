/*
 * Builds the touch-screen frames for cash movements, the X report, the Z closing and the cash
 * count, all worked with the buttons of the shared TVQTPT window. In each frame RebClickBotoDeTPT
 * decides what a button does from the control that has the position, and PosaPosicio sets again
 * which buttons, panels and keyboards are usable there. The movement, X and Z frames confirm in
 * two steps: one press moves the focus to BotoNIL, the foot, and a press made on the foot runs the
 * operation. The tVQTPC_ classes do that work, and what they throw is caught here and shown as a
 * warning.
 */
#include "VQ.Operacions.TPT.Caixa.h"

#include "VQ.Operacions.TPC.Caixa.h"
#include "VQ.Operacions.TPT.Cerques.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The literals must be Latin-1: the bytes of a UTF-8 accented letter would turn into several
// characters.
QString L(const char* s) { return QString::fromLatin1(s); }
// Without a global object the user is empty, and Confirma then refuses the movement because Valor
// is empty too.
QString UsuariActual() { return ExisteixGLOB() ? GLOB().LUsuari().trimmed() : QString(); }
bool Supervisor() { return tVQDretsCaixa::EsSupervisor(); }

// The label is 20 high and starts 2 below y, which centres it on a 24-high edit placed at the same
// y. The parent widget owns it.
QLabel* Etiqueta(QWidget* pare, int id, int x, int y, int ample)
{
    auto* l = new QLabel(TextFrameTPT(id), pare);
    l->setGeometry(x, y + 2, ample, 20);
    return l;
}

// The items of a radio text "Detalle$Resumen$No".
QStringList Items(int id)
{
    return TextFrameTPT(id).split(u'$');
}

// Call it from the catch block: a closed connection goes to the program's handler.
void Error(TVQTPT& f, const std::exception& e) { f.MostraError(e, mtWarning); }

}  // namespace

// --- Terminal field ---------------------------------------------------------------------------------

void tVQCampTerminalTPT::Crea(QWidget* parPare, int parTextId, int parY)
{
    // The :: is needed because the member Etiqueta hides the helper function of the same name.
    Etiqueta = ::Etiqueta(parPare, parTextId, 16, parY, 160);
    Terminal = new QLineEdit(parPare);
    Terminal->setObjectName(L("Terminal"));
    Terminal->setGeometry(180, parY, 110, 24);
    Terminal->setMaxLength(10);
    // Set before the signal is connected, because Nom does not exist yet; the call at the end of
    // Crea fills in the first name.
    Terminal->setText(UsuariActual());
    Terminal->setEnabled(Supervisor());
    Nom = new QLabel(parPare);
    Nom->setObjectName(L("TerminalNom"));
    Nom->setGeometry(296, parY + 2, 240, 20);
    // The lambda keeps a pointer to this field object, so the object must not move or die while
    // Terminal lives. Passing Terminal as context ends the connection together with the edit.
    QObject::connect(Terminal, &QLineEdit::textChanged, Terminal, [this] { ActualitzaNom(); });
    ActualitzaNom();
}

// A supervisor gets what is typed, trimmed and in upper case, so " ab1 " gives "AB1". Other users
// get their own code whatever the edit holds. The result can be empty, so a caller that needs a
// terminal must check it.
QString tVQCampTerminalTPT::Valor() const
{
    return Supervisor() ? Terminal->text().trimmed().toUpper() : UsuariActual();
}

// Runs a query at every change of the text, with the code trimmed and in upper case as Valor does,
// so the name belongs to the code that will be used. An unknown code or no main thread data leaves
// the name blank.
void tVQCampTerminalTPT::ActualitzaNom()
{
    QString nom;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(), L("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO=:c"));
        q.SetParam(L("c"), Terminal->text().trimmed().toUpper());
        if (q.Open() && !q.Eof())
            nom = q.Value(0).toString().trimmed();
    }
    Nom->setText(nom);
}

// --- Cash movements -------------------------------------------------------------------------------

TVQFrameTPTMovimentsCaixa::TVQFrameTPTMovimentsCaixa(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(L("FrameTPTMovimentsCaixa"));
    Titol->setText(TextFrameTPT(56017));
    Caixa.Crea(this, 56001, 60);
    Etiqueta(this, 56003, 16, 90, 160);
    Descripcio = new QLineEdit(this);
    Descripcio->setObjectName(L("Descripcio"));
    Descripcio->setGeometry(180, 90, 300, 24);
    Descripcio->setMaxLength(30);
    Etiqueta(this, 56004, 16, 120, 160);
    Import = new QLineEdit(this);
    Import->setObjectName(L("Import"));
    Import->setGeometry(180, 120, 110, 24);
    Import->setMaxLength(9);
    Import->setAlignment(Qt::AlignRight);
    TexteMoneda = new QLabel(this);
    TexteMoneda->setObjectName(L("TexteMoneda"));
    TexteMoneda->setGeometry(296, 122, 200, 20);
    // Without rights both fields stay disabled and ControlInicial is not set here, as a disabled
    // control cannot take the focus.
    const bool drets = AmbDrets();
    Descripcio->setEnabled(drets);
    Import->setEnabled(drets);
    if (drets)
        ControlInicial = Descripcio;
    setTabOrder(Caixa.Terminal, Descripcio);
    setTabOrder(Descripcio, Import);
    setTabOrder(Import, BotoNIL);
    // Confirma takes the payment means from Dades->pMitjaCobrament, so each movement starts from
    // this selection unless the user picks another one.
    parFinestra->SeleccionaMedioCobroEuro();
}

// Either right is enough. PosaPosicio and the confirming press ask again, not just the
// constructor.
bool TVQFrameTPTMovimentsCaixa::AmbDrets() const
{
    TVQTPT* f = Finestra();
    return f->TeDretModificar() || f->TeDretAlta();
}

// Repeats PosaPosicio for the last control, so that TexteMoneda shows the payment means just
// chosen. Returning true marks the click as handled.
bool TVQFrameTPTMovimentsCaixa::RebClickMitjaCobramentDeTPT()
{
    PosaPosicio(fUltimSenderPosicio);
    return true;
}

// Checks the amount, the working date and the terminal in that order, and stops at the first that
// fails with a message and the focus on a field to correct. The entries are cleared after
// FerMovimentCaixa has returned true, so a failed attempt keeps them for a retry. The return value
// tells whether the movement was made.
bool TVQFrameTPTMovimentsCaixa::Confirma(bool parImprimir)
{
    TVQTPT& f = *Finestra();
    const Money import = TextAMonedaSenseMilers(Import->text().trimmed());
    // This test stops zero and nothing else about the amount; the sign, if there is one, reaches
    // FerMovimentCaixa unchanged.
    if (import.isZero()) {
        f.Missatge(TextCaixa(TextImportZero), mtWarning);
        Import->setFocus();
        return false;
    }
    // The working date must lie in the open fiscal year, as in the keyboard window.
    if (!tVQTPC_MovimentCaixa::ExerciciCorrecte(nullptr)) {
        f.Missatge(TextCaixa(TextExerciciDiferent), mtWarning);
        Import->setFocus();
        return false;
    }
    const QString terminal = Caixa.Valor();
    if (terminal.isEmpty()) {
        f.Missatge(TextCaixa(TextCaixaBuida), mtWarning);
        Caixa.Terminal->setFocus();
        return false;
    }
    // Without Dades the movement goes on with an empty payment means and seller 0. A negative
    // seller, such as -1, also becomes 0.
    const QString moneda = f.Dades ? f.Dades->pMitjaCobrament.trimmed() : QString();
    const int venedor = f.Dades ? std::max(0, f.Dades->VenedorCambrerEscollit) : 0;
    try {
        // A false result shows no message from this frame, whereas an exception is reported
        // through Error.
        if (!tVQTPC_MovimentCaixa::FerMovimentCaixa(moneda, venedor, Descripcio->text(), terminal, parImprimir, import))
            return false;
    } catch (const std::exception& e) {
        Error(f, e);
        return false;
    }
    // The frame stays open and goes back to its first field for another movement, unlike X and Z,
    // which close when they finish.
    f.SeleccionaMedioCobroEuro();
    Descripcio->clear();
    Import->clear();
    Descripcio->setFocus();
    PosaPosicio(Descripcio);
    return true;
}

// The order of the tests matters: the foot and the last field come before the base handler, which
// would otherwise get those presses first. On the foot BotoAceptar confirms without printing and
// BotoFIN confirms with printing. True means that the click was handled.
bool TVQFrameTPTMovimentsCaixa::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    QWidget* focus = fUltimSenderPosicio.data();
    if (b == f.BotoINI && EnfocatElPeu()) {
        Descripcio->setFocus();
        return true;
    }
    // Without rights the press is still taken as handled, so it does not reach the base handler.
    if ((b == f.BotoAceptar || b == f.BotoFIN) && EnfocatElPeu()) {
        if (AmbDrets())
            Confirma(b == f.BotoFIN);
        return true;
    }
    // Import is the last field, so accepting it leads to the foot and does not confirm yet.
    if ((b == f.BotoAceptar || b == f.BotoFIN) && focus == Import) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    // From any other field BotoFIN skips the rest and goes straight to the foot; the checks wait
    // for Confirma.
    if (b == f.BotoFIN) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    // Must stay ahead of the base handler, so that an empty terminal holds the user on this field.
    if (b == f.BotoAceptar && focus == Caixa.Terminal && Caixa.Terminal->text().trimmed().isEmpty()) {
        f.Missatge(TextCaixa(TextCaixaBuida), mtWarning);
        return true;
    }
    if (TVQFrameTPT::RebClickBotoDeTPT(b))
        return true;
    if (b == f.BotoBuscar) {
        if (Supervisor())
            f.ObraFrame(new TVQFrameTPTTerminalBuscar(&f, Caixa.Terminal));
        return true;
    }
    if (b == f.Boto2LinA) {
        ObreCalaixCaixa();
        return true;
    }
    if (b == f.Boto2LinB) {
        f.ObraFrame(new TVQFrameArqueigCaixa(&f));
        return true;
    }
    if (b == f.Boto2LinC) {
        f.ObraFrame(new TVQFrameTPTXInformeCaixa(&f));
        return true;
    }
    if (b == f.Boto2LinD) {
        f.ObraFrame(new TVQFrameTPTZTancamentCaixa(&f));
        return true;
    }
    return false;
}

// Sets the whole panel again for the control s. The callers in this frame pass null after moving
// the focus to BotoNIL.
void TVQFrameTPTMovimentsCaixa::PosaPosicio(QWidget* s)
{
    TVQFrameTPT::PosaPosicio(s);
    TVQTPT& f = *Finestra();
    const bool drets = AmbDrets();
    const bool peu = EnfocatElPeu();
    TexteMoneda->setText(f.Dades ? f.Dades->pMitjaCobrament.trimmed() : QString());
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(drets);
    // The payment means are offered on the amount and on the foot, the last moments when the
    // choice still counts for the movement.
    f.SetMostrantMitjansCobrament(s == Import || peu);
    // The other cash frames open from Descripcio. A user without rights has that field disabled
    // and could not get there, so for that user the position does not matter.
    const bool hub = s == Descripcio || !drets;
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 56005, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 56006, hub && tVQDretsCaixa::Nivell(56007) > AcNingun);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 56013, hub && tVQDretsCaixa::Nivell(56008) > AcNingun);
    // The closing asks for a level above AcLectura, while the count and the X report ask for one
    // above AcNingun.
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 56014, hub && tVQDretsCaixa::Nivell(56009) > AcLectura);
    // Up is off on the first field that can be reached. With Terminal disabled that is Descripcio:
    // the inner test is true and its negation turns the button off. For a supervisor on Descripcio
    // it stays on and leads to Terminal.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba,
                                    drets && s != Caixa.Terminal && !(s == Descripcio && !Caixa.Terminal->isEnabled()));
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, drets && !peu && s != Import);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, s == Caixa.Terminal && Supervisor());
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    // This button steps back while a field is being edited and returns to Descripcio from the
    // foot, where it needs rights because Descripcio does too.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, peu ? tTPT_Inici : tTPT_Retrocedir, peu ? drets : true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, peu ? tTPT_Imprimir : tTPT_Final, drets);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, drets);
    // Digits go with the amount; the letter keyboard goes with the terminal and the description.
    f.PanelNumeros->setEnabled(s == Import);
    for (tZ72BotoTPT* n : f.BotonsNumeros)
        n->setEnabled(s == Import);
    MostraTeclat(s == Caixa.Terminal || s == Descripcio);
}

// --- X ---------------------------------------------------------------------------------------------

TVQFrameTPTXInformeCaixa::TVQFrameTPTXInformeCaixa(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(L("FrameTPTXInformeCaixa"));
    Titol->setText(TextFrameTPT(50773));
    Caixa.Crea(this, 50770, 60);
    LImprimirArqueo = Etiqueta(this, 50771, 16, 96, 160);
    // value() gives an empty string for a part that is not there, so a text with fewer items
    // leaves a button without a caption instead of failing.
    const QStringList items = Items(50772);
    // Both radio buttons have the frame as parent, so Qt keeps them exclusive. The stored setting
    // chooses the first one checked: true gives Detall, false gives Resum.
    Detall = new QRadioButton(items.value(0), this);
    Detall->setObjectName(L("Detall"));
    Detall->setGeometry(180, 96, 120, 24);
    Resum = new QRadioButton(items.value(1), this);
    Resum->setObjectName(L("Resum"));
    Resum->setGeometry(310, 96, 120, 24);
    (tVQTPC_X::LlegeixConfiguracioPantalla(nullptr) ? Detall : Resum)->setChecked(true);
    parFinestra->SeleccionaMedioCobroEuro();
    setTabOrder(Caixa.Terminal, Detall);
    setTabOrder(Detall, Resum);
    setTabOrder(Resum, BotoNIL);
}

// If the report throws, the frame stays open with its choices so that the user can try again.
// TancaFrame comes last, so no member is used after it.
void TVQFrameTPTXInformeCaixa::Executa()
{
    TVQTPT& f = *Finestra();
    try {
        tVQTPC_X::Executa(nullptr, Caixa.Valor(), Detall->isChecked());
    } catch (const std::exception& e) {
        Error(f, e);
        return;
    }
    f.SeleccionaMedioCobroEuro();
    TancaFrame();
}

// Here BotoFIN on the foot runs the report, while PosaPosicio disables BotoAceptar there. The Z
// frame does it the other way round.
bool TVQFrameTPTXInformeCaixa::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    QWidget* focus = fUltimSenderPosicio.data();
    const bool radio = focus == Detall || focus == Resum;
    if (b == f.BotoINI && EnfocatElPeu()) {
        // Terminal is disabled for anyone but a supervisor and could not take the focus, so the
        // first usable control is then Detall.
        Caixa.Terminal->isEnabled() ? Caixa.Terminal->setFocus() : Detall->setFocus();
        return true;
    }
    // Goes back to the radio button that is checked, so moving up does not land on the other
    // choice.
    if (b == f.BotoAnteriorReg && EnfocatElPeu()) {
        (Detall->isChecked() ? Detall : Resum)->setFocus();
        return true;
    }
    if (b == f.BotoFIN && EnfocatElPeu()) {
        Executa();
        return true;
    }
    // The radio buttons are the last stop, so accepting either of them leads to the foot, as
    // BotoFIN does from any field.
    if (b == f.BotoFIN || (b == f.BotoAceptar && radio)) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    if (TVQFrameTPT::RebClickBotoDeTPT(b))
        return true;
    if (b == f.BotoBuscar && Supervisor()) {
        f.ObraFrame(new TVQFrameTPTTerminalBuscar(&f, Caixa.Terminal));
        return true;
    }
    if (b == f.Boto2LinA) {
        ObreCalaixCaixa();
        return true;
    }
    return false;
}

void TVQFrameTPTXInformeCaixa::PosaPosicio(QWidget* s)
{
    TVQFrameTPT::PosaPosicio(s);
    TVQTPT& f = *Finestra();
    const bool peu = EnfocatElPeu();
    const bool radio = s == Detall || s == Resum;
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    // Of the four two-line buttons, the one that opens the drawer stays usable; the other cash
    // frames are not opened from here.
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 56005, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 56006, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 56013, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 56009, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, s != Caixa.Terminal);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, !peu && !radio);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, s == Caixa.Terminal && Supervisor());
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, peu ? tTPT_Inici : tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, peu ? tTPT_Imprimir : tTPT_Final, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, !peu);
    // Nothing in this frame takes an amount, so the digits are off in every position.
    f.PanelNumeros->setEnabled(false);
    for (tZ72BotoTPT* n : f.BotonsNumeros)
        n->setEnabled(false);
    MostraTeclat(s == Caixa.Terminal);
}

// --- Z ---------------------------------------------------------------------------------------------

TVQFrameTPTZTancamentCaixa::TVQFrameTPTZTancamentCaixa(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(L("FrameTPTZTancamentCaixa"));
    Titol->setText(TextFrameTPT(50800));
    parFinestra->SeleccionaMedioCobroEuro();
    const tVQConfiguracioZ cfg = tVQTPC_Z::LlegeixConfiguracioPantalla(nullptr);
    Caixa.Crea(this, 50801, 60);
    // A supervisor starts from the terminal of the stored configuration. Other users keep the code
    // that Crea wrote, which is also what Valor returns for them.
    if (Supervisor())
        Caixa.Terminal->setText(cfg.Terminal);
    LImprimirArqueo = Etiqueta(this, 50802, 16, 96, 160);
    const QStringList items = Items(50803);
    Detall = new QRadioButton(items.value(0), this);
    Resum = new QRadioButton(items.value(1), this);
    No = new QRadioButton(items.value(2), this);
    int x = 180;
    // The first element spells out std::pair so that the type of the list can be deduced. The
    // buttons start at x 180, 295 and 410; being 110 wide, they leave a gap of 5.
    for (auto [r, nom] : {std::pair{Detall, "Detall"}, {Resum, "Resum"}, {No, "No"}}) {
        r->setObjectName(QLatin1String(nom));
        r->setGeometry(x, 96, 110, 24);
        x += 115;
    }
    // Printing needs a level above 2. Without it the group is disabled and No is checked, as it
    // also is for a stored value that is neither detailed nor summary. Executa repeats this test,
    // so change both together.
    const bool potImprimir = tVQDretsCaixa::Nivell(56007) > 2;
    for (QWidget* w : {static_cast<QWidget*>(Detall), static_cast<QWidget*>(Resum), static_cast<QWidget*>(No),
                       static_cast<QWidget*>(LImprimirArqueo)})
        w->setEnabled(potImprimir);
    (!potImprimir                          ? No
     : cfg.Impressio == tVQTPC_ZDetallat   ? Detall
     : cfg.Impressio == tVQTPC_ZResumit    ? Resum
                                           : No)
        ->setChecked(true);
    Etiqueta(this, 50804, 16, 128, 160);
    CheckRetirar = new QCheckBox(this);
    CheckRetirar->setObjectName(L("CheckRetirar"));
    CheckRetirar->setGeometry(180, 128, 30, 24);
    LRemanente = Etiqueta(this, 50805, 16, 160, 160);
    EditRemanente = new QLineEdit(this);
    EditRemanente->setObjectName(L("EditRemanente"));
    EditRemanente->setGeometry(180, 160, 130, 24);
    EditRemanente->setMaxLength(15);
    EditRemanente->setAlignment(Qt::AlignRight);
    // A zero float is shown as an empty field.
    EditRemanente->setText(cfg.Remanent.isZero() ? QString() : MonedaAText(cfg.Remanent));
    connect(CheckRetirar, &QCheckBox::toggled, this, [this] { CanviRetirar(); });
    CheckRetirar->setChecked(cfg.Retirar);
    // Setting a box to the state it already has sends no toggled signal, so with Retirar false
    // this call is what disables the float field. With Retirar true it runs a second time and
    // gives the same result.
    CanviRetirar();
    if (CheckRetirar->isChecked())
        ControlInicial = EditRemanente;
    // Until here CanviRetirar must not move the focus, because the frame is still being built;
    // ControlInicial tells where to start instead. From now on ticking the box jumps to the
    // amount.
    fCreant = false;
    setTabOrder(Caixa.Terminal, Detall);
    setTabOrder(Detall, Resum);
    setTabOrder(Resum, No);
    setTabOrder(No, CheckRetirar);
    setTabOrder(CheckRetirar, EditRemanente);
    setTabOrder(EditRemanente, BotoNIL);
}

// Unticking also clears the amount, so ticking the box again starts from an empty field and not
// from the earlier figure.
void TVQFrameTPTZTancamentCaixa::CanviRetirar()
{
    const bool actiu = CheckRetirar->isChecked();
    EditRemanente->setEnabled(actiu);
    LRemanente->setEnabled(actiu);
    if (!actiu)
        EditRemanente->clear();
    else if (!fCreant)
        EditRemanente->setFocus();
}

// Gathers the controls into one configuration, runs the closing, reports its result and closes the
// frame. After an exception there is no result to show, so the frame stays open with its values.
void TVQFrameTPTZTancamentCaixa::Executa()
{
    TVQTPT& f = *Finestra();
    tVQConfiguracioZ z;
    z.Impressio = Detall->isChecked() ? tVQTPC_ZDetallat : Resum->isChecked() ? tVQTPC_ZResumit : tVQTPC_ZNoImprimir;
    // Applies the right again when closing, so the print choice does not rest on the state of the
    // radio buttons alone.
    if (tVQDretsCaixa::Nivell(56007) <= 2)
        z.Impressio = tVQTPC_ZNoImprimir;
    z.Terminal = Caixa.Valor();
    z.Retirar = CheckRetirar->isChecked();
    // When nothing is to be withdrawn the text is not read and the float is a default Money.
    z.Remanent = z.Retirar ? TextAMonedaSenseMilers(EditRemanente->text().trimmed()) : Money();
    tVQResultatTancament r;
    try {
        r = tVQTPC_Z::Executa(nullptr, z);
    } catch (const std::exception& e) {
        Error(f, e);
        return;
    }
    f.SeleccionaMedioCobroEuro();
    // What the closing did, as the keyboard window says it: the period, its totals and the float.
    f.Missatge(tVQTPC_Z::TextResultat(r), r.RemanentRetallat ? mtWarning : mtInformation);
    TancaFrame();
}

// BotoAceptar on the foot runs the closing. BotoFIN does no more than lead to the foot, so it
// cannot start a closing by itself.
bool TVQFrameTPTZTancamentCaixa::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    QWidget* focus = fUltimSenderPosicio.data();
    const bool peu = EnfocatElPeu();
    if (b == f.BotoINI && peu) {
        // The fallback is CheckRetirar and not a radio button, because the radio buttons can be
        // disabled by the print right.
        Caixa.Terminal->isEnabled() ? Caixa.Terminal->setFocus() : CheckRetirar->setFocus();
        return true;
    }
    // Goes back to the last field in use: the float when it is enabled, otherwise the box that
    // enables it.
    if (b == f.BotoAnteriorReg && peu) {
        (EditRemanente->isEnabled() ? static_cast<QWidget*>(EditRemanente) : CheckRetirar)->setFocus();
        return true;
    }
    if (b == f.BotoAceptar && peu) {
        Executa();
        return true;
    }
    // Which field is the last depends on the box. With it ticked, accepting the float leads to the
    // foot; with it unticked, accepting CheckRetirar does.
    if (b == f.BotoFIN ||
        (b == f.BotoAceptar && (focus == EditRemanente || (!EditRemanente->isEnabled() && focus == CheckRetirar)))) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    if (b == f.Boto2LinA) {
        ObreCalaixCaixa();
        return true;
    }
    if (TVQFrameTPT::RebClickBotoDeTPT(b))
        return true;
    if (b == f.BotoBuscar && Supervisor()) {
        f.ObraFrame(new TVQFrameTPTTerminalBuscar(&f, Caixa.Terminal));
        return true;
    }
    return false;
}

void TVQFrameTPTZTancamentCaixa::PosaPosicio(QWidget* s)
{
    TVQFrameTPT::PosaPosicio(s);
    TVQTPT& f = *Finestra();
    const bool peu = EnfocatElPeu();
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 56005, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 56006, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 56013, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 56009, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, s != Caixa.Terminal);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, !peu && s != EditRemanente);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, s == Caixa.Terminal && Supervisor());
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, peu ? tTPT_Inici : tTPT_Retrocedir, true);
    // Off on the foot, where BotoAceptar is the button that confirms.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Final, !peu);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    f.PanelNumeros->setEnabled(s == EditRemanente);
    for (tZ72BotoTPT* n : f.BotonsNumeros)
        n->setEnabled(s == EditRemanente);
    MostraTeclat(s == Caixa.Terminal || s == CheckRetirar);
}

// --- Cash count ------------------------------------------------------------------------------------

TVQFrameArqueigCaixa::TVQFrameArqueigCaixa(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(L("FrameArqueigCaixa"));
    Titol->setText(TextFrameTPT(55900));
    // The last argument is true for exactly AcTotal, a stricter test than the one that opens this
    // frame.
    Reixes = new tVQReixesArqueig(this, UsuariActual(), tVQDretsCaixa::Nivell(56007) == AcTotal);
    ControlInicial = Reixes->ReixaEuros;
}

// The grids fill the frame with margins of 10 and 44 for the title; 54 is 44 plus 10 below. A
// height of 400 gives 346, and one of 150 gives the minimum of 120.
void TVQFrameArqueigCaixa::resizeEvent(QResizeEvent* e)
{
    TVQFrameTPT::resizeEvent(e);
    Reixes->setGeometry(10, 44, width() - 20, std::max(120, height() - 54));
}

// This frame has no foot: the buttons act on the euro grid directly, and what it does not use goes
// to the base handler. Column 0 holds the text that is typed.
bool TVQFrameArqueigCaixa::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    QTableWidget* r = Reixes->ReixaEuros;
    auto edita = [r](int fila) {
        r->setFocus();
        r->setCurrentCell(fila, 0);
        r->editItem(r->item(fila, 0));
    };
    if (b == f.BotoAceptar || b == f.BotoSeguentReg) {
        // Stays on the last row at the end: with 8 rows and row 7 current, min(7, 8) is 7. With no
        // current row, -1 + 1 starts at row 0.
        edita(std::min(r->rowCount() - 1, r->currentRow() + 1));
        PosaPosicio(r);
        return true;
    }
    if (b == f.BotoAnteriorReg) {
        edita(std::max(0, r->currentRow() - 1));
        PosaPosicio(r);
        return true;
    }
    if (b == f.BotoFIN) {
        // Leaves the editor with its text, then prints.
        r->setCurrentCell(r->currentRow(), 1);
        Reixes->Imprimeix(tZ72DestiLlistaImpressora);
        return true;
    }
    // A digit button is known by its parent panel and its first character; other buttons of that
    // panel go on to the tests below. The digit is added at the end, so "12" and 5 give "125".
    // Without a current row it goes to row 0.
    if (b->parentWidget() == f.PanelNumeros && !b->text().isEmpty() && b->text().at(0).isDigit()) {
        const int fila = std::max(0, r->currentRow());
        QTableWidgetItem* it = r->item(fila, 0);
        if (it)
            it->setText(it->text() + b->text().left(1));
        return true;
    }
    // Works as a backspace: "125" becomes "12". The lower limit of 0 keeps an empty cell empty,
    // since left() with a negative length would return the whole text.
    if (b == f.BotoINI) {
        if (QTableWidgetItem* it = r->item(std::max(0, r->currentRow()), 0))
            it->setText(it->text().left(std::max<qsizetype>(0, it->text().size() - 1)));
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

void TVQFrameArqueigCaixa::PosaPosicio(QWidget* s)
{
    TVQFrameTPT::PosaPosicio(s);
    TVQTPT& f = *Finestra();
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    for (int i = 1; i <= 4; ++i)
        PosaTexteiEnabledAmbAccesABoto2Lin(i, 0, false);
    // Without a current row this is -1, so Up is off and Down is on as long as the grid has a row.
    const int fila = Reixes->ReixaEuros->currentRow();
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, fila > 0);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, fila < Reixes->ReixaEuros->rowCount() - 1);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Imprimir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    // The digits stay on wherever the position is, because RebClickBotoDeTPT writes them in the
    // grid without looking at the focus.
    f.PanelNumeros->setEnabled(true);
    for (tZ72BotoTPT* n : f.BotonsNumeros)
        n->setEnabled(true);
    MostraTeclat(false);
}
