// The touch sale window's cash frames on a real company: the movements hub by right and by
// supervisor, a movement recorded and one refused by the fiscal year, the X and Z frames keeping a
// cashier on the own cash box, and the count frame's keypad.
#include "EmpresaProva.h"
#include "VQ.Impressio.Caixa.h"
#include "VQ.Operacions.TPC.Caixa.h"
#include "VQ.Operacions.TPT.Accions.Frames.h"
#include "VQ.Operacions.TPT.Caixa.h"
#include "VQ.Operacions.TPT.Cerques.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace empresaprova;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Sets up a small company and opens the sale window on it. Two hooks gather the window's messages
// and the names of the documents it prints, and the tests judge a touch by these lists, by the
// buttons' state and by the rows left in KDCAJ.
class CaixaTPT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base returns from the base method alone, so it has to
        // be looked at here before glob and context are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The tests type and expect amounts with a decimal comma, such as "35,5" and "20,00".
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(S("QUORVA"));
        glob->SetPrograma2B(S("VQ"));
        context.SetLUsuari(S("X"));
        // A date inside the fiscal year 2026 set below; the recording test later moves it to 2027
        // to have a movement refused.
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_MON=2, I_DEC_CANT=3, I_SER_FACT='A', I_FACT_TIC='G'");
        // Comes after the UPDATE so that the context works with the settings just written.
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0)");
        // One article on the keys, or the window closes at start saying it has none.
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'BEBIDAS',1)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                "VALUES ('A1','AGUA',100,1,1,'')");
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',9,1,'A',0)");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('TJ', 'TARJETA', 0)");
        // Messages are kept as text and all get the same answer, whatever buttons they offer.
        TVQTPT::OnMissatge = [this](const QString& t, int, int) {
            fMissatges << t;
            return 6;
        };
        OnExecutaImpressioCaixa = [this](const tZ72ClasseLlista&, tZ72DestiLlista&, tZ72Opcions& o) {
            fImpresos << o.fBuscaValorOpcio(S("NombreDocumento")).toString();
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the company it works on are still in place;
        // the base takes the company down last.
        fFinestra.reset();
        // Both hooks hold this fixture's pointer, so they must be emptied before it is destroyed.
        TVQTPT::OnMissatge = nullptr;
        OnExecutaImpressioCaixa = nullptr;
        // The hub test installs a query that refers to its own loop variable; this one replaces it
        // so that nothing calls it after that test ends.
        SetConsultaNivellAcces([](int) { return AcTotal; });
        context.SetEsSupervisorReal(false);
        TVQTPTA::MidaPantallaForcada = QSize();
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    // The screen size and mode are static and are set before the window is built. The fixture owns
    // the window: the reference returned is good until fFinestra is reset or Obre is called again.
    TVQTPT& Obre()
    {
        TVQTPTA::MidaPantallaForcada = QSize(1024, 768);
        TVQTPTA::ModusTPT = moTactilExecucio;
        fFinestra = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
        fFinestra->ExecutaFormCreate();
        fFinestra->show();
        fFinestra->activateWindow();
        QApplication::processEvents();
        return *fFinestra;
    }
    // Gives nullptr when the active frame is of another type, so an ASSERT_TRUE on the result also
    // checks which frame is open.
    template <class T>
    T* Frame(TVQTPT& f)
    {
        return qobject_cast<T*>(f.FrameActiu());
    }
    // Takes the focus out of the edit fields and sets the frame's position to none; the tests do
    // this after typing and before touching OK or FIN.
    void Peu(TVQFrameTPT* fr)
    {
        fr->BotoNIL->setFocus();
        fr->PosaPosicio(nullptr);
    }
    void Toca(tZ72BotoTPT* b) { QTest::mouseClick(b, Qt::LeftButton); }
    std::unique_ptr<TVQTPT> fFinestra;
    // They grow over a whole test, so a test clears the messages before a step whose messages it
    // counts.
    QStringList fMissatges, fImpresos;
};

