// Export files are written whole or not at all: a write that fails half-way, a cancelled run, a run never
// finished or a process killed at any moment leave the earlier file of that name as it was and no partial file
// under the final name. Reports with no export widths export the rows of their detail bands.
#include "Llistats.Motor.Document.h"

#include "ProcesFill.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.FitxerSencer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Debian's python3 (where openpyxl is) runs codi on the file; what it printed.
QString Python(const QString& codi, const QString& fitxer) {
    return testsupport::RunProgram(testsupport::DebianPython(), {QStringLiteral("-c"), codi, fitxer});
}

const QByteArray kAnterior = "el fichero de antes\n";

// n rows on a local SQL connection.
struct Files {
    LocalConnection lc;
    explicit Files(int n) {
        // Sorting stays in memory: a test that limits the size of the files this process writes limits the
        // export's files only.
        dal::Query(lc.Connection(), QStringLiteral("PRAGMA temp_store=MEMORY")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE FILES (N INTEGER, NOM VARCHAR(40))")).Exec();
        for (int i = 1; i <= n; ++i)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO FILES VALUES (%1, 'cliente numero %1')").arg(i)).Exec();
    }
};

// A list of every row: a title, a number and a name per detail row; with export widths or, as the shipped
// lists, without any.
void Llista(tLLDocument& doc, bool ambAmplades) {
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N, NOM FROM FILES ORDER BY N");
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    tLLBanda* cap = inf->AfegeixBanda(tLLTB_CabeceraPagina);
    cap->HeightCm = 0.6;
    auto* titol = cap->Crea<tLLEtiqueta>();
    titol->Textos = QStringList{QStringLiteral("Nombre")};
    titol->LeftCm = 2;
    titol->WidthCm = 6;
    auto* pagina = cap->Crea<tLLFormula>();
    pagina->Formula = QStringLiteral("'página ' + Str(Pagina, 1)");
    pagina->LeftCm = 12;
    pagina->WidthCm = 4;
    det->HeightCm = 0.5;
    auto* n = det->Crea<tLLFormula>();
    n->Formula = QStringLiteral("N");
    n->TipoCampo = tLLtcpNumerico;
    n->Decimales = 0;
    n->Longitud = 6;
    n->WidthCm = 1.5;
    auto* nom = det->Crea<tLLFormula>();
    nom->Formula = QStringLiteral("NOM");
    nom->Longitud = 30;
    nom->LeftCm = 2;
    nom->WidthCm = 6;
    if (ambAmplades) {
        n->AnchuraAlExportar = 6;
        nom->AnchuraAlExportar = 30;
    }
}

QByteArray Llegeix(const QString& fitxer) {
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escriu(const QString& fitxer, const QByteArray& dades) {
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dades);
}

// Runs the whole document into the named file; the export's error, if any.
QString Exporta(tLLDocument& doc, dal::Connection& c, tLLTipusDestiImpressio desti, const QString& fitxer) {
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Clientes"));
    if (!doc.InicialitzaImprimir(&c, o, desti, static_cast<QIODevice*>(nullptr))) return QStringLiteral("no empieza");
    int pagina = doc.DonaSeguentPlanaaImprimir();
    while (!doc.EstaTotImpres() && pagina != -1) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    doc.FinalitzaImprimir();
    return doc.ErrorExportacio;
}

struct Format {
    tLLTipusDestiImpressio desti;
    const char* extensio;
};
const Format kFormats[] = {{tLLTDIExportPDF, "pdf"},         {tLLTDIExportXLS, "xlsx"}, {tLLTDIExportXLSTitols, "xlsx"},
                           {tLLTDIExportXLS97Titols, "xls"}, {tLLTDIExportCSV, "csv"},  {tLLTDIExportTXT, "txt"}};

// Whether the file is a complete export of n rows, read back by an outside reader of its format.
QString Complet(const QString& fitxer, const char* extensio, int n) {
    const QString ext = QString::fromLatin1(extensio);
    if (ext == QLatin1String("pdf")) {
        const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {fitxer, QStringLiteral("-")});
        return text.contains(QStringLiteral("cliente numero %1").arg(n)) ? QString() : QStringLiteral("pdf sin la última fila");
    }
    if (ext == QLatin1String("csv")) {
        const QString r = Python(QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],"
                                                "encoding='ascii')))\nprint(len(rows), rows[-1][1] if rows else '')"),
                                 fitxer);
        return r.trimmed() == QStringLiteral("%1 cliente numero %1").arg(n) ? QString() : r;
    }
    if (ext == QLatin1String("txt")) {
        const QList<QByteArray> linies = Llegeix(fitxer).split('\n');
        return linies.size() == n + 1 && linies.at(n - 1).contains(QByteArray::number(n)) ? QString()
                                                                                         : QStringLiteral("txt de %1 líneas").arg(linies.size());
    }
    if (ext == QLatin1String("xlsx")) {
        const QString r = Python(QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                                "print(ws.max_row, ws.cell(ws.max_row,2).value)"),
                                 fitxer);
        return r.trimmed().endsWith(QStringLiteral("cliente numero %1").arg(n)) ? QString() : r;
    }
    // xls: a compound file whose workbook holds the last row's text.
    const QByteArray b = Llegeix(fitxer);
    const QString ultima = QStringLiteral("cliente numero %1").arg(n);
    const QByteArray utf16(reinterpret_cast<const char*>(ultima.utf16()), ultima.size() * 2);
    return b.startsWith("\xD0\xCF\x11\xE0") && b.contains(utf16) ? QString() : QStringLiteral("xls incompleto");
}

