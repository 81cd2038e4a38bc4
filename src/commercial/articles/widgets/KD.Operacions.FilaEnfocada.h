#pragma once
#include <QString>

class tZ72DBGrid;

// The focused row of a grid of document lines, noted before the grid is read again and looked
// for afterwards: its top row, its index and a key made of the line's channel, series, document
// number and line number (the last two in the given columns).
struct tKDFilaEnfocada {
    bool Hi = false;
    int Superior = -1;
    int Fila = -1;
    QString Clau;
};

// The key of a row: channel (column 0) padded with blanks to 2, series (column 1) to 1, then the
// values of parColNumero and parColLinia padded with "0" on the left to 6. Keys compare as text.
QString ClauFilaDocument(tZ72DBGrid* parReixa, int parFila, int parColNumero, int parColLinia);
// What to restore; nothing when the grid is not active or has no focused row.
tKDFilaEnfocada GuardaFilaEnfocada(tZ72DBGrid* parReixa, int parColNumero, int parColLinia);
// Puts the top row and the focused index back, then walks the focus up while the noted key sorts
// before the focused row's, and down while it sorts after it; a walk stops when the focus does not
// move (or after 1,000 rows in all). Returns the row focused at the end (-1 when nothing was noted).
int RestauraFilaEnfocada(tZ72DBGrid* parReixa, const tKDFilaEnfocada& parFila, int parColNumero, int parColLinia);
