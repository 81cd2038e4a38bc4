// The contacts window's month page and planner input on a company of each engine: legend kinds
// and wait-list entries dropped on the month view, a month task and a pending entry dropped on
// the unassigned list (a refused write changes nothing), Ctrl-drag copies on the month view made
// at the drop and once per Ctrl press, the planners' status pop-up, the week-number click, the
// + and - keys, the side-bar zoom, the mouse wheel and the splitters' limits.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "KD.Operacions.Contactes.Mes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>
#include <QImage>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


std::unique_ptr<QMimeData> Llegenda(tCRMtareas t)
{
    auto m = std::make_unique<QMimeData>();
    m->setData(QLatin1String(MimeTipusTascaCRM), QByteArray::number(int(t)));
    return m;
}

std::unique_ptr<QMimeData> Entrada(const char* text)
{
    auto m = std::make_unique<QMimeData>();
    m->setData(QLatin1String(MimeLlistaCRM), QByteArray(text));
    return m;
}

// A drag over a widget as the toolkit delivers it during a real drag (enter, move, drop): whether
// it is taken, then the drop.
bool Arrossega(QWidget* desti, const QMimeData& dades, const QPoint& punt, bool deixa)
{
    QDragEnterEvent entra(punt, Qt::CopyAction | Qt::MoveAction, &dades, Qt::LeftButton, Qt::NoModifier);
    entra.ignore();
    QCoreApplication::sendEvent(desti, &entra);
    if (!entra.isAccepted())
        return false;
    QDragMoveEvent mou(punt, Qt::CopyAction | Qt::MoveAction, &dades, Qt::LeftButton, Qt::NoModifier);
    mou.ignore();
    QCoreApplication::sendEvent(desti, &mou);
    if (!mou.isAccepted() || !deixa)
        return mou.isAccepted();
    QDropEvent deixar(QPointF(punt), Qt::CopyAction | Qt::MoveAction, &dades, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(desti, &deixar);
    Processa();
    return true;
}

int Index(const QList<tKDPlannerItem>& items, const char* clau)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].DBKey == U(clau))
            return i;
    return -1;
}

class MesContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // Tuesdays from 08:30, Thursdays from 09:00; slots of 30 minutes.
        Executa("UPDATE KDINI SET I_EJERCIC=2019, I_CRM_INT=3, I_CRM_H_M='0830140016001900', I_CRM_H_J='0900140016001900'");
        context.RefrescaValorsTaulaINI();
        context.EstableixEmpresaActual("2019", "0001");
        context.SetDataUsuari(QDateTime(D(2019, 3, 10), QTime(9, 0)));
        fJo = context.LUsuari().trimmed();
        BuidaAlarmesCRM();
        Tasca(1, "V", "SIN FECHA", QDate());
        Tasca(2, "T", "LLAMAR AYER", D(2019, 3, 9));
        Tasca(3, "V", "VISITA VIEJA", D(2019, 3, 1));
        Tasca(4, "V", "REUNION", D(2019, 3, 12));
    }
    void TearDown() override
    {
        delete fFinestra.data();
        BuidaAlarmesCRM();
        EmpresaProva::TearDown();
    }
    void Tasca(int n, const char* tarea, const char* assumpte, const QDate& dia)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS, X_FECHA_I, X_HORA_I, "
                "X_FECHA_F, X_HORA_F) VALUES (:n, :u, :t, 'C', :a, 'P', :f, :hi, :f, :hf)",
                {{"n", n}, {"u", fJo}, {"t", U(tarea)}, {"a", U(assumpte)}, {"f", dia.isValid() ? QVariant(dia) : QVariant()},
                 {"hi", dia.isValid() ? U("1000") : QString()}, {"hf", dia.isValid() ? U("1100") : QString()}});
    }
    QString Fila(int n)
    {
        const QVariant u = Valor(U("SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=%1").arg(n));
        if (u.isNull())
            return U("none");
        const QDate fi = Valor(U("SELECT X_FECHA_I FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toDate();
        const QString r = (fi.isValid() ? fi.toString(U("ddMM")) : U("----")) + u' '
                          + Valor(U("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toString().trimmed() + u' '
                          + Valor(U("SELECT X_HORA_F FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toString().trimmed() + u' '
                          + Valor(U("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=%1").arg(n)).toString().trimmed();
        Empresa().Commit();
        return r;
    }
    int Tasques()
    {
        const int n = Valor(U("SELECT COUNT(*) FROM KDCRM")).toInt();
        Empresa().Commit();
        return n;
    }
    TKDCRMF* Obre(const char* pagina, const QDate& dia)
    {
        fFinestra = new TKDCRMF(nullptr, OperacioContactesCRM, tZ72Opcions());
        TKDCRMF* f = fFinestra.data();
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U(pagina)));
        Processa();
        f->Pagines->FixaData(dia);
        Processa();
        return f;
    }
    void RefusaEscriptures()
    {
        if (EsMySQL()) {
            Executa(U("CREATE TRIGGER TR_PROVA_NO BEFORE UPDATE ON KDCRM FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'"));
        } else {
            Executa(U("CREATE EXCEPTION E_PROVA_NO 'NO'"));
            Executa(U("CREATE TRIGGER TR_PROVA_NO FOR KDCRM BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA_NO; END"));
        }
    }
    QString fJo;
    QPointer<TKDCRMF> fFinestra;
};

TEST_P(MesContactes, LegendKindsAndWaitListEntriesDropOnTheMonthView)
{
    TKDCRMF* f = Obre("ListaMensual", D(2019, 3, 10));
    tKDPaginesAgenda* p = f->Pagines;
    tZ72DBPlannerMonthView* m = p->DBPlannerMensual;
    ASSERT_EQ(m->Items().size(), 3);
    // Over a day of the month shown only; a kind the filter hides is refused everywhere.
    EXPECT_FALSE(Arrossega(m, *Llegenda(ttarea_Telefono), m->PuntDia(D(2019, 2, 28)), false));
    EXPECT_TRUE(Arrossega(m, *Llegenda(ttarea_Telefono), m->PuntDia(D(2019, 3, 19)), false));
    p->SetFiltreTasques(U("T"));
    Processa();
    EXPECT_FALSE(Arrossega(m, *Llegenda(ttarea_Telefono), m->PuntDia(D(2019, 3, 19)), false));
    EXPECT_TRUE(Arrossega(m, *Llegenda(ttarea_Visita), m->PuntDia(D(2019, 3, 19)), false));
    p->SetFiltreTasques(QString());
    Processa();

    // The unassigned task goes to Thursday 14 at its first working time, one slot long, and
    // leaves the unassigned list; the pending visit keeps its time of day and length.
    ASSERT_EQ(p->SinAsignar->count(), 1);
    EXPECT_TRUE(Arrossega(m, *Entrada("S:1"), m->PuntDia(D(2019, 3, 14)), true));
    EXPECT_EQ(Fila(1), U("1403 0900 0930 P"));
    EXPECT_EQ(p->SinAsignar->count(), 0);
    EXPECT_TRUE(Arrossega(m, *Entrada("P:3"), m->PuntDia(D(2019, 3, 20)), true));
    EXPECT_EQ(Fila(3), U("2003 1000 1100 P"));
    EXPECT_EQ(p->Pendientes->FilaDe(U("3")), -1);
    EXPECT_EQ(m->Items().size(), 4);

    // A telephone kind on Tuesday 19 begins a task from 08:30 lasting one slot; the confirm
    // button goes back to the month page.
    EXPECT_TRUE(Arrossega(m, *Llegenda(ttarea_Telefono), m->PuntDia(D(2019, 3, 19)), true));
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->ComboTarea->currentIndex(), 3);
    EXPECT_EQ(f->findChild<tZ72Edit*>(U("FECHA_I"))->text(), U("19/03/19"));
    EXPECT_EQ(f->findChild<tZ72Edit*>(U("HORA_I"))->text().remove(u':'), U("0830"));
    EXPECT_EQ(f->findChild<tZ72Edit*>(U("HORA_F"))->text().remove(u':'), U("0900"));
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 3);
}

TEST_P(MesContactes, MonthTasksAndPendingEntriesDropOnTheUnassignedList)
{
    TKDCRMF* f = Obre("ListaMensual", D(2019, 3, 10));
    tKDPaginesAgenda* p = f->Pagines;
    tZ72DBPlannerMonthView* m = p->DBPlannerMensual;
    QWidget* sense = p->SinAsignar->viewport();
    const int reunio = Index(m->Items(), "4");
    ASSERT_GE(reunio, 0);
    std::unique_ptr<QMimeData> mes(MimeTascaCRM(m->Items().at(reunio)));
    // Its own entries are not taken back.
    EXPECT_FALSE(Arrossega(sense, *Entrada("S:1"), QPoint(5, 5), false));

    // The month task loses its dates and joins the list, selected; so does a pending entry.
    EXPECT_TRUE(Arrossega(sense, *mes, QPoint(5, 5), true));
    EXPECT_EQ(Fila(4), U("----   P"));
    EXPECT_EQ(p->SinAsignar->count(), 2);
    EXPECT_EQ(p->SinAsignar->Seleccionat(), p->SinAsignar->FilaDe(U("4")));
    EXPECT_EQ(Index(m->Items(), "4"), -1);
    EXPECT_TRUE(Arrossega(sense, *Entrada("P:2"), QPoint(5, 5), true));
    EXPECT_EQ(Fila(2), U("----   P"));
    EXPECT_EQ(p->Pendientes->FilaDe(U("2")), -1);
    EXPECT_GE(p->SinAsignar->FilaDe(U("2")), 0);

    // A task of the day planner, dragged out of it, too.
    Tasca(5, "V", "DEL DIA", D(2019, 3, 12));
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("ListaDiaria")));
    p->FixaData(D(2019, 3, 12));
    Processa();
    const int dia = Index(p->PlannerDia->Items(), "5");
    ASSERT_GE(dia, 0);
    std::unique_ptr<QMimeData> delDia(MimeTascaCRM(p->PlannerDia->Items().at(dia)));
    EXPECT_TRUE(Arrossega(sense, *delDia, QPoint(5, 5), true));
    EXPECT_EQ(Fila(5), U("----   P"));
    EXPECT_EQ(Index(p->PlannerDia->Items(), "5"), -1);
    EXPECT_EQ(p->SinAsignar->count(), 4);

    // A refused write: the message, the task and both lists as they were.
    RefusaEscriptures();
    ASSERT_GE(p->Pendientes->FilaDe(U("3")), 0);
    {
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_TRUE(Arrossega(sense, *Entrada("P:3"), QPoint(5, 5), true));
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    }
    EXPECT_EQ(Fila(3), U("0103 1000 1100 P"));
    EXPECT_EQ(p->SinAsignar->count(), 4);
    EXPECT_GE(p->Pendientes->FilaDe(U("3")), 0);
}

