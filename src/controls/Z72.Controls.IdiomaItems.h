#pragma once
#include <QString>
#include <QStringList>

// A list written as one catalogue entry ("A|B|C", where the bar does not start a hint): its items in
// the interface language, or parReserva's while the language has no entry for it.
QStringList ItemsIdiomaOReserva(int id, const QString& parReserva);
