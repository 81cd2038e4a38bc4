// The point-of-sale journey: after the first start a restaurant's sections, articles, waiter,
// table and payment methods are in the company; the cashier opens Procesos > TPV, takes table 5
// by keyboard, gives waiter and persons, enters lines, parks them, finds the table again in the
// pending documents, collects it with a card and cash (with change), frees the table and opens
// the reprint dialog.
#include "Recorregut.h"
#include "TPVProva.h"

#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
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

bool Mestres()
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    const char* sentencies[] = {
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A1','ENTRECOT',100,2,18,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A2','VINO TINTO',200,2,4,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') MATCHING (V_NUMERO)",
        "UPDATE OR INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES "
        "('M',1,5,0,'T',4) MATCHING (M_TIPO_REG,M_NUMERO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO',' ') MATCHING (M_CODIGO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TA','TARJETA',' ') MATCHING (M_CODIGO)",
        "UPDATE KDINI SET I_PRG_IMPC='S'",
    };
    for (const char* s : sentencies)
        if (!c.ExecSQL(QString::fromLatin1(s))) {
            ADD_FAILURE() << s << ": " << c.LastError().toString().toStdString();
            return false;
        }
    c.Commit();
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return true;
}

void Tecleja(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(Journey, ATableIsTakenFilledParkedAndFreedFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    int pendents = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!Mestres()) {
            main.close();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
        auto* f = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("VQTPV"));
        // Table 5 by keyboard: taken at once, with the map's four persons.
        Tecleja(f->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([f] { return f->EditNumeroCambreroVenedor->hasFocus(); });
        vist << f->EditPersones->text() << Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString();
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        vist << QString::number(int(f->Posicio()));
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        EXPECT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
        EXPECT_TRUE(f->EscriuCella(5, 1, QStringLiteral("3")));
        QCoreApplication::processEvents();
        vist << f->TextPeu(QStringLiteral("ImportTotal"));
        user.Picture(sub, QStringLiteral("lines"));
        // Park from the code cell of the empty row below the lines: the lines are stored, the bar
        // is reached.
        ToTheCodeCell(f, 2);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL")).toString();
        user.Picture(sub, QStringLiteral("parked"));
        // Blank, then the pending documents: table 5 is there; OK loads it.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Expect(QStringLiteral("VQTPV6F"), [&pendents](QWidget* w) {
            pendents = w->findChild<QObject*>(QStringLiteral("ReixaPendents")) ? 1 : 0;
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinC"));
        WaitFor([f] { return f->Posicio() == epBotons; });
        vist << f->EditNumeroTaula->text() << f->Reixa->Cells(0, 1);
        user.Picture(sub, QStringLiteral("loaded"));
        // Collect: 30 by card and 50 in cash; the change is shown and the sale is posted.
        QString canvi;
        user.Expect(QStringLiteral("VQTPVCobrament"), [&canvi, &user](QWidget* w) {
            auto* d = qobject_cast<TVQTPVCobrament*>(w);
            if (!d)
                return;
            d->ImportCobrat1->setText(QStringLiteral("30TA"));
            d->ValidaImport1();
            d->ImportCobrat2->setText(QStringLiteral("50EF"));
            d->ValidaImport2();
            d->PosaPosicio(TVQTPVCobrament::epBotons);
            canvi = d->Canvi->text();
            user.Picture(d, QStringLiteral("payment"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        ScriptedUser::Click(f, QStringLiteral("BotoFIN"));
        WaitFor([] { return Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString() == u"C"; });
        vist << Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString() << canvi
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ")).toString();
        user.Picture(sub, QStringLiteral("paid"));
        // Free the paid table: no question, its document is gone.
        ScriptedUser::Click(f, QStringLiteral("BotoSUP"));
        WaitFor([] { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV")).toInt() == 0; });
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV")).toString();
        // The reprint dialog opens from the empty table number and is left with Esc.
        user.Expect(QStringLiteral("VQCOTIF"), [](QWidget* w) { ScriptedUser::Click(w, QStringLiteral("BotoESC")); });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinB"));
        WaitFor([&user] { return user.ScriptDone(); });
        user.Picture(sub, QStringLiteral("freed"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 12) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(0), "4");
    EXPECT_EQ(vist.at(1), "R");
    EXPECT_EQ(vist.at(2), QString::number(int(epReixaCodi)));
    EXPECT_EQ(vist.at(3), "48,00");  // 2 x 18 + 3 x 4, prices with their 10 % VAT inside
    EXPECT_EQ(vist.at(4), " ");
    EXPECT_EQ(vist.at(5), "2");
    EXPECT_EQ(vist.at(6), "5");
    EXPECT_EQ(vist.at(7), "A2");
    EXPECT_EQ(vist.at(8), "C");
    EXPECT_EQ(vist.at(9), "32,00");  // 30 + 50 - 48,00
    EXPECT_NE(vist.at(10), "0");     // the cash rows of the payment
    EXPECT_EQ(vist.at(11), "0");
    EXPECT_EQ(pendents, 1);
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

// A ticket's general discount from the menu: with the company asking for it, the cashier enters
// two lines, presses the general discount button on the empty row below them, types 10 in the
// discount cell and parks: the discount line is stored with the lines and lowers the total.
TEST_F(Journey, AGeneralDiscountIsGivenOnATicketFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!Mestres()) {
            main.close();
            return;
        }
        GLOB().ThreadPrincipal->ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE KDINI SET I_PRG_DTOG='S'"));
        GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
        auto* f = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        Tecleja(f->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([f] { return f->EditNumeroCambreroVenedor->hasFocus(); });
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        EXPECT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
        EXPECT_TRUE(f->EscriuCella(5, 1, QStringLiteral("3")));
        // The code cell of the empty row below the lines, as the cursor reaches it.
        ToTheCodeCell(f, 2);
        vist << QString::number(f->TextBoto2Lin(0));
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
        WaitFor([f] { return f->PreguntantDescompteGeneral() && f->Reixa->MostrantInplaceEdit(); });
        QTest::keyClicks(f->Reixa->InplaceEdit(), QStringLiteral("10"));
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        WaitFor([f] { return f->Reixa->Row() == 3; });
        vist << f->Reixa->Cells(0, 2) << f->TextPeu(QStringLiteral("ImportTotal"));
        user.Picture(sub, QStringLiteral("general-discount"));
        f->PosaPosicio(epReixaCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL WHERE V_CODIGO='0'")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL")).toString();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 5) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(0), "51061");
    EXPECT_EQ(vist.at(1), "0");
    EXPECT_EQ(vist.at(2), "43,20");  // 48,00 less 10 %
    EXPECT_EQ(vist.at(3), "1");
    EXPECT_EQ(vist.at(4), "3");
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
