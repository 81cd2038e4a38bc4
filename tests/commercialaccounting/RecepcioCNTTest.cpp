// The receiving side of the accounting transfer: the reader of every version and kind, document
// numbers, the checks of an entry against an accounting company, and the check of a whole file.
// Several fixtures are files laid out by the column tables of the reader (versions 1 to 12);
// others are files written by the transfer's own writer.
#include "ComptabilitatProva.h"
#include "EmpresaProva.h"
#include "TestSupport.h"
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Money M(const char* s) { return Money::fromUnits(qint64(QString::fromLatin1(s).toDouble() * 10000 + (s[0] == '-' ? -0.5 : 0.5))); }

class Fitxers {
public:
    QString Escriu(const QByteArray& parBytes, const char* parNom = "T.TXT")
    {
        const QString nom = fDir.filePath(L(parNom));
        QFile f(nom);
        f.open(QIODevice::WriteOnly);
        f.write(parBytes);
        return nom;
    }
    QTemporaryDir fDir;
};

tZ72ApuntCNT ApuntProva(const char* codi, const char* doc, QDate data, const char* import, qint64 subcompte, const char* dh)
{
    tZ72ApuntCNT a;
    a.L_CODIGO = L(codi);
    a.L_NUM_DOC = L(doc);
    a.L_FECHA = data;
    a.L_DESCRIP = L("Factura A 7 de Peña");
    a.L_IMPORTE = M(import);
    a.L_SUBCNTA = subcompte;
    a.L_DEB_HAB = L(dh);
    return a;
}

// A file of the transfer's writer: entries of lines, each entry one number.
QString EscriuFitxer(const QString& parNom, const QVector<QVector<tZ72ApuntCNT>>& parEntrades, QChar parSep = u',')
{
    tZ72FitxerCNT f(parNom, parSep);
    f.Usuari = L("X");
    for (const auto& entrada : parEntrades) {
        for (const auto& a : entrada)
            f.EscriuApunt(a, true);
        ++f.NumeroAssentamentCorrelatiu;
    }
    f.Tanca();
    return parNom;
}

// The writer's full line read back, both kinds: every field as written.
TEST(LectorCNT, ReadsBackWhatTheWriterWroteInBothKinds)
{
    Fitxers d;
    tZ72ApuntCNT a = ApuntProva("V", "A7", QDate(2019, 3, 15), "-12.5", 43000001, "D");
    a.L_CL_IVA = L("O");
    a.L_TC_IVA = M("21");
    a.L_CONCEPTO = L("Cliente \"uno\"");
    a.L_IDIOMA = 2;
    a.L_NIF = L("B12345678");
    a.L_COD_MUN = L("123");
    a.L_SCTA_BCO = 57200001;
    a.L_FOR_PAGO = L("1234567");
    a.L_DIAPAGOA = 10;
    a.L_DIAPAGOB = 25;
    a.L_FINI_VAC = QDate(2019, 8, 1);
    a.L_REM_BCO = L("12");
    a.L_FECH_ABO = DataMarcaU();
    a.L_NUM_FCO = L("F-99");
    a.L_FECH_FCO = QDate(2019, 3, 1);
    a.L_SII_ASS = L("F1");
    for (const char* nom : {"A.TXT", "A.TXD"}) {
        const QString fitxer = EscriuFitxer(d.fDir.filePath(L(nom)), {{a}});
        tZ72LectorCNT l(fitxer);
        ASSERT_TRUE(l.Obre({})) << nom;
        EXPECT_EQ(l.Versio(), tfver12);
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
        const TApunt& r = l.ApuntLlegit;
        const bool fix = l.Tipus() == tfTexteFix;
        EXPECT_EQ(r.L_CODIGO, L("V"));
        EXPECT_EQ(r.L_NUM_DOC, L("A7      "));
        EXPECT_EQ(r.L_FECHA, QDate(2019, 3, 15));
        EXPECT_EQ(r.L_DESCRIP.trimmed(), L("Factura A 7 de Peña"));
        EXPECT_EQ(r.L_CL_IVA, L("O"));
        EXPECT_EQ(r.L_TC_IVA, M("21"));
        EXPECT_EQ(r.L_IMPORTE, M("-12.5"));
        EXPECT_EQ(r.L_SUBCNTA, 43000001);
        EXPECT_EQ(r.L_DEB_HAB, L("D"));
        EXPECT_EQ(r.L_CONCEPTO.trimmed(), fix ? L("Cliente \"uno\"") : L("Cliente 'uno'"));
        EXPECT_EQ(r.L_IDIOMA, 2);
        EXPECT_EQ(r.L_NIF.trimmed(), L("B12345678"));
        EXPECT_EQ(r.L_COD_MUN.trimmed(), fix ? L("00123") : L("123"));
        EXPECT_EQ(r.L_SCTA_BCO, 57200001);
        EXPECT_EQ(r.L_FOR_PAGO, L("1234567"));
        EXPECT_EQ(r.L_DIAPAGOA, 10);
        EXPECT_EQ(r.L_DIAPAGOB, 25);
        EXPECT_EQ(r.L_FINI_VAC, QDate(2019, 8, 1));
        EXPECT_FALSE(r.L_FFIN_VAC.isValid());
        EXPECT_EQ(r.L_REM_BCO, fix ? L("0012") : L("12"));
        EXPECT_TRUE(EsDataMarcaU(r.L_FECH_ABO));
        EXPECT_EQ(r.L_NUMERO, 1);
        EXPECT_EQ(r.L_NUM_FCO.trimmed(), L("F-99"));
        EXPECT_EQ(r.L_FECH_FCO, QDate(2019, 3, 1));
        EXPECT_EQ(r.L_SII_ASS.trimmed(), L("F1"));
        EXPECT_EQ(r.L_USUARIO.trimmed(), L("X"));
        EXPECT_TRUE(r.DataIllegible.isEmpty());
        EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Final);
    }
}

