#pragma once
#include "TestSupport.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace empresaprova {

// Where the company database lives in a test.
enum class Motor {
    FirebirdIncrustat,  // embedded engine under the temporary install root
    FirebirdServidor,   // the Firebird test server of scripts/test-servers
    MySQL,              // the MariaDB test server of scripts/test-servers, under a database prefix of the test's own
};

std::string NomMotor(const ::testing::TestParamInfo<Motor>& info);

// Drops every database of the MariaDB test server whose name begins with the test's prefix
// (the common database and any company), for a context whose server text is "<prefix>#host".
void EsborraBasesMySQLDelPrefix(tZ72DadesDeThread& parContext, const QString& parPrefix);

// Ends the server session parVictima works on from another connection to the same server, as an
// administrator would (KILL on MySQL, its attachment removed from MON$ATTACHMENTS on Firebird).
void AcabaSessio(dal::Connection& parVigia, dal::Connection& parVictima);
// The same for the session numbered parSessio (CONNECTION_ID() on MySQL, CURRENT_CONNECTION on
// Firebird); returns once the server has let it go.
void AcabaSessio(dal::Connection& parVigia, qint64 parSessio, bool parMySQL);

// Another workstation on the company that parEmpresa has open, on a connection of its own.
class AltraEstacio {
public:
    explicit AltraEstacio(dal::Connection& parEmpresa);
    ~AltraEstacio();  // its lock given back, its connection closed
    AltraEstacio(const AltraEstacio&) = delete;
    AltraEstacio& operator=(const AltraEstacio&) = delete;
    // Ends parEmpresa's server session as an administrator would (wrap in ASSERT_NO_FATAL_FAILURE).
    void AcabaSessioEmpresa();
    // Takes company lock parId as the program does on each engine: a named lock on MySQL, the
    // lock row held by an open NO WAIT transaction on Firebird. False when held elsewhere.
    bool PrenBloqueig(const QString& parId);
    dal::Connection& Connexio() { return fConnexio; }

private:
    dal::Connection& fEmpresa;
    dal::Connection fConnexio;
    std::unique_ptr<dal::Transaction> fFila;
};

// A temporary install root, the global state with the product's company tables and new-company
// values, user "X", the common database open and one company (year 2026, number 0001) created
// with every table, procedure and trigger, given its own tax id and address, and left open on the
// main thread's context.
class EmpresaProva : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A second workstation's context on this test's company (its own connections, the same
    // identity, server and engine), the common database and the company open; null when they do
    // not open. Made on the thread that uses it.
    std::unique_ptr<tZ72DadesDeThread> ContextAltraEstacio();

    bool EsFirebird() const { return GetParam() != Motor::MySQL; }
    bool EsMySQL() const { return GetParam() == Motor::MySQL; }

    // A statement on the company connection, committed; fails the test on error.
    void Executa(const QString& sql, const QVariantMap& parametres = {});
    // The first column of the first row of a SELECT on the company connection (null: no row).
    QVariant Valor(const QString& sql, const QVariantMap& parametres = {});

    dal::Connection& Empresa() { return context.ConnexioEmpresa(); }
    // A trigger that makes the engine refuse to delete the rows of parTaula meeting parCondicio
    // (over the old row, "OLD.COLUMN=..." on either engine) with the error text parMissatge.
    void RefusaEsborrar(const QString& parTaula, const QString& parCondicio, const QString& parMissatge);
    // Agent 0, which every company made by the program has and a new customer points at
    // (the test company is made without the new-company rows).
    void CreaVenedorZero();
    // The company's own tax id and address, which its invoices print (a test company has them as
    // a business that issues invoices does; a test of their absence blanks them).
    void DonaIdentitatFiscal();
    // The company's database of another fiscal year (number 0001), with the tables named and the
    // fixture's data version so the program opens it, left open on parConnexio. The test drops it.
    void CreaEmpresaAny(const QString& parAny, const QStringList& parTaules, dal::Connection& parConnexio);

    // Set by a fixture before SetUp for a company of only these tables of the program's dictionary,
    // created for the test (no template): for what works on any company and pays for every table
    // it has, as a restore does.
    QStringList fNomesTaules;

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
    // MySQL: the prefix of every database of this test ("<prefix>#host:port" as server).
    QString fPrefixMySQL;
};

}  // namespace empresaprova

// Runs a fixture of this kind on every engine that has a database here.
#define EMPRESA_PROVA_MOTORS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Motors, Suite,                                                                      \
                             ::testing::Values(empresaprova::Motor::FirebirdIncrustat,                           \
                                               empresaprova::Motor::FirebirdServidor,                            \
                                               empresaprova::Motor::MySQL),                                      \
                             empresaprova::NomMotor)

// Runs a fixture of this kind only on the engines given (empresaprova::Motor values), for what
// only they do.
#define EMPRESA_PROVA_NOMES(Suite, ...)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Motors, Suite, ::testing::Values(__VA_ARGS__), empresaprova::NomMotor)
