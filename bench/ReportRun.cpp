// A banded report over 100,000 rows of an embedded Firebird table: three group levels, 12 formula items
// in the detail band, group and report sums (about 2,000 pages). Timed without a canvas, recorded page by
// page into the preview's page caches as its background renderer records them, and with each page painted
// onto an image; beside the same rows fetched and read alone (the floor); and the jump to page 1,700 (the
// report has about 1,720 pages), beside the fetch of the rows those pages hold (its floor: the
// whole fetch's time in the share of the report's pages it passes).
// The same report is then written by a document's run to PDF, xlsx, xls, CSV and JSON pages, each beside the
// canvas-less run of the same rows; the PDF also beside a plain painter writing the same rows' texts to a PDF
// writer in as many pages (pages per second and bytes per page).
// Then the large destinations, sized by environment variables: xls of QUORVA_BENCH_XLS_BANDS detail bands
// (default 200,000: four sheets), xlsx of QUORVA_BENCH_XLSX_BANDS (default 1,200,000: past a sheet's last
// row) with the run's peak memory, and JSON pages of QUORVA_BENCH_JSON_PAGES pages (default 10,000) of 60
// items, one a picture; each beside the canvas-less run of the same report, same run.
// Prints pages per second and the ratio to the floor; it never fails.
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Cache.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>

#include <chrono>

namespace {

constexpr int kRows = 100000;
// Ordering by ID keeps the rows of a group together, since G1, G2 and G3 never decrease as ID
// grows. BM_PlainPdfWriter reads these columns by position, so changing their order means changing
// its indexes too.
const char* kSelect = "SELECT ID, G1, G2, G3, CODIGO, NOMBRE, IMPORTE, FECHA, CANTIDAD FROM BENCH ORDER BY ID";

// The report's pages, as the last full run counted them.
int& PaginesInforme() {
    // Zero until a Run benchmark has finished. BM_PlainPdfWriter then falls back to 1,720 pages,
    // and the jump takes the whole fetch as its floor.
    static int n = 0;
    return n;
}
// Best time of the plain fetch, in seconds. Zero means not measured yet, and the benchmarks that
// compare against it then leave their ratio out.
double& FetchSeconds() {
    static double s = 0;
    return s;
}
// Time of the whole report without a canvas, stored by Run when it paints no image. As with the
// fetch time, zero means not measured and suppresses the ratios built on it.
double& NoCanvasSeconds() {
    static double s = 0;
    return s;
}

struct Base {
    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its database file.
    QTemporaryDir dir;
    dal::Connection c;
    bool ok = false;
    Base() {
        c.Params() << QStringLiteral("Server=") << QStringLiteral("CharacterSet=ISO8859_1")
                   << QStringLiteral("DriverID=FIREBIRDQ8") << QStringLiteral("Database=") + dir.filePath("bench.fdb")
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
        if (!c.CreateDatabase() ||
            !c.ExecSQL(QStringLiteral("CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, G1 INTEGER, G2 INTEGER, G3 INTEGER, "
                                      "CODIGO CHAR(12), NOMBRE VARCHAR(60), IMPORTE NUMERIC(18,4), FECHA DATE, CANTIDAD INTEGER)")))
            return;
        dal::Transaction t(c);
        dal::Query q(c, QStringLiteral("INSERT INTO BENCH VALUES (:ID, :G1, :G2, :G3, :CODIGO, :NOMBRE, :IMPORTE, :FECHA, :CANTIDAD)"), &t);
        for (int i = 0; i < kRows; ++i) {
            q.SetParam(QStringLiteral("ID"), i);
            // Integer division nests the groups: 5 of 20,000 rows, 50 of 2,000 and 500 of 200. Row
            // 45,678 falls in G1 = 2, G2 = 22 and G3 = 228. A change of an outer group always
            // coincides with a change of the inner ones.
            q.SetParam(QStringLiteral("G1"), i / 20000);
            q.SetParam(QStringLiteral("G2"), i / 2000);
            q.SetParam(QStringLiteral("G3"), i / 200);
            q.SetParam(QStringLiteral("CODIGO"), QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')));
            q.SetParam(QStringLiteral("NOMBRE"), QStringLiteral("Artículo %1, café").arg(i));
            q.SetParam(QStringLiteral("IMPORTE"), QVariant::fromValue(Money::fromUnits(qint64(i % 997) * 12345)));
            q.SetParam(QStringLiteral("FECHA"), QDate(2024, 1, 1).addDays(i % 3000));
            q.SetParam(QStringLiteral("CANTIDAD"), i % 11);
            if (!q.Exec()) return;
        }
        // All the inserts share one transaction, so the table counts as ready only when this
        // commit succeeds; a failed insert returns earlier and leaves ok false.
        ok = t.Commit();
    }
};
Base& TheBase() {
    static Base b;
    return b;
}

void Aplicacio() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static rather than locals that would vanish on return.
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        // The platform plugin is chosen while the application object is constructed, so the
        // variable has to be set first. Offscreen lets fonts and painters work without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Not deleted on purpose of lifetime: one instance serves all the benchmarks until the
        // process ends, and the check above keeps a second one from being created.
        new QGuiApplication(argc, argv);
    }
}

