// The planner controls on their own, without a database: the done and cancelled marks recoloured
// per task kind, the flashing of tasks that have started today, the month view's keys with no
// task selected and a task dragged out of the month view.
#include "EsperaEvents.h"
#include "TestSupport.h"
#include "KD.Operacions.Contactes.Controls.h"
#include "Z72.Util.System.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }

tKDPlannerItem Item(const QString& clau, const QDateTime& inici, const QDateTime& fi, const QString& usuari = U("A"))
{
    tKDPlannerItem it;
    it.DBKey = clau;
    it.ItemRealStartTime = inici;
    it.ItemRealEndTime = fi;
    it.CaptionText = U("TAREA ") + clau;
    it.Text = {U("<B>TAREA ") + clau + U("</B><BR>"), U("<!--#usuario=") + usuari + U("#-->")};
    it.Color = it.ColorTo = it.SelectColor = it.SelectColorTo = 0xEDF5F6;
    it.TrackColor = it.TrackSelectColor = 0x800000;
    return it;
}

}  // namespace

TEST(ControlsPlanners, DoneAndCancelledMarksTakeTheShadesOfEachKind)
{
    int inici = 0;
    const QList<QImage> im = ImatgesPlannersCRM(inici);
    ASSERT_EQ(inici, 3);
    ASSERT_EQ(im.size(), inici + 20);
    struct Cas {
        bool cancellat;
        QList<std::pair<TColor, int>> marques;  // marker colour, shade of the kind colour (0: the colour itself)
    };
    const Cas casos[] = {{false, {{0x008000, -100}, {0xFFFF00, -200}, {0x800000, 0}}},
                         {true, {{0x000080, -100}, {0x0000FF, 0}}}};
    for (const Cas& cas : casos) {
        const QImage plantilla = im.at(cas.cancellat ? 2 : 1).convertToFormat(QImage::Format_ARGB32);
        const QRgb transparent = plantilla.pixel(0, 0);
        for (int k = 0; k <= 9; ++k) {
            SCOPED_TRACE(testing::Message() << (cas.cancellat ? "cancelled" : "done") << " kind " << k);
            const QImage marca = im.at(inici + k + (cas.cancellat ? 10 : 0)).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(marca.size(), plantilla.size());
            EXPECT_EQ(marca, RecoloreixMarcaCRM(plantilla, k, cas.cancellat));
            QList<int> vistos(cas.marques.size(), 0);
            int transparents = 0;
            for (int y = 0; y < plantilla.height(); ++y)
                for (int x = 0; x < plantilla.width(); ++x) {
                    const QRgb px = plantilla.pixel(x, y);
                    if (px == transparent) {
                        EXPECT_EQ(qAlpha(marca.pixel(x, y)), 0) << x << "," << y;
                        ++transparents;
                        continue;
                    }
                    QRgb esperat = px;
                    for (int m = 0; m < cas.marques.size(); ++m)
                        if (px == ColorCRM(cas.marques[m].first).rgb()) {
                            const TColor c = DonaColorTascaCRM(k);
                            esperat = ColorCRM(cas.marques[m].second ? EnfosqueixColor(c, cas.marques[m].second) : c).rgb();
                            ++vistos[m];
                        }
                    EXPECT_EQ(marca.pixel(x, y), esperat) << x << "," << y;
                }
            // Every marker colour is in the template, and the corners are see-through.
            EXPECT_GT(transparents, 0);
            for (int v : vistos)
                EXPECT_GT(v, 0);
        }
    }
}

// A task that has started today flashes: the rule is taken again on the timer and the item
// switches between its colours and its track colours; a task fixed in place never flashes.
template <typename Planner>
void ComprovaParpelleig(Planner& pl, const std::function<QRect(int)>& rectItem)
{
    const QDateTime ara = QDateTime::currentDateTime();
    const QDateTime inici = qMax(QDateTime(ara.date(), QTime(0, 0)), ara.addSecs(-60));
    tKDPlannerItem mobil = Item(U("1"), inici, inici.addSecs(3600));
    tKDPlannerItem fix = Item(U("2"), inici, inici.addSecs(3600), U("B"));
    fix.FixedPos = fix.FixedSize = true;
    pl.FixaItems({mobil, fix});
    pl.OnTimer = [&pl] { pl.RefrescaParpelleigItems(); };
    pl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pl));
    EXPECT_FALSE(pl.TimerActiu());
    pl.UpdateTimer();
    EXPECT_TRUE(pl.TimerActiu());
    ASSERT_TRUE(testsupport::Espera([&] { return pl.Items().at(0).Flashing; }, 5000));
    EXPECT_FALSE(pl.Items().at(1).Flashing);
    const QRect r = rectItem(0);
    ASSERT_FALSE(r.isEmpty());
    const QPoint punt(r.left() + 3, r.bottom() - 2);
    const auto color = [&] { return pl.grab().toImage().pixelColor(punt); };
    const auto colorFix = [&] { const QRect f = rectItem(1); return pl.grab().toImage().pixelColor(f.left() + 3, f.bottom() - 2); };
    const QColor apagat = ColorCRM(mobil.Color), ences = ColorCRM(mobil.TrackColor);
    EXPECT_TRUE(testsupport::Espera([&] { return color() == ences; }, 5000)) << color().name().toStdString();
    EXPECT_EQ(colorFix(), apagat);
    EXPECT_TRUE(testsupport::Espera([&] { return color() == apagat; }, 5000)) << color().name().toStdString();
}

