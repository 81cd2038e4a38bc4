#include "Z72.Core.CampsUsuari.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool EsNomPla(const QString& nom)
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*\\z"));
    return nom.size() <= LongitudMaximaNomCampUsuari && re.match(nom).hasMatch();
}

// Words either engine reserves, which a user field may not take as its name.
bool EsParaulaReservada(const QString& nomMajuscules)
{
    static const QSet<QString> paraules = [] {
        const char* llista[] = {
            "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AVG", "BETWEEN", "BIGINT", "BLOB", "BOOLEAN",
            "BOTH", "BY", "CASE", "CAST", "CHAR", "CHARACTER", "CHECK", "COLLATE", "COLUMN", "COMMIT",
            "CONSTRAINT", "COUNT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME",
            "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATE", "DATABASE", "DAY", "DEC", "DECIMAL",
            "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END", "ESCAPE",
            "EXECUTE", "EXISTS", "EXTERNAL", "EXTRACT", "FALSE", "FETCH", "FILTER", "FLOAT", "FOR",
            "FOREIGN", "FROM", "FULL", "FUNCTION", "GRANT", "GROUP", "HAVING", "HOUR", "IF", "IN", "INDEX",
            "INNER", "INSERT", "INT", "INTEGER", "INTERVAL", "INTO", "IS", "JOIN", "KEY", "LEADING", "LEFT",
            "LIKE", "LIMIT", "LONG", "LOWER", "MATCH", "MAX", "MERGE", "MIN", "MINUTE", "MOD", "MONTH",
            "NATURAL", "NOT", "NULL", "NUMERIC", "OF", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUTER",
            "POSITION", "PRECISION", "PRIMARY", "PROCEDURE", "REAL", "REFERENCES", "RENAME", "REPLACE",
            "RETURN", "RETURNING", "REVOKE", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SECOND", "SELECT", "SET",
            "SKIP", "SMALLINT", "SOME", "SUM", "TABLE", "THEN", "TIME", "TIMESTAMP", "TO", "TRAILING",
            "TRIGGER", "TRIM", "TRUE", "TYPE", "UNION", "UNIQUE", "UPDATE", "UPPER", "USER", "USING",
            "VALUE", "VALUES", "VARCHAR", "VARIABLE", "VARYING", "VIEW", "WHEN", "WHERE", "WHILE", "WITH",
            "YEAR"};
        QSet<QString> s;
        for (const char* p : llista)
            s.insert(QString::fromLatin1(p));
        return s;
    }();
    return paraules.contains(nomMajuscules);
}

