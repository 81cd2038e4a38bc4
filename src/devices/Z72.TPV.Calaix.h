#pragma once
#include <QString>

// What the sale displays show, in this order (written by the sale engine's display routine).
enum tTIpusMissatgeVisor { tmBuit, tmMissatgeEspera, tmLiniaArticle, tmTotal, tmTotaliCanvi };

// Opens the cash drawer: runs the drawer program named in the install root's
// "Z72EXECAJON.TXT" when there is one, then sends the drawer slot's access, start, pulse and end
// escapes (nothing while a printer document is open on the port layer).
void ObreCalaixCaixa();
// The drawer program name read so far ("-" for none, empty when not read yet); the next call
// reads the file again after OblidaProgramaCalaix.
QString ProgramaCalaix();
void OblidaProgramaCalaix();
