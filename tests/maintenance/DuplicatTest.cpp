// Company duplicates made and restored by the Firebird server itself (embedded and the test
// server), the names and texts of the duplicate list, and the repair and sweep before a rebuild.
#include "EmpresaAmbTaulaDuplicat.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Operacions.Duplicat_B.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>


TEST(DuplicatNoms, CompanyNamesInHexadecimal)
{
    const QList<QPair<QString, QString>> casos = {
        {QStringLiteral("BAR"), QStringLiteral("424152")},
        {QStringLiteral("Ñ ."), QStringLiteral("D1202E")},
        {QStringLiteral("€"), QStringLiteral("20AC")},    // above 255: a longer group
        {QString(QChar(0x100)), QStringLiteral("100")},
        {QString(), QString()}};
    for (const auto& [nom, hex] : casos)
        EXPECT_EQ(HexNomEmpresa(nom), hex) << nom.toStdString();
    EXPECT_EQ(NomFitxerDuplicat(QStringLiteral("KD_2026_0001"), QStringLiteral("BAR"),
                                QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("KD_2026_0001#424152#20260304050607.dup"));
}

TEST(DuplicatNoms, SizeTextSortsByUnitFirst)
{
    const QList<QPair<qint64, QString>> casos = {
        {0, QStringLiteral("\x01   0   ")},
        {1024, QStringLiteral("\x01") + QStringLiteral("1024   ")},
        {1025, QStringLiteral("\x02   1 KB")},
        {5LL * 1024 * 1024 + 7, QStringLiteral("\x03   5 MB")},
        {3LL * 1024 * 1024 * 1024 * 1024, QStringLiteral("\x04") + QStringLiteral("3072 GB")}};
    for (const auto& [bytes, text] : casos)
        EXPECT_EQ(TextMidaDuplicat(bytes), text) << bytes;
    EXPECT_LT(TextMidaDuplicat(900 * 1024), TextMidaDuplicat(2 * 1024 * 1024));
}

TEST(DuplicatNoms, ListEntriesAndServerLines)
{
    const QString entrada = QStringLiteral("KD_2025_0012") + SeparadorLlistaDriver + QStringLiteral("BAR SOL")
                            + SeparadorLlistaDriver + QStringLiteral("20251231235958") + SeparadorMidaDuplicat
                            + QStringLiteral("4096");
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
    EXPECT_EQ(d.Programa2(), QStringLiteral("KD"));
    EXPECT_EQ(d.Exercici(), QStringLiteral("2025"));
    EXPECT_EQ(d.Empresa(), QStringLiteral("0012"));
    EXPECT_EQ(d.NomEmpresa, QStringLiteral("BAR SOL"));
    EXPECT_EQ(d.Data(), QStringLiteral("31/12/25"));
    EXPECT_EQ(d.Hora(), QStringLiteral("23:59:58"));
    EXPECT_EQ(d.Mida, 4096);
    EXPECT_EQ(d.Patro(), QStringLiteral("KD_2025_0012#*#20251231235958.dup"));
    EXPECT_TRUE(d.Valid());
    // A file of another shape is never taken for a company's duplicate.
    for (const QString& base : {QStringLiteral("KD_\\..\\_0001"), QStringLiteral("KD_20x5_0012"), QStringLiteral("KD_2025")}) {
        tZ72Duplicat altre = d;
        altre.BaseDades = base;
        EXPECT_FALSE(altre.Valid()) << base.toStdString();
    }
    tZ72Duplicat sensehora = d;
    sensehora.Segell = QStringLiteral("2025123123");
    EXPECT_FALSE(sensehora.Valid());
    EXPECT_EQ(TaulaLiniaServei(QStringLiteral("gbak:writing table KDART  "), QStringLiteral("writing table"), 14),
              QStringLiteral("KDART"));
    EXPECT_EQ(TaulaLiniaServei(QStringLiteral("gbak:    restoring data for table KDCLI"),
                               QStringLiteral("restoring data for table"), 25),
              QStringLiteral("KDCLI"));
    EXPECT_EQ(TaulaLiniaServei(QStringLiteral("gbak:writing index RDB$1"), QStringLiteral("writing table"), 14),
              QString());
}

namespace {

class Duplicat : public empresaprova::EmpresaAmbTaulaDuplicat {
protected:
    QString Carpeta() const { return DonaRutaBDFireBird(tZ72Duplicats::Carpeta(QStringLiteral("C"))) + u'/'; }
    QStringList Fitxers() const { return QDir(Carpeta()).entryList(QDir::Files, QDir::Name); }
};

TEST_P(Duplicat, DuplicateKeepsTheNewestAndRestoresOverTheCompany)
{
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C"))) << duplicats.Error.toStdString();
    EXPECT_TRUE(QFileInfo(Carpeta()).isDir());
    // Two earlier duplicates of the company and one of another year.
    QStringList linies;
    QString primer, segon, tercer;
    const QDateTime t0(QDate(2026, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), t0, {}, primer)) << duplicats.Error.toStdString();
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), t0.addSecs(60), {}, segon)) << duplicats.Error.toStdString();
    const QString altre = QStringLiteral("KD_2025_0001#41#20250101000000.dup");
    ASSERT_TRUE(QFile::copy(Carpeta() + primer, Carpeta() + altre));
    EXPECT_EQ(primer, QStringLiteral("KD_2026_0001#42415220534F4C#20260102030405.dup"));
    EXPECT_EQ(Fitxers().size(), 3);

    Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT='DESPRES'"));
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), t0.addSecs(120), [&](const QString& l) { linies << l; },
                                  tercer));
    EXPECT_TRUE(linies.filter(QStringLiteral("writing table")).filter(QStringLiteral("KDZDUP")).size() == 1)
        << linies.join(u'\n').toStdString();
    EXPECT_EQ(duplicats.EsborraAnteriors(QStringLiteral("C"), tercer), 2);
    EXPECT_EQ(Fitxers(), QStringList({altre, tercer}));

    // The list: one entry per file, the company name decoded and the size read.
    const QStringList llista = duplicats.Llista(QStringLiteral("C"));
    ASSERT_EQ(llista.size(), 2);
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(llista.filter(QStringLiteral("KD_2026")).value(0));
    EXPECT_EQ(d.NomEmpresa, QStringLiteral("BAR SOL"));
    EXPECT_EQ(d.Segell, QStringLiteral("20260102030605"));
    EXPECT_EQ(d.Mida, QFileInfo(Carpeta() + tercer).size());
    EXPECT_GT(d.Mida, 0);

    // Changed after the duplicate, then restored over the company with the company closed.
    Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT='PERDUT'"));
    Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (2, 'NOU')"));
    dal::FirebirdService servei = duplicats.Servei();
    context.TancaBDEmpresa();
    linies.clear();
    ASSERT_TRUE(duplicats.Recupera(servei, d, QStringLiteral("C"), [&](const QString& l) { linies << l; }))
        << duplicats.Error.toStdString();
    EXPECT_FALSE(linies.filter(QStringLiteral("restoring data for table")).isEmpty());
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("DESPRES"));

    // Deleted from the list; a second deletion finds nothing.
    EXPECT_TRUE(duplicats.Esborra(d, QStringLiteral("C"))) << duplicats.Error.toStdString();
    EXPECT_EQ(Fitxers(), QStringList{altre});
    EXPECT_FALSE(duplicats.Esborra(d, QStringLiteral("C")));
}

