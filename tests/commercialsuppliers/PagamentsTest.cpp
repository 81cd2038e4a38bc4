// The supplier payments' data side on a company of each engine: states and pending amounts, the
// queries of the movements, the grid operations on receipts, and saves, deletes and
// regenerations with their effect on the invoice's pending amount and the supplier's balance,
// each in one transaction.
#include "EmpresaProva.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Pagaments.Linies.h"
#include "KD.Operacions.Pagaments_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <functional>

using empresaprova::EmpresaProva;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

namespace {

// Reads a literal written with a decimal point, so amounts in the tests don't depend on the format
// the grid cells use.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Two readers of an amount that give the same plain text: this one takes a value from the
// database, the next a grid cell, which is parsed with TextAMoneda. Both end in point format, so
// "100" can be compared whichever side it came from.
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }
QString S(const QString& cella) { return MonedaATextAmbPunt(TextAMoneda(cella)); }
QVariant M(const char* t) { return QVariant::fromValue(D(t)); }
QString T(int id) { return DonaTextIdioma(id); }

// The context handed to the grid operations. The date is the one SetUp gives as user date, and the
// user "X" is what a pasted row is expected to carry.
tKDPAMPContextLinies Ctx(tKDPAMPTipusVista v = tvNormal)
{
    tKDPAMPContextLinies c;
    c.Vista = v;
    c.DataTreball = QDate(2026, 3, 10);
    c.Usuari = "X";
    return c;
}

// Fixture with two suppliers at balance zero. The helpers insert invoices and receipts with plain
// SQL, so they leave the supplier's balance alone: a test that starts from unpaid receipts sets
// P_SALD_PEN itself, and what moves afterwards comes from the code under test.
class Pagaments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The row is changed directly in the table, so the context has to refresh its INI values
        // before a test relies on the year.
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        for (int p : {4, 5})
            Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SUBCTA,P_SALD_PEN,P_SER_FAC,P_FOR_PAGO,P_IBAN_BCO) "
                    "VALUES (:p,:n,40000004,0,'A','0000000','ES7620770024003102575766')",
                    {{"p", p}, {"n", QString("Proveedor %1").arg(p)}});
        // LimitsRebuts gives access to shared state that one test lowers to shorten its lock wait.
        // Assigning a fresh value here keeps those limits from reaching the next test.
        LimitsRebuts() = tKDLimitsRebuts();
    }

