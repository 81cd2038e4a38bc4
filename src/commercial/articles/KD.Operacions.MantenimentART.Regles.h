#pragma once
#include <QString>

class tZ72DadesDeThread;
struct tKDOpcionsArticle;
namespace dal {
class Connection;
}

// Record rules of the article window that touch the database: whether a base code has size and
// colour variants, the copies made when a new article is typed over a shown one, and why an
// article cannot be deleted. Every value reaches the engine bound; every copy of one creation
// runs in one transaction.

// Whether other articles are size/colour variants of the code's base ("base size colour"):
// false for an empty code, with sizes and colours off, or for a base of 13 characters. The base
// itself is not counted, nor a longer code that merely starts with it ("AB" has no variant
// "ABC").
bool BaseTeVariantsTallaColor(dal::Connection& parConnexio, bool parTallesColors, const QString& parCodi);

// The first variant of parOrigen whose code under the new base parNou would be longer than an
// article code holds (13); empty when every variant fits.
QString VariantMassaLlarga(dal::Connection& parConnexio, const QString& parOrigen, const QString& parNou);

// What is copied to a new article from the one it was typed over, besides what the creation
// itself copies.
struct tKDCopiesArticle {
    bool Variants = false;        // every size/colour variant, rebased under the new code
    bool PreusEspecials = false;  // the special prices (KDAPE)
    bool Barems = false;          // the quantity scales (KDBAR)
    bool AlgunaCopia() const { return Variants || PreusEspecials || Barems; }
};

// Makes the copies asked for, in one transaction: everything or nothing. A variant is created
// as a size/colour child is: its own code and sort key, no supplier reference, the source's
// other data and descriptions, no stock (stock, movements of the year and of each month start
// at zero); its average cost is the purchase price unless the source keeps stock under stock
// control with an average cost. False with the reason (a variant code too long included,
// checked before anything is written).
bool CopiaArticlePerReferencia(tZ72DadesDeThread* parThread, const tKDOpcionsArticle& parOpcions, const QString& parOrigen,
                               const QString& parNou, const tKDCopiesArticle& parCopies, QString* parError = nullptr);

// Why an article whose delete the engine refused is still needed: the text id of the first of
// these that still uses it: a document line (33102), a promotion (33111), a recipe or set menu
// (33101), a mixture (33195), another article's data (33120), a register (33200); 33110 when
// none does. Each table is asked for one row.
int MotiuNoEsborratArticle(dal::Connection& parConnexio, const QString& parCodi);
