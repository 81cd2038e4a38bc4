// The transfer run on every engine: invoice and receipt entries as the accounting program reads
// them, every entry balanced (checked by a reader of our own in python3 on random invoices),
// nothing marked before delivery, the company's lock, and the series walk.
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

using namespace empresaprova;

namespace {

// Drives the transfer generator against a test company in a real database and compares the file it
// writes with entries worked out by hand or by outside programs. SetUp fills the company's setup
// row, one customer, one supplier and the shared options; Factura and Rebut then insert documents,
// and Genera runs the generator and hands back the file's lines through Linies. Tests change the
// options before calling Genera, since the generator is built from them there. Resum cuts a
// fixed-width line into text that can be compared, and Pendents tells from the database whether
// anything was marked as transferred.
QVariant M(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(t))); }
QVariant M(Money m) { return QVariant::fromValue(m); }

// The fields a reader checks of a fixed line, in one text: code|document|description|key|rate|
// amount|sub-account|side|entry.
QString Resum(const QByteArray& linia)
{
    // Latin-1 turns each byte into exactly one character, so byte columns of the line stay
    // character positions even if a name has accents.
    const QString l = QString::fromLatin1(linia);
    // p is the column counted from 1, as in a layout table, and w the width: c(578, 6) takes the
    // characters at indexes 577 to 582, the same slice the python reader below writes as
    // [577:583].
    const auto c = [&](int p, int w) { return l.mid(p - 1, w).trimmed(); };
    // Trimming hides padding and alignment, so a wrong line length does not show here; the tests
    // check sizes apart. A blank field stays as an empty piece, which is why a remittance line
    // starts with "||".
    return QStringList{c(1, 1), c(2, 8), c(18, 25), c(43, 1), c(44, 5), c(49, 13), c(62, 8), c(70, 1), c(578, 6)}.join(u'|');
}

