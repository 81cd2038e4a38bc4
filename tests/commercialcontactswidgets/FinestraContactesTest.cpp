// The contacts window on a company of each engine: its checks refuse bad input with their
// message and keep the focus, nothing saved; a half-entered new task is removed by its number when
// its page or the window is left; a second workstation's write reloads the planner at the next
// poll, which runs only on planner pages; the task combo with one definable kind; another
// user's task read-only with the right to see it; the calendar's marks and limits.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QCalendarWidget>
#include <QPointer>
#include <QTest>
#include <QTextCharFormat>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


class FinestraContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_INT=3");
        context.RefrescaValorsTaulaINI();
        context.EstableixEmpresaActual("2026", "0001");
        fJo = context.LUsuari().trimmed();
        Tasca(1, fJo, "V", "VISITA", D(2026, 3, 16));
        Tasca(2, fJo, "T", "LLAMADA", D(2026, 3, 16));
        Tasca(120, "OTRO", "T", "LLAMADA DE OTRO", D(2026, 3, 16));
    }
    void TearDown() override
    {
        Tanca();
        if (!fJo.isEmpty())
            context.SetLUsuari(fJo);
        if (context.ConnexioComu().Connected()) {
            context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
            context.ConnexioComu().Commit();
        }
        SetConsultaNivellAcces([](int) { return AcTotal; });
        BuidaAlarmesCRM();
        EmpresaProva::TearDown();
    }
    void Tasca(int n, const QString& usuari, const char* tarea, const char* assumpte, const QDate& dia)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS, X_FECHA_I, X_HORA_I, "
                "X_FECHA_F, X_HORA_F) VALUES (:n, :u, :t, 'C', :a, 'P', :f, '0900', :f, '1000')",
                {{"n", n}, {"u", usuari}, {"t", U(tarea)}, {"a", U(assumpte)}, {"f", dia}});
    }
    // The window deletes itself when it closes.
    void Tanca()
    {
        delete fFinestra.data();
    }
    TKDCRMF* Obre(const tZ72Opcions& parOpcions = tZ72Opcions())
    {
        Tanca();
        fFinestra = new TKDCRMF(nullptr, OperacioContactesCRM, parOpcions);
        TKDCRMF* f = fFinestra.data();
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }
    void Pagina(const char* nom)
    {
        QWidget* w = QLatin1String(nom) == QLatin1String("Mant") ? fFinestra->Mant
                                                                 : fFinestra->findChild<QWidget*>(QLatin1String(nom));
        fFinestra->PageControl->setCurrentWidget(w);
        Processa();
    }
    // A new task: Enter on the empty number.
    void Nova()
    {
        Pagina("Mant");
        fFinestra->Codi->setFocus();
        fFinestra->Codi->clear();
        QTest::keyClick(fFinestra->Codi, Qt::Key_Return);
        Processa();
    }
    tZ72Edit* Camp(const char* nom) { return fFinestra->findChild<tZ72Edit*>(QLatin1String(nom)); }
    int Compta(const char* where) { return Valor(U("SELECT COUNT(*) FROM KDCRM WHERE ") + U(where)).toInt(); }

    QString fJo;
    QPointer<TKDCRMF> fFinestra;
};

