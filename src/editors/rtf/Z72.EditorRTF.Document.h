#pragma once
// The document behind the rich-text editor: the body, the header and footer blocks by page range,
// the page in twips, merge and edit fields, pictures and embedded objects kept as they came. RTF
// is read and written by our own code; HTML and plain text go through the text document.
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QTextFormat>
#include <memory>

class QTextDocument;
class QTextCursor;
class QIODevice;
class QPainter;
class QImage;
class QRectF;
class QSize;

// Properties of the character formats that carry the document's objects.
enum tZ72PropietatRTF {
    PropCampId = QTextFormat::UserProperty + 701,   // int: the field the character belongs to (> 0)
    PropCampNom,                                     // string: the field's name
    PropCampTipus,                                   // int: tZ72TipusCamp
    PropCampEditable,                                // bool: the field takes typing in a protected text
    PropObjecteOpac,                                 // int: index of an embedded object kept as it came
    PropMarcaFiCamp,                                 // int: the end mark that widens the box of that field
    // Paragraph borders and shading (on block formats).
    PropVoraCostats,                                 // int: sides with a border, left 1, top 2, right 4, bottom 8
    PropVoraTipus,                                   // int: tZ72TipusVora
    PropVoraAmplada,                                 // int: border width in twips
    PropVoraEspai,                                   // int: space between border and text in twips
    PropVoraColor,                                   // QColor: border colour (none: black)
    PropOmbraPercent,                                // int: shading intensity in hundredths of a percent
    PropOmbraColor,                                  // QColor: the shading's pattern colour (none: black)
    PropOmbraFons,                                   // QColor: the background under the shading (none: white)
    PropMetafitxer,                                  // bool: a picture drawn from a metafile kept opaque
};

enum tZ72TipusVora { tvSimple = 0, tvDoble = 4, tvPuntejat = 5 };
enum tZ72CostatsVora { cvEsquerra = 1, cvDalt = 2, cvDreta = 4, cvBaix = 8 };

// Paints the borders of the paragraphs of a laid-out document that carry them, in the
// document's own coordinates.
void PintaVoresParagrafsRTF(QPainter& parPainter, const QTextDocument* parDoc, const QRectF& parClip);
// The colour a paragraph's shading paints: the pattern colour over the background at its intensity.
QColor ColorOmbraRTF(const QColor& parPatro, const QColor& parFons, int parPercentCentesimes);

enum tZ72TipusCamp {
    tcCampFusio = 1,   // a merge field (its name may end in "?" or "??": a question)
    tcNumPagina = 2,   // the page number
    tcCasella = 3,     // a check box ("FORMCHECKBOX"): its text is the box glyph
};

// Header and footer blocks, by the pages they stand on.
enum tZ72RangPagines { trpTotes = 0, trpPrimera = 1, trpSeguents = 2 };

// Centimetres to twips at 566.929 twips per centimetre, rounded.
int CmATwipsRTF(double parCm);

// The page of a document, in twips. Amplada and Alcada are the sheet as it lies (a landscape
// page is wider than high).
struct tZ72PaginaRTF {
    int Amplada = 11906;  // 21 cm
    int Alcada = 16838;   // 29.7 cm
    int MargeEsquerre = 397;
    int MargeDret = 397;
    int MargeSuperior = 567;
    int MargeInferior = 850;
    bool Apaisada = false;
    bool operator==(const tZ72PaginaRTF&) const = default;
};

// One field of the body, in document order.
struct tZ72CampRTF {
    int Id = 0;
    QString Nom;
    QString Text;
    int Posicio = 0;   // first character in the text document
    int Longitud = 0;  // characters of its text
    tZ72TipusCamp Tipus = tcCampFusio;
    bool Editable = false;
    // A question: a merge field whose name ends in "?"; global when it ends in "??".
    bool EsPregunta() const { return Tipus == tcCampFusio && Nom.endsWith(QLatin1Char('?')); }
    bool EsPreguntaGlobal() const { return Tipus == tcCampFusio && Nom.endsWith(QLatin1String("??")); }
    // Width of a question's answer box, in characters: the number in the first four characters.
    int AmpladaCaracters() const;
};

// Where reading stopped and why.
struct tZ72ErrorLecturaRTF {
    qsizetype Posicio = -1;  // byte offset in the input
    QString Missatge;
};

// A picture as it was given (the bytes are written back unchanged).
struct tZ72ImatgeRTF {
    QByteArray Dades;
    QByteArray Tipus;  // "png" or "jpeg"
};

// Limits of the reader: deeper groups, longer binary runs or bigger pictures stop or are dropped.
inline constexpr int kRTFFondariaMaxima = 200;
inline constexpr qsizetype kRTFDadesImatgeMaxim = 32 * 1024 * 1024;
inline constexpr qint64 kRTFPixelsImatgeMaxim = 40'000'000;

class tZ72DocumentRTF {
public:
    tZ72DocumentRTF();
    ~tZ72DocumentRTF();
    tZ72DocumentRTF(const tZ72DocumentRTF&) = delete;
    tZ72DocumentRTF& operator=(const tZ72DocumentRTF&) = delete;

    QTextDocument* Cos() const { return fCos.get(); }
    QTextDocument* Capcalera(tZ72RangPagines parRang) const { return fCapcaleres[parRang].get(); }
    QTextDocument* Peu(tZ72RangPagines parRang) const { return fPeus[parRang].get(); }
    // The header and footer a page shows (page 1 the first), or none.
    QTextDocument* CapcaleraDePagina(int parPagina) const;
    QTextDocument* PeuDePagina(int parPagina) const;

