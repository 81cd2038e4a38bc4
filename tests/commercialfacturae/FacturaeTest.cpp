// Facturae 3.2 files from invoice data: every file of the table of cases validates against the
// official schema and says what the case asks (read back with XPath); bad input gives a message
// and no file; the code lists, text limits, number formats and the element model on their own.
#include "FacturaeComuns.h"
#include "TestSupport.h"
#include "KD.Operacions.Vendes.FacturaE.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace facturaeprova;

namespace {

// Parses a decimal text with a point into Money and stores it as Money in the QVariant, the type
// in which the rows carry amounts. Keeping amounts as text avoids double literals in the cases:
// Mo("5.2") is read from its digits.
QVariant Mo(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(U(t))); }

// Builds a priced row by copying the sample's first line and overwriting only the fields below, so
// every other field, discounts included, keeps the sample's value. The iva argument is the number
// of a VAT type, not a percentage: the cases pass 1 for ordinary lines and 4 for a line that comes
// out at rate 0.00.
QVariantMap Linia(const char* codi, const char* desc, const char* quantitat, const char* preu, int iva,
                  int albara = 0)
{
    // Each call to DadesBase gives a new object, and front() is copied out of it within this
    // statement, so changes to the row cannot reach another case.
    QVariantMap l = DadesBase().Linies.front();
    l[U("L_CODIGO")] = U(codi);
    l[U("L_DESCRIP")] = U(desc);
    l[U("L_CANTIDAD")] = Mo(quantitat);
    l[U("L_P_UNIT")] = Mo(preu);
    // The amount is quantity times price with no discount taken off, for instance 1 × 80 gives 80.
    // A case that sets a discount afterwards must rely on the generator to apply it, since this
    // field is not recomputed.
    l[U("L_IMPORTE")] = QVariant::fromValue(Money::fromDouble(U(quantitat).toDouble() * U(preu).toDouble()));
    l[U("L_TIPO_IVA")] = iva;
    l[U("L_NUM_ALB")] = albara;
    // A fixed day, four days before the sample invoice's date, so results do not depend on when
    // the test runs.
    l[U("L_FECH_DOC")] = QDate(2026, 3, 1);
    return l;
}

// Makes a text-only row whose description carries a tag such as NP: or NC:. The generator takes
// references, notes or dates from these rows, and their position matters, because a reference
// applies to the lines that come after it.
QVariantMap Etiqueta(const char* desc)
{
    // VAT type 0, an empty code and zero quantity and price keep the row from adding anything to a
    // base or a total.
    QVariantMap l = Linia("", desc, "0", "0", 0);
    l[U("L_IMPORTE")] = Mo("0");
    return l;
}

// One row of the table: a change to the sample data and what the resulting file must then say.
// Suma comes last with a default, so only a case that opts out has to spell it.
struct Cas {
    const char* Nom;
    // Must hold a callable even when nothing changes, hence the empty lambda of the first case:
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(tFacturaEDades&)> Canvia;
    // XPath expression -> expected text.
    std::vector<std::pair<const char*, const char*>> Xpath;
    // The file adds up by the format's arithmetic (a line of special purchases carries only a VAT
    // amount, which the format has no tax line for).
    bool Suma = true;
};

// The receipt of an invoice is its total.
void Rebut(tFacturaEDades& d) { d.Rebuts[0][U("R_IMP_REC")] = d.Factura[U("F_TOTAL")]; }

