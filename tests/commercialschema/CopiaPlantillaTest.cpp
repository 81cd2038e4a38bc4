// Each test of a fixture starts from the template company as it was made, whatever the test before
// it changed (on MariaDB a process keeps one copy from test to test and puts it back): rows, an
// auto-increment counter, an added table, another year's company, an added column. The tests run
// in this order, each checking that the change of the one before is gone before it makes its own.
#include "EmpresaProva.h"

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

const QString kMarca = QStringLiteral("CAMBIADA EN UNA PRUEBA");

class CopiaPlantilla : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ComLaPlantilla();
    }

    // Whether a statement runs on the company (a table or column that is not there: no).
    bool Obre(const QString& sql)
    {
        dal::Query q(Empresa(), sql);
        const bool ok = q.Open();
        q.Close();
        Empresa().Commit();
        return ok;
    }

    void ComLaPlantilla()
    {
        EXPECT_NE(Valor(QStringLiteral("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(), kMarca);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDINI")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDVEN")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI_LLIURES")).toInt(), 1);
        EXPECT_FALSE(Obre(QStringLiteral("SELECT COUNT(*) FROM KDZZCOPIA")));
        EXPECT_FALSE(Obre(QStringLiteral("SELECT V_ZZCOPIA FROM KDVEN")));
        dal::Connection altre;
        EXPECT_FALSE(context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2027"),
                                                      QStringLiteral("0001"), altre));
        if (EsMySQL()) {
            // The next key the counter gives, as the template left it.
            Executa(QStringLiteral("INSERT INTO KDCLI_LLIURES (H_NUMERO) VALUES (8)"));
            EXPECT_EQ(Valor(QStringLiteral("SELECT H_ID FROM KDCLI_LLIURES WHERE H_NUMERO = 8")).toInt(), 2);
            Executa(QStringLiteral("DELETE FROM KDCLI_LLIURES WHERE H_NUMERO = 8"));
        }
    }
};

}  // namespace

TEST_P(CopiaPlantilla, ARowChangedAndARowAdded)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_EMPRESA = :E"), {{QStringLiteral("E"), kMarca}});
    CreaVenedorZero();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDVEN")).toInt(), 1);
}

// A row added and deleted: the rows are as before, the counter is not.
TEST_P(CopiaPlantilla, ACounterMovedOn)
{
    if (EsMySQL())
        for (int i = 0; i < 3; ++i)
            Executa(QStringLiteral("INSERT INTO KDCLI_LLIURES (H_NUMERO) VALUES (9)"));
    Executa(QStringLiteral("DELETE FROM KDCLI_LLIURES WHERE H_NUMERO = 9"));
}

TEST_P(CopiaPlantilla, ATableAndAnotherYearsCompanyAdded)
{
    Executa(QStringLiteral("CREATE TABLE KDZZCOPIA (A INTEGER NOT NULL PRIMARY KEY)"));
    Executa(QStringLiteral("INSERT INTO KDZZCOPIA (A) VALUES (1)"));
    dal::Connection altre;
    ASSERT_NO_FATAL_FAILURE(CreaEmpresaAny(QStringLiteral("2027"), {QStringLiteral("KDINI")}, altre));
    altre.Close();
}

TEST_P(CopiaPlantilla, AColumnAdded)
{
    Executa(QStringLiteral("ALTER TABLE KDVEN ADD V_ZZCOPIA INTEGER"));
    EXPECT_TRUE(Obre(QStringLiteral("SELECT V_ZZCOPIA FROM KDVEN")));
}

// Last: what the one before changed is gone for it too.
TEST_P(CopiaPlantilla, TheTemplateAgain) {}

EMPRESA_PROVA_MOTORS(CopiaPlantilla);
