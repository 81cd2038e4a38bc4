// The import window on the document window, on every engine: Ctrl with a delivery-note number
// imports it at once into an invoice and the origin gives its lines; the window shown lists a
// customer's delivery notes, the user selects one and confirms; dropping the document gives the
// lines back; and lines a killed process left are given back when the document window opens.
#include "EmpresaProva.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL5.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;
using namespace kdvecl;

namespace {

// The document window with its ways out replaced: messages and errors are recorded instead of
// shown, and the other windows it would open do nothing. A test can therefore run through without
// anyone answering.
class FinestraImport : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    void Avisa(int id, const QStringList& args) override
    {
        Missatges << id;
        Arguments << args;
    }
    // An OK/Cancel question shows the real message box when a test answers it by its buttons.
    bool Confirma(int id, const QStringList& args, tBotonsPregunta botons, int titol) override
    {
        // Recorded before the choice below, so the lists hold the question whether it is really
        // shown or answered here.
        Missatges << id;
        Titols << titol;
        // Other kinds of question still get true at once, so a test that turns this on has just
        // the OK/Cancel boxes to answer.
        if (PreguntaReal && botons == tBotonsPregunta::AcceptarCancellar)
            return TKDVECL::Confirma(id, args, botons, titol);
        return true;
    }
    bool PreguntaReal = false;
    void ObreCobramentsFactura(const QString&, int, const QDate&, int) override {}
    void ObreFitxaParticipant(int, int) override {}
    void ObreCercaArticle() override {}
    qint64 ObreCercaParticipant(int) override { return 0; }
    void AvisaError(const QString& e) override { Errors << e; }
    QList<int> Missatges, Titols;
    QStringList Arguments, Errors;
};

// Holds one article at price 5 and customer 7 with tariff 1. The tests add the delivery notes they
// need with Linia and open the document window afterwards.
class ImportacioFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21, I_IVA2=10, I_DEC_MON=2, I_CAN_CAJ='N', "
                  "I_MULTIALM='N', I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', I_PREC_ESP='N'"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('VINO','VINO TINTO','01A',1,5,40)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,"
                  "C_TARIFA,C_CL_IVA) VALUES (7,'BAR SIETE',0,'0103001',0,0,0,'1','A')"));
        context.RefrescaValorsTaulaINI();
        // The access rights belong to the program and outlast a test, so they are defined only
        // when an earlier test has not done it.
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    void TearDown() override
    {
        // The hook is static and usually refers to a test's local variables. Clearing it here
        // covers a test that stops early at a failed ASSERT, before the next one opens the import
        // window.
        TKDVECL5F::OnAbansDeMostrar = nullptr;
        delete f;
        delete KDVECLVendes;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Overwrites f without deleting it, so a test that opens a second window must first delete the
    // one it has.
    void Obre(tTipusDocument tipus)
    {
        f = detall::ConstrueixFinestra<FinestraImport>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(1024, 768);
        f->show();
        QApplication::processEvents();
        f->SeleccionaTipus(tipus);
        QApplication::processEvents();
    }
    // A new document of the customer, as the user starts it: the number left blank.
    void NouDelClient(const QString& client)
    {
        f->Client->setText(client);
        f->Numero->setFocus();
        f->Numero->setText(QString());
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QApplication::processEvents();
        // A fatal failure here returns from this helper alone, so callers check HasFatalFailure
        // before going on.
        ASSERT_EQ(f->Estat(), etAlta);
    }
    // Stores one line of a delivery note in channel C2, series A, for customer 7: VINO at 5
    // without discount. The note's number also goes into L_NUM_ALB, which comes back as the last
    // part of the texts from Codis.
    void Linia(int doc, int linia, double q)
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO,L_NUM_VEN) VALUES ('C2','A',:doc,:linia,:doc2,7,0,0,"
                  "'0103001',0,:data,:data,'VINO','VINO TINTO',' ',1,0,5,:q,0,0,0,'X',0)"),
                {{U("doc"), doc}, {U("doc2"), doc}, {U("linia"), linia}, {U("data"), QDate::currentDate()}, {U("q"), q}});
    }
    // Lines the note still has in KDLIN. An import into an invoice takes them out, so 0 means the
    // whole note was taken.
    int Linies(int doc) { return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=:d"), {{U("d"), doc}}).toInt(); }
    // Lines with a code in the document window.
    QStringList Codis()
    {
        QStringList r;
        // Each row reads code:quantity:note, as in VINO:2:30. Rows without a code are skipped, and
        // an order line made from the history has no note, so it ends in a colon: VINO:6:.
        tKDLinies& l = f->LiniesReixa();
        for (int i = 0; i < l.Files(); ++i)
            if (!l.Cella(kdcCodi, i).trimmed().isEmpty())
                r << l.Cella(kdcCodi, i).trimmed() + u':' + l.Cella(kdcQuantitat, i).trimmed() + u':' +
                         l.Cella(kdcNumAlbara, i).trimmed();
        return r;
    }
    FinestraImport* f = nullptr;
};

}  // namespace

