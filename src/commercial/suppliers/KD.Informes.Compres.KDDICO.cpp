/*
 * Turns the answers of the purchases report into an SQL condition and hands it to the report
 * engine. CreaDocument reads the format and hooks Previ to the document; when the hook is called,
 * Previ has Condicio check the answers and then sets the report's options, variables and
 * functions. A refused answer makes Previ return false before any of these is set. The query for
 * the first and last invoice dates stands apart and shares only the number check, binding its
 * values where Condicio writes them into the text.
 */
#include "KD.Informes.Compres.KDDICO.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.FuncionsInforme.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.SQL.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString().trimmed(); }

// The record is filled first because its name is what the search needs; a name already registered
// is left alone, so a repeated call adds nothing.
void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

// "TITULO": the department and its name of the current row.
void FnTITULO(void* const* v, int h, QString& r)
{
    // Cleared before the checks, so a call without report, evaluator or document gives an empty
    // title.
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || !i->Avaluador || i->Document() == nullptr)
        return;
    const tKDFilaAvaluador fila(i->Avaluador.get());
    r = fila.Valor(QStringLiteral("DEPARTAMENTO")).toString().trimmed() + QStringLiteral("  ")
        + fila.Valor(QStringLiteral("S_NOMBRE")).toString().trimmed();
}

void RegistraFuncioTITULO(TFunctionRecord& r)
{
    // The defaults go in first; the assignments below then replace only what this function needs,
    // and the other way round they could be overwritten.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = QStringLiteral("TITULO");
    r.InputDataTypes = {};
    r.ResultType = rdtString;
    r.Function = {};
    r.Function.S = FnTITULO;
}

