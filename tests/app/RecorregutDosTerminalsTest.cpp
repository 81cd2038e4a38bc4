// Two tills of one restaurant on one Firebird server, as a site sets them up: two program processes,
// each with its own install folder and a "SERVIDOR.INI" written by hand that names the server, its
// login (the password as typed) and the same "carpeta". The first till makes the installation and
// opens table 1; the second, started through the same start-up by a user of its own, is refused the
// table with the first till's user named; once the first till parks it, the second takes it with the
// first till's line, adds its own and parks it.
//
// The first till is this test's program; the second is this same test run again in a child process
// (ProcesFill's TestActual), which drives its own program with its own scripted user and talks with
// the first in lines: it says when it was refused and when it took the table, and waits for the
// first till's word that the table is free. Each till's screens go to a folder of its own
// ("caja1", "caja2") beside the journey's.
#include "LoginFirebirdProva.h"
#include "ProcesFill.h"
#include "Recorregut.h"

#include "VQ.Defs.DretsAcces.h"
#include "VQ.Operacions.TPV.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace journey;

namespace {

const QString kClau = QStringLiteral("secreto1");
const QString kClauAna = QStringLiteral("cajera22");
const QString kMissatgeOcupada = QStringLiteral("La mesa 1 está abierta en otro terminal (usuario X).");

// What the second till's process is given (empty in the first till's).
QString ValorCaixa2(const char* clau)
{
    return qEnvironmentVariable((QByteArray("QUORVA_DOS_TERMINALS_") + clau).constData());
}

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

// The restaurant's masters on the first till: two sections, two articles, a waiter, table 1 and the
// payment methods; and ANA, the second till's cashier, with the company's supervisor group.
bool Mestres()
{
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    dal::Connection& c = context.ConnexioEmpresa();
    const char* sentencies[] = {
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2) MATCHING (S_NUMERO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A1','ENTRECOT',100,2,18,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A2','VINO TINTO',200,2,4,'') MATCHING (A_CODIGO)",
        "UPDATE OR INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') MATCHING (V_NUMERO)",
        "UPDATE OR INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES "
        "('M',1,1,0,'T',2) MATCHING (M_TIPO_REG,M_NUMERO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO',' ') MATCHING (M_CODIGO)",
        "UPDATE OR INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TA','TARJETA',' ') MATCHING (M_CODIGO)",
        "UPDATE KDINI SET I_PRG_IMPC='S'",
    };
    for (const char* s : sentencies)
        if (!c.ExecSQL(QString::fromLatin1(s))) {
            ADD_FAILURE() << s << ": " << c.LastError().toString().toStdString();
            return false;
        }
    if (!c.ExecSQL(QStringLiteral("INSERT INTO ") + TaulaGrupsUsuaris() + QStringLiteral(" (A_CODIGO, A_GRUPO) VALUES ('ANA', :G)"),
                   {{QStringLiteral("G"), GrupAccesSupervisor}})
        || !c.Commit()) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return false;
    }
    dal::Connection& comu = context.ConnexioComu();
    if (!comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_CLAVE) VALUES ('ANA', 'ANA GARCIA', :C)"),
                      {{QStringLiteral("C"), HashClauUsuari(kClauAna)}})
        || !comu.Commit()) {
        ADD_FAILURE() << comu.LastError().toString().toStdString();
        return false;
    }
    context.RefrescaValorsTaulaINI();
    return true;
}

