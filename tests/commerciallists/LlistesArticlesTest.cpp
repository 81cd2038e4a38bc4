// The fixed article lists (list, card, labels, additional codes) and the special prices and price
// scales lists printed from their built-in formats on a company of each engine; the options their
// back ends hand the formats; the card's prices against the VAT arithmetic of the sale.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Articles.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Builds one small company per test and engine, so every TEST_P starts from the same rows. A test
// loads a built-in format with CarregaFormat, picks its back end through PreviDe, prints it with
// Imprimeix into dir and looks for words and amounts in the text read back; other tests call
// EscriuOpcions and NomFormat directly and compare the options written. The expected words, counts
// and amounts all come from the rows of SetUp, so a new article, price or switch there shifts
// figures far below.
class LlistesArticles : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip inside the base SetUp only leaves that function, so it is
        // asked for here; without the return the inserts below would run on a company that may not
        // be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        // Rates 21, 10 and 4 belong to bands 1, 2 and 3. Only sale price 2 is stored with VAT
        // (I_IVA_INC2='S'), which gives the card both directions of the arithmetic to show.
        // Languages are on and multi-line descriptions off; the tests that need otherwise change
        // the switch themselves.
        Executa("UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_IVA_INC='N', I_IVA_INC2='S', I_IVA_INC3='N', "
                "I_PREC_ESP='S', I_ART_BAR='S', I_COD_ADI='S', I_SEC_ADI='S', I_IDIOMAS='S', I_MULTILIN='N', I_TALL_COL='N'");
        // Each UPDATE of KDINI is followed by this call, so that the back ends, which are handed
        // the context, work with the switches just written and not with earlier ones.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (2, 'DISTRIBUCIONES SUR')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (3, 'BEBIDAS')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (5, 'POSTRES')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR UNO')");
        // Article "0" is there to be left out: the list and the card add A_CODIGO<>'0' to their
        // conditions. The labels add no such condition, and miss it in the cases below because of
        // the range or supplier asked.
        Article("0", "ARTICULO CERO", QVariant(), QVariant(), 1, 0);
        Article("A1", "AGUA MINERAL", 3, 2, 2, 1.5);
        Article("B2", "TARTA DE QUESO", 5, QVariant(), 1, 3.4);
        // C3 has neither section nor supplier (both NULL), so it tells apart the ranges that take
        // in articles without one from those that don't.
        Article("C3", "CAFE SOLO", QVariant(), QVariant(), 1, 1.2);
        // The quote in code and description runs through the ranges and conditions of several
        // tests, and its Z puts it past the description range A to U.
        Article("O'H", "ZUMO O'HARA", 3, 2, 3, 2.25);
        // B2 keeps 5 as its main section and gets 3 as additional one, so a list of section 3
        // shows it only when the additional sections are ticked.
        Executa("UPDATE KDART SET A_SECA1=3 WHERE A_CODIGO='B2'");
        Executa("UPDATE KDART SET A_P_VENTA2=13.75, A_P_VENTA3=12.3967, A_EXISTEN=42 WHERE A_CODIGO='A1'");
        // K_LINEA has two readings: with languages on, 2 is the language of this text; with
        // multi-line descriptions on, it is a line of A1. Both readings are tested with this same
        // row.
        Executa("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES ('A1', 2, 'MINERAL WATER')");
        Executa("INSERT INTO KDARA (D_CODIGO, D_CODADI) VALUES ('A1', '8410001000011')");
        // 1.2 less 10 % is 1.08, the "1,08" looked for in the list of customer 1.
        Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES ('A1', 1, 1.2, 10)");
        Executa("INSERT INTO KDAPE (Q_CODIGO, Q_GRUPO, Q_PRECIO, Q_DTO) VALUES ('B2', 7, 3, 0)");
        // 0.8 less 5 % is 0.76, looked for as "0,76" in the list of supplier 2.
        Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_PRO, Q_REF_PROV, Q_PRECIO, Q_DTO) VALUES ('C3', 2, 'REF-9', 0.8, 5)");
        // A price for a whole section, with no article code: the list of customer 1 must show it
        // as POSTRES, without naming TARTA DE QUESO, the article of that section.
        Executa("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES (5, 1, 0, 15)");
        Executa("INSERT INTO KDBAR (B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO) VALUES ('A1', 1, 24, 1.35, 0)");
        Executa("INSERT INTO KDBAR (B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO) VALUES ('B2', 1, 6, 3.1, 2)");
    }
    // A null QVariant for section or supplier stores NULL, not 0. The iva argument is the band
    // number and not a percentage: 2 means the 10 % of I_IVA2. Values travel as parameters, so O'H
    // needs no doubled quote here.
    void Article(const char* codi, const char* descripcio, const QVariant& seccio, const QVariant& proveidor, int iva, double pv1)
    {
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_PROVEED, A_TIPO_IVA, A_P_VENTA1) VALUES (:c, :d, :s, :p, :i, :v)",
                {{"c", U(codi)}, {"d", U(descripcio)}, {"s", seccio}, {"p", proveidor}, {"i", iva}, {"v", pv1}});
    }
    QTemporaryDir dir;
    // Numbers the output names, so that the prints of one test don't overwrite each other in dir.
    // Each test has its own fixture object and starts again from 0.
    int n = 0;
};

