// The remittance run on a company of each engine: the remittance query, blocks per due date,
// grouping and remittance texts, advances and refunds, the account check, and the files it
// writes (each through the official schema) or refuses to write.
#include "EmpresaProva.h"
#include "KD.Informes.Cobraments.KDCBGR_B.h"
#include "SepaComu.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace sepaprova;

namespace {

// Wraps an amount as a query parameter of the money type, so the receipts are stored without
// passing through a floating-point number.
QVariant M(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(t))); }
const QString kIbanEmpresa = QStringLiteral("ES9121000418450200051332");
const QString kIbanA = QStringLiteral("ES7921000813610123456789");
const QString kIbanB = QStringLiteral("ES6000491500051234567892");

// Returns a list and not joined text, so an element that is absent gives a count of zero and
// value(0) gives an empty text. Attributes are accepted in the opening tag, which the amounts need
// for their currency.
QStringList Elements(const QByteArray& xml, const QString& nom)
{
    QStringList r;
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(nom));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

// Hidden files are included, so a half-written or temporary file left behind by the writer would
// show up in the comparison.
QStringList Fitxers(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets up a company with two customers in the database and a temporary folder for the files. Tests
// add their receipts with Rebut, choose the run with Parametres, build the remittance and then
// write it or read it in memory. The fixture object is new for each test, so neither the receipts
// in the folder's files nor the folder itself pass from one to the next.
class RemesaSepa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_NIF_IMP='B12345678', I_EMPRESA='Bar & Co'");
        // The statement above changes KDINI directly in the database, so the context has to read
        // its values again. Any test that updates that table by hand must do the same.
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // Customer 7 has an account of its own, which the advance in the first test falls back on.
        // Customer 8 has neither account nor BIC, so its receipts depend on what they carry
        // themselves.
        Client(7, "Restaurante Peña & Cía", "B12345678", kIbanB, "BSCHESMMXXX");
        Client(8, "Ana", "12345678Z", "", "");
    }
    void TearDown() override
    {
        // The hook is a global. Clearing it here covers a test that stops at an ASSERT while the
        // hook is set, which would otherwise make the readings of later tests throw.
        OnLlegintFilaRemesaSepa = {};
        EmpresaProva::TearDown();
    }
    void Client(int c, const char* nom, const char* nif, const QString& iban, const char* bic)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_IBAN_BCO,C_BIC_BCO,C_RIESGO,C_IMPAGADO,C_NUM_VEN,"
                "C_SUBCTA) VALUES (:c,:n,:n,:nif,:iban,:bic,500,0,0,43000007)",
                {{"c", c}, {"n", QString::fromUtf8(nom)}, {"nif", nif}, {"iban", iban}, {"bic", bic}});
    }
    // Adds a receipt with the fields the remittance looks at: the amount, what is already
    // collected, the remittance code, the due date and the account. A negative amount is a refund.
    // By default it belongs to remittance 0101 and nothing has been collected; the invoice date is
    // the same for all.
    void Rebut(const char* serie, int numero, int linia, int client, const char* import, const QString& iban,
               const char* bic, QDate venc, const char* remesa = "0101", const char* cobrat = "0")
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_FECH_ABO,R_IMPAGADO,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_COB,R_FECH_RGO,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,'Cliente',0,"
                "'0000000',0,0,:iban,:bic,:rem,:v,NULL,'N',0,:i,:co,NULL,0,0,'X')",
                {{"s", serie}, {"n", numero}, {"d", QDate(2026, 1, 15)}, {"l", linia}, {"c", client}, {"i", M(import)},
                 {"co", M(cobrat)}, {"rem", remesa}, {"v", venc}, {"iban", iban}, {"bic", bic}});
    }
    // A norm from 0 to 3 asks for a direct debit of that kind and switches the transfers off with
    // -1. A negative norm does the reverse and asks for transfers of the refunds. Without a date,
    // each due date makes its own block; with one, everything goes into a single block of that
    // date.
    static tKDParametresRemesaSepa Parametres(int norma, bool agrupar = false, QDate data = {})
    {
        tKDParametresRemesaSepa p;
        p.Remesa = QStringLiteral("0101");
        p.IBAN = kIbanEmpresa;
        p.Sufix = QStringLiteral("1");
        p.Agrupar = agrupar;
        p.NormaCarrecs = norma;
        p.NormaAbonaments = norma < 0 ? 0 : -1;
        p.DataAbonament = data;
        return p;
    }
    QTemporaryDir carpeta;
};

