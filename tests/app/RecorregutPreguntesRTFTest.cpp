// The questions of a letter: a mailing hands the main window a merged letter (message 1906); the
// questions window opens over it. The first time the user leaves with Esc (answering No to the
// question, which still leaves) and the letter comes back as it was; the second time the user
// answers the two questions walking them with Enter, accepts, and the letter comes back answered
// with the answers recorded.
#include "Recorregut.h"

#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

const char kCarta[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}"
    "{\\header \\pard\\qr\\fs16 Restaurante La Marina\\par}"
    "\\pard\\fs24\\b Reserva de grupo\\b0\\par"
    "\\pard\\fs20 Estimado {\\field{\\*\\fldinst MERGEFIELD \"0030Nombre\"}{\\fldrslt Bar Central}}:\\par"
    "\\pard Confirmamos su reserva para {\\field{\\*\\fldinst MERGEFIELD \"0004Personas?\"}{\\fldrslt  }} "
    "personas el d\\'eda {\\field{\\*\\fldinst MERGEFIELD \"0012Fecha??\"}{\\fldrslt  }}.\\par"
    "\\pard Un saludo.\\par}";

}  // namespace

TEST_F(Journey, LetterQuestionsAnsweredThroughTheMainWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    bool abierta = false, cerradaTrasNo = false;
    QString focoFinal;
    user.Expect(QStringLiteral("tZ72FinestraEditorRTFPreguntes"), [&](QWidget* w) {
        auto* f = qobject_cast<tZ72FinestraEditorRTFPreguntes*>(w);
        ASSERT_NE(f, nullptr);
        QTimer::singleShot(0, f, [&, f] {
            user.Inspect(f, QStringLiteral("preguntas"));
            // Esc asks first; No leaves without accepting all the same.
            QTest::keyClicks(f->EditorRTF, QStringLiteral("7"));
            QTest::keyClick(f->EditorRTF, Qt::Key_Escape);
            QCoreApplication::processEvents();
            cerradaTrasNo = !f->isVisible();
        });
    });
    user.ExpectMessage(QStringLiteral("No"));
    user.ExpectAnother(QStringLiteral("tZ72FinestraEditorRTFPreguntes"), [&](QWidget* w) {
        auto* f = qobject_cast<tZ72FinestraEditorRTFPreguntes*>(w);
        ASSERT_NE(f, nullptr);
        abierta = true;
        // The user works in the window from its own event loop.
        QTimer::singleShot(0, f, [&, f] {
            QTest::keyClicks(f->EditorRTF, QStringLiteral("12"));
            QTest::keyClick(f->EditorRTF, Qt::Key_Return);
            QTest::keyClicks(f->EditorRTF, QStringLiteral("20/12/2026"));
            user.Picture(f, QStringLiteral("contestadas"));
            QTest::keyClick(f->EditorRTF, Qt::Key_Return);
            focoFinal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            ScriptedUser::Click(f, QStringLiteral("BotoINT"));
        });
    });
    QString carta, cartaDeixada;
    qsizetype respostesDeixada = -1;
    QList<PreguntesList> locals, globals;
    user.AtMainWindow([&](TZ72MainF& main) {
        // What the queuing of a mailing does for each letter: the main window asks.
        tZ72EditorRTF deixat;
        ASSERT_TRUE(deixat.CarregaRTF(QByteArray(kCarta)));
        const QString original = deixat.DonaText();
        tZ72PeticioPreguntesRTF primera{&deixat, &locals, &globals};
        GLOB().EnviaMissatgePrincipal(WM_DemanaPreguntesRTF, QVariant::fromValue(&primera));
        respostesDeixada = locals.size() + globals.size();
        cartaDeixada = deixat.DonaText() == original ? QString() : deixat.DonaText();
        tZ72EditorRTF editor;
        ASSERT_TRUE(editor.CarregaRTF(QByteArray(kCarta)));
        tZ72PeticioPreguntesRTF peticio{&editor, &locals, &globals};
        GLOB().EnviaMissatgePrincipal(WM_DemanaPreguntesRTF, QVariant::fromValue(&peticio));
        carta = editor.DonaText();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(cerradaTrasNo);
    EXPECT_EQ(respostesDeixada, 0);
    EXPECT_EQ(cartaDeixada, QString()) << "the letter left with Esc changed: " << cartaDeixada.toStdString();
    EXPECT_EQ(focoFinal, QStringLiteral("BotoINT"));
    EXPECT_TRUE(carta.contains(QStringLiteral("Confirmamos su reserva para 12 personas el día 20/12/2026.")))
        << carta.toStdString();
    ASSERT_EQ(locals.size(), 1);
    EXPECT_EQ(locals[0].Valor, QStringLiteral("12"));
    ASSERT_EQ(globals.size(), 1);
    EXPECT_EQ(globals[0].Valor, QStringLiteral("20/12/2026"));
    ASSERT_FALSE(user.Messages.isEmpty());
    EXPECT_EQ(user.Messages.first(), QStringLiteral("Preguntas del documento: ¿Desea salir sin aceptar las respuestas?"));
    ExpectClean(user, {QStringLiteral("Preguntas del documento: ¿Desea salir sin aceptar las respuestas?")});
}
