#pragma once
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QWidget;
class tZ72DadesDeThread;
class tZ72SpeedButton;
class tZ72DretsAcces;
struct tZ72DeficinioIcono;

using tZ72ArrayDeficinioIconos = QList<tZ72DeficinioIcono>;

// Set when the program is ending; layout and resize handling stop.
extern bool ProgramaAcabant;

// The framework's main window: the MDI frame of the program, its menu bar driven by operation
// codes, the status bar with the session, the function-key bar and the framework message table.
// Products derive their own main window from it and add their menu items.
struct tZ72ColocacioFinestraPrincipal;

class TZ72MainF : public QMainWindow {
    Q_OBJECT
public:
    explicit TZ72MainF(tZ72DadesDeThread& parPrincipal, QWidget* parent = nullptr);
    ~TZ72MainF() override;
    // Second construction step, called once by whoever creates the window after the most-derived
    // constructor has added its menu items (virtual calls work here): applies the buttons'
    // definitions, installs the shell hooks, lays out.
    virtual void Inicialitza();

    virtual void ExecutaOperacio(int parCodi, QObject* parControl = nullptr);
    bool ExecutaMenuPerTag(int parCodi, QObject* parControl);
    virtual void RecolocaBarres();
    // Framework definitions; products call the base then append.
    virtual void OnObteDefinicionsIconesBotonsPrograma(QString& parTextDefecte,
                                                       tZ72ArrayDeficinioIconos& parDefinicions) const;
    static QString CarregaIconesiShortCuts(const QString& parTextUsuari, QWidget* parForm);
    // The speed button (5 to 12) that opens the user's start window, chosen by the first two
    // characters ("01" to "08") of the user's stored button text parDesat as read (an invalid
    // variant when it could not be read: the default text parDefecte chooses); 0 for none.
    static int BotoInici(const QVariant& parDesat, const QString& parDefecte);

    // Menu building by operation code: caption DonaTextIdioma(code), QAction::data() = code (the
    // tag), objectName = parNom (the design name) when given. A null handler gives an item that
    // stays disabled with the status tip/tooltip "No disponible todavía" whatever the rights.
    using tAccioMenu = std::function<void(QObject* parControl)>;
    QMenu* AfegeixMenu(QMenu* parPare /*nullptr = menu bar*/, int parCodi, const QString& parNom = {});
    QAction* AfegeixOperacio(QMenu* parPare, int parCodi, tAccioMenu parAccio, int parHelp = 0,
                             const QString& parNom = {});
    // Captions of the menus and items again from the loaded language (the window is built
    // before the start-up loads it).
    void RefrescaTextsMenus();
    QMenu* MenuPerTag(int parCodi) const;     // a (sub)menu by its tag, nullptr when none
    QAction* AccioPerTag(int parCodi) const;  // first menu item with that tag in creation order
    QMdiArea* AreaMDI() const;
    tZ72DadesDeThread& Principal() const;

    void RefrescaBarraEstat();  // status bar from the session (0x464)
    QString fCadenaIconesUsuari;
    bool TancarProgramaSenseCapPregunta = false;
    int fWidthPeriode = 0, fWidthPeriodeBotonsAdalt = 0, fWidthARestarNomEmpresa = 0;

    // Buttons on the top bar (narrow screen) instead of the side panel.
    bool BotonsAdalt() const;
    // The F13-F16 help keys fit in the side panel.
    bool CabenBotonsAjuda() const;
    // The left panel that the docked help covers, in screen coordinates.
    QRect RectSeparadorAjuda() const;
    // The function-key button F5..F16 (nullptr outside the range).
    tZ72SpeedButton* BotoFuncio(int parTecla) const;
    // The label of key F5..F16 on the side panel (nullptr outside the range).
    QLabel* EtiquetaFuncio(int parTecla) const;
    QWidget* BarraEstat() const;       // the top bar
    QWidget* PanellFuncions() const;   // the side function-key panel
    QWidget* LogoFons() const;         // the logo centred in the MDI area
    // Status-bar height for this window's size (39 narrow, 48 wide, 31 on a small monitor).
    int AlcadaBarraEstat() const;

