#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Finestres.FillaMDI_B.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace {

// A grid stand-in that takes the bar's keys and records what reaches it.
class ReixaProva : public QWidget {
    Q_OBJECT
public:
    explicit ReixaProva(QWidget* pare) : QWidget(pare)
    {
        setProperty("RebreKeyDownsDeBotonera", true);
        setFocusPolicy(Qt::StrongFocus);
    }
    Q_INVOKABLE void SimulaKeyDown(int tecla, Qt::KeyboardModifiers shift)
    {
        Rebudes.append({tecla, shift});
    }
    QList<QPair<int, Qt::KeyboardModifiers>> Rebudes;
};

// A bar window with two edits, a grid and a click count per button.
class FinestraProva : public TZ72FinestraAmbBotonsF {
    Q_OBJECT
public:
    FinestraProva(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72FinestraAmbBotonsF(owner, codi, opcions)
    {
        resize(700, 400);
        Edit1 = new tZ72Edit(this);
        Edit1->setGeometry(10, 10, 200, 24);
        Edit2 = new tZ72Edit(this);
        Edit2->setGeometry(10, 40, 200, 24);
        Reixa = new ReixaProva(this);
        Reixa->setGeometry(10, 80, 300, 150);
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            connect(b, &QAbstractButton::clicked, this, [this, b] { Clics.append(b->objectName()); });
    }
    tZ72Edit* Edit1;
    tZ72Edit* Edit2;
    ReixaProva* Reixa;
    QStringList Clics;
    // The keys the window handled, as they reached it.
    QList<int> Tecles;
    // Enter left to the field that has the focus, not taken as the step to the next one.
    bool EnterAlCamp = false;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        Tecles.append(Key);
        if (EnterAlCamp && Key == Qt::Key_Return && QApplication::focusWidget() != this)
            return;
        TZ72FinestraAmbBotonsF::FormKeyDown(Key, Shift);
    }

    // Settings the test wants on top of the defaults.
    std::function<void(tModificacionsAFerAControls&)> Ajust;
    void PreparaModificacions(tModificacionsAFerAControls& m) override
    {
        TZ72FinestraAmbBotonsF::PreparaModificacions(m);
        if (Ajust)
            Ajust(m);
    }
};

class Finestres : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = new FinestraProva(nullptr, 100, tZ72Opcions());
        f->ExecutaFormCreate();
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    void TearDown() override
    {
        delete f;
        SetConsultaNivellAcces(nullptr);
    }
    FinestraProva* f = nullptr;
};

}  // namespace

