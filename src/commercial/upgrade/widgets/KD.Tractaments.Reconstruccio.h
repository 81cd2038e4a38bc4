#pragma once
#include "Z72.Operacions.Reconstruccio.h"

class tZ72CheckBox;

// Utilidades > "Reconstrucción Empresa" of the commercial module: after the base window's
// database repair (Firebird), customer risk and supplier balance are rebuilt from documents and
// receipts, and on Firebird stock and yearly counters through the triggers. The two options
// stay hidden until the second button of the bar shows them. Supervisors only.
class TKDFinestraReconstruccio : public TZ72FinestraReconstruccio {
    Q_OBJECT
public:
    TKDFinestraReconstruccio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72CheckBox* RecalculaRisc = nullptr;
    tZ72CheckBox* CheckRecalcularExistencies = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void AplicaModificacions(const tModificacionsAFerAControls& m) override;
    void Reconstrueix() override { ReconstrueixDadesPrograma(); }
    void ReconstrueixDadesPrograma();
    void Boto2LinAClick();
    // The reason of the last failed rebuild (empty when it went well).
    QString Error;

protected:
    void FormCreate() override;

private:
    void Registra(int parText);
};

// Opens the window for a supervisor; anyone else is told the operation is not theirs.
int MostraReconstruccioKD();
// Puts the rebuild window and the support operations into the main window.
void InstallaReconstruccioISuport();
