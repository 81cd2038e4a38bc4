#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "KD.Tercers.Numeracio.h"
#include "Z72.Util.Opcions.h"

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The rules of the supplier file: numbering, the repeated tax id, special prices, the last
// purchase, why a supplier cannot be deleted and the copy of special prices (the rules all
// parties share, in KD.Tercers.Regles.h, given the suppliers' tables). Every value from outside
// reaches the database as a parameter; failures of the engine raise Exception.

// Operation code of the supplier window, its frame colour and its title text.
inline constexpr int OperacioProveidors = 21011;
inline constexpr int ColorMarcsProveidors = 234;
inline constexpr int TextTitolProveidors = 30500;
// The rights of the window's search by tax id and of its import of suppliers (their buttons'
// captions), and the currencies file its F2 opens from the currency.
inline constexpr int OperacioBuscaNifProveidor = 30550;
inline constexpr int OperacioImportaProveidors = 30631;
inline constexpr int OperacioDivisesProveidor = 21010;
// The highest supplier number: five nines.
inline constexpr int NumeroMaximProveidor = 99999;

// The suppliers' numbering from 1 to 99999, the numbers freed noted in KDPRO_LLIURES.
tKDNumeracioTercer NumeracioProveidors();

// The number to offer a new supplier: MAX + 1 (1 for an empty table) while it fits; past
// 99999 the lowest free number from 1 on. parDesDe > 0 asks for the lowest free number not
// below it (a retry after another workstation took the one offered). 0 when none fits.
int ProximNumeroProveidor(dal::Connection& parConnexio, int parDesDe = 0);

// The lowest other supplier's number with exactly this tax id; null when none.
QVariant RevisarNifRepetitProveidor(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif);

// Whether the supplier has special prices (false without a read when the company keeps none).
bool HiHaPreusEspecialsProveidor(tZ72DadesDeThread& parThread, int parProveidor);

// The supplier's latest purchase invoice: F_CANAL, F_SERIE, F_NUM_FCO, F_FECH_FCO; empty
// when it has none.
QVariantMap UltimaCompra(dal::Connection& parConnexio, int parProveidor);

// The supplier's purchases in another fiscal year's database (P_COMP_ANU); null when absent.
QVariant CompresProveidor(dal::Connection& parConnexio, int parProveidor);

// Why supplier parNumero cannot be deleted: the text id of the first table in the fixed order
// (special prices, articles, invoices, lines, shipments, promotions, receipts, advances,
// contacts) that still names it; 0 when none does.
int MotiuNoEsborratProveidor(dal::Connection& parConnexio, int parNumero);

// The Spanish words of those texts, for when the language catalogue lacks them.
QString TextMotiuNoEsborratProveidor(int parText);

// Copies the special prices of supplier parOrigen to the new supplier parDesti in one
// transaction; false with the engine's words in parError when it failed (nothing copied).
bool CopiaPreusEspecialsProveidor(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError = nullptr);

// The options of the supplier window's import (the data-import process): suppliers of another
// company of the module, or the accounting program's sub-accounts 40000000-40009999 and
// 41000000-41099999, each identified by its sub-account.
tZ72Opcions OpcionsImportacioProveidors();
inline constexpr int AjudaImportacioProveidors = 1165;
inline constexpr int TextTitolImportacioProveidors = 2020;  // "Proveedores", lower-cased in the title

// Text ids of the window's messages.
inline constexpr int TextCopiarPreusEspecialsProveidor = 30549;
inline constexpr int TextNifRepetitProveidor = 30575;
inline constexpr int TextErrorRepeticioProveidor = 30548;

// The VAT classes of a supplier (P_CL_IVA), in the order the window offers them: the letter, the
// report catalogue's text and its Spanish words. "O" is the ordinary supplier of the home
// country, whose invoices carry VAT; "I" (imports), "C" and "V" carry none on the invoice.
struct tKDClasseIvaProveidor {
    QChar Lletra;
    int Text;
    const char* Defecte;
};
const QList<tKDClasseIvaProveidor>& ClassesIvaProveidor();
// The class of a letter (compared exactly); nullptr for any other text.
const tKDClasseIvaProveidor* ClasseIvaProveidor(const QString& parLletra);
