#include "Z72.Controls.TreeView2Fonts.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Gives each node the font the tree chooses for it.
class DelegatDuesFonts : public QStyledItemDelegate {
public:
    explicit DelegatDuesFonts(tZ72TreeView2Fonts* arbre) : QStyledItemDelegate(arbre), fArbre(arbre) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.siblingAtColumn(0).data(Qt::UserRole) == QVariant(1))
            option->font = fArbre->Font1();
    }

private:
    tZ72TreeView2Fonts* fArbre;
};

}  // namespace

tZ72TreeView2Fonts::tZ72TreeView2Fonts(QWidget* parent) : QTreeWidget(parent), fFont1(font())
{
    setHeaderHidden(true);
    setItemDelegate(new DelegatDuesFonts(this));
}

void tZ72TreeView2Fonts::SetFont1(const QFont& valor)
{
    fFont1 = valor;
    // Rows may change height with the font, as after a change of the tree's own font.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QFont tZ72TreeView2Fonts::FontNode(const QTreeWidgetItem* node) const
{
    if (node && node->data(0, Qt::UserRole) == QVariant(1))
        return fFont1;
    return font();
}

void tZ72TreeView2Fonts::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
