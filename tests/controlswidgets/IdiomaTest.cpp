/*
 * Checks how catalogue texts reach the widgets of a form through the numeric tag each one carries.
 * The fixture writes a small catalogue into a temporary folder and opens it in fIdioma; a test
 * tags its widgets, runs PosaIdioma on the form or PosaIdiomaObjecte on one widget, and reads back
 * captions and hints. Tests that install the catalogue as the interface language change state
 * shared by the whole process, so they end with TornaIdiomaSenseInstallar.
 */
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Base.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A framework window: applies its texts on WM_CanviIdioma and counts the messages it got.
class FormaProva : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int CanvisIdioma = 0;

protected:
    bool event(QEvent* e) override
    {
        // The message is counted before it is handled, because TractaCanviIdioma ends the function
        // when it takes the event.
        if (e->type() == tZ72MissatgeEvent::Tipus(WM_CanviIdioma))
            ++CanvisIdioma;
        if (TractaCanviIdioma(this, e))
            return true;
        return QWidget::event(e);
    }
};

class PosaIdiomaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // catalogue that did not open.
        ASSERT_TRUE(fDir.isValid());
        QFile f(fDir.filePath(QStringLiteral("ZZLANG01.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A tab separates the id from its text, and a bar separates the text from the hint. For a
        // radio group the part before # is the caption and the bars separate the items, so 103
        // gives caption T with items X and Y.
        f.write("100\tFicha de clientes\n"
                "101\tNombre|Nombre del cliente\n"
                "102\tSin pista\n"
                "103\tT#X|Y\n"
                "104\tX|Y|Z|W\n"
                "105\t&Datos\n"
                "106\t   \n"
                "107\tAceptar|Confirma\n"
                "108\tGeneral\n"
                "109\tImprimir\n"
                "110\tAgrupar por fecha\n");
        // Closing flushes the buffered text, so the catalogue is complete on disk when it is
        // opened by name below.
        f.close();
        ASSERT_TRUE(fIdioma.ObraLlibreria(QStringLiteral("ZZ"), false, 1, fDir.path() + QLatin1Char('/')));
    }
    // The interface language as no catalogue installed it: closed, no code or language to open
    // again on the next read, no default folder (this one is deleted with the test), no sources.
    void TornaIdiomaSenseInstallar()
    {
        // The program-wide hook goes first, so the closing and resetting that follow find none
        // installed.
        tZ72Idioma::SetPosaIdiomaAPrograma(nullptr);
        Idioma().TancaLlibreria();
        Idioma().Programa2B.clear();
        Idioma().NumIdioma = -1;
        for (int n = 0; n <= 3; ++n)
            SetTextSource(n, nullptr);
        tZ72Idioma::SetDirectoriPerDefecte(QString());
    }
    // Declared before fIdioma and therefore destroyed after it: the folder is still there while
    // the language object goes away.
    QTemporaryDir fDir;
    tZ72Idioma fIdioma;
};

TEST_F(PosaIdiomaTest, LabelsTakeTextAndHintByTag)
{
    QWidget form;
    auto* ambPista = new QLabel(&form);
    // The sign of a tag does not matter for the lookup: -101 takes the text of entry 101.
    PosaTag(ambPista, -101);
    auto* senseHint = new tZ72Label(&form);
    // Entry 102 has no hint part, so this old hint must be cleared and not left beside the new
    // text.
    senseHint->setToolTip(QStringLiteral("old"));
    PosaTag(senseHint, 102);
    auto* falta = new QLabel(&form);
    PosaTag(falta, 999);
    PosaIdioma(&form, fIdioma);
    EXPECT_EQ(ambPista->text(), QStringLiteral("Nombre"));
    EXPECT_EQ(ambPista->toolTip(), QStringLiteral("Nombre del cliente"));
    EXPECT_EQ(senseHint->Caption(), QStringLiteral("Sin pista"));
    EXPECT_TRUE(senseHint->toolTip().isEmpty());
    // A missing id shows its number, never an empty caption.
    EXPECT_EQ(falta->text(), QStringLiteral("999"));
}

TEST_F(PosaIdiomaTest, RadioGroupTakesCaptionAndItemsWithoutChangingTheCount)
{
    QWidget form;
    // Declared after its parent, so it is destroyed first and leaves the form's child list before
    // the form would delete it.
    tZ72RadioGroup grup(&form);
    grup.SetCaption(QStringLiteral("Disseny"));
    grup.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    PosaTag(&grup, 103);
    PosaIdiomaObjecte(&grup, fIdioma);
    EXPECT_EQ(grup.Caption(), QStringLiteral("T"));
    // The entry has two items for three buttons. The number of buttons stays, and the third loses
    // its "c" and becomes empty.
    EXPECT_EQ(grup.Items(), QStringList({QStringLiteral("X"), QStringLiteral("Y"), QString()}));
    EXPECT_EQ(grup.Buttons(1)->text(), QStringLiteral("Y"));
    PosaTag(&grup, 104);
    PosaIdiomaObjecte(&grup, fIdioma);
    // Entry 104 has no # part, so the caption from the previous pass stays. Of its four fields the
    // group takes three and drops W.
    EXPECT_EQ(grup.Caption(), QStringLiteral("T"));
    EXPECT_EQ(grup.Items(), QStringList({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}));
}

TEST_F(PosaIdiomaTest, ButtonsGroupsTabsMenusAndCheckBoxes)
{
    QWidget form;
    auto* imatge = new QPushButton(QStringLiteral("Disseny"), &form);
    // The icon is what makes this an image button, the case in which a blank entry must change
    // neither text nor hint.
    imatge->setIcon(QIcon(QPixmap(8, 8)));
    imatge->setToolTip(QStringLiteral("pista"));
    PosaTag(imatge, 106);
    auto* boto = new QPushButton(&form);
    PosaTag(boto, 107);
    auto* grup = new QGroupBox(&form);
    PosaTag(grup, 105);
    auto* tabs = new QTabWidget(&form);
    auto* pagina = new QWidget;
    tabs->addTab(pagina, QStringLiteral("x"));
    // The tag sits on the page, but the text ends up on its tab in the enclosing QTabWidget.
    PosaTag(pagina, 108);
    auto* menu = new QMenu(&form);
    QAction* accio = menu->addAction(QStringLiteral("x"));
    PosaTag(accio, 109);
    auto* casella = new tZ72CheckBox(&form);
    PosaTag(casella, 110);
    PosaIdioma(&form, fIdioma);
    // A blank entry leaves an image button as designed.
    EXPECT_EQ(imatge->text(), QStringLiteral("Disseny"));
    EXPECT_EQ(imatge->toolTip(), QStringLiteral("pista"));
    EXPECT_EQ(boto->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(boto->toolTip(), QStringLiteral("Confirma"));
    EXPECT_EQ(grup->title(), QStringLiteral("&Datos"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(accio->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(casella->Caption(), QStringLiteral("Agrupar por fecha"));
}

TEST_F(PosaIdiomaTest, TagZeroIsSkippedButItsChildrenAreWalked)
{
    QWidget form;
    auto* panell = new QWidget(&form);
    auto* marc = new tZ72Marc(panell);
    marc->SetCaption(QStringLiteral("keep"));
    auto* label = new QLabel(QStringLiteral("keep"), marc);
    // Only the label is tagged. The walk has to pass through two untagged containers to reach it,
    // without touching the caption of marc on the way.
    PosaTag(label, 102);
    PosaIdioma(&form, fIdioma);
    EXPECT_EQ(marc->Caption(), QStringLiteral("keep"));
    EXPECT_EQ(label->text(), QStringLiteral("Sin pista"));
}

TEST_F(PosaIdiomaTest, OwnedFormsGetTheMessageInsteadOfTheWalk)
{
    FormaProva principal;
    PosaTag(&principal, 100);
    auto* fill = new FormaProva(&principal);
    // The flag makes the child a window of its own while it stays a child object. That is why the
    // walk hands it the message and does not enter its widgets.
    fill->setWindowFlag(Qt::Window);
    PosaTag(fill, 101);
    auto* label = new QLabel(fill);
    PosaTag(label, 102);
    PosaIdioma(&principal, fIdioma);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Ficha de clientes"));
    // The form passed to PosaIdioma is translated directly, so it gets its title without receiving
    // a message.
    EXPECT_EQ(principal.CanvisIdioma, 0);
    EXPECT_EQ(fill->CanvisIdioma, 1);
    // The child window applied the interface language (no catalogue installed: ids).
    EXPECT_EQ(label->text(), QStringLiteral("102"));
}

TEST_F(PosaIdiomaTest, DisplayModesShowIdsAndTheFormClass)
{
    FormaProva form;
    PosaTag(&form, 100);
    auto* label = new QLabel(&form);
    PosaTag(label, 101);
    // In mode 1 the id replaces the text, and in mode 2 the id comes before it. Both modes leave
    // the hint empty and add the class name to the window title.
    fIdioma.SetMostraIDEnllocLang(1);
    PosaIdioma(&form, fIdioma);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("100 FormaProva"));
    EXPECT_EQ(label->text(), QStringLiteral("101"));
    EXPECT_TRUE(label->toolTip().isEmpty());
    fIdioma.SetMostraIDEnllocLang(2);
    PosaIdioma(&form, fIdioma);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("100 Ficha de clientes FormaProva"));
    EXPECT_EQ(label->text(), QStringLiteral("101 Nombre"));
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(PosaIdiomaTest, LanguageChangeReachesEveryWindow)
{
    ASSERT_TRUE(InstallaIdiomes(fDir.path(), QStringLiteral("ZZ"), 1));
    // Installing the catalogue does not connect it to the windows. This step does, and both the
    // call to PosaIdiomaAPrograma and the mode switches below depend on it.
    InstallaPosaIdioma();
    FormaProva form;
    auto* label = new QLabel(&form);
    PosaTag(label, 102);
    PosaIdiomaAPrograma();
    // The form was never shown, so hidden top-level windows are reached too, and each pass sends
    // the message once.
    EXPECT_EQ(form.CanvisIdioma, 1);
    EXPECT_EQ(label->text(), QStringLiteral("Sin pista"));
    // Switching the display mode of the interface object re-applies at once.
    Idioma().SetMostraIDEnllocLang(1);
    EXPECT_EQ(label->text(), QStringLiteral("102"));
    Idioma().SetMostraIDEnllocLang(0);
    EXPECT_EQ(label->text(), QStringLiteral("Sin pista"));
    TornaIdiomaSenseInstallar();
}

}

TEST_F(PosaIdiomaTest, AssignaTextIdiomaGivesTagTextAndHintInTheInterfaceLanguage)
{
    // InstallaPosaIdioma is not called here: AssignaTextIdioma needs only the installed catalogue.
    ASSERT_TRUE(InstallaIdiomes(fDir.path(), QStringLiteral("ZZ"), 1));
    QWidget form;
    auto* label = new QLabel(&form);
    AssignaTextIdioma(label, 101);
    // The id stays on the widget as its tag, which is what a later PosaIdioma looks up.
    EXPECT_EQ(DonaTag(label), 101);
    EXPECT_EQ(label->text(), QStringLiteral("Nombre"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Nombre del cliente"));
    auto* boto = new QPushButton(&form);
    AssignaTextIdioma(boto, 109);
    EXPECT_EQ(boto->text(), QStringLiteral("Imprimir"));
    EXPECT_TRUE(boto->toolTip().isEmpty());
    AssignaTextIdioma(nullptr, 101);  // nothing to do, no crash
    TornaIdiomaSenseInstallar();
}

#include "IdiomaTest.moc"
