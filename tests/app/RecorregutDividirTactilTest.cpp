// The touch split-bill journey: a waiter opens Procesos > TPV on the touch window, takes table 5,
// orders two steaks and a wine, splits the bill (one steak to a new bill), pays the left bill by
// card on the simulated card terminal and the right one in cash, both in the touch payment frame
// shown inside the split window, and leaves.
#include "PeersCobrament.h"
#include "Recorregut.h"
#include "TPTProva.h"

#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.Dividir.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.TarjaCredit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

// The card terminal's answer: authorised with the code given.
QByteArray Autoritzada(const QByteArray& autoritzacio)
{
    QByteArray r(256, ' ');
    auto posa = [&r](int posicio, const QByteArray& valor) { r.replace(posicio - 1, valor.size(), valor); };
    posa(9, "BAR CENTRAL");
    posa(29, "T0001");
    posa(39, "14122026");
    posa(47, "1503");
    r[50] = 'A';
    posa(62, autoritzacio);
    posa(72, "0000000077");
    posa(92, "0000001250");
    posa(102, "4242424242424242");
    posa(173, "O");
    return r;
}

// A small restaurant with a card payment method, the user a touch point-of-sale user whose card
// terminal is the simulated one.
bool PreparaRestaurant(quint16 parPortTarja)
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    dal::Connection& c = t.ConnexioEmpresa();
    const QStringList sentencies = {
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'CARNES',1)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A1','ENTRECOT',100,1,18,'')",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A2','VINO TINTO',100,1,12,'')",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')",
        // The table takes invoices (a new company's tables make tickets).
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'F')",
        "INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TJ','TARJETA','S')",
    };
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV='T', U_LTC_COD='MPAYTEF' WHERE U_CODIGO=:U",
                                  {{"U", t.LUsuari()}})) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    if (!t.fOmpleValorsTaulaUSU(t.LUsuari()))
        return false;
    tZ72TarjaCredit::Finalitza();
    return GravaConfiguracioSecreta(QStringLiteral("U_LTC_CFG"),
                                    QStringLiteral("LEC01,TER01,N,127.0.0.1,%1").arg(parPortTarja));
}

}  // namespace

TEST_F(Journey, WaiterSplitsATableAndPaysOneBillByCardAndOneInCash)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    int crides = 0;
    testsupport::PeerPagament tarja(256, [&crides](const QByteArray&) {
        ++crides;
        return testsupport::AccioPeer{Autoritzada("AUT77")};
    });
    QStringList vist;
    QPointer<TVQTPT> tactil;
    bool dividit = false;
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        tactil = f;
        // The waiter, table 5 on the keypad, two steaks and a wine.
        TocaBoto(f->PanelVendedores, 1);
        QTest::mouseClick(f->BotonsNumeros[5], Qt::LeftButton);
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        TocaBoto(f->PanelArticulos, 0);
        TocaBoto(f->PanelArticulos, 0);
        TocaBoto(f->PanelArticulos, 1);
        f->Dades->ImpressoraTPVActivada = false;
        // To the bottom buttons: the process buttons offer the split.
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        user.Picture(f, QStringLiteral("ordered"));
        vist << QString::number(f->Boto2LinB->Tag) + (f->Boto2LinB->isEnabled() ? "+" : "-");
        // Touched once this step is over, so that the split window runs its own loop.
        QTimer::singleShot(0, f, [f] { QTest::mouseClick(f->Boto2LinB, Qt::LeftButton); });
        // Once the split is over and the window is back, the waiter leaves it.
        auto* espera = new QTimer(f);
        QObject::connect(espera, &QTimer::timeout, f, [&, f, espera] {
            if (!dividit || QApplication::activeModalWidget() != f)
                return;
            espera->stop();
            vist << QString::number(int(f->HiHaDocument()));
            user.Picture(f, QStringLiteral("after split"));
            QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
        });
        espera->start(100);
    });
    user.Expect(QStringLiteral("TVQTPDFTF"), [&](QWidget* w) {
        auto* d = qobject_cast<TVQTPDFTF*>(w);
        if (!d || !tactil) {
            ADD_FAILURE() << "not the touch split window";
            dividit = true;
            w->close();
            return;
        }
        TVQTPT* f = tactil;
        vist << QString::number(w->width()) + 'x' + QString::number(w->height());
        user.Picture(w, QStringLiteral("split"));
        // Space moves one unit of the selected line (the steaks) to the new bill.
        if (auto* g = w->findChild<QWidget*>(QStringLiteral("MatriuEsquerra")))
            g->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Space);
        QApplication::processEvents();
        user.Picture(w, QStringLiteral("moved"));
        vist << QString::number(int(d->DadesDiv().CostatBuit(tDreta)));
        // The left bill by card: the payment frame opens inside the split window, the card is
        // picked on the payment methods lent to it, accept twice.
        QTest::mouseClick(d->BotonsTPT[0].A, Qt::LeftButton);
        TVQFrameTPTCobrament* fr = d->FrameCobrament();
        if (!fr) {
            ADD_FAILURE() << "no payment frame";
            dividit = true;
            d->done(0);
            return;
        }
        // (the cell on the payment methods' page, as the panel lays them out)
        f->TocaVenedor(f->Llistes.MedCobCodi.indexOf(QStringLiteral("TJ"), 1) - f->FPrimerMedCobMostrat);
        vist << fr->LMonedaCobrat1->text();
        user.Picture(w, QStringLiteral("paying by card"));
        QTest::mouseClick(d->BotonsTPT[0].INT, Qt::LeftButton);
        QTest::mouseClick(d->BotonsTPT[0].INT, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(int(d->DadesDiv().CostatBuit(tEsquerra)));
        user.Picture(w, QStringLiteral("left paid"));
        // The right bill in cash (the euro entry the frame starts on), accept twice: the split ends.
        QTest::mouseClick(d->BotonsTPT[1].A, Qt::LeftButton);
        QTest::mouseClick(d->BotonsTPT[1].INT, Qt::LeftButton);
        user.Picture(w, QStringLiteral("paying in cash"));
        QTest::mouseClick(d->BotonsTPT[1].INT, Qt::LeftButton);
        vist << QString::number(d->result());
        dividit = true;
    });
    // The card terminal's progress window while it charges: it closes by itself once it answers.
    user.Expect(QStringLiteral("TZ72OENPRF"), [](QWidget*) {});
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!PreparaRestaurant(tarja.Port())) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    ASSERT_EQ(vist.size(), 7) << vist.join('|').toStdString();
    EXPECT_EQ(vist[0], "51083+");
    EXPECT_EQ(vist[1], ScreenName());
    EXPECT_EQ(vist[2], "0");   // the right bill holds the moved steak
    EXPECT_EQ(vist[3], "TJ");
    EXPECT_EQ(vist[4], "1");   // the left bill paid and emptied
    EXPECT_EQ(vist[5], "1");   // the split closed with OK
    EXPECT_EQ(vist[6], "0");   // the table is free
    EXPECT_EQ(crides, 1);      // the card was charged once
    tZ72TarjaCredit::Finalitza();
    ExpectClean(user);
}
