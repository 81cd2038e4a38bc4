#pragma once
// Receipt printing: the pending receipts of a bank remittance, the receipts of one invoice or one
// advance of a customer, on the user's receipt format. The report prints from the receipt table
// JXTEM, which this back end fills from the receipts (grouped per customer, account and due date
// when asked) before the report reads it. The same table, built from typed answers, prints one
// receipt that is not stored (TKDCBIF_B).
#include "KD.Informes.Cobraments.Rebuts.Comu.h"

// The three ways a receipt run chooses its receipts.
enum class tKDModeRebuts { Remesa, Factura, Anticip };

class tKDCBIR_B {
public:
    // The mode of the answers: "Lista" true a remittance; otherwise an invoice when "Serie" is given,
    // else an advance.
    static tKDModeRebuts Mode(const tZ72Opcions& parRespostes);
    // Writes the SQL fragments of the receipts chosen by the answers ("Expresion_Negativos",
    // "Expresion_Cobrado", "Expresion_Remesa", "Expresion_Serie", "Expresion_Factura",
    // "Expresion_Cliente", "Expresion_Anticipo", "Expresion_Orden") and the statement "SQL". Typed
    // texts go in as constants written by the data layer; numbers only as whole numbers: false,
    // nothing written, for an answer that is not one.
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    // On a report: the fragments, the receipt table filled from the company's receipts, the variables
    // and functions of the receipt formats and the per-record language. Any other part passes.
    // False (nothing printed) when the answers cannot make a statement or the receipts cannot be read.
    static bool Previ(tLLComponent& parComponent);
    // The printed format of a "Formato" answer: "F" + name a user's modified format (module code +
    // "_FMT_" + name), "M" + name the master "KD" + name; empty stays empty.
    static QString FormatForcat(const QString& parFormato);
    static QString NomDocumentDeFormat(const QString& parFormatForcat);
    // The user's receipt format (U_FMTCBRR; "KDCBIR01" when none).
    static QString FormatUsuari(tZ72DadesDeThread* parThread);
};

// One receipt typed by the user (not stored): printed on the receipt format from the answers and
// the customer's file.
class tKDCBIF_B {
public:
    // Fragments and statement of the typed receipt ("Expresion_Cliente" the customer as a number,
    // the name of customer 0 the typed "Empresa" as a constant); false for a customer that is not a
    // number.
    static bool EscriuExpressions(tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
    // Checks of the dialog. The customer: its name and language, or false when it does not exist.
    static bool DadesClient(tZ72DadesDeThread* parThread, qint64 parClient, QString& parEmpresa, int& parIdioma);
    // The invoice's customer (channel "C"); -1 when the invoice does not exist.
    static qint64 ClientDeFactura(tZ72DadesDeThread* parThread, const QString& parSerie, qint64 parFactura);
};

// Names of the receipt table and of the default receipt format.
inline constexpr const char* NomTaulaRebuts = "JXTEM";
inline constexpr const char* FormatRebutsPredefinit = "KDCBIR01";
// Columns of the receipt table before the columns taken from the statement.
inline constexpr int ColumnesModelRebuts = 28;
