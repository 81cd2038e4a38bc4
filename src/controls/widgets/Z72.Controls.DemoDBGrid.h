#pragma once

class QWidget;

// A page of the controls demo with the database grid: a few thousand articles in a local
// in-memory database (or the main context's open company when the local engine is missing),
// sortable by header click, editable in place and filtered by a search box as the user types.
QWidget* CreaPaginaDemoDBGrid(QWidget* parent);
