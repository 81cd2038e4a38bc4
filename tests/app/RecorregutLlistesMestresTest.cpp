// The master-file lists journey: a company with waiters, sections and a recipe. From Listados > Medios
// de Cobro, Camareros, Secciones and Escandallos the user prints a report of each group to a PDF file;
// from the waiters window, F4 on a shown waiter opens its card, which goes to the screen.
#include "Recorregut.h"

#include "KD.Llistes.Mestres.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Seeds a company, drives the running application through a scripted user, then checks what was
// shown and printed. The user's actions run inside Start(), in the callback given to AtMainWindow,
// and the steps that succeed add words to the shared list vist. The PDF files written there are
// read back as text only after Start() has returned. When the seeding fails or a window does not
// open, the main window is closed early, so vist stays short and the final comparison fails.
bool InsereixDades()
{
    // The chain stops at the first insert that returns false, so a partly filled company is
    // reported as a failure and the journey does not go on with it.
    return Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_CAMBIO) VALUES ('TJ','TARJETA DE CREDITO',0)")
           && Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_LOCALID) VALUES (1,'LUCIA PRIETO',1,'SORIA')")
           && Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_LOCALID) VALUES (2,'MARCOS RUIZ',3,'BURGOS')")
           && Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA CALIENTE',1)")
           && Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (110,'POSTRES CASEROS',3)")
           && Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_ESCAND,A_P_COMPRA) VALUES ('FLAN','FLAN DE HUEVO',110,'S',0)")
           && Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_ESCAND,A_P_COMPRA) VALUES ('HUEVO','HUEVO FRESCO',100,'N',0.25)")
           && Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_MERMA,E_FASE) VALUES "
                      "('FLAN',1,'HUEVO','HUEVO FRESCO',4,0,0)");
}

// Ends the journey from both the early exits and the normal end. The flag is set first because
// close() runs the window's close handling at once.
void Tanca(TZ72MainF& main)
{
    main.TancarProgramaSenseCapPregunta = true;
    main.close();
}

}  // namespace

TEST_F(Journey, TheMasterFileListsFromTheListsMenuAndTheWaitersWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    struct Grup {
        int operacio;
        const char* nom;
        // Row of the report in the group's grid that PrintFixedReportToPdf is asked to print; the
        // recipes use the third row, the other groups the first.
        int fila;
        QString pdf;
    };
    // The checks after Start() pick the PDF files by position (0 payment means, 1 waiters, 2
    // sections, 3 recipes), so a change of order here must be carried over to them.
    QList<Grup> grups = {{OperacioLlistatsMitjansCobrament, "payment-means", 0, root.file(QStringLiteral("medios.pdf"))},
                         {OperacioLlistatsVenedors, "waiters", 0, root.file(QStringLiteral("camareros.pdf"))},
                         {OperacioLlistatsSeccions, "sections", 0, root.file(QStringLiteral("secciones.pdf"))},
                         {OperacioLlistatsEscandalls, "recipes", 2, root.file(QStringLiteral("escandallos.pdf"))}};
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!InsereixDades())
            return Tanca(main);
        for (const Grup& g : grups) {
            QMdiSubWindow* sub = OpenByOperation(main, g.operacio);
            TZ72LLISTF* f = TZ72LLISTF::Finestra();
            if (f == nullptr || sub == nullptr) {
                ADD_FAILURE() << g.nom << ": the report group did not open";
                return Tanca(main);
            }
            // Records the name and the number of reports offered, for example "waiters:3"; the
            // word "pdf" follows only if the printing succeeds.
            vist << QStringLiteral("%1:%2").arg(QString::fromLatin1(g.nom)).arg(f->ReixaFixes->rowCount());
            user.Picture(sub, QStringLiteral("%1-lists").arg(QString::fromLatin1(g.nom)));
            if (PrintFixedReportToPdf(user, f, g.fila, g.pdf))
                vist << QStringLiteral("pdf");
            sub->close();
        }

        // The waiters window: F4 on waiter 1 opens its card, which goes to the screen.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioVenedors);
        // A missing subwindow and a widget of another class both end as null, so one test covers
        // the two cases.
        auto* v = sub ? qobject_cast<TKDVNMF*>(sub->widget()) : nullptr;
        if (v == nullptr) {
            ADD_FAILURE() << "the waiters window did not open";
            return Tanca(main);
        }
        v->Codi->setFocus();
        v->Codi->clear();
        QTest::keyClicks(v->Codi, QStringLiteral("1"));
        QTest::keyClick(v->Codi, Qt::Key_Return);
        // F4 becoming enabled is the sign that the typed waiter has been loaded; clicking it
        // earlier would do nothing, as a disabled button ignores click().
        if (!WaitFor([v] { return v->BotoF4->isEnabled(); }, 3000)) {
            ADD_FAILURE() << "F4 is not enabled on a shown waiter";
            return Tanca(main);
        }
        // Both handlers are registered before the click on F4, so they are ready when the card
        // dialog and its preview appear. The cast inside each one relies on the class name given
        // to Expect.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            user.Inspect(d, QStringLiteral("waiter-card-dialog"));
            user.Picture(d, QStringLiteral("waiter-card-dialog"));
            vist << QStringLiteral("card-dialog");
            FocusRunButton(d->BotoINT, d->DefinicioFinestraActual);
            d->BotoINT->click();  // the preview, closed by the user
            d->BotoESC->click();
        });
        user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* w) {
            auto* p = static_cast<TLLPreviewF*>(w);
            RunEventsFor(400);
            user.Picture(p, QStringLiteral("waiter-card"));
            vist << QStringLiteral("card");
            p->Cancelar->click();
        });
        v->BotoF4->click();
        // The main window must stay open until both handlers have run, or the card would be cut
        // off before "card" reaches vist.
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        Tanca(main);
    });
    EXPECT_EQ(Start(user), 0);
    // One string checks the order as well as the content: a report that was not printed loses its
    // "pdf", and a dialog that never came loses its word at the end.
    EXPECT_EQ(vist.join(u',').toStdString(), "payment-means:1,pdf,waiters:3,pdf,sections:3,pdf,recipes:3,pdf,card-dialog,card")
        << user.Messages.join(u'\n').toStdString();
    // The final "-" sends the text to standard output, where it can be captured, and -layout keeps
    // the columns of the report in place.
    const auto text = [](const QString& pdf) {
        return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    };
    const QString camareros = text(grups[1].pdf);
    EXPECT_TRUE(camareros.contains(QStringLiteral("LUCIA PRIETO")) && camareros.contains(QStringLiteral("MARCOS RUIZ")))
        << camareros.toStdString();
    const QString seccions = text(grups[2].pdf);
    EXPECT_TRUE(seccions.contains(QStringLiteral("POSTRES CASEROS"))) << seccions.toStdString();
    const QString escandalls = text(grups[3].pdf);
    // The 1,00 is the cost of the recipe: 4 units of HUEVO at 0.25 each, with no waste, printed
    // with a decimal comma.
    EXPECT_TRUE(escandalls.contains(QStringLiteral("HUEVO FRESCO")) && escandalls.contains(QStringLiteral("1,00")))
        << escandalls.toStdString();
    const QString mitjans = text(grups[0].pdf);
    EXPECT_TRUE(mitjans.contains(QStringLiteral("Medios listados")) && mitjans.contains(QStringLiteral("TARJETA DE CREDITO")))
        << mitjans.toStdString();
}
