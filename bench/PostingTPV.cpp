// Parking and posting of point-of-sale documents on a company of each engine (engine 0 embedded
// Firebird, 1 the Firebird test server, 2 the MariaDB test server; servers from the file named by
// QUORVA_TEST_ENV, skipped when absent):
// - parking a document of 5 and of 500 lines (header and lines in one transaction): time per
//   park; its floor, the same lines inserted by one statement per line in one transaction;
// - posting paid tickets and billed invoices of one series (QUORVA_BENCH_DOCS each, 500 by
//   default, 5 lines each), each in one transaction with its open document: documents per second;
//   its floor, the same KDLIN rows inserted directly, one transaction per
//   document, and the ratio;
// - on the two servers, paid tickets posted by QUORVA_BENCH_TERMINALS terminals at once (8 by
//   default), each a program of its own (this program run again as a child), QUORVA_BENCH_TERMINAL_DOCS
//   tickets each (100 by default), each selling its own article (QUORVA_BENCH_SHARED_ARTICLE=1:
//   all the same one, whose stock row every ticket line's trigger then updates), timed from the
//   moment all are told to start to the last one's answer; beside it one such program alone on the same company, and the ratio of the documents
//   per second of all against one. Its floor, what the engine allows that many programs at once:
//   the same programs writing the rows of as many paid tickets (the 5 ticket lines and the paid
//   open document) with numbers known beforehand, each program its own, one transaction per
//   ticket, alone and all at once, and the ratio of those (the posting's own ratio well below it
//   is the posting's numbering, not the engine; a ticket refused for a stock row another program
//   holds is written again at once, floor_rewrites). Tickets of one series are numbered without a
//   gap, so a second floor writes the same rows each under the number its transaction takes from the
//   company's ticket counter first (the counter's row held until the commit, as a gapless number
//   must be): floor_counter_*, what the engine allows gapless tickets from that many programs.
//   Those rows are removed and the counter set back before the posting runs.
//   After the runs the tickets' numbers must run from 1 to the count without repeat or gap, each
//   with its lines, and each terminal must have been told the numbers stored: the program fails
//   (exit code 1) when they do not. Beside the figures, the tries the terminals' postings made
//   again after a pause or on a number taken meanwhile (retries), and, on Firebird, their counter
//   updates run again at once after waiting for another's commit (counter_rewaits).
// Otherwise it prints figures and never fails.
#include "support/EmpresaBench.h"
#include "EstacioProva.h"
#include "ProcesFill.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    const QString error = e->Obre(Motor(state.range(0)), u'P', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    (*e->glob)->SetPrograma(L("QUORVA"));
    (*e->glob)->SetPrograma2B(L("VQ"));
    (*e->glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    const QString base = e->Executa({L("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                                     L("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'S',1)"),
                                     L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA) "
                                       "VALUES (0,'CONTADO',9,1,'A')"),
                                     L("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1) "
                                       "VALUES ('A1','ENTRECOT',100,1,10)"),
                                     L("UPDATE KDINI SET I_FACT_TIC='G', I_SER_FACT='A', I_N_TICKET=0, I_N_CAP=0")});
    if (!base.isEmpty()) {
        state.SkipWithError(base.toStdString().c_str());
        return nullptr;
    }
    e->Context().RefrescaValorsTaulaINI();
    return e;
}

const char* NomMotor(benchmark::State& state)
{
    switch (Motor(state.range(0))) {
    case Motor::FirebirdIncrustat:
        return "FirebirdEmbedded";
    case Motor::FirebirdServidor:
        return "FirebirdServer";
    default:
        return "MariaDB";
    }
}

tVQTPC_B_DadesDocumentAparcat Document(int parLinies, const QString& parArticle = L("A1"))
{
    tVQTPC_B_DadesDocumentAparcat d;
    d.Capcalera.V_SER_FAC = L("A");
    for (int i = 0; i < parLinies; ++i) {
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = parArticle;
        l.V_DESCRIP = L("ENTRECOT");
        l.V_TIPO_IVA = 1;
        l.V_CANTIDAD = Money::fromInteger(1 + i % 3);
        l.V_P_UNIT = Money::fromInteger(10);
        l.V_SECCION = 100;
        d.Linies << l;
    }
    return d;
}

