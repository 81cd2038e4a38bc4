#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "VQ.Tractaments.FATI.Proces.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QDate>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <random>
#include <thread>

using namespace empresaprova;

namespace {

Money D(double v) { return Money::fromDouble(v); }
QString S(const char* s) { return QString::fromUtf8(s); }

const QDate kLimit(2026, 3, 31);

struct Linia {
    const char* Codi;  // nullptr: a line without code
    int TipusIva;
    double Quantitat;
    double Preu;
    int Magatzem = 1;
    int Dto = 0;
};
struct Pagament {
    const char* Moneda;
    double Import;
};

// A company of 2026 with waiters, sections, articles of every VAT type, the cash customer and
// payment methods of two bank remittances (one of three digits); tickets are written as the point
// of sale posts them: lines to KDTIK unmarked, payments to KDCAJ with the ticket's total on the
// first row.
class AgrupacioTiquets : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        Executa(S("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_MON=2, I_DEC_CANT=3, I_IVA1=21, I_IVA2=10, "
                  "I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', "
                  "I_SER_FACT='A', I_FACT_TIC='G'"));
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        for (int v : {1, 2, 3})
            Executa(S("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (%1,'CAMARERO %1')").arg(v));
        for (int s : {0, 100, 200})
            Executa(S("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (%1,'S%1')").arg(s));
        for (const char* a : {"0", "A", "B", "C", "D", "E", "0010", "0100", "10"})
            Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES (:C,:C,100)"), {{S("C"), S(a)}});
        Executa(S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_FOR_PAGO) "
                  "VALUES (0,'CONTADO',1,'A',0,'0000000')"));
        Executa(S("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('TA','TARJETA',5)"));
        Executa(S("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('TB','BANCO',123)"));
        Executa(S("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('RR','REDONDEO',0)"));
        OmpleTaulaIvas(&context, fIvas);
    }

    // Posts ticket parNumero; without payments it is paid in cash. Returns its total.
    Money Tiquet(int parNumero, int parCambrer, const std::vector<Linia>& parLinies,
                 std::vector<Pagament> parPagaments = {}, QDate parData = QDate(2026, 3, 10), bool parTotalRepetit = false)
    {
        Money total;
        int n = 0;
        for (const Linia& l : parLinies) {
            const Money preu = AfegeixIva(NormalitzaTipusIva(l.TipusIva), fIvas, &context, D(l.Preu));
            total += CalculaImportLinia(1, D(l.Quantitat), preu, Money::fromInteger(l.Dto), Money());
            Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,"
                      "T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) VALUES (:N,:L,:F,:V,:C,"
                      "'LINEA',:T,:DT,:Q,:P,100,:M,0.5,0.1,'N')"),
                    {{S("N"), parNumero}, {S("L"), ++n}, {S("F"), parData}, {S("V"), parCambrer},
                     {S("C"), l.Codi ? QVariant(S(l.Codi)) : QVariant()}, {S("T"), l.TipusIva}, {S("DT"), l.Dto},
                     {S("Q"), QVariant::fromValue(D(l.Quantitat))}, {S("P"), QVariant::fromValue(D(l.Preu))},
                     {S("M"), l.Magatzem}});
        }
        if (parPagaments.empty())
            parPagaments.push_back({"", total.toDouble()});
        int linia = 0;
        for (const Pagament& p : parPagaments) {
            ++linia;
            Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                      "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
                      "(:N,:L,'T','',:D,'X',:V,:F,'12:00',:M,:I,'FS',0,:T,0,'N','')"),
                    {{S("N"), ++fNumeroCaixa}, {S("L"), linia}, {S("D"), parNumero}, {S("V"), parCambrer},
                     {S("F"), parData}, {S("M"), *p.Moneda ? QVariant(S(p.Moneda)) : QVariant()}, {S("I"), QVariant::fromValue(D(p.Import))},
                     {S("T"), QVariant::fromValue(linia == 1 || parTotalRepetit ? total : Money())}});
        }
        if (parData <= kLimit)
            fPagat += total;
        return total;
    }

    std::unique_ptr<tVQFATIProces> Proces()
    {
        auto p = std::make_unique<tVQFATIProces>(context);
        p->DataLimit = kLimit;
        p->DataFactura = kLimit;
        p->Serie = S("A");
        return p;
    }

    int Enter(const QString& sql) { return Valor(sql).toInt(); }
    Money Import(const QString& sql) { return VariantAMoneda(Valor(sql)); }

    // After a complete run: the invoices add up to what the tickets were paid, every ticket line
    // and payment row is marked, and each article's quantity and amount are in the invoices once.
    void ComprovaInvariant()
    {
        EXPECT_EQ(Import(S("SELECT SUM(F_TOTAL) FROM KDFAC WHERE F_CANAL='C'")), fPagat);
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'S' AND T_FECHA<='2026-03-31'")), 0);
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TRA_FAC<>'S' AND J_FECHA<='2026-03-31'")), 0);
        dal::Query q(Empresa(), S("SELECT T_CODIGO,SUM(T_CANTIDAD) FROM KDTIK WHERE T_CODIGO IS NOT NULL AND T_CODIGO<>'0' "
                                  "AND T_ACUMULAD='S' GROUP BY T_CODIGO"));
        ASSERT_TRUE(q.Open());
        QList<QPair<QString, Money>> quantitats;
        for (; !q.Eof(); q.Next())
            quantitats.append({q.Value(0).toString().trimmed(), VariantAMoneda(q.Value(1))});
        q.Close();
        for (const auto& [codi, quantitat] : quantitats)
            EXPECT_EQ(VariantAMoneda(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO=:C"),
                                           {{S("C"), codi}})),
                      quantitat)
                << codi.toStdString();
        // Generic and uncoded lines: one invoice line each.
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE (T_CODIGO IS NULL OR T_CODIGO='0') AND T_ACUMULAD='S'")),
                  Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_LINEA>1 AND (L_CODIGO IS NULL OR "
                          "(L_CODIGO='0' AND L_DESCRIP<>'AJUSTE'))")));
        // Every invoice has its receipts.
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND NOT EXISTS (SELECT 1 FROM KDREV WHERE "
                          "R_SERIE=F_SERIE AND R_NUM_FAC=F_NUM_FAC)")),
                  0);
    }

    tKDPercentatgesIVA fIvas{};
    int fNumeroCaixa = 0;
    Money fPagat;
};

