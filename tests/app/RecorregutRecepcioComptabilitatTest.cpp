// The check of a transfer file on the receiving side: a demo accounting company made by
// scripts/demo-accounting, a transfer file of three entries (one that does not balance, one
// dated in another year), and from Procesos > Traspaso a contabilidad the user asks to check it
// against the accounting company: the refused entries show in a preview, then the counts.
#include "Recorregut.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTest>

using namespace journey;

namespace {

tZ72ApuntCNT Apunt(const char* doc, QDate data, qint64 import, qint64 subcompte, const char* dh)
{
    tZ72ApuntCNT a;
    a.L_CODIGO = QStringLiteral("V");
    a.L_NUM_DOC = QString::fromLatin1(doc);
    a.L_FECHA = data;
    a.L_DESCRIP = QStringLiteral("Factura ") + QString::fromLatin1(doc);
    a.L_IMPORTE = Money::fromInteger(import);
    a.L_SUBCNTA = subcompte;
    a.L_DEB_HAB = QString::fromLatin1(dh);
    return a;
}

void EscriuTraspas(const QString& parFitxer, int parAny)
{
    tZ72FitxerCNT f(parFitxer);
    f.Usuari = QStringLiteral("X");
    const struct {
        const char* doc;
        QDate data;
        qint64 haver;
    } entrades[] = {{"A1", QDate(parAny, 3, 10), 121}, {"A2", QDate(parAny, 3, 11), 120}, {"A3", QDate(parAny + 1, 1, 5), 121}};
    for (const auto& e : entrades) {
        f.EscriuApunt(Apunt(e.doc, e.data, 121, 43000001, "D"), true);
        f.EscriuApunt(Apunt(e.doc, e.data, e.haver, 70000000, "H"), true);
        ++f.NumeroAssentamentCorrelatiu;
    }
    f.Tanca();
}

TEST_F(Journey, ATransferFileIsCheckedAgainstADemoAccountingCompany)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const QString fitxer = root.file(QStringLiteral("TRASPASO.TXT"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const int any = ctx.Exercici().toInt();
        // The demo accounting company, numbered as this company, as a user would make it.
        QProcess script;
        script.start(testsupport::SourceDir() + QStringLiteral("/scripts/demo-accounting"),
                     {QStringLiteral("--home"), root.path(), QStringLiteral("--year"), ctx.Exercici(), QStringLiteral("--company"),
                      ctx.NumEmpresa()});
        if (!script.waitForFinished(60000) || script.exitCode() != 0) {
            ADD_FAILURE() << "demo-accounting: " << script.readAllStandardError().toStdString();
            main.close();
            return;
        }
        EscriuTraspas(fitxer, any);
        // The company's cash-accounting VAT as the accounting company's, which the dialog checks.
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_IVA_CAJA='N'"));
        ctx.ConnexioEmpresa().Commit();
        ctx.RefrescaValorsTaulaINI();

        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Inspect(w, QStringLiteral("reception-dialog"));
            auto* desti = w->findChild<TZ72ComboDiscs*>(QStringLiteral("DestinoContabilizacion"));
            if (desti) {
                const QStringList items = desti->Items();
                for (qsizetype i = 0; i < items.size(); ++i)
                    if (items.at(i).startsWith(QStringLiteral("9998")))
                        desti->setCurrentIndex(int(i));
                QCoreApplication::processEvents();
            }
            if (auto* c = w->findChild<tZ72CheckBox*>(QStringLiteral("ComprobarArchivoTraspaso"))) {
                WaitFor([c] { return c->isVisible() && c->isEnabled(); }, 5000);
                // Ticked with the mouse, as the user does: the click is what the dialog's rules
                // follow (setting the state from the program enables nothing).
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
                EXPECT_TRUE(c->Checked());
            }
            else
                ADD_FAILURE() << "no check ComprobarArchivoTraspaso";
            QCoreApplication::processEvents();
            if (auto* e = w->findChild<tZ72Edit*>(QStringLiteral("ArchivoaComprobar"))) {
                WaitFor([e] { return e->isEnabled(); }, 5000);
                e->SetTextSenseFormat(fitxer);
            }
            else
                ADD_FAILURE() << "no question ArchivoaComprobar";
            user.Picture(w, QStringLiteral("reception-dialog"));
            vist << QStringLiteral("dialog");
            QPointer<QWidget> dialeg(w);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
            // Back at the questions once the check has shown its list and its message: the user
            // leaves the dialog, so the menu item returns.
            if (dialeg && dialeg->isVisible())
                ScriptedUser::Click(dialeg, QStringLiteral("BotoESC"));
        });
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* p) {
            RunEventsFor(400);
            user.Picture(p, QStringLiteral("reception-errors"));
            vist << QStringLiteral("preview");
            ScriptedUser::Click(p, QStringLiteral("Cancelar"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 21065));
        WaitFor([&] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 60000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 240000), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,preview")) << user.Messages.join(u'\n').toStdString();
    const QString missatges = user.Messages.join(u'\n');
    EXPECT_TRUE(missatges.contains(QStringLiteral("correctos: 1"))) << missatges.toStdString();
    EXPECT_TRUE(missatges.contains(QStringLiteral("rechazados: 2"))) << missatges.toStdString();
    EXPECT_TRUE(QFile::exists(fitxer));  // a check never removes the file
    ExpectClean(user, {QStringLiteral("Asientos rechazados: 2")});
}

}  // namespace
