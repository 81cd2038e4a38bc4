/*
 * Keeps one isql-fb process attached to a database and feeds it statements through its standard
 * input. The environment set before the start decides which engine settings it uses. Each call
 * reads the merged output into one growing buffer until its own mark appears there.
 */
#include "SessioIsql.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace testsupport {

namespace {

const QString kIsql = QStringLiteral("/usr/bin/isql-fb");

}  // namespace

bool SessioIsql::Disponible()
{
    return QFileInfo::exists(kIsql);
}

SessioIsql::SessioIsql(Motor parMotor, const QString& parBaseDades)
{
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    // Removed rather than left alone, as the test may have inherited a value.
    if (parMotor == Motor::Propi)
        entorn.remove(QStringLiteral("FIREBIRD"));
    else
        entorn.insert(QStringLiteral("FIREBIRD"), TestEngineRoot());
    fProces.setProcessEnvironment(entorn);
    fProces.setProcessChannelMode(QProcess::MergedChannels);
    // Errors do not end the session: each statement's outcome is read from its output.
    fProces.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-m"), parBaseDades});
    fProces.waitForStarted(30000);
}

SessioIsql::~SessioIsql()
{
    if (fProces.state() == QProcess::NotRunning)
        return;
    fProces.write("QUIT;\n");
    fProces.closeWriteChannel();
    if (!fProces.waitForFinished(60000)) {
        fProces.kill();
        fProces.waitForFinished(10000);
    }
}

bool SessioIsql::Executa(const QString& parSentencies)
{
    // A mark selected after the statements: once it is out, isql has done them.
    const QByteArray marca = "FET_" + QByteArray::number(++fMarca) + "_SESSIO";
    // Only what comes after this point is searched, so an error from an earlier call does not fail
    // this one.
    const qsizetype inici = fSortida.size();
    fProces.write(parSentencies.toUtf8() + "\nSELECT '" + marca + "' FROM RDB$DATABASE;\n");
    const QDeadlineTimer limit(120000);
    while (!fSortida.mid(inici).contains(marca) && fProces.state() == QProcess::Running && !limit.hasExpired()) {
        // Waits a second at most, so the process and the limit are checked again even when isql is
        // silent.
        fProces.waitForReadyRead(int(qMin<qint64>(limit.remainingTime(), 1000)));
        fSortida += fProces.readAll();
    }
    const QByteArray resposta = fSortida.mid(inici);
    // The mark alone does not mean success: isql goes on after a failed statement and still
    // selects it.
    return resposta.contains(marca) && !resposta.contains("Statement failed") && !resposta.contains("SQLSTATE");
}

}  // namespace testsupport
