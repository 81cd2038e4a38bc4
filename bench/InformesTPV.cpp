// The point-of-sale reports over a filled cash journal of each engine (the Firebird and MariaDB test
// servers, whose addresses come from the file named by QUORVA_TEST_ENV), each printed whole to a
// PDF file and set beside its floor in the same run: a plain grouped SUM over the same rows.
//  - the sales by half hour over 500,000 journal rows (QUORVA_BENCH_HALF_HOURS) on "VQESPO04";
//  - the ticket copies on A4 of 10,000 tickets (QUORVA_BENCH_TICKET_COPIES) on the ticket layout,
//    also beside the range's ticket rows read once (floor_rows_s), per ticket, and beside the same
//    pages with the same words written by a bare QPdfWriter (floor_pdf_s, over_pdf_floor).
// It prints figures; a run whose PDF was not written is skipped with an error.
#include "support/EmpresaBench.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Informes.TPV_B.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <cmath>
#include <memory>
#include <tuple>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdServer"; }

QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, QChar lletra)
{
    QString error = e.Obre(Motor(state.range(0)), lletra, true);
    if (error.isEmpty()) {
        (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // The agent, section and article the journal and ticket rows name.
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (1)"),
                           QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (5)"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_UBICACIO) VALUES ('CAFE','CAFE SOLO',5,'')")});
    }
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    RegistraInformesTPV();
    return error;
}

// Reads a statement to its end (its first column, or every one); the seconds it took.
double Consulta(dal::Connection& c, const QString& sql, bool totes = false)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    if (q.Open())
        for (; !q.Eof(); q.Next())
            for (int i = 0; i < (totes ? q.FieldCount() : 1); ++i)
                benchmark::DoNotOptimize(q.Value(i));
    return Segons(t0);
}

// Runs the report definition to a PDF file; the seconds it took, -1 when no PDF was written. With
// parPdf, the PDF written is handed back there.
double Imprimeix(const tZ72ClasseLlista& classe, tZ72Opcions o, QByteArray* parPdf = nullptr)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("b.pdf")));
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    tZ72DestiLlista desti = tZ72DestiLlistaExporta;
    const auto t0 = Rellotge::now();
    tZ72LISRDef::ExecutaDocument(classe, desti, o, nullptr, &f);
    const double segons = Segons(t0);
    f.close();
    if (parPdf != nullptr && f.open(QIODevice::ReadOnly))
        *parPdf = f.readAll();
    return QFileInfo(f.fileName()).size() > 0 ? segons : -1;
}

// The lines of a PDF's pages where they stand (in points): the words of a page at the same height
// and size, left to right, joined by blanks; and each page's size.
struct PaginaPdf {
    QSizeF Mida;
    QList<std::pair<QString, QRectF>> Linies;
};
QList<PaginaPdf> LlegeixPaginesPdf(const QByteArray& parPdf)
{
    QList<PaginaPdf> r;
    const std::unique_ptr<Poppler::Document> d = Poppler::Document::loadFromData(parPdf);
    if (!d)
        return r;
    for (int i = 0; i < d->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> p = d->page(i);
        if (!p)
            continue;
        QMap<std::tuple<qint64, qint64, qint64>, std::pair<QString, QRectF>> linies;
        for (const std::unique_ptr<Poppler::TextBox>& t : p->textList()) {
            const QRectF c = t->boundingBox();
            auto& [text, caixa] = linies[{std::llround(c.bottom() * 10), std::llround(c.height() * 10), std::llround(c.left() * 100)}];
            text = t->text();
            caixa = c;
        }
        PaginaPdf pagina{p->pageSizeF(), {}};
        qint64 baix = -1, alt = -1;
        for (auto it = linies.cbegin(); it != linies.cend(); ++it) {
            if (std::get<0>(it.key()) == baix && std::get<1>(it.key()) == alt) {
                pagina.Linies.last().first += u' ' + it->first;
                pagina.Linies.last().second |= it->second;
            } else {
                pagina.Linies.append(*it);
            }
            baix = std::get<0>(it.key());
            alt = std::get<1>(it.key());
        }
        r.append(std::move(pagina));
    }
    return r;
}

