/*
 * Works out the commercial functions that a report's expressions call and adds them to the
 * report's evaluator. A Fn function wraps its argument array in a local Fila, which finds the
 * report the function was registered with and, from it, the document's context and a reader of the
 * current row. It then reads its columns through that Fila and leaves the line, discount and tax
 * arithmetic to the calculations that take a tKDFila or plain amounts. The Registra functions
 * describe each Fn function in a record (name, argument types, pointer), and
 * RegistraL_IMPORTESiCal hands those records to the evaluator together with the report. The
 * argument types declared there must agree, position by position, with what the Fn function reads
 * from the array.
 */
#include "KD.Defs.FuncionsInforme.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.Textos.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

// The row of the report a function was registered with, and the document's context.
struct Fila {
    tLLInforme* informe = nullptr;
    tZ72DadesDeThread* thread = nullptr;
    std::unique_ptr<tKDFilaAvaluador> fila;

    // Leaves the object false when there is no report, no evaluator or, unless parNomesInforme is
    // set, no document; callers test it before reading a column, because the row reader is null
    // then.
    Fila(void* const* parValues, int parHigh, bool parNomesInforme = false)
    {
        tLLInforme* i = InformeDeLaFuncio(parValues, parHigh);
        if (i == nullptr || !i->Avaluador)
            return;
        tLLDocument* d = i->Document();
        if (d == nullptr && !parNomesInforme)
            return;
        informe = i;
        // Null only with parNomesInforme; the calculations must then cope with a null context.
        thread = d != nullptr ? d->ThreadZ72Ptr : nullptr;
        // The reader works on the report's own evaluator, held here by plain pointer, so a Fila is
        // built for one call and not kept.
        fila = std::make_unique<tKDFilaAvaluador>(i->Avaluador.get());
    }
    explicit operator bool() const { return fila != nullptr; }
    // A column the function needs: its absence ends the evaluation, naming it.
    QVariant Exigeix(const char* camp) const
    {
        if (!fila->TeCamp(L(camp)))
            throw Exception(QStringLiteral("Falta el campo %1 en los datos del informe").arg(L(camp)));
        return fila->Valor(L(camp));
    }
    QString Text(const char* camp) const { return Exigeix(camp).toString().trimmed(); }
    Money Moneda(const char* camp) const { return VariantAMoneda(Exigeix(camp)); }
    // A column that may be missing (null then).
    QVariant Opcional(const char* camp) const { return fila->Valor(L(camp)); }
};

double D(Money m) { return m.toDouble(); }
// Arguments arrive as untyped pointers: the slot must hold the type declared for it in the record,
// a double here and a 32-bit integer in ArgEnter. An empty slot counts as 0.
Money ArgMoneda(void* const* v, int i) { return v[i] ? Money::fromDouble(*static_cast<const double*>(v[i])) : Money(); }
int ArgEnter(void* const* v, int i) { return v[i] ? *static_cast<const qint32*>(v[i]) : 0; }

// The channels whose rows are identified by the delivery-note number (L_NUM_ALB) instead of
// L_NUM_DOC. The document functions share this test, so a channel added here changes all of them.
bool EsAlbara(const QString& canal)
{
    return canal == QLatin1String("P2") || canal == QLatin1String("C1") || canal == QLatin1String("C2")
           || canal == QLatin1String("C4");
}

QString LletraMoviment(const Fila& f)
{
    const QString canal = f.Text("L_CANAL");
    // An "MA" row is "T" when several warehouses are in use and it has a second warehouse in
    // L_ALMACEN_S, otherwise "R". That column is optional, so a report without it gets "R".
    if (canal == QLatin1String("MA"))
        return MultiMagatzemActiu(f.thread) && !f.Opcional("L_ALMACEN_S").isNull() ? L("T") : L("R");
    QString lletra;
    DonaTipusMovimentCanal(canal, f.thread, false, lletra);
    return lletra;
}

QString NumeroFacturaProveidor(const Fila& f, QString& parNumero)
{
    parNumero = f.fila->Valor(L("F_NUM_FCO")).toString().trimmed();
    return parNumero;
}

