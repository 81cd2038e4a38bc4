#pragma once
// A journey's hands on the touch sale window: its panels' buttons and its keypad.
#include <QString>

class TVQTPT;
class tTPTPaintBox;

namespace journey {

// Touches the k-th button of a touch window's panel page (buttons run along the rows); with
// pagament, of the waiters' panel while it shows the payment means (laid out in its second rows
// and columns).
void TocaBoto(tTPTPaintBox* panell, int k, bool pagament = false);
// Types a number on the touch window's keypad.
void TeclejaTPT(TVQTPT* f, const QString& numero);

}  // namespace journey
