/*
 * Works out how the touch panels are divided into buttons and what each one shows, keeping no
 * state between calls. A row or column count of 0 means that it is derived from the panel's size.
 * For the button grids, DonaFilesColumnesReals settles the counts and RepartMides the cell sizes;
 * button size and touch lookup both build on these two, which keeps them in agreement. Paging is
 * recomputed from the description list on each call, and CellesPagina decides what each cell
 * holds. The remaining functions turn text, images, colours, sale rows and document states into
 * what is displayed.
 */
#include "VQ.Operacions.TPT.Geometria.h"

#include <QColor>
#include <algorithm>
#include <cmath>

// Picks the arrangement of the twelve keys whose columns-to-rows ratio is nearest to the panel's.
// The ideals are 12/1, 6/2, 4/3, 3/4, 2/6 and 1/12, parallel to the candidates. A panel of 379 x
// 196 has ratio 1.93, which is 0.60 from 4/3 and 1.07 from 3, so it gets 4 columns.
int ColumnesTecladoNumeric(int parColumnesForcades, int parAmplada, int parAlcada)
{
    int c = parColumnesForcades;
    if (c == 0) {
        const double ratio = parAlcada > 0 ? double(parAmplada) / parAlcada : 12.0;
        static const int candidats[] = {12, 6, 4, 3, 2, 1};
        static const double ideals[] = {12.0, 3.0, 4.0 / 3.0, 0.75, 1.0 / 3.0, 1.0 / 12.0};
        double millor = -1;
        for (int k = 0; k < 6; ++k) {
            const double d = std::abs(ratio - ideals[k]);
            // The negative start value means none chosen yet; on a tie the earlier candidate, with
            // more columns, stays.
            if (millor < 0 || d < millor) {
                millor = d;
                c = candidats[k];
            }
        }
    }
    // Also bounds a forced count, which the caller divides by.
    return std::clamp(c, 1, 12);
}

// Labels in reading order, one for each rectangle of RectanglesTecladoNumeric, so every variant
// must keep twelve. Expects the final column count, not a forced 0. Four columns give the rows 7 8
// 9 -, then 4 5 6 and the comma, then 1 2 3 0.
QStringList OrdreTecladoNumeric(int parColumnes)
{
    if (parColumnes == 4)
        return QString("7 8 9 - 4 5 6 , 1 2 3 0").split(QLatin1Char(' '));
    if (parColumnes == 3)
        return QString("7 8 9 4 5 6 1 2 3 , 0 -").split(QLatin1Char(' '));
    return QString("1 2 3 4 5 6 7 8 9 , 0 -").split(QLatin1Char(' '));
}

QList<QRect> RectanglesTecladoNumeric(int parColumnesForcades, int parAmplada, int parAlcada)
{
    const int c = ColumnesTecladoNumeric(parColumnesForcades, parAmplada, parAlcada);
    // Rounded up, so a count that does not divide 12 still has room for each key: 5 columns give 3
    // rows, the last with 2 keys.
    const int r = 12 / c + (12 % c ? 1 : 0);
    // The 8 is a margin of 4 pixels on each side; what the division drops stays empty at the right
    // and the bottom.
    const int w = (parAmplada - 8) / c;
    const int h = (parAlcada - 8) / r;
    QList<QRect> rs;
    for (int k = 0; k < 12; ++k)
        rs << QRect(4 + (k % c) * w, 4 + (k / c) * h, w, h);
    return rs;
}

int ColumnesBotonsNavegacio(int parColumnesForcades, int parAmplada, int parAlcada)
{
    int c = parColumnesForcades;
    if (c == 0) {
        const double ratio = parAlcada > 0 ? double(parAmplada) / parAlcada : 10.0;
        if (ratio > 5)
            c = 8;
        else if (ratio > 1.5)
            c = 4;
        else if (ratio > 0.75)
            c = 3;
        else if (ratio <= 0.2)
            c = 1;
        else
            c = 2;
    }
    // RectanglesBotonsNavegacio only has arrangements for 1, 2, 3, 4 and 8 columns, so a forced 5,
    // 6 or 7 becomes 8.
    if (c > 4)
        c = 8;
    return std::max(c, 1);
}

