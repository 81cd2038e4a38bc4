// Document totals per VAT band on a company of each engine: the edge cases as one table, the
// price-level and discount faults, and a long run of lines whose bands must add up after each.
// Expected amounts were worked with Python's decimal module (products and quotients to four
// decimals ties to even, then two decimals half up).
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

// Builds the options of a customer or supplier from just the fields a case needs, such as C_CL_IVA
// = R. Fields left out are not set at all, which is a state of its own: a party without C_TARIFA
// has no price level.
tZ72Opcions Party(std::initializer_list<std::pair<const char*, QVariant>> valors)
{
    tZ72Opcions o;
    for (const auto& [k, v] : valors)
        o.fPosaValorOpcio(QString::fromLatin1(k), v);
    return o;
}

// The tests change client, proveidor, ivas or KDINI in place, and Suma reads those members at the
// moment of the call. A case must therefore set them before it adds its lines.
class TotalsDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // With the three I_IVA_INC flags at N, the sale prices below include VAT only on a ticket
        // or after a case turns a flag on.
        Executa("UPDATE KDINI SET I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, "
                "I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_EMB_TRA='S', I_FACT_TIC='', "
                "I_DEP_EMB='', I_DEP_TRA='', I_DEP_SUP=''");
        // The context works from KDINI values it has already read, so a change to the table must
        // be followed by this call. The same pair of steps recurs wherever a test changes a flag.
        context.RefrescaValorsTaulaINI();
        // Order matters: three VAT rates, their surcharge rates in the same band order, then
        // withholding. The last is zero, so nothing is withheld unless a case sets ivas[tpIRPF].
        ivas = {D("21"), D("10"), D("4"), D("5.2"), D("1.4"), D("0.5"), Money()};
    }
    tZ72DadesDeThread* t() { return &context; }

    // One line with the usual defaults: sale invoice of level 1, no discounts.
    struct Linia {
        // Cases fill this by position: type, amount, quantity, price, line discount. For example
        // {tkdlinIVA1, "27", "3", "10", "10"} is 3 units at 10 with 10 % off. The amount is given
        // already net of the line discount.
        tKDEnumKDLIN_IVA tipus = tkdlinIVA1;
        const char* import = "0";
        const char* quantitat = "1";
        const char* preu = "0";
        const char* dtoLinia = "0";
    };
    void Suma(tAcumulats& a, const Linia& l, tEstatCompraVenda costat = eVenda, const char* dtoGen = "0",
              const char* dtoPP = "0", bool ticket = false, int tarifa = 1, bool serieN = false)
    {
        // SumaParcial takes price, quantity and amount, the reverse of their order in Linia. All
        // three are Money, so a swap would still compile and only show up as wrong sums.
        a.SumaParcial(costat, true, serieN, l.tipus, D(dtoGen), D(dtoPP), D(l.preu), D(l.quantitat), D(l.import),
                      Money(), Money(), D(l.dtoLinia), ivas, client, proveidor, ticket, "A", tarifa, t(), true);
    }

    tKDPercentatgesIVA ivas{};
    tZ72Opcions client;
    tZ72Opcions proveidor;
};

