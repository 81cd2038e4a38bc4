#pragma once
// The touch split bill: the keyboard split window made full screen with touch buttons, whose
// sides are collected in the touch payment frame shown inside it (the sale window's detail
// panel, which holds the frame, its payment methods and its keypad are lent to it meanwhile).
// Opened by the touch sale window with its document model in the option "Dades".
#include "VQ.Operacions.TPDFF.h"

#include <QPixmap>
#include <QPointer>
#include <array>

class TVQTPT;
class TVQFrameTPTCobrament;
class tZ72BotoTPT;
class tZ72Boto2LinTPT;

// The split window's own button pictures.
enum tImatgeBotonsTPTDF { tTPTDF_Aceptar, tTPTDF_Cancelar, tTPTDF_Inici, tTPTDF_Imprimir };

class TVQTPDFTF : public TVQTPDFF {
    Q_OBJECT
public:
    // A picture of the split window's buttons (enabled and disabled halves), from the program's resources.
    static QPixmap ImatgeBotoTPTDF(tImatgeBotonsTPTDF parTipus);
    std::array<QPixmap, 4> ImatgesBotonsTPT;
    TVQTPDFTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPDFTF() override;

    struct tBotonsTPT {
        tZ72Boto2LinTPT* A = nullptr;  // collect; while collecting: rounding
        tZ72Boto2LinTPT* B = nullptr;  // right: new bill; while collecting: pending
        tZ72BotoTPT* INI = nullptr;    // while collecting: back to the first amount
        tZ72BotoTPT* FIN = nullptr;    // print the side's bill
        tZ72BotoTPT* INT = nullptr;    // accept
        tZ72BotoTPT* ESC = nullptr;    // while collecting: stop collecting
    };
    std::array<tBotonsTPT, 2> BotonsTPT;

    // The payment frame of the side being collected, if any.
    TVQFrameTPTCobrament* FrameCobrament() const { return fFrame; }
    bool Cobrant(tEsquerraDreta s) const;

    // The touch buttons' actions.
    void Boto2LinAClick(tEsquerraDreta s);
    void Boto2LinBClick(tEsquerraDreta s);
    void BotoINIClick(tEsquerraDreta s);
    void BotoFINClick(tEsquerraDreta s);
    void BotoINTClick(tEsquerraDreta s);
    void BotoESCClick(tEsquerraDreta s);

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void reject() override;

protected:
    void FormCreate() override;
    void AssignaControlsADividir() override;
    void MostraCostat(tEsquerraDreta s) override;
    void SituaPanellsReixeta() override;

private:
    void IniciaCobrament(tEsquerraDreta s);
    void AcabaCobrament(bool parCobrat);
    void RefrescaBotonsTPT(tEsquerraDreta s);
    void PrestaPanells(bool parPrestar);
    void SituaDetallPrestat();

    QPointer<TVQFrameTPTCobrament> fFrame;
    tEsquerraDreta fCostatCobrant = tEsquerra;
    int fNumCapCobrant = 0;
    struct tPanellPrestat {
        QWidget* Panell = nullptr;
        QWidget* Pare = nullptr;
        QRect Geometria;
        bool Visible = false;
    };
    std::array<tPanellPrestat, 3> fPrestats;  // detail, payment methods, keypad
    QPointer<QWidget> fCentratge;
    QRect fGeometriaCentratge;
};
