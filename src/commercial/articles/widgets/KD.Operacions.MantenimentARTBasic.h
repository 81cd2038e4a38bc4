#pragma once
#include <QString>

// Operation code of the articles window (rights, caption, help).
inline constexpr int OperacioArticles = 21016;

// Opens the article window (TKDARMF) inside the main window (or brings the open one forward); with a
// code, on that article.
void MostraFinestraArticles(const QString& parCodi = QString());
