#pragma once
#include "Z72.Util.Money.h"
// The receipt lists' back ends: what each list hands its formats (SQL fragments, variables,
// functions) from the answers, the defaults computed from the receipts, and the working tables of
// the bank risk. Typed texts reach SQL only as constants written by the data layer, numbers only as
// whole numbers.
#include "KD.Informes.Cobraments.Rebuts.Comu.h"

#include <QDate>
#include <QList>
#include <utility>

// Pending receipts by invoice range, due date, customer, sales agent or remittance.
class tKDCBPC_B {
public:
    // The series' lowest and highest invoice numbers among the receipts; 0 and 999999 when none.
    static std::pair<qint64, qint64> RangFactures(tZ72DadesDeThread* parThread, const QString& parSerie);
    // The first and last due dates of the series' pending receipts (any series but advances when
    // empty); 1 January of the fiscal year to the working date when none.
    static std::pair<QDate, QDate> RangVenciments(tZ72DadesDeThread* parThread, const QString& parSerie);
    // The format of the answers ("Tipo" and whether a customer or agent is given).
    static QString NomFormat(int parTipus, bool parAmbClient, bool parAmbVenedor);
    // "Expresion_Serie", "Expresion_Vendedor", the date limits; false for an agent or customer that
    // is not a number.
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// Customer advances and their applications.
class tKDCBAN_B {
public:
    static QString NomFormat(bool parAmbClient, int parModalitat);
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    // "R_APLICADO" of a row: what a row of no amount applies; "R_ANTICIPO" the advance's amount.
    static Money Aplicat(Money parImpRec, Money parImpCob) { return parImpRec.isZero() ? parImpCob : Money(); }
    static bool Previ(tLLComponent& parComponent);
};

// The receipts of one bank remittance.
class tKDCBLR_B {
public:
    // The first remittance code with receipts; "0" when none.
    static QString PrimeraRemesa(tZ72DadesDeThread* parThread);
    // The remittance's first and last due dates of pending receipts; the fiscal year when none.
    static std::pair<QDate, QDate> RangVenciments(tZ72DadesDeThread* parThread, const QString& parRemesa);
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// One movement of the bank risk of a remitted receipt at a reference date.
struct tKDMovimentRisc {
    int Estat = 0;  // 0 credited, 1 due, 2 risk ended
    QDate Data;
    Money E, P, C;  // change of credited, due and at risk, and risk-ended amounts
};

// The customer risk report.
class tKDCBRI_B {
public:
    static QString NomFormat(int parTipus, int parModalitat);
    // The movements one remitted receipt adds at reference date parRef.
    static QList<tKDMovimentRisc> MovimentsRisc(const QDate& parRef, const QDate& parAbonament, const QDate& parVenciment,
                                                const QDate& parFiRisc, Money parCobrat, bool parModalitat1);
    // The bank code answer as two characters ("5" gives "05", a longer one is cut).
    static QString CodiBanc(const QString& parResposta);
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// Statements of receipts per customer up to a limit date.
class tKDCBRE_B {
public:
    // A statement format's text with the customer's language column added when it lacks it.
    static QString AfegeixIdiomaASQL(const QString& parSQL);
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// Unpaid receipts: by invoice, or the receipts that replaced unpaid ones.
class tKDCBIM_B {
public:
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// Collected receipts or advances.
class tKDCBLC_B {
public:
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// SEPA mandates of customers (CORE "KDCBMS01", business to business "KDCBMS02").
class tKDCBMS_B {
public:
    // The company's SEPA creditor identifier (business code "000") from its tax id; empty without one.
    static QString Identificador(tZ72DadesDeThread* parThread);
    // " (" + the Spanish province of a postal code's first two digits + ")"; empty for 00 or no code.
    static QString Provincia(const QString& parCodiPostal);
    // "Expresion_Cliente" and an empty condition made neutral; false for a customer that is no number.
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

// The fiscal year of the context (I_EJERCIC's two last digits as a year); this year without it.
int AnyExercici(tZ72DadesDeThread* parThread);
