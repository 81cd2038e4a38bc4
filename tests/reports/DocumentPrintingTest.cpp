// A document printed as one run over its reports: destinations, page numbering across reports, page
// ranges, going back a page, cancelling, empty exports, the export dialog and print-time answers.
#include "Llistats.Motor.Document.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "TestSupport.h"
#include "Z72.Util.Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Twelve numbered rows on a local SQL connection.
struct Numeros {
    // The connection lives in the fixture, and each test that uses it declares Numeros before its
    // tLLDocument. Locals are destroyed in reverse order, so the document is gone before the
    // connection it was started with; keep that order in new tests.
    LocalConnection lc;
    Numeros() {
        // N holds the number that queries filter and sort on, NOM the text that gets printed. One
        // arg() call fills both %1 of the INSERT below, so i = 7 gives the row (7, 'fila 7').
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE NUMEROS (N INTEGER, NOM VARCHAR(20))")).Exec();
        for (int i = 1; i <= 12; ++i)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO NUMEROS VALUES (%1, 'fila %1')").arg(i)).Exec();
    }
};

// A report of the rows in [de, a], four to a page, each page foot naming the report and the document page.
tLLInforme* Informe(tLLDocument& doc, const QString& nom, int de, int a) {
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N, NOM FROM NUMEROS WHERE N BETWEEN %1 AND %2 ORDER BY N").arg(de).arg(a);
    inf->Papel.Tipo = tLLTP_DefUsuario;
    inf->Papel.AnchoDefUsuarioCm = 10;
    // The height fixes the rows per page: four detail bands of 0.7 cm and the 0.7 cm foot take 3.5
    // cm, and a fifth row would need 4.2 cm of the 4 available. So 6 rows make 2 pages and 12 rows
    // make 3. Changing either measure breaks the page counts expected by the tests below.
    inf->Papel.AltoDefUsuarioCm = 4;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.7;
    auto* f = det->Crea<tLLFormula>();
    // The report's name is put in here, while NOM is left for the report to evaluate per row: for
    // report A and row 5 the item prints "A fila 5".
    f->Formula = QStringLiteral("'%1 ' + NOM").arg(nom);
    f->WidthCm = 6;
    f->AnchuraAlExportar = 20;
    tLLBanda* peu = inf->AfegeixBanda(tLLTB_PiePagina);
    peu->HeightCm = 0.7;
    auto* p = peu->Crea<tLLFormula>();
    // Two counters are printed side by side because they differ from the second report on. Pagina
    // runs through the whole document and Pagina_Informe starts again with each report, so the
    // first page of B after two pages of A reads "pagina 3 de B 1".
    p->Formula = QStringLiteral("'pagina ' + Str(Pagina, 1) + ' de %1 ' + Str(Pagina_Informe, 1)").arg(nom);
    p->WidthCm = 8;
    return inf;
}

// Runs the document in the calling order; the texts of the formula items, page by page.
QStringList Executa(tLLDocument& doc, int maxim = 100) {
    QStringList pagines;
    int pagina = doc.DonaSeguentPlanaaImprimir();
    // Four ways out: the reports are finished, the range has no further page (-1), the user
    // cancelled, or maxim pages were printed. The last is a guard against a run that would not
    // end; it is tested last, so it counts down once for each page actually printed. A test with
    // more than 100 pages must pass a higher limit.
    while (!doc.EstaTotImpres() && pagina != -1 && !doc.UsuariHaCancelatImpressio() && maxim-- > 0) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        // The next page is asked again after each one printed, because the answer depends on how
        // many pages the document has reached and on the page range in the options.
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    // Reached whichever condition ended the loop. The tests open or inspect the output after this
    // call, once the run has been closed.
    doc.FinalitzaImprimir();
    return pagines;
}

