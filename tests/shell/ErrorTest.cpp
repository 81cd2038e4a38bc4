/*
 * Drives failures through the program's error handling and checks the log, the error window and
 * the state left behind. Failures the process can survive run here: NotificaProtegit,
 * MostraFinestraError or GestionaExcepcio is called while a timer-driven responder waits to press
 * a button of the modal window. Failures that end the process run in a child started from this
 * same executable on a QUORVA_FILL body; parent and child meet in the install root, whose path
 * travels in ARREL. The tests on a company connection check that a closed connection leads to the
 * reconnect question and not to the window. HooksSessio() and OnAfegeixEsdeveniment outlive a
 * single test, so a test that sets them also clears them.
 */
#include "EmpresaProva.h"
#include "ProcesFill.h"
#include "TestSupport.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

// A file that can't be opened gives an empty array, just like an empty file, so callers prove that
// the file exists through the content they expect in it.
QByteArray LlegeixFitxer(const QString& nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text is what the parent process looks for in the log after "Excepción no tratada: ".
[[noreturn]] void LlancaSenseCapturar()
{
    throw std::runtime_error("la caja no cuadra");
}

// Runs one of the child bodies below in a new process of this executable on an install root,
// to its end.
std::unique_ptr<testsupport::ProcesFill> ExecutaFill(const QString& cos, const QString& arrel)
{
    // The child starts from a copy of this process's environment and changes just the Qt platform,
    // so it can create windows on a machine without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto p = std::make_unique<testsupport::ProcesFill>(cos, QMap<QString, QString>{{QStringLiteral("ARREL"), arrel}}, env);
    // EXPECT and not ASSERT, because a fatal assertion expands to a plain return and this function
    // returns a value. After a timeout the caller still gets the object and its own checks go on.
    EXPECT_TRUE(p->EsperaFi(120000)) << "the child process did not end";
    return p;
}

// The product's identity and a user on a temporary install root.
class Error : public ::testing::Test {
protected:
    // The user code and name set here are the ones the log entries must show, as in "Usuario: X -
    // Núria Peña".
    void SetUp() override
    {
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
        glob->ThreadPrincipal->SetLUsuari(QStringLiteral("X"));
        glob->ThreadPrincipal->SetNomUsuari(QStringLiteral("Núria Peña"));
    }
    QString Registre() const { return QString::fromUtf8(LlegeixFitxer(root.file(QStringLiteral("VQTEAN.TXT")))); }

    // Declared before glob, so it is built first and destroyed last: the global state lives wholly
    // within the life of its install root.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

// A child process of the test: the global state of the product on the parent's install root.
class Fill {
public:
    // Both members are built before the body runs, so glob exists already when the install root is
    // set; the root is in place for the two calls that fill it. No user is set here: the crash
    // bodies set "X" by hand and ErrorCancela logs in.
    Fill() : fArrel(testsupport::ValorFill(QStringLiteral("ARREL")))
    {
        SetInstallRoot(fArrel);
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
    }
    QString fArrel;
    tZ72GLOBInstancia glob;
};

// An object whose event handler fails.
class ObjecteQueFalla : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Events of other types keep their normal handling, so the failure comes exactly when a
        // test sends QEvent::User.
        if (e->type() == QEvent::User)
            throw Exception(QStringLiteral("Importe no válido en la línea 3"));
        return QObject::event(e);
    }
};

// Answers the error window when it shows, with a button, and keeps its report.
class RespostaFinestraError {
public:
    // Has to be built before the call that opens the window: that call blocks in the window's own
    // event loop, and the timer ticks inside that loop. The argument is the object name of the
    // button to press and must match one in the window, since findChild gives null for an unknown
    // name.
    explicit RespostaFinestraError(const QString& boto)
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this, boto] {
            // The cast gives null both when no modal window is active and when it is of another
            // class. The tick then does nothing and the next one, 10 ms later, looks again.
            auto* f = qobject_cast<TZ72FinestraError*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible())
                return;
            // Count, title and report are taken before the click, because the click can close the
            // window or, with BotoCancelar, end the process.
            ++Mostrades;
            Titol = f->windowTitle();
            Informe = f->MemoDetallat->toPlainText();
            f->findChild<QPushButton*>(boto)->click();
        });
        fTimer.start();
    }
    int Mostrades = 0;
    QString Titol;
    QString Informe;

