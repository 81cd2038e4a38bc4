// Saving a 3,000-line sales invoice made from 300 delivery notes through the document save, on a
// company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server, whose address
// comes from the file named by QUORVA_TEST_ENV): the lines sorted by delivery note, the levy block,
// the lines, counters and risk, the KDFAC row and the receipts, all in one transaction; and the
// same lines as a purchase invoice of a supplier whose prices follow (3,000 articles: purchase
// prices in batches of 100). The floor of each: one prepared insert of the same KDLIN rows (the
// sales invoice's, the purchase invoice's) in one transaction, in the same run. It prints figures
// and ratios; a save that did not write every line skips its run with an error and the program
// ends with exit code 1.
#include "support/EmpresaBench.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Gravar.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

// A run whose work did not happen: the program ends with exit code 1.
bool gFallada = false;

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// The window's header and grid, by column and by slot.
class Document : public tKDCapcaleraDocument, public tKDReixaDocument, public kdvecl::tKDLinies {
public:
    Document()
    {
        for (auto [slot, camp] : std::initializer_list<std::pair<int, const char*>>{
                 {kdcCodi, "L_CODIGO"}, {kdcDescripcio, "L_DESCRIP"}, {kdcTipusIva, "L_TIPO_IVA"}, {kdcDto, "L_DTO"},
                 {kdcQuantitat, "L_CANTIDAD"}, {kdcPreu, "L_P_UNIT"}, {kdcImport, ""}, {kdcNumAlbara, "L_NUM_ALB"}})
            Cols.append({slot, QString::fromLatin1(camp)});
    }
    QMap<QString, QString> Valors, Carregats;
    QList<std::pair<int, QString>> Cols;
    QList<QMap<int, QString>> Files_;
    bool TeCamp(const QString& c) const override { return Valors.contains(c.toUpper()); }
    QString Valor(const QString& c) const override { return Valors.value(c.toUpper()); }
    QString ValorCarregat(const QString& c) const override { return Carregats.value(c.toUpper()); }
    void PrenValorsCarregats() override { Carregats = Valors; }
    int RowCount() const override { return int(Files_.size()); }
    int ColCount() const override { return int(Cols.size()); }
    QString Cells(int c, int f) const override { return Files_.at(f).value(Cols.at(c).first); }
    tKDPropietatsCelda ObtePropietatsCelda(int c, int) const override { return {Cols.at(c).second, Cols.at(c).first}; }
    int Files() const override { return int(Files_.size()); }
    bool TeSlot(int s) const override
    {
        for (const auto& c : Cols)
            if (c.first == s)
                return true;
        return false;
    }
    QString Cella(int s, int f) const override { return Files_.at(f).value(s); }
    void PosaCella(int s, int f, const QString& t) override { Files_[f][s] = t; }
    void InsereixFila(int f) override { Files_.insert(f, QMap<int, QString>()); }
    void EsborraFila(int f) override { Files_.removeAt(f); }
};

