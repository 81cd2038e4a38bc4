// The protected rich-text editor and the questions window: typing only inside questions, the
// window's keys, box widths, check boxes, Esc asking before it leaves, and the answers recorded.
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.DemoRTF.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.EditorRTF.Preguntes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// "Estimado <nombre>, importe <q> fecha <g>" with the given question names.
void OmpleDocument(tZ72EditorRTF& e, const QStringList& parCamps)
{
    // Each field is followed by a comma and a space, so two blank fields give "Estimado  ,  ,
    // fin.", the layout the expected texts below are built on.
    e.Neteja();
    QTextCursor c(e.document());
    c.insertText(QStringLiteral("Estimado "));
    for (const QString& nom : parCamps) {
        // A check box starts as U+2610, the empty box; any other field starts as one blank, so it
        // has a character to select and type over.
        e.Document().InsereixCamp(c, nom, nom == QLatin1String("FORMCHECKBOX") ? QString(QChar(0x2610)) : QStringLiteral(" "),
                                  nom == QLatin1String("FORMCHECKBOX") ? tcCasella : tcCampFusio);
        c.insertText(QStringLiteral(", "));
    }
    c.insertText(QStringLiteral("fin."));
}

// Returns a copy of the first field with that name, or a default one if there is none. Its
// position and text are those of the moment, so the tests call it again after each edit instead of
// keeping the result.
tZ72CampRTF Camp(tZ72EditorRTF& e, const QString& parNom)
{
    for (const tZ72CampRTF& c : e.Camps())
        if (c.Nom == parNom)
            return c;
    return {};
}

void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // Events posted by the key are run before returning, so the caller can check the outcome on
    // its next line.
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}

// Remembers whether a window ever left the maximised state.
class VigilaEstat : public QObject {
public:
    // Only ever set, never cleared: the window goes back to maximised by itself, so its final
    // state would not show that it had been restored.
    bool Restaurada = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The state is read from the parent, not from the watched object, so this filter must be
        // both installed on the window and made its child. Returning false lets the window handle
        // the event as usual.
        if (e->type() == QEvent::WindowStateChange)
            if (auto* w = qobject_cast<QWidget*>(parent()); w && !(w->windowState() & Qt::WindowMaximized))
                Restaurada = true;
        return false;
    }
};

}  // namespace

