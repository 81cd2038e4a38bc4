/*
 * Checks how a dialog definition becomes a laid-out form, how its question list is loaded and
 * completed, and how the button settings follow the focus. Formulari builds the questions on an
 * unshown panel of fixed width, and the layout tests compare control positions and the panel
 * height with exact sums, so a change in row spacing or columns shows up here. The loading tests
 * call CarregaDefinicioPreguntes without a panel. The button tests need a real active window:
 * FinestraBotons names its buttons as the definition expects, settings are prepared into a map and
 * then applied to them.
 */
#include <QLabel>
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.h"
#include "Z72.Util.Exception.h"

#include <algorithm>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A definition whose questions the test sets.
class DefProva : public tZ72DialegDEF {
public:
    using tZ72DialegDEF::tZ72DialegDEF;
    tZ72LisrDefArrayObjecteFormulari Preguntes;
    // Two names are derived from this: the report name KDVEGA01, without the leading T and final
    // F, and the identifier IDDLG_KDVEGAF, which keeps the F.
    QString Classe = QStringLiteral("TKDVEGAF");
    QString NomClasse() const override { return Classe; }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override { return Preguntes; }
};

tZ72DialegDefObjecteFormulari Q(tZ72DialegDefTipusObjecte tipus, const QString& nom, const QString& caption = {})
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tipus;
    q.Name = nom;
    q.TexteLabelSenseTag = caption;
    return q;
}

tZ72DialegDefObjecteFormulari Edit(const QString& nom)
{
    return Q(tZ72DialegDefTipusObjecteEdit, nom, QStringLiteral("Campo"));
}

// A panel of the dialogs' width with its definition, built.
struct Formulari {
    tZ72GLOBInstancia glob;
    std::unique_ptr<QWidget> panell = std::make_unique<QWidget>();
    DefProva def{nullptr};
    explicit Formulari(const tZ72LisrDefArrayObjecteFormulari& preguntes)
    {
        // The width must be set before building, because edits are cut against it; the tests
        // expect right edges no further than 489.
        panell->resize(506, 300);
        def.Preguntes = preguntes;
        def.ConstrueixFormulari(panell.get());
    }
    // Labels can be fetched too: the label of the question at index n is called _n, so _1 belongs
    // to the second question.
    QWidget* C(const QString& nom) const { return panell->findChild<QWidget*>(nom); }
    // A missing control gives -999, so a comparison fails on the number instead of crashing on a
    // null pointer.
    int Y(const QString& nom) const { return C(nom) ? C(nom)->y() : -999; }
};

struct CasFiles {
    const char* nom;
    tZ72LisrDefArrayObjecteFormulari preguntes;
    std::vector<std::pair<QString, int>> tops;  // control name, expected top
    int alturaPanell;
};

tZ72DialegDefObjecteFormulari Marc(const QString& nom, int linies)
{
    auto q = Q(tZ72DialegDefTipusObjecteMarc, nom, QStringLiteral("Marco"));
    // Counts the rows after the frame that it encloses, not its own.
    q.LiniesDinsMarc = linies;
    return q;
}

tZ72DialegDefObjecteFormulari Junt(tZ72DialegDefObjecteFormulari q)
{
    q.JuntAmbObjecteAnterior = true;
    return q;
}

tZ72DialegDefObjecteFormulari Arbre(const QString& nom)
{
    return Q(tZ72DialegDefTipusObjecteTreeCarpetes, nom, QStringLiteral("Carpeta"));
}

tZ72DialegDefObjecteFormulari Constant(const QString& nom)
{
    auto q = Q(tZ72DialegDefTipusObjecteValorConstant, nom);
    q.ValorPredefinit = 5;
    return q;
}

}  // namespace