class GeneracioCNT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        // These sub-accounts come back in the expected lines: 47700000 for the VAT of sales,
        // 47200000 for that of purchases, 47510000 for the withholding on purchases. Changing one
        // here means changing the hand-written entries too.
        Executa(L("UPDATE KDINI SET I_EJERCIC=2026, I_SCVENT0=70000000, I_SCVENT1=70000000, I_SCCOMP0=60000000, "
                  "I_SCCOMP1=60000000, I_SCVEIVA=47700000, I_SCCOIVA=47200000, I_SCVEIRPF=47300000, I_SCCOIRPF=47510000, "
                  "I_CNT_NDEP='N', I_CNT_PREF='', I_DEP_SUP='', I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, "
                  "I_RE3=0.5, I_IVA_CAJA='N'"));
        // Factura and Rebut write customer 1 and supplier 7 into their rows, so both must exist
        // under these numbers. The VAT class decides the key of the VAT line: in the line by line
        // test class D gives "O" and the supplier's class A gives "A".
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_CL_IVA,C_RIESGO,C_IMPAGADO) VALUES "
                  "(1,'HOTEL SOL','HOTEL SOL S.A.','A58818501','D',0,0)"));
        Executa(L("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NOM_FIS,P_NIF,P_CL_IVA) VALUES (7,'ACEITES','ACEITES S.L.','B12345678','A')"));
        // The layout follows from the file's name: this one gives fixed-width lines, while
        // TRASPASO.txd in a later test gives delimited ones.
        opcions.Fitxer = root.file(L("KDCNTA0001.TXT"));
        opcions.FacturesVendes = opcions.FacturesCompres = opcions.Cobraments = opcions.Pagaments = true;
        opcions.DataComptabilitzacio = QDate(2026, 3, 31);
        opcions.Exercici = 2026;
        opcions.Usuari = L("X");
    }

    // An invoice header: the columns given over zeros.
    void Factura(const QString& canal, const QString& serie, int num, QVariantMap camps)
    {
        // The channel letter is not the code in the file: channel "C" is a customer's invoice and
        // comes out as "V", channel "P" is a supplier's and comes out as "C". Status 1 is what
        // Pendents counts as still to be transferred.
        QVariantMap v{{L("F_CANAL"), canal},     {L("F_SERIE"), serie},        {L("F_NUM_FAC"), num},
                      {L("F_FECH_FAC"), QDate(2026, 3, 10)}, {L("F_STATUS"), 1},   {L("F_FOR_PAGO"), L("0100000")},
                      {L("F_SBC_CLPR"), canal == L("C") ? 43000001 : 40000007},
                      {L("F_NOM_CLPR"), canal == L("C") ? L("HOTEL SOL") : L("ACEITES")}};
        if (canal == L("C"))
            v.insert(L("F_NUM_CLI"), 1);
        else
            v.insert(L("F_NUM_PRO"), 7);
        // Inserting an existing key replaces its value, so a test can override a default as well
        // as add columns; the delimited test changes F_NOM_CLPR this way.
        for (auto it = camps.cbegin(); it != camps.cend(); ++it)
            v.insert(it.key(), it.value());
        // Names and placeholders are built from the same map in the same order, so they cannot get
        // out of step. Values are bound, which spares the quoting of dates, amounts and names for
        // each engine.
        QStringList noms, params;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            noms << it.key();
            params << u':' + it.key();
        }
        Executa(L("INSERT INTO KDFAC (") + noms.join(u',') + L(") VALUES (") + params.join(u',') + u')', v);
    }

    void Rebut(const char* taula, const QString& serie, int num, int linia, QVariantMap camps)
    {
        // One helper serves both tables: KDREV holds the receipts of customers and KDREC those of
        // suppliers. They share most columns and differ in those that name the other party, chosen
        // below by this flag.
        const bool cob = QLatin1String(taula) == QLatin1String("KDREV");
        // "0000" stands for a receipt with no bank or remittance; tests that want an entry give
        // their own R_REM_BCO together with the collected or paid amount.
        QVariantMap v{{L("R_SERIE"), serie},   {L("R_NUM_FAC"), num}, {L("R_LINEA"), linia}, {L("R_FECH_FAC"), QDate(2026, 3, 1)},
                      {L("R_VEN_REC"), QDate(2026, 3, 20)}, {L("R_STATUS"), 1}, {L("R_REM_BCO"), L("0000")}};
        if (cob)
            v.insert(L("R_NUM_VEN"), 0);
        v.insert(cob ? L("R_NUM_CLI") : L("R_NUM_PRO"), cob ? 1 : 7);
        v.insert(cob ? L("R_SBC_CLI") : L("R_SBC_PRO"), cob ? 43000001 : 40000007);
        v.insert(cob ? L("R_NOM_CLI") : L("R_NOM_PRO"), cob ? L("HOTEL SOL") : L("ACEITES"));
        // Applied last so that the test's columns win over the defaults above.
        for (auto it = camps.cbegin(); it != camps.cend(); ++it)
            v.insert(it.key(), it.value());
        QStringList noms, params;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            noms << it.key();
            params << u':' + it.key();
        }
        Executa(L("INSERT INTO ") + QLatin1String(taula) + L(" (") + noms.join(u',') + L(") VALUES (") + params.join(u',') + u')', v);
    }

    // Runs the generator; the file's lines without the header.
    QList<QByteArray> Genera(tZ72CNCN0F* parGenerador = nullptr)
    {
        tZ72CNCN0F propi(Empresa(), opcions);
        tZ72CNCN0F& g = parGenerador ? *parGenerador : propi;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; after a failure
        // the lines are still read and the test goes on.
        EXPECT_TRUE(g.GeneraComptabilitzacio());
        // Kept in the fixture because the local generator is gone once Genera returns.
        documents = g.DocumentsEscrits;
        return Linies();
    }
    QList<QByteArray> Linies()
    {
        // A file that cannot be opened gives an empty list, the same as an empty file. A test that
        // only loops over lines would then pass without checking anything, so such tests first
        // assert that the list is not empty.
        QFile f(opcions.Fitxer);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The text ends in a line break, so the split leaves one empty piece at the end, removed
        // below. An empty file splits into that single piece and so ends as an empty list.
        QList<QByteArray> l = f.readAll().split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        // The last character is cut without looking at it. Were the lines to end in LF alone, a
        // real character would go: the header would read VER01 and fail the comparison below.
        for (QByteArray& x : l)
            x.chop(1);  // CR
        if (!l.isEmpty()) {
            // The delimited layout quotes its header and the fixed one does not. The header is
            // dropped after this check, so index 0 in the tests is the first line of the first
            // entry.
            EXPECT_EQ(l.first(), TipusFitxerPerNom(opcions.Fitxer) == tfTexteFix ? QByteArray("VER012") : QByteArray("\"VER012\""));
            l.removeFirst();
        }
        return l;
    }
    QStringList Resums(const QList<QByteArray>& l)
    {
        QStringList r;
        for (const QByteArray& x : l)
            r << Resum(x);
        return r;
    }
    int Pendents(const char* taula)
    {
        // Counts over the whole table, whatever the series or channel, so a test must compare with
        // all the rows it inserted.
        const QString camp = QLatin1String(taula) == QLatin1String("KDFAC") ? L("F_STATUS") : L("R_STATUS");
        return Valor(L("SELECT COUNT(*) FROM ") + QLatin1String(taula) + L(" WHERE ") + camp + L("=1")).toInt();
    }

    // Shared by SetUp, the tests and Genera; gtest builds a new fixture for each test, so a change
    // to it does not reach the next one.
    tZ72OpcionsCNT opcions;
    QList<tZ72DocumentCNT> documents;
};

