#pragma once
#include "Z72.Core.DriverTypes.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

// The engines the context-level tests of the core run on, and how a test reaches each.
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

}  // namespace motorsprova

#define MOTORS_PROVA                                                                                             \
    ::testing::Values(motorsprova::Motor::FirebirdIncrustat, motorsprova::Motor::FirebirdServidor,               \
                      motorsprova::Motor::MySQL),                                                                \
        motorsprova::NomMotor