TEST_P(TotalsDocument, BandsOfTheEdgeCases)
{
    // tipus is the index into DesglosatIva, not a rate, so type 4 is checked in slot 4. Only the
    // bands a case lists are compared.
    struct Banda {
        int tipus;
        const char *suma, *dto, *pp, *base, *iva, *re;
    };
    // linies is a function, not a list of lines, because some cases must also change the party,
    // the withholding rate or KDINI before they add a line.
    struct Cas {
        const char* nom;
        std::function<void(tAcumulats&)> linies;
        std::vector<Banda> bandes;
        const char* total;
        const char* dtoLins;
        const char* irpf;
    };
    const Cas casos[] = {
        {"class R, general and prompt-payment discounts",
         [&](tAcumulats& a) {
             client = Party({{"C_CL_IVA", "R"}});
             // The discounts chain: 10 % of 150 is 15, then 2 % of the remaining 135 is 2.7,
             // leaving a base of 132.3. VAT at 21 % gives 27.78 and the class R surcharge at 5.2 %
             // gives 6.88, in total 166.96.
             Suma(a, {tkdlinIVA1, "100"}, eVenda, "10", "2");
             Suma(a, {tkdlinIVA1, "50"}, eVenda, "10", "2");
         },
         {{1, "150", "15", "2.7", "132.3", "27.78", "6.88"}},
         "166.96", "0", "0"},
        {"ticket with VAT included",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA1, "10"}, eVenda, "0", "0", true); },
         {{1, "10", "0", "0", "8.27", "1.73", "0"}},
         "10", "0", "0"},
        {"line discount 10 %",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA1, "27", "3", "10", "10"}); },
         {{1, "27", "0", "0", "27", "5.67", "0"}},
         "32.67", "3", "0"},
        {"line discount 99 counts as 100",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA1, "0", "3", "10", "99"}); },
         {{1, "0", "0", "0", "0", "0", "0"}},
         "0", "30", "0"},
        {"level 5 general discount among the line discounts",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA1, "90", "1", "100"}, eVenda, "10", "0", false, 5); },
         {{1, "90", "0", "0", "90", "18.9", "0"}},
         "108.9", "10", "0"},
        {"level 5 with a 100 % general discount",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA1, "0", "2", "100"}, eVenda, "100", "0", false, 5); },
         {{1, "0", "0", "0", "0", "0", "0"}},
         "0", "200", "0"},
        {"type 4 is tax itself",
         [&](tAcumulats& a) { Suma(a, {tkdlinIVA4EspecialCompres, "35"}, eCompra); },
         {{4, "35", "0", "0", "0", "35", "0"}},
         "35", "0", "0"},
        {"class E charges no VAT",
         [&](tAcumulats& a) {
             // Class E keeps the full base of 100 in its band but adds neither VAT nor surcharge,
             // so the total equals the base.
             client = Party({{"C_CL_IVA", "E"}});
             Suma(a, {tkdlinIVA1, "100"});
         },
         {{1, "100", "0", "0", "100", "0", "0"}},
         "100", "0", "0"},
        {"band 3 to class X with packaging and transport",
         [&](tAcumulats& a) {
             client = Party({{"C_CL_IVA", "X"}});
             Suma(a, {tkdlinIVA3, "100"});
         },
         {{3, "100", "0", "0", "100", "0", "0"}},
         "100", "0", "0"},
        {"purchase withholding 15 %",
         [&](tAcumulats& a) {
             // On a purchase the withholding is taken from the base alone: 15 % of 1000 is 150,
             // and 1000 + 210 - 150 = 1060.
             ivas[tpIRPF] = D("15");
             Suma(a, {tkdlinIVA1, "1000"}, eCompra);
         },
         {{1, "1000", "0", "0", "1000", "210", "0"}},
         "1060", "0", "150"},
        {"sale withholding on class A",
         [&](tAcumulats& a) {
             // For a class A sale the withholding is taken from base plus VAT: 15 % of 121 is
             // 18.15, and 121 - 18.15 = 102.85. Compare the purchase above, where VAT does not
             // count.
             ivas[tpIRPF] = D("15");
             client = Party({{"C_CL_IVA", "A"}});
             Suma(a, {tkdlinIVA1, "100"});
         },
         {{1, "100", "0", "0", "100", "21", "0"}},
         "102.85", "0", "18.15"},
        {"a level of 10 in the customer is no level",
         [&](tAcumulats& a) {
             // I_IVA_INC is on, yet 10 is not a valid level, so the price counts as net: 121 plus
             // 25.41 VAT makes 146.41.
             client = Party({{"C_TARIFA", "10"}});
             Executa("UPDATE KDINI SET I_IVA_INC='S'");
             context.RefrescaValorsTaulaINI();
             // Level 0 is passed here, not the 1 that Suma gives by default, so that the level
             // comes from the customer's C_TARIFA.
             a.SumaParcial(eVenda, true, false, tkdlinIVA1, Money(), Money(), D("121"), D("1"), D("121"), Money(),
                           Money(), Money(), ivas, client, proveidor, false, "A", 0, t(), true);
         },
         {{1, "121", "0", "0", "121", "25.41", "0"}},
         "146.41", "0", "0"},
        {"the customer's level 1 includes VAT",
         [&](tAcumulats& a) {
             // The blanks around the 1 are ignored. Level 1 with I_IVA_INC on makes 121 a
             // VAT-included price, split into 100 and 21 with the total unchanged.
             client = Party({{"C_TARIFA", " 1 "}});
             Executa("UPDATE KDINI SET I_IVA_INC='S'");
             context.RefrescaValorsTaulaINI();
             a.SumaParcial(eVenda, true, false, tkdlinIVA1, Money(), Money(), D("121"), D("1"), D("121"), Money(),
                           Money(), Money(), ivas, client, proveidor, false, "A", 0, t(), true);
         },
         {{1, "121", "0", "0", "100", "21", "0"}},
         "121", "0", "0"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Cases leave their party and withholding rate behind in the fixture, so both are reset
        // before the next one runs. Without this, class R would carry its surcharge into the
        // ticket case.
        client = tZ72Opcions();
        proveidor = tZ72Opcions();
        ivas[tpIRPF] = Money();
        tAcumulats a;
        a.Inicialitza(true);
        // The lines fill the bands, and SumaAcumulats then works out the header from them. Total
        // and ImpIRPF are read only after that second step.
        c.linies(a);
        // The side is chosen by the first letter of the case's name: a lower-case p closes the
        // document as a purchase, anything else as a sale. Renaming a case can therefore change
        // its result.
        a.SumaAcumulats(ivas, c.nom[0] == 'p' ? eCompra : eVenda, client, proveidor, false, false, t());
        for (const Banda& b : c.bandes) {
            const tAcumulatIva& x = a.DesglosatIva[size_t(b.tipus)];
            EXPECT_EQ(S(x.Suma), b.suma);
            EXPECT_EQ(S(x.TotDto), b.dto);
            EXPECT_EQ(S(x.TotPP), b.pp);
            EXPECT_EQ(S(x.Base), b.base);
            EXPECT_EQ(S(x.ImpIva), b.iva);
            EXPECT_EQ(S(x.ImpRec), b.re);
        }
        EXPECT_EQ(S(a.Total), c.total);
        // DtoLins is what the line discounts took off: 3 units at 10 with 10 % give 3, and with 99
        // % the whole 30. At level 5 the general discount is counted here too, while the band's
        // own TotDto stays 0.
        EXPECT_EQ(S(a.DtoLins), c.dtoLins);
        EXPECT_EQ(S(a.ImpIRPF), c.irpf);
        // Two cases turn I_IVA_INC on. The checks above are EXPECT, which do not leave the loop,
        // so the flag is put back even after a failed case.
        Executa("UPDATE KDINI SET I_IVA_INC='N'");
        context.RefrescaValorsTaulaINI();
    }
}

