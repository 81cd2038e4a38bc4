// The article's satellite rows, copies, price formulas and stock views on a company of each
// engine: savers that fail half-way keep every stored row, batches keep their posted stock,
// prices from section formulas (and formulas that fail), and the summary and operations of the
// article in the current year and in years back.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Text.h"

namespace {

// Expected values are written as text with a decimal point and compared as text too, so no check
// depends on the separators the user's locale sets.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

// Starts from two articles and sections 3 and 7. A1 has the reference R1; A2 has neither reference
// nor section, which the tests use as the plain case.
class DadesArticle : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base set-up only leaves that function, so it is asked
        // for here; otherwise the inserts would run on a company that was not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (3)");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (7)");
        Executa("INSERT INTO KDART (A_CODIGO,A_REF_PROV) VALUES ('A1','R1')");
        Executa("INSERT INTO KDART (A_CODIGO) VALUES ('A2')");
    }
    // The rows of a statement as "v1|v2" texts.
    QStringList Files(const QString& sql)
    {
        QStringList files;
        dal::Query q(Empresa(), sql);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
        // list cannot do.
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        while (!q.Eof()) {
            QStringList v;
            // Money goes through the decimal-point text, so 2.50 reads "2.5". Other values are
            // trimmed, and a null leaves an empty place between the bars, as in "|3||RP3|2|0|".
            for (const QVariant& x : q.Row())
                v << (x.typeId() == qMetaTypeId<Money>() ? MonedaATextAmbPunt(x.value<Money>()) : x.toString().trimmed());
            files << v.join(u'|');
            q.Next();
        }
        q.Close();
        // Ends the transaction of the read, so the next saver or StartTransaction begins outside
        // one. It would also store pending changes, so the tests call Files only after their own
        // Commit or Rollback.
        Empresa().Commit();
        return files;
    }
};

// For each kind of satellite row: a first save, a save that must fail, a second good save and an
// empty one. The failing save comes between the good ones, so there are stored rows to lose, and
// the later save shows the connection still works after the failure.
TEST_P(DadesArticle, SatelliteSaversReplaceTheRowsOrKeepThemAllWhenARowFails)
{
    // The initialisers follow the declared order (before, after, failing), while the loop runs
    // before, failing, after. The two expected lists are what the select gives after the first and
    // after the last of these saves; the failing one must give the first list again.
    struct Cas {
        tKDSatellit satellit;
        QList<tKDFilaSatellit> abans, despres, fallida;
        const char* select;
        QStringList esperatAbans, esperatDespres;
    };
    const QString llarg(40, u'X');  // longer than every text column here
    // A quantity the column cannot hold: MariaDB refuses a number beyond its precision, Firebird
    // (which keeps such a column in a 64-bit integer) a date.
    const QVariant fora = EsMySQL() ? QVariant(QStringLiteral("99999999999")) : QVariant(QDate(2026, 1, 1));
    // In each failing list the first row is good and only the second is refused, so the save
    // breaks with work already done. Typed amounts use a comma: "2,5" is read back as 2.5.
    const QList<Cas> casos = {
        {tKDSatellit::Barems,
         {{{"B_PV", "1"}, {"B_CANTIDAD", "10"}, {"B_PRECIO", "2,5"}}, {{"B_PV", "2"}, {"B_CANTIDAD", "20"}, {"B_PRECIO", "2"}}},
         {{{"B_PV", "1"}, {"B_CANTIDAD", "5"}, {"B_PRECIO", "3"}}},
         {{{"B_PV", "1"}, {"B_CANTIDAD", "7"}}, {{"B_PV", "1"}, {"B_CANTIDAD", fora}}},
         "SELECT B_PV, B_CANTIDAD, B_PRECIO FROM KDBAR WHERE B_CODIGO='A1' ORDER BY B_CANTIDAD",
         {"1|10|2.5", "2|20|2"}, {"1|5|3"}},
        {tKDSatellit::CodisAddicionals, {{{"D_CODADI", "X1"}}, {{"D_CODADI", "X2"}}}, {{{"D_CODADI", "X3"}}},
         {{{"D_CODADI", "X4"}}, {{"D_CODADI", "X4"}}},  // a duplicate key on the second row
         "SELECT D_CODADI FROM KDARA WHERE D_CODIGO='A1' ORDER BY D_CODADI", {"X1", "X2"}, {"X3"}},
        {tKDSatellit::NumerosFabricacio, {{{"D_NUMFAB", "F1"}}}, {{{"D_NUMFAB", "F2"}}, {{"D_NUMFAB", "F3"}}},
         {{{"D_NUMFAB", "F4"}}, {{"D_NUMFAB", llarg}}},
         "SELECT D_NUMFAB FROM KDNFA WHERE D_CODIGO='A1' ORDER BY D_NUMFAB", {"F1"}, {"F2", "F3"}},
        {tKDSatellit::Partides, {{{"Z_PARTIDA", "L1"}, {"Z_EXISTEN", "4"}}}, {{{"Z_PARTIDA", "L2"}, {"Z_EXISTEN", "1"}}},
         {{{"Z_PARTIDA", "L3"}}, {{"Z_PARTIDA", "L3"}}},
         "SELECT Z_PARTIDA, Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='A1' ORDER BY Z_PARTIDA", {"L1|4"}, {"L2|1"}},
    };
    for (const Cas& c : casos) {
        // Names the table in the failure messages, since every case goes through the same lines.
        SCOPED_TRACE(TaulaSatellit(c.satellit).toStdString());
        QString error;
        ASSERT_TRUE(GravaFilesSatellit(Empresa(), c.satellit, "A1", c.abans, &error)) << error.toStdString();
        EXPECT_EQ(Files(c.select), c.esperatAbans);
        EXPECT_FALSE(GravaFilesSatellit(Empresa(), c.satellit, "A1", c.fallida, &error));
        EXPECT_FALSE(error.isEmpty());
        // The saver has to close its own transaction when it fails; left open, it would take in
        // whatever the next steps write.
        EXPECT_FALSE(Empresa().InTransaction());
        EXPECT_EQ(Files(c.select), c.esperatAbans) << "a failed save keeps every stored row";
        ASSERT_TRUE(GravaFilesSatellit(Empresa(), c.satellit, "A1", c.despres, &error)) << error.toStdString();
        EXPECT_EQ(Files(c.select), c.esperatDespres);
        // The loader is checked by its number of rows only; the contents were compared just above
        // through the select.
        EXPECT_EQ(CarregaFilesSatellit(Empresa(), c.satellit, "A1").size(), c.esperatDespres.size());
        // A grid left with no rows deletes them all.
        ASSERT_TRUE(GravaFilesSatellit(Empresa(), c.satellit, "A1", {}, &error));
        EXPECT_TRUE(Files(c.select).isEmpty());
    }
    QString error;
    // The keys of a row are column names, which cannot be bound as parameters. A key that is no
    // column of the table makes the whole save fail, and the error quotes it.
    EXPECT_FALSE(GravaFilesSatellit(Empresa(), tKDSatellit::Barems, "A1", {{{"B_PV", "1"}, {"B_CODIGO; DROP", "x"}}}, &error));
    EXPECT_TRUE(error.contains("B_CODIGO; DROP"));
}

