// The payment window against the simulated card terminal: a first card charged and a second one
// refused keeps the window open (it cannot be cancelled and never answers paid); a retry charges
// only the missing part; when posting fails after the charge the cashier is told with the
// authorisation and a retry posts without charging again.
#include "PeersCobrament.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VendaTPVProva.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.Finestres.h"

#include <QLabel>
#include <QLineEdit>

using testsupport::AccioPeer;
using testsupport::PeerPagament;

namespace {

// Runs the payment window against a local PeerPagament that plays the card terminal and a replaced
// PassaACobrat hook that plays the posting. RespostaTarja builds the terminal's fixed-width reply,
// Tarja points the user's terminal settings at the peer's port, and Obre gives the sale to the
// window through static members and shows it. Each test then sets the entries, validates them in
// order, moves to epBotons and presses an accept button. The counters of terminal calls and
// postings show what was charged and what was only retried.
QByteArray RespostaTarja(char resultat, const QByteArray& autoritzacio)
{
    // Fields that are not set stay blank, as does the authorisation when it is passed empty.
    QByteArray r(256, ' ');
    // Positions count from 1, so posa(9, ...) writes from index 8. As many bytes are replaced as
    // are written, which keeps the length at 256.
    auto posa = [&r](int posicio, const QByteArray& valor) { r.replace(posicio - 1, valor.size(), valor); };
    posa(9, "BAR CENTRAL");
    posa(29, "T0001");
    posa(39, "14122026");
    posa(47, "1503");
    // A plain index counted from 0, so this is position 51, right after the four characters placed
    // at 47.
    r[50] = resultat;
    posa(62, autoritzacio);
    posa(72, "0000000077");
    posa(92, "0000001250");
    posa(102, "4242424242424242");
    posa(173, "O");
    return r;
}

class CobramentFinestra : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed setup must
        // be caught before any SQL is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // M_LECTOR 'S' is what sends TJ payments to the card terminal; DL below has it blank and
        // is taken without a call.
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('TJ', 'TARJETA', 'S')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR, M_CAMBIO) VALUES ('DL', 'DOLAR', ' ', 1.6)");
        Executa("UPDATE KDINI SET I_PRG_IMPC='S'");
        // The row was changed directly in the database, so the values the context already holds
        // must be read again.
        context.RefrescaValorsTaulaINI();
        tZ72TarjaCredit::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
    }
    void TearDown() override
    {
        // The hooks are global and the tests' lambdas hold references to their own locals, so they
        // must not stay installed once a test ends.
        HooksVendaTPV() = HooksVendaTPVPerDefecte();
        // Model is a bare pointer into fDades, so it is cleared before the base class tears down.
        TVQTPVCobrament::Model = nullptr;
        tZ72TarjaCredit::Finalitza();
        VendaTPVProva::TearDown();
    }
    void Tarja(quint16 port)
    {
        dal::Connection& comu = context.ConnexioComu();
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_LTC_COD='MPAYTEF' WHERE U_CODIGO='X'")));
        ASSERT_TRUE(comu.Commit());
        // Reads the user's row again after the commit, so that the context picks up the terminal
        // type just written.
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
        ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTC_CFG"),
                                             QStringLiteral("LEC01,TER01,N,127.0.0.1,%1").arg(port)));
    }
    // The static members must be set before the window is created. The window comes back as a bare
    // pointer, and the test deletes it.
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
};

}  // namespace

