// Stored documents as the document window sees them, without a window: the header checks of the
// party, series, number and dates; the party's terms copied into the header; the notes label;
// the number proposals of each channel and the supplier's own number (the same on every engine);
// the identification of the document a header names; the reading of a stored document in its
// three directions, with a fourth VAT type stopping it; the rates of 2010 and 2012; the party
// lock, on two processes.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Operacions.Vendes.Capcalera.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>
#include <iostream>
#include <string>

using namespace kdvecl;
using empresaprova::EmpresaProva;
using empresaprova::Motor;

namespace {

// --- Header checks ------------------------------------------------------------------------------

TEST(ReglesDocumentsGuardats, PartyTypedAsTheKindAllows)
{
    // The cases below fill these members by position. The four flags at the end share one type, so
    // two of them swapped would still compile and check the wrong result.
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        tKDVECLEstat estat;
        const char* text;
        bool accepta;
        const char* valor;
        bool menysCero, serieGuio, buscaSerie0, enBlanc;
    };
    // "-0" is taken on a sales invoice as party 0 with MenysCero set, and SerieGuio is added when
    // the window is still empty but not while an invoice is being changed. A lone "-" means 0 on
    // sales, while on purchases it leaves the party blank and starts the search for series 0. The
    // occasional party 0 is accepted on a sales quotation or a template and refused on an order, a
    // delivery note or a purchase quotation.
    const Cas casos[] = {
        {"-0 on a sales invoice", eVenda, eFactura, evBuit, "-0", true, "0", true, true, false, false},
        {"-0 on an invoice being changed", eVenda, eFactura, evModificant, "-0", true, "0", true, false, false, false},
        {"- on a sales invoice", eVenda, eFactura, evBuit, "-", true, "0", false, false, false, false},
        {"-0 on an order", eVenda, eComanda, evBuit, "-0", false, "0", false, false, false, false},
        {"0 on a delivery note", eVenda, eAlbara, evBuit, "0", false, "0", false, false, false, false},
        {"0 on a purchase quotation", eCompra, ePressupost, evBuit, "0", false, "0", false, false, false, false},
        {"0 on a sales quotation", eVenda, ePressupost, evBuit, "0", true, "0", false, false, false, false},
        {"0 on a template", eVenda, ePlantilla, evBuit, "0", true, "0", false, false, false, false},
        {"- on purchases", eCompra, eFactura, evBuit, "-", true, "", false, false, true, false},
        {"blank purchase delivery note", eCompra, eAlbara, evBuit, "", false, "", false, false, false, false},
        {"blank sales order", eVenda, eComanda, evBuit, "", true, "", false, false, false, true},
        {"blank with a document open", eVenda, eFactura, evAlta, "", false, "", false, false, false, false},
        {"a customer", eVenda, eAlbara, evBuit, "25", true, "25", false, false, false, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDValidaClient r = ValidaClient(c.costat, c.tipus, c.estat, U(c.text), U(c.text));
        EXPECT_EQ(r.Accepta, c.accepta);
        EXPECT_EQ(r.Valor, U(c.valor));
        EXPECT_EQ(r.MenysCero, c.menysCero);
        EXPECT_EQ(r.SerieGuio, c.serieGuio);
        EXPECT_EQ(r.BuscantSerie0Compres, c.buscaSerie0);
        EXPECT_EQ(r.ClientEnBlanc, c.enBlanc);
    }
}

TEST(ReglesDocumentsGuardats, SeriesLeftWithItsPartySign)
{
    // A missatge of 0 means the series was accepted. The Despres values are the series and party
    // the header must show afterwards, which may differ from those typed even when there is no
    // message.
    struct Cas {
        const char* nom;
        tTipusDocument tipus;
        const char *serie, *client;
        int missatge;
        const char *serieDespres, *clientDespres;
        bool canviaMenysCero, menysCero;
    };
    // The series decides the sign of the party: "_" turns 123 into -123 and B turns -123 into 123.
    // An invoice series is compared with U by character code, so "a" (97) is past U (85) and
    // refused, while "_" (95) is also past it but has its own meaning and is accepted. A blank
    // series becomes A on an invoice and stays blank on a quotation, where B is refused with a
    // message of its own.
    const Cas casos[] = {
        {"_ turns the party negative", eFactura, "_", "123", 0, "_", "-123", false, false},
        {"B turns it positive", eFactura, "B", "-123", 0, "B", "123", true, false},
        {"-0 with _", eFactura, "_", "0", 0, "_", "-0", true, true},
        {"an invoice series after U", eFactura, "V", "1", 39575, "V", "1", false, false},
        {"lower case sorts after U", eFactura, "a", "1", 39575, "a", "1", false, false},
        {"U is accepted", eFactura, "U", "1", 0, "U", "1", false, false},
        {"blank invoice series", eFactura, "", "1", 0, "A", "1", false, false},
        {"a quotation of series B", ePressupost, "B", "1", 39578, "B", "1", false, false},
        {"a quotation of blank series", ePressupost, "", "1", 0, "", "1", false, false},
        {"a quotation of series _", ePressupost, "_", "7", 0, "_", "-7", false, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDSortidaSerie r = SurtSerie(eVenda, c.tipus, U(c.serie), U(c.client));
        EXPECT_EQ(r.Missatge, c.missatge);
        EXPECT_EQ(r.Serie, U(c.serieDespres));
        EXPECT_EQ(r.Client, U(c.clientDespres));
        EXPECT_EQ(r.CanviaMenysCero, c.canviaMenysCero);
        // MenysCero has a meaning just when CanviaMenysCero is set, so the value in the other rows
        // of the table is not compared.
        if (r.CanviaMenysCero) {
            EXPECT_EQ(r.MenysCero, c.menysCero);
        }
    }
}

TEST(ReglesDocumentsGuardats, NumberDatesAndPaymentCodes)
{
    // The result is a message number, 0 when the number is accepted. Six digits are the limit. The
    // 20-digit text does not fit in a 64-bit integer and must still give the same message as
    // 1000000, not pass as 0 or as a wrapped value. A blank is accepted here because the lookup
    // proposes a number for it.
    EXPECT_EQ(ValidaNumero(U("999999")), 0);
    EXPECT_EQ(ValidaNumero(U("1000000")), 39615);
    EXPECT_EQ(ValidaNumero(U("99999999999999999999")), 39615);
    EXPECT_EQ(ValidaNumero(U("")), 0);
    // The locked months come in as a function, so the rule can be checked without a company. Here
    // July is locked, whatever the year.
    const auto juliolBloquejat = [](const QDate& d) { return d.month() == 7; };
    EXPECT_EQ(DataDinsExercici(QDate(2026, 1, 1), U("2026"), true, juliolBloquejat), 0);
    // One day either side of 2026 gives 39938, for an invoice and for other documents alike.
    EXPECT_EQ(DataDinsExercici(QDate(2025, 12, 31), U("2026"), true, juliolBloquejat), 39938);
    EXPECT_EQ(DataDinsExercici(QDate(2027, 1, 1), U("2026"), false, juliolBloquejat), 39938);
    EXPECT_EQ(DataDinsExercici(QDate(2026, 7, 3), U("2026"), true, juliolBloquejat), 39634);
    // A locked month stops only invoices.
    EXPECT_EQ(DataDinsExercici(QDate(2026, 7, 3), U("2026"), false, juliolBloquejat), 0);
    // Delivery on the day of the document is accepted. One day earlier is refused, with a
    // different message for an order and for a delivery note.
    EXPECT_EQ(ValidaDataEntrega(eComanda, QDate(2026, 3, 10), QDate(2026, 3, 10)), 0);
    EXPECT_EQ(ValidaDataEntrega(eComanda, QDate(2026, 3, 10), QDate(2026, 3, 9)), 39631);
    EXPECT_EQ(ValidaDataEntrega(eAlbara, QDate(2026, 3, 10), QDate(2026, 3, 9)), 39632);
    // The lowest code accepted here is 0100000, so 0099999 is refused. 0100013 is refused for its
    // ending, which may not pass 12; the same limit turns 0130030 into 0130012 in the next test.
    EXPECT_EQ(ValidaFormaPagamentPlantilla(U("0100000")), 0);
    EXPECT_EQ(ValidaFormaPagamentPlantilla(U("0099999")), 39705);
    EXPECT_EQ(ValidaFormaPagamentPlantilla(U("0100013")), 39706);
    // Past 999999 the proposal starts again at 1, so that ValidaNumero does not refuse the number
    // the program itself proposes.
    EXPECT_EQ(LimitaNumeroProposat(999999), 999999);
    EXPECT_EQ(LimitaNumeroProposat(1000000), 1);
}

TEST(ReglesDocumentsGuardats, PartyTermsReachTheHeader)
{
    // The party is a plain record of fields filled by hand, so the rules run without reading KDCLI
    // or KDPRO.
    tZ72Opcions client;
    client.fPosaValorOpcio(U("C_NUMERO"), 25);
    client.fPosaValorOpcio(U("C_TARIFA"), 4);
    client.fPosaValorOpcio(U("C_DTO_GRAL"), 5);
    client.fPosaValorOpcio(U("C_DTO_PP"), 2);
    client.fPosaValorOpcio(U("C_FOR_PAGO"), U("0130030"));
    client.fPosaValorOpcio(U("C_REM_BCO"), 7);
    client.fPosaValorOpcio(U("C_NUM_VEN"), 3);
    client.fPosaValorOpcio(U("C_DIAPAGOA"), 5);
    client.fPosaValorOpcio(U("C_SER_FAC"), U("B"));
    client.fPosaValorOpcio(U("C_COMENTAR"), U("+PAGA EN EFECTIVO"));
    // Tariff 4 leaves the general discount blank; an invoice takes the party's series.
    tKDDadesParticipantCapcalera d = DadesClientProveidor(eVenda, eFactura, client, true, false, true, false, false);
    EXPECT_EQ(d.Dto, QString());
    EXPECT_EQ(d.PPago, U("2"));
    EXPECT_EQ(d.Serie, U("B"));
    EXPECT_EQ(d.FCobra, U("0130030"));
    EXPECT_EQ(d.Banc, U("7"));
    EXPECT_EQ(d.Venedor, U("3"));
    EXPECT_EQ(d.DiaPagoA, 5);
    // The notice comes from the comment's leading "+". The same customer gives none on the
    // template below, so the kind of document or its flags count as well.
    EXPECT_TRUE(d.AvisComentari);
    // A template's payment form ends in 12 at most; a negative party goes to series "_".
    d = DadesClientProveidor(eVenda, ePlantilla, client, true, true, false, false, false);
    EXPECT_EQ(d.FCobra, U("0130012"));
    EXPECT_EQ(d.Serie, U("_"));
    EXPECT_FALSE(d.AvisComentari);
    // Without defaults only the terms that always follow the party change.
    d = DadesClientProveidor(eVenda, eAlbara, client, false, false, true, false, false);
    // The series B and the prompt payment discount 2 stay out, while the bank 7 is still copied.
    EXPECT_TRUE(d.Serie.isEmpty());
    EXPECT_TRUE(d.PPago.isEmpty());
    EXPECT_EQ(d.Banc, U("7"));
    // A purchase reads the P_ fields instead of the C_ ones. The discount 10 is copied here, as
    // this supplier has no tariff 4 to leave it blank.
    tZ72Opcions proveidor;
    proveidor.fPosaValorOpcio(U("P_NUMERO"), 3);
    proveidor.fPosaValorOpcio(U("P_SER_FAC"), U("C"));
    proveidor.fPosaValorOpcio(U("P_DTO_GEN"), 10);
    proveidor.fPosaValorOpcio(U("P_ALMACEN"), 2);
    d = DadesClientProveidor(eCompra, eFactura, proveidor, true, false, true, false, true);
    EXPECT_EQ(d.Serie, U("C"));
    EXPECT_EQ(d.Dto, U("10"));
    EXPECT_EQ(d.Almacen, U("2"));
    // Billing system 9 counts as 4: a delivery note asks.
    EXPECT_TRUE(SistemaFacturacioDemanaConfirmacio(eAlbara, 9));
    // System 9, counted as 4, asks on a delivery note but not on an invoice, while system 1 does
    // ask on an invoice.
    EXPECT_TRUE(SistemaFacturacioDemanaConfirmacio(eFactura, 1));
    EXPECT_FALSE(SistemaFacturacioDemanaConfirmacio(eFactura, 9));
}

TEST(ReglesDocumentsGuardats, NotesLocksAndCreditTexts)
{
    // The first character is a mark and not part of the note: "!" shows the rest in red, "+" does
    // not, and both are removed. A text without a mark is left whole.
    EXPECT_EQ(TextObservacions(U("!NO SERVIR")).Text, U("NO SERVIR"));
    EXPECT_TRUE(TextObservacions(U("!NO SERVIR")).Vermell);
    EXPECT_EQ(TextObservacions(U("+AVISAR")).Text, U("AVISAR"));
    EXPECT_FALSE(TextObservacions(U("+AVISAR")).Vermell);
    EXPECT_EQ(TextObservacions(U("NORMAL")).Text, U("NORMAL"));
    // The key drops the sign, so a document for -25 and one for 25 compete for the same lock. The
    // prefix keeps customer 3 and supplier 3 apart.
    EXPECT_EQ(ClauBloqueigParticipant(eVenda, -25), U("CLI=25"));
    EXPECT_EQ(ClauBloqueigParticipant(eCompra, 3), U("PRO=3"));
    EXPECT_EQ(MissatgeRiscSuperat(eVenda, false, true), 39635);
    EXPECT_EQ(MissatgeRiscSuperat(eVenda, true, false), 39644);
    EXPECT_EQ(MissatgeRiscSuperat(eCompra, false, false), 39643);
}

TEST(ReglesDocumentsGuardats, RatesOfALoadedDocumentFollowTheBandsInUse)
{
    // Rates are in hundredths of a percent, so 1800 is 18 %. AdaptaTipusIvaCarregats changes both
    // arrays in place, which is why iva is set again before each call. In all the cases of this
    // test the rates of the loaded document must come out as they went in.
    std::array<int, 3> iva{1800, 800, 0}, re{400, 100, 0};
    AdaptaTipusIvaCarregats(U("2012"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{1800, 800, 0}));
    iva = {2100, 1800, 0};  // both sets: nothing changes
    AdaptaTipusIvaCarregats(U("2012"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{2100, 1800, 0}));
    // With 18 % as the sole rate in use, neither it nor the surcharge of 5.20 % stored with it is
    // replaced.
    iva = {1800, 0, 0};
    re = {520, 0, 0};
    AdaptaTipusIvaCarregats(U("2012"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{1800, 0, 0}));
    EXPECT_EQ(re, (std::array<int, 3>{520, 0, 0}));
    iva = {2100, 1000, 1800};
    AdaptaTipusIvaCarregats(U("2010"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{2100, 1000, 1800}));
    iva = {1600, 0, 800};  // old 16 % with the new 8 %: mixed, left alone
    AdaptaTipusIvaCarregats(U("2010"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{1600, 0, 800}));
    // 2026 is not a year in which the rates changed, so even the old pair of 16 % and 7 % is kept.
    iva = {1600, 700, 0};
    AdaptaTipusIvaCarregats(U("2026"), iva, re);
    EXPECT_EQ(iva, (std::array<int, 3>{1600, 700, 0}));
}

TEST(ReglesDocumentsGuardats, InvoiceRatesComeFromItsRowAndTheBandsInUse)
{
    // Builds an invoice row with just the fields the cases need: base and VAT rate of bands 1 and
    // 2, and the surcharge of band 1. Band 3 is missing, so its rate has to come from the company.
    // The row holds percentages (10) while the arrays hold hundredths (1000).
    auto fila = [](QVariant b1, QVariant t1, QVariant b2, QVariant t2, QVariant r1 = QVariant()) {
        return QVariantMap{{U("F_B_IMPO1"), b1}, {U("F_T_IVA1"), t1}, {U("F_B_IMPO2"), b2}, {U("F_T_IVA2"), t2},
                           {U("F_T_RE1"), r1}};
    };
    struct Cas {
        const char* nom;
        const char* any;
        QVariantMap factura;
        std::array<int, 3> iva, re;  // the company's on entry
        std::array<int, 3> ivaDespres, reDespres;
    };
    // In the first case the bases 10 and 5 put bands 1 and 2 in use, so 10 % and 4 % become 1000
    // and 400. The row has no surcharge there, and the company's 520 and 140 stay. In the second,
    // band 2 has rate 7 but base 0, so the row's rate is ignored and 1000 is kept. In the last, 21
    // % and 8 % belong to different sets, so each band takes its own rate and nothing else is
    // converted.
    const Cas casos[] = {
        {"bands in use take the row's rates", "2026", fila(10, 10, 5, 4), {2100, 1000, 400}, {520, 140, 50},
         {1000, 400, 400}, {520, 140, 50}},
        {"a band without base keeps the company's", "2026", fila(10, 21, 0, 7), {2100, 1000, 400}, {0, 0, 0},
         {2100, 1000, 400}, {0, 0, 0}},
        // 2012: only the old 18 % in use, so the company's 21 % and 10 % go back to 18 % and 8 %.
        {"2012 old rates only", "2012", fila(10, 18, 0, 0, 4), {2100, 1000, 400}, {520, 140, 50},
         {1800, 800, 400}, {400, 100, 50}},
        // 2010: only the new 18 % in use: the company's 16 % and 7 % become 18 % and 8 %.
        {"2010 new rates only", "2010", fila(10, 18, 0, 0), {1600, 700, 400}, {0, 0, 0}, {1800, 800, 400}, {0, 0, 0}},
        {"2012 both sets in use", "2012", fila(10, 21, 5, 8), {2100, 1000, 400}, {0, 0, 0}, {2100, 800, 400}, {0, 0, 0}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // TipusIvaFactura writes its result over both arrays, and the cases are const, so each run
        // works on copies.
        std::array<int, 3> iva = c.iva, re = c.re;
        TipusIvaFactura(c.factura, U(c.any), iva, re);
        EXPECT_EQ(iva, c.ivaDespres);
        EXPECT_EQ(re, c.reDespres);
    }
}

TEST(ReglesDocumentsGuardats, RatesStillToChangeAfterTheDateOfTheChange)
{
    struct Cas {
        const char* any;
        QDate data;
        std::array<int, 3> iva;
        bool pendent;
    };
    // The limits are 1 July 2010 and 1 September 2012: on the day itself an old rate is pending,
    // the day before it is not. The old rate may be in any of the three bands, as with 18 % in the
    // third one in 2012. New rates are never pending here, nor is an old rate in 2026.
    const Cas casos[] = {
        {"2010", QDate(2010, 7, 1), {1600, 0, 0}, true},   {"2010", QDate(2010, 6, 30), {1600, 0, 0}, false},
        {"2010", QDate(2010, 9, 1), {0, 700, 0}, true},    {"2010", QDate(2010, 9, 1), {1800, 800, 0}, false},
        {"2012", QDate(2012, 9, 1), {0, 0, 1800}, true},   {"2012", QDate(2012, 8, 31), {1800, 0, 0}, false},
        {"2012", QDate(2012, 12, 1), {2100, 1000, 0}, false}, {"2026", QDate(2026, 1, 1), {1600, 0, 0}, false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TipusIvaPendentsDeCanvi(U(c.any), c.data, c.iva), c.pendent) << c.any << " " << c.data.toString().toStdString();
}

// --- Stored documents on every engine --------------------------------------------------------------

class DocumentsGuardats : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or failure in the base does not stop this function, and the inserts below need
        // the open company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests name these by number: customers 25 and 26, supplier 3 and article VINO. Both
        // customers are needed to tell a document of the party asked for from one of another
        // party.
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (25,'BAR CENTRAL')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (26,'CAFE NOU')"));
        Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (3,'VINOS SA')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('VINO','VINO TINTO',1)"));
    }
    // One stored line; the party column is L_NUM_CLI on sales and L_NUM_PRO on purchases.
    void Linia(const QString& canal, const QString& serie, int doc, int linia, int part, const QString& codi,
               int tipusIva = 1, const QVariant& alb = QVariant(), const QString& descrip = U("VINO TINTO"),
               const QString& adic1 = QString(), const QString& adic2 = QString())
    {
        // The first letter of the channel gives the side, C for sales and P for purchases. The
        // party goes into that side's column and the other one stays null.
        const bool venda = canal.startsWith(u'C');
        // The column name has to be part of the statement text and is one of two literals; the
        // values go in as parameters. An empty code is stored as null, which makes a text line
        // without an article. The fixed values are the ones LoadsADocumentInEachDirection expects
        // back: discount 5, payment form 0100000, the date and user X.
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,") +
                    (venda ? U("L_NUM_CLI") : U("L_NUM_PRO")) +
                    U(",L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,"
                      "L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
                      "(:canal,:serie,:doc,:linia,:alb,:part,5,0,'0100000',2,:data,:data,:codi,:descrip,' ',:adic1,"
                      ":adic2,:iva,0,2.5,3,0,0,0,'X')"),
                {{U("canal"), canal}, {U("serie"), serie}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb},
                 {U("part"), part}, {U("data"), QDate(2026, 3, 10)},
                 {U("codi"), codi.isEmpty() ? QVariant() : QVariant(codi)}, {U("descrip"), descrip},
                 {U("adic1"), adic1}, {U("adic2"), adic2}, {U("iva"), tipusIva}});
    }
    void Factura(const QString& costat, const QString& serie, int numero, int part, const QVariant& fco = QVariant())
    {
        // Adds just the invoice's row in KDFAC; a test that needs its lines calls Linia as well.
        // The stored name differs from the party's name in its own table, so a load shows which
        // one it took. The bank 700 is bank 7 times 100. Without fco the supplier's number is
        // null.
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,") +
                    (costat == u"C" ? U("F_NUM_CLI") : U("F_NUM_PRO")) +
                    U(",F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,"
                      "F_NUM_FCO) VALUES (:c,:s,:n,:d,:d,:p,'NOMBRE GUARDADO',10,0,0,'0100000',700,0,0,8.26,:fco)"),
                {{U("c"), costat}, {U("s"), serie}, {U("n"), numero}, {U("d"), QDate(2026, 3, 10)}, {U("p"), part},
                 {U("fco"), fco}});
    }
    // Looks a document up as a header typed from scratch: the state and the original number keep
    // their defaults. In the answer, Resultat 1 is a document found, 2 a new one started and 0 a
    // refusal, with its reason in Missatge.
    tKDIdentificacio Busca(tEstatCompraVenda costat, tTipusDocument tipus, const char* client, const char* serie,
                           const char* numero, const char* fco = "")
    {
        tKDCercaDocument h;
        h.Costat = costat;
        h.Tipus = tipus;
        h.Client = U(client);
        h.Serie = U(serie);
        h.Numero = U(numero);
        h.NumeroFCO = U(fco);
        return BuscaDocument(context, h);
    }
};

