// The receipts window's data side on a company of each engine: moving between receipt sets in
// every search order, the state and pending cells, saving with its effect on the invoice, the
// customer's risk and the cash journal (a failure inside leaves everything as it was),
// regenerating, and the release of the risk of receipts whose risk date has come.
#include "EmpresaProva.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Cobraments.Linies.h"
#include "KD.Operacions.Cobraments_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;
using namespace kdcbmc;

namespace {

// Amounts go in and out as text with a decimal point and never pass through a double. M wraps the
// Money in a QVariant for binding, and the two S overloads bring database values and grid cells to
// the same form, so both compare directly with texts such as "100".
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }
QString S(const QString& cella) { return MonedaATextAmbPunt(TextAMoneda(cella)); }
QVariant M(const char* t) { return QVariant::fromValue(D(t)); }
QString T(int id) { return DonaTextIdioma(id); }
// Builds a header as the window would hold it, every field a text. Fields left out stay empty,
// which is how the search cases describe a header where only the customer or the series has been
// typed.
tKDCBMCCapcalera Cap(const char* client, const char* serie = "", const char* numero = "", const char* data = "")
{
    tKDCBMCCapcalera c;
    c.Client = client;
    c.Serie = serie;
    c.Numero = numero;
    c.Data = data;
    return c;
}

// Fixture with two customers, 7 and 8, both with no risk and nothing unpaid. Its helpers write
// invoices and receipts straight into the tables, bypassing the back end, so each test states its
// own starting risk and pending amount when they matter.
class Cobraments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        // The table is changed first and the context refreshed afterwards, because the refresh is
        // what makes the new year visible to code that reads the settings from the context.
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.RefrescaValorsTaulaINI();
        // The work date is fixed at 10 March 2026, the same day that Ctx gives to the grid
        // functions. The risk and due dates in the tests are chosen to fall before or after it, so
        // moving it changes expected results.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        for (int c : {7, 8})
            Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_NUM_VEN,C_SUBCTA,C_IBAN_BCO) "
                    "VALUES (:c,:n,0,0,0,43000007,'ES7620770024003102575766')",
                    {{"c", c}, {"n", QString("Cliente %1").arg(c)}});
        // The save test expects the cash movement of the receipt with remittance 0100 to carry
        // this TR code, while the receipt with 0000 must not carry it.
        Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('TR','Transferencia',1)");
        // LimitsRebuts gives access to shared settings that outlive a test, so they are put back
        // to their defaults here to keep the tests independent of the order they run in.
        LimitsRebuts() = tKDLimitsRebuts();
    }