    // Hooks of subsystems built elsewhere: while empty, their items stay disabled
    // ("No disponible todavía").
    static std::function<void()> OnMostraMacrosFinestra;      // 1040
    static std::function<void()> OnMostraGuiaUsuari;          // 1060
    // The help: its placement written at close, the docked help placed again after the window
    // moved or laid itself out, and whether it is docked now.
    static std::function<void()> OnGravaPosicioAjuda;
    static std::function<void()> OnRecolocaAjuda;
    static std::function<bool()> OnAjudaAcoblada;
    static std::function<void()> OnMostraUltimesMillores;     // 1061
    static std::function<void()> OnMostraServeisiEines;       // 1062
    static std::function<void()> OnMostraInformacioPrograma;  // 1063
    static std::function<void()> OnMostraSuportSQL;           // logo, Shift+Alt+Ctrl click
    static std::function<void()> OnExecutaAssistenciaRemota;  // logo, right click
    // Goes to the record a kept preview's frozen link names (its table and key); while empty the
    // product's go-to hook opens it, when a preview is kept.
    static inline std::function<void(const QString& parTaula, const QVariant& parClau)> OnVesARegistrePreview;
    // Shows again the report preview kept from an earlier run (1050, visible only while one is kept).
    static inline std::function<void()> OnTornaUltimaLlista;
    // The product's own initial company data (1013); empty: the framework's window.
    static std::function<void()> OnMostraDadesInicials;
    // Plays the user's keyboard macro of key n (F5..F12) for a button of operation 1045.
    static std::function<void(int parTecla)> OnReprodueixMacroTecla;
    // Print jobs waiting in the print queue (none while there is no print queue).
    static std::function<int()> OnTreballsCuaImpressio;
    // Rebuilds the print-queue window after the print worker reported a change.
    static inline std::function<void()> OnRefrescaCuaImpressio;
    // The per-user access window (1014) and the company list (1033), filled by the reports' layer.
    static inline std::function<void()> OnMostraDretsAccesUsuari;
    static inline std::function<void()> OnMostraLlistaEmpreses;
    // The mail-queue processor is sending a message right now; filled by the mail subsystem.
    std::function<bool()> EnviantCorreu;
    // Tells the mail-queue processor to take no more messages.
    std::function<void()> AturaCorreu;
    // After the close's wait: a message still being sent is abandoned (and marked not sent).
    std::function<void()> AbandonaCorreu;
    // The mail-queue window (1046), filled by the mail subsystem.
    static inline std::function<void()> OnMostraCuaCorreu;
    // Accesorios > "Copia de Seguridad" (1041): set by the backup windows.
    static inline std::function<void()> OnMostraCopiaSeguretat;
    // Utilidades > "Duplicación de Datos" (1030), "Recuperación del Duplicado" (1031) and
    // "Reconstrucción Empresa" (1032): set by the duplicate and rebuild windows.
    static inline std::function<void()> OnMostraDuplicat;
    static inline std::function<void()> OnMostraRecuperaDuplicat;
    static inline std::function<void()> OnMostraReconstruccio;
    // The close waits for the mail queue at most this many times this long (milliseconds).
    int fEsperesCorreu = 100;
    int fMsEsperaCorreu = 100;
    // The keyboard modifiers held now (the application's, unless replaced).
    std::function<Qt::KeyboardModifiers()> DonaModificadors;