QStringList Fitxers(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(ExportWhole, ListsWithoutExportWidthsExportTheirDetailRows) {
    Files files(3);
    QTemporaryDir dir;
    tLLDocument doc;
    Llista(doc, false);
    const QString csv = dir.filePath(QStringLiteral("l.csv"));
    ASSERT_EQ(Exporta(doc, files.lc.Connection(), tLLTDIExportCSV, csv), QString());
    EXPECT_EQ(Llegeix(csv), QByteArray("1,\"cliente numero 1\"\r\n2,\"cliente numero 2\"\r\n3,\"cliente numero 3\"\r\n"));
    const QString txt = dir.filePath(QStringLiteral("l.txt"));
    ASSERT_EQ(Exporta(doc, files.lc.Connection(), tLLTDIExportTXT, txt), QString());
    EXPECT_TRUE(Llegeix(txt).startsWith(QByteArray("1     cliente numero 1") + QByteArray(14, ' ') + "\r\n")) << Llegeix(txt).toStdString();
    const QString xlsx = dir.filePath(QStringLiteral("l.xlsx"));
    ASSERT_EQ(Exporta(doc, files.lc.Connection(), tLLTDIExportXLSTitols, xlsx), QString());
    if (!testsupport::HavePythonModule(QStringLiteral("openpyxl"))) GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString r = Python(QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                            "print([[c.value for c in row] for row in ws.iter_rows()])"),
                             xlsx);
    // The page header is not a row: the titles row names the columns from the labels above them.
    EXPECT_EQ(r.trimmed(), QStringLiteral("[['Nombre', 'Nombre'], [1, 'cliente numero 1'], [2, 'cliente numero 2'], [3, 'cliente numero 3']]"));
}

TEST(ExportWhole, AWriteErrorHalfWayKeepsTheEarlierFileInEveryFormat) {
    Files files(3000);
    QTemporaryDir dir;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.extensio);
        const QString fitxer = dir.filePath(QStringLiteral("clientes-%1.%2").arg(int(f.desti)).arg(QLatin1String(f.extensio)));
        Escriu(fitxer, kAnterior);
        tLLDocument doc;
        Llista(doc, true);
        // A disk that fills up: no file of this process may grow past 4 KiB while the export runs.
        struct rlimit antic {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antic), 0);
        const auto senyal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = antic;
        limit.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        QString error;
        try {
            error = Exporta(doc, files.lc.Connection(), f.desti, fitxer);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        setrlimit(RLIMIT_FSIZE, &antic);
        std::signal(SIGXFSZ, senyal);
        EXPECT_FALSE(error.isEmpty()) << "a failed write reported as success";
        EXPECT_EQ(Llegeix(fitxer), kAnterior);
        EXPECT_EQ(Fitxers(dir.path()).filter(QStringLiteral("clientes-%1.").arg(int(f.desti))),
                  QStringList{QFileInfo(fitxer).fileName()});

        // With room on the disk the same run replaces it whole.
        tLLDocument doc2;
        Llista(doc2, true);
        EXPECT_EQ(Exporta(doc2, files.lc.Connection(), f.desti, fitxer), QString());
        EXPECT_EQ(Complet(fitxer, f.extensio, 3000), QString());
    }
}

