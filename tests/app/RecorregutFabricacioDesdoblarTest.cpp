// The manufacturing-orders journey of splitting, printing, copying and pasting. After the first
// start the company has order 1 of ten loaves with three components; the user opens Procesos >
// Órdenes de fabricación, reads order 1, splits four loaves off it through the split dialog (a new
// order 2), prints the order on screen to a PDF file, clicks the print button with Ctrl held for
// the report's full dialog and prints every order, copies order 1's components, starts a new order
// without finished article, pastes them into its grid and saves it.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Fabricacio.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

QString Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QString v = MonedaATextAmbPunt(VariantAMoneda(q.Value(0)));
    q.Close();
    return v;
}

TEST_F(Journey, AManufacturingOrderIsSplitAndPrintedFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QString quantitat1, quantitat2, components2, ordreEnganxada, liniesEnganxades, componentsEnganxats;
    const QString pdfOrdre = root.path() + QStringLiteral("/orden.pdf");
    const QString pdfOrdres = root.path() + QStringLiteral("/ordenes.pdf");
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql : {
                 "UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2",
                 "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (7,'PANADERIA SOL',0,0)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA,A_ESCAND,A_EXISTEN) "
                 "VALUES ('PAN','PAN DE BARRA','01A',3.1,'S',0)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN) VALUES ('HARINA','HARINA DE TRIGO',0.5,100)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN) VALUES ('SAL','SAL FINA',2,50)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN) VALUES ('AGUA','AGUA',0,50)",
                 "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_FECH_ENT,"
                 "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                 "('OC','A',1,1,7,'PAN','PAN DE BARRA',10,'2026-03-20',1,'2026-03-10',0,3.1,0,2,'ADMIN')",
                 "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,L_FECH_DOC,"
                 "L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                 "('OS','A',1,1,'HARINA','HARINA DE TRIGO',20,1,'2026-03-10',0,0.5,10,1,1,'ADMIN')",
                 "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,L_FECH_DOC,"
                 "L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                 "('OS','A',1,2,'SAL','SAL FINA',1,1,'2026-03-10',0,2,0,9,4,'ADMIN')",
                 "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,L_FECH_DOC,"
                 "L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                 "('OS','A',1,3,'AGUA','AGUA',5,1,'2026-03-10',0,0,0,1,1,'ADMIN')"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, TKDFAGO::OperacioFabricacio);
        auto* f = sub ? qobject_cast<TKDFAGO*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the manufacturing-orders window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDFAGO"));
        // Order 1, read by its number.
        f->Codi->setFocus();
        QTest::keyClicks(f->Codi, QStringLiteral("1"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etMostra; }, 5000);
        user.Picture(sub, QStringLiteral("order-1"));

        // Split four loaves off it.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Inspect(w, QStringLiteral("split"));
            user.Picture(w, QStringLiteral("split"));
            vist << QStringLiteral("split");
            ScriptedUser::Type(w, QStringLiteral("CantidadParcial"), QStringLiteral("4"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        WaitFor([f] { return f->Boto2LinA->isEnabled(); }, 3000);
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        WaitFor([f] { return f->Cantidad->text().trimmed() == QStringLiteral("6"); }, 5000);
        quantitat1 = f->Cantidad->text().trimmed();
        quantitat2 = Valor(QStringLiteral("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=2"));
        components2 = Valor(QStringLiteral("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=2"));
        user.Picture(sub, QStringLiteral("split-done"));

        // The order on screen, printed to a PDF file from the report's dialog.
        const auto exporta = [&](const QString& nom, const QString& fitxer) {
            user.Expect(QStringLiteral("TZ72LISRF"), [&, nom, fitxer](QWidget* w) {
                auto* d = static_cast<TZ72LISRF*>(w);
                RunEventsFor(200);
                user.Inspect(d, nom);
                // The full dialog: the user asks for the orders up to number 2.
                if (nom == QStringLiteral("orders-report"))
                    ScriptedUser::Type(d, QStringLiteral("Numero_Final"), QStringLiteral("2"));
                user.Picture(d, nom);
                vist << nom;
                user.Expect(QStringLiteral("tLLExportDialog"), [&, fitxer](QWidget* e) {
                    auto* x = static_cast<tLLExportDialog*>(e);
                    if (auto* n = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        n->setText(fitxer);
                    x->accept();
                });
                EnfocaINT(d);
                d->BotoF4->click();
                d->BotoESC->click();
            });
        };
        exporta(QStringLiteral("order-report"), pdfOrdre);
        WaitFor([f] { return f->BotoF4->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoF4, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([&] { return QFile::exists(pdfOrdre); }, 15000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);

        // Every order: the print button clicked with Ctrl held opens the report's full dialog;
        // the user asks for orders 1 to 2.
        exporta(QStringLiteral("orders-report"), pdfOrdres);
        WaitFor([f] { return f->BotoF4->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoF4, Qt::LeftButton, Qt::ControlModifier);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([&] { return QFile::exists(pdfOrdres); }, 15000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);

        // Order 1's components copied at the button bar (Ins) ...
        WaitFor([f] { return f->BotoINS->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        // ... and pasted into a new order without finished article: the window emptied, Enter on
        // the blank number, the grid, Ins again; End saves it.
        WaitFor([f] { return f->BotoINT->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == etBuit; }, 3000);
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etAlta; }, 5000);
        f->Reixa->setFocus();
        WaitFor([f] { return f->BotoINS->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        WaitFor([f] { return f->Files().size() == 3; }, 5000);
        user.Picture(sub, QStringLiteral("pasted"));
        WaitFor([f] { return f->BotoFIN->isEnabled(); }, 3000);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == etMostra; }, 10000);
        ordreEnganxada = f->Codi->text().trimmed();
        const QString on = QStringLiteral(" FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=") + QString::number(ordreEnganxada.toLongLong());
        liniesEnganxades = Valor(QStringLiteral("SELECT COUNT(*)") + on);
        componentsEnganxats = Valor(QStringLiteral("SELECT SUM(L_CANTIDAD)") + on);
        user.Picture(sub, QStringLiteral("pasted-saved"));

        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList({"split", "order-report", "orders-report"})) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(quantitat1, "6");
    EXPECT_EQ(quantitat2, "4");
    EXPECT_EQ(components2, "10.4");  // 8 + 0.4 + 2
    const QString ordre = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfOrdre, QStringLiteral("-")});
    EXPECT_TRUE(ordre.contains(QStringLiteral("PANADERIA SOL"))) << ordre.toStdString();
    EXPECT_TRUE(ordre.contains(QStringLiteral("HARINA DE TRIGO"))) << ordre.toStdString();
    // The full dialog's run, printed from the report's own dialog.
    const QString ordres = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfOrdres, QStringLiteral("-")});
    EXPECT_TRUE(ordres.contains(QRegularExpression(QStringLiteral("OCA +1 +7 +PAN")))) << ordres.toStdString();
    EXPECT_TRUE(ordres.contains(QRegularExpression(QStringLiteral("OSA +1 +HARINA")))) << ordres.toStdString();
    // The order the split made is listed too, with its own components.
    EXPECT_TRUE(ordres.contains(QRegularExpression(QStringLiteral("OCA +2 +7 +PAN")))) << ordres.toStdString();
    EXPECT_TRUE(ordres.contains(QRegularExpression(QStringLiteral("OSA +2 +HARINA")))) << ordres.toStdString();
    // The pasted order saved with order 1's three components (6 loaves: 12 + 0.6 + 3).
    EXPECT_EQ(ordreEnganxada, "3");
    EXPECT_EQ(liniesEnganxades, "3");
    EXPECT_EQ(componentsEnganxats, "15.6");
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
