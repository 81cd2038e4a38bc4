#pragma once
// The two Spanish VAT rate changes (1 July 2010 and 1 September 2012) as they touch a document of
// the fiscal year of the change: whether its rates belong to the other side of the change, telling
// the user, and on consent swapping them. Class functions without a window: the document window,
// the deferred generation of documents, ticket grouping and work orders all call them.
#include "KD.Defs.Funcions.h"

#include <QDate>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// How the user is told.
enum tIVAMissatge { tIVAMissatge_Factura, tIVAMissatge_Diferit_o_OT, tIVAMissatge_Cap };

namespace kdvecl {

// How the functions talk to the user: an information message and a Yes/No question by text id
// (the arguments replace "%s" in order). Without a question hook the answer is No.
struct tKDCanviIvaDialeg {
    std::function<void(int parText, const QStringList& parArguments)> OnAvisa;
    std::function<bool(int parText, const QStringList& parArguments)> OnPregunta;
};

// True when the rates parNivas of a document dated parDataFactura belong to the other side of the
// change (with tIVAMissatge_Factura: and the user agreed, the rates then changed in place). Only
// in the fiscal year of the change (parContext's company, nullptr the main thread's).
bool CanviIVA2010_AdaptaIvaFacturaSiCal(tKDPercentatgesIVA& parNivas, const QDate& parDataFactura,
                                        tIVAMissatge parMissatgeAMostrar, const tKDCanviIvaDialeg& parDialeg = {},
                                        tZ72DadesDeThread* parContext = nullptr);
bool CanviIVA2012_AdaptaIvaFacturaSiCal(tKDPercentatgesIVA& parNivas, const QDate& parDataFactura,
                                        tIVAMissatge parMissatgeAMostrar, const tKDCanviIvaDialeg& parDialeg = {},
                                        tZ72DadesDeThread* parContext = nullptr);

// The document uses VAT type 1, 2 or 3 (types 0 and 4 do not count); parIvasEnUs indexed 0..4.
bool DocumentTeIvaEnUs(const std::array<bool, 5>& parIvasEnUs);

}  // namespace kdvecl
