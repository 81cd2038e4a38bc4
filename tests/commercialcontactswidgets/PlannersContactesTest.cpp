// The agenda's planners in the contacts window on a company of each engine, driven with the
// mouse: a visit dragged to another hour, a mail that keeps its single moment, a task dragged
// into another user's column, a refused write and a month move past the month's end that leave
// database and view as they were, a delete, and the month exported from its page.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.Contactes.Finestra_B.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using empresaprova::EmpresaProva;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QDate D(int a, int m, int d) { return QDate(a, m, d); }

void Processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A press, two moves and a release, as a user drags.
void Arrossega(QWidget* w, const QPoint& de, const QPoint& a, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w, Qt::LeftButton, mods, de);
    QTest::mouseMove(w, de + (a - de) / 2);
    QTest::mouseMove(w, a);
    QTest::mouseRelease(w, Qt::LeftButton, mods, a);
    Processa();
}

class PlannersContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_INT=3");
        context.RefrescaValorsTaulaINI();
        context.EstableixEmpresaActual("2026", "0001");
        fJo = context.LUsuari().trimmed();
        BuidaAlarmesCRM();
    }
    void TearDown() override
    {
        if (fFinestra) {
            fFinestra->close();
            delete fFinestra;
        }
        BuidaAlarmesCRM();
        EmpresaProva::TearDown();
    }
    void Tasca(int n, const QString& usuari, const char* tarea, const QDate& fi, const char* hi, const QDate& ff,
               const char* hf)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_DETALLE, X_STATUS, "
                "X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (:n, :u, :t, ' ', :a, 'detalle', 'P', :fi, :hi, :ff, :hf)",
                {{"n", n}, {"u", usuari}, {"t", U(tarea)}, {"a", U("TAREA %1").arg(n)}, {"fi", fi}, {"hi", U(hi)},
                 {"ff", ff}, {"hf", U(hf)}});
    }
    QString Fila(int n)
    {
        const QVariant u = Valor(U("SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=%1").arg(n));
        if (u.isNull())
            return U("none");
        const QString r = Valor(U("SELECT X_FECHA_I FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toDate().toString(U("ddMM"))
                          + u' ' + Valor(U("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toString().trimmed()
                          + u' '
                          + Valor(U("SELECT X_FECHA_F FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toDate().toString(U("ddMM"))
                          + u' ' + Valor(U("SELECT X_HORA_F FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toString().trimmed()
                          + u' ' + u.toString().trimmed();
        Empresa().Commit();
        return r;
    }
    // The window on the page named, showing parData.
    tKDPaginesAgenda* Obre(const char* pagina, const QDate& parData)
    {
        fFinestra = new TKDCRMF(nullptr, OperacioContactesCRM, tZ72Opcions());
        fFinestra->ExecutaFormCreate();
        fFinestra->resize(1024, 720);
        fFinestra->show();
        fFinestra->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fFinestra));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(fFinestra, &obra);
        Processa();
        tKDPaginesAgenda* p = fFinestra->Pagines;
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        p->FixaData(parData);
        fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(QLatin1String(pagina)));
        Processa();
        return p;
    }
    int Index(const QList<tKDPlannerItem>& items, const char* clau)
    {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].DBKey == U(clau))
                return i;
        ADD_FAILURE() << "no item " << clau;
        return -1;
    }
    QString fJo;
    TKDCRMF* fFinestra = nullptr;
};

TEST_P(PlannersContactes, DayPlannerWritesADraggedVisitAndKeepsAMailAtItsMoment)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    Tasca(2, fJo, "C", D(2026, 3, 16), "0800", D(2026, 3, 16), "0800");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 2);
    const int visita = Index(pl->Items(), "1");
    // The item's top is 10:00; grabbed there and dropped at 12:30.
    const QRect r = pl->RectItem(visita);
    ASSERT_FALSE(r.isEmpty());
    const QPoint de(r.center().x(), r.top() + 2);
    Arrossega(pl, de, QPoint(de.x(), pl->Punt(0, QTime(12, 30)).y() + 2));
    EXPECT_EQ(Fila(1), U("1603 1230 1603 1330 ") + fJo);
    EXPECT_EQ(pl->Items().value(Index(pl->Items(), "1")).ItemRealStartTime, QDateTime(D(2026, 3, 16), QTime(12, 30)));
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("1"));
    // The mail cannot be stretched: grabbing its lower edge moves it, and it ends where it starts.
    const QRect m = pl->RectItem(Index(pl->Items(), "2"));
    Arrossega(pl, QPoint(m.center().x(), m.bottom() - 1), QPoint(m.center().x(), m.bottom() - 1 + 5 * pl->AltFranja()));
    EXPECT_EQ(Fila(2), U("1603 1030 1603 1030 ") + fJo);
    // Ctrl-drag copies the visit to 16:00; the visit stays.
    const QRect c = pl->RectItem(Index(pl->Items(), "1"));
    Arrossega(pl, QPoint(c.center().x(), c.top() + 2), QPoint(c.center().x(), pl->Punt(0, QTime(16, 0)).y() + 2),
              Qt::ControlModifier);
    EXPECT_EQ(Fila(3), U("1603 1600 1603 1700 ") + fJo);
    EXPECT_EQ(Fila(1), U("1603 1230 1603 1330 ") + fJo);
    EXPECT_EQ(pl->Items().size(), 3);
    // Delete, confirmed, removes the task from the view and the database.
    pl->SeleccionaItem(Index(pl->Items(), "1"));
    pl->setFocus();
    {
        RespostesMissatges respostes({U("Si")});
        QTest::keyClick(pl, Qt::Key_Delete);
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("¿Desea borrar la tarea?")});
    }
    EXPECT_EQ(Fila(1), U("none"));
    EXPECT_EQ(pl->Items().size(), 2);
}

