#include "Z72.Core.DriverMySQL.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.MySQLDDL.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSep = QString(SeparadorLlistaDriver);
constexpr int kLotInfoEmpreses = 10;

QString CampServidor(const QString& ip)
{
    return DonaCampN(ip, 1, kSep).trimmed();
}

// Module and product codes name databases and tables: letters and digits only.
bool CodiValid(const QString& codi)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    return re.match(codi).hasMatch();
}

void CodiOFalla(const QString& codi)
{
    if (!CodiValid(codi))
        throw Exception(QStringLiteral("Código de programa no válido: ") + codi);
}

// A text inside a LIKE pattern whose escape character is "!".
QString EscapaLike(const QString& text)
{
    QString t = text;
    t.replace(u'!', QStringLiteral("!!"));
    t.replace(u'_', QStringLiteral("!_"));
    t.replace(u'%', QStringLiteral("!%"));
    return t;
}

bool EsAccesDenegat(const dal::DbError& e)
{
    return e.isLoginRefused() || e.message.toUpper().contains(QLatin1String("ACCESS DENIED FOR USER"));
}

bool EsServidorInaccessible(const dal::DbError& e)
{
    const QString m = e.message.toUpper();
    return e.isUnreachable() || m.contains(QLatin1String("UNKNOWN MYSQL SERVER HOST"))
           || m.contains(QLatin1String("SERVER HAS GONE AWAY"));
}

const tZ72DefTaula* BuscaTaula(const tZ72DefTaules& taules, const QString& nom)
{
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return &t;
    return nullptr;
}

// The column names of USUARIOS in upper case; false when the table cannot be read.
bool CampsUsuaris(dal::Connection& connexio, QStringList& camps, QString& error)
{
    camps.clear();
    {
        dal::Query q(connexio, QStringLiteral("SELECT * FROM USUARIOS {LIMIT(1)}"));
        if (!q.Open()) {
            error = q.LastError().message;
            return false;
        }
        for (int i = 0; i < q.FieldCount(); ++i)
            camps << q.FieldName(i).toUpper();
    }
    connexio.Commit();
    return true;
}

// Year and company of a listed database name padded to `mida`: four digits at `posicio`
// (from 0) and four more after the separator.
bool AnyIEmpresa(const QString& nom, int posicio, int mida, QString& any, QString& empresa)
{
    const QString ple = nom.leftJustified(mida, u' ');
    any = ple.mid(posicio, 4);
    empresa = ple.mid(posicio + 5, 4);
    return ple.size() == mida && NomesDigits(any) && any.size() == 4 && NomesDigits(empresa) && empresa.size() == 4;
}

