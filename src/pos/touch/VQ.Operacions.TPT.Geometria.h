#pragma once
#include "VQ.Operacions.TPT.Configuracio.RW.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// Stock pictures of the seven bottom buttons; the button's current kind tells what a touch means.
enum tImatgeBotonsTPT {
    tTPT_Cap, tTPT_Aceptar, tTPT_Cancelar, tTPT_Esborrar, tTPT_Retrocedir, tTPT_Inici, tTPT_Final, tTPT_Primer,
    tTPT_Anterior, tTPT_Seguent, tTPT_Ultim, tTPT_Deshacer, tTPT_Imprimir, tTPT_Arriba, tTPT_Abajo, tTPT_Buscar,
    tTPT_Cobrar,
};
inline constexpr int kNumImatgesBotonsTPT = 17;

// The group marker of the panel lists (opens every list, ends each group and the list).
inline const QString kMarcaTPT = QString(QChar(2));

// --- Keypad, navigation and processes panels ------------------------------------------------

// The keypad's columns: the forced count, or the one whose ideal ratio is nearest the panel's.
int ColumnesTecladoNumeric(int parColumnesForcades, int parAmplada, int parAlcada);
// The keys of the keypad in cell order ("7" ... "0", "," the decimal key, "-" the minus key).
QStringList OrdreTecladoNumeric(int parColumnes);
// Where each of the twelve keys goes, in the order of OrdreTecladoNumeric.
QList<QRect> RectanglesTecladoNumeric(int parColumnesForcades, int parAmplada, int parAlcada);

enum tBotoNavegacio { bnANT, bnSIG, bnBUS, bnSALIR, bnINI, bnFIN, bnOK };
int ColumnesBotonsNavegacio(int parColumnesForcades, int parAmplada, int parAlcada);
// The seven navigation buttons' rectangles, indexed by tBotoNavegacio.
QList<QRect> RectanglesBotonsNavegacio(int parColumnesForcades, int parAmplada, int parAlcada);
// The process buttons' rectangles (four fixed, then the extra ones).
QList<QRect> RectanglesBotonsProcessos(int parNumBotons, int parColumnesForcades, int parAmplada, int parAlcada);

// Caption text id of an extra button by its letter ("A".."K"); kind 1 caption, kind 2 the
// designer's name; -1 for anything else.
int DonaTextBotoExtra(const QString& parLletra, int parTipus);

// --- Paint-box panels ------------------------------------------------------------------------

// Effective rows and columns of a paint box of that size with a caption foot of parPeu pixels.
void DonaFilesColumnesReals(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades, int& parFiles,
                            int& parColumnes);
// Column widths and row heights: the space shared out, the last ones taking the remainder.
QList<int> RepartMides(int parTotal, int parParts);
// The picture size of one button (34 x 34 when the box is too small).
QSize DonaMidaBoto(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades);
// The index of a touched cell (row x columns + column) for a point inside the box.
int IndexCellaTocada(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades, int parX, int parY);

// What each cell of a paint-box page shows.
struct tCellaTPT {
    enum Tipus { Buida, Entrada, PaginaAnterior, PaginaSeguent, MenuAnterior, MenuSeguent } Tipus = Buida;
    int Index = -1;  // the list entry for Entrada
};
// The cells of a page of a list (descriptions with markers), starting at parPrimer, in run mode.
// parBotonsMenu puts the menu's step buttons first on a page without a previous-page button:
// 1 the next section only (a repetitive section, nothing taken from it yet), 2 the previous and
// the next section.
QList<tCellaTPT> CellesPagina(const QStringList& parDescripcions, int parPrimer, int parCelles, int parBotonsMenu = 0);
// Next and previous page first index, as the sale window pages the articles or waiters list.
bool HiHaPaginaAnterior(const QStringList& parDescripcions, int parPrimer);
bool HiHaPaginaSeguent(const QStringList& parDescripcions, int parPrimer, int parCelles);
int PrimerPaginaSeguent(const QStringList& parDescripcions, int parPrimer, int parCelles);
int PrimerPaginaAnterior(const QStringList& parDescripcions, int parPrimer, int parCelles);

// Breaks a caption into lines no wider than parLimit, with parAmplada giving a text's width. Lines
// break between words; only a word wider than the limit by itself is cut, and then
// parParaulaTallada (when given) is set.
QStringList PartirTextEnLinies(const QString& parText, int parLimit, const std::function<int(const QString&)>& parAmplada,
                               bool* parParaulaTallada = nullptr);

// A caption fitted to a button: its lines and the font size they are drawn at.
struct tTextAjustatTPT {
    QStringList Linies;
    int Mida = 0;
    bool ParaulaTallada = false;  // even at the smallest size a word was wider than the button
};
// The smallest size a caption of a button designed at parMida may shrink to.
int MidaMinimaTextTPT(int parMida);
// Fits a caption into a text area parLimit wide and parAlcada high: the largest font size from
// parMida down to MidaMinimaTextTPT(parMida) at which every word stays whole and every line fits;
// failing that, the smallest size with a word too wide cut as a last resort. parAmplada gives a
// text's width and parAlcadaLinia a line's height, both at a size.
tTextAjustatTPT AjustaTextBotoTPT(const QString& parText, int parLimit, int parAlcada, int parMida,
                                  const std::function<int(int, const QString&)>& parAmplada,
                                  const std::function<int(int)>& parAlcadaLinia);

// Grey copy of a picture: the three channels replaced by 0.30 red + 0.59 green + 0.11 blue.
QImage ConverteixAGrisosTPT(const QImage& parImatge);
// Reads a colour text ("$00BBGGRR" or a plain number as the platform writes it); false when it
// does not convert.
bool ColorDeText(const QString& parText, QColor& parColor);
// The "$" + 8 hexadecimal digits form of a colour ($00BBGGRR).
QString TextDeColor(const QColor& parColor);
// The two colours of a "$background$caption" picture reference; each false when unreadable.
void ColorsReferencia(const QString& parReferencia, QColor& parFons, bool& parFonsValid, QColor& parText,
                      bool& parTextValid);

// --- Detail grid -----------------------------------------------------------------------------

// Column indexes of the touch detail grid, with or without the discount column.
struct tColumnesTPT {
    int Codi = 0, Descripcio = 1, DTO = 6, Quantitat = 2, Preu = 3, Ubicacio = 4, IVA = 5, Import = 7, Seccio = 8,
        ImpBen = 9, ImpCom = 10, DescripcioAmb_ = 11, CodiCompost = 12, Preucomponent = 13, Ultim = 13;
};
tColumnesTPT ColumnesTPT(bool parMostrantDescompte);

// Counts of first and second courses in a grid (rows of the model's grid).
struct tPlatsTPT {
    int Primers = 0, Segons = 0;
    int Separacio = -1;  // row of the course separator, -1 for none
};
tPlatsTPT CompteaPlats(const tVQTPC_Dades& parDades, const tVQReixaTPV& parReixa, const tColumnesTPT& parCols);

// The state colour of the grid and its text id (counter sale with a free document: black, 55503).
struct tColorEstatTPT {
    QColor Color;
    int Text = 0;
};
tColorEstatTPT ColorEstatTPT(tEstatDocumentTPV parEstat, bool parVendaMostradorLliure);