TEST_P(CobramentFinestra, APartialCollectionStaysOpenAndARetryChargesOnlyTheRest)
{
    int crides = 0;
    // Three calls are scripted: the first charge is approved with AUT1, the second is refused and
    // the third is approved with AUT3.
    PeerPagament peer(256, [&crides](const QByteArray&) {
        ++crides;
        return AccioPeer{crides == 2 ? RespostaTarja('D', "") : RespostaTarja('A', crides == 1 ? "AUT1" : "AUT3")};
    });
    Tarja(peer.Port());
    int posts = 0;
    tTPVPagament rebut1, rebut2;
    HooksVendaTPV().PassaACobrat = [&](tVQTPC_Dades&, int taula, int persones, const tTPVPagament& p1,
                                       const tTPVPagament& p2, Money, Money, QString& error) {
        EXPECT_EQ(taula, 5);
        EXPECT_EQ(persones, 2);
        rebut1 = p1;
        rebut2 = p2;
        // The first posting fails with a reason and later ones succeed, so a single test covers
        // both the error message and the retry.
        if (++posts == 1) {
            error = QStringLiteral("disco lleno");
            return false;
        }
        return true;
    };
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    TVQTPVCobrament* d = Obre("30");
    d->ImportCobrat1->setText(QStringLiteral("20TJ"));
    ASSERT_TRUE(d->ValidaImport1());
    // 20 of 30 leaves 10 to pay, so the window moves on to the second amount.
    EXPECT_EQ(d->Posicio(), TVQTPVCobrament::epCobrat2);
    d->ImportCobrat2->setText(QStringLiteral("10TJ"));
    ASSERT_TRUE(d->ValidaImport2());
    d->PosaPosicio(TVQTPVCobrament::epBotons);

    // Card 1 charged, card 2 refused: the window stays, cannot be cancelled, nothing is posted.
    d->BotoINTClick();
    EXPECT_TRUE(d->isVisible());
    // Still 0, as the window has not been closed with any result.
    EXPECT_EQ(d->result(), 0);
    EXPECT_TRUE(d->JaCobrat1());
    EXPECT_FALSE(d->JaCobrat2());
    EXPECT_FALSE(d->CancelarActivat());
    EXPECT_EQ(posts, 0);
    // With one card already charged, closing has to be ignored, or the sale would be lost while
    // the money is taken.
    d->reject();
    EXPECT_TRUE(d->isVisible());

    // The retry charges the second card only; the posting fails: told, with the authorisation.
    d->BotoINTClick();
    // Two calls from the first press and one from this one; charging card 1 again would make four.
    EXPECT_EQ(crides, 3);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(d->isVisible());
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_TRUE(respostes.Textos.last().contains(QStringLiteral("AUT1"))) << respostes.Textos.last().toStdString();
    EXPECT_TRUE(respostes.Textos.last().contains(QStringLiteral("disco lleno")));

    // Accepting again posts without charging anything.
    d->BotoINTClick();
    EXPECT_EQ(crides, 3);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(d->result(), 1);  // accepted as FIN: the ticket is printed
    EXPECT_EQ(rebut1.Codi, "TJ");
    EXPECT_EQ(rebut1.Import, Mn("20"));
    // Trimmed because the authorisation comes from a space-padded field.
    EXPECT_EQ(rebut1.Autoritzacio.trimmed(), "AUT1");
    EXPECT_EQ(rebut2.Import, Mn("10"));
    EXPECT_EQ(VariantAMoneda(d->Opcions.fBuscaValorOpcio(QStringLiteral("COBRADO"))), Mn("30"));
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio(QStringLiteral("DIVISA")).toString(), "TJ");
    delete d;
}

TEST_P(CobramentFinestra, WithoutPostingNothingIsChargedAndChangeIsInCompanyCurrency)
{
    int crides = 0;
    PeerPagament peer(256, [&crides](const QByteArray&) {
        ++crides;
        return AccioPeer{RespostaTarja('A', "AUT9")};
    });
    // The terminal is set up even though no call is expected, so a count of zero means that none
    // was made.
    Tarja(peer.Port());
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    HooksVendaTPV().PassaACobrat = [](tVQTPC_Dades&, int, int, const tTPVPagament&, const tTPVPagament&, Money, Money,
                                      QString&) { return true; };
    TVQTPVCobrament* d = Obre("20");
    // Ten dollars at 1.6 and four in cash: 20 in the company's currency, change 0.
    d->ImportCobrat1->setText(QStringLiteral("10DL"));
    ASSERT_TRUE(d->ValidaImport1());
    // Ten dollars count as 16, so this second 10 brings the collected amount to 26 and the change
    // to 6.
    d->ImportCobrat2->setText(QStringLiteral("10"));
    ASSERT_TRUE(d->ValidaImport2());
    d->PosaPosicio(TVQTPVCobrament::epBotons);
    d->BotoFINClick();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(crides, 0);  // no card in this sale
    EXPECT_EQ(VariantAMoneda(d->Opcions.fBuscaValorOpcio(QStringLiteral("COBRADO"))), Mn("26"));
    EXPECT_EQ(VariantAMoneda(d->Opcions.fBuscaValorOpcio(QStringLiteral("CAMBIO"))), Mn("6"));
    // The name comes from the first payment's method, although the second was in the company
    // currency.
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio(QStringLiteral("NOMBRE_DIVISA")).toString(), "DOLAR");
    delete d;

    // An uncovered ticket is refused with its message and stays open.
    TVQTPVCobrament* e = Obre("20");
    e->ImportCobrat1->setText(QStringLiteral("5"));
    ASSERT_TRUE(e->ValidaImport1());
    // The "0" has to be typed: an empty second entry would take the remaining 15 and cover the
    // ticket.
    e->ImportCobrat2->setText(QStringLiteral("0"));
    ASSERT_TRUE(e->ValidaImport2());
    e->PosaPosicio(TVQTPVCobrament::epBotons);
    // Textos keeps the messages of the whole test, so only the increase is compared.
    const qsizetype abans = respostes.Textos.size();
    e->BotoFINClick();
    EXPECT_EQ(e->result(), 0);
    EXPECT_EQ(respostes.Textos.size(), abans + 1);
    // A series outside A..U is refused.
    EXPECT_FALSE(e->ValidaSerie(QStringLiteral("V")));
    EXPECT_TRUE(e->ValidaSerie(QStringLiteral("A")));
    e->done(2);
    delete e;
}

// Each test runs once per engine listed here, and NomMotor supplies the name shown for it.
INSTANTIATE_TEST_SUITE_P(Motors, CobramentFinestra, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
