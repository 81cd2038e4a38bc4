/*
 * Runs the report dialog, which joins one report definition to a row of action buttons.
 * MostraLlistat creates the window and the definition; Prepara has the definition build its
 * questions, applies the opener's options, and either asks for the modal loop or presses a button
 * itself for a direct action. Clicks pass through BotonsClick, which turns the picture buttons
 * into options and hands them, with the printer, to the definition's ExecutaBoto. The window may
 * be destroyed during such a call, so a QPointer is checked before it is used again. The last
 * functions install the hooks that open these windows and run the kept preview again.
 */
#include "Z72.Finestres.Llistat.h"

#include "Llistats.Dialegs.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Llistes.EdicioGlobal.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.ConstructorExpressionsF.h"
#include "Z72.Finestres.Dlg.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

tZ72DadesDeThread* Thread() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
QVariant ValorUsuari(const QString& c)
{
    // Without thread data the answer is an invalid QVariant, which reads as 0 or an empty string,
    // so callers fall through to their defaults.
    tZ72DadesDeThread* t = Thread();
    return t ? t->ValorUSU(c) : QVariant();
}

// The language picture of a language number; 4 to 6 only for a configured document language.
tZ72TipusImatge ImatgeIdioma(int parNumero)
{
    // Numbers 4 to 6 map by offset, 5 giving tBoto_ID4 + 1, so the three ID pictures must stay
    // consecutive in the enumeration. Any other number, 0 for an unset user value included, shows
    // the Spanish picture.
    switch (parNumero) {
    case 2: return tBoto_Catala;
    case 3: return tBoto_Angles;
    case 4:
    case 5:
    case 6:
        if (EmpresaAmbIdiomes(Thread()) && IdiomaDocumentActiu(Thread(), parNumero))
            return tZ72TipusImatge(tBoto_ID4 + parNumero - 4);
        return tBoto_Espanyol;
    default: return tBoto_Espanyol;
    }
}

// The inverse of ImatgeIdioma. The configuration is checked again here, so a picture whose
// language is not active for documents answers 1, as does any picture that stands for no language.
int NumeroIdioma(tZ72TipusImatge parImatge)
{
    switch (parImatge) {
    case tBoto_Catala: return 2;
    case tBoto_Angles: return 3;
    case tBoto_ID4:
    case tBoto_ID5:
    case tBoto_ID6: {
        const int n = 4 + (parImatge - tBoto_ID4);
        return EmpresaAmbIdiomes(Thread()) && IdiomaDocumentActiu(Thread(), n) ? n : 1;
    }
    default: return 1;
    }
}

// The dialog's own print-info control when the program has not installed another: the name of the
// printer in use and its set-up dialog.
class tInfoImpreSimple : public QLabel, public tZ72InfoImpreLlista {
public:
    explicit tInfoImpreSimple(QWidget* parent) : QLabel(parent), fImpressora(&ImpressoraPrograma().Servei())
    {
        setObjectName(QStringLiteral("InfoImpre"));
        setFrameShape(QFrame::StyledPanel);
        setFixedHeight(22);
        ActivaUsuari(QString());
    }
    tZ72Printer* Impressora() override { return &fImpressora; }
    void ActivaSegonsPropietats2Usuari() override { ActivaUsuari(L("_2")); }
    void ActivaSegonsPropietats3Usuari() override { ActivaUsuari(L("_3")); }
    void DialegConfigImpressora() override
    {
        // The set-up dialog works directly on this control's own printer, so the label is
        // refreshed afterwards in case another one was chosen.
        TZ72PrinterSetupDialog d;
        d.Impressora = &fImpressora;
        d.Execute(window());
        Refresca();
    }

private:
    void ActivaUsuari(const QString& parSufix)
    {
        // The suffix picks the user's set of settings: "" reads U_I_NOMBRE, "_2" reads
        // U_I_NOMBRE_2. The printer is activated first because tray and colour are then set on it;
        // an empty name keeps the current printer.
        const QString nom = ValorUsuari(L("U_I_NOMBRE") + parSufix).toString().trimmed();
        if (!nom.isEmpty())
            fImpressora.ActivaImpressora(nom);
        // The third set supplies a printer name only. For the others, tray 0 leaves the tray as it
        // is, and colour is touched only on a printer that supports it, where anything but "S"
        // turns it off.
        if (parSufix != L("_3")) {
            const int safata = ValorUsuari(L("U_I_BANDEJA") + parSufix).toInt();
            if (safata != 0)
                fImpressora.SelectPaperBin(safata);
            if (fImpressora.SoportaColor())
                fImpressora.ActivaColor(ValorUsuari(L("U_I_COLOR") + parSufix).toString() == L("S"));
        }
        Refresca();
    }
    void Refresca()
    {
        const QString nom = fImpressora.NomImpressora();
        setText(L(" Impresora: ") + (nom.isEmpty() ? L("(ninguna)") : nom));
    }
    tZ72Printer fImpressora;
};