public:
    using EmpresaProva::Executa;
    // The total is stored as the pending amount and as the first tax base too, so the invoice
    // starts with everything to collect and nothing unpaid. The default date matches the
    // "15/01/26" that Carrega looks for. The customer's risk is not touched.
    void Factura(const QString& serie, int numero, int client, const char* total, QDate data = QDate(2026, 1, 15),
                 const QString& forma = "0000000", int remesa = 0)
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C',:s,:n,:d,:d,"
                ":cli,'Cliente',:t,:t,0,:f,:r,0,0,:t)",
                {{"s", serie}, {"n", numero}, {"d", data}, {"cli", client}, {"t", M(total)}, {"f", forma},
                 {"r", remesa}});
    }
    // Inserts one receipt row without adjusting the invoice or the customer's risk. An advance
    // uses the same table with series "*", number 0 and the zero date; its line is numbered per
    // customer. In an advance an amount of 0 with something collected stands for money applied,
    // not received.
    void Rebut(const QString& serie, int numero, QDate data, int linia, int client, const char* import,
               const char* cobrat, const QString& remesa, QDate venc, QDate risc = QDate(), QDate abono = QDate())
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_FECH_ABO,R_IMPAGADO,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_COB,R_FECH_RGO,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,'Cliente',0,"
                "'0000000',0,0,'','',:rem,:v,:ab,'N',0,:i,:co,:rg,0,1,'X')",
                {{"s", serie}, {"n", numero}, {"d", data}, {"l", linia}, {"c", client}, {"i", M(import)},
                 {"co", M(cobrat)}, {"rem", remesa}, {"v", venc},
                 {"rg", risc.isValid() ? QVariant(risc) : QVariant()},
                 {"ab", abono.isValid() ? QVariant(abono) : QVariant()}});
    }
    QString Risc(int c = 7) { return S(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=:c", {{"c", c}})); }
    QString ImpagatClient() { return S(Valor("SELECT C_IMPAGADO FROM KDCLI WHERE C_NUMERO=7")); }
    QString Pendent(const char* s = "A", int n = 1)
    {
        return S(Valor("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE=:s AND F_NUM_FAC=:n", {{"s", s}, {"n", n}}));
    }
    QString ImpagatFactura() { return S(Valor("SELECT F_IMP_IMPA FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1")); }
    // Counts movements and not amounts, so a save that wrote a movement twice is noticed even if
    // the amounts cancelled out.
    int Caixa() { return Valor("SELECT COUNT(*) FROM KDCAJ").toInt(); }
    // The receipts as "line amount collected code".
    QStringList Rebuts()
    {
        // The order is fixed by customer, series, number and line because the tests compare the
        // list as a whole. The remittance code is trimmed so that padding in the column cannot
        // affect the comparison.
        QStringList r;
        dal::Query q(Empresa(), "SELECT R_LINEA,R_IMP_REC,R_IMP_COB,R_REM_BCO,R_NUM_CLI FROM KDREV "
                                "ORDER BY R_NUM_CLI,R_SERIE,R_NUM_FAC,R_LINEA");
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            r << QString("%1 %2 %3 %4").arg(q.Value(0).toString(), S(q.Value(1)), S(q.Value(2)),
                                            q.Value(3).toString().trimmed());
        return r;
    }
    // Loads invoice A/1 into the back end.
    bool Carrega(tKDCBMC_B& b, tKDCBMCCapcalera& cap, tKDCBMCReixa& reixa, tKDCBMCReferencies& refs,
                 const char* serie = "A", int numero = 1, const char* data = "15/01/26")
    {
        // The order must be set before Moure, which builds its search from it. Moure fills the
        // header and the grid, and CarregaRebut then fills refs with the starting values that a
        // later save compares against, so every save test goes through both calls.
        b.AssignarBackEndOrdre(toc_SerieNumeroDataFactura);
        cap = tKDCBMCCapcalera();
        cap.Serie = serie;
        cap.Numero = QString::number(numero);
        cap.Data = data;
        if (!b.Moure(tKDCBMCMoviment::IniciBusca, cap, reixa))
            return false;
        b.CarregaRebut(cap, reixa, refs);
        return true;
    }
    // A fixed date and user make the results of collecting or returning a receipt repeatable.
    tKDCBMCContextLinies Ctx(TKDCBMCTipusVista v = tvNormal)
    {
        tKDCBMCContextLinies c;
        c.Vista = v;
        c.DataTreball = QDate(2026, 3, 10);
        c.Usuari = "X";
        return c;
    }
};

TEST_P(Cobraments, MovesInEverySearchOrderBindTheHeaderValues)
{
    // Number 2 of series A belongs to customer 8, between two numbers of customer 7. Moving on
    // from A/1 must therefore give A/2 when ordered by series but A/3 when ordered by customer.
    Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0000", QDate(2026, 2, 15));
    Rebut("A", 1, QDate(2026, 1, 15), 2, 7, "50", "0", "0000", QDate(2026, 3, 15));
    Rebut("A", 2, QDate(2026, 1, 20), 1, 8, "80", "0", "0000", QDate(2026, 2, 20));
    Rebut("A", 3, QDate(2026, 1, 25), 1, 7, "70", "0", "0000", QDate(2026, 2, 25));
    Rebut("B", 1, QDate(2026, 2, 10), 1, 7, "60", "0", "0000", QDate(2026, 3, 10));
    Rebut("*", 0, DataZero(), 1, 7, "200", "200", "0101", QDate(2026, 1, 2));
    Rebut("*", 0, DataZero(), 2, 7, "0", "50", "0101", QDate(2026, 1, 3));
    Rebut("*", 0, DataZero(), 1, 8, "30", "30", "0000", QDate(2026, 1, 4));
    using enum tKDCBMCMoviment;
    struct Cas {
        const char* nom;
        tKDREVOrdreCerca ordre;
        tKDCBMCMoviment moviment;
        tKDCBMCCapcalera cap;
        // The row count shows that a move loads the whole set: A/1 has two receipts, so it reads
        // "A/1/7/2".
        const char* trobat;  // "series/number/customer/rows", empty: nothing found
    };
    // The last two cases type text that is not a plain value. The quoted series must be looked up
    // literally and find nothing, and the "x" in the number must count as a number below 1, so
    // that the next set is A/1.
    const Cas casos[] = {
        {"first of a series", toc_Serie, Primer, Cap("", "A"), "A/1/7/2"},
        {"last of a series", toc_Serie, Ultim, Cap("", "A"), "A/3/7/1"},
        {"next by number", toc_Serie, Seguent, Cap("", "A", "1", "15/01/26"), "A/2/8/1"},
        {"previous by number", toc_Serie, Anterior, Cap("", "A", "3", "25/01/26"), "A/2/8/1"},
        {"nothing after the last", toc_Serie, Seguent, Cap("", "A", "3", "25/01/26"), ""},
        {"next of the same customer", toc_Client, Seguent, Cap("7", "A", "1", "15/01/26"), "A/3/7/1"},
        {"previous of the same customer", toc_Client, Anterior, Cap("7", "A", "3", "25/01/26"), "A/1/7/2"},
        {"last of a customer", toc_Client, Ultim, Cap("7"), "B/1/7/1"},
        {"seek series and number", toc_SerieNumero, IniciBusca, Cap("", "A", "3"), "A/3/7/1"},
        {"seek with the date", toc_SerieNumeroDataFactura, IniciBusca, Cap("", "A", "2", "20/01/26"), "A/2/8/1"},
        {"seek with another date", toc_SerieNumeroDataFactura, IniciBusca, Cap("", "A", "2", "21/01/26"), ""},
        {"seek with its customer", toc_ClientSerieFacturaDataFactura, IniciBusca, Cap("8", "A", "2", "20/01/26"),
         "A/2/8/1"},
        {"seek with another customer", toc_ClientSerieFacturaDataFactura, IniciBusca,
         Cap("7", "A", "2", "20/01/26"), ""},
        {"advances going back", toc_ClientAnticips, Anterior, Cap("7"), "*/0/7/2"},
        {"advances going on", toc_ClientAnticips, Seguent, Cap("7"), "*/0/7/2"},
        {"advances of another customer", toc_ClientAnticips, Primer, Cap("8"), "*/0/8/1"},
        {"a quote in the series is a value", toc_SerieNumero, IniciBusca, Cap("", "A' OR '1'='1", "1"), ""},
        {"a text in the number is a number", toc_Serie, Seguent, Cap("", "A", "x", "15/01/26"), "A/1/7/2"},
    };
    // Each case gets its own back end, since the order and the view stay set in the object.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDCBMC_B b;
        b.AssignarBackEndOrdre(c.ordre);
        // The advances need the view as well as the order; setting only one of them would leave
        // the two in disagreement.
        b.AssignarBackEndVista(c.ordre == toc_ClientAnticips ? tvAnticips : tvNormal);
        tKDCBMCCapcalera cap = c.cap;
        tKDCBMCReixa reixa;
        bool trobat = false;
        // An exception, for instance from a query that one engine rejects, is recorded as a
        // failure of this case with its text. trobat then stays false.
        try {
            trobat = b.Moure(c.moviment, cap, reixa);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (QString(c.trobat).isEmpty()) {
            EXPECT_FALSE(trobat);
            EXPECT_EQ(cap.Serie, c.cap.Serie);  // left as it was
            continue;
        }
        ASSERT_TRUE(trobat);
        // For advances the header does not get the "*" and the 0 of the stored key, as the state
        // test also checks, so they are filled in here to compare with the table.
        const QString serie = c.ordre == toc_ClientAnticips ? QString("*") : cap.Serie;
        EXPECT_EQ(QString("%1/%2/%3/%4").arg(serie, c.ordre == toc_ClientAnticips ? "0" : cap.Numero, cap.Client)
                      .arg(reixa.size()),
                  QString(c.trobat));
    }
}

TEST_P(Cobraments, QueriesCarryNoTypedValueAndOrderByTheKeyList)
{
    tKDCBMC_B b;
    // These values are easy to spot in the SQL text: if the 99, the 'Z' or the year turns up
    // there, a typed value was pasted in where a parameter belongs.
    tKDCBMCCapcalera cap = Cap("7", "Z", "99", "01/02/26");
    QString sql;
    QVariantMap p;
    // The advances of a customer whatever the direction.
    b.AssignarBackEndOrdre(toc_ClientAnticips);
    b.ConstrueixConsulta(tKDCBMCMoviment::Anterior, cap, tKDCBMC_B::DonaCampCodi(toc_ClientAnticips), sql, p);
    QString seguent;
    b.ConstrueixConsulta(tKDCBMCMoviment::Seguent, cap, tKDCBMC_B::DonaCampCodi(toc_ClientAnticips), seguent, p);
    // Only the part before ORDER BY is compared. The two directions must select the same advances
    // but are free to sort them differently.
    EXPECT_EQ(sql.section(" ORDER BY ", 0, 0), seguent.section(" ORDER BY ", 0, 0));
    // The limit is still a marker in braces at this point, not the syntax of a particular engine.
    EXPECT_TRUE(sql.contains("{LIMIT(1)}"));
    EXPECT_TRUE(sql.contains("(R_SERIE = '*')"));
    // The last entry of a list without ";" after it does not order; typed values are parameters.
    b.AssignarBackEndOrdre(toc_Serie);
    // The list has two names but one separator, so only R_SERIE sorts, and Ultim turns it to DESC
    // so that the first row read is the last of the set.
    b.ConstrueixConsulta(tKDCBMCMoviment::Ultim, cap, "R_SERIE;R_NUM_FAC", sql, p);
    EXPECT_TRUE(sql.endsWith("ORDER BY R_SERIE DESC ")) << sql.toStdString();
    for (tKDCBMCMoviment m : {tKDCBMCMoviment::Seguent, tKDCBMCMoviment::Anterior, tKDCBMCMoviment::IniciBusca,
                              tKDCBMCMoviment::Primer}) {
        b.AssignarBackEndOrdre(toc_ClientSerieFacturaDataFactura);
        b.ConstrueixConsulta(m, cap, tKDCBMC_B::DonaCampCodi(toc_ClientSerieFacturaDataFactura), sql, p);
        EXPECT_FALSE(sql.contains("99") || sql.contains("'Z'") || sql.contains("2026")) << sql.toStdString();
        // The parameter that holds the number is called pF_NUM for Primer and pNUM for the other
        // three moves. Either way the typed text "99" must arrive there as a value.
        EXPECT_EQ(p.value(m == tKDCBMCMoviment::Primer ? "pF_NUM" : "pNUM").toInt(), 99);
    }
}

TEST_P(Cobraments, StateAndPendingCellsOfReceiptsAndAdvances)
{
    // One receipt for each state. The third has 60 of its 100 collected and is still expected to
    // show a pending 0, with a state of its own. The fourth and fifth differ only in the due date,
    // one after the work date and one before it, which is enough to give them different states.
    Rebut("C", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0000", QDate(2026, 2, 1));
    Rebut("C", 1, QDate(2026, 1, 15), 2, 7, "100", "100", "0000", QDate(2026, 2, 1));
    Rebut("C", 1, QDate(2026, 1, 15), 3, 7, "100", "60", "0000", QDate(2026, 2, 1));
    Rebut("C", 1, QDate(2026, 1, 15), 4, 7, "100", "100", "0102", QDate(2026, 4, 1), QDate(2026, 4, 20));
    Rebut("C", 1, QDate(2026, 1, 15), 5, 7, "100", "100", "0102", QDate(2026, 3, 1), QDate(2026, 4, 20));
    Rebut("C", 1, QDate(2026, 1, 15), 6, 7, "100", "100", "0102", QDate(2026, 3, 1), QDate(), DataZero().addDays(1));
    // The pending column of the advances is a running balance of what was collected: 200 comes in,
    // 50 is applied and leaves 150, 30 comes in and makes 180, and the last row, with nothing
    // collected yet, leaves it at 180.
    Rebut("*", 0, DataZero(), 1, 7, "200", "200", "0101", QDate(2026, 1, 2));
    Rebut("*", 0, DataZero(), 2, 7, "0", "50", "0101", QDate(2026, 1, 3), QDate(), QDate(2026, 1, 3));
    Rebut("*", 0, DataZero(), 3, 7, "30", "30", "0000", QDate(2026, 1, 4), QDate(2027, 1, 1));
    Rebut("*", 0, DataZero(), 4, 7, "40", "0", "0101", QDate(2026, 1, 5));
    tKDCBMC_B b;
    tKDCBMCCapcalera cap;
    tKDCBMCReixa r;
    tKDCBMCReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs, "C", 1));
    ASSERT_EQ(r.size(), 6);
    // The states are compared as texts of the current language, obtained by the same ids, so the
    // test does not depend on the wording.
    const QStringList estats = {T(41581), T(41583), T(41584), T(41582), T(41585), T(41583)};
    const QStringList pendents = {"100", "0", "0", "0", "0", "0"};
    for (int i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i][cEstat], estats[i]);
        EXPECT_EQ(S(r[i][cPendent]), pendents[i]);
    }
    EXPECT_EQ(r[5][cDataAbonament], DataZeroText);  // day 1 in a code that accepts the zero date
    EXPECT_EQ(r[0][cDataAbonament], "");
    // Loaded risk: the uncollected 100, and the collections still at risk (rows 4 and 5).
    EXPECT_EQ(S(QVariant::fromValue(refs.RiscInicial)), "300");

    // The same object is switched over. Both the view and the order change before Moure, which
    // then replaces the grid with the advances of the customer.
    b.AssignarBackEndVista(tvAnticips);
    b.AssignarBackEndOrdre(toc_ClientAnticips);
    cap = Cap("7");
    ASSERT_TRUE(b.Moure(tKDCBMCMoviment::Primer, cap, r));
    ASSERT_EQ(r.size(), 4);
    // The "*" is a storage detail of the advances and must not show up in the header as a series.
    EXPECT_EQ(cap.Serie, "");
    const QStringList estatsA = {T(41583), "", T(41583), T(41581)};
    const QStringList saldos = {"200", "150", "180", "180"};
    for (int i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i][cEstat], estatsA[i]);
        EXPECT_EQ(S(r[i][cPendent]), saldos[i]);
    }
    EXPECT_EQ(r[2][cDataRisc], "");  // a cash advance shows no risk date
    EXPECT_EQ(r[0][cImpagat], "");
}

