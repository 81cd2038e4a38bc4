#pragma once
// What the designer moves in and out: report items through the clipboard format of our own, whole
// documents as ".docifr" files, and the letterhead masters.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class tLLBanda;
class tLLComponent;
class tLLDocument;
class tLLfItem;

// The clipboard format of copied report items (the text form of a band holding them).
inline constexpr const char* kFormatPortapapersLL = "application/x-quorva-ll-z72-fmt";
inline constexpr const char* kNomFormatPortapapersLL = "LL.Z72.FMT";
// The largest payload a paste reads.
inline constexpr qsizetype kMidaMaximaPortapapersLL = 8 * 1024 * 1024;

// The text of copied objects: "object tLLBanda", each selected item or band in its text form, "end".
QByteArray CopiaObjectesText(const QList<tLLComponent*>& parObjectes);

// Reads a pasted payload into the band. Only printable items (formula, label, line, shape,
// picture, barcode, chart) with known properties and values are taken, all or none; any other
// payload (too big, not text, other classes, nested objects) leaves the band as it was and
// answers false with the reason. parNous receives the new items.
bool EnganxaObjectesText(const QByteArray& parText, tLLBanda& parBanda, QList<tLLfItem*>& parNous, QString& parError);

// The file a save dialog's answer names: ".docifr" added when there is no extension.
QString NomFitxerExportacio(const QString& parNom, const QString& parExtensio = QStringLiteral("docifr"));
// Writes the whole document into the file; false with the reason when it cannot.
bool ExportaDocument(tLLDocument& parDocument, const QString& parFitxer, QString& parError);

// Reads a document file into a scratch document first (with the letterheads given, or none in
// letterhead mode), then, only when the whole file was read, puts its parts into the document:
// replacing them (an ordinary document) or after them (letterhead mode). A failed read leaves the
// document as it was.
bool ImportaDocument(tLLDocument& parDocument, const QByteArray& parText, bool parModeMembrete, const QByteArray* parMembretesLlistes,
                     const QByteArray* parMembretesTextes, QString& parError);
