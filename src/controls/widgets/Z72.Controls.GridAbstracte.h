#pragma once
#include "Z72.Controls.Edit.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.System.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QFont;
class QPainter;
class QPixmap;
class QRect;
class tZ72GridAbstracte;

// Named colour values used by the grids (0x00BBGGRR, system colours with the high byte 0xFF).
inline constexpr TColor clNone = 0x1FFFFFFFu;       // "no colour set": the grid decides
inline constexpr TColor clRed = 0x0000FFu;
inline constexpr TColor clWhite = 0xFFFFFFu;
inline constexpr TColor clSilver = 0xC0C0C0u;
inline constexpr TColor clMedGray = 0xA4A0A0u;
inline constexpr TColor clHighlightText = clSystemColor | 14u;
inline constexpr TColor ColorFonsZonaBuida = 0xFCFCFCu;  // empty area of an enabled grid

// Text alignment of a cell and its header.
enum tZ72AlineacioCelda {
    tZ72alAlinecioSegonsTipusDada,  // by data kind (numbers right, the rest left)
    tZ72alcEsquerra,
    tZ72alcDreta,
    tZ72alcCentrat,
};

// How the Enter/Backspace auto-advance treats a cell.
enum tZ72PararEnAutoIncrementa {
    tpaa_No,               // never stop here
    tpaa_Si,               // stop when moving forwards or backwards
    tpaa_SiForcantEdicio,  // stop and open the editor
    tpaa_Reinicia,         // start again at the first row
    tpaa_SiNomesRETRO,     // stop only when moving backwards
};

// Whether the user may sort by a column; Especial also paints control characters as blanks.
enum tZ72ColumnaOrdenable {
    tZ72Co_No,
    tZ72Co_Si,
    tZ72Co_Especial,
};

// Font style set of a cell.
enum tZ72FontEstil {
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};
using tZ72FontEstils = QFlags<tZ72FontEstil>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72FontEstils)

// How one cell of a framework grid looks and behaves. A plain value: the grid fills it with its
// defaults (Inicialitza), the owner's handler changes what differs, CalculaValors completes it.
struct tZ72GridPropietatsCelda {
    qint32 TitolNumIdioma = 0;
    QString TitolText;
    QString ItemsCombo;  // in-place combo items, separated by "|"
    bool Enabled = false;
    bool Editable = false;
    tZ72PararEnAutoIncrementa PararEnAutoIncrementa = tpaa_No;
    tZ72TipusBotoDinsEdit TipusBotoDinsEdit = TbCapBoto;
    tZ72ColumnaOrdenable Ordenable = tZ72Co_No;
    bool Visible = false;
    tZ72TipusDada Tipus = tCaracter;
    QVariant Longitud;  // integer or null
    QVariant Decimals;  // integer or null
    bool TipusSBCAdmetAsterisc = false;
    bool AmpladaAutomatica = false;
    qint32 AmpladaPixelsForcada = 0;  // 0: from Longitud; -1000: width 0
    bool PintarZero = false;
    bool NumericsNegatiusEnVermell = false;
    bool Formatat = false;
    TColor ColorFons = 0;
    TColor ColorFonsCeldesInactives = 0;
    bool EditorMajuscules = false;
    tZ72AlineacioCelda Alineacio = tZ72alAlinecioSegonsTipusDada;
    QString FontName;
    qint32 FontSize = 0;
    tZ72FontEstils FontStyle;
    TColor FontColor = 0;
    QString CampTaula;
    qint32 HelpContext = 0;
    QString ValorsColumnaMarca;  // marker values separated by ";"
    bool UsarImageList = false;
    qint32 OrdConfColPosicio = 0;
    qint32 ComparteixCeldaAmbColumna = 0;  // hidden partner column shown in the lower half, -1 none
    bool DataAcceptaDia0Mes0Any0 = false;
    bool DataAmbAny4Digits = false;

    // A record with every field zero, false or empty (what the base grid answers).
    tZ72GridPropietatsCelda() = default;

    // Sets the grid defaults; parReixa is the asking grid (may be null). HelpContext and
    // OrdConfColPosicio are left as they are.
    void Inicialitza(const tZ72GridAbstracte* parReixa);
    // Completes a record after the owner's handler: decimals, length and alignment by data kind.
    void CalculaValors();
    // The column width in pixels.
    int CalculaWidth() const;

    // Longitud and Decimals as integers (0 when null).
    int LongitudInt() const { return Longitud.isNull() ? 0 : Longitud.toInt(); }
    int DecimalsInt() const { return Decimals.isNull() ? 0 : Decimals.toInt(); }
    // The alignment after completion (a record still "by data kind" answers by its kind).
    tZ72AlineacioCelda AlineacioEfectiva() const;
    // The font of the cell, based on base: name (mapped to the screen face) when not empty,
    // size and style.
    QFont Font(const QFont& base) const;
};

