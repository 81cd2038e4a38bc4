// Company duplicates made and restored by the Firebird server itself (embedded and the test
// server), the names and texts of the duplicate list, and the check and repair before a rebuild:
// a damaged duplicate never reaches the company file, and a damaged company is copied before it
// is mended.
#include "EmpresaAmbTaulaDuplicat.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Operacions.Duplicat_B.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "SessioIsql.h"
#include "TestSupport.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sys/stat.h>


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

// The engine writes a validation's closing report in parts and hands over whatever it holds when
// asked: a summary may come first and its counts with the next answer, or the next answer may
// repeat the summary with them. Damage is never taken for a sound database on the way.
TEST(DuplicatNoms, AValidationReportInPartsKeepsItsCounts)
{
    const QString resum = QStringLiteral("Summary of validation errors");
    const QString recompte = QStringLiteral("-\tNumber of data page errors\t: 3");
    const QString sencer = resum + u'\n' + recompte;
    const auto errors = [](const QMap<QString, int>& parRecompte) {
        int n = 0;
        for (auto i = parRecompte.cbegin(); i != parRecompte.cend(); ++i)
            if (i.key().endsWith(QLatin1String("errors")))
                n += i.value();
        return n;
    };
    EXPECT_EQ(dal::FirebirdService::ValidationSummary(sencer), (QMap<QString, int>{{QStringLiteral("data page errors"), 3}}));
    EXPECT_GT(errors(dal::FirebirdService::ValidationSummary(resum)), 0);
    EXPECT_TRUE(dal::FirebirdService::ValidationSummary(QString()).isEmpty());
    const struct {
        QString abans, despres, report;
    } casos[] = {{resum, sencer, sencer},          // the later answer repeats the summary
                 {resum, recompte, sencer},        // or carries only what followed
                 {sencer, sencer, sencer},         // or the same report again
                 {sencer, resum, sencer},
                 {QString(), resum, resum}};
    for (const auto& c : casos) {
        const QString report = dal::FirebirdService::JoinReports(c.abans, c.despres);
        EXPECT_EQ(report, c.report) << c.abans.toStdString() << " + " << c.despres.toStdString();
        EXPECT_EQ(errors(dal::FirebirdService::ValidationSummary(report)), c.report == resum ? 1 : 3);
    }
}

