#pragma once

class QWidget;

// The memo editor's page of the controls demo: gutter, word wrap, completion and auto-change on.
QWidget* CreaPaginaDemoMemo(QWidget* parent);
