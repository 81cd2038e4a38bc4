/*
 * Loads, checks and saves the bookings of one date and service in table KDRME, and turns them into
 * clipboard text and back. A row is held as texts throughout: loading turns column values into
 * texts, and GravaDiaReserves turns them back into column values, refusing what does not fit. The
 * rules for numbers and times are shared by saving and by reading the clipboard, so a change in
 * ValorNumero or NormalitzaHoraReserva affects both. The functions keep no state between calls.
 * Queries that load bookings or look for a day raise on a database error, while the writing
 * functions return false with a reason.
 */
#include "VQ.Reserves.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QRegularExpression>

namespace {

// Decodes as UTF-8, which the accented messages such as "válidos" need.
QString L(const char* t)
{
    return QString::fromUtf8(t);
}

// Returns false in all cases, so a caller can report and leave in one statement; a null parError
// just drops the reason.
bool Falla(QString* parError, const QString& parMotiu)
{
    if (parError)
        *parError = parMotiu;
    return false;
}

// Reads a column as a whole number whatever type the driver gives. Null counts as 0, and a Money
// value loses its decimals in the integer division by Scale.
qint64 Enter(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

// A stored 0 and a null both load as blank text. This mirrors GravaDiaReserves, which writes 0 for
// a blank table, so a blank cell survives a save and a load.
QString TextNumero(const QVariant& v)
{
    const qint64 n = Enter(v);
    return n == 0 ? QString() : QString::number(n);
}

// The leading integer of a text (0 without one).
int EnterInicial(const QString& parText)
{
    // At most nine digits are taken, so toInt cannot overflow. "12 + 2" gives 12, and "-4" or
    // "abc" gives 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*(\\d{1,9})")).match(parText);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A number column's value: null for blank, else the number (nothing when it is no number of up to
// parDigits digits).
std::optional<QVariant> ValorNumero(const QString& parText, int parDigits)
{
    // The result has two levels: an empty optional means refused, while an optional holding a null
    // variant means blank and is valid. Callers must test the optional before looking at the
    // variant.
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return QVariant();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The limit counts characters, leading zeros included: with parDigits 3, "012" gives 12 but
    // "0012" is refused.
    if (!digits.match(t).hasMatch() || t.size() > parDigits)
        return std::nullopt;
    return QVariant(t.toInt());
}

// Each separator becomes exactly one blank, so the field keeps its length and still passes the
// length limits when it is read back.
QString NetejaCamp(QString parText)
{
    parText.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return parText;
}

}  // namespace

// Usuari is left out on purpose of the test: a row that carries only a user counts as empty and is
// skipped on saving.
bool tVQLiniaReserva::EsBuida() const
{
    for (const QString* s : {&NumCli, &NomCli, &Persones, &Taula, &Hora, &Observacio})
        if (!s->trimmed().isEmpty())
            return false;
    return true;
}

std::optional<QString> NormalitzaHoraReserva(const QString& parHora)
{
    QString h = parHora.trimmed();
    if (h.isEmpty())
        return QString();
    // "21" becomes "21:00" and "0930" becomes "09:30". Texts of one or three characters, such as
    // "9" or "930", fail the length test below.
    if (h.size() == 2)
        h += L(":00");
    else if (h.size() == 4)
        h = h.left(2) + u':' + h.mid(2);
    if (h.size() != 5)
        return std::nullopt;
    // QChar::isDigit also accepts digits of other scripts, so the code limit keeps the time to
    // plain ASCII digits. Place 3 is not checked.
    for (int i : {0, 1, 3, 4})
        if (!h.at(i).isDigit() || h.at(i).unicode() > 127)
            return std::nullopt;
    const int hores = h.left(2).toInt();
    const int minuts = h.mid(3, 2).toInt();
    if (hores >= 24 || minuts >= 60)
        return std::nullopt;
    // The separator is written anew, so "21.30" comes back as "21:30".
    return h.left(2) + u':' + h.mid(3, 2);
}

// An empty row passes because saving skips it. Only the leading integer is judged here: "4+1"
// passes as 4, and it is ValorNumero that refuses it on saving.
int ValidaLiniaReserva(const tVQLiniaReserva& parLinia)
{
    if (parLinia.EsBuida())
        return 0;
    return EnterInicial(parLinia.Persones) <= 0 ? 50131 : 0;
}

// Tables are compared as trimmed texts, not as numbers. A row index outside the list gives an
// empty result instead of an error.
QList<int> ReservesMateixaTaula(const QList<tVQLiniaReserva>& parLinies, int parFila)
{
    QList<int> r;
    if (parFila < 0 || parFila >= parLinies.size())
        return r;
    const QString taula = parLinies[parFila].Taula.trimmed();
    if (taula.isEmpty())
        return r;
    for (int i = 0; i < parLinies.size(); ++i)
        if (i != parFila && parLinies[i].Taula.trimmed() == taula)
            r << i;
    return r;
}

// Rows without a leading number add 0, so half-typed rows can be summed as they are.
int SumaPersonesReserves(const QList<tVQLiniaReserva>& parLinies)
{
    int suma = 0;
    for (const tVQLiniaReserva& l : parLinies)
        suma += EnterInicial(l.Persones);
    return suma;
}

QList<tVQLiniaReserva> CarregaDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei)
{
    // The column order is the contract with the Value(0) to Value(6) calls below; a column added
    // in the middle shifts them all. R_LINEA is the number GravaDiaReserves assigned, so rows
    // return in the order they were saved.
    dal::Query q(parConnexio, L("SELECT R_NUM_CLI,R_NOM_CLI,R_PERSONAS,R_NUM_MESA,R_HORA,R_OBSERVAC,R_USUARIO FROM KDRME "
                                "WHERE (R_FECHA=:fecha) AND (R_SERVICIO=:servicio) ORDER BY R_LINEA"));
    q.SetParam(L("fecha"), parData);
    q.SetParam(L("servicio"), parServei);
    if (!q.Open())
        throw Exception(q.LastError().message);
    QList<tVQLiniaReserva> r;
    for (; !q.Eof(); q.Next()) {
        tVQLiniaReserva l;
        l.NumCli = TextNumero(q.Value(0));
        l.NomCli = q.Value(1).toString().trimmed();
        l.Persones = TextNumero(q.Value(2));
        l.Taula = TextNumero(q.Value(3));
        l.Hora = q.Value(4).toString().trimmed();
        l.Observacio = q.Value(5).toString().trimmed();
        l.Usuari = q.Value(6).toString().trimmed();
        r << l;
    }
    return r;
}

bool ExisteixDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei)
{
    dal::Query q(parConnexio,
                 L("SELECT COUNT(*) FROM KDRME WHERE (R_FECHA=:fecha) AND (R_SERVICIO=:servicio)"));
    q.SetParam(L("fecha"), parData);
    q.SetParam(L("servicio"), parServei);
    if (!q.Open())
        throw Exception(q.LastError().message);
    // COUNT(*) may arrive in any numeric type, so it goes through Enter.
    return !q.Eof() && Enter(q.Value(0)) > 0;
}

