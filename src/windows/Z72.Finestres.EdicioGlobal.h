#pragma once
#include <QString>
#include <Qt>

// Pieces of the global-edit page of the maintenance windows that need no window.

// The grid's sort list after a sort request on column parCol. The list holds column numbers in
// sort order separated by ",", a descending column written with a leading "-". Without Shift or
// Ctrl the column cycles ascending, descending, unsorted (any other list becomes the column
// alone); with Shift its entry is reversed, with Ctrl alone it is removed, and a column not yet
// in the list is appended ascending.
QString NouOrdreEdGlo(const QString& parOrdre, int parCol, Qt::KeyboardModifiers parModificadors);

// The grid's two conditions as the global change takes them: "(first)", then " AND (second)"
// when both are set, or "(second)" alone; empty when neither is set.
QString FiltreCanviGlobalEdGlo(const QString& parFiltreAfegit, const QString& parFiltreAfegit2);