QList<QRect> RectanglesBotonsNavegacio(int parColumnesForcades, int parAmplada, int parAlcada)
{
    const int c = ColumnesBotonsNavegacio(parColumnesForcades, parAmplada, parAlcada);
    // Seven buttons fill eight places because OK takes two; with 3 columns the grid is 3 x 3 and
    // OK takes the whole last row.
    const int files = c == 3 ? 3 : 8 / c;
    const int b = (parAmplada - 8) / c;
    const int h = (parAlcada - 8) / files;
    // Centres the pixels lost by the divisions.
    const int x0 = c == 1 ? 4 : (parAmplada - c * b) / 2;
    const int y0 = (parAlcada - files * h) / 2;
    // (column, row) of ANT, SIG, BUS, SALIR, INI, FIN, OK, then OK's span (columns, rows).
    struct tLloc {
        int cel[7][2];
        int spanC, spanF;
    };
    tLloc lloc{};
    switch (c) {
    case 1: lloc = {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, 1, 2}; break;
    case 2: lloc = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}}, 2, 1}; break;
    case 3: lloc = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 2}}, 3, 1}; break;
    case 4: lloc = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}, 1, 2}; break;
    default: lloc = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 2, 1}; break;
    }
    QList<QRect> rs;
    for (int k = 0; k < 7; ++k) {
        const bool ok = k == bnOK;
        // For 379 x 136 there are 4 columns and 2 rows of 92 x 64 cells, starting at 5,4; OK sits
        // in column 3 and spans both rows, giving 281,4 with size 92 x 128.
        rs << QRect(x0 + lloc.cel[k][0] * b, y0 + lloc.cel[k][1] * h, ok ? b * lloc.spanC : b, ok ? h * lloc.spanF : h);
    }
    return rs;
}

QList<QRect> RectanglesBotonsProcessos(int parNumBotons, int parColumnesForcades, int parAmplada, int parAlcada)
{
    // Even without buttons one rectangle is returned, which also keeps the divisors below above 0.
    const int n = std::max(parNumBotons, 1);
    int c = parColumnesForcades;
    if (c == 0) {
        const double ratio = parAlcada > 0 ? double(parAmplada) / parAlcada : 10.0;
        // A wide panel puts all its buttons in one row, a medium one uses two columns and a narrow
        // one a single column.
        c = ratio > 2 ? n : ratio > 0.5 ? 2 : 1;
    }
    c = std::clamp(c, 1, n);
    // Rounded up: 5 buttons in 2 columns take 3 rows.
    const int files = (n + c - 1) / c;
    const int w = (parAmplada - 8) / c;
    const int h = (parAlcada - 8) / files;
    QList<QRect> rs;
    for (int k = 0; k < n; ++k)
        rs << QRect(4 + (k % c) * w, 4 + (k / c) * h, w, h);
    return rs;
}

// Maps the letters A to K to a number: type 1 through the table, as its numbers have gaps (F gives
// 55412), and type 2 consecutively from 55310 (C gives 55312). A lower-case letter, a longer text
// or another type gives -1.
int DonaTextBotoExtra(const QString& parLletra, int parTipus)
{
    static const int tipus1[] = {55406, 55407, 55408, 55409, 55410, 55412, 55434, 55435, 55437, 55438, 55439};
    if (parLletra.size() != 1)
        return -1;
    const int k = parLletra[0].unicode() - 'A';
    // The limit 10 is the last index of tipus1 and must follow its length.
    if (k < 0 || k > 10)
        return -1;
    if (parTipus == 1)
        return tipus1[k];
    if (parTipus == 2)
        return 55310 + k;
    return -1;
}

