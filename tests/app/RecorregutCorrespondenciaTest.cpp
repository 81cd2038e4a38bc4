// The correspondence window as a first user meets it: from Accesorios, and gone with Escape; from
// a customer record, addressed to that customer, an e-mail written and sent that reaches the
// loopback SMTP listener.
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Recorregut.h"
#include "ServidorSMTPProva.h"
#include "UsuariProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.SMTP.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, TheCorrespondenceWindowOpensFromTheMenuAndEscapeClosesItWithItsFrame)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const auto marcs = [](TZ72MainF& main) {
        int n = 0;
        for (auto* m : main.findChildren<QMdiSubWindow*>())
            if (m->widget() && qobject_cast<TZ72Correspondencia*>(m->widget()))
                ++n;
        return n;
    };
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
            WaitFor([&] { return TZ72Correspondencia::Finestra() == nullptr && main.findChildren<QMdiSubWindow*>().size() <= 1; },
                    3000);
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
    EXPECT_EQ(tipus.join(u';').toStdString(), "Clientes=KDCLI;Vendedores=KDVEN;Facturas=KDFAC,KDCLI,KDVEN");
    EXPECT_EQ(TZ72Correspondencia::Finestra(), nullptr);
    ExpectClean(user);
}

// At the first start the program opens the company's initial data by itself: waited for and closed.
void CierraDadesInicials(TZ72MainF& main)
{
    const auto dades = [&main]() -> QMdiSubWindow* {
        for (QMdiSubWindow* s : main.AreaMDI()->subWindowList())
            if (s->widget() && s->widget()->inherits("TKDDatosInicialesMFF"))
                return s;
        return nullptr;
    };
    WaitFor([&] { return dades() != nullptr; }, 20000);
    if (QMdiSubWindow* s = dades())
        s->close();
    QCoreApplication::processEvents();
}

// A new customer with a name and an address, typed in the customers window and saved: its number.
QString NouClient(TKDCLMF* f, const QString& parNom, const QString& parEMail)
{
    f->Codi->setFocus();
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QCoreApplication::processEvents();
    f->Descrip->setFocus();
    QTest::keyClicks(f->Descrip, parNom);
    if (auto* ven = f->findChild<tZ72Edit*>(QStringLiteral("NUM_VEN")))
        ven->setText(QStringLiteral("0"));
    if (auto* mail = f->findChild<tZ72Edit*>(QStringLiteral("EMAIL")))
        mail->setText(parEMail);
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    QCoreApplication::processEvents();
    return f->Codi->TextSenseFormat().trimmed();
}

QString EstatFila(const QString& parAssumpte)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (!ctx.ConnexioCorrespondencia().Connected() && !ctx.ObraBDCorrespondencia())
        return QString();
    dal::Query q(ctx.ConnexioCorrespondencia(), QStringLiteral("SELECT S_ESTADO FROM SPOOLER WHERE S_ASUNTO=:A"));
    q.SetParam(QStringLiteral("A"), parAssumpte);
    const QString estat = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    q.Close();
    ctx.ConnexioCorrespondencia().Commit();
    return estat;
}

TEST_F(Journey, AnEMailAndAMailingWrittenFromACustomerRecordReachTheCustomer)
{
    ServidorSMTPProva servidor;
    ASSERT_TRUE(servidor.Preparat()) << "the SMTP listeners did not start";
    // The password travels only over TLS: the listener that upgrades with STARTTLS.
    ConfigTLSCorreu().FitxerCA = servidor.Certificat();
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
        CierraDadesInicials(main);
        // The user's mail account: the listener, its user and password.
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const QString u = ctx.LUsuari();
        EXPECT_TRUE(ctx.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S=:S, U_SMTP_U='usuari', U_SMTP_C=:K "
                           "WHERE U_CODIGO=:U"),
            {{QStringLiteral("S"), QStringLiteral("127.0.0.1:%1").arg(servidor.StartTLS)},
             {QStringLiteral("K"), XifraSecret(QStringLiteral("s3cret"), DadesAssociadesSecretUsuari(u, QStringLiteral("U_SMTP_C")))},
             {QStringLiteral("U"), u}}));
        ctx.ConnexioComu().Commit();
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
        WaitFor([&] {
            const QString e = EstatFila(assumpte);
            return e == QLatin1String("S") || e == QLatin1String("O");
        }, 60000);
        estat = EstatFila(assumpte);
        user.Picture(&main, QStringLiteral("email-sent"));

        // A mailing in series to the customers the condition selects, leaving at once.
        main.AreaMDI()->setActiveSubWindow(main.AreaMDI()->subWindowList().last());
        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        c = TZ72Correspondencia::Finestra();
        ASSERT_NE(c, nullptr);
        c->PageControl->setCurrentWidget(c->TabEnvios);
        QTest::mouseClick(c->Boto2LinD, Qt::LeftButton);
        serie = c->fEnvioEnSerie;
        c->ECondicions->setFocus();
        QTest::keyClicks(c->ECondicions, QStringLiteral("C_NUMERO=") + codiClient);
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
// customer in view, as the menu item does.
TEST_F(Journey, TheCustomerWindowsCorrespondenceButtonAddressesTheCustomerInView)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QString numero, codiClient, adreca;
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
        }
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(codiClient.isEmpty());
    EXPECT_EQ(numero, codiClient);
    EXPECT_EQ(adreca, QStringLiteral("paco@quorva.test"));
    ExpectClean(user);
}

}  // namespace
