/*
 * Converts configuration values between their stored and edited forms and runs the queries that go
 * with them. Titles and hours are packed into fixed-width columns, while sizes and colours are
 * lists joined by a bar. Changing the order of sizes and colours takes two separate steps: one
 * function stores the lists in KDINI and another rewrites the sort key of every article from the
 * lists it is given. The small queries at the end share one helper that throws when the SQL cannot
 * be opened, whereas the two order functions report errors through their parameters.
 */
#include "KD.Operacions.Configuracio.Dades.h"

#include "KD.Defs.Articles.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QTime>

namespace {

QString Text(const QVariantMap& fila, const char* camp) { return fila.value(QLatin1String(camp)).toString(); }
bool Si(const QVariantMap& fila, const char* camp) { return EsSi(Text(fila, camp)); }

// A percentage as a number, whether it comes as an amount of the engine or as a plain number.
double Percentatge(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

// Returns the first column of the first row. An invalid value may mean no row at all, so parFila
// tells that apart from a row holding null.
QVariant PrimerValor(dal::Connection& c, const QString& sql, bool* parFila = nullptr)
{
    dal::Query q(c, sql);
    if (!q.Open())
        throw std::runtime_error(q.LastError().message.toStdString());
    const bool fila = !q.Eof();
    if (parFila)
        *parFila = fila;
    const QVariant v = fila ? q.Value(0) : QVariant();
    q.Close();
    return v;
}

}  // namespace

// Two titles share 30 characters, 15 each. The first is padded so that the second always starts at
// place 16: "Talla" and "Color" are stored with ten blanks between them.
QString EmpaquetaTitols(bool parMode12, const QString& parTitol, const QString& parTitol1, const QString& parTitol2)
{
    if (parMode12)
        return parTitol.left(30);
    return parTitol1.left(15).leftJustified(15, u' ') + parTitol2.left(15);
}

void DesempaquetaTitols(const QString& parCV12, const QString& parTitolDesat, QString& parTitol, QString& parTitol1,
                        QString& parTitol2)
{
    parTitol.clear();
    parTitol1.clear();
    parTitol2.clear();
    // A non-blank parCV12 means that the column holds one whole title; otherwise it is cut at
    // character 15.
    if (!parCV12.trimmed().isEmpty()) {
        parTitol = parTitolDesat;
        while (parTitol.endsWith(u' '))
            parTitol.chop(1);
        return;
    }
    // A character column comes back padded: trailing blanks are not part of a title.
    const auto sensePadding = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    parTitol1 = sensePadding(parTitolDesat.left(15));
    parTitol2 = sensePadding(parTitolDesat.mid(15, 15));
}

// Builds four slots of four characters, so a blank hour still takes its four blanks and the later
// ones keep their place. An hour that cannot be read is replaced by parAra and its index reported.
// parAra must be a valid time, since an invalid one would add nothing and shift the following
// slots.
QString EmpaquetaHores(const QStringList& parHores, const QTime& parAra, QList<int>* parSubstituides)
{
    QString resultat;
    for (int i = 0; i < 4; ++i) {
        const QString h = i < parHores.size() ? parHores.at(i).trimmed() : QString();
        if (h.isEmpty()) {
            resultat += QStringLiteral("    ");
            continue;
        }
        QString n = NormalitzaHora(h, QTime());
        if (n.isEmpty()) {
            n = parAra.toString(QStringLiteral("HH:mm"));
            if (parSubstituides)
                parSubstituides->append(i);
        }
        resultat += n.remove(u':');
    }
    return resultat;
}

// Always returns four entries: a column shorter than 16 characters gives empty hours for the
// missing slots.
QStringList DesempaquetaHores(const QString& parColumna)
{
    QStringList hores;
    for (int i = 0; i < 4; ++i) {
        const QString peca = parColumna.mid(i * 4, 4);
        hores << (peca.trimmed().isEmpty() ? QString() : NormalitzaHora(peca, QTime()));
    }
    return hores;
}

QString CodiComptabilitzacio(bool parVenda, bool parCompra)
{
    if (parVenda && parCompra)
        return QStringLiteral("S");
    if (parVenda)
        return QStringLiteral("V");
    if (parCompra)
        return QStringLiteral("C");
    return QStringLiteral("N");
}

// "S" stands for both sides, so it passes here and in the purchase test alike.
bool ComptabilitzaVenda(const QString& c) { return EsSi(c) || c == QLatin1String("V"); }
bool ComptabilitzaCompra(const QString& c) { return EsSi(c) || c == QLatin1String("C"); }

QStringList ColumnesSubcomptesComptables()
{
    return {QStringLiteral("I_SCCOIVA"), QStringLiteral("I_SCCOIRPF"), QStringLiteral("I_SCCOALQ"),
            QStringLiteral("I_SCVEIVA"), QStringLiteral("I_SCVEIRPF"), QStringLiteral("I_SCVEALQ")};
}

// The defaults follow the order of ColumnesSubcomptesComptables, so the two lists must change
// together: row 3 is I_SCVEIVA with 47700000. A row outside 0 to 5 gives an empty text.
QString SubcompteComptablePerDefecte(int parFila)
{
    static const char* const defectes[] = {"47200000", "47510000", "47530000", "47700000", "47300000", "47330000"};
    return parFila >= 0 && parFila < 6 ? QLatin1String(defectes[parFila]) : QString();
}

QString TextSubcompte(const QVariant& parValor, bool parOmple)
{
    QString t = parValor.toString().trimmed();
    // Text that is not a number also converts to 0, so it comes back empty just as "000" does.
    if (t.toLongLong() == 0)
        return QString();
    // Fills on the right with zeros: "472" becomes "47200000". Longer accounts are left whole.
    if (parOmple && t.size() < 8)
        t = t.leftJustified(8, u'0');
    return t;
}

// Acts on changes of the two options, not on their state, so rates edited by hand survive while
// the options stay as they were. Turning off the last active option restores 4 and 0.5. The order
// matters: if both are turned on at once, the zeros of the last step win over the copy of the
// first rate.
void AplicaTramIVA3(QVariantMap& f, bool parEmbalatgesAbans, bool parPagamentsAbans)
{
    const bool emb = Si(f, "I_EMB_TRA");
    const bool sup = Si(f, "I_SUP_IRPF");
    if ((parEmbalatgesAbans || parPagamentsAbans) && !emb && !sup) {
        f[QStringLiteral("I_IVA3")] = 4.0;
        f[QStringLiteral("I_RE3")] = 0.5;
    }
    if (!parEmbalatgesAbans && emb) {
        f[QStringLiteral("I_IVA3")] = Percentatge(f.value(QStringLiteral("I_IVA1")));
        f[QStringLiteral("I_RE3")] = Percentatge(f.value(QStringLiteral("I_RE1")));
    }
    if (!parPagamentsAbans && sup) {
        f[QStringLiteral("I_IVA3")] = 0.0;
        f[QStringLiteral("I_RE3")] = 0.0;
    }
}

// Blank text gives an empty list, where a plain split would give one empty entry. Empty entries
// between bars are kept.
QStringList SeparaLlista(const QString& parText)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return {};
    return t.split(u'|');
}

