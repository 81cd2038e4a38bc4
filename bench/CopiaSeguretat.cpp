// The backup of a table shaped like the document lines (and one of attachments) on the embedded
// Firebird engine: written as a backup archive (rows to their text form, deflated and
// encrypted), against the floor of reading the same rows alone through the data-access layer in
// the same run. Prints both times and the ratio. Rows: QUORVA_BENCH_ROWS (default 200,000; the
// full-size case is 2,000,000). It prints figures; it never fails.
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Paths.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// An unset, non-numeric, zero or negative value falls back to the default, since the Qt call gives
// 0 when it cannot read a number.
int Files()
{
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_ROWS");
    return n > 0 ? n : 200000;
}

// The folder is declared before the connection, so it is destroyed after it: the connection goes
// first and then the database file's folder is removed.
struct Base {
    QTemporaryDir dir;
    dal::Connection c;
    Base()
    {
        SetInstallRoot(dir.path());
        c.Params() << QStringLiteral("DriverID=FB") << QStringLiteral("Database=") + dir.filePath("b.fdb")
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=masterkey");
        c.CreateDatabase();
        c.ExecSQL(QStringLiteral("CREATE TABLE KDLIN (L_CANAL CHAR(2) NOT NULL, L_NUM_DOC INTEGER NOT NULL, "
                                 "L_LINEA INTEGER NOT NULL, L_CODIGO VARCHAR(20), L_DESCRIP VARCHAR(60), "
                                 "L_CANTIDAD NUMERIC(15,4), L_P_UNIT NUMERIC(15,4), L_FECH_DOC DATE, "
                                 "L_MOMENTO TIMESTAMP, PRIMARY KEY (L_CANAL, L_NUM_DOC, L_LINEA))"));
        c.ExecSQL(QStringLiteral("CREATE TABLE KDANX (X_ID INTEGER NOT NULL PRIMARY KEY, X_ANEXO BLOB SUB_TYPE BINARY)"));
        // One transaction covers all the inserts, which spares a commit per row. The tables are
        // created before it.
        c.StartTransaction();
        // Values go by position, so their order has to follow the columns of the CREATE TABLE
        // above.
        dal::Query q(c, QStringLiteral("INSERT INTO KDLIN VALUES ('C2', :D, :L, :C, :N, :Q, :P, :F, :M)"));
        const int n = Files();
        for (int i = 0; i < n; ++i) {
            q.SetParam(QStringLiteral("D"), i / 10);
            q.SetParam(QStringLiteral("L"), i % 10);
            q.SetParam(QStringLiteral("C"), QStringLiteral("ART%1").arg(i % 5000));
            // The accent, double quotes and comma give the text form more than plain letters to
            // carry.
            q.SetParam(QStringLiteral("N"), QStringLiteral("Artículo \"%1\", caja").arg(i));
            q.SetParam(QStringLiteral("Q"), QVariant::fromValue(Money::fromUnits(i % 70000)));
            q.SetParam(QStringLiteral("P"), QVariant::fromValue(Money::fromUnits(123456 + i)));
            // The dates cycle through 2026: i = 364 is 31 December and i = 365 is 1 January again.
            q.SetParam(QStringLiteral("F"), QDate(2026, 1, 1).addDays(i % 365));
            q.SetParam(QStringLiteral("M"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i));
            q.Exec();
        }
        dal::Query b(c, QStringLiteral("INSERT INTO KDANX VALUES (:I, :B)"));
        // 1 << 20 bytes is 1 MiB, so the 16 rows make the 16 MiB that the printed line states as
        // fixed text. Change both together.
        QByteArray blob(1 << 20, 'x');
        for (int i = 0; i < 16; ++i) {
            // The buffer is reused, so changes add up: row 3 starts with bytes 0, 1, 2, 3. Each
            // row differs from the others, yet nearly all of it is one repeated byte, which
            // deflates very well.
            blob[i] = char(i);
            b.SetParam(QStringLiteral("I"), i);
            b.SetParam(QStringLiteral("B"), blob);
            b.Exec();
        }
        c.Commit();
    }
};

// Built on the first call, which both benchmarks make before their timed loop, so neither figure
// includes filling the tables. Both then read the same rows.
Base& LaBase()
{
    static Base b;
    return b;
}

// Best time of each benchmark in seconds, 0 meaning not measured yet. They outlive the benchmark
// functions because the archive one prints the reading time too.
double gLectura = 0, gCopia = 0;

void BM_ReadRowsAlone(benchmark::State& state)
{
    Base& b = LaBase();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const char* taula : {"KDLIN", "KDANX"}) {
            dal::Query q(b.c, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(taula));
            // Each row is fetched and handed to DoNotOptimize, so the compiler cannot drop the
            // reading whose time is the floor.
            for (q.Open(); !q.Eof(); q.Next())
                benchmark::DoNotOptimize(q.Row());
        }
        b.c.Commit();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Keeps the fastest iteration, so a slow first pass does not weigh on the ratio.
        if (gLectura == 0 || s < gLectura)
            gLectura = s;
    }
}

// Each table goes through a definition entry, an export to a temporary file and a data entry. All
// of it is timed, including the writing and rereading of that file.
void BM_BackupArchive(benchmark::State& state)
{
    Base& b = LaBase();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tZ72ArxiuCopiaEscriptura arxiu;
        const QString fitxer = b.dir.filePath(QStringLiteral("copia.ZIP"));
        arxiu.Obre(fitxer, QString());
        for (const char* nom : {"KDANX", "KDLIN"}) {
            const QString taula = QString::fromLatin1(nom);
            QStringList tipus, noms;
            QByteArray def;
            // Has to come before the export: it fills the names and types that the export takes,
            // as well as the definition bytes stored as .DEF.
            CreaStreamEstructuraTaula(b.c, taula, tipus, noms, def);
            arxiu.AfegeixDades(taula + QStringLiteral(".DEF"), def);
            const QString dat = b.dir.filePath(taula + QStringLiteral(".DAT"));
            QFile f(dat);
            // The second iteration reuses the file name, so truncating keeps old data from
            // trailing after the new.
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            tZ72ExportaDades e;
            e.Connexio = &b.c;
            e.NomTaula = taula;
            e.StreamDesti = &f;
            e.LlistaCampsNom = noms;
            e.LlistaCampsTipus = tipus;
            e.ExportaDadesTaula();
            // Closing flushes what QFile still buffers. The archive takes the file by its path,
            // and without this the last rows could be missing from it.
            f.close();
            arxiu.AfegeixFitxer(taula + QStringLiteral(".DAT"), dat);
        }
        // Closed before the clock is read, so finishing the archive counts in its time.
        arxiu.Tanca();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (gCopia == 0 || s < gCopia)
            gCopia = s;
    }
    // Printed once, after the loop. If the reading benchmark was filtered out, gLectura is still 0
    // and the ratio prints as 0.00; 2 s against 5 s would print 2.50.
    std::printf("backup of %d lines + 16 MiB attachments: read alone %.2f s, archive %.2f s, ratio %.2f\n", Files(),
                gLectura, gCopia, gLectura > 0 ? gCopia / gLectura : 0.0);
}

}  // namespace

// Registered first because benchmarks run in this order by default, and the archive needs the
// reading time for its ratio.
BENCHMARK(BM_ReadRowsAlone)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupArchive)->Iterations(2)->Unit(benchmark::kMillisecond);
