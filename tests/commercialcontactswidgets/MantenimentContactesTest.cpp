// The contacts window's task page and rights on a company of each engine: leaving an addressee's
// number names the subject, leaving the kind of a new task moves on to the addressee, Enter on a
// blank number begins a task only with full right, the pending list follows the working date set
// in its dialog, the window closes for a user without access to it, and the planner columns are
// lighter where the user may not change the tasks.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTest>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


class MantenimentContactes : public EmpresaProva {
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
        context.SetDataUsuari(QDateTime(D(2026, 3, 10), QTime(0, 0)));
        fJo = context.LUsuari().trimmed();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'BAR PLAZA')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'BEBIDAS DEL NORTE')");
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (3, 'LUIS')");
        Tasca(1, fJo, "V", "VISITA", D(2026, 3, 16));
        Tasca(2, fJo, "T", "LLAMADA ANTERIOR", D(2026, 3, 5));
        Tasca(3, fJo, "T", "LLAMADA DEL LUNES", D(2026, 3, 16));
        Tasca(120, "OTRO", "T", "LLAMADA DE OTRO", D(2026, 3, 16));
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(
            U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
        context.ConnexioComu().Commit();
    }
    void TearDown() override
    {
        delete fFinestra.data();
        if (context.ConnexioComu().Connected()) {
            context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
            context.ConnexioComu().Commit();
        }
        if (ExisteixGLOB())
            GLOB().OnSetDataPrograma = nullptr;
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
    TKDCRMF* Obre()
    {
        delete fFinestra.data();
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
    // The kind and the addressee kind as the user picks them in their combos.
    void Tria(int parTarea, int parDestinatari)
    {
        fFinestra->ComboTarea->setCurrentIndex(parTarea);
        fFinestra->ComboDestinatario->setCurrentIndex(parDestinatari);
        Processa();
    }
    // The focus moves on as a Tab does.
    void Enfoca(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        Processa();
    }
    tZ72Edit* Camp(const char* nom) { return fFinestra->findChild<tZ72Edit*>(QLatin1String(nom)); }
    int Compta(const char* where) { return Valor(U("SELECT COUNT(*) FROM KDCRM WHERE ") + U(where)).toInt(); }

    QString fJo;
    QPointer<TKDCRMF> fFinestra;
};

TEST_P(MantenimentContactes, LeavingAnAddresseesNumberNamesTheSubject)
{
    TKDCRMF* f = Obre();
    const struct {
        int tarea;
        int desti;
        const char* camp;
        const char* numero;
        const char* abans;
        const char* despres;
    } casos[] = {
        {3, IndexDestinatariCLI, "NUM_CLI", "12", "", "Llamar a BAR PLAZA"},
        {2, 0, "NUM_PRO", "7", "", "Visita a BEBIDAS DEL NORTE"},
        {1, 1, "NUM_VEN", "3", "", "Desplazamiento a LUIS"},
        // A subject already typed stays; an addressee that is not there names nothing.
        {3, IndexDestinatariCLI, "NUM_CLI", "12", "PEDIDO DE MARZO", "PEDIDO DE MARZO"},
        {3, IndexDestinatariCLI, "NUM_CLI", "99", "", ""},
    };
    for (const auto& c : casos) {
        Nova();
        ASSERT_EQ(f->Estat(), etAlta);
        Tria(c.tarea, c.desti);
        f->Descrip->setText(U(c.abans));
        tZ72Edit* numero = Camp(c.camp);
        ASSERT_TRUE(numero->isEnabled()) << c.camp;
        Enfoca(numero);
        QTest::keyClicks(numero, QLatin1String(c.numero));
        Enfoca(Camp("FECHA_I"));
        EXPECT_EQ(f->Descrip->text().trimmed(), U(c.despres)) << c.camp << ' ' << c.numero;
        Pagina("ListaDiaria");
    }
    // Saved as shown.
    Nova();
    const QString nova = f->Codi->text().trimmed();
    Tria(3, IndexDestinatariCLI);
    Enfoca(Camp("NUM_CLI"));
    QTest::keyClicks(Camp("NUM_CLI"), QStringLiteral("12"));
    Enfoca(Camp("FECHA_I"));
    const struct {
        const char* nom;
        const char* text;
    } dates[] = {{"FECHA_I", "16/03/26"}, {"HORA_I", "1100"}, {"FECHA_F", "16/03/26"}, {"HORA_F", "1130"}};
    for (const auto& d : dates)
        Camp(d.nom)->setText(U(d.text));
    f->BotoFINClick();
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(Valor(U("SELECT X_ASUNTO FROM KDCRM WHERE X_NUMERO=") + nova).toString().trimmed(), U("Llamar a BAR PLAZA"));
    // A task only shown has nothing typed: leaving its number changes nothing.
    Pagina("ListaDiaria");
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("1"), fJo));
    Enfoca(Camp("NUM_CLI"));
    Enfoca(Camp("FECHA_I"));
    EXPECT_EQ(f->Descrip->text().trimmed(), U("VISITA"));
}