QString TreuBlancsFinals(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The dictionary kind of a column as the data layer describes it (MySQL's user columns).
void TipusDeColumna(const dal::FieldInfo& f, tZ72TipusDada& tipus, quint16& longitud, quint8& decimals)
{
    longitud = quint16(f.length == 0 ? 1 : f.length);
    decimals = 0;
    switch (f.type) {
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
        tipus = tCaracter;
        return;
    case dal::FieldType::Numeric:
        tipus = tNumeric;
        decimals = quint8(f.scale);
        return;
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt:
    case dal::FieldType::Float:
    case dal::FieldType::Double:
        // Whole and floating numbers have no declared size in a dataset.
        tipus = tNumeric;
        longitud = 1;
        return;
    case dal::FieldType::Boolean:
        tipus = tBoolea;
        return;
    case dal::FieldType::Date:
        tipus = tData;
        return;
    case dal::FieldType::Time:
        tipus = tHora;
        return;
    case dal::FieldType::Timestamp:
        tipus = tDataHora;
        return;
    case dal::FieldType::TextBlob:
    case dal::FieldType::BinaryBlob:
        tipus = tMemorandum;
        return;
    case dal::FieldType::Unknown:
        break;
    }
    throw Exception(QStringLiteral("Tipo campo no permitido como campo extra"));
}

// The dictionary kind of a Firebird column from its RDB$FIELDS description.
void TipusDeColumnaFirebird(int tipusCamp, const QVariant& subtipus, int longitudCamp, int precisio, int escala,
                            tZ72TipusDada& tipus, quint16& longitud, quint8& decimals)
{
    longitud = quint16(longitudCamp == 0 ? 1 : longitudCamp);
    decimals = 0;
    switch (tipusCamp) {
    case 7: case 8: case 9: case 16:
        tipus = tNumeric;
        longitud = quint16(precisio);
        if (subtipus.isValid() && subtipus.toInt() != 0)
            decimals = quint8(qAbs(escala));
        return;
    case 10: case 11: case 27:
        tipus = tMoneda;
        longitud = quint16(precisio);
        decimals = quint8(qAbs(escala));
        return;
    case 12: tipus = tData; longitud = 1; return;
    case 13: tipus = tHora; longitud = 1; return;
    case 14: case 37: case 40:
        tipus = tCaracter;
        longitud = quint16(longitudCamp);
        return;
    case 35: tipus = tDataHora; longitud = 1; return;
    case 261: tipus = tMemorandum; longitud = 1; return;
    default: break;
    }
    throw Exception(QStringLiteral("Tipo campo no permitido como campo extra"));
}

// Column names of a table in order, as the server has them; empty when it cannot be read.
QStringList ColumnesTaula(dal::Connection& c, const QString& taulaCitada)
{
    QStringList noms;
    dal::Query q(c, QStringLiteral("SELECT * FROM ") + taulaCitada + QStringLiteral(" {LIMIT(1)} "));
    if (!q.Prepare())
        return noms;
    for (int i = 0; i < q.FieldCount(); ++i)
        noms << q.FieldName(i).toUpper();
    return noms;
}

// Runs the DDL of one change list, one statement at a time, and keeps what failed.
class ExecutorCanvi {
public:
    ExecutorCanvi(dal::Connection& c, tZ72Engine engine, tZ72BD_Driver& driver, const QString& taula,
                  QStringList& errors)
        : fC(c), fEngine(engine), fDriver(driver), fTaula(taula), fErrors(errors) {}

    QString Nom(const QString& nom) const { return CitaIdentificador(fEngine, nom); }
    QString DarrerMissatge() const { return fDarrerMissatge; }
    // The user confirmed the values a narrowing change rounds, cuts or drops.
    void PermetPerdues() { fPermetPerdues = true; }
    QString Alter() const { return QStringLiteral("ALTER TABLE ") + fTaula + u' '; }

    bool Executa(const QString& sql)
    {
        if (fC.ExecSQL(sql))
            return true;
        fDarrerMissatge = fC.LastError().message;
        fErrors << sql + QStringLiteral(": ") + fDarrerMissatge;
        return false;
    }
    // Runs a statement whose failure is handled by the caller; nothing is recorded.
    bool Prova(const QString& sql)
    {
        const bool ok = fC.ExecSQL(sql);
        fDarrerMissatge = ok ? QString() : fC.LastError().message;
        return ok;
    }

    QString Definicio(const tZ72BDEstructuraTaulaCampExtraCanvi& c, tZ72DriverTipusDefCamp info) const
    {
        return fDriver.Driver_DonaCadenaDefincioCamp(c.NomCamp, c.Tipus, c.Constraints, c.Longitud, c.Decimals,
                                                     c.ValorPerDefecte, info);
    }
    QString DefinicioCompleta(const tZ72BDEstructuraTaulaCampExtraCanvi& c) const
    {
        return Definicio(c, te_tdc_TipusExcepteDefault | te_tdc_Default);
    }
    // The type alone: Firebird's ALTER ... TYPE takes no nullability.
    QString NomesTipus(const tZ72BDEstructuraTaulaCampExtraCanvi& c) const
    {
        QString text = Definicio(c, te_tdc_TipusExcepteDefault);
        if (text.endsWith(QStringLiteral(" NOT NULL")))
            text.chop(9);
        return text.trimmed();
    }

    // False when the server refused the change (the column is then as it was).
    bool CanviMySQL(const tZ72BDEstructuraTaulaCampExtraCanvi& c)
    {
        const bool igual = c.NomCamp.compare(c.Antic_NomCamp, Qt::CaseInsensitive) == 0 && c.Tipus == c.Antic_Tipus
                           && c.Longitud == c.Antic_Longitud && c.Decimals == c.Antic_Decimals
                           && c.Constraints == c.Antic_Constraints && c.ValorPerDefecte == c.Antic_ValorPerDefecte;
        if (igual)
            return true;
        // MySQL alters a column as one step: a change it refuses leaves the column as it was.
        return Executa(Alter() + QStringLiteral("CHANGE ") + Nom(c.Antic_NomCamp) + u' ' + Nom(c.NomCamp) + u' '
                + DefinicioCompleta(c));
    }

    void CanviFirebird(const tZ72BDEstructuraTaulaCampExtraCanvi& c)
    {
        const QString antic = Nom(c.Antic_NomCamp);
        const bool canviTipus = c.Tipus != c.Antic_Tipus || c.Longitud != c.Antic_Longitud
                                || c.Decimals != c.Antic_Decimals || c.Constraints != c.Antic_Constraints;
        if (canviTipus) {
            Prova(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" DROP DEFAULT"));
            if (!Prova(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" TYPE ") + NomesTipus(c))
                && !CanviaTipusPerCopia(c)) {
                // The column keeps its type, data and name; restore the default it had.
                const QString defecte = fDriver.Driver_DonaCadenaDefincioCamp(
                    c.Antic_NomCamp, c.Antic_Tipus, c.Antic_Constraints, c.Antic_Longitud, c.Antic_Decimals,
                    c.Antic_ValorPerDefecte, te_tdc_Default);
                if (!defecte.trimmed().isEmpty())
                    Prova(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" SET ") + defecte.trimmed());
                return;
            }
        }
        if ((canviTipus && !c.ValorPerDefecte.isNull()) || c.ValorPerDefecte != c.Antic_ValorPerDefecte) {
            const QString defecte = Definicio(c, te_tdc_Default).trimmed();
            if (defecte.isEmpty())
                Executa(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" DROP DEFAULT"));
            else
                Executa(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" SET ") + defecte);
        }
        if (c.NomCamp.compare(c.Antic_NomCamp, Qt::CaseInsensitive) != 0)
            Executa(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" TO ") + Nom(c.NomCamp));
    }

    // A type change Firebird refuses in place (a narrower text or number, text to number, ...):
    // the values are copied into a new column of the new type. Firebird lets no statement use a
    // column added in a transaction not yet committed, so the new column is added and committed
    // first; the copy, the drop of the old column and the rename are then one transaction, so
    // the table is never left without the column or with a half-copied one. On any failure the
    // new column goes and the old one stays as it was.
    bool CanviaTipusPerCopia(const tZ72BDEstructuraTaulaCampExtraCanvi& c)
    {
        const QString antic = Nom(c.Antic_NomCamp);
        const QString temporal = Nom(QStringLiteral("QTMP_") + c.Antic_NomCamp.left(LongitudMaximaNomCampUsuari - 5));
        // A column already named so is never dropped here: it may be the user's own.
        if (!Prova(Alter() + QStringLiteral("ADD ") + temporal + u' ' + NomesTipus(c))) {
            fErrors << QStringLiteral("No se puede cambiar el tipo del campo %1: %2").arg(c.Antic_NomCamp, fDarrerMissatge);
            return false;
        }
        // The copy was made nullable; a column the definition wants NOT NULL takes the default
        // in the copy for its empty values.
        const bool noNul = Definicio(c, te_tdc_TipusExcepteDefault).endsWith(QStringLiteral(" NOT NULL"));
        QString valor = antic;
        if (fPermetPerdues && c.Tipus == tCaracter && EsText(c.Antic_Tipus))
            valor = QStringLiteral("SUBSTRING(") + antic + QStringLiteral(" FROM 1 FOR ") + QString::number(c.Longitud)
                    + u')';
        if (noNul)
            valor = QStringLiteral("COALESCE(") + antic + QStringLiteral(", ")
                    + fDriver.Driver_DonaValorConstantCamp(c.ValorPerDefecte.isNull() ? QVariant(0) : c.ValorPerDefecte)
                    + u')';
        const QStringList passos = {
            QStringLiteral("UPDATE ") + fTaula + QStringLiteral(" SET ") + temporal + u'=' + valor,
            Alter() + QStringLiteral("DROP ") + antic,
            Alter() + QStringLiteral("ALTER COLUMN ") + temporal + QStringLiteral(" TO ") + antic,
        };
        if (!ExecutaEnUnaTransaccio(passos)) {
            const QString motiu = fDarrerMissatge;
            Prova(Alter() + QStringLiteral("DROP ") + temporal);
            fErrors << QStringLiteral("No se puede cambiar el tipo del campo %1: %2").arg(c.Antic_NomCamp, motiu);
            return false;
        }
        if (noNul)
            Prova(Alter() + QStringLiteral("ALTER COLUMN ") + antic + QStringLiteral(" SET NOT NULL"));
        return true;
    }

    // Runs the statements in one transaction of their own: all of them, or none.
    bool ExecutaEnUnaTransaccio(const QStringList& parSentencies)
    {
        dal::Transaction t(fC);
        if (!t.Start()) {
            fDarrerMissatge = t.LastError().message;
            return false;
        }
        for (const QString& sql : parSentencies) {
            dal::Query q(fC, sql, &t);
            if (!q.Exec()) {
                fDarrerMissatge = q.LastError().message;
                t.Rollback();
                return false;
            }
        }
        if (!t.Commit()) {
            fDarrerMissatge = t.LastError().message;
            t.Rollback();
            return false;
        }
        fDarrerMissatge.clear();
        return true;
    }

    // Rows whose value the change would round, cut or drop: fewer decimals (a whole number
    // included), a date and time made a date or a time, a shorter text. 0 when the change
    // narrows nothing; -1 when the rows could not be counted (the change is then refused).
    qint64 FilesQuePerdrien(const tZ72BDEstructuraTaulaCampExtraCanvi& c)
    {
        const QString condicio = CondicioPerdua(c);
        if (condicio.isEmpty())
            return 0;
        dal::Query q(fC, QStringLiteral("SELECT COUNT(*) FROM ") + fTaula + QStringLiteral(" WHERE ") + condicio);
        if (!q.Open() || q.Eof()) {
            fDarrerMissatge = q.LastError().message;
            return -1;
        }
        const qint64 n = q.Value(0).toLongLong();
        q.Close();
        return n;
    }

