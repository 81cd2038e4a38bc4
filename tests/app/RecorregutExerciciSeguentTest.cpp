// The new fiscal year journey: after the first start the company's year has an article with
// stock 50 and a customer; the user runs Procesos > Ejercicio Siguiente (the first closing, with
// the stock carried) and lands in the next year, sells 8 there, goes back to the old year, posts
// 10 more sold and a new delivery note, runs the same menu item again (now the second closing)
// and finds both in the next year.
#include "Recorregut.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QDate>

using namespace journey;

namespace {

QString Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return QStringLiteral("<none>");
    const QVariant v = q.Value(0);
    q.Close();
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(v.value<Money>().toDouble(), 'f', 0);
    return v.toString().trimmed();
}

bool Albara(int parNumero, const QDate& parData, int parQuantitat)
{
    return Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_CODIGO,L_FECH_DOC,"
                                  "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_TIPO_IVA,L_ST_STOCK,L_DTO,L_DTO_GEN,L_DTO_PP) VALUES "
                                  "('C2','A',:N,1,:N,'CAFE',:D,1,:Q,2,0,0,0,0,0)"),
                   {{QStringLiteral("N"), parNumero}, {QStringLiteral("D"), parData}, {QStringLiteral("Q"), parQuantitat}});
}

TEST_F(Journey, NewFiscalYearClosedFromTheMenuTwice)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString any, anySeguent, despresPrimer, despresSegon, inici, existencies, albara, albaraNou;
    QString anyTornada;
    int modePrimer = -1, modeSegon = -1;
    bool dataPrimer = false, dataSegon = true;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        any = ctx.Exercici();
        const int y = any.toInt();
        anySeguent = QString::number(y + 1);
        const QString empresa = ctx.NumEmpresa();
        if (!Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('CAFE','Café')"))
            || !Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=50 WHERE A_CODIGO='CAFE'"))
            || !Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA) VALUES (1,'BAR PEPE',1)"))) {
            main.close();
            return;
        }
        // The first closing, with the stock carried.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("first_closing"));
            if (auto* g = w->findChild<tZ72RadioGroup*>(QStringLiteral("Modo_Traspaso")))
                modePrimer = g->ItemIndex();
            if (auto* d = w->findChild<QWidget*>(QStringLiteral("Traspasar_Presupuestos_Desde_Fecha")))
                dataPrimer = d->isEnabled();
            if (auto* c = w->findChild<tZ72CheckBox*>(QStringLiteral("Traspasar_Existencias_Almacen")))
                c->SetChecked(true);
            else
                ADD_FAILURE() << "no stock question";
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 21066));
        WaitFor([&] { return GLOB().ThreadPrincipal->Exercici() == anySeguent; }, 60000);
        despresPrimer = GLOB().ThreadPrincipal->Exercici();
        user.Picture(&main, QStringLiteral("next_year_open"));
        // Work in the next year: 8 sold there.
        Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=42 WHERE A_CODIGO='CAFE'"));
        // Back to the old year: 10 more sold and a delivery note of 3.
        GLOB().TancaEmpresa(true);
        GLOB().ObraEmpresa(any, empresa, false, false);
        WaitFor([&] { return GLOB().ThreadPrincipal->Exercici() == any; }, 30000);
        anyTornada = GLOB().ThreadPrincipal->Exercici();
        Albara(5, QDate(y, 12, 20), 3);
        Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=40 WHERE A_CODIGO='CAFE'"));
        // The second closing: the same menu item.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("second_closing"));
            if (auto* g = w->findChild<tZ72RadioGroup*>(QStringLiteral("Modo_Traspaso")))
                modeSegon = g->ItemIndex();
            if (auto* d = w->findChild<QWidget*>(QStringLiteral("Traspasar_Presupuestos_Desde_Fecha")))
                dataSegon = d->isEnabled();
            if (auto* c = w->findChild<tZ72CheckBox*>(QStringLiteral("Traspasar_Existencias_Almacen")))
                c->SetChecked(true);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        EXPECT_TRUE(TriggerWhenEnabled(main, 21066));
        WaitFor([&] { return GLOB().ThreadPrincipal->Exercici() == anySeguent; }, 60000);
        despresSegon = GLOB().ThreadPrincipal->Exercici();
        inici = Valor(QStringLiteral("SELECT A_EX_INICI FROM KDART WHERE A_CODIGO='CAFE'"));
        existencies = Valor(QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='CAFE'"));
        albaraNou = Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=5"));
        albara = Valor(QStringLiteral("SELECT I_EJERCIC FROM KDINI"));
        user.Picture(&main, QStringLiteral("after_second_closing"));
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 200000), 0);

    EXPECT_TRUE(user.ScriptDone());
    // The window offers the closing that the next year's existence calls for.
    EXPECT_EQ(modePrimer, 0);
    EXPECT_TRUE(dataPrimer);
    EXPECT_EQ(modeSegon, 1);
    EXPECT_FALSE(dataSegon) << "the quotations date is only asked by a first closing";
    EXPECT_EQ(despresPrimer, anySeguent);
    EXPECT_EQ(anyTornada, any);
    EXPECT_EQ(despresSegon, anySeguent);
    EXPECT_EQ(albara, anySeguent);
    EXPECT_EQ(inici, "40");
    EXPECT_EQ(existencies, "32");
    EXPECT_EQ(albaraNou, "1");
    ExpectClean(user, user.Messages);
}

}  // namespace
