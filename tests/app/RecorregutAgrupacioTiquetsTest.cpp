// The ticket grouping journey: after the first start the company holds a month of tickets of two
// waiters, posted by the point of sale with their cash payments; the administrator runs Procesos >
// Agrupación de Facturas Simplificadas, asks for the tickets to be printed, accepts the proposed
// dates and finds one simplified invoice per waiter whose totals are what the tickets were paid,
// every ticket and payment marked and the invoices' receipts written.
#include "Recorregut.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>

using namespace journey;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant Primer(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

// Adds a row when the key is not there yet.
bool SiFalta(const QString& existeix, const QString& insert)
{
    return Primer(existeix).toInt() > 0 || Executa(insert);
}

// A month of tickets: every day up to the working date's previous month's last day, two tickets a
// day (waiters 1 and 2) of coffee and beer, paid in cash or by card; answers the amount paid.
Money MesDeTiquets(const QDate& parPrimer, const QDate& parDarrer)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    tKDPercentatgesIVA ivas{};
    OmpleTaulaIvas(&ctx, ivas);
    Money pagat;
    int numero = 0, caixa = 0;
    for (QDate d = parPrimer; d <= parDarrer; d = d.addDays(1))
        for (int cambrer : {1, 2}) {
            ++numero;
            struct L {
                const char* codi;
                int quantitat;
                const char* preu;
            };
            const QList<L> linies = {{"CAFE", 1 + numero % 3, "1.2"}, {"CERVEZA", 1 + cambrer, "2.15"}};
            Money total;
            int n = 0;
            for (const L& l : linies) {
                const Money preu = TextAMonedaAmbPunt(QLatin1String(l.preu));
                total += CalculaImportLinia(1, Money::fromInteger(l.quantitat), AfegeixIva(1, ivas, &ctx, preu), Money(), Money());
                if (!Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,"
                               "T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) VALUES (:N,:L,:F,:V,"
                               ":C,:C,1,0,:Q,:P,0,1,0,0,'N')"),
                             {{S("N"), numero}, {S("L"), ++n}, {S("F"), d}, {S("V"), cambrer}, {S("C"), S(l.codi)},
                              {S("Q"), l.quantitat}, {S("P"), QVariant::fromValue(preu)}}))
                    return pagat;
            }
            // Card on odd tickets, cash on even ones.
            Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                      "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
                      "(:N,1,'T','',:D,'ADMIN',:V,:F,'13:00',:M,:I,'FS',0,:I,0,'N','')"),
                    {{S("N"), ++caixa}, {S("D"), numero}, {S("V"), cambrer}, {S("F"), d},
                     {S("M"), numero % 2 ? QVariant(S("TA")) : QVariant()}, {S("I"), QVariant::fromValue(total)}});
            pagat += total;
        }
    return pagat;
}

TEST_F(Journey, SupervisorGroupsAMonthOfTicketsIntoSimplifiedInvoices)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    Money pagat;
    int factures = -1, senseAgrupar = -1, caixaSenseMarcar = -1, senseRebuts = -1, tiquets = 0;
    Money facturat;
    bool imprimir = false;
    QList<std::pair<int, int>> impresos;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        // The user works on a fixed day of the company's year, whose previous month lies in the
        // same year whatever today is: the grouping proposes that day for its limit and invoices.
        ctx.SetDataUsuari(QDateTime(QDate(ctx.Exercici().toInt(), 4, 15), QTime(12, 0)));
        const QDate avui = ctx.DataUsuari().date();
        const QDate primer = QDate(avui.year(), avui.month(), 1).addMonths(-1);
        const QDate darrer = QDate(avui.year(), avui.month(), 1).addDays(-1);
        EXPECT_EQ(primer.year(), ctx.Exercici().toInt());
        const bool preparat =
            Executa(S("UPDATE KDINI SET I_FACT_TIC='G', I_IVA1=21, I_SER_FACT='A'"))
            && SiFalta(S("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=0"), S("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')"))
            && SiFalta(S("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=0"), S("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (0,'')"))
            && SiFalta(S("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=1"), S("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (1,'ANA')"))
            && SiFalta(S("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=2"), S("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (2,'LUIS')"))
            && SiFalta(S("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=0"),
                       S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',1,'A',0)"))
            && SiFalta(S("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='TA'"),
                       S("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('TA','TARJETA',1)"))
            && Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA) VALUES ('CAFE','CAFE',0,1)"))
            && Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA) VALUES ('CERVEZA','CERVEZA',0,1)"));
        ctx.RefrescaValorsTaulaINI();
        if (!preparat) {
            main.close();
            return;
        }
        pagat = MesDeTiquets(primer, darrer);
        tiquets = Primer(S("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK")).toInt();
        // The grouped tickets go to the point of sale's reprint, through the print queue.
        user.Expect(S("TZ72TRARF"), [&](QWidget* w) {
            user.Picture(w, S("grouping_questions"));
            if (auto* c = w->findChild<tZ72CheckBox*>(S("Imprimir_FacturaS"))) {
                c->SetChecked(true);
                imprimir = true;
            }
            ScriptedUser::Click(w, S("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 50009));
        WaitFor([&] { return Primer(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD='N'")).toInt() == 0; }, 60000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        factures = Primer(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_CLI=0")).toInt();
        facturat = VariantAMoneda(Primer(S("SELECT SUM(F_TOTAL) FROM KDFAC WHERE F_CANAL='C'")));
        senseAgrupar = Primer(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'S'")).toInt();
        caixaSenseMarcar = Primer(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='T' AND J_TRA_FAC<>'S'")).toInt();
        senseRebuts = Primer(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND NOT EXISTS (SELECT 1 FROM KDREV "
                               "WHERE R_SERIE=F_SERIE AND R_NUM_FAC=F_NUM_FAC)"))
                          .toInt();
        user.Picture(&main, S("after_grouping"));
        // The reprint of the grouped tickets waits in the print queue: leaving asks about it.
        user.ExpectMessage(S("Si"));
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 200000), 0);

    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(imprimir);
    EXPECT_GT(tiquets, 50);
    EXPECT_EQ(factures, 2) << "one simplified invoice per waiter";
    // The adjustment line of the last invoice brings the invoices to what was paid; when a cent
    // more on it moves its band's VAT by a cent too, one cent may stay between them.
    EXPECT_LE(qAbs((facturat - pagat).units()), 100) << facturat.toDouble() << " " << pagat.toDouble();
    EXPECT_EQ(senseAgrupar, 0);
    EXPECT_EQ(caixaSenseMarcar, 0);
    EXPECT_EQ(senseRebuts, 0);
    ExpectClean(user, user.Messages);
}

}  // namespace
