#pragma once

// Formulas, change handling and validation of the questions of a question dialog.
// The builder of the question controls calls ConnectaEventsPregunta for each control it
// creates; the definition calls AplicaFormules after restoring saved answers.

#include <QString>
#include <QVariant>

class QWidget;
class tZ72DialegDEF;

// Connects the events of one question control (validation, enter, click, change) to the
// formula pass and the validation of the definition. `index` is the question's position.
void ConnectaEventsPregunta(tZ72DialegDEF& def, int index, QWidget* control);

// The formula pass: enabled/visible formulas, change formulas of `canviat` (may be null)
// and the report-name rules. Does nothing while the definition is being built.
void AplicaFormules(tZ72DialegDEF& def, QWidget* panell, QWidget* canviat = nullptr);

// Substitutes the question references of `expressio` and evaluates it; false when blank or
// when it cannot be compiled or evaluated.
bool AvaluaFormula(tZ72DialegDEF& def, QWidget* panell, const QString& expressio, QVariant& resultat);

// Validation of an edit or field prompt of the dialog; false keeps the focus in the control.
bool ValidaPregunta(tZ72DialegDEF& def, QWidget* control, QString& text, bool mostraMissatges);

// Tells the definition of a change to a question with special validation and applies the
// changes it answers.
bool ExecutaValidacioEspecial(tZ72DialegDEF& def, QWidget* control, bool mostraMissatges);

// Rewrites a user's condition so it can be test-run ("?", "??", "#" elements).
QString AdaptaCondicioSQL(const QString& condicio);

// "+12%" / "-3.5%": a signed percentage that needs no test query.
bool EsPercentatgeAmbSigne(const QString& text);
