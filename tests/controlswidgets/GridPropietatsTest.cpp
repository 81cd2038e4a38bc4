/*
 * Checks how a cell's property record gets its defaults and derived values, and what the grid then
 * paints from them. Tests on the record alone call Inicialitza(nullptr), set fields and read
 * CalculaWidth or the result of CalculaValors. The other tests go through FormulariReixa, whose
 * columnes entries are lambdas that adjust the record of one column, so a property must be set
 * there before the widths are applied or the cell is queried. Painting is checked by grabbing part
 * of the widget and counting pixels against zero or a small threshold, not against a stored
 * picture.
 */
#include "StringGridTestSupport.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Core.Glob.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The expected money decimals follow the process state, so the test agrees whether or not a GLOB
// instance exists. ExisteixGLOB is asked first, and 2 stands in when there is none.
int DecimalsMonedaActuals() { return ExisteixGLOB() ? GLOB().DecimalsMoneda : 2; }

}  // namespace

TEST(GridPropietats, DefaultsWithoutHandlerGiveAnEditableTextCell)
{
    FormulariReixa f(2, 2);
    // With no handler, what the record holds comes from the grid's own defaults.
    f.grid->OnObtePropietatsCelda = nullptr;
    const tZ72GridPropietatsCelda p = f.grid->ObtePropietatsCelda(0, 0);
    EXPECT_TRUE(p.Enabled);
    EXPECT_TRUE(p.Editable);
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(p.PararEnAutoIncrementa, tpaa_Si);
    EXPECT_EQ(p.Tipus, tCaracter);
    EXPECT_EQ(p.LongitudInt(), 30);
    EXPECT_EQ(p.DecimalsInt(), 0);
    EXPECT_EQ(p.Alineacio, tZ72alcEsquerra);
    EXPECT_EQ(p.FontName, QStringLiteral("QuenterbolixFX8"));
    EXPECT_EQ(p.FontSize, 9);
    EXPECT_EQ(p.FontColor, clNone);
    // The default is -1, which no column index can equal; the record of the bare base grid in the
    // next test holds 0 instead.
    EXPECT_EQ(p.ComparteixCeldaAmbColumna, -1);
    EXPECT_EQ(p.CalculaWidth(), 247);
    EXPECT_EQ(p.HelpContext, 0);

    // The flag is added to the options already set, so a change in Editable comes from it alone.
    f.grid->SetOpcions(f.grid->Opcions() | toGrid_CursorLineaEntera);
    EXPECT_FALSE(f.grid->ObtePropietatsCelda(0, 0).Editable);
}

TEST(GridPropietats, RecordWithoutGridIsEditableAndBaseGridAnswersEmpty)
{
    tZ72GridPropietatsCelda p;
    // A record can be initialised without a grid. The parameterised tests below rely on this to
    // exercise the calculations alone.
    p.Inicialitza(nullptr);
    EXPECT_TRUE(p.Editable);

    tZ72GridAbstracte base;
    const tZ72GridPropietatsCelda buit = base.ObtePropietatsCelda(0, 0);
    EXPECT_FALSE(buit.Enabled);
    EXPECT_FALSE(buit.Visible);
    EXPECT_TRUE(buit.TitolText.isEmpty());
    EXPECT_EQ(buit.ComparteixCeldaAmbColumna, 0);
    EXPECT_FALSE(base.ObtePropietatsDBCelda(0).Editable);
    EXPECT_FALSE(base.ObtePropietatsDBCelda(0, {}, {}).Enabled);
}

// One width case. forcada at 0 lets the width follow from longitud, font and mida; the other
// values take precedence over that calculation.
struct CasAmplada {
    const char* nom;
    int longitud;
    QString font;
    int mida;
    int forcada;
    int esperat;
};

class GridAmplada : public ::testing::TestWithParam<CasAmplada> {};

TEST_P(GridAmplada, ColumnWidthFollowsLengthAndFont)
{
    const CasAmplada& c = GetParam();
    tZ72GridPropietatsCelda p;
    // The defaults go in first, so the case's own values are set on top of them and are what
    // CalculaWidth sees.
    p.Inicialitza(nullptr);
    p.Longitud = c.longitud;
    p.FontName = c.font;
    p.FontSize = c.mida;
    p.AmpladaPixelsForcada = c.forcada;
    EXPECT_EQ(p.CalculaWidth(), c.esperat);
}

