/*
 * Loads a user's unassigned and pending tasks from KDCRM as planner entries and keeps those
 * in-memory lists in step with what is stored. Rows arrive through Files as maps, ValorsDeFila
 * turns them into task values and ActualitzaAItem encodes these into an entry; ValorsDeItem takes
 * them out again when an entry is acted on. Changes that write go to the store first, then to the
 * list, then to the user's counter, so a refused write leaves list and counter alone. The rest is
 * calculation on arguments (legend, drop checks, limits, filter texts), apart from two functions
 * that store or delete a user's filters.
 */
#include "KD.Operacions.Contactes.Llistes.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Finestra_B.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

namespace {

// Both list queries select these columns, and ValorsDeFila receives the rows keyed by these names,
// so a column dropped here disappears from the task values of both lists.
const QString kColumnes = QStringLiteral(
    "X_NUMERO, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_USUARIO, X_TIP_DEST, X_NUM_PRO, X_NUM_VEN, X_NUM_PCL, "
    "X_NUM_CLI, X_TAREA, X_STATUS, X_ASUNTO, X_DETALLE");

// The hidden-kind clause: each letter of the kind table bound as a value.
QString ClausulaTasques(const QString& parFiltre, QVariantMap& parParametres)
{
    QString r;
    // The filter is cleaned first, so the numbering of the parameters follows the cleaned letters.
    // Two letters left give " AND (X_TAREA<>:pTAR0) AND (X_TAREA<>:pTAR1)"; none left gives an
    // empty clause and adds no parameter.
    const QString lletres = NetejaFiltreTasquesCRM(parFiltre);
    for (qsizetype i = 0; i < lletres.size(); ++i) {
        const QString nom = QStringLiteral("pTAR%1").arg(i);
        r += QStringLiteral(" AND (X_TAREA<>:%1)").arg(nom);
        parParametres.insert(nom, QString(lletres.at(i)));
    }
    return r;
}

// Runs a select and copies the whole result into memory, so the query is closed before the caller
// builds its entries. A query that does not open gives an empty list, the same answer as no rows.
QList<QVariantMap> Files(dal::Connection& parConnexio, const QString& parSQL, const QVariantMap& parParametres)
{
    QList<QVariantMap> r;
    dal::Query q(parConnexio, parSQL);
    for (auto it = parParametres.begin(); it != parParametres.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next()) {
        QVariantMap fila;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QVariant v = q.Value(i);
            // Keys are put in capitals so that look-ups do not depend on how the engine spells
            // column names. A value that arrives as bytes is a memo and is turned into text here,
            // so later code can treat it as a string.
            fila.insert(q.FieldName(i).toUpper(), v.typeId() == QMetaType::QByteArray ? TextMemoCRM(v) : v);
        }
        r << fila;
    }
    q.Close();
    return r;
}

// A date and an "HHMM" text as a moment (the time padded on the left to four digits).
QDateTime Moment(const QDate& parData, const QString& parHora)
{
    // Without a date there is no moment, whatever the time text says; callers get a null
    // QDateTime.
    if (!parData.isValid())
        return {};
    // "930" becomes "0930" and gives 09:30, "7" becomes "0007" and gives 00:07, and an empty text
    // gives midnight. The bounds keep QTime valid: "2475" ends as 23:59, and parts that are not
    // numbers count as 0.
    const QString h = parHora.trimmed().rightJustified(4, u'0');
    return QDateTime(parData, QTime(qBound(0, h.left(2).toInt(), 23), qBound(0, h.right(2).toInt(), 59)));
}