TEST_P(MesContactes, CtrlDragOnTheMonthCopiesAtTheDropOncePerPress)
{
    TKDCRMF* f = Obre("ListaMensual", D(2019, 3, 10));
    tZ72DBPlannerMonthView* m = f->Pagines->DBPlannerMensual;
    const int abans = Tasques();
    auto arrossega = [&](const QDate& de, const QDate& a) {
        const int i = Index(m->Items(), "4");
        const QPoint p0 = m->RectItem(i, de).center();
        const QPoint p1 = m->PuntDia(a);
        QTest::mousePress(m, Qt::LeftButton, Qt::ControlModifier, p0);
        QTest::mouseMove(m, (p0 + p1) / 2);
        QTest::mouseMove(m, p1);
        QTest::mouseRelease(m, Qt::LeftButton, Qt::ControlModifier, p1);
        Processa();
    };
    // A drag that ends where it began copies nothing.
    arrossega(D(2019, 3, 12), D(2019, 3, 12));
    EXPECT_EQ(Tasques(), abans);
    arrossega(D(2019, 3, 12), D(2019, 3, 13));
    ASSERT_EQ(Tasques(), abans + 1);
    EXPECT_EQ(Fila(4), U("1203 1000 1100 P"));
    EXPECT_EQ(Fila(5), U("1303 1000 1100 P"));
    // Ctrl still held: no second copy; the view moves the task instead.
    arrossega(D(2019, 3, 12), D(2019, 3, 15));
    EXPECT_EQ(Tasques(), abans + 1);
    EXPECT_EQ(Fila(4), U("1503 1000 1100 P"));
    // Ctrl released and pressed again: another copy.
    QTest::keyRelease(m, Qt::Key_Control);
    arrossega(D(2019, 3, 15), D(2019, 3, 14));
    EXPECT_EQ(Tasques(), abans + 2);
    EXPECT_EQ(Fila(6), U("1403 1000 1100 P"));
}