// Pairs a format with the back end that prepares its options, by the first six letters of its
// name. Whatever matches no prefix goes to the price scales, so a new family of formats needs its
// own branch above the last return.
std::function<bool(tLLComponent&)> PreviDe(const QString& format)
{
    if (format.startsWith(U("KDARLG")))
        return [](tLLComponent& c) { return tKDARLG_B::Previ(c); };
    if (format.startsWith(U("KDARFX")))
        return [](tLLComponent& c) { return tKDARFX_B::Previ(c); };
    if (format.startsWith(U("KDARET")))
        return [](tLLComponent& c) { return tKDARET_B::Previ(c); };
    if (format.startsWith(U("KDARAD")))
        return [](tLLComponent& c) { return tKDARAD_B::Previ(c); };
    if (format.startsWith(U("KDARPE")))
        return [](tLLComponent& c) { return tKDARPE_B::Previ(c); };
    return [](tLLComponent& c) { return tKDARBE_B::Previ(c); };
}

// The count a list prints after its marker; -1 without one.
qint64 Comptador(const QString& text, const QString& marca)
{
    // The first line holding the marker decides. What follows the marker must be just the number:
    // toLongLong turns other text into 0, so 0 can mean an unreadable count while -1 means that
    // the marker was not printed.
    for (const QString& linia : text.split(u'\n'))
        if (linia.contains(marca))
            return linia.section(marca, 1).trimmed().toLongLong();
    return -1;
}

// Fills the ranges of all four orders at once; the order asked decides which one counts. The
// values are picked so that each order selects differently: A to U drops ZUMO, sections from 0
// keep the articles without one, and suppliers from 2 drop those without one.
tZ72Opcions Rang(int orden, int datos)
{
    return Opcions({{"Orden", orden},
                    {"Datos", datos},
                    {"Primer_Codigo_Articulo", U("")},
                    {"Ultimo_Codigo_Articulo", U("ZZZ")},
                    {"Primer_Articulo", U("A")},
                    {"Ultimo_Articulo", U("U")},
                    {"Primera_Seccion", U("0")},
                    {"Ultima_Seccion", U("999")},
                    {"Primer_Proveedor", U("2")},
                    {"Ultimo_Proveedor", U("99999")}});
}

TEST_P(LlistesArticles, EveryArticleListFormatPrintsWhatItsOrderSelects)
{
    // By order: what prints (never the article "0") and how many.
    struct PerOrdre {
        QStringList surten, noSurten;
        // Articles the list says it printed. Checking it as well as the words catches a repeated
        // row, which a search for words can't see.
        qint64 quants;
    };
    // Indexed by the order number, so the entries must stay in the sequence code, description,
    // section, supplier.
    const PerOrdre ordres[] = {
        {{U("AGUA MINERAL"), U("TARTA DE QUESO"), U("CAFE SOLO"), U("ZUMO O'HARA")}, {U("ARTICULO CERO")}, 4},
        // Descriptions from A to U.
        {{U("AGUA MINERAL"), U("TARTA DE QUESO"), U("CAFE SOLO")}, {U("ZUMO"), U("ARTICULO CERO")}, 3},
        // Sections from 0: those without one too; the additional section not ticked.
        {{U("AGUA MINERAL"), U("TARTA DE QUESO"), U("CAFE SOLO"), U("ZUMO O'HARA")}, {U("ARTICULO CERO")}, 4},
        // Suppliers from 2: only those of supplier 2.
        {{U("AGUA MINERAL"), U("ZUMO O'HARA")}, {U("TARTA"), U("CAFE SOLO"), U("ARTICULO CERO")}, 2},
    };
    // Sixteen formats, four orders by four kinds of data. The kind of data changes what is shown
    // of each article but not which ones are selected, so one expectation serves the four formats
    // of an order.
    for (int orden = 0; orden < 4; ++orden)
        for (int datos = 0; datos < 4; ++datos) {
            const QString format = tKDARLG_B::NomFormat(orden, datos);
            SCOPED_TRACE(format.toStdString());
            auto doc = CarregaFormat(format, &context);
            ASSERT_TRUE(doc);
            const tResultat r = Imprimeix(*doc, Empresa(), Rang(orden, datos), PreviDe(format), dir.path(), QStringLiteral("lg%1").arg(++n));
            ASSERT_TRUE(r.Imprimit);
            EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
            for (const QString& t : ordres[orden].surten)
                EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
            for (const QString& t : ordres[orden].noSurten)
                EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
            EXPECT_EQ(Comptador(r.Text, U("Art\u00edculos listados")), ordres[orden].quants) << r.Text.toStdString();
        }
}

