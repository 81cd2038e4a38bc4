// The document printing journey: after the first start the user opens Procesos > Ventas, finds
// the stored delivery note 30 of customer 25, goes to the footer and presses F4: the document
// print dialog shows who the document is for and its number; the user exports it to a PDF file,
// which holds the delivery note's lines.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "KD.Operacions.Vendes.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

void EnfocaINT(TZ72LISRF* d)
{
    QApplication::setActiveWindow(d);
    d->BotoINT->setFocus(Qt::TabFocusReason);
    WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
    if (d->DefinicioFinestraActual)
        d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
}

TEST_F(Journey, ShownDeliveryNotePrintsThroughThePrintDialogToPdf)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString pdf = root.file(QStringLiteral("albaran30.pdf"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        ExecutaEmpresa(QStringLiteral("UPDATE KDCLI SET C_ALB_VAL='S' WHERE C_NUMERO=25"));
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVendes);
        auto* f = sub ? qobject_cast<TKDVECL*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the sales window did not open";
            main.close();
            return;
        }
        BuscaAlbaraGuardat(*f);
        f->PosaPosicio(epPeu);
        QCoreApplication::processEvents();
        // F4 at the footer: the print dialog, exported to a PDF file.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            WaitFor([] { return false; }, 300);
            user.Inspect(d, QStringLiteral("print-dialog"));
            user.Picture(d, QStringLiteral("print-dialog"));
            vist << QStringLiteral("dialog");
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                user.Picture(x, QStringLiteral("export-file"));
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(pdf);
                x->accept();
            });
            EnfocaINT(d);
            d->BotoF4->click();
            // The dialog stays for another print until the user leaves it.
            WaitFor([&] { return QFile::exists(pdf); }, 15000);
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        if (WaitFor([&] { return QFile::exists(pdf); }, 15000))
            vist << QStringLiteral("pdf");
        user.Picture(sub, QStringLiteral("after-printing"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("dialog,pdf")) << user.Messages.join(u'\n').toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("VINO TINTO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Albaran A30"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
