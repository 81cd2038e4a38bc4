// The receipts journey: after the first start an invoice of a customer with two open receipts is
// in the company; the user opens Procesos > Cobros, finds the invoice by series and number,
// collects the first receipt, collects part of the second (which splits it) and saves; the
// invoice's pending amount, the customer's risk and the cash journal follow.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Cobraments.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}
QString Import(const QString& sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }

// The invoice as the sales window leaves it: total 100 in two receipts of 50.
bool InsereixFactura()
{
        dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
        const QDate avui = GLOB().DataUsuari().date();
        if (!c.ExecSQL("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (1,'BAR LA PLAZA',100,0)")) {
            ADD_FAILURE() << c.LastError().toString().toStdString();
            return false;
        }
        if (!c.ExecSQL("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,"
                              "F_TOTAL,F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) "
                              "VALUES ('C','A',1,:d,:d,1,'BAR LA PLAZA',100,100,0,'0203030',0,0,0,82.64)",
                              {{"d", avui}})) {
            ADD_FAILURE() << c.LastError().toString().toStdString();
            return false;
        }
        for (int linia : {1, 2})
            if (!c.ExecSQL("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,"
                                  "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,"
                                  "R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES ('A',1,:d,:l,1,"
                                  "'BAR LA PLAZA',0,'0203030',0,0,'','','0000',:v,'N',100,50,0,0,1,'')",
                                  {{"d", avui}, {"l", linia}, {"v", avui.addDays(30 * linia)}})) {
                ADD_FAILURE() << c.LastError().toString().toStdString();
                return false;
            }

    return true;
}

TEST_F(Journey, ReceiptsOfAnInvoiceCollectedAndSplitFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QString pendent, risc, caixa, rebuts;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, kdcbmc::OperacioCobraments);
        auto* f = sub ? qobject_cast<TKDCBMC*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the receipts window did not open";
            main.close();
            return;
        }
        if (!InsereixFactura()) {
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDCBMC"));
        f->Serie->setFocus();
        f->Serie->setText(QStringLiteral("A"));
        f->NumeroFactura->setFocus();
        QTest::keyClicks(f->NumeroFactura, QStringLiteral("1"));
        QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size()) << f->NomClient->text();
        user.Picture(sub, QStringLiteral("found"));
        // Collect the first receipt from its row.
        f->VesACella(0, kdcbmc::cLinia);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->Boto2LinD->isEnabled());
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        QCoreApplication::processEvents();
        // 20 of the second one: a collected receipt of 20 and a pending one of 30.
        f->VesACella(1, kdcbmc::cCobrat);
        EXPECT_TRUE(f->EscriuCella(1, kdcbmc::cCobrat, QStringLiteral("20")));
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size());
        user.Picture(sub, QStringLiteral("collected"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(int(f->EstatCobraments()));
        user.Picture(sub, QStringLiteral("saved"));
        pendent = Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1");
        risc = Import("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1");
        caixa = Import("SELECT SUM(J_IMPORTE) FROM KDCAJ");
        rebuts = Valor("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=1").toString();
        // The advances view of the same customer has none yet: new rows may be typed.
        f->BotoINIClick();
        f->Codi->setText(QStringLiteral("1"));
        f->Serie->setFocus();
        QCoreApplication::processEvents();
        f->CarregaAnticips(QStringLiteral("1"));
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("advances"));
        f->PosaTotEnBlanc();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList({"2", "BAR LA PLAZA", "3", QString::number(int(tKDCBMCEstat::Mostra))}));
    EXPECT_EQ(rebuts, "3");
    EXPECT_EQ(pendent, "30");
    EXPECT_EQ(risc, "30");
    EXPECT_EQ(caixa, "70");
    ExpectClean(user, user.Messages);
}

}  // namespace