public:
    using EmpresaProva::Executa;
    // Adds a purchase invoice of series A dated 15/01/2026 whose pending amount starts equal to
    // its total. It creates no receipts and doesn't raise the supplier's balance.
    void Factura(int numero, const char* total, const QString& forma = "0000000", int proveidor = 4)
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_PRO,F_NOM_CLPR,F_NUM_FCO,"
                "F_TOTAL,F_PEN_COBR,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_SBC_CLPR) VALUES ('P','A',:n,:d,:d,"
                ":p,'Proveedor',:fco,:t,:t,:f,0,0,0,40000004)",
                {{"n", numero}, {"d", QDate(2026, 1, 15)}, {"p", proveidor}, {"fco", QString("F-%1").arg(numero)},
                 {"t", M(total)}, {"f", forma}});
    }
    // Adds one receipt row as given. Series "*" stands for an advance, which gets the zero date
    // and no supplier invoice number. The others share the invoice's date of 15/01/2026, which
    // Carrega needs to find them.
    void Rebut(const QString& serie, int numero, int linia, const char* import, const char* pagat,
               const QString& remesa, QDate venc = QDate(2026, 2, 15), int proveidor = 4)
    {
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
                "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:p,'Proveedor',40000004,:fco,:d,"
                "'0000000',0,0,'','',:rem,:v,0,:i,:pa,1,'X')",
                {{"s", serie}, {"n", numero}, {"d", serie == "*" ? DataZero() : QDate(2026, 1, 15)}, {"l", linia},
                 {"p", proveidor}, {"fco", serie == "*" ? QString() : QString("F-%1").arg(numero)}, {"i", M(import)},
                 {"pa", M(pagat)}, {"rem", remesa}, {"v", venc}});
    }
    QString Saldo(int p = 4) { return S(Valor("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=:p", {{"p", p}})); }
    // Looks the invoice up by channel and number without the series, which is enough while the
    // tests keep their invoices in series A.
    QString Pendent(int n = 1)
    {
        return S(Valor("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='P' AND F_NUM_FAC=:n", {{"n", n}}));
    }
    // The receipts as "series/number line amount paid code".
    QStringList Rebuts()
    {
        // The rows come back by supplier, series, number and line, so a whole table can be
        // compared with a literal list. Texts are trimmed because character columns may come
        // padded.
        QStringList r;
        dal::Query q(Empresa(), "SELECT R_SERIE,R_NUM_FAC,R_LINEA,R_IMP_REC,R_IMP_PAG,R_REM_BCO FROM KDREC "
                                "ORDER BY R_NUM_PRO,R_SERIE,R_NUM_FAC,R_LINEA");
        // A non-fatal check, since the ASSERT macros can't be used in a function that returns a
        // value.
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            r << QString("%1/%2 %3 %4 %5 %6")
                     .arg(q.Value(0).toString().trimmed(), q.Value(1).toString(), q.Value(2).toString(), S(q.Value(3)),
                          S(q.Value(4)), q.Value(5).toString().trimmed());
        return r;
    }
    // Does what a window does before editing: choose the order, find the receipt by series, number
    // and date, then load its rows into the grid and its references into refs. False means that
    // nothing was found. What CarregaRebut returns goes to actualitzables, which tells whether
    // regeneration is offered. GravaRebuts later needs the same header and references.
    bool Carrega(tKDPAMP_B& b, tKDPAMPCapcalera& cap, tKDPAMPReixa& r, tKDPAMPReferencies& refs, int numero = 1,
                 bool* actualitzables = nullptr)
    {
        b.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        // Starts from an empty header so that fields left by an earlier load don't take part in
        // the search.
        cap = tKDPAMPCapcalera();
        cap.Serie = "A";
        cap.Recepcio = QString::number(numero);
        cap.DataRecepcio = "15/01/26";
        if (!b.Moure(tKDPAMPMoviment::IniciBusca, cap, r))
            return false;
        const bool a = b.CarregaRebut(cap, r, refs);
        if (actualitzables)
            *actualitzables = a;
        return true;
    }
};

// The same three cells mean different things in each view, so the cases run through both, with the
// state text and the pending amount checked row by row.
TEST_P(Pagaments, StateAndPendingOfReceiptsAndAdvances)
{
    tKDPAMP_B b;
    struct Cas {
        const char* nom;
        tKDPAMPTipusVista vista;
        QList<QStringList> files;  // code, amount, paid
        QStringList estats, pendents;
    };
    // In the normal view a row stands alone: 100 unpaid leaves 100, while 100 with 40 paid counts
    // as written off and leaves 0. In the advances view the pending amount is a running total:
    // 100, then 100 - 40 = 60, then 60 + 30 = 90, and an unpaid 20 leaves it at 90.
    const Cas casos[] = {
        {"unpaid, paid, written off", tvNormal, {{"0000", "100", "0"}, {"0000", "100", "100"}, {"0000", "100", "40"}},
         {T(41054), T(41055), T(41056)}, {"100", "0", "0"}},
        {"advances: 100 paid, applied 40, 30 paid, unpaid bank 20", tvAnticips,
         {{"0101", "100", "100"}, {"0101", "0", "40"}, {"0000", "30", "30"}, {"0101", "20", "0"}},
         {T(41055), "", T(41055), T(41054)}, {"100", "60", "90", "90"}},
        {"unpaid cash advance shows no state", tvAnticips, {{"0000", "500", "0"}}, {""}, {"0"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The view has to be set before the recalculation, which takes no view of its own and
        // follows the one the object holds.
        b.AssignarBackEndVista(c.vista);
        tKDPAMPReixa r;
        for (const QStringList& f : c.files) {
            tKDPAMPFila fila = FilaBuidaPAMP();
            fila[cRemesa] = f[0];
            fila[cImport] = f[1];
            fila[cPagat] = f[2];
            r << fila;
        }
        b.RecalculaEstatsiPendents(r);
        for (int i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i][cEstat], c.estats[i]) << i;
            EXPECT_EQ(S(r[i][cPendent]), c.pendents[i]) << i;
        }
    }
    // The state of the other view is empty.
    b.AssignarBackEndVista(tvNormal);
    EXPECT_EQ(b.EstatRebutAnticip("0101", D("10"), Money()), "");
}

