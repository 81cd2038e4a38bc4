/*
 * Turns the texts, combo positions and lists of the contacts window into plain answers, keeping no
 * state between calls. Date and time texts pass through DataCampCRM and HoraEstricta, so blank or
 * unreadable input ends as a null value or a stated default instead of an error. ComboTasquesCRM
 * fixes the positions that LletraTascaCRM and AsuntoDestinatariCRM look up later. The month marks
 * are loaded from KDCRM and then kept current one by one, both ways through MarcaTascaCRM, so a
 * reloaded and an updated mark follow the same end-day rule.
 */
#include "KD.Operacions.Contactes.Finestra_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace {

// A date or time edit counts as given when it holds more than its separators.
bool Donat(const QString& parText)
{
    // An untouched mask such as "__/__/____" holds nothing but these characters and so counts as
    // blank.
    for (const QChar c : parText)
        if (c != u' ' && c != u'/' && c != u':' && c != u'_')
            return true;
    return false;
}

// Without a readable date the whole of parAra is returned and the typed time is ignored; a date
// with a blank time becomes that day at 00:00.
QDateTime Moment(const QString& parData, const QString& parHora, const QDateTime& parAra)
{
    const QDate d = DataCampCRM(parData);
    if (!d.isValid())
        return parAra;
    return QDateTime(d, HoraCampCRM(parHora));
}

// The time of an edit, or null when blank or unreadable.
QTime HoraEstricta(const QString& parText)
{
    // The null default makes NormalitzaHora's empty answer recognisable, so a missing time stays
    // distinct from a typed 00:00.
    const QString h = NormalitzaHora(parText.trimmed(), QTime());
    return h.isEmpty() ? QTime() : HoraDeTextOZero(h);
}

}  // namespace

QDate DataCampCRM(const QString& parText)
{
    if (!Donat(parText))
        return {};
    // DataDeText may throw on text it cannot read; callers here rely on a null date instead,
    // because they test isValid().
    try {
        return DataDeText(parText.trimmed());
    } catch (...) {
        return {};
    }
}

QTime HoraCampCRM(const QString& parText)
{
    const QTime t = HoraEstricta(parText);
    return t.isValid() ? t : QTime(0, 0);
}

tKDFallTascaCRM ValidaTascaCRM(const tKDCampsTascaCRM& c, const QDate& parMinim, int parExercici,
                               const QDateTime& parAra)
{
    // These flags tell whether something was typed, not whether it can be read. The comparisons
    // further down use the parsed moments, where an unreadable date has become parAra.
    const bool fi = Donat(c.FechaI), hi = Donat(c.HoraI), ff = Donat(c.FechaF), hf = Donat(c.HoraF);
    const QDateTime inici = Moment(c.FechaI, c.HoraI, parAra);
    const QDateTime final = Moment(c.FechaF, c.HoraF, parAra);
    auto falla = [](int m, const char* camp) { return tKDFallTascaCRM{m, QLatin1String(camp)}; };
    // The first broken rule returns, so the order decides which message the user sees: a start
    // date without its time is reported before anything about the end.
    if (fi && !hi)
        return falla(TextFaltaHoraInicialCRM, "HoraI");
    if (c.HoraFActiu && ff && !hf)
        return falla(TextFaltaHoraFinalCRM, "HoraF");
    if (c.Status == 3 && !fi)
        return falla(TextFaltaDataInicialCRM, "FechaI");
    if (!fi && hi)
        return falla(TextFaltaDataInicialCRM, "FechaI");
    if (c.FechaFActiu && !ff && hf)
        return falla(TextFaltaDataFinalCRM, "FechaF");
    // Runs before the missing-end check, so past this point a given end date implies a given start
    // date. A task with neither date passes: both moments are then parAra.
    if (ff && !fi)
        return falla(TextFaltaDataInicialCRM, "FechaI");
    if (c.FechaFActiu && !ff && fi)
        return falla(TextFaltaDataFinalCRM, "FechaF");
    // An end equal to the start is refused too. The focus goes to the field that differs: 10:00 to
    // 09:00 on one day points to HoraF, an end on an earlier day to FechaF.
    if (c.FechaFActiu && fi && ff && inici >= final)
        return falla(TextFiNoPosteriorCRM, inici.date() != final.date() ? "FechaF" : "HoraF");
    // Exactly 31 days is still accepted: from 1 May 08:00 the end may be 1 June 08:00, but not
    // 08:01.
    if (c.FechaFActiu && final > inici.addDays(31))
        return falla(TextMassaDiesCRM, "FechaF");
    if (parMinim.isValid() && inici.date() < parMinim)
        return falla(TextForaExerciciCRM, "FechaI");
    // With parExercici 2024 an end in 2023 passes and one in 2022 is refused. Zero or less
    // switches the check off.
    if (parExercici > 0 && final.date().year() < parExercici - 1)
        return falla(TextForaExerciciCRM, "FechaF");
    if (c.Tarea < 0)
        return falla(TextFaltaTareaCRM, "Tarea");
    if (c.TipoDestinatarioActiu && c.TipoDestinatario < 0 && c.Tarea != ttarea_Ausente)
        return falla(TextFaltaDestinatariCRM, "TipoDestinatario");
    if (c.Status < 0)
        return falla(TextFaltaStatusCRM, "Status");
    return {};
}

