// The treatment of delivery notes on every engine: merging a customer's notes 12 and 15 into one,
// lines of different prices merged at the quantity-weighted price or kept apart when the price
// decimals cannot keep the amount, a failure half-way leaving every note as it was, and a
// customer's notes passed to a consumption document with L_NUM_DOC moved with L_NUM_ALB.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Albarans.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <gtest/gtest.h>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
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

}  // namespace

EMPRESA_PROVA_MOTORS(TractamentAlbarans);