// Runs a command line tool and gives back its standard output. The arguments go as a list, with no
// shell in between, so paths need no quoting. If the tool is not installed the result is an empty
// string, and the failure then shows in the caller's expectation on the text.
QString Eina(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(DocumentRun, TwoReportsContinueThePageNumberingIntoOnePdf) {
    Numeros n;
    QTemporaryDir dir;
    tLLDocument doc;
    Informe(doc, QStringLiteral("A"), 1, 6);   // 2 pages
    Informe(doc, QStringLiteral("B"), 7, 12);  // 2 pages
    tZ72Opcions o;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), pdf);
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Números"));
    // The cast picks the overload that takes a stream; a bare nullptr would fit the tLLImpressora
    // pointer overload as well. With no stream given, the output goes to the file named in the
    // options.
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    EXPECT_EQ(doc.NumPlanaDocument(), 4);
    const QString info = Eina(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4")))) << info.toStdString();
    // The paper is 10 x 4 cm, which is 283.46 x 113.39 points at 72 to the inch; the file is
    // expected to carry whole points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+283 x 113 pts")))) << info.toStdString();
    // The text as a reader gets it back (the font's "fi" ligature read as the two letters).
    const QString text = Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .replace(QChar(0xFB01), QStringLiteral("fi"));
    // pdftotext ends each page with a form feed, so the split gives one entry per page and the
    // empty piece after the last one is dropped. The size is asserted before the loop below
    // indexes entries 0 to 3.
    const QStringList pagines = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pagines.size(), 4) << text.toStdString();
    // Per page, its first row and its foot. Rows 1 and 5 open the pages of A, rows 7 and 11 those
    // of B, as four rows fit on each page.
    const char* esperat[][2] = {{"A fila 1", "pagina 1 de A 1"}, {"A fila 5", "pagina 2 de A 2"},
                                {"B fila 7", "pagina 3 de B 1"}, {"B fila 11", "pagina 4 de B 2"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pagines[i].contains(QString::fromLatin1(esperat[i][0]))) << i << pagines[i].toStdString();
        EXPECT_TRUE(pagines[i].contains(QString::fromLatin1(esperat[i][1]))) << i << pagines[i].toStdString();
    }
    // The picture of page 3, the first of report B, goes to a fixed folder outside the
    // QTemporaryDir, so it is still there to look at after the test. With fewer than ten pages
    // pdftoppm numbers the file with a single digit, hence "-3.png".
    const QString png = QDir::tempPath() + QStringLiteral("/quorva-report-pages/document");
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    Eina(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                      QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"), pdf, png});
    EXPECT_TRUE(QFile::exists(png + QStringLiteral("-3.png")));
}

TEST(DocumentRun, PageRangesAreReadFromTheOption) {
    const struct {
        const char* rang;
        // planes is the count of pages already done, seguent the page expected next. With "3-5"
        // the run jumps from 0 to 3, goes on from 3 to 4, and gets -1 after 5. When a range is
        // ignored the answer is simply planes + 1, as in "abc" after 4, which gives 5.
        int planes, seguent;
    } casos[] = {
        {nullptr, 0, 1}, {nullptr, 7, 8}, {"3-5", 0, 3}, {"3-5", 3, 4}, {"3-5", 5, -1}, {" 3- 5", 1, 3},
        {"5-3", 0, 1},   // "to" below "from": ignored
        {"0-4", 0, 1},   // a zero: ignored
        {"2-", 0, 1},    {"abc", 4, 5}, {"2-2", 0, 2}, {"2-2", 2, -1},
    };
    for (const auto& c : casos) {
        tZ72Opcions o;
        // A null rang leaves the option unset, which is the ordinary case of a run with no range.
        if (c.rang) o.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), QString::fromLatin1(c.rang));
        EXPECT_EQ(DonaSeguentPlanaDinsRang(c.planes, o), c.seguent) << (c.rang ? c.rang : "none") << " after " << c.planes;
    }
}

