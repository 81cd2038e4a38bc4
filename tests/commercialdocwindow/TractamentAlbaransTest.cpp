// The treatment of delivery notes on every engine: merging a customer's notes 12 and 15 into one,
// lines of different prices merged at the quantity-weighted price or kept apart when the price
// decimals cannot keep the amount, a failure half-way leaving every note as it was, and a
// customer's notes passed to a consumption document with L_NUM_DOC moved with L_NUM_ALB; the
// changes by ranges (customer, date, number, consumption) and the merge under a condition, with
// their refusals writing nothing; the check of typed delivery numbers.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Albarans.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <gtest/gtest.h>
#include <functional>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

Money D(double d) { return Money::fromDouble(d); }

class TractamentAlbarans : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'BAR CENTRAL')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (8,'CAFE NORTE')"));
        for (const char* a : {"X", "Y"})
            Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES (:c,:c,1)"), {{U("c"), U(a)}});
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2"));
        context.RefrescaValorsTaulaINI();
    }
    void Linia(const char* canal, const char* serie, int doc, int linia, const char* codi, double quant, double preu,
               const QDate& data = QDate(2026, 3, 10))
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES (:canal,:serie,:doc,:linia,:doc,7,5,0,"
                  "'0100000',2,:data,:data,:codi,'ARTICULO',' ',1,0,:preu,:quant,1,2,1,'X')"),
                {{U("canal"), U(canal)}, {U("serie"), U(serie)}, {U("doc"), doc}, {U("linia"), linia},
                 {U("data"), data}, {U("codi"), U(codi)}, {U("preu"), QVariant::fromValue(D(preu))},
                 {U("quant"), QVariant::fromValue(D(quant))}});
    }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    // Every line, key and values, to compare a failed run with what was there before.
    QString Foto()
    {
        QString t;
        dal::Query q(Empresa(), U("SELECT L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_FECH_DOC,L_DTO_GEN,"
                                  "L_CANTIDAD,L_P_UNIT FROM KDLIN ORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA"));
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next()) {
            for (int i = 0; i < q.FieldCount(); ++i)
                t += (q.Value(i).metaType() == QMetaType::fromType<Money>() ? QString::number(VariantAMoneda(q.Value(i)).toDouble())
                                                     : q.Value(i).toString().trimmed()) +
                     u'|';
            t += u'\n';
        }
        q.Close();
        Empresa().Commit();
        return t;
    }
    // Notes 12 (X, Y) and 15 (X) of customer 7, note 20 of customer 7 in series "_".
    void TresAlbarans()
    {
        Linia("C2", "A", 12, 1, "X", 2, 5, QDate(2026, 3, 12));
        Linia("C2", "A", 12, 2, "Y", 1, 3, QDate(2026, 3, 12));
        Linia("C2", "A", 15, 1, "X", 3, 5, QDate(2026, 3, 5));
        Linia("C2", "_", 20, 1, "X", 1, 5, QDate(2026, 3, 12));
    }
    Money Mo(const QString& sql) { return VariantAMoneda(Valor(sql)); }
};

