/*
 * Runs a process as a modal question window. The MostraTractament functions build the window, have
 * a definition object fill its panel with questions, size the window to that panel, choose the
 * first focus and enter the modal loop. Button clicks pass through ExecutaBoto, which records
 * which button was pressed in the definition's OpcionsResposta and then either moves the focus or
 * runs the process. A result of 0 keeps the window open, while other results close it from the
 * confirm, F4, INI and FIN buttons. The window owns the definition, so the answers are copied out
 * before it is deleted.
 */
#include "Z72.Finestres.Tractament.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Tractament.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace {

// Option keys read by the opener: the first replaces the window title, the second names the
// question that gets the first focus.
const QString kCaptionVentana = QStringLiteral("CaptionVentana");
const QString kControlAEnfocar = QStringLiteral("{ControlAEnfocar}");

// A control of the question panel that can hold an answer: not a label, frame or panel.
bool EsControlPregunta(QWidget* w)
{
    // The last test compares the exact class, so a bare QWidget used as a container is rejected
    // while classes derived from it still count.
    return !qobject_cast<QLabel*>(w) && !qobject_cast<tZ72Marc*>(w) && !qobject_cast<tZ72Bevel*>(w) &&
           !qobject_cast<tZ72Descripcio*>(w) && w->metaObject() != &QWidget::staticMetaObject;
}

// Visibility is asked relative to the window, so the test also works before the window is shown,
// when the opener looks for the first focus. A null pointer answers false.
bool PotEnfocar(QWidget* w)
{
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
}

// The question controls of the panel that take the focus, in tab order.
QList<QWidget*> ControlsEnfocables(QWidget* parPanell)
{
    // Stays empty when the panel is null, so callers must check before taking the first or last
    // entry.
    QList<QWidget*> llista;
    if (!parPanell)
        return llista;
    // Qt's focus chain is a ring through the whole window: the walk starts after the panel and
    // ends on coming back to it.
    for (QWidget* w = parPanell->nextInFocusChain(); w && w != parPanell; w = w->nextInFocusChain()) {
        // The ring also passes through the button bar, which is outside the panel and must not be
        // listed.
        if (!parPanell->isAncestorOf(w) || llista.contains(w))
            continue;
        if (!PotEnfocar(w))
            continue;
        // A field prompt's inner edit stands for the prompt.
        QWidget* control = w;
        if (auto* preg = qobject_cast<tZ72Preg*>(w->parentWidget()))
            control = preg;
        // The second duplicate check is needed because w may have been replaced by its prompt: two
        // focusable children of one prompt give a single entry.
        if (!EsControlPregunta(control) || llista.contains(control))
            continue;
        llista.append(control);
    }
    return llista;
}

// The window's frame is hidden while a button works by moving it out of sight (hiding a modal
// dialog would end its modal loop).
class tAmagaFinestra {
public:
    explicit tAmagaFinestra(QWidget* parFinestra) : fFinestra(parFinestra) {}
    void Amaga()
    {
        // A second call must not save the off-screen position as the one to return to.
        if (fAmagada || !fFinestra)
            return;
        fPosicio = fFinestra->pos();
        fFinestra->move(-32000, -32000);
        fAmagada = true;
    }
    void Mostra()
    {
        if (!fAmagada || !fFinestra)
            return;
        fFinestra->move(fPosicio);
        fAmagada = false;
    }
    bool Amagada() const { return fAmagada; }

private:
    // Becomes null if the window is destroyed while the process runs, which turns Mostra into a
    // no-op.
    QPointer<QWidget> fFinestra;
    QPoint fPosicio;
    bool fAmagada = false;
};

}  // namespace

