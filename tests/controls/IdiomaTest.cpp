/*
 * Reads small catalogue files through tZ72Idioma and checks texts, hints, language choice and what
 * happens when a file is missing. The fixture writes the files to a fresh temporary folder for
 * each test, and most tests open an object of their own on it. The on-demand and installation
 * tests also use settings shared by the whole process, such as the default folder, and put them
 * back at their end because the fixture has no TearDown.
 */
#include "Z72.Controls.Idioma.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A folder with small catalogues: interface language 1 and 2, report language 1.
class IdiomaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        escriu(QStringLiteral("ZZLANG01.txt"),
               "1234\tAceptar|Confirma los datos\n10\tA|B|C\n11\tSolo texto\n12\t|Solo pista\n");
        escriu(QStringLiteral("ZZLANG02.txt"), "1234\tAcceptar|Confirma les dades\n");
        escriu(QStringLiteral("ZZLANL01.txt"), "1234\tInforme\n");
    }
    void escriu(const QString& nom, const char* contingut)
    {
        QFile f(fDir.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contingut);
    }
    QString dir() const { return fDir.path() + QLatin1Char('/'); }
    QTemporaryDir fDir;
};

TEST_F(IdiomaFixture, SplitsTextAndHintAtTheFirstBar)
{
    tZ72Idioma idioma;
    ASSERT_TRUE(idioma.ObraLlibreria(QStringLiteral("ZZ"), false, 1, dir()));
    struct Case { int id; const char* text; const char* hint; };
    // The sign of an id is ignored when the text is looked up. An unknown id comes back as its own
    // number, 999, with no hint, but 0 gives an empty text.
    const Case cases[] = {{1234, "Aceptar", "Confirma los datos"}, {-1234, "Aceptar", "Confirma los datos"},
                          {10, "A", "B|C"}, {11, "Solo texto", ""}, {12, "", "Solo pista"},
                          {999, "999", ""}, {0, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(idioma.LlegeixText(c.id).toStdString(), c.text) << c.id;
        EXPECT_EQ(idioma.LlegeixSenseHint(c.id).toStdString(), c.text) << c.id;
        EXPECT_EQ(idioma.LlegeixHint(c.id).toStdString(), c.hint) << c.id;
    }
    EXPECT_EQ(idioma.LlegeixTextiHint(10, true), QStringLiteral("A|B|C"));
}

TEST_F(IdiomaFixture, InterfaceLanguageOutsideOneTwoReadsLanguageOneAndKeepsTheNumber)
{
    tZ72Idioma idioma;
    ASSERT_TRUE(idioma.ObraLlibreria(QStringLiteral("ZZ"), false, 3, dir()));
    // NumIdioma holds the language asked for, not the file in use: here ZZLANG01.txt is the one
    // read.
    EXPECT_EQ(idioma.NumIdioma, 3);
    EXPECT_EQ(idioma.LlegeixText(1234), QStringLiteral("Aceptar"));
    ASSERT_TRUE(idioma.ObraLlibreria(QStringLiteral("ZZ"), false, 2, dir()));
    EXPECT_EQ(idioma.LlegeixText(1234), QStringLiteral("Acceptar"));
    // Same product code and number again: answered at once, still open.
    EXPECT_TRUE(idioma.ObraLlibreria(QStringLiteral("ZZ"), false, 2, QStringLiteral("/nowhere/")));
    EXPECT_TRUE(idioma.Obert());
}

TEST_F(IdiomaFixture, EmptyProductCodeAndMissingFileLeaveItClosed)
{
    tZ72Idioma idioma;
    // An empty code is refused before the language is stored, so the number keeps its initial -1.
    EXPECT_FALSE(idioma.ObraLlibreria(QString(), false, 1, dir()));
    EXPECT_EQ(idioma.NumIdioma, -1);
    // The only report file is ZZLANL01.txt, so report language 2 fails; its number is stored all
    // the same.
    EXPECT_FALSE(idioma.ObraLlibreria(QStringLiteral("ZZ"), true, 2, dir()));
    EXPECT_FALSE(idioma.Obert());
    EXPECT_EQ(idioma.NumIdioma, 2);
    // Reads retry and, failing, show the id rather than nothing.
    EXPECT_EQ(idioma.LlegeixText(1234), QStringLiteral("1234"));
    EXPECT_EQ(idioma.LlegeixHint(1234), QString());
}

TEST_F(IdiomaFixture, ReopensOnDemandWithTheStoredSettings)
{
    tZ72Idioma::SetDirectoriPerDefecte(fDir.path());
    tZ72Idioma llistat;
    // These three fields stand in for a call to ObraLlibreria: the first read finds the object
    // closed and opens the catalogue from them. Closing keeps them, so the read after
    // TancaLlibreria works the same way.
    llistat.Programa2B = QStringLiteral("ZZ");
    llistat.DeLlistat = true;
    llistat.NumIdioma = 1;
    EXPECT_EQ(llistat.LlegeixText(1234), QStringLiteral("Informe"));
    EXPECT_TRUE(llistat.Obert());
    llistat.TancaLlibreria();
    EXPECT_FALSE(llistat.Obert());
    EXPECT_EQ(llistat.LlegeixText(1234), QStringLiteral("Informe"));
    tZ72Idioma::SetDirectoriPerDefecte(QString());
}

TEST_F(IdiomaFixture, DisplayModesShowTheIds)
{
    tZ72Idioma idioma;
    ASSERT_TRUE(idioma.ObraLlibreria(QStringLiteral("ZZ"), false, 1, dir()));
    // Mode 1 shows the id in place of the text, with its sign. A hint read by itself shows the id
    // too, but read together with the text it stays empty.
    idioma.SetMostraIDEnllocLang(1);
    EXPECT_EQ(idioma.LlegeixText(-1234), QStringLiteral("-1234"));
    EXPECT_EQ(idioma.LlegeixText(1234), QStringLiteral("1234"));
    EXPECT_EQ(idioma.LlegeixHint(1234), QStringLiteral("1234"));
    QString text, hint;
    idioma.LlegeixTextiHintSeparats(1234, text, hint);
    EXPECT_EQ(text, QStringLiteral("1234"));
    EXPECT_TRUE(hint.isEmpty());
    // Mode 2 puts the id before the text. In the joined form the id appears only when the second
    // argument is true.
    idioma.SetMostraIDEnllocLang(2);
    EXPECT_EQ(idioma.LlegeixText(1234), QStringLiteral("1234 Aceptar"));
    EXPECT_EQ(idioma.LlegeixHint(1234), QString());
    EXPECT_EQ(idioma.LlegeixTextiHint(1234, true), QStringLiteral("1234 Aceptar|Confirma los datos"));
    EXPECT_EQ(idioma.LlegeixTextiHint(1234, false), QStringLiteral("Aceptar|Confirma los datos"));
}

TEST_F(IdiomaFixture, InstalledObjectsFeedTheHelperLibrary)
{
    // Source 0 is the interface, opened here in language 2, and 1 to 3 are the reports. Falling
    // back to the first report catalogue comes with the installation: a plain object opened on
    // report language 2 stays closed.
    ASSERT_TRUE(InstallaIdiomes(fDir.path(), QStringLiteral("ZZ"), 2));
    EXPECT_EQ(DonaTextIdioma(1234, 0), QStringLiteral("Acceptar"));
    EXPECT_EQ(DonaHintIdioma(1234, 0), QStringLiteral("Confirma les dades"));
    // Report languages 2 and 3 have no catalogue here and read the first one.
    EXPECT_EQ(DonaTextIdioma(1234, 3), QStringLiteral("Informe"));
    EXPECT_EQ(DonaTextIdioma(77, 1), QStringLiteral("77"));
    // Re-opening the interface object is followed by the helper library.
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZZ"), false, 1));
    EXPECT_EQ(DonaTextIdioma(1234, 0), QStringLiteral("Aceptar"));
    // The helper library would otherwise keep reading the objects installed here in later tests.
    for (int n = 0; n <= 3; ++n)
        SetTextSource(n, nullptr);
    tZ72Idioma::SetDirectoriPerDefecte(QString());
}

}