TEST_P(DocumentsGuardats, NumberProposalsPerChannel)
{
    // Each counter holds the last number given, so 41 proposes 42 and 0 proposes 1.
    Executa(U("UPDATE KDINI SET I_N_PRESUP=41, I_N_PEDCLI=999999, I_N_ALBAR=7, I_N_PEDIDO=0"));
    Linia(U("C@"), U("A"), 12, 1, 25, U("VINO"));
    Factura(U("C"), U("A"), 8, 25);
    Factura(U("C"), U("B"), 3, 25);
    Factura(U("P"), U("A"), 20, 3);
    // The channels take their numbers from different places. C@ follows its stored lines, 12
    // giving 13, and C0 follows its counter. C3 and P3 follow the last invoice of the side and
    // series: 8 gives 9 in series A, 3 gives 4 in series B, and 20 gives 21 on purchases. P2
    // proposes nothing, which is shown as 0.
    EXPECT_EQ(ProposaNumero(context, U("C@"), U("A")), 13);
    EXPECT_EQ(ProposaNumero(context, U("P0"), U("A")), 1);
    EXPECT_EQ(ProposaNumero(context, U("C0"), U("A")), 42);
    // A counter at 999999 starts again at 1.
    EXPECT_EQ(ProposaNumero(context, U("C1"), U("A")), 1);
    EXPECT_EQ(ProposaNumero(context, U("C2"), U("A")), 8);
    EXPECT_EQ(ProposaNumero(context, U("P1"), U("A")), 1);
    EXPECT_EQ(ProposaNumero(context, U("C3"), U("A")), 9);
    EXPECT_EQ(ProposaNumero(context, U("C3"), U("B")), 4);
    EXPECT_EQ(ProposaNumero(context, U("P3"), U("A")), 21);
    EXPECT_EQ(ProposaNumero(context, U("P2"), U("A")), 0);
    // A series without invoices has 0 as its last number, so its first invoice would be 1.
    EXPECT_EQ(DonaUltimNumeroSerie(context, eVenda, U("Z")), 0);
    // The counter is only read: a second proposal gives the same number.
    EXPECT_EQ(ProposaNumero(context, U("C0"), U("A")), 42);
}

