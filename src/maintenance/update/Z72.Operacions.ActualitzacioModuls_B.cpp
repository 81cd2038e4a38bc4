#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <memory>

namespace {

int ValorHex(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString Hex2(int v)
{
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString TextActualitzacio(const char* parCastella, const char* parCatala, int parIdioma)
{
    return QString::fromUtf8(parIdioma == 1 ? parCatala : parCastella);
}

bool tZ72ParametresActualitzacio::Valids() const
{
    switch (GOperacio) {
    case topDownloadPrograma:
        return TeDescripcio && TeExecutable && TeInstalador;
    case topDownloadModul:
        return TeDescripcio && TeInstalador;
    case topCap:
        break;
    }
    return false;
}

bool LlegeixParametresActualitzacio(const QString& parText, tZ72ParametresActualitzacio& parParametres)
{
    parParametres = tZ72ParametresActualitzacio();
    tZ72ParametresActualitzacio& p = parParametres;
    for (const QString& token : parText.split(QLatin1Char(' '))) {
        if (token.isEmpty())
            continue;
        if (token.at(0) != QLatin1Char('-') && token.at(0) != QLatin1Char('/'))
            break;
        if (token.size() < 2)
            continue;
        const QChar lletra = token.at(1).toLower();
        const QString valor = token.mid(2, 1000);
        switch (lletra.unicode()) {
        case 'o':
            p.GOperacio = valor == QLatin1String("E")   ? topDownloadModul
                          : valor == QLatin1String("F") ? topDownloadPrograma
                                                        : topCap;
            break;
        case 's':
            p.GShow = valor != QLatin1String("0");
            p.GSilencios = !p.GShow;
            break;
        case 'd':
            p.GDescProg = QString(valor).replace(QLatin1Char('_'), QLatin1Char(' '));
            p.TeDescripcio = true;
            break;
        case 'x':
            p.GNomProgEXE = valor;
            p.TeExecutable = true;
            break;
        case 'i':
            p.GNomInst = valor;
            p.TeInstalador = true;
            break;
        case 'l':
            p.GIdioma = valor.startsWith(QLatin1Char('2')) ? 1 : 0;
            break;
        case 'v':
            p.GDataProg = valor;
            break;
        case 'z':
            p.GLProg2 = valor;
            break;
        case 'h':
            p.EsHistoric = valor == QLatin1String("1");
            break;
        default:
            break;
        }
    }
    return p.Valids();
}

QString CodificaParametresActualitzacio(const QString& parText, int parDia, int parClau)
{
    const int clau = parClau < 0 ? int(QRandomGenerator::global()->bounded(256)) : (parClau & 0xFF);
    QString r = Hex2(clau);
    for (const QChar c : parText)
        r += Hex2(clau + c.unicode() + parDia);
    return r;
}

QString DescodificaParametresActualitzacio(const QString& parText, int parDia)
{
    if (parText.size() < 2 || parText.size() % 2 != 0)
        return {};
    QList<int> valors;
    for (qsizetype i = 0; i < parText.size(); i += 2) {
        const int a = ValorHex(parText.at(i)), b = ValorHex(parText.at(i + 1));
        if (a < 0 || b < 0)
            return {};
        valors << a * 16 + b;
    }
    const int clau = valors.at(0);
    QString r;
    for (qsizetype i = 1; i < valors.size(); ++i)
        r += QChar(ushort(((valors.at(i) - parDia - clau) % 256 + 256) % 256));
    return r;
}

QString BuscaParametresActualitzacio(const QStringList& parArguments)
{
    for (const QString& a : parArguments)
        if (a.left(11).toLower() == QLatin1String("/actualiza:"))
            return a.mid(11);
    return {};
}

QString CodificaConsultaActualitzacio(const QString& parConsulta, QChar parLletra)
{
    const QChar lletra = parLletra.isNull() ? QChar(ushort('A' + QRandomGenerator::global()->bounded(24))) : parLletra;
    const QString text = parConsulta + QStringLiteral("&rnd=") + lletra;
    int clau = lletra.unicode() & 0xFF;
    QString r;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        r += Hex2((text.at(i).unicode() & 0xFF) ^ clau);
        clau = (clau + kPasConsultaActualitzacio) % 256;
    }
    r += Hex2(lletra.unicode());
    return r;
}

QString DescodificaConsultaActualitzacio(const QString& parText)
{
    if (parText.size() < 2 || parText.size() % 2 != 0)
        return {};
    QList<int> v;
    for (qsizetype i = 0; i < parText.size(); i += 2) {
        const int a = ValorHex(parText.at(i)), b = ValorHex(parText.at(i + 1));
        if (a < 0 || b < 0)
            return {};
        v << a * 16 + b;
    }
    int clau = v.last();
    QString r;
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        r += QChar(ushort(v.at(i) ^ clau));
        clau = (clau + kPasConsultaActualitzacio) % 256;
    }
    return r + QChar(ushort(v.last()));
}

QString CodiRespostaActualitzacio(const QString& parResposta)
{
    if (parResposta.left(8) == QLatin1String("#Q8#999#"))
        return parResposta.left(8);
    return parResposta.left(7);
}

bool EsNomFitxerSimple(const QString& parNom)
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_.\\-]{1,120}\\z"));
    return re.match(parNom).hasMatch() && !parNom.contains(QLatin1String("..")) && !parNom.startsWith(QLatin1Char('.'));
}

