// The supplier payment reports journey: a company with a tax id, two suppliers, receipts in
// remittance 0101 (one supplier with a credit note on a due date), an advance and a paid receipt.
// From Informes > Pagos the user previews cheques and notes of the remittance, a hand-typed cheque
// and every list of the group; from Procesos > Pagos a proveedores, the "Remesas" tab and its
// second button open the same group on the transfer file, which the user writes: the file passes
// the official schema.
#include "Recorregut.h"

#include "KD.Informes.Pagaments.h"
#include "KD.Operacions.Pagaments.h"
#include "KD.Operacions.Pagaments_B.h"
#include "Llistats.Preview.Finestra.h"
#include "SepaComu.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// Runs the seed statements in order and stops at the first one that fails, so false can mean a
// half-filled database and the caller must not go on with the journey.
bool InsereixDades()
{
    const QDate avui = GLOB().DataUsuari().date();
    if (!Executa("UPDATE KDINI SET I_NIF_IMP='B12345678', I_EMPRESA='BAR LA PLAZA S.L.'"))
        return false;
    // The row of KDINI was changed with plain SQL behind the program's back, so the values it
    // holds from that table are reloaded before a report reads the company name or the tax id.
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    // Supplier 1 carries an ampersand and an accented letter in its fiscal name: the ampersand has
    // to be escaped for the transfer file to be well-formed XML. It also has a BIC, while supplier
    // 2 has none, so both kinds of creditor reach the file.
    if (!Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NOM_FIS,P_NIF,P_IBAN_BCO,P_BIC_BCO,P_SUBCTA,P_IDIOMA) VALUES "
                 "(1,'DISTRIBUCIONES SUR','Distribuciones Sur & Cía','B11111111','ES7921000813610123456789','CAIXESBBXXX',"
                 "40000001,0)") ||
        !Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IBAN_BCO,P_SUBCTA,P_IDIOMA) VALUES "
                 "(2,'BODEGAS PEÑA','12345678Z','ES6000491500051234567892',40000002,0)"))
        return false;
    // One text serves every receipt. The placeholder :d is used twice, so the invoice date and the
    // supplier's own invoice date are the same day.
    const QString rebut = QStringLiteral(
        "INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,"
        "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,"
        "R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:p,:nom,40000001,:fco,:d,'0203030',0,0,:iban,:bic,:rem,:v,0,:i,:pa,1,'')");
    // Only what differs between receipts is kept here: p is the supplier number, i the receipt's
    // amount, pa the part already paid and dies the days from today to the due date.
    struct R {
        const char* serie;
        int n, l, p, i, pa, dies;
        const char *iban, *bic, *rem;
    };
    // The unpaid rows give the totals checked at the end. Supplier 1 has 100 and 50 on different
    // dates, which makes two credits; supplier 2 has 80 and -30 on the same date, which net to one
    // credit of 50. That is 3 transactions and 200.00. The rows with i equal to pa (40 and 25) are
    // settled and must add nothing, so changing an amount, supplier or due date here means
    // changing those checks too.
    const R rebuts[] = {
        {"A", 1, 1, 1, 100, 0, 30, "ES7921000813610123456789", "CAIXESBBXXX", "0101"},
        {"A", 1, 2, 1, 50, 0, 60, "ES7921000813610123456789", "CAIXESBBXXX", "0101"},
        {"A", 2, 1, 2, 80, 0, 30, "ES6000491500051234567892", "", "0101"},
        {"A", 3, 1, 2, -30, 0, 30, "ES6000491500051234567892", "", "0101"},  // a credit note on that date
        {"A", 4, 1, 1, 40, 40, 10, "ES7921000813610123456789", "CAIXESBBXXX", "0101"},  // paid
        {"*", 0, 1, 1, 25, 25, 5, "ANTICIPO", "", "0000"},                           // a paid advance
    };
    for (const R& r : rebuts)
        if (!Executa(rebut, {{"s", QString::fromLatin1(r.serie)}, {"n", r.n}, {"d", avui.addDays(-5)}, {"l", r.l}, {"p", r.p},
                             {"nom", r.p == 1 ? QStringLiteral("DISTRIBUCIONES SUR") : QStringLiteral("BODEGAS PEÑA")},
                             {"fco", QStringLiteral("FS-%1").arg(r.n)}, {"iban", QString::fromLatin1(r.iban)},
                             {"bic", QString::fromLatin1(r.bic)}, {"rem", QString::fromLatin1(r.rem)}, {"v", avui.addDays(r.dies)},
                             {"i", r.i}, {"pa", r.pa}}))
            return false;
    return true;
}

