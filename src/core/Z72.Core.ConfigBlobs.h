#pragma once
#include <QString>
#include <memory>

class QBuffer;
class QDomDocument;
class QIODevice;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// Settings kept in the database as small documents, one row per identifier (and per user for the
// personal scopes): window layouts, grid columns, last answers of dialogs, predefined values, the
// structure of user fields. Rows are C_IDENT (20 characters), C_USUARIO (10) and C_DATOS (memo).
//
// Scope: 0 none; 1 CONFIG of the common database, shared; 2 the same, per user; 3 the company
// table (module code + "CNF"), shared; 4 the same, per user; any other value as 0.
//
// A context of nullptr means the main thread's. Identifiers and user codes are always bound as
// parameters, so any text (a quote included) is only a value. Reads never raise: missing,
// damaged or unreadable data answers false. Failures of writes and deletes raise Exception.
//
// The memo keeps the bytes as given (a binary blob on MySQL, ISO-8859-1 text on Firebird, one
// character per byte), so an ISO-8859-1 document reads as itself and a stream byte for byte.

// Whether the scope keeps one row per user (2 and 4).
bool EsAmbitUsuari(quint8 parAmbit);

// The connection and table of a scope in a context; nullptr and an empty name for scope 0 and
// unknown scopes.
void ConnexioTaulaConfiguracio(quint8 parAmbit, dal::Connection*& parConnexio, QString& parNomTaula,
                               tZ72DadesDeThread* parDadesDeThread);

// Reads the row as an XML document; true and a new document when the row exists, is not empty and
// parses. Documents holding a document type declaration are refused (never expanded or fetched).
bool LlegeixConfiguracioXML(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                            tZ72DadesDeThread* parDadesDeThread, std::unique_ptr<QDomDocument>& parDocument);
// Reads the row as raw bytes into a new memory stream (given whenever the scope has a connection,
// left at position 0); true when the row exists and is not empty.
bool LlegeixConfiguracioStream(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                               tZ72DadesDeThread* parDadesDeThread, std::unique_ptr<QBuffer>& parStream);
// Stores the document (ISO-8859-1, indented by eight blanks) in the row, creating it when missing;
// nothing when the connection is not open.
void GravaConfiguracioXML(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                          tZ72DadesDeThread* parDadesDeThread, const QDomDocument& parDocument);
// The same with every byte of the stream, from its start.
void GravaConfiguracioStream(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                             tZ72DadesDeThread* parDadesDeThread, QIODevice& parStream);
// Deletes the row.
void EsborraConfiguracio(quint8 parAmbit, const QString& parIdent, const QString& parUsuari,
                         tZ72DadesDeThread* parDadesDeThread);

// Gives a document the declaration every settings document carries: XML 1.0, ISO-8859-1.
void PreparaDocumentXML(QDomDocument& parDocument);
// The name of the document's root element and the text of its child VERSION; empty when absent.
void DonaArrelIVersioXML(const QDomDocument& parDocument, QString& parArrel, QString& parVersio);
