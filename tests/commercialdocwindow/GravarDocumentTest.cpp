// The save of a document on a company of each engine: the checks before anything is written, the
// numbers of new documents and the key-clash retry, the invoice's KDFAC row, receipts and risk, the
// purchase prices, the missing masters, and the one-transaction rule: a failure injected at each
// step (a raising trigger, a row held by another workstation) leaves every table as it was and the
// grid as the user left it. Also the two VAT rate changes.
#include "DocumentProva.h"
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.CanviIva.h"
#include "KD.Operacions.Vendes.Gravar.h"
#include "KD.Operacions.Vendes.Importacio.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <atomic>
#include <mutex>
#include <thread>

using empresaprova::EmpresaProva;
using namespace kdvecl;


namespace {

// Reads its literal with a decimal point, whatever separators are set, so expected amounts can be
// written as "0.01" although the fixture switches the local separators to a decimal comma. An
// empty string is used as zero by the VAT band cases.
Money Mo(const char* s) { return TextAMonedaAmbPunt(U(s)); }

// A document as the window hands it over, with the columns the save's tests use.
class DocProva : public DocumentProva {
public:
    // Each pair is a grid slot and the KDLIN column it is stored in. The amount slot has an empty
    // column name. The date of each line has no slot here; the test that needs it appends one to
    // fCols.
    DocProva()
        : DocumentProva({{kdcCodi, "L_CODIGO"}, {kdcDescripcio, "L_DESCRIP"}, {kdcTipusIva, "L_TIPO_IVA"}, {kdcDto, "L_DTO"},
                         {kdcQuantitat, "L_CANTIDAD"}, {kdcPreu, "L_P_UNIT"}, {kdcImport, ""}, {kdcNumAlbara, "L_NUM_ALB"}})
    {
    }
    void TreuColumna(int slot)
    {
        // Stepping i back after removeAt keeps the column that slides into the freed place from
        // being skipped. The rows keep their cells for that slot; only the column definition goes.
        for (int i = 0; i < fCols.size(); ++i)
            if (fCols[i].first == slot)
                fCols.removeAt(i--);
    }
    // code, quantity, price, VAT type, delivery note, discount
    void Linia(const QString& codi, const char* quant, const char* preu, const char* iva = "1", const char* albara = "",
               const char* dto = "")
    {
        // All cells are text, as a user would leave them, so quantities, prices and discounts
        // follow the local separators: with the fixture's settings a price can be given as
        // "10,00". Mo() amounts do not follow that rule.
        QMap<int, QString> f;
        f[kdcCodi] = codi;
        f[kdcDescripcio] = U("ARTICULO ") + codi;
        f[kdcQuantitat] = U(quant);
        f[kdcPreu] = U(preu);
        f[kdcTipusIva] = U(iva);
        f[kdcNumAlbara] = U(albara);
        f[kdcDto] = U(dto);
        // The amount is quantity by price rounded to two decimals, before any discount: 1 x 10,00
        // with a 10 % discount still shows 10 here. Tests that need net figures give the discount
        // in its own cell and let the save work it out.
        f[kdcImport] = MonedaAText(ArrodoneixA2Decimals(MultiplicaMoneda(TextAMoneda(U(quant)), TextAMoneda(U(preu)))));
        fFiles.append(f);
    }
};

}  // namespace

// --- Checks (no database) ---------------------------------------------------------------------

TEST(GravarComprovacions, InvoiceLinesSortByDeliveryNoteStablyAndTrailingEmptyRowsGo)
{
    DocProva d;
    // The notes are given as 5, 2, none, 2, so the sort has to move rows in both directions and
    // meets one repeated key and one empty key.
    for (const char* alb : {"5", "2", "", "2"})
        d.Linia(U("A") + U(alb), "1", "1", "1", alb);
    // Both rows of note 2 would otherwise read "ARTICULO A2"; renaming the later one makes a swap
    // of equal keys visible in the joined text.
    d.fFiles[3][kdcDescripcio] = U("SEGUNDO 2");
    d.fFiles.append(QMap<int, QString>());
    d.fFiles.append(QMap<int, QString>());
    // Trimming comes before sorting, as a row without a note sorts first: left in place, the two
    // empty rows would move to the top, no longer be trailing and survive.
    TreuFilesBuidesFinals(d);
    ASSERT_EQ(d.Files(), 4);
    OrdenaPerAlbara(d);
    QStringList ordre;
    for (int f = 0; f < d.Files(); ++f)
        ordre << d.Cella(kdcNumAlbara, f) + u':' + d.Cella(kdcDescripcio, f);
    EXPECT_EQ(ordre.join(u'|'), U(":ARTICULO A|2:ARTICULO A2|2:SEGUNDO 2|5:ARTICULO A5"));
    // A row of blanks counts as filled; one of nothing is removed.
    DocProva b;
    // A code of two blanks is enough to keep the row from being trimmed, yet the document still
    // counts as having no lines. The two checks answer different questions, so one cannot replace
    // the other.
    b.fFiles.append(QMap<int, QString>{{kdcCodi, U("  ")}});
    b.fFiles.append(QMap<int, QString>());
    TreuFilesBuidesFinals(b);
    EXPECT_EQ(b.Files(), 1);
    EXPECT_TRUE(DocumentSenseLinies(b));
}

TEST(GravarComprovacions, VatTypesCreditAndDueDays)
{
    DocProva quatre, tres;
    // Types 0, 1, 2 and 3 are four different types, with type 0 counted like the rest; the other
    // document repeats type 1 and so has three in four lines.
    for (const char* t : {"0", "1", "2", "3"})
        quatre.Linia(U("A"), "1", "1", t);
    for (const char* t : {"1", "1", "2", "3"})
        tres.Linia(U("A"), "1", "1", t);
    EXPECT_EQ(NombreTipusIvaEnUs(quatre), 4);
    EXPECT_EQ(NombreTipusIvaEnUs(tres), 3);

    // Limits are stored negative and compared with the risk plus the new amount. With -5000 and a
    // risk of 4000, 1000 more reaches 5000 and passes, 1000.01 exceeds it. A limit of 0 means no
    // check, even at a risk of 999999, and -1 reports the limit as exceeded even for an amount of
    // 0.
    struct Cas {
        const char* limit;
        const char* risc;
        const char* import;
        bool supera;
    } casos[] = {{"-1", "0", "0.01", true},     {"-5000", "4000", "1500", true}, {"-5000", "4000", "1000", false},
                 {"0", "999999", "5000", false}, {"-1", "0", "0", true},          {"-5000", "4000", "1000.01", true}};
    for (const Cas& c : casos) {
        tZ72Opcions o;
        // The options hold Money inside the QVariant, not text or a double, so comparisons at the
        // exact limit are not disturbed by binary rounding.
        o.fPosaValorOpcio(U("C_CRED_CON"), QVariant::fromValue(Mo(c.limit)));
        o.fPosaValorOpcio(U("C_RIESGO"), QVariant::fromValue(Mo(c.risc)));
        EXPECT_EQ(SuperaLimitCredit(o, Mo(c.import)), c.supera) << c.limit << " " << c.import;
    }
    EXPECT_EQ(DiesPrimerVenciment(U("0100000")), 0);
    EXPECT_EQ(DiesPrimerVenciment(U("0103001")), 30);
}

// --- The save on each engine -------------------------------------------------------------------

