#pragma once

class QWidget;

// The demo gallery's page of the string grid: sample document lines with code, description,
// quantity, price, amount, a drop-down list column and a marker column, editable in place.
QWidget* CreaPaginaDemoReixes(QWidget* parent);
