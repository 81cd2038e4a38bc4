// The lines of a document as the document window edits them, without a window and on every
// engine: the price chain of a line (tariffs, prices with VAT, special prices, currencies) and its
// VAT key, the validation of typed cells (identifiers, VAT types, price limits, boxes, formulas),
// quantity offers, free-units lines, extra descriptions, composites with their stock warning,
// batches, the levy lines and the footer; and one long sequence that checks the totals after
// every step.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

// D reads literals written with a decimal point, such as "12.1", while cells hold text with the
// comma that SetUp makes the local separator. Expected values go through D and cells through M, so
// both sides meet as Money and the number of decimals shown does not matter.
Money D(const char* s) { return TextAMonedaAmbPunt(U(s)); }

// Lists each slot index from 0 to kdNumColumnesLinia - 1, so that the lines in memory have a
// column for whatever cell the engine writes.
QList<int> TotsElsSlots()
{
    QList<int> s;
    for (int i = 0; i < kdNumColumnesLinia; ++i)
        s << i;
    return s;
}

// Shared ground of the tests: a small company in the database, one document at a time and a record
// of what the engine reported. A test sets its options and rows first, calls Document, and then
// drives the lines through Tecleja or Linia, both of which need the engine that Document builds.
class LiniesDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        // Cells are typed and read with a decimal comma ("7,5"), so the separators are fixed
        // whatever the machine's locale is. TearDown resets them.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // The base may skip the test or fail. Googletest then leaves out the test body but still
        // runs TearDown, so the inserts below must not run here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Starting values for every test: VAT keys 1, 2 and 3 at 21, 10 and 4 %, and two decimals.
        // A test changes only the options it is about.
        Opcions({{"I_DEC_PREC", 2}, {"I_DEC_CANT", 2}, {"I_IVA1", 21}, {"I_IVA2", 10}, {"I_IVA3", 4}, {"I_RE1", 0},
                 {"I_RE2", 0}, {"I_RE3", 0}});
        CreaVenedorZero();
        Executa(U("INSERT INTO KDSEC (S_NUMERO) VALUES (305)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO) VALUES (101)"));
        // VINO carries the numbers most expectations come from: 12.10 is 10 plus 21 % VAT, 9 and 8
        // are its second and third prices, PROV-77 is its other identifier and the 12 of
        // A_CAMPVAR2 is the units in a box.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,"
                  "A_P_VENTA3,A_DTO_PV2,A_REF_PROV,A_UBICACIO,A_EXISTEN,A_CAMPVAR2) VALUES "
                  "('VINO','VINO TINTO',1,305,4,'12.10',9,8,3,'PROV-77','01A',100,'12')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_UBICACIO,A_EXISTEN) VALUES "
                  "('PAN','PAN',2,101,'1.5','01A',100)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_UBICACIO,A_EXISTEN) VALUES "
                  "('LIBRO','LIBRO',3,101,20,'01A',100)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_UBICACIO,A_EXISTEN) VALUES "
                  "('SELLO','SELLO',0,101,1,'01A',100)"));
        // Customer 1 has tariff 1 and no discounts, so a price or discount that differs from the
        // article's own comes from what the test added.
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_DTO_GRAL,C_DTO_MAR3,C_CL_IVA) VALUES "
                  "(1,'TARIFA UNO',0,'1',0,0,'A')"));
    }
    void TearDown() override
    {
        // The engine was built on a reference to the lines, so it goes first; both go before the
        // base takes down the company they work with.
        motor.reset();
        linies.reset();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Opcions(const QVariantMap& valors)
    {
        QStringList sets;
        // Each key serves both as column name and as placeholder, giving "I_IVA1=:I_IVA1", and the
        // same map then binds the values. Keys must therefore be real KDINI columns. The update
        // has no WHERE and reaches every row of the table.
        for (auto it = valors.begin(); it != valors.end(); ++it)
            sets << it.key() + U("=:") + it.key();
        Executa(U("UPDATE KDINI SET ") + sets.join(u','), valors);
        // The update goes straight to the table, so the context has to load the values again
        // before an engine asks for them.
        context.RefrescaValorsTaulaINI();
    }
    // A document of the side and kind for the party, its lines in memory with every slot.
    tKDMotorLinies& Document(tEstatCompraVenda costat, tTipusDocument tipus, int part, const QDate& data = QDate(2026, 5, 10))
    {
        // The old engine is dropped before its lines are replaced, as it refers to them. A
        // reference returned by an earlier call is dead from here on; tests that open a second
        // document take the new return value or go through motor.
        motor.reset();
        linies = std::make_unique<tKDLiniesMemoria>(TotsElsSlots());
        motor = std::make_unique<tKDMotorLinies>(context, *linies);
        tKDMotorLinies& m = *motor;
        m.Doc.Costat = costat;
        m.Doc.Tipus = tipus;
        m.Doc.NumeroPart = part;
        m.Doc.Data = data;
        tKDVECL_B b(context);
        // The party is loaded into the document here, once. Changes to the customer or supplier
        // row have to be in the database before Document is called.
        b.SincronitzaCLI_PCL_VEN_PRO(part, costat, QString(), m.Doc.Participant);
        OmpleTaulaIvas(&context, m.Doc.Ivas);
        // Warnings are kept as text numbers, in order. Document does not empty Missatges, Errors
        // or Cerques, so a test that opens several documents clears them itself or looks at the
        // last entry.
        m.OnAvisa = [this](int text, const QStringList&) { Missatges << text; };
        // A question is recorded like a warning and answered with RespostaConfirma as it stands at
        // that moment, so a test can change the answer between two keystrokes.
        m.OnConfirma = [this](int text) {
            Missatges << text;
            return RespostaConfirma;
        };
        m.OnCercaArticle = [this] { ++Cerques; };
        m.OnError = [this](const QString& e) { Errors << e; };
        return m;
    }
    // Types a cell as the grid does: validated, then stored when accepted.
    bool Tecleja(int slot, int fila, const QString& text, bool missatges = true)
    {
        // Missing rows are added up to the one typed in, and they stay even when the cell is
        // refused.
        while (linies->Files() <= fila)
            linies->Afegeix();
        QString t = text;
        // The text goes in by reference and may come back changed: "PROV-77" returns as "VINO",
        // "l1" as "L1". The returned text is what gets stored, not what was typed.
        const bool ok = motor->MatriuFesValida(slot, fila, t, missatges, false);
        // A refused text is not stored, so the cell keeps what it had. Ultim still receives the
        // text the engine left, which is how tests see a value put back or cut to a limit.
        if (ok)
            linies->PosaCella(slot, fila, t);
        Ultim = t;
        return ok;
    }
    // A line typed: code, quantity, then the line is left (the price cell left forwards).
    int Linia(const QString& codi, const QString& quantitat)
    {
        // Picks the row to type in: the last one when its code is blank, otherwise a new one after
        // it. With no rows at all, Files() - 1 is -1 and qMax turns it into row 0.
        const int f = linies->Files() && !linies->Cella(kdcCodi, linies->Files() - 1).isEmpty() ? linies->Files()
                                                                                              : qMax(0, linies->Files() - 1);
        EXPECT_TRUE(Tecleja(kdcCodi, f, codi)) << codi.toStdString();
        EXPECT_TRUE(Tecleja(kdcQuantitat, f, quantitat));
        // Leaving the line may insert free units, components, descriptions or batch splits below
        // it, and the engine moves fila on to the last of them. The row returned is thus the last
        // one of the group: 7 PAN typed in row 0 with the promotion returns 1.
        int fila = f;
        motor->ReixaExecutaAutoIncrementa(kdcPreu, fila);
        motor->ValidaLinia(fila);
        return fila;
    }
    // Trims, because description cells may be padded to a fixed width. Tests about the padding
    // read linies->Cella directly.
    QString C(int slot, int fila) const { return linies->Cella(slot, fila).trimmed(); }
    Money M(int slot, int fila) const { return TextAMoneda(linies->Cella(slot, fila)); }

    std::unique_ptr<tKDLiniesMemoria> linies;
    std::unique_ptr<tKDMotorLinies> motor;
    QList<int> Missatges;
    QStringList Errors;
    int Cerques = 0;
    bool RespostaConfirma = true;
    QString Ultim;
};

