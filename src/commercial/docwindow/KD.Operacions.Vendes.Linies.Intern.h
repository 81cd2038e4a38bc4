#pragma once
// Value helpers the document lines' engine source files share.

#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Expansio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QScopeGuard>
#include <QSet>
#include <cmath>

namespace kdvecl::LiniesIntern {

inline QString L(const char* s) { return QString::fromLatin1(s); }

inline bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A value of a record as text: texts trimmed, numbers in the user's format.
inline QString TextDe(const QVariant& v)
{
    if (EsNul(v))
        return QString();
    const int tipus = v.metaType().id();
    if (tipus == QMetaType::QString || tipus == QMetaType::QByteArray || tipus == QMetaType::QChar)
        return v.toString().trimmed();
    return MonedaAText(VariantAMoneda(v));
}

// An amount of a record (texts read with "." as decimal separator) in the user's format.
inline QString TextImport(const QVariant& v) { return EsNul(v) ? QString() : MonedaAText(VariantAMoneda(v)); }

inline bool EsArticle(const QString& codi) { return !codi.isEmpty() && codi != QLatin1String("0"); }

// The integer at the start of a VAT key text (-1 when none).
inline int ClauIva(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return -1;
    return t.at(0).digitValue();
}

// The highest price a cell takes with d price decimals: 9999999 and the fraction of d nines.
inline Money FraccioPreu(int d)
{
    static const qint64 fraccio[] = {0, 9000, 9900, 9990, 9999};
    return Money::fromUnits(d >= 0 && d <= 4 ? fraccio[d] : 9900);
}

}  // namespace kdvecl::LiniesIntern