namespace {

// Fixture for the saves, run once per engine. It fills a small company with known masters and
// keeps one back end and one saver over the shared context; the tests build a document with Nou
// and Totals, pass it to Grava and then read the tables with N, D and Valor.
class Gravar : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base only returns from the base's SetUp, so it has to
        // be looked for here; otherwise the statements below would run on a company that was never
        // opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        CreaVenedorZero();
        // Counters go to 0 and the optional features off so that each test starts from the same
        // numbering and turns on only what it is about, for instance I_S_CARNIC for the levy or
        // I_PREC_ESP for the special prices.
        Executa("UPDATE KDINI SET I_PRECLI='N', I_NPRECLI=0, I_MULTIALM='N', I_DEC_PREC=2, I_S_CARNIC='N', "
                "I_AZUCAR='N', I_P_VERDE='N', I_PREC_ESP='N', I_N_ALBAR=0, I_N_PEDCLI=0, I_N_PRESUP=0, I_N_PEDIDO=0");
        // Number 0 is a real row in customers, sections and suppliers here, next to the salesman 0
        // created above, because the documents and masters below refer to number 0 where they have
        // no party or salesman of their own.
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (0, 'CONTADO', 0)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, C_SIS_FACT) "
                "VALUES (1, 'CLIENTE UNO', 0, '0103001', 0, 0, 0)");
        // Differs from customer 1 in C_SIS_FACT=2: an invoice for this customer takes a new
        // delivery note number from I_N_ALBAR for its lines without one.
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, C_SIS_FACT) "
                "VALUES (2, 'CLIENTE DOS', 0, '0103001', 0, 0, 2)");
        // Has neither payment terms nor a credit limit. It serves as the owner of imported
        // documents, whose risk must change even though the invoice is made out to customer 1.
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_RIESGO) VALUES (3, 'CLIENTE TRES', 0, 0)");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')");
        // P_ACT_PCOS tells whether purchases from the supplier update the article's purchase
        // price: 7 has it on, 8 off. The price tests buy from 7, the pending amount test from 8.
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_ACT_PCOS, P_SALD_PEN) VALUES (7, 'PROVEEDOR SIETE', 'S', 0)");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_ACT_PCOS, P_SALD_PEN) VALUES (8, 'PROVEEDOR OCHO', 'N', 0)");
        // The articles cost 1, have an empty A_UBICACIO and supplier 0, so a purchase at another
        // price visibly changes A_P_COMPRA. An article located at '00000' is treated otherwise, as
        // the price test shows.
        for (const char* a : {"X", "A", "B"})
            Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_COMPRA, A_UBICACIO, A_PROVEED) "
                    "VALUES (:c, :d, 1, 1, '', 0)",
                    {{"c", U(a)}, {"d", U("ARTICULO ") + U(a)}});
        // The context keeps its own copy of the KDINI values, so SQL that changes that table has
        // no effect on the save until this is called. Tests that update KDINI settings repeat the
        // call.
        context.RefrescaValorsTaulaINI();
        b = std::make_unique<tKDVECL_B>(context);
        // One second and one retry keep the held-row test short: a locked row makes the save give
        // up soon instead of waiting out a longer bound. The saver gets its own limit below.
        b->SegonsEsperaBloqueig = 1;
        b->ReintentsBloqueig = 1;
        b->ObraTaules();
        g = std::make_unique<tKDGravaDocument>(context, *b);
        g->SegonsEsperaBloqueig = 1;
    }
    void TearDown() override
    {
        // The saver was built on a reference to the back end, so it goes first, and both go before
        // the base closes the company they work on.
        g.reset();
        b.reset();
        // The separators are process-wide; left as they are, later tests in the same program would
        // read numbers with a decimal comma.
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }

    // A new document of the kind for a party, with its header editors.
    tKDDocumentGravar Nou(tEstatCompraVenda costat, tTipusDocument tipus, int part, qint64 numero, DocProva& d)
    {
        tKDDocumentGravar r;
        r.Costat = costat;
        r.Tipus = tipus;
        // The channel depends on both side and kind: a sales order is C1, a sales delivery note
        // C2, a sales invoice C3 and a purchase delivery note P2. Lines are stored and looked up
        // under it.
        r.Canal = kdvecl::Canal(costat, tipus);
        r.Serie = U("A");
        r.Numero = numero;
        r.Part = part;
        r.Data = QDate(2026, 3, 10);
        r.DataFCO = r.Data;
        r.ForPago = U("0103001");
        r.Usuari = U("X");
        r.Programa = U("QUORVA");
        // Fills r.Participant from the party's master, so the customer or supplier has to be in
        // the database before the document is built. A test that changes the master, such as the
        // levy one, updates it before calling Nou.
        b->SincronitzaCLI_PCL_VEN_PRO(part, costat, QString(), r.Participant);
        // The same number, series, party and date are given twice, as typed values in the document
        // and as editor text here. They must agree, so a test wanting another number passes it to
        // Nou instead of changing r.Numero afterwards.
        d.Valors = {{U("L_CANAL"), r.Canal}, {U("SERIE"), U("A")}, {U("L_NUM_DOC"), QString::number(numero)},
                    {U("CLI_PCL_PRO"), QString::number(part)}, {U("L_FECH_DOC"), U("10/03/2026")}};
        return r;
    }
    static void Totals(tKDDocumentGravar& doc, const char* total)
    {
        // Puts the whole total in VAT type 1 as gross and base alike, with no tax, so risk,
        // receipts and pending amount can be compared with one round figure. It is not worked out
        // from the lines: the caller keeps the two in step.
        doc.Acumulats.Total = Mo(total);
        doc.Acumulats.Base = Mo(total);
        doc.Acumulats.DesglosatIva[1].Suma = Mo(total);
        doc.Acumulats.DesglosatIva[1].Base = Mo(total);
    }
    qint64 N(const char* sql, const QVariantMap& p = {}) { return Valor(U(sql), p).toLongLong(); }
    // Goes through Money because the engines may return a numeric column as different variant
    // types; the conversion to double comes last.
    double D(const char* sql, const QVariantMap& p = {}) { return VariantAMoneda(Valor(U(sql), p)).toDouble(); }
    // What every failure must leave untouched.
    QString Estat()
    {
        // Joins row counts, the delivery note counter, two customers' risk, the last sale date and
        // one purchase price into one text, so a single comparison before and after shows any
        // partial write among them. A step that writes elsewhere needs its own value added here to
        // be covered.
        return QStringList{QString::number(N("SELECT COUNT(*) FROM KDLIN")), QString::number(N("SELECT COUNT(*) FROM KDFAC")),
                           QString::number(N("SELECT COUNT(*) FROM KDREV")), QString::number(N("SELECT COUNT(*) FROM KDCAJ")),
                           QString::number(N("SELECT I_N_ALBAR FROM KDINI")),
                           QString::number(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1")),
                           QString::number(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=3")),
                           Valor(U("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=1")).toString(),
                           QString::number(D("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='A'"))}
            .join(u'|');
    }
    // A trigger that refuses every insert or update of a table.
    // A trigger that refuses every insert or update of a table (only when parCamp changes, if given).
    void Trigger(const char* taula, const char* quan, const char* camp = "")
    {
        // With no column given the trigger refuses each matching statement on the table. A column
        // can only be given for updates, as the condition compares NEW with OLD, and it lets other
        // updates of the same row pass, so the failure lands on the step under test.
        const QString c = U(camp);
        if (EsMySQL()) {
            // SQLSTATE 45000 is the general state for errors raised by the user; it aborts the
            // statement and reaches the save as an ordinary database error.
            const QString signal = U("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla'");
            Executa(U("CREATE TRIGGER T_FALLA_%1 %2 ON %1 FOR EACH ROW ").arg(U(taula), U(quan)) +
                    (c.isEmpty() ? signal
                                 : U("BEGIN IF NOT (NEW.%1 <=> OLD.%1) THEN %2; END IF; END").arg(c, signal)));
        } else {
            // The exception is a database object of its own and outlives the triggers that the
            // tests drop, so a second CREATE in the same company would fail. The comparisons in
            // both dialects are null-safe: C_ULT_VEN starts as NULL, and with a plain <> the
            // change from NULL to a date would not raise anything.
            if (Valor(U("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME='E_FALLA'")).toInt() == 0)
                Executa(U("CREATE EXCEPTION E_FALLA 'falla'"));
            Executa(U("CREATE TRIGGER T_FALLA_%1 FOR %1 %2 AS BEGIN ").arg(U(taula), U(quan)) +
                    (c.isEmpty() ? U("EXCEPTION E_FALLA;")
                                 : U("IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN EXCEPTION E_FALLA;").arg(c)) +
                    U(" END"));
        }
    }

    std::unique_ptr<tKDVECL_B> b;
    std::unique_ptr<tKDGravaDocument> g;
};

}  // namespace