// One key in one situation: which button fires and whether the key is used up.
TEST_F(Finestres, KeysFireTheBarButtons)
{
    enum Focus { FocusEdit, FocusBotoINT };
    struct Cas {
        const char* nom;
        int tecla;
        Qt::KeyboardModifiers mods;
        Focus focus;
        QString text;  // text of the edit
        int caret;     // caret in the edit; -1 selects the whole text
        QString esperat;
        bool consumida;
    };
    const Cas casos[] = {
        {"F2", Qt::Key_F2, Qt::NoModifier, FocusEdit, "", 0, "BotoF2", true},
        {"F3", Qt::Key_F3, Qt::NoModifier, FocusEdit, "", 0, "BotoF3", true},
        {"F4", Qt::Key_F4, Qt::NoModifier, FocusEdit, "", 0, "BotoF4", true},
        {"F1 is used up but not clicked", Qt::Key_F1, Qt::NoModifier, FocusEdit, "", 0, "", true},
        {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, FocusEdit, "", 0, "BotoF2", true},
        {"Ctrl+F2", Qt::Key_F2, Qt::ControlModifier, FocusEdit, "", 0, "BotoF2", true},
        {"Alt+F2", Qt::Key_F2, Qt::AltModifier, FocusEdit, "", 0, "", false},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, FocusEdit, "", 0, "BotoINS", true},
        {"Delete in an empty edit", Qt::Key_Delete, Qt::NoModifier, FocusEdit, "", 0, "BotoSUP", true},
        {"Delete in a blank edit", Qt::Key_Delete, Qt::NoModifier, FocusEdit, "   ", 0, "BotoSUP", true},
        {"Delete in an edit with text", Qt::Key_Delete, Qt::NoModifier, FocusEdit, "ABC", 0, "", false},
        {"Ctrl+Delete in an edit", Qt::Key_Delete, Qt::ControlModifier, FocusEdit, "", 0, "", false},
        {"Ctrl+Delete on the push button", Qt::Key_Delete, Qt::ControlModifier, FocusBotoINT, "", 0, "BotoSUP", true},
        {"End with the caret mid-text", Qt::Key_End, Qt::NoModifier, FocusEdit, "ABCD", 2, "", false},
        {"End with the caret at the end", Qt::Key_End, Qt::NoModifier, FocusEdit, "ABCD", 4, "BotoFIN", true},
        {"End with the text selected", Qt::Key_End, Qt::NoModifier, FocusEdit, "ABCD", -1, "BotoFIN", true},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, FocusEdit, "", 0, "BotoFIN", true},
        {"Home at the start", Qt::Key_Home, Qt::NoModifier, FocusEdit, "ABCD", 0, "BotoINI", true},
        {"Home mid-text", Qt::Key_Home, Qt::NoModifier, FocusEdit, "ABCD", 2, "", false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, FocusEdit, "", 0, "BotoESC", true},
        {"Left", Qt::Key_Left, Qt::NoModifier, FocusBotoINT, "", 0, "BotoANTERIOR", true},
        {"Right", Qt::Key_Right, Qt::NoModifier, FocusBotoINT, "", 0, "BotoSEGUENT", true},
        {"Return has no speed button", Qt::Key_Return, Qt::NoModifier, FocusEdit, "", 0, "", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->Clics.clear();
        // Focus first: a framework edit selects its text when it takes the focus.
        if (c.focus == FocusEdit)
            f->Edit1->setFocus();
        else
            f->BotoINT->setFocus();
        f->Edit1->setText(c.text);
        if (c.caret < 0)
            f->Edit1->selectAll();
        else
            f->Edit1->setCursorPosition(c.caret);
        int tecla = c.tecla;
        f->FormKeyDown(tecla, c.mods);
        EXPECT_EQ(f->Clics.join(","), c.esperat);
        EXPECT_EQ(tecla == 0, c.consumida);
    }
}

TEST_F(Finestres, HiddenButtonStopsTheSearch)
{
    auto* segon = new tZ72SpeedButton(f);
    segon->setObjectName("SegonF2");
    segon->SetTipusBoto(tZ72TSB_F2);
    QObject::connect(segon, &QAbstractButton::clicked, f, [this] { f->Clics.append("SegonF2"); });
    f->BotoF2->hide();
    f->Edit1->setFocus();
    int tecla = Qt::Key_F2;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(f->Clics.isEmpty());
    EXPECT_EQ(tecla, int(Qt::Key_F2));
}

TEST_F(Finestres, EscFiresAHiddenEscButton)
{
    f->BotoESC->hide();
    int tecla = Qt::Key_Escape;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->Clics, QStringList{"BotoESC"});
    EXPECT_EQ(tecla, 0);
}

