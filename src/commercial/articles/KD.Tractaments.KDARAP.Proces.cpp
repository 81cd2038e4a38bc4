/*
 * Updates article prices in bulk, by a percentage or by an expression the user wrote. Executa
 * picks one of three routines from the "Campo" answer: the formulas kept in each section, one
 * price column of the articles, or the special prices. The last two first have the value and the
 * condition read by LlegeixExpressioPreus, which tries them on the engine without writing; the
 * section formulas are read as their turn comes. The resulting statements run through
 * tExecucioPreus, which holds the transaction, the counts and the error, and Acaba must close a
 * run that went well.
 */
#include "KD.Tractaments.KDARAP.Proces.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>

namespace {

// The articles at these two locations are the ones whose average cost is made to follow the
// purchase price in the updates below.
const QString kNoStock = QStringLiteral("(A_UBICACIO IN ('00000','00 00'))");

// The columns of the tables named, each with its table.
QHash<QString, QString> ColumnesTaules(tZ72DadesDeThread* parThread, const QStringList& parTaules)
{
    QHash<QString, QString> columnes;
    for (const QString& taula : parTaules) {
        // A table that is not in the dictionary is skipped, so its columns are simply not offered
        // and an expression cannot use them.
        const int n = parThread->QuinaTaulaEs(taula);
        if (n < 0)
            continue;
        const tZ72DefTaula& def = parThread->Taules[size_t(n)];
        // The names are stored in upper case, which is why the writers further down convert a name
        // before looking it up. If two tables share a column name, the later table in the list
        // keeps it.
        for (int i = 0; i < def.DefCamps.Count(); ++i)
            if (def.DefCamps.Items(i))
                columnes.insert(def.DefCamps.Items(i)->NomCamp.toUpper(), taula);
    }
    return columnes;
}

// Relies on the order of the constants: the special price choices must stay together at the end,
// starting with the suppliers' one.
bool EsPreuEspecial(int parCamp) { return parCamp >= capPreusEspecialsProveidors; }

// The price column of a one-price choice.
QString ColumnaUnPreu(int parCamp)
{
    switch (parCamp) {
    case capPreuCompra: return QStringLiteral("A_P_COMPRA");
    case capPreuVenda1: return QStringLiteral("A_P_VENTA1");
    case capPreuVenda2: return QStringLiteral("A_P_VENTA2");
    case capPreuVenda3: return QStringLiteral("A_P_VENTA3");
    // An empty name tells fRutinaCallBackUnPreu that the choice is not one price, and it stops
    // there with an error.
    default: return QString();
    }
}

// The rows a special-price choice updates.
QString FilesPreuEspecial(int parCamp)
{
    switch (parCamp) {
    case capPreusEspecialsProveidors: return QStringLiteral("(Q_NUM_PRO IS NOT NULL)");
    case capPreusEspecialsClients: return QStringLiteral("(Q_NUM_CLI IS NOT NULL)");
    default: return QStringLiteral("(Q_GRUPO IS NOT NULL)");
    }
}

// Left joins, so that an article without a section or supplier can still be selected. The columns
// of the missing row are then NULL.
const QString kFromArticles = QStringLiteral(
    "FROM KDART LEFT JOIN KDSEC ON (A_SECCION = S_NUMERO) LEFT JOIN KDPRO ON (A_PROVEED = P_NUMERO)");
const QString kFromPreusEspecials = QStringLiteral(
    "FROM KDAPE LEFT JOIN KDART ON (KDAPE.Q_CODIGO = KDART.A_CODIGO) "
    "LEFT JOIN KDSEC ON (KDAPE.Q_SECCION = KDSEC.S_NUMERO) "
    "LEFT JOIN KDCLI ON (KDAPE.Q_NUM_CLI = KDCLI.C_NUMERO) "
    "LEFT JOIN KDPRO ON (KDAPE.Q_NUM_PRO = KDPRO.P_NUMERO)");

// A signed amount as an SQL numeric literal with its four decimals ("-2.5000").
QString LiteralNumeric(Money parValor)
{
    const qint64 u = parValor.units();
    // Adding 1 before changing the sign and again afterwards lets the lowest 64-bit value through
    // without overflow. For -2.5 the units are -25000: a is 24999 + 1 = 25000, written as 2 and
    // 5000. The sign is put on separately because -0.5 has a whole part of 0, which would lose it.
    const quint64 a = u < 0 ? quint64(-(u + 1)) + 1 : quint64(u);
    return (u < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Whether an expression written by the grammar compares or joins truth values (its literals are
// parameters, so only the grammar's own words are seen).
bool DonaValorBoolea(const QString& parSQL)
{
    // The \b marks make the words count only when they stand alone, so a column whose name merely
    // contains IN or OR is not taken for a comparison.
    static const QRegularExpression re(QStringLiteral("[=<>]|\\b(LIKE|BETWEEN|IN|IS|NOT|AND|OR)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(parSQL).hasMatch();
}

bool EsNumeric(dal::FieldType t)
{
    switch (t) {
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt:
    case dal::FieldType::Numeric:
    case dal::FieldType::Float:
    case dal::FieldType::Double:
        return true;
    default:
        return false;
    }
}

void Refusa(tKDExpressioPreus& r, const QString& motiu)
{
    r.Ok = false;
    r.Error = motiu;
}

QString ErrorMotor(const dal::DbError& e)
{
    // An engine error without a message still gets a text, so the user does not see an empty
    // reason.
    QString m = e.message.trimmed();
    return m.isEmpty() ? QStringLiteral("error de la base de datos") : m;
}

}  // namespace

// The sign and the % are both required, and blanks do not count: "+5%" and "- 2,5 %" are
// percentages, while "5%" and "+5" are not and go on to be read as expressions. Point and comma
// both serve as the decimal mark, at most once.
bool EsPercentatge(const QString& parText)
{
    QString t = parText;
    t.remove(QLatin1Char(' '));
    if (t.size() < 2 || !(t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) ||
        !t.endsWith(QLatin1Char('%')))
        return false;
    const QString mig = t.mid(1, t.size() - 2);
    if (mig.isEmpty())
        return false;
    int separadors = 0;
    for (QChar c : mig) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (++separadors > 1)
                return false;
        } else if (!c.isDigit()) {
            return false;
        }
    }
    // Refuses a separator with no digits, as in "+,%", but lets "+.5%" through.
    return mig.at(0).isDigit() || mig.size() > 1;
}

// Expects a text that EsPercentatge has accepted. The sign is noted before it is stripped: "-2,5%"
// becomes "2.5", is read as 2.5 and comes back as -2.5.
Money DonaValorPercentatge(const QString& parText)
{
    QString t = parText;
    const bool negatiu = t.contains(QLatin1Char('-'));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('+'));
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char('%'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const Money m = TextAMonedaAmbPunt(t);
    return negatiu ? -m : m;
}

// The choices to offer, as numbers parted by "$". Two programs get one choice fewer than the rest,
// with and without special prices.
QString ValorsCampActualitzacioPreus(const QString& parPrograma, bool parPreusEspecials)
{
    const QString p = parPrograma.trimmed().toUpper();
    if (p == QLatin1String("QUORVA") || p == QLatin1String("BLINTEX"))
        return parPreusEspecials ? QStringLiteral("0$1$2$3$4$5$6") : QStringLiteral("0$1$2$3");
    return parPreusEspecials ? QStringLiteral("0$1$2$3$4$5$6$7") : QStringLiteral("0$1$2$3$4");
}

// Reads a value (parTipus 0) or a condition (1) and gives back either a percentage or SQL with its
// parameters. A percentage returns early and never reaches the engine. Anything else is read
// against the columns allowed for the choice, then tried in a SELECT shaped like the statement
// that will use it, so a mistake shows up before a price is touched.
tKDExpressioPreus LlegeixExpressioPreus(tZ72DadesDeThread* parThread, int parTipus, int parCamp, const QString& parText)
{
    tKDExpressioPreus r;
    if (!parThread || !parThread->ConnexioEmpresa().Connected()) {
        Refusa(r, QStringLiteral("No hay ninguna empresa abierta"));
        return r;
    }
    dal::Connection& connexio = parThread->ConnexioEmpresa();
    QString text = parText.trimmed();
    if (text.isEmpty()) {
        // An empty text is valid. The callers take an empty value as nothing to update and an
        // empty condition as no further restriction.
        r.Ok = true;
        r.Buida = true;
        return r;
    }
    const bool especial = EsPreuEspecial(parCamp);
    if (parTipus == 0 && especial) {
        // The value names the special price or discount it changes.
        const QString majus = text.toUpper();
        // The price is looked for first, so a text that names both changes the price and can use
        // the discount in its calculation.
        if (majus.contains(QLatin1String("PRECIO_ESPECIAL")))
            r.ColumnaDesti = QStringLiteral("Q_PRECIO");
        else if (majus.contains(QLatin1String("DTO_ESPECIAL")))
            r.ColumnaDesti = QStringLiteral("Q_DTO");
        else {
            Refusa(r, QStringLiteral("El valor debe nombrar PRECIO_ESPECIAL o DTO_ESPECIAL"));
            return r;
        }
        text = majus;
        text.replace(QLatin1String("PRECIO_ESPECIAL"), QLatin1String("Q_PRECIO"));
        text.replace(QLatin1String("DTO_ESPECIAL"), QLatin1String("Q_DTO"));
        // Without its column, "PRECIO_ESPECIAL +5%" leaves "+5%" and is handled as a percentage.
        // Something like "PRECIO_ESPECIAL + 5" leaves "+ 5", which is not one, and goes on as an
        // expression.
        const QString senseColumna = QString(text).replace(r.ColumnaDesti, QString()).trimmed();
        if (EsPercentatge(senseColumna)) {
            r.Ok = true;
            r.Percentatge = true;
            r.ValorPercentatge = DonaValorPercentatge(senseColumna);
            return r;
        }
    } else if (parTipus == 0 && EsPercentatge(text)) {
        r.Ok = true;
        r.Percentatge = true;
        r.ValorPercentatge = DonaValorPercentatge(text);
        return r;
    }

    // Columns offered and how each is written into the statement that runs the text.
    QHash<QString, QString> columnes;
    // Stays unset for a condition, whose FROM already joins the tables it may name. A value is set
    // in an UPDATE of one table, so a column of another table has to become a sub-select that
    // finds its row by key.
    std::function<QString(const QString&)> escriu;
    QString from;
    if (parTipus == 1) {
        columnes = ColumnesTaules(parThread, especial ? QStringList{"KDAPE", "KDART", "KDSEC", "KDCLI", "KDPRO"}
                                                      : QStringList{"KDART", "KDSEC", "KDPRO"});
        from = especial ? kFromPreusEspecials : kFromArticles;
    } else if (especial) {
        // UPDATE KDAPE: its own columns as they stand, the article's through its code.
        columnes = ColumnesTaules(parThread, {"KDAPE", "KDART"});
        // A_P_COMPRA, for example, turns into a sub-select on KDART through the row's Q_CODIGO,
        // while Q_PRECIO is left as it is. The map is held by reference and must outlive the
        // reading below.
        escriu = [&columnes](const QString& c) {
            const QString nom = c.toUpper();
            if (columnes.value(nom) == QLatin1String("KDART"))
                return QStringLiteral("(SELECT A.%1 FROM KDART A WHERE A.A_CODIGO = KDAPE.Q_CODIGO)").arg(nom);
            return nom;
        };
        from = QStringLiteral("FROM KDAPE");
    } else {
        // UPDATE KDART: its own columns as they stand, section and supplier through their keys.
        columnes = ColumnesTaules(parThread, {"KDART", "KDSEC", "KDPRO"});
        escriu = [&columnes](const QString& c) {
            const QString nom = c.toUpper();
            const QString taula = columnes.value(nom);
            if (taula == QLatin1String("KDSEC"))
                return QStringLiteral("(SELECT S.%1 FROM KDSEC S WHERE S.S_NUMERO = KDART.A_SECCION)").arg(nom);
            if (taula == QLatin1String("KDPRO"))
                return QStringLiteral("(SELECT P.%1 FROM KDPRO P WHERE P.P_NUMERO = KDART.A_PROVEED)").arg(nom);
            return nom;
        };
        from = QStringLiteral("FROM KDART");
    }
    // Value and condition pass different letters. Their parameters end up in one map for one
    // statement, where equal names would overwrite each other.
    const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(text, columnes.keys(), connexio.engine(),
                                                         parTipus == 1 ? QStringLiteral("C") : QStringLiteral("V"), escriu);
    if (!e.Ok) {
        Refusa(r, e.Error.isEmpty() ? QStringLiteral("Expresión no válida") : e.Error);
        return r;
    }
    // Caught here because a bare number or column is not a condition, and engines differ in
    // whether they would accept it as one.
    if (parTipus == 1 && !DonaValorBoolea(e.SQL)) {
        Refusa(r, QStringLiteral("La condición debe ser una comparación (verdadero o falso)"));
        return r;
    }

    // The engine reads it where it will run: a value must give a number, a condition a truth value.
    const QString prova = parTipus == 1
                              ? QStringLiteral("SELECT 1 AS V ") + from + QStringLiteral(" WHERE (") + e.SQL +
                                    QStringLiteral(") {LIMIT(1)}")
                              : QStringLiteral("SELECT ") + e.SQL + QStringLiteral(" AS V ") + from +
                                    QStringLiteral(" {LIMIT(1)}");
    dal::Query q(connexio, prova);
    for (auto it = e.Parametres.cbegin(); it != e.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    // Opening is the test: the engine checks the names, the syntax and the types. One row at most
    // is asked for and its contents are not used. The field type and the error are both taken
    // before the query is closed.
    const bool obert = q.Open();
    const dal::FieldType tipus = obert && q.FieldCount() > 0 ? q.Field(0).type : dal::FieldType::Unknown;
    const QString motiu = obert ? QString() : ErrorMotor(q.LastError());
    q.Close();
    if (!obert) {
        Refusa(r, QStringLiteral("Expresión no válida: ") + motiu);
        return r;
    }
    // A type the driver reports as unknown is let through, since it does not prove that the value
    // is not a number.
    if (parTipus == 0 && !EsNumeric(tipus) && tipus != dal::FieldType::Unknown) {
        Refusa(r, QStringLiteral("El valor debe ser un número"));
        return r;
    }
    r.Ok = true;
    r.SQL = e.SQL;
    r.Parametres = e.Parametres;
    return r;
}

// For checking a text while it is being entered: the same reading as the update does, with the
// result thrown away. parMotiu is written only on a refusal, so its earlier contents remain when
// the text is valid.
bool ValidaFormulaCondicio(tZ72DadesDeThread* parThread, int parTipus, int parCamp, const QString& parText,
                           QString* parMotiu)
{
    const tKDExpressioPreus e = LlegeixExpressioPreus(parThread, parTipus, parCamp, parText);
    if (!e.Ok && parMotiu)
        *parMotiu = e.Error;
    return e.Ok;
}

// ---- The update --------------------------------------------------------------------------------

namespace {

// Runs the statements of one update in one transaction on the company connection.
class tExecucioPreus {
public:
    // The thread must exist and its company connection be open; the three routines check that
    // first. If a transaction is already open the run joins it, and committing or rolling back
    // stays with whoever opened it.
    explicit tExecucioPreus(tZ72DadesDeThread* parThread) : fConnexio(parThread->ConnexioEmpresa())
    {
        fPropia = !fConnexio.InTransaction();
        if (fPropia)
            fConnexio.StartTransaction();
    }
    // Undoes a run that is left without reaching Acaba. After a commit or a rollback no
    // transaction is open and this does nothing.
    ~tExecucioPreus()
    {
        if (fPropia && fConnexio.InTransaction())
            fConnexio.Rollback();
    }
    // Runs one; on failure rolls everything back and says which.
    bool Executa(const QString& parQui, const QString& parSQL, const QVariantMap& parParametres)
    {
        if (!fConnexio.ExecSQL(parSQL, parParametres)) {
            // The engine's error is read while the argument is built, before Falla rolls back and
            // could replace it.
            Falla(parQui + QStringLiteral(": ") + ErrorMotor(fConnexio.LastError()));
            return false;
        }
        ++r.Sentencies;
        // A negative count from the driver is taken as zero so that it does not lower the total.
        r.Files += qMax<qint64>(0, fConnexio.RowsAffected());
        return true;
    }
    void Falla(const QString& parMotiu)
    {
        r.Ok = false;
        r.Error = parMotiu;
        if (fPropia && fConnexio.InTransaction())
            fConnexio.Rollback();
    }
    // Ok becomes true only here, after the commit. A run inside someone else's transaction
    // therefore reports success before its changes are confirmed.
    tKDResultatPreus Acaba()
    {
        if (fPropia && !fConnexio.Commit()) {
            Falla(QStringLiteral("No se ha podido confirmar la actualización: ") + ErrorMotor(fConnexio.LastError()));
            return r;
        }
        r.Ok = true;
        return r;
    }
    dal::Engine Motor() const { return fConnexio.engine(); }
    tKDResultatPreus r;

private:
    dal::Connection& fConnexio;
    bool fPropia = false;
};

// "c = ROUND(c + ((c * p) / 100), d)" written for a percentage.
QString RoundPercentatge(const QString& parColumna, Money parP, int parDecimals)
{
    // A price of 200 at +5% with 2 decimals gives 200 + (200 * 5.0000) / 100 = 210; 80 at -2.5%
    // gives 78. The literal keeps its own sign, so rises and cuts share one formula. A NULL price
    // stays NULL.
    return QStringLiteral("ROUND((%1 + ((%1 * %2) / 100)), %3)").arg(parColumna, LiteralNumeric(parP)).arg(parDecimals);
}

tKDResultatPreus NoEmpresa()
{
    tKDResultatPreus r;
    r.Error = QStringLiteral("No hay ninguna empresa abierta");
    return r;
}

}  // namespace

tKDARAPProces::tKDARAPProces(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes)
    : fThread(parThread), fRespostes(parRespostes)
{
}

// The all-prices choice is tested before the special ones. Whatever is left goes to the one-price
// routine, which refuses a choice it has no column for.
tKDResultatPreus tKDARAPProces::Executa()
{
    const int camp = fRespostes.fBuscaValorOpcio(QStringLiteral("Campo")).toInt();
    if (camp == capTotsPreus)
        return fRutinaCallBackTotsPreus();
    if (EsPreuEspecial(camp))
        return fRutinaCallBackPreuEspecial();
    return fRutinaCallBackUnPreu();
}

// Runs up to four statements per section, one for each formula that is not blank, purchase price
// first. A sale price formula therefore reads the purchase price just written: with a purchase
// price of 100 and "+10%", a sale formula that doubles the purchase price gives 220, not 200.
tKDResultatPreus tKDARAPProces::fRutinaCallBackTotsPreus()
{
    if (!fThread || !fThread->ConnexioEmpresa().Connected())
        return NoEmpresa();
    dal::Connection& connexio = fThread->ConnexioEmpresa();
    const int d = DonaDecimalsPreu(fThread);
    struct Seccio {
        qint64 numero;
        QString formules[4];
    };
    // The sections are read whole and the query closed before the transaction starts. The formulas
    // used are the ones read at this moment.
    QList<Seccio> seccions;
    {
        dal::Query q(connexio, QStringLiteral(
                                   "SELECT S_NUMERO, S_FOR_PC, S_FOR_PV1, S_FOR_PV2, S_FOR_PV3 FROM KDSEC WHERE (S_NUMERO <> 0) "
                                   "AND ((S_FOR_PC <> '') OR (S_FOR_PV1 <> '') OR (S_FOR_PV2 <> '') OR (S_FOR_PV3 <> '')) "
                                   "ORDER BY S_NUMERO"));
        if (!q.Open()) {
            tKDResultatPreus r;
            r.Error = QStringLiteral("No se han podido leer las secciones: ") + ErrorMotor(q.LastError());
            return r;
        }
        for (; !q.Eof(); q.Next()) {
            Seccio s;
            s.numero = q.Value(0).toLongLong();
            // Formula k comes from query column k + 1 and is written to kColumnes[k]. The SELECT
            // and that array must keep the same order.
            for (int k = 0; k < 4; ++k)
                s.formules[k] = q.Value(k + 1).toString().trimmed();
            seccions << s;
        }
        q.Close();
    }

    tExecucioPreus x(fThread);
    const bool fb = x.Motor() != dal::Engine::MySQL;
    const QStringList columnesPermeses = ColumnesTaules(fThread, {"KDART", "KDSEC"}).keys();
    static const char* const kColumnes[4] = {"A_P_COMPRA", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3"};
    for (const Seccio& s : seccions) {
        for (int k = 0; k < 4; ++k) {
            const QString formula = s.formules[k];
            // A blank formula leaves that price of the section as it is.
            if (formula.isEmpty())
                continue;
            const QString columna = QLatin1String(kColumnes[k]);
            const QString qui = QStringLiteral("Sección %1, %2").arg(s.numero).arg(columna);
            QString valor;
            QVariantMap p;
            if (EsPercentatge(formula)) {
                valor = RoundPercentatge(columna, DonaValorPercentatge(formula), d);
            } else {
                const tZ72ExpressioUsuari e =
                    LlegeixExpressioUsuari(formula, columnesPermeses, x.Motor(), QStringLiteral("F"));
                // Formulas are checked only when their turn comes, so a bad one in a later section
                // also undoes the sections already updated, provided the transaction belongs to
                // this run.
                if (!e.Ok) {
                    x.Falla(qui + QStringLiteral(": fórmula no válida: ") + e.Error);
                    return x.r;
                }
                valor = QLatin1Char('(') + e.SQL + QLatin1Char(')');
                p = e.Parametres;
            }
            p.insert(QStringLiteral("SECCIO"), s.numero);
            QString assignacio = columna + QStringLiteral(" = ") + valor;
            // The new value is written out a second time instead of naming the purchase column,
            // because inside one statement that column still gives the old price. COALESCE keeps
            // the former average cost when the formula yields NULL.
            if (k == 0 && fb)
                assignacio += QStringLiteral(", A_P_C_PROM = COALESCE({fn IIF(") + kNoStock + QStringLiteral(", ") + valor +
                              QStringLiteral(", A_P_C_PROM)}, A_P_C_PROM)");
            // Both forms bring in KDSEC so that a formula can use the section's own columns, and
            // both leave the article with code "0" alone.
            QString sql;
            if (fb)
                sql = QStringLiteral("MERGE INTO KDART\r\nUSING KDSEC\r\nON (A_SECCION=S_NUMERO) AND (A_CODIGO <> '0') AND "
                                     "(A_SECCION = :SECCIO)\r\nWHEN MATCHED THEN\r\nUPDATE SET ") +
                      assignacio;
            else
                sql = QStringLiteral("UPDATE KDART JOIN KDSEC ON (A_SECCION = S_NUMERO) SET ") + assignacio +
                      QStringLiteral(" WHERE (A_SECCION = :SECCIO) AND (A_CODIGO <> '0')");
            if (!x.Executa(qui, sql, p))
                return x.r;
            // The test for NULL does here what COALESCE does in the single statement: an article
            // left without a purchase price keeps its average cost.
            if (k == 0 && !fb) {
                // Joined updates assign in no set order here: the average cost follows in a
                // statement of its own, from the purchase price just written.
                if (!x.Executa(qui, QStringLiteral("UPDATE KDART SET A_P_C_PROM = A_P_COMPRA WHERE (A_SECCION = :SECCIO) "
                                                   "AND (A_CODIGO <> '0') AND ") +
                                        kNoStock + QStringLiteral(" AND (A_P_COMPRA IS NOT NULL)"),
                               {{QStringLiteral("SECCIO"), s.numero}}))
                    return x.r;
            }
        }
    }
    // With no section to apply, this still commits an empty run and reports success with no
    // statements.
    return x.Acaba();
}

// Updates one price column of the articles that meet the condition. When it is the purchase price,
// the average cost of the articles at the kNoStock locations changes in the same statement.
tKDResultatPreus tKDARAPProces::fRutinaCallBackUnPreu()
{
    if (!fThread || !fThread->ConnexioEmpresa().Connected())
        return NoEmpresa();
    const int camp = fRespostes.fBuscaValorOpcio(QStringLiteral("Campo")).toInt();
    const QString columna = ColumnaUnPreu(camp);
    tKDResultatPreus r;
    if (columna.isEmpty()) {
        r.Error = QStringLiteral("Precio a actualizar no válido");
        return r;
    }
    // Both texts are read and tried before the transaction is opened, so a refused expression
    // leaves nothing to undo.
    const tKDExpressioPreus v =
        LlegeixExpressioPreus(fThread, 0, camp, fRespostes.fBuscaValorOpcio(QStringLiteral("Valor")).toString());
    const tKDExpressioPreus c =
        LlegeixExpressioPreus(fThread, 1, camp, fRespostes.fBuscaValorOpcio(QStringLiteral("Condicio")).toString());
    if (!v.Ok || !c.Ok) {
        // If both are wrong, the value's error is the one reported.
        r.Error = !v.Ok ? QStringLiteral("Valor: ") + v.Error : QStringLiteral("Condición: ") + c.Error;
        return r;
    }
    // No value means no change: success with no statements, even if a condition was given.
    if (v.Buida) {
        r.Ok = true;
        return r;
    }
    tExecucioPreus x(fThread);
    const bool fb = x.Motor() != dal::Engine::MySQL;
    // Only the percentage is rounded to the price decimals; an expression is stored as the engine
    // works it out.
    const QString valor = v.Percentatge ? RoundPercentatge(columna, v.ValorPercentatge, DonaDecimalsPreu(fThread))
                                        : QLatin1Char('(') + v.SQL + QLatin1Char(')');
    // The article with code "0" is kept out even when there is no condition.
    QString seleccio = QStringLiteral(" WHERE (A_CODIGO<>'0')");
    // The brackets keep an OR in the user's condition from undoing the restriction before it.
    if (!c.Buida)
        seleccio += QStringLiteral(" AND (") + c.SQL + QLatin1Char(')');
    QString sql;
    if (fb) {
        // Every assignment reads the values from before the statement.
        QString assignacio = columna + QStringLiteral(" = ") + valor;
        if (camp == capPreuCompra)
            assignacio += QStringLiteral(", A_P_C_PROM = COALESCE({fn IIF(") + kNoStock + QStringLiteral(", ") + valor +
                          QStringLiteral(", A_P_C_PROM)}, A_P_C_PROM)");
        // The articles are chosen in an inner SELECT because the condition may name section or
        // supplier columns, which a plain UPDATE of KDART does not have.
        sql = QStringLiteral("UPDATE KDART SET ") + assignacio +
              QStringLiteral(" WHERE A_CODIGO IN (SELECT A_CODIGO FROM (SELECT A_CODIGO ") + kFromArticles + seleccio +
              QStringLiteral(") AS ARTICLES)");
    } else {
        // MySQL assigns one after another and refuses a sub-select on the table being updated:
        // the new value is worked out once per article in a derived table, from the values
        // before the statement, and both columns take it from there.
        QString assignacio = QStringLiteral("KDART.") + columna + QStringLiteral(" = ARTICLES.VALOR_NOU");
        if (camp == capPreuCompra)
            assignacio += QStringLiteral(", KDART.A_P_C_PROM = COALESCE({fn IIF(") + kNoStock +
                          QStringLiteral(", ARTICLES.VALOR_NOU, KDART.A_P_C_PROM)}, KDART.A_P_C_PROM)");
        sql = QStringLiteral("UPDATE KDART JOIN (SELECT KDART.A_CODIGO AS CODI_NOU, ") + valor +
              QStringLiteral(" AS VALOR_NOU ") + kFromArticles + seleccio +
              QStringLiteral(") AS ARTICLES ON (KDART.A_CODIGO = ARTICLES.CODI_NOU) SET ") + assignacio;
    }
    // The statement carries both texts, so it needs the parameters of both.
    QVariantMap p = v.Parametres;
    p.insert(c.Parametres);
    if (!x.Executa(QStringLiteral("Actualización de ") + columna, sql, p))
        return x.r;
    return x.Acaba();
}

// Updates the special price or the special discount, whichever the value names, in the KDAPE rows
// of the chosen kind: suppliers, clients or groups.
tKDResultatPreus tKDARAPProces::fRutinaCallBackPreuEspecial()
{
    if (!fThread || !fThread->ConnexioEmpresa().Connected())
        return NoEmpresa();
    const int camp = fRespostes.fBuscaValorOpcio(QStringLiteral("Campo")).toInt();
    tKDResultatPreus r;
    const tKDExpressioPreus v =
        LlegeixExpressioPreus(fThread, 0, camp, fRespostes.fBuscaValorOpcio(QStringLiteral("Valor")).toString());
    const tKDExpressioPreus c =
        LlegeixExpressioPreus(fThread, 1, camp, fRespostes.fBuscaValorOpcio(QStringLiteral("Condicio")).toString());
    if (!v.Ok || !c.Ok) {
        r.Error = !v.Ok ? QStringLiteral("Valor: ") + v.Error : QStringLiteral("Condición: ") + c.Error;
        return r;
    }
    if (v.Buida) {
        r.Ok = true;
        return r;
    }
    tExecucioPreus x(fThread);
    // Already set at this point: a value accepted for a special choice is either empty, and has
    // returned above, or has named Q_PRECIO or Q_DTO.
    const QString& desti = v.ColumnaDesti;
    const QString valor =
        v.Percentatge
            ? QStringLiteral("ROUND(%1 * (100 + %2) / 100, %3)")
                  .arg(desti, LiteralNumeric(v.ValorPercentatge))
                  .arg(DonaDecimalsPreu(fThread))
            : QLatin1Char('(') + v.SQL + QLatin1Char(')');
    // The kind of row is part of the selection even without a condition, so a change for clients
    // does not reach rows that have no client number.
    QString seleccio = FilesPreuEspecial(camp);
    if (!c.Buida)
        seleccio += QStringLiteral(" AND (") + c.SQL + QLatin1Char(')');
    // The rows are chosen through a derived table: MySQL refuses a sub-select reading the table
    // being updated.
    const QString sql = QStringLiteral("UPDATE KDAPE SET ") + desti + QStringLiteral(" = ") + valor +
                        QStringLiteral(" WHERE Q_ID IN (SELECT Q_ID FROM (SELECT KDAPE.Q_ID ") + kFromPreusEspecials +
                        QStringLiteral(" WHERE ") + seleccio + QStringLiteral(") AS PREUS)");
    QVariantMap p = v.Parametres;
    p.insert(c.Parametres);
    // A statement that matches no row is not an error: the run commits and Files stays at 0.
    if (!x.Executa(QStringLiteral("Actualización de precios especiales"), sql, p))
        return x.r;
    return x.Acaba();
}
