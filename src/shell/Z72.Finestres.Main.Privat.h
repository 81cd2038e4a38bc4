#pragma once
// Inside of the framework main window, shared by its source files.
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>

class QIcon;
class QMdiArea;
class tZ72Descripcio;
class tZ72SpeedButton;

namespace mainf {

// Measures of the layout.
inline constexpr int AmpladaPanell = 191;       // the function-key panel and its placeholder
inline constexpr int AmpladaMarcAjuda = 2;      // the frame line of a docked help
inline constexpr int AmpladaPlaca = 170;        // a key plate
inline constexpr int AlcadaPlaca = 40;
inline constexpr int AmpladaMaximaEtiqueta = 124;  // a key label
inline constexpr int AmpladaLogo = 150;          // the logo at the right of the status bar
inline constexpr int AlcadaLogo = 28;
inline constexpr int AmpladaLogoFons = 600;      // the logo of the empty MDI area
inline constexpr int AlcadaLogoFons = 193;
inline constexpr int AmpladaEstreta = 1251;      // narrower screens put the keys in the bar

// The plate top of key F5..F16 inside the panel.
int TopPlaca(int parTecla);

// Colours of the bar and the panel.
QColor ColorBarra();
QColor ColorFonsMDI();
QColor Enfosqueix(const QColor& parColor, int parQuantitat);

// The key picture of a button definition number ("BOTON" + two digits), drawn by code, 24 by 24.
QPixmap ImatgeBoto(int parNumero);
// The sign (a letter or a symbol, never the number) on the picture of a button number that has
// no drawing of its own; empty for none. A product names the signs of its own numbers.
QString SigneBoto(int parNumero);
void DefineixSigneBoto(int parNumero, const QString& parSigne);
// The items of a menu as the rights model describes them (tag, caption, sub-items; separators
// as "-"), with their current enabled state when parAmbEnabled.
QList<tZ72ElementMenuDrets> ElementsMenuDrets(QMenu* parMenu, bool parAmbEnabled);
// A key plate picture (width by height) and the panel background (200 by 1000).
QPixmap ImatgePlaca(int parAmplada, int parAlcada);
QPixmap FonsPanellFuncions(const QColor& parColorBarra, const QColor& parColorFons);
// The logo of the status bar and the one of the empty MDI area.
QPixmap ImatgeLogo();
// The program's icon for its windows and the task bar, in place of the toolkit's.
QIcon IconaPrograma();
QPixmap ImatgeLogoFons(const QColor& parColorFons);

// A caption of the status bar: the navy label and its white shadow one pixel right and down.
struct tEtiquetaBarra {
    QLabel* Blau = nullptr;
    QLabel* Blanc = nullptr;
    void Mou(int parX, int parY) const;
    void Mostra(bool parVisible) const;
    void PosaMidaFont(int parPunts) const;
    int Amplada() const;
};

}  // namespace mainf

// The widgets and state of the main window.
// Keys and wheel of the whole application as the main window wants them: Alt+wheel does not
// leave the menu bar selected, Ctrl+F6 acts as F6 on the function keys, F10 does not open the
// menu bar while it is the keyboard-macro key, Escape forgets closed windows.
class tZ72FiltreAplicacio : public QObject {
public:
    explicit tZ72FiltreAplicacio(TZ72MainF* parPrincipal) : QObject(parPrincipal), fPrincipal(parPrincipal) {}
    bool eventFilter(QObject* parObj, QEvent* e) override;

private:
    TZ72MainF* fPrincipal;
    bool fRodaAmbAlt = false;
};

struct TZ72MainF::tPrivat {
    tZ72DadesDeThread* Principal = nullptr;
    QObject* FiltreAplicacio = nullptr;  // owned by the window; removed from the application with it
    QWidget* Fons = nullptr;  // central widget holding the bar, the panel and the MDI area
    QMdiArea* AreaMDI = nullptr;
    QLabel* LogoFons = nullptr;

    // Status bar.
    QWidget* BarraBotons = nullptr;
    mainf::tEtiquetaBarra LNumEmp, LEmpresa, LAny, LData, LUsuari, LNomUsu;
    tZ72Descripcio* DNumEmp = nullptr;
    tZ72Descripcio* DNomEmp = nullptr;
    tZ72Descripcio* DExercici = nullptr;
    tZ72Descripcio* DData = nullptr;
    tZ72Descripcio* DlUsuari = nullptr;
    tZ72Descripcio* DNomUsuari = nullptr;
    QLabel* ImageLogo = nullptr;
    QMenu* PopupMenuExercici = nullptr;

    // Function keys: index 0 is F5, 11 is F16.
    QWidget* PanelV1024Separador = nullptr;
    // The frame line between a docked help and the windows.
    QWidget* PaintBoxMarcHelpDocked = nullptr;
    QWidget* PanelV1024 = nullptr;
    std::array<tZ72SpeedButton*, 12> SpeedButton{};
    std::array<QWidget*, 12> BarraBoto{};
    std::array<QLabel*, 12> BarraBotoLabel{};
    std::array<QLabel*, 12> BarraBotoLabelB{};
    bool AjudaVisible = true;  // the F13-F16 keys show (CabenBotonsAjuda last time)

    // Menus: every menu item in creation order, their handlers and availability.
    QList<QAction*> Accions;
    QHash<QAction*, TZ72MainF::tAccioMenu> Manejadors;
    QHash<QAction*, std::function<bool()>> Disponible;
    QHash<int, QMenu*> Menus;
    QMenu* MenuFinestres = nullptr;
    int NumAccionsFixesFinestres = 0;

    bool ArrancantPrograma = true;
    // The placement read for the user at login (none found until then).
    tZ72PosicioFinestraPrincipal PosicioDesada;
    bool SemaforAssistenciaPersonalitzada = false;
    bool Inicialitzada = false;
};
