// The shipments journey: a company with two customers on routes 10 and 2 and the day's delivery
// notes. From Procesos > Envíos the user fills the day from the delivery notes, edits a row's
// packages and saves, looks at the sums by route, and prints the day's report to a PDF file.
#include "Recorregut.h"

#include "KD.Enviaments.h"
#include "KD.Operacions.Enviaments.h"
#include "KD.Operacions.Enviaments_B.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

bool Executa(const QString& sql, const QVariantMap& p = {})
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!c.ExecSQL(sql, p)) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return false;
    }
    c.Commit();
    return true;
}

bool InsereixDades(const QDate& avui)
{
    if (!Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_RUTA_ENV) VALUES (7,'RUTA DIEZ',1,10)") ||
        !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_DOMICIL,C_LOCALID,C_TELEFONO) VALUES "
                 "(1,'BAR LA PLAZA',7,'Plaza Mayor 1','Villaverde','600111222')") ||
        !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_NOM_ENV,C_DOM_ENV,C_LOCALID,C_RUTA_ENV,C_PORTES) VALUES "
                 "(2,'CAFE CENTRAL',7,'ALMACEN CENTRAL','Poligono 4','Mostoles',2,'P')"))
        return false;
    const QString linia = QStringLiteral(
        "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,L_NUM_VEN,"
        "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES "
        "('C2','A',:d,:d,1,:f,0,'0',:c,7,1,1,0,0,0,1,0,0)");
    return Executa(linia, {{"d", 101}, {"f", avui}, {"c", 1}}) && Executa(linia, {{"d", 102}, {"f", avui}, {"c", 2}});
}

}  // namespace

TEST_F(Journey, ShipmentsOfTheDayFilledFromDeliveryNotesEditedSummedAndPrinted)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const QString pdf = root.file(QStringLiteral("envios.pdf"));
    QStringList vist;
    int filesOmplertes = 0, rutes = 0;
    QString paquets;
    user.AtMainWindow([&](TZ72MainF& main) {
        const QDate avui = GLOB().DataUsuari().date();
        if (!InsereixDades(avui)) {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // Procesos > Envíos: the window opens on the working date.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioEnviaments);
        auto* f = sub ? qobject_cast<TKDLNMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the shipments window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("shipments"));
        user.Picture(sub, QStringLiteral("shipments-empty"));
        // The automatic fill from the day's delivery notes.
        f->Codi->setFocus();
        WaitFor([f] { return f->Boto2LinA->isEnabled(); }, 3000);
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Inspect(w, QStringLiteral("automatic-fill"));
            user.Picture(w, QStringLiteral("automatic-fill"));
            vist << QStringLiteral("fill");
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        WaitFor([f] { return f->Estat() == etMostra; }, 10000);
        filesOmplertes = f->Reixa->RowCount();
        user.Picture(sub, QStringLiteral("shipments-filled"));
        // Edit the day: three packages on the first row, saved with FIN.
        f->BotoINIClick();
        WaitFor([f] { return f->Estat() == etModificant; }, 3000);
        f->Reixa->AmagaEditor(false);
        QString v = QStringLiteral("3");
        f->Reixa->SetCells(tKDLNMF_B::cPaquets, 0, v);
        f->Reixa->UsuariHaModificat = true;
        user.Picture(sub, QStringLiteral("shipments-edited"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == etMostra; }, 5000);
        paquets = f->TSumaP->text().trimmed();
        // The sums by route.
        WaitFor([f] { return f->Boto2LinC->isEnabled(); }, 3000);
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        rutes = f->SumesRutes->isVisible() ? f->SumesRutes->rowCount() : 0;
        user.Picture(sub, QStringLiteral("shipments-by-route"));
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        // The day's report, exported to a PDF file from its dialog.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            WaitFor([] { return false; }, 200);
            user.Inspect(d, QStringLiteral("shipments-report"));
            user.Picture(d, QStringLiteral("shipments-report"));
            vist << QStringLiteral("report");
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(pdf);
                vist << QStringLiteral("export");
                x->accept();
            });
            EnfocaINT(d);
            d->BotoF4->click();
            d->BotoESC->click();
        });
        f->SetPosicio(poMRBotons);
        QTest::mouseClick(f->BotoF4, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([&] { return QFile::exists(pdf); }, 15000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("fill,report,export")) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(filesOmplertes, 2);
    EXPECT_EQ(paquets, QStringLiteral("4"));
    EXPECT_EQ(rutes, 2);
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("BAR LA PLAZA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ALMACEN CENTRAL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagados"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