private:
    static bool EsNumero(tZ72TipusDada t) { return t == tNumeric || t == tNumericPositiu || t == tMoneda; }
    static bool EsText(tZ72TipusDada t) { return t == tCaracter || t == tMemorandum || t == tSubcompte; }

    QString CondicioPerdua(const tZ72BDEstructuraTaulaCampExtraCanvi& c) const
    {
        const QString antic = Nom(c.Antic_NomCamp);
        if (EsNumero(c.Antic_Tipus) && EsNumero(c.Tipus) && c.Decimals < c.Antic_Decimals)
            return antic + QStringLiteral(" <> ROUND(") + antic + QStringLiteral(", ") + QString::number(c.Decimals)
                   + u')';
        if (c.Antic_Tipus == tDataHora && c.Tipus == tData)
            return fEngine == te_MySql ? QStringLiteral("TIME(") + antic + QStringLiteral(") <> '00:00:00'")
                                       : QStringLiteral("CAST(") + antic + QStringLiteral(" AS TIME) <> '00:00:00'");
        if (c.Antic_Tipus == tDataHora && c.Tipus == tHora)
            return antic + QStringLiteral(" IS NOT NULL");
        if (EsText(c.Antic_Tipus) && c.Tipus == tCaracter
            && (c.Antic_Tipus == tMemorandum || c.Longitud < c.Antic_Longitud))
            return QStringLiteral("CHAR_LENGTH(TRIM(TRAILING FROM ") + antic + QStringLiteral(")) > ")
                   + QString::number(c.Longitud);
        return QString();
    }

    dal::Connection& fC;
    tZ72Engine fEngine;
    tZ72BD_Driver& fDriver;
    QString fTaula;
    QStringList& fErrors;
    QString fDarrerMissatge;
    bool fPermetPerdues = false;
};