// The report: three groups with a header and a summing footer each, 12 detail formulas, a report total.
void Prepara(tLLInforme& inf) {
    inf.SQL = QString::fromLatin1(kSelect);
    inf.Papel.Tipo = tLLTP_DINA4;
    // A new report already has a band at index 0, and it is used as the detail band; the other
    // bands are added below.
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    const char* formules[] = {"Str(ID, 6)", "CODIGO", "NOMBRE", "IMPORTE", "IMPORTE * 1.21", "CANTIDAD",
                              "DtoS(FECHA)", "FECHA", "Upper(NOMBRE)", "IMPORTE * CANTIDAD", "IIF(CANTIDAD > 5, 'MUCHO', 'POCO')",
                              "ID mod 7"};
    // Runs parallel to formules: entry i is the type of formula i. The loop below has a fixed
    // bound of 12, so a formula added or removed needs both arrays and that bound changed
    // together.
    const tLLTipoCampoFormula tipus[] = {tLLtcpCaracter, tLLtcpCaracter, tLLtcpCaracter, tLLtcpMonedaPrograma, tLLtcpNumerico,
                                         tLLtcpNumerico, tLLtcpCaracter, tLLtcpFecha, tLLtcpCaracter, tLLtcpMonedaPrograma,
                                         tLLtcpCaracter, tLLtcpNumerico};
    for (int i = 0; i < 12; ++i) {
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QString::fromLatin1(formules[i]);
        f->TipoCampo = tipus[i];
        // Twelve columns of 1.6 cm side by side: the last starts at 17.6 cm and ends at 19.2 cm,
        // inside the 21 cm width of A4.
        f->LeftCm = i * 1.6;
        f->WidthCm = 1.6;
        f->AnchuraAlExportar = 12;  // exported to spreadsheets, CSV and text
        // The comma operator puts both assignments under the if. Items 3 and 9, IMPORTE and
        // IMPORTE * CANTIDAD, are summed over group index 2, which is G3, the innermost group.
        if (i == 3 || i == 9) f->TipoSuma = tLLTipoSumaFormulaGRUPO, f->GrupoSuma = 2;
    }
    const char* grups[] = {"G1", "G2", "G3"};
    for (int g = 0; g < 3; ++g) {
        // The group is created first because its NombreGrupo is what ties the header and footer
        // bands to it; both copy that name. Groups are added from outermost to innermost.
        tLLGrupo* grup = inf.AfegeixGrup();
        grup->FormulaCambio = QString::fromLatin1(grups[g]);
        tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraGrupo);
        cap->NombreGrupo = grup->NombreGrupo;
        cap->HeightCm = 0.6;
        // For the first group the formula text becomes 'Grupo ' + Str(G1, 6).
        cap->Crea<tLLFormula>()->Formula = QStringLiteral("'Grupo ' + Str(%1, 6)").arg(QString::fromLatin1(grups[g]));
        tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
        peu->NombreGrupo = grup->NombreGrupo;
        peu->HeightCm = 0.6;
        auto* s = peu->Crea<tLLFormula>();
        s->Formula = QStringLiteral("IMPORTE");
        s->TipoCampo = tLLtcpMonedaPrograma;
        s->TipoSuma = tLLTipoSumaFormulaGRUPO;
        // The index follows the order in which the groups were added, so the footer of G2 sums
        // over group index 1.
        s->GrupoSuma = g;
    }
    tLLBanda* fi = inf.AfegeixBanda(tLLTB_FinalInforme);
    auto* t = fi->Crea<tLLFormula>();
    t->Formula = QStringLiteral("IMPORTE");
    t->TipoCampo = tLLtcpMonedaPrograma;
    // A report-wide sum, so no group index is set, unlike the sums in the group footers.
    t->TipoSuma = tLLTipoSumaFormulaGENERAL;
}

