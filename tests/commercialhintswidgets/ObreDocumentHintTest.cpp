// The go-to of a hinted value: master windows opened and positioned on the code, windows still to
// be built saying so, records without a window opening nothing; the restaurant's own windows.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "RespostesMissatges.h"
#include "VQ.Defs.HintAPreview.ObreDocument.h"
#include "VQ.Operacions.Mestres.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.HintAPreview.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// Waits until the condition holds, asking every 20 ms, and gives up after about ms milliseconds.
// With ms at 0 it asks once and does not wait.
template <class F>
[[nodiscard]] bool Espera(F condicio, int ms = 3000)
{
    for (int t = 0; t < ms; t += 20) {
        if (condicio())
            return true;
        // qWait keeps the event loop running; a plain sleep would hold up the very window work
        // being waited for.
        QTest::qWait(20);
    }
    // Asked once more, so that a condition met during the last wait still counts.
    return condicio();
}

class ObreDocumentHint : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glob->SetPrograma(QStringLiteral("QUORVA"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (12,'BAR PEPE')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (13,'CASA PACO')");
        // Section 0 goes in before the article, whose A_SECCION refers to it.
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA, S_CLAVE) VALUES (0, 'General', 0, 0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','CAFE SOLO',0)");
        context.EstableixEmpresaActual("2026", "0001");
    }
    void TearDown() override
    {
        // The windows are closed, and their pending events handled, before the base class takes
        // down what they were working with.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        Processa(5);
        EmpresaProva::TearDown();
    }
    // Gives an empty text when there is no window or no code field, so it can be called while a
    // window is still being set up.
    static QString CodiMostrat(tZ72MantMDIF* f) { return f && f->Codi ? f->Codi->text().trimmed() : QString(); }
};

}  // namespace

TEST_P(ObreDocumentHint, TheCustomerWindowComesToTheClickedCustomer)
{
    KDHintAPreviewObreDocument(NumTaulaKDCLI, QStringLiteral("12"));
    ASSERT_NE(KDCLMF, nullptr);
    // Both conditions are needed: the code may already be in its field while the record is not yet
    // on show.
    EXPECT_TRUE(Espera([] { return KDCLMF->Estat() == etMostra && CodiMostrat(KDCLMF) == QLatin1String("12"); }))
        << CodiMostrat(KDCLMF).toStdString() << " " << int(KDCLMF->Estat());
    // Showing another customer (the user's focus elsewhere, as after a click in a preview): back to
    // the code and the clicked one loaded.
    KDCLMF->clearFocus();
    // clearFocus acts only on the widget that holds the focus, which may be a field inside the
    // window, so that one is cleared as well.
    if (QWidget* enfocat = QApplication::focusWidget())
        enfocat->clearFocus();
    Processa(5);
    ASSERT_EQ(KDCLMF->Estat(), etMostra) << int(KDCLMF->Estat());
    KDHintAPreviewObreDocument(NumTaulaKDCLI, QStringLiteral("13"));
    EXPECT_TRUE(Espera([] { return KDCLMF->Estat() == etMostra && CodiMostrat(KDCLMF) == QLatin1String("13"); }))
        << CodiMostrat(KDCLMF).toStdString();
    // On another page the window only comes forward.
    KDCLMF->PageControl->setCurrentIndex(1);
    Processa(5);
    // The window may not have stayed on the second page; the check makes sense only if it did.
    if (KDCLMF->PageControl->currentIndex() == 1) {
        KDHintAPreviewObreDocument(NumTaulaKDCLI, QStringLiteral("12"));
        // Nothing is expected to change, so there is no condition to wait for: pending events are
        // run and customer 13 must still be there, although 12 was asked for.
        Processa(5);
        EXPECT_EQ(KDCLMF->PageControl->currentIndex(), 1);
        EXPECT_EQ(CodiMostrat(KDCLMF), QStringLiteral("13"));
    }
}

TEST_P(ObreDocumentHint, NothingOpensForUsersEmptyKeysAndNumbersWithoutWindow)
{
    RespostesMissatges avisos({}, QStringLiteral("Aceptar"));
    auto visibles = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    // Compared with the count before the calls and not with zero, as other windows may already be
    // visible.
    const int abans = visibles();
    KDHintAPreviewObreDocument(HintTaulaUsuari, QStringLiteral("ANA"));
    KDHintAPreviewObreDocument(HintTaulaAlbaraFactura, QStringLiteral("57"));
    KDHintAPreviewObreDocument(NumTaulaKDCLI, QString());
    KDHintAPreviewObreDocument(4321, QStringLiteral("1"));
    // Without this an opening or a message still waiting in the event queue would go unnoticed by
    // the checks below.
    Processa(5);
    EXPECT_EQ(visibles(), abans);
    EXPECT_TRUE(avisos.Textos.isEmpty());
}

TEST_P(ObreDocumentHint, TheRestaurantOpensItsOwnArticleWindowAndHandsSuppliersOn)
{
    VQHintAPreviewObreDocument(NumTaulaKDART, QStringLiteral("CAFE"));
    ASSERT_NE(VQARMF, nullptr);
    EXPECT_TRUE(Espera([] { return VQARMF->Estat() == etMostra && CodiMostrat(VQARMF) == QLatin1String("CAFE"); }))
        << CodiMostrat(VQARMF).toStdString();
    // A supplier goes through the commercial go-to, whose window is still to be built.
    RespostesMissatges avisos({QStringLiteral("Aceptar")}, QStringLiteral("Aceptar"));
    // No supplier 4 has been inserted: the notice is about the window and does not depend on the
    // record.
    VQHintAPreviewObreDocument(NumTaulaKDPRO, QStringLiteral("4"));
    EXPECT_TRUE(Espera([&] { return !avisos.Textos.isEmpty(); }, 2000));
    EXPECT_EQ(avisos.Textos, QStringList{TextFinestraNoDisponible()});
}

TEST_P(ObreDocumentHint, TheProductRegistersItsThreeHooks)
{
    InstallaHintAPreviewVQ();
    const tZ72HooksHintAPreview& h = HooksHintAPreview();
    EXPECT_TRUE(h.OnHintAPreviewText);
    EXPECT_TRUE(h.OnHintAPreviewDades);
    ASSERT_TRUE(h.OnHintAPreviewObreDocument);
    tZ72HintAPreviewDades d;
    // The hook is called without a context, so getting customer 13 shows that it finds the
    // fixture's company by itself. Row 1 of the card is the company name, after the number in row
    // 0.
    ASSERT_TRUE(h.OnHintAPreviewDades(NumTaulaKDCLI, QStringLiteral("13"), d));
    EXPECT_EQ(d.Valors.value(1), QStringLiteral("CASA PACO"));
    // The hooks are shared by the whole process and would otherwise stay set after this fixture is
    // gone, for the next test to find.
    HooksHintAPreview() = {};
}

EMPRESA_PROVA_MOTORS(ObreDocumentHint);