TEST_P(MantenimentContactes, LeavingTheKindOfANewTaskMovesOnToTheAddressee)
{
    TKDCRMF* f = Obre();
    // Where the focus ends after the kind is left for the status (-1: no addressee kind chosen).
    const struct {
        int tarea;
        int desti;
        const char* focus;
        int destiDespres;
    } casos[] = {
        {0, -1, "Descrip", -1},                          // an absence has no addressee
        {2, -1, "STATUS", IndexDestinatariCLI},          // a blank addressee kind becomes the customer
        {2, 0, "NUM_PRO", 0},
        {3, 1, "NUM_VEN", 1},
        {4, IndexDestinatariCLI, "NUM_CLI", IndexDestinatariCLI},
    };
    for (const auto& c : casos) {
        Nova();
        ASSERT_EQ(f->Estat(), etAlta);
        Tria(c.tarea, c.desti);
        Enfoca(f->ComboTarea);
        Enfoca(f->ComboStatus);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), U(c.focus)) << c.tarea << ' ' << c.desti;
        EXPECT_EQ(f->ComboDestinatario->currentIndex(), c.destiDespres) << c.tarea;
        Pagina("ListaDiaria");
    }
    // A task shown is left as it is.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("1"), fJo));
    Enfoca(f->ComboTarea);
    Enfoca(f->ComboStatus);
    EXPECT_EQ(QApplication::focusWidget(), f->ComboStatus);
}