TEST_P(Gravar, NewSalesInvoiceStoresLinesHeaderRowReceiptsAndRisk)
{
    DocProva d;
    d.Linia(U("A"), "2", "50");
    d.Linia(U("B"), "1", "21");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 1, 15, d);
    // 2 x 50 + 1 x 21 = 121, the figure that has to come back from the invoice row, the receipts
    // and the customer's risk.
    Totals(doc, "121");
    // The one test object plays all three document roles that Grava asks for, so the grid and the
    // header editors it reads are those of d.
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    // The lines lie under channel C3 but the invoice row under C; queries that join the two have
    // to allow for that.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=15"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=15"), 1);
    EXPECT_DOUBLE_EQ(D("SELECT F_TOTAL FROM KDFAC WHERE F_NUM_FAC=15"), 121);
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=15"), 121);
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_NUM_FAC=15"), 121);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), 121);
    EXPECT_EQ(Valor(U("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=1")).toDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(r.RebutsRefets);

    // Saved again unchanged: one set of receipts, the same risk.
    doc.Nou = false;
    // What the loaded document already added to the risk is handed over as a negative, and the
    // save adds the new total on top: 121 - 121 + 121 leaves 121. Without this entry, saving again
    // would count the invoice twice.
    doc.AcumRisc.AddRisc(1, -Mo("121"));
    // Makes the current header values the ones the document was loaded with, so the save sees an
    // existing invoice whose header has not changed.
    d.Carregats = d.Valors;
    tKDResultatGravar r2 = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r2.Gravat) << r2.Error.toStdString();
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_NUM_FAC=15"), 121);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), 121);
    // A changed total re-makes the receipts and the risk follows.
    d.Linia(U("X"), "1", "79");
    // The new line brings 121 + 79 = 200. The -121 given above is still in the document, so the
    // risk goes 121 - 121 + 200 = 200.
    Totals(doc, "200");
    r2 = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r2.Gravat) << r2.Error.toStdString();
    EXPECT_TRUE(r2.RebutsRefets);
    // Three lines, not five: saving again replaces the stored lines instead of adding to them.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=15"), 3);
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_NUM_FAC=15"), 200);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), 200);
    EXPECT_DOUBLE_EQ(D("SELECT F_TOTAL FROM KDFAC WHERE F_NUM_FAC=15"), 200);
    // What is owed follows the receipts made again.
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=15"), 200);
}

TEST_P(Gravar, NumbersOfNewDocumentsAndTheKeyClash)
{
    // Invoice 20 is taken, so the save moves to 21. Number 999999 is taken and the next would need
    // seven digits, so the series is full. Order 5 is taken under internal number 1, so the new
    // one becomes 6 under internal number 2. The purchase note keeps its own number 3 while its
    // internal number, having reached 999999, starts again at 1.
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        int part;
        qint64 numero;
        const char* prepara;     // lines stored before
        bool automatica;
        qint64 numeroEsperat;    // the document number stored (L_NUM_ALB for orders)
        qint64 internEsperat;    // L_NUM_DOC
        bool plena;
    } casos[] = {
        {"clash moves up", eVenda, eFactura, 1, 20, "C3:20", false, 21, 21, false},
        {"seven digits: full", eVenda, eFactura, 1, 999999, "C3:999999", false, 0, 0, true},
        {"order number taken as L_NUM_ALB", eVenda, eComanda, 1, 5, "C1:1:5", true, 6, 2, false},
        {"P2 at 999999 wraps", eCompra, eAlbara, 7, 3, "P2:999999", false, 3, 1, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Empties only the lines; invoice rows of earlier cases stay, which is why the full-series
        // case compares with a state read after its own preparation.
        Executa("DELETE FROM KDLIN");
        // The text is channel, stored L_NUM_DOC and, optionally, L_NUM_ALB; left out, the last
        // takes the value of the second, so "P2:999999" gives 999999 for both.
        const QStringList p = U(c.prepara).split(u':');
        // The row already there holds article X and the new document article A, so the counts
        // below can tell them apart even if both landed on one number.
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_CODIGO) VALUES (:c, 'A', :n, 1, :a, 'X')",
                {{"c", p[0]}, {"n", p[1].toLongLong()}, {"a", p.value(2, p[1]).toLongLong()}});
        const QString abans = Estat();
        DocProva d;
        d.Linia(U("A"), "1", "10");
        if (c.tipus != eFactura)
            d.TreuColumna(kdcNumAlbara);  // only invoices show the delivery note of each line
        tKDDocumentGravar doc = Nou(c.costat, c.tipus, c.part, c.numero, d);
        // The order case depends on this: its number was proposed by the program and not typed,
        // and the save moves it from 5 to 6.
        doc.NumeracioAutomatica = c.automatica;
        Totals(doc, "10");
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        EXPECT_EQ(r.SeriePlena, c.plena);
        // A full series is reported through its own flag, and nothing may have been written before
        // it was found out.
        if (c.plena) {
            EXPECT_FALSE(r.Gravat);
            EXPECT_EQ(Estat(), abans);
            continue;
        }
        ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
        // Orders and purchase notes have two numbers, so the row is looked up by the internal one
        // and then the document number is read from L_NUM_ALB. For an invoice both are the same,
        // and the result's Numero tells the window which one was used in the end.
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:n AND L_CODIGO='A'",
                    {{"c", doc.Canal}, {"n", c.internEsperat}}),
                  1);
        if (c.tipus != eFactura) {
            EXPECT_EQ(N("SELECT L_NUM_ALB FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:n AND L_CODIGO='A'",
                        {{"c", doc.Canal}, {"n", c.internEsperat}}),
                      c.numeroEsperat);
        } else {
            EXPECT_EQ(r.Numero, c.numeroEsperat);
        }
    }
}

// The window's grid has the number and date of origin columns on every kind: left empty on an
// order or a delivery note they must not blank the header's shown number and date.
TEST_P(Gravar, EmptyOriginColumnsKeepTheHeadersNumberAndDate)
{
    // A sales note is stored under its own number, 4, while the order and the purchase note take
    // an internal one: purchase note 501 is L_NUM_DOC 1. The shown number has to be in L_NUM_ALB
    // in all three.
    struct Cas {
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        int part;
        qint64 numero;
        qint64 intern;  // L_NUM_DOC
    } casos[] = {{eVenda, eComanda, 1, 1, 1}, {eVenda, eAlbara, 1, 4, 4}, {eCompra, eAlbara, 7, 501, 1}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(kdvecl::Canal(c.costat, c.tipus).toStdString());
        // Each case expects its internal number to be counted from an empty table.
        Executa("DELETE FROM KDLIN");
        DocProva d;
        // Adds the date column but no line fills it, and the note column stays in too with empty
        // text. Both are therefore bound to a KDLIN column that the header also supplies, which is
        // the conflict being tested.
        d.fCols.append({kdcDataLinia, U("L_FECH_DOC")});
        d.Linia(U("A"), "1", "10");
        tKDDocumentGravar doc = Nou(c.costat, c.tipus, c.part, c.numero, d);
        Totals(doc, "10");
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
        const QVariantMap p{{"c", doc.Canal}, {"n", c.intern}};
        EXPECT_EQ(N("SELECT L_NUM_ALB FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:n AND L_CODIGO='A'", p), c.numero);
        EXPECT_EQ(Valor(U("SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:n AND L_CODIGO='A'"), p).toDate(),
                  QDate(2026, 3, 10));
    }
}

TEST_P(Gravar, InvoicingSystemTwoTakesOneDeliveryNoteNumberInsideTheSave)
{
    Executa("UPDATE KDINI SET I_N_ALBAR=41");
    // Makes the context see the 41 just written. The save still has to leave the new value in the
    // table itself, which is what is read back below.
    context.RefrescaValorsTaulaINI();
    DocProva d;
    d.Linia(U("A"), "1", "10");
    // Only this line has a note, 7, and must keep it. The two lines around it share one new
    // number, 41 + 1 = 42, so the counter moves by one per invoice and not per line.
    d.Linia(U("B"), "1", "10", "1", "7");
    d.Linia(U("X"), "1", "10");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 2, 30, d);
    Totals(doc, "30");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 42);
    // The number is also returned, so the caller can learn it without reading the lines again.
    EXPECT_EQ(r.AlbaraFact2, 42);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=30 AND L_NUM_ALB=42"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=30 AND L_NUM_ALB=7"), 1);
}

TEST_P(Gravar, CashInvoiceWritesItsCashEntryAndAdvancesAreBooked)
{
    // The collection methods are a master of their own and the fixture does not fill it; this adds
    // the method EF for the collected receipt.
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'EFECTIVO')");
    DocProva d;
    d.Linia(U("A"), "1", "100");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 1, 40, d);
    // These terms fall due on day 0, and the whole total is given as collected: 100 - 100 leaves
    // nothing pending, the receipt counts as collected for 100 and the customer's risk does not
    // move.
    doc.ForPago = U("0100000");
    Totals(doc, "100");
    doc.ImprCobr = Mo("100");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=40"), 0);
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_COB) FROM KDREV WHERE R_NUM_FAC=40"), 100);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), 0);
}

