// Macros in the common table MACROS on every engine: recording a key macro through the keys
// the user presses, storing, reading back and replaying it into a fresh edit; names and users
// with quotes; insert or update decided in one transaction; storage failures reported.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Base.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Defs.Macros.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

using testsupport::Espera;
using testsupport::ActivaFinestra;

// The two server values make SetUp look up an address, user and password. Only MySQL also changes
// context.Engine, so FirebirdServidor differs from the embedded run by its IPServidor alone.
enum class Motor { FirebirdIncrustat, FirebirdServidor, MySQL };

// Gives each parameter the suffix of its test name. GoogleTest wants these suffixes unique and
// made of letters, digits or underscores. A value added to Motor needs its own case here, since
// the default would name it MySQL a second time.
std::string NomMotor(const ::testing::TestParamInfo<Motor>& info)
{
    switch (info.param) {
    case Motor::FirebirdIncrustat: return "FirebirdEmbedded";
    case Motor::FirebirdServidor: return "FirebirdServer";
    default: return "MySQL";
    }
}

// A shown, active window holding one line edit with the focus.
struct FinestraEdit {
    // Owns the edit too, as its Qt parent. It must stay declared before Edit, whose initialiser
    // already uses the window.
    std::unique_ptr<QWidget> Finestra = std::make_unique<QWidget>();
    QLineEdit* Edit = new QLineEdit(Finestra.get());
    FinestraEdit()
    {
        auto* l = new QVBoxLayout(Finestra.get());
        l->addWidget(Edit);
        // The window is activated before the focus is set, because QApplication::focusWidget() is
        // what Envia sends to and it is null without an active window. EXPECT is used since ASSERT
        // cannot return from a constructor.
        EXPECT_TRUE(ActivaFinestra(Finestra.get()));
        Edit->setFocus();
    }
};

// One key event to the focused widget, as the window system delivers it.
void Envia(QEvent::Type tipus, int key, Qt::KeyboardModifiers mods, const QString& text = QString())
{
    // The target is looked up for every event, so keys follow the focus when a test moves it. With
    // no focused widget the ASSERT leaves only this function; the test goes on, marked as failed.
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent k(tipus, key, mods, text);
    QCoreApplication::sendEvent(w, &k);
}
// Two events, not one: tests that count events or expect some to be ignored depend on this.
void Clica(int key, Qt::KeyboardModifiers mods, const QString& text = QString())
{
    Envia(QEvent::KeyPress, key, mods, text);
    Envia(QEvent::KeyRelease, key, mods, text);
}
// Ctrl and Alt held, then F5 pressed and released.
void CtrlAltF5()
{
    // Both modifiers are still down on return. A test that goes on typing has to send their
    // releases itself.
    Envia(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Envia(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    Clica(Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
}

// A temporary install root, the global state whose main context has the common database open
// on the test's engine with user "X", and the macro keys installed.
class MacroBD : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override
    {
        // Engine and address are settled before the database is opened below. The embedded engine
        // skips this block and keeps the context's own values.
        if (GetParam() != Motor::FirebirdIncrustat) {
            const bool mysql = GetParam() == Motor::MySQL;
            const QString variable = mysql ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
            const QString host = testsupport::TestServer(variable);
            if (host.isEmpty()) {
                // A missing server is an error under CI, where a skip could go unnoticed, but only
                // a skip on a developer's machine.
                if (testsupport::UnderCI())
                    FAIL() << variable.toStdString() << " is not set: start scripts/test-servers";
                GTEST_SKIP() << "no test server (scripts/test-servers start)";
            }
            QString servidor = host;
            if (mysql) {
                static std::atomic<int> comptador{0};
                // The process id keeps parallel runs apart and the counter keeps the tests of one
                // process apart. Process 4321 gives MAC4321X1 to its first MySQL test and
                // MAC4321X2 to the second.
                fPrefixMySQL = QStringLiteral("MAC%1X%2").arg(QCoreApplication::applicationPid()).arg(++comptador);
                // The prefix travels in front of the host, as in MAC4321X2#host. TearDown uses the
                // same prefix to find the databases to drop.
                servidor = fPrefixMySQL + u'#' + host;
                context.Engine = te_MySql;
            }
            context.IPServidor = ComposaIPServidor(servidor, testsupport::TestServer(variable + QStringLiteral("_USER")),
                                                   testsupport::TestServer(variable + QStringLiteral("_PASSWORD")));
        }
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(QStringLiteral("X"));
        // On failure SetUp ends here, with the macro keys not installed, yet GoogleTest still
        // calls TearDown.
        ASSERT_TRUE(context.ObraBDComu());
        // A server keeps the common database between runs.
        Comu(QStringLiteral("DELETE FROM MACROS"));
        ActivaTecladoMacros();
    }
    void TearDown() override
    {
        // Runs after a skipped or failed SetUp as well, so nothing here may count on an open
        // connection or on a MySQL prefix being set.
        DesactivaTecladoMacros();
        if (context.ConnexioComu().Connected())
            context.ConnexioComu().ExecSQL(QStringLiteral("DELETE FROM MACROS"));
        // The prefix is filled only for MySQL. The Firebird engines leave it empty and drop no
        // databases.
        if (!fPrefixMySQL.isEmpty())
            empresaprova::EsborraBasesMySQLDelPrefix(context, fPrefixMySQL);
    }

    // Returns void because ASSERT needs it. A failed statement ends this helper only, so its
    // caller continues with the failure recorded and the database's message printed.
    void Comu(const QString& sql, const QVariantMap& parametres = {})
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(sql, parametres))
            << sql.toStdString() << ": " << context.ConnexioComu().LastError().message.toStdString();
    }
    // Counts rows by identifier whatever their user. A query that cannot be opened gives -1, which
    // matches no expected count.
    qint64 Files(const QString& ident)
    {
        dal::Query q(context.ConnexioComu(), QStringLiteral("SELECT COUNT(*) FROM MACROS WHERE M_IDENT=:i"));
        q.SetParam(QStringLiteral("i"), ident);
        if (!q.Open())
            return -1;
        const qint64 n = q.Value(0).toLongLong();
        q.Close();
        return n;
    }
    // A macro that cannot be read records a failure and gives an empty text. Tests expecting the
    // macro to be absent therefore call LlegeixTextMacro themselves.
    QString Dades(int tipus, const QString& usuari, const QString& nom)
    {
        QString text;
        EXPECT_TRUE(LlegeixTextMacro(context.ConnexioComu(), tipus, usuari, nom, text));
        return text;
    }

    // Members are destroyed in reverse order, so the install root outlives the global state that
    // works inside it.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    // Refers to an object held by glob, and so must be declared after it.
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
    QString fPrefixMySQL;
};

}  // namespace

