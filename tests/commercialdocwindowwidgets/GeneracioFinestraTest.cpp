// The generation window on a company of each engine: its answers and what enables them, the
// checks with their messages and focus, a recording run that closes the window, F4's dry run that
// leaves it open, and a picture of the window.
#include "EmpresaProva.h"
#include "KD.Llistes.VERE.h"
#include "KD.Operacions.VERE.h"
#include "Llistats.Dialegs.h"
#include "Z72.LlistesDef.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Every test gets a company with one template line in channel C@ and two customers in group 1, and
// a window of its own built after that data is stored. The template line belongs to customer 0,
// yet the runs make their documents for customers 1 and 2.
class GeneracioFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        // Set before anything formats or reads a number, so amounts do not depend on the machine's
        // locale. TearDown puts the separators back last.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so it has
        // to be checked here. Leaving early keeps f null, and TearDown then deletes a null
        // pointer, which does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_N_ALBAR=0, I_N_PRESUP=0"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        Executa(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"));
        Executa(U("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1, A_SECCION, A_PROVEED) "
                  "VALUES ('CUOTA', 'CUOTA MENSUAL', 1, 30, 0, 0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (0, 'CONTADO', 0)"));
        // Two customers fix the counts used below: two documents and two progress rows for a run,
        // and four lines when a text line is added to the article line.
        for (int n : {1, 2})
            Executa(U("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_FOR_PAGO, C_RIESGO, C_CRED_CON, C_TARIFA, "
                      "C_GRUPO) VALUES (:n, :e, 0, '0100000', 0, 0, 1, 1)"),
                    {{"n", n}, {"e", U("SOCIO %1").arg(n)}});
        // The template line has no description and a price of 0. The printed report shows CUOTA
        // MENSUAL and 30, so both come from the article's row in KDART and the article must be
        // stored as well.
        Executa(U("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_DTO_GEN, L_DTO_PP, L_FOR_PAGO, "
                  "L_REM_BCO, L_CODIGO, L_DESCRIP, L_ADIC1, L_ADIC2, L_TIPO_IVA, L_DTO, L_P_UNIT, L_CANTIDAD, L_IMP_COM, "
                  "L_IMP_BEN, L_SECCION, L_NUM_VEN, L_ST_STOCK, L_USUARIO) VALUES ('C@', 'A', 1, 1, 0, 0, 0, '', 0, "
                  "'CUOTA', '', '', '', 1, 0, 0, 1, 0, 0, 0, 0, 0, 'X')"));
        // KDINI was changed by plain SQL, so the context reads its values again before the window
        // is built.
        context.RefrescaValorsTaulaINI();
        // A fixed user date makes the invoice date predictable: the window opens with 10/03/26
        // whatever day the tests run.
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        f = detall::ConstrueixFinestra<TKDVEREF>(nullptr, 21056, tZ72Opcions());
        f->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the company it works on still exists.
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    qint64 N(const char* sql) { return Valor(U(sql)).toLongLong(); }

    TKDVEREF* f = nullptr;
};

}  // namespace

TEST_P(GeneracioFinestra, AnswersAndWhatTheyEnable)
{
    ASSERT_EQ(TKDVEREF::FinestraActiva(), f);
    EXPECT_EQ(f->windowTitle(), U("Generación de Documentos"));
    EXPECT_EQ(f->TipusDocument->currentIndex(), 2);
    EXPECT_EQ(f->TipusDocument->currentText(), U("Factura"));
    EXPECT_EQ(f->SerieFactura->text(), U("A"));
    EXPECT_EQ(f->DataFactures->text(), U("10/03/26"));
    EXPECT_TRUE(f->DataFactures->isEnabled());
    EXPECT_TRUE(f->NumeroMes->isEnabled());
    EXPECT_FALSE(f->Condicions->isEnabled());
    EXPECT_EQ(f->fPosicio, TKDVEREF::poEditors);
    const QString dir = QDir::temp().filePath(U("quorva-vere"));
    QDir().mkpath(dir);
    f->grab().save(dir + U("/generacio.png"));

    // Each row gives a document type and a template index, then what they must enable. Date and
    // series go with type 2, the month with template 0 and the conditions with template 1.
    struct Cas {
        int tipus, plantilla;
        bool dataSerie, mes, condicio;
        const char* serie;
    } casos[] = {
        {0, 0, false, true, false, ""},
        {1, 1, false, false, true, ""},
        {2, 1, true, false, true, "A"},
    };
    // The cases share one window and build on each other: the first two empty the series, so the
    // third also proves that A comes back when the type is an invoice again.
    for (const Cas& c : casos) {
        f->TipusDocument->setCurrentIndex(c.tipus);
        f->Plantilla->setCurrentIndex(c.plantilla);
        EXPECT_EQ(f->DataFactures->isEnabled(), c.dataSerie);
        EXPECT_EQ(f->SerieFactura->isEnabled(), c.dataSerie);
        EXPECT_EQ(f->SerieFactura->text(), U(c.serie));
        EXPECT_EQ(f->NumeroMes->isEnabled(), c.mes);
        EXPECT_EQ(f->Condicions->isEnabled(), c.condicio);
    }
    // The end button moves to the buttons, start back to the answers.
    f->BotoFINClick();
    EXPECT_EQ(f->fPosicio, TKDVEREF::poBotons);
    // F4 follows the position: enabled on the buttons, disabled among the answers. That is why the
    // dry-run test goes through BotoFINClick before it uses F4.
    EXPECT_TRUE(f->BotoF4->isEnabled());
    f->BotoINIClick();
    EXPECT_EQ(f->fPosicio, TKDVEREF::poEditors);
    EXPECT_FALSE(f->BotoF4->isEnabled());
}