void DonaFilesColumnesReals(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades, int& parFiles,
                            int& parColumnes)
{
    parFiles = parDades.Filas;
    parColumnes = parDades.Columnas;
    bool meitat = false;
    if (parDades.fUsarConfig2FilasColumnas) {
        // One second count is enough to replace both first ones; the other, if 0, is then derived
        // from the space.
        if (parDades.Filas2 != 0 || parDades.Columnas2 != 0) {
            parFiles = parDades.Filas2;
            parColumnes = parDades.Columnas2;
        } else {
            meitat = true;
        }
    }
    // Without a forced count a cell is taken as about 60 pixels wide: a width of 496 gives 8
    // columns, or 4 when halved.
    if (parColumnes <= 0)
        parColumnes = parAmplada / 60;
    // Halved after the automatic count, so that forced and derived columns are treated alike, and
    // before the minimum of 1, because half of 1 is 0.
    if (meitat)
        parColumnes /= 2;
    if (parColumnes <= 0)
        parColumnes = 1;
    if (parFiles <= 0)
        parFiles = parAlcada / (60 + parPeu);
    if (parFiles <= 0)
        parFiles = 1;
}

// Divides what is left by the parts still to come, so the sizes add up exactly to parTotal and the
// spare pixels go to the last parts: 100 in 3 gives 33, 33, 34. Zero parts give an empty list,
// which DonaMidaBoto could not use; DonaFilesColumnesReals prevents that by returning at least 1.
QList<int> RepartMides(int parTotal, int parParts)
{
    QList<int> mides;
    int resta = parTotal;
    for (int k = 1; k <= parParts; ++k) {
        const int m = resta / (parParts - k + 1);
        mides << m;
        resta -= m;
    }
    return mides;
}

QSize DonaMidaBoto(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades)
{
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(parAmplada, parAlcada, parPeu, parDades, files, columnes);
    // Measured on the last part, the largest one, so other cells may be a pixel smaller.
    int w = RepartMides(parAmplada, columnes).constLast() - 2;
    int h = RepartMides(parAlcada, files).constLast() - parPeu - 2;
    // Keeps a usable size when the foot and the border leave no room.
    if (w <= 0)
        w = 34;
    if (h <= 0)
        h = 34;
    return {w, h};
}

// Returns the cell index counted row by row. Size, foot and panel data must be those the grid was
// drawn with, since the automatic row count depends on the foot as well.
int IndexCellaTocada(int parAmplada, int parAlcada, int parPeu, const tTPTDatosPanel& parDades, int parX, int parY)
{
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(parAmplada, parAlcada, parPeu, parDades, files, columnes);
    const auto troba = [](const QList<int>& mides, int v) {
        int acumulat = 0;
        for (int k = 0; k < mides.size(); ++k) {
            acumulat += mides[k];
            // A cell owns its first pixel but not its end: with widths 33, 33, 34 a touch at 33
            // falls in the second column. Beyond the last end the last cell is taken.
            if (acumulat > v)
                return k;
        }
        return int(mides.size()) - 1;
    };
    return troba(RepartMides(parAlcada, files), parY) * columnes + troba(RepartMides(parAmplada, columnes), parX);
}

namespace {
// Positions outside the list count as markers, so the ends of the list and the markers inside it
// bound a block of entries in the same way.
bool EsMarca(const QStringList& l, int i)
{
    return i < 0 || i >= l.size() || l[i] == kMarcaTPT;
}
}  // namespace

bool HiHaPaginaAnterior(const QStringList& parDescripcions, int parPrimer)
{
    // There is a page before this one when neither the first entry nor its predecessor is a
    // marker, that is, when the page starts inside a block.
    return !EsMarca(parDescripcions, parPrimer) && !EsMarca(parDescripcions, parPrimer - 1);
}

