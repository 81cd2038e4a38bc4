/*
 * Drives the barcode reader and the scales, serial and network, against simulated peers and checks
 * what ends up typed. Serial devices talk through a ParellPty whose local end is entered in the
 * settings as a COM port; network scales connect to a PeerTCP that answers command by command.
 * Weights reach the test through the typing hook, while barcodes go to the edit that has the
 * focus. The scale is a single global object, so each one must be gone before the next is made,
 * and the fixture undoes scale, devices, macros and hooks after each test.
 */
#include "EsperaEvents.h"
#include "PeersDispositius.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Macros.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.DispositiusFinestres.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <thread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A window with one focused edit, which stands for the place where the user is typing. Finestra
// must stay declared before Edit, whose initialiser uses it as parent; the window then owns both
// the edit and the layout.
struct FinestraEdit {
    std::unique_ptr<QWidget> Finestra = std::make_unique<QWidget>();
    QLineEdit* Edit = new QLineEdit(Finestra.get());
    FinestraEdit()
    {
        auto* l = new QVBoxLayout(Finestra.get());
        l->addWidget(Edit);
        // The window has to be active first, since a widget in an inactive window does not receive
        // the keyboard focus.
        EXPECT_TRUE(ActivaFinestra(Finestra.get()));
        Edit->setFocus();
    }
};

// Builds a set of options like the user's row, holding just the columns a test names; the others
// are simply not set.
tZ72Opcions Fila(std::initializer_list<std::pair<const char*, QString>> valors)
{
    tZ72Opcions o;
    for (const auto& [k, v] : valors)
        o.fPosaValorOpcio(QString::fromLatin1(k), v);
    return o;
}

class LectorsBascules : public ::testing::Test {
protected:
    void SetUp() override
    {
        QProcess p;
        p.start(DebianPython(), {SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                            root.file(QStringLiteral("VQDSPNN.XLS"))});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
        // The workbook has to exist by now: the tests load their "M" models from it.
        InicialitzaTaulaPorts();
        ActivaTecladoMacros();
        InstallaDispositiusFinestres();
    }
    void TearDown() override
    {
        // The scale goes before the devices it reads from. The hooks are reset last; they must not
        // survive the test, because the typing hook keeps a pointer to teclejat, a member of this
        // fixture.
        tZ72Bascula::Finalitza();
        FinalitzaDispositius();
        DesactivaTecladoMacros();
        HooksDispositius() = tZ72HooksDispositius();
    }
    void Port(const QString& nom, const QString& ruta)
    {
        // Ports are looked up by name in this file, so calling this again with the same name moves
        // the port to another device at the next load.
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ports/") + nom, ruta);
        ini.sync();
    }
    // Captures what the scale types.
    void Tecleja()
    {
        QStringList* t = &teclejat;
        HooksDispositius().TeclejaText = [t](const QString& s) { *t << s; };
    }
    // One reading of the run's scale the way the sale window asks it; false when it did not end
    // within ms milliseconds.
    bool LlegeixPes(int ms = 8000)
    {
        tZ72Bascula* b = tZ72Bascula::BasculaGlobal();
        if (!b)
            return false;
        bool acabada = false;
        // The connection lives as long as this object. It is destroyed before acabada on return,
        // so a signal that comes after the time limit cannot write to a dead variable.
        QObject context;
        // Connected before the request, as a reading that ends inside the call would otherwise go
        // unnoticed and the wait would run out.
        QObject::connect(b, &tZ72Bascula::LecturaAcabada, &context, [&acabada] { acabada = true; });
        tZ72Bascula::LecturaPesABascula(QStringLiteral(" MANZANAS "), Money::fromUnits(25000));
        return Espera([&acabada] { return acabada; }, ms);
    }
    TempInstallRoot root;
    tZ72GLOBInstancia glob;
    QStringList teclejat;
};