private:
    // Declared last, so it is destroyed first and no tick can reach the strings after they are
    // gone.
    QTimer fTimer;
};

}  // namespace

TEST_F(Error, EventEntriesGoToTheLogOfTheirProductCode)
{
    // Types 0 and 36 are expected to be dropped without even creating the log file.
    GravaRegistreEsdeveniments(0, {QStringLiteral("nada")});
    GravaRegistreEsdeveniments(36, {QStringLiteral("nada")});
    EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("VQTEAN.TXT"))));

    // A blank or empty code selects VQTEAN.TXT, while "KD" selects KDTEAN.TXT: the code takes the
    // place of the first two letters of the name.
    struct Cas {
        int tipus;
        QString codi;
        QString fitxer;
        QString capcalera;
    } casos[] = {
        {1, QStringLiteral("   "), QStringLiteral("VQTEAN.TXT"), QStringLiteral("###DUPLICADO DATOS: ")},
        {14, QString(), QStringLiteral("VQTEAN.TXT"),
         QStringLiteral("###RECUPERACIÓN COPIA SEGURIDAD IMÁGENES y ANEXOS COMPARTIDOS: ")},
        {33, QStringLiteral("KD"), QStringLiteral("KDTEAN.TXT"), QStringLiteral("###CAMBIO NÚMERO EMPRESA: ")},
    };
    for (const Cas& c : casos) {
        // Two of the cases write to VQTEAN.TXT. Removing it first leaves a single entry, so the
        // start and the end of the text belong to the same entry.
        QFile::remove(root.file(c.fitxer));
        GravaRegistreEsdeveniments(c.tipus, {QStringLiteral("Empresa: 0007"), QStringLiteral("Ejercicio: 2026")}, c.codi);
        const QString text = QString::fromUtf8(LlegeixFitxer(root.file(c.fitxer)));
        const QString data = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
        // The start is checked up to the " - " after the date and the end from the user line on;
        // what lies between them is not compared.
        EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n\r\n\r\n") + c.capcalera + data + QStringLiteral(" - ")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nUsuario: X - Núria Peña\r\nEmpresa: 0007\r\nEjercicio: 2026\r\n")))
            << text.toStdString();
    }
    EXPECT_EQ(CapcaleraEsdeveniment(34), "###BORRADO EMPRESA: ");
    EXPECT_TRUE(CapcaleraEsdeveniment(0).isEmpty());
}

