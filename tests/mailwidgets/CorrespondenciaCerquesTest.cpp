// The sending page's look-ups: the address chooser over the recipient's row, attached files
// copied (a missing one said and skipped), F3 on the number changing the recipient table, and the
// event-log entry of a mailed backup.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Fixture over a company seeded with two customers and one salesman. The window's dialogs are
// replaced through its static On... hooks, so a test gives the answers that a user would. Being
// static, the hooks outlive the test that sets them, and TearDown has to put them back to null.
class CorrespondenciaCerques : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only, so it
        // is checked again here. Otherwise the seeding below would run on a company that was not
        // prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        CreaVenedorZero();
        // Customer 1 has the same address in two columns and another inside a memo, behind a label
        // and before a full stop, with a second line that holds none. That gives the look-up a
        // duplicate to drop and a text to clean. Customer 2 has no address at all.
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_WEB,OBSERVACIO,C_NUM_VEN) VALUES "
                  "(1,'Ana Pérez','ana@x.test','ana@x.test',:O,0)"),
                {{L("O"), L("Pedidos: pedidos@x.test.\nSin dirección aquí")}});
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (2,'Sin Correo',0)"));
        Executa(L("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_E_MAIL) VALUES (5,'Luis Vendedor','luis@x.test')"));
        GLOB().SetFinestraPrincipal(&fPrincipal);
        // Keeps the id of each message instead of showing it, and answers 6. The lambda holds the
        // fixture's pointer, so it must not stay installed once the fixture is gone.
        TZ72Correspondencia::OnMissatge = [this](int id, const QString&) {
            fMissatges << id;
            return 6;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the main window and the company still exist. If
        // a test ended before opening one, the pointer is null and delete does nothing.
        delete TZ72Correspondencia::Finestra();
        TZ72Correspondencia::OnMissatge = nullptr;
        TZ72Correspondencia::OnTriaAdreca = nullptr;
        TZ72Correspondencia::OnTriaFitxers = nullptr;
        TZ72Correspondencia::OnBusca = nullptr;
        // fPrincipal is a member and dies with the fixture, so the global pointer to it is cleared
        // before that.
        GLOB().SetFinestraPrincipal(nullptr);
        EmpresaProva::TearDown();
    }
    QWidget fPrincipal;
    // Message ids in the order they were raised, so a test can check both which ones came and how
    // many.
    QList<int> fMissatges;
};

TEST_P(CorrespondenciaCerques, AddressChooserOffersEachListOnceAndAppendsTheChosen)
{
    using Adreces = QList<QPair<QString, QString>>;
    // The e-mail column first; the web field repeats it and is left out; the memo's line is cleaned.
    EXPECT_EQ(TZ72Correspondencia::AdrecesDestinatari(context, L("KDCLI"), L("1")),
              (Adreces{{L("E-mail"), L("ana@x.test")}, {L("OBSERVACIO"), L("pedidos@x.test")}}));
    // Three requests that must give an empty list: a customer without addresses, a value that is
    // not a plain number, and a table that is not one of recipients. Put into the condition as it
    // stands, "1 OR 1=1" would match both customers.
    EXPECT_TRUE(TZ72Correspondencia::AdrecesDestinatari(context, L("KDCLI"), L("2")).isEmpty());
    EXPECT_TRUE(TZ72Correspondencia::AdrecesDestinatari(context, L("KDCLI"), L("1 OR 1=1")).isEmpty());
    EXPECT_TRUE(TZ72Correspondencia::AdrecesDestinatari(context, L("USUARIOS"), L("1")).isEmpty());

    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    Adreces ofertes;
    // The hook returns the index of the offered row: 1 is the memo's address here, and -1 below
    // means cancelled.
    TZ72Correspondencia::OnTriaAdreca = [&](const Adreces& a) {
        ofertes = a;
        return 1;
    };
    f->TriaEMailDestinatari();
    EXPECT_EQ(ofertes.size(), 2);
    EXPECT_EQ(f->EEmail->text(), L("ana@x.test;pedidos@x.test"));
    // Cancelled: the field stays.
    TZ72Correspondencia::OnTriaAdreca = [](const Adreces&) { return -1; };
    f->TriaEMailDestinatari();
    EXPECT_EQ(f->EEmail->text(), L("ana@x.test;pedidos@x.test"));
}

