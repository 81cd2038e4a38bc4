// The shipments journey: a company with two customers on routes 10 and 2 and the day's delivery
// notes. From Procesos > Envíos the user fills the day from the delivery notes, edits a row's
// packages and saves, looks at the sums by route, and prints the day's report to a PDF file.
#include "Recorregut.h"
#include "ServidorSMTPProva.h"

#include "KD.Enviaments.h"
#include "KD.Operacions.Enviaments.h"
#include "KD.Operacions.Enviaments_B.h"
#include "Llistats.Dialegs.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Correu.SMTP.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Secrets.h"
#include "KD.Operacions.MantenimentPCL.h"
#include "KD.Operacions.MantenimentPRO.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace journey;

namespace {

// Exercises the shipments window in three journeys: a day filled from delivery notes, edited and
// printed to PDF; recipients searched and opened in their own files; and the report sent by mail
// to a test server. Each inserts its data before opening the window, because the window works on
// what the company holds for the working date. Window states such as etMostra mark when a step has
// finished, and a step waits for them before going on. If the preparation fails, the main window
// is closed so that Start returns and the checks report it.
bool InsereixDades(const QDate& avui)
{
    // Customer 1 has no delivery route of its own and takes route 10 from agent 7; customer 2
    // carries route 2. That gives the two routes the sums must show. The chain stops at the first
    // insert that fails.
    if (!Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_RUTA_ENV) VALUES (7,'RUTA DIEZ',1,10)") ||
        !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_DOMICIL,C_LOCALID,C_TELEFONO) VALUES "
                 "(1,'BAR LA PLAZA',7,'Plaza Mayor 1','Villaverde','600111222')") ||
        !Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_NOM_ENV,C_DOM_ENV,C_LOCALID,C_RUTA_ENV,C_PORTES) VALUES "
                 "(2,'CAFE CENTRAL',7,'ALMACEN CENTRAL','Poligono 4','Mostoles',2,'P')"))
        return false;
    // The same :d serves as document and delivery note number, so the two inserts below give note
    // 101 to customer 1 and note 102 to customer 2: two notes, hence two shipment rows.
    const QString linia = QStringLiteral(
        "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,L_NUM_VEN,"
        "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES "
        "('C2','A',:d,:d,1,:f,0,'0',:c,7,1,1,0,0,0,1,0,0)");
    return Executa(linia, {{"d", 101}, {"f", avui}, {"c", 1}}) && Executa(linia, {{"d", 102}, {"f", avui}, {"c", 2}});
}

}  // namespace