TEST_P(PlannersContactes, DraggingIntoAnotherUsersColumnGivesHimTheTaskAndBumpsBothCounters)
{
    GravaFiltreUsuarisCRM(context, fJo, {fJo, U("BEATRIZ")});
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    tKDPaginesAgenda* p = Obre("OtrosUsuarios", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerAltresUsuaris;
    ASSERT_EQ(pl->Posicions(), 2);
    EXPECT_EQ(pl->DBPlanner_UsuariActiu(1), U("BEATRIZ"));
    ASSERT_EQ(pl->Items().size(), 1);
    const QRect r = pl->RectItem(0);
    const QPoint de(r.center().x(), r.top() + 2);
    Arrossega(pl, de, QPoint(pl->Punt(1, QTime(10, 0)).x(), de.y()));
    EXPECT_EQ(Fila(1), U("1603 1000 1603 1100 BEATRIZ"));
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("1"));
    EXPECT_EQ(LlegeixContadorCRM(context, U("BEATRIZ")), U("1"));
    ASSERT_EQ(pl->Items().size(), 1);
    EXPECT_EQ(ObteUsuario_DeItem(pl->Items().at(0)), U("BEATRIZ"));
}

// A Ctrl-drag copies once per press of Ctrl; a drag that ends where it began copies nothing; a
// copy that cannot be written in its place leaves no task behind.
TEST_P(PlannersContactes, CtrlDragCopiesOncePerPressAndAFailedCopyLeavesNothing)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    auto tasques = [this] {
        const int n = Valor(U("SELECT COUNT(*) FROM KDCRM")).toInt();
        Empresa().Commit();
        return n;
    };
    auto arrossegaA = [&](const char* clau, const QTime& hora) {
        const QRect r = pl->RectItem(Index(pl->Items(), clau));
        Arrossega(pl, QPoint(r.center().x(), r.top() + 2), QPoint(r.center().x(), pl->Punt(0, hora).y() + 2),
                  Qt::ControlModifier);
    };
    // Cancelled: pressed and released in place.
    const QRect r = pl->RectItem(Index(pl->Items(), "1"));
    Arrossega(pl, QPoint(r.center().x(), r.top() + 2), QPoint(r.center().x(), r.top() + 2), Qt::ControlModifier);
    EXPECT_EQ(tasques(), 1);
    arrossegaA("1", QTime(16, 0));
    EXPECT_EQ(tasques(), 2);
    EXPECT_EQ(Fila(2), U("1603 1600 1603 1700 ") + fJo);
    // Ctrl still held: the second drag moves, no second copy.
    arrossegaA("1", QTime(13, 0));
    EXPECT_EQ(tasques(), 2);
    EXPECT_EQ(Fila(1), U("1603 1300 1603 1400 ") + fJo);
    // Ctrl released and pressed again: a new copy.
    QTest::keyRelease(pl, Qt::Key_Control);
    arrossegaA("1", QTime(8, 0));
    EXPECT_EQ(tasques(), 3);
    QTest::keyRelease(pl, Qt::Key_Control);
    // The engine refuses to move the copy: the message, and no copy stays.
    if (EsMySQL()) {
        Executa(U("CREATE TRIGGER TR_PROVA_NO BEFORE UPDATE ON KDCRM FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'"));
    } else {
        Executa(U("CREATE EXCEPTION E_PROVA_NO 'NO'"));
        Executa(U("CREATE TRIGGER TR_PROVA_NO FOR KDCRM BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA_NO; END"));
    }
    RespostesMissatges respostes({U("Aceptar")});
    arrossegaA("1", QTime(18, 0));
    EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    EXPECT_EQ(tasques(), 3);
}