// The lit phase of a flashing task takes the selection's system colour: the palette's, never its
// code read as red, green and blue (near black).
TEST(ControlsPlanners, ASystemColourIsThePalettes)
{
    EXPECT_EQ(ColorCRM(clHighlight), QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(ColorCRM(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorCRM(0xEDF5F6), QColor(0xF6, 0xF5, 0xED));
}

TEST(ControlsPlanners, TasksStartedTodayFlashOnTheTimerInBothPlanners)
{
    {
        tZ72DBPlanner pl;
        pl.resize(400, 900);
        pl.FixaUsuaris(QDate::currentDate(), {U("A"), U("B")});
        ComprovaParpelleig(pl, [&pl](int i) { return pl.RectItem(i); });
    }
    {
        tZ72DBPlannerMonthView m;
        m.resize(780, 560);
        m.SetDate(QDate::currentDate());
        ComprovaParpelleig(m, [&m](int i) { return m.RectItem(i, QDate::currentDate()); });
    }
}

// Tasks that fill whole days stand in the header's band under the titles, one above the other
// (one over several days keeping its slot across them), never in the rows; a click there selects
// them without a header click; the band is one row high and shared while the header font fits.
TEST(ControlsPlanners, WholeDayTasksStandInTheHeaderBand)
{
    tZ72DBPlanner pl;
    pl.resize(48 + 7 * 120 + 18, 900);
    pl.FixaCapcaleraNavegable(true);
    const QDate dilluns = D(2024, 5, 6);
    pl.FixaDies(dilluns, 7);
    pl.FixaAltFranja(60);
    const auto T = [](int d, int h, int m) { return QDateTime(D(2024, 5, d), QTime(h, m)); };
    pl.FixaItems({Item(U("1"), T(7, 0, 0), T(7, 23, 59)), Item(U("2"), T(7, 0, 0), T(10, 0, 0)),
                  Item(U("3"), T(7, 10, 0), T(7, 11, 0)), Item(U("4"), T(5, 0, 0), T(6, 23, 59)),
                  Item(U("5"), T(9, 0, 0), T(9, 23, 59))});
    pl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pl));
    EXPECT_EQ(pl.AltCapcalera(), pl.AltTextCapcalera() + 60);
    EXPECT_EQ(pl.Punt(0, QTime(0, 0)).y(), pl.AltCapcalera());
    // 1 on Tuesday; 2 from Tuesday to Thursday under it; 4 began on Sunday and fills Monday; 5
    // on Thursday under 2's slot is taken, so it goes first.
    EXPECT_EQ(pl.SlotCapcalera(0), 0);
    EXPECT_EQ(pl.SlotCapcalera(1), 1);
    EXPECT_EQ(pl.SlotCapcalera(2), -1);
    EXPECT_EQ(pl.SlotCapcalera(3), 0);
    EXPECT_EQ(pl.SlotCapcalera(4), 0);
    EXPECT_EQ(pl.SlotsCapcalera(), 2);
    const int lletra = pl.fontMetrics().height() + 2;
    ASSERT_LE(2 * lletra, 60);
    EXPECT_EQ(pl.AltItemCapcalera(), 30);
    const int ample = pl.Punt(1, QTime(0, 0)).x() - pl.Punt(0, QTime(0, 0)).x();
    const QRect u = pl.RectItem(0), dos = pl.RectItem(1);
    EXPECT_EQ(u.top(), pl.AltTextCapcalera());
    EXPECT_EQ(dos.top(), pl.AltTextCapcalera() + 30);
    EXPECT_LT(u.center().x(), pl.Punt(1, QTime(0, 0)).x() + ample / 2);
    EXPECT_GT(u.center().x(), pl.Punt(1, QTime(0, 0)).x() - ample / 2);
    EXPECT_EQ(dos.width(), 3 * ample - 4);
    EXPECT_EQ(pl.RectItem(3).left(), pl.AmpleBarra() + 2);
    // The timed task stays in its rows.
    EXPECT_EQ(pl.RectItem(2).top(), pl.Punt(1, QTime(10, 0)).y());
    // A click on a header item selects it, with no header click.
    int clics = 0;
    pl.OnClicCapcalera = [&](int) { ++clics; };
    EXPECT_EQ(pl.SeccioCapcalera(dos.center()), -1);
    QTest::mouseClick(&pl, Qt::LeftButton, {}, dos.center());
    EXPECT_EQ(pl.ItemSeleccionat(), 1);
    EXPECT_EQ(clics, 0);
    // The band's empty part under the titles is still the header's section there.
    const QPoint buit(pl.Punt(4, QTime(0, 0)).x(), pl.AltTextCapcalera() + 4);
    EXPECT_EQ(pl.SeccioCapcalera(buit), 5);
    QTest::mouseClick(&pl, Qt::LeftButton, {}, buit);
    EXPECT_EQ(clics, 1);
    // Rows of 24: the band grows so that both slots get the header font's height, and the rows
    // start under it.
    pl.FixaAltFranja(24);
    const int banda = qMax(24, 2 * lletra);
    EXPECT_EQ(pl.AltCapcalera(), pl.AltTextCapcalera() + banda);
    EXPECT_EQ(pl.AltItemCapcalera(), banda / 2);
    EXPECT_FALSE(pl.RectItem(1).isEmpty());
    EXPECT_LE(pl.RectItem(1).bottom(), pl.AltCapcalera());
    EXPECT_EQ(pl.Punt(0, QTime(0, 0)).y(), pl.AltCapcalera());
    // Six on one day: the band stops at four, the other two are not drawn.
    QList<tKDPlannerItem> seis;
    for (int k = 1; k <= 6; ++k)
        seis << Item(QString::number(10 + k), T(8, 0, 0), T(8, 23, 59));
    pl.FixaItems(seis);
    EXPECT_EQ(pl.SlotsCapcalera(), 6);
    EXPECT_EQ(pl.AltCapcalera(), pl.AltTextCapcalera() + qMax(24, 4 * lletra));
    EXPECT_FALSE(pl.RectItem(3).isEmpty());
    EXPECT_TRUE(pl.RectItem(4).isEmpty());
    EXPECT_TRUE(pl.RectItem(5).isEmpty());
    // On the other users' page a user's whole-day task on the day shown goes in his column.
    pl.FixaUsuaris(D(2024, 5, 7), {U("A"), U("B")});
    pl.FixaItems({Item(U("6"), T(7, 0, 0), T(7, 23, 59), U("B")), Item(U("7"), T(8, 0, 0), T(8, 23, 59), U("A"))});
    EXPECT_EQ(pl.SlotCapcalera(0), 0);
    EXPECT_EQ(pl.SlotCapcalera(1), -1);
    EXPECT_EQ(pl.RectItem(0).left(), pl.AmpleBarra() + (pl.Punt(1, QTime(0, 0)).x() - pl.Punt(0, QTime(0, 0)).x()) + 2);
}

