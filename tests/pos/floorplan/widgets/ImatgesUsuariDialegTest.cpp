// The user's own pictures in the ornament and floor dialogs: a file read into the first free
// slot, a file that is not a picture refused and not kept, a large one kept with a notice, a
// deletion asked for, and a deleted picture refused as the object's choice.
#include "EmpresaProva.h"
#include "VQ.Taules.Abstracte.h"
#include "VQ.Taules.Generador.Propietats.h"
#include "VQ.Taules.ImatgesUsuari.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class ImatgesUsuariDialeg : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        OnMissatgeTaules = [this](const QString& parTexte, int, int) {
            fMissatges << parTexte;
            return fResposta;
        };
        OnDemanaFitxerImatgeTaules = [this](QWidget*) { return fFitxer; };
    }
    void TearDown() override
    {
        OnMissatgeTaules = nullptr;
        OnDemanaFitxerImatgeTaules = nullptr;
        EmpresaProva::TearDown();
    }
    QString Fitxer(const QString& parNom, const QImage& parImatge)
    {
        const QString cami = root.file(parNom);
        EXPECT_TRUE(parImatge.save(cami));
        return cami;
    }
    int Files(const char* taula)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM KDANX WHERE X_TABLA=:t"), {{QStringLiteral("t"), QString::fromLatin1(taula)}})
            .toInt();
    }

    QStringList fMissatges;
    int fResposta = mrOk;
    QString fFitxer;
};

// A click on the grid cell of a picture number (or the new-picture cell).
void Clica(TVQTADEFAF& d, int parNumero, Qt::MouseButton parBoto = Qt::LeftButton)
{
    const QRect r = d.RectCellaImatge(parNumero);
    ASSERT_FALSE(r.isEmpty()) << parNumero;
    QTest::mouseClick(d.DrawGridImatges, parBoto, {}, r.center());
}

QImage Quadre(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    return img;
}

}  // namespace

