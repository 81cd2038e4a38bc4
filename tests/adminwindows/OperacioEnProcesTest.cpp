// The progress window of long work such as creating a company: on top of the modal window
// that asked for it.
#include "Z72.FinestresDef.Tractament.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

// It opens over the modal window that asked for the work (its parent, so the window manager
// keeps it above), shown while the work runs, even when another window had the focus.
TEST(OperacioEnProces, ShowsOverTheModalWindowThatAskedForTheWork)
{
    QWidget altra;
    altra.show();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    QApplication::setActiveWindow(&altra);
    bool trobada = false;
    QWidget* pare = nullptr;
    bool visible = false;
    EXPECT_TRUE(ExecutaOperacioEnProces(QStringLiteral("Crear Empresa"), QStringLiteral("Procesando"), false, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("TZ72OENPRF") || !w->isVisible())
                continue;
            trobada = true;
            pare = w->parentWidget();
            visible = w->isVisible();
        }
    }));
    ASSERT_TRUE(trobada);
    EXPECT_EQ(pare, &modal);
    EXPECT_TRUE(visible);
}