TEST_P(MacroBD, KeyMacroRecordedWithCtrlAltF5IsStoredAndReplayedIntoAFreshEdit)
{
    // The main window's key-macro button of F5.
    QWidget principal;
    auto* boto = new QToolButton(&principal);
    boto->setObjectName(QStringLiteral("SpeedButton5"));
    // The object name and the tag are set before the window is handed to glob, so the button can
    // be found by either from the first key on.
    PosaTag(boto, 1045);
    glob->SetFinestraPrincipal(&principal);

    FinestraEdit gravacio;
    CtrlAltF5();
    // An ASSERT, since without a recording in course the rest of the test would prove nothing. The
    // name checked below is the digit of the function key.
    ASSERT_EQ(GLOB().MacrosEstat, tme_Gravant);
    EXPECT_EQ(TipusMacroGravant(), tmac_Tecla);
    EXPECT_EQ(NomMacroGravant(), "5");
    // These releases arrive with the recording already running. Each carries the modifiers left
    // after it: Alt is still down for the first, nothing for the second.
    Envia(QEvent::KeyRelease, Qt::Key_Control, Qt::AltModifier);
    Envia(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);

    // "Hola é{" as typed on a Spanish keyboard: Shift, a dead accent, AltGr.
    Envia(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Clica(Qt::Key_H, Qt::ShiftModifier, "H");
    Envia(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    Clica(Qt::Key_O, Qt::NoModifier, "o");
    Clica(Qt::Key_L, Qt::NoModifier, "l");
    Clica(Qt::Key_A, Qt::NoModifier, "a");
    Clica(Qt::Key_Space, Qt::NoModifier, " ");
    // A dead key carries no text. The accented letter comes whole with the next key, so the typed
    // text must hold one é and no separate accent.
    Clica(Qt::Key_Dead_Acute, Qt::NoModifier);
    Clica(Qt::Key_Eacute, Qt::NoModifier, "é");
    Envia(QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier);
    Clica(Qt::Key_BraceLeft, Qt::GroupSwitchModifier, "{");
    Envia(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
    CtrlAltF5();
    EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
    // Recording only listens: the keys still reach the edit as usual.
    EXPECT_EQ(gravacio.Edit->text(), "Hola é{");

    // Stored under the user in upper case, and read back as the same typing.
    const QString dades = Dades(tmac_Tecla, "x", "5");
    ASSERT_FALSE(dades.isEmpty());
    EXPECT_EQ(Files("B5"), 1);
    const tZ72EventsMacro events = EventsDeTextBD(dades);
    EXPECT_EQ(TextDeEvents(events), "Hola é{");
    // The keys of the stop combination are part of the stored macro. They sit at its end and add
    // nothing to the text compared above.
    EXPECT_EQ(events.at(events.size() - 2).paramL, MacroParamCtrl);
    EXPECT_EQ(events.last().message, MacroTeclaSistemaDeixada);

    FinestraEdit reproduccio;
    // The new window took the focus when it was built, and its edit is empty, so the text expected
    // below can only come from the replay.
    ReprodueixMacroTecla(5);
    // The call only starts the replay. The events are played while Espera lets the event loop run,
    // so the edit must not be checked before the state is idle again.
    EXPECT_EQ(GLOB().MacrosEstat, tme_Reprodint);
    EXPECT_TRUE(Espera([&] { return GLOB().MacrosEstat == tme_Inactiu; }));
    EXPECT_EQ(reproduccio.Edit->text(), "Hola é{");

    // After a macro the next two function-key events are not acted on; then F5 replays.
    FinestraEdit perTecla;
    Clica(Qt::Key_F5, Qt::NoModifier);
    // The press and the release of this first F5 are the two ignored events, so the state has not
    // left idle. The second F5 is the one that replays.
    EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
    Clica(Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(Espera([&] { return perTecla.Edit->text() == QStringLiteral("Hola é{"); }));
    // The full text is there before the macro's closing key events have been played, so the end of
    // the replay is awaited separately.
    EXPECT_TRUE(Espera([&] { return GLOB().MacrosEstat == tme_Inactiu; }));
    // principal is a local and dies with this test, while glob lives until the fixture is
    // destroyed.
    glob->SetFinestraPrincipal(nullptr);
}

TEST_P(MacroBD, WindowMacroWithQuotesIsInsertedThenUpdatedInPlace)
{
    dal::Connection& c = context.ConnexioComu();
    // Quotes, a bracket and a semicolon would end a string literal early if the name were pasted
    // into a statement. It has to come back unchanged as a value.
    const QString nom = QStringLiteral("Cierre d'O'Neil'); DELETE");
    ASSERT_TRUE(CreaMacroFinestra(c, nom));
    QString error;
    EXPECT_FALSE(CreaMacroFinestra(c, nom, &error)) << "a name in use is refused";
    EXPECT_FALSE(error.isEmpty());
    // The refused creation must not have left a second row behind.
    EXPECT_EQ(Files(DonaIdentMacro(tmac_Finestra, nom)), 1);

    // The row exists (created by the name dialog): storing updates it, never a second insert.
    const tZ72EventsMacro primera = EventsDeText("uno");
    ASSERT_TRUE(GravaEventsMacro(c, tmac_Finestra, QString(), nom, primera, &error)) << error.toStdString();
    // Compares the stored text itself, not only what it types, so a change in any field of an
    // event would show.
    EXPECT_EQ(Dades(tmac_Finestra, QString(), nom), TextBDDeEvents(primera));
    const tZ72EventsMacro segona = EventsDeText("dos");
    ASSERT_TRUE(GravaEventsMacro(c, tmac_Finestra, QString(), nom, segona, &error)) << error.toStdString();
    EXPECT_EQ(Dades(tmac_Finestra, QString(), nom), TextBDDeEvents(segona));
    // Still one row after one creation and two stores: each store replaced the text of the row in
    // place.
    EXPECT_EQ(Files(DonaIdentMacro(tmac_Finestra, nom)), 1);

    // A new row is inserted; users with quotes are values, not SQL.
    ASSERT_TRUE(GravaEventsMacro(c, tmac_Tecla, QStringLiteral("d'ana"), QStringLiteral("7"), primera, &error))
        << error.toStdString();
    // Written as d'ana and read as D'ANA, because the user is stored in upper case.
    EXPECT_EQ(Dades(tmac_Tecla, QStringLiteral("D'ANA"), QStringLiteral("7")), TextBDDeEvents(primera));
    QString cap;
    // Key macros belong to a user: X has no macro 7 although the name exists for another user.
    EXPECT_FALSE(LlegeixTextMacro(c, tmac_Tecla, QStringLiteral("X"), QStringLiteral("7"), cap));

    ASSERT_TRUE(CreaMacroFinestra(c, QStringLiteral("Apertura")));
    // Apertura was created last but comes first, so the list is ordered by name and not by
    // insertion.
    EXPECT_EQ(DonaMacrosFinestra(c), (QStringList{QStringLiteral("Apertura"), nom}));
    qint64 esborrades = 0;
    ASSERT_TRUE(EsborraMacrosFinestra(c, {nom}, esborrades));
    EXPECT_EQ(esborrades, 1);
    EXPECT_EQ(DonaMacrosFinestra(c), QStringList{QStringLiteral("Apertura")});
    EXPECT_EQ(Files("B7"), 1) << "key macros are not window macros";
}

TEST_P(MacroBD, WindowMacroRecordingStoresAndAFailedStoreIsReported)
{
    {
        // The block closes this window before the next one opens, leaving no doubt about which
        // edit has the focus.
        FinestraEdit f;
        IniciaGravacioMacro(tmac_Finestra, QString(), QStringLiteral("Entrada"));
        ASSERT_EQ(GLOB().MacrosEstat, tme_Gravant);
        Clica(Qt::Key_A, Qt::NoModifier, "a");
        Clica(Qt::Key_B, Qt::NoModifier, "b");
        // Ended by the list's end button: its click is the last thing recorded.
        Clica(Qt::Key_Tab, Qt::NoModifier, "\t");
        AturaMacro();
        EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
        // The Tab stands for the click on the end button, and no tab character appears in the text
        // read back.
        EXPECT_EQ(TextDeEvents(EventsDeTextBD(Dades(tmac_Finestra, QString(), QStringLiteral("Entrada")))), "ab");
    }
    {
        // The name does not fit M_IDENT: the database refuses it and the user is told.
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        FinestraEdit f;
        // Forty characters, handed straight to the recorder. The name dialog, which stops at 30,
        // is not involved here.
        const QString llarg(40, u'n');
        IniciaGravacioMacro(tmac_Finestra, QString(), llarg);
        Clica(Qt::Key_A, Qt::NoModifier, "a");
        AturaMacro();
        // The state goes back to idle even when the store fails, so another recording can start.
        EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains("No se ha podido guardar la macro"))
            << respostes.Textos.first().toStdString();
        QString cap;
        EXPECT_FALSE(LlegeixTextMacro(context.ConnexioComu(), tmac_Finestra, QString(), llarg, cap));
    }
}

TEST_P(MacroBD, RecordingStopsByItselfAtItsLastEventAndIsStored)
{
    FinestraEdit f;
    IniciaGravacioMacro(tmac_Finestra, QString(), QStringLiteral("Larga"));
    int enviats = 0;
    // The upper bound ends the loop if the recording fails to stop by itself. The test then fails
    // on the count instead of hanging.
    while (GLOB().MacrosEstat == tme_Gravant && enviats < MaxEventsMacro + 10) {
        // Even counts press and odd counts release, so the key is never pressed twice in a row.
        // The arrow key leaves the edit's text alone.
        Envia(enviats % 2 ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        ++enviats;
    }
    // The state changes while the last permitted event is being sent, so the loop ends with
    // exactly that many sent.
    EXPECT_EQ(enviats, MaxEventsMacro);
    EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
    const QString dades = Dades(tmac_Finestra, QString(), QStringLiteral("Larga"));
    // Each stored event opens with one bracket, so counting them counts events. All were kept,
    // although AturaMacro was never called here.
    EXPECT_EQ(dades.count(u'['), MaxEventsMacro);
}

TEST_P(MacroBD, WindowMacroReplaysTheMouseClicksItRecorded)
{
    QWidget finestra;
    finestra.setGeometry(100, 100, 320, 200);
    auto* boto = new QPushButton(QStringLiteral("Cobrar"), &finestra);
    boto->setGeometry(40, 40, 120, 30);
    int clics = 0;
    QObject::connect(boto, &QPushButton::clicked, [&clics] { ++clics; });
    ASSERT_TRUE(ActivaFinestra(&finestra));
    // The native window exists only once the widget has been shown, hence after the activation.
    QWindow* w = finestra.windowHandle();
    ASSERT_NE(w, nullptr);
    // Mouse input as the window system delivers it: to the window first.
    auto ratoli = [&](QEvent::Type tipus, const QPoint& local, Qt::MouseButton b, Qt::MouseButtons bs) {
        // Positions are given relative to the window, and Qt finds the child under them. The
        // screen position must agree, because that is what the macro stores.
        QMouseEvent m(tipus, QPointF(local), QPointF(finestra.mapToGlobal(local)), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &m);
    };
    // The button covers x 40 to 159 and y 40 to 69, so its centre is (99, 54). The closing click
    // at (300, 180) falls outside and cannot add to clics.
    const QPoint centre = boto->geometry().center();

    IniciaGravacioMacro(tmac_Finestra, QString(), QStringLiteral("Cobro"));
    ratoli(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    ratoli(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    ratoli(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    ratoli(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(clics, 1);
    // The click on the list's end button closes every recording of a window macro.
    ratoli(QEvent::MouseButtonPress, QPoint(300, 180), Qt::LeftButton, Qt::LeftButton);
    ratoli(QEvent::MouseButtonRelease, QPoint(300, 180), Qt::LeftButton, Qt::NoButton);
    AturaMacro();
    const tZ72EventsMacro events = EventsDeTextBD(Dades(tmac_Finestra, QString(), QStringLiteral("Cobro")));
    // The size is asserted first because the checks below index into the list.
    ASSERT_EQ(events.size(), 7);
    EXPECT_EQ(events.at(2).message, MacroRatoliMou);
    // Moves are stored in screen coordinates. With the window at (100, 100) the centre (99, 54)
    // becomes (199, 154), so the replay hits the button only if the window has not moved.
    EXPECT_EQ(events.at(2).paramL, quint32(finestra.mapToGlobal(centre).x()));
    EXPECT_EQ(events.at(2).paramH, quint32(finestra.mapToGlobal(centre).y()));
    EXPECT_EQ(events.at(3).message, MacroRatoliEsquerraPremut);

    ReprodueixMacro(tmac_Finestra, QString(), QStringLiteral("Cobro"));
    EXPECT_TRUE(Espera([] { return GLOB().MacrosEstat == tme_Inactiu; }));
    // One click made by hand while recording and one made by the replay.
    EXPECT_EQ(clics, 2);
}

TEST_P(MacroBD, PauseMarkerLeavesFreeInputToTheUserAndLeavingTheFieldResumes)
{
    // Two fields: the macro fills the first, leaves free input, and fills the second.
    auto dosCamps = [] {
        // The pair keeps the window alive through its first member. The second is a plain pointer
        // to a child of that window, valid only as long as the first.
        auto f = std::make_unique<FinestraEdit>();
        auto* segon = new QLineEdit(f->Finestra.get());
        f->Finestra->layout()->addWidget(segon);
        f->Edit->setFocus();
        return std::make_pair(std::move(f), segon);
    };
    {
        auto [f, segon] = dosCamps();
        IniciaGravacioMacro(tmac_Finestra, QString(), QStringLiteral("Pausa"));
        Clica(Qt::Key_A, Qt::NoModifier, "a");
        Clica(Qt::Key_Pause, Qt::NoModifier);
        EXPECT_TRUE(MacroEnPausa());
        Clica(Qt::Key_Z, Qt::NoModifier, "z");  // free input: not recorded
        segon->setFocus();
        // Keys typed during a pause are not recorded, so the end of the pause is awaited before b
        // is typed.
        EXPECT_TRUE(Espera([] { return !MacroEnPausa(); }));
        Clica(Qt::Key_B, Qt::NoModifier, "b");
        CtrlAltF5();
        ASSERT_EQ(GLOB().MacrosEstat, tme_Inactiu);
        // The z reached the field although the macro does not hold it. Only a, the pause and b are
        // expected back in the replay.
        EXPECT_EQ(f->Edit->text(), "az");
        EXPECT_EQ(segon->text(), "b");
    }
    auto [f, segon] = dosCamps();
    ReprodueixMacro(tmac_Finestra, QString(), QStringLiteral("Pausa"));
    // The replay stops by itself at the marker. It still counts as replaying, so MacroEnPausa is
    // what tells the two situations apart.
    ASSERT_TRUE(Espera([] { return MacroEnPausa(); }));
    EXPECT_EQ(f->Edit->text(), "a");
    EXPECT_EQ(GLOB().MacrosEstat, tme_Reprodint);
    Clica(Qt::Key_Q, Qt::NoModifier, "q");
    segon->setFocus();
    EXPECT_TRUE(Espera([] { return GLOB().MacrosEstat == tme_Inactiu; }));
    // The q typed by hand takes the place of the z from the recording, which shows that free input
    // is not stored.
    EXPECT_EQ(f->Edit->text(), "aq");
    EXPECT_EQ(segon->text(), "b");
}

// Runs every test above once for each engine, for example
// Motors/MacroBD.RecordingStopsByItselfAtItsLastEventAndIsStored/MySQL. Engines without a
// configured server are skipped in SetUp, or fail there under CI.
INSTANTIATE_TEST_SUITE_P(Motors, MacroBD,
                         ::testing::Values(Motor::FirebirdIncrustat, Motor::FirebirdServidor, Motor::MySQL), NomMotor);