struct Cas {
    const char* Nom;
    std::function<void(AgrupacioTiquets&)> Prepara;
    int Factures;
    std::function<void(AgrupacioTiquets&)> Comprova;
};

class AgrupacioTiquetsCasos : public AgrupacioTiquets {
public:
    using AgrupacioTiquets::Enter;
    using AgrupacioTiquets::Executa;
    using AgrupacioTiquets::Import;
    using AgrupacioTiquets::Tiquet;
    using AgrupacioTiquets::Valor;
};

TEST_P(AgrupacioTiquetsCasos, CasosDeLaTirada)
{
    using T = AgrupacioTiquetsCasos;
    const std::vector<Cas> casos = {
        {"dos camarers el mateix dia",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10}});
             static_cast<T&>(t).Tiquet(2, 2, {{"A", 1, 1, 10}});
         },
         2, nullptr},
        {"un tiquet en dos magatzems: el cobrament compta una vegada",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10, 1}, {"B", 2, 2, 5, 2}}, {{"", 10}, {"TA", 13.1}});
         },
         2,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='0' AND L_LINEA>1")), 0);
         }},
        {"el total repetit a cada fila de pagament compta una vegada",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10}}, {{"", 5}, {"TA", 7.1}}, QDate(2026, 3, 10), true);
         },
         1,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='0'")), 0);
             EXPECT_EQ(c.Import(S("SELECT SUM(R_IMP_REC) FROM KDREV")), D(12.1));
         }},
        {"un quart tipus d'IVA comença una altra factura; les línies sense codi no",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10}, {"B", 2, 1, 10}, {"C", 3, 1, 10}, {nullptr, 0, 1, 1},
                                              {"D", 0, 1, 10}, {"A", 1, 1, 10}});
         },
         2,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             // The second invoice starts at D and takes the A that follows.
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO IN ('D','A') AND "
                                 "L_NUM_DOC=(SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_CANAL='C')")),
                       2);
         }},
        {"deu tiquets del mateix article fan una línia",
         [](AgrupacioTiquets& t) {
             for (int i = 1; i <= 10; ++i)
                 static_cast<T&>(t).Tiquet(i, 1, {{"B", 2, 1, 2.5}});
         },
         1,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='B'")), 1);
             EXPECT_EQ(c.Valor(S("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C3' AND L_LINEA=1")).toString().trimmed(),
                       S("Tickets 1 - 10"));
         }},
        {"línies genèriques una per una des de la 2",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"0", 1, 1, 3}, {"A", 1, 1, 10}, {"0", 1, 2, 4}});
         },
         1,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='0' AND L_LINEA IN (2,3)")), 2);
             EXPECT_EQ(c.Valor(S("SELECT L_CODIGO FROM KDLIN WHERE L_CANAL='C3' AND L_LINEA=4")).toString().trimmed(), S("A"));
         }},
        {"quantitats que sumen 0 facturen l'import",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"E", 0, 2, 1.5}});
             static_cast<T&>(t).Tiquet(2, 1, {{"E", 0, -2, 1.0}});
         },
         1,
         [](AgrupacioTiquets& t) {
             EXPECT_EQ(static_cast<T&>(t).Import(S("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C'")), D(1.0));
         }},
        {"tiquets posteriors a la data límit no s'agrupen",
         [](AgrupacioTiquets& t) {
             static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10}});
             static_cast<T&>(t).Tiquet(2, 1, {{"A", 1, 1, 10}}, {}, QDate(2026, 4, 1));
         },
         1,
         [](AgrupacioTiquets& t) {
             EXPECT_EQ(static_cast<T&>(t).Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO=2 AND T_ACUMULAD='N'")), 1);
         }},
        {"una línia sense codi d'un tipus que no fa servir cap línia amb codi no omple cap banda",
         [](AgrupacioTiquets& t) { static_cast<T&>(t).Tiquet(1, 1, {{"A", 1, 1, 10}, {nullptr, 2, 1, 5}}); },
         1,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Import(S("SELECT F_T_IVA1 FROM KDFAC WHERE F_CANAL='C'")), D(21));
             EXPECT_EQ(c.Import(S("SELECT F_B_IMPO1 FROM KDFAC WHERE F_CANAL='C'")), D(10));
             EXPECT_EQ(c.Import(S("SELECT F_B_IMPO2 FROM KDFAC WHERE F_CANAL='C'")), Money());
             EXPECT_EQ(c.Import(S("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C'")), D(17.6));
         }},
        {"l'ajust d'arrodoniment a la darrera factura",
         [](AgrupacioTiquets& t) {
             for (int i = 1; i <= 3; ++i)
                 static_cast<T&>(t).Tiquet(i, 1, {{"A", 1, 1, 0.3333}});
         },
         1,
         [](AgrupacioTiquets& t) {
             auto& c = static_cast<T&>(t);
             EXPECT_EQ(c.Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='0'")), 1);
         }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        for (const char* taula : {"KDREV", "KDLIN", "KDFAC", "KDCAJ", "KDTIK"})
            Executa(S("DELETE FROM ") + S(taula));
        fPagat = Money();
        c.Prepara(*this);
        auto p = Proces();
        p->AcumulaTiquetsEnFactura();
        EXPECT_TRUE(p->Resultat);
        EXPECT_EQ(p->FacturesCreades.size(), c.Factures);
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'")), c.Factures);
        if (c.Comprova)
            c.Comprova(*this);
        if (c.Factures > 0) {
            // The adjustment line counts as a generic line for the invariant's line count.
            Executa(S("UPDATE KDLIN SET L_DESCRIP='AJUSTE' WHERE L_CODIGO='0' AND L_DESCRIP=:D"),
                    {{S("D"), DonaTextIdioma(56115).isEmpty() || DonaTextIdioma(56115) == S("56115")
                                  ? S("Ajuste por redondeo")
                                  : DonaTextIdioma(56115)}});
            ComprovaInvariant();
        }
    }
}

