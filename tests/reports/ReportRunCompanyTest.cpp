// A grouped, summed report run over a company's invoices on every engine, into JSON pages, CSV, text and
// pictures of its pages.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "PythonProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

namespace {

using empresaprova::EmpresaProva;

// Six invoices in three series give the sums the tests rely on: A is 100.25 - 7.5 + 10 = 102.75, B
// is 1000 + 0.75 = 1000.75, C is 3, in all 1106.50. The names carry an apostrophe, double quotes,
// a comma and accented letters, which the export formats have to keep apart from their own syntax.
class ReportRunCompany : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // tested again before the company is used.
        if (IsSkipped() || HasFatalFailure()) return;
        const struct {
            const char* serie;
            int num;
            const char* import;
            const char* nom;
        } factures[] = {{"A", 1, "100.25", "O'Brien"}, {"A", 2, "-7.5", "\"A\" & B"}, {"A", 3, "10", "Núñez, S.L."},
                        {"B", 1, "1000", "Bar Pepe"}, {"B", 2, "0.75", "Bar Pepe"}, {"C", 1, "3", "Zoe"}};
        // The amount goes into the statement as a plain decimal literal, while the names are bound
        // because their quotes would break the text.
        for (const auto& f : factures)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                                   "VALUES ('C',:S,:N,:D,%1,:NOM,2)")
                        .arg(QString::fromLatin1(f.import)),
                    {{"S", QString::fromLatin1(f.serie)}, {"N", f.num}, {"D", QDate(2026, 1, f.num)}, {"NOM", QString::fromUtf8(f.nom)}});
    }

    // A document with one report: invoices grouped by series, each group's total, the grand total; read from
    // its text form, as the program stores it.
    void Prepara(tLLDocument& doc) {
        // The report is built here only to be written out and read back into doc, so what the
        // tests print is the document as loaded, not this one.
        tLLDocument model;
        auto* inf = model.Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT F_SERIE, F_NUM_FAC, F_NOM_CLPR, F_B_IMPO1 FROM KDFAC ORDER BY F_SERIE, F_NUM_FAC");
        inf->Papel.Tipo = tLLTP_DINA4;
        inf->Papel.MargenIzquierdoCm = 1;
        inf->Papel.MargenSuperiorCm = 1;
        // Adds one formula field to a band. GrupoSuma is the index of the group being summed, so
        // it is 0 for a group total and -1 for every other field; fields that are not text are
        // aligned to the right.
        auto formula = [](tLLBanda* b, const char* f, tLLTipoCampoFormula t, double left, tLLTipoSumaFormula suma = tLLTipoSumaFormulaNO) {
            auto* x = b->Crea<tLLFormula>();
            x->Formula = QString::fromLatin1(f);
            x->TipoCampo = t;
            x->LeftCm = left;
            x->WidthCm = 4;
            x->AnchuraAlExportar = 12;
            x->TipoSuma = suma;
            x->GrupoSuma = suma == tLLTipoSumaFormulaGRUPO ? 0 : -1;
            if (t != tLLtcpCaracter) x->Alineacion = tLLaDerecha;
            return x;
        };
        // A new report already holds band 0, which serves here as the detail band; the other bands
        // have to be added.
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 0.6;
        formula(det, "F_SERIE + '/' + Str(Int(F_NUM_FAC), 1)", tLLtcpCaracter, 0);
        formula(det, "F_NOM_CLPR", tLLtcpCaracter, 3);
        formula(det, "F_B_IMPO1", tLLtcpMonedaPrograma, 8);
        // A group ends when F_SERIE changes from one row to the next, so the statement must order
        // by F_SERIE first or a series would split into several groups. This first group is the
        // one GrupoSuma 0 refers to.
        inf->AfegeixGrup()->FormulaCambio = QStringLiteral("F_SERIE");
        tLLBanda* cap = inf->AfegeixBanda(tLLTB_CabeceraGrupo);
        cap->HeightCm = 0.8;
        formula(cap, "'Serie ' + F_SERIE", tLLtcpCaracter, 0)->Fuente.Style = 1;
        tLLBanda* peu = inf->AfegeixBanda(tLLTB_PieGrupo);
        peu->HeightCm = 0.8;
        formula(peu, "F_B_IMPO1", tLLtcpMonedaPrograma, 8, tLLTipoSumaFormulaGRUPO);
        tLLBanda* fi = inf->AfegeixBanda(tLLTB_FinalInforme);
        fi->HeightCm = 1;
        formula(fi, "F_B_IMPO1", tLLtcpMonedaPrograma, 8, tLLTipoSumaFormulaGENERAL);
        tLLBanda* pp = inf->AfegeixBanda(tLLTB_CabeceraPagina);
        pp->HeightCm = 1.2;
        auto* titol = pp->Crea<tLLEtiqueta>();
        titol->Textos = {QStringLiteral("Facturas por serie")};
        titol->WidthCm = 8;
        titol->Fuente.Height = -16;
        tLLErrorLectura e;
        ASSERT_TRUE(LlegeixDocumentLlistat(doc, GravaDocumentLlistat(model), nullptr, true, nullptr, &e)) << e.Text().toStdString();
        doc.ThreadZ72Ptr = &context;
        doc.Informe(0)->ThreadZ72Ptr = &context;
    }

    // Runs one whole print in the order it needs: start, pages from 1 until a call returns false,
    // then the closing call before the buffer is read. The limit of 99 pages keeps a report that
    // never ends from hanging the test. The painter is null because these formats are written to
    // the buffer.
    QByteArray Imprimeix(tLLInforme& inf, tLLTipusDestiImpressio desti) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        EXPECT_TRUE(inf.InicialitzaImprimirInforme(&Empresa(), tZ72Opcions(), desti, nullptr, nullptr, nullptr, &buf));
        for (int n = 1; n < 100 && inf.ImprimirPlanaInforme(n, nullptr, nullptr); ++n) {
        }
        inf.FinalitzaImprimirInforme();
        EXPECT_TRUE(inf.ErrorsFormules.isEmpty()) << inf.ErrorsFormules.join(u'\n').toStdString();
        return buf.data();
    }
};


