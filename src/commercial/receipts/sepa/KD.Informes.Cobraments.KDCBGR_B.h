#pragma once
#include "Z72.Defs.SEPA34.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class LocalConnection;

// The bank file of one remittance of sales receipts (R_REM_BCO in KDREV): a SEPA direct-debit
// document of its open receipts (collections) or a SEPA credit-transfer document of its open
// negative receipts (refunds to customers), built from the company's data and the dialog's
// answers, checked account by account, and written to "<folder><name>.XML". Nothing is written
// back to the receipts.

// The debit standards of the dialog ("Norma_Cargos"): 0 CORE, 1 B2B, 2 CORE "FSDD", 3 B2B "FSDD".
QString TipusNormaCarrecs(int parNorma);
QString PrefixNormaCarrecs(int parNorma);

struct tKDParametresRemesaSepa {
    QString Remesa;
    QString IBAN, BIC;       // the company's account
    QString Sufix;           // creditor identifier suffix (padded to 3 with "0")
    bool Agrupar = false;    // one debit per customer, account and due date
    int NormaCarrecs = 0;    // 0..3; -1 credit transfer
    int NormaAbonaments = -1;  // 0 credit transfer; -1 debits
    QDate DataAbonament;     // collection / execution date; null: one block per due date (debits)
};

// Message ids of the run's failures.
enum : int {
    IdRemesaSenseTransaccions = 48766,
    IdRemesaSenseNifEmpresa = 48769,
    IdRemesaFitxerNoCreat = 48771,
    IdRemesaErrorLectura = 48772,
};

struct tKDRemesaSepa {
    int IdError = 0;   // one of the ids above, or another failure (text in Error)
    QString Error;
    std::unique_ptr<tZ72Sepa_Norma19> Norma19;
    std::unique_ptr<tZ72Sepa_Norma34> Norma34;
    // False when some account is wrong: "KDTEM" on Connexio lists them.
    bool ComptesCorrectes = true;
    std::unique_ptr<LocalConnection> Connexio;

    tKDRemesaSepa();
    ~tKDRemesaSepa();
    tKDRemesaSepa(tKDRemesaSepa&&) noexcept;
    tKDRemesaSepa& operator=(tKDRemesaSepa&&) noexcept;

    bool EsCarrec() const { return Norma19 != nullptr; }
    int NumTransaccions() const;
    Money Total() const;
    // The document as XML; false with the reason when it cannot be a valid file.
    bool Xml(QByteArray& parXml, QString& parError) const;
};

// The remittance's amount and text of the row at parFila and, with grouping, the rows that join
// it (same customer, account and due date); parFila is left on the group's last row.
struct tKDFilaRemesa {
    Money Import;
    QString Serie, NumFactura, Linia, Iban;
    int Client = 0;
    QDate Venciment;
};
void AgrupaRebutsRemesa(const QList<tKDFilaRemesa>& parFiles, int& parFila, bool parAgrupar, Money& parImport,
                        QString& parText);

// Builds the document of the remittance and checks its accounts. On a failure (IdError not 0)
// there is no document to write.
tKDRemesaSepa ConstrueixRemesaSepa(const tKDParametresRemesaSepa& parParametres);

// The file of a folder and a name: the folder, the trimmed name and ".XML".
QString NomFitxerRemesaSepa(const QString& parCarpeta, const QString& parNom);
// Whether a remittance file's name is a file name only, never a path that leaves the folder chosen
// (no separator, no drive, no leading dot); false for a blank one.
bool NomFitxerRemesaValid(const QString& parNom);
// Writes the document to the file through a temporary file in the same folder, renamed over
// the name only once complete: a failure leaves the folder as it was. False with IdError and
// Error set (48766 no transactions, 48771 the file cannot be written, or the document's reason).
bool GravaFitxerRemesaSepa(tKDRemesaSepa& parRemesa, const QString& parFitxer);

// Test seam: runs before each receipt row of the remittance is read; throwing stands for a
// failure of the reading.
extern std::function<void(int parFila)> OnLlegintFilaRemesaSepa;