// Four invoices give entries 1 to 4. In the first, the band's 26.20 holds both taxes: 5.2 % of 100
// is 5.20 for the "R" line and the other 21 goes to the "O" line. The purchase swaps the sides and
// balances through its withholding: 100 + 21 on D against 106 + 15 on H. Its text carries the
// supplier's own number and date, followed by the internal reference A4.
TEST_P(GeneracioCNT, InvoiceEntriesLineByLine)
{
    // One band with surcharge, one department.
    Factura(L("C"), L("A"), 1, {{L("F_B_IMPO1"), M("100")}, {L("F_T_IVA1"), M("21")}, {L("F_T_RE1"), M("5.2")},
                                {L("F_IMP_IVA1"), M("26.20")}, {L("F_IMP_IVA"), M("26.20")}, {L("F_IMP_DEP1"), M("100")},
                                {L("F_TOTAL"), M("126.20")}});
    // A credit note: the same sides, negative amounts.
    Factura(L("C"), L("A"), 2, {{L("F_B_IMPO1"), M("-100")}, {L("F_T_IVA1"), M("21")}, {L("F_IMP_IVA1"), M("-21")},
                                {L("F_IMP_IVA"), M("-21")}, {L("F_IMP_DEP1"), M("-100")}, {L("F_TOTAL"), M("-121")}});
    // A zero invoice still gives its customer line, and the zero-base lines of its band.
    Factura(L("C"), L("A"), 3, {});
    // A purchase from a supplier of VAT class "A" with withholding.
    Factura(L("P"), L("A"), 4, {{L("F_B_IMPO1"), M("100")}, {L("F_T_IVA1"), M("21")}, {L("F_IMP_IVA1"), M("21")},
                                {L("F_IMP_IVA"), M("21")}, {L("F_IMP_DEP1"), M("100")}, {L("F_RET_IRPF"), M("15")},
                                {L("F_TOTAL"), M("106")}, {L("F_NUM_FCO"), L("F-77")}, {L("F_FECH_FCO"), QDate(2026, 3, 8)}});
    const QList<QByteArray> l = Genera();
    for (const QByteArray& x : l)
        EXPECT_EQ(x.size(), LongitudLiniaFixa);
    // Written by hand from the layout of the entries.
    const QStringList esperat{
        L("V|A1|N/F A     1 10/03/26||0|126,2|43000001|D|1"),
        L("V|A1|N/F A     1 10/03/26||0|100|70000000|H|1"),
        L("V|A1|N/F A     1 10/03/26|O|21|21|47700000|H|1"),
        L("V|A1|N/F A     1 10/03/26|R|5,2|5,2|47700000|H|1"),
        L("V|A2|N/F A     2 10/03/26||0|-121|43000001|D|2"),
        L("V|A2|N/F A     2 10/03/26||0|-100|70000000|H|2"),
        L("V|A2|N/F A     2 10/03/26|O|21|-21|47700000|H|2"),
        L("V|A3|N/F A     3 10/03/26||0|0|43000001|D|3"),
        L("V|A3|N/F A     3 10/03/26||0|0|70000000|H|3"),
        L("V|A3|N/F A     3 10/03/26|O|0|0|47700000|H|3"),
        L("C|A4|S/F F-77 08/03/26*A4||0|106|40000007|H|4"),
        L("C|A4|S/F F-77 08/03/26*A4||0|100|60000000|D|4"),
        L("C|A4|S/F F-77 08/03/26*A4|A|21|21|47200000|D|4"),
        L("C|A4|S/F F-77 08/03/26*A4||0|15|47510000|H|4"),
    };
    // Compared as one text, so a missing, extra or misplaced line also fails, and the message
    // shows both files whole.
    EXPECT_EQ(Resums(l).join(u'\n').toStdString(), esperat.join(u'\n').toStdString());
    // Nothing is marked by the generation itself.
    EXPECT_EQ(Pendents("KDFAC"), 4);
    // The zero invoice counts as a written document too, so it would be marked along with the
    // others.
    EXPECT_EQ(documents.size(), 4);
}