TEST_P(Gravar, AFailureAtEachStepLeavesEveryTableAsItWas)
{
    // One row per step of the save: the table and statement that will fail, the column if only its
    // change should fail, the document that reaches that step, and the step the result must name.
    // Two rows break KDCLI and two KDINI, told apart by the column or the document, since several
    // steps may write one table.
    struct Cas {
        const char* taula;
        const char* quan;
        const char* camp;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        int part;
        tKDPasGravar pas;
    } casos[] = {
        {"KDLIN", "BEFORE INSERT", "", eVenda, eFactura, 1, tKDPasGravar::Linies},
        {"KDFAC", "BEFORE INSERT", "", eVenda, eFactura, 1, tKDPasGravar::Factura},
        {"KDREV", "BEFORE INSERT", "", eVenda, eFactura, 1, tKDPasGravar::Rebuts},
        {"KDCLI", "BEFORE UPDATE", "C_ULT_VEN", eVenda, eFactura, 1, tKDPasGravar::Estadistiques},
        {"KDCLI", "BEFORE UPDATE", "C_RIESGO", eVenda, eAlbara, 1, tKDPasGravar::Estadistiques},
        {"KDART", "BEFORE UPDATE", "A_P_COMPRA", eCompra, eAlbara, 7, tKDPasGravar::PreusCompra},
        {"KDINI", "BEFORE UPDATE", "I_N_ALBAR", eVenda, eFactura, 2, tKDPasGravar::AlbaraSistema2},
        {"KDINI", "BEFORE UPDATE", "I_N_ALBAR", eVenda, eAlbara, 1, tKDPasGravar::Comptadors},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.taula) + " " + c.camp + " " + std::to_string(int(c.tipus)));
        // Taken before the trigger exists, so what follows compares against a state no part of the
        // save has touched.
        const QString abans = Estat();
        Trigger(c.taula, c.quan, c.camp);
        DocProva d;
        // Article A is bought at 50 while its master says 1; the KDART case needs that difference,
        // as its trigger fires only if the price really changes.
        d.Linia(U("A"), "2", "50");
        d.Linia(U("B"), "1", "21");
        tKDDocumentGravar doc = Nou(c.costat, c.tipus, c.part, 50, d);
        Totals(doc, "121");
        // A copy by value: if the save sorts, trims or numbers rows in the user's grid before
        // failing, the comparison below shows it.
        const auto grid = d.fFiles;
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        EXPECT_FALSE(r.Gravat);
        // The step is what the user is told about, so it is checked apart from the failure itself;
        // the names are printed to make a mismatch readable.
        EXPECT_EQ(r.Pas, c.pas) << NomPasGravar(r.Pas).toStdString() << " " << r.Error.toStdString();
        EXPECT_FALSE(r.Error.isEmpty());
        // The trigger goes even though the save failed, because the second save below has to pass
        // through the same step.
        Executa(U("DROP TRIGGER T_FALLA_%1").arg(U(c.taula)));
        EXPECT_EQ(Estat(), abans);
        EXPECT_EQ(d.fFiles, grid);
        // The same document saves once the fault is gone.
        const tKDResultatGravar r2 = g->Grava(doc, d, d, d);
        EXPECT_TRUE(r2.Gravat) << r2.Error.toStdString();
        // The second save did store document 50. The tables, the risk, the last sale, the price
        // and the counter go back to their first values, so the next case can use number 50 again
        // and its triggered column changes once more.
        Executa("DELETE FROM KDLIN");
        Executa("DELETE FROM KDREV");
        Executa("DELETE FROM KDFAC");
        Executa("UPDATE KDCLI SET C_RIESGO=0, C_ULT_VEN=NULL");
        Executa("UPDATE KDART SET A_P_COMPRA=1");
        Executa("UPDATE KDINI SET I_N_ALBAR=0");
    }
}

TEST_P(Gravar, ARowHeldByAnotherWorkstationPastTheBoundStopsTheSaveWithNothingStored)
{
    // A separate connection stands for the other workstation: locks taken in a transaction of the
    // same connection would not show the conflict reliably.
    dal::Connection altre;
    altre.Params() = Empresa().Params();
    ASSERT_TRUE(altre.Open()) << altre.LastError().message.toStdString();
    dal::Transaction t(altre);
    ASSERT_TRUE(t.Start());
    // Setting the column to itself leaves the value alone but takes the row's lock, which is held
    // until t ends.
    ASSERT_TRUE(altre.ExecSQL(U("UPDATE KDCLI SET C_RIESGO=C_RIESGO WHERE C_NUMERO=1"), {}, &t));
    // Plain reads are not blocked by the other transaction's lock on either engine, so the state
    // can be read while the row is held.
    const QString abans = Estat();
    DocProva d;
    d.Linia(U("A"), "1", "10");
    tKDDocumentGravar doc = Nou(eVenda, eAlbara, 1, 9, d);
    Totals(doc, "10");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    EXPECT_FALSE(r.Gravat);
    // Firebird meets the row at the risk; MariaDB already when a line checks its customer key.
    EXPECT_TRUE(r.Pas == tKDPasGravar::Estadistiques || (EsMySQL() && r.Pas == tKDPasGravar::Linies))
        << NomPasGravar(r.Pas).toStdString();
    // Releases the row before the last comparison. Its own update changed no value, so a
    // difference found there can only come from the save.
    t.Rollback();
    EXPECT_EQ(Estat(), abans);
}

TEST_P(Gravar, ImportedRiskGoesToEachDocumentsOwnCustomer)
{
    DocProva d;
    d.Linia(U("A"), "1", "100");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 1, 60, d);
    Totals(doc, "100");
    // Customer 1 enters with zero and customer 3 with the 40 its imported note had added. After
    // the save 3 goes from 40 to 0 and 1 carries the full 100, so the risk moves with the debt and
    // is neither lost nor charged twice.
    doc.AcumRisc.AddRisc(1, Money());
    doc.AcumRisc.AddRisc(3, -Mo("40"));
    Executa("UPDATE KDCLI SET C_RIESGO=40 WHERE C_NUMERO=3");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=3"), 0);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), 100);
}

TEST_P(Gravar, MissingMastersAreCreatedOnlyWhenTheUserAgrees)
{
    // Refusing comes first: it must leave both articles missing, otherwise the accepting round
    // would have nothing to ask about.
    for (bool accepta : {false, true}) {
        SCOPED_TRACE(accepta);
        DocProva d;
        d.Linia(U("NOU1"), "1", "10");
        d.Linia(U("NOU2"), "1", "10");
        tKDDocumentGravar doc = Nou(eVenda, eAlbara, 1, 70, d);
        Totals(doc, "20");
        int preguntes = 0;
        QStringList llista;
        // Refers to locals of this round, so it is set anew in each one. One call brings both
        // missing articles; asking once per article would make preguntes 2.
        g->OnConfirmaMestres = [&](const QStringList& m) {
            ++preguntes;
            llista = m;
            return accepta;
        };
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        EXPECT_EQ(preguntes, 1);
        EXPECT_EQ(llista, QStringList({U("Artículo NOU1"), U("Artículo NOU2")}));
        EXPECT_EQ(r.Gravat, accepta) << r.Error.toStdString();
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDART WHERE A_CODIGO LIKE 'NOU%'"), accepta ? 2 : 0);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=70"), accepta ? 2 : 0);
        // After a refusal the result still lists what was missing, so the caller can point at it;
        // once created, nothing is left to report.
        EXPECT_EQ(r.MestresInexistents.size(), accepta ? 0 : 2);
    }
}