namespace {

QString SenseExtensio(const QString& parNom)
{
    const qsizetype punt = parNom.lastIndexOf(QLatin1Char('.'));
    return punt > 0 ? parNom.left(punt) : parNom;
}

}  // namespace

std::optional<tZ72RespostaRevisio> ParsejaRespostaRevisio(const QString& parResposta)
{
    const QStringList camps = parResposta.mid(7).split(QLatin1Char('#'));
    if (camps.size() < 8)
        return std::nullopt;
    tZ72RespostaRevisio r;
    quint32 data = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint b = camps.at(i).trimmed().toUInt(&ok);
        if (!ok || b > 255)
            return std::nullopt;
        data |= quint32(b) << (8 * i);
    }
    r.NovaData = data;
    r.MostrarCorrecciones = camps.at(4) == QLatin1String("S");
    r.MostrarMejoras = camps.at(5) == QLatin1String("S");
    // Names the service gives are used as file and page names: plain names only.
    if (!EsNomFitxerSimple(camps.at(6)) || (!camps.at(7).isEmpty() && !EsNomFitxerSimple(camps.at(7))))
        return std::nullopt;
    r.GNomInstReal = SenseExtensio(camps.at(6));
    r.GNomTexte = camps.at(7);
    return r;
}

QString ParsejaRespostaModul(const QString& parResposta)
{
    const QString nom = parResposta.mid(7).section(QLatin1Char('#'), 0, 0);
    return EsNomFitxerSimple(nom) ? SenseExtensio(nom) : QString();
}

QDateTime DataHoraDOS(quint32 parValor)
{
    const quint32 d = parValor >> 16, t = parValor & 0xFFFF;
    const QDate data(int(d >> 9) + 1980, int((d >> 5) & 0x0F), int(d & 0x1F));
    if (!data.isValid())
        return {};
    QTime hora(int(t >> 11), int((t >> 5) & 0x3F), int((t & 0x1F) * 2));
    if (!hora.isValid())
        hora = QTime(0, 0);
    return QDateTime(data, hora);
}

quint32 ValorDataHoraDOS(const QDateTime& parData)
{
    const QDate d = parData.date();
    const QTime t = parData.time();
    const quint32 dw = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 tw = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return dw << 16 | tw;
}

QDate DataNotaInformativa(const QString& parNomTexte)
{
    if (parNomTexte.size() != 11)
        return {};
    return QDate::fromString(parNomTexte.mid(3, 8), QStringLiteral("yyyyMMdd"));
}