void Tecleja(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A till's "SERVIDOR.INI" as a site writes it by hand: the server, its login with the password as
// typed, and the installation's folder on the server.
void EscriuServidorIni(const QString& arrel, const QString& servidor, const QString& usuari, const QString& clau,
                       const QString& carpeta)
{
    QFile f(QDir(arrel).filePath(QStringLiteral("SERVIDOR.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[servidor]\nservidor=%1\nmotor=firebird\nusuario=%2\nclave=%3\ncarpeta=%4\n")
                .arg(servidor, usuari, clau, carpeta)
                .toUtf8());
}

// The message that refused table 1, as the till showed it; empty when none did.
QString MissatgeOcupada(const ScriptedUser& user)
{
    for (const QString& m : user.Messages)
        if (m.contains(QLatin1String("La mesa 1 ")))
            return m;
    return QString();
}

// The sale window of the main window, opened from the menu.
TVQTPV* ObreTPV(TZ72MainF& main, QMdiSubWindow*& sub)
{
    sub = OpenByOperation(main, OperacioTPV);
    auto* f = sub ? qobject_cast<TVQTPV*>(sub->widget()) : nullptr;
    if (!f)
        ADD_FAILURE() << "the sale window did not open";
    return f;
}

TEST_F(Journey, TwoTillsOnTheFirebirdServerTakeATableInTurn)
{
    // The second till: logs in as ANA, is refused table 1, waits for the first till's word, takes
    // the table with the first till's line, adds one and parks it.
    if (!ValorCaixa2("CARPETA").isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(root.path(), ValorCaixa2("SERVIDOR"), ValorCaixa2("USUARI"),
                                                  ValorCaixa2("CLAU"), ValorCaixa2("CARPETA")));
        ScriptedUser user(QFileInfo(Pictures()).path() + QStringLiteral("/caja2"));
        user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("ANA"));
            ScriptedUser::Type(w, QStringLiteral("EClave"), kClauAna);
            ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
        });
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        QString refusada, presa;
        user.AtMainWindow([&](TZ72MainF& main) {
            WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
            user.Picture(&main, QStringLiteral("main"));
            QMdiSubWindow* sub = nullptr;
            TVQTPV* f = ObreTPV(main, sub);
            if (!f) {
                testsupport::DiuAlPare(QStringLiteral("SENSE_TPV"));
                main.close();
                return;
            }
            // Table 1, held by the first till: refused, the holder named.
            Tecleja(f->EditNumeroTaula, QStringLiteral("1"));
            WaitFor([&user] { return !MissatgeOcupada(user).isEmpty(); }, 20000);
            refusada = MissatgeOcupada(user);
            user.Picture(sub, QStringLiteral("refused"));
            testsupport::DiuAlPare(QStringLiteral("REFUSADA ") + refusada);
            // The first till parks it.
            EXPECT_EQ(testsupport::LiniaDelPare(), "LLIURE");
            // Taken now, with the first till's line.
            Tecleja(f->EditNumeroTaula, QStringLiteral("1"));
            WaitFor([f] { return f->Reixa->Cells(0, 0) == QLatin1String("A1"); }, 20000);
            if (f->EditNumeroCambreroVenedor->hasFocus()) {
                Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
                QTest::keyClick(f->EditPersones, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            presa = f->Reixa->Cells(0, 0);
            EXPECT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
            EXPECT_TRUE(f->EscriuCella(5, 1, QStringLiteral("1")));
            QCoreApplication::processEvents();
            user.Picture(sub, QStringLiteral("taken"));
            f->PosaPosicio(epReixaCodi);
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QCoreApplication::processEvents();
            user.Picture(sub, QStringLiteral("parked"));
            testsupport::DiuAlPare(QStringLiteral("PRESA ") + presa);
            sub->close();
            main.close();
        });
        EXPECT_EQ(Start(user, {}, 600000), 0);
        EXPECT_TRUE(refusada.endsWith(kMissatgeOcupada)) << refusada.toStdString();
        EXPECT_EQ(presa, "A1");
        ExpectClean(user, user.Messages);
        return;
    }
    const QString host = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
    if (host.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << "QUORVA_TEST_FB is not set: start scripts/test-servers";
        GTEST_SKIP() << "no Firebird test server";
    }
    // A login of the test's own: what the server keeps with it is this journey's alone.
    testsupport::LoginFirebirdPropi login(
        ComposaIPServidor(host, testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER")),
                          testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD"))));
    ASSERT_FALSE(login.IP().isEmpty()) << login.Error().toStdString();
    QTemporaryDir servidor;
    const QString carpeta = QDir::cleanPath(servidor.path());
    ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(root.path(), host, login.Nom(), login.Clau(), carpeta));

    ScriptedUser user(QFileInfo(Pictures()).path() + QStringLiteral("/caja1"));
    AnswerFirstStart(user, kClau);
    QString refusada, presa, sortida;
    int codiCaixa2 = -1;
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
        if (!Mestres()) {
            main.close();
            return;
        }
        QMdiSubWindow* sub = nullptr;
        TVQTPV* f = ObreTPV(main, sub);
        if (!f) {
            main.close();
            return;
        }
        // Table 1 taken, with its waiter, persons and a line.
        Tecleja(f->EditNumeroTaula, QStringLiteral("1"));
        WaitFor([f] { return f->EditNumeroCambreroVenedor->hasFocus(); });
        Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
        QTest::keyClick(f->EditPersones, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("table-1-open"));

        // The second till, a program of its own on the same server and installation.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_SERVIDOR"), host);
        env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_USUARI"), login.Nom());
        env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_CLAU"), login.Clau());
        env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_CARPETA"), carpeta);
        testsupport::ProcesFill caixa2(testsupport::ProcesFill::TestActual{}, env);
        const QString primera = caixa2.Resposta(300000);
        refusada = primera.startsWith(QLatin1String("REFUSADA ")) ? primera.mid(9) : QString();
        EXPECT_FALSE(refusada.isEmpty()) << primera.toStdString();
        // Parked here: the table is free for the other till.
        f->PosaPosicio(epReixaCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("table-1-parked"));
        caixa2.Envia(QStringLiteral("LLIURE"));
        const QString segona = caixa2.Resposta(300000);
        presa = segona.startsWith(QLatin1String("PRESA ")) ? segona.mid(6) : QString();
        if (!caixa2.EsperaFi(300000))
            caixa2.Mata();
        codiCaixa2 = caixa2.Estat() == QProcess::NormalExit ? caixa2.Codi() : -1;
        sortida = caixa2.Sortida();
        // What the second till left: table 1 parked with both tills' lines.
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=1")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL")).toString();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user, {}, 900000), 0);
    EXPECT_TRUE(refusada.endsWith(kMissatgeOcupada)) << refusada.toStdString() << sortida.toStdString();
    EXPECT_EQ(presa, "A1") << sortida.toStdString();
    EXPECT_EQ(codiCaixa2, 0) << sortida.toStdString();
    EXPECT_EQ(vist, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // Nothing of the installation under the till's own folder: it is the server's.
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(carpeta).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty());
    ExpectClean(user, user.Messages);
}

}  // namespace
