#pragma once
#include <QTabWidget>

// The framework's page control for the tab sheets of maintenance and configuration windows:
// tabs 20 pixels high in the program's font (fonts set on it are ignored), disabled sheets
// whose tabs look disabled and cannot be chosen with the mouse (code still can), and no
// switching of sheets with the Tab key.
class tZ72Pagecontrol : public QTabWidget {
    Q_OBJECT
public:
    explicit tZ72Pagecontrol(QWidget* parent = nullptr);

    // The font every page control shows: "QuenterbolixPR9", 9 points.
    static QFont FontPagines();

protected:
    void tabInserted(int index) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
