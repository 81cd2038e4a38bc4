#pragma once
#include "Z72.Core.Dictionary.h"

// The company fields' activation and validation callbacks and the tables' new-record values.
// They read settings and rights through the main thread context, may show a message (never in
// expression mode), and in expression mode answer an SQL condition: "&" stands for the column,
// "{SUBSTRING(...)}", "{LTRIM(...)}", "{RTRIM(...)}" and "{LENGTH(...)}" are the data layer's.

// Attaches every callback to its fields, and the new-record values to their tables, by name.
void AfegeixCallbacksTaulesEmpresa(tZ72DefTaules& taules);

// The callbacks by name, for the dictionary and for the tests.
tZ72ActivaEvent DonaCallbackActivacio(const QString& nom);
tZ72ValidaEvent DonaCallbackValidacio(const QString& nom);
tZ72CalculaCampsPerDefecte DonaCallbackDefectes(const QString& nomTaula);

// Support routines of the activation family (record names and values in parallel).
bool HiHaProveidorsCompartits();
bool PreuDivisaActiu(const QStringList& noms, const QVariantList& valors);
bool EsArticleDeSeccioAmbPreu(const QStringList& noms, const QVariantList& valors);
QString DonaValorCodiArticle(const QStringList& noms, const QVariantList& valors);
