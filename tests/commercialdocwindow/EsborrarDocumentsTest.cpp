// Deleting the last documents of a series, on every engine: invoices with their receipts,
// advances, cash, work orders, open point-of-sale documents and last-sale dates; a locked month
// stopping the run; delivery notes, orders and quotations with their balances and counters; a
// failure in one document's statements leaving it and those below it whole; a newer delivery note
// saved meanwhile by another workstation keeping the counter; the deletion log read back; an
// invoice's lines given back to their delivery notes in the invoice's own transaction.
#include "EmpresaProva.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Vendes.Esborrar.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

Money D(double d) { return Money::fromDouble(d); }

class EsborrarDocuments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (25,'BAR CENTRAL',500,30)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (4,'CAFE NOU',300,0)"));
        Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SALD_PEN) VALUES (3,'VINOS SA',80)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('VINO','VINO TINTO',1)"));
        Executa(U("UPDATE KDINI SET I_IVA1=21,I_IVA2=10,I_IVA3=4,I_RE1=5.2,I_RE2=1.4,I_RE3=0.5"));
    }
    // One stored line; the party column is L_NUM_CLI on sales and L_NUM_PRO on purchases.
    void Linia(const QString& canal, const QString& serie, int doc, int linia, int part, double preu = 100,
               const QDate& data = QDate(2026, 3, 10), int alb = 0, int tipusIva = 1)
    {
        const bool venda = canal.startsWith(u'C');
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,") +
                    (venda ? U("L_NUM_CLI") : U("L_NUM_PRO")) +
                    U(",L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,"
                      "L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
                      "(:canal,:serie,:doc,:linia,:alb,:part,0,0,'0100000',0,:data,:data,'VINO','VINO TINTO',' ',"
                      ":iva,0,:preu,1,0,0,1,'X')"),
                {{U("canal"), canal}, {U("serie"), serie}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb},
                 {U("part"), part}, {U("data"), data}, {U("iva"), tipusIva},
                 {U("preu"), QVariant::fromValue(D(preu))}});
    }
    void Factura(const QString& serie, int numero, int part, const QDate& data, double total = 121,
                 double pendent = 121)
    {
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,"
                  "F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES "
                  "('C',:s,:n,:d,:p,'BAR CENTRAL',:t,:pen,0,'0100000',0,0,0,:b)"),
                {{U("s"), serie}, {U("n"), numero}, {U("d"), data}, {U("p"), part},
                 {U("t"), QVariant::fromValue(D(total))}, {U("pen"), QVariant::fromValue(D(pendent))},
                 {U("b"), QVariant::fromValue(D(total / 1.21))}});
        Linia(U("C3"), serie, numero, 1, part, total / 1.21, data);
    }
    void Rebut(const QString& serie, int numero, const QDate& data, int part, double import, double cobrat,
               const char* remesa = "0000", const char* impagat = "N")
    {
        Executa(U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB,R_REM_BCO,"
                  "R_IMPAGADO) VALUES (:s,:n,:d,1,:p,:i,:c,:r,:imp)"),
                {{U("s"), serie}, {U("n"), numero}, {U("d"), data}, {U("p"), part},
                 {U("i"), QVariant::fromValue(D(import))}, {U("c"), QVariant::fromValue(D(cobrat))},
                 {U("r"), U(remesa)}, {U("imp"), U(impagat)}});
    }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    Money Mo(const QString& sql) { return VariantAMoneda(Valor(sql)); }
    QString Log() const
    {
        QFile f(FitxerLogEsborrats(QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// More invoices than one statement names, deleted together: each customer's risk loses what its
// own receipts still owed, and the same numbers of another series stay.
TEST_P(EsborrarDocuments, ManyInvoicesGoTogetherWithTheirReceiptsAndRisk)
{
    constexpr int n = 150;
    Executa(U("UPDATE KDCLI SET C_RIESGO=20000,C_IMPAGADO=0"));
    for (int i = 1; i <= n; ++i) {
        const int part = i % 3 == 0 ? 4 : 25;
        Factura(U("A"), i, part, QDate(2026, 3, 10));
        Rebut(U("A"), i, QDate(2026, 3, 10), part, 121, 0);
    }
    Factura(U("B"), 7, 25, QDate(2026, 3, 10));
    Rebut(U("B"), 7, QDate(2026, 3, 10), 25, 121, 0);
    tKDEsborraDocuments e(context);
    const tKDResultatEsborrat r = e.Executa(U("C3"), U("A"), 1, -1);
    ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
    EXPECT_EQ(r.Esborrats, n);
    EXPECT_EQ(r.Documents.first(), U("C3 A 150"));
    EXPECT_EQ(r.Documents.last(), U("C3 A 1"));
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), 1);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDREV")), 1);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 1);
    EXPECT_EQ(N(U("SELECT F_NUM_FAC FROM KDFAC WHERE F_SERIE='B'")), 7);
    EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=4")), D(20000 - 121 * (n / 3)));
    EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25")), D(20000 - 121 * (n - n / 3)));
}

// More invoices than one statement names, each number also held by a delivery note and a
// purchase invoice of the same series: only the sales invoices' lines go, every line of theirs.
TEST_P(EsborrarDocuments, ManyInvoicesTakeOnlyTheirOwnChannelsLines)
{
    constexpr int n = 70;
    for (int i = 1; i <= n; ++i) {
        Factura(U("A"), i, 25, QDate(2026, 3, 10));
        Linia(U("C3"), U("A"), i, 2, 25);
        Linia(U("C2"), U("A"), i, 1, 25);
        Linia(U("P3"), U("A"), i, 1, 3);
    }
    tKDEsborraDocuments e(context);
    const tKDResultatEsborrat r = e.Executa(U("C3"), U("A"), 1, -1);
    ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
    EXPECT_EQ(r.Esborrats, n);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), 0);
    for (const char* canal : {"C2", "P3"}) {
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='") + U(canal) + U("'")), n) << canal;
        EXPECT_EQ(N(U("SELECT MIN(L_NUM_DOC) FROM KDLIN WHERE L_CANAL='") + U(canal) + U("'")), 1) << canal;
        EXPECT_EQ(N(U("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE L_CANAL='") + U(canal) + U("'")), n) << canal;
    }
}

