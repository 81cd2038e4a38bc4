#include "Z72.Core.DriverFirebird.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <utility>

namespace {

constexpr int kPortFireBird = 24165;
const QString kSep = QString(SeparadorLlistaDriver);
const QString kDriverID = QStringLiteral("FIREBIRDQ8");

QMutex gClauMutex;
QString gClauAdministrador;

QString NomServidor(const QString& ip)
{
    return DonaCampN(ip, 1, kSep).trimmed();
}

// "host" -> "host/24165"; a "host/port" given is kept; an IPv6 address gets its brackets.
QString ServidorAmbPort(const QString& servidor)
{
    if (servidor.contains(u'/'))
        return servidor;
    QString host = servidor;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return host + u'/' + QString::number(kPortFireBird);
}

// The server a connection's parameters point at; empty for the embedded engine.
QString ServidorDeConnexio(const dal::Connection& connexio)
{
    if (connexio.Param(QStringLiteral("Protocol")).trimmed().compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
        return QString();
    return connexio.Param(QStringLiteral("Server")).trimmed();
}

QChar LletraDisc(const QString& disc)
{
    const QChar c = disc.isEmpty() ? QChar(u'C') : disc.at(0).toUpper();
    return (c >= u'A' && c <= u'Z') ? c : QChar(u'C');
}

// Module and product codes name files and tables: letters and digits only.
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

bool EsErrorXarxa(const dal::DbError& error)
{
    const QString m = error.message.toLower();
    return error.isUnreachable() || m.contains(QLatin1String("unable to complete network request to host"))
           || m.contains(QLatin1String("connection rejected by remote interface"));
}

QString FitxerBDComu(const QString& codi)
{
    return QStringLiteral("C:\\TOVRANE\\") + codi + QStringLiteral(".GDB");
}

// The product name whose code is codi (the common tables are defined per product name).
QString NomProductePerCodi(const QString& codi)
{
    for (const char* nom : {"FYRMOLA", "PADURE", "QUORVA", "BLINTEX", "DRAVIK", "JOVRASTE", "ZELPORD", "HOSKET",
                            "WIMBLUX", "MARPUL", "LUXTER"})
        if (DonaCodiProducte(QString::fromLatin1(nom)) == codi)
            return QString::fromLatin1(nom);
    return QString();
}

const tZ72DefTaula* BuscaTaula(const tZ72DefTaules& taules, const QString& nom)
{
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == nom)
            return &t;
    return nullptr;
}

QString Posicio(const QString& columna, int posicio)
{
    return QStringLiteral("ALTER TABLE USUARIOS ALTER ") + columna + QStringLiteral(" POSITION ")
           + QString::number(posicio);
}

// The column names of USUARIOS in order; false when the table cannot be read.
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

// The values of the first user row of a new common database.
QList<std::pair<QString, QVariant>> ValorsPrimerUsuari(const QString& codi)
{
    QList<std::pair<QString, QVariant>> v = {
        {QStringLiteral("U_CODIGO"), QStringLiteral("X")},   {QStringLiteral("U_NOMBRE"), QStringLiteral("Supervisor")},
        {QStringLiteral("U_SUPER"), QStringLiteral("S")},    {QStringLiteral("U_CAM_FECHA"), QStringLiteral("S")},
        {QStringLiteral("U_ICONOS"), QString()},             {QStringLiteral("U_IDIOMA"), 1},
        {QStringLiteral("U_DISCEMP"), QStringLiteral("C")},  {QStringLiteral("U_DISCDUP"), QStringLiteral("C")},
    };
    QStringList impressores = {QString(), QStringLiteral("_2")};
    if (codi == QLatin1String("VQ"))
        impressores << QStringLiteral("_3");
    for (const QString& s : std::as_const(impressores)) {
        v.append({QStringLiteral("U_I_NOMBRE") + s, QString()});
        v.append({QStringLiteral("U_I_BANDEJA") + s, 0});
        v.append({QStringLiteral("U_I_IDIOMA") + s, 1});
        v.append({QStringLiteral("U_I_MEMBR") + s, QStringLiteral("S")});
        v.append({QStringLiteral("U_I_PAUTA") + s, QStringLiteral("N")});
        v.append({QStringLiteral("U_I_COLOR") + s, QStringLiteral("S")});
    }
    for (const char* f : {"OTFX", "VECP", "VECC", "VECA", "VECF", "CBRR", "COCP", "CORP", "COEF", "PARX", "PARP"}) {
        const QString x = QString::fromLatin1(f);
        v.append({QStringLiteral("U_FMT") + x, QString()});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_I"), 1});
        v.append({QStringLiteral("U_F") + x + QStringLiteral("_B"), 0});
    }
    if (codi == QLatin1String("VQ")) {
        v.append({QStringLiteral("U_FVETK_I"), 3});
        v.append({QStringLiteral("U_FVTCA_I"), 1});
        v.append({QStringLiteral("U_FVTCF_I"), 1});
        v.append({QStringLiteral("U_FTPMC_I"), 3});
        v.append({QStringLiteral("U_FTPVX_I"), 3});
        v.append({QStringLiteral("U_FTPVZ_I"), 3});
    }
    return v;
}

// The tables of the installation database.
tZ72DefTaules TaulesInstalador()
{
    tZ72DefTaules taules(2);
    taules[0].Nom = QStringLiteral("CONFIG");
    tZ72DefinicioCamps& c = taules[0].DefCamps;
    c.Add(QStringLiteral("C_ID"), tNumeric, tcPrimarykey, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ACTIVO"), tCaracter, tcAdmetNull, 1, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_INTER"), tNumeric, tcAdmetNull, 2, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_C"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    c.Add(QStringLiteral("C_ULT_TXT"), tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    taules[1].Nom = QStringLiteral("INSTAL");
    tZ72DefinicioCamps& i = taules[1].DefCamps;
    i.Add(QStringLiteral("I_ID"), tNumeric, tcPrimarykey, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_PROG"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_F_INSEXE"), tData, tcNormal, 8, 0, d_No, VariantNull());
    i.Add(QStringLiteral("I_INSEXE"), tMemorandum, tcNormal, 0, 0, d_No, VariantNull());
    return taules;
}

}  // namespace