TEST(FinestresDefFormulari, RowTopsFollowTheLayoutRules)
{
    // Rows start at 10 and advance 28, and the panel ends where the next row would begin: three
    // edits give 10, 38, 66 and a height of 94. A title advances 48, a joined row sits 5 higher
    // than usual, and closing a frame adds 15, so C lands at 66+28+15=109. Seven edits bring the
    // tree's row to 206, where the height sum uses 100; after five edits the row is at 150 and the
    // sum uses 150.
    const std::vector<CasFiles> casos = {
        {"three plain rows", {Edit("A"), Edit("B"), Edit("C")}, {{"A", 10}, {"B", 38}, {"C", 66}}, 94},
        {"title then edit",
         {Q(tZ72DialegDefTipusObjecteTitol, "T", "Titulo"), Edit("A")},
         {{"T", 10}, {"A", 58}},
         86},
        {"frame of two rows",
         {Marc("M", 2), Edit("A"), Edit("B"), Edit("C")},
         {{"M", 10}, {"A", 38}, {"B", 66}, {"C", 109}},
         137},
        {"close to the previous row", {Edit("A"), Junt(Edit("B"))}, {{"A", 10}, {"B", 33}}, 61},
        {"constants take no row", {Edit("A"), Constant("K"), Edit("B")}, {{"A", 10}, {"B", 38}}, 66},
        {"folder tree low on the panel is short",
         {Edit("A"), Edit("B"), Edit("C"), Edit("D"), Edit("E"), Edit("F"), Edit("G"), Arbre("TR")},
         {{"TR", 206 + 2}},
         206 + 100 - 19 + 28},
        {"folder tree high on the panel is tall",
         {Edit("A"), Edit("B"), Edit("C"), Edit("D"), Edit("E"), Arbre("TR")},
         {{"TR", 150 + 2}},
         150 + 150 - 19 + 28},
    };
    for (const CasFiles& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Formulari f(cas.preguntes);
        for (const auto& [nom, y] : cas.tops)
            EXPECT_EQ(f.Y(nom), y) << nom.toStdString();
        EXPECT_EQ(f.panell->height(), cas.alturaPanell);
    }
}

TEST(FinestresDefFormulari, FrameEnclosesItsRowsWithIndentedColumns)
{
    Formulari f({Marc("M", 2), Edit("A"), Edit("B"), Edit("C")});
    // The frame runs from 10 to 99, ten short of the next row at 109. Inside it labels and edits
    // are indented by 20: 30 and 146 against 10 and 126.
    EXPECT_EQ(f.C("M")->height(), 89);
    EXPECT_EQ(f.C("A")->x(), 146);
    EXPECT_EQ(f.C("_1")->x(), 30);
    EXPECT_EQ(f.C("C")->x(), 126);
    EXPECT_EQ(f.C("_3")->x(), 10);
}