TEST_P(AgrupacioTiquetsCasos, SenseTiquetsNoEscriuRes)
{
    Tiquet(1, 1, {{"A", 1, 1, 10}}, {}, QDate(2026, 4, 2));
    auto p = Proces();
    p->AcumulaTiquetsEnFactura();
    EXPECT_FALSE(p->Resultat);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD='S'")), 0);
}

TEST_P(AgrupacioTiquetsCasos, AmbUnaTransaccioObertaNoFaRes)
{
    Tiquet(1, 1, {{"A", 1, 1, 10}});
    ASSERT_TRUE(Empresa().StartTransaction());
    auto p = Proces();
    p->AcumulaTiquetsEnFactura();
    Empresa().Rollback();
    EXPECT_TRUE(p->Resultat);
    EXPECT_FALSE(p->MissatgeRebuig.isEmpty());
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC")), 0);
}

// A failure in the third invoice: the first two stay complete, the third and its tickets are as
// before, and a new run finishes the work. A ticket posted meanwhile by another workstation is
// left for the next run.
TEST_P(AgrupacioTiquetsCasos, UnaFallaDesfaNomesLaFacturaEnCurs)
{
    Tiquet(1, 1, {{"A", 1, 2, 10}, {"0", 1, 1, 3}}, {{"", 20}, {"TA", 7.83}});
    Tiquet(2, 2, {{"B", 2, 1, 5}});
    Tiquet(3, 3, {{"C", 3, 3, 2}, {"A", 1, 1, 10}}, {{"TB", 18.34}});
    auto p = Proces();
    // Another workstation posts ticket 4 while the second invoice is written: its own connection
    // on its own thread, done before the third begins. Its ticket of article A and the invoices
    // of article A never hold that article's rows at the same time here (how an invoice waits for
    // a workstation's rows is the test below).
    const QStringList parametres = Empresa().Params();
    std::thread altra;
    std::atomic<bool> posat{false};
    p->OnProgres = [&](int parFactura, int) {
        if (parFactura == 1)
            altra = std::thread([&] {
                dal::Connection c;
                c.Params() = parametres;
                if (c.Open()
                    && c.ExecSQL(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,"
                                   "T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) "
                                   "VALUES (4,1,:F,1,'A','LINEA',1,0,1,10,100,1,0,0,'N')"),
                                 {{S("F"), QDate(2026, 3, 20)}}))
                    posat = c.Commit();
            });
        if (parFactura == 2 && altra.joinable())
            altra.join();
    };
    p->AbansDeConfirmarFactura = [&](int parFactura) {
        if (parFactura == 2)
            throw Exception(S("fallada provocada"));
    };
    try {
        p->AcumulaTiquetsEnFactura();
        ADD_FAILURE() << "the run should have stopped";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(S("fallada provocada"))) << e.message().toStdString();
    }
    if (altra.joinable())
        altra.join();
    EXPECT_TRUE(posat);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'")), 2);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=3")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD='S'")), 3);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO IN (3,4) AND T_ACUMULAD='N'")), 3);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_NUM_DOC=3 AND J_TRA_FAC='S'")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_NUM_DOC IN (1,2) AND J_TRA_FAC<>'S'")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDREV WHERE R_NUM_FAC=3")), 0);

    // Ticket 4 has no payment rows: give it one, as its posting would.
    Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,"
              "J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
              "(900,1,'T','',4,'X',1,'2026-03-20','12:00',NULL,12.1,'FS',0,12.1,0,'N','')"));
    fPagat += D(12.1);
    auto segona = Proces();
    segona->AcumulaTiquetsEnFactura();
    EXPECT_TRUE(segona->Resultat);
    EXPECT_EQ(segona->FacturesCreades, (QList<int>{3, 4}));
    ComprovaInvariant();
}

