/*
 * Feeds ticket lines and payments to the grouping classes in memory and compares the results with
 * tables of expected rows. Lines enter through AcumulaLinia, stay merged in Linies, and leave
 * through LiniesAEscriure as the rows to write. Payments enter through UsaCobrament with the
 * ticket's first line, later lines draw on them through DistribueixCobrament, and ReparteixRebuts
 * then turns what was used into receipts. That order matters, because the receipts come from the
 * amounts the lines took before.
 */
#include "VQ.Tractaments.FATI.Proces.h"

#include <gtest/gtest.h>

namespace {

Money D(double v) { return Money::fromDouble(v); }

struct Entrada {
    const char* Codi;
    int TipusIva;
    int Dto;
    double Quantitat;
    double Preu;
};
struct Sortida {
    const char* Codi;
    int TipusIva;
    int Dto;
    double Quantitat;
    double Preu;
};
struct CasFusio {
    const char* Nom;
    std::vector<Entrada> Entrades;
    std::vector<Sortida> Escrites;  // the rows written, in order
    double Import;                  // the amount the merged rows invoice (sum of quantity x price)
};

// Merging of ticket lines: the key, the order and the amounts kept whatever the quantities.
TEST(LiniesAcumulables, FusionaPerCodiTipusIDescompte)
{
    // A merged row keeps the summed quantity and a price that gives back the summed amount: 1 x 1
    // plus 3 x 2 is 7 over 4 units, so 1.75. When 2 x 1.5 meets -2 x 1.0 the quantity is 0 but
    // 1.00 remains, which no single price can express, so sales and returns come out as two rows.
    // Adding 1 x 2 afterwards makes it one row again, 1 x 3. Codes sort as text, so "0100" comes
    // before "10".
    const std::vector<CasFusio> casos = {
        {"quantitats que s'anul·len al mateix preu", {{"A", 1, 0, 2, 1.5}, {"A", 1, 0, -2, 1.5}}, {{"A", 1, 0, 0, 0}}, 0},
        {"una devolució a un altre preu", {{"A", 1, 0, 2, 1.5}, {"A", 1, 0, -1, 2.0}}, {{"A", 1, 0, 1, 1.0}}, 1.0},
        {"quantitat 0 amb import: vendes i devolucions a part",
         {{"A", 1, 0, 2, 1.5}, {"A", 1, 0, -2, 1.0}},
         {{"A", 1, 0, 2, 1.5}, {"A", 1, 0, -2, 1.0}},
         1.0},
        {"quantitat 0 i després una altra fusió",
         {{"A", 1, 0, 2, 1.5}, {"A", 1, 0, -2, 1.0}, {"A", 1, 0, 1, 2.0}},
         {{"A", 1, 0, 1, 3.0}},
         3.0},
        {"dos descomptes", {{"A", 1, 0, 1, 1}, {"A", 1, 10, 1, 1}}, {{"A", 1, 0, 1, 1}, {"A", 1, 10, 1, 1}}, 2},
        {"dos tipus d'IVA", {{"A", 1, 0, 1, 1}, {"A", 2, 0, 1, 1}}, {{"A", 1, 0, 1, 1}, {"A", 2, 0, 1, 1}}, 2},
        {"ordre de codi", {{"10", 1, 0, 1, 1}, {"0100", 1, 0, 1, 1}, {"0010", 1, 0, 1, 1}},
         {{"0010", 1, 0, 1, 1}, {"0100", 1, 0, 1, 1}, {"10", 1, 0, 1, 1}},
         3},
        {"deu tiquets del mateix article", std::vector<Entrada>(10, {"B", 2, 0, 1, 2.5}), {{"B", 2, 0, 10, 2.5}}, 25},
        {"preu mitjà ponderat", {{"C", 1, 0, 1, 1}, {"C", 1, 0, 3, 2}}, {{"C", 1, 0, 4, 1.75}}, 7},
    };
    for (const CasFusio& c : casos) {
        SCOPED_TRACE(c.Nom);
        tVQFATILiniesAcumulables t;
        for (const Entrada& e : c.Entrades)
            t.AcumulaLinia(QString::fromUtf8(e.Codi), e.TipusIva, 100, QStringLiteral("D"), Money(), Money(), D(e.Preu),
                           D(e.Quantitat), e.Dto);
        std::vector<Sortida> escrites;
        Money import;
        for (const tVQFATILiniaAcumulable& l : t.Linies)
            for (const tVQFATILiniaEscrita& e : tVQFATILiniesAcumulables::LiniesAEscriure(l)) {
                // Codi stays null because a pointer into a temporary UTF-8 copy would dangle; the
                // code is compared just below instead.
                escrites.push_back({nullptr, l.TipusIva, l.Dto, e.Quantitat.toDouble(), e.PreuUnit.toDouble()});
                import += MultiplicaMoneda(e.Quantitat, e.PreuUnit);
                // The size already counts the row just added, so size - 1 is its index. The min
                // keeps the index on the last expected row when too many rows come out, leaving
                // the count check below to report it.
                EXPECT_EQ(l.Codi, QString::fromUtf8(c.Escrites.at(std::min(escrites.size(), c.Escrites.size()) - 1).Codi));
            }
        ASSERT_EQ(escrites.size(), c.Escrites.size());
        for (size_t i = 0; i < escrites.size(); ++i) {
            EXPECT_EQ(escrites[i].TipusIva, c.Escrites[i].TipusIva) << i;
            EXPECT_EQ(escrites[i].Dto, c.Escrites[i].Dto) << i;
            EXPECT_DOUBLE_EQ(escrites[i].Quantitat, c.Escrites[i].Quantitat) << i;
            EXPECT_DOUBLE_EQ(escrites[i].Preu, c.Escrites[i].Preu) << i;
        }
        // The amount must match exactly even when a line is split in two: 3.00 - 2.00 is 1.00.
        EXPECT_EQ(import, D(c.Import));
    }
}

TEST(LiniesAcumulables, GuardaDescripcioISeccioDeLaPrimeraLinia)
{
    tVQFATILiniesAcumulables t;
    // A different section and description do not open a second line, since neither is part of the
    // key. Commission and profit add up, 0.1 + 0.2 and 1 + 2.
    t.AcumulaLinia(QStringLiteral("A"), 1, 100, QStringLiteral("PRIMERA"), D(0.1), D(1), D(2), D(1), 0);
    t.AcumulaLinia(QStringLiteral("A"), 1, 200, QStringLiteral("SEGONA"), D(0.2), D(2), D(2), D(1), 0);
    ASSERT_EQ(t.Linies.size(), 1);
    EXPECT_EQ(t.Linies[0].Descripcio, QStringLiteral("PRIMERA"));
    EXPECT_EQ(t.Linies[0].Seccio, 100);
    EXPECT_EQ(t.Linies[0].Benefici, D(3));
    EXPECT_EQ(t.Linies[0].Comissio, D(0.3));
    t.BuidaLinies();
    EXPECT_TRUE(t.Linies.isEmpty());
}

// Payments: what each line takes of its ticket's remittances, and the receipts of the invoice.
TEST(CobrosBancRemeses, ReparteixPagamentsIRebuts)
{
    struct Pagament {
        int Remesa;
        double Import;
    };
    struct Cas {
        const char* Nom;
        std::vector<Pagament> Pagaments;  // the ticket's payment rows
        std::vector<double> Linies;       // the ticket's line amounts
        double Total, RR, PE;             // the invoice
        std::vector<std::pair<double, const char*>> Rebuts;
        std::vector<double> RestaTotal;   // each entry's Total left after the invoice
    };
    // In the first case the line of 6 takes 6 of the 10 paid and the line of 5 gets the remaining
    // 4. Remittance 5 gives code 0500, and 123 gives 1200, keeping only its first two digits. With
    // 8 by card on an invoice of 10, the missing 2 becomes a 0000 receipt placed first. Rounding
    // and pending amounts come off the cash: 10 - 0.5 - 1 is 8.5.
    const std::vector<Cas> casos = {
        {"10 per a 6 i 5: la segona només 4", {{0, 10}}, {6, 5}, 10, 0, 0, {{10, "0000"}}, {0}},
        {"efectiu i targeta", {{0, 4}, {5, 6}}, {6, 4}, 10, 0, 0, {{4, "0000"}, {6, "0500"}}, {0, 0}},
        {"remesa de tres xifres", {{123, 10}}, {10}, 10, 0, 0, {{10, "1200"}}, {0}},
        {"sense efectiu la diferència va al primer rebut", {{5, 8}}, {10}, 10, 0, 0, {{2, "0000"}, {8, "0500"}}, {0}},
        {"arrodoniment i pendent fora de l'efectiu", {{0, 10}}, {10}, 10, 0.5, 1, {{8.5, "0000"}}, {0}},
        {"sense pagaments", {}, {5}, 5, 0, 0, {{5, "0000"}}, {}},
        {"factura a zero", {}, {}, 0, 0, 0, {{0, "0000"}}, {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        tVQFATICobrosBancRemeses t;
        bool primera = true;
        for (double l : c.Linies) {
            Money resta = D(l);
            if (primera) {
                // Each payment row covers what the previous one left unpaid: with 4 in cash and 6
                // by card, a line of 6 takes all the cash and then 2 of the card.
                for (const Pagament& p : c.Pagaments)
                    resta = t.UsaCobrament(p.Remesa, 7, resta, D(p.Import));
                primera = false;
            } else {
                // Later lines must not register the payments again, or the 10 paid would count as
                // 20.
                t.DistribueixCobrament(7, resta);
            }
        }
        QList<Money> imports;
        QStringList codis;
        t.ReparteixRebuts(D(c.Total), D(c.RR), D(c.PE), imports, codis);
        ASSERT_EQ(size_t(imports.size()), c.Rebuts.size());
        for (size_t i = 0; i < c.Rebuts.size(); ++i) {
            EXPECT_EQ(imports[qsizetype(i)], D(c.Rebuts[i].first)) << i;
            EXPECT_EQ(codis[qsizetype(i)], QLatin1String(c.Rebuts[i].second)) << i;
        }
        ASSERT_EQ(size_t(t.Cobros.size()), c.RestaTotal.size());
        for (size_t i = 0; i < c.RestaTotal.size(); ++i) {
            EXPECT_EQ(t.Cobros[qsizetype(i)].Total, D(c.RestaTotal[i])) << i;
            // Nothing stays marked as used after an invoice, so the next one starts from what is
            // left in Total.
            EXPECT_TRUE(t.Cobros[qsizetype(i)].Usat.isZero());
        }
    }
}

TEST(CobrosBancRemeses, UnaEntradaPerRemesaQueDuraTotaLaTirada)
{
    tVQFATICobrosBancRemeses t;
    EXPECT_EQ(t.UsaCobrament(5, 1, D(3), D(10)), Money());
    EXPECT_EQ(t.UsaCobrament(5, 2, D(20), D(4)), D(9));  // 14 paid, 3 used: 11 left for 20
    ASSERT_EQ(t.Cobros.size(), 1);
    EXPECT_EQ(t.Cobros[0].Total, D(14));
    EXPECT_EQ(t.Cobros[0].Usat, D(14));
    // Both tickets share the entry of remittance 5, which remembers the later of them.
    EXPECT_EQ(t.Cobros[0].DarrerTiquetAcumulat, 2);
    // A negative line takes back what it asks, never beyond what is available.
    EXPECT_EQ(t.UsaCobrament(6, 3, D(-2), D(-5)), Money());
    // Of the -5 available only the -2 asked for is used.
    EXPECT_EQ(t.Cobros[1].Usat, D(-2));
}

}  // namespace
