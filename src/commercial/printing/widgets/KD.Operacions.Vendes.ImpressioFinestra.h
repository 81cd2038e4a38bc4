#pragma once
// Printing the document a document window shows: the print options of the window's document and
// the document print dialog opened with them.
#include "Z72.Util.Opcions.h"

#include <QString>

class tZ72DadesDeThread;

namespace kdimpressiofinestra {

// What the window shows of its document.
struct tDocumentFinestra {
    bool Venda = true;
    QString Canal;  // the window's channel ("C0" ... "C3", "P0" ... "P3")
    QString Serie;
    QString Numero;
    QString NumeroInternComanda;       // sales orders: the internal number
    QString NumeroInternAlbaraCompra;  // purchase delivery notes: the internal number
    QString NumeroFCO;                 // purchase invoices: the supplier's number
    QString Client;
    QString NomClient;
    QString TitolTipus;
    QString TitolCompraVenda;
    QString Caption;
    bool AlbaraStock = false;        // the delivery-note stock layout is active
    bool AmbDialegImpressio = false;  // Ctrl held at the click
};

// The print channel and the channel of the format: the window's, except sales invoices while the
// delivery-note stock layout is active ("C3A", format "C2") and by the customer's invoicing
// system (2 "C3FA", 3 "C3FG").
void CanalsImpressio(const tDocumentFinestra& parDocument, int parSistemaFacturacio, QString& parCanal,
                     QString& parCanalFormat);
// The options the print dialog opens with (the caller's on top).
tZ72Opcions OpcionsImpressio(tZ72DadesDeThread* parThread, const tDocumentFinestra& parDocument,
                             const tZ72Opcions& parOpcions);
// Opens the print dialog (operation 21056 sales, 21051 purchases); answers its modal result.
int ImprimeixDocumentFinestra(const tDocumentFinestra& parDocument, const tZ72Opcions& parOpcions);

}  // namespace kdimpressiofinestra