// A workstation posts a ticket of article A while the run is about to write the invoice of A: it
// holds the article's stock rows until it commits, so the invoice waits for them, and then
// completes with the workstation's change counted (on Firebird the wait ends in an update
// conflict, which the run meets by running the statement again). The workstation commits only
// once the run's connection is seen waiting for its rows.
TEST_P(AgrupacioTiquetsCasos, LaFacturaEsperaLesFilesDUnaAltraCaixa)
{
    Tiquet(1, 1, {{"A", 1, 2, 10}});
    const Money existencies = Import(S("SELECT A_SAL_ANU FROM KDART WHERE A_CODIGO='A'"));
    const QStringList parametres = Empresa().Params();
    const qint64 sessio = Valor(EsMySQL() ? S("SELECT CONNECTION_ID()")
                                          : S("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    // Whether the run's connection waits (or has waited) for a row: on MariaDB from the engine's
    // own report, read as it is now (its information tables are a cache that a frequent reader
    // keeps from being refreshed), on Firebird from the connection's record statistics.
    const auto esperant = [&](dal::Connection& parVigia, QString& parError) {
        dal::Query q(parVigia, EsMySQL() ? S("SHOW ENGINE INNODB STATUS")
                                         : S("SELECT r.MON$RECORD_WAITS FROM MON$ATTACHMENTS a JOIN MON$RECORD_STATS r "
                                             "ON r.MON$STAT_ID=a.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID=:S"));
        if (!EsMySQL())
            q.SetParam(S("S"), sessio);
        if (!q.Open()) {
            parError = q.LastError().message;
            return false;
        }
        bool r = false;
        if (EsMySQL()) {
            const QString fil = S(" thread id %1,").arg(sessio);
            for (const QString& t : q.Value(2).toString().split(S("---TRANSACTION")))
                r = r || (t.contains(fil) && t.contains(S("LOCK WAIT")));
        } else {
            r = !q.Eof() && q.Value(0).toLongLong() > 0;
        }
        q.Close();
        parVigia.Commit();
        return r;
    };
    std::thread altra;
    std::mutex m;
    std::condition_variable canvi;
    bool retingut = false;
    std::atomic<bool> acabat{false}, esperat{false}, posat{false};
    QString errorAltra;
    auto p = Proces();
    p->OnProgres = [&](int parFactura, int) {
        if (parFactura != 0 || altra.joinable())
            return;
        altra = std::thread([&] {
            dal::Connection c, vigia;
            c.Params() = parametres;
            vigia.Params() = parametres;
            bool ok = c.Open() && vigia.Open() && c.StartTransaction()
                      && c.ExecSQL(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,"
                                     "T_TIP_IVA,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,"
                                     "T_ACUMULAD) VALUES (4,1,:F,1,'A','LINEA',1,0,1,10,100,1,0,0,'N')"),
                                   {{S("F"), QDate(2026, 3, 20)}});
            if (!ok)
                errorAltra = c.LastError().message + vigia.LastError().message;
            {
                std::lock_guard<std::mutex> l(m);
                retingut = true;
            }
            canvi.notify_all();
            if (!ok)
                return;
            // The rows stay held until the run waits for them (or has finished without).
            while (!acabat && !esperat && errorAltra.isEmpty())
                esperat = esperant(vigia, errorAltra);
            posat = c.Commit();
        });
        std::unique_lock<std::mutex> l(m);
        canvi.wait(l, [&] { return retingut; });
    };
    EXPECT_NO_THROW(p->AcumulaTiquetsEnFactura());
    acabat = true;
    if (altra.joinable())
        altra.join();
    EXPECT_TRUE(errorAltra.isEmpty()) << errorAltra.toStdString();
    EXPECT_TRUE(esperat);
    EXPECT_TRUE(posat);
    EXPECT_EQ(p->FacturesCreades, QList<int>{1});
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO=1 AND T_ACUMULAD='S'")), 1);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO=4 AND T_ACUMULAD='N'")), 1);
    EXPECT_EQ(Import(S("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C'")), fPagat);
    // The workstation's ticket and the invoice's line each took their quantity out once; the
    // grouped ticket gave its own back.
    EXPECT_EQ(Import(S("SELECT A_SAL_ANU FROM KDART WHERE A_CODIGO='A'")), existencies + D(1));
}