// Surcharges whose exact amount lies on a half cent, the invoices as the document window stores
// them (each band's VAT holding its surcharge): the surcharge is rounded once and the VAT is the
// rest of the band, the same figures the VAT book prints for these invoices.
TEST_P(GeneracioCNT, HalfCentSurchargesAreRoundedOnce)
{
    // The quota is VAT and surcharge together, as in the band's stored column, and the total is
    // base plus quota.
    const auto factura = [&](int num, const char* base, const char* iva, const char* re, const char* quota) {
        Factura(L("C"), L("H"), num, {{L("F_B_IMPO1"), M(base)}, {L("F_T_IVA1"), M(iva)}, {L("F_T_RE1"), M(re)},
                                      {L("F_IMP_IVA1"), M(quota)}, {L("F_IMP_IVA"), M(quota)}, {L("F_IMP_DEP1"), M(base)},
                                      {L("F_TOTAL"), M(TextAMonedaAmbPunt(L(base)) + TextAMonedaAmbPunt(L(quota)))}});
    };
    // 20.454980 rounds to 20.45, and the VAT is 166.57 - 20.45 = 146.12. Rounding first to 20.455
    // and then to cents would give 20.46 and 146.11, which also adds up to 166.57, so a balance
    // check alone would not notice.
    factura(1, "1461.07", "10", "1.4", "166.57");  // 20.454980
    // Here 5.61496 gives 5.61 and leaves 22.69; through 5.615 it would be 5.62 and 22.68.
    factura(2, "107.98", "21", "5.2", "28.30");    // 5.61496
    opcions.Serie = L("H");
    QStringList iva;
    // Piece 6 of the summary is the sub-account and pieces 3 to 5 are key, rate and amount, so
    // only the VAT and surcharge lines are compared.
    for (const QString& r : Resums(Genera()))
        if (r.section(u'|', 6, 6) == L("47700000"))
            iva << r.section(u'|', 3, 5);
    EXPECT_EQ(iva.join(u';'), L("O|10|146,12;R|1,4|20,45;O|21|22,69;R|5,2|5,61"));
}

TEST_P(GeneracioCNT, ReceiptAndRemittanceEntries)
{
    // Gives the remittance its bank, 2, and its commission: 0.5 % of 200 is 1, so the bank
    // receives 199 in entry 6.
    Executa(L("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM,M_TPC_BAN) VALUES ('01','BANCO 2',2,0.5)"));
    // Collected in remittance 0203; 98 of 100 collected at bank 1; an advance; a receipt
    // without series; a supplier receipt paid from bank 1.
    Rebut("KDREV", L("A"), 10, 1, {{L("R_IMP_REC"), M("200")}, {L("R_IMP_COB"), M("200")}, {L("R_REM_BCO"), L("0203")}});
    // The customer is credited with the full 100 although 98 came in; the missing 2 go to 70600000
    // so that the entry balances.
    Rebut("KDREV", L("A"), 11, 1, {{L("R_IMP_REC"), M("100")}, {L("R_IMP_COB"), M("98")}, {L("R_REM_BCO"), L("0100")}});
    Rebut("KDREV", L("A"), 12, 1, {{L("R_IMP_REC"), M("30")}, {L("R_IMP_COB"), M("30")}, {L("R_REM_BCO"), L("AAAA")}});
    // With series "*" there is no invoice to refer to: code and document stay empty, the account
    // number serves as description, and the credit goes to 43800001 in place of the customer's
    // 43000001.
    Rebut("KDREV", L("*"), 13, 1, {{L("R_IMP_REC"), M("40")}, {L("R_IMP_COB"), M("40")}, {L("R_REM_BCO"), L("0001")},
                                   {L("R_IBAN_BCO"), L("ES7921000813610123456789")}});
    Rebut("KDREV", L("A"), 14, 1, {{L("R_IMP_REC"), M("10")}, {L("R_IMP_COB"), M("0")}});  // not collected: skipped
    // The paid amount is in R_IMP_PAG, and the sides are the reverse of a collection: supplier on
    // D, bank on H.
    Rebut("KDREC", L("A"), 20, 1, {{L("R_IMP_REC"), M("50")}, {L("R_IMP_PAG"), M("50")}, {L("R_REM_BCO"), L("0100")}});
    opcions.FacturesVendes = opcions.FacturesCompres = false;
    const QStringList r = Resums(Genera());
    const QStringList esperat{
        L("B|A10|N/R A    10/1||0|200|43000001|H|1"),
        L("B|A10|N/R A    10/1||0|200|43100203|D|1"),
        L("B|A11|N/R A    11/1||0|100|43000001|H|2"),
        L("B|A11|N/R A    11/1||0|98|57200001|D|2"),
        L("B|A11|N/R A    11/1||0|2|70600000|D|2"),
        L("B|A12|N/R A    12/1||0|30|43000001|H|3"),
        L("B|A12|N/R A    12/1||0|30|43800001|D|3"),
        L("||ES7921000813610123456789||0|40|43800001|H|4"),
        L("||ES7921000813610123456789||0|40|57000001|D|4"),
        L("P|A20|S/R  A    20/1||0|50|40000007|D|5"),
        L("P|A20|S/R  A    20/1||0|50|57200001|H|5"),
        // The remittance: bank 2 debited for the sum less its 0.5 % commission.
        L("||REMESA 0203||0|200|43100203|H|6"),
        L("||REMESA 0203||0|1|62600000|D|6"),
        L("||REMESA 0203||0|199|57200002|D|6"),
    };
    EXPECT_EQ(r.join(u'\n').toStdString(), esperat.join(u'\n').toStdString());
    // Six receipts went in and the uncollected one is left out. The remittance is entry 6 but not
    // a document, as it has no row of its own to mark.
    EXPECT_EQ(documents.size(), 5);
}

