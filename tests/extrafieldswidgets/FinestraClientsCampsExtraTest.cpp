// A customer's extra fields through the customers window, on a company of each engine: once the
// customers table has two extra fields, the window shows an extra page whose values are saved
// and shown again, and a field the layout shows but the table lost is simply not shown.
#include "EmpresaProva.h"
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// Each test gets a company with customer 1 and the customers table's extra-field model. The
// windows read that same model, so a test changes the design through it and then opens a window to
// see the effect.
class FinestraClientsCampsExtra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this check the insert below would run on a company that was not created.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA, C_SER_FAC, C_SUBCTA) VALUES (1, 'Uno', 1, 'A', '43000001')");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        InstallaCampsExtra();
        CarregaCampsExtraTaules(context);
        const int n = context.QuinaTaulaEs("KDCLI");
        // The index is checked before the cast: a negative one turned into size_t would be a huge
        // position in Taules.
        ASSERT_GE(n, 0);
        model = context.Taules[size_t(n)].cExtraControls.get();
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        // The hook is a static member and outlasts the fixture, so it is emptied here to keep
        // later tests in the same process from building extra pages.
        tZ72MantMDIF::OnConstrueixPestanyesCampsExtra = nullptr;
        EmpresaProva::TearDown();
    }

    // The design a user would make: a text and a closed list on the first tab.
    void Dissenya()
    {
        // The part estructuraBD describes the table columns (CONTACTO of 30 characters, ZONA of 1)
        // and hoja the page that edits them. An editor with Valores becomes a closed list: the
        // column holds the valor and the user sees the texto, so S is stored and Sur is shown.
        const QByteArray layout =
            "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
            "<defcampo><nombre>CONTACTO</nombre><tipo>A</tipo><longitud>30</longitud></defcampo>"
            "<defcampo><nombre>ZONA</nombre><tipo>A</tipo><longitud>1</longitud></defcampo>"
            "</estructuraBD><hoja><nombre>Reparto</nombre>"
            "<etiqueta><x>10</x><y>12</y><texto>Contacto</texto></etiqueta>"
            "<etiqueta><x>10</x><y>42</y><texto>Zona</texto></etiqueta>"
            "<editor><x>150</x><y>10</y><campo>CONTACTO</campo></editor>"
            "<editor><x>150</x><y>40</y><campo>ZONA</campo><Valores><item><valor>N</valor><texto>Norte</texto></item>"
            "<item><valor>S</valor><texto>Sur</texto></item></Valores></editor>"
            "</hoja></c_extra>";
        const auto r = ImportaCampsExtra(*model, layout, &context);
        ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    }

    // Opens the window as far as a user would find it: creation step, show, activation, then the
    // table-opening message. The caller owns the window, and resetting the pointer closes it.
    std::unique_ptr<TKDCLMF> Obre()
    {
        auto f = std::unique_ptr<TKDCLMF>(new TKDCLMF(nullptr, OperacioClients, tZ72Opcions()));
        f->ExecutaFormCreate();
        f->resize(1280, 760);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // The event may live on the stack because sendEvent delivers it before returning and takes
        // no ownership; postEvent would need one made with new.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f.get(), &obra);
        Processa();
        return f;
    }

    void Mostra(TKDCLMF* f, int numero)
    {
        f->Codi->setFocus();
        f->Codi->setText(QString::number(numero));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }

    // Borrowed from the context's table entry; the fixture must not delete it.
    tZ72cExtraControls* model = nullptr;
};

TEST_P(FinestraClientsCampsExtra, ExtraValuesAreSavedAndShownAgain)
{
    {
        // Without extra fields the window has no extra page.
        auto f = Obre();
        // The inner block destroys this window before the design changes, so no open window holds
        // controls made from the older model.
        for (int i = 0; i < f->PageControl->count(); ++i)
            EXPECT_FALSE(tZ72MantMDIF::EsPestanyaCampsExtra(f->PageControl->widget(i)));
    }
    Dissenya();
    auto f = Obre();
    QWidget* pagina = f->PageControl->findChild<QWidget*>("Extra_1");
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(f->PageControl->indexOf(pagina), 1);
    EXPECT_EQ(f->PageControl->tabText(1), "Reparto");
    auto* contacte = pagina->findChild<tZ72Edit*>("CAMPO_EXTRA_CONTACTO");
    auto* zona = pagina->findChild<tZ72ComboBox*>("CAMPO_EXTRA_ZONA");
    ASSERT_NE(contacte, nullptr);
    ASSERT_NE(zona, nullptr);
    EXPECT_TRUE(f->vLlistaObj.contains(contacte));

    Mostra(f.get(), 1);
    f->PageControl->setCurrentWidget(pagina);
    Processa();
    contacte->setFocus();
    contacte->setText("Ana Ruiz");
    // Index 1 is the second item of the list, which is S in the column and Sur on screen.
    zona->setCurrentIndex(1);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    // Read straight from the table, so the check does not depend on what the window believes it
    // saved. The trim drops any padding the column adds.
    EXPECT_EQ(Valor("SELECT CONTACTO FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), "Ana Ruiz");
    EXPECT_EQ(Valor("SELECT ZONA FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), "S");
    f->grab().save(QDir(qEnvironmentVariable("QUORVA_TEST_GRABS", root.path()))
                       .filePath(QStringLiteral("clients-extra-%1.png").arg(int(GetParam()))));
    // The first window goes before the second opens, so the values seen next can only come from
    // what was saved.
    f.reset();

    auto g = Obre();
    Mostra(g.get(), 1);
    auto* contacte2 = g->findChild<tZ72Edit*>("CAMPO_EXTRA_CONTACTO");
    auto* zona2 = g->findChild<tZ72ComboBox*>("CAMPO_EXTRA_ZONA");
    ASSERT_NE(contacte2, nullptr);
    EXPECT_EQ(contacte2->text().trimmed(), "Ana Ruiz");
    EXPECT_EQ(zona2->currentText(), "Sur");
    g.reset();
    // The closed windows left no control behind in the shared model.
    for (tZ72cExtraControlScrollbox* p : model->Pestanyes()) {
        EXPECT_TRUE(p->fPtrControl.isNull());
        for (tZ72cExtraControl* c : p->Items())
            EXPECT_TRUE(c->fPtrControl.isNull());
    }
}

TEST_P(FinestraClientsCampsExtra, AnItemWhoseFieldIsMissingIsNotShown)
{
    Dissenya();
    // The model names a field the table does not have (as after an outside change).
    auto* fantasma = new tZ72cExtraControlEdit(model->Pestanyes().front());
    // The item hangs from the first page of the model but no column is added, which leaves the
    // model and the table out of step.
    fantasma->Camp = "FANTASMA";
    fantasma->x = 150;
    fantasma->y = 70;
    auto f = Obre();
    EXPECT_NE(f->findChild<tZ72Edit*>("CAMPO_EXTRA_CONTACTO"), nullptr);
    EXPECT_EQ(f->findChild<QWidget*>("CAMPO_EXTRA_FANTASMA"), nullptr);
    // The window skips the item without taking it out of the shared design, and the save below
    // still has to succeed with it there.
    EXPECT_TRUE(model->Pestanyes().front()->Items().contains(fantasma));
    Mostra(f.get(), 1);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
}

EMPRESA_PROVA_MOTORS(FinestraClientsCampsExtra);

}  // namespace