TEST_P(TractamentAlbarans, MergingNotesPerCustomer)
{
    struct Cas {
        const char* nom;
        double preuX15;         // price of X on note 15 (note 12 has X 2 at 5)
        double quantX15;
        bool diferents;         // AgruparDiferentesPrecios
        int linies;             // lines of the merged note
        double preuX, quantX;   // the first line
    };
    const Cas casos[] = {
        {"same price", 5, 3, false, 2, 5, 5},
        {"different prices kept apart", 10, 3, false, 3, 5, 2},
        {"different prices at the weighted price", 10, 3, true, 2, 8, 5},
        // (2 x 5 + 1 x 5.01) / 3 = 5.0033: two decimals cannot keep the amount.
        {"a price the decimals cannot keep", 5.01, 1, true, 3, 5, 2},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(U("DELETE FROM KDLIN"));
        Linia("C2", "A", 12, 1, "X", 2, 5, QDate(2026, 3, 12));
        Linia("C2", "A", 12, 2, "Y", 1, 3, QDate(2026, 3, 12));
        Linia("C2", "A", 15, 1, "X", c.quantX15, c.preuX15, QDate(2026, 3, 5));
        tKDTractamentAlbarans t(context);
        t.AgruparDiferentesPrecios = c.diferents;
        const tKDResultatTractament r = t.Agrupa();
        ASSERT_TRUE(r.Fet) << r.Error.toStdString();
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12 AND L_NUM_ALB=12")), c.linies);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=15")), 0);
        EXPECT_EQ(Mo(U("SELECT L_P_UNIT FROM KDLIN WHERE L_LINEA=1")), D(c.preuX));
        EXPECT_EQ(Mo(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_LINEA=1")), D(c.quantX));
        EXPECT_EQ(Valor(U("SELECT MIN(L_FECH_DOC) FROM KDLIN")).toDate(), QDate(2026, 3, 5));
        EXPECT_EQ(Valor(U("SELECT MAX(L_FECH_DOC) FROM KDLIN")).toDate(), QDate(2026, 3, 5));
        // The amount of the notes is kept whatever the merge did.
        Money total;
        for (int l = 1; l <= c.linies; ++l)
            total += MultiplicaMoneda(Mo(U("SELECT L_P_UNIT FROM KDLIN WHERE L_LINEA=") + QString::number(l)),
                                      Mo(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_LINEA=") + QString::number(l)));
        EXPECT_EQ(total, D(2 * 5 + 3 + c.quantX15 * c.preuX15));
    }
}

TEST_P(TractamentAlbarans, AFailureHalfWayLeavesTheNotes)
{
    Linia("C2", "A", 12, 1, "X", 2, 5);
    Linia("C2", "A", 12, 2, "Y", 1, 3);
    Linia("C2", "A", 15, 1, "X", 3, 5);
    tKDTractamentAlbarans t(context);
    int insercions = 0;
    t.OnPas = [&](const QString& pas) {
        if (pas == u"INSEREIX" && ++insercions == 2)
            throw Exception(U("servidor caído"));
    };
    const tKDResultatTractament r = t.Agrupa();
    EXPECT_FALSE(r.Fet);
    EXPECT_TRUE(r.Error.contains(U("servidor caído")));
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 3);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=15")), 1);
}

// Two customers' notes, more lines than one keyed delete names: every line read goes and each
// customer is left with one note of one line per article, the quantities added up.
TEST_P(TractamentAlbarans, MergingManyLinesOfSeveralCustomers)
{
    for (int doc : {12, 13, 15, 16})
        for (int l = 1; l <= 20; ++l)
            Linia("C2", "A", doc, l, l % 2 ? "X" : "Y", doc, 5);
    Executa(U("UPDATE KDLIN SET L_NUM_CLI=8 WHERE L_NUM_DOC IN (13,16)"));
    tKDTractamentAlbarans t(context);
    const tKDResultatTractament r = t.Agrupa();
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(r.LiniesLlegides, 80);
    EXPECT_EQ(r.LiniesEscrites, 4);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 4);
    struct Cas {
        int client, doc;
        const char* codi;
        double quant;
    };
    for (const Cas& c : {Cas{7, 12, "X", 10 * (12 + 15)}, Cas{7, 12, "Y", 10 * (12 + 15)},
                         Cas{8, 13, "X", 10 * (13 + 16)}, Cas{8, 13, "Y", 10 * (13 + 16)}}) {
        SCOPED_TRACE(std::string(c.codi) + " of customer " + std::to_string(c.client));
        const QVariantMap p{{U("cl"), c.client}, {U("doc"), c.doc}, {U("codi"), U(c.codi)}};
        EXPECT_EQ(VariantAMoneda(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_NUM_CLI=:cl AND L_NUM_DOC=:doc AND "
                                        "L_NUM_ALB=:doc AND L_CODIGO=:codi"),
                                      p)),
                  D(c.quant));
    }
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=12 AND L_LINEA IN (1,2)")), 2);
}

TEST_P(TractamentAlbarans, NotesPassToAConsumptionDocument)
{
    Linia("C2", "A", 12, 1, "X", 2, 5);
    Linia("C2", "A", 15, 1, "Y", 1, 3);
    Linia("C2", "_", 20, 1, "X", 1, 5);
    // The series' consumption documents go up to 30; the customer's own to delivery number 4.
    Linia("C4", "A", 30, 1, "X", 1, 5);
    Executa(U("UPDATE KDLIN SET L_NUM_ALB=4 WHERE L_CANAL='C4'"));
    tKDTractamentAlbarans t(context);
    const tKDResultatTractament r = t.PassaAConsum(7);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(r.LiniesEscrites, 2);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=31 AND L_NUM_ALB=5")), 2);
    EXPECT_EQ(N(U("SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=31")), 2);
    EXPECT_EQ(N(U("SELECT SUM(L_TIPO_IVA) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=31")), 0);
    EXPECT_EQ(Mo(U("SELECT SUM(L_DTO_GEN+L_IMP_COM) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=31")), Money());
    // Series "_" (customer -7) stays until asked.
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")), 1);
    ASSERT_TRUE(t.PassaAConsum(-7).Fet);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_SERIE='_' AND L_NUM_DOC=1")), 1);
}

