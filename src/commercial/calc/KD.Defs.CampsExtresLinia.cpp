/*
 * Builds a temporary table for the KDLIN fields that follow the predefined ones and fills it from
 * source lines. CreaTaulaExtras sets its keys and fields; GuardaValorsCampsAfegits then decides by
 * mode and channel whether a line gets a row, and copies values by field name. That decision reads
 * the table's current row as well as its contents, so the cursor position carries over between
 * calls. With no added fields the table pointer stays null and saving does nothing.
 */
#include "KD.Defs.CampsExtresLinia.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>

namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

bool EsClau(const QString& nom)
{
    return nom.compare(QLatin1String("L_CANAL"), Qt::CaseInsensitive) == 0
           || nom.compare(QLatin1String("L_NUM_DOC"), Qt::CaseInsensitive) == 0
           || nom.compare(QLatin1String("L_NUM_ALB"), Qt::CaseInsensitive) == 0;
}

// Null, blank text, 0 and the zero date are empty; a kind without a rule (a boolean) counts as empty.
bool Buit(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().trimmed().isEmpty();
    case QMetaType::QByteArray:
        return v.toByteArray().trimmed().isEmpty();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() == 0;
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QTime:
        return false;
    default:
        break;
    }
    // Money is no built-in kind, so it reaches this test through the default branch; text and
    // numbers have already returned.
    if (v.canConvert<Money>())
        return v.value<Money>().isZero();
    return true;
}

bool AlFinal(const MemoryTable& t) { return t.IsEmpty() || t.Eof(); }

// Moves to the first row whose field equals the value; false (at the end) when none.
bool Localitza(MemoryTable& t, const QString& camp, const QVariant& valor)
{
    for (t.First(); !t.Eof(); t.Next())
        if (t.Value(camp).toString().trimmed() == valor.toString().trimmed())
            return true;
    return false;
}

// Both parts must match on the same row. On failure the cursor is left at the end.
bool Localitza(MemoryTable& t, const QVariant& canal, const QVariant& numDoc)
{
    for (t.First(); !t.Eof(); t.Next())
        if (t.Value(L("L_CANAL")).toString().trimmed() == canal.toString().trimmed()
            && t.Value(L("L_NUM_DOC")).toString().trimmed() == numDoc.toString().trimmed())
            return true;
    return false;
}

bool FilaBuida(const MemoryTable& t)
{
    // Key fields count too: a row with L_CANAL filled or a nonzero L_NUM_ALB is not blank.
    for (int i = 0; i < t.FieldCount(); ++i)
        if (!Buit(t.Value(i)))
            return false;
    return true;
}

bool EsAlbara(const QString& canal) { return canal == QLatin1String("C2") || canal == QLatin1String("P2"); }
bool EsFactura(const QString& canal) { return canal == QLatin1String("C3") || canal == QLatin1String("P3"); }

}  // namespace

void CreaTaulaExtras(MemoryTable*& parTaula, std::unique_ptr<LocalConnection>& parConnexio, bool parPerDocument,
                     tZ72DadesDeThread* parThread)
{
    parTaula = nullptr;
    parConnexio.reset();
    if (parThread == nullptr || int(parThread->Taules.size()) <= NumTaulaKDLIN)
        return;
    const tZ72DefinicioCamps& camps = parThread->Taules[size_t(NumTaulaKDLIN)].DefCamps;
    const int ultim = camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari;
    // Added fields start at ultim + 1: with ultim 40 and 43 fields, 41 and 42 are copied; with 41
    // fields there are none and parTaula stays null.
    if (ultim + 1 >= camps.Count())
        return;
    tZ72DefTaula def;
    def.Nom = L("EXTRAS");
    if (parPerDocument) {
        def.DefCamps.Add(L("L_CANAL"), tCaracter, tcPrimarykey, 2, 0, d_Total);
        def.DefCamps.Add(L("L_NUM_DOC"), tNumeric, tcPrimarykey, 6, 0, d_Total);
        def.DefCamps.Add(L("L_NUM_ALB"), tNumeric, tcNormal, 6, 0, d_Total, VariantNull());
    } else {
        // Here L_NUM_ALB alone is the key, so the table holds one row per number.
        def.DefCamps.Add(L("L_NUM_ALB"), tNumeric, tcPrimarykey, 6, 0, d_Total, VariantNull());
    }
    for (int i = ultim + 1; i < camps.Count(); ++i)
        if (const tZ72DefinicioCamp* c = camps.Items(i))
            def.DefCamps.Add(c->NomCamp, c->Tipus, c->Constraints, c->Longitud, c->Decimals, c->Acces,
                             c->ValorPerDefecte);
    parTaula = CreaTaulaTemporal(parConnexio, def, false);
}