TEST_F(Finestres, TwoLineButtonsAnswerTheirLetterOrGlyph)
{
    f->Boto2LinA->SetCaptionLlGran("N");
    f->Boto2LinA->SetMostrarLletraGran(true);
    f->Boto2LinB->SetGlyphEspecial(tb2lg_AvPag);
    // In a field that takes text a letter is text (Ctrl keeps its editing keys); Alt fires the
    // button. Outside such a field the letter fires it whatever the modifiers.
    enum Focus { FocusEdit, FocusEditNomesLectura, FocusBotoINT };
    struct Cas {
        const char* nom;
        Focus focus;
        Qt::KeyboardModifiers mods;
        bool dispara;
    };
    const Cas casos[] = {
        {"plain letter in an edit", FocusEdit, Qt::NoModifier, false},
        {"capital letter in an edit", FocusEdit, Qt::ShiftModifier, false},
        {"Ctrl+letter in an edit", FocusEdit, Qt::ControlModifier, false},
        {"Alt+letter in an edit", FocusEdit, Qt::AltModifier, true},
        {"Alt+Shift+letter in an edit", FocusEdit, Qt::AltModifier | Qt::ShiftModifier, true},
        {"plain letter in a read-only edit", FocusEditNomesLectura, Qt::NoModifier, true},
        {"plain letter on a push button", FocusBotoINT, Qt::NoModifier, true},
        {"Ctrl+Shift+letter on a push button", FocusBotoINT, Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->Clics.clear();
        f->Edit1->setReadOnly(c.focus == FocusEditNomesLectura);
        if (c.focus == FocusBotoINT)
            f->BotoINT->setFocus();
        else
            f->Edit1->setFocus();
        int tecla = Qt::Key_N;
        f->FormKeyDown(tecla, c.mods);
        EXPECT_EQ(f->Clics, c.dispara ? QStringList{"Boto2LinA"} : QStringList{});
        EXPECT_EQ(tecla == 0, c.dispara);
    }
    f->Edit1->setReadOnly(false);

    f->Clics.clear();
    int tecla = Qt::Key_PageDown;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->Clics, QStringList{"Boto2LinB"});

    // A disabled one is passed over; the key goes on to the grid.
    f->Clics.clear();
    f->Boto2LinB->setEnabled(false);
    tecla = Qt::Key_PageDown;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(f->Clics.isEmpty());
    EXPECT_EQ(f->Reixa->Rebudes.size(), 1);
}

// Typed through the window's key handling, a word holding the buttons' letters lands in the
// edit whole; Alt and the letter still fire the button.
TEST_F(Finestres, LettersTypedInAnEditAreText)
{
    f->Boto2LinA->SetCaptionLlGran("A");
    f->Boto2LinB->SetCaptionLlGran("P");
    f->Boto2LinC->SetCaptionLlGran("N");
    for (tZ72Boto2Lin* b : {f->Boto2LinA, f->Boto2LinB, f->Boto2LinC}) {
        b->SetMostrarLletraGran(true);
        b->show();
        b->setEnabled(true);
    }
    f->Edit1->setFocus();
    QTest::keyClicks(f->Edit1, "CAFE PAN nina");
    EXPECT_EQ(f->Edit1->text(), "CAFE PAN nina");
    EXPECT_TRUE(f->Clics.isEmpty());
    QTest::keyClick(f->Edit1, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(f->Clics, QStringList{"Boto2LinB"});
    EXPECT_EQ(f->Edit1->text(), "CAFE PAN nina");
}

TEST_F(Finestres, CursorKeysReachTheGridWhileAButtonHasTheFocus)
{
    struct Cas {
        int tecla;
        Qt::KeyboardModifiers mods;
        bool arriba;
    };
    const Cas casos[] = {
        {Qt::Key_Down, Qt::NoModifier, true},        {Qt::Key_Up, Qt::NoModifier, true},
        {Qt::Key_Up, Qt::ShiftModifier, false},      {Qt::Key_PageDown, Qt::NoModifier, true},
        {Qt::Key_PageDown, Qt::ShiftModifier, true}, {Qt::Key_PageDown, Qt::ControlModifier, false},
        {Qt::Key_PageUp, Qt::NoModifier, true},      {Qt::Key_A, Qt::NoModifier, false},
    };
    f->BotoINT->setFocus();
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecla);
        f->Reixa->Rebudes.clear();
        int tecla = c.tecla;
        f->FormKeyDown(tecla, c.mods);
        EXPECT_EQ(f->Reixa->Rebudes.size(), c.arriba ? 1 : 0);
        EXPECT_EQ(tecla == 0, c.arriba);
    }
    // A focused grid handles its own keys.
    f->Reixa->setFocus();
    f->Reixa->Rebudes.clear();
    int tecla = Qt::Key_Down;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(f->Reixa->Rebudes.isEmpty());
}

