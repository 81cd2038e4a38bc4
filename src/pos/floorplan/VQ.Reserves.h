#pragma once
// The reservation book (table KDRME): the bookings of one date and service, their time rule, the
// moves to the previous and next day with bookings, the purge and the clipboard text of copied
// bookings. Every value reaches the engine bound.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace dal {
class Connection;
}

// One booking as the book's grid shows it (texts; blank numbers for none).
struct tVQLiniaReserva {
    QString NumCli, NomCli, Persones, Taula, Hora, Observacio, Usuari;
    bool EsBuida() const;
    bool operator==(const tVQLiniaReserva&) const = default;
};

// The two services: "A" (lunch) and "C" (dinner).
inline const QString ServeiDinar = QStringLiteral("A");
inline const QString ServeiSopar = QStringLiteral("C");

// A booking time: blank stays blank; two digits get ":00"; four "hhmm" become "hh:mm"; then five
// characters with digits in places 1, 2, 4 and 5, hours below 24 and minutes below 60, written
// back as "hh:mm". Nothing for anything else.
std::optional<QString> NormalitzaHoraReserva(const QString& parHora);

// The message id that refuses a line (50131: a booking without persons), 0 when it passes.
int ValidaLiniaReserva(const tVQLiniaReserva& parLinia);
// The other rows (by index) that book the same table; none for a blank table.
QList<int> ReservesMateixaTaula(const QList<tVQLiniaReserva>& parLinies, int parFila);
// The persons of all rows (their leading integers) and the row count.
int SumaPersonesReserves(const QList<tVQLiniaReserva>& parLinies);

// The bookings of a date and service in line order; raises on a database error.
QList<tVQLiniaReserva> CarregaDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei);
// Whether a date and service has bookings; raises on a database error.
bool ExisteixDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei);
// The next (or previous) date and service with bookings, ordered by date and then service.
std::optional<std::pair<QDate, QString>> DiaAdjacentReserves(dal::Connection& parConnexio, const QDate& parData,
                                                             const QString& parServei, bool parSeguent);
// Replaces the day's bookings by the non-empty lines, numbered 1..n, in one transaction; false (and
// the reason) with the stored day unchanged on any failure, or when a line is refused.
bool GravaDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei,
                      const QList<tVQLiniaReserva>& parLinies, QString* parError = nullptr);
// Deletes every booking up to and including the date whose service sorts at or before parServei
// ("C": both services; "A": lunches only), in its own transaction; false (and why) on failure.
bool PurgaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei,
                   QString* parError = nullptr);

// The name of a customer, nothing when there is no such customer.
std::optional<QString> NomClientReserva(dal::Connection& parConnexio, qint64 parNumero);
// The name of a user of the common database, blank when unknown.
QString NomUsuariReserva(dal::Connection& parComuna, const QString& parCodi);

// Copied bookings on the clipboard: the format name, and our own text: the format name on the
// first line, the count on the second, then one line per booking with its six visible fields
// separated by tabs (tabs and line breaks inside a field become blanks). The user is not copied.
inline const QString FormatPortapapersReserves = QStringLiteral("KD72RME Ver001");
QByteArray TextPortapapersReserves(const QList<tVQLiniaReserva>& parLinies);
// Reads that text strictly: a wrong first line, count, field count, a number that is not one, a
// field longer than its column or a time the book refuses makes the whole text refused.
std::optional<QList<tVQLiniaReserva>> LlegeixPortapapersReserves(const QByteArray& parText,
                                                                 QString* parError = nullptr);