// The grid may hold an old stock figure, so for a batch already stored the saver ignores the
// grid's Z_EXISTEN and writes the other columns. Only a batch that is new takes its stock from the
// grid.
TEST_P(DadesArticle, ExistingBatchesKeepTheStockTheDatabaseHolds)
{
    Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_EXISTEN,Z_EX_INICI) VALUES ('A1','L1',4,2)");
    // Another workstation posts stock to the batch after the grid was loaded.
    const QList<tKDFilaSatellit> grid = CarregaFilesSatellit(Empresa(), tKDSatellit::Partides, "A1");
    // From here the database says 9 while the loaded grid still says 4.
    Executa("UPDATE KDPAR SET Z_EXISTEN=9 WHERE Z_CODIGO='A1' AND Z_PARTIDA='L1'");
    QList<tKDFilaSatellit> files = grid;
    // Sends the outdated 4 on purpose: the row must still read 9 afterwards, with its opening 2
    // untouched.
    files[0]["Z_EXISTEN"] = "4";
    // A change to another column of the same batch has to arrive, which shows the row is updated
    // and not just skipped. The text is day/month/year, so it is stored as 1 February 2026.
    files[0]["Z_FECHA"] = "01/02/2026";
    // L2 is not in the table, so its 3 and 1 are taken as typed.
    files.append({{"Z_PARTIDA", "L2"}, {"Z_EXISTEN", "3"}, {"Z_EX_INICI", "1"}});
    QString error;
    ASSERT_TRUE(GravaFilesSatellit(Empresa(), tKDSatellit::Partides, "A1", files, &error)) << error.toStdString();
    EXPECT_EQ(Files("SELECT Z_PARTIDA, Z_EXISTEN, Z_EX_INICI FROM KDPAR WHERE Z_CODIGO='A1' ORDER BY Z_PARTIDA"),
              QStringList({"L1|9|2", "L2|3|1"}));
    EXPECT_EQ(Valor("SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='L1'").toDate(), QDate(2026, 2, 1));
}

