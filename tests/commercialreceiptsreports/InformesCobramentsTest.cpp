// The receipt reports printed to PDF from the built-in formats and read back with pdftotext, on a
// company of each engine; the working tables they print from are read back too.
#include "EmpresaProva.h"
#include "KD.Informes.Cobraments.KDCBIR_B.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Money.h"

#include <QBuffer>
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Two due dates a month apart. Several checks depend on kV1 coming before kV2: grouping splits on
// the date, the ranges expect the pair in this order, and a limit of 31/03/26 takes the first and
// leaves the second.
const QDate kV1(2026, 3, 31);
const QDate kV2(2026, 4, 30);

// Fixture behind every TEST_P here. A test fills the company with Client and Rebut, prints through
// Imprimeix, then checks the PDF's text and, through Files, the rows the report was printed from.
// Both views are needed: the text shows what reaches the paper, while the table shows exact
// amounts and columns.
class InformesCobraments : public EmpresaProva {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in the base only returns from the base's own SetUp, so it has
        // to be looked at here before the company is used.
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // Imprimeix loads formats by name, so without the installed masters no test could print;
        // the assertion stops the test at its real cause.
        ASSERT_TRUE(InstallaArxiuMasters());
    }
    // The name goes to C_EMPRESA and the fiscal name to C_NOM_FIS, so a test can leave either one
    // empty. Address and town are the same for all customers; a test that needs another town
    // updates the row afterwards.
    void Client(int n, const char* nom, int idioma = 0, const char* fiscal = "")
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_IDIOMA, C_DOMICIL, C_LOCALID) VALUES (:n, :e, :f, :i, "
                "'CALLE MAYOR 1', 'SORIA')",
                {{"n", n}, {"e", U(nom)}, {"f", U(fiscal)}, {"i", idioma}});
    }
    // A receipt counts as collected in these tests when cobrat equals import, and as pending when
    // cobrat is 0. The invoice date is fixed at 1 March 2026 and the invoice total is 0. R_NOM_CLI
    // gets "CLIENTE n", deliberately unlike the names given to Client, which shows whether a
    // printed name came from the receipt or from the customer's row.
    void Rebut(const char* serie, int factura, int linia, int client, double import, double cobrat, const char* remesa,
               const QDate& venciment, const char* iban = "ES9121000418450200051332", const char* impagat = "N")
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
                "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,"
                "R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,:nom,0,'0100000',0,0,:iban,'CAIXESBBXXX',:rem,:v,:imp,0,:i,:cob,0,1,'')",
                {{"s", U(serie)}, {"n", factura}, {"d", QDate(2026, 3, 1)}, {"l", linia}, {"c", client},
                 {"nom", QStringLiteral("CLIENTE %1").arg(client)}, {"iban", U(iban)}, {"rem", U(remesa)}, {"v", venciment},
                 {"imp", U(impagat)}, {"i", import}, {"cob", cobrat}});
    }
    // Prints the format with those answers through the back end's hook; the text of the PDF.
    QString Imprimeix(const char* format, const tZ72Opcions& respostes, const std::function<bool(tLLComponent&)>& previ,
                      std::unique_ptr<tLLDocument>* parDocument = nullptr)
    {
        // The format is looked up by name in the company's context. An unknown name is recorded as
        // a failure and gives an empty text, so the calling test goes on to its other checks.
        auto doc = CarregaFormatRebuts(U(format), &context);
        if (!doc) {
            ADD_FAILURE() << "no format " << format;
            return {};
        }
        // The hook has to be in place before printing starts, because it is what connects the
        // format to the report code under test.
        doc->Previ = previ;
        // Each print gets its own file name, so a print that fails can't be mistaken for the PDF
        // of the one before.
        const QString pdf = dir.filePath(QStringLiteral("informe%1.pdf").arg(++n));
        // The marker returned here matches none of the expected texts, which lets a test check
        // that a refused answer printed nothing. parDocument is not touched on this path and still
        // holds what it held before.
        if (!ImprimeixAPdf(*doc, Empresa(), respostes, pdf))
            return QStringLiteral("<no imprimido>");
        // pdftotext has to be on the PATH. "-layout" keeps the columns of the page together on a
        // line, and "-" sends the text to standard output, from where it is read after at most 30
        // seconds.
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        // Ownership passes to the caller only after the PDF is written. The working tables hang
        // from the document, so it must stay alive for as long as Files reads them.
        if (parDocument)
            *parDocument = std::move(doc);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    // The rows of a working table of the report that printed last.
    static QList<QVariantMap> Files(tLLDocument& doc, const char* taula)
    {
        QList<QVariantMap> r;
        // The working tables are reached through the variables of the first report in the
        // document. Variables of another type, a missing connection or an unknown table name all
        // give an empty list, which the size checks in the tests then catch.
        auto* v = dynamic_cast<tKDCBREVariables*>(doc.Informe(0)->Variables.get());
        if (v == nullptr || !v->Connexio)
            return r;
        MemoryTable* t = v->Connexio->Table(U(taula));
        if (t == nullptr)
            return r;
        for (bool b = t->First(); b && !t->Eof(); t->Next()) {
            QVariantMap m;
            // Column names are stored in upper case, so the lookups in the tests don't depend on
            // how a table spells them.
            for (int c = 0; c < t->FieldCount(); ++c)
                m.insert(t->Field(c).name.toUpper(), t->Value(c));
            r << m;
            // RecNo counts from 0 here: with two rows the loop leaves at RecNo 1, before asking
            // for a further row.
            if (t->RecNo() == int(t->RecordCount()) - 1)
                break;
        }
        return r;
    }
    // An amount may arrive as a Money or as a plain number, depending on the column. Only an exact
    // Money is unpacked; anything else goes through QVariant's own conversion, which gives 0 for a
    // value that can't be converted.
    static double Import(const QVariant& v)
    {
        return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
    }
    // Holds the PDFs of one test and is removed with the fixture.
    QTemporaryDir dir;
    // Number of the last PDF written; Imprimeix raises it before use, so the first file is
    // informe1.pdf.
    int n = 0;
};

