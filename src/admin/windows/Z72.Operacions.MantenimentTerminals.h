#pragma once
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Operacions.UsuarisTextos.h"

#include <QStringList>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72CUSMFF_B;
class tZ72Descripcio;
class tZ72Edit;
class tZ72Label;
class tZ72Marc;
class tZ72RadioGroup;

// The printers installed (CUPS queues) and the paper bins of one of them; the defaults ask
// QPrinterInfo. Tests and other platforms may replace them.
extern std::function<QStringList()> OnDonaImpressoresInstallades;
extern std::function<QStringList(const QString& parImpressora)> OnDonaSafatesImpressora;
QStringList DonaImpressoresInstallades();
QStringList DonaSafatesImpressora(const QString& parImpressora);

// Replaces the direct-access key dialog (key 5..12, current icon number); answers the chosen
// number, or -1 when the user cancels. Unset: the program's dialog asks.
extern std::function<int(int parTecla, int parIconaActual)> OnConfiguraTeclaAccesDirecte;

// The user's workstation settings (rows of USUARIOS): login password, screen language,
// automatic date change, programmable keys, the eight direct-access keys F5 to F12 with their
// icons, field colours and printers. A supervisor browses every user; anyone else sees only
// his own row. Changes to the logged-in user's own row take effect at once.
class TZ72MantTerminalMFF : public TZ72MANTRF {
    Q_OBJECT
public:
    TZ72MantTerminalMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72MantTerminalMFF() override;

    // Main page.
    tZ72Descripcio* DescrNomUsu = nullptr;
    tZ72Marc* MarcOperacio = nullptr;
    tZ72RadioGroup* Idioma = nullptr;
    tZ72RadioGroup* CanviData = nullptr;
    tZ72Marc* MarcTecles = nullptr;
    std::array<tZ72Edit*, 7> TeclaF{};  // TeclaF2 .. TeclaF8
    tZ72Edit* EditIcones = nullptr;
    tZ72Label* LabelAccesDirecte = nullptr;
    std::array<QToolButton*, 8> SpeedButton{};  // SpeedButton5 .. SpeedButton12
    tZ72Edit* EditColorActTx = nullptr;
    tZ72Edit* EditColorActFo = nullptr;
    tZ72Edit* EditColorInactTx = nullptr;
    tZ72Edit* EditColorInactFo = nullptr;
    tZ72Marc* MarcPantalla = nullptr;
    QPushButton* BotoCTCA = nullptr;
    QPushButton* BotoCFCA = nullptr;
    QPushButton* BotoCTCI = nullptr;
    QPushButton* BotoCFCI = nullptr;
    QLabel* PActius = nullptr;
    QLabel* PInactius = nullptr;

    // Printing page.
    QWidget* TabImpresion = nullptr;
    QLabel* DetallNomTerminal = nullptr;
    struct tImpressora {
        tZ72Marc* Marc = nullptr;
        tZ72ComboBox* ComboImpressora = nullptr;
        tZ72ComboBox* ComboSafata = nullptr;
        tZ72Edit* EditSafata = nullptr;
        tZ72RadioGroup* RadioGroupIdioma = nullptr;
        tZ72CheckBox* CheckMembrete = nullptr;
        tZ72CheckBox* CheckPautat = nullptr;
        tZ72CheckBox* CheckColor = nullptr;
    };
    tImpressora Impressora1, Impressora2;

    // Custom colours kept between colour dialogs while the window lives.
    QStringList LlistaColorsPersonalitzats;

    tZ72CUSMFF_B* BackEndTerminals() const;
    // The key button of key parTecla (5..12).
    QToolButton* BotoTecla(int parTecla) const { return SpeedButton.at(size_t(parTecla - 5)); }

    // A right or middle click on key parTecla: asks its icon and saves at once.
    void ConfiguraIconaTecla(int parTecla);
    // A left click on key parTecla: chooses it (or releases it) and saves at once.
    void TriaTecla(int parTecla);
    // The logged-in user changed a key from the main window (which stored it): when this window
    // shows that user's row, its icons edit and key buttons take the new text.
    void RepIconesUsuariActiu(const QString& parIcones);
    // A colour button: picks the colour of a colour editor and saves at once.
    void TriaColor(tZ72Edit* parEditor, quint32 parDefecte);
    // Writes a colour into a colour editor and saves at once (the dialog's OK path).
    void GravaColor(tZ72Edit* parEditor, quint32 parColor);
    // The initial-values button: resets the settings of the page shown, after a question.
    void Boto2LinAClick();
    // Fills a tray combo with the bins of a printer, selecting the stored tray.
    void OmpleComboSafates(const QString& parImpressora, const QString& parSafata, tImpressora& parControls);
    // The colour of a colour editor; its default when empty or unreadable.
    static quint32 DonaColorEditor(const tZ72Edit* parEditor, quint32 parDefecte);
    // Shows a key string on this window's eight buttons.
    void MostraIcones(const QString& parIcones);
    // The default key string of the program.
    static QString OmpleIconesPerDefecte();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void NotificacioLecturaRegistre() override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    void PosaTotEnBlanc() override;
    bool TeDretAlta() override;
    void CarregaIdioma() override;
    void ObraTaules() override;
    void TancaTaules() override;
    void BotoINTClick() override;
    void BotoF3Click() override;
    bool EsPestanyaDades() override;
    void PageControlChange() override;

    virtual void AplicaColorsSiUsuariActiu();
    virtual void PosaValorsInicialsPagina(int parGrup);
    // A page of the window became the active one; products add their own pages.
    virtual void CanviPestanya() {}

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ColocaControls() override;

private:
    tImpressora CreaImpressora(QWidget* parPare, const QString& parSufix, int parY);
    void MostraMostresColors();
    void MostraCapcalera();
    void OmpleTotesSafates();
    // Saves at once through the bar's end button, entering modification first when needed.
    void GravaAra();
    bool EsRegistreUsuariActiu() const;
    bool PotModificarRegistre();
    bool HiHaRegistre() const;
    tZ72TextosFinestra fTextos;
    bool fOmplintSafates = false;
};

// The open terminal settings window, null when closed.
extern TZ72MantTerminalMFF* MantTerminalMFF;

// Opens the terminal settings window inside the main window, or brings the open one forward.
// A product with a window of its own for these settings puts its opener in the hook.
extern std::function<void()> OnMostraMantenimentTerminals;
void MostraMantenimentTerminals();