TEST_P(DocumentsGuardats, SupplierNumberProposalCountsOnlyDigitTexts)
{
    // With no invoices at all the proposal starts at 1.
    EXPECT_EQ(ProposaNumeroProveidor(context), U("1"));
    Factura(U("P"), U("A"), 1, 3, U("ABC-7"));
    Factura(U("P"), U("A"), 2, 3, U("99999999999999999999"));  // 20 digits: not a number here
    EXPECT_EQ(ProposaNumeroProveidor(context), U("1"));
    // The highest number counts, not the last one stored: 41 and " 123 " qualify, the blanks being
    // dropped, and 123 gives 124. "7A" was stored later but isn't made of digits alone.
    Factura(U("P"), U("A"), 3, 3, U("41"));
    Factura(U("P"), U("A"), 4, 3, U(" 123 "));
    Factura(U("P"), U("A"), 5, 3, U("7A"));
    Factura(U("C"), U("A"), 6, 25, U("900"));  // a sales row never counts
    EXPECT_EQ(ProposaNumeroProveidor(context), U("124"));
    // Eighteen digits still fit in a signed 64-bit integer, and the sum must be exact. A double
    // has about 16 digits and would round this number.
    Factura(U("P"), U("A"), 7, 3, U("999999999999999998"));
    EXPECT_EQ(ProposaNumeroProveidor(context), U("999999999999999999"));
}

