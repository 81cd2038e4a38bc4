// Posting received entries into an accounting company of the test DDL, on every engine: invoices
// replaced whole, receipts by date and sub-number, remittance entries, sub-accounts with their
// memo markers, due dates, a failing script and a document number taken meanwhile.
#include "ComptabilitatProva.h"
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"
#include "Z72.Util.Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Texts shown as text when a comparison fails.

namespace {

// Amounts are written as text with a decimal point, so no test spells a money value as a
// floating-point literal.
Money M(const char* s) { return TextAMonedaAmbPunt(L(s)); }

// Sets just the fields that a plain posting line needs; the tests change further fields on the
// returned copy. Amounts are passed unsigned and dh gives the side, "D" for debit or "H" for
// credit. The default description "Factura" is what turns up in the expected rows wherever a test
// passes none.
tZ72ApuntCNT Linia(const char* codi, const char* doc, QDate data, const char* import, qint64 subcompte, const char* dh,
                   const char* descripcio = "Factura")
{
    tZ72ApuntCNT a;
    a.L_CODIGO = L(codi);
    a.L_NUM_DOC = L(doc);
    a.L_FECHA = data;
    a.L_DESCRIP = L(descripcio);
    a.L_IMPORTE = M(import);
    a.L_SUBCNTA = subcompte;
    a.L_DEB_HAB = L(dh);
    return a;
}

// Fixture that gives each test a newly created accounting company JX, year 2019, code 0009. A test
// builds lines with Linia, Fitxer writes them to a transfer file, Rep posts that file through a
// receiver working on jx, and Text reads the tables back as one string to compare.
class ComptabilitzacioBD : public empresaprova::EmpresaProva {
protected:
    // The base set-up comes first because CreaJX works on its context. A fatal failure inside
    // CreaJX counts for the whole test, so googletest skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaJX(QDate(2019, 1, 1));
    }
    void CreaJX(QDate parInici)
    {
        // jx is handed over closed, and the tests use it straight afterwards without opening it
        // themselves.
        jx.Close();
        const QString e = empresaprova::CreaEmpresaComptabilitat(context, L("2019"), L("0009"), parInici, jx);
        ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    }
    // The reverse of SetUp: jx is closed before its database is deleted, so that the fixture's own
    // connection does not hold it in use, and the base goes last because the deletion still needs
    // context.
    void TearDown() override
    {
        jx.Close();
        context.EsborraBDEmpresa(L("JX"), L("2019"), L("0009"));
        EmpresaProva::TearDown();
    }
    // Writes one accounting entry per inner vector and returns the file's path. The extension of
    // parNom picks the variant: .TXT gives fixed widths, .TXD quoted and delimited fields. A test
    // that posts twice gives the second file its own name.
    QString Fitxer(const QVector<QVector<tZ72ApuntCNT>>& parEntrades, const char* parNom = "T.TXT")
    {
        const QString nom = fDir.filePath(L(parNom));
        tZ72FitxerCNT f(nom, u',');
        // This user travels in the file and comes back in A_USUARIO and V_USUARIO, which shows
        // that the rows keep the sender "GEN" and not the receiver's own "REC".
        f.Usuari = L("GEN");
        for (const auto& entrada : parEntrades) {
            for (const auto& a : entrada)
                f.EscriuApunt(a, true);
            // Raised after the whole entry, so the lines of one entry share a number. Three
            // entries come back as {1, 2, 3} in NumerosComptabilitzats.
            ++f.NumeroAssentamentCorrelatiu;
        }
        // Without Tanca no file would remain on disk, and the receiver would have nothing to read.
        f.Tanca();
        return nom;
    }
    // Posts a file with the caller's receiver, or with one made for this call alone, so that
    // nothing remembered from an earlier file helps the second posting. Missatge must stay empty
    // even when a script fails: such a failure has to show in Ok and in the error lists.
    tZ72ResultatComptabilitzacio Rep(const QString& parFitxer, TZ72CNCNF* parReceptor = nullptr)
    {
        // The date given here is what the rows show as modification date: A_FECHA_M reads
        // 2019-06-01 while the entries are dated in March.
        TZ72CNCNF propi(jx, QDate(2019, 6, 1), L("REC"));
        TZ72CNCNF& r = parReceptor ? *parReceptor : propi;
        const tZ72ResultatComptabilitzacio res = r.ProcessaFitxer(L("2019"), parFitxer);
        EXPECT_TRUE(res.Missatge.isEmpty()) << res.Missatge.toStdString();
        return res;
    }
    // Reads the whole result into memory. A failing query is recorded together with its SQL
    // through EXPECT, since ASSERT cannot be used in a function that returns a value; the caller
    // then gets an empty list.
    QList<QVariantList> Files(const QString& parSql)
    {
        QList<QVariantList> files;
        dal::Query q(jx, parSql);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString() << " " << parSql.toStdString();
        while (!q.Eof()) {
            QVariantList f;
            for (int i = 0; i < q.FieldCount(); ++i)
                f << q.Value(i);
            files << f;
            q.Next();
        }
        return files;
    }
    // Turns a result into one string, columns joined by "|" and rows by ";", for example
    // "1|140;2|140". A null or empty column leaves nothing between its bars, and a result without
    // rows gives an empty string. Row order matters, so queries that can return several rows need
    // an ORDER BY.
    QString Text(const QString& parSql)
    {
        QStringList t;
        for (const QVariantList& f : Files(parSql)) {
            QStringList c;
            // Engines may hand over the same column as different types, so each value is brought
            // to one form: doubles go through Money, date-times lose their time, bytes are read as
            // UTF-8, and other values lose the blanks that pad fixed-width columns.
            for (const QVariant& v : f)
                c << (v.typeId() == qMetaTypeId<Money>() ? MonedaATextAmbPunt(v.value<Money>())
                      : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                      : v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                      : v.typeId() == QMetaType::Double ? MonedaATextAmbPunt(Money::fromDouble(v.toDouble()))
                      : v.toString().trimmed());
            t << c.join(u'|');
        }
        return t.join(u';');
    }
    // Documents whose lines do not add up to zero (debit minus credit).
    QString Descuadrats()
    {
        // Debits count positive and the rest negative. An invoice of 121 D against 100 H and 21 H
        // sums to 0 and is not listed, so an empty string means that every document balances.
        return Text(L("SELECT A_CODIGOBD, A_NUM_DOCS, A_NUM_DOCN FROM JXASS GROUP BY A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN "
                      "HAVING SUM(CASE WHEN A_DEB_HAB='D' THEN A_IMPORTE ELSE -A_IMPORTE END) <> 0"));
    }
    // Commits after each statement, so a changed table or a new row is in place before the
    // receiver works on it. ASSERT leaves only this method: the calling test carries on after a
    // failure, though it is marked as failed.
    void Executa(const QString& parSql)
    {
        ASSERT_TRUE(jx.ExecSQL(parSql)) << jx.LastError().message.toStdString() << " " << parSql.toStdString();
        jx.Commit();
    }