TEST_P(RemesaSepa, WritesEveryKindOfFileThroughTheSchema)
{
    if (!PotValidar())
        GTEST_SKIP() << "xmllint or the schemas are missing";
    const QDate v1(2026, 4, 1), v2(2026, 4, 15), v3(2026, 5, 1);
    // Three receipts of one customer, account and due date. Separately they are three debits, and
    // grouped they are one of 100 + 50.50 + 10 = 160.50.
    Rebut("A", 12, 1, 7, "100", kIbanA, "CAIXESBBXXX", v1);
    Rebut("A", 13, 1, 7, "50.5", kIbanA, "CAIXESBBXXX", v1);
    Rebut("A", 14, 1, 7, "10", kIbanA, "CAIXESBBXXX", v1);
    Rebut("B", 20, 1, 8, "30", kIbanB, "", v2);           // blank BIC: the bank's
    Rebut("B", 21, 2, 8, "40", kIbanB, "", v3);
    Rebut("*", 5, 1, 7, "25", QStringLiteral("ANTICIPO MARZO"), "", v3);  // advance: the customer's account
    Rebut("A", 30, 1, 8, "-15", kIbanB, "BSCHESMMXXX", v2);  // a refund
    Rebut("A", 31, 1, 8, "0", kIbanB, "BSCHESMMXXX", v2);    // never sent
    Rebut("A", 32, 1, 8, "99", kIbanB, "BSCHESMMXXX", v2, "0101", "99");  // collected
    Rebut("A", 33, 1, 8, "77", QString(), "", v2);          // no account: left out
    Rebut("A", 34, 1, 7, "12", kIbanA, "CAIXESBBXXX", v1, "0202");  // another remittance

    struct Cas {
        const char* nom;
        int norma;  // -1 credit transfer
        bool agrupar;
        QDate data;
        int blocs;
        const char* imports;  // InstdAmt in file order
        const char* textos;   // Ustrd in file order
        const char* datesBloc;
        const char* msgId;
    };
    // In the grouped case the refund of -15 is joined to the receipt of 30 of the same customer,
    // account and date and leaves 15. The receipt of zero is named in that text too, although it
    // is never sent alone. A-32 is fully collected and A-33 has no account, so neither appears in
    // any case. An empty expectation means that the element is not compared.
    const Cas casos[] = {
        {"CORE without a date: a block per due date", 0, false, {}, 3, "100.00|50.50|10.00|30.00|40.00|25.00",
         "FAC. A-12-1|FAC. A-13-1|FAC. A-14-1|FAC. B-20-1|FAC. B-21-2|CAR. ANTICIPO MARZO", "2026-04-01|2026-04-15|2026-05-01", "PRE"},
        {"B2B with a date: one block", 1, false, QDate(2026, 3, 20), 1, "", "", "2026-03-20", "PRE"},
        // Grouping joins one customer's receipts of one account and due date, refunds included.
        {"CORE FSDD grouped", 2, true, {}, 3, "160.50|15.00|40.00|25.00",
         "FAC. A-12-1,A-13,A-14|FAC. A-30-1,A-31,B-20|FAC. B-21-2|CAR. ANTICIPO MARZO", "2026-04-01|2026-04-15|2026-05-01", "FSDD"},
        {"B2B FSDD", 3, false, {}, 3, "", "", "", "FSDD"},
        {"refunds by credit transfer", -1, false, QDate(2026, 3, 20), 1, "15.00", "ABO. A-30-1", "2026-03-20", "PRE"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(c.norma, c.agrupar, c.data));
        ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
        EXPECT_TRUE(r.ComptesCorrectes);
        // The blanks around the name are dropped and the extension is added.
        const QString fitxer = NomFitxerRemesaSepa(carpeta.path(), QStringLiteral(" RECIBO "));
        EXPECT_TRUE(fitxer.endsWith(QLatin1String("/RECIBO.XML")));
        // Every case writes to the same name, so from the second one on this also tests replacing
        // an existing file.
        ASSERT_TRUE(GravaFitxerRemesaSepa(r, fitxer)) << r.Error.toStdString();
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        const bool credit = c.norma < 0;
        EXPECT_EQ(ValidaAmbEsquema(xml, credit ? QStringLiteral("pain.001.001.03.xsd") : QStringLiteral("pain.008.001.02.xsd")),
                  QString());
        EXPECT_EQ(QString::fromUtf8(xml).count(QStringLiteral("<PmtInf>")), c.blocs);
        if (*c.imports) {
            EXPECT_EQ(Elements(xml, QStringLiteral("InstdAmt")).join(u'|').toStdString(), c.imports);
        }
        if (*c.textos) {
            EXPECT_EQ(Elements(xml, QStringLiteral("Ustrd")).join(u'|').toStdString(), c.textos);
        }
        if (*c.datesBloc) {
            EXPECT_EQ(Elements(xml, credit ? QStringLiteral("ReqdExctnDt") : QStringLiteral("ReqdColltnDt")).join(u'|').toStdString(),
                      c.datesBloc);
        }
        EXPECT_TRUE(Elements(xml, QStringLiteral("MsgId")).value(0).startsWith(QString::fromLatin1(c.msgId)));
        if (!credit) {
            // The kind of debit is the second Cd in the file, as in the tests of the documents.
            EXPECT_EQ(Elements(xml, QStringLiteral("Cd")).value(1), TipusNormaCarrecs(c.norma));
            // A blank BIC took the bank's; the advance took the customer's account.
            EXPECT_TRUE(Elements(xml, QStringLiteral("BIC")).contains(QStringLiteral("BSCHESMMXXX")));
            EXPECT_FALSE(xml.contains("ANTICIPO MARZO</IBAN>"));
        }
        // Two receipts never share an end-to-end identifier.
        const QStringList ids = Elements(xml, QStringLiteral("EndToEndId"));
        // A set drops repeated values, so equal sizes mean that there were none.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // One file after each case: the earlier one was replaced and nothing else stays in the
        // folder.
        EXPECT_EQ(Fitxers(carpeta.path()), QStringList{QStringLiteral("RECIBO.XML")});
    }
}

