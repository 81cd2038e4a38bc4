// The touch layout designer and its property dialog on a real company: handles, moves, the
// property dialog, saving on Esc.
#include "EmpresaProva.h"
#include "VQ.Operacions.TPT.Disseny.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace empresaprova;

namespace {

// Fixture that drives a real TVQTPT0 window with synthetic mouse and key events, or by calling its
// handlers directly. Message boxes and the property dialog are replaced through static hooks, so
// no test waits for a user. The hooks, the forced screen size and the mode are shared by the whole
// process, which is why TearDown puts them back. A usual test calls Obre, acts on the window, then
// checks geometry, fMissatges or the text stored for the user.
class DissenyTPT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Messages are recorded and answered at once with fResposta. The lambda holds this
        // fixture's pointer, so the hook must be cleared before the fixture goes away.
        TVQTPT0::OnMissatge = [this](const QString& t, int, int) {
            fMissatges << t;
            return fResposta;
        };
    }
    // Also runs when SetUp returned early, so each step must work without a window. The window
    // goes first, while the hooks and the company it was opened on still exist; the base class
    // closes the company last.
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPT0::OnMissatge = nullptr;
        TVQTPT0::OnDialegPropietats = nullptr;
        TVQTPT0Dialegs::OnAvis = nullptr;
        // An empty QSize withdraws the forced size. Without these resets the next test in the
        // process would start with this one's screen and mode.
        TVQTPTA::MidaPantallaForcada = QSize();
        TVQTPTA::ModusTPT = moTactilExecucio;
        TVQTPTA::UsuariConfiguracioTPT.clear();
        EmpresaProva::TearDown();
    }
    // Screen size and mode are set before the constructor runs, so that the window is built with
    // them. The reference returned lasts until fFinestra is reset or replaced. To open a second
    // designer, reset fFinestra first: the assignment builds the new window before it destroys the
    // old one, and both would exist for a moment.
    TVQTPT0& Obre(QSize mida = QSize(1024, 768), tModus modus = moTactilDisseny)
    {
        TVQTPTA::MidaPantallaForcada = mida;
        TVQTPTA::ModusTPT = modus;
        fFinestra = std::make_unique<TVQTPT0>(nullptr, tZ72Opcions());
        fFinestra->ExecutaFormCreate();
        // The window has to be shown because the tests check isVisible on panels and handles,
        // which is false for a child of a hidden window.
        fFinestra->show();
        QApplication::processEvents();
        return *fFinestra;
    }
    // A point of the panel's parent (the design area) in screen coordinates.
    static QPoint Global(QWidget* panell, int x, int y) { return panell->parentWidget()->mapToGlobal(QPoint(x, y)); }
    // Returns the layout text exactly as stored for the current user, so two calls can be compared
    // to prove that nothing was written. A failed query or a missing user gives "?", which no
    // layout check matches. The commit ends the read's transaction, so a later call reads afresh.
    QString Guardat()
    {
        dal::Query q(context.ConnexioComu(), QStringLiteral("SELECT U_TPTTAC FROM USUARIOS WHERE U_CODIGO=:U"));
        q.SetParam(QStringLiteral("U"), context.LUsuari());
        if (!q.Open() || q.Eof())
            return QStringLiteral("?");
        const QString v = q.Value(0).toString();
        q.Close();
        context.ConnexioComu().Commit();
        return v;
    }
    // For statements run in the common database, committed at once so that the designer's own save
    // meets them. The ASSERT leaves just this helper: after a failure the calling test goes on.
    void ExecutaComu(const QString& sql)
    {
        dal::Query q(context.ConnexioComu(), sql);
        ASSERT_TRUE(q.Exec()) << sql.toStdString();
        context.ConnexioComu().Commit();
    }
    std::unique_ptr<TVQTPT0> fFinestra;
    QStringList fMissatges;
    // The answer given to every message, including notices where it has no meaning. Set it before
    // the action that asks; mrYes means save when leaving the designer.
    int fResposta = mrYes;
};

EMPRESA_PROVA_MOTORS(DissenyTPT);