// Dates in either order; what is no date is never today.
TEST(LectorCNT, DatesInEitherOrder)
{
    tZ72ConfigJX any2019;
    any2019.Oberta = true;
    any2019.IniEjer = QDate(2019, 1, 1);
    any2019.FinEjer = QDate(2019, 12, 31);
    struct {
        const char* text;
        bool ambConfig;
        const char* esperat;
    } casos[] = {
        {"20190315", false, "15/03/2019"}, {"20190315", true, "15/03/2019"},  {"15032019", true, "15/03/2019"},
        {"15032019", false, "15/03/2019"}, {"00000000", true, "01/01/3000"},  {"31022019", true, "01/01/3000"},
        {"31022019", false, "01/01/3000"}, {"20200229", false, "29/02/2020"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalitzaDataFitxer(L(c.text), c.ambConfig ? any2019 : tZ72ConfigJX{}), L(c.esperat)) << c.text;
}

// A fixed version 12 line with its date fields replaced at their columns.
QByteArray LiniaFix12(const QByteArray& parData, const QByteArray& parAbo, const QByteArray& parImport = "          100")
{
    QByteArray l(652, ' ');
    l.replace(0, 9, "VA7      ");
    l.replace(9, 8, parData);
    l.replace(48, 13, parImport);
    l.replace(61, 8, "43000001");
    l.replace(69, 1, "D");
    l.replace(569, 8, parAbo);
    l.replace(577, 6, "     1");
    return l + "\r\n";
}

TEST(LectorCNT, DateFieldsOfAFixedLine)
{
    Fitxers d;
    struct {
        QByteArray data, abo;
        QDate fecha, abono;
        const char* illegible;
    } casos[] = {
        {"20190315", "       1", QDate(2019, 3, 15), DataMarcaU(), ""},
        {"20190315", "20190301", QDate(2019, 3, 15), QDate(2019, 3, 1), ""},
        {"20190315", "        ", QDate(2019, 3, 15), QDate(2019, 3, 15), ""},
        {"        ", "        ", QDate(), QDate(), ""},
        {"00000000", "        ", QDate(), QDate(), "L_FECHA"},
        {"31022019", "        ", QDate(), QDate(), "L_FECHA"},
        {"20190315", "20191345", QDate(2019, 3, 15), QDate(), "L_FECH_ABO"},
    };
    for (const auto& c : casos) {
        tZ72LectorCNT l(d.Escriu("VER012\r\n" + LiniaFix12(c.data, c.abo)));
        ASSERT_TRUE(l.Obre({}));
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << c.data.constData();
        EXPECT_EQ(l.ApuntLlegit.L_FECHA, c.fecha) << c.data.constData();
        EXPECT_EQ(l.ApuntLlegit.L_FECH_ABO, c.abono) << c.abo.constData();
        EXPECT_EQ(l.ApuntLlegit.DataIllegible, L(c.illegible)) << c.data.constData();
    }
}

// Files without a version line: the version from the first line's length or field count.
TEST(LectorCNT, VersionOfHeaderlessFiles)
{
    Fitxers d;
    auto fix = [](int cr) { return QByteArray(cr, 'X').replace(0, 1, "V") + "\r\n"; };
    auto delimitat = [](int camps) {
        QByteArray l;
        for (int i = 0; i < camps; ++i)
            l += (i ? ",\"" : "\"") + QByteArray("1") + "\"";
        return l + "\r\n";
    };
    struct {
        QByteArray bytes;
        TVerFitxer versio;
    } casos[] = {
        {fix(78), tfVer1},         {fix(343), tfVer4},         {fix(600), tfVerErroni},       {fix(518), tfVer9},
        {delimitat(12), tfVer1},   {delimitat(28), tfVer4},    {delimitat(30), tfVerErroni},  {delimitat(34), tfVer9},
        {"VER007\r\n", tfVer7},    {"\"VER010\"\r\n", tfver10}, {"VER013\r\n", tfVerErroni},  {"", tfVerErroni},
    };
    for (const auto& c : casos) {
        tZ72LectorCNT l(d.Escriu(c.bytes));
        l.Obre({});
        EXPECT_EQ(l.Versio(), c.versio) << c.bytes.left(12).constData() << " " << c.bytes.size();
    }
}

TEST(LectorCNT, FieldsOfADelimitedLine)
{
    Fitxers d;
    tZ72LectorCNT l(d.Escriu("\"VER012\"\r\n\"ABC\",   ,-12.5,\"7\"\r\n\"x\"", "C.TXD"));
    ASSERT_TRUE(l.Obre({}));
    EXPECT_EQ(l.LlegeixCamp(0, 2), L("AB"));
    EXPECT_EQ(l.LlegeixCamp(0, 5), L("0"));
    EXPECT_EQ(l.LlegeixCamp(3, 13), L("-12,5"));
    EXPECT_EQ(l.LlegeixCamp(1, 6), L("7"));
    EXPECT_EQ(l.LlegeixCamp(0, 1), L("\r"));
    EXPECT_EQ(l.LlegeixCamp(0, 1), L("x"));
    EXPECT_EQ(l.LlegeixCamp(0, 1), QString(QChar(0x1A)));
}

// A delimited version 1 line, its fields in version 1's order.
QByteArray LiniaDelimitada1(const char* num, const char* import, const char* resta = "")
{
    return QByteArray("\"V\",\"A7\",\"20190315\",\"Pe\xA4" "a\",\" \",\"0\",\"") + import + "\",\"43000001\",\"D\",\"" + num
         + "\",\"z\",\"X\"" + resta + "\r\n";
}

// Old files in the OEM code page; a Ctrl-Z ends the data; a refused line is an error naming it.
TEST(LectorCNT, DelimitedLinesEndsAndRefusals)
{
    Fitxers d;
    {
        tZ72LectorCNT l(d.Escriu(LiniaDelimitada1("1", "100") + "\x1A" + LiniaDelimitada1("2", "5"), "V1.TXD"));
        ASSERT_TRUE(l.Obre({}));
        EXPECT_EQ(l.Versio(), tfVer1);
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
        EXPECT_EQ(l.ApuntLlegit.L_DESCRIP, L("Peña"));  // 0xA4 of the OEM code page
        EXPECT_EQ(l.ApuntLlegit.L_IMPORTE, M("100"));
        EXPECT_EQ(l.ApuntLlegit.L_NUMERO, 1);
        EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Final);
    }
    struct {
        QByteArray segona;
        QChar separador;
        const char* motiu;  // empty: read
        const char* import;
    } casos[] = {
        {LiniaDelimitada1("2", "12,5"), u',', "", "12.5"},
        {LiniaDelimitada1("2", "12.5"), u',', "", "12.5"},
        {LiniaDelimitada1("2", "12,5"), u'.', "no se puede leer", ""},
        {LiniaDelimitada1("2", "1.234,5"), u',', "no se puede leer", ""},
        {LiniaDelimitada1("2", "12345678901234"), u',', "pasa de 13", ""},
        {LiniaDelimitada1("2", "7", ",\"de mas\""), u',', "más campos", ""},
        {"\"V\",\"A7\"\r\n", u',', "faltan campos", ""},
    };
    for (const auto& c : casos) {
        tZ72LectorCNT l(d.Escriu(LiniaDelimitada1("1", "5") + c.segona + LiniaDelimitada1("3", "5"), "R.TXD"), c.separador);
        ASSERT_TRUE(l.Obre({}));
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
        if (*c.motiu) {
            EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Error) << c.segona.constData();
            EXPECT_TRUE(l.MissatgeError.startsWith(L("Línea 2"))) << l.MissatgeError.toStdString();
            EXPECT_TRUE(l.MissatgeError.contains(L(c.motiu))) << l.MissatgeError.toStdString();
        } else {
            ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
            EXPECT_EQ(l.ApuntLlegit.L_IMPORTE, M(c.import));
            EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit);
        }
    }
}

