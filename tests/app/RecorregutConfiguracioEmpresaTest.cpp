// The supervisor sets the company's options from the menus: Configuración > Definir Operaciones >
// Opciones y Parámetros shows the options and the parameters; sizes and colours go on with their
// order chosen in their own dialog, images and attached documents go on, quantity decimals and an
// output VAT subaccount change, and the save keys the articles and opens the company again.
// The company's data and its options dialog fit a 768-pixel screen, their buttons in view.
#include "Recorregut.h"

#include "KD.Operacions.Configuracio.Dades.h"
#include "KD.Operacions.Configuracio.TallesColors.h"
#include "KD.Operacions.Configuracio.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

QString ValorEmpresa(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QString v = q.Value(0).toString().trimmed();
    q.Close();
    return v;
}

void Enfoca(QWidget* w)
{
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << "the window did not become active";
    }
    w->setFocus(Qt::OtherFocusReason);
    Processa();
}

}  // namespace

TEST_F(Journey, SupervisorSetsTheCompanyOptionsAndParameters)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QPointer<TKDEMCOF> finestra;
    bool dosPagines = false, reoberta = false;
    QString imatges, decimals, subcompte, tallaCol, ordre, clau;
    user.Expect(QStringLiteral("KDEMCOF"), [&](QWidget* w) {
        auto* f = qobject_cast<TKDEMCOF*>(w);
        if (!f) {
            ADD_FAILURE() << "not the company configuration";
            w->close();
            return;
        }
        finestra = f;
        EXPECT_TRUE(WaitFor([f] { return f->Estat() != etBuit; })) << "the settings row was not read";
        Processa();
        int pagines = 0;
        for (int i = 0; i < f->PageControl->count(); ++i)
            pagines += f->PageControl->isTabVisible(i) ? 1 : 0;
        dosPagines = pagines == 2;
        user.Picture(f, QStringLiteral("company-options"));
        // A new company has no name yet: it is never saved blank.
        Enfoca(f->Codi);
        f->Codi->selectAll();
        QTest::keyClicks(f->Codi, QStringLiteral("BAR PRUEBA"));
        // Options: images and attached documents, sizes and colours.
        Enfoca(f->CBImatges);
        f->CBImatges->SetChecked(true);
        f->ScrollBoxOpcions->ensureWidgetVisible(f->CBTallesColors);
        f->CBTallesColors->SetChecked(true);
        Processa();
        user.Picture(f, QStringLiteral("company-options-changed"));
        // The size and colour order, in its own dialog.
        ScriptedUser::Click(f, QStringLiteral("Boto2LinA"));
    });
    user.Expect(QStringLiteral("KDEMCO1F"), [&](QWidget* w) {
        auto* d = qobject_cast<TKDEMCO1F*>(w);
        if (!d) {
            ADD_FAILURE() << "not the size and colour dialog";
            w->close();
            return;
        }
        d->ReixaTalles->setFocus();
        d->ReixaTalles->SetRowCount(3);
        d->ReixaTalles->SetCells(0, 0, QStringLiteral("P"));
        d->ReixaTalles->SetCells(0, 1, QStringLiteral("M"));
        d->ReixaTalles->SetCells(0, 2, QStringLiteral("G"));
        d->ReixaColors->SetRowCount(2);
        d->ReixaColors->SetCells(0, 0, QStringLiteral("ROJO"));
        d->ReixaColors->SetCells(0, 1, QStringLiteral("AZUL"));
        Processa();
        user.Picture(d, QStringLiteral("size-colour-order"));
        d->BotoFINClick();
        Processa();
        // Back in the configuration once the dialog closed: the parameters, then the save.
        QTimer::singleShot(300, qApp, [&] {
            TKDEMCOF* f = finestra;
            if (!f)
                return;
            int k = Qt::Key_PageDown;
            f->FormKeyDown(k, Qt::NoModifier);
            Processa();
            Enfoca(f->NDecimals);
            f->NDecimals->selectAll();
            QTest::keyClicks(f->NDecimals, QStringLiteral("2"));
            f->SbcComptab->SetCells(1, 3, QStringLiteral("47710000"));
            Processa();
            user.Picture(f, QStringLiteral("company-parameters"));
            QTimer::singleShot(8000, f, [f] {
                if (f->isVisible()) {
                    ADD_FAILURE() << "the company configuration did not close";
                    f->reject();
                }
            });
            f->BotoINTClick();
        });
        d->BotoINTClick();
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        GLOB().ThreadPrincipal->ConnexioEmpresa().ExecSQL(
            QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES ('CAM G ROJO','CAM G ROJO')"));
        GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
        EXPECT_TRUE(TriggerWhenEnabled(main, OperacioOpcionsEmpresa));
        Processa();
        reoberta = GLOB().ThreadPrincipal->ConnexioEmpresa().Connected();
        imatges = ValorEmpresa(QStringLiteral("SELECT I_IMAGENES FROM KDINI"));
        decimals = ValorEmpresa(QStringLiteral("SELECT I_DEC_CANT FROM KDINI"));
        subcompte = ValorEmpresa(QStringLiteral("SELECT I_SCVEIVA FROM KDINI"));
        tallaCol = ValorEmpresa(QStringLiteral("SELECT I_TALL_COL FROM KDINI"));
        ordre = ValorEmpresa(QStringLiteral("SELECT I_OTALL FROM KDINI"));
        clau = ValorEmpresa(QStringLiteral("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='CAM G ROJO'"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(user.OffScreen.isEmpty()) << user.OffScreen.join(u'\n').toStdString();
    EXPECT_TRUE(dosPagines) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(reoberta);
    EXPECT_EQ(imatges, QStringLiteral("S"));
    EXPECT_EQ(decimals, QStringLiteral("2"));
    EXPECT_EQ(subcompte, QStringLiteral("47710000"));
    EXPECT_EQ(tallaCol, QStringLiteral("S"));
    EXPECT_EQ(ordre, QStringLiteral("P|M|G"));
    EXPECT_EQ(clau, ClauOrdreTallaColor(QStringLiteral("CAM G ROJO"), {"P", "M", "G"}, {"ROJO", "AZUL"}).trimmed());
}

// On a 1024x768 or 1366x768 screen the company's data, Configuración > Datos Iniciales (opened by
// itself at the first start, then from the menu), and its options and parameters dialog open with
// every button of their bars in view: within the main window's area and within the screen, with
// nothing to maximise first.
TEST_F(Journey, TheCompanyDataAndItsOptionsFitTheScreen)
{
    ScriptedUser user(Pictures());
    // The initial data opens by itself on the first start only.
    AnswerFreshFirstStart(user, kClau);
    QStringList fora;
    int mesurades = 0;
    // The bar's buttons shown by a window, each inside the rectangle given in global coordinates.
    const auto botonsDins = [&fora](QWidget* w, const QRect& visible, const QString& nom) {
        int n = 0;
        for (tZ72SpeedButton* b : w->findChildren<tZ72SpeedButton*>()) {
            if (!b->isVisibleTo(w))
                continue;
            ++n;
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (!visible.contains(r))
                fora << QStringLiteral("%1: %2 at %3,%4 %5x%6 outside %7,%8 %9x%10")
                            .arg(nom, b->objectName())
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                            .arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height());
        }
        return n;
    };
    const auto pantalla = [](QWidget* w) {
        return (w->screen() ? w->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    };
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiArea* area = main.AreaMDI();
        const auto mesuraDades = [&](const QString& nom) {
            QMdiSubWindow* sub = nullptr;
            for (QMdiSubWindow* s : area->subWindowList())
                if (s->widget() && s->widget()->inherits("TKDDatosInicialesMFF"))
                    sub = s;
            if (!sub) {
                fora << nom + QStringLiteral(": not open");
                return;
            }
            Processa();
            EXPECT_FALSE(sub->isMaximized()) << nom.toStdString();
            const QRect vista(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            const QRect finestra(sub->mapToGlobal(QPoint(0, 0)), sub->size());
            if (!vista.contains(finestra))
                fora << QStringLiteral("%1: the window %2x%3 in an area of %4x%5")
                            .arg(nom).arg(finestra.width()).arg(finestra.height()).arg(vista.width()).arg(vista.height());
            const int n = botonsDins(sub->widget(), vista.intersected(pantalla(&main)), nom);
            EXPECT_GE(n, 2) << nom.toStdString();
            // FIN saves, ESC leaves.
            for (const char* boto : {"BotoFIN", "BotoESC"}) {
                auto* b = sub->widget()->findChild<tZ72SpeedButton*>(QLatin1String(boto));
                EXPECT_TRUE(b && b->isVisibleTo(sub->widget())) << nom.toStdString() << " " << boto;
            }
            user.Picture(&main, nom);
            ++mesurades;
            sub->close();
            WaitFor([area] { return area->subWindowList().isEmpty(); }, 5000);
        };
        // Opened by itself at the first start, then from Configuración > Datos Iniciales.
        WaitFor([area] {
            for (QMdiSubWindow* s : area->subWindowList())
                if (s->widget() && s->widget()->inherits("TKDDatosInicialesMFF"))
                    return true;
            return false;
        }, 20000);
        mesuraDades(QStringLiteral("initial-data-first-start"));
        if (!OpenByOperation(main, OperacioDadesInicials))
            ADD_FAILURE() << "Datos Iniciales did not open from the menu";
        mesuraDades(QStringLiteral("initial-data-from-the-menu"));
        // Configuración > Definir Operaciones > Opciones y Parámetros: a dialog of its own.
        user.Expect(QStringLiteral("KDEMCOF"), [&](QWidget* w) {
            WaitFor([w] { return w->isVisible(); });
            Processa();
            const QRect marc = w->frameGeometry();
            if (!pantalla(w).contains(marc))
                fora << QStringLiteral("options: the dialog at %1,%2 %3x%4").arg(marc.x()).arg(marc.y()).arg(marc.width()).arg(marc.height());
            EXPECT_FALSE(w->isMaximized());
            EXPECT_GE(botonsDins(w, pantalla(w), QStringLiteral("options")), 2);
            user.Picture(w, QStringLiteral("company-options"));
            ++mesurades;
            ScriptedUser::Click(w, QStringLiteral("BotoESC"));
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, OperacioOpcionsEmpresa));
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(mesurades, 3);
    EXPECT_TRUE(fora.isEmpty()) << fora.join(u'\n').toStdString();
    EXPECT_TRUE(user.OffScreen.isEmpty()) << user.OffScreen.join(u'\n').toStdString();
}
