#pragma once
#include "Z72.Finestres.AmbBotons.h"

class tZ72Bevel;
class tZ72Label;

// The base of the hand-made dialogs: the bar with only the buttons a dialog needs (F1 to F4,
// Insert, Delete, Home, End, confirm and Esc), a frame round the content and a title.
class TZ72TRAREspecialF : public TZ72FinestraAmbBotonsF {
    Q_OBJECT
public:
    TZ72TRAREspecialF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Bevel* Requadre = nullptr;
    tZ72Label* Titol = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // Esc closes with Cancel.
    void BotoESCClick();

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The frame and the title follow the window's edges.
    int fMargeDretRequadre = 0;
    int fMargeBaixRequadre = 0;
    int fMargeDretTitol = 0;
};