// Width is not the one-character width times the length: in QuenterbolixFX9 one character gives 12
// and ten give 97, not 120. A forced 55 replaces the 247 that the same length and font give, and a
// forced -1000 ends as 0, not as a negative width. The name of each case becomes part of the test
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, GridAmplada,
    ::testing::Values(CasAmplada{"defecte", 30, "QuenterbolixFX8", 9, 0, 247},
                      CasAmplada{"unCaracter", 1, "Courier New", 16, 0, 12},
                      CasAmplada{"unCaracterFX9", 1, "QuenterbolixFX9", 9, 0, 12},
                      CasAmplada{"fx9", 10, "QuenterbolixFX9", 9, 0, 97},
                      CasAmplada{"courier16", 10, "Courier New", 16, 0, 150},
                      CasAmplada{"courier9", 10, "Courier New", 9, 0, 100},
                      CasAmplada{"altra", 5, "Arial", 9, 0, 47},
                      CasAmplada{"forcada", 30, "QuenterbolixFX8", 9, 55, 55},
                      CasAmplada{"zero", 30, "QuenterbolixFX8", 9, -1000, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasCompletat {
    const char* nom;
    tZ72TipusDada tipus;
    bool any4;
    int longitud;
    int decimals;  // -1: the company's money decimals
    tZ72AlineacioCelda alineacio;
};

class GridCompletat : public ::testing::TestWithParam<CasCompletat> {};

TEST_P(GridCompletat, CompletionFillsLengthDecimalsAndAlignmentByKind)
{
    const CasCompletat& c = GetParam();
    tZ72GridPropietatsCelda p;
    p.Inicialitza(nullptr);
    p.Tipus = c.tipus;
    p.DataAmbAny4Digits = c.any4;
    // Kind and year format must be in place before this call, because length, decimals and
    // alignment are derived from them.
    p.CalculaValors();
    EXPECT_EQ(p.LongitudInt(), c.longitud);
    EXPECT_EQ(p.DecimalsInt(), c.decimals < 0 ? DecimalsMonedaActuals() : c.decimals);
    EXPECT_EQ(p.Alineacio, c.alineacio);
}

// The three numeric kinds align right, while text, subaccount and date align left. The length
// stays at the default 30 except for subaccounts and dates, where a four-digit year takes a date
// from 8 to 10 characters.
INSTANTIATE_TEST_SUITE_P(
    Casos, GridCompletat,
    ::testing::Values(CasCompletat{"text", tCaracter, false, 30, 0, tZ72alcEsquerra},
                      CasCompletat{"moneda", tMoneda, false, 30, -1, tZ72alcDreta},
                      CasCompletat{"numeric", tNumeric, false, 30, 0, tZ72alcDreta},
                      CasCompletat{"positiu", tNumericPositiu, false, 30, 0, tZ72alcDreta},
                      CasCompletat{"subcompte", tSubcompte, false, 8, 0, tZ72alcEsquerra},
                      CasCompletat{"data", tData, false, 8, 0, tZ72alcEsquerra},
                      CasCompletat{"data4", tData, true, 10, 0, tZ72alcEsquerra}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(GridPropietats, NegativeMoneyIsRedUnlessTheOwnerSetTheColour)
{
    FormulariReixa f(3, 1);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.Tipus = tMoneda; };
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) {
        p.Tipus = tMoneda;
        // An arbitrary colour that is neither clNone nor clRed, so it shows whether the automatic
        // red overwrote the owner's choice.
        p.FontColor = 0x00112233;
    };
    f.columnes[2] = [](tZ72GridPropietatsCelda& p) { p.Tipus = tNumeric; };
    // The leading blank and the decimal comma are deliberate: the value must still be recognised
    // as negative.
    for (int c = 0; c < 3; ++c)
        f.grid->SetCells(c, 0, QStringLiteral(" -5,00"));
    EXPECT_EQ(f.grid->ObtePropietatsCelda(0, 0).FontColor, clRed);
    EXPECT_EQ(f.grid->ObtePropietatsCelda(1, 0).FontColor, 0x00112233u);
    EXPECT_EQ(f.grid->ObtePropietatsCelda(2, 0).FontColor, clNone);
    // The colour follows the text at each query. The same cell gave clRed a moment ago and must
    // not keep it once its value is positive.
    f.grid->SetCells(0, 0, QStringLiteral("5,00"));
    EXPECT_EQ(f.grid->ObtePropietatsCelda(0, 0).FontColor, clNone);
}

// One marker case. camp is the position of text in the semicolon-separated llista, counted from 1,
// and 0 means that no field matches.
struct CasMarca {
    const char* nom;
    QString llista;
    QString text;
    int camp;
};

class GridMarca : public ::testing::TestWithParam<CasMarca> {};

TEST_P(GridMarca, MarkerTextMatchesItsField)
{
    const CasMarca& c = GetParam();
    EXPECT_EQ(CampMarcaDeValor(c.llista, c.text), c.camp);
}

// Blanks around the text are ignored, so " S " is field 2. An empty text does not match the empty
// middle field of "N;;S" and gives 0. A character 2 after the list does not spoil its last field,
// so "S" is still found.
INSTANTIATE_TEST_SUITE_P(
    Casos, GridMarca,
    ::testing::Values(CasMarca{"primer", "N;S", "N", 1}, CasMarca{"segon", "N;S", " S ", 2},
                      CasMarca{"cap", "N;S", "X", 0}, CasMarca{"buitSaltat", "N;;S", "", 0},
                      CasMarca{"ambCaracter2", QStringLiteral("N;S") + QChar(2), "S", 2},
                      CasMarca{"vuite", "1;2;3;4;5;6;7;8", "8", 8}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(GridPropietats, MarkerFieldsMapToTheGlyphTable)
{
    // The first field has no glyph. The values checked from 2 to 7 lie 3 below their index and
    // those from 8 to 15 lie 2 below, so 7 and 8 share index 10. Field 16 is past the table and
    // gives -1.
    EXPECT_EQ(IndexBitmapMarca(1), -1);
    EXPECT_EQ(IndexBitmapMarca(2), 5);
    EXPECT_EQ(IndexBitmapMarca(7), 10);
    EXPECT_EQ(IndexBitmapMarca(8), 10);
    EXPECT_EQ(IndexBitmapMarca(9), 11);
    EXPECT_EQ(IndexBitmapMarca(15), 17);
    EXPECT_EQ(IndexBitmapMarca(16), -1);
    EXPECT_EQ(NomBitmapReixa(5), QStringLiteral("BOTO_ASTERISK"));
    EXPECT_EQ(NomBitmapReixa(17), QStringLiteral("SGRID_SII_CON_5"));
    for (int i = 0; i < NumBitmapsReixa; ++i)
        EXPECT_FALSE(DonaBitmapReixa(i).isNull()) << i;
    // The count itself is the first index out of range, and it gives a null pixmap.
    EXPECT_TRUE(DonaBitmapReixa(NumBitmapsReixa).isNull());
    // Cached: the same pixmap every time.
    EXPECT_EQ(&DonaBitmapReixa(5), &DonaBitmapReixa(5));
}

namespace {

// Counts the pixels of the cell that are clearly red.
int PixelsVermells(tZ72StringGrid* g, int col, int row)
{
    QTableView* v = g->Site();
    // The model index takes row before column, the reverse of this function's parameters.
    // visualRect answers in viewport coordinates, so the grab must be made on the viewport and not
    // on the table.
    const QRect r = v->visualRect(v->model()->index(row, col));
    const QImage img = v->viewport()->grab(r).toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++n;
        }
    return n;
}

// Counts the pixels of the cell that differ from its background.
int PixelsDibuixats(tZ72StringGrid* g, int col, int row)
{
    QTableView* v = g->Site();
    // Two pixels are cut off at the right and bottom so that lines drawn along those edges are not
    // counted as content.
    const QRect r = v->visualRect(v->model()->index(row, col)).adjusted(0, 0, -2, -2);
    const QImage img = v->viewport()->grab(r).toImage();
    // The background is sampled near the corner, which assumes that nothing is painted there. If a
    // text or glyph covered this pixel, the rest of the cell would be counted instead.
    const QColor fons = img.pixelColor(1, 1);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != fons)
                ++n;
    return n;
}

}  // namespace

TEST(GridPintura, MarkerCellShowsGlyphOnlyForLaterValues)
{
    FormulariReixa f(2, 4);
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) {
        p.ValorsColumnaMarca = QStringLiteral("N;S");
        p.Longitud = 4;
    };
    f.grid->AplicaColWidthsiTitols();
    f.grid->SetCells(1, 0, QStringLiteral("N"));
    f.grid->SetCells(1, 1, QStringLiteral("S"));
    f.grid->SetCells(1, 2, QStringLiteral("X"));
    // The current cell moves to row 3, away from the rows measured, so its highlight does not
    // disturb the counts.
    f.Posiciona(0, 3);
    // "N" is field 1, which has no glyph, and "X" matches no field. Both cells stay blank: the raw
    // text of a marker column is not painted either.
    EXPECT_EQ(PixelsDibuixats(f.grid, 1, 0), 0);
    EXPECT_GT(PixelsVermells(f.grid, 1, 1), 5);
    EXPECT_EQ(PixelsDibuixats(f.grid, 1, 2), 0);
}

TEST(GridPintura, NegativeNumbersRedOnlyWhereAsked)
{
    FormulariReixa f(4, 2);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.Tipus = tMoneda; };
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) { p.Tipus = tNumeric; };
    f.columnes[2] = [](tZ72GridPropietatsCelda& p) {
        p.Tipus = tNumeric;
        p.NumericsNegatiusEnVermell = true;
    };
    f.columnes[3] = [](tZ72GridPropietatsCelda& p) {
        p.Tipus = tNumericPositiu;
        p.NumericsNegatiusEnVermell = true;
    };
    for (int c = 0; c < 4; ++c) {
        // The earlier lambda is captured by copy before the new one replaces it. A reference to
        // the column entry would end up calling itself without end.
        f.columnes[c] = [prev = f.columnes[c]](tZ72GridPropietatsCelda& p) {
            prev(p);
            p.Longitud = 8;
        };
        f.grid->SetCells(c, 0, QStringLiteral("-12"));
    }
    f.grid->AplicaColWidthsiTitols();
    f.Posiciona(0, 1);
    // Money turns red without asking, plain numbers need the flag, and the positive kind stays
    // unpainted in red even with the flag set.
    EXPECT_GT(PixelsVermells(f.grid, 0, 0), 5);
    EXPECT_EQ(PixelsVermells(f.grid, 1, 0), 0);
    EXPECT_GT(PixelsVermells(f.grid, 2, 0), 5);
    EXPECT_EQ(PixelsVermells(f.grid, 3, 0), 0);
}

