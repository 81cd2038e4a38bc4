// The customers window and the special prices window on a company of each engine: a customer
// typed with no number takes one, the country name is kept, the agent imposes series and route,
// incoherent holidays keep the window, special prices are saved, copied and pasted, a refused
// delete is explained, the history pages show what the documents charged and the accounting
// balances of a stand-in accounting database; each page is grabbed to an image for a look.
#include "EmpresaProva.h"
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Tractaments.KDARPE.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Acces.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using empresaprova::EmpresaProva;

namespace {

// Drives the customers window and the special prices window through their widgets on a company
// database, then checks both what the screen shows and what the tables hold. SetUp seeds settings,
// a section and an article; Obre and ObrePreus build the windows, and the tests type, click or
// call the button methods directly. Processa runs between an action and its checks, so that queued
// events are handled first. A RespostesMissatges object answers the message boxes while it lives,
// so it has to exist before the action that raises one. Handlers, rights and PATH outlive a
// window, so a test that changes them puts them back.
class FinestraClients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be tested here. Without this the inserts below would run with no company open.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_PREC_ESP='S', I_PRECLI='N', I_NPRECLI=0, I_DEC_PREC=2, I_MULTIALM='N'");
        // Section 10 and article CAFE are what the special price rows of the tests point to.
        // Saving refuses a row whose section or article does not exist, so both must be there
        // first.
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (10, 'Bebidas')");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('CAFE', 'Café', 'REF-9')");
        context.EstableixEmpresaActual("2026", "0001");
        // Reads the settings into the context after the UPDATE above. A test that changes KDINI
        // later repeats this call before opening its next window.
        context.RefrescaValorsTaulaINI();
    }

    // Builds a top-level window and runs its start-up steps by hand, in order: form creation,
    // showing, activation, then the event that opens the tables. The caller owns the pointer
    // returned; the tests put it in a unique_ptr at once.
    template <class F>
    F* Obre(int operacio)
    {
        auto* f = new F(nullptr, operacio, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1280, 760);
        f->show();
        f->activateWindow();
        // Keyboard focus and key events need an active window, so the tests that type depend on
        // this wait. It is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // sendEvent delivers at once, so the event may live on the stack and its handler has
        // finished when the call returns. Processa then handles whatever that handler queued.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }

    // Goes to a customer by typing its number and pressing Return, so the window's own lookup runs
    // instead of a shortcut that skips it.
    void Mostra(TKDCLMF* f, int numero)
    {
        f->Codi->setFocus();
        f->Codi->setText(QString::number(numero));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }

    // Looks the field up by its Qt object name, at any depth and with case respected: "Ruta" is
    // not "RUTA". The result is null for a name no field has, and the callers use it without
    // testing it.
    static tZ72Edit* Edit(QWidget* f, const char* nom) { return f->findChild<tZ72Edit*>(QString::fromLatin1(nom)); }

    // The image is only for a person to look at: whether it could be written has no effect on the
    // test. The name does not include the engine, so a later run replaces the picture of an
    // earlier one.
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }

    // The sub-account is 430 followed by the number in five digits: customer 1 gets 43000001, the
    // account the balances test fills in. Tariff 1 and series A are fixed, and a test that needs
    // others updates the row afterwards.
    void Client(int numero, const char* nom, int grup = 0)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_GRUPO, C_TARIFA, C_SER_FAC, C_SUBCTA) VALUES (:n, :e, :g, 1, 'A', :s)",
                {{"n", numero}, {"e", U(nom)}, {"g", grup}, {"s", QStringLiteral("430%1").arg(numero, 5, 10, QLatin1Char('0'))}});
    }

    // Gives the window the options its caller would pass. HiHaPreusEspecials starts at 0 and is
    // also the way back: the window writes there which special prices are stored, and the tests
    // read it after a save.
    static tZ72Opcions OpcionsPreus(int client, const char* grup)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("Tipus"), U("C"));
        o.fPosaValorOpcio(U("NumeroClient"), QString::number(client));
        o.fPosaValorOpcio(U("NomClient"), U("Cliente"));
        o.fPosaValorOpcio(U("Grup"), U(grup));
        o.fPosaValorOpcio(U("HiHaPreusEspecials"), 0);
        o.fPosaValorOpcio(U("Error_Repeticion"), TextErrorRepeticioClient);
        return o;
    }

    // Opens the grid for one customer. An empty group means the customer has none, and the button
    // that switches to the group's prices is then hidden.
    std::unique_ptr<TKDARPE> ObrePreus(int client, const char* grup)
    {
        auto f = std::unique_ptr<TKDARPE>(CreaFinestra<TKDARPE>(OperacioClients, OpcionsPreus(client, grup)));
        f->show();
        Processa();
        return f;
    }

    // Fills a row in column order: key, code, description, reference, price, discount. The grid
    // grows when needed, so row 2 in a grid of one row gives three rows. An empty list writes no
    // cell and only makes the row exist.
    static void PosaFila(TKDARPE* f, int fila, const QStringList& cells)
    {
        if (f->Reixa->RowCount() <= fila)
            f->Reixa->SetRowCount(fila + 1);
        for (int c = 0; c < cells.size(); ++c)
            f->Reixa->SetCells(c, fila, cells.at(c));
        // No key was pressed, so the grid is marked as changed by the user here.
        f->Reixa->UsuariHaModificat = true;
    }
};

