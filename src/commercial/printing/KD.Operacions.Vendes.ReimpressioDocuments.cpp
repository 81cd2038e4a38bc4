/*
 * Turns a typed range into a list of documents and runs the print class once per entry. Invoices
 * are found through their headers in KDFAC, delivery notes through their lines in KDLIN, both
 * joined to the customer for the language. An invoice condition first becomes SQL with bound
 * values, which the range query embeds. The print loop then works from the finished list and
 * rebuilds one shared option list for each document, carrying a few answers from run to run, so
 * the runs must stay sequential.
 */
#include "KD.Operacions.Vendes.ReimpressioDocuments.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }
QString Text(const QVariant& v) { return EsNul(v) ? QString() : v.toString(); }
int Enter(const QVariant& v)
{
    // Null reads as 0, which the callers rely on: a document without a customer row gets language
    // 0 and billing system 0 from the outer join.
    if (EsNul(v))
        return 0;
    // Money holds scaled units, so dividing by the scale keeps the whole part and drops the
    // decimals.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString().trimmed());
}

QStringList CampsTaula(tZ72DadesDeThread* th, const char* taula)
{
    // Column names go out in upper case; a table missing from the definitions gives an empty list,
    // not an error.
    QStringList r;
    const int n = th->QuinaTaulaEs(L(taula));
    if (n < 0)
        return r;
    const tZ72DefTaula& def = th->Taules[size_t(n)];
    for (int i = 0; i < def.DefCamps.Count(); ++i)
        if (def.DefCamps.Items(i))
            r << def.DefCamps.Items(i)->NomCamp.toUpper();
    return r;
}

}  // namespace

