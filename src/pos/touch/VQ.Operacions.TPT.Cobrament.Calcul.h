#pragma once
// The touch payment of an open sale document, free of widgets: two collected lines each in its
// payment method, their value in euros, the difference against the total, rounding or pending,
// the cover check, the collection through the payment router and the posting. A line collected
// through a device stays collected: a failed collection or a failed posting keeps what was
// charged, so that the next completion charges only what is missing and posts once.
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class tVQTPC_Dades;

namespace tpt {

// A payment method as the touch payment reads it from KDMCB.
struct tMitjaCobramentTPT {
    QString Codi;
    QString Nom;
    QString Lector;   // "F" loyalty card, "S" card terminal
    Money Canvi;      // euros per unit; 0 counts as 1
    int BancRemesa = 0;
};
// Looks a method up by code; nothing when it does not exist.
using tBuscaMitjaTPT = std::function<std::optional<tMitjaCobramentTPT>(const QString& parCodi)>;
std::optional<tMitjaCobramentTPT> BuscaMitjaTPT(const QString& parCodi);

struct tLiniaCobramentTPT {
    QString Text;          // the amount as typed, in the line's method
    QString Codi;          // method code; empty: euro cash
    Money Euros;           // the amount converted to euros
    bool JaCobrat = false; // collected through a device: locked
    QString Autoritzacio;
    int Remesa = 0;
    Money Import() const;
};

enum class tResultatCobramentTPT {
    NoCobert,          // the amount does not cover the total (nothing done)
    NoCobrat,          // a device refused or failed (what was charged stays charged)
    NoComptabilitzat,  // charged, but the posting failed (a retry posts without charging)
    Cobrat,            // charged and posted
};

class tCobramentTPT {
public:
    explicit tCobramentTPT(Money parTotal, tBuscaMitjaTPT parBusca = &BuscaMitjaTPT);

    Money Total() const { return fTotal; }
    std::array<tLiniaCobramentTPT, 2> Linies;
    bool PolsatArrodoniment = false;
    bool PolsatPendent = false;
    int RemesaDocument = 0;  // the document's remittance bank (V_REM_BCO)

    // The line's typed amount changed: its euro value and the totals follow.
    void PosaText(int parLinia, const QString& parText);
    // The method picked for the line: its code, remittance and euro value.
    void PosaMitja(int parLinia, const QString& parCodi);
    void Recalcula();
    Money TotalCobrat() const { return Linies[0].Euros + Linies[1].Euros; }
    // Collected minus total (negative while money is owed).
    Money Diferencia() const { return TotalCobrat() - fTotal; }
    // What is shown as still owed (positive) or as change (negative); 0 with rounding.
    Money Resta() const;
    bool Deu() const { return Resta() > Money(); }
    // Fills an empty line with what is still owed (the change when negative); line 1 gets
    // "0,00" when nothing is owed. Nothing for a loyalty-card line.
    void ProposaImport(int parLinia, bool parFidelitzacio = false);
    // Line 1 covers the total by itself (the second line is not needed).
    bool Linia1Suficient() const;
    bool Cobert() const;
    bool AlgunCobrat() const { return Linies[0].JaCobrat || Linies[1].JaCobrat; }

    // The payments to post: both lines in their own method, the rounding and the pending amount.
    tVQTPC_Cobraments Cobraments() const;

    // Posting of a collected payment in place of the model's own (tests); raises on failure.
    static inline std::function<void(tVQTPC_Dades&, int, int, const tVQTPC_Cobraments&)> OnPassaACobrat;

    // Cover check, collection through the router and posting of the document as paid.
    tResultatCobramentTPT Completa(tVQTPC_Dades& parDades, int parTaula, int parPersones);
    QString Error() const { return fError; }
    // The authorisations of the lines, joined for a message.
    QString Autoritzacions() const;

private:
    Money fTotal;
    tBuscaMitjaTPT fBusca;
    QString fError;
};

}  // namespace tpt
