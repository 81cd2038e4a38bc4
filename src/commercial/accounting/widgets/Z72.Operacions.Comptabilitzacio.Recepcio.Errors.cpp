/*
 * Feeds the list of refused entries with rows that live in memory. The options carry the address
 * of the caller's error vector as a number; Previ reads it back, copies the rows into a fresh
 * local table TEMPORAL and points the report's SQL connection at that table. It also registers
 * TXTERROR, which the report can call to turn an error code into words. The object holding the
 * local table must live for as long as the report reads from it.
 */
#include "Z72.Operacions.Comptabilitzacio.Recepcio.Errors.h"

#include "KD.Defs.FilaInforme.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.TaulesTemporals.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// TXTERROR(code): the text of the code in the report's language; empty for 0, 17 and others.
void FnTXTERROR(void* const* parValues, int parHigh, QString& parResultat)
{
    // Cleared first, so the early returns below hand back an empty text.
    parResultat.clear();
    tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    if (informe == nullptr || informe->Document() == nullptr || parHigh < 1 || parValues[0] == nullptr)
        return;
    const qint32 codi = *static_cast<const qint32*>(parValues[0]);
    if (codi < 1 || codi > 16)
        return;
    // A report language outside 1 to 3 falls back to language 1.
    const int idioma = informe->NumeroIdioma >= 1 && informe->NumeroIdioma <= 3 ? informe->NumeroIdioma : 1;
    const QString t = IdiomaLlistats(idioma).LlegeixText(29540 + codi);
    // Code 3 looks up language text 29543. An empty answer, or the number itself, means the
    // language lacks the text, and TextErrorCNT then supplies the wording.
    parResultat = t.isEmpty() || t == QString::number(29540 + codi) ? TextErrorCNT(codi) : t;
}

}  // namespace

tZ72ComptabilitzacioRecepcioErrorsF::tZ72ComptabilitzacioRecepcioErrorsF(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72ComptabilitzacioRecepcioErrorsF::~tZ72ComptabilitzacioRecepcioErrorsF() = default;

bool tZ72ComptabilitzacioRecepcioErrorsF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr || informe->Document() == nullptr)
        return true;
    // OpcionsErrorsRecepcio wrote this pointer as a number. A value of 0 gives a null pointer,
    // which leaves the table empty instead of failing the list.
    const auto* errors = reinterpret_cast<const QVector<tZ72FilaErrorCNT>*>(
        informe->Opcions.fBuscaValorOpcio(L("TaulaERRORS")).toULongLong());
    tZ72DefTaula def;
    def.Nom = L("TEMPORAL");
    def.DefCamps.Add(L("ERROR"), tNumeric, tcNormal, 2, 0, d_Total);
    def.DefCamps.Add(L("CONTADOR"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("A_CODIGO"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("A_NUM_DOC"), tCaracter, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("A_NUM_DOCE"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("A_NUM_DOCS"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("A_NUM_DOCN"), tNumericPositiu, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("A_FECHA"), tData, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(L("A_DESCRIP"), tCaracter, tcNormal, 25, 0, d_Total);
    def.DefCamps.Add(L("A_CL_IVA"), tCaracter, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("A_TC_IVA"), tNumeric, tcNormal, 5, 2, d_Total);
    def.DefCamps.Add(L("A_IMPORTE"), tMoneda, tcNormal, 12, 2, d_Total);
    def.DefCamps.Add(L("A_SUBCNTA"), tNumeric, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("A_DEB_HAB"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("LINEA"), tNumeric, tcNormal, 9, 0, d_Total);
    // The table of an earlier run is dropped before the new one is made, so no report may still be
    // reading through the old connection here.
    fLocal.reset();
    MemoryTable* taula = CreaTaulaTemporal(fLocal, def, false);
    if (taula == nullptr)
        return false;
    if (errors != nullptr)
        for (const tZ72FilaErrorCNT& f : *errors) {
            taula->Append();
            taula->SetValue(L("ERROR"), f.ERROR);
            taula->SetValue(L("CONTADOR"), f.CONTADOR);
            taula->SetValue(L("A_CODIGO"), f.A_CODIGO);
            taula->SetValue(L("A_NUM_DOC"), f.A_NUM_DOC);
            taula->SetValue(L("A_NUM_DOCE"), QString());
            taula->SetValue(L("A_NUM_DOCS"), QString());
            // An invalid date is not set at all, so the field stays without a value.
            if (f.A_FECHA.isValid())
                taula->SetValue(L("A_FECHA"), f.A_FECHA);
            taula->SetValue(L("A_DESCRIP"), f.A_DESCRIP);
            taula->SetValue(L("A_CL_IVA"), f.A_CL_IVA);
            taula->SetValue(L("A_TC_IVA"), f.A_TC_IVA.toDouble());
            taula->SetValue(L("A_IMPORTE"), f.A_IMPORTE.toDouble());
            taula->SetValue(L("A_SUBCNTA"), f.A_SUBCNTA);
            taula->SetValue(L("A_DEB_HAB"), f.A_DEB_HAB);
            taula->SetValue(L("LINEA"), f.Linia);
            if (!taula->Post())
                return false;
        }
    // Looking for the name first keeps a second pass over the same evaluator from registering the
    // function twice.
    if (informe->Avaluador && informe->Avaluador->Functions().IndexOf(L("TXTERROR")) < 0) {
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = L("TXTERROR");
        r.InputDataTypes = {rdtInteger};
        r.ResultType = rdtString;
        r.Function = {};
        r.Function.S = FnTXTERROR;
        informe->Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(informe));
    }
    // The report borrows this connection; fLocal goes on owning it.
    informe->ConnexioSQL = &fLocal->Connection();
    return true;
}

tZ72Opcions OpcionsErrorsRecepcio(const QVector<tZ72FilaErrorCNT>* parErrors)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("NombreDocumento"), L("Z72CNCN01"));
    o.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    o.fPosaValorOpcio(L("DescripcionDocumento"), L("Errores del traspaso a contabilidad"));
    // Stores the address, not the rows, so changes made to the vector before Previ runs do show in
    // the list.
    o.fPosaValorOpcio(L("TaulaERRORS"), qulonglong(reinterpret_cast<quintptr>(parErrors)));
    return o;
}
