#pragma once
// The waiter's identification on the touch point of sale: the check of a typed key against the
// stored one, the count of wrong keys per waiter (kept for the whole program run, so that closing
// and opening the key dialog again does not end a pause), the pause they earn, and the reader of
// waiter cards typed by a keyboard-wedge reader as "#", number, "$", key, "$".
#include <QHash>
#include <QString>

namespace dal {
class Connection;
}

class tVQClauCambrer {
public:
    // Checks parClau against waiter parNumero's stored key (see VerificaCodiCambrer: salted
    // hash of the trimmed, upper-cased key; a key in the old form is accepted once and stored
    // hashed). A right key clears the waiter's count; a wrong one (or an unknown waiter) adds one.
    static bool Valida(dal::Connection& parConnexio, int parNumero, const QString& parClau);
    // Wrong keys in a row of that waiter during this run.
    static int ClausIncorrectes(int parNumero);
    // The pause (seconds) a count of wrong keys earns: none before the third, then 3 × count.
    static int SegonsPausa(int parIncorrectes) { return parIncorrectes >= 3 ? parIncorrectes * 3 : 0; }
    // Forgets every count (tests; a new program run starts empty).
    static void Reinicia();

private:
    static QHash<int, int>& Comptes();
};

// One character at a time of what a card reader types.
class tVQLectorTargetaCambrer {
public:
    // Reads one character; true when it ended a card string, with its number (-1 when not a
    // number) and key. The buffer is emptied at the end of each string.
    bool Llegeix(QChar parCaracter, int& parNumero, QString& parClau);
    bool Llegint() const { return fBuffer.startsWith(QLatin1Char('#')); }
    void Buida() { fBuffer.clear(); }

private:
    QString fBuffer;
};
