#pragma once
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Empreses.h"

#include <QEvent>
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>

class QObject;
class tZ72BDLock;
namespace dal {
class Connection;
}

// Framework messages. Each travels as a tZ72MissatgeEvent of type QEvent::User + its number.
// To the main window:
inline constexpr int WM_RefrescaBarraEstat = 0x464;   // refresh the status bar
inline constexpr int WM_ExecutaOperacio = 0x465;      // run the operation code of WParam as its menu entry
inline constexpr int WM_MostraMissatge = 0x466;       // show text WParam with caption LParam
inline constexpr int WM_PreguntaMissatge = 0x467;     // yes/no question WParam, caption LParam; Resultat mrYes/mrNo
inline constexpr int WM_ObreFinestraInici = 0x469;    // open the user's start window
inline constexpr int WM_ObreAgenda = 0x46A;           // open the agenda
inline constexpr int WM_CanviFinestraPreview = 0x46C; // the preview window changed
inline constexpr int WM_BDEmpresaNoCreada = 0x474;    // company database not created (WParam: text id)
inline constexpr int WM_ActualitzaPrograma = 0x47A;   // start the program update
inline constexpr int WM_BuscaCorreuPendent = 0x47B;   // look for pending mail
// To MDI children:
inline constexpr int WM_ObraTaules = 0x5F4;           // open your tables on the new company
inline constexpr int WM_TancaTaules = 0x5F5;          // close your tables now
inline constexpr int WM_PotTancarTaules = 0x5F6;      // may you close? Resultat non-zero: yes

// A framework message as a Qt event. The receiver sets Resultat when the message asks something.
class tZ72MissatgeEvent : public QEvent {
public:
    explicit tZ72MissatgeEvent(int parNumero, const QVariant& parWParam = QVariant(),
                               const QVariant& parLParam = QVariant());
    static QEvent::Type Tipus(int parNumero) { return QEvent::Type(QEvent::User + parNumero); }
    int Numero() const { return int(type()) - int(QEvent::User); }
    QVariant WParam;
    QVariant LParam;
    qint64 Resultat = 0;
};

// Start options from the command line.
enum tZ72OpcioInici {
    OpcioContab = 0x1,  // "/CONTAB:..."
    OpcioCopia = 0x2,   // "/COPIA:...": unattended backup start
};
using tZ72OpcionsInici = QFlags<tZ72OpcioInici>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72OpcionsInici)

// State of the macro recorder.
enum tZ72MacrosEstat { tme_Inactiu, tme_Reprodint, tme_Gravant };

// Buttons of a framework question (OnMostraMissatge); combine with |.
enum tZ72BotoMissatge {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
};

// The one global state of the program: who the program is, who works, which company is open,
// the main thread's database context, and the hooks through which the product and the window
// shell plug in. Exactly one exists while a tZ72GLOBInstancia lives; reach it with GLOB().
class tZ72GLOB {
public:
    tZ72GLOB();
    ~tZ72GLOB();
    tZ72GLOB(const tZ72GLOB&) = delete;
    tZ72GLOB& operator=(const tZ72GLOB&) = delete;

    // The main thread's database context; created first, owned. Its identity holds the product
    // name and codes below.
    std::unique_ptr<tZ72DadesDeThread> ThreadPrincipal;
    // The logged-in user's own lock ("user in use" between workstations); released before the
    // main context goes.
    std::unique_ptr<tZ72BDLock> LockUsuariPerThreadPrincipal;

    // Product identity (kept in ThreadPrincipal's identity so the context names its databases
    // and tables by it). SetPrograma also gives the name to captions (SetNomPrograma).
    QString Programa() const;
    void SetPrograma(const QString& valor);
    QString Programa2() const;
    void SetPrograma2(const QString& valor);
    QString Programa2B() const;
    void SetPrograma2B(const QString& valor);
    QString RevisioProgramaAny() const;
    void SetRevisioProgramaAny(const QString& valor);
    // Appends the product's company tables to a dictionary (OnInicialitzaDefinicioTaulesEmpresa).
    void SetOnInicialitzaDefinicioTaulesEmpresa(const tZ72HookTaulesEmpresa& hook);

    QString NomInstalador;
    QString DataCompilacioPrograma = QStringLiteral("03/01/19");  // "dd/mm/yy"
    bool EsProgramaHistoric = false;
    QString VerDat = QStringLiteral("16.A00I");  // data version: 4-char major, 3-char minor
    QString VerDatFYRMOLA;
    bool AdmetMySql = true;
    tZ72OpcionsInici Opcions;
    // The command-line parameters (without the program), recorded by the program entry; when
    // empty the application's own arguments are read.
    QStringList ParametresLiniaComandes;

