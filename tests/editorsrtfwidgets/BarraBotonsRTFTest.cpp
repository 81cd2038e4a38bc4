// The rich-text button bar: builder results as fields, one-line mode, page setup on the document,
// borders, hyperlinks, right clicks, pictures, the letterhead and the files it imports and exports.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Dialegs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A window holding an editor and the bar over it, as the owning windows place them.
struct Finestra {
    // Owns the editor and the bar through Qt's parent link, so the raw pointers below need no
    // delete and must not be used after the window is gone.
    QWidget w;
    tZ72EditorRTF* editor = nullptr;
    TLLRTFGeneradorBarraBotons* barra = nullptr;
    // Most tests pass false, which leaves the rulers out; the default builds the window with them.
    explicit Finestra(bool parRegles = true)
    {
        auto* v = new QVBoxLayout(&w);
        barra = new TLLRTFGeneradorBarraBotons(&w);
        editor = new tZ72EditorRTF(&w);
        v->addWidget(barra);
        v->addWidget(editor, 1);
        // Regles is set before SetEditorRTF attaches the editor further down; with ssNone the
        // one-line test then finds HorizontalRuler still null.
        if (!parRegles)
            barra->Regles = TLLRTFGeneradorBarraBotons::ssNone;
        w.resize(1100, 600);
        barra->SetEditorRTF(editor);
        w.show();
        // Delivers the pending show and layout events, so that the heights, visibility and caret
        // rectangles the tests read are those of a laid-out window.
        QCoreApplication::processEvents();
    }
    // Replaces the whole text and leaves the caret after its last character with nothing selected,
    // so whatever a test applies next lands at the end of t.
    void Text(const QString& t)
    {
        editor->Neteja();
        QTextCursor c(editor->document());
        c.insertText(t);
        editor->setTextCursor(c);
    }
};

// Gives a copy of the first field whose Nom matches exactly. When none does, a value-initialised
// field comes back, so a missing field shows up as a failed comparison in the test and not as a
// crash.
tZ72CampRTF CampDe(const tZ72EditorRTF& e, const QString& parNom)
{
    for (const tZ72CampRTF& c : e.Camps())
        if (c.Nom == parNom)
            return c;
    return {};
}

// Makes the folder named by the build's macro, if needed, and gives its path. The pictures saved
// there are for looking at: no test compares them.
QString Screens()
{
    const QString d = QStringLiteral(QUORVA_TEST_SCREENS_DIR);
    QDir().mkpath(d);
    return d;
}

class BarraRTF : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each TEST_F of this fixture and opens the language library from the source
        // tree. The plain TEST cases below, which call free or static functions, do without it.
        Idioma().ObraLlibreria("VQ", false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
    }
};

}  // namespace

TEST(BarraRTFCamps, BuilderResultsGiveNameKindAndDisplayText)
{
    struct Cas {
        const char* resultat;
        const char* nom;
        const char* text;
        int preguntes;
    };
    const Cas casos[] = {
        // Ten characters in thirty: a blank and nineteen X.
        {"0030CLIENTE_NO", "0030CLIENTE_NO", "CLIENTE_NO XXXXXXXXXXXXXXXXXXX", 0},
        // One question mark: the mark counts in the width.
        {"0010? NOMBREX", "0010NOMBREX?", "NOMBREX X?", 1},
        {"0012??FECHA", "0012FECHA??", "FECHA XXXX??", 2},
        // Longer than the width: cut to it.
        {"0005ABCDEFGHIJ", "0005ABCDEFGHIJ", "ABCDE", 0},
        {"0004? ABCDEFG", "0004ABCDEFG?", "ABC?", 1},
        // A third mark is part of the expression.
        {"0006???X", "0006?X??", "?X X??", 2},
        {"   ", "", "", 0},
    };
    for (const Cas& c : casos) {
        const tZ72CampConstructorRTF r = DesglossaExpressioConstructorRTF(QString::fromLatin1(c.resultat));
        EXPECT_EQ(r.Text, QString::fromLatin1(c.text)) << c.resultat;
        EXPECT_EQ(r.Preguntes, c.preguntes) << c.resultat;
        // The name is compared for valid results alone. For an invalid one the row itself must
        // expect an empty name, so a row that expects a field still fails when the parse gives
        // none.
        if (r.Valid())
            EXPECT_EQ(r.Nom, QString::fromLatin1(c.nom)) << c.resultat;
        else
            EXPECT_STREQ(c.nom, "") << c.resultat;
    }
}