// Checks the built statement first, without running it, and then the moves against real rows. The
// header is what the user typed, so its texts must reach the database as parameters.
TEST_P(Pagaments, MovementsBindEveryHeaderValue)
{
    tKDPAMP_B b;
    tKDPAMPCapcalera cap;
    cap.Serie = "A";
    cap.Recepcio = "12";
    cap.DataRecepcio = "01/03/24";
    QString sql;
    QVariantMap p;
    b.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
    // The next receipt after number 12 is the same number with a later date, or a higher number,
    // within the series. The text is the same for each engine because the row limit is still the
    // token {LIMIT(1)}.
    b.ConstrueixConsulta(tKDPAMPMoviment::Seguent, cap, tKDPAMP_B::DonaCampCodi(toc_SerieRecepcioDataRecepcio), sql, p);
    EXPECT_EQ(sql, "SELECT R_SERIE,R_NUM_FAC,R_FECH_FAC  FROM KDREC WHERE ((R_SERIE = :pSERIE) AND "
                   "(((R_NUM_FAC=:pNUM) AND (R_FECH_FAC>:pDATA)) OR (R_NUM_FAC>:pNUM))) ORDER BY R_NUM_FAC, "
                   "R_FECH_FAC  {LIMIT(1)}");
    EXPECT_EQ(p.value("pNUM").toInt(), 12);
    // Header dates are day, month and two-digit year: "01/03/24" is 1 March 2024.
    EXPECT_EQ(p.value("pDATA").toDate(), QDate(2024, 3, 1));
    // Typed texts travel only as parameters, whatever they hold.
    cap.Proveidor = "4";
    cap.NumeroFactura = "X' OR '1'='1";
    for (auto o : {toc_Proveidor, toc_Serie, toc_SerieRecepcio, toc_ProveidorFactura, toc_ProveidorAnticips,
                   toc_ProveidorSerieRecepcioDataRecepcio})
        for (auto m : {tKDPAMPMoviment::Primer, tKDPAMPMoviment::Anterior, tKDPAMPMoviment::Seguent,
                       tKDPAMPMoviment::Ultim, tKDPAMPMoviment::IniciBusca}) {
            b.AssignarBackEndOrdre(o);
            b.ConstrueixConsulta(m, cap, tKDPAMP_B::DonaCampCodi(o), sql, p);
            // The quoted '1' could come only from the invoice text above, and 12 only from the
            // receipt number, so finding either would mean that a value was written into the
            // statement.
            EXPECT_FALSE(sql.contains("'1'")) << sql.toStdString();
            EXPECT_FALSE(sql.contains("12")) << sql.toStdString();
        }
    // First and last with an empty header: the whole table.
    Rebut("A", 3, 1, "10", "0", "0000");
    Rebut("B", 9, 1, "10", "0", "0000");
    Rebut("A", 7, 1, "10", "0", "0000", QDate(2026, 2, 15), 5);
    struct Cas {
        tKDRECOrdreCerca ordre;
        tKDPAMPMoviment moviment;
        tKDPAMPCapcalera cap;
        QString trobat;  // series/number/supplier, empty: nothing
    };
    // Builds a header dated like the receipts that Rebut inserts, so a search that includes the
    // date can match them.
    const auto C = [](const char* pro, const char* ser, const char* num) {
        tKDPAMPCapcalera c;
        c.Proveidor = pro;
        c.Serie = ser;
        c.Recepcio = num;
        c.DataRecepcio = "15/01/26";
        return c;
    };
    // From A/3 the next one in the series is A/7, although it belongs to supplier 5. By supplier 4
    // from A/3 there is none: B/9 has another series and A/7 another supplier. The series holding
    // a quote is looked for as plain text and matches nothing, where the same text inside the
    // statement would have matched A/3.
    const Cas casos[] = {
        {toc_Serie, tKDPAMPMoviment::Primer, C("", "", ""), "A/3/4"},
        {toc_Serie, tKDPAMPMoviment::Ultim, C("", "", ""), "B/9/4"},
        {toc_Serie, tKDPAMPMoviment::Seguent, C("", "A", "3"), "A/7/5"},
        {toc_Proveidor, tKDPAMPMoviment::Seguent, C("4", "A", "3"), ""},
        {toc_SerieRecepcioDataRecepcio, tKDPAMPMoviment::IniciBusca, C("", "A", "7"), "A/7/5"},
        {toc_SerieRecepcio, tKDPAMPMoviment::IniciBusca, C("", "A' OR 'A'='A", "3"), ""},
    };
    for (const Cas& c : casos) {
        tKDPAMPCapcalera h = c.cap;
        tKDPAMPReixa r;
        b.AssignarBackEndOrdre(c.ordre);
        const bool ok = b.Moure(c.moviment, h, r);
        // Moure writes the key it found into the header it was given, so the copy is read and the
        // case stays as it was.
        EXPECT_EQ(ok ? QString("%1/%2/%3").arg(h.Serie, h.Recepcio, h.Proveidor) : QString(), c.trobat);
    }
}

