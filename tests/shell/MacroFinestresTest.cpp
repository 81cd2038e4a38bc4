// The macro windows offscreen on a common database: the window-macros list (loading, deleting
// one or several, creating a macro through the name dialog, the recording state) and the
// programmable keys window.
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.InfoMacroTeclaProg.h"
#include "Z72.Operacions.MacrosFinestra.h"
#include "Z72.Operacions.MacrosFinestraNovaMacro.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::Espera;
// A key pressed and released on a widget.
void Clica(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    // The events carry no text and go to the given widget whatever has the focus. Any text that
    // turns up in an edit was therefore put there by the macro code.
    QKeyEvent prem(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &prem);
    QKeyEvent deixa(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &deixa);
}
using testsupport::ActivaFinestra;

// Sets no engine and no server address, so it works on the context's defaults. Each test has its
// own install root, which is why no rows are cleared and exact lists can be expected.
class MacroFinestres : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Definitions and user come first, then the database. The keys are installed last, so a
        // database that fails to open leaves them uninstalled.
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(QStringLiteral("X"));
        ASSERT_TRUE(context.ObraBDComu());
        ActivaTecladoMacros();
    }
    void TearDown() override { DesactivaTecladoMacros(); }

    dal::Connection& Comu() { return context.ConnexioComu(); }
    // What the database holds, read apart from the window. Compared with Files, it shows whether
    // grid and table still agree.
    QStringList Macros() { return DonaMacrosFinestra(Comu()); }
    // The list window, built and shown as its opener does.
    TZ72MacrosFinestraF* ObreLlista()
    {
        // The caller owns the window; the tests put it in a unique_ptr at once.
        auto* f = CreaFinestra<TZ72MacrosFinestraF>(1040, tZ72Opcions());
        f->show();
        return f;
    }
    // Reads column 0 of every row of the grid. An emptied grid keeps one blank row, so the result
    // is then a single empty string and not an empty list.
    QStringList Files(TZ72MacrosFinestraF* f)
    {
        QStringList r;
        for (int i = 0; i < f->Reixa->RowCount(); ++i)
            r << f->Reixa->Cells(0, i);
        return r;
    }

    // The root must outlive glob, and context refers into glob, so the order of these three
    // members matters.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    tZ72DadesDeThread& context = *glob->ThreadPrincipal;
};

}  // namespace

TEST_F(MacroFinestres, ListShowsTheWindowMacrosAndDeletesOneRowOrReloadsForSeveral)
{
    for (const char* nom : {"Alta", "Baja", "Cierre", "Diario"})
        ASSERT_TRUE(CreaMacroFinestra(Comu(), QString::fromLatin1(nom)));
    // A key macro among the window macros: it must stay out of the list and survive every deletion
    // below.
    ASSERT_TRUE(GravaEventsMacro(Comu(), tmac_Tecla, "X", "5", EventsDeText("x")));

    std::unique_ptr<TZ72MacrosFinestraF> f(ObreLlista());
    EXPECT_EQ(f->objectName(), "Z72MACROSFINESTRAF");
    EXPECT_EQ(Files(f.get()), (QStringList{"Alta", "Baja", "Cierre", "Diario"}));
    EXPECT_EQ(f->Reixa->Row(), 0);
    EXPECT_TRUE(f->BotoINS->isEnabled());
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    EXPECT_TRUE(f->SpeedBotoINT->isEnabled());
    // The end button is usable only while a macro is being recorded.
    EXPECT_FALSE(f->BotoFIN->isEnabled());

    // One row: removed from the grid without reloading.
    f->Reixa->Posiciona(0, 1);
    {
        // The question is asked inside BotoSUPClick, so the answer has to be in place before the
        // call and stay in scope until it returns.
        RespostesMissatges respostes({QStringLiteral("Si")});
        f->BotoSUPClick();
        EXPECT_TRUE(respostes.Respostos());
    }
    // Row 1 was Baja. Both grid and table are checked, because here the row is taken out of the
    // grid without reading the table again.
    EXPECT_EQ(Files(f.get()), (QStringList{"Alta", "Cierre", "Diario"}));
    EXPECT_EQ(Macros(), (QStringList{"Alta", "Cierre", "Diario"}));

    // Answering No deletes nothing.
    {
        RespostesMissatges respostes({QStringLiteral("No")});
        f->BotoSUPClick();
    }
    EXPECT_EQ(Macros().size(), 3);

    // Several selected rows: the list is read again.
    f->Reixa->SeleccionaFila(0, true);
    f->Reixa->SeleccionaFila(2, true);
    // Rows 0 and 2 of Alta, Cierre, Diario. The gap between them shows that only the selected rows
    // are taken, not the range.
    EXPECT_EQ(f->NomsSeleccionats(), (QStringList{"Alta", "Diario"}));
    {
        RespostesMissatges respostes({QStringLiteral("Si")});
        f->BotoSUPClick();
    }
    EXPECT_EQ(Macros(), QStringList{"Cierre"});
    EXPECT_EQ(Files(f.get()), QStringList{"Cierre"});

    // The last one: the only row is emptied and the buttons follow.
    f->Reixa->Posiciona(0, 0);
    {
        RespostesMissatges respostes({QStringLiteral("Si")});
        f->BotoSUPClick();
    }
    EXPECT_TRUE(Macros().isEmpty());
    // The grid still has its one row, now blank. The buttons must follow the missing macro, not
    // the row count.
    EXPECT_EQ(Files(f.get()), QStringList{QString()});
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(f->SpeedBotoINT->isEnabled());

    // Key macros never show here and are never deleted from here.
    QString text;
    EXPECT_TRUE(LlegeixTextMacro(Comu(), tmac_Tecla, "X", "5", text));
}

