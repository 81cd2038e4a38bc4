// A document's lines grid laid out from the variable meanings and filled from stored lines
// (article lines, a text line, "~" continuation lines), its cell properties, and a grab of it.
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.ReixaLiniesGrid.h"
#include "TestSupport.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"
#include "Z72.Controls.Idioma.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(U(text)); }

// Makes a stored line with ordinary defaults. A null quantity or price leaves the field out of the
// row altogether, which is not the same as a stored zero; the continuation lines below are built
// that way.
tKDFilaValors Linia(const char* codi, const char* descripcio, const char* quantitat, const char* preu,
                    QVariantMap mes = {})
{
    QVariantMap v{{"L_CODIGO", U(codi)}, {"L_DESCRIP", U(descripcio)}, {"L_TIPO_IVA", "1"},
                  {"L_DTO", QVariant::fromValue(D("0"))}, {"L_ADIC1", ""}, {"L_ADIC2", ""}, {"L_USUARIO", ""},
                  {"L_NUM_ALB", 0}, {"L_SECCION", 1}, {"L_ATTR", ""}, {"A_DESCRIP", U(descripcio)},
                  {"A_REF_PROV", "RP-1"}};
    if (quantitat)
        v["L_CANTIDAD"] = QVariant::fromValue(D(quantitat));
    if (preu)
        v["L_P_UNIT"] = QVariant::fromValue(D(preu));
    // Applied last, so that a test's own fields replace the defaults, such as an A_DESCRIP that
    // differs from the line's description.
    for (auto it = mes.cbegin(); it != mes.cend(); ++it)
        v[it.key()] = it.value();
    return tKDFilaValors(v);
}

// A grid shaped by a layout, its cells described by the lines-grid properties.
struct Reixa {
    tZ72StringGrid grid;
    tKDVECLConfColumnesaReixa conf;
    int codi12;
    Reixa(int parCodi12, int codi1, int codi2) : codi12(parCodi12)
    {
        // Must come first: the column count, the widths and the cell properties below are all
        // taken from conf.
        OmpleConfColumnesDocument(eVenda, codi12, codi1, codi2, false, conf);
        // The callback holds this object's address, so a Reixa must stay where it was built and
        // not be copied. It reads conf each time it is asked, so a later change to conf takes
        // effect.
        grid.OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int c, int r, tZ72GridPropietatsCelda& p) {
            DonaPropietatsCeldaLinia(eVenda, c, r, conf, codi12, false, p, nullptr);
        };
        grid.SetFixedRows(1);
        grid.SetColCount(conf.ColumnesTotals);
        // Starts with no rows. Omple adds them, or extends the last one when the line is a
        // continuation.
        grid.SetRowCount(0);
        for (int c = 0; c < conf.ColumnesTotals; ++c) {
            const int l = DonaColumnaLogica(conf, c);
            // A position without a logical column, or with a width of 0, keeps the grid's own
            // width.
            if (l >= 0 && conf.Amplada[l] > 0)
                grid.SetColWidths(c, conf.Amplada[l]);
        }
        grid.AplicaColWidthsiTitols();
    }
    // Returns nothing about which row was written. After a continuation line, row numbers no
    // longer match the count of calls.
    void Omple(const tKDFila& linia) { OmpleFilaReixaLinia(grid, linia, conf, U("7"), 1, Money(), eVenda, codi12, nullptr); }
    // Posicio is -1 for a column the layout does not have, so ask only for columns that are
    // present.
    QString Cela(int logica, int fila) const { return grid.Cells(conf.Posicio[logica], fila); }
    void Desa(const char* nom)
    {
        grid.resize(1100, 200);
        grid.show();
        // Lets the pending show and paint events run before the image is taken. The check covers
        // only the saving of the file; its looks are for a person to judge.
        QCoreApplication::processEvents();
        const QString carpeta = QDir::tempPath() + "/quorva-reixa-linies";
        QDir().mkpath(carpeta);
        EXPECT_TRUE(grid.grab().save(carpeta + "/" + nom + ".png"));
    }
};

