/*
 * Prepares the point of sale's cash and sales reports just before they print. Each Previ hook
 * receives the report, writes conditions and variables from its options, and registers the
 * functions its layout calls. The cash movements and the sales by hour go further: they read the
 * layout's own statement, rework the rows in plain functions and hand the report a work table,
 * KDTEM. Totals that run from row to row live in the report's Variables object, so the hook has to
 * create that object before the functions are evaluated. A hook that answers false stops the
 * report.
 */
#include "VQ.Informes.TPV_B.h"

#include "KD.Defs.Caixa.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "Llistats.Motor.Avaluador.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"

#include <QLocale>
#include <QSet>

#include <cmath>
#include <memory>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
// A condition that is true for every row, put where a statement expects a filter and none applies.
const QString U = QStringLiteral("(1=1)");

// The first row of a statement with bound values, as a name-to-value map; empty without a row.
QVariantMap PrimeraFila(dal::Connection& c, const QString& sql, const QVariantMap& params)
{
    // Values are bound by name. A statement that fails to open throws, so an empty map can only
    // mean that no row was found.
    dal::Query q(c, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().message);
    // Keys are upper-cased, so callers can look columns up by their upper-case names whatever case
    // the driver reports.
    QVariantMap r;
    if (!q.Eof())
        for (int k = 0; k < q.FieldCount(); ++k)
            r.insert(q.FieldName(k).toUpper(), q.Value(k));
    return r;
}

// The variables object of a report, of that kind (a new one when it has none or another kind).
template <class T>
T& VariablesDe(tLLInforme& i)
{
    // An object of another kind is destroyed and replaced, so references taken from it earlier
    // must not be kept. One of the right kind is returned with its values intact.
    auto* v = dynamic_cast<T*>(i.Variables.get());
    if (v == nullptr) {
        i.Variables = std::make_unique<T>();
        v = static_cast<T*>(i.Variables.get());
    }
    return *v;
}

// Gives a report function its running totals, or null when the report is not printing, has no
// evaluator or holds variables of another kind. The report pointer is handed out even when the
// result is null, so callers test the result before they use either.
template <class T>
T* VariablesFuncio(void* const* v, int h, tLLInforme** parInforme = nullptr)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (parInforme)
        *parInforme = i;
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return nullptr;
    return dynamic_cast<T*>(i->Variables.get());
}

QVariant CampFila(tLLInforme& i, const char* camp)
{
    // A column the current row lacks gives an invalid value, which callers turn into empty text,
    // zero or an invalid date.
    tKDFilaAvaluador f(i.Avaluador.get());
    return f.TeCamp(L(camp)) ? f.Valor(L(camp)) : QVariant();
}

void Registra(tLLInforme& i, const char* nom, TQexDataType resultat, TQexCallback f, std::vector<TQexDataType> entrades = {})
{
    // A name already known to the evaluator is left alone, so running a hook twice on one report
    // does not register its functions twice.
    if (!i.Avaluador || i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(entrades);
    r.ResultType = resultat;
    // The functions depend on the current row or on running totals. If the evaluator folded a call
    // into a constant, each row would show the first result.
    r.CanConvertToConstant = false;
    r.Function = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}
// The callback holds one pointer for each result type, and the one set must match the type passed
// to Registra: CbReal with rdtDouble, CbEnter with rdtInteger, CbText with rdtString.
TQexCallback CbReal(TQexRealFunction f)
{
    TQexCallback c;
    c.R = f;
    return c;
}
TQexCallback CbEnter(TQexIntegerFunction f)
{
    TQexCallback c;
    c.I = f;
    return c;
}
TQexCallback CbText(TQexStringFunction f)
{
    TQexCallback c;
    c.S = f;
    return c;
}

// Days since 30/12/1899, the evaluator's dates.
double DiaReal(const QDate& d) { return d.isValid() ? double(QDate(1899, 12, 30).daysTo(d)) : 0.0; }

// The rows of the report's own statement (its placeholders substituted), read in one read-only
// transaction that ends before the report prints.
bool LlegeixFilesInforme(tLLInforme& i, QStringList& parNoms, QList<QVariantList>& parFiles)
{
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return false;
    dal::TransactionOptions to;
    to.readOnly = true;
    dal::Transaction tr(*i.ConnexioSQL, to);
    if (!tr.Start())
        return false;
    // Placeholders are replaced from the report's options at this point, so a hook must store its
    // conditions before it calls this method. Ordinary parameters are still bound, just below.
    dal::Query q(*i.ConnexioSQL, SQLInformeSubstituida(i, i.SQL), &tr);
    for (auto it = i.ParametresSQL.constBegin(); it != i.ParametresSQL.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        i.RegistraErrorFormula(i, q.LastError().message);
        return false;
    }
    // Names are collected once, in column order; the position of a name in this list is the
    // position of its value in every row.
    for (int k = 0; k < q.FieldCount(); ++k)
        parNoms << q.FieldName(k).toUpper();
    for (; !q.Eof(); q.Next()) {
        QVariantList f;
        f.reserve(parNoms.size());
        for (int k = 0; k < parNoms.size(); ++k)
            f << q.Value(k);
        parFiles << f;
    }
    // A read error can end the loop just as the last row does. The error state is taken before the
    // query closes, so that a partial list is not accepted as complete.
    const bool error = q.LastError().isError();
    q.Close();
    // Nothing was written, so a rollback is enough to end the transaction and release its
    // snapshot.
    tr.Rollback();
    if (error)
        i.RegistraErrorFormula(i, q.LastError().message);
    return !error;
}

// Null options read as empty text, so the hooks compare the result without testing for null first.
QString TextOpcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

}  // namespace

// --- Conditions and defaults ---------------------------------------------------------------------

QString ExpressioTerminalCaixa(const QString& parTerminal)
{
    const QString t = parTerminal.trimmed();
    // The code is quoted because this text is placed inside the statement and cannot be bound. A
    // blank code means all terminals; "02 " is trimmed and selects terminal 02.
    return t.isEmpty() ? U : L("(J_TERMINAL=") + dal::QuoteString(t) + u')';
}

