/*
 * Works out the date span of one customer's document lines and prepares the sales list that prints
 * them, for the open fiscal year or an earlier one. Previ takes the answers in the report's
 * options, rewrites them through PreparaOpcions into the typed values the format reads, then
 * installs the totals object, the DR variable and the document functions. The connection comes
 * last: year 0 keeps the one the report has, year 1 borrows the thread's, and older years go
 * through ObraAny. DatesClientAny makes the same choice of year before handing the reading to
 * DatesClient.
 */
#include "KD.Llistes.Clients.KDVEMC_B.h"

#include "KD.Defs.FuncionsInforme.h"
#include "KD.Defs.VariablesDocument.h"
#include "KD.Informes.Magatzem.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <memory>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return !v.isValid() || v.isNull() || EsVariantNull(v) ? QString() : v.toString().trimmed();
}

QDate DataDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

// The connection of an earlier year, a base of its own so that it closes after the totals' statements.
struct tConnexioAnyPropia {
    // Bases are destroyed in reverse order of declaration, so this one has to stay first in the
    // base list of tKDVEMCVariables.
    dal::Connection fConnexioAny;
};

// The document totals of the list, owning the connection of an earlier year when the report reads
// one: it closes with the report, after the report's statement.
class tKDVEMCVariables : private tConnexioAnyPropia, public tKDVECLVariables {
public:
    using tConnexioAnyPropia::fConnexioAny;
};

void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    // omple runs first because the name to look up is only known once the record is filled; a name
    // already registered is kept as it is.
    TFunctionRecord r;
    omple(r);
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Blank text and text that is no whole number, such as 1.5, both give parBuit.
int EnterDe(const tZ72Opcions& o, const char* nom, int parBuit)
{
    bool ok = false;
    const int n = Opcio(o, nom).toInt(&ok);
    return ok ? n : parBuit;
}

}  // namespace

// Sets both dates to defaults first and replaces them only when the query finds lines, so the
// early returns leave a usable range.
void tKDVEMC_B::DatesClient(dal::Connection& cx, int parNumero, const QString& parFiltre, int parEstatMinim, int parEstatMaxim,
                            QDate& parPrimera, QDate& parDarrera)
{
    int exercici = DataTreballUsuari().year();
    bool preclients = false;
    int primerPreclient = 0;
    {
        dal::Query q(cx, L("SELECT I_EJERCIC, I_PRECLI, I_NPRECLI FROM KDINI"));
        if (q.Open() && !q.Eof()) {
            exercici = TextAEnter(q.Value(0).toString());
            // A two-digit year is taken as 20xx: 24 gives 2024, while 1999 stays. Zero is left
            // alone and falls to the working date's year below.
            if (exercici > 0 && exercici < 100)
                exercici += 2000;
            preclients = q.Value(1).toString().trimmed().toUpper() == u"S";
            primerPreclient = TextAEnter(q.Value(2).toString());
        }
    }
    parPrimera = QDate(exercici > 0 ? exercici : DataTreballUsuari().year(), 1, 1);
    parDarrera = DataTreballUsuari();
    // Customers and pre-customers share one number answer; from the first pre-customer number on,
    // the lines are looked up by L_NUM_PCL. With a first number of 9000, 9500 is a pre-customer
    // and 8999 a customer.
    const QString columna = preclients && primerPreclient > 0 && parNumero >= primerPreclient ? L("L_NUM_PCL") : L("L_NUM_CLI");
    QString sql = L("SELECT MIN(L_FECH_DOC),MAX(L_FECH_DOC) FROM KDLIN WHERE (L_ST_STOCK>=:par0) AND (L_ST_STOCK<=:P1) AND "
                    "(L_CANAL LIKE :P2) AND (") + columna + L("=:P3)");
    QString filtre;
    QVariantMap parametres;
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    // An unreadable filter leaves the defaults; a readable one comes back as SQL with its literals
    // apart, as parameters.
    if (!LlegeixFiltreLinies(th, parFiltre, filtre, parametres))
        return;
    if (filtre != u"1=1")
        sql += L(" AND (") + filtre + u')';
    dal::Query q(cx, sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    q.SetParam(L("par0"), parEstatMinim);
    q.SetParam(L("P1"), parEstatMaxim);
    q.SetParam(L("P2"), L("C%"));
    q.SetParam(L("P3"), parNumero);
    // MIN and MAX without GROUP BY return one row even when no line matches, so the null test is
    // what detects an empty result.
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return;
    parPrimera = DataDe(q.Value(0));
    parDarrera = DataDe(q.Value(1));
}

bool tKDVEMC_B::ObraAny(tZ72DadesDeThread* th, int parAnys, dal::Connection& parConnexio)
{
    if (th == nullptr || parAnys <= 0)
        return false;
    tZ72DadesDeThread* principal = ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal.get() : th;
    // The year is text and is converted before subtracting: 2024 with parAnys 2 asks for 2022.
    // Company 12 is padded to 0012 below.
    const QString any = QString::number(TextAEnter(principal->Exercici()) - parAnys);
    const QString programa = ExisteixGLOB() ? GLOB().Programa2() : L("KD");
    return th->ObraBDEmpresaDeterminada(programa, any, th->NumEmpresa().rightJustified(4, u'0'), parConnexio);
}

bool tKDVEMC_B::DatesClientAny(tZ72DadesDeThread* th, int parAnys, int parNumero, const QString& parFiltre, int parEstatMinim,
                               int parEstatMaxim, QDate& parPrimera, QDate& parDarrera)
{
    parPrimera = PrimerDiaExercici(th);
    parDarrera = DataTreballUsuari();
    if (th == nullptr)
        return false;
    if (parAnys <= 0) {
        if (!th->ConnexioEmpresa().Connected())
            return false;
        DatesClient(th->ConnexioEmpresa(), parNumero, parFiltre, parEstatMinim, parEstatMaxim, parPrimera, parDarrera);
        return true;
    }
    if (parAnys == 1) {
        if (!th->ConnexioEmpresaAnterior().Connected())
            return false;
        DatesClient(th->ConnexioEmpresaAnterior(), parNumero, parFiltre, parEstatMinim, parEstatMaxim, parPrimera, parDarrera);
        return true;
    }
    // Two or more years back: a connection for this reading only, closed on return.
    dal::Connection cx;
    if (!ObraAny(th, parAnys, cx))
        return false;
    DatesClient(cx, parNumero, parFiltre, parEstatMinim, parEstatMaxim, parPrimera, parDarrera);
    cx.Close();
    return true;
}

bool tKDVEMC_B::PreparaOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QVariantMap& parParametres)
{
    o.fPosaValorOpcio(L("NSERIE"), L("_"));
    // The filter: one expression read by the grammar, "(1=1)" when blank.
    QString filtre;
    // Read before the answers are rewritten: on failure only NSERIE has been set.
    if (!LlegeixFiltreLinies(th, Opcio(o, "Expresion_Filtro"), filtre, parParametres))
        return false;
    o.fPosaValorOpcio(L("Expresion_Filtro"), u'(' + filtre + u')');
    o.fPosaValorOpcio(L("Numero_Cliente"), TextAEnter(Opcio(o, "Numero_Cliente")));
    o.fPosaValorOpcio(L("Valor_Stock_Inicial"), EnterDe(o, "Valor_Stock_Inicial", 1));
    o.fPosaValorOpcio(L("Valor_Stock_Final"), EnterDe(o, "Valor_Stock_Final", 1));
    // A negative number of years counts as the open year.
    o.fPosaValorOpcio(L("NumeroAnysEnrrera"), std::max(0, EnterDe(o, "NumeroAnysEnrrera", 0)));
    for (const char* nom : {"Fecha_Inicial", "Fecha_Final"}) {
        const QDate d = DataResposta(o.fBuscaValorOpcio(L(nom)));
        o.fPosaValorOpcio(L(nom), d.isValid() ? d : (nom[6] == 'I' ? QDate(1900, 1, 1) : QDate(2999, 12, 31)));
    }
    return true;
}

