/*
 * Works out the next sort list and the combined filter of a grid as pure string functions, with no
 * state between calls.
 */
#include "Z72.Finestres.EdicioGlobal.h"

#include <QStringList>

QString NouOrdreEdGlo(const QString& parOrdre, int parCol, Qt::KeyboardModifiers parModificadors)
{
    const QString columna = QString::number(parCol);
    const bool shift = parModificadors & Qt::ShiftModifier;
    const bool ctrl = parModificadors & Qt::ControlModifier;
    // From "2,-3", a plain request on column 3 gives "3", the next one "-3" and the one after that
    // an empty list.
    if (!shift && !ctrl) {
        if (parOrdre == columna)
            return QLatin1Char('-') + columna;
        if (parOrdre == QLatin1Char('-') + columna)
            return QString();
        return columna;
    }
    QStringList entrades;
    bool trobada = false;
    for (const QString& peca : parOrdre.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entrada = peca.trimmed();
        const bool descendent = entrada.startsWith(QLatin1Char('-'));
        // Whole entries are compared, so column 1 does not match 12. From "2,-3" on column 3,
        // Shift gives "2,3" and Ctrl gives "2"; with both held, Shift wins.
        if ((descendent ? entrada.mid(1) : entrada) != columna) {
            entrades << entrada;
            continue;
        }
        trobada = true;
        if (shift)
            entrades << (descendent ? columna : QLatin1Char('-') + columna);
        // Ctrl alone leaves the column out.
    }
    if (!trobada)
        entrades << columna;
    return entrades.join(QLatin1Char(','));
}

// The brackets keep an OR inside one condition from reaching into the other. Blank conditions
// count as unset, but the text is passed on untrimmed.
QString FiltreCanviGlobalEdGlo(const QString& parFiltreAfegit, const QString& parFiltreAfegit2)
{
    const bool primer = !parFiltreAfegit.trimmed().isEmpty();
    const bool segon = !parFiltreAfegit2.trimmed().isEmpty();
    if (primer && segon)
        return QLatin1Char('(') + parFiltreAfegit + QStringLiteral(") AND (") + parFiltreAfegit2 + QLatin1Char(')');
    if (primer)
        return QLatin1Char('(') + parFiltreAfegit + QLatin1Char(')');
    if (segon)
        return QLatin1Char('(') + parFiltreAfegit2 + QLatin1Char(')');
    return QString();
}
