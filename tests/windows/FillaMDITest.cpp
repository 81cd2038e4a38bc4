/*
 * These tests drive MDI child windows, modal windows and a user-name cache against an
 * offscreen-sized area, with small recording classes standing in for the data half and the main
 * window. The fixture builds a QMdiArea, registers it and the main window with the library, and
 * the tests then open children through ObreFinestraMDI, which works on a caller's window variable.
 * Closing ends in deferred deletion, so a test flushes events with ProcessaEsborrats before it
 * looks at what survived, holding the child in a QPointer. The last tests need a database, since
 * an empty user cache is filled from the table of users.
 */
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.FillaMDI.h"
#include "Z72.Finestres.FillaMDI_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A data half that records what it is asked.
class DadesProva : public tZ72FillaMDIF_B {
public:
    using tZ72FillaMDIF_B::tZ72FillaMDIF_B;
    // Counters rather than flags, so a repeated call shows: opening the window leaves Obertes at 1
    // and a later WM_ObraTaules must take it to 2.
    int Obertes = 0;
    int Tancades = 0;
    void ObraTaules() override { ++Obertes; }
    void TancaTaules() override { ++Tancades; }
};

// An MDI child with its data half; it may refuse to close.
class FillaProva : public tZ72FillaMDIF {
    Q_OBJECT
public:
    FillaProva(QWidget* owner, int codi, const tZ72Opcions& opcions) : tZ72FillaMDIF(owner, codi, opcions)
    {
        // The data half has to be attached during construction, because ObreFinestraMDI asks for
        // the tables to be opened before it returns to the test.
        Dades = new DadesProva(this);
        SetBackEnd(Dades);
        ++Creades;
    }
    // A refusal answers at once without consulting the base class; with RefusaTancar false the
    // base class still has its say.
    bool FormCloseQuery() override { return !RefusaTancar && tZ72FillaMDIF::FormCloseQuery(); }
    DadesProva* Dades;
    bool RefusaTancar = false;
    // Counts constructions and is not lowered on destruction, so a window closed and built again
    // gives 2. SetUp puts it back to 0 because a static outlives each test.
    static inline int Creades = 0;
};

// The opener identifies a window by the address of its variable, which is what FinestresDestruides
// records. At namespace scope that address stays valid after the test body ends.
FillaProva* FinestraProvaMDI = nullptr;

// A child built taller than a 768-pixel screen's area, as the company's initial data window is.
class FillaAlta : public tZ72FillaMDIF {
    Q_OBJECT
public:
    FillaAlta(QWidget* owner, int codi, const tZ72Opcions& opcions) : tZ72FillaMDIF(owner, codi, opcions)
    {
        SetBackEnd(new DadesProva(this));
        // The minimum of 700 exceeds the 610-pixel area used in the test, so the child can fit
        // only if it is allowed to go below its own minimum height.
        setMinimumHeight(700);
        resize(980, 760);
    }
};
FillaAlta* FinestraAltaMDI = nullptr;

// A child whose minimum size is its own size, as the company's initial data window is (1024 wide).
class FillaAmpla : public tZ72FillaMDIF {
    Q_OBJECT
public:
    FillaAmpla(QWidget* owner, int codi, const tZ72Opcions& opcions) : tZ72FillaMDIF(owner, codi, opcions)
    {
        SetBackEnd(new DadesProva(this));
        setMinimumSize(1024, 620);
        resize(1024, 669);
    }
};
FillaAmpla* FinestraAmplaMDI = nullptr;

// A modal window that leaves answers in its options and closes with a given result.
class ModalProva : public TZ72FinestraF {
    Q_OBJECT
public:
    ModalProva(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72FinestraF(owner, codi, opcions)
    {
        // A zero timer fires only once an event loop runs, so done() is called inside the modal
        // loop and not while the window is still being constructed. Clear() removes the caller's
        // entry, which lets the test tell copied options from untouched ones.
        QTimer::singleShot(0, this, [this] {
            Opcions.Clear();
            Opcions.fPosaValorOpcio("RESPOSTA", 42);
            done(Resultat);
        });
    }
    // Static because MostraFinestraModalAmbOpcions builds the window itself: the test has no
    // instance to configure beforehand.
    static inline int Resultat = mrOk;
};

// Records the keys posted to the main window.
class PrincipalProva : public QObject {
public:
    QList<int> Tecles;
    QList<int> Missatges;
    // Returning true ends the handling of the recorded events. User events are kept as their
    // distance from QEvent::User, so a type of User + 5 is stored as 5; whatever else arrives goes
    // on to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            Tecles.append(static_cast<QKeyEvent*>(e)->key());
            return true;
        }
        if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
            Missatges.append(int(e->type()) - int(QEvent::User));
            return true;
        }
        return QObject::event(e);
    }
};