// Walks the book one service at a time: going forward from lunch, the dinner of the same date
// comes first if it has bookings, and only then a later date. The given date and service need not
// have bookings themselves.
std::optional<std::pair<QDate, QString>> DiaAdjacentReserves(dal::Connection& parConnexio, const QDate& parData,
                                                             const QString& parServei, bool parSeguent)
{
    const QString op = parSeguent ? L(">") : L("<");
    const QString dir = parSeguent ? L("ASC") : L("DESC");
    // Only the comparison sign and the sort direction are put into the text, both fixed above; the
    // values stay bound. Sign and direction must change together, since only the first row is read
    // and it has to be the nearest one.
    dal::Query q(parConnexio, QStringLiteral("SELECT R_FECHA, R_SERVICIO FROM KDRME WHERE (R_FECHA %1 :fecha) OR "
                                             "(R_FECHA = :fecha AND R_SERVICIO %1 :servicio) "
                                             "ORDER BY R_FECHA %2, R_SERVICIO %2")
                                  .arg(op, dir));
    q.SetParam(L("fecha"), parData);
    q.SetParam(L("servicio"), parServei);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return std::nullopt;
    return std::pair{q.Value(0).toDate(), q.Value(1).toString().trimmed()};
}

bool GravaDiaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei,
                      const QList<tVQLiniaReserva>& parLinies, QString* parError)
{
    // Tested before the transaction starts, so a wrong date or service touches nothing.
    if (!parData.isValid() || (parServei != ServeiDinar && parServei != ServeiSopar))
        return Falla(parError, L("Fecha o servicio no válidos."));
    dal::Transaction t(parConnexio);
    // Each failure after this point leaves through here, so the delete and the lines already
    // inserted are undone before false is returned.
    const auto falla = [&](const QString& parMotiu) {
        t.Rollback();
        return Falla(parError, parMotiu);
    };
    if (!t.Start())
        return falla(t.LastError().message);
    // The old day goes first and the lines are inserted anew. A list without any filled line
    // therefore leaves the day without bookings and still returns true.
    if (!parConnexio.ExecSQL(L("DELETE FROM KDRME WHERE (R_FECHA=:fecha) AND (R_SERVICIO=:servicio)"),
                             {{L("fecha"), parData}, {L("servicio"), parServei}}, &t))
        return falla(parConnexio.LastError().message);
    // One statement serves all lines; it runs inside the transaction t, and every parameter is set
    // again for each line.
    dal::Query ins(parConnexio,
                   L("INSERT INTO KDRME (R_FECHA,R_SERVICIO,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_PERSONAS,R_NUM_MESA,R_HORA,"
                     "R_OBSERVAC,R_USUARIO) VALUES (:fecha,:servicio,:linea,:numcli,:nomcli,:personas,:mesa,:hora,"
                     ":observac,:usuario)"),
                   &t);
    int linia = 0;
    for (const tVQLiniaReserva& l : parLinies) {
        if (l.EsBuida())
            continue;
        // Only filled lines count: with rows blank, X, blank, Y, the stored numbers are X 1 and Y
        // 2. The error messages use this number too, not the row's place in the list.
        ++linia;
        if (ValidaLiniaReserva(l) != 0)
            return falla(QStringLiteral("La línea %1 no indica las personas.").arg(linia));
        const std::optional<QVariant> client = ValorNumero(l.NumCli, 5);
        const std::optional<QVariant> persones = ValorNumero(l.Persones, 3);
        const std::optional<QVariant> taula = ValorNumero(l.Taula, 3);
        const std::optional<QString> hora = NormalitzaHoraReserva(l.Hora);
        // Blank fields do not fail here, because they come as a filled optional; only text that
        // breaks a rule does.
        if (!client || !persones || !taula || !hora)
            return falla(QStringLiteral("La línea %1 tiene un valor no válido.").arg(linia));
        // A blank or 0 customer is stored as NULL, but a blank table as 0. Names, remarks and
        // users that are too long are cut without an error, unlike in the clipboard reader, which
        // refuses them.
        const QVariantMap valors{{L("fecha"), parData},
                                 {L("servicio"), parServei},
                                 {L("linea"), linia},
                                 {L("numcli"), client->isNull() || client->toInt() == 0 ? QVariant() : *client},
                                 {L("nomcli"), l.NomCli.left(30)},
                                 {L("personas"), persones->isNull() ? QVariant(0) : *persones},
                                 {L("mesa"), taula->isNull() ? QVariant(0) : *taula},
                                 {L("hora"), *hora},
                                 {L("observac"), l.Observacio.left(53)},
                                 {L("usuario"), l.Usuari.left(10)}};
        for (auto it = valors.cbegin(); it != valors.cend(); ++it)
            if (!ins.SetParam(it.key(), it.value()))
                return falla(ins.LastError().message);
        if (!ins.Exec())
            return falla(ins.LastError().message);
    }
    if (!t.Commit())
        return falla(t.LastError().message);
    return true;
}

