#pragma once

#include "Z72.Util.System.h"

class QLabel;
class QWidget;
class tZ72StringGrid;

// The top of the two size-and-colour grid windows: the article's number and description, the
// "Tallas"/"Colores" titles and the grid below them.
struct tKDCapcaleraTallesColors {
    QWidget* NumeroDescripcio = nullptr;
    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    QLabel* TexteTalles = nullptr;
    QLabel* TexteColors = nullptr;
    tZ72StringGrid* Reixa = nullptr;
};

inline constexpr int kKDAmpleColumnaColors = 53;

tKDCapcaleraTallesColors CreaCapcaleraTallesColors(QWidget* parFinestra);

// Background of an editable or read-only cell, from the program's colours.
TColor ColorEdicioTallesColors(bool parEditable);
