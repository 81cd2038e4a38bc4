#pragma once
// Closing a work order into a sales delivery note or invoice, without widgets. The order's lines
// as stored (channel C5) follow a comment line that names the order; the lines go through the
// document back end's line save, an invoice gets its KDFAC row, its receipts and the customer's
// yearly figures, sold serial numbers leave KDNFA, and the order takes the link to the document
// and the closed state.
//
// Everything is one transaction: a failure at any step rolls all of it back and the order stays
// as it was. The number is taken inside it (the delivery-note counter moves only from the value
// read, never onto a number in use; a taken invoice number is tried again a bounded number of
// times), and an order already linked to a document is refused.
#include "KD.Defs.CapiPeuFactura.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Operacions.OrdresTreball.Funcions.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <functional>

class tZ72DadesDeThread;
class tKDOTMF_B;

enum class tKDOTRTipusDocument { Albara, Factura };

// What closing takes from the window: the order on screen, its customer and its totals.
struct tKDOTRDocumentOrdre {
    tKDOTRTipusDocument Tipus = tKDOTRTipusDocument::Albara;
    qint64 Ordre = 0;
    QDate DataOrdre;
    QDate DataFi;                 // end date: the lines' delivery date (invalid: none)
    QDate DataFactura;            // invoices
    qint64 Client = 0;            // signed: a series "_" customer is negative
    tKDDadesEmpFactura DadesEmp;  // the header editors
    Money DescompteGEN, DescomptePP;
    tAcumulats Acumulats;         // the order's totals as the footer shows them
    tKDPercentatgesIVA NIvas{};
    tKDIvasEnUs IvasEnUs{};       // VAT types with a non-zero amount on screen
    QString SerieFactura = QStringLiteral("A");  // of the customer and sales agent
};

struct tKDOTRResultatDocument {
    bool Ok = false;
    QString Referencia;  // "LA" or "F" + series, then the number right-aligned in 6
    QString Serie;
    qint64 Numero = 0;
    QString Error;
};

// The steps a closing writes, in order (a test makes one of them fail).
enum class tKDOTRPasDocument { Ordre, Numero, Factura, Linies, Client, Rebuts, Enllac };

class tKDOTRGeneraDocument {
public:
    explicit tKDOTRGeneraDocument(tKDOTMF_B& parStore);

    tKDOTRResultatDocument Genera(const tKDOTRDocumentOrdre& parDoc);

    // Whole attempts when another workstation takes the number meanwhile.
    int Intents = 5;
    // Runs as each step starts, inside the transaction.
    std::function<void(tKDOTRPasDocument parPas)> OnPas;

    // The amount a line adds to its department: discount 99 (or 100) adds nothing; tariff 5
    // also takes the general discount off.
    static Money CalculaImportDepartament(int parTarifa, Money parDtoGeneral, Money parDtoLinia, Money parPreu,
                                          Money parQuantitat);
    // The document reference: kind letter, series and the number padded to 6.
    static QString Referencia(QChar parTipus, const QString& parSerie, qint64 parNumero);

private:
    tKDOTMF_B& fStore;
    tZ72DadesDeThread& fContext;
};
