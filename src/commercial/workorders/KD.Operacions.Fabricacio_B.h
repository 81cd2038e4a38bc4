#pragma once
// The manufacturing-order store and the rules of its component grid. An order has no header
// table: it is one finished-article row on channel OC and one component row per grid line on
// channel OS of KDLIN, all in series A under the order number. The store moves between orders,
// loads, numbers, saves and deletes them, explodes a recipe into components, proposes and assigns
// batches (oldest first, splitting a row over several batches) and sets the components' stock
// states when an order is finished. Saving is one transaction; every outside value is bound.
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class tZ72DadesDeThread;

// Kinds of the component grid's columns; a row holds one cell per kind.
enum tKDFAGOColumna {
    fcCodi = 0, fcDescripcio, fcRefProveidor, fcPartida, fcConfigurable1, fcBuida1, fcBuida2, fcData, fcPreu, fcFase,
    fcQuantitat, fcMerma, fcImport, fcMagatzem, fcQuantitatAmbMerma, fcSeccio, fcStStock, fcPreguntarDescripcio,
};
constexpr int kKDFAGONumColumnes = 18;

// Where each kind sits in the grid (-1: not in it), its focus position and width.
struct tKDFAGOConfColumnesaReixa {
    std::array<int, kKDFAGONumColumnes> Posicio{};
    std::array<quint8, kKDFAGONumColumnes> PosicioZ72{};
    std::array<int, kKDFAGONumColumnes> Amplada{};
    int ColumnesTotals = 0;
    int ColumnesVisibles = 0;
    int AmpladaCampsConfigurables = 0;
    QString TitolConfig1, TitolConfig2, TitolConfig12;
    bool Te(tKDFAGOColumna c) const { return Posicio[c] >= 0; }
    // The kind shown in a grid column, -1 for none.
    int TipusDeColumna(int parColumna) const;
};

// How a column is shown and edited.
struct tKDFAGOPropietatsCelda {
    QString CampTaula;
    int TitolId = 0;
    QString Titol;       // a literal title (the configurable column)
    bool Text = true;    // else a number, an amount or a date
    bool Data = false;
    int Longitud = 0;
    int Decimals = 0;
    bool Majuscules = false;
    bool FonsInactiu = false;
    bool Visible = true;
};

void DonaOpcionsEspecialsFabricacio(tZ72DadesDeThread* parThread, TKDOpcionsEspecials12& par12,
                                    TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2);
void ConfiguraColumnesFabricacio(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2,
                                 tKDFAGOConfColumnesaReixa& parConf);
tKDFAGOPropietatsCelda ObtePropietatsCeldaFabricacio(tKDFAGOColumna parTipus, tZ72DadesDeThread* parThread);

// Quantity with waste, rounded to the quantity decimals (as the stock procedure counts it).
Money QuantitatAmbMerma(int parMerma, Money parQuantitat, int parDecimalsQuantitat);
// Amount of a component: quantity x price x (100 + waste) / 100, rounded to the price decimals.
Money ImportAmbMerma(int parMerma, Money parPreu, Money parQuantitat, int parDecimalsPreu);

// One component row: a cell per column kind, as texts of the current format; and the recipe
// quantity it was exploded from (empty for rows that have none: split rows, descriptions, free).
struct tKDFAGOFila {
    std::array<QString, kKDFAGONumColumnes> Cella;
    QString QuantitatRecepta;
    QString& operator[](tKDFAGOColumna c) { return Cella[c]; }
    const QString& operator[](tKDFAGOColumna c) const { return Cella[c]; }
    bool Real() const;   // a code neither blank nor "0"
    bool Buida() const;  // no code and no description
};
using tKDFAGOFiles = QList<tKDFAGOFila>;

// The finished-article row as the header edits it.
struct tKDFAGOCapcalera {
    qint64 Numero = 0;
    qint64 Client = 0;
    int Venedor = 0;
    QString Codi, Descripcio;
    int Seccio = 0;
    Money Quantitat = Money::fromInteger(1);
    int Caixes = 0;
    QDate DataEntrega;
    int Fase = 0;
    QDate DataFase;
    bool RebaixaExistencia = true;
    int MagatzemE = 0, MagatzemS = 0;
    QString Partida;
    QDate DataPartida;
    Money PreuUnitari;
    QString Usuari;
    bool CodiReal() const;
};

enum class tKDFAGOMoviment { Primer, Anterior, Seguent, Ultim, PerNumero };
enum class tKDFAGOError { Cap, ClauRepetida, Buida, Altres };

// The grid of a document as the stock tracker reads it (columns are the kinds).
class tKDFAGOReixaStock : public tKDReixaStock {
public:
    explicit tKDFAGOReixaStock(const tKDFAGOFiles& parFiles) : fFiles(parFiles) {}
    int Files() const override { return int(fFiles.size()); }
    QString Cella(int parColumna, int parFila) const override;

private:
    const tKDFAGOFiles& fFiles;
};

// The one-row mirror of the finished article: 0 code, 1 boxes, 2 quantity, 3 batch, 4 batch
// date, 5 stock state ("1" from phase 9, else "2").
class tKDFAGOReixaOC : public tKDReixaStock {
public:
    tKDFAGOReixaOC(const tKDFAGOCapcalera& parCap, bool parCaixes, bool parPartides);
    int Files() const override { return 1; }
    QString Cella(int parColumna, int parFila) const override;

private:
    std::array<QString, 6> fCella;
};

class tKDFAGO_B {
public:
    explicit tKDFAGO_B(tZ72DadesDeThread& parContext);
    tZ72DadesDeThread& Context() const { return fContext; }