// Saves a picture of a window beside the test program, for a look by eye.
void DesaImatge(QWidget* w, const QString& nom)
{
    // A folder that already exists is accepted, and the result of saving is not checked, so a
    // picture that cannot be written does not fail the test.
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(carpeta);
    w->grab().save(carpeta + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

TEST_F(MacroFinestres, ButtonsStandApartAndARecordingInCourseIsShown)
{
    for (const char* nom : {"Alta", "Caja"})
        ASSERT_TRUE(CreaMacroFinestra(Comu(), QString::fromLatin1(nom)));
    // Collects the visible buttons, expects all five, then checks that each lies inside the
    // window, clear of the grid and clear of the others.
    auto comprovaBotons = [](TZ72MacrosFinestraF* f) {
        QList<QWidget*> botons;
        for (QWidget* b : std::initializer_list<QWidget*>{f->BotoINS, f->BotoSUP, f->BotoFIN, f->SpeedBotoINT, f->BotoESC})
            if (b->isVisible())
                botons << b;
        EXPECT_EQ(botons.size(), 5);
        for (int i = 0; i < botons.size(); ++i) {
            // Mapped to the window's coordinates, so that buttons with different parents can be
            // compared.
            const QRect r(botons.at(i)->mapTo(f, QPoint(0, 0)), botons.at(i)->size());
            EXPECT_TRUE(f->rect().contains(r)) << botons.at(i)->objectName().toStdString();
            EXPECT_FALSE(r.intersects(f->Reixa->geometry())) << botons.at(i)->objectName().toStdString();
            // Starting at i + 1 compares each pair once: ten pairs for five buttons.
            for (int j = i + 1; j < botons.size(); ++j)
                EXPECT_FALSE(r.intersects(QRect(botons.at(j)->mapTo(f, QPoint(0, 0)), botons.at(j)->size())))
                    << botons.at(i)->objectName().toStdString() << " / " << botons.at(j)->objectName().toStdString();
        }
    };

    std::unique_ptr<TZ72MacrosFinestraF> f(ObreLlista());
    // Lets pending show and layout events run, so the geometry read next is the final one.
    QApplication::processEvents();
    comprovaBotons(f.get());
    // The run button answers the accept key, never the help key.
    EXPECT_EQ(f->SpeedBotoINT->VK_TeclaAcceleradora(), int(Qt::Key_Return));
    EXPECT_EQ(f->SpeedBotoINT->ImatgeTecla(), tTecla_INT);
    // The two buttons touch without overlapping. One at x 100 with width 50 ends at pixel 149, and
    // its neighbour starts at 150.
    EXPECT_EQ(f->SpeedBotoINT->x(), f->BotoFIN->x() + f->BotoFIN->width());
    EXPECT_FALSE(f->LEstat->isVisible());
    DesaImatge(f.get(), QStringLiteral("macros"));
    f.reset();

    // While a macro is being recorded the list says so, naming it.
    IniciaGravacioMacro(tmac_Finestra, QString(), QStringLiteral("Caja"));
    // A second window, built after the recording began, has to pick up the state as it opens.
    std::unique_ptr<TZ72MacrosFinestraF> g(ObreLlista());
    QApplication::processEvents();
    comprovaBotons(g.get());
    ASSERT_TRUE(g->LEstat->isVisible());
    EXPECT_TRUE(g->LEstat->text().contains(QStringLiteral("Grabando macro"))) << g->LEstat->text().toStdString();
    EXPECT_TRUE(g->LEstat->text().contains(QStringLiteral("Caja"))) << g->LEstat->text().toStdString();
    EXPECT_FALSE(QRect(g->LEstat->mapTo(g.get(), QPoint(0, 0)), g->LEstat->size()).intersects(g->Reixa->geometry()));
    DesaImatge(g.get(), QStringLiteral("macros-gravant"));
    // Ending the recording from the list updates the same window: the notice goes without
    // reopening it.
    g->BotoFINClick();
    EXPECT_FALSE(g->LEstat->isVisible());
}

TEST_F(MacroFinestres, NewMacroDialogRefusesEmptyAndUsedNamesAndStartsTheRecording)
{
    ASSERT_TRUE(CreaMacroFinestra(Comu(), QStringLiteral("Caja")));
    {
        std::unique_ptr<TZ72MacrosFinestraNovaMacroF> d(
            CreaFinestra<TZ72MacrosFinestraNovaMacroF>(0, tZ72Opcions()));
        d->show();
        EXPECT_EQ(d->ENomMacro->maxLength(), 30);
        // One answer for each of the two refusals below.
        RespostesMissatges respostes({QStringLiteral("Aceptar"), QStringLiteral("Aceptar")});
        // Spaces alone count as an empty name.
        d->ENomMacro->setText(QStringLiteral("   "));
        d->BotoINTClick();
        // Trimmed to Caja, which is already in use. The trimmed form is also written back into the
        // edit, as checked below.
        d->ENomMacro->setText(QStringLiteral("  Caja "));
        d->BotoINTClick();
        EXPECT_EQ(respostes.Textos.size(), 2);
        EXPECT_EQ(d->ENomMacro->text(), "Caja");
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        // Only mrOk means that a name was accepted, so a refusal must not leave that result
        // behind.
        EXPECT_NE(d->result(), int(mrOk));
    }

    // Through the list: the name typed starts a window macro and the list closes.
    std::unique_ptr<TZ72MacrosFinestraF> f(ObreLlista());
    // Scheduled beforehand because BotoINSClick opens a modal dialog and does not return until it
    // closes. The timer fires inside the dialog's own event loop, fills in the name and accepts
    // it.
    QTimer::singleShot(50, [] {
        auto* d = qobject_cast<TZ72MacrosFinestraNovaMacroF*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->ENomMacro->setText(QStringLiteral("Mesa 'Terraza'"));
        d->BotoINTClick();
    });
    f->BotoINSClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(GLOB().MacrosEstat, tme_Gravant);
    EXPECT_EQ(TipusMacroGravant(), tmac_Finestra);
    // The row of the new macro exists as soon as its recording starts, before any event has been
    // stored.
    EXPECT_EQ(Macros(), (QStringList{"Caja", "Mesa 'Terraza'"}));

    // Opened while recording: on the macro's row, only the end button (and close) usable.
    std::unique_ptr<TZ72MacrosFinestraF> g(ObreLlista());
    // Rows are in name order, Caja at 0 and Mesa 'Terraza' at 1, so the list opened on the macro
    // being recorded.
    EXPECT_EQ(g->Reixa->Row(), 1);
    EXPECT_FALSE(g->BotoINS->isEnabled());
    EXPECT_FALSE(g->BotoSUP->isEnabled());
    EXPECT_FALSE(g->SpeedBotoINT->isEnabled());
    EXPECT_TRUE(g->BotoFIN->isEnabled());
    EXPECT_TRUE(g->BotoESC->isEnabled());
    g->BotoFINClick();
    EXPECT_EQ(GLOB().MacrosEstat, tme_Inactiu);
    // The buttons change over in the open window as soon as the recording ends.
    EXPECT_TRUE(g->BotoINS->isEnabled());
    EXPECT_FALSE(g->BotoFIN->isEnabled());
}

TEST_F(MacroFinestres, RunPlaysTheSelectedMacrosOneAfterAnother)
{
    // Every recording ends with the two stop keys held.
    const tZ72EventsMacro stop{{MacroTeclaPremuda, MacroParamCtrl, 0x1D, 0, 0},
                               {MacroTeclaPremuda, MacroParamAlt, 0x38, 0, 0}};
    // The closing keys are appended after the text, so each macro here has the same shape as a
    // recorded one.
    ASSERT_TRUE(GravaEventsMacro(Comu(), tmac_Finestra, QString(), "Uno", EventsDeText("ab") + stop));
    ASSERT_TRUE(GravaEventsMacro(Comu(), tmac_Finestra, QString(), "Dos", EventsDeText("cd") + stop));
    ASSERT_TRUE(GravaEventsMacro(Comu(), tmac_Finestra, QString(), "Tres", EventsDeText("ef") + stop));

    QWidget finestra;
    auto* edit = new QLineEdit(&finestra);
    ASSERT_TRUE(ActivaFinestra(&finestra));
    edit->setFocus();

    std::unique_ptr<TZ72MacrosFinestraF> f(ObreLlista());
    // Stored as Uno, Dos, Tres but listed by name, and the rows selected next count in this order.
    EXPECT_EQ(Files(f.get()), (QStringList{"Dos", "Tres", "Uno"}));
    f->Reixa->SeleccionaFila(1, true);
    f->Reixa->SeleccionaFila(2, true);
    // Starts the replay without waiting for it, which leaves time to hide the list and give the
    // focus back to the edit that should receive the text.
    f->SpeedBotoINTClick();
    f->hide();
    ASSERT_TRUE(ActivaFinestra(&finestra));
    edit->setFocus();
    // Rows 1 and 2 are Tres and Uno, which type ef and ab. The result efab shows list order and
    // that Dos, not selected, was left out.
    EXPECT_TRUE(Espera([&] { return edit->text() == QStringLiteral("efab"); }));
    EXPECT_TRUE(Espera([&] { return GLOB().MacrosEstat == tme_Inactiu; }));
}

TEST_F(MacroFinestres, ProgrammableKeysWindowShowsTheUsersTextsAndShiftF2TypesThem)
{
    ASSERT_TRUE(Comu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_TECPRO2=:a,U_TECPRO5=:b WHERE U_CODIGO=:u"),
                               {{"a", QStringLiteral("Menú del día")}, {"b", QStringLiteral("Café")}, {"u", "X"}}));
    // An UPDATE that matches no user also succeeds, so the count proves that the row of X was
    // there to change.
    ASSERT_EQ(Comu().RowsAffected(), 1);
    {
        std::unique_ptr<TZ72InfoTMacroTeclaProg> f(CreaFinestra<TZ72InfoTMacroTeclaProg>(1148, tZ72Opcions()));
        // The unique_ptr deletes the window. Left on, this attribute would make Qt delete it too
        // when it is closed.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        // Seven fields, DF2 to DF8. Each shows the text of the key with its number, and stays
        // empty where none was set.
        ASSERT_EQ(f->DF.size(), 7);
        EXPECT_EQ(f->findChild<tZ72Descripcio*>("DF2")->Caption(), "Menú del día");
        EXPECT_EQ(f->findChild<tZ72Descripcio*>("DF3")->Caption(), "");
        EXPECT_EQ(f->findChild<tZ72Descripcio*>("DF5")->Caption(), "Café");
        EXPECT_EQ(f->findChild<tZ72Descripcio*>("DF8")->Caption(), "");
        EXPECT_EQ(f->width(), 600);
    }

    QWidget finestra;
    auto* edit = new QLineEdit(&finestra);
    ASSERT_TRUE(ActivaFinestra(&finestra));
    edit->setFocus();
    Clica(edit, Qt::Key_F2, Qt::ShiftModifier);
    // Checked without waiting: the text is in the edit by the time the key events have been sent.
    EXPECT_EQ(edit->text(), "Menú del día");
    // A key never set types nothing.
    Clica(edit, Qt::Key_F3, Qt::ShiftModifier);
    Clica(edit, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), "Menú del día");
}