    tZ72PaginaRTF Pagina;
    // The first page has its own header and footer (empty ones included).
    bool PrimeraPropia = false;

    // Empties everything and puts the default page back.
    void Neteja();

    // Reads an RTF stream. On failure the document is left as it was and parError says where
    // and why reading stopped.
    bool LlegeixRTF(const QByteArray& parRTF, tZ72ErrorLecturaRTF* parError = nullptr);
    // Reads an RTF stream straight into this document, for a run of texts read one after the
    // other and only looked at (a search through their texts): the text documents the last read
    // changed are emptied first, the others are kept, where LlegeixRTF makes seven afresh for each
    // text. What a read gives is what LlegeixRTF gives; a failed one leaves the document half read
    // (the next read empties it).
    bool LlegeixRTFEnSerie(const QByteArray& parRTF);
    // Writes the document as RTF: code page 1252, other characters as \u.
    QByteArray EscriuRTF() const;
    // HTML in, out. With parImatgesCid the pictures are given as "cid:" references, their bytes
    // returned in the map by content id.
    void LlegeixHTML(const QString& parHTML);
    QString EscriuHTML(QMap<QString, QByteArray>* parImatgesCid = nullptr) const;
    void LlegeixText(const QString& parText);
    QString EscriuText() const;

    // Fields of the body in document order.
    QList<tZ72CampRTF> Camps() const;
    // Replaces a field's text, keeping its format (an empty text becomes one blank: the field
    // must keep a character to exist).
    bool PosaTextCamp(int parId, const QString& parText);
    void PosaEditableCamp(int parId, bool parEditable);
    // Puts a field at the cursor; answers its id.
    int InsereixCamp(QTextCursor& parCursor, const QString& parNom, const QString& parText,
                     tZ72TipusCamp parTipus = tcCampFusio);
    // Puts a picture (PNG or JPEG bytes) at the cursor, at its size or at the size given in twips.
    bool InsereixImatge(QTextCursor& parCursor, const QByteArray& parDades, int parAmpleTwips = 0, int parAltTwips = 0);

    // Pictures by resource name, and embedded objects (each the RTF group as it came).
    QHash<QString, tZ72ImatgeRTF> Imatges;
    QList<QByteArray> ObjectesOpacs;

    // Conversions of the page: twips to the text document's units (1/96 inch) and back.
    static double TwipsAUnitats(double parTwips) { return parTwips / 15.0; }
    static double UnitatsATwips(double parUnitats) { return parUnitats * 15.0; }

    // Moves another document's content into this one (the other is left empty).
    void Pren(tZ72DocumentRTF& parAltre);
    // Makes this one a copy of another (a template read once, copied for each use).
    void CopiaDe(const tZ72DocumentRTF& parAltre);
    // The same, for a copy whose headers and footers are already the other's (the last copy
    // of the same template, only its body changed since): the body and the document's settings.
    void CopiaCosDe(const tZ72DocumentRTF& parAltre);
    int SeguentIdCamp();
    QString NomNouImatge();

private:
    // Pren without emptying the other document: for one that goes right after (its texts then hold
    // what this one held).
    void PrenSenseBuidar(tZ72DocumentRTF& parAltre);
    // Neteja for the text documents changed since the last call alone (by their revision).
    void NetejaCanviats();
    int fRevisions[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::unique_ptr<QTextDocument> fCos;
    std::unique_ptr<QTextDocument> fCapcaleres[3];
    std::unique_ptr<QTextDocument> fPeus[3];
    int fDarrerIdCamp = 0;
    int fDarrerImatge = 0;
};

// A new empty text document set up as the editor's (no inner margin).
std::unique_ptr<QTextDocument> CreaTextDocumentRTF();

// ---- Pages ----

// The pages of a document laid out on its own page; paints them one by one.
class tZ72PaginacioRTF {
public:
    explicit tZ72PaginacioRTF(const tZ72DocumentRTF& parDocument);
    ~tZ72PaginacioRTF();
    int Pagines() const;
    // Paints page parPagina (1-based) with the painter's origin at the sheet's top-left corner and
    // parPixelsPerTwip device units per twip.
    void Pinta(QPainter& parPainter, int parPagina, double parUnitatsPerTwip) const;
    // The page as a picture at that resolution (preview).
    QImage Imatge(int parPagina, int parPuntsPerPolzada) const;

private:
    struct Privat;
    std::unique_ptr<Privat> d;
};

// Metafile pictures (kept opaque): their size in twips (the size asked for, else the metafile's
// own, else 2 by 2 cm) and the picture the document shows for them (an enhanced metafile drawn,
// anything else or anything that cannot be drawn a framed placeholder box), bounded in pixels.
// The deepest table nesting kept: a table inside a cell is depth 2; deeper paragraphs stay in
// the cells of the deepest table.
inline constexpr int kNivellsTaulaRTF = 8;

QSize MidaMetafitxerRTF(const QByteArray& parDades, const QByteArray& parTipus, int parPicW, int parPicH);
QImage DibuixaMetafitxerRTF(const QByteArray& parDades, const QByteArray& parTipus, const QSize& parTwips);

// Writes the document as PDF (its own page size and orientation on every page).
bool EscriuPDFRTF(const tZ72DocumentRTF& parDocument, QIODevice* parDesti, const QString& parTitol = QString());
