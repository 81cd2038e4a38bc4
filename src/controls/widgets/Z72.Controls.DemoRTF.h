#pragma once

class QWidget;

// The demo gallery's rich-text page: a letter with merge fields, a question, a table, a list, a
// link and a header with the page number, beside a preview of its first page and its field list.
QWidget* CreaPaginaDemoRTF(QWidget* parent);