// The same report object is printed several times in a row, so each start must reset the sums: the
// grand total has to be 1106.50 in the CSV and again in the JSON that follows.
TEST_P(ReportRunCompany, GroupedSummedReportIntoJsonCsvTextAndPictures) {
    tLLDocument doc;
    Prepara(doc);
    tLLInforme& inf = *doc.Informe(0);

    const QByteArray csv = Imprimeix(inf, tLLTDIExportCSV);
    QFile dump(QDir::tempPath() + QStringLiteral("/quorva-report-pages/facturas-%1.csv").arg(int(GetParam())));
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    // The copy on disk is only for looking at, so failing to write it does not fail the test. The
    // engine's number in the name keeps the runs apart.
    if (dump.open(QIODevice::WriteOnly)) dump.write(csv);
    dump.close();
    // A separate CSV reader checks the quoting: the double quotes of A/2 and the comma of A/3 must
    // come back inside a single field. Decoding as cp850 checks the encoding too. Rows with only a
    // total have one field, without empty ones before it, and the page title is left out.
    EXPECT_EQ(Python(QStringLiteral("import csv,sys,io\n"
                                    "for r in csv.reader(io.StringIO(sys.stdin.buffer.read().decode('cp850'), newline='')): print('|'.join(r))"),
                     csv),
              QString::fromUtf8("Serie A\nA/1|O'Brien|100.25\nA/2|\"A\" & B|-7.50\nA/3|Núñez, S.L.|10.00\n102.75\n"
                                "Serie B\nB/1|Bar Pepe|1000.00\nB/2|Bar Pepe|0.75\n1000.75\nSerie C\nC/1|Zoe|3.00\n3.00\n1106.50\n"));

    const QByteArray txt = Imprimeix(inf, tLLTDIExportTXT);
    // Each field is padded to its AnchuraAlExportar of 12 characters, whatever its width in
    // centimetres: "A/1" is followed by nine blanks.
    EXPECT_TRUE(txt.startsWith("Serie A     \r\nA/1         O'Brien     100.25      \r\n")) << txt.toStdString();

    const QByteArray json = Imprimeix(inf, tLLTDIExporSerialitzat);
    // The 27 entries are the page itself, the title, 3 group headers, 6 x 3 detail fields, 3 group
    // totals and the grand total. Entry 5 is therefore the amount of A/1, after the page, the
    // title, "Serie A", "A/1" and "O'Brien".
    EXPECT_EQ(Python(QStringLiteral("import sys,subprocess,json\n"
                                    "d=sys.stdin.buffer.read()\n"
                                    "print(subprocess.run(['python3','-m','json.tool'],input=d,capture_output=True).returncode)\n"
                                    "o=json.loads(d.decode('utf-8'))['llistat']\n"
                                    "print(len(o), o[0]['height'], o[-1]['text'], o[5]['text'])"),
                     json),
              QStringLiteral("0\n27 29,7 1.106,50 100,25\n"));

    // The preview onto pictures of the pages, 100 dots per inch.
    ASSERT_TRUE(inf.InicialitzaImprimirInforme(&Empresa(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr));
    // An A4 page of 21 x 29.7 cm at 100 dots per inch is 827 x 1169 pixels, and 100 / 0.0254 gives
    // the 3937 dots per metre.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    // A new QImage has undefined pixels, which could pass for red in the search below.
    img.fill(Qt::white);
    {
        // The painter must be finished before the image is saved and read, hence the inner scope.
        // The page call returns false because the whole report fits on page 1.
        QPainter p(&img);
        EXPECT_FALSE(inf.ImprimirPlanaInforme(1, &p, nullptr));
    }
    const QString dir = QDir::tempPath() + QStringLiteral("/quorva-report-pages");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + QStringLiteral("/facturas-%1.png").arg(int(GetParam()))));
    // The negative amount of A/2 is drawn in red on a colour preview.
    bool vermell = false;
    // The amounts start at 1 cm of margin plus 8 cm, about pixel 354, so the search from 300
    // leaves out the names. Requiring little green as well as much red rules out the white paper.
    for (int y = 0; y < 400 && !vermell; ++y)
        for (int x = 300; x < 827 && !vermell; ++x) vermell = img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(vermell);
}