// Fills the cells in order, with i advancing only when an entry is placed. With 10 entries and 4
// cells, the page starting at 0 shows entries 0, 1, 2 and a next button leading to 3; the page
// starting at 3 shows a back button, entries 3 and 4, and a next button leading to 5.
QList<tCellaTPT> CellesPagina(const QStringList& parDescripcions, int parPrimer, int parCelles, int parBotonsMenu)
{
    QList<tCellaTPT> celles;
    int i = parPrimer;
    const bool anterior = HiHaPaginaAnterior(parDescripcions, parPrimer);
    // Menu buttons appear only on the first page of a block, and at least one cell is left for
    // entries.
    int menu = anterior ? 0 : std::clamp(parBotonsMenu, 0, std::max(0, parCelles - 1));
    for (int k = 0; k < parCelles; ++k) {
        tCellaTPT c;
        if (menu > 0) {
            // With two menu buttons the first cell goes back and the second forward; with one it
            // goes forward. Placing the forward one ends the menu cells.
            c.Tipus = menu == 2 && k == 0 ? tCellaTPT::MenuAnterior : tCellaTPT::MenuSeguent;
            if (c.Tipus == tCellaTPT::MenuSeguent)
                menu = 0;
        } else if (EsMarca(parDescripcions, i)) {
            c.Tipus = tCellaTPT::Buida;
        } else if (k == 0 && anterior) {
            c.Tipus = tCellaTPT::PaginaAnterior;
        } else if (k == parCelles - 1 && !EsMarca(parDescripcions, i + 1)) {
            // Reached only when at least two entries of the block remain; a single last entry
            // takes this cell itself.
            c.Tipus = tCellaTPT::PaginaSeguent;
            c.Index = i;  // where the next page starts
        } else {
            c.Tipus = tCellaTPT::Entrada;
            c.Index = i++;
        }
        celles << c;
    }
    return celles;
}

bool HiHaPaginaSeguent(const QStringList& parDescripcions, int parPrimer, int parCelles)
{
    const auto celles = CellesPagina(parDescripcions, parPrimer, parCelles);
    return !celles.isEmpty() && celles.constLast().Tipus == tCellaTPT::PaginaSeguent;
}

int PrimerPaginaSeguent(const QStringList& parDescripcions, int parPrimer, int parCelles)
{
    const auto celles = CellesPagina(parDescripcions, parPrimer, parCelles);
    if (!celles.isEmpty() && celles.constLast().Tipus == tCellaTPT::PaginaSeguent)
        return celles.constLast().Index;
    // An unchanged start means that there is no next page, which PrimerPaginaAnterior relies on to
    // stop.
    return parPrimer;
}

// Pages differ in length because the first one has no back button, so the previous start cannot be
// found by subtraction. The search goes back to the start of the block and pages forward: with 10
// entries and 4 cells, from 5 it visits 0, then 3, whose next page is 5, and returns 3.
int PrimerPaginaAnterior(const QStringList& parDescripcions, int parPrimer, int parCelles)
{
    if (!HiHaPaginaAnterior(parDescripcions, parPrimer))
        return parPrimer;
    int inici = parPrimer;
    while (!EsMarca(parDescripcions, inici - 1))
        --inici;
    int pagina = inici;
    for (;;) {
        const int seguent = PrimerPaginaSeguent(parDescripcions, pagina, parCelles);
        // The second test ends the loop when paging no longer advances, as happens with only two
        // cells.
        if (seguent >= parPrimer || seguent == pagina)
            return pagina;
        pagina = seguent;
    }
}