void BM_FetchOnly(benchmark::State& state) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Construction, opening and reading of the query all fall inside the clock, with each
        // field of each row read, so the floor covers the complete cost of getting the data.
        dal::Query q(b.c, QString::fromLatin1(kSelect));
        q.Open();
        qint64 n = 0;
        for (; !q.Eof(); q.Next())
            for (int i = 0; i < q.FieldCount(); ++i) n += q.Value(i).isValid();
        benchmark::DoNotOptimize(n);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Keeps the shorter of the iterations; zero stands for no measurement yet, so the first
        // time is always taken.
        if (FetchSeconds() == 0 || s < FetchSeconds()) FetchSeconds() = s;
    }
    b.c.Commit();
    state.counters["rows_per_s"] = kRows / FetchSeconds();
}

// Produces the whole report page by page, with or without painting, and publishes its results for
// later benchmarks: the page count in both modes, the time only when no image is painted. Each
// iteration builds a new report, so preparing and initialising it are part of the time.
void Run(benchmark::State& state, bool ambImatge) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    Aplicacio();
    // A4 at 100 dots per inch: 827 pixels are 8.27 inches, and 3,937 dots per metre are 100 per
    // inch.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    double millor = 0;
    int pagines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        tLLInforme inf;
        Prepara(inf);
        inf.InicialitzaImprimirInforme(&b.c, tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr);
        int n = 1;
        // Pages are asked for in order from 1 until the call answers that no more follow. The last
        // page also gives false, so n is already the page count at the break: answers of true,
        // true, false mean three pages.
        for (;; ++n) {
            bool mes = false;
            if (ambImatge) {
                // One image serves all the pages, so the previous page has to be wiped. The
                // painter lives just for this block and has let go of the image before the next
                // fill.
                img.fill(Qt::white);
                QPainter p(&img);
                mes = inf.ImprimirPlanaInforme(n, &p, nullptr);
            } else {
                mes = inf.ImprimirPlanaInforme(n, nullptr, nullptr);
            }
            if (!mes) break;
        }
        pagines = n;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (millor == 0 || s < millor) millor = s;
        // A formula that fails could make the report cheaper to produce, so the first error marks
        // the benchmark as failed instead of letting its time stand as a result.
        if (!inf.ErrorsFormules.isEmpty()) state.SkipWithError(inf.ErrorsFormules.first().toStdString().c_str());
    }
    b.c.Commit();
    state.counters["pages"] = pagines;
    state.counters["pages_per_s"] = pagines / millor;
    PaginesInforme() = pagines;
    if (FetchSeconds() > 0) state.counters["ratio_to_fetch"] = millor / FetchSeconds();
    // The canvas-less time becomes the base for the other ratios, so that run must come before the
    // benchmarks that divide by it; the painted run just compares itself with it.
    if (!ambImatge) NoCanvasSeconds() = millor;
    else if (NoCanvasSeconds() > 0) state.counters["ratio_to_no_canvas"] = millor / NoCanvasSeconds();
}

