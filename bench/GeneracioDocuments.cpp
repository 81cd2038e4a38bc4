// Generation of invoices from a generic template on a company of each engine (embedded Firebird,
// and the MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV): a
// template of 10 lines priced from the articles' tariff for every customer, in one recording run
// (lines, invoice headers with their totals, receipts, last-sale dates and counters), beside one
// plain prepared insert of the same KDLIN rows in one transaction.
// QUORVA_BENCH_GEN_CUSTOMERS sets the customers (default 200, a short run; 5000 gives 50,000 lines).
// It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.Vendes.Generacio.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString S(const char* s) { return QString::fromLatin1(s); }

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

constexpr int kLiniesPlantilla = 10;

// The company: salesman, sections, supplier and counted customer 0, ten articles with a tariff
// price, the customers (tariff 1, receipts by their payment terms) and the template of ten lines.
QString Prepara(benchempresa::EmpresaBench& e, int clients)
{
    QStringList s{S("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                  S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"),
                  S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (100, '')"),
                  S("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"),
                  S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (0, 'CONTADO', 0)"),
                  S("UPDATE KDINI SET I_EJERCIC=2026, I_PRECLI='N', I_NPRECLI=0, I_MULTIALM='N', I_DEC_PREC=2, "
                    "I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', I_PREC_ESP='S', I_ART_BAR='S', I_IVA_INC='N', "
                    "I_IVA_INC2='N', I_IVA_INC3='N', I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, "
                    "I_BLOQ_M3='N'")};
    for (int a = 0; a < kLiniesPlantilla; ++a) {
        const QString codi = QStringLiteral("A%1").arg(a);
        const QString preu = QString::number(10 + a);
        s << QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_COMPRA, A_P_VENTA1, A_P_VENTA2, "
                            "A_SECCION, A_UBICACIO, A_PROVEED, A_ESCAND) VALUES ('%1', 'ARTICULO %1', 1, %2, %3, %3, 100, "
                            "'', 0, 'S')")
                 .arg(codi, QString::number(5 + a), preu);
        // Template price 0: every generated line takes the tariff price.
        s << QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_DTO_GEN, L_DTO_PP, "
                            "L_FOR_PAGO, L_REM_BCO, L_CODIGO, L_DESCRIP, L_ADIC1, L_ADIC2, L_TIPO_IVA, L_DTO, L_P_UNIT, "
                            "L_CANTIDAD, L_IMP_COM, L_IMP_BEN, L_SECCION, L_NUM_VEN, L_ST_STOCK, L_USUARIO) VALUES ('C@', "
                            "'A', 1, %1, 0, 0, 0, '', 0, '%2', 'CUOTA %2', '', '', 1, 0, 0, %3, 0, 0, 100, 0, 0, 'X')")
                 .arg(a + 1)
                 .arg(codi)
                 .arg(1 + a % 3);
    }
    QString error = e.Executa(s);
    if (error.isEmpty())
        error = e.OmpleFiles(clients,
                             S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, "
                               "C_TARIFA, C_GRUPO, C_CL_IVA, C_REM_BCO) SELECT seq, CONCAT('CLIENTE ', seq), 0, "
                               "'0103001', 0, 0, 1, 1, '', 0"),
                             S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, "
                               "C_TARIFA, C_GRUPO, C_CL_IVA, C_REM_BCO) VALUES (:I, 'CLIENTE ' || :I, 0, '0103001', "
                               "0, 0, 1, 1, '', 0)"));
    return error;
}

// The generated invoice lines, every column, as read back after the run.
struct Files {
    QStringList columnes;
    QList<QVariantList> files;
};

QString LlegeixLinies(dal::Connection& c, Files& f)
{
    dal::Query q(c, S("SELECT * FROM KDLIN WHERE L_CANAL=:c ORDER BY L_NUM_DOC, L_LINEA"));
    q.SetParam(S("c"), S("C3"));
    if (!q.Open())
        return q.LastError().message;
    for (int i = 0; i < q.FieldCount(); ++i)
        f.columnes << q.FieldName(i);
    for (; !q.Eof(); q.Next())
        f.files << q.Row();
    q.Close();
    c.Commit();
    return QString();
}

// The floor: the same rows, under another series so that they do not clash, one prepared insert
// executed per row in one transaction, committed. The copies are removed afterwards, untimed.
QString InsercioPlana(dal::Connection& c, const Files& f, double& segons)
{
    QStringList pars;
    for (const QString& col : f.columnes)
        pars << u':' + col;
    const int serie = int(f.columnes.indexOf(S("L_SERIE")));
    const auto t0 = Rellotge::now();
    {
        dal::Transaction t(c);
        t.Start();
        dal::Query q(c, S("INSERT INTO KDLIN (") + f.columnes.join(u',') + S(") VALUES (") + pars.join(u',') + u')', &t);
        if (!q.Prepare())
            return q.LastError().message;
        for (const QVariantList& fila : f.files) {
            for (int i = 0; i < fila.size(); ++i)
                q.SetParamAt(i, i == serie ? QVariant(S("Z")) : fila.at(i));
            if (!q.Exec())
                return q.LastError().message;
        }
        if (!t.Commit())
            return t.LastError().message;
    }
    segons = Segons(t0);
    dal::Query d(c, S("DELETE FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='Z'"));
    if (!d.Exec())
        return d.LastError().message;
    c.Commit();
    return QString();
}

void BM_GeneraFactures(benchmark::State& state)
{
    const int clients = Entorn("QUORVA_BENCH_GEN_CUSTOMERS", 200);
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor(state.range(0)), u'V', true);
    if (error.isEmpty())
        error = Prepara(e, clients);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().RefrescaValorsTaulaINI();
    e.Context().SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    kdvere::tKDPreguntesVERE p;
    p.TipusDocument = kdvere::tdFactura;
    p.Plantilla = kdvere::plGeneriques;
    p.SerieFactura = S("A");
    p.DataFactures = QDate(2026, 3, 12);
    double segons = 0, floor = 0;
    int documents = 0, linies = 0, rebuts = 0;
    for (auto _ : state) {
        kdvere::tKDGeneracioDocuments_B g(e.Context());
        auto t0 = Rellotge::now();
        const kdvere::tKDResultatVERE r = g.Genera(p, kdvere::prGravacio);
        segons = Segons(t0);
        if (!r.Ok) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        documents = r.Documents;
        linies = r.Linies;
        Files f;
        error = LlegeixLinies(e.C(), f);
        if (error.isEmpty())
            error = InsercioPlana(e.C(), f, floor);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        dal::Query q(e.C(), S("SELECT COUNT(*) FROM KDREV"));
        if (q.Open())
            rebuts = q.Value(0).toInt();
        q.Close();
        e.C().Commit();
    }
    state.counters["customers"] = clients;
    state.counters["invoices"] = documents;
    state.counters["lines"] = linies;
    state.counters["receipts"] = rebuts;
    state.counters["generate_s"] = segons;
    state.counters["insert_s"] = floor;
    state.counters["ratio"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(clients) + " customers x " +
                   std::to_string(kLiniesPlantilla) + " template lines, invoices with receipts");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_GeneraFactures)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
