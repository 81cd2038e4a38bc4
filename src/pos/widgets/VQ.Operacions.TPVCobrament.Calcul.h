#pragma once
// The arithmetic of the keyboard payment window, free of widgets: reading an amount entry ("20TA",
// "TA", "1.234,50TA"), the two payments in the company currency, change, rounding and pending
// toggles, and whether an accept is covered. The window shows what this holds.
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <functional>
#include <optional>

// A payment method as the window reads it from KDMCB.
struct tTPVMitjaCobrament {
    QString Codi;
    Money Canvi;        // exchange rate to the company currency; 0 and 1 mean none
    int BancRemesa = 0; // M_BAN_REM
    QString Lector;     // "F": loyalty card
    QString Nom;
};
// Finds a method a cashier may type (never "PE" nor "RR"); nothing when unknown.
using tTPVBuscaMitja = std::function<std::optional<tTPVMitjaCobrament>(const QString& parCodi)>;
// The same from the company's KDMCB.
std::optional<tTPVMitjaCobrament> BuscaMitjaCobramentKDMCB(const QString& parCodi);

// One amount entry read.
struct tTPVEntradaCobrament {
    bool Valida = true;
    int Missatge = 0;      // language text id of the refusal
    QString TextImport;    // the amount part as typed (without separators of thousands)
    QString Codi;          // method code; empty: company currency
    Money ValorMoneda;     // as typed, in the method's currency
    Money ValorEmpresa;    // in the company currency
    int Remesa = 0;        // M_BAN_REM x 100
    bool Fidelitzacio = false;
};
tTPVEntradaCobrament LlegeixEntradaCobrament(const QString& parText, const tTPVBuscaMitja& parBusca);

inline const QString kCodiNoValid = QStringLiteral("NO VALID");
// The balance of the loyalty card the customer shows, asked of the loyalty gateway in use
// (keyboard window); nothing when there is no gateway or the query failed or was cancelled.
using tTPVSaldoFidelitzacio = std::function<std::optional<Money>()>;
// The same from the gateway the user's loyalty code selects.
std::optional<Money> SaldoPasarelaFidelitzacio();
// Text id of the refusal of two loyalty payments in one sale.
inline constexpr int kMissatgeDuesFidelitzacions = 56312;

class tTPVCobramentCalcul {
public:
    tTPVCobramentCalcul(Money parTotal, tTipusDocumentTPV parTipus, tTPVBuscaMitja parBusca,
                        tTPVSaldoFidelitzacio parSaldo = &SaldoPasarelaFidelitzacio);

    Money Total() const { return fTotal; }
    tTipusDocumentTPV Tipus() const { return fTipus; }

    // The first amount; the entry text may change (a default, or the amount without code).
    // Answers whether it is accepted; Calaix tells whether the drawer would open.
    bool ValidaImport1(QString& parText, bool parTornantEnrere = false);
    bool ValidaImport2(QString& parText, bool parImport1Enfocat = false, bool parTornantEnrere = false);

    Money Import1() const { return fImport[0]; }
    Money Import2() const { return fImport[1]; }
    Money Moneda1() const { return fMoneda[0]; }
    Money Moneda2() const { return fMoneda[1]; }
    QString Codi1() const { return fCodi[0]; }
    QString Codi2() const { return fCodi[1]; }
    int Remesa1() const { return fRemesa[0]; }
    int Remesa2() const { return fRemesa[1]; }
    bool Import2Habilitat() const { return fImport2Habilitat; }
    bool ObrirCalaix() const { return fCalaix; }
    bool AnarAImport2() const { return fAnarA2; }
    int DarrerMissatge() const { return fMissatge; }
    // The last entry refused was a loyalty payment: its code and amount are blanked.
    bool BuidarFidelitzacio() const { return fBuidarFidelitzacio; }
    bool Fidelitzacio(int parI) const { return fFidelitzacio[parI]; }

    Money Canvi() const { return fImport[0] + fImport[1] - fTotal - fArrodoniment; }
    Money Arrodoniment() const { return fArrodoniment; }
    Money Pendent() const { return fPendent; }
    bool PolsatArrodoniment() const { return fPolsatArrodoniment; }
    bool PolsatPendent() const { return fPolsatPendent; }
    void CanviaArrodoniment();
    void CanviaPendent();
    // Home with a toggle on switches it off.
    void TreuToggles();

    bool Cobert() const;
    // Accept (INT) at the bar: collect?  End (FIN): collect?
    bool PotCobrarINT() const;
    bool PotCobrarFIN() const;
    bool HiHaCodiNoValid() const { return fCodi[0] == kCodiNoValid || fCodi[1] == kCodiNoValid; }
    // After a successful collection the toggles' amounts become total - payments.
    void InverteixToggles();

    // Both amounts as typed, each in its method's currency (what the devices charge and the
    // payment rows keep).
    Money CobratMoneda() const { return fMoneda[0] + fMoneda[1]; }
    // What was collected in the company currency, each payment at its method's rate: the
    // "COBRADO" printed on the ticket.
    Money Cobrat() const { return fImport[0] + fImport[1]; }
    // The change shown, never negative.
    Money CanviMostrat() const;

private:
    bool Valida(int parI, QString& parText, Money parAltre, bool parDefecte);

    Money fTotal;
    tTipusDocumentTPV fTipus;
    tTPVBuscaMitja fBusca;
    tTPVSaldoFidelitzacio fSaldo;
    bool fFidelitzacio[2] = {false, false};
    bool fFidelitzacioZero = false;
    bool fBuidarFidelitzacio = false;
    Money fImport[2], fMoneda[2];
    QString fCodi[2];
    int fRemesa[2] = {0, 0};
    Money fArrodoniment, fPendent;
    bool fPolsatArrodoniment = false, fPolsatPendent = false;
    bool fImport2Habilitat = false;
    bool fCalaix = false;
    bool fAnarA2 = false;
    int fMissatge = 0;
};