QString ExpressioMonedaCaixa(bool parTotsMitjans, const QString& parMitja)
{
    // The all-methods switch wins over any code given. Without it, an empty code means cash, which
    // has its own condition, and not the absence of a filter.
    if (parTotsMitjans)
        return U;
    const QString m = parMitja.trimmed();
    return m.isEmpty() ? CondicioEfectiuCaixa() : L("(J_MONEDA=") + dal::QuoteString(m) + u')';
}

QString NomUsuariCaixa(tZ72DadesDeThread* parThread, const QString& parCodi)
{
    // No thread or a blank code gives an empty name without a query.
    if (parThread == nullptr || parCodi.trimmed().isEmpty())
        return {};
    try {
        const QVariantMap f = PrimeraFila(parThread->ConnexioComu(), L("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO=:pCODIGO"),
                                          {{L("pCODIGO"), parCodi.trimmed()}});
        return f.value(L("U_NOMBRE")).toString().trimmed();
    } catch (const Exception&) {
        // A code the column cannot hold (the data layer refuses it) names no user.
        return {};
    }
}

std::pair<QDate, QDate> DatesDiariObert(tZ72DadesDeThread* parThread, const QDate& parDataTreball)
{
    // The limits start reversed, beyond any expected date, so the first row found replaces them.
    // Each later query only looks outside the limits reached so far.
    QDate minim(3000, 12, 31), maxim(1900, 1, 1);
    bool trobat = false;
    if (parThread != nullptr) {
        dal::Connection& c = parThread->ConnexioEmpresa();
        // The types are searched one after another, and each can only widen the range. If T gives
        // 3 May as the start, F is asked only for rows before 3 May. Within a type the row is
        // picked by document number.
        for (const char* tipus : {"T", "F", "M"}) {
            const QVariantMap a = PrimeraFila(c, L("SELECT J_FECHA FROM KDCAJ WHERE (J_TIPO_REG=:pTIPUSREG) AND (J_ACUMULAD<>'S') "
                                                   "AND (J_FECHA<:pDATAMIN) ORDER BY J_TIPO_REG, J_NUM_DOC, J_LINEA"),
                                              {{L("pTIPUSREG"), L(tipus)}, {L("pDATAMIN"), minim}});
            if (!a.isEmpty() && DataDeValor(a.value(L("J_FECHA"))).isValid()) {
                minim = DataDeValor(a.value(L("J_FECHA")));
                trobat = true;
            }
            const QVariantMap b = PrimeraFila(c, L("SELECT J_FECHA FROM KDCAJ WHERE (J_TIPO_REG=:pTIPUSREG) AND (J_ACUMULAD<>'S') "
                                                   "AND (J_FECHA>:pDATAMAX) ORDER BY J_TIPO_REG, J_NUM_DOC DESC, J_LINEA DESC"),
                                              {{L("pTIPUSREG"), L(tipus)}, {L("pDATAMAX"), maxim}});
            if (!b.isEmpty() && DataDeValor(b.value(L("J_FECHA"))).isValid())
                maxim = DataDeValor(b.value(L("J_FECHA")));
        }
    }
    // With no open rows the start becomes the working date. The end is still in 1900, so the next
    // test raises it to the same day and the range is that single day.
    if (!trobat)
        minim = parDataTreball;
    if (maxim < minim)
        maxim = minim;
    return {minim, maxim};
}

std::pair<QDate, QDate> RangDatesCaixa(tZ72DadesDeThread* parThread, bool parSenseObertures)
{
    // The whole calendar year of the accounting year is the answer whenever the journal cannot
    // give one.
    const int any = AnyExercici(parThread);
    const std::pair<QDate, QDate> exercici{QDate(any, 1, 1), QDate(any, 12, 31)};
    if (parThread == nullptr)
        return exercici;
    // With parSenseObertures, rows of types S and R are left out of both ends of the range.
    const QVariantMap f =
        parSenseObertures
            ? PrimeraFila(parThread->ConnexioEmpresa(),
                          L("SELECT MIN(J_FECHA) AS DATAINICIAL, MAX(J_FECHA) AS DATAFINAL FROM KDCAJ WHERE "
                            "(J_TIPO_REG<>:pTIPOREGS) AND (J_TIPO_REG<>:pTIPOREGR)"),
                          {{L("pTIPOREGS"), L("S")}, {L("pTIPOREGR"), L("R")}})
            : PrimeraFila(parThread->ConnexioEmpresa(), L("SELECT MIN(J_FECHA) AS DATAINICIAL, MAX(J_FECHA) AS DATAFINAL FROM KDCAJ"), {});
    // MIN and MAX over no rows still return one row, with nulls. The dates are then invalid and
    // the whole year is used.
    const QDate a = DataDeValor(f.value(L("DATAINICIAL"))), b = DataDeValor(f.value(L("DATAFINAL")));
    if (!a.isValid() || !b.isValid())
        return exercici;
    return {a, b};
}

tVQRangTiquets RangTiquetsCaixa(tZ72DadesDeThread* parThread, const QDate& parDataTreball)
{
    tVQRangTiquets r;
    // The working date is set first, so every early return below leaves a usable date range.
    r.DataInicial = r.DataFinal = parDataTreball;
    if (parThread == nullptr)
        return r;
    tZ72Opcions o;
    DonaRangDocumentsSerie(*parThread, QString(), o);
    // A null first number means the series has no documents. The ticket numbers then keep their
    // defaults.
    const QVariant primer = o.fBuscaValorOpcio(L("NUMEROINICIAL"));
    if (primer.isNull() || !primer.isValid())
        return r;
    r.Primer = primer.toLongLong();
    r.Ultim = o.fBuscaValorOpcio(L("NUMEROFINAL")).toLongLong();
    const QDate a = DataDeValor(o.fBuscaValorOpcio(L("DATAINICIAL"))), b = DataDeValor(o.fBuscaValorOpcio(L("DATAFINAL")));
    // Each end is replaced on its own, so one missing date does not discard the other.
    if (a.isValid())
        r.DataInicial = a;
    if (b.isValid())
        r.DataFinal = b;
    return r;
}

