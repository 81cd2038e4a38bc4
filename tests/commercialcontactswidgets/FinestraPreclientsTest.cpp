// The pre-customers window on a company of each engine: the first pre-customer fixes where their
// numbers start (a number below refused, a failed store told), a pre-customer becomes a customer
// in one transaction (or nothing changes when no customer number is left), a refused delete says
// why, the information panel, the agent's locks, the IBAN filling the bank, the history pages
// of this year and the two before, the contact's detail under the contacts grid and the pages'
// filters kept per user, and the sales list the detail page opens.
#include "EmpresaProva.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Llistes.Preclients.KDVEMP.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentPCL.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using empresaprova::EmpresaProva;


namespace {

// Each test starts from the company prepared by SetUp, opens the window with Obre, drives it
// through Codi or the button handlers, and then compares the window with what Valor reads from the
// database.
class FinestraPreclients : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The base SetUp may skip the test or fail fatally; going on would run SQL on a company
        // that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // The document lines the tests insert carry article X in L_CODIGO, so the article is
        // created once for all of them.
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X', 'Art')");
        // I_NPRECLI=0 stands for a range not yet fixed. Tests that need a fixed one store 20000
        // themselves and refresh the context afterwards.
        Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=0, I_MULTIALM='N'");
        context.EstableixEmpresaActual("2026", "0001");
        // KDINI was changed directly by SQL, so the context is told to reread its values once the
        // update is done.
        context.RefrescaValorsTaulaINI();
    }

    // Returns the window already active and with its tables opened. The caller owns it, and it is
    // destroyed at the end of the caller's scope, which lets a test open a fresh window for each
    // case.
    std::unique_ptr<TKDPCMF> Obre()
    {
        auto f = std::make_unique<TKDPCMF>(nullptr, OperacioPreclients, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1280, 760);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        // sendEvent handles the event before returning, so it may live on the stack, and the
        // tables are open when the caller goes on.
        QCoreApplication::sendEvent(f.get(), &obra);
        Processa();
        return f;
    }
    // Types a number (or nothing) in the code and presses Return.
    static void Codi(TKDPCMF* f, const QString& parNumero)
    {
        // The text is replaced whole, so an earlier number never mixes with the new one. An empty
        // text asks the window for the next number.
        f->Codi->setFocus();
        f->Codi->setText(parNumero);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }
    // findChild gives null when no tZ72Edit has that object name, and the callers use the result
    // at once, so the name must match the window's exactly.
    static tZ72Edit* Edit(QWidget* f, const char* nom) { return f->findChild<tZ72Edit*>(QString::fromLatin1(nom)); }
    // The picture goes to the directory named in the environment variable, or to the temporary
    // directory when it is not set. The result of the save is not checked, so a picture that
    // cannot be written does not fail the test.
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
    // Reads the stored value, not the context's copy, so it shows what the window really wrote.
    int NPrecli() { return Valor("SELECT I_NPRECLI FROM KDINI").toInt(); }
};