TEST(EditorRTFProtegit, TypingIsRefusedOutsideEditableFields)
{
    tZ72EditorRTF e;
    OmpleDocument(e, {QStringLiteral("0010Nombre?"), QStringLiteral("0030Ciudad")});
    const tZ72CampRTF nom = Camp(e, QStringLiteral("0010Nombre?"));
    // Only the name is opened for typing; the city stays closed, which gives the loop below a
    // field that must refuse keys just as plain text does.
    e.Document().PosaEditableCamp(nom.Id, true);
    e.SetProtegit(true);
    EXPECT_EQ(e.contextMenuPolicy(), Qt::NoContextMenu);
    // Filled beforehand so that Ctrl+V has something to paste and its refusal means something.
    QApplication::clipboard()->setText(QStringLiteral("pegado"));
    e.show();
    const QString abans = e.DonaText();

    // Outside a field, and inside a field that is not editable: nothing changes.
    for (int pos : {2, Camp(e, QStringLiteral("0030Ciudad")).Posicio}) {
        // Position 2 lies inside the word "Estimado"; the other one is the start of the city's
        // blank. The caret is placed anew for each, then typing, deleting, Enter, Tab, cut and
        // paste are all tried before the text is compared.
        QTextCursor c = e.textCursor();
        c.setPosition(pos);
        e.setTextCursor(c);
        QTest::keyClicks(&e, QStringLiteral("xy"));
        Tecla(&e, Qt::Key_Backspace);
        Tecla(&e, Qt::Key_Delete);
        Tecla(&e, Qt::Key_Return);
        Tecla(&e, Qt::Key_Tab);
        Tecla(&e, Qt::Key_X, Qt::ControlModifier);
        Tecla(&e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.DonaText(), abans) << pos;
    }

    // Inside the question: typing replaces the blank, keeps the field, and it can be emptied again.
    QTextCursor c = e.textCursor();
    c.setPosition(nom.Posicio);
    // The position read before the loop still holds because the loop changed nothing. The
    // selection is exactly the field's one blank.
    c.setPosition(nom.Posicio + 1, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    QTest::keyClicks(&e, QStringLiteral("Ana"));
    EXPECT_EQ(Camp(e, QStringLiteral("0010Nombre?")).Text, QStringLiteral("Ana"));
    EXPECT_EQ(e.DonaText(), QStringLiteral("Estimado Ana,  , fin."));
    // Three backspaces remove "Ana"; the two extra ones must neither delete the field nor reach
    // the text before it. The emptied field gets its blank back.
    for (int i = 0; i < 5; ++i)
        Tecla(&e, Qt::Key_Backspace);
    EXPECT_EQ(Camp(e, QStringLiteral("0010Nombre?")).Text, QStringLiteral(" "));
    EXPECT_EQ(e.Camps().size(), 2);
    // Pasting goes in as one line of plain text.
    QApplication::clipboard()->setText(QStringLiteral("Luis\nPérez"));
    // The line break becomes a space. The result is trimmed because the field's own blank may
    // remain next to the pasted text.
    Tecla(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Camp(e, QStringLiteral("0010Nombre?")).Text.trimmed(), QStringLiteral("Luis Pérez"));
}

class PreguntesRTF : public ::testing::Test {
protected:
    // The program's own language catalogue, with the window's texts.
    void SetUp() override
    {
        // Done before each test, since the window's title and messages are compared with their
        // Spanish texts.
        Idioma().ObraLlibreria("VQ", false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
    }

    // The document that DemanaPreguntesRTF takes its questions from and writes the answers into,
    // with the lists and the counter it fills. The test framework builds a new fixture for each
    // test, so they start empty and at zero.
    tZ72EditorRTF editor;
    QList<PreguntesList> locals, globals;
    int index = 0;
};

TEST_F(PreguntesRTF, AnswersAreTypedWalkedWithTheKeysAndRecorded)
{
    // The end of the name decides: one question mark makes a question recorded in locals, two make
    // one recorded in globals, and none leaves a field that is not asked. The walk follows the
    // order in the document, not the leading digits: 0010 comes before 0008.
    OmpleDocument(editor, {QStringLiteral("0010Importe?"), QStringLiteral("0030Nombre"), QStringLiteral("0008Fecha??")});
    QString pas;
    // Registered before the call that opens the window, because DemanaPreguntesRTF returns only
    // once the window has closed; the steps here run in between.
    EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
        tZ72EditorRTF* e = f->EditorRTF;
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        const auto tanca = qScopeGuard([f] {
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        // The first question is selected; the non-question field takes no typing.
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->textCursor().position(), Camp(*e, QStringLiteral("0010Importe?")).Posicio);
        EXPECT_FALSE(Camp(*e, QStringLiteral("0030Nombre")).Editable);
        EXPECT_TRUE(Camp(*e, QStringLiteral("0008Fecha??")).Editable);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Preguntas del documento"));
        QTest::keyClicks(e, QStringLiteral("12,50"));
        // Enter jumps over 0030Nombre, which stands between the two questions but is not one.
        Tecla(e, Qt::Key_Return);
        EXPECT_EQ(e->textCursor().position(), Camp(*e, QStringLiteral("0008Fecha??")).Posicio) << "Enter to the next";
        QTest::keyClicks(e, QStringLiteral("hoy"));
        Tecla(e, Qt::Key_Up);
        // The whole answer is selected on return, so typing again would replace it rather than add
        // to it.
        EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("12,50")) << "Up to the previous, selected";
        Tecla(e, Qt::Key_Tab);
        EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("hoy"));
        // Enter on the last question goes to OK; Backspace there comes back.
        Tecla(e, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);
        Tecla(f->BotoINT, Qt::Key_Backspace);
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("hoy"));
        // Set near the end of the steps: a failed ASSERT leaves only this lambda, and the check
        // after the call shows whether the steps got this far.
        pas = QStringLiteral("ok");
        f->BotoINT->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals));
    EXPECT_EQ(pas, QStringLiteral("ok"));
    // The double space between commas is the blank of 0030Nombre, left as it was.
    EXPECT_EQ(editor.DonaText(), QStringLiteral("Estimado 12,50,  , hoy, fin."));
    ASSERT_EQ(locals.size(), 1);
    EXPECT_EQ(locals[0].Valor, QStringLiteral("12,50"));
    EXPECT_EQ(locals[0].NumInforme_o_FusioRTF, 0);
    EXPECT_TRUE(locals[0].PREGF_IdFormula.isEmpty());
    // The counter moves on by the one local question; the global one does not count.
    EXPECT_EQ(index, 1);
    ASSERT_EQ(globals.size(), 1);
    EXPECT_EQ(globals[0].Valor, QStringLiteral("hoy"));
    // The answered editor keeps its fields.
    EXPECT_EQ(Camp(editor, QStringLiteral("0008Fecha??")).Text, QStringLiteral("hoy"));
}

