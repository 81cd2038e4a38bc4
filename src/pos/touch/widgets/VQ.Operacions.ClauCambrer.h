#pragma once
// The waiter key dialog of the touch point of sale: full screen, the sale window's waiter panel
// borrowed for its duration, a key field and the on-screen keyboard. The waiter picks his button
// and types his key, or passes his card through a reader that types "#", number, "$", key, "$".
// The waiter becomes the sale window's current one only when his key is accepted.
#include "VQ.Operacions.TPT.ClauCambrer.h"
#include "Z72.Finestres.h"

#include <QRect>
#include <functional>

class QLabel;
class QLineEdit;
class TVQTPT;
class tTPTPaintBox;

class TVQTPTPSWF : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTPTPSWF(TVQTPT* parFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPTPSWF() override;

    // Shows the dialog modally over the sale window; 1 (OK) when a waiter identified himself,
    // 2 (Cancel) otherwise.
    static int VQTPT_MostraFinestraPSW(TVQTPT* parFinestra);
    // The pause after repeated wrong keys, in seconds (tests replace it; unset: the program
    // waits inside the operation-in-progress window).
    static inline std::function<void(int parSegons)> OnPausa;
    // Runs right after the dialog is shown (tests type into it).
    static inline std::function<void(TVQTPTPSWF&)> OnMostrat;

    QLabel *Titol = nullptr, *LPSW = nullptr;
    QLineEdit* EditPSW = nullptr;
    tTPTPaintBox* PanelVendedores = nullptr;

    // Checks the key typed for the waiter selected on the panel; true when accepted.
    bool ValidaClau();
    // The waiter selected on the panel (-1 none).
    int CambrerSeleccionat() const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    // One character of a card; true when it was taken by the card reader.
    bool LlegeixTarjaCambrer(QChar parCaracter);
    void PausaClauIncorrecta(int parIncorrectes);
    void Retorna();
    TVQTPT* fFinestra;
    tVQLectorTargetaCambrer fLector;
    QWidget* fPareAnterior = nullptr;
    QRect fBoundsAnteriors;
    int fAntFilas = 0, fAntColumnas = 0;
    bool fRetornat = false;
};