TEST_P(FinestraContactes, BadInputShowsItsMessageKeepsTheFocusAndSavesNothing)
{
    TKDCRMF* f = Obre();
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    const QString numero = f->Codi->text().trimmed();
    EXPECT_EQ(numero, U("121"));
    // A new task starts as an absence, pending.
    EXPECT_EQ(f->ComboTarea->currentIndex(), 0);
    EXPECT_EQ(f->ComboStatus->currentIndex(), 0);
    struct { const char* fi; const char* hi; const char* ff; const char* hf; int tarea; int dest; const char* missatge; const char* focus; } casos[] = {
        {"10/03/26", "1000", "10/03/26", "1000", 2, 2, "El final de la tarea debe ser posterior a su inicio.", "HORA_F"},
        {"10/03/26", "1000", "11/04/26", "1001", 2, 2, "Una tarea no puede durar más de 31 días.", "FECHA_F"},
        {"10/03/26", "", "10/03/26", "1100", 2, 2, "Falta la hora de inicio.", "HORA_I"},
        {"10/03/26", "1000", "10/03/26", "1100", 2, -1, "Falta el tipo de destinatario.", "TIP_DEST"},
        {"10/03/26", "1000", "10/03/26", "1100", 1, -1, "Falta el tipo de destinatario.", "TIP_DEST"},  // travel
    };
    for (const auto& c : casos) {
        f->ComboTarea->setCurrentIndex(c.tarea);
        f->ComboDestinatario->setCurrentIndex(c.dest);
        Processa();
        Camp("FECHA_I")->setText(U(c.fi));
        Camp("HORA_I")->setText(U(c.hi));
        Camp("FECHA_F")->setText(U(c.ff));
        Camp("HORA_F")->setText(U(c.hf));
        f->Descrip->setText(U("NO SE GUARDA"));
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_FALSE(f->Manteniment_ValidaRegistre(true));
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U(c.missatge)}) << c.hi << ' ' << c.tarea;
        QWidget* focus = f->focusWidget();
        EXPECT_TRUE(focus && (focus->objectName() == U(c.focus) || focus->parentWidget()->objectName() == U(c.focus)))
            << (focus ? focus->objectName().toStdString() : "none") << " for " << c.focus;
    }
    // The save is refused too: nothing of the typed subject reaches the table.
    {
        RespostesMissatges respostes({U("Aceptar"), U("Aceptar"), U("Aceptar")});
        f->BotoFINClick();
        f->BotoINTClick();
        Processa();
        EXPECT_FALSE(respostes.Textos.isEmpty());
    }
    EXPECT_EQ(Compta("X_ASUNTO='NO SE GUARDA'"), 0);

    // An absence needs no addressee: it saves.
    f->ComboTarea->setCurrentIndex(0);
    Processa();
    EXPECT_FALSE(f->ComboDestinatario->isEnabled());
    Camp("FECHA_I")->setText(U("10/03/26"));
    Camp("HORA_I")->setText(U("1000"));
    Camp("FECHA_F")->setText(U("10/03/26"));
    Camp("HORA_F")->setText(U("1100"));
    EXPECT_TRUE(f->Manteniment_ValidaRegistre(false));
}

TEST_P(FinestraContactes, StartTimeProposesTheEndAndLongYearsAreShortened)
{
    Executa("UPDATE KDINI SET I_CRM_INT=4");  // one-hour slots
    context.RefrescaValorsTaulaINI();
    TKDCRMF* f = Obre();
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    tZ72Edit* fi = Camp("FECHA_I");
    tZ72Edit* hi = Camp("HORA_I");
    fi->setFocus();
    fi->setText(U("10/03/2026"));
    hi->setFocus();
    Processa();
    EXPECT_EQ(fi->text(), U("10/03/26"));
    hi->setText(U("2330"));
    f->Descrip->setFocus();
    Processa();
    EXPECT_EQ(Camp("FECHA_F")->text(), U("11/03/26"));
    EXPECT_EQ(Camp("HORA_F")->text().remove(u':'), U("0030"));
}

// A task's dates and times are typed over what the window proposes on entering them: the clock
// time in the start time, the start date in the end date. What is typed replaces the proposal
// whole, times show as hh:mm, and the task is saved as typed.
TEST_P(FinestraContactes, TypedDatesAndTimesReplaceWhatTheWindowProposes)
{
    TKDCRMF* f = Obre();
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    const QString numero = f->Codi->text().trimmed();
    f->ComboTarea->setCurrentIndex(0);
    Processa();
    const auto escriu = [](tZ72Edit* e, const char* text) {
        e->setFocus();
        Processa();
        QTest::keyClicks(e, QString::fromLatin1(text));
        Processa();
    };
    escriu(Camp("FECHA_I"), "28/12/26");
    escriu(Camp("HORA_I"), "1000");
    EXPECT_EQ(Camp("HORA_I")->text(), U("10:00"));
    escriu(Camp("FECHA_F"), "29/12/26");
    EXPECT_EQ(Camp("FECHA_F")->text(), U("29/12/26"));
    escriu(Camp("HORA_F"), "1130");
    EXPECT_EQ(Camp("HORA_F")->text(), U("11:30"));
    f->Descrip->setFocus();
    f->Descrip->setText(U("VISITA"));
    Processa();
    RespostesMissatges respostes({}, U("Aceptar"));
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Valor(U("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=") + numero).toString().trimmed(), U("1000"));
    EXPECT_EQ(Valor(U("SELECT X_HORA_F FROM KDCRM WHERE X_NUMERO=") + numero).toString().trimmed(), U("1130"));
    EXPECT_EQ(Valor(U("SELECT X_FECHA_F FROM KDCRM WHERE X_NUMERO=") + numero).toDate(), QDate(2026, 12, 29));
    EXPECT_EQ(respostes.Textos, QStringList());
    // Read again, the times show with their colon.
    f->BotoINTClick();
    Processa();
    f->Codi->setFocus();
    f->Codi->setText(numero);
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Camp("HORA_I")->text(), U("10:00"));
    EXPECT_EQ(Camp("HORA_F")->text(), U("11:30"));
}

