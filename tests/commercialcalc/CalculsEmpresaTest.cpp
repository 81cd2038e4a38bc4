// The commercial calculations that read a company: its options, VAT bands and special
// departments, line values of stored rows, stock per warehouse and batch, the article lookup
// by each kind of code, the limit expression run as an UPDATE, special articles, month locks
// and quick records. Every case runs on a company created on each engine.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QDate>

using empresaprova::EmpresaProva;

namespace {

// Amounts are written as text with a decimal point, so a literal such as 0.995 reaches Money
// without passing through a double.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Results are compared as text: 30 is expected as "30" and 5.2 as "5.2", so an extra decimal left
// by a missed rounding fails the check.
QString S(Money m) { return MonedaATextAmbPunt(m); }
QVariant V(const char* text) { return QVariant::fromValue(D(text)); }

// Fixture for calculations that take the thread data: Opcions writes the settings, t() hands the
// refreshed context to the function under test. Settings add up within a test, so one set by an
// earlier call stands until a later call changes it.
class CalculsEmpresa : public EmpresaProva {
protected:
    // Sets company settings and reloads the settings cache.
    void Opcions(const QVariantMap& valors)
    {
        // Each key serves both as column name and as parameter name: I_IVA1 becomes
        // I_IVA1=:I_IVA1, and the same map then binds the values. The map must hold at least one
        // entry, or the SET list would be empty.
        QStringList sets;
        for (auto it = valors.begin(); it != valors.end(); ++it)
            sets << it.key() + "=:" + it.key();
        Executa("UPDATE KDINI SET " + sets.join(','), valors);
        // The calculations work from the cached settings, so the refresh has to come after the
        // UPDATE.
        context.RefrescaValorsTaulaINI();
    }
    // The same context that Opcions refreshes; a separate one would not see the settings just
    // written.
    tZ72DadesDeThread* t() { return &context; }
};

TEST_P(CalculsEmpresa, OptionsVatBandsAndSpecialDepartments)
{
    // Lower-case "s" and "m" are deliberate: the flags must be recognised in either case. Bands 1
    // and 3 get the same VAT and surcharge because the special department checks further down
    // depend on that match.
    Opcions({{"I_DEC_PREC", 2}, {"I_IVA1", V("21")}, {"I_IVA2", V("10")}, {"I_IVA3", V("21")}, {"I_RE1", V("5.2")},
             {"I_RE3", V("5.2")}, {"I_DEP_TRA", "2"}, {"I_DEP_EMB", ""}, {"I_DEP_SUP", ""}, {"I_MULTIALM", "s"},
             {"I_DTO_PV3", "m"}, {"I_VEN_CV1", "A"}, {"I_VEN_CV2", "A"}, {"I_COM_CV1", "R"}, {"I_VEN_CV12", ""},
             {"I_PRECLI", "S"}, {"I_NPRECLI", 900}});
    EXPECT_TRUE(MultiMagatzemActiu(t()));
    EXPECT_TRUE(PreuVenda3EsMarge(t()));
    EXPECT_FALSE(PreuVenda3EsDescompte(t()));
    // Without thread data the answer is false, as for an option that is off.
    EXPECT_FALSE(MultiMagatzemActiu(nullptr));
    EXPECT_EQ(DonaDecimalsPreu(t()), 2);
    EXPECT_EQ(DonaTipusVariable1(0, t()), topc1_NumMagatzem);
    EXPECT_EQ(DonaTipusVariable2(0, t()), topc2_Cap);  // repeats the first variable
    EXPECT_EQ(DonaTipusVariable1(1, t()), topc1_Cap);  // "R" is for sales only
    EXPECT_TRUE(EsNumeroPreclient(900, t()));
    EXPECT_FALSE(EsNumeroPreclient(899, t()));
    // A repeated letter is not dropped in every case: "A" twice leaves the second variable empty,
    // but "I" twice makes it the multi-currency one.
    Opcions({{"I_VEN_CV1", "I"}, {"I_VEN_CV2", "I"}});
    EXPECT_EQ(DonaTipusVariable2(0, t()), topc2_Multidivisa);
    // The combined variable takes precedence: with "@" in I_VEN_CV12 the first variable reads as
    // none, although I_VEN_CV1 still holds "I".
    Opcions({{"I_VEN_CV12", "@"}});
    EXPECT_EQ(DonaTipusVariables12(0, t()), topc12_FormulesCalcul);
    EXPECT_TRUE(VariablesCombinadesPerFormula(0, t()));
    EXPECT_EQ(DonaTipusVariable1(0, t()), topc1_Cap);

    // VAT with the company's bands and price decimals.
    const tKDPercentatgesIVA cap{};
    // The percentages passed in are all zero, so the 21 % applied here comes from the company's
    // band 1.
    EXPECT_EQ(S(AfegeixIva(1, cap, t(), D("10"))), "12.1");
    // Rounding comes once, after the VAT: 0.995 x 1.10 = 1.0945, giving 1.09. Rounding the price
    // to 1.00 first would give 1.10.
    EXPECT_EQ(S(AfegeixIva(2, cap, t(), D("0.995"))), "1.09");
    // Type 4 adds no VAT but still rounds to the price decimals, with the half going up: 1.005
    // becomes 1.01.
    EXPECT_EQ(S(AfegeixIva(4, cap, t(), D("1.005"))), "1.01");
    // 100 / 1.21 = 82.6446, rounded to 82.64.
    EXPECT_EQ(S(TreuIvaEmpresa(1, 2, t(), D("100"))), "82.64");
    // The setting is not a plain count of decimals: 5 rounds 1.23456 to three (1.235), while 4
    // rounds it to four (1.2346).
    Opcions({{"I_DEC_PREC", 5}});
    EXPECT_EQ(S(AfegeixIva(0, cap, t(), D("1.23456"))), "1.235");
    Opcions({{"I_DEC_PREC", 4}});
    EXPECT_EQ(S(AfegeixIva(0, cap, t(), D("1.23456"))), "1.2346");
    EXPECT_EQ(S(CalculaImportIvaLinia(2, "A", t(), D("50"))), "5");
    EXPECT_EQ(S(CalculaImportRecarrecLinia(1, "R", "A", D("100"), t(), "C")), "5.2");
    // 107.98 at 5.2 % is 5.61496: rounded once to 5.61, not through 5.6150 to 5.62.
    EXPECT_EQ(S(CalculaImportRecarrecLinia(1, "R", "A", D("107.98"), t(), "C")), "5.61");
    // Negative amounts, as on a return, round as the mirror image of positive ones.
    EXPECT_EQ(S(CalculaImportRecarrecLinia(1, "R", "A", D("-107.98"), t(), "C")), "-5.61");

    // Band 3 copies band 1 and transport is department 2.
    EXPECT_TRUE(EsDepartamentEspecial(203, 3, t()));
    EXPECT_FALSE(EsDepartamentEspecial(203, 1, t()));
    EXPECT_FALSE(EsDepartamentEspecial(303, 3, t()));
    // At 4 % band 3 no longer copies band 1 (21 %), and the transport department stops being
    // special.
    Opcions({{"I_IVA3", V("4")}});
    EXPECT_FALSE(EsDepartamentEspecial(203, 3, t()));
    // A disbursements department with an empty third band.
    Opcions({{"I_DEP_SUP", "3"}, {"I_IVA3", V("0")}, {"I_RE3", V("0")}});
    EXPECT_TRUE(EsDepartamentEspecial(399, 3, t()));

    // Closing the company: every getter answers as without one.
    context.TancaBDEmpresa();
    EXPECT_FALSE(MultiMagatzemActiu(t()));
    // Band 1 would add 21 %; with no company the price comes back as it was given.
    EXPECT_EQ(S(AfegeixIva(1, cap, t(), D("10.1235"))), "10.1235");
}

TEST_P(CalculsEmpresa, LineValuesOfStoredRows)
{
    // Band 3 equals band 1 and transport is department 2, the condition the transport row below
    // needs to count as special.
    Opcions({{"I_DEC_PREC", 2}, {"I_IVA1", V("10")}, {"I_IVA_INC", "S"}, {"I_IVA3", V("10")}, {"I_DEP_TRA", "2"}});
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (100)");
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (203)");
    // The average cost of 2 is what commission kind 3 subtracts.
    Executa("INSERT INTO KDART (A_CODIGO,A_SECCION,A_MAR_PV3,A_P_C_PROM) VALUES ('A1',100,1,2)");
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_CANTIDAD,L_P_UNIT,"
            "L_DTO,L_DTO_GEN,L_TIPO_IVA,L_SECCION) VALUES ('C4','_',1,1,:F,0,'A1',3,10,12.75,10,1,100)",
            {{"F", QDate(2026, 3, 15)}});
    // The line functions read their fields by name from the row, so the article's columns have to
    // be in the same result.
    dal::Query q(Empresa(), "SELECT L.*, A.A_MAR_PV3, A.A_SECCION, A.A_P_C_PROM FROM KDLIN L "
                            "LEFT JOIN KDART A ON A.A_CODIGO=L.L_CODIGO");
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    // The wrapper reads from the query it points at, so q stays open on this row until the last
    // check that uses fila.
    const tKDFilaQuery fila(&q);
    // A ticket row of price column 2 adds VAT (11.00); the stored 12.75 % acts as 12 %.
    EXPECT_EQ(S(DonaImportLinia(fila, false, t(), 2)), "29.04");
    EXPECT_EQ(S(DonaImportLinia(fila, true, t(), 2)), "9.68");
    EXPECT_EQ(S(DonaImportLinia(fila, false, t(), 5)), "26.4");
    // No customer on a C4 row: the general discount is not taken.
    EXPECT_EQ(S(DonaImportLiniaNet(fila, false, t(), 5)), "26.4");
    // Section 100 is not a special department, so nothing of the line counts as special.
    EXPECT_EQ(S(DonaImportLiniaEspecial(fila, false, t(), 5)), "0");
    // Kind 1 takes the gross value, 3 x 10, with neither discount.
    EXPECT_EQ(S(CalculaImportComissio(1, fila, t())), "30");
    EXPECT_EQ(S(CalculaImportComissio(2, fila, t())), "23.76");   // 10 x 0.88 x 0.9 x 3
    EXPECT_EQ(S(CalculaImportComissio(3, fila, t())), "17.76");   // (7.92 - 2) x 3
    // A row without a query has no values and is worth 0.
    EXPECT_EQ(S(DonaImportLinia(tKDFilaQuery(nullptr), false, t(), 2)), "0");
    q.Close();