// --- Price chain ---------------------------------------------------------------------------------

TEST_P(LiniesDocument, PriceChainByTariffSpecialPriceAndVat)
{
    // Customer 4 has a general discount of 5 and customer 3 a C_DTO_MAR3 of 7. Different numbers
    // in different columns show which one reached the line.
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_DTO_GRAL,C_DTO_MAR3,C_CL_IVA) VALUES "
              "(4,'TARIFA CUATRO',0,'4',5,0,'A')"));
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_DTO_GRAL,C_DTO_MAR3,C_CL_IVA) VALUES "
              "(3,'TARIFA TRES',0,'3',0,7,'A')"));
    Opcions({{"I_IVA_INC", "S"}, {"I_DTO_PV3", "D"}});
    struct Cas {
        const char* nom;
        int client;
        const char *preu, *dto;
    };
    // With VAT taken as included, tariff 4 gives 12.10 / 1.21 = 10 and the general discount 5.
    // Tariff 3 gives the article's third price, 8, with the customer's 7. Tariff 1 leaves 12.1
    // untouched with no discount.
    const Cas casos[] = {
        {"tariff 4 takes the VAT off price level 1 and the general discount", 4, "10", "5"},
        {"tariff 3 with price 3 as a discount takes the department's margin", 3, "8", "7"},
        {"tariff 1 keeps the price as stored", 1, "12.1", "0"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Document(eVenda, eFactura, c.client);
        ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
        EXPECT_EQ(M(kdcPreu, 0), D(c.preu));
        EXPECT_EQ(C(kdcDto, 0), U(c.dto));
        EXPECT_EQ(C(kdcTipusIva, 0), U("1"));
        EXPECT_EQ(C(kdcDescripcio, 0), U("VINO TINTO"));
    }
    // Special prices: price 0 with a discount keeps the tariff's price; price 0 without one is 0.
    Opcions({{"I_IVA_INC", "N"}, {"I_DTO_PV3", ""}, {"I_PREC_ESP", "S"}});
    for (const auto& [dto, preu] : {std::pair{5, "12.1"}, std::pair{0, "0"}}) {
        SCOPED_TRACE(dto);
        // The table is emptied on each pass so that only one special price for VINO and customer 1
        // exists. The document is then opened anew and the code typed again, since typing the code
        // is what brings the price.
        Executa(U("DELETE FROM KDAPE"));
        Executa(U("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('VINO',1,0,:d)"), {{"d", dto}});
        Document(eVenda, eFactura, 1);
        ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
        EXPECT_EQ(M(kdcPreu, 0), D(preu));
        EXPECT_EQ(C(kdcDto, 0), QString::number(dto));
    }
}