// Each case prepares the tables, loads the grid, edits it as the user would and saves. The stored
// receipts, the invoice's pending amount and the supplier's balance are then compared together,
// since one save has to keep the three in step.
TEST_P(Pagaments, EntryOperationsAndTheirSave)
{
    struct Cas {
        const char* nom;
        std::function<void(Pagaments&)> dades;
        std::function<void(tKDPAMPReixa&)> edita;
        QStringList rebuts;
        const char* pendent;
        const char* saldo;
    };
    // Makes an edit step that types an amount into the paid cell of a row. The returned lambda
    // outlives this call, so it copies its arguments. An ASSERT that fails inside it leaves the
    // lambda alone, not the test.
    const auto Paga = [](int fila, const char* import, bool arrodoniment = false) {
        return [=](tKDPAMPReixa& r) {
            QString t = import;
            int missatge = 0;
            ASSERT_TRUE(ValidaCella(r, fila, cPagat, t, Ctx(), arrodoniment, missatge)) << missatge;
            if (arrodoniment)
                Arrodoneix(r, fila, Ctx());
        };
    };
    // Invoice 1 of 300 in three unpaid receipts of 100. The balance is set by hand to the same
    // 300, because the inserts don't touch it.
    const auto TresRebuts = [](Pagaments& t) {
        t.Factura(1, "300");
        for (int l = 1; l <= 3; ++l)
            t.Rebut("A", 1, l, "100", "0", "0000");
        t.Executa("UPDATE KDPRO SET P_SALD_PEN=300");
    };
    const Cas casos[] = {
        {"40 of 100 on line 1 leaves line 4 of 60", TresRebuts, Paga(0, "40"),
         {"A/1 1 40 40 0000", "A/1 2 100 0 0000", "A/1 3 100 0 0000", "A/1 4 60 0 0000"}, "260", "260"},
        {"round off: no remainder", TresRebuts, Paga(0, "40", true),
         {"A/1 1 100 40 0000", "A/1 2 100 0 0000", "A/1 3 100 0 0000"}, "200", "200"},
        {"the full amount pays it", TresRebuts, Paga(1, "100"),
         {"A/1 1 100 0 0000", "A/1 2 100 100 0000", "A/1 3 100 0 0000"}, "200", "200"},
        {"250 of advances against 300",
         [](Pagaments& t) {
             // The receipt splits into 250 paid with code AAAA and 50 pending, and the advance
             // gets a second row that uses up its 250. The invoice drops to 50, but the balance
             // stays at 300: 250 less in receipts is offset by 250 less in advances.
             t.Factura(1, "300");
             t.Rebut("A", 1, 1, "300", "0", "0000");
             t.Rebut("*", 0, 1, "250", "250", "0101");
             t.Executa("UPDATE KDPRO SET P_SALD_PEN=300");
         },
         [](tKDPAMPReixa& r) { ASSERT_TRUE(AplicaAnticipsARebut(r, 0, D("250"), Ctx())); },
         {"*/0 1 250 250 0101", "*/0 2 0 250 0000", "A/1 1 250 250 AAAA", "A/1 2 50 0 0000"}, "50", "300"},
        {"rows without a due date are dropped",
         TresRebuts,
         [](tKDPAMPReixa& r) {
             // An empty due date takes the row out of the save, so two unpaid receipts of 100 go
             // and both the invoice and the balance fall from 300 to 100.
             r[1][cVenciment].clear();
             r[2][cVenciment].clear();
         },
         {"A/1 1 100 0 0000"}, "100", "100"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Cases share one company, so the rows of the previous one are removed first. The balance
        // needs no reset here because the data step of each case sets it.
        Executa("DELETE FROM KDREC");
        Executa("DELETE FROM KDFAC");
        c.dades(*this);
        tKDPAMP_B b;
        tKDPAMPCapcalera cap;
        tKDPAMPReixa r;
        tKDPAMPReferencies refs;
        ASSERT_TRUE(Carrega(b, cap, r, refs));
        c.edita(r);
        QString error;
        ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
        EXPECT_EQ(Rebuts(), c.rebuts);
        EXPECT_EQ(Pendent(), c.pendent);
        EXPECT_EQ(Saldo(), c.saldo);
        // What is stored reads back with the states the grid showed.
        tKDPAMPReixa llegida;
        ASSERT_TRUE(Carrega(b, cap, llegida, refs));
        // The reference amount read at load is the supplier's balance, not the invoice's pending
        // amount: in the advances case it must be 300, where the invoice has 50.
        EXPECT_EQ(refs.RiscInicial, TextAMonedaAmbPunt(c.saldo));
    }
}

// Covers the checks that stop an entry before it reaches the grid: the paid amount, the remittance
// code and the line number.
TEST_P(Pagaments, RefusedEntriesChangeNothing)
{
    tKDPAMPReixa r;
    tKDPAMPFila f = FilaBuidaPAMP();
    f[cLinia] = "1";
    f[cVenciment] = "15/02/26";
    f[cRemesa] = "0000";
    f[cImport] = "100";
    r << f;
    const tKDPAMPReixa abans = r;
    int missatge = 0;
    QString t = "150";
    // Paying 150 of a receipt of 100 is refused with its own message number, and a negative amount
    // is refused as well.
    EXPECT_FALSE(ValidaCella(r, 0, cPagat, t, Ctx(), false, missatge));
    EXPECT_EQ(missatge, 41081);
    t = "-5";
    EXPECT_FALSE(ValidaCella(r, 0, cPagat, t, Ctx(), false, missatge));
    // The user cell is blanked so that the comparison leaves it out. The other cells must be
    // exactly as they were before the two refused entries.
    r[0][cUsuari].clear();
    EXPECT_EQ(r, abans);
    // Remittance codes: four digits; "AA" and two digits (or "AAAA") only on a paid receipt.
    struct Codi {
        const char* codi;
        bool pagat, valid;
    };
    // The same "AA12" is refused on an unpaid receipt and accepted on a paid one. Wrong length,
    // letters in place of the two digits, and a leading space in place of a digit are refused.
    for (const Codi& c : {Codi{"0102", false, true}, Codi{"01A2", true, false}, Codi{"AA12", false, false},
                          Codi{"AA12", true, true}, Codi{"AAAA", true, true}, Codi{"AA1", true, false},
                          Codi{"AAXY", true, false}, Codi{" 012", false, false}})
        EXPECT_EQ(RemesaValida(c.codi, tvNormal, c.pagat), c.valid) << c.codi;
    // In the advances view the "AA" form is refused even when the row is paid.
    EXPECT_FALSE(RemesaValida("AA12", tvAnticips, true));
    // A line number used twice is found on its second row.
    tKDPAMPReixa dues = {abans[0], abans[0]};
    // The result is a row index counted from 0, so 1 is the second row.
    EXPECT_EQ(LiniaRepetida(dues), 1);
}

// Follows one invoice through the offer: receipts just generated, receipts changed by hand with
// the same sum, regenerated, and finally one paid.
TEST_P(Pagaments, RegenerationIsOfferedOnlyWhenTheReceiptsDifferFromTheTerms)
{
    Factura(1, "1000", "0203030");
    // Unlike Factura, this creates the receipts and also raises the supplier's balance, from 0 to
    // 1000. The terms of this invoice give two receipts.
    GeneraRebutsFactura(eCompra, "A", 1, D("1000"), {}, {});
    EXPECT_EQ(Saldo(), "1000");
    tKDPAMP_B b;
    tKDPAMPCapcalera cap;
    tKDPAMPReixa r;
    tKDPAMPReferencies refs;
    bool actualitzables = true;
    ASSERT_TRUE(Carrega(b, cap, r, refs, 1, &actualitzables));
    ASSERT_EQ(r.size(), 2);
    EXPECT_FALSE(actualitzables);
    // Three receipts that still sum 1,000: offered.
    QString error;
    // The third receipt is a copy of the second with 100 taken from it, so the amounts go from 500
    // and 500 to 500, 400 and 100. The sum is unchanged, and so is the balance after the save.
    tKDPAMPFila tercera = r[1];
    tercera[cLinia] = "3";
    tercera[cImport] = "100";
    r[1][cImport] = MonedaAText(TextAMoneda(r[1][cImport]) - D("100"));
    r << tercera;
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    ASSERT_TRUE(Carrega(b, cap, r, refs, 1, &actualitzables));
    EXPECT_TRUE(actualitzables);
    EXPECT_EQ(Saldo(), "1000");
    // Regenerating brings back two receipts; pending and balance still match them.
    ASSERT_TRUE(b.RegeneraRebuts(cap, r, refs, error)) << error.toStdString();
    // RegeneraRebuts also refills the grid, so the payment that follows edits these two rows
    // without another load.
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(Pendent(), "1000");
    EXPECT_EQ(Saldo(), "1000");
    // Once a receipt is paid it is no longer offered.
    PagaRebut(r, 0, Ctx());
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error));
    ASSERT_TRUE(Carrega(b, cap, r, refs, 1, &actualitzables));
    EXPECT_FALSE(actualitzables);
    // One of the two receipts of 500 is paid, so 1000 - 500 is left.
    EXPECT_EQ(Saldo(), "500");
}

