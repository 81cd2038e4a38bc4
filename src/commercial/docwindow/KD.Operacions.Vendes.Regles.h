#pragma once
// The rules of the sales and purchase document window that need no widget: the kinds of a side
// with their channels, tabs and rights, the input positions, which header fields a kind shows and
// with which captions, the stops of the lines grid, the stock warning of a sales line, the footer
// layout and the texts a cell may hold. The window only asks these and paints the answers.
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class tZ72DadesDeThread;
class tZ72Opcions;

// Kind of a document. eTicket is never used by the window.
enum tTipusDocument { ePlantilla = 0, ePressupost = 1, eComanda = 2, eAlbara = 3, eFactura = 4, eTicket = 5 };

// The window's own input positions (the framework's position is separate).
enum tPosicio {
    epIdentificaCliPro, epSerie, epNumero, epNumeroFCO, epDataFCO, epData, epDataEntrega, epClavePlantilla, epDto,
    epPP, epFormaCob, epBanc, epMagatzem, epVenedor, epDivisa, epEmpresa, epDomicilio, epLocalidad, epNIF,
    epGridCodi, epGridDescripcio, epGridRefproveidor, epGridNumeroDoc, epGridData, epGridValor, epGridUnitats,
    epGridNumFab, epGridConfig12, epGridNumMagatzem, epGridCaixes, epGridMultiDPreu, epGridMultiDValor,
    epGridPuntVerd, epGridSubCarnicsoBegudesEnsucrades, epGridPUEspecial, epGridPartida, epGridDataPartida,
    epGridConfig1, epGridConfig2, epGridIVA, epGridDte, epGridQuantitat, epGridPreu, epGridPreuNet, epGridImport,
    epImprCobr, epImprAnticips, epImprResteCobrAnticips, epContrapartida, epModifBaseImpo, epPeu,
};
inline constexpr int kdNumPosicions = 51;

// Window states as the window framework numbers them (no document, by reference, new, being
// changed, shown).
enum tKDVECLEstat { evBuit = 0, evAltaPerReferencia = 1, evAlta = 2, evModificant = 3, evMostra = 4 };

// The window's access rights and side colours.
inline constexpr int OperacioVendes = 21056;
inline constexpr int OperacioCompres = 21051;
inline constexpr quint32 ColorVendes = 358917;  // red 5, green 122, blue 5 (0x00BBGGRR)
inline constexpr quint32 ColorCompres = 234;     // red 234

// The stored text limits a cell or an editor must keep to.
inline constexpr int LongitudDescripcio = 60;       // a description and its continuation line
inline constexpr int LongitudDadesOcasional = 40;   // the occasional party's address and locality
inline constexpr int LongitudNomOcasional = 30;     // the occasional party's name
inline constexpr int LongitudNIFOcasional = 14;