TEST_P(ImportacioFinestra, CtrlWithANumberImportsTheNoteAtOnceAndDroppingGivesItBack)
{
    // Note 30 has two lines, to show that a whole note is taken. Note 31 belongs to the same
    // customer and must stay as it is.
    Linia(30, 1, 2);
    Linia(30, 2, 3);
    Linia(31, 1, 9);
    Obre(eFactura);
    bool mostrada = false;
    // The import must not show its window here. If it did, this closes it, so the test fails on
    // mostrada instead of waiting in a dialog.
    TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
        mostrada = true;
        w->reject();
    };
    // Leading blanks and zeros are the same number.
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, -7, eFactura, U(""), U("  030"), true));
    EXPECT_FALSE(mostrada);
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
    EXPECT_EQ(Codis(), (QStringList{U("VINO:2:30"), U("VINO:3:30")}));
    EXPECT_EQ(Linies(30), 0);
    EXPECT_EQ(Linies(31), 1);
    // Fatal because the table is used through this pointer next. It records the lines taken, 2 for
    // this note, and is empty again once the document is dropped.
    ASSERT_NE(f->TaulaImportades(false), nullptr);
    EXPECT_EQ(f->TaulaImportades(false)->Nombre(), 2);
    // Dropped: the delivery note has its lines again.
    EXPECT_TRUE(f->AbandonaDocument(true));
    EXPECT_EQ(Linies(30), 2);
    EXPECT_EQ(f->TaulaImportades(false)->Nombre(), 0);

    // A number that matches nothing says so and imports nothing.
    f->Missatges.clear();
    // The call also answers true when nothing matches, so message 40275 is what tells the two
    // cases apart.
    EXPECT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, 7, eFactura, U("A"), U("99"), true));
    EXPECT_EQ(f->Missatges, QList<int>{40275});
}

TEST_P(ImportacioFinestra, TheWindowListsTheNotesAndImportsTheOneSelected)
{
    Linia(40, 1, 2);
    Linia(41, 1, 5);
    Obre(eFactura);
    int files = -1, columnes = -1;
    // Acts as the user from inside InsertaDocument. What it reads is kept in the variables above,
    // because the window is gone when the call returns.
    TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
        files = w->ReixaDoc->RowCount();
        columnes = w->ReixaDoc->ColCount();
        // Rows count from 0, so row 1 is note 41. The result VINO:5:41, with note 40 untouched,
        // shows that the selected row was the one imported.
        w->ReixaDoc->SetRow(1);
        w->Boto2LinAClick(false);
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        // The engine's number is part of the file name, so the engines do not overwrite each
        // other's picture.
        w->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL5F_%1.png").arg(int(GetParam()))));
        w->BotoINTClick();
    };
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, 7, eFactura, U("A"), QString(), false));
    EXPECT_EQ(files, 2);
    EXPECT_EQ(columnes, kdNumIdsImport);
    EXPECT_EQ(Codis(), QStringList{U("VINO:5:41")});
    EXPECT_EQ(Linies(40), 1);
    EXPECT_EQ(Linies(41), 0);
}