// Through real key events: the bar decides, not the buttons' own shortcuts, and once only.
TEST_F(Finestres, RealKeyEventsFireOnceAndTabFollowsTheFrameworkOrder)
{
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_F4);
    EXPECT_EQ(f->Clics, QStringList{"BotoF4"});

    f->Clics.clear();
    f->Edit1->setText("ABCD");
    f->Edit1->setCursorPosition(1);
    f->Edit1->deselect();
    QTest::keyClick(f->Edit1, Qt::Key_End);
    EXPECT_TRUE(f->Clics.isEmpty());
    EXPECT_EQ(f->Edit1->cursorPosition(), 4);
    QTest::keyClick(f->Edit1, Qt::Key_End);
    EXPECT_EQ(f->Clics, QStringList{"BotoFIN"});

    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), DonaSeguentControlTabOrder(f->Edit1, true));
    QWidget* ara = QApplication::focusWidget();
    QTest::keyClick(ara, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), DonaSeguentControlTabOrder(ara, false));
}

// A field that handles Enter by putting the focus on the window itself (as a field that shows a
// record does, leaving the user on the bar): the same Enter, passed on by the field to its parents,
// does not reach the bar again; the next key pressed there does.
TEST_F(Finestres, AKeyThatMovedTheFocusToTheWindowIsNotHandledThereAgain)
{
    f->setFocusPolicy(Qt::StrongFocus);
    f->EnterAlCamp = true;
    auto* camp = new QLineEdit(f);
    camp->setGeometry(220, 10, 100, 24);
    camp->show();
    int mostrat = 0;
    QObject::connect(camp, &QLineEdit::returnPressed, f, [this, &mostrat] {
        ++mostrat;
        f->setFocus(Qt::OtherFocusReason);
    });
    camp->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), camp);
    f->Tecles.clear();
    QTest::keyClick(camp, Qt::Key_Return);
    EXPECT_EQ(mostrat, 1);
    EXPECT_EQ(QApplication::focusWidget(), f);
    EXPECT_EQ(f->Tecles, QList<int>{Qt::Key_Return});
    EXPECT_TRUE(f->Clics.isEmpty()) << f->Clics.join(u',').toStdString();
    // A key pressed on the bar is the bar's.
    f->Tecles.clear();
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_EQ(f->Tecles, QList<int>{Qt::Key_F4});
    EXPECT_EQ(f->Clics, QStringList{"BotoF4"});
}

// A string grid takes the keys only while a push button is the active control.
TEST_F(Finestres, StringGridTakesKeysOnlyFromAPushButton)
{
    f->Reixa->hide();
    auto* sg = new tZ72StringGrid(f);
    sg->RebreKeyDownsDeBotonera = true;
    sg->setGeometry(320, 80, 300, 150);
    sg->show();
    ASSERT_EQ(f->DonaReixaActiva(), sg);
    f->Edit1->setFocus();
    int tecla = Qt::Key_PageDown;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, int(Qt::Key_PageDown));
    f->BotoINT->setFocus();
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
}

TEST_F(Finestres, WheelIsLeftToAFocusedGrid)
{
    bool handled = true;
    f->Reixa->setFocus();
    f->FormMouseWheel(Qt::NoModifier, -120, QPoint(), handled);
    EXPECT_FALSE(handled);
    f->BotoINT->setFocus();
    f->FormMouseWheel(Qt::NoModifier, -120, QPoint(), handled);
    EXPECT_TRUE(handled);
    f->Reixa->hide();
    f->FormMouseWheel(Qt::NoModifier, -120, QPoint(), handled);
    EXPECT_FALSE(handled);
}

TEST(TaulaModificacions, FreshTableHoldsTheDefaults)
{
    tModificacionsAFerAControls m;
    ASSERT_EQ(m.Items.size(), 44u);
    EXPECT_EQ(int(tBotoINS), 38);
    EXPECT_EQ(int(tBotoESC), 43);
    for (const tModificacions& e : m.Items) {
        EXPECT_TRUE(e.pVisible);
        EXPECT_TRUE(e.pEnabled);
        EXPECT_EQ(e.pTag, 0);
        EXPECT_EQ(e.pHelpContext, 0);
        EXPECT_EQ(e.pTipusImatge, int(tCap));
        EXPECT_EQ(e.pGlyph, nullptr);
        EXPECT_EQ(e.pEnllac, -1);
        EXPECT_EQ(e.pF3BuscarATaula, 0);
        EXPECT_TRUE(e.pF3BuscarATaulaEnllacF2);
        EXPECT_TRUE(e.pMostrarLletraGranABoto2Lin);
        EXPECT_FALSE(e.pTresPuntsSotaCaptionLlGranABoto2Lin);
    }
}

