#pragma once
// The numbering of a party file (customers, suppliers, pre-customers): a new party takes the
// highest number of its range plus one while that fits, else the lowest free number of the
// range. Every number a party leaves (deleted, or renumbered) is noted by a trigger in the
// file's notes table, so that no free number lies below the lowest note and the search starts
// there, not at the range's first number; after a search the notes read give way to one note of
// the number found, so the next search usually takes one statement. A company whose processes
// have not run again yet has no notes table: its search starts at the range's first number.
// Table and column names are the program's own; every value is bound; failures of the engine
// raise Exception.
#include <QString>
#include <QVariant>

#include <functional>

namespace dal {
class Connection;
}

// What tells one party file's numbering from another's.
struct tKDNumeracioTercer {
    QString Taula;       // the party table ("KDCLI")
    QString Columna;     // its number ("C_NUMERO")
    QString TaulaNotes;  // the notes of numbers freed ("KDCLI_LLIURES"); empty when the file keeps none
    int Primer = 1;      // the range's first number
    int Darrer = 99999;  // and its last
    // A retry that finds no free number from where it starts looks again from the range's first
    // number (a lower one may have been freed meanwhile).
    bool TornaAlPrincipi = false;
};

// A party's number as the engine gives it (a number or a text); 0 when null or not a number.
int NumeroTercerDeValor(const QVariant& parValor);

// The number to offer a new party: MAX + 1 (the first number for an empty range) while it is
// within the range; past it, the lowest free number of the range (also those below the lowest
// used one). parDesDe > 0 asks for the lowest free number not below it (a retry after another
// workstation took the number offered), from the range's first number when it is past the range.
// 0 when no number is left.
int ProximNumeroTercer(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio, int parDesDe = 0);

// Creates a party under the next free number: parCrea stores the row under the number it is given
// and answers whether it did, setting parRepetit when another workstation took that number
// meanwhile; then the next free number is tried. The number stored; 0 when no number is left, -1
// when parCrea failed for any other reason.
int CreaTercerNumerat(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio,
                      const std::function<bool(int parNumero, bool& parRepetit)>& parCrea);