// A reader of our own: every line 652 characters, and every entry balanced.
TEST_P(GeneracioCNT, RandomInvoicesBalanceEntryByEntry)
{
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced. Adding or
    // moving a draw changes all the invoices that follow it.
    QRandomGenerator rnd(128);
    const char* taxes[] = {"21", "10", "4"};
    for (int n = 1; n <= 40; ++n) {
        QVariantMap c;
        Money bases, ives;
        // The upper bound is exclusive, so this gives 1 to 3 bands, matching the three rates; the
        // department count below works the same way.
        const int bandes = rnd.bounded(1, 4);
        for (int b = 1; b <= bandes; ++b) {
            const Money base = Money::fromUnits(rnd.bounded(1, 1000000) * 100);
            const Money taxa = TextAMonedaAmbPunt(QString::fromLatin1(taxes[b - 1]));
            // Rounded band by band and then added, so that the total built from these sums agrees
            // exactly with the lines in the file.
            const Money iva = PercentatgeA2Decimals(base, taxa);
            c.insert(QStringLiteral("F_B_IMPO%1").arg(b), M(base));
            c.insert(QStringLiteral("F_T_IVA%1").arg(b), M(taxa));
            c.insert(QStringLiteral("F_IMP_IVA%1").arg(b), M(iva));
            bases += base;
            ives += iva;
        }
        // The bases spread over one to three departments.
        const int deps = rnd.bounded(1, 4);
        Money resta = bases;
        for (int d = 1; d <= deps; ++d) {
            // Each department but the last takes half of the rest, cut down to a multiple of 100
            // units like the bases: 700 units give 350, cut to 300. The last takes whatever
            // remains, so the parts add up to the bases exactly. A rest of 100 units gives a part
            // of zero, which is a case worth having.
            const Money part = d == deps ? resta : Money::fromUnits(resta.units() / 2 / 100 * 100);
            c.insert(QStringLiteral("F_IMP_DEP%1").arg(d), M(part));
            resta -= part;
        }
        // About one invoice in three has a withholding, 15 % of all its bases; it is subtracted
        // from the total below, so the entry balances only if its line is written.
        const Money ret = rnd.bounded(3) == 0 ? PercentatgeA2Decimals(bases, TextAMonedaAmbPunt(L("15"))) : Money();
        c.insert(L("F_RET_IRPF"), M(ret));
        c.insert(L("F_IMP_IVA"), M(ives));
        c.insert(L("F_TOTAL"), M(bases + ives - ret));
        Factura(rnd.bounded(2) ? L("C") : L("P"), QString(QChar(u'A' + rnd.bounded(3))), n, c);
    }
    // Gives sub-accounts to slots 2 and 3, which SetUp leaves out. It must come before Genera,
    // which creates the generator.
    Executa(L("UPDATE KDINI SET I_SCVENT2=70000002, I_SCVENT3=70000003, I_SCCOMP2=60000002, I_SCCOMP3=60000003"));
    const QList<QByteArray> l = Genera();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(documents.size(), 40);

    const QString lector = root.file(L("lector.py"));
    QFile py(lector);
    ASSERT_TRUE(py.open(QIODevice::WriteOnly));
    // The slices count from 0: [48:61] is column 49 with width 13, and character 69 is column 70,
    // the side. D adds and H subtracts, so each entry must sum to zero; Decimal is exact and needs
    // no tolerance. A failed assert also ends python with exit code 1, so the test sees wrong
    // lengths and a missing final CR LF as well as unbalanced entries.
    py.write(R"(import sys
from decimal import Decimal
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
assert lines[0] == b'VER012', lines[0]
assert lines[-1] == b'', 'no CR LF at the end'
sums = {}
for raw in lines[1:-1]:
    assert len(raw) == 652, len(raw)
    l = raw.decode('cp1252')
    amount = Decimal(l[48:61].strip().replace(',', '.'))
    sign = 1 if l[69] == 'D' else -1
    assert l[69] in 'DH'
    n = int(l[577:583])
    sums[n] = sums.get(n, Decimal(0)) + sign * amount
bad = {n: s for n, s in sums.items() if s != 0}
print(len(sums), 'entries', 'unbalanced:', bad)
sys.exit(1 if bad else 0)
)");
    // Closing writes out what is still buffered; python could otherwise read an incomplete script.
    py.close();
    QProcess p;
    p.start(L("python3"), {lector, opcions.Fitxer});
    // Also false when python3 cannot be started, so these tests need it on the path.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    // awk agrees on the lengths.
    QProcess awk;
    // awk splits at LF and keeps the CR, hence 653 and not 652. NR>1 skips the header, and bad+0
    // prints 0 when no line was counted.
    awk.start(L("awk"), {L("NR>1 && length($0)!=653 {bad++} END {print bad+0}"), opcions.Fitxer});
    ASSERT_TRUE(awk.waitForFinished(60000));
    EXPECT_EQ(awk.readAllStandardOutput().trimmed(), QByteArray("0"));
}

