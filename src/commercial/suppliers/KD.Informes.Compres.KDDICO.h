#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <memory>

class tLLComponent;
class tLLDocument;
class tZ72DadesDeThread;

// The purchases journal: the purchase invoices of a period by supplier ("KDDICO01") or by
// department ("KDDICO02"), in detail or totals only; from the supplier window every invoice of one
// supplier ("KDDICO11"). Series reach the statement quoted, numbers only as whole numbers and
// dates in the engine's date form: anything else is refused and nothing is printed.
class tKDDICO_B {
public:
    // The condition of the answers (and of the call's options "{PreviewDirecto}" and
    // "NumeroProveedor"); false for a supplier or department that is no whole number or a date
    // that is no date. parNomesTotals, parTotsProveidors and parTotsDepartaments give the report's
    // variables.
    static bool Condicio(const tZ72Opcions& parRespostes, QString& parCondicio, bool& parNomesTotals,
                         bool& parTotsProveidors, bool& parTotsDepartaments);

    // Before the report runs: "NSERIE", "Expresion_Compras", the variables and functions.
    static bool Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes);

    // The report document of built-in format parFormat, its run wired to Previ with these
    // answers; nullptr when the format cannot be read.
    static std::unique_ptr<tLLDocument> CreaDocument(tZ72DadesDeThread* parThread, const QString& parFormat,
                                                     const tZ72Opcions& parRespostes);
};

// First and last purchase-invoice dates of a series and a supplier (blank: all), values bound;
// the outputs stay as they were when there are no invoices.
void DonaDatesFacturesCompra(const QString& parSerie, const QString& parProveidor, tZ72DadesDeThread* parThread,
                             QDate& parPrimera, QDate& parUltima);

// The whole number of a typed answer ("-12" and " 12 " are 12 in absolute value); false otherwise.
bool NumeroSencerResposta(const QString& parText, qint64& parNumero);

inline constexpr const char* NomLlistatDiariCompres = "KDDICO01";
inline constexpr const char* NomLlistatDiariCompresDepartament = "KDDICO02";
inline constexpr const char* NomLlistatDiariCompresProveidor = "KDDICO11";
inline constexpr int OperacioDiariCompres = 21051;
