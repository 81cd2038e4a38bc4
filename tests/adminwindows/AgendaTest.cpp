// The company notepad window on every engine: the text is written only when the user says so,
// closing without changes never asks, and a user without full access only reads. Also takes
// the pictures of the three users windows for a look.
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.Agenda_B.h"
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.MantenimentUsuaris.h"
#include "Z72.Controls.Edit.h"

#include <QApplication>
#include <QTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

using Dialegs = RespostesMissatges;

// Every test starts with "Primera nota" stored and full access granted. The access hook reads
// fAcces whenever it is asked, so a test that wants less access sets it before calling Obre. What
// the window shows is read from the window itself, and what is stored through Desada, which lets a
// test tell an edit from a save.
class Agenda : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetConsultaNivellAcces([this](int) { return fAcces; });
        TZ72Agenda_B(nullptr).GravaDades(QStringLiteral("Primera nota"));
    }
    void TearDown() override
    {
        // The pointer becomes null once a test has deleted the window itself, and deleting null
        // does nothing. The window goes first, while the hook and the company it was opened on are
        // still there.
        delete finestra.data();
        // The hook captures this fixture, so it must not stay installed after the fixture is gone.
        SetConsultaNivellAcces(nullptr);
        EmpresaProva::TearDown();
    }
    // Pending events are handled before returning, so the window is ready to use. Only the last
    // window is remembered for TearDown: a test that opens several must delete each one itself.
    TZ72AgendaF* Obre()
    {
        auto* f = new TZ72AgendaF(nullptr, OperacioAgenda, tZ72Opcions());
        f->ExecutaFormCreate();
        f->show();
        QCoreApplication::processEvents();
        finestra = f;
        return f;
    }
    // Uses a fresh back end each time, so the answer comes from the stored note and not from an
    // open window.
    QString Desada() { return TZ72Agenda_B(nullptr).CarregaDades(); }

    tZ72Acces fAcces = AcTotal;
    QPointer<TZ72AgendaF> finestra;
};

}  // namespace

TEST_P(Agenda, TancarSenseCanvisNoPreguntaNiGrava)
{
    TZ72AgendaF* f = Obre();
    EXPECT_EQ(f->MemoAgenda->toPlainText(), QStringLiteral("Primera nota"));
    EXPECT_FALSE(f->MemoAgenda->isReadOnly());
    // Written behind the window's back: a close without changes must not overwrite it.
    TZ72Agenda_B(nullptr).GravaDades(QStringLiteral("D'un altre"));
    Dialegs d;
    f->BotoESCClick();
    // Runs whatever the click left queued, so that a late question or write would still be caught
    // by the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.Textos.isEmpty());
    EXPECT_EQ(Desada(), QStringLiteral("D'un altre"));
}

TEST_P(Agenda, SortirDespresDUnCanviPreguntaSempre)
{
    struct Cas {
        const char* resposta;
        bool tancada;
        const char* desada;
    };
    // "No" closes and drops the change, "Cancelar" keeps the window open with nothing written, and
    // "Si" saves and closes. Each answer must follow exactly one question.
    const Cas casos[] = {{"No", true, "Primera nota"}, {"Cancelar", false, "Primera nota"}, {"Si", true, "Canviada"}};
    for (const Cas& c : casos) {
        TZ72AgendaF* f = Obre();
        f->MemoAgenda->setPlainText(QStringLiteral("Canviada"));
        Dialegs d({QString::fromLatin1(c.resposta)});
        f->BotoESCClick();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Textos.size(), 1) << c.resposta;
        EXPECT_EQ(f->isVisible(), !c.tancada) << c.resposta;
        EXPECT_EQ(Desada(), QString::fromLatin1(c.desada)) << c.resposta;
        if (!c.tancada) {
            // Kept open: the change is still there and confirming saves it without a question.
            Dialegs cap;
            f->BotoINTClick();
            QCoreApplication::processEvents();
            EXPECT_TRUE(cap.Textos.isEmpty());
            EXPECT_EQ(Desada(), QStringLiteral("Canviada"));
            // SetUp runs once per test, not per case, so the note is put back for the next case to
            // start from.
            TZ72Agenda_B(nullptr).GravaDades(QStringLiteral("Primera nota"));
        } else if (QString::fromLatin1(c.desada) != QLatin1String("Primera nota")) {
            TZ72Agenda_B(nullptr).GravaDades(QStringLiteral("Primera nota"));
        }
        // A closed window is only hidden and still exists. Deleting it also clears finestra, so
        // TearDown does not delete it again.
        delete f;
    }
}

TEST_P(Agenda, SenseAccesTotalNomesEsLlegeix)
{
    fAcces = AcLectura;
    TZ72AgendaF* f = Obre();
    EXPECT_EQ(f->MemoAgenda->toPlainText(), QStringLiteral("Primera nota"));
    EXPECT_TRUE(f->MemoAgenda->isReadOnly());
}