// While it lives, the MySQL session refuses to cut or mangle a value in an ALTER TABLE (strict
// mode), so a type change that does not fit fails and leaves the column as it was. For a change
// whose losses the user confirmed, the session is made lenient instead: the one ALTER then cuts
// and rounds as confirmed, still as a single step.
class ModeEstricteMySQL {
public:
    ModeEstricteMySQL(dal::Connection& c, bool parEstricte)
        : fC(c)
    {
        dal::Query q(c, QStringLiteral("SELECT @@SESSION.sql_mode"));
        if (!q.Open() || q.Eof())
            return;
        fMode = q.Value(0).toString();
        q.Close();
        QStringList modes = fMode.split(u',', Qt::SkipEmptyParts);
        modes.removeIf([](const QString& m) { return m.trimmed().startsWith(QStringLiteral("STRICT_")); });
        if (parEstricte)
            modes << QStringLiteral("STRICT_ALL_TABLES");
        fActiu = c.ExecSQL(QStringLiteral("SET SESSION sql_mode = :MODE"), {{QStringLiteral("MODE"), modes.join(u',')}});
    }
    ~ModeEstricteMySQL()
    {
        if (fActiu)
            fC.ExecSQL(QStringLiteral("SET SESSION sql_mode = :MODE"), {{QStringLiteral("MODE"), fMode}});
    }
    ModeEstricteMySQL(const ModeEstricteMySQL&) = delete;
    ModeEstricteMySQL& operator=(const ModeEstricteMySQL&) = delete;

private:
    dal::Connection& fC;
    QString fMode;
    bool fActiu = false;
};

