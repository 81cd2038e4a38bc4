// Direct posting: demo accounting companies made by scripts/demo-accounting (one with calendar
// years, one whose years start on 1 July), a company with a March and a September invoice and a
// collected receipt. From Procesos > Traspaso a contabilidad the user posts the year straight
// into the calendar company, then (the documents pending again) into the July one, where March
// goes to the year before and September to this one. Every posted document balances and the
// documents end transferred.
#include "Recorregut.h"

#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>

using namespace journey;

namespace {

// Counts the invoices and receipts whose status is 1, the state in which InsereixDades leaves
// them, so the result is 3 before a posting and 0 once both invoices and the receipt are
// transferred. The two subselects hang on KDINI only to come back as one row: an empty KDINI, like
// a query that does not open, gives -1, which cannot be taken for "nothing pending".
int Pendents()
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT (SELECT COUNT(*) FROM KDFAC WHERE F_STATUS=1) + (SELECT COUNT(*) FROM KDREV WHERE "
                                "R_STATUS=1) FROM KDINI"));
    if (!q.Open() || q.Eof())
        return -1;
    const int n = q.Value(0).toInt();
    q.Close();
    return n;
}

// Sets the posting options, then adds one customer, two invoices and the receipt of the first
// invoice. The && chain stops at the first statement that fails and returns false, leaving the
// earlier ones as they were executed.
bool InsereixDades(int any)
{
    // The two dates lie on either side of 1 July: within one calendar year they share a year, but
    // for a company starting in July, March belongs to the year that began the previous July. The
    // amounts are consistent, so the entries can balance: 100 at 21% makes 121, 50 at 10% makes
    // 55, and the receipt is collected in full, 121 of 121.
    const QDate marc(any, 3, 10), setembre(any, 9, 15);
    return Executa(QStringLiteral("UPDATE KDINI SET I_CNT_GFAC='V', I_CNT_GREB='V', I_CNT_VEN='N', I_CNT_FECH='D', I_IVA_CAJA='N', "
                                  "I_SCVEIVA=47700000"))
           && Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_CL_IVA,C_RIESGO,C_IMPAGADO) "
                                     "VALUES (1,'HOTEL SOL','Hotel Sol, S.A.','A58818501','D',0,0)"))
           && Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,"
                                     "F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                                     "('C','A',1,:d,1,1,43000001,'Hotel Sol',100,21,21,21,100,121,'0100000')"),
                      {{QStringLiteral("d"), marc}})
           && Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,"
                                     "F_NOM_CLPR,F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                                     "('C','A',2,:d,1,1,43000001,'Hotel Sol',50,10,5,5,50,55,'0100000')"),
                      {{QStringLiteral("d"), setembre}})
           && Executa(QStringLiteral("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,"
                                     "R_REM_BCO,R_VEN_REC,R_IMP_REC,R_IMP_COB,R_STATUS,R_NUM_VEN) VALUES "
                                     "('A',1,:d,1,1,'Hotel Sol',43000001,'0100',:d,121,121,1,0)"),
                      {{QStringLiteral("d"), marc}});
}

// What one accounting company's year holds: its entry lines and the documents that do not
// balance.
QString Resum(const QString& parAny, const QString& parEmpresa)
{
    // A connection of its own to the accounting database of that year and company. When it cannot
    // be opened the text is "closed", so the final comparison shows which posting target failed.
    dal::Connection jx;
    if (!GLOB().ThreadPrincipal->ObraBDEmpresaDeterminada(QStringLiteral("JX"), parAny, parEmpresa, jx))
        return QStringLiteral("closed");
    // Adds up the first column of every row, which serves both queries below: COUNT(*) gives a
    // single row with the total, while the grouped query gives a 1 for each unbalanced document,
    // so their sum is the number of such documents and no rows means 0.
    const auto valor = [&](const QString& sql) {
        dal::Query q(jx, sql);
        if (!q.Open())
            return QStringLiteral("?");
        int n = 0;
        while (!q.Eof()) {
            n += q.Value(0).toInt();
            q.Next();
        }
        return QString::number(n);
    };
    // Debit lines add and the others subtract, so a balanced document sums to zero: 121 on the
    // debit side against 100 and 21 gives 0 and HAVING drops it.
    const QString r = QStringLiteral("lines=%1 unbalanced=%2")
                          .arg(valor(QStringLiteral("SELECT COUNT(*) FROM JXASS")),
                               valor(QStringLiteral("SELECT 1 FROM JXASS GROUP BY A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN "
                                                    "HAVING SUM(CASE WHEN A_DEB_HAB='D' THEN A_IMPORTE ELSE -A_IMPORTE END) <> 0")));
    jx.Close();
    return r;
}

