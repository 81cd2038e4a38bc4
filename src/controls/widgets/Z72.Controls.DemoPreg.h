#pragma once

class QWidget;

// The demo gallery's page of field prompts: a column of the usual question types (year, month,
// series, payment terms, postal code, customer, article...) with sample values.
QWidget* CreaPaginaDemoPreg(QWidget* parent);
