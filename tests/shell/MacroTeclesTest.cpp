// The macros' key table against the Linux input layer's key codes, texts turned into key events
// and back, and texts typed into a focused line edit.
#include "EsperaEvents.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Macros.h"

#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using testsupport::Espera;
using testsupport::ActivaFinestra;

// KEY_* values of the kernel's input header.
std::map<QString, int> CodisLinux()
{
    // An unreadable header gives back the empty map; the caller asserts on that, so a machine
    // without the header fails the test instead of checking nothing.
    std::map<QString, int> codis;
    QFile f(QStringLiteral("/usr/include/linux/input-event-codes.h"));
    if (!f.open(QIODevice::ReadOnly))
        return codis;
    // Takes defines whose value is a decimal or hex literal, so "#define KEY_A 30" gives
    // codis["A"] = 30. A define that names another KEY_ constant does not match and is left out.
    const QRegularExpression re(QStringLiteral("^#define\\s+KEY_([A-Z0-9_]+)\\s+(0x[0-9a-fA-F]+|\\d+)\\b"));
    while (!f.atEnd()) {
        const auto m = re.match(QString::fromLatin1(f.readLine()));
        // Base 0 lets toInt read both forms the pattern accepts, going by the 0x prefix.
        if (m.hasMatch())
            codis[m.captured(1)] = m.captured(2).toInt(nullptr, 0);
    }
    return codis;
}

// Returns the address of the table's own entry, so tests can compare it with TeclaDeParam's result
// by identity; nullptr when no entry has the name.
const tZ72TeclaMacro* Tecla(const char* nom)
{
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro())
        if (qstrcmp(t.Nom, nom) == 0)
            return &t;
    return nullptr;
}

// A shown, active window holding one line edit with the focus.
struct FinestraEdit {
    // Must stay declared before Edit, whose initialiser uses it as parent. The window owns the
    // edit, so Edit is a plain pointer that dies with it.
    std::unique_ptr<QWidget> Finestra = std::make_unique<QWidget>();
    QLineEdit* Edit = new QLineEdit(Finestra.get());
    FinestraEdit()
    {
        auto* l = new QVBoxLayout(Finestra.get());
        l->addWidget(Edit);
        // The window has to be active before setFocus can give the edit real keyboard focus.
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(ActivaFinestra(Finestra.get()));
        Edit->setFocus();
    }
};

// Brackets each typing test with the macro keyboard switched on and off. TearDown runs before the
// members are destroyed, so the keyboard goes off while glob and the install root still exist.
class MacroTecles : public ::testing::Test {
protected:
    void SetUp() override { ActivaTecladoMacros(); }
    void TearDown() override { DesactivaTecladoMacros(); }
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

}  // namespace

TEST(MacroTaula, ScanCodesMatchTheLinuxInputCodes)
{
    const auto codis = CodisLinux();
    ASSERT_FALSE(codis.empty()) << "no /usr/include/linux/input-event-codes.h";
    // An extended key shares the scan code of its twin on the main block or the keypad.
    const std::map<QString, QString> bessones = {
        {"KPENTER", "ENTER"}, {"RIGHTCTRL", "LEFTCTRL"}, {"KPSLASH", "SLASH"},  {"SYSRQ", "KPASTERISK"},
        {"RIGHTALT", "LEFTALT"}, {"HOME", "KP7"},       {"UP", "KP8"},          {"PAGEUP", "KP9"},
        {"LEFT", "KP4"},       {"RIGHT", "KP6"},         {"END", "KP1"},          {"DOWN", "KP2"},
        {"PAGEDOWN", "KP3"},   {"INSERT", "KP0"},        {"DELETE", "KPDOT"},     {"PAUSE", "NUMLOCK"}};
    int comprovades = 0;
    for (const tZ72TeclaMacro& t : TaulaTeclesMacro()) {
        const QString nom = QString::fromLatin1(t.Nom);
        // Has to come before the at() calls below, which throw on a missing name.
        ASSERT_TRUE(codis.count(nom)) << "KEY_" << t.Nom << " is not a Linux key";
        const auto bessona = bessones.find(nom);
        if (bessona == bessones.end()) {
            EXPECT_EQ(t.Scan, codis.at(nom)) << t.Nom;
        } else {
            // The table holds the twin's code, not the key's own: KPENTER must carry 28, the value
            // of KEY_ENTER, although KEY_KPENTER is 96.
            EXPECT_EQ(t.Scan, codis.at(bessona->second)) << t.Nom << " and its twin " << bessona->second.toStdString();
            // Proves the pair belongs in bessones: with equal Linux codes the plain comparison
            // above would do.
            EXPECT_NE(codis.at(nom), codis.at(bessona->second)) << t.Nom;
        }
        ++comprovades;
    }
    // A loop over an empty or cut-down table would pass with few checks or none; this floor
    // catches it.
    EXPECT_GE(comprovades, 100);
}