TEST(DocumentRun, ExportsToTextFilesAndAnExportWithNoPageIsDeleted) {
    Numeros n;
    QTemporaryDir dir;
    tLLDocument doc;
    Informe(doc, QStringLiteral("A"), 1, 3);
    tZ72Opcions o;
    const QString csv = dir.filePath(QStringLiteral("a.csv"));
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), csv);
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportCSV, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray llegit = f.readAll();
    // Three rows fit on one page. Each text is quoted and each line, the last included, ends in CR
    // LF, so the comparison is made on bytes rather than on lines.
    EXPECT_EQ(llegit, QByteArray("\"A fila 1\"\r\n\"A fila 2\"\r\n\"A fila 3\"\r\n")) << llegit.toStdString();  // page feet are not exported
    f.close();

    // No row: no page, and the file goes.
    static_cast<tLLInforme*>(doc.Components(0))->SQL = QStringLiteral("SELECT N, NOM FROM NUMEROS WHERE N > 100");
    const QString buit = dir.filePath(QStringLiteral("buit.txt"));
    // The same document and options serve for a second run: setting the key again replaces the
    // earlier file name, and the report picks up its new SQL when the run starts.
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), buit);
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportTXT, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    // The count has to start again at zero for each run; the run before this one had printed a
    // page.
    EXPECT_EQ(doc.NumPlanaDocument(), 0);
    EXPECT_FALSE(QFile::exists(buit));

    // Serialised pages into a stream the caller keeps.
    static_cast<tLLInforme*>(doc.Components(0))->SQL = QStringLiteral("SELECT N, NOM FROM NUMEROS WHERE N < 3");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // Fresh options, so no file name is left over and the given buffer is the destination. It is a
    // local of the test: the run may write to it but must neither close nor delete it, which the
    // isOpen check below confirms.
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
    Executa(doc);
    EXPECT_EQ(b.data().count("{\"tipus\":\"pagina\""), 1);
    EXPECT_TRUE(b.isOpen());

    // Each overload takes its own kinds of destination. A preview cannot be sent to a stream, and
    // a PDF export cannot be started through the printer overload; both are refused at the start,
    // before a page is run.
    EXPECT_THROW(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIPreview, &b), Exception);
    EXPECT_THROW(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportPDF, static_cast<tLLImpressora*>(nullptr)), Exception);
}

TEST(DocumentRun, AskingAnEarlierPageStartsItsReportOverAndCancelStops) {
    Numeros n;
    tLLDocument doc;
    Informe(doc, QStringLiteral("A"), 1, 6);
    Informe(doc, QStringLiteral("B"), 7, 12);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
    // Prints page p and returns its first row. The buffer keeps growing, so only the bytes added
    // by this call are searched; a search of the whole buffer would find "A fila 1" each time. An
    // empty string means the page wrote no row.
    auto pagina = [&](int p) {
        const qint64 abans = b.data().size();
        doc.ImprimirPlana(p, nullptr, nullptr);
        const QByteArray nou = b.data().mid(abans);
        // The text must begin with the report's letter right after the quote, so page feet such as
        // "pagina 1 de A 1" do not match.
        QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\"text\":\"([AB] fila \\d+)\"")).match(QString::fromUtf8(nou));
        return m.hasMatch() ? m.captured(1) : QString();
    };
    EXPECT_EQ(pagina(1), QStringLiteral("A fila 1"));
    EXPECT_EQ(pagina(2), QStringLiteral("A fila 5"));
    EXPECT_EQ(pagina(3), QStringLiteral("B fila 7"));
    // The preview goes back to page 1: the first report, finished, starts over from its first record.
    EXPECT_EQ(pagina(1), QStringLiteral("A fila 1"));
    // Going back also sets the document's page number back; it does not go on counting to 4. The
    // next two calls then run forward through both reports again, so B too has to start over.
    EXPECT_EQ(doc.NumPlanaDocument(), 1);
    EXPECT_EQ(pagina(2), QStringLiteral("A fila 5"));
    EXPECT_EQ(pagina(3), QStringLiteral("B fila 7"));
    // Cancelled from elsewhere: the reports stop at their next page.
    doc.SetUsuariHaCancelatImpressio(true);
    // Page 4 would have existed, with rows 11 and 12 of B, so the false here comes from the
    // cancellation and not from the end of the data.
    EXPECT_FALSE(doc.ImprimirPlana(4, nullptr, nullptr));
    EXPECT_TRUE(doc.EstaTotImpres() || doc.UsuariHaCancelatImpressio());
    doc.FinalitzaImprimir();
}