qint64 Envia(QObject* desti, int numero)
{
    // sendEvent delivers synchronously, so the event can live on the stack and its Resultat is
    // already filled in when the call returns.
    tZ72MissatgeEvent m(numero);
    QCoreApplication::sendEvent(desti, &m);
    return m.Resultat;
}

// Runs pending deletions to their end. Posted work goes first, since it may be what calls
// deleteLater; processEvents alone need not carry out a deleteLater made outside an event loop, so
// DeferredDelete events are sent explicitly; the last pass handles whatever the destructors
// posted.
void ProcessaEsborrats()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class FillaMDI : public ::testing::Test {
protected:
    void SetUp() override
    {
        area = new QMdiArea;
        area->resize(1200, 800);
        area->show();
        // The area and the main window must be registered before a test opens a child, as the
        // opener takes no area argument.
        SetAreaMDI(area);
        glob->SetFinestraPrincipal(&principal);
        FinestraProvaMDI = nullptr;
        FillaProva::Creades = 0;
    }
    void TearDown() override
    {
        // Deleting the area takes its sub-windows and their children with it, while the global
        // instance and the main window still exist. The list of destroyed windows is cleared only
        // after the flush, so that entries added by these last deletions do not reach the next
        // test.
        delete area;
        ProcessaEsborrats();
        SetAreaMDI(nullptr);
        // Removes the access query that a test may have installed; left in place it would decide
        // access for later tests too.
        SetConsultaNivellAcces(nullptr);
        FinestresDestruides().clear();
        FinestraProvaMDI = nullptr;
    }
    // Members are built in this order and destroyed in reverse, so the install root is there
    // before the global instance is created and outlasts it.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    PrincipalProva principal;
    QMdiArea* area = nullptr;
};

}  // namespace

TEST_F(FillaMDI, OneChildPerWindowVariableBroughtForward)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    FillaProva* primera = FinestraProvaMDI;
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->Dades->Obertes, 1);  // the opener asks the new child to open its tables
    EXPECT_EQ(primera->TagDretAccesFinestra, 100);
    EXPECT_EQ(primera->Estat(), etBuit);
    EXPECT_EQ(primera->Posicio(), poMRBotons);
    EXPECT_FALSE(glob->SemaforObrintFinestra);

    // The variable already holds a live window, so the second call must reuse it: same pointer,
    // one construction, one sub-window.
    ObreFinestraMDI(FinestraProvaMDI, 100);
    EXPECT_EQ(FinestraProvaMDI, primera);
    EXPECT_EQ(FillaProva::Creades, 1);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(glob->FillesMDI(), QList<QObject*>{primera});

    // The search goes by objectName and is case-sensitive; an empty name finds nothing.
    primera->setObjectName("FinestraProvaMDI");
    EXPECT_EQ(BuscaFinestraMDI("FinestraProvaMDI"), primera);
    EXPECT_EQ(BuscaFinestraMDI("finestraprovamdi"), nullptr);
    EXPECT_EQ(BuscaFinestraMDI(""), nullptr);

    QDir().mkpath("/tmp/basewin");
    area->grab().save("/tmp/basewin/filla-mdi.png");
}

