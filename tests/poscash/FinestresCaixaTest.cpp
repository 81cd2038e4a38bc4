// The keyboard cash windows on a real company: the movements hub with its buttons by right, the
// terminal only a supervisor may change, the amount checks; the Z and X questions by right; the
// cash count window's grids and sums.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "VQ.Impressio.Caixa.h"
#include "VQ.Operacions.TPC.Caixa.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

using namespace empresaprova;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Shared ground for the tests: a company with a fixed user, date, fiscal year and payment method.
// The rights query and the cash hooks live outside the fixture, so whatever a test sets there must
// be put back in TearDown or it reaches the next test.
class FinestresCaixa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that call, so it has to be
        // asked for here; otherwise the statements below would run on a company that was not set
        // up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Decimal comma and thousands point, which the expected texts such as 12,50 and 60,50 rely
        // on.
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(S("QUORVA"));
        glob->SetPrograma2B(S("VQ"));
        context.SetLUsuari(S("X"));
        // The date must fall inside the fiscal year set just below. The journal rows the tests
        // plant carry this same day, and the Z test expects the next period to open on the 11th.
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        // The year was written straight into the table, so the context is made to read it again
        // before any window checks a date against it.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        // The one payment method the tests type or plant besides cash: 50tj, 50TJ and the TJ rows
        // all refer to it.
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('TJ', 'TARJETA', 0)");
    }
    void TearDown() override
    {
        // Some tests install lambdas here that capture their own locals by reference. Left in
        // place, they would point at dead variables once the test ends.
        OnExecutaImpressioCaixa = nullptr;
        OnHiHaImpressoraCaixa = nullptr;
        TVQTPV5F::OnObreFinestraCaixa = nullptr;
        SetConsultaNivellAcces([](int) { return AcTotal; });
        context.SetEsSupervisorReal(false);
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    template <class F>
    std::unique_ptr<F> Obre()
    {
        // The window gets no parent, so the returned pointer is its only owner and it closes when
        // the test drops it. The create step runs before show, and the pending events are handled
        // so that a test sees the window as already laid out.
        auto f = std::make_unique<F>(nullptr, OperacioMovimentsCaixa, tZ72Opcions());
        f->ExecutaFormCreate();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Sets the level for the three cash rights and leaves full access for any other code. The
    // levels are captured by value because the query is called long after this function has
    // returned.
    static void Drets(tZ72Acces a56007, tZ72Acces a56008, tZ72Acces a56009)
    {
        SetConsultaNivellAcces([=](int codi) {
            return codi == 56007 ? a56007 : codi == 56008 ? a56008 : codi == 56009 ? a56009 : AcTotal;
        });
    }
};

// Read right is enough for the count and X buttons, but not for Z: in the second row the count
// stays enabled while Z is off. The terminal follows the supervisor flag alone.
TEST_P(FinestresCaixa, MovementsHubButtonsByRight)
{
    const struct {
        tZ72Acces a56007, a56008, a56009;
        bool supervisor;
        bool arqueig, x, z, terminal;
    } casos[] = {
        {AcTotal, AcLectura, AcTotal, true, true, true, true, true},
        {AcLectura, AcNingun, AcLectura, false, true, false, false, false},
        {AcNingun, AcLectura, AcNingun, false, false, true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.supervisor);
        // Rights and supervisor flag go in before the window is built, so that both its creation
        // and the refresh below work with them.
        Drets(c.a56007, c.a56008, c.a56009);
        context.SetEsSupervisorReal(c.supervisor);
        auto f = Obre<TVQTPV5F>();
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(f->Boto2LinA->isEnabled());
        EXPECT_EQ(f->Boto2LinB->isEnabled(), c.arqueig);
        EXPECT_EQ(f->Boto2LinC->isEnabled(), c.x);
        EXPECT_EQ(f->Boto2LinD->isEnabled(), c.z);
        EXPECT_EQ(f->Terminal->isEnabled(), c.terminal);
        EXPECT_EQ(f->Terminal->text(), S("X"));
        // With an amount typed the other cash windows wait.
        f->Import->setText(S("5"));
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(f->Boto2LinB->isEnabled());
    }
}

TEST_P(FinestresCaixa, MovementsAreRecordedAndRefused)
{
    auto f = Obre<TVQTPV5F>();
    {
        // Textos gathers the messages shown while this object lives. Two entries after two
        // refusals mean one message each, in the order of the attempts: the zero amount first, the
        // unknown payment method second.
        RespostesMissatges r({}, S("Aceptar"));
        f->Import->setText(S("0"));
        EXPECT_FALSE(f->Confirma(false));
        f->Import->setText(S("50ZZ"));
        EXPECT_FALSE(f->Confirma(false));
        ASSERT_EQ(r.Textos.size(), 2);
        EXPECT_TRUE(r.Textos[0].contains(S("cero"))) << r.Textos[0].toStdString();
        EXPECT_TRUE(r.Textos[1].contains(S("forma de cobro"))) << r.Textos[1].toStdString();
    }
    // A refusal must leave no trace in the journal, not just return false.
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ")).toInt(), 0);
    f->Descripcio->setText(S("CAMBIO"));
    // Amount and payment method are typed together and in lower case. Validation splits them: 50
    // stays in the amount and TJ, in capitals, goes to the method label.
    f->Import->setText(S("50tj"));
    ASSERT_TRUE(f->ValidaImport());
    EXPECT_EQ(f->TexteMoneda->text(), S("TJ")) << f->Import->text().toStdString();
    EXPECT_EQ(f->Import->text(), S("50"));
    ASSERT_TRUE(f->Confirma(false));
    EXPECT_TRUE(f->Import->text().isEmpty());
    EXPECT_TRUE(f->TexteMoneda->text().isEmpty());
    // No method typed this time, so the row must carry NULL, which means cash. Had the previous TJ
    // survived the confirmation, the TJ sum below would be 30 instead of 50 and the cash sum would
    // be empty.
    f->Import->setText(S("-20"));
    ASSERT_TRUE(f->Confirma(false));
    EXPECT_EQ(Valor(S("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_MONEDA='TJ'")).value<Money>(), Money::fromInteger(50));
    EXPECT_EQ(Valor(S("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_MONEDA IS NULL")).value<Money>(), Money::fromInteger(-20));
    // Outside the open fiscal year nothing is written.
    context.SetDataUsuari(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    {
        RespostesMissatges r({}, S("Aceptar"));
        f->Import->setText(S("7"));
        EXPECT_FALSE(f->Confirma(false));
        ASSERT_EQ(r.Textos.size(), 1);
        EXPECT_TRUE(r.Textos[0].contains(S("ejercicio"))) << r.Textos[0].toStdString();
    }
    // Still the two rows from before, 50 by TJ and -20 in cash.
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ")).toInt(), 2);
    // Someone who is not a supervisor writes into the own cash box whatever the field says.
    context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // setText also works on a disabled field, so this puts a foreign till where a cashier could
    // not type it. Confirming succeeds, yet no row may land under OTRA.
    f->Terminal->setText(S("OTRA"));
    f->Import->setText(S("1"));
    ASSERT_TRUE(f->Confirma(false));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TERMINAL='OTRA'")).toInt(), 0);
}

// F3 looks up what the focused field holds: the till (a supervisor's only; a cashier's field is
// disabled) and the waiter; elsewhere it is disabled.
TEST_P(FinestresCaixa, F3LooksUpTheFocusedField)
{
    // Must come before the window opens: a disabled field cannot take the focus, and the terminal
    // is enabled only for a supervisor.
    context.SetEsSupervisorReal(true);
    auto f = Obre<TVQTPV5F>();
    QApplication::setActiveWindow(f.get());
    const auto enfoca = [&f](QWidget* w) {
        // The search window took the activation; the look-up reads the application's focus.
        QApplication::setActiveWindow(f.get());
        w->setFocus();
        QApplication::processEvents();
        f->RefrescaBotonsSegonsPosicio();
    };
    enfoca(f->Descripcio);
    EXPECT_FALSE(f->BotoF3->isEnabled());
    // A negative code stands for nothing to look up in the focused field.
    EXPECT_LT(f->CodiBuscaF3(), 0);
    enfoca(f->Terminal);
    EXPECT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(f->CodiBuscaF3(), context.QuinaTaulaEs(S("USUARIOS")));

    // The first row the search window offers is taken into the field.
    const auto tria = [] {
        // The click on F3 does not return until the modal search window closes, so the choice has
        // to be queued beforehand. The timer fires inside that window's own event loop, which is
        // why tria() is called before each click.
        QTimer::singleShot(0, [] {
            TZ72FinestraBuscar* w = nullptr;
            ASSERT_TRUE(testsupport::Espera([&w] {
                return (w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget())) != nullptr;
            }, 5000)) << "no search window came up";
            // The grid may open later than the window does; picking before it is active would find
            // no row to take.
            EXPECT_TRUE(testsupport::Espera([w] { return w->DBGrid->Model()->Active(); }, 5000))
                << "the search window's grid did not open";
            w->BotoSpeedINTClick();
        });
    };
    enfoca(f->Venedor);
    EXPECT_EQ(f->CodiBuscaF3(), context.QuinaTaulaEs(S("KDVEN")));
    tria();
    f->BotoF3->click();
    // The first waiter offered is the one with code 0 created in SetUp.
    EXPECT_EQ(f->Venedor->text().trimmed(), S("0"));
    enfoca(f->Import);
    EXPECT_EQ(f->CodiBuscaF3(), 10138);
    f->Import->setText(S("50"));
    tria();
    f->BotoF3->click();
    // The chosen payment method follows the typed amount; leaving the field splits them.
    EXPECT_EQ(f->Import->text(), S("50TJ"));
    enfoca(f->Descripcio);
    EXPECT_EQ(f->Import->text() + S("|") + f->TexteMoneda->text(), S("50|TJ"));
}

TEST_P(FinestresCaixa, HubOpensTheOtherCashWindows)
{
    QString obertes;
    // The hook gets one letter for each window requested. The string BCD therefore shows that each
    // button asks for its own window, once, and in the order of the clicks.
    TVQTPV5F::OnObreFinestraCaixa = [&](char q) { obertes += QChar::fromLatin1(q); };
    auto f = Obre<TVQTPV5F>();
    f->Boto2LinB->click();
    f->Boto2LinC->click();
    f->Boto2LinD->click();
    EXPECT_EQ(obertes, S("BCD"));
}

TEST_P(FinestresCaixa, ZAndXQuestionsByRight)
{
    // The print question depends on right 56007 and the terminal question on the supervisor flag;
    // the second row, with full right but no supervisor, tells the two apart.
    const struct {
        tZ72Acces a56007;
        bool supervisor;
        bool imprimir, terminal;
    } casos[] = {
        {AcTotal, true, true, true},
        {AcTotal, false, true, false},
        {AcNomesAlta, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.a56007));
        Drets(c.a56007, AcTotal, AcTotal);
        context.SetEsSupervisorReal(c.supervisor);
        TVQTPVZF z;
        tZ72Opcions o;
        o.fPosaValorOpcio(S("TipusTancament"), S("Z"));
        const tZ72LisrDefArrayObjecteFormulari p = z.DefineixPreguntes(&context, o);
        // Finds a question by name. A missing one is recorded as a failure and an empty definition
        // is returned, since a fatal assertion cannot be used in a lambda that returns a value.
        auto busca = [&](const char* nom) {
            for (const auto& q : p)
                if (q.Name == S(nom))
                    return q;
            ADD_FAILURE() << nom;
            return tZ72DialegDefObjecteFormulari();
        };
        // Questions are switched by formula text: (1=1) is always true and (1=2) never, so
        // comparing the strings tells whether a question is enabled or visible.
        EXPECT_EQ(busca("ImprimirArqueig").FormulaEnabled == S("(1=1)"), c.imprimir);
        EXPECT_EQ(busca("Terminal").FormulaEnabled != S("(1=2)"), c.terminal);
        EXPECT_EQ(busca("Data_Limit").FormulaVisible, S("(1=2)"));
        if (!c.imprimir) {
            // A question that cannot be changed still gives its preset answer, so the preset
            // matters here as much as the locking.
            EXPECT_EQ(busca("ImprimirArqueig").ItemIndexPredefinitRadiooCombo, 2);
        }
        TVQTPVXF x;
        // Without this flag the loop would pass silently if the X questions had no Terminal at
        // all.
        bool trobat = false;
        for (const auto& q : x.DefineixPreguntes(&context, tZ72Opcions()))
            if (q.Name == S("Terminal")) {
                trobat = true;
                EXPECT_EQ(q.FormulaEnabled != S("(1=2)"), c.supervisor);
            }
        EXPECT_TRUE(trobat);
    }
}

