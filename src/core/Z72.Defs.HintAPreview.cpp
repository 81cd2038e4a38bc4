/*
 * Filters out report expressions that cannot point to a record and holds the one set of hooks,
 * created on first use, that the rest of the program fills and reads.
 */
#include "Z72.Defs.HintAPreview.h"

namespace {
bool TeIIF(const QString& parText)
{
    return parText.startsWith(QLatin1String("IIF(")) || parText.contains(QLatin1String(",IIF("));
}
}  // namespace

bool tZ72HintAPreview::EsExpressioHintAPreview(const QStringList& IIfsIgnorables, QString& parExpressio)
{
    parExpressio = parExpressio.toUpper();
    for (QChar c : {u'+', u'-', u'/', u'*'})
        if (parExpressio.contains(c))
            return false;
    if (TeIIF(parExpressio)) {
        QString text = parExpressio;
        // With the ignorable prefix "IIF(A=0,0," the text "IIF(A=0, 0, CODI)" loses its spaces,
        // the prefix and the closing parenthesis, leaving "CODI", which passes. The caller's
        // expression keeps its IIF.
        for (const QString& item : IIfsIgnorables) {
            text.remove(u' ');
            const QString prefix = item.toUpper();
            if (!prefix.isEmpty() && text.startsWith(prefix)) {
                text = text.mid(prefix.size());
                text.chop(1);
            }
        }
        if (TeIIF(text))
            return false;
    }
    static const QStringList paraules{QStringLiteral("PAGINA"), QStringLiteral("CONDICIONES"), QStringLiteral("FECHA"),
                                      QStringLiteral("NIL")};
    return !paraules.contains(parExpressio);
}

tZ72HooksHintAPreview& HooksHintAPreview()
{
    static tZ72HooksHintAPreview hooks;
    return hooks;
}
