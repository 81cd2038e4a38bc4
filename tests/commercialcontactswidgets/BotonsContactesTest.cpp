// The contacts window's command buttons on a company of each engine: done and whole day on the
// maintenance page (a refused write says so and changes nothing), the date steps of the planner
// pages at the calendar's ends, the confirm that returns to the planner page the task was opened
// from, the planner buttons on the selected item or wait-list entry, the detail panel, and which
// buttons the bar lets be pressed.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


class BotonsContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2019, I_CRM_INT=3");
        context.RefrescaValorsTaulaINI();
        context.EstableixEmpresaActual("2019", "0001");
        context.SetDataUsuari(QDateTime(D(2019, 3, 10), QTime(9, 0)));
        fJo = context.LUsuari().trimmed();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR PLAZA')");
        Tasca(1, "V", "SIN FECHA", QDate(), "", "");
        Tasca(2, "T", "LLAMAR AYER", D(2019, 3, 9), "0900", "1000");
        Tasca(3, "V", "VISITA HOY", D(2019, 3, 11), "1000", "1100");
        Tasca(4, "V", "VISITA ENERO", D(2019, 1, 31), "1000", "1100");
        Tasca(5, "T", "LLAMADA HOY", D(2019, 3, 11), "1200", "1230");
    }
    void TearDown() override
    {
        delete fFinestra.data();
        SetConsultaNivellAcces([](int) { return AcTotal; });
        BuidaAlarmesCRM();
        EmpresaProva::TearDown();
    }
    void Tasca(int n, const char* tarea, const char* assumpte, const QDate& dia, const char* hi, const char* hf)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_CLI, X_ASUNTO, X_STATUS, X_FECHA_I, "
                "X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (:n, :u, :t, 'C', 1, :a, 'P', :f, :hi, :f, :hf)",
                {{"n", n}, {"u", fJo}, {"t", U(tarea)}, {"a", U(assumpte)}, {"f", dia.isValid() ? QVariant(dia) : QVariant()},
                 {"hi", dia.isValid() ? U(hi) : QString()}, {"hf", dia.isValid() ? U(hf) : QString()}});
    }
    TKDCRMF* Obre(const tZ72Opcions& parOpcions = tZ72Opcions())
    {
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
        fFinestra->PageControl->setCurrentWidget(fFinestra->findChild<QWidget*>(QLatin1String(nom)));
        Processa();
    }
    // A task shown on the maintenance page from a planner page, the focus on the confirm button.
    void ObreTasca(const char* numero)
    {
        ASSERT_TRUE(fFinestra->Manteniment_MostraPestanya(U(numero), fJo));
        fFinestra->BotoINT->setFocus(Qt::OtherFocusReason);
        Processa();
        fFinestra->RefrescaBotonsSegonsPosicio();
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
    QString Camp(const char* nom) { return fFinestra->findChild<tZ72Edit*>(QLatin1String(nom))->text(); }
    QString Columna(const char* columna, int numero)
    {
        return Valor(U("SELECT ") + U(columna) + U(" FROM KDCRM WHERE X_NUMERO=") + QString::number(numero)).toString().trimmed();
    }

    QString fJo;
    QPointer<TKDCRMF> fFinestra;
};

