#pragma once
#include <QWidget>

class QLabel;
class tZ72Marc;

// The picture shown while the program starts. There is at most one, created and freed by
// MostraFinestra; the unattended start modes ("/CONTAB:", "/COPIA:") never show it.
class TZ72FinestraSplash : public QWidget {
    Q_OBJECT
public:
    // Shows the splash window (creating it the first time) when parMostra is true and the
    // program was not started in an unattended mode; otherwise frees it if it exists. Pending
    // events are processed either way, so that the change shows at once.
    static void MostraFinestra(bool parMostra);
    // The splash window now shown, if any.
    static TZ72FinestraSplash* FinestraActual();

    QLabel* Image = nullptr;
    tZ72Marc* Marc = nullptr;

private:
    TZ72FinestraSplash();
};
