// Loyalty-card payments in the keyboard payment window, against the city-card service simulated
// over HTTPS: the amount is what the card holds up to what remains and the sale is reported to the
// service on collection; a card without balance leaves the payment at zero and opens the second
// one; two loyalty payments in one sale are refused; a card that cannot be read blanks the payment.
#include "PeersCobrament.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VendaTPVProva.h"
#include "Z72.Finestres.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.TarjaUrbana.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

using testsupport::ServeiTarjaUrbana;

namespace {

// Runs the payment window against a local HTTPS service that plays the card issuer. SetUp builds
// the payment methods, the service and its settings, then replaces the dialogs and the posting of
// the sale with hooks. A test queues cards in targetes, opens the window with Obre and types a
// method code into a payment box. The validation then takes a card from the queue through the hook
// and asks the service for its balance. Collecting leaves the payments in pagaments, and Vendes
// tells what the service was sent.
class FidelitzacioCobrament : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // The base SetUp returns here even when it skipped or failed, so without this check the
        // SQL below would run on a company that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // FI and FX are the loyalty methods, marked by 'F' in M_LECTOR; EF is plain cash. Two
        // loyalty codes are needed to try a second one in the same sale.
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('FI', 'CIUTAT', 'F')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('FX', 'CIUTAT 2', 'F')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('EF', 'EFECTIVO', ' ')");
        Executa("UPDATE KDINI SET I_PRG_IMPC='S'");
        context.RefrescaValorsTaulaINI();
        tZ72TarjaFidelitzacio::Finalitza();
        // Balances are strings in hundredths: "1500" pays up to 15. The negative one of 0099 is
        // the card without balance.
        servei = std::make_unique<ServeiTarjaUrbana>(root.path(), R"({
            "GET /botiga/api/v1/targeta/0012": [200, {"saldo": "1500", "tipus": "regal"}],
            "GET /botiga/api/v1/targeta/0099": [200, {"saldo": "-300", "tipus": "regal"}],
            "POST /botiga/api/v1/venda/targeta/0012": [200, {}],
            "POST /botiga/api/v1/venda/targeta/0099": [200, {}]
        })");
        ASSERT_GT(servei->Port(), 0) << "openssl or python3 missing";
        {
            // The block ends the life of the QSettings, whose destructor writes the INI to disk
            // before the steps that follow.
            QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("TarjaUrbana/URL03"),
                         QStringLiteral("https://127.0.0.1:%1/botiga/api/v1").arg(servei->Port()));
            ini.setValue(QStringLiteral("TarjaUrbana/FitxerCA"), servei->Ca());
            ini.setValue(QStringLiteral("TarjaUrbana/ClauAplicacio"), QStringLiteral("APPKEY0123456789APPKEY0123456789"));
        }
        dal::Connection& comu = context.ConnexioComu();
        // The change to the user is committed first and the user's values are loaded after it, so
        // the context works with the new code.
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_LTF_COD='MTU03' WHERE U_CODIGO='X'")));
        ASSERT_TRUE(comu.Commit());
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
        ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTF_CFG"), QStringLiteral("BOTIGA-KEY-77")));
        // The cashier reads the card shown and agrees to use its balance.
        HooksCobrament().IdentificaTarjaUrbana = [this](const QString&, bool) -> std::optional<QString> {
            // An empty queue stands for a cancelled identification. A card is used up when read,
            // so a test that queues one gets nullopt on the second reading.
            if (targetes.isEmpty())
                return std::nullopt;
            return targetes.takeFirst();
        };
        HooksCobrament().SaldoTarjaUrbana = [](const tZ72Opcions&) { return RespostaSi; };
        // Stands in for the posting: it keeps both payments, used or not, and returns true so that
        // the window accepts the collection.
        HooksVendaTPV().PassaACobrat = [this](tVQTPC_Dades&, int, int, const tTPVPagament& p1, const tTPVPagament& p2,
                                              Money, Money, QString&) {
            pagaments = {p1, p2};
            return true;
        };
    }
    void TearDown() override
    {
        // The hooks outlive the test and their lambdas capture this fixture, so they are put back
        // before it is destroyed.
        HooksVendaTPV() = HooksVendaTPVPerDefecte();
        HooksCobrament().IdentificaTarjaUrbana = nullptr;
        HooksCobrament().SaldoTarjaUrbana = nullptr;
        // Model points to the data owned by fDades and must not be left dangling.
        TVQTPVCobrament::Model = nullptr;
        tZ72TarjaFidelitzacio::Finalitza();
        servei.reset();
        VendaTPVProva::TearDown();
    }
    // Sets the total and the static Model, Taula and Persones before the window is created. The
    // caller deletes the window returned.
    TVQTPVCobrament* Obre(const char* total)
    {
        fDades->Acumulats.Total = Mn(total);
        TVQTPVCobrament::Model = fDades.get();
        TVQTPVCobrament::Taula = 5;
        TVQTPVCobrament::Persones = 2;
        auto* d = CreaFinestra<TVQTPVCobrament>(OperacioCobramentTPV, tZ72Opcions());
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // Lists the sales reported, one text per POST, as card:import/evs_pagats. A POST to
    // .../venda/targeta/0012 with both fields at 1200 gives "0012:1200/1200"; the GETs that ask
    // for balances are left out.
    QStringList Vendes() const
    {
        QStringList r;
        for (const QJsonObject& p : servei->Peticions())
            if (p.value(QStringLiteral("method")).toString() == u"POST") {
                const QJsonObject f = p.value(QStringLiteral("form")).toObject();
                r << p.value(QStringLiteral("path")).toString().section(u'/', -1) + u':' +
                         f.value(QStringLiteral("import")).toArray().first().toString() + u'/' +
                         f.value(QStringLiteral("evs_pagats")).toArray().first().toString();
            }
        return r;
    }
    std::unique_ptr<ServeiTarjaUrbana> servei;
    // Cards still to be read, in order, with the leading # that the service's paths do not carry.
    QStringList targetes;
    QList<tTPVPagament> pagaments;
};

}  // namespace