QString DataCurtaCRM(const QString& parText)
{
    // Length alone decides: "05/03/2024" gives "05/03/" plus "24". The separators are not checked.
    if (parText.size() == 10)
        return parText.left(6) + parText.mid(8, 2);
    return parText;
}

tKDPropostaFiCRM ProposaFiCRM(const QString& parFechaI, const QString& parFechaF, const QString& parHoraI,
                              int parInterval)
{
    tKDPropostaFiCRM r;
    if (!Donat(parHoraI) || !Donat(parFechaI))
        return r;
    // An end date equal to the start does not block the proposal, so retyping the start time on
    // the same day moves the end along.
    if (Donat(parFechaF) && parFechaF.trimmed() != parFechaI.trimmed())
        return r;
    const QTime t = HoraCampCRM(parHoraI);
    int minuts = t.minute() + std::max(parInterval, 0);
    int hora = t.hour();
    // A single carry suffices for slots of up to 60 minutes: 23:45 plus 30 gives 75 minutes, hence
    // 15 and hour 24, which the step below turns into 00:15 of the next day.
    if (minuts >= 60) {
        minuts -= 60;
        ++hora;
    }
    r.Proposa = true;
    r.FechaF = parFechaI.trimmed();
    if (hora > 23) {
        hora = 0;
        // If the start date cannot be read, its text stays as the proposed end date, without the
        // added day.
        const QDate d = DataCampCRM(parFechaI);
        if (d.isValid())
            r.FechaF = FormataDataCurta(d.addDays(1));
    }
    r.HoraF = QTime(hora, minuts);
    return r;
}

bool EsTotElDiaCRM(const QString& parFechaI, const QString& parFechaF, const QString& parHoraI,
                   const QString& parHoraF)
{
    const QDate i = DataCampCRM(parFechaI), f = DataCampCRM(parFechaF);
    if (!i.isValid() || i != f)
        return false;
    // HoraEstricta is used rather than HoraCampCRM, which would let a blank start time pass for
    // 00:00.
    return HoraEstricta(parHoraI) == QTime(0, 0) && HoraEstricta(parHoraF) == QTime(23, 59);
}

tKDComboTasquesCRM ComboTasquesCRM(const QStringList& parTextosFixos, const QString& parDefinibles,
                                   const QStringList& parNoms, const QString& parTextAltres)
{
    tKDComboTasquesCRM r;
    // The order of these letters is the combo's order; parTextosFixos must follow it, and the 5
    // used for later positions is this string's length.
    static const QString fixes = QStringLiteral("ADVTC");
    for (int i = 0; i < fixes.size(); ++i) {
        r.Lletres << QString(fixes.at(i));
        r.Textos << parTextosFixos.value(i);
    }
    // Letters and texts grow in pairs so one position serves both lists. With parDefinibles "13",
    // kind 1 lands on 5, kind 3 on 6 and R on 7, while Definible2 stays -1. Captions are taken by
    // place in parNoms, not by digit.
    for (int i = 0; i < parDefinibles.size(); ++i) {
        const QChar c = parDefinibles.at(i);
        const int pos = 5 + i;
        if (c == u'1')
            r.Definible1 = pos;
        else if (c == u'2')
            r.Definible2 = pos;
        else if (c == u'3')
            r.Definible3 = pos;
        r.Lletres << QString(c);
        r.Textos << QString(c) + QStringLiteral(". ") + parNoms.value(i).trimmed();
    }
    r.Altres = int(parDefinibles.size()) + 5;
    r.Lletres << QStringLiteral("R");
    r.Textos << parTextAltres;
    return r;
}

QString LletraTascaCRM(const tKDComboTasquesCRM& parCombo, int parPosicio)
{
    // A position outside the list, such as -1, yields an empty string.
    return parCombo.Lletres.value(parPosicio);
}

