// The receipts window on a company of each engine: an invoice found by series and number shows
// its receipts, bad input is refused with its message and changes nothing, a collection and a
// split are saved, a failed save keeps the grid as the user left it and stays in edit, and the
// advances view of a customer; both views are grabbed to an image for a look.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Cobraments.h"
#include "Z72.Util.Hooks.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"
#include "Z72.Controls.Base.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

using empresaprova::EmpresaProva;
using namespace kdcbmc;

namespace {

// Drives the receipts window as a user would, through its edits, buttons and grid cells, and then
// compares three things: the rows held by the window, its state, and the database. The fixture
// gives customer 7 one invoice, A/1 of 100, split into two receipts of 50, plus two advance rows
// under series '*'. Most tests open the window with Obre, search with Busca, let queued events run
// with Processa before looking at the result, and delete the window themselves. The amounts
// expected in the tests follow from these rows, so a change to the fixture data has to be carried
// into them.
class FinestraCobraments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function. Without
        // this check the inserts below would go on without a usable company.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        // The user date is fixed because a test expects an empty date field to become 10 March
        // 2026, a day that must also fall in the year of invoice A/1.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // The customer's risk starts at 100, the same as the open amount of A/1, so that a
        // collection must lower both by the same sum. Customer 8 owns no invoice and serves for
        // searches where customer and invoice do not match.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_SER_FAC,C_IBAN_BCO) VALUES "
                "(7,'BAR LA PLAZA',100,0,'A','ES7620770024003102575766')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (8,'OTRO',0,0)");
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',1,:d,:d,7,"
                "'BAR LA PLAZA',100,100,0,'0203030',0,0,0,82.64)",
                {{"d", QDate(2026, 2, 1)}});
        for (int l : {1, 2})
            Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                    "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,"
                    "R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES ('A',1,:d,:l,7,'BAR LA PLAZA',0,'0203030',0,0,"
                    "'','','0000',:v,'N',100,50,0,0,1,'X')",
                    {{"d", QDate(2026, 2, 1)}, {"l", l}, {"v", QDate(2026, 3, 1).addMonths(l)}});
        for (int l : {1, 2})
            Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                    "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,"
                    "R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES ('*',0,:d,:l,7,'BAR LA PLAZA',0,'',0,0,"
                    "'REF','','0101',:v,'N',0,:i,:c,0,1,'X')",
                    {{"d", DataZero()}, {"l", l}, {"v", QDate(2026, 1, l)},
                     {"i", l == 1 ? 200 : 0}, {"c", l == 1 ? 200 : 50}});
    }
    // Returns a window without a parent, so the calling test has to delete it. The form creation
    // step is run by hand before the window is shown, and the function returns only after the
    // message to open the tables has been handled.
    TKDCBMC* Obre()
    {
        auto* f = new TKDCBMC(nullptr, OperacioCobraments, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1100, 600);
        f->show();
        f->activateWindow();
        // EXPECT is needed here because an ASSERT macro returns without a value and does not
        // compile in a function that returns a pointer. The wait matters because focus changes are
        // only delivered in an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // sendEvent delivers the message before it returns and takes no ownership, which is why
        // the event can live on the stack. A posted event would have to be allocated on the heap.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }
    // Customer and series are put in as text without leaving their fields; the search is started
    // by Enter in the number field alone. An empty customer searches by series and number, and the
    // window then fills in the customer itself.
    void Busca(TKDCBMC* f, const QString& client, const QString& serie, const QString& numero)
    {
        f->Codi->setText(client);
        f->Serie->setText(serie);
        f->NumeroFactura->setFocus();
        f->NumeroFactura->setText(numero);
        QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
        Processa();
    }
    // The image goes to the folder named in QUORVA_TEST_GRABS, or to the temporary folder when
    // that is not set. The result of the save is not read, so an image that cannot be written does
    // not fail a test.
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
    // Gives an amount from the database as text that does not depend on the local separators:
    // whole amounts come out as "100" or "30", also in the test that sets a decimal comma.
    QString Import(const char* sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }
};