TEST_F(Journey, ShipmentsOfTheDayFilledFromDeliveryNotesEditedSummedAndPrinted)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    const QString pdf = root.file(QStringLiteral("envios.pdf"));
    QStringList vist;
    int filesOmplertes = 0, rutes = 0;
    QString paquets;
    user.AtMainWindow([&](TZ72MainF& main) {
        // The program's working date, not the system clock, since the delivery notes must fall on
        // the day the window opens with.
        const QDate avui = GLOB().DataUsuari().date();
        if (!InsereixDades(avui)) {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // Procesos > Envíos: the window opens on the working date.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioEnviaments);
        auto* f = sub ? qobject_cast<TKDLNMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the shipments window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("shipments"));
        user.Picture(sub, QStringLiteral("shipments-empty"));
        // The automatic fill from the day's delivery notes.
        f->Codi->setFocus();
        // The fill button follows the focus, so the journey waits until standing on the date has
        // enabled it.
        WaitFor([f] { return f->Boto2LinA->isEnabled(); }, 3000);
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Inspect(w, QStringLiteral("automatic-fill"));
            user.Picture(w, QStringLiteral("automatic-fill"));
            vist << QStringLiteral("fill");
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // The fill says what it added.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        // The script ends when the message has been accepted; the window may still need a moment
        // to show the filled day, and the rows are counted after that.
        WaitFor([f] { return f->Estat() == etMostra; }, 10000);
        filesOmplertes = f->Reixa->RowCount();
        user.Picture(sub, QStringLiteral("shipments-filled"));
        // Edit the day: three packages on the first row, saved with FIN.
        f->BotoINIClick();
        // The cell must not be touched until the window has passed from showing the day to
        // modifying it.
        WaitFor([f] { return f->Estat() == etModificant; }, 3000);
        f->Reixa->AmagaEditor(false);
        QString v = QStringLiteral("3");
        f->Reixa->SetCells(tKDLNMF_B::cPaquets, 0, v);
        // SetCells writes straight into the grid with no typing, so the mark that the user has
        // changed something is set by hand.
        f->Reixa->UsuariHaModificat = true;
        user.Picture(sub, QStringLiteral("shipments-edited"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == etMostra; }, 5000);
        // The total of packages: 3 written on the first row plus the 1 the fill left on the second
        // gives the 4 checked at the end.
        paquets = f->TSumaP->text().trimmed();
        // The sums by route.
        WaitFor([f] { return f->Boto2LinC->isEnabled(); }, 3000);
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        // Counted only while the table is on screen; a hidden one gives 0, which fails the check
        // for two routes.
        rutes = f->SumesRutes->isVisible() ? f->SumesRutes->rowCount() : 0;
        user.Picture(sub, QStringLiteral("shipments-by-route"));
        // The same button again, to leave the sums before going on to the report.
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        // The day's report, exported to a PDF file from its dialog.
        user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(200);
            user.Inspect(d, QStringLiteral("shipments-report"));
            user.Picture(d, QStringLiteral("shipments-report"));
            vist << QStringLiteral("report");
            // The export dialog opens from within the list dialog, so its handler is registered
            // here, ahead of the F4 click.
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                // The path is put in the dialog's own field; if the field were not found, no file
                // would appear at that path and the text checks would fail.
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(pdf);
                vist << QStringLiteral("export");
                x->accept();
            });
            EnfocaINT(d);
            d->BotoF4->click();
            d->BotoESC->click();
        });
        // What F4 does depends on the position in the window, so it is placed on the button bar
        // first.
        f->SetPosicio(poMRBotons);
        QTest::mouseClick(f->BotoF4, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        // The file has to exist before the main window is closed, because its text is read after
        // the program has ended.
        WaitFor([&] { return QFile::exists(pdf); }, 15000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The joined text checks the order as well as the presence: each dialog once, the export
    // coming out of the report.
    EXPECT_EQ(vist.join(u','), QStringLiteral("fill,report,export")) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(filesOmplertes, 2);
    EXPECT_TRUE(user.Messages.join(u'\n').contains(QStringLiteral("Se han añadido 2 envíos"))) << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(paquets, QStringLiteral("4"));
    EXPECT_EQ(rutes, 2);
    // The final dash makes pdftotext write to standard output, which is what the checks below
    // read.
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("BAR LA PLAZA"))) << text.toStdString();
    // The delivery name of customer 2, taken from C_NOM_ENV and not from C_EMPRESA.
    EXPECT_TRUE(text.contains(QStringLiteral("ALMACEN CENTRAL"))) << text.toStdString();
    // The wording that stands for the 'P' stored in C_PORTES of customer 2.
    EXPECT_TRUE(text.contains(QStringLiteral("Pagados"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

namespace {

// Types a recipient in the grid's editor on that row and leaves the cell with Enter.
void EscriuDestinatari(TKDLNMF* f, int fila, const QString& text)
{
    // The grid needs the focus and the right cell before the editor is asked for, as
    // EntraACellActual opens it on the current cell.
    f->Reixa->SetFocus();
    f->Reixa->Posiciona(tKDLNMF_B::cDestinatari, fila);
    f->Reixa->EntraACellActual();
    QCoreApplication::processEvents();
    if (!f->Reixa->MostrantInplaceEdit()) {
        ADD_FAILURE() << "no editor on the recipient cell of row " << fila;
        return;
    }
    // Selecting the old content makes the typed text replace it instead of being added to it.
    f->Reixa->InplaceEdit()->selectAll();
    QTest::keyClicks(f->Reixa->InplaceEdit(), text);
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
}

// F2 with the focus on the recipient cell of the row.
void F2Destinatari(TKDLNMF* f, int fila)
{
    f->Reixa->SetFocus();
    f->Reixa->Posiciona(tKDLNMF_B::cDestinatari, fila);
    // The positions of the grid's columns follow one another from poMRReixaCol1, so the column's
    // index is added to it. The refresh after this reads that position to decide what F2 offers.
    f->SetPosicio(tZ72Posicio(int(poMRReixaCol1) + int(tKDLNMF_B::cDestinatari)));
    f->RefrescaBotonsSegonsPosicio();
    f->BotoF2Click();
}

}  // namespace

// A recipient the customers do not have opens the recipient search, which offers the customers,
// the pre-customers and the suppliers; the user leaves it and types the supplier as a negative
// number. F2 on a supplier or a pre-customer recipient opens that file on that record, and the
// day keeps each recipient in its own column.
TEST_F(Journey, ShipmentRecipientsAreSearchedAmongSuppliersAndOpenTheirFiles)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QString desti, empresa, proveidor, preclient, desat;
    QStringList taules;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Turns the pre-customers on, with their numbers starting from 10000. The one inserted
        // below is 10001, so that typing it points to a pre-customer and not to a customer.
        if (!Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=10000") ||
            !Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_DOMICIL,P_LOCALID,P_TELEFON) VALUES "
                     "(25,'TRANSPORTES SUR','Poligono 25','Lejos','900')") ||
            !Executa("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID) VALUES "
                     "(10001,'PROSPECTO NORTE','Ronda 1','Villa')")) {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // The UPDATE went straight to the table, so the values the program already holds are read
        // again before the window opens.
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioEnviaments);
        auto* f = sub ? qobject_cast<TKDLNMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the shipments window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // A new day: Enter on the date.
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        // No shipments exist for this date, so Enter starts a new day instead of showing one.
        WaitFor([f] { return f->Estat() == etAlta; }, 5000);
        // 25 is no customer: the search of every kind of recipient opens.
        user.Expect(QStringLiteral("TZ72FinestraBuscar"), [&](QWidget* w) {
            auto* cerca = static_cast<TZ72FinestraBuscar*>(w);
            // The tables offered are copied while the search is open, to be compared in order at
            // the end.
            taules = cerca->Taules;
            user.Picture(cerca, QStringLiteral("recipient-search"));
            cerca->BotoSpeedESCClick();
        });
        EscriuDestinatari(f, 0, QStringLiteral("25"));
        // Two conditions, because the script may be done while the search is still closing; typing
        // must wait until no modal window is left.
        WaitFor([&user] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 10000);
        // The supplier typed as the search gives it back, in the cell that kept its editor.
        if (f->Reixa->MostrantInplaceEdit() && f->Reixa->Col() == tKDLNMF_B::cDestinatari && f->Reixa->Row() == 0) {
            // Leaving the search may keep the editor open on the same cell. It is then used as it
            // stands; otherwise the helper enters the cell again.
            f->Reixa->InplaceEdit()->selectAll();
            QTest::keyClicks(f->Reixa->InplaceEdit(), QStringLiteral("-25"));
            QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        } else {
            EscriuDestinatari(f, 0, QStringLiteral("-25"));
        }
        // The name in the company column shows that the number has been looked up and accepted.
        WaitFor([f] { return f->Reixa->Cells(tKDLNMF_B::cEmpresa, 0).trimmed() == QLatin1String("TRANSPORTES SUR"); }, 5000);
        f->Reixa->AmagaEditor(true);
        // The cell keeps the minus sign that marks a supplier: -25 on screen, while the saved row
        // holds 25 in E_NUM_PRO.
        desti = f->Reixa->Cells(tKDLNMF_B::cDestinatari, 0).trimmed();
        empresa = f->Reixa->Cells(tKDLNMF_B::cEmpresa, 0).trimmed();
        user.Picture(sub, QStringLiteral("supplier-recipient"));
        // F2 on the supplier: the suppliers' file on supplier 25.
        F2Destinatari(f, 0);
        // The pointer is null until the suppliers' window exists, so it is tested before the
        // state, here and again below in case the wait ran out.
        WaitFor([] { return KDPRMF != nullptr && KDPRMF->Estat() == etMostra; }, 5000);
        if (KDPRMF != nullptr) {
            proveidor = KDPRMF->Codi->TextSenseFormat().trimmed();
            user.Picture(KDPRMF, QStringLiteral("supplier-file"));
            // The form sits inside an MDI subwindow, and that frame is what has to be closed.
            if (auto* s = qobject_cast<QMdiSubWindow*>(KDPRMF->parentWidget()))
                s->close();
        }
        // Opening the other file took the activation away; the shipments window gets it back
        // before the typing goes on.
        main.AreaMDI()->setActiveSubWindow(sub);
        // A pre-customer on the second row, and F2 on it: the pre-customers' file on it.
        if (f->Reixa->RowCount() < 2)
            f->Reixa->SetRowCount(2);
        // A pre-customer is typed with its plain positive number; the minus sign belongs to
        // suppliers.
        EscriuDestinatari(f, 1, QStringLiteral("10001"));
        WaitFor([f] { return f->Reixa->Cells(tKDLNMF_B::cEmpresa, 1).trimmed() == QLatin1String("PROSPECTO NORTE"); }, 5000);
        f->Reixa->AmagaEditor(true);
        F2Destinatari(f, 1);
        WaitFor([] { return KDPCMF != nullptr && KDPCMF->Estat() == etMostra; }, 5000);
        if (KDPCMF != nullptr) {
            preclient = KDPCMF->Codi->TextSenseFormat().trimmed();
            user.Picture(KDPCMF, QStringLiteral("pre-customer-file"));
            if (auto* s = qobject_cast<QMdiSubWindow*>(KDPCMF->parentWidget()))
                s->close();
        }
        main.AreaMDI()->setActiveSubWindow(sub);
        // The day saved: both recipients in their own columns.
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        WaitFor([f] { return f->Estat() == etMostra; }, 5000);
        // Read from the table and not from the grid, to see which column each recipient was saved
        // in.
        dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                     QStringLiteral("SELECT E_NUM_PRO, E_NUM_PCL, E_NUM_CLI FROM KDLNV ORDER BY E_LINEA"));
        if (q.Open()) {
            QStringList files;
            // One text for each row, as supplier/pre-customer/customer, with a null left empty.
            // Supplier 25 gives 25// and pre-customer 10001 gives /10001/.
            for (; !q.Eof(); q.Next())
                files << QStringLiteral("%1/%2/%3").arg(q.Value(0).toString(), q.Value(1).toString(), q.Value(2).toString());
            desat = files.join(u',');
            q.Close();
        }
        GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(taules.join(u','), QStringLiteral("KDCLI,KDPCL,KDPRO"));
    EXPECT_EQ(desti, QStringLiteral("-25"));
    EXPECT_EQ(empresa, QStringLiteral("TRANSPORTES SUR"));
    EXPECT_EQ(proveidor, QStringLiteral("25"));
    EXPECT_EQ(preclient, QStringLiteral("10001"));
    EXPECT_EQ(desat, QStringLiteral("25//,/10001/"));
    // The pre-customers' window asks for a right nobody declares (its maintenance grid); that
    // window's own matter, the only line the log may hold here.
    for (const QString& l : TakeLog())
        EXPECT_TRUE(l.contains(QLatin1String("31627"))) << l.toStdString();
    ExpectClean(user);
}

