#pragma once
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.VECL.Formulari.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class tZ72DadesDeThread;
class tZ72Opcions;
namespace dal {
class Query;
class Transaction;
}

// A value of a document the save cannot store: an unreadable date or number, a text longer
// than its field, an unknown party or article. The message names the line and column or the
// header field.
class tKDErrorDocument : public Exception {
public:
    explicit tKDErrorDocument(const QString& parMissatge, const QString& parCamp = QString())
        : Exception(parMissatge), Camp(parCamp) {}
    QString Camp;
};

// The data half of the sales and purchase document window: fills the party and article caches,
// turns the header and the grid into KDLIN rows and replaces a document's stored lines, with its
// serial-number register, the user's pending stock movements, the levy block at the end of the
// document and the company's document counter, all in one transaction.
//
// Every value reaches the engine bound; a value the lines cannot hold stops the save before
// anything is written.
class tKDVECL_B {
public:
    explicit tKDVECL_B(tZ72DadesDeThread& parContext);
    ~tKDVECL_B();

    TKDOpcionsEspecials1 OpcionsEspecials1 = topc1_Cap;
    TKDOpcionsEspecials2 OpcionsEspecials2 = topc2_Cap;
    // The line-number field and the line table.
    QString CampLINEA = QStringLiteral("L_LINEA");
    QString NomTaula = QStringLiteral("KDLIN");
    // Seconds a statement of the save waits for a row locked by another workstation, and how
    // many times it is run again before the save gives up with a clear error.
    int SegonsEsperaBloqueig = 2;
    int ReintentsBloqueig = 2;
    // A transaction of the caller the save writes into: the save then neither commits nor rolls
    // back, and after a failed save the caller rolls it back to leave everything as it was.
    dal::Transaction* TransaccioCridant = nullptr;
    // Message of the last failed save (empty when none).
    QString MissatgeErrorGrava;

    // Reads the meaning of the two variable line columns for the sales side.
    void ObraTaules();

    // --- Look-ups -------------------------------------------------------------------------------
    // The party record of a customer or pre-customer (sales, with the agent's values) or of a
    // supplier; false, the record emptied, when there is no such party.
    bool SincronitzaCLI_PCL_VEN_PRO(int parNumero, tEstatCompraVenda parEstat, const QString& parVenedor,
                                    tZ72Opcions& parRegistre);
    // The agent's values into an existing party record; false, record untouched, without agent.
    bool ReSincronitzaVEN(int parVenedor, tZ72Opcions& parRegistre);
    // The article record of one code; false, the record emptied, for an empty or unknown code.
    bool SincronitzaART(const QString& parCodi, tEstatCompraVenda parEstat, int parProveidor, tZ72Opcions& parRegistre);
    // Opens the article query for a where text whose parameters take, by position, the options
    // "p0", "p1", ... of parParametres (at most 400).
    void QueryCacheArt(const QString& parWhere, const tZ72Opcions& parParametres, tEstatCompraVenda parEstat,
                       int parProveidor, dal::Query& parQuery);
    // The current row of an article query into the article record.
    void CarregaCacheART(const dal::Query& parQuery, tZ72Opcions& parRegistre);

    // --- Lines ----------------------------------------------------------------------------------
    // The header values of a line (channel, series, numbers, party, delivery date, user).
    void fActualitzaDeValorsEditorsACampsTaula3(const tKDCapcaleraDocument& parCapcalera, QVariantMap& parFila);
    // One grid cell into a line; raises tKDErrorDocument for a value the line cannot hold.
    bool EscriuCelda3(const tKDReixaDocument& parReixa, int parCol, int parRow, QVariantMap& parFila);
    // Copies the per-delivery-note header values into the line.
    void fAPuntFerPost3(const tKDCapcaleraDocument& parCapcalera, QVariantMap& parFila);
    // Whether a row's description needs a continuation line, with its text.
    bool fCalDesdoblarPossibleDescripcioLlarga(const tKDReixaDocument& parReixa, int parRow, QString& parCampDescripcio,
                                               QString& parSegonaLinia, QString& parCampUsuari);
    // Every KDLIN row the grid gives, continuation lines included, numbered from 1.
    QList<QVariantMap> FilesDocument(const tKDCapcaleraDocument& parCapcalera, const tKDReixaDocument& parReixa);

    // Deletes the document's stored lines, under the series and number it was loaded with.
    bool EsborraoRenombra(const tKDCapcaleraDocument& parCapcalera);

    // Replaces the stored lines of the document by the grid's rows, with the walk-in party lines,
    // the pending stock movements, the serial-number register, the levy block and (parNumeroComptador
    // other than 0) the document counter, all in one transaction; false, nothing changed, on error.
    bool GravaReixa(tKDCapcaleraDocument& parCapcalera, const tKDReixaDocument& parReixa, QString& parCampError,
                    tZ72BDError& parTipusError, bool parEsborrarAbans = true, int parNumeroComptador = 0);

    // Raises the channel's counter of KDINI to parNumero; never lowers it.
    void ActualitzaComptadorsKDINI(const QString& parCanal, int parNumero);

    // Rewrites the levy block at the end of a stored document (special tax "CER"/"IBEE" per VAT
    // type, or the green-dot total); nothing when neither levy is on.
    static void GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(tZ72DadesDeThread& parContext, const QString& parCanal,
                                                          const QString& parSerie, int parNumDoc, bool parPagaImpost,
                                                          dal::Transaction* parTransaccio = nullptr);

    // The stock state of a channel's lines.
    static int EstatStockCanal(const QString& parCanal);
    // The counter field of KDINI for a channel (empty when it has none).
    static QString CampComptador(const QString& parCanal);

private:
    struct Impl;
    tZ72DadesDeThread& fContext;
    std::unique_ptr<Impl> d;
};
