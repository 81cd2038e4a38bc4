#pragma once
// The working table "EXTRAS": the values of the user fields of document lines (the KDLIN
// columns after its own ones) kept per delivery note, or per source document, while a document
// is edited or built from other documents.
#include <QString>

#include <memory>

class LocalConnection;
class MemoryTable;
class tKDFila;
class tZ72DadesDeThread;

// Frees any previous table and connection; creates "EXTRAS" (keys L_CANAL, L_NUM_DOC and the
// field L_NUM_ALB per document, or the key L_NUM_ALB alone per delivery note, then every user
// field of KDLIN) when KDLIN has user fields, else leaves both empty.
void CreaTaulaExtras(MemoryTable*& parTaula, std::unique_ptr<LocalConnection>& parConnexio, bool parPerDocument,
                     tZ72DadesDeThread* parThread);
// Writes the user-field values of the source row into the target table: mode 0 a document line
// into a per-delivery-note table, 1 into a per-document table, 2 a per-document row into a
// document's per-delivery-note table. True when a user field got a non-empty value; no target: false.
bool GuardaValorsCampsAfegits(const QString& parCanalDesti, const tKDFila& parFont, MemoryTable* parDesti, int parMode);
