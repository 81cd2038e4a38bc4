// Generation of documents from template lines on a company of each engine: the periodicity codes
// of customer templates, the selection of generic templates (group, key, typed condition), the
// pricing of generated lines, the numbering and writing of quotations, delivery notes and invoices
// with their receipts and counters, the credit check, the dry run into the local table, the checks
// before a run, a failure mid-run leaving nothing, and two workstations generating invoices of one
// series at once.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Generacio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <atomic>
#include <mutex>
#include <thread>

using empresaprova::EmpresaProva;
using namespace kdvere;


namespace {

}  // namespace

// --- Without a database ----------------------------------------------------------------------------

TEST(GeneracioPeriodicitat, CodesFallInTheirMonths)
{
    struct Cas {
        const char* codi;
        QList<int> mesos;  // months 1..12 the code falls in
    } casos[] = {
        {"1200001", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // monthly
        {"0400003", {1, 4, 7, 10}},                            // quarterly
        {"0104500", {2}},                                      // once, 1 January + 45 days
        {"0106000", {3}},                                      // once, offset of two whole months
        {"0000001", {}},                                       // no occurrences: never
        {"-100001", {}},                                       // negative: never
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},         // empty code: every month
        {"       ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"XX00001", {}},                                       // not a number reads 0
        {"0200006", {1, 7}},                                   // twice a year
    };
    for (const Cas& c : casos) {
        QList<int> mesos;
        for (int m = 1; m <= 12; ++m)
            if (EsMesDePeriodicitat(U(c.codi), m, 2026))
                mesos << m;
        EXPECT_EQ(mesos, c.mesos) << c.codi;
    }
}

TEST(GeneracioInforme, DiscountOfALine)
{
    EXPECT_EQ(DtoLin(99), 100.0);
    EXPECT_EQ(DtoLin(15), 15.0);
    EXPECT_EQ(DtoLin(12.75), 12.0);
    EXPECT_EQ(DtoLin(0), 0.0);
}

// --- On each engine -----------------------------------------------------------------------------------

namespace {

class Generacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_PRECLI='N', I_NPRECLI=0, I_MULTIALM='N', I_DEC_PREC=2, "
                "I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', I_PREC_ESP='S', I_ART_BAR='S', I_N_ALBAR=40, "
                "I_N_PRESUP=7, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_IVA1=21, I_IVA2=10, I_IVA3=4, "
                "I_RE1=5.2, I_RE2=1.4, I_RE3=0.5");
        for (int s : {0, 100})
            Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:s, '')", {{"s", s}});
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (0, 'CONTADO', 0)");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')");
        Client(1, "CLIENTE UNO", 1, 1);
        Client(2, "CLIENTE DOS", 1, 2);
        Client(3, "CLIENTE TRES", 1, 1);
        Article("P", "10", "6");
        Article("Q", "20", "12");
        context.RefrescaValorsTaulaINI();
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        g = std::make_unique<tKDGeneracioDocuments_B>(context);
        g->Limits.SegonsEsperaBloqueig = 2;
    }
    void TearDown() override
    {
        g.reset();
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }

    void Client(int n, const char* nom, int tarifa, int grup, const char* classe = "")
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, C_TARIFA, "
                "C_GRUPO, C_CL_IVA, C_REM_BCO) VALUES (:n, :e, 0, '0103001', 0, 0, :t, :g, :c, 0)",
                {{"n", n}, {"e", U(nom)}, {"t", tarifa}, {"g", grup}, {"c", U(classe)}});
    }
    void Article(const char* codi, const char* pv1, const char* compra, const char* ubicacio = "")
    {
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_COMPRA, A_P_VENTA1, A_P_VENTA2, A_SECCION, "
                "A_UBICACIO, A_PROVEED, A_ESCAND) VALUES (:c, :d, 1, :pc, :pv, :pv, 100, :u, 0, 'S')",
                {{"c", U(codi)},
                 {"d", U("ARTICULO ") + U(codi)},
                 {"pc", QVariant::fromValue(TextAMonedaAmbPunt(U(compra)))},
                 {"pv", QVariant::fromValue(TextAMonedaAmbPunt(U(pv1)))},
                 {"u", U(ubicacio)}});
    }
    // A template line: document, line, customer (0 generic), code, description, quantity, price,
    // discount, periodicity code, key date.
    void Plantilla(int doc, int linia, int client, const char* codi, const char* descrip, const char* quant,
                   const char* preu = "0", const char* dto = "0", const char* forPago = "", QDate fechEnt = QDate())
    {
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_DTO_GEN, L_DTO_PP, L_FOR_PAGO, "
                "L_REM_BCO, L_FECH_ENT, L_CODIGO, L_DESCRIP, L_ADIC1, L_ADIC2, L_TIPO_IVA, L_DTO, L_P_UNIT, L_CANTIDAD, "
                "L_IMP_COM, L_IMP_BEN, L_SECCION, L_NUM_VEN, L_ST_STOCK, L_USUARIO) VALUES ('C@', 'A', :d, :l, :c, 0, 0, "
                ":fp, 0, :fe, :co, :de, '', '', 1, :dto, :p, :q, 0, 0, 100, 0, 0, 'X')",
                {{"d", doc},
                 {"l", linia},
                 {"c", client},
                 {"fp", U(forPago)},
                 {"fe", fechEnt.isValid() ? QVariant(fechEnt) : QVariant()},
                 {"co", *codi ? QVariant(U(codi)) : QVariant()},
                 {"de", U(descrip)},
                 {"dto", QVariant::fromValue(TextAMonedaAmbPunt(U(dto)))},
                 {"p", QVariant::fromValue(TextAMonedaAmbPunt(U(preu)))},
                 {"q", QVariant::fromValue(TextAMonedaAmbPunt(U(quant)))}});
    }
    static tKDPreguntesVERE Preguntes(int tipus, int plantilla, const char* mes = "")
    {
        tKDPreguntesVERE p;
        p.TipusDocument = tipus;
        p.Plantilla = plantilla;
        p.NumeroMes = U(mes);
        p.SerieFactura = tipus == tdFactura ? U("A") : QString();
        p.DataFactures = QDate(2026, 3, 12);
        return p;
    }
    qint64 N(const QString& sql, const QVariantMap& p = {}) { return Valor(sql, p).toLongLong(); }
    qint64 N(const char* sql, const QVariantMap& p = {}) { return N(U(sql), p); }
    double D(const char* sql, const QVariantMap& p = {}) { return VariantAMoneda(Valor(U(sql), p)).toDouble(); }
    // Rows of a generated channel as "doc/line:code:qty:price:dto" in key order.
    QStringList Linies(const char* canal, dal::Connection* c = nullptr)
    {
        dal::Connection& con = c ? *c : Empresa();
        dal::Query q(con, U("SELECT L_NUM_DOC, L_LINEA, L_CODIGO, L_CANTIDAD, L_P_UNIT, L_DTO, L_NUM_CLI FROM KDLIN "
                            "WHERE L_CANAL=:c ORDER BY L_NUM_DOC, L_LINEA"));
        q.SetParam(U("c"), U(canal));
        QStringList r;
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r << QStringLiteral("%1/%2:%3:%4:%5:%6:c%7")
                     .arg(q.Value(0).toLongLong())
                     .arg(q.Value(1).toLongLong())
                     .arg(q.Value(2).toString().trimmed())
                     .arg(MonedaATextAmbPunt(VariantAMoneda(q.Value(3))))
                     .arg(MonedaATextAmbPunt(VariantAMoneda(q.Value(4))))
                     .arg(MonedaATextAmbPunt(VariantAMoneda(q.Value(5))))
                     .arg(q.Value(6).toLongLong());
        q.Close();
        con.Commit();
        return r;
    }
    // Everything a run may write.
    QString Estat()
    {
        return QStringList{QString::number(N("SELECT COUNT(*) FROM KDLIN")), QString::number(N("SELECT COUNT(*) FROM KDFAC")),
                           QString::number(N("SELECT COUNT(*) FROM KDREV")), QString::number(N("SELECT I_N_ALBAR FROM KDINI")),
                           QString::number(N("SELECT I_N_PRESUP FROM KDINI")),
                           QString::number(D("SELECT SUM(C_RIESGO) FROM KDCLI")),
                           Valor(U("SELECT MAX(C_ULT_VEN) FROM KDCLI")).toString()}
            .join(u'|');
    }

    std::unique_ptr<tKDGeneracioDocuments_B> g;
};

}  // namespace

