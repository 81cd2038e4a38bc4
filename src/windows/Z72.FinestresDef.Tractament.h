#pragma once
#include "Z72.FinestresDef.h"

#include <QVariant>
#include <functional>

// What a process asks of the window after a run.
enum tZ72ResultatProces : quint8 {
    rp_Ok = 0,                 // done: answers saved, the window closes with OK
    rp_Cancelat = 1,           // the window closes with Cancel
    rp_ContinuaPreguntes = 2,  // back to the questions (after a message, or focusing a question)
    rp_Continua = 3,           // run the process again
};

// The record through which a process talks back to its window.
struct tZ72ParemetresProces {
    tZ72Opcions Opcions;                     // answers on top of the options handed back last time
    tZ72DadesDeThread* Thread = nullptr;     // the main thread's database context
    tZ72ResultatProces Resultat = rp_Ok;
    QString ControlAEnfocar;                 // with rp_ContinuaPreguntes: question to focus
    QVariant DialegTitol = 0;                // message caption: text, or language text id (0: none)
    QVariant DialegDescripcio = 0;           // message text: text or language text id
    int DialegBotons = 0;                    // tZ72BotoMissatge set (plus mbAbort...); 0 = OK only
    QVariant OEnproTitol = 0;                // progress window caption
    QVariant OEnProDescripcio = 0;           // progress window text
    int OEnProBotons = 0;                    // any button gives the progress window its Cancel
};

// A question dialog whose confirmation runs some work (ExecutaProces) in a loop that can go back
// to the questions, show a message, or step through long work inside the progress window.
class tZ72TrarDef : public tZ72DialegDEF {
    Q_OBJECT
public:
    explicit tZ72TrarDef(QObject* aOwner = nullptr);

    // The options handed back: read by the opener once the window has closed.
    tZ72Opcions OpcionsResposta;
    tZ72ParemetresProces fParametresProces;
    // True exactly while the process loop runs inside the progress window.
    bool fMostrantOpEnPro = false;

    void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons) override;
    void AplicaBotons(const tModificacionsAFerAControls& parModificacionsAFerABotons) override;
    // The work of the process; the base finishes at once (rp_Ok).
    virtual void ExecutaProces(tZ72ParemetresProces& parParametres);

    // One confirmation: runs the process passes and answers the modal result (0 stay, 1 OK, 2 Cancel).
    int ExecutaTractament();
    // Performs a button of the process window; answers the modal result.
    static int ExecutaBoto(QObject* Sender);

protected:
    // The loop of one pass: runs the process, shows its messages, focuses its question.
    void ExecutaProcesAmbDialegs();
};

// Runs parProces under the operation-in-progress window (caption and text: a text or a
// language text id; with a Cancel button when parCancel); false when cancelled.
bool ExecutaOperacioEnProces(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                             const std::function<void()>& parProces);
// The progress window in use; the default shows a small modal window with caption and text.
extern std::function<bool(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                          const std::function<void()>& parProces)>
    OnExecutaOperacioEnProces;

// The name of a modal result in "{ResultadoDialogoConfirmacion}" ("mrok", "mrno"...; empty for others).
QString NomResultatModal(int parResultat);
// A text, or the language text of a number.
QString TexteOId(const QVariant& parValor);