TEST_P(Gravar, PurchasePricesFollowTheLines)
{
    Executa("UPDATE KDINI SET I_DEC_PREC=2");
    Executa("INSERT INTO KDART (A_CODIGO, A_P_COMPRA, A_UBICACIO, A_PROVEED, A_REF_PROV) VALUES ('SC', 1, '00000', 0, '')");
    // Its usual supplier is 8 but the document below buys from 7. This is the article whose
    // treatment depends on I_PREC_ESP.
    Executa("INSERT INTO KDART (A_CODIGO, A_P_COMPRA, A_UBICACIO, A_PROVEED, A_REF_PROV) VALUES ('ALTRE', 1, '', 8, 'R-8')");
    context.RefrescaValorsTaulaINI();
    for (bool especials : {false, true}) {
        SCOPED_TRACE(especials);
        // With the setting off, the price from another supplier goes to the article itself. With
        // it on, the article keeps 1 and the price is kept in KDAPE for that supplier.
        Executa(U("UPDATE KDINI SET I_PREC_ESP='%1'").arg(especials ? U("S") : U("N")));
        Executa("UPDATE KDART SET A_P_COMPRA=1");
        Executa("DELETE FROM KDAPE");
        Executa("DELETE FROM KDLIN");
        context.RefrescaValorsTaulaINI();
        DocProva d;
        d.Linia(U("A"), "1", "10,00", "1", "", "10");   // 10 - 10 % - 5 % = 8.55
        d.Linia(U("B"), "1", "3");
        d.Linia(U("B"), "1", "4");                      // the last line of an article wins
        d.Linia(U("SC"), "1", "9");                     // no stock control: untouched
        d.Linia(U("ALTRE"), "1", "6", "1", "", "2");    // usual supplier another one: 6 - 2 % - 5 % = 5.59
        tKDDocumentGravar doc = Nou(eCompra, eAlbara, 7, 80, d);
        doc.Dto = Mo("5");
        Totals(doc, "30");
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
        EXPECT_DOUBLE_EQ(D("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='A'"), 8.55);
        EXPECT_DOUBLE_EQ(D("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='B'"), 3.80);
        EXPECT_DOUBLE_EQ(D("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='SC'"), 1);
        EXPECT_DOUBLE_EQ(D("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='ALTRE'"), especials ? 1 : 5.59);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='ALTRE' AND Q_NUM_PRO=7"), especials ? 1 : 0);
        // The supplier's own row keeps the price and the line discount apart, 6 and 2, without the
        // document's 5 %, and takes over the reference R-8 from the article.
        if (especials) {
            EXPECT_DOUBLE_EQ(D("SELECT Q_PRECIO FROM KDAPE WHERE Q_CODIGO='ALTRE'"), 6);
            EXPECT_DOUBLE_EQ(D("SELECT Q_DTO FROM KDAPE WHERE Q_CODIGO='ALTRE'"), 2);
            EXPECT_EQ(Valor(U("SELECT Q_REF_PROV FROM KDAPE WHERE Q_CODIGO='ALTRE'")).toString().trimmed(), U("R-8"));
        }
    }
    // A supplier that does not ask for it changes nothing; 250 articles go in three batches.
    Executa("UPDATE KDINI SET I_PREC_ESP='N'");
    context.RefrescaValorsTaulaINI();
    DocProva molts;
    for (int i = 0; i < 250; ++i) {
        // Padding to three digits gives M000 to M249, one distinct code per article, all matched
        // by the M% pattern used to count them.
        const QString c = U("M%1").arg(i, 3, 10, QChar(u'0'));
        Executa("INSERT INTO KDART (A_CODIGO, A_P_COMPRA, A_UBICACIO, A_PROVEED) VALUES (:c, 1, '', 0)", {{"c", c}});
        molts.Linia(c, "1", "2");
    }
    dal::Transaction t(Empresa());
    ASSERT_TRUE(t.Start());
    // Called directly, outside a save, to see how many statements were sent. It writes in the
    // caller's transaction, so nothing is stored until the commit that follows.
    const tKDPreusCompraEnviats e = ActualitzaPreusCompra(context, t, molts, eAlbara, 7, Money());
    ASSERT_TRUE(t.Commit());
    EXPECT_EQ(e.LotsKDART, 3);
    EXPECT_EQ(e.ArticlesKDART, 250);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDART WHERE A_CODIGO LIKE 'M%' AND A_P_COMPRA=2"), 250);
    // Zero prices on an order change nothing.
    DocProva comanda;
    // The same zero-price line is tried as an order, which sends no batch, and as a delivery note,
    // which sends one: a free delivery does set the price to 0. The rollback keeps article A from
    // staying at 0.
    comanda.Linia(U("A"), "1", "0");
    dal::Transaction t2(Empresa());
    ASSERT_TRUE(t2.Start());
    EXPECT_EQ(ActualitzaPreusCompra(context, t2, comanda, eComanda, 7, Money()).LotsKDART, 0);
    EXPECT_EQ(ActualitzaPreusCompra(context, t2, comanda, eAlbara, 7, Money()).LotsKDART, 1);
    t2.Rollback();
}

TEST_P(Gravar, ALevyCustomersDocumentSavesWithItsLevyBlockInsideTheSave)
{
    // The levy needs both the company setting and the customer's own mark. The customer is changed
    // before Nou reads its master into the document.
    Executa("UPDATE KDINI SET I_S_CARNIC='S'");
    Executa("UPDATE KDCLI SET C_IMPU_ESP='S' WHERE C_NUMERO=1");
    context.RefrescaValorsTaulaINI();
    DocProva d;
    d.Linia(U("A"), "2", "10");
    d.TreuColumna(kdcNumAlbara);
    tKDDocumentGravar doc = Nou(eVenda, eAlbara, 1, 12, d);
    Totals(doc, "20");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << NomPasGravar(r.Pas).toStdString() << ": " << r.Error.toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12 AND L_CODIGO='A'"), 1);
    // The save itself leaves the levy article CER in KDART; the fixture does not insert it, and no
    // confirmation callback is set, so it is not put to the user as a missing master.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CER'"), 1);
}

TEST(CapiPeuFactura, VatBandsInTheOrderOfTheTypes)
{
    // The invoice has three bands for five line types. Gross 50 in type 0 and 100 in type 1 gives
    // 21 % in the first band and the zero rate after it. The surcharge of 5.2 needs class R and a
    // customer number that is not negative: the same amounts for customer -1 leave it at 0.
    struct Cas {
        const char* nom;
        std::array<const char*, 5> suma;  // gross of types 0..4
        const char* clau;
        int client;
        std::array<const char*, 3> tipus;  // rate of each band ("" zero)
        std::array<const char*, 3> recarrec;
    } casos[] = {
        {"types 1 and 0", {"50", "100", "", "", ""}, "", 1, {"21", "0", "0"}, {"0", "0", "0"}},
        {"type 4 only", {"", "", "", "", "30"}, "", 1, {"0", "0", "0"}, {"0", "0", "0"}},
        {"surcharge for class R", {"", "100", "", "", ""}, "R", 1, {"21", "0", "0"}, {"5.2", "0", "0"}},
        {"no surcharge for a negative customer", {"", "100", "", "", ""}, "R", -1, {"21", "0", "0"}, {"0", "0", "0"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDCapiPeuFactura d;
        // The order matters: three VAT rates, then the surcharge of each in the same order, so 21
        // goes with 5.2, 10 with 1.4 and 4 with 0.5. The last place is left at zero.
        d.NIvas = {Mo("21"), Mo("10"), Mo("4"), Mo("5.2"), Mo("1.4"), Mo("0.5"), Money()};
        d.ClauIvaActual = U(c.clau);
        d.NCliPro = c.client;
        for (int t = 0; t < 5; ++t) {
            d.Acumulats.DesglosatIva[size_t(t)].Suma = Mo(c.suma[size_t(t)]);
            d.Acumulats.DesglosatIva[size_t(t)].Base = Mo(c.suma[size_t(t)]);
        }
        // Type 4 gets its amount as tax too. When it is the only type, the first band shows a base
        // of 0 and a tax of 30: the amount is carried as VAT alone, with no rate.
        d.Acumulats.DesglosatIva[4].ImpIva = Mo(c.suma[4]);
        const auto b = DonaBandesIvaFactura(d);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b[size_t(i)].TIva, Mo(c.tipus[size_t(i)])) << i;
            EXPECT_EQ(b[size_t(i)].TRe, Mo(c.recarrec[size_t(i)])) << i;
        }
        // Converted before comparing, because comparing the two char pointers directly would test
        // addresses and not text.
        if (U(c.nom) == U("type 4 only")) {
            EXPECT_EQ(b[0].Base, Money());
            EXPECT_EQ(b[0].ImpIva, Mo("30"));
        }
    }
}

