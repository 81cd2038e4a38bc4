// The report engine's evaluator hook the restaurant program installs: a report of a report
// document sees the company settings, the logged-in user's readable fields and CANT_LETRAS; a
// report on its own sees none of them.
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

using empresaprova::EmpresaProva;

namespace {

class AvaluadorInformes : public EmpresaProva {
protected:
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        OnDadesInformeObertes = nullptr;
        EmpresaProva::TearDown();
    }

    // Compiles and evaluates in the report's evaluator; the value as text, or "error".
    static QString Avalua(tLLAvaluador& parAvaluador, const char* parFormula)
    {
        try {
            const int n = parAvaluador.Compila(QString::fromUtf8(parFormula));
            parAvaluador.Avalua(n);
            return parAvaluador.Resultat(n).toString();
        } catch (...) {
            return QStringLiteral("error");
        }
    }
};

TEST_P(AvaluadorInformes, AReportOfADocumentSeesSettingsUserFieldsAndAmountInWords)
{
    Executa("UPDATE KDINI SET I_IVA1=21, I_EMPRESA='Bar Prova'");
    context.RefrescaValorsTaulaINI();
    AssignaModulsPrograma(*glob);
    ASSERT_TRUE(bool(OnRegistraFuncionsAvaluador));
    // The per-report data hook gives the commercial report functions.
    EXPECT_TRUE(bool(OnDadesInformeObertes));

    tLLDocument document;
    document.ThreadZ72Ptr = &context;
    auto* informe = document.Crea<tLLInforme>();
    informe->IniciaExpressionsAvaluador(true);
    ASSERT_TRUE(informe->Avaluador);
    tLLAvaluador& a = *informe->Avaluador;
    EXPECT_EQ(Avalua(a, "I_IVA1*2"), "42");
    EXPECT_EQ(Avalua(a, "I_EMPRESA").trimmed(), "Bar Prova");
    // The user's readable fields are variables; passwords never.
    EXPECT_GE(a.IndexOfVariable(QStringLiteral("U_CODIGO")), 0);
    EXPECT_EQ(Avalua(a, "U_CODIGO").trimmed(), context.ValorUSU(QStringLiteral("U_CODIGO")).toString().trimmed());
    EXPECT_LT(a.IndexOfVariable(QStringLiteral("U_CLAVE")), 0);
    EXPECT_GE(a.Functions().IndexOf(QStringLiteral("CANT_LETRAS")), 0);
    // The amount in words, in the report's language: the first line is words, not only filler.
    const QString linia = Avalua(a, "CANT_LETRAS(1234.5, 1)");
    EXPECT_NE(linia, "error");
    EXPECT_FALSE(QString(linia).remove(u'=').trimmed().isEmpty()) << linia.toStdString();

    // A report outside a document gets none of them.
    tLLInforme sol;
    sol.IniciaExpressionsAvaluador(true);
    ASSERT_TRUE(sol.Avaluador);
    EXPECT_LT(sol.Avaluador->IndexOfVariable(QStringLiteral("I_IVA1")), 0);
    EXPECT_LT(sol.Avaluador->Functions().IndexOf(QStringLiteral("CANT_LETRAS")), 0);
    EXPECT_EQ(Avalua(*sol.Avaluador, "I_IVA1"), "error");
}

}  // namespace

EMPRESA_PROVA_MOTORS(AvaluadorInformes);