bool PurgaReserves(dal::Connection& parConnexio, const QDate& parData, const QString& parServei, QString* parError)
{
    if (!parData.isValid() || (parServei != ServeiDinar && parServei != ServeiSopar))
        return Falla(parError, L("Fecha o servicio no válidos."));
    dal::Transaction t(parConnexio);
    if (!t.Start())
        return Falla(parError, t.LastError().message);
    // Both conditions must hold for a row to go, so with "A" the dinners of earlier dates stay as
    // well. The service comparison relies on "A" sorting before "C".
    if (!parConnexio.ExecSQL(L("DELETE FROM KDRME WHERE (R_FECHA<=:pFECHA) AND (R_SERVICIO<=:pSERVICIO)"),
                             {{L("pFECHA"), parData}, {L("pSERVICIO"), parServei}}, &t)) {
        // The message is taken before Rollback, so the reason reported is that of the failed
        // delete.
        const QString motiu = parConnexio.LastError().message;
        t.Rollback();
        return Falla(parError, motiu);
    }
    if (!t.Commit())
        return Falla(parError, t.LastError().message);
    return true;
}

// An empty optional means no such customer, while an empty text means a customer whose name is
// blank. A database error raises.
std::optional<QString> NomClientReserva(dal::Connection& parConnexio, qint64 parNumero)
{
    dal::Query q(parConnexio, L("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = :pNUMERO"));
    q.SetParam(L("pNUMERO"), parNumero);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return std::nullopt;
    return q.Value(0).toString().trimmed();
}