TEST_F(Error, EventLogIsTheOwnersAloneAndKeepsTheLastTwoWhenFull)
{
    const QString fitxer = root.file(QStringLiteral("VQTEAN.TXT"));
    GravaRegistreEsdeveniments(1, {QStringLiteral("primera")});
    // Qt reports the owner's bits and the current user's bits separately. With both masked off, a
    // bit that is left over would mean access for the group or for others.
    EXPECT_EQ(QFileInfo(fitxer).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                   | QFile::WriteUser),
              QFileDevice::Permissions());
    // A log left readable by others is closed to them at the next entry.
    ASSERT_TRUE(QFile::setPermissions(fitxer, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // The append has to tighten the permissions of a file that exists already, not just set them
    // on creation.
    GravaRegistreEsdeveniments(1, {QStringLiteral("segunda")});
    EXPECT_FALSE(QFileInfo(fitxer).permissions() & QFile::ReadOther);

    // Full: the log becomes ".1" and a new one starts; the next full one replaces ".1".
    const QString gran(int(MidaMaximaRegistreEsdeveniments / 2), u'x');
    for (const char* marca : {"A", "B", "C"})
        ASSERT_TRUE(AfegeixRegistreEsdeveniments(fitxer, {QString::fromLatin1(marca) + gran}));
    EXPECT_LE(QFileInfo(fitxer).size(), MidaMaximaRegistreEsdeveniments);
    EXPECT_TRUE(LlegeixFitxer(fitxer).startsWith("C"));
    const QByteArray anterior = LlegeixFitxer(fitxer + QStringLiteral(".1"));
    EXPECT_TRUE(anterior.startsWith("B")) << anterior.left(20).toStdString();
    EXPECT_FALSE(QFile::exists(fitxer + QStringLiteral(".2")));
}

TEST_F(Error, CompanyDeletionEntryIsUtf8)
{
    // This call is expected to set the hook OnAfegeixEsdeveniment, which the assertion checks
    // before the hook is used.
    InstallaGestorsFallades();
    ASSERT_TRUE(OnAfegeixEsdeveniment);
    OnAfegeixEsdeveniment(TipusEsdevenimentEsborratEmpresa, QString::fromLatin1(TitolEsdevenimentEsborratEmpresa),
                          {QStringLiteral("Empresa: 0003 Cafetería El Peñón"), QStringLiteral("Ejercicio: 2026")});
    const QByteArray bytes = LlegeixFitxer(root.file(QStringLiteral("VQTEAN.TXT")));
    // The literal is split after \xAD because a hex escape takes in every hex digit that follows:
    // the "a" of "Cafetería" would otherwise become part of the escape.
    EXPECT_TRUE(bytes.contains(QByteArray("Cafeter\xC3\xAD""a El Pe\xC3\xB1\xC3\xB3n")));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("###BORRADO EMPRESA: ")));
    // Two entries are two whole appends.
    OnAfegeixEsdeveniment(TipusEsdevenimentEsborratEmpresa, QString(), {QStringLiteral("Empresa: 0004 Añil")});
    // The second entry was given an empty title, yet the heading must be counted twice, so it
    // can't depend on the title passed in.
    const QString text = Registre();
    EXPECT_EQ(text.count(QStringLiteral("###BORRADO EMPRESA: ")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Empresa: 0004 Añil\r\n")));
    // The hook is global and would otherwise stay set for the tests that run later in this
    // process.
    OnAfegeixEsdeveniment = nullptr;
}

TEST_F(Error, CallStackKeepsOnlyTheProgramsOwnFrames)
{
    // Three of the eight frames survive: the second, the fifth and the seventh. The error window's
    // own frame, the two library frames, the frame with an offset but no symbol and the bare
    // address are dropped. A kept name loses its parameters and gets "." for "::", so
    // _ZN8tZ72GLOB11ObraEmpresaERK7QStringS2_bb+0x1c becomes tZ72GLOB.ObraEmpresa(+0x1c), and an
    // anonymous namespace becomes {anon}.
    const QStringList simbols{
        QStringLiteral("/opt/quorva/quorva(_ZN17TZ72FinestraError16GestionaExcepcioEP7QObjectRKSt9exception+0x5) [0x1]"),
        QStringLiteral("/opt/quorva/quorva(_ZN8tZ72GLOB11ObraEmpresaERK7QStringS2_bb+0x1c) [0x2]"),
        QStringLiteral("/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x10) [0x3]"),
        QStringLiteral("/opt/quorva/quorva(+0x1234) [0x4]"),
        QStringLiteral("/opt/quorva/quorva(_Z15DefineixAccesKDR14tZ72DretsAcces+0x8) [0x5]"),
        QStringLiteral("/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x80) [0x6]"),
        QStringLiteral("/opt/quorva/quorva(_ZN12_GLOBAL__N_111LlegeixVQDbEv+0x2) [0x7]"),
        QStringLiteral("[0x8]"),
    };
    EXPECT_EQ(FormataPilaCridades(simbols).join(u'\n').toStdString(),
              "quorva, tZ72GLOB.ObraEmpresa(+0x1c)\n"
              "quorva, DefineixAccesKD(+0x8)\n"
              "quorva, {anon}.LlegeixVQDb(+0x2)");
    // The whole stack of this very call is read and demangled.
    EXPECT_FALSE(PilaCridadesCompleta().isEmpty());
}

TEST_F(Error, ExceptionInAnEventHandlerShowsTheWindowAndIsLogged)
{
    ObjecteQueFalla objecte;
    RespostaFinestraError resposta(QStringLiteral("BotoReintentar"));
    QEvent e(QEvent::User);
    // NotificaProtegit gets the delivery as a callable, so the exception travels out of event()
    // through notify() and is caught around it. The call comes back with false once the window has
    // been answered.
    const bool tractat = NotificaProtegit(&objecte, &e, [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); });
    EXPECT_FALSE(tractat);
    EXPECT_EQ(resposta.Mostrades, 1);
    EXPECT_EQ(resposta.Titol, " Error en QUORVA");
    const QStringList informe = resposta.Informe.split(u'\n');
    ASSERT_GE(informe.size(), 8);
    EXPECT_TRUE(informe[0].startsWith(QStringLiteral("QUORVA "))) << informe[0].toStdString();
    EXPECT_TRUE(informe[2].endsWith(QStringLiteral("X")));
    EXPECT_TRUE(informe[6].isEmpty());
    EXPECT_EQ(informe[7], "Importe no válido en la línea 3");

    // The window's report is split on "\n", while the log uses "\r\n" and sets two line breaks
    // before the entry.
    const QString registre = Registre();
    EXPECT_TRUE(registre.startsWith(QStringLiteral("\r\n\r\nX QUORVA del ") + glob->DataCompilacioPrograma
                                    + QStringLiteral("  Empresa Número : ")))
        << registre.toStdString();
    EXPECT_TRUE(registre.contains(QStringLiteral("  Fecha/Hora del error : ")
                                  + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"))));
    EXPECT_TRUE(registre.contains(QStringLiteral("\r\n Sistema     : ")));
    EXPECT_TRUE(registre.contains(QStringLiteral("\r\n\r\nImporte no válido en la línea 3\r\n")));
}

TEST_F(Error, FlagFileKeepsTheWindowAwayButTheErrorIsLogged)
{
    // The file is created and closed without content: its presence alone must hold the window
    // back.
    QFile flag(root.file(QStringLiteral("Z72NE.TXT")));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    RespostaFinestraError resposta(QStringLiteral("BotoReintentar"));
    ObjecteQueFalla objecte;
    QEvent e(QEvent::User);
    NotificaProtegit(&objecte, &e, [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); });
    // With the flag present the call returns mrCancel and the test goes on, unlike a press of
    // Cancel in the window, which ends the program as ErrorCancela shows.
    EXPECT_EQ(MostraFinestraError(QStringLiteral("Segundo fallo"), {}), mrCancel);
    // Gives pending events a turn, the responder's timer among them, before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(resposta.Mostrades, 0);
    const QString registre = Registre();
    EXPECT_TRUE(registre.contains(QStringLiteral("Importe no válido en la línea 3\r\n")));
    EXPECT_TRUE(registre.contains(QStringLiteral("Segundo fallo\r\n")));
}

TEST_F(Error, ReportPrintsOnAPage)
{
    TZ72FinestraError finestra;
    // The window is never shown in this test, so its set-up step is called by hand and its report
    // and memo are filled directly.
    finestra.ExecutaFormCreate();
    EXPECT_EQ(finestra.Titol->text(), "Error de Ejecución");
    finestra.Informe = RecullInformeError(QStringLiteral("División por cero"), {QStringLiteral("quorva, tZ72GLOB.X(+0x1)")});
    finestra.MemoDetallat->setPlainText(LiniesInformeError(finestra.Informe).join(u'\n'));
    const QString pdf = root.file(QStringLiteral("informe.pdf"));
    {
        // The inner block destroys the writer before the file is read back, so the PDF is finished
        // and closed by then.
        QPdfWriter escriptor(pdf);
        finestra.ImprimeInforme(escriptor);
    }
    const QByteArray bytes = LlegeixFitxer(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);
}

TEST_F(Error, TheWindowAndTheControlFillTheirOwnMarkers)
{
    tZ72InformeError i;
    i.FinestraActiva = QStringLiteral("Cobros %s");  // a name that holds a marker is not filled again
    i.ControlActiu = QStringLiteral("EImporte");
    // The line has one marker for the window and one for the control. Filling them one after the
    // other over the whole text would put EImporte into the window's name and give "Ventana:
    // Cobros EImporte   Control: %s".
    EXPECT_EQ(LiniesInformeError(i).value(4), QStringLiteral("Ventana: Cobros %s   Control: EImporte"));
}

TEST_F(Error, CrashInAChildProcessIsLoggedWithItsBacktrace)
{
    for (const QString& test : {QStringLiteral("ErrorCrash"), QStringLiteral("ErrorExcepcioSenseCapturar")}) {
        // Each child must find no log, because the checks below read the entry from the first line
        // of the file.
        QFile::remove(root.file(QStringLiteral("VQTEAN.TXT")));
        const auto p = ExecutaFill(test, root.path());
        // CrashExit means that the child died from a signal. The handler therefore has to write
        // its entry and still let the process crash, not turn the failure into an ordinary exit.
        EXPECT_EQ(p->Estat(), QProcess::CrashExit) << test.toStdString() << p->Sortida().toStdString();
        const QStringList linies = Registre().split(QStringLiteral("\r\n"));
        // Nine lines cover the header up to the message at index 7 and at least one line of
        // backtrace from index 8.
        ASSERT_GE(linies.size(), 9) << Registre().toStdString();
        EXPECT_TRUE(linies[0].isEmpty() && linies[1].isEmpty());
        EXPECT_TRUE(linies[2].startsWith(QStringLiteral("X QUORVA del ") + glob->DataCompilacioPrograma
                                         + QStringLiteral("  Empresa Número : ")))
            << linies[2].toStdString();
        EXPECT_TRUE(linies[2].contains(QStringLiteral("  Fecha/Hora del error : ")));
        EXPECT_TRUE(linies[3].startsWith(QStringLiteral(" Ventana     : ")));
        EXPECT_TRUE(linies[5].startsWith(QStringLiteral(" Sistema     : ")));
        if (test == QLatin1String("ErrorCrash"))
            EXPECT_EQ(linies[7], "Fallo grave del programa: señal SIGSEGV (11)");
        else
            EXPECT_EQ(linies[7], "Excepción no tratada: la caja no cuadra");
        // The frames follow: the test executable's own among them.
        const QString pila = linies.mid(8).join(u'\n');
        EXPECT_TRUE(pila.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()))
            << pila.toStdString();
    }
}