// Joins the two parts with the configured decimal separator, so Pes("0", "75") is 0,75 where that
// separator is a comma.
QString Pes(const char* enter, const char* decimals)
{
    return QString::fromLatin1(enter) + DonaSeparadorDecimal() + QString::fromLatin1(decimals);
}

}  // namespace

TEST_F(LectorsBascules, BarcodeReaderTypesIntoTheFocusedEdit)
{
    const struct {
        // D_ADIC_1: the formula applied to a code, where @ stands for the code received; when
        // empty, the code is typed as it came. With 'X'+@ the code 12'3 gives X12'3, so a quote in
        // the code must not end a string of the formula.
        const char* Formula;
        const char* Final;  // D_ADIC_2 converted; empty: byte 0 ends a code
        // A byte array and not a C string, because one case ends in a zero byte that has to be
        // sent.
        QByteArray Enviat;
        const char* Esperat;
    } casos[] = {
        {"", "\r", "8412345678905\r", "8412345678905"},
        {"@", "\r", "123\r", "123"},
        {"'X'+@", "\r", "12'3\r", "X12'3"},
        {"", "", QByteArray("4711", 4) + QByteArray(1, '\0'), "4711"},
        {"@+", "\r", "99\r", ""},  // a formula that does not compile types nothing
    };
    ParellPty pty(root.path());
    ASSERT_TRUE(pty.Preparat());
    Port(QStringLiteral("COM1"), pty.Local());
    // The first load returns false; the reload test below gets true when the same row is loaded a
    // second time.
    EXPECT_FALSE(CarregaDispositiusDeFila(Fila({{"U_LCB_COD", "MLECTOR CR"}, {"U_LCB_POR", "COM1"}, {"U_LCB_CFG", "9600,N,8,1"}}),
                                          nullptr, QStringLiteral("VQ")));
    ASSERT_TRUE(EstructuraEscapes()->ThreadRebEAN);
    for (const auto& c : casos) {
        // A new window for each case, so that the edit starts empty and focused.
        FinestraEdit f;
        // The formula and the end character are changed in the shared structure while the reader
        // runs, so one loaded reader serves all the cases.
        EstructuraEscapes()->Escapes[tpvLectorEAN][D_ADIC_1] = c.Formula;
        EstructuraEscapes()->Escapes[tpvLectorEAN][D_ADIC_2] = c.Final;
        pty.Escriu(c.Enviat);
        // With text expected, the wait stops as soon as it arrives. With none there is nothing to
        // wait for, so events run for 300 ms to let a wrong text show up.
        if (*c.Esperat)
            EXPECT_TRUE(Espera([&] { return f.Edit->text() == QLatin1String(c.Esperat); }, 3000)) << c.Formula << " " << f.Edit->text().toStdString();
        else
            ProcessaDurant(300);
        EXPECT_EQ(f.Edit->text(), QString::fromLatin1(c.Esperat)) << c.Formula;
        // The buffer must be empty even after a formula that fails; leftovers would be put in
        // front of the next code.
        EXPECT_TRUE(EstructuraEscapes()->CaractersRebutsEAN.isEmpty());
    }
}