namespace kdreimpressio {

// Zero belongs to series "A": -7 gives "_" and 7, 0 gives "A" and 0. Documents splits its ranges
// by the same rule, so the two must change together.
void SerieNumeroAlbara(int parTeclejat, QString& parSerie, int& parNumero)
{
    parSerie = parTeclejat < 0 ? L("_") : L("A");
    parNumero = parTeclejat < 0 ? -parTeclejat : parTeclejat;
}

bool ClientDocument(tZ72DadesDeThread* th, const QString& parCanal, const QString& parSerie, int parNumero, QString& parNom)
{
    parNom.clear();
    if (th == nullptr)
        return false;
    QString serie = parSerie;
    int numero = parNumero;
    QString sql;
    if (parCanal == u"C3") {
        sql = L("SELECT C_EMPRESA FROM KDFAC LEFT JOIN KDCLI ON (C_NUMERO=F_NUM_CLI) WHERE (F_CANAL=:par0) AND "
                "(F_SERIE=:p1) AND (F_NUM_FAC=:p2)");
    } else {
        // The caller's series is ignored here, because the sign of the typed number decides it.
        SerieNumeroAlbara(parNumero, serie, numero);
        sql = L("SELECT C_EMPRESA FROM KDLIN LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) WHERE (L_CANAL=:par0) AND "
                "(L_SERIE=:p1) AND (L_NUM_ALB=:p2) ORDER BY L_LINEA");
    }
    dal::Query q(th->ConnexioEmpresa(), sql);
    q.SetParam(L("par0"), parCanal == u"C3" ? L("C") : L("C2"));
    q.SetParam(L("p1"), serie);
    q.SetParam(L("p2"), numero);
    // Only the first row counts, for a note the one with the lowest line number. A document whose
    // customer is missing still answers true, with an empty name.
    if (!q.Open() || q.Eof())
        return false;
    parNom = Text(q.Value(0)).trimmed();
    return true;
}

bool LlegeixCondicio(tZ72DadesDeThread* th, const QString& parText, QString& parSQL, QVariantMap& parParametres,
                     QString& parError)
{
    parParametres.clear();
    parError.clear();
    if (parText.trimmed().isEmpty()) {
        // The caller places this text after an "and", so a blank condition still has to be a valid
        // expression.
        parSQL = L("1=1");
        return true;
    }
    if (th == nullptr) {
        parError = L("Sin conexión");
        return false;
    }
    const QStringList columnes = CampsTaula(th, "KDCLI") + CampsTaula(th, "KDFAC");
    const tZ72ExpressioUsuari e =
        LlegeixExpressioUsuari(parText, columnes, th->ConnexioEmpresa().engine(), L("REIMP"));
    if (!e.Ok) {
        parError = e.Error.isEmpty() ? L("Condición no válida") : e.Error;
        return false;
    }
    parSQL = e.SQL;
    parParametres = e.Parametres;
    return true;
}

bool Documents(tZ72DadesDeThread* th, const tKDProcessaImprimir& p, QList<tKDDocumentReimpressio>& parDocuments,
               QString& parError)
{
    parDocuments.clear();
    if (th == nullptr)
        return false;
    dal::TransactionOptions to;
    to.readOnly = true;
    dal::Transaction t(th->ConnexioEmpresa(), to);
    if (!t.Start()) {
        parError = th->ConnexioEmpresa().LastError().message;
        return false;
    }
    // Appends to the shared list, so two ranges can be read one after the other. The fourth column
    // exists only in the invoice query and is read only there.
    auto llegeix = [&](dal::Query& q, bool factura) {
        if (!q.Open()) {
            parError = q.LastError().message;
            return false;
        }
        for (; !q.Eof(); q.Next())
            parDocuments.append({Text(q.Value(0)).trimmed(), Enter(q.Value(1)), Enter(q.Value(2)),
                                 factura ? Enter(q.Value(3)) : 0});
        return true;
    };
    bool ok = true;
    if (p.Canal == u"C3") {
        QString condicio;
        QVariantMap parametres;
        if (!LlegeixCondicio(th, p.Expresion_Condiciones, condicio, parametres, parError)) {
            t.Rollback();
            return false;
        }
        // The parentheses around the condition keep an OR inside it from escaping the channel,
        // series and number limits.
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT DISTINCT F_SERIE AS SERIE,F_NUM_FAC AS NUMDOC,C_IDIOMA,C_SIS_FACT FROM KDFAC LEFT JOIN "
                       "KDCLI ON C_NUMERO=F_NUM_CLI WHERE (F_CANAL='C') AND (F_SERIE=:serie) AND (F_NUM_FAC>=:docini) and "
                       "(F_NUM_FAC<=:docfin) and (") +
                         condicio + L(") ORDER BY F_NUM_FAC"),
                     &t);
        q.SetParam(L("serie"), p.Serie);
        q.SetParam(L("docini"), p.DocumentoInicial);
        q.SetParam(L("docfin"), p.DocumentoFinal);
        // The condition's literals travel as parameters and must be bound before the query opens.
        for (auto it = parametres.constBegin(); it != parametres.constEnd(); ++it)
            q.SetParam(it.key(), it.value());
        ok = llegeix(q, true);
    } else {
        // Typed numbers carry their series: negatives are series "_", the rest series "A"; a range
        // across 0 is both parts.
        struct Tram {
            QString Serie;
            int Ini, Fi;
        };
        QList<Tram> trams;
        const int a = p.DocumentoInicial, b = p.DocumentoFinal;
        // From -5 to 3 gives "_" 1 to 5 and "A" 0 to 3; from -5 to -2 gives only "_" 2 to 5. A
        // start of 0 or more with a negative end gives no range, and the result is an empty list
        // with success.
        if (a < 0)
            trams.append({L("_"), b < 0 ? -b : 1, -a});
        if (b >= 0)
            trams.append({L("A"), a < 0 ? 0 : a, b});
        for (const Tram& tr : trams) {
            // KDLIN has a row per line of a note, so DISTINCT is what keeps a note of several
            // lines from being printed several times.
            dal::Query q(th->ConnexioEmpresa(),
                         L("SELECT DISTINCT L_SERIE AS SERIE,L_NUM_ALB AS NUMDOC,C_IDIOMA FROM KDLIN LEFT JOIN KDCLI ON "
                           "C_NUMERO=L_NUM_CLI WHERE (L_CANAL='C2') AND (L_SERIE=:serie) AND (L_NUM_ALB>=:docini) and "
                           "(L_NUM_ALB<=:docfin) ORDER BY L_NUM_ALB"),
                         &t);
            q.SetParam(L("serie"), tr.Serie);
            // Ordering the ends accepts a range typed backwards: -2 to -5 arrives as 5 and 2 and
            // is read as 2 to 5.
            q.SetParam(L("docini"), std::min(tr.Ini, tr.Fi));
            q.SetParam(L("docfin"), std::max(tr.Ini, tr.Fi));
            if (!(ok = llegeix(q, false)))
                break;
        }
    }
    // Nothing was written, so the rollback just ends the read, after success and failure alike.
    t.Rollback();
    return ok;
}

}  // namespace kdreimpressio