// A stored program's own CREATE text as the server keeps it, without its DEFINER clause (the
// program is recreated by the user who runs the rename).
QString SenseDefiner(const QString& text)
{
    static const QRegularExpression definer(
        QStringLiteral("\\bDEFINER\\s*=\\s*(`[^`]*`|'[^']*'|[^\\s@]+)(@(`[^`]*`|'[^']*'|\\S+))?\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    const QRegularExpressionMatch m = definer.match(t);
    if (m.hasMatch())
        t.remove(m.capturedStart(), m.capturedLength());
    return t;
}

}  // namespace

// ---- Names and parameters -----------------------------------------------------------------

QString DonaPrefixBD(const QString& parServidor)
{
    const qsizetype h = parServidor.indexOf(u'#');
    if (h < 0)
        return QString();
    QString t = parServidor.left(h);
    const qsizetype p = t.indexOf(u'%');
    return p >= 0 ? t.mid(p + 1) : t;
}

QString DonaPrefixBDComu(const QString& parServidor)
{
    const qsizetype p = parServidor.indexOf(u'%');
    if (p < 0)
        return QString();
    QString t = parServidor.left(p);
    const qsizetype h = t.indexOf(u'#');
    return h >= 0 ? t.mid(h + 1) : t;
}

QString DonaHostMySQL(const QString& parServidor)
{
    QString t = parServidor;
    const qsizetype h = t.indexOf(u'#');
    if (h >= 0)
        t = t.mid(h + 1);
    const qsizetype p = t.indexOf(u'%');
    if (p >= 0)
        t = t.mid(p + 1);
    return t;
}

QString DonaPlantillaBDComuMySQL(const QString& parIPServidor)
{
    const QString s = CampServidor(parIPServidor);
    return DonaPrefixBD(s) + QStringLiteral("Z72") + DonaPrefixBDComu(s) + QStringLiteral("_%1");
}

QString DonaPlantillaBDInstaladorMySQL(const QString& parIPServidor)
{
    const QString s = CampServidor(parIPServidor);
    return DonaPrefixBD(s) + QStringLiteral("Z72") + DonaPrefixBDComu(s) + QStringLiteral("%1INSTAL%2");
}

QString DonaNomBDTextesiAnnexesMySQL(const QString& parIPServidor)
{
    const QString s = CampServidor(parIPServidor);
    return DonaPrefixBD(s) + QStringLiteral("Z72") + DonaPrefixBDComu(s) + QStringLiteral("_Z72");
}

QString DonaNomBDCorrespondenciaMySQL(const QString& parIPServidor)
{
    const QString s = CampServidor(parIPServidor);
    return DonaPrefixBD(s) + QStringLiteral("Z72") + DonaPrefixBDComu(s) + QStringLiteral("_Z72CORRESPONDENCIA");
}

QString DonaNomBDEmpresaMySQL(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                              const QString& parNumEmpresa)
{
    const QString any = FormataExercici(parExercici.trimmed());
    const QString empresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString modul = parPrograma2.size() == 2 ? parPrograma2 + u'_' : parPrograma2.left(2) + u'C';
    return DonaPrefixBD(CampServidor(parIPServidor)) + QStringLiteral("Z72_") + modul + any + u'_' + empresa;
}

void PosaParametresConnexioMySQL(dal::Connection& parConnexio, const QString& parIPServidor,
                                 const QString& parDataBaseName, const QStringList& parArguments)
{
    // New parameters apply on the next open: an open connection would stay on the old database.
    if (parConnexio.Connected())
        parConnexio.Close();
    QString host = DonaHostMySQL(CampServidor(parIPServidor));
    QString port;
    const qsizetype dosPunts = host.indexOf(u':');
    if (dosPunts >= 0) {
        port = host.mid(dosPunts + 1, 100);
        host = host.left(dosPunts);
    }
    QStringList& p = parConnexio.Params();
    p.clear();
    if (!port.isEmpty())
        p << QStringLiteral("Port=") + port;
    p << QStringLiteral("Server=") + host << QStringLiteral("Protocol=TCPIP") << QStringLiteral("DriverID=MySQL");
    if (!parDataBaseName.isEmpty())
        p << QStringLiteral("Database=") + parDataBaseName;
    p << QStringLiteral("User_Name=") + DonaCampN(parIPServidor, 2, kSep)
      << QStringLiteral("Password=") + TransformaClauServidor(DonaCampN(parIPServidor, 3, kSep))
      << QStringLiteral("LoginTimeOut=5") << QStringLiteral("Compress=True");
    bool ssl = false;
    for (const QString& a : parArguments) {
        const QString m = a.toUpper();
        if (m == QLatin1String("/SSL") || m == QLatin1String("-SSL"))
            ssl = true;
    }
    if (ssl) {
        const QDir arrel(InstallRoot());
        p << QStringLiteral("UseSSL=true")
          << QStringLiteral("SSL_key=") + arrel.filePath(QLatin1String(FitxerClauClientMySQL))
          << QStringLiteral("SSL_cert=") + arrel.filePath(QLatin1String(FitxerCertificatClientMySQL));
        const QString ca = arrel.filePath(QLatin1String(FitxerCAServidorMySQL));
        if (QFileInfo::exists(ca))
            p << QStringLiteral("SSL_ca=") + ca;
    }
}

// ---- The driver ---------------------------------------------------------------------------

tZ72BD_DriverMySQL::tZ72BD_DriverMySQL()
    : tZ72BD_Driver(te_MySql)
{
}

void tZ72BD_DriverMySQL::Driver_PosaConnectionParams(dal::Connection& parConnection, const QString& parIP,
                                                     const QString& parDataBaseName)
{
    PosaParametresConnexioMySQL(parConnection, parIP, parDataBaseName,
                                QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

tZ72BD_DriverMySQL::Obertura tZ72BD_DriverMySQL::Obre(dal::Connection& parConnexio, const QString& parIPServidor,
                                                      const QString& parNomBD)
{
    if (dal::QuoteMySqlIdentifier(parNomBD).isEmpty()) {
        if (parConnexio.Connected())
            parConnexio.Close();
        fDarrerError = QStringLiteral("Nombre de base de datos no válido: ") + parNomBD;
        return Obertura::Inaccessible;
    }
    Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
    if (parConnexio.Open())
        return Obertura::Oberta;
    const dal::DbError error = parConnexio.LastError();
    fDarrerError = error.message;
    if (EsAccesDenegat(error))
        return Obertura::Refusada;
    if (EsServidorInaccessible(error))
        return Obertura::Inaccessible;
    return Obertura::Falta;
}

bool tZ72BD_DriverMySQL::ExecutaScript(dal::Connection& parConnexio, const QString& parText)
{
    dal::Script script(parConnexio);
    script.SetIgnoreDropErrors(false);
    if (script.Execute(parText))
        return true;
    fDarrerError = script.LastError().message;
    return false;
}

bool tZ72BD_DriverMySQL::CreaBaseDades(const QString& parIPServidor, const QString& parNomBD, const char* parOpcions)
{
    const QString nom = dal::QuoteMySqlIdentifier(parNomBD);
    if (nom.isEmpty()) {
        fDarrerError = QStringLiteral("Nombre de base de datos no válido: ") + parNomBD;
        return false;
    }
    dal::Connection servidor;
    Driver_PosaConnectionParams(servidor, parIPServidor, QString());
    if (!servidor.Open()) {
        fDarrerError = servidor.LastError().message;
        return false;
    }
    return ExecutaScript(servidor, QStringLiteral("CREATE DATABASE ") + nom + QLatin1String(parOpcions));
}

void tZ72BD_DriverMySQL::CreaTaules(dal::Connection& parConnexio, const tZ72DefTaules& parTaules,
                                    const QStringList& parNoms, bool parIgnoraErrors)
{
    for (const QString& nom : parNoms) {
        const tZ72DefTaula* taula = BuscaTaula(parTaules, nom);
        if (!taula)
            continue;
        if (!ExecutaScript(parConnexio, DonaDDLCrearTaulaMySQL(*taula, te_edEstructura | te_edProcessos))
            && !parIgnoraErrors)
            throw Exception(fDarrerError);
    }
}

void tZ72BD_DriverMySQL::ObreCompartida(const QString& parIPServidor, const QString& parNomBD,
                                        dal::Connection& parConnexio,
                                        const std::function<void(dal::Connection&)>& parCrea)
{
    switch (Obre(parConnexio, parIPServidor, parNomBD)) {
    case Obertura::Oberta:
        return;
    case Obertura::Inaccessible:
        return;
    case Obertura::Refusada:
    case Obertura::Falta:
        break;
    }
    if (!CreaBaseDades(parIPServidor, parNomBD, " CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci")) {
        Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
        return;
    }
    Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
    if (!parConnexio.Open()) {
        fDarrerError = parConnexio.LastError().message;
        throw Exception(fDarrerError);
    }
    parCrea(parConnexio);
}

void tZ72BD_DriverMySQL::ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    QStringList camps;
    QString error;
    // The activity column; any failure here leaves the table as it is.
    if (CampsUsuaris(parConnexio, camps, error) && !camps.contains(QLatin1String("U_A_ACTIVO"))) {
        if (ExecutaScript(parConnexio, QStringLiteral("ALTER TABLE USUARIOS ADD U_A_ACTIVO VARCHAR(20) AFTER U_IMAGEN")))
            parConnexio.Commit();
    }
    // Per product; these errors reach the caller.
    const auto llegeixCamps = [&] {
        if (!CampsUsuaris(parConnexio, camps, error)) {
            fDarrerError = error;
            throw Exception(error);
        }
    };
    const auto executa = [&](const QString& sql) {
        if (!ExecutaScript(parConnexio, sql))
            throw Exception(fDarrerError);
        parConnexio.Commit();
    };
    if (parPrograma2B == QLatin1String("VQ") || parPrograma2B == QLatin1String("PW")) {
        llegeixCamps();
        if (!camps.contains(QLatin1String("U_LTF_COD"))) {
            executa(QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_COD VARCHAR(41) AFTER U_LTC_CFG"));
            executa(QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_CFG VARCHAR(100) AFTER U_LTF_COD"));
            executa(QStringLiteral("ALTER TABLE USUARIOS MODIFY U_LTC_CFG VARCHAR(60)"));
        }
        if (parPrograma2B == QLatin1String("VQ")) {
            llegeixCamps();
            if (!camps.contains(QLatin1String("U_TPTDMH"))) {
                executa(QStringLiteral("ALTER TABLE USUARIOS ADD U_TPTDMV LONGBLOB AFTER U_TPTTAC"));
                executa(QStringLiteral("ALTER TABLE USUARIOS ADD U_TPTDMH LONGBLOB AFTER U_TPTTAC"));
            }
        }
    } else if (parPrograma2B == QLatin1String("JX")) {
        llegeixCamps();
        if (!camps.contains(QLatin1String("U_ICONOS_M")))
            executa(QStringLiteral("ALTER TABLE USUARIOS ADD U_ICONOS_M VARCHAR(18) AFTER U_ICONOS"));
    }
}

tZ72DriverResultatTestConnexio tZ72BD_DriverMySQL::Driver_TestConnexioServidor(const QString& parIPServidor,
                                                                               const QString& parPrograma2B)
{
    fDarrerError.clear();
    dal::Connection connexio;
    bool usuariOk = true;
    try {
        Driver_ObraBDComu(parIPServidor, parPrograma2B, connexio, usuariOk, true);
    } catch (const Exception& e) {
        fDarrerError = e.message();
    }
    const bool connectat = connexio.Connected();
    connexio.Close();
    if (connectat)
        return te_rtc_Si;
    return usuariOk ? te_rtc_No : te_rtc_UsuariPswIncorrecte;
}

void tZ72BD_DriverMySQL::Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B,
                                           dal::Connection& parConnection, bool& parUsuariiPswOk,
                                           bool parCalCrearSiNoExisteix)
{
    parUsuariiPswOk = true;
    fDarrerError.clear();
    const QString codi = parPrograma2B == QLatin1String("OQ") ? QStringLiteral("JX") : parPrograma2B;
    if (!CodiValid(codi)) {
        fDarrerError = QStringLiteral("Código de programa no válido: ") + codi;
        return;
    }
    const QString nom = DonaPlantillaBDComuMySQL(parIPServidor).arg(codi);
    switch (Obre(parConnection, parIPServidor, nom)) {
    case Obertura::Oberta:
        ActualitzaUsuaris(parConnection, codi);
        return;
    case Obertura::Refusada:
        parUsuariiPswOk = false;
        return;
    case Obertura::Inaccessible:
        return;
    case Obertura::Falta:
        break;
    }
    if (!parCalCrearSiNoExisteix)
        return;
    ObreCompartida(parIPServidor, nom, parConnection, [&](dal::Connection& c) {
        tZ72DefTaules taules;
        InicialitzaTaulesBDComuPrograma(taules, DonaNomProductePerCodi(codi));
        const bool ambImportacio = QStringList({"KD", "PW", "VQ", "LQ"}).contains(codi);
        const bool ambDispositius = QStringList({"VQ", "PW", "YF"}).contains(codi);
        for (const char* nomTaula : {"USUARIOS", "DOCUMENTOS", "CONFIGIMPORT", "CONFIG", "CFGDSP", "ACCESOS", "MACROS",
                                     "BLQ", "CORRESPGES"}) {
            const QString taula = QString::fromLatin1(nomTaula);
            if ((taula == QLatin1String("CONFIGIMPORT") && !ambImportacio)
                || (taula == QLatin1String("CFGDSP") && !ambDispositius))
                continue;
            CreaTaules(c, taules, {taula});
            if (taula != QLatin1String("USUARIOS"))
                continue;
            const tZ72DefTaula* usuaris = BuscaTaula(taules, taula);
            if (!usuaris)
                continue;
            QStringList columnes;
            QStringList marques;
            QVariantMap valors;
            auto valorsPrimer = DonaValorsPrimerUsuari(codi);
            valorsPrimer.append({QStringLiteral("U_U_EMPRESA"), 0});
            valorsPrimer.append({QStringLiteral("U_U_EJERCICIO"), 0});
            for (const auto& [camp, valor] : valorsPrimer) {
                if (usuaris->DefCamps.IndexOf(camp) < 0)
                    continue;
                columnes << camp;
                marques << u':' + camp;
                valors.insert(camp, valor);
            }
            if (!c.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (") + columnes.join(u',') + QStringLiteral(") VALUES (")
                               + marques.join(u',') + u')',
                           valors)) {
                fDarrerError = c.LastError().message;
                throw Exception(fDarrerError);
            }
        }
    });
}

void tZ72BD_DriverMySQL::Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                                 const QString& parAnyRevisio, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (!CodiValid(parPrograma2B) || !NomesDigits(parAnyRevisio)) {
        fDarrerError = QStringLiteral("Código de programa no válido: ") + parPrograma2B;
        return;
    }
    const QString nom = DonaPlantillaBDInstaladorMySQL(parIPServidor).arg(parPrograma2B, parAnyRevisio);
    ObreCompartida(parIPServidor, nom, parConnection, [&](dal::Connection& c) {
        const tZ72DefTaules taules = DonaTaulesInstalador();
        CreaTaules(c, taules, {QStringLiteral("CONFIG")});
        if (!c.ExecSQL(QStringLiteral("INSERT INTO CONFIG (C_ID,C_ACTIVO) VALUES (1,'S')"))) {
            fDarrerError = c.LastError().message;
            throw Exception(fDarrerError);
        }
        CreaTaules(c, taules, {QStringLiteral("INSTAL")});
    });
}

void tZ72BD_DriverMySQL::Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    ObreCompartida(parIPServidor, DonaNomBDTextesiAnnexesMySQL(parIPServidor), parConnection, [&](dal::Connection& c) {
        tZ72DefTaules taules;
        InicialitzaTaulesBDComuZ72(taules);
        // Its version table INI is added by the thread context.
        CreaTaules(c, taules, {QStringLiteral("TEXTOS"), QStringLiteral("ANEXOS"), QStringLiteral("CODPOST")});
    });
}

void tZ72BD_DriverMySQL::Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    ObreCompartida(parIPServidor, DonaNomBDCorrespondenciaMySQL(parIPServidor), parConnection,
                   [&](dal::Connection& c) {
                       tZ72DefTaules taules;
                       InicialitzaTaulesCorrespondencia(taules);
                       CreaTaules(c, taules, {QStringLiteral("SPOOLER"), QStringLiteral("MFCFG")}, true);
                   });
}

