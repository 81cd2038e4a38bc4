/*
 * Turns nullable database values and option fields into plain whole numbers, text, dates and
 * money, reading null as 0 or an empty string, so callers can compare results without a null check
 * first. The readers stack: Camp fetches an option and hands it to Text, which asks EsNul before
 * converting. The constant, like the functions, is inline, so several source files can include it
 * without duplicate definitions.
 */
#pragma once
// Value helpers the point-of-sale document engine's source files share.
#include "VQ.Operacions.TPC.Descompte.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QTimer>

#include <algorithm>

namespace VQTPCIntern {

inline QString L(const char* s)
{
    return QString::fromLatin1(s);
}

inline int Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return 0;
    // Dividing by the scale drops the fraction: 2.75 gives 2 and -2.75 gives -2.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

inline bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

inline QString Text(const QVariant& v)
{
    return EsNul(v) ? QString() : v.toString();
}

inline QString Camp(const tZ72Opcions& c, const QString& nom)
{
    return Text(c.fBuscaValorOpcio(nom)).trimmed();
}

inline bool EsComposicio(const QString& ubicacio)
{
    return ubicacio == u"00000" || ubicacio == u"00 00";
}

// The price level a tariff reads: 4 uses level 1, 5 level 2.
inline int NivellTarifa(int tarifa)
{
    switch (tarifa) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
        return 2;
    case 3:
        return 3;
    // Tariff 0 and unknown numbers have no price level.
    default:
        return 0;
    }
}

inline const Money k100 = Money::fromInteger(100);

// The user's working date (today before anyone logged in).
inline QDate DataTreball(tZ72DadesDeThread* th)
{
    const QDate d = th->DataUsuari().date();
    return d.isValid() ? d : QDate::currentDate();
}

inline Money Percentatge(Money import, Money pct)
{
    // Multiplying before dividing keeps the decimals: 21 percent of 50 is 1050 / 100 = 10.50.
    return DivideixMoneda(MultiplicaMoneda(import, pct), k100);
}

}  // namespace VQTPCIntern
