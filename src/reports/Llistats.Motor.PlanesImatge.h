#pragma once
// A started report run page after page onto page pictures. The band loop and the layout of every page stay
// on the calling thread; where every page of the report draws only texts, each page's texts are kept as
// they are laid out and a small pool of workers paints the pages onto their pictures, which come back to
// the caller in page order. Otherwise each page is painted on the calling thread.
#include "Llistats.Motor.Document.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>

// A text item's drawing as DibuixaText takes it: the item's frame, the page zone, zoom, text, alignment,
// font, forced style, clipping, line breaks and colour. The text and the font are the caller's, for the call.
struct tLLTextDiferit {
    double LeftCm = 0, TopCm = 0, WidthCm = 0, HeightCm = 0;
    tLLRotacion Rotacion = tLLr0;
    tLLTamanyPlana Zona;
    int Zoom = 100;
    bool Disseny = false;
    const QString& Text;
    tLLAlineacion Alineacio = tLLaIzquierda;
    const tLLFuente& Font;
    int EstilObligat = 0;
    tLLTipusRecortarTexto Retall = tLLRtSi;
    bool Salts = false;
    QColor Color;
};

// A recording canvas (its paint engine) that keeps texts, to draw them later on another painter. False when
// it cannot take the text as the painter stands; the text is then drawn through the painter.
class tLLCanvasTextDiferit {
public:
    virtual ~tLLCanvasTextDiferit() = default;
    virtual bool RegistraText(const QPainter& parPainter, const tLLTextDiferit& parText) = 0;
};

// Draws a kept text on a painter as DibuixaText draws the item's text there.
void DibuixaTextDiferit(QPainter* parPainter, const tLLTextDiferit& parText);

// Whether the report's pages draw nothing but texts: every item of its bands a formula or a label, no band
// drawn by a hook of its own, no ruling.
bool PlanesNomesDeText(const tLLInforme& parInforme);

struct tLLOpcionsPlanesImatge {
    // Each page's picture: its size, format and resolution, filled with the background before it is painted.
    QSize Mida;
    QImage::Format Format = QImage::Format_RGB32;
    int PuntsPerMetreX = 3780, PuntsPerMetreY = 3780;
    QColor Fons = Qt::white;
    // Painting workers: 0 one per core the process may run on, at most 8; 1 every page painted on the
    // calling thread.
    int Fils = 0;
    // Each page, in order, on the calling thread: its number, its picture (the caller may keep a copy) and
    // whether the report goes on after it. False stops the run: no later page is handed over.
    std::function<bool(int parPlana, const QImage& parImatge, bool parMes)> OnPlana;
    // When given, set to the number of pages the workers painted (the rest were painted on the calling thread).
    int* PintadesPelsFils = nullptr;
};

// Runs the started report from its first page until its last, the caller's stop or a cancel (the report's
// cancel flag, seen before each page); an error of a page is thrown after the pages before it are handed
// over. Answers the number of pages handed over.
int ImprimeixPlanesAImatges(tLLInforme& parInforme, const tLLOpcionsPlanesImatge& parOpcions);

// The painting workers the run uses for parFils as in tLLOpcionsPlanesImatge::Fils.
int FilsPlanesImatge(int parFils);
