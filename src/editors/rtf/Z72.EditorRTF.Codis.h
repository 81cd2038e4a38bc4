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
// Whether the optional destination "\*" at parPos of the parN bytes of parIn names one the readings
// know (EsDestiConegutRTF of the control word after it, blanks and line ends between them skipped).
bool EsDestiOpcionalConegutRTF(const char* parIn, qsizetype parN, qsizetype parPos);

// A control word of an RTF stream: its letters and its numeric parameter (0 when it has none).
struct tRTFParaulaControl {
    QByteArrayView Nom;
    int Param = 0;
    bool TeParam = false;
};
// Reads the control word whose first letter is at parPos in the parN bytes of parIn: up to 32
// ASCII letters, an optional "-" and digits, and the one space that ends it; parPos is left after
// it. False (parPos unchanged) when the parameter has more than 10 digits or is beyond an int.
bool LlegeixParaulaControlRTF(const char* parIn, qsizetype parN, qsizetype& parPos, tRTFParaulaControl& parParaula);
