// The work-orders window on every engine, closing a delivered order into an invoice in the fiscal
// year of the 2010 VAT change: an order at the old rates closed after the change is refused with
// the user told (nothing written, the order still delivered); closed before it, the invoice is made.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball.h"
#include "RespostesMissatges.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using empresaprova::EmpresaProva;

namespace {

// Runs the same closing twice against one database, changing only the end date typed in the
// window. The fixture sets up fiscal year 2010 with rates 16, 7 and 4, one customer and one
// article. The test stores each order through tKDOTMF_B, closes it through a TKDOTMF window, then
// judges the result from KDOTR, KDFAC and the captured messages.
class FinestraOrdresTreballCanviIva : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A return inside the base SetUp leaves only that function, so a skip or fatal failure
        // there has to be checked before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2010, I_IVA1=16, I_IVA2=7, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2");
        context.SetExercici(QStringLiteral("2010"));
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_SIS_FACT,C_FAC_ANUA,C_BENEFI,"
                "C_FOR_PAGO) VALUES (13,'GARAJE NORTE',0,0,'1','A',2,0,0,'0000000')");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('HORA','HORA DE TALLER',1,30)");
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion cut the test short, so the year changed in the
        // context is put back here and not at the end of the test.
        context.SetExercici(QStringLiteral("2026"));
        EmpresaProva::TearDown();
    }
};

TEST_P(FinestraOrdresTreballCanviIva, TheVatChangeCheckStopsAnInvoiceAtTheOldRates)
{
    struct Cas {
        const char* fi;
        bool factura;
    };
    int ordre = 0;
    // The refused case goes first because the invoice count covers the whole table: 0 after it,
    // then 1. Swapped, the refused case would find the other's invoice.
    for (const Cas& c : {Cas{"01/09/2010", false}, Cas{"15/06/2010", true}}) {
        SCOPED_TRACE(c.fi);
        ++ordre;
        {
            tKDOTMF_B b(context);
            tKDOTRLinies l;
            const int f = l.Afegeix();
            l.PosaCella(otcCodi, f, QStringLiteral("HORA"));
            l.PosaCella(otcDescripcio, f, QStringLiteral("HORA DE TALLER"));
            l.PosaCella(otcTipusIva, f, QStringLiteral("1"));
            l.PosaCella(otcQuantitat, f, QStringLiteral("1"));
            l.PosaCella(otcPreu, f, QStringLiteral("30"));
            tKDOTRCapcalera cap;
            cap.Numero = ordre;
            cap.Client = 13;
            cap.Estat = QStringLiteral("M");
            // Earlier than both end dates, so the order's own date cannot explain the different
            // outcomes.
            cap.Data = QDate(2010, 3, 10);
            ASSERT_TRUE(b.Grava(cap, l, true, true)) << b.MissatgeError.toStdString();
        }
        // Declared inside the loop, so Textos holds this case's messages alone.
        RespostesMissatges missatges({}, QStringLiteral("Aceptar"));
        auto* w = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
        w->resize(1024, 700);
        w->show();
        w->ObraTaules();
        w->Codi->setText(QString::number(ordre));
        w->CodiEnter();
        ASSERT_EQ(w->OTRPosicio(), poPeu);
        w->DataFi->setText(QString::fromLatin1(c.fi));
        w->Boto2LinBClick();
        QApplication::processEvents();
        w->TancaTaules();
        delete w;
        const QString estat = Valor("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString().trimmed();
        const int factures = Valor("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'").toInt();
        if (c.factura) {
            EXPECT_EQ(estat, "R");
            EXPECT_EQ(factures, 1);
            // Only the closing's own word on the invoice it made.
            EXPECT_EQ(missatges.Textos, QStringList{QStringLiteral("La orden 2 se ha cerrado en la factura A/1.")});
        } else {
            EXPECT_EQ(estat, "M");
            EXPECT_EQ(factures, 0);
            // Fatal on a mismatch, because the checks below call first(), which needs a non-empty
            // list.
            ASSERT_EQ(missatges.Textos.size(), 1);
            // The invoice date and the rates in force then.
            EXPECT_TRUE(missatges.Textos.first().contains(QStringLiteral("01/09/10"))) << missatges.Textos.first().toStdString();
            // KDINI holds 16, while the general rate rose to 18 on 1 July 2010: 1 September falls
            // after the change, 15 June before it.
            EXPECT_TRUE(missatges.Textos.first().contains(QStringLiteral("18%"))) << missatges.Textos.first().toStdString();
        }
    }
}

EMPRESA_PROVA_MOTORS(FinestraOrdresTreballCanviIva);

}  // namespace