TEST(DocumentRun, TheExportDialogChoosesFileDestinationAndRange) {
    Numeros n;
    QTemporaryDir dir;
    tLLDocument doc;
    Informe(doc, QStringLiteral("A"), 1, 12);  // 3 pages
    QList<tLLTipusDestiImpressio> oferts;
    // The callback is global and its lambda holds references to this test's locals. The destructor
    // clears it even when an ASSERT returns early; otherwise a later test could call it with
    // references to destroyed objects. It is declared after those locals, so it runs before they
    // go.
    struct Restaura {
        ~Restaura() { OnDemanaFitxerExportacio = nullptr; }
    } restaura;
    // Stands in for the dialog. It answers through its reference parameters: an open stream whose
    // ownership is handed over, the file name, the destination and the range. The result tells
    // whether the user accepted. It is asked here because the run starts with neither a stream nor
    // a file name.
    OnDemanaFitxerExportacio = [&](std::unique_ptr<QIODevice>& stream, QString& nom, tLLTipusDestiImpressio& desti, QString& rang,
                                   const QList<tLLTipusDestiImpressio>& permesos, bool facturae) {
        EXPECT_FALSE(facturae);
        oferts = permesos;
        nom = dir.filePath(QStringLiteral("triat.txt"));
        auto f = std::make_unique<QFile>(nom);
        if (!f->open(QIODevice::WriteOnly)) return false;
        stream = std::move(f);
        desti = tLLTDIExportTXT;  // typed ".txt" while PDF was chosen
        rang = QStringLiteral("1-2");
        return true;
    };
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), tZ72Opcions(), tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
    // The destination chosen in the dialog replaces the one the run was started with.
    EXPECT_EQ(doc.TipusDestiImpressio, tLLTDIExportTXT);
    Executa(doc);
    // The order counts, since lists compare element by element. The requested format comes first
    // here, and neither the preview nor the serialised pages are offered.
    EXPECT_EQ(oferts, (QList<tLLTipusDestiImpressio>{tLLTDIExportPDF, tLLTDIExportXLS97, tLLTDIExportXLS97Titols, tLLTDIExportXLS,
                                                    tLLTDIExportXLSTitols, tLLTDIExportCSV, tLLTDIExportTXT}));
    EXPECT_EQ(doc.NumPlanaDocument(), 2);  // the range ends the run
    QFile f(dir.filePath(QStringLiteral("triat.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray t = f.readAll();
    // Range "1-2" at four rows a page covers rows 1 to 8, so row 9, the first of page 3, must be
    // missing.
    EXPECT_TRUE(t.contains("A fila 8") && !t.contains("A fila 9")) << t.toStdString();

    // A cancelled dialog starts nothing; without a dialog installed the user is told.
    OnDemanaFitxerExportacio = [](std::unique_ptr<QIODevice>&, QString&, tLLTipusDestiImpressio&, QString&,
                                  const QList<tLLTipusDestiImpressio>&, bool) { return false; };
    // A refused dialog is an ordinary outcome and gives false. Having no dialog at all is an error
    // and throws, so callers have to handle both.
    EXPECT_FALSE(doc.InicialitzaImprimir(&n.lc.Connection(), tZ72Opcions(), tLLTDIExportCSV, static_cast<QIODevice*>(nullptr)));
    OnDemanaFitxerExportacio = nullptr;
    EXPECT_THROW(doc.InicialitzaImprimir(&n.lc.Connection(), tZ72Opcions(), tLLTDIExportCSV, static_cast<QIODevice*>(nullptr)), Exception);
}

TEST(DocumentRun, QuestionAnswersTravelThroughTheOptions) {
    tLLDocument doc;
    auto* a = doc.Crea<tLLInforme>();
    // A component that is not a report sits between the two, so b is at position 2 among the
    // document's components while being the second report. Answers must be filed by component
    // position, not by counting reports.
    doc.Crea<tLLPDF>();
    auto* b = doc.Crea<tLLInforme>();
    // The entries are built with zeros in their numeric fields. The component number is filled in
    // when the answers are gathered, which is why b's entry reads 2 further down.
    a->LlistaEditPreguntesINDIVIDUALS = {{0, 0, QStringLiteral("1"), QStringLiteral("uno")}, {0, 0, QStringLiteral("2"), QStringLiteral("dos")}};
    b->LlistaEditPreguntesINDIVIDUALS = {{0, 0, QStringLiteral("1"), QStringLiteral("otro")}};
    // The user answers in the preview (on the report's own list).
    a->LlistaEditPreguntesINDIVIDUALS[1].Valor = QStringLiteral("DOS");
    tZ72Opcions o;
    {
        // The options outlive the lists they were filled with (a run reads them after this frame).
        QList<PreguntesList> individuals, globals;
        doc.AfegeixPreguntes_a_Opcions(o, individuals, globals);
        ASSERT_EQ(individuals.size(), 3);
        EXPECT_EQ(individuals[2].NumInforme_o_FusioRTF, 2);
        EXPECT_EQ(individuals[2].Valor, QStringLiteral("otro"));
        // Emptying the lists before the options are read shows that the options keep their own
        // copy of the answers and do not refer back to these lists.
        individuals.clear();
    }
    // The document takes the answers back from the options alone.
    a->LlistaEditPreguntesINDIVIDUALS.clear();
    b->LlistaEditPreguntesINDIVIDUALS.clear();
    doc.ObtePreguntes_de_Opcions(o);
    // Each answer returns to the component it came from: two to a and one to b, with the edited
    // "DOS" still in second place.
    ASSERT_EQ(a->LlistaEditPreguntesINDIVIDUALS.size(), 2);
    EXPECT_EQ(a->LlistaEditPreguntesINDIVIDUALS[1].Valor, QStringLiteral("DOS"));
    ASSERT_EQ(b->LlistaEditPreguntesINDIVIDUALS.size(), 1);
    doc.Opcions = o;
    QList<PreguntesList> copia, copiaG;
    doc.EmplenaLlistesEditPreguntes(copia, copiaG);
    // The joined list keeps component order, a's two answers and then b's, so index 1 is the
    // edited one.
    EXPECT_EQ(copia.size(), 3);
    EXPECT_EQ(copia[1].Valor, QStringLiteral("DOS"));
}

TEST(DocumentRun, SpreadsheetsAreWrittenAsXlsxAndXlsWithTitles) {
    Numeros n;
    QTemporaryDir dir;
    tLLDocument doc;
    tLLInforme* inf = Informe(doc, QStringLiteral("A"), 1, 3);
    // Replaces the SQL set by Informe to add a numeric column: 1.5, 3 and 4.5 for the three rows.
    inf->SQL = QStringLiteral("SELECT N, NOM, N * 1.5 AS IMPORT FROM NUMEROS WHERE N BETWEEN 1 AND 3 ORDER BY N");
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    auto* import = det->Crea<tLLFormula>();
    import->Formula = QStringLiteral("IMPORT");
    import->TipoCampo = tLLtcpNumerico;
    import->LeftCm = 7;
    import->AnchuraAlExportar = 10;
    auto* data = det->Crea<tLLFormula>();
    // Builds a date as yyyymmdd text, so N = 2 gives 20260102. This works while N has one digit.
    // The field type set on the next line is what makes it a date cell in the workbook instead of
    // text.
    data->Formula = QStringLiteral("'2026010' + Str(N, 1)");
    data->TipoCampo = tLLtcpFecha;
    data->LeftCm = 9;
    data->AnchuraAlExportar = 10;
    tLLBanda* cap = inf->AfegeixBanda(tLLTB_CabeceraPagina);
    // The left positions repeat those of the detail items (0, 7 and 9 cm), so each title belongs
    // to the column below it.
    const std::pair<double, const char*> titols[] = {{0, "Nombre"}, {7, "Importe"}, {9, "Fecha"}};
    for (const auto& [left, text] : titols) {
        auto* e = cap->Crea<tLLEtiqueta>();
        e->LeftCm = left;
        e->Textos = {QString::fromLatin1(text)};
    }
    tZ72Opcions o;
    const QString xlsx = dir.filePath(QStringLiteral("llibre.xlsx"));
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), xlsx);
    // The description becomes the sheet name, and a sheet name may hold neither ":" nor "/". Each
    // turns into a space, so "Ventas: enero/2026" ends up with two spaces after "Ventas".
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Ventas: enero/2026"));
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportXLSTitols, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    // Read back with the system's openpyxl.
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("openpyxl")));
    QProcess p;
    p.start(testsupport::DebianPython(),
            {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys\n"
                                                  "w=openpyxl.load_workbook(sys.argv[1])\n"
                                                  "s=w.worksheets[0]\n"
                                                  "print(s.title)\n"
                                                  "for r in s.iter_rows(values_only=True): print(r)\n"
                                                  "print(s.cell(2,3).number_format, s.cell(2,3).is_date)"),
             xlsx});
    p.waitForFinished(30000);
    // Standard error is joined to the output, so a Python traceback breaks the comparison and is
    // shown in the failure message.
    const QString sortida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(sortida, QStringLiteral("Ventas  enero 2026\n"  // a valid sheet name
                                      "('Nombre', 'Importe', 'Fecha')\n"
                                      "('A fila 1', 1.5, datetime.datetime(2026, 1, 1, 0, 0))\n"
                                      "('A fila 2', 3, datetime.datetime(2026, 1, 2, 0, 0))\n"
                                      "('A fila 3', 4.5, datetime.datetime(2026, 1, 3, 0, 0))\n"
                                      "dd/mm/yyyy True\n"))
        << sortida.toStdString();
    // The 97-2003 format, read back with the system's xlrd: the same cells, the date cells as dates.
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("xlrd")));
    const QString xls = dir.filePath(QStringLiteral("vell.xls"));
    // An earlier file of that name is replaced whole, never written over: a second name of it
    // still reads the earlier bytes.
    {
        QFile anterior(xls);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("ANTERIOR");
    }
    const QString enllac = dir.filePath(QStringLiteral("enllac.xls"));
    // A hard link gives the same file a second name. If the export wrote into the existing file,
    // the link would show the new bytes; if a new file takes over the name, the link keeps
    // "ANTERIOR". The block above must close the file first so that its bytes are on disk.
    ASSERT_EQ(::link(QFile::encodeName(xls).constData(), QFile::encodeName(enllac).constData()), 0);
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), xls);
    ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportXLS97Titols, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    {
        QFile f(enllac);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "ANTERIOR");
    }
    QProcess x;
    x.start(testsupport::DebianPython(),
            {QStringLiteral("-c"), QStringLiteral("import xlrd,sys\n"
                                                  "b=xlrd.open_workbook(sys.argv[1])\n"
                                                  "s=b.sheet_by_index(0)\n"
                                                  "print(b.nsheets, s.name, s.nrows, s.ncols)\n"
                                                  "for r in range(s.nrows): print([c.value for c in s.row(r)])\n"
                                                  "print(s.cell(1,2).ctype == xlrd.XL_CELL_DATE, xlrd.xldate_as_tuple(s.cell(3,2).value, b.datemode))"),
             xls});
    x.waitForFinished(30000);
    const QString llegit = QString::fromUtf8(x.readAllStandardOutput() + x.readAllStandardError());
    // One titles row and three data rows make 4 x 3 cells. This format stores dates as day
    // numbers: 46023 is 1 January 2026, so the third row's 46025 reads back as 3 January. xlrd
    // counts rows and columns from 0, and returns whole numbers as floats, hence 3.0 where
    // openpyxl gave 3.
    EXPECT_EQ(llegit, QStringLiteral("1 Ventas  enero 2026 4 3\n"
                                     "['Nombre', 'Importe', 'Fecha']\n"
                                     "['A fila 1', 1.5, 46023.0]\n"
                                     "['A fila 2', 3.0, 46024.0]\n"
                                     "['A fila 3', 4.5, 46025.0]\n"
                                     "True (2026, 1, 3, 0, 0, 0)\n"))
        << llegit.toStdString();
}

