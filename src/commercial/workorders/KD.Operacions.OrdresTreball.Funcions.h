#pragma once
// What the work-order store and window share about an order's lines, without widgets: the
// states of an order, the column layout of its line grid by the company's line options, which
// cell may be typed, the loading of the stored lines, the price and amount of a line, the VAT
// rates of an order around the rate changes of 2010 and 2012, and whether a line moves stock.
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.Stock.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The state of a work order, stored as one letter in T_ESTADO.
enum tKDOTREstatus {
    etOTRAnotada = 0,     // "A" noted
    etOTRPressupost = 1,  // "D" quotation
    etOTRExecucio = 2,    // "G" in progress
    etOTRFinalitzada = 3, // "J" finished
    etOTRLliurada = 4,    // "M" delivered
    etOTRTancada = 5,     // "R" closed
};
// The letter of a state.
QString LletraEstatusOrdreTreball(tKDOTREstatus parEstat);
// The state of a letter; noted for any other text.
tKDOTREstatus DonaEstatusOrdreTreball(const QString& parLletra);

// Column kinds of the line grid (indexes into Posicio, Amplada and a line's cells).
enum tKDOTRColumna {
    otcCodi = 0, otcDescripcio, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcImport, otcSeccio, otcVenedor,
    otcComissio, otcBenefici, otcRefProveidor, otcNumFabricacio, otcValor, otcUnitats, otcConfig12, otcNumAlbara,
    otcDataLinia, otcMagatzem, otcCaixes, otcConfig1, otcConfig2, otcEliminacioResidus, otcMultiDPreu,
    otcMultiDValor, otcPuntVerd, otcPartida, otcBuida, otcDataPartida, otcPreuAmbDescompte, otcDemanaDescripcio,
    otcAttr, otcPreuNet, otcStStock, otcNoUsada,
};
inline constexpr int kdNumColumnesOTR = 35;

// Where each kind stands in the grid (-1 absent), widths, how many columns show and exist, and the
// titles of the configurable columns.
struct tKDOTRConfColumnesaReixa {
    std::array<int, kdNumColumnesOTR> Posicio{};
    std::array<int, kdNumColumnesOTR> Amplada{};
    int ColumnesTotals = 0;
    int ColumnesVisibles = 0;
    QString TitolConfig1, TitolConfig2, TitolConfig12;
    bool Te(tKDOTRColumna parTipus) const { return Posicio[parTipus] >= 0; }
    // The kind placed at a grid column, -1 when none.
    int TipusDeColumna(int parColumna) const;
};

// The three line options of the sales side as work orders use them: the document-number and
// line-date meanings of the single variables become none; with no option at all the pair shows
// the supplier reference.
void AjustaOpcionsEspecialsOrdreTreball(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1,
                                        TKDOpcionsEspecials2& par2);
void DonaOpcionsEspecialsOrdreTreball(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12,
                                      TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2);
// The grid layout of the options; titles of the configurable columns and the levy options from the
// company of the thread (none without one).
void ConfiguraColumnesOrdreTreball(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                                   tKDOTRConfColumnesaReixa& parConf, tZ72DadesDeThread* parThread = nullptr);

// The attribute (L_ATTR) of the summary lines finishing an order adds (levy, green dot and the
// empty line before them): no print style, and the only rows going back into the grid removes.
inline const QString AtributLiniaResum = QStringLiteral("T");

// The lines of an order as texts by column kind; rows numbered from 0.
class tKDOTRLinies : public tKDReixaStock {
public:
    using tFila = std::array<QString, kdNumColumnesOTR>;
    int Files() const override { return int(fFiles.size()); }
    QString Cella(int parTipus, int parFila) const override;
    void PosaCella(int parTipus, int parFila, const QString& parText);
    int Afegeix(const tFila& parFila = {});
    void Insereix(int parFila);
    void Esborra(int parFila);
    void Buida() { fFiles.clear(); }
    const tFila& Fila(int parFila) const { return fFiles.at(parFila); }
    // The code, trimmed.
    QString Codi(int parFila) const { return Cella(otcCodi, parFila).trimmed(); }
    // The row's line date (empty or unreadable: null).
    QDate DataLinia(int parFila) const;
    // Removes the last rows while there are two or more and the last has neither code nor
    // description.
    void TreuFilesBuidesFinals();

private:
    QList<tFila> fFiles;
};

// How a cell is shown and typed.
enum class tKDOTRTipusCelda { Text, Numero, NumeroPositiu, Moneda, Data, Cap };
struct tKDOTRPropietatsCelda {
    int TitolId = 0;          // language text of the title (0: the literal Titol)
    QString Titol;
    tKDOTRTipusCelda Tipus = tKDOTRTipusCelda::Cap;
    int Longitud = 0;
    int Decimals = 0;
    int Amplada = 0;
    bool Visible = true;
    bool Editable = false;
    bool Majuscules = false;
    bool ZeroNoVisible = false;
};