TEST_P(DocumentsGuardats, InvoicesFoundOrStartedByTheirNumbers)
{
    Factura(U("C"), U("A"), 8, 25);
    Linia(U("C3"), U("A"), 8, 1, 25, U("VINO"));
    Factura(U("P"), U("A"), 20, 3, U("F-2026/7"));
    // Blank number on sales: the last of the series plus one.
    tKDIdentificacio r = Busca(eVenda, eFactura, "25", "A", "");
    // Invoice 8 is the last of series A, so a blank number starts 9. A typed 0 is not taken as
    // blank and is refused.
    EXPECT_EQ(r.Resultat, 2);
    EXPECT_EQ(r.Numero, U("9"));
    EXPECT_EQ(Busca(eVenda, eFactura, "25", "A", "0").Missatge, 39615);
    // A number without a party is enough when the invoice exists: the party, 25, comes from the
    // invoice. With another customer typed, the same number is refused instead of changing the
    // party.
    r = Busca(eVenda, eFactura, "", "A", "8");
    EXPECT_EQ(r.Resultat, 1);
    EXPECT_EQ(r.Client, 25);
    EXPECT_EQ(Busca(eVenda, eFactura, "26", "A", "8").Missatge, 39622);
    // A number no invoice has: refused once the series holds invoices, a new one in an empty series.
    EXPECT_EQ(Busca(eVenda, eFactura, "25", "A", "50").Missatge, 39579);
    EXPECT_EQ(Busca(eVenda, eFactura, "25", "C", "50").Resultat, 2);
    // Purchases: the supplier's number finds the supplier's invoice; a new one proposes the internal number.
    r = Busca(eCompra, eFactura, "3", "A", "", "F-2026/7");
    EXPECT_EQ(r.Resultat, 1);
    EXPECT_EQ(r.Numero, U("F-2026/7"));
    r = Busca(eCompra, eFactura, "3", "A", "", "F-2026/8");
    EXPECT_EQ(r.Resultat, 2);
    EXPECT_EQ(r.Numero, U("21"));
    // Both blank with a supplier: both proposed.
    r = Busca(eCompra, eFactura, "3", "A", "", "");
    EXPECT_EQ(r.Resultat, 2);
    EXPECT_EQ(r.Numero, U("21"));
    EXPECT_EQ(r.NumeroFCO, U("1"));
    // The supplier's own number is looked up together with its supplier, so without one it is
    // refused. The internal number needs no supplier: 20 alone finds the invoice and brings
    // supplier 3.
    EXPECT_EQ(Busca(eCompra, eFactura, "", "A", "", "F-2026/7").Missatge, 39943);
    EXPECT_EQ(Busca(eCompra, eFactura, "", "A", "77").Missatge, 39579);
    r = Busca(eCompra, eFactura, "", "A", "20");
    EXPECT_EQ(r.Resultat, 1);
    EXPECT_EQ(r.Client, 3);
    // Quotes in a typed number or series are data, never SQL.
    EXPECT_EQ(Busca(eCompra, eFactura, "3", "'", "", "x' OR '1'='1").Resultat, 2);
    // The lookups that answered "new" stored nothing: the table still has the two invoices
    // inserted above.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDFAC")).toInt(), 2);
}

