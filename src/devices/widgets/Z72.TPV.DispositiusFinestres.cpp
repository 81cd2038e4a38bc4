/*
 * Fills the hook tables of the payment and device layers with functions that use windows: a
 * progress window around an exchange, message boxes, typed text and the event log. The hooks are
 * set once at start; from then on the other layers call them, and the login hook swaps the ports
 * and the scale from one user to the next. Shutdown ends the gateways and the scale before the
 * device layer itself. The last function builds a demo page for the amount display and does not
 * depend on the hooks.
 */
#include "Z72.TPV.DispositiusFinestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.RebutsTarja.h"
#include "Z72.TPV.TarjaUrbanaForms.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.FrameDisplay.h"

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The operation-in-progress window of a device exchange: its text follows the exchange, and its
// Cancel button marks the exchange cancelled (the exchange polls it while it waits).
class ProgresFinestra : public tZ72ProgresDispositiu {
public:
    // The parent is the active modal dialog when there is one, otherwise the active window, so the
    // progress window belongs to whatever started the exchange. It is shown with show() and not
    // exec(), so the constructor returns and the caller can run the exchange while the window
    // stays up.
    ProgresFinestra(const QVariant& parTitol, const QVariant& parTexte, bool parCancel)
        : fFinestra(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow())
    {
        fFinestra.setObjectName(QStringLiteral("TZ72OENPRF"));
        fFinestra.setWindowTitle(TexteOId(parTitol));
        fFinestra.setModal(true);
        auto* layout = new QVBoxLayout(&fFinestra);
        fEtiqueta = new QLabel(TexteOId(parTexte), &fFinestra);
        fEtiqueta->setObjectName(QStringLiteral("Texto"));
        fEtiqueta->setWordWrap(true);
        layout->addWidget(fEtiqueta);
        // Copies the label's text, already resolved by TexteOId, so the stored text and the shown
        // one agree before the first PosaTexte.
        fTexte = fEtiqueta->text();
        if (parCancel) {
            auto* boto = new tZ72Button(&fFinestra);
            boto->setObjectName(QStringLiteral("BotoCancelar"));
            boto->setText(Idioma().LlegeixText(5023));
            // A click only marks the exchange; the window stays until the hook that created it
            // returns.
            QObject::connect(boto, &QAbstractButton::clicked, &fFinestra, [this] { Cancela(); });
            layout->addWidget(boto);
        }
        fFinestra.resize(400, parCancel ? 160 : 127);
        fFinestra.show();
        fFinestra.raise();
        // Lets the window paint now, because the exchange that follows may keep this thread busy.
        QCoreApplication::processEvents();
    }
    void PosaTexte(const QString& parTexte) override
    {
        tZ72ProgresDispositiu::PosaTexte(parTexte);
        fEtiqueta->setText(parTexte);
    }
    void Mostra(bool parVisible) override { fFinestra.setVisible(parVisible); }

private:
    // A member, so the window closes when the object goes out of scope; it owns the label and the
    // button as its children.
    QDialog fFinestra;
    QLabel* fEtiqueta = nullptr;
};

// The first match wins: a mask with both OK and Yes gives bdAceptar, and so does a mask with
// neither.
int BotoDefecte(int parBotons)
{
    if (parBotons & BotoDispositiuOK)
        return bdAceptar;
    if (parBotons & BotoDispositiuSi)
        return bdSi;
    return bdAceptar;
}

}  // namespace