// Looks through the cells row by row and returns the first row whose text matches, or -1 when
// there is none. Going by caption keeps the steps independent of the order of the lists.
int FilaFixa(TZ72LLISTF* f, const QString& text)
{
    for (int i = 0; i < f->ReixaFixes->rowCount(); ++i)
        for (int c = 0; c < f->ReixaFixes->columnCount(); ++c)
            if (auto* item = f->ReixaFixes->item(i, c)) {
                // A fixed list reads "<number> <caption>".
                const QString t = item->text().trimmed();
                // For a cell reading "3 Cartas a proveedores", section(u' ', 1) drops the part
                // before the first space and leaves "Cartas a proveedores". The plain comparison
                // accepts a cell that holds the caption alone.
                if (t == text || t.section(u' ', 1) == text)
                    return i;
            }
    return -1;
}

template <class T>
T* Pregunta(TZ72LLISTF* f, const char* nom)
{
    // The search is limited to the panel of the list selected at this moment, so the row has to be
    // selected and its definition in place before asking. The result is null when there is no
    // definition, no panel, or no child of type T with that object name.
    tZ72LISRDef* d = f->DefinicioFinestraActual();
    return d && d->PanelPare ? d->PanelPare->findChild<T*>(QString::fromLatin1(nom)) : nullptr;
}

}  // namespace