TEST_P(FinestraContactes, LeavingAHalfEnteredTaskRemovesExactlyIt)
{
    const int abans = Compta("1=1");
    TKDCRMF* f = Obre();
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(Compta("X_NUMERO=121"), 1);
    Pagina("ListaDiaria");
    EXPECT_EQ(Compta("X_NUMERO=121"), 0);
    EXPECT_EQ(Compta("1=1"), abans);
    EXPECT_EQ(Compta("X_NUMERO IN (1, 2, 120)"), 3);

    // Closing the window does the same.
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    const QString numero = f->Codi->text().trimmed();
    EXPECT_EQ(Compta(("X_NUMERO=" + numero).toLatin1().constData()), 1);
    f->close();
    Processa();
    EXPECT_EQ(Compta(("X_NUMERO=" + numero).toLatin1().constData()), 0);
    EXPECT_EQ(Compta("1=1"), abans);
}

TEST_P(FinestraContactes, AnotherWorkstationsWriteReloadsWithinOnePoll)
{
    TKDCRMF* f = Obre();
    // The poll runs on planner pages only.
    Pagina("Mant");
    EXPECT_FALSE(f->IDTimer->isActive());
    Pagina("ListaDiaria");
    EXPECT_TRUE(f->IDTimer->isActive());
    EXPECT_EQ(f->IDTimer->interval(), 30000);
    f->Pagines->FixaData(D(2026, 3, 16));
    ASSERT_EQ(f->Pagines->PlannerDia->Items().size(), 2);
    // Nothing moved: no reload.
    f->ID_OnTimer();
    Processa();
    EXPECT_EQ(f->Pagines->PlannerDia->Items().size(), 2);

    // The other workstation: its own connection writes a task and bumps the counter.
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    {
        dal::Query q(altra, U("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_ASUNTO, X_STATUS, X_FECHA_I, "
                              "X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (300, :u, 'V', 'C', 'DE LA OTRA', 'P', :f, '1200', :f, '1300')"));
        q.SetParam(U("u"), fJo);
        q.SetParam(U("f"), D(2026, 3, 16));
        ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
    }
    ASSERT_TRUE(IncrementaContadorCRM(altra, fJo));
    altra.Commit();
    // Until the poll the planner stays; the poll posts the reload, which runs after it.
    EXPECT_EQ(f->Pagines->PlannerDia->Items().size(), 2);
    f->ID_OnTimer();
    EXPECT_EQ(f->Pagines->PlannerDia->Items().size(), 2);
    Processa();
    EXPECT_EQ(f->Pagines->PlannerDia->Items().size(), 3);
    // The window's own writes do not count as another's: the next poll reloads nothing.
    const QString visto = f->Pagines->IDUsuari;
    f->ID_OnTimer();
    Processa();
    EXPECT_EQ(f->Pagines->IDUsuari, visto);
    altra.Close();
}

TEST_P(FinestraContactes, TaskComboWithOnlyTheSecondDefinableKind)
{
    Executa("UPDATE KDINI SET I_CRM_TA1=NULL, I_CRM_TA2='Demo', I_CRM_TA3='  '");
    context.RefrescaValorsTaulaINI();
    TKDCRMF* f = Obre();
    ASSERT_EQ(f->ComboTarea->count(), 7);
    EXPECT_EQ(f->ComboTarea->itemText(5), U("2. Demo"));
    EXPECT_EQ(f->ComboTarea->itemText(6), U("R. Otras Tareas"));
    EXPECT_EQ(IndexTascaDefinible2, 5);
    EXPECT_EQ(IndexTascaDefinible1, -1);
    EXPECT_EQ(IndexTascaAltres, 6);
    EXPECT_EQ(LletraTascaCRM(f->ComboTasques(), 5), U("2"));
    // Without prospective customers the customer is the third addressee kind.
    ASSERT_EQ(f->ComboDestinatario->count(), 3);
    EXPECT_EQ(IndexDestinatariCLI, 2);
    EXPECT_EQ(IndexDestinatariPCL, -1);
}

