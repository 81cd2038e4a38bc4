#include "PlantillaEmpresa.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

#ifndef QUORVA_TEST_TEMPLATE_DIR
#define QUORVA_TEST_TEMPLATE_DIR ""
#endif

namespace empresaprova {

namespace {

const QString kExercici = QStringLiteral("2026");
const QString kEmpresa = QStringLiteral("0001");
// Written last into a finished Firebird template folder.
const QString kAcabada = QStringLiteral(".complete");
// The schema whose presence says a MariaDB template is finished.
const QString kMarcaMySQL = QStringLiteral("READY");

QString Sha1(const QByteArray& dades, int llargada)
{
    return QString::fromLatin1(QCryptographicHash::hash(dades, QCryptographicHash::Sha1).toHex().left(llargada));
}

QString NomMotorText(Motor m)
{
    return QString::fromStdString(NomMotor({m, 0}));
}

// The database prefix of the MariaDB template: this build's folder, then the layout. Only
// letters and digits, so that it needs no escaping in a LIKE pattern.
QString PrefixPlantillaMySQL(const QString& parHash)
{
    return u'T' + Sha1(CarpetaPlantilles().toUtf8(), 12) + u'H' + parHash.left(12);
}

QString CarpetaPlantillaFirebird(Motor parMotor, const QString& parHash)
{
    return CarpetaPlantilles() + u'/' + NomMotorText(parMotor) + u'-' + parHash;
}

// A connection to the MariaDB server of the context, on no database or on the one named.
bool ConnectaMySQL(dal::Connection& parConnexio, const tZ72DadesDeThread& parContext, const QString& parBD,
                   QString& parError)
{
    PosaParametresConnexioMySQL(parConnexio, parContext.IPServidor, parBD, {});
    if (parConnexio.Open())
        return true;
    parError = parConnexio.LastError().message;
    return false;
}

QStringList Columna(dal::Connection& parConnexio, const QString& parSql, const QVariantMap& parParametres,
                    int parColumna, QString& parError)
{
    QStringList valors;
    dal::Query q(parConnexio, parSql);
    for (auto it = parParametres.begin(); it != parParametres.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        parError = parSql + QStringLiteral(": ") + q.LastError().message;
        return valors;
    }
    for (; !q.Eof(); q.Next())
        valors << q.Value(parColumna).toString();
    q.Close();
    return valors;
}

bool Executa(dal::Connection& parConnexio, const QString& parSql, QString& parError)
{
    if (parConnexio.ExecSQL(parSql))
        return true;
    parError = parSql.left(200) + QStringLiteral(": ") + parConnexio.LastError().message;
    return false;
}

// What makes a copy of one schema of a MariaDB template.
struct EsquemaMySQL {
    QString sufix;      // the name after the template's prefix
    QString opcions;    // " CHARACTER SET ... COLLATE ..."
    QStringList taules;
    QStringList creacions;  // SHOW CREATE TABLE of each table, foreign keys included
    QStringList taulesAmbFiles;
    // Triggers, procedures and functions as the server shows them, each with its SQL mode.
    QList<QPair<QString, QString>> objectes;
};

using ReceptaMySQL = QList<EsquemaMySQL>;

// Reads how to copy the template of the prefix; empty when it is not finished (or has views,
// whose text names their schema and so cannot be copied as it stands).
ReceptaMySQL LlegeixRecepta(dal::Connection& s, const QString& parPrefix, QString& parError)
{
    ReceptaMySQL recepta;
    QStringList noms;
    QStringList opcions;
    {
        dal::Query q(s, QStringLiteral("SELECT SCHEMA_NAME, DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME "
                                       "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P ORDER BY 1"));
        q.SetParam(QStringLiteral("P"), parPrefix + u'%');
        if (!q.Open()) {
            parError = q.LastError().message;
            return {};
        }
        for (; !q.Eof(); q.Next()) {
            noms << q.Value(0).toString();
            opcions << QStringLiteral(" CHARACTER SET ") + q.Value(1).toString() + QStringLiteral(" COLLATE ")
                           + q.Value(2).toString();
        }
    }
    if (!noms.contains(parPrefix + kMarcaMySQL))
        return {};
    static const QRegularExpression modeValid(QStringLiteral("^[A-Z_,]*$"));
    for (qsizetype i = 0; i < noms.size(); ++i) {
        const QString& nom = noms.at(i);
        if (nom == parPrefix + kMarcaMySQL)
            continue;
        EsquemaMySQL e;
        e.sufix = nom.mid(parPrefix.size());
        e.opcions = opcions.at(i);
        const QVariantMap esquema{{QStringLiteral("S"), nom}};
        const QString qnom = dal::QuoteMySqlIdentifier(nom);
        if (!Columna(s, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :S "
                                       "AND TABLE_TYPE <> 'BASE TABLE'"),
                     esquema, 0, parError)
                 .isEmpty()
            || !parError.isEmpty())
            return {};
        e.taules = Columna(s, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :S "
                                             "ORDER BY 1"),
                           esquema, 0, parError);
        for (const QString& t : std::as_const(e.taules)) {
            const QString creacio = Columna(s, QStringLiteral("SHOW CREATE TABLE ") + qnom + u'.'
                                                   + dal::QuoteMySqlIdentifier(t), {}, 1, parError).value(0);
            if (creacio.isEmpty())
                return {};
            e.creacions << creacio;
            const QString n = Columna(s, QStringLiteral("SELECT COUNT(*) FROM ") + qnom + u'.'
                                             + dal::QuoteMySqlIdentifier(t), {}, 0, parError).value(0);
            if (n.toLongLong() > 0)
                e.taulesAmbFiles << t;
        }
        // Triggers in the order they fire, so that two on one event keep theirs.
        const QStringList triggers = Columna(
            s, QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :S "
                              "ORDER BY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"),
            esquema, 0, parError);
        const QStringList rutines = Columna(s, QStringLiteral("SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM "
                                                              "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :S "
                                                              "ORDER BY 1"),
                                            esquema, 0, parError);
        if (!parError.isEmpty())
            return {};
        QStringList mostres;
        for (const QString& t : triggers)
            mostres << QStringLiteral("SHOW CREATE TRIGGER ") + qnom + u'.' + dal::QuoteMySqlIdentifier(t);
        for (const QString& r : rutines) {
            const qsizetype espai = r.indexOf(u' ');
            mostres << QStringLiteral("SHOW CREATE ") + r.left(espai) + u' ' + qnom + u'.'
                           + dal::QuoteMySqlIdentifier(r.mid(espai + 1));
        }
        for (const QString& sql : std::as_const(mostres)) {
            dal::Query q(s, sql);
            if (!q.Open() || q.Eof()) {
                parError = sql + QStringLiteral(": ") + q.LastError().message;
                return {};
            }
            const QString mode = q.Value(1).toString();
            if (!modeValid.match(mode).hasMatch()) {
                parError = QStringLiteral("SQL mode not understood: ") + mode;
                return {};
            }
            e.objectes.append({mode, q.Value(2).toString()});
        }
        recepta << e;
    }
    return recepta;
}