TEST_P(BotonsContactes, DoneFromTheMaintenancePageLeavesThePendingListAndIsThenRefused)
{
    TKDCRMF* f = Obre();
    ASSERT_GE(f->Pagines->Pendientes->FilaDe(U("2")), 0);
    const QString contador = Valor(U("SELECT X_CONTADOR FROM KDCRC WHERE X_USUARIO=:u"), {{"u", fJo}}).toString();
    ObreTasca("2");
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 1);
    EXPECT_TRUE(f->Boto2LinA->isVisible());
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    EXPECT_FALSE(f->Boto2LinD->isVisible());
    f->Boto2LinAClick();
    Processa();
    EXPECT_EQ(Columna("X_STATUS", 2), U("R"));
    EXPECT_EQ(f->ComboStatus->currentIndex(), 3);
    EXPECT_EQ(f->ComboStatus->vOriginal, 3);
    EXPECT_EQ(f->Pagines->Pendientes->FilaDe(U("2")), -1);
    EXPECT_NE(Valor(U("SELECT X_CONTADOR FROM KDCRC WHERE X_USUARIO=:u"), {{"u", fJo}}).toString(), contador);
    // Done: neither done again nor whole day.
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    EXPECT_FALSE(f->PotMarcarRealitzada());
    EXPECT_FALSE(f->PotPosarTotElDia());

    // Refused by the engine: message 37119, the task and the field as they were.
    RefusaEscriptures();
    ObreTasca("3");
    {
        RespostesMissatges respostes({U("Aceptar")});
        f->Boto2LinAClick();
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    }
    EXPECT_EQ(Columna("X_STATUS", 3), U("P"));
    EXPECT_EQ(f->ComboStatus->currentIndex(), 0);
    {
        RespostesMissatges respostes({U("Aceptar")});
        f->Boto2LinBClick();
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    }
    EXPECT_EQ(Columna("X_HORA_I", 3), U("1000"));
    EXPECT_EQ(Camp("HORA_I").remove(u':'), U("1000"));
}

TEST_P(BotonsContactes, WholeDayFillsANewTaskAndWritesAStoredOne)
{
    TKDCRMF* f = Obre();
    // A new task with no start: the working date, all day.
    Pagina("Mant");
    f->Codi->setFocus();
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Estat(), etAlta);
    f->ComboTarea->setCurrentIndex(2);
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    f->Boto2LinBClick();
    Processa();
    EXPECT_EQ(Camp("FECHA_I"), U("10/03/19"));
    EXPECT_EQ(Camp("HORA_I").remove(u':'), U("0000"));
    EXPECT_EQ(Camp("FECHA_F"), U("10/03/19"));
    EXPECT_EQ(Camp("HORA_F").remove(u':'), U("2359"));
    // Leaving the page drops the half-entered task.
    Pagina("ListaDiaria");

    // A stored task is written from 00:00 to 23:59 of its start day.
    ObreTasca("3");
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    f->Boto2LinBClick();
    Processa();
    EXPECT_EQ(Columna("X_HORA_I", 3), U("0000"));
    EXPECT_EQ(Columna("X_HORA_F", 3), U("2359"));
    EXPECT_EQ(Valor(U("SELECT X_FECHA_F FROM KDCRM WHERE X_NUMERO=3")).toDate(), D(2019, 3, 11));
    EXPECT_EQ(Camp("HORA_I").remove(u':'), U("0000"));
    EXPECT_EQ(Camp("HORA_F").remove(u':'), U("2359"));
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
}

TEST_P(BotonsContactes, PreviousAndNextStepByThePagesPeriodAndStopAtTheCalendarsEnds)
{
    TKDCRMF* f = Obre();
    tKDPaginesAgenda* p = f->Pagines;
    struct {
        const char* pagina;
        QDate des;
        int sentit;
        QDate cap;
    } casos[] = {
        {"ListaMensual", D(2019, 1, 31), 1, D(2019, 2, 28)},
        {"ListaMensual", D(2019, 3, 31), -1, D(2019, 2, 28)},
        // The week steps from its first day, the one selected first in the calendar.
        {"ListaSemanal", D(2019, 3, 13), 1, D(2019, 3, 18)},
        {"ListaSemanal", D(2019, 3, 13), -1, D(2019, 3, 4)},
        {"ListaDiaria", D(2019, 3, 10), -1, D(2019, 3, 9)},
        {"ListaDiaria", p->DataMinima(), -1, p->DataMinima()},
        {"ListaDiaria", p->DataMaxima(), 1, p->DataMaxima()},
        {"OtrosUsuarios", D(2019, 3, 10), 1, D(2019, 3, 11)},
    };
    for (const auto& c : casos) {
        Pagina(c.pagina);
        p->FixaData(c.des);
        Processa();
        if (c.sentit > 0)
            f->BotoSEGUENT->click();
        else
            f->BotoANTERIOR->click();
        Processa();
        EXPECT_EQ(p->Data(), c.cap) << c.pagina << ' ' << c.des.toString(Qt::ISODate).toStdString();
    }
    // The month moved: its task and its marks are read again.
    Pagina("ListaMensual");
    p->FixaData(D(2018, 12, 31));
    f->BotoSeguentClick();
    Processa();
    ASSERT_EQ(p->DBPlannerMensual->Items().size(), 1);
    EXPECT_EQ(p->DBPlannerMensual->Items().at(0).DBKey, U("4"));
}

