/*
 * Sets up a string grid as an editable list of document lines and keeps each line's amount equal
 * to quantity times price. A callback describes the columns, the sample rows are then written as
 * texts, and importLinia reads quantity and price back from the grid to fill the amount. The cell
 * validation repeats that calculation after an edit, and the line validation refuses a line
 * without a code. The grid's cells are the single store of the values, so a new text must be in
 * its cell before the amount is worked out.
 */
#include "Z72.Controls.DemoReixes.h"

#include "Z72.Controls.SGrid.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The values are the grid's column indexes, and NumColumnes, being last, is their count. Moving an
// entry moves the column on screen.
enum Columna { cCodi, cDescripcio, cQuantitat, cPreu, cImport, cIva, cMarca, NumColumnes };

// Amount of a line from its quantity and price, rounded to two decimals.
QString importLinia(tZ72StringGrid* g, int fila)
{
    const Money q = TextAMoneda(g->Cells(cQuantitat, fila));
    const Money p = TextAMoneda(g->Cells(cPreu, fila));
    // Both at four decimals: the product has eight; bring it back to four (half away from zero).
    const qint64 prod = q.units() * p.units();
    // Integer division truncates toward zero, so half a unit with the product's own sign is added
    // first. For 2 x 1,20: 20000 * 12000 = 240000000, plus 5000, divided by 10000 is 24000, or
    // 2,40. For -2 x 0,10: -20000000 - 5000 gives -2000, or -0,20.
    const qint64 mig = Money::Scale / 2;
    const Money imp = Money::fromUnits(prod >= 0 ? (prod + mig) / Money::Scale : (prod - mig) / Money::Scale);
    return MonedaAText(ArrodoneixA2Decimals(imp));
}

}  // namespace

QWidget* CreaPaginaDemoReixes(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    auto* layout = new QVBoxLayout(pagina);
    auto* ajuda = new QLabel(QStringLiteral("Intro avanza de celda y crea líneas al final; Retroceso vuelve atrás; "
                                            "Ctrl+Insert inserta y Ctrl+Supr borra líneas; clic en la marca la cambia; "
                                            "clic en un título ordena."),
                             pagina);
    ajuda->setWordWrap(true);
    layout->addWidget(ajuda);
    auto* g = new tZ72StringGrid(pagina);
    g->setObjectName(QStringLiteral("DemoStringGrid"));
    // The new options are added to those the grid already has, which stay in force.
    g->SetOpcions(g->Opcions() | toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetSelect
                  | toGrid_MultiSelect);
    // Installed before the columns and rows are created, so that the grid finds these properties
    // whenever it asks. The answer depends on the column alone and is the same for each row.
    g->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int fila, tZ72GridPropietatsCelda& p) {
        switch (col) {
        case cCodi:
            p.TitolText = QStringLiteral("Código");
            p.Longitud = 10;
            p.EditorMajuscules = true;
            p.Ordenable = tZ72Co_Si;
            break;
        case cDescripcio:
            p.TitolText = QStringLiteral("Descripción");
            p.AmpladaAutomatica = true;
            p.Longitud = 40;
            p.Ordenable = tZ72Co_Si;
            break;
        case cQuantitat:
            p.TitolText = QStringLiteral("Cantidad");
            p.Tipus = tNumeric;
            p.Longitud = 9;
            p.Decimals = 2;
            p.NumericsNegatiusEnVermell = true;
            p.PintarZero = false;
            break;
        case cPreu:
            p.TitolText = QStringLiteral("Precio");
            p.Tipus = tMoneda;
            p.Longitud = 10;
            break;
        case cImport:
            p.TitolText = QStringLiteral("Importe");
            p.Tipus = tMoneda;
            p.Longitud = 11;
            // The amount is calculated from two other cells, so it cannot be typed over.
            p.Editable = false;
            p.PararEnAutoIncrementa = tpaa_No;
            p.ColorFons = 0x00F0F0F0;
            p.FontStyle = fsBold;
            break;
        case cIva:
            p.TitolText = QStringLiteral("IVA");
            p.TipusBotoDinsEdit = TbDropDownNoEditable;
            // The entries of the drop-down are separated by a vertical bar.
            p.ItemsCombo = QStringLiteral("General|Reducido|Superreducido|Exento");
            p.Longitud = 13;
            p.PararEnAutoIncrementa = tpaa_No;
            break;
        case cMarca:
            p.TitolText = QStringLiteral("*");
            p.Longitud = 3;
            p.ValorsColumnaMarca = QStringLiteral("N;S;E");
            p.PararEnAutoIncrementa = tpaa_No;
            p.Alineacio = tZ72alcCentrat;
            break;
        default: break;
        }
        Q_UNUSED(fila);
    };
    g->SetColCount(NumColumnes);
    struct Linia {
        const char* codi;
        const char* desc;
        const char* q;
        const char* preu;
        const char* iva;
        const char* marca;
    };
    static const Linia kLinies[] = {
        {"CAF01", "Café solo", "2", "1,20", "Reducido", "N"},
        {"CAF02", "Café con leche", "3", "1,50", "Reducido", "S"},
        {"TOS01", "Tostada con tomate", "1", "2,80", "Reducido", "N"},
        {"AGU05", "Agua mineral 50 cl", "4", "1,00", "Reducido", "E"},
        {"CER33", "Cerveza caña", "5", "2,10", "General", "N"},
        {"DEV01", "Devolución envase", "-2", "0,10", "General", "N"},
    };
    // The rows must exist before their cells are written.
    g->SetRowCount(int(std::size(kLinies)));
    for (int i = 0; i < int(std::size(kLinies)); ++i) {
        const Linia& l = kLinies[i];
        g->SetCells(cCodi, i, QString::fromUtf8(l.codi));
        g->SetCells(cDescripcio, i, QString::fromUtf8(l.desc));
        g->SetCells(cQuantitat, i, QString::fromUtf8(l.q));
        g->SetCells(cPreu, i, QString::fromUtf8(l.preu));
        g->SetCells(cIva, i, QString::fromUtf8(l.iva));
        g->SetCells(cMarca, i, QString::fromUtf8(l.marca));
        // Comes after quantity and price, because importLinia reads both from the grid. The first
        // line gives 2 x 1,20 = 2,40.
        g->SetCells(cImport, i, importLinia(g, i));
    }
    // The amount follows quantity and price.
    g->OnValidaCell = [](tZ72StringGrid* s, int col, int fila, QString& text, bool) {
        if (col == cQuantitat || col == cPreu) {
            // The new text is stored first; importLinia reads the cells and would otherwise
            // multiply the old value.
            s->SetCells(col, fila, text);
            s->SetCells(cImport, fila, importLinia(s, fila));
        }
        // Every entry is accepted; this handler is there for the recalculation.
        return true;
    };
    g->OnValidaLinea = [](tZ72StringGrid* s, int fila, bool) {
        return !s->Cells(cCodi, fila).trimmed().isEmpty();
    };
    layout->addWidget(g, 1);
    g->SetRow(0);
    return pagina;
}