TEST_P(FinestraClients, ANewCustomerTakesANumberAndKeepsItsCountryName)
{
    // Numbers 1 and 3 leave 2 free. With the limit far away a new customer takes the highest
    // number plus one, so 4, and the gap stays until the limit is lowered further down.
    Client(1, "Primero");
    Client(3, "Tercero");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    EXPECT_EQ(f->windowTitle(), U("Fichero de Clientes"));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=4").toInt(), 1);
    EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("4"));
    // The company's defaults: sub-account from the number, series A, tariff 1.
    EXPECT_EQ(Valor("SELECT C_SUBCTA FROM KDCLI WHERE C_NUMERO=4").toString().trimmed(), U("43000004"));
    f->Descrip->setText(U("Bar Manolo"));
    Edit(f.get(), "PAIS")->setText(U("e"));  // the table's code of Spain, in lower case
    // mrYes means the save went through. The column is then read with SQL, because the stored
    // country differs from what was typed.
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=4").toString().trimmed(), U("Bar Manolo"));
    EXPECT_EQ(Valor("SELECT C_PAIS FROM KDCLI WHERE C_NUMERO=4").toString().trimmed(), U("ESPAÑA"));
    // Spain's two-letter code too; El Salvador by its own; anything else as typed.
    const struct {
        const char* codi;
        const char* nom;
    } paisos[] = {{"ES", "ESPAÑA"}, {"sv", "SALVADOR, EL"}, {"D", "ALEMANIA"}, {"xq", "XQ"}};
    // Codes match in either case, with one letter or two. An unknown code is kept, but in
    // capitals: "xq" is stored as "XQ".
    for (const auto& p : paisos) {
        Edit(f.get(), "PAIS")->setText(U(p.codi));
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes) << p.codi;
        EXPECT_EQ(Valor("SELECT C_PAIS FROM KDCLI WHERE C_NUMERO=4").toString().trimmed(), U(p.nom)) << p.codi;
    }
    Edit(f.get(), "PAIS")->setText(U("E"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    Captura(f.get(), U("clients"));

    // Pre-customers from 5: no number left below them, and the message says so.
    Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=5");
    // Pre-customers from 5 make 4 the last number allowed. The highest in use is already 4, so the
    // next new customer falls back to the lowest gap, which is 2.
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDCLMF> g(Obre<TKDCLMF>(OperacioClients));
    RespostesMissatges respostes({}, U("Aceptar"));
    g->Codi->setFocus();
    g->Codi->setText(QString());
    QTest::keyClick(g->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=2").toInt(), 1);  // the gap below 3
    // Numbers 1 to 4 are now all taken and the limit is 4, so this third window finds none. The
    // count staying at 4 shows that no row was inserted along with the message.
    std::unique_ptr<TKDCLMF> h(Obre<TKDCLMF>(OperacioClients));
    h->Codi->setFocus();
    h->Codi->setText(QString());
    QTest::keyClick(h->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI").toInt(), 4);
    EXPECT_TRUE(respostes.Textos.join(u'|').contains(U("pre-clientes"))) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(FinestraClients, TheAgentImposesSeriesAndRouteAndHolidaysMustBeCoherent)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_SER_FAC, V_RUTA_ENV) VALUES (7, 'B', 3)");
    Client(1, "Con vendedor");
    // The helper stored series A for this customer. The B checked below can therefore only come
    // from agent 7.
    Executa("UPDATE KDCLI SET C_NUM_VEN=7 WHERE C_NUMERO=1");
    Client(2, "Sin vendedor");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    EXPECT_EQ(Edit(f.get(), "SER_FAC")->text().trimmed(), U("B"));
    EXPECT_EQ(Edit(f.get(), "Ruta")->TextSenseFormat().trimmed(), U("3"));
    // While the agent decides the series and the route, both fields are locked, so a user cannot
    // type a value that contradicts the agent.
    EXPECT_TRUE(f->SerieForcadaPerVenedor());
    EXPECT_FALSE(Edit(f.get(), "SER_FAC")->isEnabled());
    EXPECT_FALSE(Edit(f.get(), "Ruta")->isEnabled());
    // Moving to a customer without such an agent has to release the series again; otherwise the
    // state of customer 1 would carry over to customer 2.
    f->BotoSEGUENT->click();
    Processa();
    EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("2"));
    EXPECT_FALSE(f->SerieForcadaPerVenedor());

    // Holidays from 10/08 to 01/08: confirm and close are refused with the message.
    Edit(f.get(), "FINIVAC")->setText(U("10/08/26"));
    Edit(f.get(), "FFINVAC")->setText(U("01/08/26"));
    RespostesMissatges respostes({}, U("Aceptar"));
    // The same rule guards two ways out: the check itself and the closing of the window. Both must
    // refuse, or closing would get round the check.
    EXPECT_FALSE(f->ValidaVacances());
    EXPECT_FALSE(f->FormCloseQuery());
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_TRUE(respostes.Textos.first().contains(U("anterior"))) << respostes.Textos.first().toStdString();
    // One date without the other is a different fault from two dates in the wrong order, and has
    // its own message. Only both dates in order, as set next, pass.
    Edit(f.get(), "FFINVAC")->clear();
    EXPECT_FALSE(f->ValidaVacances());
    EXPECT_TRUE(respostes.Textos.last().contains(U("Faltan")));
    Edit(f.get(), "FFINVAC")->setText(U("20/08/26"));
    EXPECT_TRUE(f->ValidaVacances());
}

TEST_P(FinestraClients, SpecialPricesAreSavedAndTheCallerLearnsWhatIsStored)
{
    // Customer 1 belongs to group 4 and customer 2 to none. That decides whether the group button
    // is shown in each window opened below.
    Client(1, "Uno", 4);
    Client(2, "Dos");
    {
        auto f = ObrePreus(1, "4");
        EXPECT_EQ(f->Posicio(), poARPE_Botons);
        EXPECT_EQ(f->Reixa->RowCount(), 1);  // nothing yet: one empty row
        EXPECT_TRUE(f->Boto2LinA->isVisible());
        // This button works both ways: from the buttons it enters the grid for editing, and from
        // the grid it goes back to the buttons.
        f->BotoINIClick();
        EXPECT_EQ(f->Posicio(), poARPE_Clau);
        PosaFila(f.get(), 0, {U("A"), U("CAFE"), U("Café"), U("REF-9"), U("1,25"), U("10")});
        PosaFila(f.get(), 1, {U("S"), U("10"), U("Bebidas"), QString(), QString(), U("5")});
        f->BotoFINClick();
        EXPECT_EQ(f->Posicio(), poARPE_Botons);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=1").toInt(), 2);
        // The answer for the caller is written in the window's own options. Only the customer has
        // rows, since group 4 has none, so it is tePreuClient and not tePreuAmbdos.
        EXPECT_EQ(f->Opcions.fBuscaValorOpcio(U("HiHaPreusEspecials")).toInt(), int(tePreuClient));
        Captura(f.get(), U("precios-especiales"));
        // Copy everything to the clipboard from the buttons.
        f->CopiaAlPortapapers();
        // Group mode: the group's own rows.
        f->Boto2LinAClick();
        // The button switches the grid between the customer's rows and the group's. Group 4 has
        // nothing stored, so one empty row is shown; the second click reads the customer's two
        // rows back.
        EXPECT_TRUE(f->ModusGrup());
        EXPECT_EQ(f->Part().Part, tKDPartPreusEspecials::Grup);
        EXPECT_EQ(f->Reixa->RowCount(), 1);
        f->Boto2LinAClick();
        EXPECT_FALSE(f->ModusGrup());
        EXPECT_EQ(f->Reixa->RowCount(), 2);
    }
    {
        // Pasted into another customer's empty grid and saved: the same rows.
        auto f = ObrePreus(2, "");
        EXPECT_FALSE(f->Boto2LinA->isVisible());  // no group, no group button
        f->BotoINIClick();
        // The clipboard outlives the window that filled it, so the rows copied by customer 1 are
        // still there. The ASSERT stops the test before it pastes something else.
        ASSERT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDAPE));
        f->EnganxaDelPortapapers();
        f->BotoFINClick();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=2").toInt(), 2);
        EXPECT_TRUE(Valor("SELECT Q_PRECIO FROM KDAPE WHERE Q_NUM_CLI=2 AND Q_SECCION=10").isNull());
    }
    {
        // Clipboard data of our format that is not sound: refused with a message, nothing pasted.
        TDadesClipBoardKDAPE dades;
        // The row joins dades through its constructor, so there is no separate call to add it
        // before dades goes to the clipboard.
        auto* l = new TDadesClipBoardKDAPELin(&dades);
        l->ColClau = U("A");
        l->ColArtSec = U("X'; DELETE FROM KDAPE; --");
        tZ72Clipboard::SetZ72Component(FormatPortapapersKDAPE, dades);
        auto f = ObrePreus(2, "");
        f->BotoINIClick();
        // Customer 2 has two stored rows, in rows 0 and 1. The empty list adds a blank row 2 as
        // the target of the paste, and that row must still be blank after the refusal.
        PosaFila(f.get(), 2, {});
        f->Reixa->SetRow(2);
        RespostesMissatges respostes({}, U("Aceptar"));
        f->EnganxaDelPortapapers();
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(f->Reixa->Cells(1, 2).isEmpty());
        // Text on the clipboard is not our format at all: nothing to paste.
        QApplication::clipboard()->setText(U("A\tCAFE\tCafé"));
        // Setting plain text replaces the whole clipboard content, including the data in the
        // window's own format put there before.
        EXPECT_FALSE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDAPE));
    }
    {
        // A pasted row naming a missing article: message, nothing saved, and the answer is what is stored.
        auto f = ObrePreus(2, "");
        f->BotoINIClick();
        PosaFila(f.get(), 2, {U("A"), U("NOEXISTE"), QString(), QString(), U("3"), QString()});
        {
            // The inner braces end this object before the one with the yes answers is created, so
            // the two never answer at the same time.
            RespostesMissatges respostes({}, U("Aceptar"));
            f->BotoFINClick();
            ASSERT_EQ(respostes.Textos.size(), 1);
            EXPECT_TRUE(respostes.Textos.first().contains(U("NOEXISTE"))) << respostes.Textos.first().toStdString();
        }
        // The two good rows in the grid were not saved again nor lost: one row that cannot be
        // saved leaves the table as it was.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=2").toInt(), 2);
        // The answer describes the table and not the grid: the save failed, but two rows are still
        // stored for the customer.
        EXPECT_EQ(f->Opcions.fBuscaValorOpcio(U("HiHaPreusEspecials")).toInt(), int(tePreuClient));
        // Delete all, confirmed: the grid is emptied and saved.
        RespostesMissatges si({U("Si"), U("Si")}, U("Aceptar"));
        // Deleting everything is started from the buttons, so the grid is left first. The two yes
        // answers above are for the questions raised by discarding the edits and by deleting.
        f->BotoINIClick();  // back to the buttons, discarding
        f->BotoSUPClick();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=2").toInt(), 0);
        EXPECT_EQ(f->Opcions.fBuscaValorOpcio(U("HiHaPreusEspecials")).toInt(), int(tePreuCap));
    }
    // The customer window reads back what is stored and explains a refused delete.
    std::unique_ptr<TKDCLMF> w(Obre<TKDCLMF>(OperacioClients));
    Mostra(w.get(), 1);
    EXPECT_EQ(w->TipusPreusEspecials(), tePreuClient);
    // The yes confirms the delete, and only then does the window say why it cannot be done. Hence
    // at least two texts, with the reason in the last one.
    RespostesMissatges respostes({U("Si")}, U("Aceptar"));
    w->BotoSUPClick();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=1").toInt(), 1);
    ASSERT_GE(respostes.Textos.size(), 2);
    EXPECT_TRUE(respostes.Textos.last().contains(U("precios especiales"))) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(FinestraClients, MovementsShowWhatTheDocumentsCharged)
{
    Client(1, "Tarifa cinco");
    Executa("UPDATE KDCLI SET C_TARIFA=5 WHERE C_NUMERO=1");
    // Every line is 2 units at 10 with a general discount of 5; only the line discount changes.
    // The customer was put in tariff 5 because the general discount counts only there.
    const auto linia = [&](const char* canal, const char* serie, int doc, int alb, int linia, double dto) {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES (:c,:s,:d,:a,:l,:f,0,"
                "'CAFE',1,2,10,:dto,5,0,1,0,0)",
                {{"c", U(canal)}, {"s", U(serie)}, {"d", doc}, {"a", alb}, {"l", linia}, {"f", QDate(2026, 3, 2)}, {"dto", dto}});
    };
    linia("C3", "A", 123, 0, 1, 10.5);
    // Channel C2 shows the L_NUM_ALB number, here 45, and not document 9. Channel C3 shows the
    // series and the document number, so the line above gives "  A/123".
    linia("C2", "", 9, 45, 1, 99);
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    ASSERT_TRUE(f->GridMovim->Active());
    ASSERT_EQ(f->GridMovim->Model()->rowCount(), 2);
    QStringList documents, imports;
    for (int r = 0; r < 2; ++r) {
        // Columns 13 and 19 are computed by the window: the document as it is shown, and the
        // amount. Both lists are compared without relying on the order of the rows.
        documents << f->GridMovim->DonaTextCampCalculat(13, r);
        imports << f->GridMovim->DonaTextCampCalculat(19, r);
    }
    documents.sort();
    EXPECT_EQ(documents, (QStringList{U("     45"), U("  A/123")}));
    // 2 x 10,00 less 10 % (10,5 read as 10) less the general 5 % of tariff 5: 17,10; 99 % is 100 %.
    EXPECT_TRUE(imports.contains(U("17,10"))) << imports.join(u'|').toStdString();
    // The line with 99 % counts as 100 %, so it amounts to zero, and a zero amount is shown blank.
    EXPECT_TRUE(imports.contains(QString())) << imports.join(u'|').toStdString();
    EXPECT_TRUE(f->BotoF4->isEnabled());
    Captura(f.get(), U("clients-detalle"));

    // A filter the grammar refuses is said and does not change the grid.
    QString error;
    EXPECT_FALSE(f->AplicaFiltreMoviments(U("L_CODIGO='CAFE'; DROP TABLE KDLIN"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A refused filter must leave the rows as they were. Had it been applied in part, or cleared
    // the grid, this count would differ.
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 2);
    ASSERT_TRUE(f->AplicaFiltreMoviments(U("L_CANAL='C3'"), &error)) << error.toStdString();
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 1);
    f->ImatgeFiltratMovimentsClick();  // the filter switched off
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 2);
}

