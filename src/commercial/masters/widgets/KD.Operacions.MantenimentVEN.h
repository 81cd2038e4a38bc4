#pragma once
#include "KD.Mestres.Formulari.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QPointer>

class tZ72ComboBox;

// Operation code of the agents (waiters) window.
inline constexpr int OperacioVenedors = 21012;

// The back end of the agents: numbering up to 99, the country name kept with its code, and why
// an agent cannot be deleted.
class tKDVNMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDVNMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    bool Esborra() override;
};

// The agents and waiters: name, address, country, telephones, tax id, commission kind and the
// nine commission percentages, sales settings, comment and selection key.
class TKDVNMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDVNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    void BotoSUPClick() override;
    void NotificacioLecturaRegistre() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // On the main page, after the first commission percentage: copies it into the other eight.
    void Boto2LinAClick() override;
    // The record's attachments (the second two-line button).
    void Boto2LinBClick();
    void BotoF3Click() override;
    // F4 on a shown agent prints its card.
    void BotoF4Click() override;
    // The lookup F3 opens from the focused editor: languages from the language, postal codes from
    // the town, countries from the country code; 0 for any other control.
    int CodiRecercaF3() const;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    void ObraTaules() override;

private:
    void ActivaComissions(bool parNetejar);

    tKDCampsFormulari fCamps;
    tZ72ComboBox* ComboTipoComision = nullptr;
    QList<tZ72Edit*> fComissions;
    // The last editor of this window that had the focus.
    QPointer<QWidget> fUltimEnfocat;
};

extern TKDVNMF* KDVNMF;
// Operation of the attachments button of the agents.
inline constexpr int OperacioAnnexosVenedors = 31000;

// Opens the agents window, or brings the open one forward.
void MostraVenedors();
