#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "KD.Tercers.Numeracio.h"
#include "Z72.Util.Opcions.h"

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The rules of the pre-customer file (KDPCL, the columns of KDCLI): its numbers share one
// five-digit space with the customers' (customers below I_NPRECLI, pre-customers from it up),
// and the small reads the pre-customer window shows. Values from outside are bound; failures
// of the engine raise Exception.

// Operation code of the pre-customers window, its frame colour, caption and title texts.
inline constexpr int OperacioPreclients = 21013;
inline constexpr int ColorMarcsPreclients = 0x57A05;
inline constexpr int TextCaptionPreclients = 31500;
inline constexpr int TextTitolPreclient = 31535;

// The highest pre-customer number (nines to the width of C_NUMERO).
inline constexpr int NumeroMaximPreclient = 99999;

// The first pre-customer number to fix when none was ever created: the next multiple of 10000
// above the highest customer (10000 with no customers); MAX + 1 when that multiple would need a
// sixth digit.
int PrimerNumeroPreclientCalculat(dal::Connection& parConnexio);

// Stores the first pre-customer number in KDINI in a transaction of its own and reloads the
// settings; false (nothing stored) when the update failed or touched no row.
bool FixaPrimerNumeroPreclient(tZ72DadesDeThread& parThread, int parNumero, QString* parError = nullptr);

// The pre-customers' numbering from parPrimer up to the highest number, the numbers freed noted
// in KDPCL_LLIURES.
tKDNumeracioTercer NumeracioPreclients(int parPrimer);

// The number to offer a new pre-customer at or above parPrimer: MAX + 1 (parPrimer for an empty
// range) while within the maximum, else the lowest free number of the range; parDesDe > 0 asks
// for the lowest free number not below it (a retry after another workstation took a number),
// from parPrimer again when it is past the range. 0 when none is left.
int ProximNumeroPreclient(dal::Connection& parConnexio, int parPrimer, int parDesDe = 0);

// Creates a pre-customer under the next free number at or above parPrimer: parCrea stores the
// row under the number it is given and answers whether it did, setting parRepetit when another
// workstation took that number meanwhile; then the next free number is tried. The number stored;
// 0 when no number is left, -1 when parCrea failed for any other reason.
int CreaPreclientNumerat(dal::Connection& parConnexio, int parPrimer,
                         const std::function<bool(int parNumero, bool& parRepetit)>& parCrea);

// Another pre-customer with exactly this tax id (the lowest number); null when none.
QVariant RevisarNifRepetitPreclient(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif);

// The latest quotation line (channel "C0") naming the pre-customer: L_CANAL, L_SERIE,
// L_NUM_DOC, L_FECH_DOC; empty when it has none.
QVariantMap UltimPressupost(dal::Connection& parConnexio, int parPreclient);
// The start date of the latest CRM task addressed to the pre-customer: X_FECHA_I; empty when none.
QVariantMap UltimContacte(dal::Connection& parConnexio, int parPreclient);

// Why pre-customer parNumero cannot be deleted: 31588 it has document lines, 31629 shipments,
// 31586 CRM tasks; 0 when none of them names it.
int MotiuNoEsborratPreclient(dal::Connection& parConnexio, int parNumero);
// The Spanish words of those texts, for when the language catalogue lacks them.
QString TextMotiuNoEsborratPreclient(int parText);

// The query of the detail page: the pre-customer's document lines (series "_" left out), with
// the warehouse column as the company keeps warehouses.
QString SQLLiniesPreclient(int parPreclient, bool parMultiMagatzem);

// The options of the pre-customer window's import: the pre-customers of another company of the
// module, copied into KDPCL with their numbers (the data-import process).
tZ72Opcions OpcionsImportacioPreclients();
inline constexpr int AjudaImportacioPreclients = 7375;
inline constexpr int TextTitolImportacioPreclients = 31562;  // "Pre-cliente", lower-cased in the title

// Message texts of the window.
inline constexpr int TextNifRepetitPreclient = 31576;
inline constexpr int TextNumeroMinimPreclient = 31578;
inline constexpr int TextConfirmaConversio = 31594;
inline constexpr int TextConversioFeta = 31595;
inline constexpr int TextConversioFallada = 31596;