// The letter of a row decides which column takes its number: C fills Q_NUM_CLI, P fills Q_NUM_PRO
// and G fills Q_GRUPO. The other two stay empty, and Q_SECCION is empty for all three rows.
TEST_P(DadesArticle, SpecialPricesNameExactlyOnePartyAndLoadBackWithTheirKinds)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (12,'CLIENT DOCE')");
    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (3,'PROV TRES')");
    // The name of a group price is read from the section of that number, so section 3 needs one.
    Executa("UPDATE KDSEC SET S_NOMBRE='GRUPO' WHERE S_NUMERO=3");
    const QList<tKDPreuEspecial> files = {
        {"C", "12", "", "", "1,5", "2"}, {"P", "3", "", "RP3", "2", "0"}, {"G", "3", "", "", "3", "5"}};
    QString error;
    // Ordering the select by price (1.5, 2, 3) gives the rows in the order they were typed.
    ASSERT_TRUE(GravaPreusEspecials(Empresa(), "A1", files, &error)) << error.toStdString();
    EXPECT_EQ(Files("SELECT Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO, Q_SECCION FROM KDAPE ORDER BY Q_PRECIO"),
              QStringList({"12||||1.5|2|", "|3||RP3|2|0|", "||3||3|5|"}));
    // The names were left blank when saving and come from the customer, supplier and section rows.
    // The rows saved without a reference come back with the article's R1, while the supplier's row
    // keeps its own RP3.
    const QList<tKDPreuEspecial> llegits = CarregaPreusEspecials(Empresa(), "A1", "R1");
    ASSERT_EQ(llegits.size(), 3);
    QStringList vist;
    for (const tKDPreuEspecial& p : llegits)
        vist << QStringList{p.Tipus, p.Numero, p.Nom, p.RefProv}.join(u'|');
    // Sorted here because the test does not fix the order in which the loader gives the rows.
    vist.sort();
    EXPECT_EQ(vist, QStringList({"C|12|CLIENT DOCE|R1", "G|3|GRUPO|R1", "P|3|PROV TRES|RP3"}));
    // A row of no known kind is refused and the stored rows stay; so does a customer that does
    // not exist (the engine's foreign key).
    EXPECT_FALSE(GravaPreusEspecials(Empresa(), "A1", {{"C", "12", "", "", "1", "0"}, {"X", "1", "", "", "1", "0"}}, &error));
    EXPECT_FALSE(GravaPreusEspecials(Empresa(), "A1", {{"C", "12", "", "", "1", "0"}, {"C", "999", "", "", "1", "0"}}, &error));
    // Both refused lists start with a valid row. Had either replaced the stored prices, even in
    // part, the count would no longer be 3.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='A1'").toInt(), 3);
}

TEST_P(DadesArticle, AdditionalSectionsTakeTheFirstFiveNonBlankRows)
{
    QString error;
    // A blank row leaves no gap: "3", "", "7" fills A_SECA1 and A_SECA2, and the remaining columns
    // are empty.
    ASSERT_TRUE(GravaSeccionsAddicionals(Empresa(), "A1", {"3", "", "7"}, &error)) << error.toStdString();
    EXPECT_EQ(Files("SELECT A_SECA1, A_SECA2, A_SECA3, A_SECA4, A_SECA5 FROM KDART WHERE A_CODIGO='A1'"), QStringList({"3|7|||"}));
    EXPECT_FALSE(GravaSeccionsAddicionals(Empresa(), "A1", {"7", "555"}, &error));  // no section 555
    // The valid 7 came first in the refused list, yet A_SECA1 still holds 3: the five columns
    // change together or not at all.
    EXPECT_EQ(Files("SELECT A_SECA1, A_SECA2 FROM KDART WHERE A_CODIGO='A1'"), QStringList({"3|7"}));
}