void InstallaDispositiusFinestres()
{
    tZ72HooksCobrament& cobrament = HooksCobrament();
    // The window lives just as long as proces runs. The returned true means that nobody cancelled,
    // not that the exchange succeeded.
    cobrament.OperacioEnProces = [](const QVariant& titol, const QVariant& texte, bool cancel,
                                    const std::function<void(tZ72ProgresDispositiu&)>& proces) {
        ProgresFinestra finestra(titol, texte, cancel);
        proces(finestra);
        return !finestra.Cancelat();
    };
    cobrament.IdentificaTarjaUrbana = &IdentificaTarjaUrbana;
    cobrament.SaldoTarjaUrbana = &SaldoTarjaUrbana;
    cobrament.ImprimeixRebut = [](const QString& definicio, const tZ72Opcions& opcions) {
        ImprimeixCopiaRebutTarja(definicio, opcions);
    };
    cobrament.Missatge = [](const QString& texte, int tipus, int botons, const QString& titol) {
        // A yes/no question defaults to No, so that a stray Enter never takes a charge whose
        // result is not known for collected.
        const int defecte = (botons & BotoDispositiuNo) ? bdNo : BotoDefecte(botons);
        return MostraMissatge(texte, tipus, botons, 0, titol, defecte);
    };
    InicialitzaTaulaPorts();
    tZ72HooksDispositius& h = HooksDispositius();
    h.TeclejaText = [](const QString& text) { ReprodueixMacroText(text); };
    h.SeleccionaTextFocus = [] {
        // The cast gives null when nothing has the focus or the focused control is not a line
        // edit; then nothing is selected.
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            edit->selectAll();
    };
    h.OperacioEnProces = [](int titol, int texte, const std::function<void()>& proces) {
        ExecutaOperacioEnProces(titol, texte, false, proces);
    };
    h.RegistraIncidencia = [](const QStringList& linies) {
        AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(), linies);
    };
    // The devices follow the user who logs in.
    HooksSessio().CarregaDispositiusUsuari = [] {
        // The loading below dereferences the main thread's data, so without it the hook leaves the
        // ports as they are.
        if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
            return;
        // An unattended start (accounting transfer, backup) drives no devices.
        if (GLOB().Opcions.testFlag(OpcioContab) || GLOB().Opcions.testFlag(OpcioCopia))
            return;
        // The order matters: the scale is ended and the old ports closed before the new user's
        // devices are loaded, and the scale starts only once they are known. A user without a
        // scale leaves it stopped.
        tZ72Bascula::Finalitza();
        TancaTotsElsPorts();
        // A reader already running is moved to the port opened now, so no restart is needed.
        CarregaDispositiusUsuari(GLOB().ThreadPrincipal.get(), GLOB().Programa2B(), GLOB().LUsuari());
        if (tZ72Bascula::HiHaBascula())
            tZ72Bascula::Inicialitza(qApp);
    };
}

void FinalitzaDispositiusFinestres()
{
    tZ72TarjaCredit::Finalitza();
    tZ72TarjaFidelitzacio::Finalitza();
    tZ72CaixoEfectiu::Finalitza();
    tZ72Bascula::Finalitza();
    FinalitzaDispositius();
}

QWidget* CreaPaginaDemoDisplay(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("paginaDemoDisplay"));
    auto* disposicio = new QVBoxLayout(pagina);
    auto* display = new TZ72FrameDisplay(pagina);
    display->setMinimumSize(600, 130);
    display->SetMostrarRellotge(true);
    display->Linea1->setText(QStringLiteral("CAFE CON LECHE"));
    display->Linea1Dreta->setText(QStringLiteral("1,40"));
    display->Linea2->setText(QStringLiteral("TOTAL"));
    display->Linea2Dreta->setText(QStringLiteral("12,85"));
    disposicio->addWidget(display);
    auto* rellotge = new QCheckBox(QStringLiteral("Reloj"), pagina);
    // Checked before the signal is connected, so this does not call the setter; the display's
    // clock was already switched on above.
    rellotge->setChecked(true);
    auto* texte = new QCheckBox(QStringLiteral("Texto"), pagina);
    texte->setChecked(true);
    auto* avis = new QLabel(QStringLiteral("Pulse el visor para abrir el cajón."), pagina);
    QObject::connect(rellotge, &QCheckBox::toggled, display, &TZ72FrameDisplay::SetMostrarRellotge);
    QObject::connect(texte, &QCheckBox::toggled, display, &TZ72FrameDisplay::SetMostrarDisplayTexte);
    // The label is also the connection's context, so the lambda is never called after the label is
    // gone.
    QObject::connect(display, &TZ72FrameDisplay::CalaixObert, avis,
                     [avis] { avis->setText(QStringLiteral("Cajón abierto.")); });
    disposicio->addWidget(rellotge);
    disposicio->addWidget(texte);
    disposicio->addWidget(avis);
    disposicio->addStretch();
    return pagina;
}