    // Holds the transfer files and removes them when the fixture is destroyed.
    QTemporaryDir fDir;
    // The one connection shared by the preparing statements, the receivers and the queries that
    // check the outcome.
    dal::Connection jx;
    const QDate marc{2019, 3, 15};
};

// Sales and purchase invoices and a blank-kind entry: numbered, lined, their due dates written;
// the same file again leaves the invoices' rows as they were and numbers a new blank-kind entry.
TEST_P(ComptabilitzacioBD, InvoicesPostedAndReplacedWhole)
{
    // A balanced invoice, 121 against 100 + 21. The apostrophe and the double quotes must survive
    // both the file and the SQL, and the second text runs past 25 characters, so its stored form
    // ends right after "y".
    QVector<tZ72ApuntCNT> venda{Linia("V", "A7", marc, "121", 43000001, "D", "Fra. A7 de D'Oliva \"sl\""),
                                Linia("V", "A7", marc, "100", 70000000, "H", "Fra. A7 de D'Oliva \"sl\" y mas texto largo"),
                                Linia("V", "A7", marc, "21", 47700000, "H")};
    venda[0].L_SCTA_BCO = 57200001;
    // With this payment term the 121 becomes two due dates of 60.5, on 2019-04-15 and 2019-05-15,
    // as read back from JXVEV below.
    venda[0].L_FOR_PAGO = L("0203030");
    // Set on the middle line alone, which is why just one row may carry a date in A_FECH_FCO.
    venda[1].L_NUM_FCO = L("F-99");
    venda[1].L_FECH_FCO = QDate(2019, 3, 1);
    venda[2].L_CL_IVA = L("O");
    venda[2].L_TC_IVA = M("21");
    QVector<tZ72ApuntCNT> compra{Linia("C", "45", marc, "242", 40000001, "H"), Linia("C", "45", marc, "242", 60000000, "D")};
    // No payment term is given here, so the whole 242 falls due on the invoice date, as the single
    // JXVEC row shows.
    compra[0].L_SCTA_BCO = 57200001;
    // An entry with a blank code and no document number: the receiver numbers it itself and stores
    // it under A_CODIGOBD 'Z'.
    QVector<tZ72ApuntCNT> altre{Linia(" ", "", marc, "10", 62900000, "D", "Gasto"), Linia(" ", "", marc, "10", 57000000, "H", "Gasto")};
    const QString fitxer = Fitxer({venda, compra, altre});

    const tZ72ResultatComptabilitzacio r = Rep(fitxer);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Comptabilitzats, 3);
    // These are the entry counters from the file, not the document numbers, which are 7, 45 and 1.
    EXPECT_EQ(r.NumerosComptabilitzats, (QSet<int>{1, 2, 3}));
    // The 'Z' rows are left out because posting the file again adds to them, while the invoices
    // must read the same both times. Sales are stored under 'A' and purchases under 'C', which
    // puts the sale first.
    const QString factures = L("SELECT A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_LINEA, A_DESCRIP, A_CL_IVA, A_IMPORTE, "
                               "A_SUBCNTA, A_DEB_HAB, A_NUM_FCO, A_FECH_FCO, A_USUARIO, A_FECHA_M FROM JXASS WHERE A_CODIGOBD<>'Z' "
                               "ORDER BY A_CODIGOBD, A_LINEA");
    const QString abans = Text(factures);
    EXPECT_EQ(abans, L("V|A|0|A|7|1|Fra. A7 de D'Oliva \"sl\"||121|43000001|D|||GEN|2019-06-01;"
                       "V|A|0|A|7|2|Fra. A7 de D'Oliva \"sl\" y||100|70000000|H|F-99|2019-03-01|GEN|2019-06-01;"
                       "V|A|0|A|7|3|Factura|O|21|47700000|H|||GEN|2019-06-01;"
                       "C|C|0|A|45|1|Factura||242|40000001|H|||GEN|2019-06-01;"
                       "C|C|0|A|45|2|Factura||242|60000000|D|||GEN|2019-06-01"));
    EXPECT_TRUE(abans.contains(L("Fra. A7 de D'Oliva \"sl\"|"))) << abans.toStdString();
    EXPECT_TRUE(abans.contains(L("|Fra. A7 de D'Oliva \"sl\" y|"))) << abans.toStdString();  // cut to 25
    EXPECT_TRUE(abans.contains(L("C|C|0|A|45|1|"))) << abans.toStdString();                   // series "A" when none
    EXPECT_EQ(Text(L("SELECT COUNT(*) FROM JXASS WHERE A_FECH_FCO IS NOT NULL")), L("1"));
    const QString venciments = L("SELECT V_SUBCNTA, V_FECHA_VN, V_NUM_DOCS, V_NUM_DOCN, V_IMPORTE FROM JXVEV ORDER BY V_FECHA_VN");
    EXPECT_EQ(Text(venciments), L("43000001|2019-04-15|A|7|60.5;43000001|2019-05-15|A|7|60.5"));
    EXPECT_EQ(Text(L("SELECT V_FECHA_VN, V_IMPORTE FROM JXVEC")), L("2019-03-15|242"));
    EXPECT_EQ(Text(L("SELECT A_NUM_DOCS, A_NUM_DOCN, A_LINEA FROM JXASS WHERE A_CODIGOBD='Z' ORDER BY A_LINEA")), L("|1|1;|1|2"));
    // 57200001 appears on no line as L_SUBCNTA, only as L_SCTA_BCO, and still gets its
    // sub-account; both are named "*" because the lines carry no name.
    EXPECT_EQ(Text(L("SELECT S_NUMERO, S_CONCEPTO FROM JXSBC WHERE S_NUMERO IN (43000001, 57200001)")), L("43000001|*;57200001|*"));

    // A second receiver takes the same file. The due-date counts below must stay at 2 and 1, which
    // shows that the old ones are replaced and not added to.
    const tZ72ResultatComptabilitzacio r2 = Rep(fitxer);
    EXPECT_TRUE(r2.Ok);
    EXPECT_EQ(Text(factures), abans);
    EXPECT_EQ(Text(L("SELECT COUNT(*) FROM JXVEV")), L("2"));
    EXPECT_EQ(Text(L("SELECT COUNT(*) FROM JXVEC")), L("1"));
    // The blank-kind entry has no number of its own by which to find the earlier posting, so it
    // takes the next free one, 2, and both copies stay with two lines each.
    EXPECT_EQ(Text(L("SELECT A_NUM_DOCN, COUNT(*) FROM JXASS WHERE A_CODIGOBD='Z' GROUP BY A_NUM_DOCN ORDER BY A_NUM_DOCN")), L("1|2;2|2"));
    EXPECT_EQ(Descuadrats(), QString());
}

