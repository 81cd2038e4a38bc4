#pragma once
// The rules the customer, supplier and pre-customer files apply alike, each side giving its own
// table, columns and texts: the other party with the same tax id, the holiday dates, the web
// address the desktop may open, what an agent imposes on its parties, why a party cannot be
// deleted, the copy of a party's special prices and the party's last document. Names of tables
// and columns are the program's own; every value from outside is bound; failures of the engine
// raise Exception.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The lowest number of another party of table parTaula (number column parColumnaNumero, tax id
// column parColumnaNif) with exactly this tax id; null when none. parIDActual is the party shown
// (any text that is no number matches every party).
QVariant NifRepetitTercer(dal::Connection& parConnexio, const QString& parTaula, const QString& parColumnaNumero,
                          const QString& parColumnaNif, const QString& parIDActual, const QString& parNif);

// The holiday dates: 0 when both are empty or both are set in order; TextVacancesOrdre when the
// end comes before the start; TextVacancesIncompletes when only one is set.
int ValidaVacances(const QDate& parInici, const QDate& parFi);
inline constexpr int TextVacancesOrdre = 32115;
inline constexpr int TextVacancesIncompletes = 32116;

// The web address the desktop may open: an address without a scheme gets "http://"; http and
// https (any case) are kept; any other scheme gives an empty result (not opened).
QString AdrecaWebObrible(const QString& parWeb);

// The invoicing series, warehouse and route an agent imposes on its parties: V_SER_FAC,
// V_ALMACEN, V_RUTA_ENV; empty when the agent does not exist.
QVariantMap DadesVenedor(dal::Connection& parConnexio, int parNumeroVenedor);

// A table that may still name a party, and the text id that says so.
struct tKDUsTercer {
    const char* Sql;  // a SELECT of the table's party column, the party bound as ":n"
    int Text;
};

// Why party parNumero cannot be deleted: the text of the first table in parTaules' order that
// still names it (one row read per table), 0 when none does.
int MotiuNoEsborratTercer(dal::Connection& parConnexio, const QList<tKDUsTercer>& parTaules, int parNumero);

// The special prices of one party copied to another in one transaction; parColumnaPart is
// "Q_NUM_CLI" (customers) or "Q_NUM_PRO" (suppliers). False with the engine's words in parError
// when it failed (nothing copied).
bool CopiaPreusEspecials(tZ72DadesDeThread& parThread, const QString& parColumnaPart, int parOrigen, int parDesti,
                         QString* parError = nullptr);

// The first row of a party's documents in the select's order (its last document): each column
// by its name, texts trimmed; empty when there is none.
QVariantMap DarrerDocumentTercer(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres);
