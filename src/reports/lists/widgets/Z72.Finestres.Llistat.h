#pragma once
// The report dialog: the questions of one report definition, the print-info control and the language,
// letterhead and ruled-paper buttons; its buttons send the report to preview, printer, export or mail.
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.LlistesDef.h"

class tZ72Bevel;
class tZ72SpeedButton;
class tZ72InfoImpreLlista;

class TZ72LISRF : public TZ72FinestraAmbBotonsF, public tZ72FinestraDialegLlista {
    Q_OBJECT
public:
    TZ72LISRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72LISRF() override;

    tZ72Bevel* Requadre = nullptr;
    QWidget* FinestraOpcions = nullptr;
    QWidget* InfoImpre = nullptr;             // the print-info control (implements tZ72InfoImpreLlista)
    tZ72SpeedButton* SpeedBotoConfig = nullptr;
    tZ72SpeedButton* BotoIdioma = nullptr;
    tZ72SpeedButton* BotoMembret = nullptr;
    tZ72SpeedButton* BotoPautat = nullptr;

    // The definition shown (owned by the window).
    tZ72LISRDef* DefinicioFinestraActual = nullptr;
    // The mouse entered the Enter button while it showed the accept picture.
    bool fBotoINTAcabatEnfocarAmbRata = false;

    // The print-info control's interface and printer.
    tZ72InfoImpreLlista* InfoImpressora() const;
    tZ72Printer* Impressora() const;

    // The three option pictures from the user's settings of printer 1, 2 or 3.
    void MostraPropietatsImpressoraUsuari(int parNumImpressora);
    // The options the three picture buttons stand for ("{Pautado}", "{MembreteEnBlanco}", "{NumeroIdioma}").
    tZ72Opcions OpcionsBotonsImatge() const;

    void BotonsClick(QObject* Sender);
    void BotoINTEnter();
    void BotoINTMouseEnter();
    void BotoINTMouseLeave();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

    // Lays out the definition's questions and applies the opener's options; answers whether the window
    // must be shown (false: a direct action ran).
    bool Prepara(tZ72LISRDef* parDefinicio, int parCodi, int parAjuda, const tZ72Opcions& parOpcions);

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Places the bevel, the question panel, the print-info control and the picture buttons for the
    // window's size.
    void ColocaControls();
};

// Opens a report by class: the dialog with its questions, or a direct action that the options ask for
// ("{PreviewDirecto}", "{ImpresionDirecta}", "{CorrespondenciaDirecta}"). Answers the modal result.
int MostraLlistat(const tZ72ClasseLlista& parClasse, int parCodi, int parAjuda, const tZ72Opcions& parOpcions);
int MostraLlistatSenseOpcions(const tZ72ClasseLlista& parClasse, int parCodi, int parAjuda);

// Installs the report windows' hooks: the expression builder for every caller, and the definitions'
// builder call. Called once at program start.
void InstallaFinestresLlistats();

// "Volver Última Lista": the kept preview runs again by the class of the definition that built it.
void TornaUltimaLlista();
