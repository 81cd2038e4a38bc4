/*
 * Checks a waiter's key while keeping a tally of failures shared by the whole process, and
 * separately assembles card input one character at a time. Valida is what raises or clears the
 * tally; Llegeix only splits a card string, so its number and key still have to go through Valida.
 */
#include "VQ.Operacions.TPT.ClauCambrer.h"

#include "KD.Mestres.Venedors.h"

QHash<int, int>& tVQClauCambrer::Comptes()
{
    static QHash<int, int> c;
    return c;
}

bool tVQClauCambrer::Valida(dal::Connection& parConnexio, int parNumero, const QString& parClau)
{
    // A waiter with no stored key would accept a blank one: identification by key asks for a key.
    const bool ok = !parClau.trimmed().isEmpty() && VerificaCodiCambrer(parConnexio, parNumero, parClau);
    if (ok)
        Comptes().remove(parNumero);
    else
        ++Comptes()[parNumero];
    return ok;
}

int tVQClauCambrer::ClausIncorrectes(int parNumero)
{
    return Comptes().value(parNumero, 0);
}

void tVQClauCambrer::Reinicia()
{
    Comptes().clear();
}

bool tVQLectorTargetaCambrer::Llegeix(QChar parCaracter, int& parNumero, QString& parClau)
{
    // A "#" restarts the reading even halfway through a card, so an interrupted swipe leaves
    // nothing in the next one.
    if (parCaracter == QLatin1Char('#')) {
        fBuffer = QStringLiteral("#");
        return false;
    }
    if (!Llegint())
        return false;
    // The first "$" is stored as the separator and only the second ends the string: "#12$AB$"
    // gives number 12 and key "AB", and "#$AB$" gives -1.
    if (parCaracter == QLatin1Char('$') && fBuffer.contains(QLatin1Char('$'))) {
        const qsizetype dolar = fBuffer.indexOf(QLatin1Char('$'));
        bool ok = false;
        parNumero = fBuffer.mid(1, dolar - 1).trimmed().toInt(&ok);
        if (!ok)
            parNumero = -1;
        parClau = fBuffer.mid(dolar + 1);
        fBuffer.clear();
        return true;
    }
    fBuffer += parCaracter;
    return false;
}
