#pragma once
// The work-order store: one KDOTR header and its KDLIN lines on channel C5, series A. It moves
// between orders, loads one with its lines and its customer, creates, saves and deletes it, and
// keeps the customer's running risk (C_RIESGO), to which a delivered order adds its total.
//
// A save is one transaction: the header (created under the next free number when another
// workstation took the one proposed), the delete of the order's lines of its year and later, the
// inserts of the lines on screen and the risk steps; any failure rolls all of it back, the stored
// order stays as it was and the save says why. Every value reaches the engine bound.
#include "KD.Operacions.OrdresTreball.Funcions.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <functional>

class tZ72DadesDeThread;

// The header of an order as the window edits it.
struct tKDOTRCapcalera {
    qint64 Numero = 0;
    QString ArticleCodi, ArticleDescripcio, ArticleSerie;
    QString Estat = QStringLiteral("A");  // T_ESTADO
    QDate Data;                            // T_FECH_DOC
    bool Pressupost = false;               // T_IND_PRE
    QDate DataFi;                          // T_FECH_ENT
    qint64 Client = 0;                     // signed: a series "_" customer is negative
    QString Empresa, Persona, Domicili, Localitat, NIF, Telefons;
    Money DescompteGeneral, DescomptePP;
    int Magatzem = 0;
    QString AF, AFSerie;                   // kind and series of the document made at closing
    qint64 AFNumero = 0;
    QString Comentari;
    int ClauSeleccio = 0;
    QString Observacions;                  // the work memo

    // T_AF + T_AF_SERIE + T_AF_NUM; empty while the order is not closed.
    QString SNUM_FAC() const;
};

enum class tKDOTRMoviment { Primer, Anterior, Seguent, Ultim, PerNumero };
enum tKDOTMFTipAcumula { ttmOTR_DesAcumula, ttmOTR_Acumula };

// The risk snapshot of an order on screen: the customer text, trimmed and padded to 10
// characters, and what the order adds to the risk now: 0 for a new order or one not delivered,
// else minus its total.
QString PreparaAcumulatRisc(const QString& parClient, bool parNova, tKDOTREstatus parEstat, Money parTotal);
// The amount of a snapshot (characters 11 to 40).
Money ImportAcumulatRisc(const QString& parAcumRisc);

// What the risk steps of a save do: take the snapshot's amount out and add the order's total,
// each only while the order is delivered.
struct tKDOTRRiscGravar {
    bool Aplica = false;
    QString AcumRisc;   // taken out first (ttmOTR_DesAcumula), unless the order is new
    Money Total;        // added after the lines (ttmOTR_Acumula)
};

class tKDOTMF_B {
public:
    explicit tKDOTMF_B(tZ72DadesDeThread& parContext);

    tZ72DadesDeThread& Context() const { return fContext; }

    // The layout and options of the lines (from the company, or given by a test).
    void ConfiguraLinies();
    void SetConfCol(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2);
    const tKDOTRConfColumnesaReixa& ConfCol() const { return fConfCol; }
    TKDOpcionsEspecials12 OpcionsEspecials12() const { return fOpcionsEspecials12; }
    TKDOpcionsEspecials1 OpcionsEspecials1() const { return fOpcionsEspecials1; }
    TKDOpcionsEspecials2 OpcionsEspecials2() const { return fOpcionsEspecials2; }

    // Moves to an order (parNumero: the one on screen, or the number typed) and loads it; false
    // when there is none there, leaving the arguments untouched. A load stopped by the VAT check
    // (CodiMissatge 39042) answers true with the lines read so far and the order read-only.
    bool Moure(tKDOTRMoviment parMoviment, qint64 parNumero, tKDOTRCapcalera& parCap, tKDOTRLinies& parLinies);
    // The number a new order is offered: the highest stored plus one (1 with none).
    qint64 NumeroProposat();
    bool Existeix(qint64 parNumero);

