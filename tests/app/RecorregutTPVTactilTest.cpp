// The touch sale journey: a waiter whose point-of-sale kind is touch opens Procesos > TPV, picks
// herself, opens table 5 on the keypad, adds lines by touching articles and by a scanned
// barcode, parks the table, opens it again, bills it and takes the total in cash through the
// workstation's cash machine. Then a table served, the drawer opened from its button, the bill
// paid and the same table served again for the next guests.
#include "PeersCobrament.h"
#include "Recorregut.h"
#include "TPTProva.h"

#include "VQ.Operacions.TPT.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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

// A small restaurant: two sections with articles, a waiter, table 5, and the user set as a
// touch point-of-sale user.
bool PreparaRestaurant()
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    dal::Connection& c = t.ConnexioEmpresa();
    const QStringList sentencies = {
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'CARNES',1)",
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A1','ENTRECOT',100,1,18,'')",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A3','PAN',100,1,1,'')",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A2','VINO TINTO',200,1,12,'')",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'')",
    };
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV='T' WHERE U_CODIGO=:U", {{"U", t.LUsuari()}})) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    return t.fOmpleValorsTaulaUSU(t.LUsuari());
}

// Tables 6 and 7 as well.
bool MesTaules()
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    for (int t : {6, 7})
        if (!c.ExecSQL(QStringLiteral("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,%1,0,'')").arg(t))) {
            ADD_FAILURE() << c.LastError().toString().toStdString();
            return false;
        }
    return true;
}

}  // namespace

