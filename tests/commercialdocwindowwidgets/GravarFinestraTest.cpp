// End in the document window saves: a delivery note typed line by line is stored and shown, a
// cash invoice stops at the amount collected and is stored on the second End with its KDFAC row
// and receipts, and a failing step stores nothing and leaves the document on screen as typed.
#include "EmpresaProva.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class FinestraGravar : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    void Avisa(int id, const QStringList& args) override
    {
        Missatges << id;
        Arguments << args;
    }
    bool Confirma(int id, const QStringList& args, tBotonsPregunta, int) override
    {
        Missatges << id;
        Arguments << args;
        return true;
    }
    void ObreCobramentsFactura(const QString& serie, int numero, const QDate&, int client) override
    {
        Cobraments << QStringLiteral("%1/%2 %3").arg(serie).arg(numero).arg(client);
    }
    void ObreFitxaParticipant(int, int) override {}
    void ObreCercaArticle() override {}
    void AvisaError(const QString& e) override { Errors << e; }
    int SegonsEsperaGravar() const override { return 1; }
    QList<int> Missatges;
    QStringList Arguments, Cobraments, Errors;
};

class GravarFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21, I_IVA2=10, I_DEC_MON=2"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('VINO','VINO TINTO','01A',1,5,40)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,C_TARIFA,C_CL_IVA) "
                  "VALUES (25,'BAR CENTRAL',0,'0100000',0,0,0,'1','A')"));
        context.RefrescaValorsTaulaINI();
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    void TearDown() override
    {
        delete f;
        delete KDVECLVendes;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Obre(tTipusDocument tipus)
    {
        f = detall::ConstrueixFinestra<FinestraGravar>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(1024, 768);
        f->show();
        QApplication::processEvents();
        f->SeleccionaTipus(tipus);
        f->Client->setText(U("25"));
        f->Numero->setFocus();
        f->Numero->setText(QString());
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types a cell and leaves it with Enter.
    void Escriu(int slot, int fila, const QString& text)
    {
        const int col = f->ColumnaSlot(slot);
        if (fila >= f->Reixa->RowCount())
            f->Reixa->SetRowCount(fila + 1);
        f->Reixa->SetFocus();
        ASSERT_TRUE(f->Reixa->Posiciona(col, fila));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        f->Reixa->InplaceEdit()->setText(text);
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // End with the cursor on the code column of the first row.
    void FinDesDelCodi()
    {
        f->Reixa->AmagaEditor(true);
        f->Reixa->Posiciona(f->ColumnaSlot(kdcCodi), 0);
        f->PosaPosicio(epGridCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
    }
    void Foto(const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        f->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_gravar_%1.png").arg(nom)));
    }
    qint64 N(const char* sql) { return Valor(U(sql)).toLongLong(); }

    FinestraGravar* f = nullptr;
};

}  // namespace

TEST_P(GravarFinestra, EndOnTheCodeColumnStoresADeliveryNoteAndShowsIt)
{
    Obre(eAlbara);
    ASSERT_EQ(f->Estat(), etAlta);
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("4"));
    ASSERT_TRUE(f->HaDeGravar);
    FinDesDelCodi();
    EXPECT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_CODIGO='VINO'"), 1);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->HaDeGravar);
    EXPECT_EQ(f->VECLPosicio, epPeu);
    // The delivery note's risk is on the customer.
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25"))), Money::fromDouble(24.2));
    Foto(U("albara"));
}

TEST_P(GravarFinestra, ACashInvoiceStopsAtTheAmountCollectedThenSavesWithItsHeaderRowAndReceipts)
{
    Obre(eFactura);
    ASSERT_EQ(f->Estat(), etAlta);
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("2"));
    FinDesDelCodi();
    EXPECT_EQ(f->VECLPosicio, epImprCobr);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN"), 0);
    ASSERT_EQ(f->Estat(), etAlta);
    f->EditImprCobr->setText(U("12,10"));
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'"), 1);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT F_TOTAL FROM KDFAC"))), Money::fromDouble(12.1));
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT F_PEN_COBR FROM KDFAC"))), Money());
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT SUM(R_IMP_COB) FROM KDREV"))), Money::fromDouble(12.1));
    EXPECT_EQ(f->Estat(), etMostra);
    Foto(U("factura"));
}

