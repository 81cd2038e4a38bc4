#pragma once
// What completing a typed line reads and decides, shared by the document window's line engine and
// the work-order line engine, without widgets: the batches of an article in stock and the split of
// a quantity over them (oldest first), the article's extra description lines, the components of a
// recipe article, whether rows under a recipe head are its components, the stock check of the
// components, and the levy totals of a group of lines. Every value reaches the statements bound.
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace dal {
class Connection;
}

namespace kdvecl {

// --- Batches --------------------------------------------------------------------------------------
struct tKDPartidaExistencies {
    QString Partida;
    QDate Data;
    Money Existencies;
    Money PerCaixa;  // the article's units per box (A_CAMPVAR2)
};
// The batches of an article with stock, oldest first.
QList<tKDPartidaExistencies> LlegeixPartidesAmbExistencies(dal::Connection& parConnexio, const QString& parCodi);
// One piece of a split: the batch (index into the batches, -1 when they ran out) and its quantity.
struct tKDTrosPartida {
    int Partida = -1;
    Money Quantitat;
};
// Splits a quantity over the batches in order: each takes what it holds while the quantity left
// is larger; the rest goes to the next, and what no batch holds is a last piece without batch.
QList<tKDTrosPartida> RepartimentPerPartides(Money parQuantitat, const QList<tKDPartidaExistencies>& parPartides);

// --- Extra description lines ---------------------------------------------------------------------
// The extra description texts of an article as rows: each text padded to 30 characters; with long
// descriptions two texts a row (the second as it is).
QStringList LlegeixDescripcionsArticle(dal::Connection& parConnexio, const QString& parCodi, bool parLlarga);

// --- Recipes --------------------------------------------------------------------------------------
// An article that unfolds into its recipe: located "00000" or "00 00" and marked A_ESCAND "S".
bool EsArticleAmbEscandall(const tZ72Opcions& parArticle);
struct tKDComponentEscandall {
    QString Codi, Descripcio, Referencia;
    QString Formula;     // the section's quantity formula of the side (empty when none)
    int TipusIva = 0, Seccio = 0;
    Money Quantitat;     // per unit of the recipe
};
// The components of a recipe in line order (parVenda: the sales formula of the section, else the
// purchase one).
QList<tKDComponentEscandall> LlegeixComponentsEscandall(dal::Connection& parConnexio, const QString& parCodi,
                                                        bool parVenda);
// The codes of the rows from below a recipe head follow its components one by one from the first
// (every row matched before the components run out).
bool CodisSegueixenEscandall(dal::Connection& parConnexio, const QString& parCodiCompost,
                             const QStringList& parCodisFiles);

// The stock of the components written so far: 39861 when one lacks stock for the quantities
// added, else 39862 when one falls under its minimum, else 0. A lack of stock found decides the
// message whatever later components show.
class tKDControlStockComponents {
public:
    // parArticle: the component's values (A_EXISTEN, A_SAL_PEND, A_STK_MIN).
    void Afegeix(const QString& parCodi, Money parQuantitat, const tZ72Opcions& parArticle);
    int Missatge() const { return fMissatge; }

private:
    QList<std::pair<QString, Money>> fAfegit;
    int fMissatge = 0;
};

// --- Levy lines -----------------------------------------------------------------------------------
// The levy totals of one group of lines: per VAT type 0 to 3 the levy amount and quantity, and the
// green-dot amount; each product rounded to the price decimals as it is added.
struct tKDTotalsTaxes {
    std::array<Money, 4> Import{}, Quantitat{};
    std::array<bool, 4> Usat{};
    Money PuntVerd;
    bool HiHaTaxa() const { return Usat[0] || Usat[1] || Usat[2] || Usat[3]; }
    bool Buit() const { return !HiHaTaxa() && PuntVerd.isZero(); }
    // False (nothing added) for an amount of 0 or a type outside 0 to 3.
    bool AfegeixTaxa(int parTipusIva, Money parQuantitat, Money parPerUnitat, int parDecimalsPreu);
    void AfegeixPuntVerd(Money parQuantitat, Money parPerUnitat, int parDecimalsPreu);
};
// The quantity and price of the lines that charge a levy total for a quantity exactly: one line
// of the whole quantity at the total over the quantity (the price decimals) when that gives the
// total back; else that price for all units but one and the last unit at what is left (2.00 over
// 15 units: 14 at 0.13 and 1 at 0.18, never 15 at 0.13 = 1.95). A quantity of 1 or less, or 0,
// is one line at the total over it (the total itself for 0).
struct tKDLiniaTaxa {
    Money Quantitat, Preu;
};
QList<tKDLiniaTaxa> LiniesTaxaExactes(Money parTotal, Money parQuantitat, int parDecimalsPreu);

}  // namespace kdvecl