TEST_P(MantenimentContactes, EnterOnABlankNumberBeginsATaskOnlyWithFullRight)
{
    const struct {
        tZ72Acces dret;
        tEstat estat;
        int tasques;
    } casos[] = {{AcTotal, etAlta, 5}, {AcLectura, etBuit, 4}};
    for (const auto& c : casos) {
        SetConsultaNivellAcces([&c](int op) { return op == OperacioContactesCRM ? c.dret : AcTotal; });
        TKDCRMF* f = Obre();
        Nova();
        EXPECT_EQ(f->Estat(), c.estat) << int(c.dret);
        EXPECT_EQ(Compta("1=1"), c.tasques) << int(c.dret);
        Pagina("ListaDiaria");
        EXPECT_EQ(Compta("1=1"), 4);
        // A number typed is looked up with any right.
        Pagina("Mant");
        f->Codi->setFocus();
        QTest::keyClicks(f->Codi, QStringLiteral("3"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(f->Estat(), etMostra) << int(c.dret);
        EXPECT_EQ(f->Descrip->text().trimmed(), U("LLAMADA DEL LUNES"));
    }
}

// The journey's walk: a visit saved, a planner page looked at through its tab, and back on the
// maintenance page Enter on the blank number begins the next task (the planner page leaves the
// page blank and its number open). Changes to a task shown are saved when a planner page is
// chosen; a change the rules refuse keeps the page.
TEST_P(MantenimentContactes, AfterASavedTaskAndAPlannerPageEnterOnABlankNumberBeginsTheNextTask)
{
    TKDCRMF* f = Obre();
    auto pestanya = [f](QWidget* w) {
        QTabBar* barra = f->PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(f->PageControl->indexOf(w)).center());
        Processa();
    };
    QWidget* diaria = f->findChild<QWidget*>(QStringLiteral("ListaDiaria"));
    auto escriu = [this](const char* nom, const char* text) {
        Camp(nom)->setFocus(Qt::TabFocusReason);
        Camp(nom)->setText(U(text));
    };
    pestanya(f->Mant);
    Nova();
    ASSERT_EQ(f->Estat(), etAlta);
    Tria(2, IndexDestinatariCLI);
    f->Descrip->setText(U("VISITA CLIENTE"));
    for (const auto& [nom, text] : {std::pair{"FECHA_I", "16/03/26"}, {"HORA_I", "1000"}, {"FECHA_F", "16/03/26"},
                                    {"HORA_F", "1130"}})
        escriu(nom, text);
    f->BotoFINClick();
    f->BotoINTClick();
    Processa();
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Compta("X_ASUNTO='VISITA CLIENTE'"), 1);
    pestanya(diaria);
    EXPECT_EQ(f->Estat(), etBuit);
    pestanya(f->Mant);
    EXPECT_TRUE(f->Codi->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->Codi);
    f->Codi->clear();
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Estat(), etAlta);
    // A call typed by the customer's number, with the keys: Tab from the kind chooses the
    // customer, leaving the number names the subject after him.
    f->ComboTarea->setFocus(Qt::MouseFocusReason);
    f->ComboTarea->setCurrentIndex(3);
    QTest::keyClick(f->ComboTarea, Qt::Key_Tab);
    Processa();
    EXPECT_EQ(f->ComboDestinatario->currentIndex(), IndexDestinatariCLI);
    Enfoca(Camp("NUM_CLI"));
    QTest::keyClicks(Camp("NUM_CLI"), QStringLiteral("12"));
    QTest::keyClick(Camp("NUM_CLI"), Qt::Key_Tab);
    Processa();
    EXPECT_EQ(f->Descrip->text().trimmed(), U("Llamar a BAR PLAZA"));
    pestanya(diaria);
    EXPECT_EQ(Compta("1=1"), 5);

    // A task shown and changed: saved on the way to the planner page.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("3"), fJo));
    f->Descrip->setFocus(Qt::TabFocusReason);
    Processa();
    ASSERT_EQ(f->Estat(), etModificant);
    f->Descrip->setText(U("LLAMADA CAMBIADA"));
    pestanya(diaria);
    EXPECT_EQ(f->PageControl->currentWidget(), diaria);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Valor(U("SELECT X_ASUNTO FROM KDCRM WHERE X_NUMERO=3")).toString().trimmed(), U("LLAMADA CAMBIADA"));
    Empresa().Commit();
    // An end before the start is refused: the page and the typed values stay, nothing is saved.
    ASSERT_TRUE(f->Manteniment_MostraPestanya(U("3"), fJo));
    f->Descrip->setFocus(Qt::TabFocusReason);
    Processa();
    f->Descrip->setText(U("NO SE GRABA"));
    escriu("HORA_F", "0800");
    {
        RespostesMissatges respostes({U("Aceptar")});
        pestanya(diaria);
        EXPECT_EQ(respostes.Textos, QStringList{U("El final de la tarea debe ser posterior a su inicio.")});
    }
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Descrip->text().trimmed(), U("NO SE GRABA"));
    EXPECT_EQ(Valor(U("SELECT X_ASUNTO FROM KDCRM WHERE X_NUMERO=3")).toString().trimmed(), U("LLAMADA CAMBIADA"));
    Empresa().Commit();
}

TEST_P(MantenimentContactes, TheWorkingDateSetInItsDialogReloadsThePendingList)
{
    TKDCRMF* f = Obre();
    Pagina("ListaDiaria");
    tKDLlistaEsperaCRM* pendents = f->Pagines->Pendientes;
    EXPECT_GE(pendents->FilaDe(U("2")), 0);
    EXPECT_EQ(pendents->FilaDe(U("3")), -1);
    EXPECT_TRUE(f->Pagines->PanelPendientesTitulo->text().endsWith(U("10/03/26")));

    // The user changes the working date in its dialog, as from the menu.
    TZ72CanviDataF* dialeg = CreaFinestra<TZ72CanviDataF>(1019, tZ72Opcions());
    dialeg->show();
    dialeg->SetData(QDateTime(D(2026, 3, 20), QTime(0, 0)));
    dialeg->BotoINTClick();
    delete dialeg;
    Processa();
    EXPECT_GE(pendents->FilaDe(U("2")), 0);
    EXPECT_GE(pendents->FilaDe(U("3")), 0);
    EXPECT_GE(pendents->FilaDe(U("1")), 0);
    EXPECT_TRUE(f->Pagines->PanelPendientesTitulo->text().endsWith(U("20/03/26")));

    // With the window gone the dialog still sets the date.
    delete fFinestra.data();
    TZ72CanviDataF* altre = CreaFinestra<TZ72CanviDataF>(1019, tZ72Opcions());
    altre->show();
    altre->SetData(QDateTime(D(2026, 3, 1), QTime(0, 0)));
    altre->BotoINTClick();
    delete altre;
    EXPECT_EQ(context.DataUsuari().date(), D(2026, 3, 1));
}

