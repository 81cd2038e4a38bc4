#include "PlantillaEmpresa.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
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
    if (parMotor == Motor::MySQL) {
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
