// Section calculation formulas: the measure pattern, neutral elements of blank variables, the
// quantity and unit price of a line from a section's formulas on a company of each engine, the
// measure value beside a description, the formula function IVA, and a broken formula that keeps
// the typed value and says why.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Util.Text.h"

namespace {

// Turns the formulas of a section into line quantities and unit prices, starting from the small
// text helpers and ending with the evaluator. The first test needs no company and checks how
// measures are taken from a description, rounded and replaced in a formula. The fixture then
// stores a section, an article V1 and a VAT rate, and the remaining tests pass formulas directly
// to the two calculating functions. Expected amounts are compared as text with a decimal point,
// while typed numbers are passed in the user's own format.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }
// A number as the user types it.
QString U(const char* text) { return MonedaAText(D(text)); }

TEST(FormulesCalcul, MeasurePatternAndNeutralElements)
{
    struct Arrodoniment {
        const char *mesura, *pas, *resultat;
    };
    // Rounding goes up to the next multiple, not to the nearest: 57 with step 5 is 60, not 55. A
    // step of zero or one that is no number leaves the measure alone.
    for (const Arrodoniment& a : {Arrodoniment{"125", "5", "125"}, {"121", "5", "125"}, {"121", "0", "121"}, {"121", "x", "121"},
                                  {"57", "5", "60"}}) {
        QString m = a.mesura;
        ArrodoneixMesuraAMultiple(m, a.pas);
        EXPECT_EQ(m, a.resultat) << a.mesura << " step " << a.pas;
    }
    // After "#" come the step of each measure and then the minimum, so 123 becomes 125 and 57
    // becomes 60. Without steps the measures stay as typed, and without measures the description
    // is returned.
    EXPECT_EQ(AplicaPatroMides("Glass 123*57", "@T/10000#5;5;0.5"), "125*60");
    EXPECT_EQ(AplicaPatroMides("Glass 123*57", "@T/10000#"), "123*57");
    EXPECT_EQ(AplicaPatroMides("Glass", "@T#5;5;1"), "Glass");
    EXPECT_EQ(S(DonaMinimPatro("@T/10000#5;5;0.5")), "0.5");
    // With the third part missing there is no minimum, which is returned as 0.
    EXPECT_EQ(S(DonaMinimPatro("@T#5;5")), "0");
    EXPECT_EQ(TreuPatroMida("@T/10000#5;5;0.5"), "@T/10000");
    // The divisor comes first: 123 divided by 5 leaves 3.
    EXPECT_EQ(S(ResteReal(D("5"), D("123"))), "3");
    // Letters behind the measures make the whole expression unusable, so the result is empty. In
    // the next case the decimal comma becomes a point for the evaluator.
    EXPECT_EQ(DonaExpressioFinalDescripcio("Panel  120*80cm "), "");
    EXPECT_EQ(DonaExpressioFinalDescripcio("Panel 2,5*3"), "2.5*3");
    EXPECT_TRUE(EsTextNumeric("") && NoTeLletres(""));
    EXPECT_FALSE(NoTeLletres(QString::fromUtf8("12ñ")));
    struct Neutre {
        const char* formula;
        const char* resultat;
    };
    // The operator beside the variable decides: 1 next to a product, 0 next to a sum or
    // difference, so a blank variable doesn't alter the rest. In "2+(@A1*4)" the product inside
    // the brackets counts, not the sum outside.
    for (const Neutre& n : {Neutre{"@A1*2", "1"}, {"@A1+2", "0"}, {"3*@A1", "1"}, {"3-@A1", "0"}, {"2+(@A1*4)", "1"}}) {
        const QString f = n.formula;
        EXPECT_EQ(DonaElementNeutre(int(f.indexOf("@A1")), f), n.resultat) << n.formula;
    }
    QString text;
    AvaluaExpressioDescripcio("Panel 2*3", "@T", text);
    EXPECT_EQ(text, "6");
    // The formula doesn't use @T, so no measure value is shown even though the description has
    // measures.
    AvaluaExpressioDescripcio("Panel 2*3", "A_P_COMPRA", text);
    EXPECT_EQ(text, "");
}

class FormulesEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A failure or skip in the base only ends the base's own SetUp. Without this test the
        // statements below would run on a company that was not created.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_DEC_CANT=2, I_IVA1=21");
        // The settings were changed by SQL, so the context's copy has to be refreshed before
        // decimals and VAT rate are used.
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_FORPUNIT) VALUES (101,'2')");
        Executa("INSERT INTO KDART (A_CODIGO,A_SECCION,A_P_COMPRA) VALUES ('V1',101,4)");
    }
    // Numbers are changed to the user's format, but a blank stays blank: it must not become 0,
    // because a blank variable takes the neutral element of its operator.
    Money Quantitat(const char* descripcio, const char* formula, const char* unitats, const char* quantitat,
                    bool divideix = false, const char* variable1 = "", QString* error = nullptr)
    {
        return CalculaQuantitatFormula(0, "V1", "", descripcio, "", *variable1 ? U(variable1) : QString(), *unitats ? U(unitats) : QString(),
                                       *quantitat ? U(quantitat) : QString(), formula, divideix, nullptr, error);
    }
};