void BM_Aparca(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int linies = int(state.range(1));
    tVQTPC_B_DadesDocumentAparcat d = Document(linies);
    d.Capcalera.V_MESA = 5;
    try {
        tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etOcupat, 0, tExplotacio{}, tAcumulats{}, L("A"), Money());
        long n = 0;
        const auto t0 = Rellotge::now();
        for (auto _ : state) {
            tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etOcupat, 0, tExplotacio{}, tAcumulats{}, L("A"), Money());
            ++n;
        }
        const double temps = Segons(t0) / double(n);
        // Floor: the same lines by one insert each, in one transaction.
        const int m = 10;
        const auto t1 = Rellotge::now();
        for (int k = 0; k < m; ++k) {
            e->C().StartTransaction();
            e->C().ExecSQL(L("DELETE FROM KDTPL WHERE V_NUM_CAP=:n"), {{L("n"), d.Capcalera.V_NUM_CAP}});
            tVQTPC_B::GravaKDTPL(d, 0);
            e->C().Commit();
        }
        const double terra = Segons(t1) / m;
        state.counters["park_ms"] = 1e3 * temps;
        state.counters["floor_ms"] = 1e3 * terra;
        state.counters["ratio"] = terra > 0 ? temps / terra : 0;
    } catch (const Exception& ex) {
        state.SkipWithError(ex.what());
        return;
    }
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(linies) + "-line document");
}

