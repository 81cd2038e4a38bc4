// The page-setup, cell and hyperlink dialogs of the rich-text bar: values shown from the options,
// the paper rule, millimetres and points written back as twips, the colour buttons.
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.EditorRTF.Dialegs.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the tests drop their window images. mkpath() also creates missing parent folders and
// succeeds when the folder already exists, so each call may repeat it. The result of save() is not
// checked by the callers: the images are there to be looked at and do not decide whether a test
// passes.
QString Screens()
{
    const QString d = QStringLiteral(QUORVA_TEST_SCREENS_DIR);
    QDir().mkpath(d);
    return d;
}

// Shows the dialog without a modal loop, so the test drives its controls line by line and calls
// EscriuOpcions() itself. T cannot be deduced from the argument and has to be written at the call.
// The unique_ptr destroys the dialog when the test ends, also when an ASSERT leaves early.
template <class T>
std::unique_ptr<T> Obre(const tZ72Opcions& o)
{
    std::unique_ptr<T> f(CreaFinestra<T>(990, o));
    f->show();
    QCoreApplication::processEvents();
    return f;
}

// Reads from the dialog's own Opcions, not from the options the test passed in. toInt() gives 0
// for a value that is no number, so expecting 0 does not tell a written zero from an unreadable
// value.
template <class T>
int Valor(const T& f, const char* clau)
{
    return f.Opcions.fBuscaValorOpcio(QLatin1String(clau)).toInt();
}

// Loads the language texts before each test that builds a window. The unit conversions use another
// suite name with plain TEST, since googletest refuses TEST and TEST_F mixed in one suite.
class DialegsRTF : public ::testing::Test {
protected:
    void SetUp() override
    {
        Idioma().ObraLlibreria("VQ", false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
    }
};

}  // namespace

TEST(DialegsRTFUnitats, MillimetresAndTwips)
{
    // A twip is 1/1440 inch, so millimetres are multiplied by 1440 / 25.4 and rounded to nearest:
    // 210 gives 11905.51, hence 11906, and 1 gives 56.69, hence 57. Truncating would fail both.
    const std::pair<double, int> mm[] = {{297.5, 16866}, {297, 16838}, {210, 11906}, {7, 397}, {0, 0}, {1, 57}};
    for (const auto& [m, t] : mm)
        EXPECT_EQ(MmATwipsRTF(m), t) << m;
    // The way back gives whole millimetres, also rounded: 850 twips are 14.99 mm and must read 15,
    // not 14.
    const std::pair<int, int> tw[] = {{16838, 297}, {11906, 210}, {397, 7}, {850, 15}, {567, 10}, {0, 0}};
    for (const auto& [t, m] : tw)
        EXPECT_EQ(TwipsAMmRTF(t), m) << t;
    // The number is written with the separator the program itself reports, so the test holds
    // whichever decimal sign is in force.
    const QString sep(DonaSeparadorDecimal());
    EXPECT_DOUBLE_EQ(NumeroEscritRTF(QStringLiteral("297") + sep + QStringLiteral("5")), 297.5);
    EXPECT_DOUBLE_EQ(NumeroEscritRTF(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(NumeroEscritRTF(QString()), 0);
    // The round trip also proves the 16 colours distinct: if two were equal, one of them would
    // come back with the other's number.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(NumeroColorRTF16(ColorRTF16(i)), i);
}

TEST_F(DialegsRTF, PageSetupShowsDefaultsForUserPaperAndReturnsTwips)
{
    // Paper 0 is the user's own size. With height and width at 0 the dialog offers 297 x 210
    // instead of showing zeros.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Papel"), 0);
    o.fPosaValorOpcio(QStringLiteral("Alto"), 0);
    o.fPosaValorOpcio(QStringLiteral("Ancho"), 0);
    o.fPosaValorOpcio(QStringLiteral("Orientacion"), 0);
    o.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), true);
    // Margins come in as millimetres and are shown unchanged, but EscriuOpcions() writes them as
    // twips: 12 goes in, 680 comes out. The same key therefore changes unit between input and
    // output.
    for (const char* m : {"Margen_Izquierdo", "Margen_Derecho", "Margen_Superior", "Margen_Inferior"})
        o.fPosaValorOpcio(QLatin1String(m), 12);
    auto f = Obre<TZ72EditorRTFDefinirPagina>(o);
    EXPECT_EQ(f->windowTitle().trimmed(), QStringLiteral("Diseño de Textos"));
    EXPECT_EQ(f->EAlto->text(), QStringLiteral("297"));
    EXPECT_EQ(f->EAncho->text(), QStringLiteral("210"));
    EXPECT_TRUE(f->EAlto->isEnabled());
    EXPECT_TRUE(f->MostrarNumPag->isChecked());
    EXPECT_EQ(f->EMargenSup->text(), QStringLiteral("12"));
    EXPECT_TRUE(f->Boto2LinA->isVisible()) << "initial values";
    f->grab().save(Screens() + QStringLiteral("/dialeg_pagina.png"));

    // A4 empties and disables the sizes; back to user paper, landscape, refills them the other way.
    f->ComboPapel->setCurrentIndex(1);
    EXPECT_TRUE(f->EAlto->text().isEmpty());
    EXPECT_FALSE(f->EAncho->isEnabled());
    EXPECT_FALSE(f->UAlto->isEnabled());
    // Orientation is switched while the size boxes are empty, so the swapped 210 x 297 can only
    // come from the refill when paper 0 is chosen again.
    f->Horitzontal->setChecked(true);
    f->ComboPapel->setCurrentIndex(0);
    EXPECT_EQ(f->EAlto->text(), QStringLiteral("210"));
    EXPECT_EQ(f->EAncho->text(), QStringLiteral("297"));

    f->EAlto->setText(QStringLiteral("297") + DonaSeparadorDecimal() + QStringLiteral("5"));
    f->EMargenIz->clear();
    // Called directly, without the OK button, and it must set the result as well as the options.
    // The height typed as 297.5 keeps its half millimetre (16866), where 297 would give 16838.
    f->EscriuOpcions();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(Valor(*f, "Papel"), 0);
    EXPECT_EQ(Valor(*f, "Alto"), 16866);
    EXPECT_EQ(Valor(*f, "Ancho"), 16838);
    EXPECT_EQ(Valor(*f, "Orientacion"), 1);
    EXPECT_EQ(Valor(*f, "Margen_Izquierdo"), 0) << "empty counts as 0";
    EXPECT_EQ(Valor(*f, "Margen_Superior"), MmATwipsRTF(12));
}