TEST_P(ImportacioFinestra, LinesLeftByAKilledProcessGoBackWhenTheWindowOpens)
{
    Linia(50, 1, 4);
    // A process that ends at once supplies an id that no longer belongs to a running process, as
    // after a kill.
    QProcess fill;
    fill.start(U("true"), {});
    ASSERT_TRUE(fill.waitForStarted());
    // Read between start and end, since QProcess gives 0 once the process has finished.
    const qint64 pid = fill.processId();
    ASSERT_TRUE(fill.waitForFinished());
    // No document window has been opened yet in this test, so it makes sure of the table itself.
    tKDTaulaImportades::AsseguraTaula(context);
    // The owner's key is host, process id and a counter: on a host named box with process 4321 it
    // reads box:4321:1. The real host name is used, cut to 30 characters, so the record looks like
    // one left on this machine.
    tKDTaulaImportades orfe(context, context.LUsuari(),
                            QSysInfo::machineHostName().left(30) + u':' + QString::number(pid) + U(":1"));
    tKDParametresImport p;
    p.Part = 7;
    QList<tKDFilaImport> llista;
    CarregaLiniesImport(context, p, llista);
    ASSERT_EQ(llista.size(), 1);
    // The mark * is what selects a line for import, as the window's selection does.
    llista[0][iiMarca] = U("*");
    tKDLiniesMemoria d({kdcCodi, kdcQuantitat});
    // Takes the line out of its note and into the record under the dead process's key. With no
    // document ever saved, this is the state a killed process leaves, and the next check confirms
    // it.
    ASSERT_TRUE(tKDImportaLinies(context, orfe, p).Importa(llista, d).Fet);
    ASSERT_EQ(Linies(50), 0);
    // Opening the window is the whole action under test: the line must be back with no further
    // step.
    Obre(eFactura);
    EXPECT_EQ(Linies(50), 1);
    ASSERT_TRUE(f->Missatges.contains(95000));
    EXPECT_TRUE(f->Arguments.join(u' ').contains(U("C2/A/50")));
}

TEST_P(ImportacioFinestra, InsertLowersAQuantityAndAnEmptyInvoiceTakesTheNotesConditions)
{
    Linia(60, 1, 10);
    // The discount is put on the note before the window opens. The invoice gets no customer or
    // terms of its own, so a 5 in its discount field can only come from the note.
    Executa(U("UPDATE KDLIN SET L_DTO_GEN=5 WHERE L_NUM_DOC=60"));
    Obre(eFactura);
    QString abans, despres;
    TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
        w->ReixaDoc->SetRow(0);
        // The row was set by code, so the buttons are brought up to date before their state is
        // checked.
        w->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(w->BotoINS->isVisible() && w->BotoINS->isEnabled());
        w->BotoINSClick();
        QApplication::processEvents();
        // The failure is added and the window rejected by hand: an ASSERT would leave this
        // function but not close the import window.
        if (!w->ReixaDoc->MostrantInplaceEdit()) {
            ADD_FAILURE() << "no editor on the quantity";
            w->reject();
            return;
        }
        w->ReixaDoc->InplaceEdit()->setText(U("4"));
        QTest::keyClick(w->ReixaDoc->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        // The lowered part is selected; what stays shows below it.
        if (w->Files.size() != 2) {
            ADD_FAILURE() << "not split: " << w->Files.size() << " rows, messages " << f->Missatges.size() << " "
                          << (f->Missatges.isEmpty() ? 0 : f->Missatges.last()) << " editor " << w->ReixaDoc->MostrantInplaceEdit();
            w->reject();
            return;
        }
        // Mark and quantity joined, for the first row and then the second. Lowering 10 to 4 splits
        // the line into a marked 4 and an unmarked 10 - 4 = 6.
        abans = w->Files[0][iiMarca] + w->Files[0][iiQuantitat];
        despres = w->Files[1][iiMarca] + w->Files[1][iiQuantitat];
        w->BotoINTClick();
    };
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, 7, eFactura, U("A"), QString(), false));
    EXPECT_EQ(abans, U("*") + MonedaAText(TextAMoneda(U("4"))));
    EXPECT_EQ(despres, MonedaAText(TextAMoneda(U("6"))));
    EXPECT_EQ(Codis(), QStringList{U("VINO:4:60")});
    // The origin keeps its line with the 6 not taken, where importing the full quantity would have
    // removed it.
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=60"))), TextAMoneda(U("6")));
    // The empty invoice took the note's general discount.
    EXPECT_EQ(TextAMoneda(f->Dto->TextSenseFormat()), TextAMoneda(U("5")));
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
}