// ---- Names, login and parameters ----------------------------------------------------------

QString DonaCarpetaDadesFireBird(const QString& parDisc)
{
    return LletraDisc(parDisc) + QStringLiteral(":\\TOVRANE\\DATOS\\");
}

QString DonaCarpetaDuplicatsFireBird(const QString& parDisc)
{
    return DonaCarpetaDadesFireBird(parDisc) + QStringLiteral("DUP\\");
}

QString DonaPlantillaBDEmpresaFireBird(const QString& parDisc)
{
    return DonaCarpetaDadesFireBird(parDisc) + QStringLiteral("%1_%2_%3.GDB");
}

QString DonaFitxerBDEmpresaFireBird(const QString& parDisc, const QString& parPrograma2, const QString& parExercici,
                                    const QString& parNumEmpresa)
{
    return DonaCarpetaDadesFireBird(parDisc) + parPrograma2 + u'_' + FormataExercici(parExercici) + u'_'
           + FormataNumEmpresa(parNumEmpresa) + QStringLiteral(".GDB");
}

QString DonaRutaBDFireBird(const QString& parFitxer)
{
    return QDir::cleanPath(ServerPathToLocal(parFitxer));
}

QString ClauAdministradorFireBird()
{
    {
        QMutexLocker lock(&gClauMutex);
        if (!gClauAdministrador.isEmpty())
            return gClauAdministrador;
    }
    const QString env = qEnvironmentVariable("QUORVA_FB_PASSWORD");
    return env.isEmpty() ? QStringLiteral("plinkador") : env;
}

void SetClauAdministradorFireBird(const QString& parClau)
{
    QMutexLocker lock(&gClauMutex);
    gClauAdministrador = parClau;
}

void DonaUsuariClauServidor(const QString& parIPServidor, QString& parUsuari, QString& parClau)
{
    parUsuari = DonaCampN(parIPServidor, 2, kSep);
    parClau = TransformaClauServidor(DonaCampN(parIPServidor, 3, kSep));
    if (parUsuari.isEmpty() && parClau.isEmpty()) {
        parUsuari = QStringLiteral("SYSDBA");
        parClau = ClauAdministradorFireBird();
    }
}

