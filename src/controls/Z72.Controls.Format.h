#pragma once
#include "Z72.Core.TipusDada.h"

#include <QString>

// Turns a value typed or stored as text into the text shown for its data kind, the way the
// edits, grids and reports show it. width is the field's maximum length (0: no limit).
void FormataTextSegonsTipus(tZ72TipusDada kind, const QString& text, int width, QString& result,
                            bool padDecimals, bool thousands, int decimals);