// The receipt sub-number from the stored description: the engine's expression and the routine
// agree on a table of descriptions.
TEST_P(ComptabilitzacioBD, ReceiptSubNumberSameInSqlAndRoutine)
{
    // Covers texts with no mark, too few slashes, an empty sub-number, blanks around it, accented
    // letters, a date full of slashes and a trailing "D-" reference. No expected values are
    // listed: the test demands only that the two calculations agree.
    const char* descripcions[] = {"Cobro A7/R1/2", "Cobro/R1/ 3x", "sin marca", "a/b/c", "Cobro/R1/", "Cobro /R12/45 ",
                                  "x/R",           "",             "ñandú/R1/7", "/R/R/9",   "Fra 7/1/2019", "Cobro/R1/2 D-    5"};
    int n = 0;
    // The text goes into the statement without escaping, so a description added to the table must
    // not contain an apostrophe. The counter doubles as A_LINEA, which keeps the rows in table
    // order.
    for (const char* d : descripcions)
        Executa(L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA, A_LINEA, A_DESCRIP) "
                  "VALUES ('B', 'B', '0', 'A', 1, '2019-03-15', %1, '%2')")
                    .arg(++n)
                    .arg(L(d)));
    // The SQL text differs by engine, hence the argument. The description is read back beside the
    // result, so both calculations work on the text as it was stored.
    const QList<QVariantList> files =
        Files(L("SELECT A_DESCRIP, ") + TZ72CNCNF::ExpressioSubnumero(EsFirebird()) + L(" FROM JXASS ORDER BY A_LINEA"));
    // Without this check a query returning no rows would let the loop pass without comparing
    // anything.
    ASSERT_EQ(files.size(), n);
    for (const QVariantList& f : files)
        EXPECT_EQ(f.at(1).toString().trimmed(), TZ72CNCNF::DonaSubnumeroRebut(f.at(0).toString())) << f.at(0).toString().toStdString();
}

// Collections of one invoice: a receipt received again replaces only its own lines (same date,
// same sub-number); the others stay and the new lines follow them.
TEST_P(ComptabilitzacioBD, ReceiptsReplacedByDateAndSubNumber)
{
    // Builds the two balanced lines of one collection, with the sub-number at the end of the
    // description. The byte array is a named variable because Linia receives a pointer into it.
    const auto cobrament = [&](const char* sub, const char* import, QDate data) {
        const QByteArray d = QByteArray("Cobro A7/R1/") + sub;
        return QVector<tZ72ApuntCNT>{Linia("B", "A7", data, import, 57000000, "D", d.constData()),
                                     Linia("B", "A7", data, import, 43000001, "H", d.constData())};
    };
    ASSERT_TRUE(Rep(Fitxer({cobrament("2", "40", marc), cobrament("3", "60", marc), cobrament("2", "40", marc.addDays(1))})).Ok);
    ASSERT_TRUE(Rep(Fitxer({cobrament("2", "45", marc)}, "U.TXT")).Ok);
    EXPECT_EQ(Text(L("SELECT A_FECHA, A_LINEA, A_IMPORTE, A_DESCRIP FROM JXASS ORDER BY A_FECHA, A_LINEA")),
              L("2019-03-15|3|60|Cobro A7/R1/3;2019-03-15|4|60|Cobro A7/R1/3;2019-03-15|5|45|Cobro A7/R1/2;"
                "2019-03-15|6|45|Cobro A7/R1/2;2019-03-16|1|40|Cobro A7/R1/2;2019-03-16|2|40|Cobro A7/R1/2"));
    EXPECT_EQ(Descuadrats(), QString());
}

