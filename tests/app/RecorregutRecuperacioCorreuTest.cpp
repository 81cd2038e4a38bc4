// The mailbox restore journey: after the first start the user names the company and backs it
// up into a folder from Accesorios > Copia de Seguridad; a colleague mails that backup (in its
// mailed form) to the user's mailbox, a Dovecot on loopback whose account is the user's; the
// company then changes. From Accesorios > "Recuperación Copia de Seguridad" the user picks the
// e-mail node, sees the backup mails with the company's preselected, downloads it (its text
// shows), restores it after the question that names the sender, and finds the company open as
// it was backed up and the message gone from the mailbox.
#include "../maintenance/DovecotProva.h"
#include "Recorregut.h"

#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Recuperacio.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidgetItemIterator>

using namespace journey;

namespace {

const QString kNomEmpresa = QStringLiteral("RESTAURANTE EL PUERTO");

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

class JourneyCorreu : public Journey, public dovecotprova::DovecotBase {
protected:
    static void SetUpTestSuite() { Arrenca(); }
    static void TearDownTestSuite() { Atura(); }
};

TEST_F(JourneyCorreu, RestoreACompanyFromAMailbox)
{
    if (!fEnMarxa) {
        // scripts/install-deps installs it: under CI a server that does not start is a failure.
        if (testsupport::UnderCI())
            FAIL() << "dovecot did not start (scripts/install-deps installs it)";
        GTEST_SKIP() << "no dovecot (scripts/install-deps)";
    }
    Buida();
    TZ72FinestraCopiaSeguretatRecuperacio4::FitxerCA = fDir->path() + QStringLiteral("/cert.pem");
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString canviat, despres;
    int files = -1, fila = -1, missatgesAbans = -1, missatgesDespres = -1;
    bool demanaDesti = false;
    QString cos, estatBaixat;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='") + kNomEmpresa + u'\'');
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();
        ctx.SetNomEmpresa(kNomEmpresa);
        // The user's incoming mail account, as the users window keeps it (password encrypted).
        const QString usuari = ctx.LUsuari().trimmed();
        ctx.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_POP3_S = :S, U_POP3_U = :U, U_POP3_C = :C WHERE U_CODIGO = :X"),
            {{QStringLiteral("S"), QStringLiteral("localhost:%1").arg(fPOP3)},
             {QStringLiteral("U"), dovecotprova::kUsuari},
             {QStringLiteral("C"), XifraSecret(dovecotprova::kClau,
                                               DadesAssociadesSecretUsuari(usuari, QStringLiteral("U_POP3_C")))},
             {QStringLiteral("X"), usuari}});
        ctx.ConnexioComu().Commit();
        ctx.fOmpleValorsTaulaUSU(usuari);

        // The backup, into a folder.
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretat"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaDesti"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The first backup without a password makes the installation's archive key.
        ConfirmNewArchiveKey(user);
        EXPECT_TRUE(TriggerWhenEnabled(main, 1041));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        // A colleague mails it: the archive in its mailed form, attached to a marked subject.
        const QStringList arxius = QDir(carpeta).entryList({QStringLiteral("*.ZIP")}, QDir::Files);
        ASSERT_EQ(arxius.size(), 1);
        const QString zip = carpeta + u'/' + arxius.first();
        const QString zq8 = carpeta + u'/' + QFileInfo(zip).completeBaseName() + QStringLiteral(".ZQ8");
        ASSERT_TRUE(QFile::rename(zip, zq8));
        InvalidaCapcaleraFitxer(zq8);
        QFile arxiu(zq8);
        ASSERT_TRUE(arxiu.open(QIODevice::ReadOnly));
        Desa(dovecotprova::Missatge(DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA 0001 ") + kNomEmpresa
                                        + QStringLiteral(" (2026)"),
                                    QStringLiteral("Marta Gil <marta@example.com>"),
                                    {{QFileInfo(zq8).fileName(), arxiu.readAll()}},
                                    QStringLiteral("Te envío la copia del restaurante.")));
        Desa(dovecotprova::Missatge(QStringLiteral("Reserva del sábado"), QStringLiteral("cliente@example.com"), {}));
        missatgesAbans = Compta();

        // The company changes after the copy.
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='CAMBIADA'"));
        ctx.ConnexioEmpresa().Commit();
        canviat = NomEmpresaGuardat(ctx);

        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaOrigen"));
            for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
                arbre->setCurrentItem(*it);
                if (arbre->SelectedEsCorreuElectronic())
                    break;
            }
            user.Picture(w, QStringLiteral("restore_mail_source"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio4"), [&](QWidget* w) {
            auto* f = static_cast<TZ72FinestraCopiaSeguretatRecuperacio4*>(w);
            // The list is read while the window shows: the user looks once it is there.
            auto* espera = new QTimer(f);
            espera->setInterval(50);
            QObject::connect(espera, &QTimer::timeout, f, [&, f, espera] {
                if (f->Estat != etVisualitzantHeaders)
                    return;
                espera->stop();
                espera->deleteLater();
                files = f->Missatges->rowCount();
                fila = f->Missatges->currentRow();
                user.Picture(f, QStringLiteral("restore_mail_list"));
                // Run downloads the message and shows its text; run again restores it.
                f->BotoINTClick();
                cos = f->Previsualitzacio->toPlainText();
                estatBaixat = f->LEstat->text();
                user.Picture(f, QStringLiteral("restore_mail_downloaded"));
                ScriptedUser::Click(f, QStringLiteral("BotoINT"));
            });
            espera->start();
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"), [&](QWidget* w) {
            demanaDesti = true;
            user.Picture(w, QStringLiteral("restore_mail_destination"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Si"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 1042));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 120000);
        despres = NomEmpresaGuardat(ctx);
        missatgesDespres = Compta();
        user.Picture(&main, QStringLiteral("after_mail_restore"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    TZ72FinestraCopiaSeguretatRecuperacio4::FitxerCA.clear();
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(canviat, QStringLiteral("CAMBIADA"));
    EXPECT_EQ(missatgesAbans, 2);
    EXPECT_EQ(files, 1) << "only the backup mail is listed";
    EXPECT_EQ(fila, 0);
    EXPECT_TRUE(cos.contains(QStringLiteral("Te envío la copia"))) << cos.toStdString();
    EXPECT_FALSE(estatBaixat.isEmpty());
    EXPECT_TRUE(demanaDesti);
    ASSERT_FALSE(user.Messages.isEmpty());
    EXPECT_TRUE(user.Messages.join(u'|').contains(QStringLiteral("marta@example.com")))
        << user.Messages.join(u'|').toStdString();
    EXPECT_EQ(despres, kNomEmpresa) << "the restored company is open as it was backed up";
    EXPECT_EQ(missatgesDespres, 1) << "the restored backup's message left the mailbox";
    ExpectClean(user, user.Messages);
}

}  // namespace
