#pragma once
// The agent commissions report without widgets: its five modes and their formats, the conditions
// the formats' statements take in, the merge walks over the invoice lines that give each invoice
// or department its commission base, and the row loader that writes the report's table "KDTEM".
// Series reach the statements as quoted literals, agents as whole numbers.
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class tZ72DadesDeThread;

enum class tKDDVCOMode { Factures, Linies, Departaments, Cobrades };

// Base and commission of one key of a walk.
struct tKDDVCOSuma {
    Money Base, Comissio;
};

// A forward-only merge walk over sales-invoice lines ordered by agent, series and number (the
// number descending for the previous year's cursor) or by agent and section. Each call sums the
// lines of the key asked, skips lower keys and stops on the first higher one, which stays for the
// next call. Keys compare as the statement orders them: numbers as numbers, series as text.
class tKDDVCOCursor {
public:
    tKDDVCOCursor(dal::Connection& parConnexio, const QString& parSQL, bool parNumeroDescendent);
    // Walks A and C: with parAmbComissio the lines' L_IMP_COM adds to the commission.
    tKDDVCOSuma SumaFactura(qint64 parVenedor, const QString& parSerie, qint64 parNumero, int parTipusComissio,
                            tZ72DadesDeThread* parThread, bool parAmbComissio);
    // Walk B: net amounts after the line and general discounts, and the lines' commissions.
    tKDDVCOSuma SumaDepartament(qint64 parVenedor, qint64 parDepartament);
    // The statement's error, if it failed to open.
    QString Error() const { return fError; }

private:
    bool Obre();
    // <0, 0, >0: the current line's key against the one asked.
    int ComparaFactura(qint64 parVenedor, const QString& parSerie, qint64 parNumero) const;
    int ComparaDepartament(qint64 parVenedor, qint64 parDepartament) const;
    bool LiniaValida() const;

    dal::Query fQuery;
    bool fObert = false;
    bool fDescendent = false;
    QString fError;
};

// The net of one line as the department summary values it (walk B): cents at every step, a line
// discount of 99 counting as 100.
Money ImportNetLiniaDepartament(Money parPreu, Money parQuantitat, Money parDescompte, Money parDescompteGeneral);

// The per-report state of the commissions report.
class tKDDVCOVariables : public tLLVariables {
public:
    int ContadorID = 0;
    std::unique_ptr<tKDDVCOCursor> QueryLIN;
    std::unique_ptr<tKDDVCOCursor> QueryLIN_AnyAnterior;
    tZ72ArrayOfVariant Valors;
    tZ72ArrayOfVariant CopiaAnteriorValors;
    void ValorsActualsAAnteriors() { CopiaAnteriorValors = Valors; }
    void RecuperaUltimsValors() { std::swap(Valors, CopiaAnteriorValors); }

    tKDDVCOMode Mode = tKDDVCOMode::Factures;
    std::unique_ptr<LocalConnection> Connexio;
    MemoryTable* Taula = nullptr;
};

// The conditions of a set of answers.
struct tKDDVCOCondicions {
    bool Valida = true;  // false: a date answer that is no date, or a first date after the last
    QString Ventas, VentasAnterior;
};

class tKDDVCO_B {
public:
    static tKDDVCOMode Mode(int parDatos, int parDetalle);
    static QString FormulaNomFormat(const QString& parP);
    static QString NomFormat(int parDatos, int parDetalle, const QString& parP);
    // Missing dates take 1 January and 31 December of the fiscal year.
    static tKDDVCOCondicions Condicions(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    // The statement of a line cursor: its text, the condition, a blank, CR LF and its order.
    static QString SQLLinies(tKDDVCOMode parMode, bool parAnyAnterior, const QString& parCondicio);
    // The table's columns of a mode, in order.
    static QStringList Columnes(tKDDVCOMode parMode);
    // The table rows of the main rows (column names in upper case) of a mode; the cursors are made on
    // first use on the connections given (parAnterior nullptr or closed: previous-year invoices get 0).
    static void Omple(tKDDVCOVariables& parVariables, const QList<QVariantMap>& parFiles, const tZ72Opcions& parOpcions,
                      dal::Connection* parConnexio, dal::Connection* parAnterior, tZ72DadesDeThread* parThread);
    static bool Previ(tLLComponent& parComponent);
    static void CarregaRegistres(tLLInforme& parInforme, MemoryTable*& parTaulaPIPE, tLLSalta parMoviment);
};