int ReimprimeixDocuments(const tKDProcessaImprimir& p, const QList<tKDDocumentReimpressio>& parDocuments,
                         tZ72Opcions& o, const std::function<bool(int, const QString&)>& parProgres)
{
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const bool idiomes = th != nullptr && IdiomesActius(th);
    QString certificat, alias;
    int fets = 0;
    for (int i = 0; i < parDocuments.size(); ++i) {
        const tKDDocumentReimpressio& d = parDocuments[i];
        const QString text = p.Canal == u"C3"
                                 ? TextIdiomaOReserva(40133, L("Imprimiendo la factura ")) + d.Serie + u'/' +
                                       QString::number(d.Numero)
                                 : TextIdiomaOReserva(40132, L("Imprimiendo el albarán")) + u' ' + QString::number(d.Numero);
        // Asked before the run, so a refusal leaves document i unprinted and uncounted.
        if (parProgres && !parProgres(i, text))
            break;
        QCoreApplication::processEvents();
        // The export name and type must be read before Clear empties the list; put back
        // afterwards, they serve the following documents too.
        const QVariant fitxer = o.fBuscaValorOpcio(L("{NombreFicheroExportacion}"));
        const QVariant tipus = o.fBuscaValorOpcio(L("{TipoExportacion}"));
        const bool ambFitxer = o.ExisteixOpcio(L("{NombreFicheroExportacion}")) && !Text(fitxer).trimmed().isEmpty();
        const bool ambTipus = o.ExisteixOpcio(L("{TipoExportacion}"));
        // Starting empty stops one document's settings from reaching the next, such as the
        // language of a customer who has one passing to a customer with 0.
        o.Clear();
        // An invoice whose customer has billing system 3 runs under channel "C3FG"; the other
        // documents keep the chosen channel.
        o.fPosaValorOpcio(L("canal"), p.Canal == u"C3" && d.SistemaFacturacio == 3 ? L("C3FG") : p.Canal);
        o.fPosaValorOpcio(L("serie"), d.Serie);
        o.fPosaValorOpcio(L("numerodocumento"), d.Numero);
        if (ambFitxer)
            o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), fitxer);
        if (ambTipus)
            o.fPosaValorOpcio(L("{TipoExportacion}"), tipus);
        if (idiomes && d.Idioma > 0)
            o.fPosaValorOpcio(L("{NumeroIdioma}"), d.Idioma);
        o.fPosaValorOpcio(L("{EsReimpressioDocument}"), L("S"));
        o.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
        o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
        o.fPosaValorOpcio(L("certificado_digital"), certificat);
        o.fPosaValorOpcio(L("alias_autofirma"), alias);
        // The run takes the destination by reference, so each document gets its own copy of the
        // chosen one.
        tZ72DestiLlista desti = p.Destino;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tKDVECLImpressio>(), desti, o);
        ++fets;
        // Checked after counting, so the document that answers "N" is included in the result.
        if (Text(o.fBuscaValorOpcio(L("continuar_impresion"))).trimmed() == u"N")
            break;
        // Whatever certificate and alias this run leaves in the options is handed to the next one;
        // the first run gets both empty.
        certificat = Text(o.fBuscaValorOpcio(L("certificado_digital")));
        alias = Text(o.fBuscaValorOpcio(L("alias_autofirma")));
    }
    return fets;
}
