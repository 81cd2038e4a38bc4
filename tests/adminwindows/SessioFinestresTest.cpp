/*
 * Drives the login, new-password, working-date and icon-choice dialogs from code: tests fill their
 * fields, call the handlers behind the buttons and keys, then read the dialog's result and the
 * state held in glob. Messages go to replaceable handlers, so a refusal can be checked by its text
 * or count. The menu and icon definitions likewise come through global hooks. Handlers and hooks
 * outlive a single test, so whoever sets one to refer to its own data has to clear it again.
 */
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calendari.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentTerminals_EscollirIcons.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The identification dialog on a common database of the embedded engine; messages recorded.
class IdentificacioFinestra : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(glob->ThreadPrincipal->ObraBDComu());
        // The login tests type this pair: user X is accepted with pw and refused with bad.
        ASSERT_TRUE(GravaClauUsuari("X", "pw"));
        SetInformationHandler([this](const QString& text, const QString&) { missatges << text; });
    }
    void TearDown() override
    {
        // The handler captures this fixture; left in place, a later message would write to a list
        // that no longer exists.
        SetInformationHandler(nullptr);
        // Runs after every test of the fixture, including those in which nobody managed to log in.
        glob->LockUsuariPerThreadPrincipal->Release_Lock();
    }
    // Declared before glob, so it is built first and destroyed last: glob lives entirely within
    // its lifetime.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    QStringList missatges;
};

TEST_F(IdentificacioFinestra, WrongPasswordStaysAndTheRightOneLogsIn)
{
    auto* f = CreaFinestra<TZ72IDUSF>(0, tZ72Opcions());
    f->ECodigo->setText("X");
    f->EClau->setText("bad");
    f->BotoAceptarClick();
    // result() keeps its initial 0 until something ends the dialog, so 0 here means it is still
    // open for another try.
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(f->NumVegadesPreguntat, 1);
    EXPECT_EQ(missatges.size(), 1);
    // The refused password is left selected, so the next typing replaces it. selectedText()
    // returns the real characters even when the field displays them masked.
    EXPECT_EQ(f->EClau->selectedText(), "bad");
    EXPECT_TRUE(glob->LUsuari().isEmpty());

    f->EClau->setText("pw");
    f->BotoAceptarClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(glob->LUsuari(), "X");
    EXPECT_EQ(f->EClau->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->EClau->maxLength(), 30);
    delete f;
}

TEST_F(IdentificacioFinestra, TheThirdFailureCancels)
{
    auto* f = CreaFinestra<TZ72IDUSF>(0, tZ72Opcions());
    f->ECodigo->setText("X");
    for (int i = 0; i < 3; ++i) {
        // Checked before each try, so it proves that the first and second failures leave the
        // dialog open; the mrCancel after the loop can then only come from the third.
        EXPECT_EQ(f->result(), 0);
        f->EClau->setText("bad");
        f->BotoAceptarClick();
    }
    EXPECT_EQ(f->result(), int(mrCancel));
    EXPECT_EQ(missatges.size(), 3);
    delete f;
}

TEST_F(IdentificacioFinestra, NewPasswordDialogNeedsTwoEqualTextsOfEightCharacters)
{
    TZ72ClauNovaF f("X");
    // The rule is said in the dialog before anything is typed.
    auto* regla = f.findChild<QLabel*>(QStringLiteral("LRegla"));
    ASSERT_NE(regla, nullptr);
    EXPECT_TRUE(regla->text().contains(QStringLiteral("8"))) << regla->text().toStdString();
    struct Cas {
        const char* clau;
        const char* repeticio;
        bool acceptat;
        const char* avis;  // part of the warning shown for the length rule
    };
    // The first two cases check the refusal but not its wording, as their avis is empty. Seven and
    // eight characters stand on either side of the length limit. The accepted pair has to stay
    // last, because Clau() is read after the loop.
    const Cas casos[] = {
        {"abcdefgh", "abcdefgx", false, ""},
        {"", "", false, ""},
        {"a", "a", false, "al menos 8"},
        {"abcdefg", "abcdefg", false, "al menos 8"},
        {"abcdefgh", "abcdefgh", true, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.clau);
        // One dialog serves all the cases, so the result and the warning are reset; otherwise a
        // check could pass on what the previous case left behind.
        f.setResult(0);
        f.LAvis->hide();
        f.EClau->setText(QString::fromUtf8(c.clau));
        f.ERepeticio->setText(QString::fromUtf8(c.repeticio));
        f.accept();
        EXPECT_EQ(f.result(), c.acceptat ? int(QDialog::Accepted) : 0);
        // isHidden() reads the label's own flag. The dialog is never shown here, so isVisible()
        // would be false in every case.
        EXPECT_EQ(f.LAvis->isHidden(), c.acceptat);
        if (*c.avis) {
            EXPECT_TRUE(f.LAvis->text().contains(QString::fromUtf8(c.avis))) << f.LAvis->text().toStdString();
        }
    }
    EXPECT_EQ(f.Clau(), "abcdefgh");
}