TEST_P(TotalsDocument, FirstLineOfTheClassRCase)
{
    client = Party({{"C_CL_IVA", "R"}});
    tAcumulats a;
    a.Inicialitza(true);
    // The band is complete after SumaParcial alone, before any header is made: 100 - 10 = 90, less
    // 2 % (1.8) is 88.2, then 18.52 VAT and 4.59 surcharge.
    Suma(a, {tkdlinIVA1, "100"}, eVenda, "10", "2");
    const tAcumulatIva& b = a.DesglosatIva[1];
    EXPECT_EQ(S(b.Suma), "100");
    EXPECT_EQ(S(b.TotDto), "10");
    EXPECT_EQ(S(b.TotPP), "1.8");
    EXPECT_EQ(S(b.Base), "88.2");
    EXPECT_EQ(S(b.ImpIva), "18.52");
    EXPECT_EQ(S(b.ImpRec), "4.59");
    // The same header twice; the footer bases survive a partial clearing.
    a.SumaAcumulats(ivas, eVenda, client, proveidor, false, false, t());
    // SumaAcumulats must replace the header and not add to it, so a second call on the same bands
    // has to give the same total.
    const Money total = a.Total;
    a.SumaAcumulats(ivas, eVenda, client, proveidor, false, false, t());
    EXPECT_EQ(a.Total, total);
    a.Inicialitza(false);
    EXPECT_EQ(S(a.DesglosatIva[1].Base), "88.2");
    EXPECT_EQ(S(a.DesglosatIva[1].Suma), "0");
    a.Inicialitza(true);
    EXPECT_EQ(S(a.DesglosatIva[1].Base), "0");
}