// Eight receipts of 1 join into a single debit of 8. Their text is cut to 37 characters and three
// dots, 40 in all, here "FAC. A-1001/1,A-1002,A-1003,A-1004,A-...". In memory the line still
// follows a "/", which becomes the "-" seen in the texts of the written file.
TEST_P(RemesaSepa, GroupedTextLongerThanFortyCharactersEndsWithDots)
{
    for (int n = 1; n <= 8; ++n)
        Rebut("A", 1000 + n, 1, 7, "1", kIbanA, "CAIXESBBXXX", QDate(2026, 4, 1));
    tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(0, true, QDate(2026, 3, 20)));
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    ASSERT_EQ(r.NumTransaccions(), 1);
    // Points into the document held by the remittance, so it is valid only while that remittance
    // lives.
    const tZ72Sepa_Deute* d = r.Norma19->GetAcreedor(0)->GetDeute(0);
    EXPECT_EQ(d->Import, TextAMonedaAmbPunt(QStringLiteral("8")));
    EXPECT_EQ(d->ConcepteLinies.value(0), QStringLiteral("FAC. A-1001/1,A-1002,A-1003,A-1004,A-1005,A-1006,A-1007,A-1008").left(37) +
                                              QStringLiteral("..."));
}

TEST_P(RemesaSepa, FaultyAccountsAreListedAndTheFileMayStillBeWritten)
{
    // One account with a wrong check digit, one of 20 digits and one that is right. The last must
    // not appear in the list.
    Rebut("A", 1, 1, 7, "10", QStringLiteral("ES9121000418450200051333"), "", QDate(2026, 4, 1));
    Rebut("A", 2, 2, 8, "20", QStringLiteral("21000813610123456789"), "CAIXESBBXXX", QDate(2026, 4, 1));
    Rebut("A", 3, 1, 8, "30", kIbanA, "CAIXESBBXXX", QDate(2026, 4, 1));
    tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(0));
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    // Faulty accounts are not an error of the run: IdError stays 0 and the document is complete.
    // Only this flag and the table in Connexio tell the caller, who decides whether to go on.
    EXPECT_FALSE(r.ComptesCorrectes);
    ASSERT_NE(r.Connexio, nullptr);
    dal::Query q(r.Connexio->Connection(), QStringLiteral("SELECT R_RECIBO, R_IBAN, R_BIC FROM KDTEM ORDER BY R_RECIBO"));
    ASSERT_TRUE(q.Open());
    // Each row becomes "receipt;IBAN;BIC mark". The receipt keeps its inner blanks and shows "/2"
    // only for the second line.
    QStringList files;
    for (; !q.Eof(); q.Next())
        files << q.Value(0).toString() + QStringLiteral(";") + q.Value(1).toString().trimmed() + QStringLiteral(";") +
                     q.Value(2).toString().trimmed();
    // The wrong check digit has no BIC of its own; the bank table's BIC of 2100 fills it in.
    EXPECT_EQ(files, (QStringList{QStringLiteral("A       1;ES9121000418450200051333;"),
                                  QStringLiteral("A       2/2;21000813610123456789;")}));
    // Written anyway: the 20-digit account is outside the schema, so no file is written.
    const QString fitxer = NomFitxerRemesaSepa(carpeta.path(), QStringLiteral("RECIBO"));
    // One transaction outside the pattern refuses the whole file, although another receipt is
    // right. The wrong check digit alone would not, because it fits the pattern.
    EXPECT_FALSE(GravaFitxerRemesaSepa(r, fitxer));
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(Fitxers(carpeta.path()).isEmpty());
}

