// The planner controls on their own, without a database: the done and cancelled marks recoloured
// per task kind, the flashing of tasks that have started today, the month view's keys with no
// task selected and a task dragged out of the month view.
#include "EsperaEvents.h"
#include "KD.Operacions.Contactes.Controls.h"
#include "Z72.Util.System.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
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