// Shared by DOCUMENTO and TIPO_Y_DOCUMENTO; ambTipus puts the movement letter in front.
void Documents(const Fila& f, bool ambTipus, QString& r)
{
    const QString canal = f.Text("L_CANAL");
    QString fco;
    // Absent and empty differ: without the column a null pointer is passed and "P3" rows fall back
    // to L_NUM_DOC, while an empty F_NUM_FCO is passed on as an empty number.
    const bool teFco = f.fila->TeCamp(L("F_NUM_FCO"));
    if (teFco)
        NumeroFacturaProveidor(f, fco);
    const QString numDoc = f.Text("L_NUM_DOC");
    // L_NUM_ALB is demanded only on delivery-note channels, so a report of other channels may lack
    // it.
    const QString numAlb = EsAlbara(canal) ? f.Text("L_NUM_ALB") : QString();
    r = ambTipus ? DonaTipusIDocumentInforme(LletraMoviment(f), canal, f.Text("L_SERIE"), numDoc, numAlb,
                                             teFco ? &fco : nullptr)
                 : DonaDocumentInforme(canal, f.Text("L_SERIE"), numDoc, numAlb, teFco ? &fco : nullptr);
}

int ColumnaPreuLinia(const Fila& f)
{
    // C_TARIFA is demanded on sales channels only. Elsewhere the 2 has no effect, since
    // DonaImportLinia looks at the price column only on channels that begin with "C".
    return f.Text("L_CANAL").startsWith(u'C') ? DonaColumnaPreuCamp(f.Exigeix("C_TARIFA")) : 2;
}

bool DepartamentEspecial(const Fila& f)
{
    // L_SECCION must exist but may be null, which means an ordinary line; a missing or null
    // L_TIPO_IVA reads as type 0.
    const QVariant seccio = f.Exigeix("L_SECCION");
    return !seccio.isNull()
           && EsDepartamentEspecial(seccio.toInt(), DonaTipusIvaLinia(f.Opcional("L_TIPO_IVA")), f.thread);
}

Money ImportLinia(const Fila& f) { return DonaImportLinia(*f.fila, false, f.thread, ColumnaPreuLinia(f)); }

