// Which record a printed value of a report refers to: the expression test and the recognition
// rules of the commercial module and the restaurant.
#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.h"
#include "KD.Defs.ImportsLinia.h"
#include "VQ.Defs.HintAPreview.h"
#include "Z72.Defs.HintAPreview.h"

#include <QDate>
#include <gtest/gtest.h>

#include <optional>

// The function takes the expression by reference and does two jobs: it answers whether the text
// can name a record, and it leaves the text upper-cased for the caller.
TEST(HintAPreview, ExpressionTestUpperCasesAndRefusesWhatCannotNameARecord)
{
    struct Cas {
        const char* expressio;
        QStringList ignorables;
        bool resposta;
        // Null means that the exact text is not compared for that row; the check that it is all
        // upper case still applies.
        const char* majuscules;
    };
    // With the prefix "IIF(VACIO," cut off and the last character dropped, "IIF(VACIO, C_NUMERO)"
    // leaves " C_NUMERO", a plain name, so it passes. The caller's text is still expected whole,
    // so the cutting must not reach it. If another IIF is left inside, the answer is no. FECHA is
    // refused only as the whole word: FECHA_DOC passes.
    const Cas casos[] = {
        {"c_numero", {}, true, "C_NUMERO"},
        {"KDCLI.c_empresa", {}, true, "KDCLI.C_EMPRESA"},  // a qualified name passes upper-cased
        {"L_CANTIDAD*L_PRECIO", {}, false, nullptr},
        {"A+B", {}, false, nullptr},
        {"F_TOTAL-1", {}, false, nullptr},
        {"A/2", {}, false, nullptr},
        {"iif(A=1,B,C)", {}, false, nullptr},
        {"X,IIF(A,B,C)", {}, false, nullptr},
        {"IIFX(A)", {}, true, nullptr},
        {"pagina", {}, false, "PAGINA"},
        {"Fecha", {}, false, "FECHA"},
        {"Condiciones", {}, false, nullptr},
        {"nil", {}, false, nullptr},
        {"FECHA_DOC", {}, true, nullptr},
        // An ignorable prefix is cut off the front and the last character off the end.
        {"IIF(VACIO, C_NUMERO)", {QStringLiteral("IIF(VACIO,")}, true, "IIF(VACIO, C_NUMERO)"},
        {"IIF(VACIO, IIF(A,B,C))", {QStringLiteral("IIF(VACIO,")}, false, nullptr},
    };
    for (const Cas& c : casos) {
        QString e = QString::fromUtf8(c.expressio);
        EXPECT_EQ(tZ72HintAPreview::EsExpressioHintAPreview(c.ignorables, e), c.resposta) << c.expressio;
        if (c.majuscules) {
            EXPECT_EQ(e, QString::fromUtf8(c.majuscules)) << c.expressio;
        }
        // Holds for refused expressions too: "pagina" comes back as PAGINA with the answer false,
        // so a caller must not count on its text being untouched after a refusal.
        EXPECT_EQ(e, e.toUpper());
    }
}

TEST(HintAPreview, UnsetHooksMeanNoHints)
{
    // The hooks are a single shared object, so this test holds only as long as nothing earlier in
    // the same process has left them set.
    const tZ72HooksHintAPreview& h = HooksHintAPreview();
    EXPECT_FALSE(h.OnHintAPreviewText);
    EXPECT_FALSE(h.OnHintAPreviewDades);
    EXPECT_FALSE(h.OnHintAPreviewObreDocument);
}

namespace {

const tZ72DefTaules& Diccionari()
{
    // Built once, on the first call, and kept until the process ends; that is why Fonts can store
    // its address.
    static tZ72DefTaules taules = [] {
        tZ72DefTaules t;
        DefineixTaulesEmpresa(t, nullptr);
        return t;
    }();
    return taules;
}

// Owns the row values and the structure f that points at them. The pointers lead into this very
// object, so a copy would still point at the first one: build it in place and keep it alive during
// the call that receives f.
struct Fonts {
    // An unset optional means the source does not exist and becomes a null pointer in f. That
    // differs from a source that exists but lacks a field, and some rules give another answer for
    // each.
    std::optional<tKDFilaValors> query, taula;
    tKDHintAPreviewFonts f;
    Fonts(std::optional<QVariantMap> q, std::optional<QVariantMap> m, const QString& sql = {}, const char* nombreDocumento = nullptr)
    {
        if (q)
            query.emplace(*q);
        if (m)
            taula.emplace(*m);
        // The addresses are taken after the optionals have been filled; taken earlier, both would
        // be null.
        f.Query = query ? &*query : nullptr;
        f.Taula = taula ? &*taula : nullptr;
        f.SQL = sql;
        // Tells a report with no document name from one whose name is empty, since both give the
        // same empty text on the next line.
        f.HiHaNombreDocumento = nombreDocumento != nullptr;
        f.NombreDocumento = QString::fromUtf8(nombreDocumento ? nombreDocumento : "");
        f.Taules = &Diccionari();
    }
};

}  // namespace

