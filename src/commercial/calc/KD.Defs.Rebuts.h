#pragma once
#include "KD.Defs.Funcions.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Transaction;
}

// Receipts of invoices (KDREV for sales, KDREC for purchases), the customer's risk and the
// supplier's pending balance kept in step with them, and the advances of a party: receipts of
// series "*" and number 0, received before any invoice and consumed by invoices.
// Every writer runs its statements in the caller's transaction when one is given, else in one
// of its own: they commit together or not at all, and failures throw Exception.

// How long a locked customer or supplier row is waited for before the write fails.
struct tKDLimitsRebuts {
    int EsperaBloqueigSegons = 2;       // lock wait of each try in the writer's own transaction
    int MaxMilisegonsBloqueig = 10000;  // tries stop after this long
    int MaxIntentsLinia = 50;           // advance lines numbered again after a repeated key
};
tKDLimitsRebuts& LimitsRebuts();

// Writes the receipts of an invoice that has none, from its payment terms: parCobrats are the
// amounts collected (the first at issue, then extra parts, advances with code "AAAA"), parRemeses
// their remittance codes.
void GeneraRebutsFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero, Money parTotalDocument,
                         const QList<Money>& parCobrats, const QStringList& parRemeses,
                         dal::Transaction* parTransaccio = nullptr);
// Deletes a sales invoice's receipts of the fiscal year and takes them off the customer's risk.
void EsborraRebutsFactura(const QString& parSerie, int parNumero, dal::Transaction* parTransaccio = nullptr);
void CondicioRebutsFacturaIva(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                              const QDate& parDataFactura, int parNumClientProveidor, Money& parRisc,
                              Money& parImpagat, bool& parTeBestretes, dal::Transaction* parTransaccio = nullptr);
// Copies the changed invoice header into its receipts; false when the invoice has none.
bool ActualitzaRebutsFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                             dal::Transaction* parTransaccio = nullptr);
// The receipts of an invoice on the connection of the context given.
void DonaRebutsFactura(tZ72DadesDeThread* parThread, tEstatCompraVenda parEstat, const QString& parSerie,
                       int parNumero, const QDate& parDataFactura, QStringList& parImports,
                       QStringList& parVenciments, QStringList& parIBANs, QStringList& parBICs, bool& parTotsAmbIBAN);
// Records (or adds to, or with amount 0 and not adding, deletes) the advances an invoice used.
void GravaBestretesFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                           const QDate& parDataFactura, int parNumClientProveidor, Money parImport,
                           const QString& parNom, const QString& parSubcompte, int parVenedor, bool parAfegir,
                           dal::Transaction* parTransaccio = nullptr);
// One invoice's use of its party's advances, for AfegeixBestretesFactures.
struct tKDUsBestreta {
    QString Serie;
    int Numero = 0;
    int Part = 0;  // customer or supplier
    Money Import;
    QString Nom, Subcompte;
    int Venedor = 0;
};
// GravaBestretesFactura adding (parAfegir) the uses of many invoices, in order, in a few
// statements: the parties' advance rows read once, an invoice's row found there taking the
// amount, one not yet there written as the party's next line. Uses of 0 write nothing.
void AfegeixBestretesFactures(tEstatCompraVenda parEstat, const QList<tKDUsBestreta>& parUsos,
                              dal::Transaction* parTransaccio);
// Runs inside AfegeixBestretesFactures after the parties' advance rows are read, before the new
// ones are written (a test seam: another workstation may take a line there).
extern std::function<void()> OnAbansBestretesNoves;
// The party's advances left: received less used, plus the start amount.
Money DonaSaldoBestretes(tEstatCompraVenda parEstat, int parNumClientProveidor, Money parInici);
// "N/F A    15 12/03/19": the reference of an invoice in an advance-use row.
QString TextFinancat(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero, const QDate& parData);
bool EsTextFinancatDeFactura(tEstatCompraVenda parEstat, const QString& parText, const QString& parSerie,
                             int parNumero);
bool DonaCodiMitjaCobramentRemesa(const QString& parCodiBanc, QString& parCodiMitja);
void DonaPrimeraRemesaBancaria(QVariantList& parValors);
QString DonaSQLRiscClient();
QString DonaSQLSaldoProveidor();
// The date that stands for "no date" in advance rows.
QDate DataZero();
