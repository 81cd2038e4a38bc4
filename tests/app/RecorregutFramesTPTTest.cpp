// The touch frames journey: waiters identify by key. A waiter touches the search button on the
// empty table field, picks table 6 on the touch table map and passes her card through the reader;
// on the table she puts a new customer on the bill, parks it, reprints the last ticket and, from
// the pending documents, releases the reserved tables and opens her table again.
#include "Recorregut.h"
#include "TPTProva.h"

#include "KD.Mestres.Venedors.h"
#include "VQ.Operacions.ClauCambrer.h"
#include "VQ.Operacions.TPT.Clients.h"
#include "VQ.Operacions.TPT.Reimpressio.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "VQ.Taules.Execucio.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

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

// A restaurant whose waiter has a key, a plan of one zone with tables 5, 6 and 7 (7 reserved by
// a document without lines), and the user as a touch point-of-sale user.
bool PreparaRestaurant()
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    dal::Connection& c = t.ConnexioEmpresa();
    const QStringList sentencies = {
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'CARNES',1)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A1','ENTRECOT',100,1,18,'')",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)",
    };
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    if (!PosaCodiCambrer(c, 5, QStringLiteral("1234"))) {
        ADD_FAILURE() << "the waiter's key was not stored";
        return false;
    }
    tVQPla pla;
    pla << ZonaPerDefecte();
    const tVQEscalaPla e(982, 600);
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_shared<tVQDadesDibuixMesa>();
        m->NumTaula = 5 + i;
        tVQObjectePla o;
        o.Dades = m;
        o.X = e.EscalaXa9999(60 + i * 260);
        o.Y = e.EscalaYa9999(120);
        o.W = e.EscalaXa9999(150);
        o.H = e.EscalaYa9999(150);
        pla[0].Objectes << o;
    }
    QString error;
    if (!GravaPla(c, pla, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    if (!c.ExecSQL("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES (900,7,'R',5,0,0)")) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return false;
    }
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV='T' WHERE U_CODIGO=:U", {{"U", t.LUsuari()}})) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    return t.fOmpleValorsTaulaUSU(t.LUsuari());
}

}  // namespace

TEST_F(Journey, WaiterIdentifiedByCardServesATableThroughTheTouchFrames)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QPointer<TVQTPT> tpt;
    // The sale window: the search button on the empty table field shows the touch map.
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        tpt = qobject_cast<TVQTPT*>(w);
        if (!tpt) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        vist << QString::number(int(tpt->CalMostrarFinestraPSW));
        user.Picture(tpt, QStringLiteral("opened"));
        QMetaObject::invokeMethod(tpt->BotoBuscar, [b = tpt->BotoBuscar] { b->click(); }, Qt::QueuedConnection);
    });
    // The map: table 6 touched; the key dialog asks for the waiter.
    user.Expect(QStringLiteral("VQTAEXEFTPT"), [&](QWidget* w) {
        auto* mapa = qobject_cast<TVQTAEXEFTPT*>(w);
        if (!mapa || !WaitFor([mapa] { return mapa->CarregatsObjectes; })) {
            ADD_FAILURE() << "the touch map did not load";
            w->close();
            return;
        }
        user.Picture(mapa, QStringLiteral("touch-map"));
        tZ72Sprite* s = mapa->SpriteTaula(6);
        if (!s) {
            ADD_FAILURE() << "table 6 is not on the map";
            w->close();
            return;
        }
        QMetaObject::invokeMethod(
            mapa,
            [s] {
                QTest::mouseClick(s->ZonaAmbSprites, Qt::LeftButton, {},
                                  QPoint(s->X() + s->Width() / 2, s->Y() + s->Height() / 2));
            },
            Qt::QueuedConnection);
    });
    // The card: "#", number, "$", key, "$" typed by the reader.
    user.Expect(QStringLiteral("VQTPTPSWF"), [&](QWidget* w) {
        auto* d = qobject_cast<TVQTPTPSWF*>(w);
        if (!d) {
            ADD_FAILURE() << "not the key dialog";
            w->close();
            return;
        }
        user.Picture(d, QStringLiteral("waiter-key"));
        QTest::keyClicks(d->EditPSW, QStringLiteral("#5$1234$"));
        // Once the map has handed the table over, the rest of the walk on the sale window.
        QTimer::singleShot(300, [&] {
            if (!tpt)
                return;
            TVQTPT* f = tpt;
            WaitFor([f] { return f->HiHaDocument(); });
            vist << f->EditNumeroTaula->text() << QString::number(f->Dades->VenedorCambrerEscollit);
            TocaBoto(f->PanelArticulos, 0);
            f->PosaPosicio(epTPTBotons);
            // The customer button, then a new customer from it.
            QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
            auto* client = qobject_cast<tVQFrameTPTClient*>(f->FrameActiu());
            vist << QString::number(int(client != nullptr));
            user.Picture(f, QStringLiteral("customer-frame"));
            QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
            auto* nou = qobject_cast<tVQFrameTPTClientNou*>(f->FrameActiu());
            if (nou) {
                nou->NomClient->setText(QStringLiteral("CASA LUCIA"));
                nou->LocalitatClient->setText(QStringLiteral("28001 MADRID"));
                nou->BotoNIL->setFocus();
                nou->PosaPosicio(nullptr);
                user.Picture(f, QStringLiteral("new-customer"));
                QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            }
            vist << Valor("SELECT C_NUMERO FROM KDCLI WHERE C_EMPRESA='CASA LUCIA'").toString();
            vist << QString::number(f->Dades->DadesEmpresa.Numero);
            // OK parks the table.
            QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            QApplication::processEvents();
            vist << QString::number(int(f->HiHaDocument()));
            // Reprint: the frame with its range, printed from the foot.
            QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
            auto* r = qobject_cast<TVQFrameTPTReimprimirTickets*>(f->FrameActiu());
            vist << QString::number(int(r != nullptr));
            user.Picture(f, QStringLiteral("reprint"));
            if (r) {
                QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
                QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            }
            vist << QString::number(int(f->FrameActiu() == nullptr));
            // Pending documents: the reserved table 7 is released; table 6 is opened again.
            f->EscullVenedor(5);
            QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
            auto* p = qobject_cast<TVQFrameTPTMovimentsPendents*>(f->FrameActiu());
            vist << QString::number(p ? p->ReixaPendents->rowCount() : -1);
            user.Picture(f, QStringLiteral("pending"));
            if (p) {
                user.ExpectMessage(QStringLiteral("Si"));
                QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
                vist << QString::number(p->ReixaPendents->rowCount());
                vist << QString::number(int(Valor("SELECT V_MESA FROM KDTPV WHERE V_NUM_CAP=900").isNull()));
                QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            }
            vist << f->EditNumeroTaula->text();
            user.Picture(f, QStringLiteral("reopened"));
            QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
        });
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!PreparaRestaurant()) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        // The reprinted ticket goes to the print queue and fails (no ticket printer here): its
        // message is awaited; a job still queued then is left behind.
        WaitFor([] { return !TZ72MainF::OnTreballsCuaImpressio || TZ72MainF::OnTreballsCuaImpressio() == 0; }, 15000);
        if (TZ72MainF::OnTreballsCuaImpressio && TZ72MainF::OnTreballsCuaImpressio() > 0)
            user.ExpectMessage(QStringLiteral("Si"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(vist.join(u'|'), QStringLiteral("1|6|5|1|1|1|0|1|1|2|1|1|6"));
    ExpectClean(user, user.Messages);
}
