#pragma once
// The user-defined fields of a stored document's lines, as the line extra-field dialog edits
// them: read into a working table "EXTRAS" (its first field L_NUM_ALB, then one field per extra
// field of KDLIN in the layout's order) and written back into the lines (no widgets).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class LocalConnection;
class MemoryTable;
class tZ72DadesDeThread;
namespace dal {
class Transaction;
}

// Which lines: a document of a channel, series and number; on an invoice each row of the table
// stands for the lines of one delivery note (0: lines typed on the invoice itself), on any other
// document the one row stands for every line.
struct tKDDocumentCampsExtra {
    QString Canal;
    QString Serie;
    qint64 NumDoc = 0;
    bool Factura = false;
};

struct tKDCampsExtraLinies {
    std::unique_ptr<LocalConnection> Connexio;
    MemoryTable* Taula = nullptr;  // owned by Connexio
    QStringList Camps;             // the extra fields, in the table's order
    tKDCampsExtraLinies();
    ~tKDCampsExtraLinies();
};

// Whether the lines table carries user-defined fields in this company.
bool HiHaCampsExtraLinies(tZ72DadesDeThread& parContext);

// Reads the values of the document's lines: one row per delivery note of an invoice (the values
// of its first line), one row for any other document. False, with the reason, when the lines
// cannot be read or the lines table has no user-defined fields.
bool CarregaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                             tKDCampsExtraLinies& parValors, QString* parError = nullptr);

// Writes each row's values into the lines it stands for, all rows in one transaction: a field is
// written when it holds a value or is a text field (a blank number or date leaves the lines'
// value as it is). False, with the engine's reason and nothing written, when a statement fails.
bool GravaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                           const tKDCampsExtraLinies& parValors, QString* parError = nullptr);

// One row of values held apart from a table: the lines of the delivery note NumAlb of an invoice
// (0: lines typed on the invoice itself), or every line of any other document; by field name.
struct tKDFilaCampsExtra {
    qint64 NumAlb = 0;
    QVariantMap Valors;
};

// The rows of a values table as CarregaCampsExtraLinies filled it (and the dialog edited it), held
// apart from the table: each row's number and its fields by name.
QList<tKDFilaCampsExtra> FilesCampsExtraLinies(const tKDCampsExtraLinies& parValors);
// Whether some row holds a value in some field (blank text, zero numbers and nulls are no value).
bool HiHaValorsCampsExtra(const QList<tKDFilaCampsExtra>& parFiles);

// Inside parT: the values the stored lines of the document hold now, as CarregaCampsExtraLinies
// reads them (one row per delivery note of an invoice, from its first line; one row for any other
// document); none when the lines have no user-defined fields, the document no lines, or the
// lines table lacks a field of the design. A save that writes the lines again takes them first.
QList<tKDFilaCampsExtra> LlegeixCampsExtraLinies(tZ72DadesDeThread& parContext, dal::Transaction& parT,
                                                 const tKDDocumentCampsExtra& parDocument);

// Inside parT: writes each row's values into the lines it stands for, under the same rule as
// GravaCampsExtraLinies. Throws Exception on a failing statement (the caller rolls back).
void EscriuCampsExtraLinies(tZ72DadesDeThread& parContext, dal::Transaction& parT,
                            const tKDDocumentCampsExtra& parDocument, const QList<tKDFilaCampsExtra>& parFiles);
