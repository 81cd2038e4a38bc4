// The first-day journey of a new customer list: the user keeps a customer, makes a list of their own in
// Listados > Clientes, keeps it from the designer as it came, runs it with Enter to the preview, and sends
// it from the preview's F4 to a workbook and from the list window's F4 to a CSV file; both are read back
// by Python's own readers and hold the customer.
#include "Recorregut.h"

#include "KD.Llistes.Clients.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Llistats.Dialegs.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.VisorHtml.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace journey;

namespace {

const QString kLlista = QStringLiteral("Mis clientes");

int Fila(QTableWidget* t, const QString& text)
{
    for (int i = 0; i < t->rowCount(); ++i)
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->item(i, c) && t->item(i, c)->text().trimmed() == text)
                return i;
    return -1;
}

// The user types the file's name in the export dialog, picks its type and accepts; what the dialog
// offered first is noted.
void Exporta(QWidget* w, const QString& fitxer, QString& carpeta, QString& acceptar)
{
    auto* x = static_cast<tLLExportDialog*>(w);
    carpeta = x->directory().absolutePath();
    for (QAbstractButton* b : x->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty() && acceptar.isEmpty() && b->objectName().isEmpty())
            acceptar = b->text();
    if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nom->setText(fitxer);
    x->accept();
}

// A key typed where the focus is in the window of finestra, as a person types it.
void Tecla(QWidget* finestra, Qt::Key k)
{
    QApplication::setActiveWindow(finestra->window());
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr)
        w = finestra;
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}

QString Python(const QString& codi, const QString& fitxer)
{
    return testsupport::RunProgram(testsupport::DebianPython(), {QStringLiteral("-c"), codi, fitxer});
}

TEST_F(Journey, ANewCustomerListRunsToThePreviewAndExportsToAWorkbookAndCsv)
{
    if (!testsupport::HavePythonModule(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString xlsx = root.file(QStringLiteral("clientes.xlsx"));
    const QString csv = root.file(QStringLiteral("clientes.csv"));
    QString carpeta, acceptar, titolPreview;
    int previews = 0;
    user.AtMainWindow([&](TZ72MainF& main) {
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

        // Listados > Clientes: a new list from the master list, kept in the designer as it came.
        sub = OpenByOperation(main, OperacioLlistatsClients);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        ASSERT_NE(f, nullptr) << "the report-list window did not open";
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, 0);
        user.Expect(QStringLiteral("TZ72TRARF"), [](QWidget* w) {
            auto* t = static_cast<TZ72TRARF*>(w);
            if (auto* nom = t->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Nombre")))
                nom->setText(kLlista);
            t->BotoINT->click();
        });
        user.Expect(QStringLiteral("tLLGeneradorF"), [](QWidget* w) {
            RunEventsFor(200);
            static_cast<tLLGeneradorF*>(w)->BotoINT->click();
        });
        f->BotoINS->click();
        ASSERT_TRUE(WaitFor([&] { return Fila(f->ReixaLProg, kLlista) >= 0; }, 5000));
        RunEventsFor(200);
        EXPECT_EQ(f->ReixaLProg->currentRow(), Fila(f->ReixaLProg, kLlista)) << "the new list is not the one selected";

        // Enter on the list, Enter on its button: the preview; its F4 sends it to a workbook.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            ++previews;
            RunEventsFor(300);
            titolPreview = p->windowTitle();
            user.Picture(p, QStringLiteral("new-list-preview"));
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) { Exporta(e, xlsx, carpeta, acceptar); });
            QTest::keyClick(p, Qt::Key_F4);
            RunEventsFor(300);
            p->Cancelar->click();
        });
        QApplication::setActiveWindow(&main);
        f->ReixaLProg->setFocus();
        Tecla(f, Qt::Key_Return);
        Tecla(f, Qt::Key_Return);
        WaitFor([&] { return previews > 0 && user.ScriptDone(); }, 15000);
        EXPECT_EQ(previews, 1) << "Enter on the new list gave no preview";

        // A double click on the list runs it too.
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            ++previews;
            RunEventsFor(200);
            static_cast<TLLPreviewF*>(w)->Cancelar->click();
        });
        QApplication::setActiveWindow(&main);
        emit f->ReixaLProg->cellDoubleClicked(Fila(f->ReixaLProg, kLlista), 1);
        WaitFor([&] { return previews > 1 && user.ScriptDone(); }, 15000);
        EXPECT_EQ(previews, 2) << "a double click on the new list gave no preview";

        // The list window's F4 (the report's export) to a CSV file.
        main.AreaMDI()->setActiveSubWindow(sub);
        f->ReixaLProg->setFocus();
        f->SeleccionaFila(f->ReixaLProg, Fila(f->ReixaLProg, kLlista));
        Tecla(f, Qt::Key_Return);
        user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
            QString c2, a2;
            Exporta(e, csv, c2, a2);
        });
        Tecla(f, Qt::Key_F4);
        WaitFor([&user] { return user.ScriptDone(); }, 10000);
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The workbook and the CSV file hold the customer the preview showed.
    const QString llibre = Python(QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                                 "print([[c.value for c in r] for r in ws.iter_rows()])"),
                                  xlsx);
    EXPECT_TRUE(llibre.contains(QStringLiteral("BAR LA PLAZA"))) << llibre.toStdString();
    const QString files = Python(QStringLiteral("import csv,sys\nprint(list(csv.reader(open(sys.argv[1],encoding='cp850'))))"), csv);
    EXPECT_TRUE(files.contains(QStringLiteral("BAR LA PLAZA"))) << files.toStdString();
    // The export dialog speaks Spanish and opens in the user's documents folder, never the program's.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    EXPECT_EQ(carpeta, QDir(documents).absolutePath());
    EXPECT_NE(acceptar, QStringLiteral("&Save")) << acceptar.toStdString();
    EXPECT_TRUE(titolPreview.contains(kLlista) || !titolPreview.trimmed().endsWith(u':')) << titolPreview.toStdString();
    ExpectClean(user, user.Messages);
}