namespace {

QByteArray Llegeix(const QString& parFitxer)
{
    QFile f(parFitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file behind a name: the same number means the same file, never replaced nor rewritten whole.
quint64 Inode(const QString& parFitxer)
{
    struct stat st {};
    return ::stat(QFile::encodeName(parFitxer).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

class Duplicat : public empresaprova::EmpresaAmbTaulaDuplicat {
protected:
    // A duplicate copies and restores the whole file: the settings table and the table of the
    // test are what the cases look at, not the hundreds of tables of an empty company.
    Duplicat() { fNomesTaules = {QStringLiteral("KDINI")}; }

    void SetUp() override
    {
        empresaprova::EmpresaAmbTaulaDuplicat::SetUp();
        // The user has the right of restoring duplicates in every company here (the rights in the
        // company acted on have their own test, with the program's wiring).
        glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
    }
    QString Carpeta() const { return DonaRutaBDFireBird(tZ72Duplicats::Carpeta(QStringLiteral("C"))) + u'/'; }
    QStringList Fitxers() const { return QDir(Carpeta()).entryList(QDir::Files, QDir::Name); }
    QStringList FitxersDades() const { return QDir(QFileInfo(BD()).absolutePath()).entryList(QDir::Files, QDir::Name); }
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
    // The newest duplicate of a company, as the company list asks before deleting one.
    EXPECT_EQ(duplicats.UltimDuplicat("KD", "2026", "1").Segell, QStringLiteral("20260102030605"));
    EXPECT_EQ(duplicats.UltimDuplicat("KD", "2025", "0001").Segell, QStringLiteral("20250101000000"));
    EXPECT_FALSE(duplicats.UltimDuplicat("KD", "2026", "0002").Valid());
    EXPECT_FALSE(duplicats.UltimDuplicat("VQ", "2026", "0001").Valid());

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

// Damaged duplicates and damaged pages are read on the embedded engine only: the checks are the same
// on a server, but a server keeps the pages it read before the damage in its cache, and a server
// that a damaged file upsets would take every other test's company with it.
class DuplicatDanyat : public Duplicat {};

TEST_P(DuplicatDanyat, ATruncatedOrGarbledDuplicateNeverReachesTheCompany)
{
    Omple(6000);
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), {}, fitxer));
    EXPECT_EQ(duplicats.EsborraAnteriors(QStringLiteral("C"), fitxer), 0) << duplicats.Error.toStdString();
    const QByteArray sa = Llegeix(Carpeta() + fitxer);
    ASSERT_GT(sa.size(), 100000);
    // The engine restores part of each of these and, for some, ends without an error of its own.
    struct Cas {
        const char* nom;
        QByteArray contingut;
    };
    QList<Cas> casos{{"truncated", sa.left(sa.size() / 2)}};
    for (const double lloc : {0.25, 0.5, 0.7}) {
        QByteArray g = sa;
        g.replace(qsizetype(g.size() * lloc), 4096, QByteArray(4096, '\xFF'));
        casos.append({"garbled", g});
    }
    Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT = 'VIU' WHERE R_ID = 1"));
    dal::FirebirdService servei = duplicats.Servei();
    const QString bd = BD();
    context.TancaBDEmpresa();
    const quint64 abans = Inode(bd);
    const QStringList fitxersAbans = FitxersDades();
    int segon = 10;
    for (const Cas& c : casos) {
        const QString segell = QStringLiteral("202605060709%1").arg(segon++);
        const QString nom = QStringLiteral("KD_2026_0001#41#") + segell + QStringLiteral(".dup");
        {
            QFile f(Carpeta() + nom);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contingut);
        }
        const tZ72Duplicat d = tZ72Duplicat::Llegeix(duplicats.Llista(QStringLiteral("C")).filter(segell).value(0));
        ASSERT_TRUE(d.Valid()) << nom.toStdString();
        QStringList linies;
        EXPECT_FALSE(duplicats.Recupera(servei, d, QStringLiteral("C"), [&](const QString& l) { linies << l; }))
            << c.nom;
        EXPECT_FALSE(duplicats.EnUs);
        EXPECT_TRUE(duplicats.Error.contains(QStringLiteral("no se han modificado"))) << duplicats.Error.toStdString();
        // The company file still the same file, nothing left beside it, and the engine finds it
        // whole (its rows are checked below).
        EXPECT_EQ(Inode(bd), abans) << c.nom;
        EXPECT_EQ(FitxersDades(), fitxersAbans) << c.nom;
        EXPECT_TRUE(servei.Validate(bd)) << c.nom << servei.LastError().message.toStdString();
        // The duplicate of this verify step would not have passed either.
        EXPECT_FALSE(duplicats.Verifica(QStringLiteral("C"), nom)) << c.nom;
        EXPECT_TRUE(duplicats.EsborraAnteriors(QStringLiteral("C"), nom) < 0) << c.nom;
        EXPECT_TRUE(QFileInfo::exists(Carpeta() + fitxer));
        ASSERT_TRUE(QFile::remove(Carpeta() + nom));
    }
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), 6001);
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP WHERE R_ID = 1")).toString().trimmed(), QStringLiteral("VIU"));
    Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (0, 'ENCARA')"));
}

TEST_P(Duplicat, ARestoreSwapsOnlyAWholeFileOwnedByTheOwnerAlone)
{
    Omple(2000);
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), {}, fitxer));
    Executa(QStringLiteral("DELETE FROM KDZDUP WHERE R_ID > 1000"));
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(duplicats.Llista(QStringLiteral("C")).value(0));
    dal::FirebirdService servei = duplicats.Servei();
    const QString bd = BD();
    const QStringList fitxersAbans = FitxersDades();
    context.TancaBDEmpresa();
    const quint64 abans = Inode(bd);
    ASSERT_TRUE(duplicats.Recupera(servei, d, QStringLiteral("C"), {})) << duplicats.Error.toStdString();
    EXPECT_EQ(duplicats.Desti, bd);
    EXPECT_NE(Inode(bd), abans);
    EXPECT_EQ(QFileInfo(bd).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The old file kept aside until the restored company opens, then deleted.
    ASSERT_TRUE(QFileInfo::exists(duplicats.Apartat));
    EXPECT_EQ(Inode(duplicats.Apartat), abans);
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), 2001);
    const QString apartat = duplicats.Apartat;
    EXPECT_TRUE(duplicats.ConfirmaRecuperacio());
    EXPECT_FALSE(QFileInfo::exists(apartat));
    EXPECT_EQ(FitxersDades(), fitxersAbans);

    // Undone when the restored company would not open: the old file back in its place.
    Executa(QStringLiteral("DELETE FROM KDZDUP WHERE R_ID > 10"));
    context.TancaBDEmpresa();
    const quint64 deu = Inode(bd);
    ASSERT_TRUE(duplicats.Recupera(servei, d, QStringLiteral("C"), {})) << duplicats.Error.toStdString();
    EXPECT_NE(Inode(bd), deu);
    EXPECT_TRUE(duplicats.DesfesRecuperacio());
    EXPECT_EQ(Inode(bd), deu);
    EXPECT_EQ(FitxersDades(), fitxersAbans);
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), 10);
}

