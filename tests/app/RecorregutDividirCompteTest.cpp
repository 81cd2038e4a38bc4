// The split-bill journey: after the first start a restaurant with an invoiced table 5; the
// cashier opens Procesos > TPV, takes the table, enters its lines and parks them, then splits the
// bill from the keyboard window: a first bill paid by card, a second paid in cash, the rest
// printed as the third invoice. Every unit ends on exactly one posted invoice.
#include "Recorregut.h"
#include "TPVProva.h"

#include "../reports/printing/PlanificadorCups.h"

#include "VQ.Operacions.TPDFF.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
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

QString Files(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    QStringList r;
    if (!q.Open())
        return QStringLiteral("(error)");
    for (; !q.Eof(); q.Next()) {
        QStringList camps;
        for (int i = 0; i < q.Row().size(); ++i) {
            const QVariant v = q.Value(i);
            camps << (v.metaType() == QMetaType::fromType<Money>() ? MonedaAText(v.value<Money>()) : v.toString().trimmed());
        }
        r << camps.join(u':');
    }
    return r.join(u' ');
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
        "('M',1,5,0,'F',4) MATCHING (M_TIPO_REG,M_NUMERO)",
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

// Runs parCos once the split window is in front again (the payment window it opened closed) and
// the paid right bill has been blanked.
void QuanTorni(TVQTPDFF* parFinestra, std::function<void()> parCos)
{
    auto* t = new QTimer(parFinestra);
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, parFinestra, [t, parFinestra, parCos] {
        if (QApplication::activeModalWidget() != parFinestra || parFinestra->DadesDiv().NumCap(tDreta) != 0
            || parFinestra->DadesDiv().EstaCobrant[1])
            return;
        t->stop();
        t->deleteLater();
        parCos();
    });
    t->start();
}

// A key as the user types it: to the control that has the focus (the grid's own view).
void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);

// The split window in front with the focus in its left grid, as the cashier leaves it.
QWidget* EnfocaEsquerra(TVQTPDFF* d)
{
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << "the window did not become active";
    QWidget* esquerra = d->Costats[0].Matriu;
    esquerra->setFocus();
    QCoreApplication::processEvents();
    return esquerra;
}

void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m)
{
    QWidget* enfocat = QApplication::focusWidget();
    QTest::keyClick(enfocat ? enfocat : w, k, m);
    QCoreApplication::processEvents();
}

