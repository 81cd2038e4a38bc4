/*
 * Works out till balances from the journal table KDCAJ and, on top of them, runs the X reading,
 * the Z closing, the cash count and the entry of manual cash movements. CalculSaldos is the common
 * core: it takes the highest row number read beforehand as its upper bound and adds the open rows
 * to the last openings. The X prints the result and leaves the rows open. The Z sums, marks the
 * rows and writes withdrawals and new openings in one transaction, and prints after the commit.
 * The cash count sets the same balances beside the notes and coins entered.
 */
#include "VQ.Operacions.TPC.Caixa.h"

#include "KD.Defs.Caixa.h"
#include "KD.Defs.OperacioBD.h"
#include "VQ.Impressio.Caixa.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A null argument means the main thread's data; the result is still null when there is no global
// object, a case that Ctx turns into an exception.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

tZ72DadesDeThread& Ctx(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* t = Context(parThread);
    if (!t)
        throw Exception(L("Sin conexión con la empresa"));
    return *t;
}

QString Text(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : v.toString(); }

// A database value can arrive as Money, as a double or as text, so each form has its own
// conversion. Null and invalid values give zero, which lets the sums go on without a check at
// every column.
Money Mon(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Double)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString().trimmed());
}

// The working date comes from the thread, then from the global object, and from the system clock
// when neither has a valid one. The balances and the rows of a closing go by this date, which may
// differ from today's.
QDate DataUsuari(tZ72DadesDeThread& t)
{
    QDateTime d = t.DataUsuari();
    if (!d.isValid() && ExisteixGLOB())
        d = GLOB().DataUsuari();
    return d.isValid() ? d.date() : QDate::currentDate();
}

// Trimmed because the name serves both as the owner of the stored screen settings and as the
// default terminal of a Z.
QString Usuari(tZ72DadesDeThread& t)
{
    QString u = t.LUsuari();
    if (u.isEmpty() && ExisteixGLOB())
        u = GLOB().LUsuari();
    return u.trimmed();
}

// "hh:mm" for comparison: a time written as "h:mm" gets its leading zero.
QString HoraComparable(const QString& parHora)
{
    // "9:30:15" is cut to "9:30:", padded to "09:30:" and cut again to "09:30". The second cut is
    // needed because the padding adds a character. The results can then be compared as plain
    // strings.
    QString h = parHora.left(5);
    if (h.size() > 1 && h.at(1) == u':')
        h.prepend(u'0');
    return h.left(5);
}

// Sorts by terminal and then by code, ignoring case. Padding to fixed widths makes the empty code
// of cash two spaces, so cash comes before codes made of letters or digits within its terminal.
bool ClauMenor(const tVQSaldoCaixa& a, const tVQSaldoCaixa& b)
{
    const int t = QString::compare(a.Terminal.leftJustified(10), b.Terminal.leftJustified(10), Qt::CaseInsensitive);
    if (t != 0)
        return t < 0;
    return QString::compare(a.Moneda.leftJustified(2), b.Moneda.leftJustified(2), Qt::CaseInsensitive) < 0;
}

// The statement goes on a line of its own under the database message; failures to start or commit
// pass an empty text and show the message alone.
void ThrowDb(const QString& parSQL, const dal::DbError& e)
{
    throw Exception(e.message + (parSQL.isEmpty() ? QString() : L("\n") + parSQL));
}

// A prepared statement run once per row, throwing on failure.
class tSentencia {
public:
    tSentencia(dal::Connection& c, dal::Transaction* t, const QString& sql) : fQ(c, sql, t), fSQL(sql) {}
    // Values stay set from one run to the next. The redating in CalculSaldos depends on it: date
    // and hour are set once, and the row's key before each run.
    void Param(const char* nom, const QVariant& v) { fQ.SetParam(L(nom), v); }
    void Executa()
    {
        if (!fQ.Exec())
            ThrowDb(fSQL, fQ.LastError());
    }
    dal::Query& Q() { return fQ; }

private:
    dal::Query fQ;
    QString fSQL;
};

// The value goes in as a text node, so characters such as "<" or "&" are escaped when the document
// is written out.
QDomElement Fill(QDomDocument& d, QDomElement& pare, const char* nom, const QString& valor)
{
    QDomElement e = d.createElement(L(nom));
    e.appendChild(d.createTextNode(valor));
    pare.appendChild(e);
    return e;
}

// existeix tells a missing element from an empty one. The Z settings need the difference: an empty
// CAJA_A_CERRAR means closing all the terminals, while a missing one keeps the default terminal.
QString ValorFill(const QDomDocument& d, const char* nom, bool& existeix)
{
    const QDomElement e = d.documentElement().firstChildElement(L(nom));
    existeix = !e.isNull();
    return e.text();
}

// A document without a root or with an empty root counts as not found, so the callers fall back to
// their defaults instead of reading blanks.
bool LlegeixXML(tZ72DadesDeThread* t, const QString& ident, std::unique_ptr<QDomDocument>& doc)
{
    tZ72DadesDeThread& c = Ctx(t);
    return LlegeixConfiguracioXML(4, ident, Usuari(c), &c, doc) && doc && !doc->documentElement().isNull() &&
           doc->documentElement().hasChildNodes();
}

// The identifier is used both as the key of the stored configuration and as the name of the root
// element. The settings are kept per user, so two users can hold different choices.
void GravaXML(tZ72DadesDeThread* t, const QString& ident, const QList<std::pair<const char*, QString>>& valors)
{
    tZ72DadesDeThread& c = Ctx(t);
    QDomDocument d;
    PreparaDocumentXML(d);
    QDomElement arrel = d.createElement(ident);
    d.appendChild(arrel);
    Fill(d, arrel, "version", L("000001"));
    for (const auto& [nom, valor] : valors)
        Fill(d, arrel, nom, valor);
    GravaConfiguracioXML(4, ident, Usuari(c), &c, d);
}

}  // namespace