// Activating the window reads the customer again; the focused movement is found again by its
// document and line although lines were added or removed before it meanwhile.
TEST_P(FinestraClients, ActivationKeepsTheFocusedMovement)
{
    Client(1, "Uno");
    const auto linia = [&](const char* canal, int doc) {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES (:c,'A',:d,0,1,:f,0,"
                "'CAFE',1,1,10,0,0,0,1,0,0)",
                {{"c", U(canal)}, {"d", doc}, {"f", QDate(2026, 3, 2)}});
    };
    linia("C3", 1);
    linia("C3", 2);
    linia("C3", 3);
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    tZ72DBGrid* g = f->GridMovim;
    ASSERT_TRUE(g->Active());
    ASSERT_EQ(g->Model()->ComptaExacte(), 3);
    // The cases build on each other and the rows are not put back in between. The first adds
    // document 7 of channel C2, the second removes it together with document 1, and the third
    // finds documents 2 and 3 left.
    const struct {
        const char* descripcio;
        int doc;
        const char* canviAbans;  // a line added before the focused one, or ""
        const char* esborra;     // lines removed meanwhile, or ""
    } casos[] = {
        {"a line before it (down)", 3, "C2", ""},
        {"the lines before it gone (up)", 2, "", "DELETE FROM KDLIN WHERE L_CANAL='C2' OR L_NUM_DOC=1"},
        {"nothing changed", 2, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcio);
        // The key is channel, series, document and line. The row is looked up anew in each case
        // because its position changes as lines come and go.
        const int fila = g->Model()->FilaDeClau({U("C3"), U("A"), c.doc, 1});
        ASSERT_GE(fila, 0);
        g->SetFilaActiva(fila);
        Processa();
        if (*c.canviAbans)
            linia(c.canviAbans, 7);
        if (*c.esborra)
            Executa(c.esborra);
        // Sending the event directly has the effect of returning from another window, without
        // needing one that takes the focus.
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f.get(), &e);
        Processa();
        ASSERT_TRUE(g->Active());
        ASSERT_GE(g->FilaActiva(), 0);
        // The row number may have changed, so the contents are compared: column 0 is the channel
        // and column 2 the document number.
        EXPECT_EQ(g->ObteValorDBFilaActiva(0).toString().trimmed(), U("C3"));
        EXPECT_EQ(g->ObteValorDBFilaActiva(2).toInt(), c.doc);
    }
}