// An extra field of 10 characters: 664-byte fixed records, one more delimited field; an
// incomplete last record is an error, not a silent end.
TEST(LectorCNT, ExtraFieldsAndIncompleteLastLine)
{
    Fitxers d;
    QByteArray linia = LiniaFix12("20190315", "        ");
    linia.insert(652, "  MAT-001 ");
    ASSERT_EQ(linia.size(), 664);
    tZ72LectorCNT fix(d.Escriu("VER012\r\n;MATRIX C10 X\r\n" + linia + linia.left(300)));
    ASSERT_TRUE(fix.Obre({}));
    EXPECT_EQ(fix.CampsExtra(), QStringList{L("MATRIX\x01" "C10\x01X")});
    ASSERT_EQ(fix.LlegeixApunt(), tZ72LectorCNT::Llegit) << fix.MissatgeError.toStdString();
    EXPECT_EQ(fix.ApuntLlegit.L_EXTRA, QStringList{L("MAT-001")});
    EXPECT_EQ(fix.ApuntLlegit.L_SUBCNTA, 43000001);
    EXPECT_EQ(fix.LlegeixApunt(), tZ72LectorCNT::Error);
    EXPECT_TRUE(fix.MissatgeError.contains(L("incompleta"))) << fix.MissatgeError.toStdString();

    // Declared extras that make a record longer than the reader's 4,096 bytes: refused, named.
    tZ72LectorCNT llarg(d.Escriu("VER012\r\n;NOTA C3500\r\n" + QByteArray(4200, ' '), "L.TXT"));
    ASSERT_TRUE(llarg.Obre({}));
    EXPECT_EQ(llarg.LlegeixApunt(), tZ72LectorCNT::Error);
    EXPECT_TRUE(llarg.MissatgeError.contains(L("4.096"))) << llarg.MissatgeError.toStdString();

    Fitxers d2;
    tZ72ApuntCNT a = ApuntProva("V", "A7", QDate(2019, 3, 15), "100", 43000001, "D");
    const QString fitxer = EscriuFitxer(d2.fDir.filePath(L("E.TXD")), {{a}});
    QFile f(fitxer);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    bytes.insert(10, ";MATRIX C10\r\n");
    bytes.insert(bytes.size() - 2, ",\" MAT-002 \"");
    tZ72LectorCNT del(d2.Escriu(bytes, "E2.TXD"));
    ASSERT_TRUE(del.Obre({}));
    ASSERT_EQ(del.LlegeixApunt(), tZ72LectorCNT::Llegit) << del.MissatgeError.toStdString();
    EXPECT_EQ(del.ApuntLlegit.L_EXTRA, QStringList{L("MAT-002")});
}

