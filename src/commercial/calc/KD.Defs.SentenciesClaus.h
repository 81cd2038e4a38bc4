#pragma once
// Writes and reads that reach many rows picked by their keys in a few statements: each statement
// names kKDClausPerSentencia keys, "... WHERE (filter) AND ((K1=:zk0_0 AND K2=:zk0_1) OR (K1=:zk1_0
// AND ...) ...)" (on MySQL/MariaDB a key of several columns "(K1,K2) IN ((:zk0_0,:zk0_1),...)",
// whose rows it reads by their key ranges), and every statement of a run has the same text, so it
// is prepared once. A row's own values go through "CASE WHEN (key 0) THEN value 0 WHEN (key 1) ...
// END". The places past the last row repeat the first row of the statement, which a WHERE counts
// once. Values are bound.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class tKDOperacioBD;
namespace dal {
struct DbError;
}

constexpr int kKDClausPerSentencia = 64;

// One row: its key's values in the order of the key columns, and the values of its own that the
// assignments take, in their order.
struct tKDFilaClau {
    QVariantList Clau;
    QVariantList Valors;
};

// The kind a row's value is cast to inside the CASE (Firebird types no bare parameter there).
enum class tKDTipusValor { Import, Data, Text };

// "Columna = Expressio", "%1" in Expressio standing for the row's value: "F_PEN_COBR - %1".
struct tKDAssignacioClau {
    QString Columna;
    QString Expressio;
    tKDTipusValor Tipus = tKDTipusValor::Import;
};

// Runs parInici ("UPDATE KDFAC" or "DELETE FROM KDLIN") over parFiles, kKDClausPerSentencia to a
// statement: "parInici SET <assignments>, parAltres WHERE (parFiltre) AND (<keys>)" (no SET when
// there is nothing to assign). parParametres bind in every statement (names other than zk/zv...).
// On MySQL/MariaDB the assignments run left to right, each seeing the ones before: put an
// assignment that reads a column before the one that changes it. parCadaSentencia, when given,
// hears of each statement: its first row, how many rows it names and the rows it affected.
// Answers the rows affected in all; throws on failure.
qint64 ExecutaPerClaus(tKDOperacioBD& parOp, const QString& parInici, const QList<tKDAssignacioClau>& parAssignacions,
                       const QString& parAltres, const QString& parFiltre, const QStringList& parColumnesClau,
                       const QVariantMap& parParametres, const QList<tKDFilaClau>& parFiles,
                       const std::function<void(qsizetype parDe, qsizetype parN, qint64 parAfectades)>&
                           parCadaSentencia = {});

// Reads "SELECT parColumnes FROM parDe WHERE (parFiltre) AND (<keys>) parResta" over the keys,
// kKDClausPerSentencia to a statement, each row handed to parFila as its values in order.
void LlegeixPerClaus(tKDOperacioBD& parOp, const QString& parColumnes, const QString& parDe, const QString& parFiltre,
                     const QString& parResta, const QStringList& parColumnesClau, const QVariantMap& parParametres,
                     const QList<QVariantList>& parClaus, const std::function<void(const QVariantList& parFila)>& parFila);

// Inserts parFiles, each the values of parColumnes in their order (bound, NULL a null QVariant),
// into parTaula: on MySQL/MariaDB kKDClausPerSentencia rows to a statement ("VALUES (...), (...)"),
// on Firebird, which takes no list of rows, one row to a statement prepared once. A statement that
// fails goes to parError, when given, with its first row, how many rows it named and the error:
// answering true, the caller has dealt with those rows (the engine undid the statement whole) and
// the rest go on; answering false, or with no parError, the error is thrown. Answers the rows
// inserted by the statements that ran.
qint64 InsereixFiles(tKDOperacioBD& parOp, const QString& parTaula, const QStringList& parColumnes,
                     const QList<QVariantList>& parFiles,
                     const std::function<bool(qsizetype parDe, qsizetype parN, const dal::DbError& parError)>&
                         parError = {});
