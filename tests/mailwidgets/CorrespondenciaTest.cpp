// The correspondence window: Envia fills the sending page, the checks before sending, a serial
// e-mail to a condition (a second statement refused), its group saved, letters printed, and the
// answers typed for each recipient kept with its sending.
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Fixture with four customers, a mail account for the current user, and an empty queue and group
// table, so that tests can expect exact counts. Messages are noted in fMissatges and answered with
// yes.
class Correspondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // If this fails the test body does not run but TearDown still does, which is why TearDown
        // accepts that there is no window.
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        // Files() counts the whole table, so rows left by an earlier test would spoil every count.
        context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
        context.ConnexioCorrespondencia().Commit();
        // Emptied too, so that a group read back by its number can only be one that this test
        // saved.
        context.ConnexioComu().ExecSQL(L("DELETE FROM CORRESPGES"));
        context.ConnexioComu().Commit();
        CreaVenedorZero();
        // Customers 1 to 3 have an e-mail address and 4 has none, but all four have a postal one:
        // an e-mail to all reaches three of them, a letter four. The quote in O'Brien tries the
        // places where a name could break a statement.
        const char* clients[][4] = {{"1", "Ana Pérez", "ana@x.test", "Mayor 1"},
                                    {"2", "O'Brien", "ob@x.test", "Real 2"},
                                    {"3", "Bar Luis", "luis@x.test", "Plaza 3"},
                                    {"4", "Sin Correo", "", "Sol 4"}};
        for (const auto& c : clients)
            Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_DOMICIL,C_LOCALID,C_IDIOMA,C_NUM_VEN) "
                      "VALUES (:N,:E,:M,:D,'Burgos',1,0)"),
                    {{L("N"), QString::fromUtf8(c[0]).toInt()}, {L("E"), L(c[1])}, {L("M"), L(c[2])}, {L("D"), L(c[3])}});
        const QString u = context.LUsuari();
        // Without this account a sending stops at message 895, as ChecksBeforeSending shows by
        // emptying U_SMTP_U.
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(
            L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='127.0.0.1:2525', U_SMTP_U='yo', U_SMTP_C=:K "
              "WHERE U_CODIGO=:U"),
            {{L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))}, {L("U"), u}}));
        context.ConnexioComu().Commit();
        context.fOmpleValorsTaulaUSU(u);
        GLOB().SetFinestraPrincipal(&fPrincipal);
        TZ72Correspondencia::OnMissatge = [this](int id, const QString&) {
            fMissatges << id;
            return 6;  // yes
        };
    }
    void TearDown() override
    {
        // Deleted while the hooks and the company are still in place.
        if (auto* f = TZ72Correspondencia::Finestra())
            delete f;
        TZ72Correspondencia::OnMissatge = nullptr;
        TZ72Correspondencia::OnImprimeixCarta = nullptr;
        TZ72Correspondencia::OnPrevisualitza = nullptr;
        GLOB().SetFinestraPrincipal(nullptr);
        EmpresaProva::TearDown();
    }
    // Counts the queued sendings. A query that fails gives -1, so it cannot be taken for an empty
    // queue. The commit ends the transaction of the reading, so that a later count does not work
    // on an old view of the table.
    int Files()
    {
        dal::Query q(context.ConnexioCorrespondencia(), L("SELECT COUNT(*) FROM SPOOLER"));
        const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        context.ConnexioCorrespondencia().Commit();
        return n;
    }
    // Saves a picture of the window in the "screens" folder beside the program. The result of the
    // saving is not looked at, so a picture that fails does not fail the test.
    void Captura(TZ72Correspondencia* f, const QString& parNom)
    {
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(L("screens"));
        QDir().mkpath(dir);
        f->grab().save(QDir(dir).filePath(parNom + L(".png")));
    }
    QWidget fPrincipal;
    QList<int> fMissatges;
};