// The chooser itself: the program's search window over the temporary list EMAILS, listed on its
// column CAMPO; the row chosen gives its whole list; the list leaves the dictionary after.
TEST_P(CorrespondenciaCerques, AddressChooserIsTheSearchWindowOverATemporaryList)
{
    // A list longer than the column shows: the field still gets it whole.
    const QString llarga = L("comercial.departamento.ventas.norte@empresa-de-ejemplo.test");
    Executa(L("UPDATE KDCLI SET OBSERVACIO=:O WHERE C_NUMERO=1"), {{L("O"), llarga}});
    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // Size of the dictionary before the chooser opens. The temporary list makes it one larger
    // while the window is up, and it must be back to this size after each case, the cancelled one
    // included.
    const size_t longitud = context.Taules.size();
    const struct {
        int Fila;  // -1: cancelled
        QString Esperat;
    } casos[] = {{1, llarga}, {0, llarga + L(";ana@x.test")}, {-1, llarga + L(";ana@x.test")}};
    f->EEmail->clear();
    bool primer = true;
    for (const auto& c : casos) {
        QString taula, campCerca, caption;
        int files = -1;
        // TriaEMailDestinatari does not return until the modal search window closes, so the steps
        // that drive the window are queued before the call and run from its event loop.
        QTimer::singleShot(0, [&] {
            TZ72FinestraBuscar* w = nullptr;
            // An ASSERT in here leaves the lambda only, not the test. In that case taula stays
            // empty and files stays -1, so the checks after the call fail as well.
            ASSERT_TRUE(testsupport::Espera([&w] {
                return (w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget())) != nullptr;
            }, 5000)) << "no search window came up";
            // The grid may open later than the window, and neither the row count nor the choice of
            // a row means anything until its model is active.
            EXPECT_TRUE(testsupport::Espera([w] { return w->DBGrid->Model()->Active(); }, 5000))
                << "the search window's grid did not open";
            taula = w->TaulaActual;
            campCerca = w->CampActiuCerca;
            files = w->DBGrid->Model()->ComptaExacte();
            caption = w->windowTitle();
            EXPECT_EQ(context.Taules.size(), longitud + 1);
            // One picture is enough, so only the first case saves it.
            if (primer) {
                const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(L("screens"));
                QDir().mkpath(dir);
                w->grab().save(QDir(dir).filePath(L("correspondencia-adreces.png")));
                primer = false;
            }
            // Either click closes the window and lets TriaEMailDestinatari return. The row has to
            // be made active before accepting, since that is the row taken.
            if (c.Fila < 0) {
                w->BotoSpeedESCClick();
            } else {
                w->DBGrid->SetFilaActiva(c.Fila);
                w->BotoSpeedINTClick();
            }
        });
        f->TriaEMailDestinatari();
        EXPECT_EQ(taula, L("EMAILS"));
        EXPECT_EQ(campCerca, L("CAMPO"));
        EXPECT_EQ(files, 2);
        EXPECT_EQ(f->EEmail->text(), c.Esperat) << c.Fila;
        EXPECT_EQ(context.Taules.size(), longitud);
    }
}

// F3 in the message: the builder offers the recipients' table (in series, the kind's tables) and
// the column chosen goes in as a merge field; a cancelled builder leaves the message.
TEST_P(CorrespondenciaCerques, F3InTheMessageInsertsARecipientColumn)
{
    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->EMissatgeBarraBotons, nullptr);
    QStringList taules;
    int resposta = mrOk;
    // Stands in for the expression builder: it notes the tables offered and leaves the chosen
    // column in the options. It writes the column even when the answer is mrCancel, so the
    // cancelled case shows that the result code decides and not the presence of an expression.
    f->EMissatgeBarraBotons->OnConstructorExpressions = [&](tZ72Opcions& o) {
        taules << o.fBuscaValorOpcio(L("#tablas#")).toString();
        o.fPosaValorOpcio(L("#expresion#"), L("0030C_EMPRESA"));
        return resposta;
    };
    // A field's name starts with a four-character code that is cut off here: "0030C_EMPRESA"
    // becomes "C_EMPRESA".
    const auto camps = [f] {
        QStringList r;
        for (const tZ72CampRTF& c : f->EMissatge->Document().Camps())
            r << c.Nom.mid(4);
        return r;
    };
    f->InsereixCampMissatge();
    EXPECT_EQ(camps(), QStringList{L("C_EMPRESA")});
    resposta = mrCancel;
    f->InsereixCampMissatge();
    EXPECT_EQ(camps(), QStringList{L("C_EMPRESA")});
    resposta = mrOk;
    // Goes over to series mode, where the tables offered depend on the kind of recipient selected
    // and no longer on the single recipient's table.
    f->Boto2LinDClick();
    f->EDestinataris->setCurrentIndex(2);
    f->InsereixCampMissatge();
    EXPECT_EQ(camps().size(), 2);
    // Three entries for two inserted fields, because the cancelled call had also asked the
    // builder.
    EXPECT_EQ(taules, (QStringList{L("KDCLI"), L("KDCLI"), L("KDFAC,KDCLI,KDVEN")}));
}

