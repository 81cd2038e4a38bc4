// The supplier window on a company of each engine: a supplier typed with no number takes one and
// keeps its country name, a refused delete says why, and the contacts, operations and balances
// pages show the supplier's rows (the balances stay empty without an accounting database).
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Llistes.Proveidors.KDPRFX.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// Drives the supplier window and the printed supplier card against a test company, and compares
// what they show with the rows in its tables. The window tests open it with Obre, reach a supplier
// with Mostra or through Codi, and read back from the controls, the grids or Valor. The card tests
// go through Fitxa, which prints without a window. Settings and rows written straight to the
// tables have to be there before the window or the card reads them, so the order of steps in a
// test matters.
class FinestraProveidors : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the company is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The update comes before RefrescaValorsTaulaINI, which makes the context read these
        // settings again.
        Executa("UPDATE KDINI SET I_PREC_ESP='S', I_MULTIALM='N'");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
    }

    // Creation, showing and the opening of the tables are separate steps here, run in this order.
    // The caller owns the window and destroys it by reset or at the end of its scope.
    std::unique_ptr<TKDPRMF> Obre()
    {
        auto* f = new TKDPRMF(nullptr, OperacioProveidors, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1280, 760);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and has been handled when the call returns.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return std::unique_ptr<TKDPRMF>(f);
    }

    // Loads a supplier as a user would, by typing its number and pressing Return. It does not
    // check the result; callers test Estat() for etMostra.
    void Mostra(TKDPRMF* f, int numero)
    {
        f->Codi->setFocus();
        f->Codi->setText(QString::number(numero));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }

    // Gives null when the window has no tZ72Edit child of that object name.
    static tZ72Edit* Edit(QWidget* f, const char* nom) { return f->findChild<tZ72Edit*>(QString::fromLatin1(nom)); }

    // The folder comes from QUORVA_TEST_GRABS, or is the system's temporary one when the variable
    // is not set. A picture that cannot be written does not fail the test.
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }

    // The sub-account is the same for every supplier, and the accounting page's test looks for it.
    // Tests that need a tax id or a VAT class update the row afterwards.
    void Proveidor(int numero, const char* nom, const char* serie = "A")
    {
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_SER_FAC, P_SUBCTA) VALUES (:n, :e, :s, 40000001)",
                {{"n", numero}, {"e", U(nom)}, {"s", U(serie)}});
    }
    // The supplier card of one number, printed to a PDF and read back as text.
    QString Fitxa(const char* codi)
    {
        // The number travels as text, so a test can also pass something that is not a number.
        tZ72Opcions constants;
        constants.fPosaValorOpcio(U("Codigo"), U(codi));
        QTemporaryDir dir;
        auto doc = tKDPRFX_B::CreaDocument(&context, tKDPRFX_B::RespostesDesDeFinestra(constants));
        // This marker and the one below contain none of the texts the tests look for, so a check
        // that expects a text fails and can show the marker as the reason.
        if (!doc)
            return QStringLiteral("<sin formato>");
        tZ72Opcions o;
        const QString pdf = dir.filePath(U("proveedores.pdf"));
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), pdf);
        // No device is given: the output goes to the file named in the option above.
        if (!doc->InicialitzaImprimir(&Empresa(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
            return QStringLiteral("<no imprimido>");
        // The next page is asked for first and both end conditions are tested before printing, so
        // a document without pages prints nothing.
        for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
            doc->ImprimirPlana(p, nullptr, nullptr);
        // Printing is finished before pdftotext opens the file, and the file is read before the
        // temporary folder goes with this function.
        doc->FinalitzaImprimir();
        QProcess pr;
        // The final dash sends the text to standard output, and -layout keeps a label and its
        // value side by side, which checks such as "IVA: Importación" rely on. If the tool does
        // not start, the text is empty.
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
};

TEST_P(FinestraProveidors, ANewSupplierTakesTheNextNumberAndKeepsItsCountryName)
{
    // With 1 and 7 taken the new number must be 8: one more than the highest, not the first gap,
    // which would be 2.
    Proveidor(1, "Primero");
    Proveidor(7, "Septimo");
    auto f = Obre();
    EXPECT_EQ(f->windowTitle(), U("Fichero de Proveedores"));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("8"));
    // The row is already in the table here, before anything has been saved by GravaModificacions.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPRO WHERE P_NUMERO=8").toInt(), 1);
    f->Descrip->setText(U("Bodegas Rueda"));
    // A known code is stored as the country's name, an unknown one (ZZ) stays as typed, and a
    // lower-case e still finds ESPAÑA.
    const struct {
        const char* codi;
        const char* nom;
    } paisos[] = {{"D", "ALEMANIA"}, {"ZZ", "ZZ"}, {"e", "ESPAÑA"}};
    for (const auto& p : paisos) {
        Edit(f.get(), "PAIS")->setText(U(p.codi));
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes) << p.codi;
        EXPECT_EQ(Valor("SELECT P_PAIS FROM KDPRO WHERE P_NUMERO=8").toString().trimmed(), U(p.nom)) << p.codi;
    }
    // The name was typed once, before the loop, and must survive all three saves.
    EXPECT_EQ(Valor("SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=8").toString().trimmed(), U("Bodegas Rueda"));
    Captura(f.get(), U("proveidors"));
}