TEST_P(Correspondencia, EnviaFillsTheSendingPage)
{
    tZ72ArrayOfAdjunts vells{{L("Vell"), true, {{L("/dev/null"), false, L("vell.txt")}}, false}};
    // With no table and number -1, the address comes from the third argument and no customer is
    // read.
    TZ72Correspondencia::Envia(QString(), -1, L("x@y.es"), L("Primero"), {}, vells);
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    f->resize(1000, 700);
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabEnvios);
    EXPECT_EQ(f->CorrespondenciaTipusEnviament(), teEMail);
    EXPECT_EQ(f->EEmail->text(), L("x@y.es"));
    EXPECT_EQ(f->EAdjuntar->Count(), 1);
    // A second Envia discards the attachments the window held; a customer fills the fields.
    TZ72Correspondencia::Envia(L("KDCLI"), 2, QString(), L("Su pedido"), {}, {});
    EXPECT_EQ(f->EAdjuntar->Count(), 0);
    EXPECT_EQ(f->EEmpresa->text(), L("O'Brien"));
    EXPECT_EQ(f->EEmail->text(), L("ob@x.test"));
    EXPECT_EQ(f->EAsunto->text(), L("Su pedido"));
    EXPECT_FALSE(f->fEnvioEnSerie);
    // A customer without address makes it a letter; fax is a letter too.
    EXPECT_TRUE(f->CarregaDestinatari(L("4")));
    // CarregaDestinatari tells whether the recipient exists, not whether it can be written to:
    // true for 4, which has no address, and false for 99 below.
    EXPECT_EQ(f->CorrespondenciaTipusEnviament(), teCarta);
    f->SetCorrespondenciaTipusEnviament(teFax);
    EXPECT_EQ(f->CorrespondenciaTipusEnviament(), teCarta);
    EXPECT_FALSE(f->CarregaDestinatari(L("99")));
    // The "Textos" and "Estado" pages hold their own pages now.
    EXPECT_EQ(f->TabTextos->findChild<QWidget*>(L("NoDisponible")), nullptr);
    EXPECT_NE(f->TabTextos->findChild<QWidget*>(L("PanelTextos")), nullptr);
    EXPECT_NE(f->TabEstat->findChild<QWidget*>(L("PanelEstat")), nullptr);
    Captura(f, L("correspondencia-carta"));
}

TEST_P(Correspondencia, ChecksBeforeSending)
{
    TZ72Correspondencia::Envia(QString(), -1, L("sin-arroba"), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // Text, subject and the message expected. The address is wrong in all three cases, yet 966
    // only comes once text and subject are filled, so the address is checked after them and each
    // click gives one message.
    const std::tuple<const char*, const char*, int> casos[] = {
        {"", "x", 963}, {"Hola", "", 964}, {"Hola", "Asunto", 966}};
    for (const auto& [text, assumpte, id] : casos) {
        fMissatges.clear();
        f->EMissatge->CarregaText(L(text));
        f->EAsunto->setText(L(assumpte));
        // One click is enough to reach these checks; the tests that complete a sending click
        // twice.
        f->BotoFINClick();
        EXPECT_EQ(fMissatges, QList<int>{id}) << text;
    }
    EXPECT_EQ(Files(), 0);
    // Without a mail account: 895.
    f->EEmail->setText(L("a@b.es"));
    // An empty U_SMTP_U alone counts as having no account, with the server and the password still
    // there.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(L("UPDATE USUARIOS SET U_SMTP_U='' WHERE U_CODIGO=:U"), {{L("U"), context.LUsuari()}}));
    context.ConnexioComu().Commit();
    // The check works on the values held by the context, so they are read again after the row
    // changes.
    context.fOmpleValorsTaulaUSU(context.LUsuari());
    fMissatges.clear();
    f->BotoFINClick();
    EXPECT_EQ(fMissatges, QList<int>{895});
    EXPECT_TRUE(TZ72Correspondencia::ComprovaModulSSL());
}

TEST_P(Correspondencia, SerialEMailToAConditionSavesItsGroup)
{
    TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    f->resize(1000, 700);
    f->Boto2LinDClick();
    ASSERT_TRUE(f->fEnvioEnSerie);
    // In series mode the condition takes the place of the single address.
    EXPECT_TRUE(f->ECondicions->isVisibleTo(f));
    EXPECT_FALSE(f->EEmail->isVisibleTo(f));
    f->ENumGrup->setText(L("3"));
    f->ENomGrup->setText(L("Burgaleses"));
    f->EAsunto->setText(L("Oferta"));
    f->EMissatge->CarregaText(L("Hola"));
    // The text after the semicolon would empty the customers' table if it ran. The mailing must be
    // refused as a whole, with nothing queued and the four customers still there.
    f->ECondicions->setText(L("1=1; DELETE FROM KDCLI"));
    Captura(f, L("correspondencia-serie"));
    fMissatges.clear();
    f->BotoFINClick();
    f->BotoFINClick();
    // Either of the two messages is accepted as the refusal.
    EXPECT_TRUE(fMissatges.contains(94002) || fMissatges.contains(94003));
    EXPECT_EQ(Files(), 0);
    EXPECT_EQ(Valor(L("SELECT COUNT(*) FROM KDCLI")).toInt(), 4);

    f->ECondicions->setText(L("C_NUMERO<>2"));
    f->EMintusTramesaSerie->setText(L("0"));
    // Forgets the refusal's messages, so that the check for none speaks of the valid mailing only.
    fMissatges.clear();
    f->BotoFINClick();
    f->BotoFINClick();
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.value(0);
    EXPECT_EQ(f->DarrerResultat.Codi, kEnviamentFet);
    EXPECT_EQ(Files(), 2);  // 1 and 3: 4 has no address
    // Queued e-mail shows "Estado", and entering that page leaves series mode.
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabEstat);
    EXPECT_FALSE(f->fEnvioEnSerie);
    tZ72GrupCorrespondencia g;
    // A group is found by user and number together. The sending saved it without a separate step.
    ASSERT_TRUE(LlegeixGrupCorrespondencia(context.ConnexioComu(), context.LUsuari(), 3, g));
    EXPECT_EQ(g.Nom, L("Burgaleses"));
    EXPECT_EQ(g.Condicio, L("C_NUMERO<>2"));
    EXPECT_EQ(g.Desti, L("KDCLI"));

    // The group read back by its number.
    f->PageControl->setCurrentWidget(f->TabEnvios);
    // Showing "Estado" had left series mode, so the page and the mode are both restored before a
    // group is loaded.
    f->CanviaEnvioEnSerie(true);
    f->ENumGrup->setText(L("3"));
    f->CarregaGrup();
    EXPECT_EQ(f->ENomGrup->text(), L("Burgaleses"));
    EXPECT_EQ(f->ECondicions->text(), L("C_NUMERO<>2"));
}

