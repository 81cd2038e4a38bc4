/*
 * Builds the question form of the shipments listing and turns its answers into the report's SQL
 * options and parameters. DefineixPreguntes gives either a fixed form for one day or a form that
 * asks for dates and addressee. Previ then reads the answers back by name, so the object names of
 * both forms and the names it looks up must stay equal. It also registers two text functions,
 * which read the evaluator's current row while the report runs.
 */
#include "KD.Llistes.Enviaments.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Enviaments.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.DataResposta.h"

namespace {

constexpr TColor kColor = 358917;

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

// Falls back to the main thread of the global state. The result is null when that state does not
// exist either, so callers must test it.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

tLLInforme* InformeAmbDocument(void* const* parValues, int parHigh)
{
    tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    return informe != nullptr && informe->Document() != nullptr ? informe : nullptr;
}

// Trimmed text of a field in the evaluator's row. Without an evaluator, an open row or that field
// the answer is empty, so a report lacking the column prints a blank.
QString Camp(tLLInforme* informe, const char* camp)
{
    if (informe == nullptr || !informe->Avaluador)
        return QString();
    const tKDFilaAvaluador fila(informe->Avaluador.get());
    if (!fila.Oberta() || !fila.TeCamp(QLatin1String(camp)))
        return QString();
    return fila.Valor(QLatin1String(camp)).toString().trimmed();
}

void FnDESC_PORTES(void* const* parValues, int parHigh, QString& parResultat)
{
    tLLInforme* informe = InformeAmbDocument(parValues, parHigh);
    parResultat = informe ? DescripcioPortes(Camp(informe, "E_PORTES"), informe->NumeroIdioma) : QString();
}

void FnDESC_AGENCIA(void* const* parValues, int parHigh, QString& parResultat)
{
    tLLInforme* informe = InformeAmbDocument(parValues, parHigh);
    parResultat.clear();
    if (informe == nullptr)
        return;
    const QString ruta = Camp(informe, "E_RUTA");
    if (!ruta.isEmpty())
        parResultat = NomAgencia(Context(informe->ThreadZ72Ptr), ruta);
}

void Registra(tLLAvaluador& parAvaluador, tLLInforme* parInforme, const char* parNom, TQexStringFunction parFuncio)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QString::fromLatin1(parNom);
    // No arguments are declared: both functions take what they need from the report itself.
    r.InputDataTypes = {};
    r.ResultType = rdtString;
    r.Function = {};
    r.Function.S = parFuncio;
    // A name already present is left alone, so running Previ again on the same evaluator adds no
    // second entry.
    if (parAvaluador.Functions().IndexOf(r.Name) >= 0)
        return;
    parAvaluador.AfegeixFuncio(r, static_cast<tLLComponent*>(parInforme));
}

// An answer with no question: the value is stored under the name the asking form would use, and
// Previ reads both alike.
tZ72DialegDefObjecteFormulari Constant(const QString& parNom, const QVariant& parValor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = parNom;
    q.ValorPredefinit = parValor;
    return q;
}

}  // namespace

// Case and outer blanks are ignored: " p " gives text 33601, "D" gives 33600, and other values
// give an empty text.
QString DescripcioPortes(const QString& parPortes, int parIdioma)
{
    const QString p = parPortes.trimmed().toUpper();
    const int id = p == QLatin1String("P") ? 33601 : p == QLatin1String("D") ? 33600 : 0;
    if (id == 0)
        return QString();
    // Languages outside 1 to 3 use language 1.
    const QString t = IdiomaLlistats(parIdioma >= 1 && parIdioma <= 3 ? parIdioma : 1).LlegeixText(id);
    // A text equal to its own number counts as untranslated, so "33601" falls through to the
    // Spanish word below.
    if (!t.isEmpty() && t != QString::number(id))
        return t;
    return id == 33601 ? QStringLiteral("Pagados") : QStringLiteral("Debidos");
}

