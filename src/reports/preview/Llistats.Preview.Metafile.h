#pragma once
// A preview page as a display list. The report engine paints a page onto a recording paint device; every
// drawing step becomes one record (a state change, a path, a polygon, a picture or a text), and text records
// keep their string, bounding rectangle, font and per-character advances so that the preview can search and
// mark printed text, find print-time question markers and attachment lines. A page is played back onto any
// QPainter, stretched into a rectangle; it also has a compact byte form for the page cache.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintEngine;
class tLLDocument;

// The font a record holds until it is given one: the application's font, QFont(). While a page is recorded or
// read back it is the one its canvas or reader took when it started (a record does not ask the application).
QFont FontPerDefecteRegistre();

// One drawing step of a recorded page.
struct tZ72RegistreMeta {
    tZ72RegistreMeta() = default;
    tZ72RegistreMeta(const tZ72RegistreMeta&) = default;
    tZ72RegistreMeta& operator=(const tZ72RegistreMeta&) = default;
    // A move never throws (the members Qt copies on a move only take a reference), so a growing list of
    // records moves them instead of copying their strings and advances.
    tZ72RegistreMeta(tZ72RegistreMeta&&) noexcept = default;
    tZ72RegistreMeta& operator=(tZ72RegistreMeta&&) noexcept = default;

    enum tTipus : quint8 { rEstat = 1, rCami = 2, rPoligon = 3, rImatge = 4, rText = 5 };
    tTipus Tipus = rEstat;
    // State: what the painter draws with from here on.
    QPen Pen;
    QBrush Brush, Fons;
    QPointF OrigenBrush;
    bool FonsOpac = false;
    qreal Opacitat = 1;
    QTransform Transformacio;
    bool AmbRetall = false;
    QPainterPath Retall;  // in page pixels
    // Path, polygon (mode: 0 odd-even, 1 winding, 2 open line), picture.
    QPainterPath Path;
    QPolygonF Poligon;
    quint8 ModePoligon = 0;
    QRectF Desti, Origen;
    QImage Imatge;
    // Text: baseline origin in the record's coordinates, the rectangle it covers there, its font and the
    // advance of each character.
    QPointF Posicio;
    QRectF Rectangle;
    QString Cadena;
    QFont Font = FontPerDefecteRegistre();
    std::vector<float> Avancos;
};

// A rectangle of page pixels at 100 %.
struct tZ72RectPlana {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const tZ72RectPlana&) const = default;
};

// The attachment lines of a mail preview page.
struct tParametres_LinkAdjunt_MetaFileEnviosCorrespondencia {
    int NumeroAdjuntSeleccionat = -1;
    QStringList DescripcioFitxerAdjunt;
    std::vector<tZ72RectPlana> CoordenadesReals;
    std::vector<tZ72RectPlana> Coordenades;
};

// What the preview does with a question marker met while a page is drawn: the canvas, the marker's text
// after the marker prefix, its bounding rectangle in page pixels at 100 %, and whether it is a thumbnail.
// True when the marker was handled (it is then not drawn as text).
using tZ72TractaMarcaPregunta = std::function<bool(QPainter&, const QString&, const QRect&, bool)>;

// The page display list (one page of the preview).
class tZ72Metafile {
public:
    tZ72Metafile() = default;

    QSize Mida;  // page pixels at 100 %
    std::vector<tZ72RegistreMeta> Registres;

    // Search state (see Draw).
    QString CadenaARemarcar;
    int NumCoincidenciaARemarcar = 0;  // k > 0 mark the k-th match, -1 count the matches, 0 none
    int CoincidenciaCoordX = 0, CoincidenciaCoordY = 0;
    bool EsPerThumbs = false;
    bool EsPreviewCorrespondencia = false;
    tParametres_LinkAdjunt_MetaFileEnviosCorrespondencia Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    // Set by the preview: question markers go there; empty: markers are drawn as text.
    tZ72TractaMarcaPregunta OnMarcaPregunta;
    // Whether the document has print-time questions (the record walk is needed for them).
    bool HiHaPreguntes = false;

    bool Buit() const { return Registres.empty(); }
    void Buida() { Registres.clear(); }
    void ReiniciaAdjunts();

    // Plays the page back, stretched into the rectangle. Without search text, questions or attachment lines
    // the records are played as they are; otherwise each text record is looked at on the way.
    void Draw(QPainter& parCanvas, const QRectF& parRect);

    // The byte form: a 12-byte header (magic "Q8MF", total size as 64-bit little-endian) and the records.
    QByteArray Bytes() const;
    // The same byte form appended to an array.
    void AfegeixBytes(QByteArray& parDesti) const;
    // Reads a page from its byte form; false when the bytes are not one.
    bool LlegeixBytes(const QByteArray& parBytes);
    static constexpr int MidaCapcalera = 12;
    // The total size a header announces; -1 when the header is not one.
    static qint64 MidaDeCapcalera(const QByteArray& parCapcalera);
};

// The recording paint device: a page of that size in pixels at 96 per inch; painting on it records into
// the metafile given (which it empties at the start).
class tZ72CanvasMetafile : public QPaintDevice {
public:
    explicit tZ72CanvasMetafile(tZ72Metafile& parMeta);
    ~tZ72CanvasMetafile() override;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    tZ72Metafile& fMeta;
    std::unique_ptr<QPaintEngine> fEngine;
};

// The search text as the page walk compares it: numeric texts (digits, "+", "-", ",", ".") lose their dots.
bool EsCadenaNumerica(const QString& parText);

// Where a search text lies in a printed string: the k-th hit (from 1) as position and length in the string,
// both sides compared in capitals without accents; a numeric search ignores the string's dots and the
// length then covers the dots inside the hit. Returns the number of hits seen (up to k).
struct tZ72Coincidencia {
    int Posicio = -1, Longitud = 0;
};
int BuscaCoincidencies(const QString& parCadena, const QString& parBuscat, bool parNumeric, int parFinsA, tZ72Coincidencia& parCoincidencia);

// The search highlight colour (red 51, green 153, blue 254), kept by the grey conversion.
inline constexpr unsigned ColorRemarcaBusca = 0xFF3399FE;
// Grey for a black-and-white printer: each pixel Round(0.3 R + 0.59 G + 0.11 B), the highlight kept.
QImage ConverteixAGrisos(const QImage& parImatge);
