// The grouping of point-of-sale tickets into simplified invoices on a company of each engine
// (engine 0 embedded Firebird, 2 the MariaDB test server, whose address comes from the file named
// by QUORVA_TEST_ENV):
// - a month of QUORVA_BENCH_TICKETS tickets (1,000 by default; 30,000 for the full size: 1,000 a
//   day) of five lines each, of 20 waiters, grouped: seconds; its floor, one grouped SUM over the
//   same rows in the same run, and the ratio of the two; beside it what the engine spends on the
//   marks alone, one UPDATE of the same ticket lines (rolled back), whose triggers move each
//   line's stock back as the run's marks do, and the ratio to that; and the floor of the whole
//   work (Terra below): the same invoices, invoice lines, receipts and marks written set-based,
//   rolled back, and the ratio to that (group_over_work_floor);
// - AcumulaLinia merging QUORVA_BENCH_MERGED lines (150,000) over 3,000 distinct articles into
//   one invoice: seconds.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "VQ.Tractaments.FATI.Proces.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

QString Omple(benchempresa::EmpresaBench& e, int tiquets)
{
    QStringList s = {QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_DEC_MON=2, I_SER_FACT='A'"),
                     QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')")};
    for (int v = 0; v <= 20; ++v)
        s << QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (%1,'V')").arg(v);
    s << QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',1,'A',0)");
    QString error = e.Executa(s);
    if (!error.isEmpty())
        return error;
    e.Context().RefrescaValorsTaulaINI();
    error = e.OmpleFiles(3000, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) SELECT CONCAT('A',seq),'ART',0"),
                         QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('A'||:I,'ART',0)"));
    if (!error.isEmpty())
        return error;
    // Ticket t = (i-1)/5+1, line (i-1)%5+1, 1,000 tickets a day from 1 March, waiter t%20+1.
    const int linies = tiquets * 5;
    error = e.OmpleFiles(
        linies,
        QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                       "T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) SELECT (seq-1) DIV 5+1,MOD(seq-1,5)+1,"
                       "DATE_ADD('2026-03-01', INTERVAL ((seq-1) DIV 5000) DAY),MOD((seq-1) DIV 5+1,20)+1,"
                       "CONCAT('A',MOD(seq,3000)+1),'ART',0,0,1,1,0,1,0,0,'N'"),
        QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                       "T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) VALUES ((:I-1)/5+1,MOD(:I-1,5)+1,"
                       "DATE '2026-03-01' + ((:I-1)/5000),MOD((:I-1)/5+1,20)+1,'A'||(MOD(:I,3000)+1),'ART',0,0,1,1,0,1,0,0,'N')"));
    if (!error.isEmpty())
        return error;
    return e.OmpleFiles(
        tiquets,
        QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,"
                       "J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) SELECT seq,1,'T','',"
                       "seq,'X',MOD(seq,20)+1,DATE_ADD('2026-03-01', INTERVAL ((seq-1) DIV 1000) DAY),'12:00',NULL,5,'FS',0,5,0,"
                       "'N',''"),
        QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,"
                       "J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:I,1,'T','',"
                       ":I,'X',MOD(:I,20)+1,DATE '2026-03-01' + ((:I-1)/1000),'12:00',NULL,5,'FS',0,5,0,'N','')"));
}

