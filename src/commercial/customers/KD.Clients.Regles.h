#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The rules of the customer file that the customer window shows beside the record: numbering,
// the duplicate tax id, the agent's impositions, special prices, the last sale, the accounting
// year's first day, why a customer cannot be deleted and the holiday dates. Every value from
// outside reaches the database as a parameter; failures of the engine raise Exception.

// Kinds of special prices a customer (or supplier) has.
enum tKDARPETipusPreusEspecialsCLIPRO {
    tePreuCap = 0,      // none
    tePreuClient = 1,   // the party's own
    tePreuGruP = 2,     // only its group's
    tePreuAmbdos = 3,   // both
};

// Operation code of the customers window, its frame colour and title text.
inline constexpr int OperacioClients = 21014;
inline constexpr int ColorMarcsClients = 358917;
inline constexpr int TextTitolClients = 32000;

// The highest number a new customer may take: 99999, or the pre-customers' first number less
// one when pre-customers are kept apart (I_PRECLI "S" and I_NPRECLI not 0). The company
// settings are read afresh.
int LimitNumeroClient(tZ72DadesDeThread& parThread);

// The number to offer a new customer: MAX + 1 (1 for an empty table) while it is within the
// limit; past it, the lowest free number from 1 on (also those below the lowest used one).
// 0 when every number up to the limit is used. parDesDe > 0 asks for the lowest free number
// not below it (a retry after another workstation took the number offered), or from 1 when that
// is past the limit.
int ProximNumeroClient(dal::Connection& parConnexio, int parLimit, int parDesDe = 0);

// The lowest other customer's number with exactly this tax id; null when none.
QVariant RevisarNifRepetit(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif);

// The first day of the accounting program's fiscal year on that connection (its JXINI row);
// an invalid date when it cannot be read.
QDate DataInicialConta(dal::Connection& parConnexio);

// The invoicing series, warehouse and route an agent imposes on its customers: V_SER_FAC,
// V_ALMACEN, V_RUTA_ENV; empty when the agent does not exist.
QVariantMap DadesVenedor(dal::Connection& parConnexio, int parNumeroVenedor);

// Whether the customer (and its group, when given) have special prices; tePreuCap when
// special prices are off for the company.
tKDARPETipusPreusEspecialsCLIPRO HiHaPreusEspecials(tZ72DadesDeThread& parThread, int parClient,
                                                     const QString& parGrup);

// The customer's latest sales invoice: F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC (the highest
// date, then series, then number); empty when it has none.
QVariantMap UltimaVenda(dal::Connection& parConnexio, int parClient);

// Why customer parNumero cannot be deleted: the text id of the first table in the fixed order
// that still names it (one row read per table), 0 when none does.
int MotiuNoEsborratClient(dal::Connection& parConnexio, int parNumero);

// The Spanish words of those texts, for when the language catalogue lacks them.
QString TextMotiuNoEsborratClient(int parText);

// Copies the special prices of customer parOrigen to the new customer parDesti in one
// transaction; false with the engine's words in parError when it failed (nothing copied).
// The special prices of one party copied to another in one transaction; parColumnaPart is
// "Q_NUM_CLI" (customers) or "Q_NUM_PRO" (suppliers).
bool CopiaPreusEspecials(tZ72DadesDeThread& parThread, const QString& parColumnaPart, int parOrigen, int parDesti,
                         QString* parError = nullptr);
bool CopiaPreusEspecialsClient(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError = nullptr);

// The holiday dates: 0 when both are empty or both are set in order; 32115 when the end comes
// before the start; 32116 when only one is set.
int ValidaVacances(const QDate& parInici, const QDate& parFi);

// The web address the desktop may open: an address without a scheme gets "http://"; http and
// https (any case) are kept; any other scheme gives an empty result (not opened).
QString AdrecaWebObrible(const QString& parWeb);

// Text ids of the window's messages.
inline constexpr int TextNumeroPreclients = 32114;
inline constexpr int TextVacancesOrdre = 32115;
inline constexpr int TextVacancesIncompletes = 32116;
inline constexpr int TextNifRepetit = 32082;
inline constexpr int TextCopiarPreusEspecialsClient = 32206;
inline constexpr int TextErrorRepeticioClient = 32061;
