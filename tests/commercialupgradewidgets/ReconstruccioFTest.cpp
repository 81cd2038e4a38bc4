// The commercial rebuild window over every engine: its hidden options, shown by the second
// button of the bar (stock on Firebird only), and a run that rebuilds the customers' risk; and
// the un-marking dialog's questions. Pictures of both go to the build folder.
#include "EmpresaProva.h"
#include "KD.Tractaments.OperacionsSuport.h"
#include "KD.Tractaments.Reconstruccio.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>

using empresaprova::EmpresaProva;

namespace {

// Fixture that runs the window tests on the engine given as the test parameter. A test creates its
// window and stores it in finestra, so TearDown can destroy it even when an assertion ends the
// test early.
class ReconstruccioF : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked again here before touching the company.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
    }
    void TearDown() override
    {
        // The window goes before the base TearDown runs. If it was already destroyed, the QPointer
        // is null and the delete does nothing.
        delete finestra.data();
        Processa();
        EmpresaProva::TearDown();
    }
    void Foto(QWidget* w, const QString& nom)
    {
        const QString carpeta = QDir::currentPath() + QStringLiteral("/screens/upgrade");
        QDir().mkpath(carpeta);
        // The engine name ends the file name, so the pictures of one engine do not overwrite those
        // of another.
        w->grab().save(carpeta + u'/' + nom + u'_' + QString::fromStdString(empresaprova::NomMotor({GetParam(), 0})) + QStringLiteral(".png"));
    }
    QPointer<TKDFinestraReconstruccio> finestra;
};

TEST_P(ReconstruccioF, OptionsShowOnTheSecondButtonAndTheRunRebuildsTheRisk)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_RIESGO) VALUES (1, 500)");
    // One receipt of 75 with nothing collected, against a stored risk of 500: the rebuild must
    // give 75 - 0 = 75, and a run that did nothing would leave 500.
    Executa("INSERT INTO KDREV (R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_IMP_REC, R_IMP_COB) VALUES (1, 'A', 1, 1, '2026-01-02', 75, 0)");
    auto* f = CreaFinestra<TKDFinestraReconstruccio>(0, tZ72Opcions());
    finestra = f;
    f->show();
    Processa();
    EXPECT_FALSE(f->RecalculaRisc->isVisible());
    EXPECT_FALSE(f->CheckRecalcularExistencies->isVisible());
    EXPECT_TRUE(f->Boto2LinA->isVisible());
    EXPECT_TRUE(f->BotoINT->isEnabled());
    f->Boto2LinAClick();
    Processa();
    EXPECT_TRUE(f->RecalculaRisc->isVisible());
    EXPECT_EQ(f->CheckRecalcularExistencies->isVisible(), EsFirebird());
    f->RecalculaRisc->SetChecked(true);
    Foto(f, QStringLiteral("reconstruccio"));
    f->ReconstrueixDadesPrograma();
    EXPECT_TRUE(f->Error.isEmpty()) << f->Error.toStdString();
    EXPECT_EQ(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1")), Money::fromInteger(75));
    EXPECT_TRUE(f->Memo->toPlainText().contains(DonaTextIdioma(23223))) << f->Memo->toPlainText().toStdString();
    Foto(f, QStringLiteral("reconstruccio_feta"));
    // A second click hides them again, and a hidden option does not run.
    f->Boto2LinAClick();
    EXPECT_FALSE(f->RecalculaRisc->isVisible());
    // The option was ticked earlier and is not unticked by this test. 9 is neither the old 500 nor
    // the computed 75, so a rebuild that still ran would show as 75.
    Executa("UPDATE KDCLI SET C_RIESGO=9");
    f->ReconstrueixDadesPrograma();
    EXPECT_EQ(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1")), Money::fromInteger(9));
}

TEST_P(ReconstruccioF, UnmarkingDialogAsksSevenQuestions)
{
    Executa("UPDATE KDINI SET I_EJERCIC=2026");
    // The context has to reread KDINI after the update, because the default date checked below
    // comes from the year: 2026 gives 01/01/26.
    context.RefrescaValorsTaulaINI();
    tKDOperacionsSuportDesmarcarComptabilitzacio d;
    const tZ72LisrDefArrayObjecteFormulari p = d.DefineixPreguntes(&context);
    // Fatal on purpose: the checks below index up to p[6].
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[1].Name, "Tipo");
    EXPECT_EQ(p[1].FormulaEnabled, "FALSE");
    EXPECT_EQ(p[2].Name, "Facturas");
    EXPECT_TRUE(p[2].CheckBoxValorPredefinitNoChecked);
    EXPECT_EQ(p[5].ValorPredefinit.toString(), "01/01/26");
    EXPECT_EQ(p[6].CoordenadaX, 403);
    tKDOperacionsSuport s;
    const tZ72LisrDefArrayObjecteFormulari q = s.DefineixPreguntes(&context);
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[0].Color, TColor(15365376));
    EXPECT_EQ(q[2].Name, "Operacion");
}

}  // namespace

// TEST_P bodies need parameters to run; this line supplies the engines.
EMPRESA_PROVA_MOTORS(ReconstruccioF);