// The least work that leaves the rows the run leaves, in one transaction rolled back (the clock
// stops before the rollback): the ticket lines read once, grouped as the run merges them (waiter,
// warehouse, article, VAT type, discount); one invoice header per waiter and warehouse with its
// total, the invoice lines (each invoice's description line and one line per group) and one
// receipt per invoice, all built in memory first and inserted through one prepared statement per
// table (on MariaDB, which takes many rows in one INSERT, a hundred rows to a statement); then one
// UPDATE of the ticket lines' marks and one of the payment rows' marks, whose triggers do what the
// run's marks make them do. Seconds, and the invoice lines written in
// parLinies; a negative time when a statement failed (parError says why).
double Terra(benchempresa::EmpresaBench& e, QDate parLimit, int& parLinies, QString& parError)
{
    struct Grup {
        int Cambrer = 0, Magatzem = 0;
        QString Codi, Descripcio;
        int TipusIva = 0, Dto = 0, Seccio = 0;
        QVariant Quantitat, Import, Benefici, Comissio;
    };
    const QVariant zero = QVariant::fromValue(Money());
    dal::Transaction t(e.C());
    const auto falla = [&](const dal::DbError& parFalla) {
        parError = parFalla.message;
        t.Rollback();
        return -1.0;
    };
    const auto t0 = Rellotge::now();
    if (!t.Start())
        return falla(t.LastError());
    QList<Grup> grups;
    {
        dal::Query q(e.C(),
                     QStringLiteral("SELECT T_VEN_CAM,T_ALMACEN,T_CODIGO,T_TIP_IVA,T_DTO,MIN(T_DESCRIP),MIN(T_SECCION),"
                                    "SUM(T_CANTIDAD),SUM(T_CANTIDAD*T_P_UNIT),SUM(T_IMP_BEN),SUM(T_IMP_COM) FROM KDTIK "
                                    "WHERE T_ACUMULAD='N' AND T_FECHA<=:F GROUP BY T_VEN_CAM,T_ALMACEN,T_CODIGO,"
                                    "T_TIP_IVA,T_DTO ORDER BY T_VEN_CAM,T_ALMACEN,T_CODIGO,T_TIP_IVA,T_DTO"),
                     &t);
        q.SetParam(QStringLiteral("F"), parLimit);
        if (!q.Open())
            return falla(q.LastError());
        for (; !q.Eof(); q.Next())
            grups.append({q.Value(0).toInt(), q.Value(1).toInt(), q.Value(2).toString(), q.Value(5).toString(),
                          q.Value(3).toInt(), q.Value(4).toInt(), q.Value(6).toInt(), q.Value(7), q.Value(8),
                          q.Value(9), q.Value(10)});
        if (q.LastError().isError())
            return falla(q.LastError());
    }
    // The rows, built before any is written.
    QList<QVariantList> capcaleres, linies, rebuts;
    for (qsizetype i = 0; i < grups.size();) {
        const int numero = int(capcaleres.size()) + 1;
        const Grup primer = grups.at(i);
        Money total;
        qsizetype fi = i;
        for (; fi < grups.size() && grups.at(fi).Cambrer == primer.Cambrer && grups.at(fi).Magatzem == primer.Magatzem;
             ++fi)
            total += VariantAMoneda(grups.at(fi).Import);
        const QVariant import = QVariant::fromValue(total);
        capcaleres.append({numero, parLimit, QStringLiteral("CLIENTES DE CONTADO"), import, import, import,
                           primer.Cambrer});
        linies.append({numero, 1, parLimit, QVariant(), QStringLiteral("Tickets"), 0, 0, zero, QVariant(),
                       primer.Magatzem, primer.Cambrer, zero, zero, zero});
        rebuts.append({numero, parLimit, import, import, parLimit, primer.Cambrer});
        for (int linia = 2; i < fi; ++i, ++linia) {
            const Grup& g = grups.at(i);
            linies.append({numero, linia, parLimit, g.Codi, g.Descripcio, g.TipusIva, g.Dto, g.Import, g.Seccio,
                           g.Magatzem, g.Cambrer, g.Quantitat, g.Comissio, g.Benefici});
        }
    }
    const std::pair<QString, const QList<QVariantList>*> insercions[] = {
        {QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_STATUS,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_B_IMPO1,"
                        "F_TOTAL,F_PEN_COBR,F_NUM_VEN) VALUES ('C','A',:N,1,:F,0,:E,:B,:T,:P,:V)"),
         &capcaleres},
        {QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_FECH_DOC,L_CODIGO,L_DESCRIP,"
                        "L_TIPO_IVA,L_DTO,L_P_UNIT,L_SECCION,L_ALMACEN_S,L_NUM_VEN,L_ST_STOCK,L_USUARIO,L_CANTIDAD,"
                        "L_IMP_COM,L_IMP_BEN) VALUES ('C3','A',:N,:L,0,:FD,:C,:D,:TI,:DT,:P,:S,:M,:V,1,'X',:Q,:CO,:BE)"),
         &linies},
        {QStringLiteral("INSERT INTO KDREV (R_REM_BCO,R_SERIE,R_LINEA,R_FOR_PAGO,R_NUM_FAC,R_FECH_FAC,R_TOT_FAC,"
                        "R_IMP_REC,R_VEN_REC,R_STATUS,R_USUARIO,R_NUM_CLI,R_NUM_VEN,R_IMPAGADO,R_IMP_COB) VALUES "
                        "('0000','A',1,'0000000',:N,:F,:T,:I,:VR,1,'X',0,:V,'N',0)"),
         &rebuts},
    };
    // MariaDB takes many rows in one INSERT: there the rows go kFilesPerInsert to a statement (its
    // text repeats the VALUES list with parameters numbered by row) and what is left in one more;
    // elsewhere one by one through one statement.
    constexpr int kFilesPerInsert = 100;
    for (const auto& [sql, files] : insercions) {
        const QString valors = sql.mid(sql.indexOf(QStringLiteral("VALUES")) + 7);
        const auto insercio = [&](int parFiles) {
            QStringList llista;
            for (int f = 0; f < parFiles; ++f)
                llista << QString(valors).replace(QRegularExpression(QStringLiteral("(:[A-Z]+)")),
                                                  QStringLiteral("\\1_%1").arg(f));
            return sql.left(sql.indexOf(QStringLiteral("VALUES")) + 7) + llista.join(u',');
        };
        const qsizetype perInsert = e.mysql ? kFilesPerInsert : 1;
        for (qsizetype de = 0; de < files->size();) {
            const qsizetype n = qMin(perInsert, files->size() - de);
            dal::Query q(e.C(), insercio(int(n)), &t);
            for (; de + n <= files->size(); de += n) {
                for (int f = 0; f < n; ++f) {
                    const QVariantList& fila = files->at(de + f);
                    for (qsizetype k = 0; k < fila.size(); ++k)
                        q.SetParamAt(f * fila.size() + k, fila.at(k));
                }
                if (!q.Exec())
                    return falla(q.LastError());
            }
        }
    }
    for (const char* sql : {"UPDATE KDTIK SET T_ACUMULAD='S' WHERE T_ACUMULAD='N' AND T_FECHA<=:F",
                            "UPDATE KDCAJ SET J_TRA_FAC='S' WHERE J_TIPO_REG='T' AND J_SERIE='' AND "
                            "COALESCE(J_TRA_FAC,'')<>'S' AND J_FECHA<=:F"}) {
        dal::Query q(e.C(), QString::fromLatin1(sql), &t);
        q.SetParam(QStringLiteral("F"), parLimit);
        if (!q.Exec())
            return falla(q.LastError());
    }
    const double segons = Segons(t0);
    t.Rollback();
    parLinies = int(linies.size());
    return segons;
}