// Remittances: the collections of one code and date gathered into one remittance entry with the
// remittance documents' lines; supplier remittances (part 95) apart per supplier; a commission
// line kept; a collection received again with another amount moves its remittance entry.
TEST_P(ComptabilitzacioBD, RemittanceEntriesSumTheirReceipts)
{
    // Remittance documents are dated on this day, while the receipts keep 15 March; both carry it
    // in L_FECH_ABO, which together with the code in L_REM_BCO ties them to each other.
    const QDate abono(2019, 3, 20);
    const auto rebut = [&](const char* codi, const char* doc, const char* import, qint64 sc, qint64 contra, const char* remesa) {
        const bool cobrament = QByteArray(codi) == "B";
        // A collection: the remittance account, then the customer; a payment: the supplier first.
        QVector<tZ72ApuntCNT> e{Linia(codi, doc, marc, import, cobrament ? contra : sc, "D", "Cobro/R1/1"),
                                Linia(codi, doc, marc, import, cobrament ? sc : contra, "H", "Cobro/R1/1")};
        for (auto& a : e) {
            a.L_REM_BCO = L(remesa);
            a.L_FECH_ABO = abono;
        }
        return e;
    };
    // Builds a remittance document: the gross amount on the remittance account, on the side
    // costat, then the commission if there is one, and the net amount on the bank on the opposite
    // side. 200 with a commission of 3 gives 200 H, 3 D and 197 D.
    const auto remesa = [&](const char* codi, const char* import, qint64 sc, const char* costat, const char* comissio, const char* extra = "") {
        const QByteArray d = QByteArray("REMESA ") + codi + extra;
        const bool cobrament = QByteArray(costat) == "H";
        QVector<tZ72ApuntCNT> e{Linia(" ", "", abono, import, sc, costat, d.constData())};
        const Money net = M(import) - M(comissio);
        if (!M(comissio).isZero())
            e << Linia(" ", "", abono, comissio, 62600000, cobrament ? "D" : "H", d.constData());
        e << Linia(" ", "", abono, "0", 57200001, cobrament ? "D" : "H", d.constData());
        // The line is made with "0" and filled in afterwards because Linia takes its amount as
        // text and net is already a Money.
        e.last().L_IMPORTE = net;
        for (auto& a : e) {
            a.L_REM_BCO = L(codi);
            a.L_FECH_ABO = abono;
        }
        return e;
    };
    // Ten entries become four remittance entries, numbered in the order of their documents. The
    // two for 0112 are gathered into one of 100 + 50 = 150; the two for 0195 share code and date
    // but name different suppliers, so they stay apart.
    const QString fitxer = Fitxer({rebut("B", "A7", "100", 43000001, 43100112, "0112"), rebut("B", "A8", "50", 43000002, 43100112, "0112"),
                                   rebut("P", "A3", "80", 40000005, 40100195, "0195"), rebut("P", "A4", "30", 40000006, 40100195, "0195"),
                                   remesa("0112", "100", 43100112, "H", "0"), remesa("0112", "50", 43100112, "H", "0"),
                                   remesa("0195", "80", 40100195, "D", "0", " Pr.:40000005"),
                                   remesa("0195", "30", 40100195, "D", "0", " Pr.:40000006"),
                                   rebut("B", "A9", "200", 43000003, 43100212, "0212"), remesa("0212", "200", 43100212, "H", "3")});
    const tZ72ResultatComptabilitzacio r = Rep(fitxer);
    EXPECT_TRUE(r.Ok) << r.ErrorsScript.join(u'\n').toStdString();
    const QString remeses = L("SELECT A_NUM_DOCN, A_LINEA, A_SUBCNTA, A_DEB_HAB, A_IMPORTE FROM JXASS WHERE A_CODIGOBD='Z' "
                              "ORDER BY A_NUM_DOCN, A_LINEA");
    EXPECT_EQ(Text(remeses), L("1|1|43100112|H|150;1|2|57200001|D|150;"
                               "2|1|40100195|D|80;2|2|57200001|H|80;"
                               "3|1|40100195|D|30;3|2|57200001|H|30;"
                               "4|1|43100212|H|200;4|2|62600000|D|3;4|3|57200001|D|197"));
    // The first line of each receipt ends in "D-" and the number of its remittance entry:
    // documents 7 and 8 both point to entry 1, and 9 points to entry 4.
    EXPECT_EQ(Text(L("SELECT A_NUM_DOCN, A_DESCRIP FROM JXASS WHERE A_CODIGOBD IN ('B', 'P') AND A_LINEA=1 ORDER BY A_CODIGOBD, A_NUM_DOCN")),
              L("7|Cobro/R1/1 D-1;8|Cobro/R1/1 D-1;9|Cobro/R1/1 D-4;3|Cobro/R1/1 D-2;4|Cobro/R1/1 D-3"));
    EXPECT_EQ(Descuadrats(), QString());

    // A7 again with 90: the remittance entry moves by -10 and still balances.
    ASSERT_TRUE(Rep(Fitxer({rebut("B", "A7", "90", 43000001, 43100112, "0112")}, "U.TXT")).Ok);
    EXPECT_EQ(Text(L("SELECT A_LINEA, A_IMPORTE FROM JXASS WHERE A_CODIGOBD='Z' AND A_NUM_DOCN=1 ORDER BY A_LINEA")),
              L("1|140;2|140"));
    // A9 goes from 200 to 220, so the remittance account and the bank each rise by 20 while the
    // commission stays at 3: 220 = 3 + 217.
    ASSERT_TRUE(Rep(Fitxer({rebut("B", "A9", "220", 43000003, 43100212, "0212")}, "V.TXT")).Ok);
    EXPECT_EQ(Text(L("SELECT A_LINEA, A_IMPORTE FROM JXASS WHERE A_CODIGOBD='Z' AND A_NUM_DOCN=4 ORDER BY A_LINEA")),
              L("1|220;2|3;3|217"));
    // A remittance document with no remittance entry to gather it (its first line is on the
    // bank): posted whole as a document of its own, never lost.
    QVector<tZ72ApuntCNT> solta = remesa("0312", "70", 43100312, "H", "0");
    // With no commission the document has exactly two lines, so this swap puts the bank line
    // first.
    std::swap(solta[0], solta[1]);
    ASSERT_TRUE(Rep(Fitxer({solta}, "W.TXT")).Ok);
    EXPECT_EQ(Text(L("SELECT A_LINEA, A_SUBCNTA, A_IMPORTE FROM JXASS WHERE A_DESCRIP LIKE 'REMESA 0312%' ORDER BY A_LINEA")),
              L("1|57200001|70;2|43100312|70"));
    EXPECT_EQ(Descuadrats(), QString());
}