TEST(RecepcioCNT, DocumentNumbersAndPaymentCodes)
{
    struct {
        const char *in, *out;
    } norm[] = {{"A123", " A   123"}, {"-B45", "-B    45"}, {"77", "      77"}, {"+A7", "+A     7"}, {"", "        "}};
    for (const auto& c : norm)
        EXPECT_EQ(NormalitzaNumDocument(L(c.in)), L(c.out)) << c.in;

    struct {
        const char *tipus, *num;
        bool valid;
    } docs[] = {{"V", "A123", true},  {"V", "A0123", false}, {"V", "V123", false}, {"V", "A", true},
                {"V", "A12 3", false}, {"B", "-A", false},   {"B", "-A5", true},   {" ", "12", true},
                {" ", "-", false},    {"V", "1234567", false}, {"C", "A1+2", false}, {" ", "_5", false}};
    for (const auto& c : docs)
        EXPECT_EQ(EsNumDocumentValid(L(c.tipus), L(c.num)), c.valid) << c.tipus << c.num;

    struct {
        const char* codi;
        bool valid;
    } formes[] = {{"1234567", true}, {"0000000", true}, {"0000001", false}, {"0001234", false},
                  {"12345", false},  {"12 4567", false}, {"", true},          {"AB", false}};
    for (const auto& c : formes)
        EXPECT_EQ(EsCodiFormaPagamentValid(L(c.codi)), c.valid) << c.codi;

    struct {
        int a, b, dia, mes, any, dia2, mes2, any2;
    } dies[] = {{10, 25, 26, 12, 2018, 10, 1, 2019}, {10, 25, 12, 5, 2018, 25, 5, 2018},
                {10, 25, 5, 5, 2018, 10, 5, 2018},   {0, 25, 5, 5, 2018, 5, 5, 2018}};
    for (const auto& c : dies) {
        int dia = c.dia, mes = c.mes, any = c.any;
        MouADiaPagament(c.a, c.b, dia, mes, any);
        EXPECT_EQ(QDate(any, mes, dia), QDate(c.any2, c.mes2, c.dia2)) << c.dia;
    }
}