TEST_P(FinestraPreclients, TheFirstPreCustomerFixesTheRange)
{
    struct Cas {
        int client;          // highest customer, 0 for none
        const char* typed;   // the number typed ("" for none)
        int esperat;         // number created, 0 for none
        int nprecli;         // I_NPRECLI afterwards
        const char* missatge;  // part of the message shown, "" for none
    };
    // With no customers the range starts at 10000. Highest customer 12345 gives the next multiple
    // of ten thousand, 20000. For 95000 that multiple would be 100000, and 95001 is expected
    // instead. With the start at 20000, a typed 15000 is refused and a typed 25000 is taken as it
    // is.
    const Cas casos[] = {
        {0, "", 10000, 10000, ""},
        {12345, "", 20000, 20000, ""},
        {95000, "", 95001, 95001, ""},
        {12345, "15000", 0, 0, "20000"},
        {12345, "25000", 25000, 25000, ""},
    };
    for (const Cas& cas : casos) {
        // Pre-customers, customers and the stored start are all reset, because what one case
        // leaves behind would decide the number of the next.
        Executa("DELETE FROM KDPCL");
        Executa("DELETE FROM KDCLI");
        Executa("UPDATE KDINI SET I_NPRECLI=0");
        if (cas.client)
            Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, 'C')", {{"n", cas.client}});
        auto f = Obre();
        // The answers must be in place before Return is pressed, as the messages appear while the
        // code is being processed. The texts shown are kept in Textos for the checks below.
        RespostesMissatges respostes({U("Si")}, U("Aceptar"));
        Codi(f.get(), U(cas.typed));
        // An expected number of 0 means that no row may exist, so the number itself is compared
        // only in the other cases.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), cas.esperat ? 1 : 0) << cas.typed;
        if (cas.esperat) {
            EXPECT_EQ(Valor("SELECT C_NUMERO FROM KDPCL").toInt(), cas.esperat) << cas.client;
        }
        EXPECT_EQ(NPrecli(), cas.nprecli) << cas.client << " " << cas.typed;
        // The messages are joined because the expected words may be in any of them; an empty text
        // means nothing is checked.
        if (*cas.missatge) {
            EXPECT_TRUE(respostes.Textos.join(u'|').contains(U(cas.missatge))) << respostes.Textos.join(u'|').toStdString();
        }
    }
    // With the range fixed the next pre-customer follows the last one.
    auto f = Obre();
    // The last case left pre-customer 25000 and the range starting there, so an empty code must
    // now give 25001.
    Codi(f.get(), QString());
    EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("25001"));
}

TEST_P(FinestraPreclients, AFailedStoreOfTheFirstNumberIsToldAndNothingCreated)
{
    // Without its row in KDINI there is nowhere to store the start of the range, which makes the
    // store fail on both engines.
    Executa("DELETE FROM KDINI");
    auto f = Obre();
    RespostesMissatges respostes({}, U("Aceptar"));
    Codi(f.get(), QString());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 0);
    // Asserted rather than expected, because first() below needs a message in the list.
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(U("primer número de pre-cliente"))) << respostes.Textos.first().toStdString();
}

TEST_P(FinestraPreclients, APreCustomerBecomesACustomerOrNothingChanges)
{
    // The range starts at 20000, so the customer number given by the conversion has to be below
    // it.
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NIF) VALUES (20000, 'Futuro SL', 'B12345678')");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20001, 'Otro')");
    // This quotation line serves twice: it is the last quotation in the information panel, and it
    // must pass to the new customer when the pre-customer is converted.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_PCL,L_CANTIDAD,L_P_UNIT,L_DTO,"
            "L_DTO_GEN) VALUES ('C0','A',7,1,'X',:f,20000,1,10,0,0)",
            {{"f", QDate(2026, 2, 3)}});
    auto f = Obre();
    Codi(f.get(), U("20000"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->GridMant->Cells(1, 1), U("03/02/2026")) << "the last quotation";
    EXPECT_EQ(f->UltimPressupostNumero(), 7);
    // The buttons are recomputed for the current position before their state is read.
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    // Declared outside the block because the second half builds the full range from the number
    // obtained here.
    int client = -1;
    {
        // The inner block ends these answers before the second conversion creates its own, so each
        // list of messages starts empty.
        RespostesMissatges respostes({U("Si")}, U("Aceptar"));
        // Gives the new customer's number, or -1 when nothing was converted.
        client = f->ConverteixEnClient(true);
        Processa();
        ASSERT_GT(client, 0);
        EXPECT_LT(client, 20000);
        EXPECT_TRUE(respostes.Textos.last().contains(QString::number(client))) << respostes.Textos.join(u'|').toStdString();
        EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:n", {{"n", client}}).toString().trimmed(), U("Futuro SL"));
        // The conversion has to move the documents too: the line inserted with only L_NUM_PCL now
        // carries the customer's number.
        EXPECT_EQ(Valor("SELECT L_NUM_CLI FROM KDLIN WHERE L_NUM_DOC=7").toInt(), client);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL WHERE C_NUMERO=20000").toInt(), 0);
        EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), U("20001")) << "the next pre-customer is shown";
    }
    // No customer number left below the range: error 31596, nothing changes.
    Executa("UPDATE KDINI SET I_NPRECLI=:n", {{"n", client + 2}});
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, 'B')", {{"n", client + 1}});
    Executa("DELETE FROM KDCLI WHERE C_NUMERO<:n AND C_NUMERO<>:c AND C_NUMERO>0", {{"n", client}, {"c", client}});
    // The start of the range was changed by SQL, so the context must reread it before the
    // conversion is tried again.
    context.RefrescaValorsTaulaINI();
    // Counted after the rows above were arranged, so that any customer left by the refused
    // conversion would show as a difference.
    const int clients = Valor("SELECT COUNT(*) FROM KDCLI").toInt();
    RespostesMissatges respostes({U("Si")}, U("Aceptar"));
    // The window still shows 20001, the pre-customer it moved to after the first conversion, and
    // that is the one refused here.
    EXPECT_EQ(f->ConverteixEnClient(true), -1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL WHERE C_NUMERO=20001").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI").toInt(), clients);
    // Two messages are expected, the confirmation and then the refusal; the assertion also
    // protects the call to last().
    ASSERT_EQ(respostes.Textos.size(), 2);
    EXPECT_TRUE(respostes.Titols.last() == f->windowTitle());
    Captura(f.get(), U("preclientes"));
}