tZ72SpeedButton* CreaBotoImatge(QWidget* parent, const char* nom, tZ72TipusImatge imatge, int tag)
{
    auto* b = new tZ72SpeedButton(parent);
    b->setObjectName(QLatin1String(nom));
    b->SetTipusBoto(tZ72Indefinit);
    b->SetTipusImatge(imatge);
    PosaTag(b, tag);
    return b;
}

}  // namespace

TZ72LISRF::TZ72LISRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraAmbBotonsF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("TZ72LISRF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(520, 300);
    Requadre = new tZ72Bevel(this);
    Requadre->setObjectName(QStringLiteral("Requadre"));
    Requadre->lower();
    FinestraOpcions = new QWidget(this);
    FinestraOpcions->setObjectName(QStringLiteral("FinestraOpcions"));
    FinestraOpcions->setAutoFillBackground(true);
    if (DestinsLlista().CreaInfoImpre)
        InfoImpre = DestinsLlista().CreaInfoImpre(this);
    // The installed factory may give nothing, or a widget without the tZ72InfoImpreLlista
    // interface. Either way the built-in control takes its place, so InfoImpre is set from here on
    // and InfoImpressora can cast it.
    if (InfoImpre == nullptr || dynamic_cast<tZ72InfoImpreLlista*>(InfoImpre) == nullptr) {
        delete InfoImpre;
        InfoImpre = new tInfoImpreSimple(this);
    }
    InfoImpre->setObjectName(QStringLiteral("InfoImpre"));
    SpeedBotoConfig = CreaBotoImatge(this, "SpeedBotoConfig", tBoto_ConfigReixa, 5041);
    BotoIdioma = CreaBotoImatge(this, "BotoIdioma", tBoto_Espanyol, 5042);
    BotoMembret = CreaBotoImatge(this, "BotoMembret", tBoto_Membret, 5045);
    BotoPautat = CreaBotoImatge(this, "BotoPautat", tBoto_Pautat, 5044);

    for (QWidget* b : {static_cast<QWidget*>(Boto2LinA), static_cast<QWidget*>(Boto2LinB), static_cast<QWidget*>(Boto2LinC),
                       static_cast<QWidget*>(Boto2LinD), static_cast<QWidget*>(BotoANTERIOR), static_cast<QWidget*>(BotoSEGUENT)})
        b->hide();
    // One handler serves all these buttons and tells them apart by the pointer captured here, so a
    // new button needs both an entry in this list and a case where its click is handled.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(BotoConfig), static_cast<QAbstractButton*>(BotoF1),
                               static_cast<QAbstractButton*>(BotoF2), static_cast<QAbstractButton*>(BotoF3),
                               static_cast<QAbstractButton*>(BotoF4), static_cast<QAbstractButton*>(BotoINS),
                               static_cast<QAbstractButton*>(BotoSUP), static_cast<QAbstractButton*>(BotoINI),
                               static_cast<QAbstractButton*>(BotoFIN), static_cast<QAbstractButton*>(BotoESC),
                               static_cast<QAbstractButton*>(BotoINT), static_cast<QAbstractButton*>(SpeedBotoConfig),
                               static_cast<QAbstractButton*>(BotoIdioma), static_cast<QAbstractButton*>(BotoMembret),
                               static_cast<QAbstractButton*>(BotoPautat)})
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotonsClick(b); });
    // Focus and mouse arrival have no signal on a button, so eventFilter watches for them and
    // calls the BotoINT handlers.
    BotoINT->installEventFilter(this);
}

TZ72LISRF::~TZ72LISRF()
{
    // The questions go before their definition, which their events refer to.
    delete FinestraOpcions;
    FinestraOpcions = nullptr;
    delete DefinicioFinestraActual;
    DefinicioFinestraActual = nullptr;
}