// F3 on the movements page: a search that leaves no row can still be cancelled with F3.
TEST_P(FinestraClients, F3OnTheMovementsCancelsASearchThatFoundNothing)
{
    Client(1, "Uno");
    for (int doc : {1, 2})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES ('C3','A',:d,0,1,:f,0,"
                "'CAFE',1,1,10,0,0,0,1,0,0)",
                {{"d", doc}, {"f", QDate(2026, 3, 2)}});
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    tZ72DBGrid* g = f->GridMovim;
    ASSERT_EQ(g->Model()->ComptaExacte(), 2);
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    bool obert = false;
    QTimer respon;
    respon.setInterval(10);
    // The search dialog is modal, so the click on F3 does not return until it closes. The timer
    // keeps firing inside the dialog's event loop, which is what lets the test fill it in.
    QObject::connect(&respon, &QTimer::timeout, [&obert] {
        auto* d = qobject_cast<TZ72BuscaDinsDBGrid*>(QApplication::activeModalWidget());
        // The timer also fires before the dialog is up and may fire again while it closes. The
        // flag makes sure it is filled in and accepted once.
        if (!d || !d->isVisible() || obert)
            return;
        obert = true;
        d->ComboCampo->setCurrentIndex(d->ComboCampo->findText(U("Artículo"), Qt::MatchStartsWith));
        d->RTipus->SetItemIndex(2);  // only the matching rows
        d->EValor->setText(U("NO-HAY"));
        d->BotoINTClick();
    });
    // The timer has to be running before the click: nothing after the click is reached while the
    // dialog is open.
    respon.start();
    f->BotoF3->click();
    Processa();
    respon.stop();
    ASSERT_TRUE(obert);
    // No row matches, yet the search is still on. F3 must therefore stay enabled without rows, as
    // it is the way to get them back.
    EXPECT_TRUE(g->EstaBuscant());
    EXPECT_EQ(g->Model()->ComptaExacte(), 0);
    EXPECT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(DonaTag(f->BotoF3), 5006);  // "search off"
    // With a search on, the same button ends it and opens no dialog. The timer is already stopped
    // and would not answer one.
    f->BotoF3->click();
    Processa();
    EXPECT_FALSE(g->EstaBuscant());
    EXPECT_EQ(g->Model()->ComptaExacte(), 2);
}