TEST_P(Gravar, InvoiceRowPendingAmountDepartmentsAndLimits)
{
    Executa("UPDATE KDINI SET I_DEC_MON=2");
    context.RefrescaValorsTaulaINI();
    // Each invoice starts from a total of 100, an advance of 30 and 20 collected, so the cases
    // below differ only in the fields they set and in their number.
    auto dades = [](int numero) {
        tKDCapiPeuFactura c;
        c.EstatCompraVenda = eVenda;
        c.NumFAC = numero;
        c.Serie = U("A");
        c.DataFAC = QDate(2026, 3, 10);
        c.NCliPro = 1;
        c.Venedor = 0;
        c.Acumulats.Total = Mo("100");
        c.ImporteAnticiposUsado = Mo("30");
        c.ImporteCobrado = Mo("20");
        return c;
    };
    // Pending is 100 - 30 - 20 = 50. The department amount loses the 10 % discount and is stored
    // as 111.10, bank 7 is stored as 700, and a commission too large for its column is held at
    // 99999999.99 instead of making the insert fail.
    tKDCapiPeuFactura nova = dades(1);
    nova.Banc = 7;
    nova.DTO = Mo("10");
    nova.Explotacio[1] = Mo("123.45");
    nova.Comissio = Mo("123456789");
    GravaCapiPeuFactura(nova, nullptr, false);
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=1"), 50);
    EXPECT_DOUBLE_EQ(D("SELECT F_IMP_DEP1 FROM KDFAC WHERE F_NUM_FAC=1"), 111.10);
    EXPECT_EQ(N("SELECT F_REM_BCO FROM KDFAC WHERE F_NUM_FAC=1"), 700);
    EXPECT_DOUBLE_EQ(D("SELECT F_IMP_COMI FROM KDFAC WHERE F_NUM_FAC=1"), 99999999.99);
    tKDCapiPeuFactura diferida = dades(2);
    // A deferred invoice ignores the advance and the collected amount: all 100 remain pending.
    diferida.EsDiferit = true;
    GravaCapiPeuFactura(diferida, nullptr, false);
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=2"), 100);
    // Saved again with no receipts of its own: the pending amount is the total again.
    tKDCapiPeuFactura canviada = dades(1);
    // As an existing invoice, row 1 is updated and the 50 from before does not stay. With no
    // receipts stored for it the pending amount is the total, 100, not the total less advance and
    // collection.
    canviada.Nou = false;
    GravaCapiPeuFactura(canviada, nullptr, false);
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=1"), 100);
}

TEST_P(Gravar, PurchaseInvoicePendingAmountComesFromItsOwnReceipts)
{
    DocProva d;
    d.Linia(U("A"), "1", "100");
    tKDDocumentGravar doc = Nou(eCompra, eFactura, 8, 90, d);
    // The supplier's own invoice number is text and separate from 90, the number the company gives
    // it and under which its receipts are found.
    doc.NumeroFCO = U("F-1");
    Totals(doc, "100");
    ASSERT_TRUE(g->Grava(doc, d, d, d).Gravat);
    // Purchase receipts are in KDREC, sales receipts in KDREV, so the invoice's side decides which
    // table its pending amount is read from. The supplier's balance rises by the total, as the
    // risk does for a customer.
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_REC) FROM KDREC WHERE R_NUM_FAC=90"), 100);
    EXPECT_DOUBLE_EQ(D("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=8"), 100);
    // A sales receipt of the same series and number is not this invoice's: with its own receipts
    // deleted the pending amount goes back to the total.
    Executa("UPDATE KDFAC SET F_PEN_COBR=0 WHERE F_CANAL='P'");
    // With the pending amount forced to 0 just above and no receipts left, the 100 found at the
    // end can only have been worked out again by the next call.
    Executa("DELETE FROM KDREC");
    tKDCapiPeuFactura c;
    c.EstatCompraVenda = eCompra;
    c.Nou = false;
    c.NumFAC = 90;
    c.Serie = U("A");
    c.DataFAC = doc.Data;
    c.NCliPro = 8;
    c.Acumulats = doc.Acumulats;
    GravaCapiPeuFactura(c, nullptr, false);
    EXPECT_DOUBLE_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL='P' AND F_NUM_FAC=90"), 100);
}

TEST_P(Gravar, TheRecordOfImportedLinesGoesWithTheSavesCommitOnly)
{
    // An origin delivery note's line recorded as taken by this window.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
            "L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
            "('C2','A',77,1,1,0,0,'0103001',0,'LINEA',' ',1,0,1,5,0,0,0,'X')");
    // The table of imported lines has to exist before a record object is used on it. The window
    // number made next keeps the records of two windows of one user apart.
    tKDTaulaImportades::AsseguraTaula(context);
    tKDTaulaImportades taula(context, U("X"), tKDTaulaImportades::NouIdFinestra());
    {
        dal::Transaction t(Empresa());
        ASSERT_TRUE(t.Start());
        // Identifies the taken line by channel, series, document number and line number. It is
        // committed on its own, before the save, as importing happens earlier than saving.
        taula.Registra(t, {{U("C2"), U("A"), 77, 1}});
        ASSERT_TRUE(t.Commit());
    }
    ASSERT_EQ(taula.Nombre(), 1);
    // A save that fails keeps the record (the lines can still be given back).
    Trigger("KDFAC", "BEFORE INSERT");
    DocProva d;
    d.Linia(U("A"), "1", "10");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 1, 60, d);
    // The document holds only a pointer, so the record object must outlive each Grava call. The
    // save clears it inside its own transaction: the failure at KDFAC brings the record back, and
    // only the commit of the second try removes it.
    doc.Importades = &taula;
    Totals(doc, "10");
    EXPECT_FALSE(g->Grava(doc, d, d, d).Gravat);
    EXPECT_EQ(taula.Nombre(), 1);
    Executa("DROP TRIGGER T_FALLA_KDFAC");
    const tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_EQ(taula.Nombre(), 0);
}

