#pragma once
// The accounting balances page of a party with a sub-account (the customers' and the suppliers'):
// the sub-account's opening and its debit, credit and balance month by month from the accounting
// year's first month, for the year before (left) and the open year (right), read from the
// accounting program's databases the party's series reads, with the years' totals (red when
// negative). Each window gives its texts, its columns and which databases a series reads.
#include <QColor>
#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QWidget;
class tZ72DadesDeThread;
class tZ72StringGrid;
namespace dal {
class Connection;
}

namespace kdtercers {

// The text ids of the page.
struct tKDTextsSaldos {
    int Mes, Deure, Haver, Saldo, Total, Obertura, Subcompte;
};

// The page's labels and grid, as the window keeps them.
struct tKDPaginaSaldos {
    QLabel* Titol = nullptr;
    QLabel* TitolAnterior = nullptr;
    QLabel* TitolActual = nullptr;
    tZ72StringGrid* Grid = nullptr;
    QList<QLabel*> Totals;  // debit, credit and difference of the year before, then of the open year
};

// Builds the page: the grid 954 wide with its title row and 13 rows (parFilaMesAlta: a pixel more
// a row), the month column in the program's fixed font when parLletraMes.
tKDPaginaSaldos ConstrueixPaginaSaldos(QWidget* parPagina, const tKDTextsSaldos& parTextos, bool parFilaMesAlta, bool parLletraMes);

// Empties the page.
void BuidaSaldos(const tKDPaginaSaldos& parPagina);

// The accounting connections of the open year and the year before, by group of series ('A', 'B',
// 'N'), opened when first needed and kept until closed; the first month of the accounting year.
class tKDConnexionsConta {
public:
    // The pair of a group (null for any other group).
    std::unique_ptr<dal::Connection>* Actual(char parGrup);
    std::unique_ptr<dal::Connection>* Anterior(char parGrup);
    void Tanca();
    int MesInicial = 0;

private:
    std::unique_ptr<dal::Connection> fA, fB, fN, fAntA, fAntB, fAntN;
};

// Fills the page for the party's series and sub-account in the company's fiscal year (I_EJERCIC,
// else the thread's): parGrup, the group of databases the series reads (0 reads none: the page
// stays empty but for the months). parTotalsZeroEnBlanc: a total of 0 is shown blank (else as
// 0,00). parColorText, the window's text colour (for the totals that are not negative).
void OmpleSaldos(const tKDPaginaSaldos& parPagina, tKDConnexionsConta& parConnexions, const tKDTextsSaldos& parTextos,
                 tZ72DadesDeThread& parThread, const QString& parSerie, const QString& parSubcompte, char parGrup,
                 bool parTotalsZeroEnBlanc, const QColor& parColorText);

}  // namespace kdtercers