TEST_P(FinestraClients, RegistersAreColouredByCancellation)
{
    Client(1, "Con registros");
    Client(2, "Sin registros");
    Executa("INSERT INTO KDREG (G_REGISTRO, G_NUM_CLI, G_F_COMPRA, G_C_BAJA) VALUES ('R-ACTIVO', 1, :f, '')",
            {{"f", QDate(2026, 1, 5)}});
    // The parameter is bound once and used for both dates. The cancellation date is the only
    // difference in kind from the register above, which has none, so it is what decides the
    // colour.
    Executa("INSERT INTO KDREG (G_REGISTRO, G_NUM_CLI, G_F_COMPRA, G_F_BAJA, G_C_BAJA) VALUES ('R-BAJA', 1, :f, :f, '')",
            {{"f", QDate(2026, 1, 5)}});
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    f->PageControl->setCurrentWidget(f->FullRegistres);
    Processa();
    ASSERT_EQ(f->DBGridRegistres->Model()->rowCount(), 2);
    QList<TColor> colors;
    for (int r = 0; r < 2; ++r) {
        // Asks the grid for the properties it would paint the cell with, from the row's key and
        // values, so the check does not depend on pixels or on which rows are visible.
        const QVariantList valors = f->DBGridRegistres->Model()->ValorsFila(r);
        colors << f->DBGridRegistres->ObtePropietatsDBCelda(0, f->DBGridRegistres->Model()->ClauFila(r), valors).ColorFons;
    }
    EXPECT_TRUE(colors.contains(TColor(0xD5FFD5)));  // green
    // The red part is in the lowest byte: 0xD5D5FF is red FF with green and blue D5, a pale red.
    // Read in the usual web order it would be a pale blue.
    EXPECT_TRUE(colors.contains(TColor(0xD5D5FF)));  // red
    EXPECT_TRUE(f->BotoF4->isEnabled());
    EXPECT_TRUE(f->BotoFIN->isEnabled());
    Captura(f.get(), U("clients-registros"));
    // The customer is changed from the main page, and the registers page is opened again
    // afterwards. Customer 2 has no registers, so the buttons that need a row must go off.
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
    f->BotoSEGUENT->click();
    Processa();
    f->PageControl->setCurrentWidget(f->FullRegistres);
    Processa();
    EXPECT_EQ(f->DBGridRegistres->Model()->rowCount(), 0);
    EXPECT_FALSE(f->BotoF2->isEnabled());
    EXPECT_FALSE(f->BotoF4->isEnabled());
    EXPECT_FALSE(f->BotoFIN->isEnabled());
}

TEST_P(FinestraClients, BalancesComeFromTheAccountingDatabase)
{
    Client(1, "Contable");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    // Without an accounting database the page stays empty.
    f->PageControl->setCurrentWidget(f->FullComptabilitat);
    Processa();
    EXPECT_TRUE(f->DetallGrid->Cells(4, 1).isEmpty());
    EXPECT_TRUE(f->TotalsSaldos[3]->text().trimmed().isEmpty());
    // The page is left here so that entering it again, once the database exists, makes the window
    // look for it anew.
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();

    dal::Connection jx;
    ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(context.IPServidor, "JX", "2026", context.NumEmpresa(),
                                                            context.DiscEmpresesFireBird(), jx));
    QStringList columnes{U("S_NUMERO INTEGER NOT NULL PRIMARY KEY"), U("S_CONCEPTO VARCHAR(40)")};
    // Month 00 to 12, each with a D and an H column, gives 26 columns, from S_SUMA00_D to
    // S_SUMA12_H. The padding to two digits is part of the name.
    for (int m = 0; m <= 12; ++m)
        for (const char* dh : {"D", "H"})
            columnes << QStringLiteral("S_SUMA%1_%2 NUMERIC(15,2)").arg(m, 2, 10, QLatin1Char('0')).arg(U(dh));
    ASSERT_TRUE(jx.ExecSQL(U("CREATE TABLE JXINI (I_INI_EJER DATE)")));
    ASSERT_TRUE(jx.ExecSQL(U("CREATE TABLE JXSBC (") + columnes.join(u',') + u')'));
    // The tables are committed before the first insert because Firebird does not let a table be
    // used until the transaction that creates it is committed.
    ASSERT_TRUE(jx.Commit());
    ASSERT_TRUE(jx.ExecSQL(U("INSERT INTO JXINI (I_INI_EJER) VALUES (:d)"), {{"d", QDate(2025, 10, 1)}}));
    // The year starts in October, so month 10 is row 1 and month 11 row 2. With 100 on the D side
    // and then 250 on the H side, the running balance goes from 100 to 100 - 250 = -150.
    ASSERT_TRUE(jx.ExecSQL(U("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO, S_SUMA10_D, S_SUMA11_H) VALUES "
                             "(43000001, 'Cliente contable', 100, 250)")));
    ASSERT_TRUE(jx.Commit());
    jx.Close();
    f->PageControl->setCurrentWidget(f->FullComptabilitat);
    Processa();
    EXPECT_TRUE(f->NumeroNomSubcompte->text().contains(U("Cliente contable"))) << f->NumeroNomSubcompte->text().toStdString();
    EXPECT_TRUE(f->DetallGrid->Cells(0, 1).startsWith(U("Oct"), Qt::CaseInsensitive)) << f->DetallGrid->Cells(0, 1).toStdString();
    EXPECT_EQ(f->DetallGrid->Cells(4, 1), U("100,00"));
    EXPECT_EQ(f->DetallGrid->Cells(6, 2), U("-150,00"));
    // December has no movements, so its balance is left blank and the -150 carried from November
    // is not repeated.
    EXPECT_TRUE(f->DetallGrid->Cells(6, 3).isEmpty());
    EXPECT_EQ(f->TotalsSaldos[5]->text().trimmed(), U("-150,00"));
    EXPECT_EQ(f->TotalsSaldos[5]->palette().color(QPalette::WindowText), QColor(Qt::red));
    Captura(f.get(), U("clients-saldos"));
    // The window goes first, so that nothing it opened is still connected when the database is
    // deleted.
    f.reset();
    EXPECT_TRUE(context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, "JX", "2026", context.NumEmpresa(),
                                                               context.DiscEmpresesFireBird()));
}

