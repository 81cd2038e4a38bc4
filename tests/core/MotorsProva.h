#pragma once
#include "TestSupport.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.DriverTypes.h"
#include "Z72.Core.Glob.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>

class tZ72BD_Driver;
namespace dal {
class Connection;
}

// The engines the context-level tests of the core run on, how a test reaches each, and the
// checks every engine's driver passes alike.
namespace motorsprova {

enum class Motor {
    FirebirdIncrustat,  // embedded engine under the temporary install root
    FirebirdServidor,   // the Firebird test server of scripts/test-servers
    MySQL,              // the MariaDB test server, under a database prefix of the test's own
};

std::string NomMotor(const ::testing::TestParamInfo<Motor>& info);

// The engine and server address (server, char 1, user, char 1, stored password) of a test on
// motor; false when its server is not there (the caller skips, or fails under CI). Every MySQL
// call gives a new database prefix, so tests sharing the server never meet.
bool AdrecaMotor(Motor motor, tZ72Engine& engine, QString& ip, QString* host = nullptr);

// Drops every database of a MySQL address's prefix (nothing for an address without one).
void EsborraBasesMySQL(const QString& ip);

// A temporary install root and the global state whose main context works on the test's engine.
class EntornMotor : public ::testing::TestWithParam<Motor> {
protected:
    // Points the main context at the engine (skips the test without its server, fails it under
    // CI), gives it the company tables of hook, user "X" and opens the common database. Callers
    // return when IsSkipped() or HasFatalFailure() afterwards.
    void PreparaContext(const tZ72HookTaulesEmpresa& hook = {});

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
    QString ip;
};

// The message of the Exception that fn raises; empty when it raises none.
QString Error(const std::function<void()>& fn);

// The drivers' lists of companies and company information: year, char 1, company, char 1, and
// for the information the name, char 1 and "OK" or "ER".
QString EntradaEmpresa(const char* any, const char* empresa);
QString EntradaInfoEmpresa(const char* any, const char* empresa, const QString& nom, const char* estat);

// Checks of the company-database work on the databases of module KD for 2019/1, 2019/3 and
// 2020/1 that the caller made; comu is an open common-database connection. Wrap the calls in
// ASSERT_NO_FATAL_FAILURE where the next steps need them.
// The year and company lists with and without filters, a module code refused, and an empty
// company-information list left empty.
void ComprovaLlistesEmpreses(tZ72BD_Driver& driver, const QString& ip, dal::Connection& comu);
// Creates table KDINI in company any/empresa with I_EMPRESA of the type given, holding nom.
void PosaNomEmpresa(tZ72BD_Driver& driver, const QString& ip, const char* any, const char* empresa,
                    const char* tipus, const QString& nom);
// Opens company 2019/3 on a and then on b: the server counts the caller's own connection, then both.
void ComprovaConnexionsActives(tZ72BD_Driver& driver, const QString& ip, dal::Connection& a, dal::Connection& b);
// Deletes company 2019/4 (the caller renamed 2019/3 to it): once only, a company without year
// never, and 2019 is left with company 1.
void ComprovaEsborrat(tZ72BD_Driver& driver, const QString& ip, dal::Connection& comu);
// A company database that does not exist stays closed and has no connections.
void ComprovaEmpresaInexistent(tZ72BD_Driver& driver, const QString& ip);

}  // namespace motorsprova

#define MOTORS_PROVA                                                                                             \
    ::testing::Values(motorsprova::Motor::FirebirdIncrustat, motorsprova::Motor::FirebirdServidor,               \
                      motorsprova::Motor::MySQL),                                                                \
        motorsprova::NomMotor

// Only the engines a behaviour belongs to: the Firebird engines (embedded and server), or MySQL.
#define MOTORS_PROVA_FIREBIRD                                                                                    \
    ::testing::Values(motorsprova::Motor::FirebirdIncrustat, motorsprova::Motor::FirebirdServidor),              \
        motorsprova::NomMotor
#define MOTORS_PROVA_MYSQL ::testing::Values(motorsprova::Motor::MySQL), motorsprova::NomMotor
