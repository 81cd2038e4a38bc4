#include "Z72.Core.ServerSettings.h"

#include "Z72.Util.Clau.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

namespace {

// Bounds of what a settings file may hold: a server name (host, "host/port" or address) and a user fit in
// 255 characters, the whole file in 64 KB.
constexpr qsizetype kMidaMaximaNomServidor = 255;
constexpr qsizetype kMidaMaximaClauServidor = 1024;
constexpr qint64 kMidaMaximaFitxer = 64 * 1024;

// A minimal INI file kept in memory: sections with their keys, in file order.
struct IniFile {
    QHash<QString, QHash<QString, QString>> sections;  // section and key in lower case
    QSet<QString> headers;                             // every section header read, in lower case

    // False with the reason when a file of that name is there but cannot be read as settings; a file
    // that is not there at all reads as empty.
    bool Load(const QString& fileName, QString& reason)
    {
        const QFileInfo info(fileName);
        if (!info.exists() && !info.isSymLink())
            return true;
        if (info.isDir()) {
            reason = QStringLiteral("hay una carpeta con ese nombre en lugar del fichero");
            return false;
        }
        if (info.exists() && !info.isFile()) {
            // A pipe or a device would block or never end.
            reason = QStringLiteral("no es un fichero normal");
            return false;
        }
        if (info.size() > kMidaMaximaFitxer) {
            reason = QStringLiteral("el fichero ocupa %1 bytes y el máximo es %2").arg(info.size()).arg(kMidaMaximaFitxer);
            return false;
        }
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            reason = f.errorString();
            return false;
        }
        const QByteArray bytes = f.read(kMidaMaximaFitxer + 1);
        // Settings are lines of text: a control character other than tab, line and page breaks
        // (a NUL among them) means that the file is something else, damaged or not settings at all.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes.at(i));
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) {
                reason = QStringLiteral("no es un fichero de texto (el byte %1 es el carácter de control %2)")
                             .arg(i + 1)
                             .arg(c);
                return false;
            }
        }
        QTextStream in(bytes);
        in.setEncoding(QStringConverter::Utf8);
        QString section;
        QString line;
        bool ambContingut = false;
        while (in.readLineInto(&line)) {
            const QString t = line.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
                continue;
            ambContingut = true;
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
                section = t.mid(1, t.size() - 2).trimmed().toLower();
                headers.insert(section);
                continue;
            }
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            sections[section].insert(t.left(eq).trimmed().toLower(), t.mid(eq + 1));
        }
        // A file that says something, but nothing in a section the program reads, is not these
        // settings: taking it for none would start a new installation apart from the site's server.
        if (ambContingut && !ConeixAlgunaSeccio()) {
            reason = QStringLiteral("no tiene ninguna sección que el programa conozca ([servidor])");
            return false;
        }
        return true;
    }

    // Whether a section the program reads is there: "servidor", or a numbered "servidorN".
    bool ConeixAlgunaSeccio() const
    {
        for (const QString& nom : headers) {
            if (nom == QLatin1String("servidor"))
                return true;
            if (nom.startsWith(QLatin1String("servidor"))) {
                bool numero = false;
                nom.mid(8).toInt(&numero);
                if (numero)
                    return true;
            }
        }
        return false;
    }

    QString Value(const QString& section, const QString& key, const QString& def = {}) const
    {
        const auto s = sections.constFind(section);
        if (s == sections.constEnd())
            return def;
        return s->value(key, def);
    }

    bool HasSection(const QString& section) const { return sections.contains(section); }
};

// A settings value as a message quotes it: long texts cut, so that a message stays readable.
QString Cita(const QString& value)
{
    return QStringLiteral("«") + (value.size() > 60 ? value.left(60) + QStringLiteral("…") : value) + QStringLiteral("»");
}

// The engine named by a settings file; an unknown name is refused rather than taken for another engine.
bool EngineDeText(const QString& motor, bool admetMySql, tZ72Engine& engine, QString& reason)
{
    const QString nom = motor.trimmed().toLower();
    if (nom.isEmpty() || nom == QLatin1String("firebird")) {
        engine = te_FireBird;
        return true;
    }
    if (nom == QLatin1String("mysql") || nom == QLatin1String("mariadb")) {
        engine = admetMySql ? te_MySql : te_FireBird;
        return true;
    }
    reason = QStringLiteral("el motor de datos %1 no existe (los motores son firebird y mysql)").arg(Cita(motor));
    return false;
}

// A value within its bound; the reason names the key otherwise.
bool DinsLimit(const QString& key, const QString& value, qsizetype maxim, QString& reason)
{
    if (value.size() <= maxim)
        return true;
    reason = QStringLiteral("el valor de «%1» tiene %2 caracteres y el máximo es %3").arg(key).arg(value.size()).arg(maxim);
    return false;
}

