// The transfer file of a remittance of supplier receipts on a company of each engine: the file
// through the official schema and read back by an outside XML reader, the credits a credit note
// nets or cancels, advances paid to the supplier's account, and the runs that must leave no file.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Informes.Pagaments.KDPAGR_B.h"
#include "SepaComu.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace sepaprova;

namespace {

QVariant M(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(QString::fromLatin1(t))); }
const QString kIbanEmpresa = QStringLiteral("ES9121000418450200051332");
const QString kIbanA = QStringLiteral("ES7921000813610123456789");
const QString kIbanB = QStringLiteral("ES6000491500051234567892");
const QDate kV1(2026, 4, 1), kV2(2026, 4, 15), kV3(2026, 5, 1), kV4(2026, 6, 1);

QStringList Fitxers(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The file as Python's ElementTree reads it: the header's count and sum, the debtor's BIC, then
// one line per credit "amount|IBAN|BIC|name|remittance text".
QStringList LlegeixAmbElementTree(const QString& fitxer)
{
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
ns = {'p': 'urn:iso:std:iso:20022:tech:xsd:pain.001.001.03'}
r = ET.parse(sys.argv[1]).getroot()
g = r.find('.//p:GrpHdr', ns)
print(g.find('p:NbOfTxs', ns).text + '|' + g.find('p:CtrlSum', ns).text)
print(r.find('.//p:DbtrAgt//p:BIC', ns).text)
for t in r.iter('{urn:iso:std:iso:20022:tech:xsd:pain.001.001.03}CdtTrfTxInf'):
    bic = t.find('p:CdtrAgt//p:BIC', ns)
    print('|'.join([t.find('p:Amt/p:InstdAmt', ns).text, t.find('p:CdtrAcct//p:IBAN', ns).text,
                    bic.text if bic is not None else '', t.find('p:Cdtr/p:Nm', ns).text,
                    t.find('p:RmtInf/p:Ustrd', ns).text]))
)";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), fitxer});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class PagamentsSepa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_NIF_IMP='B12345678', I_EMPRESA='Bar & Co'");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Proveidor(4, "Bodegas Peña & Hijos", "Bodegas Peña & Hijos, S.L.", "B11111111", kIbanA, "CAIXESBBXXX");
        Proveidor(5, "L'Òliva \"Verda\"", "", "12345678Z", kIbanB, "");
    }
    void TearDown() override
    {
        OnLlegintFilaRemesaPagaments = {};
        EmpresaProva::TearDown();
    }
    void Proveidor(int p, const char* nom, const char* fiscal, const char* nif, const QString& iban, const char* bic)
    {
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NOM_FIS,P_NIF,P_IBAN_BCO,P_BIC_BCO,P_SUBCTA,P_SALD_PEN,P_SER_FAC,"
                "P_FOR_PAGO) VALUES (:p,:n,:f,:nif,:iban,:bic,40000004,0,'A','0000000')",
                {{"p", p}, {"n", QString::fromUtf8(nom)}, {"f", QString::fromUtf8(fiscal)}, {"nif", nif}, {"iban", iban},
                 {"bic", bic}});
    }
    // An invoice receipt (series "*": an advance, whose text lies in R_IBAN_BCO); no due date when
    // venc is not valid.
    void Rebut(const char* serie, int numero, int linia, int proveidor, const char* import, const QString& iban, const char* bic,
               QDate venc, const char* remesa = "0101", const char* pagat = "0")
    {
        const bool bestreta = QByteArray(serie) == "*";
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
                "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:p,'Proveedor',40000004,:fco,:d,"
                "'0000000',0,0,:iban,:bic,:rem,:v,0,:i,:pa,1,'X')",
                {{"s", serie}, {"n", numero}, {"d", QDate(2026, 1, 15)}, {"l", linia}, {"p", proveidor},
                 {"fco", bestreta ? QString() : QStringLiteral("F-%1  ").arg(numero)}, {"i", M(import)}, {"pa", M(pagat)},
                 {"rem", remesa}, {"v", venc.isValid() ? QVariant(venc) : QVariant()}, {"iban", iban}, {"bic", bic}});
    }
    // The fixture of a remittance "0101" with every kind of receipt.
    void Remesa()
    {
        Rebut("A", 10, 1, 4, "100", kIbanA, "CAIXESBBXXX", kV1);
        Rebut("A", 11, 1, 4, "50.5", kIbanA, "CAIXESBBXXX", kV1);
        Rebut("A", 12, 1, 5, "80", kIbanB, "", kV2);       // netted with its credit note
        Rebut("A", 13, 1, 5, "-30", kIbanB, "", kV2);
        Rebut("*", 0, 3, 4, "25", QStringLiteral("ANTICIPO MAYO"), "", kV3);  // paid into the supplier's account
        Rebut("A", 14, 1, 4, "40", kIbanA, "CAIXESBBXXX", kV1, "0101", "40");  // paid already
        Rebut("A", 15, 1, 4, "60", kIbanA, "CAIXESBBXXX", kV1, "0202");        // another remittance
        Rebut("A", 16, 1, 5, "20", kIbanB, "", kV4);                           // cancelled by ...
        Rebut("A", 17, 1, 5, "-20", kIbanB, "", kV4, "0202");                  // ... a credit note elsewhere
    }
    static tKDParametresPagamentsSepa Parametres(const char* remesa = "0101")
    {
        tKDParametresPagamentsSepa p;
        p.Remesa = QString::fromLatin1(remesa);
        p.IBAN = kIbanEmpresa;
        p.Sufix = QStringLiteral("1");
        p.DataEmissio = QDate(2026, 3, 20);
        return p;
    }
    QTemporaryDir carpeta;
};

