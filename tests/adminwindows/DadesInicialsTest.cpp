// The initial company data window on every engine: the one settings record read on opening
// and saved on closing, the status line told of a new name, and the rights.
#include "DialegsEmpreses.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// Stands for the main window: counts the status-line refreshes it is sent.
class Principal : public QObject {
public:
    // Starts from zero in each test, because gtest builds a new fixture, and this object with it,
    // for every test.
    int Refrescos = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == tZ72MissatgeEvent::Tipus(WM_RefrescaBarraEstat))
            ++Refrescos;
        // The event goes on to QObject after it is counted, so counting does not change how other
        // events are handled.
        return QObject::event(e);
    }
};

class DadesInicials : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure raised in the base SetUp only leaves that function. Without this
        // check the lines below would go on without a prepared company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These two values are the starting point the tests compare against. There is no WHERE
        // because the table holds a single record.
        Executa("UPDATE KDINI SET I_EMPRESA=:N, I_PERS_CON=:P",
                {{"N", QStringLiteral("Bar Prova")}, {"P", QStringLiteral("Ana Pérez")}});
        context.EstableixEmpresaActual("2026", "0001");
        glob->SetFinestraPrincipal(&principal);
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        glob->SetFinestraPrincipal(nullptr);
        // The rights query is global, so the one installed by the read-only test must not stay
        // behind for the next test.
        SetConsultaNivellAcces(nullptr);
        EmpresaProva::TearDown();
    }

    // Opens the window and returns with its tables open. The open-tables message is sent directly,
    // so its handler has finished before the events are processed and the test goes on.
    TZ72DadesInicialsEmpresaF* Obre()
    {
        auto* f = new TZ72DadesInicialsEmpresaF(nullptr, OperacioDadesInicials, tZ72Opcions());
        finestra = f;
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        // EXPECT and not ASSERT, since a fatal gtest assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }
    // Commits before reading, so the SELECT does not run in an earlier transaction that might not
    // see what the window saved. Blanks at the ends are dropped before comparing. The column name
    // is pasted into the SQL, so callers pass fixed names.
    QString Columna(const QString& camp)
    {
        Empresa().Commit();
        return Valor("SELECT " + camp + " FROM KDINI").toString().trimmed();
    }

    Principal principal;
    QPointer<TZ72DadesInicialsEmpresaF> finestra;
};

}  // namespace

TEST_P(DadesInicials, ShowsTheOneRecordOnOpening)
{
    TZ72DadesInicialsEmpresaF* f = Obre();
    EXPECT_EQ(f->Codi->text(), "Bar Prova");
    EXPECT_EQ(f->Descrip->text(), "Ana Pérez");
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->EdGlo)));
    EXPECT_TRUE(f->Codi->isEnabled());
    // The button may be hidden or disabled; the check fails only when it is both visible and
    // enabled.
    EXPECT_FALSE(f->BotoINS->isEnabled() && f->BotoINS->isVisible());
    EXPECT_FALSE(f->BotoSUP->isEnabled() && f->BotoSUP->isVisible());
    EXPECT_TRUE(f->BotoANTERIOR->isHidden());
    EXPECT_TRUE(f->BotoSEGUENT->isHidden());
    EXPECT_FALSE(f->BotoF4->isEnabled());
    f->grab().save("/tmp/empreses-dades-inicials.png");
}

TEST_P(DadesInicials, AcceptSavesWithoutAskingAndTellsTheStatusLine)
{
    TZ72DadesInicialsEmpresaF* f = Obre();
    f->Codi->setFocus();
    Processa();
    // The apostrophe also checks that the name reaches the database whole, since it would end a
    // quoted SQL literal.
    f->Codi->setText("Bar Nou d'en Pep");
    f->Descrip->setFocus();
    Processa();
    f->Descrip->setText("Pep");
    DialegsEmpreses dialegs;
    // click() does not move the focus, so the person's name is saved from a field the user has not
    // left yet.
    f->BotoINT->click();
    Processa();
    EXPECT_TRUE(dialegs.Textos.isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Columna("I_EMPRESA"), "Bar Nou d'en Pep");
    EXPECT_EQ(Columna("I_PERS_CON"), "Pep");
    EXPECT_EQ(context.NomEmpresa(), "Bar Nou d'en Pep");
    EXPECT_EQ(principal.Refrescos, 1);
}

