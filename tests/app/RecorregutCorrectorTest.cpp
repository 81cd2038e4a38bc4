// Spelling in the company notepad: the user switches live checking on with Ctrl+P and sees the
// misspelt words of the notes marked while typing, checks them with Ctrl+O (changes one, adds the
// other to the personal dictionary, and adds an automatic correction in the options on the way),
// and after a restart the added word and the correction are still the user's.
#include "Recorregut.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.Glob.h"
#include "Z72.Corrector.Configuracio.h"
#include "Z72.Corrector.Dialeg.h"
#include "Z72.Corrector.Servei.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.Agenda_B.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace journey;

namespace {

// Collects the words under a spelling mark, in document order. The marks sit in the formats of
// each block's layout and not in the document's own character formats, so a search through the
// document's text fragments would miss them. Each format range gives one entry: in "Pedir vino al
// probedor", a mark with start 14 and length 8 gives "probedor". A text without marks gives an
// empty list.
QStringList Marcades(QTextDocument* parDoc)
{
    QStringList r;
    // The block after the last one is invalid, which ends the walk.
    for (QTextBlock b = parDoc->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                r << b.text().mid(f.start, f.length);
    return r;
}

}  // namespace

// Runs the program twice over the same installation. The callbacks fill local variables while
// Start() runs, and the comparisons come after each Start() has returned.
TEST_F(Journey, NotepadSpellingMarkedCheckedAndAddedWordsKeptAfterARestart)
{
    // Checked before the program starts: without the Spanish dictionary there would be nothing to
    // judge the typed words against, so the test is skipped and not failed.
    if (!DiccionariInstallat(1))
        GTEST_SKIP() << "hunspell-es is not installed";
    // Declared outside the block, as the callbacks write them by reference and the comparisons
    // read them once the first ScriptedUser is gone.
    QStringList marcades, vistes;
    QString text;
    {
        // The block ends this user's life before the second run creates its own.
        ScriptedUser user(Pictures());
        AnswerFirstStart(user, kClau);
        user.AtMainWindow([&](TZ72MainF& main) {
            // Registered before the notepad is opened by TriggerWhenEnabled further down, so that
            // the handler is already waiting when the window appears.
            user.Expect(QStringLiteral("AgendaF"), [&](QWidget* w) {
                auto* a = static_cast<TZ72AgendaF*>(w);
                a->MemoAgenda->setFocus();
                QTest::keyClick(a->MemoAgenda, Qt::Key_P, Qt::ControlModifier);
                // Typing must wait for live checking to be active, since the marks are expected to
                // come from the typing itself.
                WaitFor([] { return DonaCorrectorOrtografic()->LiveSpellingActiu(); }, 3000);
                // Two words are unknown to the dictionary: "probedor", which gets a replacement,
                // and "Zentralia", which is added. The second ends the text with no space after it
                // and must be marked all the same.
                QTest::keyClicks(a->MemoAgenda, QStringLiteral("Pedir vino al probedor Zentralia"));
                marcades = Marcades(a->MemoAgenda->document());
                user.Picture(a, QStringLiteral("marcadas"));
                // The handlers for the check, its options and its closing message are registered
                // before the F2 button is clicked. The pointer a is copied into this one, because
                // a reference to a local of the enclosing callback would dangle if the handler
                // outlived it.
                user.Expect(QStringLiteral("TZ72FinestraCorrectorOrtografic"), [&, a](QWidget* d) {
                    auto* c = static_cast<TZ72FinestraCorrectorOrtografic*>(d);
                    user.Inspect(c, QStringLiteral("corrector"));
                    // vistes records the word in question three times: when the check opens, after
                    // the change and after the options.
                    vistes << c->Paraula();
                    const auto s = c->SuggestionsListBox->findItems(QStringLiteral("proveedor"), Qt::MatchExactly);
                    // If the suggestion is not in the list the selection stays as it was, and the
                    // comparison of the final text fails.
                    if (!s.isEmpty())
                        c->SuggestionsListBox->setCurrentItem(s.first());
                    c->ChangeButton->click();
                    vistes << c->Paraula();
                    user.Picture(c, QStringLiteral("segunda"));
                    // The options (next step): an automatic correction of the user's, and the check goes on.
                    ScriptedUser::Click(c, QStringLiteral("BotoOpcions"));
                    // Still the second word: going to the options and back must not move the check
                    // on.
                    vistes << c->Paraula();
                    // Back in the notepad once the check ends: the notes are kept.
                    QObject::connect(c, &QDialog::finished, a, [&, a] {
                        // The zero timer puts the reading off until control is back in the event
                        // loop, after the handlers of finished have run. With a as its context, it
                        // is dropped if the notepad is destroyed first.
                        QTimer::singleShot(0, a, [&, a] {
                            text = a->MemoAgenda->toPlainText();
                            user.Picture(a, QStringLiteral("corregidas"));
                            a->BotoINT->click();
                        });
                    });
                    // Adding the last unknown word ends the check, so the connection to finished
                    // has to be in place before this click.
                    ScriptedUser::Click(c, QStringLiteral("AddButton"));
                });
                user.Expect(QStringLiteral("TZ72FinestraCorrectorOrtograficConfiguracio"), [&](QWidget* w) {
                    auto* o = static_cast<TZ72FinestraCorrectorOrtograficConfiguracio*>(w);
                    o->Pagecontrol->setCurrentIndex(2);
                    o->EditAutoCorreccionReemplazar->setFocus();
                    QTest::keyClicks(o->EditAutoCorreccionReemplazar, QStringLiteral("qeu"));
                    QTest::keyClicks(o->EditAutoCorreccionCon, QStringLiteral("que"));
                    o->EditAutoCorreccionCon->setFocus();
                    // Return in the second field enters the pair "qeu" and "que"; the second run
                    // looks it up again.
                    QTest::keyClick(o->EditAutoCorreccionCon, Qt::Key_Return);
                    user.Picture(o, QStringLiteral("opciones"));
                    ScriptedUser::Click(o, QStringLiteral("BotoINT"));
                });
                // Answers the message that the check has ended; ExpectClean below names the same
                // message as an expected one.
                user.ExpectMessage(QStringLiteral("Aceptar"));
                // The notepad's corrector button (F2) checks the notes.
                QTest::mouseClick(a->BotoF2, Qt::LeftButton);
            });
            TriggerWhenEnabled(main, OperacioAgenda);
            // The main window is closed after the script has finished, as the steps above still
            // need the notepad and its dialogs.
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(user.ScriptDone());
        // The notepad shows again when the check dialog over it closes: it is no new window.
        user.Unexpected.removeIf([](const QString& w) { return w.startsWith(QLatin1String("AgendaF ")); });
        ExpectClean(user, {QStringLiteral("Corrector ortográfico: La revisión ortográfica ha terminado.")});
    }
    EXPECT_EQ(marcades, (QStringList{QStringLiteral("probedor"), QStringLiteral("Zentralia")}));
    // "probedor" at the start, "Zentralia" once the first is changed, and "Zentralia" again after
    // the options.
    EXPECT_EQ(vistes, (QStringList{QStringLiteral("probedor"), QStringLiteral("Zentralia"), QStringLiteral("Zentralia")}));
    EXPECT_EQ(text, QStringLiteral("Pedir vino al proveedor Zentralia"));
    // After a restart the added word is the user's.
    bool coneguda = false, marcada = true;
    QString correccio;
    {
        ScriptedUser user(Pictures());
        // The installation now exists, so the user signs in with the password set in the first
        // run, where that run answered the first start.
        user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("X"));
            ScriptedUser::Type(w, QStringLiteral("EClave"), kClau);
            ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
        });
        user.AtMainWindow([&](TZ72MainF& main) {
            user.Expect(QStringLiteral("AgendaF"), [&](QWidget* w) {
                auto* a = static_cast<TZ72AgendaF*>(w);
                a->MemoAgenda->setFocus();
                QTest::keyClick(a->MemoAgenda, Qt::Key_P, Qt::ControlModifier);
                WaitFor([] { return DonaCorrectorOrtografic()->LiveSpellingActiu(); }, 3000);
                auto* motor = DonaCorrectorOrtografic()->MotorSiExisteix();
                // The engine may be absent; then the word counts as unknown and the correction as
                // empty, and both expectations fail.
                coneguda = motor && motor->Personal.EsAfegida(QStringLiteral("Zentralia"));
                correccio = motor ? motor->Personal.Correccio(QStringLiteral("qeu")) : QString();
                // Nothing is typed in this run: the marks are read from the notes kept from the
                // first one, which end in "Zentralia".
                marcada = Marcades(a->MemoAgenda->document()).contains(QStringLiteral("Zentralia"));
                user.Picture(a, QStringLiteral("reinicio"));
                a->BotoINT->click();
            });
            TriggerWhenEnabled(main, OperacioAgenda);
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(user.ScriptDone());
        user.Unexpected.removeIf([](const QString& w) { return w.startsWith(QLatin1String("AgendaF ")); });
        ExpectClean(user);
    }
    EXPECT_TRUE(coneguda);
    EXPECT_FALSE(marcada);
    EXPECT_EQ(correccio, QStringLiteral("que"));
}
