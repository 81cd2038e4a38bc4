#pragma once
#include "KD.Defs.Funcions.Vecl0.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Transaction;
}

// One merged invoice line: the ticket lines of one article code, VAT type and discount. The
// amounts are kept, not an average price: sales (positive quantities) and returns (negative
// ones) each keep their quantity and amount, so a line whose quantities cancel out still
// invoices what was charged (+2 at 1.50 and -2 at 1.00 is 1.00).
struct tVQFATILiniaAcumulable {
    QString Codi;
    int TipusIva = 0;
    int Dto = 0;
    Money Quantitat;   // summed quantity
    Money Import;      // summed quantity x price, each product to 1/10,000
    Money PreuUnit;    // Import / Quantitat (0 while the quantities sum to 0)
    Money QuantitatVendes, ImportVendes;
    Money QuantitatDevolucions, ImportDevolucions;
    Money Benefici;
    Money Comissio;
    QString Descripcio;  // of the first ticket line merged
    int Seccio = 0;      // of the first ticket line merged
};

// A quantity and unit price to write as one invoice line.
struct tVQFATILiniaEscrita {
    Money Quantitat;
    Money PreuUnit;
    Money Benefici;
    Money Comissio;
};

// The merged article lines of the invoice being built, in ascending order of code (ordinal
// comparison of the UTF-16 code units); the key of a line is code, VAT type and discount.
class tVQFATILiniesAcumulables {
public:
    QList<tVQFATILiniaAcumulable> Linies;

    void AcumulaLinia(const QString& parCodi, int parTipusIva, int parSeccio, const QString& parDescripcio,
                      Money parComissio, Money parBenefici, Money parPreuUnit, Money parQuantitat, int parDto);
    void BuidaLinies() { Linies.clear(); }
    // The rows one merged line is written as: one at the average price while the quantities do not
    // sum to 0; when they do, the sales and the returns as two rows (one row of quantity 0 and
    // price 0 when nothing is left either). Quantity x price gives the amount held in every case.
    static QList<tVQFATILiniaEscrita> LiniesAEscriure(const tVQFATILiniaAcumulable& parLinia);
};

// What the tickets paid into one bank remittance (0: none) and is not yet invoiced.
struct tVQFATICobroBancRemesa {
    int BancRemesa = 0;
    int DarrerTiquetAcumulat = 0;  // the last ticket whose amount was taken from this entry
    Money Total;                   // paid and not yet invoiced
    Money Usat;                    // taken by the lines of the invoice being built
};

// The tickets' payments by bank remittance, in order of first appearance; the entries live for
// the whole run and keep, after each invoice, what was not used.
class tVQFATICobrosBancRemeses {
public:
    QList<tVQFATICobroBancRemesa> Cobros;

    int AfegeixCobrament(int parRemesa, Money parImport);
    // Takes up to parDemanat from the remittance the ticket paid parPagat into; the rest is returned.
    Money UsaCobrament(int parRemesa, int parTiquet, Money parDemanat, Money parPagat);
    // Spreads a further line of a ticket over the entries that ticket paid into; what cannot be
    // placed is dropped.
    void DistribueixCobrament(int parTiquet, Money parImport);

    // The receipts of an invoice of total parTotal with these "RR" and "PE" sums: the amounts and
    // the remittance codes, and each entry's Total lowered by what it gave.
    void ReparteixRebuts(Money parTotal, Money parSumaRR, Money parSumaPE, QList<Money>& parImports,
                         QStringList& parCodis);

private:
    static Money Pren(tVQFATICobroBancRemesa& parEntrada, int parTiquet, Money parDemanat);
};

// One KDTIK row to group.
struct tVQFATILiniaTiquet {
    int Numero = 0, Linia = 0;
    QDate Data;
    int Cambrer = 0, Magatzem = 0;
    QVariant Codi;  // null when the line has no code
    QString Descripcio;
    int TipusIva = 0;
    int Dto = 0;
    Money Quantitat, PreuUnit;
    int Seccio = 0;
    Money Benefici, Comissio;
};

