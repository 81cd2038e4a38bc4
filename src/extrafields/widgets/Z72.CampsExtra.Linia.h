#pragma once
#include "Z72.CampsExtra.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <memory>

class MemoryTable;
class QLabel;
class QScrollArea;
class QWidget;
class tZ72Button;
class tZ72ComboBox;
class TZ72cExtraFrame;

// The extra fields of document lines, edited for one or several documents: the caller hands a
// memory table with one row per document (its first field the document number, the others named
// like the extra columns); the dialog shows one row at a time, chosen by number in a drop-down
// list, and writes the edited values back into the table. The table's model must have a single
// tab of a fixed size (KDLIN: 500 by 300).
//
// Options: "Tabla" (the table whose model is shown), "Color", "Tag", "Configuracion" ("S": the
// layout designer over the model instead of the values), "Datos" (the memory table, as
// QVariant::fromValue(static_cast<void*>(table))). In design use an accepted design is stored
// (the table altered, the layout kept) and the dialog closes with OK, giving back
// "Cambio_Estructura" / "Cambio_Predefinidos" = "S" when the columns / some default changed.
class tZ72MantaF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    tZ72MantaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QWidget* PanellExecucio = nullptr;
    QLabel* LNumDoc = nullptr;
    tZ72ComboBox* ComboNumDoc = nullptr;
    tZ72Button* BotoNil = nullptr;
    QScrollArea* ScrollBoxExecucio = nullptr;

    tZ72cExtraControls* cExtraControls = nullptr;  // the table's model, not owned
    MemoryTable* TaulaValorsCampsAfegits = nullptr;  // the caller's values, not owned
    // Design use: the designer laid over the dialog, and the field list when it started.
    TZ72cExtraFrame* cDissenyExtraFrame = nullptr;
    tZ72cExtraEstructura cDissenyExtraEstructuraBDPreviACanvi;
    bool EsDisseny() const { return fDisseny; }

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // Saves the row shown and closes with OK; a value that does not convert keeps the dialog open.
    void BotoINTClick();
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    void BotoINIClick();
    void BotoFINClick();
    void ComboNumDocChange();
    // Design use: Enter confirms the designer.
    void BotoNilClick();
    // The last control of the fields area in keyboard order.
    QWidget* DarrerControlTabulacio() const;
    // Shows and saves the row of an entry of the drop-down list (-1: the current row).
    void MostraValorsRegistre(int parIndex);
    // False, with a message naming the field and the row left as it was, when a value does not
    // convert.
    bool GravaValorsRegistre(int parIndex);
    int UltimItemIndexCombo() const { return fUltimItemIndexCombo; }

    // The text of the last refusal shown.
    QString DarrerError;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The designer ended (message 1802): an accepted design is stored, then the dialog closes.
    void FiDisseny();
    // Design use: the designer frame over the dialog.
    void PreparaDisseny();
    // Makes the row of the list entry current; false when there is none.
    bool VesAFila(int parIndex);
    QList<QWidget*> ControlsCamps() const;

    int fUltimItemIndexCombo = -1;
    bool fEnfocatINT = false;
    bool fDisseny = false;
};

// Opens the line extra-field dialog modally over the table's values; mrOk when confirmed.
int MostraCampsExtraLinies(MemoryTable* parValors, const QString& parTaula = QStringLiteral("KDLIN"),
                           int parColor = 358917, int parTag = 0);
