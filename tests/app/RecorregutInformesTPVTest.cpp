// The point-of-sale reports journey: a company with a day of cash journal and its tickets. From
// Informes > T.P.V. the supervisor looks at every report of the group on screen (ticket copies on
// A4, ticket list, cash movements, cash count, sales statistics, consumption summary and by dates)
// and prints the cash movements to a PDF file; from the keyboard sale window F4 opens the same
// group.
#include "Recorregut.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Preview.Finestra.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.Boto.h"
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

// Yesterday's closed day and today's open one, with their tickets and two articles.
bool InsereixDades()
{
    // Both days are counted from the user's date, so the journey doesn't depend on the day it is
    // run.
    const QDate avui = GLOB().DataUsuari().date();
    // The user's name is stored as the terminal of every journal row.
    const QString usuari = GLOB().LUsuari();
    // The journal's rows name waiter 1.
    if (!Executa("UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (1,'ANA') MATCHING (V_NUMERO)")
        || !Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('VI', 'VISA', 1)")
        || !Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (5,'BEBIDAS',1)")
        || !Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_SAL_M03,A_SAL_ANU) VALUES ('CAFE','CAFE SOLO',5,40,42)"))
        return false;
    // In these rows dia is an offset in days from today, and doc is the ticket number, 0 for
    // movements that are not tickets.
    struct C {
        int n;
        const char* tipus;
        int dia;
        const char* hora;
        const char* moneda;
        double import;
        const char* descripcio;
        double base;
        const char* acumulat;
        int doc;
    };
    // Yesterday's rows are marked S and cancel out: 12.5 taken and 12.5 withdrawn. Today's are
    // marked N and add up to 100 + 30 - 20 = 110, of which the 30 were paid in currency VI, the
    // code inserted into KDMCB above. The two cash movements looked for in the PDF, "Fondo de
    // caja" and "Pago proveedor", are both of today.
    const C files[] = {{1, "T", -1, "10:05", "", 12.5, "Ticket 1", 10.33, "S", 1},
                       {2, "M", -1, "20:00", "", -12.5, "Retirada de caja", 0, "S", 0},
                       {3, "S", 0, "08:00", "", 100, "Fondo de caja", 0, "N", 0},
                       {4, "T", 0, "10:40", "VI", 30, "Ticket 2", 24.79, "N", 2},
                       {5, "M", 0, "12:00", "", -20, "Pago proveedor", 0, "N", 0}};
    // An empty currency is bound as a null QVariant, so the column gets NULL and not an empty
    // text. The placeholder :i fills both the amount and the total.
    for (const C& f : files)
        if (!Executa("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,"
                     "J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:n,1,:t,'',:doc,:ter,1,:d,:h,:m,"
                     ":i,:desc,:b,:i,2,:a,'')",
                     {{"n", f.n}, {"t", QString::fromLatin1(f.tipus)}, {"doc", f.doc}, {"ter", usuari}, {"d", avui.addDays(f.dia)},
                      {"h", QString::fromLatin1(f.hora)}, {"m", *f.moneda ? QVariant(QString::fromLatin1(f.moneda)) : QVariant()},
                      {"i", f.import}, {"desc", QString::fromLatin1(f.descripcio)}, {"b", f.base}, {"a", QString::fromLatin1(f.acumulat)}}))
            return false;
    // The date follows from the number: ticket 1 gives 1 - 2 = -1, yesterday, and ticket 2 gives
    // 0, today. These are the same days as the journal rows whose doc is 1 and 2.
    for (int t = 1; t <= 2; ++t)
        if (!Executa("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ACUMULAD) "
                     "VALUES (:n,1,:d,'CAFE','CAFE SOLO',0,2,1.2,5,'N')",
                     {{"n", t}, {"d", avui.addDays(t - 2)}}))
            return false;
    // Until the commit the rows can be seen only inside this transaction. Its result is the result
    // of the whole function, so a failed commit also stops the journey.
    return GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
}

// The order matters: the window is activated so that the button can take the focus, the focus is
// awaited, and only then are the buttons refreshed for the new position. def may be null, and then
// only the focus moves.
void EnfocaINT(QWidget* boto, tZ72LISRDef* def)
{
    QApplication::setActiveWindow(boto->window());
    boto->setFocus(Qt::TabFocusReason);
    WaitFor([boto] { return boto->hasFocus(); }, 1000);
    if (def != nullptr)
        def->RefrescaBotonsSegonsPosicio();
}

}  // namespace