// The preview's path: the document opened for the preview and every page recorded onto the page and
// ruled-paper metafiles and appended to the three caches, the step its background renderer takes for each
// page, at the preview's A4 page size. QUORVA_BENCH_CACHE_SHA names a file that gets the SHA-1 of all the
// pages' recorded bytes (read back from the cache after the clock stops).
void BM_ReportIntoPreviewCache(benchmark::State& state) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    Aplicacio();
    double millor = 0;
    int pagines = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Declared before the preview, which is built on it, so that on leaving the scope the
        // preview is destroyed while the document still exists.
        tLLDocument doc;
        Prepara(*doc.Crea<tLLInforme>());
        TLLPreview_B preview(doc);
        // A4 at 96 dots per inch, rounded: 210 mm are 793.7 pixels and 297 mm are 1,122.5.
        preview.PosaTamanyPlana(QSize(794, 1123));
        tZ72Metafile meta, metaPautat;
        // One pixel less each way than the page, 793 by 1,122; the ruled-paper metafile takes the
        // same size so that both cover the same area.
        meta.Mida = preview.TamanyPlana - QSize(1, 1);
        metaPautat.Mida = meta.Mida;
        // The clock starts once the document, preview and metafiles exist, so this time covers
        // opening the run and recording the pages, not building the report. Run does include that
        // building in its time.
        const auto t0 = std::chrono::steady_clock::now();
        if (!doc.InicialitzaImprimir(&b.c, tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr))) {
            state.SkipWithError("the run did not start");
            return;
        }
        // The document decides when the run is over, while n simply numbers the pages. The two
        // metafiles are passed again for each page instead of being created anew.
        for (int n = 1; !doc.EstaTotImpres(); ++n) {
            const tZ72ResultatPlana r = ImprimeixPlanaACache(n, doc, meta, metaPautat, preview.Caches);
            if (!r.Error.isEmpty()) {
                state.SkipWithError(r.Error.toStdString().c_str());
                return;
            }
            // Checked after each page, because a run whose caches had turned off would skip part
            // of the work and its time would mean nothing.
            if (!preview.Caches.Activades()) {
                state.SkipWithError("the caches turned off");
                return;
            }
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (millor == 0 || s < millor) millor = s;
        pagines = doc.NumPlanaDocument();
        // Adds the file sizes of the page cache and the ruled-paper cache; the third cache is not
        // counted in the figure per page.
        bytes = preview.Caches.Cache->MidaFitxer() + preview.Caches.CachePautat->MidaFitxer();
        // With the variable unset the file name is empty and the whole digest step is skipped.
        QFile resum(qEnvironmentVariable("QUORVA_BENCH_CACHE_SHA"));
        if (!resum.fileName().isEmpty() && resum.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // One digest per cache, fed page by page in order and written as two hexadecimal
            // values on one line. Runs that record the same bytes give the same line, which makes
            // a change in the recording visible.
            QCryptographicHash h(QCryptographicHash::Sha1), hp(QCryptographicHash::Sha1);
            tZ72Metafile llegida;
            for (int n = 1; n <= pagines; ++n) {
                if (preview.Caches.Cache->LlegeixPagina(n, llegida)) h.addData(llegida.Bytes());
                if (preview.Caches.CachePautat->LlegeixPagina(n, llegida)) hp.addData(llegida.Bytes());
            }
            resum.write(h.result().toHex() + ' ' + hp.result().toHex() + '\n');
        }
        // The page count, cache sizes and digest are all taken before the document is released.
        preview.AlliberaDocument();
    }
    b.c.Commit();
    state.counters["pages"] = pagines;
    state.counters["pages_per_s"] = pagines / millor;
    // KB here means 1,000 bytes: 17,200,000 bytes over 1,720 pages give 10.
    state.counters["cache_KB_per_page"] = pagines > 0 ? double(bytes) / pagines / 1e3 : 0;
    if (FetchSeconds() > 0) state.counters["ratio_to_fetch"] = millor / FetchSeconds();
    if (NoCanvasSeconds() > 0) state.counters["ratio_to_no_canvas"] = millor / NoCanvasSeconds();
}