void PosaParametresConnexioFireBird(dal::Connection& parConnexio, const QString& parIPServidor,
                                    const QString& parFitxer)
{
    // New parameters apply on the next open: an open connection would stay on the old database.
    if (parConnexio.Connected())
        parConnexio.Close();
    QString usuari;
    QString clau;
    DonaUsuariClauServidor(parIPServidor, usuari, clau);
    const QString servidor = NomServidor(parIPServidor);
    QStringList& p = parConnexio.Params();
    p.clear();
    if (servidor.isEmpty())
        p << QStringLiteral("Server=") << QStringLiteral("Protocol=Local");
    else
        p << QStringLiteral("Server=") + ServidorAmbPort(servidor) << QStringLiteral("Protocol=TCPIP");
    p << QStringLiteral("OSAuthent=No") << QStringLiteral("CharacterSet=ISO8859_1")
      << QStringLiteral("DriverID=") + kDriverID << QStringLiteral("Database=") + DonaRutaBDFireBird(parFitxer)
      << QStringLiteral("User_Name=") + usuari << QStringLiteral("Password=") + clau
      << QStringLiteral("ExtendedMetadata=true");
}

QString TextDeHex(const QString& parText)
{
    const auto valor = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return int(u - u'0');
        if (u >= u'A' && u <= u'F')
            return int(u - u'A' + 10);
        if (u >= u'a' && u <= u'f')
            return int(u - u'a' + 10);
        return -1;
    };
    QString text;
    for (qsizetype i = 0; i + 1 < parText.size(); i += 2) {
        const int alt = valor(parText.at(i));
        const int baix = valor(parText.at(i + 1));
        if (alt < 0 || baix < 0)
            throw ConversionError(QStringLiteral("'%1' no es un valor hexadecimal válido").arg(parText.mid(i, 2)));
        const int codi = alt * 16 + baix;
        text += codi <= 30 ? QChar(u' ') : QChar(codi);
    }
    return text;
}

QString DonaEntradaDuplicat(const QString& parNomLlistat)
{
    qint64 mida = 0;
    const qsizetype darrer = parNomLlistat.lastIndexOf(u'#');
    if (darrer >= 0) {
        // Only a whole number: the time stamp of a name without size suffix is no size.
        const QString text = parNomLlistat.mid(darrer + 1);
        bool ok = false;
        if (!text.isEmpty() && NomesDigits(text))
            mida = text.toLongLong(&ok);
        if (!ok)
            mida = 0;
    }
    const QString hash = QStringLiteral("#");
    QString segell = DonaCampN(parNomLlistat, 3, hash);
    const qsizetype punt = segell.lastIndexOf(u'.');
    if (punt >= 0)
        segell.truncate(punt);
    return DonaCampN(parNomLlistat, 1, hash) + kSep + TextDeHex(DonaCampN(parNomLlistat, 2, hash)) + kSep + segell
           + SeparadorMidaDuplicat + QString::number(mida);
}

// ---- The driver ---------------------------------------------------------------------------

tZ72BD_DriverFireBird::tZ72BD_DriverFireBird()
    : tZ72BD_Driver(te_FireBird)
{
}

tZ72BD_DriverFireBird::Obertura tZ72BD_DriverFireBird::ProvaObertura(const QString& parIPServidor,
                                                                     const QString& parFitxer,
                                                                     bool* parUsuariiPswOk, bool* parNomesFaltaBD)
{
    dal::Connection prova;
    PosaParametresConnexioFireBird(prova, parIPServidor, parFitxer);
    if (prova.Open()) {
        prova.Close();
        return Obertura::Existeix;
    }
    const dal::DbError error = prova.LastError();
    fDarrerError = error.message;
    if (error.isLoginRefused()) {
        if (parUsuariiPswOk)
            *parUsuariiPswOk = false;
        return Obertura::NoExisteix;
    }
    if (EsErrorXarxa(error))
        return Obertura::Inaccessible;
    if (parNomesFaltaBD)
        *parNomesFaltaBD = error.isDatabaseMissing();
    return Obertura::NoExisteix;
}