TEST_P(FinestresCaixa, ZProcessClosesOnlyTheOwnBoxForACashier)
{
    // One open row of 10 in each box: number 1 belongs to X, the user's own, and number 2 to B.
    for (const char* t : {"X", "B"})
        Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,"
                               "J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,"
                               "J_TRA_FAC) VALUES (%1,1,'T','',0,'%2',0,'2026-03-10','10:00',NULL,10,'',0,0,0,'N','')")
                    .arg(*t == 'X' ? 1 : 2)
                    .arg(S(t)));
    TVQTPVZF z;
    tZ72ParemetresProces p;
    p.Thread = &context;
    // The options ask for box B, but the user is X and no supervisor. The process must set that
    // aside and close X: row 1 ends marked S and row 2 stays N.
    p.Opcions.fPosaValorOpcio(S("Terminal"), S("B"));
    p.Opcions.fPosaValorOpcio(S("TipusTancament"), S("Z"));
    p.Opcions.fPosaValorOpcio(S("ImprimirArqueig"), S("N"));
    p.Opcions.fPosaValorOpcio(S("RetirarSaldo"), S("S"));
    RespostesMissatges respostes({}, S("Aceptar"));
    z.ExecutaProces(p);
    EXPECT_EQ(p.Resultat, rp_Ok);
    // The closing says which box it closed.
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(S("caja X"))) << respostes.Textos[0].toStdString();
    EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_NUMERO=2")).toString().trimmed(), S("N"));
    EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_NUMERO=1")).toString().trimmed(), S("S"));
}