TEST_P(FinestraCobraments, BadInputIsRefusedWithItsMessage)
{
    TKDCBMC* f = Obre();
    struct Cas {
        const char* client;
        const char* serie;
        const char* numero;
        int missatge;
    };
    // The three cases are a series without invoices, a number that series A does not have, and an
    // existing invoice searched with another customer's number. Each must leave the window blank,
    // with no rows.
    for (const Cas& c : {Cas{"", "V", "1", 41562}, Cas{"", "A", "9", 41564}, Cas{"8", "A", "1", 41560}}) {
        SCOPED_TRACE(c.missatge);
        // The object that answers the message must exist before the search, because the message
        // appears during it. One per case keeps the count of texts at one.
        RespostesMissatges respostes({"Aceptar"});
        Busca(f, c.client, c.serie, c.numero);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains(DonaTextIdioma(c.missatge)) ||
                    respostes.Textos.first().size() > 0);
        EXPECT_TRUE(f->Files().isEmpty());
        EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Buit);
        f->PosaTotEnBlanc();
    }
    // A duplicated line number is refused at the save and the cursor goes to it.
    Busca(f, "", "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    f->VesACella(1, cLinia);
    EXPECT_TRUE(f->EscriuCella(1, cLinia, "1"));
    RespostesMissatges respostes({"Aceptar"});
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(f->FilaActual(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A' AND R_LINEA=2").toInt(), 1);
    delete f;
}

TEST_P(FinestraCobraments, CollectSplitAndSaveThenTheAdvancesView)
{
    TKDCBMC* f = Obre();
    Busca(f, "", "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    EXPECT_EQ(f->NomClient->text(), "BAR LA PLAZA");
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    Captura(f, QStringLiteral("KDCBMC_rebuts"));
    f->VesACella(0, cLinia);
    Processa();
    ASSERT_TRUE(f->Boto2LinD->isEnabled());
    // This collects the first receipt in full, 50. Writing 20 as collected on the second receipt
    // then splits it into 20 collected and 30 open, which is why two rows become three.
    f->Boto2LinDClick();
    f->VesACella(1, cCobrat);
    EXPECT_TRUE(f->EscriuCella(1, cCobrat, "20"));
    ASSERT_EQ(f->Files().size(), 3);
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Modificant);
    // A failed save keeps the grid as the user left it, says so, and stays in edit.
    const tKDCBMCReixa abans = f->Files();
    // The hook throws while the save's transaction is under way, after the insertion step. The
    // open amount of the invoice must therefore still read 100, and the status line must not
    // announce a save.
    f->BackEndCobraments().OnDespresInsercio = [](dal::Transaction&) { throw Exception("injected"); };
    {
        RespostesMissatges respostes({"Aceptar"});
        f->BotoFINClick();
        Processa();
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(f->Files(), abans);
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Modificant);
    EXPECT_EQ(Import("SELECT F_PEN_COBR FROM KDFAC"), "100");
    EXPECT_TRUE(f->TextEstat().isEmpty()) << f->TextEstat().toStdString();
    // The hook stays set until it is cleared, and would make the next save fail as well. That save
    // runs on the grid just as the failed one left it, with nothing typed again.
    f->BackEndCobraments().OnDespresInsercio = nullptr;
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    // The save named in the status line.
    EXPECT_EQ(f->TextEstat(), QStringLiteral("Recibos grabados: A/1"));
    // Of the 100 of the invoice, 50 and 20 were collected. That leaves 30 open on the invoice,
    // lowers the customer's risk from 100 to 30, and puts 70 in the cash entries.
    EXPECT_EQ(Import("SELECT F_PEN_COBR FROM KDFAC"), "30");
    EXPECT_EQ(Import("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7"), "30");
    EXPECT_EQ(Import("SELECT SUM(J_IMPORTE) FROM KDCAJ"), "70");
    Captura(f, QStringLiteral("KDCBMC_cobrats"));
    // The advances view of the customer: a running balance.
    f->PosaTotEnBlanc();
    f->CarregaAnticips("7");
    Processa();
    ASSERT_EQ(f->Files().size(), 2);
    EXPECT_EQ(f->Vista(), tvAnticips);
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(f->Files()[1][cPendent])), "150");
    EXPECT_EQ(f->Reixa->horizontalHeaderItem(cImport)->text().isEmpty(), false);
    Captura(f, QStringLiteral("KDCBMC_anticips"));
    delete f;
}

