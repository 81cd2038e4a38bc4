#pragma once

class QWidget;

// A page of the controls demo: the drive lists, the folder tree and the state of the CD writer.
QWidget* CreaPaginaDemoUnitats(QWidget* parent);
