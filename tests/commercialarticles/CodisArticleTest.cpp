// Check digits completed for EAN codes typed with "*", and the clashes of a typed code with the
// identifiers of other articles and of the same article, on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "Z72.Util.Hooks.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// The GS1 check digit of a body as python3-stdnum computes it (an independent implementation);
// empty when that module is not installed.
QStringList DigitsStdnum(const QStringList& parCossos)
{
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import sys\nfrom stdnum import ean\nfor l in sys.stdin.read().split():\n"
                                                  "    print(ean.calc_check_digit(l))\n")});
    if (!p.waitForStarted(5000))
        return {};
    p.write(parCossos.join(u'\n').toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(20000);
    if (p.exitCode() != 0)
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(CodisArticle, CheckDigitMatchesAnIndependentImplementationOnRandomBodies)
{
    QRandomGenerator rng(20261214);
    QStringList cossos;
    for (int i = 0; i < 400; ++i) {
        const int llargada = i % 2 == 0 ? 12 : 7;
        QString cos;
        for (int k = 0; k < llargada; ++k)
            cos += QChar(u'0' + char16_t(rng.bounded(10)));
        cossos.append(cos);
    }
    const QStringList esperats = DigitsStdnum(cossos);
    if (esperats.isEmpty())
        GTEST_SKIP() << "python3-stdnum is not installed";
    ASSERT_EQ(esperats.size(), cossos.size());
    for (int i = 0; i < cossos.size(); ++i)
        EXPECT_EQ(CompletaDigitControlEAN(cossos.at(i) + "*"), cossos.at(i) + esperats.at(i)) << cossos.at(i).toStdString();
}

TEST(CodisArticle, OnlyEightOrThirteenCharactersEndingInAStarQualify)
{
    struct Cas {
        const char *codi, *resultat;
    };
    const Cas casos[] = {
        {"400638133393*", "4006381333931"},  // EAN-13
        {"9638507*", "96385074"},            // EAN-8
        {" 9638507* ", " 9638507* "},        // a blank after the star: unchanged
        {"9638507*  ", "9638507*  "},
        {"  9638507*", "96385074"},          // leading blanks are trimmed
        {"40063813339*", "40063813339*"},    // 12 characters
        {"4006381333931", "4006381333931"},  // no star
        {"40063813339A*", "40063813339A0"},  // a letter counts 0 and stays
        {"ABCDEFG*", "ABCDEFG0"},
        {"*", "*"},
        {"", ""},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(CompletaDigitControlEAN(QString::fromLatin1(c.codi)), QString::fromLatin1(c.resultat)) << c.codi;
}

class CodisArticleEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_COD_ADI='S', I_NUM_FAB='S'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDART (A_CODIGO,A_REF_PROV) VALUES ('A1','REFA1')");
        Executa("INSERT INTO KDART (A_CODIGO,A_REF_PROV) VALUES ('B2','REFB2')");
        Executa("INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES ('A1','ADIA1')");
        Executa("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('A1','FABA1')");
    }
};

TEST_P(CodisArticleEmpresa, TypedCodesClashWithOtherArticlesAndOtherIdentifiers)
{
    struct Cas {
        const char *teclejat, *article, *camp;
        bool duplicat;
    };
    const Cas casos[] = {
        {"", "A1", "A_CODIGO", false},
        {"A1", "A1", "A_REF_PROV", false},   // its own code as its reference
        {"a1", "A1", "D_CODADI", true},      // its own code as an additional code
        {"REFA1", "A1", "A_CODIGO", true},   // new code = its own reference
        {"B2", "A1", "A_CODIGO", true},      // another article's code
        {"REFB2", "A1", "A_REF_PROV", true}, // another article's reference
        {"REFA1", "A1", "A_REF_PROV", false},// its reference itself
        {"ADIA1", "A1", "A_REF_PROV", true}, // one of its additional codes
        {"REFA1", "A1", "D_CODADI", true},   // its reference as an additional code
        {"ADIA1", "A1", "D_CODADI", false},  // the additional code itself
        {"FABA1", "A1", "A_CODIGO", true},   // one of its manufacturing numbers
        {"NEW", "A1", "A_CODIGO", false},
        {"ADIA1", "", "A_CODIGO", true},     // a new article
    };
    for (const Cas& c : casos)
        EXPECT_EQ(CodiArticleDuplicat(c.teclejat, c.article, c.camp, false), c.duplicat)
            << c.teclejat << " as " << c.camp << " of " << c.article;
}

TEST_P(CodisArticleEmpresa, AClashShownToTheUserNamesIt)
{
    QStringList vistos;
    SetInformationHandler([&](const QString& text, const QString& titol) { vistos << text << titol; });
    EXPECT_TRUE(CodiArticleDuplicat("B2", "A1", "A_CODIGO", true));
    EXPECT_FALSE(CodiArticleDuplicat("NEW", "A1", "A_CODIGO", true));
    SetInformationHandler(nullptr);
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos.at(0), DonaTextIdioma(33114));
    EXPECT_EQ(vistos.at(1), DonaTextIdioma(33000));
}

}  // namespace

EMPRESA_PROVA_MOTORS(CodisArticleEmpresa);