std::optional<qint64> SegonsRestants(qint64 parMilisegonsTranscorreguts, qint64 parMaxim, qint64 parPosicio)
{
    if (parMaxim <= 0 || parPosicio <= 0)
        return std::nullopt;
    const qint64 resta = qMax<qint64>(0, parMaxim - parPosicio);
    return parMilisegonsTranscorreguts * resta / parPosicio / 1000 + 1;
}

QString TextTempsRestant(qint64 parSegons, int parIdioma)
{
    const qint64 hores = parSegons / 3600, minuts = parSegons % 3600 / 60, segons = parSegons % 60;
    QString t;
    if (hores != 0)
        t = hores == 1 ? QStringLiteral("1 hora")
                       : QString::number(hores) + TextActualitzacio(" horas", " hores", parIdioma);
    if (!t.isEmpty() || minuts != 0)
        t += minuts == 1 ? TextActualitzacio(" 1 minuto", " 1 minut", parIdioma)
                         : u' ' + QString::number(minuts) + TextActualitzacio(" minutos", " minuts", parIdioma);
    if (segons > 1)
        t += u' ' + QString::number(segons) + TextActualitzacio(" segundos", " segons", parIdioma);
    else if (segons == 1)
        t += TextActualitzacio(" 1 segundo", " 1 segon", parIdioma);
    return t;
}

QString CarpetaDescarregaActualitzacio()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\Q8DOWNLOAD.TMP"));
}

QString FitxerHistorialActualitzacio()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\HISTEAN.TXT"));
}

QString FitxerProxyActualitzacio()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\PROXY.INI"));
}

QString CarpetaInstaladors()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\INSTAL"));
}

bool PreparaCarpetaDescarrega(QString* parError)
{
    const QString carpeta = CarpetaDescarregaActualitzacio();
    QDir d(carpeta);
    if (!d.exists() && !QDir().mkpath(carpeta)) {
        if (parError)
            *parError = carpeta;
        return false;
    }
    // Only this user reads what is downloaded here before it is checked and run.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(f.absoluteFilePath());
    return true;
}

bool GravaHistorial(const QString& parResposta, const QDate& parData)
{
    if (parResposta.trimmed().isEmpty())
        return false;
    QFile f(FitxerHistorialActualitzacio());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString registre = QStringLiteral("\r\nR_INT (") + parData.toString(QStringLiteral("dd/MM/yy"))
                             + QStringLiteral(") : ") + parResposta + QStringLiteral("\r\n\r\n");
    return f.write(registre.toLatin1()) > 0;
}

namespace {

const QString kDadesAssociadesProxy = QStringLiteral("PROXY.INI:proxy/clave");

}  // namespace

tZ72ConfiguracioProxy LlegeixConfiguracioProxy()
{
    tZ72ConfiguracioProxy p;
    const QString fitxer = FitxerProxyActualitzacio();
    if (!QFileInfo::exists(fitxer))
        return p;
    QSettings ini(fitxer, QSettings::IniFormat);
    p.Existeix = true;
    p.Servidor = ini.value(QStringLiteral("proxy/servidor")).toString().trimmed();
    p.Port = ini.value(QStringLiteral("proxy/port")).toString().trimmed().toInt();
    p.Usuari = ini.value(QStringLiteral("proxy/usuario")).toString().trimmed();
    const QString clau = ini.value(QStringLiteral("proxy/clave")).toString().trimmed();
    if (EsSecretXifrat(clau)) {
        p.Clau = DesxifraSecret(clau, kDadesAssociadesProxy);
    } else if (!clau.isEmpty()) {
        // A password written by hand stays in the file only until it is read once.
        p.Clau = clau;
        const QString xifrat = XifraSecret(clau, kDadesAssociadesProxy);
        if (!xifrat.isEmpty())
            ini.setValue(QStringLiteral("proxy/clave"), xifrat);
    }
    return p;
}