    // ---- Pending mail ----
    // Hands the logged-in user's waiting mails that are due at that moment to the mail queue, and
    // gives the send times of those left for later in the queue's order; filled by the mail subsystem.
    std::function<QStringList(const QDateTime&)> LliuraCorreuPendent;
    // The clock of the pending-mail timer; empty: the system's.
    std::function<QDateTime()> RellotgeCorreu;
    // Hands over what is due and arms the timer for what comes later (message 0x47B, the timer).
    void TestCorrespondenciaPendent();
    // Arms the timer for a send time (yyyymmddhhnnss; empty: now), unless it already waits for
    // an earlier one; a time that is not a valid date arms nothing.
    void AvisCorrepondenciaPendent(const QString& parDiaHora);
    void TimerCorrespondenciaTimer();
    // The timer's wait for a send time from a moment in milliseconds: 100 when due, at most
    // 23:59:59; -1 when the text is not a valid date and time.
    static qint64 IntervalTimerCorrespondencia(const QString& parDiaHora, const QDateTime& parAra);
    QTimer* TimerCorrespondencia() const { return fTimerCorrespondencia; }
    // The send time the timer waits for; "9999" while it waits for none.
    QString UltimaPeticioTimerCorrespondencia() const { return fUltimaPeticioTimerCorrespondencia; }

    // ---- Letterheads ----
    // Configuración > "Membretes y Piés": the letterhead or footer of an item (1027 lists, 1029 texts,
    // 1036 fax, 1037 letters, 1038 e-mail footer) edited in the report designer; set by the designer.
    static inline std::function<void(int)> OnEditaMembrete;
    // The handler of the five items: any other code does nothing.
    void MenuCabecerasClick(int parTag);
    // When the submenu opens: the fax letterhead only with the outside fax module (never here).
    void MenuMembretesyPiesClick();

    // Caption-pattern text id of a window opened by an operation code.
    static int DonaFormatTitolFinestra(int parCodi);
    // Gives a window the menu picture of its operation.
    static void PosaIconaFinestraSegonsTag(QWidget* parFinestra, quint16 parCodi);
    // Clamps a stored coordinate to -999..9999.
    static int LimitaCoordenada(int parValor);
    // Placement of the main window as stored per user ("Z72MAINFORM").
    QString TextPosicioFinestraPrincipal() const;
    // Places the window before its first show: the user's stored placement kept on the screen,
    // else the whole screen up to 1366 wide (ColocacioInicialFinestraPrincipal).
    void ColocaAlPrimerInici();
    void Coloca(const tZ72ColocacioFinestraPrincipal& parColocacio);
    // The free area of the window's screen less the window's frame (once the window system has
    // given it one).
    QRect AreaFinestra() const;
    // Right-click on the function-key button F5..F12: chooses its operation and stores the
    // user's button text.
    void SpeedButtonMouseDown(int parTecla);
    // The menu bar's "Utilidades" items that only the Firebird engine offers.
    void Utilidades1Click();

protected:
    // Close query: true when the window may close. Products override and call the base.
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void ImageLogoClick();  // products may replace it
    bool event(QEvent* e) override; // the framework message table
    void closeEvent(QCloseEvent* e) override;  // calls FormCloseQuery then FormClose
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* parObj, QEvent* e) override;
    void changeEvent(QEvent* e) override;

    // Session changes from the status bar and the menu.
    void SeleccionaEmpresa();
    void CanviaUsuari();
    void CanviaData();
    void ObreAgenda();
    void ClicExercici();
    void CanviaExerciciPopup(QAction* parItem);
    void OmplePopupExercici();
    void OfereixEmpresa();   // 0x468
    void ClicBotoInici();    // 0x469
    bool FillsAcceptenTancar();  // every MDI child agrees to close
    void RefrescaMenuFinestres();
    void MarcaMenuFinestres();

private:
    struct tPrivat;
    tPrivat* d;
    void CreaMenus();
    void CreaBarres();
    void AplicaDrets(const tZ72DretsAcces& parDrets);
    // Before the operations are declared: menus wait disabled, items without a window say so.
    void MarcaNoDisponibles();
    void SpeedButtonClick(int parTecla);
    void ObreAnyEmpresa(const QString& parAny);
    void RefrescaData();
    void RefrescaExercici();
    void PintaBarra(QWidget* parBarra);
    void CreaMenuMembretes(QMenu* parMenu);
    QTimer* fTimerCorrespondencia = nullptr;
    QString fUltimaPeticioTimerCorrespondencia = QStringLiteral("9999");
};
