/*
 * Checks first that the common declaration yields the company tables at the positions their
 * constants promise, which needs no database, and then that a company database created by the
 * fixture holds each of those tables exactly once.
 */
#include "KD.Calc.Schema.h"

#include <gtest/gtest.h>

TEST(CompanySchema, FortyTablesInTheirFixedPositions)
{
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    // Fatal, because the lines below index up to position 39.
    ASSERT_EQ(taules.size(), size_t(NumTaulesEmpresa));
    EXPECT_EQ(taules[0].Nom, "KDBLQ");
    EXPECT_EQ(taules[NumTaulaKDINI].Nom, "KDINI");
    EXPECT_EQ(taules[NumTaulaKDREG].Nom, "KDREG");
    EXPECT_EQ(NumTaulaKDREG, 39);
    EXPECT_EQ(taules[NumTaulaKDINI].DefCamps.Count(), 196);
}

#include "EmpresaProva.h"

using empresaprova::EmpresaProva;

class CompanyDatabase : public EmpresaProva {};

TEST_P(CompanyDatabase, EveryTableIsCreated)
{
    // Both texts take the table name as :N, so the loop serves either engine.
    const QString sql = EsMySQL() ? QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES"
                                                   " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :N")
                                  : QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N");
    for (int i = 0; i < NumTaulesEmpresa; ++i) {
        const QString nom = context.Taules[size_t(i)].Nom;
        EXPECT_EQ(Valor(sql, {{"N", nom}}).toInt(), 1) << nom.toStdString();
    }
}
EMPRESA_PROVA_MOTORS(CompanyDatabase);