// The floor of the PDF output: the same rows written by a plain painter on a PDF writer, 12 texts a
// row in the report's columns and font, as many pages as the report has, no state changed per text.
double& PdfPlaSegons() {
    // Seconds per page, unlike the fetch and canvas-less times, which are for a whole run.
    static double s = 0;
    return s;
}
double& PdfPlaBytesPerPagina() {
    static double b = 0;
    return b;
}
void BM_PlainPdfWriter(benchmark::State& state) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    Aplicacio();
    QTemporaryDir dir;
    const int pagines = PaginesInforme() > 0 ? PaginesInforme() : 1720;
    // Rounds up so that the rows fit in at most that many pages. With 1,720 pages it gives 101,719
    // / 1,720 = 59 rows a page, which fills 1,695 pages; hence the pages are counted while
    // writing, and the results are kept per page.
    const int filesPerPagina = (kRows + pagines - 1) / pagines;
    double millor = 0;
    qint64 bytes = 0;
    int fetes = 0;
    for (auto _ : state) {
        const QString fitxer = dir.filePath(QStringLiteral("pla.pdf"));
        const auto t0 = std::chrono::steady_clock::now();
        {
            // The inner block ends the painter first and then the writer, so finishing the file is
            // timed and its size can be read afterwards.
            QPdfWriter w(fitxer);
            w.setResolution(96);
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&w);
            QFont f(QStringLiteral("Tahoma"));
            f.setStyleStrategy(QFont::PreferNoShaping);
            f.setPointSizeF(8.25);
            p.setFont(f);
            // At a resolution of 96 the painter works in units of 1/96 inch, so one centimetre is
            // about 37.8 units.
            const double cm = 96 / 2.54;
            dal::Query q(b.c, QString::fromLatin1(kSelect));
            q.Open();
            int fila = 0;
            // The writer starts with its first page open, so counting begins at 1 and each newPage
            // adds one. Set again in each iteration, since the variable outlives the loop.
            fetes = 1;
            for (; !q.Eof(); q.Next(), ++fila) {
                if (fila == filesPerPagina) {
                    w.newPage();
                    ++fetes;
                    fila = 0;
                }
                const double y = (1 + fila * 0.5) * cm;
                // Indexes follow the column order of kSelect: 0 ID, 4 CODIGO, 5 NOMBRE, 6 IMPORTE,
                // 7 FECHA, 8 CANTIDAD. The two computed amounts are replaced by the plain IMPORTE
                // text, so the floor has as many texts as the report but no money arithmetic.
                const QString textos[12] = {q.Value(0).toString(), q.Value(4).toString(), q.Value(5).toString(),
                                            q.Value(6).toString(), q.Value(6).toString(), q.Value(8).toString(),
                                            q.Value(7).toDate().toString(QStringLiteral("yyyyMMdd")),
                                            q.Value(7).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                            q.Value(5).toString().toUpper(), q.Value(6).toString(),
                                            q.Value(8).toInt() > 5 ? QStringLiteral("MUCHO") : QStringLiteral("POCO"),
                                            QString::number(q.Value(0).toInt() % 7)};
                for (int i = 0; i < 12; ++i)
                    p.drawText(QRectF(i * 1.6 * cm, y, 1.6 * cm, 0.5 * cm), Qt::AlignLeft | Qt::AlignTop, textos[i]);
            }
            q.Close();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (millor == 0 || s < millor) millor = s;
        bytes = QFileInfo(fitxer).size();
    }
    b.c.Commit();
    // Divided by the pages actually written, because this count can differ from the report's;
    // Exporta compares page with page.
    PdfPlaSegons() = millor / fetes;
    PdfPlaBytesPerPagina() = double(bytes) / fetes;
    state.counters["pages"] = fetes;
    state.counters["pages_per_s"] = fetes / millor;
    state.counters["KB_per_page"] = double(bytes) / fetes / 1e3;
}

