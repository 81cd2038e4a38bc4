/*
 * Exercises the formulas that dialog questions carry: enabling, change and report name rules, free
 * expressions, and the trial run of typed SQL conditions and formulas. The first fixture puts
 * hand-made controls on a panel and pairs them with a definition through their object names, so
 * questions and controls must be named alike. Its tests set the controls, call AplicaFormules,
 * AvaluaFormula or ExecutaValidacioEspecial, and read the controls or the cached questions back.
 * The condition helpers are checked as plain string functions, and the database fixture validates
 * typed text with ValidaPregunta.
 */
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.Formules.h"
#include "Z72.FinestresDef.Tractament.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A definition whose questions the test sets; its controls are made by the test on a panel.
class DefFormules : public tZ72TrarDef {
public:
    using tZ72TrarDef::tZ72TrarDef;
    tZ72LisrDefArrayObjecteFormulari Preguntes;
    tZ72Opcions Canvis;
    QString Missatge;
    bool Acceptar = true;
    int Notificacions = 0;
    QString NomClasse() const override { return QStringLiteral("TFORMULESPROVAF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override { return Preguntes; }
    // Plays back the scripted message, changes and verdict without looking at the control or the
    // options received, so a test can combine a refusal with a set of changes.
    bool NotificacioCanviPregunta(QWidget*, tZ72DadesDeThread*, QString& parMissatge, tZ72Opcions& parCanvis,
                                  const tZ72Opcions&) override
    {
        ++Notificacions;
        parMissatge = Missatge;
        parCanvis = Canvis;
        return Acceptar;
    }
};

tZ72DialegDefObjecteFormulari Pregunta(tZ72DialegDefTipusObjecte tipus, const QString& nom)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tipus;
    q.Name = nom;
    return q;
}

// The panel becomes the Qt parent, so it owns the control and the caller must not delete it. The
// object name is what ties the control to the question of that name.
template <class T>
T* Control(QWidget* panell, const QString& nom)
{
    auto* c = new T(panell);
    c->setObjectName(nom);
    return c;
}

class FormulesPregunta : public ::testing::Test {
protected:
    void SetUp() override
    {
        panell = new QWidget;
        panell->resize(500, 300);
        def.PanelPare = panell;
    }
    void TearDown() override { delete panell; }