TEST_P(PagamentsSepa, WritesTheRemittanceThroughTheSchemaAndAnOutsideReader)
{
    if (!PotValidar())
        GTEST_SKIP() << "xmllint or the schemas are missing";
    Remesa();
    tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    EXPECT_TRUE(r.ComptesCorrectes);
    const QString fitxer = carpeta.filePath(QStringLiteral("PAGOS.XML"));
    ASSERT_TRUE(GravaFitxerRemesaPagaments(r, fitxer)) << r.Error.toStdString();
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.001.001.03.xsd")), QString());

    const QString nom4 = sepa::NomSepa(QStringLiteral("Bodegas Peña & Hijos, S.L."));
    const QString nom5 = sepa::NomSepa(QStringLiteral("L'Òliva \"Verda\""));
    // Texts as the writer cleans them for the SEPA character set.
    auto T = [](const char* t) { return NetejaTextSepa(QString::fromLatin1(t)); };
    const QString bicB = DonaBICDeBanc(QStringLiteral("0049"));
    ASSERT_FALSE(bicB.isEmpty());
    const QStringList esperat = {
        QStringLiteral("4|225.50"),
        DonaBICDeBanc(QStringLiteral("2100")),  // the paying account's BIC, from its IBAN
        // Two positive receipts of one supplier and date: two credits.
        QStringLiteral("100.00|%1|CAIXESBBXXX|%2|%3").arg(kIbanA, nom4, T("S/F F-10 15-01-26")),
        QStringLiteral("50.50|%1|CAIXESBBXXX|%2|%3").arg(kIbanA, nom4, T("S/F F-11 15-01-26")),
        // A credit note on the date: one net credit; the blank BIC from the IBAN.
        QStringLiteral("50.00|%1|%2|%3|%4").arg(kIbanB, bicB, nom5, T("S/F F-12 15-01-26, S/F F-13 15-01-26")),
        // The advance: the supplier's account, its own text.
        QStringLiteral("25.00|%1|CAIXESBBXXX|%2|ANTICIPO MAYO").arg(kIbanA, nom4),
    };
    EXPECT_EQ(LlegeixAmbElementTree(fitxer).join(u'\n').toStdString(), esperat.join(u'\n').toStdString());
    EXPECT_EQ(r.NumTransferencies(), 4);
    EXPECT_EQ(r.Total(), TextAMonedaAmbPunt(QStringLiteral("225.5")));
    // The advance's reference: supplier and line; the suffix "1" goes as "001".
    const tZ72Sepa_Credit* anticip = r.Norma34->GetDeutor(0)->GetCredit(3);
    EXPECT_EQ(anticip->fNumFacturaZelvo, 403);
    EXPECT_EQ(anticip->fDataFacturaZelvo, kV3);
    EXPECT_EQ(r.Norma34->Sufix, QStringLiteral("001"));
    // The supplier and date whose receipts cancel out is told, not dropped silently.
    ASSERT_EQ(r.Exclosos.size(), 1);
    EXPECT_EQ(r.Exclosos[0].Proveidor, 5);
    EXPECT_EQ(r.Exclosos[0].Venciment, kV4);
    EXPECT_TRUE(r.Exclosos[0].Suma.isZero());
    // Writing changes no receipt.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREC WHERE R_IMP_PAG = 0 AND R_REM_BCO = '0101'").toInt(), 6);
    EXPECT_EQ(Fitxers(carpeta.path()), QStringList{QStringLiteral("PAGOS.XML")});
}