// What a restore stopped half way leaves beside the company file is ended at the next start or
// the next restore of the company, and the user told: the whole restored copy put in place when
// only the old file's second name was made, the old file deleted when the restored one opens, or
// put back when it does not, a copy stopped while it was restored deleted (one written to a moment
// ago stays at a start: it may be a restore running now). The company opens whole each time and
// nothing is left beside it.
TEST_P(Duplicat, ARestoreStoppedHalfWayIsEndedAtTheNextStartOrRestore)
{
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    const auto treu = qScopeGuard([] { SetTextSource(0, nullptr); });
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), {}, fitxer));
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(duplicats.Llista(QStringLiteral("C")).value(0));
    dal::FirebirdService servei = duplicats.Servei();
    const QString bd = BD();
    context.TancaBDEmpresa();
    const QStringList fitxersAbans = FitxersDades();
    const auto textEmpresa = [&] {
        if (!context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")))
            return QStringLiteral("<no s'obre>");
        const QString t = Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP WHERE R_ID = 1")).toString().trimmed();
        context.TancaBDEmpresa();
        return t;
    };
    const auto avis = [](int id) { return DonaTextIdioma(id).arg(QStringLiteral("0001"), QStringLiteral("2026")); };
    const auto escriu = [](const QString& ruta, const QDateTime& quan) {
        {
            QFile f(ruta);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("no es una base de dades") <= 0)
                return false;
        }
        QFile f(ruta);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(quan, QFileDevice::FileModificationTime);
    };
    const QDateTime faUnaHora = QDateTime::currentDateTime().addSecs(-3600);
    struct Cas {
        const char* Nom;
        const char* Atura;                // the step the restore stops at; none: not restored
        std::function<bool()> Despres;    // what else the stop left
        bool PerRecupera;                 // ended by the next restore rather than at a start
        int Avis;
        const char* Text;                 // the company's row afterwards
    } casos[] = {
        {"the old file's second name made", "apartada", {}, false, kTextSubstitucioAcabada, "ABANS"},
        {"the restored file in place, not yet opened", "posada", {}, false, kTextApartatSobrant, "ABANS"},
        {"the restored file in place and not opening", "posada", [&] { return escriu(bd, QDateTime::currentDateTime()); },
         false, kTextSubstitucioDesfeta, "VIU"},
        {"a copy stopped while restored", nullptr,
         [&] { return escriu(bd + QStringLiteral(".RECUPERANDO"), faUnaHora); }, false,
         kTextRecuperacioDuplicatInterrompuda, "VIU"},
        {"the second name made, then restored again", "apartada", {}, true, kTextSubstitucioAcabada, "ABANS"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
        Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT = 'VIU' WHERE R_ID = 1"));
        context.TancaBDEmpresa();
        if (c.Atura) {
            const QString pas = QString::fromLatin1(c.Atura);
            duplicats.Atura = [pas](const QString& p) { return p == pas; };
            EXPECT_FALSE(duplicats.Recupera(servei, d, QStringLiteral("C"), {}));
            duplicats.Atura = nullptr;
            // A restore that gave up before that step says why.
            EXPECT_NE(FitxersDades(), fitxersAbans)
                << "the stop left something beside the company; the restore said: " << duplicats.Error.toStdString();
        }
        if (c.Despres) {
            ASSERT_TRUE(c.Despres());
        }
        if (c.PerRecupera) {
            ASSERT_TRUE(duplicats.Recupera(servei, d, QStringLiteral("C"), {})) << duplicats.Error.toStdString();
            EXPECT_EQ(duplicats.Avisos, QStringList{avis(c.Avis)});
            EXPECT_EQ(textEmpresa(), QStringLiteral("ABANS"));
            EXPECT_TRUE(duplicats.ConfirmaRecuperacio());
        } else {
            bool pendent = true;
            EXPECT_EQ(duplicats.AcabaRecuperacionsInterrompudes(QString(), &pendent), QStringList{avis(c.Avis)});
            EXPECT_FALSE(pendent);
            EXPECT_EQ(textEmpresa(), QString::fromLatin1(c.Text));
        }
        EXPECT_EQ(FitxersDades(), fitxersAbans);
        // Nothing more to end.
        EXPECT_TRUE(duplicats.AcabaRecuperacionsInterrompudes().isEmpty());
    }
    // A copy written to a moment ago may be another program's restore: a start leaves it, the
    // company's next restore (nobody else in the company) does not.
    const QString recent = bd + QStringLiteral(".RECUPERANDO");
    ASSERT_TRUE(escriu(recent, QDateTime::currentDateTime()));
    EXPECT_TRUE(duplicats.AcabaRecuperacionsInterrompudes().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(recent));
    ASSERT_TRUE(duplicats.Recupera(servei, d, QStringLiteral("C"), {})) << duplicats.Error.toStdString();
    EXPECT_EQ(duplicats.Avisos, QStringList{avis(kTextRecuperacioDuplicatInterrompuda)});
    EXPECT_TRUE(duplicats.ConfirmaRecuperacio());
    EXPECT_EQ(FitxersDades(), fitxersAbans);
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

// Another process in the company through the embedded engine: isql as an administrator starts it
// (the engine's own settings keep the file for that process alone), or a second program on the
// installation's shared engine, there before the restore or come in while it runs. The restore
// and the company's deletion are refused as in use, the company file is never swapped under it,
// and what it committed before and after is all there.
class DuplicatIncrustat : public Duplicat {};

TEST_P(DuplicatIncrustat, ARestoreOrADeletionIsRefusedWhileAnotherProcessWorksInTheCompany)
{
    if (!testsupport::SessioIsql::Disponible()) {
        if (testsupport::UnderCI())
            FAIL() << "isql-fb is missing (firebird3.0-utils)";
        GTEST_SKIP() << "no isql-fb";
    }
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), {}, fitxer));
    const tZ72Duplicat d = tZ72Duplicat::Llegeix(duplicats.Llista(QStringLiteral("C")).value(0));
    dal::FirebirdService servei = duplicats.Servei();
    const QString bd = BD();
    context.TancaBDEmpresa();
    const QStringList fitxersAbans = FitxersDades();
    using Motor = testsupport::SessioIsql::Motor;
    int fila = 100, files = 0;
    for (const Motor motor : {Motor::Propi, Motor::Compartit})
        for (const bool durant : {false, true}) {
            SCOPED_TRACE(std::string(motor == Motor::Propi ? "isql with the engine's own settings" : "on the shared engine")
                         + (durant ? ", come in while the restore runs" : ", there before"));
            std::unique_ptr<testsupport::SessioIsql> altre;
            const auto entra = [&] {
                altre = std::make_unique<testsupport::SessioIsql>(motor, bd);
                EXPECT_TRUE(altre->Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (%1, 'ALTRE'); COMMIT;").arg(++fila)))
                    << altre->Sortida().toStdString();
                ++files;
            };
            if (!durant)
                entra();
            const quint64 abans = Inode(bd);
            EXPECT_FALSE(duplicats.Recupera(servei, d, QStringLiteral("C"), [&](const QString&) {
                if (!altre)
                    entra();
            }));
            EXPECT_TRUE(duplicats.EnUs) << duplicats.Error.toStdString();
            EXPECT_EQ(Inode(bd), abans);
            EXPECT_EQ(FitxersDades(), fitxersAbans);
            ASSERT_TRUE(altre);
            EXPECT_FALSE(context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001")));
            EXPECT_TRUE(QFileInfo::exists(bd));
            // It goes on posting into the same file.
            EXPECT_TRUE(altre->Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (%1, 'ALTRE'); COMMIT;").arg(++fila)))
                << altre->Sortida().toStdString();
            ++files;
            altre.reset();
            ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP WHERE T_TEXT = 'ALTRE'")).toInt(), files);
            EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP WHERE R_ID = 1")).toString().trimmed(),
                      QStringLiteral("ABANS"));
            context.TancaBDEmpresa();
        }
}

TEST_P(Duplicat, RepairAndSweepOfTheClosedCompany)
{
    tZ72Duplicats duplicats(context);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(Empresa());
    const QString bd = Empresa().Param(QStringLiteral("Database"));
    const QStringList fitxersAbans = FitxersDades();
    context.TancaBDEmpresa();
    context.SetEsSupervisorReal(true);
    EXPECT_TRUE(duplicats.ValidaIRepara(servei, bd)) << duplicats.Error.toStdString();
    // Sound: nothing copied, nothing mended.
    EXPECT_FALSE(duplicats.Reparacio.Danys);
    EXPECT_TRUE(duplicats.Reparacio.Copia.isEmpty());
    EXPECT_EQ(FitxersDades(), fitxersAbans);
    EXPECT_TRUE(Fitxers().isEmpty());
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("ABANS"));
    context.TancaBDEmpresa();
    EXPECT_FALSE(duplicats.ValidaIRepara(servei, QFileInfo(bd).absolutePath() + QStringLiteral("/NO_HI_ES.GDB")));
    EXPECT_FALSE(duplicats.Error.isEmpty());
}

