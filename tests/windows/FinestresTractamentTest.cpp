/*
 * Drives the run loop of tZ72TrarDef, first directly with ExecutaTractament and then inside its
 * window. ProcesProva records each call in Crides and hands it, with its number, to the Pas
 * function the test wrote, which can set Resultat and so decide whether the loop goes on, asks,
 * goes back to the questions or ends. A direct run gives 1 for done and 0 for staying on the
 * questions; the window gives 1 for confirmed and 2 for left or failed. Modal windows block the
 * caller, so the clicks are queued as timers before the call.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What one call of the process saw.
struct Crida {
    bool DinsOpEnPro = false;
    QString Confirmacio;
    QString PulsatA;
};

// A process whose steps the test writes as a function of the call number.
class ProcesProva : public tZ72TrarDef {
public:
    using tZ72TrarDef::tZ72TrarDef;
    // Static because the window tests pass only the class and never hold the object that runs.
    // SetUp has to reset all three, or a test would start with the steps and calls of the last
    // one.
    static inline tZ72LisrDefArrayObjecteFormulari Preguntes;
    static inline std::function<void(int, tZ72ParemetresProces&)> Pas;
    static inline QList<Crida> Crides;
    QString NomClasse() const override { return QStringLiteral("TPROCESPROVAF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override { return Preguntes; }
    void ExecutaProces(tZ72ParemetresProces& p) override
    {
        // Recorded before the base class and the step run, so it holds what this call was given,
        // not what it changes.
        Crides.append({fMostrantOpEnPro, p.Opcions.fBuscaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}")).toString(),
                       p.Opcions.fBuscaValorOpcio(QStringLiteral("{PulsadoBoto2LinAEnTratamiento}")).toString()});
        // The step comes after the base class, so the Resultat it sets is the one that stands.
        // Crides already holds this call, which makes the first number 1.
        tZ72TrarDef::ExecutaProces(p);
        if (Pas)
            Pas(int(Crides.size()), p);
    }
};

// The name is also the object name of the edit in the window and what ControlAEnfocar refers to.
tZ72DialegDefObjecteFormulari Edit(const QString& nom)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = nom;
    q.Longitud = 10;
    return q;
}

class Tractament : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcesProva::Preguntes = {Edit(QStringLiteral("Primero")), Edit(QStringLiteral("Ultimo"))};
        ProcesProva::Pas = nullptr;
        ProcesProva::Crides.clear();
        OnExecutaOperacioEnProces = nullptr;
    }
    void TearDown() override
    {
        ProcesProva::Pas = nullptr;
        OnExecutaOperacioEnProces = nullptr;
    }

    // Runs one confirmation of a definition that has no window.
    int Executa(ProcesProva& def) { return def.ExecutaTractament(); }

    // Presses a button of the message box that the process is about to show.
    static void PremMissatge(std::function<tZ72BotoLlarg*(TZ72DLGF*)> boto)
    {
        // Zero delay means the click waits for the event loop of the message box, so this has to
        // be called before the run that opens it. The button is chosen by a function because the
        // box does not exist yet.
        QTimer::singleShot(0, [boto] {
            auto* dlg = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            boto(dlg)->click();
        });
    }

    tZ72GLOBInstancia glob;
};

TEST_F(Tractament, AProcessThatDoesNotOverrideTheWorkClosesWithOk)
{
    tZ72TrarDef def;
    EXPECT_EQ(def.ExecutaTractament(), 1);
}

TEST_F(Tractament, ContinueRunsTheProcessAgainOutsideTheProgressWindow)
{
    ProcesProva def;
    ProcesProva::Pas = [](int n, tZ72ParemetresProces& p) { p.Resultat = n < 4 ? rp_Continua : rp_Ok; };
    EXPECT_EQ(Executa(def), 1);
    ASSERT_EQ(ProcesProva::Crides.size(), 4);
    for (const Crida& c : ProcesProva::Crides)
        EXPECT_FALSE(c.DinsOpEnPro);
}

TEST_F(Tractament, ContinueWithTheOptionRunsInsideTheProgressWindow)
{
    int finestres = 0;
    bool cancel = true;
    const auto perDefecte = OnExecutaOperacioEnProces;
    // Counts the progress windows and runs the real one.
    OnExecutaOperacioEnProces = [&](const QVariant& t, const QVariant& d, bool c, const std::function<void()>& proc) {
        ++finestres;
        cancel = c;
        OnExecutaOperacioEnProces = nullptr;
        const bool r = ExecutaOperacioEnProces(t, d, c, proc);
        OnExecutaOperacioEnProces = perDefecte;
        return r;
    };
    ProcesProva def;
    ProcesProva::Pas = [](int n, tZ72ParemetresProces& p) {
        // Call 1 still runs outside the window; the option it sets takes effect from call 2 and
        // stays set, so the later calls need not repeat it.
        if (n == 1) {
            p.Opcions.fPosaValorOpcio(QStringLiteral("{MostrarOperacionEnProceso}"), QStringLiteral("S"));
            p.OEnproTitol = QStringLiteral("Regenerando precios");
        }
        p.Resultat = n < 4 ? rp_Continua : rp_Ok;
    };
    EXPECT_EQ(Executa(def), 1);
    ASSERT_EQ(ProcesProva::Crides.size(), 4);
    EXPECT_FALSE(ProcesProva::Crides[0].DinsOpEnPro);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(ProcesProva::Crides[i].DinsOpEnPro) << i;
    // Calls 2 to 4 share one progress window instead of opening one each.
    EXPECT_EQ(finestres, 1);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(def.fMostrantOpEnPro);
}

TEST_F(Tractament, DroppingTheOptionInsideLeavesTheProgressWindow)
{
    ProcesProva def;
    ProcesProva::Pas = [](int n, tZ72ParemetresProces& p) {
        const QString opcio = QStringLiteral("{MostrarOperacionEnProceso}");
        if (n == 1)
            p.Opcions.fPosaValorOpcio(opcio, QStringLiteral("S"));
        if (n == 3)
            p.Opcions.fPosaValorOpcio(opcio, QStringLiteral("N"));
        p.Resultat = n < 5 ? rp_Continua : rp_Ok;
    };
    EXPECT_EQ(Executa(def), 1);
    ASSERT_EQ(ProcesProva::Crides.size(), 5);
    // Call 3 drops the option while still inside, so the change shows from call 4 on.
    const bool esperat[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ProcesProva::Crides[i].DinsOpEnPro, esperat[i]) << i;
}

TEST_F(Tractament, AMessageIsAskedAndItsAnswerSeenByTheNextCall)
{
    ProcesProva def;
    ProcesProva::Pas = [](int n, tZ72ParemetresProces& p) {
        // Call 2 sets nothing and the run still ends with 1: the rp_ContinuaPreguntes of call 1 is
        // not carried over.
        if (n == 1) {
            p.Resultat = rp_ContinuaPreguntes;
            p.DialegTitol = 100;
            p.DialegDescripcio = QStringLiteral("¿Continuar?");
            p.DialegBotons = mbYes | mbNo;
        }
    };
    PremMissatge([](TZ72DLGF* d) { return d->No; });
    EXPECT_EQ(Executa(def), 1);
    ASSERT_EQ(ProcesProva::Crides.size(), 2);
    EXPECT_EQ(ProcesProva::Crides[1].Confirmacio, QStringLiteral("mrno"));
    EXPECT_EQ(def.OpcionsResposta.fBuscaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}")).toString(),
              QStringLiteral("mrno"));
}

TEST_F(Tractament, CancelInTheMessageStaysOnTheQuestions)
{
    ProcesProva def;
    // Every call would ask again, so the single recorded call shows that Cancel ends the run.
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) {
        p.Resultat = rp_ContinuaPreguntes;
        p.DialegTitol = QStringLiteral("Aviso");
        p.DialegDescripcio = QStringLiteral("¿Seguro?");
        p.DialegBotons = mbYes | mbNo | mbCancel;
    };
    PremMissatge([](TZ72DLGF* d) { return d->Cancelar; });
    EXPECT_EQ(Executa(def), 0);
    EXPECT_EQ(ProcesProva::Crides.size(), 1);
}

TEST_F(Tractament, GoingBackWithNeitherMessageNorQuestionIsAnError)
{
    ProcesProva def;
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) { p.Resultat = rp_ContinuaPreguntes; };
    // Neither DialegDescripcio nor ControlAEnfocar is set, so there is nothing to ask and nowhere
    // to put the focus; the run throws after one call instead of looping.
    EXPECT_THROW(Executa(def), Exception);
    EXPECT_EQ(ProcesProva::Crides.size(), 1);
}

TEST_F(Tractament, GoingBackToANamedQuestionStopsTheLoop)
{
    ProcesProva def;
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) {
        p.Resultat = rp_ContinuaPreguntes;
        // One of the questions defined in SetUp. Naming it is enough to end the run with 0,
        // without a message.
        p.ControlAEnfocar = QStringLiteral("Ultimo");
    };
    EXPECT_EQ(Executa(def), 0);
    EXPECT_EQ(ProcesProva::Crides.size(), 1);
}

// --- The window, driven with single-shot timers ---

TZ72TRARF* FinestraOberta()
{
    // Null also when another kind of modal window is on top, hence the check in each caller.
    return qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
}

TEST_F(Tractament, WindowTakesTheCaptionOptionAndHandsBackTheAnswers)
{
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) {
        p.Opcions.fPosaValorOpcio(QStringLiteral("Resultado"), QStringLiteral("hecho"));
    };
    QString titol;
    QTimer::singleShot(0, [&titol] {
        TZ72TRARF* f = FinestraOberta();
        ASSERT_NE(f, nullptr);
        titol = f->windowTitle();
        // The window grows with the questions, down to its minimum height.
        EXPECT_EQ(f->height(), std::max(f->minimumHeight(), f->FinestraOpcions->height() + 88));
        f->BotoINT->click();
    });
    tZ72Opcions respostes;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), QStringLiteral("Cierre de caja"));
    EXPECT_EQ(MostraTractamentAmbResposta(ClasseTractament<ProcesProva>(), 1234, 0, respostes, opcions), 1);
    EXPECT_EQ(titol, QStringLiteral("Cierre de caja"));
    EXPECT_EQ(respostes.fBuscaValorOpcio(QStringLiteral("Resultado")).toString(), QStringLiteral("hecho"));
    EXPECT_EQ(respostes.fBuscaValorOpcio(QStringLiteral("{PulsadoF4EnTratamiento}")).toString(), QStringLiteral("N"));
}

TEST_F(Tractament, TwoLineButtonRunsTheProcessAndKeepsTheWindowOpen)
{
    tZ72DialegDefObjecteFormulari boto;
    // A constant with this name among the questions is what makes the window show Boto2LinA; there
    // is none for Boto2LinB, which stays hidden.
    boto.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    boto.Name = QStringLiteral("{MostrarBoto2LinAEnTratamiento}");
    boto.Tag = 5022;
    ProcesProva::Preguntes.append(boto);
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) { p.Resultat = rp_Ok; };
    bool visibles = false;
    bool obertaDespres = false;
    QTimer::singleShot(0, [&] {
        TZ72TRARF* f = FinestraOberta();
        ASSERT_NE(f, nullptr);
        visibles = !f->Boto2LinA->isHidden() && !f->BotoINI->isHidden() && !f->BotoFIN->isHidden() &&
                   f->Boto2LinB->isHidden();
        f->Boto2LinA->click();
        // Read right after the click: the process has run and returned rp_Ok, which would have
        // closed the window had BotoINT been pressed.
        obertaDespres = f->isVisible() && QApplication::activeModalWidget() == f;
        f->BotoESC->click();
    });
    EXPECT_EQ(MostraTractament(ClasseTractament<ProcesProva>(), 0), 2);
    EXPECT_TRUE(visibles);
    EXPECT_TRUE(obertaDespres);
    ASSERT_EQ(ProcesProva::Crides.size(), 1);
    EXPECT_EQ(ProcesProva::Crides[0].PulsatA, QStringLiteral("S"));
}

TEST_F(Tractament, EnterOnTheLastQuestionAndBackspaceOnTheConfirmButton)
{
    QString despresEnter, despresRetro;
    QTimer::singleShot(0, [&] {
        TZ72TRARF* f = FinestraOberta();
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        auto* darrer = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Ultimo"));
        ASSERT_NE(darrer, nullptr);
        darrer->setFocus();
        QApplication::processEvents();
        QTest::keyClick(darrer, Qt::Key_Return);
        despresEnter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
        despresRetro = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        f->BotoESC->click();
    });
    EXPECT_EQ(MostraTractament(ClasseTractament<ProcesProva>(), 0), 2);
    // Enter moves on to the confirm button without pressing it, so no call is recorded.
    EXPECT_EQ(despresEnter, QStringLiteral("BotoINT"));
    EXPECT_EQ(despresRetro, QStringLiteral("Ultimo"));
    EXPECT_TRUE(ProcesProva::Crides.isEmpty());
}

TEST_F(Tractament, AFailingProcessClosesTheWindowWithCancel)
{
    // As in the direct run above, this result with no message or question throws; here the window
    // turns it into an error message and a result of 2.
    ProcesProva::Pas = [](int, tZ72ParemetresProces& p) { p.Resultat = rp_ContinuaPreguntes; };
    QTimer::singleShot(0, [] {
        TZ72TRARF* f = FinestraOberta();
        ASSERT_NE(f, nullptr);
        // The error message that follows is answered too.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget()))
                dlg->Aceptar->click();
        });
        // Does not return until the error message is closed, so the timer that answers it had to
        // be queued first.
        f->BotoINT->click();
    });
    EXPECT_EQ(MostraTractament(ClasseTractament<ProcesProva>(), 0), 2);
}

}  // namespace
