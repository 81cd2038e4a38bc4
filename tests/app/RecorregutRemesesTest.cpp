// The remittances journey: after the first start two invoices of a customer with open receipts
// and an advance are in the company; the user opens Procesos > Cobros, goes to the "Remesas"
// tab, groups the receipts of the first invoice into remittance 0101 by typing the codes, moves
// them to 0202 with the change of code, marks 0202 collected, applies the customer advances from
// the data page, and pastes the first invoice's receipts into the second one's.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Cobraments.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

// Runs one query on the company connection and gives the first column of its first row. A query
// that does not open and one without rows both come back as an invalid QVariant, whose text is
// empty, so a failed read shows up in the checks at the end as "" in place of the expected value.
QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}
// Passes the value through the money type before making it text, so the checks compare plain
// figures such as "100" or "0" whatever numeric type the column comes back as.
QString Import(const QString& sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }

// Invoice A/1 of 100 in two receipts of 50, A/2 of 60 in one, and an advance of 30.
bool InsereixDades()
{
    // Every date hangs from the user's date: invoice n is dated n - 3 days from it, so A/1 is two
    // days old and A/2 one. The receipts below repeat those same dates (-2 and -1) and have to
    // change together with them.
    const QDate avui = GLOB().DataUsuari().date();
    if (!Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (1,'BAR LA PLAZA',160,0)"))
        return false;
    // Total and pending amount share one parameter, so both invoices start wholly unpaid: 100 and
    // 60, which add up to the 160 of risk given to the customer.
    for (int n : {1, 2})
        if (!Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                     "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',:n,:d,"
                     ":d,1,'BAR LA PLAZA',:t,:t,0,'0203030',0,0,0,:t)",
                     {{"n", n}, {"d", avui.addDays(n - 3)}, {"t", n == 1 ? 100 : 60}}))
            return false;
    const QString rebut = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
        "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,"
        "R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,1,'BAR LA PLAZA',0,'0203030',0,0,'','','0000',:v,'N',:t,:i,:c,0,1,'')");
    // The chain stops at the first insert that fails. The last row is the advance: series '*',
    // number 0, no invoice date, and 30 collected of 30. The three invoice receipts have nothing
    // collected, and all four start in remittance '0000'.
    return Executa(rebut, {{"s", "A"}, {"n", 1}, {"d", avui.addDays(-2)}, {"l", 1}, {"v", avui.addDays(30)},
                           {"t", 100}, {"i", 50}, {"c", 0}}) &&
           Executa(rebut, {{"s", "A"}, {"n", 1}, {"d", avui.addDays(-2)}, {"l", 2}, {"v", avui.addDays(60)},
                           {"t", 100}, {"i", 50}, {"c", 0}}) &&
           Executa(rebut, {{"s", "A"}, {"n", 2}, {"d", avui.addDays(-1)}, {"l", 1}, {"v", avui.addDays(30)},
                           {"t", 60}, {"i", 60}, {"c", 0}}) &&
           Executa(rebut, {{"s", "*"}, {"n", 0}, {"d", DataZero()}, {"l", 1}, {"v", avui.addDays(-10)}, {"t", 0},
                           {"i", 30}, {"c", 30}});
}

// Fills in a question of a dialog, found by its object name. A missing question is recorded as a
// failure but does not stop the caller, which still presses its button, so the dialog is not left
// open.
void PosaPreg(QWidget* w, const QString& nom, const QString& valor)
{
    if (auto* p = w->findChild<tZ72Preg*>(nom))
        p->SetText(valor);
    else
        ADD_FAILURE() << "no question " << nom.toStdString();
}

