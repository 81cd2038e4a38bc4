// The agenda's configuration dialog (users shown, their order, kinds hidden, the empty list
// refused) and the contacts window's wait lists beside the calendar on a company of each engine:
// which tasks they show, a status change and a delete that the engine refuses leave the entry
// and say so, and the configuration button of the other-users page stores the choice.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.ConfiguracioContactes.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }


QStringList Columna(QTableWidget* g)
{
    QStringList r;
    for (int f = 0; f < g->rowCount(); ++f)
        r << g->item(f, 0)->text();
    return r;
}

class DialegConfiguracio : public EmpresaProva {
protected:
    void TearDown() override
    {
        delete fDialeg.data();
        EmpresaProva::TearDown();
    }
    TKDCRCFF* Obre(const QStringList& actius, const char* filtre = "")
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("LlistaTotsUsuarisL"), QStringList{U("A"), U("B"), U("C"), U("D")});
        o.fPosaValorOpcio(U("LlistaTotsUsuarisNom"), QStringList{U("Ana"), U(""), U("Carla"), U("Dani")});
        o.fPosaValorOpcio(U("LlistaActiusUsuarisL"), actius);
        o.fPosaValorOpcio(U("FiltreTasques"), U(filtre));
        fDialeg = CreaFinestra<TKDCRCFF>(OperacioContactesCRM, o);
        fDialeg->show();
        Processa();
        return fDialeg.data();
    }
    QCheckBox* Caixa(const char* nom) { return fDialeg->findChild<QCheckBox*>(U(nom)); }
    QPointer<TKDCRCFF> fDialeg;
};

TEST_P(DialegConfiguracio, UsersAreMovedOrderedAndTheEmptyListIsRefused)
{
    TKDCRCFF* d = Obre({U("B"), U("D")});
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("B"), U("D"), U("")}));
    EXPECT_EQ(d->Posicio(), TKDCRCFF::poCRCFBotons);
    // An already visible user is not added again; a new one goes before the placeholder.
    d->Disponibles->clearSelection();
    d->Disponibles->selectRow(1);
    d->AfegeixUsuarisSeleccionats(-1);
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("B"), U("D"), U("")}));
    d->Disponibles->clearSelection();
    d->Disponibles->selectRow(0);
    d->AfegeixUsuarisSeleccionats(99);
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("B"), U("D"), U("A"), U("")}));
    // Reordering: above the first row, and on the placeholder (last).
    d->MouUsuariPresentat(2, 0);
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("A"), U("B"), U("D"), U("")}));
    d->MouUsuariPresentat(0, 3);
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("B"), U("D"), U("A"), U("")}));
    // Every user, in the available order, whatever was shown; a blank name becomes the code.
    d->Boto2LinAClick();
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("A"), U("B"), U("C"), U("D"), U("")}));
    EXPECT_EQ(d->Presentados->item(1, 1)->text(), U("B"));
    EXPECT_EQ(d->Posicio(), TKDCRCFF::poCRCFBotons);

    // Only the placeholder left: accepting is refused with its message and the dialog stays.
    d->Presentados->setFocus();
    d->CanviaPosicioCRCF(TKDCRCFF::poCRCFGridPresentats);
    d->Presentados->selectAll();
    d->BotoSUPClick();
    EXPECT_EQ(d->Presentados->rowCount(), 1);
    {
        RespostesMissatges respostes({U("Aceptar")});
        d->BotoINTClick();
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("Debe haber al menos un usuario visible.")});
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->result(), 0);

    // Insert: an empty row waits for the available user picked, then OK writes the codes.
    d->BotoINSClick();
    EXPECT_TRUE(d->EstaEnInsercio());
    EXPECT_EQ(d->Posicio(), TKDCRCFF::poCRCFGridDisponibles);
    d->Disponibles->clearSelection();
    d->Disponibles->selectRow(3);
    d->BotoMouDretaClick();
    EXPECT_FALSE(d->EstaEnInsercio());
    EXPECT_EQ(Columna(d->Presentados), (QStringList{U("D"), U("")}));
    d->BotoINTClick();
    EXPECT_EQ(d->result(), int(mrOk));
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio(U("FiltreAltresUsuaris")).toString(), U("D|"));
}

