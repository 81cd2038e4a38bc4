/*
 * Builds the messages for one recipient or a whole mailing and puts them in the SPOOLER table.
 * Helpers supply a source, a row selection and a checked condition, which DonaSQLSerie joins into
 * the recipients' query. CreaEnviamentSpooler counts and reads that query in read-only
 * transactions, merges a copy of the message for each recipient, and inserts the rows in a single
 * write transaction. Merge values are tested by EsCampSecretCorrespondencia before they reach a
 * text. Most helpers report failure by a false or empty result, with the reason in an optional
 * error string.
 */
#include "Z72.Correu.Enviament.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Camps.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Secrets.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <map>
#include <memory>

namespace {

// Lets callers pass null when they have no use for the reason.
void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// Column and table names are joined to the SQL unquoted, so they must have the form of a plain
// identifier: a letter or underscore, then up to 62 letters, digits, "_" or "$". "C_E_MAIL"
// passes; "1A" and "C E" do not. Callers trim first.
bool EsNomColumna(const QString& parNom)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]{0,62}$"));
    return re.match(parNom).hasMatch();
}

}  // namespace

// Gives the column names that hold a recipient's data in the given table, which is matched without
// regard to case or outer blanks. An unknown table gives empty names, and CreaEnviamentSpooler
// reads an empty name as an empty value.
tZ72CampsDestinatari DonaCampsDestinatari(const QString& parTaula)
{
    const QString t = parTaula.trimmed().toUpper();
    // The values are positional, so their order must follow the members of tZ72CampsDestinatari.
    // With 'P' and "EMPRESA" the name column becomes P_EMPRESA; where there is no contact person
    // that column name stays empty.
    const auto camps = [](QChar p, const QString& nom, bool persona) {
        const QString x = QString(p) + u'_';
        return tZ72CampsDestinatari{x + QStringLiteral("NUMERO"), x + nom,
                                    persona ? x + QStringLiteral("PERSONA") : QString(),
                                    x + QStringLiteral("E_MAIL"), x + QStringLiteral("TELEFAX"),
                                    x + QStringLiteral("DOMICIL"), x + QStringLiteral("LOCALID"),
                                    x + QStringLiteral("PAIS"), x + QStringLiteral("IDIOMA")};
    };
    if (t == QLatin1String("KDCLI") || t == QLatin1String("KDPCL"))
        return camps(u'C', QStringLiteral("EMPRESA"), true);  // the customer file names its company C_EMPRESA
    if (t == QLatin1String("KDVEN"))
        return camps(u'V', QStringLiteral("NOMBRE"), false);
    if (t == QLatin1String("KDPRO"))
        return camps(u'P', QStringLiteral("EMPRESA"), true);
    return {};
}

// Splits the text at ";" and, in each part, widens from the first "@" in both directions until a
// blank or ":" stops it. Parts without "@" are dropped, and a part gives one address at most. "Of:
// a@b; tel 5; c@d." gives "a@b;c@d".
QString ExtreuAdrecesEMail(const QString& parText)
{
    QString text = parText;
    static const QRegularExpression blancsFinal(QStringLiteral("[ \\t]+(\\r?\\n)"));
    text.replace(blancsFinal, QStringLiteral("\\1"));
    QStringList adreces;
    for (const QString& part : text.split(u';')) {
        const qsizetype arroba = part.indexOf(u'@');
        if (arroba < 0)
            continue;
        const auto separa = [](QChar c) { return c.isSpace() || c == u':' || c == u';'; };
        qsizetype ini = arroba;
        while (ini > 0 && !separa(part.at(ini - 1)))
            --ini;
        qsizetype fi = arroba + 1;
        while (fi < part.size() && !separa(part.at(fi)))
            ++fi;
        adreces << part.mid(ini, fi - ini);
    }
    QString r;
    for (const QString& a : std::as_const(adreces))
        r += a + u';';
    // The loop leaves a ";" after the last address. It must go before the full stop is tested,
    // because a full stop that closed a sentence sits just in front of it.
    if (r.endsWith(u';'))
        r.chop(1);
    if (r.endsWith(u'.'))
        r.chop(1);
    return r;
}

// Drops the characters instead of replacing them: "Fra: 3/4.pdf" becomes "Fra 34.pdf". A name made
// only of such characters comes out empty.
QString NetejaNomAdjunt(const QString& parText)
{
    QString r;
    for (const QChar c : parText)
        if (!QStringLiteral("*+/:<>?\\|").contains(c))
            r += c;
    return r;
}

// Decides first by the name and then by the look of the value. The markers match anywhere in the
// name, so both U_SMTP_C and S_SMTP_C are caught by SMTP_C. Callers can ask with the name alone
// before reading a value, and ask again with the value once they have it.
bool EsCampSecretCorrespondencia(const QString& parNom, const QVariant& parValor)
{
    const QString n = parNom.trimmed().toUpper();
    static const char* const marques[] = {"PSW", "PASSW", "PWD", "SECRET", "TOKEN", "SMTP_C", "POP3_C", "APIKEY", "API_KEY"};
    for (const char* m : marques)
        if (n.contains(QLatin1String(m)))
            return true;
    if (n == QLatin1String("U_CLAVE"))
        return true;
    // An encrypted secret or a password hash is recognised even when it is kept under a harmless
    // column name. An invalid or blank value is left to the verdict on the name.
    if (parValor.isValid()) {
        const QString v = parValor.toString().trimmed();
        if (!v.isEmpty() && (EsSecretXifrat(v) || EsHashClauUsuari(v)))
            return true;
    }
    return false;
}