bool NumerosTiquetsEntreDates(tZ72DadesDeThread* parThread, const QDate& parInici, const QDate& parFi, qint64& parPrimer,
                              qint64& parUltim)
{
    // Both numbers are cleared first, so a caller that gets false finds 0 and not its earlier
    // values.
    parPrimer = parUltim = 0;
    if (parThread == nullptr)
        return false;
    const QVariantMap f = PrimeraFila(parThread->ConnexioEmpresa(),
                                      L("SELECT MIN(T_NUMERO) AS NUM_INI, MAX(T_NUMERO) AS NUM_MAX FROM KDTIK WHERE "
                                        "(T_FECHA >=:pData_Inicial) AND (T_FECHA <=:pData_Final)"),
                                      {{L("pData_Inicial"), parInici}, {L("pData_Final"), parFi}});
    // The aggregate returns a row even when no ticket matches, so the value is tested for null and
    // not the map for emptiness.
    if (f.value(L("NUM_INI")).isNull())
        return false;
    parPrimer = f.value(L("NUM_INI")).toLongLong();
    parUltim = f.value(L("NUM_MAX")).toLongLong();
    return true;
}

// --- Cash movements ------------------------------------------------------------------------------

QList<std::pair<qsizetype, QString>> FilesMovimentsCaixa(const QList<tVQFilaDiari>& parFiles, bool parNomesCobPag,
                                                         const QStringList& parTextsZ)
{
    // Blank texts are dropped; otherwise an accumulated movement without a description would match
    // one and be left out.
    QStringList textsZ;
    for (const QString& t : parTextsZ)
        if (!t.trimmed().isEmpty())
            textsZ << t.trimmed();
    // Left out when only receipts and payments are listed: openings, and accumulated M movements
    // whose description is one of the Z's texts. A withdrawal with the same text that is not yet
    // accumulated stays in the list.
    auto esSaltada = [&](const tVQFilaDiari& f) {
        const QString tipus = f.TipusReg.trimmed();
        return tipus == QLatin1String("S")
               || (tipus == QLatin1String("M") && f.Acumulat.trimmed() == QLatin1String("S")
                   && textsZ.contains(f.Descripcio.trimmed()));
    };
    // Each entry pairs a row's index in the source list with its CAMBIO_CIERRE flag. The flag is
    // worked out one step ahead, from what follows the row just listed. In the full list, types S,
    // T, T, S, T give N, N, N, S, N: the first opening is not a change, the second is.
    QList<std::pair<qsizetype, QString>> r;
    QString anterior = L("N");
    qsizetype pos = 0;
    const qsizetype n = parFiles.size();
    for (;;) {
        // Skipped rows are passed over before the next row is taken, so the flag already waiting
        // goes to the first listed row after them. With S, T, S, T only the two T rows remain,
        // flagged N and S.
        if (parNomesCobPag) {
            while (pos < n && esSaltada(parFiles.at(pos)))
                ++pos;
            if (pos >= n)
                anterior = L("S");
        }
        if (pos >= n)
            break;
        const qsizetype fila = pos++;
        // The flag prepared here belongs to the next listed row. A row that directly follows a
        // flagged one gets N without a look ahead.
        QString flag;
        if (parNomesCobPag && pos >= n)
            flag = L("S");
        else if (anterior != QLatin1String("N"))
            flag = L("N");
        else {
            // The Z writes its withdrawal before the next opening: when those rows are left out,
            // the opening after them still starts a new period.
            qsizetype seguent = pos;
            // An opening also counts as a skipped row, so it is excluded here by name; without
            // that test the search would run past the very row it looks for.
            while (parNomesCobPag && seguent < n && parFiles.at(seguent).TipusReg.trimmed() != QLatin1String("S")
                   && esSaltada(parFiles.at(seguent)))
                ++seguent;
            flag = seguent < n && parFiles.at(seguent).TipusReg.trimmed() == QLatin1String("S") ? L("S") : L("N");
        }
        r.append({fila, anterior});
        anterior = flag;
    }
    return r;
}

bool MateixCanvi(double parA, double parB)
{
    // A rate of zero counts as 1, so a method with no rate matches one stored as 1. The small
    // tolerance absorbs rounding: 0 and 1 are equal, 1 and 1.1 are not.
    auto normal = [](double c) { return std::abs(c) < 1e-9 ? 1.0 : c; };
    return std::abs(normal(parA) - normal(parB)) < 1e-9;
}

double TKDMOCAVariables::Canvi(const QString& parMoneda)
{
    const QString m = parMoneda.trimmed();
    // The last two different methods asked for are remembered. Asking again for the same one
    // changes nothing.
    if (m != RegistreActual) {
        RegistreAntiga = RegistreActual;
        RegistreActual = m;
    }
    // An unknown method gives 0, which MateixCanvi then treats as a rate of 1.
    return Canvis.value(m, 0.0);
}

void TKDMOCAVariables::MiraMoneda(const QString& parTerminal, const QString& parMoneda)
{
    // Decides whether amounts may be added together, for the whole report and for each terminal.
    // Both comparisons are made with the first method seen, overall or in that terminal. The rows
    // must come grouped by terminal, because each change of terminal starts afresh.
    const QString terminal = parTerminal.trimmed(), moneda = parMoneda.trimmed();
    Moneda = moneda;
    Terminal = terminal;
    // "-1" marks that no row has been seen. AnteriorMoneda then keeps the first method for the
    // rest of the report, and one method with a different rate turns the grand total off for good.
    if (AnteriorMoneda == QLatin1String("-1"))
        AnteriorMoneda = moneda;
    else if (moneda != AnteriorMoneda && !MateixCanvi(Canvi(moneda), Canvi(AnteriorMoneda)))
        ImprimirTotal = false;
    // A new terminal turns its total on again and takes this row's method as its reference. On the
    // very first row the flag keeps its starting value.
    if (!Inicialitzat || terminal != AnteriorTerminal) {
        if (Inicialitzat)
            ImpTotalTerminal = true;
        AnteriorTerminal = terminal;
        AnteriorMonedaTerminal = moneda;
        RegistreAntigaTer = RegistreActualTer;
        RegistreActualTer = moneda;
    } else if (moneda != AnteriorMonedaTerminal
               && !MateixCanvi(Canvi(moneda), Canvi(AnteriorMonedaTerminal))) {
        // Only this terminal's total is lost; the next terminal can still print its own.
        ImpTotalTerminal = false;
    }
    Inicialitzat = true;
}

// --- Sales statistics ----------------------------------------------------------------------------