// The bar is added once there is text, so leading empty entries vanish: "", "A" gives "A", while
// "A", "", "B" gives "A||B".
QString UneixLlista(const QStringList& parFiles)
{
    QString r;
    for (const QString& f : parFiles) {
        if (!r.isEmpty())
            r += u'|';
        r += f;
    }
    return r;
}

// Returns 0 when the value is accepted, -1 when it has more than 5 characters without its blanks,
// 1 when another row already has it and 2 when the joined list would not fit. parValor is
// rewritten, without blanks and in upper case, only on 0.
int ValidaValorLlista(const QStringList& parFiles, int parFila, QString& parValor, int parAmplada)
{
    QString v = parValor;
    v.remove(u' ');
    if (v.size() > 5)
        return -1;
    // An empty value in the last row is accepted at once, without the checks for duplicates and
    // room.
    if (parFila == parFiles.size() - 1 && v.isEmpty()) {
        parValor = v;
        return 0;
    }
    v = v.toUpper();
    for (int i = 0; i < parFiles.size(); ++i)
        if (i != parFila && parFiles.at(i) == v)
            return 1;
    // Each value costs its length and one separator, and the joined list must be shorter than the
    // width. With width 6, "XL" leaves 3, "S" leaves 1 and "M" no longer fits, although "S|M|XL"
    // has exactly 6 characters.
    int lloc = parAmplada - int(v.size()) - 1;
    for (int i = 0; i < parFiles.size(); ++i) {
        if (i == parFila)
            continue;
        if (parFiles.at(i).size() >= lloc)
            return 2;
        lloc -= int(parFiles.at(i).size()) + 1;
    }
    parValor = v;
    return 0;
}

QString OrdreTalles(const QVariantMap& f)
{
    return Si(f, "I_TALL_COL") ? Text(f, "I_OTALL").trimmed() : kOrdreTallesPerDefecte;
}

QString OrdreColors(const QVariantMap& f) { return Si(f, "I_TALL_COL") ? Text(f, "I_OCOL").trimmed() : QString(); }