// In the area of a 1366x768 or 1024x768 screen a taller child opens within it, its bar of buttons
// in view (the save button was below the screen until the child was maximised).
TEST_F(FillaMDI, AChildTallerThanTheAreaOpensWithinItsButtonsInView)
{
    for (const QSize mida : {QSize(1366, 610), QSize(1024, 610)}) {
        SCOPED_TRACE(mida.width());
        area->resize(mida);
        QCoreApplication::processEvents();
        FinestraAltaMDI = nullptr;
        ObreFinestraMDI(FinestraAltaMDI, 300);
        ASSERT_NE(FinestraAltaMDI, nullptr);
        // Inside a QMdiArea the parent widget of a child is its QMdiSubWindow, which carries the
        // frame and the position.
        auto* sub = qobject_cast<QMdiSubWindow*>(FinestraAltaMDI->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect visible = area->viewport()->rect();
        QCoreApplication::processEvents();
        EXPECT_TRUE(visible.contains(sub->geometry())) << sub->geometry().height() << " in " << visible.height();
        EXPECT_LE(FinestraAltaMDI->height(), sub->height()) << FinestraAltaMDI->minimumHeight();
        for (QWidget* boto : {static_cast<QWidget*>(FinestraAltaMDI->BotoINT), static_cast<QWidget*>(FinestraAltaMDI->BotoESC)}) {
            // The button's corner is translated to viewport coordinates, the same system as the
            // visible rectangle; its own geometry would be relative to its parent.
            const QRect r(boto->mapTo(area->viewport(), QPoint(0, 0)), boto->size());
            EXPECT_TRUE(visible.contains(r)) << r.bottom() << " below " << visible.bottom();
        }
        area->grab().save(QDir::temp().filePath(QStringLiteral("filla-alta-%1.png").arg(mida.width())));
        // The sub-window owns the child, so both go. The flush follows before the area is resized
        // for the next width, and the variable is reset by hand at the top of the loop.
        delete sub;
        ProcessaEsborrats();
    }
}

// In an area wider than the child (a 1366x768 screen beside the shortcuts bar) the sub-window
// takes the child's minimum size inside its frame: the child's right edge, with its last button,
// stays within the frame and the area.
TEST_F(FillaMDI, AChildAtItsMinimumWidthOpensWithItsFrameAroundIt)
{
    // The area leaves 1171 - 1024 = 147 pixels beyond the child's minimum width, so there is room
    // for the frame and no reason to shrink the child.
    area->resize(1171, 697);
    QCoreApplication::processEvents();
    FinestraAmplaMDI = nullptr;
    ObreFinestraMDI(FinestraAmplaMDI, 301);
    ASSERT_NE(FinestraAmplaMDI, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(FinestraAmplaMDI->parentWidget());
    ASSERT_NE(sub, nullptr);
    QCoreApplication::processEvents();
    const QRect visible = area->viewport()->rect();
    EXPECT_TRUE(visible.contains(sub->geometry())) << sub->geometry().right() << " past " << visible.right();
    // Both rectangles are in the sub-window's coordinates. A sub-window only 1024 wide on the
    // outside would fail here, because its frame takes part of that width.
    EXPECT_TRUE(sub->contentsRect().contains(FinestraAmplaMDI->geometry()))
        << FinestraAmplaMDI->geometry().right() << " past " << sub->contentsRect().right();
    EXPECT_EQ(FinestraAmplaMDI->width(), 1024);
    const QRect esc(FinestraAmplaMDI->BotoESC->mapTo(area->viewport(), QPoint(0, 0)), FinestraAmplaMDI->BotoESC->size());
    EXPECT_TRUE(visible.contains(esc)) << esc.right() << " past " << visible.right();
    delete sub;
    ProcessaEsborrats();
}

TEST_F(FillaMDI, DestroyedWindowIsForgottenAndBuiltAgain)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    // The QPointer turns null when the child is destroyed, so the test can ask about it without
    // touching freed memory.
    QPointer<FillaProva> primera = FinestraProvaMDI;
    primera->BotoESC->click();
    ProcessaEsborrats();
    ASSERT_TRUE(primera.isNull());
    ASSERT_EQ(FinestresDestruides().size(), 1);
    EXPECT_EQ(FinestresDestruides().first().Adreca, &FinestraProvaMDI);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // Opening through the same variable builds a second window and takes its address off the list
    // of destroyed ones.
    ObreFinestraMDI(FinestraProvaMDI, 100);
    EXPECT_NE(FinestraProvaMDI, nullptr);
    EXPECT_EQ(FillaProva::Creades, 2);
    EXPECT_TRUE(FinestresDestruides().isEmpty());
}

TEST_F(FillaMDI, CloseAllClosesEveryChildThatAgrees)
{
    FillaProva* altra = nullptr;
    ObreFinestraMDI(altra, 200);
    ObreFinestraMDI(FinestraProvaMDI, 100);
    // One child refuses and the other agrees, which shows that a refusal neither stops the rest
    // from closing nor gets overridden.
    FinestraProvaMDI->RefusaTancar = true;
    QPointer<FillaProva> refusa = FinestraProvaMDI;
    QPointer<FillaProva> accepta = altra;
    TancaFinestresMDI();
    ProcessaEsborrats();
    EXPECT_TRUE(accepta.isNull());
    ASSERT_FALSE(refusa.isNull());
    EXPECT_EQ(area->subWindowList().size(), 1);
    refusa->RefusaTancar = false;
}

TEST_F(FillaMDI, NewChildOpensMaximisedWhenTheActiveOneIs)
{
    FillaProva* altra = nullptr;
    ObreFinestraMDI(altra, 200);
    // The new child takes its state from the active sub-window, so this one has to be maximised
    // before the second is opened.
    area->activeSubWindow()->showMaximized();
    ObreFinestraMDI(FinestraProvaMDI, 100);
    auto* sub = qobject_cast<QMdiSubWindow*>(FinestraProvaMDI->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
}

TEST_F(FillaMDI, AnswersTheCompanyMessages)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    FillaProva* f = FinestraProvaMDI;
    Envia(f, WM_ObraTaules);
    EXPECT_EQ(f->Dades->Obertes, 2);
    Envia(f, WM_TancaTaules);
    EXPECT_EQ(f->Dades->Tancades, 1);
    // The reply is -1 for yes and 0 for no.
    EXPECT_EQ(Envia(f, WM_PotTancarTaules), -1);
    f->RefusaTancar = true;
    EXPECT_EQ(Envia(f, WM_PotTancarTaules), 0);
    glob->SemaforImpedirDestruccioFillaMDI = true;
    // The child's own refusal is lifted first, so the 0 that follows can come only from the
    // semaphore.
    f->RefusaTancar = false;
    EXPECT_EQ(Envia(f, WM_PotTancarTaules), 0);
    glob->SemaforImpedirDestruccioFillaMDI = false;

    // The close message closes it.
    QPointer<FillaProva> viva = f;
    Envia(f, 1111);
    ProcessaEsborrats();
    EXPECT_TRUE(viva.isNull());
}

TEST_F(FillaMDI, ChildWithoutAccessClosesWithoutOpeningItsTables)
{
    SetConsultaNivellAcces([](int codi) { return codi == 100 ? AcNingun : AcTotal; });
    ObreFinestraMDI(FinestraProvaMDI, 100);
    QPointer<FillaProva> f = FinestraProvaMDI;
    ASSERT_FALSE(f.isNull());
    // Checked before the flush: the child still exists here, but its tables were not opened. It
    // disappears once the pending events have run.
    EXPECT_EQ(f->Dades->Obertes, 0);
    ProcessaEsborrats();
    EXPECT_TRUE(f.isNull());
}

TEST_F(FillaMDI, EscDoesNotCloseWhileAWindowIsOpening)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    QPointer<FillaProva> f = FinestraProvaMDI;
    // Stands for another window being halfway through opening. ESC is ignored while this is set,
    // and the same click closes the child once it is cleared.
    glob->SemaforObrintFinestra = true;
    f->BotoESC->click();
    ProcessaEsborrats();
    EXPECT_FALSE(f.isNull());
    glob->SemaforObrintFinestra = false;
    f->BotoESC->click();
    ProcessaEsborrats();
    EXPECT_TRUE(f.isNull());
}