TEST_P(LiniesDocument, ForeignPriceAtTheLinesExchangeRate)
{
    Opcions({{"I_MULTIDIV", "S"}});
    Executa(U("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_CAMBIO) VALUES ('US','DOLAR','1.2')"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    // The currency has to be set before the code is typed: validating the code is what puts the
    // 1.2 rate in the line. The foreign price 10 then gives 10 x 1.2 = 12.
    m.Doc.Divisa = U("US");
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    EXPECT_EQ(M(kdcValorVariable2, 0), D("1.2"));
    ASSERT_TRUE(Tecleja(kdcImportVariable1, 0, U("10")));
    EXPECT_EQ(M(kdcPreu, 0), D("12"));
    // A blank foreign price at rate 1 takes the price itself.
    linies->PosaCella(kdcImportVariable1, 0, QString());
    // These cells are written straight to the lines, past the validation, so that nothing is
    // recalculated until Preu_Unit is called. The line still holds the price 12; the result 12.1
    // shows that the price was taken from the article again.
    linies->PosaCella(kdcValorVariable2, 0, U("1"));
    m.Doc.Divisa.clear();
    linies->PosaCella(kdcCodi, 0, U("VINO"));
    m.Preu_Unit(true, 0, false);
    EXPECT_EQ(M(kdcImportVariable1, 0), D("12.1"));
}

TEST_P(LiniesDocument, VatKeyFollowsThePartysClass)
{
    Opcions({{"I_EMB_TRA", "S"}, {"I_DEP_TRA", "3"}});
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_CL_IVA) VALUES (9,'EXENTO',0,'1','E')"));
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1) VALUES ('PORTES','PORTES',1,305,5)"));
    // VINO starts in section 305, the same as PORTES. It is moved so that the two articles, both
    // of VAT type 1, differ in section and get different keys for the same exempt customer: 0 for
    // VINO and 3 for PORTES.
    Executa(U("UPDATE KDART SET A_SECCION=101 WHERE A_CODIGO='VINO'"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 9);
    EXPECT_EQ(m.DonaIvaArticle(U("VINO")), U("0"));
    EXPECT_EQ(m.DonaIvaArticle(U("PORTES")), U("3"));
    EXPECT_EQ(m.DonaIvaArticle(U("")), QString());
    // A concept line's key may be typed for an exempt supplier, not for an exempt customer.
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("0")));
    EXPECT_FALSE(m.CellaEditable(kdcTipusIva, 0));
    Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_CL_IVA) VALUES (9,'EXENTO','E')"));
    // This replaces the engine that m refers to, so the check below goes through motor.
    Document(eCompra, eFactura, 9);
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("0")));
    EXPECT_TRUE(motor->CellaEditable(kdcTipusIva, 0));
}

// --- Validation ----------------------------------------------------------------------------------

TEST_P(LiniesDocument, CodeCellFindsTheArticleOrOpensTheSearch)
{
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    // Another identifier stores the article's own code.
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("PROV-77")));
    EXPECT_EQ(Ultim, U("VINO"));
    EXPECT_EQ(C(kdcRefProveidor, 0), U("PROV-77"));
    EXPECT_EQ(C(kdcSeccio, 0), U("305"));
    // Unknown: the search opens and the cell stays in edit; with line button D it is emptied.
    EXPECT_FALSE(Tecleja(kdcCodi, 1, U("NOEXISTE")));
    // The count stays at 1 to the end of the test: neither the line button nor the silent
    // validation opens the search again.
    EXPECT_EQ(Cerques, 1);
    m.BotoPolsat = tKDBotoPolsat::Lin2D;
    EXPECT_TRUE(Tecleja(kdcCodi, 1, U("NOEXISTE")));
    EXPECT_EQ(Ultim, QString());
    EXPECT_EQ(Cerques, 1);
    m.BotoPolsat = tKDBotoPolsat::Cap;
    // Silently an unknown code is refused without a search.
    EXPECT_FALSE(Tecleja(kdcCodi, 1, U("NOEXISTE"), false));
    EXPECT_EQ(Cerques, 1);
}