TEST_F(DialegsRTF, PageSetupInitialValuesAndFocusButtons)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Papel"), 2);
    o.fPosaValorOpcio(QStringLiteral("Orientacion"), 1);
    auto f = Obre<TZ72EditorRTFDefinirPagina>(o);
    EXPECT_EQ(f->ComboPapel->currentIndex(), 2);
    EXPECT_TRUE(f->EAlto->text().isEmpty());
    // The button puts back paper 1, portrait, no page number and the fixed margins, replacing the
    // paper 2 and landscape the dialog was opened with.
    f->Boto2LinA->click();
    EXPECT_EQ(f->ComboPapel->currentIndex(), 1);
    EXPECT_TRUE(f->Vertical->isChecked());
    EXPECT_FALSE(f->MostrarNumPag->isChecked());
    EXPECT_EQ(f->EMargenIz->text(), QStringLiteral("7"));
    EXPECT_EQ(f->EMargenInf->text(), QStringLiteral("15"));
    // End goes to OK, which enables Home; Home goes back to the first field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Focus only moves inside an active window, hence the wait before this. The events are
    // processed after each step so that the focus change and the enabling of the buttons that
    // follows it have happened before they are checked.
    f->ComboPapel->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->BotoFIN->isEnabled());
    EXPECT_FALSE(f->BotoINI->isEnabled());
    f->BotoFIN->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->BotoINT));
    EXPECT_TRUE(f->BotoINI->isEnabled());
    f->BotoINI->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->ComboPapel));
}

