/*
 * Checks a prompt made of an edit, a description panel and a lookup, whose behaviour is chosen by
 * a numeric type. The first tests need only the global settings: one walks a table of expected
 * settings for each type, and the others follow typing, geometry, disabling, validation and the F3
 * key. Requests to the main window are posted, so a recording window is read after processEvents.
 * The later tests run on a real company database with a small text catalogue, where customers,
 * month names and table positions can be resolved.
 */
#include "EmpresaProva.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.DemoPreg.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An edit takes 8 pixels per character plus 7, so 30 characters give 247.
constexpr int kAmpleEdit30 = 30 * 8 + 7;

// One row of the type table: a range of types with their shared settings and each type's
// lookup ("table X" for a dictionary table, else the code).
struct FilaTipus {
    int primer;
    // Inclusive: the row from 3 to 6 covers four types.
    int ultim;
    tZ72TipusDada kind;
    // Also fixes the edit's width, so a wrong length shows up in the geometry checks too.
    int maxLength;
    // When unset, the test expects a fresh prompt's default of 30. For unset decimals it expects
    // 0.
    int longitud;  // -1: not set by the type
    int decimals;  // -1: not set by the type
    const char* chars;  // nullptr: any character
    // On a fresh prompt both -1 and 0 must come out as off; they differ only in whether the type
    // sets it.
    int majuscules;  // -1 not set, 0 off, 1 on
    bool senseFormat;
    bool dreta;
    // With 0 the prompt must keep the 365 pixels it is created with.
    int width;  // 0: none imposed
    // On a fresh prompt -1 and 1 both end with the panel shown. With 0 the prompt shrinks to the
    // width of its edit.
    int panel;  // -1 untouched, 0 hidden, 1 shown
    // One entry per type, in type order. "0" stands for a type without a lookup.
    std::vector<const char*> cerques;
};