TEST_F(Error, CancelClosesTheDatabasesAndFreesTheUserBeforeEnding)
{
    {
        const auto p = ExecutaFill(QStringLiteral("ErrorCancela"), root.path());
        EXPECT_EQ(p->Estat(), QProcess::NormalExit);
        // Code 1 must come from Cancel itself: the child body uses 3, 4, 5 and 6 for its own
        // failures, so another number tells which step went wrong.
        EXPECT_EQ(p->Codi(), 1) << p->Sortida().toStdString();
    }
    EXPECT_TRUE(Registre().contains(QStringLiteral("Cierre de caja interrumpido\r\n")));
    // The user's active mark was cleared by the child and the lock is free.
    tZ72DadesDeThread& principal = *glob->ThreadPrincipal;
    // The parent opens the common database itself once the child has ended, so it reads what the
    // child really stored.
    ASSERT_TRUE(principal.ObraBDComu());
    // Starts as a value that is neither null nor blank, so the check below can't pass unless the
    // column was really read.
    QVariant actiu = QStringLiteral("?");
    {
        dal::Query q(principal.ConnexioComu(), QStringLiteral("SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO = 'X'"));
        ASSERT_TRUE(q.Open());
        ASSERT_FALSE(q.Eof());
        actiu = q.Value(0);
    }
    principal.ConnexioComu().Commit();
    // A null and a column of spaces both count as not active.
    EXPECT_TRUE(actiu.isNull() || actiu.toString().trimmed().isEmpty()) << actiu.toString().toStdString();
    // Taking the same user's lock from another process works only if the child no longer holds it.
    EXPECT_TRUE(glob->LockUsuariPerThreadPrincipal->Get_Lock(DonaIdBloqueigUsuari(QStringLiteral("X")),
                                                            tZ72BD_ComuPrograma, QString(QChar(1))));
    // The lock and the database are given up before the fixture destroys glob and then the
    // temporary root.
    glob->LockUsuariPerThreadPrincipal->Release_Lock();
    principal.TancaBDComu();
}

