#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QScreen;

// Placement of the program's windows. They are designed for a 1024-pixel working area: MDI
// children are centred in the space the main window's left panel and bottom bar leave, and
// dialogs, processes and lists are aligned to the right edge of the 1024 area.

// Frame, edge, caption and menu sizes of the desktop. The window manager reports frames only
// once a window is shown, so the classic desktop's sizes stand in; the shell may set others.
struct MetriquesSistema {
    int marcX = 4;  // sizing frame
    int marcY = 4;
    int marcDialegX = 3;  // dialog frame
    int marcDialegY = 3;
    int voraX = 2;  // 3-D edge
    int voraY = 2;
    int alcadaTitolPetit = 17;  // small caption
    int alcadaMenu = 19;
};

// What the placement rules need of the main window; the shell reports it.
struct EstatFinestraPrincipal {
    QRect marc;     // outer rectangle on the desktop
    QSize client;   // client area
    bool maximitzada = false;
    bool visible = false;
    int amplePanellSeparador = -1;  // width of "PanelV1024Separador" when it exists and shows
};

// A monitor's whole area and its work area (without panels and task bars).
struct Monitor {
    QRect geometria;
    QRect areaTreball;
};

// Everything the placement rules read, gathered once per question.
struct EntornPantalla {
    std::optional<EstatFinestraPrincipal> principal;
    Monitor monitor;   // the main window's monitor; the first one without a main window
    Monitor pantalla;  // the primary screen
    bool ajudaAcoblada = false;        // the help window is docked in the main window
    bool programaComplement = false;   // running as an add-on of another program
    bool complementRestaurat = false;  // the add-on was started with "/RESTAURADA"
    bool estilVisual = true;
    bool barraTasquesAmbPosicio = true;  // the desktop reports where its task bar is
    bool barraTasquesAutoAmagada = false;
    MetriquesSistema metriques;
};

// Slots the shell fills: the main window's state (nullopt while there is none) and whether the
// help window is docked.
void SetFinestraPrincipalProvider(std::function<std::optional<EstatFinestraPrincipal>()> provider);
void SetAjudaAcobladaProvider(std::function<bool()> provider);
void SetMetriquesSistema(const MetriquesSistema& metriques);
// Replaces the whole environment (tests, or a shell that gathers it itself); empty restores the
// default, which asks the slots above, the screens and the command line.
void SetEntornPantallaProvider(std::function<EntornPantalla()> provider);
EntornPantalla DonaEntornPantalla();

// True when an argument (upper-cased, first 11 characters) is "/RESTAURADA".
bool ArgumentsDemananRestaurada(const QStringList& arguments);

int AmpladaBasePantalla();
int DonaAmpladaFinestra1024();
int DonaAlcadaFinestra768();
int DonaAjustVerticalMarc();
bool EsPantallaEstreta();
// The monitor of the active window, or the main window's (first) when the active window is the
// help window or the log-in dialog; nullptr without a GUI application.
QScreen* DonaMonitorPrincipal();
int DonaVoraHoritzontal();
int DonaVoraVertical();
int DonaAjustBarraTasques();
bool FinestraPrincipalMaximitzada();
int DonaAlcadaBarraInferior();
int DonaTopFinestraMDI();
int DonaAlcadaFinestraMDI();
int DonaAmpladaClientPrincipal();
int DonaAmpladaPanellEsquerre();
int DonaLeftFinestraMDI(int amplada);
int DonaAlcadaMaximaDialeg();

// Border kinds of a dialog window.
enum VoraDialeg { vdCap = 0, vdDialeg = 1, vdRedimensionable = 2 };
int DonaLeftDialeg(int ampladaClient, int vora);
int DonaTopDialeg(int alcadaClient, int vora);
// The client area's top-left of a dialog of that client size centred on the main window (on the
// work area without one), kept inside the work area.
QPoint DonaPosicioDialegCentrat(QSize client, int vora);

// An open window as the shell reports it to RecolocaFinestres.
struct FinestraOberta {
    bool fillMDI = false;
    QString classe;   // class name of a top-level window ("TZ72TRARF", "TZ72LISRF"...)
    int amplada = 0;  // outer width of an MDI child
    QSize client;     // client area of a top-level window
    int vora = vdCap;
    // Moves the window; height -1 keeps the current height.
    std::function<void(int left, int top, int height)> coloca;
};

// Re-places the MDI children and the process and list windows (centred on the main window) after
// the main window changed size; nothing without a main window.
void RecolocaFinestres(const std::vector<FinestraOberta>& finestres);