TEST_F(FillaMDI, F5ToF12GoToTheMainWindow)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    int tecla = Qt::Key_F5;
    // The key is passed by reference and set to 0 when consumed. F5 is posted to the main window,
    // so it shows in Tecles only after processEvents; F4 clicks its own button and must not appear
    // there.
    FinestraProvaMDI->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    int f4 = Qt::Key_F4;
    QStringList clics;
    QObject::connect(FinestraProvaMDI->BotoF4, &QAbstractButton::clicked, [&] { clics << "F4"; });
    FinestraProvaMDI->FormKeyDown(f4, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.Tecles, QList<int>{Qt::Key_F5});
    EXPECT_EQ(clics, QStringList{"F4"});
}

TEST_F(FillaMDI, PositionChangeRefreshesTheBarStateDoesNot)
{
    ObreFinestraMDI(FinestraProvaMDI, 100);
    FillaProva* f = FinestraProvaMDI;
    // Hidden by hand as a marker: the button stays hidden as long as the bar is not refreshed, so
    // its return shows that SetPosicio did it and SetEstat did not.
    f->BotoINS->hide();
    f->SetEstat(etModificant);
    EXPECT_TRUE(f->BotoINS->isHidden());
    EXPECT_EQ(f->Estat(), etModificant);
    f->SetPosicio(poMRCodi);
    EXPECT_FALSE(f->BotoINS->isHidden());
    EXPECT_EQ(f->PosicioAnterior(), poMRBotons);
    EXPECT_EQ(f->Posicio(), poMRCodi);
    f->PosaTotEnBlanc();
    EXPECT_EQ(f->Estat(), etBuit);
}

