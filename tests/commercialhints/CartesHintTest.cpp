// The cards of records on every engine: one bound query per card, no card for a record that is gone.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.h"
#include "VQ.Defs.HintAPreview.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Defs.HintAPreview.h"
#include "Z72.Util.System.h"

#include <QDate>

using namespace empresaprova;

namespace {
// Expected captions are read by text number instead of being spelled out, so a reworded text needs
// no change in these tests.
QString Tx(int id) { return Idioma().LlegeixText(id); }
}  // namespace

class CartesHint : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A return in the base SetUp only leaves the base, so its outcome is tested again; without
        // this the inserts would run for an engine that was skipped or not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // These six values, in this column order, are the six rows the customer card is expected
        // to show.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_PERSONA,C_DOMICIL,C_LOCALID,C_TELEFONO) "
                "VALUES (12,'BAR PEPE','Pepe','Calle Mayor 1','Lleida','973000000')");
    }
    bool Carta(int taula, const QString& clau)
    {
        // Emptied before each request, so rows left by an earlier card cannot pass for the answer
        // to this one.
        d = {};
        return KDDadesHintAPreview(context, taula, clau, d);
    }
    tZ72HintAPreviewDades d;
};

TEST_P(CartesHint, CustomerCardHasSixRowsOnPaleGreen)
{
    ASSERT_TRUE(Carta(NumTaulaKDCLI, QStringLiteral("12")));
    EXPECT_EQ(d.Capcalera, Tx(32068));
    EXPECT_EQ(d.Icona, 21014);
    EXPECT_EQ(d.Color, DonaColorClar(358917));
    // ASSERT rather than EXPECT: with an empty list the index below would be out of range.
    ASSERT_EQ(d.Titols.size(), 6);
    // The stored caption may carry an '&' that marks a shortcut key; the card title is expected
    // without it.
    EXPECT_EQ(d.Titols[0], Tx(32003).remove(u'&'));
    EXPECT_EQ(d.Valors, (QStringList{"12", "BAR PEPE", "Pepe", "Calle Mayor 1", "Lleida", "973000000"}));
    EXPECT_TRUE(d.LinksActivats);
    EXPECT_EQ(d.TaulaSalt, NumTaulaKDCLI);
    EXPECT_EQ(d.ClauSalt, QStringLiteral("12"));
    // A key is bound, never written into the statement: a hostile key finds nothing and harms nothing.
    EXPECT_FALSE(Carta(NumTaulaKDCLI, QStringLiteral("12 OR 1=1")) && d.Valors.value(0) != QLatin1String("12"));
    EXPECT_FALSE(Carta(NumTaulaKDCLI, QStringLiteral("'; DROP TABLE KDCLI; --")));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI").toInt(), 1);
    // A deleted customer gives no card.
    Executa("DELETE FROM KDCLI WHERE C_NUMERO=12");
    EXPECT_FALSE(Carta(NumTaulaKDCLI, QStringLiteral("12")));
}

// No line or invoice row is inserted, so whatever these cards show must have been cut out of the
// key itself.
TEST_P(CartesHint, DocumentsNeedNoQuery)
{
    struct Cas {
        QString clau;
        int capcalera;
        QStringList valors;
        int salt;
        QStringList camps;
    };
    // "C2A    57    12" reads as C, 2, series A, number 57 in six places and customer 12 in six.
    // With P the document number takes 25 places: the five of "FRA-9" plus 20 blanks, and the jump
    // goes by F_NUM_FCO instead of F_NUM_FAC. All are asked of KDLIN, yet those with digit 3 jump
    // to KDFAC.
    const Cas casos[] = {
        {"C2A    57    12", 11109, {"57"}, NumTaulaKDLIN, {"L_NUM_DOC"}},
        {"C3A    57    12", 11108, {"A", "57"}, NumTaulaKDFAC, {"F_SERIE", "F_NUM_FAC"}},
        {"P3BFRA-9" + QString(20, u' ') + "     4", 11113, {"B", "FRA-9"}, NumTaulaKDFAC, {"F_SERIE", "F_NUM_FCO"}},
        {"C4     8     0", 11105, {"8"}, NumTaulaKDLIN, {"L_NUM_DOC"}},
    };
    for (const Cas& c : casos) {
        ASSERT_TRUE(Carta(NumTaulaKDLIN, c.clau)) << c.clau.toStdString();
        EXPECT_EQ(d.Capcalera, Tx(c.capcalera));
        EXPECT_EQ(d.Valors, c.valors);
        EXPECT_EQ(d.TaulaSalt, c.salt);
        EXPECT_EQ(d.NomsCamps, c.camps);
    }
}