TEST(MacroTaula, KeyWordsOfTheStoredFormat)
{
    struct Cas {
        const char* Nom;
        quint32 ParamL;
    };
    const Cas casos[] = {{"LEFTSHIFT", MacroParamMajEsquerra}, {"RIGHTSHIFT", MacroParamMajDreta},
                         {"LEFTCTRL", MacroParamCtrl},         {"LEFTALT", MacroParamAlt},
                         {"SPACE", MacroParamEspai},           {"APOSTROPHE", MacroParamAccentAgut},
                         {"LEFTBRACE", MacroParamAccentGreu},  {"PAUSE", MacroParamPausa}};
    for (const Cas& c : casos) {
        const tZ72TeclaMacro* t = Tecla(c.Nom);
        ASSERT_NE(t, nullptr) << c.Nom;
        // ParamL packs the virtual key in the low byte and the scan code above it: 0x1E41 is scan
        // 0x1E with key 0x41.
        EXPECT_EQ(quint32(t->VK) + 256u * t->Scan, c.ParamL) << c.Nom;
        // PAUSE is looked up here as not extended. It shares scan 0x45 with NUMLOCK, which is
        // found below with the flag set.
        EXPECT_EQ(TeclaDeParam(c.ParamL, false), t) << c.Nom;
    }
    // Num Lock travels extended; the keypad slash too.
    EXPECT_EQ(TeclaDeParam(0x4590, true), Tecla("NUMLOCK"));
    EXPECT_EQ(TeclaDeParam(0x356F, true), Tecla("KPSLASH"));
}

TEST(MacroText, TextsBecomeKeyEventsAndBack)
{
    struct Cas {
        QString Text;
        QString Escrit;
    };
    const Cas casos[] = {
        {"Hola", "Hola"},
        {"àèìòù ÀÈÌÒÙ", "àèìòù ÀÈÌÒÙ"},
        {"áéíóú ÁÉÍÓÚ", "áéíóú ÁÉÍÓÚ"},
        {"äëïöü ÄËÏÖÜ âêîôû", "äëïöü ÄËÏÖÜ âêîôû"},
        {"Ñandú Çà", "Ñandú Çà"},
        {"\\|@#¬[]{}", "\\|@#¬[]{}"},
        {"12,50 €", "12,50 €"},
        {"a*b", "a*b"},
        {"  espacios  ", "espacios"},
        {"lectura_", "lectura"},
        {"3*", "3\r"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(TextDeEvents(EventsDeText(c.Text)), c.Escrit) << c.Text.toStdString();
}

TEST(MacroText, KeysOfCapitalsAccentsAndBraces)
{
    const quint32 shift = MacroParamMajEsquerra;
    // A capital letter: Shift held around the letter.
    tZ72EventsMacro a = EventsDeText("A");
    // Press and release of two keys make four events: Shift down, A down, A up, Shift up. The size
    // is asserted first because the indexing below relies on it.
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0].message, MacroTeclaPremuda);
    EXPECT_EQ(a[0].paramL, shift);
    EXPECT_EQ(a[1].paramL, 0x1E41u);
    EXPECT_EQ(a[3].message, MacroTeclaDeixada);
    EXPECT_EQ(a[3].paramL, shift);
    // ñ has its own key.
    tZ72EventsMacro n = EventsDeText("ñ");
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(n[0].paramL, 0x27C0u);
    // è: the grave-accent key, then e.
    tZ72EventsMacro e = EventsDeText("è");
    ASSERT_EQ(e.size(), 4);
    // The accent key is pressed and released before the letter, so the press of e sits at index 2.
    EXPECT_EQ(e[0].paramL, MacroParamAccentGreu);
    EXPECT_EQ(e[2].paramL, 0x1245u);
    // {: Ctrl and Alt held (system keys) with the acute-accent key.
    tZ72EventsMacro b = EventsDeText("{");
    // Three keys, two events each. Ctrl goes down first and comes up last, and that last release
    // is a plain one although its press was a system one.
    ASSERT_EQ(b.size(), 6);
    EXPECT_EQ(b[0].message, MacroTeclaSistemaPremuda);
    EXPECT_EQ(b[0].paramL, MacroParamCtrl);
    EXPECT_EQ(b[1].paramL, MacroParamAlt);
    EXPECT_EQ(b[2].paramL, MacroParamAccentAgut);
    EXPECT_EQ(b[5].paramL, MacroParamCtrl);
    EXPECT_EQ(b[5].message, MacroTeclaDeixada);
    // A last "*" is Enter; elsewhere it is the asterisk.
    EXPECT_EQ(EventsDeText("*").at(0).paramL, 0x1C0Du);
    // The asterisk's own key comes second, behind the event at index 0, whereas Enter above is the
    // first event.
    EXPECT_EQ(EventsDeText("*x").at(1).paramL, 0x1BBBu);
}