// The recipe of a template, read once per process.
ReceptaMySQL ReceptaDe(dal::Connection& s, const QString& parPrefix, QString& parError)
{
    static QMutex mutex;
    static QHash<QString, ReceptaMySQL> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(parPrefix);
    if (it != cache.constEnd())
        return *it;
    ReceptaMySQL recepta = LlegeixRecepta(s, parPrefix, parError);
    if (!recepta.isEmpty())
        cache.insert(parPrefix, recepta);
    return recepta;
}

bool CopiaMySQL(const tZ72DadesDeThread& parContext, const QString& parPlantilla, const QString& parPrefix,
                bool& parHiHaPlantilla, QString& parError)
{
    parHiHaPlantilla = false;
    dal::Connection s;
    if (!ConnectaMySQL(s, parContext, QString(), parError))
        return false;
    const ReceptaMySQL recepta = ReceptaDe(s, parPlantilla, parError);
    if (recepta.isEmpty())
        return parError.isEmpty();
    parHiHaPlantilla = true;
    for (const EsquemaMySQL& e : recepta) {
        const QString origen = dal::QuoteMySqlIdentifier(parPlantilla + e.sufix) + u'.';
        const QString nou = parPrefix + e.sufix;
        const QString desti = dal::QuoteMySqlIdentifier(nou) + u'.';
        if (!Executa(s, QStringLiteral("CREATE DATABASE ") + dal::QuoteMySqlIdentifier(nou) + e.opcions, parError))
            return false;
        // Tables, triggers and routines belong to the database they are created in; the foreign
        // keys of a table may name one made after it, and rows go in in any order.
        dal::Connection bd;
        if (!ConnectaMySQL(bd, parContext, nou, parError)
            || !Executa(bd, QStringLiteral("SET SESSION foreign_key_checks = 0"), parError))
            return false;
        for (const QString& creacio : e.creacions)
            if (!Executa(bd, creacio, parError))
                return false;
        for (const QString& t : e.taulesAmbFiles) {
            const QString qt = dal::QuoteMySqlIdentifier(t);
            if (!Executa(bd, QStringLiteral("INSERT INTO ") + desti + qt + QStringLiteral(" SELECT * FROM ") + origen + qt,
                         parError))
                return false;
        }
        QString mode = QStringLiteral("-");
        for (const auto& [modeObjecte, sql] : e.objectes) {
            if (modeObjecte != mode) {
                mode = modeObjecte;
                if (!Executa(bd, QStringLiteral("SET SESSION sql_mode = '") + mode + u'\'', parError))
                    return false;
            }
            if (!Executa(bd, sql, parError))
                return false;
        }
        if (!bd.Commit()) {
            parError = bd.LastError().message;
            return false;
        }
    }
    return true;
}

