#pragma once
#include "Z72.Finestres.MantenimentR.h"

// Operation code of the initial company data (access right, caption and help).
inline constexpr int OperacioDadesInicials = 1013;

// The base of the windows that edit the one record of the company settings table: a record
// window reduced to that record. It is read when the window opens and saved when it closes
// (without asking after the accept button); there is no inserting, deleting or browsing. The
// code field is the company name (I_EMPRESA), typed in any case; descendants add the pages and
// fields. A saved name change reaches the main thread's context and the main window's status
// line at once.
class tZ72DatosInicialesMFF : public TZ72MANTRF {
    Q_OBJECT
public:
    tZ72DatosInicialesMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    // Set by the accept button: the next close saves without asking.
    bool fPolsatINT = false;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    int GravaModificacions(bool parPregunta, bool parForcat) override;
    bool FormCloseQuery() override;

    void BotoINTClick() override;
    void BotoINIClick() override;
    void BotoINTEnter() override;
    void CodiEnter() override;
    bool CodiKeyDown(int parKey) override;
    // Leaving the name saves nothing: the record is saved on closing.
    void CodiExit() override;
    void BotoConfigClick() override;

    // Whether any bound editor differs from the record as read.
    bool HiHaCanvis() const;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
};

// The initial company data window: the company name and its representative, on the company
// settings table.
class TZ72DadesInicialsEmpresaF : public tZ72DatosInicialesMFF {
    Q_OBJECT
public:
    TZ72DadesInicialsEmpresaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
};

// The open initial company data window, null when closed.
extern TZ72DadesInicialsEmpresaF* DadesInicialsEmpresaF;

// Opens the initial company data inside the main window (operation 1013), or brings the open
// one forward.
void MostraDadesInicials();