void TZ72LISRF::FormCreate()
{
    TZ72FinestraAmbBotonsF::FormCreate();
    resize(520, height());
    setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9));
    fBotoINTAcabatEnfocarAmbRata = false;
    ColocaControls();
    FinestraOpcions->setGeometry(Requadre->x() + 3, Requadre->y() + 3, Requadre->width() - 8, Requadre->height() + 50);
    // The language can be changed only when the I_IDIOMAS setting is "S"; otherwise the button
    // still shows the language and OpcionsBotonsImatge still sends it.
    BotoIdioma->setEnabled(ExisteixGLOB() && Thread() && Thread()->ValorINI(L("I_IDIOMAS")).toString() == L("S"));
    BotoINT->setFocus();
    MostraPropietatsImpressoraUsuari(1);
}

tZ72InfoImpreLlista* TZ72LISRF::InfoImpressora() const { return dynamic_cast<tZ72InfoImpreLlista*>(InfoImpre); }

tZ72Printer* TZ72LISRF::Impressora() const
{
    auto* i = InfoImpressora();
    return i ? i->Impressora() : nullptr;
}

void TZ72LISRF::MostraPropietatsImpressoraUsuari(int parNumImpressora)
{
    // Only printer 2 has its own set of these three settings; 1 and 3 read the ones without
    // suffix. The pictures are overwritten, so explicit options must be applied after this call,
    // as Prepara does.
    const QString sufix = parNumImpressora == 2 ? L("_2") : QString();
    BotoIdioma->SetTipusImatge(ImatgeIdioma(ValorUsuari(L("U_I_IDIOMA") + sufix).toInt()));
    BotoPautat->SetTipusImatge(ValorUsuari(L("U_I_PAUTA") + sufix).toString() == L("S") ? tBoto_Pautat : tBoto_PautatBlanc);
    BotoMembret->SetTipusImatge(ValorUsuari(L("U_I_MEMBR") + sufix).toString() == L("S") ? tBoto_Membret : tBoto_MembretBlanc);
}

tZ72Opcions TZ72LISRF::OpcionsBotonsImatge() const
{
    tZ72Opcions o;
    // isHidden tells only of an explicit hide, so the answers also hold for a direct action, when
    // the dialog has not been shown. "{Pautado}" has a third value, "D", for a button that is
    // disabled or hidden; the other two options are simply left out when their button is hidden.
    if (!BotoPautat->isEnabled() || BotoPautat->isHidden())
        o.fPosaValorOpcio(L("{Pautado}"), L("D"));
    else
        o.fPosaValorOpcio(L("{Pautado}"), BotoPautat->TipusImatge() == tBoto_Pautat ? L("S") : L("N"));
    // The sense is the reverse of the ruled-paper option: "S" goes with the blank picture.
    if (!BotoMembret->isHidden())
        o.fPosaValorOpcio(L("{MembreteEnBlanco}"), BotoMembret->TipusImatge() == tBoto_MembretBlanc ? L("S") : L("N"));
    if (!BotoIdioma->isHidden())
        o.fPosaValorOpcio(L("{NumeroIdioma}"), NumeroIdioma(BotoIdioma->TipusImatge()));
    return o;
}