TEST_P(DocumentsGuardats, OtherKindsFoundByNumberPartyAndReference)
{
    // The last argument of these lines is the reference, kept in L_NUM_ALB apart from the document
    // number. Order 900 has reference 17 and purchase delivery note 5 has reference 44, so an
    // answer shows which of the two numbers was matched.
    Linia(U("C0"), U("A"), 4, 1, 25, U("VINO"));
    Linia(U("C1"), U("A"), 900, 1, 25, U("VINO"), 1, 17);  // the customer's reference 17
    Linia(U("C2"), U("A"), 30, 1, 26, U("VINO"), 1, 30);
    Linia(U("P2"), U("A"), 5, 1, 3, U("VINO"), 1, 44);
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        const char *client, *numero;
        int resultat, missatge;
        const char* numeroTrobat;
        int clientTrobat;
    };
    // Orders and purchase delivery notes are searched by reference and answer with the document's
    // own number: 17 finds 900 and 44 finds 5. Another customer's number is refused on a quotation
    // or a sales delivery note, while for an order it just starts a new one, as with customer 26
    // and 17. The new quotation is number 1 although quotation 4 is stored, because C0 is numbered
    // from its counter.
    const Cas casos[] = {
        {"last quotation", eVenda, ePressupost, "", "", 1, 0, "4", 25},
        {"no template yet", eVenda, ePlantilla, "", "", 0, 39612, "", 0},
        {"quotation by number", eVenda, ePressupost, "", "4", 1, 0, "4", 25},
        {"quotation 0", eVenda, ePressupost, "", "0", 0, 39700, "", 0},
        {"missing quotation", eVenda, ePressupost, "", "5", 0, 39617, "", 0},
        {"order by reference alone", eVenda, eComanda, "", "17", 1, 0, "900", 25},
        {"order by party and reference", eVenda, eComanda, "25", "17", 1, 0, "900", 25},
        {"another customer's quotation", eVenda, ePressupost, "26", "4", 0, 39620, "", 0},
        {"a new quotation", eVenda, ePressupost, "25", "", 2, 0, "1", 25},
        {"delivery note of another customer", eVenda, eAlbara, "25", "30", 0, 39621, "", 0},
        {"a new order by number", eVenda, eComanda, "26", "17", 2, 0, "17", 26},
        {"purchase delivery note", eCompra, eAlbara, "3", "44", 1, 0, "5", 3},
        {"blank purchase delivery note number", eCompra, eAlbara, "3", "", 0, 39615, "", 3},
        {"negative purchase number", eCompra, eAlbara, "3", "-4", 0, 39615, "", 3},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDIdentificacio r = Busca(c.costat, c.tipus, c.client, "", c.numero);
        EXPECT_EQ(r.Resultat, c.resultat);
        EXPECT_EQ(r.Missatge, c.missatge);
        // A refusal has no document, so the number and party are compared just for results 1 and
        // 2. The sign is dropped since Client may carry the one that goes with series "_".
        if (c.resultat) {
            EXPECT_EQ(r.Numero, U(c.numeroTrobat));
            EXPECT_EQ(std::abs(r.Client), c.clientTrobat);
        }
    }
    // A reference of another document of the party is taken; the document's own is not.
    EXPECT_TRUE(ReferenciaDAltreDocument(context, U("C1"), U(""), 25, 17, 0));
    // The last argument is the document being edited: order 900 holds reference 17 itself, so it
    // isn't a clash. Customer 26 has no such reference. In the last check -3 counts as supplier 3,
    // and reference 44 belongs to document 5, not to 6.
    EXPECT_FALSE(ReferenciaDAltreDocument(context, U("C1"), U("A"), 25, 17, 900));
    EXPECT_FALSE(ReferenciaDAltreDocument(context, U("C1"), U("A"), 26, 17, 0));
    EXPECT_TRUE(ReferenciaDAltreDocument(context, U("P2"), U("A"), -3, 44, 6));
    // A new order proposes its internal number with the reference.
    Executa(U("UPDATE KDINI SET I_N_PEDCLI=50"));
    // The counter at 50 gives 51, and since no reference was typed, the same 51 is also proposed
    // as the number shown.
    const tKDIdentificacio r = Busca(eVenda, eComanda, "26", "", "");
    EXPECT_EQ(r.Numero, U("51"));
    EXPECT_EQ(r.NumeroIntern, U("51"));
    EXPECT_TRUE(r.NumeracioAutomatica);
}

TEST_P(DocumentsGuardats, ANewNumberOverAnOrderBeingChangedMustBeFreeForTheParty)
{
    // Each party has two documents with references of their own, 17 and 18 for customer 25, 44 and
    // 45 for supplier 3. Giving one document the reference of the other is the clash to detect.
    Linia(U("C1"), U("A"), 900, 1, 25, U("VINO"), 1, 17);
    Linia(U("C1"), U("A"), 901, 1, 25, U("VINO"), 1, 18);
    Linia(U("P2"), U("A"), 5, 1, 3, U("VINO"), 1, 44);
    Linia(U("P2"), U("A"), 6, 1, 3, U("VINO"), 1, 45);
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        tKDVECLEstat estat;
        const char *client, *numero, *original;
        int missatge;
    };
    // The clash needs three things at once: a document being changed, a number other than its
    // original, and that number already used by the same party. Each of the three cases without a
    // message lacks one of them.
    const Cas casos[] = {
        {"order renumbered to another of its references", eVenda, eComanda, evModificant, "25", "18", "17", 39659},
        {"order keeping its own number", eVenda, eComanda, evModificant, "25", "17", "17", 0},
        {"a reference of another customer is free", eVenda, eComanda, evModificant, "26", "18", "17", 0},
        {"not being changed: the lookup finds it", eVenda, eComanda, evMostra, "25", "18", "17", 0},
        {"purchase delivery note renumbered", eCompra, eAlbara, evModificant, "3", "45", "44", 39659},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDCercaDocument h;
        h.Costat = c.costat;
        h.Tipus = c.tipus;
        h.Estat = c.estat;
        h.Client = U(c.client);
        h.Numero = U(c.numero);
        h.NumeroOriginal = U(c.original);
        const tKDIdentificacio r = BuscaDocument(context, h);
        EXPECT_EQ(r.Missatge, c.missatge);
        if (c.missatge) {
            EXPECT_EQ(r.Resultat, 0);
        }
    }
    // The party is compared without its sign, so -25 finds the lines stored for 25.
    EXPECT_TRUE(NumeroUsatPerParticipant(context, U("C1"), U("L_NUM_CLI"), -25, 18));
    EXPECT_FALSE(NumeroUsatPerParticipant(context, U("C1"), U("L_NUM_CLI"), 25, 19));
    // The column is one of the party columns whatever is asked.
    EXPECT_TRUE(NumeroUsatPerParticipant(context, U("C1"), U("L_NUM_CLI) OR (1=1"), 25, 18));
    // Party 99 has no lines. If the text "1=1" had reached the statement, the condition would hold
    // for any party and this would be true.
    EXPECT_FALSE(NumeroUsatPerParticipant(context, U("C1"), U("L_NUM_CLI) OR (1=1"), 99, 18));
}