// The desktop's opener gets http and https addresses only; a stand-in on PATH records them.
TEST_P(FinestraClients, OnlyWebAddressesOpenInTheBrowser)
{
    Client(1, "Web");
    QTemporaryDir dir;
    const QString registre = dir.filePath(U("obert.txt"));
    // Qt opens web addresses on a Linux desktop by running xdg-open, looked up on PATH. A script
    // of that name in the first directory of PATH is found before the real one.
    QFile script(dir.filePath(U("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(registre).toUtf8());
    // Closing writes the text out and is needed before running it: Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The directory goes in front and the old value stays behind it, so other programs are still
    // found. The old value is put back once the address has been recorded.
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    Edit(f.get(), "WEB")->setText(U("www.example.com"));
    f->PanellWebClick();
    Edit(f.get(), "WEB")->setText(U("file:///etc/passwd"));
    RespostesMissatges respostes({}, U("Aceptar"));
    f->PanellWebClick();
    EXPECT_EQ(respostes.Textos.size(), 1);
    // The opener runs detached: wait for its line (at most 10 s on a loaded machine).
    for (int i = 0; i < 500 && QFileInfo(registre).size() < 23; ++i)
        QTest::qWait(20);
    qputenv("PATH", path);
    QFile r(registre);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // The wait above ends at 23 bytes, the 22 characters of the address plus the line end.
    // Comparing the whole file also shows that the second click, on a file address, added no line.
    EXPECT_EQ(QString::fromUtf8(r.readAll()), U("http://www.example.com\n"));
}

TEST_P(FinestraClients, CustomerZeroAndTheRightsShapeTheBar)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (0, 'Contado')");
    Client(1, "Uno");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 0);
    EXPECT_EQ(f->Descrip->text().trimmed(), U("Contado"));
    f->RefrescaBotonsSegonsPosicio();
    // Customer 0 is special: its number cannot be edited, and it can be neither used for a new
    // customer nor deleted. The next customer gets the delete button back.
    EXPECT_FALSE(f->Codi->isEnabled());
    EXPECT_FALSE(f->BotoINS->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    f->BotoSEGUENT->click();
    Processa();
    EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("1"));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(f->GridMant->isVisible());

    // Without the summary's right the grid is hidden; without full access to the search by tax id
    // its button stays off.
    SetConsultaNivellAcces([](int codi) {
        // No right to the summary, read-only for the search by tax id, full access for the rest.
        // The read-only case matters: it is above none but still not enough for the search button.
        return codi == OperacioResumClient ? AcNingun : codi == OperacioBuscaNifClient ? AcLectura : AcTotal;
    });
    std::unique_ptr<TKDCLMF> g(Obre<TKDCLMF>(OperacioClients));
    Mostra(g.get(), 1);
    g->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(g->GridMant->isVisible());
    // A fresh window is opened with the number field focused, because the bar is worked out from
    // the position. The new one is built before reset destroys the old one.
    g.reset(Obre<TKDCLMF>(OperacioClients));
    g->Codi->setFocus();
    g->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(g->Boto2LinC->isEnabled());
    // Gives full access again for the last check, and leaves it so for the tests that follow, as
    // the function set here outlives the windows.
    SetConsultaNivellAcces([](int) { return AcTotal; });
    g.reset(Obre<TKDCLMF>(OperacioClients));
    g->Codi->setFocus();
    Processa();
    g->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(g->Boto2LinC->isEnabled());
}

TEST_P(FinestraClients, AnIbanFillsTheBicAndADuplicateTaxIdIsSaid)
{
    Client(1, "Uno");
    Client(2, "Dos");
    Executa("UPDATE KDCLI SET C_NIF='B12345674' WHERE C_NUMERO=1");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 2);
    tZ72Edit* iban = Edit(f.get(), "CCC_BCO");
    iban->setFocus();
    iban->setText(U("ES9121000418450200051332"));
    f->ActualitzaBICDesDeIBAN();
    EXPECT_EQ(Edit(f.get(), "BIC_BCO")->text().trimmed(), U("CAIXESBBXXX"));
    EXPECT_EQ(Edit(f.get(), "ENT_BCO")->text().trimmed(), U("CAIXABANK"));
    // Another country's IBAN changes nothing.
    Edit(f.get(), "BIC_BCO")->clear();
    // The BIC was emptied first. A value left from the Spanish account would otherwise hide
    // whether this one filled anything in.
    iban->setText(U("DE89370400440532013000"));
    f->ActualitzaBICDesDeIBAN();
    EXPECT_TRUE(Edit(f.get(), "BIC_BCO")->text().trimmed().isEmpty());

    Edit(f.get(), "NIF")->setText(U("B12345674"));
    RespostesMissatges respostes({}, U("Aceptar"));
    f->ComprovaNifRepetit(Edit(f.get(), "NIF")->text());
    ASSERT_EQ(respostes.Textos.size(), 1);
    // The message ends with the number of the customer that has the tax id. The space before the 1
    // keeps 11 or 21 from passing.
    EXPECT_TRUE(respostes.Textos.first().endsWith(U(" 1"))) << respostes.Textos.first().toStdString();
}

