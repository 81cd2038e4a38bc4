// Load, park and lock flows of the sale document and the join of two tables: another waiter's
// document, empty parks, the trace row of a changed billed document, the company series of a
// ticket invoiced on its own, appending past taken lines, the fiscal year, a table billed
// elsewhere, locks held by another, joins course by course with their totals, a failing join
// changing nothing, and one long sequence of a table from opening to payment.
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

tVQTPC_B_DadesTPL Lin(const char* codi)
{
    tVQTPC_B_DadesTPL l;
    l.V_CODIGO = S(codi);
    l.V_DESCRIP = codi[0] ? S("D") + S(codi) : QString();
    return l;
}

QString Codis(const QList<tVQTPC_B_DadesTPL>& parLinies)
{
    QStringList r;
    for (const tVQTPC_B_DadesTPL& l : parLinies)
        r << (l.V_CODIGO.isEmpty() ? S("|") : l.V_CODIGO);
    return r.join(u' ');
}

TEST(AjuntaTaules, CoursesMergeInTurn)
{
    struct Cas {
        QList<const char*> desti, origen;
        const char* esperat;
    } casos[] = {
        {{"X", "", "Y"}, {"A", "", "B"}, "X A | Y B"},
        {{"X"}, {"A", "", "B", "", "C"}, "X A | B | C"},
        {{"X", "", "Y"}, {}, "X | Y"},
        {{}, {"A", "", "B"}, "A | B"},
    };
    for (const Cas& c : casos) {
        QList<tVQTPC_B_DadesTPL> d, o;
        for (const char* x : c.desti)
            d << Lin(x);
        for (const char* x : c.origen)
            o << Lin(x);
        EXPECT_EQ(Codis(tVQTPC_B::AjuntaLiniesPerPlats(d, o)), S(c.esperat));
    }
}

class FluxosTaula : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        tVQTPC_B::LimitsComptabilitzacio = {1, 6, 3000};
        fPreguntes.clear();
    }
    void TearDown() override
    {
        tVQTPC_B::LimitsComptabilitzacio = {};
        VendaTPVProva::TearDown();
    }
    tVQTPC_Dades& m() { return *fDades; }
    void Model()
    {
        NouModel();
        m().OnPreguntaMissatge = [this](int id, const QStringList& a) {
            fPreguntes << QString::number(id) + u':' + a.join(u',');
            return fResposta;
        };
    }
    // A document on table parTaula (tables 11 to 14 take the counter customer's tariff 1).
    void Obre(tTipusDocumentTPV parTipus, int parTaula, QList<QPair<const char*, const char*>> parLinies,
              int parCambrer = 0)
    {
        Model();
        m().pTaula = QString::number(parTaula);
        m().pVenedorCambrerDocument = parCambrer;
        m().DadesEmpresa.TipusOperacio = parTipus;
        m().DadesEmpresa.SerieFactura = parTipus == etdTPV_Factura ? S("A") : QString();
        int fila = 0;
        for (const auto& [codi, quantitat] : parLinies) {
            if (codi[0] == 0) {
                fReixa->SetRowCount(fila + 1);
                ++fila;
                continue;
            }
            ASSERT_TRUE(Entra(fila++, S(codi), S(quantitat))) << codi;
        }
        m().PeuCalculaTotals();
        m().SerFEstat(eTPC_Alta);
    }
    void Carrega(int parTaula)
    {
        Model();
        ASSERT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, parTaula, -1, 0), rcTPC_Carregat);
    }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    QStringList fPreguntes;
    bool fResposta = false;
};