TEST_P(LlistesArticles, SectionsLanguageAndTheRemainingFormats)
{
    // An empty third list marks a selection that must print nothing. Some figures: "12,40" is
    // 12.3967 at the two decimals of I_DEC_PREC; the condition A_P_VENTA1 > 2 keeps B2 (3.4) and
    // O'H (2.25) and drops A1 (1.5) and C3 (1.2); Superreducido is the text of band 3, the band of
    // O'H. Sections from 5 leave out C3, which has none, since only a range from 0 takes those in.
    const tJocRespostes jocs[] = {
        {"sections from 5", U("KDARLG09"), Opcions({{"Orden", 2}, {"Datos", 0}, {"Primera_Seccion", U("5")}, {"Ultima_Seccion", U("")}}),
         {U("TARTA DE QUESO")}, {U("AGUA"), U("CAFE SOLO")}},
        {"sections 3 with the additional ones", U("KDARLG09"),
         Opcions({{"Orden", 2}, {"Datos", 0}, {"Primera_Seccion", 3}, {"Ultima_Seccion", 3}, {"Secciones_Adicionales", U("true")}}),
         {U("AGUA MINERAL"), U("TARTA DE QUESO"), U("ZUMO O'HARA")}, {U("CAFE SOLO")}},
        {"language 2", U("KDARLG01"), [] {
             // Language 2 replaces A1's description by its K_LINEA 2 text, while B2, which has no
             // text in that language, must still be listed under its own description. The lambda
             // is called on the spot to add one answer to those of Rang.
             tZ72Opcions o = Rang(0, 0);
             o.fPosaValorOpcio(U("Idioma"), U("2"));
             return o;
         }(),
         {U("MINERAL WATER"), U("TARTA DE QUESO")}, {U("AGUA MINERAL")}},
        {"language 0", U("KDARLG01"), [] {
             // Language 0 means the article's own description, even for A1, which has a
             // translation.
             tZ72Opcions o = Rang(0, 0);
             o.fPosaValorOpcio(U("Idioma"), U("0"));
             return o;
         }(),
         {U("AGUA MINERAL")}, {U("MINERAL WATER")}},
        {"prices", U("KDARLG02"), Rang(0, 1), {U("13,75"), U("12,40")}, {}},
        {"cards with a condition", U("KDARFX01"),
         Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("")}, {"Ultimo_Codigo_Articulo", U("ZZZ")},
                  {"Expresion_Condiciones", U("A_P_VENTA1 > 2")}}),
         {U("TARTA DE QUESO"), U("ZUMO O'HARA"), U("Superreducido")}, {U("AGUA"), U("CAFE SOLO")}},
        {"the card of an article with a quote", U("KDARFX01"),
         Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("O'H")}, {"Ultimo_Codigo_Articulo", U("O'H")}, {"Expresion_Condiciones", U("")}}),
         {U("ZUMO O'HARA")}, {U("AGUA"), U("TARTA")}},
        {"labels by code", U("KDARET01"),
         Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("A1")}, {"Ultimo_Codigo_Articulo", U("C3")},
                  {"Etiquetas_Primera_Fila", 1}, {"Etiquetas_Primera_Columna", 1}, {"Etiquetas_Cantidad", 1}}),
         {U("AGUA MINERAL"), U("TARTA DE QUESO"), U("CAFE SOLO")}, {U("ZUMO"), U("ARTICULO CERO")}},
        {"labels by supplier 2", U("KDARET01"),
         Opcions({{"Orden", 3}, {"Primer_Codigo_Articulo", U("")}, {"Ultimo_Codigo_Articulo", U("ZZZ")}, {"Primer_Proveedor", 2},
                  {"Ultimo_Proveedor", 2}, {"Etiquetas_Primera_Fila", 1},
                  {"Etiquetas_Primera_Columna", 1}, {"Etiquetas_Cantidad", 1}}),
         {U("AGUA MINERAL"), U("ZUMO O'HARA")}, {U("TARTA"), U("CAFE SOLO")}},
        {"additional codes", U("KDARAD01"), Opcions({{"Primer_Codigo_Articulo", U("")}, {"Ultimo_Codigo_Articulo", U("ZZZ")}}),
         {U("8410001000011"), U("AGUA MINERAL")}, {U("TARTA")}},
        {"special prices of customer 1", U("KDARPE10"), Opcions({{"Datos", U("0")}, {"OrdenCliente", 0}, {"NumeroCliente", U("1")}}),
         {U("AGUA MINERAL"), U("1,08"), U("POSTRES")}, {U("TARTA"), U("CAFE SOLO")}},
        {"special prices of group 7", U("KDARPE10"), Opcions({{"Datos", U("1")}, {"OrdenGrupo", 0}, {"NumeroGrupo", U("7")}}),
         {U("TARTA DE QUESO"), U("Grupo 7")}, {U("AGUA"), U("CAFE SOLO")}},
        {"special prices of supplier 2", U("KDARPE11"), Opcions({{"Datos", U("2")}, {"OrdenProveedor", 0}, {"NumeroProveedor", U("2")}}),
         {U("CAFE SOLO"), U("0,76"), U("DISTRIBUCIONES SUR")}, {U("AGUA"), U("TARTA")}},
        {"customers by article", U("KDARPE12"),
         Opcions({{"Datos", U("0")}, {"OrdenCliente", 1}, {"CodigoArticulo", U("A1")}}), {U("AGUA MINERAL"), U("BAR UNO")}, {U("POSTRES")}},
        {"all customers", U("KDARPE13"), Opcions({{"Datos", U("0")}, {"OrdenCliente", 0}, {"NumeroCliente", U("")}}),
         {U("AGUA MINERAL"), U("POSTRES")}, {U("TARTA"), U("CAFE SOLO")}},
        {"all groups", U("KDARPE14"), Opcions({{"Datos", U("1")}, {"OrdenGrupo", 0}, {"NumeroGrupo", U("")}}),
         {U("TARTA DE QUESO")}, {U("AGUA"), U("CAFE SOLO")}},
        {"a customer that does not exist", U("KDARPE10"), Opcions({{"Datos", U("0")}, {"OrdenCliente", 0}, {"NumeroCliente", U("X9")}}),
         {}, {U("AGUA"), U("TARTA"), U("CAFE SOLO")}},
        {"all scales", U("KDARBE01"), Opcions({{"CodigoArticulo", U("")}}), {U("AGUA MINERAL"), U("TARTA DE QUESO"), U("1,3500")}, {}},
        {"the scales of one article", U("KDARBE01"), Opcions({{"CodigoArticulo", U("B2")}}), {U("TARTA DE QUESO")}, {U("AGUA")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        auto doc = CarregaFormat(j.Format, &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), j.Respostes, PreviDe(j.Format), dir.path(), QStringLiteral("a%1").arg(++n));
        // Checked before the branch for empty selections, so that a list with no rows is also held
        // to having no formula errors.
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        // Nothing to show: no rows, no error, nothing printed.
        if (j.Surten.isEmpty()) {
            // Reached by customer "X9": a code that is no number becomes a null party, the
            // condition compares Q_NUM_CLI with it, and in SQL such a comparison matches no row.
            EXPECT_FALSE(r.Imprimit);
            continue;
        }
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

TEST_P(LlistesArticles, MultiLineDescriptionsPrintTheirLinesOnlyWhenAsked)
{
    // With languages off and multi-line on, the KDDMM rows count as lines of the description, so
    // MINERAL WATER is now printed as a line of A1 and not as its translation.
    Executa("UPDATE KDINI SET I_MULTILIN='S', I_IDIOMAS='N'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES ('B2', 1, 'CON FRESAS')");
    Executa("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES ('B2', 2, 'Y NATA')");
    struct Cas {
        const char* multilinia;
        QStringList surten, noSurten;
        qint64 files;
    };
    // With lines, the count goes by printed row: A1 has one line, B2 two, and C3 and O'H, without
    // any, one row each, 1 + 2 + 1 + 1 = 5. Without lines it is one row for each of the four
    // articles.
    const Cas casos[] = {
        {"S", {U("CON FRESAS"), U("Y NATA"), U("MINERAL WATER"), U("CAFE SOLO")}, {}, 5},
        {"N", {U("TARTA DE QUESO"), U("AGUA MINERAL")}, {U("CON FRESAS"), U("MINERAL WATER")}, 4},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.multilinia);
        // Order 0 with data 3 is the pair that belongs to KDARLG04, the format loaded below; the
        // two must be changed together.
        tZ72Opcions o = Rang(0, 3);
        o.fPosaValorOpcio(U("Multilinea"), U(c.multilinia));
        auto doc = CarregaFormat(U("KDARLG04"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = Imprimeix(*doc, Empresa(), o, PreviDe(U("KDARLG04")), dir.path(), QStringLiteral("ml%1").arg(++n));
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : c.surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        EXPECT_EQ(Comptador(r.Text, U("Art\u00edculos listados")), c.files) << r.Text.toStdString();
    }
}

TEST_P(LlistesArticles, TheCardPricesFollowTheSaleVatArithmetic)
{
    auto doc = CarregaFormat(U("KDARFX01"), &context);
    ASSERT_TRUE(doc);
    // The range holds A1 alone, so each price marker looked for below belongs to that one card.
    const tResultat r = Imprimeix(*doc, Empresa(),
                                  Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("A1")}, {"Ultimo_Codigo_Articulo", U("A1")},
                                           {"Expresion_Condiciones", U("")}}),
                                  PreviDe(U("KDARFX01")), dir.path(), U("precios"));
    ASSERT_TRUE(r.Imprimit);
    // Band 2 (10 %): price 1 and 3 stored without VAT, price 2 with it.
    struct Cas {
        const char* marca;
        Money sense, amb;
    };
    // The same figures SetUp stores for A1; a change there has to be repeated here.
    const Money pv1 = Money::fromDouble(1.5), pv2 = Money::fromDouble(13.75), pv3 = Money::fromDouble(12.3967);
    // The known side of each pair is the price as stored, the other side is computed by the
    // program's own VAT functions. For price 2, stored with VAT, 13.75 / 1.10 = 12.50 goes in the
    // column without it; for price 1, 1.5 x 1.10 = 1.65 goes in the column with it.
    const Cas casos[] = {
        {"Precio venta 1", pv1, AfegeixIvaEmpresa(2, &context, pv1)},
        {"Precio venta 2", TreuIvaEmpresa(2, DonaDecimalsPreu(&context), &context, pv2), pv2},
        {"Precio venta 3", pv3, AfegeixIvaEmpresa(2, &context, pv3)},
    };
    for (const Cas& c : casos) {
        const QList<double> imports = ImportsDeLinia(r.Text, U(c.marca));
        // Stops the test unless the line holds exactly two amounts, because the lines below index
        // both.
        ASSERT_EQ(imports.size(), 2) << c.marca << "\n" << r.Text.toStdString();
        EXPECT_DOUBLE_EQ(imports[0], c.sense.toDouble()) << c.marca;
        EXPECT_DOUBLE_EQ(imports[1], c.amb.toDouble()) << c.marca;
    }
    // The switches as stored, read back from the card's evaluator.
    tLLAvaluador* a = doc->Informe(0)->Avaluador.get();
    ASSERT_NE(a, nullptr);
    for (const auto& [variable, valor] : {std::pair{"IVA_INCLUIDO_PV1", "N"}, std::pair{"IVA_INCLUIDO_PV2", "S"}}) {
        // Compila gives back a handle, negative when the formula can't be compiled; Avalua has to
        // run on that handle before Resultat is read.
        const int e = a->Compila(U(variable));
        ASSERT_GE(e, 0) << variable;
        a->Avalua(e);
        EXPECT_EQ(a->Resultat(e).toString(), U(valor)) << variable;
    }
}