// A text that makes DataDeText throw and one that gives an invalid date both end as false, so
// callers need no handler of their own.
bool Data(const QString& parText, QDate& parData)
{
    try {
        parData = DataDeText(parText);
        return parData.isValid();
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

bool NumeroSencerResposta(const QString& parText, qint64& parNumero)
{
    bool ok = false;
    // A failed conversion yields 0, so parNumero is overwritten even when the result is false:
    // "12a" gives 0 and false.
    parNumero = qAbs(parText.trimmed().toLongLong(&ok));
    return ok;
}

// The outputs count only when the result is true: a refusal after the series has been added leaves
// a partial condition behind, and the three flags are set last.
bool tKDDICO_B::Condicio(const tZ72Opcions& o, QString& parCondicio, bool& parNomesTotals, bool& parTotsProveidors,
                         bool& parTotsDepartaments)
{
    qint64 numero = 0;
    parCondicio.clear();
    // A direct preview looks at the supplier alone: series, dates and department are ignored, and
    // a blank supplier is refused, where the normal path takes blank as all.
    if (Opcio(o, "{PreviewDirecto}") == QLatin1String("S")) {
        if (!NumeroSencerResposta(Opcio(o, "NumeroProveedor"), numero))
            return false;
        parCondicio = QStringLiteral("(F_NUM_PRO=%1)").arg(numero);
        parNomesTotals = parTotsProveidors = false;
        parTotsDepartaments = true;
        return true;
    }
    // A series is a letter or a digit or two (or "_"); nothing else is written into the statement.
    const QString serie = Opcio(o, "Serie");
    for (const QChar c : serie)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    if (serie.size() > 2)
        return false;
    // The series brings its own trailing AND because the date range always follows it. Series A,
    // supplier "-12" and department "3" give the quoted series, the two date limits, F_NUM_PRO=12
    // and DEPARTAMENTO=3, all joined by AND.
    if (!serie.isEmpty())
        parCondicio = QStringLiteral("(F_SERIE=%1) AND ").arg(CometesSQL(serie));
    QDate inicial, final_;
    if (!Data(Opcio(o, "Fecha_Inicial"), inicial) || !Data(Opcio(o, "Fecha_Final"), final_))
        return false;
    parCondicio += QStringLiteral("((F_FECH_FAC>=%1) AND (F_FECH_FAC<=%2))").arg(DataSQL(true, inicial), DataSQL(true, final_));
    const QString proveidor = Opcio(o, "NumeroProveedor");
    if (!proveidor.isEmpty()) {
        if (!NumeroSencerResposta(proveidor, numero))
            return false;
        parCondicio += QStringLiteral(" AND (F_NUM_PRO=%1)").arg(numero);
    }
    // The department is written unquoted, so only a whole number gets there.
    const QString departament = Opcio(o, "Departamento");
    if (!departament.isEmpty()) {
        bool ok = false;
        // Unlike the supplier, the department keeps its sign. The parsed number is written, not
        // the typed text, so "007" becomes 7.
        const qint64 d = departament.toLongLong(&ok);
        if (!ok)
            return false;
        parCondicio += QStringLiteral(" AND (DEPARTAMENTO=%1)").arg(d);
    }
    parNomesTotals = Opcio(o, "Solo_Totales") == QLatin1String("true");
    parTotsProveidors = proveidor.isEmpty();
    parTotsDepartaments = departament.isEmpty();
    return true;
}

bool tKDDICO_B::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    // A component that is not a report is let through untouched; false is kept for refused
    // answers.
    auto* informe = dynamic_cast<tLLInforme*>(&parDocument);
    if (!informe)
        return true;
    QString condicio;
    bool totals = false, totsProveidors = true, totsDepartaments = true;
    if (!Condicio(parRespostes, condicio, totals, totsProveidors, totsDepartaments))
        return false;
    informe->Opcions.fPosaValorOpcio(QStringLiteral("NSERIE"), QStringLiteral("_"));
    informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Compras"), condicio);
    if (informe->Avaluador) {
        informe->Avaluador->AfegeixVariable(QStringLiteral("DR"), totals);
        informe->Avaluador->AfegeixVariable(QStringLiteral("IMPRIMIR_TODOS_LOS_PROVEEDORES"), totsProveidors);
        informe->Avaluador->AfegeixVariable(QStringLiteral("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), totsDepartaments);
        if (Opcio(parRespostes, "{PreviewDirecto}") != QLatin1String("S"))
            Registra(*informe, RegistraFuncioTITULO);
        Registra(*informe, RegistraFuncioOTROS_IMPORTES_FACTURAS);
    }
    return true;
}

std::unique_ptr<tLLDocument> tKDDICO_B::CreaDocument(tZ72DadesDeThread* parThread, const QString& parFormat,
                                                     const tZ72Opcions& parRespostes)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    QByteArray format;
    if (!DonaLlistatMaster(parFormat, format) || !LlegeixDocumentLlistat(*doc, format, nullptr, true, nullptr))
        return nullptr;
    // The answers are captured by value, since the hook can be called after the caller's reference
    // has gone.
    doc->Previ = [parRespostes](tLLComponent& c) { return tKDDICO_B::Previ(c, parRespostes); };
    return doc;
}

void DonaDatesFacturesCompra(const QString& parSerie, const QString& parProveidor, tZ72DadesDeThread* parThread,
                             QDate& parPrimera, QDate& parUltima)
{
    if (parThread == nullptr)
        return;
    QString sql = QStringLiteral("SELECT MIN(F_FECH_FAC), MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL=:pF_CANAL)");
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("pF_CANAL"), QStringLiteral("P"));
    if (!parSerie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (F_SERIE=:pF_SERIE)");
        p.fPosaValorOpcio(QStringLiteral("pF_SERIE"), parSerie.trimmed());
    }
    if (!parProveidor.trimmed().isEmpty()) {
        qint64 numero = 0;
        // A supplier that is no whole number ends here, before any query, with both dates
        // unchanged.
        if (!NumeroSencerResposta(parProveidor, numero))
            return;
        sql += QStringLiteral(" AND (F_NUM_PRO=:pF_NUM_PRO)");
        p.fPosaValorOpcio(QStringLiteral("pF_NUM_PRO"), numero);
    }
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(sql, p, &parThread->ConnexioEmpresa(), fila);
    // MIN and MAX without GROUP BY return one row even when no invoice matches, with both columns
    // null, so the row count alone would not reveal an empty result.
    if (fila.size() < 2 || (fila[0].isNull() && fila[1].isNull()))
        return;
    const auto data = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    };
    parPrimera = data(fila[0]);
    parUltima = data(fila[1]);
}
