#pragma once
// The hint texts as pages: plain hints (lines with a few simple tags), rich hints ("+*", ready
// HTML) and help hints ("++", a section of the help file).
#include <QByteArray>
#include <QString>

// Removes the simple tags (<B>, <U>, <S>, <I>, <BR>, <BR/>, <BR /> and their closings, in both cases).
QString TreuEtiquetesHint(const QString& parText);

// The page shown for a hint text and the widest line in pixels (plain hints only). In plain
// hints every character but the simple tags is written as text, so "<" or "&" show as typed.
QString PreparaHtmlHint(const QString& parText, int* parAmpladaMaxima = nullptr);

// The section of a topic page that documents context parContext, as a help hint ("++" + HTML);
// empty when the page has no anchor for it.
QString SeccioHelpHint(const QByteArray& parPagina, int parContext);
// The same read from the help file.
QString DonaHtmlHelpHint(int parContext);
