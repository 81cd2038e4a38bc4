#pragma once
#include "WidgetTestSupport.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <map>

// A shown, active form holding one string grid, with an owner whose cell properties are set per
// column (and optionally per cell) by the test.
class FormulariReixa {
public:
    explicit FormulariReixa(int cols = 3, int files = 3)
    {
        auto* layout = new QVBoxLayout(&form);
        grid = new tZ72StringGrid(&form);
        layout->addWidget(grid);
        grid->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int c, int r, tZ72GridPropietatsCelda& p) {
            auto it = columnes.find(c);
            if (it != columnes.end())
                it->second(p);
            if (cella)
                cella(c, r, p);
        };
        grid->SetColCount(cols);
        grid->SetRowCount(files);
        form.resize(500, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        grid->SetFocus();
        QCoreApplication::processEvents();
    }
    // Sends one key (press and release) to w, or to whatever has the focus (the grid area or its editor).
    void Tecla(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString(), QWidget* w = nullptr)
    {
        if (!w)
            w = Enfocat();
        QKeyEvent press(QEvent::KeyPress, key, m, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, m, text);
        QApplication::sendEvent(w, &release);
        QCoreApplication::processEvents();
    }
    void Escriu(const QString& s)
    {
        for (QChar c : s)
            Tecla(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
    // The editor when it shows, else the grid area.
    QWidget* Enfocat() const
    {
        if (grid->MostrantInplaceEdit())
            return grid->InplaceEdit();
        return grid->Site();
    }
    // A left click in the middle of a data cell.
    void Clic(int col, int row, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTableView* v = grid->Site();
        const QRect r = v->visualRect(v->model()->index(row, col));
        const QPointF p = r.center();
        QMouseEvent press(QEvent::MouseButtonPress, p, v->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, m);
        QApplication::sendEvent(v->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, v->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, m);
        QApplication::sendEvent(v->viewport(), &release);
        QCoreApplication::processEvents();
    }
    void Posiciona(int col, int row)
    {
        grid->SetRow(row);
        grid->SetCol(col);
    }

    QWidget form;
    tZ72StringGrid* grid = nullptr;
    std::map<int, std::function<void(tZ72GridPropietatsCelda&)>> columnes;
    std::function<void(int, int, tZ72GridPropietatsCelda&)> cella;
};
