/*
 * Builds the header and grid shared by the two size-and-colour windows and picks their cell
 * backgrounds. The widgets hang from the window passed in, which owns them; the returned struct
 * only carries pointers to them.
 */
#include "KD.Tractaments.Articles.CapcaleraTallesColors.h"

#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"

#include <QLabel>

tKDCapcaleraTallesColors CreaCapcaleraTallesColors(QWidget* parFinestra)
{
    tKDCapcaleraTallesColors c;
    c.NumeroDescripcio = new QWidget(parFinestra);
    c.NumeroDescripcio->setObjectName(QStringLiteral("NumeroDescripcio"));
    c.NumeroDescripcio->setGeometry(16, 46, 538, 48);
    c.NumeroDescripcio->setAutoFillBackground(true);
    c.Numero = new QLabel(c.NumeroDescripcio);
    c.Numero->setObjectName(QStringLiteral("Numero"));
    c.Numero->setGeometry(8, 4, 520, 20);
    c.Concepte = new QLabel(c.NumeroDescripcio);
    c.Concepte->setObjectName(QStringLiteral("Concepte"));
    c.Concepte->setGeometry(8, 24, 520, 20);
    c.TexteTalles = new QLabel(QStringLiteral("Tallas"), parFinestra);
    c.TexteTalles->setObjectName(QStringLiteral("TexteTalles"));
    // The sizes title starts to the right of the colour column: 16 + 53 + 8 = 77 pixels, over a
    // grid that begins at 16.
    c.TexteTalles->setGeometry(16 + kKDAmpleColumnaColors + 8, 100, 200, 18);
    c.TexteColors = new QLabel(QStringLiteral("Colores"), parFinestra);
    c.TexteColors->setObjectName(QStringLiteral("TexteColors"));
    c.TexteColors->setGeometry(16, 100, kKDAmpleColumnaColors + 8, 18);
    c.Reixa = new tZ72StringGrid(parFinestra);
    c.Reixa->setObjectName(QStringLiteral("Reixa"));
    c.Reixa->move(16, 120);
    return c;
}

TColor ColorEdicioTallesColors(bool parEditable)
{
    // Without the global object there are no configured colours to read, so fixed ones stand in
    // and cells can still be painted.
    if (!ExisteixGLOB())
        return parEditable ? TColor(0x00FFFFFF) : TColor(0x00E1FFFF);
    return TColor(parEditable ? GLOB().EdicioFonsColor : GLOB().InactiuFonsColor);
}