// The credits of a supplier and date, by the receipts of the remittance and the supplier's total.
TEST(PagamentsSepaAgrupacio, CreditsPerSupplierAndDate)
{
    auto fila = [](int prov, int dia, const char* import, const char* suma) {
        tKDFilaPagament f;
        f.Proveidor = prov;
        f.Venciment = QDate(2026, 4, dia);
        f.Import = TextAMonedaAmbPunt(QString::fromLatin1(import));
        f.SumaAcumulada = TextAMonedaAmbPunt(QString::fromLatin1(suma));
        return f;
    };
    struct Cas {
        const char* nom;
        QList<tKDFilaPagament> files;
        const char* credits;  // "rows:amount" per credit
        int exclosos;
    };
    const Cas casos[] = {
        {"positive receipts stay one credit each", {fila(1, 1, "10", "30"), fila(1, 1, "20", "30")}, "0:10.00 1:20.00", 0},
        {"a credit note nets the supplier's date", {fila(1, 1, "10", "5"), fila(1, 1, "-5", "5"), fila(2, 1, "7", "7")},
         "0,1:5.00 2:7.00", 0},
        {"a net sum of zero is left out and told", {fila(1, 1, "10", "0"), fila(1, 1, "-10", "0")}, "", 1},
        {"a credit note of another remittance cancels", {fila(1, 2, "10", "-1")}, "", 1},
        {"the other remittance's total is positive: no netting here", {fila(1, 2, "10", "4")}, "0:10.00", 0},
        {"a netted sum below zero with a positive total elsewhere", {fila(1, 3, "5", "50"), fila(1, 3, "-8", "50")}, "", 1},
        // Supplier 12 date 1 and supplier 1 date 21 never meet, whatever their numbers add up to.
        {"suppliers and dates never mix", {fila(12, 1, "-3", "4"), fila(1, 21, "9", "9"), fila(12, 1, "7", "4")},
         "0,2:4.00 1:9.00", 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QList<tKDGrupPagamentExclos> exclosos;
        QStringList credits;
        for (const tKDCreditPagament& k : AgrupaPagaments(c.files, exclosos)) {
            QStringList files;
            for (int i : k.Files)
                files << QString::number(i);
            credits << files.join(u',') + u':' + ImportSepa(k.Import);
        }
        EXPECT_EQ(credits.join(u' ').toStdString(), c.credits);
        EXPECT_EQ(exclosos.size(), c.exclosos);
    }
}

TEST_P(PagamentsSepa, FailuresLeaveNoFile)
{
    Remesa();
    const QString fitxer = carpeta.filePath(QStringLiteral("PAGOS.XML"));
    {
        SCOPED_TRACE("a reading error half-way");
        OnLlegintFilaRemesaPagaments = [](int fila) {
            if (fila == 2)
                throw Exception(QStringLiteral("lost connection"));
        };
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
        OnLlegintFilaRemesaPagaments = {};
        EXPECT_EQ(r.IdError, IdPagamentsErrorLectura);
        EXPECT_EQ(r.Norma34, nullptr);
        EXPECT_FALSE(GravaFitxerRemesaPagaments(r, fitxer));
    }
    {
        SCOPED_TRACE("a remittance without transfers");
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres("9999"));
        ASSERT_EQ(r.IdError, 0);
        EXPECT_EQ(r.NumTransferencies(), 0);
        EXPECT_FALSE(GravaFitxerRemesaPagaments(r, fitxer));
        EXPECT_EQ(r.IdError, IdPagamentsSenseTransferencies);
    }
    {
        SCOPED_TRACE("a folder that does not exist");
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
        ASSERT_EQ(r.IdError, 0);
        EXPECT_FALSE(GravaFitxerRemesaPagaments(r, carpeta.filePath(QStringLiteral("missing/PAGOS.XML"))));
        EXPECT_EQ(r.IdError, IdPagamentsFitxerNoCreat);
    }
    {
        SCOPED_TRACE("a paying account outside the schema");
        tKDParametresPagamentsSepa p = Parametres();
        p.IBAN = QStringLiteral("21000418450200051332");
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(p);
        ASSERT_EQ(r.IdError, 0);
        EXPECT_FALSE(GravaFitxerRemesaPagaments(r, fitxer));
    }
    {
        SCOPED_TRACE("the company's tax id blank");
        Executa("UPDATE KDINI SET I_NIF_IMP=''");
        context.RefrescaValorsTaulaINI();
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
        EXPECT_EQ(r.IdError, IdPagamentsSenseNifEmpresa);
        EXPECT_EQ(r.Norma34, nullptr);
    }
    EXPECT_TRUE(Fitxers(carpeta.path()).isEmpty());
}

