// A queue row shown as a report and written to PDF: the message with its header data, a PDF
// attachment's pages appended, the other attachments named in a blue line at the top, the send
// time; a row without message shows the PDF alone; a letter kept in memory prints without the
// e-mail header.
#include "EmpresaProva.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Correu.Envio.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Runs an outside program and hands back what it printed, decoded as UTF-8. The exit code and the
// error output are not looked at, and the wait ends after 30 seconds. A program that cannot start
// gives an empty string and no test failure of its own.
QString Eina(const QString& parEina, const QStringList& parArguments)
{
    QProcess p;
    p.start(parEina, parArguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(FechaEnvio, SendTimeAsTheReportShowsIt)
{
    // The current day is a parameter, so the rows without a send time have a fixed expected
    // result. The stored time is year, month, day, hour, minute and second run together:
    // 20190103090507 becomes 03/01/19 09:05:07. An empty or blank time falls back to the given
    // day, without a clock time.
    const QDate avui(2026, 12, 16);
    EXPECT_EQ(DonaFechaEnvio(L("20190103090507"), avui), L("03/01/19 09:05:07"));
    EXPECT_EQ(DonaFechaEnvio(L("20261231235959"), avui), L("31/12/26 23:59:59"));
    EXPECT_EQ(DonaFechaEnvio(QString(), avui), L("16/12/26"));
    EXPECT_EQ(DonaFechaEnvio(L("   "), avui), L("16/12/26"));
}

// Each test starts with an empty queue and two files of its own in fDir. Arxiu and Adjunts build
// the packed message, Encua queues it, APdf produces the report, and Pagines and Pixels inspect
// the result with outside tools.
class Envio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base class only returns from that function, so it has
        // to be checked before the company is used here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        CreaCuaImpressio(QCoreApplication::instance());
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        // The tests use fixed row numbers, and the one with row 99 relies on that row not
        // existing.
        context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
        context.ConnexioCorrespondencia().Commit();
        // A one-page PDF with its own text, and a spreadsheet that is shown by name only.
        fPdf = fDir.filePath(L("folleto.pdf"));
        {
            // The PDF is finished when its writer is destroyed, which the end of this block
            // forces. The painter is declared second, so it goes first, while the page it draws on
            // still exists.
            QPdfWriter w(fPdf);
            QPainter p(&w);
            p.setFont(QFont(L("DejaVu Sans"), 14));
            p.drawText(QPointF(500, 1000), L("Carta de vinos de temporada"));
        }
        fXlsx = fDir.filePath(L("tarifas.xlsx"));
        QFile x(fXlsx);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        // Only the first bytes look like a ZIP container. The content need not be a real workbook,
        // because the report is expected to show just its name.
        x.write("PK\3\4 hoja");
    }

    QByteArray Arxiu(const QString& parText, const tZ72ArrayOfAdjunts& parAdjunts)
    {
        // The text goes through the RTF document so that the message is stored as RTF. An empty
        // text also passes false to the packing, which is how a test makes a row with attachments
        // and no message.
        tZ72DocumentRTF doc;
        doc.LlegeixText(parText);
        QByteArray arxiu;
        EXPECT_TRUE(CodificaZIPEnvio(doc.EscriuRTF(), !parText.isEmpty(), parAdjunts, arxiu));
        return arxiu;
    }
    tZ72ArrayOfAdjunts Adjunts(bool parAmbFull)
    {
        tZ72ArrayOfAdjunts a{{L("Folleto"), true, {{fPdf, false, L("folleto.pdf")}}, false}};
        if (parAmbFull)
            a.append({L("Tarifas"), true, {{fXlsx, false, L("tarifas.xlsx")}}, false});
        return a;
    }
    void Encua(int parID, const QString& parDiaHora, const QByteArray& parArxiu)
    {
        // The time is bound once and fills both date columns. The other columns are constants that
        // the header checks look for, such as the company name and the mail address.
        dal::Query q(context.ConnexioCorrespondencia(),
                     L("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_DEMPRESA,"
                       "S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES (:ID,'A',:DH,:DH,'N',1,'X','Bar Luis','E',"
                       "'luis@x.test','Vinos',:M)"));
        q.SetParam(L("ID"), parID);
        q.SetParam(L("DH"), parDiaHora);
        q.SetParam(L("M"), parArxiu);
        // A failed insert returns from this helper only, before the commit; the calling test
        // carries on with the failure recorded.
        ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        context.ConnexioCorrespondencia().Commit();
    }
    // The report of that row written to a PDF file: its name.
    QString APdf(tZ72Opcions parOpcions, const QString& parNom, const tZ72FilaSpooler* parFila = nullptr)
    {
        const QString nom = fDir.filePath(parNom);
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The options were taken by value, so this extra one stays out of the caller's set, which
        // can be used again for a second report.
        parOpcions.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
        // With a row in hand the report is made from memory. Otherwise the row is looked up in the
        // queue through the S_ID option.
        if (parFila)
            MostraEnviamentFila(*parFila, parOpcions, tZ72DestiLlistaExporta, nullptr, &f);
        else
            MostraEnviament(nullptr, parOpcions, tZ72DestiLlistaExporta, nullptr, nullptr, &f);
        f.close();
        return nom;
    }
    static int Pagines(const QString& parPdf)
    {
        // The tool prints a line such as "Pages:          2"; dropping its first 6 characters and
        // trimming leaves 2. Without such a line the result is 0, as for the output of a row that
        // does not exist.
        const QString info = Eina(L("pdfinfo"), {parPdf});
        for (const QString& l : info.split(u'\n'))
            if (l.startsWith(L("Pages:")))
                return l.mid(6).trimmed().toInt();
        return 0;
    }
    // Pixels of a page (from 1) that are clearly blue, and those that are dark: the appended PDF's
    // page is drawn, not written as text.
    std::pair<int, int> Pixels(const QString& parPdf, int parPagina)
    {
        // The counter gives each rendered page its own file, so a later call cannot read an
        // earlier picture.
        const QString prefix = fDir.filePath(QStringLiteral("pagina%1").arg(++fImatges));
        const QString p = QString::number(parPagina);
        // The same number as first and last page renders just that page, and -singlefile keeps the
        // page number out of the name, so the result is the prefix plus ".png".
        Eina(L("pdftoppm"), {L("-r"), L("60"), L("-f"), p, L("-l"), p, L("-singlefile"), L("-png"), parPdf, prefix});
        // If no picture was produced the image is null, its size is 0 and both counts stay 0. A
        // check for no blue therefore needs the dark count beside it to prove that the page was
        // drawn.
        const QImage img(prefix + L(".png"));
        int blaus = 0, foscos = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Pure blue (0,0,255) counts here but has lightness 127, so it is not dark. Black
                // is dark only, and a deep blue such as (0,0,160), with lightness 80, counts as
                // both.
                if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                    ++blaus;
                if (c.lightness() < 100)
                    ++foscos;
            }
        return {blaus, foscos};
    }
    int fImatges = 0;
    QTemporaryDir fDir;
    QString fPdf, fXlsx;
};

