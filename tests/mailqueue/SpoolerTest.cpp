// Queue rows without a database: time and ordering keys, the packed message and the attachment list.
#include "TestSupport.h"
#include "Z72.Correu.Adjunts.h"
#include "Z72.Correu.Spooler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString EscriuFitxer(const QString& parCarpeta, const QString& parNom, const QByteArray& parDades)
{
    const QString ruta = QDir(parCarpeta).filePath(parNom);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(parDades);
    return ruta;
}

QByteArray Llegeix(const QString& parRuta)
{
    QFile f(parRuta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SpoolerKeys, TimeAndOrderingKeys)
{
    EXPECT_EQ(DonaDiaHoraEnvio(QDateTime(QDate(2019, 1, 3), QTime(9, 5, 7))), L("20190103090507"));
    struct Cas {
        const char* diaHora;
        const char* estat;
        const char* esperat;
    } casos[] = {
        {"20190103090507", "S", "79809896909492"}, {"20190103090507", "O", "79809896909492"},
        {"20190103090507", "Z", "79809896909492"}, {"20190103090507", "A", "20190103090507"},
        {"20190103090507", "@", "20190103090507"}, {"", "S", ""}, {"", "A", ""}, {"", "Z", ""},
        {"abc", "S", "99999999999999"},           {"abc", "O", "99999999999999"},
        {"abc", "Z", "99999999999999"},
        // A complement that is not 14 digits long.
        {"99999999999998", "S", "99999999999999"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(CalculaValorS_DIAHORAO(L(c.diaHora), L(c.estat)), L(c.esperat)) << c.diaHora << " " << c.estat;
    EXPECT_EQ(TextIdEstatSpooler(L("O")), 1366);
    EXPECT_EQ(TextIdEstatSpooler(L("X")), 0);
}

class Arxiu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Our temporary files go to this test's folder.
        fTmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(fTmp.path()));
    }
    void TearDown() override { qputenv("TMPDIR", fTmpAnterior); }
    int FitxersTemporals() const { return int(QDir(fTmp.path()).entryList({L("Q8TMP*")}, QDir::Files).size()); }
    QTemporaryDir fTmp;
    QTemporaryDir fFitxers;
    QByteArray fTmpAnterior;
};