// Each supplier and due date of the remittance with its unpaid total of the date in any remittance
// or none, through the statement as each engine runs it, with the index of the amounts named, not
// named, and missing from the company (the file then still comes out, with the same credits).
TEST_P(PagamentsSepa, TheSumsAreEachSupplierAndDatesUnpaidReceiptsWhereverTheyLie)
{
    struct Cas {
        const char* remesa;
        int proveidor;
        QDate venciment;
        const char* import;
        const char* pagat;
    };
    const Cas rebuts[] = {
        {"0101", 4, kV1, "100", "0"}, {"0101", 4, kV1, "50.5", "0"},
        {"0202", 4, kV1, "60", "0"},      // another remittance counts
        {"", 4, kV1, "7.25", "0"},        // and so does a receipt of none
        {"0101", 4, kV1, "40", "40"},     // a paid one does not
        {"0202", 4, kV1, "1000", "1000"},
        {"0101", 5, kV2, "80", "0"},  {"0101", 5, kV2, "-30", "0"},
        {"0101", 5, kV4, "20", "0"},  {"0202", 5, kV4, "-20", "0"},  // zero
        {"0101", 4, kV3, "10", "0"},  {"0202", 4, kV3, "-25", "0"},  // below zero
        {"0202", 4, kV2, "500", "0"},     // the supplier's date outside the remittance: no sum
        {"0101", 5, kV1, "70", "70"},     // only paid in the remittance: no sum
        {"0101", 4, QDate(), "15", "0"},  // no due date: a sum of nothing
        {"0202", 4, QDate(), "5", "0"},
    };
    int numero = 100;
    for (const Cas& c : rebuts)
        Rebut("A", ++numero, 1, c.proveidor, c.import, kIbanA, "CAIXESBBXXX", c.venciment, c.remesa, c.pagat);
    const QStringList esperat = {
        QStringLiteral("4|-|null"),           QStringLiteral("4|2026-04-01|217.75"), QStringLiteral("4|2026-05-01|-15.00"),
        QStringLiteral("5|2026-04-15|50.00"), QStringLiteral("5|2026-06-01|0.00"),
    };
    auto sumes = [this](bool ambIndex) {
        dal::Query q(Empresa(), SQLSumesRemesaPagaments(Empresa().engine(), ambIndex));
        QStringList r;
        if (!q.SetParam(QStringLiteral("pRemesa"), QStringLiteral("0101")) || !q.Open())
            return QStringList{q.LastError().message};
        for (; !q.Eof(); q.Next()) {
            const QDate v = q.Value(1).typeId() == QMetaType::QDateTime ? q.Value(1).toDateTime().date() : q.Value(1).toDate();
            r << QString::number(q.Value(0).toInt()) + u'|' + (v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("-")) +
                     u'|' + (q.Value(2).isNull() ? QStringLiteral("null") : ImportSepa(VariantAMoneda(q.Value(2))));
        }
        q.Close();
        Empresa().Commit();
        r.sort();
        return r;
    };
    // What the file makes of them: the credits' amounts and the groups left out.
    auto fitxer = []() {
        tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
        if (r.IdError != 0)
            return r.Error;
        QStringList t;
        for (int i = 0; i < r.Norma34->GetDeutor(0)->CreditCount(); ++i)
            t << ImportSepa(r.Norma34->GetDeutor(0)->GetCredit(i)->Import);
        for (const tKDGrupPagamentExclos& x : r.Exclosos)
            t << QStringLiteral("out %1 %2 %3").arg(x.Proveidor).arg(x.Venciment.toString(Qt::ISODate), ImportSepa(x.Suma));
        return t.join(u' ');
    };
    EXPECT_EQ(sumes(true), esperat);
    EXPECT_EQ(sumes(false), esperat);
    const QString credits = fitxer();
    EXPECT_EQ(credits.toStdString(), "100.00 50.50 50.00 out 4  0.00 out 4 2026-05-01 -15.00 out 5 2026-06-01 0.00");
    Executa(EsFirebird() ? QStringLiteral("DROP INDEX IDX_KDREC_PRO_VEN_IMP")
                         : QStringLiteral("DROP INDEX IDX_KDREC_PRO_VEN_IMP ON KDREC"));
    EXPECT_EQ(sumes(false), esperat) << "without the index";
    if (!EsFirebird()) {
        EXPECT_NE(sumes(true), esperat) << "MariaDB refuses an index named but missing";
    }
    EXPECT_EQ(fitxer().toStdString(), credits.toStdString()) << "without the index";
}

