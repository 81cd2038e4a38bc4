// The restore journey: after the first start the user names the company and backs it up with a
// password from Accesorios > Copia de Seguridad; the company then changes; from Accesorios >
// "Recuperación Copia de Seguridad" the user picks the folder, sees the archive list with the
// company preselected, restores it (password and destination asked once each), is told what was
// restored and where, and finds the company open again as it was when it was backed up. Restored
// once more into a second company, the user is told so and asked, and stays in the first.
#include "Recorregut.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>

using namespace journey;

namespace {

const QString kClauCopia = QStringLiteral("copia restaurar");
const QString kNomEmpresa = QStringLiteral("RESTAURANTE LA LONJA");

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

TEST_F(Journey, RestoreACompanyFromAFolder)
{
    const QString carpeta = root.file(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString abans, canviat, despres, empresaDespres, missatgeMateixa, empresaSegona, nomSegona, missatgeSegona;
    int files = -1, fila = -1;
    bool demanaClau = false, demanaDesti = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='") + kNomEmpresa + u'\'');
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();
        ctx.SetNomEmpresa(kNomEmpresa);
        abans = NomEmpresaGuardat(ctx);
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretat"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaDesti"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            w->findChild<tZ72Edit*>(QStringLiteral("EContrassenya"))->setText(kClauCopia);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1041));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);

        // The company changes after the copy.
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA='CAMBIADA'"));
        ctx.ConnexioEmpresa().Commit();
        canviat = NomEmpresaGuardat(ctx);

        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaOrigen"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            user.Picture(w, QStringLiteral("restore_source"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio2"), [&](QWidget* w) {
            auto* reixa = w->findChild<QTableWidget*>(QStringLiteral("ReixaEmpreses"));
            files = reixa->rowCount();
            fila = reixa->currentRow();
            user.Picture(w, QStringLiteral("restore_list"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaPsw"), [&](QWidget* w) {
            demanaClau = true;
            ScriptedUser::Type(w, QStringLiteral("password"), kClauCopia);
            user.Picture(w, QStringLiteral("restore_password"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"), [&](QWidget* w) {
            demanaDesti = true;
            user.Picture(w, QStringLiteral("restore_destination"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1042));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 120000);
        despres = NomEmpresaGuardat(ctx);
        empresaDespres = ctx.NumEmpresa();
        user.Picture(&main, QStringLiteral("after_restore"));
        missatgeMateixa = user.Messages.filter(QStringLiteral("Se ha recuperado")).join(u'|');

        // The same archive into company 2: said, asked, and No keeps the user in company 1.
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio"), [&](QWidget* w) {
            auto* arbre = w->findChild<tZ72TreeCarpetes*>(QStringLiteral("CarpetaOrigen"));
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + carpeta + u'/');
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio2"),
                    [&](QWidget* w) { ScriptedUser::Click(w, QStringLiteral("BotoINT")); });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaPsw"), [&](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("password"), kClauCopia);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"), [&](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("edit_empresa_destino"), QStringLiteral("2"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("No"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 1042));
        WaitFor([&user] { return user.ScriptDone(); }, 120000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 120000);
        empresaSegona = ctx.NumEmpresa();
        nomSegona = NomEmpresaGuardat(ctx);
        missatgeSegona = user.Messages.filter(QStringLiteral("en la empresa 0002,")).join(u'|');
        user.Picture(&main, QStringLiteral("after_second_restore"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(abans, kNomEmpresa);
    EXPECT_EQ(canviat, QStringLiteral("CAMBIADA"));
    EXPECT_EQ(files, 1);
    EXPECT_EQ(fila, 0);
    EXPECT_TRUE(demanaClau);
    EXPECT_TRUE(demanaDesti);
    EXPECT_EQ(despres, kNomEmpresa) << "the restored company is open as it was backed up";
    EXPECT_EQ(empresaDespres.toInt(), 1);
    // Said what was restored and where.
    EXPECT_TRUE(missatgeMateixa.contains(QStringLiteral("en la empresa 0001,"))) << missatgeMateixa.toStdString();
    EXPECT_TRUE(missatgeMateixa.contains(kNomEmpresa)) << missatgeMateixa.toStdString();
    // Restored into company 2: said so and asked; the user stays in company 1, as it was.
    EXPECT_TRUE(missatgeSegona.contains(QStringLiteral("Sigue en la empresa"))) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(empresaSegona.toInt(), 1);
    EXPECT_EQ(nomSegona, kNomEmpresa);
    ExpectClean(user, user.Messages);
}

}  // namespace
