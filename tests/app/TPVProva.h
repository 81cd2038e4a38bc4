#pragma once
// A journey's hands on the keyboard sale window.

class TVQTPV;

namespace journey {

// The sale window's cursor on the code cell of the grid's row parRow, where it goes after the last
// cell of the line above, and the window's position with it. The window's buttons answer that
// position: a click on one gives the grid the focus again, and the window then follows the grid's
// cursor.
void ToTheCodeCell(TVQTPV* f, int parRow);

}  // namespace journey
