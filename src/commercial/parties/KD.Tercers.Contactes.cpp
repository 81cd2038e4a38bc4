/*
 * Builds the SQL that lists the contacts of one party, and turns a contact's dates and times into
 * a readable duration. KDTextContactesCRM gathers task and status names from the language texts,
 * built-in reserves and company settings, then wraps them in nested conditionals so that the
 * database itself returns the descriptions. That statement is only composed here, not run; the one
 * query run reads the custom task names. The duration works on values already read and needs no
 * connection. No function keeps data from one call to the next.
 */
#include "KD.Tercers.Contactes.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverTypes.h"
#include "Z72.Core.SQL.h"

#include <QDateTime>

namespace {

QString Text(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// The characters after the first blank (at most 100), or the first 100 when there is none.
QString TextDespresPrimerEspai(const QString& parText)
{
    const qsizetype espai = parText.indexOf(u' ');
    return espai < 0 ? parText.left(100) : parText.mid(espai + 1, 100);
}

// A stored "HHMM" time as hour and minute; 0:00 when it is empty or not a time.
QTime HoraCRM(const QString& parHora)
{
    const QString h = parHora.trimmed();
    if (h.isEmpty())
        return QTime(0, 0);
    // "0930" gives 9:30. "2575" is not a valid time, so it falls back to 0:00 on the next line.
    const QTime t(h.left(2).trimmed().toInt(), h.right(2).trimmed().toInt());
    return t.isValid() ? t : QTime(0, 0);
}

// The start time as two digits of hour, a colon and two of minute, each half trimmed and
// padded with "0"; the concatenation as the engine writes it.
QString HoraFormatada(bool parMySQL)
{
    // SUBSTRING counts from 1, so characters 1-2 are the hour and 3-4 the minute. Trimming before
    // padding turns a stored " 930" into "09:30".
    const QString hora = QStringLiteral("LPAD(TRIM({SUBSTRING(X_HORA_I,1,2)}),2,'0')");
    const QString minut = QStringLiteral("LPAD(TRIM({SUBSTRING(X_HORA_I,3,2)}),2,'0')");
    return parMySQL ? QStringLiteral("CONCAT(%1,':',%2)").arg(hora, minut) : QStringLiteral("(%1||':'||%2)").arg(hora, minut);
}

}  // namespace

// The letter must agree with the number column KDTextContactesCRM picks for the same kind, since
// its WHERE tests both.
QString DonaTipusDestinatariCRM(int parTipus)
{
    switch (parTipus) {
    case 0: return QStringLiteral("V");
    case 1: return QStringLiteral("L");
    case 2: return QStringLiteral("C");
    default: return QStringLiteral("P");
    }
}

QString ExpressioIIFValors(const QString& parCamp, const QStringList& parClaus, const QStringList& parValors, bool parMySQL)
{
    const QString funcio = parMySQL ? QStringLiteral("IF") : QStringLiteral("IIF");
    QString r = QStringLiteral("''");
    // Each turn wraps the previous expression as the "else" part. Keys A, B with values x, y give
    // IIF(c='B','y',IIF(c='A','x','')). With a repeated key the later pair wins, and a key without
    // a value gives an empty text. parCamp goes in unquoted, so it must be a column name or
    // expression.
    for (qsizetype i = 0; i < parClaus.size(); ++i)
        r = funcio + u'(' + parCamp + u'=' + CometesSQL(parClaus[i]) + u',' + CometesSQL(parValors.value(i)) + u',' + r + u')';
    return r;
}

QStringList DonaNomsTasquesCRM(tZ72DadesDeThread* parThread, dal::Connection* parConnexio)
{
    QStringList noms;
    for (const char* c : {"I_CRM_TA1", "I_CRM_TA2", "I_CRM_TA3"})
        noms << (parThread ? parThread->ValorINI(QString::fromLatin1(c)).toString().trimmed() : QString());
    if (parConnexio && parConnexio->Connected()) {
        dal::Query q(*parConnexio, QStringLiteral("SELECT I_CRM_TA1,I_CRM_TA2,I_CRM_TA3 FROM KDINI"));
        // Cleared before the query is opened: with a live connection the names of the main thread
        // are dropped even if the query fails, so one company's names are not shown for another.
        noms = {QString(), QString(), QString()};
        if (q.Open()) {
            if (!q.Eof())
                for (int i = 0; i < 3; ++i)
                    noms[i] = q.Value(i).toString().trimmed();
            q.Close();
        }
    }
    return noms;
}

QString KDTextContactesCRM(tZ72DadesDeThread& parThread, int parTipus, const QVariant& parNumero, dal::Connection* parConnexio)
{
    const QStringList noms = DonaNomsTasquesCRM(&parThread, parConnexio);
    static const char* const columnes[] = {"X_NUM_VEN", "X_NUM_PCL", "X_NUM_CLI", "X_NUM_PRO"};
    // Any kind outside 0 to 3 uses X_NUM_PRO, just as DonaTipusDestinatariCRM answers "P" for it.
    const QString columna = QString::fromLatin1(columnes[parTipus >= 0 && parTipus <= 3 ? parTipus : 3]);
    bool ok = false;
    // The number is written into the statement as digits, not bound; converting it first keeps
    // other text out. One that cannot be read is replaced by -1.
    const qlonglong numero = parNumero.toString().trimmed().toLongLong(&ok);
    const bool mysql = parThread.Engine == te_MySql;
    QStringList tasques;
    // The reserve is left empty on purpose, so that a text that comes back empty can be recognised
    // and filled from reservesTasca below.
    for (int id = 37024; id <= 37030; ++id)
        tasques << TextDespresPrimerEspai(Text(id, ""));
    tasques << noms;
    static const char* const reservesTasca[] = {"A Llamada", "D Visita", "V Venta", "T Tarea", "C Correo", "R Reunión", "O Otros"};
    // Only the seven standard tasks have a reserve. The custom names at positions 7 to 9 may stay
    // empty, and their tasks then show an empty description.
    for (int i = 0; i < 7; ++i)
        if (tasques[i].isEmpty())
            tasques[i] = TextDespresPrimerEspai(QString::fromUtf8(reservesTasca[i]));
    QStringList estats;
    static const char* const reservesEstat[] = {"P Pendiente", "V Vista", "A Anulada", "R Realizada"};
    for (int i = 0; i < 4; ++i)
        estats << TextDespresPrimerEspai(Text(37036 + i, reservesEstat[i]));
    // Keys and names are paired by position: the seven letters follow the order of texts 37024 to
    // 37030, and "1" to "3" the custom names added after them. Changing one order without the
    // other mislabels tasks.
    const QString tasca = ExpressioIIFValors(QStringLiteral("X_TAREA"),
                                             {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("T"),
                                              QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("O"), QStringLiteral("1"),
                                              QStringLiteral("2"), QStringLiteral("3")},
                                             tasques, mysql);
    const QString estat = ExpressioIIFValors(
        QStringLiteral("X_STATUS"), {QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("R")}, estats, mysql);
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("SELECT ") + crlf
           + QStringLiteral("X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_TAREA,X_STATUS,X_ASUNTO,"
                            "")
           + HoraFormatada(mysql) + QStringLiteral(" AS X_HORA_I_FMT, ")
           + crlf + tasca + QStringLiteral(" AS X_TAREA_DESC, ") + crlf + estat + QStringLiteral(" AS X_STATUS_DESC ") + crlf
           + QStringLiteral("FROM KDCRM ") + crlf + QStringLiteral("WHERE ") + crlf + QStringLiteral("(X_TIP_DEST = ")
           + CometesSQL(DonaTipusDestinatariCRM(parTipus)) + QStringLiteral(") AND (") + columna + u'='
           + QString::number(ok ? numero : -1) + QStringLiteral(") ") + QStringLiteral("ORDER BY X_FECHA_I DESC,X_HORA_I DESC");
}

QString CalculaDuradaContacteCRM(const QDate& parDataInici, const QString& parHoraInici, const QDate& parDataFi,
                                 const QString& parHoraFi)
{
    const bool inici = parDataInici.isValid();
    const bool fi = parDataFi.isValid();
    if (!inici && !fi)
        return Text(37146, "Sin fechas");
    if (!inici || !fi)
        return {};
    const QTime hi = HoraCRM(parHoraInici);
    const QTime hf = HoraCRM(parHoraFi);
    const QDateTime a(parDataInici, QTime(hi.hour(), hi.minute(), 0));
    // The extra 59 seconds stay below a minute and are dropped by the whole divisions: 10:00 to
    // 10:30 still gives 30 minutes. Start and end in the same minute give an empty text.
    const QDateTime b(parDataFi, QTime(hf.hour(), hf.minute(), 59, 59));
    // The absolute value makes an end before its start count as a positive duration too.
    const qint64 ms = qAbs(a.msecsTo(b));
    qint64 d = ms / 86400000;
    qint64 h = (ms / 3600000) % 24;
    const qint64 m = (ms / 60000) % 60;
    const auto compte = [](int id, qint64 n, const char* reserva) { return Text(id, reserva).replace(QStringLiteral("%d"), QString::number(n)); };
    const auto hores = [&](qint64 n) { return n == 1 ? compte(37142, n, "%d hora") : compte(37143, n, "%d horas"); };
    QString r;
    if (d > 0) {
        // With days shown, minutes are rounded into the hours: over 30 adds one, exactly 30 does
        // not. The hour is raised only when the first test holds. 1 day, 23 hours and 45 minutes
        // reach 24 hours, which carry over to give 2 days.
        if (m > 30 && ++h == 24) {
            h = 0;
            ++d;
        }
        r = d == 1 ? compte(37140, d, "%d día") : compte(37141, d, "%d días");
        if (h > 0)
            r += QStringLiteral(", ") + hores(h);
        return r;
    }
    if (h > 0)
        r = hores(h);
    if (m > 0) {
        // No separator is added when there are no hours, or when the hours text already ends in a
        // comma.
        if (!r.isEmpty() && !r.endsWith(u','))
            r += QStringLiteral(", ");
        r += m == 1 ? compte(37144, m, "%d minuto") : compte(37145, m, "%d minutos");
    }
    return r;
}
