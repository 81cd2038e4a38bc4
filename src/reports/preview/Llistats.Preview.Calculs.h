#pragma once
// The rules of the preview window that need no window: zoom steps and fits, where the page sits in its
// box, thumbnail geometry, the page range a print from the preview asks for, print-time question markers,
// the field hint (which printed field lies under the mouse and its HTML) and which attachments may be opened.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class tLLDocument;
class tLLInforme;
class tLLFormula;

// How the zoom follows the window: fixed, whole page, page width.
enum tAlgorismeZoom { taz_Cap, taz_Plana, taz_Horitzontal };

inline constexpr double ZoomMinim = 10, ZoomMaxim = 200;
// The zoom buttons: 10 points in or out, held between 10 and 200.
double ZoomPas(double parZoom, bool parMesGran);
// The zoom that fits the page into the box (client size less the borders), for whole page or page width; a
// fixed zoom comes back unchanged. parAmpleBarra: the width of a vertical scroll bar.
double ZoomAjustat(tAlgorismeZoom parAlgorisme, double parZoom, QSize parCaixa, QSize parPlana, int parAmpleBarra);
// The page image's size at a zoom.
QSize MidaImatge(QSize parPlana, double parZoom);
// Where the page image sits in its box: centred while it is smaller, offsets of 17 pixels or less count as 0.
QPoint OffsetImatge(QSize parCaixa, QSize parImatge);
// The page range of a print of page p from the preview: "p-p-".
QString RangPaginaPreview(int parPlana);
// A page size in screen pixels from centimetres (through twips, as the engine measures).
QSize CmAPixels(double parAmpleCm, double parAltCm, double parPuntsPerPolzada = 96);

// Thumbnails: width W = image width - 40, height from the page image's shape; 100 x 100 when it cannot be
// computed. Slot k of the buffer starts at 20 + k (H + 30).
QSize MidaMiniatura(int parAmpleImatgeThumbs, QSize parImatgePlana);
int ThumbsQueHiQueben(int parAltImatgeThumbs, int parAltMiniatura);
// A new width of the thumbnail panel is taken only above 130 pixels and below half the window.
bool AmpladaThumbsAcceptada(int parAmplada, int parAmpleFinestra);
// The scroll position that brings the thumbnail of page p into view, or the same position.
int PosicioThumbsPerPlana(int parPosicio, int parPlana, int parAltImatge, int parAltMiniatura);

// A print-time question marker (the text after its prefix): question index q of report part k; for a
// mail-merge part also the rich-text page r and whether the question is global. False when it names none.
struct tZ72MarcaPregunta {
    int Pregunta = -1, Part = -1, PaginaRTF = -1;
    bool Global = false;
};
bool LlegeixMarcaPregunta(const QString& parText, const tLLDocument& parDocument, tZ72MarcaPregunta& parMarca);
// The formula a report question belongs to: the first formula, band by band, whose question id is the entry's.
tLLFormula* BuscaFormulaPregunta(const tLLInforme& parInforme, int parPregunta);

// ---- Field hints ----

// What the program's hint provider tells about a record.
struct tZ72DadesHintPreview {
    int TaulaSalt = 0;
    QString ClauSalt;
    bool LinksActivats = true;
    QColor Color;
    int Icona = 0;
    QStringList CampsPerDefecte;
    QString Titol;
    QStringList Titols, Valors;
};
// The provider: (table number, key, out data) -> whether it knows the record. Registered by the program at
// start; empty: the hint button stays off.
using tZ72ProveidorHintPreview = std::function<bool(int, const QString&, tZ72DadesHintPreview&)>;
extern tZ72ProveidorHintPreview ProveidorHintPreview;

// Whether the preview has a card provider: ProveidorHintPreview, else the product's card hook.
bool HiHaProveidorHintPreview();
// The card of a record from the provider that answers (ProveidorHintPreview, else the product's hook).
bool DemanaDadesHintPreview(int parTaula, const QString& parClau, tZ72DadesHintPreview& parDades);
// The field under a page point (100 % pixels, edges included) for which the provider answers; -1 none.
int BuscaCampHint(const tLLDocument& parDocument, QPoint parPunt, tZ72DadesHintPreview& parDades);
// A hint text made safe for HTML: &, <, > and " as entities.
QString EscapaTextHint(const QString& parText);
// The title's icon: a title "word<2>21014" gives the word and icon 21014.
void SeparaIconaTitol(QString& parTitol, int& parIcona);
// The HTML of a hint; parAmple measures a text in the hint's font (bold or not), in pixels.
QString ConstrueixHintHTML(const tZ72DadesHintPreview& parDades, const std::function<int(const QString&, bool)>& parAmple);

// Attachments of a mail preview are opened only when they are documents or pictures (never programs or
// scripts); saving is always possible.
bool AdjuntEsObrible(const QString& parNomFitxer);
// An attachment written to parFitxer opens when its name allows it and its bytes are of that
// type (or of the family the type belongs to) and never of an executable or script.
bool ContingutAdjuntEsObrible(const QString& parNomFitxer, const QString& parFitxer);
// The file name of an attachment line ("(Fichero adjunto :name").
QString NomFitxerAdjunt(const QString& parLinia);
// Writes attachment n (from 1) of the previewed message into a file in place of the report definitions' own
// writer (tests). Empty: the definitions' writer.
extern std::function<bool(int, const QString&)> OnEscriuAdjuntMissatge;