// Both savers write KDDMM, with the position in the list plus one as K_LINEA. They differ on
// blanks: the language saver writes no row for one, the paragraph saver keeps those that have text
// after them.
TEST_P(DadesArticle, DescriptionsByLineAndParagraphsNeverCut)
{
    QString error;
    ASSERT_TRUE(GravaDescripcionsIdiomes(Empresa(), "A1", {"", "", "English"}, &error)) << error.toStdString();
    EXPECT_EQ(Files("SELECT K_LINEA, K_DESCRIP FROM KDDMM WHERE K_CODIGO='A1'"), QStringList({"3|English"}));
    EXPECT_EQ(CarregaDescripcions(Empresa(), "A1"), QStringList({"", "", "English"}));

    ASSERT_TRUE(Empresa().StartTransaction());
    ASSERT_TRUE(GravaParagrafsMultilinia(Empresa(), "A1", {"One", "", "Three", " ", "", "  "}, &error)) << error.toStdString();
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Files("SELECT K_LINEA, K_DESCRIP FROM KDDMM WHERE K_CODIGO='A1' ORDER BY K_LINEA"),
              QStringList({"1|One", "2|", "3|Three"}));
    // A paragraph longer than a line holds is refused before anything is deleted.
    ASSERT_TRUE(Empresa().StartTransaction());
    EXPECT_FALSE(GravaParagrafsMultilinia(Empresa(), "A1", {"Short", QString(31, u'y')}, &error));
    Empresa().Rollback();
    // The message has to give the length of the refused paragraph, 31 characters.
    EXPECT_TRUE(error.contains("31")) << error.toStdString();
    EXPECT_EQ(CarregaDescripcions(Empresa(), "A1"), QStringList({"One", "", "Three"}));
}

// A1 is marked as composite and has two recipe lines; A2 appears in KDESC only as a component.
// Copying each of them shows that the recipe and the S mark go with the composite alone.
TEST_P(DadesArticle, CopiesTakeTheDescriptionsAndTheRecipeOfACompositeOnly)
{
    Executa("UPDATE KDART SET A_ESCAND='S' WHERE A_CODIGO='A1'");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM) VALUES ('A1',1,'A2',2)");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM) VALUES ('A1',5,'A2',3)");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A1',2,'Dos')");
    // The quote in the code N'1 checks that the copy passes codes properly to its statements. The
    // article starts with A_ESCAND 'N', so the 'S' found later comes from the copy.
    Executa("INSERT INTO KDART (A_CODIGO,A_ESCAND) VALUES ('N''1','N')");
    Executa("INSERT INTO KDART (A_CODIGO) VALUES ('N2')");
    tKDOpcionsArticle opcions;
    opcions.Multilinia = true;
    QString error;
    // CopiaDadesArticle runs inside the caller's transaction, so both copies are stored by one
    // Commit.
    ASSERT_TRUE(Empresa().StartTransaction());
    ASSERT_TRUE(CopiaDadesArticle(Empresa(), opcions, "A1", "N'1", &error)) << error.toStdString();
    ASSERT_TRUE(CopiaDadesArticle(Empresa(), opcions, "A2", "N2", &error)) << error.toStdString();
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Files("SELECT E_LINEA, E_COD_SIM, E_CANT_SIM FROM KDESC WHERE E_COD_COM='N''1' ORDER BY E_LINEA"),
              QStringList({"1|A2|2", "5|A2|3"}));
    EXPECT_EQ(Valor("SELECT A_ESCAND FROM KDART WHERE A_CODIGO='N''1'").toString(), "S");
    EXPECT_EQ(CarregaDescripcions(Empresa(), "N'1"), QStringList({"", "Dos"}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDESC WHERE E_COD_COM='N2'").toInt(), 0);
}

// A warning depends on the article's rows and, for the optional tables, is asked for through the
// options. A new article gives none, and neither does a code that is not stored.
TEST_P(DadesArticle, WarningsBeforeADelete)
{
    tKDOpcionsArticle tot;
    tot.PreusEspecials = tot.Barems = tot.Partides = tot.CodisAddicionals = tot.MultiMagatzem = true;
    EXPECT_FALSE(AvisosEsborrarArticle(Empresa(), tKDOpcionsArticle(), "A1").AlgunAvis());
    // A_CAJ_EXI alone is enough to raise the stock warning; A_EXISTEN was never set.
    Executa("UPDATE KDART SET A_CAJ_EXI=2 WHERE A_CODIGO='A1'");
    tKDAvisEsborrar a = AvisosEsborrarArticle(Empresa(), tKDOpcionsArticle(), "A1");
    EXPECT_TRUE(a.AlgunAvis() && a.Existencia && !a.PreusEsp && !a.Barems);
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD) VALUES ('A2',1,5)");
    // A warehouse row with stock 0 must not raise the warehouse warning, even with every option
    // on; the KDBAR row does raise its own.
    Executa("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN) VALUES ('A2',1,0)");
    a = AvisosEsborrarArticle(Empresa(), tot, "A2");
    EXPECT_TRUE(a.Barems && !a.Multimagatzem && !a.Existencia && !a.PreusEsp);
    EXPECT_FALSE(AvisosEsborrarArticle(Empresa(), tot, "NONE").AlgunAvis());
}