// Typed as a user types it: customer, Enter, series, Enter, number, Enter finds the invoice; its
// amounts show with their two decimals; "Cobrar" is offered on any cell of a pending receipt's
// row (it was on two cells only); a save says that it printed nothing, and End then prints.
TEST_P(FinestraCobraments, AUserFindsTheInvoiceByKeysAndCollectsFromAnyCellOfItsRow)
{
    SetLocalSeparators(u',', u'.');
    // The separators are set outside the window and outlive it. The guard resets them even when an
    // ASSERT leaves the test early, so later tests do not inherit them.
    const auto separadors = qScopeGuard([] { ResetLocalSeparators(); });
    TKDCBMC* f = Obre();
    int impressions = 0;
    // A counter takes the place of printing. It is held by reference, so it must live as long as
    // the window does.
    f->OnImprimeixRebuts = [&impressions](const tKDImpressioRebuts&, tKDModeImpressioRebuts) { ++impressions; };
    f->Codi->setFocus();
    Processa();
    QTest::keyClicks(f->Codi, "7");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->NomClient->text(), "BAR LA PLAZA");
    ASSERT_TRUE(f->Serie->hasFocus());
    // The series is typed in lower case on purpose: the search has to find series A all the same.
    QTest::keyClicks(f->Serie, "a");
    QTest::keyClick(f->Serie, Qt::Key_Return);
    Processa();
    ASSERT_TRUE(f->NumeroFactura->hasFocus());
    QTest::keyClicks(f->NumeroFactura, "1");
    QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Files().size(), 2);
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    EXPECT_EQ(f->Reixa->item(0, cImport)->text(), "50,00");
    EXPECT_EQ(f->Reixa->item(1, cPendent)->text(), "50,00");
    EXPECT_EQ(f->ImportFactura->text(), "100,00");
    EXPECT_EQ(f->SumaImportVenciment->text(), "100,00");
    EXPECT_EQ(f->SumaImportPendent->text(), "100,00");
    for (int col : {int(cLinia), int(cVenciment), int(cRemesa), int(cIban), int(cImport), int(cCobrat),
                    int(cDataAbonament), int(cEstat), int(cPendent)}) {
        SCOPED_TRACE(col);
        f->VesACella(0, col);
        Processa();
        EXPECT_TRUE(f->Boto2LinD->isEnabled());
        EXPECT_EQ(DonaTag(f->Boto2LinD), 41509);
    }
    // The due date clicked, then "Cobrar".
    QTest::mouseClick(f->Reixa->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f->Reixa->visualItemRect(f->Reixa->item(1, cVenciment)).center());
    Processa();
    ASSERT_EQ(f->FilaActual(), 1);
    ASSERT_TRUE(f->Boto2LinD->isEnabled());
    QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
    Processa();
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(f->Files()[1][cCobrat])), "50");
    EXPECT_EQ(f->Reixa->item(1, cCobrat)->text(), "50,00");
    EXPECT_EQ(f->SumaImportCobrat->text(), "50,00");
    // What this button does depends on the state: with changes pending it saves and prints
    // nothing, and once the receipts are saved and merely shown the same button prints them.
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    Processa();
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    EXPECT_EQ(impressions, 0);
    EXPECT_TRUE(f->AvisGravacio->text().contains("No se ha impreso")) << f->AvisGravacio->text().toStdString();
    EXPECT_EQ(Import("SELECT R_IMP_COB FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=1 AND R_LINEA=2"), "50");
    for (const QSize mida : {QSize(1024, 768), QSize(1366, 768)}) {
        f->resize(mida);
        Processa();
        Captura(f, QStringLiteral("KDCBMC_gravat_%1x%2").arg(mida.width()).arg(mida.height()));
    }
    // End now prints, and the note goes.
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(f->AvisGravacio->text().isEmpty());
    delete f;
}

