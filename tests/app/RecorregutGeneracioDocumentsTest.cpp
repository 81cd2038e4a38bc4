// Documents generated from templates as a user meets them after the first start: Procesos >
// Ventas, the templates tab of the empty window, button A. The generation window prints its
// dry-run report first (F4, the report dialog), then records March's customer-template invoices;
// a second time from button A, a generic quotation run for every customer. The invoices carry
// their receipts, the quotation counter moves on.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"

#include "KD.Operacions.VERE.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

QVariant Llegeix(const QString& sql)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    dal::Query q(c, sql);
    QVariant v;
    if (q.Open() && !q.Eof())
        v = q.Value(0);
    q.Close();
    c.Commit();
    return v;
}

// The generation window is no longer on the screen.
bool GeneracioTancada()
{
    TKDVEREF* g = TKDVEREF::FinestraActiva();
    return g == nullptr || !g->isVisible();
}

TEST_F(Journey, DocumentsGeneratedFromTemplatesAfterTheirDryRunReport)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql :
             {"UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_N_PRESUP=0, I_EJERCIC=2026",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_SECCION) "
              "VALUES ('CUOTA','CUOTA SOCIO','01A',1,30,0)",
              "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_RIESGO,C_CRED_CON,C_TARIFA) "
              "VALUES (41,'BAR CENTRAL',0,'0100000',0,0,1)",
              "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_RIESGO,C_CRED_CON,C_TARIFA) "
              "VALUES (42,'CAFE NOU',0,'0100000',0,0,1)"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        // A monthly line for customer 41, a quarterly one for 42 (not in March), a generic line.
        const char* plantilla =
            "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
            "L_CODIGO,L_DESCRIP,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_SECCION,"
            "L_NUM_VEN,L_ST_STOCK,L_USUARIO) VALUES ('C@','A',:d,1,:c,0,0,:p,0,'CUOTA','',' ',' ',1,0,0,1,0,0,0,0,0,'X')";
        ExecutaEmpresa(QString::fromLatin1(plantilla), {{"d", 1}, {"c", 41}, {"p", QStringLiteral("1200001")}});
        ExecutaEmpresa(QString::fromLatin1(plantilla), {{"d", 2}, {"c", 42}, {"p", QStringLiteral("0400003")}});
        ExecutaEmpresa(QString::fromLatin1(plantilla), {{"d", 3}, {"c", 0}, {"p", QString()}});
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        GLOB().ThreadPrincipal->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        main.AreaMDI()->setActiveSubWindow(sub);
        f->PageControl->setCurrentWidget(f->Pestanyes[ePlantilla]);
        QCoreApplication::processEvents();
        // Button A offers the generation with the cursor on the customer of an empty window.
        f->Client->setFocus();
        WaitFor([f] { return f->Client->hasFocus(); }, 5000);
        WaitFor([f] { return f->Boto2LinA->isVisible() && f->Boto2LinA->isEnabled(); }, 5000);
        user.Picture(sub, QStringLiteral("templates-tab"));

        // March's invoices: the report first, then the run.
        user.Expect(QStringLiteral("KDVEREF"), [&](QWidget* w) {
            auto* g = static_cast<TKDVEREF*>(w);
            user.Inspect(g, QStringLiteral("generation"));
            // Invoices (the window starts on quotations).
            g->TipusDocument->setCurrentIndex(2);
            g->NumeroMes->setFocus();
            QTest::keyClicks(g->NumeroMes, QStringLiteral("3"));
            user.Picture(g, QStringLiteral("generation-invoices"));
            vist << g->TipusDocument->currentText();
            QTest::mouseClick(g->BotoFIN, Qt::LeftButton);
            ScriptedUser::Click(g, QStringLiteral("BotoF4"));
        });
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            RunEventsFor(200);
            user.Inspect(w, QStringLiteral("dry-run-report"));
            user.Picture(w, QStringLiteral("dry-run-report"));
            vist << QStringLiteral("report");
            ScriptedUser::Click(w, QStringLiteral("BotoESC"));
            QTimer::singleShot(300, [] {
                if (TKDVEREF* g = TKDVEREF::FinestraActiva())
                    ScriptedUser::Click(g, QStringLiteral("BotoINT"));
            });
        });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
        // The generation window closes when its run is done (it is deleted later, once the event loop
        // it was opened from runs again).
        EXPECT_TRUE(WaitFor([&user] { return user.ScriptDone() && GeneracioTancada(); }, 30000))
            << "the generation window did not close";
        vist << QStringLiteral("invoices:%1").arg(Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'")).toInt());

        // A generic quotation run for every customer.
        user.Expect(QStringLiteral("KDVEREF"), [&](QWidget* w) {
            auto* g = static_cast<TKDVEREF*>(w);
            g->TipusDocument->setCurrentIndex(0);
            g->Plantilla->setCurrentIndex(1);
            g->Texte1Linea->setFocus();
            QTest::keyClicks(g->Texte1Linea, QStringLiteral("CUOTA ANUAL"));
            user.Picture(g, QStringLiteral("generation-quotations"));
            QTest::mouseClick(g->BotoFIN, Qt::LeftButton);
            ScriptedUser::Click(g, QStringLiteral("BotoINT"));
        });
        f->Client->setFocus();
        WaitFor([f] { return f->Boto2LinA->isVisible() && f->Boto2LinA->isEnabled(); }, 5000);
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
        EXPECT_TRUE(WaitFor([&user] { return user.ScriptDone() && GeneracioTancada(); }, 30000))
            << "the generation window did not close";
        vist << QStringLiteral("quotations:%1/%2/%3/receipts:%4")
                    .arg(Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0'")).toInt())
                    .arg(Llegeix(QStringLiteral("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C0'")).toInt())
                    .arg(Llegeix(QStringLiteral("SELECT I_N_PRESUP FROM KDINI")).toInt())
                    .arg(Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDREV")).toInt());
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u',').toStdString(), "Factura,report,invoices:1,quotations:4/2/2/receipts:1") << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
