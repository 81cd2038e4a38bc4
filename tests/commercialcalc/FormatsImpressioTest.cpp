// Print formats of document groups on a company of each engine: master formats from an archive
// made with zip (with and without a description text), user formats in DOCUMENTOS, the user's
// choice per group, the composed choices of report lists, and the first and last invoice dates.
#include "EmpresaProva.h"
#include "KD.Defs.FormatsImpressio.h"
#include "Z72.Util.Hooks.h"

#include <QDir>
#include <QFile>
#include <QHash>

using empresaprova::EmpresaProva;

namespace {

// Lists, reads and chooses print formats, which come either from a zip of masters or from rows of
// DOCUMENTOS. The fixture gives each test its own archive, program codes and descriptions, and the
// tests then store a choice in the USUARIOS row "X" and ask for the resulting report name, printer
// and tray. A stored choice begins with M for a master or F for a user format, and the rest names
// the group and the format. Changes made to USUARIOS by SQL have to be followed by
// fOmpleValorsTaulaUSU before the context is asked. The last test stands apart and looks for the
// extreme invoice dates of a series.
class Textos : public TextSource {
public:
    explicit Textos(QHash<int, QString> t) : fTextos(std::move(t)) {}
    // An id that is not in the hash gives an empty text, which is how master 04 comes to have no
    // description.
    QString LlegeixTextiHint(int id) const override { return fTextos.value(id); }

private:
    QHash<int, QString> fTextos;
};

class FormatsImpressio : public EmpresaProva {
protected:
    // The base must run first: the lines below use the glob, the root folder and the context that
    // it prepares.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        glob->SetPrograma2(U("KD"));
        glob->SetPrograma2B(U("VQ"));
        // Receipts 01 and 02 for this program ("V"), 03 for another program only; 04 has no text.
        SetTextSource(0, std::make_shared<Textos>(QHash<int, QString>{
                             {11015, U("01VKX Recibo normal")},
                             {11016, U("02VKX Recibo con domiciliación")},
                             {11017, U("03K   Recibo de otro programa")},
                         }));
        const QString dir = QDir(InstallRootTest()).filePath(U("masters"));
        QDir().mkpath(dir);
        // The names cover an extension in capitals, a master of another group (KDPARX) and a file
        // that is no format at all.
        for (const char* nom : {"KDCBIR01.docifr", "KDCBIR02.DOCIFR", "KDCBIR03.docifr", "KDCBIR04.docifr",
                                "KDPARX01.docifr", "notes.txt"}) {
            // The file is closed at the end of each turn of the loop, so its content is on disk
            // before it is copied and zipped.
            QFile f(QDir(dir).filePath(U(nom)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Each file contains its own name, so a test can tell which entry was really read.
            f.write(QByteArray("contingut ") + nom);
        }
        QDir().mkpath(QDir(dir).filePath(U("sub")));
        // A well-formed master name inside a subfolder: it goes into the archive but must neither
        // be listed nor be readable as KDCBIR09.
        QFile::copy(QDir(dir).filePath(U("KDCBIR01.docifr")), QDir(dir).filePath(U("sub/KDCBIR09.docifr")));
        int codi = -1;
        // The shell changes into the folder first so that entries are stored as "KDCBIR01.docifr"
        // and "sub/KDCBIR09.docifr", without the path of the temporary folder.
        testsupport::RunProgram(U("sh"), {U("-c"), U("cd '") + dir + U("' && zip -q -r '") + RutaArxiuMasters() + U("' .")}, &codi);
        ASSERT_EQ(codi, 0);
    }
    void TearDown() override
    {
        // The text source is set through a free function and not in the fixture, so it is taken
        // away here to keep these texts out of later tests.
        SetTextSource(0, nullptr);
        EmpresaProva::TearDown();
    }
    QString InstallRootTest() const { return root.path(); }
    void ExecutaComu(const QString& sql)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(sql, {})) << sql.toStdString();
    }
    // The report lists' own common database (the formats users made).
    void ExecutaLlistats(const QString& sql)
    {
        ASSERT_NE(context.ConnexioComuLlistats(), nullptr);
        ASSERT_TRUE(context.ConnexioComuLlistats()->Connected());
        ASSERT_TRUE(context.ConnexioComuLlistats()->ExecSQL(sql, {})) << sql.toStdString();
    }
    // Stores one choice for user X and reloads the user's values. The column name has to be put
    // into the SQL text, since names can't be bound, but the value is bound and may hold quotes.
    void FormatUsuari(const char* camp, const char* valor)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET %1=:v WHERE U_CODIGO='X'").arg(U(camp)),
                                                   {{U("v"), U(valor)}}));
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(U("X")));
    }
};

}  // namespace

