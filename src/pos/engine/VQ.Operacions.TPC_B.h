#pragma once
#include "KD.Defs.Funcions.Vecl0.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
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
    // Stores header and lines as reserved or occupied (see the .cpp for the transaction rules).
    // Billed and paid states need the posting of sales, which is not available yet: they raise
    // without writing anything.
    static void GravaDocument(tVQTPC_B_DadesDocumentAparcat& parDades, tTipusDocumentTPV parNouTipusDocument,
                              tEstatDocumentTPV parNouEstat, int parMagatzemSortida, const tExplotacio& parExplotacio,
                              const tAcumulats& parAcumulats, const QString& parClauIVA, Money parIRPF);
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