TEST_P(LiniesDocument, AFourthVatTypeIsRefusedTypedOrSilent)
{
    tKDMotorLinies& m = Document(eCompra, eFactura, 0);
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_COMPRA) VALUES ('TASA','TASA',4,1)"));
    // VINO is typed twice on purpose. The four lines use three types, and when row 0 is later
    // changed to key 4 the last line still holds key 1, so 4, 2, 3 and 1 would be four types. With
    // a single VINO the change would leave just three.
    for (const char* codi : {"VINO", "PAN", "LIBRO", "VINO"})
        Linia(U(codi), U("1"));
    ASSERT_EQ(m.NombreTipusIvaEnUs(), 3);
    const int fila = linies->Afegeix();
    // The refusal must leave no trace in the row: neither the code nor the VAT key of TASA may
    // stay, or the footer would find a fourth type.
    EXPECT_FALSE(Tecleja(kdcCodi, fila, U("TASA")));
    EXPECT_EQ(Missatges.value(Missatges.size() - 1), 39653);
    EXPECT_EQ(C(kdcCodi, fila), QString());
    EXPECT_EQ(C(kdcTipusIva, fila), QString());
    // Silently the line is refused too: it never borrows another line's key.
    Missatges.clear();
    EXPECT_FALSE(Tecleja(kdcCodi, fila, U("TASA"), false));
    EXPECT_TRUE(Missatges.isEmpty());
    EXPECT_EQ(C(kdcTipusIva, fila), QString());
    EXPECT_EQ(m.NombreTipusIvaEnUs(), 3);
    // A typed key that would be a fourth type, and a key above the side's highest.
    EXPECT_FALSE(Tecleja(kdcTipusIva, 0, U("4")));
    EXPECT_EQ(Ultim, U("1"));
    EXPECT_EQ(Missatges.value(Missatges.size() - 1), 39653);
    EXPECT_FALSE(Tecleja(kdcTipusIva, 0, U("5")));
    EXPECT_EQ(Missatges.value(Missatges.size() - 1), 39211);
    // On sales 4 is already above the highest key. This document has a single line, so the count
    // of types cannot be the reason for the refusal.
    Document(eVenda, eFactura, 1);
    Linia(U("VINO"), U("1"));
    EXPECT_FALSE(Tecleja(kdcTipusIva, 0, U("4")));
    EXPECT_EQ(Missatges.value(Missatges.size() - 1), 39211);
}

TEST_P(LiniesDocument, PriceLimitsBoxesAndFormulas)
{
    // queda is the text left after validation: the typed price when it is accepted, the nearest
    // limit when it is refused. A missatge of 0 means that no warning was given.
    struct Cas {
        const char *tecleja, *queda;
        bool accepta;
        int missatge;
    };
    const Cas casos[] = {
        {"9999999.99", "9999999.99", true, 0},  {"10000000", "9999999.99", false, 39660},
        {"-999999.99", "-999999.99", true, 0},  {"-1000000", "-999999.99", false, 39661},
    };
    Document(eVenda, eFactura, 1);
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecleja);
        Missatges.clear();
        // The price is turned into local text, as a user would type it. The engine is called
        // directly and not through Tecleja, so no case stores its price in the line.
        QString text = MonedaAText(D(c.tecleja));
        EXPECT_EQ(motor->MatriuFesValida(kdcPreu, 0, text, true, false), c.accepta);
        EXPECT_EQ(TextAMoneda(text), D(c.queda));
        // QList::value gives 0 for an empty list, which matches the 0 of the accepted cases.
        EXPECT_EQ(Missatges.value(0), c.missatge);
    }
    // Three boxes of twelve with no quantity yet give 36; a quantity already there stays.
    ASSERT_TRUE(Tecleja(kdcCaixes, 0, U("3")));
    EXPECT_EQ(M(kdcQuantitat, 0), D("36"));
    ASSERT_TRUE(Tecleja(kdcQuantitat, 0, U("5")));
    ASSERT_TRUE(Tecleja(kdcCaixes, 0, U("2")));
    EXPECT_EQ(M(kdcQuantitat, 0), D("5"));
    // A unit-price formula of the section that fails keeps what was typed and says why.
    Executa(U("UPDATE KDSEC SET S_FORPUNIT='1/(' WHERE S_NUMERO=305"));
    // The article and its section were read when the code was typed. Asking for an empty code
    // after each change of the section makes the next price use the new formula.
    motor->SincronitzaKDART(QString());
    Errors.clear();
    ASSERT_TRUE(Tecleja(kdcPreu, 0, U("7,5")));
    EXPECT_EQ(TextAMoneda(Ultim), D("7.5"));
    EXPECT_FALSE(Errors.isEmpty());
    // The formula's result multiplies the typed price: 7.5 x 2 = 15. With the broken formula
    // above, 7.5 was accepted as typed and the reason went to OnError, not to a warning.
    Executa(U("UPDATE KDSEC SET S_FORPUNIT='2' WHERE S_NUMERO=305"));
    motor->SincronitzaKDART(QString());
    ASSERT_TRUE(Tecleja(kdcPreu, 0, U("7,5")));
    EXPECT_EQ(TextAMoneda(Ultim), D("15"));
}

// --- Quantity offers -----------------------------------------------------------------------------

