// The floor-plan journey: after the first start the manager draws a plan of two zones in
// Definir operaciones > Distribución Mesas (two tables in the dining room, a zone added from the
// zone dialog, a table on the terrace) and accepts it; a waiter opens Informes > Estado Mesas,
// clicks table 1, which opens the keyboard sale window on it, and parks a line while the map follows
// its states; F3 on the sale window's empty table field brings the map back.
#include "Recorregut.h"

#include "VQ.Operacions.TPV.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "VQ.Taules.Execucio.h"
#include "VQ.Taules.Generador.h"
#include "VQ.Taules.Generador.Propietats.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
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
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A1','ENTRECOT',100,2,18,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') MATCHING (V_NUMERO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO',' ') MATCHING (M_CODIGO)",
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

tConjuntEstatsTaula Estats(TVQTAEXEF* mapa, int taula)
{
    tZ72Sprite* s = mapa->SpriteTaula(taula);
    return s ? static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(s))->EstatsTaula : tConjuntEstatsTaula{};
}

TEST_F(Journey, AManagerDrawsTwoZonesAndAWaiterServesATableFromTheLiveMap)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!Mestres()) {
            main.close();
            return;
        }
        // The designer: two tables, a second zone from the zone dialog, one table there; accepted.
        user.Expect(QStringLiteral("VQTADEFF"), [&user, &vist](QWidget* w) {
            auto* d = qobject_cast<TVQTADEFF*>(w);
            if (!d || !WaitFor([d] { return d->CarregatsObjectes; })) {
                ADD_FAILURE() << "the designer did not load";
                if (w)
                    w->close();
                return;
            }
            QTest::mouseClick(d->BtnMesas, Qt::LeftButton);
            tZ72ZonaAmbSprites* sala = d->ZonaActiva();
            QTest::mouseMove(sala, QPoint(160, 140));
            QTest::mouseClick(sala, Qt::LeftButton, {}, QPoint(160, 140));
            QTest::mouseMove(sala, QPoint(420, 140));
            QTest::mouseClick(sala, Qt::LeftButton, {}, QPoint(420, 140));
            user.Picture(d, QStringLiteral("designer-dining-room"));
            user.Expect(QStringLiteral("VQTADEFZF"), [&user](QWidget* z) {
                auto* dz = qobject_cast<TVQTADEFZF*>(z);
                if (!dz) {
                    z->close();
                    return;
                }
                dz->NomZona->setText(QStringLiteral("Comedor"));
                user.ExpectMessage(QStringLiteral("Aceptar"));
                dz->AfegeixZonaClick();
                dz->NomZona->setText(QStringLiteral("Terraza"));
                user.Picture(dz, QStringLiteral("zone-dialog"));
                ScriptedUser::Click(dz, QStringLiteral("BotoINT"));
            });
            d->DefineixZona();
            vist << QString::number(d->LlistaZones.size()) << QString::number(d->IndexZonaActiva);
            tZ72ZonaAmbSprites* terrassa = d->ZonaActiva();
            QTest::mouseMove(terrassa, QPoint(300, 200));
            QTest::mouseClick(terrassa, Qt::LeftButton, {}, QPoint(300, 200));
            user.Picture(d, QStringLiteral("designer-terrace"));
            ScriptedUser::Click(d, QStringLiteral("Aceptar"));
        });
        TriggerWhenEnabled(main, 50008);
        WaitFor([] { return !TVQTADEFF::Actiu || !TVQTADEFF::Actiu->isVisible(); });
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES WHERE M_TIPO_REG='Z'")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES WHERE M_TIPO_REG='M'")).toString()
             << Valor(QStringLiteral("SELECT M_NOMBRE FROM KDMES WHERE M_TIPO_REG='Z' AND M_ZONA=1")).toString().trimmed();

        // The live map: three free tables; zone buttons at the footer.
        QMdiSubWindow* sub = OpenByOperation(main, 50003);
        auto* mapa = sub ? qobject_cast<TVQTAEXEF*>(sub->widget()) : nullptr;
        if (!mapa || !WaitFor([mapa] { return mapa->CarregatsObjectes; })) {
            ADD_FAILURE() << "the live map did not open";
            main.close();
            return;
        }
        sub->showMaximized();
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("live-map"));
        vist << QString::number(mapa->SpritesTaules().size()) << QString::number(mapa->TaulesLliures());
        // A click on table 1 opens the keyboard sale window on it.
        tZ72Sprite* t1 = mapa->SpriteTaula(1);
        QTest::mouseClick(t1->ZonaAmbSprites, Qt::LeftButton, {}, QPoint(t1->X() + t1->Width() / 2, t1->Y() + t1->Height() / 2));
        WaitFor([] { return VQTPV && VQTPV->EditNumeroCambreroVenedor->hasFocus(); }, 10000);
        TVQTPV* f = VQTPV;
        if (!f) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        vist << f->EditNumeroTaula->text();
        // Reserved while the waiter works on it: the map shows it at once.
        WaitFor([mapa] { return Estats(mapa, 1) == tConjuntEstatsTaula{etReserva}; });
        vist << QString::number(int(Estats(mapa, 1) == tConjuntEstatsTaula{etReserva}));
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        f->PosaPosicio(epReixaCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        mapa->CarregaEstatTaules();
        vist << QString::number(int(Estats(mapa, 1) == tConjuntEstatsTaula{etOcupat}));
        user.Picture(sub, QStringLiteral("live-map-occupied"));
        // Blank: F3 on the empty table field brings the map forward.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        f->PosaPosicio(epNumeroTaula);
        f->BotoF3->click();
        QCoreApplication::processEvents();
        vist << QString::number(int(main.AreaMDI()->activeSubWindow() == sub));
        mapa->CarregaEstatTaules();
        user.Picture(sub, QStringLiteral("live-map-after-f3"));
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
            s->close();
        // The kitchen ticket of the parked line waits in the print queue (no printer here): leave anyway.
        if (TZ72MainF::OnTreballsCuaImpressio && TZ72MainF::OnTreballsCuaImpressio() > 0)
            user.ExpectMessage(QStringLiteral("Si"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    ASSERT_EQ(vist.size(), 11) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(0), "2");        // zones in the designer
    EXPECT_EQ(vist.at(1), "1");        // the new zone active
    EXPECT_EQ(vist.at(2), "2");        // zone rows saved
    EXPECT_EQ(vist.at(3), "3");        // table rows saved
    EXPECT_EQ(vist.at(4), "Terraza");  // the second zone's name
    EXPECT_EQ(vist.at(5), "3");        // tables on the map
    EXPECT_EQ(vist.at(6), "2");        // free in the first zone
    EXPECT_EQ(vist.at(7), "1");        // the sale window took table 1
    EXPECT_EQ(vist.at(8), "1");        // reserved
    EXPECT_EQ(vist.at(9), "1");        // occupied
    EXPECT_EQ(vist.at(10), "1");       // F3 showed the map
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