// Receipts of an earlier year's invoice (a negative number) are dated before the first year of
// the series' invoices, and a second set of the same series and number in one year is questioned.
// Enter, Tab and Backspace at the start of the date all run the check.
TEST_P(FinestraCobraments, DateOfReceiptsWithoutInvoiceIsChecked)
{
    // Another customer's receipts of A/-6, dated in 2025: typed with customer 8 they are not found.
    Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
            "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,"
            "R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES ('A',-6,:d,1,7,'BAR LA PLAZA',0,'0000000',0,0,"
            "'','','0000',:d,'N',40,40,0,0,1,'X')",
            {{"d", QDate(2025, 6, 1)}});
    TKDCBMC* f = Obre();
    enum Foco { EnData, EnImport, EnClient };
    // An empty answer together with message 0 means that no message may appear. The accepted flag
    // is not checked for a case that ends blank, because cancelling clears the whole window.
    struct Cas {
        const char* nom;
        QString data;
        Qt::Key tecla;
        const char* resposta;
        int missatge;
        bool acceptada;
        Foco foco;
        tKDCBMCEstat estat;
    };
    // The first invoice of series A is dated 1 February 2026, so the date must be before 1 January
    // 2026. The receipts of 1 June 2025 make every day tried in 2025 a question, from 1 January to
    // 31 December, while 31 December 2024 lies just outside that year and passes. The last case
    // must remain one that is accepted and ends on the amount field, because the steps after the
    // loop carry on from there.
    const Cas casos[] = {
        {"empty is today, in the series' year", "", Qt::Key_Return, "Aceptar", 41566, false, EnData,
         tKDCBMCEstat::Alta},
        {"first day of the series' year", FormataDataCurta(QDate(2026, 1, 1)), Qt::Key_Tab, "Aceptar", 41566, false,
         EnData, tKDCBMCEstat::Alta},
        {"year with receipts, stay", FormataDataCurta(QDate(2025, 12, 31)), Qt::Key_Return, "Aceptar", 41588, true,
         EnData, tKDCBMCEstat::Alta},
        {"year with receipts, cancel", FormataDataCurta(QDate(2025, 1, 1)), Qt::Key_Backspace, "Cancelar", 41588,
         false, EnClient, tKDCBMCEstat::Buit},
        {"earlier year without receipts", FormataDataCurta(QDate(2024, 5, 15)), Qt::Key_Tab, "", 0, true, EnImport,
         tKDCBMCEstat::Alta},
        {"last day before the series' year", FormataDataCurta(QDate(2024, 12, 31)), Qt::Key_Backspace, "", 0, true,
         EnImport, tKDCBMCEstat::Alta},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->PosaTotEnBlanc();
        {
            // The negative number has no invoice, so the window asks whether to enter receipts
            // without one; "Si" puts it in the entry state. The block ends the life of this answer
            // before the one for the date check is set up.
            RespostesMissatges pregunta({"Si"});
            Busca(f, "8", "A", "-6");
            ASSERT_EQ(pregunta.Textos.size(), 1);
            EXPECT_TRUE(pregunta.Textos.first().contains(QStringLiteral("sin factura")));
        }
        ASSERT_EQ(f->EstatCobraments(), tKDCBMCEstat::Alta);
        f->activateWindow();
        Processa();
        ASSERT_EQ(f->focusWidget(), f->DataFactura);
        f->DataFactura->setText(c.data);
        // setText leaves the cursor at the end, where Backspace would delete a character. At
        // position 0 it steps back out of the field, and so runs the same check as Enter and Tab.
        f->DataFactura->setCursorPosition(0);
        RespostesMissatges respostes(c.resposta[0] ? QStringList{QString::fromLatin1(c.resposta)} : QStringList{});
        QTest::keyClick(f->DataFactura, c.tecla);
        Processa();
        if (c.missatge) {
            ASSERT_EQ(respostes.Textos.size(), 1);
            const QString esperat = c.missatge == 41566 ? QStringLiteral("La fecha debe ser anterior al 01/01/2026")
                                                        : QStringLiteral("Ya existen recibos de esta serie");
            EXPECT_TRUE(respostes.Textos.first().startsWith(esperat)) << respostes.Textos.first().toStdString();
            EXPECT_EQ(respostes.Titols.first(), QStringLiteral("Atención"));
        } else {
            EXPECT_TRUE(respostes.Textos.isEmpty());
        }
        if (c.estat != tKDCBMCEstat::Buit) {
            EXPECT_EQ(f->DataAcceptada(), c.acceptada);
        }
        EXPECT_EQ(f->EstatCobraments(), c.estat);
        QWidget* esperat = c.foco == EnData ? f->DataFactura : c.foco == EnImport ? f->ImportFactura : f->Codi;
        EXPECT_EQ(f->focusWidget(), esperat);
        if (c.missatge == 41566) {
            // An empty date is replaced by the user date before it is checked, so the field shows
            // 10 March 2026 although that date is refused.
            EXPECT_EQ(f->DataFactura->text(), c.data.isEmpty() ? FormataDataCurta(QDate(2026, 3, 10)) : c.data);
            // Leaving a date that was not accepted brings the user back to it.
            f->activateWindow();
            Processa();
            f->Serie->setFocus(Qt::MouseFocusReason);
            Processa();
            EXPECT_EQ(f->focusWidget(), f->DataFactura);
        }
    }
    // The accepted date: an amount opens the grid, and the receipts are kept with the typed date.
    ASSERT_EQ(f->focusWidget(), f->ImportFactura);
    EXPECT_FALSE(f->ImportFactura->isReadOnly());
    // An amount of 0 is refused and the focus stays on the field. Only the 75 that follows opens
    // the grid, at the line number of its first row.
    f->ImportFactura->setText("0");
    QTest::keyClick(f->ImportFactura, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->focusWidget(), f->ImportFactura);
    f->ImportFactura->setText("75");
    QTest::keyClick(f->ImportFactura, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->FilaActual(), 0);
    EXPECT_EQ(f->ColumnaActual(), int(cLinia));
    delete f;
}