QString AsuntoDestinatariCRM(const tKDComboTasquesCRM& parCombo, int parPosicio, const QStringList& parPrefixos,
                             const QString& parPrefixAltres, const QString& parNom)
{
    QString prefix;
    if (parPosicio >= 0 && parPosicio < 5)
        prefix = parPrefixos.value(parPosicio);
    else if (parPosicio == parCombo.Altres)
        prefix = parPrefixAltres;
    else if (parPosicio > 0)
        // A definable kind's entry reads "1. caption": the caption after the digit.
        prefix = parCombo.Textos.value(parPosicio).mid(3, 15);
    prefix = prefix.trimmed();
    const QString nom = parNom.trimmed();
    // The cut comes after joining, so a long name loses its end while the prefix is kept.
    return (prefix.isEmpty() ? nom : prefix + u' ' + nom).left(LongitudAsuntoCRM);
}

QString NomDestinatariCRM(dal::Connection& parConnexio, const QString& parTipus, const QString& parNumero)
{
    struct Taula {
        QChar Lletra;
        const char* Sql;
    };
    // The kind letter only selects one of these fixed statements; the number travels as a bound
    // parameter.
    static const Taula taules[] = {
        {u'P', "SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=:n"},
        {u'V', "SELECT V_NOMBRE FROM KDVEN WHERE V_NUMERO=:n"},
        {u'L', "SELECT C_EMPRESA FROM KDPCL WHERE C_NUMERO=:n"},
        {u'C', "SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:n"},
    };
    const QString tipus = parTipus.trimmed();
    bool esNumero = false;
    const int numero = parNumero.trimmed().toInt(&esNumero);
    // A kind that is not one single character, or a number that does not parse, is answered
    // without a query.
    if (tipus.size() != 1 || !esNumero)
        return {};
    for (const Taula& t : taules) {
        if (t.Lletra != tipus.at(0))
            continue;
        dal::Query q(parConnexio, QLatin1String(t.Sql));
        q.SetParam(QStringLiteral("n"), numero);
        QString nom;
        // A failed query and an absent row both leave the name empty, so the caller cannot tell
        // them apart.
        if (q.Open() && !q.Eof())
            nom = q.Value(0).toString().trimmed();
        q.Close();
        return nom;
    }
    return {};
}

QDate LimitaDataExerciciCRM(const QDate& parData, int parExercici)
{
    // With parExercici 2024, a date in 2020 becomes 1 January 2023 and one in 2026 becomes 31
    // December 2025.
    if (parExercici <= 0 || !parData.isValid())
        return parData;
    if (parData.year() < parExercici - 1)
        return QDate(parExercici - 1, 1, 1);
    if (parData.year() > parExercici + 1)
        return QDate(parExercici + 1, 12, 31);
    return parData;
}

int AltFilaAgendaCRM(int parAltDisponible, const QList<tKDHorariDiaCRM>& parHoraris)
{
    // Starting values that lose against real slots. If no day has working hours the span is -99
    // and the height falls back to 24, which also avoids dividing by zero.
    int primera = 99, darrera = 0;
    for (const tKDHorariDiaCRM& h : parHoraris)
        if (h.Primera >= 0 && h.Darrera >= 0) {
            primera = std::min(primera, h.Primera);
            darrera = std::max(darrera, h.Darrera);
        }
    const int span = darrera - primera;
    // Days with slots 16 to 30 and 20 to 36 give a span of 20: 640 pixels make rows of 32, while
    // 400 would make 20 and is raised to 24.
    const int alt = span > 0 ? parAltDisponible / span : 24;
    return std::max(alt, 24);
}

int AltItemCapcaleraCRM(int parAltBanda, int parMaxItems, int parAltMinim)
{
    // Tries the largest number of items first. A band of 50 with a minimum of 15 and 5 items tests
    // 10, 12, then 16, and returns 16. With parMaxItems below 1 the loop is skipped.
    for (int n = parMaxItems; n >= 1; --n)
        if (parAltBanda / n >= parAltMinim)
            return parAltBanda / n;
    return parAltBanda;
}

int PrimeraFilaAgendaCRM(const QTime& parAra, int parInterval, int parIniciActiu)
{
    if (parIniciActiu < 0)
        return 0;
    const int interval = parInterval > 0 ? parInterval : 30;
    // At 15:10 with 30-minute slots, 910 / 30 is 30, so row 28 comes first. At 08:00 the result 14
    // is raised to a parIniciActiu of 16.
    const int fila = (parAra.hour() * 60 + parAra.minute()) / interval - 2;
    return std::max(fila, parIniciActiu);
}