// Pairs each legend kind with its filter letter. The order is the order on screen, since
// DisposaLlegendaCRM walks it from left to right, and a digit as letter is what marks a definable
// kind there.
const QList<QPair<tCRMtareas, QChar>>& Llegenda()
{
    static const QList<QPair<tCRMtareas, QChar>> r{
        {ttarea_Ausente, u'A'},     {ttarea_Desplazamiento, u'D'}, {ttarea_Visita, u'V'},
        {ttarea_Telefono, u'T'},    {ttarea_Correo, u'C'},         {ttarea_Definible1, u'1'},
        {ttarea_Definible2, u'2'},  {ttarea_Definible3, u'3'},     {ttarea_Otras_Tareas, u'R'}};
    return r;
}

}  // namespace

QList<tKDPlannerItem> CarregaSenseAssignarCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                              const QString& parUsuari, const QString& parFiltre)
{
    QVariantMap p{{QStringLiteral("pX_USUARIO"), parUsuari.trimmed()}};
    // ClausulaTasques adds its parameters to p while the text is being built, so the statement
    // must be complete before p is handed to Files.
    const QString sql = QStringLiteral("SELECT ") + kColumnes
                        + QStringLiteral(" FROM KDCRM \r\nWHERE (X_USUARIO=:pX_USUARIO) AND (X_FECHA_I IS NULL) ")
                        + ClausulaTasques(parFiltre, p) + QStringLiteral("\r\n ORDER BY X_USUARIO, X_NUMERO");
    QList<tKDPlannerItem> r;
    for (const QVariantMap& f : Files(parStore.Connexio(), sql, p)) {
        tKDPlannerItem it;
        const tKDValorsTasca v = ValorsDeFila(f);
        // The task number is the entry's key; CanviaMarcaPendentsCRM later finds an entry by
        // comparing it.
        it.DBKey = v.Numero;
        ActualitzaAItem(parContext, v, it);
        r << it;
    }
    // The rows are already in memory and the query is closed, so the commit ends the read on the
    // shared company connection instead of leaving it open while the list is on screen.
    parStore.Connexio().Commit();
    return r;
}

QList<tKDPlannerItem> CarregaPendentsCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                         const QString& parUsuari, const QDate& parDataTreball,
                                         const QString& parFiltre)
{
    // Both pending statuses are bound, "P" and "V" (with alarm). The date test is strict: a task
    // starting on the working day itself is not yet in this list, the same limit that
    // CanviaMarcaPendentsCRM applies.
    QVariantMap p{{QStringLiteral("pX_USUARIO"), parUsuari.trimmed()},
                  {QStringLiteral("pX_STATUSP"), QStringLiteral("P")},
                  {QStringLiteral("pX_STATUSV"), QStringLiteral("V")},
                  {QStringLiteral("pX_FECHA_I"), parDataTreball}};
    const QString sql =
        QStringLiteral("SELECT ") + kColumnes
        + QStringLiteral(" FROM KDCRM \r\nWHERE (X_USUARIO=:pX_USUARIO) AND ((X_STATUS=:pX_STATUSP) OR "
                         "(X_STATUS=:pX_STATUSV)) AND (NOT (X_FECHA_I IS NULL)) AND (X_FECHA_I<:pX_FECHA_I) ")
        + ClausulaTasques(parFiltre, p) + QStringLiteral("\r\n ORDER BY X_USUARIO, X_FECHA_I, X_HORA_I, X_TAREA, X_STATUS");
    // The caller's context is constant, so a copy carries the flag that makes ActualitzaAItem
    // encode for the pending list.
    tKDContextItems c = parContext;
    c.LlistaPendents = true;
    QList<tKDPlannerItem> r;
    for (const QVariantMap& f : Files(parStore.Connexio(), sql, p)) {
        tKDPlannerItem it;
        const tKDValorsTasca v = ValorsDeFila(f);
        it.DBKey = v.Numero;
        it.ItemRealStartTime = Moment(v.FechaI, v.HoraI);
        // Mail and correspondence do not use their end columns here: one starting at 10:00 ends at
        // 10:01. Other kinds take the stored end, which is null when there is no end date.
        it.ItemRealEndTime = (v.Tarea == u"C" || v.Tarea == u"O") ? it.ItemRealStartTime.addSecs(60)
                                                                  : Moment(v.FechaF, v.HoraF);
        ActualitzaAItem(c, v, it);
        r << it;
    }
    // Hours typed without their leading zero sort as text: the list keeps the moments' order.
    std::stable_sort(r.begin(), r.end(), [](const tKDPlannerItem& a, const tKDPlannerItem& b) {
        // In text order "1000" comes before "930", while as moments 09:30 comes before 10:00. The
        // sort is stable, so entries with the same moment keep the order the query gave them.
        // CanviaMarcaPendentsCRM needs the list in this order to find where to insert.
        return a.ItemRealStartTime < b.ItemRealStartTime;
    });
    parStore.Connexio().Commit();
    return r;
}