TEST_F(LectorsBascules, ReloadMovesTheReaderToTheNewPort)
{
    QTemporaryDir un, altre;
    ParellPty primer(un.path());
    ParellPty segon(altre.path());
    ASSERT_TRUE(primer.Preparat() && segon.Preparat());
    Port(QStringLiteral("COM1"), primer.Local());
    const tZ72Opcions fila = Fila({{"U_LCB_COD", "MLECTOR CR"}, {"U_LCB_POR", "COM1"}, {"U_LCB_CFG", "9600,N,8,1"}});
    EXPECT_FALSE(CarregaDispositiusDeFila(fila, nullptr, QStringLiteral("VQ")));
    QIODevice* antic = EstructuraEscapes()->ThreadRebEAN->Port();
    // A new login: every port closes and the same reader is loaded on another device.
    TancaTotsElsPorts();
    Port(QStringLiteral("COM1"), segon.Local());
    EXPECT_TRUE(CarregaDispositiusDeFila(fila, nullptr, QStringLiteral("VQ")));
    ASSERT_TRUE(EstructuraEscapes()->ThreadRebEAN);
    // The reader must hold the port open now, number 4 for COM1, and not the one closed above. The
    // next check rules out that both are null.
    EXPECT_EQ(EstructuraEscapes()->ThreadRebEAN->Port(), DispositiuPortObert(4));
    EXPECT_NE(DispositiuPortObert(4), nullptr);
    Q_UNUSED(antic);
    FinestraEdit f;
    // The old device writes first: a reader still listening there would type 111 as well.
    primer.Escriu("111\r");
    segon.Escriu("222\r");
    EXPECT_TRUE(Espera([&] { return f.Edit->text() == QLatin1String("222"); }, 3000)) << f.Edit->text().toStdString();
    // Leaves time for late text from the old device before the final comparison.
    ProcessaDurant(200);
    EXPECT_EQ(f.Edit->text(), "222");
    // A user without a reader port stops the reader.
    TancaTotsElsPorts();
    EXPECT_FALSE(CarregaDispositiusDeFila(Fila({{"U_LCB_COD", "MLECTOR CR"}, {"U_LCB_POR", ""}}), nullptr, QStringLiteral("VQ")));
    EXPECT_FALSE(EstructuraEscapes()->ThreadRebEAN);
}

TEST_F(LectorsBascules, SerialScaleAnswersTheWeightRequest)
{
    const struct {
        // D_ADIC_1 for the scale, with @ as the answer without its end character. Trim(@)+'*'
        // turns " 2,5 " into "2,5*", which shows that the blanks are removed before the star is
        // added.
        const char* Formula;
        QByteArray Resposta;
        QString Esperat;
    } casos[] = {
        {"", "0,750\r", "0,750"},
        {"@", "1'+'2\r", "1'+'2"},  // a quote in the answer stays text
        {"Trim(@)+'*'", " 2,5 \r", "2,5*"},
    };
    ParellPty pty(root.path());
    ASSERT_TRUE(pty.Preparat());
    Port(QStringLiteral("COM2"), pty.Local());
    EXPECT_FALSE(CarregaDispositiusDeFila(Fila({{"U_BAS_COD", "MBASCULA SERIE ENQ"}, {"U_BAS_POR", "COM2"}, {"U_BAS_CFG", "9600,N,8,1"}}),
                                          nullptr, QStringLiteral("VQ")));
    ASSERT_TRUE(EstructuraEscapes()->ThreadRebBascula);
    tZ72Bascula* b = tZ72Bascula::InicialitzaAmb(nullptr, QStringLiteral("MBASCULA SERIE ENQ"), QString());
    ASSERT_TRUE(b);
    // The network drivers derive from this class, so typeid is needed to prove that a serial code
    // gives the plain one.
    EXPECT_EQ(typeid(*b), typeid(tZ72Bascula));
    Tecleja();
    for (const auto& c : casos) {
        teclejat.clear();
        EstructuraEscapes()->Escapes[tpvBascula][D_ADIC_1] = c.Formula;
        // The peer needs its own thread because LlegeixPes keeps this one waiting. It answers only
        // to the request byte 05, and it is joined before c and pty can go away.
        std::thread peer([&pty, &c] {
            if (pty.Llegeix(1, 3000) == "\x05")
                pty.Escriu(c.Resposta);
        });
        EXPECT_TRUE(LlegeixPes());
        peer.join();
        // Exactly one text, with no line end; the network scales further down add one.
        EXPECT_EQ(teclejat, QStringList{c.Esperat}) << c.Formula;
        EXPECT_FALSE(b->SemaforEsperantLecturaBascula);
    }
    // A reading in course starts no second one: nothing is requested.
    b->SemaforEsperantLecturaBascula = true;
    // The signal never comes, so the helper runs out its 300 ms and returns false; the line is
    // then checked to have carried no request.
    EXPECT_FALSE(LlegeixPes(300));
    EXPECT_TRUE(pty.LlegeixTot(200).isEmpty());
    // Cleared by hand, since no reading was started that could clear it.
    b->SemaforEsperantLecturaBascula = false;
    // A second scale component is refused.
    EXPECT_THROW(tZ72Bascula(nullptr), std::exception);
}

