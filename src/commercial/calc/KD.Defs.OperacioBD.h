#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

namespace dal {
class Connection;
class Transaction;
struct DbError;
enum class Engine;
}

// The statements of one write of the commercial library (receipts, cash journal, pending stock,
// serial numbers) run in the caller's transaction when one is given, else in a transaction of
// their own that commits when the operation ends (Confirma) and rolls back otherwise, so one
// operation's statements commit together or not at all. Failures throw Exception with the
// engine's message; the caller's transaction is then the caller's to roll back.
class tKDOperacioBD {
public:
    // parTransaccio nullptr: a transaction of the operation's own on parConnexio (nullptr: the
    // company connection of the main context), waiting up to parEsperaBloqueig seconds for a
    // locked row (0: without limit).
    explicit tKDOperacioBD(dal::Connection* parConnexio, dal::Transaction* parTransaccio = nullptr,
                           int parEsperaBloqueig = 10);
    ~tKDOperacioBD();
    tKDOperacioBD(const tKDOperacioBD&) = delete;
    tKDOperacioBD& operator=(const tKDOperacioBD&) = delete;

    dal::Connection& Connexio() { return *fConnexio; }
    dal::Transaction& Transaccio() { return *fTransaccio; }
    dal::Engine Motor() const;
    bool TransaccioPropia() const { return fPropia != nullptr; }

    // Runs one statement; throws on failure.
    void Executa(const QString& parSQL, const QVariantMap& parParametres = {});
    // Runs one statement; false with the error on failure (nothing thrown).
    bool Intenta(const QString& parSQL, const QVariantMap& parParametres, dal::DbError& parError);
    // Rows affected by the last statement run here.
    qint64 FilesAfectades() const { return fFiles; }
    // The first row of a SELECT (empty list: no row); throws on failure.
    QVariantList PrimeraFila(const QString& parSQL, const QVariantMap& parParametres = {});
    // Every row of a SELECT, as name/value maps (upper-case names); throws on failure.
    QList<QVariantMap> Files(const QString& parSQL, const QVariantMap& parParametres = {});

    // Commits the operation's own transaction (nothing with the caller's); throws on failure.
    void Confirma();
    // Rolls back and starts the operation's own transaction again (only with its own).
    void Reinicia();

private:
    dal::Connection* fConnexio = nullptr;
    dal::Transaction* fTransaccio = nullptr;
    std::unique_ptr<dal::Transaction> fPropia;
    qint64 fFiles = 0;
};

// The engines' answers a writer reacts to.
bool EsClauRepetidaBD(const dal::DbError& parError, dal::Engine parMotor);
bool EsBloqueigBD(const dal::DbError& parError);
// The engine rolled the whole transaction back (a deadlock on MySQL/MariaDB): nothing more may
// run in it.
bool TransaccioDesfetaBD(const dal::DbError& parError, dal::Engine parMotor);
// Throws Exception with the message of a failed statement.
[[noreturn]] void LlencaErrorBD(const QString& parSQL, const dal::DbError& parError);