    // Look of edit and inactive fields; colours as 0x00BBGGRR.
    QString EdicioFontName = QStringLiteral("QuenterbolixFX8");
    int EdicioFontSize = 9;
    quint32 EdicioFonsColor = 0x00FFFFFF;
    quint32 EdicioFontColor = 0x00000000;
    quint32 InactiuFonsColor = 0x00E1FFFF;
    quint32 InactiuFontColor = 0x00000000;
    QStringList LlistaColorsPersonalitzats;

    tZ72MacrosEstat MacrosEstat = tme_Inactiu;
    int PosicionamentCalculadoraTop = std::numeric_limits<int>::max();
    int PosicionamentCalculadoraLeft = std::numeric_limits<int>::max();
    bool UsuarioCambioFechaAutomatico = false;
    bool EuroDades = true;
    int DecimalsMoneda = 2;
    bool HintAPreviewActiu = false;
    bool SemaforImpedirDestruccioFillaMDI = false;
    bool SemaforObrintFinestra = false;
    // Last worker and company used by the payroll reports; Null again at every company change.
    QVariant UltimWBTRAoWBEMPusataInformes;
    QVariant UltimWBTRAusataInformes;
    QVariant UltimWBEMPusataInformes;

    // Group name of the rights loaded last (CarregaDretsAcces); the rights object itself comes
    // with the access-rights step, reached through OnCarregaDretsAcces.
    QString NomGrupAcces;

    // Properties.
    bool EsSupervisor() const;  // real supervisor, or rights group "Supervisor": company-level work
    // The installation's own supervisor (U_SUPER "S") only: what acts on the whole installation
    // (common databases, other users' passwords and marks, built-in groups, others' terminals).
    bool EsSupervisorReal() const;
    QString LUsuari() const;
    QString NomUsuari() const;
    QDateTime DataUsuari() const;
    void SetDataUsuari(const QDateTime& valor);

    // The open report preview window (none: nullptr); setting it posts WM_CanviFinestraPreview.
    QObject* FinestraPreview() const { return fFinestraPreview.data(); }
    void SetFinestraPreview(QObject* valor);

    // --- Hooks of the framework (empty until start-up fills them) ---
    // A question by text id with a button set (tZ72BotoMissatge) and a default button (mr...);
    // answers a ModalResult. Empty: questions are not asked.
    std::function<int(int parIdText, int parBotons, int parBotoDefecte)> OnMostraMissatge;
    // Progress of a long operation (position, maximum).
    std::function<void(int parPosicio, int parMaxim)> OnMostraProgres;
    // Called before a window or a long operation opens.
    std::function<void()> OnObreFinestra;

    // --- Hooks of the product ---
    // Fills a new company database; false refuses the new company.
    std::function<bool(tZ72DefTaules& parTaules, dal::Connection& parConnexio, int parExercici)>
        OnInicialitzaTaulesEmpresa;
    // Called with the global state after the user changed the working date.
    std::function<void(tZ72GLOB& parGlob)> OnSetDataPrograma;
    // The product's chain of data-upgrade steps for an older company database (connection,
    // whether messages may be shown); 0 or 1 success, 2 or more failure.
    std::function<tZ72VerDades_ResultatTransformacio(dal::Connection& parConnexio, bool parPotMostrarMissatges)>
        OnTransformaDadesVersio;

    // --- Hooks of the rights and window steps still to come (defaults in brackets) ---
    // Loads the rights of a group; declares the framework's operations first when no add-on
    // runs. [nothing: only NomGrupAcces is set]
    std::function<void(const QString& parGrup)> OnCarregaDretsAcces;
    // The user's access group in the open company. ["Predeterminado"]
    std::function<QString()> OnDonaGrupAccesUsuari;
    // After a save failed on a lost connection of the main context (its common database, or its company's
    // with parEmpresa): fills parMotiu with what to tell (the connection lost, parQue not saved) and, when
    // the person asks for it, connects again. True once connected again: the caller repeats the save.
    // [false: parMotiu untouched]
    std::function<bool(const QString& parQue, bool parEmpresa, QString* parMotiu)> OnOfereixReconnexioDesant;
    // Applies the stored extra-field structures to a context's dictionary. [nothing]
    std::function<void(tZ72DadesDeThread& parContext)> OnAplicaEstructuraCampsExtra;
    // Whether the main window is visible. [false]
    std::function<bool()> OnFinestraPrincipalVisible;
    // Brings an MDI child to the front. [nothing]
    std::function<void(QObject* parFilla)> OnPortaAlDavant;
    // Closes an MDI child as the user would (it may refuse and stay). [the object is deleted]
    std::function<void(QObject* parFilla)> OnTancaFillaMDI;
    // The computer's network name; raising counts as unreadable. [QSysInfo::machineHostName]
    std::function<QString()> OnDonaNomOrdinador;
    // Whether the logged-in user has operation parTag (any level but none) in the company of that
    // year and number: his group in that company, not the one open. Back ends that act on another
    // company than the open one ask it through TeDretEnAltraEmpresa. [none]
    std::function<bool(const QString& parExercici, const QString& parNumEmpresa, qint32 parTag)> OnTeDretEnEmpresa;

