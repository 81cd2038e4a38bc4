#pragma once
// The connection that SQL written by users (report definitions, the expression builder's test run) runs
// on. Its reach is set by the engine, never by reading the statement:
// - Firebird: the open company's own database connection; that file holds nothing of other companies
//   nor of the common database.
// - MySQL/MariaDB: a connection of a read-only account of the company's schema, made and granted by the
//   program with the server login of the settings: SELECT on that schema and on nothing else (no FILE,
//   no server privilege, no other schema). Its password is a fresh random one each time the program
//   opens the connection: it is never stored anywhere.
#include <QString>

namespace dal {
class Connection;
}
class tZ72DadesDeThread;

// The connection for user-written SQL of the context's open company; nullptr (with the reason in
// parError) when no company is open or the account cannot be made or logged into. The MySQL one is
// opened at the first call for each company and kept until the company is closed.
dal::Connection* ConnexioConsultesUsuari(tZ72DadesDeThread& parThread, QString* parError = nullptr);

// Closes the context's MySQL connection for user SQL (the company is being closed).
void TancaConnexioConsultesUsuari(tZ72DadesDeThread& parThread);

// The name of the read-only account of a MySQL company schema: "Z72L" and 24 hexadecimal digits of
// the schema name's SHA-256 (an account name fits in 32 characters on every server version).
QString NomCompteConsultesMySQL(const QString& parNomBD);

// Makes (or refreshes) the read-only account of the schema on the server login's connection
// parServidor: created when missing, at the host pattern of that login, with the password given;
// granted SELECT on the schema only. False with the server's message in parError.
bool PreparaCompteConsultesMySQL(dal::Connection& parServidor, const QString& parNomBD, const QString& parClau,
                                 QString& parError);

// Drops the read-only account of the schema, when there is one (its company was deleted).
void EsborraCompteConsultesMySQL(dal::Connection& parServidor, const QString& parNomBD);