TEST_P(GeneracioFinestra, ChecksShowTheirMessageAndWriteNothing)
{
    // Each case has one wrong answer for its template: month 13 with template 0, a condition
    // holding a second statement with template 1. The other answer is left empty so that it cannot
    // raise a message of its own.
    struct Cas {
        int plantilla;
        const char* mes;
        const char* condicio;
        int text;
        const char* focus;
    } casos[] = {
        {0, "13", "", 28519, "NumeroMes"},
        {1, "", "C_NUMERO=1; DROP TABLE KDCLI", 28533, "Condicions"},
    };
    for (const Cas& c : casos) {
        f->Plantilla->setCurrentIndex(c.plantilla);
        f->NumeroMes->setText(U(c.mes));
        f->Condicions->setText(U(c.condicio));
        // In place before the click, because the message comes up inside BotoINTClick. A new
        // object per case keeps the count of texts at 1.
        RespostesMissatges respostes({U("Aceptar")});
        f->BotoINTClick();
        // Must be fatal: first() on an empty list is not allowed.
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(respostes.Textos.first(), DonaTextIdioma(c.text));
        // With no focus widget the name becomes an empty string, so the check fails with a
        // readable difference instead of using a null pointer.
        EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), U(c.focus));
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
    // The fixture's own template line is in C@, so that channel is left out of the count.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL<>'C@'"), 0);
}

TEST_P(GeneracioFinestra, DryRunLeavesTheWindowOpenAndConfirmRecords)
{
    f->Plantilla->setCurrentIndex(1);
    // The text adds a line to each document: 2 customers x (article line + text line) = 4 lines.
    f->Texte1Linea->setText(U("CUOTA DE MARZO"));
    f->BotoFINClick();
    int informes = 0;
    // Takes the place of the report window. The dry run generates inside fRutinaCallBack, so
    // without this call there would be no result to check.
    f->OnObreInforme = [&](TKDVEREF* w) {
        ++informes;
        w->fRutinaCallBack();
    };
    f->BotoF4Click();
    EXPECT_EQ(informes, 1);
    ASSERT_TRUE(f->DarrerResultat.Ok) << f->DarrerResultat.Error.toStdString();
    EXPECT_EQ(f->DarrerResultat.Documents, 2);
    EXPECT_EQ(f->DarrerResultat.Linies, 4);
    ASSERT_NE(f->BackEnd().ConnexioLocal(), nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);

    // Confirms with the same answers, as the window is still open. Getting 2 invoices and 4 lines
    // again shows that the dry run left nothing in the company that would add to them.
    f->BotoINTClick();
    ASSERT_TRUE(f->DarrerResultat.Ok) << f->DarrerResultat.Error.toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 4);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDREV"), 2);
}

// The dry-run report printed to PDF through both layouts: the generation runs first each time
// (the same rows twice), the detail layout's functions answer, nothing reaches the company.
TEST_P(GeneracioFinestra, DryRunReportPrintsThroughBothLayouts)
{
    Executa(U("UPDATE KDLIN SET L_DTO=99 WHERE L_CANAL='C@'"));
    f->Plantilla->setCurrentIndex(1);
    QTemporaryDir dir;
    // Prints the report to a PDF and returns its text as pdftotext lays it out. If the tool cannot
    // start, the text is empty and the pattern checks fail.
    auto imprimeix = [&](const char* nom, const char* detall, int n) {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("NombreDocumento"), U(nom));
        o.fPosaValorOpcio(U("Detalle"), U(detall));
        // Keeps a report without rows from raising a message that nothing here would answer.
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        const QString pdf = dir.filePath(U("vere%1.pdf").arg(n));
        QFile fitxer(pdf);
        EXPECT_TRUE(fitxer.open(QIODevice::WriteOnly));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDVEREIF>(), desti, o, nullptr, &fitxer);
        // Closed before pdftotext starts, so that buffered data is on disk when the other process
        // reads the file.
        fitxer.close();
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    };
    const QString primer = imprimeix("KDVERE01", "0", 1);
    // One invoice per customer numbered from the series' next number; a stored discount of 99
    // reads 100 (and leaves the invoice at 0).
    for (const char* fila : {"F\\s+1\\s+1 SOCIO 1\\s+CUOTA\\s+CUOTA MENSUAL\\s+1\\s+30\\s+100\\s+0",
                             "F\\s+2\\s+2 SOCIO 2\\s+CUOTA"})
        EXPECT_TRUE(primer.contains(QRegularExpression(U(fila)))) << fila << "\n" << primer.toStdString();
    // Identical text means the second run numbered its invoices 1 and 2 again: the first one used
    // up no numbers.
    EXPECT_EQ(imprimeix("KDVERE01", "0", 2), primer);
    const QString resum = imprimeix("KDVERE02", "1", 3);
    EXPECT_TRUE(resum.contains(QRegularExpression(U("C3\\s+2\\s+2 SOCIO 2\\s+CUOTA MENSUAL")))) << resum.toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL<>'C@'"), 0);
}