// Customer templates: each line answers its own periodicity in the month; "#" lines, customer 0
// and other months' lines never reach a document; the first text line comes first.
TEST_P(Generacio, CustomerTemplatesFollowEachLinesPeriodicity)
{
    Plantilla(1, 1, 1, "P", "TRIMESTRAL", "1", "10", "0", "0400003");  // not in March
    Plantilla(1, 2, 1, "P", "MENSUAL", "2", "10", "0", "1200001");
    Plantilla(1, 3, 1, "P", "FEBRERO", "3", "10", "0", "0104500");     // not in March: left out
    Plantilla(1, 4, 1, "Q", "SIEMPRE", "4", "5", "0", "");
    Plantilla(1, 5, 1, "P", "#NUNCA", "5", "10", "0", "");
    Plantilla(2, 1, 2, "P", "ANUAL MARZO", "1", "7", "0", "0106000");
    Plantilla(3, 1, 0, "P", "CONTADO", "1", "7", "0", "");             // generic: not a customer template
    Plantilla(4, 1, 3, "P", "OTRO MES", "1", "7", "0", "0104500");      // nothing for customer 3
    tKDPreguntesVERE p = Preguntes(tdAlbara, plClients, "3");
    p.Texte1Linea = U("  CUOTA MARZO  ");
    const tKDResultatVERE r = g->Genera(p, prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Documents, 2);
    EXPECT_EQ(r.Numeros, (QList<qint64>{41, 42}));
    EXPECT_EQ(Linies("C2"), (QStringList{U("41/1::0:0:0:c1"), U("41/2:P:2:10:0:c1"), U("41/3:Q:4:5:0:c1"),
                                         U("42/1::0:0:0:c2"), U("42/2:P:1:7:0:c2")}));
    EXPECT_EQ(Valor(U("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=41 AND L_LINEA=1")).toString().trimmed(),
              U("CUOTA MARZO"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_ALB=L_NUM_DOC"), 5);
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 42);
    EXPECT_EQ(Valor(U("SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=41 AND L_LINEA=2")).toDate(),
              QDate(2026, 3, 10));

    // In May only the monthly line and the one without a code remain, for customer 1 only.
    const tKDResultatVERE res = g->Genera(Preguntes(tdAlbara, plClients, "5"), prGravacio);
    ASSERT_TRUE(res.Ok);
    EXPECT_EQ(res.Documents, 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=43"), 2);
    // A month no line falls in generates nothing and says so.
    Executa("DELETE FROM KDLIN WHERE L_CANAL='C@' AND (L_FOR_PAGO='' OR L_FOR_PAGO='1200001')");
    const QString abans = Estat();
    const tKDResultatVERE nada = g->Genera(Preguntes(tdAlbara, plClients, "5"), prGravacio);
    ASSERT_TRUE(nada.Ok);
    EXPECT_EQ(nada.Documents, 0);
    EXPECT_EQ(nada.Missatge, 28526);
    EXPECT_EQ(Estat(), abans);
}

// Generic templates go to every customer but 0, narrowed by group (bound), key (the year's two
// digits of L_FECH_ENT) and the typed condition over KDCLI; quotations are numbered from the counter.
TEST_P(Generacio, GenericTemplatesByGroupKeyAndCondition)
{
    Plantilla(1, 1, 0, "P", "CUOTA", "1", "10", "0", "", QDate(2025, 6, 1));
    Plantilla(2, 1, 0, "Q", "OTRA", "1", "20", "0", "", QDate(2005, 6, 1));
    struct Cas {
        const char* grup;
        const char* clau;
        const char* condicio;
        QStringList linies;
    } casos[] = {
        {"", "", "", {U("8/1:P:1:10:0:c1"), U("9/1:Q:1:20:0:c1"), U("10/1:P:1:10:0:c2"), U("11/1:Q:1:20:0:c2"),
                      U("12/1:P:1:10:0:c3"), U("13/1:Q:1:20:0:c3")}},
        {"2", "", "", {U("8/1:P:1:10:0:c2"), U("9/1:Q:1:20:0:c2")}},
        {"", "5", "", {U("8/1:Q:1:20:0:c1"), U("9/1:Q:1:20:0:c2"), U("10/1:Q:1:20:0:c3")}},
        {"", "25", "C_NUMERO >= 2 AND C_EMPRESA LIKE 'CLIENTE%'", {U("8/1:P:1:10:0:c2"), U("9/1:P:1:10:0:c3")}},
        {"1", "", "c_empresa = 'CLIENTE TRES'", {U("8/1:P:1:10:0:c3"), U("9/1:Q:1:20:0:c3")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.condicio);
        Executa("DELETE FROM KDLIN WHERE L_CANAL='C0'");
        Executa("UPDATE KDINI SET I_N_PRESUP=7");
        tKDPreguntesVERE p = Preguntes(tdPressupost, plGeneriques);
        p.GrupCli = U(c.grup);
        p.Clau = U(c.clau);
        p.Condicions = U(c.condicio);
        ASSERT_TRUE(g->ValidaPreguntes(p).Ok());
        const tKDResultatVERE r = g->Genera(p, prGravacio);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(Linies("C0"), c.linies);
        EXPECT_EQ(N("SELECT I_N_PRESUP FROM KDINI"), 7 + c.linies.size());
    }
    // Quotations: delivery date the dialog's date, series "A", no stock status.
    EXPECT_EQ(Valor(U("SELECT MAX(L_FECH_ENT) FROM KDLIN WHERE L_CANAL='C0'")).toDate(), QDate(2026, 3, 12));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND (L_ST_STOCK<>0 OR L_SERIE<>'A')"), 0);
}

// A typed condition is one expression over KDCLI: anything else is refused before a run and the
// run itself refuses it too; customer templates ignore it.
TEST_P(Generacio, TypedConditionIsOneExpressionOverCustomers)
{
    Plantilla(1, 1, 0, "P", "CUOTA", "1", "10");
    Plantilla(2, 1, 1, "P", "CUOTA", "1", "10");
    const QString abans = Estat();
    for (const char* dolenta : {"C_NUMERO=1; DELETE FROM KDLIN", "C_NUMERO=1 -- x", "C_NUMERO=1 /* x */",
                                "C_NUMERO IN (SELECT L_NUM_CLI FROM KDLIN)", "L_CANAL='C@'", "1=1 UNION SELECT 1",
                                "C_NUMERO = (1"}) {
        SCOPED_TRACE(dolenta);
        tKDPreguntesVERE p = Preguntes(tdAlbara, plGeneriques);
        p.Condicions = U(dolenta);
        const tKDValidacioVERE v = g->ValidaPreguntes(p);
        EXPECT_EQ(v.Missatge, 28533);
        EXPECT_EQ(v.Focus, U("Condicions"));
        const tKDResultatVERE r = g->Genera(p, prGravacio);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(Estat(), abans);
        // Customer templates never read it.
        p.Plantilla = plClients;
        p.NumeroMes = U("3");
        EXPECT_TRUE(g->ValidaPreguntes(p).Ok());
    }
    tKDPreguntesVERE p = Preguntes(tdAlbara, plClients, "3");
    p.Condicions = U("C_NUMERO = 999");
    const tKDResultatVERE r = g->Genera(p, prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Documents, 1);
    // A date typed dd/mm/yy is read as a date.
    p = Preguntes(tdAlbara, plGeneriques);
    p.Condicions = U("C_ULT_VEN IS NULL OR C_ULT_VEN < '01/01/26'");
    EXPECT_TRUE(g->ValidaPreguntes(p).Ok()) << g->ValidaPreguntes(p).Motiu.toStdString();
}

// The checks before a run, each with its message and focus.
TEST_P(Generacio, ChecksBeforeARun)
{
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_TOTAL, F_PEN_COBR) "
            "VALUES ('C', 'B', 5, :d, 1, 0, 0)",
            {{"d", QDate(2026, 3, 11)}});
    struct Cas {
        const char* nom;
        int tipus, plantilla;
        const char* mes;
        QDate dataFactura;
        const char* serie;
        int missatge;
        const char* focus;
    } casos[] = {
        {"month 13", tdFactura, plClients, "13", QDate(2026, 3, 12), "A", 28519, "NumeroMes"},
        {"month 0", tdAlbara, plClients, "0", QDate(2026, 3, 12), "", 28519, "NumeroMes"},
        {"month text", tdAlbara, plClients, "X", QDate(2026, 3, 12), "", 28519, "NumeroMes"},
        {"generic needs no month", tdAlbara, plGeneriques, "", QDate(2026, 3, 12), "", 0, ""},
        {"earlier than the series' last", tdFactura, plClients, "3", QDate(2026, 3, 10), "B", 28524, "DataFactures"},
        {"other series", tdFactura, plClients, "3", QDate(2026, 3, 10), "A", 0, ""},
        {"invoice date out of the year", tdFactura, plClients, "3", QDate(2025, 12, 31), "A", 28522, "DataFactures"},
        {"invoice date ignored for delivery notes", tdAlbara, plClients, "3", QDate(2025, 12, 31), "", 0, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDPreguntesVERE p = Preguntes(c.tipus, c.plantilla, c.mes);
        p.DataFactures = c.dataFactura;
        p.SerieFactura = U(c.serie);
        const tKDValidacioVERE v = g->ValidaPreguntes(p);
        EXPECT_EQ(v.Missatge, c.missatge);
        EXPECT_EQ(v.Focus, U(c.focus));
    }
    // Locked month of the working date; working date outside the fiscal year.
    Executa("UPDATE KDINI SET I_BLOQ_M3='S'");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(g->ValidaPreguntes(Preguntes(tdAlbara, plClients, "3")).Missatge, 28523);
    context.SetDataUsuari(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    const tKDValidacioVERE v = g->ValidaPreguntes(Preguntes(tdAlbara, plClients, "3"));
    EXPECT_EQ(v.Missatge, 28522);
    EXPECT_EQ(v.Focus, U("Confirmar"));
}

// Pricing of lines whose template has no price: tariff, special prices, scales, the VAT class, a
// composite followed by its components, and a promotion with its free line.
TEST_P(Generacio, PricingOfGeneratedLines)
{
    Client(4, "TARIFA CERO", 0, 5);
    Client(5, "EXENTO", 1, 6, "E");
    Client(6, "ESPECIAL", 1, 7);
    Article("S", "30", "11");           // special price 0 with discount 10 for customer 6
    Article("B", "100", "50");          // scales
    Article("K", "40", "20", "00000");  // a composite of P and Q
    Article("PR", "10", "5");           // quantity promotion
    Executa("INSERT INTO KDAPE (Q_NUM_CLI, Q_CODIGO, Q_PRECIO, Q_DTO) VALUES (6, 'S', 0, 10)");
    Executa("INSERT INTO KDBAR (B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO) VALUES ('B', 0, 10, 90, 0)");
    Executa("INSERT INTO KDBAR (B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO) VALUES ('B', 1, 50, 80, 0)");
    Executa("INSERT INTO KDESC (E_COD_COM, E_LINEA, E_COD_SIM, E_CANT_SIM) VALUES ('K', 1, 'P', 1)");
    Executa("INSERT INTO KDESC (E_COD_COM, E_LINEA, E_COD_SIM, E_CANT_SIM) VALUES ('K', 2, 'Q', 1)");
    Executa("INSERT INTO KDPRM (O_NOMPRO, O_AMBITO, O_COD_ART, O_CANT_MIN, O_CANT_SC, O_P_VENTA1) "
            "VALUES ('TRES', 'A', 'PR', 3, 1, 9)");
    Executa("UPDATE KDCLI SET C_CRED_CON=-1 WHERE C_NUMERO IN (1, 2, 3)");  // only the new customers
    Plantilla(1, 1, 0, "P", "PRECIO FIJO", "2", "12.5", "3");
    Plantilla(1, 2, 0, "P", "", "1", "0", "15");  // tariff price, the template's discount kept
    Plantilla(1, 3, 0, "S", "ESPECIAL", "1");
    Plantilla(1, 4, 0, "B", "ESCALA 60", "60");
    Plantilla(1, 5, 0, "B", "ESCALA 5", "5");
    Plantilla(1, 6, 0, "K", "COMPUESTO", "1");
    Plantilla(1, 7, 0, "P", "COMPONENTE 1", "1");
    Plantilla(1, 8, 0, "Q", "COMPONENTE 2", "1");
    Plantilla(1, 9, 0, "K", "COMPUESTO", "1");
    Plantilla(1, 10, 0, "Q", "FUERA DE ORDEN", "1");
    Plantilla(1, 11, 0, "PR", "PROMOCION", "7");
    Executa("UPDATE KDVEN SET V_TIP_COM=1, V_COM_MAR1=10 WHERE V_NUMERO=0");
    Executa("UPDATE KDART SET A_MAR_PV3=1");  // commission group 1
    const tKDResultatVERE r = g->Genera(Preguntes(tdAlbara, plGeneriques), prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.ClientsSaltats, (QStringList{U("1"), U("2"), U("3")}));
    EXPECT_EQ(r.Missatge, 28529);
    EXPECT_EQ(r.ArgumentMissatge, U("1, 2, 3"));
    const QStringList l = Linies("C2");
    auto te = [&](const char* fila) { return l.contains(U(fila)); };
    // Customer 4, tariff 0: a template price is kept with its discount, else purchase prices, and
    // a template discount survives; never scales.
    for (const char* fila : {"41/1:P:2:12.5:3:c4", "41/2:P:1:6:15:c4", "41/3:S:1:11:0:c4", "41/4:B:60:50:0:c4",
                             "41/5:B:5:50:0:c4"})
        EXPECT_TRUE(te(fila)) << fila << "\n" << l.join(U("\n")).toStdString();
    // Customer 5, tariff 1: scales 10 and 50 with 60 take 50's, with 5 none; exempt VAT class;
    // a promotion of 1 free per 3 on 7: 5 units at the promotion's price, then 2 free.
    for (const char* fila : {"42/2:P:1:10:15:c5", "42/4:B:60:80:0:c5", "42/5:B:5:100:0:c5", "42/11:PR:5:9:0:c5",
                             "42/12:PR:2:0:0:c5"})
        EXPECT_TRUE(te(fila)) << fila << "\n" << l.join(U("\n")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_CLI=5 AND L_TIPO_IVA<>0"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_CLI=6 AND L_TIPO_IVA<>1"), 0);
    // Customer 6: a special price 0 with discount 10 keeps the tariff price and takes the
    // discount; the composite is priced, its components in order are not, one out of order is.
    for (const char* fila : {"43/3:S:1:30:10:c6", "43/6:K:1:40:0:c6", "43/7:P:1:0:0:c6", "43/8:Q:1:0:0:c6",
                             "43/9:K:1:40:0:c6", "43/10:Q:1:20:0:c6"})
        EXPECT_TRUE(te(fila)) << fila << "\n" << l.join(U("\n")).toStdString();
    EXPECT_GT(D("SELECT L_IMP_COM FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=43 AND L_LINEA=6"), 0);
    EXPECT_EQ(D("SELECT L_IMP_COM FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=43 AND L_LINEA=7"), 0);
}

// Invoices: header with the next free number of the series, totals, pending amount, remittance
// x 100, receipts, the invoice date on lines and as the last sale, in one transaction.
TEST_P(Generacio, InvoicesWithTotalsReceiptsAndLastSale)
{
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_TOTAL, F_PEN_COBR) "
            "VALUES ('C', 'A', 30, :d, 1, 0, 0)",
            {{"d", QDate(2026, 3, 1)}});
    Executa("UPDATE KDCLI SET C_ULT_VEN=:d WHERE C_NUMERO=3", {{"d", QDate(2026, 6, 1)}});
    Plantilla(1, 1, 0, "P", "CUOTA", "2", "50");
    Plantilla(1, 2, 0, "Q", "EXTRA", "1", "21");
    tKDPreguntesVERE p = Preguntes(tdFactura, plGeneriques);
    p.Remesa = U("12");
    ASSERT_TRUE(g->ValidaPreguntes(p).Ok());
    const tKDResultatVERE r = g->Genera(p, prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Numeros, (QList<qint64>{31, 32, 33}));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_FAC BETWEEN 31 AND 33"), 3);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC BETWEEN 31 AND 33"), 6);
    EXPECT_DOUBLE_EQ(D("SELECT F_B_IMPO1 FROM KDFAC WHERE F_NUM_FAC=31 AND F_CANAL='C'"), 121);
    EXPECT_DOUBLE_EQ(D("SELECT F_T_IVA1 FROM KDFAC WHERE F_NUM_FAC=31 AND F_CANAL='C'"), 21);
    EXPECT_DOUBLE_EQ(D("SELECT F_TOTAL FROM KDFAC WHERE F_NUM_FAC=31 AND F_CANAL='C'"), 146.41);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC>30 AND F_PEN_COBR<>F_TOTAL"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC>30 AND F_REM_BCO<>1200"), 0);
    EXPECT_DOUBLE_EQ(D("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_NUM_FAC BETWEEN 31 AND 33"), 3 * 146.41);
    EXPECT_DOUBLE_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=2"), 146.41);
    // The invoice's date on its lines and as the last sale, unless the customer's is later.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_FECH_DOC<>:d", {{"d", QDate(2026, 3, 12)}}), 0);
    EXPECT_EQ(Valor(U("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=1")).toDate(), QDate(2026, 3, 12));
    EXPECT_EQ(Valor(U("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=3")).toDate(), QDate(2026, 6, 1));
    // The delivery-note and quotation counters are not touched by invoices.
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 40);
}