// The flags of tKDPreusFormula go both ways: on entry they ask for a price, on return they tell
// which were computed. All four are asked for in every case, and PV3, whose formula is never set,
// must come back false.
TEST_P(DadesArticle, PricesFromTheSectionFormulas)
{
    Executa("UPDATE KDINI SET I_DEC_PREC=2, I_IVA1=21");
    // The context holds the settings it read earlier, so it has to reload them before the formulas
    // and the rounding use the new values.
    context.RefrescaValorsTaulaINI();
    struct Cas {
        const char *forPC, *forPV1, *forPV2, *compra;
        const char *pc, *pv1, *pv2;  // null: flag false
    };
    // With a stored purchase price of 3, "5" and "A_P_COMPRA*2" give 5 and 10, not 6.
    // "a_p_compra+1" gives 4, from which A_P_VENTA1*2 makes 8. With I_IVA1 at 21, 10*(1+21/100) is
    // 12.1.
    const Cas casos[] = {
        {"", "A_P_COMPRA*2", "", "3", nullptr, "6", nullptr},
        {"5", "A_P_COMPRA*2", "", "3", "5", "10", nullptr},          // the sale formula sees the computed purchase price
        {"", "a_p_compra+1", "A_P_VENTA1*2", "3", nullptr, "4", "8"}, // any case
        {"1.005", "", "", "3", "1.01", nullptr, nullptr},           // half away from zero to the price decimals
        {"1.0049", "", "", "3", "1", nullptr, nullptr},
        {"10*(1+IVA(1)/100)", "", "", "3", "12.1", nullptr, nullptr},
        {"I_DEC_PREC*2", "", "", "3", "4", nullptr, nullptr},     // a settings column as a variable
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.forPC) + " | " + c.forPV1 + " | " + c.forPV2);
        // Each case overwrites all three formulas, so none is left over from the case before.
        Executa("UPDATE KDSEC SET S_FOR_PC=:A, S_FOR_PV1=:B, S_FOR_PV2=:C WHERE S_NUMERO=3",
                {{"A", QString::fromLatin1(c.forPC)}, {"B", QString::fromLatin1(c.forPV1)}, {"C", QString::fromLatin1(c.forPV2)}});
        Executa("UPDATE KDART SET A_SECCION=3, A_P_COMPRA=:P WHERE A_CODIGO='A1'", {{"P", QVariant::fromValue(D(c.compra))}});
        tKDPreusFormula p;
        p.PC = p.PV1 = p.PV2 = p.PV3 = true;
        QString error;
        ASSERT_TRUE(CalculaPreusFormules(&context, "A1", {}, false, p, &error)) << error.toStdString();
        // An empty formula clears its flag without making the call fail.
        EXPECT_EQ(p.PC, c.pc != nullptr);
        EXPECT_EQ(p.PV1, c.pv1 != nullptr);
        EXPECT_EQ(p.PV2, c.pv2 != nullptr);
        EXPECT_FALSE(p.PV3);
        if (c.pc) {
            EXPECT_EQ(S(p.ResultatPC), c.pc);
        }
        if (c.pv1) {
            EXPECT_EQ(S(p.ResultatPV1), c.pv1);
        }
        if (c.pv2) {
            EXPECT_EQ(S(p.ResultatPV2), c.pv2);
        }
    }
    // Typed values stand in for the stored ones.
    Executa("UPDATE KDSEC SET S_FOR_PC='', S_FOR_PV1='A_P_COMPRA*2', S_FOR_PV2='' WHERE S_NUMERO=3");
    tKDPreusFormula p;
    p.PV1 = true;
    QString error;
    // The map gives the article as typed in the window. Its 7,5 is used instead of the stored 3,
    // so the price is 15 and not 6.
    ASSERT_TRUE(CalculaPreusFormules(&context, "A1", {{"A_CODIGO", "A1"}, {"A_SECCION", "3"}, {"A_P_COMPRA", "7,5"}}, false, p, &error))
        << error.toStdString();
    EXPECT_TRUE(p.PV1);
    EXPECT_EQ(S(p.ResultatPV1), "15");
    // No section, or an article not stored: no formula.
    p = {};
    p.PV1 = true;
    // A2 was never given a section. That is no error: the call succeeds and clears the flag.
    ASSERT_TRUE(CalculaPreusFormules(&context, "A2", {}, false, p, &error));
    EXPECT_FALSE(p.PV1);
    ASSERT_TRUE(CalculaPreusFormules(&context, "NEW", {}, false, p, &error));
    EXPECT_FALSE(p.PV1);
}