void FnTIPO_DOCUMENTO(void* const* v, int h, QString& r)
{
    // Cleared first, so that a call without a report or document returns empty text and not what r
    // held before. The other text functions do the same.
    r.clear();
    if (const Fila f(v, h); f)
        r = LletraMoviment(f);
}
void FnDOCUMENTO(void* const* v, int h, QString& r)
{
    r.clear();
    if (const Fila f(v, h); f)
        Documents(f, false, r);
}
void FnTIPO_Y_DOCUMENTO(void* const* v, int h, QString& r)
{
    r.clear();
    if (const Fila f(v, h); f)
        Documents(f, true, r);
}
// Builds a key of padded parts: channel (2), series (1), number (6, or 25 on "P3") and party (6).
// Unlike the other functions it demands no column: one that is missing reads as empty text.
void FnPRWH_DOCUMENTO(void* const* v, int h, QString& r)
{
    r.clear();
    const Fila f(v, h);
    if (!f)
        return;
    const tKDFila& x = *f.fila;
    const auto te = [&](const char* c) { return x.TeCamp(L(c)); };
    // Not a document-lines report at all: nothing to read.
    if (!te("L_CANAL") && !te("L_SERIE") && !(te("L_NUM_DOC") && te("L_NUM_ALB"))
        && !(te("L_NUM_PCL") && te("L_NUM_CLI") && te("L_NUM_PRO")))
        return;
    const auto text = [&](const char* c) { return x.Valor(L(c)).toString().trimmed(); };
    const QString canal = text("L_CANAL");
    const bool p3 = canal == QLatin1String("P3");
    const QString numero = EsAlbara(canal) ? text("L_NUM_ALB")
                           : p3 && te("F_NUM_FCO") ? text("F_NUM_FCO")
                                                   : text("L_NUM_DOC");
    // Purchases take the supplier. Other channels take the pre-customer whenever L_NUM_PCL is not
    // null, even if it is 0, and the customer otherwise.
    const QString part = canal.startsWith(u'P')              ? text("L_NUM_PRO")
                         : x.Valor(L("L_NUM_PCL")).isNull() ? text("L_NUM_CLI")
                                                             : text("L_NUM_PCL");
    r = OmpleDreta(canal, 2) + OmpleDreta(text("L_SERIE"), 1)
        + (p3 ? OmpleDreta(numero, 25) : OmpleEsquerra(numero, 6)) + OmpleEsquerra(part, 6);
}
bool FnES_DEPARTAMENTO_ESPECIAL(void* const* v, int h)
{
    const Fila f(v, h);
    return f && DepartamentEspecial(f);
}
double FnIMPORTE_LINEA(void* const* v, int h)
{
    const Fila f(v, h);
    return f ? D(ImportLinia(f)) : 0;
}
double FnIMPORTE_NETO(void* const* v, int h)
{
    const Fila f(v, h);
    return f ? D(DonaImportLiniaNet(*f.fila, false, f.thread, ColumnaPreuLinia(f))) : 0;
}
double FnOTROS_IMPORTES(void* const* v, int h)
{
    const Fila f(v, h);
    if (!f)
        return 0;
    // Read only for its error: DonaImportLiniaEspecial would take a missing L_SECCION for a null
    // one and quietly answer 0.
    f.Exigeix("L_SECCION");
    return D(DonaImportLiniaEspecial(*f.fila, false, f.thread, ColumnaPreuLinia(f)));
}
double FnOTROS_IMPORTES_FACTURAS(void* const* v, int h)
{
    const Fila f(v, h);
    return f ? D(DonaImportSuplitsFactura(*f.fila, f.thread)) : 0;
}
double FnIMPORTE_DESCUENTOS(void* const* v, int h)
{
    const Fila f(v, h);
    if (!f)
        return 0;
    // Argument 0 is the amount and argument 1 its VAT type; the result is the discount itself, not
    // what remains.
    return D(CalculaImportDescomptes(NormalitzaTipusIva(ArgEnter(v, 1)), f.thread, ArgMoneda(v, 0),
                                     f.Moneda("L_DTO_GEN"), f.Moneda("L_DTO_PP")));
}
double FnIMPORTE_IVA_Y_REQ(void* const* v, int h)
{
    const Fila f(v, h);
    if (!f)
        return 0;
    // A type outside 0, 2, 3 and 4 becomes band 1, so 7 is taxed as 1; an empty argument reads 0
    // and gives no tax.
    const int tipus = NormalitzaTipusIva(ArgEnter(v, 1));
    const Money base = ArgMoneda(v, 0);
    const bool client = f.Text("L_CANAL").startsWith(u'C');
    const QString classe = client ? f.Text("C_CL_IVA") : f.Text("P_CL_IVA");
    const QString serie = f.Text("L_SERIE");
    // Tested after the columns are read, so a missing column raises its error even when the tax
    // would be 0.
    if (serie == QLatin1String("_") || tipus == 0 || base.isZero())
        return 0;
    const QString costat = client ? L("C") : L("P");
    // VAT and surcharge are each rounded to cents before they are added: a base of 100 with rates
    // of 21 and 5.2 gives 21.00 + 5.20 = 26.20.
    return D(CalculaImportIvaLinia(tipus, serie, f.thread, base)
             + CalculaImportRecarrecLinia(tipus, classe, serie, base, f.thread, costat));
}
double FnIMPORTE_IRPF(void* const* v, int h)
{
    const Fila f(v, h);
    if (!f)
        return 0;
    const bool client = f.Text("L_CANAL").startsWith(u'C');
    const Money percentatge = client ? f.Moneda("C_RET_IRPF") : f.Moneda("P_RET_IRPF");
    const QString classe = client ? f.Text("C_CL_IVA") : f.Text("P_CL_IVA");
    // Argument 1 is an extra base that counts only for VAT class "A".
    return D(CalculaImportRetencioLinia(classe, f.Text("L_SERIE"), ArgMoneda(v, 0), ArgMoneda(v, 1), percentatge));
}
double FnL_IMPORTE(void* const* v, int h)
{
    // Accepts a report without a document. The context is null then and ImportLinia gives 0, but
    // the columns are still demanded.
    const Fila f(v, h, true);
    if (!f || DepartamentEspecial(f))
        return 0;
    const int decimals = DonaDecimalsPreu(f.thread);
    const Money cent = Money::fromInteger(100);
    const auto menysPercentatge = [&](Money import, Money percentatge) {
        // Keeps 100 - percentage of the amount and rounds to the price decimals at each step. The
        // general discount goes first: 200 with 10 and 5 gives 180, then 171.
        return PercentatgeArrodonit(import, cent - percentatge, decimals);
    };
    return D(menysPercentatge(menysPercentatge(ImportLinia(f), f.Moneda("L_DTO_GEN")), f.Moneda("L_DTO_PP")));
}