    // The main window (none: nullptr). Framework messages for it go there.
    void SetFinestraPrincipal(QObject* parFinestra) { fFinestraPrincipal = parFinestra; }
    QObject* FinestraPrincipal() const { return fFinestraPrincipal.data(); }
    // The MDI children in creation order; the shell registers each child when it opens.
    // A destroyed child drops out on its own.
    void RegistraFillaMDI(QObject* parFilla);
    void DesregistraFillaMDI(QObject* parFilla);
    QList<QObject*> FillesMDI() const;

    // Sends a framework message to the main window now; answers the receiver's Resultat (0
    // without a main window).
    qint64 EnviaMissatgePrincipal(int parNumero, const QVariant& parWParam = QVariant(),
                                  const QVariant& parLParam = QVariant());
    // Posts a framework message to the main window (nothing without one).
    void PostaMissatgePrincipal(int parNumero, const QVariant& parWParam = QVariant(),
                                const QVariant& parLParam = QVariant());

    // Revision built from DataCompilacioPrograma: "03/01/19" gives "19.1.3".
    QString RevisioPrograma() const;

    // Company open/close protocol with the MDI children.
    void CreaEmpresa(const QString& parExercici, const QString& parNumEmpresa, const QString& parGrupDretsAccesActiu);
    void ObraEmpresa(const QString& parExercici, const QString& parNumEmpresa, bool parMostraAgendaSiCal,
                     bool parMostraFinestraPredefinida);
    bool PotTancarEmpresa();
    void TancaEmpresa(bool parRefrescaDretsAccesiBotons);
    void TancaFinestresDepenentsEmpresa();
    bool EsborraEmpresa(const QString& parExercici, const QString& parNumEmpresa);

    // User's row: working date and the active mark; skipped without an open common connection.
    void GravaDataUsuari();
    void MarcaUsuariActiu(const QString& parUsuari, bool parActiu);

    // Whether the open company of that context has images and attachments switched on.
    bool ImatgesiAnexosActivat(tZ72DadesDeThread* parThread) const;
    // The main context's connection for a dictionary table by its database kind; nullptr for
    // any other kind.
    dal::Connection* DonaConnexio(int parNTaula);

    void CarregaDretsAcces(const QString& parGrup);
    void RefrescaDretsAccesiBotons(const QString& parGrup);
    // The logged-in user's own access group: closing or deleting the open company reloads it,
    // never a fixed group.
    QString GrupAccesUsuari() const;
    void AplicaEstructuraCampsExtra(tZ72DadesDeThread& parContext);

private:
    // The users with pending stock rows in the company (KDMOV), trimmed.
    static QStringList UsuarisMovimentsPendents(dal::Connection& parEmpresa);
    // Whether no workstation has a session of the user open now (its lock is free).
    bool SessioAcabada(const QString& parUsuari);

    QPointer<QObject> fFinestraPreview;
    QPointer<QObject> fFinestraPrincipal;
    QList<QPointer<QObject>> fFillesMDI;
};

// The global state; raises Exception when no tZ72GLOBInstancia lives.
tZ72GLOB& GLOB();
bool ExisteixGLOB();

// Creates the global state for its lifetime: the program entry holds one, each test its own.
class tZ72GLOBInstancia {
public:
    tZ72GLOBInstancia();
    ~tZ72GLOBInstancia();
    tZ72GLOBInstancia(const tZ72GLOBInstancia&) = delete;
    tZ72GLOBInstancia& operator=(const tZ72GLOBInstancia&) = delete;
    tZ72GLOB& operator*() const { return *fGlob; }
    tZ72GLOB* operator->() const { return fGlob.get(); }

private:
    std::unique_ptr<tZ72GLOB> fGlob;
};

// The right of operation parTag in a company (year, number) other than the one parContext has
// open: the installation's supervisor has it in every company; anyone else as the global state's
// OnTeDretEnEmpresa answers, and has none without that hook or a global state.
bool TeDretEnAltraEmpresa(const tZ72DadesDeThread& parContext, const QString& parExercici,
                          const QString& parNumEmpresa, qint32 parTag);

// The add-on program running inside this one; always empty (nothing sets it).
QString ProgramaComple();

// Company switches of a context: languages ("KD"/"YF" with I_IDIOMAS "S") and document
// language n (0..6, setting "I_IDIOMA<n>" not blank).
bool EmpresaAmbIdiomes(tZ72DadesDeThread* parThread);
bool IdiomaDocumentActiu(tZ72DadesDeThread* parThread, int n);
