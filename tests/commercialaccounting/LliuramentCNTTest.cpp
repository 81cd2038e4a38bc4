// Where the transfer file goes, the mailed archive (read back with unzip and zipinfo), the mail
// request of a complement, and the stand-in complement started and waited for, with the user's
// password kept off its command line.
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "TestSupport.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Correu.Marques.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LliuramentCNT, DestinationValuesGiveFolderAndName)
{
    struct {
        const char *valor, *arxiu, *serie;
        tKDDestiCNT::tTipus tipus;
        const char *fitxer, *complement;
    } casos[] = {
        {"9998", "KDCNTA0001.TXT", "A", tKDDestiCNT::Directe, "", ""},
        {"9994;/home/ana/Dropbox", "C:\\TOVRANE\\KDCNTA0001.TXT", "A", tKDDestiCNT::Nuvol, "/home/ana/Dropbox/KDCNTA0001.TXT", ""},
        {"9997", "KDCNTA0001.TXT", "A", tKDDestiCNT::Desada, "/arrel/KDCNTA0001.TXT", ""},
        {"9997", "/tmp/x/T.txd", "A", tKDDestiCNT::Desada, "/tmp/x/T.txd", ""},
        {"9999", "/tmp/x/KDCNTA0001.TXT", "A", tKDDestiCNT::Correu, "KDCNTA0001.TXT", ""},
        {"9900;Q8", "/tmp/x/F.TXT", "A", tKDDestiCNT::Complement, "/tmp/x/F.TXT", "Q8"},
        {"/media/ana/USB", "F.TXT", "A", tKDDestiCNT::Unitat, "/media/ana/USB/KDCNTA0001.TXT", ""},
        {"/media/ana/USB", "F.TXT", " ", tKDDestiCNT::Unitat, "/media/ana/USB/KDCNT0001.TXT", ""},
    };
    for (const auto& c : casos) {
        const tKDDestiCNT d = DonaDestiCNT(L(c.valor), L(c.arxiu), L(c.serie), L("0001"), L("/arrel/"));
        EXPECT_EQ(d.Tipus, c.tipus) << c.valor;
        if (d.Tipus != tKDDestiCNT::Directe) {
            EXPECT_EQ(d.Fitxer(), L(c.fitxer)) << c.valor;
        }
        EXPECT_EQ(d.CodiComplement, L(c.complement)) << c.valor;
    }
}

// The mailed archive: AES-256 under the password typed for it, and nothing the program knows
// (neither the installation's archive password nor any other) opens it; archives of the older
// form, under the installation's shared password, are still read.
TEST(LliuramentCNT, MailArchiveOpensWithItsPasswordOnlyAndOlderOnesStillRead)
{
    testsupport::TempInstallRoot root;
    QFile ini(root.file(L("COPIAS.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Copias]\nClaveArchivo=clau-de-prova-7\n");
    ini.close();
    ASSERT_EQ(ClauArxiuInstal(), L("clau-de-prova-7"));
    const QString fitxer = root.file(L("KDCNTA0001.TXT"));
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VER012\r\nline\r\n");
    f.close();
    const QString nom = NomArxiuZipCNT(root.path() + u'/', L("KD"), L("2019"), L("0001"), QDateTime(QDate(2019, 3, 15), QTime(9, 30, 5)));
    EXPECT_TRUE(nom.endsWith(L("/KD_2019_0001_20190315_093005_CNT.ZQ8")));
    const QString clau = L("Gestoría Peña 2019");
    QString error;
    // No password, or one too short: refused, no archive.
    for (const QString& curta : {QString(), L("1234567")}) {
        EXPECT_FALSE(CreaArxiuZipCNT(fitxer, nom, curta, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(nom));
    }
    ASSERT_TRUE(CreaArxiuZipCNT(fitxer, nom, clau, error)) << error.toStdString();
    QFile a(nom);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.read(1), QByteArray(1, '\0'));  // travels invalid
    a.close();
    // An archive of the same name from the same second is replaced.
    ASSERT_TRUE(CreaArxiuZipCNT(fitxer, nom, clau, error)) << error.toStdString();

    // Read as the receiver does, with 7-Zip and with the check's reader.
    QTemporaryDir fora;
    const QString enviat = fora.filePath(L("ENVIAT_CNT.ZQ8"));
    ASSERT_TRUE(QFile::copy(nom, enviat));
    RecuperaCapcaleraZip(enviat);
    int codi = -1;
    const QString detall = testsupport::RunProgram(L("7z"), {L("l"), L("-slt"), enviat}, &codi);
    EXPECT_TRUE(detall.contains(L("AES-256"))) << detall.toStdString();
    EXPECT_FALSE(detall.contains(L("huella"))) << detall.toStdString();
    EXPECT_TRUE(testsupport::RunProgram(L("7z"), {L("t"), L("-p") + clau, enviat}, &codi).contains(L("Everything is Ok")));
    EXPECT_EQ(codi, 0);
    for (const QString& altra : {L("clau-de-prova-7"), L("gestoría peña 2019"), QString()}) {
        testsupport::RunProgram(L("7z"), {L("t"), L("-p") + altra, enviat}, &codi);
        EXPECT_NE(codi, 0) << altra.toStdString();
    }
    QString llegit;
    ASSERT_TRUE(ExtreuArxiuZipCNT(nom, clau, fora.path(), llegit, error)) << error.toStdString();
    EXPECT_EQ(llegit, fora.filePath(L("KDCNTA0001.TXT")));
    QFile l(llegit);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), QByteArray("VER012\r\nline\r\n"));
    l.close();
    QFile::remove(llegit);
    for (const QString& altra : {L("clau-de-prova-7"), QString()}) {
        EXPECT_FALSE(ExtreuArxiuZipCNT(nom, altra, fora.path(), llegit, error)) << altra.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(fora.filePath(L("KDCNTA0001.TXT"))));
    }

    // The older form: traditional encryption under the installation's shared password.
    const QString vell = root.file(L("VELL_CNT.ZQ8"));
    {
        tZ72ArxiuCopiaEscriptura zip;
        ASSERT_TRUE(zip.ObreAmbClauCompartida(vell));
        ASSERT_TRUE(zip.AfegeixDades(L("KDCNTA0001.TXT"), "VER012\r\nvell\r\n"));
        ASSERT_TRUE(zip.Tanca());
    }
    InvalidaCapcaleraFitxer(vell);
    ASSERT_TRUE(ExtreuArxiuZipCNT(vell, QString(), fora.path(), llegit, error)) << error.toStdString();
    QFile v(llegit);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("VER012\r\nvell\r\n"));

    // A file that cannot be read: an error, and no archive left.
    const QString altre = root.file(L("ALTRE_CNT.ZQ8"));
    EXPECT_FALSE(CreaArxiuZipCNT(root.file(L("NO.TXT")), altre, clau, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(altre));
}