// Numbers: the number after 999,999 is 1; when 1 is taken too the run stops with a message
// instead of trying for ever, and what was written before stays.
TEST_P(AgrupacioTiquetsCasos, NumeracioAl999999)
{
    Executa(S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS,F_FECH_FAC,F_NUM_CLI,F_TOTAL) VALUES "
              "('C','A',999999,1,'2026-01-02',0,0)"));
    Tiquet(1, 1, {{"A", 1, 1, 10}});
    Tiquet(2, 2, {{"A", 1, 1, 10}});
    auto p = Proces();
    EXPECT_THROW(p->AcumulaTiquetsEnFactura(), Exception);
    EXPECT_EQ(p->FacturesCreades, QList<int>{1});
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD='S'")), 1);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'")), 2);
}

// Each header reads the next number inside the invoice's transaction.
TEST_P(AgrupacioTiquetsCasos, CadaCapcaleraLlegeixElNumeroSeguent)
{
    Tiquet(1, 1, {{"A", 1, 1, 10}});
    auto p = Proces();
    p->MaxIntentsNumero = 3;
    dal::TransactionOptions o;
    dal::Transaction t(Empresa(), o);
    ASSERT_TRUE(t.Start());
    EXPECT_EQ(p->CreaCapcaleraFactura(t), 1);
    EXPECT_EQ(p->CreaCapcaleraFactura(t), 2);
    t.Rollback();
}

// The run-wide marks: a payment row of a ticket in the run's range with no line to group, and a
// line marked neither way, are marked at the end; with tickets invoiced one by one the lines keep
// only the marks each invoice made. Rows after the run's last ticket are left alone.
TEST_P(AgrupacioTiquetsCasos, MarquesDeTotaLaTirada)
{
    for (const char* mode : {"G", "I"}) {
        SCOPED_TRACE(mode);
        for (const char* taula : {"KDREV", "KDLIN", "KDFAC", "KDCAJ", "KDTIK"})
            Executa(S("DELETE FROM ") + S(taula));
        Executa(S("UPDATE KDINI SET I_FACT_TIC=:M"), {{S("M"), S(mode)}});
        context.RefrescaValorsTaulaINI();
        Tiquet(1, 1, {{"A", 1, 1, 10}});
        Tiquet(3, 1, {{"A", 1, 1, 10}});
        for (int tiquet : {2, 5}) {
            Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                      "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
                      "(:N,1,'T','',:D,'X',1,'2026-03-10','12:00',NULL,5,'FS',0,5,0,'N','')"),
                    {{S("N"), 800 + tiquet}, {S("D"), tiquet}});
            Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,"
                      "T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) VALUES (:N,1,"
                      "'2026-03-10',1,'B','LINEA',1,0,1,5,100,1,0,0,'X')"),
                    {{S("N"), tiquet}});
        }
        auto p = Proces();
        p->AcumulaTiquetsEnFactura();
        EXPECT_EQ(p->FacturesCreades.size(), 1);
        EXPECT_EQ(Valor(S("SELECT J_TRA_FAC FROM KDCAJ WHERE J_NUM_DOC=2")).toString().trimmed(), S("S"));
        EXPECT_EQ(Valor(S("SELECT J_TRA_FAC FROM KDCAJ WHERE J_NUM_DOC=5")).toString().trimmed(), QString());
        EXPECT_EQ(Valor(S("SELECT T_ACUMULAD FROM KDTIK WHERE T_NUMERO=2")).toString().trimmed(),
                  *mode == 'G' ? S("S") : S("X"));
        EXPECT_EQ(Valor(S("SELECT T_ACUMULAD FROM KDTIK WHERE T_NUMERO=5")).toString().trimmed(), S("X"));
        EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO IN (1,3) AND T_ACUMULAD='S'")), 2);
        EXPECT_EQ(Import(S("SELECT SUM(F_TOTAL) FROM KDFAC WHERE F_CANAL='C'")), D(24.2));
    }
}

