// The built-in formats a report run reads: the installation's archive first, then the archive built into
// the program for what the installation lacks.
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Checks where a built-in report format is read from. Each case rewrites, damages or removes the
// archive in a temporary installation root, then asks for a format by name and compares both the
// result flag and the bytes. The expected bytes come either from a small text written by the test
// or from the program's own archive, read directly beforehand.
void EscriuArxiu(const QString& parRuta, const QList<QPair<QString, QByteArray>>& parEntrades)
{
    int err = 0;
    // Truncating drops the entries of the previous case, so no case depends on the one before it.
    zip_t* z = zip_open(parRuta.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [nom, dades] : parEntrades) {
        // The final 0 leaves the bytes owned by the caller; libzip reads them only in zip_close,
        // so parEntrades must outlive that call.
        zip_source_t* s = zip_source_buffer(z, dades.constData(), zip_uint64_t(dades.size()), 0);
        ASSERT_GE(zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST(MestresLlistes, TheInstallationsArchiveFirstThenTheBuiltInOne)
{
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    glob->SetPrograma2B(L("VQ"));
    QByteArray integrat;
    ASSERT_TRUE(LlegeixEntradaArxiu(ArxiuMastersIntegrat(), L("z72empl01.docifr"), integrat));
    ASSERT_FALSE(integrat.isEmpty());
    const QByteArray propi = "object tLLDocument\nend\n";
    const QString arxiu = QDir(InstallRoot()).filePath(L("vqlrm.zip"));

    struct Cas {
        const char* Descripcio;
        std::function<void()> Prepara;
        // Asked for without extension and in either case: "Z72EMPL01" must find the entry
        // z72empl01.docifr.
        const char* Nom;
        bool Trobat;
        QByteArray Esperat;
    };
    const QByteArray buit;
    const Cas casos[] = {
        {"no installation archive", [&] { QFile::remove(arxiu); }, "Z72EMPL01", true, integrat},
        {"the installation's own format wins", [&] { EscriuArxiu(arxiu, {{L("z72empl01.docifr"), propi}}); }, "z72empl01", true, propi},
        {"an older archive without the entry", [&] { EscriuArxiu(arxiu, {{L("altre01.docifr"), propi}}); }, "Z72EMPL01", true, integrat},
        {"the installation's entry not in the program", [&] { EscriuArxiu(arxiu, {{L("altre01.docifr"), propi}}); }, "ALTRE01", true, propi},
        {"a damaged archive", [&] {
             // Leaving the lambda destroys f, which flushes the bytes before the read.
             QFile f(arxiu);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("PK\x03\x04 no es un zip");
         }, "Z72EMPL01", true, integrat},
        {"in neither", [&] { EscriuArxiu(arxiu, {{L("altre01.docifr"), propi}}); }, "NOEXISTE01", false, buit},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Descripcio);
        c.Prepara();
        // Starts non-empty so that the "in neither" case proves a failed read clears the buffer.
        QByteArray llegit = "brossa";
        EXPECT_EQ(DonaStreamLlistatMaster(L(c.Nom), llegit), c.Trobat);
        EXPECT_EQ(llegit, c.Esperat);
    }
}

}  // namespace