// Stands in for the expression builder with a callback that records the options the bar sends and
// answers from a list. Each press takes one answer, so the list must hold as many answers as there
// are presses before it is filled again.
TEST_F(BarraRTF, MergeButtonInsertsMergeAndQuestionFieldsAndAlwaysGivesTheFocusBack)
{
    Finestra f;
    f.Text(QStringLiteral("Estimado "));
    QStringList resultats{QStringLiteral("0030CLIENTE_NO"), QStringLiteral("0010?NOMBREX"), QStringLiteral("    ")};
    QList<tZ72Opcions> rebudes;
    // The options are recorded before the answer is put in, so rebudes shows what the bar asked
    // with. The lists are captured by reference, which lets the test refill them between presses.
    f.barra->OnConstructorExpressions = [&](tZ72Opcions& o) {
        rebudes << o;
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), resultats.takeFirst());
        return int(mrOk);
    };
    f.barra->BotoCAMPOSClick();
    f.barra->BotoCAMPOSClick();
    const QString abans = f.editor->DonaText();
    // The focus is taken to the bar first; without this the check after the press could pass just
    // because the editor had kept it.
    f.barra->setFocus();
    f.barra->BotoCAMPOSClick();
    EXPECT_EQ(f.editor->DonaText(), abans) << "blanks insert nothing";
    EXPECT_TRUE(f.editor->hasFocus());

    const tZ72CampRTF fusio = CampDe(*f.editor, QStringLiteral("0030CLIENTE_NO"));
    EXPECT_EQ(fusio.Text, QStringLiteral("CLIENTE_NO XXXXXXXXXXXXXXXXXXX"));
    EXPECT_FALSE(fusio.Editable);
    // The field is looked up by its rearranged name: the builder answered "0010?NOMBREX" and the
    // mark now stands at the end. Its text fills ten places: NOMBREX (7), a blank, one X and the
    // mark.
    const tZ72CampRTF pregunta = CampDe(*f.editor, QStringLiteral("0010NOMBREX?"));
    EXPECT_EQ(pregunta.Text, QStringLiteral("NOMBREX X?"));
    // A question field can be edited in the text, where the plain merge field above can't.
    EXPECT_TRUE(pregunta.Editable);
    EXPECT_TRUE(pregunta.EsPregunta());
    EXPECT_TRUE(f.barra->RTFHaCanviat);

    // Asserted, not expected, because the lines below index into the list. The press answered with
    // blanks counts too: the builder was opened, though nothing was inserted.
    ASSERT_EQ(rebudes.size(), 3);
    EXPECT_TRUE(rebudes[0].fBuscaValorOpcio(QStringLiteral("#estextoRTF#")).toBool());
    // With MostrarTaula unset the builder is offered "*"; once it is set below, that name goes in
    // its place.
    EXPECT_EQ(rebudes[0].fBuscaValorOpcio(QStringLiteral("#tablas#")).toString(), QStringLiteral("*"));
    // Checks that the option is absent, not merely false.
    EXPECT_FALSE(rebudes[0].ExisteixOpcio(QStringLiteral("#textoRTFSin?_??#")));

    // The owner's tables and, in the designer's letterhead, no questions.
    f.barra->OpcionsPerConstructorExpressions.fPosaValorOpcio(QStringLiteral("#DefsTaulaTemporal#"), QStringLiteral("T1"));
    f.barra->PropietariDissenyador = true;
    f.barra->DissenyadorEditantMembrete = true;
    f.barra->MostrarTaula = QStringLiteral("KDCLI");
    // An empty answer is enough here, since this press is made for the options it sends and not
    // for a field.
    resultats = {QString()};
    rebudes.clear();
    f.barra->BotoCAMPOSClick();
    ASSERT_EQ(rebudes.size(), 1);
    EXPECT_TRUE(rebudes[0].fBuscaValorOpcio(QStringLiteral("#textoRTFSin?_??#")).toBool());
    EXPECT_EQ(rebudes[0].fBuscaValorOpcio(QStringLiteral("#tablas#")).toString(), QStringLiteral("KDCLI"));
    EXPECT_EQ(rebudes[0].fBuscaValorOpcio(QStringLiteral("#DefsTaulaTemporal#")).toString(), QStringLiteral("T1"));
}

TEST_F(BarraRTF, OneLineModeHidesTheSecondRow)
{
    Finestra f(false);
    // These widgets are checked in both directions: hidden in one-line mode and visible again
    // after it, so one that is hidden but never restored fails the second loop.
    const QList<QWidget*> segona{f.barra->BotoPAGINA, f.barra->BotoMEMBRETE, f.barra->BotoCAMPOS, f.barra->BotoGRAFICO,
                                 f.barra->BotoTABLA, f.barra->BotoUNIR, f.barra->BotoPARTIR, f.barra->BotoZOOMIN,
                                 f.barra->BotoZOOMOUT, f.barra->BotoSENCER, f.barra->BotoLINIA, f.barra->BotoREAL,
                                 f.barra->BotoAJUDA, f.barra->BotoF2, f.barra->BotoBUSCAR, f.barra->BotoSUBSTITUIR,
                                 f.barra->BotoCORTAR, f.barra->BotoCOPIAR, f.barra->BotoPEGAR, f.barra->BotoUNDO,
                                 f.barra->BotoANTERIOR, f.barra->BotoSEGUENT, f.barra->LiniaHoritzontal};
    EXPECT_EQ(f.barra->height(), 78);
    f.barra->grab().save(Screens() + QStringLiteral("/barra_rtf_completa.png"));
    f.barra->SetNomesUnaLinea(true);
    // The change of mode is followed by a turn of the event loop before height and visibility are
    // read, so that any layout work it queued is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.barra->height(), 36);
    for (QWidget* w : segona)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The bold button and the font combo stand for the row that stays.
    EXPECT_TRUE(f.barra->BotoNEGRETA->isVisible());
    EXPECT_TRUE(f.barra->ComboFontName->isVisible());
    f.barra->grab().save(Screens() + QStringLiteral("/barra_rtf_una_linia.png"));
    f.barra->SetNomesUnaLinea(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.barra->height(), 78);
    for (QWidget* w : segona)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(f.barra->HorizontalRuler, nullptr) << "no rulers asked";
}