// Builds the answers a user would give in the report's dialog. The values are QVariants because
// the dialogs mix types: check boxes as bool, dates as QDate, and numbers mostly as typed text.
tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    tZ72Opcions o;
    for (const auto& [k, v] : l)
        o.fPosaValorOpcio(U(k), v);
    return o;
}

auto PreviRebuts = [](tLLComponent& c) { return tKDCBIR_B::Previ(c); };

// One set of receipts is printed under six sets of answers, so each case differs only in what it
// selects. The end of the test prints two of the cases again to look at their rows.
TEST_P(InformesCobraments, ReceiptsOfARemittanceAnInvoiceOrAnAdvance)
{
    Client(1, "BAR UNO");
    Client(2, "CAFE DOS");
    // Invoices 12 to 14 share customer, account and due date and can be merged. 15 differs from
    // them only in its due date, 16 is negative, 17 is fully collected and 18 belongs to another
    // remittance, so each one tests a single condition.
    Rebut("A", 12, 1, 1, 10, 0, "0001", kV1);
    Rebut("A", 13, 1, 1, 20, 0, "0001", kV1);
    Rebut("A", 14, 1, 1, 30, 0, "0001", kV1);
    Rebut("A", 15, 1, 1, 40, 0, "0001", kV2);
    Rebut("A", 16, 1, 2, -5, 0, "0001", kV1);
    Rebut("A", 17, 1, 2, 50, 50, "0001", kV1);
    Rebut("A", 18, 1, 2, 70, 0, "0002", kV1);
    // Three advances, stored with series "*" and invoice 0. Their amounts are 100, 200 and 300, so
    // the amount alone tells which line was printed.
    for (int l : {1, 2, 3})
        Rebut("*", 0, l, 1, 100 * l, 0, "", kV1);
    // Texts in surten must appear in the PDF and those in noSurten must not; nom labels a failure
    // with its case.
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        QStringList surten, noSurten;
    };
    // The checks after the loop pick casos[2] and casos[4] by position, so a new case belongs at
    // the end. "FACT." is the heading of a merged invoice list, hence its absence from the
    // ungrouped remittance. In the grouped case A-13/1 and A-14/1 vanish as receipts of their own,
    // while A-15/1 stays because nothing shares its due date.
    const Cas casos[] = {
        {"remittance without negatives",
         Opcions({{"Lista", true}, {"Numero_Remesa", U("0001")}, {"Negativos", U("0")}, {"Agrupar_Cliente", U("0")},
                  {"Expresion_Cobrado", U("(R_IMP_COB = 0)")}}),
         {"A-12/1", "A-13/1", "A-15/1", "CLIENTE 1"},
         {"A-16/1", "A-17/1", "A-18/1", "FACT."}},
        {"remittance with negatives",
         Opcions({{"Lista", true}, {"Numero_Remesa", U("0001")}, {"Negativos", U("1")}, {"Agrupar_Cliente", U("0")},
                  {"Expresion_Cobrado", U("(R_IMP_COB = 0)")}}),
         {"A-16/1", "A-12/1"},
         {"A-17/1", "A-18/1"}},
        {"grouped per customer, account and due date",
         Opcions({{"Lista", true}, {"Numero_Remesa", U("0001")}, {"Negativos", U("0")}, {"Agrupar_Cliente", U("1")},
                  {"Expresion_Cobrado", U("(R_IMP_COB = 0)")}}),
         {"FACT.A-12,A-13,A-14", "A-15/1"},
         {"A-13/1", "A-14/1"}},
        {"one invoice",
         Opcions({{"Lista", false}, {"Serie", U("A")}, {"Numero_Factura", U("15")}, {"Numero_Cliente", U("1")},
                  {"Expresion_Cobrado", U("(1=1)")}, {"Agrupar_Cliente", U("0")}}),
         {"A-15/1"},
         {"A-12/1", "A-16/1"}},
        {"the second advance",
         Opcions({{"Lista", false}, {"Serie", U("")}, {"Numero_Cliente", U("1")}, {"Anticipo", U("2")},
                  {"Agrupar_Cliente", U("0")}}),
         {"T-0/2"},
         {"T-0/1", "T-0/3", "A-12/1"}},
        {"a remittance answer that tries to widen the statement is matched literally",
         Opcions({{"Lista", true}, {"Numero_Remesa", U("x' OR '1'='1")}, {"Negativos", U("1")}, {"Agrupar_Cliente", U("0")},
                  {"Expresion_Cobrado", U("(R_IMP_COB = 0)")}}),
         {},
         {"A-12/1", "A-18/1", "CLIENTE 1"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<tLLDocument> doc;
        const QString text = Imprimeix("KDCBIR01", c.respostes, PreviRebuts, &doc);
        for (const QString& t : c.surten)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }

    // The grouped row: one receipt of 60 whose invoices fill 40 characters; the fourth due date apart.
    std::unique_ptr<tLLDocument> doc;
    Imprimeix("KDCBIR01", casos[2].respostes, PreviRebuts, &doc);
    ASSERT_TRUE(doc);
    const QList<QVariantMap> files = Files(*doc, "JXTEM");
    // Four positive pending receipts of the remittance become two rows: 10 + 20 + 30 = 60 due on
    // kV1, and the 40 due on kV2.
    ASSERT_EQ(files.size(), 2);
    EXPECT_DOUBLE_EQ(Import(files[0].value("R_IMP_REC")), 60.0);
    // Both sides are padded to 40 characters, so the comparison holds whether or not the column
    // comes back with its trailing blanks.
    EXPECT_EQ(files[0].value("R_FAC_AGRU").toString().leftJustified(40), U("FACT.A-12,A-13,A-14").leftJustified(40));
    // A receipt that was merged with no other carries no invoice list.
    EXPECT_EQ(files[1].value("R_FAC_AGRU").toString().trimmed(), QString());
    // The due date is held in the working table as text, day first and with a two-digit year.
    EXPECT_EQ(files[0].value("R_VEN_REC").toString(), U("31/03/26"));
    EXPECT_EQ(files[0].value("C_EMPRESA").toString(), U("BAR UNO"));  // the customer file's columns follow
    // The advance prints with series "T" and keeps "*" as its own series.
    Imprimeix("KDCBIR01", casos[4].respostes, PreviRebuts, &doc);
    const QList<QVariantMap> anticip = Files(*doc, "JXTEM");
    ASSERT_EQ(anticip.size(), 1);
    EXPECT_EQ(anticip[0].value("R_SERIE").toString(), U("T"));
    EXPECT_EQ(anticip[0].value("F_SERIE").toString(), U("*"));
    EXPECT_DOUBLE_EQ(Import(anticip[0].value("R_IMP_REC")), 200.0);
}

// Each invoice adds eight characters, such as "A-100001". The heading "FACT." takes 5, four
// invoices take 32 and their three commas 3, which is exactly 40, so the fifth no longer fits. The
// amount must still include it.
TEST_P(InformesCobraments, AGroupedInvoiceListKeepsItsFirstFortyCharacters)
{
    Client(1, "BAR UNO");
    for (int f = 100001; f <= 100005; ++f)
        Rebut("A", f, 1, 1, 1, 0, "0003", kV1);
    std::unique_ptr<tLLDocument> doc;
    Imprimeix("KDCBIR01",
              Opcions({{"Lista", true}, {"Numero_Remesa", U("0003")}, {"Negativos", U("0")}, {"Agrupar_Cliente", U("1")},
                       {"Expresion_Cobrado", U("(R_IMP_COB = 0)")}}),
              PreviRebuts, &doc);
    ASSERT_TRUE(doc);
    const QList<QVariantMap> files = Files(*doc, "JXTEM");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].value("R_FAC_AGRU").toString(), U("FACT.A-100001,A-100002,A-100003,A-100004"));
    // All five receipts of 1 are added up, including the one whose number was cut from the list.
    EXPECT_DOUBLE_EQ(Import(files[0].value("R_IMP_REC")), 5.0);
}

