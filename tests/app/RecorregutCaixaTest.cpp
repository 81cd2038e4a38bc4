// The cash journey: after a day of sales in the journal, the supervisor opens the keyboard sale
// window's cash movements, records money put into the till, counts the till, prints an X and closes
// with a Z; the next day the same from the touch sale window's cash frames; then the Z from the
// menu, Procesos > "Cierre de caja".
#include "Recorregut.h"

#include "VQ.Impressio.Caixa.h"
#include "VQ.Operacions.TPT.Caixa.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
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

QString Obertes()
{
    return Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ WHERE J_ACUMULAD<>'S'")).toString();
}

// A day of sales of this user in the journal: 84,50 in cash and 20 by card.
bool PreparaCaixa()
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    dal::Connection& c = t.ConnexioEmpresa();
    const QDate avui = t.DataUsuari().isValid() ? t.DataUsuari().date() : QDate::currentDate();
    const QStringList sentencies = {
        "UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (0,'') MATCHING (V_NUMERO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TA','TARJETA',' ') MATCHING (M_CODIGO)",
        // An article on the touch window's keys: without one the window closes at start.
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'BEBIDAS',1) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
        "VALUES ('A1','AGUA',100,1,1,'') MATCHING (A_CODIGO)",
        QStringLiteral("UPDATE KDINI SET I_EJERCIC=%1").arg(avui.year()),
    };
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
            return false;
        }
    int n = 0;
    for (const auto& [moneda, import] : {std::pair{QString(), QStringLiteral("84.5")}, {QStringLiteral("TA"), QStringLiteral("20")}}) {
        if (!c.ExecSQL(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,"
                                      "J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,"
                                      "J_TRA_FAC) VALUES (:n,1,'T','',:n,:t,0,:f,'10:00',:m,%1,'FS',0,0,2,'N','')")
                           .arg(import),
                       {{"n", ++n}, {"t", t.LUsuari()}, {"f", avui}, {"m", moneda.isEmpty() ? QVariant() : QVariant(moneda)}})) {
            ADD_FAILURE() << c.LastError().toString().toStdString();
            return false;
        }
    }
    c.Commit();
    t.RefrescaValorsTaulaINI();
    return true;
}

bool UsuariTactil(bool parTactil)
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV=:T WHERE U_CODIGO=:U",
                                  {{"T", parTactil ? QStringLiteral("T") : QStringLiteral(" ")}, {"U", t.LUsuari()}})) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    t.ConnexioComu().Commit();
    return t.fOmpleValorsTaulaUSU(t.LUsuari());
}

}  // namespace

