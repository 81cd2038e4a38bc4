// The mail-queue journey: two mails of the user wait in the queue (one for a mailbox the server
// refuses); the user opens Accesorios > Cola de Correo, sees them pending, presses the send
// button, and the rows turn "Enviado" and "No enviado" while the loopback SMTP listener receives
// the first one.
#include "Recorregut.h"

#include "ServidorSMTPProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.FinestraCua.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.Main.h"

#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// A waiting row of the logged-in user for the plain listener (no password, no TLS).
void Encua(int parID, int parPort, const QString& parAdreca, const QString& parAssumpte)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    ASSERT_TRUE(ctx.ConnexioCorrespondencia().Connected() || ctx.ObraBDCorrespondencia());
    tZ72DocumentRTF doc;
    doc.LlegeixText(QStringLiteral("Buenos días: su reserva queda confirmada (20 €)."));
    QByteArray arxiu;
    ASSERT_TRUE(CodificaZIPEnvio(doc.EscriuRTF(), true, {}, arxiu));
    dal::Query q(ctx.ConnexioCorrespondencia(),
                 QStringLiteral("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,"
                                "S_E_MAIL,S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES "
                                "(:ID,'A','','','N',1,:U,'bar@quorva.test',:S,'','','E',:D,:A,:M)"));
    q.SetParam(QStringLiteral("ID"), parID);
    q.SetParam(QStringLiteral("U"), ctx.LUsuari().trimmed());
    q.SetParam(QStringLiteral("S"), QStringLiteral("127.0.0.1:%1").arg(parPort));
    q.SetParam(QStringLiteral("D"), parAdreca);
    q.SetParam(QStringLiteral("A"), parAssumpte);
    q.SetParam(QStringLiteral("M"), arxiu);
    ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
    ctx.ConnexioCorrespondencia().Commit();
}

// The state shown in the window's row of a sending number.
QString EstatMostrat(QTableWidget* parReixa, int parID)
{
    for (int f = 0; f < parReixa->rowCount(); ++f)
        if (parReixa->item(f, 0) && parReixa->item(f, 0)->text() == QString::number(parID))
            return parReixa->item(f, 1)->text();
    return QString();
}

TEST_F(Journey, QueuedMailIsSentFromTheQueueWindow)
{
    ServidorSMTPProva servidor;
    ASSERT_TRUE(servidor.Preparat()) << "the SMTP listeners did not start";
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList abans, despres;
    user.AtMainWindow([&](TZ72MainF& main) {
        Encua(1, servidor.Plain, QStringLiteral("cliente@quorva.test"), QStringLiteral("Confirmación de reserva"));
        Encua(2, servidor.Plain, QStringLiteral("rebutja@quorva.test"), QStringLiteral("Buzón inexistente"));

        QMdiSubWindow* sub = OpenByOperation(main, OperacioCuaCorreu);
        auto* f = sub ? qobject_cast<tZ72FinestraCuaCorreu*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the mail-queue window did not open";
        QCoreApplication::processEvents();
        abans << EstatMostrat(f->Reixa, 1) << EstatMostrat(f->Reixa, 2);
        user.Picture(sub, QStringLiteral("queue-pending"));

        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        // The window follows the thread's changes by itself.
        WaitFor([&] { return EstatMostrat(f->Reixa, 1) != abans.value(0) && EstatMostrat(f->Reixa, 2) != abans.value(1)
                                 && EstatMostrat(f->Reixa, 1) != QStringLiteral("Enviando")
                                 && EstatMostrat(f->Reixa, 2) != QStringLiteral("Enviando"); },
                60000);
        despres << EstatMostrat(f->Reixa, 1) << EstatMostrat(f->Reixa, 2);
        user.Picture(sub, QStringLiteral("queue-sent"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(abans, QStringList({QStringLiteral("Pendiente"), QStringLiteral("Pendiente")}));
    EXPECT_EQ(despres, QStringList({QStringLiteral("Enviado"), QStringLiteral("No enviado")}));
    const QStringList rebuts = servidor.Missatges(QStringLiteral("plain"));
    ASSERT_EQ(rebuts.size(), 1);
    const QJsonObject m = ServidorSMTPProva::Llegeix(rebuts.first());
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Confirmación de reserva"));
    EXPECT_TRUE(m.value(QStringLiteral("plain")).toString().contains(QStringLiteral("20 €")));
    ExpectClean(user);
}

}  // namespace