// A write the database refuses (a column code longer than a user code may be) shows 37119 and
// leaves the row, the item and the counters as they were.
TEST_P(PlannersContactes, ARefusedWriteLeavesDatabaseAndViewAsTheyWere)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    tKDPaginesAgenda* p = Obre("OtrosUsuarios", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerAltresUsuaris;
    pl->FixaUsuaris(D(2026, 3, 16), {fJo, U("USUARIOLARGO1")});
    ASSERT_EQ(pl->Items().size(), 1);
    RespostesMissatges respostes({U("Aceptar")});
    const QRect r = pl->RectItem(0);
    const QPoint de(r.center().x(), r.top() + 2);
    Arrossega(pl, de, QPoint(pl->Punt(1, QTime(10, 0)).x(), pl->Punt(1, QTime(12, 0)).y() + 2));
    EXPECT_EQ(Fila(1), U("1603 1000 1603 1100 ") + fJo);
    EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    EXPECT_EQ(pl->Items().at(0).ItemRealStartTime, QDateTime(D(2026, 3, 16), QTime(10, 0)));
    EXPECT_EQ(pl->RectItem(0), r);
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("0"));
}

TEST_P(PlannersContactes, MonthViewMovesInsideTheMonthAndRefusesAMovePastItsEnd)
{
    Tasca(1, fJo, "V", D(2026, 3, 27), "1000", D(2026, 3, 29), "1100");
    Tasca(2, fJo, "T", D(2026, 3, 10), "0900", D(2026, 3, 10), "0930");
    tKDPaginesAgenda* p = Obre("ListaMensual", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlannerMonthView* m = p->DBPlannerMensual;
    ASSERT_EQ(m->Items().size(), 2);
    EXPECT_EQ(m->EtiquetaSetmana(0), 9);
    // The call moves from the 10th to the 12th.
    const QRect r2 = m->RectItem(Index(m->Items(), "2"), D(2026, 3, 10));
    ASSERT_FALSE(r2.isEmpty());
    Arrossega(m, r2.center(), m->PuntDia(D(2026, 3, 12)));
    EXPECT_EQ(Fila(2), U("1203 0900 1203 0930 ") + fJo);
    // The three-day visit dropped on 2 April (a cell of the next month) is refused.
    const int v = Index(m->Items(), "1");
    const QRect r1 = m->RectItem(v, D(2026, 3, 27));
    ASSERT_FALSE(r1.isEmpty());
    Arrossega(m, QPoint(r1.left() + 10, r1.center().y()), m->PuntDia(D(2026, 4, 2)));
    EXPECT_EQ(Fila(1), U("2703 1000 2903 1100 ") + fJo);
    EXPECT_EQ(m->Items().at(Index(m->Items(), "1")).ItemRealEndTime, QDateTime(D(2026, 3, 29), QTime(11, 0)));
    // Shift+Right stretches it a day, inside the month.
    m->SeleccionaItem(Index(m->Items(), "1"));
    m->setFocus();
    QTest::keyClick(m, Qt::Key_Right, Qt::ShiftModifier);
    Processa();
    EXPECT_EQ(Fila(1), U("2703 1000 3003 1100 ") + fJo);
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("2"));
    // Marked done from the month: written, and the item is fixed in place from then on.
    m->SeleccionaItem(Index(m->Items(), "2"));
    ASSERT_TRUE(m->CanviaStatusItemMensual(U("R")));
    EXPECT_EQ(Valor(U("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=2")).toString().trimmed(), U("R"));
    Empresa().Commit();
    EXPECT_TRUE(m->Items().at(Index(m->Items(), "2")).FixedPos);
}

