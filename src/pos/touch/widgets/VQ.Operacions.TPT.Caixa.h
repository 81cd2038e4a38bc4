#pragma once
// The touch sale window's cash frames: cash movements (the hub that opens the others), the X
// reading, the Z closing and the cash count. Only a supervisor picks another terminal.
#include "VQ.Operacions.TPT.Abstracte.Frame.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class tVQReixesArqueig;

// The terminal field shared by the frames: the user's code, editable by a supervisor only, with
// the user's name beside it.
struct tVQCampTerminalTPT {
    QLabel* Etiqueta = nullptr;
    QLineEdit* Terminal = nullptr;
    QLabel* Nom = nullptr;
    void Crea(QWidget* parPare, int parTextId, int parY);
    // The terminal to use: the field's for a supervisor, the user's own otherwise.
    QString Valor() const;
    void ActualitzaNom();
};

class TVQFrameTPTMovimentsCaixa : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTMovimentsCaixa(TVQTPT* parFinestra);

    tVQCampTerminalTPT Caixa;
    QLineEdit *Descripcio = nullptr, *Import = nullptr;
    QLabel* TexteMoneda = nullptr;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    bool RebClickMitjaCobramentDeTPT() override;
    void PosaPosicio(QWidget* parSender) override;
    // OK or the end button (which prints the voucher) at the foot.
    bool Confirma(bool parImprimir);

private:
    bool AmbDrets() const;
};

class TVQFrameTPTXInformeCaixa : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTXInformeCaixa(TVQTPT* parFinestra);

    tVQCampTerminalTPT Caixa;
    QLabel* LImprimirArqueo = nullptr;
    QRadioButton *Detall = nullptr, *Resum = nullptr;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;
    void Executa();
};

class TVQFrameTPTZTancamentCaixa : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTZTancamentCaixa(TVQTPT* parFinestra);

    tVQCampTerminalTPT Caixa;
    QLabel *LImprimirArqueo = nullptr, *LRemanente = nullptr;
    QRadioButton *Detall = nullptr, *Resum = nullptr, *No = nullptr;
    QCheckBox* CheckRetirar = nullptr;
    QLineEdit* EditRemanente = nullptr;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;
    void Executa();

private:
    void CanviRetirar();
    bool fCreant = true;
};

class TVQFrameArqueigCaixa : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameArqueigCaixa(TVQTPT* parFinestra);

    tVQReixesArqueig* Reixes = nullptr;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
};