// The checks and the whole file, against an accounting company of the test DDL on every engine.
class RecepcioBD : public empresaprova::EmpresaProva {
protected:
    void CreaJX(QDate parInici)
    {
        jx.Close();
        const QString e = empresaprova::CreaEmpresaComptabilitat(context, L("2019"), L("0009"), parInici, jx);
        ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    }
    void TearDown() override
    {
        jx.Close();
        context.EsborraBDEmpresa(L("JX"), L("2019"), L("0009"));
        EmpresaProva::TearDown();
    }
    TApunt Linia(const char* codi, const char* doc, QDate data, const char* import, qint64 subcompte, const char* dh)
    {
        TApunt a;
        a.L_CODIGO = L(codi);
        a.L_NUM_DOC = L(doc).leftJustified(8, u' ');
        a.L_FECHA = data;
        a.L_FECH_ABO = data;
        a.L_IMPORTE = M(import);
        a.L_SUBCNTA = subcompte;
        a.L_DEB_HAB = L(dh);
        return a;
    }
    int Comprova(const QVector<TApunt>& parLinies, bool* parRemesa = nullptr, const char* parExercici = "2019")
    {
        bool remesa = false;
        const int codi = ComprovaAssentament(L(parExercici), remesa, parLinies, LlegeixConfigJX(jx), jx, tfver12);
        if (parRemesa)
            *parRemesa = remesa;
        return codi;
    }
    dal::Connection jx;
};

TEST_P(RecepcioBD, ChecksOfAnEntry)
{
    CreaJX(QDate(2019, 1, 1));
    const QDate marc(2019, 3, 10);
    auto parell = [&](const char* codi, const char* doc, QDate data, const char* d, const char* h) {
        return QVector<TApunt>{Linia(codi, doc, data, d, 43000001, "D"), Linia(codi, doc, data, h, 70000000, "H")};
    };
    EXPECT_EQ(Comprova(parell("V", "A123", marc, "100", "99.99")), 1);
    EXPECT_EQ(Comprova(parell("V", "A123", marc, "100", "100")), 0);
    EXPECT_EQ(Comprova(parell("V", "A123", QDate(2020, 1, 1), "100", "100")), 4);
    EXPECT_EQ(Comprova(parell("V", "A123", QDate(), "100", "100")), 7);
    struct {
        const char *codi, *doc;
        int esperat;
    } docs[] = {{"V", "A123", 0}, {"V", "A0123", 5}, {"V", "V123", 5}, {"V", "A", 0},  {"V", "7", 3},
                {"V", "A12 3", 5}, {"V", "-A5", 5},  {"B", "-A", 5},   {"B", "-A5", 0}, {"C", "45", 0}};
    for (const auto& c : docs)
        EXPECT_EQ(Comprova(parell(c.codi, c.doc, marc, "100", "100")), c.esperat) << c.codi << c.doc;

    QVector<TApunt> e = parell("V", "A1", marc, "100", "100");
    e[1].L_SUBCNTA = 7000000;
    EXPECT_EQ(Comprova(e), 8);
    e = parell("V", "A1", marc, "100", "100");
    e[0].L_CL_IVA = L("Z");
    EXPECT_EQ(Comprova(e), 9);
    e = parell("V", "A1", marc, "100", "100");
    e[1].L_DEB_HAB = L("X");
    EXPECT_EQ(Comprova(e), 10);
    e[1].L_DEB_HAB = L("H");
    e[0].DataIllegible = L("L_FECHA");
    EXPECT_EQ(Comprova(e), 7);

    // Payment data: only on a customer or supplier line of an invoice, with a bank of group 5.
    struct {
        const char* codi;
        qint64 subcompte, banc;
        const char* forma;
        int diaA, esperat;
    } pagament[] = {{"V", 43000001, 57200001, "1234567", 10, 0}, {"V", 52300001, 57200001, "", 0, 0},
                    {"V", 17300001, 57200001, "", 0, 0},         {"V", 70000000, 57200001, "", 0, 11},
                    {"B", 43000001, 57200001, "", 0, 11},        {"V", 43000001, 0, "1234567", 0, 12},
                    {"V", 43000001, 62600000, "", 0, 12},        {"V", 43000001, 57200001, "0000001", 0, 13},
                    {"V", 43000001, 57200001, "", 32, 14}};
    for (const auto& c : pagament) {
        e = parell(c.codi, "A1", marc, "100", "100");
        e[0].L_SUBCNTA = c.subcompte;
        e[0].L_SCTA_BCO = c.banc;
        e[0].L_FOR_PAGO = L(c.forma);
        e[0].L_DIAPAGOA = c.diaA;
        EXPECT_EQ(Comprova(e), c.esperat) << c.codi << " " << c.subcompte << " " << c.banc << " " << c.forma;
    }

    // Closed months.
    for (const char* bloqueig : {"T", "S"}) {
        jx.ExecSQL(L("UPDATE JXINI SET I_BLOQ_M3 = :b"), {{L("b"), L(bloqueig)}});
        jx.Commit();
        const bool tot = QByteArray(bloqueig) == "T";
        EXPECT_EQ(Comprova(parell("V", "A1", marc, "100", "100")), tot ? 15 : 16) << bloqueig;
        EXPECT_EQ(Comprova(parell("C", "A1", marc, "100", "100")), tot ? 15 : 16) << bloqueig;
        EXPECT_EQ(Comprova(parell("B", "A1", marc, "100", "100")), tot ? 15 : 0) << bloqueig;
        EXPECT_EQ(Comprova(parell("V", "A1", QDate(2019, 4, 1), "100", "100")), 0) << bloqueig;
    }

    // A blank-kind entry whose number exists is refused.
    ASSERT_TRUE(jx.ExecSQL(L("INSERT INTO JXASS (A_CODIGO, A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN, A_FECHA, A_LINEA, "
                             "A_IMPORTE, A_SUBCNTA, A_DEB_HAB) VALUES (' ', 'Z', '0', '', 12, :f, 1, 100, 43000001, 'D')"),
                           {{L("f"), QDate(2019, 2, 1)}}))
        << jx.LastError().message.toStdString();
    jx.Commit();
    EXPECT_EQ(Comprova(parell(" ", "12", QDate(2019, 4, 1), "100", "100")), 6);
    EXPECT_EQ(Comprova(parell(" ", "13", QDate(2019, 4, 1), "100", "100")), 0);
    EXPECT_EQ(DonaNumDocumentNou(L(" "), L(" "), LlegeixConfigJX(jx), jx, QDate(2019, 4, 1)), L("  ") + L("    13").right(6));
}