tKDResultatLlistaCRM PosaStatusEntradaCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                          QList<tKDPlannerItem>& parLlista, int parIndex, const QString& parStatus)
{
    if (parIndex < 0 || parIndex >= parLlista.size())
        return tKDResultatLlistaCRM::SenseEntrada;
    // The values are copied out before anything changes, because the number and user are still
    // needed after the entry may have been removed.
    tKDValorsTasca v = ValorsDeItem(parLlista[parIndex]);
    // The toggle looks at the entry's present status: "P" becomes "V", and whatever else it holds
    // becomes "P".
    const QString nou = parStatus == u"VP" ? (v.Status == u"P" ? QStringLiteral("V") : QStringLiteral("P")) : parStatus;
    // The letter is checked before the store is called, so an unknown status never reaches the
    // table. Either refusal returns before the list, the counter or the alarm is touched.
    if (!QStringList{QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("R")}.contains(nou)
        || !parStore.KDCRMActualitzaStatusRegistreCRM(v.Numero, nou))
        return tKDResultatLlistaCRM::Error;
    v.Status = nou;
    if (nou == u"R" || nou == u"A") {
        parLlista.removeAt(parIndex);
    } else {
        ActualitzaAItem(parContext, v, parLlista[parIndex]);
    }
    IncrementaContadorCRM(parStore.Thread(), v.Usuario);
    // Comes after the write because the alarm is reviewed by task number alone, so the new status
    // must already be stored.
    RevisaAlarmaTascaCRM(parStore.Thread(), v.Numero);
    return tKDResultatLlistaCRM::Fet;
}

tKDResultatLlistaCRM EsborraEntradaCRM(tKDCRMF_B& parStore, QList<tKDPlannerItem>& parLlista, int parIndex)
{
    if (parIndex < 0 || parIndex >= parLlista.size())
        return tKDResultatLlistaCRM::SenseEntrada;
    const tKDValorsTasca v = ValorsDeItem(parLlista[parIndex]);
    if (!parStore.KDCRMEsborraRegistreCRM(v.Numero))
        return tKDResultatLlistaCRM::Error;
    parLlista.removeAt(parIndex);
    IncrementaContadorCRM(parStore.Thread(), v.Usuario);
    return tKDResultatLlistaCRM::Fet;
}

tKDResultatLlistaCRM DesassignaTascaCRM(tKDCRMF_B& parStore, const tKDContextItems& parContext,
                                        QList<tKDPlannerItem>& parSenseAssignar, const tKDValorsTasca& parValors,
                                        const QString& parUsuari)
{
    // The store clears dates and hours and sets the user in one statement; the lines below repeat
    // the same changes on a copy, so the new entry shows what is now stored without reading it
    // again.
    if (!parStore.KDCRMActualitzaItemSenseAssignarRegistreCRM(parValors.Numero, parUsuari))
        return tKDResultatLlistaCRM::Error;
    tKDValorsTasca v = parValors;
    v.Usuario = parUsuari.trimmed();
    v.FechaI = v.FechaF = QDate();
    v.HoraI.clear();
    v.HoraF.clear();
    tKDPlannerItem it;
    it.DBKey = v.Numero;
    ActualitzaAItem(parContext, v, it);
    // Appended without looking for an entry with the same number, so the task must not already be
    // in this list.
    parSenseAssignar << it;
    IncrementaContadorCRM(parStore.Thread(), v.Usuario);
    // The former user's agenda loses the task, so that counter moves too. From user A to user B
    // both counters go up; from A to A, or from a blank user, only the new user's does, and only
    // once.
    if (!parValors.Usuario.trimmed().isEmpty() && parValors.Usuario.trimmed() != v.Usuario)
        IncrementaContadorCRM(parStore.Thread(), parValors.Usuario);
    RevisaAlarmaTascaCRM(parStore.Thread(), v.Numero);
    return tKDResultatLlistaCRM::Fet;
}