// The working-date dialog, driven offscreen.
class CanviDataFinestra : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the dialog is created, since the dialog takes its opening date from glob.
        glob->SetDataUsuari(QDateTime(QDate(2020, 5, 10), QTime(0, 0)));
        // Hooked up after the date above is set, so that change is not counted and a test that
        // confirms once finds avisos at 1.
        glob->OnSetDataPrograma = [this](tZ72GLOB&) { ++avisos; };
        f = CreaFinestra<TZ72CanviDataF>(1019, tZ72Opcions());
        f->show();
    }
    // Members are destroyed after TearDown, so the dialog goes while glob still exists.
    void TearDown() override { delete f; }
    tZ72GLOBInstancia glob;
    TZ72CanviDataF* f = nullptr;
    int avisos = 0;
};

TEST_F(CanviDataFinestra, ShowsTheWorkingDateAndMovesByMonth)
{
    EXPECT_EQ(f->FechaTrabajo->text(), "10/05/2020");
    EXPECT_EQ(f->FechaTrabajo->Date().date(), QDate(2020, 5, 10));
    EXPECT_EQ(f->Calendario->Date(), QDate(2020, 5, 10));
    EXPECT_TRUE(f->PanelTitulo->text().endsWith(" de 2020"));
    EXPECT_EQ(f->LFechaHoy->text(), QDate::currentDate().toString("dd/MM/yy"));
    const QString maig = f->PanelTitulo->text();

    f->Calendario->setFocus();
    QTest::keyClick(f->Calendario, Qt::Key_PageDown);
    EXPECT_EQ(f->Calendario->Date().month(), 6);
    EXPECT_NE(f->PanelTitulo->text(), maig);
    // MonthArray() is indexed from 0: one page down from 10 May 2020 is June, month 6, hence index
    // 5.
    EXPECT_EQ(f->PanelTitulo->text(), f->Calendario->MonthArray()[5] + " de 2020");
}