TEST_P(ImportacioFinestra, AnOrderFromTheHistoryFindsTheArticleWithTheSearchPatterns)
{
    Linia(70, 1, 2);
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
              "VALUES ('AGUA','AGUA MINERAL','01A',1,1.5,40)"));
    Linia(71, 1, 1);
    Executa(U("UPDATE KDLIN SET L_CODIGO='AGUA', L_DESCRIP='AGUA MINERAL' WHERE L_NUM_DOC=71"));
    Obre(eComanda);
    // In these cases the star works at one end of the pattern. AG* finds the code by its start and
    // *MINERAL the description by its end, while a star alone finds nothing and A*A does not find
    // AGUA although it starts and ends with A.
    struct Cas {
        const char* patro;
        bool troba;
    } casos[] = {{"*", false}, {"AG*", true}, {"*MINERAL", true}, {"A*A", false}};
    QList<bool> trobades;
    TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
        EXPECT_EQ(w->ReixaDoc->RowCount(), 2);
        for (const Cas& c : casos) {
            // Answers the question for the pattern in place of the user. It refers to the loop's
            // case, which is still alive because F3 is pressed right after.
            TKDVECL5F::OnDemanaPatro = [&] { return std::optional<QString>(U(c.patro)); };
            w->BotoF3Click();
            // A hit needs both the search still on and the cursor on the AGUA row: the search mode
            // alone would not show which row was found.
            trobades << (w->fEstaCercantArticlePreComanda &&
                         w->Files[w->ReixaDoc->Row()][iiCodi] == u"AGUA");
            // F3 ends a search that is on but starts one when it is off. After a pattern that
            // found nothing it must not be pressed again.
            if (w->fEstaCercantArticlePreComanda)
                w->BotoF3Click();  // ends the search
        }
        // This last search is left on, because the quantity is typed in the editor it opens on the
        // row found.
        TKDVECL5F::OnDemanaPatro = [] { return std::optional<QString>(U("AG*")); };
        w->BotoF3Click();
        if (!w->ReixaDoc->MostrantInplaceEdit()) {
            ADD_FAILURE() << "no editor on the found row";
            w->reject();
            return;
        }
        w->ReixaDoc->InplaceEdit()->setText(U("3"));
        QTest::keyClick(w->ReixaDoc->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
        w->BotoINTClick();
    };
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_GenAutoComandesVenda, eVenda, 7, eComanda, U("A"), QString(), false));
    // This hook is static too and TearDown does not reset it, so the test clears it.
    TKDVECL5F::OnDemanaPatro = nullptr;
    EXPECT_EQ(trobades, (QList<bool>{false, true, true, false}));
    EXPECT_TRUE(f->Missatges.contains(39223));  // the patterns that found nothing said so
    EXPECT_TRUE(f->Missatges.contains(40288));  // the order is asked before it is made
    // The line's price comes from the document window's pricing (the journey checks it with a
    // customer on the window), not from the history.
    EXPECT_EQ(Codis(), QStringList{U("AGUA:3:")});
}

