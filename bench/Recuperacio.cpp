// The restore of a table shaped like the document lines from a backup archive, on embedded
// Firebird, the MariaDB test server and the Firebird test server (addresses from the file named
// by QUORVA_TEST_ENV; skipped when absent): the data entry read, converted and inserted by the
// restore, against the floor of a plain prepared INSERT loop of the same rows (values already in
// memory) in one transaction on the same connection in the same run. Prints both times and the
// ratio. Rows: QUORVA_BENCH_ROWS (default 100,000). It prints figures; it never fails.
#include "BasesBench.h"
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.Data.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Util.Money.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

int Files()
{
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS");
    return n > 0 ? n : 100000;
}

const QByteArray kDef = "L_CANAL,char,2,0,NOT NULL,KEY,\r\nL_NUM_DOC,int,0,0,NOT NULL,KEY,\r\n"
                        "L_LINEA,int,0,0,NOT NULL,KEY,\r\nL_CODIGO,char,20,0,,,\r\nL_DESCRIP,char,60,0,,,\r\n"
                        "L_CANTIDAD,numeric,15,4,,,\r\nL_P_UNIT,numeric,15,4,,,\r\nL_FECH_DOC,date,0,0,,,\r\n"
                        "L_MOMENTO,timestamp,0,0,,,\r\n";

bool Omple(BaseBench& b)
{
    return b.c->ExecSQL(QStringLiteral(
        "CREATE TABLE KDLIN (L_CANAL VARCHAR(2) NOT NULL, L_NUM_DOC INTEGER NOT NULL, L_LINEA INTEGER NOT NULL, "
        "L_CODIGO VARCHAR(20), L_DESCRIP VARCHAR(60), L_CANTIDAD NUMERIC(15,4), L_P_UNIT NUMERIC(15,4), "
        "L_FECH_DOC DATE, L_MOMENTO TIMESTAMP, PRIMARY KEY (L_CANAL, L_NUM_DOC, L_LINEA))"));
}

QByteArray Text(const Money& m)
{
    const qint64 u = m.units();
    const qint64 a = u < 0 ? -u : u;
    return (u < 0 ? "-" : "") + QByteArray::number(a / Money::Scale) + '.'
           + QByteArray::number(a % Money::Scale).rightJustified(4, '0');
}

// The archive of the run and the same rows as values.
struct Arxiu {
    QTemporaryDir dir;
    QString fitxer;
    QList<QVariantList> files;
    Arxiu()
    {
        QByteArray dat;
        const int n = Files();
        for (int i = 0; i < n; ++i) {
            const QDate data = QDate(2026, 1, 1).addDays(i % 365);
            const QDateTime moment = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i);
            const Money q = Money::fromUnits(i % 70000);
            const Money p = Money::fromUnits(123456 + i);
            dat += "\"C2\"," + QByteArray::number(i / 10) + ',' + QByteArray::number(i % 10) + ",\"ART"
                   + QByteArray::number(i % 5000) + "\",\"Articulo \"\"" + QByteArray::number(i) + "\"\", caja\","
                   + Text(q) + ',' + Text(p) + ','
                   + data.toString(QStringLiteral("yyyyMMdd")).toLatin1() + ','
                   + moment.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "\r\n";
            files << QVariantList{QStringLiteral("C2"), i / 10, i % 10, QStringLiteral("ART%1").arg(i % 5000),
                                  QStringLiteral("Articulo \"%1\", caja").arg(i), QVariant::fromValue(q),
                                  QVariant::fromValue(p), data, moment};
        }
        fitxer = dir.filePath(QStringLiteral("KD_2026_0001_20260101_000000.ZIP"));
        tZ72ArxiuCopiaEscriptura a;
        a.Obre(fitxer, QString());
        a.AfegeixDades(QStringLiteral("KDLIN.DEF"), kDef);
        a.AfegeixDades(QStringLiteral("KDLIN.DAT"), dat);
        a.Tanca();
    }
};

Arxiu& ArxiuBench()
{
    static Arxiu a;
    return a;
}

void Buida(dal::Connection& c)
{
    c.ExecSQL(QStringLiteral("DELETE FROM KDLIN"));
    c.Commit();
}

double Terra(dal::Connection& c)
{
    Buida(c);
    QElapsedTimer t;
    t.start();
    c.StartTransaction();
    dal::Query q(c, QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_NUM_DOC, L_LINEA, L_CODIGO, L_DESCRIP, L_CANTIDAD, "
                                   "L_P_UNIT, L_FECH_DOC, L_MOMENTO) VALUES (:A, :B, :C, :D, :E, :F, :G, :H, :I)"));
    static const char* const noms[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (const QVariantList& f : ArxiuBench().files) {
        for (int i = 0; i < 9; ++i)
            q.SetParam(QLatin1String(noms[i]), f.at(i));
        q.Exec();
    }
    c.Commit();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_Recuperacio(benchmark::State& state)
{
    auto& bases = BasesBench();
    const size_t index = size_t(state.range(0));
    if (index >= bases.size() || !bases[index]->c) {
        state.SkipWithError("base not available");
        return;
    }
    dal::Connection& c = *bases[index]->c;
    const double terra = Terra(c);
    double darrer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Buida(c);
        tZ72ArxiuCopiaLectura arxiu;
        arxiu.Obre(ArxiuBench().fitxer);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        tZ72CopiaSeguretatRecuperaTaula taula;
        taula.Connexio = &c;
        taula.NomTaula = QStringLiteral("KDLIN");
        taula.Arxiu = &arxiu;
        if (!taula.RecuperaDades(LlegeixEstructura(QStringLiteral("KDLIN"), kDef)))
            state.SkipWithError(qPrintable(taula.Error));
        darrer = double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("%s: %d rows restored in %.0f ms; plain INSERT loop %.0f ms; ratio %.2f\n",
                qPrintable(bases[index]->nom), Files(), darrer, terra, terra > 0 ? darrer / terra : 0.0);
}

BENCHMARK(BM_Recuperacio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

// Argument 0 is embedded Firebird, 1 MariaDB, 2 the Firebird server (as printed at the start).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ArxiuBench();
    CreaBasesBench(QStringLiteral("RECUPERACIO.FDB"), QStringLiteral("qbench_recuperacio"), Omple);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AlliberaBasesBench();
    return 0;
}
