/*
 * Turns the answers of the agenda list's dialog into an SQL condition with its parameters, and
 * hands both to the report. Condicio checks the answers and adds one AND term for each restriction
 * given, stopping at the first invalid answer. Previ then stores the condition, along with the
 * columns and join of the addressee kind, as report options, and adds the parameters and the
 * report functions.
 */
#include "KD.Informes.Contactes.KDCRLT_B.h"

#include "KD.Informes.Vendes.Comu.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Util.DataResposta.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
QString Opcio(const tZ72Opcions& o, const QString& nom) { return o.fBuscaValorOpcio(nom).toString().trimmed(); }

// Returns false so that a check can report and leave in one statement. Previ passes no message
// pointer, hence the null test.
bool Falla(QString* parMissatge, const QString& text)
{
    if (parMissatge != nullptr)
        *parMissatge = text;
    return false;
}

// A date answer: a date value, or a text the date reader takes.
QDate Data(const tZ72Opcions& o, const char* nom) { return DataDeResposta(o.fBuscaValorOpcio(L(nom))); }

}  // namespace

QString tKDCRLT_B::NomRespostaNumero(const QString& parTipus)
{
    const QString t = parTipus.trimmed();
    if (t == u"P")
        return L("NumeroProveedor");
    if (t == u"V")
        return L("NumeroVendedor");
    if (t == u"L")
        return L("NumeroPreCliente");
    // Any other letter falls to the customer's answer; Condicio has already rejected unknown kinds
    // by the time it asks.
    return L("NumeroCliente");
}

bool tKDCRLT_B::Condicio(tZ72DadesDeThread* parThread, const tZ72Opcions& o, tCondicio& c, QString* parMissatge)
{
    // Starts from an empty condition so nothing of an earlier call remains. After a false return c
    // holds just the terms built so far and must not be used.
    c = tCondicio();
    c.Tipus = Opcio(o, L("TipoDestinatario")).toUpper();
    c.Destinatari = DestinatariCRM(c.Tipus);
    if (!c.Destinatari.Valid)
        return Falla(parMissatge, QString::fromUtf8("El tipo de destinatario no es válido."));
    c.SQL = L("(X_TIP_DEST=:PCRM_TIPUS)");
    c.Parametres.insert(L("PCRM_TIPUS"), c.Tipus);
    const QString numero = Opcio(o, NomRespostaNumero(c.Tipus));
    // A blank number means all addressees of the kind. A text such as "12a" is refused instead of
    // being read as 12.
    if (!numero.isEmpty()) {
        bool ok = false;
        const qint64 n = numero.toLongLong(&ok);
        if (!ok)
            return Falla(parMissatge, QString::fromUtf8("El número del destinatario no es válido."));
        c.SQL += L(" AND (KDCRM.") + c.Destinatari.CampNumero + L("=:PCRM_NUMERO)");
        c.Parametres.insert(L("PCRM_NUMERO"), n);
    }
    const QDate d1 = Data(o, "Fecha_Inicial"), d2 = Data(o, "Fecha_Final");
    if (!d1.isValid())
        return Falla(parMissatge, QString::fromUtf8("La fecha inicial no es una fecha válida."));
    if (!d2.isValid())
        return Falla(parMissatge, QString::fromUtf8("La fecha final no es una fecha válida."));
    // Both dates are required, but they may be equal; the comparisons below include both ends.
    if (d2 < d1)
        return Falla(parMissatge, QString::fromUtf8("La fecha final es anterior a la inicial."));
    c.SQL += L(" AND ((X_FECHA_I>=:PCRM_DATA1) AND (X_FECHA_I<=:PCRM_DATA2))");
    c.Parametres.insert(L("PCRM_DATA1"), d1);
    c.Parametres.insert(L("PCRM_DATA2"), d2);
    const QString tasca = Opcio(o, L("Tarea"));
    // Blank and "%" both mean every task kind. The test is needed because the term uses "=", which
    // would look for a literal "%"; the status below works the same way.
    if (!tasca.isEmpty() && tasca != u"%") {
        c.SQL += L(" AND (X_TAREA=:PCRM_TAREA)");
        c.Parametres.insert(L("PCRM_TAREA"), tasca);
    }
    const QString estat = Opcio(o, L("Estado"));
    if (!estat.isEmpty() && estat != u"%") {
        c.SQL += L(" AND (X_STATUS=:PCRM_ESTADO)");
        c.Parametres.insert(L("PCRM_ESTADO"), estat);
    }
    const QString filtre = Opcio(o, L("Expresion_Filtro"));
    if (!filtre.isEmpty()) {
        // The thread is needed just to read a filter, so a condition without one can be built with
        // no company open.
        if (parThread == nullptr)
            return Falla(parMissatge, QString::fromUtf8("El filtro necesita una empresa abierta."));
        const tKDFiltreReixa f = LlegeixFiltreReixa(parThread, L("KDCRM"), filtre);
        if (!f.Ok)
            return Falla(parMissatge, f.Error.isEmpty() ? QString::fromUtf8("El filtro no es válido.") : f.Error);
        if (!f.SQL.trimmed().isEmpty()) {
            // The parentheses keep an OR inside the filter from loosening the terms before it:
            // with "a OR b", rows matching b must still meet the kind and the dates.
            c.SQL += L(" AND (") + f.SQL + u')';
            c.Parametres.insert(f.Parametres);
        }
    }
    return true;
}

bool tKDCRLT_B::Previ(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr)
        return true;
    tCondicio c;
    if (!Condicio(kdvendes::ThreadDe(*i), i->Opcions, c))
        return false;
    // Kind "V" hands over KDCRM.X_NUM_VEN, V_NOMBRE and the join to KDVEN. These must come from
    // the same Destinatari as the condition, which may name its number column.
    i->Opcions.fPosaValorOpcio(L("Expresion_CampoNumero"), L("KDCRM.") + c.Destinatari.CampNumero);
    i->Opcions.fPosaValorOpcio(L("Expresion_CampoEmpresa"), c.Destinatari.CampEmpresa);
    i->Opcions.fPosaValorOpcio(L("Expresion_JOIN"), c.Destinatari.Join);
    i->Opcions.fPosaValorOpcio(L("Expresion_Contactos"), c.SQL);
    // The condition holds placeholders such as :PCRM_TIPUS, so its values have to accompany it.
    i->ParametresSQL.insert(c.Parametres);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DESTINATARIO_TIPO"), NomTipusDestinatariCRM(c.Tipus, i->NumeroIdioma));
        RegistraFuncionsInformeCRM(*i);
    }
    return true;
}