// Sub-accounts: created once, "*" when nameless, data overwritten except the generic ones, and
// the memo markers appended, replaced, or both from one line.
TEST_P(ComptabilitzacioBD, SubAccountsAndTheirMarkers)
{
    // The account starts with two markers separated by CR LF. Each engine builds those characters
    // with its own functions, so the quoted part is replaced as a whole; the text searched for
    // must equal the one in the statement character by character, or nothing is replaced.
    Executa(L("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO, OBSERVACIO) VALUES (43000002, 'Viejo', 'SII: S1' || '\r\n' || 'REF_CAT: R0')")
                .replace(L("'SII: S1' || '\r\n' || 'REF_CAT: R0'"), EsMySQL() ? L("CONCAT('SII: S1', CHAR(13), CHAR(10), 'REF_CAT: R0')")
                                                                                : L("'SII: S1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'REF_CAT: R0'")));
    // A generic account that already has a name, which "No cambia" must not overwrite.
    Executa(L("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO) VALUES (43000000, 'Clientes varios')"));
    const auto factura = [&](const char* doc, qint64 sc) {
        return QVector<tZ72ApuntCNT>{Linia("V", doc, marc, "10", sc, "D"), Linia("V", doc, marc, "10", 70000000, "H")};
    };
    auto u = factura("A1", 43000001);
    u[0].L_CONCEPTO = L("Cliente Uno");
    u[0].L_DOMICIL = L("Calle 1");
    u[0].L_REF_CAT = L("RC1");
    auto u2 = factura("A2", 43000001);  // the same sub-account again: not created twice
    u2[0].L_CONCEPTO = L("Cliente Uno");
    u2[0].L_DOMICIL = L("Calle 1");
    u2[0].L_REF_CAT = L("RC1");
    // One line that does both things to the memo: S2 takes the place of the stored S1, COD_MUN is
    // new and goes to the end, and REF_CAT, not given here, stays at R0.
    auto dos = factura("A3", 43000002);
    dos[0].L_CONCEPTO = L("Nuevo");
    dos[0].L_NIF = L("B1");
    dos[0].L_SII_SBC = L("S2");
    dos[0].L_COD_MUN = L("M1");
    auto generic = factura("A4", 43000000);
    generic[0].L_CONCEPTO = L("No cambia");
    // With "-" in L_DOMICIL the name is still stored but the rest is not: the row expected below
    // has no S_NIF although the line carries X9.
    auto guio = factura("A5", 43000005);
    guio[0].L_CONCEPTO = L("Solo nombre");
    guio[0].L_DOMICIL = L("-");
    guio[0].L_NIF = L("X9");
    const tZ72ResultatComptabilitzacio r = Rep(Fitxer({u, u2, dos, generic, guio}, "S.TXD"));
    EXPECT_TRUE(r.Ok) << r.ErrorsScript.join(u'\n').toStdString();
    // Reads the memo untrimmed, because Text would strip the closing line break from a plain
    // string and that break is part of what is checked. The chained value(0) calls give an empty
    // text when the account is missing.
    const auto memo = [&](qint64 sc) {
        const QList<QVariantList> f = Files(L("SELECT OBSERVACIO FROM JXSBC WHERE S_NUMERO=%1").arg(sc));
        const QVariant v = f.value(0).value(0);
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    };
    EXPECT_EQ(memo(43000001), L("REF_CAT: RC1\r\n"));
    // Each marker ends in CR LF after posting, even REF_CAT, which was stored without one as the
    // last of the old memo.
    EXPECT_EQ(memo(43000002), L("SII: S2\r\nREF_CAT: R0\r\nCOD_MUN: M1\r\n"));
    EXPECT_EQ(Text(L("SELECT S_NUMERO, S_CONCEPTO, S_NIF FROM JXSBC WHERE S_NUMERO IN (43000000, 43000001, 43000002, 43000005, 70000000) "
                     "ORDER BY S_NUMERO")),
              L("43000000|Clientes varios|;43000001|Cliente Uno|;43000002|Nuevo|B1;43000005|Solo nombre|;70000000|*|"));
}

