#pragma once
#include "Z72.Operacions.Duplicat.h"

// Utilidades > "Reconstrucción Empresa": on Firebird the server first checks the company
// database read-only (the company closed meanwhile) and, only when damaged, copies and mends it
// (see tZ72Duplicats::ValidaIRepara), then the product rebuilds its derived data by overriding
// Reconstrueix (nothing here).
class TZ72FinestraReconstruccio : public tZ72FinestraServeiBD {
    Q_OBJECT
public:
    TZ72FinestraReconstruccio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void BotoINTClick();
    // The product's rebuild of derived data.
    virtual void Reconstrueix() {}
    // How the validation went: true when it ran and succeeded (false also when it did not run).
    bool Validada = false;
    // What the check found and the repair did.
    tZ72Reparacio Reparacio;

protected:
    void FormCreate() override;
};
