// The attachment field offscreen: layout and height, selection by mouse and keys, the Delete key
// and the files it owns.
#include "TestSupport.h"
#include "Z72.Correu.EditAdjunts.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Tecla(QWidget* w, int parTecla)
{
    QKeyEvent e(QEvent::KeyPress, parTecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Clic(QWidget* w, const QPoint& p)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class EditAdjunts : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPare.resize(400, 200);
        fAltre = new QWidget(&fPare);
        fAltre->setFocusPolicy(Qt::StrongFocus);
        fAltre->setGeometry(0, 150, 50, 20);
        fEdit = new tZ72EditAdjunts(&fPare);
        fEdit->setGeometry(0, 0, 300, 20);
        fPare.show();
        fPare.activateWindow();
        QApplication::processEvents();
        fAltre->setFocus();
        QApplication::processEvents();
    }
    QString Fitxer(const char* nom)
    {
        const QString r = fDir.filePath(L(nom));
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return r;
    }
    QList<bool> Seleccio() const
    {
        QList<bool> r;
        for (int i = 0; i < fEdit->Count(); ++i)
            r << fEdit->Llista().GetSelected(i);
        return r;
    }
    QTemporaryDir fDir;
    QWidget fPare;
    QWidget* fAltre = nullptr;
    tZ72EditAdjunts* fEdit = nullptr;
};

TEST_F(EditAdjunts, HeightAndWrapping)
{
    // Without a parent the list is kept and never measured.
    tZ72EditAdjunts solta;
    solta.Add(L("factura.pdf"), {});
    EXPECT_EQ(solta.RectangleAdjunt(0), QRect(QPoint(0, 0), QPoint(10, 10)));
    EXPECT_EQ(solta.Count(), 1);

    const int th = fEdit->fontMetrics().height();
    EXPECT_EQ(fEdit->height(), th + 8);
    int redimensionat = 0;
    fEdit->OnResize = [&] { ++redimensionat; };
    const QString a = L("primer-document-adjunt.pdf"), b = L("segon-document-adjunt.pdf");
    const int tw0 = fEdit->fontMetrics().horizontalAdvance(a), tw1 = fEdit->fontMetrics().horizontalAdvance(b);
    // Wide enough for both on one line, then one pixel too narrow.
    fEdit->resize(tw0 + tw1 + 54 + 4, fEdit->height());
    fEdit->Add(a, {});
    fEdit->Add(b, {});
    EXPECT_EQ(fEdit->RectangleAdjunt(1).top(), 4);
    EXPECT_EQ(fEdit->RectangleAdjunt(1).left(), 4 + tw0 + 30);
    EXPECT_EQ(fEdit->height(), 4 + th + 4);
    fEdit->resize(tw0 + tw1 + 54 + 3, fEdit->height());
    fEdit->AjustaAlcada();
    EXPECT_EQ(fEdit->RectangleAdjunt(1).topLeft(), QPoint(4, 4 + th + 4));
    EXPECT_EQ(fEdit->height(), 4 + th + 4 + th + 4);
    EXPECT_GE(redimensionat, 1);
}

TEST_F(EditAdjunts, MouseAndArrowSelection)
{
    fEdit->Add(L("a.pdf"), {});
    fEdit->Add(L("b.pdf"), {});
    fEdit->Add(L("c.pdf"), {});
    // The first click on an unfocused field leaves the first attachment selected.
    Clic(fEdit, fEdit->RectangleAdjunt(0).center());
    ASSERT_TRUE(fEdit->hasFocus());
    EXPECT_EQ(Seleccio(), (QList<bool>{true, false, false}));
    // Clicking it again deselects it; another one is selected alone.
    Clic(fEdit, fEdit->RectangleAdjunt(0).center());
    EXPECT_EQ(Seleccio(), (QList<bool>{false, false, false}));
    Clic(fEdit, fEdit->RectangleAdjunt(2).center());
    EXPECT_EQ(Seleccio(), (QList<bool>{false, false, true}));
    // A click on no attachment changes nothing.
    Clic(fEdit, QPoint(fEdit->width() - 2, fEdit->height() - 2));
    EXPECT_EQ(Seleccio(), (QList<bool>{false, false, true}));
    // Right stops at the last, Left at the first.
    Tecla(fEdit, Qt::Key_Right);
    EXPECT_EQ(Seleccio(), (QList<bool>{false, false, true}));
    Tecla(fEdit, Qt::Key_Left);
    Tecla(fEdit, Qt::Key_Left);
    Tecla(fEdit, Qt::Key_Left);
    EXPECT_EQ(Seleccio(), (QList<bool>{true, false, false}));
    // Leaving clears the selection.
    fAltre->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Seleccio(), (QList<bool>{false, false, false}));
}

TEST_F(EditAdjunts, DeleteKeyRespectsPermissionAndRemovesTemporaryFiles)
{
    const QString temporal = Fitxer("t.pdf");
    const QString propi = Fitxer("p.pdf");
    fEdit->Add(L("fixe.pdf"), {{propi, false, L("fixe.pdf")}});
    fEdit->Add(L("temporal.pdf"), {{temporal, true, L("temporal.pdf")}});
    tZ72Adjunt fixe = fEdit->Llista().GetAdjunt(0);
    fixe.UsuariPotEsborrar = false;
    fEdit->Llista().SetAdjunt(0, fixe);
    fEdit->setFocus();
    QApplication::processEvents();
    // The first is selected on entry and may not be removed.
    Tecla(fEdit, Qt::Key_Delete);
    EXPECT_EQ(fEdit->Count(), 2);
    Tecla(fEdit, Qt::Key_Right);
    Tecla(fEdit, Qt::Key_Delete);
    ASSERT_EQ(fEdit->Count(), 1);
    EXPECT_EQ(fEdit->Llista().NomAdjunt(0), L("fixe.pdf"));
    // The one before takes the selection; the removed one's temporary file is gone.
    EXPECT_EQ(Seleccio(), (QList<bool>{true}));
    EXPECT_FALSE(QFile::exists(temporal));
    fEdit->Clear();
    EXPECT_TRUE(QFile::exists(propi));
    EXPECT_EQ(fEdit->height(), fEdit->fontMetrics().height() + 8);
}

}  // namespace
