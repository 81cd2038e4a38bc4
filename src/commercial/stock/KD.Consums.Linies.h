#pragma once
// The lines grid of a consumption document without the window: which columns it shows for the
// company's line variables (lots, serial numbers, boxes, warehouses, measures), how a grid row
// becomes a stored line and back, and what happens to a row while it is typed: the cell checks,
// the unit cost, the lot proposed for an article, a quantity split over the lots oldest first,
// an article's extra description lines and a composite article's recipe unfolded into rows.
// Rows are texts by column kind in the user's number format; every value reaches SQL bound.
#include "KD.Consums.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

class tZ72DadesDeThread;

// Kinds of the grid's columns; a row holds one cell per kind.
enum tKDFAICColumna {
    fiData = 0, fiCodi, fiDescripcio, fiRefProveidor, fiNumFabricacio, fiValor, fiUnitats, fiConfigurable12,
    fiMagatzem, fiCaixes, fiPartida, fiDataPartida, fiConfigurable1, fiConfigurable2, fiBuida, fiFase,
    fiQuantitat, fiPreu, fiImport, fiSeccio, fiVenedor, fiTancat, fiStStock, fiPreguntarDescripcio,
};
inline constexpr int kKDFAICNumColumnes = 24;

// Where each kind sits in the grid (-1: not in it) and its width; hidden kinds come after
// ColumnesVisibles.
struct tKDFAICConfColumnesaReixa {
    std::array<int, kKDFAICNumColumnes> Posicio{};
    std::array<int, kKDFAICNumColumnes> Amplada{};
    int ColumnesTotals = 0;
    int ColumnesVisibles = 0;
    int AmpladaCampsConfigurables = 0;
    bool DescripcioLlarga = false;  // the pair of variables is the long description (60 characters)
    bool Formules = false;          // the pair of variables is the calculation formulas
    QString TitolConfig1, TitolConfig2, TitolConfig12;
    bool Te(tKDFAICColumna c) const { return Posicio[c] >= 0; }
    // The kind shown in a grid column, -1 for none.
    int TipusDeColumna(int parColumna) const;
};

// The sales side's variable kinds reduced to what a consumption uses: a lot in variable 2 leaves
// no variable 1; document numbers, dates, by-products, green dot and currencies count as none; with
// nothing left the pair shows the supplier reference.
void AjustaOpcionsVariablesConsum(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2);
void DonaOpcionsVariablesConsum(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1,
                                TKDOpcionsEspecials2& par2);
// The layout: date, code, description, the variable columns, phase, quantity, unit cost, amount,
// then the hidden section, salesman, closed mark, stock status and ask-description. parTitol is
// the company's I_VEN_TIT (configurable titles).
void ConfiguraColumnesConsum(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                             const QString& parTitol, tKDFAICConfColumnesaReixa& parConf);
// The heading of a column kind.
QString TitolColumnaConsum(tKDFAICColumna parTipus, const tKDFAICConfColumnesaReixa& parConf);

// The company settings the rows depend on.
struct tKDOpcionsLiniesConsum {
    bool Tracabilitat = false;
    bool NumerosSerie = false;
    bool Caixes = false;
    bool MultiMagatzem = false;
    bool Multilinia = false;   // articles' extra description lines
    int DecimalsPreu = 2;
    int DecimalsQuantitat = 0;
    int Exercici = 0;          // I_EJERCIC
    static tKDOpcionsLiniesConsum DeLEmpresa(tZ72DadesDeThread* parThread);
};

using tKDFAICFila = std::array<QString, kKDFAICNumColumnes>;
using tKDFAICFiles = QList<tKDFAICFila>;

// A code that is neither blank nor "0".
bool EsArticleReal(const QString& parCodi);
// Nothing in date, code and description.
bool FilaBuida(const tKDFAICFila& parFila);

// A stored line as grid cells, and the cells as the line to store (the variable columns
// translated to L_ADIC1 / L_ADIC2 / L_ALMACEN_S by the layout).
tKDFAICFila FilaDeLinia(const tKDLiniaConsum& parLinia, const tKDDocumentConsum& parDocument,
                        const tKDFAICConfColumnesaReixa& parConf, const tKDOpcionsLiniesConsum& parOpcions);
tKDLiniaConsum LiniaDeFila(const tKDFAICFila& parFila, const tKDFAICConfColumnesaReixa& parConf,
                           const tKDOpcionsLiniesConsum& parOpcions);

// Price limits by price decimals: 9999999.9..9 and -999999.9..9 (other decimals count as 2).
Money PreuMaximConsum(int parDecimals);
Money PreuMinimConsum(int parDecimals);

enum class tKDResultatCella {
    Acceptada,
    Refusada,            // Missatge says why (may be empty)
    ArticleDesconegut,   // the code names no article: the search should open
    PartidaDesconeguda,  // the lot does not exist: ask, then check again with creation allowed
};

// The rules of the rows of one document (account and layout given).
class tKDFAICLinies {
public:
    tKDFAICLinies(tZ72DadesDeThread& parContext, const tKDFAICConfColumnesaReixa& parConf,
                  const tKDOpcionsLiniesConsum& parOpcions, qint64 parCompte);
    void PosaCompte(qint64 parCompte) { fCompte = parCompte; }
    const tKDFAICConfColumnesaReixa& ConfCol() const { return fConf; }
    const tKDOpcionsLiniesConsum& Opcions() const { return fOpcions; }