TEST_P(FinestraProveidors, ARefusedDeleteSaysWhyAndTheSupplierStays)
{
    Proveidor(4, "Con articulos");
    // This article names supplier 4 in A_PROVEED, which is what the refusal has to report.
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_PROVEED) VALUES ('ART1', 'Uno', 4)");
    auto f = Obre();
    Mostra(f.get(), 4);
    ASSERT_EQ(f->Estat(), etMostra);
    // The answers are prepared before the click, because the delete puts up its messages while it
    // runs.
    RespostesMissatges respostes({U("Si")}, U("Aceptar"));
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPRO WHERE P_NUMERO=4").toInt(), 1);
    // At least two texts are needed, the question and then the reason. The ASSERT also keeps
    // last() from being called on an empty list.
    ASSERT_GE(respostes.Textos.size(), 2) << respostes.Textos.join(u'|').toStdString();
    EXPECT_TRUE(respostes.Textos.last().contains(U("artículos"))) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(FinestraProveidors, PagesShowTheSuppliersContactsLinesAndNoBalancesWithoutAccounting)
{
    Proveidor(5, "Lineas");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('CAFE', 'Cafe', 'REF-9')");
    // The supplier's own invoice number is stored only here. The lines below share its series A
    // and number 3, and the operations grid must show FAC-77 beside them.
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO) VALUES ('P', 'A', 3, :d, 5, 'FAC-77')",
            {{"d", QDate(2026, 5, 4)}});
    for (int linia : {1, 2, 3})
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, L_CANTIDAD) "
                "VALUES ('P3', 'A', 3, :l, :d, 'CAFE', 'Cafe', 5, 2)",
                {{"l", linia}, {"d", QDate(2026, 5, 4)}});
    // The doubled quote is SQL's way to write one apostrophe, so the stored subject is Pedido de
    // O'Neil, as compared below.
    Executa("INSERT INTO KDCRM (X_NUMERO, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_TIP_DEST, X_NUM_PRO, X_TAREA, X_STATUS, "
            "X_ASUNTO) VALUES (1, :d, '0915', :d, '1147', 'P', 5, 'A', 'P', 'Pedido de O''Neil')",
            {{"d", QDate(2026, 3, 10)}});
    auto f = Obre();
    Mostra(f.get(), 5);
    ASSERT_EQ(f->Estat(), etMostra);
    // The last purchase is kept for its panel.
    EXPECT_EQ(f->UltimaCompraNumero(), U("FAC-77"));

    f->PageControl->setCurrentWidget(f->FullContactesCRM);
    Processa();
    ASSERT_TRUE(f->GridCRM->TeDades()) << f->GridCRM->Model()->LastError().message.toStdString() << f->GridCRM->SQL().toStdString();
    // Values are read by column position, counted from 0, so a column added earlier in the grid's
    // query moves these numbers.
    EXPECT_EQ(f->GridCRM->ObteValorDBFilaActiva(12).toString().trimmed(), U("Pedido de O'Neil"));
    EXPECT_TRUE(f->NumeroNomEmpresaCRM->text().contains(U("Lineas")));
    Captura(f.get(), U("proveidors-contactes"));

    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    ASSERT_TRUE(f->GridMovim->TeDades()) << f->GridMovim->Model()->LastError().message.toStdString();
    EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(0).toString().trimmed(), U("P3"));
    EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(4).toString().trimmed(), U("FAC-77"));
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoF2->isEnabled());  // invoices open with the purchase rights
    Captura(f.get(), U("proveidors-operacions"));
    // A saved filter that is not one expression over the lines is refused.
    QString error;
    // Put between parentheses, this text would read (L_CANTIDAD>1) OR (1=1), a condition true for
    // every line.
    EXPECT_FALSE(f->AplicaFiltreMoviments(U("L_CANTIDAD>1) OR (1=1"), &error));
    EXPECT_TRUE(f->AplicaFiltreMoviments(U("L_LINEA>1"), &error)) << error.toStdString();
    EXPECT_EQ(f->GridMovim->FiltreAfegit.isEmpty(), false);

    f->PageControl->setCurrentWidget(f->FullComptabilitat);
    Processa();
    // Rows 0 to 12 and columns 1 to 6 must be empty; column 0 is left out of the check.
    for (int r = 0; r < 13; ++r)
        for (int c = 1; c < 7; ++c)
            EXPECT_TRUE(f->DetallGrid->Cells(c, r).isEmpty()) << r << " " << c;
    EXPECT_TRUE(f->NumeroNomSubcompte->text().contains(U("40000001")));
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
}