    // Declared ahead of def so that it is constructed first and destroyed last.
    tZ72GLOBInstancia glob;
    DefFormules def;
    QWidget* panell = nullptr;
};

TEST_F(FormulesPregunta, EnabledFormulaFollowsTheCheckBoxAndMovesTheFocusAway)
{
    auto q = Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Importe"));
    q.FormulaEnabled = QStringLiteral("(RetirarSaldo.Checked)");
    def.Preguntes = {Pregunta(tZ72DialegDefTipusObjecteCheckBox, QStringLiteral("RetirarSaldo")), q,
                     Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Otro"))};
    auto* box = Control<tZ72CheckBox>(panell, QStringLiteral("RetirarSaldo"));
    auto* import = Control<tZ72Edit>(panell, QStringLiteral("Importe"));
    auto* altre = Control<tZ72Edit>(panell, QStringLiteral("Otro"));
    box->setGeometry(0, 0, 100, 20);
    import->setGeometry(0, 30, 100, 20);
    altre->setGeometry(0, 60, 100, 20);
    // The 0 is the position of RetirarSaldo in Preguntes, so the list order and this index must
    // change together.
    ConnectaEventsPregunta(def, 0, box);
    panell->show();
    // Qt gives keyboard focus only to widgets of the active window, so the hasFocus check would
    // fail without this.
    QApplication::setActiveWindow(panell);

    box->SetChecked(true);
    AplicaFormules(def, panell);
    EXPECT_TRUE(import->isEnabled());

    import->setFocus();
    QApplication::processEvents();
    // Stops here if the focus never arrived, because the last check would then pass without
    // proving anything.
    ASSERT_TRUE(import->hasFocus());
    box->SetChecked(false);
    // The handler is called by hand with the box already unticked, so the formula now gives false
    // and the edit must give up the focus.
    box->OnClick(box);
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(import->hasFocus());
}

TEST_F(FormulesPregunta, ChangeFormulaEmptiesTheEditAtEveryClick)
{
    auto q = Pregunta(tZ72DialegDefTipusObjecteCheckBox, QStringLiteral("Cerrar"));
    q.FormulaCanvi = QStringLiteral("RemanentCaixa=''");
    def.Preguntes = {q, Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("RemanentCaixa"))};
    auto* box = Control<tZ72CheckBox>(panell, QStringLiteral("Cerrar"));
    auto* edit = Control<tZ72Edit>(panell, QStringLiteral("RemanentCaixa"));
    ConnectaEventsPregunta(def, 0, box);
    // The first pass ticks the box and the second unticks it, so the formula has to run whichever
    // way the click goes.
    for (int i = 0; i < 2; ++i) {
        edit->setText(QStringLiteral("125"));
        box->SetChecked(!box->Checked());
        box->OnClick(box);
        EXPECT_EQ(edit->text(), QString()) << i;
    }
    // Without a changed control the change formulas do not run.
    edit->setText(QStringLiteral("125"));
    AplicaFormules(def, panell);
    EXPECT_EQ(edit->text(), QStringLiteral("125"));
}

// The expressions of the questions, one table: each row sets the panel, evaluates and compares.
TEST_F(FormulesPregunta, ExpressionsOverTheQuestions)
{
    auto constant = Pregunta(tZ72DialegDefTipusObjecteValorConstant, QStringLiteral("Modo"));
    // The default is itself an expression, hence the inner quotes: with them Modo yields the text
    // B and the row (Modo='B') holds. No control is made for this question.
    constant.ValorPredefinit = QStringLiteral("'B'");
    def.Preguntes = {Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Nombre")),
                     Pregunta(tZ72DialegDefTipusObjecteRadioGroup, QStringLiteral("Tipo")),
                     Pregunta(tZ72DialegDefTipusObjecteCheckBox, QStringLiteral("Marca")),
                     Pregunta(tZ72DialegDefTipusObjecteCombo, QStringLiteral("Lista")), constant};
    auto* nom = Control<tZ72Edit>(panell, QStringLiteral("Nombre"));
    auto* tipus = Control<tZ72RadioGroup>(panell, QStringLiteral("Tipo"));
    tipus->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    Control<tZ72CheckBox>(panell, QStringLiteral("Marca"));
    auto* llista = Control<tZ72ComboBox>(panell, QStringLiteral("Lista"));
    llista->SetItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
    // An apostrophe delimits literals in the expressions; the value expected from this edit is
    // ONeil, with the apostrophe dropped.
    nom->setText(QStringLiteral("O'Neil"));
    tipus->SetItemIndex(2);
    llista->setCurrentIndex(1);
    // The panel is not shown in this test, yet Nombre.Visible must be true, so visibility cannot
    // be read from QWidget::isVisible, which is false under an unshown parent.
    nom->setEnabled(false);

    struct Cas {
        const char* expressio;
        QVariant esperat;  // invalid: the expression must fail
    };
    // With option 2 selected, Tipo.ItemIndex+1 gives 3 and Int(Val('12'))+Tipo.ItemIndex gives
    // 12+2=14. The TIPO row expects false, not a failure, so names are matched without regard to
    // case.
    const Cas casos[] = {
        {"(Tipo.ItemIndex=2)", true},
        {"(TIPO.itemindex=1)", false},
        {"Nombre.Text", QStringLiteral("ONeil")},
        {"Lista.Text", QStringLiteral("Dos")},
        {"(Lista.ItemIndex=1) and (Marca.Checked)", false},
        {"(Nombre.Enabled)", false},
        {"(Nombre.Visible)", true},
        {"(Modo='B')", true},
        {"Tipo.ItemIndex+1", 3},
        // The text and number functions of the report formulas.
        {"(Left(Lista.Text,1)='D')", true},
        {"Int(Val('12'))+Tipo.ItemIndex", 14},
        {"Upper(Nombre.Text)", QStringLiteral("ONEIL")},
        {"(Nombre.Checked)", QVariant()},  // an edit has no ticked state: left as it is, fails
        {"(NoExiste.ItemIndex=0)", QVariant()},
        {"   ", QVariant()},
    };
    for (const Cas& c : casos) {
        QVariant r;
        const bool ok = AvaluaFormula(def, panell, QString::fromUtf8(c.expressio), r);
        EXPECT_EQ(ok, c.esperat.isValid()) << c.expressio;
        if (ok && c.esperat.isValid()) {
            // Compared as text so that the numeric type of the result does not matter: an int 3
            // and a double 3 both read as 3.
            EXPECT_EQ(r.toString(), c.esperat.toString()) << c.expressio;
        }
    }
}

TEST_F(FormulesPregunta, ReportNameFollowsTheFirstRuleThatHolds)
{
    auto nomDoc = Pregunta(tZ72DialegDefTipusObjecteCalculNomLlistat, QString());
    // Rules are separated by # and pair a condition with a name through $; the last part has no
    // condition and is the fallback. The first condition names a question that does not exist and
    // must be passed over, not end the search.
    nomDoc.CalculNomInforme = QStringLiteral("(NoExiste.ItemIndex=0)$KDMALO01#(Tipo.ItemIndex=0)$KDRESUM01#KDDETALL01");
    def.Preguntes = {Pregunta(tZ72DialegDefTipusObjecteRadioGroup, QStringLiteral("Tipo")), nomDoc};
    auto* tipus = Control<tZ72RadioGroup>(panell, QStringLiteral("Tipo"));
    tipus->SetItems({QStringLiteral("Resumen"), QStringLiteral("Detalle")});
    // Reads the result from the cached questions of the definition, since nomDoc was copied into
    // Preguntes and does not change. That question has an empty name, so it is found by its type.
    auto nomInforme = [this] {
        for (const auto& q : def.fCacheDefinicioFinestraActualArrayObjecteFormulari)
            if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
                return q.fValorResultatCalculInforme;
        return QString();
    };
    tipus->SetItemIndex(0);
    AplicaFormules(def, panell);
    EXPECT_EQ(nomInforme(), QStringLiteral("KDRESUM01"));
    tipus->SetItemIndex(1);
    AplicaFormules(def, panell);
    EXPECT_EQ(nomInforme(), QStringLiteral("KDDETALL01"));
}

TEST_F(FormulesPregunta, NothingRunsWhileTheFormIsBeingBuilt)
{
    auto q = Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Importe"));
    q.FormulaEnabled = QStringLiteral("(1=2)");
    def.Preguntes = {q};
    auto* edit = Control<tZ72Edit>(panell, QStringLiteral("Importe"));
    // Stands for a build in progress. The same call disables the edit once the flag is cleared,
    // which shows that the flag alone held the formula back.
    def.fSemaforConstruintFormulari = true;
    AplicaFormules(def, panell);
    EXPECT_TRUE(edit->isEnabled());
    def.fSemaforConstruintFormulari = false;
    AplicaFormules(def, panell);
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(FormulesPregunta, SpecialValidationAppliesTheChangesItGetsBack)
{
    auto q = Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Fecha_Inicial"));
    q.TeValidacioEspecial = true;
    auto dataFinal = Pregunta(tZ72DialegDefTipusObjecteEdit, QStringLiteral("Fecha_Final"));
    dataFinal.TipusEdit = tData;
    def.Preguntes = {q, dataFinal, Pregunta(tZ72DialegDefTipusObjecteCombo, QStringLiteral("Periodo")),
                     Pregunta(tZ72DialegDefTipusObjecteCheckBox, QStringLiteral("Todo"))};
    auto* inicial = Control<tZ72Edit>(panell, QStringLiteral("Fecha_Inicial"));
    auto* final_ = Control<tZ72Edit>(panell, QStringLiteral("Fecha_Final"));
    final_->SetTipus(tData);
    auto* periode = Control<tZ72ComboBox>(panell, QStringLiteral("Periodo"));
    periode->SetItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    // Starts on the third entry so that the move to entry 0 can be seen; the new list has two
    // entries and index 2 would be out of its range.
    periode->setCurrentIndex(2);
    auto* tot = Control<tZ72CheckBox>(panell, QStringLiteral("Todo"));

    const QDate data(2026, 3, 31);
    def.Canvis.fPosaValorOpcio(QStringLiteral("Fecha_Final"), data);
    // The suffix on the key replaces the combo's entries instead of choosing one, and the value is
    // split at $. Items and ItemsFitxer must both take the new entries.
    def.Canvis.fPosaValorOpcio(QStringLiteral("Periodo.Lista_Valores_SenseTag"), QStringLiteral("Mes$Trimestre"));
    def.Canvis.fPosaValorOpcio(QStringLiteral("Todo"), QStringLiteral("true"));
    EXPECT_TRUE(ExecutaValidacioEspecial(def, inicial, false));
    EXPECT_EQ(final_->Date().date(), data);
    EXPECT_EQ(periode->Items(), (QStringList{QStringLiteral("Mes"), QStringLiteral("Trimestre")}));
    EXPECT_EQ(periode->ItemsFitxer(), (QStringList{QStringLiteral("Mes"), QStringLiteral("Trimestre")}));
    EXPECT_EQ(periode->currentIndex(), 0);
    EXPECT_TRUE(tot->Checked());

    // An invalid date is refused, never replaced by the current date.
    final_->setText(QString());
    def.Canvis.Clear();
    def.Canvis.fPosaValorOpcio(QStringLiteral("Fecha_Final"), QDate(2026, 2, 30));
    def.Acceptar = false;
    EXPECT_FALSE(ExecutaValidacioEspecial(def, inicial, false));
    EXPECT_EQ(final_->text(), QString());
}

TEST(FormulesCondicio, AdaptsTheMarkersOfAConditionForItsTest)
{
    const struct {
        const char* entrada;
        const char* esperat;
    } casos[] = {
        {"A_PVP>#", "(1=1)"},
        {"A_CODIGO ?", "A_CODIGO IS NULL"},
        {"A_CODIGO ??", "A_CODIGO (1=1)"},
        {"A_CODIGO??", "A_CODIGO IS NULL"},
        {"A_STOCK=1 AND A_PVP<#", "A_STOCK=1 AND (1=1)"},
        {"!? AND A_STOCK=1", "(1=1) AND A_STOCK=1"},
        {"?? OR A_STOCK=1", "(1=1) OR A_STOCK=1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AdaptaCondicioSQL(QString::fromUtf8(c.entrada)).simplified(), QString::fromUtf8(c.esperat))
            << c.entrada;
}

TEST(FormulesCondicio, SignedPercentages)
{
    // A value needs a leading sign, a trailing % and, between them, a number with at most one
    // decimal point. Spaces around the parts are ignored.
    const struct {
        const char* text;
        bool esperat;
    } casos[] = {{"+10%", true}, {"-2.5%", true}, {" + 7 % ", true}, {"10%", false}, {"+10", false},
                 {"+1.2.3%", false}, {"+1a%", false}, {"%", false}};
    for (const auto& c : casos)
        EXPECT_EQ(EsPercentatgeAmbSigne(QString::fromUtf8(c.text)), c.esperat) << c.text;
}

// Condition and formula edits are test-run against the company database before they are accepted.
class FormulesBD : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the database fixture is up for the
        // panel's whole life.
        empresaprova::EmpresaProva::SetUp();
        panell = new QWidget;
        def.PanelPare = panell;
        def.Preguntes = {Pregunta(tZ72DialegDefTipusObjecteEditCondicions, QStringLiteral("Condicion")),
                         Pregunta(tZ72DialegDefTipusObjecteEditFormules, QStringLiteral("Formula"))};
        condicio = Control<tZ72EditCondicions>(panell, QStringLiteral("Condicion"));
        condicio->Taules = QStringLiteral("KDART");
        formula = Control<tZ72EditFormules>(panell, QStringLiteral("Formula"));
        formula->Taules = QStringLiteral("KDART");
        // Names the formulas may use besides the columns of Taules; the entry N$NOMBRE is written
        // as NOMBRE in a formula.
        formula->Variables = QStringLiteral("PRECIO,N$NOMBRE,T");
    }
    void TearDown() override
    {
        delete panell;
        empresaprova::EmpresaProva::TearDown();
    }
    bool Valida(QWidget* c, const char* text)
    {
        QString t = QString::fromUtf8(text);
        return ValidaPregunta(def, c, t, false);
    }

    DefFormules def;
    QWidget* panell = nullptr;
    tZ72EditCondicions* condicio = nullptr;
    tZ72EditFormules* formula = nullptr;
};

TEST_P(FormulesBD, ConditionsAreTestRunAndRefusedWhenTheyFail)
{
    // This single row is the witness: the count of 1 further down shows that the DELETE text was
    // refused without running.
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X1', 'Prueba')"));
    EXPECT_TRUE(Valida(condicio, ""));
    EXPECT_TRUE(Valida(condicio, "A_CODIGO='X1'"));
    EXPECT_TRUE(Valida(condicio, "A_STK_MIN>#"));
    EXPECT_TRUE(Valida(condicio, "A_DESCRIP ?"));
    EXPECT_FALSE(Valida(condicio, "NO_EXISTE=1"));
    // A second statement never runs.
    EXPECT_FALSE(Valida(condicio, "1=1); DELETE FROM KDART WHERE (1=1"));
    EXPECT_FALSE(Valida(condicio, "1=1 -- comentario"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDART")).toInt(), 1);
    // A table outside the dictionary gives no database to test on.
    condicio->Taules = QStringLiteral("NOEXISTE");
    EXPECT_FALSE(Valida(condicio, "1=1"));
}

// A refusal says so in words and names what was refused, on every engine.
TEST_P(FormulesBD, ARefusalNamesTheWordRefused)
{
    struct Cas {
        // Points at the fixture's controls, so the table has to be built inside the test, after
        // SetUp has made them.
        QWidget* control;
        const char* text;
        const char* paraula;
    } casos[] = {
        {condicio, "NO_EXISTE=1", "NO_EXISTE"},
        {condicio, "A_CODIGO='X1' -- comentario", "--"},
        {formula, "A_NO_EXISTE+1", "A_NO_EXISTE"},
        {formula, "1; DELETE FROM KDART", ";"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        // Created anew for each row, so that the size check below can demand exactly one message
        // for that validation.
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        QString t = QString::fromUtf8(c.text);
        EXPECT_FALSE(ValidaPregunta(def, c.control, t, true));
        ASSERT_EQ(respostes.Textos.size(), 1);
        const QString texte = respostes.Textos.first();
        EXPECT_FALSE(texte.section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty());
        EXPECT_TRUE(texte.contains(QString::fromLatin1(c.paraula), Qt::CaseInsensitive)) << texte.toStdString();
    }
}

TEST_P(FormulesBD, FormulasAreTestRunWithTheirVariablesBound)
{
    // A signed percentage is accepted as it stands, while the same figure without a sign is
    // refused, in line with EsPercentatgeAmbSigne.
    EXPECT_TRUE(Valida(formula, "+5%"));
    EXPECT_FALSE(Valida(formula, "5%"));
    EXPECT_TRUE(Valida(formula, "A_STK_MIN*PRECIO"));
    EXPECT_TRUE(Valida(formula, "COALESCE(A_DESCRIP, NOMBRE)"));
    EXPECT_FALSE(Valida(formula, "A_NO_EXISTE+1"));
    EXPECT_FALSE(Valida(formula, "1; DELETE FROM KDART"));
}

// Supplies the parameters of the fixture; without an instantiation the TEST_P cases above have
// nothing to run with.
EMPRESA_PROVA_MOTORS(FormulesBD);

}  // namespace