TZ72TRARF::TZ72TRARF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraAmbBotonsF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("TZ72TRARF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(534, 457);
    setMinimumSize(500, 200);
    QFont font(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    font.setPixelSize(12);
    setFont(font);

    Requadre = new tZ72Bevel(this);
    Requadre->setObjectName(QStringLiteral("Requadre"));
    Requadre->setGeometry(3, 3, 530, 415);
    // Keeps the frame beneath its siblings so that it does not cover the questions.
    Requadre->lower();
    FinestraOpcions = new QWidget(this);
    FinestraOpcions->setObjectName(QStringLiteral("FinestraOpcions"));
    FinestraOpcions->setGeometry(8, 8, 506, 377);
    FinestraOpcions->setAutoFillBackground(true);

    BotoConfig->hide();
    Boto2LinA->hide();
    Boto2LinB->hide();
    Boto2LinC->hide();
    Boto2LinD->hide();
    BotoF2->hide();
    BotoF4->hide();
    BotoANTERIOR->hide();
    BotoSEGUENT->hide();
    BotoINI->hide();
    BotoFIN->hide();
    BotoF3->setEnabled(false);

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    // Lets eventFilter see the confirm button receive the focus.
    BotoINT->installEventFilter(this);
}

TZ72TRARF::~TZ72TRARF()
{
    // The questions go before their definition, which their events refer to.
    delete FinestraOpcions;
    // Null makes ControlsEnfocables answer an empty list if the definition's destruction still
    // asks for the panel's controls.
    FinestraOpcions = nullptr;
    delete DefinicioFinestraTractamentActual;
    DefinicioFinestraTractamentActual = nullptr;
}

void TZ72TRARF::FormCreate()
{
    TZ72FinestraAmbBotonsF::FormCreate();
    setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9));
    resize(520, height());
    // F3 ends 8 pixels left of the confirm button, F1 one F3 further left.
    BotoF3->move(BotoINT->x() - 8 - BotoF3->width(), BotoF3->y());
    BotoF1->move(BotoF3->x() - BotoF3->width(), BotoF1->y());
    // Distances from the frame to the window's edges, measured after the change to width 520.
    // resizeEvent keeps them constant from here on.
    fMargeDretRequadre = width() - Requadre->geometry().right();
    fMargeBaixRequadre = height() - Requadre->geometry().bottom();
}

void TZ72TRARF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraAmbBotonsF::resizeEvent(e);
    // Zero means FormCreate has not measured the margins yet; resizing before that would place the
    // frame by meaningless distances.
    if (fMargeDretRequadre == 0)
        return;
    QRect r = Requadre->geometry();
    r.setRight(width() - fMargeDretRequadre);
    r.setBottom(height() - fMargeBaixRequadre);
    Requadre->setGeometry(r);
}

void TZ72TRARF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // The base class fills the changes first, so the definition works on top of them and has the
    // last word.
    TZ72FinestraAmbBotonsF::PreparaModificacions(parModificacions);
    if (DefinicioFinestraTractamentActual)
        DefinicioFinestraTractamentActual->fPreparaBotons(parModificacions);
}

void TZ72TRARF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // The base version is not called: applying the changes is left wholly to the definition, and
    // without one nothing is applied.
    if (DefinicioFinestraTractamentActual)
        DefinicioFinestraTractamentActual->AplicaBotons(parModificacions);
}

QWidget* TZ72TRARF::DarrerControlOpcions() const
{
    const QList<QWidget*> controls = ControlsEnfocables(FinestraOpcions);
    return controls.isEmpty() ? nullptr : controls.last();
}

// Enter on the last question moves to the confirm button and Backspace there moves back. Setting
// Key to 0 marks the key as used. Enter and the confirm button's Backspace never reach the base
// handler, even when no focus moved.
void TZ72TRARF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && enfocat) {
        QWidget* darrer = DarrerControlOpcions();
        // The focus sits on a prompt's inner edit, but DarrerControlOpcions answers the prompt
        // itself, so the edit is mapped to its prompt before comparing.
        QWidget* control = enfocat;
        if (auto* preg = qobject_cast<tZ72Preg*>(enfocat->parentWidget()))
            control = preg;
        if (darrer && control == darrer) {
            BotoINT->setFocus();
            Key = 0;
            return;
        }
        return;
    }
    if (Key == Qt::Key_Backspace && enfocat == BotoINT) {
        if (QWidget* darrer = DarrerControlOpcions()) {
            if (auto* preg = qobject_cast<tZ72Preg*>(darrer))
                preg->SetFocus();
            else
                darrer->setFocus();
            Key = 0;
        }
        return;
    }
    TZ72FinestraAmbBotonsF::FormKeyDown(Key, Shift);
}

bool TZ72TRARF::eventFilter(QObject* watched, QEvent* e)
{
    // The event is only observed, then passed on, so the button still takes the focus normally.
    if (watched == BotoINT && e->type() == QEvent::FocusIn)
        BotoINTEnter();
    return TZ72FinestraAmbBotonsF::eventFilter(watched, e);
}

void TZ72TRARF::BotoINTEnter()
{
    RefrescaBotonsSegonsPosicio();
}

