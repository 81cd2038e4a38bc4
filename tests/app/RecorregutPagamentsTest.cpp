// The supplier payments journey: after the first start a purchase invoice of 1,000 in two
// instalments, stored as three receipts, and a paid advance of 200 are in the company. The user
// opens Procesos > Pagos a proveedores, finds the invoice by series and reception number,
// regenerates its receipts from the payment terms, pays 200 of the first (which splits it),
// applies the advance to the remainder and saves; then, on the "Remesas" page, groups the unpaid
// receipts into remittance 0303 and marks it paid. After each save the invoice's pending amount
// and the supplier's balance match the stored receipts.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Pagaments.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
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

bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    if (!Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SALD_PEN,P_SER_FAC,P_SUBCTA) VALUES (1,"
                 "'DISTRIBUCIONES SUR',800,'A',40000001)") ||
        !Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_PRO,F_NOM_CLPR,F_NUM_FCO,"
                 "F_TOTAL,F_PEN_COBR,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_SBC_CLPR) VALUES ('P','A',1,:d,:d,1,"
                 "'DISTRIBUCIONES SUR','FS-77',1000,1000,'0203030',0,0,0,40000001)",
                 {{"d", avui}}))
        return false;
    const QString rebut = QStringLiteral(
        "INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,"
        "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,"
        "R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,1,'DISTRIBUCIONES SUR',40000001,:fco,:d,'0203030',0,0,'','',:rem,:v,"
        "1000,:i,:p,1,'')");
    const struct {
        const char* serie;
        int numero, linia;
        int import, pagat;
        const char* remesa;
    } files[] = {{"A", 1, 1, 400, 0, "0000"}, {"A", 1, 2, 300, 0, "0000"}, {"A", 1, 3, 300, 0, "0000"},
                 {"*", 0, 1, 200, 200, "0101"}};
    for (const auto& f : files) {
        const bool anticip = QString(f.serie) == "*";
        if (!Executa(rebut, {{"s", f.serie},
                             {"n", f.numero},
                             {"d", anticip ? QDate(1899, 12, 30) : avui},
                             {"l", f.linia},
                             {"fco", anticip ? QString() : QStringLiteral("FS-77")},
                             {"rem", f.remesa},
                             {"v", avui.addDays(30 * f.linia)},
                             {"i", f.import},
                             {"p", f.pagat}}))
            return false;
    }
    return true;
}

// What the stored rows say is owed: unpaid receipts and receipts settled from advances, less the
// advances paid.
QString SaldoDeRebuts()
{
    return Import("SELECT SUM(CASE WHEN R_SERIE='*' THEN (CASE WHEN R_IMP_REC<>0 THEN -R_IMP_PAG ELSE 0 END) "
                  "WHEN R_IMP_PAG=0 THEN R_IMP_REC WHEN R_REM_BCO='AAAA' THEN R_IMP_PAG ELSE 0 END) FROM KDREC "
                  "WHERE R_NUM_PRO=1");
}

void PosaPreg(QWidget* w, const QString& nom, const QString& valor)
{
    if (auto* p = w->findChild<tZ72Preg*>(nom))
        p->SetText(valor);
    else
        ADD_FAILURE() << "no question " << nom.toStdString();
}

TEST_F(Journey, SupplierInvoicePaidInPartsWithAnAdvanceAndItsRemittancePaidFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // The change of code from 0000 to 0303, and yes to the count.
    user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
        PosaPreg(w, QStringLiteral("Remesa_Actual"), QStringLiteral("0000"));
        PosaPreg(w, QStringLiteral("Remesa_Nuevo"), QStringLiteral("0303"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    user.ExpectMessage(QStringLiteral("Si"));
    QStringList vist, saldos;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, kdpamp::OperacioPagaments);
        auto* f = sub ? qobject_cast<TKDPAMP*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the payments window did not open";
            main.close();
            return;
        }
        if (!InsereixDades()) {
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDPAMP"));
        // The invoice by series and reception number.
        f->Serie->setFocus();
        f->Serie->setText(QStringLiteral("A"));
        f->NumeroRecepcio->setFocus();
        QTest::keyClicks(f->NumeroRecepcio, QStringLiteral("1"));
        QTest::keyClick(f->NumeroRecepcio, Qt::Key_Return);
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size()) << f->NomProveidor->text();
        user.Picture(sub, QStringLiteral("found"));
        // Three receipts where the terms give two: regeneration is offered.
        EXPECT_EQ(f->CaptionBoto(QStringLiteral("Boto2LinA")), 41016);
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size());
        saldos << Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='P' AND F_NUM_FAC=1")
               << Import("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=1") << SaldoDeRebuts();
        user.Picture(sub, QStringLiteral("regenerated"));
        // 200 of the first receipt: paid 200 and a remainder of 300.
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QCoreApplication::processEvents();
        f->VesACella(0, kdpamp::cPagat);
        EXPECT_TRUE(f->EscriuCella(0, kdpamp::cPagat, QStringLiteral("200")));
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size());
        // The advance of 200 settles the remainder in part.
        f->VesACella(1, kdpamp::cLinia);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->CaptionBoto(QStringLiteral("Boto2LinB")), 41018);
        QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(f->Files().size());
        user.Picture(sub, QStringLiteral("paid"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(int(f->EstatPagaments()));
        user.Picture(sub, QStringLiteral("saved"));
        saldos << Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='P' AND F_NUM_FAC=1")
               << Import("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=1") << SaldoDeRebuts();
        // Confirm, then the "Remesas" page as a click on its tab.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        QTabBar* pestanyes = f->PageControl->tabBar();
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(1).center());
        QCoreApplication::processEvents();
        tZ72DBGrid* g = f->DBGridRemeses;
        vist << QString::number(f->PageControl->currentIndex()) << QString::number(g->Model()->rowCount());
        user.Inspect(sub->widget(), QStringLiteral("KDPAMP_Remeses"));
        user.Picture(sub, QStringLiteral("remittances"));
        g->SetFilaActiva(0, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->Boto2LinA->isEnabled());
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            PosaPreg(w, QStringLiteral("Numero_Remesa_Pago"), QStringLiteral("0303"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The process says what it did.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(f->Boto2LinC->isEnabled());
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        vist << QString::number(g->Model()->rowCount());
        user.Picture(sub, QStringLiteral("remittance_paid"));
        saldos << Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='P' AND F_NUM_FAC=1")
               << Import("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=1") << SaldoDeRebuts();
        f->PageControl->setCurrentWidget(f->Mant);
        QCoreApplication::processEvents();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList({"3", "DISTRIBUCIONES SUR", "2", "3", "4", QString::number(int(tKDPAMPEstat::Mostra)),
                                 "1", "2", "0"}));
    // Regenerated: 1,000 pending, 800 owed; paid 200 and 200 from the advance: 600 and 600;
    // the remittance of the last 600 paid: nothing.
    EXPECT_EQ(saldos, QStringList({"1000", "800", "800", "600", "600", "600", "0", "0", "0"}));
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(user.Messages.join(u'\n').contains(QStringLiteral("La remesa 0303 se ha marcado como pagada")))
        << user.Messages.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
