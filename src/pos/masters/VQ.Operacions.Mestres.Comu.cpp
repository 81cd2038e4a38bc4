/*
 * Keeps a maintenance window's picture panel in step with what the user types. Inicia stores the
 * window, the preview and the designed rectangle; Refresca then draws through the preview and
 * shows or hides the picture by its result. The pointers are not owned, so window and preview must
 * outlive the panel object, and Refresca does nothing until Inicia has run.
 */
#include "VQ.Operacions.Mestres.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

#include <QLabel>

void tVQPanellPrevisualitzacio::Inicia(TZ72MANTRF* parFinestra, tVQPrevisualitzacioTPT* parPrevisualitzacio,
                                       const QRect& parDissenyat)
{
    fFinestra = parFinestra;
    fPrevisualitzacio = parPrevisualitzacio;
    fDissenyat = parDissenyat;
    Restaura();
    fFinestra->PanellImatgeFitxa->raise();
}

void tVQPanellPrevisualitzacio::Restaura()
{
    if (fFinestra && fFinestra->PanellImatgeFitxa)
        fFinestra->PanellImatgeFitxa->setGeometry(fDissenyat);
}

void tVQPanellPrevisualitzacio::Refresca(bool parCreantOModificant, bool parAmagaImatge, const QString& parDescripcio,
                                         const QString& parDescripcio2, const QString& parCodi, const QString& parSeccio,
                                         const QString& parClauSeleccio)
{
    if (!fFinestra || !fPrevisualitzacio || !parCreantOModificant || !ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    if (context.ValorINI(QStringLiteral("I_IMAGENES")).toString() != QLatin1String("S"))
        return;
    auto* b = fFinestra->BackEnd();
    if (!b || !b->Taula)
        return;
    if (parAmagaImatge)
        fFinestra->ImatgeFitxa->hide();
    // A successful draw shrinks the panel to one button, so the designed rectangle comes back
    // first; a draw that is refused leaves that geometry in place.
    Restaura();
    const bool dibuixada = fPrevisualitzacio->AssignaDescripcions(context, fFinestra->ImatgeFitxa, b->Taula.get(), parDescripcio,
                                                                  parDescripcio2, parCodi, parSeccio, parClauSeleccio);
    fFinestra->ImatgeFitxa->setVisible(dibuixada);
    fFinestra->PanellImatgeFitxa->setVisible(dibuixada);
}

void EncadenaValida(tZ72Edit* parEditor, std::function<void(QString& parText)> parDespres)
{
    if (!parEditor)
        return;
    auto abans = parEditor->OnValida;
    // The earlier check is captured by value, so calls stack: actions run in the order they were
    // chained, and a refusal skips the later ones.
    parEditor->OnValida = [abans, parDespres](tZ72Edit* e, QString& text, bool missatges) {
        if (abans && !abans(e, text, missatges))
            return false;
        parDespres(text);
        return true;
    };
}
