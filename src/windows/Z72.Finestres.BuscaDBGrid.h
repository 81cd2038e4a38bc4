#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QString>
#include <QVariant>

class QWidget;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72DBGrid;
class tZ72Edit;
class tZ72Label;
class tZ72RadioGroup;

// Finding rows inside a database grid: the small dialog that asks for a column, a value and a
// mode (move to the first match from the current row or from the first, or show only the
// matching rows), and the four handlers of the grid's search events. Typed values never enter
// the SQL text: a text is a bound LIKE condition of the grid's filter; a located value is
// compared row by row; numbers and dates shown only-matching are written by the program from
// the parsed value. Columns of the VAT information system state (R_ESTADO) and cross-check
// (R_CONTRASTE) get choosers of their own.
class TZ72BuscaDinsDBGrid : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72BuscaDinsDBGrid(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Label* LTipus = nullptr;
    tZ72RadioGroup* RTipus = nullptr;
    tZ72Label* LCamp = nullptr;
    tZ72ComboBox* ComboCampo = nullptr;
    tZ72Label* LValor = nullptr;
    tZ72Edit* EValor = nullptr;
    tZ72CheckBox* ECheckValor = nullptr;
    tZ72RadioGroup* RadioSII = nullptr;
    QWidget* PanellSII = nullptr;
    tZ72CheckBox* CheckSII_EstatP = nullptr;
    tZ72CheckBox* CheckSII_EstatI = nullptr;
    tZ72CheckBox* CheckSII_EstatB = nullptr;
    tZ72CheckBox* CheckSII_EstatC = nullptr;
    tZ72CheckBox* CheckSII_EstatE = nullptr;
    tZ72CheckBox* CheckSII_EstatX = nullptr;
    tZ72RadioGroup* RadioSIIContrast = nullptr;
    QWidget* PanellSIIContrast = nullptr;
    tZ72CheckBox* CheckSII_Constrast1 = nullptr;
    tZ72CheckBox* CheckSII_Constrast3 = nullptr;
    tZ72CheckBox* CheckSII_Constrast5 = nullptr;
    tZ72CheckBox* CheckSII_Constrast2 = nullptr;
    tZ72CheckBox* CheckSII_Constrast4 = nullptr;
    tZ72CheckBox* CheckSII_ConstrastBlanc = nullptr;

    tZ72DBGrid* DBGrid = nullptr;
    int NumTaula = -1;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    void ComboCampoChange();
    void RTipusClick();
    void BotoINTClick();

    // The grid column of the chosen column item; -1 when none.
    int ColumnaEscollida() const;

    // Sets the grid's four search events to the handlers below; once per grid.
    static void ActivaBusquedaTipusEdGloADBGrid(tZ72DBGrid* parDBGRID);
    // Runs the dialog and applies its answer; always false.
    static bool IniciaBusquedaEdGlo(tZ72DBGrid* parDBGRID, tZ72Opcions& parOpcions);
    // Applies a dialog answer (the options it returns) to the grid; what IniciaBusquedaEdGlo does
    // after OK. False when a located value was not found (the message is shown).
    static bool AplicaBusquedaEdGlo(tZ72DBGrid* parDBGRID, const tZ72Opcions& parResultat);
    // The next (forward) or previous match; false, with a message, when there is none.
    static bool ContinuaBusquedaEdGlo(tZ72DBGrid* parDBGRID, bool parCapEndavant);
    static bool EstaBuscantEdGlo(tZ72DBGrid* parDBGRID);
    static void CancelaBusquedaEdGlo(tZ72DBGrid* parDBGRID);

    // The mode the next dialog starts in (the last one chosen).
    static int UltimTipus();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool EsTaulaSII() const;
    void MostraSelectorsSII(int parQuin);  // 0 none, 1 states, 2 cross-check
    QString fValorsColumnaMarca;
};