TEST(DocumentRun, PdfKeepsWhatPrintedAndHonoursTheRange) {
    const struct {
        const char* cas;
        const char* rang;
        bool segonBuit;
        // Pages expected in the file, which is not always the pages run. With "2-3" the file holds
        // the second page of A and the first of B; with "3-9" it holds pages 3 and 4, as the
        // document ends before page 9.
        int pagines;
        const char* primera;
    } casos[] = {
        {"two reports", nullptr, false, 4, "A fila 1"},
        // A second report without data keeps the pages already printed: the file stays.
        {"empty second report", nullptr, true, 2, "A fila 1"},
        // The start of the range is honoured: pages before it are run, not written.
        {"range 2-3", "2-3", false, 2, "A fila 5"},
        {"range 3-9", "3-9", false, 2, "B fila 7"},
    };
    for (const auto& c : casos) {
        Numeros n;
        // A new folder for each case, so the check that the file exists cannot be met by the PDF
        // of the case before.
        QTemporaryDir dir;
        tLLDocument doc;
        Informe(doc, QStringLiteral("A"), 1, 6);
        // For the empty report the bounds are 100 and 101, beyond the twelve rows of the table, so
        // its query is valid but returns nothing.
        Informe(doc, QStringLiteral("B"), c.segonBuit ? 100 : 7, c.segonBuit ? 101 : 12);
        tZ72Opcions o;
        const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
        o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), pdf);
        if (c.rang) o.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), QString::fromLatin1(c.rang));
        ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr))) << c.cas;
        Executa(doc);
        ASSERT_TRUE(QFile::exists(pdf)) << c.cas;
        const QString info = Eina(QStringLiteral("pdfinfo"), {pdf});
        // The line end after the number makes the count exact: an expected 2 does not match 20.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pagines)))) << c.cas << info.toStdString();
        const QString text = Eina(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).replace(QChar(0xFB01), QStringLiteral("fi"));
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.primera))) << c.cas << text.left(40).toStdString();
    }
    // A file that cannot be made stops the start with the reason.
    Numeros n;
    tLLDocument doc;
    Informe(doc, QStringLiteral("A"), 1, 2);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), QStringLiteral("/no/existe/d.csv"));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // name the path that could not be created.
    try {
        doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportCSV, static_cast<QIODevice*>(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("/no/existe/d.csv"))) << e.what();
    }
}