TEST_P(FluxosTaula, LoadParkAndTheirChecks)
{
    // Parking stores lines up to the last non-empty row (empty rows in between stay).
    Obre(etdTPV_Ticket, 11, {{"A1", "1"}, {"", ""}, {"A2", "1"}, {"", ""}, {"", ""}}, 3);
    m().FerGravaDocument(etOcupat, 11, 2);
    const int cap = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    EXPECT_EQ(N(QStringLiteral("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=%1").arg(cap)), 3);
    EXPECT_EQ(m().fEstat(), eTPC_Carregat);
    // Loaded back: same lines and total, prices with VAT on screen for a ticket.
    const Money total = m().Acumulats.Total;
    Carrega(11);
    EXPECT_EQ(m().Acumulats.Total, total);
    EXPECT_EQ(Mon(m().kColTPVPreu, 0), Mn("12.10"));
    EXPECT_EQ(m().pVenedorCambrerDocument, 3);

    // Another waiter's document: waiter 0 chosen beforehand, not allowed to change others'.
    Model();
    m().VenedorCambrerEscollit = 0;
    m().VenedorPreasignat = true;
    fMissatges.clear();
    EXPECT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0), rcTPC_AltraVenedorCambrer);
    EXPECT_EQ(fMissatges, QList<int>{57125});
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_CAP, 0);
    m().VenedorCambrerEscollitPotRectificarAltres = true;
    EXPECT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0), rcTPC_Carregat);
    EXPECT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 99, -1, 0), rcTPC_NoCarregat);

    // Empty parks: nothing entered keeps the table reserved; an emptied ticket is deleted.
    Obre(etdTPV_Ticket, 12, {});
    m().SerFEstat(eTPC_Buit);
    m().FerGravaDocument(etOcupat, 12, 1);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=12").toString(), S("R"));
    m().SerFEstat(eTPC_Alta);
    m().FerGravaDocument(etOcupat, 12, 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=12"), 0);
    EXPECT_EQ(m().fEstat(), eTPC_Buit);

    // A ticket on a table invoiced on its own takes the company's invoice series.
    Executa("UPDATE KDINI SET I_FACT_TIC='I', I_SER_FACT='B'");
    context.RefrescaValorsTaulaINI();
    Obre(etdTPV_Ticket, 13, {{"A3", "1"}});
    m().FerGravaDocument(etOcupat, 13, 1);
    EXPECT_EQ(Valor("SELECT V_SER_FAC FROM KDTPV WHERE V_MESA=13").toString().trimmed(), S("B"));
    Executa("UPDATE KDINI SET I_FACT_TIC='G'");
    context.RefrescaValorsTaulaINI();

    // Trace row: a billed invoice parked with another total writes one; unchanged, none.
    Obre(etdTPV_Factura, 14, {{"A1", "1"}});
    m().FerGravaDocument(etFacturat, 14, 1);
    Carrega(14);
    m().FerGravaDocument(etFacturat, 14, 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='R'"), 0);
    ASSERT_TRUE(Entra(1, S("A2"), S("1")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etFacturat, 14, 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='R'"), 1);
    EXPECT_TRUE(Valor("SELECT J_DESCRIP FROM KDCAJ WHERE J_TIPO_REG='R'").toString().startsWith(S("A-1 (Repet.)")));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=1"), 2);

    // Appending past lines already taken.
    Obre(etdTPV_Ticket, 11, {{"A2", "2"}});
    tVQTPC_B_DadesDocumentAparcat extra;
    extra.Capcalera.V_NUM_CAP = cap;
    extra.Linies << Lin("A1") << Lin("A1");
    extra.Linies[0].V_SECCION = extra.Linies[1].V_SECCION = 100;
    tVQTPC_B::GravaKDTPL(extra, 6);  // lines 7 and 8
    m().FerGravarAjuntantDocumentsClientVenedor(cap, 6);
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_CODIGO FROM KDTPL WHERE V_NUM_CAP=%1 AND V_LINEA=9").arg(cap))
                  .toString()
                  .trimmed(),
              S("A2"));

    // The working date outside the fiscal year.
    Model();
    EXPECT_TRUE(m().TestDataUsuariDinsExercici());
    context.SetDataUsuari(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
    fMissatges.clear();
    EXPECT_FALSE(m().TestDataUsuariDinsExercici());
    EXPECT_EQ(fMissatges, QList<int>{57100});
    context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));

    // A table billed elsewhere meanwhile.
    Carrega(11);
    EXPECT_FALSE(m().EstatTaulaCanviatPerAltreTerminal(S("11")));
    Executa(QStringLiteral("UPDATE KDTPV SET V_ESTADO='F' WHERE V_NUM_CAP=%1").arg(cap));
    fMissatges.clear();
    EXPECT_TRUE(m().EstatTaulaCanviatPerAltreTerminal(S("11")));
    EXPECT_EQ(fMissatges, QList<int>{57127});
    Executa(QStringLiteral("UPDATE KDTPV SET V_ESTADO=' ' WHERE V_NUM_CAP=%1").arg(cap));

    // Paying one of two documents of a table deletes it; the only one stays as paid.
    Obre(etdTPV_Ticket, 11, {{"A3", "2"}});
    m().FerGravaDocument(etOcupat, 11, 1);
    EXPECT_TRUE(tVQTPC_Dades::MultiplesDocumentsObertsTPV(11));
    const int segon = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    m().PassarDocumentACobrat(11, 1, nullptr);
    EXPECT_EQ(N(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_NUM_CAP=%1").arg(segon)), 0);
    Carrega(11);
    m().PassarDocumentACobrat(11, 1, nullptr);
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_NUM_CAP=%1").arg(cap)).toString(), S("C"));
    EXPECT_EQ(N("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK"), 2);

    // A menu loaded back: its components get the menu's code from the first one whose section
    // the menu accumulates in price, their own price apart, and no price or amount.
    Obre(etdTPV_Ticket, 12, {});
    ASSERT_TRUE(m().IniciaBarreja(S("MENU")));
    ASSERT_TRUE(m().SeguentSeccioRepetitivaBarreja());
    ASSERT_TRUE(Entra(0, S("MENU")));
    ASSERT_TRUE(Entra(1, S("A1")));
    ASSERT_TRUE(m().SeguentSeccioRepetitivaBarreja());
    ASSERT_TRUE(Entra(2, S("A2")));
    m().CancelaEstatBarreja();
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 12, 1);
    Carrega(12);
    EXPECT_EQ(Cel(m().kColTPVCodiCompost, 1), QString());
    EXPECT_EQ(Cel(m().kColTPVCodiCompost, 2), S("MENU"));
    EXPECT_EQ(Mon(m().kColTPVPreuComponent, 2), Mn("5.50"));
    EXPECT_EQ(Cel(m().kColTPVPreu, 2), QString());
    EXPECT_EQ(Cel(m().kColTPVImport, 1), QString());
}

// Loading a document shows its total on the customer display; a reserved document shows nothing there.
TEST_P(FluxosTaula, TheCustomerDisplayShowsTheLoadedTotalUnlessReserved)
{
    Obre(etdTPV_Ticket, 11, {{"A1", "1"}}, 3);
    m().FerGravaDocument(etOcupat, 11, 2);
    Model();
    tVQDisplayMemoria ocupada;
    m().Display = &ocupada;
    ASSERT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0), rcTPC_Carregat);
    EXPECT_TRUE(ocupada.Linea1().contains(S("Total"))) << ocupada.Linea1().toStdString();
    EXPECT_TRUE(ocupada.Linea2Dreta().contains(S("12,10"))) << ocupada.Linea2Dreta().toStdString();

    // An empty park from an empty window keeps the table reserved.
    Obre(etdTPV_Ticket, 12, {});
    m().SerFEstat(eTPC_Buit);
    m().FerGravaDocument(etOcupat, 12, 2);
    ASSERT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=12").toString(), S("R"));
    Model();
    tVQDisplayMemoria reservada;
    reservada.Mostra(S("ABANS"), QString(), QString(), QString());
    m().Display = &reservada;
    ASSERT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 12, -1, 0), rcTPC_Carregat);
    EXPECT_EQ(m().EstatDocument(), etReserva);
    EXPECT_TRUE(reservada.Linea1().isEmpty()) << reservada.Linea1().toStdString();
    m().Display = nullptr;
}

