#pragma once
// The plain text of an RTF stream's body, for matching (a search through many texts): the text
// tZ72DocumentRTF::EscriuText gives after the stream is read into a document, found in one pass
// over the bytes with no text document built. Headers and footers, tables of fonts, colours,
// styles and lists, pictures and every skipped destination give no text, as with the reader.
#include <QByteArray>
#include <QString>

// What the one pass ended in.
enum tZ72ResultatTextPlaRTF {
    ttpText,        // the text is given
    ttpNoLlegible,  // the reader fails on this stream (no text, as a failed read gives none)
    ttpCalLector,   // the one pass cannot tell what the document would hold (a table in the body, a
                    // picture inside a field's result): read the stream into a document instead
};

// The body's plain text of an RTF stream into parText (emptied first; its memory is kept, for a
// run of texts).
tZ72ResultatTextPlaRTF TextPlaRTF(const QByteArray& parRTF, QString& parText);