TEST(LliuramentCNT, MailRequestNeedsItsVersionLine)
{
    QTemporaryDir dir;
    const auto escriu = [&](const QByteArray& b) {
        QFile f(dir.filePath(L("req")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
        return dir.filePath(L("req"));
    };
    tKDPeticioCorreuCNT p = LlegeixPeticioCorreuCNT(escriu("Ver 1.0\r\nx\x02 /tmp/f.txt \x02y"));
    EXPECT_FALSE(p.Buida);
    EXPECT_TRUE(p.Valida);
    EXPECT_EQ(p.FitxerAEnviar, L("/tmp/f.txt"));
    p = LlegeixPeticioCorreuCNT(escriu("Ver 2.0\r\nx\x02/tmp/f.txt"));
    EXPECT_FALSE(p.Buida);
    EXPECT_FALSE(p.Valida);
    p = LlegeixPeticioCorreuCNT(escriu("Ver 1.0"));
    EXPECT_TRUE(p.Buida);
    p = LlegeixPeticioCorreuCNT(dir.filePath(L("none")));
    EXPECT_TRUE(p.Buida);
}

TEST(LliuramentCNT, ComplementGetsThePasswordThroughAPrivateFile)
{
    testsupport::TempInstallRoot root;
    const QString arrel = root.path() + u'/';
    ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + L("/tests/data/comptabilitat/JXQ8PRJ.EXE"), arrel + L("JXQ8PRJ.EXE")));
    QFile::setPermissions(arrel + L("JXQ8PRJ.EXE"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    const QString fitxer = arrel + L("KDCNTA0001.TXT");
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VER012\r\n");
    f.close();
    QTemporaryDir privada;
    const QString clau = privada.filePath(L("clau"));
    ASSERT_TRUE(EscriuFitxerClauCNT(clau, L("s3cret-of-ana")));
    EXPECT_EQ(QFileInfo(clau).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const tKDOrdreComplementCNT o = OrdreComplementCNT(arrel, L("Q8"), {L("quorva"), L("/SERVIDOR=srv:24165")}, L("ANA"), clau,
                                                       fitxer, L("0001"), privada.filePath(L("req")), 1);
    EXPECT_TRUE(o.Arguments.contains(L("/SERVIDOR=srv:24165")));
    for (const QString& a : o.Arguments)
        EXPECT_FALSE(a.contains(L("s3cret"))) << a.toStdString();
    QString error;
    EXPECT_EQ(ExecutaComplementIEspera(o, error), 0) << error.toStdString();
    QFile log(arrel + L("complemento.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray l = log.readAll();
    EXPECT_TRUE(l.contains("password=s3cret-of-ana")) << l.toStdString();
    const QByteArray cmdline = l.left(l.indexOf("password="));
    EXPECT_FALSE(cmdline.contains("s3cret")) << cmdline.toStdString();
    EXPECT_TRUE(cmdline.contains("/FICHERO:" + fitxer.toUtf8()));
    EXPECT_TRUE(l.contains("problems=\n"));

    // A non-zero exit, and a complement that does not exist.
    QFile(arrel + L("falla")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ExecutaComplementIEspera(o, error), 4);
    const tKDOrdreComplementCNT absent = OrdreComplementCNT(arrel, L("ZZ"), {}, L("ANA"), clau, fitxer, L("0001"), QString(), 1);
    EXPECT_EQ(ExecutaComplementIEspera(absent, error), -1);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
