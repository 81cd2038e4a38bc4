// The questions of a merged report page asked through the main window (message 1906): the page's
// merged copy goes into an editor, the main window opens the questions window over it, and the
// answered copy comes back into the page with the answers added to the page's two lists.
#include "Z72.EditorRTF.Preguntes.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Document.h"

#include <QCoreApplication>
#include <QThread>

namespace {

void PreguntaPaginaFusio(tLLRTF& parPagina)
{
    if (!parPagina.RTFAmbMergeFet || !ExisteixGLOB())
        return;
    tZ72EditorRTF editor;
    editor.hide();
    if (!editor.CarregaRTF(parPagina.RTFAmbMergeFet->EscriuRTF()))
        return;
    tZ72PeticioPreguntesRTF peticio{&editor, &parPagina.LlistaEditPreguntesINDIVIDUALS, &parPagina.LlistaEditPreguntesGLOBALS};
    GLOB().EnviaMissatgePrincipal(WM_DemanaPreguntesRTF, QVariant::fromValue(&peticio));
    // The copy keeps its merged text when the reading fails (it never should: it is our own writing).
    auto contestat = std::make_unique<tZ72DocumentRTF>();
    if (contestat->LlegeixRTF(editor.DonaRTF()))
        parPagina.RTFAmbMergeFet->Pren(*contestat);
}

}  // namespace

void InstallaPreguntesFusioRTF()
{
    tLLFusionRTF::OnMostraPreguntesRTF = [](tLLRTF& parPagina) {
        // The window belongs to the program's thread; a page prepared in another waits for it.
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        if (QThread::currentThread() == app->thread())
            PreguntaPaginaFusio(parPagina);
        else
            QMetaObject::invokeMethod(app, [&parPagina] { PreguntaPaginaFusio(parPagina); }, Qt::BlockingQueuedConnection);
    };
}