TEST_F(Journey, WaiterOpensATableOnTheTouchWindowAndParksIt)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // The workstation's cash machine, which takes every charge.
    testsupport::PeerPagament maquina(0, [](const QByteArray&) { return testsupport::AccioPeer{"#0#", true, false}; });
    {
        QFile cfg(root.file(QStringLiteral("Z72CASHLOGY.TXT")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QByteArray::number(maquina.Port()) + "\r\n");
    }
    QStringList vist;
    int liniesAparcades = -1;
    int venedor = -1;
    int cobrat = -1;
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        user.Picture(f, QStringLiteral("opened"));
        vist << QString::number(f->width()) + 'x' + QString::number(f->height());
        // The waiter: second button of the waiters panel (agent 0 is the first).
        TocaBoto(f->PanelVendedores, 1);
        // Table 5 on the keypad, OK.
        QTest::mouseClick(f->BotonsNumeros[5], Qt::LeftButton);
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << f->TexteEstatTaula->text();
        // Two steaks, then a wine from the drinks, then bread by its barcode.
        TocaBoto(f->PanelArticulos, 0);
        TocaBoto(f->PanelArticulos, 0);
        TocaBoto(f->PanelSecciones, 1);
        TocaBoto(f->PanelArticulos, 0);
        QTest::keyClicks(f, QStringLiteral("A3"));
        QTest::keyClick(f, Qt::Key_Return);
        QApplication::processEvents();
        vist << QString::number(f->Reixa->rowCount());
        user.Picture(f, QStringLiteral("lines"));
        // OK parks the table.
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        liniesAparcades = Valor("SELECT COUNT(*) FROM KDTPL").toInt();
        venedor = Valor("SELECT V_VEN_CAM FROM KDTPV WHERE V_MESA=5").toInt();
        // Back to the table: its lines are there.
        QTest::mouseClick(f->BotonsNumeros[5], Qt::LeftButton);
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(f->Reixa->rowCount());
        user.Picture(f, QStringLiteral("reopened"));
        // No ticket printer on this workstation: the printer switch off.
        f->Dades->ImpressoraTPVActivada = false;
        // FIN bills the table (an invoice here: it stays on the table, billed), FIN again takes
        // the whole total in cash and frees it.
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
        vist << f->TexteEstatTaula->text();
        user.Picture(f, QStringLiteral("billed"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(int(f->HiHaDocument()));
        cobrat = Valor("SELECT COUNT(*) FROM KDCAJ").toInt();
        user.Picture(f, QStringLiteral("paid"));
        // SALIR with no document leaves the window.
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
    });
    // The cash machine's progress window while it starts and while it takes the money: it
    // closes by itself once the machine answers.
    for (int i = 0; i < 2; ++i)
        user.Expect(QStringLiteral("TZ72OENPRF"), [](QWidget*) {});
    user.AtMainWindow([&](TZ72MainF& main) {
        // Table 5 takes invoices (a new company's tables make tickets): billed, then collected.
        if (!PreparaRestaurant()
            || !Executa(QStringLiteral("UPDATE KDMES SET M_SIS_FACT='F' WHERE M_TIPO_REG='M' AND M_NUMERO=5"))) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    ASSERT_EQ(vist.size(), 6);
    EXPECT_EQ(vist[0], ScreenName());
    EXPECT_EQ(vist[1], TVQTPTA::T(51032));
    EXPECT_EQ(vist[2], "3");  // the second steak raised the first line
    EXPECT_EQ(vist[3], "3");
    EXPECT_EQ(vist[4], TVQTPTA::T(51033));
    EXPECT_EQ(vist[5], "0");
    EXPECT_GT(cobrat, 0);
    // The cash machine was asked for the total once.
    int cobraments = 0;
    for (const QByteArray& p : maquina.Peticions())
        cobraments += p.startsWith("#C#");
    EXPECT_EQ(cobraments, 1);
    EXPECT_EQ(liniesAparcades, 3);
    EXPECT_EQ(venedor, 5);
    ExpectClean(user);
}

// The same waiter, with another terminal at one of her tables: she is told who holds it; she moves
// a table to a free one and joins it to an occupied one, from the table-change button.
TEST_F(Journey, WaiterMovesAndJoinsTablesOnTheTouchWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QString estats;
    int liniesTaula5 = -1;
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        const auto taula = [&](int n) {
            const QVariant v = Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=%1").arg(n));
            return v.isNull() ? QStringLiteral("-") : v.toString().trimmed().isEmpty() ? QStringLiteral("O") : v.toString();
        };
        // Table 5 with a steak, parked.
        TocaBoto(f->PanelVendedores, 1);
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelArticulos, 0);
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        // Another terminal, user MARTA, is at table 5: the waiter is asked and answers No.
        tZ72BDLock altre;
        const QString id = QStringLiteral("cap=%1").arg(Valor("SELECT V_NUM_CAP FROM KDTPV WHERE V_MESA=5").toInt());
        if (!altre.Get_Lock(id, tZ72BD_Empresa, QStringLiteral("MARTA")))
            ADD_FAILURE() << "the other terminal could not take the table";
        user.ExpectMessage(QStringLiteral("No"));
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(int(f->HiHaDocument()));
        user.Picture(f, QStringLiteral("refused"));
        altre.Release_Lock();
        // Table 6 with a wine; the table-change button and 7 on the keypad move it there.
        f->EditNumeroTaula->clear();
        TeclejaTPT(f, QStringLiteral("6"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelSecciones, 1);
        TocaBoto(f->PanelArticulos, 0);
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        TeclejaTPT(f, QStringLiteral("7"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << f->EditNumeroTaula->text();
        estats += taula(6) + taula(7);
        user.Picture(f, QStringLiteral("moved"));
        // And 5 joins them, after saying yes.
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        user.ExpectMessage(QStringLiteral("Si"));
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << f->EditNumeroTaula->text() << QString::number(f->Reixa->rowCount());
        estats += taula(7);
        user.Picture(f, QStringLiteral("joined"));
        // Parked; SALIR leaves the window.
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        liniesTaula5 = Valor("SELECT COUNT(*) FROM KDTPL").toInt();
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!PreparaRestaurant() || !MesTaules()) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(vist, (QStringList{"0", "7", "5", "2"}));
    EXPECT_EQ(estats, "-O-");
    EXPECT_EQ(liniesTaula5, 2);
    ASSERT_GE(user.Messages.size(), 2);
    EXPECT_TRUE(user.Messages[0].contains(QStringLiteral("MARTA"))) << user.Messages[0].toStdString();
    ExpectClean(user, {QStringLiteral("MARTA"), TVQTPTA::T(51075).arg(5)});
}

// A table served, the drawer opened from its button, the bill paid; the paid table shown, freed
// and served again to the next guests.
TEST_F(Journey, APaidTableIsServedAgainOnTheTouchWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // The drawer program of the workstation leaves a mark when it runs.
    const QString marca = root.file(QStringLiteral("calaix-obert"));
    {
        const QString script = root.file(QStringLiteral("calaix.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        QFile cfg(root.file(QStringLiteral("Z72EXECAJON.TXT")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(script.toUtf8());
    }
    OblidaProgramaCalaix();
    QStringList vist;
    bool calaix = false;
    int documentsTaula = -1;
    QString estatFinal;
    QString text51032, text51034;
    int caixes = -1;
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        f->Dades->ImpressoraTPVActivada = false;
        const auto estat = [] {
            const QVariant v = Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5"));
            return v.isNull() ? QStringLiteral("-") : v.toString().trimmed().isEmpty() ? QStringLiteral("O") : v.toString();
        };
        // Table 5 with a steak.
        TocaBoto(f->PanelVendedores, 1);
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelArticulos, 0);
        vist << f->TexteEstatTaula->text();
        // The drawer, from its button.
        tZ72Boto2LinTPT* boto = nullptr;
        for (tZ72Boto2LinTPT* b : f->BotonsExtraPanelProcessos)
            if (b->Tag == 55406)
                boto = b;
        if (!boto || !boto->isEnabled()) {
            ADD_FAILURE() << "no drawer button";
        } else {
            QTest::mouseClick(boto, Qt::LeftButton);
            QElapsedTimer t;
            t.start();
            while (!QFile::exists(marca) && t.elapsed() < 5000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(1);
            }
            calaix = QFile::exists(marca);
        }
        // FIN until the bill is paid (a bill is printed first where the table takes invoices).
        for (int i = 0; i < 2 && estat() != QLatin1String("C"); ++i) {
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QApplication::processEvents();
        }
        vist << estat();
        user.Picture(f, QStringLiteral("paid"));
        // The table again: its paid bill is shown; SALIR frees it for the next guests.
        if (!f->EditNumeroTaula->text().isEmpty())
            QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        f->EditNumeroTaula->clear();
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << f->TexteEstatTaula->text();
        user.Picture(f, QStringLiteral("paid-shown"));
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
        vist << estat();
        // The next guests: a new bill on the same table, a wine, parked.
        if (f->Dades->VenedorCambrerEscollit != 5)
            TocaBoto(f->PanelVendedores, 1);
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelSecciones, 1);
        TocaBoto(f->PanelArticulos, 0);
        vist << f->TexteEstatTaula->text();
        user.Picture(f, QStringLiteral("served-again"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        documentsTaula = Valor("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5").toInt();
        estatFinal = estat();
        // Read while the program runs: its texts and data are gone once it has ended.
        text51032 = TVQTPTA::T(51032);
        text51034 = TVQTPTA::T(51034);
        caixes = Valor("SELECT COUNT(*) FROM KDCAJ").toInt();
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        // Table 5 takes invoices (a new company's tables make tickets): billed, then collected.
        if (!PreparaRestaurant()
            || !Executa(QStringLiteral("UPDATE KDMES SET M_SIS_FACT='F' WHERE M_TIPO_REG='M' AND M_NUMERO=5"))) {
            main.close();
            return;
        }
        // The waiter's layout has the drawer button.
        tTPTDatosConfiguracion c;
        OmpleConfiguracioPerDefecte(moTactilExecucio, c);
        c.DatosPanelProcesos().BotonesExtra = "A";
        const QSize pantalla = TVQTPTA::MidaPantallaTPT();
        if (!c.GuardaConfiguracio(GLOB().LUsuari(), moTactilExecucio, pantalla.width(), pantalla.height()))
            ADD_FAILURE() << "layout not stored";
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(calaix);
    ASSERT_EQ(vist.size(), 5);
    EXPECT_EQ(vist[0], text51032);
    EXPECT_EQ(vist[1], "C");
    EXPECT_EQ(vist[2], text51034);
    EXPECT_EQ(vist[3], "-");
    EXPECT_EQ(vist[4], text51032);
    EXPECT_EQ(documentsTaula, 1);
    EXPECT_EQ(estatFinal, "O");
    EXPECT_GE(caixes, 1);
    ExpectClean(user);
}