// Makes the save fail in two ways, by an exception inside the transaction and by a locked supplier
// row, and checks after each that nothing moved. The last save shows that the same object and grid
// are still usable.
TEST_P(Pagaments, AFailedSaveLeavesReceiptsInvoiceAndBalanceAsTheyWere)
{
    Factura(1, "100");
    Rebut("A", 1, 1, "100", "0", "0000");
    Executa("UPDATE KDPRO SET P_SALD_PEN=100");
    tKDPAMP_B b;
    tKDPAMPCapcalera cap;
    tKDPAMPReixa r;
    tKDPAMPReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    PagaRebut(r, 0, Ctx());
    // The edited grid is kept too: after a failure the user must still see the payment just typed,
    // ready to be saved again.
    const tKDPAMPReixa editada = r;
    const QStringList rebuts = Rebuts();
    const auto SenseCanvis = [&] {
        EXPECT_EQ(Rebuts(), rebuts);
        EXPECT_EQ(Pendent(), "100");
        EXPECT_EQ(Saldo(), "100");
        EXPECT_EQ(r, editada);
    };
    QString error;
    {
        SCOPED_TRACE("a failure after the receipts insert");
        // The hook runs once the receipts are written but before the transaction is committed, so
        // throwing here shows that those writes are rolled back.
        b.OnDespresInsercio = [](dal::Transaction&) { throw Exception("injected"); };
        // The exception doesn't leave GravaRebuts: it becomes a false result with the exception's
        // text in error. Regenerating and deleting pass through the same hook and must fail in the
        // same way.
        EXPECT_FALSE(b.GravaRebuts(cap, r, refs, false, error));
        EXPECT_EQ(error, "injected");
        SenseCanvis();
        EXPECT_FALSE(b.RegeneraRebuts(cap, r, refs, error));
        SenseCanvis();
        EXPECT_FALSE(b.EsborraRebuts(cap, error));
        SenseCanvis();
        // With the hook still set, the saves further down would fail as well.
        b.OnDespresInsercio = nullptr;
    }
    {
        SCOPED_TRACE("another connection holds the supplier row");
        // Short limits make the blocked save give up after about a second. SetUp puts the usual
        // ones back for the next test.
        LimitsRebuts().EsperaBloqueigSegons = 1;
        LimitsRebuts().MaxMilisegonsBloqueig = 1200;
        // The row lock has to belong to another connection, as it would with a second user, so
        // this one copies the company's parameters and opens its own transaction.
        dal::Connection altra;
        altra.Params() = Empresa().Params();
        ASSERT_TRUE(altra.Open());
        dal::Transaction bloqueig(altra);
        ASSERT_TRUE(bloqueig.Start());
        // The update is left uncommitted, which holds the lock on supplier 4 until the rollback.
        // The name it writes is therefore not kept.
        ASSERT_TRUE(altra.ExecSQL("UPDATE KDPRO SET P_EMPRESA='Ocupado' WHERE P_NUMERO=4", {}, &bloqueig));
        EXPECT_FALSE(b.GravaRebuts(cap, r, refs, false, error));
        EXPECT_FALSE(error.isEmpty());
        bloqueig.Rollback();
        SenseCanvis();
    }
    // Free again, the same save goes through.
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(Pendent(), "0");
    EXPECT_EQ(Saldo(), "0");
}

