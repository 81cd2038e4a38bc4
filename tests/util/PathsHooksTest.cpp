/*
 * Checks how Windows style program paths become local ones, and how texts, questions and messages
 * behave with and without something installed to supply them. Text sources, handlers and the
 * install root are global settings. The TextHooks fixture takes sources and handlers out after a
 * test, and TempInstallRoot puts the previous root back at the end of its scope.
 */
#include "TestSupport.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.TextCatalogue.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Paths, MapsProgramPathsUnderTheInstallRoot)
{
    testsupport::TempInstallRoot root;
    // The drive and the program folder are dropped, whatever their case, and backslashes become
    // slashes; the rest keeps its spelling. A drive path outside that folder and a bare file name
    // also land under the root, while an absolute local path passes unchanged.
    struct Case { QString in; QString out; } cases[] = {
        {"C:\\TOVRANE\\Z72PROV.xls", root.path() + "/Z72PROV.xls"},
        {"c:\\tovrane\\Sub\\File.TXT", root.path() + "/Sub/File.TXT"},
        {"C:\\TOVRANE\\", root.path()},
        {"D:\\Copias\\a.zip", root.path() + "/Copias/a.zip"},
        {"VQLANG01.txt", root.path() + "/VQLANG01.txt"},
        {"/var/tmp/x", "/var/tmp/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalPath(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, InstallRootIsRestoredAfterATemporaryRoot)
{
    const QString before = InstallRoot();
    {
        testsupport::TempInstallRoot root;
        EXPECT_EQ(InstallRoot(), root.path());
    }
    EXPECT_EQ(InstallRoot(), before);
}

class TextHooks : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetTextSource(0, nullptr);
        // The handlers set in a test hold references to its local variables, which are gone once
        // TearDown runs, so they must not stay installed.
        SetQuestionHandler(nullptr);
        SetInformationHandler(nullptr);
    }
};

TEST_F(TextHooks, MissingTextsShowTheirIdNeverAnEmptyCaption)
{
    EXPECT_EQ(DonaTextIdioma(6015), "6015");
    EXPECT_EQ(DonaTextIdioma(-6015), "6015");
    EXPECT_EQ(DonaHintIdioma(6015), "");
}

TEST_F(TextHooks, CatalogueSplitsTextAndHintAtTheFirstBar)
{
    testsupport::TempInstallRoot root;
    QFile f(root.file("VQLANG01.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10\tAceptar|Confirma los cambios|y sigue\n"
            "11\tSólo texto\n"
            "bad line\n"
            "12\t\n");
    // Closing writes out the buffered data before Load opens the file by name. Load must accept
    // the file although its third line has no tab.
    f.close();
    auto cat = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(cat->Load(f.fileName()));
    SetTextSource(0, cat);
    EXPECT_EQ(DonaTextIdioma(10), "Aceptar");
    EXPECT_EQ(DonaHintIdioma(10), "Confirma los cambios|y sigue");
    EXPECT_EQ(DonaTextIdioma(11), QString::fromUtf8("Sólo texto"));
    EXPECT_EQ(DonaHintIdioma(11), "");
    EXPECT_EQ(DonaTextIdioma(12), "12");  // an empty entry still shows the id
    EXPECT_EQ(DonaTextIdioma(10, 1), "10");  // report language 1 has no source
}

TEST_F(TextHooks, CatalogueFileNames)
{
    // The interface name is number 01 even when language 7 is asked for, while the report name
    // follows its language.
    EXPECT_EQ(TextCatalogue::FileName("VQ", false, 1), "VQLANG01.txt");
    EXPECT_EQ(TextCatalogue::FileName("VQ", false, 7), "VQLANG01.txt");
    EXPECT_EQ(TextCatalogue::FileName("VQ", true, 3), "VQLANL03.txt");
    TextCatalogue missing;
    EXPECT_FALSE(missing.Load("/nonexistent/VQLANG01.txt"));
    EXPECT_EQ(missing.Count(), 0);
}

TEST_F(TextHooks, ShippedCataloguesLoad)
{
    for (const char* name : {"data/lang/VQLANG01.txt", "data/lang/VQLANL01.txt"}) {
        TextCatalogue cat;
        EXPECT_TRUE(cat.Load(testsupport::DataFile(name))) << name;
    }
}

TEST_F(TextHooks, QuestionsAnswerNoWithoutAHandler)
{
    // The default button is mrYes here, yet with no handler the answer must be mrNo. Further down
    // a handler's answer wins over the default in the same way.
    EXPECT_EQ(PreguntaSiNo({"¿Seguro?", "QUORVA", MessageType::Warning, mrYes}), mrNo);
    QuestionRequest seen;
    SetQuestionHandler([&](const QuestionRequest& r) { seen = r; return int(mrYes); });
    EXPECT_EQ(PreguntaSiNo({"¿Seguro?", "Cap", MessageType::Warning, mrNo}), mrYes);
    EXPECT_EQ(seen.text, "¿Seguro?");
    EXPECT_EQ(seen.caption, "Cap");
    EXPECT_EQ(seen.defaultButton, mrNo);
    QString shown;
    MostraInformacio("nothing shown", "x");
    SetInformationHandler([&](const QString& t, const QString&) { shown = t; });
    MostraInformacio("Correcto", "x");
    EXPECT_EQ(shown, "Correcto");
}