TEST_P(CartesHint, InvoicesReceiptsUsersAndShipments)
{
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_NUM_CLI,F_STATUS) VALUES ('C','A',57,12,2)");
    ASSERT_TRUE(Carta(NumTaulaKDFAC, QStringLiteral("C3A    57    12")));
    EXPECT_EQ(d.Valors, (QStringList{"A", "57"}));
    EXPECT_EQ(d.Icona, 21056);
    // Asked of KDFAC the same kind of key does need a row: 57 was inserted, 58 was not.
    EXPECT_FALSE(Carta(NumTaulaKDFAC, QStringLiteral("C3A    58    12")));

    const QDate dia(2026, 3, 9);
    Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI) VALUES ('A',57,:f,1,12)", {{"f", dia}});
    Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI) VALUES ('*',0,:f,1,12)", {{"f", dia}});
    // Receipt key: series "A", invoice "    57" in six places, date 20260309, customer "    12" in
    // six places.
    ASSERT_TRUE(Carta(NumTaulaKDREV, QStringLiteral("A    5720260309    12")));
    EXPECT_EQ(d.Capcalera, Tx(11126));
    EXPECT_EQ(d.Valors, (QStringList{"A", "57"}));
    // With series '*' and invoice 0 there is no invoice to name, so the card changes its caption
    // and shows the customer, 12, as its one row.
    ASSERT_TRUE(Carta(NumTaulaKDREV, QStringLiteral("*     020260309    12")));
    EXPECT_EQ(d.Capcalera, Tx(11127));
    EXPECT_EQ(d.Titols, QStringList{Tx(11129)});
    EXPECT_EQ(d.Valors, QStringList{"12"});
    EXPECT_EQ(d.Color, DonaColorClar(358917));

    // Users live in the common database; a user card never opens anything.
    EXPECT_FALSE(Carta(HintTaulaUsuari, QStringLiteral("NADIE")));
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO,U_NOMBRE,U_SUPER) VALUES ('ANA','Ana','N')")));
    ASSERT_TRUE(Carta(HintTaulaUsuari, QStringLiteral("ANA")));
    EXPECT_EQ(d.Valors, (QStringList{"ANA", "Ana"}));
    EXPECT_FALSE(d.LinksActivats);

    // A shipment key that is not a date asks for today's shipments.
    EXPECT_FALSE(Carta(NumTaulaKDLNV, QStringLiteral("no es fecha")));
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA) VALUES (:f,1,1,1)", {{"f", QDate::currentDate()}});
    // The same key that was refused a moment ago now gives a card; only the row dated today has
    // changed.
    ASSERT_TRUE(Carta(NumTaulaKDLNV, QStringLiteral("no es fecha")));
    EXPECT_EQ(d.Titols.size(), 1);
    EXPECT_EQ(d.Icona, 21057);

    // Neither a dictionary table nor a known pseudo-table: no card.
    EXPECT_FALSE(Carta(4321, QStringLiteral("1")));
    EXPECT_FALSE(Carta(-1, QStringLiteral("1")));
}

TEST_P(CartesHint, RestaurantReservationsAndTickets)
{
    const QDate dia(2026, 5, 1);
    Executa("INSERT INTO KDRME (R_FECHA,R_SERVICIO,R_LINEA,R_NUM_CLI,R_NOM_CLI) VALUES (:f,'A',1,12,'Pepe')", {{"f", dia}});
    // The key is the date as yyyyMMdd followed by the service. These calls go straight to d
    // without the reset done in Carta, so after a refusal only the answer is checked.
    ASSERT_TRUE(VQDadesHintAPreview(context, NumTaulaKDRME, QStringLiteral("20260501A"), d));
    EXPECT_EQ(d.Titols.size(), 2);
    EXPECT_EQ(d.Valors, (QStringList{"01/05/2026", "A"}));
    EXPECT_FALSE(VQDadesHintAPreview(context, NumTaulaKDRME, QStringLiteral("20260502A"), d));

    // A ticket without a customer names customer 0, the counter customer.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')");
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_NUM_CLI,F_STATUS) VALUES ('C','A',123,0,2)");
    // Gives "CA   123     0": unlike an invoice key it has no digit between the C and the series.
    const QString tiquet = VQClauTiquet(QStringLiteral("A"), QStringLiteral("123"), 0);
    ASSERT_TRUE(VQDadesHintAPreview(context, HintTaulaTiquet, tiquet, d));
    EXPECT_EQ(d.Capcalera, Tx(11108));
    EXPECT_EQ(d.Titols, (QStringList{Tx(11103), Tx(11101)}));
    EXPECT_EQ(d.Valors, (QStringList{"A", "123"}));
    EXPECT_EQ(d.Icona, 21056);
    // Any other record: the commercial card.
    ASSERT_TRUE(VQDadesHintAPreview(context, NumTaulaKDCLI, QStringLiteral("12"), d));
    EXPECT_EQ(d.Valors.size(), 6);
}

// The bodies of TEST_P run only for an instantiated suite, so a new fixture needs a line like this
// one.
EMPRESA_PROVA_MOTORS(CartesHint);