TEST_P(BotonsContactes, ConfirmReturnsToThePlannerPageWithTheTaskSelected)
{
    TKDCRMF* f = Obre();
    Pagina("ListaSemanal");
    f->Pagines->FixaData(D(2019, 3, 11));
    Processa();
    ObreTasca("3");
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 2);
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    tZ72DBPlanner* pl = f->Pagines->PlannerSetmana;
    ASSERT_GE(pl->ItemSeleccionat(), 0);
    EXPECT_EQ(pl->Items().at(pl->ItemSeleccionat()).DBKey, U("3"));
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 0);

    // A task without dates is found in the unassigned list.
    ObreTasca("1");
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    EXPECT_EQ(f->Pagines->SinAsignar->Seleccionat(), f->Pagines->SinAsignar->FilaDe(U("1")));
    EXPECT_GE(f->Pagines->SinAsignar->Seleccionat(), 0);

    // Insert on a planner page: a new undated task, confirmed back to the page.
    f->Pagines->SinAsignar->clearSelection();
    pl->SeleccionaItem(-1);
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoINS->isEnabled());
    f->BotoINSClick();
    Processa();
    ASSERT_EQ(f->PageControl->currentWidget(), f->Mant);
    ASSERT_EQ(f->Estat(), etAlta);
    const int nou = f->Codi->text().trimmed().toInt();
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 2);
    f->ComboTarea->setCurrentIndex(3);
    f->ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
    Processa();
    f->Descrip->setText(U("NUEVA SIN FECHA"));
    f->BotoFINClick();
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaSemanal"));
    EXPECT_EQ(Columna("X_ASUNTO", nou), U("NUEVA SIN FECHA"));
    EXPECT_GE(f->Pagines->SinAsignar->FilaDe(QString::number(nou)), 0);
    // On a planner page the confirm closes the window.
    f->BotoINTClick();
    Processa();
    EXPECT_TRUE(fFinestra.isNull() || !fFinestra->isVisible());
}