// The purchase formula "4" is valid and runs before the failing sale formula. The stored 3 must
// survive all the same, so nothing may be written until every requested formula has worked.
TEST_P(DadesArticle, AFormulaThatFailsIsAnErrorAndNothingIsStored)
{
    Executa("UPDATE KDART SET A_SECCION=3, A_P_COMPRA=3, A_P_VENTA1=9 WHERE A_CODIGO='A1'");
    // One formula is malformed, one gives a text, one gives a condition and one uses an unknown
    // name. The first cannot be read; the others are refused although their form is right.
    for (const char* formula : {"2*/", "'text'", "1=1", "NOSUCHNAME+1"}) {
        SCOPED_TRACE(formula);
        Executa("UPDATE KDSEC SET S_FOR_PC='4', S_FOR_PV1=:F WHERE S_NUMERO=3", {{"F", QString::fromLatin1(formula)}});
        tKDPreusFormula p;
        p.PC = p.PV1 = true;
        QString error;
        EXPECT_FALSE(CalculaPreusFormules(&context, "A1", {}, true, p, &error));
        // The message must let the user find the formula: its column, its section number and its
        // text.
        EXPECT_TRUE(error.contains("S_FOR_PV1") && error.contains("3") && error.contains(formula)) << error.toStdString();
        EXPECT_FALSE(p.PC || p.PV1);
        EXPECT_EQ(Files("SELECT A_P_COMPRA, A_P_VENTA1 FROM KDART WHERE A_CODIGO='A1'"), QStringList({"3|9"}));
    }
}

// Storing writes the new purchase price into A_P_C_PROM too, unless the article has an average
// cost, has stock and has a location that is not just zeros and blanks. Only the first case meets
// all three and keeps its 12; the others get the new 5.
TEST_P(DadesArticle, StoringComputedPricesKeepsTheAverageCostOfStockUnderControl)
{
    Executa("UPDATE KDSEC SET S_FOR_PC='5', S_FOR_PV1='A_P_COMPRA*2' WHERE S_NUMERO=3");
    struct Cas {
        const char *costMitja, *existencies, *ubicacio, *costEsperat;
    };
    const Cas casos[] = {
        {"12", "5", "A1", "12"}, {"12", "5", "00000", "5"}, {"12", "5", "00 00", "5"}, {"12", "0", "A1", "5"}, {"0", "5", "A1", "5"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.costMitja) + " " + c.existencies + " " + c.ubicacio);
        // The previous round stored 5 as the purchase price, so the row is put back to 3 together
        // with the values of the case.
        Executa("UPDATE KDART SET A_SECCION=3, A_P_COMPRA=3, A_P_C_PROM=:M, A_EXISTEN=:E, A_UBICACIO=:U WHERE A_CODIGO='A1'",
                {{"M", QVariant::fromValue(D(c.costMitja))}, {"E", QVariant::fromValue(D(c.existencies))}, {"U", QString::fromLatin1(c.ubicacio)}});
        tKDPreusFormula p;
        p.PC = p.PV1 = p.PV2 = p.PV3 = true;
        QString error;
        ASSERT_TRUE(CalculaPreusFormules(&context, "A1", {}, true, p, &error)) << error.toStdString();
        EXPECT_EQ(Files("SELECT A_P_COMPRA, A_P_VENTA1, A_P_C_PROM FROM KDART WHERE A_CODIGO='A1'"),
                  QStringList({QStringLiteral("5|10|") + c.costEsperat}));
    }
}

// The 29 stock columns of a row: opening stock, entries and exits of month m, regularisation,
// yearly totals and stock.
void PosaStock(dal::Connection& c, const QString& codi, int base)
{
    // Column i gets base + i, so every column of a row differs and a value read from the wrong
    // place shows. With base 100 the first column holds 100 and the last 128.
    QStringList assignacions;
    QVariantMap p{{"C", codi}};
    int i = 0;
    for (const QString& camp : CampsStockArticle()) {
        assignacions << camp + "=:V" + QString::number(i);
        p.insert("V" + QString::number(i), base + i);
        ++i;
    }
    ASSERT_TRUE(c.ExecSQL("UPDATE KDART SET " + assignacions.join(u',') + " WHERE A_CODIGO=:C", p)) << c.LastError().message.toStdString();
}