// A delimited file reads back what it carries: a description and a name longer than the fixed
// widths are posted whole where their columns have room (the description's column widened here),
// and cut to the column where they have not; the fixed file keeps its widths.
TEST_P(ComptabilitzacioBD, DelimitedTextsArePostedWholeUpToTheirColumns)
{
    // The engines differ in the syntax for widening a column. At 40 characters the 29 of the
    // description fit whole.
    Executa(EsMySQL() ? L("ALTER TABLE JXASS MODIFY A_DESCRIP VARCHAR(40)") : L("ALTER TABLE JXASS ALTER COLUMN A_DESCRIP TYPE VARCHAR(40)"));
    // Reopened after the change, so the receivers below work on a connection made when the column
    // already had its new width.
    jx.Close();
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada(L("JX"), L("2019"), L("0009"), jx));
    const char* descripcio = "N/F A 77 LA BODEGUITA DE ÀLEX";                        // 29
    const QString nom = L("Restaurante La Bodeguita de Àlex, S.L.U.");              // 40: the column
    const QString massa = nom + L(" y Cía");                                           // past the column
    // The same invoice goes through both variants. Emptying the tables first means that each round
    // checks rows it has posted itself, not ones left by the other.
    for (const char* fitxer : {"D.TXD", "F.TXT"}) {
        SCOPED_TRACE(fitxer);
        Executa(L("DELETE FROM JXASS"));
        Executa(L("DELETE FROM JXSBC"));
        auto factura = QVector<tZ72ApuntCNT>{Linia("V", "A77", marc, "10", 43000001, "D", descripcio),
                                             Linia("V", "A77", marc, "10", 43000002, "H", descripcio)};
        factura[0].L_CONCEPTO = nom;
        factura[1].L_CONCEPTO = massa;
        const tZ72ResultatComptabilitzacio r = Rep(Fitxer({factura}, fitxer));
        EXPECT_TRUE(r.Ok) << r.ErrorsScript.join(u'\n').toStdString();
        const bool delimitat = QByteArray(fitxer).endsWith("TXD");
        // In the fixed file the 25th character of this description is a blank, so trimming leaves
        // 24.
        EXPECT_EQ(Text(L("SELECT DISTINCT A_DESCRIP FROM JXASS")), delimitat ? L(descripcio) : L(descripcio).left(25).trimmed());
        // Both names come out alike: massa begins with the 40 characters of nom, and what follows
        // is cut by the column, or already by the 30 characters of the fixed file.
        EXPECT_EQ(Text(L("SELECT S_CONCEPTO FROM JXSBC WHERE S_NUMERO IN (43000001, 43000002) ORDER BY S_NUMERO")),
                  delimitat ? nom + u';' + nom : nom.left(30).trimmed() + u';' + nom.left(30).trimmed());
    }
}

// Due dates of one invoice line, by payment terms, payment days, holidays and month ends.
TEST_P(ComptabilitzacioBD, DueDates)
{
    // One row per case: payment term, invoice date, two payment days (0 for none), holiday range
    // (null dates for none), description, kind and the expected "date|amount" rows. A rounding
    // remainder goes to the last date: 100 in three is 33.33, 33.33 and 33.34. With payment days 5
    // and 20, the 12th moves to the 20th and the 25th to the 5th of the next month. From 31
    // January 2019 the days that February lacks run over into 3 March, while 31 March stops at 30
    // April.
    struct {
        const char* forma;
        QDate base;
        int diaA, diaB;
        QDate iniVac, fiVac;
        const char* descripcio;
        const char* tipus;
        const char* esperat;
    } casos[] = {
        {"0000000", QDate(2019, 3, 15), 0, 0, {}, {}, "F", "V", "2019-03-15|100"},
        {"", QDate(2019, 3, 15), 0, 0, {}, {}, "F", "C", "2019-03-15|100"},
        {"0203030", QDate(2019, 3, 15), 0, 0, {}, {}, "F", "V", "2019-04-15|50;2019-05-15|50"},
        {"0303030", QDate(2019, 3, 15), 0, 0, {}, {}, "F", "V", "2019-04-15|33.33;2019-05-15|33.33;2019-06-15|33.34"},
        {"0000000", QDate(2019, 3, 12), 5, 20, {}, {}, "F", "V", "2019-03-20|100"},
        {"0000000", QDate(2019, 3, 25), 5, 20, {}, {}, "F", "V", "2019-04-05|100"},
        {"0203030", QDate(2019, 3, 15), 0, 0, QDate(2019, 4, 1), QDate(2019, 4, 30), "F", "V", "2019-05-15|100"},
        {"0103000", QDate(2019, 3, 15), 0, 0, QDate(2019, 4, 1), QDate(2019, 4, 30), "F", "V", "2019-05-01|100"},
        {"0103000", QDate(2019, 3, 31), 0, 0, {}, {}, "F", "V", "2019-04-30|100"},
        {"0103000", QDate(2019, 1, 31), 0, 0, {}, {}, "F", "V", "2019-03-03|100"},
        {"0103000", QDate(2020, 1, 31), 0, 0, {}, {}, "F", "V", "2020-03-02|100"},
        {"0000000", QDate(2020, 2, 29), 0, 0, {}, {}, "F", "V", "2020-02-29|100"},
        {"0103000", QDate(2019, 1, 29), 0, 0, {}, {}, "F", "V", "2019-03-01|100"},
        // Payment day 31 after a holiday ending in a month of 30 days: its last day.
        {"0103000", QDate(2019, 3, 15), 31, 0, QDate(2019, 4, 1), QDate(2019, 6, 10), "F", "V", "2019-06-30|100"},
        {"0000000", QDate(2019, 3, 15), 0, 0, {}, {}, "S/F 77 05/03/19 resto", "C", "2019-03-05|100"},
    };
    TZ72CNCNF r(jx, QDate(2019, 6, 1), L("REC"));
    // Dates inside a holiday move past it: a due date of 15 April with April closed becomes 1 May.
    // With two instalments both end on 15 May and are written as one row of 100.
    for (const auto& c : casos) {
        Executa(L("DELETE FROM JXVEV"));
        Executa(L("DELETE FROM JXVEC"));
        // The receiver is shared by the cases, so the statements of the previous one are dropped;
        // otherwise they would run again and add rows.
        r.BuidaScript();
        r.GeneraVenciments(43000001, L(" A     7"), c.base, 57200001, L(c.forma), c.diaA, c.diaB, c.iniVac, c.fiVac, L(c.descripcio),
                           M("100"), L(c.tipus), L("GEN"));
        ASSERT_TRUE(r.ExecutaScript()) << c.forma;
        // Purchases write their due dates to JXVEC and sales to JXVEV.
        const QString taula = QByteArray(c.tipus) == "C" ? L("JXVEC") : L("JXVEV");
        EXPECT_EQ(Text(L("SELECT V_FECHA_VN, V_IMPORTE FROM ") + taula + L(" ORDER BY V_FECHA_VN")), L(c.esperat))
            << c.forma << " " << c.base.toString(Qt::ISODate).toStdString() << " " << c.descripcio;
    }
    // Reads the row left by the last case, so that case has to stay a purchase. It also shows that
    // the date inside the description, 05/03/19, replaces the invoice date of 15 March as the
    // entry date.
    EXPECT_EQ(Text(L("SELECT V_FECHA_AS, V_NUM_DOCS, V_NUM_DOCN, V_SCTA_BCO, V_USUARIO FROM JXVEC")), L("2019-03-05|A|7|57200001|GEN"));
}

