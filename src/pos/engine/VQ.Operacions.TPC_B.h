#pragma once
#include "KD.Defs.Funcions.Vecl0.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
class Transaction;
struct TransactionOptions;
}

// Kinds and states of an open point-of-sale document.
enum tTipusDocumentTPV { etdTPV_Ticket, etdTPV_Albara, etdTPV_Factura };
enum tEstatDocumentTPV { etLliure, etReserva, etOcupat, etFacturat, etCobrat };
// Direction of a search for an open document.
enum tTPC_BDireccio {
    tTPCF_Igual, tTPCF_Igual_SegonsNumeroAparcat, tTPCF_Anterior, tTPCF_Seguent, tTPCF_Primer, tTPCF_Ultim,
};
// Line amounts by section family (section / 100); sections of 1,000 and above count in slot 9.
using tExplotacio = std::array<Money, 10>;
int SlotExplotacio(int parSeccio);

QString LletraTipusDocumentTPV(tTipusDocumentTPV parTipus);
tTipusDocumentTPV TipusDocumentTPVDeLletra(const QString& parLletra);
QString LletraEstatDocumentTPV(tEstatDocumentTPV parEstat);
tEstatDocumentTPV EstatDocumentTPVDeLletra(const QString& parLletra);

// The header of an open document, one field per KDTPV column.
struct tVQTPC_B_DadesTPV {
    int V_NUM_CAP = 0;
    tTipusDocumentTPV V_TIP_DOC = etdTPV_Ticket;
    tEstatDocumentTPV V_ESTADO = etLliure;
    QString V_SER_FAC;
    int V_NUM_DOC = 0;
    int V_MESA = 0;
    int V_CLIENTE = 0;
    QString V_NOMBRE, V_DOMICILI, V_LOCALID, V_NIF;
    Money V_DTO_GRAL, V_DTO_PP;
    int V_REM_BCO = 0;
    QString V_FOR_PAGO;
    int V_VEN_CAM = 0;
    int V_PERSONAS = 0;
    int V_IDIOMA = 0;
    Money V_TOTAL;
    QString V_HABITACI;
    int V_CLI_HOT = 0;
    bool operator==(const tVQTPC_B_DadesTPV&) const = default;
};

// One stored line.
struct tVQTPC_B_DadesTPL {
    QString V_CODIGO;   // 13
    QString V_DESCRIP;  // 30
    int V_TIPO_IVA = 0;
    int V_DTO = 0;
    Money V_CANTIDAD;
    Money V_P_UNIT;
    int V_SECCION = 0;
    Money V_IMP_COM;
    Money V_IMP_BEN;
    QString V_DESCRIP_;  // "S": the article's description holds "_" (filled on load)
    QString V_UBICACIO;  // the article's location (filled on load)
};

struct tVQTPC_B_DadesDocumentAparcat {
    tVQTPC_B_DadesTPV Capcalera;
    QList<tVQTPC_B_DadesTPL> Linies;
    void Buida() { *this = tVQTPC_B_DadesDocumentAparcat(); }
};
// Whether two reads of stored documents hold the same header and lines (what a line takes from its
// article aside, which is no part of the document).
bool MateixDocumentGuardat(const tVQTPC_B_DadesDocumentAparcat& a, const tVQTPC_B_DadesDocumentAparcat& b);

// Bounds of the waits and retries of a posting: a locked row is waited for at most
// EsperaBloqueigSegons per try, a taken number or a locked row is retried at most MaxIntents
// times and never past MaxMilisegons in all; then the posting fails and rolls back.
struct tVQLimitsComptabilitzacio {
    int EsperaBloqueigSegons = 2;
    int MaxIntents = 50;
    int MaxMilisegons = 6000;
};

// One payment of a document: the amount in the payment method's currency, the method's code
// (empty: cash in the company currency), the remittance number and the card authorisation.
struct tVQTPC_Cobrament {
    Money Import;
    QString Moneda;
    int Remesa = 0;
    QString Autoritzacio;
};

// What the payment window collected: at most two payments, the rounding and the amount left
// pending, all but the payments in the company currency.
struct tVQTPC_Cobraments {
    tVQTPC_Cobrament Cobrat1;
    tVQTPC_Cobrament Cobrat2;
    Money Arrodoniment;
    Money Pendent;
};