TEST_P(LiniesDocument, PromotionsFreeUnitsScalesAndMinimumOrders)
{
    Executa(U("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_CANT_MIN,O_CANT_SC,O_P_VENTA1) "
              "VALUES ('TRESXDOS','A','PAN',3,1,'1.5')"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    // 7 units with one free for every 3: 5 paid and a line of 2 free ones below.
    const int fila = Linia(U("PAN"), U("7"));
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(M(kdcQuantitat, 0), D("5"));
    EXPECT_EQ(M(kdcQuantitat, 1), D("2"));
    EXPECT_EQ(M(kdcPreu, 1), Money());
    EXPECT_EQ(M(kdcImport, 1), Money());
    // The multiplier is kept between the quantity cell and the moment the line is left, and is
    // empty afterwards. The next case stops before leaving the line so that it can still be read.
    EXPECT_TRUE(m.DesplPromoExp.isEmpty());
    // A reference quantity with decimals keeps four decimals of the multiplier.
    Executa(U("UPDATE KDPRM SET O_CANT_MIN=2.5"));
    Document(eVenda, eFactura, 1);
    // 6 / 2.5 = 2.4 groups, not rounded down as with a whole reference quantity. The 2.4 free
    // units are taken off as soon as the quantity is validated: 6 - 2.4 = 3.6.
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("PAN")));
    ASSERT_TRUE(Tecleja(kdcQuantitat, 0, U("6")));
    EXPECT_EQ(motor->DesplPromoExp, MonedaAText(D("2.4")));
    EXPECT_EQ(M(kdcQuantitat, 0), D("3.6"));
    // Scales: a row with price 0 leaves the price; a special price beats the scale.
    Executa(U("DELETE FROM KDPRM"));
    Opcions({{"I_ART_BAR", "S"}, {"I_PREC_ESP", "S"}});
    // Two steps for VINO: from 10 units only a discount of 4, from 20 units a price of 11. So 12
    // units keep 12.1 with discount 4, and 25 units take 11.
    Executa(U("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('VINO',1,10,0,4)"));
    Executa(U("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO,B_DTO) VALUES ('VINO',1,20,11,0)"));
    Document(eVenda, eFactura, 1);
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    ASSERT_TRUE(Tecleja(kdcQuantitat, 0, U("12")));
    EXPECT_EQ(M(kdcPreu, 0), D("12.1"));
    EXPECT_EQ(C(kdcDto, 0), U("4"));
    ASSERT_TRUE(Tecleja(kdcQuantitat, 0, U("25")));
    EXPECT_EQ(M(kdcPreu, 0), D("11"));
    // The special price must be there before the code is typed. It then stands at 25 units, where
    // the scale alone would give 11.
    Executa(U("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO,Q_DTO) VALUES ('VINO',1,'9.9',0)"));
    Document(eVenda, eFactura, 1);
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    ASSERT_TRUE(Tecleja(kdcQuantitat, 0, U("25")));
    EXPECT_EQ(M(kdcPreu, 0), D("9.9"));
    // A blank quantity takes the minimum order on sales orders only.
    for (const auto& [tipus, quantitat] : {std::pair{eComanda, "12"}, std::pair{eAlbara, "1"}}) {
        tKDMotorLinies& d = Document(eVenda, tipus, 1);
        ASSERT_TRUE(d.SincronitzaKDART(U("PAN")));
        // The minimum is put in the article's cached data after loading it, since loading PAN
        // fills that cache. Sales orders then propose 12 and delivery notes 1.
        d.CacheART.fPosaValorOpcio(U("PEDIDO_MIN"), 12);
        EXPECT_EQ(d.DonaComandaMinima(), D(quantitat));
    }
}

// --- Composites and descriptions -----------------------------------------------------------------

TEST_P(LiniesDocument, CompositesExplodeWithTheirStockWarning)
{
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO,A_ESCAND) VALUES "
              "('MENU','MENU DEL DIA',1,15,'00000','S')"));
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_UBICACIO,A_EXISTEN,A_SAL_PEND,A_STK_MIN) VALUES "
              "('CARNE','CARNE',1,'01A',10,0,0)"));
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MENU',1,'PAN','PAN',0.5)"));
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MENU',2,'CARNE','CARNE',2)"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    // Three menus give 3 x 0.5 = 1.5 PAN and 3 x 2 = 6 CARNE, each on its own line below. The 6
    // fit in the 10 in stock, so there is no warning, and fila ends on the last component.
    const int fila = Linia(U("MENU"), U("3"));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(C(kdcCodi, 1), U("PAN"));
    EXPECT_EQ(M(kdcQuantitat, 1), D("1.5"));
    EXPECT_EQ(C(kdcCodi, 2), U("CARNE"));
    EXPECT_EQ(M(kdcQuantitat, 2), D("6"));
    EXPECT_EQ(C(kdcBenefici, 2), U("0"));
    EXPECT_TRUE(m.EsComponentEscandall(2));
    EXPECT_TRUE(Missatges.isEmpty());
    // The same component twice: both lines count against its stock (6 + 6 > 10).
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MENU',3,'CARNE','CARNE',2)"));
    Document(eVenda, eFactura, 1);
    Linia(U("MENU"), U("3"));
    // The whole list is compared, so the warning must come exactly once although two lines of
    // CARNE are involved.
    EXPECT_EQ(Missatges, QList<int>{39861});
    // Quotations never warn.
    Missatges.clear();
    Document(eVenda, ePressupost, 1);
    Linia(U("MENU"), U("3"));
    EXPECT_TRUE(Missatges.isEmpty());
    // Going back over the line adds nothing; a new general discount re-prices every line but the
    // components.
    int f0 = 0;
    const int files = linies->Files();
    // The components are already below row 0, and leaving it a second time must not explode it
    // again.
    motor->ReixaExecutaAutoIncrementa(kdcPreu, f0);
    EXPECT_EQ(linies->Files(), files);
    motor->Doc.Dto = Money::fromInteger(10);
    // The menu stays at 3 x 15 = 45, and the 10 % appears in the footer as 4.5. The components
    // must keep price and profit at zero, or the menu would be charged twice.
    motor->RecalculaPreusLinies();
    // Tariff 1 leaves the general discount to the footer.
    EXPECT_EQ(M(kdcImport, 0), D("45"));
    motor->PeuCalculaTotals(true);
    EXPECT_EQ(motor->Acumulats.TotDto, D("4.5"));
    EXPECT_EQ(M(kdcPreu, 1), Money());
    EXPECT_EQ(C(kdcBenefici, 1), U("0"));
}

