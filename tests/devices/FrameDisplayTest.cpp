/*
 * Exercises the TZ72FrameDisplay widget: clicks that open the cash drawer, which parts show in
 * each mode, how the line font is sized, and the clock. Each test builds its own display and reads
 * the child widgets directly, so their visibility, fonts and texts are the results checked. Only
 * the drawer test needs a configured device, and its port is a plain file.
 */
#include "EsperaEvents.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.FrameDisplay.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Sends a press and a release to the centre of w, straight to that widget whatever lies above it.
// sendEvent returns only after the handlers have run, so the caller can check results at once. The
// release carries no held buttons, as Qt reports it once the button is up.
void Clica(QWidget* w)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent prem(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent deixa(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &prem);
    QApplication::sendEvent(w, &deixa);
}

}  // namespace

TEST(FrameDisplay, ClickingEitherLineOpensTheDrawer)
{
    TempInstallRoot root;
    QProcess p;
    p.start(DebianPython(), {SourceDir() + QStringLiteral("/scripts/make-device-workbook"), root.file(QStringLiteral("VQDSPNN.XLS"))});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    InicialitzaTaulaPorts();
    OblidaProgramaCalaix();
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), root.file(QStringLiteral("cajon.bin")), QString(), nullptr,
                        QStringLiteral("VQ"));
    TZ72FrameDisplay display;
    display.resize(600, 120);
    display.show();
    int oberts = 0;
    QObject::connect(&display, &TZ72FrameDisplay::CalaixObert, [&oberts] { ++oberts; });
    for (QWidget* w : {static_cast<QWidget*>(display.Linea1), static_cast<QWidget*>(display.Linea2Dreta),
                       static_cast<QWidget*>(display.PanellDisplay)})
        Clica(w);
    EXPECT_EQ(oberts, 3);
    // The file is read before the devices are shut down, so the bytes of each opening must already
    // have reached it: 3 openings of 7 bytes make 21.
    QFile f(root.file(QStringLiteral("cajon.bin")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().size(), 3 * 7);
    FinalitzaDispositius();
}

TEST(FrameDisplay, VisibilityRules)
{
    // The rows follow these rules: the panel shows when clock, text or designer is on; the cover
    // shows for a clock without text; the lines follow the text; the timer runs for a clock
    // outside the designer; the border appears only in a designer with neither clock nor text. For
    // example, the first row has a clock alone, so panel, cover and timer are on.
    const struct {
        bool Disseny, Rellotge, Texte;
        bool Panell, Tapa, Linies, Timer, Vora;
    } casos[] = {
        {false, true, false, true, true, false, true, false},   // only the clock and its cover
        {true, false, false, true, false, false, false, true},  // designer, nothing shown: a bordered box
        {false, false, true, true, false, true, false, false},
        {true, true, true, true, false, true, false, false},    // the clock never runs in the designer
        {false, false, false, false, false, false, false, false},
    };
    // Bound by reference, because the case number below is computed from the address of c within
    // the table.
    for (const auto& c : casos) {
        QWidget formulari;
        formulari.resize(700, 200);
        auto* display = new TZ72FrameDisplay(&formulari);
        display->setGeometry(10, 10, 600, 130);
        display->EsDisseny = c.Disseny;
        display->SetMostrarRellotge(c.Rellotge);
        display->SetMostrarDisplayTexte(c.Texte);
        // isVisible is true only when the parent window is shown too, so the form must be shown
        // before the checks.
        formulari.show();
        const int cas = int(&c - casos);
        EXPECT_EQ(display->PanellDisplay->isVisible(), c.Panell) << cas;
        EXPECT_EQ(display->PanelTapaDisplay->isVisible(), c.Tapa) << cas;
        EXPECT_EQ(display->Linea1->isVisible(), c.Linies) << cas;
        EXPECT_EQ(display->Linea2Dreta->isVisible(), c.Linies) << cas;
        EXPECT_EQ(display->LHora->isVisible(), c.Rellotge && c.Panell) << cas;
        EXPECT_EQ(display->TimerRellotge->isActive(), c.Timer) << cas;
        EXPECT_EQ(display->frameShape() == QFrame::Box, c.Vora) << cas;
        if (c.Tapa) {
            // The cover hides the text area right of the clock.
            EXPECT_EQ(display->PanelTapaDisplay->x(), display->PanellRellotge->width() + 16);
            EXPECT_EQ(display->PanelTapaDisplay->height(), display->height() + 1);
        }
    }
}

TEST(FrameDisplay, LineFontFitsTheLineAndStopsAtSixPoints)
{
    QWidget formulari;
    auto* display = new TZ72FrameDisplay(&formulari);
    display->setGeometry(0, 0, 800, 140);
    formulari.show();
    const int gran = display->Linea1->font().pointSize();
    EXPECT_GT(gran, 6);
    EXPECT_EQ(display->Linea2->font().pointSize(), gran);
    EXPECT_EQ(display->Linea2Dreta->font().pointSize(), gran);
    const QFontMetrics m(display->Linea1->font());
    EXPECT_LE(m.horizontalAdvance(QStringLiteral("*** Gràcies per ****")), display->Linea1->width());
    EXPECT_LE(m.height(), display->Linea1->height() + 7);
    // A very narrow frame: line 1 stops at 6 points, the others keep their size.
    display->setGeometry(0, 0, 40, 140);
    EXPECT_EQ(display->Linea1->font().pointSize(), 6);
    EXPECT_EQ(display->Linea2->font().pointSize(), gran);
    EXPECT_EQ(display->Linea1Dreta->font().pointSize(), gran);
}

TEST(FrameDisplay, ClockShowsTheWorkingDateAndMarkedTime)
{
    tZ72GLOBInstancia glob;
    GLOB().SetDataUsuari(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    TZ72FrameDisplay display;
    display.ActualitzaRellotge();
    EXPECT_EQ(display.LDia->text(), "09/03/26");
    // The working date is before today: the first hour digit becomes a letter.
    const QString hora = display.LHora->text();
    ASSERT_EQ(hora.size(), 5);
    EXPECT_TRUE(hora[0] == QLatin1Char('A') || hora[0] == QLatin1Char('B') || hora[0] == QLatin1Char('C')) << hora.toStdString();
    // Only the tens digit of the hour is replaced, so at 14:35 the part compared is 4:35.
    EXPECT_EQ(hora.mid(1), QTime::currentTime().toString(QStringLiteral("hh:mm")).mid(1));
    // Milliseconds: a refresh every half minute keeps the hh:mm label from lagging a whole minute.
    EXPECT_EQ(display.TimerRellotge->interval(), 30000);
}