// The copy of the MariaDB template a test process keeps from one test to the next, under
// PrefixCopiaMySQL(): what it looked like right after it was made, to tell what a test changed.
struct CopiaProces {
    QString plantilla;  // the template's prefix; empty: no copy made yet
    QString servidor;   // the server text of the context that made it, for the drop at the end
    QByteArray estructura;
    QHash<QString, QString> dades;  // "schema.table": its checksum and next auto-increment value
};

CopiaProces& Copia()
{
    static CopiaProces copia;
    return copia;
}

// A hash of the layout of the databases named: tables, columns, keys, constraints, triggers and
// routines (a trigger or routine made again counts as changed: its time is in it). One statement,
// its rows sorted here.
QByteArray EmpremtaEstructura(dal::Connection& s, const QStringList& parEsquemes, QString& parError)
{
    // Each view with the column that names the schema and the columns that describe its rows.
    static const QList<QPair<QString, QString>> vistes{
        {QStringLiteral("TABLES"), QStringLiteral("TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_COLLATION, "
                                                  "CREATE_OPTIONS")},
        {QStringLiteral("COLUMNS"), QStringLiteral("TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, "
                                                   "COLUMN_DEFAULT, IS_NULLABLE, COLUMN_TYPE, COLLATION_NAME, EXTRA, "
                                                   "GENERATION_EXPRESSION")},
        {QStringLiteral("STATISTICS"), QStringLiteral("TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, "
                                                      "NON_UNIQUE, SUB_PART, INDEX_TYPE")},
        {QStringLiteral("KEY_COLUMN_USAGE"), QStringLiteral("TABLE_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION, "
                                                            "COLUMN_NAME, REFERENCED_TABLE_SCHEMA, REFERENCED_TABLE_NAME, "
                                                            "REFERENCED_COLUMN_NAME")},
        {QStringLiteral("REFERENTIAL_CONSTRAINTS"), QStringLiteral("CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, "
                                                                   "UPDATE_RULE, DELETE_RULE")},
        {QStringLiteral("CHECK_CONSTRAINTS"), QStringLiteral("CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, "
                                                             "CHECK_CLAUSE")},
        {QStringLiteral("TRIGGERS"), QStringLiteral("EVENT_OBJECT_SCHEMA, TRIGGER_NAME, EVENT_OBJECT_TABLE, "
                                                    "EVENT_MANIPULATION, ACTION_TIMING, ACTION_ORDER, ACTION_STATEMENT, "
                                                    "SQL_MODE, CREATED")},
        {QStringLiteral("ROUTINES"), QStringLiteral("ROUTINE_SCHEMA, ROUTINE_TYPE, ROUTINE_NAME, DTD_IDENTIFIER, "
                                                    "ROUTINE_DEFINITION, SQL_MODE, CREATED, LAST_ALTERED")},
        {QStringLiteral("PARAMETERS"), QStringLiteral("SPECIFIC_SCHEMA, SPECIFIC_NAME, ROUTINE_TYPE, ORDINAL_POSITION, "
                                                      "PARAMETER_MODE, PARAMETER_NAME, DTD_IDENTIFIER")},
        {QStringLiteral("EVENTS"), QStringLiteral("EVENT_SCHEMA, EVENT_NAME, EVENT_DEFINITION, LAST_ALTERED")},
    };
    QStringList parts;
    QVariantMap parametres;
    for (const auto& [vista, columnes] : vistes) {
        QStringList valors;
        for (const QString& c : columnes.split(QStringLiteral(", ")))
            valors << QStringLiteral("IFNULL(") + c + QStringLiteral(", CHAR(0))");
        const QString schema = columnes.left(columnes.indexOf(u','));
        QStringList noms;
        for (const QString& esquema : parEsquemes) {
            const QString nom = QStringLiteral("S") + QString::number(parametres.size());
            parametres.insert(nom, esquema);
            noms << u':' + nom;
        }
        for (const QString& nom : std::as_const(noms))
            parts << QStringLiteral("SELECT CONCAT_WS(CHAR(31), '") + vista + QStringLiteral("', ") + valors.join(u',')
                         + QStringLiteral(") FROM information_schema.") + vista + QStringLiteral(" WHERE ") + schema
                         + QStringLiteral(" = ") + nom;
    }
    const QString sql = parts.join(QStringLiteral(" UNION ALL "));
    QStringList files = Columna(s, sql, parametres, 0, parError);
    if (!parError.isEmpty())
        return {};
    files.sort();
    return QCryptographicHash::hash(files.join(QChar(30)).toUtf8(), QCryptographicHash::Sha1);
}

