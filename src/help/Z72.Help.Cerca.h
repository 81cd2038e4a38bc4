#pragma once
// The help file's word search and the chapter of a topic, on the bytes of the help file's own
// entries: the word index "zoom_index.js", the page list "zoom_pageinfo.js" and the contents page.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Trims the word list, takes the text up to the first blank as the word and leaves the rest;
// true when the word is not empty.
bool TreuParaula(QString& parLlista, QString& parParaula);

// The page numbers of a word in the word index (whole word, compared in upper case); true when
// there is at least one.
bool BuscaParaulaIndex(const QByteArray& parIndex, const QString& parParaula, QStringList& parResultats);

// The results page for the pages found (the titles that hold the word first).
QString PaginaResultatsCerca(const QByteArray& parPageInfo, const QString& parParaula, const QStringList& parResultats);

// The indentation bands of the contents page: 1 for 10-16, 2 for 23-29, 3 for 35-41, 4 for 48-54,
// 5 for 61-67; 0 for any other value.
int NivellIndentacio(const QString& parIndentacio);

// The chapter list of the contents page ("s" + part, "." + each level, "-" + page) and the key of
// the entry whose page is parPaginaActual (empty when none).
QStringList LlistaCapitols(const QByteArray& parContingut, const QString& parPaginaActual, QString& parClauActual);

// The pages, in contents order, of the chapter that holds parPaginaActual (five-digit texts);
// empty when the topic is not in the contents page.
QStringList PaginesCapitol(const QByteArray& parContingut, const QString& parPaginaActual);