TEST_P(Gravar, SavedAgainTheLinesKeepTheirUserFieldValuesAndTheRecordOfImportedLinesGoes)
{
    // A user field on the lines, as the extra-field designer leaves it.
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    // Loads the extra-field definitions into the context's table list; the index and the pointer
    // are checked right after because the import writes through them.
    CarregaCampsExtraTaules(context);
    const int n = context.QuinaTaulaEs(U("KDLIN"));
    ASSERT_GE(n, 0);
    ASSERT_NE(context.Taules[size_t(n)].cExtraControls, nullptr);
    // Adds a text field LOTE of length 10 to KDLIN. It has to come before any SQL below that names
    // the column.
    const tZ72ResultatCampsExtra camps = ImportaCampsExtra(
        *context.Taules[size_t(n)].cExtraControls,
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>LOTE</nombre>"
        "<tipo>A</tipo><longitud>10</longitud></defcampo></estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x>"
        "<y>10</y><campo>LOTE</campo></editor></hoja></c_extra>",
        &context);
    ASSERT_TRUE(camps.Correcte()) << camps.Error.toStdString();
    // Reads each stored line of invoice 62 as note:value. The ORDER BY fixes the order, so the
    // whole result can be compared as one text; the values are trimmed because a fixed-width
    // column may come back padded.
    auto lots = [&] {
        QStringList r;
        dal::Query q(Empresa(), U("SELECT L_NUM_ALB, LOTE FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=62 "
                                  "ORDER BY L_NUM_ALB, L_LINEA"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                r << q.Value(0).toString() + u':' + q.Value(1).toString().trimmed();
        q.Close();
        return r.join(u'|');
    };
    // An invoice of two delivery notes' lines, saved with the values they brought, while a line
    // it took from a note is recorded as imported.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
            "L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO,LOTE) VALUES "
            "('C2','A',82,1,1,0,0,'0103001',0,'LINEA',' ',1,0,1,5,0,0,0,'X','L82')");
    // Called after LOTE was added, so the table of imported lines has to have the user's field
    // too. The check on KDLIM below shows that the value L82 was copied with the line.
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    tKDTaulaImportades taula(context, U("X"), tKDTaulaImportades::NouIdFinestra());
    {
        dal::Transaction t(Empresa());
        ASSERT_TRUE(t.Start());
        taula.Registra(t, {{U("C2"), U("A"), 82, 1, true}});
        ASSERT_TRUE(t.Commit());
    }
    EXPECT_EQ(Valor(U("SELECT LOTE FROM KDLIM")).toString().trimmed(), U("L82"));
    DocProva d;
    d.Linia(U("A"), "1", "10", "1", "80");
    d.Linia(U("B"), "1", "10", "1", "81");
    tKDDocumentGravar doc = Nou(eVenda, eFactura, 1, 62, d);
    doc.Importades = &taula;
    // Values are keyed by delivery note number, not by row: each line gets those of the note in
    // its own cell, so they stay right when the save sorts the lines by note.
    doc.CampsExtra = {{80, {{U("LOTE"), U("L80")}}}, {81, {{U("LOTE"), U("L81")}}}};
    Totals(doc, "20");
    tKDResultatGravar r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_EQ(lots(), U("80:L80|81:L81"));
    EXPECT_EQ(taula.Nombre(), 0);

    // Saved again, with a line more of note 80 and no values of its own: every line keeps the
    // value of its note.
    doc.Nou = false;
    // With no values given, the save has to take them from the lines it is about to replace.
    // Reading them after the old lines are deleted would lose them.
    doc.CampsExtra.clear();
    doc.AcumRisc.AddRisc(1, -Mo("20"));
    d.Carregats = d.Valors;
    // This line is new and has no stored row of its own, yet it gets L80 because another line of
    // note 80 had it.
    d.Linia(U("X"), "1", "5", "1", "80");
    Totals(doc, "25");
    r = g->Grava(doc, d, d, d);
    ASSERT_TRUE(r.Gravat) << r.Error.toStdString();
    EXPECT_EQ(lots(), U("80:L80|80:L80|81:L81"));
    EXPECT_EQ(taula.Nombre(), 0);
}

// GoogleTest runs a TEST_P only for suites that are instantiated. The two-workstation fixture
// derives from this one but is a suite of its own, so it has its own instantiation at the end.
EMPRESA_PROVA_MOTORS(Gravar);

// --- VAT rate changes ----------------------------------------------------------------------------

class CanviIva : public EmpresaProva {};

TEST_P(CanviIva, RatesOfTheOtherSideOfAChangeAreAskedAboutAndSwapped)
{
    // Fills the rates from the left and leaves the rest at zero, so a case may name three rates or
    // all six.
    auto ivas = [](std::initializer_list<const char*> v) {
        tKDPercentatgesIVA r{};
        int i = 0;
        for (const char* s : v)
            r[size_t(i++)] = Mo(s);
        return r;
    };
    // A date of June 2010 with 18 % goes back to 16 % while 4 and 7 stay; a date of September 2012
    // with 18 and 8 moves to 21 and 10, and the surcharges follow, 4 to 5.2 and 1 to 1.4. Only the
    // main rates that change are named in the question. Rates already right for the date give
    // false and no question.
    struct Cas {
        const char* exercici;
        bool v2012;
        QDate data;
        tKDPercentatgesIVA abans, despres;
        bool resultat;
        QStringList pregunta;  // empty: none asked
    } casos[] = {
        {"2011", false, QDate(2011, 1, 1), ivas({"18", "8", "4"}), ivas({"18", "8", "4"}), false, {}},
        {"2010", false, QDate(2010, 6, 30), ivas({"18", "4", "7"}), ivas({"16", "4", "7"}), true,
         {U("18%"), U("30/06/10"), U("16%")}},
        {"2012", true, QDate(2012, 9, 1), ivas({"18", "8", "4", "4", "1", "0.5"}),
         ivas({"21", "10", "4", "5.2", "1.4", "0.5"}), true, {U("18%, 8%"), U("01/09/12"), U("21%, 10%")}},
        {"2012", true, QDate(2012, 9, 1), ivas({"21", "10", "4", "5.2", "1.4", "0.5"}),
         ivas({"21", "10", "4", "5.2", "1.4", "0.5"}), false, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.exercici);
        // The year is set along with the invoice date in each case, and put back to 2026 at the
        // end.
        context.SetExercici(U(c.exercici));
        QStringList preguntat;
        tKDCanviIvaDialeg dialeg;
        dialeg.OnPregunta = [&](int t, const QStringList& a) {
            EXPECT_EQ(t, 39201);
            preguntat = a;
            return true;
        };
        // The function changes the rates in place, so it gets a copy and the case's own values
        // stay for the runs below.
        tKDPercentatgesIVA n = c.abans;
        const bool r = c.v2012 ? CanviIVA2012_AdaptaIvaFacturaSiCal(n, c.data, tIVAMissatge_Factura, dialeg, &context)
                               : CanviIVA2010_AdaptaIvaFacturaSiCal(n, c.data, tIVAMissatge_Factura, dialeg, &context);
        EXPECT_EQ(r, c.resultat);
        EXPECT_EQ(n, c.despres);
        EXPECT_EQ(preguntat, c.pregunta);
        // Told only, or silent: true, rates unchanged.
        for (tIVAMissatge m : {tIVAMissatge_Cap, tIVAMissatge_Diferit_o_OT}) {
            // Here the return value says that the rates do not fit the date, not that they were
            // changed: it is true while n2 stays the same. A caller must not take true as a sign
            // of new rates.
            tKDPercentatgesIVA n2 = c.abans;
            int avisos = 0;
            // Adds 1 only for text 39202, so another message would not be counted as the expected
            // warning.
            dialeg.OnAvisa = [&](int t, const QStringList&) { avisos += t == 39202; };
            const bool r2 = c.v2012 ? CanviIVA2012_AdaptaIvaFacturaSiCal(n2, c.data, m, dialeg, &context)
                                    : CanviIVA2010_AdaptaIvaFacturaSiCal(n2, c.data, m, dialeg, &context);
            EXPECT_EQ(r2, c.resultat);
            EXPECT_EQ(n2, c.abans);
            EXPECT_EQ(avisos, m == tIVAMissatge_Diferit_o_OT && c.resultat ? 1 : 0);
        }
    }
    context.SetExercici(U("2026"));
    // Only exempt or special-purchase lines: nothing to ask about.
    EXPECT_FALSE(DocumentTeIvaEnUs({true, false, false, false, true}));
    // Types 0 and 4 do not count as VAT in use; a single line of type 2 is enough.
    EXPECT_TRUE(DocumentTeIvaEnUs({false, false, true, false, false}));
}

EMPRESA_PROVA_MOTORS(CanviIva);

// --- Two workstations at once ---------------------------------------------------------------------

class GravarDosPuestos : public Gravar {
public:
    // An even number, so the alternation of customers gives each of the two kinds exactly half of
    // the invoices.
    static constexpr int kPerPuesto = 6;
    // One workstation's share on its own connection: new invoices of series A, half of them for an
    // invoicing-system-2 customer, proposing the numbers the other one proposes too. Its failures.
    static QStringList GravaFactures(tZ72DadesDeThread& dades, int quin, int quantes = kPerPuesto)
    {
        QStringList errors;
        // Back end and saver are built on the context passed in, not taken from the fixture: this
        // also runs in another program, where no fixture exists, and in threads that must not
        // share a connection.
        tKDVECL_B backEnd(dades);
        backEnd.ObraTaules();
        tKDGravaDocument grava(dades, backEnd);
        for (int i = 0; i < quantes; ++i) {
            DocProva d;
            d.Linia(U("A"), "1", "10");
            d.Linia(U("B"), "2", "5");
            // Invoices 0, 2 and 4 go to customer 1 and 1, 3 and 5 to customer 2, so both
            // workstations compete for the delivery note counter as well as for the invoice
            // number.
            const int client = i % 2 == 0 ? 1 : 2;
            tKDDocumentGravar doc;
            doc.Costat = eVenda;
            doc.Tipus = eFactura;
            doc.Canal = U("C3");
            doc.Serie = U("A");
            doc.Numero = 100 + i;  // both workstations propose the same number
            doc.Part = client;
            doc.Data = QDate(2026, 3, 10);
            doc.ForPago = U("0103001");
            doc.Usuari = U("X");
            backEnd.SincronitzaCLI_PCL_VEN_PRO(client, eVenda, QString(), doc.Participant);
            Totals(doc, "20");
            d.Valors = {{U("L_CANAL"), U("C3")}, {U("SERIE"), U("A")}, {U("L_NUM_DOC"), QString::number(doc.Numero)},
                        {U("CLI_PCL_PRO"), QString::number(client)}, {U("L_FECH_DOC"), U("10/03/2026")}};
            const tKDResultatGravar r = grava.Grava(doc, d, d, d);
            // Failures are collected as text with workstation, invoice and step, since the caller
            // may be in another process and has to pass them on. The loop goes on, so one clash
            // does not hide later ones.
            if (!r.Gravat)
                errors << QStringLiteral("%1/%2: %3 %4").arg(quin).arg(i).arg(NomPasGravar(r.Pas), r.Error);
        }
        return errors;
    }
};

// The other workstation of a server: a program of its own on the company the test made.
QUORVA_FILL(GravarFacturesPuesto)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    SetLocalSeparators(u',', u'.');
    // Says that the company is open and then waits for a line from the parent. Opening takes a
    // varying time; without this wait one program could finish before the other starts, and they
    // would not compete.
    testsupport::DiuAlPare(U("LLEST"));
    testsupport::LiniaDelPare();
    const QStringList errors =
        GravarDosPuestos::GravaFactures(estacio.Context(), testsupport::ValorFill(U("QUIN")).toInt());
    // Exactly one line answers for the whole run, so the errors are joined without line breaks:
    // the parent reads a single reply.
    testsupport::DiuAlPare(errors.isEmpty() ? U("FET") : U("ERRORS ") + errors.join(U(" | ")));
    estacio.Context().TancaBDEmpresa();
}