void BM_Comptabilitza(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int docs = benchempresa::Entorn("QUORVA_BENCH_DOCS", 500, 10);
    const bool factures = state.range(1) == 1;
    for (auto _ : state) {
        try {
            const auto t0 = Rellotge::now();
            for (int i = 0; i < docs; ++i) {
                tVQTPC_B_DadesDocumentAparcat d = Document(5);
                tVQTPC_B::GravaDocument(d, factures ? etdTPV_Factura : etdTPV_Ticket, factures ? etFacturat : etCobrat, 0,
                                        tExplotacio{}, tAcumulats{}, L("A"), Money());
            }
            const double temps = Segons(t0);
            // Floor: the same KDLIN rows, numbers known, one transaction per document.
            const auto t1 = Rellotge::now();
            for (int i = 0; i < docs; ++i) {
                e->C().StartTransaction();
                for (int l = 1; l <= 5; ++l)
                    e->C().ExecSQL(L("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,"
                                     "L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,L_SECCION) VALUES ('C3','Z',:n,:l,0,'A1','ENTRECOT',1,"
                                     "10,1,100)"),
                                   {{L("n"), 1 + i}, {L("l"), l}});
                e->C().Commit();
            }
            const double terra = Segons(t1);
            state.counters["docs_per_s"] = docs / temps;
            state.counters["floor_docs_per_s"] = docs / terra;
            state.counters["ratio"] = terra > 0 ? temps / terra : 0;
        } catch (const Exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
    }
    state.SetLabel(std::string(NomMotor(state)) + (factures ? " invoices" : " tickets"));
}

// Set when the numbers posted by several terminals at once repeat or leave a gap.
bool gNumeracioFallida = false;

// The article terminal parTerminal sells: its own of nine, or the one all share.
QString Article(int parTerminal)
{
    static const bool compartit = qEnvironmentVariableIntValue("QUORVA_BENCH_SHARED_ARTICLE") == 1;
    return compartit ? L("A1") : QStringLiteral("A%1").arg(1 + parTerminal % 9);
}

// What the tickets stored say, against parTotal tickets of 5 lines told to the terminals as
// parDits: empty when their numbers run 1..parTotal once each with lines 1 to 5, else what is wrong.
QString ComprovaNumeracio(benchempresa::EmpresaBench& e, int parTotal, QStringList parDits)
{
    auto valor = [&](const char* sql) {
        dal::Query q(e.C(), L(sql));
        const int v = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        return v;
    };
    QStringList mal;
    auto comprova = [&](const char* que, int vist, int esperat) {
        if (vist != esperat)
            mal << QStringLiteral("%1 %2 (expected %3)").arg(L(que)).arg(vist).arg(esperat);
    };
    comprova("ticket numbers", valor("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK"), parTotal);
    comprova("lowest ticket number", valor("SELECT MIN(T_NUMERO) FROM KDTIK"), 1);
    comprova("highest ticket number", valor("SELECT MAX(T_NUMERO) FROM KDTIK"), parTotal);
    comprova("ticket rows", valor("SELECT COUNT(*) FROM KDTIK"), 5 * parTotal);
    comprova("tickets without lines 1 to 5", valor("SELECT COUNT(*) FROM (SELECT T_NUMERO FROM KDTIK GROUP BY T_NUMERO "
                                                   "HAVING COUNT(*) <> 5 OR COUNT(DISTINCT T_LINEA) <> 5 OR "
                                                   "MIN(T_LINEA) <> 1 OR MAX(T_LINEA) <> 5) T"),
             0);
    comprova("paid open documents", valor("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='C'"), parTotal);
    comprova("their ticket numbers", valor("SELECT COUNT(DISTINCT V_NUM_DOC) FROM KDTPV WHERE V_ESTADO='C'"), parTotal);
    comprova("open document numbers", valor("SELECT COUNT(DISTINCT V_NUM_CAP) FROM KDTPV"),
             valor("SELECT COUNT(*) FROM KDTPV"));
    comprova("numbers told to the terminals", int(parDits.size()), parTotal);
    parDits.removeDuplicates();
    comprova("different numbers told", int(parDits.size()), parTotal);
    return mal.join(L("; "));
}

// parTerminals terminals at once, parDocs documents each, on the company of e: paid tickets posted
// (parTerra 0), or the floor's rows of known numbers from parPrimer on (1) or numbered from the
// ticket counter in their transaction (2); the seconds from the
// start to the last answer (negative on an error, in parError), the numbers told (for the floor,
// how many tickets each wrote again) added to parDits, and the postings' tries made again and
// counter updates run again added to parReintents.
double TerminalsAlhora(benchempresa::EmpresaBench& e, empresaprova::Motor parMotor, int parTerminals, int parDocs,
                       int parTerra, int parPrimer, QStringList& parDits, QString& parError,
                       std::pair<int, int>* parReintents = nullptr)
{
    std::vector<std::unique_ptr<testsupport::ProcesFill>> fills;
    std::vector<testsupport::ProcesFill*> terminals;
    for (int i = 0; i < parTerminals; ++i) {
        fills.push_back(std::make_unique<testsupport::ProcesFill>(
            L("TerminalPosting"), testsupport::ValorsEstacio(e.Context(), parMotor, e.root.path(), L("Y"),
                                                             {{L("DOCS"), QString::number(parDocs)},
                                                              {L("TERRA"), QString::number(parTerra)},
                                                              {L("PRIMER"), QString::number(parPrimer + i * parDocs)},
                                                              {L("ARTICLE"), Article(i)}})));
        terminals.push_back(fills.back().get());
    }
    if (!testsupport::EsperenLlestos(terminals, parError, 300000)) {
        parError = L("a terminal is not ready: ") + parError;
        return -1;
    }
    const auto t0 = Rellotge::now();
    const QStringList respostes = testsupport::EnviaATots(terminals, L("GO"), 600000);
    const double temps = Segons(t0);
    for (const QString& r : respostes) {
        if (!r.startsWith(L("FET"))) {
            parError = L("a terminal failed: ") + (r.isEmpty() ? L("no answer") : r);
            return -1;
        }
        parDits += r.section(u' ', 1, 1).split(u',', Qt::SkipEmptyParts);
        if (parReintents) {
            parReintents->first += r.section(u' ', 2, 2).toInt();
            parReintents->second += r.section(u' ', 3, 3).toInt();
        }
    }
    // Told to end, each closes its company before the next run starts.
    for (testsupport::ProcesFill* t : terminals)
        t->Envia(L("FI"));
    for (testsupport::ProcesFill* t : terminals)
        if (!t->EsperaFi(60000))
            t->Mata();
    return temps;
}

void BM_TerminalsAlhora(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int terminals = benchempresa::Entorn("QUORVA_BENCH_TERMINALS", 8, 2);
    const int docs = benchempresa::Entorn("QUORVA_BENCH_TERMINAL_DOCS", 100, 1);
    QStringList articles;
    for (int i = 2; i <= 9; ++i)
        articles << QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1) "
                                   "VALUES ('A%1','ENTRECOT',100,1,10)")
                        .arg(i);
    if (const QString error = e->Executa(articles); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QStringList dits;
        QString error;
        const Motor motor = Motor(state.range(0));
        QStringList cap;
        auto buida = [&] {
            const QString r = e->Executa({L("DELETE FROM KDTIK"), L("DELETE FROM KDTPV"),
                                          L("UPDATE KDINI SET I_N_TICKET=0, I_N_CAP=0")});
            if (!r.isEmpty())
                state.SkipWithError(r.toStdString().c_str());
            return r.isEmpty();
        };
        const double terraUn = TerminalsAlhora(*e, motor, 1, docs, 1, 1, cap, error);
        const double terraTots = terraUn < 0 ? -1 : TerminalsAlhora(*e, motor, terminals, docs, 1, 1 + docs, cap, error);
        if (terraTots >= 0 && !buida())
            return;
        QStringList capComptador;
        const double comptadorUn = terraTots < 0 ? -1 : TerminalsAlhora(*e, motor, 1, docs, 2, 0, capComptador, error);
        const double comptadorTots =
            comptadorUn < 0 ? -1 : TerminalsAlhora(*e, motor, terminals, docs, 2, 0, capComptador, error);
        if (comptadorTots >= 0 && !buida())
            return;
        std::pair<int, int> reintents{0, 0};
        const double un = comptadorTots < 0 ? -1 : TerminalsAlhora(*e, motor, 1, docs, 0, 0, dits, error, &reintents);
        const double tots = un < 0 ? -1 : TerminalsAlhora(*e, motor, terminals, docs, 0, 0, dits, error, &reintents);
        if (tots < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        const QString mal = ComprovaNumeracio(*e, docs * (1 + terminals), dits);
        if (!mal.isEmpty()) {
            gNumeracioFallida = true;
            std::fprintf(stderr, "%s: tickets posted at once are misnumbered: %s\n", NomMotor(state), qPrintable(mal));
            state.SkipWithError(("tickets misnumbered: " + mal).toStdString().c_str());
            return;
        }
        const double perUn = docs / un, perTots = terminals * docs / tots;
        state.counters["docs_per_s_1"] = perUn;
        state.counters["docs_per_s_n"] = perTots;
        state.counters["n_over_1"] = perTots / perUn;
        const double terraPerUn = docs / terraUn, terraPerTots = terminals * docs / terraTots;
        state.counters["floor_docs_per_s_1"] = terraPerUn;
        state.counters["floor_docs_per_s_n"] = terraPerTots;
        state.counters["floor_n_over_1"] = terraPerTots / terraPerUn;
        const double comptadorPerUn = docs / comptadorUn, comptadorPerTots = terminals * docs / comptadorTots;
        state.counters["floor_counter_docs_per_s_1"] = comptadorPerUn;
        state.counters["floor_counter_docs_per_s_n"] = comptadorPerTots;
        state.counters["floor_counter_n_over_1"] = comptadorPerTots / comptadorPerUn;
        state.counters["n_over_floor_counter_n"] = perTots / comptadorPerTots;
        int repetits = 0;
        for (const QString& r : cap)
            repetits += r.toInt();
        state.counters["floor_rewrites"] = repetits;
        state.counters["retries"] = reintents.first;
        state.counters["counter_rewaits"] = reintents.second;
    }
    state.SetLabel(std::string(NomMotor(state)) + " tickets, " + std::to_string(terminals) + " programs against one" +
                   (Article(0) == Article(1) ? ", one article" : ", an article each"));
}

