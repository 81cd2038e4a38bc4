/*
 * Checks the message box and its text formatter at two levels. Part of the tests fill a TZ72DLGF
 * with Prepara and read its geometry, icon, focus and button order directly, without running a
 * modal loop. The others call the blocking entry points, such as MostraMissatge or the installed
 * hooks, and first queue an action through QuanObri that operates the open box and closes it. What
 * comes back is then compared with the code expected for that button, key or close request. The
 * last test changes process-wide handlers and clears them before it ends.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Base.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text of a control with its runs marked: <b>bold</b>, <s>underlined</s>.
QString Descriu(const QTextEdit& edit)
{
    // Works block by block, since a QTextEdit stores its lines as blocks, and then fragment by
    // fragment, a fragment being a stretch with one character format. A run that crosses a line
    // break is therefore marked once on each line, and an empty line yields an empty string, so
    // "uno", "", "dos" gives "uno\n\ndos".
    QStringList linies;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        QString linia;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QString t = f.text();
            if (f.charFormat().fontUnderline())
                t = QStringLiteral("<s>") + t + QStringLiteral("</s>");
            // Applied after the underline, so text with both formats would read <b><s>x</s></b>.
            if (f.charFormat().fontWeight() >= QFont::Bold)
                t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            linia += t;
        }
        linies.append(linia);
    }
    return linies.join(QLatin1Char('\n'));
}

TEST(FormataTexteMissatge, MarkupBecomesRunsAndIllFormedMarkupStaysAsText)
{
    struct Case { const char* text; const char* esperat; };
    // The doubled backslash puts the three characters \xd in the text; the formatter, not the C++
    // compiler, turns them into a line break. An opening mark pairs with the next {n}, and
    // whatever lies between is plain content: in "{b}{b}{n}{n}" the first {b} closes at the first
    // {n}, so the second {b} comes out as bold text and the last {n} is left over.
    const Case cases[] = {
        {"Pulse el botón {b}Aceptar{n} para realizar la actualización.",
         "Pulse el botón <b>Aceptar</b> para realizar la actualización."},
        {"{s}uno{n} y {b}dos{n}", "<s>uno</s> y <b>dos</b>"},
        {"{b}uno{n} y {s}dos{n}", "<b>uno</b> y <s>dos</s>"},
        {"{b}a{s}b{n} c{n}", "<b>a{s}b</b> c{n}"},                // no nesting; a trailing {n} stays
        {"uno\\xddos", "uno\ndos"},
        {"uno\\xd\\xddos", "uno\n\ndos"},
        {"{b}uno\\xddos{n} tres", "<b>uno</b>\n<b>dos</b> tres"},  // a run across a line break
        {"{b}{n}vacío", "vacío"},
        // Ill-formed markup: shown as typed, and the formatter always ends.
        {"abre {b sin cerrar", "abre {b sin cerrar"},
        {"{b}sin cierre", "{b}sin cierre"},
        {"{n} suelto", "{n} suelto"},
        {"{n}{b}x{n}", "{n}<b>x</b>"},
        {"texto {", "texto {"},
        {"{", "{"},
        {"{b}", "{b}"},
        {"{n}", "{n}"},
        {"{{b}}x{n}", "{<b>}x</b>"},
        {"{b}{b}{n}{n}", "<b>{b}</b>{n}"},
        {"a {s}b{n} {b}c", "a <s>b</s> {b}c"},
        {"", ""},
    };
    for (const Case& c : cases) {
        QTextEdit edit;
        edit.setPlainText(QString::fromUtf8(c.text));
        FormataTexteMissatge(&edit, 329);
        // The left side is a std::string, so this compares contents and not the address of the
        // expected literal. The input text is printed on failure to identify the case.
        EXPECT_EQ(Descriu(edit).toStdString(), c.esperat) << c.text;
        EXPECT_EQ(edit.width(), 329);
        // Formatting has to leave the cursor at the start with nothing selected, otherwise the
        // message would appear with part of it highlighted.
        EXPECT_EQ(edit.textCursor().position(), 0);
        EXPECT_FALSE(edit.textCursor().hasSelection());
    }
}

// Here the line break is already a real newline when the text is set, so it must survive as a
// separate block instead of coming from the \xd mark.
TEST(FormataTexteMissatge, KeepsTheLinesOfAMultiLineControl)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("{b}uno{n}\ndos"));
    FormataTexteMissatge(&edit, 200);
    EXPECT_EQ(Descriu(edit), QStringLiteral("<b>uno</b>\ndos"));
    EXPECT_EQ(edit.width(), 200);

    // Many empty runs and an opening left at the end.
    edit.setPlainText(QStringLiteral("{b}{n}{s}{n}").repeated(500) + QStringLiteral("fin{s}"));
    // The 1000 empty pairs must all vanish, while the final {s}, which has no {n} after it, stays
    // as typed. This exercises removal where no text remains between the marks and the search for
    // a closing mark fails at the end.
    FormataTexteMissatge(&edit, 200);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("fin{s}"));
}

TEST(MissatgeDlg, LayoutByKindButtonsAndLines)
{
    // The expected columns depend on each other. The text height is (lines + 1) * 16, the panel
    // ends 12 below the text, the buttons start 8 below the panel and the window height is the
    // panel plus 91. For two lines of mtError: 48, then 29 + 48 + 12 = 89, 89 + 8 = 97 and 89 + 91
    // = 180. Changing one metric means recomputing the columns after it.
    struct Case {
        int tipus;
        int botons;
        const char* text;
        int textoTop, textoAlcada, panell, finestra, botonsTop;
        std::vector<const char*> botonsOrdre;
        std::vector<int> lefts;
    };
    // The kind sets the top of the text: 30 for warning and confirmation, 29 for error, 27 for
    // information and custom. Buttons are aligned to the right: the last one is at 293 and the
    // ones before it step back 118, which is the width of 102 plus a gap of 16, giving 175 and 57.
    const Case cases[] = {
        {mtWarning, mbOK, "Una línea", 30, 32, 74, 165, 82, {"Aceptar"}, {293}},
        {mtInformation, mbYes | mbNo, "Una línea", 27, 32, 71, 162, 79, {"Si", "No"}, {175, 293}},
        {mtError, mbYes | mbNo | mbCancel, "uno\\xddos", 29, 48, 89, 180, 97, {"Si", "No", "Cancelar"}, {57, 175, 293}},
        {mtConfirmation, mbOK | mbCancel, "a\\xdb\\xdc", 30, 64, 106, 197, 114, {"Aceptar", "Cancelar"}, {175, 293}},
        {mtCustom, mbOK | mbAbort, "x", 27, 32, 71, 162, 79, {"Aceptar", "Reintentar"}, {175, 293}},
        {mtWarning, mbCancel | mbRetry, "x", 30, 32, 74, 165, 82, {"Cancelar", "Reintentar"}, {175, 293}},
        {mtWarning, mbRetry, "x", 30, 32, 74, 165, 82, {"Reintentar"}, {293}},
        {mtWarning, mbOK | mbRetry, "x", 30, 32, 74, 165, 82, {"Aceptar", "Reintentar"}, {175, 293}},
        // A last empty line is not counted.
        {mtWarning, mbOK, "uno\\xd", 30, 32, 74, 165, 82, {"Aceptar"}, {293}},
    };
    for (const Case& c : cases) {
        TZ72DLGF dlg;
        // The dialog is not shown in this test, so the whole layout has to be final when Prepara
        // returns.
        dlg.Prepara(QString::fromUtf8(c.text), c.tipus, c.botons, 0, QStringLiteral("Título"), bdAceptar);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dlg.Texto->geometry(), QRect(49, c.textoTop, 329, c.textoAlcada));
        EXPECT_EQ(dlg.Panell->geometry(), QRect(19, 0, 398, c.panell));
        EXPECT_EQ(dlg.AlcadaFinestra(), c.finestra);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Título"));
        const QList<tZ72BotoLlarg*> botons = dlg.BotonsVisibles();
        // Must stop the test on a mismatch, because the loop below indexes botons and lefts by the
        // size of the expected list.
        ASSERT_EQ(botons.size(), qsizetype(c.botonsOrdre.size()));
        for (size_t i = 0; i < c.botonsOrdre.size(); ++i) {
            EXPECT_EQ(botons[i]->objectName().toStdString(), c.botonsOrdre[i]);
            EXPECT_EQ(botons[i]->pos(), QPoint(c.lefts[i], c.botonsTop));
            EXPECT_EQ(botons[i]->size(), QSize(102, 34));
            EXPECT_TRUE(botons[i]->isEnabled());
            EXPECT_EQ(botons[i]->focusPolicy(), Qt::StrongFocus);
        }
        // Every button fits the client area.
        for (tZ72BotoLlarg* b : botons)
            EXPECT_LE(b->geometry().bottom(), dlg.height());
        // QRect::right() is left + width - 1, so the last button ends at 293 + 102 - 1 = 394.
        EXPECT_LE(botons.last()->geometry().right(), dlg.width());
    }
}

TEST(MissatgeDlg, WrappedTextGrowsTheDialogLineByLine)
{
    TZ72DLGF curt;
    curt.Prepara(QStringLiteral("Corto"), mtWarning, mbOK, 0, QString(), bdAceptar);
    TZ72DLGF llarg;
    llarg.Prepara(QStringLiteral("Un texto bastante largo que no cabe en una sola línea del diálogo de mensajes "
                                 "y que por tanto ocupa varias líneas al ajustarse a la anchura del texto."),
                  mtWarning, mbOK, 0, QString(), bdAceptar);
    EXPECT_EQ(curt.LiniesTexte(), 1);
    EXPECT_GE(llarg.LiniesTexte(), 2);
    EXPECT_EQ(llarg.Texto->height(), (llarg.LiniesTexte() + 1) * 16);
    // Both boxes have the same kind and buttons, so only the extra text lines may separate their
    // heights: three lines against one must add 32.
    EXPECT_EQ(llarg.AlcadaFinestra() - curt.AlcadaFinestra(), (llarg.LiniesTexte() - 1) * 16);
}

TEST(MissatgeDlg, IconsByKind)
{
    struct Case { int tipus; int botons; tZ72IconaMissatge icona; };
    // The icon does not follow from the kind alone: mtCustom shows imInformacio with a single OK
    // but imAvis once Cancel is added.
    const Case cases[] = {
        {mtWarning, mbOK, imAvis},           {mtError, mbOK, imError},
        {mtInformation, mbOK, imInformacio}, {mtConfirmation, mbYes | mbNo, imPregunta},
        {mtCustom, mbOK, imInformacio},      {mtCustom, mbOK | mbCancel, imAvis},
    };
    for (const Case& c : cases) {
        TZ72DLGF dlg;
        dlg.Prepara(QStringLiteral("x"), c.tipus, c.botons, 0, QString(), bdAceptar);
        EXPECT_EQ(dlg.Icona(), c.icona) << c.tipus << " " << c.botons;
        EXPECT_FALSE(dlg.ImageIcona->pixmap().isNull());
    }
}

TEST(MissatgeDlg, InitialFocusFollowsTheDefaultOrTheTabOrder)
{
    struct Case { int botons; int defecte; const char* enfocat; };
    // The first button in tab order is not the leftmost one: Yes, No and Cancel stand in that
    // order on screen, yet Cancelar gets the focus when the default is absent. Abort has no button
    // object of its own and borrows Reintentar, so bdAbortar finds it while bdReintentar falls
    // back to Aceptar.
    const Case cases[] = {
        {mbYes | mbNo, bdAceptar, "No"},                  // default not shown: first in tab order
        {mbYes | mbNo | mbCancel, bdAceptar, "Cancelar"},
        {mbYes | mbNo, bdSi, "Si"},
        {mbOK, bdAceptar, "Aceptar"},
        {mbOK | mbCancel, bdCancelar, "Cancelar"},
        {mbCancel | mbRetry, bdReintentar, "Reintentar"},
        {mbOK | mbAbort, bdAbortar, "Reintentar"},
        {mbOK | mbAbort, bdReintentar, "Aceptar"},       // Retry is not shown, Abort is
        {mbRetry, bdAceptar, "Reintentar"},
    };
    for (const Case& c : cases) {
        TZ72DLGF dlg;
        dlg.Prepara(QStringLiteral("x"), mtConfirmation, c.botons, 0, QString(), c.defecte);
        // Checked before the name is read, since a null pointer here would crash instead of
        // reporting a failure.
        ASSERT_NE(dlg.BotoInicial(), nullptr);
        EXPECT_EQ(dlg.BotoInicial()->objectName().toStdString(), c.enfocat) << c.botons << " " << c.defecte;
        dlg.show();
        EXPECT_EQ(dlg.focusWidget(), dlg.BotoInicial()) << c.botons << " " << c.defecte;
    }
}

// The picture of Cancel depends on the other buttons present, so the same button is compared in
// two dialogs, one with No and one without.
TEST(MissatgeDlg, CancelLosesItsPictureNextToNo)
{
    TZ72DLGF ambNo;
    ambNo.Prepara(QStringLiteral("x"), mtWarning, mbYes | mbNo | mbCancel, 0, QString(), bdAceptar);
    EXPECT_TRUE(ambNo.Cancelar->icon().isNull());
    TZ72DLGF senseNo;
    senseNo.Prepara(QStringLiteral("x"), mtWarning, mbOK | mbCancel, 0, QString(), bdAceptar);
    EXPECT_FALSE(senseNo.Cancelar->icon().isNull());
}

TEST(MissatgeDlg, ArrowKeysMoveAlongTheButtons)
{
    TZ72DLGF dlg;
    dlg.Prepara(QStringLiteral("x"), mtWarning, mbYes | mbNo | mbCancel, 0, QString(), bdAceptar);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // The steps below are relative to this starting point, so the test stops if the focus begins
    // elsewhere.
    ASSERT_EQ(dlg.focusWidget(), dlg.Cancelar);
    // Movement follows the screen order Si, No, Cancelar and does not wrap: Right on Cancelar and
    // Left on Si leave the focus where it was.
    const struct { Qt::Key tecla; QWidget* esperat; } passos[] = {
        {Qt::Key_Right, dlg.Cancelar}, {Qt::Key_Left, dlg.No}, {Qt::Key_Left, dlg.Si},
        {Qt::Key_Left, dlg.Si},        {Qt::Key_Right, dlg.No}, {Qt::Key_Right, dlg.Cancelar},
    };
    for (const auto& p : passos) {
        QTest::keyClick(dlg.focusWidget(), p.tecla);
        EXPECT_EQ(dlg.focusWidget(), p.esperat);
    }
    EXPECT_TRUE(dlg.isVisible());
}

// Runs accio on the message box that is open once the event loop turns.
void QuanObri(std::function<void(TZ72DLGF*)> accio)
{
    // The timer has to be queued before the blocking call, since its callback runs inside the
    // event loop which that call starts. The action must close the box, or the call that opened it
    // does not return and the test hangs.
    QTimer::singleShot(0, [accio] {
        auto* dlg = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        accio(dlg);
    });
}

TEST(MissatgeDlg, EachButtonAnswersItsCode)
{
    struct Case { int botons; const char* boto; int resultat; };
    const Case cases[] = {
        {mbOK, "Aceptar", mrOk},          {mbOK | mbCancel, "Cancelar", mrCancel},
        {mbYes | mbNo, "Si", mrYes},      {mbYes | mbNo, "No", mrNo},
        {mbCancel | mbRetry, "Reintentar", mrRetry},
        {mbOK | mbAbort, "Reintentar", mrAbort},
        {mbOK | mbIgnore, "Ignorar", mrIgnore},
    };
    for (const Case& c : cases) {
        // Capturing c by reference is valid because the action runs before MostraMissatge returns,
        // within the same loop iteration.
        QuanObri([&c](TZ72DLGF* dlg) {
            auto* b = dlg->findChild<tZ72BotoLlarg*>(QString::fromLatin1(c.boto));
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isVisible());
            // The button named Reintentar answers mrRetry or mrAbort depending on the flag
            // requested; in the Abort case it carries the tag 171.
            if (c.botons & mbAbort) {
                EXPECT_EQ(DonaTag(b), 171);
            }
            b->click();
        });
        EXPECT_EQ(MostraMissatge(QStringLiteral("¿Seguro?"), mtConfirmation, c.botons, 0, QStringLiteral("T"), bdAceptar),
                  c.resultat)
            << c.boto;
    }
}

TEST(MissatgeDlg, EscapeEnterAndTheCloseBox)
{
    // A Yes/No question with default OK: No has the focus and Escape answers No.
    QuanObri([](TZ72DLGF* dlg) {
        EXPECT_EQ(dlg->focusWidget(), dlg->No);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(MostraMissatge(QStringLiteral("x"), mtConfirmation, mbYes | mbNo, 0, QString(), bdAceptar), mrNo);

    // OK alone: Escape does nothing, Enter presses OK.
    QuanObri([](TZ72DLGF* dlg) {
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(dlg->isVisible());
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(MostraMissatge(QStringLiteral("x"), mtWarning, mbOK, 0, QString(), bdAceptar), mrOk);

    // Escape presses Cancel before No.
    QuanObri([](TZ72DLGF* dlg) { QTest::keyClick(dlg->Si, Qt::Key_Escape); });
    EXPECT_EQ(MostraMissatge(QStringLiteral("x"), mtWarning, mbYes | mbNo | mbCancel, 0, QString(), bdSi), mrCancel);

    // Closing the window answers like Cancel.
    QuanObri([](TZ72DLGF* dlg) { dlg->close(); });
    // mrCancel comes back even though this box has no Cancel button, whereas Escape on the same
    // pair of buttons gives mrNo. Callers that offer only Yes and No must expect this third
    // answer.
    EXPECT_EQ(MostraMissatge(QStringLiteral("x"), mtWarning, mbYes | mbNo, 0, QString(), bdSi), mrCancel);
}

TEST(MissatgeDlg, AMessageOpenedWhileAnotherWaitsGetsItsOwnAnswer)
{
    // Starts with a value that differs from the expected mrNo, so an inner box that was not
    // answered is noticed.
    int interior = -1;
    QuanObri([&interior](TZ72DLGF* exterior) {
        // Queued from inside the outer box's loop, so it fires once the inner box is running its
        // own and is the active modal widget. The inner call returns before the outer Aceptar is
        // clicked; two different answers, mrNo and mrOk, show that neither result overwrites the
        // other.
        QuanObri([exterior](TZ72DLGF* dlg) {
            EXPECT_NE(dlg, exterior);
            dlg->No->click();
        });
        interior = MostraMissatge(QStringLiteral("dentro"), mtWarning, mbYes | mbNo, 0, QString(), bdSi);
        exterior->Aceptar->click();
    });
    EXPECT_EQ(MostraMissatge(QStringLiteral("fuera"), mtWarning, mbOK | mbCancel, 0, QString(), bdAceptar), mrOk);
    EXPECT_EQ(interior, mrNo);
}

TEST(MissatgeDlg, WithoutAMainWindowTheBoxIsCentredOnTheScreen)
{
    // The centring on the screen is only expected without a main window. ExisteixGLOB is asked
    // first so that GLOB() is not called when there is no instance.
    ASSERT_FALSE(ExisteixGLOB() && GLOB().FinestraPrincipal());
    QuanObri([](TZ72DLGF* dlg) {
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // manhattanLength adds the horizontal and vertical distances, so the tolerance covers, for
        // example, 2 pixels on each axis.
        EXPECT_LE((dlg->geometry().center() - centre).manhattanLength(), 4);
        dlg->Aceptar->click();
    });
    MostraMissatge(QStringLiteral("x"), mtWarning, mbOK, 0, QString(), bdAceptar);
}

TEST(MissatgeDlg, TextIdsWithoutTextGiveAnEmptyMessage)
{
    QuanObri([](TZ72DLGF* dlg) {
        EXPECT_TRUE(dlg->Texto->toPlainText().isEmpty());
        EXPECT_TRUE(dlg->windowTitle().isEmpty());
        EXPECT_EQ(dlg->ContextAjuda(), 77);
        dlg->Aceptar->click();
    });
    // Neither id is expected to have a text, and the box must still open and answer normally. The
    // 77 is the help context that the action reads back through ContextAjuda.
    EXPECT_EQ(MostraMissatgeId(987654, mtWarning, mbOK, 77, 987655, bdAceptar), mrOk);
}

TEST(MissatgeDlg, InstalledHooksAskThroughTheMessageBox)
{
    // Creates the global instance only when none exists, and keeps it alive to the end of the
    // test, past the clearing of its callback.
    std::unique_ptr<tZ72GLOBInstancia> glob;
    if (!ExisteixGLOB())
        glob = std::make_unique<tZ72GLOBInstancia>();
    GLOB().SetPrograma(QStringLiteral("QUORVA"));
    InstallaMissatgesFramework();

    QuanObri([](TZ72DLGF* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Pregunta"));
        EXPECT_EQ(dlg->Icona(), imAvis);
        EXPECT_EQ(dlg->focusWidget(), dlg->Si);
        dlg->Si->click();
    });
    QuestionRequest q;
    q.text = QStringLiteral("¿Continuar?");
    q.caption = QStringLiteral("Pregunta");
    // The request names its default by result code, and the hook must translate it into focus on
    // the Si button.
    q.defaultButton = mrYes;
    EXPECT_EQ(PreguntaSiNo(q), int(mrYes));

    // The close box of a question answers No.
    QuanObri([](TZ72DLGF* dlg) { dlg->close(); });
    // Unlike MostraMissatge, which gives mrCancel when closed, the hook reduces the outcome to Yes
    // or No, so its callers need no third branch.
    EXPECT_EQ(PreguntaSiNo(q), int(mrNo));

    QuanObri([](TZ72DLGF* dlg) {
        EXPECT_EQ(dlg->Icona(), imInformacio);
        EXPECT_EQ(dlg->BotonsVisibles().size(), 1);
        dlg->Aceptar->click();
    });
    MostraInformacio(QStringLiteral("Hecho"), QStringLiteral("Aviso"));

    // The lower layers' confirmation: OK and Cancel with Cancel as default, the product as caption.
    QuanObri([](TZ72DLGF* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("QUORVA"));
        EXPECT_EQ(dlg->Icona(), imPregunta);
        EXPECT_EQ(dlg->focusWidget(), dlg->Cancelar);
        dlg->Aceptar->click();
    });
    ASSERT_TRUE(GLOB().OnMostraMissatge);
    // The third argument is again a result code: mrCancel has to arrive as focus on Cancelar. The
    // caption is the program name set above.
    EXPECT_EQ(GLOB().OnMostraMissatge(987654, mbOK | mbCancel, mrCancel), int(mrOk));

    // The handlers outlive this test unless they are cleared, and the callback must be reset while
    // the global instance still exists.
    SetQuestionHandler(nullptr);
    SetInformationHandler(nullptr);
    GLOB().OnMostraMissatge = nullptr;
}

}  // namespace