// The lambdas are only registered here and run inside Start, near the end. They write their
// findings into the locals captured by reference, and the checks after Start compare them. Leaving
// early closes the main window and leaves those locals empty or zero, so the later checks fail
// too.
TEST_F(Journey, ReceiptsGroupedIntoARemittanceCollectedAndSettledFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // The change of code: from 0101 to 0202, then yes to the count.
    user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
        PosaPreg(w, QStringLiteral("Remesa_Actual"), QStringLiteral("0101"));
        PosaPreg(w, QStringLiteral("Remesa_Nuevo"), QStringLiteral("0202"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    user.ExpectMessage(QStringLiteral("Si"));
    QStringList vist;
    QString codis, cobrats, pendent1, pendent2, anticip, resta;
    int enganxades = 0;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, kdcbmc::OperacioCobraments);
        auto* f = sub ? qobject_cast<TKDCBMC*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the receipts window did not open";
            main.close();
            return;
        }
        if (!InsereixDades()) {
            main.close();
            return;
        }
        // The "Remesas" tab, as a click on it.
        QTabBar* pestanyes = f->PageControl->tabBar();
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(1).center());
        QCoreApplication::processEvents();
        tZ72DBGrid* g = f->DBGridRemeses;
        // Three rows are expected: the two receipts of A/1 and the one of A/2. The advance is not
        // among them.
        vist << QString::number(f->PageControl->currentIndex()) << QString::number(g->Model()->rowCount());
        user.Inspect(sub->widget(), QStringLiteral("KDCBMC_Remeses"));
        user.Picture(sub, QStringLiteral("remittances"));
        // The receipts of A/1 go into remittance 0101, typed in the code column.
        for (int i = 0; i < g->Model()->rowCount(); ++i) {
            // Column 2 holds the invoice number, so the receipt of A/2 is passed over and stays
            // out of the remittance.
            if (g->ObteValorDBFilaActiva(2, i).toInt() != 1)
                continue;
            g->SetFilaActiva(i, 0);
            g->MostraEditor();
            // A row whose editor does not open is skipped without a failure here; it shows later
            // as fewer than 2 receipts in 0202.
            if (!g->InplaceDBEdit())
                continue;
            g->InplaceDBEdit()->SetTextSenseFormat(QStringLiteral("0101"));
            g->SortidaEditor();
            QCoreApplication::processEvents();
        }
        user.Picture(sub, QStringLiteral("grouped"));
        // The loop leaves the last edited row active, so the first is chosen again before the
        // button's state is checked.
        g->SetFilaActiva(0, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->Boto2LinA->isEnabled());
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        QCoreApplication::processEvents();
        codis = Valor("SELECT COUNT(*) FROM KDREV WHERE R_REM_BCO='0202'").toString();
        // The dialogs of this journey share the class name TZ72TRARF, so the name alone cannot
        // tell the one closing from the next one expected.
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        g->SetFilaActiva(0, 0);
        QCoreApplication::processEvents();
        // Each later dialog is expected only once the one before has gone.
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            PosaPreg(w, QStringLiteral("Numero_Remesa_Cobro"), QStringLiteral("0202"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The process says what it did.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(f->Boto2LinC->isEnabled());
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Both receipts of A/1 should now be collected, 50 + 50 = 100, which brings the invoice's
        // pending amount from 100 to 0.
        cobrats = Import("SELECT SUM(R_IMP_COB) FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=1");
        pendent1 = Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1");
        vist << QString::number(g->Model()->rowCount());
        user.Picture(sub, QStringLiteral("collected"));
        // Back on the data page, empty at the customer: the advances process.
        f->PageControl->setCurrentWidget(f->Mant);
        QCoreApplication::processEvents();
        f->PosaTotEnBlanc();
        f->Codi->setFocus();
        QCoreApplication::processEvents();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        // The advances applied, every series.
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) { ScriptedUser::Click(w, QStringLiteral("BotoINT")); });
        EXPECT_TRUE(f->Boto2LinD->isEnabled());
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        QCoreApplication::processEvents();
        anticip = Valor("SELECT R_REM_BCO FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=2 AND R_LINEA=1").toString();
        resta = Import("SELECT R_IMP_REC FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=2 AND R_LINEA=2");
        pendent2 = Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=2");
        // The receipts of A/1 copied and pasted into A/2's.
        const auto busca = [f](const char* numero) {
            f->Serie->setFocus();
            f->Serie->setText(QStringLiteral("A"));
            f->NumeroFactura->setFocus();
            f->NumeroFactura->setText(QString());
            QTest::keyClicks(f->NumeroFactura, QString::fromLatin1(numero));
            QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        busca("1");
        // The same button serves both ways: here, with A/1 just looked up, it copies its receipts;
        // pressed below from a cell of A/2, it pastes them.
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        QCoreApplication::processEvents();
        f->PosaTotEnBlanc();
        busca("2");
        // Counted after A/2 is loaded and before the paste, so the difference is the pasted rows
        // alone, however many lines the advance left in A/2.
        const int abans = int(f->Files().size());
        f->VesACella(0, kdcbmc::cLinia);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->BotoINS->isEnabled());
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        QCoreApplication::processEvents();
        enganxades = int(f->Files().size()) - abans;
        user.Picture(sub, QStringLiteral("pasted"));
        f->PosaTotEnBlanc();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 150000), 0);

    EXPECT_TRUE(user.ScriptDone());
    // In order: the index of the remittances tab, the rows it listed at first, and the rows left
    // once 0202 was collected, when only the receipt of A/2 remains.
    EXPECT_EQ(vist, QStringList({"1", "3", "1"}));
    EXPECT_EQ(codis, "2");
    EXPECT_EQ(cobrats, "100");
    EXPECT_EQ(pendent1, "0");
    EXPECT_EQ(anticip.trimmed(), "AAAA");
    EXPECT_EQ(resta, "30");
    EXPECT_EQ(pendent2, "30");
    EXPECT_EQ(enganxades, 2);
    EXPECT_TRUE(user.Messages.join(u'\n').contains(QStringLiteral("La remesa 0202 se ha marcado como cobrada")))
        << user.Messages.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