// A mailing to invoices carries the invoice first, an attachment the user cannot remove whose
// file each recipient's invoice fills; other kinds and single mode drop it, the user's stay.
TEST_P(Correspondencia, InvoiceKindCarriesItsInvoiceAttachment)
{
    TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    f->resize(1000, 700);
    f->Boto2LinDClick();
    ASSERT_TRUE(f->fEnvioEnSerie);
    f->EAdjuntar->Add(L("nota.txt"), {{L("/dev/null"), false, L("nota.txt")}});
    // Names of the attachments in their order, with an asterisk on those the user cannot remove,
    // so one comparison covers order, presence and that flag.
    const auto noms = [f] {
        QStringList r;
        for (const tZ72Adjunt& a : f->EAdjuntar->Llista().Adjunts())
            r << a.Nom + (a.UsuariPotEsborrar ? QString() : L("*"));
        return r;
    };
    // Each step starts from the state the one before left: 2 puts the invoice first, 0 drops it, 2
    // brings it back, 2 again must not add a second one, and -1 returns to single mode and drops
    // it.
    const struct {
        int Tipus;  // -1: back to single mode
        QStringList Esperat;
    } passos[] = {{2, {L("Factura*"), L("nota.txt")}}, {0, {L("nota.txt")}}, {2, {L("Factura*"), L("nota.txt")}},
                  {2, {L("Factura*"), L("nota.txt")}}, {-1, {L("nota.txt")}}};
    for (const auto& p : passos) {
        // Setting a combo box to the index it already has emits no change signal, so for the
        // repeated 2 PreparaDestinatarisSerie is called directly.
        if (p.Tipus < 0)
            f->CanviaEnvioEnSerie(false);
        else if (f->EDestinataris->currentIndex() != p.Tipus)
            f->EDestinataris->setCurrentIndex(p.Tipus);
        else
            f->PreparaDestinatarisSerie();
        EXPECT_EQ(noms(), p.Esperat) << p.Tipus;
        // The count is checked first because entry 0 is only the invoice when the list is as
        // expected.
        if (p.Tipus == 2 && f->EAdjuntar->Count() == 2) {
            const tZ72Adjunt a = f->EAdjuntar->Llista().GetAdjunt(0);
            ASSERT_EQ(a.FitxersAdjunts.size(), 1);
            EXPECT_TRUE(a.FitxersAdjunts[0].NomDisc.isEmpty());
            EXPECT_EQ(a.FitxersAdjunts[0].NomOutlook, L("Factura.PDF"));
        }
    }
    // The last step left single mode on, so the window goes back to series with invoices for the
    // picture.
    f->Boto2LinDClick();
    f->EDestinataris->setCurrentIndex(2);
    Captura(f, L("correspondencia-facturas"));
}

