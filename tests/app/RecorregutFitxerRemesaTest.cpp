// The remittance file journey: a company with a tax id, two customers and four receipts in
// remittance 0101 (one of them with a wrong IBAN, one a refund). From Procesos > Cobros, the
// "Remesas" tab and its button B, the user writes a CORE direct-debit file (first looking at the
// list of faulty accounts, then writing anyway), a B2B one, and a credit-transfer file of the
// refunds; each file passes the official schema.
#include "Recorregut.h"

#include "SepaComu.h"
#include "KD.Operacions.Cobraments.h"
#include "KD.Operacions.Cobraments_B.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

// Stops at the first statement that fails and returns false, leaving what went in before it. It
// works on the open company through GLOB(), so it can run only once the main window is reached.
bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    if (!Executa("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BAR LA PLAZA S.L.'"))
        return false;
    // The tax id and name were written to KDINI by plain SQL, so the thread's values of that table
    // are refreshed before the remittance dialog is opened.
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    // The second customer's fiscal name has accents and an ampersand on purpose: the refunds file
    // must carry it as "Cafe Pena   Hijos", the ampersand turned into a space between the two
    // already there.
    if (!Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_RIESGO,C_IMPAGADO) VALUES "
                 "(1,'HOTEL SOL','HOTEL SOL S.A.','A58818501',0,0)") ||
        !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_RIESGO,C_IMPAGADO) VALUES "
                 "(2,'CAFE PENA','Café Peña & Hijos','12345678Z',0,0)"))
        return false;
    // Series, remittance and status are fixed here, so the four receipts share remittance 0101 and
    // differ just in the bound values.
    const QString rebut = QStringLiteral(
        "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
        "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,"
        "R_STATUS,R_USUARIO) VALUES ('A',:n,:d,:l,:c,'X',0,'0203030',0,0,:iban,:bic,'0101',:v,'N',0,:i,0,0,1,'')");
    // Invoice number, line, customer and whole amount, then the days from today to the due date.
    // Invoice and line together tell the receipts apart, as the series is the same for all.
    struct R {
        int n, l, c, i, dies;
        const char *iban, *bic;
    };
    // Three positive amounts and one negative: the charges files draw on the first three, the
    // transfer file on the last. The faulty IBAN is the company's own account typed later in the
    // dialog with its final 2 changed to 3.
    const R rebuts[] = {
        {1, 1, 1, 100, 30, "ES7921000813610123456789", "CAIXESBBXXX"},
        {1, 2, 1, 50, 60, "ES7921000813610123456789", "CAIXESBBXXX"},
        {2, 1, 2, 80, 30, "ES9121000418450200051333", ""},  // wrong check digit, no BIC
        {3, 1, 2, -25, 30, "ES6000491500051234567892", "BSCHESMMXXX"},  // a refund
    };
    // The invoices are dated five days back and fall due ahead: 30 gives today plus 30 days.
    for (const R& r : rebuts)
        if (!Executa(rebut, {{"n", r.n}, {"d", avui.addDays(-5)}, {"l", r.l}, {"c", r.c}, {"iban", r.iban}, {"bic", r.bic},
                             {"v", avui.addDays(r.dies)}, {"i", r.i}}))
            return false;
    return true;
}

// Both the name and the control's type must match. A question that is not found fails the test but
// does not stop the walk, so later steps may fail as well.
void Posa(QWidget* w, const char* nom, const QString& valor)
{
    if (auto* e = w->findChild<tZ72Edit*>(QString::fromLatin1(nom)))
        e->SetTextSenseFormat(valor);
    else
        ADD_FAILURE() << "no question " << nom;
}
// Chooses an option by its position, counted from 0; -1 takes the choice away.
void Norma(QWidget* w, const char* nom, int index)
{
    if (auto* r = w->findChild<tZ72RadioGroup*>(QString::fromLatin1(nom)))
        r->SetItemIndex(index);
    else
        ADD_FAILURE() << "no question " << nom;
}