namespace {

// The state of the mail queue's row with that subject ("S" sent); empty when there is none.
QString EstatCorreu(const QString& parAssumpte)
{
    // The mail database is opened on first use. If it cannot be opened the answer is empty, the
    // same as for a subject not found, so a poll simply tries again.
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (!ctx.ConnexioCorrespondencia().Connected() && !ctx.ObraBDCorrespondencia())
        return QString();
    // The subject goes in as a parameter because it is free text that may hold quotes.
    dal::Query q(ctx.ConnexioCorrespondencia(), QStringLiteral("SELECT S_ESTADO FROM SPOOLER WHERE S_ASUNTO=:A"));
    q.SetParam(QStringLiteral("A"), parAssumpte);
    const QString estat = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    q.Close();
    // Ends the transaction of this read, so that the next poll starts a new one and can see what
    // the sender has written since.
    ctx.ConnexioCorrespondencia().Commit();
    return estat;
}

}  // namespace

// The day's report mailed from the window (F2 at the buttons): the correspondence window opens
// with the report's PDF attached, and the message sent reaches the mail server with it.
TEST_F(Journey, TheDaysShipmentsReportIsMailedWithItsPDF)
{
    ServidorSMTPProva servidor;
    ASSERT_TRUE(servidor.Preparat()) << "the SMTP listeners did not start";
    // The test server shows its own certificate, so the mail settings are told to accept it as the
    // authority. These settings are shared by the whole process.
    ConfigTLSCorreu().FitxerCA = servidor.Certificat();
    struct Restaura {
        // Puts the default settings back when the test leaves its scope, also when an assertion
        // ends it early, so that later tests do not inherit this certificate.
        ~Restaura() { ConfigTLSCorreu() = tZ72ConfigTLSCorreu(); }
    } restaura;
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QString assumpte, estat;
    int adjunts = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const QString u = ctx.LUsuari();
        // Gives the current user a mail account on the test server's STARTTLS port. The password
        // is encrypted with data made from the user and the column name, which must be the same
        // ones this UPDATE writes to.
        EXPECT_TRUE(ctx.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S=:S, U_SMTP_U='usuari', U_SMTP_C=:K "
                           "WHERE U_CODIGO=:U"),
            {{QStringLiteral("S"), QStringLiteral("127.0.0.1:%1").arg(servidor.StartTLS)},
             {QStringLiteral("K"), XifraSecret(QStringLiteral("s3cret"), DadesAssociadesSecretUsuari(u, QStringLiteral("U_SMTP_C")))},
             {QStringLiteral("U"), u}}));
        ctx.ConnexioComu().Commit();
        // The user's values were loaded before the UPDATE, so they are read again for the new
        // account to be used.
        ctx.fOmpleValorsTaulaUSU(u);
        const QDate avui = ctx.DataUsuari().date();
        // The shipment goes straight into the table with no automatic fill. Its 'D' in E_PORTES is
        // what the PDF must show as Debidos.
        if (!Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL) VALUES (1,'BAR LA PLAZA','Plaza Mayor 1')") ||
            !Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA,E_DOMICIL,E_PORTES,E_BULTOS,"
                     "E_KILOS,E_IMPORTE) VALUES (:f,0,10,1,1,'BAR LA PLAZA','Plaza Mayor 1','D',2,7,12.5)",
                     {{"f", avui}})) {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, OperacioEnviaments);
        auto* f = sub ? qobject_cast<TKDLNMF*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the shipments window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // The day shown, the bar in hand: F2 sends the report by mail.
        f->Codi->setFocus();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        // The day already has a row, so Enter shows it instead of starting a new one as in the
        // previous journey.
        WaitFor([f] { return f->Estat() == etMostra; }, 5000);
        f->SetPosicio(poMRBotons);
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_TRUE(f->BotoF2->isEnabled());
        QTest::mouseClick(f->BotoF2, Qt::LeftButton);
        WaitFor([] { return TZ72Correspondencia::Finestra() != nullptr; }, 20000);
        TZ72Correspondencia* c = TZ72Correspondencia::Finestra();
        if (c == nullptr) {
            ADD_FAILURE() << "the correspondence window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        // Clicked only if the window did not open in mail mode already, since the click changes
        // the kind of sending.
        if (c->CorrespondenciaTipusEnviament() != teEMail)
            QTest::mouseClick(c->Boto2LinA, Qt::LeftButton);
        c->EEmail->setFocus();
        QTest::keyClicks(c->EEmail, QStringLiteral("transportes@quorva.test"));
        // The program writes the subject itself; it is kept because it identifies the message both
        // in the queue and at the server.
        assumpte = c->EAsunto->text();
        user.Picture(&main, QStringLiteral("shipments-report-mail"));
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        QTest::mouseClick(c->BotoFIN, Qt::LeftButton);
        WaitFor([&] {
            const QString e = EstatCorreu(assumpte);
            // Either state ends the wait, so a message that finishes as O does not use up the
            // whole minute, but the check below accepts only S.
            return e == QLatin1String("S") || e == QLatin1String("O");
        }, 60000);
        estat = EstatCorreu(assumpte);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_FALSE(assumpte.trimmed().isEmpty());
    EXPECT_EQ(estat, QStringLiteral("S"));
    const QStringList rebuts = servidor.Missatges(QStringLiteral("starttls"));
    // Stops here if nothing or more than one message came, because first() needs a list that is
    // not empty.
    ASSERT_EQ(rebuts.size(), 1);
    // Holds the parts taken out of the message. It is deleted with the variable, so it must live
    // until pdftotext has read the PDF.
    QTemporaryDir parts;
    const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts.first(), parts.path());
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), assumpte);
    QString pdf;
    adjunts = 0;
    for (const QJsonValue& v : m.value(QStringLiteral("parts")).toArray()) {
        const QString nom = v.toObject().value(QStringLiteral("filename")).toString();
        // The attachment is recognised by its extension in upper or lower case; the other parts,
        // such as the body, are passed over.
        if (nom.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            ++adjunts;
            pdf = QDir(parts.path()).filePath(nom);
        }
    }
    EXPECT_EQ(adjunts, 1) << QJsonDocument(m).toJson().toStdString();
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The customer's name and the wording for 'D' show that the attached PDF is the report of the
    // inserted day, not just some PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("BAR LA PLAZA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Debidos"))) << text.toStdString();
    ExpectClean(user);
}