bool tZ72BD_DriverFireBird::CreaBaseDades(dal::Connection& parConnexio)
{
    if (!parConnexio.CreateDatabase() || !parConnexio.Connected()) {
        fDarrerError = parConnexio.LastError().message;
        parConnexio.Close();
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::ExecutaScript(dal::Connection& parConnexio, const QString& parText)
{
    dal::Script script(parConnexio);
    if (script.Execute(parText))
        return true;
    fDarrerError = script.LastError().message;
    return false;
}

void tZ72BD_DriverFireBird::ExecutaOFalla(dal::Connection& parConnexio, const QString& parText)
{
    if (!ExecutaScript(parConnexio, parText))
        throw Exception(fDarrerError);
    parConnexio.Commit();
}

void tZ72BD_DriverFireBird::ObreOFalla(dal::Connection& parConnexio)
{
    if (!parConnexio.Open()) {
        fDarrerError = parConnexio.LastError().message;
        throw Exception(fDarrerError);
    }
}

// A table that fails leaves the database as far as it got; the next tables are still made.
void tZ72BD_DriverFireBird::CreaTaules(dal::Connection& parConnexio, const tZ72DefTaules& parTaules,
                                       const QStringList& parNoms)
{
    for (const QString& nom : parNoms)
        if (const tZ72DefTaula* taula = BuscaTaula(parTaules, nom))
            ExecutaScript(parConnexio, DonaDDLCrearTaulaFireBird(*taula, te_edEstructura | te_edProcessos));
}

void tZ72BD_DriverFireBird::CreaBDComu(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    if (!CreaBaseDades(parConnexio))
        return;
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuPrograma(taules, NomProductePerCodi(parPrograma2B));
    for (const char* nom : {"USUARIOS", "DOCUMENTOS", "CONFIGIMPORT", "CONFIG", "CFGDSP", "ACCESOS", "MACROS", "BLQ",
                            "CORRESPGES"}) {
        const QString nomTaula = QString::fromLatin1(nom);
        CreaTaules(parConnexio, taules, {nomTaula});
        if (nomTaula != QLatin1String("USUARIOS"))
            continue;
        const tZ72DefTaula* usuaris = BuscaTaula(taules, nomTaula);
        if (!usuaris)
            continue;
        QStringList columnes;
        QStringList marques;
        QVariantMap valors;
        for (const auto& [camp, valor] : ValorsPrimerUsuari(parPrograma2B)) {
            if (usuaris->DefCamps.IndexOf(camp) < 0)
                continue;
            columnes << camp;
            marques << u':' + camp;
            valors.insert(camp, valor);
        }
        if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (") + columnes.join(u',')
                                     + QStringLiteral(") VALUES (") + marques.join(u',') + u')',
                                 valors))
            fDarrerError = parConnexio.LastError().message;
    }
    // The server's file functions (listing, deleting, renaming, folders, fiscal years and
    // companies present) are done by the client through ServerFiles: no external functions.
}

void tZ72BD_DriverFireBird::ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    QStringList camps;
    QString error;
    // The activity column; any failure here leaves the table as it is.
    if (parConnexio.Open() && CampsUsuaris(parConnexio, camps, error)
        && !camps.contains(QLatin1String("U_A_ACTIVO"))) {
        if (ExecutaScript(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_A_ACTIVO CHAR(20) DEFAULT '' COLLATE ES_ES_CI_AI"))) {
            parConnexio.Commit();
            // Right after U_IMAGEN: its index from 0, plus 1 for the next column, plus 1 for POSITION's base 1.
            const qsizetype imatge = camps.indexOf(QLatin1String("U_IMAGEN"));
            if (imatge >= 0 && ExecutaScript(parConnexio, Posicio(QStringLiteral("U_A_ACTIVO"), int(imatge) + 2)))
                parConnexio.Commit();
        }
    }

    // Per product; these errors reach the caller.
    const auto llegeixCamps = [&] {
        if (!CampsUsuaris(parConnexio, camps, error)) {
            fDarrerError = error;
            throw Exception(error);
        }
    };
    if (parPrograma2B == QLatin1String("VQ") || parPrograma2B == QLatin1String("PW")) {
        ObreOFalla(parConnexio);
        llegeixCamps();
        if (!camps.contains(QLatin1String("U_LTF_COD"))) {
            const int posicio = parPrograma2B == QLatin1String("VQ") ? 121 : 115;
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_LTF_COD CHAR(41) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_LTF_COD"), posicio));
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_CFG CHAR(100) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_LTF_CFG"), posicio + 1));
            ExecutaOFalla(parConnexio, QStringLiteral("ALTER TABLE USUARIOS ALTER COLUMN U_LTC_CFG TYPE CHAR(60)"));
        }
        if (parPrograma2B == QLatin1String("VQ") && !camps.contains(QLatin1String("U_TPTDMH"))) {
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_TPTDMH BLOB SUB_TYPE BINARY SEGMENT SIZE 20"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_TPTDMH"), 125));
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_TPTDMV BLOB SUB_TYPE BINARY SEGMENT SIZE 20"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_TPTDMV"), 126));
        }
    } else if (parPrograma2B == QLatin1String("JX")) {
        ObreOFalla(parConnexio);
        llegeixCamps();
        if (!camps.contains(QLatin1String("U_ICONOS_M"))) {
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_ICONOS_M CHAR(18) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_ICONOS_M"), 13));
        }
    } else {
        ObreOFalla(parConnexio);
    }
}