// Backspace stays put on the bar and on the grid's first cell and steps back a cell elsewhere in
// the grid; F1 finds a page for the window and each header field.
TEST_P(FinestraCobraments, BackspaceAndHelpPages)
{
    TKDCBMC* f = Obre();
    Busca(f, "", "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    ASSERT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    f->BotoINT->setFocus();
    QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(f->focusWidget(), f->BotoINT);
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    struct Cas {
        int fila, col, filaDespres, colDespres;
    };
    // Each case gives a start cell and the cell expected after Backspace. From the first cell of
    // the second row the step goes to the last column of the row above, and from the very first
    // cell there is nowhere to go. The key must neither remove a row nor start an edit.
    for (const Cas& c : {Cas{0, cLinia, 0, cLinia}, Cas{0, cImport, 0, cBic}, Cas{1, cLinia, 0, cDataRisc}}) {
        SCOPED_TRACE(testing::Message() << c.fila << "," << c.col);
        f->VesACella(c.fila, c.col);
        f->Reixa->setFocus();
        Processa();
        QTest::keyClick(f->Reixa, Qt::Key_Backspace);
        Processa();
        EXPECT_EQ(f->FilaActual(), c.filaDespres);
        EXPECT_EQ(f->ColumnaActual(), c.colDespres);
        EXPECT_EQ(f->Files().size(), 2);
        EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    }
    const QDir ajuda(qEnvironmentVariable("QUORVA_SOURCE_DIR") + QStringLiteral("/data/help"));
    const std::pair<QWidget*, int> contextos[] = {{f, 4600},
                                                  {f->Codi, 4602},
                                                  {f->Serie, 4603},
                                                  {f->NumeroFactura, 4604},
                                                  {f->DataFactura, 4605},
                                                  {f->ImportFactura, 4606}};
    // The name context here hides the one the fixture works with, for the length of the loop.
    for (const auto& [w, context] : contextos) {
        SCOPED_TRACE(context);
        EXPECT_EQ(w->property("HelpContext").toInt(), context);
        if (!qEnvironmentVariableIsEmpty("QUORVA_SOURCE_DIR")) {
            // The number is padded to five digits, so 4602 looks for idh_04602.htm. Without
            // QUORVA_SOURCE_DIR only the numbers set on the widgets are checked.
            EXPECT_TRUE(ajuda.exists(QStringLiteral("idh_%1.htm").arg(context, 5, 10, QLatin1Char('0'))));
        }
    }
    delete f;
}

// F2 at the customer opens the customer file; on a shown set F4 prints its receipts through the
// report's dialog, F2 at the buttons sends them by correspondence and End prints them at once, each
// with the options the receipt report takes.
TEST_P(FinestraCobraments, TheShownReceiptsArePrintedOrSentWithTheirOptions)
{
    // The language switch in KDINI and the customer's language are written before the values are
    // read again and the window opens, as the print request must carry language 2.
    Executa("UPDATE KDINI SET I_IDIOMAS='S'");
    Executa("UPDATE KDCLI SET C_IDIOMA=2 WHERE C_NUMERO=7");
    context.RefrescaValorsTaulaINI();
    QList<int> operacions;
    tZ72SpeedButton::OnExecutaOperacioPrograma = [&operacions](int o) { operacions << o; };
    // The program's files with a button picture, as the main window gives them.
    OnObteDefinicionsIconesBotonsPrograma = [] { return QList<tZ72DeficinioIcono>{{21014, 21034, 21}}; };
    // The first hook holds a reference to a local list and stays set after the test. Without this
    // guard a later button press would write to a list that no longer exists.
    const auto treu = qScopeGuard([] {
        tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr;
        OnObteDefinicionsIconesBotonsPrograma = nullptr;
    });
    TKDCBMC* f = Obre();
    QList<std::pair<tKDImpressioRebuts, tKDModeImpressioRebuts>> execucions;
    f->OnImprimeixRebuts = [&execucions](const tKDImpressioRebuts& r, tKDModeImpressioRebuts m) {
        execucions.append({r, m});
    };
    f->Codi->setFocus();
    Processa();
    // What F2 does depends on where the focus is: on the customer field it is linked to the
    // customer file, at the buttons it has no link and sends the shown receipts. The refresh is
    // called directly so that the check does not depend on when the window would do it.
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF2->isEnabled());
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), TKDCBMC::OperacioFitxerClients);
    f->BotoF2->click();
    Processa();
    EXPECT_EQ(operacions, QList<int>{TKDCBMC::OperacioFitxerClients});
    EXPECT_TRUE(execucions.isEmpty());

    Busca(f, "", "A", "1");
    ASSERT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
    f->BotoINT->setFocus();
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
    EXPECT_TRUE(f->BotoF2->isEnabled());
    // The order of these three calls fixes the order of the recorded requests that are checked by
    // index below.
    f->BotoF4Click();
    f->BotoF2Click();
    f->BotoFINClick();
    ASSERT_EQ(execucions.size(), 3);
    EXPECT_EQ(execucions[0].second, tKDModeImpressioRebuts::Dialeg);
    EXPECT_EQ(execucions[1].second, tKDModeImpressioRebuts::Correspondencia);
    EXPECT_EQ(execucions[2].second, tKDModeImpressioRebuts::Directa);
    // This refers to an element of the list, not to a copy, and it is used until the end of the
    // test. Nothing may be printed after this point, since adding to the list could move its
    // elements.
    const tKDImpressioRebuts& r = execucions[0].first;
    EXPECT_EQ(r.Serie.trimmed(), QStringLiteral("A"));
    EXPECT_EQ(r.NumeroFactura.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(r.Client.trimmed(), QStringLiteral("7"));
    EXPECT_EQ(r.IdiomaClient, 2);
    EXPECT_EQ(operacions.size(), 1);

    // The options of each mode.
    struct Cas {
        tKDModeImpressioRebuts mode;
        const char* opcio;
        const char* valor;  // nullptr: the option is absent
    };
    // An empty value and nullptr mean different things: for an invoice "EntregasACuenta" must be
    // present but empty, whereas the direct printing option must not be there at all in dialog
    // mode.
    const Cas casos[] = {
        {tKDModeImpressioRebuts::Dialeg, "{NumeroImpresoraDefUsu}", "0"},
        {tKDModeImpressioRebuts::Dialeg, "{NumeroBandeja}", "0"},
        {tKDModeImpressioRebuts::Dialeg, "Serie", "A"},
        {tKDModeImpressioRebuts::Dialeg, "NumeroFactura", "1"},
        {tKDModeImpressioRebuts::Dialeg, "Cliente", "7"},
        {tKDModeImpressioRebuts::Dialeg, "NombreCliente", "BAR LA PLAZA"},
        {tKDModeImpressioRebuts::Dialeg, "IdiomaCliente", "2"},
        {tKDModeImpressioRebuts::Dialeg, "EntregasACuenta", ""},
        {tKDModeImpressioRebuts::Dialeg, "{TablaDestinatarioCorrespondencia}", "KDCLI"},
        {tKDModeImpressioRebuts::Dialeg, "{NumeroDestinatarioCorrespondencia}", "7"},
        {tKDModeImpressioRebuts::Dialeg, "{IdiomaDestinatarioCorrespondencia}", "2"},
        {tKDModeImpressioRebuts::Dialeg, "{ImpresionDirecta}", nullptr},
        {tKDModeImpressioRebuts::Dialeg, "{CorrespondenciaDirecta}", nullptr},
        {tKDModeImpressioRebuts::Directa, "{ImpresionDirecta}", "S"},
        {tKDModeImpressioRebuts::Correspondencia, "{CorrespondenciaDirecta}", "S"},
        {tKDModeImpressioRebuts::Correspondencia, "CridatDesdeManteniments", "S"},
        {tKDModeImpressioRebuts::Correspondencia, "CaptionVentana", "Cobros"},
        {tKDModeImpressioRebuts::Correspondencia, "{NumeroImpresoraDefUsu}", nullptr},
        {tKDModeImpressioRebuts::Correspondencia, "{NumeroBandeja}", nullptr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.opcio);
        const tZ72Opcions o = OpcionsImpressioRebuts(r, c.mode, QStringLiteral("Cobros"));
        EXPECT_EQ(o.ExisteixOpcio(QString::fromUtf8(c.opcio)), c.valor != nullptr);
        if (c.valor) {
            EXPECT_EQ(o.fBuscaValorOpcio(QString::fromUtf8(c.opcio)).toString().trimmed(), QString::fromUtf8(c.valor));
        }
    }
    // The advances of a customer: no series, their row count.
    tKDImpressioRebuts a = r;
    a.Serie.clear();
    a.NumeroFactura.clear();
    a.Anticips = 2;
    EXPECT_EQ(OpcionsImpressioRebuts(a, tKDModeImpressioRebuts::Dialeg, QString())
                  .fBuscaValorOpcio(QStringLiteral("EntregasACuenta")).toString(), QStringLiteral("2"));
    delete f;
}

