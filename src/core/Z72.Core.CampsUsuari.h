#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.DriverTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// One change to a user-defined column: the column as it is to be and as it was (Antic_...).
// An empty NomCamp removes the column, an empty Antic_NomCamp adds it, both set may rename or
// change it.
struct tZ72BDEstructuraTaulaCampExtraCanvi {
    QString NomCamp;
    tZ72TipusDada Tipus = tCaracter;
    tZ72Constraints Constraints = tcNormal;
    quint16 Longitud = 0;
    quint8 Decimals = 0;
    QString Predefinit;
    QVariant ValorPerDefecte;

    QString Antic_NomCamp;
    tZ72TipusDada Antic_Tipus = tCaracter;
    tZ72Constraints Antic_Constraints = tcNormal;
    quint16 Antic_Longitud = 0;
    quint8 Antic_Decimals = 0;
    QString Antic_Predefinit;
    QVariant Antic_ValorPerDefecte;
};

// A change that would round, cut or drop the stored values of a column, and in how many rows.
struct tZ72PerduaCanviCamp {
    QString Camp;
    qint64 Files = 0;
};

// The new set of user fields of one table, in the order they are to have. ExecutaCanvi alters
// the live table and refreshes the context's dictionary entry of it.
struct tZ72CanviEstructuraCampsExtraTaula {
    QString NomTaula;
    std::vector<tZ72BDEstructuraTaulaCampExtraCanvi> Camps;

    // Applies the changes on the table's connection of parContext (nullptr: the main thread's
    // context). Every name is checked first; a refused list touches nothing. A statement that
    // fails does not stop the next ones; a type change the server refuses leaves the column
    // and its data as they were. False when anything was refused or failed; Errors says what.
    // Re-reading the table into the dictionary raises as AfegeixDefinicioCampsExtra does.
    // A change that narrows a column (fewer decimals, a whole number from a decimal, a date from
    // a date and time, a shorter text) and would round, cut or drop a stored value is refused,
    // touching nothing, unless ConfirmaPerdues is set: Perdues then says which columns and how
    // many rows, for the user to confirm (and the list to be run again with ConfirmaPerdues).
    bool ExecutaCanvi(tZ72DadesDeThread* parContext = nullptr);

    bool ConfirmaPerdues = false;
    std::vector<tZ72PerduaCanviCamp> Perdues;

    // Why the last ExecutaCanvi refused or failed, one line each (the user is shown these).
    QStringList Errors;
};

// Longest name of a user field (Firebird's identifier limit).
inline constexpr int LongitudMaximaNomCampUsuari = 31;

// Whether parNom may name a new user field of parTaula: a letter then letters, digits or "_",
// at most LongitudMaximaNomCampUsuari characters, no SQL reserved word and none of the table's
// own (code) fields. parError tells why not.
bool NomCampUsuariValid(const QString& parNom, const tZ72DefTaula& parTaula, QString& parError);

// A table or column name for a DDL statement of the engine, upper-cased and quoted ("NAME" on
// Firebird, `NAME` on MySQL); empty when the name is not a plain identifier (letters, digits,
// "_", starting with a letter, at most LongitudMaximaNomCampUsuari characters).
QString CitaIdentificador(tZ72Engine parEngine, const QString& parNom);

// Other tables may keep values of a table's user field under its name and type (lines imported
// into a document not saved yet keep the values to give back, say). Such a keeper tells, for a
// field of parTaula, how many of its rows hold a value and what they are ("líneas importadas sin
// guardar"); a change of the field's type or name is refused while any do, since the keeper's
// copy would no longer fit the field. Registered once by the code that owns the copy.
struct tZ72CopiaCampsUsuari {
    QString Descripcio;
    std::function<qint64(dal::Connection& parConnexio, const QString& parTaula, const QString& parCamp)> FilesAmbValor;
};
void RegistraCopiaCampsUsuari(tZ72CopiaCampsUsuari parCopia);
