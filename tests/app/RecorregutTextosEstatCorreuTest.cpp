// The correspondence texts and sending state as a new user meets them: from Accesorios the user
// keeps a letter in a folder, finds it by its content, watches a failed sending on "Estado",
// sends it again through his own account (the loopback SMTP listener receives it), prints the
// list of sendings and deletes the old ones.
#include "Recorregut.h"

#include "ServidorSMTPProva.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Operacions.Correspondencia.Textos.h"
#include "Z72.Operacions.Correspondencia.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace journey;

namespace {

// Reads the S_ESTADO of one SPOOLER row straight from the correspondence database, trimmed. A
// query that does not open and a row that is not there both give an empty string, so a caller that
// compares with a letter simply does not match. The journey calls this in a polling loop, which is
// why it ends with a commit.
QString Estat(int parID)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    dal::Query q(ctx.ConnexioCorrespondencia(), L("SELECT S_ESTADO FROM SPOOLER WHERE S_ID=:ID"));
    q.SetParam(L("ID"), parID);
    const QString e = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    q.Close();
    // Ends the transaction of this read, so that the next poll starts a new one and can see a
    // state written meanwhile over another connection.
    ctx.ConnexioCorrespondencia().Commit();
    return e;
}

// The hooks and the script are only registered at first; the steps inside AtMainWindow run during
// Start. They leave what they saw in the locals declared here, captured by reference, and the
// checks after Start compare them.
TEST_F(Journey, TextsAreKeptFoundAndAFailedSendingGoesAgain)
{
    ServidorSMTPProva servidor;
    ASSERT_TRUE(servidor.Preparat()) << "the SMTP listeners did not start";
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, L("secreto1"));
    QString trobat, estatAbans, estatDespres, llista, obertura, barraTextos, barraEstat;
    // Starts at -1 so that a journey that stops before the deletion is not taken for an emptied
    // grid, whose row count is 0.
    int filesDespresEsborrar = -1;
    // The name dialog and the editor answer as the user would type.
    QString nom;
    // Runs the name dialog's own process with the name already filled in, and hands the resulting
    // options back through r; any result but rp_Ok counts as a refusal. The name is read from nom
    // at the moment of the call, so the journey sets nom before each Insert.
    tZ72PaginaTextosCorrespondencia::OnPreguntaNom = [&](const tZ72Opcions& o, tZ72Opcions& r) {
        tZ72CorrespondenciaPreguntesNomDocument d;
        tZ72ParemetresProces p;
        p.Thread = GLOB().ThreadPrincipal.get();
        p.Opcions = o;
        p.Opcions.fPosaValorOpcio(L("nombre"), nom);
        p.Opcions.fPosaValorOpcio(L("Acceso"), L("U"));
        d.ExecutaProces(p);
        r = p.Opcions;
        return p.Resultat == rp_Ok;
    };
    // Stands in for the editor: whatever came in rtf is replaced by this one sentence. The search
    // pattern further on depends on its wording.
    tZ72PaginaTextosCorrespondencia::OnEditaTexte = [](QByteArray& rtf, const QString&) {
        tZ72DocumentRTF doc;
        doc.LlegeixText(L("Estimado cliente: gracias por su reserva."));
        rtf = doc.EscriuRTF();
        return true;
    };
    // The pattern spans "gracias por su reserva" in the text's body. The text's name, "Gracias",
    // has no "reserva" in it, so a match by name alone would not find it.
    tZ72PaginaTextosCorrespondencia::OnPreguntesCerca = [](QString& v, bool& sub, bool& cont) {
        v = L("gracias*reserva");
        sub = true;
        cont = true;
        return true;
    };
    tZ72PaginaTextosCorrespondencia::OnMissatge = [](int, const QString&) { return 6; };
    tZ72PaginaEstatCorrespondencia::OnMissatge = [](int, const QString&) { return 1; };
    tZ72PaginaEstatCorrespondencia::OnPreguntaEsborrar = [](QString& limit) {
        limit = QString();
        return true;
    };
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        // The user's own mail account: the loopback listener.
        ASSERT_TRUE(ctx.ConnexioComu().ExecSQL(L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S=:S, "
                                                 "U_SMTP_U='' WHERE U_CODIGO=:U"),
                                               {{L("S"), L("127.0.0.1:%1").arg(servidor.Plain)}, {L("U"), ctx.LUsuari()}}));
        ctx.ConnexioComu().Commit();
        // The account was changed by direct SQL, so the context's values of the user are filled
        // again after the commit; otherwise the sending could go on with the former account.
        ctx.fOmpleValorsTaulaUSU(ctx.LUsuari());
        // A sending that failed earlier, through an account that no longer works.
        ASSERT_TRUE(ctx.ObraBDCorrespondencia());
        tZ72DocumentRTF doc;
        doc.LlegeixText(L("Su mesa para el sábado queda reservada."));
        QByteArray arxiu;
        // The row keeps the message as the packed bytes made here from the RTF, not as the RTF
        // itself.
        ASSERT_TRUE(CodificaZIPEnvio(doc.EscriuRTF(), true, {}, arxiu));
        ASSERT_TRUE(ctx.ConnexioCorrespondencia().ExecSQL(
            L("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_RPERSONA,S_E_MAIL,"
              "S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_DEMPRESA,S_ASUNTO,S_MENSAJE) VALUES (1,'O','20240315093005',"
              "'20240315093005','N',1,:U,:U,'viejo@quorva.test','127.0.0.1:1','','','E','cliente@quorva.test',"
              "'Bar Luis','Reserva del sábado',:M)"),
            {{L("U"), ctx.LUsuari()}, {L("M"), arxiu}}));
        ctx.ConnexioCorrespondencia().Commit();

        EXPECT_TRUE(main.ExecutaMenuPerTag(1044, nullptr));
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 5000);
        auto* f = TZ72Correspondencia::Finestra();
        ASSERT_NE(f, nullptr);
        // The failed sending brings the window up on "Estado", in single mode; first the texts.
        QCoreApplication::processEvents();
        // Two facts in one string: the title of the page in front, plus " serie" if the window
        // came up in serial mode. A plain "Estado" therefore proves both the page and the single
        // mode.
        obertura = f->PageControl->tabText(f->PageControl->currentIndex()) + (f->fEnvioEnSerie ? L(" serie") : QString());
        user.Picture(f, L("opened-on-state"));
        f->PageControl->setCurrentWidget(f->TabTextos);
        QCoreApplication::processEvents();
        auto* textos = f->TabTextos->findChild<tZ72PaginaTextosCorrespondencia*>();
        ASSERT_NE(textos, nullptr);
        textos->TreeCarpetes->setFocus();
        nom = L("Reservas");
        // The same key makes a folder or a text depending on which widget has the focus:
        // "Reservas" here on the tree, then "Gracias" on the grid.
        QTest::keyClick(textos->TreeCarpetes, Qt::Key_Insert);
        nom = L("Gracias");
        textos->ReixaTextos->setFocus();
        QTest::keyClick(textos->ReixaTextos, Qt::Key_Insert);
        QTest::mouseClick(f->Boto2LinDetall, Qt::LeftButton);
        user.Picture(f, L("texts"));
        // The bar speaks for the texts page: no sending buttons, the text's own commands.
        barraTextos = QString::number(!f->Boto2LinA->isVisible()) + QString::number(f->BotoF2->isEnabled()) +
                      QString::number(f->BotoINT->isEnabled());
        // Found again from the root by what it says.
        textos->TreeCarpetes->setCurrentItem(textos->TreeCarpetes->topLevelItem(0));
        QTest::mouseClick(f->BotoF3, Qt::LeftButton);
        trobat = textos->DonaCamiCarpeta(textos->DonaNodeSeleccionat()).join(u'/') + u'|' + textos->NomTexte();
        user.Picture(f, L("text-found"));

        f->PageControl->setCurrentWidget(f->TabEstat);
        QCoreApplication::processEvents();
        auto* estat = f->TabEstat->findChild<tZ72PaginaEstatCorrespondencia*>();
        ASSERT_NE(estat, nullptr);
        // EstatActual speaks of the active row, so a row is chosen before the state is read or the
        // button pressed.
        estat->ReixaEstado->SetFilaActiva(0);
        estatAbans = estat->EstatActual();
        barraEstat = f->Boto2LinA->text() + u'|' + QString::number(f->Boto2LinA->isEnabled()) +
                     QString::number(f->Boto2LinC->isEnabled());
        QTest::mouseClick(f->Boto2LinDetall, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Picture(f, L("state-failed"));
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([] { return Estat(1) == L("S") || Estat(1) == L("O"); }, 60000);
        // Joins the state the grid showed before with the one the database holds now: "O>S" when
        // the second attempt goes through, "O>O" when it fails again.
        estatAbans += u'>' + Estat(1);
        // The grid is read afresh and its row chosen again, so that estatDespres tells what the
        // user sees and not only what the database holds.
        estat->RefrescaReixaEstatSiPestanyaEstat();
        QCoreApplication::processEvents();
        estat->ReixaEstado->SetFilaActiva(0);
        estatDespres = estat->EstatActual();
        user.Picture(f, L("state-sent"));
        // The list, from the page's list button: its window, every sending, exported to a PDF file.
        QDir().mkpath(Pictures());
        const QString pdf = QDir(Pictures()).filePath(L("sendings.pdf"));
        // A PDF left by an earlier run could otherwise satisfy the check on the list's text.
        QFile::remove(pdf);
        user.Expect(L("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            user.Picture(d, L("sendings-list"));
            // The answer to the export dialog is registered before BotoF4 is clicked, since the
            // dialog opens from that click and needs its answer waiting.
            user.Expect(L("tLLExportDialog"), [&](QWidget* e) {
                if (auto* nom = e->findChild<QLineEdit*>(L("fileNameEdit")))
                    nom->setText(pdf);
                static_cast<QDialog*>(e)->accept();
            });
            QApplication::setActiveWindow(d);
            d->BotoINT->setFocus(Qt::TabFocusReason);
            WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
            // The buttons are brought up to date for the control that now has the focus; click()
            // does nothing on a disabled button.
            if (d->DefinicioFinestraActual)
                d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
            d->BotoF4->click();
            d->BotoESC->click();
        });
        QTest::mouseClick(f->BotoF4, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 10000);
        QProcess t;
        // The "-" sends the extracted text to standard output. If the tool does not start or the
        // PDF is missing, llista stays without the subject and the check on it fails.
        t.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
        t.waitForFinished(10000);
        llista = QString::fromUtf8(t.readAllStandardOutput());
        // Old sendings go.
        QTest::mouseClick(f->BotoSUP, Qt::LeftButton);
        QCoreApplication::processEvents();
        filesDespresEsborrar = estat->ReixaEstado->Model()->rowCount();
        user.Picture(f, L("state-deleted"));
        QTest::keyClick(f, Qt::Key_Escape);
        WaitFor([] { return TZ72Correspondencia::Finestra() == nullptr; }, 3000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The hooks are static and outlive this test, while the first one holds a reference to the
    // local nom. They are cleared before the checks, because a failed ASSERT leaves the function
    // at once and a later test would call into dead locals.
    tZ72PaginaTextosCorrespondencia::OnPreguntaNom = nullptr;
    tZ72PaginaTextosCorrespondencia::OnEditaTexte = nullptr;
    tZ72PaginaTextosCorrespondencia::OnPreguntesCerca = nullptr;
    tZ72PaginaTextosCorrespondencia::OnMissatge = nullptr;
    tZ72PaginaEstatCorrespondencia::OnMissatge = nullptr;
    tZ72PaginaEstatCorrespondencia::OnPreguntaEsborrar = nullptr;
    EXPECT_EQ(obertura, L("Estado"));
    // One digit per condition: Boto2LinA hidden, BotoF2 enabled, BotoINT enabled.
    EXPECT_EQ(barraTextos, L("111"));
    EXPECT_EQ(barraEstat, L("Enviar de nuevo|11"));
    EXPECT_EQ(trobat, L("Reservas|Gracias"));
    EXPECT_EQ(estatAbans, L("O>S"));
    EXPECT_EQ(estatDespres, L("S"));
    EXPECT_TRUE(llista.contains(L("Reserva del sábado"))) << llista.toStdString();
    EXPECT_EQ(filesDespresEsborrar, 0);
    const QStringList rebuts = servidor.Missatges(L("plain"));
    // Exactly one message: the failed sending went out once, and the text kept in the folder was
    // not sent. It is an ASSERT because first() below needs a list that is not empty.
    ASSERT_EQ(rebuts.size(), 1);
    const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts.first());
    EXPECT_EQ(m.value(L("subject")).toString(), L("Reserva del sábado"));
    ExpectClean(user);
}

}  // namespace