TEST_P(FormatsImpressio, MastersFromTheArchiveAndUserFormats)
{
    // Names come back without their extension, whatever its case, and only those with the asked
    // prefix.
    EXPECT_EQ(NomsFormatsArxiu(RutaArxiuMasters(), U("KDCBIR")),
              (QStringList{U("KDCBIR01"), U("KDCBIR02"), U("KDCBIR03"), U("KDCBIR04")}));  // not sub/KDCBIR09
    QByteArray contingut;
    // The lower-case name must find the entry written in capitals, and the content proves that it
    // is that one.
    ASSERT_TRUE(LlegeixFormatArxiu(RutaArxiuMasters(), U("kdcbir02"), contingut));
    EXPECT_EQ(contingut, QByteArray("contingut KDCBIR02.DOCIFR"));
    EXPECT_FALSE(LlegeixFormatArxiu(RutaArxiuMasters(), U("KDCBIR09"), contingut));
    EXPECT_FALSE(LlegeixFormatArxiu(RutaArxiuMasters(), U("../KDCBIR01"), contingut));

    QStringList noms, codis;
    // Only 01 and 02 remain: 03 is for another program and 04 has no text. The name is "Master "
    // plus the text after its first column, and the code is M plus the file name without "KD", so
    // KDCBIR01 becomes MCBIR01.
    LlistaFormatsMaster(noms, codis, U("KDCBIR"));
    EXPECT_EQ(noms, (QStringList{U("Master Recibo normal"), U("Master Recibo con domiciliación")}));
    EXPECT_EQ(codis, (QStringList{U("MCBIR01"), U("MCBIR02")}));

    ExecutaLlistats(U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES ('KD_FMT_CBIR', 'Mi recibo')"));
    ExecutaLlistats(U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES ('KD_FMT_PARX', 'Mi pagare')"));
    // An underscore matches any single character in an SQL LIKE, so this group would pass a plain
    // pattern 'KD_FMT_%'. It must stay out of the lists.
    ExecutaLlistats(U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES ('KDXFMTXCBIR', 'No es formato')"));
    QStringList cache;
    noms.clear();
    codis.clear();
    LlistaFormatsGrup(noms, codis, U("KDCBIR"), cache, &context);
    // The masters are those of the asked group, but the user formats of the PARX group are listed
    // too; ComposaNomFormat below leaves them out.
    EXPECT_EQ(codis, (QStringList{U("MCBIR01"), U("MCBIR02"), U("FCBIRMi recibo"), U("FPARXMi pagare")}));
    EXPECT_EQ(noms.mid(2), (QStringList{U("Mi recibo"), U("Mi pagare")}));

    // The choices of the receipt group: its own formats, the user's choice from "U_FMTCBRR".
    FormatUsuari("U_FMTCBRR", "FCBIRMi recibo");
    QString n, c, opcions;
    // Starts at a value that is no position in the list, so the 2 expected below must have been
    // written by the call.
    int triat = -2;
    ComposaNomFormat(U("KDCBIR"), n, c, triat, opcions, &context, false, true);
    EXPECT_EQ(n, U("Master Recibo normal$Master Recibo con domiciliación$Mi recibo"));
    EXPECT_EQ(c, U("MCBIR01$MCBIR02$FCBIRMi recibo"));
    // Positions count from zero: two masters come first, so "Mi recibo" is number 2.
    EXPECT_EQ(triat, 2);
    // Choices are separated by "#", and each pairs a condition on the item index with a report
    // name and its flags. The indexes must follow the order of the names in n, or the user would
    // pick one format and print another.
    EXPECT_EQ(opcions, U("(Formato.ItemIndex=0)$KDCBIR01{SinPreview}{NoRectificable}{NoMembrete}{NoPautado}{NoIdioma}#"
                         "(Formato.ItemIndex=1)$KDCBIR02{SinPreview}{NoRectificable}{NoMembrete}{NoPautado}{NoIdioma}#"
                         "(Formato.ItemIndex=2)$CBIRMi recibo{SinPreview}{NoRectificable}{NoMembrete}{NoPautado}"
                         "{NoIdioma}"));
}

TEST_P(FormatsImpressio, TheUsersChoiceBecomesAReportName)
{
    ExecutaLlistats(U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE) VALUES ('KD_FMT_CBRR', 'Mi recibo')"));
    // The stored value and the report name it must give. A user format is confirmed against
    // DOCUMENTOS, and the caller's default is used when its row can't be found.
    const struct {
        const char* valor;
        const char* nom;
    } casos[] = {
        {"", "DEFECTE"},                       // no choice
        {"MCBIR02", "KDCBIR02"},               // a master: the archive entry
        {"mCBIR01", "KDCBIR01"},
        {"FCBRRMi recibo", "KD_FMT_CBRRMi recibo"},  // a user format
        {"FCBRRBorrado", "DEFECTE"},           // its row is gone
        {"FCBRR' OR '1'='1", "DEFECTE"},       // typed text stays a value
    };
    for (const auto& cas : casos) {
        FormatUsuari("U_FMTCBRR", cas.valor);
        ExecutaComu(U("UPDATE USUARIOS SET U_FCBRR_I=3, U_FCBRR_B=2 WHERE U_CODIGO='X'"));
        // FormatUsuari reloaded the user before the printer and tray were updated, so a second
        // reload is needed for the 3 and the 2 to be seen.
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(U("X")));
        QString nom;
        int impressora = 0, safata = 0;
        BuscaFormatDocument(&context, U("U_FMTCBRR"), U("DEFECTE"), nom, U("U_FCBRR_I"), impressora, U("U_FCBRR_B"),
                            safata);
        EXPECT_EQ(nom.toStdString(), cas.nom) << cas.valor;
        EXPECT_EQ(impressora, 3);
        EXPECT_EQ(safata, 2);
    }
    ExecutaComu(U("UPDATE USUARIOS SET U_FCBRR_I=7 WHERE U_CODIGO='X'"));
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(U("X")));
    QString nom;
    int impressora = 0, safata = 0;
    BuscaFormatDocument(&context, U("U_FMTCBRR"), U("D"), nom, U("U_FCBRR_I"), impressora, QString(), safata);
    // A stored printer 7 comes back as 1, while the 3 in the loop above was kept.
    EXPECT_EQ(impressora, 1);

    // Here F is dropped in either case and the end is trimmed, without the "KD_FMT_" that
    // BuscaFormatDocument puts in front. M becomes "KD", and a code with neither letter is
    // returned unchanged.
    const struct {
        const char *codi, *nom;
    } codis[] = {{"FCBIRMi recibo ", "CBIRMi recibo"}, {"fX", "X"}, {"MCBIR01", "KDCBIR01"}, {"ZZZ", "ZZZ"}};
    for (const auto& c : codis) {
        QString n;
        DonaNomInformeFormat(U(c.codi), n);
        EXPECT_EQ(n, U(c.nom)) << c.codi;
    }
    QString g;
    // The receipt group keeps its choice under another key, CBRR and not CBIR, and the result is
    // in capitals. KDPARX shows a group that is its own key.
    DonaGrupClauUsuari(U("kdcbir"), g);
    EXPECT_EQ(g, U("KDCBRR"));
    DonaGrupClauUsuari(U("KDPARX"), g);
    EXPECT_EQ(g, U("KDPARX"));
}

TEST_P(FormatsImpressio, FirstAndLastInvoiceDatesOfASeries)
{
    CreaVenedorZero();
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) VALUES (7,0,0)"));
    Executa(U("INSERT INTO KDPRO (P_NUMERO) VALUES (4)"));
    // The channel decides the owner: "C" gets customer 7 and a null supplier, "P" gets supplier 4
    // and a null customer. Both rows were inserted beforehand.
    const auto factura = [&](const char* canal, const char* serie, int n, QDate d) {
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NUM_PRO) VALUES "
                  "(:c,:s,:n,:d,:cli,:pro)"),
                {{"c", canal}, {"s", serie}, {"n", n}, {"d", d}, {"cli", canal[0] == 'C' ? QVariant(7) : QVariant()},
                 {"pro", canal[0] == 'P' ? QVariant(4) : QVariant()}});
    };
    factura("C", "A", 1, QDate(2026, 2, 3));
    factura("C", "A", 2, QDate(2026, 5, 9));
    factura("P", "A", 1, QDate(2026, 1, 20));
    factura("P", "A", 2, QDate(2026, 3, 1));
    // Earlier than every invoice of series A, so it would turn up as the first customer date if
    // the series were not respected.
    factura("C", "B", 1, QDate(2026, 1, 1));
    // Modes 1 and 2 give the first and last supplier dates, 3 and 4 the first and last customer
    // dates. Series A exists in both channels, so mixing them would change the result.
    EXPECT_EQ(DonaDataFacturaExtrem(U("A"), 1, &context), QDate(2026, 1, 20));
    EXPECT_EQ(DonaDataFacturaExtrem(U("A"), 2, &context), QDate(2026, 3, 1));
    EXPECT_EQ(DonaDataFacturaExtrem(U("A"), 3, &context), QDate(2026, 2, 3));
    EXPECT_EQ(DonaDataFacturaExtrem(U("A"), 4, &context), QDate(2026, 5, 9));
    // No invoices, or a series typed with a quote: the user's working date.
    const QDate treball = glob->DataUsuari().date();
    EXPECT_EQ(DonaDataFacturaExtrem(U("Z"), 3, &context), treball);
    // Put unquoted into the SQL, this text would match every series and give 9 May; as a bound
    // value it matches none.
    EXPECT_EQ(DonaDataFacturaExtrem(U("A') OR ('1'='1"), 4, &context), treball);
}

EMPRESA_PROVA_MOTORS(FormatsImpressio);