// Variants are the codes that start with the text before the first blank, followed by a blank. The
// bases are far enough apart for a sum to tell which rows went into it.
TEST_P(DadesArticle, SummaryOfOneArticleOrOfAllItsVariants)
{
    for (const char* codi : {"CAMI S AZUL", "CAMI M ROJO", "CAMI", "CAMIX L", "CA%I S"})
        Executa("INSERT INTO KDART (A_CODIGO) VALUES (:C)", {{"C", QString::fromLatin1(codi)}});
    PosaStock(Empresa(), "CAMI S AZUL", 100);
    PosaStock(Empresa(), "CAMI M ROJO", 1000);
    PosaStock(Empresa(), "CAMI", 10000);
    PosaStock(Empresa(), "CAMIX L", 20000);
    PosaStock(Empresa(), "CA%I S", 30000);
    Empresa().Commit();
    const tKDValorsStock un = ValorsStockArticle(Empresa(), "CAMI S AZUL", false);
    EXPECT_EQ(S(un[0]), "100");
    EXPECT_EQ(S(un[28]), "128");
    // For "CAMI S AZUL" the base is CAMI, and the two variants give 100 + 1000. Column 27 gives
    // 127 + 1027 = 1154.
    const tKDValorsStock tots = ValorsStockArticle(Empresa(), "CAMI S AZUL", true);
    EXPECT_EQ(S(tots[0]), "1100");   // the base alone and CAMIX are not variants
    EXPECT_EQ(S(tots[27]), "1154");
    // Taken as a wildcard, "%" would also match the two CAMI variants and the sum would be 31100.
    EXPECT_EQ(S(ValorsStockArticle(Empresa(), "CA%I", true)[0]), "30000");  // "%" is a character here
    EXPECT_EQ(S(ValorsStockArticle(Empresa(), "NONE", false)[0]), "0");
    // The pattern escapes "_" and "!" with "!", so a query using it must declare "!" as its escape
    // character. The blank before the final "%" is what leaves out the base alone.
    EXPECT_EQ(PatroVariantsArticle("A_B! C"), "A!_B!! %");
}

// Company databases of earlier years beside the fixture's 2026: each holds the tables the
// article's summary and operations read, with one article row and its lines.
class AnysArticle : public DadesArticle {
protected:
    void TearDown() override
    {
        // The company is closed before the earlier years are dropped; the base tear-down comes
        // last.
        if (context.ConnexioEmpresa().Connected())
            context.TancaBDEmpresa();
        for (const char* any : {"2025", "2024"})
            context.EsborraBDEmpresa("KD", any, "0001");
        DadesArticle::TearDown();
    }
    // The number passed as existencies is the base for PosaStock. Each channel gives one line of
    // document 1, of quantity 10 and discount 5, dated 1 March, 2 March and so on of that year.
    void CreaAny(const QString& any, int existencies, const QStringList& canals)
    {
        dal::Connection c;
        CreaEmpresaAny(any, {"KDINI", "KDSEC", "KDPRO", "KDCLI", "KDPCL", "KDART", "KDFAC", "KDLIN"}, c);
        // A failed ASSERT inside CreaEmpresaAny returns only from there, so it is checked before
        // using the connection.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO) VALUES ('A1')"));
        PosaStock(c, "A1", existencies);
        int linia = 0;
        for (const QString& canal : canals)
            ASSERT_TRUE(c.ExecSQL("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO) "
                                  "VALUES (:C,'A',1,:L,'A1',:F,10,5)",
                                  {{"C", canal}, {"L", ++linia}, {"F", QDate(any.toInt(), 3, linia)}}))
                << c.LastError().message.toStdString();
        // The context reads these years through its own connections, which see only committed
        // rows.
        c.Commit();
        c.Close();
    }
    // The rows a statement gives on a connection, as "canal|entrada|sortida".
    QStringList Moviments(dal::Connection& c, const QString& sql)
    {
        QStringList files;
        dal::Query q(c, sql);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString() << "\n" << sql.toStdString();
        while (!q.Eof()) {
            // The transfers statement has no ENTRADA or SALIDA column; asking for the index first
            // gives empty places, as in "MA||".
            auto t = [](const QVariant& v) { return v.typeId() == qMetaTypeId<Money>() ? MonedaATextAmbPunt(v.value<Money>()) : v.toString(); };
            files << QStringList{q.Value("L_CANAL").toString().trimmed(),
                                 q.FieldIndex("ENTRADA") >= 0 ? t(q.Value("ENTRADA")) : QString(),
                                 q.FieldIndex("SALIDA") >= 0 ? t(q.Value("SALIDA")) : QString()}
                         .join(u'|');
            q.Next();
        }
        q.Close();
        c.Commit();
        return files;
    }
};

