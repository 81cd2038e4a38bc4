#pragma once
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QHash>
#include <QString>
#include <QVariant>

class tZ72DadesDeThread;

// Special prices, quantity scales and the cost of recipe articles. Each lookup is one statement
// reading one row, the most specific match first; every value is bound. Statements run on the
// company connection of the context given (the main one where none is given).

// Side 1 sales (customer, with its group C_GRUPO in the party values), anything else purchases
// (supplier). The row is (ORDEN, Q_PRECIO, Q_DTO, Q_REF_PROV) of the best agreement: 1 the
// article and party, 2 the article and the customer's group, 3 the article's section (A_SECCION
// of the article values, -1 when null) and party, 4 the section and group; empty when special
// prices are off, the code is empty or "0", or nothing matches.
void BuscaPreuEspecial(const QString& codi, const QVariant& numClientProveidor, int costat, const tZ72Opcions& valorsArticle,
                       const tZ72Opcions& valorsClientProveidor, tZ72ArrayOfVariant& fila,
                       tZ72DadesDeThread* thread = nullptr);

// Sales only, with scales on: the row is (B_PRECIO, B_DTO, B_CANTIDAD) of the scale with the
// largest starting quantity not above |quantity|, for the tariff's level (4 reads as 1, 5 as 2) or
// for every level (0). hiHaBarems tells whether the article has scales at all.
void BuscaPreuBarem(const QString& codi, int costat, int tarifa, Money quantitat, bool& hiHaBarems,
                    tZ72ArrayOfVariant& fila, tZ72DadesDeThread* thread = nullptr);

// The value of one recipe line: (quantity + quantity x waste / 100) x price, rounded to the
// company's quantity decimals.
Money ValorComponentEscandall(int merma, Money preu, Money quantitat, tZ72DadesDeThread* thread = nullptr);

// Rolls a recipe's cost up through its components. An article is a recipe when its location is
// "00000" or "00 00" and it has recipe lines; any other article costs its purchase price. The
// article is level 0; a component recipe is expanded while its level is at most 9, so a recipe
// met at level 10 adds 0. Each article is read once per roll-up and the cost of each
// (article, level) is worked out once, so a deep recipe costs one pair of statements per
// distinct component, not per path.
class tKDCostEscandall {
public:
    explicit tKDCostEscandall(tZ72DadesDeThread* thread = nullptr);
    Money Cost(const QString& codi);
    // Adds the contributions of the recipe lines of an article found at the given level.
    void AcumulaValorsEscandall(int nivell, const QString& codi, Money& cost);
    // Statements run so far.
    int Sentencies() const { return fSentencies; }

private:
    struct Article {
        bool existeix = false;
        Money preuCompra;
        bool esEscandall = false;
        struct Linia {
            QString component;
            Money quantitat;
            int merma = 0;
        };
        QList<Linia> linies;
    };
    const Article& LlegeixArticle(const QString& codi);
    Money CostANivell(const QString& codi, int nivell);

    tZ72DadesDeThread* fThread;
    QHash<QString, Article> fArticles;
    QHash<QString, Money> fCostos;  // by level + code
    int fSentencies = 0;
};

Money CalculaCostEscandall(const QString& codi, tZ72DadesDeThread* thread = nullptr);
void AcumulaValorsEscandall(int nivell, const QString& codi, Money& cost, tZ72DadesDeThread* thread = nullptr);