namespace {

// An amount as a message shows it: to cents, with the decimal separator of the local settings.
QString ImportMissatge(Money parImport)
{
    // Rounds half away from zero: 123450 units are 1234 cents with 50 left over, shown as 12.35
    // with the local separator. The sign is taken off before splitting because -5 cents divided by
    // 100 is 0 and would lose it. An amount that rounds to zero shows no sign.
    qint64 centims = parImport.units() / 100;
    const qint64 resta = parImport.units() % 100;
    if (resta >= 50)
        ++centims;
    else if (resta <= -50)
        --centims;
    const bool negatiu = centims < 0;
    if (negatiu)
        centims = -centims;
    return (negatiu ? QStringLiteral("-") : QString()) + QString::number(centims / 100) + DonaSeparadorDecimal() +
           QStringLiteral("%1").arg(centims % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The language text wins. An empty text or the bare id counts as having no translation and gives
// way to the built-in Spanish one; an id unknown to both gives an empty string.
QString TextCaixa(int parId)
{
    static const QHash<int, const char*> propis = {
        {55762, "Retirada de saldo (Z)"}, {55763, "Remanente de caja (Z)"}, {55764, "Saldo inicial de caja"},
        {55775, "Efectivo"}, {55776, "Redondeo"}, {55777, "Pendiente"}, {55905, "Efectivo"},
        {56010, "El importe no puede ser cero."}, {56011, "La forma de cobro no existe."},
        {56012, "La fecha de trabajo no corresponde al ejercicio abierto."},
        {56015, "El importe se ha cobrado pero el movimiento de caja no se ha podido grabar. Anótelo:"},
        {56016, "Indique la caja."}, {63200, "Saldo inicial"}, {63201, "Entradas de caja"}, {63202, "Salidas de caja"},
        {63203, "Cobros"}, {63204, "Total forma de cobro"}, {63205, "Remanente en caja"}, {61710, "Camarero"},
        {61711, "Vendedor"}};
    const QString t = DonaTextIdioma(parId);
    if (!t.isEmpty() && t != QString::number(parId))
        return t;
    return QString::fromUtf8(propis.value(parId, ""));
}

// --- Balances ---------------------------------------------------------------------------------

int tVQTPCSaldosCaixa::DarrerMovimentCaixa(tZ72DadesDeThread* parThread)
{
    // An empty journal gives 0 through COALESCE, so callers can use the result directly as an
    // upper bound.
    tKDOperacioBD op(&Ctx(parThread).ConnexioEmpresa());
    const QVariantList r = op.PrimeraFila(L("SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ"));
    op.Confirma();
    return r.isEmpty() ? 0 : r.value(0).toInt();
}

// Reads inside the caller's transaction and leaves the commit to it, so that in a closing the
// bound and the sums that use it come from the same transaction.
int tVQTPCSaldosCaixa::DarrerMovimentCaixa(dal::Transaction& parTransaccio)
{
    tKDOperacioBD op(parTransaccio.connection(), &parTransaccio);
    const QVariantList r = op.PrimeraFila(L("SELECT COALESCE(MAX(J_NUMERO),0) FROM KDCAJ"));
    return r.isEmpty() ? 0 : r.value(0).toInt();
}

// Multiplies an amount by a rate and rounds to cents, half away from zero. 10.00 at 1.2345 is
// 100000 x 12345 = 1234500000; divided by 1000000 it gives 1234 with 500000 left over, which
// rounds up to 1235 cents, or 12.35. The 128-bit product keeps large amounts from overflowing 64
// bits.
Money tVQTPCSaldosCaixa::Converteix(Money parImport, Money parCanvi)
{
    // Units are 1/10,000: the product holds 1/10^8; cents are 1/10^2.
    const __int128 producte = __int128(parImport.units()) * __int128(parCanvi.units());
    const __int128 divisor = __int128(1000000);
    __int128 centims = producte / divisor;
    const __int128 resta = producte % divisor;
    if (resta * 2 >= divisor)
        ++centims;
    else if (resta * 2 <= -divisor)
        --centims;
    return Money::fromUnits(qint64(centims * 100));
}

// Returns the name of a code and, as a side effect, converts parValor in place. Cash, "RR" and
// "PE" return before the table is read and leave the amount as it is. So does an unknown code,
// which gives an empty name. A rate of zero or one also leaves the amount unchanged.
QString tVQTPCSaldosCaixa::NomMoneda(tZ72DadesDeThread* parThread, const QString& parMoneda, Money& parValor)
{
    const QString codi = parMoneda.trimmed();
    if (codi.isEmpty())
        return TextCaixa(55775);
    if (codi == u"RR")
        return TextCaixa(55776);
    if (codi == u"PE")
        return TextCaixa(55777);
    tKDOperacioBD op(&Ctx(parThread).ConnexioEmpresa());
    const QVariantList r = op.PrimeraFila(L("SELECT M_CODIGO, M_NOMBRE, M_CAMBIO FROM KDMCB WHERE M_CODIGO=:pCODIGO"),
                                          {{L("pCODIGO"), codi}});
    op.Confirma();
    if (r.isEmpty())
        return {};
    const Money canvi = Mon(r.value(2));
    if (!canvi.isZero() && canvi != Money::fromInteger(1))
        parValor = Converteix(parValor, canvi);
    return Text(r.value(1)).trimmed();
}

// Finds the balances in two passes: the last opening sets each balance, then the other open rows
// are added to it. An opening of 100 with movements of +20 and -50 gives 70. The result lists are
// added to, not cleared, so callers pass them empty. With parPrepararPerTancament it also changes
// dates in the journal so that the marking that follows reaches the same rows.
void tVQTPCSaldosCaixa::CalculSaldos(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat,
                                     bool parPrepararPerTancament, const QDate& parDataFinal,
                                     int parDarrerMovimentCaixa, QList<tVQSaldoCaixa>& parCaixesResum,
                                     QList<tVQDetallCaixa>& parCaixesDetall, dal::Transaction* parTransaccio)
{
    dal::Connection& con = parTransaccio && parTransaccio->connection() ? *parTransaccio->connection()
                                                                        : Ctx(parThread).ConnexioEmpresa();
    const QString caixa = parCaixa.trimmed();
    const QString filtre = caixa.isEmpty() ? QString() : L("(J_TERMINAL=:pTERMINAL) AND ");
    dal::TransactionOptions opcions;
    // Preparing a closing may update the dates of rows, so only a plain reading can run read-only.
    opcions.readOnly = !parPrepararPerTancament;
    opcions.lockTimeout = 10;
    // Built in either case but started only when the caller brings no transaction; from here on t
    // stands for whichever of the two is in use.
    dal::Transaction propia(con, opcions);
    if (!parTransaccio && !propia.Start())
        ThrowDb(QString(), propia.LastError());
    dal::Transaction& t = parTransaccio ? *parTransaccio : propia;
    // In a closing's transaction on MariaDB: an UPDATE reads the newest committed rows, so the
    // rows it is to mark are read as it will, waiting for a movement being written among them.
    const QString bloqueig = parTransaccio && con.engine() == dal::Engine::MySQL ? L(" LOCK IN SHARE MODE") : QString();
    // Taken once, so that the rows are compared with, and stamped with, one and the same hour even
    // if the minute changes while they are read.
    const QString horaAra = DonaHoraCaixa();
    // Rows a means of the cash kind took (written before such rows were kept as the drawer's)
    // count as cash.
    const QStringList efectiu = CodisMitjansEfectiu(&con, &t);
    const auto moneda = [&efectiu](const QVariant& parValor) {
        const QString m = Text(parValor).trimmed();
        return efectiu.contains(m) ? QString() : m;
    };
    // The key of a journal row to be dated again. The keys are gathered during the reads and the
    // updates run after the last one, so the rows are not changed while they are being summed.
    struct tRedatar {
        int Numero, Linia;
    };
    QList<tRedatar> redatar;

    // Openings: the last open one of each terminal and code counts, whatever its date.
    {
        // There is no date condition, because a closing dates its openings the day after. The
        // order by number matters: the loop keeps the last row it meets.
        const QString sql = L("SELECT J_NUMERO,J_LINEA,J_TERMINAL,J_FECHA,J_MONEDA,J_IMPORTE FROM KDCAJ WHERE ") + filtre +
                            L("J_TIPO_REG=:pTIPOREG AND J_ACUMULAD<>:pACUMULAD AND J_NUMERO<=:pDARRERNUMERO "
                              "ORDER BY J_NUMERO,J_LINEA") + bloqueig;
        dal::Query q(con, sql, &t);
        if (!caixa.isEmpty())
            q.SetParam(L("pTERMINAL"), caixa);
        q.SetParam(L("pTIPOREG"), L("S"));
        q.SetParam(L("pACUMULAD"), L("S"));
        q.SetParam(L("pDARRERNUMERO"), parDarrerMovimentCaixa);
        if (!q.Open())
            ThrowDb(sql, q.LastError());
        for (; !q.Eof(); q.Next()) {
            tVQSaldoCaixa s;
            s.Numero = q.Value(0).toInt();
            s.Linia = q.Value(1).toInt();
            s.Terminal = Text(q.Value(2)).trimmed();
            s.Moneda = moneda(q.Value(4));
            s.Saldo = Mon(q.Value(5));
            auto it = std::find_if(parCaixesResum.begin(), parCaixesResum.end(), [&](const tVQSaldoCaixa& x) {
                return x.Terminal == s.Terminal && x.Moneda == s.Moneda;
            });
            // A later opening replaces the earlier one and is not added to it: with 100 in row 10
            // and 80 in row 25 the balance starts at 80. Number and line are replaced too, so the
            // detail points at the row that counted.
            if (it != parCaixesResum.end())
                *it = s;
            else
                parCaixesResum.append(s);
            // A Z run on the 5th dates its openings the 6th. If a second Z is run on the 5th, such
            // an opening is part of its sums, but the marking stops at the 5th. Moving the opening
            // back to the closing date lets the marking reach it; otherwise it would stay open and
            // count again.
            if (parPrepararPerTancament && q.Value(3).toDate() == parDataFinal.addDays(1))
                redatar.append({s.Numero, s.Linia});
        }
        // Checked after the loop so that a read that fails halfway is not taken for a complete set
        // of balances.
        if (q.LastError().isError())
            ThrowDb(sql, q.LastError());
    }
    // The opening lines of the detail must be made here: the summary still holds nothing but
    // openings, and the next pass turns these same figures into running balances.
    std::sort(parCaixesResum.begin(), parCaixesResum.end(), ClauMenor);
    if (parDetallat)
        for (const tVQSaldoCaixa& s : parCaixesResum) {
            tVQDetallCaixa d;
            d.Terminal = s.Terminal;
            d.Grup = gdcObertura;
            d.Moneda = s.Moneda;
            d.Numero = s.Numero;
            d.Linia = s.Linia;
            d.Import = s.Saldo;
            d.Tipus = L("S");
            parCaixesDetall.append(d);
        }

    // Every other open row but notes ("R"), up to the date and the row number.
    const QString condicio = filtre + L("J_FECHA<=:pFECHA AND (J_TIPO_REG<>:pTIPOREG_R AND J_TIPO_REG<>:pTIPOREG_S) AND "
                                        "J_ACUMULAD<>:pACUMULAD AND J_NUMERO<=:pDARRERNUMERO");
    // Binds the parameters named in condicio, which the detail, the grouped sum and the search by
    // hour share. A change to the condition needs the matching change here. The terminal is bound
    // only when the filter names it.
    const auto posaParametres = [&](dal::Query& q) {
        if (!caixa.isEmpty())
            q.SetParam(L("pTERMINAL"), caixa);
        q.SetParam(L("pFECHA"), parDataFinal);
        q.SetParam(L("pTIPOREG_R"), L("R"));
        q.SetParam(L("pTIPOREG_S"), L("S"));
        q.SetParam(L("pACUMULAD"), L("S"));
        q.SetParam(L("pDARRERNUMERO"), parDarrerMovimentCaixa);
    };
    const auto suma = [&](const QString& parTerminal, const QString& parMoneda, Money parImport) {
        auto it = std::find_if(parCaixesResum.begin(), parCaixesResum.end(), [&](const tVQSaldoCaixa& x) {
            return x.Terminal == parTerminal && x.Moneda == parMoneda;
        });
        if (it == parCaixesResum.end())
            parCaixesResum.append({parTerminal, parMoneda, parImport, 0, 0});
        else
            it->Saldo += parImport;
    };
    if (parDetallat) {
        const QString sql = L("SELECT J_TERMINAL,J_MONEDA,J_IMPORTE,J_TIPO_REG,J_NUMERO,J_LINEA,J_FECHA,J_HORA,"
                              "J_NUM_DOC,J_PERSONAS FROM KDCAJ WHERE ") +
                            condicio + L(" ORDER BY J_NUMERO, J_LINEA") + bloqueig;
        dal::Query q(con, sql, &t);
        posaParametres(q);
        if (!q.Open())
            ThrowDb(sql, q.LastError());
        for (; !q.Eof(); q.Next()) {
            tVQDetallCaixa d;
            d.Terminal = Text(q.Value(0)).trimmed();
            d.Moneda = moneda(q.Value(1));
            d.Import = Mon(q.Value(2));
            d.Tipus = Text(q.Value(3)).trimmed();
            // Manual movements are told apart by sign, and one of exactly zero counts as cash in.
            // Types other than "M" are taken as collections, since openings and notes are already
            // filtered out.
            d.Grup = d.Tipus == u"M" ? (d.Import >= Money() ? gdcEntrada : gdcSortida) : gdcCobrament;
            d.Numero = q.Value(4).toInt();
            d.Linia = q.Value(5).toInt();
            d.Data = q.Value(6).toDate();
            d.Hora = Text(q.Value(7)).trimmed();
            d.NumDoc = q.Value(8).toInt();
            d.Persones = q.Value(9).toInt();
            suma(d.Terminal, d.Moneda, d.Import);
            parCaixesDetall.append(d);
            // A row of the closing day stamped later than the present hour is brought back to it.
            // With a closing at 14:00, a row at "20:15" becomes 14:00 while one at "9:30" stays as
            // it is.
            if (parPrepararPerTancament && d.Data == parDataFinal && HoraComparable(d.Hora) > horaAra)
                redatar.append({d.Numero, d.Linia});
        }
        if (q.LastError().isError())
            ThrowDb(sql, q.LastError());
    } else {
        // Without the detail the server sums: a full journal is not carried over the wire.
        const QString sql = L("SELECT J_TERMINAL,J_MONEDA,SUM(J_IMPORTE) FROM KDCAJ WHERE ") + condicio +
                            L(" GROUP BY J_TERMINAL,J_MONEDA") + bloqueig;
        dal::Query q(con, sql, &t);
        posaParametres(q);
        if (!q.Open())
            ThrowDb(sql, q.LastError());
        // Several groups can end in the same balance, because moneda turns the codes of cash means
        // into the empty code. A group of 50 without a code and one of 30 under such a code add up
        // to 80 in cash.
        for (; !q.Eof(); q.Next())
            suma(Text(q.Value(0)).trimmed(), moneda(q.Value(1)), Mon(q.Value(2)));
        if (q.LastError().isError())
            ThrowDb(sql, q.LastError());
        if (parPrepararPerTancament) {
            // Only the last day's rows stamped later than now are dated again. An hour written with
            // one digit ("9:30") is read in its two-digit form, so it is always fetched; any other
            // hour compares the same on the server as here.
            const QString sqlHores = L("SELECT J_NUMERO,J_LINEA,J_HORA FROM KDCAJ WHERE ") + condicio +
                                     L(" AND J_FECHA=:pFECHADIA AND (J_HORA>:pHORA OR J_HORA LIKE :pUNDIGIT)") +
                                     bloqueig;
            dal::Query h(con, sqlHores, &t);
            posaParametres(h);
            h.SetParam(L("pFECHADIA"), parDataFinal);
            h.SetParam(L("pHORA"), horaAra);
            h.SetParam(L("pUNDIGIT"), L("_:%"));
            if (!h.Open())
                ThrowDb(sqlHores, h.LastError());
            // The query also brings in one-digit hours that are not later than now, so the
            // comparison is made again here on the padded form.
            for (; !h.Eof(); h.Next())
                if (HoraComparable(Text(h.Value(2)).trimmed()) > horaAra)
                    redatar.append({h.Value(0).toInt(), h.Value(1).toInt()});
            if (h.LastError().isError())
                ThrowDb(sqlHores, h.LastError());
        }
    }
    // Sorted again because the second pass appends the pairs that had no opening at the end of the
    // list.
    std::sort(parCaixesResum.begin(), parCaixesResum.end(), ClauMenor);
    // Brings together the lines of a terminal, then of a group and then of a code, in journal
    // order within them. Groups follow the numeric order of their enum values, so reordering that
    // enum would reorder the detail.
    std::stable_sort(parCaixesDetall.begin(), parCaixesDetall.end(), [](const tVQDetallCaixa& a, const tVQDetallCaixa& b) {
        const int t = QString::compare(a.Terminal, b.Terminal, Qt::CaseInsensitive);
        if (t != 0)
            return t < 0;
        if (a.Grup != b.Grup)
            return a.Grup < b.Grup;
        const int m = QString::compare(a.Moneda, b.Moneda, Qt::CaseInsensitive);
        if (m != 0)
            return m < 0;
        return a.Numero != b.Numero ? a.Numero < b.Numero : a.Linia < b.Linia;
    });

    if (parPrepararPerTancament) {
        if (!redatar.isEmpty()) {
            tSentencia u(con, &t,
                         L("UPDATE KDCAJ SET J_FECHA=:pFECHA, J_HORA=:pHORA WHERE (J_NUMERO=:pNUMERO) AND "
                           "(J_LINEA=:pLINEA)"));
            u.Param("pFECHA", parDataFinal);
            u.Param("pHORA", horaAra);
            for (const tRedatar& r : redatar) {
                u.Param("pNUMERO", r.Numero);
                u.Param("pLINEA", r.Linia);
                u.Executa();
            }
        }
        // A transaction given by the caller is left open for the marking that follows. When the
        // transaction is this method's own, a failed commit must be reported here, since the new
        // dates would be lost; the plain reading below has nothing to lose.
        if (!parTransaccio && !t.Commit())
            ThrowDb(QString(), t.LastError());
    } else if (!parTransaccio) {
        t.Commit();
    }
}

// --- X ------------------------------------------------------------------------------------------

bool tVQTPC_X::LlegeixConfiguracioPantalla(tZ72DadesDeThread* parThread)
{
    // Answers whether the detail is wanted. Without stored settings, or with any value but "R",
    // the answer is the detail.
    std::unique_ptr<QDomDocument> doc;
    if (!LlegeixXML(parThread, L("VQTPVX"), doc))
        return true;
    bool existeix = false;
    return ValorFill(*doc, "TIPO_ARQUEO", existeix).trimmed() != u"R";
}

void tVQTPC_X::EscriuConfiguracioPantalla(tZ72DadesDeThread* parThread, bool parDetallat)
{
    GravaXML(parThread, L("VQTPVX"), {{"TIPO_ARQUEO", parDetallat ? L("D") : L("R")}});
}

// The highest number is read before the sums, so movements numbered after it stay out of this
// reading. No row is marked, so the same rows count again in the next X or Z.
void tVQTPC_X::Executa(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat)
{
    tZ72DadesDeThread& c = Ctx(parThread);
    EscriuConfiguracioPantalla(&c, parDetallat);
    const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(&c);
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&c, parCaixa, parDetallat, false, DataUsuari(c), darrer, resum, detall);
    tVQTPCImpressioX::Imprimeix(&c, parCaixa, parDetallat, resum, detall);
}

// --- Z ------------------------------------------------------------------------------------------

tVQConfiguracioZ tVQTPC_Z::LlegeixConfiguracioPantalla(tZ72DadesDeThread* parThread)
{
    // Starts from the defaults, with the user's name as terminal, and replaces each setting only
    // if its element is stored. A document that lacks some of them therefore still gives a usable
    // configuration.
    tZ72DadesDeThread& c = Ctx(parThread);
    tVQConfiguracioZ r;
    r.Terminal = Usuari(c);
    std::unique_ptr<QDomDocument> doc;
    if (!LlegeixXML(&c, L("VQTPVZ"), doc))
        return r;
    bool existeix = false;
    const QString terminal = ValorFill(*doc, "CAJA_A_CERRAR", existeix);
    if (existeix)
        r.Terminal = terminal.trimmed();
    const QString impressio = ValorFill(*doc, "IMPRIMIR_ARQUEO", existeix).trimmed();
    // Anything stored other than "N" or "D" is read as the summary, which matches how the setting
    // is written.
    if (existeix)
        r.Impressio = impressio == u"N" ? tVQTPC_ZNoImprimir : impressio == u"D" ? tVQTPC_ZDetallat : tVQTPC_ZResumit;
    const QString retirar = ValorFill(*doc, "RETIRAR_SALDO", existeix).trimmed();
    if (existeix)
        r.Retirar = retirar == u"S";
    const QString remanent = ValorFill(*doc, "REMANENTE_EUROS", existeix);
    if (existeix)
        r.Remanent = TextAMoneda(remanent.trimmed());
    return r;
}

void tVQTPC_Z::EscriuConfiguracioPantalla(tZ72DadesDeThread* parThread, const tVQConfiguracioZ& z)
{
    const QString impressio = z.Impressio == tVQTPC_ZNoImprimir ? L("N") : z.Impressio == tVQTPC_ZDetallat ? L("D") : L("R");
    GravaXML(parThread, L("VQTPVZ"),
             {{"CAJA_A_CERRAR", z.Terminal.trimmed()},
              {"IMPRIMIR_ARQUEO", impressio},
              {"RETIRAR_SALDO", z.Retirar ? L("S") : L("N")},
              {"REMANENTE_EUROS", MonedaAText(z.Remanent)}});
}

// The cash that can really stay in a drawer: with 100 asked and 60 held it is 60, and with 250
// held it is 100. A balance of zero or below keeps nothing, so the float cannot create money.
Money tVQTPC_Z::RemanentEfectiu(Money parSaldoEfectiu, Money parRemanenteEuros)
{
    if (parRemanenteEuros <= Money() || parSaldoEfectiu <= Money())
        return {};
    return std::min(parRemanenteEuros, parSaldoEfectiu);
}

// Builds the rows of a closing and turns parCaixesResum from closed balances into the next
// period's openings. With 250 in cash and a float of 100 to keep, the rows are -250, +100 and an
// opening of 100. Without taking the balance out there is one opening of 250. Callers that still
// need the closed balances must copy them first.
QList<tVQFilaTancament> tVQTPC_Z::FilesTancament(QList<tVQSaldoCaixa>& parCaixesResum, bool parRetirarSaldo,
                                                 Money parRemanenteEuros)
{
    QList<tVQFilaTancament> files;
    for (tVQSaldoCaixa& s : parCaixesResum) {
        const bool efectiu = s.Moneda.isEmpty();
        // The float is cash that stays in the drawer: it exists only when the balance is taken out,
        // and a drawer cannot keep more cash than it holds.
        const Money remanent = parRetirarSaldo && efectiu ? RemanentEfectiu(s.Saldo, parRemanenteEuros) : Money();
        if ((parRetirarSaldo || s.Moneda == u"RR") && !s.Saldo.isZero())
            files.append({L("M"), s.Terminal, s.Moneda, -s.Saldo, false, TextRetirada});
        if (remanent > Money())
            files.append({L("M"), s.Terminal, QString(), remanent, false, TextRemanent});
        // Changed only after the withdrawal and the float have been worked out from the old
        // balance; from here on the figure is the opening.
        if (parRetirarSaldo)
            s.Saldo = efectiu ? remanent : Money();
        // An opening is added even for a balance of zero, so the terminal and code still have a
        // starting row in the next period.
        files.append({L("S"), s.Terminal, s.Moneda, s.Saldo, true, TextObertura});
    }
    return files;
}

// Marks the counted rows as closed and writes the closing's own rows, both in the caller's
// transaction. The terminal, date limit and highest number must be the ones given to CalculSaldos,
// or rows would be marked without having been summed. parCaixesResum holds the new openings on
// return.
void tVQTPC_Z::ExecutaTancament(dal::Transaction& parTransaccio, const QDate& parDataLimit, const QString& parTerminal,
                                int parDarrerMovimentCaixa, bool parRetirarSaldo, Money parRemanenteEuros,
                                QList<tVQSaldoCaixa>& parCaixesResum, const QDate& parDataUsuari)
{
    dal::Connection* con = parTransaccio.connection();
    if (!con)
        throw Exception(L("Sin conexión con la empresa"));
    const QString terminal = parTerminal.trimmed();
    // 1. The marking; a failure stops the closing before any row is written.
    {
        const QString sql = L("UPDATE KDCAJ SET J_ACUMULAD=:pACUMULAD WHERE ") +
                            (terminal.isEmpty() ? QString() : L("(J_TERMINAL=:pTERMINAL) AND ")) +
                            L("(J_FECHA<=:pFECHA) AND (J_TIPO_REG<>:pTIPOREG_R) AND (J_ACUMULAD<>:pACUMULAD) AND "
                              "(J_NUMERO<=:pDARRERNUMERO)");
        tSentencia u(*con, &parTransaccio, sql);
        if (!terminal.isEmpty())
            u.Param("pTERMINAL", terminal);
        // One parameter serves both as the value to set and as the value to exclude, so rows
        // closed by an earlier Z are not touched again.
        u.Param("pACUMULAD", L("S"));
        u.Param("pFECHA", parDataLimit);
        u.Param("pTIPOREG_R", L("R"));
        u.Param("pDARRERNUMERO", parDarrerMovimentCaixa);
        u.Executa();
    }
    // 2. The rows, numbered together.
    const QList<tVQFilaTancament> files = FilesTancament(parCaixesResum, parRetirarSaldo, parRemanenteEuros);
    if (files.isEmpty())
        return;
    // The withdrawals and the float carry the working date and the openings the day after,
    // whatever date limit the closing was given.
    const QDateTime dia(parDataUsuari, QTime(0, 0));
    const QDateTime seguent(parDataUsuari.addDays(1), QTime(0, 0));
    const tKDLimitsNumeracioCaixa limits = LimitsNumeracioCaixa();
    QElapsedTimer rellotge;
    rellotge.start();
    const int n = int(files.size());
    // The run of numbers this closing holds: primer to primer + n - 1 (0: none taken yet).
    int primer = 0;
    // Each turn tries to write the whole set under consecutive numbers. Turns spent getting
    // numbers and turns spent writing count against the same limits of attempts and elapsed time,
    // after which the error goes to the caller.
    for (int intent = 1;; ++intent) {
        tKDOperacioBD op(con, &parTransaccio);
        if (primer == 0) {
            // From the journal's counter (on a company without one, under the journal's numbering
            // lock on Firebird: terminals numbering automatically wait for the closing).
            try {
                primer = NextCashMovementNumber(parTransaccio, n);
            } catch (const Exception&) {
                // The connection's last error tells whether a lock caused the failure. Only a lock
                // is worth another turn, and primer is still 0 then, so the next turn asks for
                // numbers again.
                if (!EsBloqueigBD(con->LastError()) || intent >= limits.MaxIntents ||
                    rellotge.elapsed() > limits.MaxMilisegons)
                    throw;
                continue;
            }
        }
        int escrites = 0;
        bool repetir = false;
        for (const tVQFilaTancament& f : files) {
            if (OnAbansGravarFila)
                OnAbansGravarFila(escrites);
            // The number follows from the rows already written: with a run starting at 501, the
            // third row gets 503. The same count later tells which rows have to be taken back.
            int numero = primer + escrites;
            const QString descripcio = TextCaixa(f.Texte);
            try {
                // Withdrawals and floats are written already marked "S", so later sums skip them.
                // The openings go in unmarked, dated the next day at hour "0", and so start the
                // next period.
                GravaMovimentCaixa(numero, 1, f.Terminal, f.Tipus, QString(), 0, 0, descripcio.left(30), f.Import,
                                   f.Moneda, QString(), Money(), Money(), 0, f.Obertura ? QString() : L("S"),
                                   f.Obertura ? seguent : dia, f.Obertura ? L("0") : QString(), &parTransaccio);
            } catch (const Exception&) {
                // Read before any other statement runs on the connection and replaces it.
                const dal::DbError e = con->LastError();
                const bool carrera = EsClauRepetidaBD(e, con->engine()) || EsBloqueigBD(e);
                // Only a repeated number or a lock is tried again here. If the server has already
                // undone the transaction, the marking is gone with it, so the error goes up and
                // Executa starts again from the sums.
                if (!carrera || TransaccioDesfetaBD(e, con->engine()) || intent >= limits.MaxIntents ||
                    rellotge.elapsed() > limits.MaxMilisegons)
                    throw;
                repetir = true;
                break;
            }
            ++escrites;
        }
        if (!repetir)
            return;
        // Another terminal wrote a number of the run: take the rows back and number them all
        // again, together, after it.
        const int presa = primer + escrites;
        if (escrites > 0)
            op.Executa(L("DELETE FROM KDCAJ WHERE (J_NUMERO>=:a) AND (J_NUMERO<:b) AND (J_LINEA=1)"),
                       {{L("a"), primer}, {L("b"), presa}});
        try {
            primer = ContinueCashMovementNumbers(parTransaccio, presa + 1, primer + n - 1, n);
        } catch (const Exception&) {
            if (!EsBloqueigBD(con->LastError()))
                throw;
            // Zero makes the next turn take a fresh run. The pause of 5 to 24 milliseconds is
            // random so that two terminals in each other's way do not retry in step.
            primer = 0;
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        }
    }
}

tVQResultatTancament tVQTPC_Z::Executa(tZ72DadesDeThread* parThread, const tVQConfiguracioZ& z,
                                       const QDate& parDataLimit)
{
    tZ72DadesDeThread& c = Ctx(parThread);
    const QDate dataUsuari = DataUsuari(c);
    // Without a valid limit the closing reaches up to the working date.
    const QDate limit = parDataLimit.isValid() ? parDataLimit : dataUsuari;
    EscriuConfiguracioPantalla(&c, z);
    // The balances, the marking of the rows they count and the closing's own rows in one
    // transaction, which marks exactly the rows it summed. With the journal's counter a movement
    // may commit after one with a higher number: on Firebird a snapshot neither sums nor marks a
    // movement committed after it began (it stays open for the next closing); on MariaDB the sums
    // are locking reads, which wait for a movement being written among the rows and count it.
    // Without the counter numbers commit in their order, and the journal's newest rows are read
    // as before (its numbering reads the highest number committed).
    QList<tVQSaldoCaixa> resum, saldos;
    QList<tVQDetallCaixa> detall;
    const tKDLimitsNumeracioCaixa limits = LimitsNumeracioCaixa();
    QElapsedTimer rellotge;
    rellotge.start();
    for (int intent = 1;; ++intent) {
        if (OnComencaIntent)
            OnComencaIntent(intent);
        dal::TransactionOptions opcions;
        opcions.lockTimeout = limits.EsperaBloqueigTancament;
        dal::Transaction t(c.ConnexioEmpresa(), opcions);
        if (!t.Start())
            ThrowDb(QString(), t.LastError());
        // CalculSaldos adds to what the lists hold, so figures left by a failed attempt would be
        // counted twice.
        resum.clear();
        detall.clear();
        try {
            // The first transaction serves to find out whether the counter exists. If it does,
            // that transaction is dropped and started again under snapshot isolation, before the
            // highest number and the sums are read.
            if (CashMovementCounterExists(t)) {
                t.Rollback();
                opcions.isolation = dal::Isolation::Snapshot;
                t.SetOptions(opcions);
                if (!t.Start())
                    ThrowDb(QString(), t.LastError());
            }
            const int darrer = tVQTPCSaldosCaixa::DarrerMovimentCaixa(t);
            tVQTPCSaldosCaixa::CalculSaldos(&c, z.Terminal, z.Impressio == tVQTPC_ZDetallat, true, limit, darrer,
                                            resum, detall, &t);
            // The closing below overwrites resum with the new openings, while the print and the
            // result need the balances that were closed.
            saldos = resum;
            if (OnDespresSumar)
                OnDespresSumar();
            ExecutaTancament(t, limit, z.Terminal, darrer, z.Retirar, z.Remanent, resum, dataUsuari);
            if (!t.Commit())
                ThrowDb(QString(), t.LastError());
            break;
        } catch (const Exception&) {
            // Taken before the rollback, which could replace the connection's last error and so
            // hide that a lock was the cause.
            const dal::DbError e = c.ConnexioEmpresa().LastError();
            t.Rollback();
            // A row changed by a terminal since the snapshot began (an opening dated again by a
            // movement): the closing is done again, from its sums, before anything is printed.
            if (!EsBloqueigBD(e) || intent >= limits.MaxIntents || rellotge.elapsed() > limits.MaxMilisegons)
                throw;
        }
    }

    tVQResultatTancament r;
    r.Terminal = z.Terminal.trimmed();
    r.DataLimit = limit;
    r.DataObertura = dataUsuari.addDays(1);
    r.Retirat = z.Retirar;
    // Without taking the balance out no float is asked for, and the comparison further down then
    // reports no shortfall.
    r.RemanentDemanat = z.Retirar && z.Remanent > Money() ? z.Remanent : Money();
    QStringList terminals;
    for (const tVQSaldoCaixa& s : saldos) {
        if (!terminals.contains(s.Terminal))
            terminals << s.Terminal;
        // The total adds amounts converted to the main currency. NomMoneda is called for that
        // conversion and its name is dropped; s.Saldo itself stays in its own currency for the
        // print.
        Money convertit = s.Saldo;
        if (!s.Moneda.isEmpty())
            tVQTPCSaldosCaixa::NomMoneda(&c, s.Moneda, convertit);
        r.Total += convertit;
        if (s.Moneda.isEmpty())
            r.Efectiu += s.Saldo;
    }
    r.Caixes = int(terminals.size());
    // The float each drawer really keeps; the print shows it (the one asked when closing them all).
    Money remanentImpres = r.RemanentDemanat;
    // Works out again, drawer by drawer, the float that the closing left. With 100 asked, a drawer
    // holding 60 keeps 60 and one without a cash balance keeps 0; either sets RemanentRetallat.
    // The figure to print is replaced only when a single terminal was closed.
    for (const QString& terminal : terminals) {
        Money remanent;
        for (const tVQSaldoCaixa& s : saldos)
            if (s.Terminal == terminal && s.Moneda.isEmpty())
                remanent = RemanentEfectiu(s.Saldo, r.RemanentDemanat);
        if (remanent < r.RemanentDemanat)
            r.RemanentRetallat = true;
        if (!r.Terminal.isEmpty())
            remanentImpres = remanent;
    }
    // Printed once the closing is committed: the print may wait on the user (the question asked
    // without a printer, the screen), which the closing's transaction does not.
    r.ImpresAPantalla = tVQTPCImpressioZ::Imprimeix(&c, z.Terminal, limit, remanentImpres, z.Impressio, saldos, detall);
    // The summary now holds the next period's openings.
    for (const tVQSaldoCaixa& s : resum)
        if (s.Moneda.isEmpty())
            r.Remanent += s.Saldo;
    // Cash closed less cash left as opening: 250 closed with 100 kept gives 150 taken out.
    r.EfectiuRetirat = z.Retirar ? r.Efectiu - r.Remanent : Money();
    return r;
}

// Builds the message from the result alone, without reading the database. The lines depend on
// whether anything was closed, whether the balance was taken out, whether the float fell short and
// whether the report went to the screen.
QString tVQTPC_Z::TextResultat(const tVQResultatTancament& r)
{
    const auto text = [](int id, const char* defecte) {
        const QString t = DonaTextIdioma(id);
        return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(defecte) : t;
    };
    const QString data = r.DataLimit.toString(L("dd/MM/yyyy"));
    QStringList linies;
    // Terminal and date are filled in by one call, so a "%" followed by a digit in the terminal's
    // name is not taken for the next placeholder.
    linies << (r.Terminal.isEmpty() ? text(TextTancamentTotes, "Cierre Z de todas las cajas hasta el %1.").arg(data)
                                    : text(TextTancamentCaixa, "Cierre Z de la caja %1 hasta el %2.").arg(r.Terminal, data));
    // With no terminals the figures would all be zero, so the message ends after saying that
    // nothing was open.
    if (r.Caixes == 0) {
        linies << text(TextTancamentBuit, "No había movimientos abiertos que cerrar.");
        return linies.join(u'\n');
    }
    linies << text(TextTancamentTotal, "Total cerrado: %1 (efectivo %2).").arg(ImportMissatge(r.Total), ImportMissatge(r.Efectiu));
    if (r.Retirat) {
        linies << text(TextTancamentRetirat, "Efectivo retirado: %1.").arg(ImportMissatge(r.EfectiuRetirat));
        if (r.RemanentRetallat)
            linies << text(TextTancamentRetallat,
                           "El efectivo de la caja no llegaba al remanente pedido de %1: se ha dejado en la caja todo "
                           "el efectivo que había.")
                          .arg(ImportMissatge(r.RemanentDemanat));
    } else {
        linies << text(TextTancamentSenseRetirar, "No se ha retirado el saldo: pasa entero al periodo siguiente.");
    }
    linies << text(TextTancamentRemanent, "Remanente en caja: %1, saldo inicial del periodo que empieza el %2.")
                  .arg(ImportMissatge(r.Remanent), r.DataObertura.toString(L("dd/MM/yyyy")));
    if (r.ImpresAPantalla)
        linies << text(TextTancamentPantalla, "No se ha podido imprimir el informe del cierre: se ha mostrado en pantalla.");
    return linies.join(u'\n');
}

// --- Cash count -------------------------------------------------------------------------------------

const QList<Money>& tVQTPC_ArqueigCaixa::ValorsFacials()
{
    // Face values in ascending order, given in cents and turned into units by a factor of 100: 50
    // cents are 5000 units. The position in the list ties a value to its quantity in TotalRecompte
    // and to its numbered print option, so a change of order changes what stored or entered
    // quantities mean.
    static const QList<Money> valors = [] {
        QList<Money> v;
        for (qint64 centims : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000})
            v.append(Money::fromUnits(centims * 100));
        return v;
    }();
    return valors;
}

// Lays out the rows first, with cash at the top and then the means of payment, and fills in the
// balances afterwards. A means without movements therefore shows zero, and an empty terminal
// returns the bare rows.
QList<tVQFilaArqueig> tVQTPC_ArqueigCaixa::SaldosEsperats(tZ72DadesDeThread* parThread, const QString& parTerminalCaixa)
{
    tZ72DadesDeThread& c = Ctx(parThread);
    QList<tVQFilaArqueig> files;
    files.append({QString(), TextCaixa(55905), Money()});
    // The rates are kept from the same read, which spares a query for each balance below.
    QHash<QString, Money> canvis;
    const QStringList efectiu = CodisMitjansEfectiu(&c.ConnexioEmpresa());
    {
        tKDOperacioBD op(&c.ConnexioEmpresa());
        for (const QVariantMap& f : op.Files(L("SELECT M_CODIGO, M_NOMBRE, M_CAMBIO FROM KDMCB ORDER BY M_CODIGO"))) {
            const QString codi = Text(f.value(L("M_CODIGO"))).trimmed();
            // A means of the cash kind is counted in the cash row.
            if (codi.isEmpty() || codi == u"RR" || codi == u"PE" || efectiu.contains(codi))
                continue;
            files.append({codi, Text(f.value(L("M_NOMBRE"))).trimmed(), Money()});
            canvis.insert(codi, Mon(f.value(L("M_CAMBIO"))));
        }
        op.Confirma();
    }
    const QString terminal = parTerminalCaixa.trimmed();
    if (terminal.isEmpty())
        return files;
    QList<tVQSaldoCaixa> resum;
    QList<tVQDetallCaixa> detall;
    tVQTPCSaldosCaixa::CalculSaldos(&c, terminal, false, false, DataUsuari(c),
                                    tVQTPCSaldosCaixa::DarrerMovimentCaixa(&c), resum, detall);
    for (const tVQSaldoCaixa& s : resum) {
        auto it = std::find_if(files.begin(), files.end(), [&](const tVQFilaArqueig& f) { return f.Codi == s.Moneda; });
        // Balances whose code has no row, such as "RR" and "PE", are left out of the count.
        if (it == files.end())
            continue;
        Money import = s.Saldo;
        const Money canvi = canvis.value(s.Moneda);
        // The expected balance is shown in the main currency. Cash and means with a rate of zero
        // or one are taken as they are.
        if (!s.Moneda.isEmpty() && !canvi.isZero() && canvi != Money::fromInteger(1))
            import = tVQTPCSaldosCaixa::Converteix(import, canvi);
        it->Saldo += import;
    }
    return files;
}

// Adds quantity times face value by position, up to the end of the shorter list: three in the
// third position are 3 x 0.05 = 0.15.
Money tVQTPC_ArqueigCaixa::TotalRecompte(const QList<int>& parQuantitats)
{
    Money total;
    const QList<Money>& v = ValorsFacials();
    for (int i = 0; i < v.size() && i < parQuantitats.size(); ++i)
        total += v[i] * qint64(parQuantitats[i]);
    return total;
}

Money tVQTPC_ArqueigCaixa::TotalSaldos(const QList<tVQFilaArqueig>& parSaldos)
{
    Money total;
    for (const tVQFilaArqueig& f : parSaldos)
        total += f.Saldo;
    return total;
}

// Writes the count as numbered options starting at 1, so the first balance is M_CODIGO1,
// M_DESCRIP1 and M_IMPORTE1. Without parAmbSaldos those keys are absent. The face values are
// written in full, with quantity 0 where the list given is too short.
tZ72Opcions tVQTPC_ArqueigCaixa::CreaParametresImpressio(const QList<tVQFilaArqueig>& parSaldos,
                                                        const QList<int>& parQuantitats, bool parAmbSaldos)
{
    tZ72Opcions o;
    if (parAmbSaldos)
        for (int i = 0; i < parSaldos.size(); ++i) {
            const QString n = QString::number(i + 1);
            o.fPosaValorOpcio(L("M_CODIGO") + n, parSaldos[i].Codi);
            o.fPosaValorOpcio(L("M_DESCRIP") + n, parSaldos[i].Nom);
            o.fPosaValorOpcio(L("M_IMPORTE") + n, MonedaAText(parSaldos[i].Saldo));
        }
    const QList<Money>& v = ValorsFacials();
    for (int i = 0; i < v.size(); ++i) {
        const QString n = QString::number(i + 1);
        o.fPosaValorOpcio(L("M_UNIT") + n, MonedaAText(v[i]));
        o.fPosaValorOpcio(L("M_CANT") + n, QString::number(i < parQuantitats.size() ? parQuantitats[i] : 0));
    }
    return o;
}

// --- Movements --------------------------------------------------------------------------------------

tVQImportMoviment SeparaImportMoviment(const QString& parText)
{
    // Splits at the first character that is not a digit, sign, comma or point, and takes at most
    // two characters from there as the code, in upper case: "50usd" gives "50" and "US". A text
    // with nothing but the amount gives an empty code.
    const QString t = parText.toUpper();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (!ch.isDigit() && ch != u'-' && ch != u',' && ch != u'.')
            return {t.left(i), t.mid(i, 2)};
    }
    return {t, QString()};
}