// FIN with the focus on a tax id the window asks about saves the pre-customer once the question
// is answered: the first FIN, not a second one.
// FIN with the focus on a wrong tax id the window asks about saves the pre-customer once the
// question is answered, the first FIN: with the correction the user took, or as typed when the
// user keeps it.
TEST_P(FinestraPreclients, TheFirstFinAfterTheTaxIdQuestionSaves)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    context.RefrescaValorsTaulaINI();
    // The questions of the tax id check show as the program shows them.
    InstallaMissatgesFramework();
    // The handlers are set for the whole process. The guard clears them on every way out,
    // including the early return of a failed ASSERT, so they do not reach later tests.
    const auto treu = qScopeGuard([] {
        SetQuestionHandler(nullptr);
        SetInformationHandler(nullptr);
        SetWarningHandler(nullptr);
    });
    struct Cas {
        const char* resposta;  // to "correct it?"
        const char* nif;       // stored
    } casos[] = {{"Si", "12345678Z"}, {"No", "12345678A"}};
    // The pre-customer saved by the first case stays, so the second window receives another
    // number. That is why the number is read from the window and not written in the test.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.resposta);
        auto f = Obre();
        Codi(f.get(), QString());
        // An empty code starts a new pre-customer, so the window must be adding and not showing an
        // existing row.
        ASSERT_EQ(f->Estat(), etAlta);
        const QString numero = f->Codi->TextSenseFormat().trimmed();
        f->Descrip->setFocus();
        f->Descrip->setText(U("Futuro SL"));
        tZ72Edit* nif = Edit(f.get(), "NIF");
        nif->setFocus();
        Processa();
        // 12345678 divided by 23 leaves 14, the place of Z in the table of control letters, so A
        // is wrong. The focus stays in the field, which leaves its check pending when FIN is
        // pressed.
        QTest::keyClicks(nif, U("12345678A"));  // its letter is Z: the window asks
        RespostesMissatges respostes({}, U(c.resposta));
        f->BotoFIN->click();
        Processa();
        // Just one message: saving must not ask again about a tax id the user has already decided
        // on.
        EXPECT_EQ(respostes.Textos.size(), 1) << respostes.Textos.join(u'|').toStdString();
        // Back to showing after a single click, which is how the window ends a completed save.
        EXPECT_EQ(f->Estat(), etMostra);
        EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDPCL WHERE C_NUMERO=:n", {{"n", numero}}).toString().trimmed(),
                  U("Futuro SL"));
        EXPECT_EQ(Valor("SELECT C_NIF FROM KDPCL WHERE C_NUMERO=:n", {{"n", numero}}).toString().trimmed(), U(c.nif));
    }
}