// The same report as a document's run into a file of that destination; beside the canvas-less run.
void Exporta(benchmark::State& state, tLLTipusDestiImpressio desti, const char* extensio) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    Aplicacio();
    QTemporaryDir dir;
    double millor = 0;
    qint64 bytes = 0;
    int pagines = 0;
    for (auto _ : state) {
        const QString fitxer = dir.filePath(QStringLiteral("informe.") + QString::fromLatin1(extensio));
        const auto t0 = std::chrono::steady_clock::now();
        {
            // The document lives in its own block, so its destruction is timed as well and is over
            // before the file's size is read.
            tLLDocument doc;
            Prepara(*doc.Crea<tLLInforme>());
            tZ72Opcions o;
            // The destination file travels as an option under this exact name, braces included;
            // the device argument of the call below stays null.
            o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
            o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Informe"));
            // The cast selects the overload taking a device. The preview benchmark casts its null
            // to a printer for the same call, and a bare nullptr could not tell the two apart.
            if (!doc.InicialitzaImprimir(&b.c, o, desti, static_cast<QIODevice*>(nullptr))) {
                state.SkipWithError("the run did not start");
                return;
            }
            int p = doc.DonaSeguentPlanaaImprimir();
            // The page to print comes from the document rather than from a counter. The loop ends
            // when the document reports itself finished or offers -1 as the next page.
            while (!doc.EstaTotImpres() && p != -1) {
                doc.ImprimirPlana(p, nullptr, nullptr);
                p = doc.DonaSeguentPlanaaImprimir();
            }
            pagines = doc.NumPlanaDocument();
            // Called inside the clock, so whatever the destination still has to do at the end
            // belongs to its time.
            doc.FinalitzaImprimir();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (millor == 0 || s < millor) millor = s;
        bytes = QFileInfo(fitxer).size();
    }
    b.c.Commit();
    state.counters["pages"] = pagines;
    state.counters["pages_per_s"] = pagines / millor;
    state.counters["file_MB"] = double(bytes) / 1e6;
    if (NoCanvasSeconds() > 0) state.counters["ratio_to_no_canvas"] = millor / NoCanvasSeconds();
    // These ratios need BM_PlainPdfWriter to have run before; otherwise its time is zero and they
    // are left out.
    if (desti == tLLTDIExportPDF && PdfPlaSegons() > 0 && pagines > 0) {
        state.counters["KB_per_page"] = double(bytes) / pagines / 1e3;
        // Both sides are per page: 3.44 s over 1,720 pages is 2 ms, and against 1 ms for the plain
        // writer the ratio is 2.
        state.counters["ratio_to_plain_pdf"] = millor / pagines / PdfPlaSegons();
        state.counters["bytes_ratio_to_plain_pdf"] = double(bytes) / pagines / PdfPlaBytesPerPagina();
    }
}
void BM_DocumentToPdf(benchmark::State& state) { Exporta(state, tLLTDIExportPDF, "pdf"); }
// Mind the names: tLLTDIExportXLS is the destination used for xlsx, and tLLTDIExportXLS97 the one
// for xls.
void BM_DocumentToXlsx(benchmark::State& state) { Exporta(state, tLLTDIExportXLS, "xlsx"); }
void BM_DocumentToXls(benchmark::State& state) { Exporta(state, tLLTDIExportXLS97, "xls"); }
void BM_DocumentToCsv(benchmark::State& state) { Exporta(state, tLLTDIExportCSV, "csv"); }
void BM_DocumentToJson(benchmark::State& state) { Exporta(state, tLLTDIExporSerialitzat, "json"); }
void BM_ReportNoCanvas(benchmark::State& state) { Run(state, false); }
void BM_ReportPagesPaintedOntoImages(benchmark::State& state) { Run(state, true); }

void BM_JumpToPage1700(benchmark::State& state) {
    Base& b = TheBase();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    // Accumulates all the iterations and is divided by their number after the loop, so this
    // benchmark reports a mean where the others keep the best time.
    double segons = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A new report each time, so the jump starts from the first row and its time includes
        // preparing the report.
        tLLInforme inf;
        Prepara(inf);
        inf.InicialitzaImprimirInforme(&b.c, tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(inf.AvancaFinsPlana(1700));
        segons += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The page actually reached, shown so that a jump that stopped short can be told from a
        // fast one.
        state.counters["page"] = inf.fNumPlanaActual;
    }
    b.c.Commit();
    segons /= double(state.iterations());
    if (FetchSeconds() > 0) {
        // Share of the rows passed on the way, taken from the pages: 1,700 of 1,720 is 0.988, so a
        // fetch of 0.5 s gives a floor of 0.494 s. With no page count, or a report of 1,700 pages
        // or fewer, the whole fetch is the floor.
        const double part = PaginesInforme() > 1700 ? 1700.0 / PaginesInforme() : 1.0;
        const double floor = FetchSeconds() * part;
        state.counters["floor_ms"] = floor * 1000;
        state.counters["x_floor"] = segons / floor;
    }
}

// ---- Large destinations ----