// A script that fails on its database (an injected constraint) lists its entry with code 0 and
// posts nothing of it; the receiver's lists forget what it added, so a later entry still
// creates the sub-account.
TEST_P(ComptabilitzacioBD, FailingScriptLeavesNoTrace)
{
    // The constraint rejects just the second line of A1, so the rest of that entry's script has to
    // disappear along with it.
    Executa(L("ALTER TABLE JXASS ADD CONSTRAINT JXASS_PROVA CHECK (A_DESCRIP <> 'FALLA')"));
    const auto factura = [&](const char* doc, const char* descripcio) {
        return QVector<tZ72ApuntCNT>{Linia("V", doc, marc, "10", 43000077, "D"), Linia("V", doc, marc, "10", 70000000, "H", descripcio)};
    };
    const QString fitxer = Fitxer({factura("A1", "FALLA"), factura("A2", "Bien")});
    TZ72CNCNF receptor(jx, QDate(2019, 6, 1), L("REC"));
    const tZ72ResultatComptabilitzacio r = Rep(fitxer, &receptor);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(r.Errors.size(), 2);
    EXPECT_EQ(r.Errors[0].ERROR, 0);
    EXPECT_EQ(r.Errors[0].A_NUM_DOC.trimmed(), L("A1"));
    // Entry 1 fails and entry 2 is still posted: one bad entry does not stop the file.
    EXPECT_EQ(r.NumerosFallits, QSet<int>{1});
    EXPECT_EQ(r.NumerosComptabilitzats, QSet<int>{2});
    EXPECT_EQ(Text(L("SELECT DISTINCT A_NUM_DOCN FROM JXASS")), L("2"));
    // The account is there because A2 created it; its creation for A1 was undone together with the
    // entry.
    EXPECT_EQ(Text(L("SELECT S_NUMERO FROM JXSBC WHERE S_NUMERO=43000077")), L("43000077"));
}

// A number taken as MAX + 1 that another reception posts before this script runs is taken again.
TEST_P(ComptabilitzacioBD, DocumentNumberTakenMeanwhileIsNotShared)
{
    TZ72CNCNF receptor(jx, QDate(2019, 6, 1), L("REC"));
    int crides = 0;
    // Plays the other reception: at the moment the script is about to run, it posts and commits a
    // 'Z' document with number 1, the one the receiver has just picked. The guard limits this to
    // the first call, so the second attempt meets no new clash.
    receptor.OnAbansScript = [&] {
        if (crides++ == 0)
            Executa(L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA, A_LINEA, A_IMPORTE, A_DEB_HAB) "
                      "VALUES (' ', 'Z', '0', '', 1, '2019-02-01', 1, 0, 'D')"));
    };
    const tZ72ResultatComptabilitzacio r =
        Rep(Fitxer({{Linia(" ", "", marc, "10", 62900000, "D"), Linia(" ", "", marc, "10", 57000000, "H")}}), &receptor);
    EXPECT_TRUE(r.Ok) << r.ErrorsScript.join(u'\n').toStdString();
    // One call for the attempt with number 1 and one for the attempt with number 2.
    EXPECT_EQ(crides, 2);
    // Number 1 keeps the single foreign line and number 2 has the two lines of the file, so the
    // documents were not mixed.
    EXPECT_EQ(Text(L("SELECT A_NUM_DOCN, COUNT(*) FROM JXASS GROUP BY A_NUM_DOCN ORDER BY A_NUM_DOCN")), L("1|1;2|2"));
}