// One server entry of a section; false with the reason when a value is refused.
bool LlegeixEntrada(const IniFile& ini, const QString& sec, bool admetMySql, tZ72ServidorConfigurat& e, QString& reason)
{
    e.Servidor = ini.Value(sec, QStringLiteral("servidor"));
    e.Usuari = ini.Value(sec, QStringLiteral("usuario"));
    const QString clau = ini.Value(sec, QStringLiteral("clave"));
    if (!DinsLimit(QStringLiteral("servidor"), e.Servidor, kMidaMaximaNomServidor, reason)
        || !DinsLimit(QStringLiteral("usuario"), e.Usuari, kMidaMaximaNomServidor, reason)
        || !DinsLimit(QStringLiteral("clave"), clau, kMidaMaximaClauServidor, reason)
        || !EngineDeText(ini.Value(sec, QStringLiteral("motor"), QStringLiteral("firebird")), admetMySql, e.Engine, reason)) {
        reason = QStringLiteral("[%1]: ").arg(sec) + reason;
        return false;
    }
    // Stored encrypted with the installation key; a value of the old transform still reads until saved again.
    e.Clau = DesxifraSecret(clau, DadesAssociadesClauServidor(sec));
    return true;
}

QString TextDeEngine(tZ72Engine e)
{
    return e == te_MySql ? QStringLiteral("mysql") : QStringLiteral("firebird");
}

}  // namespace

QString DadesAssociadesClauServidor(const QString& seccio)
{
    return QStringLiteral("SERVIDOR.INI:") + seccio.toLower() + QStringLiteral(".clave");
}

QString FitxerConfiguracioServidor()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\SERVIDOR.INI"));
}

tZ72ConfiguracioServidor LlegeixConfiguracioServidor(const QStringList& arguments, bool admetMySql,
                                                     bool withOthers, const QString& fileName, QString* error)
{
    tZ72ConfiguracioServidor c;
    if (error)
        error->clear();

    // "/SERVIDOR=name" wins over everything: Firebird with the default login.
    for (const QString& a : arguments) {
        if (a.left(9).toUpper() == QLatin1String("/SERVIDOR")) {
            c.Servidor = a.mid(10);
            QString reason;
            if (!DinsLimit(QStringLiteral("/SERVIDOR="), c.Servidor, kMidaMaximaNomServidor, reason)) {
                c.Servidor.clear();
                if (error)
                    *error = QStringLiteral("El servidor de datos indicado en la línea de órdenes no es válido: ") + reason;
            }
            return c;
        }
    }

    bool anyS = false, mysql = false, mono = false;
    QString s, u, p;
    for (const QString& a : arguments) {
        const QString head = a.left(2);
        if (head == QLatin1String("-s")) {
            anyS = true;
            s = a.mid(2, 100);
        } else if (head == QLatin1String("-u")) {
            u = a.mid(2, 100);
        } else if (head == QLatin1String("-p")) {
            p = a.mid(2, 100);
        }
        if (a == QLatin1String("-emysql"))
            mysql = true;
        QString m = a.toUpper();
        m.replace(QLatin1Char('-'), QLatin1Char('/'));
        if (m == QLatin1String("/MONO"))
            mono = true;
    }
    if (anyS) {
        // The command line alone: the file is not read and "/MONO" is not looked at.
        c.Servidor = s;
        c.Usuari = u;
        c.Clau = TransformaClauServidor(p);
        c.Engine = mysql ? te_MySql : te_FireBird;
        return c;
    }

    // A file that is there but cannot be read is never taken for a missing one: the defaults would make this
    // workstation a new installation on its own, apart from the site's server.
    const QString fitxer = fileName.isEmpty() ? FitxerConfiguracioServidor() : fileName;
    IniFile ini;
    QString reason;
    auto falla = [&]() {
        if (error)
            *error = QStringLiteral("No se puede leer la configuración del servidor de datos %1: %2").arg(fitxer, reason);
        return tZ72ConfiguracioServidor();
    };
    if (!ini.Load(fitxer, reason))
        return falla();
    const QString main = QStringLiteral("servidor");
    tZ72ServidorConfigurat principal;
    if (!LlegeixEntrada(ini, main, admetMySql, principal, reason))
        return falla();
    c.Servidor = principal.Servidor;
    c.Engine = principal.Engine;
    c.Usuari = principal.Usuari;
    c.Clau = principal.Clau;
    {
        const QString escrita = ini.Value(main, QStringLiteral("clave")).trimmed();
        if (!escrita.isEmpty() && !EsSecretXifrat(escrita))
            c.ClauSenseXifrar = escrita;
    }

    c.Carpeta = ini.Value(main, QStringLiteral("carpeta")).trimmed();
    if (!DinsLimit(QStringLiteral("carpeta"), c.Carpeta, kMidaMaximaNomServidor, reason))
        return falla();
    if (!c.Carpeta.isEmpty() && !c.Carpeta.startsWith(u'/')) {
        reason = QStringLiteral("«carpeta» debe ser la ruta completa de una carpeta del servidor (empieza por /)");
        return falla();
    }

    c.DelFitxer = true;
    if (withOthers) {
        for (int i = 1;; ++i) {
            const QString sec = main + QString::number(i);
            if (!ini.HasSection(sec))
                break;
            tZ72ServidorConfigurat e;
            if (!LlegeixEntrada(ini, sec, admetMySql, e, reason))
                return falla();
            if (e.Servidor.isEmpty())
                continue;  // skipped, but the numbering goes on
            c.Altres.append(e);
        }
    }

    if (mono) {
        // Single workstation: the embedded engine, which needs no server.
        c.Servidor.clear();
        c.Carpeta.clear();
        c.Engine = te_FireBird;
        c.Usuari.clear();
        c.Clau.clear();
    }
    return c;
}

