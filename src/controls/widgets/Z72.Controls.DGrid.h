#pragma once
#include <QWidget>
#include <memory>

class QAbstractItemModel;
class QTableView;
namespace dal {
class Connection;
class Query;
}

// A plain read-only grid on a query: a panel holding a standard table view, the data source
// that feeds it and the query it reads. The search window lists its rows in it instead of the
// framework grid when the program is started with "/DBGRIDVCL".
class tZ72DGrid : public QWidget {
    Q_OBJECT
public:
    explicit tZ72DGrid(QWidget* parent = nullptr);
    ~tZ72DGrid() override;

    // The connection the query reads from; the query is made anew (closed) on it. Null: none.
    void SetConnexio(dal::Connection* parConnexio);
    // The control's query, null until it has a connection.
    dal::Query* Query() const { return fQuery.get(); }
    // Whether the query is open and its rows are shown; opening reads the rows as the grid
    // scrolls to them. A failed open leaves it closed (the query's LastError says why).
    bool Active() const { return fActiu; }
    void SetActive(bool valor);

    QTableView* VCLDBGrid = nullptr;
    QAbstractItemModel* DataSource() const;
    // The sort state text of the search window, kept as given.
    QString ColumnesOrdenades;

private:
    class FontDades;
    std::unique_ptr<dal::Query> fQuery;
    FontDades* fDataSource = nullptr;
    bool fActiu = false;
};