bool tKDVEMC_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    // Anything but a report inside a document passes untouched; false is kept for the cases where
    // nothing may print.
    if (i == nullptr || i->Document() == nullptr)
        return true;
    tZ72Opcions& o = i->Opcions;
    QVariantMap parametres;
    if (!PreparaOpcions(o, ThreadDe(*i), parametres))
        return false;
    i->ParametresSQL.insert(parametres);
    // 1. Document totals, on a state object that can also hold an earlier year's connection.
    if (dynamic_cast<tKDVEMCVariables*>(i->Variables.get()) == nullptr)
        i->Variables = std::make_unique<tKDVEMCVariables>();
    tKDVECLVariables::InicialitzaCalculs(*i);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DR"), qint32(Opcio(o, "Solo_Totales").toLower() == u"true" ? 1 : 0));
        // 2. Document functions.
        Registra(*i, RegistraFuncioPRWH_DOCUMENTO);
        Registra(*i, RegistraFuncioDOCUMENTO);
        Registra(*i, RegistraFuncioTIPO_Y_DOCUMENTO);
        Registra(*i, RegistraFuncioES_DEPARTAMENTO_ESPECIAL);
    }
    // 3. The fiscal year asked for; a year that cannot be opened prints nothing.
    const int anys = o.fBuscaValorOpcio(L("NumeroAnysEnrrera")).toInt();
    tZ72DadesDeThread* th = ThreadDe(*i);
    if (anys == 1) {
        if (th == nullptr || !th->ConnexioEmpresaAnterior().Connected())
            return false;
        i->ConnexioSQL = &th->ConnexioEmpresaAnterior();
    } else if (anys >= 2) {
        // The cast relies on the object installed in step 1. A connection already open is reused,
        // and it has to live in Variables because the report is given only a pointer to it.
        auto* v = static_cast<tKDVEMCVariables*>(i->Variables.get());
        if (!v->fConnexioAny.Connected() && !ObraAny(th, anys, v->fConnexioAny))
            return false;
        i->ConnexioSQL = &v->fConnexioAny;
    }
    return true;
}
