// The supplier payment reports on a company of each engine: cheques and promissory notes grouped
// from the receipts (through their working table) and printed with the amount in words, the typed
// cheque, the choices of format of every list, and every built-in format printed and read back.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Informes.Pagaments_B.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Money is always written as text with a decimal point, so "50.5" reaches the tables as a money
// value without passing through a binary double or the decimal sign of the machine's locale.
QVariant M(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(t))); }
// The two due dates tell grouping by supplier from grouping by supplier and date. Expected texts
// such as "1 ABRIL 2026" and "01/04/26" depend on them, so a change here has to be carried into
// those.
const QDate kV1(2026, 4, 1), kV2(2026, 4, 15);

// Each test gets a fresh company with three suppliers and no receipts. Tests add receipts
// themselves, through Rebuts() or one by one, and print into a temporary folder that disappears
// with the fixture.
class InformesPagaments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the statements below would go on to use a company that may not have been
        // opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The hook is global, so it outlives the test unless TearDown clears it. It has to be in
        // place before a format is evaluated.
        OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        // The statement writes straight to the table, so the context is refreshed after it, not
        // before. The ampersand in the company name, like the quote and the accented letter in the
        // supplier names below, puts special characters through the whole printing path.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_EMPRESA='Bar & Co'");
        context.RefrescaValorsTaulaINI();
        // The working date is fixed because the cheque prints it as its issue date: 10 March gives
        // the "diez MARZO 2026" expected later, whatever day the tests run.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // Supplier 0 has a row with an empty name. The hand-typed cheque answers with supplier 0,
        // and this row is also one of the three that test counts at its end.
        Proveidor(0, "");
        Proveidor(4, "BODEGAS PEÑA & HIJOS");
        Proveidor(5, "L'OLIVA");
    }
    void TearDown() override
    {
        // googletest runs TearDown even when SetUp stopped early, so clearing the pointer must not
        // depend on how far SetUp got.
        OnRegistraFuncionsAvaluador = nullptr;
        EmpresaProva::TearDown();
    }
    void Proveidor(int p, const char* nom)
    {
        // The name travels as a bound value, which is why "L'OLIVA" can be passed with its quote
        // as it stands.
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_DOMICIL,P_LOCALID,P_IDIOMA) VALUES (:p,:n,'B1','CALLE MAYOR 1','SORIA',0)",
                {{"p", p}, {"n", U(nom)}});
    }
    // Adds one receipt. Amounts are texts with a decimal point, and what is pending is import less
    // pagat. Series "*" with number 0 makes an advance, which is then identified by its line.
    void Rebut(const char* serie, int numero, int linia, int proveidor, const char* import, QDate venc, const char* remesa = "0101",
               const char* pagat = "0")
    {
        // Reception and invoice dates are both fixed at 15 January 2026, which the list by
        // reception expects as "15/01/26". The name depends on the number: 4 gives BODEGAS and any
        // other number gives L'OLIVA, so a new supplier needs its own name here.
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,R_FOR_PAGO,"
                "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) "
                "VALUES (:s,:n,:d,:l,:p,:nom,40000004,:fco,:d,'0000000',0,0,'ES7921000813610123456789','',:rem,:v,0,:i,:pa,1,'X')",
                {{"s", serie}, {"n", numero}, {"d", QDate(2026, 1, 15)}, {"l", linia}, {"p", proveidor},
                 {"nom", proveidor == 4 ? U("BODEGAS PEÑA & HIJOS") : U("L'OLIVA")}, {"fco", QStringLiteral("FP-%1").arg(numero)},
                 {"i", M(import)}, {"pa", M(pagat)}, {"rem", remesa}, {"v", venc}});
    }
    // The fixture: two suppliers, receipts on two dates, one partly paid, an advance, another remittance.
    void Rebuts()
    {
        // Remittance 0101 holds 100 and 50.5 of supplier 4, 70 and 30 of supplier 5, and the
        // advance of 25. Most expected amounts in the tests are sums of these figures.
        Rebut("A", 10, 1, 4, "100", kV1);
        Rebut("A", 10, 2, 4, "50.5", kV2, "0101", "20.5");  // counts 30 when it joins a group
        Rebut("A", 11, 1, 5, "70", kV1);
        Rebut("A", 12, 1, 5, "30", kV2);
        // This is advance number 3: the line carries its number, and the case "one advance alone"
        // asks for it with Anticipo 3.
        Rebut("*", 0, 3, 4, "25", kV1);
        // The only receipt of remittance 0202. Its 999 would stand out in any total of remittance
        // 0101 that took it in by mistake.
        Rebut("A", 13, 1, 4, "999", kV1, "0202");
    }
    // Prints a format through a back end's preparation; the result and the cheque table's amounts.
    tResultat Imprimeix(const char* format, const tZ72Opcions& r, const std::function<bool(tLLComponent&)>& previ,
                        QStringList* imports = nullptr)
    {
        // The function returns a value, so the ASSERT macros cannot be used in it. A format that
        // does not load is recorded with ADD_FAILURE and an empty result goes back to the caller.
        auto doc = CarregaFormat(U(format), &context);
        if (!doc) {
            ADD_FAILURE() << format;
            return {};
        }
        // The namespace is spelled out because this method hides the function of the same name.
        // The counter gives every print of a test its own file name: p1, p2 and so on.
        tResultat res = comprovacioformats::Imprimeix(*doc, Empresa(), r, previ, dir.path(), QStringLiteral("p%1").arg(++n));
        if (imports) {
            // The cheque table hangs from the variables of the document's first report, so it is
            // read after printing and before doc goes out of scope. If the cast or the table
            // lookup fails, imports stays empty and the caller's comparison reports it.
            auto* v = dynamic_cast<tKDCBREVariables*>(doc->Informe(0)->Variables.get());
            MemoryTable* t = v && v->Connexio ? v->Connexio->Table(U(NomTaulaXecs)) : nullptr;
            // Each row becomes "supplier:amount" with a decimal point, as in "4:130", in the order
            // of the table.
            for (bool b = t && t->First(); b && !t->Eof(); b = t->Next()) {
                *imports << QStringLiteral("%1:%2").arg(t->Value(U("R_NUM_PRO")).toInt()).arg(
                    MonedaATextAmbPunt(VariantAMoneda(t->Value(U("R_IMP_REC")))));
                // Record numbers count from 0, so with three rows the walk ends at number 2. The
                // loop therefore finishes on the last row without relying on Next() or Eof() to
                // say so.
                if (t->RecNo() == int(t->RecordCount()) - 1)
                    break;
            }
        }
        return res;
    }
    QTemporaryDir dir;
    int n = 0;
};