TEST_P(DadesInicials, EscAfterAChangeAsksAndCancelKeepsTheWindow)
{
    TZ72DadesInicialsEmpresaF* f = Obre();
    f->Descrip->setFocus();
    Processa();
    f->Descrip->setText("Otra persona");
    {
        // The block ends this answerer before the next one is created, so each question meets only
        // its own list of answers.
        DialegsEmpreses dialegs({"Cancelar"});
        f->BotoESC->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Columna("I_PERS_CON"), "Ana Pérez");
    {
        DialegsEmpreses dialegs({"No"});
        f->BotoESC->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Columna("I_PERS_CON"), "Ana Pérez");
    EXPECT_EQ(principal.Refrescos, 0);

    // Yes saves; a name left as it was is not announced.
    f = Obre();
    f->Descrip->setFocus();
    Processa();
    f->Descrip->setText("Luis");
    {
        DialegsEmpreses dialegs({"Si"});
        f->BotoESC->click();
        Processa();
    }
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Columna("I_PERS_CON"), "Luis");
    EXPECT_EQ(principal.Refrescos, 0);
}

// A blank name is refused by Accept and by the Yes of Esc's question: the window stays open
// on the name with a message, and the stored name is untouched; a real name then saves.
TEST_P(DadesInicials, BlankNameIsRefusedAndTheWindowStays)
{
    TZ72DadesInicialsEmpresaF* f = Obre();
    f->Codi->setFocus();
    Processa();
    // Blanks rather than an empty text, so the refusal has to look past the spaces.
    f->Codi->setText("   ");
    f->Descrip->setFocus();
    Processa();
    {
        DialegsEmpreses dialegs({"Aceptar"});
        f->BotoINT->click();
        Processa();
        ASSERT_EQ(dialegs.Textos.size(), 1);
        EXPECT_TRUE(dialegs.Textos.value(0).contains("nombre de la empresa")) << dialegs.Textos.value(0).toStdString();
    }
    EXPECT_TRUE(f->isVisible());
    // The focus had moved to Descrip before Accept, so finding it on Codi shows that the refusal
    // brought it back.
    EXPECT_EQ(f->focusWidget(), f->Codi);
    {
        // Two dialogs in a row: "Si" answers the question about saving, then "Aceptar" closes the
        // refusal that the blank name brings.
        DialegsEmpreses dialegs({"Si", "Aceptar"});
        f->BotoESC->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 2);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Columna("I_EMPRESA"), "Bar Prova");
    EXPECT_EQ(context.NomEmpresa(), "Bar Prova");
    f->Codi->setText("Bar Nuevo");
    {
        DialegsEmpreses dialegs;
        f->BotoINT->click();
        Processa();
        EXPECT_TRUE(dialegs.Textos.isEmpty());
    }
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Columna("I_EMPRESA"), "Bar Nuevo");
}

TEST_P(DadesInicials, ReadOnlyUserCannotTouchTheName)
{
    // Set before opening, so the window already finds read-only rights, whatever operation code it
    // asks about.
    SetConsultaNivellAcces([](int) { return AcLectura; });
    TZ72DadesInicialsEmpresaF* f = Obre();
    EXPECT_EQ(f->Codi->text(), "Bar Prova");
    EXPECT_FALSE(f->Codi->isEnabled());
    EXPECT_FALSE(f->BotoConfig->isEnabled());
}

EMPRESA_PROVA_MOTORS(DadesInicials);