// Covers the ranges proposed as default answers, first on an empty company and then with receipts,
// and after that the lists themselves. The order matters: the first three checks need a company
// where no receipt has been stored yet.
TEST_P(InformesCobraments, PendingReceiptsListsAndTheirDefaults)
{
    // A company without receipts: the whole range and the fiscal year.
    EXPECT_EQ(tKDCBPC_B::RangFactures(&context, U("B")), std::make_pair(qint64(0), qint64(999999)));
    EXPECT_EQ(tKDCBPC_B::RangVenciments(&context, U("A")).first, QDate(AnyExercici(&context), 1, 1));
    // With no receipts there is no first remittance, and the answer proposed is "0".
    EXPECT_EQ(tKDCBLR_B::PrimeraRemesa(&context), U("0"));
    Client(1, "BAR UNO");
    Client(2, "CAFE DOS");
    Rebut("A", 12, 1, 1, 10, 0, "0001", kV1);
    Rebut("A", 20, 1, 2, 20, 0, "0001", kV2);
    // Collected in full. It still sets the upper end of the invoice range below, although the
    // pending lists leave it out.
    Rebut("A", 21, 1, 2, 25, 25, "0001", kV2);
    Rebut("B", 7, 1, 2, 30, 0, "0002", kV1);
    // The range runs from the lowest to the highest invoice of series A, 12 to 21; invoice 7 of
    // series B has no part in it.
    EXPECT_EQ(tKDCBPC_B::RangFactures(&context, U("A")), std::make_pair(qint64(12), qint64(21)));
    EXPECT_EQ(tKDCBPC_B::RangVenciments(&context, U("A")), std::make_pair(kV1, kV2));
    // Remittance 0002 has a single receipt, so both ends of the range fall on its due date.
    EXPECT_EQ(tKDCBLR_B::RangVenciments(&context, U("0002")), std::make_pair(kV1, kV1));
    EXPECT_EQ(tKDCBLR_B::PrimeraRemesa(&context), U("0001"));

    auto previ = [](tLLComponent& c) { return tKDCBPC_B::Previ(c); };
    struct Cas {
        const char* format;
        tZ72Opcions respostes;
        QStringList surten, noSurten;
    };
    // Both ends of the invoice range are inclusive: 12 and 20 are printed. An empty series means
    // any series, as the customer list shows by printing A-20 and B-7 together, and an empty final
    // date leaves the range open. The last case gives a series containing quotes; it is compared
    // as plain text, equals no stored series and lists nothing.
    const Cas casos[] = {
        {"KDCBPC01", Opcions({{"Serie", U("A")}, {"Factura_Inicial", U("12")}, {"Factura_Final", U("20")}}), {"A-12/1", "A-20/1"}, {"B-7/1", "A-21/1"}},
        {"KDCBPC02", Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/04/26")}, {"Fecha_Final", U("")}}), {"A-20/1"}, {"A-12/1", "B-7/1"}},
        {"KDCBPC03", Opcions({{"Serie", U("")}, {"Numero_Cliente", U("2")}}), {"A-20/1", "B-7/1"}, {"A-12/1"}},
        {"KDCBPC09", Opcions({{"Numero_Remesa", U("0002")}}), {"B-7/1"}, {"A-12/1"}},
        {"KDCBPC01", Opcions({{"Serie", U("x' OR '1'='1")}, {"Factura_Inicial", U("0")}, {"Factura_Final", U("999999")}}), {}, {"A-12/1", "B-7/1"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.format);
        const QString text = Imprimeix(c.format, c.respostes, previ);
        for (const QString& t : c.surten)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
    // A customer answer that is not a number never reaches the statement: nothing prints.
    EXPECT_FALSE(Imprimeix("KDCBPC03", Opcions({{"Numero_Cliente", U("2) OR (1=1")}}), previ).contains(U("A-20/1")));
    // The remittance listing, one line per receipt.
    const QString lr = Imprimeix("KDCBLR01", Opcions({{"Numero_Remesa", U("0001")}, {"Modalidad", U("0")}}),
                                 [](tLLComponent& c) { return tKDCBLR_B::Previ(c); });
    EXPECT_TRUE(lr.contains(U("A-12/1"))) << lr.toStdString();
    EXPECT_FALSE(lr.contains(U("B-7/1")));
}

// A plain TEST, since MovimentsRisc works from its arguments alone and needs no company or engine.
TEST(MovimentsRisc, TheBankRiskOfARemittedReceiptAtAReferenceDate)
{
    // The three dates of one receipt in the order they are reached: credited, due, and end of the
    // risk. Each reference date below falls in a different interval between them.
    const QDate abo(2026, 3, 1), ven(2026, 3, 31), rgo(2026, 4, 10);
    struct Cas {
        QDate ref;
        bool modalitat1;
        QList<int> estats;
    };
    // A movement exists once its date has been reached. On 15 March only the credit has happened,
    // on 5 April the due date too, on 20 April all three, and on 20 February none. With modalitat1
    // false the due date of 31 March brings no movement, so 5 April gives state 0 alone.
    const Cas casos[] = {
        {QDate(2026, 3, 15), true, {0}},
        {QDate(2026, 4, 5), true, {0, 1}},
        {QDate(2026, 4, 5), false, {0}},
        {QDate(2026, 4, 20), true, {0, 1, 2}},
        {QDate(2026, 2, 20), true, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.ref.toString().toStdString());
        const auto m = tKDCBRI_B::MovimentsRisc(c.ref, abo, ven, rgo, Money::fromInteger(100), c.modalitat1);
        QList<int> estats;
        for (const auto& x : m)
            estats << x.Estat;
        EXPECT_EQ(estats, c.estats);
        // Each state moves the amount on from one column to the next. State 0 puts 100 in E, state
        // 1 takes it from E to P, and state 2 from P to C. Adding the three up leaves E and P at 0
        // and C at 100.
        for (const auto& x : m) {
            if (x.Estat == 0) {
                EXPECT_EQ(x.E, Money::fromInteger(100));
            }
            if (x.Estat == 1) {
                EXPECT_EQ(x.E, Money::fromInteger(-100));
                EXPECT_EQ(x.P, Money::fromInteger(100));
            }
            if (x.Estat == 2) {
                EXPECT_EQ(x.P, Money::fromInteger(-100));
                EXPECT_EQ(x.C, Money::fromInteger(100));
            }
        }
    }
    // An empty credit date counts as the due date: due and at risk at once.
    const auto m = tKDCBRI_B::MovimentsRisc(QDate(2026, 4, 1), {}, ven, {}, Money::fromInteger(50), false);
    // One movement and not two: with no separate credit date there is no earlier state 0 to undo.
    // The empty end-of-risk date brings no state 2 either.
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].Estat, 1);
    EXPECT_EQ(m[0].P, Money::fromInteger(50));
    // A bank code has two characters: a shorter one is filled with zeros on the left and a longer
    // one keeps its first two.
    EXPECT_EQ(tKDCBRI_B::CodiBanc(U("5")), U("05"));
    EXPECT_EQ(tKDCBRI_B::CodiBanc(U("123")), U("12"));
}

// Several risk reports run on one company, each section adding its data after the earlier reports
// have printed. Moving data up would change what those reports find.
TEST_P(InformesCobraments, RiskReports)
{
    Client(1, "BAR UNO");
    Client(2, "CAFE DOS");
    Executa("UPDATE KDCLI SET C_RIESGO = 6000, C_CRED_CON = 0 WHERE C_NUMERO = 1");
    Executa("UPDATE KDCLI SET C_RIESGO = 300, C_CRED_CON = 200 WHERE C_NUMERO = 2");
    auto previ = [](tLLComponent& c) { return tKDCBRI_B::Previ(c); };
    // The answer 0 is not a plain minimum: customer 1 has a risk of 6000 and is still left out,
    // while customer 2, with 300, is listed. With 5000 the result is the other way round.
    QString text = Imprimeix("KDCBRI01", Opcions({{"Tipo", U("0")}, {"Riesgo", U("0")}}), previ);
    EXPECT_TRUE(text.contains(U("CAFE DOS"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("BAR UNO")));
    text = Imprimeix("KDCBRI01", Opcions({{"Tipo", U("0")}, {"Riesgo", U("5000")}}), previ);
    EXPECT_TRUE(text.contains(U("BAR UNO"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("CAFE DOS")));

    // Bank risk of remittance bank 01 at 20 April with due dates: credited, due, and risk ended.
    Rebut("A", 30, 1, 1, 100, 100, "0105", QDate(2026, 3, 31));
    // Rebut doesn't fill the credit date or the end of the risk, so they are set here. For invoice
    // 30 all three dates fall before 20 April.
    Executa("UPDATE KDREV SET R_FECH_ABO = :a, R_FECH_RGO = :r WHERE R_NUM_FAC = 30",
            {{"a", QDate(2026, 3, 1)}, {"r", QDate(2026, 4, 10)}});
    Rebut("A", 31, 1, 2, 80, 80, "0105", QDate(2026, 3, 31));
    Executa("UPDATE KDREV SET R_FECH_ABO = :a, R_FECH_RGO = :r WHERE R_NUM_FAC = 31",
            {{"a", QDate(2026, 5, 1)}, {"r", QDate(2026, 5, 10)}});
    std::unique_ptr<tLLDocument> doc;
    text = Imprimeix("KDCBRI05", Opcions({{"Tipo", U("3")}, {"Numero_Banco", U("1")}, {"Modalidad", U("1")}, {"Fecha", QDate(2026, 4, 20)}}),
                     previ, &doc);
    EXPECT_TRUE(text.contains(U("Riesgo bancario"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("BAR UNO"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("CAFE DOS")));  // credited after the reference date
    ASSERT_TRUE(doc);
    const QList<QVariantMap> risc = Files(*doc, "KDTEMP");
    // The three rows are the states 0, 1 and 2 of invoice 30 alone, the same sequence
    // MovimentsRisc gives for 20 April. The last one carries the 100 in column C.
    ASSERT_EQ(risc.size(), 3);
    EXPECT_EQ(risc[2].value("R__STATUS").toInt(), 2);
    EXPECT_DOUBLE_EQ(Import(risc[2].value("R__IMP_C")), 100.0);

    // The outstanding position of a customer, as the customer window opens it: an order of three lines
    // and a pending receipt. The order counts with its VAT, as its own total does: lines of 10, 20 and
    // 30 at 21 % (the third at 10 %, type 2) give 30 x 1.21 + 30 x 1.10 = 69.30.
    Executa("UPDATE KDINI SET I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=0, I_RE1=5.2, I_RE2=1.4, I_RE3=0, "
            "I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N'");
    // The rates were changed directly in the table, so the values the context holds have to be
    // read again before a report calculates VAT with them.
    context.RefrescaValorsTaulaINI();
    // One unit per line at 10, 20 and 30; only the third line has VAT type 2.
    for (int l : {1, 2, 3})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES ('C1','A',77,0,:l,:f,0,"
                "NULL,1,1,:p,0,0,0,:t,0,0)",
                {{"l", l}, {"f", QDate(2026, 3, 2)}, {"p", 10 * l}, {"t", l == 3 ? 2 : 1}});
    Rebut("A", 40, 1, 1, 55, 0, "0000", kV2);
    text = Imprimeix("KDCBRI12", Opcions({{"Tipo", U("1")}, {"Numero_Cliente", U("1")}}), previ, &doc);
    EXPECT_TRUE(text.contains(U("Riesgo del cliente"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("BAR UNO"))) << text.toStdString();
    const QList<QVariantMap> posicio = Files(*doc, "KDTEM");
    ASSERT_GE(posicio.size(), 2);
    // The amounts are checked inside the loop, which would pass in silence if a document were
    // absent. The flags prove that both were found.
    bool comanda = false, pendent = false;
    for (const QVariantMap& f : posicio) {
        if (f.value("NUME_DOC").toString() == U("77")) {
            comanda = true;
            // The order's three lines have to arrive as one row with their total; a row per line
            // would fail here.
            EXPECT_DOUBLE_EQ(Import(f.value("IMPO_DOC")), 69.30);
            EXPECT_EQ(f.value("L_CANAL").toString(), U("C1"));
            EXPECT_EQ(f.value("TIPO_DOC").toString(), U("Pedido"));
        }
        if (f.value("NUME_DOC").toString() == U("40")) {
            pendent = true;
            EXPECT_DOUBLE_EQ(Import(f.value("IMPO_DOC")), 55.0);
        }
    }
    EXPECT_TRUE(comanda);
    EXPECT_TRUE(pendent);
    // A customer answer that is not a number prints nothing.
    EXPECT_FALSE(Imprimeix("KDCBRI12", Opcions({{"Tipo", U("1")}, {"Numero_Cliente", U("1 OR 1=1")}}), previ).contains(U("BAR UNO")));

    // The supplier's position: a delivery note of two lines with its VAT, a pending receipt and an
    // advance; a paid receipt is no longer outstanding.
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'HARINAS DEL SUR')");
    // Two units per line, at 25 and 50.
    for (int l : {1, 2})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_PRO,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES ('P2','A',88,0,:l,:f,0,"
                "NULL,7,2,:p,0,0,0,1,0,0)",
                {{"l", l}, {"f", QDate(2026, 3, 5)}, {"p", 25 * l}});
    auto rebutProveidor = [&](const char* serie, int factura, double import, double pagat) {
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_FOR_PAGO,R_DIAPAGOA,"
                "R_DIAPAGOB,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,1,7,"
                "'HARINAS DEL SUR',0,'0100000',0,0,'0000',:v,0,:i,:p,1,'')",
                {{"s", U(serie)}, {"n", factura}, {"d", QDate(2026, 3, 10)}, {"v", kV2}, {"i", import}, {"p", pagat}});
    };
    rebutProveidor("A", 501, 120, 0);
    rebutProveidor("A", 502, 90, 90);
    rebutProveidor("*", 503, 40, 15);
    text = Imprimeix("KDPARI12", Opcions({{"Tipo", U("1")}, {"Numero_Proveedor", U("7")}}), previ, &doc);
    EXPECT_TRUE(text.contains(U("Riesgo del proveedor"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("HARINAS DEL SUR"))) << text.toStdString();
    // Keyed by document number, so the size below counts distinct documents. Inserting a second
    // row for the same document would replace the first.
    QMap<QString, double> perDocument;
    for (const QVariantMap& f : Files(*doc, "KDTEM")) {
        perDocument.insert(f.value("NUME_DOC").toString(), Import(f.value("IMPO_DOC")));
        EXPECT_EQ(f.value("NUM_PRO").toInt(), 7);
    }
    EXPECT_EQ(perDocument.size(), 3);
    EXPECT_DOUBLE_EQ(perDocument.value(U("88")), 181.5);   // (2 x 25 + 2 x 50) x 1.21
    EXPECT_DOUBLE_EQ(perDocument.value(U("501")), 120.0);  // pending
    // The advance is for 40 with 15 paid, and it counts as -15: the part already paid lowers what
    // is owed, and the unpaid 25 plays no part.
    EXPECT_DOUBLE_EQ(perDocument.value(U("503")), -15.0);  // an advance, less what was paid of it
    EXPECT_FALSE(perDocument.contains(U("502")));
}

// The same four receipts go through three reports: statements of what is pending, unpaid receipts
// and collected ones. Customer 1 has language 2 and customer 2 has 0, so the rows don't all share
// one language.
TEST_P(InformesCobraments, StatementsUnpaidAndCollectedReceipts)
{
    Client(1, "BAR UNO", 2);
    Client(2, "CAFE DOS");
    Rebut("A", 40, 1, 1, 100, 0, "0000", kV1, "ES9121000418450200051332", "S");
    Rebut("A", 40, 2, 1, 105, 0, "0000", kV2);
    Rebut("A", 41, 1, 2, 60, 0, "0000", kV1);
    Rebut("A", 42, 1, 2, 70, 70, "0000", kV1);
    auto re = [](tLLComponent& c) { return tKDCBRE_B::Previ(c); };
    QString text = Imprimeix("KDCBRE01", Opcions({{"Numero_Cliente", U("1")}, {"Fecha_Limite", QDate(2026, 12, 31)}}), re);
    EXPECT_TRUE(text.contains(U("A-40/1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("BAR UNO")));
    EXPECT_FALSE(text.contains(U("A-41/1")));
    // An empty customer means all customers. The limit is the due date of A-41/1 itself, which
    // shows that a receipt due on the limit is still included.
    text = Imprimeix("KDCBRE01", Opcions({{"Numero_Cliente", U("")}, {"Fecha_Limite", QDate(2026, 3, 31)}}), re);
    EXPECT_TRUE(text.contains(U("A-41/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("A-40/2")));  // due after the limit
    EXPECT_FALSE(text.contains(U("A-42/1")));  // collected

    auto im = [](tLLComponent& c) { return tKDCBIM_B::Previ(c); };
    text = Imprimeix("KDCBIM02", Opcions({{"Numero_Cliente", U("1")}, {"Serie", U("")}, {"Modalidad", 0}}), im);
    EXPECT_TRUE(text.contains(U("A-40/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("A-40/2")));
    EXPECT_FALSE(text.contains(U("A-41/1")));

    auto lc = [](tLLComponent& c) { return tKDCBLC_B::Previ(c); };
    // Only A-42/1 has been collected, 70 of 70, so it is the one receipt of the series that this
    // list may show.
    text = Imprimeix("KDCBLC01", Opcions({{"Tipo", U("0")}, {"Serie", U("A")}}), lc);
    EXPECT_TRUE(text.contains(U("A-42/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("A-41/1")));
}

// Prints a receipt from typed answers instead of stored receipts: no row is ever added to KDREV
// here.
TEST_P(InformesCobraments, OneTypedReceipt)
{
    Client(0, "VARIOS");
    Client(3, "BAR TRES");
    // The company name is left empty on purpose, so that the printed name has to come from the
    // fiscal name.
    Client(15, "", 0, "DON FISCAL QUINCE");
    // This invoice serves only the ClientDeFactura lookups. The receipts printed further down name
    // invoices 9 and 1, which don't exist, and print all the same.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
            "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',7,:d,:d,3,'BAR TRES',10,0,0,'0100000',0,0,0,0)",
            {{"d", QDate(2026, 3, 2)}});
    EXPECT_EQ(tKDCBIF_B::ClientDeFactura(&context, U("A"), 7), 3);
    // An invoice that doesn't exist gives -1, because 0 is itself a valid customer number.
    EXPECT_EQ(tKDCBIF_B::ClientDeFactura(&context, U("A"), 8), -1);
    QString empresa;
    int idioma = -1;
    EXPECT_TRUE(tKDCBIF_B::DadesClient(&context, 3, empresa, idioma));
    EXPECT_EQ(empresa, U("BAR TRES"));
    EXPECT_FALSE(tKDCBIF_B::DadesClient(&context, 99, empresa, idioma));

    auto previ = [](tLLComponent& c) { return tKDCBIF_B::Previ(c); };
    std::unique_ptr<tLLDocument> doc;
    // Customer 0 is on file as VARIOS, but the typed name is the one printed, and its apostrophe
    // must come through intact. The amount is typed the Spanish way, with a point for thousands
    // and a comma for decimals: "1.234,50" is stored as 1234.5.
    QString text = Imprimeix("KDCBIR01",
                             Opcions({{"Numero_Cliente", U("0")}, {"Empresa", U("O'BRIEN S.L.")}, {"Serie", U("A")},
                                      {"Numero_Factura", U("9")}, {"Numero_Recibo", U("2")}, {"Fecha_Vencimiento", U("15/05/26")},
                                      {"Importe", U("1.234,50")}}),
                             previ, &doc);
    EXPECT_TRUE(text.contains(U("O'BRIEN S.L."))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("A-9/2"))) << text.toStdString();
    ASSERT_TRUE(doc);
    const QList<QVariantMap> files = Files(*doc, "JXTEM");
    ASSERT_EQ(files.size(), 1);
    EXPECT_DOUBLE_EQ(Import(files[0].value("R_IMP_REC")), 1234.5);
    EXPECT_DOUBLE_EQ(Import(files[0].value("R_IMP_COB")), 0.0);
    EXPECT_EQ(files[0].value("R_VEN_REC").toString(), U("15/05/26"));
    // No name is typed, so it is taken from customer 15, whose only name is the fiscal one.
    text = Imprimeix("KDCBIR01", Opcions({{"Numero_Cliente", U("15")}, {"Serie", U("A")}, {"Numero_Factura", U("1")},
                                          {"Numero_Recibo", U("1")}, {"Importe", U("1")}}),
                     previ);
    EXPECT_TRUE(text.contains(U("DON FISCAL QUINCE"))) << text.toStdString();
    // A customer without a file prints nothing.
    text = Imprimeix("KDCBIR01", Opcions({{"Numero_Cliente", U("44")}, {"Serie", U("A")}, {"Importe", U("1")}}), previ);
    EXPECT_FALSE(text.contains(U("RECIBO"))) << text.toStdString();
}

// The description is looked up by user and by an identifier made of the dialog's name and the
// two-digit bank code that starts the remittance number.
TEST_P(InformesCobraments, TheBankDescriptionOfARemittanceComesFromTheStoredAnswers)
{
    // The answers must be saved under the same user the lookup goes by: the context's own, or the
    // global one when the context has none.
    const QString usuari = !context.LUsuari().isEmpty() ? context.LUsuari() : GLOB().LUsuari();
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDCBGR"), U("0312"), &context), QString());
    // Stores a dialog's answers as XML. The buffer has to be opened for reading before it is
    // passed on as a stream.
    auto grava = [&](const QString& ident, const QByteArray& xml) {
        QBuffer b;
        b.setData(xml);
        b.open(QIODevice::ReadOnly);
        GravaConfiguracioStream(4, ident, usuari, &context, b);
    };
    grava(U("IDDLG_KDCBGR03"), "<?xml version=\"1.0\"?><dlgcfg version=\"72.A\"><controles><edit><nombre>Descripcion_Banco</nombre>"
                               "<text>BANCO DEL SUR</text></edit></controles></dlgcfg>");
    // Remittance "0312" gives bank "03" and so finds IDDLG_KDCBGR03. The next check uses the other
    // dialog's prefix, and "0412" asks for bank 04; neither has stored answers, so both give an
    // empty text.
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDCBGR"), U("0312"), &context), U("BANCO DEL SUR"));
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDPAGR"), U("0312"), &context), QString());
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDCBGR"), U("3"), &context), U("BANCO DEL SUR"));  // padded to "03"
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDCBGR"), U("0412"), &context), QString());
    // A stored document with an entity declaration is never expanded: no description.
    grava(U("IDDLG_KDPAGR04"), "<?xml version=\"1.0\"?><!DOCTYPE dlgcfg [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                               "<dlgcfg version=\"72.A\"><controles><edit><nombre>Descripcion_Banco</nombre><text>&x;</text>"
                               "</edit></controles></dlgcfg>");
    EXPECT_EQ(DescripcioBancRemesa(U("IDDLG_KDPAGR"), U("04"), &context), QString());
}

TEST_P(InformesCobraments, TheReceiptsThatReplacedUnpaidOnes)
{
    Client(1, "BAR UNO");
    // Same value as Rebut's default; it is written out only because the unpaid mark comes after
    // the account in the parameter list.
    const char* iban = "ES9121000418450200051332";
    // 40: replaced by the next receipt. 41: the next one is collected. 42: found third, after a collected
    // one. 43: fourth, too far.
    Rebut("A", 40, 1, 1, 100, 0, "0000", kV1, iban, "S");
    Rebut("A", 40, 2, 1, 105, 0, "0000", kV2);
    Rebut("A", 41, 1, 1, 100, 0, "0000", kV1, iban, "S");
    Rebut("A", 41, 2, 1, 105, 105, "0000", kV2);
    Rebut("A", 42, 1, 1, 100, 0, "0000", kV1, iban, "S");
    Rebut("A", 42, 2, 1, 50, 50, "0000", kV2);
    Rebut("A", 42, 3, 1, 110, 0, "0000", kV2);
    Rebut("A", 43, 1, 1, 100, 0, "0000", kV1, iban, "S");
    Rebut("A", 43, 2, 1, 50, 50, "0000", kV2);
    Rebut("A", 43, 3, 1, 60, 60, "0000", kV2);
    Rebut("A", 43, 4, 1, 120, 0, "0000", kV2);
    std::unique_ptr<tLLDocument> doc;
    const QString text = Imprimeix("KDCBIM02", Opcions({{"Tipo", U("1")}, {"Serie", U("")}, {"Numero_Cliente", U("")}, {"Modalidad", U("0")}}),
                                   [](tLLComponent& c) { return tKDCBIM_B::Previ(c); }, &doc);
    EXPECT_TRUE(text.contains(U("A-40/2"))) << text.toStdString();
    ASSERT_TRUE(doc);
    // Each row becomes invoice/line:amount, such as "40/2:105". Comparing the joined text checks
    // the rows found, their order and the absence of any others in one go.
    QStringList trobats;
    for (const QVariantMap& f : Files(*doc, "KDTEM"))
        trobats << QStringLiteral("%1/%2:%3").arg(f.value("F_FACTURA").toInt()).arg(f.value("R_LINEA").toInt()).arg(Import(f.value("R_IMP_REC")));
    EXPECT_EQ(trobats.join(u','), U("40/2:105,42/3:110"));
}

// Checks the parts printed on a mandate form, namely creditor identifier and province, together
// with the choice of customers.
TEST_P(InformesCobraments, SepaMandates)
{
    Client(1, "BAR UNO");
    Client(2, "CAFE DOS");
    // The town now begins with a postal code, from which the province is worked out. Customer 2
    // keeps a town without one.
    Executa("UPDATE KDCLI SET C_LOCALID = '08001 BARCELONA', C_IBAN_BCO = 'ES9121000418450200051332' WHERE C_NUMERO = 1");
    auto previ = [](tLLComponent& c) { return tKDCBMS_B::Previ(c); };
    // Without a tax id the creditor identifier is empty; with one it is built with business code 000.
    Executa("UPDATE KDINI SET I_NIF_IMP = ''");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(tKDCBMS_B::Identificador(&context), QString());
    Executa("UPDATE KDINI SET I_NIF_IMP = 'B12345678'");
    context.RefrescaValorsTaulaINI();
    const QString id = tKDCBMS_B::Identificador(&context);
    // Only the two ends are compared. The check digits that a SEPA creditor identifier has after
    // the country are left out of the comparison.
    EXPECT_TRUE(id.startsWith(U("ES"))) << id.toStdString();
    EXPECT_TRUE(id.endsWith(U("000B12345678"))) << id.toStdString();
    // No customer and no condition: a form for every customer.
    QString text = Imprimeix("KDCBMS01", Opcions({{"Numero_Cliente", U("")}, {"Expresion_Condiciones", U("")}}), previ);
    EXPECT_TRUE(text.contains(U("CORE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("BAR UNO")));
    EXPECT_TRUE(text.contains(U("CAFE DOS")));
    EXPECT_TRUE(text.contains(id)) << text.toStdString();
    EXPECT_TRUE(text.contains(U("(BARCELONA)"))) << text.toStdString();
    // A customer number limits the forms to that customer. This format is the B2B mandate, the one
    // above the CORE mandate.
    text = Imprimeix("KDCBMS02", Opcions({{"Numero_Cliente", U("2")}, {"Expresion_Condiciones", U("")}}), previ);
    EXPECT_TRUE(text.contains(U("B2B"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("CAFE DOS")));
    EXPECT_FALSE(text.contains(U("BAR UNO")));
    // The answer isn't a number, so no form is printed for anyone.
    EXPECT_FALSE(Imprimeix("KDCBMS01", Opcions({{"Numero_Cliente", U("1 OR 1=1")}}), previ).contains(U("CAFE DOS")));
    // The result carries its own leading blank and brackets, so it can follow a town's name
    // directly. An unknown or empty code gives an empty text and leaves the town as it is.
    EXPECT_EQ(tKDCBMS_B::Provincia(U("08001")), U(" (BARCELONA)"));
    EXPECT_EQ(tKDCBMS_B::Provincia(U("00000")), QString());
    EXPECT_EQ(tKDCBMS_B::Provincia(QString()), QString());
}

// Functions that need no company: the language of a row, the column that carries it, the names of
// formats and the applied part of an advance.
TEST(IdiomaRebuts, TheLanguageOfEachPrintedRow)
{
    struct Cas {
        bool idiomes;
        QVariant fila;
        int predefinit, esperat;
    };
    // The row's language wins when languages are in use and it lies within 1 to 3, also when it
    // arrives as text, like "3". With 0, 4 or no value, or with languages switched off, the
    // default is taken: a row with 4 and a default of 3 gives 3.
    const Cas casos[] = {{true, 2, 1, 2}, {true, 0, 1, 1}, {true, 4, 3, 3}, {false, 2, 1, 1}, {true, QVariant(), 1, 1}, {true, U("3"), 0, 3}};
    for (const Cas& c : casos)
        EXPECT_EQ(IdiomaDelRegistre(c.idiomes, c.fila, c.predefinit), c.esperat) << c.fila.toString().toStdString();
    // The language column is put right after the customer number. A statement that already has it
    // comes back unchanged, so it is never selected twice.
    EXPECT_EQ(tKDCBRE_B::AfegeixIdiomaASQL(U("SELECT KDCLI.C_NUMERO, KDCLI.C_EMPRESA FROM KDCLI")),
              U("SELECT KDCLI.C_NUMERO, KDCLI.C_IDIOMA, KDCLI.C_EMPRESA FROM KDCLI"));
    EXPECT_EQ(tKDCBRE_B::AfegeixIdiomaASQL(U("SELECT KDCLI.C_NUMERO, KDCLI.C_IDIOMA FROM KDCLI")),
              U("SELECT KDCLI.C_NUMERO, KDCLI.C_IDIOMA FROM KDCLI"));
    // The first letter of the forced format decides the prefix and is then dropped: F gives
    // "KD_FMT_" plus the rest, and M gives "KD" plus the rest, so MCBIR01 becomes KDCBIR01.
    EXPECT_EQ(tKDCBIR_B::NomDocumentDeFormat(tKDCBIR_B::FormatForcat(U("FMIRECIBO"))), U("KD_FMT_MIRECIBO"));
    EXPECT_EQ(tKDCBIR_B::NomDocumentDeFormat(tKDCBIR_B::FormatForcat(U("MCBIR01"))), U("KDCBIR01"));
    // In both checks the result equals the second amount: nothing for 100 and zero, 40 for zero
    // and 40.
    EXPECT_EQ(tKDCBAN_B::Aplicat(Money::fromInteger(100), Money()), Money());
    EXPECT_EQ(tKDCBAN_B::Aplicat(Money(), Money::fromInteger(40)), Money::fromInteger(40));
}

}  // namespace

// Gives the TEST_P cases of this fixture their engines; without it they would have no parameter to
// run with. The two plain TESTs don't depend on it.
EMPRESA_PROVA_MOTORS(InformesCobraments);