TEST_P(LiniesDocument, ExtraDescriptionLinesFollowTheArticle)
{
    Opcions({{"I_MULTILIN", "S"}});
    for (int i = 1; i <= 3; ++i)
        Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('VINO',:n,:d)"),
                {{"n", i}, {"d", QStringLiteral("LINEA %1").arg(i)}});
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    EXPECT_EQ(Linia(U("VINO"), U("1")), 3);
    // Descriptions are padded to 30 characters. The cell is read without C, which would trim the
    // padding away.
    EXPECT_EQ(linies->Cella(kdcDescripcio, 1), U("LINEA 1").leftJustified(30));
    EXPECT_EQ(C(kdcCodi, 3), QString());
    m.Doc.Opcions12 = topc12_DescripcioLlarga;
    // The document already has rows 0 to 3, so this one is row 4. With long descriptions two texts
    // share a line, and three texts need rows 5 and 6.
    int fila = linies->Afegeix({{kdcCodi, U("VINO")}});
    m.AfegeixDescripcionsMultilinia(fila);
    EXPECT_EQ(fila, 6);
    EXPECT_EQ(linies->Cella(kdcDescripcio, 5), U("LINEA 1").leftJustified(30) + U("LINEA 2"));
    EXPECT_EQ(linies->Cella(kdcDescripcio, 6), U("LINEA 3").leftJustified(30));
}

// --- Batches -------------------------------------------------------------------------------------

TEST_P(LiniesDocument, BatchesAreSpreadOldestFirst)
{
    Opcions({{"I_TRAZABI", "S"}});
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('VINO','A',:d,5)"), {{"d", QDate(2023, 1, 10)}});
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('VINO','B',:d,10)"), {{"d", QDate(2023, 2, 1)}});
    // Batch C is the oldest but has no stock, so it must be passed over; ordering by date alone
    // would start with it.
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('VINO','C',:d,0)"), {{"d", QDate(2022, 1, 1)}});
    struct Cas {
        const char* quantitat;
        QList<std::pair<const char*, const char*>> parts;
    };
    // 12 units take all 5 of A and 7 of B. 20 units use up A and B, and the 5 that no batch covers
    // stay on a line without one, so the total typed is kept.
    const Cas casos[] = {
        {"12", {{"A", "5"}, {"B", "7"}}},
        {"20", {{"A", "5"}, {"B", "10"}, {"", "5"}}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.quantitat);
        Document(eVenda, eFactura, 1);
        const int ultima = Linia(U("VINO"), U(c.quantitat));
        ASSERT_EQ(ultima, c.parts.size() - 1);
        for (int i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(C(kdcLot, i), U(c.parts[i].first));
            EXPECT_EQ(M(kdcQuantitat, i), D(c.parts[i].second));
            EXPECT_EQ(M(kdcImport, i), MultiplicaMoneda(D(c.parts[i].second), D("12.1")));
        }
        EXPECT_EQ(C(kdcDataLot, 0), FormataDataCurta(QDate(2023, 1, 10)));
    }
    // Boxes of 12: 30 units in 3 boxes over batch A with 24 units.
    Opcions({{"I_CAN_CAJ", "S"}});
    Executa(U("UPDATE KDPAR SET Z_EXISTEN=24 WHERE Z_PARTIDA='A'"));
    // With B emptied only A has stock. The box split below needs this, and so does the proposal at
    // the end, which works for a single batch.
    Executa(U("UPDATE KDPAR SET Z_EXISTEN=0 WHERE Z_PARTIDA='B'"));
    tKDMotorLinies& m = Document(eVenda, eAlbara, 1);
    // A covers 24 units, which are 24 / 12 = 2 boxes. The other 6 units keep the remaining box on
    // a second line with no batch, so units and boxes still add up to 30 and 3.
    int fila = linies->Afegeix({{kdcCodi, U("VINO")}, {kdcQuantitat, U("30")}, {kdcCaixes, U("3")}});
    m.RevisaIntroduccioPartida(fila);
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(C(kdcLot, 0), U("A"));
    EXPECT_EQ(M(kdcQuantitat, 0), D("24"));
    EXPECT_EQ(C(kdcCaixes, 0), U("2"));
    EXPECT_EQ(C(kdcLot, 1), QString());
    EXPECT_EQ(M(kdcQuantitat, 1), D("6"));
    EXPECT_EQ(C(kdcCaixes, 1), U("1"));
    // A single batch with stock is proposed as soon as the code is validated.
    tKDMotorLinies& p = Document(eVenda, eFactura, 1);
    linies->Afegeix({{kdcQuantitat, U("2")}});
    // Only the code is validated here and the line is not left, so the batch comes from the code
    // cell itself.
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    EXPECT_EQ(C(kdcLot, 0), U("A"));
    Q_UNUSED(p);
}