// Help and dialogs of the first day: F1 in Datos Iniciales shows that window's own page in a help window
// that closes from its own bar and whose buttons say what they do; "Cambio de Fecha", "Información
// del Programa", the window macros, the access levels and the login asked again open centred on the
// main window.
TEST_F(Journey, HelpOfTheWindowAndDialogsCentredOnTheMainWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    int context = 0;
    QString pagina;
    QStringList sensePista;
    bool tancada = false;
    QStringList mesurats, descentrats;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioDadesInicials);
        ASSERT_NE(sub, nullptr) << "Datos Iniciales did not open";
        RunEventsFor(200);
        QWidget* camp = QApplication::focusWidget();
        if (camp == nullptr || !sub->isAncestorOf(camp))
            camp = sub->widget();
        context = ContextAjudaControl(camp);
        MostraAjudaF1(sub->widget());
        WaitFor([] { return FinestraAjuda() && FinestraAjuda()->isVisible(); }, 3000);
        if (TZ72HELP3F* ajuda = FinestraAjuda().data()) {
            RunEventsFor(300);
            pagina = ajuda->VisorHtml->toPlainText().left(200);
            for (QToolButton* b : ajuda->findChildren<QToolButton*>())
                if (b->isVisible() && b->toolTip().trimmed().isEmpty())
                    sensePista << b->objectName();
            user.Picture(ajuda, QStringLiteral("help-datos-iniciales"));
            ajuda->BtnTancar->click();
            tancada = WaitFor([] { return !FinestraAjuda() || !FinestraAjuda()->isVisible(); }, 3000);
        }
        sub->close();

        // Each dialog, opened from its menu item (the login one as the program opens it to log in
        // again), is measured once it has settled, then closed.
        const auto mesura = [&](const QString& nom, const QString& foto) {
            user.Expect(nom, [&, nom, foto](QWidget* w) {
                RunEventsFor(300);
                const QPoint centre = w->frameGeometry().center();
                const QPoint principal = main.frameGeometry().intersected(main.screen()->availableGeometry()).center();
                const int desviacio = (centre - principal).manhattanLength();
                if (desviacio > 60)
                    descentrats << QStringLiteral("%1 at %2,%3 (main %4,%5)")
                                       .arg(nom).arg(centre.x()).arg(centre.y()).arg(principal.x()).arg(principal.y());
                mesurats << nom;
                user.Picture(w, foto);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            });
        };
        const struct {
            int operacio;
            const char* finestra;
            const char* foto;
        } dialegs[] = {
            {1019, "TZ72CanviDataF", "date-change"},
            {1063, "Z72InformacionProgramaF", "program-information"},
            {1040, "Z72MACROSFINESTRAF", "window-macros"},
            {1012, "Z72DretsAccesMFf", "access-levels"},
        };
        for (const auto& d : dialegs) {
            mesura(QLatin1String(d.finestra), QLatin1String(d.foto));
            TriggerWhenEnabled(main, d.operacio);
            WaitFor([&user] { return user.ScriptDone(); }, 5000);
        }
        mesura(QStringLiteral("Z72IDUSF"), QStringLiteral("login-again"));
        QTimer::singleShot(0, &main, [] {
            if (HooksSessio().MostraIdentificacio)
                HooksSessio().MostraIdentificacio(GLOB().LUsuari());
        });
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(context, 120) << "Datos Iniciales asks for another page";
    EXPECT_TRUE(pagina.contains(QStringLiteral("Datos iniciales"), Qt::CaseInsensitive)) << pagina.toStdString();
    EXPECT_TRUE(sensePista.isEmpty()) << sensePista.join(u' ').toStdString();
    EXPECT_TRUE(tancada);
    EXPECT_EQ(mesurats.size(), 5) << mesurats.join(u' ').toStdString();
    EXPECT_TRUE(descentrats.isEmpty()) << descentrats.join(QStringLiteral("; ")).toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
