#pragma once
// The report evaluator: the formula language with the report function library, the fields of a bound
// query or pipe table as functions, application functions with an object of their own, typed variables,
// and formulas compiled, evaluated and read back by number.
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <vector>

namespace dal {
class Query;
}
class MemoryTable;
struct tZ72Opcions;

// Registers the report function library (rounding, dates, Spanish day and month names, text
// functions) into a catalogue; a name already there raises the catalogue's duplicate error.
void RegistraFuncionsInforme(TFunctionStringList& parFuncions);

// Dates in formulas are day numbers, day 0 being 30 December 1899, the time of day as the fraction.
double DiaANumero(const QDate& date);
double DiaHoraANumero(const QDateTime& dateTime);
// The date of a day number (its whole part; the fraction is the time of day).
QDate NumeroADia(double value);

class Money;
// The amount of a real number, as Money::fromDouble gives it (the nearest ten-thousandth, ties to even;
// 0 for what is not a number or does not fit), without its extended arithmetic for the amounts that fit
// a double's exact whole numbers: a report turns a real into an amount for every row and sum.
Money MonedaDeReal(double value);

class tLLAvaluador : public TQexParser {
public:
    explicit tLLAvaluador(QObject* AOwner = nullptr);
    ~tLLAvaluador() override;

    // Compiles a formula (qualified field references rewritten to the bound query's columns first);
    // an identical text gives the number it had. Compilation errors propagate.
    int Compila(const QString& parExpressio);
    // Evaluates formula number parNumExpressio; a number out of range raises an error.
    void Avalua(int parNumExpressio);
    // The last value of that formula (double, qint32, bool or QString); it does not evaluate.
    QVariant Resultat(int parNumExpressio) const;

    // Whether formula number parNumExpressio is one field of the bound data and nothing else.
    bool EsCampSol(int parNumExpressio) const;
    // Avalua then Resultat, read straight from the current row when the formula is one field (its result
    // is left as Avalua leaves it); any other formula the general way.
    QVariant AvaluaCampSol(int parNumExpressio);
    // The bound query: its fields become functions of the current row. nullptr forgets it: the
    // functions stay and answer their defaults from then on. The query is prepared when it is not.
    dal::Query* QuerySQL() const { return fQuerySQL; }
    void SetQuerySQL(dal::Query* parQuery);
    // The bound pipe table, the same way (names that clash with functions get "_1", "_2", ...).
    MemoryTable* TaulaPIPE() const { return fTaulaPIPE; }
    void SetTaulaPIPE(MemoryTable* parTaula);

    // The defaults of an application function's record: no optional arguments, never folded, not
    // hidden, a real result, no callback.
    static void FunctionRecordPredefinit(TFunctionRecord& parRecord);
    // Registers an application function whose callback gets parObjecteReferencia back through
    // DonaObjecteReferencia; a name already there raises the catalogue's error.
    int AfegeixFuncio(const TFunctionRecord& parDefinicioFunctionRecord, void* parObjecteReferencia);
    // Inside a function called by an evaluator: the object given when it was registered, or nullptr.
    static void* DonaObjecteReferencia(void* const* parValues, int parHigh);
    // The value of the first "key:value" item of a function's hidden parameter that starts with
    // parTipusParametre ("ID_CAMPO:", "ID_OBJREF:", ...); empty when none.
    static QString DonaParametreFn(const QString& parTipusParametre, void* const* parValues, int parHigh);

    // Creates the variable, or sets it when it exists; a variable of another type raises
    // "Invalid class typecast".
    void AfegeixVariable(const QString& parNomVariable, qint32 parValor);
    void AfegeixVariable(const QString& parNomVariable, double parValor);
    void AfegeixVariable(const QString& parNomVariable, const QString& parValor);
    void AfegeixVariable(const QString& parNomVariable, const char* parValor) {
        AfegeixVariable(parNomVariable, QString::fromUtf8(parValor));
    }
    void AfegeixVariable(const QString& parNomVariable, bool parValor);

    // A variable set again and again under one name (a loader's header fields, for each document of
    // a range): found once, then set straight while the evaluator's variables are still the ones it
    // was found among. Each name has a cache of its own.
    struct VariableRepetida {
        TCustomValue* Variable = nullptr;
        quint64 Versio = 0;
        int Tipus = 0;  // which of the four kinds it was found to be (0: not found yet)
    };
    // As AfegeixVariable with the same name and value, through the name's cache.
    void AfegeixVariable(VariableRepetida& parCau, const QString& parNomVariable, qint32 parValor);
    void AfegeixVariable(VariableRepetida& parCau, const QString& parNomVariable, double parValor);
    void AfegeixVariable(VariableRepetida& parCau, const QString& parNomVariable, const QString& parValor);
    void AfegeixVariable(VariableRepetida& parCau, const QString& parNomVariable, bool parValor);

    // Replaces option placeholders "[name]" from the option list in one pass: dates as 'yyyymmdd',
    // numbers with "." as decimal separator, texts as hidden variables of this evaluator (so a quote
    // or code in a value stays text); an unknown name, or a "[" without "]", disappears.
    QString AdaptaExpressioSegonsOpcions(const QString& parExpressio, const tZ72Opcions& parOpcions);
    // Rewrites alias.FIELD references into the bound query's column names.
    QString AdaptaExpressioSegonsConsulta(const QString& parExpressio) const;

    // What a field or object handle designates; the evaluator keeps them by number and never turns
    // a number read from text back into an address.
    struct EntradaRegistre {
        const dal::Query* query = nullptr;  // a field of this query...
        MemoryTable* taula = nullptr;       // ...or of this pipe table
        int camp = -1;
        int tipusCamp = 0;  // how the field is read (the evaluator's own kinds)
        void* objecte = nullptr;  // an application function's object
    };
    // The entry of a handle in the evaluator that is evaluating on this thread, or nullptr.
    static const EntradaRegistre* EntradaActual(qint64 parHandle);

private:
    int RegistraEntrada(const EntradaRegistre& entrada);
    // The entry of the field formula number n reads when it is one field function and nothing else.
    const EntradaRegistre* EntradaCampSol(int parNumExpressio) const;
    // Registers one field function; false when its type has none.
    void RegistraCamp(const QString& nom, int tipusDada, const EntradaRegistre& entrada, bool comTaulaPIPE);
    // Registers the fields of a query or pipe table.
    template <class DataSet>
    void RegistraCamps(DataSet* dataSet, bool comTaulaPIPE);
    // Entries of a data set that is no longer bound resolve to nothing from now on.
    void OblidaFontDades(const void* font);
    template <class V, class T>
    void PosaVariable(const QString& nom, const T& valor);
    template <class V, int tipus, class T>
    void PosaVariable(VariableRepetida& cau, const QString& nom, const T& valor);

    dal::Query* fQuerySQL = nullptr;
    MemoryTable* fTaulaPIPE = nullptr;
    std::vector<EntradaRegistre> fRegistre;  // handle n is entry n - 1
    QHash<QString, QString> fVariablesOpcions;  // text value of a placeholder -> its hidden variable
    // The variables AfegeixVariable has found by the name it was given, good while the variables'
    // version is still fVersioVariablesTrobades: a document's loader sets the same few hundred
    // variables again for every document of a range.
    QHash<QString, TCustomValue*> fVariablesTrobades;
    quint64 fVersioVariablesTrobades = 0;
    int fComptadorVariablesOpcions = 0;
};
