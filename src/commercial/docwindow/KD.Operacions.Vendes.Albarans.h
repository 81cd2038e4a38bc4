#pragma once
// The treatment of sales delivery notes ("C2" lines of KDLIN), without widgets: the merging of
// every customer's delivery notes into one note per customer and series, and the passing of a
// customer's notes to a consumption document ("C4"). Each run works in one transaction: the
// deletes and inserts of a merge commit together, so a failure half-way leaves every note as it
// was. Values are bound.
#include "Z72.Util.Money.h"

#include <QString>
#include <functional>

class tZ72DadesDeThread;

namespace kdvecl {

struct tKDResultatTractament {
    bool Fet = false;
    QString Error;
    int LiniesLlegides = 0, LiniesEscrites = 0;
};

class tKDTractamentAlbarans {
public:
    explicit tKDTractamentAlbarans(tZ72DadesDeThread& parContext);

    bool AgruparDiferentesPrecios = false;
    bool OrdenarPorSecciones = false;
    int MaxIntentsNumeroConsum = 10;
    // Called before each statement ("ESBORRA", "INSEREIX", "MOU"); a test throws from it.
    std::function<void(const QString& parPas)> OnPas;

    // Operation 1: every customer's notes of a series become one note; lines of the same article,
    // line discount (and batch, when traced) are added together. Lines of different prices merge
    // only when asked, at the quantity-weighted price, and only when the price decimals keep the
    // amount exactly; else they stay apart.
    tKDResultatTractament Agrupa();
    // Operation 0 towards consumption: the lines of the customer's notes (parClient negative:
    // series "_") pass to one new consumption document "C4" of the series, numbered after the
    // series' last, lines 1, 2, ..., with zero discounts, VAT type and commission. L_NUM_DOC moves
    // with L_NUM_ALB. A number another workstation took meanwhile is tried again, a bounded number
    // of times.
    tKDResultatTractament PassaAConsum(int parClient);

private:
    tZ72DadesDeThread& fContext;
};

}  // namespace kdvecl
