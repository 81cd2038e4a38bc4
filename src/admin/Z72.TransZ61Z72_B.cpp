#include "Z72.TransZ61Z72_B.h"

#include "Z72.Util.Clau.h"
#include "Z72.Util.Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

QString Valor(const QStringList& parLinies, int parIndex, const QString& parPrefix)
{
    if (parIndex >= parLinies.size() || !parLinies.at(parIndex).startsWith(parPrefix))
        return QString();
    return parLinies.at(parIndex).mid(parPrefix.size()).trimmed();
}

}  // namespace

QStringList ArgumentsConversioEmpresaZ61(const tZ72ConversioZ61Parametres& p)
{
    const QStringList servidor = p.IPServidor.split(QChar(1));
    const auto camp = [&servidor](int i) { return i < servidor.size() ? servidor.at(i) : QString(); };
    QStringList a;
    a << QStringLiteral("-f") + p.FitxerResultat;
    a << QStringLiteral("-s") + camp(0) << QStringLiteral("-u") + camp(1)
      << QStringLiteral("-p") + TransformaClauServidor(camp(2));
    a << QStringLiteral("-e") + (p.MySQL ? QStringLiteral("mysql") : QStringLiteral("firebird"));
    if (!p.MySQL)
        a << QStringLiteral("-d") + p.DiscEmpreses;
    if (p.Idioma == 2)
        a << QStringLiteral("-icat");
    const auto posicio = [&a](const char* nom, int valor) {
        if (valor != -1)
            a << QString::fromLatin1(nom) + QString::number(valor);
    };
    posicio("-x", p.Esquerra);
    posicio("-y", p.Dalt);
    posicio("-w", p.Ample);
    posicio("-h", p.Alt);
    for (const QString& arg : p.ArgumentsPrograma) {
        const QString m = arg.trimmed().toUpper();
        if (m == QLatin1String("/SSL") || m == QLatin1String("-SSL")) {
            a << QStringLiteral("/SSL");
            break;
        }
    }
    for (const QString& e : p.Extra)
        if (!e.isEmpty())
            a << e;
    return a;
}

QStringList ArgumentsConversioFormatZ61(const QString& parIfr, const QString& parDocIfr)
{
    return {QStringLiteral("-transifr") + parIfr, QStringLiteral("-f") + parDocIfr};
}

bool LlegeixResultatConversioZ61(const QStringList& parLinies, QString& parExercici, QString& parNumEmpresa)
{
    if (parLinies.size() < 2)
        return false;
    const QString exercici = Valor(parLinies, 0, QStringLiteral("EJERCICIO="));
    const QString numero = Valor(parLinies, 1, QStringLiteral("EMPRESA="));
    bool okE = false;
    bool okN = false;
    const int e = exercici.toInt(&okE);
    const int n = numero.toInt(&okN);
    if (!okE || !okN || e <= 0 || n < 0)
        return false;
    parExercici = QString::number(e);
    parNumEmpresa = QString::number(n);
    return true;
}

QString FitxerConfiguracioConversor()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\SERVICIOS.INI"));
}

QString ProgramaConversorZ61()
{
    QSettings ini(FitxerConfiguracioConversor(), QSettings::IniFormat);
    return ini.value(QStringLiteral("conversor/programa")).toString().trimmed();
}

tZ72ResultatConversor ExecutaProgramaIEspera(const QString& parFitxer, const QStringList& parParametres,
                                             const std::function<void()>& parEspera)
{
    if (parFitxer.trimmed().isEmpty())
        return rcSenseConfigurar;
    const QFileInfo info(parFitxer);
    // Only the configured absolute path: a bare name would be looked up along the search path.
    if (!info.isAbsolute() || !info.isFile())
        return rcNoExisteix;
    QProcess proces;
    proces.setProgram(info.absoluteFilePath());
    proces.setArguments(parParametres);
    proces.setWorkingDirectory(info.absolutePath());
    proces.setProcessChannelMode(QProcess::ForwardedChannels);
    proces.start();
    if (!proces.waitForStarted(10000))
        return rcNoIniciat;
    while (!proces.waitForFinished(50)) {
        if (proces.state() == QProcess::NotRunning)
            break;
        if (parEspera)
            parEspera();
    }
    return rcAcabat;
}