TEST_P(PlannersContactes, MonthPageExportsTheShownMonth)
{
    Tasca(1, fJo, "V", D(2026, 3, 3), "1000", D(2026, 3, 3), "1100");
    tKDPaginesAgenda* p = Obre("ListaMensual", D(2026, 3, 16));
    ASSERT_TRUE(p);
    // Printed onto a page: the visit's bar is there in its colour, the screen's extra lines are not.
    QImage pagina(900, 700, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter pintor(&pagina);
        p->DBPlannerMensual->PrintTo(pintor, pagina.rect());
    }
    const tKDPlannerItem& visita = p->DBPlannerMensual->Items().at(0);
    const QColor color = ColorCRM(visita.Color);
    int pixels = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (const QColor c(pagina.pixel(x, y));
                qAbs(c.red() - color.red()) + qAbs(c.green() - color.green()) + qAbs(c.blue() - color.blue()) < 12)
                ++pixels;
    EXPECT_GT(pixels, 20);
    QTemporaryDir dir;
    QString error;
    const QString arxiu = dir.filePath(U("marzo.xlsx"));
    ASSERT_EQ(p->DBPlannerMensual->ExportToExcel(arxiu, U("Agenda marzo"), error), tKDResultatExportacio::Escrit)
        << error.toStdString();
    if (!testsupport::HavePythonModule(U("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString r = testsupport::RunProgram(
        testsupport::DebianPython(),
        {U("-c"), U("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                    "print(ws.title, ws.cell(4,3).value, ws.cell(4,3).fill.fgColor.rgb)"),
         arxiu});
    EXPECT_EQ(r.trimmed(), U("Agenda marzo TAREA 1 FFFF0000"));
    // April has nothing: no file.
    p->FixaData(D(2026, 4, 10));
    EXPECT_EQ(p->DBPlannerMensual->ExportToExcel(dir.filePath(U("abril.xlsx")), U("abril"), error),
              tKDResultatExportacio::SenseItems);
    EXPECT_FALSE(QFile::exists(dir.filePath(U("abril.xlsx"))));
}

// With a Delete handler set, the Delete key hands it the selected task and nothing else: the
// task stays in the database and on the planner, and no counter moves.
TEST_P(PlannersContactes, ADeleteHandlerTakesTheDeleteKeyOnBothPlanners)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    QStringList rebuts;
    const auto handler = [&rebuts](const tKDPlannerItem& it) { rebuts << it.DBKey; };
    p->PlannerDia->OnItemDelete = handler;
    p->DBPlannerMensual->OnItemDelete = handler;
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(QLatin1String("ListaDiaria")));
    Processa();
    ASSERT_EQ(p->PlannerDia->Items().size(), 1);
    p->PlannerDia->SeleccionaItem(0);
    QTest::keyClick(p->PlannerDia, Qt::Key_Delete);
    Processa();
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(QLatin1String("ListaMensual")));
    Processa();
    tZ72DBPlannerMonthView* m = p->DBPlannerMensual;
    ASSERT_EQ(m->Items().size(), 1);
    m->SeleccionaItem(0);
    QTest::keyClick(m, Qt::Key_Delete);
    Processa();
    EXPECT_EQ(rebuts, (QStringList{U("1"), U("1")}));
    EXPECT_EQ(Fila(1), U("1603 1000 1603 1100 ") + fJo);
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("0"));
    EXPECT_EQ(m->Items().size(), 1);
    EXPECT_EQ(p->PlannerDia->Items().size(), 1);
    // Without the handler the key deletes the task.
    m->OnItemDelete = nullptr;
    m->SeleccionaItem(0);
    QTest::keyClick(m, Qt::Key_Delete);
    Processa();
    EXPECT_EQ(Fila(1), U("none"));
    EXPECT_EQ(LlegeixContadorCRM(context, fJo), U("1"));
}

