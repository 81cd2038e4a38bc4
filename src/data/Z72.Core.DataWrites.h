#pragma once
#include <QtGlobal>

namespace dal {

// How many transactions that wrote something (any statement but a SELECT or WITH reading rows) this
// thread has committed, on any connection. A step that reads it before and after knows whether it
// made part of its work permanent: one that did not can be run again after a lost connection, since
// the server rolled back whatever its lost transaction had written.
qint64 CommittedWrites();

}  // namespace dal