TEST_P(CaixaTPT, MovementsHubByRightAndSupervisor)
{
    // The first access answers for any code but the three cash ones. Read access is enough for the
    // count and X buttons, while Z is on with AcTotal and off with AcLectura, as the second row
    // shows. The description field is off just where the window itself is read-only.
    const struct {
        const char* nom;
        tZ72Acces finestra, a56007, a56008, a56009;
        bool supervisor;
        bool camps, arqueig, x, z;
    } casos[] = {
        {"supervisor with every right", AcTotal, AcTotal, AcLectura, AcTotal, true, true, true, true, true},
        {"cashier who may not close", AcTotal, AcLectura, AcLectura, AcLectura, false, true, true, true, false},
        {"no cash rights", AcTotal, AcNingun, AcNingun, AcNingun, false, true, false, false, false},
        {"read-only sale window", AcLectura, AcTotal, AcTotal, AcTotal, false, false, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        // Set before the window opens, and it refers to the current row, so the window is closed
        // at the end of each turn.
        SetConsultaNivellAcces([&c](int codi) {
            return codi == 56007 ? c.a56007 : codi == 56008 ? c.a56008 : codi == 56009 ? c.a56009 : c.finestra;
        });
        context.SetEsSupervisorReal(c.supervisor);
        TVQTPT& f = Obre();
        ASSERT_TRUE(tpt::ObraFrameProces(f, 51049));
        auto* m = Frame<TVQFrameTPTMovimentsCaixa>(f);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Caixa.Terminal->isEnabled(), c.supervisor);
        EXPECT_EQ(m->Caixa.Terminal->text(), S("X"));
        EXPECT_EQ(m->Descripcio->isEnabled(), c.camps);
        // In the read-only row the description is disabled and can't hold the position, so none is
        // given; the process buttons are still expected on.
        m->PosaPosicio(c.camps ? static_cast<QWidget*>(m->Descripcio) : nullptr);
        EXPECT_TRUE(f.Boto2LinA->isEnabled());
        EXPECT_EQ(f.Boto2LinB->isEnabled(), c.arqueig);
        EXPECT_EQ(f.Boto2LinC->isEnabled(), c.x);
        EXPECT_EQ(f.Boto2LinD->isEnabled(), c.z);
        // The picker of another terminal is offered to a supervisor only.
        m->PosaPosicio(m->Caixa.Terminal);
        EXPECT_EQ(f.BotoBuscar->isEnabled(), c.supervisor);
        fFinestra.reset();
    }
}

TEST_P(CaixaTPT, MovementRecordedFromTheFrame)
{
    TVQTPT& f = Obre();
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51049));
    auto* m = Frame<TVQFrameTPTMovimentsCaixa>(f);
    ASSERT_TRUE(m);
    m->Descripcio->setText(S("FONDO"));
    // An amount of 0 is refused with one message. The description isn't typed again afterwards, so
    // the row found under FONDO also shows that the refusal kept it.
    m->Import->setText(S("0"));
    Peu(m);
    Toca(f.BotoAceptar);
    ASSERT_EQ(fMissatges.size(), 1) << fMissatges.join(u'|').toStdString();
    m->Import->setText(S("35,5"));
    Peu(m);
    Toca(f.BotoAceptar);
    // An emptied amount is the sign, on the screen, that the movement was taken.
    EXPECT_TRUE(m->Import->text().isEmpty());
    EXPECT_EQ(Valor(S("SELECT J_IMPORTE FROM KDCAJ WHERE J_DESCRIP='FONDO'")).value<Money>(), TextAMoneda(S("35,5")));
    // OK records without printing; FIN, below, does both, and takes a negative amount.
    EXPECT_TRUE(fImpresos.isEmpty());
    // The end button prints the voucher.
    m->Descripcio->setText(S("VALE"));
    m->Import->setText(S("-5"));
    Peu(m);
    Toca(f.BotoFIN);
    EXPECT_EQ(fImpresos, QStringList{S("KDTPMC01")});
    // The fiscal year is checked as in the keyboard window.
    context.SetDataUsuari(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    fMissatges.clear();
    m->Import->setText(S("9"));
    Peu(m);
    Toca(f.BotoAceptar);
    ASSERT_EQ(fMissatges.size(), 1) << fMissatges.join(u'|').toStdString();
    EXPECT_TRUE(fMissatges[0].contains(S("ejercicio"))) << fMissatges[0].toStdString();
    // FONDO and VALE: the refused 9 has added no row.
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCAJ")).toInt(), 2);
}