TEST_P(DialegConfiguracio, KindBoxesToggleTheirLettersAndBlankDefinableKindsAreHidden)
{
    Executa("UPDATE KDINI SET I_CRM_TA1='Reunión', I_CRM_TA2='  ', I_CRM_TA3='Demo'");
    context.RefrescaValorsTaulaINI();
    TKDCRCFF* d = Obre({U("A")}, "A");
    EXPECT_FALSE(Caixa("CBAusencia")->isChecked());
    EXPECT_TRUE(Caixa("CBCorreu")->isChecked());
    QTest::mouseClick(Caixa("CBCorreu"), Qt::LeftButton, {}, QPoint(4, Caixa("CBCorreu")->height() / 2));
    QTest::mouseClick(Caixa("CBVisita"), Qt::LeftButton, {}, QPoint(4, Caixa("CBVisita")->height() / 2));
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio(U("FiltreTasques")).toString(), U("ACV"));
    QTest::mouseClick(Caixa("CBCorreu"), Qt::LeftButton, {}, QPoint(4, Caixa("CBCorreu")->height() / 2));
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio(U("FiltreTasques")).toString(), U("AV"));
    // The blank second kind is hidden and the third takes its place.
    EXPECT_EQ(Caixa("CBDefinible1")->text(), U("Reunión"));
    EXPECT_FALSE(Caixa("CBDefinible2")->isVisibleTo(d));
    EXPECT_TRUE(Caixa("CBDefinible3")->isVisibleTo(d));
    const QRect r1 = Caixa("CBDefinible1")->geometry();
    const QRect r3 = Caixa("CBDefinible3")->geometry();
    // Definable 1 is the seventh box shown, definable 3 the eighth: next to each other.
    EXPECT_EQ(r3.top(), r1.top());
    EXPECT_EQ(r3.left() - r1.left(), 140);
    // Keys: Enter in the visible list goes to the accept button.
    d->Presentados->setFocus();
    Processa();
    EXPECT_EQ(d->Posicio(), TKDCRCFF::poCRCFGridPresentats);
    int tecla = Qt::Key_Return;
    d->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(d->Posicio(), TKDCRCFF::poCRCFBotons);
}

EMPRESA_PROVA_NOMES(DialegConfiguracio, empresaprova::Motor::FirebirdIncrustat);

class LlistesFinestra : public EmpresaProva {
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
        Tasca(1, "V", "SIN FECHA", QDate());
        Tasca(2, "T", "LLAMAR AYER", D(2019, 3, 9));
        Tasca(3, "V", "VISITA VIEJA", D(2019, 3, 1));
        Tasca(4, "V", "HOY", D(2019, 3, 10));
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
                 {"hi", dia.isValid() ? U("0900") : QString()}, {"hf", dia.isValid() ? U("1000") : QString()}});
    }
    TKDCRMF* Obre()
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
        return f;
    }
    void RefusaEscriptures()
    {
        if (EsMySQL()) {
            Executa(U("CREATE TRIGGER TR_PROVA_NO BEFORE UPDATE ON KDCRM FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'"));
            Executa(U("CREATE TRIGGER TR_PROVA_NO_B BEFORE DELETE ON KDCRM FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'"));
        } else {
            Executa(U("CREATE EXCEPTION E_PROVA_NO 'NO'"));
            Executa(U("CREATE TRIGGER TR_PROVA_NO FOR KDCRM BEFORE UPDATE OR DELETE AS BEGIN EXCEPTION E_PROVA_NO; END"));
        }
    }
    QString fJo;
    QPointer<TKDCRMF> fFinestra;
};

TEST_P(LlistesFinestra, WaitListsShowTheirTasksAndRefusedWritesKeepTheEntry)
{
    TKDCRMF* f = Obre();
    ASSERT_TRUE(f->Pagines);
    tKDLlistaEsperaCRM* sense = f->Pagines->SinAsignar;
    tKDLlistaEsperaCRM* pendents = f->Pagines->Pendientes;
    ASSERT_EQ(sense->count(), 1);
    EXPECT_EQ(sense->item(0)->text(), U("SIN FECHA"));
    ASSERT_EQ(pendents->count(), 2);
    EXPECT_EQ(pendents->item(0)->text(), U("01/03 09:00 VISITA VIEJA"));
    EXPECT_EQ(pendents->item(1)->text(), U("09/03 09:00 LLAMAR AYER"));
    EXPECT_TRUE(f->Pagines->PanelPendientesTitulo->text().endsWith(U("10/03/19")));

    // Refused by the engine: the message, the entry stays, the task too.
    RefusaEscriptures();
    pendents->setCurrentRow(1);
    {
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_FALSE(f->Pagines->PosaItemStatus(pendents, U("R")));
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList{U("No se ha podido grabar la tarea.")});
    }
    EXPECT_EQ(pendents->count(), 2);
    sense->setCurrentRow(0);
    pendents->clearSelection();
    Processa();
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    {
        RespostesMissatges respostes({U("Si"), U("Aceptar")});
        f->BotoSUPClick();
        Processa();
        EXPECT_EQ(respostes.Textos.value(1), U("No se ha podido borrar la tarea."));
    }
    EXPECT_EQ(sense->count(), 1);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=1")).toInt(), 1);
}