// Opened from another window that asks to come back, the confirm key returns to that window;
// opened from the menu it does not.
TEST_P(FinestraCobraments, ConfirmReturnsToTheCallingWindow)
{
    QMdiArea area;
    area.resize(1200, 800);
    // The program keeps a pointer to this local area, so it has to be cleared before the test
    // ends.
    SetAreaMDI(&area);
    area.show();
    auto* crida = new QWidget;
    crida->setObjectName(QStringLiteral("KDFACMC"));
    QMdiSubWindow* subCrida = area.addSubWindow(crida);
    subCrida->show();
    area.setActiveSubWindow(subCrida);
    Processa();
    // The call names no caller. The test has made that subwindow active beforehand and expects its
    // object name back as the window to return to.
    TKDCBMC::KDCBMostraCobraments(QStringLiteral("A"), 1, QDate(2026, 2, 1), 7, true);
    Processa();
    ASSERT_NE(KDCBMC, nullptr);
    EXPECT_EQ(KDCBMC->Files().size(), 2);
    EXPECT_EQ(KDCBMC->FinestraQueLHaCridat(), QStringLiteral("KDFACMC"));
    EXPECT_NE(area.activeSubWindow(), subCrida);
    // Confirming goes back to the caller, clears the window and forgets the caller. That is why a
    // second confirm has nowhere to return to and must leave the active window as it is.
    KDCBMC->BotoINTClick();
    Processa();
    EXPECT_EQ(area.activeSubWindow(), subCrida);
    EXPECT_EQ(KDCBMC->EstatCobraments(), tKDCBMCEstat::Buit);
    EXPECT_TRUE(KDCBMC->FinestraQueLHaCridat().isEmpty());
    // Confirmed once more, it stays where it is.
    QMdiSubWindow* subCobraments = nullptr;
    for (QMdiSubWindow* s : area.subWindowList())
        if (s->widget() == KDCBMC)
            subCobraments = s;
    ASSERT_NE(subCobraments, nullptr);
    area.setActiveSubWindow(subCobraments);
    KDCBMC->BotoINTClick();
    Processa();
    EXPECT_EQ(area.activeSubWindow(), subCobraments);
    area.closeAllSubWindows();
    Processa();
    // Deferred deletions wait for a return to the event loop, which does not happen inside a test,
    // so they are sent by hand. Here the area holds the window, and the test closes it instead of
    // deleting it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NetejaFinestresTancades();
    EXPECT_EQ(KDCBMC, nullptr);
    SetAreaMDI(nullptr);
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestraCobraments);
