// The agenda's windows on a company of each engine: the contact detail frame for each kind of
// task, the task window numbering a new task, reaching another user's task by its number only
// with its right and changing it only with full right, and the repeat process's refusals.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.Contactes.KDCRRAF.h"
#include "KD.Operacions.Contactes.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QTest>

using empresaprova::EmpresaProva;


namespace {

// The tasks are arranged around user X, who owns 1, 2, 3 and 130, while 120 belongs to Y and lies
// between them. Browsing, numbering and access rights are all checked against this layout.
class FinestresContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // Nothing is inserted when the base skipped the test or failed, since the company may not
        // be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_INT=3");
        context.RefrescaValorsTaulaINI();
        context.EstableixEmpresaActual("2026", "0001");
        // Inserted before the tasks because task 1 is addressed to this pre-customer.
        Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (12, 'Futuro Cliente SL')");
        // Memos are stored as the program stores them: ISO-8859-1 bytes.
        Tasca(1, "X", "V", "L", "12", "VISITA COMERCIAL", "Llevar catálogo");
        Tasca(2, "X", "A", "C", "", "VACACIONES", "Semana fuera");
        Tasca(3, "X", "O", "C", "", "CARTA", "");
        Tasca(120, "Y", "T", "", "", "LLAMADA DE OTRO", "Privado");
        Tasca(130, "X", "T", "", "", "MIA", "");
    }
    void TearDown() override
    {
        // The access query outlives the test, and one test installs a lambda that refers to a
        // local variable. Full access is restored here, even after a failed assertion, so that
        // nothing calls it later.
        SetConsultaNivellAcces([](int) { return AcTotal; });
        EmpresaProva::TearDown();
    }
    // Inserts a pending task for 16 March 2026 from 09:00 to 10:00. An empty pcl is stored as
    // NULL, not as pre-customer 0.
    void Tasca(int n, const char* usuari, const char* tarea, const char* tipus, const char* pcl, const char* assumpte,
               const char* detall)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_TIP_DEST, X_NUM_PCL, X_ASUNTO, X_DETALLE, X_STATUS, "
                "X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F) VALUES (:n, :u, :t, :d, :p, :a, :det, 'P', :f, '0900', :f, '1000')",
                {{"n", n}, {"u", U(usuari)}, {"t", U(tarea)}, {"d", U(tipus)},
                 {"p", QString::fromUtf8(pcl).isEmpty() ? QVariant() : QVariant(QString::fromUtf8(pcl).toInt())},
                 {"a", U(assumpte)}, {"det", U(detall).toLatin1()}, {"f", QDate(2026, 3, 16)}});
    }
    // Returns a window without a parent, so the caller must take ownership; the tests put it in a
    // unique_ptr at once.
    TKDCRMF* Obre()
    {
        // On the maintenance page, as the go-to of other windows opens it.
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(U("ActivarPestanayaManteniment"), U("S"));
        auto* f = new TKDCRMF(nullptr, OperacioContactesCRM, opcions);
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
    // An empty number makes the window create a new task; any other tries to show that one.
    void Entra(TKDCRMF* f, const QString& numero)
    {
        f->Codi->setFocus();
        f->Codi->setText(numero);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }
};

