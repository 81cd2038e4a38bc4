// The grid filter dialog and the article window's summary and detail pages over real company
// databases of each engine: what the dialog stores and refuses, a stored filter checked again
// when read back, the operations grid's computed columns, filtering, the filter picture, the
// document panel that queries nothing while hidden, and transfers that open nothing.
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Pagines.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "TestSupport.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QPointer>
#include <QDomDocument>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using empresaprova::EmpresaProva;

namespace {

// The filter cases spell this same text in their Identificador, and FiltreGuardat reads under it,
// so the two must stay equal. The page itself must store under it too, because the dialog test
// reads back through FiltreGuardat what the page's own dialog saved.
const QString kIdent = QStringLiteral("IDDLG_KDARMF_OPER");

// Fixture whose rows are chosen so that article A1 has three operations and one transfer: invoice
// A/125 (3 units), delivery note _/37 (2 units), counter sale A/9 (1 unit) and transfer A/4 (6
// units). The row counts expected by all the tests rest on these quantities, so a new row for A1
// here changes them.
class PaginesArticle : public EmpresaProva {
protected:
    void SetUp() override
    {
        // The expected texts are written with a decimal comma and a point for thousands, such as
        // "8,55" and "-1.234,50"; TearDown puts the separators back.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A fatal failure or a skip inside the base SetUp only leaves that function, so it has to
        // be asked for here before any SQL is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2");
        // The update above goes straight to the table, so the context must read KDINI again to
        // work with the new values.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'CLIENTE SIETE')");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (300)");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_SECCION) VALUES ('A1','A1','UNO',300)");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES ('A2','A2','DOS')");
        // Invoice A/125 with two lines, a delivery note _/37, a counter sale without customer, a transfer.
        Linia("C3", "A", 125, 1, "A1", "3", "10", "10", "5", 7, 5);
        // The second line of the invoice belongs to A2: it is missing from A1's grid, but it must
        // appear in the document panel, which lists the whole document.
        Linia("C3", "A", 125, 2, "A2", "1", "4", "0", "5", 7, 5);
        // The discount of 99 is a case of its own: a plain 99% off 10 would leave 0,10, while the
        // grid is expected to show a price of 0.
        Linia("C2", "_", 37, 1, "A1", "2", "10", "99", "0", 7, 37);
        // Client 0 is stored as NULL, which is what makes this a sale without customer and what
        // the filter on L_NUM_CLI IS NULL finds.
        Linia("C4", "A", 9, 1, "A1", "1", "10", "10", "5", 0, 9);
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO,L_ALMACEN_S,"
                "L_ALMACEN_E) VALUES ('MA','A',4,1,'A1',:F,6,0,1,2)",
                {{"F", QDate(2026, 3, 4)}});
    }
    // GoogleTest runs this even when SetUp failed or was skipped, so dades may still be null. The
    // pages go first because they hold a plain pointer to dades, and dades goes before the editor
    // it was given in Moure.
    void TearDown() override
    {
        pagina.reset();
        resum.reset();
        if (dades)
            dades->TancaTaules();
        dades.reset();
        editors.reset();
        Processa();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Inserts one document line for the tests' articles. Amounts come as text with a decimal
    // point, which keeps them independent of the comma set in SetUp. The day is doc % 28 + 1,
    // valid in any month: 125 gives 14 March, while 37 and 9 both give 10 March.
    void Linia(const char* canal, const char* serie, int doc, int linia, const char* codi, const char* quantitat,
               const char* preu, const char* dto, const char* dtoGen, int client, int albara)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_P_UNIT,L_DTO,"
                "L_DTO_GEN,L_NUM_CLI,L_NUM_ALB,L_TIPO_IVA) VALUES (:C,:S,:D,:L,:A,:F,:Q,:P,:DT,:DG,:CL,:AL,1)",
                {{"C", canal}, {"S", serie}, {"D", doc}, {"L", linia}, {"A", codi}, {"F", QDate(2026, 3, doc % 28 + 1)},
                 {"Q", QVariant::fromValue(TextAMonedaAmbPunt(quantitat))},
                 {"P", QVariant::fromValue(TextAMonedaAmbPunt(preu))},
                 {"DT", QVariant::fromValue(TextAMonedaAmbPunt(dto))},
                 {"DG", QVariant::fromValue(TextAMonedaAmbPunt(dtoGen))}, {"CL", client ? QVariant(client) : QVariant()}, {"AL", albara}});
    }
    // A back end on article parCodi.
    tKDARMF_B& Dades(const QString& parCodi)
    {
        // The code editor needs a parent that owns it; codi is a plain pointer into this widget
        // and is valid only as long as editors lives.
        editors = std::make_unique<QWidget>();
        codi = new tZ72Edit(editors.get());
        codi->setObjectName("Codi");
        codi->CampTaula = "A_CODIGO";
        codi->SetTipus(tCaracter);
        dades = std::make_unique<tKDARMF_B>();
        dades->ObraTaules();
        dades->AnysOperacions().InicialitzaDadesAnyAnterior(parCodi);
        codi->setText(parCodi);
        // The search takes its value from the editor, so the text must be set before this call.
        // EXPECT is used because ASSERT cannot return from a function that gives back a reference.
        EXPECT_TRUE(dades->Moure(t40MRM_BuscarCodi, {codi}));
        return *dades;
    }
    // Needs Dades to have run first, since the page receives whatever dades holds at this moment.
    // The page is really shown because the tests ask isVisible on its children, which is false
    // under a hidden parent.
    tKDPaginaOperacionsArticle& Pagina()
    {
        pagina = std::make_unique<tKDPaginaOperacionsArticle>();
        pagina->fDades = dades.get();
        pagina->resize(1000, 600);
        pagina->show();
        Processa();
        return *pagina;
    }
    // A closed grid gives -1, so it cannot be mistaken for an open grid without rows, which gives
    // 0.
    int Files(tZ72DBGrid* g) { return g->Active() ? g->Model()->ComptaExacte() : -1; }
    // Focuses the operations row of a document.
    void VesAFila(tZ72DBGrid* g, const QString& canal, int doc, int linia = 1)
    {
        // The series is derived from the canal because the fixture's delivery note is the one
        // document in series "_"; the others focused through here are in series A.
        const QString serie = canal == "C2" ? QStringLiteral("_") : QStringLiteral("A");
        const int fila = g->Model()->FilaDeClau({canal, serie, doc, linia});
        // A failure here leaves this helper but not the calling test, which goes on with the row
        // that was focused before.
        ASSERT_GE(fila, 0) << canal.toStdString() << doc;
        g->SetFilaActiva(fila);
        Processa();
    }
    // The stored filter of user X, or "(none)".
    QString FiltreGuardat()
    {
        std::unique_ptr<QDomDocument> xml;
        // Having no stored configuration gives "(none)", whereas a stored empty condition gives an
        // empty string. The last case of the dialog test depends on telling these two apart.
        if (!LlegeixConfiguracioXML(2, kIdent, "X", &context, xml))
            return "(none)";
        QString valor;
        tZ72DialegDEF::CarregaDefinicioConfiguracioControl(NomRespostaFiltreReixa, valor, *xml);
        return valor;
    }

    std::unique_ptr<QWidget> editors;
    tZ72Edit* codi = nullptr;
    std::unique_ptr<tKDARMF_B> dades;
    std::unique_ptr<tKDPaginaOperacionsArticle> pagina;
    std::unique_ptr<tKDPaginaResumArticle> resum;
};