// Scans the condition once, keeping the open quote and the parenthesis depth, and stops at the
// first thing it refuses. It checks form only, so a condition that passes can still fail in the
// database, for example on an unknown column. On refusal parMotiu, if given, receives a message
// for the user.
bool ComprovaCondicioEnviament(const QString& parCondicio, QString* parMotiu)
{
    const QString& c = parCondicio;
    int nivell = 0;
    QChar cometa;
    QString fora;  // the text outside literals, for the words
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QChar ch = c.at(i);
        // Inside a literal, separators, comment marks and parentheses are plain data, so these
        // characters skip the tests below. They reach "fora" as blanks: C_LOCALID='UNION' passes
        // because the word search does not see the literal. In 'L''H' the doubled quote is stepped
        // over and the literal goes on to the last quote.
        if (!cometa.isNull()) {
            if (ch == cometa) {
                if (i + 1 < c.size() && c.at(i + 1) == cometa)
                    ++i;  // a doubled quote stays inside
                else
                    cometa = QChar();
            }
            fora += u' ';
            continue;
        }
        if (ch == u'\'' || ch == u'"' || ch == u'`') {
            cometa = ch;
            fora += u' ';
            continue;
        }
        if (ch == u';') {
            PosaError(parMotiu, QStringLiteral("La condición no puede contener \";\""));
            return false;
        }
        if ((ch == u'-' && i + 1 < c.size() && c.at(i + 1) == u'-') ||
            (ch == u'/' && i + 1 < c.size() && c.at(i + 1) == u'*') || (ch == u'*' && i + 1 < c.size() && c.at(i + 1) == u'/') ||
            ch == u'#') {
            PosaError(parMotiu, QStringLiteral("La condición no puede contener comentarios"));
            return false;
        }
        // Checking for a negative depth at once matters, not just the final sum. "A=1) OR (B=2"
        // adds up to zero, yet its first ")" would close the parenthesis that DonaSQLSerie puts
        // around the condition, and the OR would escape from the selection.
        if (ch == u'(')
            ++nivell;
        else if (ch == u')' && --nivell < 0) {
            PosaError(parMotiu, QStringLiteral("La condición tiene un paréntesis de más"));
            return false;
        }
        if (ch.unicode() < 32 && ch != u'\t' && ch != u'\r' && ch != u'\n') {
            PosaError(parMotiu, QStringLiteral("La condición contiene caracteres no válidos"));
            return false;
        }
        fora += ch;
    }
    // A literal left open would take in the SQL that is joined after the condition.
    if (!cometa.isNull()) {
        PosaError(parMotiu, QStringLiteral("La condición tiene un texto sin cerrar"));
        return false;
    }
    if (nivell != 0) {
        PosaError(parMotiu, QStringLiteral("La condición tiene un paréntesis sin cerrar"));
        return false;
    }
    // Words that begin another statement or join another query never belong to a condition.
    static const QRegularExpression ordres(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|DROP|ALTER|CREATE|RECREATE|EXECUTE|EXEC|GRANT|REVOKE|COMMIT|"
                       "ROLLBACK|SAVEPOINT|SET|MERGE|TRUNCATE|UNION|INTO|CALL|HANDLER|LOAD|REPLACE|SHUTDOWN|"
                       "RELEASE|LOCK|DECLARE|BEGIN|PROCEDURE|OUTFILE|DUMPFILE|SLEEP|BENCHMARK|GEN_ID)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The word boundaries treat "_" as part of a word, so a column such as C_SET passes while a
    // separate SET is refused. The search ignores case, and the message shows the word in
    // capitals.
    const QRegularExpressionMatch m = ordres.match(fora);
    if (m.hasMatch()) {
        PosaError(parMotiu, QStringLiteral("La condición no puede contener \"%1\"").arg(m.captured(1).toUpper()));
        return false;
    }
    return true;
}

// Returns the test that picks the recipients, or an empty string with the reason in parError. A
// value that begins with "-" counts as absent: an e-mail or address column holding "-" or "-old"
// leaves its row out of that kind of sending.
QString DonaSeleccioSerie(bool parSQLiteLocal, tZ72CorrespondenciaTipusEnviament parTipus,
                          tZ72SeleccioDestinataris parSeleccio, const QString& parCampEMail,
                          const QString& parCampAdreca, QString* parError)
{
    const QString E = parCampEMail.trimmed();
    const QString A = parCampAdreca.trimmed();
    // Only the columns that the chosen test will use are checked, so a letter to everybody works
    // without an e-mail column, and an e-mail without an address column.
    const bool ambEMail = parTipus == teEMail || parSeleccio == sdSenseEMail;
    if ((ambEMail && !EsNomColumna(E)) || (parTipus != teEMail && !EsNomColumna(A))) {
        PosaError(parError, QStringLiteral("Columna no válida"));
        return QString();
    }
    // SQLite gets SUBSTR(C_E_MAIL,1,1), the other engines SUBSTRING(C_E_MAIL FROM 1 FOR 1). Both
    // take the first character.
    const QString substr = parSQLiteLocal ? QStringLiteral("SUBSTR") : QStringLiteral("SUBSTRING");
    const QString args = parSQLiteLocal ? QStringLiteral(",1,1") : QStringLiteral(" FROM 1 FOR 1");
    // NULL needs no test of its own here: comparing NULL with '' is not true in SQL, so those rows
    // drop out.
    if (parTipus == teEMail)
        return u'(' + E + QStringLiteral("<>'') AND (") + substr + u'(' + E + args + QStringLiteral(")<>'-')");
    const QString carta = QStringLiteral("((NOT (") + A + QStringLiteral(" IS NULL)) AND (") + substr + u'(' + A + args +
                          QStringLiteral(") <> '-'))");
    if (parSeleccio == sdTots)
        return carta;
    // Picks those who can be reached by post but not by e-mail: the e-mail is NULL, empty or
    // begins with "-", and the address is usable. The outer parentheses keep the OR together when
    // more conditions are joined.
    return QStringLiteral("(((") + E + QStringLiteral(" IS NULL)  OR (") + E + QStringLiteral("='') OR (") + substr + u'(' +
           E + args + QStringLiteral(")='-')) AND ") + carta + u')';
}

// parOrigen is either a bare table name or a whole SELECT that carries the [condicionswhere] mark,
// told apart by the word SELECT. An empty result means failure, with the reason in parError.
QString DonaSQLSerie(const QString& parOrigen, const QString& parSeleccio, const QString& parCondicio, QString* parError)
{
    QString seleccio = parSeleccio;
    const QString condicio = parCondicio.trimmed();
    if (!condicio.isEmpty()) {
        if (!ComprovaCondicioEnviament(condicio, parError))
            return QString();
        // Both sides need their parentheses, since AND binds tighter than OR. With the condition
        // C_PAIS='ES' OR C_PAIS='FR', leaving them out would let every FR row in, whatever the
        // selection says. Dates are converted only after the check, so the check sees the text as
        // typed.
        seleccio = u'(' + seleccio + QStringLiteral(") AND (") + ConverteixDatesSQL(condicio) + u')';
    }
    if (!parOrigen.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        if (!EsNomColumna(parOrigen.trimmed())) {
            PosaError(parError, QStringLiteral("Tabla no válida"));
            return QString();
        }
        return QStringLiteral("SELECT * FROM ") + parOrigen.trimmed() + QStringLiteral(" WHERE ") + seleccio;
    }
    QString sql = parOrigen;
    // The mark is replaced by the bare selection, so the query has to place it where an AND chain
    // can go on.
    sql.replace(QLatin1String("[condicionswhere]"), seleccio);
    return sql;
}

// Returns the source for DonaSQLSerie and the table whose columns describe the recipient. They
// differ for kind 2, which reads invoices but writes to the customer. It yields one row per
// invoice, so a customer with three selected invoices comes up three times.
tZ72OrigenSerie DonaOrigenSerie(int parTipusDestinatari)
{
    switch (parTipusDestinatari) {
    case 1: return {QStringLiteral("KDVEN"), QStringLiteral("KDVEN")};
    case 2:
        // Only the invoice's own key columns beside the customer's: no column name is repeated, so the
        // query also counts as a derived table.
        return {QStringLiteral("SELECT KDFAC.F_CANAL,KDFAC.F_SERIE,KDFAC.F_NUM_FAC,KDFAC.F_NUM_VEN,KDCLI.*,KDVEN.V_NOMBRE "
                               "FROM KDFAC INNER JOIN KDCLI ON (KDCLI.C_NUMERO=KDFAC.F_NUM_CLI) "
                               "LEFT JOIN KDVEN ON (KDVEN.V_NUMERO=KDFAC.F_NUM_VEN) "
                               "WHERE (KDFAC.F_CANAL='C') AND [condicionswhere]"),
                QStringLiteral("KDCLI")};
    default: return {QStringLiteral("KDCLI"), QStringLiteral("KDCLI")};
    }
}

