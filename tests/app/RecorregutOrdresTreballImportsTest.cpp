// A work order's amounts as typed, from the menu. With the company's prices including VAT and then
// without it, the user records an order for a customer billed by delivery notes and one for a
// customer billed by invoices: two hours at a price typed of 20. The footer shows the amounts the
// typed price makes; the order read again shows them still; closed, its delivery note and its
// invoice carry the same price and total, and the closing says which document it made.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.OrdresTreball.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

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
QString Import(const QString& sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }

void Escriu(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The footer's total as shown, in the stored notation ("48.4").
QString TotalPeu(TKDOTMF* f)
{
    auto* l = f->findChild<QLabel*>(QStringLiteral("ImportTotal"));
    return l ? MonedaATextAmbPunt(TextAMoneda(l->text().trimmed())) : QStringLiteral("(none)");
}

}  // namespace

TEST_F(Journey, AWorkOrdersTypedPriceStaysThroughItsDeliveryNoteAndInvoiceWithAndWithoutVatIncluded)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // Per setting and customer: the footer before saving, after reading the order again, the order's
    // stored unit price, the document's unit price and total.
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_TARIFA,C_SER_FAC,"
                                    "C_SIS_FACT,C_FAC_ANUA,C_BENEFI) VALUES (12,'TALLERES SOL',0,0,'1','A',1,0,0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_TARIFA,C_SER_FAC,"
                                    "C_SIS_FACT,C_FAC_ANUA,C_BENEFI,C_FOR_PAGO) VALUES (13,'GARAJE NORTE',0,0,'1','A',2,0,0,"
                                    "'0000000')")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                    "('HORA','HORA DE TALLER',1,30)")) ||
            !IdentitatFiscalEmpresa()) {
            acaba();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, TKDOTMF::OperacioOrdresTreball);
        auto* f = sub ? qobject_cast<TKDOTMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the work-orders window did not open";
            acaba();
            return;
        }
        for (const char* ivaInclos : {"S", "N"}) {
            Executa(QStringLiteral("UPDATE KDINI SET I_IVA_INC='%1'").arg(QLatin1String(ivaInclos)));
            GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
            for (const char* client : {"12", "13"}) {
                QStringList fila{QLatin1String(ivaInclos), QLatin1String(client)};
                Escriu(f->Codi, QString());
                Escriu(f->Client, QString::fromLatin1(client));
                f->EntraLinies();
                EXPECT_TRUE(f->EscriuCella(0, otcCodi, QStringLiteral("HORA")));
                EXPECT_TRUE(f->EscriuCella(0, otcQuantitat, QStringLiteral("2")));
                EXPECT_TRUE(f->EscriuCella(0, otcPreu, QStringLiteral("20")));
                fila << TotalPeu(f);
                user.Picture(sub, QStringLiteral("typed-%1-%2").arg(QLatin1String(ivaInclos), QLatin1String(client)));
                QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
                QCoreApplication::processEvents();
                const QString ordre = f->Codi->text().trimmed();
                // Read again, as another day would.
                QTest::mouseClick(f->BotoINT, Qt::LeftButton);
                QCoreApplication::processEvents();
                Escriu(f->Codi, ordre);
                fila << TotalPeu(f);
                fila << Import(QStringLiteral("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=%1").arg(ordre));
                // Noted -> in progress -> finished -> delivered, then closed into its document.
                for (int i = 0; i < 3; ++i) {
                    QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
                user.ExpectMessage(QStringLiteral("Aceptar"));
                QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
                QCoreApplication::processEvents();
                user.Picture(sub, QStringLiteral("closed-%1-%2").arg(QLatin1String(ivaInclos), QLatin1String(client)));
                const QString numero = Valor(QStringLiteral("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=%1").arg(ordre)).toString();
                const QString canal = QString::fromLatin1(client) == u"12" ? QStringLiteral("C2") : QStringLiteral("C3");
                fila << Import(QStringLiteral("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='%1' AND L_NUM_DOC=%2 AND "
                                              "L_CODIGO='HORA'")
                                   .arg(canal, numero));
                if (canal == u"C3")
                    fila << Import(QStringLiteral("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=%1").arg(numero));
                vist << fila.join(u' ');
                QTest::mouseClick(f->BotoINT, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        }
        sub->close();
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    // Prices with VAT: 2 x 20 is 40 with its 21 % inside (20 / 1.21 stored); without it, 40 + 8.40.
    EXPECT_EQ(vist, QStringList({"S 12 40 40 16.5289 16.5289", "S 13 40 40 16.5289 16.5289 40",
                                 "N 12 48.4 48.4 20 20", "N 13 48.4 48.4 20 20 48.4"}))
        << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(user.Messages.filter(QStringLiteral("se ha cerrado en el albarán")).size(), 2)
        << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(user.Messages.filter(QStringLiteral("se ha cerrado en la factura")).size(), 2)
        << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
