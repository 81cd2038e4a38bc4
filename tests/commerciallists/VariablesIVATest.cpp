// The VAT-book variables and the VAT book's rows without a database: the order of the entries, the
// line rounding, the resets by section, series and period, the copy a group footer reads, and the pipe
// rows one invoice or collection gives.
#include "TestSupport.h"
#include "KD.Informes.Fiscalitat.KDDVIV_B.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

Money M(double d) { return Money::fromDouble(d); }
// Fourteen significant digits in 'g' form drop trailing zeros, so 7.00 reads "7" and 10.50 reads
// "10.5"; the expected strings below are written that way.
QString T(Money m) { return QString::number(m.toDouble(), 'g', 14); }

// Reads the parallel arrays at the same index up to Count() and gives kind/letter/rate:base:quota
// for each entry, so one comparison checks order and amounts together. 21/O/21:50:10.5 is kind 21,
// letter O, rate 21, base 50, quota 10.5.
QStringList Entrades(const tKDDCIVAcumulatsIVA& l)
{
    QStringList r;
    for (int i = 0; i < l.Count(); ++i)
        r << QStringLiteral("%1/%2/%3:%4:%5")
                 .arg(l.ArrayTipusIVAs[i], l.ArrayLetras[i], T(l.ArrayIVAs[i]), T(l.ArrayBases[i]), T(l.ArrayQuotes[i]));
    return r;
}