TEST_P(PaginesArticle, FilterDialogStoresOnlyWhenAskedAndRefusesMoreThanOneCondition)
{
    struct Cas {
        const char* nom;
        const char* condicio;
        const char* guardar;
        const char* identificador;
        bool acceptat;
        const char* guardat;  // what is stored afterwards
    };
    // The cases run in order against the same stored filter, so each last column is the state left
    // by all the cases up to that one. The third, for instance, is accepted with > 5 but still
    // finds the > 1 kept by the second. Reordering them changes the expected values.
    const Cas casos[] = {
        {"not kept when unchecked", "L_CANTIDAD > 1", "N", "IDDLG_KDARMF_OPER", true, "(none)"},
        {"kept when checked", "L_CANTIDAD > 1", "S", "IDDLG_KDARMF_OPER", true, "L_CANTIDAD > 1"},
        {"no identifier: nothing kept", "L_CANTIDAD > 5", "S", "", true, "L_CANTIDAD > 1"},
        {"a second statement is refused", "1=1; DELETE FROM KDART", "S", "IDDLG_KDARMF_OPER", false, "L_CANTIDAD > 1"},
        {"another table is refused", "L_CODIGO IN (SELECT A_CODIGO FROM KDART)", "S", "IDDLG_KDARMF_OPER", false,
         "L_CANTIDAD > 1"},
        {"an empty condition replaces the kept one", "", "S", "IDDLG_KDARMF_OPER", true, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        TKDSDBFIF def;
        tZ72Opcions constants;
        // The dialog is told its table by number, and the check below confirms that the number led
        // back to KDLIN, the table whose columns the conditions may name.
        constants.fPosaValorOpcio("numero_tabla", context.QuinaTaulaEs("KDLIN"));
        def.DefineixPreguntes(&context, constants);
        EXPECT_EQ(def.NomTaula(), "KDLIN");
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio("Expresion_Condiciones", QString::fromLatin1(c.condicio));
        p.Opcions.fPosaValorOpcio("Guardar", QString::fromLatin1(c.guardar));
        p.Opcions.fPosaValorOpcio("Identificador", QString::fromLatin1(c.identificador));
        p.Opcions.fPosaValorOpcio("Usuario", "X");
        def.ExecutaProces(p);
        // A refused condition is not an error that ends the process: the result asks to go on with
        // the questions, and the focus is sent to the field to correct.
        EXPECT_EQ(p.Resultat, c.acceptat ? rp_Ok : rp_ContinuaPreguntes);
        if (!c.acceptat) {
            EXPECT_EQ(p.ControlAEnfocar, "Expresion_Condiciones");
        }
        EXPECT_EQ(FiltreGuardat(), QString::fromLatin1(c.guardat));
    }
    // Both articles from SetUp are still there, so the DELETE behind the semicolon was not
    // executed by any of the cases.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 2);
}

TEST_P(PaginesArticle, AStoredFilterIsCheckedAgainWhenReadBack)
{
    // Someone wrote a statement into the shared settings table: it is never applied.
    GravaFiltreReixaUsuari(kIdent, "X", "1=1; DELETE FROM KDART", &context);
    // A value is put in beforehand to show that a refused filter leaves the caller's variable as
    // it was, instead of emptying it.
    QString filtre = "previous";
    QString motiu;
    EXPECT_FALSE(LlegeixFiltreReixaUsuari(kIdent, "X", "KDLIN", filtre, &context, &motiu));
    EXPECT_EQ(filtre, "previous");
    EXPECT_FALSE(motiu.isEmpty());

    Dades("A1");
    tKDPaginaOperacionsArticle& p = Pagina();
    // The load happens before the grid is opened, so the grid would start filtered had the stored
    // text been accepted; it opens with all three operations.
    p.CarregaFiltreOperacionsUsuari("X");
    EXPECT_TRUE(p.fFiltreOperacions.isEmpty());
    ASSERT_TRUE(p.ActivaReixaOperacions());
    EXPECT_EQ(Files(p.ReixaOperacionsO), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 2);

    // A good one is loaded once per user.
    GravaFiltreReixaUsuari(kIdent, "Y", "L_CANTIDAD >= 2", &context);
    // A different user is needed, as X has already been loaded. Quantities 3 and 2 pass the filter
    // and the counter sale's 1 does not, hence two rows.
    p.CarregaFiltreOperacionsUsuari("Y");
    EXPECT_EQ(p.fFiltreOperacions, "L_CANTIDAD >= 2");
    EXPECT_EQ(Files(p.ReixaOperacionsO), 2);
    GravaFiltreReixaUsuari(kIdent, "Y", "L_CANTIDAD >= 3", &context);
    // The stored text now says >= 3, but loading again for the same user keeps the earlier >= 2,
    // so a change in the table does not replace the filter the page is using.
    p.CarregaFiltreOperacionsUsuari("Y");
    EXPECT_EQ(p.fFiltreOperacions, "L_CANTIDAD >= 2");
}

// Traces the calculated columns by number: 14 letter, 15 document, 17 net price, 20 amount in, 21
// amount out; column 16, the name, is read from the model.
TEST_P(PaginesArticle, OperationsGridComputesLetterDocumentNetPriceAndAmounts)
{
    Dades("A1");
    tKDPaginaOperacionsArticle& p = Pagina();
    ASSERT_TRUE(p.ActivaReixaOperacions());
    tZ72DBGrid* g = p.ReixaOperacionsO;
    // The transfer leaving warehouse 1 is among the transfers only.
    ASSERT_EQ(Files(g), 3);
    struct Cas {
        const char* canal;
        int doc;
        const char *lletra, *document, *preu, *entrada, *sortida, *nom;
    };
    // The invoice line costs 10 less 10% = 9, less the general 5% = 8,55, and three units make
    // 25,65. The counter sale has the same discounts but stays at 9, so the general one is not
    // taken there, and its document is shown without the series.
    const Cas casos[] = {
        {"C3", 125, "F", "A/125", "8,55", "", "25,65", "CLIENTE SIETE"},
        {"C2", 37, "A", "_/37", "0", "", "0", "CLIENTE SIETE"},
        {"C4", 9, "O", "9", "9", "", "9", "Venta sin cliente"},  // named even without the language texts
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.canal);
        VesAFila(g, c.canal, c.doc);
        const int fila = g->FilaActiva();
        EXPECT_EQ(g->DonaTextCampCalculat(14, fila), c.lletra);
        EXPECT_EQ(g->DonaTextCampCalculat(15, fila), c.document);
        EXPECT_EQ(g->DonaTextCampCalculat(17, fila), c.preu);
        EXPECT_EQ(g->DonaTextCampCalculat(20, fila), c.entrada);
        EXPECT_EQ(g->DonaTextCampCalculat(21, fila), c.sortida);
        EXPECT_EQ(g->Model()->Valor(fila, 16).toString().trimmed(), c.nom);
    }
    // Department 3 holds packaging, VAT type 3 taxed as type 1: a line of that type in the
    // article's section 300 takes no general discount.
    Executa("UPDATE KDINI SET I_DEP_EMB=3, I_IVA3=I_IVA1, I_RE3=I_RE1");
    Executa("UPDATE KDLIN SET L_TIPO_IVA=3 WHERE L_CANAL='C3'");
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(EsDepartamentEspecial(300, 3, &context));
    // The rows were changed by SQL while the grid was open, so it must read them again, and the
    // row is then looked up anew by its key.
    g->Refresca();
    VesAFila(g, "C3", 125);
    // With the general discount gone the price stays at 10 less 10% = 9, and three units give 27
    // instead of 25,65.
    EXPECT_EQ(g->DonaTextCampCalculat(17, g->FilaActiva()), "9");
    EXPECT_EQ(g->DonaTextCampCalculat(21, g->FilaActiva()), "27");

    // The transfers grid: no computed columns, and a double click opens nothing.
    int obertures = 0;
    p.OnObreDocument = [&obertures](bool, const QString&, const QString&, const QString&, const QString&) { ++obertures; };
    p.PosaMostraTraspassos(true);
    ASSERT_TRUE(p.ReixaOperacionsT->Active());
    EXPECT_EQ(Files(p.ReixaOperacionsT), 1);
    p.ReixaOperacionsT->SetFilaActiva(0);
    // The handler is called directly, without a mouse event, so what is tested is the page's
    // reaction and not the view's handling of clicks.
    p.ReixaOperacionsT->OnDblClick(p.ReixaOperacionsT);
    EXPECT_EQ(obertures, 0);
    p.PosaMostraTraspassos(false);
    VesAFila(g, "C3", 125);
    // The same callback does fire once for an invoice, which proves that it is connected and that
    // the zero above comes from the row being a transfer.
    g->OnDblClick(g);
    EXPECT_EQ(obertures, 1);
}