// Picks the destination by the code its text begins with, so neither its position nor the rest of
// its wording matters. False means that the combo is missing or no item has that code.
bool TriaDesti(QWidget* w, const QString& codi)
{
    auto* c = w->findChild<TZ72ComboDiscs*>(QStringLiteral("DestinoContabilizacion"));
    if (!c)
        return false;
    const QStringList items = c->Items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(codi)) {
            c->setCurrentIndex(int(i));
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

TEST_F(Journey, AYearIsPostedStraightIntoAccountingCompaniesOfCalendarAndJulyYears)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const int any = ctx.Exercici().toInt();
        const QString empresa = ctx.NumEmpresa();
        // The July company is the number after the user's own, padded to four digits: 0001 gives
        // 0002.
        const QString juliol = QStringLiteral("%1").arg(empresa.toInt() + 1, 4, 10, QLatin1Char('0'));
        // The demo accounting companies of this year and the year before, as a user makes them.
        for (int a : {any - 1, any}) {
            QProcess script;
            script.start(testsupport::SourceDir() + QStringLiteral("/scripts/demo-accounting"),
                         {QStringLiteral("--home"), root.path(), QStringLiteral("--year"), QString::number(a), QStringLiteral("--company"),
                          empresa});
            if (!script.waitForFinished(60000) || script.exitCode() != 0) {
                // The main window is closed before leaving, so that Start can return and the test
                // ends with this failure.
                ADD_FAILURE() << "demo-accounting: " << script.readAllStandardError().toStdString();
                main.close();
                return;
            }
        }
        if (!InsereixDades(any)) {
            main.close();
            return;
        }
        // KDINI was changed by plain SQL after the company was opened, so its values are read
        // again before the dialog works with them.
        ctx.RefrescaValorsTaulaINI();
        const QString fiAny = QDate(any, 12, 31).toString(QStringLiteral("dd/MM/yy"));
        const auto posta = [&](const QString& parEmpresa, const QString& parFoto) {
            // The answers are registered before the menu item is triggered, since the dialog is
            // handled while that call is still running. The company and picture name are copied
            // into the callback; the rest is captured by reference and outlives it.
            user.Expect(QStringLiteral("TZ72TRARF"), [&, parEmpresa, parFoto](QWidget* w) {
                user.Inspect(w, parFoto);
                if (!TriaDesti(w, QStringLiteral("9998")))
                    ADD_FAILURE() << "no direct posting destination";
                if (auto* p = w->findChild<tZ72Preg*>(QStringLiteral("NumeroEmpresaDRAVIK")))
                    p->SetText(parEmpresa);
                else
                    ADD_FAILURE() << "no question NumeroEmpresaDRAVIK";
                if (auto* e = w->findChild<tZ72Edit*>(QStringLiteral("FechaLimite")))
                    e->SetTextSenseFormat(fiAny);
                user.Picture(w, parFoto);
                // The click may close and destroy the dialog; QPointer then turns null instead of
                // dangling.
                QPointer<QWidget> dialeg(w);
                ScriptedUser::Click(w, QStringLiteral("BotoINT"));
                // Back at the questions (the process answered with a message): the user leaves
                // the dialog, so the menu item returns.
                if (dialeg && dialeg->isVisible()) {
                    // This extra entry makes the final comparison fail, so a posting that went
                    // back to the questions does not pass unnoticed.
                    vist << QStringLiteral("questions:") + parFoto;
                    ScriptedUser::Click(dialeg, QStringLiteral("BotoESC"));
                }
            });
            EXPECT_TRUE(TriggerWhenEnabled(main, 21065));
            WaitFor([&] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 60000);
        };

        posta(empresa, QStringLiteral("direct-posting"));
        vist << QStringLiteral("calendar:%1:%2").arg(Pendents()).arg(Resum(QString::number(any), empresa));
        // All documents become pending again; otherwise the second posting would find nothing to
        // transfer.
        Executa(QStringLiteral("UPDATE KDFAC SET F_STATUS=1"));
        Executa(QStringLiteral("UPDATE KDREV SET R_STATUS=1"));

        posta(juliol, QStringLiteral("direct-posting-july"));
        vist << QStringLiteral("july:%1:%2:%3").arg(Pendents()).arg(Resum(QString::number(any - 1), juliol)).arg(Resum(QString::number(any), juliol));
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 240000), 0);
    // The March invoice and its receipt make 5 lines and the September invoice 3: 8 together in
    // the calendar company, 5 and 3 in the July company's two years.
    EXPECT_EQ(vist.join(u',').toStdString(), "calendar:0:lines=8 unbalanced=0,july:0:lines=5 unbalanced=0:lines=3 unbalanced=0")
        << user.Messages.join(u'\n').toStdString();
    // Each run says what it posted: three entries into the calendar company's year, and into the
    // July company's two years.
    const QString missatges = user.Messages.join(u'\n');
    EXPECT_EQ(missatges.count(QStringLiteral("Se han contabilizado 3 asientos")), 2) << missatges.toStdString();
    ExpectClean(user, {QStringLiteral("Se han contabilizado 3 asientos")});
}

}  // namespace