// Runs every case through the same steps: new sample data, the case's change, generation, schema
// check, sum check, then the XPath reads. Schema and XPath work on the file on disk, while the sum
// check reads the generated bytes.
TEST(FacturaeFitxers, EveryCaseValidatesAndSaysWhatItShould)
{
    // Expected values are compared as text, so the number of decimals counts: "121.00" does not
    // match "121.0". An element that must be absent is tested with count() equal to "0", because
    // string() of a missing node is also empty.
    const std::vector<Cas> casos = {
        {"legal entity, direct debit",
         [](tFacturaEDades&) {},
         {{"string(//FileHeader/Modality)", "I"},
          {"string(//Batch/BatchIdentifier)", "ESB1234567817A"},
          {"string(//Batch/TotalInvoicesAmount/TotalAmount)", "121.00"},
          {"string(//BuyerParty/TaxIdentification/PersonTypeCode)", "J"},
          {"string(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "ESB87654321"},
          {"string(//BuyerParty/LegalEntity/CorporateName)", "Restaurante Sol & Mar SL"},
          {"count(//BuyerParty/LegalEntity/TradeName)", "0"},
          {"string(//BuyerParty/LegalEntity/AddressInSpain/PostCode)", "28014"},
          {"string(//BuyerParty/LegalEntity/AddressInSpain/CountryCode)", "ESP"},
          {"string(//SellerParty/LegalEntity/AddressInSpain/Province)", "VALENCIA"},
          {"string(/Invoices/Invoice/TaxesOutputs/Tax/TaxRate | //Invoice/TaxesOutputs/Tax/TaxRate)", "21.00"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxAmount/TotalAmount)", "21.00"},
          {"count(//Invoice/TaxesWithheld)", "0"},
          {"string(//InvoiceLine/Quantity)", "2.000"},
          {"string(//InvoiceLine/UnitPriceWithoutTax)", "50.000000"},
          {"string(//InvoiceLine/GrossAmount)", "100.000000"},
          {"count(//InvoiceLine/DiscountsAndRebates)", "0"},
          {"string(//Installment/PaymentMeans)", "02"},
          {"string(//Installment/AccountToBeDebited/IBAN)", "ES9121000418450200051332"},
          {"count(//Installment/AccountToBeCredited)", "0"},
          {"count(//LegalLiterals)", "0"},
          {"count(//AdditionalData)", "0"},
          {"count(//InvoicingPeriod)", "0"}}},
        {"individual, name with a comma",
         [](tFacturaEDades& d) {
             // Eight digits and a letter make the buyer an individual (person type F), so the file
             // must hold Individual in place of LegalEntity.
             d.Client[U("C_NIF")] = U("12345678Z");
             // With a comma, the text before it holds the surnames and the text after it the given
             // name: "García López, Juan" gives Juan, García and López.
             d.Client[U("C_EMPRESA")] = U("García López, Juan");
         },
         {{"string(//BuyerParty/TaxIdentification/PersonTypeCode)", "F"},
          {"string(//BuyerParty/Individual/Name)", "Juan"},
          {"string(//BuyerParty/Individual/FirstSurname)", "García"},
          {"string(//BuyerParty/Individual/SecondSurname)", "López"},
          {"count(//BuyerParty/LegalEntity)", "0"}}},
        {"NIE with Y is an individual, invoice name wins",
         [](tFacturaEDades& d) {
             // The customer row keeps its own company tax id and name here, so the expected values
             // can only come from these two invoice fields, which take precedence.
             d.Factura[U("F_NIF_CLPR")] = U("Y1234567L");
             d.Factura[U("F_NOM_CLPR")] = U("Juan García López");
         },
         {{"string(//BuyerParty/TaxIdentification/PersonTypeCode)", "F"},
          {"string(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "ESY1234567L"},
          {"string(//BuyerParty/Individual/Name)", "Juan"},
          {"string(//BuyerParty/Individual/SecondSurname)", "López"}}},
        {"occasional party with a right tax id",
         [](tFacturaEDades& d) {
             // Customer number 0 marks an occasional party: its data are typed on the invoice
             // itself, and its tax id has to pass the control check or no file is made.
             d.Factura[U("F_NUM_CLI")] = 0;
             // The final 4 is the right control digit for 1234567: the even positions give 2+4+6 =
             // 12, the odd ones doubled with their digits added give 2+6+1+5 = 14, and the sum 26
             // needs 4 to reach the next ten.
             d.Factura[U("F_NIF_CLPR")] = U("B12345674");
             d.Factura[U("F_NOM_CLPR")] = U("Bar de Paso SL");
         },
         {{"string(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "ESB12345674"},
          {"string(//BuyerParty/LegalEntity/CorporateName)", "Bar de Paso SL"}}},
        {"NIE with Z and a single name",
         [](tFacturaEDades& d) {
             d.Client[U("C_NIF")] = U("Z7654321K");
             // One word leaves nothing for the surnames. FirstSurname reads as empty text, and
             // SecondSurname is left out altogether.
             d.Client[U("C_EMPRESA")] = U("Juan");
         },
         {{"string(//BuyerParty/TaxIdentification/PersonTypeCode)", "F"},
          {"string(//BuyerParty/Individual/Name)", "Juan"},
          {"string(//BuyerParty/Individual/FirstSurname)", ""},
          {"count(//BuyerParty/Individual/SecondSurname)", "0"}}},
        {"public administration with a purchasing centre: four centres",
         [](tFacturaEDades& d) {
             // Centres come out by role, 01 to 04, whatever the order of these assignments, so the
             // positions in the expressions below stand for roles. The second is the receiving
             // one, the third the paying one and the fourth the purchasing one.
             d.Client[U("FISCAL")] = U("L01280796");
             d.Client[U("RECEPTOR")] = U("L01280797");
             d.Client[U("PAGADOR")] = U("L01280798");
             // Gives the paying centre its own address: its postcode must read 28005, taken from
             // the start of this text, and not the customer's 28014.
             d.Client[U("PAGADOR_P")] = U("28005 MADRID");
             d.Client[U("COMPRADOR")] = U("C99");
             // Names the purchasing centre. Without this field the description falls back to the
             // customer's name, as the next case expects.
             d.Client[U("COMPRA_N")] = U("Compras centrales");
         },
         {{"count(//BuyerParty/AdministrativeCentres/AdministrativeCentre)", "4"},
          {"string(//BuyerParty/AdministrativeCentres/AdministrativeCentre[1]/RoleTypeCode)", "01"},
          {"string(//BuyerParty/AdministrativeCentres/AdministrativeCentre[2]/CentreDescription)", "Órgano Gestor"},
          {"string(//BuyerParty/AdministrativeCentres/AdministrativeCentre[3]/AddressInSpain/PostCode)", "28005"},
          {"string(//BuyerParty/AdministrativeCentres/AdministrativeCentre[4]/RoleTypeCode)", "04"},
          {"string(//BuyerParty/AdministrativeCentres/AdministrativeCentre[4]/CentreDescription)", "Compras centrales"},
          {"count(//SellerParty/AdministrativeCentres)", "0"}}},
        {"purchasing centre only",
         [](tFacturaEDades& d) { d.Client[U("COMPRADOR")] = U("C99"); },
         {{"count(//BuyerParty/AdministrativeCentres/AdministrativeCentre)", "1"},
          {"string(//BuyerParty//AdministrativeCentre/CentreCode)", "C99"},
          {"string(//BuyerParty//AdministrativeCentre/CentreDescription)", "Restaurante Sol & Mar SL"}}},
        {"receiving and purchasing points with GLNs win over the other centres",
         [](tFacturaEDades& d) {
             // With both GLNs present only these two centres are written, although all four codes
             // are filled in below. The receiving point (role 02) still comes first, even though
             // the purchaser is set first here.
             d.Client[U("COMPRADOR_GLN")] = U("8412345000011");
             d.Client[U("RECEPTOR_GLN")] = U("8412345000028");
             d.Client[U("RECEPTOR")] = U("R1");
             d.Client[U("COMPRADOR")] = U("C1");
             d.Client[U("FISCAL")] = U("F1");
             d.Client[U("PAGADOR")] = U("P1");
         },
         {{"count(//BuyerParty//AdministrativeCentre)", "2"},
          {"string(//BuyerParty//AdministrativeCentre[1]/RoleTypeCode)", "02"},
          {"string(//BuyerParty//AdministrativeCentre[1]/PhysicalGLN)", "8412345000028"},
          {"string(//BuyerParty//AdministrativeCentre[2]/PhysicalGLN)", "8412345000011"},
          {"string(//BuyerParty//AdministrativeCentre[2]/ContactDetails/ElectronicMail)", "compras@solymar.es"}}},
        {"the seller's centre from the customer's COD_CENTRO",
         [](tFacturaEDades& d) { d.Client[U("COD_CENTRO")] = U("V77"); },
         {{"string(//SellerParty/AdministrativeCentres/AdministrativeCentre/CentreCode)", "V77"},
          {"string(//SellerParty//AdministrativeCentre/Name)", "Quorva Hostelería SL"},
          {"count(//BuyerParty/AdministrativeCentres)", "0"}}},
        {"withholding",
         [](tFacturaEDades& d) {
             // The first field is the withholding rate and the second its amount. They are equal
             // only because the base is 100. The total becomes 100 + 21 − 15 = 106.
             d.Factura[U("F_T_IRPF")] = Mo("15");
             d.Factura[U("F_RET_IRPF")] = Mo("15");
             d.Factura[U("F_TOTAL")] = Mo("106");
             // Has to follow the change of F_TOTAL, because it copies that field into the first
             // receipt. Called earlier, it would leave the receipt with the sample's total.
             Rebut(d);
         },
         {{"string(//Invoice/TaxesWithheld/Tax/TaxTypeCode)", "04"},
          {"string(//Invoice/TaxesWithheld/Tax/TaxableBase/TotalAmount)", "100.00"},
          {"string(//Invoice/TaxesWithheld/Tax/TaxAmount/TotalAmount)", "15.00"},
          {"string(//InvoiceTotals/TotalTaxesWithheld)", "15.00"},
          {"string(//InvoiceLine/TaxesWithheld/Tax/TaxAmount/TotalAmount)", "15.00"}}},
        {"equivalence surcharge customer",
         [](tFacturaEDades& d) {
             // Class R makes the customer subject to the surcharge, so the tax line must state a
             // second rate and amount next to the VAT.
             d.Client[U("C_CL_IVA")] = U("R");
             d.Factura[U("F_T_RE1")] = Mo("5.2");
             // This field holds VAT and surcharge together: 100 × 21 % = 21 plus 100 × 5.2 % =
             // 5.20 gives 26.20. The file has to split them again, with 21.00 in TaxAmount and
             // 5.20 in the surcharge, while TotalTaxOutputs keeps the sum.
             d.Factura[U("F_IMP_IVA1")] = Mo("26.2");
             d.Factura[U("F_TOTAL")] = Mo("126.2");
             Rebut(d);
         },
         {{"string(//Invoice/TaxesOutputs/Tax/EquivalenceSurcharge)", "5.20"},
          {"string(//Invoice/TaxesOutputs/Tax/EquivalenceSurchargeAmount/TotalAmount)", "5.20"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxAmount/TotalAmount)", "21.00"},
          {"string(//InvoiceTotals/TotalTaxOutputs)", "26.20"},
          {"string(//InvoiceLine/TaxesOutputs/Tax/EquivalenceSurchargeAmount/TotalAmount)", "5.20"}}},
        {"exempt customer without a note",
         [](tFacturaEDades& d) {
             // An exempt invoice still states one tax, at rate 0.00 on the full base of 100. With
             // no note among the lines, the additional information falls back to "exento".
             d.Client[U("C_CL_IVA")] = U("E");
             d.Factura[U("F_IMP_IVA1")] = Mo("0");
             d.Factura[U("F_TOTAL")] = Mo("100");
             Rebut(d);
         },
         {{"count(//Invoice/TaxesOutputs/Tax)", "1"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxRate)", "0.00"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxableBase/TotalAmount)", "100.00"},
          {"string(//AdditionalData/InvoiceAdditionalInformation)", "exento"},
          {"string(//InvoiceLine/TaxesOutputs/Tax/TaxRate)", "0.00"}}},
        {"exempt customer with an NC: note",
         [](tFacturaEDades& d) {
             d.Client[U("C_CL_IVA")] = U("E");
             d.Factura[U("F_IMP_IVA1")] = Mo("0");
             d.Factura[U("F_TOTAL")] = Mo("100");
             Rebut(d);
             // The text after NC: replaces the default wording. The row itself must not turn into
             // an InvoiceLine, so the count stays at one.
             d.Linies.prepend(Etiqueta("NC:Exenta art. 20 LIVA"));
         },
         {{"string(//AdditionalData/InvoiceAdditionalInformation)", "Exenta art. 20 LIVA"},
          {"count(//Invoice/TaxesOutputs/Tax)", "1"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxRate)", "0.00"},
          {"count(//InvoiceLine)", "1"}}},
        {"prices with VAT",
         [](tFacturaEDades& d) {
             // Unit prices now include VAT and the file has to state them without it: 60.5 / 1.21
             // = 50.
             d.PreusAmbIva = true;
             d.Linies[0][U("L_P_UNIT")] = Mo("60.5");
         },
         {{"string(//InvoiceLine/UnitPriceWithoutTax)", "50.000000"},
          {"string(//InvoiceTotals/TotalGrossAmount)", "100.00"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxableBase/TotalAmount)", "100.00"}}},
        {"tariff 5 with a general discount",
         [](tFacturaEDades& d) {
             d.Client[U("C_TARIFA")] = 5;
             // Under tariff 5 the general discount counts on the line: 100 less 10 % is 90. The
             // invoice fields below follow from that: 90 × 21 % = 18.9 and 90 + 18.9 = 108.9.
             d.Linies[0][U("L_DTO_GEN")] = Mo("10");
             d.Factura[U("F_B_IMPO1")] = Mo("90");
             d.Factura[U("F_IMP_IVA1")] = Mo("18.9");
             d.Factura[U("F_TOTAL")] = Mo("108.9");
             Rebut(d);
         },
         // The discount is inside the lines' amounts, each line stating it: the totals start from
         // them and list no general discount, so that gross less discounts is the amount before
         // taxes.
         {{"string(//InvoiceLine/TotalCost)", "100.000000"},
          {"string(//InvoiceLine/GrossAmount)", "90.000000"},
          {"count(//InvoiceLine/DiscountsAndRebates/Discount)", "1"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountReason)", "Descuento General"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountRate)", "10.0000"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountAmount)", "10.000000"},
          {"count(//InvoiceTotals/GeneralDiscounts/Discount)", "0"},
          {"string(//InvoiceTotals/TotalGrossAmount)", "90.00"},
          {"string(//InvoiceTotals/TotalGrossAmountBeforeTaxes)", "90.00"}}},
        {"line discount 99 reads as 100",
         [](tFacturaEDades& d) {
             // A stored 99 means the whole price is discounted, so the line nets 0 and not 1.
             d.Linies[0][U("L_DTO")] = Mo("99");
             // The base, tax and total go to zero along with the line. Otherwise the sums would no
             // longer agree with it.
             for (const char* c : {"F_B_IMPO1", "F_IMP_IVA1", "F_TOTAL"})
                 d.Factura[U(c)] = Mo("0");
             // Nothing is due on a zero invoice, so no receipt remains.
             d.Rebuts.clear();
         },
         {{"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountRate)", "100.0000"},
          {"string(//InvoiceLine/GrossAmount)", "0.000000"}}},
        {"order and contract references, delivery notes, period",
         [](tFacturaEDades& d) {
             // A tag applies to the rows after it: A0 stands before NP: and gets no order
             // reference, while A1 gets PED-7 with 05/03/18 read as 2018-03-05. CT9 carries no
             // date, so the invoice's, 2026-03-05, is used. NI: gives the invoicing period. The
             // expected count is five although four rows are priced, and SequenceNumber does not
             // follow the position in the file: the fourth element has 2.000.
             d.Linies = {Linia("A0", "Antes del pedido", "1", "10", 1, 0), Etiqueta("NP:PED-7 05/03/18"),
                         Linia("A1", "Primera", "1", "10", 1, 31), Etiqueta("NA:CT9"),
                         Linia("A2", "Segunda", "1", "10", 1, 0), Linia("A3", "Tercera", "1", "80", 1, 0),
                         Etiqueta("NI:01/01/18 31/01/18")};
         },
         {{"count(//InvoiceLine)", "5"},
          {"count(//InvoiceLine[1]/ReceiverTransactionReference)", "0"},
          {"string(//InvoiceLine[2]/ReceiverTransactionReference)", "PED-7"},
          {"string(//InvoiceLine[2]/ReceiverTransactionDate)", "2018-03-05"},
          {"string(//InvoiceLine[2]/DeliveryNotesReferences/DeliveryNote/DeliveryNoteNumber)", "31"},
          {"string(//InvoiceLine[3]/DeliveryNotesReferences/DeliveryNote/DeliveryNoteNumber)", "0"},
          {"string(//InvoiceLine[3]/ReceiverContractReference)", "CT9"},
          {"string(//InvoiceLine[3]/ReceiverContractDate)", "2026-03-05"},
          {"string(//InvoiceLine[4]/SequenceNumber)", "2.000"},
          {"string(//InvoicingPeriod/StartDate)", "2018-01-01"},
          {"string(//InvoicingPeriod/EndDate)", "2018-01-31"}}},
        {"transfer to the company's account (COBRO 04)",
         [](tFacturaEDades& d) {
             // With code 04 the installment names the company's account as the one to be credited,
             // and the company's IBAN and BIC are needed for it. The customer's account is still
             // written as the debited one.
             d.Client[U("COBRO")] = U("04");
             d.Empresa[U("IBAN")] = U("ES7620770024003102575766");
             // The eight characters are padded to eleven in the file. The XPath helper's result
             // comes back without that padding, so the length is measured inside the expression
             // with string-length().
             d.Empresa[U("BIC")] = U("CAHMESMM");
         },
         {{"string(//Installment/PaymentMeans)", "04"},
          {"string(//Installment/AccountToBeCredited/IBAN)", "ES7620770024003102575766"},
          {"string(//Installment/AccountToBeCredited/BIC)", "CAHMESMM"},
          {"string-length(//Installment/AccountToBeCredited/BIC)", "11"},
          {"string(//Installment/AccountToBeDebited/IBAN)", "ES9121000418450200051332"}}},
        {"cash receipts of the invoice's year in due-date order",
         [](tFacturaEDades& d) {
             QVariantMap r = d.Rebuts.front();
             // Bank "00" makes these cash receipts: payment means 01 and no account to be debited.
             r[U("R_REM_BCO")] = U("00");
             QVariantMap antic = r, tard = r, aviat = r;
             // An invoice date in 2025 ties this receipt to another year's invoice, so it must be
             // dropped, leaving two installments of the three receipts.
             antic[U("R_FECH_FAC")] = QDate(2025, 3, 5);
             tard[U("R_VEN_REC")] = QDate(2026, 6, 5);
             // The two receipts that remain split the total: 60.5 + 60.5 = 121.
             tard[U("R_IMP_REC")] = Mo("60.5");
             aviat[U("R_VEN_REC")] = QDate(2026, 5, 5);
             aviat[U("R_IMP_REC")] = Mo("60.5");
             // The June receipt is listed before the May one, so the expected order can only come
             // from sorting by due date.
             d.Rebuts = {antic, tard, aviat};
         },
         {{"count(//Installment)", "2"},
          {"string(//Installment[1]/InstallmentDueDate)", "2026-05-05"},
          {"string(//Installment[1]/PaymentMeans)", "01"},
          {"count(//Installment/AccountToBeDebited)", "0"}}},
        {"no receipts",
         [](tFacturaEDades& d) { d.Rebuts.clear(); },
         {{"count(//PaymentDetails)", "0"}}},
        {"buyer in another EU country",
         [](tFacturaEDades& d) {
             // The country is one of the program's own codes, and the file must give the ISO one,
             // FRA. Being in the EU gives residence type U, and the address moves to
             // OverseasAddress, which keeps postcode and town as one text.
             d.Client[U("C_CODPAIS")] = U("F");
             // The number already carries its country prefix and is written as it stands. In this
             // case the seller's number is expected without ES.
             d.Client[U("C_NIF")] = U("FR40303265045");
             d.Client[U("C_LOCALID")] = U("75001 PARIS");
         },
         {{"string(//BuyerParty/TaxIdentification/ResidenceTypeCode)", "U"},
          {"string(//BuyerParty/TaxIdentification/TaxIdentificationNumber)", "FR40303265045"},
          {"string(//SellerParty/TaxIdentification/TaxIdentificationNumber)", "B12345678"},
          {"count(//BuyerParty//AddressInSpain)", "0"},
          {"string(//BuyerParty/LegalEntity/OverseasAddress/CountryCode)", "FRA"},
          {"string(//BuyerParty/LegalEntity/OverseasAddress/PostCodeAndTown)", "75001 PARIS"}}},
        {"buyer outside the EU",
         [](tFacturaEDades& d) {
             // A country outside the EU gives residence type E. This code is already the
             // three-letter one and stays the same.
             d.Client[U("C_CODPAIS")] = U("USA");
             d.Client[U("C_NIF")] = U("US123456789");
             d.Client[U("C_LOCALID")] = U("New York NY 10001");
         },
         {{"string(//BuyerParty/TaxIdentification/ResidenceTypeCode)", "E"},
          {"string(//BuyerParty/LegalEntity/OverseasAddress/CountryCode)", "USA"}}},
        {"a type-4 line next to a liable one",
         [](tFacturaEDades& d) {
             // The type-4 line keeps a tax entry at rate 0.00 on its base of 5, yet it is subject
             // to withholding: 5 × 15 % = 0.75.
             d.Linies << Linia("A4", "Tasa", "1", "5", 4);
             d.Factura[U("F_T_IRPF")] = Mo("15");
             d.Factura[U("F_RET_IRPF")] = Mo("15");
         },
         {{"count(//InvoiceLine)", "2"},
          {"string(//InvoiceLine[2]/TaxesOutputs/Tax/TaxRate)", "0.00"},
          {"string(//InvoiceLine[2]/TaxesOutputs/Tax/TaxableBase/TotalAmount)", "5.00"},
          {"string(//InvoiceLine[2]/TaxesWithheld/Tax/TaxAmount/TotalAmount)", "0.75"}},
         false},
        {"trade name and the legal literal",
         [](tFacturaEDades& d) {
             // The trade name exists only through this tag: in the unchanged sample TradeName is
             // absent.
             d.Linies.prepend(Etiqueta("NN:Sol y Mar"));
             // The remark spans two lines and ends in a blank, and must still give exactly one
             // LegalReference.
             d.Client[U("OBSERVACIO")] = U("Entrega por la mañana\r\norden: 878 ");
         },
         {{"string(//BuyerParty/LegalEntity/TradeName)", "Sol y Mar"},
          {"count(//LegalLiterals/LegalReference)", "1"}}},
        // Charged VAT all the same: the tax line states it, so that the lines add up to the total.
        {"a customer of a non-liable class charged VAT",
         [](tFacturaEDades& d) { d.Client[U("C_CL_IVA")] = U("X"); },
         {{"count(//Invoice/TaxesOutputs/Tax)", "1"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxRate)", "21.00"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxAmount/TotalAmount)", "21.00"},
          {"string(//InvoiceTotals/TotalTaxOutputs)", "21.00"}}},
    };
    // Removes the folder and the generated files when the test ends, also when an ASSERT leaves it
    // early.
    QTemporaryDir dir;
    int n = 0;
    for (const Cas& c : casos) {
        // Adds the case's name to any failure below, since the assertions themselves do not
        // mention it.
        SCOPED_TRACE(c.Nom);
        tFacturaEDades d = DadesBase();
        c.Canvia(d);
        QString error;
        const QByteArray xml = GeneraXMLFacturaE(d, error);
        // A failed ASSERT ends the whole test, so the remaining cases do not run. The EXPECT
        // checks further down let the loop go on.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The name holds a space, an ampersand and a percent sign, so the helpers have to hand the
        // path to xmllint as one argument. arg() replaces only %1, because a percent sign followed
        // by a point is no place marker.
        const QString fitxer = dir.path() + U("/cas %1 & 100%.xml").arg(++n);
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Flushes the buffered bytes to disk. The file must be complete before xmllint, a separate
        // process, opens it.
        f.close();
        // A null QString equals an empty one in Qt, so this holds when there are no messages. On
        // failure the whole XML is printed.
        EXPECT_EQ(ErrorsEsquema(fitxer), QString()) << xml.toStdString();
        // Every file adds up by the format's own arithmetic.
        if (c.Suma) {
            const QStringList sumes = LlegeixFacturae(xml).Errors;
            EXPECT_TRUE(sumes.isEmpty()) << sumes.join(u'\n').toStdString();
        }
        for (const auto& [expr, esperat] : c.Xpath)
            EXPECT_EQ(XPath(fitxer, U(expr)), U(esperat)) << expr;
    }
}

TEST(FacturaeFitxers, BadInputGivesAMessageAndNoFile)
{
    // Each entry breaks one thing in otherwise good data, so a refusal can be put down to that
    // change alone.
    const std::vector<std::pair<const char*, std::function<void(tFacturaEDades&)>>> casos = {
        {"no company row", [](tFacturaEDades& d) { d.Empresa.clear(); }},
        {"no invoice row", [](tFacturaEDades& d) { d.Factura.clear(); }},
        {"no customer row", [](tFacturaEDades& d) { d.Client.clear(); }},
        {"seller's postcode of four digits", [](tFacturaEDades& d) { d.Empresa[U("I_LOCALID")] = U("4600 VALENCIA"); }},
        {"buyer without a postcode", [](tFacturaEDades& d) { d.Client[U("C_LOCALID")] = U("MADRID"); }},
        {"payment means outside the list", [](tFacturaEDades& d) { d.Client[U("COBRO")] = U("25"); }},
        {"payment means not a code", [](tFacturaEDades& d) { d.Client[U("COBRO")] = U("TR"); }},
        // An occasional party's tax id typed on the invoice must pass its check.
        {"occasional party, wrong control letter",
         [](tFacturaEDades& d) {
             d.Factura[U("F_NUM_CLI")] = 0;
             // The letter depends on the number modulo 23: 12345678 leaves 14, which stands for Z,
             // so A must be refused.
             d.Factura[U("F_NIF_CLPR")] = U("12345678A");
         }},
        {"occasional party, control letter missing",
         [](tFacturaEDades& d) {
             d.Factura[U("F_NUM_CLI")] = 0;
             d.Factura[U("F_NIF_CLPR")] = U("12345678");
         }},
        {"occasional party, marked unchecked",
         [](tFacturaEDades& d) {
             d.Factura[U("F_NUM_CLI")] = 0;
             // The leading minus marks a number as unchecked. That mark does not excuse an
             // occasional party from the check.
             d.Factura[U("F_NIF_CLPR")] = U("-12345678");
         }},
        {"occasional party, no tax id",
         [](tFacturaEDades& d) {
             d.Factura[U("F_NUM_CLI")] = 0;
             // Only the customer row's tax id is emptied, and the invoice's own F_NIF_CLPR stays
             // as the sample has it.
             d.Client[U("C_NIF")] = U("");
         }},
    };
    for (const auto& [nom, canvi] : casos) {
        tFacturaEDades d = DadesBase();
        canvi(d);
        QString error;
        // Both halves matter: no bytes are returned, and the error text, filled in by this same
        // call, tells the user why.
        EXPECT_TRUE(GeneraXMLFacturaE(d, error).isEmpty()) << nom;
        EXPECT_FALSE(error.isEmpty()) << nom;
    }
}

TEST(FacturaeCodis, ConversionsLimitsAndFormats)
{
    EXPECT_EQ(StrToModalityType(U("L")), mtLot);
    // Written as try and catch because EXPECT_THROW cannot look at the exception: what() has to
    // carry the rejected text itself. ADD_FAILURE is reached only when nothing is thrown.
    try {
        StrToModalityType(U("i"));
        ADD_FAILURE() << "a lower-case i is no modality";
    } catch (const EFacturaeConvertStrToModalityType& e) {
        EXPECT_STREQ(e.what(), "i");
    }
    // Names the base class, which also accepts the exceptions derived from it. Codes are
    // case-sensitive here, and the next check shows that a leading blank is not trimmed.
    EXPECT_THROW(StrToInvoiceIssuerTypeType(U("em")), EFacturaeConvertError);
    EXPECT_THROW(StrToPersonTypeCode(U(" F")), EFacturaeConvertStrToPersonTypeCode);
    EXPECT_EQ(StrToResidenceTypeCode(U("U")), rtcResidentUnioEuropea);
    EXPECT_EQ(StrToTaxIdentificationNumber(U("ESB12345678")), U("ESB12345678"));
    // The three fail for different reasons: the first lacks the country prefix, the second has two
    // characters and nothing after the prefix, and the third is 31 characters long.
    for (const char* mal : {"B12345678", "ES", "ESB1234567890123456789012345678"})
        EXPECT_THROW(StrToTaxIdentificationNumber(U(mal)), EFacturaeConvertStrToTaxIdentificationNumber) << mal;
    EXPECT_THROW(StrToInvoicesCount(U("0")), EFacturaeConvertStrToInvoicesCount);

    // Short texts are filled with trailing spaces up to the minimum, a null string included, and
    // long ones are cut at the maximum: 21 digits come back as 20.
    EXPECT_EQ(TextMax30Min3(U("A")), U("A  "));
    EXPECT_EQ(TextMax34Min5(QString()), U("     "));
    EXPECT_EQ(TextMax20(U("123456789012345678901")), U("12345678901234567890"));

    // One amount in three formats. Halves round away from zero, so 0.005 gives 0.01 and -0.005
    // gives -0.01. A negative amount that rounds to nothing loses its sign: -0.004 gives 0.00.
    // Rounding carries into the units: 99.9999 becomes 100.00, while six decimals keep 99.999900.
    const struct {
        const char* Import;
        const char* Dos;
        const char* Tres;
        const char* Sis;
    } imports[] = {{"1234.5", "1234.50", "1234.500", "1234.500000"},
                   {"0.005", "0.01", "0.005", "0.005000"},
                   {"-0.005", "-0.01", "-0.005", "-0.005000"},
                   {"-0.004", "0.00", "-0.004", "-0.004000"},
                   {"0", "0.00", "0.000", "0.000000"},
                   {"99.9999", "100.00", "100.000", "99.999900"}};
    for (const auto& i : imports) {
        const Money m = TextAMonedaAmbPunt(U(i.Import));
        EXPECT_EQ(ImportAText2Dec(m), U(i.Dos)) << i.Import;
        EXPECT_EQ(ImportAText3Dec(m), U(i.Tres)) << i.Import;
        EXPECT_EQ(ImportAText6Dec(m), U(i.Sis)) << i.Import;
    }
    EXPECT_EQ(ImportAText4Dec(Money::fromInteger(100)), U("100.0000"));
    EXPECT_EQ(DataFacturaE(QDate(2018, 3, 5)), U("2018-03-05"));

    // The schema's lists end at "19": 18 is the last number both lists take.
    EXPECT_EQ(PaymentMeansToStr(18), U("19"));
    EXPECT_EQ(TaxTypeCodeToStr(18), U("19"));
    // The overload with an output argument leaves the text alone when the number is outside the
    // list. The starting "01" makes an unwanted write visible, both above the range (28) and below
    // it (-1).
    QString t = U("01");
    TaxTypeCodeToStr(28, t);
    EXPECT_EQ(t, U("01"));
    PaymentMeansToStr(-1, t);
    EXPECT_EQ(t, U("01"));
    EXPECT_TRUE(EsPaymentMeansValid(U("04")));
    EXPECT_FALSE(EsPaymentMeansValid(U("20")));
    // Codes have two digits, so a 4 without its leading zero is refused.
    EXPECT_FALSE(EsPaymentMeansValid(U("4")));

    EXPECT_EQ(CodiISO3DePais(U("E")), U("ESP"));
    EXPECT_EQ(CodiISO3DePais(U("P")), U("PRT"));
    EXPECT_TRUE(EsPaisUnioEuropea(U("F")));
    EXPECT_FALSE(EsPaisUnioEuropea(U("USA")));
}

TEST(FacturaeCodis, PersonTypeNamesAndLineAmounts)
{
    // National numbers and those starting with X, Y or Z mean a natural person, with or without
    // the ES prefix.
    for (const char* f : {"12345678Z", "X1234567L", "Y1234567L", "Z1234567L", "ES12345678Z", "ESY1234567L"})
        EXPECT_EQ(TipusPersonaDeNIF(U(f)), ptcFisica) << f;
    // Everything else counts as a legal entity, the empty text and a foreign number included.
    for (const char* j : {"B12345678", "ESB12345678", "", "FR40303265045"})
        EXPECT_EQ(TipusPersonaDeNIF(U(j)), ptcJuridica) << j;

    // The flag tells whether the name is Spanish. Then two surnames are split, otherwise all that
    // follows the first word stays together as one surname: "García López" and an empty second.
    const struct {
        const char* Nom;
        bool Espanya;
        const char* Pila;
        const char* C1;
        const char* C2;
    } noms[] = {{"García López, Juan", true, "Juan", "García", "López"},
                {"Juan García López", true, "Juan", "García", "López"},
                {"Juan García López", false, "Juan", "García López", ""},
                {"Juan", true, "Juan", "", ""}};
    for (const auto& n : noms) {
        // Declared inside the loop, so a part left unset cannot show the previous name's value.
        QString p, c1, c2;
        SeparaNomFacturaE(U(n.Nom), n.Espanya, p, c1, c2);
        EXPECT_EQ(p, U(n.Pila)) << n.Nom;
        EXPECT_EQ(c1, U(n.C1)) << n.Nom;
        EXPECT_EQ(c2, U(n.C2)) << n.Nom;
    }

    // The arguments are tariff, general discount, line discount and amount. A line discount of 99
    // takes off everything, as in the generated file.
    EXPECT_EQ(ImportNetLiniaFacturaE(1, 0, 99, Money::fromInteger(100)), Money());
    // Outside tariff 5 the general discount is ignored: 100 less the line's 10 % is 90.
    EXPECT_EQ(ImportNetLiniaFacturaE(1, 10, 10, Money::fromInteger(100)), Money::fromInteger(90));
    // Under tariff 5 the discounts are applied one after the other and not added: 100 to 90 to 81,
    // where a plain 20 % would give 80.
    EXPECT_EQ(ImportNetLiniaFacturaE(5, 10, 10, Money::fromInteger(100)), Money::fromInteger(81));

    QString ref;
    QDate data;
    // The invoice's date is what a reference gets when its text holds no usable date.
    const QDate factura(2026, 3, 5);
    LlegeixReferenciaData(U("NP:PED-7 05/03/18"), factura, ref, data);
    EXPECT_EQ(ref, U("PED-7"));
    EXPECT_EQ(data, QDate(2018, 3, 5));
    // The day and month lack their leading zeros, so the date is not recognised. The variable
    // still holds 2018 from the call before, so equality shows that it was overwritten.
    LlegeixReferenciaData(U("NX:EXP1 5/3/18"), factura, ref, data);
    EXPECT_EQ(data, factura);
    // The right shape but no real day: an impossible date also falls back to the invoice's.
    LlegeixReferenciaData(U("NR:R1 99/99/99"), factura, ref, data);
    EXPECT_EQ(data, factura);
}

TEST(FacturaeModel, SkeletonFlagsAndCount)
{
    tFacturaE doc(U("3.2"));
    // Activating the document builds its elements. The checks that follow expect a skeleton with
    // one invoice that holds one of each repeatable part.
    doc.SetActive(true);
    EXPECT_EQ(doc.FileHeader->SchemaVersion->Text, U("3.2"));
    EXPECT_EQ(doc.FileHeader->ModalityNodeValue(), mtIndividual);
    EXPECT_EQ(doc.Invoices->Count(), 1);
    tInvoiceType& f = *doc.Invoices->Llista.front();
    EXPECT_EQ(f.Items->Count(), 1);
    EXPECT_EQ(f.TaxesOutputs->Count(), 1);
    EXPECT_EQ(f.TaxesWithheld->Count(), 1);
    EXPECT_EQ(f.InvoiceTotals->GeneralDiscounts->Count(), 1);
    EXPECT_EQ(f.PaymentDetails->Count(), 1);

    // Setting the count adds or removes invoices and keeps the modality in step: five make it a
    // lot (L), and going back to one makes it individual again (I).
    doc.FileHeader->Batch->SetInvoicesCountNodeValue(5);
    EXPECT_EQ(doc.Invoices->Count(), 5);
    EXPECT_EQ(doc.FileHeader->Modality->Text, U("L"));
    EXPECT_EQ(doc.FileHeader->Batch->InvoicesCount->Text, U("5"));
    doc.FileHeader->Batch->SetInvoicesCountNodeValue(1);
    EXPECT_EQ(doc.Invoices->Count(), 1);
    EXPECT_EQ(doc.FileHeader->Modality->Text, U("I"));
    try {
        // Zero is refused with an exception whose text is the rejected count.
        doc.FileHeader->Batch->SetInvoicesCountNodeValue(0);
        ADD_FAILURE();
    } catch (const EFacturaeInvoiceCount& e) {
        EXPECT_STREQ(e.what(), "0");
    }
    // The link works the other way too: a lot needs more than one invoice, so the single one
    // becomes two.
    doc.FileHeader->SetModalityNodeValue(mtLot);
    EXPECT_EQ(doc.Invoices->Count(), 2);
    // A bad text reads as the default.
    doc.FileHeader->Modality->Text = U("x");
    // Reading the node is more lenient than StrToModalityType, which throws on a text outside its
    // list.
    EXPECT_EQ(doc.FileHeader->ModalityNodeValue(), mtIndividual);

    tFacturaE ap;
    // Set before SetActive, because the elements are built there: the buyer then gets three
    // centres, while the seller gets none.
    ap.fPerAdminPubliques = true;
    ap.SetActive(true);
    // An ASSERT, since the next lines dereference this pointer.
    ASSERT_TRUE(ap.Parties->BuyerParty->AdministrativeCentres);
    EXPECT_EQ(ap.Parties->BuyerParty->AdministrativeCentres->Node->Fills.size(), 3u);
    const tAdministrativeCentreType& c = *ap.Parties->BuyerParty->AdministrativeCentres->AdministrativeCentre[0];
    EXPECT_TRUE(c.RoleTypeCode && c.CentreDescription && c.AddressInSpain);
    EXPECT_FALSE(ap.Parties->SellerParty->AdministrativeCentres);

    // Line elements follow the flags on when the line is made.
    tItemsType& items = *ap.Invoices->Llista.front()->Items;
    // This line was made while the flag was off, so it has no reference element. Turning the flag
    // on afterwards affects only lines added later.
    EXPECT_EQ(items.Llista.front()->ReceiverTransactionReference, nullptr);
    ap.fIncorporarNumComandaiData = true;
    tInvoiceLineType* l = items.Add_InvoiceLine();
    ASSERT_NE(l->ReceiverTransactionReference, nullptr);
    // The position among the children is the order in the file, and the schema fixes that order:
    // the reference and its date come before the rest of the line.
    EXPECT_EQ(l->Node->Fills[0]->Nom, U("ReceiverTransactionReference"));
    EXPECT_EQ(l->Node->Fills[1]->Nom, U("ReceiverTransactionDate"));

    // The person type swaps the party's element in place.
    tBusinessType& b = *ap.Parties->BuyerParty;
    // Changing the type removes LegalEntity and creates Individual, so a pointer to the old
    // element must not be kept across this call. The new element stays the last child of the
    // party.
    b.TaxIdentification->SetPersonTypeCodeNodeValue(ptcFisica);
    EXPECT_FALSE(b.LegalEntity);
    ASSERT_TRUE(b.Individual);
    EXPECT_EQ(b.Node->Fills.back()->Nom, U("Individual"));
    // Residence outside the EU replaces the Spanish address of the current Individual with the
    // overseas one.
    b.TaxIdentification->SetResidenceTypeCodeNodeValue(rtcExtranger);
    EXPECT_TRUE(b.Individual->OverseasAddress);
    EXPECT_FALSE(b.Individual->AddressInSpain);

    // Only the layout is checked here: declaration, prefixed root, unprefixed children, two spaces
    // of indent per level. The modality text of this document is still "x", so it is not meant to
    // validate.
    const QByteArray xml = doc.XML();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(80).toStdString();
    EXPECT_TRUE(xml.contains("<namespace:Facturae xmlns:namespace=\"http://www.facturae.es/Facturae/2009/v3.2/Facturae\">"));
    EXPECT_TRUE(xml.contains("\n  <FileHeader>\n    <SchemaVersion>3.2</SchemaVersion>"));
}

}  // namespace
