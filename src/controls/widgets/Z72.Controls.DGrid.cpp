/*
 * Shows a query's result in a read-only table, one whole row selected at a time. SetConnexio
 * builds the query on a connection, and SetActive(true) opens it, hands it to the model and loads
 * the first batch. From then on the view pulls further batches through canFetchMore and fetchMore,
 * moving the query's cursor forward. The widget owns the query while the model only borrows its
 * pointer, so the model has to drop it before the query is closed or destroyed.
 */
#include "Z72.Controls.DGrid.h"

#include "Z72.Core.Data.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kFilesPerLectura = 256;
}

// The data source: the rows of the open query, read in batches as the view asks for them.
class tZ72DGrid::FontDades : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Obre(dal::Query* query)
    {
        // The reset makes the view discard its old indexes and columns; only titles are read here,
        // so the row count starts at 0 until fetchMore runs.
        beginResetModel();
        fQuery = query;
        fFiles.clear();
        fTitols.clear();
        if (fQuery) {
            for (int i = 0; i < fQuery->FieldCount(); ++i)
                fTitols << fQuery->FieldName(i);
        }
        endResetModel();
    }

    void Tanca() { Obre(nullptr); }

    // Counts the rows read so far, not the query's total: a 600-row result reports 256, then 512,
    // then 600.
    int rowCount(const QModelIndex& pare = QModelIndex()) const override
    {
        return pare.isValid() ? 0 : int(fFiles.size());
    }
    int columnCount(const QModelIndex& pare = QModelIndex()) const override
    {
        return pare.isValid() ? 0 : int(fTitols.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const QVariantList& fila = fFiles.at(index.row());
        // A row with fewer values than there are titles gives an empty cell.
        return index.column() < fila.size() ? fila.at(index.column()) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < fTitols.size())
            return fTitols.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    bool canFetchMore(const QModelIndex& pare) const override
    {
        return !pare.isValid() && fQuery && fQuery->Active() && !fQuery->Eof();
    }

    void fetchMore(const QModelIndex& pare) override
    {
        if (!canFetchMore(pare))
            return;
        // Rows are gathered first because beginInsertRows needs the exact range before the list
        // grows.
        QList<QVariantList> noves;
        while (noves.size() < kFilesPerLectura && fQuery->Active() && !fQuery->Eof()) {
            noves.append(fQuery->Row());
            // The current row is already stored, so a failed advance ends the batch without losing
            // it.
            if (!fQuery->Next())
                break;
        }
        if (noves.isEmpty())
            return;
        // The last index is inclusive: 256 rows held and 10 new ones announce 256 to 265.
        beginInsertRows(QModelIndex(), int(fFiles.size()), int(fFiles.size() + noves.size() - 1));
        fFiles.append(noves);
        endInsertRows();
    }

private:
    dal::Query* fQuery = nullptr;
    QStringList fTitols;
    QList<QVariantList> fFiles;
};

tZ72DGrid::tZ72DGrid(QWidget* parent) : QWidget(parent)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    VCLDBGrid = new QTableView(this);
    capa->addWidget(VCLDBGrid);
    fDataSource = new FontDades(this);
    VCLDBGrid->setModel(fDataSource);
    // Titles, lines, whole-row selection always shown, clickable titles; no editing, no
    // indicator column, no column resizing; Tab moves between cells.
    VCLDBGrid->setShowGrid(true);
    VCLDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VCLDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    VCLDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    VCLDBGrid->setTabKeyNavigation(true);
    VCLDBGrid->verticalHeader()->hide();
    QHeaderView* titols = VCLDBGrid->horizontalHeader();
    titols->setSectionsClickable(true);
    titols->setHighlightSections(true);
    titols->setSectionResizeMode(QHeaderView::Fixed);
    QPalette pal = VCLDBGrid->palette();
    // Keeps the selected row in its normal colours while the window is inactive.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    VCLDBGrid->setPalette(pal);
}

// The model and view are Qt children, deleted by the base destructor after the fQuery member is
// already gone.
tZ72DGrid::~tZ72DGrid()
{
    // The view lets go of the rows before the query goes.
    fDataSource->Tanca();
}

QAbstractItemModel* tZ72DGrid::DataSource() const
{
    return fDataSource;
}

void tZ72DGrid::SetConnexio(dal::Connection* parConnexio)
{
    // Detaches the model from the old query before reset destroys it; the grid stays closed until
    // SetActive(true).
    SetActive(false);
    fQuery.reset();
    if (parConnexio)
        fQuery = std::make_unique<dal::Query>(*parConnexio);
}

void tZ72DGrid::SetActive(bool valor)
{
    if (!valor) {
        fDataSource->Tanca();
        if (fQuery)
            fQuery->Close();
        fActiu = false;
        return;
    }
    if (fActiu || !fQuery)
        return;
    // On failure fActiu stays false, so a later call tries again.
    if (!fQuery->Open())
        return;
    fActiu = true;
    fDataSource->Obre(fQuery.get());
    if (fDataSource->canFetchMore(QModelIndex()))
        fDataSource->fetchMore(QModelIndex());
}