std::vector<tZ72CopiaCampsUsuari>& CopiesCampsUsuari()
{
    static std::vector<tZ72CopiaCampsUsuari> copies;
    return copies;
}

}  // namespace

void RegistraCopiaCampsUsuari(tZ72CopiaCampsUsuari parCopia)
{
    CopiesCampsUsuari().push_back(std::move(parCopia));
}

QString CitaIdentificador(tZ72Engine parEngine, const QString& parNom)
{
    if (!EsNomPla(parNom))
        return QString();
    const QString nom = parNom.toUpper();
    return parEngine == te_MySql ? u'`' + nom + u'`' : u'"' + nom + u'"';
}

bool NomCampUsuariValid(const QString& parNom, const tZ72DefTaula& parTaula, QString& parError)
{
    parError.clear();
    if (parNom.isEmpty())
        parError = QStringLiteral("Falta el nombre del campo");
    else if (parNom.size() > LongitudMaximaNomCampUsuari)
        parError = QStringLiteral("El nombre del campo %1 tiene más de %2 caracteres")
                       .arg(parNom).arg(LongitudMaximaNomCampUsuari);
    else if (!EsNomPla(parNom))
        parError = QStringLiteral("El nombre del campo %1 sólo puede tener letras, cifras y \"_\", "
                                  "y empezar por una letra").arg(parNom);
    else if (EsParaulaReservada(parNom.toUpper()))
        parError = QStringLiteral("El nombre del campo %1 es una palabra reservada").arg(parNom);
    else {
        const tZ72DefinicioCamps& camps = parTaula.DefCamps;
        const int propis = camps.NumCampsNoExtra > 0 ? qMin(camps.NumCampsNoExtra, camps.Count()) : camps.Count();
        for (int i = 0; i < propis; ++i)
            if (camps.Items(i) && camps.Items(i)->NomCamp.compare(parNom, Qt::CaseInsensitive) == 0) {
                parError = QStringLiteral("El campo %1 ya existe en la tabla %2").arg(parNom, parTaula.Nom);
                break;
            }
    }
    return parError.isEmpty();
}