// The credit check counts what the run has already generated for the customer.
TEST_P(Generacio, CreditCountsTheDocumentsOfTheRun)
{
    Executa("UPDATE KDCLI SET C_CRED_CON=-150, C_RIESGO=40 WHERE C_NUMERO=2");
    Executa("UPDATE KDCLI SET C_CRED_CON=-1 WHERE C_NUMERO=3");
    Plantilla(1, 1, 0, "P", "CUOTA", "10", "10");
    Plantilla(2, 1, 0, "P", "CUOTA", "10", "10");
    const tKDResultatVERE r = g->Genera(Preguntes(tdAlbara, plGeneriques), prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // Customer 1 gets both; customer 2 the first only (40 + 121 > 150 after it); 3 none.
    EXPECT_EQ(N("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_CLI=1"), 2);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_CLI=2"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_CLI=3"), 0);
    EXPECT_EQ(r.ClientsSaltats, (QStringList{U("2"), U("3")}));
    EXPECT_EQ(r.Missatge, 28529);
    // Only one customer skipped: the singular text.
    Executa("DELETE FROM KDLIN WHERE L_CANAL='C2'");
    Executa("UPDATE KDCLI SET C_CRED_CON=0 WHERE C_NUMERO=2");
    const tKDResultatVERE r2 = g->Genera(Preguntes(tdAlbara, plGeneriques), prGravacio);
    EXPECT_EQ(r2.Missatge, 28530);
    EXPECT_EQ(r2.ArgumentMissatge, U("3"));
}