// Invoices deleted together leave the data as deleting them one at a time does: risks, unpaid
// amounts, yearly figures and last dates of the parties, the advances given back, the cash
// journal in the invoices' order, work orders, and the supplier's balance.
TEST_P(EsborrarDocuments, InvoicesDeletedTogetherLeaveWhatOneAtATimeLeaves)
{
    const auto prepara = [&] {
        for (const char* t : {"KDLIN", "KDFAC", "KDREV", "KDREC", "KDOTR", "KDCAJ", "KDTPV"})
            Executa(U("DELETE FROM ") + U(t));
        Executa(U("UPDATE KDCLI SET C_RIESGO=500,C_IMPAGADO=30,C_ULT_VEN=NULL"));
        Executa(U("UPDATE KDPRO SET P_SALD_PEN=80,P_ULT_COMP=NULL"));
        // Advances received: 100 by customer 4.
        Executa(U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB) "
                  "VALUES ('*',0,'2026-03-01',1,4,100,100)"));
        for (int n = 1; n <= 8; ++n) {
            const int part = n % 3 == 0 ? 4 : 25;
            const QDate d(2026, 3, n);
            // 5 and 8 collected 101.00 in cash; 3 and 6 paid 30.00 with an advance; 4 has an
            // unpaid receipt; the others owe their receipts.
            const bool caixa = n == 5 || n == 8;
            Factura(U("A"), n, part, d, 121, caixa ? 20 : 121);
            if (n == 3 || n == 6) {
                GravaBestretesFactura(eVenda, U("A"), n, d, part, D(30), U("CAFE NOU"), U(""), 0, false);
                Rebut(U("A"), n, d, part, 30, 30, "AAAA");
            } else if (n == 4) {
                Rebut(U("A"), n, d, part, 121, 121, "0000", "S");
            } else {
                Rebut(U("A"), n, d, part, 121, caixa ? 101 : 0);
            }
        }
        Executa(U("INSERT INTO KDOTR (T_NUMERO,T_ART_DESC,T_ART_SER,T_ESTADO,T_FECH_DOC,T_IND_PRE,T_FECH_ENT,T_AF,"
                  "T_AF_SERIE,T_AF_NUM) VALUES (1,'OBRA','S','A','2026-04-01','N','2026-04-01','F','A',7)"));
        // Purchase invoices 1..3 of supplier 3: 2 paid, 1 and 3 owed.
        for (int n = 1; n <= 3; ++n) {
            const QDate d(2026, 3, 10 + n);
            Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_PRO,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,"
                      "F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES "
                      "('P','A',:n,:d,3,'VINOS SA',20,20,0,'0100000',0,0,0,20)"),
                    {{U("n"), n}, {U("d"), d}});
            Linia(U("P3"), U("A"), n, 1, 3, 20, d, 0, 0);
            Executa(U("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_IMP_REC,R_IMP_PAG,R_REM_BCO) "
                      "VALUES ('A',:n,:d,1,3,20,:p,'0000')"),
                    {{U("n"), n}, {U("d"), d}, {U("p"), QVariant::fromValue(D(n == 2 ? 20 : 0))}});
        }
    };
    const auto estat = [&] {
        QStringList r;
        for (const char* sql :
             {"SELECT C_NUMERO,C_RIESGO,C_IMPAGADO,C_ULT_VEN,C_FAC_ANUA,C_BENEFI FROM KDCLI ORDER BY C_NUMERO",
              "SELECT P_NUMERO,P_SALD_PEN,P_ULT_COMP FROM KDPRO ORDER BY P_NUMERO",
              "SELECT F_CANAL,F_SERIE,F_NUM_FAC FROM KDFAC ORDER BY F_CANAL,F_SERIE,F_NUM_FAC",
              "SELECT L_CANAL,L_SERIE,L_NUM_DOC FROM KDLIN ORDER BY L_CANAL,L_SERIE,L_NUM_DOC",
              "SELECT R_SERIE,R_NUM_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB FROM KDREV "
              "ORDER BY R_NUM_CLI,R_SERIE,R_NUM_FAC,R_LINEA",
              "SELECT R_SERIE,R_NUM_FAC,R_IMP_REC,R_IMP_PAG FROM KDREC ORDER BY R_SERIE,R_NUM_FAC",
              "SELECT J_TIPO_REG,J_SERIE,J_NUM_DOC,J_IMPORTE,J_BASE_IMP FROM KDCAJ ORDER BY J_NUMERO,J_LINEA",
              "SELECT T_NUMERO,T_AF,T_AF_SERIE,T_AF_NUM FROM KDOTR ORDER BY T_NUMERO"}) {
            dal::Query q(Empresa(), U(sql));
            EXPECT_TRUE(q.Open()) << sql;
            for (; !q.Eof(); q.Next()) {
                QStringList f;
                for (int i = 0; i < q.FieldCount(); ++i) {
                    const QVariant v = q.Value(i);
                    f << (q.IsNull(i)                                   ? U("null")
                          : v.metaType() == QMetaType::fromType<Money>() ? MonedaATextAmbPunt(VariantAMoneda(v))
                                                                          : v.toString().trimmed());
                }
                r << U(sql).section(u' ', 3, 3) + u':' + f.join(u' ');
            }
            q.Close();
        }
        Empresa().Commit();
        r << U("advances of 4: ") + MonedaATextAmbPunt(DonaSaldoBestretes(eVenda, 4, Money()));
        return r;
    };
    prepara();
    {
        tKDEsborraDocuments e(context);
        const tKDResultatEsborrat r = e.Executa(U("C3"), U("A"), 3, -1);
        ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
        EXPECT_EQ(r.Esborrats, 6);
        const tKDResultatEsborrat p = e.Executa(U("P3"), U("A"), 1, -1);
        ASSERT_TRUE(p.Complet()) << p.TextError.toStdString();
        EXPECT_EQ(p.Esborrats, 3);
    }
    const QStringList junts = estat();
    prepara();
    {
        tKDEsborraDocuments e(context);
        for (int n = 8; n >= 3; --n)
            ASSERT_EQ(e.Executa(U("C3"), U("A"), n, -1).Esborrats, 1) << n;
        for (int n = 3; n >= 1; --n)
            ASSERT_EQ(e.Executa(U("P3"), U("A"), n, -1).Esborrats, 1) << n;
    }
    const QStringList unaAUna = estat();
    EXPECT_EQ(junts.join(u'\n').toStdString(), unaAUna.join(u'\n').toStdString());
    // What both came to: customer 4's advances back to 100, two cash movements taken back (8 first).
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 4, Money()), D(100));
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDCAJ")), 2);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), 2);
    EXPECT_TRUE(Valor(U("SELECT T_AF FROM KDOTR")).isNull());
    EXPECT_EQ(Mo(U("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=3")), D(80 - 40));
}