TEST_P(RemesaSepa, FailuresLeaveNoFileAndTheFolderAsItWas)
{
    Rebut("A", 1, 1, 7, "10", kIbanA, "CAIXESBBXXX", QDate(2026, 4, 1));
    Rebut("A", 2, 1, 7, "20", kIbanA, "CAIXESBBXXX", QDate(2026, 4, 1));
    Rebut("A", 3, 1, 7, "30", kIbanA, "CAIXESBBXXX", QDate(2026, 4, 1));
    const QString fitxer = NomFitxerRemesaSepa(carpeta.path(), QStringLiteral("RECIBO"));
    {
        // The inner block closes the file before the remittance runs, so its content is on disk by
        // then.
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier file");
    }
    // Called after each failure. It checks that the folder holds the same single file and that its
    // content is still the earlier one, so a writer that emptied the target before failing would
    // be found out.
    auto intacta = [&] {
        EXPECT_EQ(Fitxers(carpeta.path()), QStringList{QStringLiteral("RECIBO.XML")});
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier file"));
    };
    {
        SCOPED_TRACE("a reading error half-way");
        // Throws while the rows are being read. The run must turn the exception into an error code
        // and drop the document it had begun, because a file with only some of the receipts would
        // look complete.
        OnLlegintFilaRemesaSepa = [](int fila) {
            if (fila == 1)
                throw Exception(QStringLiteral("lost connection"));
        };
        tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(0));
        // Cleared at once, since the blocks that follow build remittances from the same receipts
        // and have to read them to the end.
        OnLlegintFilaRemesaSepa = {};
        EXPECT_EQ(r.IdError, IdRemesaErrorLectura);
        EXPECT_EQ(r.Norma19, nullptr);
        EXPECT_FALSE(GravaFitxerRemesaSepa(r, fitxer));
        intacta();
    }
    {
        SCOPED_TRACE("a remittance without transactions");
        tKDParametresRemesaSepa p = Parametres(0);
        p.Remesa = QStringLiteral("9999");
        tKDRemesaSepa r = ConstrueixRemesaSepa(p);
        // Finding nothing is no error while building. The code appears only on trying to write,
        // which is why GravaFitxerRemesaSepa changes the remittance it is given.
        ASSERT_EQ(r.IdError, 0);
        EXPECT_EQ(r.NumTransaccions(), 0);
        EXPECT_FALSE(GravaFitxerRemesaSepa(r, fitxer));
        EXPECT_EQ(r.IdError, IdRemesaSenseTransaccions);
        intacta();
        // Debits ignore refunds, and credits ignore collections.
        EXPECT_EQ(ConstrueixRemesaSepa(Parametres(-1)).NumTransaccions(), 0);
    }
    {
        SCOPED_TRACE("a folder that does not exist");
        tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(0));
        ASSERT_EQ(r.IdError, 0);
        // The missing folder is not created. The remittance itself was good, so the code names the
        // file as the cause.
        EXPECT_FALSE(GravaFitxerRemesaSepa(r, NomFitxerRemesaSepa(carpeta.filePath(QStringLiteral("missing")), QStringLiteral("RECIBO"))));
        EXPECT_EQ(r.IdError, IdRemesaFitxerNoCreat);
        intacta();
    }
    {
        SCOPED_TRACE("the company's tax id blank");
        // This case stays last: the blank tax id remains in the database and would make every
        // later remittance of this test fail with this error.
        Executa("UPDATE KDINI SET I_NIF_IMP=''");
        context.RefrescaValorsTaulaINI();
        tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(0));
        EXPECT_EQ(r.IdError, IdRemesaSenseNifEmpresa);
        EXPECT_EQ(r.Norma19, nullptr);
        intacta();
    }
}