QStringList EtiquetesMitgesHores()
{
    QStringList r;
    // 96 half hours over two days need 97 limits, from 00:00 to the end of the second day.
    r.reserve(97);
    for (int i = 0; i <= 96; ++i) {
        const int h = i / 2;
        QString s = QStringLiteral("%1").arg(i < 48 ? h : h - 24, 2, 10, QLatin1Char('0')) + (i % 2 ? L(":30") : L(":00"));
        // Hours after midnight have their first digit turned into a letter, so that as text they
        // sort after 23:30. Index 48 gives A0:00, index 68 gives B0:00 and the last, index 96,
        // gives C4:00.
        if (i >= 48)
            s[0] = QChar(u'A' + (s.at(0).unicode() - u'0'));
        r << s;
    }
    return r;
}

tVQESPOHoresVariables::tVQESPOHoresVariables() : Hores(EtiquetesMitgesHores()) {}

QString tVQESPOHoresVariables::EtiquetaFranja(int parFranja) const
{
    // Band 0 holds what comes before 00:00 and has no start. Its padding keeps the label at 13
    // characters, as long as "09:00 - 09:30" and as the HORA_IF column.
    if (parFranja <= 0)
        return L("      - ") + Hores.value(0);
    return Hores.value(parFranja - 1) + L(" - ") + Hores.value(parFranja);
}

bool tVQESPOHoresVariables::SeguentFranja(const QList<tVQFilaHora>& parFiles, qsizetype& parPos,
                                          QList<tVQFilaFranja>& parSortida)
{
    // A row without an hour becomes "0", which as text sorts before "00:00" and so falls in band
    // 0.
    auto hora = [&](qsizetype p) {
        const QString h = parFiles.at(p).Hora.trimmed();
        return h.isEmpty() ? L("0") : h;
    };
    // Finds the first limit above the current row's hour and takes all the following rows below
    // that limit. The hours must arrive in ascending order, or one band would come out in several
    // pieces. An hour at or past C4:00 fits no band and the answer is false.
    for (int i = 0; i < Hores.size() && parPos < parFiles.size(); ++i) {
        bool pres = false;
        ImportHora = Money();
        // The upper limit is exclusive: 09:15 goes to "09:00 - 09:30", while 09:30 itself goes to
        // the next band.
        while (parPos < parFiles.size() && hora(parPos).compare(Hores.at(i)) < 0) {
            CopiaAnteriorHoraIF = HoraIF;
            CopiaAnteriorImportHora = ImportHora;
            HoraIF = EtiquetaFranja(i);
            // Each output row carries the band's total so far, not its own amount. Sales of 10 and
            // 5 in one band give 10 and 15, so the last row of a band holds its total.
            ImportHora += parFiles.at(parPos).Import;
            parSortida.append({HoraIF, ImportHora});
            ++parPos;
            pres = true;
        }
        if (pres)
            return true;
    }
    return false;
}

QList<tVQFilaFranja> FrangesHoraries(const QList<tVQFilaHora>& parFiles)
{
    tVQESPOHoresVariables v;
    QList<tVQFilaFranja> r;
    qsizetype pos = 0;
    // Every true answer has consumed at least one row, so the loop ends. Position and output list
    // are carried from one call to the next.
    while (v.SeguentFranja(parFiles, pos, r)) {
    }
    return r;
}

Money TotalBaseTiquetsFactures(tZ72DadesDeThread* parThread, const QDate& parInici, const QDate& parFi)
{
    if (parThread == nullptr)
        return {};
    // Only tickets and invoices with a base count. A sum over no rows is null and is returned as
    // zero, which PreviEstadistiques uses to stop the report.
    const QVariantMap f = PrimeraFila(parThread->ConnexioEmpresa(),
                                      L("SELECT SUM(J_BASE_IMP) AS TOTAL FROM KDCAJ WHERE (J_FECHA>=:pDATAINICIAL) AND "
                                        "(J_FECHA<=:pDATAFINAL) AND ((J_TIPO_REG='T') OR (J_TIPO_REG='F')) AND (J_BASE_IMP<>0)"),
                                      {{L("pDATAINICIAL"), parInici}, {L("pDATAFINAL"), parFi}});
    const QVariant t = f.value(L("TOTAL"));
    return t.isNull() ? Money() : VariantAMoneda(t);
}

QDate tVQESPOVariables::UltimoDia(const QDate& parData)
{
    // Counts changes of date, so rows must be ordered by date. Calling it again on the same row
    // does not count the day twice.
    if (parData != UltDia) {
        UltDia = parData;
        ++Dies;
    }
    return UltDia;
}

void tVQESPOVariables::Mesas(qint32 parCambrer, const QDate& parData)
{
    // On a change of waiter, the finished waiter's days are set aside before the count returns to
    // zero. The rows must be grouped by waiter for this to hold.
    if (parCambrer != Cambrer) {
        Cambrer = parCambrer;
        UltDiesCambrer = DiesCambrer;
        ++Cambrers;
        DiesCambrer = 0;
    }
    // One new date raises three counts: the general one, the current waiter's and the overall
    // total. Further rows of the same date add nothing.
    if (parData != UltDia) {
        UltDia = parData;
        ++Dies;
        ++DiesCambrer;
        ++DiesTotals;
    }
}

QString NomLayoutEstadistiques(int parLlistat)
{
    // The list number and the layout number do not run in parallel: list 2, by hours, uses
    // VQESPO04 and list 3, by waiters, uses VQESPO03.
    switch (parLlistat) {
    case 1: return L("VQESPO02");
    case 2: return L("VQESPO04");
    case 3: return L("VQESPO03");
    default: return L("VQESPO01");
    }
}

QString NomLayoutConsum(int parPeriode, const QString& parMes)
{
    // VQCOSU01 needs both period 1 and no month. Every other choice gets VQCOSU02, the layout for
    // which PreviConsum sets a title.
    return parPeriode == 1 && parMes.trimmed().isEmpty() ? L("VQCOSU01") : L("VQCOSU02");
}

// --- Ticket copies on A4 -------------------------------------------------------------------------

