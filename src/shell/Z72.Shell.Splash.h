#pragma once
#include <QWidget>

// The splash window shown while the program starts: the product name on a plain frame.
class TZ72FinestraSplash : public QWidget {
    Q_OBJECT
public:
    explicit TZ72FinestraSplash(const QString& programa, QWidget* parent = nullptr);
    // Shows the window (visible true) or hides it, and lets it paint at once.
    void MostraFinestra(bool visible);
    void Amaga() { MostraFinestra(false); }
};
