#pragma once
// The accounting company's database (program "JX") that the accounting transfer reads and writes:
// its tables as our test DDL lays them (jx/JX.firebird.sql, jx/JX.mariadb.sql) and one settings row.
#include "Z72.Core.Data.h"

#include <QDate>
#include <QString>
#include <QStringList>

class tZ72DadesDeThread;

namespace empresaprova {

// The statements of the test DDL of one engine, in order.
QStringList SentenciesTaulesComptabilitat(bool parMySQL);

// Makes (anew) the accounting company database of year parAny and number parNum with every table
// and a settings row for a fiscal year from parInici, and leaves it open on parConnexio. Empty
// when done, else what failed.
QString CreaEmpresaComptabilitat(tZ72DadesDeThread& parContext, const QString& parAny, const QString& parNum,
                                 const QDate& parInici, dal::Connection& parConnexio);

}  // namespace empresaprova
