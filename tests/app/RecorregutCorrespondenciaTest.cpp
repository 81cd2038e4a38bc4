// The correspondence window as a first user meets it: from Accesorios, and gone with Escape; from
// a customer record, addressed to that customer, an e-mail written and sent that reaches the
// loopback SMTP listener; a letter with the customer's name merged in, printed on the test printer;
// a mailing to the customer's invoices, each message with its own invoice.
#include "../reports/printing/PlanificadorCups.h"
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Recorregut.h"
#include "ServidorSMTPProva.h"
#include "UsuariProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.ConstructorExpressionsF.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Correu.SMTP.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

// Counts the window's frames while it is open and again after Escape, so that a frame which
// outlives its content is noticed and not just the window itself.
TEST_F(Journey, TheCorrespondenceWindowOpensFromTheMenuAndEscapeClosesItWithItsFrame)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    // Counts the frames that hold a correspondence window. A frame can be without a widget, so
    // that is tested before the cast.
    const auto marcs = [](TZ72MainF& main) {
        int n = 0;
        for (auto* m : main.findChildren<QMdiSubWindow*>())
            if (m->widget() && qobject_cast<TZ72Correspondencia*>(m->widget()))
                ++n;
        return n;
    };
    // -1 means the step was not reached, which neither expected value (1 open, 0 closed) can be
    // confused with.
    int obert = -1, tancat = -1;
    QStringList tipus;
    user.AtMainWindow([&](TZ72MainF& main) {
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        if (auto* f = TZ72Correspondencia::Finestra()) {
            obert = marcs(main);
            // A mailing goes to customers, waiters or invoices: every kind of the catalogue's line.
            for (int i = 0; i < f->EDestinataris->count(); ++i)
                tipus << f->EDestinataris->itemText(i) + u'=' + f->EDestinataris->itemData(i).toString();
            user.Picture(&main, QStringLiteral("correspondence"));
            QTest::keyClick(f, Qt::Key_Escape);
            // One frame may remain, because a first start can also open the initial data window.
            // The wait covers the frame as well as the window, as the two need not disappear at
            // the same moment.
            WaitFor([&] { return TZ72Correspondencia::Finestra() == nullptr && main.findChildren<QMdiSubWindow*>().size() <= 1; },
                    3000);
            // Adds up two kinds of remains: frames that are empty or whose content is hidden, and
            // frames that still hold a correspondence window. Zero needs both to be absent.
            tancat = 0;
            for (auto* m : main.findChildren<QMdiSubWindow*>())
                if (!m->widget() || !m->widget()->isVisible())
                    ++tancat;  // an empty frame left behind
            tancat += marcs(main);
            user.Picture(&main, QStringLiteral("after-escape"));
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(obert, 1);
    EXPECT_EQ(tancat, 0);
    // Each entry is the caption, an equals sign and the item's data, so this fixes the order of
    // the kinds as well as the tables behind them. Invoices carry three tables, customers and
    // waiters one each.
    EXPECT_EQ(tipus.join(u';').toStdString(), "Clientes=KDCLI;Vendedores=KDVEN;Facturas=KDFAC,KDCLI,KDVEN");
    EXPECT_EQ(TZ72Correspondencia::Finestra(), nullptr);
    ExpectClean(user);
}

// At the first start the program opens the company's initial data by itself: waited for and closed.
void CierraDadesInicials(TZ72MainF& main)
{
    // Finds the window by its class name, which needs no header of that class. Gives null while no
    // frame holds one.
    const auto dades = [&main]() -> QMdiSubWindow* {
        for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
            if (s->widget() && s->widget()->inherits("TKDDatosInicialesMFF"))
                return s;
        return nullptr;
    };
    // Only a first start opens it; on the seeded installation the program starts as on a later day.
    if (Journey::Current() != nullptr && Journey::Current()->Seeded())
        return;
    // The window comes up by itself some time after the start, so it is waited for. If it has not
    // come by then there is nothing to close, and the walk goes on without a failure.
    WaitFor([&] { return dades() != nullptr; }, 20000);
    if (QMdiSubWindow* s = dades())
        s->close();
    // Lets the closing be processed before the caller opens its own windows.
    QCoreApplication::processEvents();
}

// A new customer with a name and an address, typed in the customers window and saved: its number.
QString NouClient(TKDCLMF* f, const QString& parNom, const QString& parEMail)
{
    // Return on an emptied code field starts a new record. The number is therefore read at the
    // end, after saving, and not here.
    f->Codi->setFocus();
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QCoreApplication::processEvents();
    f->Descrip->setFocus();
    QTest::keyClicks(f->Descrip, parNom);
    // These two fields are looked up by object name and filled directly, without keystrokes; one
    // that the form does not have is passed over.
    if (auto* ven = f->findChild<tZ72Edit*>(QStringLiteral("NUM_VEN")))
        ven->setText(QStringLiteral("0"));
    if (auto* mail = f->findChild<tZ72Edit*>(QStringLiteral("EMAIL")))
        mail->setText(parEMail);
    // A refused save is reported but does not stop the function: it returns whatever the code
    // field then holds, and the tests also check that this is not empty.
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    QCoreApplication::processEvents();
    return f->Codi->TextSenseFormat().trimmed();
}

// Reads the state of the queued message with this subject. An empty string stands both for a
// connection that cannot be opened and for a row that is not there yet, so callers can poll it
// from the moment they queue.
QString EstatFila(const QString& parAssumpte)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // The connection is opened on the first call that needs it and reused by later ones.
    if (!ctx.ConnexioCorrespondencia().Connected() && !ctx.ObraBDCorrespondencia())
        return QString();
    // The subject is the key here and the first row found is taken, so each message of a walk
    // needs a subject of its own.
    dal::Query q(ctx.ConnexioCorrespondencia(), QStringLiteral("SELECT S_ESTADO FROM SPOOLER WHERE S_ASUNTO=:A"));
    q.SetParam(QStringLiteral("A"), parAssumpte);
    // The value is read only when the query opened and has a row.
    const QString estat = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    q.Close();
    // Ends the reading transaction, so that repeated polling does not leave one open between
    // calls.
    ctx.ConnexioCorrespondencia().Commit();
    return estat;
}

// Two messages leave from one run: one to the customer in view and one through a mailing whose
// condition selects that same customer. The queue's state and what the listener received are
// checked separately.
TEST_F(Journey, AnEMailAndAMailingWrittenFromACustomerRecordReachTheCustomer)
{
    ServidorSMTPProva servidor;
    // Checked first, as the account written below needs the listener's port.
    ASSERT_TRUE(servidor.Preparat()) << "the SMTP listeners did not start";
    // The password travels only over TLS: the listener that upgrades with STARTTLS.
    ConfigTLSCorreu().FitxerCA = servidor.Certificat();
    // Puts the global TLS settings back to their defaults on leaving the test, also when an ASSERT
    // returns early. Without it the listener's certificate would stay in force for tests that run
    // later in the same process.
    struct Restaura {
        ~Restaura() { ConfigTLSCorreu() = tZ72ConfigTLSCorreu(); }
    } restaura;
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const QString assumpte = QStringLiteral("Menu de Navidad");
    const QString assumpteSerie = QStringLiteral("Nochevieja");
    QString numero, codiClient, adreca, estat, estatSerie;
    bool serie = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Gets the initial data window out of the way first, so that it does not come up among the
        // windows used below.
        CierraDadesInicials(main);
        // The user's mail account: the listener, its user and password.
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const QString u = ctx.LUsuari();
        // The password is stored encrypted, with the user and the column name as associated data.
        // Both must match the row and column it is written to, here U_SMTP_C of this user.
        EXPECT_TRUE(ctx.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S=:S, U_SMTP_U='usuari', U_SMTP_C=:K "
                           "WHERE U_CODIGO=:U"),
            {{QStringLiteral("S"), QStringLiteral("127.0.0.1:%1").arg(servidor.StartTLS)},
             {QStringLiteral("K"), XifraSecret(QStringLiteral("s3cret"), DadesAssociadesSecretUsuari(u, QStringLiteral("U_SMTP_C")))},
             {QStringLiteral("U"), u}}));
        ctx.ConnexioComu().Commit();
        // Called after the commit, so that the program works with the account as just written and
        // not with the values it had at sign-in.
        ctx.fOmpleValorsTaulaUSU(u);

        // A new customer with an address, saved.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        codiClient = NouClient(f, QStringLiteral("BAR EL CORREO"), QStringLiteral("bar@quorva.test"));

        // Accesorios > Correspondencia with the customer in view: the window addressed to it.
        main.AreaMDI()->setActiveSubWindow(sub);
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        TZ72Correspondencia* c = TZ72Correspondencia::Finestra();
        ASSERT_NE(c, nullptr) << "the correspondence window did not open";
        // Number and address are read before anything is typed: they must come from the customer
        // in view.
        numero = c->ENumero->text();
        adreca = c->EEmail->text();
        user.Picture(&main, QStringLiteral("addressed-to-customer"));

        // Subject and message typed, End twice: queued and sent.
        c->EAsunto->setFocus();
        QTest::keyClicks(c->EAsunto, assumpte);
        c->EMissatge->setFocus();
        QTest::keyClicks(c->EMissatge, QStringLiteral("Les esperamos el 24 de diciembre."));
        user.Picture(&main, QStringLiteral("email-written"));
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        // Both S and O end the wait, though the test accepts S alone. A message that ends in O
        // thus fails on its state straight away and not after the full wait.
        WaitFor([&] {
            const QString e = EstatFila(assumpte);
            return e == QLatin1String("S") || e == QLatin1String("O");
        }, 60000);
        estat = EstatFila(assumpte);
        user.Picture(&main, QStringLiteral("email-sent"));

        // A mailing in series to the customers the condition selects, leaving at once.
        main.AreaMDI()->setActiveSubWindow(main.AreaMDI()->subWindowList().last());
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        // The pointer is fetched again, since the window that sent the first message need not be
        // the one now open.
        c = TZ72Correspondencia::Finestra();
        ASSERT_NE(c, nullptr);
        c->PageControl->setCurrentWidget(c->TabEnvios);
        QTest::mouseClick(c->Boto2LinD, Qt::LeftButton);
        // Kept to prove that the button really switched the window to a mailing; otherwise the
        // second message could arrive as a plain e-mail and look right.
        serie = c->fEnvioEnSerie;
        c->ECondicions->setFocus();
        // The condition is typed as a field and a value: for customer 12 it reads C_NUMERO=12,
        // which limits the mailing to the customer just created.
        QTest::keyClicks(c->ECondicions, QStringLiteral("C_NUMERO=") + codiClient);
        // Zero minutes of delay, so the row can leave during the walk; the invoice mailing further
        // down uses 60 to keep its rows waiting.
        c->EMintusTramesaSerie->setText(QStringLiteral("0"));
        c->EAsunto->setFocus();
        QTest::keyClicks(c->EAsunto, assumpteSerie);
        c->EMissatge->setFocus();
        QTest::keyClicks(c->EMissatge, QStringLiteral("Novedades de la carta para Nochevieja."));
        user.Picture(&main, QStringLiteral("series-written"));
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        WaitFor([&] {
            const QString e = EstatFila(assumpteSerie);
            return e == QLatin1String("S") || e == QLatin1String("O");
        }, 60000);
        estatSerie = EstatFila(assumpteSerie);
        user.Picture(&main, QStringLiteral("series-sent"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(codiClient.isEmpty());
    EXPECT_EQ(numero, codiClient);
    EXPECT_EQ(adreca, QStringLiteral("bar@quorva.test"));
    EXPECT_EQ(estat, QStringLiteral("S"));
    EXPECT_TRUE(serie);
    EXPECT_EQ(estatSerie, QStringLiteral("S"));
    const QStringList rebuts = servidor.Missatges(QStringLiteral("starttls"));
    // One message from each half of the walk. The assertion also guards first() and last(), which
    // must not be called on an empty list.
    ASSERT_EQ(rebuts.size(), 2);
    const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts.first());
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), assumpte);
    EXPECT_TRUE(m.value(QStringLiteral("plain")).toString().contains(QStringLiteral("24 de diciembre")));
    const QJsonObject m2 = ServidorSMTPProva::Llegeix(rebuts.last());
    EXPECT_EQ(m2.value(QStringLiteral("subject")).toString(), assumpteSerie);
    EXPECT_TRUE(m2.value(QStringLiteral("plain")).toString().contains(QStringLiteral("Nochevieja")));
    ExpectClean(user);
}