TEST_P(DocumentsGuardats, PartyTextsReadAfreshForADocumentBeingChanged)
{
    Executa(U("UPDATE KDCLI SET C_DOMICIL='MAYOR 1', C_LOCALID='REUS', C_NIF='B1' WHERE C_NUMERO=25"));
    Executa(U("UPDATE KDPRO SET P_DOMICIL='PORT 2' WHERE P_NUMERO=3"));
    // Builds the party's record as it was when the document was opened, with just number, name and
    // address. Customers use the C_ fields and suppliers the P_ ones.
    auto cache = [](const char* numero, const char* empresa, const char* domicili, bool proveidor = false) {
        tZ72Opcions o;
        o.fPosaValorOpcio(proveidor ? U("P_NUMERO") : U("C_NUMERO"), U(numero));
        o.fPosaValorOpcio(proveidor ? U("P_EMPRESA") : U("C_EMPRESA"), U(empresa));
        o.fPosaValorOpcio(proveidor ? U("P_DOMICIL") : U("C_DOMICIL"), U(domicili));
        return o;
    };
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        const char* client;
        tZ72Opcions abans;
        int resultat;
        bool canviat;
        const char* empresa;  // the name the record holds after
    };
    // The table is read when the record belongs to the party in the header. Party 0, a record of
    // another number and an empty record are left as they are, with result 1. For -25 the record
    // of 25 is the right one, and its old name is replaced by the stored one. Blanks around a text
    // are no change, so " VINOS SA " gives Canviat false.
    const Cas casos[] = {
        {"occasional party", eVenda, "0", cache("25", "OLD", "MAYOR 1"), 1, false, "OLD"},
        {"record of another party", eVenda, "26", cache("25", "OLD", "MAYOR 1"), 1, false, "OLD"},
        {"empty record", eVenda, "25", tZ72Opcions(), 1, false, ""},
        {"renamed customer, series _", eVenda, "-25", cache("25", "BAR VIEJO", "MAYOR 1"), 1, true, "BAR CENTRAL"},
        {"supplier, equal but for blanks", eCompra, "3", cache("3", " VINOS SA ", "PORT 2", true), 1, false, "VINOS SA"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The call writes the fresh texts into the record it gets, so each case works on a copy.
        tZ72Opcions o = c.abans;
        const tKDRefrescDadesEmpresa r = RefrescaDadesEmpresaCliPro(context, c.costat, U(c.client), o);
        EXPECT_EQ(r.Resultat, c.resultat);
        EXPECT_EQ(r.Canviat, c.canviat);
        EXPECT_EQ(o.fBuscaValorOpcio(c.costat == eVenda ? U("C_EMPRESA") : U("P_EMPRESA")).toString(), U(c.empresa));
    }
    // A customer deleted meanwhile: 2.
    Executa(U("DELETE FROM KDCLI WHERE C_NUMERO=26"));
    // The record is still the right one, but its row is gone: the caller is told so with 2, apart
    // from the 1 of a party that has not changed.
    tZ72Opcions o = cache("26", "CAFE NOU", "");
    EXPECT_EQ(RefrescaDadesEmpresaCliPro(context, eVenda, U("26"), o).Resultat, 2);
    // A pre-customer is read from its own table.
    Executa(U("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=90000"));
    Executa(U("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA) VALUES (90001,'OBRAS NUEVAS')"));
    // 90001 is above the limit of 90000 set in I_NPRECLI, which makes it a pre-customer. Its row
    // is in KDPCL, under the same C_ field names as a customer.
    o = cache("90001", "", "");
    EXPECT_TRUE(RefrescaDadesEmpresaCliPro(context, eVenda, U("90001"), o).Canviat);
    EXPECT_EQ(o.fBuscaValorOpcio(U("C_EMPRESA")).toString(), U("OBRAS NUEVAS"));
}

TEST_P(DocumentsGuardats, LoadsADocumentInEachDirection)
{
    // Documents 3, 5 and 9 leave gaps, so the next or previous one can't be found by adding or
    // subtracting 1. The one in the middle belongs to customer 26, the other two to 25. The second
    // line of each has no article code.
    for (int doc : {3, 5, 9})
        for (int l = 1; l <= 2; ++l)
            Linia(U("C0"), U("A"), doc, l, doc == 5 ? 26 : 25, l == 1 ? U("VINO") : QString());
    tKDDocumentCarregat d;
    // The direction is the argument after the number: 4 reads exactly that document, 3 the next
    // and 2 the previous. The flag after it limits the search to the party given.
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("5"), 4, false, 26, U("A"), d));
    EXPECT_EQ(d.NumeroDoc, 5);
    EXPECT_EQ(d.Client, U("26"));
    // Both lines are loaded, the one without an article code included.
    EXPECT_EQ(d.Linies.size(), 2);
    EXPECT_EQ(d.Dto, U("5"));
    EXPECT_EQ(d.FCobra, U("0100000"));
    EXPECT_EQ(d.Data, QDate(2026, 3, 10));
    EXPECT_EQ(d.Usuari, U("X"));
    EXPECT_FALSE(d.Parcial);
    // Without the party flag the search passes over no one: from 5 it goes to 9 and back to 3,
    // both of customer 25 although 26 is given.
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("5"), 3, false, 26, U("A"), d));
    EXPECT_EQ(d.NumeroDoc, 9);
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("5"), 2, false, 26, U("A"), d));
    EXPECT_EQ(d.NumeroDoc, 3);
    // One party only: customer 25's documents skip 5.
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("3"), 3, true, 25, U("A"), d));
    EXPECT_EQ(d.NumeroDoc, 9);
    // Nothing follows 9, and the search does not go round to the first one. An exact read of the
    // missing 4 doesn't fall to a neighbour either. Both give false, while an unknown direction
    // such as 1 throws.
    EXPECT_FALSE(CarregaDocument(context, U("C0"), U("9"), 3, false, 25, U("A"), d));
    EXPECT_FALSE(CarregaDocument(context, U("C0"), U("4"), 4, false, 25, U("A"), d));
    EXPECT_THROW(CarregaDocument(context, U("C0"), U("5"), 1, false, 25, U("A"), d), Exception);
}

