/*
 * Stores named values in a plain list and finds them by a case-blind linear search, so the first
 * entry with a name hides later duplicates.
 */
#include "Z72.Util.Opcions.h"

namespace {

// Without making lower-case copies: report SQL looks up every placeholder here.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

tZ72Opcio tZ72Opcions::fGetOpcio(int index) const
{
    if (index < 0 || index >= fOpcions.size())
        return tZ72Opcio{QString(), QVariant(QString())};
    return fOpcions.at(index);
}

// A negative index is ignored. An index past the end grows the list: setting 4 in a list of 2
// leaves 2 and 3 with empty names.
void tZ72Opcions::fSetOpcio(int index, const tZ72Opcio& opcio)
{
    if (index < 0)
        return;
    if (index >= fOpcions.size())
        fOpcions.resize(index + 1);
    fOpcions[index] = opcio;
}

QVariant tZ72Opcions::fBuscaValorOpcio(const QString& nom) const
{
    for (const tZ72Opcio& opcio : fOpcions)
        if (sameName(opcio.Clau, nom))
            return opcio.Valor;
    // An absent name gives an empty text, so only ExisteixOpcio tells it from a stored one.
    return QVariant(QString());
}

bool tZ72Opcions::ExisteixOpcio(const QString& nom) const
{
    for (const tZ72Opcio& opcio : fOpcions)
        if (sameName(opcio.Clau, nom))
            return true;
    return false;
}

void tZ72Opcions::fPosaValorOpcio(const QString& nom, const QVariant& valor)
{
    for (tZ72Opcio& opcio : fOpcions) {
        if (sameName(opcio.Clau, nom)) {
            opcio.Valor = valor;
            return;
        }
    }
    fOpcions.append(tZ72Opcio{nom, valor});
}

void tZ72Opcions::Clear()
{
    fOpcions.clear();
}

int tZ72Opcions::Count() const
{
    return int(fOpcions.size());
}