QString UsuariDePosicioCRM(const QStringList& parUsuaris, int parPosicio)
{
    if (parPosicio < 0 || parUsuaris.isEmpty())
        return {};
    return parUsuaris.value(std::min<qsizetype>(parPosicio, parUsuaris.size() - 1));
}

int PosicioDUsuariCRM(const QStringList& parUsuaris, const QString& parUsuari)
{
    // Only the searched code is trimmed, so the list must already hold trimmed codes, as
    // UsuarisActiusCRM returns them.
    return int(parUsuaris.indexOf(parUsuari.trimmed()));
}

QStringList UsuarisActiusCRM(const QStringList& parGuardats, const QStringList& parTots)
{
    QStringList r;
    // The first of repeated codes keeps its place, so the column order follows the source list.
    for (const QString& u : parGuardats.isEmpty() ? parTots : parGuardats)
        if (!u.trimmed().isEmpty() && !r.contains(u.trimmed()))
            r << u.trimmed();
    return r;
}

tKDColorsColumnaCRM ColorsColumnaAgendaCRM(bool parModificable, TColor parNoActiu, TColor parActiu)
{
    if (parModificable)
        return {parNoActiu, parActiu};
    // Both shades derive from parNoActiu; parActiu plays no part in a read-only column.
    return {EnfosqueixColor(parNoActiu, -10), EnfosqueixColor(parNoActiu, -20)};
}

QString TitolColumnaUsuariCRM(const QString& parCodi, const QStringList& parTots, const QStringList& parNoms,
                              int parNumActius)
{
    if (parNumActius >= 9)
        return QStringLiteral(" ") + parCodi;
    // parTots and parNoms run in parallel: a user's name sits at the index of the code. An unknown
    // code or a blank name leaves the code alone.
    const qsizetype i = parTots.indexOf(parCodi);
    if (i >= 0 && !parNoms.value(i).trimmed().isEmpty())
        return QStringLiteral(" ") + parCodi + QStringLiteral("-") + parNoms.value(i).trimmed();
    return QStringLiteral(" ") + parCodi;
}

bool MateixFiltreTasquesCRM(const QString& parA, const QString& parB)
{
    if (parA.size() != parB.size())
        return false;
    for (const QChar c : parA)
        if (!parB.contains(c))
            return false;
    return true;
}

tKDCanviAgendaCRM CanviAgendaCRM(const QString& parVist, const QString& parAra)
{
    // The only agenda compared here is the user's own, so any change is also an own change.
    const bool canvi = parVist != parAra;
    return {canvi, canvi};
}

tKDCanviAgendaCRM CanviAgendaCRM(const QStringList& parUsuaris, const QStringList& parVistos,
                                 const QStringList& parAra, const QString& parUsuariActual)
{
    tKDCanviAgendaCRM r;
    // The three lists are matched by index; the shortest bounds the loop, so users without both
    // counters are not compared.
    const qsizetype n = std::min({parUsuaris.size(), parVistos.size(), parAra.size()});
    for (qsizetype i = 0; i < n; ++i) {
        // The own column is compared even when another has already changed, otherwise Propi would
        // be missed. The remaining users are skipped once Canviat is set.
        if (parUsuaris.at(i).trimmed() == parUsuariActual.trimmed()) {
            r.Propi = parAra.at(i) != parVistos.at(i);
            r.Canviat = r.Canviat || r.Propi;
        } else if (!r.Canviat) {
            r.Canviat = parAra.at(i) != parVistos.at(i);
        }
    }
    return r;
}

tKDMarcaCRM MarcaTascaCRM(const QString& parNumero, const QDate& parInici, const QDate& parFi,
                          const QString& parHoraFi)
{
    tKDMarcaCRM m{parNumero.trimmed(), parInici, parFi};
    // A task from 5 March 22:00 to 6 March 00:00 marks only the 5th.
    if (m.Darrer.isValid() && TextAEnter(parHoraFi.trimmed()) < 1)
        m.Darrer = m.Darrer.addDays(-1);
    return m;
}