// The bar's delete on a planner page runs the planner's own delete once, with its question,
// also while the focus is on the bar (the planner's Delete key is the bar's key then).
TEST_P(PlannersContactes, TheBarsDeleteRunsThePlannersDeleteOnce)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    Tasca(2, fJo, "T", D(2026, 3, 16), "1200", D(2026, 3, 16), "1300");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 2);
    pl->SeleccionaItem(Index(pl->Items(), "1"));
    fFinestra->BotoINT->setFocus(Qt::OtherFocusReason);
    fFinestra->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(fFinestra->BotoSUP->isEnabled());
    {
        RespostesMissatges respostes({U("Si")});
        fFinestra->BotoSUPClick();
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("¿Desea borrar la tarea?")});
    }
    EXPECT_EQ(Fila(1), U("none"));
    // The Delete key sent to the planner while the bar has the focus.
    pl->SeleccionaItem(Index(pl->Items(), "2"));
    fFinestra->BotoINT->setFocus(Qt::OtherFocusReason);
    fFinestra->RefrescaBotonsSegonsPosicio();
    {
        RespostesMissatges respostes({U("Si")});
        QTest::keyClick(pl, Qt::Key_Delete);
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("¿Desea borrar la tarea?")});
    }
    EXPECT_EQ(Fila(2), U("none"));
    EXPECT_TRUE(pl->Items().isEmpty());
}