TEST_P(FinestraPreclients, ARefusedDeleteSaysWhy)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Con tarea')");
    // The contact points to the pre-customer through X_NUM_PCL, and this reference is what makes
    // the delete fail.
    Executa("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PCL, X_FECHA_I, X_USUARIO, X_TAREA, X_STATUS) "
            "VALUES (1, 'L', 20000, :f, 'X', 'A', 'P')",
            {{"f", QDate(2026, 5, 4)}});
    auto f = Obre();
    Codi(f.get(), U("20000"));
    EXPECT_EQ(f->GridMant->Cells(1, 0), U("04/05/2026")) << "the last contact";
    RespostesMissatges respostes({U("Si")}, U("Aceptar"));
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 1);
    // The first message is the confirmation answered with "Si", the second the refusal, which has
    // to name the contacts.
    ASSERT_EQ(respostes.Textos.size(), 2) << respostes.Textos.join(u'|').toStdString();
    EXPECT_TRUE(respostes.Textos.last().contains(U("contactos"))) << respostes.Textos.last().toStdString();
}

// A deletion the engine refuses for a reason other than a reference is told as well, in the
// engine's words, and the pre-customer stays.
TEST_P(FinestraPreclients, ADeleteRefusedForAnyOtherReasonIsToldToo)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Protegido')");
    // Each engine raises the error in its own syntax. Firebird needs the named exception before
    // the trigger that uses it. Both carry the same text, so one check at the end serves for the
    // two.
    if (EsFirebird()) {
        Executa("CREATE EXCEPTION E_PCL_PROTEGIDO 'Pre-cliente protegido'");
        Executa("CREATE TRIGGER T_PCL_PROTEGIDO FOR KDPCL BEFORE DELETE AS BEGIN EXCEPTION E_PCL_PROTEGIDO; END");
    } else {
        Executa("CREATE TRIGGER T_PCL_PROTEGIDO BEFORE DELETE ON KDPCL FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pre-cliente protegido'");
    }
    auto f = Obre();
    Codi(f.get(), U("20000"));
    ASSERT_EQ(f->Estat(), etMostra);
    RespostesMissatges respostes({U("Si")}, U("Aceptar"));
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPCL").toInt(), 1);
    // The confirmation comes first and the engine's refusal second, the same sequence as for a
    // delete stopped by a reference.
    ASSERT_EQ(respostes.Textos.size(), 2) << respostes.Textos.join(u'|').toStdString();
    EXPECT_TRUE(respostes.Textos.last().contains(U("Pre-cliente protegido"))) << respostes.Textos.last().toStdString();
}

TEST_P(FinestraPreclients, TheAgentLocksAndTheIBANFillsTheBank)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    Executa("INSERT INTO KDVEN (V_NUMERO, V_SER_FAC, V_RUTA_ENV) VALUES (7, 'B', 3)");
    // The row gives only the agent, with no series or route of its own, so the B and the 3 shown
    // below can only come from agent 7.
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (20000, 'Con vendedor', 7)");
    context.RefrescaValorsTaulaINI();
    auto f = Obre();
    Codi(f.get(), U("20000"));
    EXPECT_EQ(Edit(f.get(), "SER_FAC")->text().trimmed(), U("B"));
    EXPECT_EQ(Edit(f.get(), "Ruta")->TextSenseFormat().trimmed(), U("3"));
    EXPECT_TRUE(f->SerieForcadaPerVenedor());
    // A series imposed by the agent is not for the user to edit, so its field is disabled.
    EXPECT_FALSE(Edit(f.get(), "SER_FAC")->isEnabled());
    // A Spanish IBAN with no BIC: BIC and bank names come from the bank code.
    Edit(f.get(), "CCC_BCO")->setText(U("ES9121000418450200051332"));
    // The window is put in modification before the bank is completed, since the fields are filled
    // as part of an edit.
    f->SetEstat(etModificant);
    // Characters 5 to 8 of this IBAN are 2100, the bank code from which CAIXESBBXXX is found.
    f->CompletaBICDeIBAN();
    EXPECT_EQ(Edit(f.get(), "BIC_BCO")->text().trimmed(), U("CAIXESBBXXX"));
    EXPECT_FALSE(Edit(f.get(), "ENT_BCO")->text().trimmed().isEmpty());
    // A foreign IBAN leaves them alone.
    Edit(f.get(), "BIC_BCO")->setText(QString());
    // The BIC was emptied just before, so a value left from the Spanish IBAN cannot be mistaken
    // for one filled in now.
    Edit(f.get(), "CCC_BCO")->setText(U("DE89370400440532013000"));
    f->CompletaBICDeIBAN();
    EXPECT_TRUE(Edit(f.get(), "BIC_BCO")->text().trimmed().isEmpty());
    // Holidays with a start and no end: the window stays, the focus on the end date.
    Edit(f.get(), "BIC_BCO")->setText(U("CAIXESBBXXX"));
    // Only the start date is given; the end stays empty, and this is the case the validation must
    // stop.
    Edit(f.get(), "FINIVAC")->setText(U("01/08/2026"));
    RespostesMissatges respostes({}, U("Aceptar"));
    EXPECT_FALSE(f->ValidaDatesVacances());
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one at that moment.
    EXPECT_EQ(f->focusWidget(), Edit(f.get(), "FFINVAC"));
}

