#pragma once
#include "Z72.Util.System.h"

class QRect;
class QWidget;
class tZ72Label;
class tZ72Marc;

// Helpers shared by the pages of the controls demo.

// The colours of the demo's frames.
inline constexpr TColor kColorDemoBlau = 0x00A05000u;
inline constexpr TColor kColorDemoVerd = 0x00208020u;
inline constexpr TColor kColorDemoGranat = 0x00202090u;

// A frame with its caption in the given colour, placed at geometria.
tZ72Marc* MarcDemo(QWidget* pare, const QString& caption, TColor color, const QRect& geometria);

// A label showing text at (x, y).
tZ72Label* EtiquetaDemo(QWidget* pare, const QString& text, int x, int y);
