#pragma once
// The current row of a report: the data set its evaluator is bound to (the SQL query, or the
// table of rows the report read), for the commercial report functions.
#include "KD.Defs.ImportsLinia.h"

class tLLAvaluador;
class tLLInforme;

class tKDFilaAvaluador : public tKDFila {
public:
    explicit tKDFilaAvaluador(const tLLAvaluador* parAvaluador) : fAvaluador(parAvaluador) {}
    bool Oberta() const override;
    QVariant Valor(const QString& camp) const override;
    bool TeCamp(const QString& camp) const override;

private:
    const tLLAvaluador* fAvaluador;
};

// The report an application function was registered with (its object reference), or nullptr when
// that object is not a report.
tLLInforme* InformeDeLaFuncio(void* const* parValues, int parHigh);

class MemoryTable;

// The current row of a memory table.
class tKDFilaTaula : public tKDFila {
public:
    explicit tKDFilaTaula(const MemoryTable* parTaula) : fTaula(parTaula) {}
    bool Oberta() const override;
    QVariant Valor(const QString& camp) const override;
    bool TeCamp(const QString& camp) const override;

private:
    const MemoryTable* fTaula;
};
