/*
 * Prints the supplier card listing for a range of supplier numbers, which from the supplier window
 * is a single supplier. RespostesDesDeFinestra turns the window's code into answers, CreaDocument
 * loads the format and hooks Previ to it, and Previ turns the answers into the report's SQL
 * fragments, its margin heading and its functions. Previ has to succeed before the fragments
 * exist, as it is the step that writes them.
 */
#include "KD.Llistes.Proveidors.KDPRFX.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Textos.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "KD.Proveidors.Regles.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString().trimmed(); }

// Adds the function only when the evaluator has none of that name, so the first registration wins
// and a second run of Previ adds no duplicates.
void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

// The supplier's VAT class in the report's language (the customer's classes use other letters).
void FnDesc_IvaProveidor(void* const* v, int h, QString& r)
{
    // The result is cleared first, so an unknown class or a report without a document prints
    // blank.
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    const tKDClasseIvaProveidor* c = ClasseIvaProveidor(*static_cast<const QString*>(v[0]));
    if (i == nullptr || i->Document() == nullptr || c == nullptr)
        return;
    r = IdiomaDeLInforme(i->NumeroIdioma).LlegeixText(c->Text);
    // A text that comes back as its own number counts as missing, and the built-in default is used
    // instead.
    if (r.trimmed().isEmpty() || r == QString::number(c->Text))
        r = QString::fromUtf8(c->Defecte);
}

void RegistraFuncioDesc_IvaProveidor(TFunctionRecord& r)
{
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QStringLiteral("Desc_Iva");
    r.InputDataTypes = {rdtString};
    r.ResultType = rdtString;
    r.Function.S = FnDesc_IvaProveidor;
}

}  // namespace

tZ72Opcions tKDPRFX_B::RespostesDesDeFinestra(const tZ72Opcions& parOpcionsConstants)
{
    tZ72Opcions r;
    const QString codi = Opcio(parOpcionsConstants, "Codigo");
    r.fPosaValorOpcio(QStringLiteral("Orden"), QStringLiteral("P_NUMERO"));
    r.fPosaValorOpcio(QStringLiteral("Numero_Primer_Proveedor"), codi);
    // The same code closes the range, so "125" lists supplier 125 alone. An empty code stays empty
    // here and Previ then refuses it, as it does not read as a number.
    r.fPosaValorOpcio(QStringLiteral("Numero_Ultimo_Proveedor"), codi);
    r.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), QString());
    return r;
}

bool tKDPRFX_B::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parDocument);
    // Components other than the report itself have nothing to prepare and go on.
    if (!informe)
        return true;
    AjustaCondicioPrimeraPagina(informe);
    bool ok1 = false, ok2 = false;
    const qint64 primer = Opcio(parRespostes, "Numero_Primer_Proveedor").toLongLong(&ok1);
    const qint64 ultim = Opcio(parRespostes, "Numero_Ultimo_Proveedor").toLongLong(&ok2);
    // The checks come before the fragments are written, so a refusal leaves the three expressions
    // as they were. Answers 10 and 20 give (P_NUMERO>=10) AND (P_NUMERO<=20); a first number above
    // the last matches no supplier.
    if (!ok1 || !ok2)
        return false;
    // A free condition is not offered from the supplier window; anything else is refused.
    const QString condicio = Opcio(parRespostes, "Expresion_Condiciones");
    if (!condicio.isEmpty() && condicio != QLatin1String("1=1"))
        return false;
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Proveedores"),
                                     QStringLiteral("(P_NUMERO>=%1) AND (P_NUMERO<=%2)").arg(primer).arg(ultim));
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Orden"), QStringLiteral("P_NUMERO"));
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), QStringLiteral("1=1"));
    if (informe->Avaluador) {
        tZ72DadesDeThread* t = informe->Document() ? informe->Document()->ThreadZ72Ptr : nullptr;
        // The setting decides whether the column heading speaks of discounts ("D") or of margins
        // (any other value, or no thread).
        const bool descompte = t && t->ValorINI(QStringLiteral("I_DTO_PV3")).toString().trimmed() == QLatin1String("D");
        tZ72Idioma& idioma = IdiomaDeLInforme(informe->NumeroIdioma);
        QString text = idioma.LlegeixText(descompte ? 32072 : 32071);
        if (text.trimmed().isEmpty() || text == QString::number(descompte ? 32072 : 32071))
            text = descompte ? QStringLiteral("Descuentos") : QStringLiteral("Márgenes");
        informe->Avaluador->AfegeixVariable(QStringLiteral("MARGEN_DEPART"), text);
        Registra(*informe, RegistraFuncioDesc_Tarifa);
        Registra(*informe, RegistraFuncioDesc_IvaProveidor);
        Registra(*informe, RegistraFuncioForma_Pago);
    }
    return true;
}

std::unique_ptr<tLLDocument> tKDPRFX_B::CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    QByteArray format;
    if (!DonaLlistatMaster(QString::fromLatin1(NomLlistatProveidors), format) || !LlegeixDocumentLlistat(*doc, format, nullptr, true, nullptr))
        return nullptr;
    doc->Previ = [parRespostes](tLLComponent& c) { return tKDPRFX_B::Previ(c, parRespostes); };
    return doc;
}