// Runs every rule through one table of cases: the printed column, its value, the sources the
// report has, and then the answer, table and key expected. A new rule needs at least one row that
// is recognised and one where a field it reads is missing.
TEST(HintAPreview, RecognitionRules)
{
    const QDate d(2026, 3, 9);
    struct Cas {
        const char* nom;
        QVariant valor;
        // Query holds the fields of the report's query row and taula those of its memory table.
        // Which one is filled matters: PRWHKDDVCO_FACTURA is recognised from the memory table and
        // refused with the same fields in the query.
        std::optional<QVariantMap> query, taula;
        const char* nombreDocumento;
        bool resposta;
        // Also compared on a refusal unless it is -1, because a rule may settle the table and then
        // refuse the key, as with customer 0 on a "C4" line.
        int numTaula;
        QString clau;
        // Last and with a default, so that only the rows decided by the dictionary or by a line
        // report have to give it.
        const char* sql = "";
    };
    const QString sis(6, u' ');
    // Keys are padded to fixed widths, so the blanks count. Invoice 57 of series A for customer 12
    // gives "C3A    57    12", number and customer in six places each. The purchase invoice "F-1"
    // gets 22 blanks to fill 25 places before supplier 4. A receipt puts the date between the two
    // numbers: "A     720260309     3". Not every key is a field copied as it stands: NUMDEP 3
    // becomes section "300".
    const Cas casos[] = {
        // Customer of a line: 0 on a consumption ("C4") is no customer, on a delivery note it is.
        {"L_NUM_CLI", 0, QVariantMap{{"L_NUM_CLI", 0}, {"L_CANAL", "C4"}}, {}, nullptr, false, NumTaulaKDCLI, ""},
        {"L_NUM_CLI", 0, QVariantMap{{"L_NUM_CLI", 0}, {"L_CANAL", "C2"}}, {}, nullptr, true, NumTaulaKDCLI, "0"},
        {"L_NUM_CLI", 12, QVariantMap{{"L_CANAL", "C2"}}, {}, nullptr, false, NumTaulaKDCLI, ""},
        {"L_CODIGO", "X", QVariantMap{{"L_CODIGO", "0"}}, {}, nullptr, false, NumTaulaKDART, "0"},
        {"L_DESCRIP", "Café", QVariantMap{{"L_CODIGO", "CAF"}}, {}, nullptr, true, NumTaulaKDART, "CAF"},
        // Receipt columns are receipts, except in a line report ("KDLN...") where the dictionary decides.
        {"R_NUM_FAC", 7, QVariantMap{{"F_NUM_CLI", 3}, {"R_SERIE", "A"}, {"R_NUM_FAC", 7}, {"R_FECH_FAC", d}, {"R_NUM_CLI", 3}}, {},
         nullptr, true, NumTaulaKDREV, "A     720260309     3"},
        {"R_NUM_FAC", 7, QVariantMap{{"F_NUM_CLI", 3}, {"R_SERIE", "A"}, {"R_NUM_FAC", 7}, {"R_FECH_FAC", d}, {"R_NUM_CLI", 3}}, {},
         "KDLN0001", false, -1, "", "SELECT * FROM KDLIN"},
        // An invoice of a receipt; invoice 0 is the receipt itself.
        {"F_FACTURA", 7, QVariantMap{{"R_SERIE", "A"}, {"R_NUM_FAC", 7}, {"R_NUM_CLI", 3}}, {}, nullptr, true, NumTaulaKDFAC,
         "C3A     7     3"},
        {"F_FACTURA", 0, QVariantMap{{"F_NUM_CLI", 3}, {"R_SERIE", "*"}, {"R_NUM_FAC", 0}, {"R_FECH_FAC", d}, {"R_NUM_CLI", 3}}, {},
         nullptr, true, NumTaulaKDREV, "*     020260309     3"},
        {"F_FACTURA", 0, QVariantMap{{"F_NUM_PRO", 4}, {"R_SERIE", "B"}, {"R_NUM_FAC", 0}, {"R_FECH_FAC", d}, {"R_NUM_PRO", 4}}, {},
         nullptr, true, NumTaulaKDREC, "B     020260309     4"},
        {"F_FACTURA", 0, {}, {}, nullptr, false, -1, ""},
        // Invoice header columns; a purchase invoice carries the supplier's own number.
        {"F_NUM_FAC", 57, QVariantMap{{"F_CANAL", "C"}, {"F_SERIE", "A"}, {"F_NUM_FAC", 57}, {"F_NUM_CLI", 12}}, {}, nullptr, true,
         NumTaulaKDFAC, "C3A    57    12"},
        {"F_TOTAL", 1, QVariantMap{{"F_CANAL", "P"}, {"F_SERIE", "A"}, {"F_NUM_FCO", "F-1"}, {"F_NUM_PRO", 4}}, {}, nullptr, true,
         NumTaulaKDFAC, "P3AF-1" + QString(22, u' ') + "     4"},
        {"F_NUM_FAC", 57, QVariantMap{{"F_CANAL", "C"}, {"F_NUM_FAC", 57}}, {}, nullptr, false, NumTaulaKDFAC, ""},
        // Fields read by a rule are tested first: without them there is no hint.
        {"PRWHKDSEPE_NUMERO", 1, QVariantMap{{"Q_NUM_CLI", 9}}, {}, nullptr, true, NumTaulaKDCLI, "9"},
        {"PRWHKDSEPE_NUMERO", 1, QVariantMap{{"X", 9}}, {}, nullptr, false, -1, ""},
        {"PRWHKDARPE_CODIGO", 1, QVariantMap{{"CLAVE", "S"}, {"CODIGO", "100"}}, {}, nullptr, true, NumTaulaKDSEC, "100"},
        {"PRWHKDARPE_CODIGO", 1, QVariantMap{{"CLAVE", "S"}}, {}, nullptr, false, -1, ""},
        {"PRWHKDARPE_NUMERO", 1, QVariantMap{{"CGP", "P"}, {"NUMERO", 8}}, {}, nullptr, true, NumTaulaKDPRO, "8"},
        {"O_CODIGO", 1, QVariantMap{{"O_AMBITO", "S"}, {"O_COD_SEC", "3"}}, {}, nullptr, true, NumTaulaKDSEC, "3"},
        {"O_CODIGO", 1, QVariantMap{{"O_COD_SEC", "3"}}, {}, nullptr, false, -1, ""},
        {"E_NUMALB", 1, QVariantMap{{"E_NUMALB", 44}}, {}, nullptr, true, HintTaulaAlbaraFactura, "44"},
        {"E_EMPRESA", 1, QVariantMap{{"E_NUM_PRO", QVariant()}, {"E_NUM_CLI", 5}}, {}, nullptr, true, NumTaulaKDCLI, "5"},
        // Work orders: a missing customer number still names customer "0".
        {"T_CLI_NUM", 1, QVariantMap{{"T_NUMERO", 1}}, {}, nullptr, true, NumTaulaKDCLI, "0"},
        {"T_ART_COD", 1, QVariantMap{{"T_NUMERO", 1}}, {}, nullptr, false, NumTaulaKDART, "0"},
        // Memory-table reports.
        {"PRWHKDDVCO_FACTURA", 1, {}, QVariantMap{{"SERIE", "A"}, {"NUMFAC", 5}, {"NUMCLI", 2}}, nullptr, true, NumTaulaKDFAC,
         "C3A     5     2"},
        {"PRWHKDDVCO_FACTURA", 1, QVariantMap{{"SERIE", "A"}, {"NUMFAC", 5}, {"NUMCLI", 2}}, {}, nullptr, false, -1, ""},
        {"PRWHKDFIBE_FACTURA", 1, QVariantMap{{"SERIE", "A"}, {"NUMFAC", 5}, {"NUMCLI", 2}}, {}, nullptr, true, NumTaulaKDFAC,
         "C3A     5     2"},
        {"PRWHKDFIBE_FACTURA", 1, QVariantMap{{"SERIE", "A"}, {"NUMFAC", 5}, {"NUMCLI", 2}}, QVariantMap{{"SERIE", "A"}}, nullptr, false,
         -1, ""},
        {"PRWHKDDVCO_DEPARTAMENTO", 1, {}, QVariantMap{{"NUMDEP", 3}}, nullptr, true, NumTaulaKDSEC, "300"},
        {"PRWHKDCBRI_DOC", 1, {}, QVariantMap{{"L_CANAL", "C"}, {"L_SERIE", "A"}, {"NUME_DOC", 9}, {"FECH_DOC", d}, {"NUM_CLI", 1}},
         nullptr, true, NumTaulaKDREV, "A     920260309     1"},
        // Documents printed as keys.
        {"PRWH_DOCUMENTO", "C4A    12     0", {}, {}, nullptr, true, HintTaulaConsumSenseClient, "    12     0"},
        {"PRWH_DOCUMENTO", "C3A    12     7", {}, {}, nullptr, true, NumTaulaKDFAC, "C3A    12     7"},
        {"PRWH_DOCUMENTO", "MA     3      ", {}, {}, nullptr, true, HintTaulaMovimentMagatzem, "3"},
        {"PRWH_CRM_DESTINATARIO", "P000004", {}, {}, nullptr, true, NumTaulaKDPRO, "000004"},
        {"PRWHKDEAMA_CLIPRO", "MA000001", {}, {}, nullptr, false, -1, ""},
        {"PRWHKDEAMA_CLIPRO", "CL000011", {}, {}, nullptr, true, NumTaulaKDCLI, "000011"},
        {"ALGO_USUARIO", 1, QVariantMap{{"ALGO_USUARIO", "ANA"}}, {}, nullptr, true, HintTaulaUsuari, "ANA"},
        {"Q_PRECIO", 1, QVariantMap{{"Q_PRECIO", 1}}, {}, nullptr, false, -1, ""},
        // The dictionary: a column of two tables named in the SQL goes to the first whose key the data carries.
        {"C_EMPRESA", "X", QVariantMap{{"C_NUMERO", 12}, {"C_EMPRESA", "X"}}, {}, nullptr, true, NumTaulaKDCLI, "12",
         "SELECT * FROM KDCLI"},
        {"C_EMPRESA", "X", QVariantMap{{"C_NUMERO", 12}, {"C_EMPRESA", "X"}}, {}, nullptr, true, NumTaulaKDCLI, "12",
         "SELECT * FROM KDPCL, KDCLI"},
        {"C_EMPRESA", "X", QVariantMap{{"C_EMPRESA", "X"}}, {}, nullptr, false, -1, "", "SELECT * FROM KDCLI"},
        {"C_EMPRESA", "X", QVariantMap{{"C_NUMERO", 12}}, {}, nullptr, false, -1, "", "SELECT * FROM KDART"},
    };
    for (const Cas& c : casos) {
        Fonts f(c.query, c.taula, QString::fromUtf8(c.sql), c.nombreDocumento);
        qint32 taula = 99;
        QVariant clau;
        const bool r = KDReconeixHintAPreview(QString::fromUtf8(c.nom), c.valor, f.f, taula, clau);
        // Put together after the call so that a failure shows the key that was found; the column
        // name alone would not tell apart the several rows for one column.
        const std::string que = std::string(c.nom) + " " + clau.toString().toStdString();
        EXPECT_EQ(r, c.resposta) << que;
        // For a refusal with -1 in the row only the answer counts, and whatever the call left in
        // taula is not looked at.
        if (c.resposta || c.numTaula >= 0) {
            EXPECT_EQ(taula, c.numTaula) << que;
        }
        // An empty expected key is compared only when the record was recognised. A refusal with a
        // key in its row is still checked: article code "0" is refused but comes back as "0".
        if (c.resposta || !c.clau.isEmpty()) {
            EXPECT_EQ(clau.toString(), c.clau) << que;
        }
    }
}