int CopiesPerFilaA4(double parAmpleTiquetCm)
{
    // Written as a negation so that a width that is not a number is caught too, along with zero
    // and negative ones.
    if (!(parAmpleTiquetCm > 0))
        return 1;
    // A small tolerance so that 8 cm (stored as 7.9999…) still gives two copies.
    return std::max(1, int(std::floor(21.0 / (parAmpleTiquetCm + 0.2) + 1e-9)));
}

double AmpleTiquetCm(const tLLInforme& parInforme)
{
    // The ticket's own paper width is preferred, but only when it is narrower than an A4 sheet (21
    // cm). Otherwise the widest band decides, and 8 cm when there is none.
    if (parInforme.Papel.Tipo == tLLTP_DefUsuario && parInforme.Papel.AnchoDefUsuarioCm > 0
        && parInforme.Papel.AnchoDefUsuarioCm < 21.0)
        return parInforme.Papel.AnchoDefUsuarioCm;
    double w = 0;
    if (parInforme.Bandas != nullptr)
        for (int k = 0; k < parInforme.Bandas->Count(); ++k)
            w = std::max(w, parInforme.Bandas->Items(k)->WidthCm);
    return w > 0 ? w : 8.0;
}

void DisposaCopiesA4(tLLInforme& parInforme)
{
    // The ticket's width has to be measured before the paper changes to A4, because AmpleTiquetCm
    // reads the paper settings that the next lines overwrite.
    const double w = AmpleTiquetCm(parInforme);
    parInforme.Papel.Tipo = tLLTP_DINA4;
    parInforme.Papel.OrientacionInforme = tLLTO_Vertical;
    parInforme.Papel.MargenIzquierdoCm = 0.7;
    parInforme.Papel.MargenDerechoCm = 0.7;
    parInforme.Papel.MargenSuperiorCm = 1.0;
    parInforme.Papel.MargenInferiorCm = 1.5;
    // An 8 cm ticket takes 8.2 cm with its gap, and 21 / 8.2 is 2.56, so two copies fit in a row.
    const int perFila = CopiesPerFilaA4(w);
    parInforme.PautatManual = true;
    // A report without bands still gets the A4 page settings.
    if (parInforme.Bandas == nullptr)
        return;
    // Adds one light grey ruling line to a band, with its position measured from the band's own
    // corner.
    auto linia = [](tLLBanda* b, tLLOrientacionLinea o, double left, double top, double width, double height) {
        auto* l = b->Crea<tLLLinea>();
        l->OrientacionLinea = o;
        l->LeftCm = left;
        l->TopCm = top;
        l->WidthCm = width;
        l->HeightCm = height;
        l->ColorLinea = 0xC0C0C0;
        l->LineaDePautat = true;
    };
    bool enmarca = true;
    for (int k = 0; k < parInforme.Bandas->Count(); ++k) {
        tLLBanda* b = parInforme.Bandas->Items(k);
        b->WidthCm = w;
        // The page letterhead is not repeated across the sheet, so it keeps the plain ticket
        // width. The other bands print as labels, widened by the 0.2 cm gap between copies.
        if (b->TipoBanda != tLLTB_MembretePagina) {
            b->NumeroEtiquetasLinea = perFila;
            b->WidthCm = w + 0.2;
            b->EtiquetasOrdenImpresionVertical = true;
        }
        // The first band gets no frame, and neither does anything after the band that closes it.
        // This also guarantees that a previous band exists for the closing line.
        if (k == 0 || !enmarca)
            continue;
        // The first band whose condition excludes A4 copies ends the frame. The bottom line goes
        // in the band before it, since this one does not print on a copy.
        if (b->FormulaCondicionImpresion.toUpper().contains(QLatin1String("NOT ES_COPIA_DINA4"))) {
            linia(parInforme.Bandas->Items(k - 1), tLLolHorizontal, -0.1, b->HeightCm - 0.1, w + 0.2, 0);
            enmarca = false;
            continue;
        }
        // Only bands that begin a block draw the top edge; the others continue the sides.
        if (b->TipoBanda == tLLTB_InicioInforme || b->TipoBanda == tLLTB_CabeceraGrupo)
            linia(b, tLLolHorizontal, -0.1, -0.1, w + 0.2, 0);
        // The sides stand half the gap outside the ticket. For 8 cm they are at -0.1 and 8.1, and
        // with bands 8.2 cm wide the next copy's left side falls on the same place.
        linia(b, tLLolVertical, -0.1, -0.1, 0, b->HeightCm);
        linia(b, tLLolVertical, w + 0.1, -0.1, 0, b->HeightCm);
    }
}

// --- Report functions ----------------------------------------------------------------------------