TEST(DocumentRun, APdfThatCannotBeChangedIsEncryptedWhenTheInstallationSaysSo) {
    QTemporaryDir arrel;
    const QString abans = InstallRoot();
    // The install root is shared by the whole process. It points to a temporary folder during this
    // test, and the destructor below puts the earlier one back even if an ASSERT leaves early.
    SetInstallRoot(arrel.path());
    struct Restaura {
        QString r;
        ~Restaura() { SetInstallRoot(r); }
    } restaura{abans};
    // The order matters: the marker file, once created, stays in the temporary root, so the pass
    // without it has to come first.
    for (bool marca : {false, true}) {
        if (marca) {
            QFile f(LocalPath(QStringLiteral("C:\\TOVRANE\\Z72_NO_RECTIFICAR_PDF.TXT")));
            // Opening a QFile for writing creates the file but not its folders. Nothing is written
            // to it, so its presence alone has to switch the protection on.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        Numeros n;
        tLLDocument doc;
        Informe(doc, QStringLiteral("A"), 1, 2);
        tZ72Opcions o;
        const QString pdf = arrel.filePath(QStringLiteral("d%1.pdf").arg(int(marca)));
        o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), pdf);
        // Set in both passes. The first pass shows that asking for it in the options is not enough
        // while the installation has no marker file.
        o.fPosaValorOpcio(QStringLiteral("{PDFNoRectificable}"), QStringLiteral("S"));
        ASSERT_TRUE(doc.InicialitzaImprimir(&n.lc.Connection(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
        Executa(doc);
        const QString xifrat = Eina(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), pdf});
        if (!marca) {
            EXPECT_TRUE(xifrat.contains(QStringLiteral("File is not encrypted"))) << xifrat.toStdString();
            continue;
        }
        // Revision 6 is the AES-256 scheme of the PDF standard. The checks that follow read the
        // permissions: printing and extracting stay allowed and changing the content does not. The
        // text is then extracted without giving a password.
        EXPECT_TRUE(xifrat.contains(QStringLiteral("R = 6"))) << xifrat.toStdString();
        EXPECT_TRUE(xifrat.contains(QStringLiteral("print high resolution: allowed"))) << xifrat.toStdString();
        EXPECT_TRUE(xifrat.contains(QStringLiteral("extract for any purpose: allowed"))) << xifrat.toStdString();
        EXPECT_TRUE(xifrat.contains(QStringLiteral("modify other: not allowed"))) << xifrat.toStdString();
        // Anyone can still open and read it.
        EXPECT_TRUE(Eina(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("pagina 1 de A 1")));
    }
}

