/*
 * Holds the blank tests shared by every sale grid, and the in-memory grid and footer that stand in
 * for a window. The blank tests read through the virtual cell operations, so they work on any
 * grid. The in-memory grid keeps a list of rows, each exactly fCols cells wide, and the methods
 * that resize or insert restore that width. The footer is a fixed set of upper-cased names, filled
 * once by its constructor.
 */
#include "VQ.Operacions.TPC.Reixa.h"

bool tVQReixaTPV::EstaFilaBuida(int parRow) const
{
    for (int c = 0; c < GetColCount(); ++c)
        if (!fGetCells(c, parRow).trimmed().isEmpty())
            return false;
    return true;
}

bool tVQReixaTPV::EstaReixaBuida() const
{
    for (int r = 0; r < GetRowCount(); ++r)
        if (!EstaFilaBuida(r))
            return false;
    return true;
}

tVQReixaMemoria::tVQReixaMemoria(int parCols, int parRows) : fCols(parCols)
{
    SetRowCount(parRows);
}

QString tVQReixaMemoria::fGetCells(int parCol, int parRow) const
{
    // The column is checked against fCols, not the row's own length, so this relies on rows being
    // exactly fCols wide.
    if (parRow < 0 || parRow >= fFiles.size() || parCol < 0 || parCol >= fCols)
        return QString();
    return fFiles.at(parRow).at(parCol);
}

void tVQReixaMemoria::fSetCells(int parCol, int parRow, const QString& parText)
{
    if (parRow < 0 || parRow >= fFiles.size() || parCol < 0 || parCol >= fCols)
        return;
    fFiles[parRow][parCol] = parText;
}

void tVQReixaMemoria::SetRowCount(int parRows)
{
    // Without the clamp a negative count would call removeLast on an empty list.
    parRows = qMax(0, parRows);
    while (fFiles.size() > parRows)
        fFiles.removeLast();
    while (fFiles.size() < parRows) {
        QStringList fila;
        for (int c = 0; c < fCols; ++c)
            fila.append(QString());
        fFiles.append(fila);
    }
}

void tVQReixaMemoria::SetColCount(int parCols)
{
    fCols = qMax(0, parCols);
    for (QStringList& fila : fFiles) {
        while (fila.size() > fCols)
            fila.removeLast();
        while (fila.size() < fCols)
            fila.append(QString());
    }
}

void tVQReixaMemoria::InsertaFila(int parRow)
{
    parRow = qBound(0, parRow, int(fFiles.size()));
    QStringList fila;
    for (int c = 0; c < fCols; ++c)
        fila.append(QString());
    fFiles.insert(parRow, fila);
}

void tVQReixaMemoria::EsborraFiles(int parPrimera, int parUltima)
{
    parPrimera = qMax(0, parPrimera);
    parUltima = qMin(parUltima, int(fFiles.size()) - 1);
    // Goes bottom up so removals don't shift rows still to go: with 5 rows, (3, 9) removes 4, then
    // 3.
    for (int r = parUltima; r >= parPrimera; --r)
        fFiles.removeAt(r);
}

tVQPeuMemoria::tVQPeuMemoria(const QStringList& parNoms)
{
    for (const QString& n : parNoms)
        fTexts.insert(n.toUpper(), QString());
}

void tVQPeuMemoria::PosaText(const QString& parNom, const QString& parText)
{
    const QString clau = parNom.toUpper();
    // Assigning an unknown name would add it, and TeEtiqueta would then report it.
    if (fTexts.contains(clau))
        fTexts[clau] = parText;
}