namespace {

void FnMirarMoneda(void* const* v, int h, QString& r)
{
    // The result is cleared first, so every early return prints as empty text.
    r.clear();
    tLLInforme* i = nullptr;
    auto* m = VariablesFuncio<TKDMOCAVariables>(v, h, &i);
    if (m == nullptr)
        return;
    const QString moneda = CampFila(*i, "J_MONEDA").toString().trimmed();
    // Updates the totals' state from the current row. The layout has to call this function on each
    // row, before it tests the variables set below.
    m->MiraMoneda(CampFila(*i, "J_TERMINAL").toString(), moneda);
    tLLAvaluador& a = *i->Avaluador;
    // The state is copied into evaluator variables, with S or N for the flags, because the
    // layout's expressions can read those and not the C++ object.
    a.AfegeixVariable(L("ANTERIORTERMINAL"), m->AnteriorTerminal);
    a.AfegeixVariable(L("ANTERIORMONEDA"), m->AnteriorMoneda);
    a.AfegeixVariable(L("ANTERIORMONEDATERMINAL"), m->AnteriorMonedaTerminal);
    a.AfegeixVariable(L("IMPRIMIRTOTAL"), m->ImprimirTotal ? L("S") : L("N"));
    a.AfegeixVariable(L("IMPTOTAL_TERMINAL"), m->ImpTotalTerminal ? L("S") : L("N"));
    r = m->Moneda;
}

void FnNOMBRE_TERMINAL(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = nullptr;
    auto* m = VariablesFuncio<TKDMOCAVariables>(v, h, &i);
    if (m == nullptr)
        return;
    const QString codi = CampFila(*i, "J_TERMINAL").toString().trimmed();
    auto it = m->NomsTerminals.constFind(codi);
    // Each terminal's name is looked up once per report. A code that names no user is stored with
    // an empty name, so it is not queried again either.
    if (it == m->NomsTerminals.constEnd())
        it = m->NomsTerminals.insert(codi, NomUsuariCaixa(ThreadInforme(*i), codi));
    r = it.value();
}

void FnMONEDA(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return;
    // A row without a method code is cash, which is shown with a text in the report's language and
    // not with a name from the table.
    if (!CampFila(*i, "M_CODIGO").toString().trimmed().isEmpty())
        r = CampFila(*i, "T_NOMBRE").toString().trimmed();
    else
        r = TextIdiomaInforme(i->NumeroIdioma, 61705, "Efectivo");
}

double FnULTIMO_DIA(void* const* v, int h)
{
    tLLInforme* i = nullptr;
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h, &i);
    if (e == nullptr)
        return 0;
    // Evaluating this function is what advances the day count; DIAS only reads it and shows what
    // has been counted so far.
    return DiaReal(e->UltimoDia(DataDeValor(CampFila(*i, "FECHA"))));
}
qint32 FnDIAS(void* const* v, int h)
{
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h);
    return e ? e->Dies : 0;
}
qint32 FnCAMAREROS(void* const* v, int h)
{
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h);
    return e ? e->Cambrers : 0;
}
qint32 FnDIAS_CAMARERO(void* const* v, int h)
{
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h);
    // Returns the days of the last finished waiter and not of the current one, so it is meaningful
    // only once a row of the next waiter has been passed to MESAS.
    return e ? e->UltDiesCambrer : 0;
}
qint32 FnDIAS_TOTALES(void* const* v, int h)
{
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h);
    return e ? e->DiesTotals : 0;
}
qint32 FnMESAS(void* const* v, int h)
{
    tLLInforme* i = nullptr;
    auto* e = VariablesFuncio<tVQESPOVariables>(v, h, &i);
    if (e == nullptr)
        return 0;
    // Moves the waiter and day counts forward with the current row. The constant 1 returned below
    // makes a sum of MESAS equal the number of rows.
    e->Mesas(qint32(CampFila(*i, "J_VENDEDOR").toLongLong()), DataDeValor(CampFila(*i, "J_FECHA")));
    return 1;
}

double FnSALIDAMES(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador || h < 2 || v[0] == nullptr)
        return 0;
    const QString mes = static_cast<const QString*>(v[0])->trimmed();
    const QString segon = v[1] != nullptr ? static_cast<const QString*>(v[1])->trimmed() : QString();
    // A second argument with any text makes the result 0 whatever the month.
    if (!segon.isEmpty())
        return 0;
    bool ok = false;
    const int n = mes.toInt(&ok);
    // Months are padded to two digits, so "3" reads A_SAL_M03. Empty text, "13" or anything that
    // is not a month from 1 to 12 reads the yearly column, A_SAL_ANU.
    const QByteArray camp = ok && n >= 1 && n <= 12 ? QStringLiteral("A_SAL_M%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1()
                                                    : QByteArray("A_SAL_ANU");
    return VariantAMoneda(CampFila(*i, camp.constData())).toDouble();
}

}  // namespace

// --- Report hooks --------------------------------------------------------------------------------