TEST_P(FinestraContactes, AnotherUsersTaskIsReadOnlyWithReadRightAndRefusedWithout)
{
    struct { tZ72Acces dret; bool mostra; bool escriu; } casos[] = {
        {AcNingun, false, false}, {AcLectura, true, false}, {AcTotal, true, true}};
    for (const auto& c : casos) {
        SetConsultaNivellAcces([&c](int op) { return op == DretTasquesAltresUsuarisCRM ? c.dret : AcTotal; });
        TKDCRMF* f = Obre();
        // The other users' page only with some right over their tasks.
        EXPECT_EQ(f->PageControl->isTabVisible(f->PageControl->indexOf(f->findChild<QWidget*>(U("OtrosUsuarios")))),
                  c.dret != AcNingun);
        Pagina("ListaDiaria");
        EXPECT_EQ(f->Manteniment_MostraPestanya(U("120"), U("OTRO")), c.mostra) << int(c.dret);
        EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 1);
        if (c.mostra) {
            EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
            EXPECT_EQ(f->Descrip->text().trimmed(), U("LLAMADA DE OTRO"));
            EXPECT_EQ(f->Manteniment_Usuari, U("OTRO"));
            EXPECT_EQ(f->Descrip->isEnabled(), c.escriu) << int(c.dret);
            EXPECT_EQ(Camp("FECHA_I")->isEnabled(), c.escriu) << int(c.dret);
            EXPECT_EQ(f->ComboTarea->isEnabled(), c.escriu) << int(c.dret);
        }
        Tanca();
    }
    // A user's own task is always his to change.
    SetConsultaNivellAcces([](int op) { return op == DretTasquesAltresUsuarisCRM ? AcNingun : AcTotal; });
    TKDCRMF* f = Obre();
    // The caller's user code is not trusted: the task's owner decides, and a code is never SQL.
    EXPECT_FALSE(f->Manteniment_MostraPestanya(U("120"), fJo));
    EXPECT_FALSE(f->Manteniment_MostraPestanya(U("120"), U("X') OR ('1'='1")));
    EXPECT_NE(f->Descrip->text().trimmed(), U("LLAMADA DE OTRO"));
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("1"), fJo));
    EXPECT_TRUE(f->Descrip->isEnabled());
}

TEST_P(FinestraContactes, CalendarMarksTheDaysOfOpenTasksWithinTheFiscalWindow)
{
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) "
            "VALUES (5, :u, 'V', 'C', 'P', :i, '1000', :f, '0000')",
            {{"u", fJo}, {"i", D(2026, 5, 3)}, {"f", D(2026, 5, 5)}});
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) "
            "VALUES (6, :u, 'V', 'C', 'R', :i, '1000', :i, '1100')",
            {{"u", fJo}, {"i", D(2026, 5, 20)}});
    // A task of 2021 moves the calendar's first year back.
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) "
            "VALUES (7, 'OTRO', 'V', 'P', :i, '1000', :i, '1100')",
            {{"i", D(2021, 6, 1)}});
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
    context.ConnexioComu().Commit();
    TKDCRMF* f = Obre();
    Pagina("ListaDiaria");
    tKDPaginesAgenda* p = f->Pagines;
    p->FixaData(D(2026, 5, 10));
    auto marcat = [p](const QDate& d) { return p->Calendari->dateTextFormat(d).fontWeight() == QFont::Bold; };
    EXPECT_TRUE(marcat(D(2026, 5, 3)));
    EXPECT_TRUE(marcat(D(2026, 5, 4)));
    EXPECT_FALSE(marcat(D(2026, 5, 5)));   // ends at 00:00
    EXPECT_FALSE(marcat(D(2026, 5, 20)));  // done
    EXPECT_EQ(p->Calendari->selectedDate(), D(2026, 5, 10));
    // The fiscal window of a 2026 company, the calendar's first year from the earliest task.
    EXPECT_EQ(p->DataMaxima(), D(2027, 12, 31));
    EXPECT_EQ(p->DataMinima(), D(2021, 1, 1));
    p->FixaData(D(2030, 6, 15));
    EXPECT_EQ(p->Data(), D(2027, 12, 31));
    p->Mou(1);
    EXPECT_EQ(p->Data(), D(2027, 12, 31));
    // The side calendar goes with the page shown.
    Pagina("ListaSemanal");
    EXPECT_TRUE(f->findChild<QWidget*>(U("ListaSemanal"))->isAncestorOf(p->Calendari));
}

