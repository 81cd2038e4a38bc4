#pragma once
#include "Z72.Defs.SEPA34.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class LocalConnection;
namespace dal {
enum class Engine;
}

// The transfer file of one remittance of supplier receipts (R_REM_BCO in KDREC): a SEPA
// credit-transfer document (pain.001.001.03) of its unpaid receipts, from the company's data and
// the dialog's answers, checked account by account and written to "<folder><name>.XML" through a
// temporary file renamed once complete. Nothing is written back to the receipts.
//
// Credits: every positive receipt is one credit. Where a supplier has a negative receipt on a due
// date among the remittance's receipts, that supplier's receipts of the date are netted into one
// credit when their sum is positive. A supplier and date whose unpaid receipts (of any
// remittance) sum to 0 or less, or whose netted sum is 0 or less, gives no credit and is listed in
// the result, so that the user is told.

struct tKDParametresPagamentsSepa {
    QString Remesa;
    QString IBAN, BIC;   // the company's paying account; a blank BIC is derived from the IBAN
    QString Sufix;       // ordering party's suffix, padded to 3 with "0"
    QDate DataEmissio;   // requested execution date
};

// Message ids of the run's failures.
enum : int {
    IdPagamentsErrorLectura = 48159,
    IdPagamentsSenseTransferencies = 48164,
    IdPagamentsSenseNifEmpresa = 48168,
    IdPagamentsFitxerNoCreat = 48180,
};

// A supplier and due date left out of the file because its receipts sum to 0 or less.
struct tKDGrupPagamentExclos {
    int Proveidor = 0;
    QString Nom;
    QDate Venciment;
    Money Suma;
};

struct tKDRemesaPagaments {
    int IdError = 0;   // one of the ids above, or -1 with the reason in Error
    QString Error;
    std::unique_ptr<tZ72Sepa_Norma34> Norma34;
    QList<tKDGrupPagamentExclos> Exclosos;
    // False when some account is wrong: "KDTEM" on Connexio lists them.
    bool ComptesCorrectes = true;
    std::unique_ptr<LocalConnection> Connexio;

    tKDRemesaPagaments();
    ~tKDRemesaPagaments();
    tKDRemesaPagaments(tKDRemesaPagaments&&) noexcept;
    tKDRemesaPagaments& operator=(tKDRemesaPagaments&&) noexcept;

    int NumTransferencies() const;
    Money Total() const;
};

// One unpaid receipt of the remittance as read.
struct tKDFilaPagament {
    int Proveidor = 0;
    QString Serie;
    int Factura = 0, Linia = 0;
    QDate DataFactura, Venciment;
    Money Import, SumaAcumulada;
    QString Descripcio, IBAN, BIC, Empresa, NomFiscal, NIF;
};

// The remittance text of an invoice receipt: "S/F ", the supplier's invoice number and its date
// as dd-mm-yy.
QString DescripcioFacturaProveidor(const QString& parNumFco, const QDate& parDataFco);

// The credits the rows give (the rule above), in the rows' order; the groups left out go to
// parExclosos. Each credit: the index of its first row, the rows it joins and its amount.
struct tKDCreditPagament {
    int Primera = 0;
    QList<int> Files;
    Money Import;
};
QList<tKDCreditPagament> AgrupaPagaments(const QList<tKDFilaPagament>& parFiles, QList<tKDGrupPagamentExclos>& parExclosos);

// Builds the document of the remittance and checks its accounts. On a failure (IdError not 0)
// there is no document to write.
tKDRemesaPagaments ConstrueixRemesaPagaments(const tKDParametresPagamentsSepa& parParametres);

// Writes the document to the file through a temporary file in the same folder renamed over the
// name only once complete: a failure leaves the folder as it was. False with IdError and Error
// (48164 no transfers, 48180 the file cannot be written, or the document's reason).
bool GravaFitxerRemesaPagaments(tKDRemesaPagaments& parRemesa, const QString& parFitxer);

// Whether a typed file name is a plain name (no folder part, not hidden), so that the file stays
// in the chosen folder.
bool NomFitxerPagamentsValid(const QString& parNom);

// The identifier of the stored bank settings of a remittance code: "IDDLG_KDPAGR" and the code
// brought to two characters (zero-filled on the left, or its first two).
QString IdentificadorConfiguracioRemesaPagaments(const QString& parRemesa);

// The statement that reads the remittance's receipts (parameter "pRemesa") on an engine.
QString SQLRemesaPagaments(dal::Engine parMotor);
// The statement that reads the suppliers numbered by its parameters "p0" to "p<parNombre - 1>":
// number, account, BIC, name, fiscal name and tax id.
QString SQLProveidorsRemesaPagaments(int parNombre);
// The statement that reads, for each supplier and due date of the remittance's receipts, the
// supplier's unpaid total of that date in any remittance (parameter "pRemesa"), as the engine
// reads it best: on MariaDB it names the index of supplier, date and amounts unless
// parAmbIndexImports is false (a company that lacks the index).
QString SQLSumesRemesaPagaments(dal::Engine parMotor, bool parAmbIndexImports = true);

// Test seam: runs before each receipt row of the remittance is read; throwing stands for a
// failure of the reading.
extern std::function<void(int parFila)> OnLlegintFilaRemesaPagaments;