TEST_F(BarraRTF, RulersAreMadeOnceAndTheWindowIsShown)
{
    Finestra f;
    ASSERT_NE(f.barra->HorizontalRuler, nullptr);
    ASSERT_NE(f.barra->VerticalRuler, nullptr);
    EXPECT_EQ(f.barra->HorizontalRuler->height(), 26);
    EXPECT_EQ(f.barra->VerticalRuler->width(), 26);
    // Keeps the pointer made on the first attachment. Attaching the same editor again must give
    // the same object, not a second ruler.
    QWidget* h = f.barra->HorizontalRuler;
    f.barra->SetEditorRTF(f.editor);
    EXPECT_EQ(f.barra->HorizontalRuler, h);
    f.Text(QStringLiteral("Texto de prueba del editor con la barra."));
    // BotoLINIA starts checked, and the editor is then zoomed to the page width. Tests that need a
    // known scale uncheck it before they set a zoom.
    EXPECT_TRUE(f.barra->BotoLINIA->isChecked());
    EXPECT_GT(f.editor->Zoom(), 0) << "zoomed to the page width";
    f.w.grab().save(Screens() + QStringLiteral("/editor_rtf_con_barra.png"));
}

// The size is given as the page lies, so both the measures and the orientation must agree: 297 x
// 210 is paper 1 when landscape, but 0 when portrait. A size that fits no known paper, such as 200
// x 300, gives 0 as well.
TEST(BarraRTFPagina, PaperNumberFromTheSizeAsItLies)
{
    struct Cas {
        int ample, alt;
        bool apaisada;
        int papel;
    } casos[] = {{210, 297, false, 1}, {297, 210, true, 1}, {210, 297, true, 0}, {297, 210, false, 0},
                 {216, 279, false, 2}, {279, 216, true, 2}, {200, 300, false, 0}};
    for (const Cas& c : casos)
        EXPECT_EQ(PapelDeMidaRTF(c.ample, c.alt, c.apaisada), c.papel) << c.ample << "x" << c.alt << " " << c.apaisada;
}

// Takes the page options from the bar, changes them as the dialog would and applies them, then
// reads both the document and a fresh set of options. The steps build on each other: the footer
// made first is the one kept and then removed.
TEST_F(BarraRTF, PageSetupChangesSizeMarginsAndThePageNumberFooter)
{
    Finestra f(false);
    f.Text(QStringLiteral("Hola"));
    tZ72Opcions o = f.barra->OpcionsPagina();
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Papel")).toInt(), 1);
    // For a known paper the height option is 0; the measures come back filled for the user-defined
    // page at the end.
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Alto")).toInt(), 0);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Margen_Izquierdo")).toInt(), 7);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Margen_Inferior")).toInt(), 15);
    EXPECT_FALSE(o.fBuscaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina")).toBool());

    // Landscape A4 with page numbers and 20 mm margins (the dialog hands back twips).
    o.fPosaValorOpcio(QStringLiteral("Orientacion"), 1);
    o.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), true);
    for (const char* m : {"Margen_Izquierdo", "Margen_Derecho", "Margen_Superior", "Margen_Inferior"})
        o.fPosaValorOpcio(QLatin1String(m), MmATwipsRTF(20));
    f.barra->AplicaOpcionsPagina(o);
    // A reference to the editor's own page, not a copy, so it shows what AplicaOpcionsPagina has
    // just written.
    const tZ72PaginaRTF& p = f.editor->Document().Pagina;
    // Orientation 1 turns the paper: A4's 29.7 cm becomes the width and its 21.0 cm the height.
    EXPECT_EQ(p.Amplada, CmATwipsRTF(29.7));
    EXPECT_EQ(p.Alcada, CmATwipsRTF(21.0));
    EXPECT_TRUE(p.Apaisada);
    // 20 mm in twips: 20 x 1440 / 25.4 = 1133.9, rounded to 1134.
    EXPECT_EQ(p.MargeEsquerre, 1134);
    const QTextDocument* peu = f.editor->Document().Peu(trpTotes);
    EXPECT_EQ(peu->blockCount(), 4);
    EXPECT_TRUE(peu->begin().text().startsWith(QStringLiteral("- ")));
    // The mask leaves the horizontal part alone, so a vertical flag in the alignment can't upset
    // the comparison.
    EXPECT_EQ(peu->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(f.editor->DonaRTF().contains("PAGE"));
    // Landscape A4 is still paper 1, as 297 x 210 with the landscape flag is in the paper table
    // above.
    EXPECT_EQ(f.barra->OpcionsPagina().fBuscaValorOpcio(QStringLiteral("Papel")).toInt(), 1);

    // Ticking it again rebuilds nothing; unticking removes the footer.
    QTextCursor c(f.editor->Document().Peu(trpTotes));
    c.movePosition(QTextCursor::End);
    // A marker typed into the footer: if applying the same options built the footer anew, this
    // word would be lost.
    c.insertText(QStringLiteral("propio"));
    tZ72Opcions o2 = f.barra->OpcionsPagina();
    // The tick is read back from the bar's fresh options, so it reflects the footer now in place
    // and not the options applied earlier.
    EXPECT_TRUE(o2.fBuscaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina")).toBool());
    f.barra->AplicaOpcionsPagina(o2);
    EXPECT_TRUE(f.editor->Document().Peu(trpTotes)->toPlainText().contains(QStringLiteral("propio")));
    o2.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), false);
    f.barra->AplicaOpcionsPagina(o2);
    // Unticking clears the whole footer, the word added by hand included. Trimming allows for
    // empty paragraphs that may remain.
    EXPECT_TRUE(f.editor->Document().Peu(trpTotes)->toPlainText().trimmed().isEmpty());

    // A user-defined page: 210 x 297 lying landscape is not A4.
    tZ72Opcions o3 = f.barra->OpcionsPagina();
    o3.fPosaValorOpcio(QStringLiteral("Papel"), 0);
    o3.fPosaValorOpcio(QStringLiteral("Ancho"), MmATwipsRTF(210));
    o3.fPosaValorOpcio(QStringLiteral("Alto"), MmATwipsRTF(297));
    o3.fPosaValorOpcio(QStringLiteral("Orientacion"), 1);
    f.barra->AplicaOpcionsPagina(o3);
    const tZ72Opcions llegides = f.barra->OpcionsPagina();
    // 210 wide and 297 high with the landscape flag matches no paper, so the number stays 0 and
    // the measures come back in millimetres although they were given in twips.
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("Papel")).toInt(), 0);
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("Ancho")).toInt(), 210);
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("Alto")).toInt(), 297);
}