// A file that cannot be opened gives an empty array, so the content checks fail on it without a
// special case.
QByteArray Llegeix(const QString& f)
{
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The walk runs inside Start: the callbacks note what they meet in vist, and the files are read
// once the program has ended. Each dialog or message is announced before the click that brings it
// up, since that click may not return until it is closed.
TEST_F(Journey, RemittanceFilesFromTheRemittancesTab)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, kdcbmc::OperacioCobraments);
        auto* f = sub ? qobject_cast<TKDCBMC*>(sub->widget()) : nullptr;
        // The order matters: the window is opened first, and the rows go in just if it did, before
        // the click on the second tab.
        if (!f || !InsereixDades()) {
            ADD_FAILURE() << "the receipts window did not open, or the data did not go in";
            main.close();
            return;
        }
        QTabBar* pestanyes = f->PageControl->tabBar();
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(1).center());
        QCoreApplication::processEvents();
        f->DBGridRemeses->SetFilaActiva(0, 0);
        QCoreApplication::processEvents();
        // Button B takes the remittance of the row under the cursor.
        vist << QStringLiteral("grid:%1:%2").arg(f->DBGridRemeses->Model()->rowCount()).arg(f->DBGridRemeses->ObteValorDBFilaActiva(0).toString());

        // The remittance file dialog.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            // The faulty accounts dialog has this same class name, so the two are told apart by
            // the moment each expectation is registered.
            auto* d = static_cast<TZ72LISRF*>(w);
            user.Inspect(d, QStringLiteral("remittance-file"));
            vist << QStringLiteral("remesa:") + d->findChild<tZ72Preg*>(QStringLiteral("Numero_Remesa"))->Text();
            Posa(d, "IBAN_Banco", QStringLiteral("ES9121000418450200051332"));
            Posa(d, "Sufijo_Cliente", QStringLiteral("001"));
            user.Picture(d, QStringLiteral("remittance-file"));

            // CORE: the faulty accounts come first; the user looks at their list on screen.
            user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* v) {
                auto* e = static_cast<TZ72LISRF*>(v);
                user.Inspect(e, QStringLiteral("faulty-accounts"));
                user.Picture(e, QStringLiteral("faulty-accounts"));
                user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* p) {
                    // Lets the preview work through its events before it is inspected and
                    // pictured.
                    RunEventsFor(400);
                    user.Inspect(p, QStringLiteral("faulty-accounts-list"));
                    user.Picture(p, QStringLiteral("faulty-accounts-list"));
                    vist << QStringLiteral("list");
                    static_cast<TLLPreviewF*>(p)->Cancelar->click();
                });
                EnfocaINT(e);
                // BotoINT shows the list; BotoFIN on this same dialog, used in the later passes,
                // goes on to write the file.
                e->BotoINT->click();
            });
            EnfocaINT(d);
            d->BotoFIN->click();
            // The nested windows must be gone and the file dialog in front again before the next
            // step.
            WaitFor([d] { return QApplication::activeModalWidget() == d; }, 5000);
            // Looking at the list ends the attempt without writing, so 0 is expected here.
            vist << QStringLiteral("after list:") + QString::number(QFile::exists(root.file(QStringLiteral("RECIBO.XML"))));

            // CORE again, written anyway from the faulty accounts dialog.
            user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* v) {
                auto* e = static_cast<TZ72LISRF*>(v);
                EnfocaINT(e);
                e->BotoFIN->click();
            });
            user.ExpectMessage(QStringLiteral("Aceptar"));
            EnfocaINT(d);
            d->BotoFIN->click();
            WaitFor([d] { return QApplication::activeModalWidget() == d; }, 5000);

            // B2B, another file name.
            Norma(d, "Norma_Cargos", 1);
            // A name of its own keeps the CORE file from being overwritten, as all three are read
            // at the end.
            Posa(d, "Nombre_Archivo", QStringLiteral("B2B"));
            // The wrong IBAN is still among the charges, so the faulty accounts dialog comes up
            // again.
            user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* v) {
                auto* e = static_cast<TZ72LISRF*>(v);
                EnfocaINT(e);
                e->BotoFIN->click();
            });
            user.ExpectMessage(QStringLiteral("Aceptar"));
            EnfocaINT(d);
            d->BotoFIN->click();
            WaitFor([d] { return QApplication::activeModalWidget() == d; }, 5000);

            // The refunds by credit transfer: every account right, the file straight away.
            Norma(d, "Norma_Cargos", -1);
            // With no norm for charges, just the refund of -25 is left, and its account is right.
            Norma(d, "Norma_Abonos", 0);
            Posa(d, "Nombre_Archivo", QStringLiteral("ABONOS"));
            user.Picture(d, QStringLiteral("refunds"));
            user.ExpectMessage(QStringLiteral("Aceptar"));
            EnfocaINT(d);
            d->BotoFIN->click();
            WaitFor([d] { return QApplication::activeModalWidget() == d; }, 5000);
            d->BotoESC->click();
        });
        EXPECT_TRUE(f->Boto2LinB->isEnabled());
        QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitFor([&user] { return user.ScriptDone(); }, 10000);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 200000), 0);

    EXPECT_EQ(vist.join(u','), QStringLiteral("grid:4:0101,remesa:0101,list,after list:0")) << vist.join(u',').toStdString() << user.Messages.join(u'\n').toStdString();
    const QByteArray core = Llegeix(root.file(QStringLiteral("RECIBO.XML")));
    const QByteArray b2b = Llegeix(root.file(QStringLiteral("B2B.XML")));
    const QByteArray abonos = Llegeix(root.file(QStringLiteral("ABONOS.XML")));
    EXPECT_TRUE(core.contains("<Cd>CORE</Cd>"));
    // Receipts of 100, 50 and 80: the faulty one is included because the file was written anyway,
    // and the refund is left out.
    EXPECT_TRUE(core.contains("<NbOfTxs>3</NbOfTxs>"));
    EXPECT_TRUE(b2b.contains("<Cd>B2B</Cd>"));
    // The refund is stored as -25 and must be written as a positive amount.
    EXPECT_TRUE(abonos.contains("<InstdAmt Ccy=\"EUR\">25.00</InstdAmt>"));
    EXPECT_TRUE(abonos.contains("Cafe Pena   Hijos"));
    // Where validation is not possible, the content checks above stand alone.
    if (sepaprova::PotValidar()) {
        EXPECT_EQ(sepaprova::ValidaAmbEsquema(core, QStringLiteral("pain.008.001.02.xsd")), QString());
        EXPECT_EQ(sepaprova::ValidaAmbEsquema(b2b, QStringLiteral("pain.008.001.02.xsd")), QString());
        EXPECT_EQ(sepaprova::ValidaAmbEsquema(abonos, QStringLiteral("pain.001.001.03.xsd")), QString());
    }
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, {QStringLiteral("Se ha generado el fichero")});
}

}  // namespace
