/*
 * Loads a report format, proves that it survives a read and write, prints it to PDF and turns the
 * PDF back into text and amounts a test can compare. CarregaFormat gives the document that
 * Imprimeix then runs, and the Text of its result is what ImportsDeLinia searches. Loading
 * problems are reported as test failures at once, while formula errors are gathered in the result
 * for the caller to judge. The PDF is read by the outside programs pdftotext and pdftoppm, which
 * must be installed.
 */
#include "ComprovacioFormats.h"

#include "Llistats.Generador.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace comprovacioformats {

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

QByteArray SenseRetorns(QByteArray b) { return b.replace("\r\n", "\n"); }

// Returns the program's standard output, or an empty string when it cannot start, takes over a
// minute or ends with a code other than 0. A program that prints nothing gives the same empty
// string.
QString Executa(const QString& programa, const QStringList& arguments)
{
    QProcess p;
    p.start(programa, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

std::unique_ptr<tLLDocument> CarregaFormat(const QString& parNom, tZ72DadesDeThread* parThread)
{
    QByteArray text;
    if (!DonaLlistatMaster(parNom, text)) {
        ADD_FAILURE() << "the archive has no format " << parNom.toStdString();
        return nullptr;
    }
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    tLLErrorLectura error;
    if (!LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr, &error)) {
        ADD_FAILURE() << parNom.toStdString() << ": " << error.Text().toStdString();
        return nullptr;
    }
    // Written back, the text is the one read (line ends aside): nothing is lost or made up.
    const QByteArray escrit = GravaDocumentLlistat(*doc);
    if (SenseRetorns(escrit) != SenseRetorns(text)) {
        const QString copia = QDir::temp().filePath(parNom.toLower() + L(".escrit.docifr"));
        // The rewritten text is left in the temporary folder with plain line ends, so it can be
        // compared with the original by hand.
        QFile f(copia);
        if (f.open(QIODevice::WriteOnly))
            f.write(SenseRetorns(escrit));
        ADD_FAILURE() << parNom.toStdString() << " changes when written back; as written: " << copia.toStdString();
        return nullptr;
    }
    return doc;
}

tResultat Imprimeix(tLLDocument& parDocument, dal::Connection& parConnexio, const tZ72Opcions& parRespostes,
                    const std::function<bool(tLLComponent&)>& parPrevi, const QString& parDir, const QString& parNom)
{
    tResultat r;
    r.Pdf = QDir(parDir).filePath(parNom + L(".pdf"));
    r.Png = QDir(parDir).filePath(parNom + L("-1.png"));
    parDocument.Previ = parPrevi;
    // The answers are copied because the PDF name and the no-data option are added to them; the
    // caller's set stays as it was and can be used again.
    tZ72Opcions o = parRespostes;
    o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), r.Pdf);
    o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
    if (parDocument.InicialitzaImprimir(&parConnexio, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr))) {
        // The page is asked for before the end test in each round, and either sign ends the loop:
        // everything printed, or -1 for no further page.
        for (int p = parDocument.DonaSeguentPlanaaImprimir(); !parDocument.EstaTotImpres() && p != -1;
             p = parDocument.DonaSeguentPlanaaImprimir()) {
            parDocument.ImprimirPlana(p, nullptr, nullptr);
            ++r.Pagines;
        }
        parDocument.FinalitzaImprimir();
    }
    for (int i = 0; i < parDocument.NumInformes(); ++i) {
        tLLInforme* inf = parDocument.Informe(i);
        r.ErrorsFormules << inf->ErrorsFormules;
        if (!inf->Avaluador)
            continue;
        // The designer's check: every expression compiles with what the run registered.
        VerificaExpressionsCorrectes(*inf);
        // A negative expression number marks a formula that did not compile. The band formulas
        // below are optional, so they count as errors only when they hold some text.
        for (tLLFormula* f : inf->FormulesBandes())
            if (f->fFormula_NumExpressio < 0)
                r.ErrorsFormules << L("no compila: ") + f->Formula;
        for (int b = 0; b < inf->Bandas->Count(); ++b) {
            tLLBanda* banda = inf->Bandas->fGetBanda(b);
            if (!banda->FormulaCondicionImpresion.trimmed().isEmpty() && banda->FormulaCondicionImpresion_NumExpressio < 0)
                r.ErrorsFormules << L("no compila: ") + banda->FormulaCondicionImpresion;
            if (!banda->FormulaNumeroReimpresiones.trimmed().isEmpty() && banda->FormulaNumeroReimpresiones_NumExpressio < 0)
                r.ErrorsFormules << L("no compila: ") + banda->FormulaNumeroReimpresiones;
        }
    }
    // Success is judged by the file being there, so parDir must not hold an older PDF with the
    // same name.
    r.Imprimit = QFile::exists(r.Pdf);
    if (!r.Imprimit)
        return r;
    r.Text = Executa(L("pdftotext"), {L("-layout"), r.Pdf, L("-")});
    // Cuts "-1.png" off: "x-1.png" gives "x". The command then gets "x-1" and adds ".png" itself,
    // which lands on r.Png again.
    const QString base = r.Png.chopped(6);
    Executa(L("pdftoppm"), {L("-png"), L("-r"), L("60"), L("-f"), L("1"), L("-l"), L("1"), L("-singlefile"), r.Pdf, base + L("-1")});
    // Kept for a person to look at when asked (QUORVA_FORMAT_PICTURES names a folder).
    const QString fotos = qEnvironmentVariable("QUORVA_FORMAT_PICTURES");
    // QFile::copy does not overwrite, so a picture already in the folder stays.
    if (!fotos.isEmpty() && QDir().mkpath(fotos))
        QFile::copy(r.Png, QDir(fotos).filePath(parNom + L(".png")));
    return r;
}

double Import(const QString& parText)
{
    // A comma decides the notation: "1.234,56" loses its dots and becomes 1234.56, while "1234.56"
    // is read as it is.
    QString t = parText.trimmed();
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : std::nan("");
}

QList<double> ImportsDeLinia(const QString& parText, const QString& parMarca)
{
    QList<double> r;
    // Whole numbers are passed over: "Total 3 1.234,56 12.50" gives 1234.56 and 12.5. Only the
    // first line with the mark is read, even if it holds no amount.
    static const QRegularExpression kNombre(QStringLiteral("-?[0-9][0-9.]*,[0-9]+|-?[0-9]+\\.[0-9]{2}\\b"));
    for (const QString& linia : parText.split(u'\n')) {
        if (!linia.contains(parMarca))
            continue;
        for (auto it = kNombre.globalMatch(linia); it.hasNext();)
            r << Import(it.next().captured());
        return r;
    }
    return r;
}

tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, QVariant>> parLlista)
{
    tZ72Opcions o;
    for (const auto& [k, v] : parLlista)
        o.fPosaValorOpcio(QString::fromUtf8(k), v);
    return o;
}

}  // namespace comprovacioformats
