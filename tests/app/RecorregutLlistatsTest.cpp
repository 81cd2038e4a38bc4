// The reports journey: after the first start the user keeps a customer, opens Listados > Clientes,
// makes a list of their own (it opens in the designer, kept as it came), looks at it on screen,
// changes its format in the designer from the preview and keeps it: the stored format has the change.
#include "Recorregut.h"

#include "../reports/printing/PlanificadorCups.h"
#include "KD.Llistes.Clients.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Dialegs.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari.h"
#include "Z72.Finestres.Tractament.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

const QString kClauLlistats = QStringLiteral("secreto1");
const QString kLlista = QStringLiteral("Clientes del recorrido");
const QString kPeu = QStringLiteral("Pie puesto en el generador");

int Fila(QTableWidget* t, const QString& text)
{
    for (int i = 0; i < t->rowCount(); ++i)
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->item(i, c) && t->item(i, c)->text().trimmed() == text)
                return i;
    return -1;
}

// The Enter button takes the focus (the user tabs to it), so the bar shows the run buttons.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

// What the user does in a report's preview: looks at the first page, then closes or asks for the designer.
void MiraPreview(ScriptedUser& user, QWidget* w, const QString& nom, bool disseny, QStringList& vist)
{
    auto* p = static_cast<TLLPreviewF*>(w);
    RunEventsFor(400);
    user.Inspect(p, nom);
    user.Picture(p, nom);
    vist << nom;
    if (disseny)
        p->DefinirLlistat->click();
    else
        p->Cancelar->click();
}

// The file name typed in the export dialog's name field, then accepted.
void Exporta(QWidget* w, const QString& fitxer)
{
    auto* x = static_cast<tLLExportDialog*>(w);
    if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nom->setText(fitxer);
    x->accept();
}

// The report dialog's FIN button to the default printer of the test print scheduler; the text the printer
// got. The scheduler's printer is shared with other test programs, so the text is looked for among the
// jobs that arrived since the click; a job of ours that never came makes the user print again.
QString Imprimeix(TZ72LISRF* d, PlanificadorCups& cups, const QString& esperat)
{
    const QString cola = QStringLiteral("QuorvaColor");
    QString imprès;
    for (int intent = 0; intent < 3 && !imprès.contains(esperat); ++intent) {
        const QStringList abans = cups.Treballs(cola);
        cups.Buida(cola);
        EnfocaINT(d->BotoINT, d->DefinicioFinestraActual);
        d->BotoFIN->click();
        WaitFor([] { return CuaImpressio() == nullptr || (CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil()); }, 30000);
        imprès = cups.TextNou(cola, abans, esperat);
    }
    return imprès;
}

TEST_F(Journey, AUserListFromTheMenuToPreviewAndDesigner)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauLlistats);
    QStringList vist;
    bool dissenyat = false;
    QString guardat;
    const QString pdfLlista = root.file(QStringLiteral("clientes.pdf"));
    user.AtMainWindow([&](TZ72MainF& main) {
        // A customer to list.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* c = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(c, nullptr) << "the customers window did not open";
        c->Codi->setFocus();
        c->Codi->clear();
        QTest::keyClick(c->Codi, Qt::Key_Return);
        c->Descrip->setFocus();
        QTest::keyClicks(c->Descrip, QStringLiteral("BAR LA PLAZA"));
        c->BotoFINClick();
        QCoreApplication::processEvents();
        sub->close();

        // Listados > Clientes: a list of the user's own, made from the master list.
        sub = OpenByOperation(main, OperacioLlistatsClients);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        ASSERT_NE(f, nullptr) << "the report-list window did not open";
        user.Inspect(f, QStringLiteral("LLISTF"));
        user.Picture(sub, QStringLiteral("report-list"));
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, 0);
        user.Expect(QStringLiteral("TZ72TRARF"), [&user](QWidget* w) {
            auto* t = static_cast<TZ72TRARF*>(w);
            user.Picture(t, QStringLiteral("list-properties"));
            if (auto* nom = t->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Nombre")))
                nom->setText(kLlista);
            t->BotoINT->click();
        });
        // A new list opens in the designer at once: kept as it came from the master.
        user.Expect(QStringLiteral("tLLGeneradorF"), [&user](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            RunEventsFor(200);
            user.Inspect(g, QStringLiteral("new-list-designer"));
            user.Picture(g, QStringLiteral("new-list-designer"));
            g->BotoINT->click();
        });
        f->NouProgramable();
        ASSERT_TRUE(WaitFor([&] { return Fila(f->ReixaLProg, kLlista) >= 0; }, 5000));
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        QTest::keyClick(f->ReixaLProg, Qt::Key_Return);
        RunEventsFor(50);
        user.Picture(sub, QStringLiteral("list-selected"));

        // On screen, then its format in the designer: a footer label, kept with OK.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) { MiraPreview(user, w, QStringLiteral("list-preview"), true, vist); });
        user.Expect(QStringLiteral("tLLGeneradorF"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            RunEventsFor(200);
            user.Inspect(g, QStringLiteral("designer"));
            tLLInforme* inf = g->InformeMostrat;
            tLLBanda* cap = nullptr;
            for (int i = 0; inf && i < inf->Bandas->Count(); ++i)
                if (inf->Bandas->fGetBanda(i)->TipoBanda == tLLTB_CabeceraPagina)
                    cap = inf->Bandas->fGetBanda(i);
            if (auto* zona = g->ZonaDeBanda(cap)) {
                g->BotoEinaClick(1);
                zona->PremRatoli(Qt::LeftButton, {}, 300, 8);
                zona->DeixaRatoli(Qt::LeftButton, {}, 300, 8);
                if (tLLPropEdit* texto = g->DialegPropietats->BuscaComponent(QStringLiteral("texto1"))) {
                    texto->setText(kPeu);
                    texto->ProcessaSortida();
                    dissenyat = true;
                }
                if (tLLPropEdit* ample = g->DialegPropietats->BuscaComponent(QStringLiteral("widthcm"))) {
                    ample->setText(QStringLiteral("8"));
                    ample->ProcessaSortida();
                }
            }
            user.Picture(g, QStringLiteral("designer"));
            g->BotoINT->click();
        });
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoINT->click();
        WaitFor([&user] { return user.ScriptDone(); }, 5000);

        // The list exported to a PDF prints the changed format.
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) { Exporta(e, pdfLlista); });
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        // The changed format is the list's stored one.
        sub->close();
        if (tZ72DadesDeThread* t = GLOB().ThreadPrincipal.get(); t && t->ConnexioComuLlistats()) {
            dal::Query q(*t->ConnexioComuLlistats(), QStringLiteral("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE D_NOMBRE=:N"));
            q.SetParam(QStringLiteral("N"), kLlista);
            if (q.Open() && !q.Eof())
                guardat = q.Value(0).toString();
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(dissenyat);
    EXPECT_EQ(vist, QStringList{QStringLiteral("list-preview")});
    EXPECT_TRUE(guardat.contains(kPeu)) << guardat.toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfLlista, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(kPeu)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BAR LA PLAZA"))) << text.toStdString();
    ExpectClean(user, user.Messages);
    qInfo().noquote() << "messages:" << user.Messages.join(QStringLiteral(" | "));
}

}  // namespace

