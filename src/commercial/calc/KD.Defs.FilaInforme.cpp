/*
 * Gives report functions one way to read the current row, whether it comes from an SQL query or a
 * memory table. In the evaluator version the query wins, and the table is consulted only when
 * there is none. Reading a missing field or a closed row yields an invalid QVariant instead of an
 * error.
 */
#include "KD.Defs.FilaInforme.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

bool tKDFilaAvaluador::Oberta() const
{
    if (fAvaluador == nullptr)
        return false;
    if (const dal::Query* q = fAvaluador->QuerySQL())
        return q->Active() && !q->Eof();
    // A table stays on its last row when read past it: a row is current while the table has one.
    const MemoryTable* t = fAvaluador->TaulaPIPE();
    return t != nullptr && t->RecordCount() > 0 && t->RecNo() >= 0;
}

QVariant tKDFilaAvaluador::Valor(const QString& camp) const
{
    // The field is tested before the row, and passing both tests guarantees that the source read
    // below is not null.
    if (!TeCamp(camp) || !Oberta())
        return QVariant();
    if (const dal::Query* q = fAvaluador->QuerySQL())
        return q->Value(camp);
    return fAvaluador->TaulaPIPE()->Value(camp);
}

bool tKDFilaAvaluador::TeCamp(const QString& camp) const
{
    if (fAvaluador == nullptr)
        return false;
    if (const dal::Query* q = fAvaluador->QuerySQL())
        return q->FieldIndex(camp) >= 0;
    const MemoryTable* t = fAvaluador->TaulaPIPE();
    return t != nullptr && t->FieldIndex(camp) >= 0;
}

tLLInforme* InformeDeLaFuncio(void* const* parValues, int parHigh)
{
    // Registered with a report component as its object; anything else gives nothing.
    auto* component = static_cast<tLLComponent*>(tLLAvaluador::DonaObjecteReferencia(parValues, parHigh));
    // Only this cast checks the type at run time, and it passes null on. The static_cast above
    // checks nothing, so the registered object must really be a tLLComponent.
    return dynamic_cast<tLLInforme*>(component);
}

bool tKDFilaTaula::Oberta() const { return fTaula != nullptr && fTaula->RecordCount() > 0 && fTaula->RecNo() >= 0; }

QVariant tKDFilaTaula::Valor(const QString& camp) const
{
    return TeCamp(camp) && Oberta() ? fTaula->Value(camp) : QVariant();
}

bool tKDFilaTaula::TeCamp(const QString& camp) const { return fTaula != nullptr && fTaula->FieldIndex(camp) >= 0; }