TEST_F(PreguntesRTF, OnlyTheQuestionsStillNeededAreAsked)
{
    const struct {
        // ambGlobals gives a global answer beforehand; mostrada and globalEditable are what is
        // expected: whether the window opens, and whether the global question can be typed in
        // there.
        const char* cas;
        QStringList camps;
        bool ambGlobals;
        bool mostrada;
        bool globalEditable;
    } casos[] = {
        {"no questions", {QStringLiteral("0030Nombre")}, false, false, false},
        {"only globals, already answered", {QStringLiteral("0008Fecha??")}, true, false, false},
        {"only globals, not answered yet", {QStringLiteral("0008Fecha??")}, false, true, true},
        {"a local one with answered globals", {QStringLiteral("0008Fecha??"), QStringLiteral("0004Mesa?")}, true, true, false},
    };
    for (const auto& c : casos) {
        OmpleDocument(editor, c.camps);
        // The rows share one fixture, so what the previous row recorded has to be cleared.
        globals.clear();
        locals.clear();
        index = 0;
        if (c.ambGlobals)
            globals << PreguntesList{0, 0, QString(), QStringLiteral("ayer")};
        // Both stay false if the window never opens, which is what the rows without a window
        // expect.
        bool mostrada = false, editable = false;
        EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
            mostrada = true;
            editable = Camp(*f->EditorRTF, QStringLiteral("0008Fecha??")).Editable;
            f->BotoINT->click();
        });
        EXPECT_TRUE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals)) << c.cas;
        // In the rows without a window there is nothing to wait for, so the loop gives a late one
        // up to 5 times 20 ms to appear and stops early once the steps have run.
        for (int i = 0; i < 5 && !finestra.Fet(); ++i)
            QTest::qWait(20);
        EXPECT_EQ(mostrada, c.mostrada) << c.cas;
        EXPECT_EQ(editable, c.globalEditable) << c.cas;
        // Globals answered before are not recorded again.
        EXPECT_EQ(globals.size(), c.ambGlobals || c.mostrada ? 1 : 0) << c.cas;
    }
}

