// The restore on another installation: the company is backed up without a password, so under this
// installation's archive key, which the supervisor is shown when it is made at this first backup
// and writes down (the backup goes on only once its last characters are typed back); the
// installation's key file is then another's, as on a new machine; Accesorios > "Recuperación Copia
// de Seguridad" lists the archive as another installation's, asks for that installation's key (a
// wrong one is told), restores the company once the key written down is typed and keeps the key
// for next time, never as the new installation's own.
#include "Recorregut.h"

#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

using namespace journey;

namespace {

const QString kNomEmpresa = QStringLiteral("RESTAURANTE EL MUELLE");

QString NomEmpresaGuardat(tZ72DadesDeThread& ctx)
{
    if (!ctx.ConnexioEmpresa().Connected())
        return QStringLiteral("<cerrada>");
    dal::Query q(ctx.ConnexioEmpresa(), QStringLiteral("SELECT I_EMPRESA FROM KDINI"));
    const QString nom = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    q.Close();
    ctx.ConnexioEmpresa().Commit();
    return nom;
}

TEST_F(Journey, RestoreOnAnotherInstallationAsksForItsArchiveKey)
{
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString clauOrigen, clauAnotada, contingut, despres, avisContrassenya;
    QStringList preguntes;
    bool coneguda = false, senseClauAbans = false, acceptaSenseConfirmar = true, senseClauPropia = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='") + kNomEmpresa + u'\'');
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();
        ctx.SetNomEmpresa(kNomEmpresa);
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretat"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaDesti"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            avisContrassenya = w->findChild<QLabel*>(QStringLiteral("LAvisContrassenya"))->text();
            user.Picture(w, QStringLiteral("backup_without_password"));
            senseClauAbans = FaltaClauArxiuInstalacio();
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The first archive without a password makes the installation's key: shown to be written
        // down, and kept once its last eight characters are typed back.
        user.Expect(QStringLiteral("Z72DialegClauArxiuNova"), [&](QWidget* w) {
            const QString text = w->findChild<QLabel*>(QStringLiteral("LClauArxiuNova"))->text();
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("((?:[0-9A-F]{8}[ \\n]){7}[0-9A-F]{8})")).match(text);
            clauAnotada = m.captured(1);
            user.Picture(w, QStringLiteral("new_archive_key"));
            auto* accepta = w->findChild<QPushButton*>(QStringLiteral("BotoAcceptaClau"));
            ScriptedUser::Type(w, QStringLiteral("EConfirmacioClau"), QStringLiteral("12345678"));
            acceptaSenseConfirmar = accepta->isEnabled();
            ScriptedUser::Type(w, QStringLiteral("EConfirmacioClau"), clauAnotada.right(8).toLower());
            accepta->click();
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1041));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        clauOrigen = ClauArxiuInstalacio();

        // Another installation: its own key file, its own key.
        SetFitxerClausArxiu(root.file(QStringLiteral("altra/copias.key")));
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='CAMBIADA'"));
        ctx.ConnexioEmpresa().Commit();

        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaOrigen"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio2"), [&](QWidget* w) {
            auto* reixa = w->findChild<QTableWidget*>(QStringLiteral("ReixaEmpreses"));
            for (int c = 0; c < reixa->columnCount() && reixa->rowCount() > 0; ++c)
                if (reixa->item(0, c) && reixa->item(0, c)->text().startsWith(QStringLiteral("0001 ")))
                    contingut = reixa->item(0, c)->text();
            user.Picture(w, QStringLiteral("restore_list_another_installation"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaClauInstalacio"), [&](QWidget* w) {
            preguntes << QStringLiteral("mala");
            ScriptedUser::Type(w, QStringLiteral("clave_instalacion"), QString(64, u'0'));
            user.Picture(w, QStringLiteral("restore_installation_key"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        user.ExpectAnother(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaClauInstalacio"), [&](QWidget* w) {
            preguntes << QStringLiteral("bona");
            ScriptedUser::Type(w, QStringLiteral("clave_instalacion"), clauAnotada);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"), [&](QWidget* w) {
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1042));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 120000);
        despres = NomEmpresaGuardat(ctx);
        coneguda = ClauArxiuConeguda(HuellaClauArxiu(clauOrigen)) == clauOrigen;
        senseClauPropia = FaltaClauArxiuInstalacio();
        SetFitxerClausArxiu(QString());
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(avisContrassenya.contains(QStringLiteral("clave de archivo"))) << avisContrassenya.toStdString();
    EXPECT_TRUE(senseClauAbans) << "a first start makes no archive key";
    EXPECT_FALSE(acceptaSenseConfirmar) << "the key is kept only once it is typed back";
    EXPECT_EQ(clauOrigen.size(), 64);
    EXPECT_EQ(NormalitzaClauArxiu(clauAnotada), clauOrigen) << clauAnotada.toStdString();
    EXPECT_EQ(contingut, QStringLiteral("0001 (copia de otra instalación: se pedirá su clave)"));
    EXPECT_EQ(preguntes, (QStringList{QStringLiteral("mala"), QStringLiteral("bona")}));
    // The backup says where its archive went; then the wrong key is refused.
    ASSERT_GE(user.Messages.size(), 2) << user.Messages.join(u'|').toStdString();
    EXPECT_TRUE(user.Messages[0].contains(QStringLiteral("La copia de seguridad ha terminado")) &&
                user.Messages[0].contains(carpeta))
        << user.Messages[0].toStdString();
    EXPECT_TRUE(user.Messages[1].contains(QStringLiteral("no es la clave de archivo"))) << user.Messages[1].toStdString();
    EXPECT_EQ(despres, kNomEmpresa) << "the restored company is open as it was backed up";
    EXPECT_TRUE(coneguda) << "the key is kept for the next archive of that installation";
    EXPECT_TRUE(senseClauPropia) << "the key typed is never taken for the new installation's own";
}

}  // namespace