TEST_P(TotalsDocument, LongTicketKeepsBandsAndHeaderInStep)
{
    // 200 lines of VAT-included prices in bands 1 and 2; after each, the bands add up to the
    // header and every band's base plus VAT is its VAT-included gross.
    tAcumulats a;
    a.Inicialitza(true);
    for (int i = 1; i <= 200; ++i) {
        // Multiples of 3 go to band 2, the rest to band 1: 66 and 134 of the 200 lines.
        const tKDEnumKDLIN_IVA tipus = i % 3 ? tkdlinIVA1 : tkdlinIVA2;
        // Gives scattered but repeatable amounts from 0.01 to 999.99. A Money unit is a
        // ten-thousandth, so the factor 100 turns units into cents: i = 1 gives 7920 cents, or
        // 79.20.
        const Money import = Money::fromUnits(qint64((i * 7919) % 99999 + 1) * 100);
        a.SumaParcial(eVenda, false, false, tipus, Money(), Money(), import, D("1"), import, Money(), Money(),
                      Money(), ivas, client, proveidor, true, "A", 1, t(), true);
        // The header is made anew after each line, so an error shows at the line that brings it in
        // and not only in the final sums.
        a.SumaAcumulats(ivas, eVenda, client, proveidor, true, false, t());
        Money suma, base, iva;
        for (const tAcumulatIva& b : a.DesglosatIva) {
            suma += b.Suma;
            base += b.Base;
            iva += b.ImpIva;
            // Rounding base and VAT must not gain or lose a cent against the gross. ASSERT stops
            // at the first bad line, since the bands are cumulative and later lines would mostly
            // repeat the failure.
            ASSERT_EQ(b.Base + b.ImpIva, b.Suma) << "line " << i;
        }
        ASSERT_EQ(suma, a.Suma);
        ASSERT_EQ(base, a.Base);
        ASSERT_EQ(iva, a.ImpIva);
        ASSERT_EQ(a.Total, a.Suma) << "line " << i;
        // Fixed amounts halfway and at the end catch a split that adds up but puts a cent on the
        // wrong side, which the sums above cannot see.
        if (i == 100) {
            EXPECT_EQ(S(a.DesglosatIva[1].Base), "26971.69");
            EXPECT_EQ(S(a.DesglosatIva[1].ImpIva), "5664.05");
            EXPECT_EQ(S(a.DesglosatIva[2].Base), "15707.51");
            EXPECT_EQ(S(a.DesglosatIva[2].ImpIva), "1570.75");
        }
    }
    EXPECT_EQ(S(a.DesglosatIva[1].Suma), "66463.07");
    EXPECT_EQ(S(a.DesglosatIva[1].Base), "54928.16");
    EXPECT_EQ(S(a.DesglosatIva[1].ImpIva), "11534.91");
    EXPECT_EQ(S(a.DesglosatIva[2].Suma), "33272.85");
    EXPECT_EQ(S(a.DesglosatIva[2].Base), "30248.04");
    EXPECT_EQ(S(a.DesglosatIva[2].ImpIva), "3024.81");
}

TEST_P(TotalsDocument, TicketInvoicingSeries)
{
    Executa("UPDATE KDINI SET I_FACT_TIC='I', I_SER_FACT='T'");
    context.RefrescaValorsTaulaINI();
    // This call is the accepted one, with the series equal to I_SER_FACT. The next three each
    // change a single argument, so each refusal has one cause.
    EXPECT_TRUE(EsTiquetFacturable("1", "T", eVenda, true, "A", t()));
    EXPECT_FALSE(EsTiquetFacturable("1", "A", eVenda, true, "A", t()));
    EXPECT_FALSE(EsTiquetFacturable("1", "T", eCompra, true, "A", t()));
    EXPECT_FALSE(EsTiquetFacturable("1", "T", eVenda, true, "_", t()));
    // The arguments are those of the accepted call, so the refusal now comes from I_IVA_INC2
    // alone.
    Executa("UPDATE KDINI SET I_IVA_INC2='S'");
    context.RefrescaValorsTaulaINI();
    EXPECT_FALSE(EsTiquetFacturable("1", "T", eVenda, true, "A", t()));
}

TEST(TarifaClient, LevelIsAWholeNumberFromZeroToFive)
{
    // The whole text must be a number from 0 to 5 once the blanks around it are dropped, so 4a
    // does not count as 4. Level 0 is valid and differs from -1, which means no level.
    const std::pair<QVariant, int> casos[] = {
        {QVariant("3"), 3}, {QVariant(" 5 "), 5}, {QVariant("0"), 0}, {QVariant("10"), -1},
        {QVariant("4a"), -1}, {QVariant(""), -1}, {QVariant(), -1}, {QVariant(2), 2}, {QVariant("-1"), -1},
    };
    for (const auto& [valor, nivell] : casos) {
        tZ72Opcions o;
        o.fPosaValorOpcio("C_TARIFA", valor);
        EXPECT_EQ(DonaTarifaClient(o), nivell) << valor.toString().toStdString();
    }
    EXPECT_EQ(DonaTarifaClient(tZ72Opcions()), -1);
}

// TEST_P bodies run only for the parameters given here, one for each engine. TarifaClient is a
// plain TEST and needs no company.
EMPRESA_PROVA_MOTORS(TotalsDocument);

}  // namespace