TEST_P(LiniesDocument, TypedBatchesAreCreatedAndDatesThatDoNotReadRefused)
{
    Opcions({{"I_TRAZABI", "S"}});
    Document(eVenda, eFactura, 1, QDate(2026, 3, 4));
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    RespostaConfirma = false;
    // A batch that does not exist is asked about, and with a negative answer the cell is refused
    // and nothing is written to KDPAR.
    EXPECT_FALSE(Tecleja(kdcLot, 0, U("l1")));
    EXPECT_EQ(Missatges.value(Missatges.size() - 1), 39710);
    EXPECT_FALSE(Valor(U("SELECT COUNT(*) FROM KDPAR")).toInt());
    RespostaConfirma = true;
    // Once confirmed, the batch is created in capitals, with the document's date and no stock; the
    // line's units are not booked here.
    ASSERT_TRUE(Tecleja(kdcLot, 0, U("l1")));
    EXPECT_EQ(Ultim, U("L1"));
    EXPECT_EQ(Valor(U("SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='L1'")).toDate(), QDate(2026, 3, 4));
    EXPECT_EQ(Valor(U("SELECT Z_EXISTEN FROM KDPAR WHERE Z_PARTIDA='L1'")).toInt(), 0);
    // A new date is stored; one that does not read is refused and the stored one stays.
    ASSERT_TRUE(Tecleja(kdcDataLot, 0, U("05/04/26")));
    EXPECT_EQ(Valor(U("SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='L1'")).toDate(), QDate(2026, 4, 5));
    EXPECT_FALSE(Tecleja(kdcDataLot, 0, U("45/13/26")));
    EXPECT_FALSE(Errors.isEmpty());
    EXPECT_EQ(Valor(U("SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='L1'")).toDate(), QDate(2026, 4, 5));
    // Purchases create a typed batch without asking.
    Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (3,'BODEGA')"));
    Missatges.clear();
    Document(eCompra, eAlbara, 3, QDate(2026, 3, 4));
    ASSERT_TRUE(Tecleja(kdcCodi, 0, U("VINO")));
    ASSERT_TRUE(Tecleja(kdcLot, 0, U("P9")));
    EXPECT_TRUE(Missatges.isEmpty());
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDPAR WHERE Z_PARTIDA='P9'")).toInt(), 1);
}

// --- Levies and footer ---------------------------------------------------------------------------

