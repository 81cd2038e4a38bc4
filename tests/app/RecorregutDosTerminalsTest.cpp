// Two tills of one restaurant on one data server, as a site sets them up: two program processes,
// each with its own install folder and a "SERVIDOR.INI" written by hand that names the server and its
// login (the password as typed): on a Firebird server the same "carpeta", on a MariaDB server the
// same database prefix before "#". The first till makes the installation and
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
#include "ServidorFirebirdPropi.h"
#include "ServidorMariaDBPropi.h"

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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace journey;

namespace {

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
    const bool mysql = context.Engine == te_MySql;
    const char* firebird[] = {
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
    const char* mariadb[] = {
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0) ON DUPLICATE KEY UPDATE S_NOMBRE=''",
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'COCINA',1) "
        "ON DUPLICATE KEY UPDATE S_NOMBRE='COCINA',S_FAMILIA=1",
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2) "
        "ON DUPLICATE KEY UPDATE S_NOMBRE='BEBIDAS',S_FAMILIA=2",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0) ON DUPLICATE KEY UPDATE A_SECCION=0",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A1','ENTRECOT',100,2,18,'') ON DUPLICATE KEY UPDATE A_DESCRIP='ENTRECOT',A_SECCION=100,A_TIPO_IVA=2,A_P_VENTA1=18",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
        "('A2','VINO TINTO',200,2,4,'') ON DUPLICATE KEY UPDATE A_DESCRIP='VINO TINTO',A_SECCION=200,A_TIPO_IVA=2,A_P_VENTA1=4",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'PEPE') ON DUPLICATE KEY UPDATE V_NOMBRE='PEPE'",
        "DELETE FROM KDMES WHERE M_TIPO_REG='M' AND M_NUMERO=1",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT,M_PERSONAS) VALUES ('M',1,1,0,'T',2)",
        "INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('EF','EFECTIVO',' ') ON DUPLICATE KEY UPDATE M_NOMBRE='EFECTIVO'",
        "INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_LECTOR) VALUES ('TA','TARJETA',' ') ON DUPLICATE KEY UPDATE M_NOMBRE='TARJETA'",
        "UPDATE KDINI SET I_PRG_IMPC='S'",
    };
    QStringList sentencies;
    if (mysql)
        for (const char* s : mariadb)
            sentencies << QString::fromLatin1(s);
    else
        for (const char* s : firebird)
            sentencies << QString::fromLatin1(s);
    for (const QString& s : sentencies)
        if (!c.ExecSQL(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << c.LastError().toString().toStdString();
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
// On MariaDB no "carpeta": the prefix in the server's name keeps the installation apart.
void EscriuServidorIni(const QString& arrel, const QString& motor, const QString& servidor, const QString& usuari,
                       const QString& clau, const QString& carpeta)
{
    QFile f(QDir(arrel).filePath(QStringLiteral("SERVIDOR.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString text = QStringLiteral("[servidor]\nservidor=%1\nmotor=%2\nusuario=%3\nclave=%4\n").arg(servidor, motor, usuari, clau);
    if (!carpeta.isEmpty())
        text += QStringLiteral("carpeta=%1\n").arg(carpeta);
    f.write(text.toUtf8());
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

// The first till's start of both journeys: the masters made, the sale window opened and table 1
// taken with its waiter, persons and a line of two A1; null (the main window closed) when the
// masters or the window failed.
TVQTPV* ObreTaula1(TZ72MainF& main, QMdiSubWindow*& sub)
{
    WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
    TVQTPV* f = Mestres() ? ObreTPV(main, sub) : nullptr;
    if (!f) {
        main.close();
        return nullptr;
    }
    Tecleja(f->EditNumeroTaula, QStringLiteral("1"));
    WaitFor([f] { return HoldsTheFocus(f->EditNumeroCambreroVenedor); });
    Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
    QTest::keyClick(f->EditPersones, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    EXPECT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
    QCoreApplication::processEvents();
    return f;
}

// The second till's login: ANA, company 1.
void EntraComAna(ScriptedUser& user)
{
    user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("ANA"));
        ScriptedUser::Type(w, QStringLiteral("EClave"), kClauAna);
        ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
    });
    user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
        ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
        ScriptedUser::Click(w, QStringLiteral("BotoINT"));
    });
}

// The second till's first steps: the sale window opened and table 1, which the first till holds,
// refused with the holder named (the parent is told what was shown); null (the main window closed)
// without the window.
TVQTPV* RefusaTaula1(ScriptedUser& user, TZ72MainF& main, QMdiSubWindow*& sub, QString& refusada)
{
    WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
    user.Picture(&main, QStringLiteral("main"));
    TVQTPV* f = ObreTPV(main, sub);
    if (!f) {
        testsupport::DiuAlPare(QStringLiteral("SENSE_TPV"));
        main.close();
        return nullptr;
    }
    Tecleja(f->EditNumeroTaula, QStringLiteral("1"));
    WaitFor([&user] { return !MissatgeOcupada(user).isEmpty(); }, 20000);
    refusada = MissatgeOcupada(user);
    user.Picture(sub, QStringLiteral("refused"));
    testsupport::DiuAlPare(QStringLiteral("REFUSADA ") + refusada);
    return f;
}

// What the second till's process is told of the server and the installation.
QProcessEnvironment EntornCaixa2(const QString& motor, const QString& servidor, const QString& usuari,
                                 const QString& clau, const QString& carpeta)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_MOTOR"), motor);
    env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_SERVIDOR"), servidor);
    env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_USUARI"), usuari);
    env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_CLAU"), clau);
    env.insert(QStringLiteral("QUORVA_DOS_TERMINALS_CARPETA"), carpeta);
    return env;
}

// What the journey of two tills uses of its fixture.
struct Recorregut {
    QString arrel;  // this till's install root
    QString fotos;  // the journey's pictures folder
    std::function<int(ScriptedUser&, int)> Start;
    std::function<void(const ScriptedUser&)> ExpectClean;
};

// The schemas of a MariaDB server whose names begin with the prefix: listed, or dropped.
QStringList EsquemesMySQL(const QString& host, const QString& usuari, const QString& clau, const QString& prefix,
                          bool esborra)
{
    dal::Connection c;
    c.Params() = {QStringLiteral("DriverID=MySQL"), QStringLiteral("Server=") + host.section(u':', 0, 0),
                  QStringLiteral("Port=") + host.section(u':', 1), QStringLiteral("Database=information_schema"),
                  QStringLiteral("User_Name=") + usuari, QStringLiteral("Password=") + clau};
    QStringList noms;
    if (!c.Open()) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return noms;
    }
    {
        dal::Query q(c, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :P"));
        q.SetParam(QStringLiteral("P"), prefix + u'%');
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString();
    }
    c.Commit();
    if (esborra) {
        for (const QString& n : noms)
            EXPECT_TRUE(c.ExecSQL(QStringLiteral("DROP DATABASE ") + dal::QuoteMySqlIdentifier(n)))
                << c.LastError().toString().toStdString();
    }
    return noms;
}

void DuesCaixes(const Recorregut& r, bool mysql)
{
    // The second till: logs in as ANA, is refused table 1, waits for the first till's word, takes
    // the table with the first till's line, adds one and parks it.
    if (!ValorCaixa2("SERVIDOR").isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(r.arrel, ValorCaixa2("MOTOR"), ValorCaixa2("SERVIDOR"),
                                                  ValorCaixa2("USUARI"), ValorCaixa2("CLAU"), ValorCaixa2("CARPETA")));
        ScriptedUser user(QFileInfo(r.fotos).path() + QStringLiteral("/caja2"));
        EntraComAna(user);
        QString refusada, presa;
        user.AtMainWindow([&](TZ72MainF& main) {
            // Table 1, held by the first till: refused, the holder named.
            QMdiSubWindow* sub = nullptr;
            TVQTPV* f = RefusaTaula1(user, main, sub, refusada);
            if (!f)
                return;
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
        EXPECT_EQ(r.Start(user, 600000), 0);
        EXPECT_TRUE(refusada.endsWith(kMissatgeOcupada)) << refusada.toStdString();
        EXPECT_EQ(presa, "A1");
        r.ExpectClean(user);
        return;
    }
    const QString variable = mysql ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
    const QString host = testsupport::TestServer(variable);
    if (host.isEmpty()) {
        if (testsupport::UnderCI())
            FAIL() << variable.toStdString() << " is not set: start scripts/test-servers";
        GTEST_SKIP() << "no " << (mysql ? "MariaDB" : "Firebird") << " test server";
    }
    const QString usuariAdmin = testsupport::TestServer(variable + QStringLiteral("_USER"));
    const QString clauAdmin = testsupport::TestServer(variable + QStringLiteral("_PASSWORD"));
    // Firebird: a login of the test's own, so that what the server keeps with it is this journey's
    // alone; both tills name one "carpeta". MariaDB: the server's login, and a database prefix of
    // the journey's own that both tills name.
    std::optional<testsupport::LoginFirebirdPropi> login;
    QTemporaryDir servidor;
    QString nomServidor = host, usuari = usuariAdmin, clau = clauAdmin, carpeta;
    const QString prefix = QStringLiteral("J%1T").arg(QCoreApplication::applicationPid());
    if (mysql) {
        nomServidor = prefix + u'#' + host;
        EsquemesMySQL(host, usuariAdmin, clauAdmin, prefix, true);
    } else {
        login.emplace(ComposaIPServidor(host, usuariAdmin, clauAdmin));
        ASSERT_FALSE(login->IP().isEmpty()) << login->Error().toStdString();
        usuari = login->Nom();
        clau = login->Clau();
        carpeta = QDir::cleanPath(servidor.path());
    }
    const auto esborra = qScopeGuard([&] {
        if (mysql)
            EsquemesMySQL(host, usuariAdmin, clauAdmin, prefix, true);
    });
    const QString motor = mysql ? QStringLiteral("mysql") : QStringLiteral("firebird");
    ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(r.arrel, motor, nomServidor, usuari, clau, carpeta));

    ScriptedUser user(QFileInfo(r.fotos).path() + QStringLiteral("/caja1"));
    AnswerFirstStart(user, kClau);
    QString refusada, presa, sortida;
    int codiCaixa2 = -1;
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Table 1 taken, with its waiter, persons and a line.
        QMdiSubWindow* sub = nullptr;
        TVQTPV* f = ObreTaula1(main, sub);
        if (!f)
            return;
        user.Picture(sub, QStringLiteral("table-1-open"));

        // The second till, a program of its own on the same server and installation.
        testsupport::ProcesFill caixa2(testsupport::ProcesFill::TestActual{},
                                       EntornCaixa2(motor, nomServidor, usuari, clau, carpeta));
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
    EXPECT_EQ(r.Start(user, 900000), 0);
    EXPECT_TRUE(refusada.endsWith(kMissatgeOcupada)) << refusada.toStdString() << sortida.toStdString();
    EXPECT_EQ(presa, "A1") << sortida.toStdString();
    EXPECT_EQ(codiCaixa2, 0) << sortida.toStdString();
    EXPECT_EQ(vist, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // Nothing of the installation under the till's own folder: it is the server's, in the named
    // folder or under the prefix (the two common databases and the company).
    EXPECT_TRUE(QDir(r.arrel).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty());
    if (mysql)
        EXPECT_GE(EsquemesMySQL(host, usuariAdmin, clauAdmin, prefix, false).size(), 3);
    else
        EXPECT_FALSE(QDir(carpeta).entryList({QStringLiteral("*.GDB")}, QDir::Files).isEmpty());
    r.ExpectClean(user);
}

// Return pressed where the step may meet the closed connection: delivered as the window system
// delivers it, through the program's handler of failed steps (which asks to connect again), without
// the test library's complaint about a key no control took.
void PremReturn(QWidget* w)
{
    QKeyEvent prem(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w, &prem);
    QKeyEvent deixa(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w, &deixa);
    QCoreApplication::processEvents();
}

// The codes the sale window's grid shows, in order.
QString CodisReixa(TVQTPV* f)
{
    QStringList codis;
    for (int r = 0; r < f->Reixa->RowCount(); ++r)
        if (!f->Reixa->Cells(0, r).trimmed().isEmpty())
            codis << f->Reixa->Cells(0, r).trimmed();
    return codis.join(u',');
}

// The first free row of the grid: a line is typed there.
int FilaLliure(TVQTPV* f)
{
    int fila = 0;
    while (fila < f->Reixa->RowCount() && !f->Reixa->Cells(0, fila).trimmed().isEmpty())
        ++fila;
    return fila;
}

// What no message of a till may show: the database client's own words for a lost link.
bool TextDelClient(const QString& parMissatge)
{
    return parMissatge.contains(QLatin1String("Error reading data")) || parMissatge.contains(QLatin1String("Lost connection"))
           || parMissatge.contains(QLatin1String("connection")) || parMissatge.contains(QLatin1String("server"));
}

// Two tills through a restart of their data server (a server of the journey's own, which the
// first till's program stops and starts). The first till holds table 1 with a line parked and is
// back in its lines; the second is refused it. The server restarts. The second till acts first:
// it is asked once whether to connect again, finds the table free (the lock went with the
// server's sessions), adds a line and parks it. Then the first till types a line: it is asked
// once too, takes the table back, finds it changed and says so, showing it as stored; its next
// line is parked with both. No line is lost, no message shows the client's words, and the table
// is never held by both.
void DuesCaixesAmbReinici(const Recorregut& r, bool mysql)
{
    if (!ValorCaixa2("SERVIDOR").isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(r.arrel, ValorCaixa2("MOTOR"), ValorCaixa2("SERVIDOR"),
                                                  ValorCaixa2("USUARI"), ValorCaixa2("CLAU"), ValorCaixa2("CARPETA")));
        ScriptedUser user(QFileInfo(r.fotos).path() + QStringLiteral("/caja2"));
        EntraComAna(user);
        QString refusada, presa;
        user.AtMainWindow([&](TZ72MainF& main) {
            QMdiSubWindow* sub = nullptr;
            TVQTPV* f = RefusaTaula1(user, main, sub, refusada);
            if (!f)
                return;
            EXPECT_EQ(testsupport::LiniaDelPare(), "REINICIAT");
            // The first step after the restart: asked once whether to connect again, Sí; the
            // table number is then taken as typed.
            user.ExpectMessage(QStringLiteral("Si"));
            f->EditNumeroTaula->setFocus();
            f->EditNumeroTaula->selectAll();
            QTest::keyClicks(f->EditNumeroTaula, QStringLiteral("1"));
            PremReturn(f->EditNumeroTaula);
            WaitFor([f] { return f->Reixa->Cells(0, 0) == QLatin1String("A1"); }, 30000);
            user.Picture(sub, QStringLiteral("taken-after-the-restart"));
            if (f->EditNumeroCambreroVenedor->hasFocus()) {
                Tecleja(f->EditNumeroCambreroVenedor, QStringLiteral("3"));
                QTest::keyClick(f->EditPersones, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            const int fila = FilaLliure(f);
            EXPECT_TRUE(f->EscriuCella(0, fila, QStringLiteral("A2")));
            EXPECT_TRUE(f->EscriuCella(5, fila, QStringLiteral("1")));
            f->PosaPosicio(epReixaCodi);
            QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
            QCoreApplication::processEvents();
            presa = CodisReixa(f);
            user.Picture(sub, QStringLiteral("parked-after-the-restart"));
            testsupport::DiuAlPare(QStringLiteral("APARCADA ") + presa);
            sub->close();
            main.close();
        });
        EXPECT_EQ(r.Start(user, 600000), 0);
        EXPECT_EQ(presa, "A1,A2");
        for (const QString& m : user.Messages)
            EXPECT_FALSE(TextDelClient(m.section(QStringLiteral(": "), 1))) << m.toStdString();
        EXPECT_EQ(user.Messages.filter(QStringLiteral("¿Desea volver a conectar")).size(), 1)
            << user.Messages.join(QStringLiteral(" | ")).toStdString();
        r.ExpectClean(user);
        return;
    }
    const bool disponible = mysql ? testsupport::ServidorMariaDBPropi::Disponible()
                                  : testsupport::ServidorFirebirdPropi::Disponible();
    if (!disponible) {
        if (testsupport::UnderCI())
            FAIL() << "no database server binaries";
        GTEST_SKIP() << "no database server binaries";
    }
    // The server's login: SYSDBA of a Firebird server of the journey's own, whose installation
    // both tills name by its folder; a login of a MariaDB server of its own.
    const QString usuari = mysql ? QStringLiteral("quorva") : QStringLiteral("SYSDBA");
    const QString clau = QStringLiteral("clave%1").arg(QCoreApplication::applicationPid());
    std::optional<testsupport::ServidorFirebirdPropi> firebird;
    std::optional<testsupport::ServidorMariaDBPropi> mariadb;
    QTemporaryDir servidor;
    QString adreca, carpeta;
    if (mysql) {
        mariadb.emplace(usuari, clau);
        ASSERT_TRUE(mariadb->Arrenca()) << mariadb->Error().toStdString();
        adreca = mariadb->Adreca();
    } else {
        firebird.emplace(clau);
        ASSERT_TRUE(firebird->Arrenca()) << firebird->Error().toStdString();
        adreca = firebird->Adreca();
        carpeta = QDir::cleanPath(servidor.path());
    }
    const auto reinicia = [&] { return mysql ? mariadb->Reinicia() : firebird->Reinicia(); };
    const QString motor = mysql ? QStringLiteral("mysql") : QStringLiteral("firebird");
    ASSERT_NO_FATAL_FAILURE(EscriuServidorIni(r.arrel, motor, adreca, usuari, clau, carpeta));

    ScriptedUser user(QFileInfo(r.fotos).path() + QStringLiteral("/caja1"));
    AnswerFirstStart(user, kClau);
    QString refusada, aparcada, canviada, final, sortida;
    int codiCaixa2 = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Table 1 taken, a line parked, and back in its lines: held by this till.
        QMdiSubWindow* sub = nullptr;
        TVQTPV* f = ObreTaula1(main, sub);
        if (!f)
            return;
        f->PosaPosicio(epReixaCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        PressKey(f, Qt::Key_Home);
        WaitFor([f] { return EsPosicioReixa(f->Posicio()) && f->TeBloqueig(); });
        user.Picture(sub, QStringLiteral("table-1-held"));

        testsupport::ProcesFill caixa2(testsupport::ProcesFill::TestActual{},
                                       EntornCaixa2(motor, adreca, usuari, clau, carpeta));
        const QString primera = caixa2.Resposta(300000);
        refusada = primera.startsWith(QLatin1String("REFUSADA ")) ? primera.mid(9) : QString();

        // The server goes away and comes back: every session on it, and every lock, goes.
        EXPECT_TRUE(reinicia()) << (mysql ? mariadb->Error() : firebird->Error()).toStdString();
        caixa2.Envia(QStringLiteral("REINICIAT"));
        const QString segona = caixa2.Resposta(300000);
        aparcada = segona.startsWith(QLatin1String("APARCADA ")) ? segona.mid(9) : QString();

        // This till's next line meets the closed connection: asked once, Sí; the table is taken
        // back, found changed and shown as stored, and the line typed is not stored over it.
        user.ExpectMessage(QStringLiteral("Si"));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        if (!f->window()->isActiveWindow()) {
            f->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f->window()));
        }
        QWidget* editor = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClicks(editor, QStringLiteral("A1"));
        PremReturn(editor);
        WaitFor([f] { return CodisReixa(f) == QLatin1String("A1,A2") && f->Posicio() == epBotons; }, 30000);
        canviada = CodisReixa(f);
        user.Picture(sub, QStringLiteral("changed-by-the-other-till"));
        // Shown as stored, the table is this till's: the line goes in after the other till's one.
        const int fila = FilaLliure(f);
        EXPECT_TRUE(f->EscriuCella(0, fila, QStringLiteral("A1")));
        EXPECT_TRUE(f->EscriuCella(5, fila, QStringLiteral("1")));
        f->PosaPosicio(epReixaCodi);
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        user.Picture(sub, QStringLiteral("parked-with-both-tills-lines"));
        {
            dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                         QStringLiteral("SELECT L.V_CODIGO FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP "
                                        "WHERE V.V_MESA=1 ORDER BY L.V_LINEA"));
            QStringList codis;
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    codis << q.Value(0).toString().trimmed();
            final = codis.join(u',');
        }
        if (!caixa2.EsperaFi(300000))
            caixa2.Mata();
        codiCaixa2 = caixa2.Estat() == QProcess::NormalExit ? caixa2.Codi() : -1;
        sortida = caixa2.Sortida();
        sub->close();
        main.close();
    });
    EXPECT_EQ(r.Start(user, 900000), 0);
    EXPECT_TRUE(refusada.endsWith(kMissatgeOcupada)) << refusada.toStdString() << sortida.toStdString();
    EXPECT_EQ(aparcada, "A1,A2") << sortida.toStdString();
    EXPECT_EQ(codiCaixa2, 0) << sortida.toStdString();
    EXPECT_EQ(canviada, "A1,A2");
    EXPECT_EQ(final, "A1,A2,A1");
    EXPECT_EQ(user.Messages.filter(QStringLiteral("¿Desea volver a conectar")).size(), 1)
        << user.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(user.Messages.filter(QStringLiteral("La mesa 1 se ha modificado en otro terminal")).size(), 1)
        << user.Messages.join(QStringLiteral(" | ")).toStdString();
    for (const QString& m : user.Messages)
        EXPECT_FALSE(TextDelClient(m.section(QStringLiteral(": "), 1))) << m.toStdString();
    r.ExpectClean(user);
}

Recorregut DelJourney(const QString& arrel, const QString& fotos, std::function<int(ScriptedUser&, int)> start,
                      std::function<void(const ScriptedUser&)> net)
{
    return {arrel, fotos, std::move(start), std::move(net)};
}

TEST_F(Journey, TwoTillsOnTheFirebirdServerTakeATableInTurn)
{
    DuesCaixes(DelJourney(root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                          [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }),
               false);
}

TEST_F(Journey, TwoTillsOnTheMariaDBServerTakeATableInTurn)
{
    DuesCaixes(DelJourney(root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                          [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }),
               true);
}

TEST_F(Journey, TwoTillsOnTheFirebirdServerGoThroughARestartOfTheServer)
{
    DuesCaixesAmbReinici(DelJourney(root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                                    [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }),
                         false);
}

TEST_F(Journey, TwoTillsOnTheMariaDBServerGoThroughARestartOfTheServer)
{
    DuesCaixesAmbReinici(DelJourney(root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                                    [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }),
                         true);
}

}  // namespace