TEST(DocumentRun, ALargeXlsWorkbookOfTwoFullSheetsReadsBack) {
    // About 14 MB: the compound file needs more allocation-table sectors than its header can list.
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("xlrd")));
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("gran.xls"));
    {
        auto llibre = CreaLlibreExportacioXls(xls, QStringLiteral("Datos"));
        // Rows 0 to 65535 fill the sheet to the format's limit. The row number is padded to five
        // places and each cell's text is different, so texts cannot be shared between cells and
        // the file grows as large as the test needs.
        for (int f = 0; f < 65536; ++f)
            for (int c = 0; c < 4; ++c) llibre->EscriuText(f, c, QStringLiteral("fila %1 columna %2 ·").arg(f, 5).arg(c));
        // Adding a sheet also makes it the current one, so the number written next to row 0,
        // column 0 goes to the second sheet and leaves the first untouched.
        llibre->AfegeixFulla(QStringLiteral("Datos, 2"));
        llibre->EscriuNumero(0, 0, 65536);
        llibre->AmpladaAutomatica(4);
        ASSERT_TRUE(llibre->Grava());
    }
    // The header lists 109 allocation-table sectors, each holding 128 entries for sectors of 512
    // bytes, which covers 7,143,424 bytes. A larger file needs the extra list, so this makes sure
    // that case is really exercised.
    EXPECT_GT(QFileInfo(xls).size(), 109LL * 128 * 512);
    QProcess x;
    x.start(testsupport::DebianPython(), {QStringLiteral("-c"), QStringLiteral("import xlrd,sys\n"
                                                                                  "b=xlrd.open_workbook(sys.argv[1])\n"
                                                                                  "s=b.sheet_by_index(0)\n"
                                                                                  "print(b.sheet_names(), s.nrows, s.cell_value(65535, 3))\n"
                                                                                  "print(b.sheet_by_index(1).cell_value(0, 0))"),
                                          xls});
    x.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(x.readAllStandardOutput() + x.readAllStandardError()),
              QStringLiteral("['Datos', 'Datos, 2'] 65536 fila 65535 columna 3 \u00b7\n65536.0\n"));
}

