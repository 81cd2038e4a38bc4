#pragma once
#include "KD.Defs.Funcions.h"

#include <QString>
#include <array>

class tZ72DadesDeThread;
struct tZ72Opcions;

// Totals of a commercial document: its lines are added into five VAT bands (indexed by the
// line's VAT type 0..4), each keeping gross, general and prompt-payment discounts, base, VAT and
// surcharge worked from the band's running gross; the header then sums the bands and applies
// the withholding. Used by tickets, delivery notes, invoices, purchases and document reports.

struct tAcumulatIva {
    Money Suma;
    Money TotDto;
    Money TotPP;
    Money Base;
    Money ImpIva;
    Money ImpRec;
};

struct tAcumulats {
    Money Suma;
    Money TotDto;
    Money TotPP;
    Money DtoLins;
    Money Base;
    Money ImpIva;
    Money ImpRec;
    Money ImpIRPF;
    Money Total;
    Money Benefici;
    Money Comisio;
    // Footer letters A, B, C: whether each shows a band, and which VAT type (set by the footer).
    std::array<bool, 3> IVAaLineaPeuUsada{};
    std::array<tKDEnumKDLIN_IVA, 3> IVAaLineaPeuTipus{};
    std::array<tAcumulatIva, 5> DesglosatIva{};

    // Clears the header and the bands' gross, discounts and surcharge; the bases and VAT of
    // bands 0..3 (entered at the footer) are cleared only when asked, band 4 always.
    void Inicialitza(bool parInicialitzaBIiIVApeu);

    // Adds one line. parMatCLI_PCL holds the customer's (or pre-customer's) fields, parMatPRO the
    // supplier's; parTarifa 0 takes the customer's price level.
    void SumaParcial(tEstatCompraVenda parEstatCompraVenda, bool parEsFactura, bool parEsSerieN,
                     tKDEnumKDLIN_IVA parTipusIVA, Money parDTOGen, Money parDTOPPago, Money parPreuUnitari,
                     Money parQuantitat, Money parImportLinea, Money parBeneficiLinea, Money parComissioLinea,
                     Money parPercentDTOLin, const tKDPercentatgesIVA& NIvas, const tZ72Opcions& parMatCLI_PCL,
                     const tZ72Opcions& parMatPRO, bool EsTicket, const QString& SerieFactura, int Tarifa,
                     tZ72DadesDeThread* parThread, bool parCalcularBaseiIVA);

    // Fills the header from the bands and applies the withholding (none with EsSerieZero).
    void SumaAcumulats(const tKDPercentatgesIVA& Nivas, tEstatCompraVenda EstatCompraVenda,
                       const tZ72Opcions& parMatCLI_PCL, const tZ72Opcions& parMatPRO, bool EsTicket,
                       bool EsSerieZero, tZ72DadesDeThread* parThread);
};

// A sales invoice of the ticket-invoicing series whose prices include VAT.
bool EsTiquetFacturable(const QString& parNumClient, const QString& parSerie, tEstatCompraVenda parEstat,
                        bool parEsFactura, const QString& parSerieClient, tZ72DadesDeThread* parThread);

// The price level held in a customer's C_TARIFA: a whole number 0..5, else -1.
int DonaTarifaClient(const tZ72Opcions& parMatCLI_PCL);