TEST_P(LlistesArticles, OptionsOfTheArticleListCardAndLabels)
{
    struct Cas {
        const char* nom;
        int informe;  // 0 list, 1 card, 2 labels
        tZ72Opcions respostes;
        // Only the options named here are compared; a back end may write others without failing
        // the case.
        std::vector<std::pair<const char*, const char*>> esperat;
    };
    // The texts are compared letter by letter, brackets included. A quote in a typed bound is
    // doubled, O'H giving 'O''H'. A blank upper bound becomes 999 for sections and 99999 for
    // suppliers. A section range from 0 or blank also takes the articles with S_NUMERO null; one
    // from 5 gets 1=2, which no row meets. With the additional sections ticked,
    // Expresion_Adicional opens to 1=1 and the articles without a section are then limited to
    // SEC_ADI=0.
    const Cas casos[] = {
        {"card of one article, as the article window asks it", 1,
         Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("A1")}, {"Ultimo_Codigo_Articulo", U("A1")}, {"Expresion_Condiciones", U("")}}),
         {{"Expresion_Codigos", "(A_CODIGO>='A1') AND (A_CODIGO<='A1') AND (A_CODIGO<>'0')"},
          {"Expresion_Orden", "A_CODIGO"},
          {"Expresion_Condiciones", "1=1"}}},
        {"card by description, a quote", 1, Opcions({{"Orden", 1}, {"Primer_Articulo", U("O'H")}, {"Ultimo_Articulo", U("Z")}}),
         {{"Expresion_Codigos", "(A_DESCRIP>='O''H') AND (A_DESCRIP<='Z') AND (A_CODIGO<>'0')"}, {"Expresion_Orden", "A_DESCRIP"}}},
        {"list by section from 0", 0, Opcions({{"Orden", 2}, {"Primera_Seccion", U("0")}, {"Ultima_Seccion", U("9")}}),
         {{"Expresion_Sin_Seccion", "S_NUMERO IS NULL"}, {"Expresion_Adicional", "SEC_ADI=0"}, {"Expresion_Codigos", "(A_CODIGO<>'0')"}}},
        {"list by section from 5", 0, Opcions({{"Orden", 2}, {"Primera_Seccion", U("5")}}),
         {{"Expresion_Sin_Seccion", "1=2"}, {"Ultima_Seccion", "999"}}},
        {"list by section, additional ones ticked", 0,
         Opcions({{"Orden", 2}, {"Primera_Seccion", U("")}, {"Secciones_Adicionales", U("true")}}),
         {{"Expresion_Sin_Seccion", "(S_NUMERO IS NULL) AND (SEC_ADI=0)"}, {"Expresion_Adicional", "1=1"}}},
        {"list by supplier from 0", 0, Opcions({{"Orden", 3}}), {{"Expresion_Sin_Proveedor", "P_NUMERO IS NULL"}, {"Ultimo_Proveedor", "99999"}}},
        {"list with language 0", 0, Opcions({{"Orden", 0}, {"Idioma", U("0")}}),
         {{"Expresion_Idioma", "1=1"}, {"Expresion_Orden", "A_CODIGO,K_LINEA"}}},
        {"list with language 2", 0, Opcions({{"Orden", 1}, {"Idioma", U(" 2 ")}}),
         {{"Expresion_Idioma", "(K_LINEA=2) or (K_LINEA IS NULL)"}, {"Expresion_Codigos", "(A_CODIGO<>'0')"}}},
        {"labels by code", 2, Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("A")}, {"Ultimo_Codigo_Articulo", U("B")}}),
         {{"Expresion_Clave_Articulos", "(A_CODIGO>='A') AND (A_CODIGO<='B')"},
          {"Primera_Seccion", "0"},
          {"Ultima_Seccion", "999"},
          {"Primer_Proveedor", "0"},
          {"Ultimo_Proveedor", "99999"},
          {"Expresion_Adicional", "SEC_ADI=0"},
          {"Expresion_Condiciones", "1=1"},
          {"Expresion_Orden", "A_CODIGO"}}},
        // Ticked, the labels join the additional sections as the list does.
        {"labels by section, additional ones ticked", 2,
         Opcions({{"Orden", 2}, {"Primera_Seccion", U("3")}, {"Ultima_Seccion", U("4")}, {"Secciones_Adicionales", U("true")}}),
         {{"Expresion_Adicional", "1=1"}, {"Expresion_Sin_Seccion", "1=2"}, {"Expresion_Orden", "S_NUMERO,A_CODIGO"}}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // EscriuOpcions writes its expressions into the options it is given, so it works on a copy
        // and leaves the table untouched.
        tZ72Opcions o = c.respostes;
        const bool ok = c.informe == 0 ? tKDARLG_B::EscriuOpcions(o, &context)
                        : c.informe == 1 ? tKDARFX_B::EscriuOpcions(o, &context)
                                         : tKDARET_B::EscriuOpcions(o, &context);
        ASSERT_TRUE(ok);
        for (const auto& [nom, valor] : c.esperat)
            EXPECT_EQ(o.fBuscaValorOpcio(U(nom)).toString(), U(valor)) << nom;
    }
    // With languages off the answer is not used.
    Executa("UPDATE KDINI SET I_IDIOMAS='N'");
    context.RefrescaValorsTaulaINI();
    // The same language 2 that gave a condition on K_LINEA above must now give 1=1, as if no
    // language had been asked for.
    tZ72Opcions o = Opcions({{"Orden", 0}, {"Idioma", U("2")}});
    ASSERT_TRUE(tKDARLG_B::EscriuOpcions(o, &context));
    EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Idioma")).toString(), U("1=1"));
    // The checked names fit order x 4 + data + 1: 1 x 4 + 3 + 1 = 8 and 3 x 4 + 2 + 1 = 15.
    EXPECT_EQ(tKDARLG_B::NomFormat(1, 3), U("KDARLG08"));
    EXPECT_EQ(tKDARLG_B::NomFormat(3, 2), U("KDARLG15"));
}