TEST_P(RecepcioBD, FiscalYearEdgesAndPreviousYearRemittance)
{
    CreaJX(QDate(2019, 1, 1));
    const auto parell = [&](const char* codi, QDate data, const char* d, const char* h) {
        return QVector<TApunt>{Linia(codi, "A1", data, d, 43000001, "D"), Linia(codi, "A1", data, h, 57200001, "H")};
    };
    EXPECT_EQ(Comprova(parell("V", QDate(2020, 1, 1), "100", "100")), 4);

    // A remittance of the previous year: its dates pass, its balance does not.
    QVector<TApunt> remesa = parell("B", QDate(2020, 2, 1), "100", "100");
    for (TApunt& a : remesa) {
        a.L_REM_BCO = L("0012");
        a.L_FECH_ABO = QDate(2019, 12, 20);
    }
    bool flag = false;
    EXPECT_EQ(Comprova(remesa, &flag), 0);
    EXPECT_TRUE(flag);
    remesa[1].L_IMPORTE = M("99.99");
    EXPECT_EQ(Comprova(remesa, &flag), 1);
    EXPECT_TRUE(flag);

    // A fiscal year from 1 July: the next year's dates wait for the other reception (17, not
    // listed); dates two years away are refused.
    CreaJX(QDate(2019, 7, 1));
    EXPECT_EQ(Comprova(parell("V", QDate(2020, 7, 1), "100", "100"), nullptr, "2020"), 17);
    EXPECT_EQ(Comprova(parell("V", QDate(2019, 6, 30), "100", "100"), nullptr, "2019"), 17);
    EXPECT_EQ(Comprova(parell("V", QDate(2021, 7, 1), "100", "100"), nullptr, "2020"), 4);
    // Inside the working year's window, but two accounting years away: listed, never lost.
    EXPECT_EQ(Comprova(parell("V", QDate(2021, 8, 1), "100", "100"), nullptr, "2021"), 4);
    EXPECT_EQ(Comprova(parell("V", QDate(2019, 8, 1), "100", "100"), nullptr, "2019"), 0);
}