// The question before the order is built is answered on its own message box, as a user does:
// its buttons are OK and Cancel with the focus on Cancel; OK gives the order its line with the
// typed quantity, Cancel gives none and the import window still closes as confirmed.
TEST_P(ImportacioFinestra, AnOrderFromTheHistoryIsBuiltOnlyWhenTheQuestionIsAnsweredOk)
{
    Linia(70, 1, 2);
    struct Cas {
        const char* boto;
        QStringList linies;
    } casos[] = {{"Aceptar", {U("VINO:6:")}}, {"Cancelar", {}}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.boto);
        Obre(eComanda);
        f->PreguntaReal = true;
        QStringList botons;
        QString enfocat, titol;
        // The question runs its own event loop inside BotoINTClick, so the code after the click
        // cannot answer it. The timer fires within that loop.
        QTimer respon;
        respon.setInterval(20);
        QObject::connect(&respon, &QTimer::timeout, [&] {
            // The import window is modal as well and may still be the active one, so the timer
            // keeps trying until another window is on top.
            QWidget* m = QApplication::activeModalWidget();
            if (!m || qobject_cast<TKDVECL5F*>(m))
                return;
            // Stopped before the click, so the same box is not answered twice.
            respon.stop();
            titol = m->windowTitle();
            QAbstractButton* tria = nullptr;
            for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
                if (b->isVisible()) {
                    botons << b->objectName();
                    if (b->hasFocus())
                        enfocat = b->objectName();
                    if (b->objectName() == QLatin1String(c.boto))
                        tria = b;
                }
            // Without the expected button the box is closed anyway, and the test fails on the list
            // of buttons instead of hanging.
            if (tria)
                tria->click();
            else
                qobject_cast<QDialog*>(m)->reject();
        });
        TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
            w->ReixaDoc->setFocus();
            w->ReixaDoc->SetRow(0);
            // The field's place in the grid is looked up, because the order of the columns can
            // differ from that of the fields.
            w->ReixaDoc->SetCol(w->ConfCol5.Posicio[iiQuantitat]);
            w->ReixaDoc->EntraACellActual();
            if (!w->ReixaDoc->MostrantInplaceEdit()) {
                ADD_FAILURE() << "no editor on the quantity";
                w->reject();
                return;
            }
            w->ReixaDoc->InplaceEdit()->setText(U("6"));
            QTest::keyClick(w->ReixaDoc->InplaceEdit(), Qt::Key_Return);
            QApplication::processEvents();
            // Started once the quantity is in and just before the click that raises the question,
            // so it cannot answer anything earlier.
            respon.start();
            w->BotoINTClick();
        };
        EXPECT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_GenAutoComandesVenda, eVenda, 7, eComanda, U("A"), QString(), false));
        botons.sort();
        EXPECT_EQ(botons, (QStringList{U("Aceptar"), U("Cancelar")}));
        EXPECT_EQ(enfocat, U("Cancelar"));
        EXPECT_EQ(titol, TextIdiomaOReserva(32401, f->windowTitle()));
        EXPECT_EQ(f->Titols.last(), 32401);
        EXPECT_EQ(Codis(), c.linies);
        EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
        // The history is only read: the delivery note keeps its line.
        EXPECT_EQ(Linies(70), 1);
        // The hook refers to this round's timer and must not outlive it.
        TKDVECL5F::OnAbansDeMostrar = nullptr;
        f->AbandonaDocument(true);
        delete f;
        // The next round opens its own window, and after the last one TearDown would otherwise
        // delete this window a second time.
        f = nullptr;
    }
}