// The week's header: its corner and the strip after the last day move the first day one day
// back and on (never past the calendar's last day), a day's title opens that day on the day
// page; a click on the header selects no item under it. The day page's header does nothing.
TEST_P(PlannersContactes, TheWeekHeaderMovesItsFirstDayAndOpensADay)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "0000", D(2026, 3, 16), "2300");
    tKDPaginesAgenda* p = Obre("ListaSemanal", D(2026, 3, 18));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerSetmana;
    ASSERT_EQ(pl->LlegeixDay(), D(2026, 3, 16));
    const int dies = pl->Posicions();
    ASSERT_GE(dies, 5);
    // Clicks at the middle of the header's height, where it is drawn (the top of the rows shown).
    auto clica = [pl](int x) {
        QTest::mouseClick(pl, Qt::LeftButton, {}, QPoint(x, pl->ZonaVisible().top() + pl->AltCapcalera() / 2));
        Processa();
    };
    const int ample = (pl->Punt(1, QTime(0, 0)) - pl->Punt(0, QTime(0, 0))).x();
    auto centreDia = [&](int posicio) { return pl->Punt(posicio, QTime(0, 0)).x(); };
    EXPECT_EQ(pl->SeccioCapcalera(QPoint(5, pl->ZonaVisible().top() + 5)), 0);
    EXPECT_EQ(pl->SeccioCapcalera(QPoint(centreDia(0), pl->ZonaVisible().top() + 5)), 1);
    EXPECT_EQ(pl->SeccioCapcalera(QPoint(pl->width() - 4, pl->ZonaVisible().top() + 5)), dies + 1);
    EXPECT_EQ(pl->SeccioCapcalera(QPoint(centreDia(0), pl->ZonaVisible().top() + pl->AltCapcalera() + 1)), -1);
    EXPECT_GT(ample, 20);
    if (!qEnvironmentVariableIsEmpty("QUORVA_TEST_GRABS"))
        fFinestra->grab().save(qEnvironmentVariable("QUORVA_TEST_GRABS") + U("/week-header.png"));

    clica(5);
    EXPECT_EQ(pl->LlegeixDay(), D(2026, 3, 15));
    clica(pl->width() - 4);
    clica(pl->width() - 4);
    EXPECT_EQ(pl->LlegeixDay(), D(2026, 3, 17));
    EXPECT_EQ(pl->ItemSeleccionat(), -1);
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    // The third day's title: the day page on 19 March.
    clica(centreDia(2));
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaDiaria"));
    EXPECT_EQ(p->Data(), D(2026, 3, 19));
    EXPECT_EQ(p->PlannerDia->LlegeixDay(), D(2026, 3, 19));
    // The day page's header changes nothing.
    tZ72DBPlanner* dia = p->PlannerDia;
    QTest::mouseClick(dia, Qt::LeftButton, {}, QPoint(5, dia->ZonaVisible().top() + 5));
    Processa();
    EXPECT_EQ(p->Data(), D(2026, 3, 19));
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaDiaria"));

    // The calendar's last day is 31 December 2027: the first day stops on it.
    p->DesplacamentSetmana = 0;
    p->FixaData(D(2027, 12, 31));
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(QStringLiteral("ListaSemanal")));
    Processa();
    ASSERT_EQ(pl->LlegeixDay(), D(2027, 12, 27));
    for (int i = 0; i < 6; ++i)
        clica(pl->width() - 4);
    EXPECT_EQ(pl->LlegeixDay(), D(2027, 12, 31));
}

// The other users' header: a column's title makes its user the active one (the calendar's marks
// and the unassigned list become his, his column is marked), the corner and the strip after the
// last column step to the previous and the next user.
TEST_P(PlannersContactes, TheOtherUsersHeaderChoosesTheActiveUser)
{
    const QString beatriz = U("BEATRIZ");
    GravaFiltreUsuarisCRM(context, fJo, {fJo, beatriz});
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    Tasca(2, beatriz, "V", D(2026, 3, 20), "1000", D(2026, 3, 20), "1100");
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS) "
            "VALUES (3, :u, 'T', ' ', 'SIN FECHA DE BEATRIZ', 'P')",
            {{"u", beatriz}});
    tKDPaginesAgenda* p = Obre("OtrosUsuarios", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerAltresUsuaris;
    ASSERT_EQ(pl->Posicions(), 2);
    const int posBeatriz = pl->DBPlanner_UsuariActiu(1) == beatriz ? 1 : 0;
    const int y = pl->ZonaVisible().top() + pl->AltCapcalera() / 2;
    auto clica = [pl, y](int x) {
        QTest::mouseClick(pl, Qt::LeftButton, {}, QPoint(x, y));
        Processa();
    };
    auto estat = [&] {
        return p->UsuariLlistes() + u' ' + pl->UsuariMarcat + u' ' + (DiaMarcatCRM(p->Marques, D(2026, 3, 20)) ? u'M' : u'-')
               + (DiaMarcatCRM(p->Marques, D(2026, 3, 16)) ? u'M' : u'-') + u' '
               + (p->SinAsignar->FilaDe(U("3")) >= 0 ? u'S' : u'-');
    };
    EXPECT_EQ(estat(), fJo + u' ' + fJo + U(" -M -"));
    clica(pl->Punt(posBeatriz, QTime(0, 0)).x());
    EXPECT_EQ(estat(), beatriz + u' ' + beatriz + U(" M- S"));
    // Previous and next, from the corner and the strip after the last column.
    clica(posBeatriz == 1 ? 5 : pl->width() - 4);
    EXPECT_EQ(p->UsuariLlistes(), fJo);
    clica(posBeatriz == 1 ? pl->width() - 4 : 5);
    EXPECT_EQ(estat(), beatriz + u' ' + beatriz + U(" M- S"));
    // Past the last user it stays.
    clica(posBeatriz == 1 ? pl->width() - 4 : 5);
    EXPECT_EQ(p->UsuariLlistes(), beatriz);
    EXPECT_EQ(pl->ItemSeleccionat(), -1);
}