// The Z dialog as the cashier fills it: the float typed stays in the drawer and opens the next
// period, the next period's balance counts it once, and the closing says what it did; with no
// printer its report goes to the preview. A float above the cash in the drawer keeps all the cash,
// withdraws nothing and says so.
TEST_P(FinestresCaixa, ZDialogLeavesTheTypedFloatInTheDrawer)
{
    // Plants an open journal row in box X. An empty method becomes SQL NULL, which is cash;
    // otherwise the code is quoted.
    const auto fila = [this](int numero, const char* tipus, const char* moneda, const char* import) {
        Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,"
                               "J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,"
                               "J_TRA_FAC) VALUES (%1,1,'%2','',0,'X',0,'2026-03-10','10:00',%3,%4,'',0,0,0,'N','')")
                    .arg(numero)
                    .arg(S(tipus), *moneda ? QStringLiteral("'%1'").arg(S(moneda)) : S("NULL"), S(import)));
    };
    // To cents, as the journal keeps them.
    const auto Import = [](Money m) { return QString::number(m.units() / 100 / 100.0, 'f', 2).replace(u'.', u','); };
    // Writes the rows numbered above the given one as type/method/amount/day/closed mark. The
    // number passed is that of the last planted row, so only what the closing itself wrote is
    // listed.
    const auto escrites = [this, &Import](int despresDe) {
        QStringList r;
        dal::Query q(Empresa(), S("SELECT J_TIPO_REG,J_MONEDA,J_IMPORTE,J_FECHA,J_ACUMULAD FROM KDCAJ WHERE J_NUMERO>:n "
                                  "ORDER BY J_NUMERO"));
        q.SetParam(S("n"), despresDe);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed() + u'/' + q.Value(1).toString().trimmed() + u'/' +
                     Import(q.Value(2).value<Money>()) + u'/' + q.Value(3).toDate().toString(S("dd")) + u'/' +
                     q.Value(4).toString().trimmed();
        // Ends the transaction of this read before the next closing writes.
        Empresa().Commit();
        return r.join(u' ');
    };
    // The first expected balance, which is the cash one. value(0) gives a default entry if the
    // list is empty, so the comparison fails instead of crashing.
    const auto esperat = [this] {
        const QList<tVQFilaArqueig> saldos = tVQTPC_ArqueigCaixa::SaldosEsperats(&context, S("X"));
        return saldos.value(0).Saldo;
    };
    QList<int> destins;
    QList<Money> totals;
    OnHiHaImpressoraCaixa = [] { return false; };
    // Stands in for the real output and notes where each report was sent and the total it carried.
    OnExecutaImpressioCaixa = [&](const tZ72ClasseLlista&, tZ72DestiLlista& d, tZ72Opcions& o) {
        destins << int(d);
        totals << o.fBuscaValorOpcio(S("TotalEuros")).value<Money>();
    };
    RespostesMissatges respostes({}, S("Aceptar"));
    QList<bool> marcat, barra;
    // Fills the float, keeps the other answers (withdraw, summary print) and accepts.
    const auto tanca = [&](const char* remanent) {
        QString error;
        EnObrir<TZ72TRARF> pas([&](TZ72TRARF* f) {
            auto* e = f->FinestraOpcions ? f->FinestraOpcions->findChild<tZ72Edit*>(S("RemanentCaixa")) : nullptr;
            if (!e) {
                error = S("sin remanente");
                // Closes the dialog even when the field is missing; otherwise MostraZCaixa would
                // never return and the test would hang.
                f->done(2);
                return;
            }
            auto* retirar = f->FinestraOpcions->findChild<tZ72CheckBox*>(S("RetirarSaldo"));
            marcat << (retirar && retirar->Checked());
            e->setText(S(remanent));
            // The bar's F4 stands in its group, right of F3 and left of the accept button, inside the window.
            barra << (f->BotoF4->isVisible() && f->rect().contains(f->BotoF4->geometry()) &&
                      f->BotoF4->x() >= f->BotoF3->x() + f->BotoF3->width() &&
                      f->BotoF4->x() + f->BotoF4->width() <= f->BotoINT->x());
            f->BotoINTClick();
        });
        MostraZCaixa(S("Caja"));
        // Fails if the dialog never opened, in which case nothing above was checked.
        EXPECT_TRUE(pas.Fet());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    };

    // An opening of 20, a sale of 100,50, 5 paid out and 30 by card: 115,50 in cash.
    fila(1, "S", "", "20");
    fila(2, "T", "", "100.50");
    fila(3, "M", "", "-5");
    fila(4, "T", "TJ", "30");
    tanca("5");
    // Withdrawing is ticked at first.
    EXPECT_EQ(marcat, QList<bool>{true});
    EXPECT_EQ(barra, QList<bool>{true});
    // All the cash, 115,50, goes out and the float of 5 comes back in, both on the 10th and
    // already closed, so 110,50 is really withdrawn. A cash opening of 5 follows on the 11th with
    // an empty mark. The card total of 30 goes out whole and opens at zero.
    EXPECT_EQ(escrites(4), S("M//-115,50/10/S M//5,00/10/S S//5,00/11/ M/TJ/-30,00/10/S S/TJ/0,00/11/"));
    EXPECT_EQ(tVQTPC_Z::LlegeixConfiguracioPantalla(&context).Remanent, Money::fromInteger(5));
    // The report went to the preview, with the closed total; the next period holds the float once.
    EXPECT_EQ(destins, QList<int>{int(tZ72DestiLlistaPantalla)});
    // 115,50 in cash plus 30 by card.
    EXPECT_EQ(totals.value(0), TextAMonedaAmbPunt(S("145.50")));
    // The float appears in two rows, the closed return and the new opening. Only the opening may
    // count, or this would give 10.
    EXPECT_EQ(esperat(), Money::fromInteger(5));
    // Emptied so that the X run below is judged only on its own report.
    destins.clear();
    totals.clear();
    tVQTPC_X::Executa(&context, S("X"), false);
    EXPECT_EQ(totals, QList<Money>{Money::fromInteger(5)});
    ASSERT_FALSE(respostes.Textos.isEmpty());
    for (const char* t : {"caja X", "Total cerrado: 145,50 (efectivo 115,50)", "Efectivo retirado: 110,50",
                          "Remanente en caja: 5,00", "11/03/2026", "pantalla"})
        EXPECT_TRUE(respostes.Textos.last().contains(S(t))) << t << "\n" << respostes.Textos.last().toStdString();

    // 40 more in cash: 45 in the drawer, short of a float of 100.
    fila(20, "T", "", "40");
    // The drawer holds the float of 5 plus 40. Row 20 was numbered well above those the first
    // closing wrote, so escrites(20) leaves them out.
    tanca("100");
    EXPECT_EQ(marcat, (QList<bool>{true, true}));
    EXPECT_EQ(barra, (QList<bool>{true, true}));
    // The 45 goes out and comes back entire, so nothing is withdrawn although the box is ticked,
    // and the next period opens with 45, not the 100 asked for. TJ stood at zero, so it has an
    // opening but no withdrawal.
    EXPECT_EQ(escrites(20), S("M//-45,00/10/S M//45,00/10/S S//45,00/11/ S/TJ/0,00/11/"));
    EXPECT_EQ(esperat(), Money::fromInteger(45));
    ASSERT_FALSE(respostes.Textos.isEmpty());
    for (const char* t : {"Efectivo retirado: 0,00", "no llegaba al remanente pedido de 100,00", "Remanente en caja: 45,00"})
        EXPECT_TRUE(respostes.Textos.last().contains(S(t))) << t << "\n" << respostes.Textos.last().toStdString();
}