TEST_F(DialegsRTF, CellsDottedForcesOnePointAndColoursFollowTheAllSidesButton)
{
    tZ72Opcions o;
    // Widths are stored as twips and shown as points, 20 to the point: 60 shows as 3 and 40 as 2.
    // A side with no colour option shows -1, as 0 is itself a colour number.
    o.fPosaValorOpcio(QStringLiteral("Ancho"), 60);
    o.fPosaValorOpcio(QStringLiteral("Espacio"), 40);
    o.fPosaValorOpcio(QStringLiteral("ColorSombra"), 0);
    o.fPosaValorOpcio(QStringLiteral("btnTop"), true);
    o.fPosaValorOpcio(QStringLiteral("btnLeftColor"), 4);
    auto f = Obre<TZ72EditorRTFCeldas>(o);
    EXPECT_EQ(f->Ancho->value(), 3);
    EXPECT_EQ(f->Espacio->value(), 2);
    EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(f->btnLeftColor), 4);
    EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(f->btnTopColor), -1);
    EXPECT_FALSE(f->btnAll->isChecked());

    // Dotted and double exclude each other, each disabling the other while ticked. Unticking
    // dotted frees the width box but does not bring back the earlier 3, so the 1 left there is
    // written as 20 twips at the end.
    f->Punteado->setChecked(true);
    EXPECT_EQ(f->Ancho->value(), 1);
    EXPECT_FALSE(f->Ancho->isEnabled());
    EXPECT_FALSE(f->Doble->isChecked());
    EXPECT_FALSE(f->Doble->isEnabled());
    f->Punteado->setChecked(false);
    EXPECT_TRUE(f->Ancho->isEnabled());
    f->Doble->setChecked(true);
    EXPECT_FALSE(f->Punteado->isEnabled());

    // The all-sides button follows the top one; all four down sets it.
    f->btnAll->click();
    EXPECT_FALSE(f->btnTop->isChecked()) << "top was down: all go up";
    f->btnAll->click();
    EXPECT_TRUE(f->btnBottom->isChecked() && f->btnLeft->isChecked() && f->btnRight->isChecked());
    EXPECT_TRUE(f->btnAll->isChecked());

    // Answers for the picker, used up in order by the three colour clicks below: 5 for all sides,
    // 9 for the top, -1 for a cancelled choice. A further click would call takeFirst() on an empty
    // list, so a new click needs a new answer here.
    QList<int> triats{5, 9, -1};
    tZ72SelectorColor16::OnTria = [&](QWidget*) { return triats.takeFirst(); };
    // The hook is static and holds a reference to the local list. Declared after the list, the
    // guard runs before the list is destroyed, and later tests find the hook empty.
    const auto treu = qScopeGuard([] { tZ72SelectorColor16::OnTria = nullptr; });
    f->btnAllColor->click();
    for (QToolButton* b : {f->btnTopColor, f->btnBottomColor, f->btnLeftColor, f->btnRightColor})
        EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(b), 5);
    // Changing one side leaves the other three and the all-sides colour alone, which is why 5 is
    // still written for btnAllColor although the top has 9.
    f->btnTopColor->click();
    EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(f->btnTopColor), 9);
    EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(f->btnLeftColor), 5);
    f->btnRightColor->click();  // cancelled: nothing changes
    EXPECT_EQ(TZ72EditorRTFCeldas::TagColor(f->btnRightColor), 5);

    // A percentage is set first so that the reset to 0 can be seen; without it the box could have
    // been 0 all along.
    f->ColorSombra->setCurrentIndex(7);
    f->PorcentajeSombra->setValue(40);
    f->ColorSombra->setCurrentIndex(0);
    EXPECT_EQ(f->PorcentajeSombra->value(), 0) << "no shading colour, no percentage";
    f->ColorSombra->setCurrentIndex(3);
    f->PorcentajeSombra->setValue(30);
    f->grab().save(Screens() + QStringLiteral("/dialeg_celdas.png"));

    f->EscriuOpcions();
    EXPECT_EQ(Valor(*f, "Ancho"), 20) << "one point since it was dotted";
    EXPECT_EQ(Valor(*f, "Espacio"), 40);
    EXPECT_TRUE(f->Opcions.fBuscaValorOpcio(QStringLiteral("Doble")).toBool());
    EXPECT_FALSE(f->Opcions.fBuscaValorOpcio(QStringLiteral("Punteado")).toBool());
    EXPECT_TRUE(f->Opcions.fBuscaValorOpcio(QStringLiteral("btnAll")).toBool());
    EXPECT_EQ(Valor(*f, "btnAllColor"), 5);
    EXPECT_EQ(Valor(*f, "btnTopColor"), 9);
    EXPECT_EQ(Valor(*f, "ColorSombra"), 3);
    EXPECT_EQ(Valor(*f, "PorcentajeSombra"), 30);
}

TEST_F(DialegsRTF, ColourPickerAnswersTheChosenNumber)
{
    QPushButton boto(QStringLiteral("color"));
    boto.show();
    // Tria() blocks in its own event loop, so the click has to be queued beforehand and arrives
    // from inside that loop. The ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(50, [] {
        tZ72SelectorColor16* s = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<tZ72SelectorColor16*>(w); c != nullptr && c->isVisible())
                s = c;
        ASSERT_NE(s, nullptr);
        s->grab().save(Screens() + QStringLiteral("/selector_color.png"));
        // The position in Colors is the number Tria() answers: button 12 gives 12.
        s->Colors.at(12)->click();
    });
    // Never left hanging: the picker closes by itself if the click did not come.
    QTimer::singleShot(3000, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<tZ72SelectorColor16*>(w); c != nullptr && c->isVisible())
                c->reject();
    });
    EXPECT_EQ(tZ72SelectorColor16::Tria(&boto), 12);
}

TEST_F(DialegsRTF, HyperlinkIsTrimmedAndCancelWritesNothing)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Link"), QStringLiteral("http://antes.es"));
    auto f = Obre<TZ72EditorRTFHyperLinks>(o);
    EXPECT_EQ(f->Link->text(), QStringLiteral("http://antes.es"));
    f->grab().save(Screens() + QStringLiteral("/dialeg_enllac.png"));
    // The blanks stay in the box and are cut when the options are written.
    f->Link->setText(QStringLiteral("  https://despues.es  "));
    f->EscriuOpcions();
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio(QStringLiteral("Link")).toString(), QStringLiteral("https://despues.es"));

    // Through the modal opener: Esc leaves the caller's options alone.
    tZ72Opcions o2 = o;
    // Queued before the modal call, which does not return until the dialog closes. The changed
    // text makes the check meaningful: had cancelling written anything, o2 would hold "otra".
    QTimer::singleShot(50, [] {
        if (auto* d = qobject_cast<TZ72EditorRTFHyperLinks*>(QApplication::activeModalWidget())) {
            d->Link->setText(QStringLiteral("otra"));
            d->BotoESC->click();
        }
    });
    EXPECT_EQ(MostraFinestraModalAmbOpcions<TZ72EditorRTFHyperLinks>(990, o2), int(mrCancel));
    EXPECT_EQ(o2.fBuscaValorOpcio(QStringLiteral("Link")).toString(), QStringLiteral("http://antes.es"));
}