TEST_P(Cobraments, SavesCarryTheEffectToInvoiceRiskAndCashJournal)
{
    struct Cas {
        const char* nom;
        // The lambdas take the fixture by reference and call its helpers through it, which is why
        // those are public: a test body may not use protected members through a reference to the
        // base fixture.
        std::function<void(Cobraments&)> dades;
        std::function<void(tKDCBMCReixa&, const tKDCBMCContextLinies&)> edita;
        // From here on come the values expected after the save: customer's risk, invoice's pending
        // amount, unpaid amount, number of cash movements and number of receipts left.
        const char* risc;
        const char* pendent;
        const char* impagat;
        int caixa;
        int rebuts;
    };
    using namespace kdcbmclinies;
    const Cas casos[] = {
        {"collecting without remittance lowers the risk",
         [](Cobraments& t) { t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0000", QDate(2026, 2, 15)); },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies& c) { CobraRebut(r, 0, c); }, "0", "0", "0", 1, 1},
        {"collecting with a risk date in the future keeps the risk",
         [](Cobraments& t) { t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0102", QDate(2026, 2, 15)); },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies& c) { CobraRebut(r, 0, c); }, "100", "0", "0", 1, 1},
        {"deleting every receipt",
         [](Cobraments& t) {
             // The two receipts add up to the 100 of risk. Clearing the grid and saving must take
             // the whole 100 off, leave nothing pending and write no cash movement, since nothing
             // was collected.
             t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "60", "0", "0000", QDate(2026, 2, 15));
             t.Rebut("A", 1, QDate(2026, 1, 15), 2, 7, "40", "0", "0000", QDate(2026, 3, 15));
         },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies&) { r.clear(); }, "0", "0", "0", 0, 0},
        {"cash 50 and bank 30 in one edit",
         [](Cobraments& t) {
             // Risk starts at 80, the sum of both receipts. The 50 without remittance leaves the
             // risk at once and the remitted 30 stays in it, hence 30. The pending amount must be
             // 0 and not 100 - 80 = 20, because it follows the receipts still uncollected.
             t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "50", "0", "0000", QDate(2026, 2, 15));
             t.Rebut("A", 1, QDate(2026, 1, 15), 2, 7, "30", "0", "0100", QDate(2026, 3, 15));
             t.Executa("UPDATE KDCLI SET C_RIESGO=80");
         },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies& c) {
             CobraRebut(r, 0, c);
             CobraRebut(r, 1, c);
         },
         "30", "0", "0", 2, 2},
        {"a split collection of 60 of 100",
         [](Cobraments& t) { t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0000", QDate(2026, 2, 15)); },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies& c) {
             // The text is a variable because ValidaCella takes it by reference. Accepting 60 in a
             // receipt of 100 splits the row: one of 60 collected and a new one of 40 pending, so
             // risk and pending both end at 40.
             QString text = "60";
             ValidaCella(r, 0, cCobrat, text, c);
         },
         "40", "40", "0", 1, 2},
        {"unpaid in full",
         [](Cobraments& t) {
             t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "100", "0000", QDate(2026, 2, 15));
             // The receipt is already collected, so the customer starts without risk. Returning it
             // must put the 100 back as risk, as pending and as unpaid.
             t.Executa("UPDATE KDCLI SET C_RIESGO=0");
         },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies& c) {
             // The two calls belong together and in this order: ImpagaInici returns the amount
             // that ImpagaFinal takes, once negated and once as it is. The grid grows from one row
             // to three.
             const Money recordat = ImpagaInici(r, 0, c);
             ImpagaFinal(r, 0, -recordat, recordat, c);
         },
         "100", "100", "100", 1, 3},
        {"rows whose due date was emptied are not saved",
         [](Cobraments& t) {
             t.Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "40", "0", "0000", QDate(2026, 2, 15));
             t.Rebut("A", 1, QDate(2026, 1, 15), 2, 7, "30", "0", "0000", QDate(2026, 3, 15));
             t.Rebut("A", 1, QDate(2026, 1, 15), 3, 7, "30", "0", "0000", QDate(2026, 4, 15));
         },
         [](tKDCBMCReixa& r, const tKDCBMCContextLinies&) {
             // The two emptied rows are neighbours, so a clean-up that skips the row after one it
             // removes would show here. The 60 they held leaves both the risk and the pending
             // amount, which end at 40.
             r[1][cVenciment].clear();
             r[2][cVenciment].clear();
         },
         "40", "40", "0", 0, 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // All cases share one company, so each begins with empty receipts, cash journal and
        // invoices. The lambda in dades runs after the reset because some cases replace the 100 of
        // risk set here.
        Executa("DELETE FROM KDREV");
        Executa("DELETE FROM KDCAJ");
        Executa("DELETE FROM KDFAC");
        Executa("UPDATE KDCLI SET C_RIESGO=100, C_IMPAGADO=0");
        Factura("A", 1, 7, "100");
        c.dades(*this);
        tKDCBMC_B b;
        tKDCBMCCapcalera cap;
        tKDCBMCReixa r;
        tKDCBMCReferencies refs;
        // The load must come before the edit: refs has to hold the state found in the database, as
        // the save works out its effect from the change since then.
        ASSERT_TRUE(Carrega(b, cap, r, refs));
        c.edita(r, Ctx());
        QString error;
        ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
        EXPECT_EQ(Risc(), c.risc);
        EXPECT_EQ(Pendent(), c.pendent);
        EXPECT_EQ(ImpagatFactura(), c.impagat);
        // The invoice and the customer must hold the same unpaid amount, since A/1 is the
        // customer's only invoice.
        EXPECT_EQ(ImpagatClient(), c.impagat);
        EXPECT_EQ(Caixa(), c.caixa);
        EXPECT_EQ(Rebuts().size(), c.rebuts) << Rebuts().join(" | ").toStdString();
        // Saving again without a change changes nothing.
        ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
        // The second save uses the same grid and refs. The first one must have brought refs up to
        // the saved state, or the same change would count twice in the risk and in the cash
        // journal.
        EXPECT_EQ(Risc(), c.risc);
        EXPECT_EQ(ImpagatClient(), c.impagat);
        EXPECT_EQ(Caixa(), c.caixa);
    }
    // The cash movements of the last but two case carry their own payment means.
    Executa("DELETE FROM KDREV");
    // The invoice of the last case is kept on purpose; only the receipts and the movements are
    // replaced.
    Executa("DELETE FROM KDCAJ");
    Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "50", "0", "0000", QDate(2026, 2, 15));
    Rebut("A", 1, QDate(2026, 1, 15), 2, 7, "30", "0", "0100", QDate(2026, 3, 15));
    tKDCBMC_B b;
    tKDCBMCCapcalera cap;
    tKDCBMCReixa r;
    tKDCBMCReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    kdcbmclinies::CobraRebut(r, 0, Ctx());
    kdcbmclinies::CobraRebut(r, 1, Ctx());
    QString error;
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error));
    EXPECT_EQ(S(Valor("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_MONEDA='TR'")), "30");
    // NULL needs its own condition because in SQL a comparison of NULL with 'TR' is not true, and
    // a movement without a code would drop out of the sum.
    EXPECT_EQ(S(Valor("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_MONEDA IS NULL OR J_MONEDA<>'TR'")), "50");
}