TEST(ControlsPlanners, MonthViewCtrlArrowsTakeTheShownDateToItsWeekInsideTheMonth)
{
    struct Cas {
        QDate de;
        int tecla;
        QDate a;
    };
    const Cas casos[] = {
        {D(2026, 3, 18), Qt::Key_Left, D(2026, 3, 16)},   {D(2026, 3, 18), Qt::Key_Right, D(2026, 3, 22)},
        {D(2026, 4, 2), Qt::Key_Left, D(2026, 4, 1)},     // the week starts in March
        {D(2026, 4, 28), Qt::Key_Right, D(2026, 4, 30)},  // and ends in May
        {D(2026, 3, 16), Qt::Key_Left, D(2026, 3, 16)},   // already there
    };
    tZ72DBPlannerMonthView m;
    m.resize(780, 560);
    QList<QDate> avisos;
    m.OnCanviData = [&avisos](const QDate& d) { avisos << d; };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString() + (c.tecla == Qt::Key_Left ? " left" : " right"));
        m.SetDate(c.de);
        avisos.clear();
        QTest::keyClick(&m, Qt::Key(c.tecla), Qt::ControlModifier);
        EXPECT_EQ(m.Date(), c.a);
        EXPECT_EQ(m.Graella().Mes, QDate(c.de.year(), c.de.month(), 1));
        EXPECT_EQ(avisos, c.a == c.de ? QList<QDate>{} : QList<QDate>{c.a});
    }
}