void Motors(benchmark::internal::Benchmark* b, int parSegon)
{
    for (Motor m : {Motor::FirebirdIncrustat, Motor::FirebirdServidor, Motor::MySQL})
        b->Args({int(m), parSegon});
}

BENCHMARK(BM_Aparca)
    ->Apply([](benchmark::internal::Benchmark* b) {
        Motors(b, 5);
        Motors(b, 500);
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comptabilitza)
    ->Apply([](benchmark::internal::Benchmark* b) {
        Motors(b, 0);
        Motors(b, 1);
    })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_TerminalsAlhora)
    ->Arg(int(Motor::FirebirdServidor))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

// A terminal of BM_TerminalsAlhora: a program of its own on the parent's company that, once told to
// start, posts the paid tickets it is asked for and answers with their numbers, or for the floor
// inserts the rows of documents numbered from PRIMER on, one transaction each.
QUORVA_FILL(TerminalPosting)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(L("QUORVA"));
    estacio.glob->SetPrograma2B(L("VQ"));
    ASSERT_TRUE(estacio.Obre());
    SetLocalSeparators(u',', u'.');
    tVQTPC_B::LimitsComptabilitzacio = {2, 200, 20000};
    const int n = testsupport::ValorFill(L("DOCS")).toInt();
    const int modeTerra = testsupport::ValorFill(L("TERRA")).toInt();
    const bool terra = modeTerra != 0;
    const int primer = testsupport::ValorFill(L("PRIMER")).toInt();
    const QString article = testsupport::ValorFill(L("ARTICLE"));
    dal::Connection& c = estacio.Context().ConnexioEmpresa();
    testsupport::DiuAlPare(L("LLEST"));
    testsupport::LiniaDelPare();
    QString resposta = L("FET");
    try {
        QStringList numeros;
        // The floor's ticket: its rows in one transaction; refused for a row another program holds
        // (the lines' stock rows are shared), rolled back and written again at once. Number 0: the
        // next of the ticket counter, moved first in the same transaction (on Firebird 3 an update
        // that waited for another's commit is refused as a conflict and runs again at once).
        const bool firebird = c.engine() == dal::Engine::Firebird;
        // The floor's statements, the same for every ticket, prepared once as the posting's are.
        std::optional<dal::StatementReuse> reutilitza;
        if (terra)
            reutilitza.emplace(c);
        auto enter = [](const QVariant& v) {
            return v.metaType() == QMetaType::fromType<Money>() ? int(v.value<Money>().units() / Money::Scale)
                                                                 : v.toInt();
        };
        auto tiquet = [&](int numero) {
            if (!c.StartTransaction())
                return false;
            bool ok = true;
            while (numero == 0 && ok) {
                dal::Query q(c, firebird ? L("UPDATE KDINI SET I_N_TICKET=I_N_TICKET+1 RETURNING I_N_TICKET")
                                         : L("UPDATE KDINI SET I_N_TICKET=I_N_TICKET+1"));
                if (q.Exec()) {
                    if (firebird) {
                        numero = enter(q.Value(0));
                    } else {
                        q.Close();
                        dal::Query l(c, L("SELECT I_N_TICKET FROM KDINI"));
                        ok = l.Open() && !l.Eof();
                        numero = ok ? enter(l.Value(0)) : 0;
                    }
                } else {
                    ok = c.LastError().isLockConflict() && c.engine() == dal::Engine::Firebird;
                }
            }
            for (int l = 1; l <= 5 && ok; ++l)
                ok = c.ExecSQL(L("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,"
                                 "T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_ACUMULAD) VALUES (:n,:l,:f,0,:a,"
                                 "'ENTRECOT',1,0,:q,10,100,0,'N')"),
                               {{L("n"), numero},
                                {L("l"), l},
                                {L("f"), QDate(2026, 3, 10)},
                                {L("q"), 1 + (l - 1) % 3},
                                {L("a"), article}});
            ok = ok && c.ExecSQL(L("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_SER_FAC,V_NUM_DOC,V_MESA,V_CLIENTE,"
                                   "V_VEN_CAM) VALUES (:n,'T','C','A',:n,0,0,0)"),
                                 {{L("n"), numero}});
            ok = ok && c.Commit();
            if (!ok)
                c.Rollback();
            return ok;
        };
        int repetits = 0;
        for (int i = 0; i < n && terra; ++i)
            while (!tiquet(modeTerra == 1 ? primer + i : 0))
                if (++repetits > 100 * n)
                    throw Exception(L("floor: ") + c.LastError().message);
        if (terra)
            numeros << QString::number(repetits);
        for (int i = 0; i < n && !terra; ++i) {
            tVQTPC_B_DadesDocumentAparcat d = Document(5, article);
            tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etCobrat, 0, tExplotacio{}, tAcumulats{}, L("A"), Money());
            numeros << QString::number(d.Capcalera.V_NUM_DOC);
        }
        resposta += u' ' + numeros.join(u',');
        if (!terra)
            resposta += QStringLiteral(" %1 %2").arg(tVQTPC_B::ReintentsComptabilitzacio.load()).arg(tVQTPC_B::RepeticionsComptador.load());
    } catch (const Exception& ex) {
        resposta = L("ERROR ") + QString::fromUtf8(ex.what());
    }
    testsupport::DiuAlPare(resposta);
    testsupport::LiniaDelPare();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Run again as a terminal of BM_TerminalsAlhora: its one body, through the tests' runner.
    if (testsupport::EsFill()) {
        ::testing::InitGoogleTest(&argc, argv);
        testsupport::PreparaFill();
        return RUN_ALL_TESTS();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gNumeracioFallida ? 1 : 0;
}
