#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"

#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Corrector.Motor.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QSettings>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

QString DataMinimaAssistenciaRemota;

namespace {

QString gProgramaActualitzacio;

QString SenseBlancs(const QString& t)
{
    return QString(t).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Delphi's zero date, which the installation rows start with.
const QDate kDataZero(1899, 12, 30);

bool EsDataZero(const QDate& d)
{
    return !d.isValid() || d <= QDate(1900, 1, 1);
}

QDate DataDeValor(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    const QDate d = dt.isValid() ? dt.date() : v.toDate();
    return EsDataZero(d) ? QDate() : d;
}

}  // namespace

QString ParametresActualitzacioPrograma(int parMode, const QString& parPrograma, const QString& parDescripcio,
                                        const QString& parCodiProducte, const QString& parInstalador, int parIdioma,
                                        const QString& parDataCompilacio)
{
    QString p = QStringLiteral(" -oF ");
    if (parMode == kModeActualitzacioMostrada)
        p += QStringLiteral("-s");
    else if (parMode == kModeActualitzacioSilenciosa)
        p += QStringLiteral("-s0");
    const QStringList d = parDataCompilacio.split(QLatin1Char('/'));
    const QString yymmdd = d.size() == 3 ? d.at(2) + d.at(1) + d.at(0) : QString();
    p += QStringLiteral(" -d") + SenseBlancs(parDescripcio) + QStringLiteral(" -x") + parPrograma
         + QStringLiteral(".EXE ") + QStringLiteral("-i") + parInstalador.trimmed() + QStringLiteral(" -l")
         + QString::number(parIdioma) + QStringLiteral(" -z") + parCodiProducte + QStringLiteral(" -v") + yymmdd;
    return p;
}

QString ParametresInstalacioModul(const QString& parNom, const QString& parDescripcio, const QString& parInstalador,
                                  int parIdioma)
{
    QString p = QStringLiteral("-oE -s -x") + SenseBlancs(parNom) + QStringLiteral(" -d") + SenseBlancs(parDescripcio)
                + QStringLiteral(" -l") + QString::number(parIdioma) + QStringLiteral(" -i") + parInstalador;
    if (parNom.left(9).toUpper() == QLatin1String("WIMBLUX20"))
        p += QStringLiteral(" -h1");
    return p;
}

void SetProgramaActualitzacio(const QString& parPrograma)
{
    gProgramaActualitzacio = parPrograma;
}

QStringList ArgumentsExecucioActualitzacio(const QString& parParametres)
{
    return {QStringLiteral("--home"), InstallRoot(),
            QStringLiteral("/actualiza:") + CodificaParametresActualitzacio(parParametres)};
}

bool IniciaExecucioActualitzacio(const QString& parParametres)
{
    const QString programa =
        gProgramaActualitzacio.isEmpty() ? QCoreApplication::applicationFilePath() : gProgramaActualitzacio;
    return QProcess::startDetached(programa, ArgumentsExecucioActualitzacio(parParametres),
                                   QFileInfo(programa).absolutePath());
}

bool ExecutaActualitzacioPrograma(int parMode, const QString& parPrograma, const QString& parDescripcio,
                                  const QString& parCodiProducte, const QString& parInstalador, int parIdioma)
{
    if (parInstalador.trimmed().isEmpty())
        return false;
    const QString data = ExisteixGLOB() ? GLOB().DataCompilacioPrograma : QString();
    return IniciaExecucioActualitzacio(ParametresActualitzacioPrograma(parMode, parPrograma, parDescripcio,
                                                                       parCodiProducte, parInstalador, parIdioma,
                                                                       data));
}

bool ExecutaInstalacioModul(const QString& parNom, const QString& parDescripcio, const QString& parInstalador,
                            int parIdioma)
{
    return IniciaExecucioActualitzacio(ParametresInstalacioModul(parNom, parDescripcio, parInstalador, parIdioma));
}

// ---- Add-on modules ----------------------------------------------------------------------

QDate DonaDataFitxer(const QString& parPath)
{
    const QFileInfo f(parPath);
    return f.exists() ? f.lastModified().date() : QDate();
}

tZ72EntornModuls EntornModulsActual()
{
    tZ72EntornModuls e;
    e.DiccionariInstallat = DiccionariInstallat(1);
    e.EinaSignatura = tZ72Autofirma::RutaEina();
    QSettings ini(LocalPath(QStringLiteral("C:\\TOVRANE\\SERVICIOS.INI")), QSettings::IniFormat);
    e.ProgramaAssistencia = ini.value(QStringLiteral("asistencia/programa")).toString().trimmed();
    e.ProgramaJava = ini.value(QStringLiteral("programas/java")).toString().trimmed();
    e.CarpetaArrel = InstallRoot();
    return e;
}

QString DonaVersioJava(const QString& parExecutable)
{
    QString exe = parExecutable.trimmed();
    if (exe.startsWith(QLatin1Char('"')))
        exe.remove(0, 1);
    if (exe.isEmpty() || !QFileInfo::exists(exe))
        return {};
    QDir d = QFileInfo(exe).absoluteDir();
    d.cdUp();
    const QString carpeta = d.dirName().toUpper();
    if (carpeta.startsWith(QLatin1String("J2RE")))
        return carpeta.mid(4);
    if (carpeta.startsWith(QLatin1String("JRE")))
        return carpeta.mid(3);
    return QStringLiteral("Z");
}

QList<tZ72ModulNecessari> ModulsQueFalten(int parFlags, const tZ72EntornModuls& parEntorn, int parIdioma)
{
    const bool ca = parIdioma == 2;
    auto tx = [ca](const char* es, const char* cat) { return QString::fromUtf8(ca ? cat : es); };
    QList<tZ72ModulNecessari> r;
    auto afegeix = [&r](int bit, const QString& codi, const QString& linia, const QString& descripcio) {
        r.append({bit, codi, linia, descripcio});
    };
    auto abansDe = [](const QString& path, const QDate& data) {
        const QDate d = path.isEmpty() ? QDate() : DonaDataFitxer(path);
        return !d.isValid() || d < data;
    };
    // Remote assistance is examined only when the dictionaries are not asked for.
    if ((parFlags & 1) && !(parFlags & 2)) {
        const QDate minima = QDate::fromString(DataMinimaAssistenciaRemota, QStringLiteral("yyyyMMdd"));
        const QDate d = parEntorn.ProgramaAssistencia.isEmpty() ? QDate() : DonaDataFitxer(parEntorn.ProgramaAssistencia);
        if (!d.isValid() || (minima.isValid() && d < minima)) {
            const QString linia = tx("VENKO - Módulo Asistencia Personalizada", "VENKO - Mòdul Assistència Personalitzada");
            afegeix(0, QStringLiteral("MR01"), linia, linia.section(QStringLiteral(" - "), 1));
        }
    }
    if ((parFlags & 2) && !parEntorn.DiccionariInstallat)
        afegeix(1, QStringLiteral("MD07"),
                tx("PLUDE - Diccionarios Verificación Ortográfica", "PLUDE - Diccionaris Verificació Ortogràfica"),
                QStringLiteral("Verificación Ortográfica"));
    if (parFlags & 4) {
        const QString versio = DonaVersioJava(parEntorn.ProgramaJava);
        if (versio.isEmpty() || versio < QLatin1String("1.6")) {
            const QString linia = tx("JAVA_1_6 - Intérprete de JAVA Versión 6", "JAVA_1_6 - Intèrpret de JAVA Versió 6");
            afegeix(2, QStringLiteral("MR00"), linia, linia.section(QStringLiteral(" - "), 1));
        }
    }
    if ((parFlags & 16) && abansDe(parEntorn.EinaSignatura, QDate(2018, 1, 11))) {
        const QString linia =
            tx("KDFac_e - Módulo de Firmado para Facturae", "KDFac_e - Mòdul de Signatura per a Facturae");
        afegeix(4, QStringLiteral("MD11"), linia, linia.section(QStringLiteral(" - "), 1));
    }
    // Bit 5, secure sending: the TLS library is part of the program, never missing.
    for (int b = 6; b <= 30; ++b) {
        if (!(parFlags & (1 << b)))
            continue;
        const QString any = QString::number(2010 + b);
        if (!QFileInfo::exists(QDir(parEntorn.CarpetaArrel).filePath(QStringLiteral("WIMBLUX") + any + QStringLiteral(".EXE")))) {
            const QString linia = QStringLiteral("WIMBLUX") + any + QStringLiteral(" - ") + tx("Declaraciones ", "Declaracions ") + any;
            afegeix(b, QStringLiteral("WLB") + any, linia, linia);
        }
        break;
    }
    return r;
}

QStringList FilesDialegModuls(const QList<tZ72ModulNecessari>& parModuls, const std::function<QString(int)>& parText)
{
    QStringList files;
    files << parText(3601);
    if (parModuls.size() == 1) {
        const tZ72ModulNecessari& m = parModuls.first();
        files << (m.Codi.startsWith(QLatin1String("WLB")) ? parText(3605).arg(m.Codi.mid(3, 4))
                                                          : parText(3603).arg(m.Descripcio));
    } else {
        files << parText(3602);
    }
    for (const tZ72ModulNecessari& m : parModuls)
        files << QStringLiteral("      {b}- ") + m.Linia + QStringLiteral("{n}");
    files << parText(3604);
    return files;
}

// ---- Installer distribution and the start-up check --------------------------------------

QString HostServidorDades(const QString& parIPServidor)
{
    QString s = parIPServidor.section(QChar(1), 0, 0).trimmed();
    if (s.contains(QLatin1Char('%')))
        s = s.section(QLatin1Char('%'), -1);
    if (s.contains(QLatin1Char('#')))
        s = s.section(QLatin1Char('#'), -1);
    s = s.section(QLatin1Char('/'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    return s.isEmpty() ? QStringLiteral("127.0.0.1") : s;
}

bool EsServidorXarxaLocal(const QString& parHost, bool& parLoopback)
{
    parLoopback = false;
    QHostAddress adreca(parHost);
    if (adreca.isNull()) {
        const QHostInfo info = QHostInfo::fromName(parHost);
        for (const QHostAddress& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                adreca = a;
                break;
            }
    }
    if (adreca.isNull() || adreca.protocol() != QAbstractSocket::IPv4Protocol || adreca == QHostAddress::AnyIPv4)
        return false;
    if (adreca.toString() == QLatin1String("127.0.0.1")) {
        parLoopback = true;
        return true;
    }
    const quint32 servidor = adreca.toIPv4Address();
    ifaddrs* llista = nullptr;
    if (getifaddrs(&llista) != 0)
        return false;
    bool local = false;
    for (ifaddrs* i = llista; i && !local; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET)
            continue;
        const quint32 a = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        const quint32 m = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        local = (a & m) == (servidor & m);
    }
    freeifaddrs(llista);
    return local;
}

QDate DonaDataInstaladorServidor(dal::Connection& parInstal)
{
    QDate d;
    {
        dal::Query q(parInstal, QStringLiteral("SELECT I_F_INSEXE FROM INSTAL WHERE I_ID = 1"));
        if (q.Open() && !q.Eof())
            d = DataDeValor(q.Value(0));
    }
    parInstal.Commit();
    return d;
}

bool CopiaInstaladorAServidor(dal::Connection& parInstal, const QString& parInstalador)
{
    if (!ObreInstaladorAmbMarca(parInstalador))
        return false;
    QFile f(parInstalador), fs(FitxerSignatura(parInstalador));
    if (!f.open(QIODevice::ReadOnly) || !fs.open(QIODevice::ReadOnly))
        return false;
    QByteArray signatura = fs.read(4096);
    if (signatura.size() != 64)
        signatura = QByteArray::fromBase64(signatura.trimmed());
    if (signatura.size() != 64)
        return false;
    // The signature first, then the installer, as text the engines keep unchanged.
    const QByteArray contingut = (signatura + f.readAll()).toBase64();
    dal::Query q(parInstal, QStringLiteral("UPDATE INSTAL SET I_F_INSEXE = I_F_PROG, I_INSEXE = :INSEXE WHERE I_ID = 1"));
    q.SetParam(QStringLiteral("INSEXE"), QString::fromLatin1(contingut));
    if (!q.Exec()) {
        parInstal.Rollback();
        return false;
    }
    return parInstal.Commit();
}

bool CopiaInstaladorDeServidor(dal::Connection& parInstal, const QString& parInstalador)
{
    QByteArray contingut;
    {
        dal::Query q(parInstal, QStringLiteral("SELECT I_INSEXE FROM INSTAL WHERE I_ID = 1"));
        if (q.Open() && !q.Eof() && !q.IsNull(0))
            contingut = QByteArray::fromBase64(q.Value(0).toString().toLatin1());
    }
    parInstal.Commit();
    if (contingut.size() <= 64)
        return false;
    QDir().mkpath(QFileInfo(parInstalador).absolutePath());
    QFile f(parInstalador), fs(FitxerSignatura(parInstalador));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !fs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    fs.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const bool ok = fs.write(contingut.left(64)) == 64 && f.write(contingut.mid(64)) == contingut.size() - 64;
    f.close();
    fs.close();
    if (ok)
        if (const auto marca = ObreInstaladorAmbMarca(parInstalador); marca && marca->Data().isValid()) {
            QFile dataFitxer(parInstalador);
            if (dataFitxer.open(QIODevice::ReadWrite))
                dataFitxer.setFileTime(marca->Data(), QFileDevice::FileModificationTime);
        }
    return ok;
}

QDate DataCompilacio(const QString& parDataCompilacio)
{
    const QStringList p = parDataCompilacio.split(QLatin1Char('/'));
    if (p.size() != 3)
        return {};
    return QDate(2000 + p.at(2).toInt(), p.at(1).toInt(), p.at(0).toInt());
}

namespace {

bool LlegeixInstal(dal::Connection& c, QDate& parDataPrograma, QDate& parDataInstalador)
{
    for (int intent = 0; intent < 2; ++intent) {
        bool hiHa = false, llegit = false;
        {
            dal::Query q(c, QStringLiteral("SELECT I_F_PROG, I_F_INSEXE FROM INSTAL WHERE I_ID = 1"));
            if (q.Open()) {
                llegit = true;
                if (!q.Eof()) {
                    hiHa = true;
                    parDataPrograma = DataDeValor(q.Value(0));
                    parDataInstalador = DataDeValor(q.Value(1));
                }
            }
        }
        c.Commit();
        if (!llegit)
            return false;
        if (hiHa)
            return true;
        // A new site: the row with zero dates.
        dal::Query ins(c, QStringLiteral("INSERT INTO INSTAL (I_ID, I_F_PROG, I_F_INSEXE) VALUES (1, :P, :I)"));
        ins.SetParam(QStringLiteral("P"), QDateTime(kDataZero, QTime(0, 0)));
        ins.SetParam(QStringLiteral("I"), QDateTime(kDataZero, QTime(0, 0)));
        if (ins.Exec())
            c.Commit();
        else
            c.Rollback();
    }
    return false;
}

}  // namespace

tZ72ResultatVersio ComprovaVersioInstaladaBD(dal::Connection& parInstal, const tZ72EntornVersio& e)
{
    tZ72ResultatVersio r;
    QDate prog, instalador;
    if (!parInstal.Connected() || !LlegeixInstal(parInstal, prog, instalador))
        return r;
    const QDate d = e.DataPrograma;
    bool loopback = false;
    const bool local = EsServidorXarxaLocal(e.HostServidor, loopback);
    const bool fbLoopback = e.EsFirebird && loopback;
    const auto marca = ObreInstaladorAmbMarca(e.Instalador);
    const tZ72ResultatSignatura signatura =
        marca ? VerificaSignaturaInstalador(e.Instalador, e.ClauPublica) : rsSenseInstalador;
    const bool instaladorValid = marca && signatura == rsCorrecta;
    const QDate dataMarca = marca ? marca->Data().date() : QDate();
    auto executa = [&e](const QString& path) {
        return e.ExecutaInstalador ? e.ExecutaInstalador(path)
                                   : ExecutaInstaladorVerificat(path, {QStringLiteral("/RUN")}, e.ClauPublica);
    };

    const auto copia = [&e](int parText, const std::function<bool()>& parCopia) {
        return e.ExecutaCopia ? e.ExecutaCopia(parText, parCopia) : parCopia();
    };
    if (!prog.isValid() || d >= prog) {
        // Only a workstation whose own signed installer carries its compile date raises the
        // site's date: a wrong clock or an unsigned build cannot send the others to update.
        if ((!prog.isValid() || d > prog) && instaladorValid && dataMarca == d) {
            dal::Query q(parInstal, QStringLiteral("UPDATE INSTAL SET I_F_PROG = :P WHERE I_ID = 1"));
            q.SetParam(QStringLiteral("P"), QDateTime(d, QTime(0, 0)));
            if (q.Exec() && parInstal.Commit()) {
                r.Accio = avRegistraData;
                const QDate t = fbLoopback ? QDate() : instalador;
                if (local && !fbLoopback && (!t.isValid() || d > t)) {
                    if (e.AmagaSplash)
                        e.AmagaSplash();
                    if (copia(kTextCopiaInstaladorAServidor,
                              [&] { return CopiaInstaladorAServidor(parInstal, e.Instalador); }))
                        r.Accio = avPujaInstalador;
                }
            } else {
                parInstal.Rollback();
            }
        }
    } else {
        r.Continua = false;
        if (e.AmagaSplash)
            e.AmagaSplash();
        if (instaladorValid && dataMarca >= prog) {
            r.Accio = avInstaladorLocal;
            if (e.PreguntaActualitzar && e.PreguntaActualitzar(false)) {
                r.InstalacioIniciada = true;
                executa(e.Instalador);
            }
        } else {
            const QDate t = fbLoopback ? QDate() : instalador;
            if (!local || !t.isValid() || prog > t || fbLoopback) {
                r.Accio = avDescarregaInternet;
                if (e.PreguntaActualitzar && e.PreguntaActualitzar(true)) {
                    r.InstalacioIniciada = true;
                    if (e.ActualitzaDesDeInternet)
                        e.ActualitzaDesDeInternet();
                }
            } else {
                r.Accio = avInstaladorServidor;
                if (e.PreguntaActualitzar && e.PreguntaActualitzar(false)) {
                    r.InstalacioIniciada = true;
                    copia(kTextCopiaInstaladorDeServidor,
                          [&] { return CopiaInstaladorDeServidor(parInstal, e.Instalador); });
                    const tZ72ResultatSignatura s = VerificaSignaturaInstalador(e.Instalador, e.ClauPublica);
                    if (s != rsCorrecta) {
                        r.Motiu = TextResultatSignatura(s, 0);
                        if (e.Avisa)
                            e.Avisa(r.Motiu);
                    } else {
                        executa(e.Instalador);
                    }
                }
            }
        }
    }

    if (r.Continua && e.ComprovacioPeriodica) {
        // The periodic quiet check: its date moves only when it runs, so a site that starts
        // every day still gets it every interval.
        tZ72ConfiguracioActualitzacio config;
        if (LlegeixConfiguracioActualitzacio(config, &parInstal)) {
            if (!config.UltimaComprovacio.isValid()
                || e.Avui > config.UltimaComprovacio.addDays(1 + config.Interval)) {
                r.Periodica = true;
                e.ComprovacioPeriodica();
                config.UltimaComprovacio = e.Avui;
                GravaConfiguracioActualitzacio(config, &parInstal);
            }
        }
    }
    return r;
}
