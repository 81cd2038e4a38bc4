// The consumption tools on every engine: the list the document search shows, the numbers the
// quick entry proposes, and its lines written as rows (lots spread oldest first, a document
// refused while closed or locked, numbers taken by another workstation tried again, the
// document's user-defined fields on the new rows), and the price under the section's factor.
#include "EmpresaProva.h"
#include "KD.Consums.EntradaRapida.h"
#include "KD.Consums.Linies.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

using empresaprova::AltraEstacio;
using empresaprova::EmpresaProva;

namespace {

// Builds the exact amounts the tests compare with ==, so expected values stay readable as plain
// numbers.
Money M(double v) { return Money::fromDouble(v); }

TEST(ConsumsRepartiment, LotsGiveOldestFirstAndTheRestGoesWithoutLot)
{
    const QDate d(2026, 1, 1);
    // The lots come already in date order, with an empty and a negative one in front. Both must be
    // passed over without ending the walk: 10 takes 4 from L4 and 3 from L3, and the last 3 become
    // a row with a blank lot.
    const QList<tKDPartidaConsum> lots{{U("L0"), d, M(0)}, {U("LN"), d, M(-2)}, {U("L4"), d.addDays(1), M(4)},
                                       {U("L3"), d.addDays(2), M(3)}};
    const struct {
        const char* nom;
        QList<tKDPartidaConsum> partides;
        double quantitat;
        QList<tKDFilaRapida> files;
    } casos[] = {
        {"10 over 4 and 3", lots, 10, {{U("L4"), M(4), {}}, {U("L3"), M(3), {}}, {U(""), M(3), {}}}},
        {"covered by the first lot with stock", lots, 3, {{U("L4"), M(3), {}}}},
        {"exactly two lots", lots, 7, {{U("L4"), M(4), {}}, {U("L3"), M(3), {}}}},
        {"no lot with stock", {{U("L0"), d, M(0)}}, 2, {{U(""), M(2), {}}}},
        {"negative to the first lot with stock", lots, -2, {{U("L4"), M(-2), {}}}},
        {"negative with no lot in stock is written without lot", {{U("LN"), d, M(-1)}}, -2, {{U(""), M(-2), {}}}},
    };
    // Whole lists are compared, so the order and the number of rows count too: 7 over 4 and 3 must
    // not add a row of 0, and -2 goes undivided to L4.
    for (const auto& c : casos)
        EXPECT_EQ(RepartiexPartides(c.partides, M(c.quantitat)), c.files) << c.nom;
}

TEST(ConsumsDescripcio, AnUnderscoreMarksWhereTheUserCompletesTheDescription)
{
    // The window's cell: every "_" out, the caret where the first one was (not one place after it).
    const struct {
        const char* text;
        // Text without marks and the caret counted from 0, or -1 when there is no mark. "TABLA _X_
        // CM" loses both marks and the caret lands at 6, in front of the X.
        tKDDescripcioAEditar cella;
        // Here the first mark becomes a blank and later ones stay, so "TABLA _X_ CM" gives "TABLA
        // X_ CM". Trailing blanks can be cut after the position is taken: "RESTO _   " gives
        // "RESTO" with position 6, past its five characters, so the position is not always a valid
        // index into the text. The flag is false when the mark is the last character.
        tKDDescripcioRapida rapida;
    } casos[] = {
        {"CAJA DE _ UNIDADES", {U("CAJA DE  UNIDADES"), 8}, {U("CAJA DE   UNIDADES"), 8, true}},
        {"TABLA _X_ CM", {U("TABLA X CM"), 6}, {U("TABLA  X_ CM"), 6, true}},
        {"_INICIO", {U("INICIO"), 0}, {U(" INICIO"), 0, true}},
        {"PINTURA COLOR _", {U("PINTURA COLOR "), 14}, {U("PINTURA COLOR "), 14, false}},
        {"RESTO _   ", {U("RESTO    "), 6}, {U("RESTO"), 6, true}},
        {"SIN MARCA", {U("SIN MARCA"), -1}, {U("SIN MARCA"), -1, false}},
        {"", {U(""), -1}, {U(""), -1, false}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DescripcioAEditarConsum(U(c.text)), c.cella) << c.text;
        EXPECT_EQ(DescripcioAEditarRapida(U(c.text)), c.rapida) << c.text;
    }
    // Description, blank and measures share the row's 30 characters.
    EXPECT_EQ(LongitudMidesRapida(8), 23);
    EXPECT_EQ(LongitudMidesRapida(0), 31);
    // A description longer than the row leaves 0 for the measures, not a negative length.
    EXPECT_EQ(LongitudMidesRapida(40), 0);
}

// Each test starts from the rows SetUp inserts, builds lines with Linia, writes them with Grava
// and reads the tables back through Enter, Existencies or Valor. Expected stocks and numbers are
// worked out from those starting rows, so changing one there changes the sums in the tests.
class ConsumsEntradaRapida : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the inserts would run with no company database ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The accounts below are inserted with salesman 0, whose warehouse one of the tests also
        // changes.
        CreaVenedorZero();
        Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
        for (int c : {0, 5, 6})
            Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (:n,'OBRADOR',0)"), {{U("n"), c}});
        // The stock of 500 is the base for the later checks, such as 495 and 375. The cost is
        // written as text and must read back as 1.5.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES ('HARINA','HARINA','01A',0,500,'1.5')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES ('SAL','SAL','01A',0,10,0)"));
    }
    // The second argument is the account's own document number, stored in L_NUM_ALB. The internal
    // number, L_NUM_DOC, is given while writing and comes back through Grava.
    tKDLiniaRapida Linia(qint64 compte, qint64 numero, double quantitat, const char* codi = "HARINA")
    {
        tKDLiniaRapida l;
        l.Data = QDate(2026, 3, 10);
        l.Codi = U(codi);
        l.Descripcio = U("HARINA FINA");
        l.Compte = compte;
        l.Numero = numero;
        l.Quantitat = M(quantitat);
        l.Preu = M(1.5);
        l.Seccio = 0;
        l.Usuari = U("X");
        return l;
    }
    // Only Error fails here, with its message. Refusals such as Tancat, Bloquejat or Ocupat are
    // returned for the test to compare. Lots are not spread unless tracabilitat is passed as true.
    tKDResultatRapida Grava(const tKDLiniaRapida& l, qint64* numDoc = nullptr, bool tracabilitat = false, int intents = 5)
    {
        tKDOpcionsRapida o;
        o.Tracabilitat = tracabilitat;
        o.Intents = intents;
        QString error;
        const tKDResultatRapida r = GravaLiniaRapida(Empresa(), l, o, &error, numDoc);
        EXPECT_TRUE(r != tKDResultatRapida::Error) << error.toStdString();
        return r;
    }
    // A number may arrive as Money or as a plain integer, depending on the query. Money is brought
    // back to whole units by integer division, so decimals are dropped; use this for counts and
    // whole numbers only.
    qint64 Enter(const QString& sql, const QVariantMap& p = {})
    {
        const QVariant v = Valor(sql, p);
        return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().units() / Money::Scale : v.toLongLong();
    }
    double Existencies(const char* codi = "HARINA")
    {
        return Valor(U("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO=:c"), {{U("c"), U(codi)}}).value<Money>().toDouble();
    }
};