class ReixaLiniesGrid : public ::testing::Test {
protected:
    tZ72GLOBInstancia glob;
    void SetUp() override
    {
        // Opened before the test body builds its grid. A failed ASSERT in SetUp keeps the body
        // from running with no texts loaded.
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1,
                                           testsupport::SourceDir() + QStringLiteral("/data/lang")));
    }
    void TearDown() override { Idioma().TancaLlibreria(); }
};

}  // namespace

TEST_F(ReixaLiniesGrid, ArticleAndTextLinesWithTheSupplierReference)
{
    // The first code chooses the layout: 1 brings the supplier's reference here, and 2 the long
    // descriptions in the next test.
    Reixa r(1, 0, 0);
    r.Omple(Linia("A1", "Tornillo", "3", "2.5", {{"L_DTO", QVariant::fromValue(D("10"))}}));
    // The empty code alone makes this a text line. Quantity, price and VAT type are given on
    // purpose, to show that they stay out of the cells.
    r.Omple(Linia("", "Texto libre", "4", "9", {{"L_TIPO_IVA", "2"}}));  // a text line
    r.Omple(Linia("0", "Portes", "1", "12", {{"A_DESCRIP", ""}}));
    ASSERT_EQ(r.grid.RowCount(), 3);
    const QString sep = QString(DonaSeparadorDecimal());
    // A # in the expected text stands for the program's decimal separator. Row 0 gives 3 x 2.5 =
    // 7.5, less 10 %, so 6#75. A discount of zero is shown as an empty cell, as in row 2.
    const struct {
        int fila, columna;
        const char* valor;
    } celes[] = {
        {0, kdcCodi, "A1"}, {0, kdcRefProveidor, "RP-1"}, {0, kdcDto, "10"}, {0, kdcQuantitat, "3"},
        {0, kdcPreu, "2#5"}, {0, kdcImport, "6#75"}, {0, kdcPreuGuardat, "2#5"},
        {0, kdcDescripcioEditable, ""},
        // a text line: code and description only
        {1, kdcDescripcio, "Texto libre"}, {1, kdcTipusIva, ""}, {1, kdcQuantitat, ""}, {1, kdcPreu, ""},
        {1, kdcImport, ""}, {1, kdcRefProveidor, ""},
        // code "0": no article (no reference, no mark) but priced
        {2, kdcRefProveidor, ""}, {2, kdcDescripcioEditable, ""}, {2, kdcImport, "12"}, {2, kdcDto, ""},
    };
    for (const auto& c : celes)
        EXPECT_EQ(r.Cela(c.columna, c.fila), U(c.valor).replace(u'#', sep.at(0))) << c.fila << "/" << c.columna;
    // the net price as the line rules give it for the customer's tariff
    EXPECT_EQ(r.Cela(kdcPreuAmbDescompte, 0), MonedaAText(CalculaPreuAmbDescompte(1, nullptr, D("2.5"), D("10"), Money())));
    // The comparison above would also hold if both sides were empty, so the cell is checked for
    // content as well.
    EXPECT_FALSE(r.Cela(kdcPreuAmbDescompte, 0).isEmpty());
    r.Desa("referencia");
}

TEST_F(ReixaLiniesGrid, LongDescriptionsExtendThePreviousRow)
{
    Reixa r(2, 0, 0);
    r.Omple(Linia("A2", "Mesa de roble", "1", "100", {{"A_DESCRIP", "Mesa _"}}));
    // The ~ in L_USUARIO marks the continuation; the empty code alone would give a text line with
    // its own row.
    r.Omple(Linia("", "macizo, acabado natural", nullptr, nullptr, {{"L_USUARIO", "~"}}));
    r.Omple(Linia("A3", "Silla", "4", "25"));
    ASSERT_EQ(r.grid.RowCount(), 2);
    // The first part is filled with blanks to 30 characters before the next is added: Mesa de
    // roble has 13, so 17 blanks follow.
    EXPECT_EQ(r.Cela(kdcDescripcio, 0), U("Mesa de roble").leftJustified(30) + U("macizo, acabado natural"));
    EXPECT_EQ(r.Cela(kdcDescripcioEditable, 0), U("S"));
    EXPECT_EQ(r.conf.Posicio[kdcPreuAmbDescompte], -1);
    // The third line lands in row 1, as the second took no row: 4 x 25 = 100.
    EXPECT_EQ(r.Cela(kdcImport, 1), U("100"));
    // the first line of a grid is never a continuation
    Reixa buida(2, 0, 0);
    // With no row above to extend, the line gets a row of its own and its text is not lost.
    buida.Omple(Linia("", "suelta", nullptr, nullptr, {{"L_USUARIO", "~"}}));
    EXPECT_EQ(buida.grid.RowCount(), 1);
    r.Desa("descripcions-llargues");
}

