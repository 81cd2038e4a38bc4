#pragma once
// The update window: a plain form, run as a second start of the program with "/actualiza:",
// that asks the update service for a newer revision of the program or a module's installer,
// shows release notes, downloads the installer with its progress and starts it once its
// signature verifies.
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class tZ72ClientActualitzacio;

// The window's states.
enum tTipusPanel {
    tPanelBuscaAct,
    tPanelConecta,
    tPanelNoHayActualizaciones,
    tPanelError,
    tPanelErrorTxt,
    tPanelDownloadQORNovaVerNoFac,
    tPanelSiActualitzacio,
    tPanelTrans,
    tPanelServeiNoOperatiu,
    tPanelMostraInformacioTexte,
};

class TAPFMain : public QDialog {
    Q_OBJECT
public:
    // Posted messages of the window.
    static constexpr int kMissatgeComprovaRevisio = 2172;
    static constexpr int kMissatgeComprovaModul = 2176;
    static constexpr int kMissatgeDescarrega = 2184;
    // From the notification-area icon of a quiet run (a left or right click): the window shows.
    static constexpr int kMissatgeSafata = 1068;
    // The heading's places: the program title and description, from the heading's left edge.
    static constexpr int kEsquerraCapcalera = 25;
    static constexpr int kTitolProgramaTop = 8;
    static constexpr int kDescripcioProgramaTop = 40;

    explicit TAPFMain(QWidget* parent = nullptr);
    ~TAPFMain() override;

    // Decodes and reads the switches, sets the captions and the first state; false when they
    // are not valid.
    bool ObteParametres(const QString& parCodificats);
    // Posts the first check (revision or module).
    void EnviaComprovacio();
    void MostraPanell(tTipusPanel parPanell);
    void ComprovaNovaRevisio();
    void ComprovaModul();
    void DescarregaIInstala();
    void FinalitzaActualitzacio();
    // The display name: the executable name without extension (a historic program without its
    // year, with " Declaraciones " + year when asked).
    QString DonaNomPrograma(bool parAmbAny) const;
    // The program's date (whole days); invalid (0) when a missing program was reported.
    QDate DonaDataPrograma();
    // Writes lines with the markup "{b}…{n}", "{s}…{n}", "{x}PROGRAMA{x}" into the text box.
    void PosaTexte(const QStringList& parLinies);
    // Progress of a transfer.
    void ProgresTransferencia(qint64 parRebut, qint64 parTotal);

    tZ72ParametresActualitzacio Parametres;
    QString GNomInstReal;
    QString GNomTexte;
    bool JaMostratTexte = false;
    bool SeguirInstalacioSilenciosa = false;
    bool FiAplicacio = false;
    QString ComandaRetornada;
    QString CodiActualitzacio;
    quint32 NovaData = 0;
    bool MostrarCorrecciones = false;
    bool MostrarMejoras = false;
    tTipusPanel PanelActual = tPanelBuscaAct;
    QDateTime HoraInicial;
    // Pages the window opened in the browser (the read, improvements and corrections buttons).
    QStringList PaginesObertes;

    QLabel* LTitol = nullptr;
    QLabel* LTitolPrograma = nullptr;
    QLabel* LDescripcioPrograma = nullptr;
    QTextEdit* Texte = nullptr;
    QTextEdit* Texte2 = nullptr;
    QProgressBar* BarraProgres = nullptr;
    QLabel* LTemps = nullptr;
    QLabel* LTransferit = nullptr;
    QLabel* LAvisDescarrega = nullptr;
    QPushButton* BInstalar = nullptr;
    QPushButton* BSortir = nullptr;
    QPushButton* BLlegir = nullptr;
    QPushButton* BMillores = nullptr;
    QPushButton* BCorreccions = nullptr;

    // The intro animation's positions; it has finished when both are in place.
    int TitolProgramaTop = kTitolProgramaTop;
    int DescripcioProgramaTop = kDescripcioProgramaTop;
    bool PrimeraVegada = true;
    bool AnimacioAcabada() const;

protected:
    void showEvent(QShowEvent* e) override;
    void customEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString Tx(const char* parCastella, const char* parCatala) const;
    void Posta(int parMissatge);
    void MostraIPortaAlDavant();
    void ErrorText(const QString& parText);
    void ObrePagina(const QString& parCami);
    void BotoSortirClick();
    void BotoLlegirClick();
    tZ72ServeiActualitzacio fServei;
    tZ72ClientActualitzacio* fClient = nullptr;
    // The notification-area icon of a quiet run, where the desktop has one.
    class QSystemTrayIcon* fSafata = nullptr;
    class QTimer* fAnimacio = nullptr;
    void PasAnimacio();
};

// Runs the update window for the encoded switches: shown modally, or hidden until there is
// something to show (quiet), or with no window at all (silent).
void ExecutaFinestraActualitzacio(const QString& parCodificats);
// With empty switches, looks for "/actualiza:" among the arguments; runs the window and answers
// true when there were switches (the program then ends instead of starting).
bool ExecutaActualitzacioLiniaComandes(const QString& parCodificats, const QStringList& parArguments);