// One document's lines show its kind and reference once, equal dates show once, and activating
// the window (which reads the supplier again) finds the focused line again by its key.
TEST_P(FinestraProveidors, OneDocumentsLinesShareOneCellAndActivationKeepsTheFocusedLine)
{
    Proveidor(5, "Lineas");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('CAFE', 'Cafe')");
    // One number fills both L_NUM_DOC and L_NUM_ALB, so a document is told apart by its kind and
    // that number.
    const auto linia = [&](const char* canal, int doc, int linia, const QDate& data) {
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, "
                "L_CANTIDAD) VALUES (:c, 'A', :n, :n, :l, :d, 'CAFE', 'Cafe', 5, 2)",
                {{"c", U(canal)}, {"n", doc}, {"l", linia}, {"d", data}});
    };
    const QDate maig(2026, 5, 4), abril(2026, 4, 1);
    linia("P1", 8, 1, maig);
    for (int l : {1, 2, 3})
        linia("P3", 3, l, maig);
    linia("P2", 9, 1, abril);
    linia("P2", 9, 2, abril);
    auto f = Obre();
    Mostra(f.get(), 5);
    ASSERT_EQ(f->Estat(), etMostra);
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    tZ72DBGrid* g = f->GridMovim;
    ASSERT_TRUE(g->TeDades()) << g->Model()->LastError().message.toStdString();
    ASSERT_EQ(g->Model()->ComptaExacte(), 6);
    // Rows, newest first: P1 8/1, P3 3/1..3 (4 May), P2 9/1..2 (1 April).
    const int data = 12, lletra = 13, document = 14, descripcio = 17;
    // Row 0 has nothing above it. Row 1 starts another document on the same day, so only its date
    // joins. Row 4 changes both date and document, and the remaining rows continue the document
    // above them.
    const struct {
        int fila;
        bool data, document;
    } files[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}, {4, false, false}, {5, true, true}};
    for (const auto& c : files) {
        SCOPED_TRACE(c.fila);
        EXPECT_EQ(g->CeldaUnidaAmbAnterior(c.fila, data), c.data);
        EXPECT_EQ(g->CeldaUnidaAmbAnterior(c.fila, lletra), c.document);
        EXPECT_EQ(g->CeldaUnidaAmbAnterior(c.fila, document), c.document);
        // All six lines have the same description, yet it must never join: equal text alone is not
        // enough.
        EXPECT_FALSE(g->CeldaUnidaAmbAnterior(c.fila, descripcio));
        // A joined cell hides its text, so the two answers are opposite.
        EXPECT_EQ(g->MostraTextCelda(c.fila, document), !c.document);
    }
    Captura(f.get(), U("proveidors-operacions-unides"));

    // The third line of the invoice is focused; a line of another document is added before it.
    const int fila = g->Model()->FilaDeClau({U("P3"), U("A"), 3, 3});
    // The key is kind, series, number and line. Row 0 is a valid result, so only a negative one
    // means not found.
    ASSERT_GE(fila, 0);
    g->SetFilaActiva(fila);
    Processa();
    linia("P1", 8, 2, maig);
    QEvent e(QEvent::WindowActivate);
    // Activation is sent by hand, so the reading does not depend on the desktop moving the focus.
    QCoreApplication::sendEvent(f.get(), &e);
    Processa();
    ASSERT_TRUE(g->Active());
    ASSERT_EQ(g->Model()->ComptaExacte(), 7);
    EXPECT_EQ(g->ObteValorDBFilaActiva(0).toString().trimmed(), U("P3"));
    EXPECT_EQ(g->ObteValorDBFilaActiva(2).toInt(), 3);
    EXPECT_EQ(g->ObteValorDBFilaActiva(5).toInt(), 3);
}