TEST_P(FluxosTaula, LocksOfTheDocumentAndOfASecondOne)
{
    Obre(etdTPV_Ticket, 11, {{"A1", "1"}});
    m().FerGravaDocument(etOcupat, 11, 1);
    const int cap = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    bool continua = true;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    EXPECT_FALSE(continua);
    // Another sale window of this workstation finds it held by user X and decides.
    std::unique_ptr<tVQTPC_Dades> primer = std::move(fDades);
    auto reixa = std::move(fReixa);
    auto peu = std::move(fPeu);
    Carrega(11);
    fResposta = false;
    EXPECT_FALSE(m().BloquejaPerDocumentAparcat(continua));
    EXPECT_EQ(fPreguntes, QStringList{S("57106:X")});
    fResposta = true;
    EXPECT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    EXPECT_TRUE(continua);
    fResposta = false;
    EXPECT_FALSE(m().Bloqueja2PerDocumentAparcat(cap));
    EXPECT_EQ(fPreguntes.last(), S("57107:X"));
    // Released, it is free again.
    primer->DesBloquejaPerDocumentAparcat();
    m().DesBloqueja2PerDocumentAparcat();
    fPreguntes.clear();
    ASSERT_TRUE(m().Bloqueja2PerDocumentAparcat(cap));
    EXPECT_TRUE(fPreguntes.isEmpty());
    m().DesBloqueja2PerDocumentAparcat();
    primer.reset();
}

