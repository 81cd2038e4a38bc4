#pragma once
#include <QFont>
#include <QTreeWidget>

// A tree that draws the nodes whose data is the integer 1 (item data of Qt::UserRole, column 0)
// in a second font, Font1; every other node in the tree's font. Alt+Up and Alt+Down do nothing.
class tZ72TreeView2Fonts : public QTreeWidget {
    Q_OBJECT
public:
    explicit tZ72TreeView2Fonts(QWidget* parent = nullptr);

    QFont Font1() const { return fFont1; }
    // Copies the font and repaints the tree.
    void SetFont1(const QFont& valor);
    // The font a node is drawn in.
    QFont FontNode(const QTreeWidgetItem* node) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont fFont1;
};