TEST(ControlsPlanners, MonthViewCtrlPlusAndMinusScrollTheShownWeekRow)
{
    tZ72DBPlannerMonthView m;
    m.resize(780, 560);
    m.SetDate(D(2026, 3, 18));
    QList<tKDPlannerItem> items;
    for (int i = 0; i < 9; ++i)
        items << Item(QString::number(i + 1), QDateTime(D(2026, 3, 18), QTime(8 + i, 0)), QDateTime(D(2026, 3, 18), QTime(8 + i, 30)));
    // A task on another week row is not scrolled with it.
    items << Item(U("10"), QDateTime(D(2026, 3, 4), QTime(9, 0)), QDateTime(D(2026, 3, 4), QTime(10, 0)));
    m.FixaItems(items);
    const int fila = m.Graella().FilaDe(D(2026, 3, 18));
    const auto visible = [&](int i) { return !m.RectItem(i, i == 9 ? D(2026, 3, 4) : D(2026, 3, 18)).isEmpty(); };
    ASSERT_TRUE(visible(0));
    ASSERT_FALSE(visible(8));
    struct Cas {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    };
    const Cas mes[] = {{Qt::Key_Plus, Qt::ControlModifier},
                       {Qt::Key_Equal, Qt::ControlModifier},
                       {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier}};
    for (const Cas& c : mes) {
        SCOPED_TRACE(int(c.tecla));
        QTest::keyClick(&m, c.tecla, c.mods);
        EXPECT_GT(m.PrimerSlotFila(fila), 0);
        EXPECT_TRUE(visible(8));
        EXPECT_FALSE(visible(0));
        EXPECT_TRUE(visible(9));
        QTest::keyClick(&m, Qt::Key_Minus, c.mods);
        EXPECT_EQ(m.PrimerSlotFila(fila), 0);
        EXPECT_TRUE(visible(0));
        EXPECT_FALSE(visible(8));
    }
    // With a task selected the keys leave the rows alone.
    m.SeleccionaItem(0);
    QTest::keyClick(&m, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m.PrimerSlotFila(fila), 0);
}

TEST(ControlsPlanners, ATaskDraggedOutOfTheMonthViewStartsADragOfTheTask)
{
    QWidget finestra;
    finestra.resize(1000, 560);
    auto* m = new tZ72DBPlannerMonthView(&finestra);
    m->setGeometry(0, 0, 780, 560);
    auto* altre = new QWidget(&finestra);
    altre->setGeometry(790, 0, 200, 560);
    m->SetDate(D(2026, 3, 18));
    const tKDPlannerItem it = Item(U("7"), QDateTime(D(2026, 3, 18), QTime(10, 0)), QDateTime(D(2026, 3, 18), QTime(11, 0)));
    m->FixaItems({it});
    int esborrats = 0;
    m->OnItemDelete = [&esborrats](const tKDPlannerItem&) { ++esborrats; };
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    QSignalSpy spy(m, &tZ72DBPlannerMonthView::ArrossegamentIniciat);
    const QRect r = m->RectItem(0, D(2026, 3, 18));
    ASSERT_FALSE(r.isEmpty());
    QTest::mousePress(m, Qt::LeftButton, {}, r.center());
    QTest::mouseMove(m, r.center() + QPoint(0, 20));
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseMove(m, QPoint(m->width() + 50, r.center().y()));
    EXPECT_TRUE(testsupport::Espera([&] { return spy.count() == 1; }, 5000));
    EXPECT_EQ(spy.at(0).at(0).toString(), U("7"));
    QTest::mouseRelease(m, Qt::LeftButton, {}, r.center() + QPoint(0, 20));
    // The move ended where it left the view: nothing moved, and the task is still selected.
    EXPECT_EQ(m->Items().at(0).ItemRealStartTime, it.ItemRealStartTime);
    EXPECT_EQ(m->ItemSeleccionat(), 0);
    EXPECT_EQ(spy.count(), 1);
    // The data carried reads back as the task number; other data is no task.
    std::unique_ptr<QMimeData> dades(MimeTascaCRM(it));
    EXPECT_EQ(ClauTascaDeMimeCRM(dades.get()), U("7"));
    QMimeData text;
    text.setText(U("7"));
    EXPECT_EQ(ClauTascaDeMimeCRM(&text), QString());
    EXPECT_EQ(ClauTascaDeMimeCRM(nullptr), QString());
    // The Delete key goes to the handler.
    QTest::keyClick(m, Qt::Key_Delete);
    EXPECT_EQ(esborrats, 1);
    EXPECT_EQ(m->Items().size(), 1);
}