    // Builds a row in memory from a common base, with the extra values replacing or adding to it.
    // The base is worth 3 x 10 less 10 %, that is 27, and 24.3 after the general discount of 10 %.
    const auto valors = [](QVariantMap extra) {
        QVariantMap v{{"L_CANAL", "C2"}, {"L_SERIE", "A"}, {"L_CODIGO", "A1"}, {"L_CANTIDAD", 3},
                      {"L_P_UNIT", QVariant::fromValue(D("10"))}, {"L_DTO", 10}, {"L_DTO_GEN", 10},
                      {"L_NUM_CLI", 0}, {"L_TIPO_IVA", 1}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        return tKDFilaValors(v);
    };
    EXPECT_EQ(S(DonaImportLiniaNet(valors({}), false, t(), 2)), "24.3");
    // On an MA row the line discount is not applied: 3 x 10 stays 30.
    EXPECT_EQ(S(DonaImportLinia(valors({{"L_CANAL", "MA"}}), false, t(), 2)), "30");
    EXPECT_EQ(S(DonaImportLinia(valors({{"L_CANAL", "P2"}, {"L_SERIE", "_"}}), false, t(), 2)), "27");
    // A row of the transport department keeps its value from the general discount.
    const tKDFilaValors transport = valors({{"L_SECCION", 203}, {"L_TIPO_IVA", 3}});
    EXPECT_EQ(S(DonaImportLiniaNet(transport, false, t(), 2)), "27");
    EXPECT_EQ(S(DonaImportLiniaEspecial(transport, false, t(), 2)), "27");
    // 0.150 x 8 = 1.2, and 10 % more is 1.32.
    EXPECT_EQ(S(CalculaImportComponent(10, t(), D("0.150"), D("8"))), "1.32");
    Opcions({{"I_DEC_PREC", 4}});
    EXPECT_EQ(S(CalculaImportComponent(5, t(), D("0.333"), D("1.1111"))), "0.3884");

    // Withholding of a customer and of an invoice, numbers bound.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RET_IRPF) VALUES (7,15)");
    tKDValorsRetencio r;
    // The number arrives as typed text; the blanks around it must not stop the customer from being
    // found.
    DonaRetencioClient(r, " 7 ", &Empresa());
    EXPECT_EQ(S(r.PercentatgeRetencio), "15");
    // No invoice A-123 was inserted: the percentage comes from customer 7, passed as the last
    // argument, and the withheld amount is 0.
    DonaRetencioFactura(r, "A", "123", &Empresa(), "7");
    EXPECT_EQ(S(r.PercentatgeRetencio), "15");
    EXPECT_EQ(S(r.ImportRetencio), "0");
}

TEST_P(CalculsEmpresa, StockPerWarehouseAndBatchAndLineMovements)
{
    Opcions({{"I_DEC_CANT", 2}, {"I_MULTIALM", "N"}});
    // Three decimals against a setting of two, so the stock read back must be rounded: 100.555
    // gives 100.56.
    Executa("INSERT INTO KDART (A_CODIGO,A_EXISTEN) VALUES ('A1',100.555)");
    Executa("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN) VALUES ('A1',2,30)");
    Executa("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN) VALUES ('A1',3,20)");
    Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_EXISTEN) VALUES ('A1','L1',40)");
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "A1", 0)), "100.56");
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "A1", 2)), "0");  // one warehouse only
    Opcions({{"I_MULTIALM", "S"}});
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "A1", 2)), "30");
    // Warehouse 0 has no row of its own; it holds what the others leave of the article's total:
    // 100.56 - 30 - 20 = 50.56.
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "A1", 0)), "50.56");
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "A1", 9)), "0");
    EXPECT_EQ(S(DonaExistenciesArticle(t(), "NOPE", 0)), "0");
    EXPECT_EQ(S(DonaExistenciesPartida(t(), "A1", "L1")), "40");
    // A blank batch means the stock outside any batch: 100.56 - 40 = 60.56. An unknown batch has
    // 0.
    EXPECT_EQ(S(DonaExistenciesPartida(t(), "A1", " ")), "60.56");
    EXPECT_EQ(S(DonaExistenciesPartida(t(), "A1", "L9")), "0");

    struct Moviment {
        QVariantMap fila;
        int magatzem;
        const char* entrada;
        const char* sortida;
    };
    // On an OS row L_DTO raises the quantity, 10 plus 5 % being 10.5 out. An MA row is a transfer:
    // it enters L_ALMACEN and leaves L_ALMACEN_S, so the warehouse asked for decides the side. A
    // negative OC quantity stays a negative entry and does not turn into an exit.
    const Moviment moviments[] = {
        {{{"L_CANAL", "OS"}, {"L_CANTIDAD", 10}, {"L_DTO", 5}, {"L_ALMACEN", 1}}, -1, "0", "10.5"},
        {{{"L_CANAL", "MA"}, {"L_CANTIDAD", 4}, {"L_ALMACEN", 2}, {"L_ALMACEN_S", 1}}, 2, "4", "0"},
        {{{"L_CANAL", "MA"}, {"L_CANTIDAD", 4}, {"L_ALMACEN", 2}, {"L_ALMACEN_S", 1}}, 1, "0", "4"},
        {{{"L_CANAL", "C2"}, {"L_CANTIDAD", 3}, {"L_ALMACEN", 1}}, -1, "0", "3"},
        {{{"L_CANAL", "P2"}, {"L_CANTIDAD", 3}, {"L_ALMACEN", 1}}, -1, "3", "0"},
        {{{"L_CANAL", "OC"}, {"L_CANTIDAD", -2}, {"L_ALMACEN", 1}}, -1, "-2", "0"},
    };
    for (const Moviment& m : moviments) {
        const tKDFilaValors fila(m.fila);
        EXPECT_EQ(S(DonaQuantitatEntradaMagatzem(fila, m.magatzem, t())), m.entrada) << m.fila.value("L_CANAL").toString().toStdString();
        EXPECT_EQ(S(DonaQuantitatSortidaMagatzem(fila, m.magatzem, t())), m.sortida) << m.fila.value("L_CANAL").toString().toStdString();
    }
    // Channel, then the letter expected with the flag off and on. Only MA depends on the flag (T
    // or R); C9 gives a blank.
    const char* const lletres[][3] = {{"C0", "S", "S"}, {"P1", "P", "P"}, {"C2", "A", "A"}, {"P3", "F", "F"},
                                      {"C5", "B", "B"}, {"OS", "O", "O"}, {"C4", "O", "O"}, {"MA", "T", "R"},
                                      {"C@", "L", "L"}, {"C9", " ", " "}};
    for (const auto& l : lletres) {
        QString lletra;
        DonaTipusMovimentCanal(l[0], t(), false, lletra);
        EXPECT_EQ(lletra, l[1]) << l[0];
        DonaTipusMovimentCanal(l[0], t(), true, lletra);
        EXPECT_EQ(lletra, l[2]) << l[0];
    }
}

