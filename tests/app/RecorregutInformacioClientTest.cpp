// The customer information journey: a restaurant's table 5 is taken from Procesos > TPV and
// parked; its document belongs to a customer whose risk is over the credit limit; when the
// cashier loads it again from the pending documents and collects it, the customer information
// window shows the customer's turnover, credit, risk and unpaid amount, and Aceptar closes it.
#include "Recorregut.h"
#include "TPVProva.h"

#include "KD.Operacions.VECL6.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// The first column of the first row, or an invalid QVariant when the query fails or finds nothing.
// An invalid value reads as an empty string, so a caller can poll for a state that has not been
// written yet without a separate check.
QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

// Runs the statements in order as one unit: the first failure is reported with its SQL and returns
// false before the commit, so the later statements do not run.
bool Executa(const QStringList& sentencies)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    c.Commit();
    // The program holds the KDINI values in memory, so a statement that changes that table needs
    // this reload to take effect.
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    return true;
}

// The rows the sale depends on. Each UPDATE OR INSERT is matched on its key, so a row already
// there is changed instead of duplicated. Customer 1 starts with risk 15 under a credit of 20: the
// limit is passed only by the later sale of two units of A1 at 18, which is 36 more.
bool Mestres()
{
    return Executa({
        QStringLiteral("UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) MATCHING (S_NUMERO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1) MATCHING (S_NUMERO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                       "VALUES ('A1','ENTRECOT',100,2,18,'') MATCHING (A_CODIGO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (0,'') MATCHING (V_NUMERO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') MATCHING (V_NUMERO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) "
                       "VALUES ('M',1,5,0,'T',4) MATCHING (M_TIPO_REG,M_NUMERO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO',' ') "
                       "MATCHING (M_CODIGO)"),
        QStringLiteral("UPDATE OR INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FAC_ANUA,C_CRED_CON,C_RIESGO,"
                       "C_IMPAGADO) VALUES (1,'BAR CENTRAL',0,12500,20,15,7.5) MATCHING (C_NUMERO)"),
        QStringLiteral("UPDATE KDINI SET I_PRG_IMPC='S'"),
    });
}

// Replaces the field's text and confirms it with Enter. The selection makes the typed keys
// overwrite what was there, and the events are processed so that the window has reacted before the
// next step.
void Tecleja(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(Journey, ACustomerOverTheCreditLimitShowsTheInformationWindowAtThePointOfSale)
{
    // The steps given to the user here run inside Start below, so the list they fill is declared
    // outside them and is still there for the checks.
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList informacio;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Closing the main window on failure lets Start return, so the test ends instead of
        // waiting in an idle program.
        if (!Mestres() || !IdentitatFiscalEmpresa()) {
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
        // Table 5, waiter 3, two steaks, parked.
        Tecleja(f->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([f] { return f->EditNumeroCambreroVenedor->hasFocus(); });
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        // Enter alone accepts the number of people as the window proposes it.
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Column 0 of the grid takes the article code and column 5 the quantity.
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        QCoreApplication::processEvents();
        ToTheCodeCell(f, 1);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The table's document is the customer's (as the touch window's customer frame leaves it).
        Executa({QStringLiteral("UPDATE KDTPV SET V_CLIENTE=1 WHERE V_MESA=5")});
        // The pending documents load it again.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The answer is registered before the click that opens the window, so that it is ready
        // when the window appears.
        user.Expect(QStringLiteral("VQTPV6F"), [](QWidget* w) { ScriptedUser::Click(w, QStringLiteral("BotoINT")); });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinC"));
        WaitFor([f] { return f->Posicio() == epBotons; });
        // Collected in cash: the customer's risk goes over the limit and the window tells.
        user.Expect(QStringLiteral("VQTPVCobrament"), [](QWidget* w) {
            auto* d = qobject_cast<TVQTPVCobrament*>(w);
            if (!d)
                return;
            // The amount and the payment code go in one text: 50 paid with EF, the code stored by
            // Mestres. Setting the text from code is not the same as typing and leaving the field,
            // so the validation is called explicitly.
            d->ImportCobrat1->setText(QStringLiteral("50EF"));
            d->ValidaImport1();
            d->PosaPosicio(TVQTPVCobrament::epBotons);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.Expect(QStringLiteral("KDVECL6"), [&informacio](QWidget* w) {
            auto* d = qobject_cast<TKDVECL6*>(w);
            if (!d)
                return;
            // The captions are read before Aceptar closes the window, and in the order the checks
            // below index them.
            informacio << d->Titol->text() << d->windowTitle() << d->Anual->Caption().trimmed()
                       << d->CreditoConcedido->Caption().trimmed() << d->Riesgo->Caption().trimmed()
                       << d->ImporteImpagado->Caption().trimmed() << QString::number(d->OperacioIcona);
            ScriptedUser::Click(w, QStringLiteral("Aceptar"));
        });
        ScriptedUser::Click(f, QStringLiteral("BotoFIN"));
        // The script being done only means both windows were answered; the ticket's own state is
        // waited for separately, before the picture is taken.
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        WaitFor([] { return Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString() == u"C"; });
        user.Picture(sub, QStringLiteral("collected"));
        // Accepted, the ticket went to the printer: its job ends before the program does.
        WaitFor([] { return CuaImpressio() == nullptr || (CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil()); },
                30000);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // An ASSERT, because the indexed reads below need all seven values; if the window never came,
    // the unexpected ones are printed.
    ASSERT_EQ(informacio.size(), 7) << user.Unexpected.join(u'|').toStdString();
    EXPECT_EQ(informacio.at(0), QStringLiteral("Información del Cliente"));
    EXPECT_EQ(informacio.at(1), QStringLiteral("Terminal Punto de Venta"));
    EXPECT_EQ(informacio.at(2), QStringLiteral("12.500,00"));
    EXPECT_EQ(informacio.at(3), QStringLiteral("20,00"));
    // The risk shown is the stored 15, without the amount of the sale being collected.
    EXPECT_EQ(informacio.at(4), QStringLiteral("15,00"));
    EXPECT_EQ(informacio.at(5), QStringLiteral("7,50"));
    EXPECT_EQ(informacio.at(6), QStringLiteral("50002"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
