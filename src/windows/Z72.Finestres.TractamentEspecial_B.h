#pragma once
#include <QObject>

// The data half of a hand-made dialog: nothing to open or close unless a dialog adds it.
class TZ72TRAREspecial_B : public QObject {
    Q_OBJECT
public:
    explicit TZ72TRAREspecial_B(QObject* aOwner = nullptr) : QObject(aOwner) {}
    virtual void ObraTaules() {}
    virtual void TancaTaules() {}
};
