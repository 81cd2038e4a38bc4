/*
 * Checks the rules for column definitions without a database, by comparing the text produced for
 * Firebird and MySQL with tables of expected results. The shared functions decide whether a column
 * is NOT NULL, which default it gets and which kind of type it becomes. The engine functions must
 * then write exactly those decisions, so a rule changed for one engine alone makes a case fail.
 */
#include "Z72.Core.DDL.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Core.MySQLDDL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

// The column rules both engines' table scripts share: which columns are NOT NULL and which get a
// default. Each engine writes them in its own words; here both must follow the one rule.
namespace {

TEST(DDLRules, BothEnginesFollowTheSameNotNullAndDefaultRules)
{
    // Two ways of giving no default, VariantNull and an invalid QVariant. Both leave a number
    // without one, but a normal text column turns either into an empty string.
    const QVariant nul = VariantNull();
    const QVariant buit;
    const QVariant cap;  // no default
    // A valid variant holding an empty string, which is a default in its own right and differs
    // from cap, the invalid variant that stands for no default.
    const QVariant textBuit = QVariant(QString());
    // Money counts in ten-thousandths, so 15000 units are 1.5.
    const QVariant euro = QVariant::fromValue(Money::fromUnits(15000));
    const QVariant dia = QVariant(QDate(2019, 3, 1));
    const struct {
        tZ72TipusDada tipus;
        tZ72Constraints c;
        QVariant defecte;
        bool notNull;
        QVariant esperat;
    } casos[] = {
        {tNumeric, tcNormal, QVariant(0), true, QVariant(0)},
        {tNumeric, tcNormal, nul, true, cap},
        {tMoneda, tcNormal, euro, true, euro},
        {tSubcompte, tcNormal, buit, true, cap},
        {tNumeric, tcAdmetNull, QVariant(7), false, QVariant(7)},
        {tNumeric, tcAdmetNull, nul, false, cap},
        {tNumeric, tcPrimarykey, QVariant(3), true, cap},
        {tNumeric, tcPrimaryKeyGenerator, QVariant(3), true, cap},
        {tCaracter, tcNormal, nul, false, textBuit},
        {tCaracter, tcNormal, buit, false, textBuit},
        {tCaracter, tcNormal, QVariant(QStringLiteral("S")), false, QVariant(QStringLiteral("S"))},
        {tCaracter, tcAdmetNull, nul, false, cap},
        {tCaracter, tcPrimarykey, QVariant(QStringLiteral("S")), true, cap},
        {tMemorandum, tcNormal, QVariant(1), false, cap},
        {tMemorandum, tcPrimarykey, nul, false, cap},
        {tData, tcNormal, dia, false, dia},
        {tData, tcPrimarykey, nul, true, cap},
    };
    // All parts of the definition are asked for, since without the default flag there would be no
    // DEFAULT to look for in the text.
    const tZ72DriverTipusDefCamp tot = te_tdc_TipusExcepteDefault | te_tdc_Default | te_tdc_Collate;
    for (const auto& cas : casos) {
        const std::string nom = std::to_string(int(cas.tipus)) + "/" + std::to_string(int(cas.c));
        EXPECT_EQ(EsColumnaNotNull(cas.tipus, cas.c), cas.notNull) << nom;
        const QVariant defecte = DonaDefaultColumna(cas.tipus, cas.c, cas.defecte);
        // Validity is compared first because it carries the decision: a key given 3 as its default
        // must come back invalid, meaning that no DEFAULT is written.
        EXPECT_EQ(defecte.isValid(), cas.esperat.isValid()) << nom;
        if (cas.esperat.isValid()) {
            EXPECT_EQ(defecte, cas.esperat) << nom;
        }

        const QString firebird =
            DonaCadenaDefincioCampFireBird(QStringLiteral("X"), cas.tipus, cas.c, 10, 0, cas.defecte, tot);
        const QString mysql =
            DonaCadenaDefincioCampMySQL(QStringLiteral("X"), cas.tipus, cas.c, 10, 0, cas.defecte, tot);
        EXPECT_EQ(firebird.contains(QStringLiteral(" NOT NULL")), cas.notNull)
            << nom << ": " << firebird.toStdString();
        // MySQL leaves a plain primary key's NOT NULL to the key itself.
        if (cas.c != tcPrimarykey) {
            EXPECT_EQ(mysql.contains(QStringLiteral(" NOT NULL")), cas.notNull) << nom << ": " << mysql.toStdString();
        }
        EXPECT_EQ(firebird.contains(QStringLiteral(" DEFAULT ")), defecte.isValid())
            << nom << ": " << firebird.toStdString();
        EXPECT_EQ(mysql.contains(QStringLiteral(" DEFAULT ")), defecte.isValid()) << nom << ": " << mysql.toStdString();
    }
}

TEST(DDLRules, KindsOfColumnAreChosenAlikeAndBooleansAreRefused)
{
    const tZ72NomsTipusColumna noms = {"C%1", "D%1.%2", "E", "L", "M", "DA", "H", "DH"};
    const struct {
        tZ72TipusDada tipus;
        int longitud;
        // Without decimals the length decides: nine digits always fit a 32-bit integer, whose
        // maximum is 2147483647, while ten may not, so 10 gives "L". tMoneda stays decimal even
        // with 0 decimals, and tSubcompte is "E" with length 12.
        int decimals;
        const char* esperat;
    } casos[] = {
        {tCaracter, 30, 0, "C30"},     {tNumeric, 9, 0, "E"},     {tNumeric, 10, 0, "L"},
        {tNumericPositiu, 6, 2, "D6.2"}, {tMoneda, 12, 0, "D12.0"}, {tSubcompte, 12, 0, "E"},
        {tMemorandum, 0, 0, "M"},      {tData, 8, 0, "DA"},       {tHora, 8, 0, "H"},
        {tDataHora, 8, 0, "DH"},
    };
    for (const auto& cas : casos)
        EXPECT_EQ(DonaTipusColumna(noms, cas.tipus, quint16(cas.longitud), quint8(cas.decimals)),
                  QString::fromLatin1(cas.esperat))
            << cas.esperat;
    EXPECT_THROW(DonaTipusColumna(noms, tBoolea, 1, 0), Exception);
}

}  // namespace

namespace {

TEST(DDLRules, NumberDefaultsAreWrittenExactly)
{
    // Defaults must be written in full, without exponent, so 1e20 becomes a 1 with twenty zeros.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would end in
    // 992. NaN has no SQL number and becomes NULL.
    const struct {
        QVariant valor;
        const char* esperat;
    } casos[] = {
        {QVariant(0.21), "0.21"},
        {QVariant(2.0), "2"},
        {QVariant(-1.5), "-1.5"},
        {QVariant(1e20), "100000000000000000000"},
        {QVariant(std::nan("")), "NULL"},
        {QVariant::fromValue(Money::fromUnits(2100)), "0.21"},
        {QVariant(qint64(9007199254740993LL)), "9007199254740993"},
    };
    for (const auto& cas : casos) {
        EXPECT_EQ(DonaValorConstantCampFireBird(cas.valor), QString::fromLatin1(cas.esperat)) << cas.esperat;
        EXPECT_EQ(DonaValorConstantCampMySQL(cas.valor), QString::fromLatin1(cas.esperat)) << cas.esperat;
    }
}

}  // namespace
