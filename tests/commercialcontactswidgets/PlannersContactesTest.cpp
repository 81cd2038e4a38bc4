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
#include <QTableView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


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
        OnAraCRM = nullptr;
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
        // The planners open on the rows of a fixed present.
        if (!OnAraCRM)
            OnAraCRM = [] { return QDateTime(QDate(2026, 3, 16), QTime(9, 0)); };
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

// The day planner opens on the working start at 09:00; reading the same day again (after a
// write, a poll) keeps the rows the user scrolled to, another day opens there again.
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
    // The row of 08:00 just under the header.
    const int mati = pl->Punt(0, QTime(8, 0)).y() - pl->AltCapcalera();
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

// The planners open two rows before the present time, never before the working start (08:00 in
// slots of 30 minutes): the clock is the agenda's, so the rows do not depend on when this runs.
TEST_P(PlannersContactes, ThePlannersOpenTwoRowsBeforeThePresent)
{
    OnAraCRM = [] { return QDateTime(QDate(2026, 3, 16), QTime(11, 10)); };
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 16));
    ASSERT_TRUE(p);
    auto barra = [](tZ72DBPlanner* pl) -> QScrollBar* {
        for (QWidget* w = pl->parentWidget(); w; w = w->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(w))
                return s->verticalScrollBar();
        return nullptr;
    };
    auto primeraHora = [&](tZ72DBPlanner* pl) {
        QScrollBar* b = barra(pl);
        if (!b)
            return QTime();
        // The row just under the header.
        const int fila = b->value() / pl->AltFranja();
        return QTime(0, 0).addSecs(fila * pl->Interval() * 60);
    };
    EXPECT_EQ(primeraHora(p->PlannerDia), QTime(10, 0));
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaSemanal")));
    Processa();
    EXPECT_EQ(primeraHora(p->PlannerSetmana), QTime(10, 0));
    // Early in the morning the planners open on the working start.
    OnAraCRM = [] { return QDateTime(QDate(2026, 3, 16), QTime(6, 45)); };
    p->FixaData(D(2026, 3, 23));
    EXPECT_EQ(primeraHora(p->PlannerSetmana), QTime(8, 0));
    // Late in the evening the bar stops at the day's last rows, and reading the same week again
    // keeps the rows the user scrolled to.
    OnAraCRM = [] { return QDateTime(QDate(2026, 3, 16), QTime(23, 30)); };
    p->FixaData(D(2026, 3, 30));
    QScrollBar* b = barra(p->PlannerSetmana);
    ASSERT_TRUE(b);
    EXPECT_GT(b->maximum(), 0);
    EXPECT_EQ(b->value(), b->maximum());
    b->setValue(b->maximum() / 2);
    p->Recarrega();
    EXPECT_EQ(b->value(), b->maximum() / 2);
}

// The week page selects its days in the side calendar, and they follow the week's first day; the
// day and the other-users pages select their day alone, the month page none.
TEST_P(PlannersContactes, TheWeekPageSelectsItsDaysInTheCalendar)
{
    tKDPaginesAgenda* p = Obre("ListaSemanal", D(2026, 3, 18));
    ASSERT_TRUE(p);
    const int dies = p->PlannerSetmana->Posicions();
    auto setmana = [dies](const QDate& d) {
        QList<QDate> r;
        for (int k = 0; k < dies; ++k)
            r << d.addDays(k);
        return r;
    };
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 16)));
    EXPECT_EQ(p->Calendari->selectedDate(), D(2026, 3, 18));
    // The header's strip moves the week a day on: the calendar's day stays while inside it.
    ASSERT_TRUE(p->DesplacaIniciSetmana(1));
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 17)));
    EXPECT_EQ(p->Calendari->selectedDate(), D(2026, 3, 18));
    ASSERT_TRUE(p->DesplacaIniciSetmana(2));
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 19)));
    EXPECT_EQ(p->Calendari->selectedDate(), D(2026, 3, 19));
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2026, 3, 19));
    // The next week keeps the first day's place in it.
    fFinestra->BotoSeguentClick();
    Processa();
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 26)));
    const QDate dia = p->Calendari->selectedDate();
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaDiaria")));
    Processa();
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), QList<QDate>{dia});
    EXPECT_EQ(p->PlannerDia->LlegeixDay(), dia);
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaMensual")));
    Processa();
    EXPECT_TRUE(p->Calendari->DatesSeleccionades().isEmpty());
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("OtrosUsuarios")));
    Processa();
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), QList<QDate>{p->Calendari->selectedDate()});
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaSemanal")));
    Processa();
    EXPECT_EQ(p->Calendari->DatesSeleccionades().size(), dies);
    EXPECT_EQ(p->Calendari->DatesSeleccionades().first(), p->PlannerSetmana->LlegeixDay());
}