// Wraps the static method so it can be handed over as the preparation step that runs on the report
// before it prints.
auto PreviXecs = [](tLLComponent& c) { return tKDPACC_B::Previ(c); };

TEST_P(InformesPagaments, ChequesAndNotesGroupTheReceipts)
{
    Rebuts();
    struct Cas {
        const char* nom;
        const char* format;
        tZ72Opcions respostes;
        const char* imports;  // supplier:amount per document
    };
    // In remittance 0101 supplier 5 gets one cheque of 70 + 30 = 100, but two notes, 70 and 30,
    // because notes also split by date. Supplier 4 gets only 100, as the part-paid 50.5 stays out.
    // Asked by reception instead, number 10 takes both its receipts: 100 + (50.5 - 20.5) = 130.
    // The advance is found with an empty series and its number, though its row is stored under
    // "*".
    const Cas casos[] = {
        {"cheques of a remittance, one per supplier", "KDPARX01",
         Opcions({{"Lista", true}, {"Documentos", U("0")}, {"Numero_Remesa", U("0101")}, {"Agrupar_Proveedor", U("1")}}),
         "4:100 5:100"},
        {"notes of a remittance, one per supplier and date", "KDPARP01",
         Opcions({{"Lista", true}, {"Documentos", U("1")}, {"Numero_Remesa", U("0101")}, {"Agrupar_Proveedor", U("1")}}),
         "4:100 5:70 5:30"},
        {"ungrouped: every receipt alone, never an advance", "KDPARX01",
         Opcions({{"Lista", true}, {"Documentos", U("0")}, {"Numero_Remesa", U("0101")}, {"Agrupar_Proveedor", U("0")},
                  {"Numero_Proveedor", U("5")}}),
         "5:70 5:30"},
        {"the receipts of one reception, paid or not", "KDPARX01",
         Opcions({{"Lista", false}, {"Documentos", U("0")}, {"Serie", U("A")}, {"Numero_Recepcion", 10}, {"Numero_Proveedor", U("4")}}),
         "4:130"},
        {"one advance alone", "KDPARX01",
         Opcions({{"Lista", false}, {"Documentos", U("0")}, {"Serie", U("")}, {"Anticipo", U("3")}, {"Numero_Proveedor", U("4")}}),
         "4:25"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QStringList imports;
        const tResultat r = Imprimeix(c.format, c.respostes, PreviXecs, &imports);
        // Checked before the fatal assertion below, so formula errors are still listed when
        // nothing was printed.
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        ASSERT_TRUE(r.Imprimit);
        // Comparing the joined text checks the number of documents and their order along with the
        // amounts.
        EXPECT_EQ(imports.join(u' ').toStdString(), c.imports);
    }
    // The amount in words and the due date's parts on the printed cheque (the part-paid receipt
    // is not in the remittance's unpaid ones).
    const tResultat r = Imprimeix("KDPARX01", casos[0].respostes, PreviXecs);
    EXPECT_TRUE(r.Text.contains(U("cien euros"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("1 ABRIL 2026"))) << r.Text.toStdString();
    // Issued on the working date, with its whole year.
    EXPECT_TRUE(r.Text.contains(U("diez MARZO 2026"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("BODEGAS PEÑA & HIJOS"))) << r.Text.toStdString();
    // The amount is printed behind asterisks, and either decimal sign is accepted.
    EXPECT_TRUE(r.Text.contains(U("**100,00")) || r.Text.contains(U("**100.00"))) << r.Text.toStdString();
    // Printing changes no receipt.
    EXPECT_EQ(VariantAMoneda(Valor("SELECT SUM(R_IMP_PAG) FROM KDREC")), TextAMonedaAmbPunt(U("20.5")));
}

TEST_P(InformesPagaments, AHandTypedChequePrintsTheTypedPayeeAsData)
{
    auto previ = [](tLLComponent& c) { return tKDPACI_B::Previ(c); };
    // The payee holds a quote, a bracket and a whole statement. It must come out on the cheque
    // letter for letter, and the supplier table must keep its rows.
    const QString nom = U("PEPE'); DELETE FROM KDPRO; --");
    QStringList imports;
    const tResultat r = Imprimeix("KDPARX01",
                                  Opcions({{"Documentos", U("0")}, {"Numero_Proveedor", U("0")}, {"Empresa", nom}, {"Serie", U("A")},
                                           {"Numero_Recepcion", U("7")}, {"Fecha_Vencimiento", U("15/04/26")}, {"Importe", U("1234,56")}}),
                                  previ, &imports);
    ASSERT_TRUE(r.Imprimit);
    EXPECT_TRUE(r.Text.contains(nom)) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("15 ABRIL 2026"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("mil doscientos treinta y cuatro euros"))) << r.Text.toStdString();
    // The amount was typed with a decimal comma. The table must hold 1234.56, under supplier 0
    // because no supplier was chosen.
    EXPECT_EQ(imports.join(u' '), U("0:1234.56"));
    // Suppliers 0, 4 and 5 from SetUp are all still there.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPRO").toInt(), 3);
    // A reception of another supplier is refused; a supplier's own accepted.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_TOTAL) VALUES ('P','A',7,:d,5,0)",
            {{"d", QDate(2026, 1, 15)}});
    // The function gives the supplier that owns the reception, and the comparison with the one
    // typed is left to its caller. An unknown reception gives -1, since 0 is a number a supplier
    // can have.
    EXPECT_EQ(tKDPACI_B::ProveidorDeRecepcio(&context, U("A"), 7), 5);
    EXPECT_EQ(tKDPACI_B::ProveidorDeRecepcio(&context, U("A"), 8), -1);
}

TEST_P(InformesPagaments, LettersBreakOnTheTupleNotOnTheSumOfItsNumbers)
{
    // Supplier 4 reception 11 line 1 and supplier 5 reception 10 line 1: the numbers sum alike.
    Rebut("A", 11, 1, 4, "40", kV1);
    // 4 + 11 + 1 and 5 + 10 + 1 both make 16. A key that added the columns would see no change
    // between the two rows and run both suppliers into one letter.
    Rebut("A", 10, 1, 5, "60", kV1);
    auto previ = [](tLLComponent& c) { return tKDPANX_B::Previ(c); };
    struct Cas {
        const char* nom;
        const char* format;
        int documento, modalidad;
        const char* agrupar;
        int cartes;
    };
    // The modes differ in what starts a new letter, but the two receipts differ in supplier and in
    // reception, so each mode must give two.
    const Cas casos[] = {
        {"per supplier", "KDPANX01", 0, 0, "S", 2},
        {"per receipt", "KDPANX03", 0, 1, "N", 2},
        {"per supplier and date", "KDPANX04", 1, 1, "S", 2},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tResultat r = Imprimeix(c.format,
                                      Opcions({{"Documento", c.documento}, {"Modalidad", c.modalidad}, {"Numero_Remesa", U("0101")},
                                               {"Banco", U("BANCO DE PRUEBA")}, {"AgruparProveedor", U(c.agrupar)}}),
                                      previ);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        ASSERT_TRUE(r.Imprimit);
        // Letters are counted by pages, which holds while each letter fits on one page.
        EXPECT_EQ(r.Pagines, c.cartes) << r.Text.toStdString();
        EXPECT_TRUE(r.Text.contains(U("BANCO DE PRUEBA")));
        EXPECT_TRUE(r.Text.contains(U("L'OLIVA")));
    }
    // The one choice of document and mode that the table above does not print.
    EXPECT_EQ(tKDPANX_B::NomFormat(1, 0), U("KDPANX02"));
}

// The letters keep two names while they read the rows: "PROVEEDOR" the supplier of the row
// before, "PROVEEDOR_SIGUIENTE" the current one's, so a part printed as the next supplier's row
// comes in still names the letter's own supplier.
TEST_P(InformesPagaments, LettersKnowTheSupplierBeforeAndTheOneNow)
{
    Rebuts();
    auto doc = CarregaFormat(U("KDPANX03"), &context);
    ASSERT_TRUE(doc);
    // Counts the replaced formulas. If the format stopped using P_EMPRESA nothing would be
    // swapped, and the name checks below would be testing an untouched letter.
    int canviades = 0;
    for (tLLFormula* f : doc->Informe(0)->FormulesBandes())
        if (f->Formula.contains(U("P_EMPRESA"))) {
            // The supplier's name gives way to both variables joined by a slash, so the printed
            // text shows their values at the moment each band is printed.
            f->Formula = U("PROVEEDOR + '/' + PROVEEDOR_SIGUIENTE");
            ++canviades;
        }
    ASSERT_GT(canviades, 0);
    // Prints the document already in memory. The fixture's own Imprimeix loads the format again
    // and would lose the changed formulas.
    const tResultat r = comprovacioformats::Imprimeix(
        *doc, Empresa(),
        Opcions({{"Documento", 0}, {"Modalidad", 1}, {"Numero_Remesa", U("0101")}, {"Banco", U("BANCO")},
                 {"AgruparProveedor", U("N")}}),
        [](tLLComponent& c) { return tKDPANX_B::Previ(c); }, dir.path(), QStringLiteral("cartes"));
    EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
    ASSERT_TRUE(r.Imprimit);
    // The same name twice comes from a row that follows another of the same supplier. BODEGAS
    // before L'OLIVA marks the change from supplier 4 to 5, and the reverse pair would mean the
    // two names had been swapped.
    EXPECT_TRUE(r.Text.contains(U("BODEGAS PEÑA & HIJOS/BODEGAS PEÑA & HIJOS"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("BODEGAS PEÑA & HIJOS/L'OLIVA"))) << r.Text.toStdString();
    EXPECT_FALSE(r.Text.contains(U("L'OLIVA/BODEGAS"))) << r.Text.toStdString();
}

TEST_P(InformesPagaments, EveryListFormatPrints)
{
    // Every built-in format of the payment reports reads and writes back unchanged.
    for (const char* f : {"KDPARX01", "KDPARP01", "KDPAPP01", "KDPAPP02", "KDPAPP03", "KDPAPP04", "KDPAPP05", "KDPAPP06", "KDPAAN01",
                          "KDPAAN02", "KDPAAN11", "KDPAAN12", "KDPALR01", "KDPANX01", "KDPANX02", "KDPANX03", "KDPANX04", "KDPALP01",
                          "KDPALP02", "KDPAGR01"})
        EXPECT_TRUE(CarregaFormat(U(f), &context)) << f;
    Rebuts();
    // A receipt paid in full, 10 of 10. It gives the paid list a second line beside the part-paid
    // A-10/2 and moves the last reception of series A to 14.
    Rebut("A", 14, 1, 5, "10", kV1, "0101", "10");
    Rebut("*", 0, 4, 5, "0", kV1, "0101", "5");  // an application of an advance
    // The defaults the dialogs propose from the receipts.
    EXPECT_EQ(PrimeraRemesaPagaments(&context), U("0101"));
    // The proposed range runs from the earliest to the latest due date of the remittance. One
    // without receipts gets the whole of 2026 instead, so the dialog never starts with empty
    // dates.
    EXPECT_EQ(DonaVencimentsRemesa(&context, U("0101")), std::make_pair(kV1, kV2));
    EXPECT_EQ(DonaVencimentsRemesa(&context, U("9999")), std::make_pair(QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(DonaRecepcionsSerie(&context, U("A")), std::make_pair(qint64(10), qint64(14)));
    // The whole text is taken as the name of a series. No receipt has it, so the widest range
    // comes back and not the 10 to 14 of series A.
    EXPECT_EQ(DonaRecepcionsSerie(&context, U("Z' OR 1=1 --")), std::make_pair(qint64(0), qint64(999999)));
    // Joins the format, answers and expected texts of one list with the preparation of the back
    // end that prints it.
    struct Cas {
        tJocRespostes joc;
        std::function<bool(tLLComponent&)> previ;
    };
    auto pp = [](tLLComponent& c) { return tKDPAPP_B::Previ(c); };
    auto an = [](tLLComponent& c) { return tKDPAAN_B::Previ(c); };
    auto lr = [](tLLComponent& c) { return tKDPALR_B::Previ(c); };
    auto lp = [](tLLComponent& c) { return tKDPALP_B::Previ(c); };
    const auto dates = std::initializer_list<std::pair<const char*, QVariant>>{};
    Q_UNUSED(dates);
    // Receipts print as series-number/line, so A-10/2 is the second line of reception 10. Ranges
    // include both ends: from 01/04/26 to 01/04/26 keeps the receipts due that day and leaves out
    // A-12/1, due on the 15th. Remittance "202" is typed without its leading zero and must still
    // find 0202, where A-13/1 is.
    const Cas casos[] = {
        {{"by reception", U("KDPAPP01"), Opcions({{"Serie", U("A")}, {"Recepcion_Inicial", 10}, {"Recepcion_Final", 11}}),
          {U("A-10/1"), U("A-11/1"), U("15/01/26"), U("01/04/26")}, {U("A-12/1"), U("A-14/1"), U("46037")}}, pp},
        {{"by due date", U("KDPAPP02"), Opcions({{"Serie", U("A")}, {"Fecha_Inicial", U("01/04/26")}, {"Fecha_Final", U("01/04/26")}}),
          {U("A-10/1"), U("A-11/1"), U("A-13/1")}, {U("A-12/1")}}, pp},
        {{"one supplier", U("KDPAPP03"), Opcions({{"Expresion_Serie", U("(1=1)")}, {"Numero_Proveedor", 5}}),
          {U("A-11/1"), U("A-12/1")}, {U("A-10/1")}}, pp},
        {{"all by supplier", U("KDPAPP04"), Opcions({{"Serie", U("A")}}), {U("A-10/1"), U("L'OLIVA")}, {}}, pp},
        {{"one remittance", U("KDPAPP05"), Opcions({{"Serie", U("A")}, {"Numero_Remesa", U("202")}}), {U("A-13/1")}, {U("A-10/1")}}, pp},
        {{"by supplier, no supplier", U("KDPAPP06"), Opcions({{"Serie", U("")}}), {U("A-10/1"), U("A-12/1")}, {}}, pp},
        {{"advances of a supplier", U("KDPAAN01"), Opcions({{"Numero_Proveedor", 4}}), {U("25,00"), U("01/04/26")}, {U("46113")}}, an},
        {{"advances of all", U("KDPAAN02"), Opcions({}), {U("25,00"), U("5,00"), U("01/04/26")}, {U("46113")}}, an},
        {{"advances summary", U("KDPAAN11"), Opcions({{"Numero_Proveedor", 5}}), {U("L'OLIVA")}, {U("BODEGAS")}}, an},
        {{"advances summary of all", U("KDPAAN12"), Opcions({}), {U("L'OLIVA"), U("BODEGAS")}, {}}, an},
        {{"a remittance's receipts", U("KDPALR01"),
          Opcions({{"Numero_Remesa", U("0101")}, {"Vencimiento_Inicial", U("01/01/26")}, {"Vencimiento_Final", U("31/12/26")}}),
          {U("A-10/1"), U("A-12/1"), U("Remesa 0101")}, {U("A-13/1")}}, lr},
        {{"paid receipts", U("KDPALP01"), Opcions({{"Tipo", U("(R_IMP_PAG<>0)")}, {"Serie", U("A")}}), {U("A-10/2"), U("A-14/1")}, {U("A-11/1")}}, lp},
        {{"paid advances", U("KDPALP02"), Opcions({{"Tipo", U("(R_IMP_PAG<>0) AND (R_IMP_REC<>0)")}}), {}, {}}, lp},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.joc.Nom);
        auto doc = CarregaFormat(c.joc.Format, &context);
        ASSERT_TRUE(doc);
        const tResultat r = comprovacioformats::Imprimeix(*doc, Empresa(), c.joc.Respostes, c.previ, dir.path(), QStringLiteral("l%1").arg(++n));
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        // The last case expects no text because its filter finds no advance: number 3 has nothing
        // paid and number 4 has a zero amount. It only has to evaluate without formula errors, and
        // whether anything printed is not asserted.
        if (c.joc.Surten.isEmpty())
            continue;
        ASSERT_TRUE(r.Imprimit);
        for (const QString& t : c.joc.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        // The texts that must be missing prove the filter worked. A list that ignored its answers
        // would still show all the wanted ones.
        for (const QString& t : c.joc.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

// The formats the answers choose, and what reaches SQL only as a bound value.
TEST(InformesPagamentsRespostes, FormatChoicesAndBoundValues)
{
    // Having a supplier or not changes the format for type 2, which goes to KDPAPP03 with one and
    // to KDPAPP06 without.
    const std::tuple<int, bool, const char*> pp[] = {{0, false, "KDPAPP01"}, {1, true, "KDPAPP02"}, {2, true, "KDPAPP03"},
                                                     {2, false, "KDPAPP06"}, {3, false, "KDPAPP04"}, {4, false, "KDPAPP05"}};
    for (const auto& [tipus, prov, format] : pp)
        EXPECT_EQ(tKDPAPP_B::NomFormat(tipus, prov).toStdString(), format);
    const std::tuple<bool, int, const char*> an[] = {{true, 0, "KDPAAN01"}, {false, 0, "KDPAAN02"}, {true, 1, "KDPAAN11"}, {false, 1, "KDPAAN12"}};
    for (const auto& [prov, mod, format] : an)
        EXPECT_EQ(tKDPAAN_B::NomFormat(prov, mod).toStdString(), format);
    const std::tuple<int, int, const char*> nx[] = {{0, 0, "KDPANX01"}, {1, 0, "KDPANX02"}, {0, 1, "KDPANX03"}, {1, 1, "KDPANX04"}};
    for (const auto& [doc, mod, format] : nx)
        EXPECT_EQ(tKDPANX_B::NomFormat(doc, mod).toStdString(), format);
    // Cheque formats: a user's modified one and a master one.
    EXPECT_EQ(tKDPACC_B::FormatForcat(U("FMEU")), U("KD_FMT_MEU"));
    // The leading letter tells a user's format (F) from a master one (M). For a master one,
    // NomDocument must lead back to the plain document name, and a name that is already plain
    // passes through unchanged.
    EXPECT_EQ(tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(U("MPARX01"))), U("KDPARX01"));
    EXPECT_EQ(tKDPACC_B::NomDocument(U("KDPARP01")), U("KDPARP01"));
    // Remittance, series and supplier: parameters of the statement, never its text.
    tZ72Opcions o = Opcions({{"Lista", true}, {"Numero_Remesa", U("01' OR '1'='1")}, {"Numero_Proveedor", U("4")}});
    QVariantMap p;
    // Fatal, because the lines below read the expression and the parameter this call writes into o
    // and p.
    ASSERT_TRUE(tKDPACC_B::EscriuExpressions(o, p));
    // The condition is the same text whatever remittance was typed. The answer travels beside it
    // in the map, unaltered.
    EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Remesa")).toString(), U("(R_REM_BCO = :pREMESA)"));
    EXPECT_EQ(p.value(U("pREMESA")).toString(), U("01' OR '1'='1"));
    tZ72Opcions f = Opcions({{"Lista", false}, {"Serie", U("A'")}, {"Numero_Recepcion", U("1 OR 1=1")}, {"Numero_Proveedor", U("4")}});
    EXPECT_FALSE(tKDPACC_B::EscriuExpressions(f, p));
    // Here the answer is itself a condition, not a value that could be bound, so a text like this
    // one has to be refused by the return value.
    tZ72Opcions l = Opcions({{"Tipo", U("(1=1) OR (R_IMP_PAG=0)")}});
    EXPECT_FALSE(tKDPALP_B::EscriuExpressions(l, p));
    // The letter keys: columns as text joined, never added.
    const auto co = tKDPANX_B::CanviIOrdre(1, 0, false);
    // A plus sign between numeric columns would add them, and different receipts could then share
    // one key. The line number must be part of the key when there is a letter per receipt.
    EXPECT_FALSE(co.first.contains(u'+'));
    EXPECT_TRUE(co.first.contains(U("R_LINEA")));
    // The parts of a due date.
    EXPECT_EQ(PartVenciment(QDate(2026, 4, 1), 1, 1), U("1"));
    // Part 3 is the year in two digits. A part that does not exist gives an empty text, not an
    // error.
    EXPECT_EQ(PartVenciment(QDate(2026, 4, 1), 3, 1), U("26"));
    EXPECT_EQ(PartVenciment(QDate(2026, 4, 1), 4, 1), QString());
    // Cheque grouping: the first receipt in full, the others with what is pending.
    const QList<tKDRebutXec> rebuts = {{4, QDate(2026, 4, 1), Money::fromDouble(100), Money::fromDouble(40)},
                                       {4, QDate(2026, 4, 2), Money::fromDouble(50), Money::fromDouble(20)},
                                       {5, QDate(2026, 4, 2), Money::fromDouble(7), Money()}};
    // The third argument adds the due date to the grouping. Without it both receipts of supplier 4
    // share a cheque, and supplier 5 has the other.
    const auto xecs = AgrupaXecs(rebuts, true, false);
    ASSERT_EQ(xecs.size(), 2);
    // 100 in full plus 50 - 20 makes 130; the 40 already paid on the first receipt is not taken
    // off. By date the same list gives three cheques, since supplier 4 has two due dates.
    EXPECT_EQ(xecs[0].Import, Money::fromDouble(130));
    EXPECT_EQ(AgrupaXecs(rebuts, true, true).size(), 3);
}

}  // namespace

// TEST_P only declares tests, and they run once the suite is instantiated for each engine here.
// The plain TEST above needs no company and runs once on its own.
EMPRESA_PROVA_MOTORS(InformesPagaments);