TEST_P(BotonsContactes, PlannerButtonsActOnTheSelectedItemOrEntry)
{
    TKDCRMF* f = Obre();
    tKDPaginesAgenda* p = f->Pagines;
    p->FixaData(D(2019, 3, 11));
    Processa();
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_EQ(pl->Items().size(), 2);
    auto item = [pl](const char* numero) {
        for (int i = 0; i < pl->Items().size(); ++i)
            if (pl->Items().at(i).DBKey == U(numero))
                return i;
        return -1;
    };
    // Nothing selected: no next item, no done, no delete; insert and the detail panel are there.
    pl->SeleccionaItem(-1);
    p->Pendientes->clearSelection();
    p->SinAsignar->clearSelection();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    EXPECT_FALSE(f->Boto2LinC->isEnabled());
    EXPECT_FALSE(f->Boto2LinD->isEnabled());
    EXPECT_TRUE(f->BotoINS->isEnabled());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(f->BotoF4->isEnabled());
    // The next item selects the day's first task, then the second; the bar follows.
    f->Boto2LinBClick();
    Processa();
    EXPECT_EQ(pl->ItemSeleccionat(), 0);
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    EXPECT_TRUE(f->Boto2LinD->isEnabled());
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->BotoINS->isEnabled());
    f->Boto2LinBClick();
    Processa();
    EXPECT_EQ(pl->ItemSeleccionat(), 1);
    // The detail panel shows the selected task and hides again.
    pl->SeleccionaItem(item("3"));
    f->Boto2LinAClick();
    Processa();
    ASSERT_TRUE(f->PanelDetalle);
    EXPECT_TRUE(f->PanelDetalle->isVisible());
    EXPECT_EQ(f->PanelDetalle->Detalle_Asunto->text().trimmed(), U("VISITA HOY"));
    f->Boto2LinAClick();
    Processa();
    EXPECT_FALSE(f->PanelDetalle->isVisible());
    // Alarm, then done, on the item.
    f->Boto2LinDClick();
    Processa();
    EXPECT_EQ(Columna("X_STATUS", 3), U("V"));
    pl->SeleccionaItem(item("3"));
    f->Boto2LinCClick();
    Processa();
    EXPECT_EQ(Columna("X_STATUS", 3), U("R"));
    // A done task is neither done again nor given an alarm.
    pl->SeleccionaItem(item("3"));
    p->Pendientes->clearSelection();
    p->SinAsignar->clearSelection();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->Boto2LinC->isEnabled());
    EXPECT_FALSE(f->Boto2LinD->isEnabled());
    // Without a planner item the pending entry is marked done.
    pl->SeleccionaItem(-1);
    const int fila = p->Pendientes->FilaDe(U("2"));
    ASSERT_GE(fila, 0);
    p->Pendientes->setCurrentRow(fila);
    Processa();
    EXPECT_TRUE(f->PotMarcarRealitzada());
    f->Boto2LinCClick();
    Processa();
    EXPECT_EQ(Columna("X_STATUS", 2), U("R"));
    EXPECT_EQ(p->Pendientes->FilaDe(U("2")), -1);
    // The delete button takes the selected planner item.
    p->Pendientes->clearSelection();
    pl->SeleccionaItem(item("5"));
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoSUP->isEnabled());
    {
        RespostesMissatges respostes({U("Si")});
        f->BotoSUPClick();
        Processa();
    }
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=5")).toInt(), 0);
    EXPECT_EQ(item("5"), -1);
}

TEST_P(BotonsContactes, ResendOpensTheCorrespondenceWindowWithTheSendingsFilesInTemporaryFiles)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (5, 'CAFE CENTRAL')");
    QTemporaryDir dir;
    const QString origen = dir.filePath(U("origen.txt"));
    {
        QFile fitxer(origen);
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        fitxer.write("contenido del adjunto");
    }
    // One attachment with two files, the second carrying a name that climbs out of its folder.
    tZ72Adjunt adjunt;
    adjunt.Nom = U("nota.txt");
    adjunt.FitxersAdjunts = {{origen, false, U("nota.txt")}, {origen, false, U("../fuera.txt")}};
    QByteArray arxiu;
    ASSERT_TRUE(CodificaZIPEnvio(QByteArray("{\\rtf1 Hola}"), true, {adjunt}, arxiu));
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_CLI, X_ASUNTO, X_STATUS, X_FECHA_I, X_HORA_I, "
            "X_FECHA_F, X_HORA_F, X_DETALLE) VALUES (20, :u, 'O', 'C', 5, 'CARTA ENVIADA', 'R', :f, '1000', :f, '1000', :x)",
            {{"u", fJo}, {"f", D(2019, 3, 8)}, {"x", arxiu}});
    TKDCRMF* f = Obre();
    ObreTasca("20");
    EXPECT_TRUE(f->EsTascaCorrespondencia());
    EXPECT_FALSE(f->PotMarcarRealitzada());
    EXPECT_FALSE(f->PotPosarTotElDia());
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    f->Boto2LinCClick();
    Processa();
    TZ72Correspondencia* c = TZ72Correspondencia::Finestra();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->EAsunto->text().trimmed(), U("CARTA ENVIADA"));
    EXPECT_EQ(c->ENumero->text().trimmed(), U("5"));
    ASSERT_EQ(c->EAdjuntar->Count(), 1);
    const tZ72Adjunt rebut = c->EAdjuntar->Llista().GetAdjunt(0);
    ASSERT_EQ(rebut.FitxersAdjunts.size(), 2);
    QStringList discs;
    for (const tZ72FitxerAdjunt& fa : rebut.FitxersAdjunts) {
        EXPECT_TRUE(fa.NomDiscEsTemporal);
        EXPECT_NE(fa.NomDisc, origen);
        EXPECT_FALSE(fa.NomDisc.contains(U(".."))) << fa.NomDisc.toStdString();
        EXPECT_FALSE(QFileInfo(fa.NomDisc).fileName().contains(U("fuera"))) << fa.NomDisc.toStdString();
        QFile llegit(fa.NomDisc);
        ASSERT_TRUE(llegit.open(QIODevice::ReadOnly)) << fa.NomDisc.toStdString();
        EXPECT_EQ(llegit.readAll(), QByteArray("contenido del adjunto"));
        discs << fa.NomDisc;
    }
    // Nothing was written beside the temporary folder under the climbing name.
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath(U("../fuera.txt"))));
    // The correspondence window lets the files go when it closes.
    delete c;
    Processa();
    for (const QString& d : discs)
        EXPECT_FALSE(QFile::exists(d)) << d.toStdString();
}


}  // namespace

