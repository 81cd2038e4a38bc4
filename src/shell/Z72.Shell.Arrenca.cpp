#include "Z72.Shell.Arrenca.h"

#include "Z72.Core.CfgServidor.h"
#include "Z72.Shell.Login.h"
#include "Z72.Finestres.Splash.h"

#include <QMessageBox>

tZ72HooksArrenca HooksArrencaQt(tZ72DadesDeThread& principal, QWidget* finestraPrincipal)
{
    tZ72HooksArrenca h;
    tZ72DadesDeThread* p = &principal;
    h.MostraMissatgeServidor = [](const QString& text, const QString& caption) {
        TZ72FinestraSplash::MostraFinestra(false);
        QMessageBox::warning(nullptr, caption, text);
    };
    h.MostraConfiguracioServidor = [p](bool mostraUsuari) { MostraConfiguracioServidor(*p, mostraUsuari); };
    h.ComprovaAccesUsuari = [p](const QString& usuari, const QString& clau, bool interactiu) {
        // The splash would cover the login window.
        TZ72FinestraSplash::MostraFinestra(false);
        return ComprovaAccesUsuariQt(*p, usuari, clau, interactiu);
    };
    h.AmagaSplash = [] { TZ72FinestraSplash::MostraFinestra(false); };
    h.MostraSplash = [] { TZ72FinestraSplash::MostraFinestra(true); };
    return h;
}
