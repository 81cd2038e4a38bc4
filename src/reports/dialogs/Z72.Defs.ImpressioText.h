#pragma once
// A rich-text document (a help chapter, a page of text) printed as a report document: each page of the
// text, laid out once for the printer's page, is one page of the report, so that it goes through the
// print queue, the printer's settings and the export destinations as every report does.
#include <QSizeF>
#include <QString>

#include <memory>

class QTextDocument;
class tLLDocument;
class tZ72Printer;

// The report document of the text laid out on pages of parMidaPlanaCm (width, height of the printable
// area, in centimetres), described as parDescripcio. The text is drawn now; the document needs nothing of
// it afterwards.
std::unique_ptr<tLLDocument> DocumentDeText(const QTextDocument& parText, const QString& parDescripcio, QSizeF parMidaPlanaCm);

// The text to the print queue on a copy of the printer, laid out for its page; the job runs in the open
// company's context in this thread (behind the progress window). False (nothing queued) without a queue
// or an open company.
bool ImprimeixTextACua(const QTextDocument& parText, const QString& parDescripcio, tZ72Printer& parImpressora);