// Two workstations save new invoices of one series, half of them for an invoicing-system-2
// customer, all proposing the same numbers: every invoice gets its own number with all its lines,
// and every system-2 invoice its own delivery-note number. On a server the workstations are two
// programs; on the embedded engine (one workstation) two connections of this one, in threads.
TEST_P(GravarDosPuestos, NewInvoicesOfOneSeriesGetDistinctNumbersWithEveryLine)
{
    QStringList errors;
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat) {
        std::mutex m;
        auto puesto = [&](int quin) {
            auto altre = ContextAltraEstacio();
            QStringList propis;
            if (!altre)
                propis << QStringLiteral("%1: the company does not open").arg(quin);
            else
                propis = GravaFactures(*altre, quin);
            altre->TancaBDEmpresa();
            // Both threads add to the one list, so it is locked for the addition only; the saves
            // themselves run without the lock and can overlap.
            std::lock_guard<std::mutex> g(m);
            errors << propis;
        };
        std::thread a(puesto, 1), b2(puesto, 2);
        a.join();
        b2.join();
    } else {
        std::vector<std::unique_ptr<testsupport::ProcesFill>> puestos;
        for (int quin = 1; quin <= 2; ++quin)
            puestos.push_back(std::make_unique<testsupport::ProcesFill>(
                U("GravarFacturesPuesto"),
                testsupport::ValorsEstacio(context, GetParam(), root.path(), U("X"), {{U("QUIN"), QString::number(quin)}})));
        // All must be ready before any gets GO, hence two loops and not one.
        for (auto& p : puestos)
            ASSERT_EQ(p->Resposta(), U("LLEST")) << p->Sortida().toStdString();
        // Both start together.
        for (auto& p : puestos)
            p->Envia(U("GO"));
        for (auto& p : puestos) {
            // An empty reply means the program ended or stopped without answering; its output is
            // then the only clue and is reported instead.
            const QString r = p->Resposta();
            if (r != U("FET"))
                errors << (r.isEmpty() ? p->Sortida() : r);
            // The child's closing is part of the check: it has to end by itself and with exit code
            // 0.
            p->Envia(U("FI"));
            EXPECT_TRUE(p->EsperaFi());
            EXPECT_EQ(p->Codi(), 0) << p->Sortida().toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(U("\n")).toStdString();
    // Two workstations of 6 give 12 invoices and 24 lines. Equal total and distinct counts show no
    // number was used twice, and the grouped count that no invoice lost a line or received one of
    // the other's.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), 2 * kPerPuesto);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C'"), 2 * kPerPuesto);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 4 * kPerPuesto);
    EXPECT_EQ(N("SELECT COUNT(*) FROM (SELECT L_NUM_DOC FROM KDLIN WHERE L_CANAL='C3' GROUP BY L_NUM_DOC "
                "HAVING COUNT(*)=2) X"),
              2 * kPerPuesto);
    // One delivery-note number per system-2 invoice, none shared.
    EXPECT_EQ(N("SELECT COUNT(DISTINCT L_NUM_ALB) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_CLI=2"), kPerPuesto);
    // Each workstation has 3 system-2 invoices, so the counter goes from 0 to 6. A higher value
    // would mean that a retried save had used up a number without giving it back.
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), kPerPuesto);
}

// Six workstations, each on a connection of its own (threads of this program), save new invoices
// of one series at once, all proposing the same numbers: every number a retry leaves behind holds
// nothing, and each invoice stands once with its two lines under its number. (A number typed
// ahead of the last may leave a gap, so only repeats are looked for.)
TEST_P(GravarDosPuestos, SixWorkstationsNumberTheirInvoicesApart)
{
    // Six by eight is 48 invoices and 96 lines, all proposed from 100 to 107, so most saves meet a
    // taken number and have to retry, often more than once.
    constexpr int kPuestos = 6, kFactures = 8;
    QStringList errors;
    std::mutex m;
    auto puesto = [&](int quin) {
        auto altre = ContextAltraEstacio();
        QStringList propis;
        if (!altre)
            propis << QStringLiteral("%1: the company does not open").arg(quin);
        else
            propis = GravaFactures(*altre, quin, kFactures);
        altre->TancaBDEmpresa();
        std::lock_guard<std::mutex> g(m);
        errors << propis;
    };
    std::vector<std::thread> fils;
    for (int quin = 1; quin <= kPuestos; ++quin)
        fils.emplace_back(puesto, quin);
    for (std::thread& t : fils)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(U("\n")).toStdString();
    constexpr int kTotal = kPuestos * kFactures;
    // On a failure, the numbers that are not one invoice with its two lines.
    QStringList rares;
    {
        // Lists the numbers whose lines are not two different ones, with the count of invoice rows
        // beside them. It tells a doubled invoice from a lost header; it decides nothing and is
        // only printed with the failed checks.
        dal::Query q(Empresa(), U("SELECT L_NUM_DOC, COUNT(*), (SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND "
                                  "F_SERIE='A' AND F_NUM_FAC=L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C3' GROUP BY L_NUM_DOC "
                                  "HAVING COUNT(*) <> 2 OR COUNT(DISTINCT L_LINEA) <> 2"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1: %2 lines, %3 headers").arg(q.Value(0).toInt()).arg(q.Value(1).toInt())
                             .arg(q.Value(2).toInt());
    }
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), kTotal) << rares.join(U("; ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(DISTINCT F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C'"), kTotal);
    // The first number proposed must really be used: had every save moved on from 100, the
    // numbering would start with a gap.
    EXPECT_EQ(N("SELECT MIN(F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C'"), 100);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 2 * kTotal) << rares.join(U("; ")).toStdString();
    // Two lines are not enough, they must have different line numbers: two invoices each storing
    // one line under the same number would otherwise pass.
    EXPECT_EQ(N("SELECT COUNT(*) FROM (SELECT L_NUM_DOC FROM KDLIN WHERE L_CANAL='C3' GROUP BY L_NUM_DOC "
                "HAVING COUNT(*)=2 AND MIN(L_LINEA)<>MAX(L_LINEA)) X"),
              kTotal);
    // Looks for lines whose invoice row is missing, which a retry would leave if it undid only the
    // header. Note that C3 lines are matched with C rows.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND NOT EXISTS (SELECT 1 FROM KDFAC WHERE "
                "F_CANAL='C' AND F_SERIE=L_SERIE AND F_NUM_FAC=L_NUM_DOC)"),
              0);
    // The odd invoices of each workstation are for the system-2 customer: one delivery-note number each.
    EXPECT_EQ(N("SELECT COUNT(DISTINCT L_NUM_ALB) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_CLI=2"),
              kPuestos * (kFactures / 2));
}

// Lists the three engines by name because the first test branches on the parameter: the embedded
// one runs threads inside this program, the two servers separate programs.
INSTANTIATE_TEST_SUITE_P(Motors, GravarDosPuestos,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor,
                                           empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
