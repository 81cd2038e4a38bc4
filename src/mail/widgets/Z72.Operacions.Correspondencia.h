#pragma once
// The correspondence window: its sending page composes a letter or an e-mail to one recipient, or
// a mailing to the recipients a condition selects, and queues it through CreaEnviamentSpooler;
// letters print at once. Envia opens it filled in from anywhere in the program.
#include "Z72.Correu.Enviament.h"
#include "Z72.Finestres.h"

#include <QList>
#include <QPair>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TLLRTFGeneradorBarraBotons;
class tZ72DadesDeThread;
class tZ72EditAdjunts;
class tZ72EditorRTF;
class QKeyEvent;
class tZ72Boto2Lin;
class tZ72InfoImpre;
class tZ72PaginaEstatCorrespondencia;
class tZ72PaginaTextosCorrespondencia;
class tZ72SpeedButton;
struct tModificacionsAFerAControls;

class TZ72Correspondencia : public TZ72FinestraF {
    Q_OBJECT
    // The main window's customer and waiter files read the recipient number of the sending page
    // when this table is theirs.
    Q_PROPERTY(QString TaulaDestinatari READ TaulaDestinatari)
public:
    TZ72Correspondencia(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72Correspondencia() override;

    // Opens or brings up the window on its sending page, filled in: the recipient of a table
    // (empty: none) and number (-1: none), or an address; subject, rich-text message, attachments
    // (those already in the window are discarded) and what the sending carries.
    static void Envia(const QString& parTaulaDestinatari, int parNumCodiDestinatari, const QString& parEMailDestinatari,
                      const QString& parAsunto, const QByteArray& parMissatge, const tZ72ArrayOfAdjunts& parAdjunts,
                      tZ72TipusEnviamentAdjunts parTipusEnviamentAdjunts = teaNormal);
    // The open window, or none.
    static TZ72Correspondencia* Finestra();
    // Whether the open window holds a half-written message: a recipient, an address, a subject or
    // an attachment.
    static bool AmbDades();

    QTabWidget* PageControl = nullptr;
    QWidget *TabTextos = nullptr, *TabEnvios = nullptr, *TabEstat = nullptr;
    QWidget* PanelEnvios = nullptr;
    QLabel *LEmpresa, *LPersona, *LEmail, *LDomicili, *LLocalitat, *LPais, *LNumGrup, *LNomGrup, *LDestinataris,
        *LCampoEMail, *LCondicions, *LMintusTramesaSerie, *LMintusTramesaSerie2, *LAsunto, *LAdjuntar, *LMissatge,
        *LTitolEnviament, *DescripIdioma;
    QLineEdit *ENumero, *EEmpresa, *EPersona, *EEmail, *EDomicili, *ELocalitat, *EPais, *ENumGrup, *ENomGrup,
        *ECondicions, *EMintusTramesaSerie, *EAsunto;
    QComboBox *EDestinataris, *ECampoEMail;
    QWidget* SeleccionDestinatarios = nullptr;
    QRadioButton *SeleccioTots, *SeleccioSenseEMail;
    tZ72EditAdjunts* EAdjuntar = nullptr;
    tZ72SpeedButton* BotoAdjunt = nullptr;
    QWidget* EMissatgePanelContenidor = nullptr;
    tZ72EditorRTF* EMissatge = nullptr;
    TLLRTFGeneradorBarraBotons* EMissatgeBarraBotons = nullptr;
    // The window's bar, one for the three pages: each page sets what its buttons say and whether
    // they may be pressed (RefrescaBotons), and a press goes to the page showing.
    tZ72InfoImpre* InfoImpre = nullptr;
    tZ72Boto2Lin *Boto2LinA = nullptr, *Boto2LinB = nullptr, *Boto2LinC = nullptr, *Boto2LinD = nullptr,
                 *Boto2LinDetall = nullptr;
    tZ72SpeedButton *BotoConfig = nullptr, *BotoConfigImpressora = nullptr, *BotoF2 = nullptr, *BotoF3 = nullptr,
                    *BotoF4 = nullptr, *BotoINS = nullptr, *BotoSUP = nullptr, *BotoMembret = nullptr, *BotoINI = nullptr,
                    *BotoINT = nullptr, *BotoFIN = nullptr, *BotoESC = nullptr;
    QToolButton *FerPetit = nullptr, *FerGran = nullptr;

    bool fEnvioEnSerie = false;
    bool MembreteActivat = true;
    tZ72TipusEnviamentAdjunts TipusEnviamentAdjunts = teaNormal;

    tZ72CorrespondenciaTipusEnviament CorrespondenciaTipusEnviament() const { return fTipus; }
    // Fax becomes letter: the outside fax module is never active here.
    void SetCorrespondenciaTipusEnviament(tZ72CorrespondenciaTipusEnviament parTipus);
    void CanviaEnvioEnSerie(bool parEnSerie);
    // The recipient table (the first of the condition's table list).
    QString TaulaDestinatari() const { return fTaules.section(u',', 0, 0).section(u'|', 0, 0).trimmed(); }
    void ConfiguraNumeroDestinatari(const QString& parTaula);
    bool CarregaDestinatari(const QString& parCodi);
    void PreparaDestinatarisSerie();
    // Enter in the group number: reads the saved group.
    void CarregaGrup();
    bool ValidaEnviament();
    bool ComprovaCompteSMTP();
    void EnviaCorrespondencia(bool parPreview);
    void BuidaEnviament();
    tZ72PaginaTextosCorrespondencia* PaginaTextos() const;
    tZ72PaginaEstatCorrespondencia* PaginaEstat() const;
    // The bar's settings for the page showing, in the framework's table of bar entries, and
    // applied: captions, pictures, visible and enabled. Every page calls it when its state changes.
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions);
    void RefrescaBotons();
    // The bar's commands, each for the page showing.
    void BotoConfigClick();
    // The printer set-up of the window's printer box (also the printer of the state page's prints).
    void BotoConfigImpressoraClick();
    void BotoF2Click();
    void BotoF4Click();
    void BotoINSClick();
    void BotoSUPClick();
    void BotoFINClick();
    void BotoINTClick();
    void BotoINIClick();
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void Boto2LinDetallClick();
    void CarregaIdioma() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // F3: on the sending page by the focused field (the recipient or group search, the attachment
    // files, the address chooser, a merge field); on the other pages their search.
    void BotoF3Click();
    // Whether the window opened without the sending page asked for: it then looks for sendings
    // that need attention (no answer, busy, not sent) and shows them on "Estado" in their mode.
    void ObraTaules();
    void BuscaDestinatari();
    void BuscaGrup();
    void BotoAdjuntClick();
    // Each file copied to a temporary file of its own and attached under its name; the last one
    // selected. A file that cannot be copied is said and skipped.
    void AfegeixFitxersAdjunts(const QStringList& parFitxers);
    // The addresses of the recipient in view: its e-mail column, then its long text fields and
    // memo lines that hold addresses; the chosen list is added to EEmail.
    void TriaEMailDestinatari();
    // F3 in the message: a merge field chosen in the expression builder over the recipient
    // table (series: the tables of the recipient kind).
    void InsereixCampMissatge();
    static QList<QPair<QString, QString>> AdrecesDestinatari(tZ72DadesDeThread& parContext, const QString& parTaula,
                                                            const QString& parNumero);
    // The search window over the address lists (the temporary table EMAILS): the index chosen,
    // or -1 when cancelled.
    int TriaAdrecaCerca(tZ72DadesDeThread& parContext, const QList<QPair<QString, QString>>& parAdreces);
    // The event-log entry of program mail (backups, communications, accounting) once queued.
    void RegistraEnviamentPrograma();
    // Tests answer the dialogs: the files to attach, the address list chosen (-1: none), and a
    // search over tables (false: cancelled; the table and value chosen).
    static inline std::function<QStringList()> OnTriaFitxers;
    static inline std::function<int(const QList<QPair<QString, QString>>& parAdreces)> OnTriaAdreca;
    static inline std::function<bool(const QStringList& parTaules, QString& parTaula, QString& parValor)> OnBusca;