// Breaks the text greedily, using at most 1000 characters. If width were the number of characters
// and the limit 7, "cafe amb llet" would give "cafe", "amb" and "llet"; with limit 8 it gives
// "cafe amb" and "llet". The flag is only ever set to true, so the caller must clear it first.
QStringList PartirTextEnLinies(const QString& parText, int parLimit, const std::function<int(const QString&)>& parAmplada,
                               bool* parParaulaTallada)
{
    QStringList linies;
    QString resta = parText.left(1000).trimmed();
    while (!resta.isEmpty()) {
        if (parAmplada(resta) <= parLimit) {
            linies << resta;
            break;
        }
        int n = 0;
        while (n < resta.size() && parAmplada(resta.left(n + 1)) <= parLimit)
            ++n;
        // When not even one character fits, resta would never get shorter, so the loop has to end
        // here.
        if (n == 0)
            break;
        const QString prefix = resta.left(n);
        const int blanc = prefix.lastIndexOf(QLatin1Char(' '));
        // Position n exists, since the whole of resta was just measured as too wide. A blank there
        // means that the prefix ends on a complete word.
        if (resta[n] == QLatin1Char(' ')) {
            linies << prefix.trimmed();
            resta = resta.mid(n).left(1000).trimmed();
        } else if (blanc < 0) {
            // One word wider than the limit: the last resort is to cut it.
            if (parParaulaTallada)
                *parParaulaTallada = true;
            linies << prefix;
            resta = resta.mid(n).left(1000).trimmed();
        } else {
            linies << prefix.left(blanc).trimmed();
            resta = resta.mid(blanc + 1).left(1000).trimmed();
        }
    }
    return linies;
}

int MidaMinimaTextTPT(int parMida)
{
    // Two thirds of the size but not under 7, and never more than the size itself: 22 gives 14, 11
    // gives 7 and 6 stays 6.
    return std::min(parMida, std::max(7, parMida * 2 / 3));
}

tTextAjustatTPT AjustaTextBotoTPT(const QString& parText, int parLimit, int parAlcada, int parMida,
                                  const std::function<int(int, const QString&)>& parAmplada,
                                  const std::function<int(int)>& parAlcadaLinia)
{
    const int minima = MidaMinimaTextTPT(parMida);
    tTextAjustatTPT r;
    for (int mida = parMida; mida >= minima; --mida) {
        // Cleared for each size, because PartirTextEnLinies does not reset it.
        bool tallada = false;
        const QStringList linies =
            PartirTextEnLinies(parText, parLimit, [&](const QString& s) { return parAmplada(mida, s); }, &tallada);
        // Kept even when it does not fit: if no size does, the attempt at the smallest one is
        // returned, possibly with a cut word or too many lines.
        r = {linies, mida, tallada};
        if (!tallada && int(linies.size()) * parAlcadaLinia(mida) <= parAlcada)
            return r;
    }
    return r;
}

QImage ConverteixAGrisosTPT(const QImage& parImatge)
{
    QImage img = parImatge.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        // Fetched again for every row, as QImage pads its rows and one running pointer would
        // drift.
        uchar* p = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            // RGB888 keeps red, green, blue in that order.
            const double g = 0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            // The weights add up to 1, so white stays white; 100, 200, 100 gives 30 + 118 + 11 =
            // 159.
            const uchar v = uchar(std::clamp(std::nearbyint(g), 0.0, 255.0));
            p[0] = p[1] = p[2] = v;
        }
    }
    return img;
}

// Accepts hexadecimal after "$" or "0x", otherwise decimal. "$00FF8000" is blue 255, green 128,
// red 0; the highest byte is ignored. On false parColor is left untouched.
bool ColorDeText(const QString& parText, QColor& parColor)
{
    const QString t = parText.trimmed();
    bool ok = false;
    uint v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toUInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toUInt(&ok, 16);
    else
        v = t.toUInt(&ok, 10);
    if (!ok || t.isEmpty())
        return false;
    // The stored form is blue-green-red from the high byte down.
    parColor = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    return true;
}