namespace kdvecl {

// The window's access right of a side.
int OperacioCostat(tEstatCompraVenda parCostat);
// The side colour (0x00BBGGRR).
quint32 ColorSegonsEsCompraOVenda(tEstatCompraVenda parCostat);

// Whether the side has the kind (purchases have no templates, no side has tickets).
bool TeTipus(tEstatCompraVenda parCostat, tTipusDocument parTipus);
// The channel of a side and kind ("C@".."C3", "P0".."P3"); empty for a purchase template.
QString Canal(tEstatCompraVenda parCostat, tTipusDocument parTipus);
// The kind of a channel of the side; nothing for a channel of the other side or unknown.
std::optional<tTipusDocument> TipusDeCanal(tEstatCompraVenda parCostat, const QString& parCanal);
// The access right of a side and kind (39524..39528 sales, 39520..39523 purchases; 0 none).
int DretTipus(tEstatCompraVenda parCostat, tTipusDocument parTipus);
// The right of a channel (0 when the channel has none).
int DretCanal(tEstatCompraVenda parCostat, const QString& parCanal);
// The kind a window opens on for the user's predefined child right of the side's right.
tTipusDocument TipusPerDretPredefinit(int parDret);
// The default caption and its text id of a kind's tab.
int TextPestanya(tEstatCompraVenda parCostat, tTipusDocument parTipus);
QString TextPestanyaDefecte(tTipusDocument parTipus);

// The series the document works with: non-invoices take "A" for a blank series; invoices keep it.
QString SerieActual(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parSerie);
// The number read as an integer: leading blanks and a sign allowed, digits up to the first
// other character, 0 when none; -1 for a purchase template.
int NumeroActual(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parNumero);
// The integer at the start of a text as the number and party fields read it.
int LlegeixEnter(const QString& parText);

// --- Opening the window on a document ---------------------------------------------------------
// What an opening asks of the window once it is free: the tab to select (nothing: keep the
// current one) and whether the arguments are complete enough to go on and look the document up.
struct tKDEntradaDocument {
    std::optional<tTipusDocument> Tipus;
    bool Continua = false;
    QString Serie;          // the series to show
    QString Numero;         // into Numero
    QString NumeroFCO;      // into the supplier's invoice number
    QString Client;
};
tKDEntradaDocument AnalitzaEntrada(tEstatCompraVenda parCostat, const QString& parCanal, const QString& parSerie,
                                   const QString& parNumero, const QString& parNumCliPro);

// --- Header -----------------------------------------------------------------------------------
// Whether a header position applies to a side and kind. parClient is the party text,
// parMultiMagatzem the company's several warehouses, parReixaTeMagatzem a warehouse column.
bool ControlActiuPerDocument(tPosicio parPosicio, tEstatCompraVenda parCostat, tTipusDocument parTipus,
                             const QString& parClient, bool parMultiMagatzem, bool parReixaTeMagatzem);

// The header's layout for a side and kind: what shows, the captions by text id, the help
// contexts and the channel.
struct tKDDisposicioCapcalera {
    QString Canal;
    int TextOperacio = 0;       // LOperacio
    int TextFecha = 0;          // LFecha
    int TextSerieoNum = 0;      // LabelSerieoNum
    int TextFCobro = 0;         // LabelFCobro
    int TextDataEntrega = 0;    // LabelDataEntrega
    int TextNClient = 0;        // LabelNClient
    int AjudaNumero = 0, AjudaData = 0, AjudaDataFCO = 0, AjudaDataEntrega = 0, AjudaNumeroFCO = 0,
        AjudaClavePlantilla = 0, AjudaFCobra = 0;
    bool VeuMagatzem = false;
    bool VeuDivisa = false;
    bool VeuClavePlantilla = false;
    bool VeuNumeroFCO = false;
    bool VeuDataFacturaFCO = false;   // with LabelData
    bool VeuDataEntrega = false;
    bool LabelDataEntregaActiu = false;
    bool LabelNumFacActiu = false;
    bool DataEntregaProposaData = true;  // the delivery date proposes the working date
    bool SerieAlCostatNumero = true;     // CSerie placed 3 pixels left of Numero
    bool NumeroManual = false;           // Numero takes Enter and Backspace itself
    bool ReiniciaIvas = true;            // the document rates go back to the company's
    bool MostraDadesCte = true;          // the read-only party block (else the editable fields)
};
struct tKDOpcionsCapcalera {
    bool MultiMagatzem = false;   // I_MULTIALM
    bool MultiDivisa = false;     // several currencies
    bool Preclients = false;      // I_PRECLI
    bool ReixaTeMagatzem = false; // the grid has a warehouse column
};
tKDDisposicioCapcalera DisposicioCapcalera(tEstatCompraVenda parCostat, tTipusDocument parTipus,
                                            const QString& parClient, const tKDOpcionsCapcalera& parOpcions);
// Whether the read-only party block shows (otherwise the party's data is typed): hidden for the
// occasional party "0" or "-0" on invoices and on sales templates and quotations.
bool MostraDadesCteCliPro(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parClient);

// The charge sub-account: with the accounting database connected any 8-digit value passes;
// without it only the account groups the cost and charge sub-accounts may belong to.
bool SubcompteCarrecValid(const QString& parSubcompte, bool parComptabilitatConnectada);

// May the document be changed at this position. parDataDocument is the header date (invalid:
// today), parAnyExercici the fiscal year text, parMesBloquejat answers whether a date falls in a
// locked month, parAcces the user's level on the channel right (a supervisor passes AcTotal).
struct tKDContextModificable {
    tKDVECLEstat Estat = evBuit;
    tPosicio Posicio = epIdentificaCliPro;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    QDate DataDocument;
    QDate Avui;
    QString AnyExercici;
    std::function<bool(const QDate&)> MesBloquejat;
    int Acces = 0;  // tZ72Acces
};
bool PosicioModificable(const tKDContextModificable& parContext);

// --- Lines grid -------------------------------------------------------------------------------
// The position a grid slot puts the window in.
tPosicio PosicioDeColumna(int parSlot);
// The auto-advance stop of a cell by slot, from the row's code and the cell's own text: true
// stops both ways, false only backwards, nothing keeps the commercial library's stop.
std::optional<bool> ParadaAutoIncrementa(int parSlot, const QString& parCodi, const QString& parTextCella);
// The editor's first text and caret for a cell: one blank is emptied; a description with "_"
// opens with a blank in its place and the caret on it (-1: no caret placed).
struct tKDTextEditor {
    QString Text;
    int Cursor = -1;
};
tKDTextEditor TextEditorCella(int parSlot, const QString& parText);
// The longest text a cell of the slot keeps (0: no limit of its own); a long description keeps 60.
int LongitudMaximaCella(int parSlot, bool parDescripcioLlarga);
// The default quantity of a new sales line: the minimum order on sales orders when the article
// has one, else 1.
Money DonaComandaMinima(tEstatCompraVenda parCostat, tTipusDocument parTipus, Money parMinimArticle);
// Whether a row's line attribute makes the description bold, underlined or both.
struct tKDEstilAtribut {
    bool Negreta = false;
    bool Subratllat = false;
};
tKDEstilAtribut EstilPerAtribut(const QString& parAtribut);

// The stock of an article as the warning reads it.
struct tKDEstocArticle {
    bool Trobat = false;
    QString Ubicacio;
    Money Existencies;     // A_EXISTEN
    Money SortidesPend;    // A_SAL_PEND
    Money EntradesPend;    // A_ENT_PEND
};
tKDEstocArticle LlegeixEstocArticle(tZ72DadesDeThread& parContext, const QString& parCodi, int parDecimalsQuantitat);
// What the stock panel shows when Enter on a sales quantity must warn.
struct tKDAvisStock {
    bool Avisa = false;
    Money Real;          // EReal
    Money Disponible;
    Money Pendent;       // Pendiente
};
// parAnterior is the quantity the cell held, parNova the typed one, parEstoc the line's stock
// (batch, warehouse or general); parControlVendes the company's CSTK_VENTAS.
tKDAvisStock AvaluaAvisStock(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parCodi,
                             Money parAnterior, Money parNova, Money parEstoc, const tKDEstocArticle& parArticle,
                             const QVariant& parControlVendes);


// --- Keys of the window -------------------------------------------------------------------------
// What a Page Up, Page Down or Insert does before the framework sees it: nothing of the window's
// own, or swallowed and a button clicked (the line buttons D and E only when enabled).
enum class tKDAccioTecla { Cap, Boto2LinD, Boto2LinE, BotoINS };
struct tKDContextTecla {
    tPosicio Posicio = epIdentificaCliPro;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    bool UltimaFila = false;         // the current row is the grid's last
    bool FilaBuida = false;          // the current row is empty (FilaReixaBuida)
    bool QuantitatBuida = false;     // the row's quantity cell is empty
    bool PreuBuit = false;           // the row's trimmed price cell is empty
    bool CodiBuit = false;           // the row's trimmed code cell is empty
    bool Preclient = false;          // the party is a pre-customer
    bool SeleccionantFiles = false;  // the grid is selecting rows
    bool EditorVisible = false;      // the grid shows its in-place editor
};
tKDAccioTecla AccioTecla(int parTecla, Qt::KeyboardModifiers parModificadors, const tKDContextTecla& parContext);
// Whether a grid row is empty: no visible cell but the number and date of origin holds a
// non-blank text, a numeric cell counting only when its value is not zero. parText gives the
// text of a slot (nothing: the slot has no column).
bool FilaReixaBuida(const std::function<std::optional<QString>(int parSlot)>& parText);
// The grid's new top row for Page Up / Page Down while the focus is on a bar button.
int FilaSuperiorPagina(bool parAvall, int parFilaSuperior, int parFilesVisibles, int parFiles);
// Backspace in the charge sub-account leaves the field when the caret is at its start or the
// whole text is selected.
bool RetrocesSurtDelCamp(int parCursor, bool parTotSeleccionat);

// --- Line VAT key, levies and green dot ---------------------------------------------------------
// The VAT key a line takes for an article on the side for a party of VAT class parClasseIva:
// article lines from the article's own VAT type and section, free lines ("0" or blank) type 1.
QString DonaIvaArticle(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parCodi,
                       const QString& parClasseIva);
// Whether the digital-levy article must still be created before it is used: sales only, outside
// the program named "QUORVA", with the levy on and no "CANON_DIG" article.
bool PendentCrearArticleCanonDigital(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat,
                                     const QString& parPrograma);
// Reads the green-dot texts of the two document languages once: a text that comes back empty is
// kept as one character of code 0 so that it is not read again.
void CarregaTextsPuntVerd(QString& parIdioma1, QString& parIdioma2, const std::function<QString(int parIdioma)>& parLlegeix);

// --- Footer titles by party -----------------------------------------------------------------------
struct tKDTitolsPeu {
    bool CanviaIva = true;   // false: LPeuIVA keeps its text
    QString Dto;             // LPeuDto
    QString IVA;             // LPeuIVA
    QString REQ;             // LPeuREQ
};
// parParticipant is the party's record (empty: no party), parNumero the party number,
// parProntPagament and parGeneral the header's discounts, parTextIva the plain VAT title.
tKDTitolsPeu TitolsPeu(tEstatCompraVenda parCostat, const tZ72Opcions& parParticipant, int parNumero,
                       Money parProntPagament, Money parGeneral, const QString& parTextIva);

// --- Footer -----------------------------------------------------------------------------------
// The seven footer separators from the code column's width and the scroll bar's.
std::array<int, 7> SeparadorsPeu(int parAmpladaCodi, int parAmpladaScroll);
// Heights of the tall and the short footer.
inline constexpr int AlcadaPeuGran = 87;
inline constexpr int AlcadaPeuPetit = 47;

}  // namespace kdvecl