TEST_P(Envio, MessageWithPdfPagesAppendedAndOtherAttachmentsNamedInBlue)
{
    Encua(7, L("20190103090507"), Arxiu(L("Les presentamos nuestra carta de invierno."), Adjunts(true)));
    tZ72Opcions o;
    o.fPosaValorOpcio(L("S_ID"), L("7"));
    o.fPosaValorOpcio(L("{NumeroIdioma}"), L("1"));
    const QString pdf = APdf(o, L("envio7.pdf"));
    const QString text = Eina(L("pdftotext"), {L("-layout"), pdf, L("-")});
    EXPECT_TRUE(text.contains(L("Les presentamos nuestra carta de invierno."))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("(Fichero adjunto : tarifas.xlsx)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(L("folleto.pdf"))) << text.toStdString();  // its pages follow instead
    // The report's header: who, the subject, and the send time.
    EXPECT_TRUE(text.contains(L("Bar Luis"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("luis@x.test"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("03/01/19 09:05:07"))) << text.toStdString();
    // The message page with its blue line, then the folder's page.
    EXPECT_EQ(Pagines(pdf), 2);
    EXPECT_GT(Pixels(pdf, 1).first, 20);
    EXPECT_EQ(Pixels(pdf, 2).first, 0);
    EXPECT_GT(Pixels(pdf, 2).second, 20);

    // The Catalan page names the attachment in its own words.
    o.fPosaValorOpcio(L("{NumeroIdioma}"), L("2"));
    const QString ca = Eina(L("pdftotext"), {L("-layout"), APdf(o, L("envio7ca.pdf")), L("-")});
    EXPECT_TRUE(ca.contains(L("(Fitxer adjunt: tarifas.xlsx)"))) << ca.toStdString();
    EXPECT_FALSE(ca.contains(L("Fichero adjunto"))) << ca.toStdString();
}

TEST_P(Envio, WithoutMessageOnlyThePdfAndAMissingRowGivesNothing)
{
    Encua(8, QString(), Arxiu(QString(), Adjunts(false)));
    tZ72Opcions o;
    o.fPosaValorOpcio(L("S_ID"), L("8"));
    const QString pdf = APdf(o, L("envio8.pdf"));
    EXPECT_FALSE(Eina(L("pdftotext"), {L("-layout"), pdf, L("-")}).contains(L("Bar Luis")));
    EXPECT_EQ(Pagines(pdf), 1);
    EXPECT_GT(Pixels(pdf, 1).second, 20);

    tZ72Opcions cap;
    cap.fPosaValorOpcio(L("S_ID"), L("99"));
    EXPECT_EQ(Pagines(APdf(cap, L("envio99.pdf"))), 0);
}

TEST_P(Envio, LetterKeptInMemoryPrintsWithoutTheMailHeader)
{
    // This row never enters the queue. It carries type C, where the queued rows of the other tests
    // carry E, and the postal address takes the place of the mail address.
    tZ72FilaSpooler fila;
    fila.S_DTIPO = L("C");
    fila.S_DEMPRESA = L("Casa Pepa");
    fila.S_DDOMICILIO = L("Mayor 1");
    fila.S_ASUNTO = L("Carta");
    fila.S_MENSAJE = Arxiu(L("Estimada Pepa: le esperamos."), {});
    tZ72Opcions o;
    const QString pdf = APdf(o, L("carta.pdf"), &fila);
    const QString text = Eina(L("pdftotext"), {L("-layout"), pdf, L("-")});
    EXPECT_TRUE(text.contains(L("Estimada Pepa: le esperamos."))) << text.toStdString();
    EXPECT_FALSE(text.contains(L("Para:"))) << text.toStdString();
    EXPECT_EQ(Pagines(pdf), 1);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Motors, Envio,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