// One KDCAJ payment row of a ticket.
struct tVQFATIFilaCaixa {
    int Numero = 0, Linia = 0;  // J_NUMERO, J_LINEA
    int Tiquet = 0;
    Money Import;
    QString Moneda;
    Money Total;
    int BancRemesa = 0;
};

// The run of the ticket grouping: every ticket line not yet grouped up to DataLimit becomes part
// of a simplified invoice of series Serie dated DataFactura, issued to the cash customer; one
// invoice per waiter and warehouse, another when a fourth VAT type would come. Each invoice is
// written in one transaction together with the marks of exactly its ticket lines and cash rows:
// a failure leaves that invoice and its tickets as they were (earlier invoices stay complete) and
// a new run picks them up. The run ends with the marks of every payment row and ticket line in its
// range. Failures throw Exception with a message for the user.
class tVQFATIProces {
public:
    explicit tVQFATIProces(tZ72DadesDeThread& parThread);

    QDate DataLimit;
    QDate DataFactura;
    QString Serie;
    bool ImprimirFacturesS = false;
    // True when the run did its work or was refused by the open-transaction check; false when
    // there was nothing to group.
    bool Resultat = false;

    tVQFATILiniesAcumulables LiniesAcumulables;
    tVQFATICobrosBancRemeses CobrosRemesa;

    // The run; refuses (text 56106 in MissatgeRebuig) while the company connection is inside a
    // transaction.
    void AcumulaTiquetsEnFactura();

    // What the run did.
    QString MissatgeRebuig;
    QList<int> FacturesCreades;
    int PrimerTiquet = 0, UltimTiquet = 0;
    // What the grouped tickets were charged: their payment rows, each counted once (a ticket
    // without any, what its lines charge). The run's invoices add up to it to the cent.
    Money TotalCaixa;

    // How many times a taken invoice number is read again before the run stops.
    int MaxIntentsNumero = 20;
    // Called inside each invoice's transaction before it commits (invoice index from 0); a test
    // throws from it to see the invoice rolled back alone.
    std::function<void(int)> AbansDeConfirmarFactura;
    // Progress for the operation-in-progress window: invoices written and to write.
    std::function<void(int, int)> OnProgres;

    // Opening and finishing of one invoice, inside its transaction.
    int CreaCapcaleraFactura(dal::Transaction& parTransaccio);
    void TancaFactura(dal::Transaction& parTransaccio, bool parDarrera, Money parTotalCaixa);

private:
    struct Factura {
        int Cambrer = 0, Magatzem = 0;
        QList<int> Files;  // indexes into fTiquets
    };
    void LlegeixDades();
    QList<Factura> ParteixEnFactures() const;
    void EscriuFactura(const Factura& parFactura, bool parDarrera);
    void AfegeixFilaLot(const QVariantMap& parFila);
    void SumaFilaATotals(const QVariantMap& parFila, tAcumulats& parAcumulats, std::array<Money, 10>& parDepartaments,
                         Money& parBenefici, Money& parComissio) const;
    QVariantMap FilaLinia(int parLinia) const;
    Money ImportLiniaTiquet(const tVQFATILiniaTiquet& parLinia) const;
    void LlegeixCaixaTiquet(int parTiquet, Money parImport);

    tZ72DadesDeThread& fThread;
    tZ72Opcions fCacheClient;
    tKDPercentatgesIVA fIvas{};
    QList<tVQFATILiniaTiquet> fTiquets;
    QMap<int, QList<tVQFATIFilaCaixa>> fCaixa;  // by ticket
    QSet<int> fTiquetsAmbCaixaLlegida;
    int fTarifa = 0;
    bool fPreusAmbIva = false;

    // The invoice being built.
    int fCambrer = 0, fMagatzem = 0;
    int fNumeroFactura = 0;
    int fComptadorLinies = 0;
    int fPrimerTiquetFactura = 0, fUltimTiquet = 0;
    int fPrimerTipusIva = -1;
    std::array<bool, 5> fTipusUsats{};
    QList<QVariantMap> fLot;  // the invoice's line rows
    Money fSumaRR, fSumaPE;
    QList<QPair<int, int>> fFilesCaixaFactura;  // J_NUMERO, J_LINEA of the cash rows read for this invoice
    Money fTotalsFinalitzats;       // totals of the invoices already finished in this run
};
