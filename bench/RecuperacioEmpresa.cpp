// A small company restored from its backup archive onto the MariaDB test server: every table of
// the dictionary made, its rows loaded, the upgrade's second pass (foreign keys, procedures and
// triggers) and the move into place, against the floor of the same company's tables, rows and
// triggers loaded by the mariadb client from a dump file into an empty database, in the same run.
// Prints both times and the ratio. Rows: QUORVA_BENCH_ROWS ticket lines (default 20,000) over
// 3,000 articles and a cash row per five lines. Needs QUORVA_TEST_ENV and the mariadb client
// programs; it prints figures; it never fails.
#include "BasesBench.h"
#include "EmpresaBench.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Operacions.Recuperacio_B.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

QString Omple(benchempresa::EmpresaBench& e, int linies)
{
    QStringList s = {QStringLiteral("UPDATE KDINI SET I_EMPRESA='Bench SL', I_EJERCIC=2026"),
                     QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')")};
    for (int v = 0; v <= 20; ++v)
        s << QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (%1,'V')").arg(v);
    QString error = e.Executa(s);
    if (error.isEmpty())
        error = e.OmpleFiles(3000, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) SELECT CONCAT('A',seq),"
                                                  "CONCAT('Articulo \"',seq,'\", caja'),0"),
                             QString());
    if (error.isEmpty())
        error = e.OmpleFiles(
            linies,
            QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,"
                           "T_CANTIDAD,T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) SELECT (seq-1) DIV 5+1,"
                           "MOD(seq-1,5)+1,DATE_ADD('2026-03-01', INTERVAL ((seq-1) DIV 5000) DAY),MOD(seq,20)+1,"
                           "CONCAT('A',MOD(seq,3000)+1),'ART',0,0,1,1.25,0,1,0,0,'N'"),
            QString());
    if (error.isEmpty())
        error = e.OmpleFiles(
            linies / 5,
            QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                           "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) SELECT seq,1,"
                           "'T','',seq,'X',MOD(seq,20)+1,DATE_ADD('2026-03-01', INTERVAL ((seq-1) DIV 1000) DAY),'12:00',"
                           "NULL,5,'FS',0,5,0,'N',''"),
            QString());
    return error;
}

// The backup archive of the open company, written into parCarpeta; empty when it failed.
QString Copia(tZ72DadesDeThread& parContext, const QString& parCarpeta)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
    o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
    for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                            "correoelectronico"})
        o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("contraseña"), QString());
    o.fPosaValorOpcio(QStringLiteral("subdirdestino"), parCarpeta + u'/');
    tZ72CopiaSeguretat_B copia(parContext, o, false);
    tZ72CopiaSeguretatEntorn entorn;
    entorn.Progres = [](qint64) { return false; };
    entorn.MostraError = [](int, const QString& text) { std::fprintf(stderr, "backup: %s\n", qPrintable(text)); };
    if (copia.Executa(entorn) != csCopiaFeta)
        return QString();
    return copia.ArxiusCreats.value(0);
}

// The mariadb client programs pointed at the test server through an options file of the
// owner's alone, so that the password is never on a command line.
struct Client {
    QTemporaryDir dir;
    QString opcions;
    QString Prepara()
    {
        const auto env = EntornProves();
        const QString adreca = env.value(QStringLiteral("QUORVA_TEST_MYSQL"));
        const qsizetype dos = adreca.lastIndexOf(u':');
        if (adreca.isEmpty() || dos < 0)
            return QStringLiteral("QUORVA_TEST_MYSQL not set");
        opcions = dir.filePath(QStringLiteral("client.cnf"));
        QFile f(opcions);
        if (!f.open(QIODevice::WriteOnly))
            return f.errorString();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("[client]\nprotocol=tcp\nhost=" + adreca.left(dos).toUtf8() + "\nport=" + adreca.mid(dos + 1).toUtf8()
                + "\nuser=" + env.value(QStringLiteral("QUORVA_TEST_MYSQL_USER")).toUtf8() + "\npassword=\""
                + env.value(QStringLiteral("QUORVA_TEST_MYSQL_PASSWORD")).toUtf8() + "\"\n");
        return QString();
    }
    // Runs a client program with the options file; stdin and stdout from and to files when given.
    QString Executa(const QString& programa, QStringList arguments, const QString& entrada = QString(),
                    const QString& sortida = QString()) const
    {
        arguments.prepend(QStringLiteral("--defaults-extra-file=") + opcions);
        QProcess p;
        if (!entrada.isEmpty())
            p.setStandardInputFile(entrada);
        if (!sortida.isEmpty())
            p.setStandardOutputFile(sortida);
        p.start(programa, arguments);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return QString();
    }
};