// The arrows over the day planner show while items lie above or below the rows shown, and hide
// when the items are scrolled into view.
TEST_P(PlannersContactes, ArrowsShowItemsHiddenAboveAndBelowTheRowsShown)
{
    Tasca(1, fJo, "T", D(2026, 3, 16), "0100", D(2026, 3, 16), "0130");
    Tasca(2, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    Tasca(3, fJo, "T", D(2026, 3, 16), "2200", D(2026, 3, 16), "2230");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 3);
    QLabel* amunt = p->IndicadorItemsOcults(pl, true);
    QLabel* avall = p->IndicadorItemsOcults(pl, false);
    ASSERT_TRUE(amunt && avall);
    QScrollArea* s = nullptr;
    for (QWidget* w = pl->parentWidget(); w && !s; w = w->parentWidget())
        s = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(s);
    auto desplaca = [&](int valor) {
        s->verticalScrollBar()->setValue(valor);
        Processa();
        return QString(amunt->isVisible() ? u'A' : u'-') + (avall->isVisible() ? u'B' : u'-');
    };
    // Open on the morning: the night's call above, the evening's below.
    ASSERT_GT(s->verticalScrollBar()->value(), pl->RectItem(0).bottom());
    EXPECT_EQ(desplaca(s->verticalScrollBar()->value()), U("AB"));
    if (!qEnvironmentVariableIsEmpty("QUORVA_TEST_GRABS"))
        s->grab().save(qEnvironmentVariable("QUORVA_TEST_GRABS") + U("/planner-hidden-items.png"));
    // The arrows sit in the side bar: the upper one in the header's corner.
    EXPECT_EQ(amunt->geometry().top(), pl->AltCapcalera() - 19);
    EXPECT_LE(amunt->geometry().right(), pl->AmpleBarra() / 2);
    EXPECT_EQ(avall->geometry().left(), amunt->geometry().left());
    EXPECT_EQ(avall->geometry().bottom(), s->viewport()->height() - 4);
    EXPECT_EQ(desplaca(0), U("-B"));
    EXPECT_EQ(desplaca(s->verticalScrollBar()->maximum()), U("A-"));
    // Under the header counts as hidden: the night's call just under the header's bottom edge.
    EXPECT_EQ(desplaca(pl->RectItem(0).bottom() - pl->AltCapcalera() + 1), U("AB"));
    EXPECT_EQ(desplaca(pl->RectItem(0).bottom() - pl->AltCapcalera()), U("-B"));
    // New items without the hidden ones: both go.
    p->FixaData(D(2026, 3, 17));
    Processa();
    EXPECT_TRUE(pl->Items().isEmpty());
    EXPECT_FALSE(amunt->isVisible());
    EXPECT_FALSE(avall->isVisible());
}