TEST(GridPintura, ZeroHiddenWhenAskedAndControlCharactersBlank)
{
    FormulariReixa f(3, 3);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) {
        p.Tipus = tMoneda;
        p.PintarZero = false;
        p.Longitud = 8;
    };
    // No kind is set here, so the column holds text. PintarZero does not hide its "0", while the
    // "0,00" of the money column disappears.
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) {
        p.PintarZero = false;
        p.Longitud = 8;
    };
    f.columnes[2] = [](tZ72GridPropietatsCelda& p) {
        p.Ordenable = tZ72Co_Especial;
        p.Longitud = 8;
    };
    f.grid->AplicaColWidthsiTitols();
    f.grid->SetCells(0, 0, QStringLiteral("0,00"));
    f.grid->SetCells(1, 0, QStringLiteral("0"));
    f.grid->SetCells(2, 0, QStringLiteral("\t"));
    f.grid->SetCells(2, 1, QStringLiteral("\x01"));
    f.Posiciona(0, 2);
    EXPECT_EQ(PixelsDibuixats(f.grid, 0, 0), 0);
    EXPECT_GT(PixelsDibuixats(f.grid, 1, 0), 0);
    EXPECT_EQ(PixelsDibuixats(f.grid, 2, 0), 0);
    EXPECT_EQ(PixelsDibuixats(f.grid, 2, 1), 0);
}

TEST(GridPintura, AsteriskTitleShowsGlyphInHeader)
{
    FormulariReixa f(2, 1);
    f.columnes[0] = [](tZ72GridPropietatsCelda& p) { p.TitolText = QStringLiteral("*"); };
    f.columnes[1] = [](tZ72GridPropietatsCelda& p) { p.TitolText = QStringLiteral("Nom"); };
    f.grid->AplicaColWidthsiTitols();
    QHeaderView* h = f.grid->Site()->horizontalHeader();
    // PixelsVermells works from model cells, so the header needs its own count with the same red
    // limits. sectionViewportPosition gives the section's place in the header's viewport, which is
    // what gets grabbed.
    auto vermells = [h](int col) {
        const QImage img = h->viewport()->grab(QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height())).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(vermells(0), 5);
    EXPECT_EQ(vermells(1), 0);
    // The picture is only for looking at. The result of save is ignored, so a folder that does not
    // exist does not fail the test.
    f.grid->grab().save(QStringLiteral("/tmp/sgrid/capcalera.png"));
}