    // May that cell be typed in (a closed document: none).
    bool Editable(const tKDFAICFila& parFila, tKDFAICColumna parTipus, bool parTancat) const;

    // Checks parValor for the cell (parFila, parTipus) and, when accepted, writes it there with
    // what it fills in elsewhere in the row. parValor may be corrected (a price beyond its limits
    // is replaced by the limit and refused). parData is the user's working date; parVenedor
    // the account's salesman; parCreaPartida lets an unknown lot be created with stock 0.
    tKDResultatCella ValidaCella(tKDFAICFiles& parFiles, int parFila, tKDFAICColumna parTipus, QString& parValor,
                                 const QDate& parData, const QString& parVenedor, bool parTancat,
                                 bool parCreaPartida = false);
    QString Missatge() const { return fMissatge; }
    QString ComentariArticle() const { return fComentari; }  // an article comment starting "+"

    // What a loaded document's rows do not store: supplier references, measures under the section
    // formula, lot dates and whether each description may be edited.
    void CompletaCarrega(tKDFAICFiles& parFiles);

    // A row before it is kept: a blank date takes the previous row's (the working date in row
    // 0); a date outside the fiscal year refuses it. The amount is recomputed in every case.
    bool ValidaFila(tKDFAICFiles& parFiles, int parFila, const QDate& parData);

    // The unit cost of an article: its average purchase price rounded to the price decimals, under
    // its section's purchase unit-price formula when it has one.
    Money CostArticle(const QString& parCodi);
    // Quantity x unit cost rounded to 2 decimals; empty without a code.
    void RecalculaImport(tKDFAICFila& parFila) const;

    // After a new code is confirmed: its quantity over the lots oldest first (each piece with its
    // description lines), or its description lines below it. The last row of the block.
    int Desplega(tKDFAICFiles& parFiles, int parFila);
    // The quantity of a row over the article's lots with stock, oldest first; what they cannot
    // cover stays without lot. The last row of the pieces (parFila when nothing was split).
    int DesdoblaPartides(tKDFAICFiles& parFiles, int parFila, bool* parAssignades = nullptr);
    // The article's extra description lines as text rows below the row; the last row inserted.
    int InsereixDescripcions(tKDFAICFiles& parFiles, int parFila);
    // An article with a recipe (A_ESCAND "S").
    bool EsCompost(const QString& parCodi);
    // The recipe of the row's article in its place, one row per component with the quantity
    // multiplied; the last row written (parFila when it has no components).
    int DesplegaRecepta(tKDFAICFiles& parFiles, int parFila);

private:
    struct Article {
        QString Codi, Descripcio, RefProveidor, Seccio, Comentari, UnitatsCaixa, FormulaQuantitat, FormulaPreu;
        QVariant CostMig;
        bool Compost = false;
        int Ordre = 0;  // how it was found (4: by serial number)
    };
    bool LlegeixArticle(const QString& parCodi, Article& parArticle);
    void ComplementaTextLinia(tKDFAICFila& parFila, const QString& parVenedor, bool parTancat) const;
    bool QuantitatPerCaixes(tKDFAICFila& parFila, const QString& parCaixes);
    tZ72DadesDeThread& fContext;
    tKDFAICConfColumnesaReixa fConf;
    tKDOpcionsLiniesConsum fOpcions;
    qint64 fCompte = 0;
    QString fMissatge, fComentari;
};

// A description as its cell opens for typing: an article's description marks with "_" where the
// user completes it, so every "_" is taken out and the caret goes where the first one was, with
// nothing selected. Cursor is -1 (the text as it is) without "_".
struct tKDDescripcioAEditar {
    QString Text;
    int Cursor = -1;
    bool operator==(const tKDDescripcioAEditar&) const = default;
};
tKDDescripcioAEditar DescripcioAEditarConsum(const QString& parDescripcio);

// A number as a cell shows it: the user's decimal separator and exactly that many decimals,
// rounded half away from zero.
QString TextNumeroConsum(Money parValor, int parDecimals);

// The date in a cell (dd/mm/yy or dd/mm/yyyy); invalid when it is not one.
QDate DataCellaConsum(const QString& parText);
QString TextDataConsum(const QDate& parData);

// --- Rows on the clipboard ("KDFAIC Ver003") -------------------------------------------------------
// The clipboard property a column kind travels in (empty: the blank column, which does not).
QString PropietatPortaretallsConsum(tKDFAICColumna parTipus);
// A row as a clipboard line: the cell of every kind the layout has, the others empty; ColExerAnt
// "S" when the row's stock status is "0".
kdvecl::tKDLiniaPortaretalls LiniaPortaretallsDeFila(const tKDFAICFila& parFila, const tKDFAICConfColumnesaReixa& parConf);
// A line read from the clipboard as a row: every column the line carries in the cell of its
// kind, cut to the cell's length; dates as the cells write them (a text that is no date stays
// as it came, for the paste to refuse); quantity and unit cost in the company's decimals;
// warehouse, boxes, phase, section and salesman only as whole numbers; stock status "0" when
// ColExerAnt says "S", else "1". The amount is the row's quantity by unit cost.
tKDFAICFila FilaDeLiniaPortaretalls(const kdvecl::tKDLiniaPortaretalls& parLinia, const tKDFAICConfColumnesaReixa& parConf,
                                    const tKDOpcionsLiniesConsum& parOpcions);