// Any set of tickets: the run's invoices add up to what their tickets were charged, to the cent,
// whatever the prices, quantities, discounts, VAT types, waiters and payments; one waiter's
// tickets in one invoice give that invoice's total. Each seed is one set.
TEST_P(AgrupacioTiquetsCasos, QualsevolConjuntDeTiquetsQuadraAlCentim)
{
    const char* const codis[] = {"A", "B", "C", "D", "E", "0010", "0", nullptr};
    const int tipusIva[] = {1, 1, 2, 3, 0};
    const QString ajust = DonaTextIdioma(56115).isEmpty() || DonaTextIdioma(56115) == S("56115")
                              ? S("Ajuste por redondeo")
                              : DonaTextIdioma(56115);
    for (unsigned llavor = 1; llavor <= 16; ++llavor) {
        SCOPED_TRACE(llavor);
        for (const char* taula : {"KDREV", "KDLIN", "KDFAC", "KDCAJ", "KDTIK"})
            Executa(S("DELETE FROM ") + S(taula));
        fPagat = Money();
        std::mt19937 g(llavor);
        const auto entre = [&g](int a, int b) { return a + int(g() % unsigned(b - a + 1)); };
        const int cambrers = llavor % 4 == 0 ? 2 : 1;
        const int tiquets = entre(1, 14);
        for (int t = 1; t <= tiquets; ++t) {
            std::vector<Linia> linies;
            Money total;
            for (int n = entre(1, 5); n > 0; --n) {
                Linia l{codis[entre(0, 7)], tipusIva[entre(0, 4)], double(entre(1, 4)), 0};
                if (entre(0, 9) == 0)
                    l.Quantitat = -1;
                if (entre(0, 5) == 0)
                    l.Dto = 10;
                // A price typed with VAT, kept without it to four decimals as the point of sale posts it.
                const Money net = TreuIva(NormalitzaTipusIva(l.TipusIva), 4, fIvas, Money::fromUnits(entre(5, 3000) * 100));
                l.Preu = net.toDouble();
                const Money preu = AfegeixIva(NormalitzaTipusIva(l.TipusIva), fIvas, &context, D(l.Preu));
                total += CalculaImportLinia(1, D(l.Quantitat), preu, Money::fromInteger(l.Dto), Money());
                linies.push_back(l);
            }
            std::vector<Pagament> pagaments;
            if (entre(0, 2) == 0 && total > Money::fromInteger(2)) {
                const double targeta = std::floor(total.toDouble() / 2);
                pagaments = {{entre(0, 1) ? "TA" : "TB", targeta}, {"", (total - D(targeta)).toDouble()}};
            }
            EXPECT_EQ(Tiquet(t, entre(1, cambrers), linies, pagaments), total);
        }
        auto p = Proces();
        p->AcumulaTiquetsEnFactura();
        ASSERT_TRUE(p->Resultat);
        EXPECT_EQ(Import(S("SELECT SUM(F_TOTAL) FROM KDFAC WHERE F_CANAL='C'")), fPagat);
        if (p->FacturesCreades.size() == 1) {
            EXPECT_EQ(Import(S("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C'")), fPagat);
        }
        // The receipts of each invoice add up to it.
        EXPECT_EQ(Import(S("SELECT SUM(R_IMP_REC) FROM KDREV")), fPagat);
        Executa(S("UPDATE KDLIN SET L_DESCRIP='AJUSTE' WHERE L_CODIGO='0' AND L_DESCRIP=:D"), {{S("D"), ajust}});
        ComprovaInvariant();
    }
}

// An invoice of more tickets than one statement marks: a line of a late ticket deleted by
// another workstation after the run read it stops that invoice, named by its ticket, and leaves
// every row as it was; the next run marks every line and payment row of them all.
TEST_P(AgrupacioTiquetsCasos, UnTiquetCanviatAturaLaFacturaDeMoltsTiquets)
{
    constexpr int kTiquets = 150;
    for (int n = 1; n <= kTiquets; ++n)
        Tiquet(n, 1, {{"A", 1, 1, 10}, {"B", 1, 1, 5}});
    auto p = Proces();
    p->OnProgres = [&](int parFactura, int) {
        if (parFactura == 0)
            Executa(S("DELETE FROM KDTIK WHERE T_NUMERO=140 AND T_LINEA=2"));
    };
    try {
        p->AcumulaTiquetsEnFactura();
        ADD_FAILURE() << "the invoice should have stopped";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(S("El ticket 140 ha cambiado"))) << e.message().toStdString();
    }
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDFAC")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'N'")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TRA_FAC='S'")), 0);

    auto segona = Proces();
    segona->AcumulaTiquetsEnFactura();
    EXPECT_EQ(segona->FacturesCreades, QList<int>{1});
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD='S'")), 2 * kTiquets - 1);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TRA_FAC='S'")), kTiquets);
    EXPECT_EQ(Import(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='B'")),
              Money::fromInteger(kTiquets - 1));
}

