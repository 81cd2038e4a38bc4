// The Facturae writer on its own: a 5,000-line invoice turned into its XML file, and a one-line
// invoice as each file of a range would be. Beside each, its floor in the same run: the same XML
// (every element, attribute and text the writer produced) written again by a bare
// QXmlStreamWriter, and the ratio of the two.
#include "KD.Operacions.Vendes.FacturaE.Generador.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// The text uses a decimal point whatever the locale, and the amount travels in a QVariant because
// the invoice fields are name-to-value maps.
QVariant Mo(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(U(t))); }

// Builds the input in memory, with no database. Each line is 1 x 10 at 21% VAT, and the header
// amounts follow from the line count so that they agree with the lines: 5,000 lines give a base of
// 50000, VAT of 10500.00 and a total of 60500.00.
tFacturaEDades Factura(int parLinies)
{
    tFacturaEDades d;
    d.Empresa = {{U("I_EMPRESA"), U("QUORVA PRUEBAS SL")}, {U("I_NIF_IMP"), U("B12345678")},
                 {U("I_DOM_IMP"), U("CALLE MAYOR 1")}, {U("I_LOCALID"), U("46001 VALENCIA")}};
    // Fixing two decimals hides the binary error of 12.1, and QString::number writes a point in
    // any locale, as TextAMonedaAmbPunt expects.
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
    d.NIvas = {Money::fromInteger(21), Money::fromInteger(10), Money::fromInteger(4), Money(), Money(), Money(), Money()};
    return d;
}

// One token of a written file, read back from it: what a bare writer needs to write it again.
struct Peca {
    QXmlStreamReader::TokenType Tipus = QXmlStreamReader::NoToken;
    // Espai holds the namespace URI, not the prefix. Espai and Nom are filled for start elements
    // only, Text for character tokens only.
    QString Espai, Nom, Text;
    QXmlStreamAttributes Atributs;
    QXmlStreamNamespaceDeclarations Espais;
};

// Keeps start tags, end tags and non-blank text. The strings are copied because the reader's views
// last only until the next readNext. An end tag needs no name, since the writer closes the
// innermost open element.
std::vector<Peca> Peces(const QByteArray& parXML)
{
    std::vector<Peca> v;
    QXmlStreamReader r(parXML);
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            v.push_back({t, r.namespaceUri().toString(), r.name().toString(), {}, r.attributes(), r.namespaceDeclarations()});
        else if (t == QXmlStreamReader::EndElement)
            v.push_back({t, {}, {}, {}, {}, {}});
        else if (t == QXmlStreamReader::Characters && !r.isWhitespace())
            v.push_back({t, {}, {}, r.text().toString(), {}, {}});
    }
    return v;
}

// The floor: the same tokens written by a bare stream writer into memory.
QByteArray EscriuPeces(const std::vector<Peca>& parPeces)
{
    QByteArray xml;
    QBuffer b(&xml);
    b.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&b);
    // Puts back the indentation that Peces dropped as blank text; keeping both would write it
    // twice.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    for (const Peca& p : parPeces) {
        switch (p.Tipus) {
        case QXmlStreamReader::StartElement:
            // The prefixes have to be known before writeStartElement looks up the element's
            // namespace, or the writer would make one up, such as n1.
            for (const auto& e : p.Espais)
                w.writeNamespace(e.namespaceUri().toString(), e.prefix().toString());
            w.writeStartElement(p.Espai, p.Nom);
            w.writeAttributes(p.Atributs);
            break;
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        // Only Characters tokens get here, as Peces stores just three kinds.
        default:
            w.writeCharacters(p.Text);
        }
    }
    w.writeEndDocument();
    return xml;
}

// The double keeps fractions, so a run of 0.05 ms does not count as 0.
double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// An untimed first run supplies the tokens for the floor and stops the benchmark with the writer's
// error if it returns nothing.
void Mesura(benchmark::State& state, int parLinies)
{
    const tFacturaEDades d = Factura(parLinies);
    QString error;
    const QByteArray mostra = GeneraXMLFacturaE(d, error);
    if (mostra.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const std::vector<Peca> peces = Peces(mostra);
    double total = 0, terra = 0;
    qint64 bytes = 0, bytesTerra = 0;
    for (auto _ : state) {
        // Both writers run in each iteration under the same conditions, each with its own clock.
        // The time the library reports covers the two together; the generator alone is in the ms
        // counter.
        auto t0 = std::chrono::steady_clock::now();
        const QByteArray xml = GeneraXMLFacturaE(d, error);
        total += Ms(t0);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.data());
        t0 = std::chrono::steady_clock::now();
        const QByteArray pla = EscriuPeces(peces);
        terra += Ms(t0);
        bytesTerra = pla.size();
        benchmark::DoNotOptimize(pla.data());
    }
    const double n = double(state.iterations());
    state.counters["ms"] = total / n;
    state.counters["floor_ms"] = terra / n;
    state.counters["ratio"] = terra > 0 ? total / terra : 0;
    // Sizes from the last iteration: close values show that the floor wrote a comparable amount.
    state.counters["bytes"] = double(bytes);
    state.counters["floor_bytes"] = double(bytesTerra);
}

void BM_FacturaE5000Linies(benchmark::State& state) { Mesura(state, 5000); }
BENCHMARK(BM_FacturaE5000Linies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FacturaEPerFitxer(benchmark::State& state) { Mesura(state, 1); }
// The row's time is in microseconds, but the ms and floor_ms counters stay in milliseconds.
BENCHMARK(BM_FacturaEPerFitxer)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
