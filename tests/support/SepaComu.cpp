/*
 * Checks XML documents and numbers with outside programs: xmllint against a folder of schemas, and
 * Python's stdnum module. Each check goes through testsupport::RunProgram and is judged by the
 * exit code, for stdnum also by the printed answer. PotValidar tells beforehand whether xmllint
 * and the schemas that ValidaAmbEsquema uses are there.
 */
#include "SepaComu.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sepaprova {

QString CarpetaEsquemes()
{
    QStringList llocs;
    if (qEnvironmentVariableIsSet("QUORVA_SCHEMAS"))
        llocs << qEnvironmentVariable("QUORVA_SCHEMAS");
    const QString arrel = testsupport::SourceDir();
    llocs << arrel + QStringLiteral("/../shared/schemas") << arrel + QStringLiteral("/../../shared/schemas");
    // The first folder holding this one schema is taken, so a QUORVA_SCHEMAS without it falls
    // through to the shared folders.
    for (const QString& l : llocs)
        if (QFile::exists(l + QStringLiteral("/pain.008.001.02.xsd")))
            return QDir(l).absolutePath();
    return {};
}

bool PotValidar()
{
    int rc = 0;
    testsupport::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--version")}, &rc);
    const bool ok = rc == 0 && !CarpetaEsquemes().isEmpty();
    // Under CI the lack is recorded as a failure, so a test that skips on false does not go
    // unnoticed.
    if (!ok && testsupport::UnderCI())
        ADD_FAILURE() << "xmllint or the official schemas are missing";
    return ok;
}

QString ValidaAmbEsquema(const QByteArray& parXml, const QString& parEsquema)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("doc.xml"));
    QFile out(f);
    if (!out.open(QIODevice::WriteOnly) || out.write(parXml) != parXml.size())
        return QStringLiteral("cannot write the temporary file");
    out.close();
    int rc = 0;
    // The paths are passed as $1 and $2 (the second "sh" fills $0), so the shell does not split or
    // interpret them.
    const QString r = testsupport::RunProgram(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("xmllint --nonet --noout --schema \"$1\" \"$2\" 2>&1"), QStringLiteral("sh"),
         CarpetaEsquemes() + QStringLiteral("/") + parEsquema, f},
        &rc);
    return rc == 0 ? QString() : r;
}

bool StdnumValid(const QString& parModul, const QString& parValor)
{
    int rc = 0;
    const QString r = testsupport::RunProgram(
        testsupport::DebianPython(),
        {QStringLiteral("-c"), QStringLiteral("import sys\nfrom stdnum.%1 import is_valid\nprint(is_valid(sys.argv[1]))").arg(parModul),
         parValor},
        &rc);
    // The script exits with 0 for an invalid number too, so the printed word decides.
    return rc == 0 && r.trimmed() == QLatin1String("True");
}

}  // namespace sepaprova