// Follows one receipt through two saves: it is returned, reloaded and collected again, after which
// neither customer nor invoice may keep an unpaid amount.
TEST_P(Cobraments, UnpaidReceiptCollectedAgainClearsTheUnpaidAmounts)
{
    Factura("A", 1, 7, "100");
    Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "100", "0000", QDate(2026, 2, 15));
    tKDCBMC_B b;
    tKDCBMCCapcalera cap;
    tKDCBMCReixa r;
    tKDCBMCReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    const Money recordat = kdcbmclinies::ImpagaInici(r, 0, Ctx());
    kdcbmclinies::ImpagaFinal(r, 0, -recordat, recordat, Ctx());
    QString error;
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(ImpagatClient(), "100");
    // Loading again takes the unpaid 100 from the database as the new starting value. The next
    // save needs it to know that there is an amount to clear.
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(S(QVariant::fromValue(refs.ImpagatInicial)), "100");
    // Row 2 is the last of the three left by the return and the one that is still to be collected;
    // rows 0 and 1 record the original collection and its reversal.
    kdcbmclinies::CobraRebut(r, 2, Ctx());
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(ImpagatClient(), "0");
    EXPECT_EQ(ImpagatFactura(), "0");
    EXPECT_EQ(Pendent(), "0");
}

TEST_P(Cobraments, AFailureAfterTheReceiptsInsertLeavesEverythingAsBefore)
{
    Factura("A", 1, 7, "100");
    Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "100", "0", "0000", QDate(2026, 2, 15));
    Executa("UPDATE KDCLI SET C_RIESGO=100");
    tKDCBMC_B b;
    tKDCBMCCapcalera cap;
    tKDCBMCReixa r;
    tKDCBMCReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    QString text = "60";
    // The split gives the failing save two receipts to write and a cash movement to make, so there
    // is something to undo in each table checked below.
    kdcbmclinies::ValidaCella(r, 0, cCobrat, text, Ctx());
    // The copies are taken after the edit: a failed save must leave the user's split in the grid,
    // not go back to what was loaded.
    const tKDCBMCReixa abans = r;
    const tKDCBMCReferencies refsAbans = refs;
    const QStringList rebuts = Rebuts();
    // The hook runs inside the save's transaction, once the receipts have been inserted. Throwing
    // there leaves work half done, which only a rollback can undo.
    b.OnDespresInsercio = [](dal::Transaction&) { throw Exception("injected"); };
    QString error;
    // The exception must not leave GravaRebuts: the caller gets false and the exception's text in
    // error.
    EXPECT_FALSE(b.GravaRebuts(cap, r, refs, false, error));
    EXPECT_EQ(error, "injected");
    EXPECT_EQ(r, abans);
    // Starting values moved on by a failed save would make the next one compute its effect from a
    // state that was never stored.
    EXPECT_EQ(refs.RiscInicial, refsAbans.RiscInicial);
    EXPECT_EQ(refs.MediCobroCobrat, refsAbans.MediCobroCobrat);
    EXPECT_EQ(Rebuts(), rebuts);
    EXPECT_EQ(Risc(), "100");
    EXPECT_EQ(Pendent(), "100");
    EXPECT_EQ(Caixa(), 0);
    // Regenerating fails the same way and keeps the receipts too.
    EXPECT_FALSE(b.RegeneraRebuts(cap, r, refs, error));
    // The hook is still set, so regenerating also fails after it has begun to replace the
    // receipts, and the old ones must come back.
    EXPECT_EQ(Rebuts(), rebuts);
    EXPECT_EQ(Risc(), "100");
    // Without the failure the same save goes through.
    b.OnDespresInsercio = nullptr;
    // The same grid and refs are used after two failures. The result below, 60 collected and 40
    // pending, shows that neither attempt altered the edit.
    EXPECT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(Rebuts(), QStringList({"1 60 60 0000", "2 40 0 0000"}));
}

