#pragma once
// The save of a sales or purchase document, without widgets: the checks that refuse a document,
// the internal numbers of a new one, the line save with its key-clash retry, the counters, the
// party's statistics and risk, the invoice's KDFAC row, its receipts, advances and cash entry, and
// the purchase prices of the articles. Everything written by one save goes through one transaction
// of the save's own: a failure at any step rolls all of it back and names the step, and the
// window keeps the document as the user left it.
#include "KD.Defs.CapiPeuFactura.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Operacions.VECL.Formulari.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;
class tKDVECL_B;
namespace dal {
class Transaction;
}

namespace kdvecl {

class tKDLinies;
class tKDTaulaImportades;

// --- Checks and grid preparation (before anything is written) ----------------------------------

// Removes the last rows while both code and description are empty (blanks count as filled).
void TreuFilesBuidesFinals(tKDLinies& parLinies);
// Invoices: the lines in ascending order of their delivery-note number (blank is 0), stable.
void OrdenaPerAlbara(tKDLinies& parLinies);
// No row has a non-blank code or description.
bool DocumentSenseLinies(const tKDLinies& parLinies);
// More than one row, or one row with a non-blank code or description.
bool DocumentTeLinies(const tKDLinies& parLinies);
// Distinct VAT types (0..4) among the rows that have a code.
int NombreTipusIvaEnUs(const tKDLinies& parLinies);
// The VAT types used by rows with a code and a nonzero amount, normalised.
std::array<bool, 5> CalculaIvasEnUs(const tKDLinies& parLinies);
// The customer's credit (C_CRED_CON, C_RIESGO of parClient) would be exceeded by parImport:
// -1 never allows credit, 0 or more has no limit, any other -L is exceeded above L.
bool SuperaLimitCredit(const tZ72Opcions& parClient, Money parImport);
// The days to the first due date of a seven-digit payment code (characters 3 to 5).
int DiesPrimerVenciment(const QString& parForPago);
// An earlier-numbered invoice of the side and series dated after parData: false (message 39648).
bool ComprovaDataFacturaAnterior(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                                 qint64 parNumero, const QDate& parData);

// --- The save -----------------------------------------------------------------------------------

// What the save takes from the window, besides its header editors and grid.
struct tKDDocumentGravar {
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    bool Nou = true;            // the document is new (etAlta) when the lines are written
    bool TeniaCanvis = true;    // HaDeGravar at entry
    QString Canal, Serie;
    qint64 Numero = 0;          // the number edit
    qint64 NumeroInternComandaVenda = 0, NumeroInternAlbaraCompra = 0;  // of a stored document
    bool NumeracioAutomatica = false;  // EsComandaVendaAmbNumeracioAutomatica
    int Part = 0;               // the party as typed (a series "_" party is negative)
    QDate Data;
    QString NumeroFCO;
    QDate DataFCO;
    QString ForPago;
    int DiaPagoA = 0, DiaPagoB = 0;
    int Banc = 0, Venedor = 0;
    Money Dto, PPago;
    tKDDadesEmpFactura DadesEmp;
    int Contrapartida = 0;      // 0 when the field is hidden
    bool Comptabilitzada = false;  // EditComptabilitzada0_1 holds 0
    Money ImprCobr, ImprAnticips, ImprResteCobrAnticips;
    bool AnticipsVisibles = false;
    tAcumulats Acumulats;
    tKDPercentatgesIVA NIvas{};
    tZ72Opcions Participant;    // the party's cached record
    tAcumRisc AcumRisc;
    int AlbaraFact2 = 0;        // delivery-note number of a stored invoicing-system-2 invoice
    QString Programa = QStringLiteral("QUORVA");
    QString Usuari;
    // The window's record of lines taken from other documents, cleared inside the save's
    // transaction (nullptr: none).
    tKDTaulaImportades* Importades = nullptr;
    // User-field values the lines brought from other documents, written into the saved lines.
    QList<tKDFilaCampsExtra> CampsExtra;
};

// The steps a save can fail at, as the user reads them.
enum class tKDPasGravar {
    Cap, Transaccio, NumerosInterns, AlbaraSistema2, Linies, Mestres, Comptadors, Estadistiques, Factura,
    Rebuts, Bestretes, Caixa, PreusCompra, Confirmacio
};
QString NomPasGravar(tKDPasGravar parPas);

struct tKDResultatGravar {
    bool Gravat = false;
    tKDPasGravar Pas = tKDPasGravar::Cap;  // the failed step
    QString Error;                         // the engine's words
    bool SeriePlena = false;               // a key clash whose next number has too many digits
    QStringList MestresInexistents;        // masters the user did not agree to create
    // The numbers the document was stored under (the window takes them after a commit).
    qint64 Numero = 0, NumeroInternComandaVenda = 0, NumeroInternAlbaraCompra = 0;
    int AlbaraFact2 = 0;
    bool RebutsRefets = false;
    // The party's cached record with the changes the save made (risk, date of last operation).
    tZ72Opcions Participant;
};

// The header as the line save reads it during a save: the window's editors with the numbers the
// save chose laid over them, and the "loaded" values taken over only once the save committed.
class tKDCapcaleraGravar : public tKDCapcaleraDocument {
public:
    explicit tKDCapcaleraGravar(tKDCapcaleraDocument& parBase) : fBase(parBase) {}
    void PosaValor(const QString& parCamp, const QString& parValor) { fValors.insert(parCamp.toUpper(), parValor); }
    bool TeCamp(const QString& parCamp) const override;
    QString Valor(const QString& parCamp) const override;
    QString ValorCarregat(const QString& parCamp) const override;
    void PrenValorsCarregats() override { fPendent = true; }
    QStringList ColumnesAlbarans() const override { return fBase.ColumnesAlbarans(); }
    QList<QVariantMap> FilesAlbarans() const override { return fBase.FilesAlbarans(); }
    void PosaValorCarregat(const QString& parCamp, const QString& parValor)
    {
        fCarregats.insert(parCamp.toUpper(), parValor);
    }
    // After the commit: the window's editors take their loaded values.
    void Confirma()
    {
        if (fPendent)
            fBase.PrenValorsCarregats();
    }

private:
    tKDCapcaleraDocument& fBase;
    QMap<QString, QString> fValors, fCarregats;
    bool fPendent = false;
};

// The save proper (steps from the internal numbers to the purchase prices).
class tKDGravaDocument {
public:
    tKDGravaDocument(tZ72DadesDeThread& parContext, tKDVECL_B& parBackEnd);