// A run shows the operation-in-progress window with its bar over the selection's rows and no
// cancel: its own window for a recording run, the report's window when the dry run is printed
// (that window keeps its text and goes back to no bar afterwards).
TEST_P(GeneracioFinestra, RunShowsItsProgressWindow)
{
    f->Plantilla->setCurrentIndex(1);
    // The starting values are the opposite of what is expected, so a run that never reaches the
    // second document fails the checks instead of passing them.
    struct Vista {
        bool hiHa = false, barra = false, cancel = true;
        int finestres = 0, maxim = -1, valor = -1;
        QString titol, texte, format;
    };
    const QString dir = QDir::temp().filePath(U("quorva-vere"));
    QDir().mkpath(dir);
    // The dry run goes first because the recording run closes the window and stores invoices. The
    // count of 2 at the end then belongs to the recording run alone.
    for (const bool dinsInforme : {true, false}) {
        SCOPED_TRACE(dinsInforme ? "under the report's window" : "its own window");
        Vista v;
        // Set again in each round because it writes to that round's v. It looks at the second
        // document, when the run is under way and the progress window must be up.
        f->BackEnd().OnDocumentGenerat = [&](int parDocuments) {
            if (parDocuments != 2)
                return;
            // Lets the progress window show and paint itself before it is examined and its picture
            // taken.
            QApplication::processEvents();
            TZ72OENPRF* w = FinestraOperacioEnProcesActual();
            v.hiHa = w && w->isVisible();
            if (!w)
                return;
            // A progress window whose parent is another one counts as 2. Expecting 1 proves that
            // the dry run uses the report's window and does not open a second on top.
            v.finestres = w->parentWidget() && qobject_cast<TZ72OENPRF*>(w->parentWidget()) ? 2 : 1;
            v.barra = w->ProgressBar->isVisible();
            v.cancel = w->Cancelar->isVisible();
            v.maxim = w->ProgressBar->maximum();
            v.valor = w->ProgressBar->value();
            v.titol = w->windowTitle();
            v.texte = w->Texto->text();
            v.format = w->ProgressBar->text();
            w->grab().save(dir + (dinsInforme ? U("/generacio-progres-informe.png") : U("/generacio-progres.png")));
        };
        QString texteDespres;
        bool barraDespres = true;
        if (dinsInforme) {
            f->ProcesVERE = kdvere::prInforme;
            // Plays the report's part: a progress window with its own title and text and a total
            // of 0, under which the generation runs. The text and bar are read after the callback,
            // while that window is still open.
            ExecutaOperacioEnProcesAmbOpcions(U("Listado"), U("Preparando listado"), 0, tZ72Opcions(), [&](TZ72OENPRF& w) {
                f->fRutinaCallBack();
                texteDespres = w.Texto->text();
                barraDespres = w.ProgressBar->isVisible();
            });
        } else {
            f->BotoINTClick();
        }
        ASSERT_TRUE(f->DarrerResultat.Ok) << f->DarrerResultat.Error.toStdString();
        EXPECT_TRUE(v.hiHa);
        EXPECT_EQ(v.finestres, 1);
        EXPECT_TRUE(v.barra);
        EXPECT_FALSE(v.cancel);
        // One template line for two customers: two rows, the first done when the second document starts.
        EXPECT_EQ(v.maxim, 2);
        EXPECT_GE(v.valor, 0);
        EXPECT_LE(v.valor, 2);
        // The text is built from the value just read, because the exact step is not fixed here: a
        // value of 1 gives "Generando documentos... 1 / 2".
        EXPECT_EQ(v.format, U("Generando documentos... %1 / 2").arg(v.valor));
        EXPECT_EQ(v.titol, dinsInforme ? U("Listado") : U("Generación de Documentos"));
        EXPECT_EQ(v.texte, U("Procesando, espere por favor..."));
        if (dinsInforme) {
            EXPECT_EQ(texteDespres, U("Preparando listado"));
            EXPECT_FALSE(barraDespres);
        }
        EXPECT_EQ(FinestraOperacioEnProcesActual(), nullptr);
    }
    // The handler refers to a v that ended with its round, while the back end lives until
    // TearDown.
    f->BackEnd().OnDocumentGenerat = nullptr;
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), 2);
}

EMPRESA_PROVA_MOTORS(GeneracioFinestra);