TEST_P(MesContactes, StatusPopupOnThePlannersAndWeekNumbers)
{
    Executa("UPDATE KDCRM SET X_TAREA='O' WHERE X_NUMERO=2");
    TKDCRMF* f = Obre("ListaMensual", D(2019, 3, 10));
    tKDPaginesAgenda* p = f->Pagines;
    tZ72DBPlannerMonthView* m = p->DBPlannerMensual;
    // Correspondence shows no status entries, another task every one of them.
    bool r = true, pe = true;
    tKDInteraccioAgenda::VisibilitatPopup(-1, true, r, pe);
    EXPECT_FALSE(r || pe);
    tKDInteraccioAgenda::VisibilitatPopup(0, false, r, pe);
    EXPECT_FALSE(r || pe);
    tKDInteraccioAgenda::VisibilitatPopup(0, true, r, pe);
    EXPECT_TRUE(r && pe);
    int mostrats = -1;
    auto tria = [&](const char* nom) {
        QTimer::singleShot(0, [&, nom] {
            QMenu* menu = p->PopupStatus;
            if (!menu->isVisible())
                return;
            mostrats = 0;
            for (QAction* a : menu->actions())
                mostrats += a->isVisible() ? 1 : 0;
            // Down to the entry named, then Enter, as the user does.
            const QList<QAction*> accions = menu->actions();
            for (QAction* a : accions) {
                if (!a->isVisible())
                    continue;
                QTest::keyClick(menu, Qt::Key_Down);
                if (a->objectName() == U(nom))
                    break;
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    const QPoint punt = m->RectItem(Index(m->Items(), "4"), D(2019, 3, 12)).center();
    tria("PopUpMenuItemRealizado");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, punt, m->mapToGlobal(punt));
    QCoreApplication::sendEvent(m, &menu);
    Processa();
    EXPECT_EQ(mostrats, 4);
    EXPECT_EQ(Fila(4), U("1203 1000 1100 R"));
    // The day planner on the 9th: the correspondence task opens no menu.
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("ListaDiaria")));
    p->FixaData(D(2019, 3, 9));
    Processa();
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 1);
    mostrats = -1;
    tria("PopUpMenuItemAnulado");
    const QPoint c = pl->RectItem(0).center();
    QContextMenuEvent menu2(QContextMenuEvent::Mouse, c, pl->mapToGlobal(c));
    QCoreApplication::sendEvent(pl, &menu2);
    Processa();
    EXPECT_EQ(mostrats, -1);
    EXPECT_EQ(Fila(2), U("0903 1000 1100 P"));

    // A click on a week number opens that week on the weekly page.
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("ListaMensual")));
    p->FixaData(D(2019, 3, 10));
    Processa();
    const QPoint semana(m->AmpleSetmana() / 2, m->PuntDia(D(2019, 3, 20)).y());
    QTest::mouseClick(m, Qt::LeftButton, {}, semana);
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2019, 3, 18));
}

