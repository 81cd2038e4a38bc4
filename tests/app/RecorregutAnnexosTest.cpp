// The attachments journey: with pictures and attachments on for the company, the user opens
// Ficheros > Clientes from the menu, creates a customer, and from its attachments button adds a
// picture and a PDF, renames the PDF, marks the picture as card picture again and deletes the
// PDF; the customer window then shows the card picture.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Finestres.Main.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");

void Escriu(const QString& f, const QByteArray& dades)
{
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(dades);
}

int Fila(QTableWidget* r, const QString& nom)
{
    for (int i = 0; i < r->rowCount(); ++i)
        if (r->item(i, 0) && r->item(i, 0)->text() == nom)
            return i;
    return -1;
}

// Clicks a button of the attachments window once the dialog that is closing has gone.
void Despres(QPointer<tZ72FinestraAnnexes> w, std::function<void(tZ72FinestraAnnexes*)> pas)
{
    QTimer::singleShot(100, [w, pas] {
        if (w)
            pas(w);
    });
}

TEST_F(Journey, CustomerAttachmentsFromItsButton)
{
    const QString png = root.file(QStringLiteral("fachada.png")), pdf = root.file(QStringLiteral("contrato.pdf"));
    {
        QImage i(300, 200, QImage::Format_RGB32);
        i.fill(QColor(30, 120, 200));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        Escriu(png, b);
        Escriu(pdf, "%PDF-1.4\n% contrato\n");
    }
    ScriptedUser user(Pictures());
    user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EClau"), kClau);
        ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClau);
        ScriptedUser::Click(w, QStringLiteral("Aceptar"));
    });
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
    QPointer<tZ72FinestraAnnexes> annexos;
    QStringList vist;
    const auto fitxer = [&](const QString& f) {
        user.Expect(QStringLiteral("DialegFitxerAnnex"), [f](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            // The dialog takes the name once its folder is read.
            for (int i = 0; i < 200 && !d->selectedFiles().contains(f); ++i) {
                d->selectFile(f);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
    };
    // The attachments window: a picture, shared with every company as proposed.
    user.Expect(QStringLiteral("Z72FinestraAnnexes"), [&](QWidget* w) {
        annexos = qobject_cast<tZ72FinestraAnnexes*>(w);
        user.Inspect(w, QStringLiteral("Z72FinestraAnnexes"));
        ScriptedUser::Click(w, QStringLiteral("BotoINS"));
    });
    fitxer(png);
    user.Expect(QStringLiteral("Z72FinestraAnnexesPropietats"), [&](QWidget* w) {
        user.Inspect(w, QStringLiteral("Z72FinestraAnnexesPropietats"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        Despres(annexos, [](tZ72FinestraAnnexes* a) { ScriptedUser::Click(a, QStringLiteral("BotoINS")); });
    });
    // A PDF for this company only.
    fitxer(pdf);
    user.Expect(QStringLiteral("Z72FinestraAnnexesPropietats"), [&](QWidget* w) {
        ScriptedUser::Click(w, QStringLiteral("NomesEmpresa"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        Despres(annexos, [&](tZ72FinestraAnnexes* a) {
            user.Picture(a, QStringLiteral("two attachments"));
            vist << QString::number(a->Reixa->rowCount());
            a->Reixa->setCurrentCell(Fila(a->Reixa, QStringLiteral("contrato")), 0);
            ScriptedUser::Click(a, QStringLiteral("Boto2LinB"));
        });
    });
    // Its new name.
    user.Expect(QStringLiteral("Z72FinestraAnnexesPropietats"), [&](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("Nom"), QStringLiteral("CONTRATO 2026"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        Despres(annexos, [&](tZ72FinestraAnnexes* a) {
            // The picture stops being the card picture and becomes it again.
            a->Reixa->setCurrentCell(Fila(a->Reixa, QStringLiteral("fachada")), 0);
            a->BotoImatgeFitxa->click();
            vist << a->Reixa->item(Fila(a->Reixa, QStringLiteral("fachada")), 2)->text();
            a->BotoImatgeFitxa->click();
            vist << a->Reixa->item(Fila(a->Reixa, QStringLiteral("fachada")), 2)->text();
            a->Reixa->setCurrentCell(Fila(a->Reixa, QStringLiteral("CONTRATO 2026")), 0);
            user.Picture(a, QStringLiteral("renamed and marked"));
            ScriptedUser::Click(a, QStringLiteral("BotoSUP"));
        });
    });
    user.ExpectMessage(QStringLiteral("Si"));
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        // Pictures and attachments on for the company (its settings row).
        ctx.ConnexioEmpresa().ExecSQL(QStringLiteral("UPDATE ") + ctx.NomTaulaINI() + QStringLiteral(" SET I_IMAGENES='S'"));
        ctx.RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("BAR LA PLAZA"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(f->Boto2LinD->isVisible());
        EXPECT_TRUE(f->Boto2LinD->isEnabled());
        EXPECT_FALSE(f->ImatgeFitxa->isVisible());
        // Deleting the PDF's row is the last step: then the window is closed.
        QTimer cierre;
        cierre.setInterval(200);
        QObject::connect(&cierre, &QTimer::timeout, [&] {
            if (annexos && annexos->isVisible() && QApplication::activeModalWidget() == annexos &&
                Fila(annexos->Reixa, QStringLiteral("CONTRATO 2026")) < 0 && annexos->Reixa->rowCount() == 1) {
                user.Picture(annexos, QStringLiteral("after delete"));
                vist << QString::number(annexos->Reixa->rowCount());
                annexos->accept();
            }
        });
        cierre.start();
        f->Boto2LinDClick();
        cierre.stop();
        WaitFor([&] { return f->ImatgeFitxa->isVisible(); }, 3000);
        EXPECT_TRUE(f->ImatgeFitxa->isVisible()) << "the customer window shows no card picture";
        user.Picture(sub, QStringLiteral("card picture"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, (QStringList{"2", "", "*", "1"}));
    ExpectClean(user, user.Messages);
}

}  // namespace