    // Seconds a statement waits for a row another workstation holds before the save gives up.
    int SegonsEsperaBloqueig = 10;
    // Asked once, with the list, before missing masters are created; without it they are not.
    std::function<bool(const QStringList& parMestres)> OnConfirmaMestres;
    // Runs as each step starts, inside the transaction (tests use it to hold up a save).
    std::function<void(tKDPasGravar parPas)> OnPas;

    // parCapcalera and parReixa are the window's header and grid; parLinies the same grid by slot
    // (its delivery-note and stored-price cells are written and, on failure, put back).
    tKDResultatGravar Grava(const tKDDocumentGravar& parDoc, tKDCapcaleraDocument& parCapcalera,
                            const tKDReixaDocument& parReixa, tKDLinies& parLinies);

private:
    struct Impl;
    tZ72DadesDeThread& fContext;
    tKDVECL_B& fBackEnd;
};

// --- Party statistics and risk (in the save's transaction) ---------------------------------------

// Adds (parAcumula) or takes off the document's effect on the party's record: the date of last
// sale or purchase of a new invoice and the risk or pending balance of orders and delivery notes
// (an invoice's risk follows its receipts), with the risk entries of imported documents each on
// its own customer. parParticipant is the window's cache of the party, kept in step.
void GravaCliPro(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio, const tKDDocumentGravar& parDoc,
                 bool parAcumula, int parNumCliPro, const QDate& parData, bool parObligaAActualitzarRisc,
                 tZ72Opcions& parParticipant);
void ActualitzaRiscCliPro(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio,
                          const tKDDocumentGravar& parDoc, int parNumCliPro, bool parForca, bool parDeLlista,
                          Money parImport, tZ72Opcions& parParticipant);

// --- Purchase prices ------------------------------------------------------------------------------

// The net purchase price of a row: its price less the line discount, less the header discount
// (each as whole percentages, rounded to the price decimals).
Money PreuNetCompraFila(const tKDLinies& parLinies, int parFila, Money parDtoCapcalera, int parDecimalsPreu);

// What the purchase-price update sent (for tests and the benchmark).
struct tKDPreusCompraEnviats {
    int LecturesArticles = 0;   // groups of articles read for the supplier check
    int LotsKDART = 0, LotsKDAPE = 0, LotsAltaKDAPE = 0;
    int ArticlesKDART = 0, ArticlesKDAPE = 0;
};
// Brings the purchase prices of the lines' articles up to date for supplier parProveidor: the
// article's own price, or the supplier's own price row when its usual supplier is another one
// (special prices on). Statements go as arrays of at most 100 rows; every value is bound.
tKDPreusCompraEnviats ActualitzaPreusCompra(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio,
                                            const tKDLinies& parLinies, tTipusDocument parTipus, int parProveidor,
                                            Money parDtoCapcalera);

// --- Receipts ------------------------------------------------------------------------------------

// Brings a changed invoice's receipts in line with its stored KDFAC row: receipts already
// collected are kept and get the new header (true); receipts none of which is collected are
// deleted with their risk (false: the caller makes them again); false also when there are none.
bool GeneraRebutsFacturaDesDelDocument(tEstatCompraVenda parCostat, const QString& parSerie, int parNumero,
                                       dal::Transaction& parTransaccio);

}  // namespace kdvecl