TEST_P(Cobraments, RegeneratingReplacesReceiptsThatNoLongerMatchTheInvoice)
{
    // The payment form of this invoice gives three receipts, while the table holds a single one of
    // 300. This mismatch is what makes the receipts count as out of date.
    Factura("A", 1, 7, "300", QDate(2026, 1, 15), "0303030");
    Rebut("A", 1, QDate(2026, 1, 15), 1, 7, "300", "0", "0000", QDate(2026, 2, 15));
    Executa("UPDATE KDCLI SET C_RIESGO=300");
    tKDCBMC_B b;
    tKDCBMCCapcalera cap;
    tKDCBMCReixa r;
    tKDCBMCReferencies refs;
    b.AssignarBackEndOrdre(toc_SerieNumeroDataFactura);
    cap.Serie = "A";
    cap.Numero = "1";
    cap.Data = "15/01/26";
    // Moure and CarregaRebut are called here one by one, not through Carrega, because the test
    // needs the result that CarregaRebut returns.
    ASSERT_TRUE(b.Moure(tKDCBMCMoviment::IniciBusca, cap, r));
    EXPECT_TRUE(b.CarregaRebut(cap, r, refs).RebutsActualitzables);
    QString error;
    ASSERT_TRUE(b.RegeneraRebuts(cap, r, refs, error)) << error.toStdString();
    // The 300 is shared out as 3 x 100. As the sum does not change, the risk and the pending
    // amount below must stay at 300.
    EXPECT_EQ(Rebuts(), QStringList({"1 100 0 0000", "2 100 0 0000", "3 100 0 0000"}));
    EXPECT_EQ(r.size(), 3);
    EXPECT_EQ(Risc(), "300");
    EXPECT_EQ(Pendent(), "300");
    // With the receipts now matching the payment form, there is nothing left to regenerate.
    EXPECT_FALSE(b.CarregaRebut(cap, r, refs).RebutsActualitzables);
    // Once something is collected the receipts are never offered again.
    kdcbmclinies::CobraRebut(r, 0, Ctx());
    EXPECT_FALSE(b.CarregaRebut(cap, r, refs).RebutsActualitzables);
}

