#include "Z72.Shell.Arrenca.h"

#include "Z72.Core.CfgServidor.h"
#include "Z72.Shell.Login.h"
#include "Z72.Shell.Splash.h"

#include <QMessageBox>
#include <QPointer>

tZ72HooksArrenca HooksArrencaQt(tZ72DadesDeThread& principal, TZ72FinestraSplash* splash, QWidget* finestraPrincipal)
{
    tZ72HooksArrenca h;
    tZ72DadesDeThread* p = &principal;
    QPointer<TZ72FinestraSplash> s(splash);
    h.MostraMissatgeServidor = [s](const QString& text, const QString& caption) {
        if (s)
            s->Amaga();
        QMessageBox::warning(nullptr, caption, text);
    };
    h.MostraConfiguracioServidor = [p](bool mostraUsuari) { MostraConfiguracioServidor(*p, mostraUsuari); };
    h.ComprovaAccesUsuari = [p, s](const QString& usuari, const QString& clau, bool interactiu) {
        // The splash would cover the login window.
        if (s)
            s->Amaga();
        return ComprovaAccesUsuariQt(*p, usuari, clau, interactiu);
    };
    h.AmagaSplash = [s] {
        if (s)
            s->Amaga();
    };
    h.MostraSplash = [s] {
        if (s)
            s->MostraFinestra(true);
    };
    return h;
}
