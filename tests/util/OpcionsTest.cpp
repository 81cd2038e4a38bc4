/*
 * Pins down the rules of tZ72Opcions, an ordered list of names and values reached by name or by
 * index. Setting by name ignores case and either updates an entry in place or appends one; setting
 * by index compares no names and can leave gaps or repeats. The tests tell apart three kinds of
 * nothing: empty text, an invalid QVariant and VariantNull.
 */
#include "Z72.Util.Opcions.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(Opcions, NameMatchIgnoresCaseAndKeepsTheFirstSpelling)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio("CODIGO", 1);
    opcions.fPosaValorOpcio("codigo", 2);
    ASSERT_EQ(opcions.Count(), 1);
    EXPECT_EQ(opcions.fGetOpcio(0).Clau, "CODIGO");
    EXPECT_EQ(opcions.fBuscaValorOpcio("Codigo"), QVariant(2));
    EXPECT_TRUE(opcions.ExisteixOpcio("cOdIgO"));
    EXPECT_FALSE(opcions.ExisteixOpcio(" Codigo"));
}

TEST(Opcions, AbsentNameReadsAsEmptyTextNotNull)
{
    tZ72Opcions opcions;
    const QVariant value = opcions.fBuscaValorOpcio("nada");
    EXPECT_EQ(value.metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(value.toString(), "");
    EXPECT_FALSE(EsVariantNull(value));
}

TEST(Opcions, OutOfRangeIndexGivesAnEmptyEntry)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio("a", 1);
    // These are the nearest indexes outside the list on either side. The entry returned holds
    // empty text, unlike an unassigned slot, whose value is invalid.
    for (int index : {-1, opcions.Count()}) {
        const tZ72Opcio opcio = opcions.fGetOpcio(index);
        EXPECT_EQ(opcio.Clau, "");
        EXPECT_EQ(opcio.Valor.metaType(), QMetaType::fromType<QString>());
        EXPECT_EQ(opcio.Valor.toString(), "");
    }
}

TEST(Opcions, SettingPastTheEndGrowsWithUnassignedSlots)
{
    tZ72Opcions opcions;
    // Writing index 5 of an empty list also creates slots 0 to 4, so Count goes from 0 to 6. A
    // negative index, tried below, changes nothing.
    opcions.fSetOpcio(5, tZ72Opcio{"Ultim", "x"});
    ASSERT_EQ(opcions.Count(), 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(opcions.fGetOpcio(i).Clau, "");
        EXPECT_FALSE(opcions.fGetOpcio(i).Valor.isValid());
    }
    EXPECT_EQ(opcions.fGetOpcio(5).Valor, QVariant("x"));
    opcions.fSetOpcio(-1, tZ72Opcio{"No", 1});
    EXPECT_EQ(opcions.Count(), 6);
    opcions.Clear();
    EXPECT_EQ(opcions.Count(), 0);
}

TEST(Opcions, CopiesAreIndependentAndKeepInsertionOrder)
{
    tZ72Opcions source;
    source.fPosaValorOpcio("{ImpresionDirecta}", true);
    source.fPosaValorOpcio("Importe", QVariant::fromValue(Money::fromUnits(12345)));
    source.fPosaValorOpcio("Vacio", VariantNull());
    tZ72Opcions copy = source;
    copy.fPosaValorOpcio("importe", QVariant::fromValue(Money::fromUnits(1)));
    copy.fPosaValorOpcio("Nueva", "n");
    EXPECT_EQ(source.Count(), 3);
    EXPECT_EQ(source.fBuscaValorOpcio("IMPORTE").value<Money>(), Money::fromUnits(12345));
    EXPECT_EQ(copy.fBuscaValorOpcio("IMPORTE").value<Money>(), Money::fromUnits(1));
    EXPECT_TRUE(EsVariantNull(source.fBuscaValorOpcio("vacio")));
    // A stored null is still a valid QVariant, so isValid() can't detect it; EsVariantNull can.
    EXPECT_TRUE(source.fBuscaValorOpcio("vacio").isValid());
    EXPECT_EQ(copy.fGetOpcio(3).Clau, "Nueva");
    EXPECT_EQ(copy.fGetOpcio(0).Clau, "{ImpresionDirecta}");
}

TEST(Opcions, EntriesWrittenByIndexMayRepeatANameAndTheFirstWins)
{
    tZ72Opcions opcions;
    opcions.fSetOpcio(0, tZ72Opcio{"A", 1});
    opcions.fSetOpcio(1, tZ72Opcio{"a", 2});
    // Setting by name stops at the first match, so the entry "a" keeps 2.
    opcions.fPosaValorOpcio("A", 3);
    EXPECT_EQ(opcions.fGetOpcio(0).Valor, QVariant(3));
    EXPECT_EQ(opcions.fGetOpcio(1).Valor, QVariant(2));
}
