/*
 * Builds the agenda planner for one period and lays it out either as painted pages or as workbook
 * cells. Previ starts it: Prepara turns the options and the KDCRM rows into a tKDPlanner kept in
 * the report's Variables, one row per page goes into a local table, and a callback is hung on the
 * first detail band. That callback reads the page number from the row and draws that page or, on a
 * spreadsheet destination, writes the planner once. Times become slots counted from midnight, with
 * half-open ranges, and the drawing, paging and export code all rely on that count.
 */
#include "KD.Informes.Contactes.KDCRMP_B.h"

#include "KD.Informes.Contactes.Funcions.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.DataResposta.h"

#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

bool Falla(QString* parMissatge, const QString& text)
{
    // The message is optional: a caller that passes no pointer still gets the false result.
    if (parMissatge != nullptr)
        *parMissatge = text;
    return false;
}

// Pages a length of slot is split into: 5 minutes 6, 10 minutes 4, 15 minutes 2, longer 1.
int PaginesSegonsMinuts(int m) { return m == 5 ? 6 : m == 10 ? 4 : m == 15 ? 2 : 1; }

QString NomDiaSetmana(int parDiaSetmana, int parIdioma)
{
    // Report texts from Sunday on.
    static const char* const noms[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
    // Sunday is 0 here, while Qt numbers the week from Monday 1 to Sunday 7, so the remainder
    // folds Qt's 7 into 0 and leaves the other days alone.
    const int k = parDiaSetmana % 7;
    return TextInformeCRM(parIdioma, 43200 + k, noms[k]);
}
QString NomMes(int parMes, int parIdioma, int parBase)
{
    static const char* const noms[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                       "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    // parMes runs from 1 to 12, so the text number is the base plus the month (base 43213 and
    // March give 43216), while the fallback array is indexed from 0.
    QString n = TextInformeCRM(parIdioma, parBase + parMes, noms[parMes - 1]);
    // Only the base used for the month title gets a capital; the emptiness test protects the
    // access to the first character.
    if (parBase == 43249 && !n.isEmpty())
        n[0] = n[0].toUpper();
    return n;
}

// Joins a date column and an hour text into one moment. A null or unreadable date gives an invalid
// QDateTime, which FranjesDelDia tests for both the start and the end.
QDateTime Moment(const QVariant& data, const QString& hora)
{
    QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    if (!d.isValid())
        return {};
    // Padding on the left keeps short hours right: "930" becomes "0930" and gives 09:30, and a
    // blank hour becomes "0000", midnight. The clamps then keep QTime valid, so "2575" gives
    // 23:59.
    const QString h = hora.trimmed().rightJustified(4, u'0');
    const int hh = std::clamp(h.left(2).toInt(), 0, 23), mm = std::clamp(h.mid(2, 2).toInt(), 0, 59);
    return QDateTime(d, QTime(hh, mm));
}

// The colours of a task as the planners draw it.
QColor ColorTasca(const tKDTascaPlanner& t)
{
    if (t.Estat == u"R")
        return Qt::white;
    if (t.Estat == u"A")
        return QColor(0xA4, 0xA0, 0xA4);
    // The low byte of the colour is taken as red and the third as blue. Adding 200 to each channel
    // makes a pale fill on which black text stays readable: 0x10 becomes 216, and 0x38 or more
    // saturates at 255.
    const quint32 c = DonaColorTascaCRM(DonaTipusTascaCRM(t.Tarea));
    const auto clar = [](int v) { return std::min(255, v + 200); };
    return QColor(clar(c & 0xFF), clar((c >> 8) & 0xFF), clar((c >> 16) & 0xFF));
}

// The slots of a day a task covers, [inici, fi): a mail or a correspondence lasts a minute.
bool FranjesDelDia(const tKDTascaPlanner& t, const QDate& dia, int minuts, int& inici, int& fi)
{
    if (!t.Inici.isValid())
        return false;
    const QDateTime ini = t.Inici;
    // An end that is missing, or not later than the start, also counts as one minute, so the task
    // still takes up a slot.
    QDateTime fin = (t.Tarea == u"C" || t.Tarea == u"O" || !t.Fi.isValid() || t.Fi <= ini) ? ini.addSecs(60) : t.Fi;
    const QDateTime d0(dia, QTime(0, 0)), d1(dia.addDays(1), QTime(0, 0));
    // Both tests are strict about midnight: a task ending at 00:00 does not reach into the day
    // that begins then.
    if (fin <= d0 || ini >= d1)
        return false;
    // Minutes are cut to the day, so a task lasting several days covers 0 to 1440 on the days in
    // between.
    const qint64 a = std::max<qint64>(0, d0.secsTo(ini) / 60), b = std::min<qint64>(1440, d0.secsTo(fin) / 60);
    inici = int(a / minuts);
    // The start is rounded down and the end up, so a partly used slot counts whole. At 30 minutes,
    // 09:10 to 09:50 is minutes 550 to 590: 550/30 gives 18 and (590+29)/30 gives 20, hence slots
    // 18 and 19. The maximum guarantees at least one slot.
    fi = std::max(inici + 1, int((b + minuts - 1) / minuts));
    return true;
}

void DibuixaTasca(QPainter& c, const QRectF& r, const tKDTascaPlanner& t, double alcadaLletra)
{
    // Pen, brush and font all change below; the save and restore pair lets callers go on drawing
    // with their own settings.
    c.save();
    c.setPen(QPen(Qt::black, 0));
    c.setBrush(ColorTasca(t));
    c.drawRect(r);
    // The pattern brush is painted over the plain fill already drawn, so both the grey and the
    // crossing lines show.
    if (t.Estat == u"A") {
        c.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        c.drawRect(r);
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(4, int(alcadaLletra)));
    f.setBold(true);
    c.setFont(f);
    const QRectF text = r.adjusted(2, 1, -2, -1);
    QString s = QString::number(t.Numero) + u' ' + t.Asumpte.trimmed();
    c.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    // The detail is wrapped under the title line only when the box is at least two letter heights
    // tall, so one-slot tasks usually show just number and subject.
    if (t.Tarea != u"O" && !t.Detall.trimmed().isEmpty() && text.height() >= 2 * alcadaLletra) {
        f.setBold(false);
        c.setFont(f);
        c.drawText(text.adjusted(0, alcadaLletra * 1.2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   t.Detall.simplified());
    }
    c.restore();
}

void DibuixaMes(QPainter& c, const QRectF& zona, const tKDPlanner& p)
{
    const int idioma = 1;
    const QDate primer(p.Data.year(), p.Data.month(), 1);
    // The grid starts on the Monday on or before the first of the month. 1 May 2024 is a Wednesday
    // (3), so 1 - 3 moves back two days to 29 April. Six weeks are enough for any month: at most 6
    // leading days plus 31 make 37 of the 42 cells.
    const QDate inici = primer.addDays(1 - primer.dayOfWeek());
    const double capcalera = zona.height() * 0.04, ampleSetmana = zona.width() * 0.04;
    const double ample = (zona.width() - ampleSetmana) / 7, alt = (zona.height() - capcalera) / 6;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(5, int(capcalera * 0.5)));
    c.setFont(f);
    c.setPen(QPen(Qt::black, 0));
    for (int k = 0; k < 7; ++k)
        c.drawText(QRectF(zona.left() + ampleSetmana + k * ample, zona.top(), ample, capcalera), Qt::AlignCenter,
                   NomDiaSetmana((k + 1) % 7, idioma));
    const double lletra = std::max(4.0, alt / 9);
    for (int s = 0; s < 6; ++s) {
        const QDate dilluns = inici.addDays(7 * s);
        c.drawText(QRectF(zona.left(), zona.top() + capcalera + s * alt, ampleSetmana, alt), Qt::AlignCenter,
                   QString::number(dilluns.weekNumber()));
        for (int k = 0; k < 7; ++k) {
            const QDate dia = dilluns.addDays(k);
            const QRectF cel(zona.left() + ampleSetmana + k * ample, zona.top() + capcalera + s * alt, ample, alt);
            // Days of the neighbouring months are still drawn and numbered, but in the same grey
            // as days without working hours.
            const bool actiu = dia.month() == p.Data.month() && p.DiaSetmanaLaborable.value(k, true);
            c.fillRect(cel, actiu ? QColor(0xFF, 0xFF, 0xF0) : QColor(0xE8, 0xE8, 0xE8));
            c.drawRect(cel);
            QFont fd = f;
            fd.setPixelSize(int(lletra));
            c.setFont(fd);
            c.drawText(cel.adjusted(2, 1, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::number(dia.day()));
            double y = cel.top() + lletra * 1.3;
            for (const tKDTascaPlanner& t : p.Tasques) {
                // With one-minute slots this call serves only as a test that the task touches the
                // day; the range itself is not used.
                int a = 0, b = 0;
                if (!FranjesDelDia(t, dia, 1, a, b))
                    continue;
                // Every line has the same height, so once one does not fit, no later one can: the
                // remaining tasks of that day are not drawn.
                if (y + lletra * 1.2 > cel.bottom())
                    break;
                // A copy without the detail keeps the entry to its single line and leaves the
                // planner, which is const here, untouched.
                tKDTascaPlanner curta = t;
                curta.Detall.clear();
                DibuixaTasca(c, QRectF(cel.left() + 1, y, cel.width() - 2, lletra * 1.2), curta, lletra);
                y += lletra * 1.3;
            }
            // The week number of the next row is drawn with the font current at that moment, so
            // the day's font must not stay set.
            c.setFont(f);
        }
    }
}

}  // namespace

tKDPaginacioPlanner PaginacioPlanner(int parMinuts, bool parTotElDia, int parPrimera, int parDarrera)
{
    tKDPaginacioPlanner p;
    // A slot length must divide the day exactly, or the last row would run past midnight; anything
    // else, such as 7 or 0, falls back to 30.
    p.MinutsPerFila = parMinuts > 0 && 1440 % parMinuts == 0 ? parMinuts : 30;
    const int dia = 1440 / p.MinutsPerFila;
    // Hours that are missing or empty (a negative first slot, or an end not after the start) also
    // select the whole day, so there is always something to print.
    if (parTotElDia || parPrimera < 0 || parDarrera <= parPrimera) {
        p.PrimeraFila = 0;
        p.Files = dia;
    } else {
        p.PrimeraFila = std::clamp(parPrimera, 0, dia - 1);
        // The range is kept inside the day and at least one row long, which keeps the divisions
        // below away from zero.
        p.Files = std::clamp(parDarrera, p.PrimeraFila + 1, dia) - p.PrimeraFila;
    }
    // There are never more pages than rows. For 33 rows at 10 minutes, 4 pages are wanted:
    // (33+3)/4 gives 9 rows a page, and the last page holds 6. The page count is then worked out
    // again because rounding up can use fewer: 9 rows at 5 minutes want 6 pages, get 2 rows each
    // and fill only 5.
    const int pagines = std::min(PaginesSegonsMinuts(p.MinutsPerFila), p.Files);
    p.FilesPerPlana = (p.Files + pagines - 1) / pagines;
    // Rows that do not divide evenly go on the last page, never left out.
    p.Pagines = (p.Files + p.FilesPerPlana - 1) / p.FilesPerPlana;
    return p;
}

bool tKDCRMP_B::Prepara(tZ72DadesDeThread* th, const tZ72Opcions& o, const tKDUsuarisPlanner& parUsuaris, tKDPlanner& p,
                        QString* parMissatge)
{
    // Previ may hand over the planner of an earlier run, so it is emptied first; otherwise columns
    // and tasks would pile up. After a failure it holds only what was read up to that point.
    p = tKDPlanner();
    if (th == nullptr)
        return Falla(parMissatge, QString::fromUtf8("No hay empresa abierta."));
    bool ok = false;
    p.Periode = Opcio(o, "Periodo").toInt(&ok);
    if (!ok || p.Periode < 1 || p.Periode > 4)
        return Falla(parMissatge, QString::fromUtf8("El periodo no es válido."));
    p.Data = DataDeResposta(o.fBuscaValorOpcio(L("Fecha_Inicial")));
    if (!p.Data.isValid())
        return Falla(parMissatge, QString::fromUtf8("La fecha no es una fecha válida."));
    p.TitolUsuari = Opcio(o, "Usuario");
    const int idioma = 1;
    // Users shown: the window's list for several users side by side, else the user logged in.
    QStringList usuaris;
    QStringList noms;
    if (p.Periode == 4) {
        if (parUsuaris.Actius.isEmpty())
            return Falla(parMissatge, QString::fromUtf8("No hay usuarios que mostrar."));
        for (const QString& u : parUsuaris.Actius) {
            usuaris << u.trimmed();
            // The name is looked up by the code as listed, before trimming. A code that is not
            // found, or a name list that is too short, gives a blank name and the column shows the
            // code alone.
            const qsizetype k = parUsuaris.Codis.indexOf(u);
            noms << (k >= 0 && k < parUsuaris.Noms.size() ? parUsuaris.Noms.at(k).trimmed() : QString());
        }
    } else {
        const QString u = Opcio(o, "UsuariActiu");
        if (u.isEmpty())
            return Falla(parMissatge, QString::fromUtf8("Falta el usuario."));
        usuaris << u;
    }
    const int minuts = DonaIntervalCRM(*th);
    // Seven consecutive dates sample the weekdays, so index 0 is Monday, the order in which
    // DibuixaMes reads the list.
    for (int k = 0; k < 7; ++k)
        p.DiaSetmanaLaborable[k] = DonaHorariDiaCRM(*th, QDate(2024, 1, 1 + k)).Primera >= 0;  // 1 Jan 2024 is a Monday
    // These bounds feed the query and stay on the single day for periods 1 and 4; the week and the
    // month widen them.
    QDate desde = p.Data, fins = p.Data;
    const auto titolDia = [idioma](const QDate& d) {
        return NomDiaSetmana(d.dayOfWeek() % 7, idioma) + L(", ") + QString::number(d.day()) + u' '
               + NomMes(d.month(), idioma, 43213) + u' ' + QString::number(d.year());
    };
    switch (p.Periode) {
    case 1:
        p.Columnes << tKDColumnaPlanner{u' ' + titolDia(p.Data), p.Data, usuaris.first(), DonaHorariDiaCRM(*th, p.Data)};
        break;
    case 2: {
        const QDate dilluns = DonaIniciSetmanaCRM(p.Data);
        const int dies = DonaDiesSetmanaCRM(*th);
        for (int k = 0; k < dies; ++k) {
            const QDate d = dilluns.addDays(k);
            p.Columnes << tKDColumnaPlanner{u' ' + NomDiaSetmana(d.dayOfWeek() % 7, idioma) + u' ' + QString::number(d.day()), d,
                                            usuaris.first(), DonaHorariDiaCRM(*th, d)};
        }
        desde = dilluns;
        fins = dilluns.addDays(dies - 1);
        break;
    }
    case 3:
        desde = QDate(p.Data.year(), p.Data.month(), 1);
        // Going to the next month and back one day finds the last day whatever the month's length,
        // 29 February 2024 included.
        fins = desde.addMonths(1).addDays(-1);
        break;
    default:
        for (int k = 0; k < usuaris.size(); ++k)
            p.Columnes << tKDColumnaPlanner{u' ' + usuaris[k] + (noms[k].isEmpty() ? QString() : u' ' + noms[k]), p.Data, usuaris[k],
                                            DonaHorariDiaCRM(*th, p.Data)};
        break;
    }
    p.TitolPeriode = p.Periode == 3 ? NomMes(p.Data.month(), idioma, 43249) + u' ' + QString::number(p.Data.year()) : titolDia(p.Data);

    // Rows: the working hours of the columns, or the whole day.
    int primera = -1, darrera = -1;
    for (const tKDColumnaPlanner& c : p.Columnes)
        if (c.Horari.Primera >= 0 && c.Horari.Darrera > c.Horari.Primera) {
            // The rows span the earliest start and the latest end among the columns: 16 to 28 and
            // 18 to 36 give 16 to 36. Columns without hours are skipped, and if all are, the -1
            // left here makes PaginacioPlanner take the whole day.
            primera = primera < 0 ? c.Horari.Primera : std::min(primera, c.Horari.Primera);
            darrera = std::max(darrera, c.Horari.Darrera);
        }
    p.Paginacio = PaginacioPlanner(minuts, Opcio(o, "Mostrar") != u"0" || p.Periode == 3, primera, darrera);
    // The month has no columns or slots to share out: DibuixaMes puts it all in one grid.
    if (p.Periode == 3)
        p.Paginacio.Pagines = 1;

    // The tasks that overlap the period, as the planners select them.
    QString sql = L("SELECT X_NUMERO, X_USUARIO, X_TAREA, X_STATUS, X_ASUNTO, X_DETALLE, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F "
                    "FROM KDCRM WHERE (X_FECHA_I<=:pFins) AND (COALESCE(X_FECHA_F, X_FECHA_I)>=:pDesde) AND (X_USUARIO IN (");
    QVariantMap parametres{{L("pDesde"), desde}, {L("pFins"), fins}};
    // Each user gets a numbered parameter, so three users give ":pU0, :pU1, :pU2". The list is
    // never empty here, because both branches above refuse to go on without a user.
    for (int k = 0; k < usuaris.size(); ++k) {
        sql += (k ? L(", :pU") : L(":pU")) + QString::number(k);
        parametres.insert(L("pU") + QString::number(k), usuaris[k]);
    }
    sql += L("))");
    const QString amagades = NetejaFiltreTasquesCRM(Opcio(o, "FiltreTasques"));
    // Each character of the cleaned filter is one hidden task kind and adds its own condition and
    // parameter.
    for (int k = 0; k < amagades.size(); ++k) {
        sql += L(" AND (X_TAREA<>:pT") + QString::number(k) + u')';
        parametres.insert(L("pT") + QString::number(k), QString(amagades.at(k)));
    }
    // Month cells and workbook cells list tasks in this order, so within a user they read
    // chronologically.
    sql += L(" ORDER BY X_USUARIO, X_FECHA_I, X_HORA_I, X_NUMERO");
    dal::Query q(th->ConnexioEmpresa(), sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        return Falla(parMissatge, q.LastError().message);
    // The indexes follow the order of the SELECT list; a column added in the middle shifts all
    // those after it.
    for (; !q.Eof(); q.Next()) {
        tKDTascaPlanner t;
        t.Numero = q.Value(0).toLongLong();
        t.Usuari = q.Value(1).toString().trimmed();
        t.Tarea = q.Value(2).toString().trimmed();
        t.Estat = q.Value(3).toString().trimmed();
        t.Asumpte = q.Value(4).toString().trimmed();
        t.Detall = TextMemoInformeCRM(q.Value(5));
        t.Inici = Moment(q.Value(6), q.Value(7).toString());
        t.Fi = Moment(q.Value(8), q.Value(9).toString());
        p.Tasques << t;
    }
    return true;
}

void tKDCRMP_B::DibuixaPagina(QPainter& c, const QRectF& zona, const tKDPlanner& p, int pagina)
{
    c.save();
    if (p.Periode == 3) {
        DibuixaMes(c, zona, p);
        c.restore();
        return;
    }
    const tKDPaginacioPlanner& g = p.Paginacio;
    // r0 and r1 are slots of the day, not rows of the page. With PrimeraFila 32, 40 rows and 20
    // per page, page 2 runs from 52 to 72.
    const int r0 = g.PrimeraFila + (pagina - 1) * g.FilesPerPlana;
    const int r1 = std::min(r0 + g.FilesPerPlana, g.PrimeraFila + g.Files);
    const int n = std::max(1, int(p.Columnes.size()));
    const double capcalera = std::min(zona.height() * 0.05, zona.height() / (g.FilesPerPlana + 1));
    const double lateral = zona.width() * 0.1;
    // The height is divided by the rows of a full page, not of this one, so a shorter last page
    // keeps the same scale and leaves blank space below.
    const double alt = (zona.height() - capcalera) / std::max(1, g.FilesPerPlana);
    const double ample = (zona.width() - lateral) / n;
    const double lletra = std::clamp(alt * 0.6, 4.0, capcalera * 0.5);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(std::max(5.0, capcalera * (n < 8 ? 0.45 : 0.35))));
    c.setFont(f);
    c.setPen(QPen(Qt::black, 0));
    for (int k = 0; k < n && k < p.Columnes.size(); ++k)
        c.drawText(QRectF(zona.left() + lateral + k * ample, zona.top(), ample, capcalera), Qt::AlignCenter | Qt::TextSingleLine,
                   p.Columnes[k].Titol);
    // The side bar's times fit its width: "00:00" is about three times the letter's height.
    QFont fh = f;
    fh.setPixelSize(std::max(4, int(std::min(lletra, (lateral - 4) / 3.2))));
    c.setFont(fh);
    for (int r = r0; r < r1; ++r) {
        const double y = zona.top() + capcalera + (r - r0) * alt;
        const int minuts = r * g.MinutsPerFila;
        c.drawText(QRectF(zona.left(), y, lateral - 3, alt), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1:%2").arg(minuts / 60, 2, 10, QChar(u'0')).arg(minuts % 60, 2, 10, QChar(u'0')));
        for (int k = 0; k < n && k < p.Columnes.size(); ++k) {
            const tKDHorariDiaCRM& h = p.Columnes[k].Horari;
            // A negative FinalMati means no midday break, and the first stretch then runs to
            // Darrera. With hours 18 to 28 and 32 to 38, rows 28 to 31 come out grey. The values
            // are compared directly with r, so hours and rows must count slots of the same length.
            const bool mati = h.Primera >= 0 && r >= h.Primera && r < (h.FinalMati >= 0 ? h.FinalMati : h.Darrera);
            const bool tarda = h.IniciTarda >= 0 && r >= h.IniciTarda && r < h.Darrera;
            const QRectF cel(zona.left() + lateral + k * ample, y, ample, alt);
            c.fillRect(cel, mati || tarda ? QColor(0xFF, 0xFF, 0xF0) : QColor(0xE8, 0xE8, 0xE8));
            c.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
            c.drawRect(cel);
            // Black is put back because the next row's time label uses the current pen.
            c.setPen(QPen(Qt::black, 0));
        }
    }
    // The tasks of each column, clipped to the page's rows.
    for (int k = 0; k < n && k < p.Columnes.size(); ++k) {
        const tKDColumnaPlanner& col = p.Columnes[k];
        for (const tKDTascaPlanner& t : p.Tasques) {
            // Only the side-by-side period mixes users; for the others the query has already
            // limited the tasks to one.
            if (p.Periode == 4 ? t.Usuari != col.Usuari : false)
                continue;
            int a = 0, b = 0;
            if (!FranjesDelDia(t, col.Dia, g.MinutsPerFila, a, b))
                continue;
            // A task crossing a page break is drawn on both pages: slots 50 to 54 with a break at
            // 52 give two rows on each. If nothing is left after clipping, it belongs to another
            // page.
            a = std::max(a, r0);
            b = std::min(b, r1);
            if (a >= b)
                continue;
            const QRectF r(zona.left() + lateral + k * ample + 2, zona.top() + capcalera + (a - r0) * alt, ample - 4, (b - a) * alt);
            DibuixaTasca(c, r, t, lletra);
        }
    }
    c.restore();
}

namespace {

bool EsFullaCalcul(tLLTipusDestiImpressio d)
{
    return d == tLLTDIExportXLS97 || d == tLLTDIExportXLS97Titols || d == tLLTDIExportXLS || d == tLLTDIExportXLSTitols;
}

// The planner and the working table of its pages live with the report.
class tKDCRMPVariables : public tLLVariables {
public:
    tKDPlanner Planner;
    // Owns the connection that holds the page table. The report's ConnexioSQL points into it, so
    // it has to last as long as the report reads.
    std::unique_ptr<LocalConnection> Local;
    // Set once the workbook has been handled, so a further call of the band does not write it
    // again.
    bool Exportat = false;
    int Comptador = 0;  // pages drawn, when the row is not at hand
};

// The planner as cells of the report's workbook: the month by weeks, each day with its tasks;
// the other periods by slots, a column per day or user, each task at its first slot.
void EscriuLlibre(tLLLlibreExportacio& x, const tKDPlanner& p)
{
    x.EscriuText(0, 0, p.TitolPeriode);
    if (!p.TitolUsuari.isEmpty())
        x.EscriuText(0, 1, p.TitolUsuari);
    if (p.Periode == 3) {
        const QDate primer(p.Data.year(), p.Data.month(), 1);
        const QDate inici = primer.addDays(1 - primer.dayOfWeek());
        for (int k = 0; k < 7; ++k)
            x.EscriuText(1, k + 1, NomDiaSetmana((k + 1) % 7, 1));
        for (int s = 0; s < 6; ++s) {
            const QDate dilluns = inici.addDays(7 * s);
            // Unlike the drawn month, which has six rows, the sheet stops after the week that
            // contains the last day.
            if (dilluns > primer.addMonths(1).addDays(-1))
                break;
            x.EscriuNumero(2 + s, 0, dilluns.weekNumber());
            for (int k = 0; k < 7; ++k) {
                const QDate dia = dilluns.addDays(k);
                if (dia.month() != p.Data.month())
                    continue;
                QStringList l{QString::number(dia.day())};
                for (const tKDTascaPlanner& t : p.Tasques) {
                    int a = 0, b = 0;
                    if (FranjesDelDia(t, dia, 1, a, b))
                        l << QString::number(t.Numero) + u' ' + t.Asumpte;
                }
                x.EscriuText(2 + s, k + 1, l.join(u'\n'));
            }
        }
        x.AmpladaAutomatica(8);
        return;
    }
    // The workbook takes its rows in order: the cells are gathered first, then written row by row.
    const tKDPaginacioPlanner& g = p.Paginacio;
    // The map sorts its keys by row and then by column, which is the order the workbook needs;
    // tasks sharing a cell gather in one list and become lines of its text.
    QMap<std::pair<int, int>, QStringList> cel;
    for (int k = 0; k < p.Columnes.size(); ++k)
        cel[{1, k + 1}] << p.Columnes[k].Titol.trimmed();
    for (int r = 0; r < g.Files; ++r) {
        const int minuts = (g.PrimeraFila + r) * g.MinutsPerFila;
        cel[{2 + r, 0}] << QStringLiteral("%1:%2").arg(minuts / 60, 2, 10, QChar(u'0')).arg(minuts % 60, 2, 10, QChar(u'0'));
    }
    for (int k = 0; k < p.Columnes.size(); ++k)
        for (const tKDTascaPlanner& t : p.Tasques) {
            if (p.Periode == 4 && t.Usuari != p.Columnes[k].Usuari)
                continue;
            int a = 0, b = 0;
            if (!FranjesDelDia(t, p.Columnes[k].Dia, g.MinutsPerFila, a, b) || b <= g.PrimeraFila || a >= g.PrimeraFila + g.Files)
                continue;
            // A task that began before the printed hours goes on the first printed row. With
            // PrimeraFila 16, a start at slot 10 lands on row 2 and one at slot 20 on row 6.
            cel[{2 + std::max(a, g.PrimeraFila) - g.PrimeraFila, k + 1}] << QString::number(t.Numero) + u' ' + t.Asumpte;
        }
    for (auto it = cel.cbegin(); it != cel.cend(); ++it)
        x.EscriuText(it.key().first, it.key().second, it.value().join(u'\n'));
    x.AmpladaAutomatica(int(p.Columnes.size()) + 1);
}

// Runs each time the detail band prints. The page comes from the ID of the current table row, or
// from the call counter when there is no such table.
void ImprimeixPagina(tKDCRMPVariables& v, tLLBanda& b, tLLInforme& i, QPainter* c, const tLLTamanyPlana& z)
{
    ++v.Comptador;
    const int pagina = i.Avaluador && i.Avaluador->TaulaPIPE() ? i.Avaluador->TaulaPIPE()->Value(L("ID")).toInt() : v.Comptador;
    if (EsFullaCalcul(i.TipusDestiImpressio)) {
        if (i.ExportXLS != nullptr && !v.Exportat)
            EscriuLlibre(*i.ExportXLS, v.Planner);
        v.Exportat = true;
        return;
    }
    // The last page starts no other.
    if (pagina >= v.Planner.Paginacio.Pagines)
        b.SaltarPagDespuesImprimir = false;
    if (c == nullptr || pagina < 1 || pagina > v.Planner.Paginacio.Pagines)
        return;
    // The area arrives in centimetres and the painter works in device pixels: at 300 dpi, 2 cm
    // become about 236.
    const double pppX = c->device()->logicalDpiX() / 2.54, pppY = c->device()->logicalDpiY() / 2.54;
    const QRectF r(z.LeftCm * pppX, z.TopCm * pppY, z.WidthCm * pppX, z.HeightCm * pppY);
    tKDCRMP_B::DibuixaPagina(*c, r, v.Planner, pagina);
}

}  // namespace

bool tKDCRMP_B::Previ(tLLComponent& parComponent, const tKDUsuarisPlanner& parUsuaris)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr)
        return true;
    auto* v = dynamic_cast<tKDCRMPVariables*>(i->Variables.get());
    if (v == nullptr) {
        // Variables of another type are replaced, while those of an earlier run are reused. The
        // band's callback keeps a raw pointer to this object, so replacing it later would leave
        // that pointer dangling.
        i->Variables = std::make_unique<tKDCRMPVariables>();
        v = static_cast<tKDCRMPVariables*>(i->Variables.get());
    }
    if (!Prepara(kdvendes::ThreadDe(*i), i->Opcions, parUsuaris, v->Planner))
        return false;
    const bool fulla = EsFullaCalcul(i->TipusDestiImpressio);
    // A single page means a single row, so the band has just one record on which to write the
    // whole workbook.
    if (fulla)
        v->Planner.Paginacio.Pagines = 1;
    tZ72DefTaula def;
    def.Nom = L("TEMPORAL");
    def.DefCamps.Add(L("ID"), tNumeric, tcNormal, 5, 0, d_Total);
    v->Local.reset();
    MemoryTable* taula = CreaTaulaTemporal(v->Local, def, false);
    if (taula == nullptr)
        return false;
    // These rows have no data beyond their number: they exist to make the detail band print once
    // per page, with IDs from 1 as DibuixaPagina expects.
    for (int k = 1; k <= v->Planner.Paginacio.Pagines; ++k) {
        taula->Append();
        taula->SetValue(L("ID"), k);
        if (!taula->Post())
            return false;
    }
    i->ConnexioSQL = &v->Local->Connection();
    // The first detail band draws each page and starts the next one.
    for (int k = 0; i->Bandas && k < i->Bandas->ComponentCount(); ++k) {
        auto* b = dynamic_cast<tLLBanda*>(i->Bandas->Components(k));
        if (b == nullptr || b->TipoBanda != tLLTB_Detalle)
            continue;
        // Each page forces the next one until ImprimeixPagina clears the flag on the last; a
        // spreadsheet needs no breaks.
        b->SaltarPagDespuesImprimir = !fulla;
        b->OnImprimirEspecial = [v, b](tLLInforme& inf, QPainter* c, const tLLTamanyPlana& z) { ImprimeixPagina(*v, *b, inf, c, z); };
        break;
    }
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("TITULO_USUARIO"), v->Planner.TitolUsuari);
        i->Avaluador->AfegeixVariable(L("TITULO_CONTACTOS"), v->Planner.TitolPeriode);
    }
    return true;
}