// ---- Child bodies (run by the tests above in a process of their own) ----

QUORVA_FILL(ErrorCrash)
{
    Fill fill;
    fill.glob->ThreadPrincipal->SetLUsuari(QStringLiteral("X"));
    // The handlers have to be in place before the signal, and the user before both, since the
    // parent expects the log line to begin with "X QUORVA del ".
    InstallaGestorsFallades();
    // raise() delivers a real SIGSEGV without relying on a bad memory access, whose effect the
    // language leaves undefined.
    std::raise(SIGSEGV);
}

QUORVA_FILL(ErrorExcepcioSenseCapturar)
{
    Fill fill;
    fill.glob->ThreadPrincipal->SetLUsuari(QStringLiteral("X"));
    InstallaGestorsFallades();
    // An exception leaving a noexcept routine ends in std::terminate.
    auto falla = []() noexcept { LlancaSenseCapturar(); };
    falla();
}

QUORVA_FILL(ErrorCancela)
{
    Fill fill;
    tZ72DadesDeThread& principal = *fill.glob->ThreadPrincipal;
    // Starts the session from default hooks, so no reconnect question or other callback set
    // earlier takes part.
    HooksSessio() = tZ72HooksSessio();
    // The order matters: the database is opened, a password is stored for X, and the login uses
    // that same password. The first step that fails stops the rest, and _Exit ends the child at
    // once without running destructors, so the code reaches the parent unchanged.
    if (!principal.ObraBDComu() || !GravaClauUsuari(QStringLiteral("X"), QStringLiteral("pw"))
        || ActivaUsuari(QStringLiteral("X"), QStringLiteral("pw"), false) != ra_Activat)
        std::_Exit(3);
    // Logged in: the row is marked and the lock held.
    {
        dal::Query q(principal.ConnexioComu(), QStringLiteral("SELECT U_A_ACTIVO FROM USUARIOS WHERE U_CODIGO = 'X'"));
        // Without this check the parent could find a blank mark that had never been set and take
        // it for one that was cleared.
        if (!q.Open() || q.Eof() || q.Value(0).toString().trimmed().isEmpty())
            std::_Exit(4);
    }
    // Ends the transaction of the read before the cancel path works on the same database.
    principal.ConnexioComu().Commit();
    if (fill.glob->LockUsuariPerThreadPrincipal->LockedID() != QLatin1String("USU=X"))
        std::_Exit(5);
    RespostaFinestraError resposta(QStringLiteral("BotoCancelar"));
    // Blocks until the responder presses BotoCancelar, which is expected to end the process from
    // inside this call.
    MostraFinestraError(QStringLiteral("Cierre de caja interrumpido"), {});
    std::_Exit(6);  // not reached: Cancel ends the program
}