// A history line is priced as a typed line of the document's customer: from the tariff's price
// level, and for a customer without a tariff with no price (left for the user) and amount 0.
TEST_P(ImportacioFinestra, AHistoryLineIsPricedByTheDocumentsCustomer)
{
    Linia(70, 1, 2);
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,C_CL_IVA) "
              "VALUES (9,'BAR NUEVE',0,'0103001',0,0,0,'A')"));
    // Note 70 goes to customer 9 and note 71 stays with 7, so both customers have one history line
    // of quantity 2, and row 0 in the import window is that line.
    Executa(U("UPDATE KDLIN SET L_NUM_CLI=9 WHERE L_NUM_DOC=70"));
    Linia(71, 1, 2);
    // Customer 7 has tariff 1, so the price is the article's 5 and the amount 2 x 5 = 10. Customer
    // 9 has no tariff: the price stays empty although the history line itself holds 5.
    struct Cas {
        const char* client;
        QString preu, import;
    } casos[] = {{"7", MonedaAText(TextAMoneda(U("5"))), MonedaAText(TextAMoneda(U("10")))}, {"9", QString(), MonedaAText(Money())}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.client);
        Obre(eComanda);
        NouDelClient(U(c.client));
        ASSERT_FALSE(HasFatalFailure());
        TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
            // Put straight into the row instead of typed, as the editor is covered by other tests
            // and this one is about the price.
            w->Files[0][iiQuantitat] = U("2");
            w->BotoINTClick();
        };
        EXPECT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_GenAutoComandesVenda, eVenda, U(c.client).toInt(), eComanda, U("A"),
                                               QString(), false));
        EXPECT_EQ(Codis(), QStringList{U("VINO:2:")});
        EXPECT_EQ(f->LiniesReixa().Cella(kdcPreu, 0).trimmed(), c.preu);
        EXPECT_EQ(f->LiniesReixa().Cella(kdcImport, 0).trimmed(), c.import);
        TKDVECL5F::OnAbansDeMostrar = nullptr;
        f->AbandonaDocument(true);
        delete f;
        f = nullptr;
    }
}

// The user field of the delivery notes' lines reaches the invoice made of them, each note's value
// on its own lines once the invoice is saved.
namespace {

// The lines' user field "LOTE" (text of 10), as the extra-field designer leaves it.
void CampLoteDeLinies(tZ72DadesDeThread& context)
{
    // The company is chosen before its extra-field structure is loaded, and the field is added to
    // what was loaded.
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    CarregaCampsExtraTaules(context);
    const int n = context.QuinaTaulaEs(U("KDLIN"));
    // Checked before n is used as an index, since a table that is not found gives a negative
    // number.
    ASSERT_GE(n, 0);
    ASSERT_NE(context.Taules[size_t(n)].cExtraControls, nullptr);
    // Adds LOTE to the structure of KDLIN and to the table itself, which is why the tests can then
    // name the column in plain SQL.
    const tZ72ResultatCampsExtra camps = ImportaCampsExtra(
        *context.Taules[size_t(n)].cExtraControls,
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>LOTE</nombre>"
        "<tipo>A</tipo><longitud>10</longitud></defcampo></estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x>"
        "<y>10</y><campo>LOTE</campo></editor></hoja></c_extra>",
        &context);
    ASSERT_TRUE(camps.Correcte()) << camps.Error.toStdString();
}

}  // namespace