TEST_P(GravarFinestra, AFailingStepStoresNothingAndKeepsTheDocumentOnScreen)
{
    if (EsMySQL()) {
        Executa(U("CREATE TRIGGER T_FALLA BEFORE INSERT ON KDFAC FOR EACH ROW SIGNAL SQLSTATE '45000' "
                  "SET MESSAGE_TEXT='falla'"));
    } else {
        Executa(U("CREATE EXCEPTION E_FALLA 'falla'"));
        Executa(U("CREATE TRIGGER T_FALLA FOR KDFAC BEFORE INSERT AS BEGIN EXCEPTION E_FALLA; END"));
    }
    Executa(U("UPDATE KDCLI SET C_FOR_PAGO='0103001' WHERE C_NUMERO=25"));
    Obre(eFactura);
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("3"));
    const QString numero = f->Numero->text();
    FinDesDelCodi();
    ASSERT_EQ(f->Missatges.value(0), 91000);
    EXPECT_EQ(f->Arguments.value(0), U("cabecera y pie de factura"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_TRUE(f->HaDeGravar);
    EXPECT_EQ(f->Numero->text(), numero);
    EXPECT_EQ(f->Reixa->Cells(f->ColumnaSlot(kdcCodi), 0), U("VINO"));
    Foto(U("fallada"));
    // Once the fault is gone the same document saves.
    Executa(U("DROP TRIGGER T_FALLA"));
    f->Missatges.clear();
    FinDesDelCodi();
    EXPECT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(f->Estat(), etMostra);
}

// A stored invoice taken for change from its footer and saved again with End: the lines, the
// totals, the header row, the receipts and the risk follow the change, and nothing is doubled.
TEST_P(GravarFinestra, AStoredInvoiceTakenForChangeIsSavedAgainWithEnd)
{
    Executa(U("UPDATE KDCLI SET C_FOR_PAGO='0103001' WHERE C_NUMERO=25"));
    Obre(eFactura);
    ASSERT_EQ(f->Estat(), etAlta);
    // The window active, as under a user's hands: its fields get and lose the focus.
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f, 2000)) << "the window did not become active";
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("2"));
    FinDesDelCodi();
    ASSERT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    ASSERT_EQ(f->Estat(), etMostra);
    const QString numero = f->Numero->text();
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT SUM(R_IMP_REC) FROM KDREV"))), Money::fromDouble(12.1));

    // The grid entered from the footer takes the invoice for change.
    ASSERT_EQ(f->VECLPosicio, epPeu);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_TRUE(f->BotoINT->hasFocus());
    f->Reixa->SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etModificant);
    ASSERT_EQ(f->Reixa->Cells(f->ColumnaSlot(kdcCodi), 0), U("VINO"));
    Escriu(kdcQuantitat, 0, U("3"));
    Escriu(kdcCodi, 1, U("VINO"));
    Escriu(kdcQuantitat, 1, U("1"));
    ASSERT_TRUE(f->HaDeGravar);
    FinDesDelCodi();
    EXPECT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    EXPECT_EQ(f->Numero->text(), numero);
    // (3 + 1) x 5 + 21 % = 24.20, under the same number.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='VINO'"), 2);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3'"))), Money::fromDouble(4));
    EXPECT_EQ(N("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C3'"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT F_TOTAL FROM KDFAC"))), Money::fromDouble(24.2));
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT F_PEN_COBR FROM KDFAC"))), Money::fromDouble(24.2));
    // The receipts made again from the new total, not added to the old ones.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDREV"), 1);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT SUM(R_IMP_REC) FROM KDREV"))), Money::fromDouble(24.2));
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25"))), Money::fromDouble(24.2));
    // The footer shows the stored document; the receipts window opened on the changed invoice.
    EXPECT_EQ(f->PeuTotal, Money::fromDouble(24.2));
    EXPECT_EQ(f->Cobraments, QStringList{U("A/") + numero + U(" 25")});
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->HaDeGravar);
    Foto(U("factura_modificada"));
}