TEST_P(DocumentsGuardats, LoadsInvoicesAsStored)
{
    // A sales invoice with a null customer column still loads; the stored bank is kept times 100.
    Factura(U("C"), U("A"), 8, 25);
    // The party then has to come from the invoice row itself: the number is 0 and the name is the
    // one stored on the invoice, even though the line still says customer 25.
    Executa(U("UPDATE KDFAC SET F_NUM_CLI=NULL WHERE F_NUM_FAC=8"));
    Linia(U("C3"), U("A"), 8, 1, 25, U("VINO"));
    tKDDocumentCarregat d;
    ASSERT_TRUE(CarregaDocument(context, U("C3"), U("8"), 4, false, 0, U("A"), d));
    EXPECT_EQ(d.Empresa, U("NOMBRE GUARDADO"));
    EXPECT_EQ(d.Banc, U("7"));
    EXPECT_EQ(d.Total, Money::fromInteger(10));
    EXPECT_EQ(d.NumeroClient, 0);
    // A sales invoice without lines is not loaded; a purchase invoice without lines is.
    Factura(U("C"), U("A"), 9, 25);
    // Invoice 9 has its row in KDFAC but no lines, and that row alone is not enough on sales.
    EXPECT_FALSE(CarregaDocument(context, U("C3"), U("9"), 4, false, 0, U("A"), d));
    Factura(U("P"), U("A"), 20, 3, U("F-7"));
    ASSERT_TRUE(CarregaDocument(context, U("P3"), U("20"), 4, false, 3, U("A"), d));
    EXPECT_EQ(d.NumeroFCO, U("F-7"));
    // By the supplier's own number for one supplier (direction 4), bound as text.
    ASSERT_TRUE(CarregaDocument(context, U("P3"), U("F-7"), 4, true, 3, U("A"), d));
    // With the party flag on, the number typed is the supplier's text "F-7" and the answer carries
    // the internal number 20. With the flag off, as above, the typed number is the internal one.
    EXPECT_EQ(d.NumeroDoc, 20);
    EXPECT_FALSE(CarregaDocument(context, U("P3"), U("F-7' OR '1'='1"), 4, true, 3, U("A"), d));
}

TEST_P(DocumentsGuardats, LinesJoinTheSupplierReferenceSectionFormulaAndBatchAsTheOptionsAsk)
{
    // The article has its own reference and supplier 3 as its usual one. The three documents are
    // of that supplier, of supplier 4 and of a customer, each with batch L-1 in its second extra
    // field.
    Executa(U("UPDATE KDART SET A_REF_PROV='REF-ART', A_PROVEED=3 WHERE A_CODIGO='VINO'"));
    Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (4,'OTROS VINOS')"));
    Linia(U("P0"), U("A"), 6, 1, 3, U("VINO"), 1, QVariant(), U("VINO TINTO"), QString(), U("L-1"));
    Linia(U("P0"), U("A"), 7, 1, 4, U("VINO"), 1, QVariant(), U("VINO TINTO"), QString(), U("L-1"));
    Linia(U("C0"), U("A"), 8, 1, 25, U("VINO"), 1, QVariant(), U("VINO TINTO"), QString(), U("L-1"));
    tKDDocumentCarregat d;
    // Without the options: the article's own reference, no formula, no batch date.
    ASSERT_TRUE(CarregaDocument(context, U("P0"), U("6"), 4, false, 3, U("A"), d));
    EXPECT_EQ(d.Linies.value(0).value(U("A_REF_PROV")).toString().trimmed(), U("REF-ART"));
    // The test is for the field's presence and not for a null value: with the options off, the
    // lines don't have these columns at all.
    EXPECT_FALSE(d.Linies.value(0).contains(U("Z_FECHA")));
    EXPECT_FALSE(d.Linies.value(0).contains(U("S_FOCCAN")));
    // Special prices, formulas and batches on.
    Executa(U("UPDATE KDINI SET I_PREC_ESP='S', I_TRAZABI='S', I_VEN_CV12='@', I_COM_CV12='@'"));
    // The options were read into the context earlier, so the update of KDINI has no effect on the
    // loads below until they are read again.
    context.RefrescaValorsTaulaINI();
    Executa(U("INSERT INTO KDAPE (Q_ID,Q_CODIGO,Q_NUM_PRO,Q_REF_PROV) VALUES (1,'VINO',3,'REF-PROV3')"));
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES ('VINO','L-1',:d,0,0)"),
            {{U("d"), QDate(2026, 2, 1)}});
    struct Cas {
        const char* canal;
        const char* numero;
        int part;
        const char* referencia;  // supplier 3 keeps its own reference of the article
        const char* formula;
    };
    // Supplier 3 has a row in KDAPE, so its own reference replaces the article's. Supplier 4 has
    // none and falls back to REF-ART. The sale has no supplier, so the article's usual one, 3, is
    // used. The formula field is S_FOCCAN on purchases and S_FORCAN on sales.
    const Cas casos[] = {{"P0", "6", 3, "REF-PROV3", "S_FOCCAN"},
                         {"P0", "7", 4, "REF-ART", "S_FOCCAN"},
                         {"C0", "8", 25, "REF-PROV3", "S_FORCAN"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.canal + std::string(" ") + c.numero);
        ASSERT_TRUE(CarregaDocument(context, U(c.canal), U(c.numero), 4, false, c.part, U("A"), d));
        ASSERT_EQ(d.Linies.size(), 1);
        EXPECT_EQ(d.Linies[0].value(U("A_REF_PROV")).toString().trimmed(), U(c.referencia));
        // The date comes from the row of KDPAR whose batch is the L-1 stored in the line's
        // L_ADIC2.
        EXPECT_EQ(d.Linies[0].value(U("Z_FECHA")).toDate(), QDate(2026, 2, 1));
        EXPECT_TRUE(d.Linies[0].contains(U(c.formula)));
    }
    // The supplier reaches the statement as a parameter, never as text.
    EXPECT_TRUE(ConsultaLinies(context, U("P0"), false, QString()).contains(U(":qnumpro")));
}

TEST_P(DocumentsGuardats, APreCustomersDocumentsAreFoundByItsOwnColumn)
{
    Executa(U("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=50000"));
    Executa(U("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA) VALUES (50001,'PRECLIENTE')"));
    for (int doc : {4, 6}) {
        // Linia can fill just the customer or supplier column, so the document is first stored for
        // customer 26 and then moved to L_NUM_PCL, leaving the customer null.
        Linia(U("C0"), U("A"), doc, 1, 26, U("VINO"));
        Executa(U("UPDATE KDLIN SET L_NUM_PCL=50001, L_NUM_CLI=NULL WHERE L_CANAL='C0' AND L_NUM_DOC=:d"),
                {{U("d"), doc}});
    }
    // A customer's quotation between the two makes the step from 4 to 6 prove that the search goes
    // by the pre-customer's column.
    Linia(U("C0"), U("A"), 5, 1, 25, U("VINO"));
    tKDDocumentCarregat d;
    // For the pre-customer alone: its quotation 4, then the next of its own, 6.
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("4"), 4, true, 50001, U("A"), d));
    EXPECT_EQ(d.NumeroClient, 50001);
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("4"), 3, true, 50001, U("A"), d));
    EXPECT_EQ(d.NumeroDoc, 6);
    // Quotation 5 exists but is customer 25's, so the exact read for the pre-customer finds
    // nothing.
    EXPECT_FALSE(CarregaDocument(context, U("C0"), U("5"), 4, true, 50001, U("A"), d));
}