TEST_P(PaginesArticle, FilterPictureSwitchesTheFilterOffAndOn)
{
    Dades("A1");
    tKDPaginaOperacionsArticle& p = Pagina();
    ASSERT_TRUE(p.ActivaReixaOperacions());
    QString error;
    // The refused text must leave the grid as it was, so the count after it is still the
    // unfiltered three.
    EXPECT_FALSE(p.PosaFiltreOperacions("1=1; DELETE FROM KDART", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Files(p.ReixaOperacionsO), 3);
    // A column the grid does not show.
    ASSERT_TRUE(p.PosaFiltreOperacions("L_NUM_ALB = 37 OR L_NUM_CLI IS NULL"));
    EXPECT_EQ(Files(p.ReixaOperacionsO), 2);
    EXPECT_TRUE(p.ImatgeFiltratOperacions->isVisible());
    // The first click shows all rows and the second brings the filter back, so the condition has
    // to be kept while it is switched off.
    p.ImatgeFiltratOperacionsClick();
    EXPECT_EQ(Files(p.ReixaOperacionsO), 3);
    p.ImatgeFiltratOperacionsClick();
    EXPECT_EQ(Files(p.ReixaOperacionsO), 2);
    // The filter follows the switch to the transfers.
    ASSERT_TRUE(p.PosaFiltreOperacions("L_ALMACEN_E = 3"));
    p.PosaMostraTraspassos(true);
    EXPECT_EQ(Files(p.ReixaOperacionsT), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 2);
}

TEST_P(PaginesArticle, DocumentPanelListsTheLinesOnlyWhileShown)
{
    Dades("A1");
    tKDPaginaOperacionsArticle& p = Pagina();
    ASSERT_TRUE(p.ActivaReixaOperacions());
    tZ72DBGrid* g = p.ReixaOperacionsO;
    VesAFila(g, "C3", 125);
    VesAFila(g, "C2", 37);
    // Two rows have been focused with the panel hidden, and neither may cost a query for the
    // document's lines.
    EXPECT_EQ(p.ConsultesLinies(), 0);
    EXPECT_EQ(p.ReixaDocument->RowCount(), 0);

    p.MostraPanellDocument(true, false);
    EXPECT_TRUE(p.PanellDocumentVisible());
    VesAFila(g, "C3", 125);
    // Only a minimum is required, because showing the panel on the delivery note's row may already
    // have queried before the move to the invoice.
    EXPECT_GE(p.ConsultesLinies(), 1);
    EXPECT_EQ(p.fCanalDocument, "C3");
    // The expected label is read from the language texts by number, so the check does not depend
    // on which language is loaded.
    EXPECT_EQ(p.LOperacio->text(), Idioma().LlegeixText(39740));
    // Both lines of A/125 are listed, including the one of A2, although the page is on article A1.
    EXPECT_EQ(p.ReixaDocument->RowCount(), 2);
    // A counter sale lists no lines.
    VesAFila(g, "C4", 9);
    EXPECT_EQ(p.ReixaDocument->RowCount(), 0);
    EXPECT_EQ(p.LOperacio->text(), Idioma().LlegeixText(38501));

    // The count is taken before hiding, so a query made by the hiding itself would also be
    // noticed.
    const int abans = p.ConsultesLinies();
    p.MostraPanellDocument(false, false);
    VesAFila(g, "C3", 125);
    EXPECT_EQ(p.ConsultesLinies(), abans);
    EXPECT_GT(p.fPercentPanellOperacions, 0.0);
}

TEST_P(PaginesArticle, SummaryIsReadOnlyWhileItsPageShows)
{
    Dades("A1");
    resum = std::make_unique<tKDPaginaResumArticle>();
    resum->fDades = dades.get();
    bool activa = false;
    // The page asks this callback whether it is showing; the flag is captured by reference so that
    // the test can turn the page active later without a window around it.
    resum->EsPaginaActiva = [&activa] { return activa; };
    resum->resize(900, 500);
    resum->show();
    Processa();
    resum->RefrescaResum();
    EXPECT_EQ(resum->EntradaN->text(), "0");
    QString marc, hint;
    // The row titles are expected even while the page is inactive: the first refresh fills them in
    // but leaves the amounts at "0".
    Idioma().LlegeixTextiHintSeparats(303, marc, hint);
    EXPECT_EQ(resum->ReixaResum->Cells(0, 3), marc);
    activa = true;
    resum->fMostraResumsGlobalsTallesColors = true;
    resum->RefrescaResum();
    EXPECT_TRUE(resum->TexteGlobalIndividual->isVisible());
    EXPECT_NE(resum->EntradaN->text(), "0");
    // Amount labels get a thousands separator and two fixed decimals, unlike the grid, which shows
    // a plain "9"; a negative amount is also painted red.
    resum->PosaImportEtiqueta(resum->SaldoN, TextAMonedaAmbPunt("-1234.5"));
    EXPECT_EQ(resum->SaldoN->text(), "-1.234,50");
    EXPECT_EQ(resum->SaldoN->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// TEST_P bodies run only for a suite that is instantiated. Tests are registered by suite name, so
// each fixture derived from this one needs its own line and does not repeat the tests above.
EMPRESA_PROVA_MOTORS(PaginesArticle);

}  // namespace

namespace {

// The article window from the program's menu hosts both pages: the detail page lists the
// article's operations once it is shown, and the summary its titles.
class PaginesFinestraArticle : public PaginesArticle {
protected:
    // The article window, opened with full access at 1024x768, showing the typed article.
    QPointer<TKDARMF> ObreArticle(const QString& parCodi)
    {
        // Set before the window is created, so that its creation already finds full access. Each
        // test that sets it removes it at the end, after deleting the window.
        SetConsultaNivellAcces([](int) { return AcTotal; });
        QPointer<TKDARMF> f = new TKDARMF(nullptr, 21016, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 768);
        f->show();
        tZ72MissatgeEvent obra(WM_ObraTaules);
        // sendEvent delivers at once, so the handler for opening the tables has returned before a
        // code is typed.
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        f->Codi->setFocus();
        f->Codi->setText(parCodi);
        // Setting the text does not by itself stand for what a user does; the Return key is sent
        // as the user would press it to confirm the code. The caller owns the window and must
        // delete it.
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        return f;
    }
};

TEST_P(PaginesFinestraArticle, TheWindowHostsTheSummaryAndDetailPages)
{
    SetConsultaNivellAcces([](int) { return AcTotal; });
    // The texts have to be loaded before the window builds its pages, and are closed again only
    // after the window has been deleted.
    ASSERT_TRUE(Idioma().ObraLlibreria("VQ", false, 1, testsupport::DataFile(QStringLiteral("data/lang"))));
    QPointer<TKDARMF> f = new TKDARMF(nullptr, 21016, tZ72Opcions());
    f->ExecutaFormCreate();
    f->resize(1024, 768);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    Processa();
    f->Codi->setFocus();
    f->Codi->setText("A1");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->CodiArticle(), "A1");
    auto* operacions = f->HojaOperaciones->findChild<tKDPaginaOperacionsArticle*>();
    auto* resum = f->HojaResumen->findChild<tKDPaginaResumArticle*>();
    ASSERT_TRUE(operacions);
    ASSERT_TRUE(resum);
    // Not read while another page shows.
    EXPECT_FALSE(operacions->ReixaOperacionsO->Active());
    // When this variable names a folder, a picture of each page is saved there; when it is unset
    // the test makes the same checks without writing files.
    const QString captures = qEnvironmentVariable("QUORVA_CAPTURES");
    f->PageControl->setCurrentWidget(f->HojaResumen);
    Processa();
    EXPECT_FALSE(resum->ReixaResum->Cells(0, 0).isEmpty());
    if (!captures.isEmpty())
        f->grab().save(captures + "/articles-resum.png");
    // Nothing opens the grid explicitly here: changing to the page is what must open it, in
    // contrast to the closed grid checked earlier.
    f->PageControl->setCurrentWidget(f->HojaOperaciones);
    Processa();
    EXPECT_TRUE(operacions->ReixaOperacionsO->Active());
    EXPECT_EQ(operacions->ReixaOperacionsO->Model()->ComptaExacte(), 3);
    operacions->MostraPanellDocument(true, false);
    VesAFila(operacions->ReixaOperacionsO, "C3", 125);
    Processa();
    if (!captures.isEmpty())
        f->grab().save(captures + "/articles-operacions.png");
    operacions->PosaMostraTraspassos(true);
    Processa();
    EXPECT_EQ(operacions->ReixaOperacionsT->Model()->ComptaExacte(), 1);
    if (!captures.isEmpty())
        f->grab().save(captures + "/articles-traspassos.png");
    operacions->PosaMostraTraspassos(false);
    f->PageControl->setCurrentWidget(f->HojaOpciones);
    Processa();
    if (!captures.isEmpty())
        f->grab().save(captures + "/articles-opcions.png");
    delete f.data();
    Processa();
    Idioma().TancaLlibreria();
    SetConsultaNivellAcces(nullptr);
}

// Activating the window reads the article again; the focused operation row is found again by
// its document and line although lines were added or removed around it meanwhile.
TEST_P(PaginesFinestraArticle, ActivationKeepsTheFocusedOperationRow)
{
    QPointer<TKDARMF> f = ObreArticle("A1");
    ASSERT_EQ(f->CodiArticle(), "A1");
    auto* operacions = f->HojaOperaciones->findChild<tKDPaginaOperacionsArticle*>();
    ASSERT_TRUE(operacions);
    f->PageControl->setCurrentWidget(f->HojaOperaciones);
    Processa();
    tZ72DBGrid* g = operacions->ReixaOperacionsO;
    ASSERT_TRUE(g->Active());
    // Joins columns 0 and 1, the canal and the series, as in "C4/A". That does not identify a
    // document, so the cases below also compare column 4.
    auto clau = [](tZ72DBGrid* r) {
        const int fila = r->FilaActiva();
        return fila < 0 ? QString("(none)")
                        : r->Model()->Valor(fila, 0).toString().trimmed() + "/"
                              + r->Model()->Valor(fila, 1).toString().trimmed();
    };
    // The activation event is sent by hand, so the window runs its handler without depending on
    // the desktop really changing the active window.
    auto activa = [&f] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f, &e);
        Processa();
    };
    struct Cas {
        const char* descripcio;
        const char* canal;
        int doc;
        const char* sql;  // what changes while the window is not active
    };
    // The changes add up: the first case inserts a C1 line with the counter sale's date, and the
    // second deletes it along with the delivery note. A row remembered by position would then
    // point to another document, while one found by key stays right.
    const Cas casos[] = {
        {"a line before it (down)", "C4", 9,
         "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_TIPO_IVA) "
         "SELECT 'C1','A',5,1,'A1',L_FECH_DOC,1,1 FROM KDLIN WHERE L_CANAL='C4'"},
        {"the lines before it gone (up)", "C3", 125, "DELETE FROM KDLIN WHERE L_CANAL IN ('C1','C2')"},
        {"nothing changed", "C4", 9, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.descripcio);
        VesAFila(g, c.canal, c.doc);
        const QString abans = clau(g);
        ASSERT_EQ(abans, QString(c.canal) + "/A");
        const int num = g->Model()->Valor(g->FilaActiva(), 4).toInt();
        // An empty statement means that nothing changes, and it must not be sent to the engine.
        if (*c.sql)
            Executa(c.sql);
        activa();
        ASSERT_TRUE(g->Active());
        EXPECT_EQ(clau(g), abans);
        EXPECT_EQ(g->Model()->Valor(g->FilaActiva(), 4).toInt(), num);
    }
    // The transfers grid keys on its own columns: number 3 and line 4.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO,L_ALMACEN_S,"
            "L_ALMACEN_E) VALUES ('MA','A',9,1,'A1',:F,2,0,1,2)",
            {{"F", QDate(2026, 3, 5)}});
    operacions->PosaMostraTraspassos(true);
    Processa();
    tZ72DBGrid* t = operacions->ReixaOperacionsT;
    ASSERT_EQ(t->Model()->ComptaExacte(), 2);
    const int fila9 = t->Model()->FilaDeClau({"MA", "A", 9, 1});
    ASSERT_GE(fila9, 0);
    t->SetFilaActiva(fila9);
    // Inserted after transfer 9 was focused, with a lower number and a later date, so that the
    // refresh has to find the focused row among changed ones.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,L_DTO,L_ALMACEN_S,"
            "L_ALMACEN_E) VALUES ('MA','A',2,1,'A1',:F,1,0,1,2)",
            {{"F", QDate(2026, 3, 6)}});
    activa();
    ASSERT_EQ(t->Model()->ComptaExacte(), 3);
    EXPECT_EQ(t->Model()->Valor(t->FilaActiva(), 3).toInt(), 9);
    delete f.data();
    Processa();
    SetConsultaNivellAcces(nullptr);
}

