#pragma once
// What the windows of the parties show of a party's history alike: the computed columns of a sales
// party's document lines (one row per line, as the customers' and pre-customers' detail pages
// show them), and the monthly balances of a party's sub-account read from the accounting
// program's databases (the customers' and suppliers' balances pages).
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// --- Lines of a sales party -----------------------------------------------------------------

// The movement letter of a line's channel: "C0" S, "C1" P, "C2" A, "C3" F, "C5" B, "C4"/"OC"/"OS"
// O, "MA" R, "C@" L, any other a blank.
QString LletraMovimentClient(const QString& parCanal);

// The document number shown for a line, right-aligned in 7 characters (a longer text keeps its
// first 7): orders, delivery notes and tickets their L_NUM_ALB; invoices the series, "/" when
// the number has fewer than 6 digits, and the number; any other channel L_NUM_DOC.
QString NumeroDocumentMoviment(const QString& parCanal, const QString& parSerie, const QVariant& parNumDoc,
                               const QVariant& parNumAlb);

// The net unit price and the amount of a line as its document charged it: the document's line
// amount rules (the whole part of the line discount, 99 as 100, the general discount only in
// tariff 5), with the customer's tariff.
Money PreuNetMoviment(tZ72DadesDeThread* parThread, int parTarifa, Money parPreu, Money parDto, Money parDtoGen);
Money ImportMoviment(int parTarifa, Money parQuantitat, Money parPreu, Money parDto, Money parDtoGen);

// Which document of a line F2 opens: none for channels beginning with "O", "C4" and "C5"; the
// order or delivery note's L_NUM_ALB for "C1" and "C2"; L_NUM_DOC otherwise.
bool DocumentMoviment(const QString& parCanal, const QVariant& parNumDoc, const QVariant& parNumAlb, QString& parNumero);

// The sort entries a party's index of its lines serves for a page of them newest first, parOrdre
// (the fields after the date, ascending) after the date: on Firebird the date alone (a page is
// bounded by it, the rows up to the bound sorted); on MariaDB, whose index holds the whole order,
// all of them (a page is read along it).
QList<tZ72DBGridOrdre> OrdresLiniesAmbIndex(dal::Engine parMotor, const QStringList& parOrdre);

// --- Accounting balances --------------------------------------------------------------------

// The first day of the accounting program's fiscal year on that connection (its JXINI row);
// an invalid date when it cannot be read.
QDate DataInicialConta(dal::Connection& parConnexio);

// One fiscal year of a sub-account, month by month: row 0 is the opening, rows 1 to 12 the
// months from the first month of the accounting year on. A month without movements has no
// balance (Saldo unset); the totals are the running debit, credit and their difference.
struct tKDSaldosExercici {
    struct Fila {
        int Mes = 0;  // 0 the opening, else 1 to 12
        Money Deure, Haver, Saldo;
        bool TeSaldo = false;
    };
    QList<Fila> Files;
    Money TotalDeure, TotalHaver, Diferencia;
};

// The balances of a JXSBC row (column names upper-case) from parMesInicial (1 to 12; 0 reads as 1).
tKDSaldosExercici OmpleSaldosExercici(const QVariantMap& parFila, int parMesInicial);

// The JXSBC row of a sub-account (all columns, upper-case names); empty when there is none.
QVariantMap LlegeixSubcompte(dal::Connection& parConnexio, const QString& parSubcompte);