TEST_P(BotonsContactes, TheBarFollowsThePageTheFocusAndTheTask)
{
    TKDCRMF* f = Obre();
    auto enfoca = [f](QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        Processa();
        f->RefrescaBotonsSegonsPosicio();
    };
    auto camp = [f](const char* nom) { return f->findChild<tZ72Edit*>(QLatin1String(nom)); };
    // The empty maintenance page: F4 offers the task list.
    Pagina("Mant");
    enfoca(f->Codi);
    ASSERT_EQ(f->Estat(), etBuit);
    EXPECT_TRUE(f->BotoF4->isEnabled());
    EXPECT_EQ(DonaTag(f->BotoF4), 5008);
    // A task shown with the focus on the bar: the task sheet, repeat, and no alarm button.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("3"), fJo));
    enfoca(f->BotoINT);
    EXPECT_EQ(DonaTag(f->BotoF4), 5007);
    EXPECT_TRUE(f->BotoF4->isEnabled());
    EXPECT_EQ(DonaTag(f->Boto2LinA), 37056);
    EXPECT_EQ(DonaTag(f->Boto2LinB), 37058);
    EXPECT_EQ(DonaTag(f->Boto2LinC), 37057);
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    EXPECT_FALSE(f->Boto2LinD->isVisible());
    // In the customer's number of a customer task: F2 opens the customers' file, F3 looks one up.
    enfoca(camp("NUM_CLI"));
    EXPECT_EQ(DonaTag(f->BotoF2), 37162);
    EXPECT_TRUE(f->BotoF2->isEnabled());
    EXPECT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(f->BotoF3->F3BuscarATaula, quint16(context.QuinaTaulaEs(U("KDCLI"))));
    // In the detail the speller; elsewhere F2 and F3 have nothing to do.
    enfoca(f->Detalle);
    EXPECT_EQ(DonaTag(f->BotoF2), 5046);
    enfoca(f->ComboStatus);
    EXPECT_EQ(DonaTag(f->BotoF2), 37162);
    EXPECT_FALSE(f->BotoF2->isEnabled());
    EXPECT_FALSE(f->BotoF3->isEnabled());
    EXPECT_EQ(f->BotoF3->F3BuscarATaula, 0);
    // A supplier task: the supplier's number takes both over.
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (1, 'SUMINISTROS')");
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_PRO, X_ASUNTO, X_STATUS, X_FECHA_I, "
            "X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (21, :u, 'V', 'P', 1, 'PROVEEDOR', 'P', :f, '1000', :f, '1100')",
            {{"u", fJo}, {"f", D(2019, 3, 12)}});
    f->PosaTotEnBlanc();
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("21"), fJo));
    ASSERT_EQ(f->ComboDestinatario->ValorFitxer(), U("P"));
    enfoca(camp("NUM_PRO"));
    EXPECT_EQ(DonaTag(f->BotoF2), 37160);
    EXPECT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(f->BotoF3->F3BuscarATaula, quint16(context.QuinaTaulaEs(U("KDPRO"))));
    // The customer's number is closed to a supplier task; leaving the supplier's, F2 and F3 go.
    EXPECT_FALSE(camp("NUM_CLI")->isEnabled());
    enfoca(f->Descrip);
    EXPECT_EQ(DonaTag(f->BotoF2), 37162);
    EXPECT_FALSE(f->BotoF2->isEnabled());
    EXPECT_FALSE(f->BotoF3->isEnabled());

    // A task already all day is not put all day again: its times are read as times.
    f->PosaTotEnBlanc();
    enfoca(f->Codi);
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Estat(), etAlta);
    f->ComboTarea->setCurrentIndex(2);
    Processa();
    struct { const char* hi; const char* hf; bool pot; } hores[] = {
        {"0000", "2359", false}, {"0800", "2359", true}, {"0000", "2358", true}};
    for (const auto& c : hores) {
        camp("FECHA_I")->setText(U("11/03/19"));
        camp("FECHA_F")->setText(U("11/03/19"));
        camp("HORA_I")->setText(U(c.hi));
        camp("HORA_F")->setText(U(c.hf));
        enfoca(camp("HORA_I"));
        EXPECT_EQ(f->PotPosarTotElDia(), c.pot) << c.hi << ' ' << c.hf;
    }

    // The day page: the detail, next, done and alarm buttons; first and last; no lookups.
    Pagina("ListaDiaria");
    f->Pagines->FixaData(D(2019, 3, 11));
    Processa();
    enfoca(f->BotoINT);
    EXPECT_EQ(DonaTag(f->BotoConfig), 5000);
    EXPECT_FALSE(f->BotoConfig->isEnabled());
    EXPECT_EQ(DonaTag(f->Boto2LinA), 37053);
    EXPECT_EQ(DonaTag(f->Boto2LinB), 37054);
    EXPECT_EQ(DonaTag(f->Boto2LinC), 37056);
    EXPECT_EQ(DonaTag(f->Boto2LinD), 37055);
    EXPECT_EQ(DonaTag(f->BotoINI), 5014);
    EXPECT_EQ(DonaTag(f->BotoFIN), 5018);
    EXPECT_FALSE(f->BotoF3->isEnabled());
    EXPECT_FALSE(f->BotoF2->isEnabled());
    EXPECT_TRUE(f->BotoF4->isEnabled());
    EXPECT_TRUE(f->BotoINI->isEnabled());
    EXPECT_FALSE(f->BotoFIN->isEnabled());
    // With the planner in focus: to the last, not the first, and no planning report.
    enfoca(f->Pagines->PlannerDia);
    EXPECT_TRUE(f->BotoFIN->isEnabled());
    EXPECT_FALSE(f->BotoINI->isEnabled());
    EXPECT_FALSE(f->BotoF4->isEnabled());
    // The other users' page has its configuration.
    Pagina("OtrosUsuarios");
    enfoca(f->BotoINT);
    EXPECT_EQ(DonaTag(f->BotoConfig), 37114);
    EXPECT_TRUE(f->BotoConfig->isEnabled());
}

