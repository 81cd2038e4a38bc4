#pragma once
#include <QtGlobal>

namespace dal {

class Connection;

// Statements kept prepared on a connection and used again, for code that runs the same texts
// over and over (a batch that builds a Query per row, an operation object per document).
//
// While a StatementReuse of a connection lives, every Query prepared on that connection takes
// its engine statement from the connection's cache when one of the same translated text lies
// there idle, and gives it back when it lets it go (a new text, Unprepare, its end). A statement
// is never shared: a second query of the same text while the first still holds it (a cursor open
// inside another's loop) prepares one of its own, and both go back to the cache afterwards.
//
// The cache holds at most kStatementCacheSize idle statements (the least recently used go first)
// and is emptied when the connection closes or opens again and before any DDL (CREATE, ALTER,
// DROP, RECREATE, ...) runs through the layer on it: Firebird refuses to change a table that an
// idle statement of the same attachment still uses, and MariaDB would have to prepare them again.
// Statements outlive transactions on both engines: a statement prepared in one transaction runs
// in any other of its connection. MariaDB's "Prepared statement needs to be re-prepared" (1615,
// a table changed by another connection) is answered by preparing the statement once more and
// running it again, cached or not.
// A StatementReuse must end before its connection object does.
class StatementReuse {
public:
    explicit StatementReuse(Connection& connection);
    ~StatementReuse();
    StatementReuse(const StatementReuse&) = delete;
    StatementReuse& operator=(const StatementReuse&) = delete;

private:
    Connection* fConnection;
};

inline constexpr int kStatementCacheSize = 96;

// Idle statements the connection's cache holds now.
int CachedStatements(const Connection& connection);
// How many times a query of the connection found its statement in the cache since it opened.
qint64 StatementCacheHits(const Connection& connection);

}  // namespace dal
