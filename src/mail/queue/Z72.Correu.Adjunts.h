#pragma once
#include "Z72.Util.FitxerAdjunt.h"

#include <QList>
#include <QString>
#include <functional>

using tZ72FitxersAdjunts = QList<tZ72FitxerAdjunt>;

// One attachment of a message: its caption, whether the user may remove it, its files.
struct tZ72Adjunt {
    QString Nom;
    bool UsuariPotEsborrar = true;
    tZ72FitxersAdjunts FitxersAdjunts;
    bool fSeleccionat = false;
};
using tZ72ArrayOfAdjunts = QList<tZ72Adjunt>;

// The attachments of one message, in order, with their selection. The attachment field of the
// windows shows one of these; the queue and the sender use it without a window.
class tZ72LlistaAdjunts {
public:
    tZ72LlistaAdjunts() = default;
    ~tZ72LlistaAdjunts();
    tZ72LlistaAdjunts(const tZ72LlistaAdjunts&) = delete;
    tZ72LlistaAdjunts& operator=(const tZ72LlistaAdjunts&) = delete;

    int Count() const { return int(fAdjunts.size()); }
    // Out of range: std::out_of_range "Index error : <index>".
    tZ72Adjunt GetAdjunt(int parIndex) const;
    void SetAdjunt(int parIndex, const tZ72Adjunt& parItem);
    void Add(const QString& parNom, const tZ72FitxersAdjunts& parFitxers);
    // parIndex from 0 to Count (Count appends).
    void Insert(int parIndex, const QString& parNom, const tZ72FitxersAdjunts& parFitxers);
    // Removes the attachment and deletes the temporary files it owns.
    void Delete(int parIndex);
    // Deletes every temporary file and empties the list (a file that cannot go is left).
    void Clear();
    // Out of range: std::out_of_range "Index : <index>".
    bool GetSelected(int t) const;
    // Calls OnSelectedChanged only when the flag changes.
    void SetSelected(int t, bool parValor);
    bool AlgunSelected() const;
    // The caption, or empty out of range.
    QString NomAdjunt(int parIndex) const;
    const tZ72ArrayOfAdjunts& Adjunts() const { return fAdjunts; }

    // After every change of the list (the field measures and repaints).
    std::function<void()> OnCanvi;
    std::function<void()> OnSelectedChanged;

private:
    void Canviat();
    static void EsborraTemporals(const tZ72Adjunt& parAdjunt);
    tZ72ArrayOfAdjunts fAdjunts;
};