TEST_P(ConsumsEntradaRapida, LinesOfOneDocumentShareItsNumberAndTheStockFalls)
{
    // Another account's document holds internal number 7.
    Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
              "L_ST_STOCK,L_TIPO_IVA) VALUES ('C4','A',7,1,3,6,NULL,'NOTA',0,0,0)"));
    EXPECT_EQ(ProposaNumeroConsum(Empresa(), 5), 1);  // the account's first, as FIN and an empty field give it
    // Proposals are counted per account: the row above gave account 6 number 3, so it gets 4,
    // while account 5 still starts at 1.
    EXPECT_EQ(ProposaNumeroConsum(Empresa(), 6), 4);
    qint64 a = 0, b = 0;
    ASSERT_EQ(Grava(Linia(5, 1, 2), &a), tKDResultatRapida::Gravada);
    ASSERT_EQ(Grava(Linia(5, 1, 3), &b), tKDResultatRapida::Gravada);
    // The internal number runs across accounts, so 7 is followed by 8. The second line finds
    // account 5's document 1 and joins it instead of taking 9.
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(Enter(U("SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=8")), 2);
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=8 AND L_ST_STOCK=1 AND "
                      "L_TIPO_IVA=0 AND L_NUM_CLI=5 AND L_NUM_ALB=1")),
              2);
    // 500 - 2 - 3 = 495.
    EXPECT_DOUBLE_EQ(Existencies(), 495);
    EXPECT_EQ(ProposaNumeroConsum(Empresa(), 5), 2);
    // A negative number moves no stock; account 0 keeps its phase, any other writes 0.
    tKDLiniaRapida interna = Linia(0, 4, 1);
    interna.Fase = 3;
    ASSERT_EQ(Grava(interna), tKDResultatRapida::Gravada);
    ASSERT_EQ(Grava(Linia(5, -2, 4)), tKDResultatRapida::Gravada);
    // 495 - 1 = 494: the line of account 0 counts, and the 4 units under number -2 do not.
    EXPECT_DOUBLE_EQ(Existencies(), 494);
    EXPECT_EQ(Enter(U("SELECT L_ST_STOCK FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_ALB=-2")), 0);
    // The phase is stored in L_DTO_GEN.
    EXPECT_EQ(Enter(U("SELECT L_DTO_GEN FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=0")), 3);
    EXPECT_EQ(Enter(U("SELECT L_DTO_GEN FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=8 AND L_LINEA=1")), 0);
    // A hostile description is only a value.
    tKDLiniaRapida h = Linia(6, 9, 1);
    h.Descripcio = U("X'); DELETE FROM KDLIN; --");
    ASSERT_EQ(Grava(h), tKDResultatRapida::Gravada);
    EXPECT_EQ(Valor(U("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=6 AND L_NUM_ALB=9")).toString().trimmed(),
              h.Descripcio);
    // The inserted note, two lines of document 8, the one with a phase, the one numbered -2 and
    // this last one make 6, so the description deleted nothing.
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'")), 6);
}

