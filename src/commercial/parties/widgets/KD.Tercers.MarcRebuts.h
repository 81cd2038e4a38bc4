#pragma once
// What the receipts window of the customers and the payments window of the suppliers have alike:
// a page of one invoice's receipts (its header's editors, the grid of receipts and the user
// signed in) and a page of the unpaid receipts by remittance. Each window builds them and adds its
// own (the party's name, the totals, the reception of a purchase).

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QWidget;
class tZ72DBGrid;

namespace kdtercers {

struct tKDMarcRebuts {
    QTabWidget* PageControl = nullptr;
    // The page of one invoice's receipts.
    QWidget* Mant = nullptr;
    // The unpaid receipts by remittance, remittance codes edited in place.
    QWidget* PaginaRemeses = nullptr;
    tZ72DBGrid* DBGridRemeses = nullptr;
    // The header: the party's code, the series, the invoice's number, date, amount and payment term.
    QLineEdit* Codi = nullptr;
    QLineEdit* Serie = nullptr;
    QLineEdit* NumeroFactura = nullptr;
    QLineEdit* DataFactura = nullptr;
    QLineEdit* ImportFactura = nullptr;
    QLineEdit* FormaPagament = nullptr;
    QLabel* TitolFitxer = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* NomUsuari = nullptr;
};

}  // namespace kdtercers