    // Saves the order: a new one (parNova) is created under its number, or the next free one
    // when that is taken (parCap.Numero then holds it); an existing one is updated. Lines are
    // written when parLiniesModificades. False, with nothing changed and the reason in
    // MissatgeError, on any failure.
    bool Grava(tKDOTRCapcalera& parCap, tKDOTRLinies& parLinies, bool parNova, bool parLiniesModificades,
               const tKDOTRRiscGravar& parRisc = {});
    // Deletes the header and every C5 line of its number, of every year, in one transaction; the
    // risk snapshot's amount (a delivered order's contribution) leaves the customer's risk in it.
    bool Esborra(qint64 parNumero, const QString& parAcumRisc = {});
    // Writes the end date of an order at once.
    bool ActualitzaDataFi(qint64 parNumero, const QDate& parData);

    // Adds (Acumula: the total) or takes out (DesAcumula: the amount of the snapshot) what the
    // order adds to its customer's risk, only while the order is delivered; its own transaction.
    bool GravaCli(tKDOTMFTipAcumula parTipus, const QString& parAcumRisc, Money parTotal);

    // The customer (sign dropped) and article values; read only when the cached one differs.
    bool SincronitzaCLI_PCL_VEN_PRO(qint64 parNumero, tZ72Opcions& parResposta);
    bool SincronitzaART(const QString& parCodi, tZ72Opcions& parResposta);
    const tZ72Opcions& MatCLI() const { return fMatCLI; }

    // The next delivery-note number (the counter wraps from 999999 to 1) and the next invoice
    // number of a series.
    qint64 CreaNouNumeroAlbara();
    qint64 CreaNouNumeroFacturaVenda(const QString& parSerie);

    // The name of the user who recorded the lines (the code when unknown).
    QString NomUsuari(const QString& parCodi);

    void PosaTotEnBlanc();

    // State of the order loaded.
    int CodiMissatge = 0;
    bool NomesLectura = false;          // the lines could not all be read: never saved over
    Money DescompteGEN, DescomptePP;
    int MagatzemOTR = 0;
    QString SNUM_FAC;
    QString EstatOrdreDisc;
    tKDOTREstatus EstatusOrdre = etOTRAnotada;
    QDate LFechDoc;
    QString SerieFacturacio;
    tKDPercentatgesIVA PercentIvas{};
    QString UsuariLinies;
    QString MissatgeError;
    // Tries at most this many numbers when a new order's number is taken.
    int IntentsNumero = 50;
    // Runs before each line insert (tests make one fail).
    std::function<void(int parLinia)> OnAbansInsertLinia;
    // Runs before the extra fields of the lines are written (tests make it fail).
    std::function<void()> OnAbansCampsExtra;

    // The user-defined fields of the lines (KDLIN's extra columns). One set of values stands for
    // every line of the order. A save writes ValorsCampsAfegits into every line inside its own
    // transaction, or, when none are given and the lines are written again, carries over what the
    // stored lines held; a successful save empties it.
    bool TeCampsExtraLinies() const;
    tKDDocumentCampsExtra DocumentCampsExtra(qint64 parNumero) const;
    QList<tKDFilaCampsExtra> ValorsCampsAfegits;
    // Some line of the order loaded or saved holds a value in its extra fields.
    bool HiHaContingutCampsAfegits = false;
    // The customer's credit as stored now (after the save that moved its risk): true when the
    // limit C_CRED_CON is -1, or its absolute value is above 0 and the risk C_RIESGO above it.
    bool CreditSuperat(qint64 parClient);

private:
    void CarregaCapcalera(const QVariantMap& parFila, tKDOTRCapcalera& parCap);
    void DesprésDeCarregar(tKDOTRCapcalera& parCap);

    tZ72DadesDeThread& fContext;
    tZ72Opcions fMatCLI;
    tZ72Opcions fMatART;
    tKDOTRConfColumnesaReixa fConfCol;
    TKDOpcionsEspecials12 fOpcionsEspecials12 = topc12_ReferenciaProveidor;
    TKDOpcionsEspecials1 fOpcionsEspecials1 = topc1_Cap;
    TKDOpcionsEspecials2 fOpcionsEspecials2 = topc2_Cap;
};