TEST_F(Arxiu, EntryNamesAndTheirReadingBack)
{
    const QString a = EscriuFitxer(fFitxers.path(), L("a.pdf"), "AAA");
    const QString b = EscriuFitxer(fFitxers.path(), L("b.txt"), "BBB");
    const QString c = EscriuFitxer(fFitxers.path(), L("c.txt"), "CCC");
    const tZ72ArrayOfAdjunts adjunts{
        {L("Fra #1"), true, {{a, false, L("fac#1.pdf")}}, false},
        // Colon and slash go; the same caption twice in a row is one item with two files.
        {L("Doc: a/b"), true, {{b, false, L("x:y/z.txt")}, {c, false, L("c.txt")}}, false},
        // A file without a send name gets no entry but uses its number.
        {L("Sense"), true, {{c, false, QString()}}, false},
        {L("Doc: a/b"), true, {{c, false, L("d.txt")}}, false},
        // The same caption separated by another comes back as two items.
        {L("Fra #1"), true, {{b, false, L("e.txt")}}, false},
    };
    QByteArray arxiu;
    QString error;
    ASSERT_TRUE(CodificaZIPEnvio("{\\rtf1 hola}", true, adjunts, arxiu, &error)) << error.toStdString();

    // The entries as zipinfo lists them.
    const QString ruta = EscriuFitxer(fFitxers.path(), L("m.zip"), arxiu);
    QProcess zi;
    zi.start(L("zipinfo"), {L("-1"), ruta});
    ASSERT_TRUE(zi.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(zi.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({L("MSG.RTF"), L("ADJ000001#Fra ##1#fac##1.pdf"), L("ADJ000002#Doc ab#xyz.txt"),
                           L("ADJ000003#Doc ab#c.txt"), L("ADJ000005#Doc ab#d.txt"), L("ADJ000006#Fra ##1#e.txt")}));

    tZ72LlistaAdjunts llista;
    QByteArray missatge;
    ASSERT_TRUE(DecodificaZIPEnvio(arxiu, &llista, missatge, &error)) << error.toStdString();
    EXPECT_EQ(missatge, QByteArray("{\\rtf1 hola}"));
    ASSERT_EQ(llista.Count(), 3);
    EXPECT_EQ(llista.GetAdjunt(0).Nom, L("Fra #1"));
    ASSERT_EQ(llista.GetAdjunt(0).FitxersAdjunts.size(), 1);
    EXPECT_EQ(llista.GetAdjunt(0).FitxersAdjunts[0].NomOutlook, L("fac#1.pdf"));
    EXPECT_EQ(Llegeix(llista.GetAdjunt(0).FitxersAdjunts[0].NomDisc), QByteArray("AAA"));
    EXPECT_TRUE(llista.GetAdjunt(0).FitxersAdjunts[0].NomDiscEsTemporal);
    EXPECT_EQ(llista.GetAdjunt(1).Nom, L("Doc ab"));
    ASSERT_EQ(llista.GetAdjunt(1).FitxersAdjunts.size(), 3);
    EXPECT_EQ(llista.GetAdjunt(1).FitxersAdjunts[0].NomOutlook, L("xyz.txt"));
    EXPECT_EQ(llista.GetAdjunt(2).Nom, L("Fra #1"));
    EXPECT_TRUE(llista.GetAdjunt(2).UsuariPotEsborrar);
    // The extracted files are the list's: clearing it removes them.
    EXPECT_EQ(FitxersTemporals(), 5);
    llista.Clear();
    EXPECT_EQ(FitxersTemporals(), 0);
}

// A long text is deflated, bytes that do not shrink are stored as they are, a name out of ASCII
// is marked as UTF-8: the archive passes an outside reader's check of every entry and gives back
// the same bytes.
TEST_F(Arxiu, DeflatedAndStoredEntriesPassAnOutsideCheck)
{
    QByteArray soroll(70000, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : soroll) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    const QString a = EscriuFitxer(fFitxers.path(), L("soroll.bin"), soroll);
    const QString b = EscriuFitxer(fFitxers.path(), L("buit.txt"), QByteArray());
    const tZ72ArrayOfAdjunts adjunts{{L("Menú"), true, {{a, false, L("carta de postres.bin")}, {b, false, L("buit.txt")}}, false}};
    const QByteArray rtf = QByteArray("{\\rtf1 ") + QByteArray("le presentamos el men\\'fa de temporada. ").repeated(400) + '}';
    QByteArray arxiu;
    QString error;
    ASSERT_TRUE(CodificaZIPEnvio(rtf, true, adjunts, arxiu, &error)) << error.toStdString();
    EXPECT_LT(arxiu.size(), soroll.size() + rtf.size() / 4);

    const QString ruta = EscriuFitxer(fFitxers.path(), L("m.zip"), arxiu);
    int codi = -1;
    const QString prova = testsupport::RunProgram(L("unzip"), {L("-t"), ruta}, &codi);
    EXPECT_EQ(codi, 0) << prova.toStdString();
    EXPECT_TRUE(prova.contains(L("No errors detected"))) << prova.toStdString();

    tZ72LlistaAdjunts llegits;
    QByteArray missatge;
    ASSERT_TRUE(DecodificaZIPEnvio(arxiu, &llegits, missatge, &error)) << error.toStdString();
    EXPECT_EQ(missatge, rtf);
    ASSERT_EQ(llegits.Count(), 1);
    EXPECT_EQ(llegits.GetAdjunt(0).Nom, L("Menú"));
    ASSERT_EQ(llegits.GetAdjunt(0).FitxersAdjunts.size(), 2);
    EXPECT_EQ(Llegeix(llegits.GetAdjunt(0).FitxersAdjunts[0].NomDisc), soroll);
    EXPECT_EQ(Llegeix(llegits.GetAdjunt(0).FitxersAdjunts[1].NomDisc), QByteArray());
    llegits.Clear();
}

TEST_F(Arxiu, WithoutMessageHostileNamesAndDamage)
{
    // Built by hand: no "MSG.RTF", a name that climbs out of a folder, short names, another entry.
    const QString ruta = QDir(fFitxers.path()).filePath(L("h.zip"));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const QByteArray x = "X", y = "Y", w = "W";
    zip_file_add(z, "ADJ000001#../../../escapa#../../fora.txt", zip_source_buffer(z, x.constData(), 1, 0), 0);
    zip_file_add(z, "ADJ000002", zip_source_buffer(z, y.constData(), 1, 0), 0);
    zip_file_add(z, "ALTRE.TXT", zip_source_buffer(z, w.constData(), 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    tZ72LlistaAdjunts llista;
    QByteArray missatge = "brut";
    QString error;
    ASSERT_TRUE(DecodificaZIPEnvio(Llegeix(ruta), &llista, missatge, &error)) << error.toStdString();
    EXPECT_TRUE(missatge.isEmpty());
    ASSERT_EQ(llista.Count(), 2);
    EXPECT_EQ(llista.GetAdjunt(0).Nom, L("../../../escapa"));
    EXPECT_EQ(llista.GetAdjunt(0).FitxersAdjunts[0].NomOutlook, L("../../fora.txt"));
    EXPECT_EQ(llista.GetAdjunt(1).Nom, QString());
    EXPECT_EQ(llista.GetAdjunt(1).FitxersAdjunts[0].NomOutlook, QString());
    // The file is in our temporary folder whatever the entry says.
    EXPECT_EQ(QFileInfo(llista.GetAdjunt(0).FitxersAdjunts[0].NomDisc).absolutePath(),
              QFileInfo(fTmp.path()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(QDir(fTmp.path()).filePath(L("../../fora.txt"))));
    llista.Clear();

    // A damaged archive is an error, and leaves no temporary file.
    EXPECT_FALSE(DecodificaZIPEnvio("PK\x03\x04 roto", &llista, missatge, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FitxersTemporals(), 0);
}

TEST_F(Arxiu, AttachmentListOwnsOnlyItsTemporaryFiles)
{
    const QString propi = EscriuFitxer(fFitxers.path(), L("propi.txt"), "1");
    const QString temporal1 = EscriuFitxer(fFitxers.path(), L("t1.txt"), "2");
    const QString temporal2 = EscriuFitxer(fFitxers.path(), L("t2.txt"), "3");
    {
        tZ72LlistaAdjunts llista;
        int canvis = 0, seleccions = 0;
        llista.OnCanvi = [&] { ++canvis; };
        llista.OnSelectedChanged = [&] { ++seleccions; };
        llista.Add(L("A"), {{propi, false, L("a")}, {temporal1, true, L("b")}});
        llista.Insert(0, L("B"), {{temporal2, true, L("c")}});
        EXPECT_EQ(llista.NomAdjunt(0), L("B"));
        EXPECT_EQ(llista.NomAdjunt(5), QString());
        EXPECT_EQ(canvis, 2);
        // The selection handler runs only on a change.
        llista.SetSelected(1, true);
        llista.SetSelected(1, true);
        EXPECT_EQ(seleccions, 1);
        EXPECT_TRUE(llista.AlgunSelected());
        // Index errors carry their index.
        for (int i : {-1, 2}) {
            try {
                (void)llista.GetAdjunt(i);
                ADD_FAILURE() << "no error for " << i;
            } catch (const std::out_of_range& e) {
                EXPECT_EQ(std::string(e.what()), "Index error : " + std::to_string(i));
            }
        }
        EXPECT_THROW(llista.SetSelected(7, true), std::out_of_range);
        EXPECT_THROW(llista.Insert(3, L("C"), {}), std::out_of_range);
        // Removing one attachment removes its temporary file.
        llista.Delete(0);
        EXPECT_FALSE(QFile::exists(temporal2));
        EXPECT_TRUE(QFile::exists(temporal1));
    }
    // The list going away clears it: temporary files go, the user's own stays.
    EXPECT_FALSE(QFile::exists(temporal1));
    EXPECT_TRUE(QFile::exists(propi));
}

}  // namespace
