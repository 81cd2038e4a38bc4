#pragma once
#include "Z72.Core.Acces.h"
#include "Z72.Util.Opcions.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <type_traits>

class QMdiArea;
class QTableView;
class QKeyEvent;
class QWheelEvent;
class tZ72SpeedButton;

// Framework messages of the base windows (Qt events of type QEvent::User + number).
inline constexpr int WM_CarregaIdioma = 0x5F7;         // reload your language texts
inline constexpr int WM_TancaFinestra = 0x457;         // close yourself now
inline constexpr int WM_RefrescaBotons = 0x658;        // a framework control took the focus: refresh the bar
inline constexpr int WM_RefrescaMenuFinestres = 2147;  // to the main window: rebuild the windows menu
inline constexpr int WM_MarcaFinestraActiva = 2148;    // to the main window: tick the active child
inline constexpr int WM_LocalitzaControlAjuda = 2308;  // LParam: text of an in-program help link

// The in-program help link being followed while its menu command runs (empty otherwise): every
// window the openers make receives it as WM_LocalitzaControlAjuda. The help fills it.
extern std::function<QString()> OnEnllacAjudaEnCurs;
// Points a window at the page, field or button a help link names; the help fills it.
extern std::function<void(QWidget* parFinestra, const QString& parEnllac)> OnLocalitzaControlAjuda;

// The logged-in user's access level for an operation, parents included. Asks the rights
// installed with SetConsultaNivellAcces; without them no operation is open (AcNingun).
tZ72Acces NivellAccesOperacio(int parCodi);
void SetConsultaNivellAcces(std::function<tZ72Acces(int parCodi)> parConsulta);
// For the openers of modal operations, which check their right themselves (a menu item's state
// is not enough: a key, a macro or a caller may reach them): false, after telling the user,
// when the operation is "no access".
bool ComprovaDretOperacio(int parCodi);

// Keeps a top-level window inside the available area of its screen: one that would hang off
// it is centred on the main window (on the screen when there is none) and then moved inside.
void MantenirDinsPantalla(QWidget* parFinestra, bool parCedeixMinim = false);

// The base of every window: the operation code it was opened with, its own copy of the options
// and the common keyboard and mouse behaviour (bar keys fire the bar buttons, grid keys reach
// the window's grid while a button has the focus, the framework's tab order).
// Build it through the openers below: they run FormCreate once the constructor has finished.
class TZ72FinestraF : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72FinestraF() override;

    tZ72Opcions Opcions;
    int TagDretAccesFinestra = 0;
    bool fProcessaCMExitObjectes = false;

    // Runs FormCreate once; the openers call it right after construction.
    void ExecutaFormCreate();
    bool Creada() const { return fCreada; }

    // The first framework grid of the window that is showing and takes the bar's keys.
    virtual QWidget* DonaReixaActiva();
    virtual void CarregaIdioma();
    virtual bool TeDretModificar();
    virtual bool TeDretAlta();
    bool TeDretLectura();
    tZ72Acces DonaAccesFinestra();
    // Centres the window as a dialog.
    void Centra();

    // Key handling of the window (Qt key code; set to 0 when the key was used).
    virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Wheel over the window; Handled true when the window took it.
    virtual void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos, bool& Handled);
    // Tab and Shift+Tab in the framework's tab order; true when handled.
    bool TractaTabulador(bool parEndarrere);

    // The window variable of an MDI opener: noted as closed when the window is destroyed.
    void PosaVariableFinestra(const void* parAdreca, std::function<void()> parNeteja);

protected:
    virtual void FormCreate();
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Enter and Esc have no dialog default here: the bar's buttons decide.
    void keyPressEvent(QKeyEvent* e) override;
    // A window placed in an MDI frame takes the frame with it when it closes.
    void closeEvent(QCloseEvent* e) override;
    // The window that handles the keys of a widget: the nearest base window holding it.
    static TZ72FinestraF* FinestraDe(QObject* parObjecte);
    // Whether one of this window's speed buttons takes that key as its accelerator.
    bool TeBotoAmbTecla(int parTecla) const;

private:
    bool fCreada = false;
    // The key press handled last, at the control that received it, until its key is released: a
    // control that ignores a key passes it on to its parents, and one of them may have taken the
    // focus meanwhile.
    const QEvent* fTeclaTractada = nullptr;
    int fCodiTeclaTractada = 0;
    QPointer<QWidget> fReceptorTecla;
    const void* fAdrecaVariable = nullptr;
    std::function<void()> fNetejaVariable;
};

// --- Openers ---

// The MDI area where children open (the main window's); without one children open as windows.
void SetAreaMDI(QMdiArea* parArea);
QMdiArea* AreaMDI();

// A window variable (address) whose window was destroyed, with the step that empties it.
struct tZ72FinestraDestruida {
    const void* Adreca = nullptr;
    std::function<void()> Neteja;
};
// The variables of destroyed windows, until the next opener empties them.
QList<tZ72FinestraDestruida>& FinestresDestruides();
void AnotaFinestraTancada(const void* parAdreca, std::function<void()> parNeteja);
template <class T>
void AnotaFinestraTancada(T*& parVariable)
{
    AnotaFinestraTancada(&parVariable, [&parVariable] { parVariable = nullptr; });
}
void NetejaFinestresTancades();