// The rows follow one another without gaps from type 0 to type 251. A new type needs a row of its
// own, or an entry in a row whose settings it shares, or the count at the end of the test that
// walks the table no longer matches.
const std::vector<FilaTipus>& filesTipus()
{
    static const std::vector<FilaTipus> files = {
        {0, 0, tNumericPositiu, 4, 4, 0, nullptr, -1, false, false, 140, -1, {"0"}},
        {1, 2, tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 120, -1, {"0", "0"}},
        {3, 6, tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, {"10002", "10003", "10003", "10002"}},
        {7, 8, tCaracter, 4, 4, 0, "0123456789N", 1, false, false, 0, -1, {"10005", "10035"}},
        {9, 20, tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, {"10009", "10199", "10199", "10033", "10200", "10200", "10198", "10201", "10201", "10202", "10069", "10069"}},
        {21, 21, tCaracter, 11, 11, -1, nullptr, 1, false, false, 0, -1, {"10021"}},
        {22, 22, tCaracter, 40, 40, -1, nullptr, -1, false, false, 0, 0, {"0"}},
        {23, 23, tCaracter, 30, 30, -1, nullptr, -1, false, false, 0, 0, {"0"}},
        {24, 24, tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTU", 1, false, false, 88, -1, {"0"}},
        {25, 25, tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUN", 1, false, false, 88, -1, {"0"}},
        {26, 26, tCaracter, 1, 1, -1, "ABCDEFGHIJKLMNOPQRSTU", 1, false, false, 88, -1, {"0"}},
        {27, 27, tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUV", 1, false, false, 88, -1, {"0"}},
        {28, 28, tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUNV", 1, false, false, 88, -1, {"0"}},
        {29, 29, tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 88, -1, {"0"}},
        {30, 31, tCaracter, 7, 7, -1, "0123456789", 1, false, false, 0, -1, {"10029", "10030"}},
        {32, 32, tCaracter, 10, -1, -1, nullptr, 1, false, false, 0, -1, {"taula USUARIOS"}},
        {33, 33, tCaracter, 8, 8, -1, nullptr, 1, false, false, 73, -1, {"0"}},
        {34, 34, tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, {"taula JXGSC"}},
        {35, 35, tNumeric, 8, -1, -1, nullptr, -1, true, false, 0, -1, {"taula JXSBC"}},
        {36, 36, tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, {"taula JXDEP"}},
        {37, 37, tCaracter, 3, 3, 0, "*0123456789", -1, false, true, 0, -1, {"taula JXDEP"}},
        {38, 42, tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, {"10008", "10143", "10000", "10001", "10008"}},
        {43, 44, tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"taula KDPRO", "10040"}},
        {45, 45, tNumericPositiu, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"0"}},
        {46, 47, tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"taula KDVEN", "0"}},
        {48, 50, tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"taula KDPCL", "taula KDCLI", "taula KDCLI"}},
        {51, 52, tNumericPositiu, 3, -1, -1, nullptr, -1, false, false, 0, -1, {"taula KDSEC", "0"}},
        {53, 56, tCaracter, 13, -1, -1, nullptr, 1, false, false, 0, -1, {"taula KDART", "10036", "10037", "10051"}},
        {57, 57, tCaracter, 16, -1, -1, nullptr, 1, false, false, 0, -1, {"10042"}},
        {58, 58, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10071"}},
        {59, 64, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10056", "10023", "10024", "10025", "10026", "10027"}},
        {65, 65, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10028"}},
        {66, 66, tCaracter, 30, -1, -1, nullptr, 1, false, false, 0, 0, {"taula KDPRM"}},
        {67, 67, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10049"}},
        {68, 68, tNumeric, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"0"}},
        {69, 69, tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"0"}},
        {70, 70, tCaracter, 1, 1, -1, " 0123456789", 1, false, false, 0, -1, {"0"}},
        {71, 71, tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"0"}},
        {72, 73, tCaracter, 4, -1, -1, " 0123456789", -1, false, false, 0, 1, {"10031", "10032"}},
        {74, 74, tCaracter, 12, -1, -1, nullptr, 1, true, false, 0, -1, {"taula KDCVC"}},
        {75, 75, tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, {"10331"}},
        {76, 84, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10052", "10130", "10093", "10094", "10095", "10096", "10097", "10098", "10099"}},
        {85, 133, tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, {"10100", "10077", "10078", "10079", "10080", "10081", "10082", "10083", "10084", "10085", "10086", "10087", "10088", "10089", "10090", "10091", "10092", "10166", "10167", "10168", "10169", "10170", "10171", "10172", "10173", "10174", "10175", "10176", "10177", "10178", "10179", "10180", "10181", "10182", "10183", "10184", "10185", "10186", "10187", "10188", "10189", "10190", "10191", "10192", "10193", "10194", "10195", "10196", "10197"}},
        {134, 134, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10101"}},
        {135, 135, tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, {"10120"}},
        {136, 137, tCaracter, 3, -1, -1, nullptr, 1, false, false, 0, -1, {"10207", "10210"}},
        {138, 139, tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, {"10214", "10211"}},
        {140, 143, tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, {"10139", "10121", "10122", "10123"}},
        {144, 149, tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, {"10103", "10126", "10104", "10127", "10128", "10105"}},
        {150, 150, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10153"}},
        {151, 154, tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, {"10154", "10155", "10156", "10157"}},
        {155, 155, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10158"}},
        {156, 159, tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, {"10159", "10164", "10165", "10151"}},
        {160, 163, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10152", "10150", "10012", "10012"}},
        {164, 164, tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, {"10102"}},
        {165, 166, tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, {"10129", "10134"}},
        {167, 168, tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 0, -1, {"10073", "10215"}},
        {169, 169, tCaracter, 5, 5, 0, nullptr, 1, false, false, 0, -1, {"10020"}},
        {170, 170, tCaracter, 4, 4, 0, nullptr, 1, false, false, 0, -1, {"10141"}},
        {171, 171, tCaracter, 5, 5, 0, nullptr, 1, false, false, 0, -1, {"10244"}},
        {172, 173, tCaracter, 8, -1, -1, nullptr, 1, false, false, 0, -1, {"10060", "10061"}},
        {174, 175, tCaracter, 4, -1, -1, nullptr, 1, false, false, 0, -1, {"10057", "10070"}},
        {176, 176, tCaracter, 3, -1, -1, nullptr, 1, false, false, 0, -1, {"10068"}},
        {177, 177, tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, {"10058"}},
        {178, 179, tCaracter, 6, -1, -1, nullptr, 1, false, false, 0, -1, {"10062", "10066"}},
        {180, 180, tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, {"10063"}},
        {181, 182, tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, {"10064", "10065"}},
        {183, 183, tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"10059"}},
        {184, 184, tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"10067"}},
        {185, 185, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10049"}},
        {186, 186, tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, {"10278"}},
        {187, 187, tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, {"10294"}},
        {188, 188, tCaracter, 30, -1, -1, nullptr, 1, false, false, 0, -1, {"10218"}},
        {189, 190, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10233", "0"}},
        {191, 192, tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, {"taula YFVEN", "0"}},
        {193, 193, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10223"}},
        {194, 194, tCaracter, 20, -1, -1, nullptr, 1, false, false, 0, -1, {"0"}},
        {195, 195, tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, {"10220"}},
        {196, 196, tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"taula YFCLI"}},
        {197, 197, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10221"}},
        {198, 199, tNumeric, 3, -1, -1, nullptr, -1, true, false, 0, -1, {"taula YFAGE", "0"}},
        {200, 200, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10222"}},
        {201, 201, tNumeric, 3, -1, -1, nullptr, -1, true, false, 0, -1, {"taula YFAGE"}},
        {202, 202, tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, {"10234"}},
        {203, 203, tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, {"10224"}},
        {204, 204, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10225"}},
        {205, 205, tNumeric, 1, -1, -1, nullptr, -1, true, false, 0, -1, {"10226"}},
        {206, 209, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10227", "10229", "10230", "10228"}},
        {210, 210, tCaracter, 4, -1, -1, nullptr, 1, false, false, 0, -1, {"10235"}},
        {211, 211, tNumeric, 6, -1, -1, nullptr, 1, true, false, 0, -1, {"10280"}},
        {212, 212, tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, {"10281"}},
        {213, 213, tCaracter, 4, -1, -1, " 0123456789", -1, false, false, 0, 1, {"10031"}},
        {214, 214, tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, {"10251"}},
        {215, 215, tCaracter, 2, 2, -1, nullptr, -1, false, false, 0, -1, {"10255"}},
        {216, 217, tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, {"taula WBCON", "taula WBEMP"}},
        {218, 218, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10291"}},
        {219, 234, tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, {"taula WBEMP", "taula WBEMP", "10257", "10307", "10308", "10326", "10307", "10317", "10318", "10319", "10320", "10321", "10322", "10295", "10296", "10304"}},
        {235, 235, tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, {"taula WBTRA"}},
        {236, 236, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10293"}},
        {237, 237, tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, {"10301"}},
        {238, 238, tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, {"10302"}},
        {239, 243, tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, {"10297", "10298", "10306", "10327", "10316"}},
        {244, 244, tNumericPositiu, 5, 5, -1, nullptr, -1, false, false, 0, -1, {"taula WBPER"}},
        {245, 245, tCaracter, 9, 9, -1, nullptr, 0, false, false, 0, -1, {"10329"}},
        {246, 246, tCaracter, 3, 3, -1, nullptr, 1, false, false, 0, -1, {"10252"}},
        {247, 247, tCaracter, 2, 2, -1, "0123456789AE", 1, false, false, 0, -1, {"10256"}},
        {248, 248, tCaracter, 2, 2, -1, "0123456789", 1, false, false, 0, -1, {"10299"}},
        {249, 249, tCaracter, 2, 2, -1, "0123456789A", 1, false, false, 0, -1, {"10292"}},
        {250, 250, tCaracter, 2, 2, -1, "0123456789E", 1, false, false, 0, -1, {"10300"}},
        {251, 251, tCaracter, 4, 4, -1, "0123456789FIPT", 1, false, false, 0, -1, {"10333"}},
    };
    return files;
}

// A dictionary stand-in: each table name gets its own position, from 7000 on.
int posicioTaula(const QString& taula)
{
    // Static, so a name keeps its position for the whole run: the first name asked for gets 7000,
    // the next new one 7001. The numbers depend on the order of the calls, which does no harm
    // because the expected and the actual code are both resolved through this same function.
    static QStringList noms;
    if (!noms.contains(taula))
        noms << taula;
    return 7000 + int(noms.indexOf(taula));
}

// Turns a table entry into the code expected for one module, given by programa2. The module
// matters for two types only.
int cercaEsperada(const char* cerca, const QString& programa2, int tipus)
{
    const QString c = QString::fromLatin1(cerca);
    // In the JX module these two types look up the JXSBC table whatever their row says; in other
    // modules the row's entry holds.
    if ((tipus == tZ72PregJXSBC || tipus == tZ72PregJXSBCambInexistents) && programa2 == QLatin1String("JX"))
        return posicioTaula(QStringLiteral("JXSBC"));
    // The prefix with its blank is six characters long, so "taula KDCLI" leaves "KDCLI".
    if (c.startsWith(QLatin1String("taula ")))
        return posicioTaula(c.mid(6));
    // A plain entry is the code itself: "10030" gives 10030 and "0" gives 0.
    return c.toInt();
}

}  // namespace

// Every type against its row of the table: the edit's settings after SetTipus on a fresh prompt,
// the prompt's width and panel, and the lookup code for this module and for the accounting one.
TEST(Preg, EveryTypeAppliesItsRowOfSettings)
{
    // Declared first, so the global settings exist for as long as the prompts built below.
    tZ72GLOBInstancia glob;
    int vistos = 0;
    for (const FilaTipus& f : filesTipus()) {
        // Protects the index into cerques further down: a row with too few entries stops the test
        // here instead of reading past the end.
        ASSERT_EQ(int(f.cerques.size()), f.ultim - f.primer + 1) << "row " << f.primer;
        for (int t = f.primer; t <= f.ultim; ++t) {
            SCOPED_TRACE(::testing::Message() << "type " << t);
            ++vistos;
            // A new prompt for each type, because some settings outlast a change of type, such as
            // a hidden panel or a narrowed width, and would spoil the next comparison.
            tZ72Preg p;
            p.SetTipus(tZ72PregTipus(t));
            tZ72Edit* e = p.Editor();
            EXPECT_EQ(p.TipusEditor(), f.kind);
            EXPECT_EQ(p.MaxLength(), f.maxLength);
            EXPECT_EQ(p.Longitud(), f.longitud >= 0 ? f.longitud : 30);
            EXPECT_EQ(p.LongitudDecimals(), f.decimals >= 0 ? f.decimals : 0);
            EXPECT_EQ(e->CaractersValids, f.chars ? QString::fromLatin1(f.chars) : QString());
            EXPECT_EQ(e->Majuscules, f.majuscules == 1);
            EXPECT_EQ(e->Formatat, !f.senseFormat);
            EXPECT_EQ(e->ObligaAlineacioDreta, f.dreta);
            // For type 0, with 4 characters, the edit is 39 wide and the prompt 140, so the panel
            // starts at 44 and is 96 wide.
            const int ampleEdit = f.maxLength * 8 + 7;
            EXPECT_EQ(e->width(), ampleEdit);
            EXPECT_EQ(p.MostrarDescripcio(), f.panel != 0);
            // A hidden panel wins over any width, then comes the type's own width, and last the
            // default of 365.
            const int ample = f.panel == 0 ? ampleEdit : (f.width > 0 ? f.width : 365);
            EXPECT_EQ(p.width(), ample);
            EXPECT_EQ(p.Descripcio()->x(), ampleEdit + 5);
            // The floor matters when the panel is hidden: type 22 has an edit and a prompt of 327
            // each, and 327 - 327 - 5 would be negative.
            EXPECT_EQ(p.Descripcio()->width(), std::max(0, ample - ampleEdit - 5));
            for (const QString& programa2 : {QStringLiteral("KD"), QStringLiteral("JX")}) {
                // The table resolver is passed in as a function, so the codes can be checked
                // without an open company.
                EXPECT_EQ(RetornaMSG_BUSCAAssociat(tZ72PregTipus(t), programa2, posicioTaula),
                          cercaEsperada(f.cerques[size_t(t - f.primer)], programa2, t))
                    << programa2.toStdString();
            }
        }
    }
    // Catches a type added to the enumeration without a row here. Types 0 to 251 make 252.
    EXPECT_EQ(vistos, NumPregTipus);
}

TEST(Preg, FreshPromptIsAnEightDigitSubAccountField)
{
    tZ72GLOBInstancia glob;
    tZ72Preg p;
    // The constructor already applies a type, so a prompt can be used without calling SetTipus.
    EXPECT_EQ(p.Tipus(), tZ72PregJXSBC);
    EXPECT_EQ(p.MaxLength(), 8);
    EXPECT_EQ(p.TipusEditor(), tSubcompte);
    EXPECT_EQ(p.width(), 365);
    EXPECT_EQ(p.height(), p.Editor()->height());
    EXPECT_TRUE(p.MostrarDescripcio());
    EXPECT_EQ(p.TipusInicialitzacio(), tZ72iCap);
    // Without an open company the year is the working date's.
    EXPECT_EQ(p.Any, QDate::currentDate().year());
}

// Types that name no valid characters accept any, whatever the previous type allowed.
TEST(Preg, ValidCharactersFollowTheCurrentType)
{
    tZ72GLOBInstancia glob;
    // The keys typed and the text they must leave. Letters are raised to capitals before being
    // compared with the valid ones, so "b" passes as "B".
    struct Cas {
        tZ72PregTipus tipus;
        const char* tecles;
        const char* esperat;
    } casos[] = {
        {tZ72PregSeriesAmbNSenseTOTES, " ", ""},
        {tZ72PregSeriesAmbNSenseTOTES, "b", "B"},
        {tZ72PregSeriesAmbNSenseTOTES, "v", ""},
        {tZ72PregSeries, " ", " "},
        {tZ72PregSeries, "v", ""},
        {tZ72PregSeriesAmbV, "v", "V"},
        {tZ72PregSeriesAmbVN, "v", "V"},
        {tZ72PregFormaPagament, "03a03", "0303"},
        {tZ72PregWBContractesTreball, "f1x", "F1"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(::testing::Message() << "type " << int(c.tipus) << " keys '" << c.tecles << "'");
        tZ72Preg p;
        p.SetTipus(c.tipus);
        // Sent as single key presses, so that the edit's filter sees each character. With "f1x"
        // the F and the 1 pass and the X is dropped, leaving "F1"; "03a03" loses its letter.
        QTest::keyClicks(p.Editor(), QString::fromLatin1(c.tecles));
        EXPECT_EQ(p.Text(), QString::fromLatin1(c.esperat));
    }
    // A series type, then the article type, which lists no characters: letters and digits pass.
    tZ72Preg p;
    p.SetTipus(tZ72PregSeriesAmbNSenseTOTES);
    // The second type must clear the list left by the first. Otherwise the dash and the 7 typed
    // below would be refused, since a series list holds neither.
    p.SetTipus(tZ72PregKDART);
    EXPECT_TRUE(p.Editor()->CaractersValids.isEmpty());
    QTest::keyClicks(p.Editor(), QStringLiteral("caf-7"));
    EXPECT_EQ(p.Text(), QStringLiteral("CAF-7"));
}

TEST(Preg, DescriptionTypesHideThePanelForGood)
{
    tZ72GLOBInstancia glob;
    tZ72Preg p;
    p.SetTipus(tZ72PregKDCLIDesc);
    EXPECT_FALSE(p.MostrarDescripcio());
    EXPECT_TRUE(p.Descripcio()->isHidden());
    EXPECT_EQ(p.width(), kAmpleEdit30);
    // The next type does not bring the panel back.
    p.SetTipus(tZ72PregKDCLI);
    EXPECT_FALSE(p.MostrarDescripcio());
    // The customer type allows 5 characters, so with the panel still hidden the prompt shrinks
    // from 247 to 47.
    EXPECT_EQ(p.width(), 5 * 8 + 7);
    // Remittance types switch it on again, but the prompt keeps the width it had: the panel
    // gets only what is left beside the shorter edit.
    p.SetTipus(tZ72PregKDRemesesCobraments);
    EXPECT_TRUE(p.MostrarDescripcio());
    EXPECT_EQ(p.width(), 5 * 8 + 7);
    // In numbers: 47 for the prompt, less 39 for the edit and 5 for the gap, leaves a panel of 3
    // pixels.
    EXPECT_EQ(p.Descripcio()->width(), (5 * 8 + 7) - (4 * 8 + 7) - 5);
}

TEST(Preg, ShowingTheDescriptionFollowsTheTypeWidth)
{
    tZ72GLOBInstancia glob;
    struct Cas {
        tZ72PregTipus tipus;
        int ample;
    } casos[] = {{tZ72PregAny, 140}, {tZ72PregMes, 120}, {tZ72PregSeries, 88}, {tZ72PregJXNumeroDocASS, 73}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(int(c.tipus));
        tZ72Preg p;
        p.SetTipus(c.tipus);
        EXPECT_EQ(p.width(), c.ample);
        // Hiding the panel narrows the prompt to its edit, and showing it again must restore the
        // width that belongs to the type. For the year that is 140, then 39, then 140.
        p.SetMostrarDescripcio(false);
        EXPECT_EQ(p.width(), p.Editor()->width());
        EXPECT_TRUE(p.Descripcio()->isHidden());
        p.SetMostrarDescripcio(true);
        EXPECT_EQ(p.width(), c.ample);
        // The last case needs the floor of 0: its 8 characters make an edit of 71, and 73 - 71 - 5
        // is -3.
        EXPECT_EQ(p.Descripcio()->geometry(),
                  QRect(p.Editor()->width() + 5, 0, std::max(0, c.ample - p.Editor()->width() - 5), p.Editor()->height()));
    }
    // Without a width of its own the type keeps the current one; a wider prompt widens the panel.
    tZ72Preg p;
    // Widened before the type is set, to show that a type without a width leaves the outer size
    // alone.
    p.resize(500, p.height());
    p.SetTipus(tZ72PregKDART);
    EXPECT_EQ(p.width(), 500);
    // The 13 characters make an edit of 111, which leaves 384 for the panel.
    EXPECT_EQ(p.Descripcio()->width(), 500 - (13 * 8 + 7) - 5);
    // A shorter edit moves the panel left and lets it grow, while the prompt stays at 500: the
    // edit is now 39, and the panel starts at 44 and is 456 wide.
    p.SetMaxLength(4);
    EXPECT_EQ(p.Editor()->width(), 4 * 8 + 7);
    EXPECT_EQ(p.Descripcio()->x(), 4 * 8 + 7 + 5);
    EXPECT_EQ(p.Descripcio()->width(), 500 - (4 * 8 + 7) - 5);
}

TEST(Preg, DisabledPromptShowsABlankFieldAndKeepsItsValue)
{
    tZ72GLOBInstancia glob;
    QWidget form;
    // Declared after its parent so that it is destroyed first and leaves the form's list of
    // children. In the other order the form would delete an object that lives on the stack.
    tZ72Preg p(&form);
    p.SetTipus(tZ72PregKDART);
    p.SetText(QStringLiteral("CAFE"));
    p.SetTexteDescripcio(QStringLiteral("Café solo   "));
    // Trailing blanks are cut from the description when it is read back.
    EXPECT_EQ(p.TexteDescripcio(), QStringLiteral("Café solo"));
    // A child counts as visible only when its parents are shown, so the isVisible checks below
    // depend on this.
    form.show();

    // Disabling changes only what is seen. The field looks blank and the panel's caption is empty,
    // but Text and TexteDescripcio still answer with the stored values, and enabling brings the
    // caption back.
    p.SetEnabled(false);
    ASSERT_NE(p.EditorNoEnabled(), nullptr);
    EXPECT_TRUE(p.EditorNoEnabled()->isVisible());
    EXPECT_TRUE(p.EditorNoEnabled()->text().isEmpty());
    EXPECT_FALSE(p.EditorNoEnabled()->isEnabled());
    EXPECT_EQ(p.EditorNoEnabled()->geometry(), p.Editor()->geometry());
    EXPECT_TRUE(p.Descripcio()->Caption().isEmpty());
    EXPECT_FALSE(p.Editor()->isEnabled());
    EXPECT_EQ(p.Text(), QStringLiteral("CAFE"));
    EXPECT_EQ(p.TexteDescripcio(), QStringLiteral("Café solo"));
    // The blank edit lies on top of the real one.
    EXPECT_EQ(p.childAt(p.Editor()->geometry().center()), p.EditorNoEnabled());

    p.SetEnabled(true);
    // The blank edit is hidden, not deleted, so the pointer may still be used here.
    EXPECT_FALSE(p.EditorNoEnabled()->isVisible());
    EXPECT_EQ(p.Descripcio()->Caption(), QStringLiteral("Café solo"));
    EXPECT_TRUE(p.Editor()->isEnabled());

    // Asked to keep the value in sight, the real edit stays in front.
    tZ72Preg q(&form);
    // Set before disabling, since it decides whether a blank edit is created at all; with it on,
    // EditorNoEnabled stays null.
    q.MostraValorQuanNotEnabled = true;
    q.SetText(QStringLiteral("43000001"));
    q.SetTexteDescripcio(QStringLiteral("Clientes"));
    // The form is already on screen, and a child added to a visible parent stays hidden until it
    // is shown itself.
    q.show();
    q.SetEnabled(false);
    EXPECT_EQ(q.EditorNoEnabled(), nullptr);
    EXPECT_EQ(q.Descripcio()->Caption(), QStringLiteral("Clientes"));
    EXPECT_EQ(q.childAt(q.Editor()->geometry().center()), q.Editor());
}

TEST(Preg, OwnerValidationRunsOnlyAfterTheTypeCheck)
{
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    glob->SetFinestraPrincipal(&principal);
    tZ72Preg p;
    p.SetTipus(tZ72PregAny);
    QStringList vistos;
    bool resposta = true;
    // The text arrives by reference, so the handler could change it; here it only records what it
    // was given and returns the answer the test has set.
    p.OnValida = [&](tZ72Preg* sender, QString& text, bool) {
        EXPECT_EQ(sender, &p);
        vistos << text;
        return resposta;
    };
    p.SetText(QStringLiteral("1900"));
    EXPECT_FALSE(p.Valida(false));
    // The type refuses 1900 first, so the owner is never asked. The handler can therefore count on
    // a value that has passed the type's own check.
    EXPECT_TRUE(vistos.isEmpty());
    // The refused year is emptied (its type has no lookup, so nothing goes to the main window).
    EXPECT_TRUE(p.Text().isEmpty());

    p.SetText(QStringLiteral("2026"));
    EXPECT_TRUE(p.Valida(false));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("2026")});
    // The owner may refuse too; the field is then emptied as for the type's refusal.
    resposta = false;
    p.SetText(QStringLiteral("2027"));
    EXPECT_FALSE(p.Valida(false));
    // The second entry shows that the owner was asked about 2027 and that the refusal is the
    // owner's, not the type's.
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_TRUE(p.Text().isEmpty());
    // A lookup after a refusal takes two rounds of events to arrive, so both are run before
    // concluding that none was requested.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal.Valors(WM_BuscaF3).isEmpty());
}

// A refused value of a type with a lookup is emptied and its lookup requested once the
// current event is over.
TEST(Preg, RefusedValueEmptiesTheFieldAndOpensItsLookup)
{
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    glob->SetFinestraPrincipal(&principal);
    tZ72Preg p;
    p.SetTipus(tZ72PregKDRemesesCobraments);
    // This type wants all four digits: "12" is refused and "0012", tried at the end, is accepted.
    p.SetText(QStringLiteral("12"));
    EXPECT_FALSE(p.Valida(false));
    EXPECT_TRUE(p.Text().isEmpty());
    // Nothing has been sent yet at this point; Valida only queues the key, so the caller can
    // finish its own work first.
    EXPECT_TRUE(principal.Missatges.isEmpty());
    // The posted F3 reaches the prompt, which then posts the lookup request.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Valors(WM_BuscaF3), QList<QVariant>{10031});

    p.SetText(QStringLiteral("0012"));
    EXPECT_TRUE(p.Valida(false));
    EXPECT_EQ(p.Text(), QStringLiteral("0012"));
}

TEST(Preg, NumericMinusAloneIsEmptied)
{
    tZ72GLOBInstancia glob;
    tZ72Preg p;
    p.SetTipus(tZ72PregKDRutaEnvio);
    p.SetText(QStringLiteral("-"));
    // A sign without digits is treated as an empty field, not as an error: validation succeeds and
    // the minus is removed.
    EXPECT_TRUE(p.Valida(false));
    EXPECT_TRUE(p.Text().isEmpty());
}

TEST(Preg, EmptiedFirstOrLastFieldGetsItsStartingValueBack)
{
    tZ72GLOBInstancia glob;
    tZ72Preg p;
    p.SetTipus(tZ72PregMes);
    p.SetTipusInicialitzacio(tZ72iUltim);
    // Works out the starting value from the type and the chosen kind, here the last month, and
    // remembers it as TexteInicial.
    p.InicialitzaSegonsTipusInicialitzacio();
    EXPECT_EQ(p.Text(), QStringLiteral("12"));
    EXPECT_EQ(p.TexteInicial(), QStringLiteral("12"));
    p.SetText(QString());
    // An empty field is not refused; validation puts the remembered starting value back.
    EXPECT_TRUE(p.Valida(false));
    EXPECT_EQ(p.Text(), QStringLiteral("12"));

    // Clears the remembered starting value too, besides the text and the description.
    p.PosaEnBlanc();
    EXPECT_TRUE(p.Text().isEmpty());
    EXPECT_TRUE(p.TexteInicial().isEmpty());
    EXPECT_TRUE(p.TexteDescripcio().isEmpty());
}

TEST(Preg, F3AsksTheMainWindowForTheTypesLookup)
{
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    glob->SetFinestraPrincipal(&principal);
    tZ72Preg p;
    p.SetTipus(tZ72PregFormaPagament);
    // Sent to the edit, which holds the focus in real use; the prompt has to pick the key up from
    // there.
    QTest::keyClick(p.Editor(), Qt::Key_F3);
    // One round is enough here because the key is delivered directly and only the request is
    // posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Valors(WM_BuscaF3), QList<QVariant>{10030});

    // The owner sees the key first (with the edit as sender); when it takes the key, no lookup.
    QWidget* vist = nullptr;
    p.OnKeyDown = [&](QWidget* sender, QKeyEvent* e) {
        vist = sender;
        // Returning true means the key has been dealt with, so the prompt does nothing more with
        // it.
        return e->key() == Qt::Key_F3;
    };
    QTest::keyClick(p.Editor(), Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(vist, p.Editor());
    // Still the single request of the first key press, since the list is never cleared in this
    // test.
    EXPECT_EQ(principal.Valors(WM_BuscaF3).size(), 1);

    // A type without a lookup asks for nothing.
    p.OnKeyDown = nullptr;
    // The handler was removed first, so the silence that follows can come only from the type.
    p.SetTipus(tZ72PregSeries);
    QTest::keyClick(p.Editor(), Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Valors(WM_BuscaF3).size(), 1);
}

TEST(Preg, PaymentTermsForwardersAnswerAsTheFreeFunctions)
{
    EXPECT_TRUE(tZ72Preg::VerificaFormaPago(QStringLiteral("0303030")));
    // The same digits without the leading zero, six instead of seven, are refused.
    EXPECT_FALSE(tZ72Preg::VerificaFormaPago(QStringLiteral("303030")));
    EXPECT_EQ(tZ72Preg::TextFormaPago(QStringLiteral("0303030"), false, false, 0), QString());
}

// ---- On a real company ------------------------------------------------------------------

namespace {

// A company with one more customer and a small interface catalogue holding the month names.
class PregEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp does not end this one, so it has to be asked
        // for. Going on would run the statements below without a usable company.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(fLang.isValid());
        // The file name is built from the library "ZQ" and the language number 1, the same values
        // given when opening it below.
        QFile f(fLang.filePath(QStringLiteral("ZQLANG01.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line is a number, a tab and a text. Text 150 packs the twelve months separated by
        // dollar signs, so month 3 is the third piece, "Marzo".
        f.write("100\tAviso\n108\tTodos\n"
                "150\tEnero$Febrero$Marzo$Abril$Mayo$Junio$Julio$Agosto$Septiembre$Octubre$Noviembre$Diciembre\n");
        // Closed before the library is opened, so that the buffered text is on disk when it is
        // read.
        f.close();
        // The folder is passed with a final slash.
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZQ"), false, 1, fLang.path() + QLatin1Char('/')));
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:N, :D)"),
                {{QStringLiteral("N"), 7}, {QStringLiteral("D"), QStringLiteral("Bar La Plaza")}});
        glob->SetFinestraPrincipal(&principal);
    }

    void TearDown() override
    {
        // Closed before the base class takes the company down, undoing SetUp in reverse order.
        Idioma().TancaLlibreria();
        EmpresaProva::TearDown();
    }

    QTemporaryDir fLang;
    // A member and not a local of SetUp, because the global settings keep a pointer to it while
    // the test runs.
    FinestraPrincipal principal;
};

}  // namespace

TEST_P(PregEmpresa, DescribesACustomerAndAMonth)
{
    // The prompt works in the fiscal year of the company settings.
    Executa(QStringLiteral("UPDATE KDINI SET I_EJERCIC=:A"), {{QStringLiteral("A"), 2026}});
    // The settings are held in memory, so the changed year counts only after this refresh. It must
    // also come before the prompt is created, which takes its year when built.
    context.RefrescaValorsTaulaINI();
    tZ72Preg client;
    EXPECT_EQ(client.Any, 2026);
    client.SetTipus(tZ72PregKDCLI);
    client.SetText(QStringLiteral("7"));
    // Looks up customer 7, inserted by the fixture, and stores the name both as the description
    // and as the panel's caption.
    EXPECT_TRUE(client.PosaValorADescripcio());
    EXPECT_EQ(client.TexteDescripcio(), QStringLiteral("Bar La Plaza"));
    EXPECT_EQ(client.Descripcio()->Caption(), QStringLiteral("Bar La Plaza"));
    EXPECT_FALSE(client.Descripcio()->isHidden());
    client.SetText(QStringLiteral("8"));
    // An unknown customer returns false and also wipes the earlier name, so the panel never shows
    // the description of another number.
    EXPECT_FALSE(client.PosaValorADescripcio());
    EXPECT_TRUE(client.TexteDescripcio().isEmpty());

    tZ72Preg mes;
    mes.SetTipus(tZ72PregMes);
    mes.SetText(QStringLiteral("3"));
    // Validation fills in the description as well, so no separate call to PosaValorADescripcio is
    // needed.
    EXPECT_TRUE(mes.Valida(false));
    EXPECT_EQ(mes.TexteDescripcio(), QStringLiteral("Marzo"));
    mes.SetText(QStringLiteral("13"));
    // 13 is past the last month: refused, and the field is emptied.
    EXPECT_FALSE(mes.Valida(false));
    EXPECT_TRUE(mes.Text().isEmpty());
}

TEST_P(PregEmpresa, CustomerLookupIsTheCustomerTable)
{
    tZ72Preg client;
    client.SetTipus(tZ72PregKDCLI);
    // The position comes from the company's own dictionary, so the test does not depend on a fixed
    // number. The assert makes sure the table was found.
    const int posicio = context.QuinaTaulaEs(QStringLiteral("KDCLI"));
    ASSERT_GT(posicio, 0);
    // The member version takes no resolver; it answers from the open company.
    EXPECT_EQ(client.RetornaMSG_BUSCAAssociat(), posicio);
    QTest::keyClick(client.Editor(), Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Valors(WM_BuscaF3), QList<QVariant>{posicio});
    // Tables of the sibling products are not in this dictionary.
    client.SetTipus(tZ72PregJXGSC3);
    // A table that cannot be found gives -1, which differs from the 0 of a type that has no lookup
    // at all.
    EXPECT_EQ(client.RetornaMSG_BUSCAAssociat(), -1);
}

// A refused section of the "use F2" kind keeps the text and shows the notice instead of a lookup.
TEST_P(PregEmpresa, SectionWithF2NoticeKeepsTheText)
{
    tZ72Preg seccio;
    seccio.SetTipus(tZ72PregKDSECAmbMissatgeF2);
    seccio.SetText(QStringLiteral("77"));
    // Here Valida still returns false, but the text stays for the user to correct, unlike the
    // refusals in the tests above.
    EXPECT_FALSE(seccio.Valida(false));
    EXPECT_EQ(seccio.Text(), QStringLiteral("77"));
    QCoreApplication::processEvents();
    // The notice must arrive exactly once, and the check that follows makes sure the usual lookup
    // was not requested as well.
    EXPECT_EQ(principal.Valors(WM_AvisKDSECAmbF2).size(), 1);
    EXPECT_TRUE(principal.Valors(WM_BuscaF3).isEmpty());
}

// Bodies written with TEST_P do not run until their suite is instantiated with parameters, which
// is left to this macro.
EMPRESA_PROVA_MOTORS(PregEmpresa);

TEST(PregDemo, PageHoldsTypicalPrompts)
{
    tZ72GLOBInstancia glob;
    QWidget pare;
    // The page is created under pare, which deletes it together with its prompts when the test
    // ends.
    QWidget* pagina = CreaPaginaDemoPreg(&pare);
    const QList<tZ72Preg*> preguntes = pagina->findChildren<tZ72Preg*>();
    EXPECT_GE(preguntes.size(), 10);
    // Found by its object name, so the demo page must keep the name "preg0" on its year prompt.
    auto* any = pagina->findChild<tZ72Preg*>(QStringLiteral("preg0"));
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->Text(), QStringLiteral("2026"));
    // The width that the year type imposes, as in the table of types.
    EXPECT_EQ(any->width(), 140);
}