TEST(HintAPreview, TwoTablesOfOneColumnGoToTheFirstWhoseKeyTheDataCarries)
{
    // C_EMPRESA is a customer and a pre-customer column; the customer table comes first in the
    // dictionary, and both key on C_NUMERO.
    ASSERT_LT(NumTaulaKDCLI, NumTaulaKDPCL);
    // The SQL names KDPCL before KDCLI on purpose: the customer table must win by its place in the
    // dictionary and not by its place in the statement.
    Fonts f(QVariantMap{{"C_NUMERO", 12}}, {}, QStringLiteral("SELECT C_EMPRESA FROM KDPCL JOIN KDCLI ON 1=1"));
    qint32 taula = -1;
    QVariant clau;
    ASSERT_TRUE(KDReconeixHintAPreview(QStringLiteral("C_EMPRESA"), {}, f.f, taula, clau));
    EXPECT_EQ(taula, NumTaulaKDCLI);
    // Without a query every table is considered.
    Fonts sense({}, QVariantMap{{"C_NUMERO", 3}});
    ASSERT_TRUE(KDReconeixHintAPreview(QStringLiteral("C_EMPRESA"), {}, sense.f, taula, clau));
    EXPECT_EQ(taula, NumTaulaKDCLI);
    // taula already held the customer table from the first call, so it is the key, 3 and no longer
    // 12, that shows the second source was read.
    EXPECT_EQ(clau.toString(), QStringLiteral("3"));
}

