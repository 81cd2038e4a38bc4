#pragma once
// The agenda's task maintenance window of Procesos > Contactos: one task at a time, the user's
// own (another user's with its right), its fields, and the repetition of the task shown.
#include "KD.Mestres.Formulari.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

class tKDPaginesAgenda;
class tZ72ComboBox;
class tZ72Memo;

// The record half: KDCRM seen through the logged-in user's tasks; numbering from MAX + 1; after
// each write the counter of the users involved and the alarm schedule follow.
class tKDCRTMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDCRTMF_B(QObject* aOwner = nullptr);
    ~tKDCRTMF_B() override;

    tKDCRMF_B& Agenda() const { return *fAgenda; }

    void ObraTaules() override;
    void TancaTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override;
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    bool Esborra() override;

    // The user of the task shown (empty without one).
    QString UsuariActual() const;
    // Whether the logged-in user may change the task shown.
    bool PotModificarActual() const;

protected:
    QString FiltrePerDefecte() const override;

private:
    // Back on the user's own tasks after a task of another user was reached by its number.
    bool TornaAlsPropis(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj);
    void DespresEscriptura(const QString& parNumero, const QString& parUsuari, const QString& parUsuariAnterior);

    tKDCRMF_B* fAgenda = nullptr;
    bool fTotsElsUsuaris = false;
};

class TKDCRTMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDCRTMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tKDCRTMF_B* Dades() const;
    tZ72ComboBox* ComboTarea = nullptr;
    tZ72ComboBox* ComboStatus = nullptr;
    tZ72ComboBox* ComboDestinatario = nullptr;
    tZ72Memo* Detalle = nullptr;
    // The day, week, other-users and month planners.
    tKDPaginesAgenda* Pagines = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void CarregaLlistaObjectes() override;
    // The repetition of the task shown.
    void Boto2LinAClick() override;
    // Shows task parNumero; false (and a message) when it is not there or not the user's to see.
    bool MostraTasca(const QString& parNumero);

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;

private:
    tKDCampsFormulari fCamps;
};

extern TKDCRTMF* KDCRTMF;
// Opens the task window, or brings the open one forward.
void MostraContactesCRM();
// Opens it on one task of a user (the go-to of other windows); another user's task only with
// the right to see it.
void MostraContacteCRM(int parTasca, const QString& parUsuari);