// Sales invoices 100 to 130, first number 120: 130 down to 120 go with what they did; a locked
// month in the range stops the run there.
TEST_P(EsborrarDocuments, InvoicesFromANumberOnWithTheirEffects)
{
    struct Cas {
        const char* nom;
        int mesBloquejat;       // 0 none
        int esborrades;
        const char* aturat;
    };
    const Cas casos[] = {
        {"no locked month", 0, 11, ""},
        // Invoices 120..123 are of March, 124..130 of April: March locked stops at 123.
        {"March locked", 3, 7, "C3 A 123"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(U("DELETE FROM KDLIN"));
        Executa(U("DELETE FROM KDFAC"));
        Executa(U("DELETE FROM KDREV"));
        QFile::remove(FitxerLogEsborrats(QDate::currentDate()));
        Executa(U("UPDATE KDCLI SET C_RIESGO=500,C_IMPAGADO=30,C_ULT_VEN=NULL"));
        Executa(U("UPDATE KDINI SET I_BLOQ_M3='N'"));
        for (int n = 100; n <= 130; ++n)
            Factura(U("A"), n, n % 2 ? 25 : 4, n < 124 ? QDate(2026, 3, 1 + n % 28) : QDate(2026, 4, n - 100));
        // Invoice 126 of customer 4: 121.00 not collected, unpaid 0; 125 of 25 has an unpaid
        // receipt of 30.00 and one of 91.00 collected at issue.
        Rebut(U("A"), 126, QDate(2026, 4, 26), 4, 121, 0);
        Rebut(U("A"), 125, QDate(2026, 4, 25), 25, 30, 30, "0000", "S");
        Executa(U("INSERT INTO KDOTR (T_NUMERO,T_ART_DESC,T_ART_SER,T_ESTADO,T_FECH_DOC,T_IND_PRE,T_FECH_ENT,T_AF,"
                  "T_AF_SERIE,T_AF_NUM) VALUES (1,'OBRA','S','A','2026-04-01','N','2026-04-01','F','A',128)"));
        Executa(U("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_VEN_CAM,V_TOTAL,V_NUM_DOC,V_TIP_DOC,V_SER_FAC,V_CLIENTE) "
                  "VALUES (900,5,'C',0,5,127,'F','A',25)"));
        if (c.mesBloquejat)
            Executa(U("UPDATE KDINI SET I_BLOQ_M") + QString::number(c.mesBloquejat) + U("='S'"));
        tKDEsborraDocuments e(context);
        const tKDResultatEsborrat r = e.Executa(U("C3"), U("A"), 120, 121);
        EXPECT_EQ(r.Esborrats, c.esborrades);
        EXPECT_EQ(r.MesBloquejat, c.mesBloquejat != 0);
        EXPECT_FALSE(r.Error) << r.TextError.toStdString();
        EXPECT_EQ(r.DocumentAturat, U(c.aturat));
        const int queden = 31 - c.esborrades;
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), queden);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), queden);
        EXPECT_EQ(N(U("SELECT MAX(F_NUM_FAC) FROM KDFAC")), 130 - c.esborrades);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDREV")), 0);
        // 121.00 of risk off customer 4; 30.00 unpaid off customer 25.
        EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=4")), D(500 - 121));
        EXPECT_EQ(Mo(U("SELECT C_IMPAGADO FROM KDCLI WHERE C_NUMERO=4")), D(30));
        EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25")), D(500));
        EXPECT_EQ(Mo(U("SELECT C_IMPAGADO FROM KDCLI WHERE C_NUMERO=25")), D(0));
        EXPECT_TRUE(Valor(U("SELECT T_AF FROM KDOTR WHERE T_NUMERO=1")).isNull());
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDTPV")), 0);
        Executa(U("DELETE FROM KDOTR"));
        // The last sale of each customer comes from its remaining invoices.
        const QDate ultima4 = Valor(U("SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE F_NUM_CLI=4")).toDate();
        EXPECT_EQ(Valor(U("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=4")).toDate(), ultima4);
        // One log entry per invoice, the highest first, each followed by an empty line.
        const QStringList entrades = Log().split(U("\r\n\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(entrades.size(), c.esborrades);
        EXPECT_TRUE(QRegularExpression(U("^\\d{8} \\d\\d:\\d\\d X C3 A 130/130 4$")).match(entrades.first()).hasMatch())
            << entrades.first().toStdString();
        EXPECT_TRUE(entrades.first().startsWith(QDate::currentDate().toString(U("yyyyMMdd "))));
    }
}