bool PreviMovimentsCaixa(tLLComponent& parComponent)
{
    // A component that is not a report, or a report without an evaluator, is let through
    // unchanged; true here means that there is nothing to prepare.
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr || !i->Avaluador)
        return true;
    tZ72Opcions& o = i->Opcions;
    const QString usuari = TextOpcio(o, "Usuario");
    o.fPosaValorOpcio(L("Expresion_Usuario"), ExpressioTerminalCaixa(usuari));
    o.fPosaValorOpcio(L("Expresion_Moneda"), ExpressioMonedaCaixa(TextOpcio(o, "Todos_Medios") != QLatin1String("N"),
                                                                  TextOpcio(o, "Medio_Cobro")));
    tZ72DadesDeThread* th = ThreadInforme(*i);
    tLLAvaluador& a = *i->Avaluador;
    // Starting values, so that the layout's expressions find these names before MirarMoneda has
    // run on a row. The "-1" is the same mark of "no row yet" that MiraMoneda tests.
    a.AfegeixVariable(L("ANTERIORTERMINAL"), QString());
    a.AfegeixVariable(L("ANTERIORMONEDA"), L("-1"));
    a.AfegeixVariable(L("ANTERIORMONEDATERMINAL"), L("-1"));
    a.AfegeixVariable(L("IMPRIMIRTOTAL"), L("S"));
    a.AfegeixVariable(L("IMPTOTAL_TERMINAL"), L("S"));
    a.AfegeixVariable(L("NombreUsuario"), NomUsuariCaixa(th, usuari));
    a.AfegeixVariable(L("PRWHVQMOCA_MONEDA"), QString());
    a.AfegeixVariable(L("PRWHVQMOCA_FACTURA"), QString());
    Registra(*i, "MirarMoneda", rdtString, CbText(FnMirarMoneda));
    Registra(*i, "NOMBRE_TERMINAL", rdtString, CbText(FnNOMBRE_TERMINAL));

    // The journal rows of the layout's statement, then the rows the report lists.
    QStringList noms;
    QList<QVariantList> files;
    if (!LlegeixFilesInforme(*i, noms, files))
        return false;
    // Created here because MirarMoneda and NOMBRE_TERMINAL return empty text when the report has
    // no variables of this kind.
    auto &v = VariablesDe<TKDMOCAVariables>(*i);
    // A column missing from the layout's statement gives -1, and each use below then falls back to
    // an empty value.
    auto col = [&](const char* n) { return noms.indexOf(L(n)); };
    const int cTipus = col("J_TIPO_REG"), cAcum = col("J_ACUMULAD"), cDesc = col("J_DESCRIP");
    QList<tVQFilaDiari> diari;
    diari.reserve(files.size());
    for (const QVariantList& f : files)
        diari.append({cTipus >= 0 ? f.at(cTipus).toString() : QString(), cAcum >= 0 ? f.at(cAcum).toString() : QString(),
                      cDesc >= 0 ? f.at(cDesc).toString() : QString()});
    // The Z's two texts in languages 1 and 2, four in all, so that its movements are recognised in
    // whichever of the two their description was written.
    QStringList textsZ;
    for (int idioma : {1, 2})
        for (int id : {55762, 55763})
            textsZ << TextIdiomaInforme(idioma, id, id == 55762 ? "Retirada de caja" : "Fondo de caja");
    const bool nomesCobPag = TextOpcio(o, "Solo_Cob_Pag") == QLatin1String("S");
    // The rates of the payment methods, read once: the report compares them row by row.
    if (th != nullptr) {
        dal::Query q(th->ConnexioEmpresa(), L("SELECT M_CODIGO, M_CAMBIO FROM KDMCB"));
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next())
            v.Canvis.insert(q.Value(0).toString().trimmed(), VariantAMoneda(q.Value(1)).toDouble());
    }

    tZ72DefTaula d;
    // From here the rows go to a work table with its own key and two calculated columns,
    // CAMBIO_CIERRE and J_IMP_SUMA, which the journal does not supply.
    d.Nom = L("KDTEM");
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcPrimarykey, 12, 0, d_Total);
    c.Add(L("J_TIPO_REG"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("J_FECHA"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("J_HORA"), tCaracter, tcNormal, 5, 0, d_Total);
    c.Add(L("J_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
    c.Add(L("J_VENDEDOR"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(L("J_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(L("J_MONEDA"), tCaracter, tcNormal, 2, 0, d_Total);
    c.Add(L("J_IMPORTE"), tMoneda, tcNormal, 12, 2, d_Total);
    c.Add(L("J_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("J_NUM_DOC"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("F_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("CAMBIO_CIERRE"), tCaracter, tcNormal, 1, 0, d_Total);
    // What the totals add: an opening after rows of its terminal carries the balance those rows
    // already hold (a Z's float, or the whole balance when nothing was taken out), so it adds 0.
    c.Add(L("J_IMP_SUMA"), tMoneda, tcNormal, 12, 2, d_Total);
    MemoryTable* t = CreaTaulaTreball(*i, d);
    if (t == nullptr)
        return false;
    const QStringList columnes = {L("J_TIPO_REG"), L("J_FECHA"), L("J_HORA"),   L("J_TERMINAL"), L("J_VENDEDOR"), L("J_DESCRIP"),
                                  L("J_MONEDA"),   L("J_IMPORTE"), L("J_SERIE"), L("J_NUM_DOC"),  L("F_NUM_CLI")};
    const int cTerminal = col("J_TERMINAL"), cImport = col("J_IMPORTE");
    QSet<QString> ambMoviments;  // terminals with a listed row other than an opening
    // Opening 100, sale 20 and opening 120 on one terminal add 100, 20 and 0. The total is 120,
    // the real balance, and not 240.
    for (const auto& [fila, canvi] : FilesMovimentsCaixa(diari, nomesCobPag, textsZ)) {
        const QVariantList& f = files.at(fila);
        const QString terminal = cTerminal >= 0 ? f.at(cTerminal).toString().trimmed() : QString();
        const bool obertura = diari.at(fila).TipusReg.trimmed() == QLatin1String("S");
        // The opening is tested against the rows before it, so the terminal is marked only
        // afterwards. Openings themselves never mark it.
        const Money suma = obertura && ambMoviments.contains(terminal) ? Money() : VariantAMoneda(cImport >= 0 ? f.at(cImport) : QVariant());
        if (!obertura)
            ambMoviments.insert(terminal);
        if (!t->Append())
            return false;
        // The rising key keeps the rows in the order in which they were chosen.
        t->SetValue(L("ID"), qint64(v.ContadorID++));
        for (const QString& n : columnes) {
            const int k = noms.indexOf(n);
            if (k < 0)
                continue;
            // A null amount is stored as zero money; other null values are not set at all. Columns
            // the statement does not bring are skipped above.
            const QVariant valor = files.at(fila).at(k);
            if (n == QLatin1String("J_IMPORTE"))
                t->SetValue(n, QVariant::fromValue(VariantAMoneda(valor)));
            else if (!valor.isNull())
                t->SetValue(n, ValorPerTaula(valor));
        }
        t->SetValue(L("CAMBIO_CIERRE"), canvi);
        t->SetValue(L("J_IMP_SUMA"), QVariant::fromValue(suma));
        // One row that cannot be stored stops the whole report, so a list with gaps is never
        // printed.
        if (!t->Post()) {
            i->RegistraErrorFormula(*i, t->LastError().message);
            return false;
        }
    }
    // The report is switched to the work table only once all its rows are in.
    LlegeixDeTaulaTreball(*i, *t);
    return true;
}

bool PreviArqueigCaixa(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr || !i->Avaluador)
        return true;
    tZ72Opcions& o = i->Opcions;
    // The cash count takes its terminal from the option "Terminal", where the movements report
    // uses "Usuario". The user's name also comes ready in the options, so no query is made.
    o.fPosaValorOpcio(L("Expresion_Usuario"), ExpressioTerminalCaixa(TextOpcio(o, "Terminal")));
    i->Avaluador->AfegeixVariable(L("NombreUsuario"), TextOpcio(o, "NombreUsuario"));
    Registra(*i, "MONEDA", rdtString, CbText(FnMONEDA));
    return true;
}

bool PreviEstadistiques(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr || !i->Avaluador)
        return true;
    tZ72Opcions& o = i->Opcions;
    // The list number decides which functions and variables are prepared. A number not handled
    // below gets only the period heading.
    const QString llistat = TextOpcio(o, "Llistat");
    // The period as the layouts' headings print it.
    i->Avaluador->AfegeixVariable(L("PERIODO"), L("Del ") + DataDeValor(o.fBuscaValorOpcio(L("Fecha_Inicial"))).toString(QStringLiteral("dd/MM/yy"))
                                                 + L(" al ") + DataDeValor(o.fBuscaValorOpcio(L("Fecha_Final"))).toString(QStringLiteral("dd/MM/yy")));
    if (llistat == QLatin1String("0")) {
        i->Avaluador->AfegeixVariable(L("PRWHVQESPO_FACTURA"), QString());
    } else if (llistat == QLatin1String("1")) {
        // The object must exist before the layout evaluates ULTIMO_DIA or DIAS, which otherwise
        // return 0.
        VariablesDe<tVQESPOVariables>(*i);
        Registra(*i, "ULTIMO_DIA", rdtDouble, CbReal(FnULTIMO_DIA));
        Registra(*i, "DIAS", rdtInteger, CbEnter(FnDIAS));
    } else if (llistat == QLatin1String("3")) {
        VariablesDe<tVQESPOVariables>(*i);
        // MESAS, registered last, does the counting; the other four only read the results.
        Registra(*i, "CAMAREROS", rdtInteger, CbEnter(FnCAMAREROS));
        Registra(*i, "DIAS", rdtInteger, CbEnter(FnDIAS));
        Registra(*i, "DIAS_CAMARERO", rdtInteger, CbEnter(FnDIAS_CAMARERO));
        Registra(*i, "DIAS_TOTALES", rdtInteger, CbEnter(FnDIAS_TOTALES));
        Registra(*i, "MESAS", rdtInteger, CbEnter(FnMESAS));
    } else if (llistat == QLatin1String("2")) {
        // The total comes from its own query over the same dates. When it is zero the report stops
        // here, before the rows are read.
        const Money total = TotalBaseTiquetsFactures(ThreadInforme(*i), DataDeValor(o.fBuscaValorOpcio(L("Fecha_Inicial"))),
                                                     DataDeValor(o.fBuscaValorOpcio(L("Fecha_Final"))));
        if (total.isZero())
            return false;
        VariablesDe<tVQESPOHoresVariables>(*i);
        i->Avaluador->AfegeixVariable(L("TOTAL_G"), total.toDouble());
        QStringList noms;
        QList<QVariantList> files;
        if (!LlegeixFilesInforme(*i, noms, files))
            return false;
        // Without an hour column all rows fall in the band before 00:00, and without a base column
        // they add zero.
        const int cHora = noms.indexOf(L("J_HORA")), cBase = noms.indexOf(L("J_BASE_IMP"));
        QList<tVQFilaHora> font;
        font.reserve(files.size());
        for (const QVariantList& f : files)
            font.append({cHora >= 0 ? f.at(cHora).toString() : QString(), cBase >= 0 ? VariantAMoneda(f.at(cBase)) : Money()});
        tZ72DefTaula d;
        d.Nom = L("KDTEM");
        d.DefCamps.Add(L("ID"), tNumeric, tcPrimarykey, 12, 0, d_Total);
        // Thirteen characters hold a full band label such as "09:00 - 09:30".
        d.DefCamps.Add(L("HORA_IF"), tCaracter, tcNormal, 13, 0, d_Total);
        d.DefCamps.Add(L("IMP_HORA"), tMoneda, tcNormal, 12, 2, d_Total);
        MemoryTable* t = CreaTaulaTreball(*i, d);
        if (t == nullptr)
            return false;
        qint64 id = 0;
        // The table receives the bands in order, with several rows for a band that had several
        // sales; IMP_HORA grows from row to row within it.
        for (const tVQFilaFranja& f : FrangesHoraries(font)) {
            if (!t->Append())
                return false;
            t->SetValue(L("ID"), id++);
            t->SetValue(L("HORA_IF"), f.HoraIF);
            t->SetValue(L("IMP_HORA"), QVariant::fromValue(f.ImportHora));
            if (!t->Post()) {
                i->RegistraErrorFormula(*i, t->LastError().message);
                return false;
            }
        }
        LlegeixDeTaulaTreball(*i, *t);
    }
    return true;
}

bool PreviConsum(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr || !i->Avaluador)
        return true;
    tZ72Opcions& o = i->Opcions;
    // Registered for both layouts, with two text arguments: the month, and a second one that must
    // be empty for a result.
    Registra(*i, "SALIDAMES", rdtDouble, CbReal(FnSALIDAMES), {rdtString, rdtString});
    if (TextOpcio(o, "NombreDocumento").toUpper() != QLatin1String("VQCOSU02"))
        return true;
    bool ok = false;
    const int mes = TextOpcio(o, "MesPeriodo").toInt(&ok);
    tLLAvaluador& a = *i->Avaluador;
    // March, 3, gives NMes "03" and text number 203. An empty or out-of-range month takes the
    // other branch and titles the report as the whole year, with NMes "0".
    if (ok && mes >= 1 && mes <= 12) {
        a.AfegeixVariable(L("NMes"), QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
        // Spanish month names come in lower case, so the first letter is raised for the title.
        // This name is only the fallback for the translated text.
        const QString nom = QLocale(QLocale::Spanish).standaloneMonthName(mes);
        a.AfegeixVariable(L("TITULO"), TextIdiomaInforme(i->NumeroIdioma, 200 + mes, (nom.left(1).toUpper() + nom.mid(1)).toUtf8().constData()));
        a.AfegeixVariable(QString::fromUtf8("MesOAño"), TextIdiomaInforme(i->NumeroIdioma, 213, "Mes").toUpper());
    } else {
        a.AfegeixVariable(L("NMes"), L("0"));
        a.AfegeixVariable(L("TITULO"), TextIdiomaInforme(i->NumeroIdioma, 200, "Todo el año"));
        a.AfegeixVariable(QString::fromUtf8("MesOAño"), TextIdiomaInforme(i->NumeroIdioma, 214, "Año").toUpper());
    }
    return true;
}

bool PreviConsumDates(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr || !i->Avaluador)
        return true;
    tZ72Opcions& o = i->Opcions;
    tLLAvaluador& a = *i->Avaluador;
    // A missing or non-numeric option gives 0. The value is passed as a 32-bit integer for the
    // layout's expressions.
    a.AfegeixVariable(L("DR"), qint32(TextOpcio(o, "Modalidad").toInt()));
    // An invalid date formats as empty text, so the heading loses that date but the report still
    // prints.
    const QDate inici = DataDeValor(o.fBuscaValorOpcio(L("Fecha_Inicial"))), fi = DataDeValor(o.fBuscaValorOpcio(L("Fecha_Final")));
    a.AfegeixVariable(L("PRIM_DATA"), L("de ") + inici.toString(QStringLiteral("dd/MM/yy")) + L(" a "));
    a.AfegeixVariable(L("ULT_DATA"), fi.toString(QStringLiteral("dd/MM/yy")));
    return true;
}
