#pragma once
#include "KD.Mestres.Formulari.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

// Operation code of the payment means window.
inline constexpr int OperacioMitjansCobrament = 21010;
// Operation of the attachments button of the payment means.
inline constexpr int OperacioAnnexosMitjans = 30016;

// The back end of the payment means: the table KDMCB; a delete the database refuses is told
// with the window's own text.
class tKDMCMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDMCMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool Esborra() override;
};

// The currencies and payment means of the company: code, name, decimals and value in euros,
// remitting bank, bank discount, comment and selection key. "RR" and "PE" stay.
class TKDMCMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDMCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    void BotoSUPClick() override;
    // F4 on a shown payment means prints their list.
    void BotoF4Click() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void Boto2LinAClick() override;
    // With the window empty, Backspace at the start of the code (or in an empty code) stays there.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;

private:
    tKDCampsFormulari fCamps;
};

extern TKDMCMF* KDMCMF;
// Opens the payment means window, or brings the open one forward.
void MostraMitjansCobrament();