TEST_F(Journey, SupplierPaymentReportsChequesNotesAndTheTransferFile)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    // Each step adds its mark when it really happens, and the joined list is compared once at the
    // end, so a step that is missing, repeated or out of order shows up there.
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        // When the seeding fails the program is closed at once; vist is still empty, so the
        // comparison after Start fails too.
        if (!InsereixDades()) {
            main.close();
            return;
        }
        // Informes > Pagos: the payments report group.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioInformesPagaments);
        TZ72LLISTF* f = TZ72LLISTF::Finestra();
        if (f == nullptr || sub == nullptr) {
            ADD_FAILURE() << "the payments report group did not open";
            // The flag is raised before close() so that no closing question is left waiting for an
            // answer the script doesn't have.
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        vist << QStringLiteral("rows:%1").arg(f->ReixaFixes->rowCount());
        user.Inspect(f, QStringLiteral("payment-reports"));
        user.Picture(sub, QStringLiteral("payment-reports"));

        // Every list on screen, the cheques and notes of remittance 0101 and a typed cheque.
        struct Pas {
            const char* llista;
            const char* classe;
            const char* nom;
            std::function<void()> respon;
        };
        // The first two steps run the same list and differ only in the Documentos choice, which is
        // why each step has its own picture name. Steps with an empty respon run with the answers
        // the list proposes. The lambdas hold f by reference and are called only inside the loop
        // below, while the group is open.
        const Pas passos[] = {
            {"Cheques y pagarés", "TKDPACCF", "cheques", [&] {
                 if (auto* r = Pregunta<tZ72Preg>(f, "Numero_Remesa"))
                     r->SetText(QStringLiteral("0101"));
             }},
            {"Cheques y pagarés", "TKDPACCF", "notes", [&] {
                 if (auto* r = Pregunta<tZ72Preg>(f, "Numero_Remesa"))
                     r->SetText(QStringLiteral("0101"));
                 if (auto* d = Pregunta<tZ72RadioGroup>(f, "Documentos"))
                     d->SetItemIndex(1);
             }},
            {"Cheque o pagaré manual", "TKDPACIF", "typed-cheque", [&] {
                 if (auto* p = Pregunta<tZ72Preg>(f, "Numero_Proveedor"))
                     p->SetText(QStringLiteral("1"));
                 if (auto* i = Pregunta<tZ72Edit>(f, "Importe"))
                     i->SetTextSenseFormat(QStringLiteral("75,50"));
             }},
            {"Recibos de proveedores", "TKDPAPPF", "receipts", [] {}},
            {"Anticipos a proveedores", "TKDPAANF", "advances", [] {}},
            {"Recibos de una remesa", "TKDPALRF", "remittance", [] {}},
            {"Cartas a proveedores", "TKDPANXF", "letters", [] {}},
            {"Pagos realizados", "TKDPALPF", "payments", [] {}},
        };
        for (const Pas& p : passos) {
            const QString nom = QString::fromLatin1(p.nom);
            const int fila = FilaFixa(f, QString::fromUtf8(p.llista));
            if (fila < 0) {
                ADD_FAILURE() << "no list " << p.llista;
                continue;
            }
            // The handler is registered before the run button is clicked, because the preview
            // opens as a result of that click. It takes nom by value, and it is the only place
            // that marks the step, so a preview that never appears leaves a gap in vist.
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist, nom](QWidget* w) {
                auto* pv = static_cast<TLLPreviewF*>(w);
                // The page is drawn after the window appears; without this wait the picture could
                // be taken of an empty preview.
                WaitFor([pv] { return !pv->Bitmap.isNull(); }, 5000);
                user.Inspect(pv, nom + QStringLiteral("-preview"));
                user.Picture(pv, nom + QStringLiteral("-preview"));
                vist << nom;
                pv->Cancelar->click();
            });
            // The preview of the previous step may have taken the activation, so the group is made
            // the active window again before its grid gets the focus.
            main.AreaMDI()->setActiveSubWindow(sub);
            f->ReixaFixes->setFocus();
            f->SeleccionaFila(f->ReixaFixes, fila);
            // Selecting a row changes the current definition, and Pregunta searches the panel of
            // whichever is current. Waiting for the expected class keeps the answers from going to
            // the previous list.
            WaitFor([f, &p] {
                tZ72LISRDef* d = f->DefinicioFinestraActual();
                return d != nullptr && d->NomClasse() == QLatin1String(p.classe);
            });
            p.respon();
            user.Picture(sub, nom + QStringLiteral("-questions"));
            FocusRunButton(f->BotoINT, f->DefinicioFinestraActual());
            f->BotoINT->click();
            // The handler has to be finished before the next turn registers its own and touches
            // the grid.
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
        }
        sub->close();
        // Finestra() is also how the second half finds its group. Waiting until it is null makes
        // sure that the window found later is the new one and not this one on its way out.
        WaitFor([] { return TZ72LLISTF::Finestra() == nullptr; }, 5000);

        // Procesos > Pagos a proveedores, the "Remesas" tab, its second button: the transfer file.
        sub = OpenByOperation(main, kdpamp::OperacioPagaments);
        auto* pm = sub ? qobject_cast<TKDPAMP*>(sub->widget()) : nullptr;
        if (pm == nullptr) {
            ADD_FAILURE() << "the payments window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        QTabBar* pestanyes = pm->PageControl->tabBar();
        // The click lands in the middle of the tab with index 1, the second one, so the page
        // changes the way it does for a user; the events are then processed before the picture is
        // taken.
        QTest::mouseClick(pestanyes, Qt::LeftButton, {}, pestanyes->tabRect(1).center());
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("remittances"));
        // A disabled button ignores the mouse, so this check tells that cause apart from a group
        // that fails to open.
        EXPECT_TRUE(pm->Boto2LinB->isEnabled());
        QTest::mouseClick(pm->Boto2LinB, Qt::LeftButton);
        // The window can exist before it has a current definition, and the lines below use both.
        WaitFor([] { return TZ72LLISTF::Finestra() != nullptr && TZ72LLISTF::Finestra()->DefinicioFinestraActual() != nullptr; }, 10000);
        TZ72LLISTF* g = TZ72LLISTF::Finestra();
        if (g == nullptr || g->DefinicioFinestraActual() == nullptr) {
            ADD_FAILURE() << "the transfer file was not shown";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        vist << g->DefinicioFinestraActual()->NomClasse();
        // The user types each answer in its question, and leaves the last one for the run button.
        QApplication::setActiveWindow(g->window());
        if (auto* r = Pregunta<tZ72Preg>(g, "Numero_Remesa")) {
            r->SetFocus();
            r->SetText(QStringLiteral("0101"));
        }
        // Here a missing question is reported as a failure, because the file can't be written
        // properly without these answers.
        for (const auto& [nom, valor] : {std::pair{"IBAN_Banco", "ES9121000418450200051332"}, std::pair{"Sufijo_Cliente", "1"},
                                         std::pair{"Nombre_Archivo", "PAGOS"}})
            if (auto* e = Pregunta<tZ72Edit>(g, nom)) {
                // Giving each question the focus takes it away from the one before, as when the
                // user tabs through the form, and the wait makes sure the change has happened
                // before the text is set.
                e->setFocus(Qt::TabFocusReason);
                WaitFor([e] { return e->hasFocus(); }, 1000);
                e->SetTextSenseFormat(QString::fromLatin1(valor));
            } else {
                ADD_FAILURE() << "no question " << nom;
            }
        user.Inspect(g, QStringLiteral("transfer-file"));
        user.Picture(g->parentWidget() ? g->parentWidget() : g, QStringLiteral("transfer-file"));
        // The answer to the closing message is prepared before the click that leads to it.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        FocusRunButton(g->BotoINT, g->DefinicioFinestraActual());
        g->BotoFIN->click();
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        // subWindowList() returns its list by value, so closing the windows doesn't disturb the
        // loop.
        for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
            s->close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 300000), 0);

    EXPECT_EQ(vist.join(u','), QStringLiteral("rows:8,cheques,notes,typed-cheque,receipts,advances,remittance,letters,payments,TKDPAGRF"))
        << user.Messages.join(u'\n').toStdString();
    // The name typed was PAGOS; the file is looked for with the .XML extension in the journey's
    // own folder. The ASSERT ends the test here if it can't be opened, since all the later checks
    // read its contents.
    QFile fitxer(root.file(QStringLiteral("PAGOS.XML")));
    ASSERT_TRUE(fitxer.open(QIODevice::ReadOnly)) << user.Messages.join(u'\n').toStdString();
    const QByteArray xml = fitxer.readAll();
    // Two credits of supplier 1 and one net credit of supplier 2 (80 less its credit note).
    EXPECT_TRUE(xml.contains("<NbOfTxs>3</NbOfTxs>")) << xml.toStdString();
    // 100 + 50 + (80 - 30) = 200.00; the paid 40 and the advance of 25 would raise it if they got
    // in.
    EXPECT_TRUE(xml.contains("<CtrlSum>200.00</CtrlSum>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<InstdAmt Ccy=\"EUR\">50.00</InstdAmt>"));
    // The schema check runs only where validation is possible; elsewhere the checks on the text
    // above are the ones that count.
    if (sepaprova::PotValidar()) {
        EXPECT_EQ(sepaprova::ValidaAmbEsquema(xml, QStringLiteral("pain.001.001.03.xsd")), QString());
    }
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, {QStringLiteral("Se ha generado el fichero")});
}