TEST_P(AnysArticle, SummaryAndOperationsOfTheYearsBack)
{
    Executa("UPDATE KDINI SET I_DEC_CANT=2");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO,L_ALMACEN_S) "
            "VALUES ('MA','A',1,1,'A1',:F,4,0,1)", {{"F", QDate(2026, 2, 1)}});
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO) "
            "VALUES ('OS','A',1,2,'A1',:F,10,5)", {{"F", QDate(2026, 2, 2)}});
    {
        // Without a previous year: zeros, and the current year's database for the grids.
        tKDAnysOperacions anys(&context);
        anys.InicialitzaDadesAnyAnterior("A1");
        EXPECT_FALSE(anys.HiHaAnyAnt());
        EXPECT_EQ(S(ValorsStockArticle(context.ConnexioEmpresaAnterior(), "A1", false)[0]), "0");
        anys.SetNumAnysEnreraOperacions(1);
        EXPECT_EQ(anys.ConnexioAnyMostrat(), &context.ConnexioEmpresa());
    }
    // An OS line's exit is its quantity plus its discount percent; a transfer leaving a
    // warehouse shows only among the transfers.
    EXPECT_EQ(Moviments(Empresa(), SQLOperacionsArticle(&context, "A1")), QStringList({"OS|0|10.5"}));
    EXPECT_EQ(Moviments(Empresa(), SQLTraspassosArticle(&context, "A1")), QStringList({"MA||"}));
    // A code with a quote in it must still give a statement that runs, here with no rows.
    EXPECT_TRUE(Moviments(Empresa(), SQLOperacionsArticle(&context, "O'X")).isEmpty());

    CreaAny("2025", 200, {"C1", "P1"});
    CreaAny("2024", 300, {"C2"});
    context.TancaBDEmpresa();
    // The connection to the previous year is opened along with the company, so the company is
    // closed and opened again once 2025 exists.
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
    ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    tKDAnysOperacions anys(&context);
    anys.InicialitzaDadesAnyAnterior("A1");
    EXPECT_TRUE(anys.HiHaAnyAnt());
    EXPECT_TRUE(anys.HiHaOperacionsAnyAnt());
    EXPECT_EQ(S(ValorsStockArticle(context.ConnexioEmpresaAnterior(), "A1", false)[0]), "200");
    EXPECT_EQ(S(ValorsStockArticle(context.ConnexioEmpresaAnterior(), "A1", false)[28]), "228");

    struct Pas {
        int enrera;
        const char* any;          // database the grids read (null: none can be opened)
        bool hiHaAnyMesAnt;
        QStringList operacions;
    };
    // The steps run in order on one object, and each starts from the connections the previous one
    // left. Lines come latest date first, so P1 of 2 March precedes C1. The discount of 5 does not
    // alter their quantity, unlike on an OS line.
    const Pas passos[] = {
        {0, "2026", false, {"OS|0|10.5"}},
        {1, "2025", true, {"P1|10|0", "C1|0|10"}},  // probes 2024: it exists
        {2, "2024", false, {"C2|0|10"}},            // its own connection; 2023 is missing
        {1, "2025", true, {"P1|10|0", "C1|0|10"}},  // forward: the year left is known to exist
        {2, "2024", false, {"C2|0|10"}},            // back again: 2023 probed again
        {3, nullptr, false, {}},                    // no database for 2023
    };
    for (const Pas& p : passos) {
        SCOPED_TRACE(p.enrera);
        anys.SetNumAnysEnreraOperacions(p.enrera);
        QString error;
        dal::Connection* c = anys.ConnexioAnyMostrat(&error);
        if (!p.any) {
            // A year whose database cannot be opened gives null and an error with the year, not
            // the rows of another year.
            EXPECT_EQ(c, nullptr);
            EXPECT_TRUE(error.contains("2023")) << error.toStdString();
            continue;
        }
        ASSERT_NE(c, nullptr) << error.toStdString();
        // The current and the previous year reuse the context's connections; only from two years
        // back does the object use one of its own.
        if (p.enrera == 0)
            EXPECT_EQ(c, &context.ConnexioEmpresa());
        else if (p.enrera == 1)
            EXPECT_EQ(c, &context.ConnexioEmpresaAnterior());
        else
            EXPECT_EQ(c, &anys.Connexio_ANT());
        EXPECT_EQ(anys.HiHaAnyMesAnt(), p.hiHaAnyMesAnt);
        EXPECT_EQ(Moviments(*c, SQLOperacionsArticle(&context, "A1")), p.operacions);
    }
    // The object's own connections to older years are closed before the tear-down drops those
    // databases.
    anys.Connexio_ANT().Close();
    anys.Connexio_MESANT().Close();
}

}  // namespace

EMPRESA_PROVA_MOTORS(DadesArticle);
// A parameterised suite runs only where it is instantiated itself. Deriving from DadesArticle
// shares the helpers but does not repeat that suite's tests.
EMPRESA_PROVA_MOTORS(AnysArticle);