void TZ72LISRF::BotonsClick(QObject* Sender)
{
    // The first click after the mouse entered the button with the accept picture is dropped and
    // only clears the flag; the next one acts. Leaving the button clears the flag too.
    if (Sender == BotoINT && fBotoINTAcabatEnfocarAmbRata) {
        fBotoINTAcabatEnfocarAmbRata = false;
        return;
    }
    // The options are built anew for each click and also carry answers back: ExecutaBoto may add
    // entries that are read below. The modifier keys are read before it runs, as they may have
    // been released by the time it returns.
    tZ72Opcions opcions = OpcionsBotonsImatge();
    const Qt::KeyboardModifiers tecles = QGuiApplication::keyboardModifiers();
    if (Sender == BotoF4 && tecles.testFlag(Qt::ShiftModifier))
        opcions.fPosaValorOpcio(L("{MostrarFicheroDespuesExportar}"), L("S"));
    if (Sender == BotoFIN && tecles.testFlag(Qt::ControlModifier))
        opcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    // ExecutaBoto may destroy the window. The guard is tested before any member is used again, and
    // an exception that arrives once the window is gone is not shown.
    QPointer<TZ72LISRF> guarda(this);
    if (DefinicioFinestraActual) {
        try {
            DefinicioFinestraActual->ExecutaBoto(Sender, opcions, Impressora());
        } catch (const std::exception& e) {
            if (guarda)
                MostraMissatge(QString::fromStdString(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
        }
    }
    if (!guarda)
        return;
    // F2 closes the dialog with mrCancel whatever the action did. Another button closes it with
    // mrOk only if the definition left a temporary correspondence file name or
    // "{CierraVentanaLista}" as "S"; otherwise the dialog stays open for a further action.
    if (Sender == BotoF2) {
        done(mrCancel);
    } else if (!opcions.fBuscaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}")).toString().isEmpty()
               || opcions.fBuscaValorOpcio(L("{CierraVentanaLista}")).toString() == L("S")) {
        done(mrOk);
    }
    if (Sender == SpeedBotoConfig)
        if (auto* i = InfoImpressora())
            i->DialegConfigImpressora();
}

void TZ72LISRF::BotoINTEnter()
{
    if (DefinicioFinestraActual)
        DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
}

void TZ72LISRF::BotoINTMouseEnter()
{
    // Only the accept picture arms the flag; with another picture the first mouse click acts at
    // once.
    if (BotoINT->TipusImatge() == tBoto_INT_Aceptar)
        fBotoINTAcabatEnfocarAmbRata = true;
}

void TZ72LISRF::BotoINTMouseLeave() { fBotoINTAcabatEnfocarAmbRata = false; }

namespace {
// The last question control in tab order (the prompt for a field prompt's edit).
QWidget* DarrerControl(QWidget* parPanell)
{
    QWidget* darrer = nullptr;
    // The focus chain is circular, so the walk starts after the panel and ends on returning to it.
    // The last widget inside the panel that is enabled, takes Tab and is not hidden wins;
    // isVisibleTo makes this work before the window is shown. With no such widget the answer is
    // null.
    for (QWidget* w = parPanell->nextInFocusChain(); w && w != parPanell; w = w->nextInFocusChain()) {
        if (!parPanell->isAncestorOf(w) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(parPanell->window()))
            continue;
        darrer = w;
    }
    return darrer;
}
}  // namespace

void TZ72LISRF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    QWidget* darrer = FinestraOpcions ? DarrerControl(FinestraOpcions) : nullptr;
    // Enter on the last question moves to the Enter button instead of acting, so a second Enter is
    // needed to run it. Key set to 0 marks the key as used; Enter on any other control goes on to
    // the base class.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && enfocat && darrer && enfocat == darrer) {
        BotoINT->setFocus();
        Key = 0;
        return;
    }
    // Backspace on the Enter button is the way back to the last question. When that control sits
    // inside a tZ72Preg, the question itself is asked to take the focus rather than its inner
    // edit.
    if (Key == Qt::Key_Backspace && enfocat == BotoINT && darrer && darrer->isEnabled()) {
        if (auto* preg = qobject_cast<tZ72Preg*>(darrer->parentWidget()))
            preg->SetFocus();
        else
            darrer->setFocus();
        Key = 0;
        return;
    }
    TZ72FinestraAmbBotonsF::FormKeyDown(Key, Shift);
}

void TZ72LISRF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // The base fills in its changes first, so the definition has the last word on each button.
    TZ72FinestraAmbBotonsF::PreparaModificacions(parModificacions);
    if (DefinicioFinestraActual)
        DefinicioFinestraActual->fPreparaBotons(parModificacions);
}

void TZ72LISRF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // The definition applies the changes in place of the base class. Until Prepara has set one,
    // nothing is applied.
    if (DefinicioFinestraActual)
        DefinicioFinestraActual->AplicaBotons(parModificacions);
}

bool TZ72LISRF::eventFilter(QObject* watched, QEvent* e)
{
    // The filter only observes: the events go on to the base class, so the button still reacts to
    // them itself.
    if (watched == BotoINT) {
        if (e->type() == QEvent::FocusIn)
            BotoINTEnter();
        else if (e->type() == QEvent::Enter)
            BotoINTMouseEnter();
        else if (e->type() == QEvent::Leave)
            BotoINTMouseLeave();
    }
    return TZ72FinestraAmbBotonsF::eventFilter(watched, e);
}