// What the cell rules need of the order on screen.
struct tKDOTRContextCelda {
    bool Bloquejada = false;      // the row lies in an earlier year, or the order may not change
    bool HiHaClient = false;      // a customer is loaded
    QString ClasseIvaClient;      // its C_CL_IVA
    bool Boto2LinC = false;       // the last button pressed was 2-line C
};
// The properties of a cell of a kind for a row: title, kind, length and whether it may be typed.
tKDOTRPropietatsCelda ObtePropietatsCeldaOrdreTreball(const tKDOTRLinies& parLinies, int parTipus, int parFila,
                                                      const tKDOTRContextCelda& parContext,
                                                      TKDOpcionsEspecials12 par12, const tKDOTRConfColumnesaReixa& parConf,
                                                      tZ72DadesDeThread* parThread = nullptr);
// Whether a line cell may be typed (the rule of the window's grid, before the locking).
bool EsCeldaEditableOrdreTreball(const tKDOTRLinies& parLinies, int parTipus, int parFila,
                                 const tKDOTRContextCelda& parContext, tZ72DadesDeThread* parThread = nullptr);
// The row lies in a year before the order's.
bool FilaAnyAnterior(const tKDOTRLinies& parLinies, int parFila, const QDate& parDataOrdre);

// Loads the order's lines (channel C5, number parNumero) in line order, joining continuation rows
// ("~") to the description; the price shown includes VAT when the customer's tariff is a price
// level that does. Every value is bound. Throws on a failure of the engine.
struct tKDOTRCarrega {
    int LiniesLlegides = 0;
    int CodiMissatge = 0;       // 39042 when a fourth VAT type, or a type outside 0..4, stopped the reading
    QString UltimUsuari;        // L_USUARIO of the last line read
    QDate UltimaData;           // L_FECH_DOC of the last line read
};
tKDOTRCarrega CarregaLiniesOrdreTreball(tKDOTRLinies& parLinies, TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1,
                                        TKDOpcionsEspecials2 par2, dal::Connection& parConnexio, qint64 parNumero,
                                        const tKDOTRConfColumnesaReixa& parConf, tZ72DadesDeThread* parThread);

// Recomputes the price after discount and the amount of a row (code empty: both emptied).
void RecalculaImportLiniaOrdreTreball(tKDOTRLinies& parLinies, int parFila, int parTarifa, bool parTarifaDonada,
                                      Money parDescompteGuardat, tZ72DadesDeThread* parThread = nullptr);

// The VAT and surcharge rates of an order: the company's, taken back to the rates in force before
// 1 July 2010 (fiscal year 2010) or 1 September 2012 (fiscal year 2012) for a delivered order dated
// before the change that became a delivery note.
void AjustaPercentatgesIvaOrdreTreball(tKDPercentatgesIVA& parIvas, int parExercici, tKDOTREstatus parEstat,
                                       const QString& parLliuratCom, const QDate& parData);
void DonaPercentatgesIvaOrdreTreball(tZ72DadesDeThread* parThread, tKDPercentatgesIVA& parIvas, tKDOTREstatus parEstat,
                                     const QString& parLliuratCom, const QDate& parData);

// A line of an order moves stock: the order is under way (not noted nor a quotation), not closed,
// and the line is not of a year before the order's.
bool LiniaOrdreTreballMouStock(tKDOTREstatus parEstat, bool parTancada, const QDate& parDataOrdre,
                               const QDate& parDataLinia);
// Whether the store writes the row again when it saves (rows of a year before the order's stay
// as stored), and the stock state it writes then (L_ST_STOCK: 1 moves stock, by the row's own
// date, or the order's when the row has none).
bool FilaOrdreTreballEsReescriu(const tKDOTRLinies& parLinies, int parFila, const QDate& parDataOrdre);
int EstatStockFilaOrdreTreball(const tKDOTRLinies& parLinies, int parFila, tKDOTREstatus parEstat,
                               const QDate& parDataOrdre);
// Every row the store writes gets in its stock-state cell what the save will store, so that the
// pending stock of the order on screen counts the rows that move stock, and only those.
void PosaEstatStockLiniesOrdreTreball(tKDOTRLinies& parLinies, tKDOTREstatus parEstat, const QDate& parDataOrdre);

// A cell's amount text and its value (the program's separators; empty is 0).
Money ValorCelda(const QString& parText);
QString TextImport(Money parValor, bool parZeroBuit = true);

// A date as the editors hold it ("dd/MM/yy", "dd/MM/yyyy"); null when empty or unreadable.
QDate LlegeixDataOrdre(const QString& parText);
// The order date lies in the fiscal year: 0, else message 39093. The end date, when given, lies
// between the start of the fiscal year and the end of the next one: 0, else 39094.
int ComprovaDataOrdre(const QDate& parData, int parExercici);
int ComprovaDataFiOrdre(const QDate& parData, int parExercici);