TEST_P(FidelitzacioCobrament, TheCardPaysItsBalanceUpToTheTotalAndTheSaleIsReported)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    targetes = {QStringLiteral("#0012")};
    TVQTPVCobrament* d = Obre("12");
    d->ImportCobrat1->setText(QStringLiteral("FI"));
    ASSERT_TRUE(d->ValidaImport1());
    EXPECT_EQ(d->ImportCobrat1->text(), "12");  // 15 on the card, 12 to pay
    EXPECT_EQ(d->TexteMonedaCobrat1->text(), "FI");
    d->PosaPosicio(TVQTPVCobrament::epBotons);
    d->BotoINTClick();
    EXPECT_EQ(d->result(), 1);  // accepted as FIN: the ticket is printed
    // The hook stores two payments even when the second is unused.
    ASSERT_EQ(pagaments.size(), 2);
    EXPECT_EQ(pagaments.at(0).Codi, "FI");
    EXPECT_EQ(pagaments.at(0).Import, Mn("12"));
    // The service is told the 12 charged, in hundredths, not the 15 the card held.
    EXPECT_EQ(Vendes(), QStringList{QStringLiteral("0012:1200/1200")});
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
    delete d;
}

TEST_P(FidelitzacioCobrament, ACardWithoutBalanceLeavesTheFirstPaymentAtZeroAndOpensTheSecond)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    targetes = {QStringLiteral("#0099")};
    TVQTPVCobrament* d = Obre("12");
    d->ImportCobrat1->setText(QStringLiteral("FI"));
    // Validation succeeds although the card gives nothing, since the sale can go on with the
    // second payment.
    ASSERT_TRUE(d->ValidaImport1());
    EXPECT_TRUE(d->ImportCobrat1->text().isEmpty());
    EXPECT_TRUE(d->ImportCobrat2->isEnabled());
    // An amount followed by its method code. The first payment counts as zero, so 20 less the 12
    // due leaves 8,00 of change.
    d->ImportCobrat2->setText(QStringLiteral("20EF"));
    ASSERT_TRUE(d->ValidaImport2());
    EXPECT_EQ(d->Canvi->text().trimmed(), "8,00");
    delete d;
}

TEST_P(FidelitzacioCobrament, TwoLoyaltyPaymentsOrAnUnreadCardAreRefused)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    targetes = {QStringLiteral("#0012")};
    // The total exceeds the balance of 15, so the card pays it whole and 15 remain for a second
    // payment.
    TVQTPVCobrament* d = Obre("30");
    d->ImportCobrat1->setText(QStringLiteral("FI"));
    ASSERT_TRUE(d->ValidaImport1());
    EXPECT_EQ(d->ImportCobrat1->text(), "15");
    // A second loyalty method in the same sale: refused with its message, the card is not asked.
    d->ImportCobrat2->setText(QStringLiteral("FX"));
    EXPECT_FALSE(d->ValidaImport2());
    EXPECT_EQ(respostes.Textos.size(), 1);
    // The card is not shown (identification cancelled): the payment is blanked, without a message of ours.
    d->ImportCobrat2->setText(QStringLiteral("15EF"));
    ASSERT_TRUE(d->ValidaImport2());
    d->ImportCobrat1->setText(QStringLiteral("FI"));
    EXPECT_FALSE(d->ValidaImport1());
    EXPECT_TRUE(d->ImportCobrat1->text().isEmpty());
    EXPECT_TRUE(d->TexteMonedaCobrat1->text().isEmpty());
    // Still the one message from the FX refusal.
    EXPECT_EQ(respostes.Textos.size(), 1);
    // Nothing was collected, so validating the card alone must not report a sale.
    EXPECT_TRUE(Vendes().isEmpty());
    delete d;
}

EMPRESA_PROVA_MOTORS(FidelitzacioCobrament);