// A true result with parCanviat false means that the stored order was already the requested one.
bool CanviaOrdreTallesColors(tZ72DadesDeThread& ctx, const QString& parTalles, const QString& parColors,
                             bool& parCanviat, QString* parError)
{
    parCanviat = false;
    dal::Connection& c = ctx.ConnexioEmpresa();
    dal::Query q(c, QStringLiteral("SELECT I_TALL_COL, I_OTALL, I_OCOL FROM KDINI"));
    if (!q.Open()) {
        if (parError)
            *parError = q.LastError().message;
        return false;
    }
    QVariantMap fila;
    if (!q.Eof()) {
        fila[QStringLiteral("I_TALL_COL")] = q.Value(0);
        fila[QStringLiteral("I_OTALL")] = q.Value(1);
        fila[QStringLiteral("I_OCOL")] = q.Value(2);
    }
    q.Close();
    // Compares the orders in effect: with I_TALL_COL off these are the default sizes and no
    // colours, so asking for just that writes nothing and leaves the option off.
    if (parTalles == OrdreTalles(fila) && parColors == OrdreColors(fila))
        return true;
    if (!c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_TALL_COL='S', I_OTALL=:T, I_OCOL=:C"),
                   {{QStringLiteral("T"), parTalles}, {QStringLiteral("C"), parColors}})) {
        if (parError)
            *parError = c.LastError().message;
        return false;
    }
    // An UPDATE that touches no row is not an SQL error, so an empty KDINI is reported here by the
    // table's name.
    if (c.RowsAffected() <= 0) {
        if (parError)
            *parError = QStringLiteral("KDINI");
        return false;
    }
    parCanviat = true;
    // The thread's loaded settings are refreshed after the write, so that they pick up the new
    // order.
    ctx.RefrescaValorsTaulaINI();
    return true;
}

// Replaces size and colour with the keys that DonaPosicioEnLlista gives for them in their lists. A
// code without either part yields just its base.
QString ClauOrdreTallaColor(const QString& parCodi, const QStringList& parTalles, const QStringList& parColors)
{
    QString base, talla, color;
    SeparaCodiTallaColor(parCodi, base, talla, color);
    if (!talla.isEmpty()) {
        QString clau;
        DonaPosicioEnLlista(talla, parTalles, clau);
        talla = clau;
    }
    if (!color.isEmpty()) {
        QString clau;
        DonaPosicioEnLlista(color, parColors, clau);
        color = clau;
    }
    return base + talla + color;
}