TEST(Openers, ModalOptionsCopiedBackOnlyOnOkOrYes)
{
    const struct {
        int resultat;
        bool copiades;
    } casos[] = {{mrOk, true}, {mrYes, true}, {mrCancel, false}, {mrNo, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultat);
        tZ72Opcions opcions;
        // ENTRADA marks the caller's original options. After mrOk or mrYes it must be gone,
        // replaced by RESPOSTA; after mrCancel or mrNo it must remain alone.
        opcions.fPosaValorOpcio("ENTRADA", 1);
        ModalProva::Resultat = c.resultat;
        EXPECT_EQ(MostraFinestraModalAmbOpcions<ModalProva>(7, opcions), c.resultat);
        if (c.copiades) {
            EXPECT_FALSE(opcions.ExisteixOpcio("ENTRADA"));
            EXPECT_EQ(opcions.fBuscaValorOpcio("RESPOSTA").toInt(), 42);
        } else {
            EXPECT_TRUE(opcions.ExisteixOpcio("ENTRADA"));
            EXPECT_FALSE(opcions.ExisteixOpcio("RESPOSTA"));
        }
    }
    // There is no fixture to flush events here, so deletions left by the modal windows are carried
    // out before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CacheUsuaris, FindsOnlyTheExactCode)
{
    tZ72CacheUsuaris cache;
    // Starts non-empty so that a miss is seen to clear the output and not merely leave it alone.
    QString nom = "x";
    EXPECT_FALSE(cache.BuscaUsuari("AB", nom));
    EXPECT_TRUE(nom.isEmpty());
    // With a code listed twice the first entry wins, so AB gives Anna and not Segona.
    cache.Llista = {{"AB", "Anna"}, {"CD", "Carles"}, {"AB", "Segona"}};
    EXPECT_TRUE(cache.BuscaUsuari("AB", nom));
    EXPECT_EQ(nom.toStdString(), "Anna");
    EXPECT_FALSE(cache.BuscaUsuari("ab", nom));
    EXPECT_TRUE(nom.isEmpty());
}

// What a window shows for a user: the name, else the code.
TEST(CacheUsuaris, ShowsTheNameOrElseTheCode)
{
    tZ72CacheUsuaris cache;
    // Padding is ignored on both sides of the comparison and trimmed from the name, so "ANA" finds
    // the padded entry and " SUP " finds SUP. A blank name counts as none, which makes SINNOM show
    // its code. Case still matters: "sup" is returned as it was given.
    cache.Llista = {{"SUP", "Supervisor"}, {"ANA       ", "Ana Ruiz  "}, {"SINNOM", "  "}};
    const struct {
        const char* Codi;
        const char* Mostrat;
    } casos[] = {{"SUP", "Supervisor"}, {"ANA", "Ana Ruiz"}, {" SUP ", "Supervisor"},
                 {"SINNOM", "SINNOM"}, {"NINGU", "NINGU"}, {"sup", "sup"}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(cache.NomOCodi(c.Codi).toStdString(), c.Mostrat) << "[" << c.Codi << "]";
}

namespace {
class CacheUsuarisBD : public empresaprova::EmpresaProva {};
}  // namespace

TEST_P(CacheUsuarisBD, AnEmptyCacheIsReadToNameAUser)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_NOMBRE='Supervisor' WHERE U_CODIGO='X'"));
    tZ72CacheUsuaris cache;
    // The cache has not been loaded by the test: asking for a name while Llista is empty is what
    // fills it.
    EXPECT_EQ(cache.NomOCodi("X").toStdString(), "Supervisor");
    EXPECT_FALSE(cache.Llista.isEmpty());
    EXPECT_EQ(cache.NomOCodi("NOEXISTE").toStdString(), "NOEXISTE");
}

TEST_P(CacheUsuarisBD, ReadsEveryUserOfTheCommonDatabase)
{
    dal::Query q(context.ConnexioComu(), "SELECT COUNT(*) FROM USUARIOS");
    ASSERT_TRUE(q.Open());
    const int usuaris = q.Value(0).toInt();
    tZ72CacheUsuaris cache;
    // An entry that is not in the table, to show that loading replaces the list. If it appended,
    // the size would be one more than the count and VELL would still be found.
    cache.Llista = {{"VELL", "Vell"}};
    tZ72FillaMDIF_B::CarregaCacheUsuaris(cache);
    EXPECT_EQ(cache.Llista.size(), usuaris);
    QString nom;
    EXPECT_FALSE(cache.BuscaUsuari("VELL", nom));
    ASSERT_GT(usuaris, 0);
    EXPECT_TRUE(cache.BuscaUsuari(cache.Llista.first().Clau, nom));
}

EMPRESA_PROVA_MOTORS(CacheUsuarisBD);

#include "FillaMDITest.moc"