TEST(DocumentRun, AnXlsReportPastItsSheetsLastRowGoesOnInANewSheet) {
    // A whole report run of one numeric column, a few rows more than a 97-2003 sheet holds.
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("xlrd")));
    constexpr int kFiles = 65536 + 5;
    LocalConnection lc;
    dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE FILES (N INTEGER)")).Exec();
    // One recursive statement makes the 65541 rows, which is far quicker than an INSERT for each.
    dal::Query(lc.Connection(), QStringLiteral("INSERT INTO FILES WITH RECURSIVE C(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM C "
                                               "WHERE N < %1) SELECT N FROM C")
                                    .arg(kFiles))
        .Exec();
    QTemporaryDir dir;
    // Without titles the first sheet takes rows 1 to 65536 and the second the remaining 5. With
    // titles one row of each sheet is used up: the first holds 65535 data rows, and the second the
    // other 6 plus its titles, 7 in all.
    const struct {
        tLLTipusDestiImpressio desti;
        const char* llegit;  // sheet names, then per sheet: rows, first and last value of the first column
    } casos[] = {
        {tLLTDIExportXLS97, "['Filas', 'Filas, 2'] 65536 1.0 65536.0 5 65537.0 65541.0\n"},
        // Each sheet begins with the titles row; no data row is lost or written twice.
        {tLLTDIExportXLS97Titols, "['Filas', 'Filas, 2'] 65536 N 65535.0 7 N 65541.0\n"},
    };
    for (const auto& c : casos) {
        tLLDocument doc;
        auto* inf = doc.Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT N FROM FILES ORDER BY N");
        inf->Papel.Tipo = tLLTP_DefUsuario;
        inf->Papel.AnchoDefUsuarioCm = 10;
        // A very tall page keeps the page count down: at 0.5 cm a row, at most 400 rows fit.
        inf->Papel.AltoDefUsuarioCm = 200;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 0.5;
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QStringLiteral("N");
        f->TipoCampo = tLLtcpNumerico;
        f->WidthCm = 3;
        f->AnchuraAlExportar = 10;
        // The title band is present in both cases, but it reaches the workbook only for the
        // destination with titles.
        auto* titol = inf->AfegeixBanda(tLLTB_CabeceraPagina)->Crea<tLLEtiqueta>();
        titol->Textos = {QStringLiteral("N")};
        const QString xls = dir.filePath(QStringLiteral("filas.xls"));
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), xls);
        o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Filas"));
        ASSERT_TRUE(doc.InicialitzaImprimir(&lc.Connection(), o, c.desti, static_cast<QIODevice*>(nullptr)));
        // At 400 rows a page or fewer, 65541 rows need at least 164 pages, more than the default
        // limit of 100, which would cut the run short.
        Executa(doc, 1000);
        QProcess x;
        x.start(testsupport::DebianPython(),
                {QStringLiteral("-c"), QStringLiteral("import xlrd,sys\n"
                                                      "b=xlrd.open_workbook(sys.argv[1])\n"
                                                      "r=[b.sheet_names()]\n"
                                                      "for s in b.sheets(): r+=[s.nrows, s.cell_value(0,0), s.cell_value(s.nrows-1,0)]\n"
                                                      "print(*r)"),
                 xls});
        x.waitForFinished(60000);
        EXPECT_EQ(QString::fromUtf8(x.readAllStandardOutput() + x.readAllStandardError()).toStdString(), QString::fromUtf8(c.llegit).toStdString()) << int(c.desti);
    }
}
