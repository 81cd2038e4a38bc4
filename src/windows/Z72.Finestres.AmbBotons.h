#pragma once
#include "Z72.Finestres.h"

#include <array>

class QLabel;
class QPixmap;
class tZ72Boto2Lin;
class tZ72Button;
class tZ72SpeedButton;

// The controls that a settings table addresses, in table order.
enum tControlsAModificar {
    tModFulla1, tModFulla2, tModFulla3, tModFulla4, tModFulla5, tModFullaEdGlo, tModCodi, tModCodi1, tModCodi2,
    tModCodi3, tModCodi4, tModCodi5, tModCodi6, tModCodi7, tModCodi8, tModCodi9, tModCodi10, tModCodi11,
    tModCodi12, tModCodi13, tModCodi14, tModCodiUltim, tModReixa, tModPeu1, tModPeu2, tModPeu3, tModPeu4,
    tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF1, tBotoF2, tBotoF3, tBotoF4, tBotoANT,
    tBotoSIG, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBotoINT, tBotoESC
};
inline constexpr int NumControlsAModificar = tBotoESC + 1;

// How one control must look after a refresh; the defaults leave the control as it is,
// visible and enabled.
struct tModificacions {
    bool pVisible = true;
    bool pEnabled = true;
    int pTag = 0;                 // language text id; 0 = leave as is
    int pHelpContext = 0;         // 0 = leave as is
    int pTipusImatge = 0;         // tZ72TipusImatge; tCap (0) = leave as is
    const QPixmap* pGlyph = nullptr;  // explicit glyph; none = leave as is
    int pEnllac = -1;             // linked operation: -1 leave the link, 0 clear it, > 0 operation code
    quint16 pF3BuscarATaula = 0;  // lookup table of a speed button, 0 = none
    bool pF3BuscarATaulaEnllacF2 = true;
    bool pMostrarLletraGranABoto2Lin = true;
    bool pTresPuntsSotaCaptionLlGranABoto2Lin = false;
};

// One setting per control, indexed by tControlsAModificar; built afresh for each refresh.
struct tModificacionsAFerAControls {
    std::array<tModificacions, NumControlsAModificar> Items{};
    tModificacions& operator[](tControlsAModificar i) { return Items[size_t(i)]; }
    const tModificacions& operator[](tControlsAModificar i) const { return Items[size_t(i)]; }
};

// A window with the bar of function buttons along its bottom edge. Each refresh fills a table
// of settings with defaults, lets the descendant adjust it to its state and applies it.
class TZ72FinestraAmbBotonsF : public TZ72FinestraF {
    Q_OBJECT
public:
    TZ72FinestraAmbBotonsF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72SpeedButton* BotoConfig = nullptr;
    tZ72Boto2Lin* Boto2LinA = nullptr;
    tZ72Boto2Lin* Boto2LinB = nullptr;
    tZ72Boto2Lin* Boto2LinC = nullptr;
    tZ72Boto2Lin* Boto2LinD = nullptr;
    tZ72SpeedButton* BotoF1 = nullptr;
    tZ72SpeedButton* BotoF2 = nullptr;
    tZ72SpeedButton* BotoF3 = nullptr;
    tZ72SpeedButton* BotoF4 = nullptr;
    tZ72SpeedButton* BotoANTERIOR = nullptr;
    tZ72SpeedButton* BotoSEGUENT = nullptr;
    tZ72SpeedButton* BotoINS = nullptr;
    tZ72SpeedButton* BotoSUP = nullptr;
    tZ72SpeedButton* BotoINI = nullptr;
    tZ72SpeedButton* BotoFIN = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;
    tZ72Button* BotoINT = nullptr;

    // Fills every entry with the defaults; descendants call it first, then adjust.
    virtual void PreparaModificacions(tModificacionsAFerAControls& parModificacions);
    // Applies the bar's entries (BotoConfig to BotoESC); descendants apply their own first.
    virtual void AplicaModificacions(const tModificacionsAFerAControls& parModificacions);
    // Applies one setting to one control.
    static void fExecuta1PropietatSetPosicio(QWidget* parControl, const tModificacions& parModificacions);
    // Builds a fresh table, lets the window adjust it and applies it.
    void RefrescaBotonsSegonsPosicio();

    // A short word on what the window just did ("Grabado: ..."), in the bar between its buttons
    // (above them when the bar has no room); an empty text hides it.
    void MostraEstat(const QString& parText);
    QString TextEstat() const;
    QLabel* LabelEstat = nullptr;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Keeps the bar buttons at their edges when the window is resized: offset from the right
    // (or left) and the bottom edge of each button.
    struct Ancora {
        QWidget* Control;
        bool Dreta;
        int DistanciaX;
        int DistanciaBaix;
    };
    QList<Ancora> fAncores;
    // Takes each bar button's offsets from where it stands now.
    void RecordaAncores();
    QSize fMidaBarra;  // the window size the bar's buttons stand for
    // Places the status word where the bar has room for it.
    void ColocaEstat();
};