TEST_P(CorrespondenciaCerques, AttachedFilesAreCopiesAndAMissingOneIsSaid)
{
    QTemporaryDir dir;
    const QString carta = dir.filePath(L("carta.rtf"));
    QFile c(carta);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write("{\\rtf1 Hola}");
    // Closed before attaching, so that the content is on disk when the window copies it.
    c.close();
    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), L("Asunto"), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // The missing file stands between two mentions of the same letter: one message, 989, and two
    // attachments show that the missing one does not stop those after it and that repeating a file
    // is allowed.
    TZ72Correspondencia::OnTriaFitxers = [&] { return QStringList{carta, dir.filePath(L("no-esta.pdf")), carta}; };
    f->BotoAdjuntClick();
    EXPECT_EQ(fMissatges, QList<int>{989});
    ASSERT_EQ(f->EAdjuntar->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const tZ72Adjunt a = f->EAdjuntar->Llista().GetAdjunt(i);
        EXPECT_EQ(a.Nom, L("carta.rtf"));
        ASSERT_EQ(a.FitxersAdjunts.size(), 1);
        // The attachment points to a temporary file of its own, while NomOutlook keeps the
        // original name for the recipient to see.
        EXPECT_NE(a.FitxersAdjunts[0].NomDisc, carta);
        EXPECT_TRUE(a.FitxersAdjunts[0].NomDiscEsTemporal);
        EXPECT_EQ(a.FitxersAdjunts[0].NomOutlook, L("carta.rtf"));
        QFile copia(a.FitxersAdjunts[0].NomDisc);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), QByteArray("{\\rtf1 Hola}"));
    }
    // After several files are added, the last one is selected and the first is not.
    EXPECT_FALSE(f->EAdjuntar->Llista().GetSelected(0));
    EXPECT_TRUE(f->EAdjuntar->Llista().GetSelected(1));
    // Clearing the sending removes the copies, never the original.
    const QString copia = f->EAdjuntar->Llista().GetAdjunt(0).FitxersAdjunts[0].NomDisc;
    f->BuidaEnviament();
    EXPECT_FALSE(QFile::exists(copia));
    EXPECT_TRUE(QFile::exists(carta));
}

TEST_P(CorrespondenciaCerques, SearchOnTheNumberChangesTheRecipientTable)
{
    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    QStringList ofertes;
    // The hook below holds these by reference, so changing them later changes its answer without
    // installing it again.
    QString taula = L("KDVEN"), valor = L("5");
    // Plays the search window: it receives the tables that may be searched, fills in the table and
    // number found, and returns true for accepted.
    TZ72Correspondencia::OnBusca = [&](const QStringList& t, QString& rTaula, QString& rValor) {
        ofertes = t;
        rTaula = taula;
        rValor = valor;
        return true;
    };
    f->BuscaDestinatari();
    EXPECT_EQ(ofertes, (QStringList{L("KDCLI"), L("KDVEN")}));
    // The window was opened on KDCLI; accepting a row of KDVEN moves the recipient to that table,
    // and name and address now come from V_NOMBRE and V_E_MAIL.
    EXPECT_EQ(f->TaulaDestinatari(), L("KDVEN"));
    EXPECT_EQ(f->EEmpresa->text(), L("Luis Vendedor"));
    EXPECT_EQ(f->EEmail->text(), L("luis@x.test"));
    // A table that holds no recipients changes nothing.
    taula = L("USUARIOS");
    valor = L("1");
    // The hook still returns true, so it is the window itself that turns the table down and keeps
    // salesman 5.
    f->BuscaDestinatari();
    EXPECT_EQ(f->TaulaDestinatari(), L("KDVEN"));
    EXPECT_EQ(f->EEmpresa->text(), L("Luis Vendedor"));
}