// Returns true only when a row was posted with a non-empty value outside the key fields; false can
// still leave a new row behind.
bool GuardaValorsCampsAfegits(const QString& parCanalDesti, const tKDFila& parFont, MemoryTable* parDesti, int parMode)
{
    if (parDesti == nullptr || !parFont.Oberta())
        return false;
    MemoryTable& t = *parDesti;
    const QString canalFont = parFont.Valor(L("L_CANAL")).toString().trimmed();
    bool escriu = false;
    switch (parMode) {
    // Needs a table built with parPerDocument, since the lookup reads L_CANAL and L_NUM_DOC. The
    // first line of each document wins; later ones write nothing.
    case 1:
        if (!Localitza(t, parFont.Valor(L("L_CANAL")), parFont.Valor(L("L_NUM_DOC"))))
            escriu = t.Append();
        break;
    case 2: {
        bool afegit = false;
        if (EsFactura(parCanalDesti) && EsAlbara(canalFont)) {
            if (!Localitza(t, L("L_NUM_ALB"), parFont.Valor(L("L_NUM_DOC"))))
                afegit = t.Append();
        } else if (AlFinal(t)) {
            afegit = t.Append();
        }
        // Unlike the other modes, a row already there is filled if still blank, so a later line
        // can supply values the first one lacked. AlFinal goes first because FilaBuida and Edit
        // need a current row.
        escriu = afegit || (!AlFinal(t) && FilaBuida(t) && t.Edit());
        break;
    }
    default: {
        if (EsFactura(parCanalDesti)) {
            const QVariant alb = parFont.Valor(L("L_NUM_ALB"));
            // Checking the current row first spares the scan when consecutive lines share
            // L_NUM_ALB.
            const bool jaHiEs = !AlFinal(t) && t.Value(L("L_NUM_ALB")).toString().trimmed() == alb.toString().trimmed();
            if (!jaHiEs && !Localitza(t, L("L_NUM_ALB"), alb))
                escriu = t.Append();
        } else if (AlFinal(t)) {
            escriu = t.Append();
        }
        break;
    }
    }
    if (!escriu)
        return false;
    bool valor = false;
    for (int i = 0; i < t.FieldCount(); ++i) {
        const QString nom = t.Field(i).name;
        if (nom.compare(QLatin1String("L_NUM_ALB"), Qt::CaseInsensitive) == 0) {
            // The 0 counts as empty in Buit, so a mode 2 row whose other fields are empty stays
            // blank and open to the next line.
            const int alb = parMode == 2 && !EsAlbara(canalFont) ? 0 : TextAEnter(parFont.Valor(L("L_NUM_ALB")).toString());
            t.SetValue(i, alb);
            continue;
        }
        if (!parFont.TeCamp(nom))
            continue;
        const QVariant v = parFont.Valor(nom);
        t.SetValue(i, v.isNull() ? QVariant() : v);
        // Keys are left out because they identify the row even when no added field has a value.
        if (!EsClau(nom) && !Buit(v))
            valor = true;
    }
    if (!t.Post()) {
        // Drops the pending row so that the failed append or edit does not stay open for the next
        // call.
        t.Cancel();
        return false;
    }
    return valor;
}
