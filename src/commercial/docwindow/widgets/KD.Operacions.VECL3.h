#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

class QFrame;
class QLabel;
class tZ72Edit;

// The seven rates of a document (VAT 1 to 3, surcharge 1 to 3, withholding) or, with no document
// shown, those new invoices will take. Options in: "Estat", "EstatCompraVenda", "C_RET_IRPF" or
// "P_RET_IRPF", "tpIva1".."tpIva3", "tpRE1".."tpRE3", "tpIRPF", "Color", "Serie", "Factura"; out
// on OK the accepted rates (the withholding only when shown). Fiscal years 2010 and 2012 show two
// switches between the rates before and after the change. Rates outside 0 to 100 are refused.
class TKDVECL3 : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDVECL3(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QFrame *MarcGeneral = nullptr, *MarcIRPF = nullptr;
    QLabel *LIVA = nullptr, *LREQ = nullptr, *L1 = nullptr, *L2 = nullptr, *L3 = nullptr, *LIRPF = nullptr;
    tZ72Edit *IVA1 = nullptr, *IVA2 = nullptr, *IVA3 = nullptr, *REQ1 = nullptr, *REQ2 = nullptr, *REQ3 = nullptr,
             *IRPF = nullptr;
    bool fMostraIRPF = false;
    int fExercici = 0;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoINTClick();
    void Boto2LinAClick();
    void Boto2LinBClick();
    // The fiscal year the switches follow (the company's; the tests set it).
    static int& ExerciciForcat();

protected:
    void FormCreate() override;

private:
    void Canvia(bool parNous);
};

// The comment block around a row of the document window's grid, edited as one text: every line
// becomes the description of one row.
class tKDVECLEdicioComentaris : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    tKDVECLEdicioComentaris(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    class tZ72Memo* Texte = nullptr;
    int PosCursor = 0;
    int Seleccio = 0;
    int LiniaMemo = 0;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent* e) override;
};