// Inverse of ColorDeText, padded to eight digits: red 255, green 128, blue 0 becomes "$000080FF".
// Transparency is not kept.
QString TextDeColor(const QColor& parColor)
{
    const uint v = uint(parColor.red()) | (uint(parColor.green()) << 8) | (uint(parColor.blue()) << 16);
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

void ColorsReferencia(const QString& parReferencia, QColor& parFons, bool& parFonsValid, QColor& parText,
                      bool& parTextValid)
{
    parFonsValid = parTextValid = false;
    if (!parReferencia.startsWith(QLatin1Char('$')))
        return;
    // Searched from position 1 to skip the opening sign. "$00FFFFFF$00000000" gives a white
    // background and black text; with one colour only the background is valid.
    const int segon = parReferencia.indexOf(QLatin1Char('$'), 1);
    const QString primer = segon > 0 ? parReferencia.left(segon) : parReferencia;
    parFonsValid = ColorDeText(primer, parFons);
    if (segon > 0)
        parTextValid = ColorDeText(parReferencia.mid(segon), parText);
}

tColumnesTPT ColumnesTPT(bool parMostrantDescompte)
{
    tColumnesTPT c;
    // The discount column takes position 2 and the columns listed here are numbered after it.
    // CompteaPlats needs the set that matches the grid it reads.
    if (parMostrantDescompte) {
        c.DTO = 2;
        c.Quantitat = 3;
        c.Preu = 4;
        c.Ubicacio = 5;
        c.IVA = 6;
    }
    return c;
}

// Adds up the units before and after the first blank row, which separates first from second
// courses. A blank row 0 does not separate, and later blank ones are just skipped. Rows without a
// code, supplements and components of a combined drink are not counted.
tPlatsTPT CompteaPlats(const tVQTPC_Dades& parDades, const tVQReixaTPV& parReixa, const tColumnesTPT& parCols)
{
    tPlatsTPT r;
    for (int row = 0; row < parReixa.GetRowCount(); ++row) {
        const QString codi = parReixa.fGetCells(parCols.Codi, row).trimmed();
        const QString desc = parReixa.fGetCells(parCols.Descripcio, row).trimmed();
        if (row > 0 && codi.isEmpty() && desc.isEmpty()) {
            if (r.Separacio < 0)
                r.Separacio = row;
            continue;
        }
        if (codi.isEmpty() || parDades.EsLiniaSuplement(row) || parDades.EsLiniaComponentBarrejaoCombinat(row))
            continue;
        // Padded to three digits to match the section list, so "7" is looked up as "007". Sections
        // whose family is "2" are left out of the count.
        const QString seccio = parReixa.fGetCells(parCols.Seccio, row).trimmed().rightJustified(3, QLatin1Char('0'));
        const int k = parDades.VQLlistaSeccionsELABORACIOCodi.indexOf(seccio);
        if (k >= 0 && k < parDades.VQLlistaSeccionsELABORACIOFamilia.size() &&
            parDades.VQLlistaSeccionsELABORACIOFamilia[k] == QLatin1String("2"))
            continue;
        QString q = parReixa.fGetCells(parCols.Quantitat, row).trimmed();
        q.replace(QLatin1Char(','), QLatin1Char('.'));
        const int unitats = int(q.toDouble());
        if (r.Separacio >= 0)
            r.Segons += unitats;
        else
            r.Primers += unitats;
    }
    return r;
}

tColorEstatTPT ColorEstatTPT(tEstatDocumentTPV parEstat, bool parVendaMostradorLliure)
{
    // Tested first, so it wins over whatever state the document has.
    if (parVendaMostradorLliure)
        return {QColor(Qt::black), 55503};
    switch (parEstat) {
    case etReserva: return {QColor(0, 117, 234), 51031};
    case etOcupat: return {QColor(128, 0, 128), 51032};
    case etFacturat: return {QColor(234, 0, 0), 51033};
    case etCobrat: return {QColor(128, 64, 0), 51034};
    default: return {QColor(5, 122, 5), 51030};
    }
}