TEST_P(ConsumsEntradaRapida, LotsAreSpreadInOneTransaction)
{
    // 120 lots of 1 (one of them empty) and 2 lots dated later: 125 asked leaves 4 without lot.
    for (int i = 0; i < 120; ++i)
        Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA',:p,:f,:e)"),
                {{U("p"), U("P%1").arg(i, 3, 10, QChar(u'0'))}, {U("f"), QDate(2026, 1, 1).addDays(i)}, {U("e"), i == 5 ? 0 : 1}});
    qint64 numDoc = 0;
    // P005 is empty, so 119 lots give 1 each and 125 - 119 = 6 units are left for the row without
    // lot.
    ASSERT_EQ(Grava(Linia(5, 1, 125), &numDoc, true), tKDResultatRapida::Gravada);
    // 119 rows with a lot and one without make 120.
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}}), 120);
    EXPECT_EQ(Valor(U("SELECT L_ADIC2 FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND L_LINEA=1"), {{U("n"), numDoc}})
                  .toString()
                  .trimmed(),
              U("P000"));
    // An empty lot must not leave a row of quantity 0.
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_ADIC2='P005'")), 0);
    EXPECT_EQ(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND L_LINEA=120"), {{U("n"), numDoc}})
                  .value<Money>(),
              M(6));
    // The stock falls by the whole quantity asked, the part without lot included: 500 - 125 = 375.
    EXPECT_DOUBLE_EQ(Existencies(), 375);
}