// Returns 0 when the entry is good, or the id of the text that explains the problem. The amount
// and the code are handed back in both cases. A code must exist in KDMCB; without one the amount
// is cash and is rounded to two decimals.
int tVQTPC_MovimentCaixa::ValidaImport(tZ72DadesDeThread* parThread, const QString& parText, Money& parImport,
                                       QString& parMoneda)
{
    const tVQImportMoviment m = SeparaImportMoviment(parText.trimmed());
    parImport = TextAMonedaSenseMilers(m.Import.trimmed());
    parMoneda = m.Moneda.trimmed();
    if (parImport.isZero())
        return TextImportZero;
    if (!parMoneda.isEmpty()) {
        tKDOperacioBD op(&Ctx(parThread).ConnexioEmpresa());
        const bool existeix = !op.PrimeraFila(L("SELECT M_CODIGO FROM KDMCB WHERE M_CODIGO=:pCODIGO"),
                                              {{L("pCODIGO"), parMoneda}})
                                   .isEmpty();
        op.Confirma();
        if (!existeix)
            return TextMonedaInexistent;
    } else {
        parImport = ArrodoneixA2Decimals(parImport);
    }
    return 0;
}

bool tVQTPC_MovimentCaixa::ExerciciCorrecte(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread& c = Ctx(parThread);
    // The setting may hold a date, a date with time or the year as text, so the year is taken
    // according to its type before comparing it with that of the working date.
    const QVariant v = c.ValorINI(L("I_EJERCIC"));
    int any = 0;
    if (v.typeId() == QMetaType::QDate)
        any = v.toDate().year();
    else if (v.typeId() == QMetaType::QDateTime)
        any = v.toDateTime().date().year();
    else
        any = TextAEnter(Text(v).trimmed());
    return any == DataUsuari(c).year();
}