// Closing the tables (a company change) keeps the page the user was on: a planner page is left
// as it is and opened again; on the maintenance page the task shown is let go, the page left on
// its number with the task kind as the active control, and opened again on the number.
TEST_P(FinestraContactes, ClosingTheTablesKeepsThePageAndLeavesTheTaskPageBlank)
{
    // The tables open on the user's working date: the week of the tasks.
    const QDateTime abans = context.DataUsuari();
    const std::unique_ptr<void, std::function<void(void*)>> guarda(this, [&](void*) { context.SetDataUsuari(abans); });
    context.SetDataUsuari(QDateTime(D(2026, 3, 16), QTime(9, 0)));
    TKDCRMF* f = Obre();
    auto envia = [f](int missatge) {
        tZ72MissatgeEvent e(missatge);
        QCoreApplication::sendEvent(f, &e);
        Processa();
        return e.Resultat;
    };
    Pagina("ListaSemanal");
    EXPECT_EQ(envia(WM_PotTancarTaules), -1);
    envia(WM_TancaTaules);
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    envia(WM_ObraTaules);
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    EXPECT_EQ(f->Pagines->PlannerSetmana->Items().size(), 2);
    // A task shown on the maintenance page.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("1"), fJo));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(envia(WM_PotTancarTaules), -1);
    envia(WM_TancaTaules);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_TRUE(f->Codi->text().trimmed().isEmpty());
    EXPECT_EQ(f->Posicio(), poMRCodi);
    EXPECT_EQ(QApplication::focusWidget(), f->ComboTarea);
    envia(WM_ObraTaules);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(QApplication::focusWidget(), f->Codi);
}

// The contacts window opened on a task from another window closes a report-definition form in
// front first (the one whose preview's go-to asked for the task).
TEST_P(FinestraContactes, OpeningOnATaskClosesAReportDefinitionInFront)
{
    QPointer<TZ72LISRF> llistat = new TZ72LISRF(nullptr, OperacioContactesCRM, tZ72Opcions());
    llistat->setAttribute(Qt::WA_DeleteOnClose);
    llistat->show();
    llistat->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(llistat));
    TKDCRMF::KDMostraContacteCRM(2, fJo);
    Processa();
    EXPECT_TRUE(!llistat || !llistat->isVisible());
    ASSERT_TRUE(KDCRMF);
    fFinestra = KDCRMF;
    EXPECT_EQ(KDCRMF->PageControl->currentWidget(), KDCRMF->Mant);
    EXPECT_EQ(KDCRMF->Codi->text().trimmed(), U("2"));
    EXPECT_EQ(KDCRMF->Descrip->text().trimmed(), U("LLAMADA"));
    // Another form in front is left open.
    auto* altra = new QWidget;
    altra->setAttribute(Qt::WA_DeleteOnClose);
    altra->show();
    altra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(altra));
    QPointer<QWidget> guarda = altra;
    TKDCRMF::KDMostraContacteCRM(1, fJo);
    Processa();
    ASSERT_TRUE(guarda);
    EXPECT_TRUE(guarda->isVisible());
    EXPECT_EQ(KDCRMF->Codi->text().trimmed(), U("1"));
    delete guarda.data();
    delete llistat.data();
}

TEST_P(FinestraContactes, AUserCodeWithAQuoteKeepsToItsOwnTasks)
{
    context.SetLUsuari(U("O'NEIL"));
    Tasca(50, U("O'NEIL"), "V", "PROPIA", D(2026, 3, 16));
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(U("ActivarPestanayaManteniment"), U("S"));
    TKDCRMF* f = Obre(opcions);
    ASSERT_EQ(f->PageControl->currentWidget(), f->Mant);
    f->BotoINIClick();
    Processa();
    EXPECT_EQ(f->Codi->text().trimmed(), U("50"));
    f->BotoSeguentClick();
    Processa();
    EXPECT_EQ(f->Codi->text().trimmed(), U("50"));
    EXPECT_TRUE(f->Manteniment_MostraPestanya(U("50"), U("O'NEIL")));
    EXPECT_EQ(f->Descrip->text().trimmed(), U("PROPIA"));
    Pagina("ListaDiaria");
    f->Pagines->FixaData(D(2026, 3, 16));
    ASSERT_EQ(f->Pagines->PlannerDia->Items().size(), 1);
    EXPECT_EQ(f->Pagines->PlannerDia->Items().at(0).DBKey, U("50"));
}

EMPRESA_PROVA_MOTORS(FinestraContactes);

}  // namespace