// Delivery-note numbers 41 and 42 taken by another workstation's documents: the batch moves
// those documents to 43 and 44, L_NUM_ALB follows, and the counter ends at the last number.
TEST_P(Generacio, TakenNumbersAreSkippedByRenumbering)
{
    for (int n : {41, 42})
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_NUM_CLI, L_DTO_GEN, L_DTO_PP, "
                "L_FOR_PAGO, L_REM_BCO, L_DESCRIP, L_TIPO_IVA, L_DTO, L_P_UNIT, L_CANTIDAD, L_IMP_COM, L_IMP_BEN, "
                "L_ST_STOCK, L_USUARIO) VALUES ('C2', 'A', :n, 1, :n, 1, 0, 0, '', 0, 'OTRO PUESTO', 1, 0, 0, 1, 0, 0, 1, 'Y')",
                {{"n", n}});
    for (int l = 1; l <= 3; ++l)
        Plantilla(1, l, 0, "P", "CUOTA", "1", "10");
    const tKDResultatVERE r = g->Genera(Preguntes(tdAlbara, plGeneriques), prGravacio);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Numeros, (QList<qint64>{43, 44, 45}));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_USUARIO='X'"), 9);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_USUARIO='X' AND L_NUM_DOC BETWEEN 43 AND 45 "
                "AND L_NUM_ALB=L_NUM_DOC"),
              9);
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 45);
    // A small batch: a clash inside a later batch renumbers that batch only.
    Executa("DELETE FROM KDLIN WHERE L_USUARIO='X' AND L_CANAL='C2'");
    Executa("UPDATE KDINI SET I_N_ALBAR=39");
    g->Limits.MidaLot = 4;
    const tKDResultatVERE r2 = g->Genera(Preguntes(tdAlbara, plGeneriques), prGravacio);
    ASSERT_TRUE(r2.Ok) << r2.Error.toStdString();
    EXPECT_EQ(r2.Numeros, (QList<qint64>{40, 43, 44}));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_USUARIO='X' AND L_NUM_ALB=L_NUM_DOC"), 9);
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 44);
}