// The customer window's correspondence button (F2 on the bar) opens the window addressed to the
// customer in view, as the menu item does; F3 on the address offers the customer's address lists,
// and F2 on the number opens the customer's file on that customer.
TEST_F(Journey, TheCustomerWindowsCorrespondenceButtonAddressesTheCustomerInView)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QString numero, codiClient, adreca, triada, fitxaOberta;
    // -1 tells a search window that never opened from one that opened with no rows.
    int llistes = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        CierraDadesInicials(main);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        codiClient = NouClient(f, QStringLiteral("CASA PACO"), QStringLiteral("paco@quorva.test"));
        // The record shown, the bar in hand: its correspondence button.
        f->SetPosicio(poMRBotons);
        QTest::mouseClick(f->BotoF2, Qt::LeftButton);
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        if (TZ72Correspondencia* c = TZ72Correspondencia::Finestra()) {
            numero = c->ENumero->text();
            adreca = c->EEmail->text();
            user.Picture(&main, QStringLiteral("addressed-from-the-customer-window"));
            // F3 on the address: the customer's address lists in the search window, one taken.
            user.Expect(QStringLiteral("TZ72FinestraBuscar"), [&](QWidget* w) {
                auto* b = static_cast<TZ72FinestraBuscar*>(w);
                // The rows are counted once the grid's model is active; before that a count would
                // say nothing about the customer's lists.
                WaitFor([b] { return b->DBGrid->Model()->Active(); }, 3000);
                llistes = b->DBGrid->Model()->ComptaExacte();
                user.Picture(b, QStringLiteral("address-chooser"));
                b->BotoSpeedINTClick();
            });
            // The text is read directly after the key, so the search window has to open, be
            // answered by the handler above and close within that key press.
            c->EEmail->setFocus();
            QTest::keyClick(c->EEmail, Qt::Key_F3);
            triada = c->EEmail->text();
            // The customers window closed, F2 on the number opens it again on that customer.
            sub->close();
            QCoreApplication::processEvents();
            // Closing a frame can make another one active, so the correspondence frame is
            // activated by hand before its number takes the focus.
            if (auto* csub = qobject_cast<QMdiSubWindow*>(c->parentWidget()))
                main.AreaMDI()->setActiveSubWindow(csub);
            main.activateWindow();
            QApplication::setActiveWindow(&main);
            c->ENumero->setFocus();
            // F2 is pressed once the field has the focus and the window's F2 button is enabled; a
            // key sent sooner could find the action not ready.
            WaitFor([c] { return c->ENumero->hasFocus() && c->BotoF2->isEnabled(); }, 3000);
            user.Picture(&main, QStringLiteral("number-focused-before-f2"));
            QTest::keyClick(c->ENumero, Qt::Key_F2);
            // Evaluated anew at each poll: null until the active frame holds a customers window.
            const auto fitxa = [&main]() -> TKDCLMF* {
                QMdiSubWindow* actiu = main.AreaMDI()->activeSubWindow();
                return actiu ? qobject_cast<TKDCLMF*>(actiu->widget()) : nullptr;
            };
            // Waits for the window and then for its code, since it may appear before the customer
            // is loaded. The null test comes first and protects the access after it.
            WaitFor([&] { return fitxa() && !fitxa()->Codi->TextSenseFormat().trimmed().isEmpty(); }, 5000);
            if (TKDCLMF* g = fitxa())
                fitxaOberta = g->Codi->TextSenseFormat().trimmed();
            user.Picture(&main, QStringLiteral("customer-file-from-the-number"));
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(codiClient.isEmpty());
    EXPECT_EQ(numero, codiClient);
    EXPECT_EQ(adreca, QStringLiteral("paco@quorva.test"));
    EXPECT_EQ(llistes, 1);
    // The chosen address is added after the one already there, with a semicolon between them. The
    // customer has a single address, so it appears twice.
    EXPECT_EQ(triada, QStringLiteral("paco@quorva.test;paco@quorva.test"));
    EXPECT_EQ(fitxaOberta, codiClient);
    ExpectClean(user);
}