// Minutes are counted from parAra and can pass midnight: 10 minutes after 23:55 is 00:05 of the
// next day. Zero or less gives an empty string. The product is made in 64 bits so that a large
// delay does not overflow an int.
QString DonaDiaHoraSerie(const QDateTime& parAra, int parMinuts)
{
    if (parMinuts <= 0)
        return QString();
    return DonaDiaHoraEnvio(parAra.addSecs(qint64(parMinuts) * 60));
}

namespace {

// A read-only transaction of its own on the recipients' connection: the typed condition never
// writes.
struct LecturaDestinataris {
    explicit LecturaDestinataris(dal::Connection& c) : t(c, Opcions()) {}
    static dal::TransactionOptions Opcions()
    {
        dal::TransactionOptions o;
        o.readOnly = true;
        return o;
    }
    // Ends the reading on each way out of the caller, early returns included; there is nothing to
    // commit. Queries that use this transaction must be declared after it, so that they are
    // destroyed before it.
    ~LecturaDestinataris()
    {
        if (t.Active())
            t.Rollback();
    }
    dal::Transaction t;
};

// Call it after Prepare, as both callers do, because it asks the query for its parameter names.
// They are compared without regard to case and set under the statement's own spelling. Values
// whose name the statement lacks are passed over without an error.
void PosaParametres(dal::Query& q, const QVariantMap& parParametres)
{
    const QStringList noms = q.ParamNames();
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        for (const QString& n : noms)
            if (n.compare(it.key(), Qt::CaseInsensitive) == 0)
                q.SetParam(n, it.value());
}

}  // namespace