// A failure in the middle of a recording run leaves nothing written: a raising step after the
// second document, and a refusing trigger on the invoice totals.
TEST_P(Generacio, AFailureMidRunLeavesNothing)
{
    Plantilla(1, 1, 0, "P", "CUOTA", "2", "50");
    const QString abans = Estat();
    for (int tipus : {tdPressupost, tdAlbara, tdFactura}) {
        SCOPED_TRACE(tipus);
        g->OnDocumentGenerat = [](int n) {
            if (n == 2)
                throw Exception(QStringLiteral("fallo inyectado"));
        };
        const tKDResultatVERE r = g->Genera(Preguntes(tipus, plGeneriques), prGravacio);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, U("fallo inyectado"));
        EXPECT_EQ(r.Documents, 0);
        EXPECT_EQ(Estat(), abans);
    }
    g->OnDocumentGenerat = nullptr;
    if (EsMySQL())
        Executa("CREATE TRIGGER T_FALLA BEFORE UPDATE ON KDFAC FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla'");
    else {
        Executa("CREATE EXCEPTION E_FALLA 'falla'");
        Executa("CREATE TRIGGER T_FALLA FOR KDFAC BEFORE UPDATE AS BEGIN EXCEPTION E_FALLA; END");
    }
    const tKDResultatVERE r = g->Genera(Preguntes(tdFactura, plGeneriques), prGravacio);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.contains(U("falla"))) << r.Error.toStdString();
    EXPECT_EQ(Estat(), abans);
}