// The first MDI child whose object name equals parNom exactly; nullptr when none.
QWidget* BuscaFinestraMDI(const QString& parNom);
// Closes every MDI child, the last first.
void TancaFinestresMDI();
// Adds the hidden Ctrl+Alt+Z menu that switches texts to their ids and back.
void AfegeixMenuOcultIdioma(QWidget* parFinestra);
// Window placement inside the main window.
void AjustaFinestraAPantalla(QWidget* parFinestra, int parAmplada);
void AjustaFinestraEstandard(QWidget* parFinestra);
// Once laid out, widens a window of the main window's area so that every shown column of the
// grid reads whole, as far as the area allows; the window keeps its width when they fit.
void AmpliaFinestraPerReixa(QWidget* parFinestra, QTableView* parReixa);
// One button definition of the program: the operation, its Ctrl variant and its picture number.
struct tZ72DeficinioIcono {
    int TagAccess = 0;
    int TagAccessCTRL = 0;
    int NumeroBitmap = 0;
};
// The program's button definitions; the main window fills it.
extern std::function<QList<tZ72DeficinioIcono>()> OnObteDefinicionsIconesBotonsPrograma;
// Icon, hint and link of an F2 link button for a linked operation.
void PosaIconaBotoEnllac(tZ72SpeedButton* parBoto, int parCodiEnllac, int parIdHint);

// Hooks of the macro player, called at the start and end of every MDI opener call.
extern std::function<void()> OnPausaMacro;
extern std::function<void()> OnReprenMacro;
// Record code the next maintenance window opened must show (the F2 link); emptied by every
// MDI opener call. The code hand-over itself is done by the hook below when set.
extern QString CodiForcarPerEnllacF2;
extern std::function<void(QWidget* parFinestra, QObject* parControlCrida, const tZ72Opcions& parOpcions)>
    OnPassaCodiAFinestraMDI;

namespace detall {
// Builds a window of class T: base windows with their constructor and FormCreate, other
// windows with a plain parent.
template <class T>
T* ConstrueixFinestra(QWidget* parOwner, int parCodi, const tZ72Opcions& parOpcions)
{
    if constexpr (std::is_base_of_v<TZ72FinestraF, T>) {
        T* f = new T(parOwner, parCodi, parOpcions);
        try {
            f->ExecutaFormCreate();
        } catch (...) {
            delete f;
            throw;
        }
        return f;
    } else {
        return new T(parOwner);
    }
}
// The steps of the MDI opener that do not depend on the class.
void InicialitzaObertura();
void MostraFinestraExistent(QWidget* parFinestra);
void ColocaFinestraMDINova(QWidget* parFinestra, const void* parAdreca, std::function<void()> parNeteja);
void AcabaObertura(QWidget* parFinestra, QObject* parControlCrida, const tZ72Opcions& parOpcions);
void PlegaObertura();
// Places the main window of an add-on program from the command line (before a window is built).
void PreparaCreacio();
void PreparaFinestraCreada(QWidget* parFinestra);
bool DeixaOpcionsAlCridant(QWidget* parFinestra, int parResultat, tZ72Opcions& parOpcions);
}  // namespace detall

// Opens the MDI child of class T held by parVariable, or brings the open one forward.
template <class T>
void ObreFinestraMDIDesDe(T*& parVariable, int parCodi, const tZ72Opcions& parOpcions, QObject* parControlCrida)
{
    detall::InicialitzaObertura();
    try {
        for (qsizetype i = FinestresDestruides().size() - 1; i >= 0; --i)
            if (FinestresDestruides().at(i).Adreca == &parVariable)
                parVariable = nullptr;
        NetejaFinestresTancades();
        if (parVariable) {
            detall::MostraFinestraExistent(parVariable);
        } else {
            try {
                parVariable = detall::ConstrueixFinestra<T>(nullptr, parCodi, parOpcions);
            } catch (...) {
                parVariable = nullptr;
                throw;
            }
            detall::ColocaFinestraMDINova(parVariable, &parVariable, [&parVariable] { parVariable = nullptr; });
        }
        detall::AcabaObertura(parVariable, parControlCrida, parOpcions);
    } catch (...) {
        detall::PlegaObertura();
        throw;
    }
    detall::PlegaObertura();
}
template <class T>
void ObreFinestraMDI(T*& parVariable, int parCodi)
{
    ObreFinestraMDIDesDe(parVariable, parCodi, tZ72Opcions(), nullptr);
}
template <class T>
void ObreFinestraMDIAmbOpcions(T*& parVariable, int parCodi, const tZ72Opcions& parOpcions)
{
    ObreFinestraMDIDesDe(parVariable, parCodi, parOpcions, nullptr);
}
template <class T>
void ObreFinestraMDIDesControl(T*& parVariable, int parCodi, QObject* parControlCrida)
{
    ObreFinestraMDIDesDe(parVariable, parCodi, tZ72Opcions(), parControlCrida);
}

// Builds a window of class T, placed and ready, not yet shown.
template <class T>
T* CreaFinestra(int parCodi, const tZ72Opcions& parOpcions)
{
    detall::PreparaCreacio();
    T* f = detall::ConstrueixFinestra<T>(nullptr, parCodi, parOpcions);
    detall::PreparaFinestraCreada(f);
    return f;
}

// Shows a window of class T modally; on OK or Yes its options replace parOpcions.
template <class T>
int MostraFinestraModalAmbOpcions(int parCodi, tZ72Opcions& parOpcions)
{
    T* f = CreaFinestra<T>(parCodi, parOpcions);
    QPointer<QWidget> guard(f);
    int resultat = 0;
    if constexpr (std::is_base_of_v<QDialog, T>)
        resultat = f->exec();
    if (guard) {
        detall::DeixaOpcionsAlCridant(f, resultat, parOpcions);
        f->deleteLater();
    }
    return resultat;
}
template <class T>
int MostraFinestraModal(int parCodi)
{
    tZ72Opcions opcions;
    return MostraFinestraModalAmbOpcions<T>(parCodi, opcions);
}
