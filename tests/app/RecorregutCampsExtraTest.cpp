// The extra-fields journey: after the first start the customers table is given two extra fields by
// importing a layout (a file that is no layout is refused first, changing nothing); the user then
// opens Ficheros > Clientes from the menu, finds the extra page, fills it for a new customer, keeps
// it, and sees the values again when the window is opened anew. The configuration button of the
// empty window opens the designer, which the user cancels with Esc: the window is as it was.
#include "Recorregut.h"

#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.CampsExtra.Disseny.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

const QByteArray kLayout =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><c_extra><VERSION>000001</VERSION><nombre_tabla>KDCLI</nombre_tabla>"
    "<estructuraBD><defcampo><nombre>OBSERVACIO</nombre><tipo>M</tipo><longitud>1</longitud><predefinido/></defcampo>"
    "<defcampo><nombre>CONTACTO</nombre><tipo>A</tipo><longitud>30</longitud><predefinido/></defcampo>"
    "<defcampo><nombre>ZONA</nombre><tipo>A</tipo><longitud>1</longitud><predefinido/></defcampo></estructuraBD>"
    "<hoja><nombre>Reparto</nombre>"
    "<etiqueta><x>10</x><y>12</y><texto>Persona de contacto</texto></etiqueta>"
    "<etiqueta><x>10</x><y>42</y><texto>Zona de reparto</texto></etiqueta>"
    "<editor><x>160</x><y>10</y><campo>CONTACTO</campo></editor>"
    "<editor><x>160</x><y>40</y><campo>ZONA</campo><Valores><item><valor>N</valor><texto>Norte</texto></item>"
    "<item><valor>S</valor><texto>Sur</texto></item></Valores></editor>"
    "<marco><x>2</x><y>0</y><ancho>420</ancho><alto>80</alto><texto>Entrega</texto></marco>"
    "</hoja></c_extra>";

TEST_F(Journey, CustomerExtraFieldsFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList vist;
    QString refusat;
    user.AtMainWindow([&](TZ72MainF& main) {
        // The opened company loaded a model for the customers table.
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        const auto modelClients = [&context]() -> tZ72cExtraControls* {
            const int n = context.QuinaTaulaEs(QStringLiteral("KDCLI"));
            return n < 0 ? nullptr : context.Taules[size_t(n)].cExtraControls.get();
        };
        const bool carregat = WaitFor([&] { return modelClients() != nullptr; }, 60000);
        tZ72cExtraControls* model = modelClients();
        if (!carregat || !model) {
            ADD_FAILURE() << "no extra-field model at company opening";
            main.close();
            return;
        }
        // What the designer's import does with a file: one that holds no layout is refused.
        const tZ72cExtraEstructura abans = model->EstructuraBD;
        refusat = ImportaCampsExtra(*model, "<?xml version=\"1.0\"?><cfg_busca/>").Error;
        EXPECT_EQ(model->EstructuraBD, abans);
        const tZ72ResultatCampsExtra r = ImportaCampsExtra(*model, kLayout);
        ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();

        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        QWidget* pagina = f->PageControl->findChild<QWidget*>(QStringLiteral("Extra_1"));
        ASSERT_NE(pagina, nullptr) << "no extra page in the customers window";
        // The configuration button of the empty window opens the designer; Esc cancels it.
        f->BotoConfigClick();
        QCoreApplication::processEvents();
        TZ72cExtraFrame* d = DissenyadorObert(f);
        ASSERT_NE(d, nullptr) << "the designer did not open";
        QTest::keyClick(d, Qt::Key_Escape);
        WaitFor([&] { return DissenyadorObert(f) == nullptr; });
        EXPECT_EQ(DissenyadorObert(f), nullptr);
        EXPECT_EQ(model->EstructuraBD.size(), 3u);
        vist << f->PageControl->tabText(f->PageControl->indexOf(pagina));
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BAR REPARTO"));
        const QString numero = f->Codi->TextSenseFormat().trimmed();
        f->PageControl->setCurrentWidget(pagina);
        QCoreApplication::processEvents();
        auto* contacte = pagina->findChild<tZ72Edit*>(QStringLiteral("CAMPO_EXTRA_CONTACTO"));
        auto* zona = pagina->findChild<tZ72ComboBox*>(QStringLiteral("CAMPO_EXTRA_ZONA"));
        ASSERT_NE(contacte, nullptr);
        ASSERT_NE(zona, nullptr);
        contacte->setFocus();
        QTest::keyClicks(contacte, QStringLiteral("Ana Ruiz"));
        zona->setCurrentIndex(1);
        user.Picture(sub, QStringLiteral("extra-page"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        f->PageControl->setCurrentWidget(f->Mant);
        sub->close();
        QCoreApplication::processEvents();

        // Opened anew from the menu, the customer shows its extra values.
        QMdiSubWindow* sub2 = OpenByOperation(main, OperacioClients);
        auto* g = sub2 ? qobject_cast<TKDCLMF*>(sub2->widget()) : nullptr;
        ASSERT_NE(g, nullptr);
        g->Codi->setFocus();
        g->Codi->setText(numero);
        QTest::keyClick(g->Codi, Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget* pagina2 = g->PageControl->findChild<QWidget*>(QStringLiteral("Extra_1"));
        ASSERT_NE(pagina2, nullptr);
        g->PageControl->setCurrentWidget(pagina2);
        QCoreApplication::processEvents();
        vist << pagina2->findChild<tZ72Edit*>(QStringLiteral("CAMPO_EXTRA_CONTACTO"))->text().trimmed();
        vist << pagina2->findChild<tZ72ComboBox*>(QStringLiteral("CAMPO_EXTRA_ZONA"))->currentText();
        user.Picture(sub2, QStringLiteral("extra-page-again"));
        g->PageControl->setCurrentWidget(g->Mant);
        sub2->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(refusat, TextImportacioIncorrecta());
    EXPECT_EQ(vist, QStringList({QStringLiteral("Reparto"), QStringLiteral("Ana Ruiz"), QStringLiteral("Sur")}));
    EXPECT_TRUE(user.Messages.isEmpty()) << user.Messages.join(u'\n').toStdString();
    ExpectClean(user);
}

}  // namespace