// Storage of the open sale documents (KDTPV header, KDTPL lines) and the database questions the
// sale document asks while it is edited. Every operation works on the company connection of the
// main thread's context; values are always bound.
class tVQTPC_B {
public:
    // How many numbers a new document tries past taken ones before giving up.
    static inline int MaxIntentsNumero = 1000;

    static bool CarregaDocumentSegonsID(int parID, tVQTPC_B_DadesDocumentAparcat& parDades);
    static bool CarregaDocumentSegonsTaula(int parNumTaula, int parNumAparcat, tTPC_BDireccio parDireccio,
                                           int parCambrerVenedor, tVQTPC_B_DadesDocumentAparcat& parDades);
    static bool CarregaDocumentSegonsClient(int parNumClient, int parNumAparcat, tTPC_BDireccio parDireccio,
                                            int parCambrerVenedor, tVQTPC_B_DadesDocumentAparcat& parDades);
    // Inserts every line of the record numbered from parLinia + 1, in the connection's current
    // transaction. Raises on an engine error.
    static void GravaKDTPL(const tVQTPC_B_DadesDocumentAparcat& parDades, int parLinia);
    // Stores header and lines. A billed or paid state first posts the sale (ticket to KDTIK,
    // delivery note or invoice to KDLIN and KDFAC) in the same transaction as the open document:
    // inside the caller's transaction when one is open on the company connection (the caller
    // commits or rolls back), else in one of its own. Any failure raises Exception and leaves
    // nothing posted or stored; the record then comes back as it was given.
    static void GravaDocument(tVQTPC_B_DadesDocumentAparcat& parDades, tTipusDocumentTPV parNouTipusDocument,
                              tEstatDocumentTPV parNouEstat, int parMagatzemSortida, const tExplotacio& parExplotacio,
                              const tAcumulats& parAcumulats, const QString& parClauIVA, Money parIRPF);
    // --- Posting of sales (called by GravaDocument; exposed for the tests and the join) -------
    // Ticket to KDTIK under the next ticket number; sets V_NUM_DOC. Nothing for a record
    // without lines. Runs in the connection's open transaction (raises when none is open). The
    // number is taken from the KDINI counter in that transaction, whose row then stays locked
    // until the commit (a second terminal waits there for it; a rollback gives the number back).
    // With parNumeroAparcat, a new ticket number comes with the next open-document number, taken
    // from the same row at once (0 when no new number was taken).
    static void GravaLiniesTiquet(tVQTPC_B_DadesDocumentAparcat& parDades, int parMagatzemSortida,
                                  int* parNumeroAparcat = nullptr);
    // Delivery note (C2) or invoice (C3, also a ticket invoiced on its own) to KDLIN, with the
    // invoice's KDFAC header; a document that already has a number is posted again under it.
    // Sets V_NUM_DOC. Runs in the connection's open transaction (raises when none is open).
    static void GravaDocumentVenda(tVQTPC_B_DadesDocumentAparcat& parDades, int parMagatzemSortida,
                                   const tExplotacio& parExplotacio, const tAcumulats& parAcumulats,
                                   const QString& parClauIVA, Money parIRPF);
    // Moves posted delivery note "A"/parV_NUM_DOC to a new internal consumption document (C4)
    // in a transaction of its own; returns its number. Retries only on a taken number, bounded;
    // other errors raise.
    static int PassaAlbaraAConsum(int parV_NUM_DOC);

    // --- Payment posting -----------------------------------------------------------------------
    // The cash-journal rows of one payment (all numbered together and retried together on a
    // taken number), the receipts and pending amount of an invoice. Amounts of a payment are in
    // its method's currency; change and excess are worked out in the company currency. Runs in
    // the connection's open transaction when there is one, else in one of its own.
    static void GravaCobramentsTPC(const tVQTPC_B_DadesTPV& parCapcalera, const tAcumulats& parAcumulats,
                                   Money parImportCobrat1, const QString& parMonedaCobrat1, int parRemesaCobrat1,
                                   const QString& parAutoritzacioTarja1, Money parImportCobrat2,
                                   const QString& parMonedaCobrat2, int parRemesaCobrat2,
                                   const QString& parAutoritzacioTarja2, Money parImportArrodoniment,
                                   Money parImportPendentCobraments);
    static void GravaCobramentsTPC(const tVQTPC_B_DadesTPV& parCapcalera, const tAcumulats& parAcumulats,
                                   const tVQTPC_Cobraments& parCobraments);
    // The trace row "R" of a billed or paid document whose total changed (parCapcalera as it was
    // stored before the change).
    static void GravaModificacioDocumentACaixa(const tVQTPC_B_DadesTPV& parCapcalera,
                                               tTipusDocumentTPV parTipusDocument, int parCambrerVenedor);