tZ72DriverResultatTestConnexio tZ72BD_DriverFireBird::Driver_TestConnexioServidor(const QString& parIPServidor,
                                                                                  const QString& parPrograma2B)
{
    fDarrerError.clear();
    const QString codi = parPrograma2B == QLatin1String("OQ") ? QStringLiteral("JX") : parPrograma2B;
    if (!CodiValid(codi)) {
        fDarrerError = QStringLiteral("Código de programa no válido: ") + codi;
        return te_rtc_No;
    }
    bool usuariOk = true;
    bool nomesFaltaBD = false;
    switch (ProvaObertura(parIPServidor, FitxerBDComu(codi), &usuariOk, &nomesFaltaBD)) {
    case Obertura::Existeix:
        return te_rtc_Si;
    case Obertura::Inaccessible:
        return te_rtc_No;
    case Obertura::NoExisteix:
        break;
    }
    if (!usuariOk)
        return te_rtc_UsuariPswIncorrecte;
    return nomesFaltaBD ? te_rtc_Si : te_rtc_No;
}

void tZ72BD_DriverFireBird::Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B,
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
    const QString fitxer = FitxerBDComu(codi);
    const Obertura obertura = ProvaObertura(parIPServidor, fitxer, &parUsuariiPswOk, nullptr);
    if (obertura == Obertura::Inaccessible)
        return;
    PosaParametresConnexioFireBird(parConnection, parIPServidor, fitxer);
    if (obertura == Obertura::NoExisteix) {
        if (parCalCrearSiNoExisteix)
            CreaBDComu(parConnection, codi);
        return;
    }
    ActualitzaUsuaris(parConnection, codi);
}

bool tZ72BD_DriverFireBird::ObreOCrea(const QString& parIPServidor, const QString& parFitxer,
                                      dal::Connection& parConnection)
{
    const Obertura obertura = ProvaObertura(parIPServidor, parFitxer, nullptr, nullptr);
    if (obertura == Obertura::Inaccessible)
        return false;
    PosaParametresConnexioFireBird(parConnection, parIPServidor, parFitxer);
    if (obertura == Obertura::Existeix) {
        ObreOFalla(parConnection);
        return false;
    }
    return CreaBaseDades(parConnection);
}

void tZ72BD_DriverFireBird::Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                                    const QString& parAnyRevisio, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (!CodiValid(parPrograma2B) || !NomesDigits(parAnyRevisio)) {
        fDarrerError = QStringLiteral("Código de programa no válido: ") + parPrograma2B;
        return;
    }
    const QString fitxer = QStringLiteral("C:\\TOVRANE\\") + parPrograma2B + QStringLiteral("INSTAL") + parAnyRevisio
                           + QStringLiteral(".GDB");
    if (!ObreOCrea(parIPServidor, fitxer, parConnection))
        return;
    const tZ72DefTaules taules = TaulesInstalador();
    CreaTaules(parConnection, taules, {QStringLiteral("CONFIG")});
    if (!parConnection.ExecSQL(QStringLiteral("INSERT INTO CONFIG (C_ID,C_ACTIVO) VALUES (1,'S')")))
        fDarrerError = parConnection.LastError().message;
    CreaTaules(parConnection, taules, {QStringLiteral("INSTAL")});
}

void tZ72BD_DriverFireBird::Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    const QString fitxer = QStringLiteral("C:\\TOVRANE\\Z72.GDB");
    if (!ObreOCrea(parIPServidor, fitxer, parConnection))
        return;
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuZ72(taules);
    // Its version table INI is added by the thread context.
    CreaTaules(parConnection, taules, {QStringLiteral("TEXTOS"), QStringLiteral("ANEXOS"), QStringLiteral("CODPOST")});
}