// The calendar's week numbers choose a week: from the day or the month page it opens on the week
// page, on the week page it shows that week; the days of the week are selected. A month that
// starts on a Monday begins its rows with the week before.
TEST_P(PlannersContactes, AWeekChosenInTheCalendarOpensOnTheWeekPage)
{
    Tasca(1, fJo, "V", D(2026, 3, 17), "1000", D(2026, 3, 17), "1100");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 18));
    ASSERT_TRUE(p);
    auto* vista = p->Calendari->findChild<QTableView*>();
    ASSERT_TRUE(vista && vista->model());
    QAbstractItemModel* model = vista->model();
    // The row whose first day (Monday) is the day given, clicked on its week number.
    auto triaSetmana = [&](int dilluns) {
        for (int r = 1; r < model->rowCount(); ++r)
            if (model->data(model->index(r, 1)).toInt() == dilluns) {
                QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(model->index(r, 0)).center());
                Processa();
                return true;
            }
        return false;
    };
    const int dies = DonaDiesSetmanaCRM(context);
    auto setmana = [dies](const QDate& d) {
        QList<QDate> r;
        for (int k = 0; k < dies; ++k)
            r << d.addDays(k);
        return r;
    };
    auto pagina = [this] { return fFinestra->PageControl->currentWidget()->objectName(); };
    ASSERT_TRUE(triaSetmana(16));
    EXPECT_EQ(pagina(), U("ListaSemanal"));
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2026, 3, 16));
    EXPECT_EQ(p->PlannerSetmana->Items().size(), 1);
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 16)));
    // On the week page: the last week of March, into April.
    ASSERT_TRUE(triaSetmana(30));
    EXPECT_EQ(pagina(), U("ListaSemanal"));
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2026, 3, 30));
    EXPECT_EQ(p->Calendari->DatesSeleccionades(), setmana(D(2026, 3, 30)));
    EXPECT_TRUE(p->PlannerSetmana->Items().isEmpty());
    // From the month page.
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaMensual")));
    Processa();
    p->Calendari->setCurrentPage(2026, 3);
    Processa();
    ASSERT_TRUE(triaSetmana(16));
    EXPECT_EQ(pagina(), U("ListaSemanal"));
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2026, 3, 16));
    // The rows' first days, also of a month starting on a Monday (June 2026) and off the rows.
    p->Calendari->setCurrentPage(2026, 6);
    EXPECT_EQ(p->Calendari->PrimerDiaFila(0), D(2026, 5, 25));
    EXPECT_EQ(p->Calendari->PrimerDiaFila(1), D(2026, 6, 1));
    EXPECT_EQ(p->Calendari->PrimerDiaFila(5), D(2026, 6, 29));
    EXPECT_FALSE(p->Calendari->PrimerDiaFila(6).isValid());
    p->Calendari->setCurrentPage(2026, 3);
    EXPECT_EQ(p->Calendari->PrimerDiaFila(0), D(2026, 2, 23));
    EXPECT_EQ(p->Calendari->PrimerDiaFila(4), D(2026, 3, 23));
}

// A task made all-day stands in the header of the day and the week, over the days it fills, and
// is chosen there with a click; a timed task stays in its rows.
TEST_P(PlannersContactes, WholeDayTasksStandInThePlannersHeader)
{
    Tasca(1, fJo, "A", D(2026, 3, 17), "0000", D(2026, 3, 17), "2359");
    Tasca(2, fJo, "V", D(2026, 3, 17), "1000", D(2026, 3, 17), "1100");
    Tasca(3, fJo, "D", D(2026, 3, 16), "0000", D(2026, 3, 19), "0000");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 17));
    ASSERT_TRUE(p);
    tZ72DBPlanner* dia = p->PlannerDia;
    ASSERT_EQ(dia->Items().size(), 3);
    EXPECT_GE(dia->SlotCapcalera(Index(dia->Items(), "1")), 0);
    EXPECT_GE(dia->SlotCapcalera(Index(dia->Items(), "3")), 0);
    EXPECT_EQ(dia->SlotCapcalera(Index(dia->Items(), "2")), -1);
    EXPECT_EQ(dia->SlotsCapcalera(), 2);
    // The band under the titles holds both, each at least the header font's height.
    EXPECT_GE(dia->AltCapcalera() - dia->AltTextCapcalera(), qMax(dia->AltFranja(), 2 * (dia->fontMetrics().height() + 2)));
    EXPECT_EQ(dia->Punt(0, QTime(0, 0)).y(), dia->AltCapcalera());
    for (const char* clau : {"1", "3"}) {
        const QRect r = dia->RectItem(Index(dia->Items(), clau));
        ASSERT_FALSE(r.isEmpty()) << clau;
        EXPECT_GE(r.top(), dia->ZonaVisible().top() + dia->AltTextCapcalera()) << clau;
        EXPECT_LT(r.bottom(), dia->ZonaVisible().top() + dia->AltCapcalera()) << clau;
    }
    EXPECT_FALSE(dia->RectItem(Index(dia->Items(), "1")).intersects(dia->RectItem(Index(dia->Items(), "3"))));
    const int u = Index(dia->Items(), "1");
    const QRect r = dia->RectItem(u);
    QTest::mouseClick(dia, Qt::LeftButton, {}, r.center());
    Processa();
    EXPECT_EQ(dia->ItemSeleccionat(), u);
    EXPECT_EQ(fFinestra->PageControl->currentWidget()->objectName(), U("ListaDiaria"));
    // On the week the three days' task spans Monday to Wednesday in the header.
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaSemanal")));
    Processa();
    tZ72DBPlanner* setmana = p->PlannerSetmana;
    const int tres = Index(setmana->Items(), "3");
    ASSERT_GE(setmana->SlotCapcalera(tres), 0);
    const int ample = setmana->Punt(1, QTime(0, 0)).x() - setmana->Punt(0, QTime(0, 0)).x();
    EXPECT_EQ(setmana->RectItem(tres).left(), setmana->AmpleBarra() + 2);
    EXPECT_EQ(setmana->RectItem(tres).width(), 3 * ample - 4);
    EXPECT_EQ(setmana->SlotCapcalera(Index(setmana->Items(), "2")), -1);
    if (!qEnvironmentVariableIsEmpty("QUORVA_TEST_GRABS"))
        fFinestra->grab().save(qEnvironmentVariable("QUORVA_TEST_GRABS") + U("/week-whole-day.png"));
    // A double click on it in the header opens it on the maintenance page.
    QTest::mouseDClick(setmana, Qt::LeftButton, {}, setmana->RectItem(tres).center());
    Processa();
    EXPECT_EQ(fFinestra->PageControl->currentWidget(), fFinestra->Mant);
    EXPECT_EQ(fFinestra->Codi->text().trimmed(), U("3"));
}