TEST_P(CorrespondenciaCerques, MailedBackupIsWrittenToTheEventLog)
{
    const QString u = context.LUsuari();
    // Gives the current user a mail account. The password is stored encrypted, with associated
    // data made from the user and the column name, so both must match the row being written.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='127.0.0.1:2525', U_SMTP_U='yo', U_SMTP_C=:K "
          "WHERE U_CODIGO=:U"),
        {{L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))}, {L("U"), u}}));
    context.ConnexioComu().Commit();
    // The context keeps the user's values in memory; they are read again after the commit so that
    // the window finds the new account.
    context.fOmpleValorsTaulaUSU(u);
    QTemporaryDir dir;
    const QString arxiu = dir.filePath(L("IMAGENES.ZIP"));
    QFile a(arxiu);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("PK\3\4imagenes");
    a.close();
    const QString registre = FitxerRegistreEsdeveniments();
    // Removes what earlier runs logged, so that any text found below comes from this sending.
    QFile::remove(registre);
    ASSERT_TRUE(EnviaCopiaSeguretatPerCorreu(L("@T@40@ Imágenes"), arxiu, 2));
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    // The spaces around the address are deliberate: the entry is expected to hold it trimmed, with
    // the line end right after it.
    f->EEmail->setText(L("  copias@x.test "));
    f->BotoFINClick();
    f->BotoFINClick();
    ASSERT_EQ(f->DarrerResultat.Codi, 1);
    QFile log(registre);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(L("Ruta Destino: E-MAIL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("E-mail Destino: copias@x.test\r\n"))) << text.toStdString();
    // A plain e-mail leaves no entry.
    log.close();
    // With the file gone, its mere existence at the end would show that the second sending wrote
    // an entry.
    QFile::remove(registre);
    TZ72Correspondencia::Envia(L("KDCLI"), 1, QString(), L("Hola"), {}, {});
    // The same archive attached by hand to a plain e-mail. It leaves no entry, so logging depends
    // on how the sending was started and not on a ZIP being attached.
    f->EAdjuntar->Add(L("zip"), {{arxiu, false, L("a.zip")}});
    f->BotoFINClick();
    f->BotoFINClick();
    EXPECT_EQ(f->DarrerResultat.Codi, 1);
    EXPECT_FALSE(QFile::exists(registre));
}

TEST_P(CorrespondenciaCerques, SalesInvoicesAreRecipientsAtTheirCustomersAddress)
{
    const QString u = context.LUsuari();
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='127.0.0.1:2525', U_SMTP_U='yo', U_SMTP_C=:K "
          "WHERE U_CODIGO=:U"),
        {{L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))}, {L("U"), u}}));
    context.ConnexioComu().Commit();
    context.fOmpleValorsTaulaUSU(u);
    context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
    context.ConnexioCorrespondencia().Commit();
    // Two sales invoices of the customer with an address, one of the customer without, and a purchase.
    for (const char* f : {"('C','A',10,1,5)", "('C','A',11,1,0)", "('C','A',12,2,0)", "('P','A',10,1,0)"})
        Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_NUM_CLI,F_NUM_VEN) VALUES ") + L(f));
    // An empty table and number -1 open the window without any recipient.
    TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
    TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
    ASSERT_NE(f, nullptr);
    f->CanviaEnvioEnSerie(true);
    f->SetCorrespondenciaTipusEnviament(teEMail);
    ASSERT_EQ(f->EDestinataris->count(), 3);
    f->EDestinataris->setCurrentIndex(2);
    // Choosing invoices selects the customer's address column, although the rows being mailed are
    // those of KDFAC.
    EXPECT_EQ(f->ECampoEMail->currentData().toString(), L("C_E_MAIL"));
    f->EMintusTramesaSerie->setText(L("0"));
    // All four invoices satisfy this condition, so the drop to two comes from elsewhere: the 'P'
    // row is not a sales invoice, and the customer of invoice 12 has no address.
    f->ECondicions->setText(L("F_NUM_FAC>=10"));
    f->EAsunto->setText(L("Su factura"));
    f->EMissatge->CarregaText(L("Le enviamos su factura."));
    f->BotoFINClick();
    f->BotoFINClick();
    ASSERT_EQ(f->DarrerResultat.Codi, 1) << f->DarrerResultat.Error.toStdString();
    ASSERT_EQ(f->DarrerResultat.Files.size(), 2);
    // Invoice 10 also names salesman 5, who has an address of his own, so this tells apart the
    // customer's data from the salesman's.
    for (const tZ72FilaSpooler& r : f->DarrerResultat.Files) {
        EXPECT_EQ(r.S_DADDR, L("ana@x.test"));
        EXPECT_EQ(r.S_DEMPRESA, L("Ana Pérez"));
    }
}

}  // namespace

// Each test runs once per database engine, Firebird server and MySQL, with the engine in its name.
INSTANTIATE_TEST_SUITE_P(Motors, CorrespondenciaCerques,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
