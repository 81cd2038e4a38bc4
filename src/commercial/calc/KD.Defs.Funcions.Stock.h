#pragma once
#include "Z72.Util.Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace dal {
class Transaction;
}

// The stock effect of a document being edited. When the document is loaded its saved lines are
// remembered; after each change of its lines the difference per article, warehouse, batch, date
// and stock state is kept as one pending row of the user in KDMOV, which the company database's
// triggers turn into stock; saving or leaving the document deletes the pending rows.

// The lines of a document as the stock reads them: cells as texts by column and row.
class tKDReixaStock {
public:
    virtual ~tKDReixaStock() = default;
    virtual int Files() const = 0;
    virtual QString Cella(int parColumna, int parFila) const = 0;
};

struct tKDStockMovimentActiuInfo {
    Money Quantitat;
    int Caixes = 0;
};

struct tKDStockMovimentActiuInfos {
    QString Codi;
    int Magatzem = 0;  // 1000 + warehouse for the outgoing side of a transfer
    QString Partida;
    QDate DataStock;
    int StatusStock = 0;
    tKDStockMovimentActiuInfo StockKDLIN;
    tKDStockMovimentActiuInfo StockKDMOV;
    tKDStockMovimentActiuInfo StockReixa;
};

class tKDStock {
public:
    // Column numbers of the grid; -1 for a column the grid does not have.
    void ConfiguraColumnes(const tKDReixaStock* parReixa, int parColCodi, int parColCaixes, int parColQuantitat,
                           int parColNumMagatzem, int parColNumMagatzemDesti, int parColPartides, int parColFecDoc,
                           int parColStStockCanalC4C5OCOS);
    // The saved document is in the grid.
    void CarregaKDLIN(const tKDReixaStock& parReixa, const QString& parCanal, const QString& parSerie,
                      int parNumeroDoc, int parMagatzemCapcalera, const QDate& parDataStockCapcalera);
    // After each change of the grid: writes the pending rows that changed. Throws on failure;
    // what was written before the failure is kept in step with the tracked movements.
    void Actualitza(const tKDReixaStock& parReixa, const QString& parCanal, const QString& parSerie,
                    int parNumeroDoc, int parMagatzemCapcalera, const QDate& parDataStockCapcalera,
                    dal::Transaction* parTransaccio = nullptr);
    // After a change of line parFila alone: only that line is read again and only the pending
    // rows it touches are written. When the grid's rows are not those of the last reading (lines
    // added or removed since) the whole grid is read, as Actualitza does.
    void ActualitzaFila(const tKDReixaStock& parReixa, int parFila, const QString& parCanal, const QString& parSerie,
                        int parNumeroDoc, int parMagatzemCapcalera, const QDate& parDataStockCapcalera,
                        dal::Transaction* parTransaccio = nullptr);
    // The document is saved or closed: its pending rows go.
    void Finalitza(const QString& parCanal, const QString& parSerie, int parNumeroDoc,
                   dal::Transaction* parTransaccio = nullptr);
    void PosaStockTotEnBlanc()
    {
        Moviments.clear();
        fIndex.clear();
        fAportacionsReixa.clear();
    }
    void PosaKDMOVEnBlanc();

    // Statements run by the last Actualitza.
    int SentenciesDarreraActualitzacio() const { return fSentencies; }

    QList<tKDStockMovimentActiuInfos> Moviments;

private:
    enum class Destinacio { KDLIN, Reixa };
    // What one line adds to one tracked movement (a transfer's line adds to two).
    struct tAportacio {
        int Moviment = 0;
        Money Quantitat;
        int Caixes = 0;
    };
    using tAportacions = QList<tAportacio>;
    void LlegeixReixa(const tKDReixaStock& parReixa, const QString& parCanal, int parMagatzemCapcalera,
                      const QDate& parDataStockCapcalera, Destinacio parDestinacio);
    tAportacions LlegeixFila(const tKDReixaStock& parReixa, int parFila, const QString& parCanal,
                             int parMagatzemCapcalera, const QDate& parDataStockCapcalera, bool parMultiMagatzem);
    // Writes the pending rows of the tracked movements parIndexs that differ from the grid.
    void EscriuPendents(const QList<int>& parIndexs, const QString& parCanal, const QString& parSerie,
                        int parNumeroDoc, dal::Transaction* parTransaccio);
    // The position of a movement in Moviments, added when new.
    int Busca(const QString& codi, int magatzem, const QString& partida, const QDate& data, int status);

    QHash<QString, int> fIndex;               // movement key -> position in Moviments
    QList<tAportacions> fAportacionsReixa;    // per grid line, as at the last reading of the grid

    int fColCodi = -1, fColCaixes = -1, fColQuantitat = -1, fColFechDoc = -1, fColNumMagatzem = -1,
        fColNumMagatzemDesti = -1, fColPartides = -1, fColStStockCanalC4C5OCOS = -1;
    int fSentencies = 0;
};

// Stock state of a line of the channel (the state column's value for C4, C5, OC, OS and others).
int DonaStatusStockCanal(const QString& parCanal, int parValorColumna);

// Deletes the current user's pending rows of this document of the channel.
void EsborraMovimentsUsuari(const QString& parCanal, const QString& parSerie, int parNumeroDoc,
                            dal::Transaction* parTransaccio = nullptr);