// The checksum of the rows and the next auto-increment value of every table of the recipe in
// the copy under the prefix, by "schema.table".
QHash<QString, QString> EmpremtaDades(dal::Connection& s, const ReceptaMySQL& parRecepta, const QString& parPrefix,
                                      QString& parError)
{
    QHash<QString, QString> dades;
    QStringList taules;
    for (const EsquemaMySQL& e : parRecepta)
        for (const QString& t : e.taules)
            taules << dal::QuoteMySqlIdentifier(parPrefix + e.sufix) + u'.' + dal::QuoteMySqlIdentifier(t);
    {
        dal::Query q(s, QStringLiteral("CHECKSUM TABLE ") + taules.join(QStringLiteral(", ")));
        if (!q.Open()) {
            parError = QStringLiteral("CHECKSUM TABLE: ") + q.LastError().message;
            return {};
        }
        for (; !q.Eof(); q.Next())
            dades.insert(q.Value(0).toString(), q.IsNull(1) ? QStringLiteral("-") : q.Value(1).toString());
    }
    for (const EsquemaMySQL& e : parRecepta) {
        dal::Query q(s, QStringLiteral("SELECT CONCAT(TABLE_SCHEMA, '.', TABLE_NAME), AUTO_INCREMENT FROM "
                                       "information_schema.TABLES WHERE TABLE_SCHEMA = :S"));
        q.SetParam(QStringLiteral("S"), parPrefix + e.sufix);
        if (!q.Open()) {
            parError = q.LastError().message;
            return {};
        }
        for (; !q.Eof(); q.Next())
            if (!q.IsNull(1))
                dades[q.Value(0).toString()] += u'/' + q.Value(1).toString();
    }
    return dades;
}

