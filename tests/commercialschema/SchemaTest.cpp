#include "KD.Calc.Schema.h"

#include <gtest/gtest.h>

TEST(CompanySchema, FortyTablesInTheirFixedPositions)
{
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    ASSERT_EQ(taules.size(), size_t(NumTaulesEmpresa));
    EXPECT_EQ(taules[0].Nom, "KDBLQ");
    EXPECT_EQ(taules[NumTaulaKDINI].Nom, "KDINI");
    EXPECT_EQ(taules[NumTaulaKDREG].Nom, "KDREG");
    EXPECT_EQ(NumTaulaKDREG, 39);
    EXPECT_EQ(taules[NumTaulaKDINI].DefCamps.Count(), 196);
}