// After a change made in the window the calendar keeps that one task's mark: a cancelled task
// loses it at once and regains it pending again; moved from the 3rd to the 10th it marks the
// 10th; given to another user's column on the other-users page, or deleted, it marks nothing.
// The marks are not read again for it (a task written meanwhile by another workstation shows at
// the next date, page or user read).
TEST_P(PlannersContactes, AChangedTaskKeepsItsOwnMarkInTheCalendar)
{
    const QString otro = U("OTRO");
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
    context.ConnexioComu().Commit();
    Tasca(1, fJo, "V", D(2026, 3, 3), "1000", D(2026, 3, 3), "1100");
    tKDPaginesAgenda* p = Obre("ListaDiaria", D(2026, 3, 3));
    ASSERT_TRUE(p);
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 1);
    EXPECT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 3)));
    Tasca(20, fJo, "T", D(2026, 3, 25), "1000", D(2026, 3, 25), "1100");
    pl->SeleccionaItem(0);
    ASSERT_TRUE(pl->CanviaStatusItemAgenda(U("A")));
    Processa();
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 3)));
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    pl->SeleccionaItem(0);
    ASSERT_TRUE(pl->CanviaStatusItemAgenda(U("P")));
    Processa();
    EXPECT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 3)));
    // Moved to the 10th: both its days replaced.
    tKDPlannerItem it = pl->Items().at(0);
    ASSERT_TRUE(pl->Escriptura->EscriuItem(pl->Context, it, QDateTime(D(2026, 3, 10), QTime(10, 0)),
                                           QDateTime(D(2026, 3, 10), QTime(11, 0))));
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 3)));
    EXPECT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 10)));
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    // Another day read: the marks are read again, the other workstation's task with them.
    p->FixaData(D(2026, 3, 10));
    EXPECT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    EXPECT_TRUE(p->Calendari->dateTextFormat(D(2026, 3, 10)).fontWeight() == QFont::Bold);
    // On the other users' page, the task dragged into OTRO's column leaves the own calendar.
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("OtrosUsuarios")));
    Processa();
    tZ72DBPlanner* altres = p->PlannerAltresUsuaris;
    const int posOtro = int(p->LlistaActiusUsuarisL.indexOf(otro));
    ASSERT_GE(posOtro, 0);
    const int i = Index(altres->Items(), "1");
    ASSERT_GE(i, 0);
    const QRect r = altres->RectItem(i);
    Arrossega(altres, QPoint(r.center().x(), r.top() + 2),
              QPoint(altres->Punt(posOtro, QTime(10, 0)).x(), altres->Punt(posOtro, QTime(10, 0)).y() + 2));
    EXPECT_EQ(Fila(1), U("1003 1000 1003 1100 OTRO"));
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 10)));
    EXPECT_FALSE(p->Calendari->dateTextFormat(D(2026, 3, 10)).fontWeight() == QFont::Bold);
    // Deleted from the planner: its mark goes too.
    fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(U("ListaDiaria")));
    Processa();
    p->FixaData(D(2026, 3, 25));
    ASSERT_TRUE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    ASSERT_EQ(pl->Items().size(), 1);
    ASSERT_TRUE(pl->Escriptura->EsborraItem(pl->Items().at(0)));
    EXPECT_FALSE(DiaMarcatCRM(p->Marques, D(2026, 3, 25)));
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
    context.ConnexioComu().Commit();
}

EMPRESA_PROVA_MOTORS(PlannersContactes);

}  // namespace