// Started with "/SEPA2017" (any case), the refunds' payment blocks carry no count and no sum.
TEST_P(RemesaSepa, TheSepa2017SwitchTakesTheCountsOutOfThePaymentBlocks)
{
    Rebut("A", 1, 1, 8, "-15", kIbanB, "BSCHESMMXXX", QDate(2026, 4, 1));
    const QStringList abans = glob->ParametresLiniaComandes;
    // Restores the command line on every way out, including a failed ASSERT, because the
    // parameters are shared through the global object.
    auto restaura = qScopeGuard([&] { glob->ParametresLiniaComandes = abans; });
    for (const char* interruptor : {"", "/sepa2017"}) {
        SCOPED_TRACE(interruptor);
        // The first round passes an empty argument and must leave the mode off; the second passes
        // the switch in lower case and must turn it on.
        glob->ParametresLiniaComandes = QStringList{QStringLiteral("/EMPRESA=1"), QString::fromLatin1(interruptor)};
        EXPECT_EQ(EsModeSepa2017(), *interruptor != 0);
        tKDRemesaSepa r = ConstrueixRemesaSepa(Parametres(-1, false, QDate(2026, 3, 20)));
        QByteArray xml;
        QString error;
        ASSERT_TRUE(r.Xml(xml, error)) << error.toStdString();
        // There is one payment block, so the normal file has two counts, the header's and the
        // block's. With the switch only the header's is left, and the same holds for the sums.
        EXPECT_EQ(Elements(xml, QStringLiteral("NbOfTxs")).size(), *interruptor ? 1 : 2);
        EXPECT_EQ(Elements(xml, QStringLiteral("CtrlSum")).size(), *interruptor ? 1 : 2);
        if (PotValidar()) {
            EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.001.001.03.xsd")), QString());
        }
    }
}

}  // namespace

// Runs the tests of the fixture once for each database engine. Without this line the TEST_P bodies
// would compile but have no parameters to run with.
EMPRESA_PROVA_MOTORS(RemesaSepa);