TEST_P(ReportRunCompany, ExecSqlcReadsTheCompanyOfTheDocumentsContext) {
    // The report reads a local table; its formula asks the company the document prints for.
    LocalConnection local;
    dal::Query(local.Connection(), QStringLiteral("CREATE TABLE UNA (N INTEGER)")).Exec();
    dal::Query(local.Connection(), QStringLiteral("INSERT INTO UNA VALUES (1)")).Exec();
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N FROM UNA");
    auto* f = inf->Bandas->fGetBanda(0)->Crea<tLLFormula>();
    // The first call yields empty text, so the result starts with the bar. Only series A has an
    // invoice 3, which makes the second call's answer unique.
    f->Formula = QStringLiteral("EXEC_SQLC('UPDATE KDFAC SET F_NUM_FAC = 9') + '|' + "
                                "EXEC_SQLC('SELECT F_NOM_CLPR FROM KDFAC WHERE F_NUM_FAC = 3')");
    f->AnchuraAlExportar = 20;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(inf->InicialitzaImprimirInforme(&local.Connection(), tZ72Opcions(), tLLTDIExportTXT, nullptr, nullptr, nullptr, &buf));
    for (int n = 1; n < 10 && inf->ImprimirPlanaInforme(n, nullptr, nullptr); ++n) {
    }
    inf->FinalitzaImprimirInforme();
    // The bytes A3 and A4 are the accented u and the n with tilde in cp850, and fromLatin1 keeps
    // them one to one. The literal is split because the "e" that follows would otherwise be read
    // as another hexadecimal digit.
    EXPECT_EQ(QString::fromLatin1(buf.data()).trimmed(), QString::fromLatin1("|N\xA3\xA4" "ez, S.L."))
        << inf->ErrorsFormules.join(u'\n').toStdString();
    // The invoices are numbered 1 to 3, so a 9 could only come from the UPDATE in the formula,
    // which must not have changed anything.
    dal::Query q(Empresa(), QStringLiteral("SELECT COUNT(*) FROM KDFAC WHERE F_NUM_FAC = 9"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 0);
}

EMPRESA_PROVA_MOTORS(ReportRunCompany);

}  // namespace