TEST_P(GeneracioCNT, AFailureHalfWayMarksNothingAndLeavesNoFile)
{
    for (int n = 1; n <= 120; ++n)
        Factura(L("C"), L("A"), n, {{L("F_B_IMPO1"), M("10")}, {L("F_T_IVA1"), M("21")}, {L("F_IMP_IVA1"), M("2.10")},
                                    {L("F_IMP_IVA"), M("2.10")}, {L("F_IMP_DEP1"), M("10")}, {L("F_TOTAL"), M("12.10")}});
    {
        // The inner block destroys the generator before the file and the table are looked at, so
        // the checks see what a failed run leaves behind.
        tZ72CNCN0F g(Empresa(), opcions);
        g.OnProgres = [](int parDocuments) {
            // 70 of 120 is well inside the run, when documents have already been handled and there
            // is work to undo.
            if (parDocuments == 70)
                throw Exception(QStringLiteral("disco lleno"));
            return true;
        };
        EXPECT_THROW(g.GeneraComptabilitzacio(), Exception);
    }
    EXPECT_FALSE(QFile::exists(opcions.Fitxer));
    EXPECT_EQ(Pendents("KDFAC"), 120);
    {
        tZ72CNCN0F g(Empresa(), opcions);
        // Returning false cancels the run, here at the thirtieth document, and the cancellation
        // reaches the caller as an exception just as an error does.
        g.OnProgres = [](int parDocuments) { return parDocuments < 30; };  // cancelled
        EXPECT_THROW(g.GeneraComptabilitzacio(), Exception);
    }
    EXPECT_EQ(Pendents("KDFAC"), 120);

    // A whole run, delivered: all 120 marked at once; the next run finds nothing.
    tKDTraspasComptabilitat run(context);
    // Generating and marking are separate steps: Genera collects the documents, and their status
    // changes only when MarcaTraspassats is called, once the file has been delivered.
    ASSERT_TRUE(run.Genera(opcions));
    EXPECT_EQ(run.Documents.size(), 120);
    run.MarcaTraspassats();
    EXPECT_EQ(Pendents("KDFAC"), 0);
    ASSERT_TRUE(run.Genera(opcions));
    // A run with nothing to transfer still succeeds and leaves not even the VER012 header. Size 0
    // also shows that the 120 earlier documents are no longer in the file.
    EXPECT_EQ(QFileInfo(opcions.Fitxer).size(), 0);
}