void TZ72TRARF::BotoINTClick()
{
    // Stands for Cancel. ExecutaBoto has already put the window back in place when an exception
    // arrives here.
    int resultat = 2;
    try {
        resultat = tZ72TrarDef::ExecutaBoto(BotoINT);
    } catch (const std::exception& e) {
        // The process failed: the window closes with Cancel and the error is shown.
        done(2);
        MostraMissatge(QString::fromStdString(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    // With 0 the user stays in the window and can correct the answers or run again.
    if (resultat != 0)
        done(resultat);
}

void TZ72TRARF::BotoF4Click()
{
    const int r = tZ72TrarDef::ExecutaBoto(BotoF4);
    if (r != 0)
        done(r);
}

void TZ72TRARF::BotoINIClick()
{
    const int r = tZ72TrarDef::ExecutaBoto(BotoINI);
    if (r != 0)
        done(r);
}

void TZ72TRARF::BotoFINClick()
{
    const int r = tZ72TrarDef::ExecutaBoto(BotoFIN);
    if (r != 0)
        done(r);
}

void TZ72TRARF::Boto2LinAClick()
{
    // The result is ignored, so a two-line button does not close the window through it.
    tZ72TrarDef::ExecutaBoto(Boto2LinA);
}

void TZ72TRARF::Boto2LinBClick()
{
    tZ72TrarDef::ExecutaBoto(Boto2LinB);
}

void TZ72TRARF::BotoESCClick()
{
    done(2);
}

int tZ72TrarDef::ExecutaBoto(QObject* Sender)
{
    auto* boto = qobject_cast<QWidget*>(Sender);
    if (!boto)
        return 0;
    auto* finestra = qobject_cast<TZ72TRARF*>(boto->window());
    // The window is found from the button itself; without a definition there is nothing to run and
    // 0 leaves the window open.
    if (!finestra || !finestra->DefinicioFinestraTractamentActual)
        return 0;
    tZ72TrarDef* def = finestra->DefinicioFinestraTractamentActual;
    const bool esA = qobject_cast<tZ72Boto2Lin*>(boto) && boto->objectName() == QLatin1String("Boto2LinA");
    const bool esB = qobject_cast<tZ72Boto2Lin*>(boto) && boto->objectName() == QLatin1String("Boto2LinB");
    auto* speed = qobject_cast<tZ72SpeedButton*>(boto);
    const bool esF4 = speed && speed->TipusBoto() == tZ72TSB_F4;
    const bool esINI = speed && speed->TipusBoto() == tZ72TSB_INI;
    const bool esFIN = speed && speed->TipusBoto() == tZ72TSB_FIN;

    // This helper does not restore the window when it goes out of scope, so each path that keeps
    // the window open must call Mostra.
    tAmagaFinestra amaga(finestra);
    // F4 and the two-line buttons run with the window still in view.
    if (!esF4 && !esA && !esB)
        amaga.Amaga();
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    // All three flags are rewritten on each press, so none survives from an earlier one: F4 gives
    // S, N, N and a later confirm gives N, N, N.
    def->OpcionsResposta.fPosaValorOpcio(QStringLiteral("{PulsadoF4EnTratamiento}"), sn(esF4));
    def->OpcionsResposta.fPosaValorOpcio(QStringLiteral("{PulsadoBoto2LinAEnTratamiento}"), sn(esA));
    def->OpcionsResposta.fPosaValorOpcio(QStringLiteral("{PulsadoBoto2LinBEnTratamiento}"), sn(esB));
    if (esA)
        def->RefrescaBotonsSegonsPosicio();

    // INI goes to the first question. Only when no question can take the focus does it fall
    // through and run the process.
    if (esINI) {
        QWidget* primer = nullptr;
        const QList<QWidget*> controls = ControlsEnfocables(finestra->FinestraOpcions);
        if (!controls.isEmpty())
            primer = controls.first();
        if (primer) {
            if (auto* preg = qobject_cast<tZ72Preg*>(primer))
                preg->SetFocus();
            else
                primer->setFocus();
            amaga.Mostra();
            return 0;
        }
    }
    // FIN goes to the confirm button, and runs the process only when that button cannot take the
    // focus.
    if (esFIN && PotEnfocar(finestra->BotoINT)) {
        finestra->BotoINT->setFocus();
        amaga.Mostra();
        return 0;
    }
    int resultat = 0;
    try {
        resultat = def->ExecutaTractament();
    } catch (...) {
        // The window must be back on screen before the error travels on to the caller.
        amaga.Mostra();
        throw;
    }
    // A nonzero result leaves a hidden window out of sight, because the click handler closes it
    // next and it would otherwise flash up.
    if (resultat == 0)
        amaga.Mostra();
    return resultat;
}

// --- Openers ---

std::function<QString(int parCodi)> OnDonaTitolOperacio;

int MostraTractamentAmbResposta(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda,
                                tZ72Opcions& parRespostes, const tZ72Opcions& parOpcions)
{
    TZ72TRARF* finestra = CreaFinestra<TZ72TRARF>(parCodi, tZ72Opcions());
    // Tells afterwards whether the window still exists, since it could be destroyed during the
    // modal loop.
    QPointer<TZ72TRARF> guarda(finestra);
    int resultat = 2;
    try {
        tZ72TrarDef* def = parClasse(finestra);
        // The ampersand marks a menu shortcut and would show up literally in a title: "&Print"
        // becomes "Print". Code 0 has no operation title.
        if (parCodi != 0 && OnDonaTitolOperacio)
            finestra->setWindowTitle(OnDonaTitolOperacio(parCodi).remove(QLatin1Char('&')));
        if (parOpcions.ExisteixOpcio(kCaptionVentana))
            finestra->setWindowTitle(parOpcions.fBuscaValorOpcio(kCaptionVentana).toString());
        finestra->setProperty("HelpContext", parAjuda);
        // Set before the questions are built, so events raised while building already find the
        // definition. From here the window's destructor deletes it.
        finestra->DefinicioFinestraTractamentActual = def;
        def->ConstrueixFormulari(finestra->FinestraOpcions, parOpcions);
        // The window is to be 88 pixels taller than the panel. With a panel of 377 and a window of
        // 457 the growth is 377 + 88 - 457 = 8: the height becomes 465 and the window moves up 8.
        // A negative growth shrinks it and moves it down.
        const int creixement = finestra->FinestraOpcions->height() + 88 - finestra->height();
        finestra->resize(finestra->width(), finestra->height() + creixement);
        finestra->move(finestra->x(), finestra->y() - creixement);
        finestra->RefrescaBotonsSegonsPosicio();

        // First focus: the named question, else the first control in tab order.
        QWidget* enfocar = nullptr;
        if (parOpcions.ExisteixOpcio(kControlAEnfocar)) {
            const QString nom = parOpcions.fBuscaValorOpcio(kControlAEnfocar).toString();
            // Only direct children of the panel are matched, ignoring case; an unknown name falls
            // back to the first control.
            const auto fills = finestra->FinestraOpcions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* w : fills)
                if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0) {
                    enfocar = w;
                    break;
                }
        }
        if (!enfocar) {
            const QList<QWidget*> controls = ControlsEnfocables(finestra->FinestraOpcions);
            if (!controls.isEmpty())
                enfocar = controls.first();
        }
        if (enfocar) {
            if (auto* preg = qobject_cast<tZ72Preg*>(enfocar))
                preg->SetFocus();
            else if (enfocar->focusPolicy() != Qt::NoFocus && enfocar->isEnabled())
                enfocar->setFocus();
        }
        resultat = finestra->exec();
        // Answers are copied whatever the modal result, Cancel included. If the window is gone,
        // parRespostes keeps what the caller had in it.
        if (guarda && finestra->DefinicioFinestraTractamentActual)
            parRespostes = finestra->DefinicioFinestraTractamentActual->OpcionsResposta;
    } catch (...) {
        delete guarda.data();
        throw;
    }
    // The guard is null if the window was already destroyed, and deleting null does nothing.
    delete guarda.data();
    return resultat;
}

int MostraTractamentAmbOpcions(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda,
                               const tZ72Opcions& parOpcions)
{
    // Receives the answers and is dropped, for callers that need only the modal result.
    tZ72Opcions respostes;
    return MostraTractamentAmbResposta(parClasse, parCodi, parAjuda, respostes, parOpcions);
}

int MostraTractamentAmbAjuda(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda)
{
    return MostraTractamentAmbOpcions(parClasse, parCodi, parAjuda, tZ72Opcions());
}

int MostraTractament(const tZ72ClasseTractament& parClasse, int parCodi)
{
    return MostraTractamentAmbAjuda(parClasse, parCodi, 0);
}
