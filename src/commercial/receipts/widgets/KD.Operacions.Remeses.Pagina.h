#pragma once
// The remittances page the collections and the payments windows share: a bold title over a
// grid of every open receipt of their side, listed by remittance code and due date, its code
// edited in place; F2 opens the active row's receipts on the data page, F3 searches the rows.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;
class tZ72DBGrid;

// What one side's page is made of: its texts, its table and the fields of each column.
struct tKDDefinicioRemeses {
    struct tText {
        int Id = 0;
        const char* Defecte = "";
    };
    // The title over the grid, its object name and the colour (BGR) of the title and the grid.
    tText Titol = {};
    QString NomTitol = {};
    int Color = 0;
    // The receipts table and its key.
    QString Taula = {};
    QString Claus = {};
    // One field a column; the first nine are shown: code, series, document number, document date,
    // receipt, due date, party, name and amount. A field beginning "*" is calculated.
    QStringList Camps = {};
    // The titles of the nine shown columns.
    tText Titols[9] = {};
    // The widths, in characters, of the receipt and the party columns.
    int LongitudRebut = 0;
    int LongitudTercer = 0;
    // The amount column: its length in characters and decimals (null: the grid's own), whether
    // it is shown with its thousands, and a fixed width in pixels (0: from its length).
    QVariant LongitudImport = {};
    QVariant DecimalsImport = {};
    bool ImportFormatat = false;
    int AmpladaImport = 0;
    // The field of the amount settled (collected or paid): receipts with some settled are left out.
    QString CampLiquidat = {};
    // The default of the series shown for advances (the language text 41556).
    const char* TextAnticip = "";
    // The column of the date of the receipts' key and of the party.
    int ColumnaDataClau = 3;
    int ColumnaTercer = 10;
};

// A text of a page: its id in the language catalogue and the Spanish text when it has none.
constexpr tKDDefinicioRemeses::tText TextRemeses(int parId, const char* parDefecte) { return {parId, parDefecte}; }

// Lays the title and the grid out on the page and gives the grid its columns, its calculated
// series ("*" shown as the advances text) and party ("_" in front as "-"), its filter of open
// receipts and its search. parPotModificar says whether the code column is edited in place;
// parCellaCanviada runs when the active cell changes.
tZ72DBGrid* CreaGridRemeses(QWidget* parPagina, const tKDDefinicioRemeses& parDefinicio,
                            std::function<bool()> parPotModificar, std::function<void()> parCellaCanviada);

// The first time the page is entered: the grid read from the company, ordered by code and due
// date. False, doing nothing, when it is already read or no company is open.
bool ObreGridRemeses(tZ72DBGrid* parGrid, const tKDDefinicioRemeses& parDefinicio);

// Reads the grid again from its start (a treatment may have taken rows out of it); false when it
// was not read yet.
bool RellegeixGridRemeses(tZ72DBGrid* parGrid);

// The key of the active row as the data page takes it: series, document number and date, or for
// an advance "*", the party and the date. Empty when there is no row or it has no document.
QStringList ClauRemesaActiva(const tZ72DBGrid* parGrid, const tKDDefinicioRemeses& parDefinicio);

// F3 on the page: ends the search under way, or starts one over the rows when there are any;
// parTitol is the text id of the search window's caption, parIcona its icon.
void CommutaCercaRemeses(tZ72DBGrid* parGrid, int parTitol, int parIcona);