// Charges first, records next and prints last. If the charge is refused it returns false with
// nothing written. If recording fails after a charge, it throws a message holding what has to be
// noted by hand.
bool tVQTPC_MovimentCaixa::FerMovimentCaixa(const QString& parMoneda, int parVenedor, const QString& parDescripcio,
                                            const QString& parTerminal, bool parImprimir, Money parImport,
                                            int* parNumero)
{
    const QString moneda = parMoneda.trimmed();
    bool cobrat1 = false, cobrat2 = false;
    QString autoritzacio, autoritzacio2;
    if (!CobraSegonsMitjaCobrament(moneda, cobrat1, parDescripcio, parImport, autoritzacio, Money(), QString(), cobrat2,
                                   QString(), autoritzacio2))
        return false;
    // Goes in as 0 and comes back with the number given to the movement, which the caller and the
    // voucher use.
    int numero = 0;
    try {
        GravaMovimentCaixa(numero, 1, parTerminal.trimmed(), L("M"), QString(), 0, parVenedor, parDescripcio, parImport,
                           moneda, autoritzacio, Money(), Money(), 0, L("N"), QDateTime(), QString());
    } catch (const Exception& e) {
        // The money has moved: the cashier must know what to record by hand.
        QString t = TextCaixa(TextCobratNoGravat);
        // The note carries the amount, the code and any authorisation, followed by the original
        // error, because the journal has no row to look them up in.
        t += L("\n") + MonedaAText(parImport) + (moneda.isEmpty() ? QString() : L(" ") + moneda);
        if (!autoritzacio.trimmed().isEmpty())
            t += L("\nAUTORI: ") + autoritzacio.trimmed();
        throw Exception(t + L("\n") + e.message());
    }
    // Handed over before printing, so the caller has the number of the recorded movement even if
    // the print throws.
    if (parNumero)
        *parNumero = numero;
    if (parImprimir)
        tVQTPCImpresioMovimentCaixa::Imprimeix(numero);
    return true;
}