QString NomUsuariReserva(dal::Connection& parComuna, const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty())
        return {};
    dal::Query q(parComuna, L("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO = :pUSUARI"));
    q.SetParam(L("pUSUARI"), parCodi.trimmed());
    // A failed query gives a blank name just like an unknown code, so showing a user never raises,
    // unlike NomClientReserva.
    if (!q.Open() || q.Eof())
        return {};
    return q.Value(0).toString().trimmed();
}

QByteArray TextPortapapersReserves(const QList<tVQLiniaReserva>& parLinies)
{
    // Every row given is written and counted, empty ones too. Two bookings make four lines, the
    // second being "2".
    QStringList linies{FormatPortapapersReserves, QString::number(parLinies.size())};
    for (const tVQLiniaReserva& l : parLinies)
        linies << QStringList{NetejaCamp(l.NumCli), NetejaCamp(l.NomCli), NetejaCamp(l.Persones),
                              NetejaCamp(l.Taula), NetejaCamp(l.Hora), NetejaCamp(l.Observacio)}
                      .join(u'\t');
    // The closing line break is part of the format: the reader takes its absence as a sign that
    // the text was cut off.
    return (linies.join(u'\n') + u'\n').toUtf8();
}

std::optional<QList<tVQLiniaReserva>> LlegeixPortapapersReserves(const QByteArray& parText, QString* parError)
{
    const auto refusa = [&](const QString& parMotiu) -> std::optional<QList<tVQLiniaReserva>> {
        Falla(parError, parMotiu);
        return std::nullopt;
    };
    // Checked on the raw bytes, before decoding and splitting, so an oversized clipboard costs no
    // further work.
    if (parText.size() > 1024 * 1024)
        return refusa(L("Demasiados datos."));
    QString text = QString::fromUtf8(parText);
    if (!text.endsWith(u'\n'))
        return refusa(L("Texto incompleto."));
    // Exactly one break is removed; otherwise split would give an extra empty line and the count
    // would not match.
    text.chop(1);
    const QStringList linies = text.split(u'\n');
    if (linies.size() < 2 || linies[0] != FormatPortapapersReserves)
        return refusa(L("Formato desconocido."));
    // Only the plain form that QString::number writes is accepted, without sign or leading zeros,
    // and nine digits at most keep toInt in range. A count of 0 is valid and gives an empty list.
    static const QRegularExpression numero(QStringLiteral("^(0|[1-9]\\d{0,8})$"));
    if (!numero.match(linies[1]).hasMatch() || linies[1].toInt() != linies.size() - 2)
        return refusa(L("El número de líneas no coincide."));
    QList<tVQLiniaReserva> r;
    for (int i = 2; i < linies.size(); ++i) {
        // split keeps empty parts, so a row of blank fields still has its five tabs and six
        // fields.
        const QStringList c = linies[i].split(u'\t');
        if (c.size() != 6)
            return refusa(QStringLiteral("La línea %1 no tiene seis campos.").arg(i - 1));
        tVQLiniaReserva l{c[0], c[1], c[2], c[3], c[4], c[5], {}};
        const std::optional<QString> hora = NormalitzaHoraReserva(l.Hora);
        // The time must already be in its final form: "21:30" or blank passes, "2130" does not. A
        // blank number of persons is accepted here; ValidaLiniaReserva refuses it later, on
        // saving.
        if (!ValorNumero(l.NumCli, 5) || !ValorNumero(l.Persones, 3) || !ValorNumero(l.Taula, 3) || !hora ||
            *hora != l.Hora.trimmed() || l.NomCli.size() > 30 || l.Observacio.size() > 53)
            return refusa(QStringLiteral("La línea %1 tiene un valor no válido.").arg(i - 1));
        // The last member, Usuari, was left blank, so whoever takes the rows must fill it in.
        r << l;
    }
    return r;
}