TEST_P(BotonsContactes, WithTheInsertOnlyRightAnotherUsersColumnTakesNewTasksButNoDeletes)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_CLI, X_ASUNTO, X_STATUS) "
            "VALUES (20, 'OTRO', 'V', 'C', 1, 'DE OTRO SIN FECHA', 'P')");
    SetConsultaNivellAcces([](int op) { return op == DretTasquesAltresUsuarisCRM ? AcNomesAlta : AcTotal; });
    TKDCRMF* f = Obre();
    tKDPaginesAgenda* p = f->Pagines;
    Pagina("OtrosUsuarios");
    auto columna = [&](const QString& usuari) {
        p->UsuariActiuAltres = usuari;
        p->Recarrega();
        Processa();
        p->SinAsignar->clearSelection();
        p->Pendientes->clearSelection();
        f->RefrescaBotonsSegonsPosicio();
    };
    auto visible = [p](const char* nom) { return p->PopupStatus->findChild<QAction*>(QLatin1String(nom))->isVisible(); };
    ASSERT_TRUE(p->LlistaActiusUsuarisL.contains(U("OTRO")));
    // Another user's column: a new task yes; his unassigned task can be dragged and made pending,
    // but not deleted; his pending list is his own.
    columna(U("OTRO"));
    EXPECT_TRUE(f->BotoINS->isEnabled());
    ASSERT_GE(p->SinAsignar->FilaDe(U("20")), 0);
    p->SinAsignar->setCurrentRow(p->SinAsignar->FilaDe(U("20")));
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(p->SinAsignar->dragEnabled());
    p->PosaDretsLlista(p->SinAsignar);
    EXPECT_TRUE(visible("PopUpMenuItemPendiente"));
    EXPECT_FALSE(visible("PopUpMenuItemRealizado"));
    EXPECT_FALSE(p->Pendientes->dragEnabled());
    EXPECT_EQ(p->Pendientes->palette().color(QPalette::Base), QColorDeTColor(TColor(GLOB().InactiuFonsColor)));
    p->PosaDretsLlista(p->Pendientes);
    EXPECT_FALSE(visible("PopUpMenuItemPendiente"));
    EXPECT_FALSE(visible("PopUpMenuItemAnulado"));
    // One's own column: both.
    columna(fJo);
    EXPECT_TRUE(f->BotoINS->isEnabled());
    ASSERT_GE(p->SinAsignar->FilaDe(U("1")), 0);
    p->SinAsignar->setCurrentRow(p->SinAsignar->FilaDe(U("1")));
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(p->Pendientes->dragEnabled());
    p->PosaDretsLlista(p->Pendientes);
    EXPECT_TRUE(visible("PopUpMenuItemRealizado"));
    EXPECT_NE(p->Pendientes->palette().color(QPalette::Base), QColorDeTColor(TColor(GLOB().InactiuFonsColor)));
    // Without any right over other users the other's column takes nothing.
    delete fFinestra.data();
    SetConsultaNivellAcces([](int op) { return op == DretTasquesAltresUsuarisCRM ? AcLectura : AcTotal; });
    f = Obre();
    p = f->Pagines;
    Pagina("OtrosUsuarios");
    columna(U("OTRO"));
    EXPECT_FALSE(f->BotoINS->isEnabled());
    EXPECT_FALSE(p->SinAsignar->dragEnabled());
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
}