TEST_P(FinestresContactes, DetailFrameShowsEachKindOfTask)
{
    TKDCRMFR frame;
    frame.resize(600, 320);
    frame.show();
    dal::Connection* c = &Empresa();

    // The subject is handed over by the caller, but the memo is read from the task's row, as
    // "Llevar catálogo" is not among the arguments.
    frame.MostraContacte(c, U("1"), U("V"), U("L"), U("12"), U("VISITA COMERCIAL"), false);
    EXPECT_EQ(frame.Detalle_TipoDestinatarioEdit->property("Tag").toInt(), 37033);
    EXPECT_FALSE(frame.Detalle_TipoDestinatarioEdit->text().isEmpty());
    EXPECT_EQ(frame.Detalle_NumeroDestinatario->TexteDescripcio(), U("Futuro Cliente SL"));
    EXPECT_EQ(frame.Detalle_Asunto->text(), U("VISITA COMERCIAL"));
    EXPECT_EQ(frame.Detalle_Detalle->toPlainText(), U("Llevar catálogo"));
    EXPECT_TRUE(frame.Detalle_Asunto->isVisible());
    EXPECT_FALSE(frame.Detalle_Asunto->isEnabled());
    // The memo follows the frame's size: 600 - 140 gives a width of 460 and 320 - 134 a height of
    // 186.
    EXPECT_EQ(frame.Detalle_Detalle->geometry(), QRect(121, 120, 600 - 140, 320 - 134));

    // An absence has no addressee, whatever the row says.
    frame.MostraContacte(c, U("2"), U("A"), U("C"), U("7"), U("VACACIONES"), false);
    EXPECT_EQ(frame.Detalle_TipoDestinatarioEdit->property("Tag").toInt(), 0);
    EXPECT_TRUE(frame.Detalle_NumeroDestinatario->Text().trimmed().isEmpty());
    EXPECT_EQ(frame.Detalle_Detalle->toPlainText(), U("Semana fuera"));

    // Correspondence: the sending's panel in place of subject and memo.
    frame.MostraContacte(c, U("3"), U("O"), U("C"), QString(), U("CARTA"), false);
    EXPECT_TRUE(frame.Detalle_PanelDetalleCorrespondencia->isVisible());
    EXPECT_FALSE(frame.Detalle_PanelDetalle->isVisible());
    ASSERT_TRUE(frame.FrameCorrespondencia);
    EXPECT_EQ(frame.FrameCorrespondencia->objectName(), U("DetallFrameCorrespondencia"));

    // The detail alone, 13 pixels in.
    frame.Mostra(c, U("1"), U("V"), U("L"), U("12"), U("VISITA COMERCIAL"));
    EXPECT_TRUE(frame.Detalle_PanelDetalle->isVisible());
    EXPECT_FALSE(frame.Detalle_Asunto->isVisible());
    EXPECT_FALSE(frame.Detalle_Marc->isVisible());
    EXPECT_EQ(frame.Detalle_Detalle->geometry().topLeft(), QPoint(13, 13));
    EXPECT_EQ(frame.Detalle_Detalle->toPlainText(), U("Llevar catálogo"));

    // A task deleted elsewhere, or no number: empty.
    frame.MostraContacte(c, U("404"), U("V"), U("L"), U("12"), U("X"), false);
    EXPECT_TRUE(frame.Detalle_Asunto->text().isEmpty());
    EXPECT_TRUE(frame.Detalle_Detalle->toPlainText().isEmpty());
    EXPECT_EQ(frame.Detalle_TipoDestinatarioEdit->property("Tag").toInt(), 0);
}

TEST_P(FinestresContactes, NewTaskTakesTheNextNumberAndBumpsTheCounter)
{
    std::unique_ptr<TKDCRMF> f(Obre());
    Entra(f.get(), QString());
    // The highest task is 130, so the new one is 131.
    EXPECT_EQ(f->Codi->text().trimmed(), U("131"));
    EXPECT_EQ(Valor("SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=131").toString().trimmed(), U("X"));
    EXPECT_EQ(Valor("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=131").toString(), U("P"));
    // The counter is read as text and was not set before, so the first new task leaves it at 1.
    EXPECT_EQ(LlegeixContadorCRM(context, U("X")), U("1"));
    f->close();
}

