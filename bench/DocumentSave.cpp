// Saving a sales delivery note on a company of each engine (engine 0 embedded Firebird, 2 the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV): a grid of
// QUORVA_BENCH_DOC_LINES rows (2,000 by default) whose descriptions need a continuation line,
// with the meat-sector levy on so that the levy block is rebuilt at the end, all through the
// document back end in one transaction. Its floor: one prepared insert of the same KDLIN rows,
// in one transaction, in the same run. It prints figures and the ratio; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Operacions.VECL_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

void BM_GravaDocument(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_DOC_LINES", 2000);
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'D', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDLIN"),
                            QStringLiteral("UPDATE KDINI SET I_S_CARNIC='S', I_AZUCAR='N', I_P_VERDE='N', I_DEC_PREC=2, "
                                           "I_MULTIALM='N', I_PRECLI='N'"),
                            QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                            QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"),
                            QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_IMPU_ESP) VALUES (1, 'BAR', 0, 'S')"),
                            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X', 'CARNE')")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    SetLocalSeparators(u',', u'.');
    e->Context().RefrescaValorsTaulaINI();
    tKDFormulariMemoria f;
    f.PosaValorCarregat(QStringLiteral("L_CANAL"), QStringLiteral("C2"));
    f.PosaValorCarregat(QStringLiteral("SERIE"), QStringLiteral("A"));
    f.PosaValorCarregat(QStringLiteral("L_NUM_DOC"), QStringLiteral("1"));
    f.PosaValorCarregat(QStringLiteral("CLI_PCL_PRO"), QStringLiteral("1"));
    f.AfegeixColumna({QStringLiteral("L_CODIGO"), 0});
    f.AfegeixColumna({QStringLiteral("L_DESCRIP"), 1});
    f.AfegeixColumna({QStringLiteral("L_CANTIDAD"), 2});
    f.AfegeixColumna({QStringLiteral("L_P_UNIT"), 3});
    f.AfegeixColumna({QStringLiteral("L_TIPO_IVA"), 4});
    f.AfegeixColumna({QString(), 18});
    for (int i = 0; i < n; ++i)
        f.AfegeixFila({QStringLiteral("X"), QStringLiteral("DESCRIPCION LARGA DE LA LINEA %1 CON SEGUNDA PARTE").arg(i),
                       QStringLiteral("2"), QStringLiteral("3,5"), QString::number(1 + i % 2), QStringLiteral("0,15")});
    tKDVECL_B b(e->Context());
    b.ObraTaules();
    // The floor: the same rows, one prepared insert each, in one transaction.
    const QList<QVariantMap> files = b.FilesDocument(f, f);
    double floor = 0;
    {
        QStringList camps;
        for (const QVariantMap& r : files)
            for (const QString& c : r.keys())
                if (!camps.contains(c))
                    camps << c;
        QStringList params;
        for (const QString& c : camps)
            params << u':' + c;
        const auto t0 = Rellotge::now();
        dal::Transaction t(e->C());
        t.Start();
        dal::Query q(e->C(), QStringLiteral("INSERT INTO KDLIN (%1) VALUES (%2)").arg(camps.join(u','), params.join(u',')), &t);
        q.Prepare();
        for (const QVariantMap& r : files) {
            // A field the row leaves out takes the table's default: 0 for the amounts, else null.
            for (const QString& c : camps)
                q.SetParam(c, r.contains(c) ? r.value(c)
                                            : (c == u"L_DTO" || c == u"L_IMP_COM" || c == u"L_IMP_BEN" ? QVariant(0) : QVariant()));
            if (!q.Exec()) {
                state.SkipWithError(q.LastError().message.toStdString().c_str());
                return;
            }
        }
        t.Rollback();
        floor = Segons(t0);
    }
    double darrer = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        QString camp;
        tZ72BDError tipus = bdErr_No;
        if (!b.GravaReixa(f, f, camp, tipus)) {
            state.SkipWithError(b.MissatgeErrorGrava.toStdString().c_str());
            return;
        }
        darrer = Segons(t0);
        state.SetIterationTime(darrer);
    }
    ResetLocalSeparators();
    state.counters["s"] = darrer;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(files.size()) + " rows");
}

}  // namespace

BENCHMARK(BM_GravaDocument)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
