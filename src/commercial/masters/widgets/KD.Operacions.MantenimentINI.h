#pragma once
#include "KD.Mestres.Formulari.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"

class tZ72Descripcio;

// The back end of the company's initial data: the settings row, and after every save the main
// thread's cached copy of it read again, so the next calculation uses what was saved.
class tKDDatosInicialesMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDDatosInicialesMF_B(QObject* aOwner = nullptr);
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
};

// The identity and tax data of the open company and the texts printed on its documents.
class TKDDatosInicialesMFF : public tZ72DatosInicialesMFF {
    Q_OBJECT
public:
    TKDDatosInicialesMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    void NotificacioLecturaRegistre() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void PageControlChange() override;
    void BotoINIClick() override;
    void BotoFINClick() override;
    void BotoF3Click() override;
    // The lookup that F3 opens from the focused editor: postal codes, activity groups, the
    // headings of the typed activity group, tax offices; 0 for any other control.
    int CodiRecercaF3() const;

    QWidget* FullDocuments = nullptr;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MostraDescripcionsIAE();
    tZ72Edit* Editor(const char* parNom) const;
    QWidget* Enfocat() const;
    bool EnDocuments() const;
    // The last editor of the page shown: the remarks on the data page, the tax id printed on
    // documents on the documents page.
    tZ72Edit* UltimEditorPagina() const;

    tKDCampsFormulari fCamps;
    tZ72Descripcio* ClauDescrip = nullptr;
    tZ72Descripcio* EpigrafDescrip = nullptr;
};

extern TKDDatosInicialesMFF* KDDatosInicialesMFF;
// Opens the initial company data, or brings the open window forward.
void MostraDadesInicialsKD();
