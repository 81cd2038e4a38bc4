#include "Z72.TPV.DispositiusFinestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.FrameDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void InstallaDispositiusFinestres()
{
    InicialitzaTaulaPorts();
    tZ72HooksDispositius& h = HooksDispositius();
    h.TeclejaText = [](const QString& text) { ReprodueixMacroText(text); };
    h.SeleccionaTextFocus = [] {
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
        if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
            return;
        // An unattended start (accounting transfer, backup) drives no devices.
        if (GLOB().Opcions.testFlag(OpcioContab) || GLOB().Opcions.testFlag(OpcioCopia))
            return;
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
    rellotge->setChecked(true);
    auto* texte = new QCheckBox(QStringLiteral("Texto"), pagina);
    texte->setChecked(true);
    auto* avis = new QLabel(QStringLiteral("Pulse el visor para abrir el cajón."), pagina);
    QObject::connect(rellotge, &QCheckBox::toggled, display, &TZ72FrameDisplay::SetMostrarRellotge);
    QObject::connect(texte, &QCheckBox::toggled, display, &TZ72FrameDisplay::SetMostrarDisplayTexte);
    QObject::connect(display, &TZ72FrameDisplay::CalaixObert, avis,
                     [avis] { avis->setText(QStringLiteral("Cajón abierto.")); });
    disposicio->addWidget(rellotge);
    disposicio->addWidget(texte);
    disposicio->addWidget(avis);
    disposicio->addStretch();
    return pagina;
}