// The task in focus leads: the detail panel, while shown, follows the item clicked and the wait
// list's entry chosen; on the other-users page the item clicked makes its user the active one
// (his lists and marks). A day chosen in the calendar opens on the day page from the week.
TEST_P(PlannersContactes, TheSelectionLeadsTheDetailAndTheActiveUserAndTheCalendarOpensADay)
{
    const QString beatriz = U("BEATRIZ");
    GravaFiltreUsuarisCRM(context, fJo, {fJo, beatriz});
    Tasca(1, fJo, "V", D(2026, 3, 16), "1000", D(2026, 3, 16), "1100");
    Tasca(2, beatriz, "T", D(2026, 3, 16), "1200", D(2026, 3, 16), "1300");
    Tasca(4, beatriz, "T", D(2026, 3, 25), "1200", D(2026, 3, 25), "1300");
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS) "
            "VALUES (3, :u, 'T', ' ', 'SIN FECHA', 'P')",
            {{"u", fJo}});
    tKDPaginesAgenda* p = Obre("OtrosUsuarios", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerAltresUsuaris;
    ASSERT_EQ(pl->Items().size(), 2);
    fFinestra->Boto2LinAClick();
    Processa();
    ASSERT_TRUE(fFinestra->PanelDetalle && fFinestra->PanelDetalle->isVisible());
    auto clicaItem = [&](const char* clau) {
        const QRect r = pl->RectItem(Index(pl->Items(), clau));
        QTest::mouseClick(pl, Qt::LeftButton, {}, r.center());
        Processa();
        return fFinestra->PanelDetalle->Detalle_Asunto->text().trimmed();
    };
    EXPECT_EQ(clicaItem("2"), U("TAREA 2"));
    EXPECT_EQ(p->UsuariLlistes(), beatriz);
    EXPECT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    EXPECT_EQ(p->SinAsignar->FilaDe(U("3")), -1);
    EXPECT_EQ(clicaItem("1"), U("TAREA 1"));
    EXPECT_EQ(p->UsuariLlistes(), fJo);
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    // A wait-list entry chosen with no item selected.
    QTest::mouseClick(pl, Qt::LeftButton, {}, pl->Punt(0, QTime(20, 0)));
    Processa();
    const int fila = p->SinAsignar->FilaDe(U("3"));
    ASSERT_GE(fila, 0);
    p->SinAsignar->setCurrentRow(fila);
    Processa();
    EXPECT_EQ(fFinestra->PanelDetalle->Detalle_Asunto->text().trimmed(), U("SIN FECHA"));

    // From the week, a day of the calendar opens on the day page; on the day page it moves the day.
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaSemanal")));
    Processa();
    auto clicaDia = [p](const QDate& d) {
        p->Calendari->setSelectedDate(d);
        emit p->Calendari->clicked(d);
        Processa();
    };
    clicaDia(D(2026, 3, 19));
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaDiaria"));
    EXPECT_EQ(p->PlannerDia->LlegeixDay(), D(2026, 3, 19));
    clicaDia(D(2026, 3, 20));
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaDiaria"));
    EXPECT_EQ(p->PlannerDia->LlegeixDay(), D(2026, 3, 20));
}

// The day planner opens on the morning; reading the same day again (after a write, a poll)
// keeps the rows the user scrolled to, another day opens on the morning again.
TEST_P(PlannersContactes, ReadingTheSameDayAgainKeepsTheRowsScrolledTo)
{
    Tasca(1, fJo, "V", D(2026, 3, 16), "1900", D(2026, 3, 16), "2000");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    QScrollArea* s = nullptr;
    for (QWidget* w = pl->parentWidget(); w && !s; w = w->parentWidget())
        s = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(s);
    QScrollBar* barra = s->verticalScrollBar();
    const int mati = pl->Punt(0, QTime(8, 0)).y() - 24;
    EXPECT_EQ(barra->value(), mati);
    barra->setValue(barra->maximum());
    Processa();
    p->Recarrega();
    EXPECT_EQ(barra->value(), barra->maximum());
    // The visit dragged an hour later: written, the view stays where it was.
    const QRect r = pl->RectItem(0);
    Arrossega(pl, QPoint(r.center().x(), r.top() + 2), QPoint(r.center().x(), pl->Punt(0, QTime(20, 0)).y() + 2));
    EXPECT_EQ(Fila(1), U("1603 2000 1603 2100 ") + fJo);
    EXPECT_EQ(barra->value(), barra->maximum());
    p->FixaData(D(2026, 3, 17));
    EXPECT_EQ(barra->value(), mati);
}

EMPRESA_PROVA_MOTORS(PlannersContactes);

}  // namespace
