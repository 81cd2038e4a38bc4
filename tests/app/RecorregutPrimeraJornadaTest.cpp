// A restaurant's first day after the company is created, from the menus, on a machine with no
// printer, every print answered with a PDF file that is read back:
// - Procesos > Ventas: an invoice of three lines at two VAT rates (10 % and a bottle at 21 %), one
//   quantity typed wrong and corrected in its cell, saved with FIN, then printed from its footer;
// - Procesos > TPV: a table's bill of the same lines typed key by key, paid with Tab after the
//   amount (the change shown), its ticket printed through the program's own no-printer question
//   and file dialog; the next bill accepted with the green tick (INT), printed as FIN prints;
//   tickets and the invoice never share a number;
// - the touch window: a table served, paid in cash through the means "EF" (its ticket read back
//   with its VAT) and served again to the next guests, whose bill is paid in cash on the keyboard
//   window;
// - Procesos > "Cierre de caja" with a float typed in "Remanente caja", its report read back with
//   the cash of both windows, then the next period's cash count opening on that float.
#include "PrimeraJornada.h"
#include "Recorregut.h"
#include "TPTProva.h"

#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QFileDialog>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

void Tecleja(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Answers the keyboard payment window as a cashier does: the amount typed in the first payment,
// Tab (the change shown, kept in parCanvi when given), then the button that accepts it.
void PagaAlTeclat(ScriptedUser& user, const QString& parImport, const QString& parBoto, const QString& parFoto,
                  QString* parCanvi = nullptr)
{
    user.Expect(QStringLiteral("VQTPVCobrament"), [&user, parImport, parBoto, parFoto, parCanvi](QWidget* w) {
        auto* d = qobject_cast<TVQTPVCobrament*>(w);
        if (!d) {
            ADD_FAILURE() << "not the payment window";
            w->close();
            return;
        }
        QApplication::setActiveWindow(d);
        d->ImportCobrat1->setFocus();
        d->ImportCobrat1->selectAll();
        QTest::keyClicks(d->ImportCobrat1, parImport);
        QTest::keyClick(d->ImportCobrat1, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (parCanvi)
            *parCanvi = d->Canvi->text().trimmed();
        user.Picture(d, parFoto);
        ScriptedUser::Click(d, parBoto);
    });
}

// Answers a file dialog with a file, its whole path typed in the name field, as a user picks it.
void TriaFitxer(QWidget* parDialeg, const QString& parFitxer)
{
    auto* d = qobject_cast<QFileDialog*>(parDialeg);
    if (!d) {
        ADD_FAILURE() << "not a file dialog";
        parDialeg->close();
        return;
    }
    d->selectFile(parFitxer);
    if (auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nom->setText(parFitxer);
    QMetaObject::invokeMethod(d, "accept");
}

}  // namespace

TEST_F(Journey, TheFirstDaysInvoiceAndBillArePrintedToPdfWithNoPrinter)
{
    ScriptedUser user(Pictures());
    AnswerFreshFirstStart(user, kClau);
    ImpressionsPDF impressions(root);
    FacturaPrimerDia factura;
    QString canvi, estatTaula, preguntaTicket, persones;
    QStringList liniesTpv, tickets;
    bool ticketINT = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!MestresPrimerDia() || !TipusTPVUsuari(false)) {
            main.close();
            return;
        }
        // --- Procesos > Ventas: the invoice, typed, corrected, saved and printed.
        EscriuFacturaDelPrimerDia(user, main, impressions, factura);
        if (factura.Factura.isEmpty()) {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }

        // --- Procesos > TPV: table 5 by keyboard, two lines, parked, then paid.
        QMdiSubWindow* subTpv = OpenByOperation(main, OperacioTPV);
        auto* t = subTpv ? qobject_cast<TVQTPV*>(subTpv->widget()) : nullptr;
        if (!t) {
            ADD_FAILURE() << "the sale window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        Tecleja(t->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([t] { return HoldsTheFocus(t->EditNumeroCambreroVenedor); });
        Tecleja(t->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(t->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The lines key by key where the cursor stands: the code, Enter, the quantity, Enter.
        EXPECT_TRUE(EsperaEditorCodi(*t->Reixa)) << "the code cell did not open for typing";
        TecleaLinia(*t->Reixa, 5, QStringLiteral("A1"), QStringLiteral("2"));
        TecleaLinia(*t->Reixa, 5, QStringLiteral("A2"), QStringLiteral("3"));
        TecleaLinia(*t->Reixa, 5, QStringLiteral("A3"), QStringLiteral("1"));
        for (int fila = 0; fila < 3; ++fila)
            liniesTpv << CodiIQuantitat(*t->Reixa, 5, fila);
        user.Picture(subTpv, QStringLiteral("bill-typed"));
        t->PosaPosicio(epReixaCodi);
        QTest::mouseClick(t->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Picture(subTpv, QStringLiteral("bill-parked"));
        // FIN at the bar collects: 70 typed, Tab shows the change; FIN takes it and prints the ticket.
        PagaAlTeclat(user, QStringLiteral("70"), QStringLiteral("BotoFIN"), QStringLiteral("bill-change"), &canvi);
        // The ticket's offer with no printer answered in the program's own question and file
        // dialog, as the user answers them: No (a PDF file), then the file's name.
        impressions.PelDialeg = true;
        const QString pdfTicket = root.file(QStringLiteral("ticket-mesa-5.pdf"));
        user.Expect(QStringLiteral("TZ72DLGF"), [&](QWidget* w) {
            auto* box = qobject_cast<TZ72DLGF*>(w);
            preguntaTicket = box ? box->Texto->toPlainText() : QString();
            user.Picture(w, QStringLiteral("bill-no-printer"));
            ScriptedUser::Click(w, QStringLiteral("No"));
        });
        user.Expect(QStringLiteral("QFileDialog"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("bill-pdf-file"));
            TriaFitxer(w, pdfTicket);
        });
        const int abans = int(impressions.Fitxers.size());
        ScriptedUser::Click(t, QStringLiteral("BotoFIN"));
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        impressions.EsperaDespresDe(abans);
        estatTaula = ValorPrimerDia(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5")).toString().trimmed();
        user.Picture(subTpv, QStringLiteral("bill-paid"));
        ScriptedUser::Click(t, QStringLiteral("BotoSUP"));
        WaitFor([] { return ValorPrimerDia(QStringLiteral("SELECT COUNT(*) FROM KDTPV")).toInt() == 0; });
        // The next guests of table 5: a wine, parked, then collected with the green tick (INT),
        // which prints the ticket as FIN does.
        WaitFor([t] { return HoldsTheFocus(t->EditNumeroTaula); });
        Tecleja(t->EditNumeroTaula, QStringLiteral("5"));
        WaitFor([t] { return HoldsTheFocus(t->EditNumeroCambreroVenedor); });
        Tecleja(t->EditNumeroCambreroVenedor, QStringLiteral("3"));
        // The table's seats are offered selected: the 2 typed replaces them.
        WaitFor([t] { return HoldsTheFocus(t->EditPersones); });
        QTest::keyClicks(t->EditPersones, QStringLiteral("2"));
        persones = t->EditPersones->text().trimmed();
        QTest::keyClick(t->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(EsperaEditorCodi(*t->Reixa)) << "the code cell did not open for typing";
        TecleaLinia(*t->Reixa, 5, QStringLiteral("A2"), QStringLiteral("1"));
        t->PosaPosicio(epReixaCodi);
        QTest::mouseClick(t->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        PagaAlTeclat(user, QStringLiteral("5"), QStringLiteral("BotoINT"), QStringLiteral("second-bill-change"));
        const int abansINT = int(impressions.Fitxers.size());
        ScriptedUser::Click(t, QStringLiteral("BotoFIN"));
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        ticketINT = impressions.EsperaDespresDe(abansINT);
        user.Picture(subTpv, QStringLiteral("second-bill-paid"));
        ScriptedUser::Click(t, QStringLiteral("BotoSUP"));
        WaitFor([] { return ValorPrimerDia(QStringLiteral("SELECT COUNT(*) FROM KDTPV")).toInt() == 0; });
        {
            dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                         QStringLiteral("SELECT T_NUMERO FROM KDTIK GROUP BY T_NUMERO ORDER BY T_NUMERO"));
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    tickets << ValorPrimerDia(QStringLiteral("SELECT I_SER_FACT FROM KDINI")).toString().trimmed() + u'/'
                                   + q.Value(0).toString();
        }
        subTpv->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(factura.Comencada);
    EXPECT_EQ(factura.QuantitatCorregida, QStringLiteral("3"));
    ASSERT_FALSE(factura.Factura.isEmpty()) << "the invoice was not saved";
    // A customer with no payment form pays on the spot: the first FIN stops at the amount collected,
    // shown; the second stores the invoice.
    EXPECT_TRUE(factura.CobratVisible);
    EXPECT_EQ(factura.PassosFIN, 2);
    EXPECT_EQ(liniesTpv, (QStringList{QStringLiteral("A1x2"), QStringLiteral("A2x3"), QStringLiteral("A3x1")}));
    EXPECT_EQ(canvi, QStringLiteral("9,90"));  // 70 - (2 x 18 + 3 x 4 + 12,10)
    EXPECT_EQ(estatTaula, QStringLiteral("C"));
    EXPECT_EQ(persones, QStringLiteral("2"));
    // The invoice and the two tickets, each offered once by its name and written where the user
    // said; the ticket accepted with INT printed as the one accepted with FIN.
    EXPECT_TRUE(ticketINT) << "the ticket accepted with INT was not printed";
    ASSERT_EQ(impressions.Documents.size(), 3) << impressions.Documents.join(u'|').toStdString() << "\n"
                                               << user.Messages.join(u'\n').toStdString() << user.Unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(impressions.Documents.at(0).startsWith(QStringLiteral("Factura"))) << impressions.Documents.at(0).toStdString();
    EXPECT_TRUE(impressions.Documents.at(1).startsWith(QStringLiteral("Ticket"))) << impressions.Documents.at(1).toStdString();
    EXPECT_TRUE(impressions.Documents.at(2).startsWith(QStringLiteral("Ticket"))) << impressions.Documents.at(2).toStdString();
    // The tickets number in their own series, the invoice in the invoices': no number twice; each
    // print names its document with its series.
    ASSERT_EQ(tickets.size(), 2) << tickets.join(u'|').toStdString();
    EXPECT_FALSE(tickets.contains(factura.Factura)) << tickets.join(u'|').toStdString() << " " << factura.Factura.toStdString();
    EXPECT_EQ(impressions.Documents.at(0), QStringLiteral("Factura ") + factura.Factura) << impressions.Documents.join(u'|').toStdString();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(impressions.Documents.at(i + 1), QStringLiteral("Ticket ") + tickets.at(i))
            << impressions.Documents.join(u'|').toStdString();
    // The ticket went through the question, which names it, and the file the user typed.
    EXPECT_TRUE(preguntaTicket.contains(QStringLiteral("\"") + impressions.Documents.at(1) + u'"')) << preguntaTicket.toStdString();
    EXPECT_EQ(impressions.Fitxers.at(1), root.file(QStringLiteral("ticket-mesa-5.pdf")));
    // The invoice and the ticket: each line at its article's own VAT, two bands. The 10 % worked out
    // of the prices (48,00 / 1,10 = 43,64 base, 4,36 VAT), the bottle's 21 % (12,10 / 1,21 = 10,00
    // base, 2,10 VAT), and the total.
    const auto bandes = [](const QString& text) {
        const QStringList linies = text.split(u'\n');
        const auto linia = [&linies](std::initializer_list<const char*> parts) {
            for (const QString& l : linies) {
                bool totes = true;
                for (const char* p : parts)
                    totes = totes && l.contains(QLatin1String(p));
                if (totes)
                    return true;
            }
            return false;
        };
        return linia({"10%", "43,64", "4,36"}) && linia({"21%", "10,00", "2,10"});
    };
    const QString pdfFactura = impressions.Text(QStringLiteral("Factura"));
    const QString textFactura = pdfFactura.simplified();
    for (const char* t : {"ENTRECOT", "VINO TINTO", "BOTELLA RIOJA", "BAR LA PLAZA", "B12345674", "60,10", "NIF B42424242",
                          "CALLE DEL HORNO 3"})
        EXPECT_TRUE(textFactura.contains(QLatin1String(t))) << t << "\n" << textFactura.toStdString();
    EXPECT_TRUE(bandes(pdfFactura)) << pdfFactura.toStdString();
    EXPECT_FALSE(textFactura.contains(QLatin1String("30,00"))) << textFactura.toStdString();
    // The ticket: its lines, both bands, total, what was paid and the change.
    const QString pdfTicket1 = impressions.Text(QStringLiteral("Ticket"));
    const QString textTicket = pdfTicket1.simplified();
    for (const char* t : {"ENTRECOT", "VINO TINTO", "BOTELLA RIOJA", "60,10", "70,00", "9,90"})
        EXPECT_TRUE(textTicket.contains(QLatin1String(t))) << t << "\n" << textTicket.toStdString();
    EXPECT_TRUE(bandes(pdfTicket1)) << pdfTicket1.toStdString();
    // The ticket accepted with INT: its line, what was paid and the change.
    ASSERT_EQ(impressions.Fitxers.size(), 3);
    const QString textTicketINT = TextPdfPrimerDia(impressions.Fitxers.at(2)).simplified();
    for (const char* t : {"VINO TINTO", "4,00", "5,00", "1,00"})
        EXPECT_TRUE(textTicketINT.contains(QLatin1String(t))) << t << "\n" << textTicketINT.toStdString();
    // What the user was told: where each PDF went.
    ExpectClean(user, {QStringLiteral("PDF"), QStringLiteral(".pdf")});
}

TEST_F(Journey, TheFirstDaysTableIsServedAgainAndTheClosingLeavesAFloat)
{
    ScriptedUser user(Pictures());
    AnswerFreshFirstStart(user, kClau);
    ImpressionsPDF impressions(root);
    QStringList vist;
    QString canvi, esperat;
    Money saldoInicial;
    int documentsTaula = -1;
    QString estatFinal, mitjaTactil, canviTeclat;
    const auto estat = [] {
        const QVariant v = ValorPrimerDia(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5"));
        return v.isNull() ? QStringLiteral("-") : v.toString().trimmed().isEmpty() ? QStringLiteral("O") : v.toString().trimmed();
    };
    // --- The touch window: table 5 served, paid in cash, freed and served again.
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        TocaBoto(f->PanelVendedores, 1);
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelArticulos, 0);
        TocaBoto(f->PanelArticulos, 0);
        vist << f->TexteEstatTaula->text();
        user.Picture(f, QStringLiteral("table-served"));
        // FIN: the payment frame; the means "EF" (cash) touched, 50 on the keypad, Aceptar shows
        // the change, FIN takes it.
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
        auto* cobrament = qobject_cast<TVQFrameTPTCobrament*>(f->FrameActiu());
        if (!cobrament) {
            ADD_FAILURE() << "no payment frame";
        } else {
            TocaBoto(f->PanelVendedores, 1, true);
            mitjaTactil = cobrament->LMonedaCobrat1->text().trimmed();
            TeclejaTPT(f, QStringLiteral("50"));
            QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            QApplication::processEvents();
            canvi = cobrament->Canvi->text().trimmed();
            user.Picture(f, QStringLiteral("table-change"));
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QApplication::processEvents();
        }
        vist << estat();
        user.Picture(f, QStringLiteral("table-paid"));
        // The paid bill stays on the table until SALIR frees it for the next guests.
        if (f->EditNumeroTaula->text().trimmed().isEmpty()) {
            TeclejaTPT(f, QStringLiteral("5"));
            QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
            QApplication::processEvents();
        }
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
        QApplication::processEvents();
        vist << estat();
        // The next guests: a wine on the same table, parked.
        if (f->Dades->VenedorCambrerEscollit != 3)
            TocaBoto(f->PanelVendedores, 1);
        TeclejaTPT(f, QStringLiteral("5"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        TocaBoto(f->PanelSecciones, 1);
        TocaBoto(f->PanelArticulos, 0);
        vist << f->TexteEstatTaula->text();
        user.Picture(f, QStringLiteral("table-served-again"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        documentsTaula = ValorPrimerDia(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5")).toInt();
        estatFinal = estat();
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        if (!MestresPrimerDia() || !TipusTPVUsuari(true)) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        WaitFor([&user] { return user.ScriptDone(); }, 60000);
        QApplication::processEvents();
        // --- The keyboard window: the next guests' wine on table 5, paid in cash with no means.
        if (!TipusTPVUsuari(false)) {
            main.close();
            return;
        }
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
            auto* t = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
            if (!t) {
                ADD_FAILURE() << "the sale window did not open";
                main.close();
                return;
            }
            t->EditNumeroTaula->setFocus();
            t->EditNumeroTaula->selectAll();
            QTest::keyClicks(t->EditNumeroTaula, QStringLiteral("5"));
            QTest::keyClick(t->EditNumeroTaula, Qt::Key_Return);
            QCoreApplication::processEvents();
            PagaAlTeclat(user, QStringLiteral("10"), QStringLiteral("BotoFIN"), QStringLiteral("keyboard-change"), &canviTeclat);
            WaitFor([t] { return t->BotoFIN->isEnabled(); });
            ScriptedUser::Click(t, QStringLiteral("BotoFIN"));
            WaitFor([&user] { return user.ScriptDone(); }, 30000);
            WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
            user.Picture(sub, QStringLiteral("keyboard-paid"));
            ScriptedUser::Click(t, QStringLiteral("BotoSUP"));
            WaitFor([] { return ValorPrimerDia(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5")).toInt() == 0; });
            sub->close();
            QApplication::processEvents();
        }
        // --- Procesos > "Cierre de caja": 20 typed as the float to leave in the drawer.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            auto* z = static_cast<TZ72TRARF*>(w);
            auto* remanent = z->FinestraOpcions ? z->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("RemanentCaixa")) : nullptr;
            if (!remanent) {
                ADD_FAILURE() << "no float field";
                user.Picture(z, QStringLiteral("closing"));
                QTimer::singleShot(0, z, [z] { z->BotoESC->click(); });
                return;
            }
            QApplication::setActiveWindow(z);
            remanent->setFocus();
            remanent->selectAll();
            QTest::keyClicks(remanent, QStringLiteral("20"));
            QCoreApplication::processEvents();
            user.Picture(z, QStringLiteral("closing"));
            ScriptedUser::Click(z, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 50000));
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        saldoInicial = VariantAMoneda(ValorPrimerDia(QStringLiteral("SELECT SUM(J_IMPORTE) FROM KDCAJ WHERE J_TIPO_REG='S' "
                                                     "AND COALESCE(J_ACUMULAD,'')<>'S' AND TRIM(COALESCE(J_MONEDA,''))=''")));
        // --- The next period: the keyboard sale window's cash count opens on the float.
        if (!TipusTPVUsuari(false)) {
            main.close();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, OperacioTPV);
        auto* t = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
        if (!t) {
            ADD_FAILURE() << "the sale window did not open";
            main.close();
            return;
        }
        user.Expect(QStringLiteral("VQTPV5F"), [&](QWidget* w) {
            user.Expect(QStringLiteral("VQTPV8F"), [&](QWidget* a) {
                if (auto* r = a->findChild<tVQReixesArqueig*>())
                    esperat = r->TSuma->text().section(u' ', -1);
                user.Picture(a, QStringLiteral("next-period-count"));
                ScriptedUser::Click(a, QStringLiteral("BotoESC"));
            });
            ScriptedUser::Click(w, QStringLiteral("Boto2LinB"));
            WaitFor([&user] { return user.ScriptDone(); }, 10000);
            ScriptedUser::Click(w, QStringLiteral("BotoESC"));
        });
        ScriptedUser::Click(t, QStringLiteral("Boto2LinA"));
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    // Served (the text of an occupied table), paid, freed, served again and parked: one document.
    ASSERT_EQ(vist.size(), 4) << vist.join(u'|').toStdString();
    EXPECT_EQ(vist[1], QStringLiteral("C"));
    EXPECT_EQ(vist[2], QStringLiteral("-"));
    EXPECT_EQ(vist[3], vist[0]);
    EXPECT_EQ(canvi, QStringLiteral("14,00"));  // 50 - 2 x 18
    EXPECT_EQ(mitjaTactil, QStringLiteral("EF"));
    EXPECT_EQ(canviTeclat, QStringLiteral("6,00"));  // 10 - 4
    EXPECT_EQ(documentsTaula, 1);
    EXPECT_EQ(estatFinal, QStringLiteral("O"));
    // The closing said what it did and left 20 in the drawer; the next period opens on it. Its cash
    // is all the cash taken: 36,00 through "EF" on the touch window and 4,00 with no means on the
    // keyboard window.
    const QStringList tancament = user.Messages.filter(QStringLiteral("Remanente en caja"));
    ASSERT_EQ(tancament.size(), 1) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(tancament.first().contains(QStringLiteral("Remanente en caja: 20,00"))) << tancament.first().toStdString();
    EXPECT_TRUE(tancament.first().contains(QStringLiteral("(efectivo 40,00)"))) << tancament.first().toStdString();
    EXPECT_EQ(saldoInicial, Money::fromInteger(20)) << saldoInicial.toDouble();
    EXPECT_EQ(esperat, QStringLiteral("20,00"));
    // The ticket and the closing's report were offered with no printer and written to PDF.
    const QString textTicket = impressions.Text(QStringLiteral("Ticket"));
    const QString ticket = textTicket.simplified();
    EXPECT_TRUE(ticket.contains(QLatin1String("ENTRECOT"))) << impressions.Documents.join(u'|').toStdString();
    // Its VAT: two steaks of 18,00 with their 10 % inside the price, 36,00 charged, of which a base of
    // 32,73 and 3,27 of VAT, on the rate's own line; and the total said to include it.
    const QStringList linies = textTicket.split(u'\n');
    const auto linia = [&linies](std::initializer_list<const char*> parts) {
        for (const QString& l : linies) {
            bool totes = true;
            for (const char* p : parts)
                totes = totes && l.contains(QLatin1String(p));
            if (totes)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(linia({"10%", "32,73", "3,27"})) << textTicket.toStdString();
    EXPECT_TRUE(linia({"TOTAL", "36,00"})) << textTicket.toStdString();
    EXPECT_TRUE(linia({"IVA incluido"})) << textTicket.toStdString();
    EXPECT_FALSE(ticket.contains(QLatin1String("39,60"))) << textTicket.toStdString();  // no VAT added on top
    // The closing's report, offered by its name: the period's cash taken, 40,00, in one cash row (the
    // summary the closing prints by default lists the balances; the float is in its message above).
    EXPECT_TRUE(impressions.Documents.contains(QStringLiteral("Cierre Z de la caja X"))) << impressions.Documents.join(u'|').toStdString();
    const QString cierre = impressions.Text(QStringLiteral("Cierre Z de la caja X")).simplified();
    for (const char* t : {"ARQUEO DE CAJA", "Caja X", "Efectivo 40,00", "TOTAL 40,00"})
        EXPECT_TRUE(cierre.contains(QLatin1String(t))) << t << "\n" << cierre.toStdString();
    ExpectClean(user, {QStringLiteral("PDF"), QStringLiteral(".pdf"), QStringLiteral("Remanente en caja")});
}