TEST_P(MesContactes, PlusMinusKeysZoomWheelAndSplitters)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('ZZZ', 'Otro', 'N')")));
    context.ConnexioComu().Commit();
    TKDCRMF* f = Obre("ListaSemanal", D(2019, 3, 13));
    // Wide enough for the splitter's limits to be reached.
    f->resize(1366, 720);
    Processa();
    tKDPaginesAgenda* p = f->Pagines;
    // Weekly page: + starts the week a day later, - a day earlier.
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2019, 3, 11));
    int k = Qt::Key_Plus;
    f->FormKeyDown(k, Qt::KeypadModifier);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2019, 3, 12));
    k = Qt::Key_Minus;
    f->FormKeyDown(k, Qt::NoModifier);
    k = Qt::Key_Minus;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(p->PlannerSetmana->LlegeixDay(), D(2019, 3, 10));

    // Shift+ and Shift- step the scale, never past 100 nor under 24.
    tZ72DBPlanner* pl = p->PlannerSetmana;
    for (int i = 0; i < 120; ++i) {
        k = Qt::Key_Plus;
        f->FormKeyDown(k, Qt::ShiftModifier);
    }
    EXPECT_EQ(pl->AltFranja(), EscalaMaximaAgendaCRM);
    for (int i = 0; i < 120; ++i) {
        k = Qt::Key_Minus;
        f->FormKeyDown(k, Qt::ShiftModifier);
    }
    EXPECT_EQ(pl->AltFranja(), EscalaMinimaAgendaCRM);
    QScrollBar* barra = nullptr;
    for (QWidget* w = pl->parentWidget(); w && !barra; w = w->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(w))
            barra = s->verticalScrollBar();
    ASSERT_TRUE(barra);
    // The side bar dragged down zooms in one step per move.
    barra->setValue(0);
    Processa();
    const int x = pl->AmpleBarra() / 2;
    QTest::mousePress(pl, Qt::LeftButton, {}, QPoint(x, 100));
    QTest::mouseMove(pl, QPoint(x, 110));
    QTest::mouseMove(pl, QPoint(x, 120));
    QTest::mouseRelease(pl, Qt::LeftButton, {}, QPoint(x, 120));
    EXPECT_EQ(pl->AltFranja(), EscalaMinimaAgendaCRM + 2);

    // Ctrl+ scrolls a row; the wheel a row per notch, nothing with Alt.
    barra->setValue(0);
    pl->setFocus();
    k = Qt::Key_Plus;
    f->FormKeyDown(k, Qt::ControlModifier);
    EXPECT_EQ(barra->value(), pl->AltFranja());
    auto roda = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent w(QPointF(100, 100), pl->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pl, &w);
    };
    roda(-120, Qt::AltModifier);
    EXPECT_EQ(barra->value(), pl->AltFranja());
    roda(-120, Qt::NoModifier);
    EXPECT_EQ(barra->value(), 2 * pl->AltFranja());
    roda(120, Qt::NoModifier);
    EXPECT_EQ(barra->value(), pl->AltFranja());

    // Other users: + and - walk the users shown, stopping at both ends.
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("OtrosUsuarios")));
    Processa();
    const QStringList usuaris = p->LlistaActiusUsuarisL;
    ASSERT_GE(usuaris.size(), 2);
    p->UsuariActiuAltres = usuaris.first();
    k = Qt::Key_Minus;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(p->UsuariLlistes(), usuaris.first());
    for (int i = 0; i < usuaris.size() + 2; ++i) {
        k = Qt::Key_Plus;
        f->FormKeyDown(k, Qt::NoModifier);
    }
    EXPECT_EQ(p->UsuariLlistes(), usuaris.last());
    // The active user's column title is marked in blue, the others not.
    tZ72DBPlanner* altres = p->PlannerAltresUsuaris;
    EXPECT_EQ(altres->UsuariMarcat, usuaris.last());
    const QImage imatge = altres->grab().toImage();
    const int yCap = qMax(0, altres->visibleRegion().boundingRect().top());
    auto blau = [&](int pos) {
        const int x = altres->Punt(pos, QTime(0, 0)).x();
        for (int y = yCap + 1; y <= yCap + 5; ++y)
            if (imatge.pixelColor(x, y) == QColor(Qt::blue))
                return true;
        return false;
    };
    EXPECT_TRUE(blau(int(usuaris.size()) - 1));
    EXPECT_FALSE(blau(0));

    // The splitters: the planner side takes 624 to 803; the calendar keeps more than 170.
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("ListaDiaria")));
    Processa();
    QSplitter* vert = f->findChild<QWidget*>(U("ListaDiaria"))->findChild<QSplitter*>(U("SplitterVert"));
    ASSERT_TRUE(vert);
    auto mou = [](QSplitter* s, int index, int pos) {
        QSplitterHandle* h = s->handle(index);
        const QPoint c = h->rect().center();
        QTest::mousePress(h, Qt::LeftButton, {}, c);
        // The handle keeps the offset of the press inside it.
        const QPoint desti = h->mapFromParent(s->orientation() == Qt::Horizontal
                                                  ? QPoint(pos + c.x(), h->geometry().center().y())
                                                  : QPoint(h->geometry().center().x(), pos + c.y()));
        QTest::mouseMove(h, desti);
        QTest::mouseRelease(h, Qt::LeftButton, {}, desti);
        Processa();
    };
    for (const auto& [pos, mida] : {std::pair{700, 700}, std::pair{803, 803}, std::pair{850, 803}, std::pair{624, 624},
                                    std::pair{600, 624}}) {
        mou(vert, 1, pos);
        EXPECT_EQ(vert->sizes().value(0), mida) << pos;
    }
    QSplitter* dreta = p->PanelCalendari->findChild<QSplitter*>(U("SplitterHorzRight"));
    ASSERT_TRUE(dreta);
    mou(dreta, 1, 100);
    EXPECT_GT(dreta->sizes().value(0), 170);
    mou(dreta, 2, dreta->height());
    EXPECT_GT(dreta->sizes().value(2), 100);
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='ZZZ'"));
    context.ConnexioComu().Commit();
}

TEST(ColocacioAlMes, AnEntryKeepsItsTimeOfDayAndLengthAnUndatedOneTakesASlot)
{
    tKDPlannerItem it;
    QDateTime i, fi;
    ColocacioAlMesCRM(it, D(2019, 3, 14), QDateTime(D(2019, 3, 14), QTime(9, 0)), 30, i, fi);
    EXPECT_EQ(i, QDateTime(D(2019, 3, 14), QTime(9, 0)));
    EXPECT_EQ(fi, QDateTime(D(2019, 3, 14), QTime(9, 30)));
    it.ItemRealStartTime = QDateTime(D(2019, 3, 1), QTime(22, 15));
    it.ItemRealEndTime = QDateTime(D(2019, 3, 2), QTime(1, 45));
    ColocacioAlMesCRM(it, D(2019, 3, 30), QDateTime(), 30, i, fi);
    EXPECT_EQ(i, QDateTime(D(2019, 3, 30), QTime(22, 15)));
    EXPECT_EQ(fi, QDateTime(D(2019, 3, 31), QTime(1, 45)));
}

EMPRESA_PROVA_MOTORS(MesContactes);

}  // namespace