TEST_P(Cobraments, RiskReleaseKeysEachReceiptByItsCustomer)
{
    EXPECT_EQ(tKDCBMC_B::ActualitzaRiscRebuts(), 0);  // nothing due
    // 250 receipts of 10 with a risk date already past, all of one customer: every one of them
    // must be released, for a total of 2500.
    for (int i = 1; i <= 250; ++i)
        Rebut("A", i, QDate(2026, 1, 15), 1, 7, "10", "10", "0102", QDate(2026, 1, 20), QDate(2026, 3, 1));
    // This risk date is later than the work date, so the receipt keeps its date and its 10 stay in
    // the risk.
    Rebut("A", 999, QDate(2026, 1, 15), 1, 7, "10", "10", "0102", QDate(2026, 1, 20), QDate(2026, 4, 1));
    // Two customers' advances with the same line: only the one whose date has come is released.
    Rebut("*", 0, DataZero(), 1, 7, "200", "200", "0101", QDate(2026, 1, 2), QDate(2026, 3, 1));
    Rebut("*", 0, DataZero(), 1, 8, "300", "300", "0101", QDate(2026, 1, 2), QDate(2026, 5, 1));
    // An applied advance raises the risk once its payment date has come.
    Rebut("*", 0, DataZero(), 2, 8, "0", "25", "0101", QDate(2026, 1, 2), QDate(2026, 3, 1), QDate(2026, 3, 5));
    Executa("UPDATE KDCLI SET C_RIESGO=5000");
    // The result is not the number of receipts: 250 + 1 + 1 = 252 are released here and the answer
    // is 3.
    EXPECT_EQ(tKDCBMC_B::ActualitzaRiscRebuts(), 3);
    EXPECT_EQ(Risc(7), "2300");  // 5000 - 250 x 10 - 200
    EXPECT_EQ(Risc(8), "5025");
    // Releasing a receipt empties its risk date. Two keep it: invoice 999 and the first advance of
    // customer 8.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_FECH_RGO IS NOT NULL").toInt(), 2);
    EXPECT_TRUE(Valor("SELECT R_FECH_RGO FROM KDREV WHERE R_SERIE='*' AND R_NUM_CLI=8 AND R_LINEA=1").isValid());
    // With the dates emptied, a second run finds nothing, so the same amount can never be taken
    // off twice.
    EXPECT_EQ(tKDCBMC_B::ActualitzaRiscRebuts(), 0);
}

