/*
 * Decides whether a typed text can serve as an identifier of an article and completes the check
 * digit of a barcode; the clash test ignores outer blanks, case and accents.
 */
#include "KD.Operacions.MantenimentART.Codis.h"

#include "KD.Defs.Articles.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

constexpr int kTextCodiDuplicat = 33114;
constexpr int kTextTitolArticles = 33000;

QString Normalitza(const QString& text)
{
    return MajusculesSenseAccents(text.trimmed());
}

}  // namespace

QString CompletaDigitControlEAN(const QString& parCodi)
{
    const QString t = parCodi.trimmed();
    if ((t.size() != 8 && t.size() != 13) || !parCodi.endsWith(u'*'))
        return parCodi;
    // Right-aligning gives an EAN-8 its proper weights: in "1234567*" the digits weigh
    // 3,1,3,1,3,1,3, the sum is 60 and the result is "12345670". Without the test for remainder 0,
    // 10 - 0 would append two digits.
    const QString alineat = QString(13 - t.size(), u' ') + t;
    int suma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = alineat.at(i);
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : 0;
        suma += (i % 2 == 0) ? digit : 3 * digit;
    }
    const int control = suma % 10 == 0 ? 0 : 10 - suma % 10;
    return t.left(t.size() - 1) + QString::number(control);
}

bool CodiArticleDuplicat(const QString& parCodiTeclejat, const QString& parArticle, const QString& parCamp,
                         bool parMostraMissatges)
{
    if (parCodiTeclejat.trimmed().isEmpty())
        return false;
    const QString teclejat = Normalitza(parCodiTeclejat);
    const QString article = Normalitza(parArticle);
    const QString camp = parCamp.trimmed().toUpper();
    bool duplicat = false;
    // An article's own code clashes when typed as one of its additional codes, not in the other
    // fields.
    if (teclejat == article) {
        duplicat = camp == QLatin1String("D_CODADI");
    } else {
        QString referencia;
        tZ72Opcions fila;
        BuscaArticlePerCodi(parCodiTeclejat.trimmed(), QVariant(), referencia, fila);
        const QString trobat = Normalitza(fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString());
        if (trobat.isEmpty()) {
            duplicat = false;
        } else if (trobat != article) {
            duplicat = true;
        } else {
            // For the same article, its current reference may be retyped as A_REF_PROV but not
            // added as D_CODADI; a text that is not its reference gets the opposite answers.
            const bool esReferencia = Normalitza(fila.fBuscaValorOpcio(QStringLiteral("A_REF_PROV")).toString()) == teclejat;
            if (camp == QLatin1String("A_REF_PROV"))
                duplicat = !esReferencia;
            else if (camp == QLatin1String("D_CODADI"))
                duplicat = esReferencia;
            else
                duplicat = true;
        }
    }
    if (duplicat && parMostraMissatges)
        MostraInformacio(DonaTextIdioma(kTextCodiDuplicat), DonaTextIdioma(kTextTitolArticles));
    return duplicat;
}