    // --- Joining tables -----------------------------------------------------------------------
    // Merges open document parNumCapOri into the open document of table parTaulaDesti course by
    // course, saves the destination (posted again when it was posted) and deletes the origin, all
    // in one transaction. Raises Exception on any failure, with nothing changed. parTarifa: the
    // tariff number as text (empty: the destination's own).
    static void CanviarLiniesDeTaula(int parNumCapOri, int parTaulaDesti, const QString& parTarifa);
    // The merge of the join: the origin's k-th course goes before the destination's k-th
    // separator; later courses of the origin follow at the end.
    static QList<tVQTPC_B_DadesTPL> AjuntaLiniesPerPlats(const QList<tVQTPC_B_DadesTPL>& parDesti,
                                                        const QList<tVQTPC_B_DadesTPL>& parOrigen);

    static inline tVQLimitsComptabilitzacio LimitsComptabilitzacio;
    // Since the program started: tries of a posting made again after a pause for a locked row or
    // on a number another terminal had taken (ReintentsComptabilitzacio), and statements run again
    // at once after waiting for a counter row another terminal held until its commit
    // (RepeticionsComptador, Firebird 3 only).
    static inline std::atomic<int> ReintentsComptabilitzacio = 0;
    static inline std::atomic<int> RepeticionsComptador = 0;
    // The options of a posting's transaction: wait for locked rows, bounded.
    static dal::TransactionOptions OpcionsTransaccio();
    // The document counters of KDINI a posting read its numbers from (the delivery notes'; the
    // tickets' is moved inside the posting's transaction) are moved after its commit
    // (ConfirmatsComptadors) or forgotten after a rollback (DescartaComptadors).
    static void ConfirmatsComptadors();
    static void DescartaComptadors();

    static bool EsborraDocument(int parV_NUM_CAP, int parV_NUM_DOC, int parV_MESA);
    static tEstatDocumentTPV EstatTaulaSiOcupadaoCobrada(int parNumTaula, int& vNumCap);
    // Asks the live table map to repaint a table (restaurant product, table not 0).
    static void RefrescaStatusTaulaAPlanell(int parNumTaula);
    static inline std::function<void(int)> OnRefrescaTaula;

    static bool SincronitzaKDCLI(int parNumero, tZ72Opcions& parCache);
    static bool SincronitzaKDVEN(int parNumero, tZ72Opcions& parCache);
    static bool SincronitzaKDART(const QString& parCodi, tZ72Opcions& parCache);
    static bool SincronitzaKDMCB(const QString& parCodi, tZ72Opcions& parCache);
    static bool SincronitzaKDMES(int parNumero, const QString& parTipusReg, tZ72Opcions& parCache);

    // The scale row (B_PRECIO, B_DTO, B_CANTIDAD) for a sale; empty when none applies.
    static tZ72ArrayOfVariant BuscaBarem(const QString& parCodiArt, int parTarifa, Money parQuantitat,
                                         bool& parTeAlgunBarem);
    // The special-price row (ORDEN, Q_PRECIO, Q_DTO, Q_REF_PROV) for a sale; empty when none.
    static tZ72ArrayOfVariant BuscaPreuEspecial(const QString& parCodiArt, int parNumClient,
                                                const tZ72Opcions& parCacheART, const tZ72Opcions& parCacheCLI);
    static bool RetornaLiniesKDESC(const QString& parCodCom, dal::Query* parQuery);
    static bool ComprovarSiElementEsBarreja(const QString& parCodi);
    static bool ComprovarSiBarrejaAcumulaPreu(const QString& parCodi, int parSeccio);

    static tZ72DadesDeThread& Context();
    static dal::Connection& Connexio();
};