TEST_F(PreguntesRTF, EscAsksAndEitherAnswerLeavesWithoutAccepting)
{
    OmpleDocument(editor, {QStringLiteral("0010Importe?")});
    // The whole RTF is kept, not just the text, so a change in fields or format would show too.
    const QByteArray abans = editor.DonaRTF();
    for (const QString& resposta : {QStringLiteral("No"), QStringLiteral("Si")}) {
        // Lives for one turn of the loop, so the count of messages starts again with each answer
        // and must end at exactly one.
        RespostesMissatges respostes({resposta});
        bool tancadaPerEsc = false;
        EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
            // A failed ASSERT returns from the lambda with the window still open, and the call
            // that opened it would then never return. Closing as accepted, not rejected, keeps a
            // window that Esc left open from passing for a refusal.
            const auto tanca = qScopeGuard([f] {
                if (f->isVisible())
                    f->done(QDialog::Accepted);
            });
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            QTest::keyClicks(f->EditorRTF, QStringLiteral("99"));
            Tecla(f->EditorRTF, Qt::Key_Escape);
            // Read before the guard runs at the end of the lambda, so it tells a window closed by
            // Esc from one closed by the guard.
            tancadaPerEsc = !f->isVisible();
        });
        EXPECT_FALSE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals)) << resposta.toStdString();
        EXPECT_TRUE(tancadaPerEsc) << resposta.toStdString();
        ASSERT_EQ(respostes.Textos.size(), 1) << resposta.toStdString();
        EXPECT_EQ(respostes.Textos[0], QStringLiteral("¿Desea salir sin aceptar las respuestas?"));
        EXPECT_EQ(respostes.Titols[0], QStringLiteral("Preguntas del documento"));
        // Leaving without accepting changes nothing, the typed answer included.
        EXPECT_EQ(editor.DonaRTF(), abans);
        EXPECT_TRUE(locals.isEmpty());
        EXPECT_TRUE(globals.isEmpty());
        EXPECT_EQ(index, 0);
    }
}

TEST_F(PreguntesRTF, BoxesAreTheirWidthInCharactersMarkersAreEmptyAndCheckBoxesToggle)
{
    // The leading digits give the box's width in characters: 10 for the first question, 2 for the
    // second. The check box has no question mark and is not a question.
    OmpleDocument(editor, {QStringLiteral("0010Importe?"), QStringLiteral("0002X?"), QStringLiteral("0006Oculta?"),
                           QStringLiteral("FORMCHECKBOX")});
    // Eleven characters in a box of two, so the answer is wider than its box.
    editor.Document().PosaTextCamp(Camp(editor, QStringLiteral("0002X?")).Id, QStringLiteral("texto largo"));
    editor.Document().PosaTextCamp(Camp(editor, QStringLiteral("0006Oculta?")).Id, MarcaPreguntaInvisible());
    EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
        tZ72EditorRTF* e = f->EditorRTF;
        const auto tanca = qScopeGuard([f] {
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        // Distance from the field's first character to just past its end mark, so any room the
        // mark adds to fill the box is counted. It holds only while both points are on the same
        // line.
        const auto ample = [&](const QString& nom) {
            const tZ72CampRTF c = Camp(*e, nom);
            QTextCursor a(e->document()), b(e->document());
            a.setPosition(c.Posicio);
            b.setPosition(c.Posicio + c.Longitud + 1);  // after the end mark
            return e->cursorRect(b).left() - e->cursorRect(a).left();
        };
        // 10 characters of 105 twips at 96 dots per inch: 70 pixels.
        EXPECT_NEAR(ample(QStringLiteral("0010Importe?")), 70, 1);
        // A longer answer than its box keeps its own width.
        const QFontMetrics m(e->font());
        // Two characters of 105 twips are 210 twips, 14 pixels at 96 dots per inch; the extra one
        // is the same tolerance as above.
        EXPECT_GT(ample(QStringLiteral("0002X?")), 14 + 1);
        // In the window the marker is shown as a single null character instead of its own text.
        EXPECT_EQ(Camp(*e, QStringLiteral("0006Oculta?")).Text, QString(QChar(0)));
        // Clicking the check box toggles it without moving the caret into it.
        const tZ72CampRTF casella = Camp(*e, QStringLiteral("FORMCHECKBOX"));
        QTextCursor c(e->document());
        c.setPosition(casella.Posicio);
        // The caret's rectangle is a thin strip at the left edge of the box character; two pixels
        // to the right falls on the character itself.
        const QPoint punt = e->cursorRect(c).center() + QPoint(2, 0);
        const int caret = e->textCursor().position();
        // The move reaches the editor through the event loop: on a loaded machine it may take a while.
        QTest::mouseMove(e->viewport(), punt);
        // Waits up to 50 times 20 ms, one second in all, sending the move again each time. The
        // hand cursor shows that the editor knows the mouse is over the box.
        for (int i = 0; i < 50 && e->viewport()->cursor().shape() != Qt::PointingHandCursor; ++i) {
            QTest::qWait(20);
            QTest::mouseMove(e->viewport(), punt);
        }
        EXPECT_EQ(e->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, punt);
        // U+2612 is the ticked box and U+2610 the empty one.
        EXPECT_EQ(Camp(*e, QStringLiteral("FORMCHECKBOX")).Text, QString(QChar(0x2612)));
        EXPECT_EQ(e->textCursor().position(), caret);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, punt);
        EXPECT_EQ(Camp(*e, QStringLiteral("FORMCHECKBOX")).Text, QString(QChar(0x2610)));
        // A third click leaves it ticked, so the state that comes back to the caller's document
        // differs from the one it started with.
        QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, punt);
        f->BotoINT->click();
    });
    EXPECT_TRUE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals));
    EXPECT_EQ(Camp(editor, QStringLiteral("FORMCHECKBOX")).Text, QString(QChar(0x2612)));
    // The marker's question is answered empty; the box marks are not part of the document.
    ASSERT_EQ(locals.size(), 3);
    // Four fields give three answers, in document order, as the check box is not recorded. A
    // question left alone is recorded as its blank, not as an empty string.
    EXPECT_EQ(locals[0].Valor, QStringLiteral(" "));
    EXPECT_EQ(locals[1].Valor, QStringLiteral("texto largo"));
    EXPECT_EQ(locals[2].Valor.trimmed(), QString());
    EXPECT_FALSE(editor.DonaRTF().contains("MARCA"));
}

