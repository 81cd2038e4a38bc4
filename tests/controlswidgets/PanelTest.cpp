/*
 * Exercises four separate controls, from paint results and geometry to the messages they send and
 * the rows they load. The description box is checked by reading pixels and hints after a forced
 * paint, the tree by row heights and key presses, and the rich-text editor through a recording
 * main window registered in the global settings. The data grid alone needs a fixture: a temporary
 * Firebird database with 600 rows, created before each of its tests and dropped afterwards.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.DGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.TreeView2Fonts.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The description box, the plain data grid, the two-font tree and the rich-text editor.
namespace {

// ---- Description box

TEST(PanelDescripcio, StartsAsADisabledLookingBoxInTheProgramsColours)
{
    tZ72GLOBInstancia glob;
    // A TColor keeps red in its lowest byte, then green, then blue, so this value is green and the
    // next one is red.
    glob->InactiuFonsColor = 0x0000FF00;
    glob->InactiuFontColor = 0x000000FF;
    tZ72Descripcio d;
    EXPECT_EQ(QSize(d.width(), d.height()), QSize(121, 21));
    EXPECT_EQ(d.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.Color(), 0x0000FF00u);
    EXPECT_EQ(d.ColorFont(), 0x000000FFu);
    EXPECT_EQ(d.Alignment(), Qt::AlignLeft);
    EXPECT_FALSE(d.UsarColorsIndicats());
    EXPECT_FALSE(d.SempreHintVisible());
    EXPECT_TRUE(d.MostrarELLIPSIS);
    EXPECT_EQ(d.font().pointSize(), glob->EdicioFontSize);

    // The pixel at (60, 2) lies in the background near the top edge, and the one at (0, 10) on the
    // left frame line. In a box 121 wide, x = 120 is the right frame line.
    const QImage img = d.grab().toImage();
    EXPECT_EQ(img.pixelColor(60, 2), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(0, 10), QColorDeTColor(tZ72Descripcio::DonaColorMarc(false, 0, true, 0)));
    // The colours set below must show only with this switch on. In byte order 0x00FF0000 is blue
    // and 0x000000FF is red, as the pixels confirm.
    d.SetUsarColorsIndicats(true);
    d.SetColor(0x00FF0000);
    d.SetColorMarc(0x000000FF);
    const QImage propia = d.grab().toImage();
    EXPECT_EQ(propia.pixelColor(60, 2), QColor(0, 0, 255));
    EXPECT_EQ(propia.pixelColor(0, 10), QColor(255, 0, 0));
    EXPECT_EQ(propia.pixelColor(120, 10), QColor(255, 0, 0));
}

TEST(PanelDescripcio, FrameColourFollowsColoursStyleAndParent)
{
    constexpr TColor clGray = 0x00808080;
    // Arguments and result of one call: own colours in use, visual style on, the parent's colour,
    // and the frame colour expected. Read in TColor order, 0x00DBCDBF is red 191, green 205, blue
    // 219.
    struct Cas {
        bool usar;
        bool estil;
        TColor pare;
        TColor esperat;
    } casos[] = {
        {true, true, 0x00FFFFFF, 0x00123456},   // own colours win
        {false, true, clGray, 0x00DBCDBF},      // inactive caption under the visual style
        {false, false, clGray, clBtnFace},      // a grey parent gets a button-face frame
        {false, false, 0x00FFFFFF, clGray},     // grey elsewhere
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tZ72Descripcio::DonaColorMarc(c.usar, 0x00123456, c.estil, c.pare), c.esperat);
}

TEST(PanelDescripcio, ALongTextIsShortenedAndOfferedAsHint)
{
    tZ72Descripcio d;
    d.resize(121, 21);
    const QString llarg =
        QStringLiteral("Asociación Gastronómica de Cocineros Profesionales del Mediterráneo");
    d.SetCaption(llarg);
    // Forces a paint before the hint is read. Whether the text fits is known only against the box
    // width and font, so each change of caption is followed by a new grab.
    d.grab();
    EXPECT_TRUE(d.ShowHint());
    EXPECT_EQ(d.toolTip(), llarg);
    d.SetCaption(QStringLiteral("Bar"));
    d.grab();
    EXPECT_FALSE(d.ShowHint());
    EXPECT_TRUE(d.toolTip().isEmpty());
    // Kept shown when asked, even for a text that fits.
    d.SetSempreHintVisible(true);
    d.grab();
    EXPECT_TRUE(d.ShowHint());
    // Without ellipsis the text is cut, not shortened: no hint.
    tZ72Descripcio sense;
    sense.MostrarELLIPSIS = false;
    sense.SetCaption(llarg);
    sense.grab();
    EXPECT_FALSE(sense.ShowHint());
}

// ---- Two-font tree

TEST(PanelArbre, NodesWithDataOneUseTheSecondFont)
{
    // The row heights show which font each node really uses: Font1 is three times the normal size,
    // so a node drawn with it needs a taller row.
    tZ72TreeView2Fonts arbre;
    QFont gran = arbre.font();
    gran.setPointSize(gran.pointSize() * 3);
    arbre.SetFont1(gran);
    auto* u = new QTreeWidgetItem(&arbre, {QStringLiteral("Ventas")});
    // The value 1 under UserRole selects Font1. A node with 2, or with no data as in the third
    // one, falls back to the tree's own font.
    u->setData(0, Qt::UserRole, 1);
    auto* dos = new QTreeWidgetItem(&arbre, {QStringLiteral("Compras")});
    dos->setData(0, Qt::UserRole, 2);
    auto* cap = new QTreeWidgetItem(&arbre, {QStringLiteral("Ficheros")});
    arbre.resize(200, 300);
    arbre.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(arbre.FontNode(u), gran);
    EXPECT_EQ(arbre.FontNode(dos), arbre.font());
    EXPECT_EQ(arbre.FontNode(cap), arbre.font());
    EXPECT_GT(arbre.visualItemRect(u).height(), arbre.visualItemRect(dos).height());
    EXPECT_EQ(arbre.visualItemRect(dos).height(), arbre.visualItemRect(cap).height());
}

TEST(PanelArbre, AltUpAndAltDownAreSwallowed)
{
    tZ72TreeView2Fonts arbre;
    auto* a = new QTreeWidgetItem(&arbre, {QStringLiteral("a")});
    // The tree passed as parent owns the node, so no pointer to it needs to be kept.
    new QTreeWidgetItem(&arbre, {QStringLiteral("b")});
    arbre.show();
    arbre.setCurrentItem(a);
    // The plain Down that follows proves the tree does react to arrows, so the unmoved selection
    // here is due to Alt alone.
    QTest::keyClick(&arbre, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(arbre.currentItem(), a);
    QTest::keyClick(&arbre, Qt::Key_Down);
    EXPECT_NE(arbre.currentItem(), a);
    // Now on the second node; an Up that got through would return the selection to the first.
    QTest::keyClick(&arbre, Qt::Key_Up, Qt::AltModifier);
    EXPECT_NE(arbre.currentItem(), a);
}

// ---- Rich-text editor

TEST(PanelEditorRTF, RegistersForSpellingAndPassesTheSpellingKeys)
{
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    glob->SetFinestraPrincipal(&principal);
    // Made on the heap without a parent, because the test deletes it itself to see the message
    // sent on destruction.
    auto* editor = new tZ72EditorRTF;
    // Holds only the pointer value, so it can still be compared after the editor has been deleted.
    const QVariant jo = QVariant::fromValue<QObject*>(editor);
    ASSERT_EQ(principal.Missatges.size(), 1);
    EXPECT_EQ(principal.Missatges[0], qMakePair(WM_AfegeixControlCorrector, jo));
    // Ignoring the spelling removes the editor from the corrector at once, yet deleting it later
    // sends the same removal again. The receiver must therefore accept a removal for a control
    // already taken out.
    editor->SetIgnorarSpellCheck(true);
    EXPECT_EQ(principal.Missatges.last(), qMakePair(WM_TreuControlCorrector, jo));

    editor->setPlainText(QStringLiteral("Texto"));
    principal.Missatges.clear();
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    // The key presses are followed by an event round so that posted messages arrive before the
    // list is compared. Ctrl+P must give -1 and Ctrl+O -3, in that order, with the text unchanged.
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Missatges,
              (QList<QPair<int, QVariant>>{{WM_CorreccioOrtografica, -1}, {WM_CorreccioOrtografica, -3}}));
    EXPECT_EQ(editor->toPlainText(), "Texto");
    // The sizes are products rounded to whole units: 21 gives 11906, 29.7 gives 16838, 0.7 gives
    // 397 and 1.5 gives 850.
    EXPECT_EQ(editor->PaginaAmplada, qRound(21 * 566.929));
    EXPECT_EQ(editor->PaginaAlcada, qRound(29.7 * 566.929));
    EXPECT_EQ(editor->MargeEsquerre, qRound(0.7 * 566.929));
    EXPECT_EQ(editor->MargeInferior, qRound(1.5 * 566.929));

    principal.Missatges.clear();
    delete editor;
    EXPECT_EQ(principal.Missatges, (QList<QPair<int, QVariant>>{{WM_TreuControlCorrector, jo}}));
}

// ---- Plain data grid, on an embedded Firebird database

class PanelReixa : public ::testing::Test {
protected:
    // A failed ASSERT ends only this method. TearDown still runs, which is why it asks whether the
    // connection is open before dropping the database.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        db.Params() << QStringLiteral("Server=") << QStringLiteral("OSAuthent=No")
                    << QStringLiteral("CharacterSet=ISO8859_1") << QStringLiteral("DriverID=FIREBIRDQ8")
                    << QStringLiteral("Database=") + fDir.filePath(QStringLiteral("reixa.fdb"))
                    << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
        ASSERT_TRUE(db.CreateDatabase()) << db.LastError().toString().toStdString();
        dal::Query q(db);
        // Firebird lets a new table be used only once its creation is committed, so this runs
        // before the explicit transaction that holds the inserts.
        q.SetSQL(QStringLiteral("CREATE TABLE CLIENTS (CODI INTEGER, NOM VARCHAR(40))"));
        ASSERT_TRUE(q.Exec()) << q.LastError().toString().toStdString();
        ASSERT_TRUE(db.StartTransaction());
        q.SetSQL(QStringLiteral("INSERT INTO CLIENTS VALUES (:CODI, :NOM)"));
        // 600 rows exceed the first batch of 256, so the model has to fetch more to reach the end.
        for (int i = 1; i <= 600; ++i) {
            q.SetParam(QStringLiteral("CODI"), i);
            q.SetParam(QStringLiteral("NOM"), QStringLiteral("Cliente %1").arg(i));
            ASSERT_TRUE(q.Exec()) << q.LastError().toString().toStdString();
        }
        ASSERT_TRUE(db.Commit());
    }
    void TearDown() override
    {
        // Detaches the grid first, so it no longer refers to the connection when the database
        // goes.
        reixa.SetConnexio(nullptr);
        if (db.Connected())
            db.DropDatabase();
    }

    // Members are destroyed in reverse order: the grid, then the connection, and last the
    // directory with the database file.
    QTemporaryDir fDir;
    dal::Connection db;
    tZ72DGrid reixa;
};

TEST_F(PanelReixa, ShowsTheQueryRowsAsTheViewAsksForThem)
{
    // There is no query object until a connection is set, so SetConnexio must come before any
    // Query()->SetSQL.
    EXPECT_EQ(reixa.Query(), nullptr);
    reixa.SetActive(true);
    EXPECT_FALSE(reixa.Active()) << "no query without a connection";
    reixa.SetConnexio(&db);
    reixa.Query()->SetSQL(QStringLiteral("SELECT CODI, NOM FROM CLIENTS ORDER BY CODI"));
    reixa.SetActive(true);
    ASSERT_TRUE(reixa.Active());
    QAbstractItemModel* m = reixa.DataSource();
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "NOM");
    EXPECT_EQ(m->rowCount(), 256) << "the first batch only";
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "Cliente 1");
    // The view would normally drive this as the user scrolls; here the loop asks until nothing is
    // left. Row index 599 then holds CODI 600.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    EXPECT_EQ(m->rowCount(), 600);
    EXPECT_EQ(m->data(m->index(599, 0)).toInt(), 600);
    EXPECT_EQ(reixa.VCLDBGrid->model(), m);
    EXPECT_EQ(reixa.VCLDBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(reixa.VCLDBGrid->selectionBehavior(), QAbstractItemView::SelectRows);

    reixa.SetActive(false);
    EXPECT_FALSE(reixa.Active());
    // The model taken while the grid was open is still valid after closing; it is emptied of rows
    // and columns, not replaced.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->columnCount(), 0);
}

TEST_F(PanelReixa, AFailedOpenLeavesItClosed)
{
    reixa.SetConnexio(&db);
    reixa.Query()->SetSQL(QStringLiteral("SELECT NO_SUCH_COLUMN FROM CLIENTS"));
    // A bad column makes the open fail without an exception: the grid stays inactive, the error
    // can be read from the query, and the model shows no rows.
    reixa.SetActive(true);
    EXPECT_FALSE(reixa.Active());
    EXPECT_TRUE(reixa.Query()->LastError().isError());
    EXPECT_EQ(reixa.DataSource()->rowCount(), 0);
    reixa.ColumnesOrdenades = QStringLiteral("NOM DESC");
    EXPECT_EQ(reixa.ColumnesOrdenades, "NOM DESC");
}

}  // namespace