TEST(FinestresDefFormulari, QuestionOnARadioOptionRowReturnsToItsRow)
{
    auto grup = Q(tZ72DialegDefTipusObjecteRadioGroup, "G", "$Uno$Dos$-Tres");
    grup.NumeroColumnes = 1;
    auto alOpcio = Edit("X");
    alOpcio.CoordenadaX = 300;
    // Group name, matched in any case, and the option's number counted from 1, so this is the row
    // of Tres.
    alOpcio.PosicioDinsRadioGroup = "g$3";
    Formulari f({Edit("A"), Edit("B"), Edit("C"), grup, alOpcio, Edit("D")});
    auto* g = qobject_cast<tZ72RadioGroup*>(f.C("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->y(), 94);
    // An empty caption before the first "$" leaves the group without label, at the label column.
    EXPECT_EQ(f.C("_3"), nullptr);
    EXPECT_EQ(g->x(), 10);
    // The group's top, 17 to the first option and 26 for each further one: 94+17+52=163. D then
    // follows the group as if X took no row.
    EXPECT_EQ(f.Y("X"), 94 + 17 + 2 * 26);
    EXPECT_EQ(f.Y("D"), 94 + g->height() - 16 + 28);
    // An option written with a leading "-" shows without it, disabled.
    EXPECT_EQ(g->Items().value(2), "Tres");
    EXPECT_FALSE(g->Buttons(2)->isEnabled());
    EXPECT_TRUE(g->Buttons(1)->isEnabled());
}

// Options whose captions do not fit side by side in the columns asked for go on more rows, each
// caption whole; the rows below move down with the group. Short ones keep their columns.
TEST(FinestresDefFormulari, RadioCaptionsTooWideForTheirColumnsGoOnMoreRows)
{
    struct Cas {
        const char* opcions;
        int columnesPedides;
        bool enMesFiles;
    };
    const Cas casos[] = {
        {"Acceso$Todos los usuarios del programa$Otros sólo lo usan sin cambiarlo$Sólo el autor del listado", 3, true},
        {"Acceso$Uno$Dos$Tres", 3, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.opcions);
        auto grup = Q(tZ72DialegDefTipusObjecteRadioGroup, "G", c.opcions);
        grup.NumeroColumnes = c.columnesPedides;
        Formulari f({Edit("A"), grup, Edit("B")});
        auto* g = qobject_cast<tZ72RadioGroup*>(f.C("G"));
        ASSERT_NE(g, nullptr);
        // Fewer columns than asked means the captions were spread over more rows; the short
        // captions must keep all three columns.
        EXPECT_EQ(g->Columns() < c.columnesPedides, c.enMesFiles);
        for (int i = 0; i < 3; ++i) {
            QAbstractButton* b = g->Buttons(i);
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_LE(b->x() + b->width(), g->width()) << b->text().toStdString();
        }
        EXPECT_EQ(f.Y("B"), f.Y("G") + g->height() - 16 + 28);
    }
}

TEST(FinestresDefFormulari, SideQuestionNarrowsThePromptOnItsRow)
{
    auto preg = Q(tZ72DialegDefTipusObjectePreg, "P", "Cliente");
    preg.TipusPreg = tZ72PregKDCLI;
    auto costat = Edit("S");
    costat.TexteLabelSenseTag = "0123456789";
    costat.CoordenadaX = 300;
    Formulari f({preg, costat});
    QWidget* p = f.C("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(f.Y("S"), 10);
    // Six points a letter, or the text's own width when the font is wider: the label ends before
    // its question.
    const int ampleText = f.panell->fontMetrics().horizontalAdvance(QStringLiteral("0123456789"));
    // Ten letters at six each give 60, so the label starts at 240 unless the font needs more.
    EXPECT_EQ(f.C("_1")->x(), 300 - std::max(60, ampleText + 6));
    EXPECT_LE(f.C("_1")->x() + ampleText, 300 - 4);
    EXPECT_EQ(f.C("S")->x(), 300);
    // From the usual edit column at 126, a width of 110 ends at 236, short of a label at 240.
    EXPECT_LE(p->width(), 110);
    EXPECT_EQ(f.panell->height(), 38);
}

TEST(FinestresDefFormulari, ACaptionLongerThanTheLabelsColumnPushesItsEditRight)
{
    auto llarg = Edit("L");
    llarg.TexteLabelSenseTag = QStringLiteral("Remanente caja (euros)");
    llarg.TipusEdit = tMoneda;
    llarg.Longitud = 15;
    auto senseLongitud = Edit("S");
    senseLongitud.TexteLabelSenseTag = QStringLiteral("Una etiqueta bastante larga");
    Formulari f({Edit("A"), llarg, senseLongitud, Marc("M", 1), Edit("B")});
    // Short captions keep the column; a long one never runs into its edit, and the edit still ends
    // inside the panel.
    EXPECT_EQ(f.C("A")->x(), 126);
    EXPECT_EQ(f.C("B")->x(), 146);
    for (const char* nom : {"L", "S"}) {
        QWidget* etiqueta = nullptr;
        // The label is found through its buddy, the control it stands for, rather than by its
        // numbered name.
        for (QWidget* w : f.panell->findChildren<QLabel*>())
            if (qobject_cast<QLabel*>(w)->buddy() == f.C(nom))
                etiqueta = w;
        ASSERT_NE(etiqueta, nullptr) << nom;
        EXPECT_GE(f.C(nom)->x(), etiqueta->x() + etiqueta->fontMetrics().horizontalAdvance(qobject_cast<QLabel*>(etiqueta)->text()))
            << nom;
        EXPECT_LE(f.C(nom)->x() + f.C(nom)->width(), 489) << nom;
    }
}

TEST(FinestresDefFormulari, PasswordEditsAreMaskedWhateverTheCase)
{
    Formulari f({Edit("password"), Edit("Password"), Edit("ClaveContrasena"), Edit("Usuario")});
    // The four edits differ in name only, so the name decides the masking.
    for (const char* nom : {"password", "Password", "ClaveContrasena"})
        EXPECT_EQ(qobject_cast<QLineEdit*>(f.C(nom))->echoMode(), QLineEdit::Password) << nom;
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.C("Usuario"))->echoMode(), QLineEdit::Normal);
}

TEST(FinestresDefFormulari, EditsAreCutAtTheRightEdgeAndBuildFlagIsCleared)
{
    auto e = Edit("A");
    e.Longitud = 80;
    Formulari f({e});
    EXPECT_LE(f.C("A")->x() + f.C("A")->width(), 489);
    // Formulas are skipped while this flag is set, so a build that left it on would keep them from
    // running afterwards.
    EXPECT_FALSE(f.def.fSemaforConstruintFormulari);
    EXPECT_EQ(f.def.PanelPare, f.panell.get());
}

TEST(FinestresDefFormulari, RelayoutMovesHiddenRowsUp)
{
    Formulari f({Edit("A"), Edit("B"), Edit("C")});
    f.C("B")->hide();
    // Lays the existing controls out again. The panel is not shown, so B has to be told apart by
    // its own hidden state; isVisible would be false for A and C as well.
    ConstrueixControlsPreguntes(f.def, f.panell.get(), false);
    EXPECT_EQ(f.Y("A"), 10);
    EXPECT_EQ(f.Y("C"), 38);
    EXPECT_EQ(f.panell->height(), 66);
}

TEST(FinestresDefPreguntes, EmptyDefinitionStillHasTheDerivedReportName)
{
    tZ72GLOBInstancia glob;
    DefProva def;
    const auto& qs = def.CarregaDefinicioPreguntes();
    ASSERT_EQ(qs.size(), 1);
    EXPECT_EQ(qs[0].Tipus, tZ72DialegDefTipusObjecteCalculNomLlistat);
    EXPECT_EQ(qs[0].Name, "NombreDocumento");
    EXPECT_EQ(qs[0].CalculNomInforme, "KDVEGA01");
    EXPECT_EQ(def.IdentificadorConfiguracio(), "IDDLG_KDVEGAF");
}

TEST(FinestresDefPreguntes, ConstantOptionsBecomeQuestions)
{
    tZ72GLOBInstancia glob;
    DefProva def;
    def.Preguntes = {Edit("A")};
    tZ72Opcions constants;
    // An option with this name becomes the report name question, while Serie becomes a constant;
    // both come after the definition's own questions.
    constants.fPosaValorOpcio("NombreDocumento", "LISTA99{NoPautado}");
    constants.fPosaValorOpcio("Serie", "B");
    const auto& qs = def.CarregaDefinicioPreguntes(constants);
    // The second form of the base gives nothing with options, so the first form's questions come.
    ASSERT_EQ(qs.size(), 3);
    EXPECT_EQ(qs[1].Tipus, tZ72DialegDefTipusObjecteCalculNomLlistat);
    EXPECT_EQ(qs[1].CalculNomInforme, "LISTA99{NoPautado}");
    EXPECT_EQ(qs[2].Tipus, tZ72DialegDefTipusObjecteValorConstant);
    EXPECT_EQ(qs[2].Name, "Serie");
    EXPECT_EQ(qs[2].ValorPredefinit.toString(), "B");
    // The rules of only a token still get the derived name in front.
    DefProva def2;
    tZ72Opcions nomesMarca;
    nomesMarca.fPosaValorOpcio("NombreDocumento", "{NoPautado}");
    EXPECT_EQ(def2.CarregaDefinicioPreguntes(nomesMarca).last().CalculNomInforme, "KDVEGA01{NoPautado}");
}

TEST(FinestresDefPreguntes, MisnamedReportNameQuestionsAreRefused)
{
    tZ72GLOBInstancia glob;
    DefProva def;
    // Clashes with the reserved report name once case is ignored, and the question is not of the
    // report name type.
    def.Preguntes = {Edit("nombredocumento")};
    try {
        def.CarregaDefinicioPreguntes();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Identificador name=\"NombreDocumento\" incorrecto");
    }
    DefProva def2;
    // Two report name questions under names other than NombreDocumento are refused too.
    def2.Preguntes = {Q(tZ72DialegDefTipusObjecteCalculNomLlistat, "X"), Q(tZ72DialegDefTipusObjecteCalculNomLlistat, "Y")};
    EXPECT_THROW(def2.CarregaDefinicioPreguntes(), Exception);
}