TEST_F(Journey, PointOfSaleReportsFromTheMenuAndTheKeyboardWindow)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // Kept outside the script because the file is read again after the program has ended.
    const QString pdf = root.file(QStringLiteral("movimientos.pdf"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Nothing has been added to vist at this point, so a failed seeding is also seen in the
        // final comparison.
        if (!InsereixDades()) {
            main.close();
            return;
        }
        // Informes > T.P.V.: the point-of-sale report group.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesTPV);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr) {
            ADD_FAILURE() << "the point-of-sale report group did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        vist << QStringLiteral("rows:%1").arg(f->ReixaFixes->rowCount());
        user.Inspect(f, QStringLiteral("pos-reports"));
        user.Picture(sub, QStringLiteral("pos-reports"));
        // The position of a name is the row of its report in the fixed grid, so the two orders
        // have to stay the same; row 2, for example, is the cash movements.
        const char* noms[] = {"ticket-copies", "ticket-list", "cash-movements", "cash-count", "statistics", "consumption",
                              "consumption-dates"};
        for (int fila = 0; fila < 7; ++fila) {
            const QString n = QString::fromLatin1(noms[fila]);
            // The handler takes n by value because it runs later, when the preview opens. It adds
            // the name itself, so only previews that were really shown are listed.
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, n](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                // Lets the preview draw its page before it is inspected and pictured.
                RunEventsFor(400);
                user.Inspect(p, n + QStringLiteral("-preview"));
                user.Picture(p, n + QStringLiteral("-preview"));
                vist << n;
                p->Cancelar->click();
            });
            // Makes the group the active window again after the preview of the previous turn.
            main.AreaMDI()->setActiveSubWindow(sub);
            f->ReixaFixes->setFocus();
            f->SeleccionaFila(f->ReixaFixes, fila);
            RunEventsFor(200);
            user.Picture(sub, n + QStringLiteral("-questions"));
            EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
            f->BotoINT->click();
            // Waits for the preview to be handled and closed before the next row is selected.
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
        }
        // The cash movements to a PDF file.
        f->ReixaFixes->setFocus();
        // Row 2 again, the cash movements, this time sent to the export dialog with F4 and not to
        // the preview.
        f->SeleccionaFila(f->ReixaFixes, 2);
        RunEventsFor(200);
        // Registered before F4 is clicked. Capturing by reference works because the wait further
        // down keeps the script here until the dialog has been handled.
        user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
            auto* x = static_cast<tLLExportDialog*>(e);
            if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nom->setText(pdf);
            x->accept();
        });
        EnfocaINT(f->BotoINT, f->DefinicioFinestraActual());
        f->BotoF4->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        WaitFor([&] { return QFile::exists(pdf); }, 15000);
        sub->close();
        // The last step takes any group window it finds as the one opened from the sale window, so
        // the first group has to be gone before that.
        WaitFor([] { return TZ72LLISTF::Finestra() == nullptr; }, 3000);

        // F4 in the keyboard sale window, away from its button bar.
        sub = OpenByOperation(main, OperacioTPV);
        // The cast gives null when the subwindow holds some other widget, and the same check
        // covers an operation that opened nothing.
        auto* tpv = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (tpv == nullptr) {
            ADD_FAILURE() << "the sale window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        RunEventsFor(300);
        QTest::mouseClick(tpv->BotoF4, Qt::LeftButton);
        // The mark is added only if a group window appears within the wait; otherwise the last
        // entry of the expected list is missing.
        if (WaitFor([] { return TZ72LLISTF::Finestra() != nullptr; }, 5000)) {
            vist << QStringLiteral("group-from-sale-window");
            user.Picture(main.AreaMDI()->activeSubWindow(), QStringLiteral("pos-reports-from-f4"));
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The list starts with the number of rows, so a report added to the group or taken from it is
    // noticed here even if the seven previews still work.
    EXPECT_EQ(vist.join(u','), QStringLiteral("rows:7,ticket-copies,ticket-list,cash-movements,cash-count,statistics,consumption,"
                                              "consumption-dates,group-from-sale-window"))
        << vist.join(u',').toStdString() << '\n' << user.Messages.join(u'\n').toStdString();
    // Extracts the text of the PDF to standard output; the descriptions searched for come from the
    // journal rows inserted at the start, which shows that real data was printed.
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Fondo de caja"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pago proveedor"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
