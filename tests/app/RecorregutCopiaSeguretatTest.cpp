// The backup journey: after the first start the user opens Accesorios > Copia de Seguridad from
// the menu, backs up the open company and the correspondence texts into a folder without a
// password, then the company again with a password and "delete the other copies"; the archives
// are read back and the first company copy is gone, the texts archive kept. Last, Utilidades >
// "Duplicación de Datos" has the data server duplicate the company.
#include "Recorregut.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

using namespace journey;

namespace {

const QString kClauCopia = QStringLiteral("copia 2026");
const QString kNomEmpresa = QStringLiteral("RESTAURANTE EL PUERTO");

QStringList Arxius(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST_F(Journey, BackupFromTheMenuWithAndWithoutPassword)
{
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList primera, segona, duplicats;
    QString empresa, exercici;
    bool textosRecordats = false, clauBuida = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        empresa = ctx.NumEmpresa();
        exercici = ctx.Exercici();
        // A fresh install's company has no name yet: the user names it in the company settings.
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='") + kNomEmpresa + u'\'');
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();
        ctx.SetNomEmpresa(kNomEmpresa);
        // First: the company and the correspondence texts, no password.
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretat"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaDesti"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            w->findChild<tZ72CheckBox*>(QStringLiteral("CheckDades"))->SetChecked(true);
            w->findChild<tZ72CheckBox*>(QStringLiteral("CheckTextosCorrespondencia"))->SetChecked(true);
            user.Picture(w, QStringLiteral("backup_choice"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The first backup without a password makes the installation's archive key.
        ConfirmNewArchiveKey(user);
        EXPECT_TRUE(TriggerWhenEnabled(main, 1041));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        primera = Arxius(carpeta);
        // Archive names carry the second: the next one is a new file.
        EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
        // Second: the company with a password, deleting the earlier company copies.
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretat"), [&](QWidget* w) {
            textosRecordats = w->findChild<tZ72CheckBox*>(QStringLiteral("CheckTextosCorrespondencia"))->Checked();
            auto* clau = w->findChild<tZ72Edit*>(QStringLiteral("EContrassenya"));
            clauBuida = clau->text().isEmpty();
            w->findChild<tZ72CheckBox*>(QStringLiteral("CheckTextosCorrespondencia"))->SetChecked(false);
            clau->setText(kClauCopia);
            w->findChild<tZ72CheckBox*>(QStringLiteral("CEsborrar"))->SetChecked(true);
            user.Picture(w, QStringLiteral("backup_with_password"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1041));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        segona = Arxius(carpeta);
        user.Picture(&main, QStringLiteral("after_backups"));
        // Then a duplicate of the company made by the data server, from Utilidades.
        user.Expect(QStringLiteral("Z72FinestraDuplicat"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("duplicate"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1030));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        duplicats = QDir(root.file(QStringLiteral("DATOS/DUP"))).entryList(QDir::Files);
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());

    const QString base = QStringLiteral("KD_") + exercici.rightJustified(4, u'0') + u'_' + empresa.rightJustified(4, u'0');
    ASSERT_EQ(primera.size(), 2) << primera.join(u' ').toStdString();
    EXPECT_TRUE(primera[0].startsWith(base)) << primera[0].toStdString();
    EXPECT_TRUE(primera[1].startsWith(QStringLiteral("Z72_TEXT_COR_"))) << primera[1].toStdString();
    EXPECT_TRUE(textosRecordats);
    EXPECT_TRUE(clauBuida) << "the password is never kept with the answers";
    ASSERT_EQ(segona.size(), 2) << segona.join(u' ').toStdString();
    EXPECT_TRUE(segona[0].startsWith(base));
    EXPECT_NE(segona[0], primera[0]) << "the first company copy is replaced";
    EXPECT_EQ(segona[1], primera[1]) << "the texts archive is kept";
    // Each run said it had ended and where its archives are.
    const QString missatges = user.Messages.join(u'\n');
    for (const QString& arxiu : primera + segona)
        EXPECT_TRUE(missatges.contains(QDir(carpeta).absoluteFilePath(arxiu))) << arxiu.toStdString() << "\n"
                                                                               << missatges.toStdString();

    // One duplicate, named by the company's database and its name in hexadecimal.
    ASSERT_EQ(duplicats.size(), 1);
    EXPECT_TRUE(duplicats[0].startsWith(base + QStringLiteral("#52455354415552414E544520454C2050554552544F#")))
        << duplicats[0].toStdString();
    EXPECT_TRUE(duplicats[0].endsWith(QStringLiteral(".dup")));

    // The new company archive needs its password; the summary names the company.
    tZ72ArxiuCopiaLectura arxiu;
    ASSERT_TRUE(arxiu.Obre(carpeta + u'/' + segona[0], kClauCopia));
    EXPECT_TRUE(arxiu.TeClauUsuari());
    QByteArray dades;
    EXPECT_TRUE(arxiu.Llegeix(QStringLiteral("KDINI.DAT"), dades)) << arxiu.Error().toStdString();
    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(carpeta + u'/' + segona[0]));
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("Ejercicio")).toString(), exercici);
    EXPECT_EQ(resum.fBuscaValorOpcio(QStringLiteral("NombreEmpresa")).toString(), kNomEmpresa);
    tZ72ArxiuCopiaLectura sense;
    ASSERT_TRUE(sense.Obre(carpeta + u'/' + segona[0]));
    EXPECT_FALSE(sense.Llegeix(QStringLiteral("KDINI.DAT"), dades));
    ExpectClean(user, user.Messages);

    // The same backup unattended, as a scheduler starts it: the program runs it and ends with
    // its exit code, replacing the earlier company copy.
    EXPECT_TRUE(WaitForTheNextSecondAfterNewestFile(carpeta));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(QUORVA_EXECUTABLE),
            {QStringLiteral("--home"), root.path(), QStringLiteral("X"), QStringLiteral("/PSW=") + kClau,
             QStringLiteral("/COPIA:") + carpeta, QStringLiteral("/borrar_copia:S")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList desatesa = Arxius(carpeta);
    ASSERT_EQ(desatesa.size(), 2) << desatesa.join(u' ').toStdString();
    EXPECT_TRUE(desatesa[0].startsWith(base));
    EXPECT_NE(desatesa[0], segona[0]);
    EXPECT_EQ(desatesa[1], primera[1]);
}

}  // namespace
