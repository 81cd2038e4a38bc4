#pragma once
// A journey's hands on the touch sale window: its panels' buttons and its keypad.
#include <QString>

class TVQTPT;
class tTPTPaintBox;

namespace journey {

// Touches the k-th button of a touch window's panel page (buttons run along the rows).
void TocaBoto(tTPTPaintBox* panell, int k);
// Types a number on the touch window's keypad.
void TeclejaTPT(TVQTPT* f, const QString& numero);

}  // namespace journey