TEST(MacroText, StoredTextRoundTripAndStopKeys)
{
    tZ72EventsMacro gravats = EventsDeText("ab");
    // Distinct times 0, 10, 20, 30 let the comparisons below show that each event keeps its own.
    for (int i = 0; i < gravats.size(); ++i)
        gravats[i].time = quint32(10 * i);
    // The stop keys held at the end of a key macro.
    gravats.append({MacroTeclaPremuda, MacroParamCtrl, 0x1D, 50, 0});
    gravats.append({MacroTeclaSistemaPremuda, MacroParamAlt, 0x38, 60, 0});
    const QString text = TextBDDeEvents(gravats);
    // A group is message, paramL, paramH, time in decimal: 7745 is 0x1E41, the A key, and 30 its
    // scan code.
    EXPECT_TRUE(text.startsWith("[256,7745,30,0],[257,7745,30,10]")) << text.toStdString();

    const tZ72EventsMacro llegits = EventsDeTextBD(text);
    // Reading puts a release of the left Shift in front, so recorded event i comes back at i + 1.
    ASSERT_EQ(llegits.size(), gravats.size() + 1);
    EXPECT_EQ(llegits.first(), (tZ72EventMacro{MacroTeclaDeixada, MacroParamMajEsquerra, 1, 0, 0}));
    // Stops before the last two events, the held Ctrl and Alt, because they come back changed.
    for (int i = 0; i < gravats.size() - 2; ++i)
        EXPECT_EQ(llegits.at(i + 1), gravats.at(i)) << i;
    // Replayed as releases: nothing stays held.
    EXPECT_EQ(llegits.at(llegits.size() - 2).message, MacroTeclaDeixada);
    EXPECT_EQ(llegits.at(llegits.size() - 2).paramL, MacroParamCtrl);
    EXPECT_EQ(llegits.last().message, MacroTeclaSistemaDeixada);
    EXPECT_EQ(llegits.last().paramL, MacroParamAlt);
    EXPECT_EQ(TextDeEvents(llegits), "ab");

    // Groups that cannot be read are skipped; no group at all is no macro.
    const tZ72EventsMacro mixt = EventsDeTextBD("[256,7745,30,0],[x,1,2,3],[257,7745,30,5],[1,2],[256,1,2,3],[256,4,5,6]");
    // Four of the six groups are readable, plus the leading Shift release.
    EXPECT_EQ(mixt.size(), 5);
    // The leading Shift release is not added when no group was read, so the result is truly empty.
    EXPECT_TRUE(EventsDeTextBD(QString()).isEmpty());
    EXPECT_TRUE(EventsDeTextBD("basura").isEmpty());
}

TEST_F(MacroTecles, TypesTextsWithAccentsAndCapitalsIntoTheFocusedEdit)
{
    const struct {
        QString Text;
        QString Esperat;
    } casos[] = {{"Camión Ñandú", "Camión Ñandú"},
                 {"PINGÜINO crème brûlée", "PINGÜINO crème brûlée"},
                 {"{x} [y] @z #1 \\ |", "{x} [y] @z #1 \\ |"},
                 {" 12,500 kg_", "12,500 kg"}};
    for (const auto& c : casos) {
        // A new window per case, so the edit starts empty.
        FinestraEdit f;
        ReprodueixMacroText(c.Text);
        // Read with no event processing in between: the replay must have delivered its keys, and
        // gone back to idle, by the time it returns.
        EXPECT_EQ(f.Edit->text(), c.Esperat) << c.Text.toStdString();
        EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
    }
    // A last "*" presses Enter.
    FinestraEdit f;
    int enter = 0;
    QObject::connect(f.Edit, &QLineEdit::returnPressed, [&enter] { ++enter; });
    ReprodueixMacroText("0012*");
    EXPECT_EQ(f.Edit->text(), "0012");
    EXPECT_EQ(enter, 1);
}