void TZ72LISRF::ColocaControls()
{
    const int altInfo = InfoImpre->height();
    // Laid out from the bottom up. In a window 300 high with buttons of 30 and a control of 22,
    // the buttons start at 268, the control at 244, and the bevel runs from 4 to 241. The question
    // panel is not moved here; FormCreate places it from the bevel.
    const int top = height() - BotoESC->height() - 2;
    Requadre->setGeometry(4, 4, width() - 5, height() - 4 - altInfo - BotoESC->height() - 7);
    InfoImpre->setGeometry(Requadre->x(), top - 2 - altInfo, Requadre->width() - 2, altInfo);
    // The picture buttons follow each other along the bar's left end; the designer button after them.
    int x = 2;
    for (tZ72SpeedButton* b : {SpeedBotoConfig, BotoIdioma, BotoMembret, BotoPautat}) {
        b->setGeometry(x, top, BotoESC->width(), BotoESC->height());
        x += BotoESC->width();
    }
    BotoConfig->move(x + 8, top);
}

void TZ72LISRF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraAmbBotonsF::resizeEvent(e);
    if (InfoImpre != nullptr && Requadre != nullptr)
        ColocaControls();
}

bool TZ72LISRF::Prepara(tZ72LISRDef* parDefinicio, int parCodi, int parAjuda, const tZ72Opcions& parOpcions)
{
    // The class name is compared in lower case. Only the button is disabled; its letterhead option
    // is still sent, because OpcionsBotonsImatge leaves it out only for a hidden button.
    if (parDefinicio->NomClasse().toLower() == L("tz72correspondencialista"))
        BotoMembret->setEnabled(false);
    // The title of the operation loses its '&' shortcut marks, "&Clientes" becoming "Clientes".
    // "CaptionVentana" is applied afterwards and so wins over it.
    if (parCodi != 0 && OnDonaTitolOperacio)
        setWindowTitle(OnDonaTitolOperacio(parCodi).remove(QLatin1Char('&')));
    if (parOpcions.ExisteixOpcio(L("CaptionVentana")))
        setWindowTitle(parOpcions.fBuscaValorOpcio(L("CaptionVentana")).toString());
    setProperty("HelpContext", parAjuda);
    parDefinicio->ConstrueixFormulari(FinestraOpcions, parOpcions);
    // The height follows the panel as the questions left it, and the window moves up by what it
    // grew, so its lower edge stays put: from 300 high at y 500, a panel of 285 gives 400 high at
    // y 400.
    const int alcadaAbans = height();
    const int nova = FinestraOpcions->height() + 115;
    resize(width(), nova);
    move(x(), y() - (nova - alcadaAbans));
    // From here the window owns the definition and deletes it. The button refreshes below need it
    // set, since the overrides pass their work on to it.
    DefinicioFinestraActual = parDefinicio;

    // The user's set for printer 2 or 3 goes first and the single options after it, so an explicit
    // tray, language or ruled paper overrides the user's setting. A tray or language of 0 means
    // not given.
    const int numImpressora = parOpcions.fBuscaValorOpcio(L("{NumeroImpresoraDefUsu}")).toInt();
    if (numImpressora == 2 || numImpressora == 3) {
        if (auto* i = InfoImpressora())
            numImpressora == 2 ? i->ActivaSegonsPropietats2Usuari() : i->ActivaSegonsPropietats3Usuari();
        MostraPropietatsImpressoraUsuari(numImpressora);
    }
    const int safata = parOpcions.fBuscaValorOpcio(L("{NumeroBandeja}")).toInt();
    if (safata != 0 && Impressora())
        Impressora()->SelectPaperBin(safata);
    const int idioma = parOpcions.fBuscaValorOpcio(L("{NumeroIdioma}")).toInt();
    if (idioma != 0)
        BotoIdioma->SetTipusImatge(ImatgeIdioma(idioma));
    if (parOpcions.ExisteixOpcio(L("{Pautado}"))) {
        const QString p = parOpcions.fBuscaValorOpcio(L("{Pautado}")).toString();
        // "D" and "N" both show the blank picture; any other value, even an empty one, shows ruled
        // paper.
        BotoPautat->SetTipusImatge(p == L("D") || p == L("N") ? tBoto_PautatBlanc : tBoto_Pautat);
    }
    RefrescaBotonsSegonsPosicio();
    // A report without preview has its Enter button disabled: the focus it had would fall on a
    // picture button, where End would do nothing. The dialog itself takes it, so End prints.
    if (!BotoINT->isEnabled() && !FinestraOpcions->isAncestorOf(focusWidget())) {
        setFocus(Qt::OtherFocusReason);
        // Refreshed again because the focus has just moved and the buttons depend on the position.
        RefrescaBotonsSegonsPosicio();
    }

    // At most one direct action runs, the first found in this order. It goes through the same
    // click as the user's, and nothing of the window is touched afterwards because the click may
    // have destroyed it.
    if (parOpcions.ExisteixOpcio(L("{PreviewDirecto}"))) {
        BotoFIN->SetTipusImatge(tBoto_INT_Pantalla);
        BotonsClick(BotoINT);
        return false;
    }
    if (parOpcions.ExisteixOpcio(L("{ImpresionDirecta}"))) {
        BotoFIN->SetTipusImatge(tBoto_FIN_Impres);
        BotonsClick(BotoFIN);
        return false;
    }
    if (parOpcions.ExisteixOpcio(L("{CorrespondenciaDirecta}"))) {
        BotoF2->SetTipusImatge(tBoto_F2_EMailFax);
        // BotonsClick ends F2 with mrCancel, so a direct correspondence answers mrCancel even when
        // it went well.
        BotonsClick(BotoF2);
        return false;
    }
    return true;
}

