// The manufacturing-orders journey. After the first start the company keeps batches and has a
// bread recipe (flour from two batches, salt); the user opens Procesos > Órdenes de fabricación,
// presses Enter on the empty number (order 1), types the customer, the finished article (its
// recipe fills the grid) and a quantity of 3, finishes at phase 1 (the flour takes its oldest
// batches, split over two), then records phase 9 with the bread's batch and finishes again: the
// stock of the article, its batch and the components follow.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Fabricacio.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Runs a one-value query on the company database and returns the value as text with a decimal
// point, so expectations can compare strings such as "93.4". The value passes through the currency
// conversion, so it suits numeric columns and not names.
QString Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    // A failed query and a query with no rows both give an empty string, which stays distinct from
    // a stored "0".
    if (!q.Open() || q.Eof())
        return {};
    const QString v = MonedaATextAmbPunt(VariantAMoneda(q.Value(0)));
    q.Close();
    return v;
}

// Replaces the field's content by typing, as a user would, and confirms with Return. With an empty
// text no characters are sent, so Return acts on what the field already holds.
void Escriu(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    // Events still queued by Return are handled here, so the caller can read the window's fields
    // straight after the call.
    QCoreApplication::processEvents();
}

TEST_F(Journey, AManufacturingOrderIsEnteredFollowedThroughItsPhasesAndFinishedFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList partides1, vist;
    QString numero, harina1, sal1, pan1, harina9, sal9, pan9, lot9;
    // The script runs inside Start(user) further down and fills the strings captured by reference;
    // they hold nothing to check until Start returns.
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql : {
                 "UPDATE KDINI SET I_TRAZABI='S', I_VEN_CV2='T', I_DEC_PREC=2, I_DEC_CANT=2",
                 "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (7,'PANADERIA SOL',0,0)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA,A_ESCAND,A_EXISTEN) "
                 "VALUES ('PAN','PAN DE BARRA','01A',3.1,'S',0)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA,A_EXISTEN) "
                 "VALUES ('HARINA','HARINA DE TRIGO','01A',0.5,100)",
                 "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA,A_EXISTEN) VALUES ('SAL','SAL FINA','01A',2,50)",
                 "INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,E_MERMA) "
                 "VALUES ('PAN',1,'HARINA','HARINA DE TRIGO',2,1,10)",
                 "INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,E_MERMA) "
                 "VALUES ('PAN',2,'SAL','SAL FINA',1,9,0)",
                 "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','H1','2026-01-10',5)",
                 "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','H2','2026-02-01',10)",
                 "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('SAL','S1','2026-01-05',50)"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        // The settings were changed by plain SQL, so they are re-read before the window opens and
        // works with them.
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, TKDFAGO::OperacioFabricacio);
        auto* f = sub ? qobject_cast<TKDFAGO*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the manufacturing-orders window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDFAGO"));
        user.Picture(sub, QStringLiteral("empty"));
        Escriu(f->Codi, QString());
        numero = f->Codi->text();
        Escriu(f->Cliente, QStringLiteral("7"));
        vist << f->Descripcio->text();
        Escriu(f->CodigoArticulo, QStringLiteral("pan"));
        // Two rows, one per recipe line. The grid grows to three once the order is finished, when
        // the flour is split by batch.
        vist << QString::number(f->Reixa->rowCount());
        Escriu(f->Cantidad, QStringLiteral("3"));
        // The recipe uses flour at phase 1 and salt at phase 9, so finishing here takes the flour
        // and leaves the salt pending.
        Escriu(f->Fase, QStringLiteral("1"));
        // For 3 loaves the sum is 3 x 2 flour + 3 x 1 salt = 9; the 10 % waste on flour is left
        // out of it.
        vist << f->TSumaQ->text();
        user.Picture(sub, QStringLiteral("new-order"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(int(f->Estat()));
        // Each entry is article, batch and stock status, not quantity: 1 for the flour taken, 4
        // for the salt still pending.
        for (const tKDFAGOFila& r : f->Files())
            partides1 << r[fcCodi] + u' ' + r[fcPartida] + u' ' + r[fcStStock];
        // Read from the tables rather than the window, so the checks cover what was really stored.
        harina1 = Valor(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'"));
        sal1 = Valor(QStringLiteral("SELECT A_SAL_PEND FROM KDART WHERE A_CODIGO='SAL'"));
        pan1 = Valor(QStringLiteral("SELECT A_ENT_PEND FROM KDART WHERE A_CODIGO='PAN'"));
        user.Picture(sub, QStringLiteral("phase-1"));
        // Back to the phase of the stored order: phase 9 with the bread's batch, then finish.
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QCoreApplication::processEvents();
        Escriu(f->Fase, QStringLiteral("9"));
        Escriu(f->Partida, QStringLiteral("p9"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(f->FaseActual());
        harina9 = Valor(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'"));
        sal9 = Valor(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='SAL'"));
        pan9 = Valor(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='PAN'")) + u'|' +
               Valor(QStringLiteral("SELECT A_ENT_PEND FROM KDART WHERE A_CODIGO='PAN'"));
        // Batch P9 is not among the rows inserted above, so finishing the order has to create it.
        // It was typed as "p9" and is looked up in capitals.
        lot9 = Valor(QStringLiteral("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='PAN' AND Z_PARTIDA='P9'"));
        user.Picture(sub, QStringLiteral("finished"));
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(numero, "1");
    // The entries follow the order of the script: customer name, recipe rows, quantity sum, window
    // state, phase.
    EXPECT_EQ(vist, QStringList({"PANADERIA SOL", "2", "9", QString::number(int(etMostra)), "9"}))
        << user.Messages.join(u'\n').toStdString();
    // Flour: 6 needed, 5 from the older batch and 1 from the next; salt pending until phase 9.
    EXPECT_EQ(partides1, QStringList({"HARINA H1 1", "HARINA H2 1", "SAL  4"}));
    EXPECT_EQ(harina1, "93.4");  // 100 - 6 x 1.1
    // Pending output: 3 loaves x 1 salt, with no waste.
    EXPECT_EQ(sal1, "3");
    EXPECT_EQ(pan1, "3");
    // Unchanged since phase 1: finishing a second time must not take the flour again.
    EXPECT_EQ(harina9, "93.4");
    // 50 - 3: the pending salt has now left the stock.
    EXPECT_EQ(sal9, "47");
    // Stock, then pending entry: the 3 loaves awaited at phase 1 have moved into stock.
    EXPECT_EQ(pan9, "3|0");
    EXPECT_EQ(lot9, "3");
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
