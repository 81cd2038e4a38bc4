// The Facturae writer on its own: a 5,000-line invoice turned into its XML file, and a one-line
// invoice as each file of a range would be.
#include "KD.Operacions.Vendes.FacturaE.Generador.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QVariant Mo(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(U(t))); }

tFacturaEDades Factura(int parLinies)
{
    tFacturaEDades d;
    d.Empresa = {{U("I_EMPRESA"), U("QUORVA PRUEBAS SL")}, {U("I_NIF_IMP"), U("B12345678")},
                 {U("I_DOM_IMP"), U("CALLE MAYOR 1")}, {U("I_LOCALID"), U("46001 VALENCIA")}};
    const QString total = QString::number(parLinies * 12.1, 'f', 2);
    d.Factura = {{U("F_SERIE"), U("A")}, {U("F_NUM_FAC"), 1}, {U("F_FECH_FAC"), QDate(2026, 3, 2)},
                 {U("F_B_IMPO1"), QVariant::fromValue(Money::fromInteger(parLinies * 10))},
                 {U("F_IMP_IVA1"), QVariant::fromValue(TextAMonedaAmbPunt(QString::number(parLinies * 2.1, 'f', 2)))},
                 {U("F_T_IVA1"), Mo("21")}, {U("F_TOTAL"), QVariant::fromValue(TextAMonedaAmbPunt(total))}};
    d.Client = {{U("C_NIF"), U("B87654321")}, {U("C_EMPRESA"), U("RESTAURANTE SOL SL")},
                {U("C_DOMICIL"), U("PASEO DEL PRADO 3")}, {U("C_LOCALID"), U("28014 MADRID")},
                {U("C_CODPAIS"), U("E")}, {U("C_TARIFA"), 1}, {U("C_CL_IVA"), U("G")}};
    for (int i = 0; i < parLinies; ++i)
        d.Linies << QVariantMap{{U("L_CODIGO"), U("ART")},    {U("L_DESCRIP"), QStringLiteral("LINEA %1").arg(i)},
                                {U("L_CANTIDAD"), Mo("1")},   {U("L_P_UNIT"), Mo("10")},
                                {U("L_IMPORTE"), Mo("10")},   {U("L_TIPO_IVA"), 1}};
    d.Variables = {{U("P_SUMAA"), parLinies * 10.0}, {U("P_BASEA"), parLinies * 10.0}, {U("P_IMPIVAA"), parLinies * 2.1}};
    d.NIvas = {Money::fromInteger(21), Money::fromInteger(10), Money::fromInteger(4), Money(), Money(), Money(), Money()};
    return d;
}

void BM_FacturaE5000Linies(benchmark::State& state)
{
    const tFacturaEDades d = Factura(5000);
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray xml = GeneraXMLFacturaE(d, error);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FacturaE5000Linies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FacturaEPerFitxer(benchmark::State& state)
{
    const tFacturaEDades d = Factura(1);
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(GeneraXMLFacturaE(d, error).data());
    }
}
BENCHMARK(BM_FacturaEPerFitxer)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
