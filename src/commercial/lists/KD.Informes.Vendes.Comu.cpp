/*
 * Turns the answers of a report's dialog into trimmed texts, numbers, dates and SQL conditions,
 * and runs the report's own statement into rows held in memory. The text, number and tick readers
 * go through Opcio, so a missing answer and a blank one read alike to them. Values that depend on
 * the running program test ExisteixGLOB before touching GLOB, and have a fallback without it.
 */
#include "KD.Informes.Vendes.Comu.h"

#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Text.h"

namespace kdvendes {

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
}  // namespace

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

bool TeResposta(const tZ72Opcions& o, const char* nom) { return !Opcio(o, nom).isEmpty(); }

qint64 Enter(const tZ72Opcions& o, const char* nom) { return TextAEnter64(Opcio(o, nom)); }

int Item(const tZ72Opcions& o, const char* nom) { return TextAEnter(Opcio(o, nom)); }

// Only the word "true" counts, in any letter case; "1" reads as unticked.
bool Marcat(const tZ72Opcions& o, const char* nom) { return Opcio(o, nom).compare(L("true"), Qt::CaseInsensitive) == 0; }

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    // A report with no document, or whose document has no thread, can still carry its own; it
    // comes before the main thread.
    if (i.ThreadZ72Ptr != nullptr)
        return i.ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

int Exercici(tZ72DadesDeThread* th)
{
    int any = 0;
    if (th != nullptr) {
        // An exception while reading the setting counts as no year, so the working date decides.
        try {
            any = TextAEnter(th->ValorINI(L("I_EJERCIC")).toString().trimmed());
        } catch (...) {
            any = 0;
        }
    }
    // Two-digit years belong to this century: 24 becomes 2024, while 0 or a negative number falls
    // through to the working date's year.
    if (any > 0 && any < 100)
        any += 2000;
    return any > 0 ? any : DataTreball().year();
}

QDate Data(const tZ72Opcions& o, const char* nom, const QDate& parPredefinida)
{
    // Read raw instead of through Opcio, so that an answer stored as a date keeps its type.
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return parPredefinida;
    return DataDeResposta(v);
}

QString CondicioDates(const char* camp, const QDate& a, const QDate& b)
{
    // Both ends are included, and a first date later than the last matches no row. The column name
    // goes in unquoted, so it must come from code and not from an answer.
    const QString c = L(camp);
    return L("((") + c + L(">=") + DataSQL(true, a) + L(") AND (") + c + L("<=") + DataSQL(true, b) + L("))");
}

QString CondicioSerie(const char* camp, const QString& serie)
{
    // The report engine expands "[...]" inside the condition, literals included: a series that holds
    // a bracket names no series, and must not name an option either.
    if (serie.contains(u'[') || serie.contains(u']'))
        return L("(1=0)");
    // A blank series is still compared, not taken as "all series"; a caller wanting them all must
    // leave the condition out.
    return u'(' + L(camp) + u'=' + CometesSQL(serie) + u')';
}

QString CodiProducteFormats(const QString& parPrograma, const QString& parPrograma2, const QString& parPrograma2B)
{
    return parPrograma.compare(L("QUORVA"), Qt::CaseInsensitive) == 0 ? parPrograma2B : parPrograma2;
}

QString CodiProducteFormats()
{
    if (!ExisteixGLOB())
        return L("KD");
    return CodiProducteFormats(GLOB().Programa(), GLOB().Programa2(), GLOB().Programa2B());
}

void RegistraFuncio(tLLInforme& i, const TFunctionRecord& r)
{
    // The first registration of a name wins. Without an evaluator nothing is registered and
    // nothing is reported, so the evaluator has to exist before this call.
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

void RegistraFuncio(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    RegistraFuncio(i, r);
}

TFunctionRecord Funcio(const char* nom, TQexStringFunction f)
{
    // The defaults go in first, so that they cannot overwrite the fields set below. ResultType
    // must agree with the member of Function that is filled: S for text, R for a real number.
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.ResultType = rdtString;
    r.Function.S = f;
    return r;
}

TFunctionRecord Funcio(const char* nom, TQexRealFunction f)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.ResultType = rdtDouble;
    r.Function.R = f;
    return r;
}

QList<QVariantMap> LlegeixFiles(tLLInforme& inf)
{
    QList<QVariantMap> files;
    tZ72DadesDeThread* th = ThreadDe(inf);
    dal::Connection* cx = inf.ConnexioSQL;
    // The report's own connection has priority; the company's is borrowed only if already
    // connected.
    if (cx == nullptr && th != nullptr && th->ConnexioEmpresa().Connected())
        cx = &th->ConnexioEmpresa();
    if (cx == nullptr || inf.SQL.trimmed().isEmpty())
        return files;
    try {
        // Options are filled in first, so the two adaptations that follow work on the complete
        // statement.
        QString sql = AdaptaSQLSegonsOpcions(inf.SQL, inf.Opcions);
        sql = AdaptaSQLaFnQ8(sql, inf.ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, inf.ThreadZ72Ptr);
        dal::Query q(*cx, sql);
        if (!q.Open()) {
            inf.RegistraErrorFormula(inf, q.LastError().message);
            return files;
        }
        QStringList noms;
        for (int c = 0; c < q.FieldCount(); ++c)
            noms << q.Field(c).name.toUpper();
        for (; !q.Eof(); q.Next()) {
            QVariantMap f;
            // Columns whose names match once in upper case share one key, and the last one's value
            // stays.
            for (int c = 0; c < noms.size(); ++c)
                f.insert(noms[c], q.Value(c));
            files.append(f);
        }
        q.Close();
    } catch (const std::exception& e) {
        inf.RegistraErrorFormula(inf, QString::fromStdString(e.what()));
        // Rows read before the exception are dropped, so a partial result cannot pass for a full
        // one.
        files.clear();
    }
    return files;
}

}  // namespace kdvendes
