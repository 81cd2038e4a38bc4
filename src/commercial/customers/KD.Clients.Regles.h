#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "KD.Tercers.Numeracio.h"
#include "KD.Tercers.Regles.h"

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The rules of the customer file that the customer window shows beside the record: numbering,
// the duplicate tax id, special prices, the last sale, the accounting year's first day and why a
// customer cannot be deleted (the rules all parties share, in KD.Tercers.Regles.h, given the
// customers' tables). Every value from outside reaches the database as a parameter; failures of
// the engine raise Exception.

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

// The customers' numbering from 1 up to parLimit, the numbers freed noted in KDCLI_LLIURES.
tKDNumeracioTercer NumeracioClients(int parLimit);

// The number to offer a new customer: MAX + 1 (1 for an empty table) while it is within the
// limit; past it, the lowest free number from 1 on (also those below the lowest used one).
// 0 when every number up to the limit is used. parDesDe > 0 asks for the lowest free number
// not below it (a retry after another workstation took the number offered), or from 1 when that
// is past the limit.
int ProximNumeroClient(dal::Connection& parConnexio, int parLimit, int parDesDe = 0);

// The lowest other customer's number with exactly this tax id; null when none.
QVariant RevisarNifRepetit(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif);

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
bool CopiaPreusEspecialsClient(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError = nullptr);

// Text ids of the window's messages.
inline constexpr int TextNumeroPreclients = 32114;
inline constexpr int TextNifRepetit = 32082;
inline constexpr int TextCopiarPreusEspecialsClient = 32206;
inline constexpr int TextErrorRepeticioClient = 32061;