TEST_P(FinestraClients, AnInvalidTaxIdIsRefusedAndNothingIsSaved)
{
    Client(1, "Uno");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    // Typed as a user does after changing the name, and confirmed with the focus still in it.
    f->BotoINIClick();
    Processa();
    f->Descrip->setText(U("Uno cambiado"));
    tZ72Edit* nif = Edit(f.get(), "NIF");
    nif->setFocus();
    Processa();
    // The letter of a Spanish tax id comes from the number modulo 23: 12345678 leaves 14, which is
    // Z. The A typed here is wrong, and Z is what the question has to offer.
    nif->setText(U("12345678A"));
    // The check offers the right letter; the user declines it.
    QStringList preguntes;
    // The handler writes to a local list by reference, so it must be removed before the list goes
    // out of scope. Answering no keeps the wrong letter in the field.
    SetQuestionHandler([&preguntes](const QuestionRequest& r) {
        preguntes << r.text;
        return int(mrNo);
    });
    f->BotoFINClick();
    Processa();
    SetQuestionHandler(nullptr);
    ASSERT_FALSE(preguntes.isEmpty());
    EXPECT_TRUE(preguntes.first().contains(U("Z"))) << preguntes.first().toStdString();
    // The name was valid and had been changed too, but a refused tax id stops the whole save:
    // neither column may differ from before.
    EXPECT_TRUE(Valor("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=1").toString().trimmed().isEmpty());
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), U("Uno"));
    // Corrected, it is saved with the rest.
    nif->setText(U("12345678Z"));
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Valor("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), U("12345678Z"));
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), U("Uno cambiado"));
}

// Typed and left as a user does, a tax id another customer has is told once, naming that
// customer; the save is not stopped by it.
TEST_P(FinestraClients, ADuplicateTaxIdTypedIsToldOnceAndSaved)
{
    Client(1, "Uno");
    Client(2, "Dos");
    Executa("UPDATE KDCLI SET C_NIF='B12345674' WHERE C_NUMERO=1");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 2);
    f->BotoINIClick();
    Processa();
    RespostesMissatges respostes({}, U("Aceptar"));
    tZ72Edit* nif = Edit(f.get(), "NIF");
    nif->setFocus();
    Processa();
    // Real key strokes are used, and Tab to leave, so the field's own check on leaving runs. The
    // previous duplicate test calls that check directly.
    QTest::keyClicks(nif, U("B12345674"));
    QTest::keyClick(nif, Qt::Key_Tab);
    Processa();
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().endsWith(U(" 1"))) << respostes.Textos.first().toStdString();
    // Back into the field and out again: not told a second time.
    nif->setFocus();
    Processa();
    QTest::keyClick(nif, Qt::Key_Tab);
    Processa();
    // The count is still 1 after leaving the field unchanged a second time: the warning follows a
    // change of the value, not each exit.
    EXPECT_EQ(respostes.Textos.size(), 1);
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Valor("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=2").toString().trimmed(), U("B12345674"));
}

TEST_P(FinestraClients, ANewCustomerByReferenceTakesTheModelsSpecialPricesWhenAsked)
{
    Client(1, "Modelo");
    Executa("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_DTO) VALUES (10, 1, 5)");
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_PRECIO, Q_DTO) VALUES ('CAFE', 1, 1.5, 0)");
    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    f->BotoINSClick();
    Processa();
    ASSERT_EQ(f->Estat(), etAltaPerReferencia);
    f->Codi->setFocus();
    Processa();
    f->Codi->setText(U("5"));
    {
        RespostesMissatges respostes({U("Si")}, U("Aceptar"));
        // Return creates customer 5 from the one shown before, and the yes answers the question
        // about copying its special prices.
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        // Fails if the prepared yes was not used, which would mean that the question was never
        // asked.
        EXPECT_TRUE(respostes.Respostos()) << respostes.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=5").toString().trimmed(), U("Modelo"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=5").toInt(), 2);
    EXPECT_EQ(f->TipusPreusEspecials(), tePreuClient);
    // Answered no: the new customer has none.
    Mostra(f.get(), 1);
    // The window was showing customer 5 after the first copy, so customer 1 is shown again before
    // this to be the model once more.
    f->BotoINSClick();
    Processa();
    f->Codi->setFocus();
    Processa();
    f->Codi->setText(U("6"));
    {
        RespostesMissatges respostes({U("No")}, U("Aceptar"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=6").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_CLI=6").toInt(), 0);
}

// Company databases of earlier years beside the fixture's 2026, each with the customer and one of
// its document lines: the summary shows last year's billing, the movements page goes back a year
// at a time while an earlier year exists.
TEST_P(FinestraClients, HistoryGoesBackAYearAtATime)
{
    Client(1, "Historia");
    Executa("UPDATE KDCLI SET C_FAC_ANUA=1200, C_RIESGO=50 WHERE C_NUMERO=1");
    // The two version values of the current company are copied into the earlier years, so that
    // those databases carry the same data version as 2026.
    const QVariant versio = Valor("SELECT I_VERDAT FROM KDINI");
    const QVariant pas = Valor("SELECT I_VERPAS2 FROM KDINI");
    const auto creaAny = [&](const char* any, double facturacio) {
        // Removes a database of that year left by an earlier run before creating it again.
        context.EsborraBDEmpresa("KD", any, "0001");
        dal::Connection c;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules("KD", any, "0001", c)) << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Open());
        for (const char* nom : {"KDINI", "KDVEN", "KDSEC", "KDCLI", "KDART", "KDLIN"}) {
            // A negative index means the table is not known. It is checked before the cast to
            // size_t, which would turn it into a huge position.
            const int i = context.QuinaTaulaEs(QString::fromLatin1(nom));
            ASSERT_GE(i, 0) << nom;
            ASSERT_TRUE(context.CreaTaula(c, context.Taules.at(size_t(i)), te_edEstructura)) << nom;
        }
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI (I_VERDAT, I_VERPAS2) VALUES (:V, :P)", {{"V", versio}, {"P", pas}}));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_FAC_ANUA, C_BENEFI) VALUES (1, 'Historia', :f, 7)",
                              {{"f", facturacio}}));
        // The document number is the year itself, so the number read back from the grid tells
        // which database the row came from: 2025 or 2024.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_CLI,L_CANTIDAD,"
                              "L_P_UNIT,L_DTO,L_DTO_GEN) VALUES ('C3','A',:n,1,'X',:f,1,1,10,0,0)",
                              {{"n", QString::fromLatin1(any).toInt()}, {"f", QDate(QString::fromLatin1(any).toInt(), 5, 1)}}));
        c.Commit();
        c.Close();
    };
    creaAny("2025", 800);
    creaAny("2024", 500);
    // The company was opened before the earlier databases existed. It is closed and opened again
    // so that the context connects to the year before, which is checked next.
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
    ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());

    std::unique_ptr<TKDCLMF> f(Obre<TKDCLMF>(OperacioClients));
    Mostra(f.get(), 1);
    // Column 1 shows last year's billing, the 800 stored in the 2025 database, and column 2 this
    // year's 1200 from the open company.
    EXPECT_EQ(f->GridMant->Cells(1, 0), U("800,00"));
    EXPECT_EQ(f->GridMant->Cells(2, 0), U("1.200,00"));
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 0);
    EXPECT_FALSE(f->BotoAnyAnterior->isVisible());
    f->Boto2LinAClick();  // one year back
    Processa();
    EXPECT_EQ(f->AnysEnrera(), 1);
    ASSERT_EQ(f->GridMovim->Model()->rowCount(), 1);
    EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(2).toInt(), 2025);
    EXPECT_TRUE(f->BotoAnyAnterior->isVisible());
    EXPECT_TRUE(f->BotoAnyAnterior->isEnabled());  // 2024 exists
    EXPECT_FALSE(f->BotoF2->isEnabled());          // documents of past years are not opened
    f->BotoAnyAnteriorClick();
    Processa();
    EXPECT_EQ(f->AnysEnrera(), 2);
    ASSERT_EQ(f->GridMovim->Model()->rowCount(), 1);
    EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(2).toInt(), 2024);
    EXPECT_FALSE(f->BotoAnyAnterior->isEnabled());  // no 2023
    EXPECT_TRUE(f->BotoAnySeguent->isEnabled());
    // Two steps forward undo the two steps back, from 2 to 0. At 0 the current year is shown again
    // and both year buttons are hidden.
    f->BotoAnySeguentClick();
    f->BotoAnySeguentClick();
    Processa();
    EXPECT_EQ(f->AnysEnrera(), 0);
    EXPECT_FALSE(f->BotoAnyAnterior->isVisible());
    EXPECT_FALSE(f->BotoAnySeguent->isVisible());
    // The order matters: the window goes first, then the company is closed, and only then are the
    // earlier databases deleted, with nothing left using them.
    f.reset();
    context.TancaBDEmpresa();
    for (const char* any : {"2025", "2024"})
        context.EsborraBDEmpresa("KD", any, "0001");
}