TEST_F(PreguntesRTF, ARestoreFromTheTitleBarAndADoubleClickInTheMarginsAreIgnored)
{
    OmpleDocument(editor, {QStringLiteral("0010Importe?")});
    EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
        const auto tanca = qScopeGuard([f] {
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72EditorRTF* e = f->EditorRTF;
        // The window must be maximised first, or leaving that state could not be observed.
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->isMaximized(); }));
        // The window system restores it, as a double click on the caption does: it goes back.
        VigilaEstat vigila;
        // The filter reads the window's state through its parent, so this link is needed besides
        // installing it.
        vigila.setParent(f);
        f->installEventFilter(&vigila);
        // Sent to the underlying window rather than through the widget's own calls, so that the
        // change arrives from the window system.
        f->windowHandle()->setWindowStates(Qt::WindowNoState);
        // The order matters: without first waiting for the restore, the next wait could succeed at
        // once on the state from before it.
        EXPECT_TRUE(QTest::qWaitFor([&vigila] { return vigila.Restaurada; }));
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->isMaximized(); }));
        f->removeEventFilter(&vigila);
        vigila.setParent(nullptr);

        // The view shows no page: below the last line stands for the page's bottom margin, and a
        // double click there selects nothing, while on the text it selects the word.
        QTextCursor c(e->document());
        // Inside "Estimado": this gives both the line's height and a point on the word for the
        // double click that does select.
        c.setPosition(3);
        const QRect linia = e->cursorRect(c);
        const QPoint avall(linia.center().x(), e->viewport()->height() - 10);
        // Makes sure that the point is well below the text, so the click cannot land on the line
        // itself.
        ASSERT_GT(avall.y(), linia.bottom() + 20);
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, avall);
        QCoreApplication::processEvents();
        EXPECT_FALSE(e->textCursor().hasSelection()) << e->textCursor().selectedText().toStdString();
        // The same gesture on the text must work; otherwise the missing selection above might only
        // mean that double clicks do not arrive.
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, linia.center());
        QCoreApplication::processEvents();
        EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("Estimado"));
        // The page's top margin stands above the first line: a double click there does nothing.
        c.setPosition(0);
        // Also clears the selection of "Estimado", which would otherwise still be there when the
        // margin click is checked.
        e->setTextCursor(c);
        const int marge = qRound(tZ72DocumentRTF::TwipsAUnitats(e->Document().Pagina.MargeSuperior));
        ASSERT_GT(marge, 10);
        EXPECT_NEAR(e->cursorRect(c).top(), marge, 2);
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(linia.center().x(), marge / 2));
        QCoreApplication::processEvents();
        EXPECT_FALSE(e->textCursor().hasSelection()) << e->textCursor().selectedText().toStdString();
    });
    // The steps never press OK; the guard closes the window as rejected, hence false.
    EXPECT_FALSE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals));
    // A false result alone would not show that the window had opened and the steps had run.
    EXPECT_TRUE(finestra.Fet());
}

