// The data-upgrade journey: a company left at data version "16.A007" by an older program (its
// newer columns and the records table gone, a customer with an open receipt and a wrong risk) is
// opened at the next start: the user confirms the upgrade, which runs step by step in the
// operation-in-progress window, and the company opens at "16.A00I" with its rows. A supervisor
// then rebuilds balances and stock from Utilidades > "Reconstrucción Empresa", and opens the
// support operations with Ctrl+Alt+click on the logo.
#include "Recorregut.h"

#include "KD.Tractaments.TransformacioVer17.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace journey;

namespace {

TEST_F(Journey, AnOldCompanyOpensUpgradedAndASupervisorRebuildsItsBalances)
{
    QString bd;
    {
        ScriptedUser user(Pictures());
        AnswerFirstStart(user, kClau);
        user.AtMainWindow([&](TZ72MainF& main) {
            dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
            bd = c.Param(QStringLiteral("Database"));
            c.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_RIESGO) VALUES (7, 'CASA PEPE', 999)"));
            c.ExecSQL(QStringLiteral("INSERT INTO KDREV (R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_IMP_REC, "
                                     "R_IMP_COB) VALUES (7, 'A', 1, 1, '2026-01-02', 120, 0)"));
            c.Commit();
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        ExpectClean(user);
    }
    // What an older program left: no newer columns, no records table, the older version.
    ASSERT_FALSE(bd.isEmpty());
    {
        dal::Connection c;
        c.Params() << QStringLiteral("DriverID=FB") << QStringLiteral("Database=") + bd
                   << QStringLiteral("User_Name=SYSDBA") << QStringLiteral("Password=masterkey");
        ASSERT_TRUE(c.Open()) << c.LastError().message.toStdString();
        for (const char* sql : {"ALTER TABLE KDCLI DROP C_IMPU_ESP", "ALTER TABLE KDINI DROP I_GEST_REG",
                                "ALTER TABLE KDINI DROP I_CANONDIG", "DROP TABLE KDREG",
                                "UPDATE KDINI SET I_VERDAT='16.A007'"})
            ASSERT_TRUE(c.ExecSQL(QLatin1String(sql))) << sql << ": " << c.LastError().message.toStdString();
        c.Close();
    }

    QString versio, client;
    bool columna = false, registres = false;
    Money risc;
    QStringList passos;
    {
        ScriptedUser user(Pictures());
        // Each step as the operation-in-progress window shows it, pictured at its first statement.
        tKDTransforma::OnAbansSentencia = [&](const QString& codi, const QString&) {
            if (!passos.contains(codi)) {
                passos << codi;
                if (QWidget* w = QApplication::activeModalWidget(); w && passos.size() == 1)
                    user.Picture(w, QStringLiteral("upgrade_step_") + codi);
            }
            return true;
        };
        QStringList iniciats;
        tKDTransforma::OnIniciPas = [&](const QString& codi) { iniciats << codi; };
        user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("X"));
            ScriptedUser::Type(w, QStringLiteral("EClave"), kClau);
            ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
        });
        // The question before upgrading the company's data.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        user.AtMainWindow([&](TZ72MainF& main) {
            dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
            const auto valor = [&c](const QString& sql) {
                dal::Query q(c, sql);
                const QVariant v = q.Open() && !q.Eof() ? q.Value(0) : QVariant();
                q.Close();
                return v;
            };
            versio = valor(QStringLiteral("SELECT I_VERDAT FROM KDINI")).toString().trimmed();
            client = valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=7")).toString().trimmed();
            columna = valor(QStringLiteral("SELECT COUNT(C_IMPU_ESP) FROM KDCLI")).isValid();
            registres = valor(QStringLiteral("SELECT COUNT(*) FROM KDREG")).isValid();
            user.Picture(&main, QStringLiteral("upgraded_company_open"));
            // Utilidades > Reconstrucción Empresa: both options shown and ticked, then run.
            user.Expect(QStringLiteral("KDFinestraReconstruccio"), [&](QWidget* w) {
                ScriptedUser::Click(w, QStringLiteral("Boto2LinA"));
                WaitFor([w] { return w->findChild<tZ72CheckBox*>(QStringLiteral("RecalculaRisc"))->isVisible(); });
                w->findChild<tZ72CheckBox*>(QStringLiteral("RecalculaRisc"))->SetChecked(true);
                w->findChild<tZ72CheckBox*>(QStringLiteral("CheckRecalcularExistencies"))->SetChecked(true);
                user.Picture(w, QStringLiteral("rebuild_options"));
                ScriptedUser::Click(w, QStringLiteral("BotoINT"));
            });
            EXPECT_TRUE(TriggerWhenEnabled(main, 1032));
            WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
            risc = VariantAMoneda(valor(QStringLiteral("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7")));
            // The support operations: Ctrl+Alt+click on the logo.
            user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
                user.Picture(w, QStringLiteral("support_operations"));
                ScriptedUser::Click(w, QStringLiteral("BotoESC"));
            });
            main.DonaModificadors = [] { return Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier); };
            if (auto* logo = main.findChild<QLabel*>(QStringLiteral("ImageLogo")))
                QTest::mouseClick(logo, Qt::LeftButton);
            WaitFor([&user] { return user.ScriptDone(); }, 20000);
            main.DonaModificadors = nullptr;
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        tKDTransforma::OnAbansSentencia = nullptr;
        tKDTransforma::OnIniciPas = nullptr;
        passos = iniciats;
        ExpectClean(user, {QStringLiteral("actualizar"), QStringLiteral("transformar"), QStringLiteral("versión")});
    }
    EXPECT_EQ(versio, QStringLiteral("16.A00I"));
    EXPECT_EQ(passos, (QStringList{"008", "009", "00A", "00B", "00C", "00D", "00E", "00F", "00G", "00H", "00I"}));
    EXPECT_EQ(client, QStringLiteral("CASA PEPE"));
    EXPECT_TRUE(columna);
    EXPECT_TRUE(registres);
    EXPECT_EQ(risc, Money::fromInteger(120));
}

}  // namespace
