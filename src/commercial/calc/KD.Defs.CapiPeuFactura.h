#pragma once
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.PeuFactura.h"

#include <QDate>
#include <QString>
#include <array>

namespace dal {
class Transaction;
}

// The party of an invoice as printed on it.
struct tKDDadesEmpFactura {
    QString Empresa, Domicili, Localitat, NIF;
};

// Sales by department (section / 100) of an invoice.
using tKDExplotacioFactura = std::array<Money, 10>;

// What the header and footer row of an invoice (KDFAC) is written from.
struct tKDCapiPeuFactura {
    tEstatCompraVenda EstatCompraVenda = eVenda;
    bool Nou = true;  // a new invoice (insert) or a changed one (update of its row)
    int NumFAC = 0;
    QDate DataFAC;
    QString NumFCO;  // the supplier's own invoice number and date (purchases)
    QDate DataFCO;
    int NCliPro = 0;
    tKDDadesEmpFactura DadesEmp;
    QString Serie;
    int DiaPagoA = 0, DiaPagoB = 0;
    QString ForPago;
    Money ImporteCobrado, ImporteAnticiposUsado, DTO, DTOPP;
    int Venedor = 0, Banc = 0, SBC = 0, SBCContrapartida = 0;
    Money Comissio, Benefici;
    tKDExplotacioFactura Explotacio{};
    tAcumulats Acumulats;
    tKDPercentatgesIVA NIvas{};
    tKDIvasEnUs IvasEnUs{};
    QString ClauIvaActual;
    bool FacturaEstaComptabilitzada = false;
    bool EsDiferit = false;
};

// Writes the KDFAC row of an invoice (header, VAT bands, totals, pending amount, sales by
// department, commission and profit) in the transaction given (nullptr: the company
// connection's default one); runs no transaction of its own. With parActualitzaDataUltimaOperacio
// the party's last-operation date follows. Raises Exception on failure; parRepetida (when given)
// tells a new row refused because the invoice number is taken.
void GravaCapiPeuFactura(const tKDCapiPeuFactura& parDades, dal::Transaction* parTransaccio = nullptr,
                         bool parActualitzaDataUltimaOperacio = true, bool* parRepetida = nullptr);

// The VAT bands 1..3 of the row: rate, surcharge rate, base and VAT of each (exposed for tests).
struct tKDBandaIva {
    Money TIva, TRe, Base, ImpIva;
};
std::array<tKDBandaIva, 3> DonaBandesIvaFactura(const tKDCapiPeuFactura& parDades);
