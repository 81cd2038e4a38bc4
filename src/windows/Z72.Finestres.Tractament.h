#pragma once
#include "Z72.Finestres.AmbBotons.h"

#include <functional>
#include <memory>

class tZ72Bevel;
class tZ72TrarDef;

// The process window: a button-bar window whose one panel receives the questions of a process
// definition; the confirm button runs the process.
class TZ72TRARF : public TZ72FinestraAmbBotonsF {
    Q_OBJECT
public:
    TZ72TRARF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72TRARF() override;

    tZ72Bevel* Requadre = nullptr;
    QWidget* FinestraOpcions = nullptr;
    // The definition shown (owned by the window).
    tZ72TrarDef* DefinicioFinestraTractamentActual = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    void BotoINTClick();
    void BotoF4Click();
    void BotoINIClick();
    void BotoFINClick();
    void Boto2LinAClick();
    void Boto2LinBClick();
    void BotoESCClick();
    void BotoINTEnter();

    // The last control of the question panel in tab order (nullptr when none).
    QWidget* DarrerControlOpcions() const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int fMargeDretRequadre = 0;
    int fMargeBaixRequadre = 0;
};

// Makes a definition object of a process class (the opener's "class" argument).
using tZ72ClasseTractament = std::function<tZ72TrarDef*(QObject* parOwner)>;
template <class T>
tZ72ClasseTractament ClasseTractament()
{
    return [](QObject* parOwner) -> tZ72TrarDef* { return new T(parOwner); };
}

// Opens a process modally; on return parRespostes holds the options it handed back. Answers the
// modal result (1 OK, 2 Cancel).
int MostraTractamentAmbResposta(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda,
                                tZ72Opcions& parRespostes, const tZ72Opcions& parOpcions);
int MostraTractamentAmbOpcions(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda,
                               const tZ72Opcions& parOpcions);
int MostraTractamentAmbAjuda(const tZ72ClasseTractament& parClasse, int parCodi, int parAjuda);
int MostraTractament(const tZ72ClasseTractament& parClasse, int parCodi);


// The window caption of an operation code (the menu's caption pattern with the operation's text);
// the shell installs it. Without it a process keeps the caption it was given.
extern std::function<QString(int parCodi)> OnDonaTitolOperacio;