// Sends border options through the paragraph at the caret and back again, then through a written
// stream, and at last takes them off. The same paragraph is used throughout, so each step starts
// from what the one before left.
TEST_F(BarraRTF, BordersTakeTheAllSidesColourOverTheSides)
{
    Finestra f(false);
    f.Text(QStringLiteral("Párrafo con bordes"));
    tZ72Opcions o = f.barra->OpcionsVores();
    // -1 says that no colour for all sides is chosen; any colour set here wins over those of the
    // single sides.
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("btnAllColor")).toInt(), -1);
    EXPECT_FALSE(o.fBuscaValorOpcio(QStringLiteral("btnTop")).toBool());
    o.fPosaValorOpcio(QStringLiteral("btnTop"), true);
    o.fPosaValorOpcio(QStringLiteral("btnLeft"), true);
    o.fPosaValorOpcio(QStringLiteral("Doble"), true);
    o.fPosaValorOpcio(QStringLiteral("Ancho"), 40);
    // The top side asks for colour 3 and all sides for 5. The paragraph keeps one colour, 5, and
    // so the top side also reads back as 5 further down.
    o.fPosaValorOpcio(QStringLiteral("btnTopColor"), 3);
    o.fPosaValorOpcio(QStringLiteral("btnAllColor"), 5);
    o.fPosaValorOpcio(QStringLiteral("ColorSombra"), 6);
    o.fPosaValorOpcio(QStringLiteral("PorcentajeSombra"), 50);
    f.barra->AplicaOpcionsVores(o);
    const QTextBlockFormat bf = f.editor->textCursor().blockFormat();
    // The sides are bits of one number: top and left together, with the other two clear.
    EXPECT_EQ(bf.intProperty(PropVoraCostats), cvDalt | cvEsquerra);
    EXPECT_EQ(bf.intProperty(PropVoraTipus), tvDoble);
    EXPECT_EQ(bf.intProperty(PropVoraAmplada), 40);
    EXPECT_EQ(bf.colorProperty(PropVoraColor), ColorRTF16(5));
    // The shade is kept in hundredths of a percent: 50 is stored as 5000 and read back as 50.
    EXPECT_EQ(bf.intProperty(PropOmbraPercent), 5000);

    const tZ72Opcions llegides = f.barra->OpcionsVores();
    EXPECT_TRUE(llegides.fBuscaValorOpcio(QStringLiteral("Doble")).toBool());
    EXPECT_TRUE(llegides.fBuscaValorOpcio(QStringLiteral("btnLeft")).toBool());
    EXPECT_FALSE(llegides.fBuscaValorOpcio(QStringLiteral("btnAll")).toBool());
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("btnTopColor")).toInt(), 5);
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("ColorSombra")).toInt(), 6);
    EXPECT_EQ(llegides.fBuscaValorOpcio(QStringLiteral("PorcentajeSombra")).toInt(), 50);
    // Borders survive the rich-text stream.
    tZ72DocumentRTF copia;
    // Reads the stream into a second document, so the sides found there come from the written text
    // and not from the editor's memory.
    ASSERT_TRUE(copia.LlegeixRTF(f.editor->DonaRTF()));
    EXPECT_EQ(copia.Cos()->begin().blockFormat().intProperty(PropVoraCostats), cvDalt | cvEsquerra);

    // No sides and no shading take them away.
    tZ72Opcions cap = f.barra->OpcionsVores();
    for (const char* n : {"btnTop", "btnLeft"})
        cap.fPosaValorOpcio(QLatin1String(n), false);
    // Colour 0 is what removes the shading: the percentage in these options still stands at the 50
    // read from the paragraph.
    cap.fPosaValorOpcio(QStringLiteral("ColorSombra"), 0);
    f.barra->AplicaOpcionsVores(cap);
    // The properties must be gone, not set to zero, so that the paragraph is again like one that
    // never had a border.
    EXPECT_FALSE(f.editor->textCursor().blockFormat().hasProperty(PropVoraCostats));
    EXPECT_FALSE(f.editor->textCursor().blockFormat().hasProperty(PropOmbraPercent));
}