void tZ72BD_DriverMySQL::Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                              const QString& parExercici, const QString& parNumEmpresa,
                                              const QString& /*parDiscEmpresesFireBird*/,
                                              dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    const QString nom = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, parExercici, parNumEmpresa);
    if (!CodiValid(parPrograma2) || !NomesDigits(parExercici.trimmed()) || !NomesDigits(parNumEmpresa.trimmed())
        || dal::QuoteMySqlIdentifier(nom).isEmpty()) {
        if (parConnexioEmpresa.Connected())
            parConnexioEmpresa.Close();
        fDarrerError = QStringLiteral("Empresa no válida");
        return;
    }
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
    if (!parConnexioEmpresa.Open())
        fDarrerError = parConnexioEmpresa.LastError().message;
}

bool tZ72BD_DriverMySQL::Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                              const QString& parExercici, const QString& parNumEmpresa,
                                              const QString& /*parDiscEmpresesFireBird*/,
                                              dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString nom = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa);
    const QString nomSQL = dal::QuoteMySqlIdentifier(nom);
    if (exercici.isEmpty() || numEmpresa.isEmpty() || !NomesDigits(exercici) || !NomesDigits(numEmpresa)
        || !CodiValid(parPrograma2) || nomSQL.isEmpty()) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return false;
    }
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, QString());
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    const bool creada = ExecutaScript(parConnexioEmpresa, QStringLiteral("CREATE DATABASE ") + nomSQL
                                                               + QStringLiteral(" DEFAULT CHARACTER SET utf8mb4 "
                                                                                "DEFAULT COLLATE utf8mb4_spanish_ci;"));
    parConnexioEmpresa.Close();
    if (!creada)
        return false;
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    return true;
}