// The dry run fills the local table and writes nothing: the same rows twice, numbers from the
// database, invoice totals on every line of the invoice, 0 elsewhere; blocked customers left out.
TEST_P(Generacio, DryRunFillsTheLocalTableOnly)
{
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_TOTAL, F_PEN_COBR) "
            "VALUES ('C', 'A', 30, :d, 1, 0, 0)",
            {{"d", QDate(2026, 3, 1)}});
    Executa("UPDATE KDCLI SET C_CRED_CON=-1 WHERE C_NUMERO=3");
    Plantilla(1, 1, 0, "P", "CUOTA", "2", "50");
    Plantilla(1, 2, 0, "Q", "EXTRA", "1", "21");
    const QString abans = Estat();
    auto files = [&]() {
        QStringList r;
        LocalConnection* l = g->ConnexioLocal();
        if (!l)
            return r;
        dal::Query q(l->Connection(), U("SELECT L_CANAL, L_NUM_DOC, L_LINEA, C_EMPRESA, C_TARIFA, TOTAL FROM KDLIN "
                                        "ORDER BY L_NUM_DOC, L_LINEA"));
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r << QStringLiteral("%1 %2/%3 %4 t%5 %6")
                     .arg(q.Value(0).toString(), QString::number(q.Value(1).toLongLong()),
                          QString::number(q.Value(2).toLongLong()), q.Value(3).toString().trimmed(),
                          q.Value(4).toString(), MonedaATextAmbPunt(VariantAMoneda(q.Value(5))));
        return r;
    };
    const QStringList esperat = {U("C3 31/1 CLIENTE UNO t1 146.41"), U("C3 31/2 CLIENTE UNO t1 146.41"),
                                 U("C3 32/1 CLIENTE DOS t1 146.41"), U("C3 32/2 CLIENTE DOS t1 146.41")};
    for (int vegada = 0; vegada < 2; ++vegada) {
        const tKDResultatVERE r = g->Genera(Preguntes(tdFactura, plGeneriques), prInforme);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Missatge, 0);  // no message about skipped customers in a dry run
        EXPECT_EQ(files(), esperat);
        EXPECT_EQ(Estat(), abans);
    }
    // Quotations and delivery notes: numbered from the counters, totals 0.
    const tKDResultatVERE r = g->Genera(Preguntes(tdAlbara, plGeneriques), prInforme);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(files(), (QStringList{U("C2 41/1 CLIENTE UNO t1 0"), U("C2 41/2 CLIENTE UNO t1 0"),
                                    U("C2 42/1 CLIENTE DOS t1 0"), U("C2 42/2 CLIENTE DOS t1 0")}));
    EXPECT_EQ(Estat(), abans);
    EXPECT_EQ(TipDoc(U("C3"), 25, &context), U("F    25"));
    EXPECT_EQ(TipDoc(U("C2"), 1234567, &context), U("A123456"));
}