// Three windows on one supplier, each with its own object, header and grid, all loaded before the
// first save. It checks that a save applies a difference to the stored balance and doesn't write
// one worked out from what it had loaded.
TEST_P(Pagaments, TwoUsersPayingInvoicesOfOneSupplierEndWithTheRightBalance)
{
    Factura(1, "100");
    Factura(2, "200");
    Rebut("A", 1, 1, "100", "0", "0000");
    Rebut("A", 2, 1, "200", "0", "0000");
    Executa("UPDATE KDPRO SET P_SALD_PEN=300");
    tKDPAMP_B u1, u2;
    tKDPAMPCapcalera c1, c2;
    tKDPAMPReixa r1, r2;
    tKDPAMPReferencies f1, f2;
    // Both load before either saves; the second also loads invoice 1 as the first user had it.
    ASSERT_TRUE(Carrega(u1, c1, r1, f1, 1));
    ASSERT_TRUE(Carrega(u2, c2, r2, f2, 2));
    tKDPAMP_B u3;
    tKDPAMPCapcalera c3;
    tKDPAMPReixa r3;
    tKDPAMPReferencies f3;
    ASSERT_TRUE(Carrega(u3, c3, r3, f3, 1));
    PagaRebut(r1, 0, Ctx());
    PagaRebut(r2, 0, Ctx());
    QString error;
    ASSERT_TRUE(u1.GravaRebuts(c1, r1, f1, false, error)) << error.toStdString();
    ASSERT_TRUE(u2.GravaRebuts(c2, r2, f2, false, error)) << error.toStdString();
    // 300 - 100 - 200 = 0. Had the second save started from the 300 it loaded, the first payment
    // would be lost and 100 would remain.
    EXPECT_EQ(Saldo(), "0");
    // A stale window saving invoice 1 again (unpaid) moves the balance by what it changes
    // against the stored rows, not against what it loaded.
    ASSERT_TRUE(u3.GravaRebuts(c3, r3, f3, false, error)) << error.toStdString();
    // The stored receipt is paid and the one in the stale grid is not, so the save adds 100 to 0.
    // Against its own loaded rows the change would be nothing, and the balance would stay at 0
    // with 100 pending on the invoice.
    EXPECT_EQ(Saldo(), "100");
    EXPECT_EQ(Pendent(1), "100");
    EXPECT_EQ(Pendent(2), "0");
}