TEST_P(ImatgesUsuariDialeg, APictureIsReadIntoTheFirstFreeSlotAndChosen)
{
    tVQDadesDibuixOrnamento ornament;
    TVQTADEFOF o(nullptr, 50301, tZ72Opcions());
    o.ExecutaFormCreate();
    QList<int> canviades;
    o.OnImatgeUsuariCanviada = [&](int n) { canviades << n; };
    o.IndicaDades(&ornament, false);
    ASSERT_NE(o.MenuImatges, nullptr);
    EXPECT_FALSE(o.MenuItemEsborrar->isEnabled());
    // The grid: the built-in pictures, the colour cell, then the new-picture cell.
    const int nova = TVQTADEFAF::CellaNovaImatge;
    EXPECT_EQ(o.CellesImatges(), (QList<int>{101, 102, 103, 104, 105, 100, nova}));
    EXPECT_EQ(o.RectCellaImatge(100), QRect(0, 60, 60, 60));
    fFitxer = Fitxer(QStringLiteral("planta.png"), Quadre(50, 40));
    Clica(o, nova);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join(u'|').toStdString();
    EXPECT_EQ(o.ImatgeEscollida(), 160);
    EXPECT_EQ(canviades, QList<int>{160});
    EXPECT_EQ(Files("TPT_O"), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT X_CODIGO FROM KDANX WHERE X_TABLA='TPT_O'")).toString().trimmed(),
              QStringLiteral("000"));
    // A picture of more than 320 points is kept, with a notice; it goes to the next slot.
    EXPECT_EQ(o.CellesImatges(), (QList<int>{101, 102, 103, 104, 105, 100, 160, nova}));
    Clica(o, 101);
    EXPECT_EQ(o.ImatgeEscollida(), 101);
    fFitxer = Fitxer(QStringLiteral("gran.png"), Quadre(400, 200));
    Clica(o, nova);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(o.ImatgeEscollida(), 161);
    EXPECT_EQ(Files("TPT_O"), 2);
    EXPECT_EQ(o.NombreImatgesUsuari(), 2);
    // A file that is not a picture: an error, and no row is left behind.
    fMissatges.clear();
    Clica(o, 101);
    fFitxer = root.file(QStringLiteral("text.png"));
    QFile f(fFitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    Clica(o, nova);
    EXPECT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(Files("TPT_O"), 2);
    EXPECT_EQ(o.ImatgeEscollida(), 101);
    // Cancelling the file dialog does nothing.
    fFitxer.clear();
    fMissatges.clear();
    EXPECT_FALSE(o.LlegeixImatgeUsuari());
    EXPECT_TRUE(fMissatges.isEmpty());
    // "Leer Imagen" on a user cell reads the file into that slot, not a new one.
    Clica(o, 161, Qt::RightButton);
    EXPECT_EQ(o.ImatgeEscollida(), 161);
    EXPECT_TRUE(o.MenuImatges->isVisible());
    o.MenuImatges->hide();
    fFitxer = Fitxer(QStringLiteral("petita.png"), Quadre(30, 30));
    o.MenuItemLeer->trigger();
    EXPECT_EQ(o.ImatgeEscollida(), 161);
    EXPECT_EQ(Files("TPT_O"), 2);
    // A double click on a picture accepts it: the first press of the pair chooses the cell (a
    // widget's simulated double click carries no press of its own, so it is sent as a user's is).
    const QRect r160 = o.RectCellaImatge(160);
    QTest::mouseClick(o.DrawGridImatges, Qt::LeftButton, {}, r160.center());
    EXPECT_EQ(o.result(), int(QDialog::Rejected));
    QTest::mouseDClick(o.DrawGridImatges, Qt::LeftButton, {}, r160.center());
    EXPECT_EQ(o.result(), int(QDialog::Accepted));
    EXPECT_EQ(ornament.Dibujo, 160);
    // A new dialog finds both stored pictures.
    TVQTADEFOF segon(nullptr, 50301, tZ72Opcions());
    segon.ExecutaFormCreate();
    segon.IndicaDades(&ornament, false);
    EXPECT_EQ(segon.NombreImatgesUsuari(), 2);
    EXPECT_EQ(segon.ImatgeEscollida(), 160);
    EXPECT_TRUE(segon.ImatgeValida());
}

TEST_P(ImatgesUsuariDialeg, ADeletedPictureIsAskedForAndThenRefusedAsAChoice)
{
    ASSERT_TRUE(GravaImatgeUsuari(Empresa(), QStringLiteral("TPT_P"), 0, [] {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        Quadre(20, 20).save(&buf, "PNG");
        return b;
    }(), QStringLiteral("png")));
    tVQDadesDibuixParedSuelo terra;
    terra.Forma = 5;
    terra.Dibujo = 260;
    TVQTADEFPF p(nullptr, 50301, tZ72Opcions());
    p.ExecutaFormCreate();
    QList<int> esborrades;
    p.OnImatgeUsuariEsborrada = [&](int n) { esborrades << n; };
    p.IndicaDades(&terra, false);
    EXPECT_EQ(p.ImatgeEscollida(), 260);
    ASSERT_TRUE(p.MenuItemEsborrar->isEnabled());
    // "No" keeps it, from the pop-up menu as from the Delete key on the grid.
    fResposta = mrNo;
    p.MenuItemEsborrar->trigger();
    EXPECT_EQ(fMissatges.size(), 1);
    p.show();
    QApplication::setActiveWindow(&p);
    p.DrawGridImatges->setFocus();
    ASSERT_TRUE(p.DrawGridImatges->hasFocus());
    int tecla = Qt::Key_Delete;
    p.FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(fMissatges.size(), 2);
    EXPECT_EQ(Files("TPT_P"), 1);
    EXPECT_TRUE(esborrades.isEmpty());
    fResposta = mrYes;
    p.MenuItemEsborrar->trigger();
    EXPECT_EQ(Files("TPT_P"), 0);
    EXPECT_EQ(esborrades, QList<int>{260});
    // The choice went one cell back, to the colour; the emptied slot shows a red cross.
    EXPECT_EQ(p.ImatgeEscollida(), 200);
    const QImage graella = p.DrawGridImatges->grab().toImage();
    const QRect r260 = p.RectCellaImatge(260);
    EXPECT_EQ(graella.pixelColor(r260.center()), QColor(Qt::red));
    EXPECT_EQ(graella.pixelColor(r260.topLeft() + QPoint(30, 4)), QColor(Qt::white));
    EXPECT_EQ(graella.pixelColor(p.RectCellaImatge(200).center() + QPoint(0, 25)), ColorQt(p.ColorFijo));
    // Its slot stays, with nothing in it: choosing it is refused and the dialog stays open.
    EXPECT_EQ(p.NombreImatgesUsuari(), 1);
    p.EscullImatge(260);
    EXPECT_EQ(p.ImatgeEscollida(), 260);
    EXPECT_FALSE(p.ImatgeValida());
    fMissatges.clear();
    p.BotoINT->click();
    EXPECT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(terra.Dibujo, 260);
    EXPECT_TRUE(p.isVisible() || p.result() != int(QDialog::Accepted));
    // Esc with the object's own picture deleted accepts the valid choice instead of cancelling.
    p.EscullImatge(203);
    p.reject();
    EXPECT_EQ(p.result(), int(QDialog::Accepted));
    EXPECT_EQ(terra.Dibujo, 203);
}

EMPRESA_PROVA_MOTORS(ImatgesUsuariDialeg);
