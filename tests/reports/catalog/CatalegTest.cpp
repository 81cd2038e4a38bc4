// The report catalogue without windows: row labels and group codes, questions found in a user condition and
// the filter built from the answers (run for real on every engine), the grids built from the stored documents
// for two users, and creating, renaming and deleting stored lists with their rights.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.FinestresDef.LlistatsProgramables.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Llistats.Documents.h"

#include "TestSupport.h"
#include "Z72.Core.Glob.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

using empresaprova::EmpresaProva;

// Both tables hold C_NUMERO so that a bare field name is ambiguous, and the accumulation table
// comes first so that picking the first match gives the wrong table. The types matter as well: the
// character field C_EMPRESA is compared with LIKE in the filter tests, the numeric C_NUMERO with
// =, >= and <=. KDPRO and NO_ESTA are left undefined, and the marker and filter tests rely on
// that.
tZ72DefTaules TaulesProva()
{
    tZ72DefTaules t(2);
    t[0].Nom = QStringLiteral("KDACUCLI");  // an accumulation table holding the same field is never chosen
    t[0].DefCamps.Add(QStringLiteral("C_NUMERO"), tNumeric, tcNormal, 6, 0, d_Total);
    t[1].Nom = QStringLiteral("KDCLI");
    t[1].DefCamps.Add(QStringLiteral("C_NUMERO"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    t[1].DefCamps.Add(QStringLiteral("C_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    return t;
}

// The index is zero-based while the labels start at 1: index 0 gives "1", index 8 gives "9", index
// 9 moves on to "A" and index 11 gives "C".
TEST(ReportCatalogue, FixedRowsAreLabelledOneToNineThenLetters)
{
    QStringList etiquetes;
    for (int i = 0; i < 12; ++i)
        etiquetes << EtiquetaLlistaFixa(i);
    EXPECT_EQ(etiquetes.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,A,B,C"));
    // The row text is the label, a space and the caption, so index 10 gives "B" in front of
    // "Etiquetas".
    EXPECT_EQ(TextLlistaFixa(10, QStringLiteral("Etiquetas")), QStringLiteral("B Etiquetas"));
}

// The code is the class name without its leading T and trailing F, with a KD prefix replaced by
// the first product code: TKDCLLGF gives KDCLLG for KD and YFCLLG for YF. Other prefixes stay as
// they are, as in VQCLFX and Z72ACCU. The variants are then listed from the general code to the
// most specific one.
TEST(ReportCatalogue, GroupCodesOfFixedReportsAndTheirProductVariants)
{
    struct Cas {
        const char* classe;
        const char* programa2;
        const char* programa2B;
        const char* variants;
    };
    // KDCLLG has one variant more under PW than under VQ, because PW also takes in the VQ code. A
    // code that does not start with KD has only itself as a variant, whatever the second product
    // code is.
    const Cas casos[] = {
        {"TKDCLLGF", "KD", "VQ", "KDCLLG,VQCLLG"},
        {"TKDCLLGF", "KD", "PW", "KDCLLG,VQCLLG,PWCLLG"},
        {"TKDCLLGF", "YF", "YF", "YFCLLG"},
        {"TVQCLFXF", "KD", "VQ", "VQCLFX"},
        {"TZ72ACCUF", "KD", "KD", "Z72ACCU"},
    };
    for (const Cas& c : casos) {
        const QString codi = CodiGrupLlistaFixa(QString::fromLatin1(c.classe), QString::fromLatin1(c.programa2));
        EXPECT_EQ(VariantsCodiGrup(codi, QString::fromLatin1(c.programa2B)).join(u','), QString::fromLatin1(c.variants))
            << c.classe << " " << c.programa2B;
    }
    // A user list's code joins the product, "_PROG_", the type letter and the group. The
    // stored-document tests below write and look up their rows under codes of this form.
    EXPECT_EQ(CodiGrupProgramable(QStringLiteral("KD"), u'L', QStringLiteral("CLI")), QStringLiteral("KD_PROG_LCLI"));
}

// Positions are zero-based and inclusive, and they span the table, the field and the marker signs.
// In "KDCLI.C_EMPRESA?" the prefix takes 0 to 5, the field 6 to 14 and the question mark 15, hence
// the pair 0 and 15. Names come back in upper case however they were typed.
TEST(ReportCatalogue, MarkersOfAUserCondition)
{
    const tZ72DefTaules taules = TaulesProva();
    struct Cas {
        const char* condicio;
        int n;
        // When this is false the remaining expected values are placeholders, as the loop skips
        // them.
        bool trobada;
        tZ72LISRDefProgramablesUsuari_TipusPregunta tipus;
        const char* taula;
        const char* camp;
        int ini, fi;
    };
    // A table written in the condition is kept even if it is not defined, as with KDPRO. A bare
    // field that is in no defined table keeps its name and gets an empty table. The filter builder
    // has to cope with both.
    const Cas casos[] = {
        {"KDCLI.C_EMPRESA?", 1, true, tZ72PROGtp_Igual, "KDCLI", "C_EMPRESA", 0, 15},
        {"c_numero??", 1, true, tZ72PROGtp_DesdeHasta, "KDCLI", "C_NUMERO", 0, 9},  // table from the context, not KDACUCLI
        {"(X=1) AND c_empresa? AND C_NUMERO??", 2, true, tZ72PROGtp_DesdeHasta, "KDCLI", "C_NUMERO", 25, 34},
        {"C_EMPRESA? AND C_NUMERO??", 3, true, tZ72PROGtp_Igual, "", "", 24, 24},  // "??" counts twice
        {"??", 1, true, tZ72PROGtp_FilaColumnaInicialEtiquetes, "", "", 0, 1},
        {"A ?! B", 1, true, tZ72PROGtp_NumeroEtiquetes, "", "", 2, 3},
        {"A !? B", 1, true, tZ72PROGtp_NumeroCopies, "", "", 2, 3},
        {"Texto_Libre#", 1, true, tZ72PROGtp_PreguntaUsuari, "", "TEXTO_LIBRE", 0, 11},
        {"KDPRO.P_NUMERO?", 1, true, tZ72PROGtp_Igual, "KDPRO", "P_NUMERO", 0, 14},
        {"NO_ESTA?", 1, true, tZ72PROGtp_Igual, "", "NO_ESTA", 0, 7},
        {"sin marcadores", 1, false, tZ72PROGtp_Igual, "", "", 0, 0},
        {"C_EMPRESA?", 2, false, tZ72PROGtp_Igual, "", "", 0, 0},
    };
    for (const Cas& c : casos) {
        tZ72PreguntaCondicions q;
        const bool trobada = BuscaPreguntaCondicions(&taules, QString::fromLatin1(c.condicio), c.n, q);
        // Stops the test on a mismatch, so the fields of q are never compared after a search that
        // went differently than expected.
        ASSERT_EQ(trobada, c.trobada) << c.condicio;
        if (!trobada)
            continue;
        EXPECT_EQ(q.Tipus, c.tipus) << c.condicio;
        EXPECT_EQ(q.Taula, QString::fromLatin1(c.taula)) << c.condicio;
        EXPECT_EQ(q.Camp, QString::fromLatin1(c.camp)) << c.condicio;
        EXPECT_EQ(q.PosIni, c.ini) << c.condicio;
        EXPECT_EQ(q.PosFi, c.fi) << c.condicio;
    }
}

// The expression holds the bracketed names of the answers, not their values. The values go in
// later, when AdaptaSQLSegonsOpcions works on the whole query with the same options.
TEST(ReportCatalogue, FilterOfTheAnswers)
{
    const tZ72DefTaules taules = TaulesProva();
    // Stores each answer under the name _PREGUSUn_ for its number n. A number left out of the list
    // stands for a question without an answer.
    const auto respostes = [](std::initializer_list<std::pair<int, QVariant>> r) {
        tZ72Opcions o;
        for (const auto& [n, v] : r)
            o.fPosaValorOpcio(QStringLiteral("_PREGUSU%1_").arg(n), v);
        return o;
    };
    struct Cas {
        const char* condicio;
        tZ72Opcions respostes;
        const char* expressio;
    };
    // An unanswered question, or one answered with an empty text, becomes 1=1 so that the ANDs and
    // parentheses around it stay valid SQL. A range drops just the missing bound: with answers 1
    // and 3 the lower bound is number 2, which is absent, so only C_NUMERO<=[_PREGUSU3_] is left.
    const Cas casos[] = {
        // A name and only the upper bound of the number range: answers 1 and 3.
        {"C_EMPRESA? AND C_NUMERO??", respostes({{1, QStringLiteral("Gar")}, {3, 20}}),
         "((C_EMPRESA LIKE [_PREGUSU1_]) AND ((C_NUMERO<=[_PREGUSU3_])))"},
        {"C_EMPRESA? AND C_NUMERO??", respostes({{2, 5}, {3, 20}}),
         "((1=1) AND ((C_NUMERO>=[_PREGUSU2_]) AND (C_NUMERO<=[_PREGUSU3_])))"},
        {"C_EMPRESA? AND C_NUMERO??", respostes({{1, QString()}}), "((1=1) AND (1=1))"},
        {"C_NUMERO?", respostes({{1, 7}}), "((C_NUMERO=[_PREGUSU1_]))"},
        // A field of a table the report does not have asks nothing: the next question is still number 1, as
        // the dialog names it, and the same holds for a range.
        {"KDPRO.P_NUMERO? AND C_NUMERO?", respostes({{1, 1}, {2, 2}}), "((1=1) AND (C_NUMERO=[_PREGUSU1_]))"},
        {"NO_ESTA?? AND C_EMPRESA? AND C_NUMERO?", respostes({{1, QStringLiteral("Gar")}, {2, 2}}),
         "((1=1) AND (C_EMPRESA LIKE [_PREGUSU1_]) AND (C_NUMERO=[_PREGUSU2_]))"},
        {"", respostes({}), "(1=1)"},
        {"??", respostes({{1, QStringLiteral("1")}, {2, QStringLiteral("1")}}), "( (1=1) )"},
    };
    // The text is compared exactly, spaces and parentheses included, so a change in the layout of
    // the expression fails here even when the SQL means the same.
    for (const Cas& c : casos)
        EXPECT_EQ(ConstrueixFiltreProgramable(&taules, QString::fromLatin1(c.condicio), c.respostes).Expressio,
                  QString::fromLatin1(c.expressio))
            << c.condicio;

    // Label position: only answers above 1 become options; free texts become options by name.
    const tZ72FiltreProgramable f = ConstrueixFiltreProgramable(
        &taules, QStringLiteral("?? AND ?! AND !? AND Titulo_Extra# AND SQL#"),
        respostes({{1, QStringLiteral("3")}, {2, QStringLiteral("1")}, {3, QStringLiteral("2")}, {4, QStringLiteral("4")},
                   {5, QStringLiteral("Hola")}, {6, QStringLiteral("DROP TABLE KDCLI")}}));
    EXPECT_EQ(f.Opcions.fBuscaValorOpcio(QStringLiteral("Etiquetas_Primera_Fila")).toInt(), 3);
    // Answer 2 is "1", the position where printing starts anyway, so no option is set for the
    // column.
    EXPECT_FALSE(f.Opcions.ExisteixOpcio(QStringLiteral("Etiquetas_Primera_Columna")));
    // The label and copy counts are optional values, and -1 stands in for a missing one so that
    // the comparison fails instead of reading an empty optional.
    EXPECT_EQ(f.NumeroEtiquetes.value_or(-1), 2);
    EXPECT_EQ(f.NumeroCopies.value_or(-1), 4);
    // The option name is the question's text in upper case, so Titulo_Extra is found as
    // TITULO_EXTRA.
    EXPECT_EQ(f.Opcions.fBuscaValorOpcio(QStringLiteral("TITULO_EXTRA")).toString(), QStringLiteral("Hola"));
    // Answer 6 was given, yet no option called SQL appears. The name is one of those that
    // PrimeraPreguntaUsuariProhibida reports in the next test.
    EXPECT_FALSE(f.Opcions.ExisteixOpcio(QStringLiteral("SQL")));
}

// A non-empty result means the condition must be refused. SQL is matched as a whole name in any
// case, so SQLITE passes. EXPRESION_ counts at the start of a name, so Expresion_Clientes is
// refused and MI_EXPRESION_ passes. Only free-text questions, those marked with #, are of
// interest.
TEST(ReportCatalogue, ForbiddenFreeTextQuestionNames)
{
    for (const char* c : {"SQL#", "x AND Expresion_Clientes#", "_PREGUSU1_#", "sql#"})
        EXPECT_FALSE(PrimeraPreguntaUsuariProhibida(QString::fromLatin1(c)).isEmpty()) << c;
    for (const char* c : {"TITULO#", "C_EMPRESA?", "SQLITE#", "MI_EXPRESION_#"})
        EXPECT_TRUE(PrimeraPreguntaUsuariProhibida(QString::fromLatin1(c)).isEmpty()) << c;
}

// The names come back in upper case, in query order, joined by "$". With the filter placeholder
// inside a subquery, the tables are those of that subquery, because the condition is applied
// there. Without the placeholder, a query that selects from a subquery gives an empty text.
TEST(ReportCatalogue, TablesOfAReportQuery)
{
    // The SUBSTRING case has a FROM inside a function call, which must not be read as the start of
    // a table list. The join case mixes line breaks, double spaces and aliases.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT * FROM KDCLI WHERE [Expresion_Preguntas]", "KDCLI"},
        {"select a.x from kdfac a\r\n left  join kdlin b on (b.x=a.x) join kdcli c on 1=1", "KDFAC$KDLIN$KDCLI"},
        {"SELECT SUBSTRING(C_EMPRESA FROM 1 FOR 3) FROM KDCLI", "KDCLI"},
        {"SELECT * FROM (SELECT C_NUMERO FROM KDCLI WHERE [expresion_preguntas]) T", "KDCLI"},
        {"SELECT * FROM (SELECT C_NUMERO FROM KDCLI) T", ""},
        {"SELECT 1", ""},
    };
    for (const auto& [sql, taules] : casos)
        EXPECT_EQ(DonaTaulesConsulta(QString::fromLatin1(sql)), QString::fromLatin1(taules)) << sql;
}

TEST(ReportCatalogue, EveryBuiltInMasterLoads)
{
    const QByteArray arxiu = ArxiuMastersIntegrat();
    ASSERT_FALSE(arxiu.isEmpty());
    for (const char* nom : {"Z72ACCUS01", "Z72EMPL01", "Z72MembreteMasterLis", "Z72MembreteMasterTxt", "KD_PROG_LCLI",
                            "KD_PROG_TCLI", "KD_PROG_GCLI"}) {
        QByteArray format;
        ASSERT_TRUE(LlegeixEntradaArxiu(arxiu, QString::fromLatin1(nom).toLower() + QStringLiteral(".docifr"), format)) << nom;
        tLLDocument doc;
        tLLErrorLectura e;
        EXPECT_TRUE(LlegeixDocumentLlistat(doc, format, nullptr, true, nullptr, &e)) << nom << ": " << e.Text().toStdString();
        // A format can parse and still hold no report, so at least one is asked for.
        EXPECT_GE(doc.NumInformes(), 1) << nom;
    }
    QByteArray res;
    // The same entry was read above by its plain name. With a directory part in front, the name
    // matches nothing.
    EXPECT_FALSE(LlegeixEntradaArxiu(arxiu, QStringLiteral("../z72accus01.docifr"), res));
}

namespace {

// Writes a zip archive of the given entries (name, bytes) to parFitxer.
void EscriuZip(const QString& parFitxer, const std::vector<std::pair<QString, QByteArray>>& parEntrades)
{
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even when the file exists, so the entries of an
    // earlier call do not stay behind.
    zip_t* z = zip_open(QFile::encodeName(parFitxer).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on and
    // its own checks then fail on the absent or incomplete archive.
    ASSERT_NE(z, nullptr);
    for (const auto& [nom, dades] : parEntrades) {
        // The final 0 tells libzip not to free the buffer, which it does not copy either. The
        // bytes belong to parEntrades and must stay alive until zip_close has read them.
        zip_source_t* font = zip_source_buffer(z, dades.constData(), zip_uint64_t(dades.size()), 0);
        ASSERT_NE(font, nullptr);
        // Once the add succeeds the archive owns the source, so it is not freed here.
        ASSERT_GE(zip_file_add(z, nom.toUtf8().constData(), font, ZIP_FL_OVERWRITE), 0);
    }
    // The entries are compressed and written here, not when they are added. Until this call
    // returns 0 there is no finished file to read.
    ASSERT_EQ(zip_close(z), 0);
}

// A file that cannot be opened gives an empty array, the same as an empty file. The caller sees
// the difference when the ordinary entry cannot be read from it.
QByteArray Llegeix(const QString& parFitxer)
{
    QFile f(parFitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// An archive entry that expands past its size cap (the 60 MB entry of a small archive) or its
// ratio is refused unread, with the entry named; an ordinary one is read.
TEST(ReportCatalogue, AnArchiveEntryPastItsExpandedSizeOrRatioIsRefused)
{
    testsupport::TempInstallRoot root;
    const QString fitxer = root.file(QStringLiteral("bomba.zip"));
    const QByteArray bo = QByteArrayLiteral("object tLLDocument\r\nend\r\n");
    // Long runs of a single byte shrink to almost nothing, which lets a small file hold a very
    // large entry. The big one expands to 60 * 1024 * 1024 = 62914560 bytes, the figure expected
    // in the message below.
    EscriuZip(fitxer, {{QStringLiteral("bo.docifr"), bo},
                       {QStringLiteral("bomba.docifr"), QByteArray(60 * 1024 * 1024, ' ')},
                       {QStringLiteral("ratio.docifr"), QByteArray(1024 * 1024, 'a')}});
    const QByteArray arxiu = Llegeix(fitxer);
    // Makes sure the entries really were compressed. Stored as they are they would take over 61
    // MB, and the ratio check would have nothing to refuse.
    ASSERT_LT(arxiu.size(), 200 * 1024);
    QByteArray contingut;
    QString motiu;
    // The entry is stored as bo.docifr and asked for as BO.docifr: entry names are matched without
    // regard to case.
    EXPECT_TRUE(LlegeixEntradaArxiu(arxiu, QStringLiteral("BO.docifr"), contingut, &motiu));
    EXPECT_EQ(contingut, bo);
    // On success the reason stays empty, so a caller may take a non-empty reason as something to
    // report.
    EXPECT_TRUE(motiu.isEmpty());
    EXPECT_FALSE(LlegeixEntradaArxiu(arxiu, QStringLiteral("bomba.docifr"), contingut, &motiu));
    // contingut still held the bytes of the ordinary entry before this call, so an empty array
    // shows that a refusal clears the output.
    EXPECT_TRUE(contingut.isEmpty());
    EXPECT_TRUE(motiu.contains(QStringLiteral("bomba.docifr ocupa 62914560 bytes"))) << motiu.toStdString();
    EXPECT_FALSE(LlegeixEntradaArxiu(arxiu, QStringLiteral("ratio.docifr"), contingut, &motiu));
    // At 1 MiB this entry is far smaller than the previous one and is refused for how much it
    // expands, with a different message.
    EXPECT_TRUE(motiu.contains(QStringLiteral("ratio.docifr se descomprime"))) << motiu.toStdString();
}

// The installation's archive is found under any case of its name, by every reader; an archive
// holding a bomb is not used, the reader says why and the built-in masters answer.
TEST(ReportCatalogue, TheInstallationsArchiveIsFoundUnderAnyCaseAndABombIsNotUsed)
{
    tZ72GLOBInstancia glob;
    // The archive's file name is this product code followed by lrm.zip, so an empty code would
    // leave nothing meaningful to look for.
    const QString producte = GLOB().Programa2B();
    ASSERT_FALSE(producte.isEmpty());
    // Differs from the built-in master of the same name, so comparing the bytes shows which
    // archive answered.
    const QByteArray propi = QByteArrayLiteral("object tLLDocument\r\n  Copias = 3\r\nend\r\n");
    for (const QString& nom : {producte.toLower() + QStringLiteral("lrm.zip"), producte.toUpper() + QStringLiteral("LRM.ZIP"),
                               producte.toLower() + QStringLiteral("LrM.Zip")}) {
        // Each spelling gets its own root. With a shared one, the archive of the previous round
        // would still be there and the listing at the end would not show a single file.
        testsupport::TempInstallRoot root;
        // Before an archive exists the path falls back to the all lower-case name. After the write
        // below, the same call must return the spelling found on disk.
        EXPECT_EQ(QFileInfo(RutaArxiuMastersProducte()).fileName(), producte.toLower() + QStringLiteral("lrm.zip"));
        EscriuZip(root.file(nom), {{QStringLiteral("z72empl01.docifr"), propi}});
        EXPECT_EQ(RutaArxiuMastersProducte(), root.file(nom)) << nom.toStdString();
        QByteArray format;
        ASSERT_TRUE(DonaLlistatMaster(QStringLiteral("Z72EMPL01"), format)) << nom.toStdString();
        EXPECT_EQ(format, propi) << nom.toStdString();
        // What it lacks comes from the built-in archive; no second archive is written beside it.
        ASSERT_TRUE(DonaLlistatMaster(QStringLiteral("Z72ACCUS01"), format)) << nom.toStdString();
        // Returns true as well when an archive is already there under another spelling, and leaves
        // the folder as it was.
        EXPECT_TRUE(InstallaArxiuMasters());
        EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{nom});
    }
    testsupport::TempInstallRoot root;
    EscriuZip(root.file(producte.toUpper() + QStringLiteral("LRM.ZIP")),
              {{QStringLiteral("z72empl01.docifr"), QByteArray(60 * 1024 * 1024, ' ')}});
    QByteArray format;
    QString motiu;
    // The call succeeds and still fills in the reason: true means a format was delivered, not that
    // the installation's archive was used. Callers that want to warn the user have to look at the
    // reason too.
    ASSERT_TRUE(DonaLlistatMaster(QStringLiteral("Z72EMPL01"), format, &motiu));
    // The size tells the two sources apart, since the installation's entry holds exactly 60 MiB of
    // spaces.
    EXPECT_NE(format.size(), 60 * 1024 * 1024);
    EXPECT_TRUE(motiu.contains(QStringLiteral("No se usa el archivo de formatos"))) << motiu.toStdString();
    EXPECT_TRUE(motiu.contains(producte.toUpper() + QStringLiteral("LRM.ZIP"))) << motiu.toStdString();
}

// No format the program ships asks for extra copies: a print makes the copies the user asks for.
TEST(ReportCatalogue, ShippedFormatsAskForNoExtraCopies)
{
    // Reads the formats from the source tree and not from the built-in archive, so a new .docifr
    // file in that folder is covered without touching the test.
    const QDir formats(testsupport::SourceDir() + QStringLiteral("/data/reports"));
    const QStringList noms = formats.entryList({QStringLiteral("*.docifr")}, QDir::Files);
    // Without this check a wrong folder would give an empty list, the loop would not run and the
    // test would pass having checked nothing.
    ASSERT_FALSE(noms.isEmpty());
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        QFile f(formats.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        tLLDocument doc;
        tLLErrorLectura e;
        ASSERT_TRUE(LlegeixDocumentLlistat(doc, f.readAll(), nullptr, true, nullptr, &e)) << e.Text().toStdString();
        EXPECT_EQ(doc.Copias, 0);
    }
}

// A customer catalogue of 12 fixed reports, one list group and one chart group, as the window would read it.
tZ72CatalegLlistes CatalegDotze()
{
    tZ72CatalegLlistes c;
    for (int i = 0; i < 12; ++i) {
        // The class names run from TKDCLAFXF to TKDCLLFXF, so report 1 has the group code KDCLAFX
        // and report 12 KDCLLFX. Only the last one brings an access code of its own.
        c.Fixes.append({QStringLiteral("TKDCL%1FXF").arg(QChar(u'A' + i)), 17450 + i, 0,
                        i == 11 ? QStringLiteral("U") : QString()});
        // Captions are matched to reports by position, so both lists must grow together.
        c.CaptionsFixes << QStringLiteral("Informe %1").arg(i + 1);
    }
    // The two list groups share the name CLI and differ in the flag, which selects the letter of
    // the group code: false gives KD_PROG_LCLI and true KD_PROG_TCLI. Their captions follow in the
    // same order.
    c.LlistesUsuari = {{QString(), QStringLiteral("CLI"), 17401, false}, {QString(), QStringLiteral("CLI"), 17402, true}};
    c.CaptionsLlistesUsuari = {QStringLiteral("Listados"), QStringLiteral("Textos")};
    c.GraficsUsuari = {{QStringLiteral("CLI"), 17403}};
    c.CaptionsGraficsUsuari = {QStringLiteral("Graficos")};
    return c;
}

// Feeds one catalogue and one set of documents to three users, so that any difference between the
// grids comes from the user alone. No database is involved: the rows are given as if the query had
// already returned them.
TEST(ReportCatalogue, GridsForTwoUsersWithTheirAccessCodes)
{
    const tZ72CatalegLlistes cataleg = CatalegDotze();
    // Documents as the query returns them (ordered by group and name).
    const QList<tZ72DocumentLlistat> docs = {
        {QStringLiteral("KDCLAFX"), QString(), QString(), QStringLiteral("U")},      // format of report 1
        {QStringLiteral("KD_PROG_GCLI"), QStringLiteral("Grafico V de R"), QStringLiteral("V"), QStringLiteral("R")},
        {QStringLiteral("KD_PROG_GXXX"), QStringLiteral("Sin maestro"), QStringLiteral("U"), QStringLiteral("U")},
        {QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Lista R de U"), QStringLiteral("R"), QStringLiteral("U")},
        {QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Lista U de R"), QStringLiteral("U"), QStringLiteral("R")},
        {QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Lista V de U"), QStringLiteral("V"), QStringLiteral("U")},
        {QStringLiteral("KD_PROG_TCLI"), QStringLiteral("Carta"), QStringLiteral("U"), QStringLiteral("U")},
        {QStringLiteral("VQCLBFX"), QString(), QString(), QStringLiteral("U")},      // the product's variant of report 2
        {QStringLiteral("VQCLLFX"), QString(), QString(), QStringLiteral("U")},      // report 12 keeps its "U"
    };
    // Turns a grid into one text, with cells separated by | and rows by line breaks, so a mismatch
    // shows the whole grid at once.
    const auto files = [](const QList<QStringList>& f) {
        QStringList r;
        for (const QStringList& l : f)
            r << l.join(u'|');
        return r.join(u'\n');
    };
    // The fields are the two product codes, the user and whether they are a supervisor. The second
    // code, VQ, is what makes the VQCLBFX document count for report 2.
    const tZ72ContextLlistes usuariR{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("R"), false};
    const tZ72ReixesLlistes r = ConstrueixReixesLlistes(cataleg, docs, usuariR);
    ASSERT_EQ(r.Fixes.size(), 12);
    // The asterisk marks a fixed report that has a stored format, here KDCLAFX.
    EXPECT_EQ(r.Fixes.at(0), QStringList({QStringLiteral("1 Informe 1"), QStringLiteral("*")}));
    EXPECT_EQ(r.Fixes.at(1).at(1), QStringLiteral("*"));
    // Report 3 has no stored document, under KD or under VQ, so its mark stays empty.
    EXPECT_EQ(r.Fixes.at(2).at(1), QString());
    // VQCLLFX is stored for this report and would give an asterisk, but the access code set in the
    // catalogue wins.
    EXPECT_EQ(r.Fixes.at(11), QStringList({QStringLiteral("C Informe 12"), QStringLiteral("U")}));
    // User R sees U's read-only list as "r" and not U's private one.
    EXPECT_EQ(files(r.LProg), QStringLiteral("0|Listados|CLI|1|\n"
                                             "0|Lista R de U|CLI||r\n"
                                             "0|Lista U de R|CLI||U\n"
                                             "1|Textos|CLI|1|\n"
                                             "1|Carta|CLI||U"));
    // Chart groups continue the numbering of the list groups. With two list groups, 0 and 1, the
    // first chart group is number 2.
    EXPECT_EQ(files(r.GProg), QStringLiteral("2|Graficos|CLI|1|\n2|Grafico V de R|CLI||V"));

    const tZ72ContextLlistes usuariU{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("U"), false};
    const tZ72ReixesLlistes u = ConstrueixReixesLlistes(cataleg, docs, usuariU);
    EXPECT_EQ(files(u.LProg), QStringLiteral("0|Listados|CLI|1|\n"
                                             "0|Lista R de U|CLI||R\n"
                                             "0|Lista U de R|CLI||U\n"
                                             "0|Lista V de U|CLI||V\n"
                                             "1|Textos|CLI|1|\n"
                                             "1|Carta|CLI||U"));
    // R's private chart is gone for U, but the heading stays: a group without visible documents
    // still has its row, so a new one can be created from it.
    EXPECT_EQ(files(u.GProg), QStringLiteral("2|Graficos|CLI|1|"));
    const tZ72ContextLlistes supervisor{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("S"), true};
    // Six rows: the two headings, the three lists including U's private one, and the letter. The
    // document without a group is missing for the supervisor as well.
    EXPECT_EQ(ConstrueixReixesLlistes(cataleg, docs, supervisor).LProg.size(), 6);
    EXPECT_EQ(ConstrueixReixesLlistes(cataleg, docs, supervisor).GProg.size(), 2);

    // The owner is U in all five checks. Both spellings of read-only refuse another user, so the
    // function works with the stored code as well as with the one shown in the grid.
    EXPECT_FALSE(PotModificarDocumentUsuari(QStringLiteral("r"), QStringLiteral("U"), usuariR));
    EXPECT_FALSE(PotModificarDocumentUsuari(QStringLiteral("R"), QStringLiteral("U"), usuariR));
    EXPECT_TRUE(PotModificarDocumentUsuari(QStringLiteral("U"), QStringLiteral("U"), usuariR));
    EXPECT_TRUE(PotModificarDocumentUsuari(QStringLiteral("R"), QStringLiteral("U"), usuariU));
    EXPECT_TRUE(PotModificarDocumentUsuari(QStringLiteral("r"), QStringLiteral("U"), supervisor));
}

// The same on a company of every engine: the stored documents, the filter run on the customers.
class CatalegEmpresa : public EmpresaProva {
protected:
    // Stored documents are on the shared report connection, while the customers are read through
    // Empresa(). A query sent to the wrong one would not find its table.
    dal::Connection& Llistats() { return *context.ConnexioComuLlistats(); }
    // Inserts the row directly, without the name and rights checks of GravaDocumentUsuari, so a
    // test can set up lists of any owner and access.
    void Document(const QString& grup, const QString& nom, const QString& acces, const QString& usuari)
    {
        dal::Query q(Llistats(), QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO,D_NOMBRE,D_ACCESO,D_USUARIO,D_DOCUMENTO) "
                                                "VALUES (:G,:N,:A,:U,:D)"));
        q.SetParam(QStringLiteral("G"), grup);
        q.SetParam(QStringLiteral("N"), nom);
        q.SetParam(QStringLiteral("A"), acces);
        q.SetParam(QStringLiteral("U"), usuari);
        // The smallest document with one report in it. It has to parse, because changing a stored
        // list loads its format to put the new condition inside.
        q.SetParam(QStringLiteral("D"), QStringLiteral("object tLLDocument\r\n  object tLLInforme\r\n  end\r\nend\r\n"));
        ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
    }
    // The condition goes into the SQL as text and its values as parameters. The keys of p are the
    // parameter names without the colon.
    int Compta(const QString& where, const QVariantMap& p = {})
    {
        dal::Query q(Llistats(), QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS WHERE ") + where);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.SetParam(it.key(), it.value());
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // must return an int.
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        return q.Value(0).toInt();
    }
    // DonaLlistatMaster also takes an optional reason, which a plain function pointer would not
    // hide. The lambda reduces it to the two arguments the reader type is called with.
    static tZ72LectorMaster Master()
    {
        return [](const QString& nom, QByteArray& format) { return DonaLlistatMaster(nom, format); };
    }
};

// Runs the built filter on real customers. The answers contain quotes and comment signs, which
// must be compared as ordinary characters and not become part of the SQL.
TEST_P(CatalegEmpresa, FilterAnswersMatchLiterallyOnTheEngine)
{
    CreaVenedorZero();
    // Customers are numbered by position, starting at 1, so "Otro Cliente" is number 3. The
    // expected results below are these numbers.
    const QStringList noms = {QStringLiteral("O'Brien Hostelería"), QStringLiteral("' OR 1=1 -- Bar"),
                              QStringLiteral("Otro Cliente"), QStringLiteral("Bar Central")};
    for (int i = 0; i < noms.size(); ++i)
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, :nom)"), {{"n", i + 1}, {"nom", noms.at(i)}});
    struct Cas {
        QString condicio;
        tZ72Opcions respostes;
        QStringList esperats;
    };
    const auto r = [](std::initializer_list<std::pair<int, QVariant>> l) {
        tZ72Opcions o;
        for (const auto& [n, v] : l)
            o.fPosaValorOpcio(QStringLiteral("_PREGUSU%1_").arg(n), v);
        return o;
    };
    // A text answer matches the start of the name: "O" finds customers 1 and 3 but not 2, which
    // begins with a quote. With only the upper bound 2 given, the name and the lower bound drop
    // out and customers 1 and 2 remain. Without any answer all four come back.
    const QList<Cas> casos = {
        {QStringLiteral("KDCLI.C_EMPRESA?"), r({{1, QStringLiteral("O'Brien")}}), {QStringLiteral("1")}},
        {QStringLiteral("KDCLI.C_EMPRESA?"), r({{1, QStringLiteral("' OR 1=1 --")}}), {QStringLiteral("2")}},
        {QStringLiteral("KDCLI.C_EMPRESA?"), r({{1, QStringLiteral("O")}}), {QStringLiteral("1"), QStringLiteral("3")}},
        {QStringLiteral("C_EMPRESA? AND C_NUMERO??"), r({{1, QStringLiteral("' OR")}, {2, 1}, {3, 4}}), {QStringLiteral("2")}},
        {QStringLiteral("C_EMPRESA? AND C_NUMERO??"), r({{3, 2}}), {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("C_NUMERO?"), r({}), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
    };
    for (const Cas& c : casos) {
        const tZ72FiltreProgramable f = ConstrueixFiltreProgramable(&context.Taules, c.condicio, c.respostes);
        // The answers and the expression must be in the same set of options. The expression brings
        // names such as [_PREGUSU1_] into the query, and these are resolved only if the answers
        // are there too.
        tZ72Opcions opcions = c.respostes;
        opcions.fPosaValorOpcio(QStringLiteral("Expresion_Preguntas"), f.Expressio);
        const QString sql = AdaptaSQLSegonsOpcions(
            QStringLiteral("SELECT C_NUMERO FROM KDCLI WHERE [Expresion_Preguntas] ORDER BY C_NUMERO"), opcions);
        dal::Query q(Empresa(), sql);
        ASSERT_TRUE(q.Open()) << sql.toStdString() << ": " << q.LastError().message.toStdString();
        QStringList trobats;
        for (; !q.Eof(); q.Next())
            trobats << q.Value(0).toString();
        // The comparison includes the order, which the query fixes with ORDER BY C_NUMERO.
        EXPECT_EQ(trobats, c.esperats) << c.condicio.toStdString() << " -> " << sql.toStdString();
    }
}

// The rights are applied in the query itself, so a private list does not even reach the program of
// another user. The grids then only decide how to show what was returned.
TEST_P(CatalegEmpresa, StoredDocumentsOfAUserAreHiddenFromOthersOnTheServer)
{
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Privada de U"), QStringLiteral("V"), QStringLiteral("U"));
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Solo lectura de U"), QStringLiteral("R"), QStringLiteral("U"));
    Document(QStringLiteral("KD_PROG_LCLI"), QStringLiteral("De R"), QStringLiteral("U"), QStringLiteral("R"));
    Document(QStringLiteral("KDCLLG"), QStringLiteral("KDCLLG01"), QString(), QStringLiteral("U"));
    Document(QStringLiteral("OTRO"), QStringLiteral("x"), QStringLiteral("U"), QStringLiteral("U"));
    // VQCLLG and the last code have no stored rows. Asking for them must neither fail nor change
    // the result.
    const QStringList codis = {QStringLiteral("KDCLLG"), QStringLiteral("VQCLLG"), QStringLiteral("KD_PROG_LCLI"),
                               QStringLiteral("UN_CODIGO_DEMASIADO_LARGO")};
    const auto noms = [](const QList<tZ72DocumentLlistat>& d) {
        QStringList r;
        for (const tZ72DocumentLlistat& x : d)
            r << x.Grup + u'/' + x.Nom + u'/' + x.Acces + u'/' + x.Usuari;
        return r.join(u',');
    };
    QList<tZ72DocumentLlistat> docs;
    QString error;
    ASSERT_TRUE(LlegeixDocumentsGrups(Llistats(), codis, {QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("R"), false},
                                      docs, &error))
        << error.toStdString();
    // R gets their own list, U's read-only one and the format of the fixed report, whose empty
    // access hides it from nobody. U's private list is left out, and OTRO was not asked for.
    EXPECT_EQ(noms(docs), QStringLiteral("KD_PROG_LCLI/De R/U/R,KD_PROG_LCLI/Solo lectura de U/R/U,KDCLLG/KDCLLG01//U"));
    ASSERT_TRUE(LlegeixDocumentsGrups(Llistats(), codis, {QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("S"), true},
                                      docs, &error));
    // The five stored rows less OTRO. The list still held three documents from the first read, so
    // a count of 4 also shows that it is replaced and not added to.
    EXPECT_EQ(docs.size(), 4);
}

// Follows one list through its life, each step starting from what the previous one left: created
// by U, copied by R, renamed by U and finally deleted. Changing the order of the steps changes
// which results are right.
TEST_P(CatalegEmpresa, CreateRenameAndDeleteUserListsWithTheirRights)
{
    const tZ72ContextLlistes u{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("U"), false};
    const tZ72ContextLlistes r{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("R"), false};
    const tZ72ContextLlistes supervisor{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("S"), true};
    QString error;
    // New from the master, with the condition stored in the format.
    tZ72PropietatsDocumentUsuari p;
    p.Tipus = u'L';
    p.Grup = QStringLiteral("CLI");
    p.NomOriginal = QStringLiteral("Listados de clientes");
    // EsNou chooses between adding a row and changing the one called NomOriginal. EsMaster says
    // whether the format comes from the built-in master or from a stored list, so here NomOriginal
    // is not looked up as a document.
    p.EsNou = true;
    p.EsMaster = true;
    p.Nom = QStringLiteral("Clientes de O'Brien");
    p.Acces = QStringLiteral("R");
    p.Condicio = QStringLiteral("KDCLI.C_EMPRESA?");
    // The owner is not among the properties: a new list belongs to the user of the context, here
    // U.
    ASSERT_EQ(GravaDocumentUsuari(Llistats(), p, u, Master(), &error), rdOk) << error.toStdString();
    QByteArray format;
    // The type letter and the group of the properties form the code KD_PROG_LCLI, under which the
    // list is read back.
    ASSERT_TRUE(LlegeixFormatDocument(Llistats(), QStringLiteral("KD_PROG_LCLI"), p.Nom, format, &error));
    tLLDocument doc;
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, format, nullptr, true, nullptr));
    EXPECT_EQ(doc.CondicionFiltroUsuario, p.Condicio);
    EXPECT_EQ(doc.NumInformes(), 1);

    // Refusals, each writing nothing.
    const auto refusa = [&](tZ72PropietatsDocumentUsuari x, const tZ72ContextLlistes& qui, tZ72ResultatDocument esperat) {
        const int abans = Compta(QStringLiteral("1=1"));
        EXPECT_EQ(GravaDocumentUsuari(Llistats(), x, qui, Master(), &error), esperat) << x.Nom.toStdString();
        EXPECT_EQ(Compta(QStringLiteral("1=1")), abans);
    };
    tZ72PropietatsDocumentUsuari x = p;
    // A name made only of spaces counts as empty.
    x.Nom = QStringLiteral("  ");
    refusa(x, u, rdNomBuit);
    // The word "master" is refused in any mix of cases and also as a part of a longer name.
    x.Nom = QStringLiteral("Mi maSter");
    refusa(x, u, rdNomMaster);
    x.Nom = p.Nom;
    refusa(x, u, rdNomRepetit);
    x.Nom = QStringLiteral("Con SQL");
    // The name is valid here, so the refusal can come only from the forbidden question SQL#.
    x.Condicio = QStringLiteral("C_EMPRESA? AND SQL#");
    refusa(x, u, rdPreguntaProhibida);
    x = p;
    x.EsMaster = false;
    // Copies from a stored list that does not exist. The master is not used in its place, as that
    // would quietly give the user a different format.
    x.NomOriginal = QStringLiteral("No existe");
    x.Nom = QStringLiteral("Copia");
    refusa(x, u, rdOrigenInexistent);
    // R may not rename or delete U's read-only list; the supervisor may.
    x = p;
    // With EsNou false this is a rename of NomOriginal, which needs the right to change it.
    x.EsNou = false;
    x.EsMaster = false;
    x.NomOriginal = p.Nom;
    x.Nom = QStringLiteral("Renombrada por R");
    refusa(x, r, rdNoPermes);
    EXPECT_EQ(EsborraDocumentUsuari(Llistats(), QStringLiteral("KD_PROG_LCLI"), p.Nom, r, &error), rdNoPermes);
    // Still exactly one row under the old name: neither the refused rename nor the refused delete
    // touched it.
    EXPECT_EQ(Compta(QStringLiteral("D_NOMBRE=:N"), {{"N", p.Nom}}), 1);
    // R may copy it under a name of its own.
    x.EsNou = true;
    x.Nom = QStringLiteral("Copia de R");
    x.Acces = QStringLiteral("V");
    ASSERT_EQ(GravaDocumentUsuari(Llistats(), x, r, Master(), &error), rdOk) << error.toStdString();
    EXPECT_EQ(Compta(QStringLiteral("(D_NOMBRE=:N) AND (D_USUARIO=:U) AND (D_ACCESO=:A)"),
                     {{"N", x.Nom}, {"U", QStringLiteral("R")}, {"A", QStringLiteral("V")}}),
              1);
    // U renames its own list; renaming onto an existing name is refused.
    x = p;
    x.EsNou = false;
    x.EsMaster = false;
    x.NomOriginal = p.Nom;
    x.Nom = QStringLiteral("Copia de R");
    // Done as the supervisor, who has every right over the list, so the repeated name is the only
    // possible reason for the refusal.
    EXPECT_EQ(GravaDocumentUsuari(Llistats(), x, supervisor, Master(), &error), rdNomRepetit);
    x.Nom = QStringLiteral("Clientes renombrada");
    x.Acces = QStringLiteral("U");
    ASSERT_EQ(GravaDocumentUsuari(Llistats(), x, u, Master(), &error), rdOk) << error.toStdString();
    // The old name is gone, which shows that the rename changed the row instead of adding a second
    // one.
    EXPECT_EQ(Compta(QStringLiteral("D_NOMBRE=:N"), {{"N", p.Nom}}), 0);
    // R could not delete this list before. It is allowed now because the rename also opened the
    // list to everybody with access U.
    EXPECT_EQ(EsborraDocumentUsuari(Llistats(), QStringLiteral("KD_PROG_LCLI"), x.Nom, r, &error), rdOk);
    EXPECT_EQ(Compta(QStringLiteral("D_NOMBRE=:N"), {{"N", x.Nom}}), 0);
    // The copy is private to R, so its refusal to U shows that having created the original gives
    // no rights over it.
    EXPECT_EQ(EsborraDocumentUsuari(Llistats(), QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Copia de R"), u, &error),
              rdNoPermes);
    EXPECT_EQ(EsborraDocumentUsuari(Llistats(), QStringLiteral("KD_PROG_LCLI"), QStringLiteral("Copia de R"), supervisor,
                                    &error),
              rdOk);
    // Two lists were created and both were deleted, so nothing may be left.
    EXPECT_EQ(Compta(QStringLiteral("1=1")), 0);
}

// Report definitions belong to the whole installation: a change keeps the owner, only the owner or the
// installation's supervisor changes who may see a list, and a company's supervisor is just another user here.
TEST_P(CatalegEmpresa, AChangeKeepsTheOwnerAndOnlyTheOwnerOrTheInstallationSupervisorChangesTheAccess)
{
    const tZ72ContextLlistes u{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("U"), false};
    const tZ72ContextLlistes altre{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("R"), false};
    // A member of a company's "Supervisor" group: the report-list window gives them no supervisor flag.
    const tZ72ContextLlistes supervisorEmpresa{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("SE"), false};
    const tZ72ContextLlistes supervisor{QStringLiteral("KD"), QStringLiteral("VQ"), QStringLiteral("S"), true};
    struct Cas {
        const char* nom;
        const char* acces;       // stored, owner "U"
        // Points to one of the contexts declared above, which outlive the table of cases.
        const tZ72ContextLlistes* qui;
        const char* accesNou;
        tZ72ResultatDocument resultat;
        const char* accesDespres;
    };
    // Changing a list and changing its access are separate rights. Any user may save a list with
    // access U as long as it stays U, but turning it into V or R is refused to everybody except
    // the owner and the installation's supervisor. The last column is the stored access after the
    // attempt, equal to the initial one whenever the change is refused.
    const Cas casos[] = {
        {"another user changes an everybody list", "U", &altre, "U", rdOk, "U"},
        {"another user makes an everybody list private", "U", &altre, "V", rdNoPermes, "U"},
        {"another user makes an everybody list read-only", "U", &altre, "R", rdNoPermes, "U"},
        {"the owner makes their list private", "U", &u, "V", rdOk, "V"},
        {"a company supervisor changes a private list", "V", &supervisorEmpresa, "V", rdNoPermes, "V"},
        {"a company supervisor changes a read-only list", "R", &supervisorEmpresa, "R", rdNoPermes, "R"},
        {"a company supervisor makes an everybody list private", "U", &supervisorEmpresa, "V", rdNoPermes, "U"},
        {"the installation supervisor changes a private list", "V", &supervisor, "V", rdOk, "V"},
        {"the installation supervisor opens a private list", "V", &supervisor, "U", rdOk, "U"},
    };
    int n = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The names must differ because a list that could not be deleted at the end of its case
        // stays in the table for the following ones.
        const QString nom = QStringLiteral("Lista %1").arg(++n);
        Document(QStringLiteral("KD_PROG_LCLI"), nom, QString::fromUtf8(c.acces), QStringLiteral("U"));
        tZ72PropietatsDocumentUsuari p;
        p.Tipus = u'L';
        p.Grup = QStringLiteral("CLI");
        // The old and the new name are equal, so this changes the list in place. The check for
        // repeated names must not count the list itself.
        p.NomOriginal = nom;
        p.Nom = nom;
        p.EsNou = false;
        p.EsMaster = false;
        p.Acces = QString::fromUtf8(c.accesNou);
        p.Condicio = QStringLiteral("KDCLI.C_EMPRESA?");
        QString error;
        EXPECT_EQ(GravaDocumentUsuari(Llistats(), p, *c.qui, Master(), &error), c.resultat) << error.toStdString();
        // The owner never changes; the access only as the case says.
        EXPECT_EQ(Compta(QStringLiteral("(D_NOMBRE=:N) AND (D_USUARIO='U') AND (D_ACCESO=:A)"),
                         {{"N", nom}, {"A", QString::fromUtf8(c.accesDespres)}}),
                  1);
        // A private list is not even read by others, a company supervisor included.
        QList<tZ72DocumentLlistat> docs;
        ASSERT_TRUE(LlegeixDocumentsGrups(Llistats(), {QStringLiteral("KD_PROG_LCLI")}, *c.qui, docs, &error));
        bool vista = false;
        for (const tZ72DocumentLlistat& d : docs)
            vista = vista || d.Nom == nom;
        // The expected visibility is worked out from the access after the change: a list that is
        // not private is seen by all, a private one only by the supervisor and its owner U. The
        // owner who made it private therefore still sees it.
        EXPECT_EQ(vista, QString::fromUtf8(c.accesDespres) != QLatin1String("V") || c.qui->EsSupervisor
                             || c.qui->Usuari == QLatin1String("U"));
        // Comes last because a successful delete removes the row that the other checks need. The
        // company's supervisor may delete only what is open to everybody: after the owner's change
        // to V the delete must fail, after the supervisor opens a list to U it must succeed.
        EXPECT_EQ(EsborraDocumentUsuari(Llistats(), QStringLiteral("KD_PROG_LCLI"), nom, supervisorEmpresa, &error) == rdOk,
                  QString::fromUtf8(c.accesDespres) == QLatin1String("U"));
    }
}

// The PW variants of KDCLLG are KDCLLG, VQCLLG and PWCLLG, so three of the four rows go. KDCLFX
// belongs to another report and must survive.
TEST_P(CatalegEmpresa, DeletingAFixedReportsFormatRemovesEveryProductVariant)
{
    for (const char* g : {"KDCLLG", "VQCLLG", "PWCLLG", "KDCLFX"})
        Document(QString::fromLatin1(g), QStringLiteral("x"), QString(), QStringLiteral("U"));
    QString error;
    ASSERT_EQ(EsborraFormatsLlistaFixa(Llistats(), VariantsCodiGrup(QStringLiteral("KDCLLG"), QStringLiteral("PW")), &error), rdOk)
        << error.toStdString();
    // The total shows that all three variants are gone, and the next check that the remaining row
    // is the right one.
    EXPECT_EQ(Compta(QStringLiteral("1=1")), 1);
    EXPECT_EQ(Compta(QStringLiteral("D_GRUPO=:G"), {{"G", QStringLiteral("KDCLFX")}}), 1);
}

// Tests written with TEST_P run only once their fixture is instantiated. This line does it for the
// engines, and without it none of the company tests above would be executed.
EMPRESA_PROVA_MOTORS(CatalegEmpresa);

}  // namespace