void CanviaMarcaPendentsCRM(QList<tKDPlannerItem>& parLlista, const tKDContextItems& parContext,
                            const tKDValorsTasca& parValors, const QDateTime& parInici, const QDateTime& parFi,
                            const QDate& parDataTreball, const QString& parUsuariLlista)
{
    Q_UNUSED(parFi);
    // Gives the position of the first entry with the task's number, or -1. Both sides are trimmed,
    // since numbers as text may carry padding.
    auto troba = [&] {
        for (int i = 0; i < parLlista.size(); ++i)
            if (parLlista[i].DBKey.trimmed() == parValors.Numero.trimmed())
                return i;
        return -1;
    };
    // Tells whether the task has no place in the list. With a working day of the 10th, a start on
    // the 10th at 08:00 is out and one on the 9th at 23:00 is in. A blank list user switches the
    // user test off.
    const bool fora = !parInici.isValid() || parInici.date() >= parDataTreball || parValors.Status == u"R"
                      || parValors.Status == u"A"
                      || (!parUsuariLlista.trimmed().isEmpty() && parValors.Usuario.trimmed() != parUsuariLlista.trimmed());
    int i = troba();
    if (fora) {
        if (i >= 0)
            parLlista.removeAt(i);
        return;
    }
    tKDContextItems c = parContext;
    c.LlistaPendents = true;
    tKDValorsTasca v = parValors;
    v.FechaI = parInici.date();
    if (i >= 0) {
        // An unchanged start means an unchanged place, so the entry can be re-encoded where it
        // stands. With another start it is taken out first, and the search below then runs on a
        // list that no longer holds it.
        if (parLlista[i].ItemRealStartTime == parInici) {
            ActualitzaAItem(c, v, parLlista[i]);
            return;
        }
        parLlista.removeAt(i);
    }
    tKDPlannerItem it;
    it.DBKey = v.Numero;
    it.ItemRealStartTime = parInici;
    it.ItemRealEndTime = parFi;
    ActualitzaAItem(c, v, it);
    // Defaults to the end of the list. The search stops at the first entry that starts strictly
    // later, so a task with the same start as others goes after them: 09:00 into 08:00, 09:00,
    // 10:00 lands at index 2.
    int lloc = int(parLlista.size());
    for (int k = 0; k < parLlista.size(); ++k)
        if (parLlista[k].ItemRealStartTime > parInici) {
            lloc = k;
            break;
        }
    parLlista.insert(lloc, it);
}

QChar LletraTascaLlegendaCRM(tCRMtareas parTipus)
{
    for (const auto& e : Llegenda())
        if (e.first == parTipus)
            return e.second;
    // Kinds outside the legend table, correspondence among them, get the letter of correspondence.
    return u'O';
}

int IndexComboTascaCRM(tCRMtareas parTipus)
{
    switch (parTipus) {
    case ttarea_Ausente: return 0;
    case ttarea_Desplazamiento: return 1;
    case ttarea_Telefono: return 3;
    case ttarea_Correo: return 4;
    case ttarea_Definible1: return IndexTascaDefinible1;
    case ttarea_Definible2: return IndexTascaDefinible2;
    case ttarea_Definible3: return IndexTascaDefinible3;
    case ttarea_Otras_Tareas: return IndexTascaAltres;
    // Visit has no case of its own and gets position 2 here, as does a kind not listed above.
    default: return 2;
    }
}