// Receipts can go in two ways, by saving a grid without them or by deleting the whole receipt, and
// both must correct the invoice and the balance.
TEST_P(Pagaments, DeletingReceiptsUpdatesInvoiceAndBalance)
{
    Factura(1, "300");
    Rebut("A", 1, 1, "100", "100", "0000");
    Rebut("A", 1, 2, "200", "0", "0000");
    Executa("UPDATE KDPRO SET P_SALD_PEN=200");
    tKDPAMP_B b;
    tKDPAMPCapcalera cap;
    tKDPAMPReixa r;
    tKDPAMPReferencies refs;
    ASSERT_TRUE(Carrega(b, cap, r, refs));
    QString error;
    // Selected rows removed from the grid, then saved.
    r.removeAt(1);
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(Pendent(), "0");
    EXPECT_EQ(Saldo(), "0");
    // The delete button: every receipt of the invoice.
    Rebut("A", 1, 2, "200", "0", "0000");
    // The receipt was put back with a plain insert, so the balance has to be raised by hand to
    // match it.
    Executa("UPDATE KDPRO SET P_SALD_PEN=200");
    // Needs only the header: it removes the paid line as well as the unpaid one, and the balance
    // falls by the unpaid 200.
    ASSERT_TRUE(b.EsborraRebuts(cap, error)) << error.toStdString();
    EXPECT_TRUE(Rebuts().isEmpty());
    EXPECT_EQ(Pendent(), "0");
    EXPECT_EQ(Saldo(), "0");
}