void tZ72BD_DriverFireBird::Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    const QString fitxer = QStringLiteral("C:\\TOVRANE\\Z72CORRESPONDENCIA.GDB");
    if (!ObreOCrea(parIPServidor, fitxer, parConnection))
        return;
    tZ72DefTaules taules;
    InicialitzaTaulesCorrespondencia(taules);
    CreaTaules(parConnection, taules, {QStringLiteral("SPOOLER"), QStringLiteral("MFCFG")});
}

void tZ72BD_DriverFireBird::Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird,
                                                 dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    if (!CodiValid(parPrograma2) || !NomesDigits(parExercici.trimmed()) || !NomesDigits(parNumEmpresa.trimmed())) {
        if (parConnexioEmpresa.Connected())
            parConnexioEmpresa.Close();
        fDarrerError = QStringLiteral("Empresa no válida");
        return;
    }
    PosaParametresConnexioFireBird(parConnexioEmpresa, parIPServidor,
                                   DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2,
                                                               parExercici.trimmed(), parNumEmpresa.trimmed()));
    if (!parConnexioEmpresa.Open())
        fDarrerError = parConnexioEmpresa.LastError().message;
}

bool tZ72BD_DriverFireBird::Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird,
                                                 dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    if (exercici.isEmpty() || numEmpresa.isEmpty() || !NomesDigits(exercici) || !NomesDigits(numEmpresa)
        || !CodiValid(parPrograma2)) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return false;
    }
    // The data folder exists on an installed server; on this host make sure it does.
    const QString servidor = NomServidor(parIPServidor);
    if (IsLocalServer(servidor))
        ServerFiles::ForServer(servidor)->CreateFolder(DonaCarpetaDadesFireBird(parDiscEmpresesFireBird));
    PosaParametresConnexioFireBird(parConnexioEmpresa, parIPServidor,
                                   DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici, numEmpresa));
    return CreaBaseDades(parConnexioEmpresa);
}

bool tZ72BD_DriverFireBird::Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parExercici, const QString& parNumEmpresa,
                                                    const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    if (exercici.isEmpty() || numEmpresa.isEmpty() || !NomesDigits(exercici) || !NomesDigits(numEmpresa)
        || !CodiValid(parPrograma2)) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return false;
    }
    dal::Connection connexio;
    PosaParametresConnexioFireBird(connexio, parIPServidor,
                                   DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici, numEmpresa));
    if (!connexio.Open() || !connexio.DropDatabase()) {
        fDarrerError = connexio.LastError().message;
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::Driver_EsborraDUP(dal::Connection& parConnexioBDComu, const QString& parRutaDup)
{
    fDarrerError.clear();
    if (!parConnexioBDComu.Connected()) {
        fDarrerError = QStringLiteral("La base de datos común no está abierta");
        return false;
    }
    const QString local = QDir::cleanPath(ServerPathToLocal(parRutaDup));
    const QString carpetaDup = QDir::cleanPath(ServerPathToLocal(DonaCarpetaDuplicatsFireBird(QString())));
    if (!parRutaDup.endsWith(QLatin1String(".dup"), Qt::CaseInsensitive) || QFileInfo(local).path() != carpetaDup) {
        fDarrerError = QStringLiteral("No es un duplicado: ") + parRutaDup;
        return false;
    }
    const auto fitxers = ServerFiles::ForServer(ServidorDeConnexio(parConnexioBDComu));
    if (!fitxers->Delete(parRutaDup)) {
        fDarrerError = fitxers->LastError();
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::Driver_CreaCarpeta(dal::Connection& parConnexioBDComu, const QString& parRutaCarpeta)
{
    fDarrerError.clear();
    if (!parConnexioBDComu.Connected()) {
        fDarrerError = QStringLiteral("La base de datos común no está abierta");
        return false;
    }
    const auto fitxers = ServerFiles::ForServer(ServidorDeConnexio(parConnexioBDComu));
    if (!fitxers->CreateFolder(parRutaCarpeta)) {
        fDarrerError = fitxers->LastError();
        return false;
    }
    return true;
}

int tZ72BD_DriverFireBird::Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa,
                                                        const QString& parPrograma2, const QString& /*parIpServidor*/,
                                                        const QString& parExercici, const QString& parNumEmpresa,
                                                        const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    QString fitxer = DonaRutaBDFireBird(
        DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, parExercici, parNumEmpresa));
    // The engine records the path with links resolved.
    if (IsLocalServer(ServidorDeConnexio(parConnexioEmpresa))) {
        const QString real = QFileInfo(fitxer).canonicalFilePath();
        if (!real.isEmpty())
            fitxer = real;
    }
    // The engine's own attachments (cache writer, garbage collector) are no connections.
    dal::Query q(parConnexioEmpresa, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                    "WHERE MON$ATTACHMENT_NAME = :FITXER AND MON$SYSTEM_FLAG = 0"));
    q.SetParam(QStringLiteral("FITXER"), fitxer);
    if (!q.Open() || q.Eof()) {
        fDarrerError = q.LastError().message;
        return 0;
    }
    const int compte = q.Value(0).toInt();
    q.Close();
    return compte;
}

