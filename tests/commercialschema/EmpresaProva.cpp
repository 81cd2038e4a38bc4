/*
 * Gives each test a newly created company, KD 2026 0001, on the engine named by the test
 * parameter, and removes it afterwards. SetUp loads the table definitions and opens the common
 * database before it creates the company. Executa and Valor then work on that open connection, the
 * first committing each statement and the second reading a single value.
 */
#include "EmpresaProva.h"

#include "KD.Calc.Schema.h"
#include "Z72.Core.ServerSettings.h"

namespace empresaprova {

// GoogleTest adds this to the test name, where only letters, digits and underscores are allowed.
std::string NomMotor(const ::testing::TestParamInfo<Motor>& info)
{
    return info.param == Motor::FirebirdIncrustat ? "FirebirdEmbedded" : "FirebirdServer";
}

void EmpresaProva::SetUp()
{
    // Without a configured server the tests are skipped on a developer's machine but fail under
    // CI, so a missing server cannot pass unnoticed there.
    if (GetParam() == Motor::FirebirdServidor) {
        const QString host = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
        if (host.isEmpty()) {
            if (testsupport::UnderCI())
                FAIL() << "QUORVA_TEST_FB is not set: start scripts/test-servers";
            GTEST_SKIP() << "no Firebird test server (scripts/test-servers start)";
        }
        context.IPServidor = ComposaIPServidor(host, testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER")),
                                               testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD")));
    }
    glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    context.InicialitzaDefinicioTaules(QString(), true);
    context.SetLUsuari(QStringLiteral("X"));
    ASSERT_TRUE(context.ObraBDComu());
    // A server keeps its databases between runs: start from a clean company.
    context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    ASSERT_TRUE(context.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false,
                                      te_edEstructura | te_edProcessos))
        << context.ConnexioEmpresa().LastError().message.toStdString();
}

void EmpresaProva::TearDown()
{
    // TearDown also runs after a skipped or failed SetUp, when no company may be open.
    if (context.ConnexioEmpresa().Connected()) {
        context.TancaBDEmpresa();
        context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    }
}

// A failed ASSERT leaves only this function, before the commit; the calling test goes on.
void EmpresaProva::Executa(const QString& sql, const QVariantMap& parametres)
{
    dal::Connection& c = Empresa();
    ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
    c.Commit();
}

// Not void, so ASSERT macros cannot be used and a failure is only recorded. A query without rows
// gives an empty QVariant and no failure, which toInt() reads as 0.
QVariant EmpresaProva::Valor(const QString& sql, const QVariantMap& parametres)
{
    dal::Query q(Empresa(), sql);
    for (auto it = parametres.begin(); it != parametres.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
        return QVariant();
    }
    const QVariant v = q.Eof() ? QVariant() : q.Value(0);
    q.Close();
    return v;
}

}  // namespace empresaprova