TEST_P(PagamentsSepa, FaultyAccountsAreListedForReview)
{
    Rebut("A", 1, 1, 4, "10", QStringLiteral("ES9121000418450200051333"), "", kV1);
    Rebut("A", 2, 1, 5, "20", kIbanB, "", kV1);
    tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    EXPECT_FALSE(r.ComptesCorrectes);
    ASSERT_NE(r.Connexio, nullptr);
    dal::Query q(r.Connexio->Connection(), QStringLiteral("SELECT R_IBAN FROM KDTEM"));
    ASSERT_TRUE(q.Open());
    QStringList ibans;
    for (; !q.Eof(); q.Next())
        ibans << q.Value(0).toString().trimmed();
    EXPECT_EQ(ibans, QStringList{QStringLiteral("ES9121000418450200051333")});
}

// A remittance of many suppliers and dates, accounts repeated across suppliers and receipts,
// accounts written in lower case or with blanks, a foreign one without BIC and one with a wrong
// check digit: the file, with and without the blocks' counts, is byte for byte the one kept under
// tests/data/sepa (the schema accepts it), and the faulty account is listed for review.
TEST_P(PagamentsSepa, AMixedRemittanceGivesTheStoredFileByteForByte)
{
    const QString ibanFr = QStringLiteral("fr14 2004 1010 0505 0001 3m02 606");
    const QString ibanMalament = QStringLiteral("ES9121000418450200051333");
    Proveidor(6, "Fromagerie <Dupont>", "", "FR40303265045", ibanFr, "");
    Proveidor(7, "Pescados Ñandú", "Pescados Ñandú S.A. de las Rías Baixas", "A58818501",
              ibanMalament, "BSCHESMM");
    Proveidor(8, "Bodega Filial", "", "B22222222", kIbanA, "caixesbbxxx");  // the account of supplier 4
    struct Cas {
        const char* serie;
        int numero, linia, proveidor;
        const char* import;
        QString iban;
        const char* bic;
        QDate venc;
        const char* remesa;
    };
    const QDate kV5(2026, 12, 31);
    const Cas rebuts[] = {
        {"A", 20, 1, 4, "100", kIbanA, "CAIXESBBXXX", kV1, "0101"},
        {"A", 20, 2, 4, "100.005", kIbanA, "CAIXESBBXXX", kV2, "0101"},  // half a cent rounds up
        {"B", 21, 1, 4, "12.34", kIbanB, "", kV1, "0101"},                  // another account for one receipt
        {"A", 22, 1, 5, "80", kIbanB, "", kV2, "0101"},                     // netted with its credit note
        {"A", 23, 1, 5, "-30", kIbanB, "", kV2, "0101"},
        {"A", 24, 1, 5, "9.99", kIbanB, "", kV3, "0101"},
        {"C", 25, 1, 6, "1500", ibanFr, "", kV1, "0101"},
        {"C", 26, 1, 6, "0.01", ibanFr, "", kV5, "0101"},
        {"A", 27, 1, 7, "250", ibanMalament, "BSCHESMM", kV3, "0101"},
        {"A", 28, 1, 8, "75.5", kIbanA, "caixesbbxxx", kV1, "0101"},
        {"A", 29, 1, 8, "24.5", kIbanA, "caixesbbxxx", kV4, "0101"},
        {"A", 30, 1, 8, "-24.5", kIbanA, "caixesbbxxx", kV4, "0202"},   // cancels the date elsewhere
        {"A", 31, 1, 4, "1000", kIbanA, "CAIXESBBXXX", kV5, "0202"},    // another remittance only
    };
    for (const Cas& c : rebuts)
        Rebut(c.serie, c.numero, c.linia, c.proveidor, c.import, c.iban, c.bic, c.venc, c.remesa);
    Rebut("*", 0, 4, 7, "60", QStringLiteral("ANTICIPO <JUNIO> & CIA"), "", kV4);
    tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    ASSERT_NE(r.Norma34, nullptr);
    EXPECT_EQ(r.NumTransferencies(), 10);
    ASSERT_EQ(r.Exclosos.size(), 1);
    EXPECT_EQ(r.Exclosos[0].Proveidor, 8);

    // The faulty account: one row per credit that carries it, nothing for the others.
    EXPECT_FALSE(r.ComptesCorrectes);
    ASSERT_NE(r.Connexio, nullptr);
    {
        dal::Query q(r.Connexio->Connection(),
                     QStringLiteral("SELECT C_NUMERO, P_EMPRESA, R_RECIBO, R_IBAN, R_BIC, R_IDENTIF, R_SERIE, R_NUM_FAC, R_LINEA FROM KDTEM"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QStringList filesKdtem;
        for (; !q.Eof(); q.Next()) {
            QStringList v;
            for (int i = 0; i < q.FieldCount(); ++i)
                v << q.Value(i).toString().trimmed();
            filesKdtem << v.join(u'|');
        }
        const QStringList esperat = {
            QStringLiteral("7|Pescados Ñandú|A      27|ES9121000418450200051333||P|A|27|1"),
            QStringLiteral("7|Pescados Ñandú|*     704/4|ES9121000418450200051333||P|*|704|4"),
        };
        EXPECT_EQ(filesKdtem.join(u'\n').toStdString(), esperat.join(u'\n').toStdString());
    }

    const QDateTime ara(QDate(2026, 3, 10), QTime(9, 30, 15));
    for (bool sepa2017 : {false, true}) {
        SCOPED_TRACE(sepa2017 ? "without the blocks' counts" : "with the blocks' counts");
        QByteArray xml;
        QString error;
        ASSERT_TRUE(r.Norma34->OmpleStreamXML(xml, &error, ara, sepa2017)) << error.toStdString();
        const QString nom = sepa2017 ? QStringLiteral("sepa/PagamentsRemesaMixta2017.xml") : QStringLiteral("sepa/PagamentsRemesaMixta.xml");
        QFile f(testsupport::DataFile(QStringLiteral("tests/data/") + nom));
        const QByteArray esperat = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (xml != esperat) {
            QFile fet(QDir::temp().filePath(QFileInfo(nom).fileName()));
            if (fet.open(QIODevice::WriteOnly))
                fet.write(xml);
            ADD_FAILURE() << "the file differs from " << f.fileName().toStdString() << ": written to "
                          << fet.fileName().toStdString();
        }
        if (PotValidar()) {
            EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.001.001.03.xsd")), QString());
        }
    }

    // An account outside the schema's pattern refuses the whole file, naming the first credit
    // that carries it.
    Rebut("A", 32, 1, 8, "5", QStringLiteral("21000813610123456789"), "", kV3);
    Rebut("A", 33, 1, 5, "5", QStringLiteral("ES00 12"), "", kV3);
    tKDRemesaPagaments m = ConstrueixRemesaPagaments(Parametres());
    ASSERT_EQ(m.IdError, 0) << m.Error.toStdString();
    QByteArray xml = "old";
    QString error;
    EXPECT_FALSE(m.Norma34->OmpleStreamXML(xml, &error, ara, false));
    EXPECT_TRUE(xml.isEmpty());
    EXPECT_EQ(error.toStdString(),
              "No se puede generar el fichero: el IBAN de 8 Bodega Filial no es válido: 21000813610123456789.");
}

// Suppliers are read apart from their receipts, a number of them at a time: with more suppliers
// than one reading takes, in an order unlike their numbers', every credit carries its own
// supplier's name, tax id and (for an advance) account.
TEST_P(PagamentsSepa, EveryCreditCarriesItsOwnSuppliersData)
{
    const int n = 230;
    for (int i = 0; i < n; ++i) {
        const int p = 1000 + (i * 37) % n;  // numbers met out of their order
        Proveidor(p, QStringLiteral("Proveedor %1").arg(p).toUtf8().constData(), "",
                  QStringLiteral("B%1").arg(p, 8, 10, QChar(u'0')).toUtf8().constData(), p % 2 ? kIbanA : kIbanB,
                  p % 2 ? "CAIXESBBXXX" : "");
        if (p % 5 == 0)
            Rebut("*", 0, 1, p, "10", QStringLiteral("ANTICIPO"), "", kV1);
        else
            Rebut("A", 5000 + i, 1, p, "10", p % 2 ? kIbanB : kIbanA, "", kV1);
    }
    tKDRemesaPagaments r = ConstrueixRemesaPagaments(Parametres());
    ASSERT_EQ(r.IdError, 0) << r.Error.toStdString();
    const tZ72Sepa_Deutor* d = r.Norma34->GetDeutor(0);
    ASSERT_EQ(d->CreditCount(), n);
    QSet<int> vistos;
    for (int i = 0; i < n; ++i) {
        const tZ72Sepa_Credit* c = d->GetCredit(i);
        const int p = c->fNumeroDeutorZelvo;
        SCOPED_TRACE(p);
        vistos << p;
        EXPECT_EQ(c->Nom, QStringLiteral("Proveedor %1").arg(p));
        EXPECT_EQ(c->NIF, QStringLiteral("B%1").arg(p, 8, 10, QChar(u'0')));
        const bool bestreta = p % 5 == 0;
        EXPECT_EQ(c->fSerieZelvo, bestreta ? QStringLiteral("*") : QStringLiteral("A"));
        // An advance goes to the supplier's account and BIC, an invoice to the receipt's.
        const QString iban = bestreta ? (p % 2 ? kIbanA : kIbanB) : (p % 2 ? kIbanB : kIbanA);
        EXPECT_EQ(c->IBAN, iban);
        EXPECT_EQ(c->BIC, bestreta && p % 2 ? QStringLiteral("CAIXESBBXXX") : DonaBICDeBanc(iban.mid(4, 4)));
    }
    EXPECT_EQ(vistos.size(), n);
}

TEST(PagamentsSepaConfiguracio, TheSettingsBelongToTheBank)
{
    struct Cas {
        const char* remesa;
        const char* ident;
    };
    for (const Cas& c : {Cas{"0101", "IDDLG_KDPAGR01"}, Cas{"0199", "IDDLG_KDPAGR01"}, Cas{"7", "IDDLG_KDPAGR07"},
                         Cas{" 12 ", "IDDLG_KDPAGR12"}, Cas{"", "IDDLG_KDPAGR00"}}) {
        EXPECT_EQ(IdentificadorConfiguracioRemesaPagaments(QString::fromLatin1(c.remesa)).toStdString(), c.ident);
    }
    for (const char* nom : {"PAGOS", " RECIBO "})
        EXPECT_TRUE(NomFitxerPagamentsValid(QString::fromLatin1(nom))) << nom;
    for (const char* nom : {"", "../X", "A/B", "..\\X", ".OCULTO", "C:X"})
        EXPECT_FALSE(NomFitxerPagamentsValid(QString::fromLatin1(nom))) << nom;
    EXPECT_EQ(DescripcioFacturaProveidor(QStringLiteral("F-7   "), QDate(2026, 1, 5)), QStringLiteral("S/F F-7 05-01-26"));
}

// The remittance text of an invoice: the number without any trailing blank, as a pattern of
// trailing white space takes it off, and the date as the date format "dd-MM-yy" writes it.
TEST(PagamentsSepaConfiguracio, TheInvoiceTextTakesOffTrailingBlanksAsThePatternDoes)
{
    auto perPatro = [](const QString& numero, const QDate& data) {
        QString t = QStringLiteral("S/F ") + QString(numero).remove(QRegularExpression(QStringLiteral("\\s+$"))) + u' ';
        if (data.isValid())
            t += data.toString(QStringLiteral("dd-MM-yy"));
        return t;
    };
    const QStringList numeros = {
        QString(), QStringLiteral("   "), QStringLiteral("F-7"), QStringLiteral("F-7   "), QStringLiteral(" F 7 \t\r\n"),
        QStringLiteral("F-7\v\f"), QStringLiteral("F-7 \nX"), QString::fromUtf8("F-7\u00a0"), QString::fromUtf8("F-7\u00a0  "),
        QString::fromUtf8("F-7 \u0085"), QString::fromUtf8("NÚM-Ñ  "), QString::fromUtf8("\u2003X\u2003 "),
        QString::fromUtf8("X\u3000"), QStringLiteral("F-\x01"),
    };
    const QList<QDate> dates = {QDate(), QDate(2026, 1, 5), QDate(2000, 12, 31), QDate(1999, 2, 28), QDate(2105, 10, 9),
                                QDate(5, 7, 1)};
    for (const QString& n : numeros)
        for (const QDate& d : dates)
            EXPECT_EQ(DescripcioFacturaProveidor(n, d), perPatro(n, d)) << n.toStdString() << " " << d.toString().toStdString();
}

}  // namespace

EMPRESA_PROVA_MOTORS(PagamentsSepa);