TEST_P(BotonsContactes, AnotherUsersTaskSaysWhoseItIsAndAPlannerOpenedWindowKeepsItsPage)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_CLI, X_ASUNTO, X_STATUS) "
            "VALUES (20, 'OTRO', 'V', 'C', 1, 'DE OTRO SIN FECHA', 'P')");
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(U("PestanyaActual"), U("ListaMensual"));
    TKDCRMF* f = Obre(opcions);
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaMensual"));
    f->TornaAlCodi();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget()->objectName(), U("ListaMensual"));
    // Another user's task names him under the title; one's own task, or the empty page, does not.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("20"), U("OTRO")));
    Processa();
    ASSERT_TRUE(f->LabelNomUsuari);
    EXPECT_TRUE(f->LabelNomUsuari->isVisible());
    EXPECT_TRUE(f->LabelNomUsuari->text().startsWith(U("O")));
    EXPECT_TRUE(U("OTRO-Otro usuario").startsWith(f->LabelNomUsuari->text()));
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("3"), fJo));
    Processa();
    EXPECT_FALSE(f->LabelNomUsuari->isVisible());
    f->PosaTotEnBlanc();
    EXPECT_FALSE(f->LabelUsuari->isVisible());
    EXPECT_EQ(f->Manteniment_Usuari, fJo);
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
}

