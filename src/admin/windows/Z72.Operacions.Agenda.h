#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QString>
#include <functional>

class TZ72Agenda_B;
class tZ72Memo;

// The company notepad: one free text that every user of the open company shares, shown when
// the company opens. Users without full access to the notepad only read it. Leaving after a
// change always asks before anything is lost; the text is written at most once, on closing.
class TZ72AgendaF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72AgendaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72AgendaF() override;

    tZ72Memo* MemoAgenda = nullptr;
    // The text as loaded.
    QString fValorMemoOriginal;
    // Confirm was pressed, or saving was accepted on closing.
    bool fPolsatINT = false;
    // The focus is on the foot (the confirm button).
    bool AlPeu = false;
    TZ72Agenda_B* BackEnd = nullptr;
    // Prints a notepad text through the notepad's report; the report lists fill it at start-up.
    static inline std::function<void(const QString& parText)> OnImprimeixAgenda;

    // Whether the user may change the text (full access or more).
    bool PotModificar();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void CarregaIdioma() override;
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    // Whether the window may close now; asks about unsaved changes and saves when told to.
    bool FormCloseQuery();
    void done(int parResultat) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ActualitzaPosicioFocus();
};

// Opens the company notepad (modal) for the open company; nothing without an open company or
// without access to it.
void MostraAgenda();