QList<tKDMarcaCRM> CarregaMarquesMesCRM(dal::Connection& parConnexio, const QString& parUsuari, const QDate& parData)
{
    QList<tKDMarcaCRM> r;
    // The first of the month serves both limits. For March, tasks must start before 1 April and
    // end on or after 1 March, so those spanning the whole month are found too.
    const QDate primer(parData.year(), parData.month(), 1);
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT X_NUMERO, X_FECHA_I, X_FECHA_F, X_HORA_F FROM KDCRM WHERE (X_USUARIO=:pX_USUARIO) "
                                "AND (X_FECHA_I<:pX_FECHA_F) AND (X_FECHA_F>=:pX_FECHA_I) AND (X_STATUS<>:pX_STATUSR) "
                                "AND (X_STATUS<>:pX_STATUSA) ORDER BY X_NUMERO"));
    q.SetParam(QStringLiteral("pX_USUARIO"), parUsuari.trimmed());
    q.SetParam(QStringLiteral("pX_FECHA_I"), primer);
    q.SetParam(QStringLiteral("pX_FECHA_F"), primer.addMonths(1));
    q.SetParam(QStringLiteral("pX_STATUSR"), QStringLiteral("R"));
    q.SetParam(QStringLiteral("pX_STATUSA"), QStringLiteral("A"));
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next())
        r << MarcaTascaCRM(q.Value(0).toString(), q.Value(1).toDate(), q.Value(2).toDate(), q.Value(3).toString());
    q.Close();
    return r;
}

void CanviaMarcaCRM(QList<tKDMarcaCRM>& parMarques, const QString& parNumero, const QDateTime& parInici,
                    const QDateTime& parFi, const QString& parStatus, bool parVisible)
{
    // Marks hold trimmed numbers, so the search must use the trimmed one as well.
    const QString numero = parNumero.trimmed();
    auto it = std::find_if(parMarques.begin(), parMarques.end(), [&](const tKDMarcaCRM& m) { return m.Numero == numero; });
    const QString status = parStatus.trimmed();
    // Statuses R and A are the ones CarregaMarquesMesCRM leaves out; keep both places in step, or
    // a reload would show other marks than an update.
    if (!parInici.isValid() || status == QStringLiteral("R") || status == QStringLiteral("A") || !parVisible) {
        if (it != parMarques.end())
            parMarques.erase(it);
        return;
    }
    const QString hora = parFi.isValid() ? parFi.time().toString(QStringLiteral("HHmm")) : QStringLiteral("0000");
    const tKDMarcaCRM m = MarcaTascaCRM(numero, parInici.date(), parFi.isValid() ? parFi.date() : parInici.date(), hora);
    // A new mark goes to the end, so the list may no longer be ordered by number.
    if (it == parMarques.end())
        parMarques << m;
    else
        *it = m;
}

bool DiaMarcatCRM(const QList<tKDMarcaCRM>& parMarques, const QDate& parDia)
{
    for (const tKDMarcaCRM& m : parMarques)
        if (m.Primer.isValid() && parDia >= m.Primer && parDia <= m.Darrer)
            return true;
    return false;
}

tKDEditorsTascaCRM EditorsTascaCRM(bool parEdita, bool parCorrespondencia, int k, int d, int parIndexPCL)
{
    tKDEditorsTascaCRM e;
    const bool w = parEdita, corr = parCorrespondencia;
    e.Tarea = w;
    e.TareaVisible = !corr;
    e.TareaCorrespondenciaVisible = corr;
    // The number editors below build on this flag, so an absence or a correspondence task disables
    // them all.
    e.TipoDestinatario = w && !corr && k != ttarea_Ausente;
    const bool numeros = e.TipoDestinatario && !corr;
    e.NumPROVisible = d == 0;
    e.NumVENVisible = d == 1;
    e.NumPCLVisible = parIndexPCL >= 0 && d == parIndexPCL;
    e.NumPRO = numeros && e.NumPROVisible;
    e.NumVEN = numeros && e.NumVENVisible;
    e.NumPCL = numeros && e.NumPCLVisible;
    // NumCLI is the fallback: it takes any position not claimed by the other three, including -1.
    e.NumCLI = numeros && !e.NumPRO && !e.NumVEN && !e.NumPCL;
    e.NumCLIVisible = !e.NumPROVisible && !e.NumVENVisible && !e.NumPCLVisible;
    // Until a kind is chosen (k is -1), the remaining fields stay disabled, even for a user who
    // may edit.
    const bool camps = w && !corr && k != -1;
    e.Asunto = e.FechaI = e.HoraI = e.Status = e.Detalle = camps;
    e.DetalleVisible = !corr;
    // For ttarea_Correo the start stays editable while the end does not.
    e.FechaF = e.HoraF = camps && k != ttarea_Correo;
    e.HoraFVisible = !corr;
    return e;
}