TEST_P(LlistesFinestra, StatusAndDeleteFromTheListsWriteAndLeave)
{
    TKDCRMF* f = Obre();
    tKDLlistaEsperaCRM* pendents = f->Pagines->Pendientes;
    ASSERT_EQ(pendents->count(), 2);
    pendents->setCurrentRow(1);
    EXPECT_TRUE(f->Pagines->PosaItemStatus(pendents, U("VP")));
    EXPECT_EQ(Valor(U("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=2")).toString().trimmed(), U("V"));
    ASSERT_EQ(pendents->count(), 2);
    EXPECT_TRUE(pendents->item(1)->text().startsWith(U("(!) ")));
    pendents->setCurrentRow(1);
    EXPECT_TRUE(f->Pagines->PosaItemStatus(pendents, U("R")));
    EXPECT_EQ(pendents->count(), 1);
    // A task filter hides its kind from both lists.
    f->Pagines->SetFiltreTasques(U("V"));
    Processa();
    EXPECT_EQ(f->Pagines->SinAsignar->count(), 0);
    EXPECT_EQ(pendents->count(), 0);
    f->Pagines->SetFiltreTasques(QString());
    Processa();
    // Delete from the unassigned list, answered Yes.
    f->Pagines->SinAsignar->setCurrentRow(0);
    {
        RespostesMissatges respostes({U("Si")});
        f->BotoSUPClick();
        Processa();
    }
    EXPECT_EQ(f->Pagines->SinAsignar->count(), 0);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=1")).toInt(), 0);
    // "N" with the unassigned list empty passes the focus to the confirm button; "A" goes to the
    // pending list's first entry and Enter opens it on the maintenance page.
    int tecla = Qt::Key_N;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    tecla = Qt::Key_A;
    f->FormKeyDown(tecla, Qt::NoModifier);
    Processa();
    EXPECT_EQ(pendents->Seleccionat(), 0);
    tecla = Qt::Key_Return;
    f->FormKeyDown(tecla, Qt::NoModifier);
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Codi->text().trimmed(), U("3"));
    // A double click opens the task too.
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("ListaDiaria")));
    Processa();
    ASSERT_EQ(pendents->count(), 1);
    emit pendents->itemDoubleClicked(pendents->item(0));
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Codi->text().trimmed(), U("3"));
}

// A drag over the day planner as its widget receives it (the toolkit routes drag events only
// during a real drag): whether it is taken, then the drop.
bool Arrossega(QWidget* desti, const QMimeData& dades, const QPoint& punt, bool deixa)
{
    QObject* o = desti;
    QDragMoveEvent mou(punt, Qt::CopyAction | Qt::MoveAction, &dades, Qt::LeftButton, Qt::NoModifier);
    mou.ignore();
    o->event(&mou);
    if (!mou.isAccepted() || !deixa)
        return mou.isAccepted();
    QDropEvent deixar(QPointF(punt), Qt::CopyAction | Qt::MoveAction, &dades, Qt::LeftButton, Qt::NoModifier);
    o->event(&deixar);
    Processa();
    return true;
}