namespace {

// The company open on each engine, for the session's closed-connection path.
class ConnexioTancada : public empresaprova::EmpresaProva {
protected:
    // The test's callback holds references to local variables that are gone by now, so it is
    // dropped before the base class touches the connection. Being in TearDown, this also happens
    // when a fatal assertion leaves the test early.
    void TearDown() override
    {
        HooksSessio().PreguntaReconnecta = nullptr;
        EmpresaProva::TearDown();
    }
};

}  // namespace

EMPRESA_PROVA_MOTORS(ConnexioTancada);

// A lost company connection that the person chose not to open again: every later failure on it
// says that the connection is closed and offers to connect again, never the error window; once the
// person accepts, the connection is open again and works.
TEST_P(ConnexioTancada, CadaUsDiuQueEstaTancadaIOfereixTornarAConnectarSenseFinestraDError)
{
    // A second connection with the same parameters, from which the company's session is ended as
    // the server would end it.
    dal::Connection vigia;
    vigia.Params() = Empresa().Params();
    ASSERT_TRUE(vigia.Open()) << vigia.LastError().message.toStdString();
    empresaprova::AcabaSessio(vigia, Empresa());
    // A fatal assertion inside a helper returns from the helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    {
        // The first use after the session was ended finds the loss out. The question isn't set up
        // yet, so this failure doesn't enter the count.
        dal::Query q(Empresa(), QStringLiteral("SELECT COUNT(*) FROM KDCLI"));
        EXPECT_FALSE(q.Open());
    }
    QStringList preguntes;
    bool accepta = false;
    // Captured by reference: switching accepta to true further down changes the answer without
    // setting the callback again.
    HooksSessio().PreguntaReconnecta = [&](const QString& text) {
        preguntes << text;
        return accepta;
    };
    // Here the responder is a detector. Should the window open by mistake, it is answered and
    // counted, so the test fails instead of hanging.
    RespostaFinestraError finestra(QStringLiteral("BotoReintentar"));
    for (int i = 0; i < 2; ++i) {
        // The same use again, after "No" each time.
        dal::Query q(Empresa(), QStringLiteral("SELECT COUNT(*) FROM KDCLI"));
        EXPECT_FALSE(q.Open());
        TZ72FinestraError::GestionaExcepcio(nullptr, q.LastError().message);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(finestra.Mostrades, 0);
    // Two refused attempts give two questions: a "No" must not silence the next one.
    ASSERT_EQ(preguntes.size(), 2);
    for (const QString& p : preguntes)
        EXPECT_TRUE(p.contains(QStringLiteral("La conexión con el servidor de datos está cerrada"))) << p.toStdString();

    accepta = true;
    // The text has nothing to do with a connection, yet the question must still come: the closed
    // state of the connection decides, not the message.
    TZ72FinestraError::GestionaExcepcio(nullptr, QStringLiteral("otra vez"));
    EXPECT_EQ(preguntes.size(), 3);
    EXPECT_TRUE(Empresa().Connected());
    dal::Query q(Empresa(), QStringLiteral("SELECT COUNT(*) FROM KDCLI"));
    EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
    EXPECT_FALSE(ConnexioSessioTancada());
    EXPECT_EQ(finestra.Mostrades, 0);
}