// Rewrites the keys in one transaction, in batches. NoOrdenats ends as -1 when the whole run
// fails, otherwise as the number of articles in failed batches. A cancelled run returns false with
// Cancelat set.
bool RecalculaOrdreTallesColors(tZ72DadesDeThread& ctx, const QString& parTalles, const QString& parColors,
                                tKDRecalculOrdre& r)
{
    r.Cancelat = false;
    r.Error.clear();
    dal::Connection& c = ctx.ConnexioEmpresa();
    const QStringList talles = parTalles.split(u'|');
    const QStringList colors = parColors.split(u'|');
    // The codes are read first: the writes then never meet an open cursor of the same connection.
    QStringList codis;
    {
        dal::Query q(c, QStringLiteral("SELECT A_CODIGO FROM KDART ORDER BY A_CODIGO"));
        q.SetFetchAsNeeded(true);
        if (!q.Open()) {
            r.Error = q.LastError().message;
            r.NoOrdenats = -1;
            return false;
        }
        for (; !q.Eof(); q.Next())
            codis << q.Value(0).toString();
        q.Close();
    }
    const int total = int(codis.size());
    r.NoOrdenats = 0;
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = qMax(1, r.SegonsEsperaBloqueig);
    if (!c.StartTransaction(opcions)) {
        r.Error = c.LastError().message;
        r.NoOrdenats = -1;
        return false;
    }
    // Common exit for failures once the transaction is open: it undoes all batches, including
    // those already released.
    const auto falla = [&](const QString& error) {
        r.Error = error;
        r.NoOrdenats = -1;
        c.Rollback();
        return false;
    };
    dal::Query u(c, QStringLiteral("UPDATE KDART SET A_OTALLCOL=:par0 WHERE A_CODIGO=:P1"));
    if (!u.Prepare())
        return falla(u.LastError().message);
    QList<QPair<QString, QString>> cua;
    QString errorFatal;
    // Writes the queued batch behind a savepoint: a batch that fails is undone alone and counted.
    // False only when the transaction itself is lost.
    const auto buida = [&]() {
        if (cua.isEmpty())
            return true;
        // Taken before the queue is cleared. The whole batch counts as unsorted, since the
        // rollback also undoes its good rows: one failure in a batch of 50 adds 50.
        const int n = int(cua.size());
        if (!c.ExecSQL(QStringLiteral("SAVEPOINT KDORDRELOT"))) {
            errorFatal = c.LastError().message;
            return false;
        }
        bool fet = true;
        QString error;
        for (qsizetype i = 0; fet && i < cua.size(); ++i) {
            u.SetParam(QStringLiteral("par0"), cua.at(i).first);
            u.SetParam(QStringLiteral("P1"), cua.at(i).second);
            if (!u.Exec()) {
                fet = false;
                error = u.LastError().message.isEmpty() ? QStringLiteral("KDART") : u.LastError().message;
            }
        }
        cua.clear();
        if (fet) {
            if (c.ExecSQL(QStringLiteral("RELEASE SAVEPOINT KDORDRELOT")))
                return true;
            errorFatal = c.LastError().message;
            return false;
        }
        if (!c.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT KDORDRELOT"))) {
            // Reports the error of the failed update, which is the cause, instead of that of the
            // rollback.
            errorFatal = error;
            return false;
        }
        r.NoOrdenats += n;
        // Keeps the first batch error; later ones only add to the count.
        if (r.Error.isEmpty())
            r.Error = error;
        return true;
    };
    const int lot = qMax(1, r.MidaLot);
    int percentatge = -1;
    for (int i = 0; i < total; ++i) {
        cua.append({ClauOrdreTallaColor(codis.at(i), talles, colors), codis.at(i)});
        if (cua.size() >= lot && !buida())
            return falla(errorFatal);
        const int fets = i + 1;
        // The 64-bit product keeps the count times 100 from overflowing an int in very large
        // tables.
        const int p = total > 0 ? int(qint64(fets) * 100 / total) : 100;
        // Reports on each new percentage and at every hundredth article, so a long run within one
        // percentage can still be cancelled. Starting from -1 makes the first article report.
        if ((fets % 100 == 0 || p != percentatge) && r.Progres) {
            percentatge = p;
            if (!r.Progres(p)) {
                r.Cancelat = true;
                c.Rollback();
                return false;
            }
        }
    }
    // Writes the last batch, which is usually shorter than the batch size and so was not flushed
    // in the loop.
    if (!buida())
        return falla(errorFatal);
    if (r.Progres)
        r.Progres(100);
    // Commits even if some batches failed: the others keep their new keys, and the result is false
    // because NoOrdenats is above zero.
    if (!c.Commit())
        return falla(c.LastError().message);
    return r.NoOrdenats == 0;
}

// Gives a fixed 20 unless the real figure is asked for. That one is the distance of the highest
// series from A: "C" gives 2, and no invoices gives 0.
int RetornaSeriesAddicionals(tZ72DadesDeThread& ctx, bool parReal)
{
    if (!parReal)
        return 20;
    bool fila = false;
    const QVariant v = PrimerValor(ctx.ConnexioEmpresa(), QStringLiteral("SELECT MAX(F_SERIE) FROM KDFAC"), &fila);
    if (!fila || !v.isValid() || v.isNull())
        return 0;
    // The added letter guarantees a first character when the series is an empty text.
    const QString s = v.toString() + QStringLiteral("I");
    return s.at(0).unicode() - u'A';
}

// Fetches a single row instead of counting, as its presence is all that matters.
bool HiHaPreClients(tZ72DadesDeThread& ctx)
{
    bool fila = false;
    const QVariant v = PrimerValor(ctx.ConnexioEmpresa(), QStringLiteral("SELECT C_NUMERO FROM KDPCL {LIMIT(1)}"), &fila);
    return fila && v.isValid() && !v.isNull();
}

// A line counts when either warehouse field holds a value other than null and 0.
bool LiniesAmbMagatzem(tZ72DadesDeThread& ctx)
{
    const QVariant v = PrimerValor(
        ctx.ConnexioEmpresa(),
        QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE ((NOT (L_ALMACEN_E IS NULL)) AND (L_ALMACEN_E<>0)) OR "
                       "((NOT (L_ALMACEN_S IS NULL)) AND (L_ALMACEN_S<>0)) "));
    return v.toLongLong() > 0;
}

bool HiHaCorrespondencia(tZ72DadesDeThread& ctx)
{
    return PrimerValor(ctx.ConnexioEmpresa(), QStringLiteral("SELECT COUNT(*) FROM KDCRM")).toLongLong() > 0;
}