bool tZ72BD_DriverMySQL::Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& /*parDiscEmpresesFireBird*/)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString nomSQL =
        dal::QuoteMySqlIdentifier(DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa));
    if (exercici.isEmpty() || numEmpresa.isEmpty() || !NomesDigits(exercici) || !NomesDigits(numEmpresa)
        || !CodiValid(parPrograma2) || nomSQL.isEmpty()) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return false;
    }
    dal::Connection connexio;
    Driver_PosaConnectionParams(connexio, parIPServidor, QString());
    connexio.Open();
    return ExecutaScript(connexio, QStringLiteral("DROP DATABASE ") + nomSQL);
}

bool tZ72BD_DriverMySQL::Driver_EsborraDUP(dal::Connection& /*parConnexioBDComu*/, const QString& /*parRutaDup*/)
{
    return false;
}

bool tZ72BD_DriverMySQL::Driver_CreaCarpeta(dal::Connection& /*parConnexioBDComu*/, const QString& /*parRutaCarpeta*/)
{
    return false;
}

int tZ72BD_DriverMySQL::Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa, const QString& parPrograma2,
                                                     const QString& parIpServidor, const QString& parExercici,
                                                     const QString& parNumEmpresa,
                                                     const QString& /*parDiscEmpresesFireBird*/)
{
    fDarrerError.clear();
    dal::Query q(parConnexioEmpresa,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE lower(db)=lower(:BD)"));
    q.SetParam(QStringLiteral("BD"), DonaNomBDEmpresaMySQL(parIpServidor, parPrograma2, parExercici, parNumEmpresa));
    if (!q.Open() || q.Eof()) {
        fDarrerError = q.LastError().message;
        return 0;
    }
    const int compte = q.Value(0).toInt();
    q.Close();
    return compte;
}

int tZ72BD_DriverMySQL::Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parNouPrograma2, const QString& parNouNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString nouNumEmpresa = FormataNumEmpresa(parNouNumEmpresa.trimmed());
    const QString antic = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa);
    const QString nou = DonaNomBDEmpresaMySQL(parIPServidor, parNouPrograma2, exercici, nouNumEmpresa);
    const QString anticSQL = dal::QuoteMySqlIdentifier(antic);
    const QString nouSQL = dal::QuoteMySqlIdentifier(nou);
    if (!CodiValid(parPrograma2) || exercici.isEmpty() || !NomesDigits(exercici) || numEmpresa.isEmpty()
        || !NomesDigits(numEmpresa) || anticSQL.isEmpty()) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return 3;
    }
    if (!CodiValid(parNouPrograma2) || nouNumEmpresa.isEmpty() || !NomesDigits(nouNumEmpresa) || nouSQL.isEmpty()) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return 2;
    }
    dal::Connection vella;
    Driver_ObraBDEmpresa(parIPServidor, parPrograma2, exercici, numEmpresa, parDiscEmpresesFireBird, vella);
    if (!vella.Connected())
        return 3;

    const auto llista = [&](const QString& sql, int columnes, QList<QStringList>& files) {
        dal::Query q(vella, sql);
        q.SetParam(QStringLiteral("BD"), antic);
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        for (; !q.Eof(); q.Next()) {
            QStringList fila;
            for (int i = 0; i < columnes; ++i)
                fila << q.Value(i).toString();
            files << fila;
        }
        return true;
    };
    // A database of the new name is in the way: nothing is touched.
    bool existeix = false;
    {
        dal::Query q(vella, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :NOU"));
        q.SetParam(QStringLiteral("NOU"), nou);
        if (!q.Open() || q.Eof()) {
            fDarrerError = q.LastError().message;
            return 4;
        }
        existeix = q.Value(0).toLongLong() > 0;
    }
    if (existeix || nou == antic) {
        fDarrerError = QStringLiteral("Ya existe la base de datos ") + nou;
        return 1;
    }
    QList<QStringList> taules, rutines, triggers;
    if (!llista(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :BD "
                               "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
                1, taules)
        || !llista(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                  "WHERE ROUTINE_SCHEMA = :BD ORDER BY ROUTINE_NAME"),
                   2, rutines)
        || !llista(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :BD "
                                  "ORDER BY EVENT_OBJECT_TABLE, ACTION_ORDER"),
                   1, triggers))
        return 4;
    for (const QStringList& t : std::as_const(taules))
        if (dal::QuoteMySqlIdentifier(t.value(0)).isEmpty()) {
            fDarrerError = QStringLiteral("Nombre de tabla no válido: ") + t.value(0);
            return 4;
        }
    // The stored programs as the server keeps them, to make them again.
    const auto textCreacio = [&](const QString& tipus, const QString& nomObjecte, QString& text) {
        const QString objecte = dal::QuoteMySqlIdentifier(nomObjecte);
        if (objecte.isEmpty() || (tipus != QLatin1String("PROCEDURE") && tipus != QLatin1String("FUNCTION")
                                  && tipus != QLatin1String("TRIGGER"))) {
            fDarrerError = QStringLiteral("Objeto no válido: ") + nomObjecte;
            return false;
        }
        dal::Query q(vella, QStringLiteral("SHOW CREATE ") + tipus + u' ' + anticSQL + u'.' + objecte);
        if (!q.Open() || q.Eof() || q.FieldCount() < 3 || q.Value(2).toString().isEmpty()) {
            fDarrerError = q.LastError().isError() ? q.LastError().message
                                                   : QStringLiteral("No se puede leer la definición de ") + nomObjecte;
            return false;
        }
        text = SenseDefiner(q.Value(2).toString());
        return true;
    };
    QStringList textosRutines, textosTriggers;
    for (const QStringList& r : std::as_const(rutines)) {
        QString text;
        if (!textCreacio(r.value(0), r.value(1), text))
            return 4;
        textosRutines << text;
    }
    for (const QStringList& t : std::as_const(triggers)) {
        QString text;
        if (!textCreacio(QStringLiteral("TRIGGER"), t.value(0), text))
            return 4;
        textosTriggers << text;
    }

    dal::Connection nova;
    if (!Driver_CreaBDEmpresa(parIPServidor, parNouPrograma2, exercici, nouNumEmpresa, parDiscEmpresesFireBird, nova))
        return 1;
    const auto executa = [&](dal::Connection& c, const QString& sql) {
        if (c.ExecSQL(sql))
            return true;
        fDarrerError = c.LastError().message;
        return false;
    };
    const auto desfesNova = [&] {
        nova.Close();
        dal::Connection servidor;
        Driver_PosaConnectionParams(servidor, parIPServidor, QString());
        if (servidor.Open())
            servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + nouSQL);
        return 4;
    };
    for (const QString& text : std::as_const(textosRutines))
        if (!executa(nova, text))
            return desfesNova();
    // A table with triggers cannot move to another database: they go first and come back after.
    int esborrats = 0;
    for (; esborrats < triggers.size(); ++esborrats)
        if (!executa(vella, QStringLiteral("DROP TRIGGER ") + anticSQL + u'.'
                                + dal::QuoteMySqlIdentifier(triggers[esborrats].value(0))))
            break;
    bool mogudes = esborrats == triggers.size();
    if (mogudes && !taules.isEmpty()) {
        QStringList parelles;
        for (const QStringList& t : std::as_const(taules)) {
            const QString taula = dal::QuoteMySqlIdentifier(t.value(0));
            parelles << anticSQL + u'.' + taula + QStringLiteral(" TO ") + nouSQL + u'.' + taula;
        }
        // One statement: the server moves every table or none.
        mogudes = executa(vella, QStringLiteral("RENAME TABLE ") + parelles.join(u','));
    }
    if (!mogudes) {
        const QString error = fDarrerError;
        for (int i = 0; i < esborrats; ++i)
            executa(vella, textosTriggers[i]);
        fDarrerError = error;
        return desfesNova();
    }
    int resultat = 0;
    QString errorTriggers;
    for (const QString& text : std::as_const(textosTriggers))
        if (!executa(nova, text)) {
            errorTriggers = fDarrerError;
            resultat = 4;
        }
    vella.Close();
    nova.Close();
    if (!Driver_EsborraBDEmpresa(parIPServidor, parPrograma2, exercici, numEmpresa, parDiscEmpresesFireBird))
        resultat = 4;
    if (!errorTriggers.isEmpty())
        fDarrerError = errorTriggers;
    return resultat;
}