// Two hundred tickets of three waiters in two warehouses, more than one statement marks, paid in
// cash or part by card, with generic lines, and invoices of up to sixty merged lines (every
// article in every VAT type and discount), more than one statement writes: every invoice, invoice
// line, receipt and mark row for row as the tickets give them, and each article's stock as it was
// before the run (the marks give back what the tickets took, the invoice lines take it again).
// Prices are whole tens, so every line's VAT and discount come to whole cents and no rounding
// adjustment is needed.
TEST_P(AgrupacioTiquetsCasos, MoltsTiquetsFilaAFila)
{
    const char* const codis[] = {"A", "B", "C", "D", "0010"};
    const int descomptes[] = {0, 10, 20, 50};
    struct Fusionada {
        int TipusIva, Dto;
        Money Quantitat, Import;  // the import without VAT nor discount
        int Linies = 0;           // ticket lines merged
    };
    struct Esperada {
        int Primer = 0, Darrer = 0;
        QStringList Generiques;                    // code '0' lines in ticket order: "quantity|price"
        QMap<QString, QList<Fusionada>> Linies;    // by code, in order of first appearance
        QMap<int, Money> Bases;                    // by VAT type
        Money Total, Targeta;
    };
    QMap<QPair<int, int>, Esperada> perClau;  // waiter, warehouse: the order of the invoices
    const auto text = [](Money m) { return QString::number(m.units()); };
    for (int n = 1; n <= 200; ++n) {
        const int cambrer = 1 + n % 3, magatzem = n % 7 == 0 ? 2 : 1;
        std::vector<Linia> linies;
        for (int j = 0; j <= n % 4; ++j) {
            const int article = (n + 2 * j) % 5;
            linies.push_back({codis[article], 1 + (n + j) % 3, double(1 + (n + j) % 3), 10.0 * (article + 1), magatzem,
                              descomptes[(n / 3 + j) % 4]});
        }
        if (n % 13 == 0)
            linies.push_back({"0", 1, 1, 3, magatzem});
        Money total;
        for (const Linia& l : linies)
            total += CalculaImportLinia(1, D(l.Quantitat), AfegeixIva(l.TipusIva, fIvas, &context, D(l.Preu)),
                                        Money::fromInteger(l.Dto), Money());
        std::vector<Pagament> pagaments;
        Money targeta;
        if (n % 4 == 0) {
            targeta = Money::fromInteger(qint64(total.toDouble() / 2));
            pagaments = {{"TA", targeta.toDouble()}, {"", (total - targeta).toDouble()}};
        }
        ASSERT_EQ(Tiquet(n, cambrer, linies, pagaments), total);
        Esperada& f = perClau[{cambrer, magatzem}];
        f.Primer = f.Primer == 0 ? n : f.Primer;
        f.Darrer = n;
        f.Total += total;
        f.Targeta += targeta;
        for (const Linia& l : linies) {
            const Money import = MultiplicaMoneda(D(l.Quantitat), D(l.Preu));
            f.Bases[l.TipusIva] += import - Money::fromUnits(import.units() * l.Dto / 100);
            if (S(l.Codi) == S("0")) {
                f.Generiques << text(D(l.Quantitat)) + u'|' + text(D(l.Preu));
                continue;
            }
            QList<Fusionada>& mateix = f.Linies[S(l.Codi)];
            auto it = std::find_if(mateix.begin(), mateix.end(),
                                   [&](const Fusionada& m) { return m.TipusIva == l.TipusIva && m.Dto == l.Dto; });
            if (it == mateix.end())
                it = mateix.insert(mateix.end(), {l.TipusIva, l.Dto, Money(), Money()});
            ++it->Linies;
            it->Quantitat += D(l.Quantitat);
            it->Import += import;
        }
    }
    auto existencies = [&] {
        QStringList r;
        dal::Query q(Empresa(), S("SELECT A_CODIGO,A_EXISTEN,A_SAL_ANU FROM KDART ORDER BY A_CODIGO"));
        for (q.Open(); !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed() + u' ' + text(VariantAMoneda(q.Value(1))) + u' '
                     + text(VariantAMoneda(q.Value(2)));
        return r;
    };
    const QStringList abans = existencies();
    auto p = Proces();
    p->AcumulaTiquetsEnFactura();
    ASSERT_TRUE(p->Resultat);

    QStringList capcaleres, linies, rebuts;
    int numero = 0, mesLinies = 0;
    for (auto it = perClau.cbegin(); it != perClau.cend(); ++it) {
        const Esperada& f = it.value();
        ++numero;
        // The bases in the order of the header's bands: types 1, 2, 3.
        QStringList bandes;
        for (int tipus : {1, 2, 3})
            if (f.Bases.contains(tipus))
                bandes << text(f.Bases.value(tipus));
        while (bandes.size() < 3)
            bandes << text(Money());
        capcaleres << QStringList{QString::number(numero), QString::number(it.key().first), text(f.Total),
                                  text(f.Total), bandes.join(u'|')}
                          .join(u'|');
        // Number, line, code, description, VAT type, discount, quantity, price, section, warehouse,
        // waiter, profit and commission (each ticket line carries 0.5 and 0.1).
        const QString qui = QString::number(it.key().second) + u'|' + QString::number(it.key().first);
        int linia = 1;
        linies << QStringList{QString::number(numero), QString::number(linia), S("-"),
                              S("Tickets %1 - %2").arg(f.Primer).arg(f.Darrer), S("0"), text(Money()), text(Money()),
                              text(Money()), S("-"), qui, text(Money()), text(Money())}
                      .join(u'|');
        for (const QString& g : f.Generiques)
            linies << QStringList{QString::number(numero), QString::number(++linia), S("0"), S("LINEA"), S("1"),
                                  text(Money()), g, S("100"), qui, text(D(0.5)), text(D(0.1))}
                          .join(u'|');
        for (auto l = f.Linies.cbegin(); l != f.Linies.cend(); ++l)
            for (const Fusionada& m : l.value())
                linies << QStringList{QString::number(numero), QString::number(++linia), l.key(), S("LINEA"),
                                      QString::number(m.TipusIva), text(Money::fromInteger(m.Dto)), text(m.Quantitat),
                                      text(DivideixMoneda(m.Import, m.Quantitat)), S("100"), qui,
                                      text(D(0.5 * m.Linies)), text(D(0.1 * m.Linies))}
                              .join(u'|');
        mesLinies = qMax(mesLinies, linia);
        rebuts << QString::number(numero) + S("|0000|") + text(f.Total - f.Targeta);
        if (!f.Targeta.isZero())
            rebuts << QString::number(numero) + S("|0500|") + text(f.Targeta);
    }
    // The rows of a statement (its :F the run's limit date), a column each letter of parTipus: 'i'
    // a number, 's' a text, 'm' an amount; "-" for null.
    const auto files = [&](const QString& sql, const char* parTipus) {
        QStringList r;
        dal::Query q(Empresa(), sql);
        if (q.ParamNames().contains(S("F")))
            q.SetParam(S("F"), kLimit);
        if (!q.Open())
            ADD_FAILURE() << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; parTipus[i]; ++i)
                c << (q.IsNull(i)             ? S("-")
                      : parTipus[i] == 'i' ? QString::number(q.Value(i).toLongLong())
                      : parTipus[i] == 's' ? q.Value(i).toString().trimmed()
                                           : text(VariantAMoneda(q.Value(i))));
            r << c.join(u'|');
        }
        return r;
    };
    EXPECT_GT(mesLinies, 41) << "an invoice of more lines than one statement writes";
    EXPECT_EQ(p->FacturesCreades.size(), perClau.size());
    EXPECT_EQ(files(S("SELECT F_NUM_FAC,F_NUM_VEN,F_TOTAL,F_PEN_COBR,F_B_IMPO1,F_B_IMPO2,F_B_IMPO3 FROM KDFAC WHERE "
                      "F_CANAL='C' AND F_SERIE='A' ORDER BY F_NUM_FAC"),
                    "iimmmmm"),
              capcaleres);
    EXPECT_EQ(files(S("SELECT L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_DTO,L_CANTIDAD,L_P_UNIT,L_SECCION,"
                      "L_ALMACEN_S,L_NUM_VEN,L_IMP_BEN,L_IMP_COM FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='A' AND "
                      "L_FECH_DOC=:F AND L_NUM_CLI=0 AND L_ST_STOCK=1 ORDER BY L_NUM_DOC,L_LINEA"),
                    "iissimmmiiimm"),
              linies);
    EXPECT_EQ(files(S("SELECT R_NUM_FAC,R_REM_BCO,R_IMP_REC FROM KDREV WHERE R_SERIE='A' ORDER BY R_NUM_FAC,R_REM_BCO"),
                    "ism"),
              rebuts);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'S'")), 0);
    EXPECT_EQ(Enter(S("SELECT COUNT(*) FROM KDCAJ WHERE J_TRA_FAC<>'S'")), 0);
    EXPECT_EQ(existencies(), abans);
    ComprovaInvariant();
}

EMPRESA_PROVA_MOTORS(AgrupacioTiquetsCasos);

}  // namespace