// The least a PDF of those pages costs: the same pages with the same texts at the same places, in
// the report's font at the texts' height, written by a bare QPdfWriter and QPainter as the report's
// PDF output sets it up; the seconds it took. Each text is shaped once, before the clock starts, as
// the report keeps the glyphs of the texts it has drawn.
double EscriuPdfNu(const QList<PaginaPdf>& parPagines)
{
    struct Text {
        QPointF Lloc;
        QGlyphRun Glifs;
    };
    QList<QList<Text>> pagines;
    QHash<int, QRawFont> fonts;
    QHash<std::pair<int, QString>, QGlyphRun> formes;
    for (const PaginaPdf& pagina : parPagines) {
        QList<Text> texts;
        for (const auto& [text, caixa] : pagina.Linies) {
            // The page is drawn in points on a writer of 96 dots per inch.
            const int mida = std::max(1, int(std::lround(caixa.height() * 0.8 * 96.0 / 72.0)));
            auto forma = formes.find({mida, text});
            if (forma == formes.end()) {
                auto f = fonts.find(mida);
                if (f == fonts.end()) {
                    QFont font(QStringLiteral("DejaVu Sans"));
                    font.setPixelSize(mida);
                    f = fonts.insert(mida, QRawFont::fromFont(font));
                }
                const QList<quint32> glifs = f->glyphIndexesForString(text);
                const QList<QPointF> avanços = f->advancesForGlyphIndexes(glifs);
                QList<QPointF> llocs;
                QPointF x;
                for (const QPointF& a : avanços) {
                    llocs.append(x);
                    x += a;
                }
                QGlyphRun g;
                g.setRawFont(*f);
                g.setGlyphIndexes(glifs);
                g.setPositions(llocs);
                forma = formes.insert({mida, text}, g);
            }
            texts.append({(caixa.bottomLeft() - QPointF(0, caixa.height() * 0.2)) * (96.0 / 72.0), *forma});
        }
        pagines.append(texts);
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    const auto t0 = Rellotge::now();
    QPdfWriter w(&b);
    w.setResolution(96);
    w.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    QPainter p;
    for (qsizetype i = 0; i < parPagines.size(); ++i) {
        w.setPageLayout(QPageLayout(QPageSize(parPagines[i].Mida, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF()));
        if (!p.isActive())
            p.begin(&w);
        else
            w.newPage();
        for (const Text& t : pagines[i])
            p.drawGlyphRun(t.Lloc, t.Glifs);
    }
    if (p.isActive())
        p.end();
    return Segons(t0);
}

void Publica(benchmark::State& state, double segons, double floor, int n, const char* que)
{
    state.counters["rows"] = n;
    state.counters["print_s"] = segons;
    state.counters["floor_sum_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " " + que);
}

void BM_MitgesHores(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_HALF_HOURS", 500000, 10);
    QString error = Prepara(e, state, u'H');
    const QString col = QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                                       "J_HORA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) ");
    // Times from 08:00 to 23:59, spread over the rows.
    if (error.isEmpty())
        error = e.OmpleFiles(n,
                             col + QStringLiteral("SELECT seq, 1, 'T', '', seq, 'CAJA1', 1, '2026-03-10', CONCAT(LPAD(8 + MOD(seq, 16), 2, '0'), ':', "
                                                  "LPAD(MOD(seq, 60), 2, '0')), 12.1, 'Ticket', 10, 12.1, 2, 'N', ''"),
                             col + QStringLiteral("VALUES (:I, 1, 'T', '', :I, 'CAJA1', 1, DATE '2026-03-10', LPAD(8 + MOD(:I, 16), 2, '0') || ':' "
                                                  "|| LPAD(MOD(:I, 60), 2, '0'), 12.1, 'Ticket', 10, 12.1, 2, 'N', '')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Llistat"), QStringLiteral("2"));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), QDate(2026, 3, 1));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Final"), QDate(2026, 3, 31));
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("VQESPO04"));
    double segons = 0, floor = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT J_HORA, SUM(J_BASE_IMP) FROM KDCAJ WHERE (J_FECHA BETWEEN '2026-03-01' AND "
                                               "'2026-03-31') AND ((J_TIPO_REG='T') OR (J_TIPO_REG='F')) AND (J_BASE_IMP<>0) GROUP BY J_HORA"));
        segons = Imprimeix(ClasseLlista<TVQESPOF>(), o);
        if (segons < 0) {
            state.SkipWithError("no PDF written");
            return;
        }
    }
    Publica(state, segons, floor, n, "journal rows of the half-hour statistics to PDF");
}

void BM_CopiesA4(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_TICKET_COPIES", 10000, 10);
    QString error = Prepara(e, state, u'C');
    const QString col = QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,"
                                       "T_ACUMULAD) ");
    if (error.isEmpty())
        error = e.OmpleFiles(n, col + QStringLiteral("SELECT seq, 1, '2026-03-10', 'CAFE', 'CAFE SOLO', 0, 2, 1.2, 5, 'N'"),
                             col + QStringLiteral("VALUES (:I, 1, DATE '2026-03-10', 'CAFE', 'CAFE SOLO', 0, 2, 1.2, 5, 'N')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Detalle"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Inicial"), QStringLiteral("1"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Final"), QString::number(n));
    double segons = 0, floor = 0, files = 0, pdf = 0;
    qsizetype pagines = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT T_NUMERO, SUM(T_CANTIDAD * T_P_UNIT) FROM KDTIK WHERE T_NUMERO BETWEEN 1 AND %1 "
                                               "GROUP BY T_NUMERO").arg(n));
        files = Consulta(e.C(), QStringLiteral("SELECT * FROM KDTIK WHERE T_NUMERO BETWEEN 1 AND %1 ORDER BY T_NUMERO, T_LINEA").arg(n), true);
        QByteArray escrit;
        segons = Imprimeix(ClasseLlista<TVQCOTIA4F>(), o, &escrit);
        if (segons < 0) {
            state.SkipWithError("no PDF written");
            return;
        }
        const QList<PaginaPdf> llegides = LlegeixPaginesPdf(escrit);
        pagines = llegides.size();
        pdf = EscriuPdfNu(llegides);
    }
    Publica(state, segons, floor, n, "tickets copied on A4 to PDF");
    state.counters["floor_rows_s"] = files;
    state.counters["over_rows"] = files > 0 ? segons / files : 0;
    state.counters["per_ticket_ms"] = 1000 * segons / n;
    state.counters["pages"] = double(pagines);
    state.counters["floor_pdf_s"] = pdf;
    state.counters["over_pdf_floor"] = pdf > 0 ? segons / pdf : 0;
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdServidor))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_MitgesHores)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CopiesA4)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