void tZ72DadesDeThread::AfegeixDefinicioCampsExtra(int parEngine, tZ72DefTaula& parDefTaula)
{
    dal::Connection* c = nullptr;
    switch (parDefTaula.TipusBaseDades) {
    case tZ72BD_ComuPrograma: c = &ConnexioComu(); break;
    case tZ72BD_Empresa: c = &ConnexioEmpresa(); break;
    default: throw Exception(QStringLiteral("BD no implementada"));
    }
    if (!c->Connected())
        return;
    tZ72DefinicioCamps& camps = parDefTaula.DefCamps;
    const int n = camps.NumCampsNoExtra;
    const auto afegeix = [&](const QString& nom, tZ72TipusDada tipus, quint16 longitud, quint8 decimals) {
        camps.Add(nom, tipus, tcNormal, longitud, decimals, d_Total);
    };

    if (parEngine == te_MySql) {
        const QString taula = CitaIdentificador(te_MySql, parDefTaula.Nom);
        if (taula.isEmpty())
            return;
        dal::Query q(*c, QStringLiteral("SELECT * FROM ") + taula + QStringLiteral(" {LIMIT(1)} "));
        if (!q.Prepare())
            return;
        for (int i = n; i < q.FieldCount(); ++i) {
            tZ72TipusDada tipus;
            quint16 longitud;
            quint8 decimals;
            TipusDeColumna(q.Field(i), tipus, longitud, decimals);
            afegeix(q.FieldName(i), tipus, longitud, decimals);
        }
        return;
    }

    // The table name goes in as a parameter; the column count skips the fields defined in code.
    dal::Query q(*c, QStringLiteral("SELECT  ") + CRLF + QStringLiteral("SKIP ") + QString::number(n)
                         + QStringLiteral(" r.RDB$FIELD_NAME AS field_name,") + CRLF
                         + QStringLiteral(" f.RDB$FIELD_LENGTH AS field_length,") + CRLF
                         + QStringLiteral(" f.RDB$FIELD_PRECISION AS field_precision,") + CRLF
                         + QStringLiteral(" f.RDB$FIELD_SCALE AS field_scale,") + CRLF
                         + QStringLiteral(" f.RDB$FIELD_TYPE AS field_type,") + CRLF
                         + QStringLiteral(" f.RDB$FIELD_SUB_TYPE AS field_subtype") + CRLF
                         + QStringLiteral("FROM RDB$RELATION_FIELDS r") + CRLF
                         + QStringLiteral("LEFT JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME") + CRLF
                         + QStringLiteral("WHERE r.RDB$RELATION_NAME = :TAULA ") + CRLF
                         + QStringLiteral("ORDER BY r.RDB$FIELD_POSITION") + CRLF);
    q.SetParam(QStringLiteral("TAULA"), parDefTaula.Nom.toUpper());
    if (!q.Open())
        return;
    for (; !q.Eof(); q.Next()) {
        tZ72TipusDada tipus;
        quint16 longitud;
        quint8 decimals;
        TipusDeColumnaFirebird(q.Value(4).toInt(), q.Value(5), q.Value(1).toInt(), q.Value(2).toInt(),
                               q.Value(3).toInt(), tipus, longitud, decimals);
        afegeix(TreuBlancsFinals(q.Value(0).toString()), tipus, longitud, decimals);
    }
}