// The special prices grid's own rules, as the grid asks them when a cell or a row is left.
TEST_P(FinestraClients, SpecialPriceCellsAndRowsFollowTheirKey)
{
    Client(1, "Uno");
    auto f = ObrePreus(1, "");
    f->BotoINIClick();
    tZ72StringGrid* g = f->Reixa;
    PosaFila(f.get(), 0, {U("A"), U("CAFE"), U("Café"), U("REF-9"), U("1,25"), U("10")});
    // A key other than A or S is refused with its message.
    {
        RespostesMissatges respostes({}, U("Aceptar"));
        QString clau = U("X");
        // With the last argument true the refusal is also shown in a message. The calls that pass
        // false expect only the result.
        EXPECT_FALSE(g->OnValidaCell(g, 0, 0, clau, true));
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    // Changing the key of a filled row empties the rest of the row.
    QString clau = U("s");
    // The text is passed by reference and the check may rewrite it, here "s" to "S". The other
    // cells described an article, so they cannot stay under a section key.
    EXPECT_TRUE(g->OnValidaCell(g, 0, 0, clau, false));
    EXPECT_EQ(clau, U("S"));
    for (int c = 1; c < 6; ++c)
        EXPECT_TRUE(g->Cells(c, 0).isEmpty()) << c;
    g->SetCells(0, 0, U("S"));
    QString seccio = U("10");
    EXPECT_TRUE(g->OnValidaCell(g, 1, 0, seccio, false));
    EXPECT_EQ(g->Cells(2, 0), U("Bebidas"));
    // An article typed by its supplier reference shows its code, description and reference; an
    // empty key becomes A.
    PosaFila(f.get(), 1, {});
    // The reference is found in lower case too. The typed text is replaced by the article's code,
    // and the remaining cells of the row are written by the check itself.
    QString codi = U("ref-9");
    EXPECT_TRUE(g->OnValidaCell(g, 1, 1, codi, false));
    EXPECT_EQ(codi, U("CAFE"));
    EXPECT_EQ(g->Cells(0, 1), U("A"));
    EXPECT_EQ(g->Cells(2, 1), U("Café"));
    EXPECT_EQ(g->Cells(3, 1), U("REF-9"));
    QString desconegut = U("NADA");
    EXPECT_FALSE(g->OnValidaCell(g, 1, 1, desconegut, false));
    // Rows: "A" and "S" of one number both pass; the same key and code twice is refused with the
    // caller's message.
    PosaFila(f.get(), 1, {U("A"), U("10"), {}, {}, {}, {}});
    EXPECT_TRUE(g->OnValidaLinea(g, 1, false));
    PosaFila(f.get(), 2, {U("A"), U("10"), {}, {}, {}, {}});
    RespostesMissatges respostes({}, U("Aceptar"));
    EXPECT_FALSE(g->OnValidaLinea(g, 2, true));
    ASSERT_EQ(respostes.Textos.size(), 1);
    // After the refusal the cursor is back in the key column, where the correction starts.
    EXPECT_EQ(g->Col(), 0);
    // Section rows take no price and no reference; article rows of a customer take no reference.
    EXPECT_FALSE(g->ObtePropietatsCelda(4, 0).Editable);
    // Row 0 has key S and row 1 key A, so the same price column is closed in one and open in the
    // other.
    EXPECT_TRUE(g->ObtePropietatsCelda(4, 1).Editable);
    EXPECT_FALSE(g->ObtePropietatsCelda(3, 1).Editable);
    // The description is filled in from the article when its code is accepted, so it is never
    // typed.
    EXPECT_FALSE(g->ObtePropietatsCelda(2, 1).Editable);
}

}  // namespace

// A TEST_P body runs only through an instantiation of its class, which this line gives for the
// engines. A new TEST_P of the same class needs nothing more here.
EMPRESA_PROVA_MOTORS(FinestraClients);
