#pragma once

class QWidget;

// The demo gallery's page of the sprite zone, page control, description panel, plain grid,
// two-font tree, rich-text editor, separator band and memo, each with sample data.
QWidget* CreaPaginaDemoPanells(QWidget* parent);