TEST_P(LlistesArticles, TypedAnswersThatCouldChangeTheStatementAreRefused)
{
    // A language that is no number, and conditions beyond one expression over the article.
    for (const char* idioma : {"1) OR (1=1", "2; DELETE FROM KDART", "-1", "abc"}) {
        // A language has to be a whole number that is not negative; blanks around it are accepted,
        // as " 2 " in the options test shows. A refusal returns false and leaves a message for the
        // user.
        tZ72Opcions o = Opcions({{"Orden", 0}, {"Idioma", U(idioma)}});
        QString m;
        EXPECT_FALSE(tKDARLG_B::EscriuOpcions(o, &context, &m)) << idioma;
        EXPECT_FALSE(m.isEmpty());
        auto doc = CarregaFormat(U("KDARLG01"), &context);
        ASSERT_TRUE(doc);
        // The refusal must also hold when printing, where the format's own Previ meets the
        // answers, and not only when EscriuOpcions is called by hand.
        EXPECT_FALSE(Imprimeix(*doc, Empresa(), o, PreviDe(U("KDARLG01")), dir.path(), QStringLiteral("i%1").arg(++n)).Imprimit);
    }
    for (const char* condicio : {"1=1) OR (1=1", "A_CODIGO IN (SELECT C_EMPRESA FROM KDCLI)", "A_CODIGO='A1'; DELETE FROM KDART",
                                 "C_EMPRESA='X'"}) {
        // The four conditions step out of one expression over the article in different ways: a
        // bracket closed early, a subquery, a second statement, and a column of another table. The
        // labels receive the options the card has just refused, so a refusal must not blank the
        // condition, as a blank one is accepted as 1=1.
        tZ72Opcions o = Opcions({{"Orden", 0}, {"Expresion_Condiciones", U(condicio)}});
        QString m;
        EXPECT_FALSE(tKDARFX_B::EscriuOpcions(o, &context, &m)) << condicio;
        EXPECT_FALSE(tKDARET_B::EscriuOpcions(o, &context, &m)) << condicio;
    }
    // An accepted one keeps its literal out of the statement.
    tZ72Opcions o = Opcions({{"Orden", 0}, {"Expresion_Condiciones", U("A_DESCRIP = 'ZUMO O''HARA'")}});
    ASSERT_TRUE(tKDARFX_B::EscriuOpcions(o, &context));
    // The literal has been replaced by a reference that begins with [ART_COND, so the rewritten
    // condition holds no quotes, whatever the text compared with.
    const QString condicio = o.fBuscaValorOpcio(U("Expresion_Condiciones")).toString();
    EXPECT_FALSE(condicio.contains(u'\'')) << condicio.toStdString();
    EXPECT_TRUE(condicio.contains(U("[ART_COND"))) << condicio.toStdString();
}