// F3 on the operations page asks what to look for and shows only the matching operations; a
// second F3 shows them all again.
TEST_P(PaginesFinestraArticle, F3OnTheOperationsShowsOnlyTheMatchingOnes)
{
    QPointer<TKDARMF> f = ObreArticle("A1");
    auto* operacions = f->HojaOperaciones->findChild<tKDPaginaOperacionsArticle*>();
    ASSERT_TRUE(operacions);
    f->PageControl->setCurrentWidget(f->HojaOperaciones);
    Processa();
    tZ72DBGrid* g = operacions->ReixaOperacionsO;
    ASSERT_EQ(g->Model()->ComptaExacte(), 3);
    // The column matters as well as the row, because the search dialog is expected to start on the
    // column that has the focus.
    g->SetFilaActiva(0, 16);  // the customer or supplier column
    g->Vista()->setFocus();
    Processa();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(DonaTag(f->BotoF3), 5036);
    int columna = -1;
    // The hook must be in place before the button is clicked, as it fills in and confirms the
    // search dialog that the click opens; Fet tells afterwards that it really ran.
    EnObrir<TZ72BuscaDinsDBGrid> busca([&columna](TZ72BuscaDinsDBGrid* d) {
        columna = d->ColumnaEscollida();
        d->RTipus->SetItemIndex(2);  // only the matching rows
        // Typed in lower case and without the first word, it still has to find "CLIENTE SIETE":
        // the invoice and the delivery note match, the counter sale does not, which leaves two
        // rows.
        d->EValor->setText("siete");
        d->BotoINTClick();
    });
    f->BotoF3->click();
    Processa();
    ASSERT_TRUE(busca.Fet());
    EXPECT_EQ(columna, 16);
    EXPECT_TRUE(g->EstaBuscant());
    EXPECT_EQ(DonaTag(f->BotoF3), 5006);  // "search off" while the search runs
    EXPECT_EQ(g->Model()->ComptaExacte(), 2);
    for (int r = 0; r < g->Model()->rowCount(); ++r)
        EXPECT_NE(g->Model()->Valor(r, 0).toString().trimmed(), "C4");
    f->BotoF3->click();
    Processa();
    EXPECT_FALSE(g->EstaBuscant());
    EXPECT_EQ(g->Model()->ComptaExacte(), 3);
    delete f.data();
    Processa();
    SetConsultaNivellAcces(nullptr);
}

