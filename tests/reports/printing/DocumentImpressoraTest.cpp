// A document printed on a printer object: paper and orientation from the first report, the job's title and
// copies, a page range (pages before it run unprinted), and a job with no page thrown away.
#include "ServeiImpressoresProva.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Runs a command-line tool and returns its standard output. A tool that is not installed gives an
// empty string and no error, so the failure shows in the caller's expectations.
QString Eina(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Six one-row pages: "fila 1" ... "fila 6".
struct Document {
    // Declared before doc so that the connection outlives the document that queries it.
    LocalConnection lc;
    tLLDocument doc;
    // Belongs to doc; kept so that a test can change the query between runs.
    tLLInforme* inf;
    Document() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER)")).Exec();
        for (int i = 1; i <= 6; ++i) dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (%1)").arg(i)).Exec();
        inf = doc.Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT N FROM T ORDER BY N");
        inf->Papel.Tipo = tLLTP_DINA5;
        inf->Papel.OrientacionInforme = tLLTO_Apaisado;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 1;
        det->SaltarPagDespuesImprimir = true;
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QStringLiteral("'fila ' + Str(N, 1)");
        f->WidthCm = 5;
        f->LeftCm = 2;
        f->TopCm = 0.2;
    }
    // Prints page by page until the document is done or no page is left (-1). It needs a
    // successful InicialitzaImprimir first. FinalitzaImprimir is called even when the loop never
    // ran, and that is what closes the job or throws it away.
    void Executa() {
        int p = doc.DonaSeguentPlanaaImprimir();
        while (!doc.EstaTotImpres() && p != -1) {
            doc.ImprimirPlana(p, nullptr, nullptr);
            p = doc.DonaSeguentPlanaaImprimir();
        }
        doc.FinalitzaImprimir();
    }
};
}  // namespace

TEST(DocumentImpressora, ARangeOfPagesPrintsOnlyThoseSheets) {
    QTemporaryDir dir;
    ServeiImpressoresProva s;
    ImpressoraProva laser;
    laser.nom = QStringLiteral("Oficina");
    // A4 comes first, so getting paper 11 below shows that the report's A5 was chosen and not
    // simply the first in the list.
    laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}, {QStringLiteral("A5"), 11, QSize(1480, 2100)}};
    s.impressores = {laser};
    s.fitxerTreballs = dir.filePath(QStringLiteral("treball.pdf"));
    tZ72Printer p(&s);
    Document d;
    d.doc.Copias = 2;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), QStringLiteral("3-5"));
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Filas"));
    ASSERT_TRUE(d.doc.InicialitzaImprimir(&d.lc.Connection(), o, tLLTDIImpressora, &p));
    EXPECT_EQ(p.GetPaperID(), 11);
    EXPECT_TRUE(p.Apaisada());
    EXPECT_EQ(p.Copies(), 3);  // two extra copies of a printer set to one
    ASSERT_EQ(s.titols.size(), 1);
    EXPECT_TRUE(s.titols[0].endsWith(QStringLiteral(" - Filas"))) << s.titols[0].toStdString();
    // The refused call must also leave the open job untouched, because Executa goes on with it.
    EXPECT_FALSE(d.doc.InicialitzaImprimir(&d.lc.Connection(), o, tLLTDIImpressora, &p));  // the printer is busy
    d.Executa();
    // Pages 1 and 2 are run and counted without reaching the paper, and the run stops at 5, so
    // page 6 is never made.
    EXPECT_EQ(d.doc.NumPlanaDocument(), 5);
    EXPECT_FALSE(p.Printing());
    const QString info = Eina(QStringLiteral("pdfinfo"), {s.fitxerTreballs});
    // Three pages are the range 3 to 5. The three copies are a printer setting and do not repeat
    // pages in the file.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 420"))) << info.toStdString();  // A5 landscape
    // The PDF text may hold "fi" as a single ligature character, which would not match "fila".
    // pdftotext ends each page with a form feed, so the split can leave an extra empty piece after
    // the third.
    const QStringList fulles =
        Eina(QStringLiteral("pdftotext"), {s.fitxerTreballs, QStringLiteral("-")}).replace(QChar(0xFB01), QStringLiteral("fi")).split(u'\f');
    ASSERT_GE(fulles.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fulles[i].trimmed(), QStringLiteral("fila %1").arg(i + 3));

    // No row, no page: the job is thrown away.
    d.inf->SQL = QStringLiteral("SELECT N FROM T WHERE N > 10");
    // The start succeeds even without rows, as the lack of pages shows only in the run. Fresh
    // options leave the earlier range out.
    ASSERT_TRUE(d.doc.InicialitzaImprimir(&d.lc.Connection(), tZ72Opcions(), tLLTDIImpressora, &p));
    d.Executa();
    // Exactly one also proves that the first job was not thrown away.
    EXPECT_EQ(s.treballsAvortats, 1);
}
