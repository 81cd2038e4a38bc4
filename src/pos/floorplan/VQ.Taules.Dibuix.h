#pragma once
// Drawing of the floor plan on pictures: square and round tables with their chairs, plates, state
// colours, dividing line and text; walls and floors; the chair sizing rules the designer uses.
#include "VQ.Taules.Tipus.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>

class QPainter;

// The sizes of one chair-and-plate scale (1 to 5), in map units and points.
struct tVQMidesEscala {
    int LlargadaCadira;
    int FondariaCadira;
    int MidaTexte;
};
tVQMidesEscala MidesEscala(int parEscala);

// The chair and plate pictures for a zone scale on a map of that scale (heights 25 to 65 px), with
// their top-left colour made transparent. Loaded once per scale and kept.
const QImage& ImatgeCadira(int parEscala, const tVQEscalaPla& parEscalaPla);
const QImage& ImatgePlat(int parEscala, const tVQEscalaPla& parEscalaPla);
// The height of the chair picture chosen for a chair length of parPixels.
int AlcadaImatgeCadira(int parPixels);
// A built-in ornament (101-105) or floor (201-206) picture; null when there is none of that number.
QImage ImatgeIncorporada(int parNumero);

// Chairs on each side of a square table, spread as the automatic placement does; a round table has
// them all on top. parAmpladaUnitats and parAlcadaUnitats are the table's size in map units.
struct tVQCadiresCostats {
    int Top = 0, Bottom = 0, Left = 0, Right = 0;
    bool operator==(const tVQCadiresCostats&) const = default;
};
tVQCadiresCostats DistribueixCadires(const tVQDadesDibuixMesa& parMesa, int parEscala, int parAmpladaUnitats,
                                     int parAlcadaUnitats);
// The smallest table for those chairs, in pixels of the map.
QSize MidaMinimaTaula(const tVQDadesDibuixMesa& parMesa, int parEscala, const tVQCadiresCostats& parCadires,
                      const tVQEscalaPla& parEscalaPla);
// The same for a table not placed yet (automatic chairs spread simply).
QSize MidaMinimaTaulaPlantilla(const tVQDadesDibuixMesa& parMesa, int parEscala, const tVQEscalaPla& parEscalaPla);

// Per channel (a * c + b * (255 - c)) div 256, c being alpha * 255 rounded.
QRgb BarrejaColor(QRgb a, QRgb b, double parAlpha);
// The picture turned counter-clockwise by parAngle radians about its centre; pixels from outside
// the source take its bottom-left pixel. parPunt (a point of the source) gives where it lands.
QImage RotaBitmap(const QImage& parOrigen, double parAngle, QPoint parPunt = {}, QPoint* parPuntRotat = nullptr);
// An anti-aliased circle outline of radius r around (cx, cy), blended into the picture's pixels.
void CercleAntialias(QImage& parImatge, int cx, int cy, int r, QColor parColor);

// The offsets from the centre of the chairs of a round table: n chairs from angle parAngle in
// degrees (0: the first chair straight above), counter-clockwise, at distance parDistancia.
QList<QPoint> PosicionsCadiresRodona(int n, int parAngle, int parDistancia);

// The state whose colour paints a round table: the highest of the set (paid, billed, occupied,
// reserved, free).
tEstatDocumentTPV EstatDominant(const tConjuntEstatsTaula& parEstats);

// The picture of a table sprite of w x h pixels ((w - 1) x (h - 1), transparent around it). A
// square table whose chairs were never spread gets them spread and stored. With parCursor the
// table carries no text (the table about to be placed).
QImage DibuixaTaula(tVQDadesDibuixMesa& parMesa, const tVQDadesDibuixZona& parZona, int w, int h,
                    const tVQEscalaPla& parEscalaPla, bool parCursor = false);

// The lines a customer's name is written on inside the table: one, two or three, the words joined
// while they fit (parCap tells whether a line fits the room's width).
QStringList LiniesNom(const QString& parNom, const std::function<bool(const QString&)>& parCap);
// A line longer than k characters becomes its first k - 1 characters and "...".
QString RetallaLinia(const QString& parLinia, int k);

// Writes a table's text (number; number, carriage return and name; or an amount) in its rectangle.
void DibuixaTexteTaula(QPainter& parCanvas, int parEscala, const QRect& parRect, const QString& parTexte,
                       bool parPlats, int parAmpladaPlat, const tVQEscalaPla& parEscalaPla, QColor parColor);

// Paints a wall or floor in the rectangle (x, y, w, h) of the canvas, with its fill pattern when
// given (else its colour) and its frame.
void DibuixaParedSuelo(QPainter& parCanvas, const tVQDadesDibuixParedSuelo& parDades, int x, int y, int w, int h,
                       const QImage* parPatro, const tVQEscalaPla& parEscalaPla);

// The default size in map units of a new wall or floor of a kind.
QSize MidaPerDefecteParedSuelo(int parForma);
