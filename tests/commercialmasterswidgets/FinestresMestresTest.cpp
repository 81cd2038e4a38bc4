// The master-file windows on a company of each engine: each opens on its table and shows its
// record; a section typed with no number takes the next one; every window is grabbed to an
// image for a look.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentINI.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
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
