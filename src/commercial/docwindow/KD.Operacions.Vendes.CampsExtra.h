#pragma once
// The user-defined fields of a stored document's lines, as the line extra-field dialog edits
// them: read into a working table "EXTRAS" (its first field L_NUM_ALB, then one field per extra
// field of KDLIN in the layout's order) and written back into the lines (no widgets).
#include <QString>
#include <QStringList>
#include <memory>

class LocalConnection;
class MemoryTable;
class tZ72DadesDeThread;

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
