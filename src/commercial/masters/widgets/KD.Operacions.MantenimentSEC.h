#pragma once
#include "KD.Mestres.Formulari.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

class QTableWidget;
class tZ72Descripcio;

// Operation code of the sections window.
inline constexpr int OperacioSeccions = 21015;

// The back end of the sections: numbering from the highest section, the special discounts saved
// with the record in one transaction, and why a section cannot be deleted.
class tKDSEMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDSEMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    bool Esborra() override;

    // The special-discount grid of the window (null: none) and whether the user changed it.
    QTableWidget* PreusEspecials = nullptr;
    bool PreusEspecialsModificats = false;
    // Fills the grid with the current section's discounts.
    void CarregaReixaPreusEspecials();
};

// The section file: number, name, department, comment and selection key; the options page
// with the price and quantity formulas (checked with the report evaluator) and the section's
// special discounts for customers, suppliers and customer groups.
class TKDSEMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDSEMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    void NotificacioLecturaRegistre() override;
    void PosaTotEnBlanc() override;
    bool ExecutaAlta(tZ72BDError& parTipusError) override;
    bool CodiKeyDown(int parKey) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void BotoINIClick() override;
    void BotoF3Click() override;
    // F4 on a shown section prints its card.
    void BotoF4Click() override;
    void Boto2LinAClick() override;
    void PageControlChange() override;
    // Leaving the options page checks the special discount's current row; a faulty one keeps it.
    bool PageControlChanging(int parNovaPagina) override;

    QWidget* FullOpcions = nullptr;
    QTableWidget* PreusEspecials = nullptr;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool EnOpcions() const;
    bool ReixaActiva() const;
    // Opens the grid's editor on a cell, adding a first row to an empty grid.
    void EditaCellaPreus(int parFila, int parColumna);
    // The last formula this product lets the user type (purchases first, then sales).
    tZ72Edit* UltimaFormula() const;
    // The table F3 looks a special discount's number up in: suppliers for kind "P", customers
    // for any other kind but "G" (groups have none); empty outside the number column.
    QString TaulaRecercaPreus();
    QList<tZ72Edit*> fFormules;
    bool fEnOpcions = false;
    tKDSEMF_B* BackEndSeccions() const;
    void ValidaCellaPreuEspecial(int parFila, int parColumna);

    tKDCampsFormulari fCamps;
    tZ72Descripcio* NumDep = nullptr;
    tZ72Descripcio* NomDep = nullptr;
    QLabel* CodiDescripcioSeccio = nullptr;
    bool fOmplintReixa = false;
};

extern TKDSEMF* KDSEMF;
// Operation of the attachments button of the sections.
inline constexpr int OperacioAnnexosSeccions = 32522;

// Opens the sections window, or brings the open one forward.
void MostraSeccions();
