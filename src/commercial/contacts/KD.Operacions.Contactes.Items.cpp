/*
 * Turns a KDCRM task into a planner item and back, and writes planner changes to the store.
 * Codifica renders subject and detail as escaped HTML and appends hidden lines with the record
 * values; ValorsDeItem reads them back, so the item's own text is the state both directions share.
 * The write-back class decodes the item, calls the store, and only after a successful write lets
 * the item, the calendar marks and the user counters change. The month grid at the end is plain
 * date arithmetic.
 */
#include "KD.Operacions.Contactes.Items.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Util.Dates.h"

namespace {

const QString kFi = QStringLiteral("#-->");

QString Prefix(const char* parNom) { return QStringLiteral("<!--#") + QLatin1String(parNom) + u'='; }

// Visible text and hidden values are escaped, so neither can pose as a hidden line nor end one.
QString Escapa(const QString& parText)
{
    QString r = parText.toHtmlEscaped();
    r.replace(u'#', QStringLiteral("&#35;"));
    return r;
}

// Undoes Escapa. The ampersand has to come last: a typed &lt; is stored as &amp;lt;, and restoring
// the ampersand first would leave &lt; for a later step to turn into an angle bracket the user
// never typed.
QString Desescapa(QString parText)
{
    parText.replace(QStringLiteral("&#35;"), QStringLiteral("#"));
    parText.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    parText.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    parText.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    parText.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    parText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return parText;
}

bool EsLiniaOculta(const QString& parLinia)
{
    return parLinia.startsWith(QStringLiteral("<!--#")) && parLinia.endsWith(kFi);
}

// First index of the hidden block the encoder wrote at the end of the text.
qsizetype IniciBlocOcult(const QStringList& parText)
{
    // Walks back from the end and stops at the first line that is not hidden: 2 for a task with a
    // detail line, 1 for one without, and the list size when nothing is hidden.
    qsizetype i = parText.size();
    while (i > 0 && EsLiniaOculta(parText.at(i - 1)))
        --i;
    return i;
}

QString LlegeixCamp(const tKDPlannerItem& parItem, const char* parNom, bool& parTrobat)
{
    const QString prefix = Prefix(parNom);
    for (qsizetype i = IniciBlocOcult(parItem.Text); i < parItem.Text.size(); ++i) {
        const QString& l = parItem.Text.at(i);
        if (l.startsWith(prefix)) {
            parTrobat = true;
            return Desescapa(l.mid(prefix.size(), l.size() - prefix.size() - kFi.size()));
        }
    }
    parTrobat = false;
    return {};
}

QString Camp(const tKDPlannerItem& parItem, const char* parNom)
{
    bool trobat = false;
    return LlegeixCamp(parItem, parNom, trobat);
}

QString Oculta(const char* parNom, const QString& parValor) { return Prefix(parNom) + Escapa(parValor) + kFi; }

QString Text(const QVariant& parValor) { return parValor.isNull() ? QString() : parValor.toString(); }

int TextAEnter(const QString& parText)
{
    bool ok = false;
    const int n = parText.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Padding on the left makes 930 read as 0930, so 09:30; blank text becomes 0000, midnight. Hours
// and minutes are clamped, so 2475 gives 23:59 rather than an invalid time. Without a valid date
// the result is null.
QDateTime Moment(const QDate& parData, const QString& parHora)
{
    if (!parData.isValid())
        return {};
    const QString h = parHora.trimmed().rightJustified(4, u'0');
    return QDateTime(parData, QTime(qBound(0, TextAEnter(h.left(2)), 23), qBound(0, TextAEnter(h.right(2)), 59)));
}

void Codifica(const tKDContextItems& parContext, const tKDValorsTasca& v, tKDPlannerItem& parItem)
{
    parItem.Text.clear();
    parItem.CaptionText = v.Asunto;
    const int k = DonaTipusTascaCRM(v.Tarea);
    QString linia0 = QStringLiteral("<B>") + Escapa(v.Asunto) + QStringLiteral("</B><BR>");
    const int imatge = ImatgeStatusCRM(v.Status, v.Tarea, parContext.NumImatgesInici);
    if (imatge >= 0)
        linia0.prepend(QStringLiteral("<IMG src=\"idx:%1\" align=\"top\">").arg(imatge));
    parItem.Text << linia0;
    if (k != ttarea_Correspondencia)
        parItem.Text << Escapa(v.Detalle);
    parItem.Text << Oculta("fechainicial", FormataDataCurta(v.FechaI)) << Oculta("usuario", v.Usuario)
                 << Oculta("tarea", v.Tarea);
    if (!v.TipoDestinatario.trimmed().isEmpty()) {
        parItem.Text << Oculta("tipodestinatario", v.TipoDestinatario);
        if (!v.Destinatario.trimmed().isEmpty())
            parItem.Text << Oculta("destinatario", v.Destinatario);
    }
    parItem.Text << Oculta("status", v.Status);
    if (parContext.LlistaPendents && !parItem.Text.isEmpty())
        parItem.Text[0].prepend(FormataDataCurta(v.FechaI).left(5) + u' ');
    // Without the total right nothing can be moved. With it, on the other users' tab, a missing
    // right over others still lets the current user move tasks of their own.
    bool permes = parContext.DretTotalAgenda;
    if (permes && parContext.PestanyaAltresUsuaris && !parContext.DretTotalAltresUsuaris)
        permes = v.Usuario.trimmed() == parContext.UsuariActual.trimmed();
    // Both flags must be set before PosaColorsItem, whose flashing rule reads FixedPos. An item
    // that cannot move cannot be resized either; kinds O and C may move but keep their size.
    parItem.FixedPos = v.Status == u"R" || v.Status == u"A" || !permes;
    parItem.FixedSize = parItem.FixedPos || v.Tarea == u"O" || v.Tarea == u"C";
    PosaColorsItem(parContext, k, v.Status, parItem);
    parItem.Tag = v.Tarea == u"O" ? -1 : 0;
}

}  // namespace

QString HoraCRM(const QDateTime& parMoment)
{
    return QStringLiteral("%1%2")
        .arg(parMoment.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(parMoment.time().minute(), 2, 10, QLatin1Char('0'));
}

bool EsItemTotElDiaCRM(const tKDPlannerItem& parItem, QDate* parPrimer, QDate* parDarrer)
{
    const QDateTime& i = parItem.ItemRealStartTime;
    const QDateTime& f = parItem.ItemRealEndTime;
    if (!i.isValid() || !f.isValid() || f <= i || i.time().hour() != 0 || i.time().minute() != 0)
        return false;
    // An end at 00:00 belongs to the day before: from day 3 at 00:00 to day 5 at 00:00 fills days
    // 3 and 4, the same as ending on day 4 at 23:59.
    QDate darrer;
    if (f.time().hour() == 23 && f.time().minute() == 59)
        darrer = f.date();
    else if (f.time().hour() == 0 && f.time().minute() == 0)
        darrer = f.date().addDays(-1);
    else
        return false;
    if (darrer < i.date())
        return false;
    if (parPrimer)
        *parPrimer = i.date();
    if (parDarrer)
        *parDarrer = darrer;
    return true;
}

// R and A take their picture by kind: with parNumImatgesInici 3 and kind index 2, R gives 5 and A
// gives 15. V has picture 0 for every kind.
int ImatgeStatusCRM(const QString& parStatus, const QString& parTarea, int parNumImatgesInici)
{
    const int k = DonaTipusTascaCRM(parTarea);
    if (parStatus == u"V")
        return 0;
    if (parStatus == u"R")
        return parNumImatgesInici + k;
    if (parStatus == u"A")
        return parNumImatgesInici + k + 10;
    return -1;
}

// R and A items do not flash once Codifica has marked them fixed. Only the start is compared, so
// the rule stays true after the item's end, until the day changes.
bool ItemHaDeParpellejar(const tKDPlannerItem& parItem, const QDateTime& parAra)
{
    return !parItem.FixedPos && parItem.ItemRealStartTime.isValid()
           && parItem.ItemRealStartTime.date() == parAra.date() && parAra >= parItem.ItemRealStartTime;
}

void PosaColorsItem(const tKDContextItems& parContext, int parTipus, const QString& parStatus, tKDPlannerItem& parItem)
{
    if (parStatus != u"R" && parStatus != u"A") {
        parItem.Color = EnfosqueixColor(DonaColorTascaCRM(parTipus), -150);
        parItem.ColorTo = EnfosqueixColor(parItem.Color, -50);
    } else {
        parItem.Color = parItem.ColorTo = 0xEDF5F6;
    }
    parItem.SelectColor = parItem.Color;
    parItem.SelectColorTo = parItem.ColorTo;
    parItem.TrackColor = parItem.TrackSelectColor = DonaColorSeleccio();
    parItem.Flashing = ItemHaDeParpellejar(parItem, parContext.Ara.isValid() ? parContext.Ara : QDateTime::currentDateTime());
}

tKDValorsTasca ValorsDeFila(const QVariantMap& parFila)
{
    tKDValorsTasca v;
    v.Numero = Text(parFila.value(QStringLiteral("X_NUMERO"))).trimmed();
    v.FechaI = parFila.value(QStringLiteral("X_FECHA_I")).toDate();
    v.HoraI = Text(parFila.value(QStringLiteral("X_HORA_I")));
    v.FechaF = parFila.value(QStringLiteral("X_FECHA_F")).toDate();
    v.HoraF = Text(parFila.value(QStringLiteral("X_HORA_F")));
    v.Usuario = Text(parFila.value(QStringLiteral("X_USUARIO"))).trimmed();
    v.Tarea = Text(parFila.value(QStringLiteral("X_TAREA"))).trimmed();
    v.TipoDestinatario = Text(parFila.value(QStringLiteral("X_TIP_DEST"))).trimmed();
    v.Status = Text(parFila.value(QStringLiteral("X_STATUS"))).trimmed();
    v.Asunto = Text(parFila.value(QStringLiteral("X_ASUNTO"))).trimmed();
    v.Detalle = TextMemoCRM(parFila.value(QStringLiteral("X_DETALLE")));
    // The kind's first letter picks the column: P reads X_NUM_PRO, for instance. A blank or
    // unknown kind picks none and leaves the addressee empty.
    const QString columna = [&] {
        switch (v.TipoDestinatario.isEmpty() ? u' ' : v.TipoDestinatario.at(0).unicode()) {
        case u'C': return QStringLiteral("X_NUM_CLI");
        case u'L': return QStringLiteral("X_NUM_PCL");
        case u'P': return QStringLiteral("X_NUM_PRO");
        case u'V': return QStringLiteral("X_NUM_VEN");
        default: return QString();
        }
    }();
    if (!columna.isEmpty())
        v.Destinatario = Text(parFila.value(columna)).trimmed();
    return v;
}

void DBCampsAItem(const tKDContextItems& parContext, const QVariantMap& parFila, tKDPlannerItem& parItem)
{
    const tKDValorsTasca v = ValorsDeFila(parFila);
    parItem.DBKey = v.Numero;
    // The result set's ready-made moments win; one that is missing or invalid is composed from the
    // task's own date and hour. Both must be in place before Codifica, as flashing depends on the
    // start.
    const QDateTime inici = parFila.value(QStringLiteral("STARTTIME")).toDateTime();
    parItem.ItemRealStartTime = inici.isValid() ? inici : Moment(v.FechaI, v.HoraI);
    const QDateTime fi = parFila.value(QStringLiteral("ENDTIME")).toDateTime();
    parItem.ItemRealEndTime = fi.isValid() ? fi : Moment(v.FechaF, v.HoraF);
    Codifica(parContext, v, parItem);
}

void ActualitzaAItem(const tKDContextItems& parContext, const tKDValorsTasca& parValors, tKDPlannerItem& parItem)
{
    Codifica(parContext, parValors, parItem);
}

QDate ObteFechaInicial_DeItem(const tKDPlannerItem& parItem)
{
    bool trobat = false;
    const QString t = LlegeixCamp(parItem, "fechainicial", trobat);
    if (!trobat)
        return {};
    return DataDeTextOAvui(t).date();
}

QString ObteUsuario_DeItem(const tKDPlannerItem& parItem) { return Camp(parItem, "usuario"); }
QString ObteTarea_DeItem(const tKDPlannerItem& parItem) { return Camp(parItem, "tarea"); }
QString ObteTipoDestinatario_DeItem(const tKDPlannerItem& parItem) { return Camp(parItem, "tipodestinatario"); }
QString ObteDestinatario_DeItem(const tKDPlannerItem& parItem) { return Camp(parItem, "destinatario"); }
QString ObteStatus_DeItem(const tKDPlannerItem& parItem) { return Camp(parItem, "status"); }
QString ObteAsunto_DeItem(const tKDPlannerItem& parItem) { return parItem.CaptionText; }

QString ObteDetalle_DeItem(const tKDPlannerItem& parItem)
{
    // For correspondence the hidden block already starts at index 1, so the second test keeps a
    // hidden line from being returned as the detail.
    if (parItem.Text.size() < 2 || IniciBlocOcult(parItem.Text) < 2)
        return {};
    return Desescapa(parItem.Text.at(1));
}

// Real times take precedence over the hidden start date, which is only a fallback. The end exists
// solely in ItemRealEndTime, so without it the end date and hour stay empty.
tKDValorsTasca ValorsDeItem(const tKDPlannerItem& parItem)
{
    tKDValorsTasca v;
    v.Numero = parItem.DBKey;
    v.FechaI = ObteFechaInicial_DeItem(parItem);
    v.Usuario = ObteUsuario_DeItem(parItem);
    v.Tarea = ObteTarea_DeItem(parItem);
    v.TipoDestinatario = ObteTipoDestinatario_DeItem(parItem);
    v.Destinatario = ObteDestinatario_DeItem(parItem);
    v.Status = ObteStatus_DeItem(parItem);
    v.Asunto = ObteAsunto_DeItem(parItem);
    v.Detalle = ObteDetalle_DeItem(parItem);
    if (parItem.ItemRealStartTime.isValid()) {
        v.HoraI = HoraCRM(parItem.ItemRealStartTime);
        v.FechaI = parItem.ItemRealStartTime.date();
    }
    if (parItem.ItemRealEndTime.isValid()) {
        v.FechaF = parItem.ItemRealEndTime.date();
        v.HoraF = HoraCRM(parItem.ItemRealEndTime);
    }
    return v;
}

QString HtmlItem(const tKDPlannerItem& parItem)
{
    QString html;
    for (const QString& l : parItem.Text)
        html += l;
    // HTML treats a newline as plain space, so breaks typed in the detail become BR here; the
    // item's own text keeps its newlines for ObteDetalle_DeItem.
    html.replace(u'\n', QStringLiteral("<BR>"));
    return html;
}

tKDEscripturaPlanner::tKDEscripturaPlanner(tKDCRMF_B& parStore, tZ72DadesDeThread& parThread)
    : fStore(parStore), fThread(parThread)
{
}

void tKDEscripturaPlanner::Error(int parText)
{
    if (OnError)
        OnError(parText);
}

bool tKDEscripturaPlanner::EscriuItem(const tKDContextItems& parContext, tKDPlannerItem& parItem,
                                      const QDateTime& parInici, const QDateTime& parFi, const QString& parUsuari)
{
    // A call arriving while a write is under way returns false without a message, as does one for
    // an item without key or with a null start.
    if (fActualitzant || parItem.DBKey.trimmed().isEmpty() || !parInici.isValid())
        return false;
    fActualitzant = true;
    tKDValorsTasca v = ValorsDeItem(parItem);
    const QString anterior = v.Usuario;
    const QString usuari = parUsuari.trimmed().isEmpty() ? anterior : parUsuari.trimmed();
    const bool puntual = v.Tarea == u"C" || v.Tarea == u"O";
    const QDateTime inici(parInici.date(), QTime(parInici.time().hour(), parInici.time().minute()));
    const QDateTime fi = puntual ? inici : QDateTime(parFi.date(), QTime(parFi.time().hour(), parFi.time().minute()));
    const QString horaI = HoraCRM(inici);
    const QString horaF = HoraCRM(fi);
    // An end before the start never reaches the store, as the && stops there, yet it is reported
    // like a failed write.
    const bool ok = fi >= inici
                    && fStore.KDCRMActualitzaRegistreCRM(v.Numero, inici.date(), horaI, fi.date(), horaF, usuari);
    fActualitzant = false;
    if (!ok) {
        Error(TextErrorGravarTascaCRM);
        return false;
    }
    v.Usuario = usuari;
    v.FechaI = inici.date();
    v.HoraI = horaI;
    v.FechaF = fi.date();
    v.HoraF = horaF;
    // The item's times change before re-encoding, for the flashing rule. A mail at 10:15 is stored
    // as 10:15 to 10:15 but ends at 10:16 in the item; the calendar marks get the stored end.
    parItem.ItemRealStartTime = inici;
    // Mail and correspondence are shown one minute long.
    parItem.ItemRealEndTime = puntual ? inici.addSecs(60) : fi;
    tKDContextItems context = parContext;
    ActualitzaAItem(context, v, parItem);
    if (OnCanviaMarca)
        OnCanviaMarca(v, inici, fi);
    IncrementaContadorCRM(fThread, usuari);
    if (OnCarregaIDUsuari)
        OnCarregaIDUsuari(usuari);
    if (!anterior.isEmpty() && anterior != usuari) {
        IncrementaContadorCRM(fThread, anterior);
        if (OnCarregaIDUsuari)
            OnCarregaIDUsuari(anterior);
    }
    RevisaAlarmaTascaCRM(fThread, v.Numero);
    return true;
}

bool tKDEscripturaPlanner::EsborraItem(const tKDPlannerItem& parItem)
{
    if (fActualitzant || parItem.DBKey.trimmed().isEmpty())
        return false;
    fActualitzant = true;
    tKDValorsTasca v = ValorsDeItem(parItem);
    const bool ok = fStore.KDCRMEsborraRegistreCRM(v.Numero);
    fActualitzant = false;
    if (!ok) {
        Error(TextErrorEsborrarTascaCRM);
        return false;
    }
    // The user is saved before being cleared: an empty user with null moments tells the marks to
    // go, while the counter still needs the name.
    const QString usuari = v.Usuario;
    v.Usuario.clear();
    v.TipoDestinatario.clear();
    v.Destinatario.clear();
    if (OnCanviaMarca)
        OnCanviaMarca(v, {}, {});
    IncrementaContadorCRM(fThread, usuari);
    if (OnCarregaIDUsuari)
        OnCarregaIDUsuari(usuari);
    return true;
}

bool tKDEscripturaPlanner::CanviaStatus(const tKDContextItems& parContext, tKDPlannerItem& parItem,
                                        const QString& parStatus)
{
    if (fActualitzant || parItem.DBKey.trimmed().isEmpty())
        return false;
    tKDValorsTasca v = ValorsDeItem(parItem);
    // VP turns P into V and every other status into P, so an R or A item becomes pending again.
    const QString nou = parStatus == u"VP" ? (v.Status == u"P" ? QStringLiteral("V") : QStringLiteral("P")) : parStatus;
    fActualitzant = true;
    // Only the four statuses are written; anything else is refused like a failed write.
    const bool ok = QStringList{QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("R")}.contains(nou)
                    && fStore.KDCRMActualitzaStatusRegistreCRM(v.Numero, nou);
    fActualitzant = false;
    if (!ok) {
        Error(TextErrorGravarTascaCRM);
        return false;
    }
    // The new status must be in v before encoding, because picture, colours and movability follow
    // from it: changing to A fixes the item and stops its flashing.
    v.Status = nou;
    ActualitzaAItem(parContext, v, parItem);
    if (OnCanviaMarca)
        OnCanviaMarca(v, parItem.ItemRealStartTime, parItem.ItemRealEndTime);
    IncrementaContadorCRM(fThread, v.Usuario);
    if (OnCarregaIDUsuari)
        OnCarregaIDUsuari(v.Usuario);
    RevisaAlarmaTascaCRM(fThread, v.Numero);
    return true;
}

// Mes is declared before PrimerDia and so is initialised first, which the second initialiser
// depends on. If the month starts on a Wednesday, dayOfWeek is 3 and adding -2 days leads back to
// Monday.
tKDGraellaMes::tKDGraellaMes(const QDate& parData)
    : Mes(parData.year(), parData.month(), 1), PrimerDia(Mes.addDays(1 - Mes.dayOfWeek()))
{
}

int tKDGraellaMes::FilaDe(const QDate& parData) const
{
    const qint64 d = PrimerDia.daysTo(parData);
    // Negative distances need their own test, because integer division would turn -3 / 7 into row
    // 0. Accepted distances run from 0 to 41, the last falling in row 5.
    return d < 0 || d >= Files * 7 ? -1 : int(d / 7);
}

int tKDGraellaMes::EtiquetaSetmana(int parFila) const { return DiaCela(parFila, 0).weekNumber(); }

bool tKDGraellaMes::AcceptaMoviment(const QDateTime& parInici, const QDateTime& parFi) const
{
    const QDate mesFi(parFi.date().year(), parFi.date().month(), 1);
    const QDate mesInici(parInici.date().year(), parInici.date().month(), 1);
    return parFi >= parInici && mesFi >= Mes && mesInici <= Mes;
}

// Both moments are read and written. The final false can come after one of them was already
// replaced, so a caller must not use them then.
bool tKDGraellaMes::AjustaMida(const QDateTime& parIniciAnterior, const QDateTime& parFiAnterior, QDateTime& parInici,
                               QDateTime& parFi) const
{
    if (parFi < parInici)
        return false;
    if (parInici.date() < Mes || parInici.date() > UltimDiaMes()) {
        const QDate d(parIniciAnterior.date().year(), parIniciAnterior.date().month(), 1);
        parInici = QDateTime(d, parIniciAnterior.time());
    }
    if (parFi.date() < Mes || parFi.date() > UltimDiaMes()) {
        const QDate m(parFiAnterior.date().year(), parFiAnterior.date().month(), 1);
        parFi = QDateTime(m.addMonths(1).addDays(-1), parFiAnterior.time());
    }
    return parFi >= parInici;
}