// Advances are found by supplier alone and stored under "*", but the header keeps an empty series
// both after the load and after the save.
TEST_P(Pagaments, AdvancesAreSavedUnderSeriesStar)
{
    Rebut("*", 0, 1, "100", "100", "0101");
    tKDPAMP_B b;
    b.AssignarBackEndVista(tvAnticips);
    b.AssignarBackEndOrdre(toc_ProveidorAnticips);
    tKDPAMPCapcalera cap;
    cap.Proveidor = "4";
    tKDPAMPReixa r;
    ASSERT_TRUE(b.Moure(tKDPAMPMoviment::IniciBusca, cap, r));
    tKDPAMPReferencies refs;
    b.CarregaRebut(cap, r, refs);
    EXPECT_EQ(cap.Serie, "");
    tKDPAMPFila nova = FilaBuidaPAMP();
    nova[cLinia] = "2";
    nova[cVenciment] = "10/03/26";
    nova[cRemesa] = "0102";
    nova[cImport] = "50";
    r << nova;
    NovaFila(r, 1, Ctx(tvAnticips));
    PagaAnticip(r, 1, Ctx(tvAnticips));
    // The pending cell holds the running total of the advances, 100 + 50, not the amount of this
    // row.
    EXPECT_EQ(S(r[1][cPendent]), "150");
    QString error;
    ASSERT_TRUE(b.GravaRebuts(cap, r, refs, false, error)) << error.toStdString();
    EXPECT_EQ(Rebuts(), QStringList({"*/0 1 100 100 0101", "*/0 2 50 50 0102"}));
    EXPECT_EQ(cap.Serie, "");
    // Paid advances lower what is owed to the supplier.
    EXPECT_EQ(Saldo(), "-50");
}

// Copied rows arrive as lists of texts from outside the grid, so they are checked like typed
// entries before any of them is inserted.
TEST_P(Pagaments, PastedReceiptsAreNumberedOnAndHostileRowsRefused)
{
    tKDPAMPReixa r;
    for (int l = 1; l <= 5; ++l) {
        tKDPAMPFila f = FilaBuidaPAMP();
        f[cLinia] = QString::number(l);
        f[cVenciment] = "15/02/26";
        f[cRemesa] = "0000";
        f[cImport] = "10";
        r << f;
    }
    QList<QStringList> copiades;
    for (int i = 0; i < 3; ++i)
        copiades << r[i];
    EXPECT_EQ(EnganxaRebuts(r, 5, copiades, Ctx()), 8);
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(QStringList({r[5][cLinia], r[6][cLinia], r[7][cLinia]}), QStringList({"6", "7", "8"}));
    EXPECT_EQ(r[6][cEstat], T(41054));
    EXPECT_EQ(r[6][cUsuari], "X");
    // Any row that does not read as a receipt refuses the whole paste.
    const tKDPAMPReixa abans = r;
    // Each case spoils one column of a good row: a number with text after it, a date that doesn't
    // exist, a code of the wrong form, an amount in exponent form and an IBAN longer than the 34
    // characters the standard allows.
    for (auto cas : std::initializer_list<std::pair<int, QString>>{{cLinia, "1; DROP TABLE KDREC"},
                                                                   {cVenciment, "32/13/26"},
                                                                   {cRemesa, "'OR1"},
                                                                   {cImport, "1e308"},
                                                                   {cIban, QString(40, 'A')}}) {
        QStringList dolenta = copiades.first();
        dolenta[cas.first] = cas.second;
        // The good row goes first, so an insertion made row by row would leave it behind. The -1
        // has to come with the grid untouched.
        EXPECT_EQ(EnganxaRebuts(r, 0, {copiades.first(), dolenta}, Ctx()), -1) << cas.second.toStdString();
        EXPECT_EQ(r, abans);
    }
    // A row with fewer cells than the grid has columns is refused too.
    EXPECT_EQ(EnganxaRebuts(r, 0, {QStringList({"1", "2"})}, Ctx()), -1);
}

}  // namespace

// TEST_P bodies run only once their suite is instantiated, so without this line the tests above
// would not be run.
EMPRESA_PROVA_MOTORS(Pagaments);