TEST_F(ReixaLiniesGrid, CellPropertiesByLogicalColumn)
{
    Reixa r(0, 8, 7);  // free variable 1; batch and batch date
    // Set after the grid was built, and still found below, because the properties are worked out
    // on each request.
    r.conf.TitolConfig1 = U("Color");
    // A longitud of 0 means the length is not checked. A titol of 0 means the title has no
    // language number; for the free variable it comes as text from conf.
    const struct {
        int logica;
        const char* camp;
        int titol, tipus, longitud;
        bool visible, editable, majuscules;
        int ajuda;
    } casos[] = {
        {kdcCodi, "L_CODIGO", 39549, tCaracter, 13, true, true, true, 4230},
        {kdcDescripcio, "L_DESCRIP", 39550, tCaracter, 30, true, true, false, 4231},
        {kdcTipusIva, "L_TIPO_IVA", 39552, tNumericPositiu, 1, true, true, false, 4233},
        {kdcImport, "", 39557, tMoneda, 13, true, false, false, 4238},
        {kdcVariable1, "L_ADIC1", 0, tCaracter, 8, true, true, false, 4232},
        {kdcLot, "L_ADIC2", 39573, tCaracter, 13, true, true, true, 4232},
        {kdcDataLot, "Z_FECHA", 39574, tData, 8, true, true, false, 4232},
        {kdcComissio, "L_IMP_COM", 39587, tMoneda, 13, false, false, false, 4238},  // beyond the visible ones
        {kdcPreuGuardat, "L_P_UNIT", 0, tCaracter, 0, false, true, false, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.logica);
        // Asked for by position, and the answer must name the logical column it came from. No line
        // has been added yet, so these properties depend on the column and not on the cell's
        // content.
        const tZ72GridPropietatsCelda p = r.grid.ObtePropietatsCelda(r.conf.Posicio[k.logica], 0);
        EXPECT_EQ(p.OrdConfColPosicio, k.logica);
        EXPECT_EQ(p.CampTaula, U(k.camp));
        EXPECT_EQ(p.TitolNumIdioma, k.titol);
        EXPECT_EQ(int(p.Tipus), k.tipus);
        if (k.longitud) {
            EXPECT_EQ(p.LongitudInt(), k.longitud);
        }
        EXPECT_EQ(p.Visible, k.visible);
        EXPECT_EQ(p.Editable, k.editable);
        EXPECT_EQ(p.EditorMajuscules, k.majuscules);
        EXPECT_EQ(p.HelpContext, k.ajuda);
    }
    EXPECT_EQ(r.grid.ObtePropietatsCelda(r.conf.Posicio[kdcVariable1], 0).TitolText, U("Color"));
    r.Omple(Linia("A1", "Camisa", "2", "15", {{"L_ADIC1", "Azul"}, {"L_ADIC2", "L-2026"},
                                             {"Z_FECHA", QDate(2026, 3, 1)}}));
    EXPECT_EQ(r.Cela(kdcVariable1, 0), U("Azul"));
    EXPECT_EQ(r.Cela(kdcLot, 0), U("L-2026"));
    // Only checked for being filled, so the test does not depend on how the date is written.
    EXPECT_FALSE(r.Cela(kdcDataLot, 0).isEmpty());
    r.Desa("lots");
}
