/*
 * Checks the button widgets, from their picture table up to their behaviour under keys, clicks and
 * resizing. The picture tests go from a kind to a resource name, a module path and a pixmap, while
 * the widget tests set a kind and read back the key, caption, tag or picture it brings. Tests that
 * send keys first show and activate a form, because focus decides where a key lands. Some state
 * outlives a test, namely the loaded picture set, the program-wide operation runner and the access
 * query, so a test that changes one releases or clears it before it ends.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Key and focus tests need an active window, so this waits for activation instead of assuming it.
// A failed ASSERT leaves only this helper; the calling test goes on.
void mostraActiva(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST(ButtonImages, EveryKindButNoneGivesAPicture)
{
    EXPECT_TRUE(DonaImatgeBoto(tCap).isNull());
    for (int i = 1; i < NumTipusImatge; ++i) {
        const auto tipus = static_cast<tZ72TipusImatge>(i);
        EXPECT_FALSE(DonaImatgeBoto(tipus).isNull()) << NomRecursImatge(tipus).toStdString();
    }
    EXPECT_EQ(NumTipusImatge, 129);
    EXPECT_EQ(NomRecursImatge(tBotoSigneMes), QStringLiteral("BOTO_SIGNE_+"));
    EXPECT_EQ(NomRecursImatge(tBoto_INT_AceptarEnfocat), QStringLiteral("BOTO_INT_ACEPTAR"));
    EXPECT_EQ(NomRecursImatge(tTecla_ESC_Desactivat), QStringLiteral("TECLA_ESC_DESACTIVAT"));
}

TEST(ButtonImages, DisabledVariantIsTheNextKindOnlyForKeyPictures)
{
    EXPECT_EQ(DonaImatgeDesactivada(tTecla_F1), tTecla_F1_Desactivat);
    EXPECT_EQ(DonaImatgeDesactivada(tTecla_ESC), tTecla_ESC_Desactivat);
    EXPECT_EQ(DonaImatgeDesactivada(tTecla_F1_Desactivat), tTecla_F1_Desactivat);
    EXPECT_EQ(DonaImatgeDesactivada(tBoto_F3), tBoto_F3);
    EXPECT_EQ(DonaImatgeDesactivada(tImatge_Asterisc), tImatge_Asterisc);
}

TEST(ButtonImages, Color16KeepsToThePlainSixteenColourPictures)
{
    // The switch is matched whole and without regard to case: /color16 counts, /COLOR161 does not.
    EXPECT_FALSE(ImatgesAltColorPermeses({QStringLiteral("USUARI"), QStringLiteral("/color16")}));
    EXPECT_TRUE(ImatgesAltColorPermeses({QStringLiteral("/COLOR161")}));
    EXPECT_EQ(DonaModulImatge(QStringLiteral("BOTO_F3"), true), QStringLiteral(":/z72ico/XBOTO_F3.png"));
    EXPECT_EQ(DonaModulImatge(QStringLiteral("BOTO_F3"), false), QStringLiteral(":/z72ico/BOTO_F3.png"));
    // A name without a high-colour picture stays plain either way.
    EXPECT_EQ(DonaModulImatge(QStringLiteral("TECLA_F1"), true), QStringLiteral(":/z72ico/TECLA_F1.png"));

    const QImage alt = CarregaBitmapRecurs(QStringLiteral("BOTO_F3"), true).toImage();
    // QImage equality also compares the pixel format, so both sides are brought to ARGB32 first.
    const QImage pla = CarregaBitmapRecurs(QStringLiteral("BOTO_F3"), false).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(pla.isNull());
    EXPECT_NE(alt.convertToFormat(QImage::Format_ARGB32), pla);
    // Only visible pixels count toward the sixteen; a colour stored under full transparency would
    // inflate the set.
    QSet<QRgb> colors;
    for (int y = 0; y < pla.height(); ++y)
        for (int x = 0; x < pla.width(); ++x)
            if (qAlpha(pla.pixel(x, y)) > 0)
                colors.insert(pla.pixel(x, y));
    EXPECT_LE(colors.size(), 16);

    // Loading with the switch makes the shared set plain, and releasing it brings the next request
    // back to the high-colour picture. The release also keeps the plain set from reaching later
    // tests.
    CarregaImatgesBotons({QStringLiteral("/COLOR16")});
    EXPECT_EQ(DonaImatgeBoto(tBoto_F3).toImage().convertToFormat(QImage::Format_ARGB32), pla);
    AlliberaImatgesBotons();
    EXPECT_EQ(DonaImatgeBoto(tBoto_F3).toImage().convertToFormat(QImage::Format_ARGB32),
              alt.convertToFormat(QImage::Format_ARGB32));
}

TEST(SpeedButton, KindGivesFunctionKeyAndKeyPicture)
{
    // Key and picture are independent: Anterior answers to Left yet has no key picture, and Config
    // and Indefinit have neither.
    struct Case { tZ72SpeedButtonTipusBoto tipus; int tecla; tZ72TipusImatge imatge; };
    const Case cases[] = {{tZ72TSB_F5, Qt::Key_F5, tTecla_F5}, {tZ72TSB_F12, Qt::Key_F12, tTecla_F12},
                          {tZ72Config, 0, tCap}, {tZ72Indefinit, 0, tCap},
                          {tZ72TSB_Anterior, Qt::Key_Left, tCap}, {tZ72TSB_SUP, Qt::Key_Delete, tTecla_SUP},
                          {tZ72TSB_INT, Qt::Key_Return, tTecla_INT}, {tZ72TSB_ESC, Qt::Key_Escape, tTecla_ESC}};
    tZ72SpeedButton b;
    for (const Case& c : cases) {
        // One button takes all the kinds in turn, so a kind with key 0 or tCap must also clear
        // what the kind before it left.
        b.SetTipusBoto(c.tipus);
        EXPECT_EQ(b.VK_TeclaAcceleradora(), c.tecla) << c.tipus;
        EXPECT_EQ(b.ImatgeTecla(), c.imatge) << c.tipus;
    }
    b.SetTipusBoto(tZ72TSB_F5);
    b.SetTenirEnComptaAccelerador(false);
    EXPECT_EQ(b.VK_TeclaAcceleradora(), 0);
}

TEST(SpeedButton, FiresWithItsFunctionKeyUnlessTheAcceleratorIsOff)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* b = new tZ72SpeedButton(&form);
    b->move(0, 30);
    b->SetTipusBoto(tZ72TSB_F5);
    QSignalSpy spy(b, &QAbstractButton::clicked);
    mostraActiva(form);
    // Focus sits in the field, not on the button, so the click counted below shows that the key is
    // caught outside the button itself.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(spy.count(), 1);
    b->SetTenirEnComptaAccelerador(false);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(spy.count(), 1);
}

TEST(SpeedButton, KeepsItsSquareSizeUnlessAllowedOtherwise)
{
    tZ72SpeedButton b;
    b.resize(80, 34);
    EXPECT_EQ(b.size(), QSize(34, 34));
    b.SetPotPendreMidaEspecial(true);
    b.resize(80, 40);
    EXPECT_EQ(b.size(), QSize(80, 40));

    tZ72Button boto;
    boto.resize(80, 80);
    EXPECT_EQ(boto.size(), QSize(34, 34));
}

TEST(SpeedButton, ClickRunsLookupOrLinkedOperationOrHelp)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* b = new tZ72SpeedButton(&form);
    b->move(0, 30);
    b->setFocusPolicy(Qt::NoFocus);
    mostraActiva(form);
    edit->setFocus();

    int taula = -1, mostrar = -1, operacio = 0, ajudes = 0;
    b->OnDemanaCerca = [&](int t, int m) { taula = t; mostrar = m; return 1; };
    b->OnExecutaOperacio = [&](int op) { operacio = op; };
    b->OnMostraAjuda = [&](QWidget*) { ++ajudes; };
    QSignalSpy enter(edit, &QLineEdit::returnPressed);

    // A lookup table wins over everything; a value chosen reaches the field as Enter.
    b->SetTipusBoto(tZ72TSB_F2);
    b->SetTagNumEnllac(40);
    b->F3BuscarATaula = 7;
    b->MostrarF2aFinestraCerca = true;
    b->click();
    // Pending events run before the count, so an Enter that was posted instead of sent has
    // arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(taula, 7);
    EXPECT_EQ(mostrar, 1);
    EXPECT_EQ(operacio, 0);
    EXPECT_EQ(enter.count(), 1);

    // With no table the click falls through to the operation: first TagNumEnllac, 40, and once
    // that is 0, the Tag, 41.
    b->F3BuscarATaula = 0;
    b->click();
    EXPECT_EQ(operacio, 40);
    b->SetTagNumEnllac(0);
    PosaTag(b, 41);
    b->click();
    EXPECT_EQ(operacio, 41);
    // F4 links only through TagNumEnllac.
    operacio = 0;
    // The Tag was last set to 41, yet the F4 click runs nothing until TagNumEnllac gets 42.
    b->SetTipusBoto(tZ72TSB_F4);
    b->click();
    EXPECT_EQ(operacio, 0);
    b->SetTagNumEnllac(42);
    b->click();
    EXPECT_EQ(operacio, 42);

    // Without a handler of its own a linked F2 goes to the program's runner; an F4 link is left
    // to its window.
    QList<int> programa;
    // The runner is static and holds a reference to a local list, so it must be emptied before the
    // test returns.
    tZ72SpeedButton::OnExecutaOperacioPrograma = [&programa](int op) { programa << op; };
    b->OnExecutaOperacio = nullptr;
    // Three clicks, one entry: F4 with link 42 is not passed on, F2 with the same link is, and F2
    // with both numbers at 0 has nothing to run.
    b->click();
    b->SetTipusBoto(tZ72TSB_F2);
    b->click();
    b->SetTagNumEnllac(0);
    PosaTag(b, 0);
    b->click();
    tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr;
    EXPECT_EQ(programa, QList<int>{42});

    b->SetTipusBoto(tZ72TSB_F1);
    b->click();
    EXPECT_EQ(ajudes, 1);
    EXPECT_FALSE(b->FerCerca());
}

TEST(Boto2Lin, LanguageTextChoosesBigLetterOrGlyph)
{
    struct Case { const char* text; const char* lletra; const char* linies; tZ72Boto2LinGlyphEspecial glyph; };
    // The part before $ is a code: SP, AVPAG and + select a glyph and leave the big letter empty,
    // while the letter codes become the big letter in capitals, so x#y gives X#Y. The part after
    // it is the caption.
    const Case cases[] = {
        {"A$Alta#Cliente", "A", "Alta#Cliente", tb2lg_Cap}, {"SP$Espacio", "", "Espacio", tb2lg_Espai},
        {"AVPAG$Av. página", "", "Av. página", tb2lg_AvPag}, {"+$Más", "", "Más", tb2lg_Mes},
        {"b$Baja", "B", "Baja", tb2lg_Cap}, {"x#y$Dos", "X#Y", "Dos", tb2lg_Cap},
    };
    for (const Case& c : cases) {
        tZ72Boto2Lin b;
        QString text = QString::fromUtf8(c.text);
        // The text is changed in place: the caller's string loses its code, so A$Alta#Cliente
        // comes back as Alta#Cliente.
        b.AdaptaCaptioniGlyphSegonsLang(text);
        EXPECT_EQ(b.CaptionLlGran(), QString::fromUtf8(c.lletra)) << c.text;
        EXPECT_EQ(b.Caption2Lin(), QString::fromUtf8(c.linies)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.linies)) << c.text;
        EXPECT_EQ(b.GlyphEspecial(), c.glyph) << c.text;
    }
    // Without "$" the glyph stays and the big letter empties.
    tZ72Boto2Lin b;
    QString t = QStringLiteral("*$Todos");
    b.AdaptaCaptioniGlyphSegonsLang(t);
    t = QStringLiteral("Sin código");
    b.AdaptaCaptioniGlyphSegonsLang(t);
    EXPECT_EQ(b.GlyphEspecial(), tb2lg_Asterisc);
    EXPECT_EQ(b.CaptionLlGran(), QString());
    EXPECT_EQ(b.Caption2Lin(), QStringLiteral("Sin código"));
}

TEST(Boto2Lin, BigLetterTakesOneCharacterOrTwoStacked)
{
    // Each side of # gives its first character, so AB#CD becomes A#C; an empty or blank lower side
    // drops the # as well.
    const std::pair<const char*, const char*> cases[] = {
        {"Ab", "A"}, {"A#B", "A#B"}, {"A#", "A"}, {"A# ", "A"}, {"", ""}, {"AB#CD", "A#C"}};
    tZ72Boto2Lin b;
    for (const auto& [entrada, esperat] : cases) {
        b.SetCaptionLlGran(QString::fromLatin1(entrada));
        EXPECT_EQ(b.CaptionLlGran(), QString::fromLatin1(esperat)) << entrada;
    }
}

TEST(Boto2Lin, EnabledByAccessRightsOfItsOperation)
{
    int consultes = 0;
    // Captured by reference, so the test changes the answer without installing the query again. No
    // value stands for a query that failed.
    std::optional<bool> resposta = false;
    SetConsultaAccesOperacio([&](int operacio) {
        ++consultes;
        EXPECT_EQ(operacio, 5);
        return resposta;
    });
    tZ72Boto2Lin b;
    // Tag 0: the value as given, rights not asked.
    b.SetEnabledAmbAcces(true);
    EXPECT_TRUE(b.EnabledAmbAcces());
    EXPECT_EQ(consultes, 0);

    PosaTag(&b, 5);
    b.SetEnabledAmbAcces(true);
    EXPECT_FALSE(b.EnabledAmbAcces());
    resposta = true;
    b.SetEnabledAmbAcces(true);
    EXPECT_TRUE(b.EnabledAmbAcces());
    // A failed query leaves the value asked for.
    resposta = std::nullopt;
    b.SetEnabledAmbAcces(true);
    EXPECT_TRUE(b.EnabledAmbAcces());
    // Disabling never asks.
    const int abans = consultes;
    b.SetEnabledAmbAcces(false);
    EXPECT_FALSE(b.EnabledAmbAcces());
    EXPECT_EQ(consultes, abans);
    // The query refers to locals of this test and is not tied to the button's lifetime, so it is
    // removed here.
    SetConsultaAccesOperacio({});
}

TEST(BotoLlarg, KindGivesCaptionTextIdResultAndPicture)
{
    struct Case { tZ72ButtonTipusBotoLlarg tipus; const char* caption; int tag; int resultat; };
    const Case cases[] = {{tZ72TSBLL_Si, "Sí", 102, mrYes}, {tZ72TSBLL_No, "No", 103, mrNo},
                          {tZ72TSBLL_Cancelar, "Cancelar", 105, mrCancel}, {tZ72TSBLL_Aceptar, "Aceptar", 104, mrOk},
                          {tZ72TSBLL_Imprimir, "Imprimir", 112, mrNone}};
    tZ72BotoLlarg b;
    EXPECT_EQ(b.TipusBoto(), tZ72TSBLL_Cancelar);
    EXPECT_EQ(b.size(), QSize(102, 34));
    for (const Case& c : cases) {
        // Setting the kind also writes the Tag, replacing that of the kind before, so a Tag of
        // one's own has to be set afterwards.
        b.SetTipusBoto(c.tipus);
        EXPECT_EQ(b.text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(DonaTag(&b), c.tag);
        EXPECT_EQ(b.ModalResult(), c.resultat);
        EXPECT_FALSE(b.icon().isNull());
    }
}

TEST(Button, EnterAndSpaceClickArrowsMoveOnlyWhenNotWanted)
{
    QWidget form;
    auto* primer = new tZ72Button(&form);
    auto* segon = new tZ72Button(&form);
    segon->move(40, 0);
    primer->SetTipusBoto(tZ72TB_INT);
    QSignalSpy spy(primer, &QAbstractButton::clicked);
    mostraActiva(form);
    primer->SetFocus();
    ASSERT_TRUE(primer->hasFocus());
    QTest::keyClick(primer, Qt::Key_Return);
    QTest::keyClick(primer, Qt::Key_Space);
    EXPECT_EQ(spy.count(), 2);

    // Arrow keys are kept by default, and the focus stays put until WantArrows is false.
    QTest::keyClick(primer, Qt::Key_Right);
    EXPECT_TRUE(primer->hasFocus());
    primer->WantArrows = false;
    QTest::keyClick(primer, Qt::Key_Right);
    EXPECT_TRUE(segon->hasFocus());
}

}  // namespace

// A one-line caption wider than its button breaks at the space that leaves the two lines most
// even; one that fits, a single word, or one already split with "#" keeps its line.
TEST(Boto2Lin, CaptionTooWideForTheButtonBreaksIntoTwoLines)
{
    struct Cas {
        int amplada;
        const char* text;
        const char* dalt;  // nullptr: a single line
        const char* baix;
    };
    const Cas casos[] = {
        {100, "Cerrar con diferencia", "Cerrar con", "diferencia"},
        {100, "Recibos pendientes", "Recibos", "pendientes"},
        {100, "Cobrar", nullptr, nullptr},
        {100, "Desproporcionadamente", nullptr, nullptr},
        {400, "Cerrar con diferencia", nullptr, nullptr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        tZ72Boto2Lin b;
        b.resize(c.amplada, 40);
        const QString t = QString::fromUtf8(c.text);
        // The result is the index of the space to break at, or -1 for a single line. Cerrar con
        // diferencia gives 10, which leaves ten characters on both sides, where a break at 6 would
        // leave 6 and 14.
        const int tall = b.TallCaption(t, b.rect());
        if (!c.dalt) {
            EXPECT_EQ(tall, -1);
            continue;
        }
        ASSERT_GE(tall, 0);
        EXPECT_EQ(t.left(tall), QString::fromUtf8(c.dalt));
        EXPECT_EQ(t.mid(tall + 1), QString::fromUtf8(c.baix));
        // Each line now fits the button.
        EXPECT_EQ(b.TallCaption(t.left(tall), b.rect()), -1);
        EXPECT_EQ(b.TallCaption(t.mid(tall + 1), b.rect()), -1);
    }
}
