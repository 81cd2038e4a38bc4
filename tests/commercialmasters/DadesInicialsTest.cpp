// The rules of the initial company data and of the payment means codes, on the shipped
// activity lists.
#include "KD.Mestres.DadesInicials.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(DadesInicials, ActivityKeyGroupAndHeading)
{
    testsupport::TempInstallRoot root;
    const QDir shipped(testsupport::DataFile(QStringLiteral("data/install")));
    // The lookups need the activity list in the install folder, so the shipped file is copied into
    // a temporary one first.
    ASSERT_TRUE(QFile::copy(shipped.filePath("Z72IAE.xls"), root.file("Z72IAE.xls")));

    struct Clau {
        const char* clau;
        bool valida;
        const char* grup;
    };
    // An empty or blank key is valid but has no group. An invalid key gives an empty description
    // too, so the description alone cannot tell the two apart.
    const Clau claus[] = {
        {"", true, ""},
        {" ", true, ""},
        {"1", true, "Actividades Empresariales sujetas al I.A.E."},
        {"3", true, "Arrendadores de Locales de Negocio"},
        {"6", true, "Otras Actividades no sujetas al I.A.E"},
        {"7", false, ""},
        {"0", false, ""},
        {"A", false, ""},
    };
    for (const Clau& c : claus) {
        EXPECT_EQ(ClauActivitatValida(c.clau), c.valida) << c.clau;
        EXPECT_EQ(DescripcioGrupIAE(c.clau), QString::fromUtf8(c.grup)) << c.clau;
    }

    struct Epigraf {
        const char* clau;
        const char* epigraf;
        const char* descripcio;
    };
    // A heading is looked up within its key: 731 is found under key 2 and gives nothing with an
    // empty key. An unknown heading gives an empty text.
    const Epigraf epigrafs[] = {
        {"1", "671.1", "Restaurantes de cinco tenedores"},
        {"2", "73", "Procuradores de los Tribunales"},  // a shared prefix: the last of them
        {"2", "731", "Abogados"},
        {"1", "", ""},
        {"", "731", ""},
        {"2", "999", ""},
    };
    for (const Epigraf& e : epigrafs)
        EXPECT_EQ(DescripcioEpigrafIAE(e.clau, e.epigraf), QString::fromUtf8(e.descripcio)) << e.clau << " " << e.epigraf;
}

TEST(DadesInicials, FiscalYear)
{
    // 1900 is the first year accepted, and surrounding blanks are ignored.
    for (const char* any : {"1900", "2026", " 2026 "})
        EXPECT_TRUE(ExerciciValid(any)) << any;
    for (const char* any : {"1899", "", "20x6", "-2026"})
        EXPECT_FALSE(ExerciciValid(any)) << any;
}

TEST(MitjansCobrament, BuiltInCodesAndCharacters)
{
    // Case and surrounding blanks do not count, but the rest must be exactly the two letters.
    for (const char* codi : {"RR", "rr", " PE ", "pE"})
        EXPECT_TRUE(EsMitjaCobramentIntern(codi)) << codi;
    for (const char* codi : {"EF", "R", "", "RRR"})
        EXPECT_FALSE(EsMitjaCobramentIntern(codi)) << codi;
    // The currency sign U+00A4 is accepted, while the euro sign U+20AC below is not. Digits are
    // refused too.
    for (QChar c : {QChar(u'A'), QChar(u'z'), QChar(u' '), QChar(u','), QChar(u'.'), QChar(u'/'), QChar(u'$'),
                    QChar(0xA4), QChar(u':')})
        EXPECT_TRUE(CaracterValidCodiMitja(c)) << int(c.unicode());
    for (QChar c : {QChar(u'-'), QChar(u'0'), QChar(u'9'), QChar(u'\t'), QChar(0x20AC)})
        EXPECT_FALSE(CaracterValidCodiMitja(c)) << int(c.unicode());
}

}  // namespace