TEST_P(CaixaTPT, XAndZFramesKeepACashierOnTheOwnBox)
{
    // One movement of 10 for each terminal, not yet accumulated: number 1 belongs to X, the user's
    // own, and number 2 to B. The checks after the closing find them by these numbers.
    for (const char* t : {"X", "B"})
        Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,"
                               "J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,"
                               "J_TRA_FAC) VALUES (%1,1,'T','',0,'%2',0,'2026-03-10','10:00',NULL,10,'',0,0,0,'N','')")
                    .arg(*t == 'X' ? 1 : 2)
                    .arg(S(t)));
    TVQTPT& f = Obre();
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51049));
    auto* m = Frame<TVQFrameTPTMovimentsCaixa>(f);
    m->PosaPosicio(m->Descripcio);
    Toca(f.Boto2LinC);
    auto* x = Frame<TVQFrameTPTXInformeCaixa>(f);
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->Caixa.Terminal->isEnabled());
    // setText works on a disabled field too, so another terminal can be put there although a
    // cashier couldn't type it.
    x->Caixa.Terminal->setText(S("B"));
    x->Resum->setChecked(true);
    Peu(x);
    Toca(f.BotoFIN);
    EXPECT_EQ(fImpresos, QStringList{S("VQARCA05")});
    // The same object as before, not a new frame: the hub stays alive under the X frame and comes
    // back once the report is printed, so m can be used again.
    EXPECT_EQ(Frame<TVQFrameTPTMovimentsCaixa>(f), m);
    EXPECT_FALSE(tVQTPC_X::LlegeixConfiguracioPantalla(&context));

    m->PosaPosicio(m->Descripcio);
    Toca(f.Boto2LinD);
    auto* z = Frame<TVQFrameTPTZTancamentCaixa>(f);
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->Caixa.Terminal->isEnabled());
    EXPECT_TRUE(z->CheckRetirar->isChecked());
    // Without a withdrawal there is no float to ask for, so the field goes off; the box is ticked
    // again before the 20 is typed.
    z->CheckRetirar->setChecked(false);
    EXPECT_FALSE(z->EditRemanente->isEnabled());
    z->CheckRetirar->setChecked(true);
    z->EditRemanente->setText(S("20"));
    z->No->setChecked(true);
    Peu(z);
    fMissatges.clear();
    Toca(f.BotoAceptar);
    // The closing says what it did: the box, the float asked for and the one the drawer keeps.
    ASSERT_EQ(fMissatges.size(), 1);
    for (const char* t : {"caja X", "no llegaba al remanente pedido de 20,00", "Remanente en caja: 10,00"})
        EXPECT_TRUE(fMissatges[0].contains(S(t))) << t << "\n" << fMissatges[0].toStdString();
    // The closing marks the movement of X as accumulated and leaves B's as it was: the cashier
    // closed one box.
    EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_NUMERO=1")).toString().trimmed(), S("S"));
    EXPECT_EQ(Valor(S("SELECT J_ACUMULAD FROM KDCAJ WHERE J_NUMERO=2")).toString().trimmed(), S("N"));
    // A float of 20 with 10 in the drawer: the drawer keeps the 10 it holds.
    EXPECT_EQ(Valor(S("SELECT J_IMPORTE FROM KDCAJ WHERE J_TIPO_REG='S' AND J_TERMINAL='X'")).value<Money>(),
              Money::fromInteger(10));
    EXPECT_EQ(Frame<TVQFrameTPTMovimentsCaixa>(f), m);
}

TEST_P(CaixaTPT, CountFrameTakesTheKeypad)
{
    TVQTPT& f = Obre();
    // Opened directly on the window, without going through the hub or its rights.
    f.ObraFrame(new TVQFrameArqueigCaixa(&f));
    auto* a = Frame<TVQFrameArqueigCaixa>(f);
    ASSERT_TRUE(a);
    // Column 0 takes the number of pieces and column 2 shows their amount: 3 in row 10 gives
    // 60,00, so that row counts pieces of 20. The amount is expected as soon as setText returns.
    a->Reixes->ReixaEuros->setCurrentCell(10, 0);
    QTableWidgetItem* it = a->Reixes->ReixaEuros->item(10, 0);
    it->setText(S("3"));
    EXPECT_EQ(a->Reixes->ReixaEuros->item(10, 2)->text(), S("60,00"));
    // In this frame OK goes down to the next row, from 10 to 11, and FIN prints the count.
    Toca(f.BotoAceptar);
    EXPECT_EQ(a->Reixes->ReixaEuros->currentRow(), 11);
    Toca(f.BotoFIN);
    EXPECT_EQ(fImpresos, QStringList{S("VQARCA05")});
}

}  // namespace

// Tests written with TEST_P run only once their fixture is instantiated with parameters.
EMPRESA_PROVA_MOTORS(CaixaTPT);