    // The layout from the company's options (or given by a test).
    void ConfiguraSegonsOpcions();
    void SetConfCol(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2);
    const tKDFAGOConfColumnesaReixa& ConfCol() const { return fConfCol; }
    bool AmbPartides() const;  // the batch column is in the grid and traceability is on

    // Moves to an order from the number on screen (0: none) and loads it; false, with the
    // arguments untouched, when there is none there.
    bool Moure(tKDFAGOMoviment parMoviment, qint64 parNumero, tKDFAGOCapcalera& parCap, tKDFAGOFiles& parFiles);
    bool Existeix(qint64 parNumero);
    // A new order: a typed number is free (true) or taken (false); 0 takes the next number, which
    // ends at 999998.
    bool Alta(qint64& parNumero);

    // Saves the order in one transaction: the old rows (parEsborraAntigues), the OC row and one OS
    // row per grid row, and the user's pending stock of this order. False with nothing changed,
    // the kind in TipusError and the reason in MissatgeError on any failure; a grid with no
    // component is refused (tKDFAGOError::Buida): the caller asks and deletes instead.
    bool Grava(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles, bool parEsborraAntigues);
    // Deletes every row of the order; refuses number 0. False with the reason on failure.
    bool Esborra(qint64 parNumero);
    // The highest stored order plus one (1 with none).
    qint64 SeguentNumeroLliure();

    bool SincronitzaCLI(qint64 parNumero, tZ72Opcions& parResposta);
    bool SincronitzaART(const QString& parCodi, tZ72Opcions& parResposta);
    QString NomClient(qint64 parNumero);

    // Batches (KDPAR).
    QVariantList ValidaPartida(const QString& parArticle, const QString& parPartida);
    bool CreaNovaPartida(const QString& parArticle, const QString& parPartida, const QDate& parData,
                         bool parAmbExistencia = false);
    bool ActualitzaDataPartida(const QString& parArticle, const QString& parPartida, const QDate& parData);
    // The only batch with stock of an article, empty when it has none or several.
    QString PartidaUnica(const QString& parArticle);

    // The recipe of an article exploded for a quantity: one row per recipe line.
    tKDFAGOFiles CarregaComposicio(const QString& parCodi, Money parQuantitat, const QDate& parDataFase,
                                   int parMagatzemS);
    // The recipe's components valued at cost (warns when it differs from the article's cost).
    Money ValorComposicio(const tKDFAGOFiles& parFiles) const;
    // Rescales every row that has a recipe quantity to a new order quantity; refuses 0 (false)
    // before touching any row.
    bool RescalaQuantitats(tKDFAGOFiles& parFiles, Money parQuantitat) const;
    // Recomputes the quantity with waste and the amount of a row.
    void RecalculaFila(tKDFAGOFila& parFila) const;

    // The order has reached the row's phase (phase 0 rows: only at phase 9).
    static bool FaseFilaAssolida(const tKDFAGOFila& parFila, int parFaseOrdre);
    // Assigns batches to one row from the oldest with stock, splitting it where one is short;
    // the row after the last one filled.
    int AssignaPartidesFila(tKDFAGOFiles& parFiles, int parFila, int parFaseOrdre);
    // A batch typed in a row: true when accepted (the row split when the batch is short);
    // false with parNoExisteix when there is no such batch.
    bool ValidaPartidaFila(tKDFAGOFiles& parFiles, int parFila, const QString& parPartida, bool& parNoExisteix);
    // The extra description lines of an article, under its row (multi-line descriptions on).
    int InsereixDescripcionsLlargues(tKDFAGOFiles& parFiles, int parFila);

    // Finishing: batches, stock states, clean-up and phase dates.
    void AssignaPartidesOrdre(tKDFAGOFiles& parFiles, const tKDFAGOCapcalera& parCap);
    static void PosaEstatsStock(tKDFAGOFiles& parFiles, int parFase, bool parRebaixa, bool parModificant);
    static void NetejaFiles(tKDFAGOFiles& parFiles);
    static void DataFasesNoves(tKDFAGOFiles& parFiles, int parFaseAnterior, int parFaseNova, const QDate& parData);

    // Stock series of the pending movements: "N" for a negative customer.
    static QString SerieStock(const tKDFAGOCapcalera& parCap) { return parCap.Client < 0 ? QStringLiteral("N") : QStringLiteral("A"); }

    // The pending-stock trackers of the order on screen: the stored order (parDesada), or none
    // for a new one. KDMOV keeps one pending row per article, date, warehouses and batch, whatever
    // its stock state: while a row changes state on the same key the pending figures show the
    // change under the old state; the save reverses them exactly.
    void CarregaStocks(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles, bool parDesada = true);
    void ActualitzaEstocsPendents(const tKDFAGOCapcalera& parCap, const tKDFAGOFiles& parFiles);
    void FinalitzaStocks(const tKDFAGOCapcalera& parCap);
    tKDStock StocksOC, StocksOS;

    QString NomUsuari(const QString& parCodi);

    tKDFAGOError TipusError = tKDFAGOError::Cap;
    QString MissatgeError;
    // Runs before each component row is written (tests make one fail).
    std::function<void(int parLinia)> OnAbansInsertLinia;

private:
    tKDFAGOFila LlegeixFila(const QVariantMap& parFila) const;
    int DecimalsQuantitat() const;
    int DecimalsPreu() const;

    tZ72DadesDeThread& fContext;
    tKDFAGOConfColumnesaReixa fConfCol;
    TKDOpcionsEspecials12 fOpcions12 = topc12_ReferenciaProveidor;
    TKDOpcionsEspecials1 fOpcions1 = topc1_Cap;
    TKDOpcionsEspecials2 fOpcions2 = topc2_Cap;
};