TEST_P(Correspondencia, LettersArePrintedOnePagePerRecipient)
{
    QStringList pdfs;
    QTemporaryDir dir;
    // Replaces the printer: each letter is loaded into an editor of its own and written as
    // carta0.pdf, carta1.pdf and so on. The name joins the list only after the PDF is written, so
    // the size of pdfs counts letters that came out.
    TZ72Correspondencia::OnImprimeixCarta = [&](const QByteArray& rtf, const QString&) {
        tZ72EditorRTF e;
        e.CarregaRTF(rtf);
        const QString nom = dir.filePath(QStringLiteral("carta%1.pdf").arg(pdfs.size()));
        QFile fitxer(nom);
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(e.DonaPDF(&fitxer));
        pdfs << nom;
    };
    TZ72Correspondencia::Envia(L("KDCLI"), 4, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // Customer 4 has no e-mail address, so the window has already chosen a letter.
    ASSERT_EQ(f->CorrespondenciaTipusEnviament(), teCarta);
    f->EMissatge->CarregaText(L("Estimado cliente"));
    // A single letter, not previewed, is printed.
    f->BotoFINClick();
    f->BotoFINClick();
    ASSERT_EQ(pdfs.size(), 1);
    // A serial letter to "Todos": one page per recipient with an address.
    f->CanviaEnvioEnSerie(true);
    f->SetCorrespondenciaTipusEnviament(teCarta);
    f->resize(1000, 700);
    EXPECT_TRUE(f->SeleccionDestinatarios->isVisibleTo(f));
    Captura(f, L("correspondencia-serie-carta"));
    f->BotoFINClick();
    f->BotoFINClick();
    // The single letter plus one for each of the four customers makes 5; customer 4 is included,
    // as a letter does not need an e-mail address.
    ASSERT_EQ(pdfs.size(), 5);
    for (const QString& p : pdfs) {
        QProcess t;
        // This needs the pdftotext program on the path. If it cannot be started, waitForFinished
        // returns false and the test stops here.
        t.start(L("pdftotext"), {p, L("-")});
        ASSERT_TRUE(t.waitForFinished(20000));
        EXPECT_TRUE(QString::fromUtf8(t.readAllStandardOutput()).contains(L("Estimado cliente"))) << p.toStdString();
    }
    // Letters go to the printer hook and leave nothing in the mail queue.
    EXPECT_EQ(Files(), 0);
}

// The answers typed in the questions window for one recipient of a mailing go into that
// recipient's sending, and only there.
TEST_P(Correspondencia, TheAnswersTypedForARecipientAreStoredWithItsSending)
{
    TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    f->resize(1000, 700);
    f->Boto2LinDClick();
    ASSERT_TRUE(f->fEnvioEnSerie);
    f->EAsunto->setText(L("Su saldo"));
    f->ECondicions->setText(L("C_NUMERO<=3"));
    f->EMintusTramesaSerie->setText(L("0"));
    // "<customer>: <amount?>", the amount asked for each recipient.
    f->EMissatge->Neteja();
    // The cursor moves on with each insertion, so the three pieces end up in the order they are
    // written here.
    QTextCursor c(f->EMissatge->document());
    f->EMissatge->Document().InsereixCamp(c, L("0030C_EMPRESA"), L("C_EMPRESA"));
    c.insertText(L(": "));
    f->EMissatge->Document().InsereixCamp(c, L("0010Importe?"), L(" "));

    // Each questions window that opens is answered with the amount of the customer it shows.
    const QMap<QString, QString> importes{{L("Ana Pérez"), L("120")}, {L("O'Brien"), L("45")}, {L("Bar Luis"), L("7")}};
    QStringList vistos;
    QPointer<QWidget> darrera;
    // The questions windows are modal and open one after another inside BotoFINClick, so a
    // repeating timer answers them from their own event loops.
    QTimer respon;
    respon.setInterval(10);
    QObject::connect(&respon, &QTimer::timeout, [&] {
        auto* w = qobject_cast<tZ72FinestraEditorRTFPreguntes*>(QApplication::activeModalWidget());
        // A window already answered may still be the active one at the next tick, and darrera
        // stops it from being answered twice. Being a QPointer it turns null when that window is
        // destroyed, so a new window at the same address is not taken for the old one.
        if (!w || !w->isVisible() || w == darrera)
            return;
        darrera = w;
        // The text shown begins with the customer's name, already filled in, up to the first
        // colon.
        const QString nom = w->EditorRTF->DonaText().section(u':', 0, 0).trimmed();
        vistos << nom;
        // A name not in the table types "?", which would then show up in the stored message.
        QTest::keyClicks(w->EditorRTF, importes.value(nom, L("?")));
        w->BotoINT->click();
    });
    // Must be running before the clicks, as they do not return until all the windows are answered.
    respon.start();
    fMissatges.clear();
    f->BotoFINClick();
    f->BotoFINClick();
    respon.stop();
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.value(0);
    EXPECT_EQ(vistos, (QStringList{L("Ana Pérez"), L("O'Brien"), L("Bar Luis")}));

    QStringList enviaments;
    // Ordered by S_ID so that the sendings can be compared with a fixed list.
    dal::Query q(context.ConnexioCorrespondencia(), L("SELECT S_DEMPRESA, S_MENSAJE FROM SPOOLER ORDER BY S_ID"));
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    for (; !q.Eof(); q.Next()) {
        QByteArray rtf;
        // The message is stored packed; it is unpacked to RTF and then read to plain text, so the
        // comparison covers what would really be sent, such as "Ana Pérez: 120".
        ASSERT_TRUE(DecodificaZIPEnvio(q.Value(1).toByteArray(), nullptr, rtf));
        tZ72DocumentRTF doc;
        ASSERT_TRUE(doc.LlegeixRTF(rtf));
        enviaments << q.Value(0).toString().trimmed() + L(" | ") + doc.EscriuText().trimmed();
    }
    q.Close();
    context.ConnexioCorrespondencia().Commit();
    EXPECT_EQ(enviaments, (QStringList{L("Ana Pérez | Ana Pérez: 120"), L("O'Brien | O'Brien: 45"),
                                       L("Bar Luis | Bar Luis: 7")}));
}

TEST_P(Correspondencia, BackupArchiveHandedToTheWindow)
{
    QTemporaryDir dir;
    const QString arxiu = dir.filePath(L("KD0001.ZIP"));
    {
        QFile f(arxiu);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the content starts with a null byte, which would otherwise
        // end it at once: 9 characters and the closing null make 10.
        f.write(QByteArray("\0K\3\4copia", 10));
    }
    // A file that does not exist is refused with false.
    EXPECT_FALSE(EnviaCopiaSeguretatPerCorreu(L("x"), dir.filePath(L("no.zip")), 2));
    ASSERT_TRUE(EnviaCopiaSeguretatPerCorreu(L("@T@40@ Imágenes"), arxiu, 2));
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // The 2 passed as last argument is what marks the sending as a backup of images.
    EXPECT_EQ(f->TipusEnviamentAdjunts, teaCopiaSeguretat_Imatges);
    // The subject is fixed for a backup, and the archive cannot be taken off the sending either.
    EXPECT_FALSE(f->EAsunto->isEnabled());
    ASSERT_EQ(f->EAdjuntar->Count(), 1);
    EXPECT_FALSE(f->EAdjuntar->Llista().GetAdjunt(0).UsuariPotEsborrar);
    // The user gives the address and sends: the subject carries the marker of images.
    f->EEmail->setText(L("copias@x.test"));
    fMissatges.clear();
    f->BotoFINClick();
    f->BotoFINClick();
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.value(0);
    // Stops the test unless there is exactly one row, since the next check reads Files[0].
    ASSERT_EQ(f->DarrerResultat.Files.size(), 1);
    EXPECT_TRUE(f->DarrerResultat.Files[0].S_ASUNTO.startsWith(L("@T@40@"))) << f->DarrerResultat.Files[0].S_ASUNTO.toStdString();
    EXPECT_EQ(Files(), 1);
    // The archive handed over is still there after the sending; only the caller may remove it.
    EXPECT_TRUE(QFile::exists(arxiu));
}

}  // namespace

// The suite runs whole on both engines, Firebird server and MySQL.
INSTANTIATE_TEST_SUITE_P(Motors, Correspondencia,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