EMPRESA_PROVA_MOTORS(PaginesFinestraArticle);

}  // namespace

namespace {

// The filter dialog as the configuration button opens it: the user types a condition and
// confirms; a second statement keeps the dialog open with the reason until the user leaves.
class DialegFiltreArticle : public PaginesArticle {};

TEST_P(DialegFiltreArticle, TheUserTypesAFilterInTheDialog)
{
    Dades("A1");
    tKDPaginaOperacionsArticle& p = Pagina();
    ASSERT_TRUE(p.ActivaReixaOperacions());
    struct Pas {
        const char* text;
        bool confirma;  // false: Esc after the refusal
    };
    // The order matters: the second step must find the filter accepted by the first one still
    // applied and still stored.
    const Pas passos[] = {{"L_CANTIDAD >= 2", true}, {"1=1; DELETE FROM KDART", false}};
    for (const Pas& pas : passos) {
        SCOPED_TRACE(pas.text);
        RespostesMissatges respostes({}, "Aceptar");
        bool vist = false;
        // Scheduled before the dialog is opened because ConfiguraFiltreOperacions does not return
        // until it closes; the timer fires inside the dialog's own event loop, and vist records
        // that it got as far as the editor.
        QTimer::singleShot(50, [&] {
            auto* f = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            auto* e = f->FinestraOpcions->findChild<tZ72Edit*>("Expresion_Condiciones");
            ASSERT_TRUE(e);
            vist = true;
            e->setText(QString::fromUtf8(pas.text));
            f->BotoINTClick();
            if (!pas.confirma) {
                // The refusal leaves the dialog open, so something has to close it or the test
                // would not go on. The pointer is compared with the active modal window before it
                // is used, in case the dialog has already gone; it is captured by value because
                // the outer function has ended by then.
                QTimer::singleShot(200, [f] {
                    if (QApplication::activeModalWidget() == f)
                        f->BotoESCClick();
                });
            }
        });
        p.ConfiguraFiltreOperacions(21016);
        Processa();
        EXPECT_TRUE(vist);
        if (pas.confirma) {
            EXPECT_EQ(p.fFiltreOperacions, "L_CANTIDAD >= 2");
            EXPECT_EQ(Files(p.ReixaOperacionsO), 2);
            EXPECT_EQ(FiltreGuardat(), "L_CANTIDAD >= 2");
        } else {
            // Exactly one message is expected for the refusal, and RespostesMissatges answers it
            // so that it does not wait for a user.
            EXPECT_EQ(respostes.Textos.size(), 1);
            EXPECT_EQ(p.fFiltreOperacions, "L_CANTIDAD >= 2");
            EXPECT_EQ(FiltreGuardat(), "L_CANTIDAD >= 2");
        }
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 2);
}

EMPRESA_PROVA_MOTORS(DialegFiltreArticle);

}  // namespace