// The builder's row of a field, chosen and accepted.
void TriaCampConstructor(TZ72ConstructorExpressionsF* b, const QString& parCamp)
{
    // The field may be named in either of the first two columns; the first row that matches is
    // taken. With no match the current row stays and is accepted, so a wrong field shows up in the
    // caller's check of the text.
    tZ72StringGrid* g = b->ReixaTaulesiCamps;
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Cells(0, r).trimmed() == parCamp || g->Cells(1, r).trimmed() == parCamp) {
            g->SetRow(r);
            break;
        }
    b->BotoINT->click();
}

// A customer without e-mail gets a letter: F3 in the message puts the customer's name in as a
// merge field, End twice prints it at once on the window's printer, the name merged in.
TEST_F(Journey, ALetterToACustomerIsPrintedWithTheCustomersNameMergedIn)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const QString nom = QStringLiteral("MESON LA CARTA");
    QString codiClient, numero, text, pdf;
    int tipus = -1;
    bool camp = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        CierraDadesInicials(main);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        // No address is given: that is what must make the window propose a letter, checked below
        // as teCarta.
        codiClient = NouClient(f, nom, QString());

        main.AreaMDI()->setActiveSubWindow(sub);
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        TZ72Correspondencia* c = TZ72Correspondencia::Finestra();
        ASSERT_NE(c, nullptr) << "the correspondence window did not open";
        numero = c->ENumero->text();
        tipus = c->CorrespondenciaTipusEnviament();

        // The greeting, the customer's name from the builder, the rest typed.
        c->EMissatge->setFocus();
        QTest::keyClicks(c->EMissatge, QStringLiteral("Estimado "));
        // Registered before F3 is pressed. The flag separates a builder that did not open from a
        // field that was merged wrongly.
        user.Expect(QStringLiteral("TZ72ConstructorExpressionsF"), [&](QWidget* b) {
            camp = true;
            user.Picture(b, QStringLiteral("letter-merge-field"));
            TriaCampConstructor(static_cast<TZ72ConstructorExpressionsF*>(b), QStringLiteral("C_EMPRESA"));
        });
        QTest::keyClick(c->EMissatge, Qt::Key_F3);
        // Typed directly after the field, so the cursor must stand behind it when the builder
        // closes; otherwise the printed sentence comes out in another order.
        QTest::keyClicks(c->EMissatge, QStringLiteral(", le esperamos en Navidad."));
        user.Picture(&main, QStringLiteral("letter-written"));

        // End twice: printed at once on the window's printer.
        QString cola = c->InfoImpre->Impressora().NomImpressora();
        // With no printer named in the window, the job is looked for in this queue.
        if (cola.isEmpty())
            cola = QStringLiteral("QuorvaColor");
        // Taken before printing, so that the new job can be told from earlier ones in the same
        // queue.
        const QStringList abans = cups.Treballs(cola);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        text = cups.TextNou(cola, abans, nom);
        // The printed job kept beside the pictures.
        for (const QString& t : cups.Treballs(cola))
            if (!abans.contains(t)) {
                QDir().mkpath(Pictures());
                pdf = QDir(Pictures()).filePath(QStringLiteral("letter.pdf"));
                // QFile::copy does not overwrite, so a letter left by an earlier run would
                // otherwise stay and be taken for this one.
                QFile::remove(pdf);
                QFile::copy(cups.FitxerTreball(cola, t), pdf);
            }
        user.Picture(&main, QStringLiteral("letter-printed"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(codiClient.isEmpty());
    EXPECT_EQ(numero, codiClient);
    EXPECT_EQ(tipus, int(teCarta));
    EXPECT_TRUE(camp) << "F3 in the message did not open the builder";
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // Line breaks and repeated spaces of the printed page are folded into single spaces first. The
    // expected text is "Estimado MESON LA CARTA, le esperamos": the name must stand where the
    // field was inserted.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Estimado ") + nom + QStringLiteral(", le esperamos")))
        << text.toStdString();
    ExpectClean(user);
}

// Two sales invoices of a customer mailed in series from the window: each message carries its own
// invoice as a PDF, printed by the program's invoice format, named after its series and number.
TEST_F(Journey, AnInvoiceMailingCarriesEachInvoiceAsItsOwnPDF)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QStringList assumptes, adjunts, textos;
    int codi = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        CierraDadesInicials(main);
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const QString u = ctx.LUsuari();
        // A mail account (the rows wait an hour: nothing is sent during the walk).
        EXPECT_TRUE(ctx.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='127.0.0.1:25', U_SMTP_U='usuari', "
                           "U_SMTP_C=:K WHERE U_CODIGO=:U"),
            {{QStringLiteral("K"), XifraSecret(QStringLiteral("s3cret"), DadesAssociadesSecretUsuari(u, QStringLiteral("U_SMTP_C")))},
             {QStringLiteral("U"), u}}));
        ctx.ConnexioComu().Commit();
        ctx.fOmpleValorsTaulaUSU(u);
        QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
        auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the customers window did not open";
        const QString client = NouClient(f, QStringLiteral("HOSTAL FACTURAS"), QStringLiteral("hostal@quorva.test"));
        // Two invoices of the customer, as the sales documents leave them.
        for (const auto& [numero, article] : {std::pair{7, "CENA DE EMPRESA"}, std::pair{8, "COMIDA DE NAVIDAD"}}) {
            EXPECT_TRUE(ctx.ConnexioEmpresa().ExecSQL(
                QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL) "
                               "VALUES ('C','A',:N,:F,:C,'HOSTAL FACTURAS',121)"),
                {{QStringLiteral("N"), numero}, {QStringLiteral("F"), QDate::currentDate()}, {QStringLiteral("C"), client.toInt()}}));
            // The line repeats the series, number and customer of its invoice, which ties the two
            // together; :N fills both the document and the delivery note number.
            EXPECT_TRUE(ctx.ConnexioEmpresa().ExecSQL(
                QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_DESCRIP,"
                               "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) "
                               "VALUES ('C3','A',:N,:N,1,:F,0,:D,:C,1,100,0,0,0,1,0,0,'00000')"),
                {{QStringLiteral("N"), numero}, {QStringLiteral("F"), QDate::currentDate()}, {QStringLiteral("D"), QString::fromUtf8(article)},
                 {QStringLiteral("C"), client.toInt()}}));
        }
        // Committed before the mailing is made, so that its queries find both invoices.
        ctx.ConnexioEmpresa().Commit();

        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        TZ72Correspondencia* c = TZ72Correspondencia::Finestra();
        ASSERT_NE(c, nullptr) << "the correspondence window did not open";
        c->PageControl->setCurrentWidget(c->TabEnvios);
        QTest::mouseClick(c->Boto2LinD, Qt::LeftButton);
        // The button is clicked only if the window is not set to e-mail already, as a click would
        // otherwise switch it away.
        if (c->CorrespondenciaTipusEnviament() != teEMail)
            QTest::mouseClick(c->Boto2LinA, Qt::LeftButton);
        c->EDestinataris->setCurrentIndex(c->EDestinataris->findText(QStringLiteral("Facturas")));
        c->ECondicions->setFocus();
        // Limits the mailing to the two invoices above, as they are the ones of this newly created
        // customer.
        QTest::keyClicks(c->ECondicions, QStringLiteral("F_NUM_CLI=") + client);
        c->EMintusTramesaSerie->setText(QStringLiteral("60"));
        c->EAsunto->setFocus();
        QTest::keyClicks(c->EAsunto, QStringLiteral("Su factura"));
        c->EMissatge->setFocus();
        QTest::keyClicks(c->EMissatge, QStringLiteral("Adjuntamos su factura."));
        user.Picture(&main, QStringLiteral("invoice-mailing"));
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        // The result is read directly after the second click, while the window is still at hand.
        codi = c->DarrerResultat.Codi;
        for (const tZ72FilaSpooler& r : c->DarrerResultat.Files) {
            assumptes << r.S_ASUNTO;
            tZ72LlistaAdjunts llista;
            QByteArray rtf;
            // A row whose message cannot be unpacked adds no attachment, so the comparison of the
            // lists fails further down.
            if (!DecodificaZIPEnvio(r.S_MENSAJE, &llista, rtf))
                continue;
            for (const tZ72Adjunt& a : llista.Adjunts())
                for (const tZ72FitxerAdjunt& fitxer : a.FitxersAdjunts) {
                    // Two names of one file: the one the recipient sees goes into the list, and
                    // the one on disk is used to read it.
                    adjunts << fitxer.NomOutlook;
                    // The "-" sends the text to standard output. The file is read here, while
                    // llista is alive, and not after the loop.
                    textos << testsupport::RunProgram(QStringLiteral("pdftotext"), {fitxer.NomDisc, QStringLiteral("-")});
                }
        }
        user.Picture(&main, QStringLiteral("invoice-mailing-queued"));
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(codi, 1);
    // The typed subject is "Su factura"; each message adds the series and number of its own
    // invoice.
    EXPECT_EQ(assumptes, (QStringList{QStringLiteral("Su factura A-7"), QStringLiteral("Su factura A-8")}));
    EXPECT_EQ(adjunts, (QStringList{QStringLiteral("Factura A-7.PDF"), QStringLiteral("Factura A-8.PDF")}));
    // Asserted before the two entries are accessed by index.
    ASSERT_EQ(textos.size(), 2);
    // Each PDF must hold its own article and not the other's: a single PDF with both invoices, or
    // the same one sent twice, would fail.
    EXPECT_TRUE(textos[0].contains(QStringLiteral("CENA DE EMPRESA")) && !textos[0].contains(QStringLiteral("COMIDA")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].contains(QStringLiteral("COMIDA DE NAVIDAD")) && !textos[1].contains(QStringLiteral("CENA")))
        << textos[1].toStdString();
    ExpectClean(user);
}

}  // namespace
