// VAT arithmetic and line amounts without a company: tables of cases, and the money columns
// worked again by Python's decimal module (ties to even for products and quotients, half away
// from zero for the named roundings, an amount times a percentage exact and rounded once) to show
// that the fixed-point steps round as decimals do.
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "TestSupport.h"
#include "Z72.Util.Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Checks the money arithmetic of document lines: discounts, VAT, withholding, products and
// quotients, and also article codes and purchase quantities. Cases are written as text and turned
// into Money by D, and results come back through S, so no binary floating point enters the
// comparison. The first test judges each case twice, against a written result and against a Python
// script that receives the same cases as JSON and answers one line for each. The order of the
// cases is all that links the two sets of results.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

tKDPercentatgesIVA Ivas()
{
    // Value-initialised, so a slot that is not assigned below holds zero.
    tKDPercentatgesIVA t{};
    t[tpIva1] = D("21");
    t[tpIva2] = D("10");
    t[tpIva3] = D("4");
    t[tpRE1] = D("5.2");
    t[tpRE2] = D("1.4");
    t[tpRE3] = D("0.5");
    return t;
}

// The same operations in Python's decimal arithmetic; one line of results per case.
const char* kPython = R"PY(
import json, sys
from decimal import Decimal as D, ROUND_HALF_EVEN, ROUND_HALF_UP, getcontext
getcontext().prec = 60
Q = D('0.0001')
def prod(a, b): return (a * b).quantize(Q, ROUND_HALF_EVEN)
def quot(a, b): return (a / b).quantize(Q, ROUND_HALF_EVEN) if b != 0 else D(0)
def rnd(n, a):
    if n == 4: return a
    e = {0: D('1'), 1: D('0.1'), 2: D('0.01')}.get(n, D('0.001'))
    return a.quantize(e, ROUND_HALF_UP)
def linia(t, q, p, d, g):
    w = int(d)
    if w == 99: w = 100
    if w == 100: return D(0)
    brut = prod(q, p)
    net = rnd(2, brut * (100 - w) / 100)
    if t == 5: net = rnd(2, net * (100 - g) / 100)
    return net
def afegeix(tipus, rate, a):
    if tipus in (1, 2, 3): a = prod(a, 1 + quot(abs(rate), D(100)))
    return a
def treu(tipus, dec, rate, a):
    if tipus in (1, 2, 3): a = rnd(dec, quot(a, 1 + quot(abs(rate), D(100))))
    return rnd(dec, a)
def descomptes(a, g, pp):
    if a == 0: return D(0)
    gg = rnd(2, a * g / 100)
    return rnd(2, gg + rnd(2, (a - gg) * pp / 100))
out = []
for c in json.load(sys.stdin):
    k = c['kind']; a = [D(x) if isinstance(x, str) else x for x in c['args']]
    if k == 'linia': r = linia(*a)
    elif k == 'afegeix': r = afegeix(*a)
    elif k == 'treu': r = treu(*a)
    else: r = descomptes(*a)
    out.append(format(r.normalize(), 'f') if r != 0 else '0')
print('\n'.join(out))
)PY";

// Amounts are kept as text so that the same digits reach Money and Python's Decimal; a double in
// between could already have changed them.
struct CasLinia {
    int tarifa;
    const char* quantitat;
    const char* preu;
    const char* descompte;
    const char* general;
    const char* esperat;
};