// A cash invoice for a customer with 50.00 of advances: at the amount collected the balance
// shows and line button A brings up the advances (at most the total); 10.00 of advances and
// 2.10 collected are stored with the invoice and the advances left fall to 40.00.
TEST_P(GravarFinestra, ACashInvoiceUsesThePartysAdvances)
{
    Executa(U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB) "
              "VALUES ('*',0,'2026-03-01',1,25,50,50)"));
    Obre(eFactura);
    ASSERT_EQ(f->Estat(), etAlta);
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f, 2000)) << "the window did not become active";
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("2"));
    FinDesDelCodi();
    ASSERT_EQ(f->VECLPosicio, epImprCobr);
    ASSERT_TRUE(f->EditImprCobr->hasFocus());
    EXPECT_EQ(f->ImportAnticipsMax, Money::fromDouble(12.1));
    EXPECT_TRUE(f->SaldoAnticip->isVisible());
    EXPECT_EQ(TextAMoneda(f->SaldoAnticip->text()), Money::fromDouble(50));
    EXPECT_FALSE(f->AnticipsVisibles());
    f->Boto2LinAClick();
    ASSERT_TRUE(f->AnticipsVisibles());
    EXPECT_FALSE(f->EditImprCobr->isVisible());
    EXPECT_EQ(TextAMoneda(f->ImprAnticips->text()), Money::fromDouble(12.1));
    EXPECT_EQ(f->VECLPosicio, epImprResteCobrAnticips);
    // The advances used go from 0 to the limit.
    for (const auto& [text, bo] : {std::pair{"0", true}, std::pair{"12,10", true}, std::pair{"12,11", false},
                                   std::pair{"-1", false}}) {
        QString v = U(text);
        EXPECT_EQ(f->ImprAnticipsValida(v, false), bo) << text;
    }
    // 10.00 of advances; line button B at the rest collected gives what the total leaves.
    f->ImprAnticips->setText(U("10"));
    ASSERT_EQ(f->VECLPosicio, epImprResteCobrAnticips);
    f->Boto2LinBClick();
    EXPECT_EQ(TextAMoneda(f->ImprResteCobrAnticips->text()), Money::fromDouble(2.1));
    // Enter and Backspace at the start move between the two.
    ASSERT_TRUE(f->ImprResteCobrAnticips->hasFocus());
    f->ImprResteCobrAnticips->setCursorPosition(0);
    QTest::keyClick(f->ImprResteCobrAnticips, Qt::Key_Backspace);
    EXPECT_TRUE(f->ImprAnticips->hasFocus());
    EXPECT_EQ(f->VECLPosicio, epImprAnticips);
    QTest::keyClick(f->ImprAnticips, Qt::Key_Return);
    EXPECT_TRUE(f->ImprResteCobrAnticips->hasFocus());
    EXPECT_EQ(TextAMoneda(f->ImprAnticips->text()), Money::fromDouble(10));
    // F3 (the fields' search button) moves on as Enter does.
    f->ImprAnticips->setFocus();
    QTest::keyClick(f->ImprAnticips, Qt::Key_F3);
    EXPECT_TRUE(f->ImprResteCobrAnticips->hasFocus());
    Foto(U("anticips"));
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>()) << f->Arguments.join(U(" | ")).toStdString();
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT F_PEN_COBR FROM KDFAC"))), Money());
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 25, Money()), Money::fromDouble(40));
    // Cleared, the window has the amount collected back.
    f->PosaTotEnBlanc();
    EXPECT_FALSE(f->AnticipsVisibles());
    EXPECT_FALSE(f->SaldoAnticip->isVisible());
}

EMPRESA_PROVA_MOTORS(GravarFinestra);