TEST_F(Finestres, DescendantSettingsApplyAndRevertOnTheNextRefresh)
{
    const int tagF2 = DonaTag(f->BotoF2);
    f->BotoF3->F3BuscarATaula = 7;
    f->Ajust = [](tModificacionsAFerAControls& m) {
        m[tBotoINS].pVisible = false;
        m[tBotoSUP].pEnabled = false;
        m[tBotoF1].pTipusImatge = tBoto_F4_Exportar;
        m[tBoto2LinA].pMostrarLletraGranABoto2Lin = false;
    };
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoINS->isHidden());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_EQ(f->BotoF1->TipusImatge(), tBoto_F4_Exportar);
    EXPECT_FALSE(f->Boto2LinA->MostrarLletraGran());
    // pF3BuscarATaula 0 clears the lookup table.
    EXPECT_EQ(f->BotoF3->F3BuscarATaula, 0);

    f->Ajust = nullptr;
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->BotoINS->isHidden());
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_EQ(f->BotoF1->TipusImatge(), tBoto_F4_Exportar);  // tCap leaves the image as it is
    EXPECT_EQ(DonaTag(f->BotoF2), tagF2);
}

// The status line shown while a two-line button is hidden gives way to it once the bar shows it.
TEST_F(Finestres, TheStatusLineLeavesRoomForAButtonShownAfterIt)
{
    bool visible = false;
    f->Ajust = [&visible](tModificacionsAFerAControls& m) {
        for (const auto b : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
            m[b].pVisible = true;
        m[tBoto2LinD].pVisible = visible;
    };
    f->resize(1000, 400);
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->Boto2LinD->isHidden());
    f->MostraEstat(QStringLiteral("Grabado: 2 Llamar a BAR PLAZA"));
    QLabel* estat = f->LabelEstat;
    ASSERT_NE(estat, nullptr);
    // In the bar, right after the third button.
    EXPECT_GT(estat->geometry().left(), f->Boto2LinC->geometry().right());
    EXPECT_GE(estat->y(), f->Boto2LinC->y());
    visible = true;
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_FALSE(f->Boto2LinD->isHidden());
    EXPECT_FALSE(estat->geometry().intersects(f->Boto2LinD->geometry()))
        << estat->geometry().left() << " " << f->Boto2LinD->geometry().right();
    EXPECT_EQ(f->TextEstat(), QStringLiteral("Grabado: 2 Llamar a BAR PLAZA"));
}

TEST_F(Finestres, LinkedOperationLimitsEnabledAndSetsTheF4Link)
{
    SetConsultaNivellAcces([](int codi) { return codi == 5000 ? AcNingun : AcTotal; });
    f->Ajust = [](tModificacionsAFerAControls& m) {
        m[tBotoF4].pEnllac = 5000;
        m[tBotoINS].pEnllac = 5000;
        m[tBotoSUP].pEnllac = 0;
    };
    f->BotoSUP->SetTagNumEnllac(33);
    f->BotoINS->SetTagNumEnllac(44);
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->BotoF4->isEnabled());
    EXPECT_EQ(f->BotoF4->TagNumEnllac(), 5000);
    EXPECT_FALSE(f->BotoINS->isEnabled());
    EXPECT_EQ(f->BotoINS->TagNumEnllac(), 44);
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_EQ(f->BotoSUP->TagNumEnllac(), 0);
}