namespace {

// A key of a window whose step writes one row on the company connection. Each try can first end
// the session as the server would (ends), or write and commit a row of its own first (commits).
class TeclaQueDesa : public QPushButton {
public:
    // Takes a function and not a reference, so every step asks for the company connection again.
    // The size matters too: a click at (5, 5) must fall inside the button, or Qt emits no clicked
    // signal.
    explicit TeclaQueDesa(std::function<dal::Connection&()> parEmpresa) : fEmpresa(std::move(parEmpresa))
    {
        resize(100, 30);
        connect(this, &QPushButton::clicked, this, [this] { Pas(); });
    }
    // Per try (1, 2, ...): how its connection goes before the statement.
    enum class Abans { Res, ConnexioTancada, ConfirmaIPerd };
    QList<Abans> Tries;
    int Intents = 0;

protected:
    // Any key runs the step directly and skips QPushButton's own handling, so a key press can't
    // also produce a click.
    void keyPressEvent(QKeyEvent*) override { Pas(); }

private:
    void Pas()
    {
        // Reads the entry at the old count and then raises it, so from here on Intents is the
        // number of this try counted from 1. A try beyond the list counts as Res.
        const Abans abans = Tries.value(Intents++, Abans::Res);
        dal::Connection& c = fEmpresa();
        // Row 0 is stored before the connection is closed, which makes the try a step that is
        // partly done. Repeating it would store that part a second time.
        if (abans == Abans::ConfirmaIPerd && !c.ExecSQL(QStringLiteral("INSERT INTO PROVA_TECLA (N) VALUES (0)")))
            throw Exception(c.LastError().message);
        // Lost again on this side (the client closes it): no write of this thread on the way.
        if (abans != Abans::Res)
            c.Close();
        // The row carries the number of its try, so the table tells which one got through: a first
        // try that fails and a repeat that works leave the single row 2. A failure is thrown out
        // of the event handler for NotificaProtegit to catch.
        if (!c.ExecSQL(QStringLiteral("INSERT INTO PROVA_TECLA (N) VALUES (:N)"), {{QStringLiteral("N"), Intents}}))
            throw Exception(c.LastError().message);
    }
    std::function<dal::Connection&()> fEmpresa;
};

}  // namespace