TEST_P(GeneracioCNT, OneSeriesOrAToU)
{
    // The same number 1 in four series: numbers are unique only within a series, so the walk must
    // tell them apart by letter.
    for (const char* s : {"A", "B", "U", "V"})
        Factura(L("C"), QString::fromLatin1(s), 1, {{L("F_IMP_DEP1"), M("10")}, {L("F_B_IMPO1"), M("10")}, {L("F_TOTAL"), M("10")}});
    Rebut("KDREV", L("B"), 1, 1, {{L("R_IMP_REC"), M("10")}, {L("R_IMP_COB"), M("10")}, {L("R_REM_BCO"), L("0101")}});
    opcions.Serie = L("B");
    QStringList r = Resums(Genera());
    ASSERT_FALSE(r.isEmpty());
    // Series B only, with its remittance entry right after it.
    EXPECT_TRUE(r.first().startsWith(L("V|B1|")));
    EXPECT_TRUE(r.last().startsWith(L("||REMESA 0101|")));
    for (const QString& x : r)
        EXPECT_FALSE(x.startsWith(L("V|A")) || x.startsWith(L("V|U")));
    // An empty series means the walk from A to U, so the invoice of series V stays out although it
    // is pending like the others.
    opcions.Serie.clear();
    r = Resums(Genera());
    QStringList series;
    // The leading "V|" is the code of a sales line and not the series; the series is the letter
    // after it. Letters are kept in order of appearance, so the comparison below checks the order
    // of the walk too.
    for (const QString& x : r)
        if (x.startsWith(L("V|")) && !series.contains(x.mid(2, 1)))
            series << x.mid(2, 1);
    EXPECT_EQ(series, QStringList({L("A"), L("B"), L("U")}));  // never "V"
    // In the full walk the remittance comes after the last series, U, and not straight after the
    // receipt of series B that belongs to it.
    EXPECT_TRUE(r.last().startsWith(L("||REMESA 0101|")));
}

TEST_P(GeneracioCNT, DelimitedFileReadsWithCsv)
{
    // The name tries the two things that could break a delimited file: accented letters, expected
    // in cp1252, and double quotes, expected as single ones so that they do not end the field.
    Factura(L("C"), L("A"), 1, {{L("F_B_IMPO1"), M("100")}, {L("F_T_IVA1"), M("21")}, {L("F_IMP_IVA1"), M("21")},
                                {L("F_IMP_IVA"), M("21")}, {L("F_IMP_DEP1"), M("100")}, {L("F_TOTAL"), M("121")},
                                {L("F_NOM_CLPR"), L("Café \"Peña\"")}});
    opcions.Fitxer = root.file(L("TRASPASO.txd"));
    Genera();
    QProcess p;
    // newline='' leaves the line ends to the csv module, as it requires. Field 6 is the amount and
    // field 9 the name, and every line after the header must have 40 fields.
    p.start(L("python3"), {L("-c"), L("import csv,sys\n"
                                      "rows=list(csv.reader(open(sys.argv[1],encoding='cp1252',newline='')))\n"
                                      "assert rows[0]==['VER012'], rows[0]\n"
                                      "assert all(len(r)==40 for r in rows[1:]), [len(r) for r in rows]\n"
                                      "assert rows[1][9]==\"Café 'Peña'\", rows[1][9]\n"
                                      "assert rows[1][6]=='121', rows[1][6]\n"
                                      "print(len(rows))"),
                             opcions.Fitxer});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The header and three lines: customer, sales and VAT.
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("4"));
}

TEST_P(GeneracioCNT, ASecondRunIsRefusedNamingTheHolder)
{
    // The first object must stay alive while the second one tries. Both use the same context and
    // so the same user, which shows that the lock refuses even its own user a second run.
    tKDTraspasComptabilitat primer(context);
    ASSERT_TRUE(primer.Bloqueja());
    tKDTraspasComptabilitat segon(context);
    EXPECT_FALSE(segon.Bloqueja());
    EXPECT_TRUE(segon.Error.contains(context.LUsuari())) << segon.Error.toStdString();
}

