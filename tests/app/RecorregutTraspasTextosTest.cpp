// The texts a restaurant types reach the accounting whole: a demo accounting company made by
// scripts/demo-accounting, invoices of customers with accented names (and the euro sign and
// typographic quotes the code page holds), a line break typed in an address and in the name of a
// sale to the generic customer. From Procesos > Traspaso a contabilidad the user posts them
// straight into the accounting company: every entry posts, balanced, with its texts as typed (a
// line break as a blank), the documents end transferred, and the run says what it posted.
#include "Recorregut.h"

#include "Z72.Controls.ComboDiscs.h"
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

bool InsereixFactures(int any)
{
    const QDate data(any, 3, 10);
    const auto factura = [&](int num, int client, qint64 subcompte, const QString& nom) {
        return Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,F_NOM_CLPR,F_B_IMPO1,"
                         "F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                         "('C','A',:n,:d,1,:c,:s,:nom,100,10,10,10,100,110,'0100000')"),
                       QVariantMap{{U("n"), num}, {U("d"), data}, {U("c"), client}, {U("s"), subcompte}, {U("nom"), nom}});
    };
    return Executa(U("UPDATE KDINI SET I_CNT_GFAC='V', I_CNT_GREB='N', I_CNT_VEN='N', I_CNT_FECH='D', I_IVA_CAJA='N', "
                     "I_SCVEIVA=47700000"))
           && Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_DOMICIL,C_LOCALID,C_CL_IVA,C_RIESGO,C_IMPAGADO) "
                        "VALUES (1,:e,:f,'B25123456',:d,'Lleida','D',0,0)"),
                      QVariantMap{{U("e"), U("Peña Àngels")}, {U("f"), U("Peña Àngels Ñoño, S.L.")}, {U("d"), U("C/ Major, 1\nBaixos")}})
           && Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_NIF,C_CL_IVA,C_RIESGO,C_IMPAGADO) "
                        "VALUES (2,:e,:e,'B25654321','D',0,0)"),
                      QVariantMap{{U("e"), U("Cafè «L’Òliba» €")}})
           && factura(1, 1, 43000001, U("Peña Àngels Ñoño, S.L."))
           && factura(2, 2, 43000002, U("Cafè «L’Òliba» €"))
           // A sale to the generic customer with the table typed on two lines.
           && factura(3, 0, 43000000, U("Mesa 4\nTerraza"));
}

// The accounting company's rows, one text: entry lines, documents that do not balance, and the
// texts the entries carry.
QString Contingut(const QString& parAny, const QString& parEmpresa)
{
    dal::Connection jx;
    if (!GLOB().ThreadPrincipal->ObraBDEmpresaDeterminada(U("JX"), parAny, parEmpresa, jx))
        return U("closed");
    const auto files = [&](const QString& sql) {
        QStringList r;
        dal::Query q(jx, sql);
        if (!q.Open())
            return QStringList{U("?") + q.LastError().message};
        for (; !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; i < q.FieldCount(); ++i)
                c << q.Value(i).toString().trimmed();
            r << c.join(u'|');
        }
        return r;
    };
    const QStringList r{
        U("lines=") + files(U("SELECT COUNT(*) FROM JXASS")).join(QString()),
        U("unbalanced=") + QString::number(files(U("SELECT 1 FROM JXASS GROUP BY A_CODIGOBD, A_NUM_DOCE, A_NUM_DOCS, A_NUM_DOCN "
                                                   "HAVING SUM(CASE WHEN A_DEB_HAB='D' THEN A_IMPORTE ELSE -A_IMPORTE END) <> 0"))
                                                 .size()),
        files(U("SELECT DISTINCT A_DESCRIP FROM JXASS WHERE A_SUBCNTA=43000000")).join(u';'),
        files(U("SELECT S_NUMERO, S_CONCEPTO, S_DOMICIL FROM JXSBC WHERE S_NUMERO IN (43000001, 43000002) ORDER BY S_NUMERO"))
            .join(u';'),
    };
    jx.Close();
    return r.join(u'\n');
}

TEST_F(Journey, InvoicesWithAccentsAndLineBreaksPostWholeIntoTheDemoAccountingCompany)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    QString posat;
    int pendents = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        const QString empresa = ctx.NumEmpresa();
        QProcess script;
        script.start(testsupport::SourceDir() + QStringLiteral("/scripts/demo-accounting"),
                     {QStringLiteral("--home"), root.path(), QStringLiteral("--year"), ctx.Exercici(), QStringLiteral("--company"),
                      empresa});
        if (!script.waitForFinished(60000) || script.exitCode() != 0 || !InsereixFactures(ctx.Exercici().toInt())) {
            ADD_FAILURE() << "demo-accounting: " << script.readAllStandardError().toStdString();
            main.close();
            return;
        }
        ctx.RefrescaValorsTaulaINI();
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Inspect(w, QStringLiteral("transfer-texts"));
            if (auto* c = w->findChild<TZ72ComboDiscs*>(QStringLiteral("DestinoContabilizacion"))) {
                const QStringList items = c->Items();
                for (qsizetype i = 0; i < items.size(); ++i)
                    if (items.at(i).startsWith(QStringLiteral("9998")))
                        c->setCurrentIndex(int(i));
                QCoreApplication::processEvents();
            }
            if (auto* p = w->findChild<tZ72Preg*>(QStringLiteral("NumeroEmpresaDRAVIK")))
                p->SetText(empresa);
            else
                ADD_FAILURE() << "no question NumeroEmpresaDRAVIK";
            user.Picture(w, QStringLiteral("transfer-texts"));
            QPointer<QWidget> dialeg(w);
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
            if (dialeg && dialeg->isVisible())
                ScriptedUser::Click(dialeg, QStringLiteral("BotoESC"));
        });
        // What the run says it did.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 21065));
        WaitFor([&] { return user.ScriptDone() && QApplication::activeModalWidget() == nullptr; }, 60000);
        posat = Contingut(ctx.Exercici(), empresa);
        dal::Query q(ctx.ConnexioEmpresa(), U("SELECT COUNT(*) FROM KDFAC WHERE F_STATUS=1"));
        if (q.Open() && !q.Eof())
            pendents = q.Value(0).toInt();
        q.Close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 240000), 0);
    // Three invoices of three lines each (customer, sales, VAT); the fixed file cuts the names to
    // the widths of its fields.
    EXPECT_EQ(posat.toStdString(), U("lines=9\nunbalanced=0\nN/F A     3 Mesa 4 Terraz\n"
                                     "43000001|Peña Àngels Ñoño, S.L.|C/ Major, 1 Baixos;43000002|Cafè «L’Òliba» €|")
                                       .toStdString())
        << user.Messages.join(u'\n').toStdString();
    EXPECT_EQ(pendents, 0);
    const QString missatges = user.Messages.join(u'\n');
    EXPECT_TRUE(missatges.contains(U("Se han contabilizado 3 asientos"))) << missatges.toStdString();
    EXPECT_TRUE(missatges.contains(U("3 documentos marcados como traspasados"))) << missatges.toStdString();
    ExpectClean(user, {U("Se han contabilizado 3 asientos")});
}

}  // namespace