void Omple(TFunctionRecord& r, const char* nom, std::vector<TQexDataType> arguments, TQexDataType resultat)
{
    // The defaults go in first and the fields after them. The pointer is emptied here, so callers
    // set it after this call, in the member that fits the result type: S for text, R for double, B
    // for boolean.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(arguments);
    r.ResultType = resultat;
    r.Function = {};
}
void Omple(TFunctionRecord& r, const char* nom, TQexStringFunction fn)
{
    Omple(r, nom, {}, rdtString);
    r.Function.S = fn;
}
void Omple(TFunctionRecord& r, const char* nom, TQexRealFunction fn, std::vector<TQexDataType> arguments = {})
{
    Omple(r, nom, std::move(arguments), rdtDouble);
    r.Function.R = fn;
}

}  // namespace

// The series appears only for series "_" and for channels "C3" and "P3"; elsewhere it is dropped.
// Series A, number 123 on "C3" gives "A" and 123 padded to six, on "C1" just the padded
// delivery-note number.
QString DonaDocumentInforme(const QString& parCanal, const QString& parSerie, const QString& parNumDoc,
                            const QString& parNumAlb, const QString* parNumFacturaProveidor)
{
    const QString numero = EsAlbara(parCanal) ? parNumAlb
                           : parCanal == QLatin1String("P3") && parNumFacturaProveidor ? *parNumFacturaProveidor
                                                                                        : parNumDoc;
    const bool ambSerie = parSerie == QLatin1String("_") || parCanal == QLatin1String("C3")
                          || parCanal == QLatin1String("P3");
    return (ambSerie ? parSerie : QString()) + OmpleEsquerra(numero.trimmed(), 6);
}

QString DonaTipusIDocumentInforme(const QString& parLletra, const QString& parCanal, const QString& parSerie,
                                  const QString& parNumDoc, const QString& parNumAlb,
                                  const QString* parNumFacturaProveidor)
{
    const QString numero = EsAlbara(parCanal) ? parNumAlb
                           : parCanal == QLatin1String("P3") && parNumFacturaProveidor ? *parNumFacturaProveidor
                                                                                        : parNumDoc;
    const bool ambSerie = parSerie == QLatin1String("_") || parCanal == QLatin1String("C3")
                          || parCanal == QLatin1String("P3");
    // Fixed columns: two for the letter and one for the series, left blank when it is not shown,
    // so that numbers line up. A "P3" number is not padded, as it is the supplier's own text.
    return OmpleDreta(parLletra.trimmed(), 2) + OmpleDreta(ambSerie ? parSerie : QString(), 1)
           + (parCanal == QLatin1String("P3") ? numero.trimmed() : OmpleEsquerra(numero.trimmed(), 6));
}