TEST_F(LectorsBascules, SlowScaleWaitsItsConfiguredSteps)
{
    {
        // The block closes the file, so both settings are on disk before the scale is created and
        // reads them.
        QFile f(root.file(QStringLiteral("Z72BASCULACFG.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REINTENTOS=25\r\nRETARDO=120\r\n");
    }
    ParellPty pty(root.path());
    ASSERT_TRUE(pty.Preparat());
    Port(QStringLiteral("COM2"), pty.Local());
    // The final L in the port settings marks the scale as slow; without it the retries and delay
    // of the file would not be waited.
    CarregaDispositiusDeFila(Fila({{"U_BAS_COD", "MBASCULA SERIE ENQ"}, {"U_BAS_POR", "COM2"}, {"U_BAS_CFG", "9600,N,8,1,L"}}),
                             nullptr, QStringLiteral("VQ"));
    EXPECT_TRUE(BasculaLenta());
    tZ72Bascula* b = tZ72Bascula::InicialitzaAmb(nullptr, QStringLiteral("MBASCULA SERIE ENQ"), QString());
    EXPECT_EQ(b->ReintentsBasculaLenta, 25);
    EXPECT_EQ(b->RetardBasculaLenta, 120);
    Tecleja();
    // The answer comes after 1.8 s: later than a normal scale's wait (101 steps of 10 ms), within 26
    // steps of 120 ms.
    std::thread peer([&pty] {
        if (pty.Llegeix(1, 3000) == "\x05") {
            QThread::msleep(1800);
            pty.Escriu("1,250\r");
        }
    });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(LlegeixPes());
    peer.join();
    EXPECT_EQ(teclejat, QStringList{"1,250"});
    // A silent slow scale: the whole wait, then nothing.
    teclejat.clear();
    t.restart();
    EXPECT_TRUE(LlegeixPes());
    // 25 retries make 26 steps, so 26 * 120 = 3120 ms is the shortest wait allowed; the upper
    // bound leaves 3 s of slack. Both stay below the 8000 ms that LlegeixPes waits.
    EXPECT_GE(t.elapsed(), 26 * 120);
    EXPECT_LT(t.elapsed(), 26 * 120 + 3000);
    EXPECT_TRUE(teclejat.isEmpty());
    // The mark goes with the ports: the next user's scale, serial or on the network, waits as a
    // normal one unless its own settings say otherwise.
    TancaTotsElsPorts();
    EXPECT_FALSE(BasculaLenta());
}

TEST_F(LectorsBascules, NetworkScaleSettingsAndDrivers)
{
    const struct {
        const char* Codi;
        const char* Configuracio;
        const char* Driver;
        const char* Host;
        int Port, Temps;
    } casos[] = {
        {"  mdibal cmd ", "10.0.0.5", "tZ72BasculaDibalCmd", "10.0.0.5", 9090, 1000},
        {"MEPELSA NIXIE", "", "tZ72BasculaEpelsaNixie", "127.0.0.1", 1000, 1000},
        {"MEPELSA NIXIE", " bascula : 2000 : 300 ", "tZ72BasculaEpelsaNixie", "bascula", 2000, 300},
        {"MBASCULA SERIE ENQ", "", "tZ72Bascula", "", 0, 1000},
    };
    QList<std::pair<int, int>> finestres;
    // The hook has to call f itself, because the connection is made inside it; recording the two
    // numbers alone would skip the attempt.
    HooksDispositius().OperacioEnProces = [&finestres](int titol, int texte, const std::function<void()>& f) {
        finestres.append({titol, texte});
        f();
    };
    for (const auto& c : casos) {
        // Nothing listens on port 1 of the loopback: the connection fails quietly.
        tZ72Bascula* b = tZ72Bascula::InicialitzaAmb(nullptr, QString::fromLatin1(c.Codi), QStringLiteral("127.0.0.1:1:200"));
        EXPECT_STREQ(b->metaObject()->className(), c.Driver);
        EXPECT_FALSE(b->EstaConnectada());
        // The global scale is released before the next one is built below, as a second scale is
        // refused while one exists. For the same reason d ends with each turn of the loop.
        tZ72Bascula::Finalitza();
        EXPECT_EQ(tZ72Bascula::BasculaGlobal(), nullptr);
        // The settings as read (without connecting).
        std::unique_ptr<tZ72Bascula> d;
        if (QString::fromLatin1(c.Codi).trimmed().toUpper() == QLatin1String("MDIBAL CMD"))
            d = std::make_unique<tZ72BasculaDibalCmd>(nullptr, QString::fromLatin1(c.Configuracio));
        else if (QString::fromLatin1(c.Codi) == QLatin1String("MEPELSA NIXIE"))
            d = std::make_unique<tZ72BasculaEpelsaNixie>(nullptr, QString::fromLatin1(c.Configuracio));
        else
            d = std::make_unique<tZ72Bascula>(nullptr, QString::fromLatin1(c.Configuracio));
        EXPECT_EQ(d->Host(), QString::fromLatin1(c.Host)) << c.Codi;
        EXPECT_EQ(d->Port(), c.Port) << c.Codi;
        EXPECT_EQ(d->TempsConnexio(), c.Temps) << c.Codi;
    }
    // Each creation connects under the operation-in-progress window.
    EXPECT_EQ(finestres, (QList<std::pair<int, int>>(4, {111, 5670})));
    // The code is given here without its leading M; with the letter it is not recognised, although
    // InicialitzaAmb does accept it.
    EXPECT_TRUE(tZ72Bascula::EsBasculaTCPIP(QStringLiteral("dibal cmd")));
    EXPECT_TRUE(tZ72Bascula::EsBasculaTCPIP(QStringLiteral("EPELSA NIXIE")));
    EXPECT_FALSE(tZ72Bascula::EsBasculaTCPIP(QStringLiteral("MDIBAL CMD")));
}

TEST_F(LectorsBascules, EpelsaScaleReadsTheWeightLine)
{
    ConfiguraDispositiu(tpvBascula, QStringLiteral("MEPELSA NIXIE"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    const struct {
        QByteArray Resposta;
        QString Esperat;
    } casos[] = {
        {"EPL021000,75 kg\r\n", Pes("0", "75")},
        {"EPL0211,2345 kg\r\n", Pes("1", "23")},
        {"EPL021000,75\r\n", ""},  // no blank after the weight
        {"EPL021abc kg\r\n", ""},
    };
    for (const auto& c : casos) {
        PeerTCP peer([&c](const QByteArray& linia) {
            return linia == "EPLCMD02101000001" ? c.Resposta : QByteArray();
        });
        teclejat.clear();
        Tecleja();
        // Building the scale directly also makes it the global one, which is how LlegeixPes finds
        // it.
        tZ72BasculaEpelsaNixie b(nullptr, QStringLiteral("127.0.0.1:") + QString::number(peer.Port()));
        b.DecimalsQuantitat = 2;
        b.ObreConnexio();
        ASSERT_TRUE(b.EstaConnectada());
        EXPECT_TRUE(LlegeixPes());
        // A valid weight is typed with a line end after it; a rejected answer types nothing at
        // all, not even the line end.
        EXPECT_EQ(teclejat, c.Esperat.isEmpty() ? QStringList() : QStringList{c.Esperat + QStringLiteral("\r\n")})
            << c.Resposta.constData();
        // One command in total: opening the connection sends nothing on this scale.
        EXPECT_EQ(peer.Rebut(), QList<QByteArray>{"EPLCMD02101000001"});
    }
}

TEST_F(LectorsBascules, DibalScaleCommandsAndAnswers)
{
    ConfiguraDispositiu(tpvBascula, QStringLiteral("MDIBAL CMD"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    const struct {
        QByteArray Pes;
        QString Esperat;
    } casos[] = {{"#1#01250#", Pes("1", "25")}, {"#1#", ""}, {"#1#x12#", ""}};
    // The weight field counts thousandths, so 01250 is 1.250 and gives 1,25 with two decimals. A
    // missing field or one that is not a number types nothing.
    for (const auto& c : casos) {
        PeerTCP peer([&c](const QByteArray& linia) { return linia == "#WL#" ? c.Pes : QByteArray("#OK#"); });
        teclejat.clear();
        Tecleja();
        {
            tZ72BasculaDibalCmd b(nullptr, QStringLiteral("127.0.0.1:") + QString::number(peer.Port()) + QStringLiteral(":1000"));
            b.DecimalsQuantitat = 2;
            b.EsperaResposta = 1000;
            b.ObreConnexio();
            ASSERT_TRUE(b.EstaConnectada());
            EXPECT_TRUE(LlegeixPes());
            EXPECT_EQ(teclejat, c.Esperat.isEmpty() ? QStringList() : QStringList{c.Esperat + QStringLiteral("\r\n")});
            b.Tara();
            b.Destara();
            b.TancaConnexio();
        }
        // The commands reach the peer with some delay, so the test waits for seven before
        // comparing; >= lets a surplus one through to fail the exact comparison.
        EXPECT_TRUE(Espera([&] { return peer.Rebut().size() >= 7; }, 2000));
        // In order: greeting, weight, name, price, tare, tare removal and close. Name and price
        // are sent even when the weight was rejected. The name arrives trimmed, and the 25000
        // units of LlegeixPes become 2500.
        EXPECT_EQ(peer.Rebut(), (QList<QByteArray>{"#I#", "#WL#", "#IN#MANZANAS#", "#IP#2500#", "#TF#", "#TR#", "#C#"}));
    }
}

TEST_F(LectorsBascules, SilentDibalScaleNeverHangs)
{
    ConfiguraDispositiu(tpvBascula, QStringLiteral("MDIBAL CMD"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    PeerTCP peer([](const QByteArray&) { return QByteArray(); });
    Tecleja();
    QElapsedTimer t;
    t.start();
    {
        // The block destroys this scale before the second one is created below, since two cannot
        // exist together.
        tZ72BasculaDibalCmd b(nullptr, QStringLiteral("127.0.0.1:") + QString::number(peer.Port()));
        b.EsperaResposta = 500;
        // The greeting gets no answer: the scale is disconnected and every command does nothing.
        b.ObreConnexio();
        EXPECT_FALSE(b.EstaConnectada());
        // The reading must still signal its end when disconnected, or whoever waits for it would
        // be stuck.
        EXPECT_TRUE(LlegeixPes());
        EXPECT_TRUE(teclejat.isEmpty());
        EXPECT_LT(t.elapsed(), 5000);
    }
    // Connected, then silent at the weight: bounded as well.
    PeerTCP mut([](const QByteArray& l) { return l == "#I#" ? QByteArray("#OK#") : QByteArray(); });
    tZ72BasculaDibalCmd c(nullptr, QStringLiteral("127.0.0.1:") + QString::number(mut.Port()));
    c.EsperaResposta = 500;
    c.ObreConnexio();
    ASSERT_TRUE(c.EstaConnectada());
    t.restart();
    // This is the driver's own method, called directly, and not the helper of the fixture: it
    // returns the text and an empty one means no weight.
    EXPECT_TRUE(c.LlegeixPes().isEmpty());
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(LectorsBascules, DeviceReadsAreBoundedInBytesAndTime)
{
    // A network scale that answers far more than any answer holds: cut at the maximum, in bounded time.
    ConfiguraDispositiu(tpvBascula, QStringLiteral("MDIBAL CMD"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    // 200004 bytes with no line end; the closing # comes only after all the digits.
    const QByteArray llarga = "#1#" + QByteArray(200000, '7') + "#";
    for (const bool dibal : {true, false}) {
        SCOPED_TRACE(dibal ? "dibal" : "epelsa");
        PeerTCP peer([&](const QByteArray& l) { return l == "#I#" ? QByteArray("#OK#") : llarga; });
        QElapsedTimer t;
        t.start();
        QString resposta;
        if (dibal) {
            tZ72BasculaDibalCmd b(nullptr, QStringLiteral("127.0.0.1:") + QString::number(peer.Port()));
            b.EsperaResposta = 500;
            b.ObreConnexio();
            ASSERT_TRUE(b.EstaConnectada());
            t.restart();
            resposta = b.EnviaComanda(QStringLiteral("#WL#"));
            // This driver keeps the part that fits and returns it, unlike the other one, which
            // gives back nothing.
            EXPECT_LE(resposta.size(), tZ72Bascula::MidaMaximaResposta);
            EXPECT_FALSE(resposta.isEmpty());
        } else {
            // The answer has no line end within the maximum: dropped.
            tZ72BasculaEpelsaNixie b(nullptr, QStringLiteral("127.0.0.1:") + QString::number(peer.Port()));
            b.EsperaResposta = 500;
            b.ObreConnexio();
            t.restart();
            resposta = b.EnviaComanda(QStringLiteral("EPLCMD02101000001"));
            EXPECT_TRUE(resposta.isEmpty());
        }
        EXPECT_LT(t.elapsed(), 3000);
    }

    // Serial readers that never send their end character: each buffer is dropped past its maximum, noted.
    QStringList incidencies;
    HooksDispositius().RegistraIncidencia = [&](const QStringList& l) { incidencies << l; };
    TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
    ASSERT_NE(e, nullptr);
    // Both end characters are set by hand, as no serial device is loaded here; the characters are
    // fed straight to the two receiving methods.
    e->Escapes[tpvLectorEAN][D_ADIC_2] = "\r";
    e->Escapes[tpvBascula][D_ADIC_2] = "\r";
    for (int i = 0; i < 10000; ++i) {
        e->SincronitzaRebCaracterEAN('4');
        e->SincronitzaRebCaracterBascula('1');
    }
    EXPECT_LE(e->CaractersRebutsEAN.size(), MidaMaximaLecturaDispositiu);
    EXPECT_LE(e->BasculaCaractersRebuts.size(), MidaMaximaLecturaDispositiu);
    // A buffer is dropped once it passes the maximum, that is, every maximum + 1 characters. With
    // a maximum of 999, 10000 characters would give 10 drops for each reader and 20 notes in all.
    EXPECT_GE(incidencies.size(), 2 * (10000 / (MidaMaximaLecturaDispositiu + 1)));
    EXPECT_TRUE(incidencies.first().contains(QStringLiteral("descartada"))) << incidencies.first().toStdString();
    // The hook refers to the local list, so it is removed before the list ends and before TearDown
    // shuts the devices down.
    HooksDispositius().RegistraIncidencia = nullptr;
    // The structure is shared, so the characters left since the last drop are cleared to keep them
    // out of later readings.
    e->CaractersRebutsEAN.clear();
    e->BasculaCaractersRebuts.clear();
}