TEST_P(FluxosTaula, JoinsMoveEveryLineAndKeepTheTotalsTrue)
{
    // Destination table 11: X, separator, Y (3 persons); origin table 12: A, separator, B (2).
    Obre(etdTPV_Ticket, 11, {{"A1", "1"}, {"", ""}, {"A2", "2"}});
    m().FerGravaDocument(etOcupat, 11, 3);
    const int desti = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    Obre(etdTPV_Ticket, 12, {{"A3", "3"}, {"", ""}, {"A1", "2"}}, 3);
    m().FerGravaDocument(etOcupat, 12, 2);
    const int origen = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    ASSERT_TRUE(m().Bloqueja2PerDocumentAparcat(desti));
    ASSERT_TRUE(m().RutinaJuntarTaules(11));
    m().DesBloqueja2PerDocumentAparcat();
    EXPECT_EQ(N(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_NUM_CAP=%1").arg(origen)), 0);
    EXPECT_EQ(N(QStringLiteral("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=%1").arg(origen)), 0);
    Carrega(11);
    EXPECT_EQ(Codis(m().DocumentAparcat.Linies), S("A1 A3 | A2 A1"));
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_PERSONAS, 5);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_VEN_CAM, 3);
    const Money guardat = m().DocumentAparcat.Capcalera.V_TOTAL;
    m().PeuCalculaTotals();
    EXPECT_EQ(guardat, m().Acumulats.Total);
    EXPECT_EQ(guardat, Mn("12.10") + Mn("11") + Mn("6.24") + Mn("24.20"));
    ComprovaInvariants("joined");

    // Onto a billed invoice: posted again under its number with all the lines.
    Obre(etdTPV_Factura, 13, {{"A1", "1"}});
    m().FerGravaDocument(etFacturat, 13, 1);
    const int factura = m().DocumentAparcat.Capcalera.V_NUM_DOC;
    Obre(etdTPV_Factura, 14, {{"A2", "1"}, {"A3", "1"}});
    m().FerGravaDocument(etOcupat, 14, 1);
    ASSERT_TRUE(m().RutinaJuntarTaules(13));
    EXPECT_EQ(N(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=%1").arg(factura)), 3);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=13").toString(), S("F"));
    Carrega(13);
    const Money totalFactura = m().DocumentAparcat.Capcalera.V_TOTAL;
    m().PeuCalculaTotals();
    EXPECT_EQ(totalFactura, m().Acumulats.Total);
    EXPECT_EQ(Valor(QStringLiteral("SELECT F_TOTAL FROM KDFAC WHERE F_NUM_FAC=%1").arg(factura)).value<Money>(),
              totalFactura);

    // A join that fails changes nothing and says so; the origin stays.
    Obre(etdTPV_Ticket, 12, {{"A1", "1"}});
    m().FerGravaDocument(etOcupat, 12, 1);
    const QString abansOrigen = Estat(m().DocumentAparcat.Capcalera.V_NUM_CAP);
    const QString abansDesti = Estat(desti);
    if (EsFirebird()) {
        Executa("CREATE EXCEPTION QPROVA 'falla provocada'");
        Executa("CREATE TRIGGER TPROVA FOR KDTPL BEFORE INSERT AS BEGIN EXCEPTION QPROVA; END");
    } else {
        Executa("CREATE TRIGGER TPROVA BEFORE INSERT ON KDTPL FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla provocada'");
    }
    fMissatges.clear();
    EXPECT_FALSE(m().RutinaJuntarTaules(11));
    EXPECT_EQ(fMissatges, QList<int>{57129});
    EXPECT_EQ(Estat(m().DocumentAparcat.Capcalera.V_NUM_CAP), abansOrigen);
    EXPECT_EQ(Estat(desti), abansDesti);
    EXPECT_FALSE(Empresa().InTransaction());
    Executa("DROP TRIGGER TPROVA");
    // Onto a table without an open document: refused.
    EXPECT_FALSE(m().RutinaJuntarTaules(40));
}