TEST_P(MantenimentContactes, WithoutAccessToTheWindowItClosesWithItsMessage)
{
    const struct {
        tZ72Acces dret;
        bool oberta;
    } casos[] = {{AcNingun, false}, {AcTotal, true}};
    QStringList avisos;
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    for (const auto& c : casos) {
        SetConsultaNivellAcces([&c](int op) { return op == DretFinestraContactesCRM ? c.dret : AcTotal; });
        avisos.clear();
        QPointer<TKDCRMF> f = Obre();
        if (c.oberta) {
            EXPECT_TRUE(avisos.isEmpty());
            ASSERT_TRUE(f);
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->IDTimer->isActive());
            continue;
        }
        EXPECT_EQ(avisos, QStringList{U("No tiene acceso a esta operación.")});
        EXPECT_TRUE(testsupport::Espera([&] { return f.isNull() || !f->isVisible(); }, 5000))
            << "the window the user may not use stays open";
    }
    SetInformationHandler(nullptr);
}

TEST_P(MantenimentContactes, PlannerColumnsAreLighterWhereTheUserMayNotChangeTheTasks)
{
    // Lighter: red and blue of the display's outside colour up 10, green up 12.
    const TColor normal = tZ72DBPlanner::ColorNoActiu;
    const TColor clar = 0xE0F0F4;
    const struct {
        tZ72Acces agenda;
        tZ72Acces altres;
        TColor propia;
        TColor altre;
    } casos[] = {
        {AcTotal, AcTotal, normal, normal},
        {AcTotal, AcLectura, normal, clar},
        {AcTotal, AcNomesAlta, normal, clar},  // adding to another user's agenda changes none of it
        {AcLectura, AcTotal, clar, clar},
    };
    for (const auto& c : casos) {
        SetConsultaNivellAcces([&c](int op) {
            return op == OperacioContactesCRM ? c.agenda : op == DretTasquesAltresUsuarisCRM ? c.altres : AcTotal;
        });
        TKDCRMF* f = Obre();
        Pagina("ListaDiaria");
        EXPECT_EQ(f->Pagines->PlannerDia->ColorNoActiuPosicio(0), c.propia) << int(c.agenda) << int(c.altres);
        Pagina("OtrosUsuarios");
        tZ72DBPlanner* pl = f->Pagines->PlannerAltresUsuaris;
        ASSERT_EQ(pl->Posicions(), 2);
        const int jo = pl->DBPlanner_UsuariActiu(0) == fJo ? 0 : 1;
        EXPECT_EQ(pl->ColorNoActiuPosicio(jo), c.propia) << int(c.agenda) << int(c.altres);
        EXPECT_EQ(pl->ColorNoActiuPosicio(1 - jo), c.altre) << int(c.agenda) << int(c.altres);
        EXPECT_EQ(pl->ColorActiuPosicio(1 - jo), c.altre == normal ? tZ72DBPlanner::ColorActiu : TColor(0xEAFAFE));
        // As painted: a slot of the night, outside any working hours.
        const QImage imatge = pl->grab().toImage();
        const QPoint punt = pl->Punt(1 - jo, QTime(3, 0)) + QPoint(6, 3);
        EXPECT_EQ(QColor(imatge.pixel(punt)), ColorCRM(c.altre)) << int(c.agenda) << int(c.altres);
        // The week's days are the user's own.
        Pagina("ListaSemanal");
        EXPECT_EQ(f->Pagines->PlannerSetmana->ColorNoActiuPosicio(2), c.propia);
    }
}

EMPRESA_PROVA_MOTORS(MantenimentContactes);

}  // namespace