// Drops every database of the prefix with the query accounts the program made for them.
bool EsborraBasesPrefix(dal::Connection& s, const QString& parPrefix, const QStringList& parExcepte, QString& parError)
{
    const QStringList noms = Columna(s, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                                       "WHERE SCHEMA_NAME LIKE :P"),
                                     {{QStringLiteral("P"), parPrefix + u'%'}}, 0, parError);
    if (!parError.isEmpty())
        return false;
    for (const QString& nom : noms) {
        if (parExcepte.contains(nom))
            continue;
        if (!Executa(s, QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom), parError))
            return false;
        EsborraCompteConsultesMySQL(s, nom);
    }
    return true;
}

// Puts the process's copy back as the template left it when the last test changed only rows (the
// tables whose rows or auto-increment counter differ emptied and filled again from the template)
// or added databases (dropped). False with no error when the layout changed or the rows did not
// come back: the caller copies the template again.
bool ReposaCopia(dal::Connection& s, const ReceptaMySQL& parRecepta, const QString& parPlantilla,
                 const QString& parPrefix, QString& parError)
{
    CopiaProces& copia = Copia();
    if (copia.plantilla != parPlantilla || !Executa(s, QStringLiteral("SET SESSION foreign_key_checks = 0"), parError))
        return false;
    QStringList esperades;
    for (const EsquemaMySQL& e : parRecepta)
        esperades << parPrefix + e.sufix;
    if (!EsborraBasesPrefix(s, parPrefix, esperades, parError))
        return false;
    // Tables a test added go; a database it dropped makes the copy again.
    QStringList taules;
    for (const QString& esquema : std::as_const(esperades))
        taules << Columna(s, QStringLiteral("SELECT CONCAT(TABLE_SCHEMA, '.', TABLE_NAME) FROM information_schema.TABLES "
                                            "WHERE TABLE_SCHEMA = :S"),
                          {{QStringLiteral("S"), esquema}}, 0, parError);
    if (!parError.isEmpty())
        return false;
    QSet<QString> esquemesTrobats;
    for (const QString& taula : taules)
        esquemesTrobats.insert(taula.left(taula.indexOf(u'.')));
    for (const QString& esquema : std::as_const(esperades))
        if (!esquemesTrobats.contains(esquema))
            return false;
    for (const EsquemaMySQL& e : parRecepta)
        for (const QString& taula : taules) {
            const QString esquema = parPrefix + e.sufix;
            if (taula.indexOf(u'.') != esquema.size() || !taula.startsWith(esquema))
                continue;
            const QString nom = taula.mid(esquema.size() + 1);
            if (!e.taules.contains(nom)
                && !Executa(s, QStringLiteral("DROP TABLE ") + dal::QuoteMySqlIdentifier(esquema) + u'.'
                                   + dal::QuoteMySqlIdentifier(nom), parError))
                return false;
        }
    if (EmpremtaEstructura(s, esperades, parError) != copia.estructura || !parError.isEmpty())
        return false;
    QHash<QString, QString> dades = EmpremtaDades(s, parRecepta, parPrefix, parError);
    if (!parError.isEmpty())
        return false;
    if (dades == copia.dades)
        return true;
    for (const EsquemaMySQL& e : parRecepta) {
        const QString origen = dal::QuoteMySqlIdentifier(parPlantilla + e.sufix) + u'.';
        const QString desti = dal::QuoteMySqlIdentifier(parPrefix + e.sufix) + u'.';
        for (const QString& t : e.taules) {
            const QString clau = parPrefix + e.sufix + u'.' + t;
            if (dades.value(clau) == copia.dades.value(clau))
                continue;
            const QString qt = dal::QuoteMySqlIdentifier(t);
            if (!Executa(s, QStringLiteral("TRUNCATE TABLE ") + desti + qt, parError))
                return false;
            if (e.taulesAmbFiles.contains(t)
                && !Executa(s, QStringLiteral("INSERT INTO ") + desti + qt + QStringLiteral(" SELECT * FROM ") + origen + qt,
                            parError))
                return false;
        }
    }
    if (!s.Commit()) {
        parError = s.LastError().message;
        return false;
    }
    dades = EmpremtaDades(s, parRecepta, parPrefix, parError);
    return parError.isEmpty() && dades == copia.dades;
}

