#pragma once
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QObject;
class tZ72Taula;
struct tZ72DefTaula;
struct tZ72DefinicioCamp;
namespace dal {
class Query;
}

// How the editors of a maintenance window are bound to the fields of its table: every editor
// names its field (CampTaula) and these routines move values between the editors and the
// current record, keep each editor's reference value (vOriginal) so that unchanged editors are
// not written, decide which editors are active and clear them.
//
// Bound classes: tZ72Edit, tZ72Preg, tZ72CheckBox, tZ72RadioGroup, tZ72ComboBox,
// tZ72Descripcio (shown only), tZ72Memo and tZ72MemoEx. Any other object of a list is left alone.

// The window's editors in tab order; the list does not own them.
using tZ72LlistaObjectes = QList<QObject*>;

// Whether an editor is active, asked of the window with the editor's component name and the
// table; set on a tZ72Edit or tZ72CheckBox with PosaOnActiva.
using tZ72ActivaEventControl = std::function<bool(const QString& parNomComponent, tZ72Taula& parTaula)>;
Q_DECLARE_METATYPE(tZ72ActivaEventControl)

// Text shown where the editor's value would stand a stored value that meant "no value".
inline const QString kValorNul = QStringLiteral("null_value");

// An editor's value that cannot be written (a date that is not a date); the record is left as
// it was and the window shows the message.
class tZ72ErrorValorEditor : public Exception {
public:
    tZ72ErrorValorEditor(const QString& parMissatge, const QString& parCamp)
        : Exception(parMissatge), Camp(parCamp) {}
    QString Camp;
};

// Attaches (or removes, with an empty function) the activation event of an editor.
void PosaOnActiva(QObject* parEditor, const tZ72ActivaEventControl& parOnActiva);
tZ72ActivaEventControl DonaOnActiva(const QObject* parEditor);

// The field an editor is bound to; empty for any other control.
QString DonaCampTaulaControl(const QObject* parControl);
// Whether a control belongs in a window's editor list: a bound editor with a field name.
bool CalAfegirALlistaObjectes(const QObject* parControl);
// The code editor: a tZ72Edit named "codi" (any case).
bool EsEditorCodi(const QObject* parControl);
// The first code editor of a list (a tZ72Edit, see EsEditorCodi), null when none.
QObject* BuscaEditorCodi(const tZ72LlistaObjectes& parLlista);

// The text of a field value as the editors take it: numbers with the decimal separator of
// the program, dates dd/mm/yyyy, CHAR without its trailing blanks, NULL empty.
QString TextDeValorCamp(const QVariant& parValor);

// The field's definition in a dictionary table, null when there is none.
const tZ72DefinicioCamp* DefinicioCamp(const tZ72DefTaula* parDefTaula, const QString& parNomCamp);

// Shows the table's current record in one editor, and in every editor of a list.
void CarregaEditorDeCamp(QObject* parEditor, tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula);
void CarregaEditorsDeCamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                           const tZ72DefTaula* parDefTaula);

// Whether an editor still shows its reference value.
bool EditorSenseCanvis(const QObject* parEditor);

// Writes one editor (all editors) into the table's current record, which must be in edit or
// insert state. Unchanged editors are skipped unless parIgnoraVOriginal. Raises
// tZ72ErrorValorEditor for a value that cannot be stored; the fields written before stay in
// the edit buffer.
void GravaEditorACamp(QObject* parEditor, tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula,
                      bool parIgnoraVOriginal);
void GravaEditorsACamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                        const tZ72DefTaula* parDefTaula, bool parIgnoraVOriginal);

// Writes every changed tZ72Edit into the same-named parameter of a query, typed by the
// field's kind in the dictionary table; an empty text of a field that admits NULL is NULL.
void GravaEditorsAParametres(const tZ72LlistaObjectes& parLlista, dal::Query& parQuery,
                             const tZ72DefTaula* parDefTaula, bool parIgnoraVOriginal);

// The current values of the bound editors (descriptions excluded), as field names and texts.
void DonaValorsEditors(const tZ72LlistaObjectes& parLlista, QStringList& parNoms, QVariantList& parValors);

// Decides for each editor whether it is active (its activation event, else the field's rule in
// the dictionary), enables it when active and parPotModificar, empties what ends inactive and
// takes the current value as reference value.
void ActualitzaEditorsDeCamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                              const tZ72DefTaula* parDefTaula, bool parPotModificar);

// Shows named values (the defaults of a new record) in the editors whose field they name.
void AplicaValorsAEditors(const tZ72LlistaObjectes& parLlista, const tZ72Opcions& parValors,
                          tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula);

// Empties every editor of a list, with its reference and search values, and enables it.
void PosaLlistaObjEnBlanc(const tZ72LlistaObjectes& parLlista);
