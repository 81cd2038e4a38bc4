#include "Z72.Operacions.ServeisiEines.TeamViewer.h"

#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTextStream>

namespace {

constexpr int kTextProcessant = 111;
constexpr int kTextIniciantAssistencia = 1273;
constexpr int kTextSenseConfigurar = 1274;
constexpr int kTextNoExisteix = 1275;
constexpr int kTextNoExecutable = 1276;
constexpr int kTextNoIniciat = 1277;
constexpr int kTitolAssistencia = 1232;

// Reads "section/key" (both lower case) of a small INI file; a missing file reads as empty.
QHash<QString, QString> LlegeixIni(const QString& parFitxer)
{
    QHash<QString, QString> valors;
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return valors;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString seccio;
    QString linia;
    while (in.readLineInto(&linia)) {
        const QString t = linia.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            seccio = t.mid(1, t.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype igual = t.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        valors.insert(seccio + QLatin1Char('/') + t.left(igual).trimmed().toLower(), t.mid(igual + 1).trimmed());
    }
    return valors;
}

QString Valor(const QHash<QString, QString>& parValors, const char* parClau, const QString& parDefecte)
{
    const QString v = parValors.value(QLatin1String(parClau));
    return v.isEmpty() ? parDefecte : v;
}

QString Text(int parId, const QString& parDefecte)
{
    return tZ72TextosFinestra::Text(parId, parDefecte);
}

}  // namespace

QString FitxerConfiguracioServeis()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\SERVICIOS.INI"));
}

tZ72AdrecesFabricant LlegeixAdrecesFabricant()
{
    // The support addresses are the installation's own: none is made up. Without them the windows say
    // that no contact is configured.
    const QHash<QString, QString> ini = LlegeixIni(FitxerConfiguracioServeis());
    tZ72AdrecesFabricant a;
    a.Fabricant = Valor(ini, "fabricante/nombre", QStringLiteral("QUORVA"));
    a.CorreuAssistencia = Valor(ini, "fabricante/correo", QString());
    a.CorreuAssistencia48H = Valor(ini, "fabricante/correo48h", QString());
    a.CorreuSuggeriments = Valor(ini, "fabricante/sugerencias", QString());
    a.Web = Valor(ini, "fabricante/web", QString());
    a.XarxaSocial = Valor(ini, "fabricante/redsocial", QString());
    while (a.Web.endsWith(QLatin1Char('/')))
        a.Web.chop(1);
    return a;
}

QString ProgramaAssistenciaRemota()
{
    return LlegeixIni(FitxerConfiguracioServeis()).value(QStringLiteral("asistencia/programa"));
}

tZ72ResultatAssistencia IniciaProgramaAssistencia(const QString& parPrograma)
{
    if (parPrograma.trimmed().isEmpty())
        return raSenseConfigurar;
    const QFileInfo info(parPrograma);
    // A relative name would be looked up along the search path: only a full path is started.
    if (!info.isAbsolute() || !info.exists())
        return raNoExisteix;
    if (!info.isFile() || !info.isExecutable())
        return raNoExecutable;
    // Straight to the program with an empty argument list: no shell reads the path.
    if (!QProcess::startDetached(info.absoluteFilePath(), QStringList(), info.absolutePath()))
        return raNoIniciat;
    return raIniciat;
}

QString TextResultatAssistencia(tZ72ResultatAssistencia parResultat, const QString& parPrograma)
{
    QString t;
    switch (parResultat) {
    case raIniciat:
        return QString();
    case raSenseConfigurar:
        t = Text(kTextSenseConfigurar,
                 QStringLiteral("No hay ningún programa de asistencia remota configurado. Indique su ruta en la "
                                "clave \"programa\" de la sección [asistencia] del fichero %s."));
        return t.replace(QLatin1String("%s"), FitxerConfiguracioServeis());
    case raNoExisteix:
        t = Text(kTextNoExisteix, QStringLiteral("No se encuentra el programa de asistencia remota: %s"));
        break;
    case raNoExecutable:
        t = Text(kTextNoExecutable, QStringLiteral("El programa de asistencia remota no es un fichero ejecutable: %s"));
        break;
    case raNoIniciat:
        t = Text(kTextNoIniciat, QStringLiteral("No se ha podido iniciar el programa de asistencia remota: %s"));
        break;
    }
    return t.replace(QLatin1String("%s"), parPrograma);
}

tZ72ResultatAssistencia ExecutaAssistenciaRemota()
{
    const QString programa = ProgramaAssistenciaRemota();
    tZ72ResultatAssistencia resultat = raSenseConfigurar;
    ExecutaOperacioEnProces(kTextProcessant,
                            Text(kTextIniciantAssistencia, QStringLiteral("Iniciando la asistencia remota...")),
                            false, [&] { resultat = IniciaProgramaAssistencia(programa); });
    if (resultat != raIniciat)
        MostraMissatge(TextResultatAssistencia(resultat, programa), mtWarning, mbOK, kTitolAssistencia,
                       Text(kTitolAssistencia, QStringLiteral("Asistencia personalizada")), bdAceptar);
    return resultat;
}
