#pragma once
// The warehouse reports' back ends: the warehouse movements list (a list, or the card of one
// movement) and an article's stock statistics. They write the options, variables and report
// functions their formats read; answers reach the statements as quoted literals or dates, numbers
// only as whole numbers.
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class tLLComponent;
class tZ72DadesDeThread;

// The company options that shape the warehouse reports' questions and formats.
struct tKDOpcionsMagatzem {
    bool MultiMagatzem = false;
    bool TallesColors = false;
    bool NumerosFabricacio = false;
    bool Partides = false;
    static tKDOpcionsMagatzem De(tZ72DadesDeThread* parThread);
};

class tKDALLR_B {
public:
    // The format formula of the full dialog: by type and order with several warehouses, by order
    // alone with one.
    static QString FormulaFormat(bool parMultiMagatzem);
    // The card of one movement: "KDALLR01" for an adjustment ("R"), "KDALLR07" otherwise.
    static QString FormatFitxa(const QString& parTipus);
    // First and last movement numbers and dates of the company's warehouse movements; false
    // when there is none.
    static bool RangMoviments(tZ72DadesDeThread* parThread, QString& parPrimerNumero, QString& parDarrerNumero,
                              QDate& parPrimeraData, QDate& parDarreraData);
    // The parenthesised filter: "(1=1)" when blank.
    static QString Filtre(const QString& parFiltre);
    // The range, order, warehouse and filter options from the answers (steps 1 to 5 of the preparation).
    // False when the filter cannot be read; its literals go to parParametres.
    static bool PreparaOpcions(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QVariantMap& parParametres);
    // Ordered by codes with a first code and a last one that differs (after PreparaOpcions).
    static bool UnicArticle(const QString& parOrden, const tZ72Opcions& parOpcions);
    static bool Previ(tLLComponent& parComponent);
};

class tKDEAMA_B {
public:
    // The format formula for the company options.
    static QString FormulaFormat(const tKDOpcionsMagatzem& parOpcions);
    // The first and last date of an article's lines with a stock status in the range (meeting the
    // filter when given), defaulting to 1 January and 31 December of the fiscal year.
    static void DatesArticle(tZ72DadesDeThread* parThread, const QString& parCodi, const QString& parFiltre,
                             int parEstatMinim, int parEstatMaxim, QDate& parPrimera, QDate& parDarrera);
    // Channel padded to 2 and customer or supplier number right-aligned to 6.
    static QString ClientProveidor(const QString& parCanal, const QString& parNumero);
    // False when the filter cannot be read; its literals go to parParametres.
    static bool PreparaOpcions(tZ72Opcions& parOpcions, const tKDOpcionsMagatzem& parEmpresa, tZ72DadesDeThread* parThread,
                               QVariantMap& parParametres);
    static bool Previ(tLLComponent& parComponent);
};

// A window's typed filter on the document lines, read by the program's expression grammar against
// KDLIN's columns: parSQL the condition ("1=1" for a blank one or "1=1"), parParametres its literals.
// False, with the reason, for a filter the grammar refuses (it never reaches a statement).
bool LlegeixFiltreLinies(tZ72DadesDeThread* parThread, const QString& parFiltre, QString& parSQL, QVariantMap& parParametres,
                         QString* parError = nullptr);

// The fiscal year's first and last day for the company of the context (the working date's year
// without one).
QDate PrimerDiaExercici(tZ72DadesDeThread* parThread);
QDate DarrerDiaExercici(tZ72DadesDeThread* parThread);
// The user's working date.
QDate DataTreballUsuari();
// A date answer, given as a date or as its text; an invalid date when it is neither.
QDate DataResposta(const QVariant& parValor);