tKDDisposicioLlegendaCRM DisposaLlegendaCRM(int parAmple, const QString& parDefinibles, const QString& parFiltre)
{
    tKDDisposicioLlegendaCRM r;
    const QString filtre = parFiltre.toUpper();
    int n = 0;
    for (const auto& e : Llegenda()) {
        tKDEntradaLlegendaCRM en;
        en.Tipus = e.first;
        en.Lletra = e.second;
        const bool definible = e.second.isDigit();
        // A definable kind needs its digit in parDefinibles as well as being absent from the
        // filter; the fixed kinds depend on the filter alone. The filter was put in capitals to
        // match the table's letters.
        en.Visible = (!definible || parDefinibles.contains(e.second)) && !filtre.contains(e.second);
        if (en.Visible)
            ++n;
        r.Entrades << en;
    }
    // Returning here also protects the divisions by n below, which need at least one shown entry.
    r.TotesFiltrades = n == 0;
    if (r.TotesFiltrades) {
        for (auto& en : r.Entrades)
            en.Visible = false;
        return r;
    }
    // With parAmple 659 and nine shown entries, 600 pixels are shared: 600 / 9 gives 66, less the
    // gap of 6 makes 60 wide, and the remainder of 6 makes the last one 66. The lower bounds of 0
    // keep a narrow panel from giving negative widths.
    const int ample = qMax(0, parAmple - 59);
    const int w = qMax(0, ample / n - 6);
    const int resta = ample % n;
    int x = 46;
    int k = 0;
    for (auto& en : r.Entrades) {
        // Set before the visibility test, so a hidden entry keeps width 0 and the position of the
        // next shown one; x does not advance for it.
        en.Left = x;
        if (!en.Visible)
            continue;
        ++k;
        en.Width = w + (k == n ? resta : 0);
        x += en.Width + 6;
    }
    return r;
}

bool AcceptaDeixarAgendaCRM(const QDate& parDia, int parExercici, QChar parLletra, const QString& parFiltre,
                            bool parAltresUsuaris, const QString& parUsuariColumna, const QString& parUsuariActual,
                            bool parDretTotalAltres)
{
    // With a company year Y, a day in Y-1 is accepted and one in Y-2 is not. Year 0 lifts this
    // limit, but an invalid day is refused in either case.
    if (!parDia.isValid() || (parExercici > 0 && parDia.year() < parExercici - 1))
        return false;
    // A null letter means that what is dragged is not a legend kind, so the filter has no say.
    if (!parLletra.isNull() && parFiltre.toUpper().contains(parLletra))
        return false;
    if (parAltresUsuaris && !parDretTotalAltres && parUsuariColumna.trimmed() != parUsuariActual.trimmed())
        return false;
    return true;
}

bool DretAgendaCRM(const tKDDretsAgendaCRM& parDrets, bool parAltresUsuaris, const QString& parUsuariColumna,
                   const QString& parUsuariActual, bool parAmbAlta)
{
    // Full right over the agenda is a precondition for everything below; the rights over other
    // users cannot replace it.
    if (!parDrets.TotalAgenda)
        return false;
    if (!parAltresUsuaris || parDrets.TotalAltres)
        return true;
    const QString columna = parUsuariColumna.trimmed();
    // The blank test keeps a column without a user from matching a blank logged-in user. The right
    // to add for others counts only when the caller asks about inserting.
    return (!columna.isEmpty() && columna == parUsuariActual.trimmed()) || (parAmbAlta && parDrets.AltaAltres);
}