TEST_P(LlistesArticles, ReportFunctionsOfTheListAndTheCard)
{
    // Bands 0 to 3 map to text 32200 plus the band, so 3 gives 32203. Any other band tried,
    // negative or large, gives 0, meaning no text.
    const std::pair<int, int> bandes[] = {{0, 32200}, {3, 32203}, {4, 0}, {-1, 0}, {32000, 0}};
    for (const auto& [banda, id] : bandes)
        EXPECT_EQ(TextDesc_IvaBanda(banda), id) << banda;
    EXPECT_EQ(IdiomaLlistats(1).LlegeixText(32201), U("General"));
    // The rate is the one in KDINI, as text without decimals: band 2 is I_IVA2, 10. Band 0 and a
    // band that has no rate, such as 7, both give "0".
    const std::pair<int, const char*> ives[] = {{0, "0"}, {2, "10"}, {3, "4"}, {7, "0"}};
    for (const auto& [banda, text] : ives)
        EXPECT_EQ(TextIvaBanda(banda, &context), U(text)) << banda;
    // On the card's evaluator: a band outside the texts' range gives the empty text.
    auto doc = CarregaFormat(U("KDARFX01"), &context);
    ASSERT_TRUE(doc);
    // The result of the print is not looked at; it is run so that the card's evaluator can then be
    // asked for formulas the card itself need not contain.
    Imprimeix(*doc, Empresa(), Opcions({{"Orden", 0}, {"Primer_Codigo_Articulo", U("A1")}, {"Ultimo_Codigo_Articulo", U("A1")}}),
              PreviDe(U("KDARFX01")), dir.path(), U("f"));
    tLLAvaluador* a = doc->Informe(0)->Avaluador.get();
    ASSERT_NE(a, nullptr);
    // A band out of range must still compile and evaluate, ending in an empty text and not in a
    // formula error.
    for (const auto& [formula, text] : {std::pair{"DESC_IVA(2)", "Reducido"}, std::pair{"DESC_IVA(9)", ""}, std::pair{"DESC_IVA(-1)", ""}}) {
        const int e = a->Compila(U(formula));
        ASSERT_GE(e, 0) << formula;
        a->Avalua(e);
        EXPECT_EQ(a->Resultat(e).toString(), U(text)) << formula;
    }
}

