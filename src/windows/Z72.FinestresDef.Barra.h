#pragma once

class QWidget;

// The window whose button bar serves the questions on parPanelPare: the nearest window with a bar that
// holds the panel (a report group inside the main window's MDI area is such a window, not the main
// window), else the panel's top-level window. The bar's buttons are looked for in it alone: another
// window of the MDI area has buttons of the same names.
QWidget* FinestraBarraPreguntes(QWidget* parPanelPare);