namespace {

// A window with the button bar's names and a question panel.
struct FinestraBotons {
    tZ72GLOBInstancia glob;
    QWidget finestra;
    // Owned by the window. The initialiser uses finestra, so this has to be declared after it.
    QWidget* panell = new QWidget(&finestra);
    DefProva def{nullptr};
    explicit FinestraBotons(bool ambSup = true)
    {
        for (const char* nom : {"Boto2LinA", "Boto2LinB", "BotoF1", "BotoF2", "BotoF3", "BotoF4", "BotoINS", "BotoSUP",
                                "BotoINI", "BotoFIN", "BotoINT", "BotoESC"}) {
            // Leaves the delete button out, which is how a test gets a window whose buttons
            // AplicaBotons must leave alone.
            if (!ambSup && QByteArray(nom) == "BotoSUP")
                continue;
            auto* b = new QPushButton(QString::fromLatin1(nom), &finestra);
            b->setObjectName(QString::fromLatin1(nom));
        }
        finestra.resize(520, 400);
        panell->setGeometry(0, 0, 506, 300);
    }
    QWidget* B(const char* nom) { return finestra.findChild<QWidget*>(QString::fromLatin1(nom)); }
};

}  // namespace

TEST(FinestresDefBotons, F3FollowsTheFocusedQuestion)
{
    FinestraBotons w;
    auto cond = Q(tZ72DialegDefTipusObjecteEditCondicions, "Cond", "Condicion");
    w.def.Preguntes = {cond, Edit("A")};
    w.def.ConstrueixFormulari(w.panell);
    w.finestra.show();
    QApplication::setActiveWindow(&w.finestra);
    // F3 depends on the focused question, and focus is only given in an active window, so the test
    // cannot go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.finestra));

    w.panell->findChild<QWidget*>("Cond")->setFocus();
    tModificacionsAFerAControls m;
    w.def.fPreparaBotons(m);
    EXPECT_TRUE(m[tBotoF3].pEnabled);
    EXPECT_EQ(m[tBotoF3].pF3BuscarATaula, 10006);
    EXPECT_EQ(m[tBotoINT].pTag, 5022);
    EXPECT_FALSE(m[tBotoF1].pEnabled);  // the window has no help context
    EXPECT_FALSE(m[tModFulla1].pVisible);

    // Moving the focus off the questions is enough to turn F3 off; each preparation gets a new
    // map, so nothing carries over from m.
    w.B("BotoINT")->setFocus();
    tModificacionsAFerAControls m2;
    w.def.fPreparaBotons(m2);
    EXPECT_FALSE(m2[tBotoF3].pEnabled);

    // A help context on the window, given here as a dynamic property, is what turns F1 on.
    w.finestra.setProperty("HelpContext", 77);
    tModificacionsAFerAControls m3;
    w.def.fPreparaBotons(m3);
    EXPECT_TRUE(m3[tBotoF1].pEnabled);
    // The prepared settings reach the real buttons here: BotoSUP is not hidden, but it is
    // disabled.
    w.def.AplicaBotons(m3);
    EXPECT_TRUE(w.B("BotoSUP")->isHidden() == false);
    EXPECT_FALSE(w.B("BotoSUP")->isEnabled());
}

TEST(FinestresDefBotons, WindowWithoutADeleteButtonGetsNoSettings)
{
    // BotoSUP is the only button missing, so its absence alone must keep the settings from being
    // applied.
    FinestraBotons w(false);
    w.def.ConstrueixFormulari(w.panell);
    tModificacionsAFerAControls m;
    m[tBotoF2].pEnabled = true;
    w.def.fPreparaBotons(m);
    w.def.AplicaBotons(m);
    // F2 would be disabled by a dialog's settings.
    EXPECT_TRUE(w.B("BotoF2")->isEnabled());
}
