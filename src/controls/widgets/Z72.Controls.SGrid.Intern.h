#pragma once
#include <functional>
// Inner pieces of the string grid: its data model, its view and header. Not for other units.
#include "Z72.Controls.SGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTableView>

namespace sgrid_intern {

// Rows of text cells in view order, with each row's selection flag.
class Model : public QAbstractTableModel {
public:
    struct Fila {
        QVector<QString> cells;
        bool seleccionada = false;
    };

    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(files.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : columnes; }
    QVariant data(const QModelIndex& index, int role) const override;
    // Column titles for whoever reads the header through the model (the header paints its own).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && titol)
            return titol(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    std::function<QString(int)> titol;

    QString Cella(int col, int row) const
    {
        if (row < 0 || row >= files.size() || col < 0 || col >= columnes)
            return QString();
        const auto& f = files[row].cells;
        return col < f.size() ? f[col] : QString();
    }
    void PosaCella(int col, int row, const QString& valor);
    void PosaFiles(int n);
    void PosaColumnes(int n);
    void InsereixFila(int row);
    void EsborraFila(int row);
    void Reordena(const QVector<int>& ordre);
    void Refresca() { beginResetModel(); endResetModel(); }

    QVector<Fila> files;
    int columnes = 0;
};

// Paints every cell through the grid.
class Delegat : public QStyledItemDelegate {
public:
    Delegat(tZ72StringGrid* reixa, QObject* parent) : QStyledItemDelegate(parent), fReixa(reixa) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    tZ72StringGrid* fReixa;
};

// Column headers painted by the grid.
class Capcalera : public QHeaderView {
public:
    Capcalera(tZ72StringGrid* reixa, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), fReixa(reixa) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    tZ72StringGrid* fReixa;
};

// The inner grid area: the scrolling view whose keys, clicks and wheel go to the grid.
class Site : public QTableView {
public:
    explicit Site(tZ72StringGrid* reixa);
    ~Site() override;
    tZ72StringGrid* Reixa() const { return fReixa; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

public:
    // What a drag of this grid carries: the grid's own random mark, by which a drop finds it (never
    // a pointer or anything another program could name). The caller owns it.
    QMimeData* DadesArrossegament() const;
    // A drag asked for: now, or once the pressed mouse moved parLlindar pixels.
    void Arrossega();
    void PreparaArrossegament(int parLlindar);
    // The view's own handling of a vertical move key; false when it did not move.
    bool MouVertical(QKeyEvent* e);
    void MouHoritzontal(QKeyEvent* e);

private:
    // The grid a drop would take lines from, when it is the one this program drags now and the owner here
    // takes it at that point; nullptr otherwise.
    tZ72StringGrid* OrigenAcceptat(QDropEvent* e) const;

    tZ72StringGrid* fReixa;
    QByteArray fMarca;
    bool fArrossegamentPendent = false;
    int fLlindar = 0;
    QPoint fPuntPremut;
};

}  // namespace sgrid_intern