void RegistraFuncioTIPO_DOCUMENTO(TFunctionRecord& r) { Omple(r, "TIPO_DOCUMENTO", FnTIPO_DOCUMENTO); }
void RegistraFuncioDOCUMENTO(TFunctionRecord& r) { Omple(r, "DOCUMENTO", FnDOCUMENTO); }
void RegistraFuncioTIPO_Y_DOCUMENTO(TFunctionRecord& r) { Omple(r, "TIPO_Y_DOCUMENTO", FnTIPO_Y_DOCUMENTO); }
void RegistraFuncioPRWH_DOCUMENTO(TFunctionRecord& r) { Omple(r, "PRWH_DOCUMENTO", FnPRWH_DOCUMENTO); }
void RegistraFuncioES_DEPARTAMENTO_ESPECIAL(TFunctionRecord& r)
{
    Omple(r, "ES_DEPARTAMENTO_ESPECIAL", {}, rdtBoolean);
    r.Function.B = FnES_DEPARTAMENTO_ESPECIAL;
}
void RegistraFuncioIMPORTE_LINEA(TFunctionRecord& r) { Omple(r, "IMPORTE_LINEA", FnIMPORTE_LINEA); }
void RegistraFuncioIMPORTE_NETO(TFunctionRecord& r) { Omple(r, "IMPORTE_NETO", FnIMPORTE_NETO); }
void RegistraFuncioOTROS_IMPORTES(TFunctionRecord& r) { Omple(r, "OTROS_IMPORTES", FnOTROS_IMPORTES); }
void RegistraFuncioOTROS_IMPORTES_FACTURAS(TFunctionRecord& r)
{
    Omple(r, "OTROS_IMPORTES_FACTURAS", FnOTROS_IMPORTES_FACTURAS);
}
void RegistraFuncioIMPORTE_DESCUENTOS(TFunctionRecord& r)
{
    Omple(r, "IMPORTE_DESCUENTOS", FnIMPORTE_DESCUENTOS, {rdtDouble, rdtInteger});
}
void RegistraFuncioIMPORTE_IVA_Y_REQ(TFunctionRecord& r)
{
    Omple(r, "IMPORTE_IVA_Y_REQ", FnIMPORTE_IVA_Y_REQ, {rdtDouble, rdtInteger});
}
void RegistraFuncioIMPORTE_IRPF(TFunctionRecord& r) { Omple(r, "IMPORTE_IRPF", FnIMPORTE_IRPF, {rdtDouble, rdtDouble}); }
void RegistraFuncioL_IMPORTE(TFunctionRecord& r) { Omple(r, "L_IMPORTE", FnL_IMPORTE); }

void RegistraL_IMPORTESiCal(tLLAvaluador& parAvaluador, tZ72DadesDeThread*)
{
    tLLInforme* informe = InformeDeLAvaluador(parAvaluador);
    if (informe == nullptr)
        return;
    using Registra = void (*)(TFunctionRecord&);
    static const Registra kFuncions[] = {
        &RegistraFuncioF_FACTURA,         &RegistraFuncioFORMATA,
        &RegistraFuncioTIPO_DOCUMENTO,    &RegistraFuncioDOCUMENTO,
        &RegistraFuncioTIPO_Y_DOCUMENTO,  &RegistraFuncioPRWH_DOCUMENTO,
        &RegistraFuncioES_DEPARTAMENTO_ESPECIAL, &RegistraFuncioIMPORTE_LINEA,
        &RegistraFuncioIMPORTE_NETO,      &RegistraFuncioOTROS_IMPORTES,
        &RegistraFuncioOTROS_IMPORTES_FACTURAS,  &RegistraFuncioIMPORTE_DESCUENTOS,
        &RegistraFuncioIMPORTE_IVA_Y_REQ, &RegistraFuncioIMPORTE_IRPF,
        &RegistraFuncioL_IMPORTE,
    };
    for (const Registra registra : kFuncions) {
        TFunctionRecord r;
        registra(r);
        // The name is known only once the record is filled. A function or variable already there
        // wins, so a report's own column or total is not replaced.
        if (parAvaluador.Functions().IndexOf(r.Name) >= 0 || parAvaluador.IndexOfVariable(r.Name) >= 0)
            continue;
        // The report goes in as the function's object; InformeDeLaFuncio relies on it to find the
        // row at evaluation time.
        parAvaluador.AfegeixFuncio(r, static_cast<tLLComponent*>(informe));
    }
}
