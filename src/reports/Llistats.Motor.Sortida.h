#pragma once
// Small helpers of the report exports.
#include <QByteArray>
#include <QColor>
#include <QRect>

#include "Llistats.Motor.Definicions.h"

class QFont;
class QPainter;
class QPointF;
class tLLfItem;
struct tLLFuente;
#include <QString>

// A JSON string (RFC 8259): quotes, backslash and control characters escaped, UTF-8.
QByteArray TextJson(const QString& parText);
// The shortest decimal text of a value with the program's decimal separator (21, 29,7).
QString NumeroCurt(double parValor);
// The report statement when it is one SELECT (a trailing ";" allowed); an empty text otherwise.
QString ExecutaNomesLectura_Comprova(const QString& parSQL);
// A fixed-point amount as text: that many decimals (-1: as many as needed, up to four), decimal and
// thousands separators (thousands none when parMilers is null).
QString FormataImport(qint64 parUnitats, int parDecimals, QChar parDecimal, QChar parMilers);
// A text in the OEM code page 850 of text and CSV exports; characters it lacks become "?".
QByteArray TextOEM(const QString& parText);
// A stored colour (red in the low byte; 0xFF0000nn a system colour) as Qt's, and as "#RRGGBB".
QColor ColorQt(qint32 parColor);
QByteArray ColorHex(qint32 parColor);
// Draws a text in an item's frame the way formulas and labels draw (alignment, font by zoom, clipping,
// rotation); answers the frame in device pixels.
QRect DibuixaText(QPainter* p, const tLLfItem& item, const tLLTamanyPlana& zona, int zoom, bool disseny, QString text,
                  tLLAlineacion a, const tLLFuente& font, int estilObligat, tLLTipusRecortarTexto retall, bool salts,
                  const QColor& color);

// While open on a PDF page's painter, the one-line texts that DibuixaText draws straight on it are kept
// and drawn as few glyph runs as their fonts and colours allow, with the same glyphs at the same places:
// drawn when it closes, when Buida is called (before anything else is drawn on the painter), and before
// a text drawn another way. On any other painter it does nothing.
class tLLTextsPdfJunts {
public:
    explicit tLLTextsPdfJunts(QPainter* parPainter);
    ~tLLTextsPdfJunts();
    tLLTextsPdfJunts(const tLLTextsPdfJunts&) = delete;
    tLLTextsPdfJunts& operator=(const tLLTextsPdfJunts&) = delete;
    void Buida();

private:
    QPainter* fPainter = nullptr;
};

// A recording canvas (the preview's pages) that takes a line of text already laid out: its baseline origin,
// the text, the font as the painter resolves it on the device, the line's ascent, descent and width, and each
// character's advance. False when it cannot take the line as the painter stands (the text is then drawn
// through the painter).
class tLLCanvasTextDirecte {
public:
    virtual ~tLLCanvasTextDirecte() = default;
    virtual bool RegistraLinia(QPainter& parPainter, const QPointF& parBase, const QString& parText, const QFont& parFont,
                               double parAscent, double parDescent, double parAmple, const float* parAvancos) = 0;
    // Records a line the painter clips, with the painter's state as its text call would hand it over; false
    // when the canvas records it only through the painter's own text call.
    virtual bool RegistraLiniaRetallada(QPainter&, const QPointF&, const QString&, const QFont&, double, double, double,
                                        const float*) {
        return false;
    }
    // Records a line that leaves its frame, drawn in the colour given and clipped to the frame (a rectangle
    // in the painter's coordinates), as the painter's own steps around it (the colour set, the frame's clip
    // twice, the line, the state put back) would record it, without taking those steps; false when it cannot
    // tell what they would record (the line then goes through them).
    virtual bool RegistraLiniaAlMarc(QPainter&, const QRectF&, const QColor&, const QPointF&, const QString&, const QFont&,
                                     double, double, double, const float*) {
        return false;
    }
};