TEST(HintAPreview, RestaurantRecognitionAndFallBack)
{
    const QDate d(2026, 5, 1);
    // There is no field for the printed value: every case passes an empty one, so the answer must
    // come from the column name and the row data.
    struct Cas {
        const char* nom;
        std::optional<QVariantMap> query, taula;
        bool resposta;
        int numTaula;
        QString clau;
    };
    // The service "A " loses its blank and gives "20260501A". PRWHRES_PERSONAS is recognised even
    // with no data and then has an empty key, so a true answer does not promise a usable key.
    // PRWHVQESPO_FACTURA shows the opposite: refused, with the ticket table already set.
    const Cas casos[] = {
        {"PRWHRES_NOM_CLI", QVariantMap{{"R_NUM_CLI", 8}}, {}, true, NumTaulaKDCLI, "8"},
        {"PRWHRES_PERSONAS", QVariantMap{{"R_FECHA", d}, {"R_SERVICIO", "A "}}, {}, true, NumTaulaKDRME, "20260501A"},
        {"PRWHRES_PERSONAS", {}, {}, true, NumTaulaKDRME, ""},
        {"J_VENDEDOR", QVariantMap{{"J_VENDEDOR", 3}}, {}, true, NumTaulaKDVEN, "3"},
        {"J_IMPORTE", QVariantMap{{"J_IMPORTE", 3}}, {}, false, -1, ""},
        {"PRWHVQMOCA_MONEDA", {}, QVariantMap{{"J_MONEDA", 2}}, true, NumTaulaKDMCB, "2"},
        {"PRWHVQMOCA_FACTURA", QVariantMap{{"J_SERIE", "A"}, {"J_NUM_DOC", 123}, {"F_NUM_CLI", 0}}, {}, true, HintTaulaTiquet,
         "CA   123     0"},
        {"PRWHVQESPO_FACTURA", {}, {}, false, HintTaulaTiquet, ""},
        // Anything else: the commercial rules.
        {"L_NUM_PRO", QVariantMap{{"L_NUM_PRO", 4}}, {}, true, NumTaulaKDPRO, "4"},
    };
    for (const Cas& c : casos) {
        Fonts f(c.query, c.taula);
        // Starts at a value other than -1, because this test compares the table on refusals as
        // well: for J_IMPORTE the function has to write the -1 itself.
        qint32 taula = 99;
        QVariant clau;
        EXPECT_EQ(VQReconeixHintAPreview(QString::fromUtf8(c.nom), {}, f.f, taula, clau), c.resposta) << c.nom;
        EXPECT_EQ(taula, c.numTaula) << c.nom;
        EXPECT_EQ(clau.toString(), c.clau) << c.nom;
    }
    // Number and customer are padded on the left to six places: three blanks before 123 and five
    // before 0.
    EXPECT_EQ(VQClauTiquet(QStringLiteral("A"), QStringLiteral("123"), 0), QStringLiteral("CA") + QString(3, u' ') + "123" + QString(5, u' ') + "0");
}