// The gross amount is rounded to four decimals, and then each discount to cents. For 1.005 x
// 0.9999 the gross is 1.0049, less 1 % is 0.99, and less 2.5 % is 0.96525, so 0.97.
const CasLinia kLinies[] = {
    {1, "3", "12.50", "10", "0", "33.75"},
    {5, "3", "12.50", "10", "5", "32.06"},       // 33.75 x 0.95 = 32.0625
    {4, "3", "12.50", "10", "5", "33.75"},       // tariff 4 ignores the general discount
    {1, "2", "9.99", "99", "0", "0"},            // 99 is 100 %
    {1, "2", "9.99", "100", "0", "0"},
    {1, "2", "9.99", "99.5", "0", "0"},          // whole part 99
    {1, "1", "10.00", "12.75", "0", "8.8"},      // 12.75 acts as 12
    {1, "-1", "0.125", "0", "0", "-0.13"},       // away from zero on negatives
    {1, "1", "0.125", "0", "0", "0.13"},
    {1, "-3", "12.50", "10", "0", "-33.75"},
    {5, "-3", "12.50", "10", "5", "-32.06"},
    {1, "0.333", "1.1111", "7", "0", "0.34"},
    {1, "7.125", "3.3333", "33", "0", "15.91"},
    {5, "1.005", "0.9999", "1", "2.5", "0.97"},
    {1, "1000000", "99999.9999", "0", "0", "99999999900"},
    // What is left after a discount lies just under a half cent: rounded once, not to four
    // decimals first (10.85499 would become 10.8550 and then 10.86).
    {1, "1", "12.0611", "10", "0", "10.85"},
    {1, "-1", "12.0611", "10", "0", "-10.85"},
    {5, "1", "10.36", "0", "1.4", "10.21"},      // 10.21496
};

}  // namespace