// The window records the notes' lines it takes with their user-field values, and dropping the
// invoice gives them back with those values.
TEST_P(ImportacioFinestra, DroppingTheInvoiceGivesTheNotesLinesBackWithTheirUserFieldValues)
{
    // Comes first because the UPDATE below needs the column and the document window must open with
    // the field already there.
    CampLoteDeLinies(context);
    ASSERT_FALSE(HasFatalFailure());
    Linia(30, 1, 2);
    Linia(30, 2, 3);
    // A different value on each line, so lines given back with their values swapped would be
    // noticed.
    Executa(U("UPDATE KDLIN SET LOTE=CASE WHEN L_LINEA=1 THEN 'L1' ELSE 'L2' END"));
    Obre(eFactura);
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, -7, eFactura, U(""), U("30"), true));
    EXPECT_EQ(Codis(), (QStringList{U("VINO:2:30"), U("VINO:3:30")}));
    EXPECT_EQ(Linies(30), 0);
    // While the invoice is open the lines are kept in KDLIM, and their user-field values must be
    // there too, as the note has none left to restore them from.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIM WHERE LOTE IN ('L1','L2')")).toInt(), 2);
    EXPECT_TRUE(f->AbandonaDocument(true));
    QStringList lots;
    dal::Query q(Empresa(), U("SELECT L_LINEA, LOTE FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30 ORDER BY L_LINEA"));
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    for (; !q.Eof(); q.Next())
        lots << q.Value(0).toString() + u':' + q.Value(1).toString().trimmed();
    // The query is closed and its transaction ended before the next read.
    q.Close();
    Empresa().Commit();
    EXPECT_EQ(lots, (QStringList{U("1:L1"), U("2:L2")}));
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIM")).toInt(), 0);
}

TEST_P(ImportacioFinestra, TheNotesUserFieldValuesReachTheSavedInvoiceLines)
{
    CampLoteDeLinies(context);
    ASSERT_FALSE(HasFatalFailure());
    Linia(80, 1, 2);
    Linia(80, 2, 3);
    Linia(81, 1, 4);
    Executa(U("UPDATE KDLIN SET LOTE=CASE WHEN L_NUM_DOC=80 THEN 'L80' ELSE 'L81' END"));
    Obre(eFactura);
    NouDelClient(U("7"));
    ASSERT_FALSE(HasFatalFailure());
    TKDVECL5F::OnAbansDeMostrar = [&](TKDVECL5F* w) {
        // One click per note: with true the button selects the whole note, so row 0 brings both
        // lines of note 80 and row 2 the line of note 81.
        for (int fila : {0, 2}) {
            w->ReixaDoc->SetRow(fila);
            w->Boto2LinAClick(true);
        }
        w->BotoINTClick();
    };
    ASSERT_TRUE(TKDVECL5F::InsertaDocument(f, tfi_InsertaDocuments, eVenda, 7, eFactura, U("A"), QString(), false));
    ASSERT_EQ(Codis(), (QStringList{U("VINO:2:80"), U("VINO:3:80"), U("VINO:4:81")}));
    EXPECT_TRUE(f->HiHaContingutACampsAfegits);
    // Closes the cell editor and puts the cursor on the code column of the first row, the place
    // from which End begins to save.
    f->Reixa->AmagaEditor(true);
    f->Reixa->Posiciona(f->ColumnaSlot(kdcCodi), 0);
    f->PosaPosicio(epGridCodi);
    // End can stop at a step of the footer before it saves, so it is pressed up to three times
    // until the document is shown as stored. The limit keeps a window that refuses to save from
    // looping for ever.
    for (int i = 0; i < 3 && f->Estat() != etMostra; ++i) {
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_EQ(f->Estat(), etMostra) << f->Errors.join(u'\n').toStdString();
    QStringList desades;
    dal::Query q(Empresa(), U("SELECT L_NUM_ALB, LOTE FROM KDLIN WHERE L_CANAL='C3' ORDER BY L_LINEA"));
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    for (; !q.Eof(); q.Next())
        desades << q.Value(0).toString() + u':' + q.Value(1).toString().trimmed();
    q.Close();
    Empresa().Commit();
    // Both lines of note 80 carry L80 and the line of note 81 carries L81, so the values followed
    // their own note through the import and the save.
    EXPECT_EQ(desades, (QStringList{U("80:L80"), U("80:L80"), U("81:L81")}));
    // The values held in memory for the open document are used up by the save and must not remain
    // for the next one.
    EXPECT_TRUE(f->ValorsCampsAfegits.isEmpty());
    // The record of the notes' lines went with the save.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIM")).toInt(), 0);
}

EMPRESA_PROVA_MOTORS(ImportacioFinestra);
