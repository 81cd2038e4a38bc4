#pragma once
// The help's shared data: the help data record, the help file name, the presentation mode and
// the stored placements of the help windows, with the arithmetic that turns them into bounds.
#include <QList>
#include <QRect>
#include <QString>

enum tZ72ModeHelp { tZ72ModeHelp_Normal, tZ72ModeHelp_Docked };

// What the viewer and each help window know of the program.
struct TDadesHelp {
    QString Programa;             // product name, part of the caption
    QString Programa2;            // product code, first part of the file name
    QString ProgramaComple;       // running add-on; empty for the product itself
    QString DescripcionPrograma;  // language text 1
    QString Subdir;               // folder of the help file, ending in a backslash
    unsigned NumIdioma = 0;       // 2: Catalan captions
    bool EsTrueColor = true;
};

// The help folder: "C:\TOVRANE\" for an add-on or the module "DQ", else the year's revision folder.
QString SubdirAjuda(const QString& parProgramaComple, const QString& parModul, const QString& parAnyRevisio);
// Subdir + Programa2 + ProgramaComple + "HELP01.CHM".
QString NomFitxerAjuda(const TDadesHelp& parDades);

// Presentation mode of the main help window: loaded at login, saved at close.
tZ72ModeHelp& ModePresentacioHelp();

// One stored placement: monitor (its number + 1, 0 for the main window's), and left, top, width
// and height in 1/9999 of the monitor's width or height.
struct tZ72PosicioHelp {
    int M = 0, X = 0, Y = 0, W = 0, H = 0;
};
tZ72PosicioHelp& PosicioHelp();           // floating main or never-docked window
tZ72PosicioHelp& PosicioHelpContingut();  // contents window

// The screens as the placement sees them.
struct tZ72Monitors {
    QList<QRect> Geometria;   // each monitor, in order
    QList<QRect> AreaTreball; // its work area
    int Principal = 0;        // the primary monitor
    int FinestraPrincipal = 0;  // the monitor of the main window
};

// Bounds of a floating help window (parContingut: the contents window).
QRect LimitsFinestraAjuda(bool parContingut, const tZ72Monitors& parMonitors);
// The placement of a window with those bounds, on monitor parMonitor.
tZ72PosicioHelp CalculaPosicioAjuda(const QRect& parFinestra, int parMonitor, const tZ72Monitors& parMonitors);

// The stored "cfg_z72help" document of the help placement (mode and both placements).
QString TextPosicioAjuda(int parMonitorFinestraPrincipal);