TEST_P(FinestresCaixa, CountWindowShowsBalancesOnlyWithFullRight)
{
    Executa("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,"
            "J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (1,1,'T','',0,'X',0,'2026-03-10',"
            "'10:00','TJ',12.5,'',0,0,0,'N','')");
    // Only full right shows the balances. The grid is filled at the other levels too, merely
    // hidden, which is why its contents are checked on every pass.
    for (tZ72Acces a : {AcTotal, AcNomesSupervisor, AcLectura}) {
        SCOPED_TRACE(int(a));
        Drets(a, AcTotal, AcTotal);
        auto f = Obre<TVQTPV8F>();
        EXPECT_EQ(f->Reixes->ReixaSaldos->isVisible(), a == AcTotal);
        EXPECT_TRUE(f->Reixes->ReixaEuros->isVisible());
        // Fatal on purpose: item() returns null for a row that does not exist, and the next lines
        // dereference it.
        ASSERT_GE(f->Reixes->ReixaSaldos->rowCount(), 2);
        EXPECT_EQ(f->Reixes->ReixaSaldos->item(1, 0)->text(), S("TJ"));
        EXPECT_EQ(f->Reixes->ReixaSaldos->item(1, 1)->text(), S("12,50"));
        // Row 10 with 3 pieces gives 60,00, so 20 each; row 5 with one piece adds 0,50, and the
        // sum must end in 60,50.
        f->Reixes->PosaQuantitat(10, 3);
        f->Reixes->PosaQuantitat(5, 1);
        EXPECT_TRUE(f->Reixes->SumaEur->text().endsWith(S("60,50"))) << f->Reixes->SumaEur->text().toStdString();
        EXPECT_EQ(f->Reixes->ReixaEuros->item(10, 2)->text(), S("60,00"));
    }
}

}  // namespace

// TEST_P bodies do not run by themselves; this line instantiates them with their parameters.
EMPRESA_PROVA_MOTORS(FinestresCaixa);