int Mida(const char* variable, int perDefecte) {
    // An unset variable, a text that is no number, zero and negative values all give the default.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : perDefecte;
}
int BandesXls() { return Mida("QUORVA_BENCH_XLS_BANDS", 200000); }
int BandesXlsx() { return Mida("QUORVA_BENCH_XLSX_BANDS", 1200000); }
int PaginesJson() { return Mida("QUORVA_BENCH_JSON_PAGES", 10000); }

// A table of as many rows as the largest run needs, filled by the server itself.
struct BaseGran {
    QTemporaryDir dir;
    dal::Connection c;
    bool ok = false;
    BaseGran() {
        c.Params() << QStringLiteral("Server=") << QStringLiteral("CharacterSet=ISO8859_1")
                   << QStringLiteral("DriverID=FIREBIRDQ8") << QStringLiteral("Database=") + dir.filePath("gran.fdb")
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=");
        // One table serves the three large benchmarks, so it is sized for the largest, 1,200,000
        // rows with the defaults; each report then limits itself through its WHERE clause.
        const int n = std::max({BandesXls(), BandesXlsx(), PaginesJson()});
        // Each step runs only if the one before succeeded. The rows are made by a single block on
        // the server, which spares sending over a million inserts one by one; IDs start at 0, and
        // row 4 gets the amount 5.
        ok = c.CreateDatabase() &&
             c.ExecSQL(QStringLiteral("CREATE TABLE FILES (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(40), IMPORTE NUMERIC(18,4))")) &&
             c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                      "INSERT INTO FILES VALUES (:I, 'Fila ' || :I || ', café', :I * 1.25); I = I + 1; END END")
                           .arg(n));
        if (ok) c.Commit();
    }
};
BaseGran& LaBaseGran() {
    // Filled on the first call, which ExportaGran makes before any clock starts. When no large
    // benchmark is selected, the big table is not created at all.
    static BaseGran b;
    return b;
}

