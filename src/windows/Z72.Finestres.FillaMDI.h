#pragma once
#include "Z72.Finestres.AmbBotons.h"

class tZ72FillaMDIF_B;

// Editing state of a maintenance window.
enum tEstat { etBuit, etAltaPerReferencia, etAlta, etModificant, etMostra };

// Where the input is: key fields, grid columns, footer fields, the confirm button, the
// global-edit grid.
enum tZ72Posicio {
    poMRCodi, poMRCodi1, poMRCodi2, poMRCodi3, poMRCodi4, poMRCodi5, poMRCodi6, poMRCodi7, poMRCodi8, poMRCodi9,
    poMRCodi10, poMRCodi11, poMRCodi12, poMRCodi13, poMRCodi14, poMRCodiUltim, poMRReixaCol1, poMRReixaCol2,
    poMRReixaCol3, poMRReixaCol4, poMRReixaCol5, poMRReixaCol6, poMRReixaCol7, poMRReixaCol8, poMRReixaCol9,
    poMRReixaCol10, poMRReixaCol11, poMRReixaCol12, poMRReixaCol13, poMRReixaCol14, poMRReixaCol15,
    poMRReixaCol16, poMRReixaCol17, poMRReixaCol18, poMRReixaCol19, poMRReixaColUltim, poMRPeu1, poMRPeu2,
    poMRPeu3, poMRPeu4, poMRBotons, poMRReixaEdGlo
};

// A business window inside the main window, paired with a data half that owns its tables.
// It opens its tables on WM_ObraTaules, answers whether it may close, closes its tables on
// WM_TancaTaules and frees itself when closed.
class tZ72FillaMDIF : public TZ72FinestraAmbBotonsF {
    Q_OBJECT
public:
    tZ72FillaMDIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~tZ72FillaMDIF() override;

    int AlturaTitolNonClient = 0;

    tZ72FillaMDIF_B* BackEnd() const { return fBackEnd; }
    void SetBackEnd(tZ72FillaMDIF_B* valor) { fBackEnd = valor; }
    tZ72Posicio Posicio() const { return fPosicio; }
    tZ72Posicio PosicioAnterior() const { return fPosicioAnterior; }
    tEstat Estat() const { return fEstat; }

    virtual void ObraTaules();
    virtual bool PotTancarTaules();
    virtual void TancaTaules();
    virtual void SetPosicio(tZ72Posicio Value);
    virtual void SetEstat(tEstat Value);
    virtual void PosaTotEnBlanc();

    void CarregaIdioma() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // Closes the window (Esc button).
    void BotoESCClick();
    // Whether the window may close now; descendants add their own questions.
    virtual bool FormCloseQuery();

    // The window's own width on a 1024-pixel screen.
    static constexpr int AmpladaEstandard = 872;

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    tZ72FillaMDIF_B* fBackEnd = nullptr;
    tZ72Posicio fPosicio = poMRBotons;
    tZ72Posicio fPosicioAnterior = poMRBotons;
    tEstat fEstat = etBuit;
};
