#pragma once
// What the customer, pre-customer and supplier windows do alike on their data pages: the bank's
// BIC completed from a Spanish IBAN, the first margin copied into the others, the holidays'
// dates checked, the agent's series, route and warehouse applied, the web address opened. Each
// takes the window and the fields it works on.
#include <QList>
#include <QString>

class QWidget;
class TZ72MANTRF;
class tZ72Edit;

namespace kdtercers {

// Completes the BIC and the bank's name (and, with parLocalitat, its town while the BIC was
// empty) from a Spanish IBAN: a missing or wrong BIC takes the bank's, and a right one changes
// only when the IBAN typed since entering the field (parIBANAlEntrar) names another branch of the
// same bank. A record shown becomes a record being modified.
void CompletaBICDeIBAN(TZ72MANTRF& parFinestra, tZ72Edit* parIBAN, tZ72Edit* parBIC, tZ72Edit* parEntitat,
                       tZ72Edit* parLocalitat, const QString& parIBANAlEntrar);

// Copies the first margin into the others while it has the focus (parEnfocat); false when it did
// nothing. A record shown becomes a record being modified.
bool CopiaPrimerMarge(TZ72MANTRF& parFinestra, const QList<tZ72Edit*>& parMarges, QWidget* parEnfocat);

// Checks the holidays' first and last dates; when they do not fit the user is told why, the data
// page shows and the faulty date takes the focus, and the answer is false.
bool ValidaVacances(TZ72MANTRF& parFinestra, tZ72Edit* parInici, tZ72Edit* parFi);

// Applies agent parVenedor's invoice series, route and warehouse (the warehouse only with several
// warehouses) to their fields, and says which of them the agent forces (none without an agent).
void AplicaDadesVenedor(const QString& parVenedor, tZ72Edit* parSerie, tZ72Edit* parRuta, tZ72Edit* parMagatzem,
                        bool& parSerieForcada, bool& parRutaForcada, bool& parMagatzemForcat);

// Opens the address of the web field with the desktop's opener: only http and https addresses.
void ObreWeb(TZ72MANTRF& parFinestra, tZ72Edit* parWeb);

}  // namespace kdtercers