TEST_P(FluxosTaula, TableFromOpeningToPayment)
{
    auto comprova = [&](const char* pas, bool postat = true) {
        SCOPED_TRACE(pas);
        ComprovaInvariants(pas);
        // Nothing posted twice: one invoice, its lines those of the document.
        EXPECT_LE(N("SELECT COUNT(*) FROM KDFAC"), 1);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 0);
        const int numero = m().DocumentAparcat.Capcalera.V_NUM_DOC;
        if (numero != 0 && postat) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT F_TOTAL FROM KDFAC WHERE F_NUM_FAC=%1").arg(numero)).value<Money>(),
                      m().DocumentAparcat.Capcalera.V_TOTAL);
        }
    };
    // Open: the free table is reserved at once.
    Obre(etdTPV_Factura, 11, {});
    m().SerFEstat(eTPC_Buit);
    m().FerGravaDocument(etOcupat, 11, 2);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=11").toString(), S("R"));
    bool continua = false;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    m().SerFEstat(eTPC_Alta);
    comprova("open");
    ASSERT_TRUE(Entra(0, S("A1"), S("2")));
    ASSERT_TRUE(Entra(1, S("A2"), S("1")));
    comprova("add");
    m().FerGravaDocument(etOcupat, 11, 2);
    comprova("park");
    m().FerGravaDocument(etFacturat, 11, 2);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, 1);
    comprova("bill");
    tVQTPC_Cobraments part;
    part.Cobrat1.Import = Mn("10");
    part.Pendent = m().Acumulats.Total - Mn("10");
    m().PassarDocumentACobrat(11, 2, &part);
    comprova("pay part");
    EXPECT_EQ(Valor("SELECT F_PEN_COBR FROM KDFAC").value<Money>(), part.Pendent);
    // More is ordered on the collected table and parked again.
    m().FerGravaDocument(etOcupat, 11, 2);
    ASSERT_TRUE(Entra(2, S("A3"), S("1")));
    comprova("add after paying", false);
    m().FerGravaDocument(etOcupat, 11, 2);
    comprova("park again", false);
    // Table 12 joins it.
    Obre(etdTPV_Factura, 12, {{"A2", "3"}});
    m().FerGravaDocument(etOcupat, 12, 1);
    ASSERT_TRUE(m().RutinaJuntarTaules(11));
    Carrega(11);
    comprova("join");
    EXPECT_EQ(m().DocumentAparcat.Linies.size(), 4);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=1"), 4);
    // The rest is paid.
    tVQTPC_Cobraments resta;
    resta.Cobrat1.Import = m().Acumulats.Total - Mn("10");
    m().PassarDocumentACobrat(11, 3, &resta);
    comprova("pay");
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 4);
    // The last payment's rows (the amount paid and the part collected before, without method)
    // make up the document's total; nothing is pending any more.
    EXPECT_EQ(Valor("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_MONEDA IS NULL AND J_NUMERO>2").value<Money>(),
              m().Acumulats.Total);
    EXPECT_EQ(Valor("SELECT F_PEN_COBR FROM KDFAC").value<Money>(), Money());
    m().DesBloquejaPerDocumentAparcat();
}

EMPRESA_PROVA_MOTORS(FluxosTaula);

}  // namespace
