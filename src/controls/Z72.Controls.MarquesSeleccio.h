#pragma once
// The selection handles of a rectangle on a design surface and the resize step by one of them: the rules the
// floor plan's sprite zone and the report designer's design surface share.
// A handle is numbered by its place in a 3 x 3 grid, row by row without the centre: 0 none, 1 top left,
// 2 top centre, 3 top right, 4 middle left, 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
#include <QPoint>
#include <QRect>
#include <QSize>

// The side of a handle's square, in pixels.
inline constexpr int kMidaMarcaSeleccio = 5;

// The square of handle parMarca of the rectangle (X, Y, W, H), right and bottom edges excluded; the handles
// stand parDesplacament pixels further out than on the rectangle's edges. Empty for handle 0.
QRect PosicioMarcaSeleccio(int X, int Y, int W, int H, int parMarca, int parDesplacament);

// Whether (X, Y) lies on the handle's square, its right and bottom edges included (a 6 x 6 area).
bool AssenyalaMarcaSeleccio(const QRect& parMarca, int X, int Y);

// What limits a resize: the smallest height and width (exceeded, not reached), and edges that stay.
struct tZ72LimitsRedimensio {
    int MinAlcada = 15;
    int MinAmplada = 15;
    bool DaltFix = false;      // the top edge does not move
    bool EsquerraFix = false;  // the left edge does not move
};

// One resize step of a rectangle by handle parMarca: parActual is the rectangle now, parMidaAlPremer its size
// when the handle was pressed at parPremut, parPunter the pointer now, parZona the surface's size. An edge
// moves only while the rectangle keeps at least half of itself on the surface and stays over its minimum.
QRect PasRedimensioMarca(const QRect& parActual, QSize parMidaAlPremer, QPoint parPremut, QPoint parPunter, QSize parZona, int parMarca,
                         const tZ72LimitsRedimensio& parLimits);