TEST(VariablesIVA, EntriesKeepTheirOrderByKindRateAndLetter)
{
    struct Pas {
        const char* tipus;
        const char* lletra;
        double iva;
        // An index holds only at the moment of its call, since a later entry can push it along: in
        // the first case O goes in at 0, R then takes 0, and asking for O again answers 1.
        int index;  // the index the call answers
    };
    struct Cas {
        const char* nom;
        std::vector<Pas> passos;
        QStringList ordre;  // kind/letter/rate of each entry at the end
    };
    // In the second case 10 goes in at 1, after 21 although it is lower, and pushes R5.2 to the
    // end. In the third, V, N, A and O each land at 0, in front of those before; r is ordered as R
    // but stored as given, so it takes 3, between N and V. In the last, E/X at 10 falls after rate
    // 4 and before the E/E of its own rate.
    const Cas casos[] = {
        {"a new letter of the same rate goes first; the same entry again adds nothing",
         {{"21", "O", 21, 0}, {"21", "R", 21, 0}, {"21", "O", 21, 1}},
         {"21/R/21", "21/O/21"}},
        {"rate kinds in the order met, surcharge kinds after them",
         {{"21", "O", 21, 0}, {"R5.2", "R", 5.2, 1}, {"10", "O", 10, 1}},
         {"21/O/21", "10/O/10", "R5.2/R/5.2"}},
        {"kinds by their order key: O, A, C, E, I, N, R, V",
         {{"V", "V", 0, 0}, {"N", "N", 0, 0}, {"A", "A", 0, 0}, {"O", "O", 0, 0}, {"r", "r", 0, 3}},
         {"O/O/0", "A/A/0", "N/N/0", "r/r/0", "V/V/0"}},
        {"J is taken as O, and O with letter E is stored as E",
         {{"J", "X", 0, 0}, {"O", "E", 0, 1}},
         {"O/X/0", "E/E/0"}},
        {"one kind: a lower rate goes before a higher one",
         {{"E", "E", 10, 0}, {"E", "E", 4, 0}, {"E", "X", 10, 1}},
         {"E/E/4", "E/X/10", "E/E/10"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDDCIVAcumulatsIVA l;
        for (const Pas& p : c.passos)
            EXPECT_EQ(tTKDDVariables::AfegeixElementOrdenadament(U(p.tipus), U(p.lletra), M(p.iva), l), p.index) << p.tipus;
        QStringList ordre;
        for (int i = 0; i < l.Count(); ++i)
            ordre << l.ArrayTipusIVAs[i] + u'/' + l.ArrayLetras[i] + u'/' + T(l.ArrayIVAs[i]);
        EXPECT_EQ(ordre, c.ordre);
        for (int i = 0; i < l.Count(); ++i)
            EXPECT_TRUE(l.ArrayBases[i].isZero() && l.ArrayQuotes[i].isZero());
    }
}

// The second argument is a percentage, so the product is divided by 100 before it goes to cents.
// The rounding must happen once: 0.4951 at 1 gives 0.004951, and a first pass to four decimals
// would make it 0.0050 and then 0.01.
TEST(VariablesIVA, LineRoundingIsOnceHalfAwayFromZero)
{
    struct Cas {
        double base, tipus, esperat;
    };
    const Cas casos[] = {
        {33.33, 21, 7.00},        // 6.9993
        {100.00, 5.2, 5.20},
        {0.05, 10, 0.01},         // 0.005: away from zero
        {-0.05, 10, -0.01},
        {0.00125, 10, 0.00},      // 0.000125
        {0.0045, 100, 0.00},      // 0.0045
        {0.4951, 1, 0.00},        // 0.004951: under half a cent, however close
        {1461.07, 1.4, 20.45},    // 20.454980: a surcharge as the invoice and the entries take it
        {-1461.07, 1.4, -20.45},
        {1461.43, 1.4, 20.46},    // 20.46002
        {12.345, 50, 6.17},       // 6.1725 -> 6.17
        {200, 18, 36.00},
        {92233720.3685, 100, 92233720.37},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(ArrodoneixBaseXTipus(M(c.base), M(c.tipus)), M(c.esperat)) << c.base << " x " << c.tipus;
}

TEST(VariablesIVA, AccumulationSplitsSurchargeAndComputesCashQuotas)
{
    tTKDDVariables v;
    // Base 0: nothing, not even the section.
    v.AcumulaIva(1, U("A"), U(""), U("21"), U(""), U("O"), M(21), Money(), Money(), M(5));
    // -1 is the section of a fresh object: a row of base zero leaves before storing the 1 it was
    // passed, although it carries a quota of 5.
    EXPECT_EQ(v.Parte, -1);
    EXPECT_EQ(v.Llista.Count(), 0);
    // The quota of 26.20 comes in as one figure for VAT and surcharge and is stored apart, 21
    // under R21/R and 5.2 under rR/r, both on the base of 100.
    v.AcumulaIva(1, U("A"), U(""), U("21"), U("R"), U("O"), M(21), M(5.2), M(100), M(26.20));
    EXPECT_EQ(Entrades(v.Llista), (QStringList{U("R21/R/21:100:21"), U("rR/r/5.2:100:5.2")}));
    EXPECT_EQ(Entrades(v.LlistaTotals), Entrades(v.Llista));
    // Letter N: its quota does not count.
    v.AcumulaIva(1, U("A"), U(""), U("0"), U(""), U("N"), Money(), Money(), M(10), M(3));
    EXPECT_EQ(Entrades(v.Llista).first(), U("0/N/0:10:0"));  // a rate kind sorts before the surcharge kinds
    // A collection: its quota is computed, whatever is passed.
    v.AcumulaIvaCaixa(1, U("A"), U(""), U("21"), U(""), U("O"), M(21), Money(), M(33.33), M(99));
    // 33.33 at 21 is 6.9993, stored as 7, and the 99 passed is dropped. Collections go to the IC
    // lists, apart from those AcumulaIva fills.
    EXPECT_EQ(Entrades(v.ICLlista), (QStringList{U("21/O/21:33.33:7")}));
    EXPECT_EQ(Entrades(v.ICLlistaTotals), Entrades(v.ICLlista));
}

TEST(VariablesIVA, ResetsBySectionSeriesAndPeriodAndTheCopyForAGroupFooter)
{
    tTKDDVariables v;
    // Captures v by reference, so the order of the calls is part of the test: what a row resets
    // depends on the section, series and period the row before it left.
    const auto linia = [&v](int parte, const char* serie, const char* periode, double base) {
        v.AcumulaIva(parte, U(serie), U(periode), U("21"), U(""), U("O"), M(21), Money(), M(base), ArrodoneixBaseXTipus(M(base), M(21)));
    };
    linia(1, "A", "1T", 100);
    linia(1, "A", "2T", 50);
    // Llista starts again with the period and has 50 and 10.5 alone, while LlistaTotals goes on:
    // 100 + 50 = 150 and 21 + 10.5 = 31.5.
    EXPECT_EQ(Entrades(v.Llista), (QStringList{U("21/O/21:50:10.5")}));        // new period
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:150:31.5")}));  // same series
    // The copy must be taken before the row that changes series: that row clears the totals, and
    // the footer of the group just closed still needs them.
    v.ValorsActualsAAnteriors();
    linia(1, "B", "2T", 10);  // section 1: a new series starts new totals
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:10:2.1")}));
    // Exchanges the current values with the copy: A's 150 comes back and B's 10 waits for the next
    // call. A footer therefore needs the call twice; after one, the current values are still those
    // of A.
    v.RecuperaUltimsValors();  // the footer of series A
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:150:31.5")}));
    EXPECT_EQ(v.Serie, U("A"));
    v.RecuperaUltimsValors();  // and on with B
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:10:2.1")}));
    // Section 2: a change of series keeps the totals; a new section starts them again.
    linia(2, "V", "", 100);
    linia(2, "W", "", 100);
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:200:42")}));
    linia(3, "0", "", 1);
    EXPECT_EQ(Entrades(v.LlistaTotals), (QStringList{U("21/O/21:1:0.21")}));
}

TEST(VariablesIVA, KeyLettersOfSalesAndPurchases)
{
    struct Venda {
        tKDDVIVLista llista;
        const char* clau;
        double iva;
        const char* rec;
        const char* lletra;
    };
    // Key G at a rate gives O, C or V according to the list, or R with the surcharge mark. At rate
    // 0, A and V turn into E in the lIntra list while C stays C, X passes through as it is, and an
    // empty key ends as E.
    const Venda vendes[] = {
        {lNormal, "G", 21, "", "O"}, {lIntra, "G", 21, "", "C"}, {lAutoISP, "G", 21, "", "V"}, {lNormal, "G", 5.2, "R", "R"},
        {lNormal, "C", 0, "", "C"},  {lIntra, "C", 0, "", "C"},  {lNormal, "A", 0, "", "A"},   {lIntra, "A", 0, "", "E"},
        {lNormal, "V", 0, "", "V"},  {lAutoISP, "V", 0, "", "V"}, {lIntra, "V", 0, "", "E"},  {lNormal, "X", 0, "", "X"},
        {lNormal, "", 0, "", "E"},
    };
    for (const Venda& c : vendes) {
        QString r;
        tTKDDVariables::AssignarClauIvaVendes(r, c.llista, U(c.clau), M(c.iva), U(c.rec));
        EXPECT_EQ(r, U(c.lletra)) << c.llista << " " << c.clau << " " << c.iva;
    }
    // Vx gives V, so the text after the first letter makes no difference here. R gives a blank,
    // while Z and an empty key give a full stop.
    const std::pair<const char*, const char*> compres[] = {{"A", "A"}, {"Vx", "V"}, {"R", " "}, {"Z", "."}, {"", "."}};
    for (const auto& [clau, lletra] : compres) {
        QString r;
        tTKDDVariables::AssignarClauIvaCompres(r, 21, U(clau), Money(), Money());
        EXPECT_EQ(r, U(lletra)) << clau;
    }
    QString r;
    tTKDDVariables::AssignarClauIvaCompres(r, 0, U("J"), Money(), Money());
    EXPECT_EQ(r, U("E"));
    tTKDDVariables::AssignarClauIvaCompres(r, 21, U("O"), Money(), Money());
    EXPECT_EQ(r, U(" "));
}

QVariantMap Fila(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    // The defaults are an invoice of section 1: COBRO is empty for an invoice and C for a
    // collection. No amounts are set, so a case gives its own bands; naming a key again, such as
    // PARTE, replaces its default.
    QVariantMap f{{QStringLiteral("PARTE"), 1}, {QStringLiteral("F_SERIE"), U("A")}, {QStringLiteral("COBRO"), U("")},
                  {QStringLiteral("DATA"), QDate(2026, 8, 5)}, {QStringLiteral("F_NUM_FAC"), 7}, {QStringLiteral("F_NUM_CLI"), 3},
                  {QStringLiteral("F_NOM_CLPR"), U("BAR UNO")}, {QStringLiteral("C_NOM_FIS"), U("BAR UNO SL")},
                  {QStringLiteral("F_NIF_CLPR"), U("B12345678")}, {QStringLiteral("C_CL_IVA"), U("G")}};
    for (const auto& [k, v] : l)
        f.insert(QString::fromLatin1(k), v);
    return f;
}

// Writes a row as document|base|letter|rate|quota|period|accumulation letter. The document part
// stays empty without AmbDocument, which lets a case show that later rows do not repeat the
// invoice.
QStringList Files(const QList<tKDDVIVFila>& l)
{
    QStringList r;
    for (const tKDDVIVFila& f : l)
        r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                 .arg(f.AmbDocument ? QString::number(f.NumFac) + u' ' + f.Nom : QString(), T(f.Base), f.Letra, T(f.Iva), T(f.Cuota), f.Periodo,
                      f.LletraAcum);
    return r;
}

TEST(LlibreIVASenseDades, PipeRowsOfInvoicesAndCollections)
{
    const tKDDVIVEmpresa empresa;
    struct Cas {
        const char* nom;
        QVariantMap fila;
        bool trimestres;
        QStringList files;
    };
    // 26.2 splits into 21 and 5.2, and the surcharge row has base 0, so adding up the column
    // counts the 100 once. An empty first band is still written because the invoice is carried by
    // the first row. 5 August falls in 3T. 60.50 / 121 = 0.5 gives 50 and 10.5, and an invoice
    // total of zero cannot serve as divisor. In the acquisition 200 at 21 gives 42 though the
    // stored quota is 0.
    const Cas casos[] = {
        {"two bands and a surcharge: VAT, surcharge, second band; only the first row carries the invoice",
         Fila({{"F_B_IMPO1", 100.0}, {"F_T_IVA1", 21.0}, {"F_T_RE1", 5.2}, {"F_IMP_IVA1", 26.2},
               {"F_B_IMPO2", 50.0}, {"F_T_IVA2", 10.0}, {"F_T_RE2", 0.0}, {"F_IMP_IVA2", 5.0}}),
         false,
         {U("7 BAR UNO SL|100||21|21||O"), U("|0|R|5.2|5.2||R"), U("|50||10|5||O")}},
        {"band 1 empty, band 2 the sale; by quarters",
         Fila({{"F_B_IMPO1", 0.0}, {"F_T_IVA1", 21.0}, {"F_B_IMPO2", 80.0}, {"F_T_IVA2", 10.0}, {"F_IMP_IVA2", 8.0}}),
         true,
         {U("7 BAR UNO SL|0||21|0|3T|O"), U("|80||10|8|3T|O")}},
        {"a collection of 60.50 on 121.00: half of base and VAT",
         Fila({{"COBRO", U("C")}, {"R_IMP_COB", 60.5}, {"F_B_IMPO1", 100.0}, {"F_T_IVA1", 21.0}, {"F_IMP_IVA1", 21.0}}),
         false,
         {U("7 BAR UNO SL|50||21|10.5||O")}},
        {"a collection on an invoice of nothing shares nothing",
         Fila({{"COBRO", U("C")}, {"R_IMP_COB", 10.0}, {"F_B_IMPO1", 0.0}, {"F_T_IVA1", 21.0}, {"F_IMP_IVA1", 0.0}}),
         false,
         {U("7 BAR UNO SL|0||21|0||O")}},
        {"intra-community acquisition: band 1 quota computed, letter C",
         Fila({{"PARTE", 3}, {"F_SERIE", U("0")}, {"C_CL_IVA", U("C")}, {"F_B_IMPO1", 200.0}, {"F_T_IVA1", 21.0}, {"F_IMP_IVA1", 0.0}}),
         false,
         {U("7 BAR UNO SL|200||21|42||C")}},
        {"reverse charge at 18 %",
         Fila({{"PARTE", 2}, {"F_SERIE", U("V")}, {"C_CL_IVA", U("V")}, {"F_B_IMPO1", 200.0}, {"F_T_IVA1", 18.0}, {"F_IMP_IVA1", 36.0}}),
         false,
         {U("7 BAR UNO SL|200||18|36||V")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Files(tKDDVIV_B::FilesDeFactura(c.fila, empresa, c.trimestres, false)), c.files);
    }
}

TEST(LlibreIVASenseDades, TheStatementQuotesTheSeriesAndReadsPurchasesOnly)
{
    const QString sql = tKDDVIV_B::SQL(U("x' OR '1'='1"), QDate(2026, 1, 1), QDate(2026, 12, 31), U("21.00"), true);
    // A quote inside the series is doubled, so the whole answer stays one text literal compared
    // with F_SERIE and its OR is not read as a condition.
    EXPECT_TRUE(sql.contains(U("(KDFAC.F_SERIE = 'x'' OR ''1''=''1')"))) << sql.toStdString();
    EXPECT_EQ(sql.count(U("(KDFAC.F_CANAL = 'P')")), 2);
    EXPECT_EQ(sql.count(U("(KDFAC.F_CANAL = 'C')")), 2);
    EXPECT_TRUE(tKDDVIV_B::SQL(U(""), QDate(2026, 1, 1), QDate(2026, 12, 31), U("21"), false).contains(U("(KDFAC.F_SERIE <> '_')")));
    EXPECT_EQ(tKDDVIV_B::NomFormat(true), U("KDDVIV02"));
    EXPECT_EQ(tKDDVIV_B::NomFormat(false), U("KDDVIV01"));
}

TEST(LlibreIVASenseDades, DatesTakeTheirDefaultsAndRefuseBadInput)
{
    tZ72Opcions o;
    QDate i, f;
    QString m;
    EXPECT_TRUE(tKDDVIV_B::Dates(o, nullptr, i, f, &m));
    EXPECT_EQ(i, QDate(tKDDVIV_B::DataFinalPredefinida().year(), 1, 1));
    EXPECT_EQ(f, tKDDVIV_B::DataFinalPredefinida());
    // 31 February has the form of a date but is no day of the calendar: it is refused, with a
    // message about the initial date, and not moved into March.
    o.fPosaValorOpcio(U("Fecha_Inicial"), U("31/02/26"));
    EXPECT_FALSE(tKDDVIV_B::Dates(o, nullptr, i, f, &m));
    EXPECT_TRUE(m.contains(U("inicial")));
    o.fPosaValorOpcio(U("Fecha_Inicial"), U("01/06/26"));
    o.fPosaValorOpcio(U("Fecha_Final"), U("01/05/26"));
    EXPECT_FALSE(tKDDVIV_B::Dates(o, nullptr, i, f, &m));
    EXPECT_TRUE(m.contains(U("posterior")));
    // An answer can be a QDate as well as text. The options are kept between steps, so
    // Fecha_Inicial is still 01/06/26 and gives 1 June.
    o.fPosaValorOpcio(U("Fecha_Final"), QDate(2026, 6, 30));
    EXPECT_TRUE(tKDDVIV_B::Dates(o, nullptr, i, f, &m));
    EXPECT_EQ(i, QDate(2026, 6, 1));
}

}  // namespace
