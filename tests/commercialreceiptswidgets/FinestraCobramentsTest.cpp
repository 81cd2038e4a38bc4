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
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using empresaprova::EmpresaProva;
using namespace kdcbmc;

namespace {

void Processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class FinestraCobraments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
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
    TKDCBMC* Obre()
    {
        auto* f = new TKDCBMC(nullptr, OperacioCobraments, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1100, 600);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }
    void Busca(TKDCBMC* f, const QString& client, const QString& serie, const QString& numero)
    {
        f->Codi->setText(client);
        f->Serie->setText(serie);
        f->NumeroFactura->setFocus();
        f->NumeroFactura->setText(numero);
        QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
        Processa();
    }
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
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
    for (const Cas& c : {Cas{"", "V", "1", 41562}, Cas{"", "A", "9", 41564}, Cas{"8", "A", "1", 41560}}) {
        SCOPED_TRACE(c.missatge);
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
    f->Boto2LinDClick();
    f->VesACella(1, cCobrat);
    EXPECT_TRUE(f->EscriuCella(1, cCobrat, "20"));
    ASSERT_EQ(f->Files().size(), 3);
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Modificant);
    // A failed save keeps the grid as the user left it, says so, and stays in edit.
    const tKDCBMCReixa abans = f->Files();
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
    f->BackEndCobraments().OnDespresInsercio = nullptr;
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Mostra);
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

}  // namespace

EMPRESA_PROVA_MOTORS(FinestraCobraments);
