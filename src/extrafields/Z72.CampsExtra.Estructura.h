#pragma once
#include "Z72.CampsExtra.h"
#include "Z72.Core.CampsUsuari.h"

#include <QByteArray>
#include <QString>

struct tZ72DefTaula;
class tZ72DadesDeThread;

// Checking a new list of extra fields against the old one, working out what each column was and
// becomes, and having the table altered. Field names follow one rule wherever they come from
// (the designer, an imported file): a letter first, then letters, digits or "_", no SQL reserved
// word, none of the table's own fields, and no two alike without regard to case, as the engines
// compare identifiers.

// Whether every character is an ASCII letter, a digit or "_".
bool EsNomCampValid(const QString& parNom);

// Why the list cannot be applied to the table (empty: it can). parTaula may be null (the
// table's own fields are then not checked).
QString ValidaEstructuraCampsExtra(const tZ72cExtraEstructura& parNova, const tZ72DefTaula* parTaula);

// The change list from the old list to the new one, one entry per new field in its order, then
// one per dropped column. A field not found by name takes over the old column at its place when
// that column keeps its type letter and is not in the new list: a rename, with any new size
// applied to the same column so its values stay.
tZ72CanviEstructuraCampsExtraTaula CanviEstructuraCampsExtra(const QString& parNomTaula,
                                                             const tZ72cExtraEstructura& parAntiga,
                                                             const tZ72cExtraEstructura& parNova);

// The outcome of applying a design.
struct tZ72ResultatCampsExtra {
    bool Invalid = false;             // the list was refused (nothing altered or stored)
    bool HaCanviatEstructura = false; // the table's columns changed
    bool HaCanviatPredefinits = false;// some default text changed
    QString Error;                    // why it was refused or failed, for the user
    bool Correcte() const { return Error.isEmpty(); }
};

// Validates the new list, alters the table when its columns change and reports both flags.
// parContext nullptr: the main thread's.
tZ72ResultatCampsExtra ActualitzaEstructuraCampsExtraTaula(const QString& parNomTaula,
                                                           const tZ72cExtraEstructura& parAntiga,
                                                           const tZ72cExtraEstructura& parNova,
                                                           tZ72DadesDeThread* parContext = nullptr);

// Stores a finished design of a table: validates and applies its field list against the shared
// model's, writes the layout document into the settings row of parAmbit and only then makes the
// shared model the design. A refused or failed design leaves the shared model, the table and the
// stored document as they were (the text of 3732, or the engine's reason, in Error).
tZ72ResultatCampsExtra GravaEstructuraCampsExtra(tZ72cExtraControls& parModel, const tZ72cExtraControls& parDisseny,
                                                 quint8 parAmbit, tZ72DadesDeThread* parContext = nullptr);

// Imports a layout file into a table: the file must hold a layout document of this version
// (else the text of 3763) whose field list passes; it is then stored as GravaEstructuraCampsExtra
// does.
tZ72ResultatCampsExtra ImportaCampsExtra(tZ72cExtraControls& parModel, const QByteArray& parFitxer,
                                         tZ72DadesDeThread* parContext = nullptr);

// The texts shown when a design is refused (3732) and when a file holds no layout (3763).
QString TextDissenyIncorrecte();
QString TextImportacioIncorrecta();
