#pragma once
#include "VQ.Defs.VarVQ.h"
#include "Z72.Util.Opcions.h"

#include <QString>

class QObject;
class QWidget;

// The code a master-file action takes from where the user stands: found or not, and whether
// the window opens on it at once.
struct tVQCodiFitxer {
    bool Trobat = false;
    QString Codi;
    bool ObreDirecte = false;
};

// Menu actions the restaurant shares with the retail point of sale. Only class methods.
//
// A master-file action opens its window on the code of that master file the user stands on in
// the active MDI window (handed over in CodiForcarPerEnllacF2). The windows it reads are told
// apart by class (QObject::inherits) and their controls by object name; a document window
// tells its side and a recipe window its breakdown through the Qt properties
// "EstatCompraVenda" ("eVenda") and "TipusDesglos" ("tdESMFPerSeccio", "tdESMFPerArticle").
class tVQClicksComunsVQPW {
public:
    tVQClicksComunsVQPW() = delete;

    static void ClickFitxerMCB(QObject* parControl);
    static void ClickFitxerVEN(QObject* parControl);
    static void ClickFitxerCLI(QObject* parControl);
    static void ClickFitxerPRO(QObject* parControl);
    static void ClickFitxerSEC(QObject* parControl);
    static void ClickFitxerART(QObject* parControl);
    static void ClickFitxerPRM(QObject* parControl);
    static void ClickFitxerESC(QObject* parControl);
    // The shared postal codes.
    static void ClickFitxerCodisPostals(QObject* parControl);


    // The code each master-file action takes, given the active MDI window and the focused
    // widget (either may be null).
    static tVQCodiFitxer CodiFitxerMCB(QWidget* parActiva);
    static tVQCodiFitxer CodiFitxerVEN(QWidget* parActiva);
    static tVQCodiFitxer CodiFitxerCLI(QWidget* parActiva);
    static tVQCodiFitxer CodiFitxerPRO(QWidget* parActiva);
    static tVQCodiFitxer CodiFitxerSEC(QWidget* parActiva, QWidget* parFocus);
    static tVQCodiFitxer CodiFitxerART(QWidget* parActiva, QWidget* parFocus);
    static tVQCodiFitxer CodiFitxerESC(QWidget* parActiva, QWidget* parFocus);
    // The active MDI child of the main window, null when none.
    static QWidget* FinestraActiva();

    // The sale window a user's U_TIPTPV asks for: the keyboard window (moNormalExecucio) or a
    // touch mode.
    static tModus ModusTPVUsuari(const QString& parTipusTPV);
    // Whether the program ends when a handheld sale window closes on a monitor that wide.
    static bool TancaProgramaDespresMobil(int parAmpladaMonitor);
    // Option lists of the cash closing and of the grouping of simplified invoices.
    static tZ72Opcions OpcionsTancamentCaixa();
    static tZ72Opcions OpcionsAgrupacioFacturesSimplificades();
    // The index of the first column of a data grid bound to field "L_CODIGO", -1 when none.
    static int ColumnaCodiLinia(QWidget* parGrid);
};