TEST_P(ConsumsEntradaRapida, ClosedOrLockedDocumentsAndTakenNumbersWriteNothing)
{
    qint64 numDoc = 0;
    ASSERT_EQ(Grava(Linia(5, 1, 1), &numDoc), tKDResultatRapida::Gravada);
    // Another workstation is changing the document.
    {
        // Lives only inside these braces, so the closed case below is not met by this lock first
        // and can give Tancat.
        tZ72BDLock altre;
        // The lock has to use the identifier the writer itself asks for, which IdBloqueigConsum
        // makes from the internal number, not from the account's.
        ASSERT_TRUE(altre.Get_Lock(IdBloqueigConsum(numDoc), tZ72BD_Empresa, U("MARTA")));
        EXPECT_EQ(Grava(Linia(5, 1, 1)), tKDResultatRapida::Bloquejat);
    }
    // Closed.
    Executa(U("UPDATE KDLIN SET L_TIPO_IVA=1 WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}});
    // Takes the account and its own document number, unlike the lock.
    EXPECT_TRUE(ConsumTancat(Empresa(), 5, 1));
    EXPECT_EQ(Grava(Linia(5, 1, 1)), tKDResultatRapida::Tancat);
    // Neither refusal left a row behind: only the first line is there.
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'")), 1);
    // A new document whose internal number another workstation is creating takes the next one...
    tZ72BDLock creant;
    // Held until the test ends. Account 5 has no document 2 yet, so writing it needs a new
    // internal number, and the first candidate, numDoc + 1, is taken.
    ASSERT_TRUE(creant.Get_Lock(IdBloqueigConsum(numDoc + 1), tZ72BD_Empresa, U("MARTA")));
    qint64 nou = 0;
    ASSERT_EQ(Grava(Linia(5, 2, 1), &nou), tKDResultatRapida::Gravada);
    EXPECT_EQ(nou, numDoc + 2);
    // ...and gives up after its tries, writing nothing.
    tZ72BDLock creant2;
    // After numDoc + 2 was written the next candidate is numDoc + 3. With a single try allowed the
    // result is Ocupat; the default of 5 would leave tries for later numbers.
    ASSERT_TRUE(creant2.Get_Lock(IdBloqueigConsum(numDoc + 3), tZ72BD_Empresa, U("MARTA")));
    EXPECT_EQ(Grava(Linia(6, 1, 1), nullptr, false, 1), tKDResultatRapida::Ocupat);
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=6")), 0);
}

TEST_P(ConsumsEntradaRapida, SearchListsOneEntryPerDocumentOpenOnesFirst)
{
    // Two documents of account 5 numbered 1, one closed document 2, another account's document.
    const auto fila = [this](int numDoc, int linia, int numero, int client, const char* desc, int tancat, int stock) {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_CODIGO,L_DESCRIP,"
                  "L_CANTIDAD,L_ST_STOCK,L_TIPO_IVA) VALUES ('C4','A',:d,:l,:n,:c,NULL,:t,0,:s,:x)"),
                {{U("d"), numDoc}, {U("l"), linia}, {U("n"), numero}, {U("c"), client}, {U("t"), U(desc)},
                 {U("x"), tancat}, {U("s"), stock}});
    };
    fila(1, 1, 1, 5, "PRIMERO", 0, 0);
    fila(1, 2, 1, 5, "SEGUNDA LINEA", 0, 0);
    fila(2, 1, 1, 5, "OTRO UNO", 0, 1);
    fila(3, 1, 2, 5, "CERRADO", 1, 1);
    fila(4, 1, 1, 6, "AJENO", 0, 1);
    // Each entry is the account's number, the description of the document's first line and the
    // internal number. Two documents may share number 1, and only the internal number tells them
    // apart. Passing true leaves closed documents out.
    EXPECT_EQ(LlistaConsums(Empresa(), 5, true),
              (QList<tKDConsumLlistat>{{1, U("OTRO UNO"), 2}, {1, U("PRIMERO"), 1}}));
    // The stock mark leads the order: documents 2 and 3, inserted with 1, come before document 1,
    // inserted with 0, even though 3 is closed.
    EXPECT_EQ(LlistaConsums(Empresa(), 5, false),
              (QList<tKDConsumLlistat>{{1, U("OTRO UNO"), 2}, {2, U("CERRADO"), 3}, {1, U("PRIMERO"), 1}}));
    // An account without documents gives an empty list.
    EXPECT_TRUE(LlistaConsums(Empresa(), 9, false).isEmpty());
}

TEST_P(ConsumsEntradaRapida, ArticleAndAccountProposals)
{
    // The code is asked for in lower case and must still find SAL.
    const auto a = LlegeixArticleRapida(Empresa(), U("sal"));
    ASSERT_TRUE(a);
    // Cost 0 proposes 0.
    EXPECT_EQ(a->CostMig, Money());
    EXPECT_EQ(LlegeixArticleRapida(Empresa(), U("HARINA"))->CostMig, M(1.5));
    // An unknown article gives an empty result, not an article with blank fields.
    EXPECT_FALSE(LlegeixArticleRapida(Empresa(), U("NO EXISTE")));
    // Account 5 has no warehouse of its own and takes 4 from its salesman; account 6 has 2, which
    // comes before the salesman's.
    Executa(U("UPDATE KDVEN SET V_ALMACEN=4 WHERE V_NUMERO=0"));
    Executa(U("UPDATE KDCLI SET C_ALMACEN=NULL WHERE C_NUMERO=5"));
    Executa(U("UPDATE KDCLI SET C_ALMACEN=2 WHERE C_NUMERO=6"));
    EXPECT_EQ(LlegeixCompteRapida(Empresa(), 5)->Magatzem, 4);
    EXPECT_EQ(LlegeixCompteRapida(Empresa(), 6)->Magatzem, 2);
    EXPECT_FALSE(LlegeixCompteRapida(Empresa(), 77));
}