// Each check starts from a freshly damaged file: an engine that has had the damaged database open
// once may have moved on from what a first validation finds.
TEST_P(DuplicatDanyat, OnlyTheSupervisorMendsADamagedCompany)
{
    Omple(6000);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(Empresa());
    DanyaPagines(3);
    if (HasFatalFailure())
        return;
    tZ72Duplicats duplicats(context);
    const QString bd = BD();
    const QByteArray danyat = PaginesDanyades(bd);
    ASSERT_FALSE(danyat.isEmpty());
    const QStringList fitxersAbans = FitxersDades();
    const QDateTime moment(QDate(2026, 7, 8), QTime(9, 10, 11));

    // Only the installation's supervisor mends: anyone else is told, and nothing is touched.
    context.SetEsSupervisorReal(false);
    EXPECT_FALSE(duplicats.ValidaIRepara(servei, bd, QStringLiteral("BAR SOL"), moment));
    EXPECT_TRUE(duplicats.NoSupervisor);
    EXPECT_TRUE(duplicats.Reparacio.Danys);
    EXPECT_EQ(duplicats.Reparacio.Pagines, 3);
    EXPECT_FALSE(duplicats.Error.isEmpty());
    EXPECT_EQ(PaginesDanyades(bd), danyat);
    EXPECT_EQ(FitxersDades(), fitxersAbans);
    EXPECT_TRUE(Fitxers().isEmpty());
}

