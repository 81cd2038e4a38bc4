// The main window at 1024x768 when the print queue's indicator opens a status bar below the MDI
// area (a job that waits or fails with no printer): the children keep their buttons in view.
#include "MainFSuport.h"
#include "Z72.Util.Geometry.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using mainftest::MainF;

namespace {

// One monitor of the given size.
void PosaPantalla(QSize parMida)
{
    SetEntornPantallaProvider([parMida] {
        EntornPantalla e;
        const QRect r(QPoint(0, 0), parMida);
        e.monitor = {r, r};
        e.pantalla = {r, r};
        return e;
    });
}

// A child with its bar of buttons at the bottom, as the framework's windows have it.
QWidget* FillaAmbBotons(QPushButton*& parBoto)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addStretch();
    parBoto = new QPushButton(QStringLiteral("Aceptar"), w);
    l->addWidget(parBoto);
    w->setMinimumSize(300, 200);
    return w;
}

bool DinsDeLArea(QMdiArea* parArea, QWidget* parBoto)
{
    const QRect r(parBoto->mapTo(parArea->viewport(), QPoint(0, 0)), parBoto->size());
    return parArea->viewport()->rect().contains(r);
}

}  // namespace

TEST_F(MainF, AStatusBarOpenedBelowTheAreaKeepsTheChildrensButtonsInView)
{
    const QSize pantalla(1024, 768);
    PosaPantalla(pantalla);
    auto* f = CreaFinestra();
    f->resize(pantalla);
    Mostra(f);
    QCoreApplication::processEvents();
    QMdiArea* area = f->AreaMDI();
    const QSize abans = area->viewport()->size();

    // One child as tall as the area (the opener fits a taller one to it), one smaller at its top, one
    // maximised.
    QPushButton *botoAlt = nullptr, *botoPetit = nullptr, *botoMax = nullptr;
    QMdiSubWindow* alt = area->addSubWindow(FillaAmbBotons(botoAlt));
    alt->setGeometry(QRect(QPoint(10, 0), QSize(500, abans.height())));
    alt->show();
    QMdiSubWindow* petit = area->addSubWindow(FillaAmbBotons(botoPetit));
    petit->setGeometry(520, 0, 400, 300);
    petit->show();
    QMdiSubWindow* max = area->addSubWindow(FillaAmbBotons(botoMax));
    max->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(DinsDeLArea(area, botoAlt));

    // What the print queue does where the desktop has no tray.
    auto* indicador = new QToolButton;
    indicador->setText(QStringLiteral("P"));
    f->statusBar()->addPermanentWidget(indicador);
    indicador->show();
    QCoreApplication::processEvents();
    ASSERT_LT(area->viewport()->height(), abans.height()) << "the status bar takes its rows from the area";

    for (QPushButton* b : {botoAlt, botoPetit, botoMax})
        EXPECT_TRUE(DinsDeLArea(area, b)) << b->mapTo(area->viewport(), QPoint(0, 0)).y() << " in "
                                          << area->viewport()->height();
    // The small child stays where the user left it; the window stays on the screen.
    EXPECT_EQ(petit->geometry(), QRect(520, 0, 400, 300));
    EXPECT_LE(f->height(), pantalla.height());
    EXPECT_TRUE(f->statusBar()->geometry().bottom() < f->height());
    f->grab().save(QDir::temp().filePath(QStringLiteral("mainf-barra-estat-1024x768.png")));
    SetEntornPantallaProvider(nullptr);
}