TEST(ImportsLinia, LineAmountsOfTheTableAndAgainstDecimal)
{
    QJsonArray entrada;
    for (const CasLinia& c : kLinies) {
        const Money r = CalculaImportLinia(c.tarifa, D(c.quantitat), D(c.preu), D(c.descompte), D(c.general));
        EXPECT_EQ(S(r), QString::fromLatin1(c.esperat)) << c.quantitat << " x " << c.preu << " dto " << c.descompte;
        // The tariff travels as a JSON number and the amounts as strings: the script turns only
        // strings into Decimal, and compares the tariff as an integer.
        entrada.append(QJsonObject{{"kind", "linia"},
                                   {"args", QJsonArray{c.tarifa, c.quantitat, c.preu, c.descompte, c.general}}});
    }
    // VAT added without a company keeps its four decimals; removed VAT rounds to the caller's.
    struct CasIva {
        const char* kind;
        int tipus;
        int decimals;
        const char* import;
        const char* esperat;
    };
    // The decimals of the "afegeix" rows are not passed on; only "treu" uses them. Removing 4 %
    // from 2.6 leaves exactly 2.5, which rounds away from zero to 3. Type 4 has no VAT to remove,
    // yet 1.005 is still rounded, to 1.01.
    const CasIva ivas[] = {
        {"afegeix", 1, 4, "10", "12.1"},        {"afegeix", 2, 4, "0.995", "1.0945"},
        {"afegeix", 3, 4, "-7.7777", "-8.0888"}, {"afegeix", 4, 4, "10.1235", "10.1235"},
        {"afegeix", 0, 4, "3.3333", "3.3333"},   {"treu", 1, 2, "12.1", "10"},
        {"treu", 1, 2, "100", "82.64"},          {"treu", 1, 2, "0.01", "0.01"},
        {"treu", 2, 2, "-1.05", "-0.95"},        {"treu", 4, 2, "1.005", "1.01"},
        {"treu", 3, 0, "2.6", "3"},              {"treu", 1, 3, "1.2345", "1.02"},
    };
    const tKDPercentatgesIVA taula = Ivas();
    for (const CasIva& c : ivas) {
        const Money r = QByteArray(c.kind) == "afegeix" ? AfegeixIva(c.tipus, taula, nullptr, D(c.import))
                                                         : TreuIva(c.tipus, c.decimals, taula, D(c.import));
        EXPECT_EQ(S(r), QString::fromLatin1(c.esperat)) << c.kind << " " << c.tipus << " " << c.import;
        // The rate sent to Python comes from the tested lookup, so the script checks the
        // arithmetic only. A wrong rate would be noticed by the written result above.
        const QString taxa = S(DonaIvaDeTaula(c.tipus, taula));
        if (QByteArray(c.kind) == "afegeix")
            entrada.append(QJsonObject{{"kind", "afegeix"}, {"args", QJsonArray{c.tipus, taxa, c.import}}});
        else
            entrada.append(QJsonObject{{"kind", "treu"}, {"args", QJsonArray{c.tipus, c.decimals, taxa, c.import}}});
    }
    struct CasDescomptes {
        const char* import;
        const char* general;
        const char* pp;
        const char* esperat;
    };
    // The second percentage applies to what the first one leaves: 10 % of 100 is 10, then 2 % of
    // 90 is 1.8, together 11.8. Each part is rounded to cents: for -55.55 they are -1.94 and
    // -0.67.
    const CasDescomptes descomptes[] = {
        {"100", "10", "2", "11.8"}, {"0", "10", "2", "0"}, {"-55.55", "3.5", "1.25", "-2.61"}, {"33.33", "0", "0", "0"},
        {"11.07", "1.4", "0", "0.15"},   // 0.15498, once
        {"-11.07", "0", "1.4", "-0.15"},
    };
    for (const CasDescomptes& c : descomptes) {
        EXPECT_EQ(S(CalculaImportDescomptes(1, nullptr, D(c.import), D(c.general), D(c.pp))), c.esperat);
        entrada.append(QJsonObject{{"kind", "descomptes"}, {"args", QJsonArray{c.import, c.general, c.pp}}});
    }

    int sortida = -1;
    // The script is passed as an argument and the cases through standard input.
    const QString python = testsupport::RunProgram(testsupport::DebianPython(), {"-c", kPython}, &sortida,
                                                   QJsonDocument(entrada).toJson());
    ASSERT_EQ(sortida, 0) << python.toStdString();
    const QStringList linies = python.trimmed().split(u'\n');
    // Must stop the test when the counts differ, because the loop at the end uses one index for
    // both lists.
    ASSERT_EQ(linies.size(), entrada.size());
    // Calculated again in the order in which the cases were appended: lines, VAT, discounts. A new
    // group of cases has to be added at the same place in both sequences.
    QStringList nostres;
    for (const CasLinia& c : kLinies)
        nostres << S(CalculaImportLinia(c.tarifa, D(c.quantitat), D(c.preu), D(c.descompte), D(c.general)));
    for (const CasIva& c : ivas)
        nostres << S(QByteArray(c.kind) == "afegeix" ? AfegeixIva(c.tipus, taula, nullptr, D(c.import))
                                                      : TreuIva(c.tipus, c.decimals, taula, D(c.import)));
    for (const CasDescomptes& c : descomptes)
        nostres << S(CalculaImportDescomptes(1, nullptr, D(c.import), D(c.general), D(c.pp)));
    for (int i = 0; i < linies.size(); ++i)
        EXPECT_EQ(nostres.at(i), linies.at(i).trimmed()) << "case " << i;
}