TEST_P(FinestresContactes, AnotherUsersTaskIsShownOnlyWithItsRight)
{
    // No right hides the task, read access shows it without letting it be changed, and full access
    // allows both.
    struct { tZ72Acces dret; bool mostra; bool modifica; } casos[] = {
        {AcNingun, false, false}, {AcLectura, true, false}, {AcTotal, true, true}};
    for (const auto& c : casos) {
        // Only the right over other users' tasks varies; the rest stay at full access so that
        // nothing else can cause a refusal. The lambda holds c by reference and is replaced before
        // c goes away.
        SetConsultaNivellAcces([&c](int op) { return op == DretTasquesAltresUsuarisCRM ? c.dret : AcTotal; });
        std::unique_ptr<TKDCRMF> f(Obre());
        RespostesMissatges respostes({}, U("Aceptar"));
        Entra(f.get(), U("120"));
        // Both the state and the subject are checked, so a window showing some other task does not
        // count as showing this one.
        const bool mostrada = f->Estat() == etMostra && f->Descrip->text().trimmed() == U("LLAMADA DE OTRO");
        EXPECT_EQ(mostrada, c.mostra) << int(c.dret);
        if (mostrada) {
            EXPECT_EQ(f->Dades()->PotModificarActual(), c.modifica) << int(c.dret);
            // The next task is again one of the user's own.
            f->BotoSeguentClick();
            Processa();
            EXPECT_EQ(f->Codi->text().trimmed(), U("130")) << int(c.dret);
        }
        // Nothing of the other user's task was written.
        EXPECT_EQ(Valor("SELECT X_ASUNTO FROM KDCRM WHERE X_NUMERO=120").toString().trimmed(), U("LLAMADA DE OTRO"));
        EXPECT_EQ(Valor("SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=120").toString().trimmed(), U("Y"));
        f->close();
    }
    // Browsing from the first task sees only the user's own.
    SetConsultaNivellAcces([](int) { return AcTotal; });
    std::unique_ptr<TKDCRMF> f(Obre());
    f->BotoINIClick();
    Processa();
    QStringList vistes;
    // Six steps for four tasks, so the browsing goes beyond the last one; the repeats at the end
    // are then removed, and 120 must not appear even with full access.
    for (int i = 0; i < 6; ++i) {
        vistes << f->Codi->text().trimmed();
        f->BotoSeguentClick();
        Processa();
    }
    vistes.removeDuplicates();
    EXPECT_EQ(vistes, (QStringList{U("1"), U("2"), U("3"), U("130")}));
    f->close();
}

TEST_P(FinestresContactes, RepeatProcessRefusesAnEndOutOfRangeAndATaskWithoutStart)
{
    // Leaves task 2 without dates, for the case the process must refuse because it has no start to
    // count from.
    Executa("UPDATE KDCRM SET X_FECHA_I=NULL, X_FECHA_F=NULL WHERE X_NUMERO=2");
    TKDCRRAF proces;
    tZ72Opcions constants;
    constants.fPosaValorOpcio(U("NumeroContactoCRM"), U("1"));
    constants.fPosaValorOpcio(U("Asunto"), U("VISITA COMERCIAL"));
    constants.fPosaValorOpcio(U("Fecha"), U("16/03/26"));
    const tZ72LisrDefArrayObjecteFormulari preguntes = proces.DefineixPreguntes(&context, constants);
    ASSERT_EQ(preguntes.size(), 5);
    EXPECT_EQ(preguntes[3].Name, U("Fecha_Final"));
    // The proposed end is one week after the task's date: 16 + 7 = 23 March.
    EXPECT_EQ(preguntes[3].ValorPredefinit.toString(), U("23/03/26"));
    // Changing the interval recomputes the end date. The first choice gives the next day,
    // 17/03/26, and the last a full year, 16/03/27.
    EXPECT_TRUE(preguntes[2].FormulaCanvi.startsWith(U("Fecha_Final=IIF(Intervalo.ItemIndex=0, '17/03/26'")));
    EXPECT_TRUE(preguntes[2].FormulaCanvi.endsWith(U("'16/03/27')))))")));
    EXPECT_EQ(preguntes[4].ValorPredefinit.toString(), U("1"));

    // Interval 1 is weekly. From 16/03/26 to 06/04/26 it makes copies on 23/03, 30/03 and 06/04,
    // three with the end date included. The end in 2032 is refused with the focus on its field,
    // and task 2 without moving the focus to any.
    struct { const char* numero; const char* data; tZ72ResultatProces r; const char* focus; int copies; } casos[] = {
        {"1", "01/01/32", rp_ContinuaPreguntes, "Fecha_Final", 0},
        {"2", "01/06/26", rp_ContinuaPreguntes, "", 0},
        {"1", "06/04/26", rp_Ok, "", 3},
    };
    for (const auto& c : casos) {
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(U("NumeroContactoCRM"), U(c.numero));
        p.Opcions.fPosaValorOpcio(U("Intervalo"), U("1"));
        p.Opcions.fPosaValorOpcio(U("Fecha_Final"), U(c.data));
        // Copies from one case remain for the next, so the difference is compared and not the
        // total.
        const int abans = Valor("SELECT COUNT(*) FROM KDCRM").toInt();
        proces.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, c.r) << c.data;
        EXPECT_EQ(p.ControlAEnfocar, U(c.focus)) << c.data;
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCRM").toInt() - abans, c.copies) << c.data;
    }
}

// Runs every test of the fixture once for each engine the macro supplies.
EMPRESA_PROVA_MOTORS(FinestresContactes);

}  // namespace