    // Shown messages go here when set (tests answer them): text id, text; the answer.
    static inline std::function<int(int parId, const QString& parText)> OnMissatge;
    // A letter row: printed on the window's printer by default.
    static inline std::function<void(const QByteArray& parRTF, const QString& parTitol)> OnImprimeixCarta;
    // The preview of the first message; true: the user asked to send. By default a window with the message.
    static inline std::function<bool(const tZ72FilaSpooler& parFila, qint64 parTotal)> OnPrevisualitza;
    // Whether the SSL module is there for ports 465 and 587: TLS is built in.
    static bool ComprovaModulSSL() { return true; }
    // The result of the last EnviaCorrespondencia.
    tZ72ResultatEnviament DarrerResultat;
    // Called once, when the sending the window holds is put in the queue; dropped when the
    // sending is cleared or replaced, or the window closes. Program mail that marks what it
    // delivers (the accounting transfer) sets it after Envia.
    std::function<void()> OnEnviamentEnCua;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    int Missatge(int parId, const QString& parText, int parBotons = 0);
    void BotoF3ClickEnvios();
    // Runs the branch of the page showing ("Textos", "Estado", "Envíos"); an empty one does nothing.
    void PerPagina(const std::function<void()>& parTextos, const std::function<void()>& parEstat,
                   const std::function<void()>& parEnvios);
    // FIN and INT on "Textos" and "Estado": the text or the sending printed or shown; false on
    // the sending page, whose FIN and INT send.
    bool ImprimeixPagina(bool parPantalla);
    void Colloca();
    void CollocaBarra();
    void PageControlChange();
    // To the next (1) or previous (-1) page that is enabled and shown, going round.
    void CanviaPagina(int parSentit);
    // The sending page's field keys: Backspace on the send button back to the start of the
    // message; Enter and Backspace in the attachments; Backspace at the message's start.
    bool TeclaCampEnvios(QObject* o, QKeyEvent* k, bool parMissatge);
    QString fTaules = QStringLiteral("KDCLI");
    tZ72CorrespondenciaTipusEnviament fTipus = teEMail;
    bool fFinArmat = false;
    bool fRefrescantBotons = false;
    tZ72PaginaTextosCorrespondencia* fTextos = nullptr;
    tZ72PaginaEstatCorrespondencia* fEstat = nullptr;
};

inline constexpr int OperacioCorrespondencia = 1044;

// A backup's mailed archive handed to the window (subject with its marker, the archive, the kind
// 1 to 5 of what it carries): the window opens filled in, the user sends. True when handed over.
bool EnviaCopiaSeguretatPerCorreu(const QString& parAssumpte, const QString& parFitxer, int parTipus);

// Opens the window from the menu.
void MostraCorrespondencia();
// Gives the main window its "Correspondencia" entry, and report lists sent by mail the window.
void InstallaCorrespondencia();
// The shell's correspondence command and menu item reach the window.
void InstallaOrdreCorrespondencia();