TEST_P(DocumentsGuardats, FourthVatTypeStopsTheLoadAndMarksItPartial)
{
    Linia(U("C2"), U("_"), 11, 1, 25, U("VINO"), 0);
    Linia(U("C2"), U("_"), 11, 2, 25, U("VINO"), 1);
    Linia(U("C2"), U("_"), 11, 3, 25, QString(), 3);  // no code: never counts
    Linia(U("C2"), U("_"), 11, 4, 25, U("VINO"), 2);
    Linia(U("C2"), U("_"), 11, 5, 25, U("VINO"), 3);
    Linia(U("C2"), U("_"), 11, 6, 25, U("VINO"), 1);
    tKDDocumentCarregat d;
    ASSERT_TRUE(CarregaDocument(context, U("C2"), U("11"), 4, false, 25, U("_"), d));
    EXPECT_TRUE(d.Parcial);
    EXPECT_EQ(d.Linies.size(), 4);
    EXPECT_TRUE(d.Avisos.contains(39654));
    // Series "_" shows the party with a leading "-".
    EXPECT_EQ(d.Client, U("-25"));
    EXPECT_EQ(d.Serie, U("_"));
    // A stored VAT type outside 0..4 warns and counts as type 1.
    Linia(U("C2"), U("A"), 12, 1, 25, U("VINO"), 7);
    // The wrong type doesn't cost the line or the document: counted as type 1 it uses one of the
    // three places, so the load is complete and just adds its warning.
    ASSERT_TRUE(CarregaDocument(context, U("C2"), U("12"), 4, false, 25, U("A"), d));
    EXPECT_FALSE(d.Parcial);
    EXPECT_TRUE(d.Avisos.contains(39206));
}

TEST_P(DocumentsGuardats, OccasionalPartyOfAQuotationComesFromItsHashLines)
{
    // The customer row 0 has a name of its own, VARIOS, so the expected name proves that the text
    // typed on the quotation wins.
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'VARIOS')"));
    // The lines starting with "#" and having no article hold the party's texts in order: the first
    // is the name, the second the address. The "#" itself is not part of the text.
    Linia(U("C0"), U("A"), 2, 1, 0, QString(), 1, QVariant(), U("#JUAN PEREZ"));
    Linia(U("C0"), U("A"), 2, 2, 0, QString(), 1, QVariant(), U("#CALLE MAYOR 12345678901234567"), U("ABCDEFGH"),
          U("XYZW"));
    Linia(U("C0"), U("A"), 2, 3, 0, U("VINO"));
    tKDDocumentCarregat d;
    ASSERT_TRUE(CarregaDocument(context, U("C0"), U("2"), 4, false, 0, U("A"), d));
    EXPECT_EQ(d.Empresa, U("JUAN PEREZ"));
    // 29 characters of the description, 8 of the first extra field and 3 of the second.
    EXPECT_EQ(d.Domicilio, U("CALLE MAYOR 12345678901234567ABCDEFGHXYZ"));
    // The two "#" lines have gone to the header and are no longer among the lines, so just the
    // article's line is left.
    EXPECT_EQ(d.Linies.size(), 1);
}

EMPRESA_PROVA_MOTORS(DocumentsGuardats);

// --- The party lock across two processes ------------------------------------------------------------

// The other workstation: user MARTA opens the test's company, takes customer 25 for a document
// of -25 and holds it until told.
QUORVA_FILL(DocumentWorkstationHolder)
{
    // This body runs in the process started by SecondWorkstationIsToldWhoHoldsTheCustomer, and the
    // two take turns by single lines of text. It reports PRES or REFUSAT, waits, releases the
    // lock, reports LLIURE and waits again. An answer left out or added here would leave the other
    // side waiting or reading the wrong one.
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(U("QUORVA"));
    estacio.glob->SetPrograma2B(U("VQ"));
    ASSERT_TRUE(estacio.Obre());
    tZ72BDLock lock;
    int missatge = 0;
    QString qui;
    const bool pres = BloquejaParticipant(lock, eVenda, -25, U("MARTA"), missatge, qui);
    testsupport::DiuAlPare(pres ? U("PRES") : U("REFUSAT"));
    // Waits for the parent's line with the lock held; the text of the line is not looked at.
    testsupport::LiniaDelPare();
    lock.Release_Lock();
    testsupport::DiuAlPare(U("LLIURE"));
    // The second wait keeps this process alive after the release. The parent then gets the
    // customer because of Release_Lock, and not because the process ended.
    testsupport::LiniaDelPare();
}

// On the servers only: the embedded engine serves one workstation.
class BloqueigParticipant : public EmpresaProva {
protected:
    void TearDown() override
    {
        // The other process has the same company open, so it is closed down before the base takes
        // the company apart.
        estacio.reset();
        EmpresaProva::TearDown();
    }
    // Kept in the fixture and not in the test body, so that TearDown can deal with the process in
    // its set order even when an ASSERT leaves the test halfway.
    std::unique_ptr<testsupport::ProcesFill> estacio;
};

TEST_P(BloqueigParticipant, SecondWorkstationIsToldWhoHoldsTheCustomer)
{
    // The first text is the name given to QUORVA_FILL above and has to match it. The values passed
    // along let the other process open this same company, as user MARTA.
    estacio = std::make_unique<testsupport::ProcesFill>(
        U("DocumentWorkstationHolder"), testsupport::ValorsEstacio(context, GetParam(), root.path(), U("MARTA")));
    // Waiting for PRES makes sure the customer is already locked before this side tries; otherwise
    // either of the two could come first.
    ASSERT_EQ(estacio->Resposta(), U("PRES")) << estacio->Sortida().toStdString();
    // This workstation (user X) wants customer 25: refused, naming MARTA.
    tZ72BDLock lock;
    int missatge = 0;
    QString qui;
    // MARTA locked -25 and this side asks for 25. The refusal shows that both give the same key.
    EXPECT_FALSE(BloquejaParticipant(lock, eVenda, 25, U("X"), missatge, qui));
    EXPECT_EQ(missatge, 39214);
    EXPECT_EQ(qui, U("MARTA"));
    // Another customer and party 0 are free.
    EXPECT_TRUE(BloquejaParticipant(lock, eVenda, 26, U("X"), missatge, qui));
    EXPECT_TRUE(BloquejaParticipant(lock, eVenda, 0, U("X"), missatge, qui));
    // The purchase side's supplier 25 is another key.
    tZ72BDLock lockPro;
    // A second lock object is used, so this attempt leaves alone what the first one holds. The key
    // is PRO=25, which does not collide with CLI=25.
    EXPECT_TRUE(BloquejaParticipant(lockPro, eCompra, 25, U("X"), missatge, qui));
    // Once she leaves, the customer is taken here.
    estacio->Envia(U("DEIXA"));
    // The answer comes after the release, so the next attempt can't run ahead of it.
    ASSERT_EQ(estacio->Resposta(), U("LLIURE"));
    EXPECT_TRUE(BloquejaParticipant(lock, eVenda, -25, U("X"), missatge, qui));
    // The key held is that of the last party taken, and without the sign although -25 was asked
    // for.
    EXPECT_EQ(lock.LockedID(), U("CLI=25"));
    estacio->Envia(U("FI"));
    // The exit code means something once the process has ended. A failed check on the other side
    // shows up in it, and its output is added to the message.
    EXPECT_TRUE(estacio->EsperaFi());
    EXPECT_EQ(estacio->Codi(), 0) << estacio->Sortida().toStdString();
}

// Instantiates the suite for the server engines, as two processes have to share the company.
EMPRESA_PROVA_SERVIDORS(BloqueigParticipant);

}  // namespace