EMPRESA_PROVA_MOTORS(Generacio);

// --- Two workstations at once ---------------------------------------------------------------------

class GeneracioDosPuestos : public Generacio {
public:
    // One workstation's run on its own connection: the invoices of customer group 9, in batches of
    // three, waiting up to 5 seconds for the other's lock. Its failure, or an empty text.
    static QString GeneraFactures(tZ72DadesDeThread& dades)
    {
        tKDGeneracioDocuments_B gen(dades);
        gen.Limits.SegonsEsperaBloqueig = 5;
        gen.Limits.MidaLot = 3;
        tKDPreguntesVERE p = Preguntes(tdFactura, plGeneriques);
        p.GrupCli = U("9");
        const tKDResultatVERE r = gen.Genera(p, prGravacio);
        return r.Ok ? QString() : r.Error.isEmpty() ? U("failed") : r.Error;
    }
};

// The other workstation of a server: a program of its own on the company the test made.
QUORVA_FILL(GeneracioFacturesPuesto)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    SetLocalSeparators(u',', u'.');
    testsupport::DiuAlPare(U("LLEST"));
    testsupport::LiniaDelPare();
    const QString error = GeneracioDosPuestos::GeneraFactures(estacio.Context());
    testsupport::DiuAlPare(error.isEmpty() ? U("FET") : U("ERROR ") + error);
    estacio.Context().TancaBDEmpresa();
}