// A link opens when it starts with http or https, in any mix of case, and has something to go to.
// A bare "http:", an address without a scheme and a scheme found in the middle of a text all fail,
// as do the other schemes, so clicking in a letter can't open a local file or run a script.
TEST(BarraRTFEnllacos, OnlyWebAddressesOpen)
{
    const std::pair<const char*, bool> casos[] = {
        {"http://www.ejemplo.es", true},   {"HTTPS://www.ejemplo.es/a?b=1", true}, {"Https://x.es", true},
        {"mailto:info@ejemplo.es", false}, {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
        {"ftp://ejemplo.es", false},       {"www.ejemplo.es", false},              {"http:", false},
        {"texto con http: dentro", false}, {"", false}};
    for (const auto& [adreca, obre] : casos)
        EXPECT_EQ(EsEnllacObrible(QString::fromLatin1(adreca)), obre) << adreca;
}

TEST_F(BarraRTF, ClickingALinkOpensItThroughTheDesktopAndTheDialogEditsIt)
{
    Finestra f(false);
    f.Text(QStringLiteral("Visite "));
    // With nothing selected the address itself becomes the linked text. "Visite " fills positions
    // 0 to 6, so the 22 characters of this link run from 7 to 28, the 11 of " o escriba " follow,
    // and the mail address starts at 40.
    f.barra->AplicaEnllac(QStringLiteral("HTTPS://www.ejemplo.es"));
    QTextCursor c = f.editor->textCursor();
    c.insertText(QStringLiteral(" o escriba "));
    f.editor->setTextCursor(c);
    f.barra->AplicaEnllac(QStringLiteral("mailto:info@ejemplo.es"));
    EXPECT_TRUE(f.editor->DonaRTF().contains("HYPERLINK"));

    QList<QUrl> obertes;
    // The hook is static, shared by all bars, and this one holds a reference to the local list. It
    // takes the place of the desktop, and true reports the address as opened.
    TLLRTFGeneradorBarraBotons::OnObreEnllac = [&](const QUrl& u) {
        obertes << u;
        return true;
    };
    // Unhooks on every way out, including a failed ASSERT, which returns early. A hook left behind
    // would write to a list that no longer exists.
    const auto treu = qScopeGuard([] { TLLRTFGeneradorBarraBotons::OnObreEnllac = nullptr; });
    // Turns a text position into a mouse click: the caret rectangle is taken in unzoomed
    // coordinates, moved 3 to the right so that it falls on the character after the position, and
    // scaled by the zoom. A zoom of 0 counts as 1.0.
    const auto clica = [&](int parPosicio) {
        QTextCursor p(f.editor->document());
        p.setPosition(parPosicio);
        const QRect r = f.editor->cursorRect(p);
        const double z = f.editor->Zoom() > 0 ? f.editor->Zoom() / 100.0 : 1.0;
        const QPoint punt(qRound((r.center().x() + 3) * z), qRound(r.center().y() * z));
        QTest::mouseClick(f.editor->viewport(), Qt::LeftButton, Qt::NoModifier, punt);
        QCoreApplication::processEvents();
    };
    // Fitting to the page width is switched off before the zoom is fixed at 100, so the click
    // points are scaled by exactly 1.
    f.barra->BotoLINIA->setChecked(false);
    f.editor->SetZoom(100);
    clica(9);   // inside "HTTPS://www.ejemplo.es"
    clica(40);  // inside the mail address
    clica(2);   // plain text
    // Three clicks, one address: the mail link and the plain text must not reach the hook. The
    // count is asserted because the next line reads the first element.
    ASSERT_EQ(obertes.size(), 1);
    EXPECT_EQ(obertes[0].host(), QStringLiteral("www.ejemplo.es"));

    // The dialog's empty address removes the link at the caret.
    QTextCursor dins(f.editor->document());
    // Position 10 lies inside the web link (7 to 28). AplicaEnllac works from the caret, so no
    // selection is needed to change the link.
    dins.setPosition(10);
    f.editor->setTextCursor(dins);
    EXPECT_EQ(f.editor->currentCharFormat().anchorHref(), QStringLiteral("HTTPS://www.ejemplo.es"));
    // Blanks count as an empty address. The result is read with a new cursor on the document, not
    // from the editor's current format.
    f.barra->AplicaEnllac(QStringLiteral("   "));
    QTextCursor prova(f.editor->document());
    prova.setPosition(10);
    EXPECT_TRUE(prova.charFormat().anchorHref().isEmpty());
}

TEST_F(BarraRTF, RightClickMovesTheCaretOnlyWithoutASelection)
{
    Finestra f(false);
    f.barra->BotoLINIA->setChecked(false);
    f.editor->SetZoom(100);
    f.Text(QStringLiteral("Primera palabra y segunda palabra del texto"));
    QTextCursor p(f.editor->document());
    p.setPosition(30);
    // The point is taken while position 30 is easy to measure; it lies well outside the selection
    // of positions 0 to 7 made next.
    const QPoint lluny = f.editor->cursorRect(p).center();
    // A selection stays whether the click falls inside it or not.
    QTextCursor sel(f.editor->document());
    sel.setPosition(0);
    sel.setPosition(7, QTextCursor::KeepAnchor);
    f.editor->setTextCursor(sel);
    QTest::mousePress(f.editor->viewport(), Qt::RightButton, Qt::NoModifier, lluny);
    QTest::mouseRelease(f.editor->viewport(), Qt::RightButton, Qt::NoModifier, lluny);
    EXPECT_EQ(f.editor->textCursor().selectedText(), QStringLiteral("Primera"));
    // Without a selection the caret goes to the point.
    QTextCursor inici(f.editor->document());
    // A new cursor stands at position 0 with no selection, so reaching 30 can only come from the
    // click.
    f.editor->setTextCursor(inici);
    QTest::mousePress(f.editor->viewport(), Qt::RightButton, Qt::NoModifier, lluny);
    QTest::mouseRelease(f.editor->viewport(), Qt::RightButton, Qt::NoModifier, lluny);
    // The point is the middle of a caret, on the edge between two characters, so either neighbour
    // is accepted.
    EXPECT_NEAR(f.editor->textCursor().position(), 30, 1);
}

TEST_F(BarraRTF, PicturesThatCannotBeReadAreRefusedWithAMessage)
{
    Finestra f(false);
    f.Text(QStringLiteral("Logo: "));
    QTemporaryDir dir;
    // Three files for three presses: a real picture, a text with a picture's extension and a name
    // that doesn't exist. The second shows that the contents decide, not the extension.
    const QString bo = dir.filePath(QStringLiteral("logo.bmp"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(bo, "BMP"));
    const QString dolent = dir.filePath(QStringLiteral("trencat.jpg"));
    QFile fd(dolent);
    ASSERT_TRUE(fd.open(QIODevice::WriteOnly));
    fd.write("no es una imagen");
    // Closed before the bar reads it, so that the buffered bytes are on disk.
    fd.close();

    QStringList fitxers{bo, dolent, dir.filePath(QStringLiteral("no_existe.jpg"))};
    // Replaces the file dialog; each press takes the next name, in the order of the list.
    f.barra->OnDemanaImatge = [&] { return fitxers.takeFirst(); };
    // One answer for each of the two refused files. The good picture must show no message, which
    // the count of texts at the end confirms.
    RespostesMissatges respostes({QStringLiteral("Aceptar"), QStringLiteral("Aceptar")});
    f.barra->BotoGRAFICOClick();
    EXPECT_EQ(f.editor->Document().Imatges.size(), 1);
    // Taken after the good picture is in. Comparing the whole stream, and not just the number of
    // pictures, shows that a refused file leaves no trace in the text either.
    const QString abans = QString::fromLatin1(f.editor->DonaRTF());
    f.barra->BotoGRAFICOClick();
    f.barra->BotoGRAFICOClick();
    EXPECT_EQ(f.editor->Document().Imatges.size(), 1);
    EXPECT_EQ(QString::fromLatin1(f.editor->DonaRTF()), abans);
    ASSERT_EQ(respostes.Textos.size(), 2);
    EXPECT_TRUE(respostes.Textos[0].contains(QStringLiteral("trencat.jpg")));
    EXPECT_TRUE(respostes.Textos[1].contains(QStringLiteral("no_existe.jpg")));
}

namespace {

// A letterhead document: a merge part whose page is the given rich text.
QByteArray DocumentMembrete(const QByteArray& parRTF)
{
    // Builds the parts from the outside in and gives the saved bytes, as a letterhead source would
    // deliver them. The text is stored without being looked at, so the last case can pack bytes
    // that aren't RTF and have the failure appear when the bar reads them.
    tLLDocument membret;
    auto* fm = membret.Crea<tLLFusionRTF>();
    auto* r = fm->Crea<tLLRTF>();
    r->Texto = parRTF;
    r->RangoPaginasMembrete = tLLRTFRPM_Todas;
    return GravaDocumentLlistat(membret);
}

}  // namespace

// The button works as a switch: one press puts the letterhead in the header, the next takes it
// out. Each good case therefore ends with a second press, so that the next one starts with an
// empty header.
TEST_F(BarraRTF, LetterheadComesFromDesignerCompanyOrMasterAndErrorsAreShown)
{
    Finestra f(false);
    f.Text(QStringLiteral("Cuerpo de la carta"));
    // Captured by reference in the hook below, so changing this variable later changes the
    // company's letterhead without setting the hook again.
    QByteArray empresa = DocumentMembrete("{\\rtf1\\ansi EMPRESA SL\\par}");
    f.barra->OnMembreteEmpresa = [&] { return empresa; };
    // A static hook, shared by all bars and released by the guard below. It answers to the
    // master's name alone and gives no bytes for any other.
    TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster = [](const QString& nom) {
        return nom == QLatin1String("Z72MembreteMasterTxt") ? DocumentMembrete("{\\rtf1\\ansi MASTER\\par}") : QByteArray();
    };
    const auto treu = qScopeGuard([] { TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster = nullptr; });
    // Reads the header afresh on each call; the trim drops the paragraph end that the letterheads'
    // \par leaves.
    const auto capcalera = [&] { return f.editor->Document().Capcalera(trpTotes)->toPlainText().trimmed(); };

    f.barra->BotoMEMBRETEClick();
    EXPECT_EQ(capcalera(), QStringLiteral("EMPRESA SL"));
    EXPECT_TRUE(f.barra->BotoMEMBRETE->isEnabled());
    f.barra->BotoMEMBRETEClick();
    EXPECT_TRUE(capcalera().isEmpty()) << "the second press removes it";

    // The designer's own stream first; without a company letterhead, the master.
    f.barra->PropietariDissenyador = true;
    f.barra->OnMembreteDissenyador = [](QByteArray& m) {
        m = DocumentMembrete("{\\rtf1\\ansi DISENADOR\\par}");
        return true;
    };
    // The company's letterhead is still on offer here, so finding the designer's proves the order
    // and not just the lack of a choice.
    f.barra->BotoMEMBRETEClick();
    EXPECT_EQ(capcalera(), QStringLiteral("DISENADOR"));
    f.barra->BotoMEMBRETEClick();
    f.barra->OnMembreteDissenyador = nullptr;
    // Neither the designer nor the company has anything to give now, which leaves the master.
    empresa.clear();
    f.barra->BotoMEMBRETEClick();
    EXPECT_EQ(capcalera(), QStringLiteral("MASTER"));
    f.barra->BotoMEMBRETEClick();

    // A letterhead that cannot be read is reported, and the button is enabled again.
    empresa = DocumentMembrete("no es RTF");
    // Set up before the press, which shows its message while the click is still being handled.
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    f.barra->BotoMEMBRETEClick();
    EXPECT_TRUE(capcalera().isEmpty());
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(QStringLiteral("membrete"))) << respostes.Textos[0].toStdString();
    // The button must come back after a failure as well as after a success, or no further try
    // would be possible.
    EXPECT_TRUE(f.barra->BotoMEMBRETE->isEnabled());
}

// Filter 1 adds .RTF, 2 adds .htm and 3 adds .txt, but only to a name with no extension:
// "/tmp/carta.rtf" with filter 3 stays as it is.
TEST(BarraRTFFitxers, ExportNameTakesTheFilterExtensionWhenItHasNone)
{
    const struct {
        const char* nom;
        int filtre;
        const char* resultat;
    } casos[] = {{"/tmp/carta", 1, "/tmp/carta.RTF"}, {"/tmp/carta", 2, "/tmp/carta.htm"}, {"/tmp/carta", 3, "/tmp/carta.txt"},
                 {"/tmp/carta.html", 3, "/tmp/carta.html"}, {"/tmp/carta.rtf", 3, "/tmp/carta.rtf"}};
    for (const auto& c : casos)
        EXPECT_EQ(TLLRTFGeneradorBarraBotons::NomExportacio(QString::fromLatin1(c.nom), c.filtre), QString::fromLatin1(c.resultat));
}

TEST_F(BarraRTF, ExportAsksBeforeReplacingAndWritesFilesOtherToolsRead)
{
    Finestra f(false);
    f.Text(QStringLiteral("Carta exportada con acentos: camión, año."));
    QTextCursor c = f.editor->textCursor();
    // Selects the first word and makes it bold, to be found again in the HTML that unrtf gives at
    // the end of the test.
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    f.editor->setTextCursor(c);
    f.barra->BotoNEGRETA->click();
    QTemporaryDir dir;
    // Each pair is one answer of the file dialog: a name and the filter chosen with it.
    QList<std::pair<QString, int>> noms{{dir.filePath(QStringLiteral("carta")), 3}};
    // Stands in for the dialog. When the answers run out it gives an empty name, which the bar
    // takes as a cancel; this is also what ends the repeated question in the last case.
    f.barra->OnDemanaFitxer = [&](bool desar, int& filtre) {
        EXPECT_TRUE(desar);
        if (noms.isEmpty())
            return QString();
        const auto [n, fl] = noms.takeFirst();
        filtre = fl;
        return n;
    };
    // "carta" with filter 3 must be written as carta.txt, so the file is opened by its full name
    // below.
    ASSERT_TRUE(f.barra->ExportaArxiu());
    QFile txt(dir.filePath(QStringLiteral("carta.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(QStringLiteral("camión")));
    txt.close();

    // The same name again: "No" asks for another name, which is given.
    noms = {{dir.filePath(QStringLiteral("carta")), 3}, {dir.filePath(QStringLiteral("carta.rtf")), 1}};
    {
        RespostesMissatges respostes({QStringLiteral("No")});
        ASSERT_TRUE(f.barra->ExportaArxiu());
        ASSERT_EQ(respostes.Textos.size(), 1);
        // The dialog gave "carta" without an extension, yet the question names carta.txt: the
        // check for an existing file is made on the completed name.
        EXPECT_TRUE(respostes.Textos[0].contains(QStringLiteral("carta.txt")));
    }
    // "Si" replaces it: by a new file put in its place whole, never by writing over the old one
    // (a second name of the old file still reads the old bytes).
    noms = {{dir.filePath(QStringLiteral("carta.txt")), 3}};
    {
        QFile vella(dir.filePath(QStringLiteral("carta.txt")));
        ASSERT_TRUE(vella.open(QIODevice::WriteOnly | QIODevice::Truncate));
        vella.write("VELLA");
        vella.close();
        // Gives the old file a second name. Writing over it in place would change what both names
        // read; putting a new file in its place leaves "VELLA" under this one.
        ASSERT_EQ(::link(QFile::encodeName(vella.fileName()).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("enllac.txt"))).constData()),
                  0);
        RespostesMissatges respostes({QStringLiteral("Si")});
        EXPECT_TRUE(f.barra->ExportaArxiu());
        EXPECT_EQ(respostes.Textos.size(), 1);
        QFile enllac(dir.filePath(QStringLiteral("enllac.txt")));
        ASSERT_TRUE(enllac.open(QIODevice::ReadOnly));
        EXPECT_EQ(enllac.readAll(), "VELLA");
        ASSERT_TRUE(vella.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(vella.readAll()).contains(QStringLiteral("camión")));
    }
    // Cancelling the dialog writes nothing; a folder that does not exist is reported and asked again.
    noms = {{dir.filePath(QStringLiteral("no/existe.rtf")), 1}};
    {
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        // The first name fails with a message, the second request finds the list empty and
        // cancels, so the export ends as false with a single message.
        EXPECT_FALSE(f.barra->ExportaArxiu());
        EXPECT_EQ(respostes.Textos.size(), 1);
    }

    // An outside reader checks carta.rtf, written after the "No" above. Without the program the
    // test ends here quietly on a developer's machine, but fails under CI.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        if (testsupport::UnderCI())
            ADD_FAILURE() << "unrtf is missing";
        return;
    }
    // Starts at -1 so that a run that never sets the code can't pass for a success.
    int codi = -1;
    const QString text = testsupport::RunProgram(unrtf, {QStringLiteral("--text"), dir.filePath(QStringLiteral("carta.rtf"))}, &codi);
    EXPECT_EQ(codi, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Carta exportada"))) << text.toStdString();
    const QString html = testsupport::RunProgram(unrtf, {QStringLiteral("--html"), dir.filePath(QStringLiteral("carta.rtf"))}, &codi);
    EXPECT_TRUE(html.contains(QStringLiteral("<b>"), Qt::CaseInsensitive)) << "bold survives";
}

TEST_F(BarraRTF, ImportReadsEachFormatAndAFailureLeavesTheEditorAsItWas)
{
    Finestra f(false);
    QTemporaryDir dir;
    // Writes a file and gives its full name; the file is closed on return, before the bar opens
    // it. EXPECT is used because gtest's ASSERT can't stand in a lambda that returns a value.
    const auto escriu = [&](const QString& nom, const QByteArray& dades) {
        QFile fi(dir.filePath(nom));
        EXPECT_TRUE(fi.open(QIODevice::WriteOnly));
        fi.write(dades);
        return fi.fileName();
    };
    const struct {
        QString fitxer;
        const char* text;
    } casos[] = {{escriu(QStringLiteral("a.rtf"), "{\\rtf1\\ansi Texto {\\b RTF}\\par}"), "Texto RTF"},
                 {escriu(QStringLiteral("b.HTML"), "<html><body><p>Texto <b>HTML</b></p></body></html>"), "Texto HTML"},
                 {escriu(QStringLiteral("c.txt"), "Texto plano \xc3\xb1"), "Texto plano \xc3\xb1"}};
    for (const auto& c : casos) {
        // Cleared in each round, so that every import has to set it by itself.
        f.barra->RTFHaCanviat = false;
        ASSERT_TRUE(f.barra->ImportaFitxer(c.fitxer)) << c.fitxer.toStdString();
        EXPECT_EQ(f.editor->DonaText().trimmed(), QString::fromUtf8(c.text));
        // Two separate marks: the Qt document counts as unmodified after an import, while the bar
        // still reports that its text has changed.
        EXPECT_FALSE(f.editor->document()->isModified());
        EXPECT_TRUE(f.barra->RTFHaCanviat);
    }
    const QString abans = f.editor->DonaText();
    // One message for each of the two failures: a file whose contents don't fit its extension, and
    // one that isn't there.
    RespostesMissatges respostes({QStringLiteral("Aceptar"), QStringLiteral("Aceptar")});
    EXPECT_FALSE(f.barra->ImportaFitxer(escriu(QStringLiteral("d.rtf"), "esto no es RTF")));
    EXPECT_FALSE(f.barra->ImportaFitxer(dir.filePath(QStringLiteral("no_existe.rtf"))));
    EXPECT_EQ(f.editor->DonaText(), abans);
    EXPECT_EQ(respostes.Textos.size(), 2);
}

TEST_F(BarraRTF, FormattingButtonsAndCombosActOnTheText)
{
    Finestra f(false);
    f.Text(QStringLiteral("Uno"));
    QTextCursor c = f.editor->textCursor();
    // The whole text is selected first, so that the character formats fall on what is already
    // written and not just on what would be typed next.
    c.select(QTextCursor::Document);
    f.editor->setTextCursor(c);
    f.barra->BotoCURSIVA->click();
    f.barra->BotoCENTRE->click();
    // The sizes start at 6 and go up by one, so 14 is at index 8.
    f.barra->ComboFontSize->setCurrentIndex(14 - 6);
    // Setting the index from code doesn't emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    emit f.barra->ComboFontSize->activated(14 - 6);
    f.barra->ComboInterlineat->setCurrentIndex(2);
    f.barra->ComboInterlineatClick();
    f.barra->BotoPUNTS->click();
    QTextCursor l(f.editor->document());
    // At position 1 the cursor reports the format of the first letter, and with it the paragraph's
    // alignment, spacing and list.
    l.setPosition(1);
    EXPECT_TRUE(l.charFormat().fontItalic());
    EXPECT_EQ(l.charFormat().fontPointSize(), 14);
    EXPECT_EQ(l.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Index 2 of the spacing combo is one and a half lines, kept as 150 percent; the height is a
    // floating-point number, hence the rounding.
    EXPECT_EQ(qRound(l.blockFormat().lineHeight()), 150);
    ASSERT_NE(l.currentList(), nullptr);
    // The line-spacing combo follows the caret.
    f.editor->setTextCursor(l);
    // Puts the combo out of step without applying it. Only the caret's move to position 2 can then
    // bring it back to index 2.
    f.barra->ComboInterlineat->setCurrentIndex(0);
    QTextCursor fi(f.editor->document());
    fi.setPosition(2);
    f.editor->setTextCursor(fi);
    EXPECT_EQ(f.barra->ComboInterlineat->currentIndex(), 2);
    EXPECT_TRUE(f.barra->BotoCURSIVA->isChecked());
    // A table: join and split are offered inside it.
    f.barra->InsereixTaula(2, 3);
    // The caret must end up inside the new table, since that is what enables the split button
    // checked next.
    EXPECT_NE(f.editor->textCursor().currentTable(), nullptr);
    EXPECT_TRUE(f.barra->BotoPARTIR->isEnabled());
    EXPECT_TRUE(f.editor->DonaRTF().contains("\\cell"));
}
