#pragma once
// The program's help viewer: the answers the program's help calls get, the routing of a context
// request to the right help window, the contents window, F1 everywhere, the user guide, and the
// help links that run a program operation and point at a control of the window it opens.
#include "Z72.Help.Dades.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;
class TZ72HELP3F;

// Help commands of the compiled-help interface; only the context command is acted upon.
inline constexpr int HH_DISPLAY_TOPIC = 0x00;
inline constexpr int HH_DISPLAY_TEXT_POPUP = 0x0E;
inline constexpr int HH_HELP_CONTEXT = 0x0F;
inline constexpr int HH_CLOSE_ALL = 0x12;
inline constexpr int HH_ALINK_LOOKUP = 0x13;
inline constexpr int HH_INITIALIZE = 0x1C;
inline constexpr int HH_UNINITIALIZE = 0x1D;

class THTMLQ8HelpViewer : public QObject {
    Q_OBJECT
public:
    explicit THTMLQ8HelpViewer(const TDadesHelp& parDades, QObject* parent = nullptr);
    ~THTMLQ8HelpViewer() override;

    TDadesHelp DadesHelp;
    int FViewerID = 0;
    bool FInitialized = false;
    int FInitializedCookie = 0;
    QString Q8ViewerName;

    QString GetViewerName() const { return Q8ViewerName; }
    int UnderstandsKeyword(const QString&) const { return 1; }
    QStringList GetHelpStrings(const QString& parKeyword) const;
    bool CanShowTableOfContents() const { return true; }
    // Opens the contents window; modal in the program, not in tests.
    void ShowTableOfContents(bool parModal = true);
    void ShowHelp(const QString& parKeyword);
    void NotifyID(int parId) { FViewerID = parId; }
    void SoftShutDown();
    void ShutDown();
    bool UnderstandsTopic(const QString&) const { return true; }
    void DisplayTopic(const QString& parTopic);
    bool UnderstandsContext(int, const QString&) const { return true; }
    void DisplayHelpByContext(int parContext, const QString& parFitxer);
    QString GetHelpFile(const QString& parNom) const;
    // The user guide (the contents window).
    void CridaGuiaUsuari();
    // Help on a context, as the program's help asks for it.
    void CridaHelpContext(int parContext);

private:
    void inicialitza();
};

// The single viewer, or none before start-up made it.
THTMLQ8HelpViewer* VisorAjudaPrograma();

// Routes a help command; only HH_HELP_CONTEXT acts. parFormaActiva: the active form (the
// application's when none is given). Always 0.
int CallHtmlHelp(int parComanda, const QString& parFitxer, int parContext, QWidget* parFormaActiva = nullptr);

// The help context of a control: its own, else its parents'; a framework window without one takes
// the help of the menu item that opens it.
int ContextAjudaControl(const QWidget* parControl);
// F1 on a control: the field's help hint first (when it has one and none is showing), else its
// help page.
void MostraAjudaF1(QWidget* parControl);

// Follows an in-program help link ("#?tagmenu=..."): runs the menu item, then points the window.
void SegueixEnllacPrograma(const QString& parEnllac);
// Brings the form forward and selects page S, focuses control F or clicks button C.
void LocalitzaControlAjuda(QWidget* parForma, int parPagina, int parFocus, bool parRedimensiona, int parClick);
// Opens a web address (http and https only) in the system's browser.
void ObreNavegador(const QString& parAdreca);
// Tests put their own browser and program starter here.
extern std::function<void(const QString& parAdreca)> OnObreNavegador;
extern std::function<void(const QString& parPrograma, const QStringList& parArguments)> OnIniciaPrograma;

// Start-up: the help data of this run, the viewer, F1 everywhere, the hints, the hooks of the main
// window, the user's placement at login.
TDadesHelp DadesAjudaPrograma(const QString& parPrograma, const QString& parPrograma2, const QString& parComple,
                              const QString& parModul, const QString& parAnyRevisio, unsigned parIdioma);
void InstallaAjuda(const TDadesHelp& parDades);
// The end of the run: the help windows close and the help file is released.
void FinalitzaAjuda();
// Chapters of the help go to the print queue on the program's printer, as every document does (while a
// company is open; otherwise straight to the printer).
void InstallaImpressioCapitolsAjuda();