// No company needed: the conditions are built from the answers alone.
TEST(LlistesArticlesSensEmpresa, SpecialPriceConditionsAndFormats)
{
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        const char* condicio;
        const char* format;
    };
    // Datos picks the party: 0 customers, 1 groups, 2 suppliers, each with its own order option.
    // Order 1 goes by article and uses KDARPE12, with the article in the condition only if one is
    // given. Order 0 with a party uses KDARPE10, or KDARPE11 for suppliers; with none it uses
    // KDARPE13, or KDARPE14 for groups, and asks only that the party's column is not null. An
    // unknown kind falls back to KDARPE10 with an empty condition.
    const Cas casos[] = {
        {"customers by article, an article given", Opcions({{"Datos", 0}, {"OrdenCliente", 1}, {"CodigoArticulo", U("A1")}}),
         "(A_CODIGO=[CodigoArticulo]) AND (NOT Q_NUM_CLI IS NULL)", "KDARPE12"},
        {"customers by article, none given", Opcions({{"Datos", 0}, {"OrdenCliente", 1}, {"CodigoArticulo", U(" ")}}),
         "(NOT Q_NUM_CLI IS NULL)", "KDARPE12"},
        {"suppliers by supplier, none given", Opcions({{"Datos", 2}, {"OrdenProveedor", 0}, {"NumeroProveedor", U("")}}),
         "(NOT Q_NUM_PRO IS NULL)", "KDARPE13"},
        {"customers by customer, none given", Opcions({{"Datos", 0}, {"OrdenCliente", 0}}), "(NOT Q_NUM_CLI IS NULL)", "KDARPE13"},
        {"groups, none given", Opcions({{"Datos", 1}, {"OrdenGrupo", 0}}), "(NOT Q_GRUPO IS NULL)", "KDARPE14"},
        {"suppliers by article, an article given", Opcions({{"Datos", 2}, {"OrdenProveedor", 1}, {"CodigoArticulo", U("A1")}}),
         "(A_CODIGO=[CodigoArticulo]) AND (NOT Q_NUM_PRO IS NULL)", "KDARPE12"},
        {"one supplier", Opcions({{"Datos", 2}, {"OrdenProveedor", 0}, {"NumeroProveedor", U("2")}}), "(Q_NUM_PRO=[NumeroProveedor])",
         "KDARPE11"},
        {"group 7, as the special-price window asks it", Opcions({{"Datos", U("1")}, {"OrdenGrupo", 0}, {"NumeroGrupo", U("7")}}),
         "(Q_GRUPO=[NumeroGrupo])", "KDARPE10"},
        {"one customer", Opcions({{"Datos", U("0")}, {"OrdenCliente", 0}, {"NumeroCliente", U("1")}}), "(Q_NUM_CLI=[NumeroCliente])",
         "KDARPE10"},
        {"another kind of data", Opcions({{"Datos", 5}}), "", "KDARPE10"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(tKDARPE_B::NomFormat(c.respostes), U(c.format));
        tZ72Opcions o = c.respostes;
        tKDARPE_B::EscriuOpcions(o);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Expresion_Articulos")).toString(), U(c.condicio));
    }
    // The party as a whole number; a code that is none selects nothing.
    tZ72Opcions o = Opcions({{"Datos", U("1")}, {"OrdenGrupo", 0}, {"NumeroGrupo", U("7")}});
    // The condition names the party by reference, [NumeroGrupo], so the option itself must hold
    // the value to compare: the typed "7" is turned into the number 7.
    tKDARPE_B::EscriuOpcions(o);
    EXPECT_EQ(o.fBuscaValorOpcio(U("NumeroGrupo")).toLongLong(), 7);
    o = Opcions({{"Datos", U("0")}, {"OrdenCliente", 0}, {"NumeroCliente", U("1 OR 1=1")}});
    tKDARPE_B::EscriuOpcions(o);
    // "1 OR 1=1" is not read as 1 with a tail: the whole answer must be a number, otherwise the
    // option becomes null.
    EXPECT_TRUE(o.fBuscaValorOpcio(U("NumeroCliente")).isNull());
    // Scales: all, or one article.
    for (const auto& [codi, condicio] : {std::pair{"", "(1=1)"}, std::pair{"  ", "(1=1)"}, std::pair{"B2", "(B_CODIGO=[CodigoArticulo])"}}) {
        // A code made only of blanks counts as none given and lists every scale.
        tZ72Opcions b = Opcions({{"CodigoArticulo", U(codi)}});
        tKDARBE_B::EscriuOpcions(b);
        EXPECT_EQ(b.fBuscaValorOpcio(U("Expresion_Articulos")).toString(), U(condicio)) << codi;
    }
}

// Runs each TEST_P of the class once per engine; the tests written with plain TEST don't depend on
// it and run once.
EMPRESA_PROVA_MOTORS(LlistesArticles);

}  // namespace