// The payment window: the whole total with one method.
void Paga(ScriptedUser& user, const QString& parMetode, QStringList& parVist)
{
    user.Expect(QStringLiteral("VQTPVCobrament"), [&user, parMetode, &parVist](QWidget* w) {
        auto* d = qobject_cast<TVQTPVCobrament*>(w);
        if (!d)
            return;
        const QString total = d->TotalMonedaActual->text().trimmed();
        parVist << total;
        d->ImportCobrat1->setText(QString(total).remove(u'.') + parMetode);
        d->ValidaImport1();
        d->PosaPosicio(TVQTPVCobrament::epBotons);
        user.Picture(d, QStringLiteral("payment-") + parMetode);
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
}

TEST_F(Journey, ATableBillIsSplitIntoThreeFromTheKeyboardWindow)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cola = QStringLiteral("QuorvaColor");
    const QStringList abans = cups.Treballs(cola);
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    bool acabat = false;
    QString imprès;
    user.AtMainWindow([&](TZ72MainF& main) {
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
        // Table 5 (invoiced), waiter 3, four persons; three steaks and two wines, parked.
        Tecleja(f->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([f] { return f->EditNumeroCambreroVenedor->hasFocus(); });
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("3")));
        EXPECT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
        EXPECT_TRUE(f->EscriuCella(5, 1, QStringLiteral("2")));
        QCoreApplication::processEvents();
        ToTheCodeCell(f, 2);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(f->TextBoto2Lin(1));
        user.Picture(sub, QStringLiteral("parked"));

        // The split window: one steak and one wine to the right, paid by card.
        user.Expect(QStringLiteral("VQTPDFF"), [&user, &vist](QWidget* w) {
            auto* d = qobject_cast<TVQTPDFF*>(w);
            if (!d)
                return;
            user.Inspect(d, QStringLiteral("VQTPDFF"));
            vist << d->Titol->text() << d->Costats[0].DDoc->text();
            QWidget* esquerra = EnfocaEsquerra(d);
            Tecla(esquerra, Qt::Key_Space);
            Tecla(esquerra, Qt::Key_Down);
            Tecla(esquerra, Qt::Key_Space);
            user.Picture(d, QStringLiteral("split-first"));
            QPointer<TVQTPDFF> p(d);
            // Second bill: one steak, paid in cash.
            QuanTorni(d, [p, &user, &vist] {
                if (!p)
                    return;
                vist << QString::number(p->DadesDiv().NumCap(tDreta));
                QWidget* esquerra = EnfocaEsquerra(p);
                Tecla(esquerra, Qt::Key_Up);
                Tecla(esquerra, Qt::Key_Space);
                user.Picture(p, QStringLiteral("split-second"));
                // Third bill: what is left on the left, printed; across on the right, Enter accepts.
                QuanTorni(p, [p, &user, &vist] {
                    if (!p)
                        return;
                    QWidget* esquerra = EnfocaEsquerra(p);
                    user.Picture(p, QStringLiteral("split-third"));
                    vist << p->Costats[0].DDoc->text();
                    Tecla(esquerra, Qt::Key_End);
                    Tecla(esquerra, Qt::Key_Right);
                    Tecla(p->Costats[1].Matriu, Qt::Key_Return);
                });
                Tecla(esquerra, Qt::Key_C);
            });
            // Keypad 3 pays the right bill; pressed outside this step, as the payment window is modal.
            QTimer::singleShot(0, d, [p] {
                if (p)
                    Tecla(p->Costats[0].Matriu, Qt::Key_3, Qt::KeypadModifier);
            });
        });
        Paga(user, QStringLiteral("TA"), vist);
        Paga(user, QStringLiteral("EF"), vist);
        ScriptedUser::Click(f, QStringLiteral("Boto2LinB"));
        WaitFor([&user] { return user.ScriptDone() && !QApplication::activeModalWidget(); }, 30000);
        WaitFor([f] { return f->Posicio() == epBotons; });
        user.Picture(sub, QStringLiteral("after-split"));
        vist << Files(QStringLiteral("SELECT L_NUM_DOC,L_CODIGO,L_CANTIDAD FROM KDLIN WHERE L_CANAL='C3' "
                                     "ORDER BY L_NUM_DOC,L_LINEA"))
             << Files(QStringLiteral("SELECT V_NUM_DOC,V_ESTADO FROM KDTPV ORDER BY V_NUM_DOC"))
             << Valor(QStringLiteral("SELECT COUNT(DISTINCT J_MONEDA) FROM KDCAJ WHERE J_MONEDA IS NOT NULL")).toString()
             << f->Reixa->Cells(0, 0);
        // The third bill went to the printer.
        WaitFor([] { return CuaImpressio() == nullptr || (CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil()); },
                30000);
        imprès = cups.TextNou(cola, abans, QStringLiteral("ENTRECOT"));
        acabat = true;
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(acabat);
    ASSERT_EQ(vist.size(), 11) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(0), QString::number(tpvtext::DividirCompte));
    EXPECT_EQ(vist.at(1), "Mesa 5");
    // A table's invoices number in the invoices' series (the counter customer's, A), never the
    // tickets' own.
    EXPECT_EQ(vist.at(2), "A-1");
    EXPECT_EQ(vist.at(3), "22,00");  // 18 + 4, prices with their 10 % VAT inside
    EXPECT_EQ(vist.at(4), "0");      // the paid right bill was blanked
    EXPECT_EQ(vist.at(5), "18,00");
    EXPECT_EQ(vist.at(6), "A-1");
    // Three invoices: every steak and wine once.
    EXPECT_EQ(vist.at(7), "1:A1:1 1:A2:1 2:A1:1 2:A2:1 3:A1:1") << vist.join(u'|').toStdString();
    EXPECT_EQ(vist.at(8), "1:F");  // the printed third bill stays billed; the paid ones are closed
    EXPECT_EQ(vist.at(9), "2");    // card and cash
    EXPECT_EQ(vist.at(10), "A1");  // the sale window shows the left bill again
    EXPECT_TRUE(imprès.contains(QStringLiteral("ENTRECOT"))) << imprès.toStdString();
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
