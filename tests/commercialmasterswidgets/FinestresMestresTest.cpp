// The master-file windows on a company of each engine: each opens on its table and shows its
// record; a section typed with no number takes the next one; every window is grabbed to an
// image for a look.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentINI.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

void Processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class FinestresMestres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, 'General')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (200, 'Bebidas')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (998, 'Varios')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'Efectivo')");
        context.EstableixEmpresaActual("2026", "0001");
    }

    template <class F>
    F* Obre(int operacio)
    {
        auto* f = new F(nullptr, operacio, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }

    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
};

TEST_P(FinestresMestres, SectionsNumberAndShowTheDepartment)
{
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=999").toInt(), 1);
    {
        // With 999 taken a blank number fails at once (lower free numbers are not searched) and
        // the last section is shown.
        f.reset(Obre<TKDSEMF>(OperacioSeccions));
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        f->Codi->setFocus();
        f->Codi->setText(QString());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDSEC").toInt(), 4);
        EXPECT_EQ(f->Codi->text().trimmed(), "999");
    }
    f.reset(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->Descrip->text().trimmed(), "Bebidas");
    Captura(f.get(), "seccions");
    f->PageControl->setCurrentWidget(f->FullOpcions);
    Processa();
    Captura(f.get(), "seccions-opcions");
}

TEST_P(FinestresMestres, SectionSavesItsSpecialDiscountsWithTheRecord)
{
    Executa("UPDATE KDINI SET I_PREC_ESP='S'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'Casa Pepe')");
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_TRUE(f->PreusEspecials->isVisibleTo(f.get()) || !f->PreusEspecials->isHidden());
    auto posa = [&](int fila, int col, const QString& v) {
        if (f->PreusEspecials->rowCount() <= fila)
            f->PreusEspecials->setRowCount(fila + 1);
        f->PreusEspecials->setItem(fila, col, new QTableWidgetItem(v));
    };
    posa(0, 0, "C");
    posa(0, 1, "12");
    posa(0, 3, "5");
    EXPECT_EQ(f->PreusEspecials->item(0, 2)->text(), "Casa Pepe");
    f->Descrip->setText("Bebidas y refrescos");
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT Q_NUM_CLI FROM KDAPE WHERE Q_SECCION=200").toInt(), 12);
    EXPECT_EQ(Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=200").toString().trimmed(), "Bebidas y refrescos");

    // A duplicate row: neither the discounts nor the record are saved.
    posa(1, 0, "C");
    posa(1, 1, "12");
    posa(1, 3, "7");
    f->Descrip->setText("Otro nombre");
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    EXPECT_NE(f->GravaModificacions(false, false), mrYes);
    EXPECT_FALSE(respostes.Textos.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=200").toInt(), 1);
    EXPECT_EQ(Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=200").toString().trimmed(), "Bebidas y refrescos");
}

TEST_P(FinestresMestres, NoFreeAgentNumberShowsTheLastAgent)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (98, 'Penúltimo')");
    std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=99").toInt(), 1);

    std::unique_ptr<TKDVNMF> g(Obre<TKDVNMF>(OperacioVenedors));
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    g->Codi->setFocus();
    g->Codi->setText(QString());
    QTest::keyClick(g->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN").toInt(), 3);
    EXPECT_EQ(g->Codi->text().trimmed(), "99");
}

TEST_P(FinestresMestres, CommissionsCopiedAndClearedByTheKind)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (5, 'Ana', 1)");
    std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
    f->Codi->setFocus();
    f->Codi->setText("5");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    auto* primer = f->findChild<tZ72Edit*>("COM_MAR1");
    auto* darrer = f->findChild<tZ72Edit*>("COM_MAR9");
    ASSERT_TRUE(primer && darrer);
    ASSERT_TRUE(primer->isEnabled());
    primer->setFocus();
    Processa();
    primer->SetTextSenseFormat("2,5");
    f->Boto2LinA->click();
    Processa();
    EXPECT_EQ(darrer->TextSenseFormat(), primer->TextSenseFormat());
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT V_COM_MAR9 FROM KDVEN WHERE V_NUMERO=5")).toDouble(), 2.5);

    // Kind 0: the nine percentages emptied and disabled.
    auto* tipus = f->findChild<QComboBox*>("ComboTipoComision");
    ASSERT_TRUE(tipus);
    tipus->setCurrentIndex(0);
    emit tipus->activated(0);
    Processa();
    EXPECT_FALSE(darrer->isEnabled());
    EXPECT_TRUE(darrer->TextSenseFormat().trimmed().isEmpty() || TextAMoneda(darrer->TextSenseFormat()).isZero());
}

TEST_P(FinestresMestres, SavedInitialDataReachTheSettingsCache)
{
    Executa("UPDATE KDINI SET I_EMPRESA='Bar Prova', I_IVA1=21");
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
    auto* iva = f->findChild<tZ72Edit*>("IVA1");
    ASSERT_TRUE(iva);
    EXPECT_EQ(TextAMoneda(iva->TextSenseFormat().trimmed()).toDouble(), 21.0) << iva->TextSenseFormat().toStdString();
    iva->setFocus();
    iva->setText("10");
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT I_IVA1 FROM KDINI")).toDouble(), 10.0);
    EXPECT_EQ(VariantAMoneda(context.ValorINI("I_IVA1")).toDouble(), 10.0);
    f->PageControl->setCurrentWidget(f->FullDocuments);
    Processa();
    Captura(f.get(), "dades-inicials-documents");
}

TEST_P(FinestresMestres, BuiltInPaymentMeansStay)
{
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('RR', 'Recibos')");
    std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
    // Any other code is deleted after the question.
    {
        RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
        f->Codi->setFocus();
        f->Codi->setText("EF");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->BotoSUPClick();
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='EF'").toInt(), 0) << respostes.Textos.join(" | ").toStdString();
    }
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    f->Codi->setFocus();
    f->Codi->setText("rr");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='RR'").toInt(), 1);
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains("no se puede borrar")) << respostes.Textos.first().toStdString();
}

TEST_P(FinestresMestres, EveryWindowOpensOnItsTable)
{
    {
        std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
        f->Codi->setFocus();
        f->Codi->setText("EF");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(f->Descrip->text().trimmed(), "Efectivo");
        Captura(f.get(), "mitjans-cobrament");
    }
    {
        std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
        f->Codi->setFocus();
        f->Codi->setText(QString());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=1").toInt(), 1);
        Captura(f.get(), "venedors");
    }
    {
        std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
        Captura(f.get(), "dades-inicials");
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestresMestres);