tZ72LisrDefArrayObjecteFormulari TKDLNREF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDLNREF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    tZ72DadesDeThread* t = Context(parThread);
    tZ72LisrDefArrayObjecteFormulari r;
    // A valid Fecha_Envio settles the whole form; without one the user is asked.
    const QDate dia = DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Envio")));
    if (dia.isValid()) {
        const QString text = dia.toString(QStringLiteral("dd/MM/yy"));
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.Color = kColor;
        info.TexteLabelSenseTag = Text(47465, "Envíos del día") + u'\r' + text;
        r << info;
        tZ72DialegDefObjecteFormulari titol;
        titol.Tipus = tZ72DialegDefTipusObjecteTitol;
        titol.Color = kColor;
        titol.TexteLabelSenseTag = Text(47450, "Listado de envíos") + u' ' + text;
        r << titol;
        // Both limits are the same day. The type "%" matches none of the letters Previ tests, so
        // no addressee number is picked up.
        r << Constant(QStringLiteral("Fecha_Inicial"), dia) << Constant(QStringLiteral("Fecha_Final"), dia)
          << Constant(QStringLiteral("TipoDestinatario"), QStringLiteral("%"));
        tZ72DialegDefObjecteFormulari nom;
        nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
        nom.CalculNomInforme = QStringLiteral("KDLNRE01");
        r << nom;
        return r;
    }
    // Default for both dates: the latest shipment's date, else the user's working date, else
    // today. An empty table or a failed read leaves it invalid and moves on to the next choice.
    QDate darrera;
    if (t != nullptr) {
        dal::Query q(t->ConnexioEmpresa(), QStringLiteral("SELECT E_FECHA FROM KDLNV ORDER BY E_FECHA DESC {LIMIT(1)}"));
        if (q.Open() && !q.Eof())
            darrera = q.Value(0).toDate();
    }
    if (!darrera.isValid())
        darrera = t && t->DataUsuari().isValid() ? t->DataUsuari().date() : QDate::currentDate();
    const bool preclients =
        t != nullptr && t->ValorINI(QStringLiteral("I_PRECLI")).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 47450;
    titol.TexteLabelSenseTag = Text(47450, "Listado de envíos");
    titol.Color = kColor;
    r << titol;
    tZ72DialegDefObjecteFormulari inici;
    inici.Tipus = tZ72DialegDefTipusObjecteEdit;
    inici.Name = QStringLiteral("Fecha_Inicial");
    inici.Tag = 47451;
    inici.TexteLabelSenseTag = Text(47451, "Desde fecha");
    inici.TipusEdit = tData;
    inici.ValorPredefinit = darrera;
    r << inici;
    // Copied from the first date, so it keeps the editor type, colour and default; only name and
    // label change.
    tZ72DialegDefObjecteFormulari fi = inici;
    fi.Name = QStringLiteral("Fecha_Final");
    fi.Tag = 47452;
    fi.TexteLabelSenseTag = Text(47452, "Hasta fecha");
    r << fi;
    tZ72DialegDefObjecteFormulari tipus;
    tipus.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    tipus.Name = QStringLiteral("TipoDestinatario");
    // The first text is the group's caption, not a choice, so this list has one entry more than
    // the result values.
    QStringList items{Text(47453, "Destinatarios")};
    if (preclients)
        items << Text(47454, "Preclientes");
    items << Text(47455, "Clientes") << Text(47456, "Proveedores");
    tipus.TexteLabelSenseTag = items.join(u'$');
    // Same order as the captions above. The default index picks "C" in both cases: 1 in L$C$P, 0
    // in C$P.
    tipus.ValorsResultatRadiooCombo = preclients ? QStringLiteral("L$C$P") : QStringLiteral("C$P");
    tipus.ItemIndexPredefinitRadiooCombo = preclients ? 1 : 0;
    tipus.NumeroColumnes = 3;
    tipus.MostrarMarc = true;
    r << tipus;
    const auto prompt = [](const char* nom, int text, const char* defecte, int tipusPreg, const QString& visible) {
        tZ72DialegDefObjecteFormulari p;
        p.Tipus = tZ72DialegDefTipusObjectePreg;
        p.Name = QLatin1String(nom);
        p.Tag = text;
        p.TexteLabelSenseTag = Text(text, defecte);
        p.TipusPreg = tZ72PregTipus(tipusPreg);
        p.FormulaVisible = visible;
        p.AdmetBuit = true;
        return p;
    };
    // Without preclients the condition is always false and the prompt stays hidden, but it is
    // still added because the report name formula below refers to it.
    r << prompt("NumeroPreCliente", 47457, "Precliente", tZ72PregKDPCL,
                preclients ? QStringLiteral("TipoDestinatario.ItemIndex=0") : QStringLiteral("(1=2)"));
    // The index moves with the optional first choice: customers are 1 and suppliers 2 with
    // preclients, 0 and 1 without.
    r << prompt("NumeroCliente", 47458, "Cliente", tZ72PregKDCLI,
                QStringLiteral("TipoDestinatario.ItemIndex=%1").arg(preclients ? 1 : 0));
    r << prompt("NumeroProveedor", 47459, "Proveedor", tZ72PregKDPROSense0,
                QStringLiteral("TipoDestinatario.ItemIndex=%1").arg(preclients ? 2 : 1));
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    // With the three numbers blank the report is KDLNRE01, as in the one-day form; with one filled
    // in it is KDLNRE02.
    nom.CalculNomInforme = QStringLiteral(
        "(empty(NumeroPreCliente.Text))and(empty(NumeroCliente.Text))and(empty(NumeroProveedor.Text))$KDLNRE01#KDLNRE02");
    r << nom;
    return r;
}

bool TKDLNREF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    // A reference, so the expressions set below land in the report's own options.
    tZ72Opcions& o = informe->Opcions;
    const auto text = [&o](const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toString(); };
    const QString tipus = text("TipoDestinatario").trimmed().toUpper();
    // Only the number of the chosen type counts. With "C" chosen, a supplier number left in its
    // hidden prompt is ignored.
    const QString numero = tipus == QLatin1String("P")   ? text("NumeroProveedor")
                           : tipus == QLatin1String("L") ? text("NumeroPreCliente")
                           : tipus == QLatin1String("C") ? text("NumeroCliente")
                                                         : QString();
    const tKDSeleccioInformeEnviaments s = SeleccioInformeEnviaments(
        DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial"))),
        DataDeResposta(o.fBuscaValorOpcio(QStringLiteral("Fecha_Final"))), tipus, numero);
    o.fPosaValorOpcio(QStringLiteral("Expresion_CampoDestinatario"), s.CampDestinatari);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Envios"), s.Condicio);
    // Condition and parameters come from the same selection and must be handed over together; a
    // parameter already there under the same name is replaced.
    for (auto it = s.Parametres.constBegin(); it != s.Parametres.constEnd(); ++it)
        informe->ParametresSQL.insert(it.key(), it.value());
    if (informe->Avaluador) {
        Registra(*informe->Avaluador, informe, "DESC_PORTES", FnDESC_PORTES);
        Registra(*informe->Avaluador, informe, "DESC_AGENCIA", FnDESC_AGENCIA);
    }
    return true;
}
