#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QElapsedTimer>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window a backup or a restore runs in: the company and table labels, the progress bar, the time
// taken (without the time a question stayed open), the padlock text and Esc as its only button. Its run starts
// once the window is first on screen; Esc or closing while it runs asks before cancelling.
class TZ72FinestraProgresCopia : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    QLabel* LEmpresa = nullptr;
    QLabel* LTabla = nullptr;
    QLabel* LTiempo = nullptr;
    QLabel* ImageCandau = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* Timer = nullptr;
    bool CancelarProces = false;

    // Every button but Esc hidden.
    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    // Asks whether to stop the run under way and marks it cancelled when the answer is yes.
    virtual void Cancela() = 0;

protected:
    TZ72FinestraProgresCopia(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    void showEvent(QShowEvent* e) override;
    void reject() override;

    // Called once, when the window is first shown, before its run is started.
    virtual void PrimerCopVisible() {}
    // The run itself; it begins with IniciaCronometre.
    virtual void MessageInicia() = 0;
    // The run under way from now: the clock started and shown.
    void IniciaCronometre();
    void MostraTemps();
    // The clock stopped while parPregunta asks; the run is cancelled when it answers yes, else the clock goes on.
    void PreguntaCancelacio(const std::function<bool()>& parPregunta);

    bool fIniciat = false;
    bool fExecutant = false;
    int fPerMil = -1;
    QElapsedTimer fCronometre;
    qint64 fMsPausa = 0;
};