TEST_P(CalculsEmpresa, ArticleFoundByEachKindOfCode)
{
    // The additional, manufacturing and special price codes are searched only while their options
    // are on; the last check of this test turns one off.
    Opcions({{"I_COD_ADI", "S"}, {"I_NUM_FAB", "S"}, {"I_PREC_ESP", "S"}});
    Executa("INSERT INTO KDPRO (P_NUMERO) VALUES (4)");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_REF_PROV) VALUES ('ART13CHARSXYZ','por codigo','ref-abc')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_REF_PROV) VALUES ('B2','por referencia','REF14CHARS-XYZ')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('C3','adicional')");
    Executa("INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES ('C3','8412345678905')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('D4','fabricacion')");
    Executa("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('D4','NF-0001')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('E5','especial')");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_PRO,Q_REF_PROV) VALUES ('E5',4,'prov-e5')");
    // The expected order tells which search found the article: 1 its own code, 2 its reference, 3
    // an additional code, 4 a manufacturing number, 5 the supplier's reference.
    struct Cas {
        const char* codi;
        QVariant proveidor;
        const char* article;    // empty: nothing found
        const char* referencia;
        int ordre;
    };
    const Cas casos[] = {
        {"ART13CHARSXYZ", {}, "ART13CHARSXYZ", "ref-abc", 1},
        {"REF-ABC", {}, "ART13CHARSXYZ", "ref-abc", 2},         // lower-case reference, typed upper
        {"ref14chars-xyz", {}, "B2", "REF14CHARS-XYZ", 2},     // 14 characters: only as a reference
        {"8412345678905", {}, "C3", "", 3},
        {"nf-0001", {}, "D4", "", 4},
        {"PROV-E5", 4, "E5", "prov-e5", 5},
        {"PROV-E5", -4, "E5", "prov-e5", 5},                   // the sign is dropped
        {"PROV-E5", {}, "", "", 0},                            // no supplier given
        {"PROV-E5", 5, "", "", 0},                             // another supplier
        {"REF17CHARACTERS-X", {}, "", "", 0},                  // longer than 16: nothing
        {"x' OR '1'='1", {}, "", "", 0},                       // bound, never part of the text
    };
    for (const Cas& c : casos) {
        // New for each case, so that an article found by the previous one cannot pass for a result
        // of this one.
        QString referencia;
        tZ72Opcions fila;
        BuscaArticlePerCodi(c.codi, c.proveidor, referencia, fila, t());
        EXPECT_EQ(fila.fBuscaValorOpcio("A_CODIGO").toString().trimmed(), c.article) << c.codi;
        EXPECT_EQ(referencia.trimmed(), c.referencia) << c.codi;
        // With nothing found there is no order to compare.
        if (c.ordre) {
            EXPECT_EQ(fila.fBuscaValorOpcio("XX_ORDEN_").toInt(), c.ordre) << c.codi;
        }
    }
    // Without additional codes the same code is not looked up there.
    Opcions({{"I_COD_ADI", "N"}});
    QString referencia;
    tZ72Opcions fila;
    BuscaArticlePerCodi("8412345678905", {}, referencia, fila, t());
    EXPECT_EQ(fila.Count(), 0);
}

