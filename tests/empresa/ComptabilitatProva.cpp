/*
 * Builds a JX company database from nothing on the caller's connection. The DDL script of the
 * connection's engine is read and cut into statements, which run one by one until the first
 * failure, whose text goes back to the caller. An unreadable script yields an empty list, which is
 * reported as an error too.
 */
#include "ComptabilitatProva.h"

#include "Z72.Core.DadesDeThread.h"

#include <QFile>

namespace empresaprova {

QStringList SentenciesTaulesComptabilitat(bool parMySQL)
{
    QFile f(QStringLiteral(QUORVA_JX_DDL_DIR) + (parMySQL ? QStringLiteral("/JX.mariadb.sql") : QStringLiteral("/JX.firebird.sql")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList sentencies;
    QString actual;
    for (const QString& linia : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linia.trimmed().startsWith(QLatin1String("--")))
            continue;
        actual += linia + u'\n';
        // A statement ends only at a line whose last non-blank character is a semicolon, so one in
        // mid-line does not cut it.
        if (linia.trimmed().endsWith(u';')) {
            actual = actual.trimmed();
            actual.chop(1);
            sentencies << actual;
            actual.clear();
        }
    }
    return sentencies;
}

QString CreaEmpresaComptabilitat(tZ72DadesDeThread& parContext, const QString& parAny, const QString& parNum,
                                 const QDate& parInici, dal::Connection& parConnexio)
{
    parContext.EsborraBDEmpresa(QStringLiteral("JX"), parAny, parNum);
    if (!parContext.fCreaBDEmpresaSenseTaules(QStringLiteral("JX"), parAny, parNum, parConnexio))
        return parConnexio.LastError().message;
    if (!parConnexio.Connected() && !parConnexio.Open())
        return parConnexio.LastError().message;
    const QStringList sentencies = SentenciesTaulesComptabilitat(parConnexio.engine() == dal::Engine::MySQL);
    if (sentencies.isEmpty())
        return QStringLiteral("no test DDL in ") + QStringLiteral(QUORVA_JX_DDL_DIR);
    for (const QString& s : sentencies)
        if (!parConnexio.ExecSQL(s))
            return s + QStringLiteral(": ") + parConnexio.LastError().message;
    // Firebird lets a table be used only once its creation is committed, so this comes before the
    // INSERT.
    parConnexio.Commit();
    // The year's last day is inclusive: a start of 2026-01-01 gives an end of 2026-12-31.
    if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO JXINI (I_INI_EJER, I_FIN_EJER, I_VERDAT, I_IVACAJA, I_TP_EMP) "
                                            "VALUES (:i, :f, '16.A00H', 'N', 'N')"),
                             {{QStringLiteral("i"), parInici}, {QStringLiteral("f"), parInici.addYears(1).addDays(-1)}}))
        return parConnexio.LastError().message;
    parConnexio.Commit();
    return QString();
}

}  // namespace empresaprova