TEST_F(CanviDataFinestra, InvalidTextShowsTodayAndConfirmingSetsIt)
{
    f->FechaTrabajo->setFocus();
    f->FechaTrabajo->selectAll();
    QTest::keyClicks(f->FechaTrabajo, "xx");
    // Letters send the calendar to today, whereas a half-typed or impossible date made of digits
    // leaves it where it was, as AnImpossibleDateIsRefusedInTheField checks.
    EXPECT_EQ(f->Calendario->Date(), QDate::currentDate());
    f->BotoINTClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(glob->DataUsuari(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(avisos, 1);
}

// A typed date that does not exist is refused in the field, by the button and by Enter: the
// dialog stays open with the text as typed, the working date is unchanged, a message says why.
TEST_F(CanviDataFinestra, ImpossibleDateIsRefusedWithAMessage)
{
    // This list hides the fixture's counter of the same name: here avisos holds warnings, not date
    // changes.
    QStringList avisos;
    SetWarningHandler([&](const QString& text, const QString& caption) { avisos << caption + ": " + text; });
    // February has no 31st, 2027 is not a leap year, there is no month 13, and 3/0 stops before
    // the date is complete.
    for (const char* text : {"31/02/2026", "29/02/2027", "10/13/2020", "3/0"}) {
        SCOPED_TRACE(text);
        avisos.clear();
        f->FechaTrabajo->setFocus();
        f->FechaTrabajo->selectAll();
        QTest::keyClicks(f->FechaTrabajo, text);
        // Read back from the field, because the checks below compare with what it really holds
        // after the typing.
        const QString escrit = f->FechaTrabajo->text();
        f->BotoINTClick();
        int tecla = Qt::Key_Return;
        f->FormKeyDown(tecla, Qt::NoModifier);
        EXPECT_EQ(f->result(), 0);
        EXPECT_EQ(glob->DataUsuari().date(), QDate(2020, 5, 10));
        // One warning from the button and one from Enter: both ways of confirming go through the
        // refusal.
        EXPECT_EQ(avisos.size(), 2);
        EXPECT_TRUE(avisos.value(0).contains(escrit.trimmed())) << avisos.value(0).toStdString();
        EXPECT_EQ(f->FechaTrabajo->text(), escrit);
        // The window's own focusWidget() works even if the window is not active, unlike the
        // QApplication one used in the next test.
        EXPECT_EQ(f->focusWidget(), f->FechaTrabajo);
    }
    // Mended, it is taken.
    f->FechaTrabajo->selectAll();
    QTest::keyClicks(f->FechaTrabajo, "28/02/2026");
    f->BotoINTClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(glob->DataUsuari().date(), QDate(2026, 2, 28));
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    SetWarningHandler(nullptr);
}

// Typed, a date that does not exist never moves the calendar to another day, and leaving the
// field with it is refused there, with the date named.
TEST_F(CanviDataFinestra, AnImpossibleDateIsRefusedInTheField)
{
    QStringList avisos;
    SetWarningHandler([&](const QString& text, const QString&) { avisos << text; });
    f->activateWindow();
    // QApplication::focusWidget(), checked below, is null unless a window of the program is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->FechaTrabajo->setFocus();
    f->FechaTrabajo->selectAll();
    QTest::keyClicks(f->FechaTrabajo, "3");
    EXPECT_EQ(f->Calendario->Date(), QDate(2020, 5, 10)) << "half typed";
    // Joined to the 3 already typed, this makes 31/02/2026.
    QTest::keyClicks(f->FechaTrabajo, "1/02/2026");
    EXPECT_EQ(f->Calendario->Date(), QDate(2020, 5, 10));
    const QString escrit = f->FechaTrabajo->text();
    f->Calendario->setFocus(Qt::TabFocusReason);
    // The refusal and the return of focus may be queued instead of done inside setFocus(), so
    // events are processed before checking.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.first().contains(escrit.trimmed())) << avisos.first().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->FechaTrabajo));
    EXPECT_EQ(f->FechaTrabajo->text(), escrit);
    EXPECT_EQ(f->Calendario->Date(), QDate(2020, 5, 10));
    EXPECT_EQ(glob->DataUsuari().date(), QDate(2020, 5, 10));
    SetWarningHandler(nullptr);
}

TEST_F(CanviDataFinestra, KeyHThenEnterSetsToday)
{
    int tecla = Qt::Key_H;
    f->FormKeyDown(tecla, Qt::NoModifier);
    // The key is passed by reference, and the handler sets it to 0 to mark it as consumed.
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f->Calendario->Date(), QDate::currentDate());
    tecla = Qt::Key_Return;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(glob->DataUsuari().date(), QDate::currentDate());
}

TEST_F(CanviDataFinestra, FarDatesAreAccepted)
{
    f->FechaTrabajo->setFocus();
    f->FechaTrabajo->selectAll();
    // Day first: this is 2 January 1901, not 1 February.
    QTest::keyClicks(f->FechaTrabajo, "02/01/1901");
    EXPECT_EQ(f->Calendario->Date(), QDate(1901, 1, 2));
    f->BotoINTClick();
    EXPECT_EQ(glob->DataUsuari().date(), QDate(1901, 1, 2));
}

// The direct-access key dialog: rows from the menu and the button definitions.
TEST(EscollirIcones, RowsFromTheMenuAndTheDefinitions)
{
    const QList<tZ72ElementMenuPrincipal> menu = {
        {1100, "&Clientes", true, true},
        {1101, "Clientes (otro)", true, true},    // same icon as 1100: no second row
        {1050, "Oculto 1050", false, true},       // hidden but 1050: listed
        {1200, "Oculto", false, true},            // hidden: skipped
        {1300, "Sin imagen", true, false},        // no picture: skipped
        {1040, "Idioma", true, false},            // no picture but 1040: matched by a 1045 definition
        {1400, "Por Ctrl", true, true},
    };
    // Seven menu entries give four rows: 1100 gives icon 3, 1050 gives 9, 1040 gives 12 through
    // definition 1045, and 1400 gives 7. The last matches on the second field of its definition,
    // since 999 is not in the menu.
    const QList<tZ72DeficinioIcono> definicions = {
        {1100, 0, 3}, {1101, 0, 3}, {1050, 0, 9}, {1200, 0, 4}, {1300, 0, 5}, {1045, 0, 12}, {999, 1400, 7},
    };
    const QList<tZ72IconaAccesDirecte> r = LlistaIconesAccesDirecte(menu, definicions);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].Numero, 3);
    // The & that marks the menu's shortcut letter is dropped from the caption.
    EXPECT_EQ(r[0].Caption, "Clientes");
    EXPECT_EQ(r[1].Numero, 9);
    EXPECT_EQ(r[2].Numero, 12);
    // This caption is the text numbered 1045, not the "Idioma" of menu entry 1040.
    EXPECT_EQ(r[2].Caption, DonaTextIdioma(1045));
    EXPECT_EQ(r[3].Numero, 7);

    // The row count caps the result: with 700 there is space for 22 rows, yet 5 rows give 5, and
    // with 1080 all 30 fit.
    EXPECT_EQ(FilesVisiblesIcones(30, 700), 22);
    EXPECT_EQ(FilesVisiblesIcones(30, 768), 24);
    EXPECT_EQ(FilesVisiblesIcones(30, 1080), 30);
    EXPECT_EQ(FilesVisiblesIcones(5, 700), 5);
}

