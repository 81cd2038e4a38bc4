#pragma once
// The supplier payment reports' back ends: cheques and promissory notes (of a remittance, an
// invoice or an advance, or one typed by hand), the receipts, advances, remittance, letters and
// payments lists. Each writes the SQL fragments its formats use from the answers: every value that
// comes from an answer reaches SQL as a bound parameter of the report (ParametresSQL), never as
// text of the statement.
#include "KD.Informes.Cobraments.Rebuts.Comu.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QVariantMap>
#include <utility>

class tZ72DadesDeThread;

// --- Cheques and promissory notes ----------------------------------------------------------------

// A group of receipts printed as one cheque or note: the first receipt's index, the receipts it
// joins, its amount.
struct tKDGrupXec {
    int Primera = 0;
    int Darrera = 0;
    Money Import;
};
// One receipt as the cheque run reads it.
struct tKDRebutXec {
    int Proveidor = 0;
    QDate Venciment;
    Money Import, Pagat;
};
// The documents of the receipts (in the statement's order): with parAgrupar, following receipts
// of the same supplier join (and, for notes, of the same due date); the first counts in full,
// the others with their pending part.
QList<tKDGrupXec> AgrupaXecs(const QList<tKDRebutXec>& parRebuts, bool parAgrupar, bool parPagares);

class tKDPACC_B {
public:
    // "Lista" true: the general form (a remittance); otherwise one invoice or one advance.
    static bool EsLlista(const tZ72Opcions& parRespostes);
    // The fragments and statement of the answers, with their parameters; false for a number that
    // is not one.
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
    // A format code as run: "F" + code the user's modified format (product code + "_FMT_" + code),
    // otherwise as it is; a document name "M" + name is the master "KD" + name.
    static QString FormatForcat(const QString& parFormat);
    static QString NomDocument(const QString& parFormatForcat);
    // The user's format of cheques (parPagares false) or notes, its printer (1-3) and tray.
    static QString FormatUsuari(tZ72DadesDeThread* parThread, bool parPagares, int* parImpressora = nullptr,
                                int* parSafata = nullptr);
    // The supplier's language for the documents: its own (1-3) when the company works with
    // languages, else 0.
    static int IdiomaProveidor(tZ72DadesDeThread* parThread, qint64 parProveidor);
};

// One cheque or note typed by hand.
class tKDPACI_B {
public:
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
    // The supplier's name and language; false when the supplier does not exist.
    static bool DadesProveidor(tZ72DadesDeThread* parThread, qint64 parProveidor, QString& parEmpresa, int& parIdioma);
    // The supplier of a reception (channel "P"); -1 when it does not exist.
    static qint64 ProveidorDeRecepcio(tZ72DadesDeThread* parThread, const QString& parSerie, qint64 parRecepcio);
};

// Registers "DIA_REB", "MES_REB", "ANO_REB" and "VENCI" (dates in words and parts) and "FORMATA".
void RegistraFuncionsXecs(tLLInforme& parInforme);
// The parts VENCI prints: 1 the day, 2 the month's name (upper case), 3 the year's last two digits.
QString PartVenciment(const QDate& parData, int parPart, int parIdioma);
// Installs the per-row language from P_IDIOMA and registers "IDIOMA_PREDEFINIDO".
void InstallaIdiomaProveidor(tLLInforme& parInforme);

// --- Lists ---------------------------------------------------------------------------------------

// The series' lowest and highest reception numbers among the receipts; 0 and 999999 when none.
std::pair<qint64, qint64> DonaRecepcionsSerie(tZ72DadesDeThread* parThread, const QString& parSerie);
// The first and last due dates of the pending receipts; 1 January of the fiscal year and the
// working date when none.
std::pair<QDate, QDate> DonaVencimentsPendents(tZ72DadesDeThread* parThread);
// The remittance's first and last due dates of pending receipts; the fiscal year when none.
std::pair<QDate, QDate> DonaVencimentsRemesa(tZ72DadesDeThread* parThread, const QString& parRemesa);
// The first remittance code with unpaid receipts ("0000", not remitted, aside); "0000" when none.
QString PrimeraRemesaPagaments(tZ72DadesDeThread* parThread);

// Supplier receipts by reception number, due date, supplier, all or remittance.
class tKDPAPP_B {
public:
    static QString NomFormat(int parTipus, bool parAmbProveidor);
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
};
// Advances to suppliers and their applications.
class tKDPAAN_B {
public:
    static QString NomFormat(bool parAmbProveidor, int parModalitat);
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
};
// The receipts of a remittance between two due dates.
class tKDPALR_B {
public:
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
};
// Letters to the suppliers of a remittance.
class tKDPANX_B {
public:
    static QString NomFormat(int parDocument, int parModalitat);
    // "Expresion_Cambio" (the column whose change starts a letter: the key compared as a tuple) and
    // "Expresion_Orden".
    static std::pair<QString, QString> CanviIOrdre(int parModalitat, int parDocument, bool parAgrupar);
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
    // The per-row hook of the letters: "PROVEEDOR" the previous row's supplier name and
    // "PROVEEDOR_SIGUIENTE" the current row's.
    static void InstallaProveidorsCarta(tLLInforme& parInforme);
};
// Payments made, of invoices or of advances.
class tKDPALP_B {
public:
    static bool EscriuExpressions(tZ72Opcions& parOpcions, QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
};

// Names of the cheque table and of the default formats.
inline constexpr const char* NomTaulaXecs = "JXTEM";
inline constexpr const char* FormatXecsPredefinit = "KDPARX01";
inline constexpr const char* FormatPagaresPredefinit = "KDPARP01";
inline constexpr int ColumnesModelXecs = 11;
inline constexpr int ColorInformesPagaments = 234;