// The accounting company before direct posting: each way it can be unfit, and one that fits.
TEST_P(GeneracioCNT, AccountingCompanyCheck)
{
    // The flag must agree with I_IVACAJA of the accounting company: with "N" here, the case below
    // that has "S" is refused.
    Executa(L("UPDATE KDINI SET I_IVA_CAJA='N'"));
    context.RefrescaValorsTaulaINI();
    // A number made only of blanks counts as no company at all.
    EXPECT_TRUE(ComprovaEmpresaComptabilitat(context, L("  ")).Missatge.contains(L("empresa de contabilidad")));
    // Without the right in the company of that number nothing else is looked at.
    EXPECT_EQ(ComprovaEmpresaComptabilitat(context, L("0009")).Missatge, L("No tiene derecho a contabilizar en la empresa de contabilidad 0009."));
    // Grants the transfer right in company 0009 alone. The right is looked at before the database,
    // so without this the cases below would all stop at the refusal above.
    glob->OnTeDretEnEmpresa = [](const QString&, const QString& parEmpresa, qint32 parTag) {
        return parEmpresa == L("0009") && parTag == OperacioTraspasCNT;
    };
    // The right is there now but the accounting database is not, so the message has to name the
    // year it looked for.
    tKDComprovacioEmpresaCNT c = ComprovaEmpresaComptabilitat(context, L("0009"));
    EXPECT_FALSE(c.Ok);
    EXPECT_TRUE(c.Missatge.contains(L("2026"))) << c.Missatge.toStdString();

    // Builds the accounting company anew for each case, deleting what the case before it left. An
    // ASSERT that fails in here leaves only this lambda, and the test carries on with the case.
    const auto jxini = [&](const char* verdat, const char* iva, const char* tipus, QDate inici) {
        context.EsborraBDEmpresa(L("JX"), L("2026"), L("0009"));
        dal::Connection jx;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules(L("JX"), L("2026"), L("0009"), jx)) << jx.LastError().message.toStdString();
        ASSERT_TRUE(jx.Connected() || jx.Open());
        // The INSERT below names no columns, so its values depend on the order given here. The
        // creation is committed first because some engines, Firebird among them, do not let a new
        // table be used in the transaction that creates it.
        ASSERT_TRUE(jx.ExecSQL(L("CREATE TABLE JXINI (I_INI_EJER DATE, I_FIN_EJER DATE, I_VERDAT VARCHAR(10), I_IVACAJA CHAR(1), "
                                 "I_TP_EMP CHAR(1))")));
        jx.Commit();
        // The year ends one day before its next anniversary: a start on 1 July 2026 gives 30 June
        // 2027, a year split over two calendar years.
        ASSERT_TRUE(jx.ExecSQL(L("INSERT INTO JXINI VALUES (:i, :f, :v, :c, :t)"),
                               {{L("i"), inici}, {L("f"), inici.addYears(1).addDays(-1)}, {L("v"), L(verdat)},
                                {L("c"), L(iva)}, {L("t"), L(tipus)}}));
        jx.Commit();
        // Closed so that the check opens the database by itself and the next case can delete it.
        jx.Close();
    };
    // The first three cases are each wrong in one thing and are refused outright. The split year
    // is not accepted either, but it sets PreguntaContinuar, which leaves the decision to the
    // user.
    struct {
        const char *verdat, *iva, *tipus;
        QDate inici;
        bool ok, pregunta;
        const char* text;
    } casos[] = {
        {"16.A002", "N", "N", QDate(2026, 1, 1), false, false, "versión"},
        {"16.A00H", "S", "N", QDate(2026, 1, 1), false, false, "IVA de caja"},
        {"16.A00H", "N", "C", QDate(2026, 1, 1), false, false, "tipo C"},
        {"16.A00H", "N", "N", QDate(2026, 7, 1), false, true, "2025"},  // split, and no 2025 to go with it
        {"16.A00H", "N", "N", QDate(2026, 1, 1), true, false, ""},
    };
    for (const auto& k : casos) {
        jxini(k.verdat, k.iva, k.tipus, k.inici);
        c = ComprovaEmpresaComptabilitat(context, L("0009"));
        EXPECT_EQ(c.Ok, k.ok) << k.verdat << k.iva << k.tipus;
        EXPECT_EQ(c.PreguntaContinuar, k.pregunta) << k.verdat << k.iva << k.tipus;
        EXPECT_TRUE(c.Missatge.contains(L(k.text))) << c.Missatge.toStdString();
    }
    context.EsborraBDEmpresa(L("JX"), L("2026"), L("0009"));
}

// TEST_P only declares the cases; they run once for each engine that this line supplies, so a new
// test above needs nothing more.
EMPRESA_PROVA_MOTORS(GeneracioCNT);

}  // namespace