QVariant Valor(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    const QVariant v = q.Open() && !q.Eof() ? q.Value(0) : QVariant();
    q.Close();
    c.Commit();
    return v;
}

void BM_RecuperacioEmpresaMariaDB(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    QString error = e.Obre(Motor::MySQL, u'R', true);
    Client client;
    if (error.isEmpty())
        error = client.Prepara();
    if (error.isEmpty())
        error = Omple(e, benchempresa::Entorn("QUORVA_BENCH_ROWS", 20000));
    QTemporaryDir carpeta;
    const QString arxiu = error.isEmpty() ? Copia(e.Context(), carpeta.path()) : QString();
    if (error.isEmpty() && arxiu.isEmpty())
        error = QStringLiteral("backup failed");
    // The floor's dump: the company's tables, rows and triggers (its procedures too).
    const QString origen = Valor(e.C(), QStringLiteral("SELECT DATABASE()")).toString();
    const QString desti = origen.left(48) + QStringLiteral("_DUMP");
    const QString dump = carpeta.filePath(QStringLiteral("empresa.sql"));
    if (error.isEmpty())
        error = client.Executa(QStringLiteral("mariadb-dump"),
                               {QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                                QStringLiteral("--triggers"), origen},
                               QString(), dump);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const qint64 taules = Valor(e.C(), QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                      "table_schema=DATABASE()")).toLongLong();
    qint64 files = 0;
    for (const char* taula : {"KDART", "KDTIK", "KDCAJ"})
        files += Valor(e.C(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(taula)).toLongLong();
    e.Context().TancaBDEmpresa();

    double terra = 0, darrer = 0;
    for (auto _ : state) {
        // The floor: an empty database loaded from the dump by the client.
        client.Executa(QStringLiteral("mariadb"), {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(desti)});
        auto t0 = Rellotge::now();
        error = client.Executa(QStringLiteral("mariadb"), {QStringLiteral("-e"), QStringLiteral("CREATE DATABASE `%1`").arg(desti)});
        if (error.isEmpty())
            error = client.Executa(QStringLiteral("mariadb"), {desti}, dump);
        const double t = Segons(t0);
        if (terra == 0 || t < terra)
            terra = t;
        if (!error.isEmpty())
            break;

        // The restore onto company 0005, as the restore window runs it.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("ruta"), carpeta.path() + u'/');
        o.fPosaValorOpcio(QStringLiteral("OP0"), QFileInfo(arxiu).fileName());
        tZ72Recuperacio_B r(e.Context(), o);
        tZ72RecuperacioEntorn entorn;
        entorn.PreguntaClau = [](const tZ72Opcions&, int, QString&) { return false; };
        entorn.PreguntaEmpresaDesti = [](QString& empresa) {
            empresa = QStringLiteral("5");
            return true;
        };
        entorn.PreguntaReintentar = [](const QString&) { return false; };
        // The second run replaces the company the first one restored: the bench may, as its owner.
        entorn.PotSubstituir = [](const QString&, const QString&) { return true; };
        entorn.MostraError = [&error](int, const QString& text) { error = text; };
        t0 = Rellotge::now();
        const bool fet = r.Executa(entorn) && r.Recuperats == 1;
        const double s = Segons(t0);
        if (darrer == 0 || s < darrer)
            darrer = s;
        if (!fet) {
            if (error.isEmpty())
                error = QStringLiteral("restore failed");
            break;
        }
    }
    client.Executa(QStringLiteral("mariadb"), {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(desti)});
    e.Context().EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0005"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    std::printf("MariaDB: a company of %lld tables and %lld rows restored in %.2f s; the mariadb client's load of its "
                "dump %.2f s; ratio %.2f\n",
                taules, files, darrer, terra,
                terra > 0 ? darrer / terra : 0.0);
}

BENCHMARK(BM_RecuperacioEmpresaMariaDB)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