// A key or a click whose step failed on a connection the server ended is given again once the
// person answers Sí: the step runs once more and its row is stored once. A repeat that fails again
// is not repeated (the person is asked again), and a step that had committed part of its work
// before the connection went is never repeated.
TEST_P(ConnexioTancada, ReconnectingRepeatsTheKeyOrClickWhoseStepFailed)
{
    Executa(QStringLiteral("CREATE TABLE PROVA_TECLA (N INTEGER)"));
    struct Cas {
        const char* nom;
        bool clic;
        bool acabada;  // the server ends the session before the first try
        QList<TeclaQueDesa::Abans> tries;
        int intents;
        int preguntes;
        QList<int> files;  // N of the rows stored, in order
    };
    using A = TeclaQueDesa::Abans;
    // In the third case try 1 fails on the ended session, "Sí" reconnects, and try 2 closes the
    // connection and fails: two questions, no third try and no row. In the fourth the session is
    // alive at first; try 1 stores row 0, loses the connection and fails on its second insert, so
    // there is one question, no repeat and row 0 alone.
    const Cas casos[] = {
        {"key repeated once", false, true, {A::Res, A::Res}, 2, 1, {2}},
        {"click repeated once", true, true, {A::Res, A::Res}, 2, 1, {2}},
        {"a repeat that fails again", false, true, {A::Res, A::ConnexioTancada}, 2, 2, {}},
        {"a step that committed a part", false, false, {A::ConfirmaIPerd}, 1, 1, {0}},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        // The cases share one table, so rows of the case before would spoil the comparison.
        Executa(QStringLiteral("DELETE FROM PROVA_TECLA"));
        TeclaQueDesa tecla([this]() -> dal::Connection& { return Empresa(); });
        tecla.Tries = cas.tries;
        dal::Connection vigia;
        vigia.Params() = Empresa().Params();
        ASSERT_TRUE(vigia.Open()) << vigia.LastError().message.toStdString();
        if (cas.acabada) {
            ASSERT_NO_FATAL_FAILURE(empresaprova::AcabaSessio(vigia, Empresa()));
        }
        int preguntes = 0;
        HooksSessio().PreguntaReconnecta = [&](const QString& text) {
            ++preguntes;
            EXPECT_TRUE(text.contains(QStringLiteral("La conexión con el servidor de datos está cerrada"))) << text.toStdString();
            return true;
        };
        RespostaFinestraError finestra(QStringLiteral("BotoReintentar"));
        const auto lliura = [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); };
        if (cas.clic) {
            const QPointF p(5, 5);
            // The button emits clicked on the release, so the step fails while the second event is
            // delivered. That release given again on its own would find the button up and emit
            // nothing, so repeating a click takes more than repeating the last event.
            QMouseEvent prem(QEvent::MouseButtonPress, p, tecla.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent deixa(QEvent::MouseButtonRelease, p, tecla.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            NotificaProtegit(&tecla, &prem, lliura);
            NotificaProtegit(&tecla, &deixa, lliura);
        } else {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            NotificaProtegit(&tecla, &k, lliura);
        }
        // Cleared within the loop because the callback refers to this round's preguntes.
        HooksSessio().PreguntaReconnecta = nullptr;
        EXPECT_EQ(tecla.Intents, cas.intents);
        EXPECT_EQ(preguntes, cas.preguntes);
        EXPECT_EQ(finestra.Mostrades, 0);
        // Every case answers "Sí" to each question, so the connection must be open at the end even
        // where the step wasn't repeated.
        ASSERT_TRUE(Empresa().Connected());
        QList<int> files;
        // The order makes the comparison exact: a step run once too often would show up as an
        // extra row.
        dal::Query q(Empresa(), QStringLiteral("SELECT N FROM PROVA_TECLA ORDER BY N"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            files << q.Value(0).toInt();
        q.Close();
        EXPECT_EQ(files, cas.files);
    }
}