// Handles are numbered clockwise from the top left corner: 0, 2, 4 and 6 are corners, 1 is the top
// edge, 3 the right, 5 the bottom and 7 the left. The edge opposite the dragged one must stay
// where it is.
TEST_P(DissenyTPT, HandlesResizeThePanelButNeverUnderThirtyPixels)
{
    TVQTPT0& f = Obre();
    QWidget* p = f.PanelNumeros;
    const QRect inici = p->geometry();
    ASSERT_EQ(inici, QRect(631, 408, 379, 196));
    QTest::mouseClick(f.Capes[tpNumeros], Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(f.fCurrentNodeControl, p);
    ASSERT_TRUE(f.fNodes[4]->isVisible());
    // r and b are one past the last pixel, unlike QRect::right() and bottom(), so widths are plain
    // differences. Here r is 631+379=1010 and b is 408+196=604; dragging handle 7 to r-30=980
    // leaves a width of exactly 30.
    const int l = inici.x(), t = inici.y(), r = inici.x() + inici.width(), b = inici.y() + inici.height();
    struct Cas {
        int node, x, y;
        QRect esperat;
    } casos[] = {
        {4, r + 20, b + 10, QRect(l, t, 399, 206)},
        {0, l + 10, t + 5, QRect(l + 10, t + 5, 369, 191)},
        {3, l + 29, 0, inici},                          // 29 wide: refused
        {1, 0, b - 29, inici},                          // 29 high: refused
        {5, 0, t + 30, QRect(l, t, 379, 30)},           // exactly 30: taken
        {7, r - 30, 0, QRect(r - 30, t, 30, 196)},
        {2, r - 100, t - 50, QRect(l, t - 50, 279, 246)},
        {6, l - 7, b + 3, QRect(l - 7, t, 386, 199)},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.node);
        // Every case starts from the same rectangle. Setting the geometry directly does not go
        // through the designer, so ColocaNodes is called to bring the handles back to the panel.
        p->setGeometry(inici);
        f.ColocaNodes();
        const QPoint nodeAbans = f.fNodes[c.node]->pos();
        // An edge handle moves along one axis. The table holds 0 for the other coordinate, and a
        // point 50 pixels along the edge is used in its place.
        const QPoint cursor = Global(p, c.node == 1 || c.node == 5 ? l + 50 : c.x, c.node == 3 || c.node == 7 ? t + 50 : c.y);
        // Press, move and release are called in the order a real drag produces them. Positions are
        // in screen coordinates, and the dragged edge must land on the cursor point itself.
        f.PremNode(f.fNodes[c.node]->mapToGlobal(QPoint(4, 4)));
        f.MouNode(f.fNodes[c.node], cursor);
        f.DeixaNode();
        EXPECT_EQ(p->geometry(), c.esperat);
        // A refused size must leave the handle where it was as well as the panel; otherwise the
        // handle would be drawn away from its edge.
        if (c.esperat == inici)
            EXPECT_EQ(f.fNodes[c.node]->pos(), nodeAbans);
        else
            EXPECT_EQ(f.fNodes[c.node]->pos(), f.PosicioNode(c.node, p));
        EXPECT_FALSE(f.fNodePositioning);
    }
}