TEST_P(BotonsContactes, ANumberTypedUnderAnotherAddresseeKindIsNotSaved)
{
    TKDCRMF* f = Obre();
    Pagina("Mant");
    f->Codi->setFocus();
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Estat(), etAlta);
    const int nou = f->Codi->text().trimmed().toInt();
    // A supplier first (one that does not even exist), then the customer.
    f->ComboTarea->setCurrentIndex(2);
    f->ComboDestinatario->setCurrentIndex(0);
    Processa();
    f->findChild<tZ72Edit*>(U("NUM_PRO"))->setText(U("77"));
    f->ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
    Processa();
    f->findChild<tZ72Edit*>(U("NUM_CLI"))->setText(U("1"));
    f->findChild<tZ72Edit*>(U("FECHA_I"))->setText(U("12/03/19"));
    f->findChild<tZ72Edit*>(U("HORA_I"))->setText(U("1000"));
    f->findChild<tZ72Edit*>(U("FECHA_F"))->setText(U("12/03/19"));
    f->findChild<tZ72Edit*>(U("HORA_F"))->setText(U("1100"));
    f->Descrip->setText(U("VISITA AL BAR"));
    f->BotoFINClick();
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(Columna("X_ASUNTO", nou), U("VISITA AL BAR"));
    EXPECT_EQ(Columna("X_TIP_DEST", nou), U("C"));
    EXPECT_EQ(Columna("X_NUM_CLI", nou), U("1"));
    EXPECT_TRUE(Valor(U("SELECT X_NUM_PRO FROM KDCRM WHERE X_NUMERO=%1").arg(nou)).isNull());
}

TEST_P(BotonsContactes, ACorrespondenceTaskShowsItsOwnKindEndAndSendingInPlaceOfTheEditors)
{
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_CLI, X_ASUNTO, X_STATUS, X_FECHA_I, "
            "X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (30, :u, 'O', 'C', 1, 'CARTA ENVIADA', 'R', :f, '1100', :f, '1130')",
            {{"u", fJo}, {"f", D(2019, 3, 11)}});
    TKDCRMF* f = Obre();
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("30"), fJo));
    f->BotoINT->setFocus(Qt::OtherFocusReason);
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->EsTascaCorrespondencia());
    EXPECT_TRUE(f->TareaCorrespondencia->isVisible());
    EXPECT_FALSE(f->TareaCorrespondencia->isEnabled());
    EXPECT_EQ(f->TareaCorrespondencia->ValorFitxer(), U("O"));
    EXPECT_FALSE(f->ComboTarea->isVisible());
    ASSERT_TRUE(f->HoraFCorrespondencia);
    EXPECT_TRUE(f->HoraFCorrespondencia->isVisible());
    EXPECT_EQ(f->HoraFCorrespondencia->text(), U("11:30"));
    EXPECT_FALSE(f->findChild<tZ72Edit*>(U("HORA_F"))->isVisible());
    EXPECT_TRUE(f->PanelDetalleCorrespondencia->isVisible());
    EXPECT_FALSE(f->Detalle->isVisible());
    // Nothing of it is typed into; the third button resends it, done and whole day are closed.
    EXPECT_FALSE(f->Descrip->isEnabled());
    EXPECT_EQ(DonaTag(f->Boto2LinC), 928);
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    // An ordinary task puts the editors back.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("3"), fJo));
    Processa();
    EXPECT_TRUE(f->ComboTarea->isVisible());
    EXPECT_FALSE(f->TareaCorrespondencia->isVisible());
    EXPECT_TRUE(f->Detalle->isVisible());
    EXPECT_FALSE(f->PanelDetalleCorrespondencia->isVisible());
}

EMPRESA_PROVA_MOTORS(BotonsContactes);