void BM_GravaFactura3000(benchmark::State& state)
{
    const int albarans = Entorn("QUORVA_BENCH_INVOICE_NOTES", 300);
    const int perAlbara = 10;
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'F', true);
    QStringList sqls{QStringLiteral("DELETE FROM KDLIN"),
                     QStringLiteral("UPDATE KDINI SET I_S_CARNIC='S', I_AZUCAR='N', I_P_VERDE='N', I_DEC_PREC=2, "
                                    "I_MULTIALM='N', I_PRECLI='N', I_PREC_ESP='N'"),
                     QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                     QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"),
                     QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"),
                     QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_IMPU_ESP, C_FOR_PAGO, C_RIESGO) "
                                    "VALUES (1, 'BAR', 0, 'S', '0203001', 0)"),
                     QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_ACT_PCOS, P_SALD_PEN) VALUES (7, 'BODEGA', 'S', 0)")};
    const int articles = albarans * perAlbara;
    for (int i = 0; i < articles; ++i)
        sqls << QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_UBICACIO, A_PROVEED) VALUES ('A%1', 'CARNE %1', '', 0)")
                    .arg(i);
    if (error.isEmpty())
        error = e->Executa(sqls);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    SetLocalSeparators(u',', u'.');
    e->Context().RefrescaValorsTaulaINI();
    tKDVECL_B b(e->Context());
    b.ObraTaules();
    // Delivery notes in the order they were imported: descending, so the sort has work to do.
    auto document = [&](const QString& canal, int part) {
        Document d;
        d.Valors = {{QStringLiteral("L_CANAL"), canal}, {QStringLiteral("SERIE"), QStringLiteral("A")},
                    {QStringLiteral("L_NUM_DOC"), QStringLiteral("1")}, {QStringLiteral("CLI_PCL_PRO"), QString::number(part)},
                    {QStringLiteral("L_FECH_DOC"), QStringLiteral("10/03/2026")}};
        for (int a = albarans; a >= 1; --a)
            for (int l = 0; l < perAlbara; ++l) {
                const int n = (a - 1) * perAlbara + l;
                d.Files_.append({{kdcCodi, QStringLiteral("A%1").arg(n)}, {kdcDescripcio, QStringLiteral("CARNE %1").arg(n)},
                                 {kdcTipusIva, QStringLiteral("1")}, {kdcQuantitat, QStringLiteral("2")},
                                 {kdcPreu, QStringLiteral("3,5")}, {kdcImport, QStringLiteral("7")},
                                 {kdcNumAlbara, QString::number(a)}, {kdcDto, QString()}});
            }
        return d;
    };
    auto dades = [&](tEstatCompraVenda costat, int part, int numero) {
        kdvecl::tKDDocumentGravar g;
        g.Costat = costat;
        g.Tipus = eFactura;
        g.Canal = costat == eVenda ? QStringLiteral("C3") : QStringLiteral("P3");
        g.Serie = QStringLiteral("A");
        g.Numero = numero;
        g.Part = part;
        g.Data = QDate(2026, 3, 10);
        g.DataFCO = g.Data;
        g.NumeroFCO = QStringLiteral("F-%1").arg(numero);
        g.ForPago = QStringLiteral("0203001");
        g.Usuari = QStringLiteral("X");
        b.SincronitzaCLI_PCL_VEN_PRO(part, costat, QString(), g.Participant);
        g.Acumulats.Total = Money::fromInteger(7LL * articles);
        g.Acumulats.DesglosatIva[1].Suma = g.Acumulats.Total;
        g.Acumulats.DesglosatIva[1].Base = g.Acumulats.Total;
        return g;
    };

    // The floor of a side: the same rows as its document's, one prepared insert each, in one
    // transaction (rolled back); negative when an insert failed.
    auto terra = [&](const QString& canal, int part) {
        Document d = document(canal, part);
        const QList<QVariantMap> files = b.FilesDocument(d, d);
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
            for (const QString& c : camps)
                q.SetParam(c, r.contains(c) ? r.value(c)
                                            : (c == u"L_DTO" || c == u"L_IMP_COM" || c == u"L_IMP_BEN" ? QVariant(0) : QVariant()));
            if (!q.Exec()) {
                t.Rollback();
                return -1.0;
            }
        }
        t.Rollback();
        return files.size() == articles ? Segons(t0) : -1.0;
    };
    const double floor = terra(QStringLiteral("C3"), 1), floorCompra = terra(QStringLiteral("P3"), 7);
    if (floor < 0 || floorCompra < 0) {
        gFallada = true;
        state.SkipWithError(("floor: " + e->C().LastError().message).toStdString().c_str());
        return;
    }
    // The lines a save wrote: every line of the document, on its channel.
    auto liniesGravades = [&](const char* canal, int numero) {
        dal::Query q(e->C(), QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL=:c AND L_SERIE='A' AND L_NUM_DOC=:n"));
        q.SetParam(QStringLiteral("c"), QString::fromLatin1(canal));
        q.SetParam(QStringLiteral("n"), numero);
        return q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
    };
    double venda = 0, compra = 0;
    int numero = 1;
    for (auto _ : state) {
        Document dv = document(QStringLiteral("C3"), 1);
        dv.Valors[QStringLiteral("L_NUM_DOC")] = QString::number(numero);
        const auto t0 = Rellotge::now();
        kdvecl::OrdenaPerAlbara(dv);
        kdvecl::tKDGravaDocument g(e->Context(), b);
        kdvecl::tKDResultatGravar r = g.Grava(dades(eVenda, 1, numero), dv, dv, dv);
        venda = Segons(t0);
        if (!r.Gravat || liniesGravades("C3", numero) != articles) {
            gFallada = true;
            state.SkipWithError((kdvecl::NomPasGravar(r.Pas) + QStringLiteral(": ") + r.Error).toStdString().c_str());
            return;
        }
        Document dc = document(QStringLiteral("P3"), 7);
        dc.Valors[QStringLiteral("L_NUM_DOC")] = QString::number(numero);
        const auto t1 = Rellotge::now();
        r = g.Grava(dades(eCompra, 7, numero), dc, dc, dc);
        compra = Segons(t1);
        if (!r.Gravat || liniesGravades("P3", numero) != articles) {
            gFallada = true;
            state.SkipWithError((kdvecl::NomPasGravar(r.Pas) + QStringLiteral(": ") + r.Error).toStdString().c_str());
            return;
        }
        ++numero;
        state.SetIterationTime(venda + compra);
    }
    ResetLocalSeparators();
    state.counters["sales_s"] = venda;
    state.counters["purchase_s"] = compra;
    state.counters["floor_s"] = floor;
    state.counters["purchase_floor_s"] = floorCompra;
    state.counters["sales_ratio"] = floor > 0 ? venda / floor : 0;
    state.counters["purchase_ratio"] = floorCompra > 0 ? compra / floorCompra : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(articles) + " lines from " +
                   std::to_string(albarans) + " delivery notes");
}

}  // namespace

BENCHMARK(BM_GravaFactura3000)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFallada ? 1 : 0;
}