TEST_F(Journey, ASupervisorRecordsCountsAndClosesTheTillFromBothSaleWindowsAndTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist, impresos;
    OnExecutaImpressioCaixa = [&impresos](const tZ72ClasseLlista&, tZ72DestiLlista&, tZ72Opcions& o) {
        impresos << o.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString();
    };
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!PreparaCaixa() || !UsuariTactil(false)) {
            main.close();
            return;
        }
        // --- The keyboard sale window's cash movements.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
        auto* f = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        vist << QString::number(f->TextBoto2Lin(0));
        user.Expect(QStringLiteral("VQTPV5F"), [&](QWidget* w) {
            auto* m = qobject_cast<TVQTPV5F*>(w);
            if (!m) {
                w->close();
                return;
            }
            m->Descripcio->setText(QStringLiteral("CAMBIO"));
            m->Import->setText(QStringLiteral("50"));
            user.Picture(m, QStringLiteral("keyboard-movement"));
            ScriptedUser::Click(m, QStringLiteral("BotoINT"));
            vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ WHERE J_DESCRIP='CAMBIO'")).toString();
            // The count: three 20-euro notes and one 50-cent coin beside the expected balances,
            // 134,50 in cash and 20 by card.
            user.Expect(QStringLiteral("VQTPV8F"), [&](QWidget* a) {
                if (auto* r = a->findChild<tVQReixesArqueig*>()) {
                    r->PosaQuantitat(10, 3);
                    r->PosaQuantitat(5, 1);
                    vist << r->TSuma->text().section(u' ', -1) << r->SumaEur->text().section(u' ', -1);
                }
                user.Picture(a, QStringLiteral("keyboard-count"));
                ScriptedUser::Click(a, QStringLiteral("BotoINT"));
            });
            ScriptedUser::Click(m, QStringLiteral("Boto2LinB"));
            // The X (in detail, the default).
            user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* x) {
                user.Picture(x, QStringLiteral("keyboard-x"));
                ScriptedUser::Click(x, QStringLiteral("BotoINT"));
            });
            ScriptedUser::Click(m, QStringLiteral("Boto2LinC"));
            // The Z, withdrawing the balances.
            user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* z) {
                user.Picture(z, QStringLiteral("keyboard-z"));
                ScriptedUser::Click(z, QStringLiteral("BotoINT"));
            });
            ScriptedUser::Click(m, QStringLiteral("Boto2LinD"));
            vist << Obertes();
            ScriptedUser::Click(m, QStringLiteral("BotoESC"));
        });
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        sub->close();
        QApplication::processEvents();

        // --- The touch sale window's cash frames.
        if (!UsuariTactil(true)) {
            main.close();
            return;
        }
        user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
            auto* t = qobject_cast<TVQTPT*>(w);
            if (!t) {
                w->close();
                return;
            }
            QTimer::singleShot(0, t, [&, t] {
                vist << QString::number(t->Boto2LinA->Tag);
                QTest::mouseClick(t->Boto2LinA, Qt::LeftButton);
                auto* m = qobject_cast<TVQFrameTPTMovimentsCaixa*>(t->FrameActiu());
                vist << QString::number(int(m != nullptr));
                if (m) {
                    m->Descripcio->setText(QStringLiteral("FONDO"));
                    m->Import->setText(QStringLiteral("30"));
                    m->BotoNIL->setFocus();
                    m->PosaPosicio(nullptr);
                    user.Picture(t, QStringLiteral("touch-movement"));
                    QTest::mouseClick(t->BotoAceptar, Qt::LeftButton);
                    vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ WHERE J_DESCRIP='FONDO'")).toString();
                    m->Descripcio->setFocus();
                    m->PosaPosicio(m->Descripcio);
                    QTest::mouseClick(t->Boto2LinB, Qt::LeftButton);
                    user.Picture(t, QStringLiteral("touch-count"));
                    QTest::mouseClick(t->BotoSalir, Qt::LeftButton);
                    m->PosaPosicio(m->Descripcio);
                    QTest::mouseClick(t->Boto2LinC, Qt::LeftButton);
                    if (auto* x = qobject_cast<TVQFrameTPTXInformeCaixa*>(t->FrameActiu())) {
                        user.Picture(t, QStringLiteral("touch-x"));
                        x->BotoNIL->setFocus();
                        x->PosaPosicio(nullptr);
                        QTest::mouseClick(t->BotoFIN, Qt::LeftButton);
                    }
                    m->PosaPosicio(m->Descripcio);
                    QTest::mouseClick(t->Boto2LinD, Qt::LeftButton);
                    if (auto* z = qobject_cast<TVQFrameTPTZTancamentCaixa*>(t->FrameActiu())) {
                        user.Picture(t, QStringLiteral("touch-z"));
                        z->BotoNIL->setFocus();
                        z->PosaPosicio(nullptr);
                        QTest::mouseClick(t->BotoAceptar, Qt::LeftButton);
                    }
                    vist << Obertes();
                    QTest::mouseClick(t->BotoSalir, Qt::LeftButton);
                }
                QTest::mouseClick(t->BotoSalir, Qt::LeftButton);
            });
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        QApplication::processEvents();

        // --- The menu's closing, with its date limit.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* z) {
            vist << QString::number(int(z->findChild<QWidget*>(QStringLiteral("Data_Limit")) != nullptr));
            user.Picture(z, QStringLiteral("menu-z"));
            ScriptedUser::Click(z, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 50000));
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        vist << Obertes();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    OnExecutaImpressioCaixa = nullptr;
    EXPECT_TRUE(user.ScriptDone());
    // The hub button; one movement; expected 154,50 beside 60,50 counted; after the Z only the
    // openings of cash and card stay open; the touch hub, its movement and its Z; the menu's Z.
    EXPECT_EQ(vist.join(u'|'), QStringLiteral("51049|1|154,50|60,50|2|51049|1|1|2|1|2")) << vist.join(u'|').toStdString();
    // Every X and Z prints: the X in detail and the Z in summary, as a user without stored choices
    // gets them, from the keyboard window, the touch frames and the menu.
    EXPECT_EQ(impresos, (QStringList{QStringLiteral("KDTPVX01"), QStringLiteral("VQARCA05"), QStringLiteral("KDTPVX01"),
                                     QStringLiteral("VQARCA05"), QStringLiteral("VQARCA05")}))
        << impresos.join(u'|').toStdString();
    ExpectClean(user, user.Messages);
}
