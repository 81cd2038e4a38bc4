#pragma once
#include "EmpresaProva.h"

#include <QString>

class tZ72DadesDeThread;

// Template company databases: the common databases and the company 2026/0001 of the fixture,
// made once per test run and engine, and copied into each test (a file copy on Firebird, whose
// test server runs on this host; on MariaDB a set of schemas made once per test process from the
// template's own CREATE statements, its rows copied with INSERT ... SELECT, and put back before
// each test from what the one before changed).
// The template's name carries a hash of the layout, so a changed schema never reaches a test.
namespace empresaprova {

// Points a context at the engine: server address and user, and on MariaDB the database prefix
// given. Empty when done; else why not (no server configured).
QString PreparaMotor(Motor parMotor, tZ72DadesDeThread& parContext, const QString& parPrefixMySQL);

// The hash of the company layout the context would create on its engine: the DDL of every
// table of its dictionary with procedures and triggers, and the program's data version.
QString HashEsquema(tZ72DadesDeThread& parContext);

// Where this build keeps its template databases (QUORVA_TEST_TEMPLATES, else the build's folder).
QString CarpetaPlantilles();

// Builds the template of an engine for the layout of this program; false with the reason.
bool CreaPlantilla(Motor parMotor, QString& parError);

// Drops every MariaDB template of this build (any layout) from the context's server.
bool EsborraPlantillesMySQL(const tZ72DadesDeThread& parContext, QString& parError);

// The database prefix under which a test process keeps its copy of the MariaDB template from one
// test to the next: the next test finds it as the template left it (the tables whose rows a test
// changed filled again, databases it added dropped; made again when a test changed the layout),
// and it is dropped when the tests are over.
QString PrefixCopiaMySQL();

// After a test on the process's copy: the common database closed and the query accounts the
// program made for the copy's databases dropped; the databases stay for the next test.
void DeixaCopiaMySQL(tZ72DadesDeThread& parContext);

// Copies the engine's template into the context's install root (Firebird) or database prefix
// (MariaDB; under PrefixCopiaMySQL() the process's copy is put back instead) and opens the
// common database and the company, as creating it would have left them.
// False, with nothing opened, when there is no template of this layout (the caller creates the
// company); parError says why when the copy itself failed.
bool ObreCopiaPlantilla(Motor parMotor, tZ72DadesDeThread& parContext, const QString& parArrel,
                        const QString& parPrefixMySQL, QString& parError);

// Creates the fixture's company from nothing on an open common database: the databases a
// server kept from an earlier run are dropped first.
bool CreaEmpresaDeZero(tZ72DadesDeThread& parContext);

}  // namespace empresaprova