TEST_P(FinestraPreclients, HistoryPagesShowOneYearAtATime)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Historia')");
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_PCL,L_CANTIDAD,L_P_UNIT,L_DTO,"
            "L_DTO_GEN) VALUES ('C0','A',123,1,'X',:f,20000,2,10,0,0)",
            {{"f", QDate(2026, 2, 3)}});
    // These two values are copied into the KDINI of the past years, so that their companies carry
    // the same ones as the current company.
    const QVariant versio = Valor("SELECT I_VERDAT FROM KDINI");
    const QVariant pas = Valor("SELECT I_VERPAS2 FROM KDINI");
    // Builds a past year with only the tables the history needs and one document line and one
    // contact in it. The lambda returns nothing because the ASSERT macros need a void function.
    const auto creaAny = [&](const char* any) {
        // Removes a company that an interrupted run may have left under the same year, before
        // creating it again.
        context.EsborraBDEmpresa("KD", any, "0001");
        dal::Connection c;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules("KD", any, "0001", c)) << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Open());
        for (const char* nom : {"KDINI", "KDVEN", "KDSEC", "KDCLI", "KDPCL", "KDART", "KDLIN", "KDCRM"}) {
            const int i = context.QuinaTaulaEs(QString::fromLatin1(nom));
            // A negative index turned into size_t would become a huge one, so an unknown table
            // stops here.
            ASSERT_GE(i, 0) << nom;
            ASSERT_TRUE(context.CreaTaula(c, context.Taules.at(size_t(i)), te_edEstructura)) << nom;
        }
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI (I_VERDAT, I_VERPAS2) VALUES (:V, :P)", {{"V", versio}, {"P", pas}}));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Historia')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X', 'Art')"));
        const int a = QString::fromLatin1(any).toInt();
        // Document 12345 for 2025 and 123456 for 2024: the number tells which year is on screen,
        // and the two lengths match the two formats checked later.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_PCL,L_CANTIDAD,"
                              "L_P_UNIT,L_DTO,L_DTO_GEN) VALUES ('C3','A',:n,1,'X',:f,20000,1,10,0,0)",
                              {{"n", a == 2025 ? 12345 : 123456}, {"f", QDate(a, 5, 1)}}));
        // The contact's number is the year itself, so the contacts page can be checked by reading
        // its first column.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PCL, X_FECHA_I, X_USUARIO, X_TAREA, X_STATUS) "
                              "VALUES (:n, 'L', 20000, :f, 'X', 'A', 'P')",
                              {{"n", a}, {"f", QDate(a, 5, 1)}}));
        // The rows must be committed before closing, as the window reads them later through
        // another connection.
        c.Commit();
        c.Close();
    };
    creaAny("2025");
    creaAny("2024");
    // The company is closed and opened again now that 2025 exists, so that the context connects to
    // the previous year; the assertion on ConnexioEmpresaAnterior confirms it.
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
    ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    context.RefrescaValorsTaulaINI();
    {
        auto f = Obre();
        Codi(f.get(), U("20000"));
        f->PageControl->setCurrentWidget(f->FullMoviments);
        Processa();
        ASSERT_EQ(f->GridMovim->Model()->rowCount(), 1);
        QString text;
        // The column's calculation is called directly with the values of a row. For channel C0 the
        // number is padded to seven characters, four spaces and 123.
        f->GridMovim->OnCalculaCamps(f->GridMovim, 12, {U("C0"), U("A"), 123, 0}, text);
        EXPECT_EQ(text, U("    123")) << "a quotation's number";
        EXPECT_FALSE(f->BotoAnyAnterior->isVisible());
        // Year by year: the button, then "-" and "+", on both pages alike.
        f->Boto2LinAClick();
        Processa();
        EXPECT_EQ(f->AnysEnrera(), 1);
        ASSERT_EQ(f->GridMovim->Model()->rowCount(), 1);
        EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(2).toInt(), 12345);
        f->GridMovim->OnCalculaCamps(f->GridMovim, 12, {U("C3"), U("A"), 12345, 0}, text);
        EXPECT_EQ(text, U("A/12345"));
        // With five digits a slash separates series and number, A/12345. With six the slash gives
        // way, A123456, and both stay seven characters wide.
        f->GridMovim->OnCalculaCamps(f->GridMovim, 12, {U("C3"), U("A"), 123456, 0}, text);
        EXPECT_EQ(text, U("A123456"));
        EXPECT_TRUE(f->BotoAnyAnterior->isVisible());
        EXPECT_TRUE(f->BotoAnyAnterior->isEnabled());  // 2024 exists
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(f->BotoF2->isEnabled()) << "documents of past years are not opened";
        f->BotoAnyAnteriorClick();
        Processa();
        EXPECT_EQ(f->AnysEnrera(), 2);
        EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(2).toInt(), 123456);
        EXPECT_FALSE(f->BotoAnyAnterior->isEnabled());  // no 2023
        f->PageControl->setCurrentWidget(f->FullContactesCRM);
        Processa();
        EXPECT_EQ(f->AnysEnrera(), 0) << "a new page starts at this year";
        // Only 2025 and 2024 have contacts, so the empty grid shows that the page is really on
        // 2026.
        EXPECT_EQ(f->GridContactesCRM->Model()->rowCount(), 0);
        // The first click goes to 2025 and the second to 2024, the same path as on the detail
        // page.
        f->Boto2LinAClick();
        f->BotoAnyAnteriorClick();
        Processa();
        ASSERT_EQ(f->GridContactesCRM->Model()->rowCount(), 1);
        EXPECT_EQ(f->GridContactesCRM->ObteValorDBFilaActiva(0).toInt(), 2024);
        f->BotoAnySeguentClick();
        Processa();
        EXPECT_EQ(f->AnysEnrera(), 1);
        EXPECT_TRUE(f->BotoAnyAnterior->isEnabled()) << "the year left behind is there";
        EXPECT_EQ(f->GridContactesCRM->ObteValorDBFilaActiva(0).toInt(), 2025);
        Captura(f.get(), U("preclientes-contactos"));
    }
    // The block above has already destroyed the window. The company is closed before the past
    // years are deleted, because its connection to the previous year is one of them.
    context.TancaBDEmpresa();
    for (const char* any : {"2025", "2024"})
        context.EsborraBDEmpresa("KD", any, "0001");
}