TEST_P(LiniesDocument, MeatLevyAveragedPerVatTypeAndRebuiltBeforeSaving)
{
    Opcions({{"I_S_CARNIC", "S"}});
    // The levy needs both the customer's mark and an amount on the article. With the price at 10,
    // the 2 + 3 + 5 units make a round 100.
    Executa(U("UPDATE KDCLI SET C_IMPU_ESP='S' WHERE C_NUMERO=1"));
    Executa(U("UPDATE KDART SET A_P_DEFINI='0.333', A_P_VENTA1=10 WHERE A_CODIGO='VINO'"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    for (const char* q : {"2", "3", "5"})
        Linia(U("VINO"), U(q));
    // The line keeps the unit levy with its three decimals. Rounding comes in the footer, where
    // the average 0.33 x 10 = 3.30 is used and not 0.333 x 10 = 3.33.
    EXPECT_EQ(M(kdcImpostEspecial, 0), D("0.333"));
    m.PeuCalculaTotals(true);
    // 100 of lines and 3.30 of levy (0.33 a unit over 10 units) at 21 %.
    EXPECT_EQ(m.Acumulats.DesglosatIva[1].Base, D("103.3"));
    // Before the save the levy line is added; the footer then sums it as a line.
    m.GeneraLiniesTaxesEspecials();
    ASSERT_EQ(linies->Files(), 5);
    EXPECT_EQ(C(kdcCodi, 4), U("CER"));
    EXPECT_EQ(M(kdcQuantitat, 4), D("10"));
    EXPECT_EQ(M(kdcPreu, 4), D("0.33"));
    m.PeuCalculaTotals(true);
    EXPECT_EQ(m.Acumulats.DesglosatIva[1].Base, D("103.3"));
    // Taken out while editing, with the blank row before it.
    m.TreuLiniesTaxesEspecials(false);
    EXPECT_EQ(linies->Files(), 3);
}

TEST(CreditDespresGravar, LimitReadByItsAbsoluteValue)
{
    // Customer data built by hand, without a database: a current risk of 400 and the limit under
    // test.
    auto client = [](int limit) {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("C_NUMERO"), 7);
        o.fPosaValorOpcio(U("C_CRED_CON"), limit);
        o.fPosaValorOpcio(U("C_RIESGO"), 400);
        return o;
    };
    // 400 + 150 = 550 goes over 500 whichever sign the limit has, while 400 + 50 = 450 does not. A
    // limit of 0 never blocks. The third argument lifts the check for the positive limit, and the
    // last one does so for the negative limit.
    EXPECT_TRUE(CreditSuperatDespresGravar(eVenda, client(-500), false, Money::fromInteger(150), Money(), false));
    EXPECT_TRUE(CreditSuperatDespresGravar(eVenda, client(500), false, Money::fromInteger(150), Money(), false));
    EXPECT_FALSE(CreditSuperatDespresGravar(eVenda, client(500), true, Money::fromInteger(150), Money(), false));
    EXPECT_FALSE(CreditSuperatDespresGravar(eVenda, client(0), false, Money::fromInteger(150), Money(), false));
    EXPECT_FALSE(CreditSuperatDespresGravar(eVenda, client(-500), false, Money::fromInteger(150), Money(), true));
    EXPECT_FALSE(CreditSuperatDespresGravar(eVenda, client(-500), false, Money::fromInteger(50), Money(), false));
    tZ72Opcions proveidor;
    proveidor.fPosaValorOpcio(U("P_NUMERO"), 3);
    proveidor.fPosaValorOpcio(U("P_CRED_CON"), -100);
    proveidor.fPosaValorOpcio(U("P_SALD_PEN"), 90);
    // For a supplier the pending balance is used: 90 + 20 = 110 against a limit of 100.
    EXPECT_TRUE(CreditSuperatDespresGravar(eCompra, proveidor, false, Money::fromInteger(20), Money(), false));
}

// A long sequence on one document: after every step the lines add up to the footer, the bases of
// the bands add up to the base and no more than three VAT types are used.
TEST_P(LiniesDocument, LongSequenceKeepsTheFooterInStepWithTheLines)
{
    Opcions({{"I_TRAZABI", "S"}});
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO,A_ESCAND) VALUES "
              "('MENU','MENU DEL DIA',1,15,'00000','S')"));
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('MENU',1,'PAN','PAN',1)"));
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('LIBRO','A',:d,2)"), {{"d", QDate(2023, 1, 1)}});
    // Only LIBRO has batches, 2 and 9 units, so its 5 units are later split into lines of 2 and 3
    // while the other articles stay whole.
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('LIBRO','B',:d,9)"), {{"d", QDate(2023, 2, 1)}});
    Executa(U("UPDATE KDCLI SET C_DTO_GRAL=0 WHERE C_NUMERO=1"));
    tKDMotorLinies& m = Document(eVenda, eFactura, 1);
    // Recalculates the footer and checks it against sums made here from the lines. It works
    // through m, so no other document may be opened during the sequence.
    auto comprova = [&](const char* pas) {
        SCOPED_TRACE(pas);
        m.PeuCalculaTotals(true);
        Money suma, bases;
        for (int f = 0; f < linies->Files(); ++f)
            suma += M(kdcImport, f);
        // Adds up every VAT band. An amount placed in no band, or in two, would make this differ
        // from the footer's base.
        for (const tAcumulatIva& b : m.Acumulats.DesglosatIva)
            bases += b.Base;
        EXPECT_EQ(m.Acumulats.Suma, suma);
        EXPECT_EQ(bases, m.Acumulats.Base);
        EXPECT_EQ(m.Acumulats.Base, suma - m.Acumulats.TotDto - m.Acumulats.TotPP);
        EXPECT_EQ(m.Acumulats.Total, m.Acumulats.Base + m.Acumulats.ImpIva + m.Acumulats.ImpRec - m.Acumulats.ImpIRPF);
        EXPECT_LE(m.NombreTipusIvaEnUs(), 3);
    };
    Linia(U("VINO"), U("3"));
    comprova("typed");
    Linia(U("PAN"), U("4"));
    comprova("second type");
    ASSERT_TRUE(Tecleja(kdcPreu, 1, U("2")));
    comprova("re-priced");
    m.Doc.Dto = Money::fromInteger(10);
    m.RecalculaPreusLinies();
    comprova("general discount");
    Linia(U("MENU"), U("2"));
    comprova("exploded");
    Linia(U("LIBRO"), U("5"));
    comprova("spread over batches");
    // VINO and MENU use type 1, PAN type 2 and LIBRO type 3, so SELLO with type 0 would be the
    // fourth. The row added for the attempt stays, blank, and must not disturb the sums.
    EXPECT_FALSE(Tecleja(kdcCodi, linies->Files(), U("SELLO")));
    comprova("fourth type refused");
    // Rows move up after a removal, so row 0 is first VINO and then PAN.
    linies->EsborraFila(0);
    comprova("removed a line");
    linies->EsborraFila(0);
    comprova("removed another");
}

// Value-parameterised tests run only once they are instantiated, which this does for the fixture.
// The credit test is a plain TEST and does not depend on it.
EMPRESA_PROVA_MOTORS(LiniesDocument);

}  // namespace
