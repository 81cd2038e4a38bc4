#pragma once
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

class tZ72DadesDeThread;
class tZ72Opcions;
namespace dal {
class Query;
}

// Promotions in force for a sales line. The article's promotions are tried first, then its
// sections' (the additional sections too when they are on), then its department's; a later scope
// is tried only when the earlier ones applied nothing and asked nothing. Within a scope the row
// that gives the lowest net unit price wins (ties by name). A quantity promotion (minimum or
// maximum quantity set) is looked up only with a quantity text, a plain one only without.
// Answers whether a promotion applies; the outputs then hold the price and discount to put on the
// line and the free quantity and minimum of a quantity promotion. outsideLimits reports a
// quantity promotion whose range the line misses (its free quantity and minimum stay in the
// outputs for the caller to suggest) or a promotion the user declined. A promotion marked for
// confirmation asks Yes/No (No by default) through the question hook when the caller allows it;
// No gives the line's own price and discount back. Database errors raise. A caller looking up many
// lines passes its own statement of SQLPromocions, prepared once; without one, each call prepares
// its own.
bool BuscaPromocions(const tZ72Opcions& valorsArticle, const tZ72Opcions& valorsClient, const QVariant& venedor,
                     const QDate& data, Money preuLinia, int descompteLinia, const QString& quantitat, bool demanaConfirmacio,
                     Money& preu, Money& descompte, bool& foraLimits, Money& quantitatSenseCarrec, QVariant& quantitatMinima,
                     tZ72DadesDeThread* thread = nullptr, dal::Query* consulta = nullptr);
// The statement of the promotions in force for an article (parameters codi, sec0-sec5, dep, data).
QString SQLPromocions();
