#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <array>
#include <memory>

namespace dal {
class Connection;
class Transaction;
}
class tZ72DadesDeThread;

// Cost and the three sale prices of one article, in this order.
enum tESMFPreus { pCost = 0, pVenda1 = 1, pVenda2 = 2, pVenda3 = 3 };
using tESMFArrayPreus = std::array<Money, 4>;

// Recipe lines are read this many levels below an article at most: a composite whose lines would
// lie deeper is valued at its card prices.
inline constexpr int NivellsMaximsEscandall = 9;

// Whether a location marks an article priced by its recipe ("00000" or "00 00").
bool EsUbicacioPreuPerEscandall(const QString& parUbicacio);

// The cost and sale prices of an article through its recipe tree. An article that is not priced
// by its recipe, or has no lines, gives its card prices. Otherwise each line adds the amount of
// its quantity, waste and the component's unit price: a component priced by its recipe is valued
// from its own lines (recursively; its sale prices only with parActualitzarPreusVenda), any other
// at its card prices. Every line counts, identical ones too. Lines are read nine levels down at
// most, and a component already being valued further up (a recipe that contains itself) is taken
// at its card prices. Codes are bound parameters.
tESMFArrayPreus BuscaCostiPreusVenda(dal::Connection& parConnexio, tZ72DadesDeThread* parThread,
                                     const QString& parArticle, const QString& parUbicacio,
                                     const tESMFArrayPreus& parPreusFitxa, bool parActualitzarPreusVenda = true);

// The same valuation for many articles in a row (the lines of one recipe): the recipe lines read
// and the composites valued are kept between calls, so that a shared component is read once.
class tKDValoracioEscandall {
public:
    tKDValoracioEscandall(dal::Connection& parConnexio, tZ72DadesDeThread* parThread, bool parActualitzarPreusVenda);
    ~tKDValoracioEscandall();
    tKDValoracioEscandall(const tKDValoracioEscandall&) = delete;
    tKDValoracioEscandall& operator=(const tKDValoracioEscandall&) = delete;
    tESMFArrayPreus Valora(const QString& parArticle, const QString& parUbicacio, const tESMFArrayPreus& parPreusFitxa);

private:
    struct Estat;
    std::unique_ptr<Estat> fEstat;
};

// The answers of the recipe price update.
struct tKDActualitzacioPreusEscandalls {
    bool PreuCompra = false;   // purchase price and, for articles priced by recipe, average cost
    bool PreusVenda = true;    // the three sale prices
    int Nivells = 2;           // levels of nesting settled (2..9)
};

// What a run of the recipe price update did.
struct tKDResultatActualitzacioPreus {
    bool Correcte = false;
    int ArticlesActualitzats = 0;  // composites whose stored prices changed
    QString Error;                 // the engine's message when it failed
};

// Recalculates the prices of every composite article (A_ESCAND "S") that has recipe lines from
// its recipe, settling parOpcions.Nivells levels of nesting: each level values the composites
// from their components' prices of the level before, as the roll-up does (a component with lines
// that is priced by recipe counts its recipe value, any other its card price, which this run
// updates when it is itself a composite it writes); a composite met again on its own path counts
// its card price, so a recipe that contains itself gets what the roll-up shows for it before the
// run. A price is written when the article is stock
// controlled or that price is not 0; the average cost only for articles priced by recipe.
// Composites without lines are left unchanged. Everything is written in one transaction: on a
// failure nothing is kept and the result says why.
tKDResultatActualitzacioPreus ActualitzaPreusEscandalls(dal::Connection& parConnexio, tZ72DadesDeThread* parThread,
                                                        const tKDActualitzacioPreusEscandalls& parOpcions);

// Whether the recipe-quantity four-decimal marker "KDESC4DEC.TXT" exists in the install root.
bool MarcaQuatreDecimalsEscandall();