// Changes by ranges: which lines each answer picks and what they become.
TEST_P(TractamentAlbarans, ChangesByRanges)
{
    struct Cas {
        const char* nom;
        tKDCanviAlbarans canvi;
        int escrites;
        const char* comprova;  // a count that must be 1 after the run
    };
    const QDate d12(2026, 3, 12), d20(2026, 4, 20);
    const Cas casos[] = {
        {"customer 7 is series A, to a new date", {7, {}, {}, d20, {}, {}}, 3,
         "SELECT COUNT(*) FROM KDLIN WHERE L_SERIE='_' AND L_FECH_DOC='2026-03-12'"},
        {"customer -7 is series _", {-7, {}, {}, d20, {}, {}}, 1,
         "SELECT COUNT(DISTINCT L_FECH_DOC) FROM KDLIN WHERE L_SERIE='A' AND L_NUM_DOC=12"},
        {"lines already of that date are not rewritten", {7, {}, {}, d12, {}, {}}, 1,
         "SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=15 AND L_FECH_DOC='2026-03-12'"},
        {"note 15 only, picked by its date", {{}, {}, QDate(2026, 3, 5), d20, {}, {}}, 1,
         "SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=15 AND L_FECH_DOC='2026-04-20'"},
        {"note 12 to customer 8", {{}, 8, {}, {}, 12, {}}, 2,
         "SELECT COUNT(DISTINCT L_NUM_CLI) FROM KDLIN WHERE L_NUM_DOC=12 AND L_NUM_CLI=8"},
        // Joining note 15 after its last line, L_NUM_DOC moving with L_NUM_ALB, and taking its date.
        {"note 12 to number 15", {7, 7, {}, {}, {}, 15}, 2,
         "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_SERIE='A' AND L_NUM_DOC=15 AND L_NUM_ALB=15 AND "
         "L_LINEA=3 AND L_FECH_DOC='2026-03-05'"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(U("DELETE FROM KDLIN"));
        TresAlbarans();
        tKDTractamentAlbarans t(context);
        const tKDResultatTractament r = t.Canvia(c.canvi);
        ASSERT_TRUE(r.Fet) << r.Error.toStdString();
        EXPECT_EQ(r.LiniesEscrites, c.escrites);
        EXPECT_EQ(N(U(c.comprova)), 1);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 4);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC<>L_NUM_ALB")), 0);
    }
    // Every note of the customer to number 15: one note, one set of document values.
    Executa(U("DELETE FROM KDLIN"));
    TresAlbarans();
    Executa(U("UPDATE KDLIN SET L_DTO_GEN=0 WHERE L_NUM_DOC=15"));
    tKDTractamentAlbarans t(context);
    ASSERT_TRUE(t.Canvia({7, {}, {}, {}, {}, 15}).Fet);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_SERIE='A' AND L_NUM_DOC=15")), 3);
    EXPECT_EQ(N(U("SELECT MAX(L_LINEA) FROM KDLIN WHERE L_SERIE='A' AND L_NUM_DOC=15")), 3);
    EXPECT_EQ(N(U("SELECT COUNT(DISTINCT L_DTO_GEN) FROM KDLIN WHERE L_SERIE='A'")), 1) << Foto().toStdString();
}

// Passing to consumption appends to the customer's consumption document of the number given.
TEST_P(TractamentAlbarans, ConsumptionAppendsToTheDocumentNamed)
{
    TresAlbarans();
    Linia("C4", "A", 30, 1, "X", 1, 5);
    Linia("C4", "A", 30, 2, "Y", 1, 3);
    Executa(U("UPDATE KDLIN SET L_NUM_ALB=4 WHERE L_CANAL='C4'"));
    tKDTractamentAlbarans t(context);
    const tKDResultatTractament r = t.Canvia({7, 0, {}, {}, {}, 4});
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=30 AND L_NUM_ALB=4")), 5);
    EXPECT_EQ(N(U("SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C4'")), 5);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")), 1);
    // A number the customer has no consumption document of starts one, after the series' last.
    ASSERT_TRUE(t.Canvia({-7, 0, {}, {}, {}, 9}).Fet);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_SERIE='_' AND L_NUM_DOC=1 AND L_NUM_ALB=9 "
                  "AND L_LINEA=1")),
              1);
}