// A whole file: the rejected entries listed with their lines, the accepted ones counted; a
// refused line ends the check with an error naming it.
TEST_P(RecepcioBD, WholeFileAgainstTheAccountingCompany)
{
    CreaJX(QDate(2019, 1, 1));
    Fitxers d;
    const QDate marc(2019, 3, 10);
    const auto entrada = [&](const char* doc, const char* h, QDate data) {
        return QVector<tZ72ApuntCNT>{ApuntProva("V", doc, data, "100", 43000001, "D"), ApuntProva("V", doc, data, h, 70000000, "H")};
    };
    for (const char* nom : {"F.TXT", "F.TXD"}) {
        const QString fitxer = EscriuFitxer(d.fDir.filePath(L(nom)),
                                            {entrada("A1", "100", marc), entrada("A2", "99.99", marc),
                                             entrada("A3", "100", QDate(2020, 5, 1)), entrada("A4", "100", marc)});
        const tZ72ResultatRecepcio r = ComprovaFitxerCNT(fitxer, L("2019"), jx);
        EXPECT_FALSE(r.Ok) << nom;
        EXPECT_TRUE(r.Missatge.isEmpty()) << r.Missatge.toStdString();
        EXPECT_EQ(r.Assentaments, 4);
        EXPECT_EQ(r.Acceptats, 2);
        ASSERT_EQ(r.Errors.size(), 4);
        EXPECT_EQ(r.Errors[0].ERROR, 1);
        EXPECT_EQ(r.Errors[0].CONTADOR, 1);
        EXPECT_EQ(r.Errors[1].A_IMPORTE, M("99.99"));
        EXPECT_EQ(r.Errors[2].ERROR, 4);
        EXPECT_EQ(r.Errors[3].CONTADOR, 2);
        EXPECT_EQ(r.Errors[2].A_NUM_DOC.trimmed(), L("A3"));
        EXPECT_FALSE(TextErrorCNT(r.Errors[2].ERROR).isEmpty());
    }
    EXPECT_TRUE(TextErrorCNT(0).isEmpty());
    EXPECT_TRUE(TextErrorCNT(17).isEmpty());

    // Good throughout; then a line refused mid-file.
    const QString bo = EscriuFitxer(d.fDir.filePath(L("B.TXD")), {entrada("A1", "100", marc), entrada("A2", "100", marc)});
    EXPECT_TRUE(ComprovaFitxerCNT(bo, L("2019"), jx).Ok);
    QFile f(bo);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    const qsizetype segona = bytes.indexOf("\r\n", bytes.indexOf("\r\n", 10) + 2);
    bytes.insert(segona, ",\"de mas\"");
    const tZ72ResultatRecepcio r = ComprovaFitxerCNT(d.Escriu(bytes, "M.TXD"), L("2019"), jx);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Missatge.contains(L("Línea 2"))) << r.Missatge.toStdString();

    // A missing, an unreadable and a cancelled file.
    EXPECT_TRUE(ComprovaFitxerCNT(d.fDir.filePath(L("NO.TXT")), L("2019"), jx).Missatge.contains(L("NO.TXT")));
    EXPECT_FALSE(ComprovaFitxerCNT(d.Escriu("hola\r\n", "H.TXT"), L("2019"), jx).Missatge.isEmpty());
    const tZ72ResultatRecepcio c = ComprovaFitxerCNT(bo, L("2019"), jx, [](int) { return true; });
    EXPECT_FALSE(c.Ok);
    EXPECT_EQ(c.Assentaments, 0);
}

