#pragma once
#include <QByteArray>
#include <optional>

namespace dal {

// The repair of a MySQL memo that a reader showed as single-byte text and a save wrote back as
// UTF-8, once or several times over ("Café" stored as the UTF-8 of "CafÃ©").
//
// The rule, one layer at a time: the stored bytes must be valid UTF-8 and hold a character beyond
// ASCII; every character of that text must be one byte of what the reader showed (Latin-1, which
// shows bytes 0x80-0x9F as control characters, or Windows-1252, which shows them as "€", "“" and
// the like); and those bytes, taken whole, must again be valid UTF-8. The layer is undone and the
// test repeated until it no longer holds. The result must be text: no control characters but tab,
// line feed and carriage return. Any character that is not part of a mis-read sequence (a lone
// "é", an "Ã" before a letter, "«", a character beyond the code page) fails the whole text, so a
// text is repaired only when all of it reads as a mis-read, never piece by piece.
//
// A text made only of ASCII and such pairs ("Ã©" and nothing else beyond ASCII) is byte for byte
// what a mis-read "é" leaves; the rule takes it as a mis-read.
//
// The repaired bytes (UTF-8), or nullopt when the memo is not such a text.
std::optional<QByteArray> UndoMisreadUtf8(const QByteArray& bytes);

}  // namespace dal