namespace {

// Utilidades > Lista de Empresas: the report dialog sends the list to the screen, to the test print
// scheduler and to a PDF file.
TEST_F(Journey, TheCompanyListToTheScreenThePrinterAndAPdf)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauLlistats);
    const QString pdf = root.file(QStringLiteral("empresas.pdf"));
    QStringList vist;
    QString imprès;
    user.AtMainWindow([&](TZ72MainF& main) {
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            user.Inspect(d, QStringLiteral("company-list"));
            user.Picture(d, QStringLiteral("company-list"));
            user.Expect(QStringLiteral("TLLPreviewF"),
                        [&](QWidget* p) { MiraPreview(user, p, QStringLiteral("company-list-preview"), false, vist); });
            EnfocaINT(d->BotoINT, d->DefinicioFinestraActual);
            d->BotoINT->click();
            imprès = Imprimeix(d, cups, QStringLiteral("Lista de Empresas"));
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) { Exporta(e, pdf); });
            EnfocaINT(d->BotoINT, d->DefinicioFinestraActual);
            d->BotoF4->click();
            d->BotoESC->click();
        });
        TriggerWhenEnabled(main, 1033);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList{QStringLiteral("company-list-preview")});
    EXPECT_TRUE(imprès.contains(QStringLiteral("Lista de Empresas"))) << imprès.toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Lista de Empresas"))) << text.toStdString();
    // The export file dialog is placed by the toolkit over its parent and can end a few pixels below a
    // 768-pixel screen; it is left out of this check.
    ExpectClean(user, user.Messages);
}

}  // namespace

namespace {

// Configuración > Acceso de los Usuarios: the window's F4 opens the report dialog of the users' access,
// which sends the list to the screen, to the test print scheduler and to a PDF file.
TEST_F(Journey, TheUsersAccessListToTheScreenThePrinterAndAPdf)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauLlistats);
    const QString pdf = root.file(QStringLiteral("accesos.pdf"));
    QStringList vist;
    QString imprès;
    user.AtMainWindow([&](TZ72MainF& main) {
        user.Expect(QStringLiteral("TZ72DretsAccesUsuarimff"), [&](QWidget* w) {
            auto* a = static_cast<TZ72DretsAccesUsuarimff*>(w);
            user.Picture(a, QStringLiteral("access"));
            user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* l) {
                auto* d = static_cast<TZ72LISRF*>(l);
                user.Inspect(d, QStringLiteral("access-list"));
                // Every order of the list reads whole.
                int ordres = 0;
                for (QRadioButton* b : d->findChildren<QRadioButton*>()) {
                    if (!b->isVisible())
                        continue;
                    ++ordres;
                    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                }
                EXPECT_EQ(ordres, 3);
                user.Picture(d, QStringLiteral("access-list"));
                user.Expect(QStringLiteral("TLLPreviewF"),
                            [&](QWidget* p) { MiraPreview(user, p, QStringLiteral("access-list-preview"), false, vist); });
                EnfocaINT(d->BotoINT, d->DefinicioFinestraActual);
                d->BotoINT->click();
                imprès = Imprimeix(d, cups, QStringLiteral("Acceso de los Usuarios"));
                user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) { Exporta(e, pdf); });
                EnfocaINT(d->BotoINT, d->DefinicioFinestraActual);
                d->BotoF4->click();
                d->BotoESC->click();
            });
            a->BotoF4->click();
            a->BotoESC->click();
        });
        TriggerWhenEnabled(main, 1014);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, QStringList{QStringLiteral("access-list-preview")});
    EXPECT_TRUE(imprès.contains(QStringLiteral("Acceso de los Usuarios"))) << imprès.toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Acceso de los Usuarios"))) << text.toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
