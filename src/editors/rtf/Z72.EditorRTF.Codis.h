#pragma once
// Code page 1252 of RTF streams, both ways; the destinations a reading skips.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>

// The character of a byte in the stream's code page (1252; other code pages are read as 1252).
QChar CaracterCodiPagina(const QByteArray& parCodiPagina, quint8 parByte);
// The byte of a character in code page 1252, or -1 when it has none.
int CodiCp1252(QChar parC);
// Whether a control word begins a destination that reading an RTF stream skips whole (with or
// without "\*"): the document reader and the plain-text reading of the search alike.
bool EsDestiSaltatRTF(QByteArrayView parParaula);
// Whether a control word after "\*" names a destination the readings know (and read), where any
// other "\*" destination is skipped whole.
bool EsDestiConegutRTF(QByteArrayView parParaula);