// Refused answers and runs that fail half-way leave every note as it was.
TEST_P(TractamentAlbarans, RefusalsAndFailuresChangeNothing)
{
    TresAlbarans();
    const QString abans = Foto();
    {
        // The target note whose date is to be taken does not exist.
        tKDTractamentAlbarans t(context);
        const tKDResultatTractament r = t.Canvia({7, 8, {}, {}, {}, 99});
        EXPECT_FALSE(r.Fet);
        EXPECT_EQ(r.IdError, 40164);
        EXPECT_EQ(r.Pregunta, U("FechaFinal"));
    }
    struct Cas {
        const char* nom;
        const char* pas;
        std::function<tKDResultatTractament(tKDTractamentAlbarans&)> corre;
    };
    const Cas casos[] = {
        {"to customer 8", "MOU", [](tKDTractamentAlbarans& t) { return t.Canvia({7, 8, {}, {}, {}, {}}); }},
        {"to consumption", "MOU", [](tKDTractamentAlbarans& t) { return t.Canvia({7, 0, {}, {}, {}, {}}); }},
        {"merge", "INSEREIX", [](tKDTractamentAlbarans& t) { return t.Agrupa(); }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDTractamentAlbarans t(context);
        int n = 0;
        t.OnPas = [&](const QString& pas) {
            if (pas == QLatin1String(c.pas) && ++n == 2)
                throw Exception(U("proceso interrumpido"));
        };
        const tKDResultatTractament r = c.corre(t);
        EXPECT_FALSE(r.Fet);
        EXPECT_TRUE(r.Error.contains(U("interrumpido")));
    }
    // A customer that does not exist is refused by the database, half-way through the lines.
    tKDTractamentAlbarans t(context);
    EXPECT_FALSE(t.Canvia({7, 555, {}, {}, {}, {}}).Fet);
    EXPECT_EQ(Foto(), abans);
}

// The merge under a condition over the fields of the lines.
TEST_P(TractamentAlbarans, MergeUnderACondition)
{
    TresAlbarans();
    Linia("C2", "A", 16, 1, "X", 4, 5, QDate(2026, 3, 6));
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (9,'OTRO')"));
    Executa(U("UPDATE KDLIN SET L_NUM_CLI=9 WHERE L_NUM_DOC=16"));
    const QString abans = Foto();
    for (const char* dolenta : {"L_CANTIDAD + 1", "L_CODIGO", "((", "NO_EXISTE = 1"}) {
        SCOPED_TRACE(dolenta);
        tKDTractamentAlbarans t(context);
        const tKDResultatTractament r = t.Agrupa(U(dolenta));
        EXPECT_FALSE(r.Fet);
        EXPECT_EQ(r.IdError, 40165);
        EXPECT_EQ(r.Pregunta, U("Expresion_Condiciones"));
        EXPECT_EQ(Foto(), abans);
    }
    // Only customer 7's notes of series A merge; customer 9's and series "_" stay.
    tKDTractamentAlbarans t(context);
    const tKDResultatTractament r = t.Agrupa(U("(L_NUM_CLI = 7) and (L_SERIE = 'A')"));
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(r.LiniesLlegides, 3);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_SERIE='A' AND L_NUM_CLI=7 AND L_NUM_DOC=12")), 2);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=16")), 1);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_SERIE='_'")), 1);
}

// Delivery numbers checked as they are typed.
TEST_P(TractamentAlbarans, TypedNumbers)
{
    TresAlbarans();
    Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS) VALUES ('C','A',3,'2026-03-01',0)"));
    struct Cas {
        const char* canal;
        const char* valor;
        const char* altre;
        bool final;
        int id;
    };
    const Cas casos[] = {
        {"C2", "12", "", false, 0},      {"C2", "13", "", false, 39970},  {"C2", "-20", "", false, 0},
        {"C2", "20", "", false, 39970},  {"C2", "", "", false, 0},        {"C2", "", "12", true, 39970},
        {"C2", "12", "15", true, 39971}, {"C2", "15", "12", true, 0},     {"C2", "15", "12", false, 39971},
        {"C", "3", "", false, 0},        {"C", "12", "", false, 39970},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.canal) + " " + c.valor + " " + c.altre);
        EXPECT_EQ(ComprovaNumeroDocument(context, U(c.canal), U("A"), U(c.valor), U(c.altre), c.final), c.id);
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(TractamentAlbarans);
