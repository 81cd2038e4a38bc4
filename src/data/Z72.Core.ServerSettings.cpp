#include "Z72.Core.ServerSettings.h"

#include "Z72.Util.Clau.h"
#include "Z72.Util.Paths.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

namespace {

// A minimal INI file kept in memory: sections with their keys, in file order.
struct IniFile {
    QHash<QString, QHash<QString, QString>> sections;  // section and key in lower case

    bool Load(const QString& fileName)
    {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        QString section;
        QString line;
        while (in.readLineInto(&line)) {
            const QString t = line.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
                continue;
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
                section = t.mid(1, t.size() - 2).trimmed().toLower();
                continue;
            }
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            sections[section].insert(t.left(eq).trimmed().toLower(), t.mid(eq + 1));
        }
        return true;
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

tZ72Engine EngineDeText(const QString& motor, bool admetMySql)
{
    return (motor.toLower() != QLatin1String("firebird") && admetMySql) ? te_MySql : te_FireBird;
}

QString TextDeEngine(tZ72Engine e)
{
    return e == te_MySql ? QStringLiteral("mysql") : QStringLiteral("firebird");
}

}  // namespace

QString FitxerConfiguracioServidor()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\SERVIDOR.INI"));
}

tZ72ConfiguracioServidor LlegeixConfiguracioServidor(const QStringList& arguments, bool admetMySql,
                                                     bool withOthers, const QString& fileName)
{
    tZ72ConfiguracioServidor c;

    // "/SERVIDOR=name" wins over everything: Firebird with the default login.
    for (const QString& a : arguments) {
        if (a.left(9).toUpper() == QLatin1String("/SERVIDOR")) {
            c.Servidor = a.mid(10);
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

    IniFile ini;
    ini.Load(fileName.isEmpty() ? FitxerConfiguracioServidor() : fileName);
    const QString main = QStringLiteral("servidor");
    c.Servidor = ini.Value(main, QStringLiteral("servidor"));
    c.Engine = EngineDeText(ini.Value(main, QStringLiteral("motor"), QStringLiteral("firebird")), admetMySql);
    c.Usuari = ini.Value(main, QStringLiteral("usuario"));
    c.Clau = TransformaClauServidor(ini.Value(main, QStringLiteral("clave")));

    if (withOthers) {
        for (int i = 1;; ++i) {
            const QString sec = main + QString::number(i);
            if (!ini.HasSection(sec))
                break;
            tZ72ServidorConfigurat e;
            e.Servidor = ini.Value(sec, QStringLiteral("servidor"));
            if (e.Servidor.isEmpty())
                continue;  // skipped, but the numbering goes on
            e.Engine = EngineDeText(ini.Value(sec, QStringLiteral("motor"), QStringLiteral("firebird")), admetMySql);
            e.Usuari = ini.Value(sec, QStringLiteral("usuario"));
            e.Clau = TransformaClauServidor(ini.Value(sec, QStringLiteral("clave")));
            c.Altres.append(e);
        }
    }

    if (mono) {
        // Single workstation: the embedded engine, which needs no server.
        c.Servidor.clear();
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
    auto section = [&](const QString& name, const QString& servidor, tZ72Engine engine,
                       const QString& usuari, const QString& clau) {
        out << '[' << name << "]\n";
        out << "servidor=" << servidor << '\n';
        out << "motor=" << TextDeEngine(engine) << '\n';
        if (!usuari.isEmpty())
            out << "usuario=" << usuari << '\n';
        if (!clau.isEmpty())
            out << "clave=" << TransformaClauServidor(clau) << '\n';
        out << '\n';
    };
    section(QStringLiteral("servidor"), config.Servidor, config.Engine, config.Usuari, config.Clau);
    for (int i = 0; i < config.Altres.size(); ++i) {
        const tZ72ServidorConfigurat& e = config.Altres.at(i);
        section(QStringLiteral("servidor") + QString::number(i + 1), e.Servidor, e.Engine, e.Usuari, e.Clau);
    }
    out.flush();

    QSaveFile f(fileName.isEmpty() ? FitxerConfiguracioServidor() : fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(text.toUtf8());
    return f.commit();
}

QString ComposaIPServidor(const QString& servidor, const QString& usuari, const QString& clauPlana)
{
    const QChar sep(1);
    return servidor + sep + usuari + sep + TransformaClauServidor(clauPlana);
}