bool GravaConfiguracioProxy(const tZ72ConfiguracioProxy& parProxy)
{
    QSettings ini(FitxerProxyActualitzacio(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("proxy/servidor"), parProxy.Servidor);
    ini.setValue(QStringLiteral("proxy/port"), QString::number(parProxy.Port));
    ini.setValue(QStringLiteral("proxy/usuario"), parProxy.Usuari);
    const QString xifrat = parProxy.Clau.isEmpty() ? QString() : XifraSecret(parProxy.Clau, kDadesAssociadesProxy);
    if (!parProxy.Clau.isEmpty() && xifrat.isEmpty())
        return false;
    ini.setValue(QStringLiteral("proxy/clave"), xifrat);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

namespace {

// The installation database of the main context, or the caller's connection.
struct tConnexioInstal {
    std::unique_ptr<dal::Connection> propia;
    dal::Connection* c = nullptr;
    explicit tConnexioInstal(dal::Connection* parConnexio)
    {
        c = parConnexio;
        if (!c && ExisteixGLOB() && GLOB().ThreadPrincipal) {
            propia = GLOB().ThreadPrincipal->ObraBDInstalador();
            c = propia.get();
        }
    }
};

QDate DataDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.date() : v.toDate();
}

QVariant ValorData(const QDate& d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

}  // namespace

bool LlegeixConfiguracioActualitzacio(tZ72ConfiguracioActualitzacio& parConfig, dal::Connection* parConnexio)
{
    parConfig = tZ72ConfiguracioActualitzacio();
    tConnexioInstal ci(parConnexio);
    if (!ci.c || !ci.c->Connected())
        return false;
    bool ok = false;
    {
        dal::Query q(*ci.c, QStringLiteral("SELECT C_INTER, C_ULT_C, C_ULT_TXT FROM CONFIG WHERE C_ID = 1"));
        if (q.Open()) {
            ok = true;
            if (!q.Eof()) {
                if (!q.IsNull(0))
                    parConfig.Interval = q.Value(0).toInt();
                parConfig.UltimaComprovacio = DataDe(q.Value(1));
                parConfig.UltimText = DataDe(q.Value(2));
            }
        }
    }
    ci.c->Commit();
    return ok;
}

bool GravaConfiguracioActualitzacio(const tZ72ConfiguracioActualitzacio& parConfig, dal::Connection* parConnexio)
{
    tConnexioInstal ci(parConnexio);
    if (!ci.c || !ci.c->Connected())
        return false;
    dal::Connection& c = *ci.c;
    bool existeix = false;
    {
        dal::Query q(c, QStringLiteral("SELECT C_ID FROM CONFIG WHERE C_ID = 1"));
        existeix = q.Open() && !q.Eof();
    }
    if (!existeix) {
        dal::Query ins(c, QStringLiteral("INSERT INTO CONFIG (C_ID, C_ACTIVO) VALUES (1, 'S')"));
        if (!ins.Exec())
            c.Rollback();
        else
            c.Commit();
    }
    dal::Query upd(c, QStringLiteral("UPDATE CONFIG SET C_INTER = :INTER, C_ULT_C = :ULTC, C_ULT_TXT = :ULTTXT WHERE C_ID = 1"));
    upd.SetParam(QStringLiteral("INTER"), parConfig.Interval);
    upd.SetParam(QStringLiteral("ULTC"), ValorData(parConfig.UltimaComprovacio));
    upd.SetParam(QStringLiteral("ULTTXT"), ValorData(parConfig.UltimText));
    if (!upd.Exec()) {
        c.Rollback();
        return false;
    }
    return c.Commit();
}

tZ72ServeiActualitzacio LlegeixServeiActualitzacio()
{
    QSettings ini(LocalPath(QStringLiteral("C:\\TOVRANE\\SERVICIOS.INI")), QSettings::IniFormat);
    tZ72ServeiActualitzacio s;
    s.Adreca = ini.value(QStringLiteral("actualizaciones/servicio")).toString().trimmed();
    while (s.Adreca.endsWith(QLatin1Char('/')))
        s.Adreca.chop(1);
    s.ClauPublica = ini.value(QStringLiteral("actualizaciones/clave_publica")).toString().trimmed();
    if (!s.ClauPublica.isEmpty() && QFileInfo(s.ClauPublica).isRelative())
        s.ClauPublica = LocalPath(s.ClauPublica);
    return s;
}
