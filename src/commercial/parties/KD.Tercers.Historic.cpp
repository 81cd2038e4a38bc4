/*
 * Computes what is shown of a party's past: the derived columns of its document lines, and the
 * monthly balances of its accounting sub-account. The line functions work on the channel code,
 * trimmed and upper-cased first, which decides the letter, the number shown and the document to
 * open. For the balances, LlegeixSubcompte reads one row into a map and OmpleSaldosExercici turns
 * that map into thirteen rows and totals; DataInicialConta reads the date the fiscal year starts.
 * The two halves share no data.
 */
#include "KD.Tercers.Historic.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

namespace {

// Numbers are rewritten without padding or leading zeros, so "00123" gives "123". A text that is
// not a whole number is only trimmed, and null gives an empty text.
QString TextNumero(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : v.toString().trimmed();
}

}  // namespace

QString LletraMovimentClient(const QString& parCanal)
{
    const QString c = parCanal.trimmed().toUpper();
    static const QList<std::pair<const char*, const char*>> lletres = {
        {"C0", "S"}, {"C1", "P"}, {"C2", "A"}, {"C3", "F"}, {"C5", "B"}, {"C4", "O"},
        {"OC", "O"}, {"OS", "O"}, {"MA", "R"}, {"C@", "L"},
    };
    for (const auto& [canal, lletra] : lletres)
        if (c == QLatin1String(canal))
            return QString::fromLatin1(lletra);
    return QStringLiteral(" ");
}

QString NumeroDocumentMoviment(const QString& parCanal, const QString& parSerie, const QVariant& parNumDoc,
                               const QVariant& parNumAlb)
{
    const QString c = parCanal.trimmed().toUpper();
    QString text;
    if (c == QLatin1String("C1") || c == QLatin1String("C2") || c == QLatin1String("C4")) {
        text = TextNumero(parNumAlb);
    } else if (c == QLatin1String("C3")) {
        const QString n = TextNumero(parNumDoc);
        // Series "A" with 1234 gives "A/1234", padded to 7 characters. With 123456 the slash is
        // left out, and "A123456" fits exactly.
        text = parSerie.trimmed() + (n.size() < 6 ? QStringLiteral("/") : QString()) + n;
    } else {
        text = TextNumero(parNumDoc);
    }
    return text.size() > 7 ? text.left(7) : text.rightJustified(7, u' ');
}

Money PreuNetMoviment(tZ72DadesDeThread* parThread, int parTarifa, Money parPreu, Money parDto, Money parDtoGen)
{
    return CalculaPreuAmbDescompte(parTarifa, parThread, parPreu, parDto, parDtoGen);
}

Money ImportMoviment(int parTarifa, Money parQuantitat, Money parPreu, Money parDto, Money parDtoGen)
{
    return CalculaImportLinia(parTarifa, parQuantitat, parPreu, parDto, parDtoGen);
}

bool DocumentMoviment(const QString& parCanal, const QVariant& parNumDoc, const QVariant& parNumAlb, QString& parNumero)
{
    const QString c = parCanal.trimmed().toUpper();
    // On false parNumero is left as it was, so the caller must look at the result first. A line
    // without a channel opens nothing either.
    if (c.startsWith(u'O') || c == QLatin1String("C4") || c == QLatin1String("C5") || c.isEmpty())
        return false;
    parNumero = TextNumero(c == QLatin1String("C1") || c == QLatin1String("C2") ? parNumAlb : parNumDoc);
    return true;
}

QList<tZ72DBGridOrdre> OrdresLiniesAmbIndex(dal::Engine parMotor, const QStringList& parOrdre)
{
    // The flag is true for descending, which puts the newest date first; the fields added below
    // are ascending.
    QList<tZ72DBGridOrdre> ordres{{QStringLiteral("L_FECH_DOC"), true}};
    if (parMotor == dal::Engine::MySQL)
        for (const QString& c : parOrdre)
            ordres << tZ72DBGridOrdre{c, false};
    return ordres;
}

QDate DataInicialConta(dal::Connection& parConnexio)
{
    if (!parConnexio.Connected())
        return {};
    try {
        const QVariant v = PrimerValor(parConnexio, QStringLiteral("SELECT I_INI_EJER FROM JXINI"));
        // The column may arrive as a date with a time; only the day is kept.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v.toDate();
    } catch (const Exception&) {
        return {};
    }
}

tKDSaldosExercici OmpleSaldosExercici(const QVariantMap& parFila, int parMesInicial)
{
    const auto valor = [&](const QString& camp) { return VariantAMoneda(parFila.value(camp)); };
    if (parMesInicial < 1 || parMesInicial > 12)
        parMesInicial = 1;
    tKDSaldosExercici r;
    tKDSaldosExercici::Fila obertura;
    obertura.Deure = valor(QStringLiteral("S_SUMA00_D"));
    obertura.Haver = valor(QStringLiteral("S_SUMA00_H"));
    obertura.Saldo = obertura.Deure - obertura.Haver;
    // The opening row has a balance even when both its sums are zero, unlike the months below.
    obertura.TeSaldo = true;
    r.Files.append(obertura);
    // The running sums start from the opening, so each month's balance is cumulative: an opening
    // debit of 100 and a first month with a credit of 30 give 70. The totals include the opening
    // too.
    Money deure = obertura.Deure;
    Money haver = obertura.Haver;
    for (int i = 0; i < 12; ++i) {
        tKDSaldosExercici::Fila f;
        // Wraps around the year: with a first month of 9, i = 3 gives 12, i = 4 gives 1 and i = 11
        // gives 8.
        f.Mes = (parMesInicial - 1 + i) % 12 + 1;
        // Two digits, because the column names are built from it: month 9 reads S_SUMA09_D and
        // S_SUMA09_H.
        const QString mes = QStringLiteral("%1").arg(f.Mes, 2, 10, QLatin1Char('0'));
        f.Deure = valor(QStringLiteral("S_SUMA") + mes + QStringLiteral("_D"));
        f.Haver = valor(QStringLiteral("S_SUMA") + mes + QStringLiteral("_H"));
        deure += f.Deure;
        haver += f.Haver;
        // Debit and credit are tested apart, not their difference: a month with 50 on both sides
        // had movements and shows its balance.
        f.TeSaldo = !f.Deure.isZero() || !f.Haver.isZero();
        if (f.TeSaldo)
            f.Saldo = deure - haver;
        r.Files.append(f);
    }
    r.TotalDeure = deure;
    r.TotalHaver = haver;
    r.Diferencia = deure - haver;
    return r;
}

QVariantMap LlegeixSubcompte(dal::Connection& parConnexio, const QString& parSubcompte)
{
    QVariantMap fila;
    bool ok = false;
    // The sub-account is bound as a number. Text that is not a whole number gives an empty map
    // without asking the database.
    const qlonglong numero = parSubcompte.trimmed().toLongLong(&ok);
    if (!ok || !parConnexio.Connected())
        return fila;
    dal::Query q(parConnexio, QStringLiteral("SELECT * FROM JXSBC\r\nWHERE S_NUMERO = :subcompte\r\n {LIMIT(1)}"));
    q.SetParam(QStringLiteral("subcompte"), numero);
    // A database that is not the accounting program's (no such table) shows nothing.
    if (!q.Open() || q.Eof())
        return fila;
    for (int i = 0; i < q.FieldCount(); ++i)
        fila.insert(q.FieldName(i).toUpper(), q.Value(i));
    q.Close();
    return fila;
}
