#include "Z72.Shell.Arrenca.h"

#include "Z72.Core.CfgServidor.h"
#include "Z72.Finestres.Splash.h"
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

tZ72HooksArrenca HooksArrencaQt(tZ72DadesDeThread& principal, QWidget* finestraPrincipal)
{
    tZ72HooksArrenca h;
    tZ72DadesDeThread* p = &principal;
    h.MostraMissatgeServidor = [](const QString& text, const QString& caption) {
        TZ72FinestraSplash::MostraFinestra(false);
        QMessageBox::warning(nullptr, caption, text);
    };
    h.MostraConfiguracioServidor = [p](bool mostraUsuari) { MostraConfiguracioServidor(*p, mostraUsuari); };
    h.PreguntaBDComuDanyada = [](const QString& text, const QString& caption) {
        TZ72FinestraSplash::MostraFinestra(false);
        return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    h.PreguntaReintentarBDEnUs = [](const QString& text, const QString& caption) {
        TZ72FinestraSplash::MostraFinestra(false);
        return QMessageBox::warning(nullptr, caption, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry)
               == QMessageBox::Retry;
    };
    h.PreguntaInstallacioServidor = [](const QString& text, const QString& caption) {
        TZ72FinestraSplash::MostraFinestra(false);
        QMessageBox caixa(QMessageBox::Question, caption, text);
        caixa.setObjectName(QStringLiteral("PreguntaInstallacioServidor"));
        QPushButton* usa = caixa.addButton(QStringLiteral("Usar la existente"), QMessageBox::AcceptRole);
        QPushButton* crea = caixa.addButton(QStringLiteral("Crear otra"), QMessageBox::DestructiveRole);
        QPushButton* cancela = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        usa->setObjectName(QStringLiteral("BotoUsa"));
        crea->setObjectName(QStringLiteral("BotoCrea"));
        cancela->setObjectName(QStringLiteral("BotoCancela"));
        caixa.setDefaultButton(usa);
        caixa.setEscapeButton(cancela);
        caixa.exec();
        if (caixa.clickedButton() == usa)
            return int(tri_UsaLaDelServidor);
        if (caixa.clickedButton() == crea)
            return int(tri_CreaUnaNova);
        return int(tri_Cancela);
    };
    // The login: the session's rules with the identification dialog (TZ72IDUSF).
    InstallaSessioFinestres(finestraPrincipal);
    h.ComprovaAccesUsuari = [](const QString& usuari, const QString& clau, bool interactiu) {
        // The splash would cover the login window.
        TZ72FinestraSplash::MostraFinestra(false);
        tZ72HooksSessio& sessio = HooksSessio();
        if (interactiu)
            return ComprovaAccesUsuari(usuari, clau, false);
        // An unattended start opens no window whatever the start options say.
        const auto identificacio = std::exchange(sessio.MostraIdentificacio, nullptr);
        const auto clauNova = std::exchange(sessio.DemanaClauNova, nullptr);
        const bool r = ComprovaAccesUsuari(usuari, clau, false);
        sessio.MostraIdentificacio = identificacio;
        sessio.DemanaClauNova = clauNova;
        return r;
    };
    h.AmagaSplash = [] { TZ72FinestraSplash::MostraFinestra(false); };
    h.MostraSplash = [] { TZ72FinestraSplash::MostraFinestra(true); };
    return h;
}