int MostraLlistat(const tZ72ClasseLlista& parClasse, int parCodi, int parAjuda, const tZ72Opcions& parOpcions)
{
    if (parClasse.EsBuida())
        return mrCancel;
    TZ72LISRF* finestra = CreaFinestra<TZ72LISRF>(parCodi, tZ72Opcions());
    QPointer<TZ72LISRF> guarda(finestra);
    int resultat = mrCancel;
    try {
        // The opener's options go to Prepara, not to the window's constructor. After a direct
        // action the result is the one a click left through done(); if the window is already gone,
        // mrCancel stands.
        tZ72LISRDef* def = parClasse.CreaObjecte(finestra);
        if (finestra->Prepara(def, parCodi, parAjuda, parOpcions) && guarda)
            resultat = finestra->exec();
        else if (guarda)
            resultat = finestra->result();
    } catch (...) {
        // The guard keeps a window that has already been destroyed from being deleted twice; the
        // exception then goes on to the caller.
        delete guarda.data();
        throw;
    }
    delete guarda.data();
    return resultat;
}

int MostraLlistatSenseOpcions(const tZ72ClasseLlista& parClasse, int parCodi, int parAjuda)
{
    return MostraLlistat(parClasse, parCodi, parAjuda, tZ72Opcions());
}

void InstallaFinestresLlistats()
{
    OnMostraConstructorExpressions = MostraConstructorExpressionsF;
    RegistraClasseLlista(ClasseLlista<tZ72EGPF>());
    tZ72MantMDIF::OnMostraLlistaEdicioGlobal = [](int codi, int ajuda, const tZ72Opcions& opcions) {
        // The options arrive as const, so a copy takes the title, which Prepara reads back as
        // "CaptionVentana".
        tZ72Opcions o = opcions;
        o.fPosaValorOpcio(L("CaptionVentana"), TextIdiomaOReserva(134, L("Listado de la Edición Global")));
        MostraLlistat(ClasseLlista<tZ72EGPF>(), codi, ajuda, o);
    };
}

void TornaUltimaLlista()
{
    // Does nothing without the global object or when the kept preview is not a tZ72PreviewLlista.
    auto* p = ExisteixGLOB() ? dynamic_cast<tZ72PreviewLlista*>(GLOB().FinestraPreview()) : nullptr;
    if (p == nullptr)
        return;
    // The document or its definition may be missing, or the definition's class empty; the preview
    // then continues with the base class tZ72LISRDef.
    auto* def = p->FDocument() ? dynamic_cast<tZ72LISRDef*>(p->FDocument()->ClasseDefLlista.get()) : nullptr;
    tZ72LISRDef::ContinuaPreviewAnterior(def && !def->Classe().EsBuida() ? def->Classe()
                                                                         : ClasseLlista<tZ72LISRDef>(QStringLiteral("tZ72LISRDef")));
}