TEST_P(DuplicatDanyat, ADamagedCompanyIsCopiedBeforeTheMendWhichSaysWhatItDropped)
{
    Omple(6000);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(Empresa());
    DanyaPagines(3);
    if (HasFatalFailure())
        return;
    tZ72Duplicats duplicats(context);
    const QString bd = BD();
    const QByteArray danyat = PaginesDanyades(bd);
    ASSERT_FALSE(danyat.isEmpty());
    const QDateTime moment(QDate(2026, 7, 8), QTime(9, 10, 11));

    context.SetEsSupervisorReal(true);
    const bool reparada = duplicats.ValidaIRepara(servei, bd, QStringLiteral("BAR SOL"), moment);
    const tZ72Reparacio& r = duplicats.Reparacio;
    if (!reparada) {
        // The engine does not always mend every torn page in one pass, and may even stop on one
        // (it varies from run to run): then the user is told, with the copy taken before the mend
        // named and kept.
        EXPECT_TRUE(r.Danys);
        ASSERT_FALSE(r.Copia.isEmpty()) << duplicats.Error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(r.Copia)) << r.Copia.toStdString();
        EXPECT_TRUE(duplicats.Error.contains(r.Copia)) << duplicats.Error.toStdString();
        return;
    }
    EXPECT_TRUE(r.Danys);
    EXPECT_TRUE(r.Reparada);
    EXPECT_EQ(r.Pagines, 3);
    EXPECT_TRUE(r.RecompteComplet);
    // The copy was taken before the mend: a duplicate that restores, or the damaged file itself.
    ASSERT_FALSE(r.Copia.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(r.Copia)) << r.Copia.toStdString();
    EXPECT_EQ(QFileInfo(r.Copia).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    if (r.Copia.endsWith(QLatin1String(".dup")))
        EXPECT_TRUE(duplicats.Verifica(duplicats.Discs().value(0), QFileInfo(r.Copia).fileName()));
    else
        EXPECT_EQ(PaginesDanyades(r.Copia), danyat);
    // Mended: the engine finds it clean, and the rows lost are the ones counted.
    EXPECT_TRUE(servei.Validate(bd)) << servei.LastError().message.toStdString();
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    const qint64 queden = Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toLongLong();
    EXPECT_LT(queden, 6001);
    EXPECT_EQ(r.Registres, 6001 - queden);
    EXPECT_TRUE(r.Resum().contains(QString::number(r.Registres))) << r.Resum().toStdString();
    EXPECT_TRUE(r.Resum().contains(r.Copia)) << r.Resum().toStdString();
    Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (0, 'DESPRES')"));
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
INSTANTIATE_TEST_SUITE_P(Motors, DuplicatDanyat, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
INSTANTIATE_TEST_SUITE_P(Motors, DuplicatIncrustat, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