// Events shared by the framework grids.
using tZ72OnCellSelect = std::function<void(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior)>;
using tZ72OnCellClick = std::function<void(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                           Qt::MouseButton AButton, Qt::KeyboardModifiers AShift)>;
using tZ72OnCellDblClick = tZ72OnCellClick;
// The owner's cell-properties handler: receives the initialised record and changes what it needs.
using tZ72OnObtePropietatsCelda =
    std::function<void(tZ72GridAbstracte* Sender, int parCol, int parRow, tZ72GridPropietatsCelda& parPropietatsCelda)>;

// Base of the framework grids: a panel that is asked how each cell looks and behaves.
class tZ72GridAbstracte : public QWidget {
    Q_OBJECT
public:
    explicit tZ72GridAbstracte(QWidget* parent = nullptr);
    ~tZ72GridAbstracte() override;

    // The grid may be the window's active grid that takes the mouse wheel and the button bar's keys.
    bool RebreKeyDownsDeBotonera = false;

    // Cell properties of a string grid cell (row 0 also answers for the column).
    virtual tZ72GridPropietatsCelda ObtePropietatsCelda(int parCol, int parRow);
    // Cell properties of a database grid cell, from the key and column values of its row.
    virtual tZ72GridPropietatsCelda ObtePropietatsDBCelda(int parCol, const QList<QVariant>& parValorsClaus,
                                                         const QList<QVariant>& parValorsColumnes);
    // Column-level properties of a database grid column.
    virtual tZ72GridPropietatsCelda ObtePropietatsDBCelda(int parCol);
    // The properties that colour a column's strip of the empty area below the last row (a
    // database grid asks its column level with empty lists; the string grid asks row -2).
    virtual tZ72GridPropietatsCelda ObtePropietatsZonaBuida(int parCol);

    // True while the cursor covers whole rows (cells then default to not editable).
    virtual bool CursorLineaEntera() const { return false; }

    // Frame colour of the grid (headers, fixed cells, border); clBtnFace by default.
    TColor Color() const { return fColor; }
    virtual void SetColor(TColor valor);

protected:
    TColor fColor = clBtnFace;
};

// ---- Shared painting ----------------------------------------------------------------------

// The colour of a TColor (clNone gives an invalid QColor).
QColor QColorGrid(TColor color);

// A raised fixed cell or header in colour C (its pale tint fills it).
void PintaCeldaFixa(QPainter& canvas, const QRect& rect, TColor color);
// Darkens the three rows above the last two rows of rect, shading from pale to dark.
void PintaOmbraInferior(QPainter& canvas, const QRect& rect, TColor color);
// Curves the four corners of a 2-pixel border drawn in color and its pale tint.
void PintaCantonsVora(QPainter& canvas, const QRect& rect, TColor color, TColor colorClar);
// The 2-pixel grid border on the outside of rect (the grid's whole area).
void PintaVoraReixa(QPainter& canvas, const QRect& rect, TColor color);

// A column header: the raised cell, an optional glyph (sort arrow or asterisk) and the caption.
// ordre: 0 unsorted, 1 ascending, 2 descending. headerTop is the top of the area the header
// row lies in (glyph vertical placement counts from it).
void PintaTitolColumnaReixa(QPainter& canvas, const QRect& rect, TColor color, const QString& caption,
                            tZ72AlineacioCelda alineacio, int ordre, bool asterisc, bool negreta,
                            const QFont& font, int headerTop = 0);

// The cache index of the glyph a marker cell shows for the field number n (2..15) of its list;
// -1 for the others.
int IndexBitmapMarca(int n);
// Which field (1..15) of a marker list the text matches, 0 for none. The character 2 is
// removed from the list first.
int CampMarcaDeValor(const QString& valorsColumnaMarca, const QString& text);

// The area below the last row and right of the last column of a grid view, filled and ruled
// as the framework grids show it (colours from reixa->ObtePropietatsZonaBuida).
void PintaZonaBuidaReixa(QPainter& canvas, QAbstractItemView* view, tZ72GridAbstracte* reixa, bool liniesH,
                         bool liniesV);

// ---- Glyph cache --------------------------------------------------------------------------

inline constexpr int NumBitmapsReixa = 18;
// The resource name of a cached glyph ("DBGRIDORDREPUJA", "BOTO_ASTERISK", ...).
QString NomBitmapReixa(int index);
// The cached glyph, made on first use; an empty pixmap for an unknown index.
const QPixmap& DonaBitmapReixa(int index);
// The drop-down arrow of a drop-down list cell.
const QPixmap& DonaImatgeDropDown();
void InicialitzaBitmapsReixa();
void AlliberaBitmapsReixa();