TEST_F(PreguntesRTF, AQuestionInATableCellKeepsOnlyItsOwnWidth)
{
    editor.Neteja();
    QTextCursor c(editor.document());
    c.insertText(QStringLiteral("Importe "));
    editor.Document().InsereixCamp(c, QStringLiteral("0010Fuera?"), QStringLiteral(" "), tcCampFusio);
    c.insertText(QStringLiteral(" fin."));
    QTextTable* taula = c.insertTable(1, 2);
    c = taula->cellAt(0, 0).firstCursorPosition();
    editor.Document().InsereixCamp(c, QStringLiteral("0010Celda?"), QStringLiteral(" "), tcCampFusio);
    // Both fields must exist before they are measured, since a lookup that fails returns a default
    // field and not an error.
    ASSERT_EQ(editor.Camps().size(), 2);
    EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
        const auto tanca = qScopeGuard([f] {
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        tZ72EditorRTF* e = f->EditorRTF;
        // The field, and its end mark: the box's width in pixels.
        const auto caixa = [e](const QString& nom) {
            // The first number is the whole box, from the start of the answer past the end mark;
            // the second is the part taken by the mark alone.
            const tZ72CampRTF camp = Camp(*e, nom);
            QTextCursor a(e->document()), b(e->document()), m(e->document());
            a.setPosition(camp.Posicio);
            b.setPosition(camp.Posicio + camp.Longitud);
            m.setPosition(camp.Posicio + camp.Longitud + 1);
            return std::pair{e->cursorRect(m).left() - e->cursorRect(a).left(), e->cursorRect(m).left() - e->cursorRect(b).left()};
        };
        // Outside the table: 10 characters of 105 twips, 70 pixels at 96 dots per inch.
        EXPECT_NEAR(caixa(QStringLiteral("0010Fuera?")).first, 70, 1);
        // In a cell, whatever its width in characters, the box is 15 twips (one pixel) less the
        // answer: the blank is wider, and the mark takes nothing.
        const auto celda = caixa(QStringLiteral("0010Celda?"));
        // The name asks for 10 characters, which would be 70 pixels; here only the blank's own few
        // pixels are left.
        EXPECT_LT(celda.first, 10);
        EXPECT_EQ(celda.second, 0);
        // As the user sees it: the page's top margin above the letter, the boxes, the table.
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screens"));
        QDir().mkpath(dir);
        // The picture is saved next to the test program for a person to look at; nothing checks
        // it.
        f->grab().save(QDir(dir).filePath(QStringLiteral("preguntes-rtf-taula.png")));
        // No caret is placed first: the window opens on its first question, the one outside the
        // table, so "12" goes there and the cell's keeps its blank.
        QTest::keyClicks(e, QStringLiteral("12"));
        f->BotoINT->click();
    });
    EXPECT_TRUE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals));
    ASSERT_EQ(locals.size(), 2);
    EXPECT_EQ(locals[0].Valor, QStringLiteral("12"));
    EXPECT_EQ(locals[1].Valor, QStringLiteral(" "));
}

