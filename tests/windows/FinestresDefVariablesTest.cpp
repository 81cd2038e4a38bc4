/*
 * Puts company and user settings into a TQexParser as variables and checks what formulas then read
 * from them, along with the CANT_LETRAS function and the DataHoraAReal conversion. The settings
 * tests work on the context of the EmpresaProva fixture: they change a stored value or a field's
 * access, declare the variables, and then look them up by name or evaluate a formula. Declaring
 * comes after the change, as a parser takes up new values when its variables are declared again.
 */
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.FinestresDef.Variables.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Compiles and evaluates; the value as text, or "error".
QString AvaluaFormulaText(TQexParser& parser, const char* formula)
{
    try {
        QString text = QString::fromUtf8(formula);
        TExpression* e = parser.GetExpressions(parser.Compile(text));
        e->Evaluate();
        // A result of another type gives "other", so an empty text can only be a string result
        // that is empty.
        return e->ResultType() == rdtString ? e->StringResult() : QStringLiteral("other");
    } catch (...) {
    }
    return QStringLiteral("error");
}

class VariablesAvaluador : public empresaprova::EmpresaProva {
protected:
    void TearDown() override
    {
        OnIdiomaInformeAvaluador = nullptr;
        empresaprova::EmpresaProva::TearDown();
    }

    // Compiles and evaluates; the value as text, or "error".
    static QString Avalua(TQexParser& parser, const char* formula)
    {
        try {
            QString text = QString::fromUtf8(formula);
            TExpression* e = parser.GetExpressions(parser.Compile(text));
            e->Evaluate();
            switch (e->ResultType()) {
            case rdtDouble: return QString::number(e->DoubleResult());
            // The i prefix tells an integer from a double of the same value: 2026 gives "i2026" as
            // an integer and "2026" as a double.
            case rdtInteger: return QStringLiteral("i") + QString::number(e->IntegerResult());
            case rdtBoolean: return e->BooleanResult() ? QStringLiteral("true") : QStringLiteral("false");
            case rdtString: return e->StringResult();
            }
        } catch (...) {
        }
        // Reached after an exception and also for a result type outside the four cases.
        return QStringLiteral("error");
    }

    tZ72DefinicioCamp* CampUsuari(const char* nom)
    {
        const int n = context.QuinaTaulaEs(QStringLiteral("USUARIOS"));
        return context.Taules[size_t(n)].DefCamps.Find(QString::fromUtf8(nom));
    }
};

TEST_P(VariablesAvaluador, CompanySettingsAreVariablesOfTheirKind)
{
    Executa(QStringLiteral("UPDATE ") + context.NomTaulaINI() + QStringLiteral(" SET I_IVA1=21, I_EJERCIC=2026"));
    context.RefrescaValorsTaulaINI();
    TQexParser parser;
    AfegeixVariablesProducteAvaluador(parser, &context);
    EXPECT_EQ(Avalua(parser, "I_IVA1*2"), QStringLiteral("42"));
    const int iva = parser.IndexOfVariable(QStringLiteral("I_IVA1"));
    ASSERT_GE(iva, 0);
    EXPECT_EQ(parser.GetVariable(iva)->ResultType(), rdtDouble);
    EXPECT_EQ(Avalua(parser, "I_EJERCIC"), QStringLiteral("i2026"));
    EXPECT_LT(parser.IndexOfVariable(QStringLiteral("I_MEMBRETE")), 0);
    EXPECT_GE(parser.IndexOfVariable(QStringLiteral("I_AGENDA")), 0);

    // Declaring again gives the existing variables the new values.
    Executa(QStringLiteral("UPDATE ") + context.NomTaulaINI() + QStringLiteral(" SET I_IVA1=10"));
    context.RefrescaValorsTaulaINI();
    AfegeixVariablesINIAvaluador(parser, &context);
    EXPECT_EQ(Avalua(parser, "I_IVA1*2"), QStringLiteral("20"));
}

TEST_P(VariablesAvaluador, UserSettingsNeverExposePasswords)
{
    // Even a password field made readable by a changed dictionary stays out.
    for (const char* secret : {"U_CLAVE", "U_SMTP_C", "U_POP3_C"})
        CampUsuari(secret)->Acces = d_Total;
    TQexParser parser;
    // Declared only after the access change, since the point is that d_Total does not let these
    // fields in.
    AfegeixVariablesUsuariAvaluador(parser, &context);
    for (const char* secret : {"U_CLAVE", "U_SMTP_C", "U_POP3_C"})
        EXPECT_LT(parser.IndexOfVariable(QString::fromUtf8(secret)), 0) << secret;
    EXPECT_EQ(Avalua(parser, "U_CLAVE"), QStringLiteral("error"));
    // Fields of access level "none" are not variables; readable ones are.
    EXPECT_LT(parser.IndexOfVariable(QStringLiteral("U_SUPER")), 0);
    EXPECT_GE(parser.IndexOfVariable(QStringLiteral("U_NOMBRE")), 0);
    EXPECT_GE(parser.IndexOfVariable(QStringLiteral("U_CODIGO")), 0);
}

TEST(CantLletres, AmountInWordsOnlyInsideAReport)
{
    tZ72GLOBInstancia glob;
    QObject informe;
    TQexParser parser(&informe);
    AfegeixVariablesProducteAvaluador(parser, nullptr);
    // No hook is set yet: the function is known and gives an empty string, not "error".
    EXPECT_EQ(AvaluaFormulaText(parser, "CANT_LETRAS(1234.5, 1)"), QString());
    // The hook answers 0 for this parser's owner and -1 for any other. It holds the address of a
    // local, so it must be cleared before informe goes out of scope.
    OnIdiomaInformeAvaluador = [&informe](QObject* propietari) { return propietari == &informe ? 0 : -1; };
    const QString linia = AvaluaFormulaText(parser, "CANT_LETRAS(1234.5, 1)");
    EXPECT_NE(linia, QString());
    EXPECT_NE(linia, QStringLiteral("error"));
    OnIdiomaInformeAvaluador = nullptr;
    TQexParser solt;
    AfegeixVariablesProducteAvaluador(solt, nullptr);
    EXPECT_EQ(AvaluaFormulaText(solt, "CANT_LETRAS(1234.5, 1)"), QString());
}

TEST(DataHoraAReal, DaysSinceTheEpochOfTheLanguage)
{
    // Day 0 is 30 December 1899 and the time is the fraction of a day, so noon on 1 January 1900
    // is 2 + 0.5.
    EXPECT_DOUBLE_EQ(DataHoraAReal(QDate(1899, 12, 31)), 1.0);
    EXPECT_DOUBLE_EQ(DataHoraAReal(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    // 30 February is an invalid QDate and counts as 0, like an empty QVariant.
    EXPECT_DOUBLE_EQ(DataHoraAReal(QDate(2026, 2, 30)), 0.0);
    EXPECT_DOUBLE_EQ(DataHoraAReal(QVariant()), 0.0);
}

EMPRESA_PROVA_MOTORS(VariablesAvaluador);

}  // namespace
