#pragma once
#include <QWidget>

class tZ72Edit;

// A window that shows every framework control at work (quorva --controls-demo); it needs no
// database nor global state.
class TZ72ControlsDemoF : public QWidget {
    Q_OBJECT
public:
    explicit TZ72ControlsDemoF(QWidget* parent = nullptr);

    // The money field the calculator button fills.
    tZ72Edit* EditImport() const { return fEditImport; }

private:
    tZ72Edit* fEditImport = nullptr;
};