TEST_P(LlistesFinestra, LegendKindsAndListEntriesDropOnTheDayPlanner)
{
    TKDCRMF* f = Obre();
    tKDPaginesAgenda* p = f->Pagines;
    p->FixaData(D(2019, 3, 12));
    Processa();
    tZ72DBPlanner* pl = p->PlannerDia;
    ASSERT_TRUE(p->TipusTarea->isVisible());
    auto llegenda = [](tCRMtareas t) {
        auto* m = new QMimeData;
        m->setData(QLatin1String(MimeTipusTascaCRM), QByteArray::number(int(t)));
        return std::unique_ptr<QMimeData>(m);
    };
    const QPoint onze = pl->Punt(0, QTime(11, 0)) + QPoint(0, 2);
    // A kind hidden by the filter is refused while dragging, the others taken; the header refuses all.
    p->SetFiltreTasques(U("V"));
    Processa();
    EXPECT_FALSE(p->TipusTarea->Entrada(ttarea_Visita)->isVisibleTo(p->TipusTarea));
    EXPECT_FALSE(Arrossega(pl, *llegenda(ttarea_Visita), onze, false));
    EXPECT_TRUE(Arrossega(pl, *llegenda(ttarea_Telefono), onze, false));
    EXPECT_FALSE(Arrossega(pl, *llegenda(ttarea_Telefono), QPoint(onze.x(), 3), false));
    p->SetFiltreTasques(QString());
    Processa();

    // The unassigned task dropped at 11:00 takes its date and one slot, and leaves the list.
    ASSERT_EQ(p->SinAsignar->count(), 1);
    QMimeData entrada;
    entrada.setData(QLatin1String(MimeLlistaCRM), QByteArray("S:1"));
    EXPECT_TRUE(Arrossega(pl, entrada, onze, true));
    EXPECT_EQ(Valor(U("SELECT X_FECHA_I FROM KDCRM WHERE X_NUMERO=1")).toDate(), D(2019, 3, 12));
    EXPECT_EQ(Valor(U("SELECT X_HORA_I FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed(), U("1100"));
    EXPECT_EQ(Valor(U("SELECT X_HORA_F FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed(), U("1130"));
    EXPECT_EQ(p->SinAsignar->count(), 0);

    // A mail kind begins a task on the maintenance page with its end left blank.
    EXPECT_TRUE(Arrossega(pl, *llegenda(ttarea_Correo), onze, true));
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->ComboTarea->currentIndex(), 4);
    EXPECT_EQ(f->findChild<tZ72Edit*>(U("FECHA_I"))->text(), U("12/03/19"));
    EXPECT_EQ(f->findChild<tZ72Edit*>(U("HORA_I"))->text().remove(u':'), U("1100"));
    EXPECT_TRUE(f->findChild<tZ72Edit*>(U("FECHA_F"))->text().remove(u'/').trimmed().isEmpty());
    EXPECT_EQ(f->Manteniment_BotoINTHadeTornarAPlanneralaPestanya, 1);
}

TEST_P(LlistesFinestra, TheConfigurationButtonStoresUsersAndHiddenKinds)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_SUPER) VALUES ('OTRO', 'Otro usuario', 'N')")));
    context.ConnexioComu().Commit();
    TKDCRMF* f = Obre();
    f->PageControl->setCurrentWidget(f->findChild<QWidget*>(U("OtrosUsuarios")));
    Processa();
    EXPECT_TRUE(f->BotoConfig->isVisible());
    EXPECT_TRUE(f->BotoConfig->isEnabled());
    // The user keeps only his own column and hides mail.
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<TKDCRCFF*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(Columna(d->Presentados).size(), 3);
        d->Presentados->clearSelection();
        const int fila = Columna(d->Presentados).indexOf(U("OTRO"));
        d->Presentados->selectRow(fila);
        d->CanviaPosicioCRCF(TKDCRCFF::poCRCFGridPresentats);
        d->BotoSUPClick();
        auto* correu = d->findChild<QCheckBox*>(U("CBCorreu"));
        correu->click();
        d->BotoINTClick();
    });
    f->BotoConfigClick();
    Processa();
    QStringList guardats;
    FiltreUsuarisCRM(context, fJo, guardats);
    EXPECT_EQ(guardats, QStringList{fJo});
    EXPECT_EQ(FiltreTasquesCRM(context, fJo), U("C"));
    EXPECT_EQ(f->Pagines->LlistaActiusUsuarisL, QStringList{fJo});
    EXPECT_EQ(f->Pagines->FiltreTasques(), U("C"));
    context.ConnexioComu().ExecSQL(U("DELETE FROM USUARIOS WHERE U_CODIGO='OTRO'"));
    context.ConnexioComu().Commit();
}

EMPRESA_PROVA_MOTORS(LlistesFinestra);

}  // namespace