// Two workstations generate invoices of one series at once: no number is shared and every invoice
// has all its lines and its receipts. On a server the workstations are two programs; on the
// embedded engine (one workstation) two connections of this one, in threads.
TEST_P(GeneracioDosPuestos, InvoicesOfOneSeriesNeverShareANumber)
{
    for (int n = 10; n < 16; ++n)
        Client(n, "CLIENTE", 1, 9);
    Plantilla(1, 1, 0, "P", "CUOTA", "1", "10");
    Plantilla(1, 2, 0, "Q", "EXTRA", "2", "5");
    QStringList errors;
    if (GetParam() == empresaprova::Motor::FirebirdIncrustat) {
        std::mutex m;
        auto puesto = [&](int quin) {
            auto altre = ContextAltraEstacio();
            QString error;
            if (!altre) {
                error = U("the company does not open");
            } else {
                altre->SetDataUsuari(context.DataUsuari());
                error = GeneraFactures(*altre);
            }
            altre->TancaBDEmpresa();
            std::lock_guard<std::mutex> g(m);
            if (!error.isEmpty())
                errors << QStringLiteral("%1: %2").arg(quin).arg(error);
        };
        std::thread a(puesto, 1), b(puesto, 2);
        a.join();
        b.join();
    } else {
        std::vector<std::unique_ptr<testsupport::ProcesFill>> puestos;
        for (int quin = 1; quin <= 2; ++quin)
            puestos.push_back(std::make_unique<testsupport::ProcesFill>(
                U("GeneracioFacturesPuesto"), testsupport::ValorsEstacio(context, GetParam(), root.path(), U("X"))));
        for (auto& p : puestos)
            ASSERT_EQ(p->Resposta(), U("LLEST")) << p->Sortida().toStdString();
        // Both start together.
        for (auto& p : puestos)
            p->Envia(U("GO"));
        for (auto& p : puestos) {
            const QString r = p->Resposta();
            if (r != U("FET"))
                errors << (r.isEmpty() ? p->Sortida() : r);
            p->Envia(U("FI"));
            EXPECT_TRUE(p->EsperaFi());
            EXPECT_EQ(p->Codi(), 0) << p->Sortida().toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(U("\n")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), 12);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C'"), 12);
    EXPECT_EQ(N("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C'"), 12);
    EXPECT_EQ(N("SELECT COUNT(*) FROM (SELECT L_NUM_DOC FROM KDLIN WHERE L_CANAL='C3' GROUP BY L_NUM_DOC "
                "HAVING COUNT(*)=2) X"),
              12);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT R_NUM_FAC) FROM KDREV"), 12);
}

INSTANTIATE_TEST_SUITE_P(Motors, GeneracioDosPuestos,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor,
                                           empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