TEST_F(Finestres, TabSheetVisibilityIsNotChangedThroughTheTable)
{
    auto* pagines = new QTabWidget(f);
    auto* fulla = new QWidget;
    pagines->addTab(fulla, "A");
    pagines->addTab(new QWidget, "B");
    pagines->show();
    ASSERT_FALSE(fulla->isHidden());
    tModificacions m;
    m.pVisible = false;
    m.pEnabled = false;
    TZ72FinestraAmbBotonsF::fExecuta1PropietatSetPosicio(fulla, m);
    EXPECT_FALSE(fulla->isHidden());
    EXPECT_FALSE(fulla->isEnabled());
    EXPECT_EQ(pagines->currentWidget(), fulla);
}

TEST(BarraBotons, HiddenPreviousButtonTakesNoRoomNorItsGap)
{
    // Layout with every button shown.
    FinestraProva a(nullptr, 1, tZ72Opcions());
    a.ExecutaFormCreate();
    EXPECT_EQ(a.BotoESC->x(), a.width() - a.BotoESC->width() - 2);
    EXPECT_EQ(a.BotoINT->x(), a.BotoESC->x() - a.BotoESC->width());
    EXPECT_EQ(a.BotoFIN->x(), a.BotoINT->x() - a.BotoINT->width());
    EXPECT_EQ(a.BotoSEGUENT->x(), a.BotoINS->x() - 16 - a.BotoSEGUENT->width());
    EXPECT_EQ(a.BotoF4->x(), a.BotoANTERIOR->x() - 16 - a.BotoF4->width());
    EXPECT_EQ(a.Boto2LinA->x(), a.BotoConfig->x() + a.BotoConfig->width() + 16);
    EXPECT_EQ(a.BotoESC->y(), a.height() - a.BotoESC->height() - 2);

    // The same window with the previous button hidden before the layout.
    FinestraProva b(nullptr, 1, tZ72Opcions());
    b.BotoANTERIOR->hide();
    b.ExecutaFormCreate();
    EXPECT_EQ(b.BotoF4->x(), a.BotoANTERIOR->x());

    // The bar keeps to the edges when the window grows.
    a.show();
    a.resize(a.width() + 100, a.height() + 50);
    EXPECT_EQ(a.BotoESC->x(), a.width() - a.BotoESC->width() - 2);
    EXPECT_EQ(a.BotoESC->y(), a.height() - a.BotoESC->height() - 2);
    EXPECT_EQ(a.Boto2LinA->x(), a.BotoConfig->x() + a.BotoConfig->width() + 16);
}

#include "FinestresTest.moc"

// A window whose contents scroll, with a minimum size beyond the screen, is narrowed to the screen
// all the same (its minimum gives way only as far as it must) and put inside it; one that fits
// keeps its minimum; without the give-way a window keeps the minimum it was designed for.
TEST(MantenirDinsPantalla, AMinimumBeyondTheScreenGivesWay)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget gran;
    gran.setMinimumSize(area.width() + 300, 200);
    gran.resize(area.width() + 300, area.height() + 100);
    gran.move(area.topLeft() + QPoint(40, 40));
    gran.show();
    MantenirDinsPantalla(&gran, true);
    EXPECT_TRUE(area.contains(gran.frameGeometry())) << gran.frameGeometry().width() << "x" << gran.frameGeometry().height();
    EXPECT_LE(gran.minimumWidth(), area.width());
    EXPECT_EQ(gran.minimumHeight(), 200);

    QWidget petita;
    petita.setMinimumSize(300, 200);
    petita.resize(400, 300);
    petita.move(area.right() - 100, area.top());
    petita.show();
    MantenirDinsPantalla(&petita, true);
    EXPECT_TRUE(area.contains(petita.frameGeometry()));
    EXPECT_EQ(petita.minimumSize(), QSize(300, 200));
    EXPECT_EQ(petita.size(), QSize(400, 300));

    QWidget fixa;
    fixa.setMinimumSize(area.width() + 300, 200);
    fixa.resize(area.width() + 300, 300);
    fixa.show();
    MantenirDinsPantalla(&fixa);
    EXPECT_EQ(fixa.minimumWidth(), area.width() + 300);
    EXPECT_EQ(fixa.width(), area.width() + 300);
}
