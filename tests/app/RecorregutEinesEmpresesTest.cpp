// The company tools journey: the supervisor, after the first start, has a second company with
// customers; from Utilidades > "Transformar Empresas" every company of the server is upgraded,
// from Utilidades > "Cambiar Número de Empresa" the second company becomes number 5, and from
// the customer window's import button the customers of company 5 come into the open company.
#include "Recorregut.h"

#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>

using namespace journey;

namespace {

// Prepares a second company beside the open one, then takes it through three tools in a fixed
// order: the upgrade of the companies, the change of number from 2 to 5, and the import of its
// customers into the open company. Each step relies on the one before, as the import asks for
// company 5, which exists once the renumbering is done. The company lists and values read along
// the way are kept in locals and checked after the program has ended.
const QChar S1(1);

// Gives the first column of the first row as trimmed text, read from the open company. A query
// that fails and one without rows both give an empty string, so compare against a value that
// cannot be empty.
QString Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return QString();
    const QString v = q.Value(0).toString().trimmed();
    q.Close();
    return v;
}

// Fills one numbered field of a tool's dialog, found by its object name. The year goes in first,
// so it is in place when SetText runs. If the field is missing, the assertion leaves this helper
// alone and the caller carries on.
void Omple(QWidget* w, const QString& nom, const QString& text, int any)
{
    auto* p = w->findChild<tZ72Preg*>(nom);
    ASSERT_TRUE(p) << nom.toStdString();
    p->Any = any;
    p->SetText(text);
}

TEST_F(Journey, SupervisorUpgradesRenumbersAndImportsCustomers)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString any, empresa, despresCanvi, clients, nomClient;
    QStringList empresesAbans, empresesDespres;
    bool segonaCreada = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        any = ctx.Exercici();
        empresa = ctx.NumEmpresa();
        // Another company of the same year made earlier, with two customers.
        {
            // A context of its own, with the identity of the open one, creates the second company,
            // so that ctx stays on its own company. The block ends its life before the tools
            // start.
            tZ72DadesDeThread altra(ctx.Identitat());
            altra.CopiaIdentitat(ctx);
            altra.Taules = ctx.Taules;
            segonaCreada = altra.CreaBDEmpresa(any, QStringLiteral("0002"), false, te_edEstructura | te_edProcessos);
            if (segonaCreada) {
                dal::Connection& c = altra.ConnexioEmpresa();
                // Both customers below name agent 0, so that agent is inserted first.
                c.ExecSQL(QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"));
                // Numbers above 20 are what the counts after the import select, which is why these
                // two are 21 and 22.
                c.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (21,'BAR PEPE',0)"));
                c.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (22,'CASA AMPARO',0)"));
                // Committed before closing, so that the tools, working through other connections,
                // find the rows.
                c.Commit();
                altra.TancaBDEmpresa();
            }
        }
        // Each entry is a text with fields split by character 1, and section counts from zero:
        // field 1 is what stands between the first and second separators, such as 0002.
        for (const QString& e : ctx.DonaLlistaEmpreses(QStringLiteral("KD"), QString()))
            empresesAbans << e.section(S1, 1, 1);

        // Utilidades > Transformar Empresas: confirmed, then the summary.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            user.Picture(w, QStringLiteral("upgrade_all"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        // Both answers are queued before the menu item is triggered, in the order the messages
        // appear.
        user.ExpectMessage(QStringLiteral("Si"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        EXPECT_TRUE(TriggerWhenEnabled(main, 1035));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);

        // Utilidades > Cambiar Número de Empresa: company 2 becomes 5.
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            // The number is typed without leading zeros, while the company lists hold it padded: 2
            // here is 0002 there, and 5 becomes 0005.
            Omple(w, QStringLiteral("Numero_Actual"), QStringLiteral("2"), any.toInt());
            Omple(w, QStringLiteral("Nuevo_Numero"), QStringLiteral("5"), any.toInt());
            user.Picture(w, QStringLiteral("renumber"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1034));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        for (const QString& e : ctx.DonaLlistaEmpreses(QStringLiteral("KD"), QString()))
            empresesDespres << e.section(S1, 1, 1);
        despresCanvi = ctx.NumEmpresa();

        // Ficheros > Clientes, the import button: the customers of company 5.
        QMdiSubWindow* finestra = OpenByOperation(main, OperacioClients);
        auto* f = finestra ? qobject_cast<TKDCLMF*>(finestra->widget()) : nullptr;
        // Without the window the main one is closed by hand, so that Start can return and the
        // failure is reported.
        if (!f) {
            ADD_FAILURE() << "no customer window";
            main.close();
            return;
        }
        user.Picture(finestra, QStringLiteral("customers"));
        user.Expect(QStringLiteral("TZ72TRARF"), [&](QWidget* w) {
            Omple(w, QStringLiteral("Numero_Empresa_Origen_PADURE"), QStringLiteral("5"), any.toInt());
            user.Picture(w, QStringLiteral("import_customers"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        user.ExpectMessage(QStringLiteral("Aceptar"));
        // On the empty window, standing on the code, the button imports.
        QApplication::setActiveWindow(&main);
        finestra->activateWindow();
        // The condition acts as well as tests: each poll puts the focus back on the code and
        // refreshes the buttons, in case something else took the focus meanwhile.
        EXPECT_TRUE(WaitFor([&] {
            f->Codi->setFocus();
            f->RefrescaBotonsSegonsPosicio();
            return f->Boto2LinD->isEnabled();
        }, 10000));
        ScriptedUser::Click(f, QStringLiteral("Boto2LinD"));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        // Waits for the rows themselves, then reads the count again below, so a timeout leaves the
        // real figure for the check.
        WaitFor([&] { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO>20")) == "2"; }, 5000);
        clients = Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO>20"));
        nomClient = Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=22"));
        user.Picture(&main, QStringLiteral("after_import"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    // The checks after this one mean nothing if the second company was never created.
    ASSERT_TRUE(segonaCreada);
    EXPECT_TRUE(empresesAbans.contains(QStringLiteral("0002")));
    EXPECT_TRUE(empresesDespres.contains(QStringLiteral("0005")));
    EXPECT_FALSE(empresesDespres.contains(QStringLiteral("0002")));
    EXPECT_EQ(despresCanvi, empresa) << "the open company stays open";
    EXPECT_EQ(clients, QStringLiteral("2"));
    EXPECT_EQ(nomClient, QStringLiteral("CASA AMPARO"));
    ExpectClean(user, user.Messages);
}

}  // namespace
