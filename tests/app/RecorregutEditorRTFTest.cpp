// A letter with the whole range of rich text (a bordered and shaded paragraph, a table with merged
// cells and a table inside a cell, a numbered list in capital roman numbers, metafile pictures)
// reaches the questions window through the main window (message 1906); the user zooms the text
// in with Ctrl and the wheel, looks at it, answers the question and accepts: the letter comes back
// answered with all its content.
#include "Recorregut.h"

#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QWheelEvent>

using namespace journey;

namespace {

const char kCarta[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}"
    "{\\colortbl;\\red0\\green70\\blue140;\\red255\\green240\\blue200;}"
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc1\\levelstartat1}\\listid9}}"
    "{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}"
    "\\pard\\fs28\\b Men\\'fa de Navidad\\b0\\par"
    "\\pard\\box\\brdrs\\brdrw20\\brsp80\\brdrcf1\\cbpat2\\fs20 Reserva para "
    "{\\field{\\*\\fldinst MERGEFIELD \"0004Personas?\"}{\\fldrslt  }} personas.\\par"
    "\\pard\\ls1\\ilvl0 Entrantes\\par Principal\\par Postre\\par"
    "\\pard\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clmgf\\cellx3000\\clmrg\\cellx6000"
    "\\pard\\intbl\\b Platos y precios\\b0\\cell\\cell\\row"
    "\\trowd\\clbrdrb\\brdrs\\cellx3000\\clbrdrb\\brdrs\\cellx6000\\pard\\intbl Cordero\\cell"
    "\\pard\\intbl\\itap2 Raci\\'f3n\\nestcell 24,00\\nestcell"
    "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx2800\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\itap2 Media\\nestcell 14,00\\nestcell"
    "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx2800\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\itap1\\cell\\row"
    "\\pard Logotipo: {\\pict\\wmetafile8\\picwgoal1400\\pichgoal700 0100090000030000}\\par"
    "\\pard Un saludo.\\par}";

}  // namespace

TEST_F(Journey, RichLetterZoomedAndAnsweredInTheQuestionsWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    int zoom = -1;
    user.Expect(QStringLiteral("tZ72FinestraEditorRTFPreguntes"), [&](QWidget* w) {
        auto* f = qobject_cast<tZ72FinestraEditorRTFPreguntes*>(w);
        ASSERT_NE(f, nullptr);
        QTimer::singleShot(0, f, [&, f] {
            user.Inspect(f, QStringLiteral("carta"));
            // Ctrl and the wheel, three steps in.
            QWidget* vista = f->EditorRTF->viewport();
            for (int i = 0; i < 3; ++i) {
                const QPointF p(vista->width() / 2.0, vista->height() / 2.0);
                QWheelEvent e(p, vista->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
                QApplication::sendEvent(vista, &e);
            }
            QCoreApplication::processEvents();
            zoom = f->EditorRTF->Zoom();
            user.Picture(f, QStringLiteral("ampliada"));
            QTest::keyClicks(f->EditorRTF, QStringLiteral("8"));
            QTest::keyClick(f->EditorRTF, Qt::Key_Return);
            ScriptedUser::Click(f, QStringLiteral("BotoINT"));
        });
    });
    QString carta;
    bool fusio = false, niu = false;
    QList<PreguntesList> locals, globals;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72EditorRTF editor;
        ASSERT_TRUE(editor.CarregaRTF(QByteArray(kCarta)));
        tZ72PeticioPreguntesRTF peticio{&editor, &locals, &globals};
        GLOB().EnviaMissatgePrincipal(WM_DemanaPreguntesRTF, QVariant::fromValue(&peticio));
        carta = editor.DonaText();
        // The letter written and read again keeps its table.
        tZ72EditorRTF relleu;
        if (relleu.CarregaRTF(editor.DonaRTF()))
            for (QTextFrame* fr : relleu.document()->rootFrame()->childFrames())
                if (auto* t = qobject_cast<QTextTable*>(fr)) {
                    fusio = t->cellAt(0, 0).columnSpan() == 2;
                    for (QTextFrame::iterator it = t->cellAt(1, 1).begin(); !it.atEnd(); ++it)
                        niu = niu || qobject_cast<QTextTable*>(it.currentFrame());
                }
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(zoom, 130);
    EXPECT_TRUE(carta.contains(QStringLiteral("Reserva para 8 personas."))) << carta.toStdString();
    for (const char* s : {"Entrantes", "Platos y precios", "Ración", "14,00", "Un saludo."})
        EXPECT_TRUE(carta.contains(QString::fromUtf8(s))) << s << "\n" << carta.toStdString();
    EXPECT_TRUE(fusio);
    EXPECT_TRUE(niu);
    ASSERT_EQ(locals.size(), 1);
    EXPECT_EQ(locals[0].Valor, QStringLiteral("8"));
    ExpectClean(user);
}