// Negative coordinates must survive saving and reading back, without being clamped to the window.
TEST_P(DissenyTPT, APanelMovedOffTheWindowIsSavedAsSuchOnEscAndYes)
{
    TVQTPT0& f = Obre();
    QWidget* p = f.PanelArticulos;
    const QPoint inici = p->pos();
    QTest::mousePress(f.Capes[tpArticulos], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(f.inReposition);
    // oldPos is the point remembered by the press, so the offset added to it is exactly the
    // distance the panel must travel.
    f.MouPanell(f.oldPos + QPoint(-100, -250));
    QTest::mouseRelease(f.Capes[tpArticulos], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(f.inReposition);
    EXPECT_EQ(p->pos(), inici + QPoint(-100, -250));
    QTest::keyClick(&f, Qt::Key_Escape);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(f.result(), mrYes);
    tTPTDatosConfiguracion c;
    // The designer runs in moTactilDisseny but its layout is read back under moTactilExecucio, the
    // mode that the sale window uses, for the same screen size.
    c.LlegeixConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768);
    EXPECT_EQ(c.DatosPanelArticulos().Left, inici.x() - 100);
    EXPECT_EQ(c.DatosPanelArticulos().Top, inici.y() - 250);
    // The panel starts 15 pixels from the left, so 15-100 gives -85.
    EXPECT_TRUE(Guardat().contains(QStringLiteral("<left>-85</left>")));
}

TEST_P(DissenyTPT, AfterARightButtonEditTheNextLeftPressIsSwallowed)
{
    TVQTPT0& f = Obre();
    int obert = 0;
    // Stands in for showing the dialog: it edits the controls and returns true, as if the dialog
    // had been accepted. The rows typed here must reach DatosConfiguracion.
    TVQTPT0::OnDialegPropietats = [&obert](TVQTPT0Dialegs& d) {
        ++obert;
        d.EditFiles->setText(QStringLiteral("4"));
        return true;
    };
    QTest::mouseClick(f.Capes[tpSecciones], Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(obert, 1);
    EXPECT_EQ(f.DatosConfiguracion.DatosPanelSecciones().Filas, 4);
    EXPECT_TRUE(f.inFetDobleClick);
    const QPoint abans = f.PanelVendedores->pos();
    QTest::mousePress(f.Capes[tpVendedores], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(f.inFetDobleClick);
    EXPECT_FALSE(f.inReposition);
    // A move that would shift the panel if the press had started a drag. As inReposition is false,
    // it must have no effect.
    f.MouPanell(f.PanelVendedores->mapToGlobal(QPoint(60, 60)));
    QTest::mouseRelease(f.Capes[tpVendedores], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(f.PanelVendedores->pos(), abans);
    // The press after that one moves again.
    QTest::mousePress(f.Capes[tpVendedores], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(f.inReposition);
    QTest::mouseRelease(f.Capes[tpVendedores], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

TEST_P(DissenyTPT, AnsweringNoDiscardsMovesAndProperties)
{
    tTPTDatosConfiguracion guardada;
    guardada.LlegeixConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768);
    // A layout is stored first, so that the comparison after answering No is made against real
    // content and not against a user without any.
    guardada.DatosPanelDetalle().Left = 500;
    ASSERT_TRUE(guardada.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768));
    const QString abans = Guardat();
    TVQTPT0& f = Obre();
    TVQTPT0::OnDialegPropietats = [](TVQTPT0Dialegs& d) {
        d.CheckDescompte->setChecked(true);
        return true;
    };
    QTest::mouseClick(f.Capes[tpDetalle], Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(f.fMostrantColumnaDescompte);
    // One change comes through the dialog and one through the panel's position; answering No has
    // to drop both.
    f.PanelDetalle->move(10, 10);
    fResposta = mrNo;
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), mrNo);
    EXPECT_EQ(Guardat(), abans);
    // Neither Yes nor No: the designer stays.
    fFinestra.reset();
    TVQTPT0& g = Obre();
    fResposta = mrCancel;
    // Surt returns false when the window must not close, so a cancelled question leaves the work
    // on screen.
    EXPECT_FALSE(g.Surt());
    EXPECT_TRUE(g.isVisible());
}

TEST_P(DissenyTPT, AFailedSaveIsReportedAndTheStoredLayoutStaysAsItWas)
{
    tTPTDatosConfiguracion guardada;
    guardada.LlegeixConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768);
    // This save has to come before the trigger is created, since the trigger would refuse it too.
    // Top 40 differs from the 300 tried later, so an unwanted write would show.
    guardada.DatosPanelDisplay().Top = 40;
    ASSERT_TRUE(guardada.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768));
    const QString abans = Guardat();
    // Every later write of USUARIOS fails in the engine.
    if (EsMySQL()) {
        ExecutaComu(QStringLiteral("CREATE TRIGGER TR_PROVA_NO_DESA BEFORE UPDATE ON USUARIOS FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'"));
    } else {
        // Firebird raises named exceptions, so the exception must exist before the trigger that
        // uses it.
        ExecutaComu(QStringLiteral("CREATE EXCEPTION E_PROVA_NO_DESA 'NO'"));
        ExecutaComu(QStringLiteral("CREATE TRIGGER TR_PROVA_NO_DESA FOR USUARIOS BEFORE UPDATE AS "
                                   "BEGIN EXCEPTION E_PROVA_NO_DESA; END"));
    }
    TVQTPT0& f = Obre();
    f.PanelDisplay->move(200, 300);
    QTest::keyClick(&f, Qt::Key_Escape);
    // The first message is the question about saving, the second the report that it failed.
    ASSERT_EQ(fMissatges.size(), 2);
    EXPECT_TRUE(fMissatges[1].contains(QStringLiteral("No se ha podido guardar")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Guardat(), abans);
    ExecutaComu(QStringLiteral("DROP TRIGGER TR_PROVA_NO_DESA"));
    // Once the engine takes it again, the same designer saves.
    fMissatges.clear();
    // Nothing is moved again: the window must still hold the unsaved position, so this second Esc
    // stores the 300.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), mrYes);
    EXPECT_TRUE(Guardat().contains(QStringLiteral("<top>300</top>")));
}

TEST_P(DissenyTPT, PortraitDesignAreaIsCentredOnTheMonitor)
{
    TVQTPT0& f = Obre(QSize(1280, 1024), moDispositiuMobilVerticalDisseny);
    // The design area is 536 wide and the rest is split evenly: (1280-536)/2=372 on each side.
    EXPECT_EQ(f.PanellCentral->x(), 372);
    EXPECT_EQ(f.PanellCentral->width(), 536);
    EXPECT_TRUE(f.PanellEsquerre->isVisible());
    EXPECT_EQ(f.PanellEsquerre->width(), 372);
    EXPECT_EQ(f.PanellDret->width(), 372);
    fFinestra.reset();
    TVQTPT0& g = Obre(QSize(1280, 1024), moTactilDisseny);
    EXPECT_FALSE(g.PanellEsquerre->isVisible());
    EXPECT_EQ(g.PanellCentral->x(), 0);
}

TEST_P(DissenyTPT, DialogShowsTheSectionsOfEachPanel)
{
    struct Cas {
        int panell, alcada;
        // The flags follow the order of the checks in the loop. The descripcio flag stands for the
        // group box MarcDescripcio, not for the separate check CheckDescripcio, which is why the
        // display has false here and still shows its check below.
        bool visible, descripcio, imatge, ordre, rejilla, rejilla2, botons, font;
    } casos[] = {
        {tpNumeros, 321, true, false, false, false, true, false, false, true},
        {tpBotones, 220, false, false, false, false, true, false, false, false},
        {tpProcesos, 555, false, false, false, false, true, false, true, true},
        {tpVendedores, 553, true, true, true, true, true, true, false, false},
        {tpArticulos, 553, true, true, true, true, true, true, false, false},
        {tpSecciones, 553, true, true, true, true, true, false, false, false},
        {tpDetalle, 178, false, false, false, false, false, false, false, false},
        {tpDisplay, 228, false, false, true, false, false, false, false, false},
    };
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(moTactilExecucio, c);
    for (const Cas& k : casos) {
        SCOPED_TRACE(k.panell);
        TVQTPT0Dialegs d(nullptr, tZ72Opcions());
        d.ExecutaFormCreate();
        d.ActivaControls(TVQTPT0::PropietatsPanell(k.panell), c.Panells[k.panell], 0,
                         k.panell == tpArticulos ? QStringLiteral("KDART") : QString());
        EXPECT_EQ(d.height(), k.alcada);
        // The dialog is never shown, so isVisible would be false for everything. isVisibleTo tells
        // whether the control would appear once the dialog did.
        EXPECT_EQ(d.CheckVisible->isVisibleTo(&d), k.visible);
        EXPECT_EQ(d.MarcDescripcio->isVisibleTo(&d), k.descripcio);
        EXPECT_EQ(d.CheckImatge->isVisibleTo(&d), k.imatge);
        EXPECT_EQ(d.MarcOrdre->isVisibleTo(&d), k.ordre);
        EXPECT_EQ(d.MarcRejilla->isVisibleTo(&d), k.rejilla);
        EXPECT_EQ(d.MarcRejilla2->isVisibleTo(&d), k.rejilla2);
        EXPECT_EQ(d.MarcBotons->isVisibleTo(&d), k.botons);
        EXPECT_EQ(d.MarcFontBotons->isVisibleTo(&d), k.font);
        // With this variable set to a folder, a picture of each dialog is saved there for looking
        // at; no check depends on it.
        if (const QString dir = qEnvironmentVariable("QUORVA_CAPTURES_TPT"); !dir.isEmpty())
            d.grab().save(QDir(dir).filePath(QStringLiteral("propietats-%1.png").arg(k.panell)));
    }
    // The detail panel's discount check takes the place of "Visible"; the display's text check too.
    TVQTPT0Dialegs det(nullptr, tZ72Opcions());
    det.ExecutaFormCreate();
    det.ActivaControls(TVQTPT0::PropietatsPanell(tpDetalle), c.Panells[tpDetalle], 0);
    EXPECT_TRUE(det.CheckDescompte->isVisibleTo(&det));
    TVQTPT0Dialegs dis(nullptr, tZ72Opcions());
    dis.ExecutaFormCreate();
    dis.ActivaControls(TVQTPT0::PropietatsPanell(tpDisplay), c.Panells[tpDisplay], 0);
    EXPECT_TRUE(dis.CheckDescripcio->isVisibleTo(&dis));
    EXPECT_EQ(dis.CheckDescripcio->y(), 56);
}

// LegeixControls writes the controls into the panel data and returns a mask with one bit for each
// property that changed. Each block works on its own copy of the default panel, so edits do not
// carry over.
TEST_P(DissenyTPT, ReadingTheDialogBackAnswersWhatChanged)
{
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(moTactilExecucio, c);
    {
        // Articles: the picture hidden and five forced rows; the second grid left alone.
        tTPTDatosPanel d = c.DatosPanelArticulos();
        TVQTPT0Dialegs dlg(nullptr, tZ72Opcions());
        dlg.ExecutaFormCreate();
        dlg.ActivaControls(TVQTPT0::PropietatsPanell(tpArticulos), d, 0, QStringLiteral("KDART"));
        // Reading back untouched controls must report nothing, or merely opening the dialog would
        // count as a change.
        EXPECT_EQ(dlg.LegeixControls(d), 0u);
        dlg.CheckImatge->setChecked(false);
        dlg.EditFiles->setText(QStringLiteral("5"));
        EXPECT_EQ(dlg.LegeixControls(d), Prop(ttpImagenVisible) | Prop(ttpFilas));
        EXPECT_FALSE(d.ImagenVisible);
        EXPECT_EQ(d.Filas, 5);
        EXPECT_EQ(d.Filas2, 0);
    }
    {
        // Processes: "A" removed, "C" added twice; "F" (no cash machine here) is dropped.
        tTPTDatosPanel d = c.DatosPanelProcesos();
        d.BotonesExtra = QStringLiteral("AFE");
        TVQTPT0Dialegs dlg(nullptr, tZ72Opcions());
        dlg.ExecutaFormCreate();
        dlg.ActivaControls(TVQTPT0::PropietatsPanell(tpProcesos), d, 0);
        ASSERT_FALSE(dlg.LletresOfertes.contains(QLatin1Char('F')));
        // The fixed rows come first in the grid, so this count is also the index of the first
        // extra button, here "A".
        const int fixes = dlg.fNumeroBotonsProcessosNoExtra;
        ASSERT_EQ(dlg.ReixaVisibles->rowCount(), fixes + 3);
        dlg.ReixaVisibles->setCurrentCell(fixes, 0);
        dlg.ReixaVisibles->selectRow(fixes);
        dlg.TreuVisibles();
        // The rows offered follow the order of LletresOfertes, so a letter's index there is its
        // row.
        dlg.ReixaDisponibles->setCurrentCell(int(dlg.LletresOfertes.indexOf(QLatin1Char('C'))), 0);
        dlg.AfegeixDisponible();
        dlg.AfegeixDisponible();
        // A fixed row is never removed.
        dlg.ReixaVisibles->clearSelection();
        dlg.ReixaVisibles->setCurrentCell(0, 0);
        dlg.TreuVisibles();
        EXPECT_EQ(dlg.LegeixControls(d), Prop(ttpBotonesExtra));
        // From "AFE", A is removed by hand, F is left out because it is not offered, and two C are
        // appended. Repeated letters are kept.
        EXPECT_EQ(d.BotonesExtra, QStringLiteral("ECC"));
    }
    {
        // Sections: a visible panel without caption and picture is refused.
        tTPTDatosPanel d = c.DatosPanelSecciones();
        TVQTPT0Dialegs dlg(nullptr, tZ72Opcions());
        dlg.ExecutaFormCreate();
        dlg.ActivaControls(TVQTPT0::PropietatsPanell(tpSecciones), d, 0, QStringLiteral("KDSEC"));
        QStringList avisos;
        // The hook writes to a list local to this block. TearDown clears it, and nothing after
        // this block may raise a notice.
        TVQTPT0Dialegs::OnAvis = [&avisos](const QString& t) {
            avisos << t;
            return 0;
        };
        dlg.CheckDescripcio->setChecked(false);
        dlg.CheckImatge->setChecked(false);
        dlg.Confirma();
        EXPECT_EQ(avisos.size(), 1);
        EXPECT_NE(dlg.result(), mrOk);
        // Either the caption or the picture is enough, so restoring one lets the same dialog be
        // confirmed.
        dlg.CheckImatge->setChecked(true);
        dlg.Confirma();
        EXPECT_EQ(dlg.result(), mrOk);
    }
}

}  // namespace