// Counts by wrapping the recipients' query as a derived table, so the number matches what the same
// SQL will return row by row. parTotal is 0 whenever the result is false.
bool CompteDestinataris(const tZ72ConsultaDestinataris& parConsulta, qint64& parTotal, QString* parError)
{
    parTotal = 0;
    if (!parConsulta.Connexio || !parConsulta.Connexio->Connected()) {
        PosaError(parError, QStringLiteral("No hay conexión"));
        return false;
    }
    LecturaDestinataris lectura(*parConsulta.Connexio);
    if (!lectura.t.Start()) {
        PosaError(parError, lectura.t.LastError().message);
        return false;
    }
    // The alias is required: MySQL rejects a derived table without a name.
    dal::Query q(*parConsulta.Connexio,
                 QStringLiteral("SELECT COUNT(*) FROM (") + parConsulta.SQL + QStringLiteral(") DESTINATARIOS"), &lectura.t);
    if (!q.Prepare()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    PosaParametres(q, parConsulta.Parametres);
    // A count returns one row even when nothing matches, so an empty result here is a failure and
    // not a total of zero.
    if (!q.Open() || q.Eof()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    parTotal = q.Value(0).toLongLong();
    return true;
}

// Reads one saved group of a user. False has three causes: the query failed, the group does not
// exist, or its condition is refused. In the last case the other fields stay filled and only the
// condition is cleared.
bool LlegeixGrupCorrespondencia(dal::Connection& parComu, const QString& parUsuari, int parGrup,
                                tZ72GrupCorrespondencia& parDades, QString* parError)
{
    parDades = {};
    dal::Query q(parComu, QStringLiteral("SELECT G_NOMBRE,G_DESTINO,G_CONDIC,G_ASUNTO,G_CAMPO FROM CORRESPGES "
                                         "WHERE (G_USUARIO=:G_USUARIO) AND (G_GRUPO=:G_GRUPO)"));
    q.SetParam(QStringLiteral("G_USUARIO"), parUsuari.trimmed());
    q.SetParam(QStringLiteral("G_GRUPO"), parGrup);
    if (!q.Open()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    if (q.Eof()) {
        q.Close();
        // The empty message tells a missing group apart from a database error.
        PosaError(parError, QString());
        return false;
    }
    parDades.Grup = parGrup;
    parDades.Nom = q.Value(0).toString().trimmed();
    parDades.Desti = q.Value(1).toString().trimmed();
    parDades.Condicio = q.Value(2).toString().trimmed();
    parDades.Assumpte = q.Value(3).toString().trimmed();
    parDades.Camp = q.Value(4).toString().trimmed();
    q.Close();
    // A stored condition is checked as a typed one: it goes into the same query.
    if (!parDades.Condicio.isEmpty() && !ComprovaCondicioEnviament(parDades.Condicio, parError)) {
        parDades.Condicio.clear();
        return false;
    }
    return true;
}

// Updates the group if the user already has that number and inserts it otherwise. The condition is
// checked before anything is read or written, and it is stored with its dates already converted,
// so it may read back differently from what was typed.
bool GravaGrupCorrespondencia(dal::Connection& parComu, const QString& parUsuari, const tZ72GrupCorrespondencia& parDades,
                              QString* parError)
{
    if (!parDades.Condicio.trimmed().isEmpty() && !ComprovaCondicioEnviament(parDades.Condicio, parError))
        return false;
    const QString condicio = ConverteixDatesSQL(parDades.Condicio.trimmed());
    // The block below ends the counting query before the writing one is made.
    bool existeix = false;
    {
        dal::Query q(parComu, QStringLiteral("SELECT COUNT(*) FROM CORRESPGES WHERE (G_USUARIO=:G_USUARIO) AND (G_GRUPO=:G_GRUPO)"));
        q.SetParam(QStringLiteral("G_USUARIO"), parUsuari.trimmed());
        q.SetParam(QStringLiteral("G_GRUPO"), parDades.Grup);
        if (!q.Open() || q.Eof()) {
            PosaError(parError, q.LastError().message);
            return false;
        }
        existeix = q.Value(0).toInt() > 0;
    }
    dal::Query q(parComu);
    if (existeix)
        q.SetSQL(QStringLiteral("UPDATE CORRESPGES SET G_NOMBRE=:G_NOMBRE,G_DESTINO=:G_DESTINO,G_CONDIC=:G_CONDIC,"
                                "G_ASUNTO=:G_ASUNTO,G_CAMPO=:G_CAMPO WHERE (G_USUARIO=:G_USUARIO) AND (G_GRUPO=:G_GRUPO)"));
    else
        q.SetSQL(QStringLiteral("INSERT INTO CORRESPGES (G_USUARIO,G_GRUPO,G_NOMBRE,G_DESTINO,G_CONDIC,G_ASUNTO,G_CAMPO) "
                                "VALUES (:G_USUARIO,:G_GRUPO,:G_NOMBRE,:G_DESTINO,:G_CONDIC,:G_ASUNTO,:G_CAMPO)"));
    // Both statements name the same seven parameters, so one list serves either. A column added to
    // one statement must be added to the other and to this list, or SetParam may fail for the
    // branch that lacks it.
    const std::pair<const char*, QVariant> valors[] = {
        {"G_USUARIO", parUsuari.trimmed()},   {"G_GRUPO", parDades.Grup},     {"G_NOMBRE", parDades.Nom},
        {"G_DESTINO", parDades.Desti},        {"G_CONDIC", condicio},         {"G_ASUNTO", parDades.Assumpte},
        {"G_CAMPO", parDades.Camp}};
    for (const auto& [nom, valor] : valors)
        if (!q.SetParam(QString::fromLatin1(nom), valor)) {
            PosaError(parError, q.LastError().message);
            return false;
        }
    if (!q.Exec()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    if (existeix && q.RowsAffected() == 0) {
        PosaError(parError, QStringLiteral("El grupo no se ha actualizado"));
        return false;
    }
    return true;
}

// ---- Merge ----

namespace {

// A field's name as looked up: the four width characters dropped, trimmed, every "?" removed.
QString NomCampFusio(const QString& parNom, bool* parGlobal = nullptr)
{
    QString n = parNom.mid(4).trimmed();
    if (parGlobal)
        *parGlobal = n.endsWith(QLatin1String("??"));
    n.remove(u'?');
    return n.trimmed();
}

// Dates take the short format and a date with time loses its time. NULL and invalid values become
// empty, which callers read as "no value, try the next source".
QString TextValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return FormataDataCurta(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return FormataDataCurta(v.toDateTime().date());
    return v.toString().trimmed();
}

// Settings and user columns for the footer and the letterhead (never a secret one).
QString ValorCapcaleraPeu(tZ72DadesDeThread& parContext, const QString& parNom)
{
    // The name is tested before any setting is read, and the value again after the source is
    // known. The company's setting comes first; the user's column is used only when that one is
    // blank.
    if (EsCampSecretCorrespondencia(parNom))
        return QString();
    QVariant v = parContext.ValorINI(parNom);
    if (TextValor(v).isEmpty())
        v = parContext.ValorUSU(parNom);
    if (EsCampSecretCorrespondencia(parNom, v))
        return QString();
    return TextValor(v);
}

// Replaces each merge field of one text part by the value that parValor gives for its cleaned
// name. A null document is accepted, since a page range may have no header. A field without a
// value ends up as a single space.
void FusionaText(QTextDocument* parText, const std::function<QString(const QString&)>& parValor)
{
    if (!parText)
        return;
    for (const tZ72CampRTF& c : CampsTextRTF(parText))
        if (c.Tipus == tcCampFusio) {
            QString v = parValor(NomCampFusio(c.Nom));
            if (v.trimmed().isEmpty())
                v = QStringLiteral(" ");
            PosaTextCampTextRTF(parText, c.Id, v);
        }
}

// The rich text of a footer or letterhead setting: a report document's first merge part (the
// page for the language), or rich text as it is.
QByteArray TextCapcaleraPeu(const QByteArray& parDada, int parIdioma)
{
    if (parDada.trimmed().isEmpty())
        return QByteArray();
    tLLDocument doc;
    if (LlegeixDocumentLlistat(doc, parDada, nullptr, true, nullptr) && doc.ComponentCount() > 0) {
        if (auto* fusio = dynamic_cast<tLLFusionRTF*>(doc.Components(0))) {
            for (int i = 0; i < fusio->ComponentCount(); ++i) {
                auto* p = dynamic_cast<tLLRTF*>(fusio->Components(i));
                if (!p)
                    continue;
                // Zero fits every language, a positive number only its own, and a negative one
                // every language but its own. The first part that fits wins, so order matters: for
                // language 1, parts marked 2 and -2 give the second one, as 2 is not 1.
                const int m = p->IdiomaMembrete;
                if (m == 0 || m == parIdioma || (m < 0 && -m != parIdioma))
                    return p->Texto;
            }
            return QByteArray();
        }
    }
    // Reached when the setting is not a report document that starts with a merge part. Anything
    // that does not begin as RTF, such as plain text, gives no footer or letterhead.
    return parDada.trimmed().startsWith("{\\rtf") ? parDada : QByteArray();
}

// A text's own rich-text document as the target of a letterhead copy.
class tMembreteText : public tLLEditorRTF {
public:
    explicit tMembreteText(tZ72DocumentRTF& parDoc) : fDoc(parDoc) {}
    bool TeMembrete() const override { return tLLRTF::TeMembrete(fDoc); }
    // The letterhead is parsed into a document of its own first, so one that cannot be read leaves
    // the headers of fDoc as they were. fDoc is held by reference and must outlive this object.
    bool CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) override
    {
        tZ72DocumentRTF origen;
        if (!origen.LlegeixRTF(parTextRTF))
            return false;
        CopiaPaginaACapcaleraRTF(fDoc, origen, parRang);
        return true;
    }

private:
    tZ72DocumentRTF& fDoc;
};

// The company's letterhead for texts in place of the text's own, its fields filled with the
// company's settings only. Without a letterhead of the company the text keeps its own.
void AplicaMembreteText(tZ72DocumentRTF& parDoc, tZ72DadesDeThread& parContext)
{
    QByteArray membrete = parContext.ValorINI(QStringLiteral("I_MEMBRTXT")).toByteArray();
    // The general letterhead is asked for only when the company has none. The return below comes
    // before any header is cleared, which is what lets the text keep its own.
    if (membrete.trimmed().isEmpty() && OnCorrespondencia_DonaMembreteMaster())
        membrete = OnCorrespondencia_DonaMembreteMaster()(QStringLiteral("Z72MembreteMasterTxt"));
    if (membrete.trimmed().isEmpty())
        return;
    // The three ranges are emptied first because the new letterhead may fill only some of them,
    // and the text's own would remain in the rest.
    const tZ72RangPagines rangs[] = {trpTotes, trpPrimera, trpSeguents};
    for (tZ72RangPagines r : rangs)
        if (QTextDocument* cap = parDoc.Capcalera(r)) {
            QTextCursor c(cap);
            c.select(QTextCursor::Document);
            c.removeSelectedText();
        }
    tMembreteText editor(parDoc);
    AplicaMembreteRTF(editor, membrete);
    // The fields arrive with the letterhead, so they can be filled only after it has been applied.
    for (tZ72RangPagines r : rangs)
        FusionaText(parDoc.Capcalera(r), [&](const QString& parNom) {
            if (EsCampSecretCorrespondencia(parNom))
                return QString();
            const QVariant v = parContext.ValorINI(parNom);
            return EsCampSecretCorrespondencia(parNom, v) ? QString() : TextValor(v);
        });
}

// Puts a merged rich text at the end of the body (the footer of the message's last page).
void AfegeixAlFinal(tZ72DocumentRTF& parDoc, const QTextDocumentFragment& parPeu)
{
    QTextCursor c(parDoc.Cos());
    c.movePosition(QTextCursor::End);
    // Starts a new paragraph, so that the footer does not run on from the last line of the
    // message.
    c.insertBlock();
    c.insertFragment(parPeu);
}

}  // namespace

// Fills the merge fields of a document in field order. FECHPROG takes the user's date. Otherwise a
// setting that is not blank wins over the recipient's column, and an answer to a global question
// wins over the column. parFila may be empty, as it is for a recipient given by its values.
void FusionaCampsCorrespondencia(tZ72DocumentRTF& parDoc, tZ72DadesDeThread& parContext, const QVariantMap& parFila,
                                 const QList<PreguntesList>& parGlobals)
{
    int indexGlobal = 0;
    for (const tZ72CampRTF& c : parDoc.Camps()) {
        if (c.Tipus != tcCampFusio)
            continue;
        bool global = false;
        const QString nom = NomCampFusio(c.Nom, &global);
        QString valor;
        if (nom.compare(QLatin1String("FECHPROG"), Qt::CaseInsensitive) == 0) {
            valor = FormataDataCurta(parContext.DataUsuari().date());
        } else if (!EsCampSecretCorrespondencia(nom)) {
            const QVariant ini = parContext.ValorINI(nom);
            if (!TextValor(ini).isEmpty() && !EsCampSecretCorrespondencia(nom, ini)) {
                valor = TextValor(ini);
            } else {
                // Column names are compared without regard to case, and the search stops at the
                // first match even if its value is withheld as secret.
                for (auto it = parFila.cbegin(); it != parFila.cend(); ++it)
                    if (it.key().compare(nom, Qt::CaseInsensitive) == 0) {
                        if (!EsCampSecretCorrespondencia(nom, it.value()))
                            valor = TextValor(it.value());
                        break;
                    }
                // Answers are matched by position, not by name: with answers "A" and "B", the
                // first two global fields that get here take "A" and "B", and a third keeps its
                // column value or a space. A global field that a setting has already filled uses
                // up no answer.
                if (global && indexGlobal < parGlobals.size())
                    valor = parGlobals.at(indexGlobal++).Valor;
            }
        }
        if (valor.trimmed().isEmpty())
            valor = QStringLiteral(" ");
        parDoc.PosaTextCamp(c.Id, valor);
    }
}

// ---- Queuing ----

namespace {

// Trims before cutting, so leading blanks do not take up the room: "  ABCD" cut to 3 gives "ABC".
QString Talla(const QString& parText, int parAmple) { return parText.trimmed().left(parAmple); }

// Inserts one row and puts the number the database gave it in parFila.S_ID. On failure it only
// fills parError; undoing the transaction is left to the caller, which owns it.
bool InsereixFila(dal::Connection& parConnexio, dal::Transaction& parTransaccio, tZ72FilaSpooler& parFila, QString& parError)
{
    // A mailing inserts a row per recipient: the statements stay prepared.
    dal::StatementReuse reutilitza(parConnexio);
    // The two ways of getting the new number differ: MySQL has no RETURNING on INSERT, so it is
    // asked afterwards, while the other engines return it with the insert itself.
    const bool mysql = parConnexio.engine() == dal::Engine::MySQL;
    QString sql = QStringLiteral(
        "INSERT INTO SPOOLER (S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_EMPRESA,S_EJERCICIO,S_REMPRESA,S_RPERSONA,"
        "S_CODUSU,S_E_MAIL,S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DEMPRESA,S_DPERSONA,S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES "
        "(:S_ESTADO,:S_DIAHORA,:S_DIAHORAO,:S_SERIE,:S_REINT,:S_EMPRESA,:S_EJERCICIO,:S_REMPRESA,:S_RPERSONA,"
        ":S_CODUSU,:S_E_MAIL,:S_SMTP_S,:S_SMTP_U,:S_SMTP_C,:S_DEMPRESA,:S_DPERSONA,:S_DTIPO,:S_DADDR,:S_ASUNTO,:S_MENSAJE)");
    if (!mysql)
        sql += QStringLiteral(" RETURNING S_ID");
    dal::Query q(parConnexio, sql, &parTransaccio);
    const std::pair<const char*, QVariant> valors[] = {
        {"S_ESTADO", parFila.S_ESTADO},     {"S_DIAHORA", parFila.S_DIAHORA},   {"S_DIAHORAO", parFila.S_DIAHORAO},
        {"S_SERIE", parFila.S_SERIE},       {"S_REINT", parFila.S_REINT},       {"S_EMPRESA", parFila.S_EMPRESA},
        {"S_EJERCICIO", parFila.S_EJERCICIO}, {"S_REMPRESA", parFila.S_REMPRESA}, {"S_RPERSONA", parFila.S_RPERSONA},
        {"S_CODUSU", parFila.S_CODUSU},     {"S_E_MAIL", parFila.S_E_MAIL},     {"S_SMTP_S", parFila.S_SMTP_S},
        {"S_SMTP_U", parFila.S_SMTP_U},     {"S_SMTP_C", parFila.S_SMTP_C},     {"S_DEMPRESA", parFila.S_DEMPRESA},
        {"S_DPERSONA", parFila.S_DPERSONA}, {"S_DTIPO", parFila.S_DTIPO},       {"S_DADDR", parFila.S_DADDR},
        {"S_ASUNTO", parFila.S_ASUNTO},     {"S_MENSAJE", parFila.S_MENSAJE}};
    for (const auto& [nom, valor] : valors)
        if (!q.SetParam(QString::fromLatin1(nom), valor)) {
            parError = q.LastError().message;
            return false;
        }
    if (!q.Exec()) {
        parError = q.LastError().message;
        return false;
    }
    if (!mysql) {
        parFila.S_ID = q.Value(0).toInt();
        return true;
    }
    // LAST_INSERT_ID is kept per connection, so it must be asked on the one that inserted. Inserts
    // made by other sessions meanwhile do not alter it.
    dal::Query id(parConnexio, QStringLiteral("SELECT LAST_INSERT_ID()"), &parTransaccio);
    if (!id.Open() || id.Eof()) {
        parError = id.LastError().message;
        return false;
    }
    parFila.S_ID = id.Value(0).toInt();
    return true;
}

// Gives error messages something to call the recipient: the first of name, person and address that
// is not blank, or its position, such as "#3".
QString NomDestinatari(const QString& parNom, const QString& parPersona, const QString& parAdreca, int parComptador)
{
    for (const QString& s : {parNom, parPersona, parAdreca})
        if (!s.trimmed().isEmpty())
            return s.trimmed();
    return QStringLiteral("#%1").arg(parComptador);
}

}  // namespace

// Runs the sending from count to notification. For each recipient it fetches the row, adds the
// product's document if there is one, merges the message and the attachments, encodes everything
// and queues the result. Without a query the loop runs once with the values given in parP. A
// failure on any recipient undoes the whole mailing, whereas a cancellation by the user keeps what
// was already done.
tZ72ResultatEnviament CreaEnviamentSpooler(tZ72DadesDeThread& parContext, const tZ72ParametresEnviament& parP,
                                           const tZ72CallbacksEnviament& parC)
{
    tZ72ResultatEnviament r;
    // Previews and letters are built in r.Files only. They neither open the queue nor start a
    // write transaction, and r.IDs stays empty for them.
    const bool enMemoria = parP.Previsualitzar || parP.Tipus == teCarta;

    // 1. Counting, over the whole query.
    qint64 total = 1;
    if (parP.AmbConsulta) {
        QString error;
        if (!CompteDestinataris(parP.Consulta, total, &error)) {
            r.Codi = kEnviamentSenseCompte;
            r.Error = error;
            return r;
        }
    }
    // 2. The queue.
    dal::Connection& corresp = parContext.ConnexioCorrespondencia();
    // The queue's connection is opened here if it is not open yet, before any recipient is read.
    if (!enMemoria && !corresp.Connected() && !parContext.ObraBDCorrespondencia()) {
        r.Codi = kEnviamentError;
        r.Error = corresp.LastError().message;
        return r;
    }

    // 3.-5. The footer of e-mails and the letterhead of letters, by the recipient's language.
    const QByteArray peuINI = parContext.ValorINI(QStringLiteral("I_PIEEMAIL")).toByteArray();
    const QByteArray membretINI = parContext.ValorINI(QStringLiteral("I_MEMBRCAR")).toByteArray();

    // The recipients, read-only.
    std::unique_ptr<LecturaDestinataris> lectura;
    // Declared after the transaction it reads in, so an early return destroys the query first.
    std::unique_ptr<dal::Query> consulta;
    if (parP.AmbConsulta) {
        lectura = std::make_unique<LecturaDestinataris>(*parP.Consulta.Connexio);
        if (!lectura->t.Start()) {
            r.Codi = kEnviamentSenseCompte;
            r.Error = lectura->t.LastError().message;
            return r;
        }
        consulta = std::make_unique<dal::Query>(*parP.Consulta.Connexio, parP.Consulta.SQL, &lectura->t);
        if (!consulta->Prepare()) {
            r.Codi = kEnviamentSenseCompte;
            r.Error = consulta->LastError().message;
            return r;
        }
        PosaParametres(*consulta, parP.Consulta.Parametres);
        if (!consulta->Open()) {
            r.Codi = kEnviamentSenseCompte;
            r.Error = consulta->LastError().message;
            return r;
        }
        if (consulta->Eof())
            return r;  // nothing processed
    }

    std::unique_ptr<dal::Transaction> escriptura;
    if (!enMemoria) {
        escriptura = std::make_unique<dal::Transaction>(corresp);
        if (!escriptura->Start()) {
            r.Codi = kEnviamentError;
            r.Error = escriptura->LastError().message;
            return r;
        }
    }
    // The numbers and rows gathered so far are cleared because, after the rollback, they would
    // name rows that do not exist.
    const auto desfa = [&](const QString& parError) {
        if (escriptura && escriptura->Active())
            escriptura->Rollback();
        r.IDs.clear();
        r.Files.clear();
        r.Codi = kEnviamentError;
        r.Error = parError;
        return r;
    };

    // The product's document of each recipient, when the kind has one.
    tZ72DocumentDestinatari document = parC.DocumentDestinatari;
    // A document maker given by the caller comes before the registered one, which is looked up
    // only when there is a query.
    if (!document && consulta && OnCorrespondencia_DonaDocumentMerge())
        document = OnCorrespondencia_DonaDocumentMerge()(parP.TipusDestinatari);
    // The document is printed from the same connection the recipients come from, which on some
    // engines holds one transaction at a time: the recipients are read whole first.
    const auto filaActual = [&] {
        // Names are stored in capitals because later lookups ask for them in capitals. If the
        // query repeats a column name, the last value replaces the earlier ones.
        QVariantMap f;
        for (int i = 0; i < consulta->FieldCount(); ++i)
            f.insert(consulta->FieldName(i).trimmed().toUpper(), consulta->Value(i));
        return f;
    };
    QList<QVariantMap> llegides;
    qsizetype posicio = 0;
    const bool precarregat = consulta && document;
    if (precarregat) {
        for (; !consulta->Eof(); consulta->Next())
            llegides << filaActual();
        // The query is closed before its transaction ends, and both are gone before the first
        // document is made, which leaves the connection free for it.
        consulta.reset();
        lectura->t.Rollback();
        lectura.reset();
    }

    QList<PreguntesList> globals;
    bool preguntesActives = true;
    // Individual questions are asked for every recipient, global ones until answered.
    // True when the answers replaced the whole document.
    const auto pregunta = [&](tZ72DocumentRTF& parDoc) {
        // A global question counts only while there are no global answers, so with 100 recipients
        // it can be answered at the first and not asked at the other 99. An individual question
        // counts each time.
        bool teQuestions = false;
        for (const tZ72CampRTF& c : parDoc.Camps())
            if (c.EsPreguntaGlobal() ? globals.isEmpty() : c.EsPregunta())
                teQuestions = true;
        if (!teQuestions || !preguntesActives || !parC.Preguntes)
            return false;
        QByteArray rtf = parDoc.EscriuRTF();
        if (parC.Preguntes(rtf, globals)) {
            tZ72DocumentRTF contestat;
            if (contestat.LlegeixRTF(rtf)) {
                // The document came back from the caller as new RTF, so its headers may differ
                // from the template's. The result true tells the caller to copy everything again
                // for the next recipient.
                parDoc.Pren(contestat);
                return true;
            }
        } else {
            // Cancelled: no more questions in this mailing; every recipient is queued with the
            // questions left blank.
            preguntesActives = false;
        }
        return false;
    };
    // The message is read once; each recipient merges a copy. The footer (letterhead) of each
    // language is read and merged once: its fields take the company's and the user's settings
    // only, the same for every recipient.
    tZ72DocumentRTF plantilla;
    if (!parP.Missatge.isEmpty())
        plantilla.LlegeixRTF(parP.Missatge);
    const bool plantillaAmbText = !plantilla.EscriuText().trimmed().isEmpty();
    // By language and kind (footer or letterhead), the merged body as the fragment each message
    // takes; null when the setting gives no text that reads.
    std::map<std::pair<int, bool>, std::unique_ptr<QTextDocumentFragment>> parts;
    // Returns the prepared footer or letterhead, making it on first use. A null result is kept as
    // well, so a setting that gives no text is tried once per language. The pointer stays valid as
    // the map grows, because each fragment is owned by its own entry.
    const auto part = [&](const QByteArray& parDada, bool parCapcalera, int parIdioma) -> const QTextDocumentFragment* {
        const std::pair<int, bool> clau{parIdioma, parCapcalera};
        const auto trobada = parts.find(clau);
        if (trobada != parts.end())
            return trobada->second.get();
        std::unique_ptr<QTextDocumentFragment> p;
        const QByteArray rtf = TextCapcaleraPeu(parDada, parIdioma);
        tZ72DocumentRTF llegida;
        if (!rtf.isEmpty() && llegida.LlegeixRTF(rtf)) {
            FusionaText(llegida.Cos(), [&](const QString& n) { return ValorCapcaleraPeu(parContext, n); });
            p = std::make_unique<QTextDocumentFragment>(llegida.Cos());
        }
        return parts.emplace(clau, std::move(p)).first->second.get();
    };
    // The message of each recipient: the template copied again, the headers and footers only
    // when the last recipient's message changed them (a letterhead, the answers to questions).
    tZ72DocumentRTF doc;
    bool capsDePlantilla = false;
    bool darrerSaltat = false;
    const QString usuari = parContext.LUsuari();
    for (int comptador = 1;; ++comptador) {
        // Leaving by break still reaches the commit: cancelling when recipient 5 is announced
        // keeps the rows made for the first four.
        if (parC.Progres && total >= 1 && !parC.Progres(comptador, total)) {
            r.CancelatPerUsuari = true;
            break;
        }
        QVariantMap fila;
        if (precarregat)
            fila = llegides.value(posicio);
        else if (consulta)
            fila = filaActual();
        // A value given in parP counts for a single recipient or a query without a recipient kind,
        // and the column is used when it is blank. For a mailing by kind the column alone counts,
        // so that one fixed value is not repeated for everybody.
        const auto valor = [&](const QString& parDonat, const QString& parCamp) {
            if (!parP.AmbConsulta || parP.TipusDestinatari < 0)
                if (!parDonat.trimmed().isEmpty())
                    return parDonat.trimmed();
            if (parCamp.isEmpty() || EsCampSecretCorrespondencia(parCamp))
                return QString();
            return TextValor(fila.value(parCamp.toUpper()));
        };
        const QString nom = valor(parP.Nom, parP.Camps.Nom);
        const QString persona = valor(parP.Persona, parP.Camps.Persona);
        const QString email = valor(parP.EMail, parP.Camps.EMail);
        const QString domicili = valor(parP.Domicili, parP.Camps.Domicili);
        const QString localitat = valor(parP.Localitat, parP.Camps.Localitat);
        int idioma = parP.Idioma;
        // The recipient's own language replaces parP.Idioma in a mailing by kind, or when none was
        // given. A missing or non-numeric column gives 0, which becomes 1 below.
        if ((parP.AmbConsulta && parP.TipusDestinatari >= 0) || idioma == 0)
            if (!parP.Camps.Idioma.isEmpty())
                idioma = fila.value(parP.Camps.Idioma.toUpper()).toInt();
        if (idioma == 0)
            idioma = 1;  // the interface language
        const QString quin = NomDestinatari(nom, persona, email, comptador);

        // The product's document for this recipient.
        tZ72ArrayOfAdjunts adjunts = parP.Adjunts;
        QString assumpte = parP.Assumpte;
        QStringList temporals;
        // Deletes this recipient's temporary files at the end of each turn of the loop, also on
        // break or return. They must last until CodificaZIPEnvio has run, so the list may not be
        // emptied earlier.
        struct Esborra {
            QStringList& l;
            ~Esborra()
            {
                for (const QString& f : l)
                    QFile::remove(f);
            }
        } esborra{temporals};
        bool saltat = false;
        if (precarregat) {
            QString sufix;
            const QString pdf = document(parP.TipusDestinatari, fila, sufix);
            // No document means that this recipient has nothing to receive. A mailing by kind goes
            // on with the next one; a query without a kind, or a preview, stops here with
            // kEnviamentRes.
            if (pdf.trimmed().isEmpty()) {
                saltat = true;
                if (parP.TipusDestinatari < 0 || parP.Previsualitzar) {
                    if (escriptura && escriptura->Active())
                        escriptura->Rollback();
                    r.IDs.clear();
                    r.Codi = kEnviamentRes;
                    return r;
                }
            } else if (!adjunts.isEmpty() && !adjunts.first().FitxersAdjunts.isEmpty()) {
                temporals << pdf;
                // The first file of the first attachment is the place kept for the product's
                // document. "adjunts" is a copy made for this recipient, so parP.Adjunts keeps the
                // empty place for the next one.
                tZ72FitxerAdjunt& f = adjunts.first().FitxersAdjunts.first();
                f.NomDisc = pdf;
                f.NomDiscEsTemporal = true;
                if (!sufix.isEmpty()) {
                    // With the subject "Factura", an attachment called "Factura" and the suffix
                    // "A-12", the subject becomes "Factura A-12" and the file "Factura A-12.PDF".
                    assumpte = assumpte + u' ' + sufix;
                    f.NomOutlook = adjunts.first().Nom + u' ' + sufix + QStringLiteral(".PDF");
                }
            }
        }
        darrerSaltat = saltat;
        if (!saltat) {
            // The message for this recipient.
            if (capsDePlantilla)
                doc.CopiaCosDe(plantilla);
            else
                doc.CopiaDe(plantilla);
            // The first recipient takes a full copy because the flag starts false. It stays true
            // while only the body changes, and is put back to false wherever a header may have
            // been altered.
            capsDePlantilla = true;
            // A fax or letter whose template has no visible text goes without a message: it is not
            // merged and gets no letterhead. An e-mail always has one, even if empty.
            const bool ambMissatge = parP.Tipus == teEMail || plantillaAmbText;
            if (ambMissatge) {
                FusionaCampsCorrespondencia(doc, parContext, fila, globals);
                // Questions come after the merge, so the person answering sees the recipient's
                // data already in the text.
                if (pregunta(doc))
                    capsDePlantilla = false;
                // The footer of e-mails, the letterhead of letters.
                const auto fusionaPart = [&](const QByteArray& parDada, bool parCapcalera) {
                    const QTextDocumentFragment* llegida = part(parDada, parCapcalera, idioma);
                    if (!llegida)
                        return;
                    if (!parCapcalera) {
                        AfegeixAlFinal(doc, *llegida);
                        return;
                    }
                    if (!parP.MembreteActivat)
                        return;  // preprinted paper: the space stays blank
                    // The letterhead goes on the first page only, so that page must have its own
                    // header before the header is asked for. Inserting over the full selection
                    // replaces what the template had there.
                    doc.PrimeraPropia = true;
                    QTextDocument* cap = doc.Capcalera(trpPrimera);
                    if (cap) {
                        QTextCursor c(cap);
                        c.select(QTextCursor::Document);
                        c.insertFragment(*llegida);
                        capsDePlantilla = false;
                    }
                };
                // A preview shows the footer even when MembreteActivat is off; a real e-mail
                // carries it only when it is on.
                if (parP.Tipus == teEMail && (parP.Previsualitzar || parP.MembreteActivat))
                    fusionaPart(peuINI, false);
                if (parP.Tipus == teCarta)
                    fusionaPart(membretINI, true);
            }
            const QByteArray missatgeRTF = doc.EscriuRTF();

            // A single RTF file as first attachment is merged for the recipient as well.
            if (!adjunts.isEmpty() && adjunts.first().FitxersAdjunts.size() == 1 &&
                adjunts.first().FitxersAdjunts.first().NomOutlook.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
                // The merged text goes to a new temporary file and only this recipient's copy of
                // the entry points to it. The original file stays untouched, so the next recipient
                // merges from the unfilled fields again.
                tZ72FitxerAdjunt& f = adjunts.first().FitxersAdjunts.first();
                QFile in(f.NomDisc);
                tZ72DocumentRTF a;
                if (in.open(QIODevice::ReadOnly) && a.LlegeixRTF(in.readAll())) {
                    if (tLLRTF::TeMembrete(a))
                        AplicaMembreteText(a, parContext);
                    FusionaCampsCorrespondencia(a, parContext, fila, globals);
                    pregunta(a);
                    const QString tmp = CreaFitxerTemporalCorreu();
                    QFile out(tmp);
                    if (!tmp.isEmpty() && out.open(QIODevice::WriteOnly)) {
                        out.write(a.EscriuRTF());
                        // Closing writes out what is still buffered, so the file is complete
                        // before it is packed.
                        out.close();
                        temporals << tmp;
                        f.NomDisc = tmp;
                    }
                }
            }
            // The place of a document that was never made (a kind without the product's document)
            // holds no file: it is left out.
            for (tZ72Adjunt& a : adjunts)
                a.FitxersAdjunts.removeIf([](const tZ72FitxerAdjunt& f) { return f.NomDiscEsTemporal && f.NomDisc.isEmpty(); });
            // Runs after the document and the RTF have found their places, and after empty files
            // were dropped, since that can leave an attachment with no files.
            adjunts.removeIf([](const tZ72Adjunt& a) { return a.FitxersAdjunts.isEmpty(); });
            // Names are cleaned last because the suffix has been added by now and may bring such
            // characters: "Factura A/12" becomes "Factura A12".
            for (tZ72Adjunt& a : adjunts) {
                a.Nom = NetejaNomAdjunt(a.Nom);
                for (tZ72FitxerAdjunt& f : a.FitxersAdjunts)
                    f.NomOutlook = NetejaNomAdjunt(f.NomOutlook);
            }

            tZ72FilaSpooler f;
            QString error;
            // The message and attachments are packed into the row itself, which is why the
            // temporary files can go at the end of this turn.
            if (!CodificaZIPEnvio(missatgeRTF, ambMissatge, adjunts, f.S_MENSAJE, &error))
                return desfa(QStringLiteral("No se ha podido preparar el envío a %1: %2").arg(quin, error));
            f.S_ESTADO = QStringLiteral("A");
            f.S_DIAHORA = parP.DiaHora;
            f.S_DIAHORAO = CalculaValorS_DIAHORAO(parP.DiaHora, f.S_ESTADO);
            f.S_SERIE = parP.TipusDestinatari >= 0 ? QStringLiteral("S") : QStringLiteral("N");
            f.S_EMPRESA = parContext.NumEmpresa();
            f.S_EJERCICIO = parContext.Exercici();
            // These values are trimmed and cut to fixed lengths, so a subject of 75 characters
            // keeps its first 60.
            f.S_REMPRESA = Talla(TextValor(parContext.ValorINI(QStringLiteral("I_EMPRESA"))), 40);
            f.S_RPERSONA = Talla(parContext.NomUsuari().trimmed().isEmpty() ? usuari : parContext.NomUsuari(), 30);
            f.S_CODUSU = Talla(usuari, 10);
            f.S_E_MAIL = Talla(TextValor(parContext.ValorUSU(QStringLiteral("U_E_MAIL"))), 60);
            f.S_SMTP_S = Talla(TextValor(parContext.ValorUSU(QStringLiteral("U_SMTP_S"))), 60);
            f.S_SMTP_U = Talla(TextValor(parContext.ValorUSU(QStringLiteral("U_SMTP_U"))), 60);
            // The password stays in the user's settings; the sender reads it from there.
            f.S_SMTP_C.clear();
            f.S_DEMPRESA = Talla(nom, 30);
            f.S_DPERSONA = Talla(persona, 40);
            f.S_DTIPO = parP.Tipus == teEMail ? QStringLiteral("E") : parP.Tipus == teFax ? QStringLiteral("F") : QStringLiteral("C");
            f.S_DADDR = parP.Tipus == teEMail ? Talla(email, 60) : QString();
            f.S_ASUNTO = Talla(assumpte, 60);
            f.S_DDOMICILIO = Talla(domicili, 60);
            f.S_DLOCALIDAD = Talla(localitat, 60);

            if (!enMemoria) {
                // An optional hook that makes the write of a chosen recipient count as failed,
                // which takes the same way out as a real failure.
                if (parC.FallaEscriptura && parC.FallaEscriptura(comptador))
                    return desfa(QStringLiteral("No se ha podido poner en cola el envío a %1").arg(quin));
                if (!InsereixFila(corresp, *escriptura, f, error))
                    return desfa(QStringLiteral("No se ha podido poner en cola el envío a %1: %2").arg(quin, error));
                r.IDs << f.S_ID;
            }
            r.Files << f;
            ++r.Processats;
            r.Codi = kEnviamentFet;

            // One recipient given by its values, or a preview, ends here. A letter to such a
            // recipient is not printed: its row stays in the in-memory table, which is dropped;
            // a single letter is printed from its preview.
            if (!parP.AmbConsulta || parP.Previsualitzar)
                break;
            if (parP.Tipus == teCarta && parC.ImprimeixCarta) {
                parC.ImprimeixCarta(f, idioma);
                ++r.CartesImpreses;
            }
        }
        // Moves on and leaves after the last recipient. With 3 rows read beforehand, posicio goes
        // to 1, 2 and then 3, which ends the loop. A skipped recipient also comes through here.
        if (precarregat ? ++posicio >= llegides.size() : (!consulta || !consulta->Next() || consulta->Eof()))
            break;
    }
    // The query goes before its transaction, whose destructor rolls the reading back.
    consulta.reset();
    lectura.reset();

    // The rows become visible to other connections only here, all together. If the commit fails,
    // the result is emptied as for any other failure.
    if (escriptura && escriptura->Active() && !escriptura->Commit())
        return desfa(escriptura->LastError().message);

    if (!darrerSaltat && r.Processats > 0) {
        // The main window's timer hands the user's rows to the queue when they are due.
        if (!parP.Previsualitzar && !r.IDs.isEmpty() && tZ72CorrespondenciaProcessadorSpooler::OnCorreuPendent)
            tZ72CorrespondenciaProcessadorSpooler::OnCorreuPendent(parP.DiaHora);
        // The preview gets the one row that was built, with the total of the whole query beside
        // it. If it returns true the code changes, so the caller can tell that sending was asked
        // for from the preview.
        if (parP.Previsualitzar && total >= 1 && parC.Previsualitza && !r.Files.isEmpty())
            if (parC.Previsualitza(r.Files.first(), parP.Idioma, total))
                r.Codi = kEnviamentEnviaDesDePreview;
    }
    return r;
}