TEST_P(CalculsEmpresa, LimitExpressionKeepsTheColumnInRangeAtBothEnds)
{
    // Rows 1 and 2 start within a unit or so of each end of the range, so that the change
    // overshoots it; row 3 stays in the middle and must get the plain sum.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO) VALUES (1,9999999999.00)");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO) VALUES (2,-999999999.00)");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO) VALUES (3,10)");
    QString mes, menys;
    DonaCondicioLimitsCamp(NumTaulaKDCLI, "C_RIESGO", mes, D("125.5"));
    DonaCondicioLimitsCamp(NumTaulaKDCLI, "C_RIESGO", menys, D("-30"));
    // The variables are named after the limit they guard: the upper one needs the smaller of two
    // values, the lower one the larger. Firebird and MySQL name these functions differently.
    const QString max = EsFirebird() ? "MINVALUE" : "LEAST";
    const QString min = EsFirebird() ? "MAXVALUE" : "GREATEST";
    // The sign of the amount decides which single limit is written, and a negative amount brings
    // its own minus instead of "+-30".
    EXPECT_EQ(mes, "C_RIESGO=" + max + "(C_RIESGO+125.5,9999999999.99)");
    EXPECT_EQ(menys, "C_RIESGO=" + min + "(C_RIESGO-30,-999999999.99)");
    // Row 3 is in both updates: 10 + 125.5 - 30 = 105.5. Row 1 would reach 10000000124.50 and row
    // 2 -1000000029.00, and both stop at the limit.
    Executa("UPDATE KDCLI SET " + mes + " WHERE C_NUMERO IN (1,3)");
    Executa("UPDATE KDCLI SET " + menys + " WHERE C_NUMERO IN (2,3)");
    EXPECT_EQ(S(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"))), "9999999999.99");
    EXPECT_EQ(S(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=2"))), "-999999999.99");
    EXPECT_EQ(S(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=3"))), "105.5");

    QString llista;
    DonaLlistaCampsSenseClau(t(), NumTaulaKDAPE, llista);
    // Split into names first, so that only a column called exactly Q_ID counts.
    EXPECT_FALSE(llista.split(',').contains("Q_ID"));
    EXPECT_TRUE(llista.startsWith("Q_CODIGO,"));
}

TEST_P(CalculsEmpresa, SpecialArticlesMonthLocksAndQuickRecords)
{
    Opcions({{"I_AZUCAR", "S"}, {"I_S_CARNIC", "S"}, {"I_EJERCIC", 2026}, {"I_BLOQ_M3", "S"}});
    CreaArticlesEspecials(t());
    CreaArticlesEspecials(t());  // already there: nothing changes
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO IN ('IBEE','CER') AND A_UBICACIO='00000'").toInt(), 2);
    // The lock holds for month 3 of the year in I_EJERCIC: the last day of March 2026 is inside,
    // the next day is not, and March of 2025 stays open.
    EXPECT_TRUE(MesBloquejat(QDate(2026, 3, 31), t()));
    EXPECT_FALSE(MesBloquejat(QDate(2026, 4, 1), t()));
    EXPECT_FALSE(MesBloquejat(QDate(2025, 3, 1), t()));
}

TEST_P(CalculsEmpresa, SpecialArticlesFollowTheirOptions)
{
    struct Cas {
        const char* opcio;
        const char* codi;
    } casos[] = {{"I_AZUCAR", "IBEE"}, {"I_S_CARNIC", "CER"}, {"I_CANONDIG", "CANON_DIG"}};
    for (const Cas& c : casos) {
        // Starts from an empty article table, so the count of 1 below proves that this option
        // creates its own article and no other.
        Executa("DELETE FROM KDART");
        // All three go off first because settings persist between rounds: the previous round's
        // option would otherwise still create its article.
        Opcions({{"I_AZUCAR", "N"}, {"I_S_CARNIC", "N"}, {"I_CANONDIG", "N"}});
        Opcions({{c.opcio, "S"}});
        CreaArticlesEspecials(t());
        CreaArticlesEspecials(t());
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 1) << c.opcio;
        EXPECT_EQ(Valor("SELECT A_UBICACIO FROM KDART WHERE A_CODIGO=:c", {{"c", c.codi}}).toString(), "00000")
            << c.opcio;
    }
    // With every option off, the call must create nothing.
    Opcions({{"I_AZUCAR", "N"}, {"I_S_CARNIC", "N"}, {"I_CANONDIG", "N"}});
    Executa("DELETE FROM KDART");
    CreaArticlesEspecials(t());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 0);
}

TEST_P(CalculsEmpresa, QuickRecords)
{
    // The rows every company made by the program has, and new records point at.
    CreaVenedorZero();
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (0)");

    EXPECT_TRUE(AfegeixClientRapid(NumTaulaKDCLI, "12", "", nullptr));
    // A repeated key is reported by the return value, not by an exception.
    EXPECT_FALSE(AfegeixClientRapid(NumTaulaKDCLI, "12", "", nullptr));  // the key is taken
    EXPECT_EQ(Valor("SELECT C_CL_IVA FROM KDCLI WHERE C_NUMERO=12").toString(), "D");
    EXPECT_TRUE(AfegeixArticleRapid(NumTaulaKDART, "Q1", "", "", nullptr));
    // A restaurant's new article starts at the hospitality rate (type 2); another product's at the
    // general rate.
    EXPECT_EQ(Valor("SELECT A_TIPO_IVA FROM KDART WHERE A_CODIGO='Q1'").toInt(), 2);
    // The product code is global state, so it is kept here and put back at the end. The checks
    // between are EXPECTs, which let the test go on after a failure, so the value is restored then
    // too.
    const QString producte = glob->Programa2B();
    glob->SetPrograma2B(QStringLiteral("KD"));
    EXPECT_TRUE(AfegeixArticleRapid(NumTaulaKDART, "Q2", "", "", nullptr));
    EXPECT_EQ(Valor("SELECT A_TIPO_IVA FROM KDART WHERE A_CODIGO='Q2'").toInt(), 1);
    glob->SetPrograma2B(producte);
}

TEST_P(CalculsEmpresa, AccountingDatabaseThatDoesNotExistStaysClosed)
{
    // A failed opening is told by the return value and must leave the caller's connection closed.
    dal::Connection comptabilitat;
    EXPECT_FALSE(ObreBDComptabilitat(QString(), "2026", comptabilitat));
    EXPECT_FALSE(comptabilitat.Connected());
}

}  // namespace

// TEST_P only defines the cases; they run for the engines this instantiates them with.
EMPRESA_PROVA_MOTORS(CalculsEmpresa);
