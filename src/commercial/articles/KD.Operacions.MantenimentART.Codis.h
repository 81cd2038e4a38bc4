#pragma once
#include <QString>

// Checks of what a user types as an article code, a barcode, a supplier reference or an
// additional code; the article window and the points of sale share them.

// An EAN-8 or EAN-13 typed with "*" in place of its check digit comes back with the digit
// (GS1: weights 1 and 3 from the left of the 13-position right-aligned code, non-digits count
// 0); any other text comes back unchanged.
QString CompletaDigitControlEAN(const QString& parCodi);

// Whether a typed code may not be used as the field parCamp ("A_CODIGO", "A_REF_PROV" or
// "D_CODADI") of the article parArticle: it names another article, or another kind of
// identifier of the same article. With parMostraMissatges a clash is also shown to the user.
bool CodiArticleDuplicat(const QString& parCodiTeclejat, const QString& parArticle, const QString& parCamp,
                         bool parMostraMissatges);
