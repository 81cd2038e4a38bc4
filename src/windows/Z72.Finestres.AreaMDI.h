#pragma once
// The MDI area's children kept within it.
class QMdiArea;

// Keeps the area's children within it once it has shrunk (a status bar came in below it, the
// window got smaller): a child past its edges moves in and gives way in size, so its bar of
// buttons stays in view. Maximised and minimised children follow the area by themselves.
void EncabeixFillesALArea(QMdiArea* parArea);