// Resets the process's peak memory figure; the peak since then, in MB (0 where the system keeps none).
void ReiniciaPicMemoria() {
    // On Linux, writing 5 here resets the process's peak resident size to its current size. Where
    // the file cannot be opened nothing happens, and a peak read later covers the whole life of
    // the process.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double PicMemoriaMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The line holds kilobytes, as in "VmHWM:  204800 kB": the label is cut off, the first word is
    // 204800, and dividing by 1,024 gives 200 MB.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Bands: one detail band of three columns per row. Pages: a page per row, 59 formulas and a picture.
void PreparaGran(tLLInforme& inf, int files, bool pagines, const QByteArray& png) {
    // IDs start at 0, so this condition selects exactly the requested number of rows.
    inf.SQL = QStringLiteral("SELECT ID, NOMBRE, IMPORTE FROM FILES WHERE ID < %1 ORDER BY ID").arg(files);
    inf.Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = pagines ? 25 : 0.5;
    // The page break after each band is what guarantees one page per row; the 25 cm height makes
    // room for the items on it.
    det->SaltarPagDespuesImprimir = pagines;
    const char* formules[] = {"ID", "NOMBRE", "IMPORTE"};
    const int n = pagines ? 59 : 3;
    for (int i = 0; i < n; ++i) {
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QString::fromLatin1(formules[i % 3]);
        f->TipoCampo = i % 3 == 1 ? tLLtcpCaracter : tLLtcpNumerico;
        // In page mode the items form a grid of three columns 6 cm apart and rows 1 cm apart: item
        // 58 sits in column 1, row 19, at 6 cm and 19 cm. The picture goes below the grid, at 20
        // cm. In band mode the three items stand in one line at 0, 5 and 10 cm.
        f->LeftCm = pagines ? (i % 3) * 6 : i * 5;
        f->TopCm = pagines ? (i / 3) * 1.0 : 0;
        f->WidthCm = 5;
        f->AnchuraAlExportar = 12;
    }
    if (pagines) {
        auto* img = det->Crea<tLLImagen>();
        img->ImagenBinario = png;
        img->LeftCm = 15;
        img->TopCm = 20;
        img->WidthCm = 3;
        img->HeightCm = 3;
    }
}

QByteArray PngProva() {
    QImage i(120, 120, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.fillRect(10, 10, 100, 50, Qt::darkBlue);
    p.drawEllipse(20, 60, 80, 50);
    // Painting has to be finished before the image is encoded below.
    p.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return png;
}

// The canvas-less run of the report, then its run into the destination's file; the ratio of the two.
void ExportaGran(benchmark::State& state, tLLTipusDestiImpressio desti, const char* extensio, int files, bool pagines) {
    BaseGran& b = LaBaseGran();
    if (!b.ok) {
        state.SkipWithError("database not created");
        return;
    }
    Aplicacio();
    // Encoded once, outside both clocks; each report made below receives the same bytes.
    const QByteArray png = PngProva();
    QTemporaryDir dir;
    double senseCanvas = 0, millor = 0, pic = 0;
    qint64 bytes = 0;
    int planes = 0;
    for (auto _ : state) {
        {
            // The base run is made here, in the same iteration as the export, so the ratio does
            // not depend on another benchmark having run.
            const auto t0 = std::chrono::steady_clock::now();
            tLLInforme inf;
            PreparaGran(inf, files, pagines, png);
            inf.InicialitzaImprimirInforme(&b.c, tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr);
            // The body is empty because the work happens in the condition, which prints page n and
            // answers whether another follows.
            for (int n = 1; inf.ImprimirPlanaInforme(n, nullptr, nullptr); ++n) {
            }
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (senseCanvas == 0 || s < senseCanvas) senseCanvas = s;
        }
        b.c.Commit();
        const QString fitxer = dir.filePath(QStringLiteral("gran.") + QString::fromLatin1(extensio));
        // Reset after the canvas-less run so that its peak is not charged to the export. Memory
        // the process already holds at this point still counts, since the peak restarts from the
        // current size.
        ReiniciaPicMemoria();
        const auto t0 = std::chrono::steady_clock::now();
        {
            tLLDocument doc;
            PreparaGran(*doc.Crea<tLLInforme>(), files, pagines, png);
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
            o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Informe"));
            if (!doc.InicialitzaImprimir(&b.c, o, desti, static_cast<QIODevice*>(nullptr))) {
                state.SkipWithError("the run did not start");
                return;
            }
            int p = doc.DonaSeguentPlanaaImprimir();
            while (!doc.EstaTotImpres() && p != -1) {
                doc.ImprimirPlana(p, nullptr, nullptr);
                p = doc.DonaSeguentPlanaaImprimir();
            }
            planes = doc.NumPlanaDocument();
            doc.FinalitzaImprimir();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Holds the peak of the latest iteration, while the times keep the best one.
        pic = PicMemoriaMB();
        if (millor == 0 || s < millor) millor = s;
        bytes = QFileInfo(fitxer).size();
        b.c.Commit();
    }
    // The size that was asked for, in bands or pages according to the mode; the next counter is
    // the number of pages the document really counted.
    state.counters["bands_or_pages"] = files;
    state.counters["pages"] = planes;
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["no_canvas_ms"] = senseCanvas * 1000;
    state.counters["ratio_to_no_canvas"] = millor / senseCanvas;
    state.counters["peak_MB"] = pic;
}
void BM_BigXls(benchmark::State& state) { ExportaGran(state, tLLTDIExportXLS97, "xls", BandesXls(), false); }
void BM_BigXlsx(benchmark::State& state) { ExportaGran(state, tLLTDIExportXLS, "xlsx", BandesXlsx(), false); }
// The last argument selects page mode, so here the size means pages, whereas the two spreadsheet
// runs count detail bands.
void BM_BigJsonPages(benchmark::State& state) { ExportaGran(state, tLLTDIExporSerialitzat, "json", PaginesJson(), true); }

}  // namespace


// Benchmarks run in the order they are registered, and the results pass through the shared values
// above: the fetch and the canvas-less report come first, and the plain PDF writer needs the page
// count and precedes the PDF export. Moving one, or filtering some out, makes the dependent ratios
// disappear rather than fail.
BENCHMARK(BM_FetchOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReportNoCanvas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentToXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentToXls)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentToCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocumentToJson)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportIntoPreviewCache)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPagesPaintedOntoImages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JumpToPage1700)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigXls)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigJsonPages)->Unit(benchmark::kMillisecond)->Iterations(1);