// Drops the process's copy when the tests are over.
class EsborraCopiaAlFinal : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        dal::Connection s;
        PosaParametresConnexioMySQL(s, Copia().servidor, QString(), {});
        QString error;
        if (s.Open())
            EsborraBasesPrefix(s, PrefixCopiaMySQL(), {}, error);
        Copia() = {};
    }
};

// The process's copy of the template, left as the template is: put back when the last test
// changed only rows, else made again.
bool CopiaMySQLDelProces(const tZ72DadesDeThread& parContext, const QString& parPlantilla, QString& parError)
{
    dal::Connection s;
    if (!ConnectaMySQL(s, parContext, QString(), parError))
        return false;
    CopiaProces& copia = Copia();
    if (copia.servidor.isEmpty()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new EsborraCopiaAlFinal);
        copia.servidor = parContext.IPServidor;
    }
    const QString prefix = PrefixCopiaMySQL();
    const ReceptaMySQL recepta = ReceptaDe(s, parPlantilla, parError);
    if (recepta.isEmpty()) {
        // No template: the caller creates the company from nothing, on no earlier test's databases.
        copia.plantilla.clear();
        EsborraBasesPrefix(s, prefix, {}, parError);
        return false;
    }
    if (ReposaCopia(s, recepta, parPlantilla, prefix, parError))
        return true;
    if (!parError.isEmpty())
        return false;
    copia.plantilla.clear();
    bool hiHaPlantilla = false;
    if (!EsborraBasesPrefix(s, prefix, {}, parError)
        || !CopiaMySQL(parContext, parPlantilla, prefix, hiHaPlantilla, parError) || !hiHaPlantilla)
        return false;
    QStringList esquemes;
    for (const EsquemaMySQL& e : recepta)
        esquemes << prefix + e.sufix;
    copia.estructura = EmpremtaEstructura(s, esquemes, parError);
    copia.dades = EmpremtaDades(s, recepta, prefix, parError);
    if (!parError.isEmpty())
        return false;
    copia.plantilla = parPlantilla;
    return true;
}

bool CopiaCarpeta(const QString& parOrigen, const QString& parDesti, QString& parError)
{
    const QDir origen(parOrigen);
    QDirIterator it(parOrigen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cami = it.next();
        const QString relatiu = origen.relativeFilePath(cami);
        if (relatiu == kAcabada)
            continue;
        const QString desti = parDesti + u'/' + relatiu;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(desti)) {
                parError = QStringLiteral("cannot make ") + desti;
                return false;
            }
        } else if (!QFile::copy(cami, desti)) {
            parError = QStringLiteral("cannot copy ") + cami + QStringLiteral(" to ") + desti;
            return false;
        }
    }
    return true;
}

// Page buffers a copy of the template opens with. The engine's default, 2,048 pages (16 MB) of
// each database, was allocated, cleared and given back by every test for its three databases,
// which hold under 600 pages each and are read from the file system's cache past these. A company
// a test makes or restores gets the default again.
constexpr int kPaginesCau = 256;

// Writes the page buffers into the header of every database of a Firebird template, through the
// test server for its template (whose files it may still hold), directly for the embedded one.
bool PosaPaginesCau(Motor parMotor, const QString& parCarpeta, QString& parError)
{
    QDirIterator it(parCarpeta, {QStringLiteral("*.GDB")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fitxer = it.next();
        QStringList args{QStringLiteral("-buffers"), QString::number(kPaginesCau)};
        if (parMotor == Motor::FirebirdServidor) {
            args << QStringLiteral("-user") << testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER"))
                 << QStringLiteral("-password") << testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD"))
                 << testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB")) + u':' + fitxer;
        } else {
            args << QStringLiteral("-user") << QStringLiteral("SYSDBA") << fitxer;
        }
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), args);
        if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0) {
            parError = QStringLiteral("gfix -buffers on ") + fitxer + QStringLiteral(": ") + gfix.errorString() + u' '
                       + QString::fromLocal8Bit(gfix.readAll());
            return false;
        }
    }
    return true;
}