bool GravaConfiguracioServidor(const tZ72ConfiguracioServidor& config, const QString& fileName)
{
    QString text;
    QTextStream out(&text);
    bool senseClau = false;
    auto section = [&](const QString& name, const QString& servidor, tZ72Engine engine,
                       const QString& usuari, const QString& clau, const QString& carpeta = QString()) {
        out << '[' << name << "]\n";
        out << "servidor=" << servidor << '\n';
        out << "motor=" << TextDeEngine(engine) << '\n';
        if (!usuari.isEmpty())
            out << "usuario=" << usuari << '\n';
        if (!clau.isEmpty()) {
            const QString xifrada = XifraSecret(clau, DadesAssociadesClauServidor(name));
            if (xifrada.isEmpty())
                senseClau = true;  // no installation key: the password is never written in a weaker form
            out << "clave=" << xifrada << '\n';
        }
        if (!carpeta.isEmpty())
            out << "carpeta=" << carpeta << '\n';
        out << '\n';
    };
    section(QStringLiteral("servidor"), config.Servidor, config.Engine, config.Usuari, config.Clau, config.Carpeta);
    for (int i = 0; i < config.Altres.size(); ++i) {
        const tZ72ServidorConfigurat& e = config.Altres.at(i);
        section(QStringLiteral("servidor") + QString::number(i + 1), e.Servidor, e.Engine, e.Usuari, e.Clau);
    }
    out.flush();
    if (senseClau)
        return false;

    QSaveFile f(fileName.isEmpty() ? FitxerConfiguracioServidor() : fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(text.toUtf8());
    return f.commit();
}

namespace {

// Writes one key of the file's [servidor] section, keeping every other byte of the file as it is
// (comments, other sections, line ends): the key's line is replaced, or, when the section has none
// and afegeix is set, added after the section's last line that holds something. False when the
// file, the section or (without afegeix) the line is not there, or the file cannot be written.
bool EscriuClauSeccioServidor(const QString& clau, const QString& valor, bool afegeix, const QString& fileName)
{
    const QString fitxer = fileName.isEmpty() ? FitxerConfiguracioServidor() : fileName;
    QFile in(fitxer);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMidaMaximaFitxer)
        return false;
    QStringList linies = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    QString seccio;
    qsizetype darreraDeLaSeccio = -1;  // the last line of [servidor] that holds something
    bool canviada = false;
    bool crlf = false;
    for (qsizetype i = 0; i < linies.size(); ++i) {
        QString& linia = linies[i];
        crlf = crlf || linia.endsWith(QLatin1Char('\r'));
        const QString t = linia.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            seccio = t.mid(1, t.size() - 2).trimmed().toLower();
            if (seccio == QLatin1String("servidor"))
                darreraDeLaSeccio = i;
            continue;
        }
        if (seccio != QLatin1String("servidor") || t.isEmpty())
            continue;
        darreraDeLaSeccio = i;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (canviada || eq <= 0 || t.startsWith(QLatin1Char(';')) || t.left(eq).trimmed().toLower() != clau)
            continue;
        linia = clau + u'=' + valor + (linia.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString());
        canviada = true;
    }
    if (!canviada) {
        if (!afegeix || darreraDeLaSeccio < 0)
            return false;
        linies.insert(darreraDeLaSeccio + 1, clau + u'=' + valor + (crlf ? QStringLiteral("\r") : QString()));
    }
    QSaveFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(linies.join(QLatin1Char('\n')).toUtf8());
    return f.commit();
}

}  // namespace

bool ProtegeixClauServidor(const QString& clauPlana, const QString& fileName)
{
    if (clauPlana.isEmpty())
        return false;
    const QString xifrada = XifraSecret(clauPlana, DadesAssociadesClauServidor(QStringLiteral("servidor")));
    if (xifrada.isEmpty())
        return false;
    return EscriuClauSeccioServidor(QStringLiteral("clave"), xifrada, false, fileName);
}

bool PosaCarpetaServidor(const QString& carpeta, const QString& fileName)
{
    const QString valor = carpeta.trimmed();
    if (valor.isEmpty() || !valor.startsWith(u'/') || valor.size() > kMidaMaximaNomServidor || valor.contains(u'\n')
        || valor.contains(u'\r'))
        return false;
    return EscriuClauSeccioServidor(QStringLiteral("carpeta"), valor, true, fileName);
}

QString ComposaIPServidor(const QString& servidor, const QString& usuari, const QString& clauPlana)
{
    const QChar sep(1);
    return servidor + sep + usuari + sep + TransformaClauServidor(clauPlana);
}