QString tZ72BD_DriverMySQL::Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                                     tZ72DriverElementDefs parElementsAIncloure)
{
    return DonaDDLCrearTaulaMySQL(parDefTaula, parElementsAIncloure);
}

QStringList tZ72BD_DriverMySQL::BasesDades(dal::Connection& parConnexio, const QString& parPatro)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                             "WHERE SCHEMA_NAME LIKE :PATRO ESCAPE '!'"));
    q.SetParam(QStringLiteral("PATRO"), parPatro);
    if (!q.Open()) {
        fDarrerError = q.LastError().message;
        throw Exception(fDarrerError);
    }
    QStringList noms;
    for (; !q.Eof(); q.Next())
        noms << q.Value(0).toString().toUpper();
    q.Close();
    noms.sort();
    return noms;
}

QString tZ72BD_DriverMySQL::PatroEmpreses(const QString& parIPServidor, const QString& parPrograma2)
{
    const QString modul = parPrograma2.size() == 2 ? parPrograma2 + u'_' : parPrograma2.left(2) + u'C';
    return EscapaLike(DonaPrefixBD(CampServidor(parIPServidor)).toUpper() + QStringLiteral("Z72_") + modul);
}

QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                          const QString& /*parDiscEmpresesFireBird*/,
                                                          dal::Connection& parConnexio,
                                                          const QString& parFiltreExercici)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    QString any = parFiltreExercici.trimmed();
    if (!any.isEmpty()) {
        any = FormataExercici(any);
        if (!NomesDigits(any))
            return QStringList();
    }
    const int prefix = int(DonaPrefixBD(CampServidor(parIPServidor)).size());
    QStringList empreses;
    for (const QString& nom : BasesDades(parConnexio, PatroEmpreses(parIPServidor, parPrograma2) + any + u'%')) {
        QString anyBD, empresa;
        if (AnyIEmpresa(nom, prefix + 7, prefix + 16, anyBD, empresa))
            empreses << anyBD + kSep + empresa + kSep;
    }
    empreses.removeDuplicates();
    empreses.sort();
    return empreses;
}

QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                                           const QString& parDiscEmpresesFireBird,
                                                           dal::Connection& parConnexio,
                                                           const QString& parFiltreEmpresa)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    QStringList anys;
    if (parFiltreEmpresa.trimmed().isEmpty()) {
        for (const QString& e : Driver_DonaLlistaEmpreses(parIPServidor, parPrograma2, parDiscEmpresesFireBird,
                                                          parConnexio, QString()))
            anys << e.left(4);
    } else {
        const QString empresa = FormataNumEmpresa(parFiltreEmpresa.trimmed());
        if (!NomesDigits(empresa))
            return QStringList();
        const int prefix = int(DonaPrefixBD(CampServidor(parIPServidor)).size());
        const QString patro = PatroEmpreses(parIPServidor, parPrograma2) + QStringLiteral("%") + EscapaLike(u'_' + empresa);
        for (const QString& nom : BasesDades(parConnexio, patro)) {
            QString any, numero;
            if (AnyIEmpresa(nom, prefix + 7, prefix + 16, any, numero) && numero == empresa)
                anys << any;
        }
    }
    anys.removeDuplicates();
    anys.sort();
    return anys;
}

void tZ72BD_DriverMySQL::Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& /*parDiscEmpresesFireBird*/,
                                                 dal::Connection& parConnexio, QStringList& parLlistaEmpreses)
{
    fDarrerError.clear();
    if (parLlistaEmpreses.isEmpty())
        return;
    CodiOFalla(parPrograma2);
    const QString taula = dal::QuoteMySqlIdentifier(parPrograma2 + QStringLiteral("INI"));
    struct Entrada {
        QString any, empresa, part;
    };
    QList<Entrada> lot;
    for (int i = 0; i < parLlistaEmpreses.size() && i < kLotInfoEmpreses; ++i) {
        Entrada e;
        e.any = FormataExercici(DonaCampN(parLlistaEmpreses[i], 1, kSep).trimmed());
        e.empresa = FormataNumEmpresa(DonaCampN(parLlistaEmpreses[i], 2, kSep).trimmed());
        const QString bd =
            dal::QuoteMySqlIdentifier(DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, e.any, e.empresa));
        // Year and company are four digits here: they stand in the text as numbers.
        if (NomesDigits(e.any) && NomesDigits(e.empresa) && !e.any.isEmpty() && !e.empresa.isEmpty() && !bd.isEmpty())
            e.part = QStringLiteral("SELECT ") + e.any + u',' + e.empresa + QStringLiteral(",I_EMPRESA,'OK' FROM ") + bd
                     + u'.' + taula;
        lot << e;
    }
    parLlistaEmpreses.clear();
    const auto llegeix = [&](const QString& sql, QStringList& entrades) {
        dal::Query q(parConnexio, sql);
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        for (; !q.Eof(); q.Next())
            entrades << FormataExercici(q.Value(0).toString()) + kSep + FormataNumEmpresa(q.Value(1).toString()) + kSep
                            + q.Value(2).toString().trimmed() + kSep + QStringLiteral("OK");
        return true;
    };
    QStringList parts;
    for (const Entrada& e : std::as_const(lot))
        if (!e.part.isEmpty())
            parts << e.part;
    if (parts.size() == lot.size() && llegeix(parts.join(QStringLiteral(" UNION\r")), parLlistaEmpreses))
        return;
    // One of the batch cannot be read: ask each alone, so that the others still come back and
    // the one that fails says so ("ER") instead of holding the whole list back.
    parLlistaEmpreses.clear();
    for (const Entrada& e : std::as_const(lot)) {
        QStringList entrades;
        if (!e.part.isEmpty() && llegeix(e.part, entrades) && !entrades.isEmpty())
            parLlistaEmpreses << entrades;
        else
            parLlistaEmpreses << e.any + kSep + e.empresa + kSep + kSep + QStringLiteral("ER");
    }
}

QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaDuplicats(const QString& /*parIPServidor*/,
                                                           const QString& /*parPrograma2*/,
                                                           const QString& /*parDiscEmpresesFireBird*/,
                                                           dal::Connection& /*parConnexio*/)
{
    return QStringList();
}

QString tZ72BD_DriverMySQL::Driver_DonaValorConstantCamp(const QVariant& parValor)
{
    return DonaValorConstantCampMySQL(parValor);
}

QString tZ72BD_DriverMySQL::Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                                          tZ72Constraints parConstraints, quint16 parLongitud,
                                                          quint8 parDecimals, const QVariant& parValorPerDefecte,
                                                          tZ72DriverTipusDefCamp parInfo)
{
    return DonaCadenaDefincioCampMySQL(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals,
                                       parValorPerDefecte, parInfo);
}