TEST_P(FormulesEmpresa, LineQuantityFromTheSectionFormula)
{
    struct Cas {
        const char *descripcio, *formula, *unitats, *quantitat;
        bool divideix;
        const char *variable1, *resultat;
    };
    // In the first case 125 x 60 / 10000 is 0.75, above the minimum, and two units give 1.5. In
    // the second, 0.16 is raised to 0.5 and gives 1. Dividing yields whole units, so 1.6 / 0.75 =
    // 2.13 becomes 2, and a zero divisor gives 0.
    const Cas casos[] = {
        {"Glass 123*57", "@T/10000#5;5;0,5", "2", "", false, "", "1.5"},
        {"Glass 40*40", "@T/10000#5;5;0,5", "2", "", false, "", "1"},
        {"Panel 120*80cm", "@T/10000", "2", "3", false, "", "3"},  // letters: no measures, typed quantity
        {"Board", "", "2", "7", false, "", "7"},                    // blank formula
        {"", "0.75", "", "1.5", true, "", "2"},                     // divide mode
        {"", "0.75", "", "1.6", true, "", "2"},
        {"", "0", "", "1.6", true, "", "0"},
        {"", "@A1*2", "", "", false, "", "2"},
        {"", "@A1+2", "", "", false, "", "2"},
        {"", "3*@A1", "", "", false, "", "3"},
        {"", "@A1*2", "", "", false, "4", "8"},
        {"", "A_P_COMPRA*1,5", "", "", false, "", "6"},  // a column of the article row
        {"Glass 120*85", "@T#2", "1", "", false, "", "20400"},  // a lone "#" multiplies
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.descripcio) + " | " + c.formula);
        // Filled beforehand, so the check below proves that a successful calculation clears the
        // message.
        QString error = "x";
        EXPECT_EQ(S(Quantitat(c.descripcio, c.formula, c.unitats, c.quantitat, c.divideix, c.variable1, &error)), c.resultat);
        EXPECT_EQ(error, "");
    }
    EXPECT_EQ(S(CalculaQuantitatFormula(0, "NONE", "", "", "", "", "", U("5"), "2*3", false)), "5");  // no article
}

TEST_P(FormulesEmpresa, BrokenFormulaKeepsTheTypedValueAndSaysWhy)
{
    // One case of broken syntax, one whose result is text and not a number, and one with an
    // unknown name.
    for (const char* formula : {"2*/", "'abc'", "NOSUCHNAME+1"}) {
        SCOPED_TRACE(formula);
        QString error;
        EXPECT_EQ(S(Quantitat("", formula, "", "5", false, "", &error)), "5");
        EXPECT_FALSE(error.isEmpty());
        // Emptied so that the next message can only come from the price calculation.
        error.clear();
        EXPECT_EQ(S(CalculaPreuFormula(0, "V1", "", U("10"), false, formula, nullptr, &error)), "10");
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_P(FormulesEmpresa, UnitPriceFromTheSectionFormula)
{
    struct Cas {
        const char* formula;
        bool divideix;
        const char* resultat;
    };
    // The rate 21 stored by SetUp makes "1+I_IVA1/100" equal to 1.21. The result 20 is the typed
    // 10 times the "2" kept as price formula of V1's section, and a blank formula leaves the price
    // at 10.
    const Cas casos[] = {
        {"1.21", false, "12.1"}, {"2", true, "5"}, {"0", true, "0"}, {"1+I_IVA1/100", false, "12.1"}, {"\001", false, "20"},
        {"", false, "10"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(S(CalculaPreuFormula(0, "V1", "", U("10"), c.divideix, c.formula)), c.resultat);
    }
    EXPECT_EQ(S(CalculaPreuFormula(0, "V1", "", "", false, "2")), "0");  // no price typed
    // The function IVA in an evaluator of section price formulas.
    tLLAvaluador av;
    TFunctionRecord iva;
    RegistraFuncioIVA(iva);
    // The function has to be added before compiling, since the formulas below call it by name.
    av.AfegeixFuncio(iva, nullptr);
    // IVA(1) is the rate set in the company's settings; a type with no rate gives 0 and no
    // failure.
    for (const auto& [formula, valor] : {std::pair{"IVA(1)", 21.0}, std::pair{"IVA(7)", 0.0}}) {
        const int n = av.Compila(formula);
        av.Avalua(n);
        EXPECT_DOUBLE_EQ(av.Resultat(n).toDouble(), valor) << formula;
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(FormulesEmpresa);