// The header record with its SII remark and a declared extra column, and the "MATRIX"
// attachment; an extra field the table lacks is left out. A version 1 file writes neither.
TEST_P(ComptabilitzacioBD, HeaderRecordExtraFieldsAndAttachment)
{
    Executa(L("ALTER TABLE JXASC ADD PEDIDO NUMERIC(18,4)"));
    for (TVerFitxer versio : {tfver12, tfVer1}) {
        // No file is read here: the test sets the receiver's state itself and feeds it line by
        // line, which lets it choose the version and the extra fields.
        TZ72CNCNF r(jx, QDate(2019, 6, 1), L("REC"));
        r.FITXVerssio = versio;
        r.ExisteixMemoOBSERVACIO_JXASC = true;
        // Each declaration is a name and a type, with a third part for PEDIDO, separated by
        // character 1. The values in L_EXTRA below match by position: the XML belongs to MATRIX,
        // 12.5 to PEDIDO and "x" to NOHAY.
        r.LlistaCampsEXTRA = {L("MATRIX") + QChar(1) + L("T100"), L("PEDIDO") + QChar(1) + L("N10") + QChar(1) + L("2"),
                              L("NOHAY") + QChar(1) + L("T5")};
        // NOHAY is declared but not listed as existing, so its value must not reach the INSERT:
        // JXASC has no such column.
        r.LlistaCampsEXTRA_Existents = {L("MATRIX"), L("PEDIDO")};
        // The second round uses a new receiver on accounts that the first round has already
        // created, so it has to learn of them before posting.
        r.CarregaLlistaSubcomptes();
        // Kept outside the loop because both lines belong to one document; the counter at 0 marks
        // the line that opens it.
        QString num;
        int comptador = 0;
        const char* doc = versio == tfVer1 ? "A9" : "A8";
        for (const auto& l : {Linia("V", doc, marc, "10", 43000001, "D"), Linia("V", doc, marc, "10", 70000000, "H")}) {
            r.Apunt = TApunt();
            r.Apunt.L_CODIGO = l.L_CODIGO;
            r.Apunt.L_NUM_DOC = l.L_NUM_DOC;
            r.Apunt.L_FECHA = l.L_FECHA;
            // Apostrophes here and in the XML check that texts are quoted properly in the script.
            r.Apunt.L_DESCRIP = L("Dato 'con' comillas");
            r.Apunt.L_IMPORTE = l.L_IMPORTE;
            r.Apunt.L_SUBCNTA = l.L_SUBCNTA;
            r.Apunt.L_DEB_HAB = l.L_DEB_HAB;
            r.Apunt.L_SII_ASS = L("F1");
            r.Apunt.L_EXTRA = {L("<xml a='1'/>"), L("12.5"), L("x")};
            r.ComptabilitzaApunt(comptador == 0, num, comptador, false);
            ++comptador;
        }
        ASSERT_TRUE(r.ExecutaScript()) << int(versio);
    }
    // The one header is that of document 8. Document 9, from the version 1 round, is missing here
    // and among the attachments, though its two lines are posted.
    EXPECT_EQ(Text(L("SELECT E_NUM_DOCN, OBSERVACIO, PEDIDO FROM JXASC")), L("8|SII: F1|12.5"));
    EXPECT_EQ(Text(L("SELECT J_NUM_DOCN, J_NOMBRE, J_EXTENSION, J_ADJUNTO FROM JXASA")), L("8|MATRIX|MATRIX|<xml a='1'/>"));
    EXPECT_EQ(Text(L("SELECT A_NUM_DOCN, COUNT(*) FROM JXASS GROUP BY A_NUM_DOCN ORDER BY A_NUM_DOCN")), L("8|2;9|2"));
}

// Direct posting over a split year: the years a file goes into, and only the documents of posted
// entries marked.
TEST(ComptabilitzacioDirecta, YearsAndDocumentsMarked)
{
    // Without a split year the answer is the requested year, whatever the dates.
    tKDComprovacioEmpresaCNT c;
    EXPECT_EQ(AnysRecepcioCNT(c, L("2019"), QDate(2019, 1, 5), QDate(2019, 12, 5)), QStringList{L("2019")});
    // The earlier part runs from 2018-07-01 to 2019-06-30. January to December 2019 crosses its
    // end and needs both years, a file ending on 30 June itself still fits wholly in 2018, and one
    // starting on 1 July belongs to 2019 alone.
    c.PartitActual = true;
    c.IniciAnterior = QDate(2018, 7, 1);
    c.FiAnterior = QDate(2019, 6, 30);
    EXPECT_EQ(AnysRecepcioCNT(c, L("2019"), QDate(2019, 1, 5), QDate(2019, 12, 5)), (QStringList{L("2018"), L("2019")}));
    EXPECT_EQ(AnysRecepcioCNT(c, L("2019"), QDate(2019, 1, 5), QDate(2019, 6, 30)), QStringList{L("2018")});
    EXPECT_EQ(AnysRecepcioCNT(c, L("2019"), QDate(2019, 7, 1), QDate(2019, 8, 1)), QStringList{L("2019")});

    QList<tZ72DocumentCNT> docs;
    // Numero and the entry number at the end get the same value, so the documents picked below can
    // be read as entry numbers.
    for (int i = 1; i <= 4; ++i)
        docs << tZ72DocumentCNT{L("KDFAC"), L("C"), L("A"), i, 0, i};
    tZ72ResultatComptabilitzacio a, b;
    // Entry 2 was posted by one result but failed in the other, so its document is not marked, and
    // entry 4 appears in neither. That leaves 1 and 3.
    a.NumerosComptabilitzats = {1, 2};
    b.NumerosComptabilitzats = {3};
    b.NumerosFallits = {2};
    const QList<tZ72DocumentCNT> marcats = DocumentsComptabilitzats(docs, {a, b});
    ASSERT_EQ(marcats.size(), 2);
    EXPECT_EQ(marcats[0].Numero, 1);
    EXPECT_EQ(marcats[1].Numero, 3);
}

// Parameterized tests run only once they are instantiated; this line does it for the fixture's
// tests, once per engine. ComptabilitzacioDirecta needs no database and is a plain TEST.
EMPRESA_PROVA_MOTORS(ComptabilitzacioBD);

}  // namespace
