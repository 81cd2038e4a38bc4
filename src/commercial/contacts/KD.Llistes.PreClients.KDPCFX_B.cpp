/*
 * Prepares the pre-client report before it runs, turning the range answers into pieces of SQL text
 * that are stored back as options. Previ reads the user's condition first and stops if it is
 * refused; then it writes the range and order expressions and gives the evaluator the functions
 * and the one text variable. The options object carries the results from one step to the next.
 */
#include "KD.Llistes.PreClients.KDPCFX_B.h"

#include "KD.Defs.Textos.h"
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "KD.Llistes.Mestres.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

constexpr qint64 kUltimPreclient = 99999;

// A blank answer succeeds with the default. Text that is no number, such as "12a", returns false
// and leaves 0 in valor, which is why the callers set their own default again.
bool Enter(const tZ72Opcions& o, const char* nom, qint64 perDefecte, qint64& valor)
{
    const QString t = o.fBuscaValorOpcio(L(nom)).toString().trimmed();
    if (t.isEmpty()) {
        valor = perDefecte;
        return true;
    }
    bool ok = false;
    valor = t.toLongLong(&ok);
    return ok;
}

void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    // The record is filled first because its name is needed for the search; a function already
    // known is not added twice.
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

}  // namespace

void tKDPCFX_B::EscriuPreclients(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    // Any order other than C_EMPRESA, a blank one included, means by number.
    const bool perNumero = o.fBuscaValorOpcio(L("Orden")).toString().trimmed().compare(L("C_EMPRESA"), Qt::CaseInsensitive) != 0;
    qint64 primer = 0, darrer = kUltimPreclient;
    if (!Enter(o, "Numero_Primer_Precliente", 0, primer))
        primer = 0;
    if (!Enter(o, "Numero_Ultimo_Precliente", kUltimPreclient, darrer))
        darrer = kUltimPreclient;
    if (perNumero) {
        // Both limits are already integers here, so they need no quoting: 100 and 250 give
        // "(C_NUMERO>=100) AND (C_NUMERO<=250)".
        o.fPosaValorOpcio(L("Expresion_PreClientes"), QStringLiteral("(C_NUMERO>=%1) AND (C_NUMERO<=%2)").arg(primer).arg(darrer));
    } else {
        // The thread formats the constant when it can; without a thread, or if it throws,
        // CometesSQL quotes the text instead.
        const auto literal = [th](const QString& t) {
            try {
                if (th != nullptr)
                    return th->DonaValorConstantCamp(t);
            } catch (...) {
            }
            return CometesSQL(t);
        };
        const QString nomPrimer = o.fBuscaValorOpcio(L("Nombre_Primer_Precliente")).toString();
        const QString nomDarrer = o.fBuscaValorOpcio(L("Nombre_Ultimo_Precliente")).toString();
        // A blank last name leaves the range open at the top, with "1=1" keeping the expression
        // valid.
        o.fPosaValorOpcio(L("Expresion_PreClientes"),
                          L("(C_EMPRESA>=") + literal(nomPrimer) + L(") AND (")
                              + (nomDarrer.trimmed().isEmpty() ? L("1=1") : L("C_EMPRESA<=") + literal(nomDarrer)) + u')');
    }
    // The answers are written back in their final form, so a blank range shows as 0 to 99999 and
    // an unset name as text.
    o.fPosaValorOpcio(L("Numero_Primer_Precliente"), primer);
    o.fPosaValorOpcio(L("Numero_Ultimo_Precliente"), darrer);
    o.fPosaValorOpcio(L("Nombre_Primer_Precliente"), o.fBuscaValorOpcio(L("Nombre_Primer_Precliente")).toString());
    o.fPosaValorOpcio(L("Nombre_Ultimo_Precliente"), o.fBuscaValorOpcio(L("Nombre_Ultimo_Precliente")).toString());
    o.fPosaValorOpcio(L("Expresion_Orden"), perNumero ? L("C_NUMERO") : L("C_EMPRESA"));
    const QVariant c = o.fBuscaValorOpcio(L("Expresion_Condiciones"));
    // A blank condition becomes one that is true for every row, so the option never holds an empty
    // expression.
    if (!o.ExisteixOpcio(L("Expresion_Condiciones")) || c.toString().trimmed().isEmpty())
        o.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
}

bool tKDPCFX_B::LlegeixCondicio(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parMissatge)
{
    return tKDLlistesMestres_B::LlegeixCondicio(o, th, L("KDPCL"), L("PCL_COND"), parMissatge);
}

bool tKDPCFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72DadesDeThread* th = kdvendes::ThreadDe(*i);
    // The condition reaches the report's statement only as the grammar writes it.
    if (!LlegeixCondicio(i->Opcions, th))
        return false;
    AjustaCondicioPrimeraPagina(i);
    EscriuPreclients(i->Opcions, th);
    if (!i->Avaluador)
        return true;
    QString dtoPv3;
    // The main thread's settings come first, and the report's own thread is used when there is
    // none.
    tZ72DadesDeThread* t = ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal.get() : th;
    if (t != nullptr) {
        try {
            dtoPv3 = t->ValorINI(L("I_DTO_PV3")).toString().trimmed();
        } catch (...) {
        }
    }
    Registra(*i, RegistraFuncioDesc_Tarifa);
    Registra(*i, RegistraFuncioDesc_Iva);
    // Only "D" selects text 32072; any other value, or a failed read, gives 32071.
    i->Avaluador->AfegeixVariable(L("MARGEN_DEPART"), IdiomaDeLInforme(i->NumeroIdioma).LlegeixText(dtoPv3 == u"D" ? 32072 : 32071));
    Registra(*i, RegistraFuncioDesc_Sis_Fac);
    Registra(*i, RegistraFuncioForma_Pago);
    return true;
}