// Files another hand broke are never called sound: a hostile extra-field width, a sub-account
// too wide for its field (which would fall on the existing customer 43000000), a letter in a
// sub-account or an entry number. Each is refused with a message; the texts' receiving columns are
// read as characters on every engine.
TEST_P(RecepcioBD, HostileFilesAreNeverCalledSound)
{
    CreaJX(QDate(2019, 1, 1));
    Fitxers d;
    const QDate marc(2019, 3, 10);
    const QVector<tZ72ApuntCNT> entrada{ApuntProva("V", "A1", marc, "100", 43000001, "D"), ApuntProva("V", "A1", marc, "100", 70000000, "H")};
    const auto bytes = [&](const char* nom) {
        QFile f(EscriuFitxer(d.fDir.filePath(L(nom)), {entrada}));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray fix = bytes("F.TXT"), del = bytes("F.TXD");
    ASSERT_TRUE(ComprovaFitxerCNT(d.Escriu(fix, "BO.TXT"), L("2019"), jx).Ok);
    ASSERT_TRUE(ComprovaFitxerCNT(d.Escriu(del, "BO.TXD"), L("2019"), jx).Ok);
    const qsizetype segona = 8 + LongitudLiniaFixa + 2;  // the second line of the fixed file
    struct {
        const char* nom;
        QByteArray fitxer;
        const char* nomFitxer;
    } casos[] = {
        {"a negative extra width", QByteArray(fix).insert(8, ";CAMPO C-5000\r\n"), "E1.TXT"},
        {"two widths past any line", QByteArray(fix).insert(8, ";A C2000000000;B C2000000000\r\n"), "E2.TXT"},
        {"the same, delimited", QByteArray(del).insert(10, ";CAMPO C-5000\r\n"), "E3.TXD"},
        {"a sub-account wider than its field", QByteArray(del).replace("\"70000000\"", "\"4300000012345\""), "S1.TXD"},
        {"a letter in a sub-account", QByteArray(fix).replace(segona + 61, 8, "43A00001"), "S2.TXT"},
        {"a letter in an entry number", QByteArray(fix).replace(segona + 577, 6, "  12A4"), "N1.TXT"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QString fitxer = d.Escriu(c.fitxer, c.nomFitxer);
        const tZ72ResultatRecepcio r = ComprovaFitxerCNT(fitxer, L("2019"), jx);
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.Missatge.isEmpty());
        TZ72CNCNF receptor(jx, marc, L("REC"));
        const tZ72ResultatComptabilitzacio p = receptor.ProcessaFitxer(L("2019"), fitxer);
        EXPECT_FALSE(p.Ok);
        EXPECT_EQ(p.Comptabilitzats, 0);
        EXPECT_FALSE(p.Missatge.isEmpty());
    }
    dal::Query q(jx, L("SELECT COUNT(*) FROM JXASS"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 0);
    q.Close();

    const QHash<QString, int> mides = MidesTextosComptabilitat(jx);
    EXPECT_EQ(mides.value(L("L_DESCRIP")), 25);
    EXPECT_EQ(mides.value(L("L_CONCEPTO")), 40);
    EXPECT_EQ(mides.value(L("L_E_MAIL")), 60);
    EXPECT_EQ(mides.value(L("L_USUARIO")), 10);
}

// The tables of the test DDL: the same columns on both engines, as each engine reads them back
// (isql-fb -x on an embedded database, SHOW CREATE TABLE on MariaDB).
TEST_P(RecepcioBD, TestDDLIsTheSameOnBothEngines)
{
    const auto columnes = [](const QStringList& sentencies) {
        QMap<QString, QStringList> t;
        for (const QString& s : sentencies) {
            if (!s.startsWith(L("CREATE TABLE")))
                continue;
            const QString taula = s.section(u' ', 2, 2);
            for (const QString& linia : s.split(u'\n').mid(1)) {
                const QString nom = linia.trimmed().section(u' ', 0, 0);
                if (!nom.isEmpty() && nom != L("PRIMARY") && nom != L(")"))
                    t[taula] << nom;
            }
        }
        return t;
    };
    const QMap<QString, QStringList> fb = columnes(empresaprova::SentenciesTaulesComptabilitat(false));
    ASSERT_EQ(fb.keys(), (QStringList{L("JXASA"), L("JXASC"), L("JXASS"), L("JXINI"), L("JXSBC"), L("JXVEC"), L("JXVEV")}));
    EXPECT_EQ(fb, columnes(empresaprova::SentenciesTaulesComptabilitat(true)));

    CreaJX(QDate(2019, 1, 1));
    if (GetParam() == empresaprova::Motor::FirebirdServidor)
        return;  // the embedded database file stands for Firebird
    QString extret;
    for (auto it = fb.cbegin(); it != fb.cend(); ++it) {
        QString text;
        if (EsMySQL()) {
            dal::Query q(jx, L("SHOW CREATE TABLE ") + it.key());
            ASSERT_TRUE(q.Open()) << q.LastError().toString().toStdString();
            text = q.Value(1).toString();
        } else {
            if (extret.isEmpty()) {
                jx.Close();
                QStringList fitxers;
                for (QDirIterator d(root.path(), {L("JX_2019_0009.GDB")}, QDir::Files, QDirIterator::Subdirectories); d.hasNext();)
                    fitxers << d.next();
                ASSERT_EQ(fitxers.size(), 1);
                extret = testsupport::RunProgram(L("isql-fb"), {L("-x"), L("-user"), L("SYSDBA"), fitxers.first()});
            }
            text = extret.section(L("CREATE TABLE ") + it.key() + u' ', 1, 1).section(L("CREATE TABLE"), 0, 0);
        }
        for (const QString& c : it.value())
            EXPECT_TRUE(text.contains(c)) << it.key().toStdString() << "." << c.toStdString() << "\n" << text.toStdString();
    }
}

EMPRESA_PROVA_MOTORS(RecepcioBD);

}  // namespace