// What an invoice collected goes back out of the cash journal, and the advances it used go back
// to the customer.
TEST_P(EsborrarDocuments, CashAndAdvancesOfAnInvoiceGoBack)
{
    const QDate d(2026, 4, 2);
    Factura(U("A"), 7, 25, d, 50, 10);
    Executa(U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB) "
              "VALUES ('*',0,'2026-03-01',1,25,50,50)"));
    GravaBestretesFactura(eVenda, U("A"), 7, d, 25, D(20), U("BAR CENTRAL"), U(""), 0, false);
    Rebut(U("A"), 7, d, 25, 20, 20, "AAAA");
    ASSERT_EQ(DonaSaldoBestretes(eVenda, 25, Money()), D(30));
    const int caixa = N(U("SELECT COUNT(*) FROM KDCAJ"));
    tKDEsborraDocuments e(context);
    const tKDResultatEsborrat r = e.Executa(U("C3"), U("A"), 7, -1);
    ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 25, Money()), D(50));
    ASSERT_EQ(N(U("SELECT COUNT(*) FROM KDCAJ")), caixa + 1);
    EXPECT_EQ(Mo(U("SELECT MIN(J_IMPORTE) FROM KDCAJ")), D(-40));
}

// Lines-based documents: balances and counters by channel.
TEST_P(EsborrarDocuments, DocumentsOfLinesWithBalancesAndCounters)
{
    struct Cas {
        const char* nom;
        const char* canal;
        const char* serie;
        int primer, darrer;
        int comptadorAbans, comptadorDespres;  // -1 no counter
        double riscClient4, saldoProveidor;
        int esborrats;
    };
    const Cas casos[] = {
        {"delivery notes 50..52, counter 52", "C2", "A", 50, 52, 52, 49, 300 - 3 * 121, 80, 3},
        {"delivery notes 50..52, counter 60", "C2", "A", 50, 52, 60, 60, 300 - 3 * 121, 80, 3},
        // Series "_" carries no VAT.
        {"delivery notes of series _", "C2", "_", 50, -1, 52, 49, 0, 80, 3},
        {"a sales order counts by its shown number", "C1", "A", 50, -1, 152, 149, 300 - 3 * 121, 80, 3},
        {"quotations change no balance", "C0", "A", 51, -1, 52, 50, 300, 80, 2},
        {"a purchase order of 50.00", "P1", "A", 52, -1, 52, 51, 300, 30, 1},
        {"templates have no counter", "C@", "A", 50, -1, -1, -1, 300, 80, 3},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QString canal = U(c.canal);
        Executa(U("DELETE FROM KDLIN"));
        Executa(U("DELETE FROM KDOTR"));
        Executa(U("UPDATE KDCLI SET C_RIESGO=300 WHERE C_NUMERO=4"));
        Executa(U("UPDATE KDPRO SET P_SALD_PEN=80"));
        QFile::remove(FitxerLogEsborrats(QDate::currentDate()));
        const bool compra = canal.startsWith(u'P');
        const QString clau = canal == u"C0" ? U("I_N_PRESUP") : canal == u"C1" ? U("I_N_PEDCLI")
                             : canal == u"P1" ? U("I_N_PEDIDO") : U("I_N_ALBAR");
        Executa(U("UPDATE KDINI SET I_N_PRESUP=0,I_N_PEDCLI=0,I_N_ALBAR=0,I_N_PEDIDO=0"));
        if (c.comptadorAbans >= 0)
            Executa(U("UPDATE KDINI SET ") + clau + U("=") + QString::number(c.comptadorAbans));
        for (int n = 40; n <= 52; ++n) {
            // A sales order keeps an internal number and shows another (100 more here).
            Linia(canal, U(c.serie), n, 1, compra ? 3 : 4, compra ? 50 : 100, QDate(2026, 3, 10),
                  canal == u"C1" ? n + 100 : 0, compra ? 0 : 1);
        }
        Executa(U("INSERT INTO KDOTR (T_NUMERO,T_ART_DESC,T_ART_SER,T_ESTADO,T_FECH_DOC,T_IND_PRE,T_FECH_ENT,T_AF,"
                  "T_AF_SERIE,T_AF_NUM) VALUES (1,'OBRA','S','A','2026-04-01','N','2026-04-01','A',:s,51)"),
                {{U("s"), U(c.serie)}});
        tKDEsborraDocuments e(context);
        const tKDResultatEsborrat r = e.Executa(canal, U(c.serie), c.primer, c.darrer);
        EXPECT_TRUE(r.Complet()) << r.TextError.toStdString();
        EXPECT_EQ(r.Esborrats, c.esborrats);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 13 - c.esborrats);
        EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=4")), D(c.riscClient4));
        EXPECT_EQ(Mo(U("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=3")), D(c.saldoProveidor));
        if (c.comptadorAbans >= 0) {
            EXPECT_EQ(N(U("SELECT ") + clau + U(" FROM KDINI")), c.comptadorDespres);
        }
        // Work orders delivered with note 51 become free.
        EXPECT_EQ(Valor(U("SELECT T_AF FROM KDOTR")).isNull(), canal == u"C2");
        // Only sales orders write to the log (besides sales invoices).
        const QString log = Log();
        EXPECT_EQ(log.count(U("\r\n\r\n")), canal == u"C1" ? c.esborrats : 0);
        if (canal == u"C1") {
            EXPECT_TRUE(log.contains(U(" X C1 A 152/52 4\r\n"))) << log.toStdString();
        }
    }
}

