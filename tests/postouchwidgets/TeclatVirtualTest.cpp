// The on-screen keyboard types into the focused field of the window it sits on.
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.TeclatVirtual.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Finestra {
    explicit Finestra(int amplada = 1024)
    {
        form = std::make_unique<QWidget>();
        form->resize(amplada, 700);
        edit = new QLineEdit(form.get());
        edit->setGeometry(10, 10, 200, 30);
        boto = new QPushButton("x", form.get());
        boto->setGeometry(10, 50, 60, 30);
        form->show();
        form->activateWindow();
        edit->setFocus();
        QApplication::processEvents();
    }
    void Prem(const char* nom)
    {
        tZ72BotoTPT* t = tZ72TeclatVirtualF::Instancia()->Tecla(QString::fromLatin1(nom));
        ASSERT_NE(t, nullptr) << nom;
        QTest::mouseClick(t, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> form;
    QLineEdit* edit = nullptr;
    QPushButton* boto = nullptr;
};

}  // namespace

TEST(TeclatVirtual, TypesIntoTheFocusedField)
{
    Finestra f;
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvTPVTactil, f.form.get());
    ASSERT_NE(tZ72TeclatVirtualF::Instancia(), nullptr);
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVTactil);
    // Docked at the bottom, centred.
    EXPECT_EQ(tZ72TeclatVirtualF::Instancia()->geometry().bottom(), f.form->height() - 1);
    f.Prem("SpeedButtonH");
    f.Prem("SpeedButtonMAYUS1");  // capitals off
    f.Prem("SpeedButtonO");
    f.Prem("SpeedButtonL");
    f.Prem("SpeedButtonA");
    f.Prem("SpeedButtonESPAI");
    f.Prem("SpeedButton2");       // without capitals the number row gives the symbols
    f.Prem("SpeedButtonENYE");
    EXPECT_EQ(f.edit->text(), QStringLiteral("Hola \"ñ"));
    f.Prem("SpeedButtonRETRO");
    EXPECT_EQ(f.edit->text(), QStringLiteral("Hola \""));
    // Enter with its event set runs the event instead of reaching the field.
    int intros = 0;
    bool retorn = false;
    QObject::connect(f.edit, &QLineEdit::returnPressed, [&] { retorn = true; });
    tZ72TeclatVirtualF::Instancia()->OnPulsaINTRO = [&](tZ72TeclatVirtualF*) { ++intros; };
    f.Prem("SpeedButtonINTRO");
    EXPECT_EQ(intros, 1);
    EXPECT_FALSE(retorn);
    tZ72TeclatVirtualF::Instancia()->OnPulsaINTRO = nullptr;
    f.Prem("SpeedButtonINTRO");
    EXPECT_TRUE(retorn);
    // Focus on a plain button: keys do nothing.
    f.boto->setFocus();
    QApplication::processEvents();
    f.Prem("SpeedButtonQ");
    EXPECT_EQ(f.edit->text(), QStringLiteral("Hola \""));
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvNo);
}

TEST(TeclatVirtual, CompactKindAndItsPages)
{
    {
        // A wide window gets the full keyboard even when the compact one is asked for.
        Finestra ample(800);
        tZ72TeclatVirtualF::MostraTeclatVirtual(tvTPVDispositiuMobilOrientacioVertical, ample.form.get());
        EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVTactil);
        // Created full, it stays full while it exists.
        tZ72TeclatVirtualF::MostraTeclatVirtual(tvTPVDispositiuMobilOrientacioVertical, ample.form.get());
        EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVTactil);
    }
    EXPECT_EQ(tZ72TeclatVirtualF::Instancia(), nullptr);  // destroyed with its window
    Finestra estreta(480);
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvTPVDispositiuMobilOrientacioVertical, estreta.form.get());
    tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia();
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVDispositiuMobilOrientacioVertical);
    EXPECT_EQ(t->PaginaCompacte(), 0);
    estreta.Prem("SB30");  // capitals off on the letters page
    EXPECT_FALSE(t->MostraMaiuscules);
    estreta.Prem("SB31");  // 123
    EXPECT_EQ(t->PaginaCompacte(), 1);
    estreta.Prem("SB00");
    estreta.Prem("SB30");  // #+=
    EXPECT_EQ(t->PaginaCompacte(), 2);
    estreta.Prem("SB04");  // "#"
    estreta.Prem("SB30");  // 123
    EXPECT_EQ(t->PaginaCompacte(), 1);
    estreta.Prem("SB31");  // Abc
    EXPECT_EQ(t->PaginaCompacte(), 0);
    EXPECT_FALSE(t->MostraMaiuscules);
    estreta.Prem("SB00");
    estreta.Prem("SB33");
    EXPECT_EQ(estreta.edit->text(), QStringLiteral("1#q "));
}

TEST(TeclatVirtual, SearchLineKind)
{
    Finestra f;
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvTPVTactilKDCATA, f.form.get());
    tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia();
    ASSERT_NE(t, nullptr);
    // Created for the search kind: keys go to its own search line, even without a focused field.
    f.boto->setFocus();
    f.Prem("SpeedButtonP");
    f.Prem("SpeedButtonA");
    f.Prem("SpeedButtonRETRO");
    EXPECT_EQ(t->EditBusca()->text(), "P");
    EXPECT_TRUE(f.edit->text().isEmpty());
}

TEST(BotoTPT, SkinCornersAndCutCaptions)
{
    EXPECT_EQ(CantonadaBotoTPT(QSize(30, 60), QSize(40, 40)).width(), 7);
    EXPECT_EQ(CantonadaBotoTPT(QSize(50, 30), QSize(120, 120)), QSize(25, 15));
    EXPECT_EQ(CantonadaBotoTPT(QSize(200, 200), QSize(40, 40)), QSize(20, 20));
    const QImage fons = FonsBotoTPT(QSize(120, 50), false, 1);
    EXPECT_EQ(fons.size(), QSize(120, 50));
    // The middle repeats the left corners' last column.
    EXPECT_EQ(fons.pixel(60, 25), fons.pixel(19, 25));
    QFont font("DejaVu Sans", 10);
    QFontMetrics fm(font);
    const QString tallat = TextAmbPunt(fm, "ENTRECOT DE TERNERA A LA BRASA", 80);
    EXPECT_TRUE(tallat.endsWith('.'));
    EXPECT_LE(fm.horizontalAdvance(tallat), 80);
    EXPECT_EQ(TextAmbPunt(fm, "PAN", 80), "PAN");
}