TEST_P(ConsumsEntradaRapida, TheProposedCostGoesUnderTheSectionsPriceFactor)
{
    // A factor multiplies the average cost (the account is a variable of the formula); none,
    // blank, 0 or a broken formula leave the cost as it is.
    const struct {
        const char* nom;
        std::optional<const char*> factor;  // none: the section has none (NULL)
        double cost;
    } casos[] = {
        {"none", std::nullopt, 2},  {"no factor", "", 2},      {"1.5", "1.5", 3},
        {"1,5 as typed in Spain", "1,5", 3}, {"0", "0", 2},          {"broken", "2*/", 2},
    };
    // Starting at 10 keeps the new sections, from 11 on, apart from section 0, which SetUp has
    // already inserted.
    int n = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        // The counter goes up here, before the section and the article use it, so each case has
        // its own pair, such as section 12 and article ART12. The case without a factor uses
        // section 0 instead.
        const QString codi = U("ART%1").arg(++n);
        if (c.factor)
            Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,S_FOCPUNIT) VALUES (:n,'S',0,:f)"),
                    {{U("n"), n}, {U("f"), U(*c.factor)}});
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM) "
                  "VALUES (:c,'X','01A',:n,0,'2')"),
                {{U("c"), codi}, {U("n"), c.factor ? n : 0}});
        const auto a = LlegeixArticleRapida(Empresa(), codi);
        ASSERT_TRUE(a);
        // The formula comes back as it was written, so "1,5" keeps its comma here, and a NULL
        // factor reads as an empty text.
        EXPECT_EQ(a->FormulaPreu, U(c.factor.value_or("")));
        EXPECT_EQ(CostAmbFactorSeccio(Empresa(), a->Codi, 5, a->CostMig, a->FormulaPreu), M(c.cost));
    }
}

TEST_P(ConsumsEntradaRapida, NewRowsTakeTheDocumentsUserDefinedFieldsAsTheyAreWritten)
{
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    context.RefrescaValorsTaulaINI();
    CarregaCampsExtraTaules(context);
    const int t = context.QuinaTaulaEs(U("KDLIN"));
    // The index is converted to size_t below, where a negative one would turn into a huge
    // position, so the test has to stop here.
    ASSERT_GE(t, 0);
    const QByteArray layout =
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
        "<defcampo><nombre>LOTEX</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x><y>10</y><campo>LOTEX</campo></editor>"
        "</hoja></c_extra>";
    // This has to come before the first write: the statements below use LOTEX as a column of
    // KDLIN.
    const tZ72ResultatCampsExtra r = ImportaCampsExtra(*context.Taules[size_t(t)].cExtraControls, layout, &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    tKDOpcionsRapida o;
    o.CampsExtra = &context;
    // Calls GravaLiniaRapida directly because the fixture's Grava builds its own options, without
    // CampsExtra. It holds the options by reference, so setting Tracabilitat later affects the
    // calls after it.
    const auto grava = [&](const tKDLiniaRapida& l, qint64* numDoc = nullptr) {
        QString error;
        EXPECT_EQ(GravaLiniaRapida(Empresa(), l, o, &error, numDoc), tKDResultatRapida::Gravada) << error.toStdString();
    };
    qint64 numDoc = 0, altre = 0;
    grava(Linia(5, 1, 2), &numDoc);
    // The first row had nothing to copy from, so its value is set by hand; the rows written next
    // must take it from the document.
    Executa(U("UPDATE KDLIN SET LOTEX='AB-12' WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}});
    // Two lines more, one of them over two lots: every new row carries the value at once, as
    // another workstation reads it, with no save of the window between.
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L1',:f,1)"),
            {{U("f"), QDate(2026, 3, 1)}});
    grava(Linia(5, 1, 1));
    o.Tracabilitat = true;
    grava(Linia(5, 1, 3));
    const QString compta = U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND LOTEX='AB-12'");
    // One row from the first write, one from the second and two from the third, where 3 units over
    // a lot of 1 give a row for L1 and one without lot: 4 in all.
    EXPECT_EQ(Enter(compta, {{U("n"), numDoc}}), 4);
    {
        // A second connection does not share the first one's transaction, so finding the 4 rows
        // here shows that the values were saved together with the lines.
        AltraEstacio altra(Empresa());
        dal::Query q(altra.Connexio(), compta);
        q.SetParam(U("n"), numDoc);
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        EXPECT_EQ(q.Value(0).toLongLong(), 4);
    }
    // A new document has no values to take; another document's stay its own.
    grava(Linia(6, 1, 1), &altre);
    EXPECT_NE(altre, numDoc);
    // Still 4: the row of account 6 was written with the same options and took no value from
    // account 5's document.
    EXPECT_EQ(Enter(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND LOTEX='AB-12'")), 4);
}

// The TEST_P bodies run only through an instantiation, which this line gives them for the engines.
// The two plain TEST groups above need no database.
EMPRESA_PROVA_MOTORS(ConsumsEntradaRapida);

}  // namespace