bool SplitterVertPotCanviarCRM(int parMida) { return parMida >= 624 && parMida <= 803; }
bool SplitterHorzRightTopPotCanviarCRM(int parMida) { return parMida > 170; }
bool SplitterHorzRightBottomPotCanviarCRM(int parMida) { return parMida > 100; }
// Both limits are exclusive and the upper one is a whole-number division: a panel 600 high gives
// 400, so 168 to 399 is accepted. Up to a height of 253 the two limits leave no accepted size.
bool SplitterHorzLeftPotCanviarCRM(int parMida, int parAltPanell) { return parMida > 167 && parMida < parAltPanell * 2 / 3; }

int PasEscalaAgendaCRM(int parEscala, int parPas)
{
    // Only the sign of parPas counts, so a large step still moves the scale by one. At a limit, or
    // with step 0, the scale comes back unchanged.
    if (parPas > 0 && parEscala < EscalaMaximaAgendaCRM)
        return parEscala + 1;
    if (parPas < 0 && parEscala > EscalaMinimaAgendaCRM)
        return parEscala - 1;
    return parEscala;
}

void CommutaLletraFiltreCRM(QString& parFiltre, QChar parLletra)
{
    // The search is case-sensitive. Toggling a letter twice keeps the set but can change the
    // order: "AV" without "A" is "V", and with it again "VA".
    const qsizetype i = parFiltre.indexOf(parLletra);
    if (i < 0)
        parFiltre += parLletra;
    else
        parFiltre.remove(i, 1);
}

QString TextFiltreAltresUsuarisCRM(const QStringList& parUsuaris)
{
    QString r;
    // Every code gets its closing bar, the last one too, because LlistaFiltreAltresUsuarisCRM
    // reads only pieces that end in one.
    for (const QString& u : parUsuaris)
        r += u.trimmed() + u'|';
    return r;
}

QStringList LlistaFiltreAltresUsuarisCRM(const QString& parText)
{
    QStringList r;
    QString resta = parText;
    // Each pass cuts the text past its first bar, so the loop ends when no bar is left. "A| |B"
    // gives only A: the middle piece is blank and B has no closing bar.
    for (qsizetype i = resta.indexOf(u'|'); i >= 0; i = resta.indexOf(u'|')) {
        const QString tros = resta.left(i).trimmed();
        if (!tros.isEmpty())
            r << tros;
        resta = resta.mid(i + 1).trimmed();
    }
    return r;
}

bool LlistesIgualsCRM(const QStringList& parA, const QStringList& parB)
{
    if (parA.size() != parB.size())
        return false;
    for (qsizetype i = 0; i < parA.size(); ++i)
        if (parA[i].trimmed() != parB[i].trimmed())
            return false;
    return true;
}

QStringList AplicaFiltreUsuarisConfigCRM(tZ72DadesDeThread& parThread, const QString& parUsuari,
                                         const QString& parFiltreAltresUsuaris, const QStringList& parTots)
{
    const QStringList llista = LlistaFiltreAltresUsuarisCRM(parFiltreAltresUsuaris);
    // The comparison minds the order: with the full list A, B, the text "A|B|" deletes the stored
    // choice, while "B|A|" is stored as a choice of its own.
    if (LlistesIgualsCRM(llista, parTots))
        EsborraFiltreUsuarisCRM(parThread, parUsuari);
    else
        GravaFiltreUsuarisCRM(parThread, parUsuari, llista);
    return llista;
}

bool AplicaFiltreTasquesConfigCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QString& parNou,
                                  const QString& parActual)
{
    // Compared with the text as given, before cleaning. The filter is stored or deleted whether or
    // not it changed; the answer only tells the caller if the shown tasks differ.
    const bool canvi = !MateixFiltreTasquesCRM(parNou, parActual);
    const QString filtre = NetejaFiltreTasquesCRM(parNou.trimmed().toUpper());
    if (filtre.isEmpty())
        EsborraFiltreTasquesCRM(parThread, parUsuari);
    else
        GravaFiltreTasquesCRM(parThread, parUsuari, filtre);
    return canvi;
}