TEST_F(PreguntesRTF, APageNumberTakesNoRoomInTheWindowAndIsKept)
{
    editor.Neteja();
    QTextCursor c(editor.document());
    c.insertText(QStringLiteral("Página "));
    editor.Document().InsereixCamp(c, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    c.insertText(QStringLiteral(" de "));
    editor.Document().InsereixCamp(c, QStringLiteral("0010Importe?"), QStringLiteral(" "), tcCampFusio);
    // Measured up to the end of the field's text, without the step past the end mark used for
    // question boxes.
    const auto ample = [](tZ72EditorRTF& e) {
        const tZ72CampRTF p = Camp(e, QStringLiteral("PAGE"));
        QTextCursor a(e.document()), b(e.document());
        a.setPosition(p.Posicio);
        b.setPosition(p.Posicio + p.Longitud);
        return e.cursorRect(b).left() - e.cursorRect(a).left();
    };
    editor.resize(600, 200);
    editor.show();
    // In the plain editor the same measure is above zero, so a zero in the window comes from the
    // window and not from the way of measuring.
    ASSERT_GT(ample(editor), 0);
    EnObrir<tZ72FinestraEditorRTFPreguntes> finestra([&](tZ72FinestraEditorRTFPreguntes* f) {
        const auto tanca = qScopeGuard([f] {
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        // Checked first so that a width of zero cannot come from a field that is not there.
        ASSERT_EQ(Camp(*f->EditorRTF, QStringLiteral("PAGE")).Tipus, tcNumPagina);
        EXPECT_NEAR(ample(*f->EditorRTF), 0, 1);
        QTest::keyClicks(f->EditorRTF, QStringLiteral("7"));
        f->BotoINT->click();
    });
    EXPECT_TRUE(DemanaPreguntesRTF(&editor, &locals, index, 0, globals));
    // The answered document still numbers its pages.
    EXPECT_EQ(Camp(editor, QStringLiteral("PAGE")).Tipus, tcNumPagina);
    // The "1" is back in the text although the window gave it no room.
    EXPECT_EQ(editor.DonaText(), QStringLiteral("Página 1 de 7"));
    ASSERT_EQ(locals.size(), 1);
    EXPECT_EQ(locals[0].Valor, QStringLiteral("7"));
}

TEST(DemoRTF, TheGalleryPageShowsTheLetterItsFieldsAndItsFirstPage)
{
    // Created without a parent, so the pointer owns the page and deletes it with its children.
    std::unique_ptr<QWidget> pagina(CreaPaginaDemoRTF(nullptr));
    pagina->resize(1000, 600);
    pagina->show();
    // The parts are found by object name, so renaming them in the page breaks this test.
    auto* editor = pagina->findChild<tZ72EditorRTF*>(QStringLiteral("editorDemoRTF"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->DonaText().contains(QStringLiteral("Paella valenciana")));
    EXPECT_EQ(editor->Camps().size(), 2);  // the header's page number is not a field of the body
    auto* camps = pagina->findChild<QLabel*>(QStringLiteral("campsDemoRTF"));
    EXPECT_EQ(camps->text(), QStringLiteral("Campos: 0030Nombre, 0010Fecha? (pregunta)"));
    auto* vista = pagina->findChild<QLabel*>(QStringLiteral("vistaDemoRTF"));
    // An A4 page in twips, drawn at 40 dots per inch: 11906 * 40 / 1440 is 330.7, so 331 pixels
    // wide, and 16838 gives 467.7, so 468 high.
    EXPECT_EQ(vista->pixmap().size(), QSize(qRound(11906 * 40 / 1440.0), qRound(16838 * 40 / 1440.0)));
}