TEST(ImportsLinia, ExactProductsAndQuotientsRoundTiesToEven)
{
    struct Cas {
        Money resultat;
        const char* esperat;
    };
    // A result halfway between two values goes to the even last digit, on either side of zero, and
    // dividing by zero gives 0. In the last case the factors counted in ten-thousandths are 9e12
    // and 1e8; their product, 9e20, exceeds 64 bits although the final amount fits.
    const Cas casos[] = {
        {MultiplicaMoneda(D("0.0001"), D("0.5")), "0"},          // 0.00005 -> even 0
        {MultiplicaMoneda(D("0.0003"), D("0.5")), "0.0002"},     // 0.00015 -> even 0.0002
        {MultiplicaMoneda(D("-0.0003"), D("0.5")), "-0.0002"},
        {DivideixMoneda(D("1"), D("3")), "0.3333"},
        {DivideixMoneda(D("-2"), D("3")), "-0.6667"},
        {DivideixMoneda(D("0.0001"), D("2")), "0"},
        {DivideixMoneda(D("5"), D("0")), "0"},
        {MultiplicaMoneda(D("900000000"), D("10000")), "9000000000000"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(S(c.resultat), c.esperat);
}

TEST(ImportsLinia, DiscountsPricesComponentsAndTaxOfLines)
{
    // A discount of 99 stands for a full one, while 98 is taken literally.
    EXPECT_EQ(AjustaDescompte(99), 100);
    EXPECT_EQ(AjustaDescompte(98), 98);
    // Without a company prices are rounded to whole units (no price decimals).
    EXPECT_EQ(S(CalculaPreuAmbDescompte(1, nullptr, D("10.40"), D("10"), D("0"))), "9");
    // The same rule reaches prices: 99 leaves nothing, where a plain 99 % would have left 0.104
    // before rounding.
    EXPECT_EQ(S(CalculaPreuAmbDescompte(1, nullptr, D("10.40"), D("99"), D("0"))), "0");
    // Withholding: class "A" adds the extra base; the ticket series has none.
    EXPECT_EQ(S(CalculaImportRetencioLinia("A", "A", D("100"), D("50"), D("15"))), "22.5");
    // Class "D" ignores the extra base of 50: 15 % of 100 is 15, against 15 % of 150 for class
    // "A".
    EXPECT_EQ(S(CalculaImportRetencioLinia("D", "A", D("100"), D("50"), D("15"))), "15");
    EXPECT_EQ(S(CalculaImportRetencioLinia("A", "_", D("100"), D("50"), D("15"))), "0");
    // 1,001.27 at 18.5 % is 185.23495: once to cents, 185.23.
    EXPECT_EQ(S(CalculaImportRetencioLinia("D", "A", D("1001.27"), D("0"), D("18.5"))), "185.23");
    // The surcharge needs both class "R" and a customer or supplier channel; either one alone is
    // not enough.
    EXPECT_TRUE(AplicaRecarrec("R", "C"));
    EXPECT_TRUE(AplicaRecarrec("R", "P"));
    EXPECT_FALSE(AplicaRecarrec("R", "X"));
    EXPECT_FALSE(AplicaRecarrec("D", "C"));
    // A type-4 line's amount already is tax: no VAT on it, nor surcharge.
    EXPECT_EQ(S(CalculaImportIvaLinia(4, "A", nullptr, D("100"))), "0");
    EXPECT_EQ(S(CalculaImportRecarrecLinia(4, "R", "A", D("100"), nullptr, "C")), "0");
    EXPECT_EQ(S(CalculaImportIvaLinia(1, "_", nullptr, D("100"))), "0");
    // Anything outside 0 to 4 falls back to type 1, so a stray value is taxed and not exempted.
    for (int t : {5, -1, 1})
        EXPECT_EQ(NormalitzaTipusIva(t), 1) << t;
    for (int t : {0, 2, 3, 4})
        EXPECT_EQ(NormalitzaTipusIva(t), t);
    // A null field is type 0, not the fallback 1 that an unknown number such as 7 gets.
    EXPECT_EQ(DonaTipusIvaLinia(QVariant()), 0);
    EXPECT_EQ(DonaTipusIvaLinia(7), 1);
    int index = -1;
    // The result says whether the type has a surcharge, and the index is returned separately. It
    // has to be used only after true: type 4 has none.
    EXPECT_TRUE(DonaIndexRecarrec(2, index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(DonaIndexRecarrec(4, index));
    // The price column is one above the tariff, so 5 gives 6, but 0 stays 0. The variant taking a
    // field does the same and reads null as 0.
    EXPECT_EQ(DonaColumnaPreuTarifa(5), 6);
    EXPECT_EQ(DonaColumnaPreuTarifa(0), 0);
    EXPECT_EQ(DonaColumnaPreuCamp(QVariant()), 0);
    EXPECT_EQ(DonaColumnaPreuCamp(3), 4);
    // With no company there are no settings to consult, and the answer for both columns is false.
    for (int c : {5, 6})
        EXPECT_FALSE(PreuAmbIvaSegonsColumna(c, nullptr));
}

TEST(CodisArticle, SizesColoursMovementLettersAndQuantityToBuy)
{
    QString base, talla, color;
    SeparaCodiTallaColor("ABC   38 ROJO", base, talla, color);
    EXPECT_EQ(base + "|" + talla + "|" + color, "ABC|38|ROJO");
    // After the base code, sizes and colours alternate, and further pairs are appended to the
    // first: 38 and XL give "38XL", ROJO and CLARO give "ROJOCLARO". Several blanks count as one
    // separator.
    SeparaCodiTallaColor("ABC 38 ROJO XL CLARO", base, talla, color);
    EXPECT_EQ(base + "|" + talla + "|" + color, "ABC|38XL|ROJOCLARO");

    // Keys of a long list keep the list's order and never meet the first hundred.
    QStringList llista;
    for (int i = 0; i < 1200; ++i)
        llista << QString("T%1").arg(i);
    QStringList claus;
    // The positions lie on both sides of each change in the number of digits, such as 99 and 100
    // or 999 and 1000, where numbers sorted as text usually lose their order.
    for (int i : {0, 9, 10, 12, 19, 99, 100, 123, 999, 1000, 1199}) {
        QString clau;
        // The lower-case "t" must find the "T" entries of the list.
        DonaPosicioEnLlista(QString("t%1").arg(i), llista, clau);
        claus << clau;
    }
    EXPECT_EQ(claus.mid(0, 6), (QStringList{" 00", " 09", " 10", " 12", " 19", " 99"}));
    QStringList ordenades = claus;
    ordenades.sort();
    // The keys were collected in list order, so sorting them as plain text must change nothing.
    EXPECT_EQ(ordenades, claus);
    EXPECT_EQ(QSet<QString>(claus.begin(), claus.end()).size(), claus.size());
    QString desconegut;
    DonaPosicioEnLlista("XL", llista, desconegut);
    EXPECT_EQ(desconegut, "$XL");
    // A size that isn't in the list gets "$" and its own text, and so sorts behind every listed
    // one.
    EXPECT_GT(desconegut, claus.last());

    struct Compra {
        const char* maxim;
        const char* existencies;
        const char* lot;
        const char* ubicacio;
        const char* esperat;
    };
    // With lot 0 the need is 100 - 37.5 - 20 + 5 = 47.5. A positive lot rounds it up to full lots,
    // 48 for 12 and 50 for 10. A negative lot is a least quantity: 47.5 already exceeds 30, but
    // with 90 in stock the need is -5 and 30 is bought. A location made only of zeros, with or
    // without a blank, buys nothing.
    const Compra compres[] = {
        {"100", "37.5", "12", "", "48"}, {"100", "37.5", "10", "", "50"}, {"100", "37.5", "-30", "", "47.5"},
        {"100", "90", "-30", "", "30"},   {"100", "37.5", "0", "", "47.5"}, {"100", "37.5", "12", "00 00", "0"},
        {"100", "37.5", "12", "00000", "0"},
    };
    for (const Compra& c : compres)
        EXPECT_EQ(S(CalculaQuantitatAComprar(D(c.maxim), D("5"), D(c.lot), D(c.existencies), D("20"), D("5"),
                                             c.ubicacio)),
                  c.esperat)
            << c.existencies << " lot " << c.lot;
    // Without a maximum the minimum is the target.
    EXPECT_EQ(S(CalculaQuantitatAComprar(D("0"), D("30"), D("0"), D("10"), D("0"), D("0"), "")), "20");

    // The channel may be typed in lower case.
    EXPECT_EQ(DonaContextAjudaClientProveidor("c2"), 358917);
    EXPECT_EQ(DonaContextAjudaClientProveidor("P2"), 234);
    EXPECT_EQ(DonaTagAccesClientProveidor("C3"), 21056);
    EXPECT_EQ(DonaTagAccesClientProveidor("MA"), 21051);
}