// The supplier's card from the supplier window, printed to PDF and read back with pdftotext.
TEST_P(FinestraProveidors, TheSupplierCardPrintsOnlyThatSupplierToPdf)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    Proveidor(3, "BODEGAS RUEDA");
    Proveidor(4, "OTRO");
    // The two tax ids differ so that each one shows whether its supplier was printed.
    Executa("UPDATE KDPRO SET P_NIF='B11111111', P_TARIFA=1, P_CL_IVA='I' WHERE P_NUMERO=3");
    Executa("UPDATE KDPRO SET P_NIF='B22222222' WHERE P_NUMERO=4");
    Empresa().Commit();
    QString text = Fitxa("3");
    EXPECT_TRUE(text.contains(U("BODEGAS RUEDA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("B11111111")));
    EXPECT_FALSE(text.contains(U("B22222222")));
    // A number that is no number never reaches the statement.
    text = Fitxa("3) OR (1=1");
    // Any outcome without this tax id passes, including one of the markers Fitxa returns.
    EXPECT_FALSE(text.contains(U("B11111111"))) << text.toStdString();
}

// A new supplier is an ordinary one of the home country (its invoices carry VAT), and the card
// prints each supplier's class by its own letters.
TEST_P(FinestraProveidors, ANewSupplierIsAnOrdinaryHomeSupplierAndTheCardNamesEveryClass)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    auto f = Obre();
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    const QString numero = f->Codi->TextSenseFormat().trimmed();
    ASSERT_FALSE(numero.isEmpty());
    // The combo shows the class letter and its description, while the table keeps only the letter,
    // as checked after the save.
    auto* combo = f->findChild<QComboBox*>(U("COMBOCLIVA"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), U("O. Operación interior"));
    f->Descrip->setText(U("Harinas del Sur"));
    ASSERT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT P_CL_IVA FROM KDPRO WHERE P_NUMERO=:n", {{"n", numero}}).toString().trimmed(), U("O"));
    f.reset();
    Empresa().Commit();
    // The temporary byte array lives until the whole expression ends, so the pointer stays valid
    // during the call.
    EXPECT_TRUE(Fitxa(numero.toLatin1().constData()).contains(U("IVA: Operación interior")));
    // The letter O was checked above. The letters are not initials of the texts: J is Bienes de
    // inversión and V is Inversión del sujeto pasivo.
    const struct {
        const char* lletra;
        const char* text;
    } casos[] = {{"I", "IVA: Importación"}, {"C", "IVA: Comunitario"}, {"N", "IVA: IVA no deducible"},
                 {"J", "IVA: Bienes de inversión"}, {"V", "IVA: Inversión del sujeto pasivo"}};
    for (const auto& c : casos) {
        Executa("UPDATE KDPRO SET P_CL_IVA=:c WHERE P_NUMERO=:n", {{"c", U(c.lletra)}, {"n", numero}});
        Empresa().Commit();
        const QString text = Fitxa(numero.toLatin1().constData());
        EXPECT_TRUE(text.contains(U(c.text))) << c.lletra << "\n" << text.toStdString();
    }
}

// The currency looks its code up with F3 and opens the currencies with F2, as the customer's does;
// the search by tax id and the import of suppliers need full access to their own rights.
TEST_P(FinestraProveidors, TheCurrencyHasItsSearchAndItsFileAndTheImportNeedsFullAccess)
{
    // SetUp has already read KDINI, so this change needs its own refresh, and both come before the
    // window opens.
    Executa("UPDATE KDINI SET I_MULTIDIV='S'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('US', 'DOLAR', 1.1)");
    Proveidor(3, "IMPORTADORA");
    // The main window's definition of the currencies' link button.
    OnObteDefinicionsIconesBotonsPrograma = [] { return QList<tZ72DeficinioIcono>{{OperacioDivisesProveidor, 21030, 25}}; };
    // The hook is global; the guard clears it even when an ASSERT leaves the test early.
    const auto treu = qScopeGuard([] { OnObteDefinicionsIconesBotonsPrograma = nullptr; });
    auto f = Obre();
    Mostra(f.get(), 3);
    ASSERT_EQ(f->Estat(), etMostra);
    tZ72Edit* divisa = Edit(f.get(), "DIVISA");
    ASSERT_NE(divisa, nullptr);
    ASSERT_TRUE(divisa->isEnabled());
    divisa->setFocus();
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    ASSERT_TRUE(f->BotoF2->isEnabled());
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), OperacioDivisesProveidor);
    QStringList taules;
    // Registered before the F3 click, since it acts on the search window that the click opens. The
    // table list is copied out to be compared after that window has closed.
    EnObrir<TZ72FinestraBuscar> tria([&taules](TZ72FinestraBuscar* w) {
        taules = w->Taules;
        // An EXPECT rather than an ASSERT, so the confirming click below still runs when the value
        // does not arrive.
        EXPECT_TRUE(testsupport::Espera([w] { return w->ValorResultat().trimmed() == U("US"); }, 5000));
        w->BotoSpeedINTClick();
    });
    f->BotoF3->click();
    ASSERT_TRUE(testsupport::Espera([&tria] { return tria.Fet(); }, 5000));
    Processa();
    EXPECT_EQ(taules, QStringList{U("KDMCB")});
    EXPECT_EQ(divisa->text().trimmed(), U("US"));
    EXPECT_EQ(f->Estat(), etModificant);
    f.reset();

    struct Cas {
        tZ72Acces BuscaNif, Importa;
        bool C, D;
    };
    // With both rights total both buttons are on. Read access to the search turns off only C, and
    // no access to the import turns off only D.
    for (const Cas& c : {Cas{AcTotal, AcTotal, true, true}, Cas{AcLectura, AcTotal, false, true},
                         Cas{AcTotal, AcNingun, true, false}}) {
        // The case is captured by copy because the callback stays installed after this pass of the
        // loop. Other operations keep full access.
        SetConsultaNivellAcces([c](int codi) {
            return codi == OperacioBuscaNifProveidor ? c.BuscaNif : codi == OperacioImportaProveidors ? c.Importa : AcTotal;
        });
        auto g = Obre();
        g->Codi->setFocus();
        Processa();
        g->RefrescaBotonsSegonsPosicio();
        EXPECT_EQ(g->Boto2LinC->isEnabled(), c.C);
        EXPECT_EQ(g->Boto2LinD->isEnabled(), c.D);
    }
    // Restores full access for later tests. The loop uses only EXPECT checks, which do not return
    // early, so this line is reached after a failed one.
    SetConsultaNivellAcces([](int) { return AcTotal; });
}

}  // namespace

// The tests are parameterized, so they run only for the parameters instantiated here.
EMPRESA_PROVA_MOTORS(FinestraProveidors);
