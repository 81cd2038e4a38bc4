#pragma once
#include "Z72.Finestres.Main.h"

#include <QPointer>

struct tZ72Opcions;

// The restaurant's main window: the framework main window with the product's menu items under
// the framework's top menus (each tagged with its operation code), the product's function-key
// buttons and a close query that first closes the full-screen touch sale window.
class TVQMainF : public TZ72MainF {
    Q_OBJECT
public:
    explicit TVQMainF(tZ72DadesDeThread& parPrincipal, QWidget* parent = nullptr);
    ~TVQMainF() override;

    void OnObteDefinicionsIconesBotonsPrograma(QString& parTextDefecte,
                                               tZ72ArrayDeficinioIconos& parDefinicions) const override;

    // The default text of the function-key bar: the start button, then the pictures of F5-F12.
    static inline const QString TextBotonsDefecte = QStringLiteral("062021232627282930");

    // Runs a settings dialog of the open company (parMostra shows it modally with the options):
    // every MDI child closes first, and when the dialog says "DatosModificados" the same company
    // and fiscal year open again so the new settings take effect everywhere. False when an MDI
    // child would not let its tables go (nothing shown then).
    static bool ExecutaDialegConfiguracio(const std::function<void(tZ72Opcions& parOpcions)>& parMostra);

    // The master-file windows of the commercial module, set by the program before the main
    // window is made; while empty their items stay disabled.
    static inline std::function<void()> OnMostraMitjansCobrament;  // 21010
    static inline std::function<void()> OnMostraVenedors;          // 21012
    static inline std::function<void()> OnMostraLlistatsClients;   // 21034
    static inline std::function<void()> OnMostraLlistatsArticles;  // 21036
    static inline std::function<void()> OnMostraLlistatsMitjansCobrament;  // 21030
    static inline std::function<void()> OnMostraLlistatsVenedors;          // 21032
    static inline std::function<void()> OnMostraLlistatsSeccions;          // 21035
    static inline std::function<void()> OnMostraLlistatsEscandalls;        // 21038
    static inline std::function<void()> OnMostraSeccions;          // 21015
    static inline std::function<void()> OnMostraClients;           // 21014
    static inline std::function<void()> OnMostraPreclients;        // 21013, with the company's option on
    static inline std::function<void()> OnMostraProveidors;        // 21011
    // 21016 with the article code to show (empty: none); unset: the commercial article window.
    static inline std::function<void(const QString&)> OnMostraArticles;
    static inline std::function<void()> OnMostraPromocions;        // 21017
    static inline std::function<void()> OnMostraEscandalls;        // 21018
    static inline std::function<void()> OnMostraLlistaPromocions;  // 21037
    static inline std::function<void()> OnMostraCobraments;        // 21060
    static inline std::function<void()> OnMostraPagaments;         // 21059
    static inline std::function<void()> OnMostraContactes;         // 21050
    static inline std::function<void()> OnMostraProcesVendes;      // 21056
    static inline std::function<void()> OnMostraEnviaments;        // 21057
    static inline std::function<void()> OnMostraConsums;           // 21054
    static inline std::function<void()> OnMostraMovimentsMagatzem;  // 21053
    static inline std::function<void()> OnMostraOrdresTreball;     // 21055
    static inline std::function<void()> OnMostraFabricacio;        // 21052
    static inline std::function<void()> OnMostraInformesCobraments;  // 21089
    static inline std::function<void()> OnMostraInformesPagaments;   // 21088
    static inline std::function<void()> OnMostraInformesVendes;      // 21086
    static inline std::function<void()> OnMostraInformesFiscalitat;  // 21090
    static inline std::function<void()> OnMostraTPV;               // 50002
    static inline std::function<void()> OnMostraTancamentCaixa;    // 50000
    static inline std::function<void()> OnMostraExerciciSeguent;   // 21066
    static inline std::function<void()> OnMostraTraspasComptabilitat;  // 21065
    static inline std::function<void()> OnMostraAgrupacioFacturesSimplificades;  // 50009
    static inline std::function<void()> OnMostraEstatTaules;       // 50003
    static inline std::function<void()> OnMostraDissenyTaules;     // 50008
    static inline std::function<void()> OnMostraReserves;          // 50001
    static inline std::function<void()> OnMostraInformesReserves;  // 50016
    static inline std::function<void()> OnMostraInformesTPV;       // 50018
    // Company settings: until their window comes, what the company's article options are and
    // how a supervisor switches them on.
    static inline std::function<void()> OnMostraOpcionsEmpresa;    // 50006
    // The company's point-of-sale options, shown modally with the options of
    // ExecutaDialegConfiguracio.
    static inline std::function<void(tZ72Opcions&)> OnMostraOpcionsTPV;  // 50007
    // The support operations: a click on the logo with Ctrl and Alt held, Shift not.
    static inline std::function<void()> OnMostraOperacionsSuport;

    // The open full-screen touch sale window, null when none (set by that window).
    static inline QPointer<QWidget> FinestraTPT;

protected:
    bool FormCloseQuery() override;
    void ImageLogoClick() override;

private:
    void AfegeixMenusProducte();
};