int tZ72BD_DriverFireBird::Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parExercici, const QString& parNumEmpresa,
                                                    const QString& parNouPrograma2, const QString& parNouNumEmpresa,
                                                    const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    const QString exercici = FormataExercici(parExercici.trimmed());
    const QString numEmpresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString nouNumEmpresa = FormataNumEmpresa(parNouNumEmpresa.trimmed());
    if (!CodiValid(parPrograma2) || exercici.isEmpty() || !NomesDigits(exercici) || numEmpresa.isEmpty()
        || !NomesDigits(numEmpresa)) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return 3;
    }
    if (!CodiValid(parNouPrograma2) || nouNumEmpresa.isEmpty() || !NomesDigits(nouNumEmpresa)) {
        fDarrerError = QStringLiteral("Empresa no válida");
        return 2;
    }
    const auto nom = [&](const QString& programa, const QString& empresa) {
        return programa + u'_' + exercici + u'_' + empresa + QStringLiteral(".GDB");
    };
    const auto fitxers = ServerFiles::ForServer(NomServidor(parIPServidor));
    const int resultat = fitxers->Rename(DonaCarpetaDadesFireBird(parDiscEmpresesFireBird),
                                         nom(parPrograma2, numEmpresa), nom(parNouPrograma2, nouNumEmpresa));
    if (resultat != 0)
        fDarrerError = fitxers->LastError();
    return resultat;
}

QString tZ72BD_DriverFireBird::Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                                        tZ72DriverElementDefs parElementsAIncloure)
{
    return DonaDDLCrearTaulaFireBird(parDefTaula, parElementsAIncloure);
}

QList<ServerFiles::File> tZ72BD_DriverFireBird::NomsFitxers(const QString& parIPServidor, const QString& parCarpeta,
                                                           const QString& parPatro)
{
    QList<ServerFiles::File> fitxers;
    const auto servidor = ServerFiles::ForServer(NomServidor(parIPServidor));
    if (!servidor->List(parCarpeta, parPatro, fitxers)) {
        fDarrerError = servidor->LastError();
        throw Exception(fDarrerError);
    }
    return fitxers;
}