// The hash of each engine's layout, worked out once per process: the fixture always defines
// the same dictionary.
QString HashEsquemaDesat(tZ72DadesDeThread& parContext)
{
    static QMutex mutex;
    static QHash<int, QString> cache;
    QMutexLocker lock(&mutex);
    const int clau = int(parContext.Engine);
    auto it = cache.constFind(clau);
    if (it != cache.constEnd())
        return *it;
    const QString hash = HashEsquema(parContext);
    cache.insert(clau, hash);
    return hash;
}

}  // namespace

QString PreparaMotor(Motor parMotor, tZ72DadesDeThread& parContext, const QString& parPrefixMySQL)
{
    if (parMotor == Motor::FirebirdServidor) {
        const QString host = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
        if (host.isEmpty())
            return QStringLiteral("QUORVA_TEST_FB");
        parContext.IPServidor = ComposaIPServidor(host, testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER")),
                                                  testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD")));
    }
    if (parMotor == Motor::MySQL) {
        const QString host = testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL"));
        if (host.isEmpty())
            return QStringLiteral("QUORVA_TEST_MYSQL");
        parContext.Engine = te_MySql;
        parContext.IPServidor = ComposaIPServidor(parPrefixMySQL + u'#' + host,
                                                  testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL_USER")),
                                                  testsupport::TestServer(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")));
    }
    return QString();
}

QString PrefixCopiaMySQL()
{
    return QStringLiteral("E%1R").arg(QCoreApplication::applicationPid());
}

void DeixaCopiaMySQL(tZ72DadesDeThread& parContext)
{
    parContext.TancaBDComu();
    dal::Connection s;
    QString error;
    if (!ConnectaMySQL(s, parContext, QString(), error))
        return;
    for (const QString& nom : Columna(s, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                                        "WHERE SCHEMA_NAME LIKE :P"),
                                      {{QStringLiteral("P"), PrefixCopiaMySQL() + u'%'}}, 0, error))
        EsborraCompteConsultesMySQL(s, nom);
}

QString HashEsquema(tZ72DadesDeThread& parContext)
{
    QByteArray text = QByteArray::number(int(parContext.Engine));
    if (ExisteixGLOB())
        text += GLOB().VerDat.toUtf8();
    tZ72BD_Driver* driver = parContext.DonaDriver();
    if (!driver)
        return QString();
    for (const tZ72DefTaula& taula : parContext.Taules)
        text += driver->Driver_DonaDDLCrearTaula(taula, te_edEstructura | te_edProcessos).toUtf8();
    return Sha1(text, 16);
}

QString CarpetaPlantilles()
{
    const QString env = qEnvironmentVariable("QUORVA_TEST_TEMPLATES");
    if (!env.isEmpty())
        return env;
    const QString compilada = QStringLiteral(QUORVA_TEST_TEMPLATE_DIR);
    return compilada.isEmpty() ? QDir::tempPath() + QStringLiteral("/quorva-test-templates") : compilada;
}

bool CreaEmpresaDeZero(tZ72DadesDeThread& parContext)
{
    // A server keeps its databases between runs: start from a clean company.
    parContext.EsborraBDEmpresa(QStringLiteral("KD"), kExercici, kEmpresa);
    return parContext.CreaBDEmpresa(kExercici, kEmpresa, false, te_edEstructura | te_edProcessos);
}

bool EsborraPlantillesMySQL(const tZ72DadesDeThread& parContext, QString& parError)
{
    dal::Connection s;
    if (!ConnectaMySQL(s, parContext, QString(), parError))
        return false;
    const QString prefix = PrefixPlantillaMySQL(QString());
    const QStringList velles = Columna(
        s, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P"),
        {{QStringLiteral("P"), prefix + u'%'}}, 0, parError);
    for (const QString& nom : velles)
        if (!Executa(s, QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(nom), parError))
            return false;
    return parError.isEmpty();
}

bool CreaPlantilla(Motor parMotor, QString& parError)
{
    if (!QDir().mkpath(CarpetaPlantilles())) {
        parError = QStringLiteral("cannot make ") + CarpetaPlantilles();
        return false;
    }
    const QString motor = NomMotorText(parMotor);
    QTemporaryDir obra(CarpetaPlantilles() + QStringLiteral("/.build-") + motor + QStringLiteral("-XXXXXX"));
    // The template is made under an install root of its own, given back on every way out.
    struct ArrelTemporal {
        QString anterior = InstallRoot();
        explicit ArrelTemporal(const QString& arrel) { SetInstallRoot(arrel); }
        ~ArrelTemporal() { SetInstallRoot(anterior); }
    };
    std::optional<ArrelTemporal> arrel(std::in_place, obra.path());
    QString hash;
    QString prefix;
    {
        tZ72GLOBInstancia glob;
        tZ72DadesDeThread& context = *glob->ThreadPrincipal;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        const QString falta = PreparaMotor(parMotor, context, QString());
        if (!falta.isEmpty()) {
            parError = falta + QStringLiteral(" is not set: start scripts/test-servers");
            return false;
        }
        context.InicialitzaDefinicioTaules(QString(), true);
        hash = HashEsquema(context);
        if (parMotor == Motor::MySQL) {
            prefix = PrefixPlantillaMySQL(hash);
            PreparaMotor(parMotor, context, prefix);
            // Templates of this build's earlier layouts, and an unfinished one of this layout.
            if (!EsborraPlantillesMySQL(context, parError))
                return false;
        }
        context.SetLUsuari(QStringLiteral("X"));
        if (!context.ObraBDComu() || !CreaEmpresaDeZero(context)) {
            parError = QStringLiteral("company not created: ") + context.ConnexioEmpresa().LastError().message;
            return false;
        }
        context.TancaBDEmpresa();
        context.TancaBDComu();
        if (parMotor == Motor::MySQL) {
            dal::Connection s;
            if (!ConnectaMySQL(s, context, QString(), parError)
                || !Executa(s, QStringLiteral("CREATE DATABASE ") + dal::QuoteMySqlIdentifier(prefix + kMarcaMySQL),
                            parError))
                return false;
        }
    }
    arrel.reset();
    if (parMotor == Motor::MySQL)
        return true;
    if (!PosaPaginesCau(parMotor, obra.path(), parError))
        return false;
    // The finished folder takes the place of any earlier template of the engine.
    QDir carpeta(CarpetaPlantilles());
    for (const QString& vella : carpeta.entryList({motor + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(carpeta.filePath(vella)).removeRecursively();
    QFile marca(obra.filePath(kAcabada));
    if (!marca.open(QIODevice::WriteOnly)) {
        parError = QStringLiteral("cannot write ") + marca.fileName();
        return false;
    }
    marca.close();
    const QString desti = CarpetaPlantillaFirebird(parMotor, hash);
    if (!QDir().rename(obra.path(), desti)) {
        parError = QStringLiteral("cannot move the template to ") + desti;
        return false;
    }
    obra.setAutoRemove(false);
    return true;
}

bool ObreCopiaPlantilla(Motor parMotor, tZ72DadesDeThread& parContext, const QString& parArrel,
                        const QString& parPrefixMySQL, QString& parError)
{
    const QString hash = HashEsquemaDesat(parContext);
    if (hash.isEmpty())
        return false;
    if (parMotor == Motor::MySQL && parPrefixMySQL == PrefixCopiaMySQL()) {
        if (!CopiaMySQLDelProces(parContext, PrefixPlantillaMySQL(hash), parError))
            return false;
    } else if (parMotor == Motor::MySQL) {
        bool hiHaPlantilla = false;
        if (!CopiaMySQL(parContext, PrefixPlantillaMySQL(hash), parPrefixMySQL, hiHaPlantilla, parError)
            || !hiHaPlantilla)
            return false;
    } else {
        const QString carpeta = CarpetaPlantillaFirebird(parMotor, hash);
        if (!QFile::exists(carpeta + u'/' + kAcabada))
            return false;
        if (!CopiaCarpeta(carpeta, parArrel, parError))
            return false;
    }
    if (!parContext.ObraBDComu()) {
        parError = QStringLiteral("the copied common database does not open");
        return false;
    }
    if (!parContext.ObraBDEmpresa(kExercici, kEmpresa)) {
        parError = QStringLiteral("the copied company does not open: ") + parContext.ConnexioEmpresa().LastError().message;
        return false;
    }
    return true;
}

}  // namespace empresaprova