void BM_AgrupacioTiquets(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'G', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().SetDataUsuari(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    const int tiquets = Entorn("QUORVA_BENCH_TICKETS", 1000);
    const QString falla = Omple(e, tiquets);
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    double agrupar = 0, terra = 0, marques = 0, feina = 0;
    int factures = 0, liniesTerra = 0, linies = 0;
    for (auto _ : state) {
        // The floor: one grouped SUM over the same rows.
        const auto t0 = Rellotge::now();
        dal::Query q(e.C(), QStringLiteral("SELECT T_VEN_CAM,T_ALMACEN,SUM(T_CANTIDAD*T_P_UNIT) FROM KDTIK WHERE "
                                           "T_ACUMULAD='N' AND T_FECHA<=:F GROUP BY T_VEN_CAM,T_ALMACEN"));
        q.SetParam(QStringLiteral("F"), QDate(2026, 3, 31));
        for (q.Open(); !q.Eof(); q.Next()) {
        }
        q.Close();
        terra = Segons(t0);
        const auto tm = Rellotge::now();
        {
            dal::Transaction t(e.C());
            dal::Query marca(e.C(), QStringLiteral("UPDATE KDTIK SET T_ACUMULAD='S' WHERE T_ACUMULAD='N' AND T_FECHA<=:F"),
                             &t);
            marca.SetParam(QStringLiteral("F"), QDate(2026, 3, 31));
            if (!marca.Exec()) {
                state.SkipWithError(marca.LastError().message.toStdString().c_str());
                return;
            }
            t.Rollback();
        }
        marques = Segons(tm);
        QString errorTerra;
        feina = Terra(e, QDate(2026, 3, 31), liniesTerra, errorTerra);
        if (feina < 0) {
            state.SkipWithError(errorTerra.toStdString().c_str());
            return;
        }
        tVQFATIProces p(e.Context());
        p.DataLimit = QDate(2026, 3, 31);
        p.DataFactura = QDate(2026, 3, 31);
        p.Serie = QStringLiteral("A");
        const auto t1 = Rellotge::now();
        try {
            p.AcumulaTiquetsEnFactura();
        } catch (const std::exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
        agrupar = Segons(t1);
        factures = int(p.FacturesCreades.size());
        dal::Query n(e.C(), QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"));
        if (n.Open())
            linies = n.Value(0).toInt();
    }
    state.counters["group_s"] = agrupar;
    state.counters["floor_sum_s"] = terra;
    state.counters["group_over_floor"] = terra > 0 ? agrupar / terra : 0;
    state.counters["marks_update_s"] = marques;
    state.counters["group_over_marks"] = marques > 0 ? agrupar / marques : 0;
    state.counters["work_floor_s"] = feina;
    state.counters["group_over_work_floor"] = feina > 0 ? agrupar / feina : 0;
    state.counters["invoices"] = factures;
    state.counters["invoice_lines"] = linies;
    state.counters["floor_invoice_lines"] = liniesTerra;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(tiquets * 5) + " ticket lines");
}

void BM_AcumulaLinia(benchmark::State& state)
{
    const int linies = Entorn("QUORVA_BENCH_MERGED", 150000);
    double acumular = 0, terra = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        tVQFATILiniesAcumulables t;
        for (int i = 0; i < linies; ++i)
            t.AcumulaLinia(QStringLiteral("A%1").arg(i % 3000), 1, 0, QStringLiteral("ART"), Money(), Money(),
                           Money::fromInteger(1), Money::fromInteger(1 + i % 2), 0);
        benchmark::DoNotOptimize(t.Linies.size());
        acumular = Segons(t0);
        // The floor: the same lines summed into a hash by article, VAT type and discount (quantity
        // and quantity x price), then put in article order.
        const auto t1 = Rellotge::now();
        struct Suma {
            Money Quantitat, Import;
        };
        const int tipusIva = 1, dto = 0;
        QHash<std::pair<QString, int>, Suma> sumes;
        for (int i = 0; i < linies; ++i) {
            const Money quantitat = Money::fromInteger(1 + i % 2);
            Suma& s = sumes[{QStringLiteral("A%1").arg(i % 3000), tipusIva * 1000 + dto}];
            s.Quantitat += quantitat;
            s.Import += quantitat;  // a unit price of 1
        }
        auto ordre = sumes.keys();
        std::sort(ordre.begin(), ordre.end());
        benchmark::DoNotOptimize(ordre.size());
        terra = Segons(t1);
    }
    state.counters["accumulate_s"] = acumular;
    state.counters["floor_s"] = terra;
    state.counters["ratio"] = terra > 0 ? acumular / terra : 0;
    state.SetLabel(std::to_string(linies) + " lines over 3000 articles");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_AgrupacioTiquets)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AcumulaLinia)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
