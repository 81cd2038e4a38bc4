/*
 * Keeps the ordered attachments of one message and tells the outside about changes through two
 * optional callbacks. Replacing, inserting, removing and clearing each finish in Canviat, so a
 * listener finds the list already changed. Removal and clearing also delete the files marked
 * temporary, whereas replacing an entry leaves its old files on disk.
 */
#include "Z72.Correu.Adjunts.h"

#include <QFile>
#include <stdexcept>

namespace {
// The upper limit is parCount - 1. Insert passes Count() + 1, so with 3 entries index 3 is
// accepted and appends.
void ComprovaIndex(int parIndex, int parCount, const char* parMissatge)
{
    if (parIndex < 0 || parIndex > parCount - 1)
        throw std::out_of_range(std::string(parMissatge) + std::to_string(parIndex));
}
}  // namespace

tZ72LlistaAdjunts::~tZ72LlistaAdjunts()
{
    // Clear ends in Canviat, so without this reset the listener would be called while the list is
    // being destroyed.
    OnCanvi = nullptr;
    Clear();
}

tZ72Adjunt tZ72LlistaAdjunts::GetAdjunt(int parIndex) const
{
    ComprovaIndex(parIndex, Count(), "Index error : ");
    return fAdjunts.at(parIndex);
}

void tZ72LlistaAdjunts::SetAdjunt(int parIndex, const tZ72Adjunt& parItem)
{
    ComprovaIndex(parIndex, Count(), "Index error : ");
    fAdjunts[parIndex] = parItem;
    Canviat();
}

void tZ72LlistaAdjunts::Add(const QString& parNom, const tZ72FitxersAdjunts& parFitxers)
{
    Insert(Count(), parNom, parFitxers);
}

void tZ72LlistaAdjunts::Insert(int parIndex, const QString& parNom, const tZ72FitxersAdjunts& parFitxers)
{
    ComprovaIndex(parIndex, Count() + 1, "Index error : ");
    tZ72Adjunt a;
    a.Nom = parNom;
    a.FitxersAdjunts = parFitxers;
    fAdjunts.insert(parIndex, a);
    Canviat();
}

void tZ72LlistaAdjunts::Delete(int parIndex)
{
    ComprovaIndex(parIndex, Count(), "Index error : ");
    const tZ72Adjunt a = fAdjunts.takeAt(parIndex);
    EsborraTemporals(a);
    Canviat();
}

void tZ72LlistaAdjunts::Clear()
{
    for (const tZ72Adjunt& a : std::as_const(fAdjunts))
        EsborraTemporals(a);
    fAdjunts.clear();
    Canviat();
}

bool tZ72LlistaAdjunts::GetSelected(int t) const
{
    ComprovaIndex(t, Count(), "Index : ");
    return fAdjunts.at(t).fSeleccionat;
}

void tZ72LlistaAdjunts::SetSelected(int t, bool parValor)
{
    ComprovaIndex(t, Count(), "Index : ");
    if (fAdjunts.at(t).fSeleccionat == parValor)
        return;
    // The changed copy goes back through SetAdjunt, so OnCanvi runs before OnSelectedChanged. An
    // unchanged flag has already returned and calls neither.
    tZ72Adjunt a = fAdjunts.at(t);
    a.fSeleccionat = parValor;
    SetAdjunt(t, a);
    if (OnSelectedChanged)
        OnSelectedChanged();
}

bool tZ72LlistaAdjunts::AlgunSelected() const
{
    for (const tZ72Adjunt& a : fAdjunts)
        if (a.fSeleccionat)
            return true;
    return false;
}

QString tZ72LlistaAdjunts::NomAdjunt(int parIndex) const
{
    return parIndex >= 0 && parIndex < Count() ? fAdjunts.at(parIndex).Nom : QString();
}

void tZ72LlistaAdjunts::Canviat()
{
    if (OnCanvi)
        OnCanvi();
}

void tZ72LlistaAdjunts::EsborraTemporals(const tZ72Adjunt& parAdjunt)
{
    for (const tZ72FitxerAdjunt& f : parAdjunt.FitxersAdjunts)
        if (f.NomDiscEsTemporal && !f.NomDisc.isEmpty())
            QFile::remove(f.NomDisc);
}