TEST_P(Cobraments, LookupsAnswerTheFirstRowOrNothing)
{
    Factura("A", 5, 7, "100", QDate(2026, 2, 1));
    Rebut("A", 5, QDate(2026, 2, 1), 1, 7, "100", "0", "0000", QDate(2026, 3, 1));
    tKDCBMC_B b;
    EXPECT_EQ(b.ConsultaClient(7).value("C_EMPRESA").toString().trimmed(), "Cliente 7");
    // A key that does not exist gives an empty map and no error; callers tell the two outcomes
    // apart with isEmpty.
    EXPECT_TRUE(b.ConsultaClient(70).isEmpty());
    const QVariantMap f = b.ConsultaFraPerSerieiFactura("A", 5);
    EXPECT_EQ(f.value("F_NUM_CLI").toInt(), 7);
    EXPECT_EQ(f.value("F_NUM_VEN").toInt(), 0);  // the customer's agent
    // The date is one day off, and since it is part of the key the invoice is not found.
    EXPECT_TRUE(b.ConsultaFraPerSerieiFacturaiData("A", 5, QDate(2026, 2, 2)).isEmpty());
    // This lookup does not need the exact number: asked for 2, it answers with 5, the only invoice
    // in the series.
    EXPECT_EQ(b.ConsultaSoftFraPerSerieiFactura("A", 2).value("F_NUM_FAC").toInt(), 5);
    EXPECT_FALSE(b.ConsultaRebutPerSerieiNumero("A", 5).isEmpty());
    // The receipt exists but belongs to customer 7, so asking for it with customer 8 must find
    // nothing.
    EXPECT_TRUE(b.ConsultaRebutPerClientSerieiNumero(8, "A", 5).isEmpty());
    EXPECT_FALSE(b.ConsultaRebutPerSerieiNumeroiData("A", 5, QDate(2026, 2, 1)).isEmpty());
    EXPECT_FALSE(b.ConsultaRebutsPerClientiSerieiFacturaiData("A", 5, QDate(2026, 2, 1), 7).isEmpty());
    // The receipt is from February 2026. It is found with a reference date later that year and not
    // with one in 2025, as the next line checks.
    EXPECT_FALSE(b.ConsultaRebutsAnysAnteriorperSerieiFacturaiAny("A", 5, QDate(2026, 9, 1)).isEmpty());
    EXPECT_TRUE(b.ConsultaRebutsAnysAnteriorperSerieiFacturaiAny("A", 5, QDate(2025, 9, 1)).isEmpty());
    // The quote has to stay part of the value. Pasted into the SQL text, this series would turn
    // into a condition that matches invoice A/5.
    EXPECT_TRUE(b.ConsultaFraPerSerieiFactura("A' OR ''='", 5).isEmpty());
}

}  // namespace

// Runs the tests above once on each engine, so the expected values must hold on all of them.
EMPRESA_PROVA_MOTORS(Cobraments);