bool tZ72CanviEstructuraCampsExtraTaula::ExecutaCanvi(tZ72DadesDeThread* parContext)
{
    Errors.clear();
    tZ72DadesDeThread& context = parContext ? *parContext : *GLOB().ThreadPrincipal;
    const int numTaula = context.QuinaTaulaEs(NomTaula);
    if (numTaula < 0) {
        Errors << QStringLiteral("Tabla %1 no encontrada").arg(NomTaula);
        return false;
    }
    tZ72DefTaula& defTaula = context.Taules[size_t(numTaula)];
    dal::Connection* c = context.QuinaConnexioEs(numTaula);
    tZ72BD_Driver* driver = context.DonaDriver();
    const QString taula = CitaIdentificador(context.Engine, defTaula.Nom);
    if (!c || !driver || taula.isEmpty() || !defTaula.DefCamps.PotTenirCampsExtra) {
        Errors << QStringLiteral("La tabla %1 no admite campos de usuario").arg(NomTaula);
        return false;
    }
    if (!c->Connected()) {
        Errors << QStringLiteral("La base de datos de la tabla %1 no está abierta").arg(NomTaula);
        return false;
    }

    // Every name is checked before anything is altered: new names as the user typed them, old
    // names against the user fields the dictionary knows.
    const tZ72DefinicioCamps& camps = defTaula.DefCamps;
    QSet<QString> nous;
    for (const tZ72BDEstructuraTaulaCampExtraCanvi& canvi : Camps) {
        QString error;
        if (!canvi.NomCamp.isEmpty()) {
            if (!NomCampUsuariValid(canvi.NomCamp, defTaula, error))
                Errors << error;
            else if (nous.contains(canvi.NomCamp.toUpper()))
                Errors << QStringLiteral("El campo %1 está repetido").arg(canvi.NomCamp);
            nous.insert(canvi.NomCamp.toUpper());
        }
        if (!canvi.Antic_NomCamp.isEmpty() && camps.IndexOf(canvi.Antic_NomCamp) < camps.NumCampsNoExtra)
            Errors << QStringLiteral("%1 no es un campo de usuario de la tabla %2").arg(canvi.Antic_NomCamp, NomTaula);
        if (canvi.NomCamp.isEmpty() && canvi.Antic_NomCamp.isEmpty())
            Errors << QStringLiteral("Cambio sin nombre de campo");
    }
    if (!Errors.isEmpty())
        return false;

    // A field whose values wait in a copy elsewhere keeps its type and name until they are gone.
    for (const tZ72BDEstructuraTaulaCampExtraCanvi& canvi : Camps) {
        if (canvi.NomCamp.isEmpty() || canvi.Antic_NomCamp.isEmpty())
            continue;
        const bool canviTipusONom = canvi.NomCamp.compare(canvi.Antic_NomCamp, Qt::CaseInsensitive) != 0
                                    || canvi.Tipus != canvi.Antic_Tipus || canvi.Longitud != canvi.Antic_Longitud
                                    || canvi.Decimals != canvi.Antic_Decimals;
        if (!canviTipusONom)
            continue;
        for (const tZ72CopiaCampsUsuari& copia : CopiesCampsUsuari()) {
            const qint64 files = copia.FilesAmbValor(*c, defTaula.Nom, canvi.Antic_NomCamp.toUpper());
            if (files != 0)
                Errors << QStringLiteral("El campo %1 tiene valores en %2 %3: guárdelas o abandónelas antes de "
                                         "cambiar su tipo o su nombre")
                              .arg(canvi.Antic_NomCamp, files < 0 ? QStringLiteral("algunas") : QString::number(files),
                                   copia.Descripcio);
        }
    }
    if (!Errors.isEmpty())
        return false;

    ExecutorCanvi ex(*c, context.Engine, *driver, taula, Errors);
    // A change that would round, cut or drop stored values is made only once it is confirmed;
    // until then nothing is altered and the user is told how many rows it would touch.
    Perdues.clear();
    for (const auto& canvi : Camps) {
        if (canvi.NomCamp.isEmpty() || canvi.Antic_NomCamp.isEmpty())
            continue;
        const qint64 files = ex.FilesQuePerdrien(canvi);
        if (files < 0)
            Errors << QStringLiteral("No se puede comprobar el cambio del campo %1: %2")
                          .arg(canvi.Antic_NomCamp, ex.DarrerMissatge());
        else if (files > 0)
            Perdues.push_back({canvi.Antic_NomCamp, files});
    }
    if (!Errors.isEmpty())
        return false;
    if (!Perdues.empty() && !ConfirmaPerdues) {
        for (const tZ72PerduaCanviCamp& p : Perdues)
            Errors << QStringLiteral("El cambio del campo %1 redondearía, cortaría o perdería el valor de %2 registros")
                          .arg(p.Camp, QString::number(p.Files));
        return false;
    }
    if (!Perdues.empty())
        ex.PermetPerdues();
    std::optional<ModeEstricteMySQL> estricte;
    if (context.Engine == te_MySql)
        estricte.emplace(*c, true);
    const auto ambPerdues = [&](const QString& parCamp) {
        return std::any_of(Perdues.begin(), Perdues.end(),
                           [&](const tZ72PerduaCanviCamp& p) { return p.Camp.compare(parCamp, Qt::CaseInsensitive) == 0; });
    };
    // Columns whose MySQL change was refused: placing them must not try the new definition again.
    std::vector<bool> refusat(Camps.size(), false);
    try {
        for (const auto& canvi : Camps)
            if (canvi.NomCamp.isEmpty())
                ex.Executa(ex.Alter() + QStringLiteral("DROP ") + ex.Nom(canvi.Antic_NomCamp));
        for (size_t i = 0; i < Camps.size(); ++i) {
            const auto& canvi = Camps[i];
            if (!canvi.NomCamp.isEmpty() && !canvi.Antic_NomCamp.isEmpty()) {
                if (context.Engine == te_MySql) {
                    // Only a column whose losses were confirmed is altered leniently.
                    std::optional<ModeEstricteMySQL> confirmat;
                    if (ambPerdues(canvi.Antic_NomCamp))
                        confirmat.emplace(*c, false);
                    refusat[i] = !ex.CanviMySQL(canvi);
                }
                else
                    ex.CanviFirebird(canvi);
            }
        }
        for (const auto& canvi : Camps)
            if (canvi.Antic_NomCamp.isEmpty())
                ex.Executa(ex.Alter() + QStringLiteral("ADD ") + ex.Nom(canvi.NomCamp) + u' '
                           + ex.DefinicioCompleta(canvi));
    } catch (const Exception& e) {
        // A kind the engine cannot hold ("Falta caso de tipo"); what ran so far stays.
        Errors << e.message();
        return false;
    }

    // Order: the user columns go behind the last column defined in code (named with a letter
    // and "_"); a user column named the same way is not taken for one.
    const QStringList columnes = ColumnesTaula(*c, taula);
    int darrerCodi = -1;
    for (int i = 0; i < columnes.size(); ++i)
        if (columnes[i].size() > 1 && columnes[i].at(1) == u'_' && !nous.contains(columnes[i]))
            darrerCodi = i;
    if (darrerCodi < 0)
        return Errors.isEmpty();
    QString anterior = ex.Nom(columnes[darrerCodi]);
    int posicio = darrerCodi + 2;
    for (size_t i = 0; i < Camps.size(); ++i) {
        const auto& canvi = Camps[i];
        if (canvi.NomCamp.isEmpty())
            continue;
        QString nom = ex.Nom(canvi.NomCamp);
        if (context.Engine == te_MySql) {
            tZ72BDEstructuraTaulaCampExtraCanvi actual = canvi;
            if (refusat[i]) {
                actual.NomCamp = canvi.Antic_NomCamp;
                actual.Tipus = canvi.Antic_Tipus;
                actual.Constraints = canvi.Antic_Constraints;
                actual.Longitud = canvi.Antic_Longitud;
                actual.Decimals = canvi.Antic_Decimals;
                actual.ValorPerDefecte = canvi.Antic_ValorPerDefecte;
                nom = ex.Nom(actual.NomCamp);
            }
            ex.Executa(ex.Alter() + QStringLiteral("CHANGE ") + nom + u' ' + nom + u' ' + ex.DefinicioCompleta(actual)
                       + QStringLiteral(" AFTER ") + anterior);
            anterior = nom;
        } else {
            ex.Executa(ex.Alter() + QStringLiteral("ALTER ") + nom + QStringLiteral(" POSITION ")
                       + QString::number(posicio++));
        }
    }

    // The dictionary learns the table's user fields again from the server.
    tZ72DefinicioCamps& defCamps = defTaula.DefCamps;
    for (int i = defCamps.Count() - 1; i >= defCamps.NumCampsNoExtra; --i)
        defCamps.Delete(i);
    context.AfegeixDefinicioCampsExtra(int(context.Engine), defTaula);
    defCamps.VerificadaEstructuraCampsExtra = false;
    return Errors.isEmpty();
}