// Documents dated before the fiscal year stay, the first of the range among them.
TEST_P(EsborrarDocuments, DocumentsOfAnEarlierYearStay)
{
    Linia(U("C0"), U("A"), 7, 1, 4, 100, QDate(2025, 12, 30));
    Linia(U("C0"), U("A"), 8, 1, 4, 100, QDate(2026, 1, 2));
    Linia(U("C0"), U("A"), 9, 1, 4, 100, QDate(2025, 12, 31));
    tKDEsborraDocuments e(context);
    const tKDResultatEsborrat r = e.Executa(U("C0"), U("A"), 7, -1);
    EXPECT_EQ(r.Documents, QStringList{U("C0 A 8")});
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN")), 2);
}

// A failure inside a document's statements stops the run at it: those above are gone, it and
// those below are whole, balances and counters included.
TEST_P(EsborrarDocuments, AFailureStopsAtTheDocumentAndLeavesItWhole)
{
    struct Cas {
        const char* canal;
        const char* pas;
        // The step fails with a failure of the standard library rather than a database error.
        bool estandard = false;
    };
    const Cas casos[] = {{"C3", "LINIES"}, {"C3", "REBUTS"}, {"C3", "SALDO"},     {"C3", "OBRES"},
                         {"C2", "LINIES"}, {"C2", "SALDO"},  {"C2", "COMPTADOR"}, {"C3", "REBUTS", true},
                         {"C2", "LINIES", true}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.canal) + " " + c.pas + (c.estandard ? " std" : ""));
        Executa(U("DELETE FROM KDLIN"));
        Executa(U("DELETE FROM KDFAC"));
        Executa(U("DELETE FROM KDREV"));
        Executa(U("UPDATE KDCLI SET C_RIESGO=300 WHERE C_NUMERO=4"));
        Executa(U("UPDATE KDINI SET I_N_ALBAR=52"));
        const bool factura = U(c.canal) == u"C3";
        for (int n = 50; n <= 52; ++n) {
            if (factura) {
                Factura(U("A"), n, 4, QDate(2026, 4, n - 40));
                Rebut(U("A"), n, QDate(2026, 4, n - 40), 4, 121, 0);
            } else {
                Linia(U("C2"), U("A"), n, 1, 4);
            }
        }
        tKDEsborraDocuments e(context);
        e.OnPas = [&](const QString& pas, const QString&, int numero) {
            if (numero == 51 && pas == U(c.pas)) {
                if (c.estandard)
                    throw std::runtime_error("servidor caído");
                throw Exception(U("servidor caído"));
            }
        };
        const tKDResultatEsborrat r = e.Executa(U(c.canal), U("A"), 50, 52);
        EXPECT_TRUE(r.Error);
        EXPECT_EQ(r.DocumentAturat, U(c.canal) + U(" A 51"));
        EXPECT_EQ(r.Esborrats, 1);
        EXPECT_TRUE(r.TextError.contains(U("servidor caído")));
        EXPECT_EQ(N(U("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN")), 2);
        EXPECT_EQ(N(U("SELECT MAX(L_NUM_DOC) FROM KDLIN")), 51);
        // Only document 52 came off the customer's risk.
        EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=4")), D(300 - 121));
        if (factura) {
            EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), 2);
            EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDREV")), 2);
        } else {
            EXPECT_EQ(N(U("SELECT I_N_ALBAR FROM KDINI")), 51);
        }
    }
}