TEST(EscollirIcones, DialogPreselectsTheValueAndReturnsTheChosenNumber)
{
    tZ72GLOBInstancia glob;
    OnObteElementsMenuPrincipal = [] {
        return QList<tZ72ElementMenuPrincipal>{{1100, "&Clientes", true, true}, {1110, "&Artículos", true, true}};
    };
    OnObteDefinicionsIconesBotonsPrograma = [] {
        return QList<tZ72DeficinioIcono>{{1100, 0, 3}, {1110, 0, 8}};
    };
    // 42 belongs to no row, so the first row is preselected and its icon, 3, is returned.
    struct Cas { int valor; int resultat; } casos[] = {{8, 8}, {3, 3}, {42, 3}};
    for (const Cas& c : casos) {
        tZ72Opcions o;
        o.fPosaValorOpcio("numtecla", 7);
        o.fPosaValorOpcio("valor", c.valor);
        auto* f = CreaFinestra<TZ72MantTerminal_EscollirIconesMFF>(0, o);
        EXPECT_EQ(f->windowTitle(), DonaTextIdioma(1490).replace("%d", "7"));
        EXPECT_EQ(f->ReixaIcons->rowCount(), 2);
        EXPECT_FALSE(f->ReixaIcons->item(0, 1)->flags() & Qt::ItemIsEditable);
        // Confirmed without touching the grid, so the result tells which row was preselected.
        f->BotoINTClick();
        EXPECT_EQ(f->result(), int(mrOk));
        EXPECT_EQ(f->fIconaResultat, c.resultat) << c.valor;
        delete f;
    }
    // The hooks are global and would keep feeding this menu to later tests.
    OnObteElementsMenuPrincipal = nullptr;
    OnObteDefinicionsIconesBotonsPrograma = nullptr;
}

TEST(EscollirIcones, WithoutTheMenuTheDialogSaysSo)
{
    tZ72GLOBInstancia glob;
    // Cleared here as well, so the test does not depend on what ran before it.
    OnObteElementsMenuPrincipal = nullptr;
    tZ72Opcions o;
    o.fPosaValorOpcio("numtecla", 5);
    o.fPosaValorOpcio("valor", 1);
    auto* f = CreaFinestra<TZ72MantTerminal_EscollirIconesMFF>(0, o);
    EXPECT_EQ(f->ReixaIcons->rowCount(), 0);
    // With no menu source the dialog still opens, but with an empty grid, the notice showing and
    // the confirm button disabled, so no icon can be chosen.
    EXPECT_FALSE(f->LNoDisponible->isHidden());
    EXPECT_FALSE(f->BotoINT->isEnabled());
    delete f;
}

}  // namespace
