#include "Z72.Controls.Format.h"

void FormataTextSegonsTipus(tZ72TipusDada kind, const QString& text, int width, QString& result,
                            bool padDecimals, bool thousands, int decimals)
{
    result = text;  // filled in by the formatting rules
}
