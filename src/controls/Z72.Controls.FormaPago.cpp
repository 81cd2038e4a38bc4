#include "Z72.Controls.FormaPago.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Text.h"

namespace {

// Language texts of the readable terms; the purchase wording is the next id.
constexpr int TextSenseVenciments = 325;  // "0000000"
constexpr int TextAlComptat = 326;        // "0100000", sale (327 purchase)
constexpr int TextNombreTerminis = 328;   // more than three due dates, sale (329 purchase)
constexpr int TextDies = 330;             // closes the list of due days

}  // namespace

bool VerificaFormaPago(const QString& parCondicions)
{
    if (parCondicions.isEmpty())
        return true;
    if (parCondicions.size() != 7 || !NomesDigits(parCondicions))
        return false;
    // Only the interval set ("0000005"): no payments, no days.
    const bool totZeros = parCondicions.count(QLatin1Char('0')) == 7;
    if (!totZeros && parCondicions.left(6).count(QLatin1Char('0')) == 6)
        return false;
    // No payments but days or an interval ("0030000").
    const int valor = TextAEnter(parCondicions);
    return !(valor > 0 && valor < 100000);
}

QString TextFormaPago(const QString& parFormaPago, bool parEsCompra, bool parPosaPantallainoaImpressora,
                      int parIdiomaLlista)
{
    if (!parPosaPantallainoaImpressora && (parIdiomaLlista < 1 || parIdiomaLlista > 3))
        return QString();
    tZ72Idioma& idioma = parPosaPantallainoaImpressora ? Idioma() : IdiomaLlistats(parIdiomaLlista);
    const int p = parEsCompra ? 1 : 0;

    // The two fixed codes read as a whole sentence of their own.
    if (parFormaPago == QLatin1String("0000000"))
        return idioma.LlegeixText(TextSenseVenciments);
    if (parFormaPago == QLatin1String("0100000"))
        return idioma.LlegeixText(TextAlComptat + p);
    if (TextAEnter(parFormaPago) == 0)
        return QString();

    const QString n = parFormaPago.left(2);
    const int nombre = TextAEnter(n);
    const int primer = TextAEnter(parFormaPago.mid(2, 3));
    int interval = TextAEnter(parFormaPago.mid(5, 2));
    if (interval <= 12)
        interval *= 30;

    QString resultat;
    if (nombre > 3) {
        resultat = n + QLatin1Char(' ') + idioma.LlegeixText(TextNombreTerminis + p) + QLatin1Char(' ')
                   + QString::number(primer);
    } else {
        resultat = QString::number(primer);
        for (int k = 2; k <= nombre; ++k)
            resultat += QLatin1Char('/') + QString::number(primer + interval * (k - 1));
    }
    if (!resultat.trimmed().isEmpty())
        resultat += QLatin1Char(' ') + idioma.LlegeixText(TextDies);
    return resultat;
}