TEST_P(FinestraPreclients, TheContactsDetailAndTheUsersFiltersOfTheHistoryPages)
{
    Executa("UPDATE KDINI SET I_NPRECLI=20000");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Con historia')");
    // Contact 2 is from April and contact 1 from March, so "Visita" comes first in the grid.
    for (const auto& [n, asumpte, detall, mes] : {std::tuple{1, "Llamada", "Pedir catalogo", 3}, std::tuple{2, "Visita", "Llevar muestras", 4}})
        Executa("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PCL, X_FECHA_I, X_USUARIO, X_TAREA, X_STATUS, X_ASUNTO, X_DETALLE) "
                "VALUES (:n, 'L', 20000, :f, 'X', 'A', 'P', :a, :d)",
                {{"n", n}, {"f", QDate(2026, mes, 1)}, {"a", U(asumpte)}, {"d", U(detall)}});
    // Quantities 1 and 5 fall on either side of the saved filter L_CANTIDAD >= 2, which leaves
    // only document 2.
    for (const auto& [n, quantitat] : {std::pair{1, 1}, std::pair{2, 5}})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_NUM_PCL,L_CANTIDAD,L_P_UNIT,L_DTO,"
                "L_DTO_GEN) VALUES ('C0','A',:n,1,'X',:f,20000,:q,10,0,0)",
                {{"n", n}, {"f", QDate(2026, 2, n)}, {"q", quantitat}});
    context.RefrescaValorsTaulaINI();
    // The user's saved filters: a good one for the detail page; a statement someone wrote for the
    // contacts page is never applied.
    const QString usuari = GLOB().LUsuari();
    // The filters are saved before the window opens, because each page reads its own when it is
    // first shown.
    GravaFiltreReixaUsuari(U("IDDLG_KDPCMF_LIN"), usuari, U("L_CANTIDAD >= 2"), &context);
    GravaFiltreReixaUsuari(U("IDDLG_KDPCMF_CRM"), usuari, U("1=1; DELETE FROM KDCRM"), &context);

    auto f = Obre();
    Codi(f.get(), U("20000"));
    ASSERT_EQ(f->Estat(), etMostra);
    f->PageControl->setCurrentWidget(f->FullContactesCRM);
    Processa();
    // Both contacts are still there, so the DELETE inside the saved text was not executed.
    ASSERT_EQ(f->GridContactesCRM->Model()->rowCount(), 2);
    EXPECT_TRUE(f->FiltreCRM().isEmpty());
    EXPECT_FALSE(f->ImatgeFiltratContactes->isVisible()) << "no filter, no filter picture";
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->Boto2LinB->isVisible());
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    EXPECT_TRUE(f->BotoConfig->isEnabled());

    // The detail frame under the grid follows the focused contact (the latest first).
    EXPECT_FALSE(f->FrameDetalle->isVisible());
    f->Boto2LinBClick();
    Processa();
    ASSERT_TRUE(f->FrameDetalle->isVisible());
    // The grid has to shrink to make room: its lower edge stays above the frame and does not run
    // under it.
    EXPECT_LT(f->GridContactesCRM->geometry().bottom(), f->FrameDetalle->geometry().top());
    EXPECT_EQ(f->FrameDetalle->Detalle_Detalle->toPlainText(), U("Llevar muestras"));
    // Rows count from 0, so row 1 is the older contact, the one from March.
    f->GridContactesCRM->SetFilaActiva(1);
    Processa();
    EXPECT_EQ(f->FrameDetalle->Detalle_Detalle->toPlainText(), U("Pedir catalogo"));
    Captura(f.get(), U("preclientes-detalle-contacto"));

    // A filter over the tasks table; the picture switches it off and on; a refused one changes nothing.
    QString error;
    ASSERT_TRUE(f->AplicaFiltreCRM(U("X_ASUNTO='Visita'"), &error)) << error.toStdString();
    Processa();
    EXPECT_EQ(f->GridContactesCRM->Model()->rowCount(), 1);
    EXPECT_TRUE(f->ImatgeFiltratContactes->isVisible());
    EXPECT_TRUE(f->ImatgeFiltratContactes->isChecked());
    // Filtering changed the focused row, and the detail must follow it without a click on the
    // grid.
    EXPECT_EQ(f->FrameDetalle->Detalle_Detalle->toPlainText(), U("Llevar muestras"));
    // Switches the filter off but keeps its expression, so the same picture can bring it back.
    f->ImatgeFiltratContactesClick();
    Processa();
    EXPECT_EQ(f->GridContactesCRM->Model()->rowCount(), 2);
    EXPECT_FALSE(f->ImatgeFiltratContactes->isChecked());
    // The parenthesis closed halfway would change the meaning of the condition around the filter.
    // It is refused with a reason in error, and the previous expression stays stored.
    EXPECT_FALSE(f->AplicaFiltreCRM(U("X_ASUNTO='Visita') OR (1=1"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(f->FiltreCRM(), U("X_ASUNTO='Visita'"));
    f->Boto2LinBClick();
    Processa();
    EXPECT_FALSE(f->FrameDetalle->isVisible());

    // The detail page reads the user's saved filter on first showing.
    f->PageControl->setCurrentWidget(f->FullMoviments);
    Processa();
    EXPECT_EQ(f->FiltreMoviments(), U("L_CANTIDAD >= 2"));
    ASSERT_EQ(f->GridMovim->Model()->rowCount(), 1);
    EXPECT_EQ(f->GridMovim->ObteValorDBFilaActiva(2).toInt(), 2);
    EXPECT_TRUE(f->ImatgeFiltratMoviments->isVisible());
    EXPECT_TRUE(f->ImatgeFiltratMoviments->isChecked());
    f->ImatgeFiltratMovimentsClick();
    Processa();
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 2);
    // A saved filter changed afterwards is not read again for the same user.
    GravaFiltreReixaUsuari(U("IDDLG_KDPCMF_LIN"), usuari, U("L_CANTIDAD >= 9"), &context);
    // Switches the filter back on. Had the new text been read, quantity 5 would fail the >= 9 and
    // no row would remain; the one row shows that >= 2 is still in use.
    f->ImatgeFiltratMovimentsClick();
    Processa();
    EXPECT_EQ(f->GridMovim->Model()->rowCount(), 1);
}

// The sales list the detail page opens asks the period of the pre-customer's lines and starts with
// "only totals" unticked, so that it prints the lines; the page's filter and year go with it.
TEST_P(FinestraPreclients, TheSalesListStartsOnThePreCustomersLinesNotOnlyTheirTotal)
{
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (20000, 'Pre')");
    // The two dates are the first and last of the pre-customer's lines, and the list must propose
    // exactly them as its period.
    for (const auto& [numero, data] : {std::pair{1, QDate(2026, 3, 10)}, std::pair{2, QDate(2026, 5, 20)}})
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_NUM_PCL, L_CANTIDAD, L_ST_STOCK) "
                "VALUES ('C0', 'A', :n, 1, :d, 'X', 20000, 2, 0)",
                {{"n", numero}, {"d", data}});
    TKDVEMPF definicio;
    // The questions are built without opening a window, from the same options the detail page
    // hands over: pre-customer, name, filter and years back.
    const tZ72LisrDefArrayObjecteFormulari preguntes =
        definicio.DefineixPreguntes(&context, OpcionsVendesPreclient(20000, U("Pre"), U("L_CANTIDAD > 1"), 0, false));
    // Indexed by name so the checks do not depend on the order of the questions; those without a
    // name are left out.
    QMap<QString, tZ72DialegDefObjecteFormulari> perNom;
    for (const tZ72DialegDefObjecteFormulari& q : preguntes)
        if (!q.Name.isEmpty())
            perNom.insert(q.Name, q);
    // operator[] on the map would quietly give a default question for a missing name, so its
    // presence is asserted first.
    ASSERT_TRUE(perNom.contains(U("Solo_Totales")));
    EXPECT_FALSE(perNom[U("Solo_Totales")].CheckBoxValorPredefinitNoChecked);
    EXPECT_EQ(perNom[U("Fecha_Inicial")].ValorPredefinit.toString(), U("10/03/26"));
    EXPECT_EQ(perNom[U("Fecha_Final")].ValorPredefinit.toString(), U("20/05/26"));
    EXPECT_EQ(perNom[U("Numero_Precliente")].ValorPredefinit.toInt(), 20000);
    EXPECT_EQ(perNom[U("Expresion_Filtro")].ValorPredefinit.toString(), U("L_CANTIDAD > 1"));
    EXPECT_EQ(perNom[U("NumeroAnysEnrrera")].ValorPredefinit.toInt(), 0);
}

}  // namespace

// Gives the parameterised tests their engines; without it they would have no parameter to run
// with.
EMPRESA_PROVA_MOTORS(FinestraPreclients);