// Another workstation saves delivery note 53 while notes 50..52 are deleted: the counter it moved
// to 53 stays there.
TEST_P(EsborrarDocuments, ANewerNoteOfAnotherWorkstationKeepsTheCounter)
{
    Executa(U("UPDATE KDINI SET I_N_ALBAR=52"));
    for (int n = 50; n <= 52; ++n)
        Linia(U("C2"), U("A"), n, 1, 4);
    tKDEsborraDocuments e(context);
    bool guardat = false;
    e.OnPas = [&](const QString& pas, const QString&, int numero) {
        if (pas == u"DOCUMENT" && numero == 52 && !guardat) {
            guardat = true;
            Linia(U("C2"), U("A"), 53, 1, 4);
            Executa(U("UPDATE KDINI SET I_N_ALBAR=53"));
        }
    };
    const tKDResultatEsborrat r = e.Executa(U("C2"), U("A"), 50, 52);
    ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
    EXPECT_EQ(r.Esborrats, 3);
    EXPECT_EQ(N(U("SELECT I_N_ALBAR FROM KDINI")), 53);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=53")), 1);
}

// Invoice 7 made from delivery notes 12 and 15: its lines go back to them (note 12 after its own
// line, note 15 made again), the customer's risk rises by both notes' totals, then the invoice
// goes; a failure before the commit leaves everything as it was.
TEST_P(EsborrarDocuments, InvoiceLinesGoBackToTheirDeliveryNotes)
{
    for (const bool falla : {true, false}) {
        SCOPED_TRACE(falla ? "failing" : "committed");
        Executa(U("DELETE FROM KDLIN"));
        Executa(U("DELETE FROM KDFAC"));
        Executa(U("UPDATE KDCLI SET C_RIESGO=0 WHERE C_NUMERO=25"));
        Factura(U("A"), 7, 25, QDate(2026, 4, 2), 121, 121);  // line 1 without a note
        Linia(U("C3"), U("A"), 7, 2, 25, 10, QDate(2026, 4, 2), 12);
        Linia(U("C3"), U("A"), 7, 3, 25, 20, QDate(2026, 4, 2), 15);
        Linia(U("C3"), U("A"), 7, 4, 25, 30, QDate(2026, 4, 2), 12);
        Linia(U("C2"), U("A"), 12, 1, 25, 5);
        tKDEsborraDocuments e(context);
        if (falla)
            e.OnPas = [](const QString& pas, const QString&, int) {
                if (pas == u"CAPCALERA")
                    throw Exception(U("servidor caído"));
            };
        tKDLiniesRetornades ret;
        const tKDResultatEsborrat r = e.EsborraFacturaRetornantLinies(U("C3"), U("A"), 7, &ret);
        if (falla) {
            EXPECT_TRUE(r.Error);
            EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), 4);
            EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")), 1);
            EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25")), Money());
            EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), 1);
            continue;
        }
        ASSERT_TRUE(r.Complet()) << r.TextError.toStdString();
        EXPECT_EQ(ret.Albarans, (QList<int>{12, 15}));
        EXPECT_EQ(ret.Linies, 3);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), 0);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDFAC")), 0);
        // Note 12: its own line 1, then the lines of 10.00 and 30.00 as 2 and 3.
        EXPECT_EQ(Mo(U("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12 AND L_LINEA=2")), D(10));
        EXPECT_EQ(Mo(U("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12 AND L_LINEA=3")), D(30));
        EXPECT_EQ(Mo(U("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=15 AND L_LINEA=1")), D(20));
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_SERIE='A'")), 4);
        // 40.00 + 20.00 with 21% VAT.
        EXPECT_EQ(ret.TotalAlbarans, D(72.6));
        EXPECT_EQ(Mo(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25")), D(72.6));
    }
}

TEST(ReglesEsborrarDocuments, ChannelsAndMessagesOfTheRangeDialog)
{
    EXPECT_EQ(CanalEsborrat(eVenda, ePlantilla), U("C@"));
    EXPECT_EQ(CanalEsborrat(eVenda, ePressupost), U("C0"));
    EXPECT_EQ(CanalEsborrat(eCompra, ePressupost), U("P0"));
    EXPECT_EQ(CanalEsborrat(eCompra, eComanda), U("P1"));
    EXPECT_EQ(CanalEsborrat(eVenda, eAlbara), U("C2"));
    EXPECT_EQ(CanalEsborrat(eVenda, eFactura), U("C3"));
    EXPECT_EQ(MissatgeDocumentInexistent(ePlantilla), 40075);
    EXPECT_EQ(MissatgeDocumentInexistent(eAlbara), 40078);
    EXPECT_EQ(MissatgeDocumentInexistent(eFactura), 40079);
}

}  // namespace

EMPRESA_PROVA_MOTORS(EsborrarDocuments);