TEST(ExportWhole, AnUnfinishedOrCancelledRunLeavesTheEarlierFile) {
    Files files(200);
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(QStringLiteral("l.csv"));
    Escriu(fitxer, kAnterior);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    {
        // The document goes before its run ends (an error in between): nothing replaces the file.
        tLLDocument doc;
        Llista(doc, true);
        ASSERT_TRUE(doc.InicialitzaImprimir(&files.lc.Connection(), o, tLLTDIExportCSV, static_cast<QIODevice*>(nullptr)));
        doc.ImprimirPlana(1, nullptr, nullptr);
    }
    EXPECT_EQ(Llegeix(fitxer), kAnterior);
    tLLDocument doc;
    Llista(doc, true);
    ASSERT_TRUE(doc.InicialitzaImprimir(&files.lc.Connection(), o, tLLTDIExportXLS, static_cast<QIODevice*>(nullptr)));
    doc.ImprimirPlana(1, nullptr, nullptr);
    doc.SetUsuariHaCancelatImpressio(true);
    doc.FinalitzaImprimir();
    EXPECT_EQ(Llegeix(fitxer), kAnterior);
    EXPECT_EQ(Fitxers(dir.path()), QStringList{QStringLiteral("l.csv")});
}

TEST(ExportWhole, TheWorkbooksTemporaryFilesStayInThePrivateFolder) {
    const QString carpeta = CarpetaTemporalProces();
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_TRUE(carpeta.startsWith(QDir::tempPath() + QStringLiteral("/quorva-")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(carpeta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A workbook run leaves nothing behind in the system's temporary folder nor in the private one.
    Files files(50);
    QTemporaryDir dir;
    const QStringList abans = QDir::temp().entryList(QStringList{QStringLiteral("quorva-llibre-*")}, QDir::Files);
    tLLDocument doc;
    Llista(doc, true);
    ASSERT_EQ(Exporta(doc, files.lc.Connection(), tLLTDIExportXLS, dir.filePath(QStringLiteral("l.xlsx"))), QString());
    EXPECT_EQ(QDir::temp().entryList(QStringList{QStringLiteral("quorva-llibre-*")}, QDir::Files), abans);
    EXPECT_TRUE(QDir(carpeta).entryList(QStringList{QStringLiteral("llibre-*")}, QDir::Files).isEmpty());
}

// The driver of the kill test: exports into the file the parent names and exits; a child body, no test.
QUORVA_FILL(ExportWholeDriver)
{
    Files files(testsupport::ValorFill("rows").toInt());
    tLLDocument doc;
    Llista(doc, true);
    EXPECT_EQ(Exporta(doc, files.lc.Connection(), tLLTipusDestiImpressio(testsupport::ValorFill("kind").toInt()),
                      testsupport::ValorFill("file")),
              QString());
}

TEST(ExportWhole, AKillAtAnyMomentLeavesNoPartialFile) {
    const int files = 2000;
    for (const Format& f : kFormats) {
        if (f.desti == tLLTDIExportXLSTitols) continue;
        SCOPED_TRACE(f.extensio);
        // A folder per format: whatever a killed run leaves is seen.
        QTemporaryDir dir;
        const QString fitxer = dir.filePath(QStringLiteral("clientes.%1").arg(QLatin1String(f.extensio)));
        auto llanca = [&] {
            return std::make_unique<testsupport::ProcesFill>(
                QStringLiteral("ExportWholeDriver"),
                QMap<QString, QString>{{QStringLiteral("file"), fitxer},
                                       {QStringLiteral("rows"), QString::number(files)},
                                       {QStringLiteral("kind"), QString::number(int(f.desti))}});
        };
        // One whole run tells how long an export takes.
        Escriu(fitxer, kAnterior);
        QElapsedTimer t;
        t.start();
        auto p = llanca();
        ASSERT_TRUE(p->EsperaFi(120000));
        EXPECT_EQ(p->Codi(), 0) << p->Sortida().toStdString();
        const qint64 durada = std::max<qint64>(t.elapsed(), 50);
        ASSERT_EQ(Complet(fitxer, f.extensio, files), QString());
        // Then killed at random moments through it: the earlier file or a whole new one, never a part.
        for (int intent = 0; intent < 3; ++intent) {
            Escriu(fitxer, kAnterior);
            auto q = llanca();
            ASSERT_TRUE(q->EsperaInici());
            QThread::msleep(QRandomGenerator::global()->bounded(quint32(durada)));
            q->Mata();
            const QByteArray ara = Llegeix(fitxer);
            if (ara != kAnterior) {
                EXPECT_EQ(Complet(fitxer, f.extensio, files), QString()) << "partial file after a kill";
            }
            EXPECT_EQ(Fitxers(dir.path()), QStringList{QFileInfo(fitxer).fileName()})
                << Fitxers(dir.path()).join(u' ').toStdString();
        }
    }
}
