/*
 * Checks how lists of due days or months are packed into a seven-digit code and unpacked again,
 * first through the two static converters and then through the assistant that wraps them. A code
 * reads as two digits of count, three of first day and two of distance, so 30,60,90 is 03 030 30.
 * The middle tests call the assistant's question, change and process hooks directly, without a
 * window. The last ones open the real modal window, so each schedules its clicks before the call
 * that blocks; they share a fixture that holds the global instance.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Tractaments.AssistentFormaCobro.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One conversion and its expected result. An empty sortida stands for a refusal as well as for the
// result of an empty input, since the converters return an empty text in both cases.
struct Conversio { const char* entrada; const char* sortida; };

// The distance digits have two readings: values such as 02, 03 and 12 are months of 30 days, while
// 13 and above are days. So 30,90 (60 apart) packs as 02 030 02, and 30,43,56 (13 apart) as 03 030
// 13. A distance that would be read back the other way is refused.
TEST(AssistentFormaCobro, DaysIntoCodes)
{
    // Characters other than digits split the list, be they commas, blanks or letters. A lone 0 and
    // a lone 1 have special codes: 0 is all zeros, and 1 is a count of one with first day 000,
    // unlike 2, which packs plainly as 01 002 00.
    const Conversio cases[] = {
        {"30,60,90", "0303030"},   {"30,90", "0203002"},        {"30", "0103000"},
        {"0", "0000000"},          {"1", "0100000"},            {" 1 ", "0100000"},
        {"", ""},                  {"   ", ""},                 {"abc", ""},
        {"30 60 90", "0303030"},   {"30;60-90", "0303030"},     {"a30b60c90d", "0303030"},
        {"030,060", "0203030"},    {"15,45,75", "0301530"},     {"30,120", "0203003"},
        {"30,43,56", "0303013"},   {"0,30", "0200030"},         {"30,30", "0203000"},
        {"999", "0199900"},        {"2", "0100200"},
        {"30,60,300,330,360,390,420,450,480,510", ""},           // not evenly spaced
        {"30,60,90,120,150,180,210,240,270,300", "1003030"},     // ten numbers
        {"30,60,90,120,150,180,210,240,270,300,330", ""},        // eleven numbers
        {"30,60,100", ""},         {"1000", ""},                {"00", ""},
        // Lists the code cannot hold are refused.
        {"90,60,30", ""},          // decreasing
        {"10,20,30", ""},          // 10 days would read back as 10 months
        {"30,130", ""},            // a distance of 100 days
        {"1000,1030", ""},         // first day above 999
        {"30,420", ""},            // 13 months would read back as 13 days
        {"99999999999999999999999", ""},
    };
    // The second argument gives the direction: 1 packs a list into a code, 0 unpacks a code into a
    // list.
    for (const Conversio& c : cases)
        EXPECT_EQ(TZ72AssistentCobro::ConverteixDies(QString::fromLatin1(c.entrada), 1).toStdString(), c.sortida)
            << c.entrada;
}

// Unpacking begins at the first day and repeats the distance: 03 033 15 gives 33,48,63, and 03 000
// 12 gives 0,360,720 because 12 means months of 30 days. Outer blanks are dropped, and a text with
// six digits or with letters gives an empty list.
TEST(AssistentFormaCobro, CodesIntoDays)
{
    const Conversio cases[] = {
        {"0303030", "30,60,90"}, {"0203002", "30,90"}, {"0103000", "30"},  {"0000000", "0"},
        {"0100000", "1"},        {" 0100000 ", "1"},   {"", ""},           {"0303315", "33,48,63"},
        {"0203000", "30,30"},    {"0300012", "0,360,720"},
        {"1003030", "30,60,90,120,150,180,210,240,270,300"},
        {"abc", ""},             {"303030", ""},
    };
    for (const Conversio& c : cases)
        EXPECT_EQ(TZ72AssistentCobro::ConverteixDies(QString::fromLatin1(c.entrada), 0).toStdString(), c.sortida)
            << c.entrada;
}

// Month lists use the same seven digits, but the first month is held as the days after month 1,
// that is (month - 1) * 30. So 3,6,9,12 packs as 04 060 03, and 12 alone as 01 330 00.
TEST(AssistentFormaCobro, MonthsIntoCodesAndBack)
{
    // Months go from 1 to 12 with one equal step: 6,12,18 runs past 12, and 1,3,6 has steps of 2
    // and 3. A step of zero is allowed, 4,4 being 02 090 00. Zero is accepted only alone, so 0,1
    // is refused.
    const Conversio aCodi[] = {
        {"1,2,3", "0300001"},  {"3,6,9,12", "0406003"}, {"13", ""},          {"0", "0000000"},
        {"1", "0100000"},      {"2", "0103000"},        {"12", "0133000"},   {"4,4", "0209000"},
        {"1,2,3,4,5,6,7,8,9,10,11,12", "1200001"},      {"1,2,3,4,5,6,7,8,9,10,11,12,13", ""},
        {"1,3,6", ""},         {"3,2,1", ""},           {"6,12,18", ""},     {"0,1", ""},
        {"", ""},              {"x", ""},
    };
    for (const Conversio& c : aCodi)
        EXPECT_EQ(TZ72AssistentCobro::ConverteixMesos(QString::fromLatin1(c.entrada), 1).toStdString(), c.sortida)
            << c.entrada;
    // A code that is good for days need not be a list of months. 0136000 would be month 360 / 30 +
    // 1 = 13, and 0303030, which is 30,60,90 in days, has a distance of 30 that is no step in
    // months; both give an empty list.
    const Conversio aLlista[] = {
        {"0300001", "1,2,3"}, {"0406003", "3,6,9,12"}, {"0136000", ""},  {"0000000", "0"},
        {"0100000", "1"},     {"0103000", "2"},        {"0303030", ""},  {"0133000", "12"},
        {"", ""},
    };
    for (const Conversio& c : aLlista)
        EXPECT_EQ(TZ72AssistentCobro::ConverteixMesos(QString::fromLatin1(c.entrada), 0).toStdString(), c.sortida)
            << c.entrada;
}

TEST(AssistentFormaCobro, EveryAcceptedListReadsBack)
{
    // The comparison is on exact text, so the lists are written as the converter gives them back:
    // commas, no blanks and no leading zeros. 030,060 would be accepted too, but would come back
    // as 30,60.
    for (const char* l : {"30,60,90", "30,90", "30", "15,45,75", "0,30", "30,43,56", "999", "30,30"}) {
        const QString codi = TZ72AssistentCobro::ConverteixDies(QString::fromLatin1(l), 1);
        ASSERT_FALSE(codi.isEmpty()) << l;
        EXPECT_EQ(TZ72AssistentCobro::ConverteixDies(codi, 0).toStdString(), l);
    }
    for (const char* l : {"1,2,3", "3,6,9,12", "2", "12", "4,4"}) {
        const QString codi = TZ72AssistentCobro::ConverteixMesos(QString::fromLatin1(l), 1);
        ASSERT_FALSE(codi.isEmpty()) << l;
        EXPECT_EQ(TZ72AssistentCobro::ConverteixMesos(codi, 0).toStdString(), l);
    }
}

// Options that open the assistant for one kind. Tipus decides between days (0 and 1) and months
// (2), and with that the converter, the texts and the refusal message.
tZ72Opcions OpcionsTipus(int tipus)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), tipus);
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), QStringLiteral("Asistente"));
    return o;
}

// The eight rows keep their order and types for each kind; what varies is the text numbers, the
// title colour and the default answer. Kind 5 has no texts of its own: its tags stay 0, and it
// falls back to days and to the colour of kind 0.
TEST(AssistentFormaCobro, QuestionsByKind)
{
    struct Case { int tipus; const char* codi; std::vector<int> ids; TColor color; const char* defecte; };
    const Case cases[] = {
        {0, "0303030", {5150, 0, 5155, 5160, 5165, 0, 5166, 0}, 0x00057A05u, "30,60,90"},
        {1, " 0203002 ", {5151, 0, 5156, 5160, 5165, 0, 5166, 0}, 0x000000EAu, "30,90"},
        {2, "0300001", {5152, 0, 5157, 5161, 5167, 0, 5168, 0}, 0x00057A05u, "1,2,3"},
        {5, "0303030", {0, 0, 0, 0, 0, 0, 0, 0}, 0x00057A05u, "30,60,90"},
    };
    for (const Case& c : cases) {
        TZ72AssistentCobro def;
        // The code has to be in place before the questions are defined, because the default answer
        // is unpacked from it. Kind 1 has blanks around its code to show that they do not count.
        def.CodiActual = QString::fromLatin1(c.codi);
        const tZ72LisrDefArrayObjecteFormulari p = def.DefineixPreguntes(nullptr, OpcionsTipus(c.tipus));
        // The loops below index rows 0 to 7, so a wrong size must end the test here.
        ASSERT_EQ(p.size(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p[i].Tag, c.ids[size_t(i)]) << "kind " << c.tipus << " row " << i + 1;
        const std::vector<tZ72DialegDefTipusObjecte> tipus{
            tZ72DialegDefTipusObjecteTitol, tZ72DialegDefTipusObjecteMarc,  tZ72DialegDefTipusObjecteEdit,
            tZ72DialegDefTipusObjecteLabel, tZ72DialegDefTipusObjecteLabel, tZ72DialegDefTipusObjecteLabel,
            tZ72DialegDefTipusObjecteLabel, tZ72DialegDefTipusObjecteEdit};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p[i].Tipus, tipus[size_t(i)]);
        EXPECT_EQ(p[0].Color, c.color);
        EXPECT_EQ(p[1].LiniesDinsMarc, 5);
        EXPECT_EQ(p[2].Name, QStringLiteral("Editor_Dias"));
        EXPECT_TRUE(p[2].TeValidacioEspecial);
        EXPECT_EQ(p[2].ValorPredefinit.toString().toStdString(), c.defecte);
        EXPECT_EQ(p[4].CoordenadaX, 356);
        EXPECT_EQ(p[6].CoordenadaX, 458);
        EXPECT_EQ(p[7].Name, QStringLiteral("Resultat"));
        // This formula is never true, so the row stays hidden; it is there to carry the converted
        // code among the answers.
        EXPECT_EQ(p[7].FormulaVisible, QStringLiteral("(1=2)"));
    }
}

TEST(AssistentFormaCobro, ChangeOfTheDaysQuestionConvertsOrRefuses)
{
    struct Case { int tipus; const char* resposta; bool acceptat; const char* resultat; int missatge; };
    // A blank answer is accepted here and becomes 0000000, although the converters give an empty
    // code for it. A refusal brings text 5170 for days and 5171 for months.
    const Case cases[] = {
        {0, "30,60,90", true, "0303030", 0}, {1, " 30,90 ", true, "0203002", 0},
        {0, "", true, "0000000", 0},         {2, "  ", true, "0000000", 0},
        {0, "30,60,100", false, "", 5170},   {1, "1000", false, "", 5170},
        {2, "1,2,3", true, "0300001", 0},    {2, "13", false, "", 5171},
    };
    // A bare widget will do, as the hook tells the questions apart by object name.
    QWidget dies;
    dies.setObjectName(QStringLiteral("Editor_Dias"));
    for (const Case& c : cases) {
        TZ72AssistentCobro def;
        tZ72Opcions respostes = OpcionsTipus(c.tipus);
        respostes.fPosaValorOpcio(QStringLiteral("Editor_Dias"), QString::fromLatin1(c.resposta));
        QString missatge;
        // New for each case, so that a Resultat from the case before cannot pass for this one's.
        tZ72Opcions canvis;
        EXPECT_EQ(def.NotificacioCanviPregunta(&dies, nullptr, missatge, canvis, respostes), c.acceptat) << c.resposta;
        EXPECT_EQ(missatge, c.missatge ? Idioma().LlegeixText(c.missatge) : QString()) << c.resposta;
        EXPECT_EQ(canvis.fBuscaValorOpcio(QStringLiteral("Resultat")).toString().toStdString(), c.resultat);
    }
    // Other questions are left alone.
    TZ72AssistentCobro def;
    QWidget altra;
    altra.setObjectName(QStringLiteral("Altra"));
    QString missatge;
    tZ72Opcions canvis;
    EXPECT_TRUE(def.NotificacioCanviPregunta(&altra, nullptr, missatge, canvis, OpcionsTipus(0)));
    EXPECT_FALSE(canvis.ExisteixOpcio(QStringLiteral("Resultat")));
}

TEST(AssistentFormaCobro, TheProcessConvertsTheListOrGoesBackToIt)
{
    TZ72AssistentCobro def;
    tZ72ParemetresProces p;
    p.Opcions = OpcionsTipus(0);
    p.Opcions.fPosaValorOpcio(QStringLiteral("Editor_Dias"), QStringLiteral("30,60,90"));
    def.ExecutaProces(p);
    EXPECT_EQ(p.Resultat, rp_Ok);
    EXPECT_EQ(p.Opcions.fBuscaValorOpcio(QStringLiteral("Resultat")).toString(), QStringLiteral("0303030"));
    // Same parameters, now with steps of 30 and 40. The process does not end: it sends the user
    // back to the questions, names the box to focus and passes the message number as the
    // description.
    p.Opcions.fPosaValorOpcio(QStringLiteral("Editor_Dias"), QStringLiteral("30,60,100"));
    def.ExecutaProces(p);
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, QStringLiteral("Editor_Dias"));
    EXPECT_EQ(p.DialegDescripcio.toInt(), 5170);
}

// Runs accio on the modal window of class T that is open once the event loop turns.
template <class T>
void QuanObri(std::function<void(T*)> accio)
{
    // The timer keeps its own copy of accio, which runs after this function has returned, inside
    // the loop of the modal window. That is why QuanObri must come before the call that opens the
    // window: that call returns only once the window is closed.
    QTimer::singleShot(0, [accio] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        accio(dlg);
    });
}

tZ72Edit* EditorDias(TZ72TRARF* f)
{
    return f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Editor_Dias"));
}

// Opens the assistant for a field holding codi, types llista and confirms.
bool Escriu(int codiBusca, QString& codi, const QString& llista)
{
    QuanObri<TZ72TRARF>([&](TZ72TRARF* f) {
        tZ72Edit* dies = EditorDias(f);
        ASSERT_NE(dies, nullptr);
        // The box opens with the list of the field's present code, and typed keys would be added
        // to it.
        dies->clear();
        QTest::keyClicks(dies, llista);
        f->BotoINT->click();
    });
    return MostraAssistentFormaCobro(nullptr, codiBusca, codi);
}

class AssistentFormaCobroFinestra : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after its body, so it outlives the windows opened
    // there.
    tZ72GLOBInstancia glob;
};

TEST_F(AssistentFormaCobroFinestra, WritesTheCodeBack)
{
    struct Case { int codiBusca; const char* llista; const char* codi; };
    const Case cases[] = {
        {CodiBuscaFormaCobro, "30,60,90", "0303030"}, {CodiBuscaFormaPagament, "30,90", "0203002"},
        {CodiBuscaFormaMesos, "1,2,3", "0300001"},    {CodiBuscaFormaCobro, "0", "0000000"},
        {CodiBuscaFormaCobro, "1", "0100000"},        {CodiBuscaFormaMesos, "", "0000000"},
    };
    for (const Case& c : cases) {
        // None of the cases expects this code, so a match proves that the field was written.
        QString codi = QStringLiteral("0103000");
        EXPECT_TRUE(Escriu(c.codiBusca, codi, QString::fromLatin1(c.llista))) << c.llista;
        EXPECT_EQ(codi.toStdString(), c.codi);
    }
}

TEST_F(AssistentFormaCobroFinestra, StartsFromTheFieldsCodeAndCancelKeepsIt)
{
    QString codi = QStringLiteral("0303030");
    QuanObri<TZ72TRARF>([](TZ72TRARF* f) {
        ASSERT_NE(EditorDias(f), nullptr);
        EXPECT_EQ(EditorDias(f)->text(), QStringLiteral("30,60,90"));
        EXPECT_EQ(f->windowTitle(), Idioma().LlegeixText(372));
        f->BotoESC->click();
    });
    EXPECT_FALSE(MostraAssistentFormaCobro(nullptr, CodiBuscaFormaCobro, codi));
    EXPECT_EQ(codi, QStringLiteral("0303030"));
    // Not a payment-terms lookup: nothing opens.
    EXPECT_FALSE(MostraAssistentFormaCobro(nullptr, 10001, codi));
}

TEST_F(AssistentFormaCobroFinestra, AListThatCannotBeConvertedIsRefusedWithAMessage)
{
    // An empty code unpacks to an empty list, so the box needs no clearing before the keys are
    // typed.
    QString codi;
    int avisos = 0;
    QuanObri<TZ72TRARF>([&avisos](TZ72TRARF* f) {
        tZ72Edit* dies = EditorDias(f);
        ASSERT_NE(dies, nullptr);
        QTest::keyClicks(dies, QStringLiteral("30,60,100"));
        // Scheduled from inside the first callback and before the click, because the click blocks
        // in the message's own loop until Aceptar is pressed.
        QuanObri<TZ72DLGF>([&avisos](TZ72DLGF* avis) {
            ++avisos;
            EXPECT_EQ(avis->Icona(), imInformacio);
            avis->Aceptar->click();
        });
        f->BotoINT->click();
        // Still open on the list: corrected, it is accepted.
        EXPECT_TRUE(f->isVisible());
        dies->setText(QStringLiteral("30,60,90"));
        f->BotoINT->click();
    });
    EXPECT_TRUE(MostraAssistentFormaCobro(nullptr, CodiBuscaFormaCobro, codi));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(codi, QStringLiteral("0303030"));
}

}  // namespace