TEST_P(Agenda, UnPuntNoEsMostraEnObrirPeroEsPotObrirDesDelMenu)
{
    TZ72Agenda_B(nullptr).GravaDades(QStringLiteral("."));
    // The dot only keeps the note from showing by itself when a company opens; a window opened on
    // request shows it like any other text.
    EXPECT_FALSE(CalMostrarAgendaEnObrirEmpresa(context.ValorINI(QStringLiteral("I_AGENDA")).toString()));
    TZ72AgendaF* f = Obre();
    EXPECT_EQ(f->MemoAgenda->toPlainText(), QStringLiteral("."));
}

// The end button moves from the text to the foot, and at the foot prints the text as it stands, through the
// notepad's report (filled by the report lists at start-up; without it, the window says so and prints nothing).
TEST_P(Agenda, AlPeuLaTeclaFinalImprimeixElText)
{
    TZ72AgendaF* f = Obre();
    // Qt gives keyboard focus only inside the active window, and the first click has to move from
    // the text to the foot.
    f->activateWindow();
    f->MemoAgenda->setPlainText(QStringLiteral("Una\n\nTres"));
    QStringList impresos;
    // The callback is static and so shared by all windows. It is saved here and restored at the
    // end, since the one installed below refers to a local list.
    const auto abans = TZ72AgendaF::OnImprimeixAgenda;
    TZ72AgendaF::OnImprimeixAgenda = [&impresos](const QString& t) { impresos << t; };
    f->BotoFINClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->AlPeu);
    EXPECT_TRUE(impresos.isEmpty());
    f->BotoFINClick();
    EXPECT_EQ(impresos, QStringList{QStringLiteral("Una\n\nTres")});
    // AlPeu is still set from the clicks above, so this third click tries to print and must raise
    // one message instead.
    TZ72AgendaF::OnImprimeixAgenda = nullptr;
    Dialegs d;
    f->BotoFINClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Textos.size(), 1);
    TZ72AgendaF::OnImprimeixAgenda = abans;
}

// Pictures of the three windows, for a look at their layout: one set, on one engine.
class AgendaIncrustat : public Agenda {};

// Expects nothing and only saves pictures, so a change in layout shows up by looking at them, not
// as a failure.
TEST_P(AgendaIncrustat, CapturesDeLesFinestres)
{
    context.SetEsSupervisorReal(true);
    {
        TZ72AgendaF* f = Obre();
        f->MemoAgenda->setPlainText(QStringLiteral("Llamar al gestor el lunes.\nPedir 12 cajas de vino.\n."));
        f->grab().save(QStringLiteral("/tmp/usuaris-agenda.png"));
        f->MemoAgenda->setPlainText(QStringLiteral("Primera nota"));
    }
    dal::Connection& comu = context.ConnexioComu();
    comu.ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = 'QUCAP'"));
    // The leading 03 in U_ICONOS is the chosen key, F7 (3 + 4); the pairs after it are icons 01 to
    // 08.
    comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_IDIOMA, U_CAM_FECHA, U_ICONOS, U_E_MAIL, "
                                "U_SMTP_S, U_SMTP_U, U_I_MEMBR, U_I_PAUTA, U_I_COLOR, U_I_IDIOMA) VALUES ('QUCAP', "
                                "'CAMARERO 1', 1, 'S', '030102030405060708', 'cam1@bar.es', 'smtp.bar.es', 'cam1', "
                                "'S', 'N', 'S', 1)"));
    comu.Commit();
    auto obre = [](auto* f) {
        f->ExecutaFormCreate();
        f->resize(1024, 740);
        f->show();
        // sendEvent handles the message before it returns and does not take ownership, so the
        // event can live on the stack and the code is typed only after the message has been dealt
        // with.
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        f->Codi->setText(QStringLiteral("QUCAP"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        // Handling one event may queue others, so a few rounds are run before the picture is
        // taken.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto* usuaris = new TZ72MantUsuariMFF(nullptr, 1503, tZ72Opcions());
    obre(usuaris);
    usuaris->grab().save(QStringLiteral("/tmp/usuaris-usuaris.png"));
    delete usuaris;
    auto* terminals = new TZ72MantTerminalMFF(nullptr, 1021, tZ72Opcions());
    obre(terminals);
    terminals->grab().save(QStringLiteral("/tmp/usuaris-terminal.png"));
    terminals->PageControl->setCurrentWidget(terminals->TabImpresion);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    terminals->grab().save(QStringLiteral("/tmp/usuaris-terminal-impressio.png"));
    delete terminals;
    comu.ExecSQL(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = 'QUCAP'"));
    comu.Commit();
}

EMPRESA_PROVA_MOTORS(Agenda);
// TEST_P bodies run only for the classes and parameters instantiated here. AgendaIncrustat shares
// the fixture of Agenda but not its tests, so those are not repeated.
EMPRESA_PROVA_NOMES(AgendaIncrustat, empresaprova::Motor::FirebirdIncrustat);