TEST_P(Duplicat, RestoreOverADatabaseInUseSaysSo)
{
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), {}, fitxer));
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(duplicats.Llista(QStringLiteral("C")).value(0));
    dal::FirebirdService servei = duplicats.Servei();
    // The company stays open: another user works in it.
    EXPECT_FALSE(duplicats.Recupera(servei, d, QStringLiteral("C"), {}));
    EXPECT_TRUE(duplicats.EnUs) << duplicats.Error.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("ABANS"));
}

TEST_P(Duplicat, RepairAndSweepOfTheClosedCompany)
{
    tZ72Duplicats duplicats(context);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(Empresa());
    const QString bd = Empresa().Param(QStringLiteral("Database"));
    context.TancaBDEmpresa();
    EXPECT_TRUE(duplicats.ValidaIRepara(servei, bd)) << duplicats.Error.toStdString();
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("ABANS"));
    context.TancaBDEmpresa();
    EXPECT_FALSE(duplicats.ValidaIRepara(servei, QFileInfo(bd).absolutePath() + QStringLiteral("/NO_HI_ES.GDB")));
    EXPECT_FALSE(duplicats.Error.isEmpty());
}

TEST_P(Duplicat, AWrongPasswordIsRefusedAndNeverShown)
{
    // The login travels in the service's parameter block (no helper program, no command line):
    // a wrong password is refused by the server and its text is not in the report.
    if (GetParam() == empresaprova::Motor::FirebirdServidor) {
        dal::FirebirdService dolent(Empresa().Param(QStringLiteral("Server")), Empresa().Param(QStringLiteral("User_Name")),
                                    QStringLiteral("no-es-aquesta"));
        EXPECT_FALSE(dolent.Backup(Empresa().Param(QStringLiteral("Database")), Carpeta() + QStringLiteral("x.dup")));
        EXPECT_TRUE(dolent.LastError().isLoginRefused()) << dolent.LastError().message.toStdString();
        EXPECT_FALSE(dolent.LastError().message.contains(QStringLiteral("no-es-aquesta")));
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Motors, Duplicat,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat,
                                           empresaprova::Motor::FirebirdServidor),
                         empresaprova::NomMotor);