QStringList tZ72BD_DriverFireBird::ExercicisPresents(const QString& parIPServidor, const QString& parPrograma2,
                                                     const QString& parCarpeta, const QString& parEmpresa)
{
    QStringList anys;
    const int p = int(parPrograma2.size()) + 1;
    const QString patro = parPrograma2 + QStringLiteral("_????_") + parEmpresa + QStringLiteral(".GDB");
    for (const ServerFiles::File& f : NomsFitxers(parIPServidor, parCarpeta, patro)) {
        const QString any = f.name.mid(p, 4);
        if (NomesDigits(any) && NomesDigits(f.name.mid(p + 5, 4)))
            anys << any;
    }
    anys.removeDuplicates();
    anys.sort();
    return anys;
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                                              const QString& parDiscEmpresesFireBird,
                                                              dal::Connection& /*parConnexio*/,
                                                              const QString& parFiltreEmpresa)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    const QString carpeta = DonaCarpetaDadesFireBird(parDiscEmpresesFireBird);
    if (parFiltreEmpresa.trimmed().isEmpty())
        return ExercicisPresents(parIPServidor, parPrograma2, carpeta);
    const QString empresa = FormataNumEmpresa(parFiltreEmpresa.trimmed());
    if (!NomesDigits(empresa))
        return QStringList();
    return ExercicisPresents(parIPServidor, parPrograma2, carpeta, empresa);
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                             const QString& parDiscEmpresesFireBird,
                                                             dal::Connection& /*parConnexio*/,
                                                             const QString& parFiltreExercici)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    const QString carpeta = DonaCarpetaDadesFireBird(parDiscEmpresesFireBird);
    QStringList anys;
    if (parFiltreExercici.trimmed().isEmpty()) {
        anys = ExercicisPresents(parIPServidor, parPrograma2, carpeta);
    } else {
        const QString any = FormataExercici(parFiltreExercici.trimmed());
        if (!NomesDigits(any))
            return QStringList();
        anys << any;
    }
    QStringList empreses;
    const int p = int(parPrograma2.size()) + 6;
    for (const QString& any : std::as_const(anys)) {
        for (const ServerFiles::File& f :
             NomsFitxers(parIPServidor, carpeta, parPrograma2 + u'_' + any + QStringLiteral("_????.GDB"))) {
            const QString numero = f.name.mid(p, 4);
            if (numero.size() == 4 && NomesDigits(numero))
                empreses << any + kSep + numero + kSep;
        }
    }
    empreses.removeDuplicates();
    empreses.sort();
    return empreses;
}

void tZ72BD_DriverFireBird::Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parDiscEmpresesFireBird,
                                                    dal::Connection& /*parConnexio*/, QStringList& parLlistaEmpreses)
{
    fDarrerError.clear();
    if (parLlistaEmpreses.isEmpty())
        return;
    CodiOFalla(parPrograma2);
    const QString entrada = parLlistaEmpreses.first();
    QString exercici = FormataExercici(DonaCampN(entrada, 1, kSep).trimmed());
    const QString numEmpresa = FormataNumEmpresa(DonaCampN(entrada, 2, kSep).trimmed());
    parLlistaEmpreses.clear();
    // An entry without company number names no database: nothing comes back.
    if (numEmpresa.isEmpty())
        return;
    if (exercici.isEmpty())
        exercici = QStringLiteral("0000");
    QString nom;
    bool ok = NomesDigits(exercici) && NomesDigits(numEmpresa);
    if (ok) {
        dal::Connection connexio;
        PosaParametresConnexioFireBird(connexio, parIPServidor,
                                       DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici,
                                                                   numEmpresa));
        ok = connexio.Open();
        if (ok) {
            dal::Query q(connexio, QStringLiteral("SELECT I_EMPRESA FROM ") + parPrograma2
                                       + QStringLiteral("INI {LIMIT(1)}"));
            ok = q.Open();
            if (ok && !q.Eof())
                nom = q.Value(0).toString().trimmed();
            if (!ok)
                fDarrerError = q.LastError().message;
        } else {
            fDarrerError = connexio.LastError().message;
        }
    }
    if (!ok)
        nom.clear();
    parLlistaEmpreses << exercici + kSep + numEmpresa + kSep + nom + kSep
                             + (ok ? QStringLiteral("OK") : QStringLiteral("ER"));
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaDuplicats(const QString& parIPServidor, const QString& parPrograma2,
                                                              const QString& parDiscEmpresesFireBird,
                                                              dal::Connection& /*parConnexio*/)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    QStringList duplicats;
    for (const ServerFiles::File& f : NomsFitxers(parIPServidor, DonaCarpetaDuplicatsFireBird(parDiscEmpresesFireBird),
                                                  parPrograma2 + QStringLiteral("_????_????*.dup")))
        duplicats << DonaEntradaDuplicat(f.name + u'#' + QString::number(f.size));
    return duplicats;
}

QString tZ72BD_DriverFireBird::Driver_DonaValorConstantCamp(const QVariant& parValor)
{
    return DonaValorConstantCampFireBird(parValor);
}

QString tZ72BD_DriverFireBird::Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                                             tZ72Constraints parConstraints, quint16 parLongitud,
                                                             quint8 parDecimals, const QVariant& parValorPerDefecte,
                                                             tZ72DriverTipusDefCamp parInfo)
{
    return DonaCadenaDefincioCampFireBird(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals,
                                          parValorPerDefecte, parInfo);
}
