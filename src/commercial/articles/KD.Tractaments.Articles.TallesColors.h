#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class tZ72DadesDeThread;

// Sizes and colours: the company's size and colour lists, a size-by-colour table filled from the
// children of a base code, and the creation of a child article as a copy of its parent. A
// child's code is the base code, a blank, the size, a blank and the colour.

// A table of texts as the size and colour grids hold it: column 0 the colour of each row,
// column c >= 1 the size sizes[c-1]. The windows copy it to and from their grids.
class tKDReixaTallesColors {
public:
    int ColCount() const { return fCols; }
    void SetColCount(int parCols);
    int RowCount() const { return int(fFiles.size()); }
    void SetRowCount(int parFiles);
    QString Cells(int parCol, int parRow) const;
    void SetCells(int parCol, int parRow, const QString& parValor);
    // A new empty row at parRow (the rows from there on move down).
    void InsertaFila(int parRow);
    void EsborraFila(int parRow);

private:
    int fCols = 1;
    QList<QStringList> fFiles;
};

// Appends the company's sizes (I_OTALL) and colours (I_OCOL) to the lists, skipping blank
// pieces, and raises the table to sizes + 1 columns and colours + 1 rows where it is smaller.
void CarregaTallesColorsEmpresa(tZ72DadesDeThread* parThread, tKDReixaTallesColors& parReixa, QStringList& parTalles,
                                QStringList& parColors);

// What a cell of an existing child shows.
enum tKDValorCelaTallaColor {
    tvtcExisteix = 0,      // "1"
    tvtcBuida = 1,         // empty
    tvtcExistencies = 2,   // A_EXISTEN
    tvtcEntrades = 3,      // A_ENT_ANU
    tvtcEntradesPend = 4,  // A_ENT_PEND
    tvtcSortides = 5,      // A_SAL_ANU
    tvtcSortidesPend = 6,  // A_SAL_PEND
};

// Fills the table from the children of parBase. On entry its rows hold the known colours, its
// last row is a spare one and its columns the known sizes; every size cell becomes "0", each
// child's cell its value, unknown sizes become columns after the last and unknown colours rows
// at their sorted place; the spare row goes. Children whose "size colour" is longer than
// parLongitudMaxima are left out (with parAvisaMassaLlarg the first shows message 30698).
// False with the reason when the children cannot be read.
bool OmpleReixaTallesColors(tZ72DadesDeThread* parThread, const QString& parBase, tKDReixaTallesColors& parReixa,
                            QStringList& parTalles, bool parAvisaMassaLlarg, int parLongitudMaxima,
                            tKDValorCelaTallaColor parTipus, QStringList& parColors, QString* parError = nullptr);

// Room for "size colour" in a child of this base code.
int LongitudTallaiColorMax(const QString& parBase);

// Creates the child parNou as a copy of its parent parBase (or, without a parent row, of its
// first sibling): its own code and sort key, no supplier reference, the parent's descriptions
// and, when it has special prices and the user agrees (once per run: parCopiaPreusEspecials),
// those too. Everything in one transaction; false with the reason (no parent nor sibling, a
// duplicate code, a database error) and nothing created.
bool CreaArticleTallaColor(tZ72DadesDeThread* parThread, const QString& parNou, const QString& parBase,
                           bool& parCopiaPreusEspecials, QString* parError = nullptr);

// Whether a new size or colour typed in the dialogs may be added: not blank, no blank inside,
// none of those present.
bool NovaTallaColorValida(const QString& parText, const QStringList& parPresents);
