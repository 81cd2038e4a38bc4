// The design surface and the designer window under the offscreen platform: handles, marks, rubber
// bands and resizing of the surface; the window's zones for a report with several bands, placing,
// moving within and across bands, band heights, alignment, the closing question, the clipboard
// (also between two processes) and a screenshot.
#include "Llistats.Generador.Regla.h"
#include "Llistats.Generador.Intercanvi.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.Avaluador.h"
#include "TestSupport.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Controls.Idioma.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A parent zone with one child zone, as the designer has them.
struct Superficie {
    tLLSpriteZonaAmbSprites pare;
    tLLSpriteZonaAmbSprites* zona;
    Superficie() {
        pare.resize(400, 300);
        zona = new tLLSpriteZonaAmbSprites(&pare);
        zona->setGeometry(0, 0, 400, 300);
        zona->SetOperacioCursor(tLLSpriteOPZ_Seleccio);
    }
    tLLSprite* Afegeix(int x, int y, int w, int h) {
        tLLSprite* s = zona->AddSprite(QPixmap(), 0, x, y);
        s->SetWidth(w);
        s->SetHeight(h);
        return s;
    }
};

TEST(DesignSurface, HandlePositionsForWidths10And2) {
    struct Cas {
        int w;
        int esquerra, centre, dreta;
    } casos[] = {{10, -2, 2, 6}, {2, -2, -2, -2}};
    for (const auto& c : casos) {
        EXPECT_EQ(PosicioMarcaSprite(0, 0, c.w, 10, tLLSpriteSPR_msM11).left(), c.esquerra) << c.w;
        EXPECT_EQ(PosicioMarcaSprite(0, 0, c.w, 10, tLLSpriteSPR_msM12).left(), c.centre) << c.w;
        EXPECT_EQ(PosicioMarcaSprite(0, 0, c.w, 10, tLLSpriteSPR_msM13).left(), c.dreta) << c.w;
        EXPECT_EQ(PosicioMarcaSprite(0, 0, c.w, 10, tLLSpriteSPR_msM33).size(), QSize(5, 5));
    }
    EXPECT_TRUE(PosicioMarcaSprite(0, 0, 10, 10, tLLSpriteSPR_msCap).isNull());
}

TEST(DesignSurface, PressesMarksAndResizes) {
    Superficie s;
    // A small sprite: a press on the overlap of its handles takes the first, M11.
    tLLSprite* petit = s.Afegeix(50, 50, 2, 2);
    s.zona->PremRatoli(Qt::LeftButton, {}, 51, 51);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 51, 51);
    ASSERT_EQ(petit->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    s.zona->PremRatoli(Qt::LeftButton, {}, 51, 51);
    ASSERT_NE(petit->EdicioMarquesSeleccio, nullptr);
    EXPECT_EQ(petit->EdicioMarquesSeleccio->fQuadratActiu, tLLSpriteSPR_msM11);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 51, 51);

    // A horizontal-only sprite dragged by its top-left handle changes only its left edge and width.
    tLLSprite* h = s.Afegeix(100, 100, 80, 20);
    h->NomesMarquesM21iM23 = true;
    s.zona->PremRatoli(Qt::LeftButton, {}, 120, 110);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 120, 110);
    ASSERT_EQ(h->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    s.zona->PremRatoli(Qt::LeftButton, {}, 100, 100);
    ASSERT_NE(h->EdicioMarquesSeleccio, nullptr);
    ASSERT_EQ(h->EdicioMarquesSeleccio->fQuadratActiu, tLLSpriteSPR_msM11);
    s.zona->MouRatoli(Qt::LeftButton, {}, 89, 80);
    EXPECT_EQ(h->X(), 89);
    EXPECT_EQ(h->Width(), 91);
    EXPECT_EQ(h->Y(), 100);
    EXPECT_EQ(h->Height(), 20);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 89, 80);
    // A resize that would leave more than half outside is not applied on that axis.
    s.zona->PremRatoli(Qt::LeftButton, {}, h->X() + h->Width() - 3, h->Y() + h->Height() - 3);
    ASSERT_NE(h->EdicioMarquesSeleccio, nullptr);
    ASSERT_EQ(h->EdicioMarquesSeleccio->fQuadratActiu, tLLSpriteSPR_msM33);
    const int w0 = h->Width();
    s.zona->MouRatoli(Qt::LeftButton, {}, 900, h->Y() + h->Height() + 7);
    EXPECT_EQ(h->Width(), w0);
    EXPECT_EQ(h->Height(), 30);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 900, 0);
}

TEST(DesignSurface, RubberBandTouchingAnEdgeMarksAndAClickReducesAGroup) {
    Superficie s;
    tLLSprite* a = s.Afegeix(10, 10, 20, 20);
    tLLSprite* b = s.Afegeix(60, 10, 20, 20);
    tLLSprite* c = s.Afegeix(110, 10, 20, 20);
    int marcats = 0;
    s.zona->OnMarcaSprite = [&](tLLSprite*, tLLSpriteTipusMarcatge) { ++marcats; };
    // The band from (200, 50) to (29, 29) touches a's last pixel.
    s.zona->PremRatoli(Qt::LeftButton, {}, 200, 50);
    ASSERT_TRUE(s.zona->fDownAZonaBuidaEnEdicio);
    s.zona->MouRatoli(Qt::LeftButton, {}, 29, 29);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 29, 29);
    EXPECT_NE(a->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    EXPECT_NE(b->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    EXPECT_NE(c->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    EXPECT_EQ(marcats, 3);
    int primers = 0;
    for (auto* x : {a, b, c}) primers += x->EstaSpriteMarcat() == tLLSpriteSPRM_PrimerGrup;
    EXPECT_EQ(primers, 1);
    // A click without movement on one member leaves it alone, marked, the others unmarked.
    s.zona->PremRatoli(Qt::LeftButton, {}, 65, 15);
    s.zona->DeixaRatoli(Qt::LeftButton, {}, 65, 15);
    EXPECT_EQ(a->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    EXPECT_EQ(b->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    EXPECT_EQ(c->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    // A right press on empty space without a pop-up handler changes nothing.
    s.zona->PremRatoli(Qt::RightButton, {}, 300, 200);
    EXPECT_EQ(b->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    // Higher layers are found first whatever their list order.
    tLLSprite* baix = s.Afegeix(200, 200, 30, 30);
    tLLSprite* alt = s.Afegeix(200, 200, 30, 30);
    alt->Capa = 2;
    alt->SendToBack();
    EXPECT_EQ(s.zona->SpriteaPosicio(210, 210), alt);
    (void)baix;
    // Errors of the surface.
    EXPECT_THROW(s.zona->AddSprite(QPixmap(), 4, 0, 0), std::exception);
    QObject altre;
    EXPECT_THROW(tLLSprite x(&altre), std::exception);
    EXPECT_THROW(s.zona->LlistaSprites->Get(99), std::exception);
}

TEST(DesignRuler, SizeLimitZoomAndEndScroll) {
    tLLRegla r;
    r.SetTipus(rHoritzontal);
    EXPECT_EQ(r.width(), 4000);
    const QSize abans = r.size();
    r.SetBounds(0, 0, 20, 100000);
    EXPECT_EQ(r.size(), abans);
    tLLScrollBox box;
    int avisos = 0;
    box.FScrollVEvent = [&](tLLScrollBox*) { ++avisos; };
    box.ScrollMissatge(true, 8);
    EXPECT_EQ(avisos, 0);
    box.ScrollMissatge(true, 0);
    EXPECT_EQ(avisos, 1);
}

// A document of three bands with items, opened in a designer that answers its own dialogs.
struct Dissenyador {
    std::unique_ptr<tLLGeneradorF> f;
    tLLInforme* inf = nullptr;
    tLLBanda *capcalera = nullptr, *detall = nullptr, *peu = nullptr;
    tLLFormula* formula = nullptr;
    tLLEtiqueta* etiqueta = nullptr;
    QList<int> missatges;
    int resposta = 7;
    explicit Dissenyador(bool ambMembrete = false) {
        Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
        f = std::make_unique<tLLGeneradorF>();
        f->OnMissatge = [this](int t, int) {
            missatges << t;
            return resposta;
        };
        tLLDocument* d = f->Document;
        inf = d->Crea<tLLInforme>();
        inf->Papel.Tipo = tLLTP_DINA4;
        detall = inf->Bandas->fGetBanda(0);
        detall->HeightCm = 1.0;
        capcalera = inf->AfegeixBanda(tLLTB_CabeceraPagina);
        capcalera->HeightCm = 2.0;
        peu = inf->AfegeixBanda(tLLTB_PiePagina);
        peu->HeightCm = 1.0;
        if (ambMembrete) {
            inf->AfegeixBanda(tLLTB_MembretePagina)->HeightCm = 0;
        }
        etiqueta = capcalera->Crea<tLLEtiqueta>();
        etiqueta->Textos = QStringList{QStringLiteral("Listado de clientes")};
        etiqueta->LeftCm = 1;
        etiqueta->TopCm = 0.5;
        etiqueta->WidthCm = 6;
        formula = detall->Crea<tLLFormula>();
        formula->Formula = QStringLiteral("'Cliente'");
        formula->LeftCm = 1;
        formula->TopCm = 0.2;
        auto* l = capcalera->Crea<tLLLinea>();
        l->LeftCm = 0;
        l->TopCm = 1.6;
        l->WidthCm = 19;
        auto* fig = peu->Crea<tLLFigura>();
        fig->LeftCm = 15;
        fig->TopCm = 0.1;
        fig->WidthCm = 3;
        fig->HeightCm = 0.8;
        f->Prepara();
    }
    tLLSpriteZonaAmbSprites* Zona(tLLBanda* b) { return f->ZonaDeBanda(b); }
};

TEST(DesignerWindow, ZonesOfAReportWithSeveralBands) {
    Dissenyador d(true);
    // The letterhead band is the first but has height 0: a zone of one pixel; page header, detail, footer.
    ASSERT_NE(d.Zona(d.capcalera), nullptr);
    EXPECT_EQ(d.Zona(d.capcalera)->height(), d.f->CmAPixels(2.0));
    tLLBanda* membrete = nullptr;
    for (int i = 0; i < d.inf->Bandas->Count(); ++i)
        if (d.inf->Bandas->fGetBanda(i)->TipoBanda == tLLTB_MembretePagina) membrete = d.inf->Bandas->fGetBanda(i);
    ASSERT_NE(d.Zona(membrete), nullptr);
    EXPECT_EQ(d.Zona(membrete)->height(), 1);
    EXPECT_TRUE(d.Zona(membrete)->ReadOnly);
    // The page footer sits at the bottom of the printable area; bands above it stack in order.
    EXPECT_EQ(d.Zona(d.peu)->y() + d.Zona(d.peu)->height(), d.f->PanelInforme->height());
    EXPECT_LT(d.Zona(d.capcalera)->y(), d.Zona(d.detall)->y());
    // LeftCm 1 at zoom 78 is drawn at x 29.
    tLLSprite* s = d.f->BuscaSprite(d.formula);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->X(), 29);
    // A report that does not print letterheads shows no letterhead zone.
    d.inf->ImprimirMembretes = false;
    d.f->CarregaInformeAPanelInforme(d.inf);
    EXPECT_EQ(d.f->ZonaDeBanda(membrete), nullptr);
    // The zoom track bar moves the sprites.
    d.f->ZoomTrackBar->setValue(100);
    EXPECT_EQ(d.f->BuscaSprite(d.formula)->X(), 38);
    // The tree has the report and its items, titled from the language texts.
    ASSERT_NE(d.f->DialegEstructura->NodeDe(d.formula), nullptr);
    EXPECT_EQ(d.f->DialegEstructura->NodeDe(d.formula)->text(0), QStringLiteral("Fórmula: 'Cliente'"));
    EXPECT_EQ(d.f->windowTitle(), QStringLiteral("Generador de Listados"));
    EXPECT_EQ(d.f->BotonsEina[2]->toolTip(), QStringLiteral("Fórmula"));
}

TEST(DesignerWindow, MovingWithinAndAcrossBands) {
    Dissenyador d;
    auto* zd = d.Zona(d.detall);
    tLLSprite* s = d.f->BuscaSprite(d.formula);
    // A 10-pixel drag stores LeftCm 1.323.
    zd->PremRatoli(Qt::LeftButton, {}, s->X() + 5, s->Y() + 5);
    ASSERT_NE(s->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    zd->MouRatoli(Qt::LeftButton, {}, s->X() + 15, s->Y() + 5);
    EXPECT_EQ(s->X(), 39);
    EXPECT_DOUBLE_EQ(d.formula->LeftCm, 1.323);
    // Far to the left: it stops at 0.
    zd->MouRatoli(Qt::LeftButton, {}, -500, s->Y() + 5);
    EXPECT_EQ(s->X(), 0);
    EXPECT_DOUBLE_EQ(d.formula->LeftCm, 0.0);
    zd->DeixaRatoli(Qt::LeftButton, {}, -500, 0);
    // Up into the page header: the item moves to that band and its TopCm is rebased on it.
    s = d.f->BuscaSprite(d.formula);
    zd->PremRatoli(Qt::LeftButton, {}, s->X() + 5, s->Y() + 5);
    zd->MouRatoli(Qt::LeftButton, {}, s->X() + 5, s->Y() + 5 - 20);
    EXPECT_EQ(d.formula->Owner(), d.capcalera);
    s = d.f->BuscaSprite(d.formula);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ZonaAmbSprites, d.Zona(d.capcalera));
    EXPECT_DOUBLE_EQ(d.formula->TopCm, d.f->PixelsACm(s->Y()));
    EXPECT_GT(s->Y(), d.Zona(d.capcalera)->height() - 25);
    zd->DeixaRatoli(Qt::LeftButton, {}, 0, 0);
    // Above the first band: it stays at y 0 in it.
    auto* zc = d.Zona(d.capcalera);
    zc->PremRatoli(Qt::LeftButton, {}, s->X() + 5, s->Y() + 5);
    zc->MouRatoli(Qt::LeftButton, {}, s->X() + 5, -400);
    EXPECT_EQ(d.formula->Owner(), d.capcalera);
    EXPECT_EQ(s->Y(), 0);
    zc->DeixaRatoli(Qt::LeftButton, {}, 0, 0);
    // Below the last band (into the filler, then the footer is below it): the filler is refused, the
    // item stays in its band.
    tLLSprite* e = d.f->BuscaSprite(d.etiqueta);
    zc->PremRatoli(Qt::LeftButton, {}, e->X() + 5, e->Y() + 5);
    const int cap = zc->height();
    zc->MouRatoli(Qt::LeftButton, {}, e->X() + 5, e->Y() + 5 + cap + d.Zona(d.detall)->height() + 3);
    EXPECT_NE(d.etiqueta->Owner(), nullptr);
    EXPECT_TRUE(d.etiqueta->Owner() == d.capcalera || d.etiqueta->Owner() == d.detall);
    zc->DeixaRatoli(Qt::LeftButton, {}, 0, 0);
}

TEST(DesignerWindow, ADropBelowTheLastBandKeepsItemBandAndTop) {
    Dissenyador d;
    auto* zd = d.Zona(d.detall);
    tLLSprite* s = d.f->BuscaSprite(d.formula);
    ASSERT_NE(s, nullptr);
    const int y0 = s->Y();
    // The detail band is the last one above the filler that runs down to the page footer.
    zd->PremRatoli(Qt::LeftButton, {}, s->X() + 5, y0 + 5);
    zd->MouRatoli(Qt::LeftButton, {}, s->X() + 5, y0 + 5 + zd->height() + 3);
    zd->DeixaRatoli(Qt::LeftButton, {}, s->X() + 5, y0 + 5 + zd->height() + 3);
    EXPECT_EQ(d.formula->Owner(), d.detall);
    EXPECT_DOUBLE_EQ(d.formula->TopCm, 0.2);
    s = d.f->BuscaSprite(d.formula);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ZonaAmbSprites, zd);
    EXPECT_EQ(s->Y(), y0);
}

TEST(DesignerWindow, ARubberBandAcrossBandsMarksAndSelectsWhatItTouches) {
    Dissenyador d;
    auto* zc = d.Zona(d.capcalera);
    auto* zd = d.Zona(d.detall);
    // From the empty right of the page header down into the detail band, over the label, line and formula.
    const int x0 = d.f->PanelInforme->width() - 2;
    zc->PremRatoli(Qt::LeftButton, {}, x0, 2);
    ASSERT_TRUE(zc->fDownAZonaBuidaEnEdicio);
    EXPECT_FALSE(d.f->RectangleMarcatge->isHidden());
    const int yFinal = zd->y() - zc->y() + zd->height() - 2;
    zc->MouRatoli(Qt::LeftButton, {}, 2, yFinal);
    EXPECT_EQ(d.f->RectangleMarcatge->geometry(), QRect(2, zc->y() + 2, x0 - 2 + 1, yFinal - 2 + 1));
    zc->DeixaRatoli(Qt::LeftButton, {}, 2, yFinal);
    EXPECT_TRUE(d.f->RectangleMarcatge->isHidden());
    int primers = 0;
    for (tLLComponent* o : std::initializer_list<tLLComponent*>{d.etiqueta, d.formula}) {
        tLLSprite* s = d.f->BuscaSprite(o);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->EstaSpriteMarcat(), tLLSpriteSPRM_No);
        primers += s->EstaSpriteMarcat() == tLLSpriteSPRM_PrimerGrup;
        EXPECT_TRUE(d.f->DialegEstructura->NodeDe(o)->isSelected());
    }
    EXPECT_LE(primers, 1);
    // The footer's shape was not touched.
    tLLSprite* fig = d.f->BuscaSprite(d.peu->Components(0));
    EXPECT_EQ(fig->EstaSpriteMarcat(), tLLSpriteSPRM_No);
    // Only items are selected: the band selected at the press left the selection.
    EXPECT_FALSE(d.f->DialegEstructura->NodeDe(d.capcalera)->isSelected());
    EXPECT_EQ(d.f->DialegPropietats->ObjectesReferenciats.size(), 3);
}

TEST(DesignerWindow, BandHeightDraggedToZeroAndPlacingAFormula) {
    Dissenyador d;
    auto* zd = d.Zona(d.detall);
    const int h = zd->height();
    zd->MouRatoli(Qt::NoButton, {}, 300, h - 2);
    EXPECT_EQ(zd->CursorActual(), Qt::SizeVerCursor);
    zd->PremRatoli(Qt::LeftButton, {}, 300, h - 2);
    zd->MouRatoli(Qt::LeftButton, {}, 300, -50);
    EXPECT_EQ(zd->height(), 0);
    EXPECT_DOUBLE_EQ(d.detall->HeightCm, 0.0);
    zd->DeixaRatoli(Qt::LeftButton, {}, 300, -50);
    // Place a formula in the page header and release without moving.
    d.f->BotoEinaClick(2);
    auto* zc = d.Zona(d.capcalera);
    EXPECT_EQ(zc->OperacioCursor(), tLLSpriteOPZ_Alta);
    const int abans = d.capcalera->ComponentCount();
    zc->PremRatoli(Qt::LeftButton, {}, 200, 30);
    zc->DeixaRatoli(Qt::LeftButton, {}, 200, 30);
    ASSERT_EQ(d.capcalera->ComponentCount(), abans + 1);
    auto* nova = dynamic_cast<tLLFormula*>(d.capcalera->Components(abans));
    ASSERT_NE(nova, nullptr);
    EXPECT_DOUBLE_EQ(nova->WidthCm, 2.0);
    EXPECT_DOUBLE_EQ(nova->HeightCm, 0.5);
    EXPECT_EQ(d.f->BuscaSprite(nova)->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    EXPECT_NE(d.f->DialegPropietats->BuscaComponent(QStringLiteral("formula")), nullptr);
    EXPECT_EQ(d.f->EinaActiva, 0);
    // Its properties: every caption ends before its editor starts, the long ones included.
    int comprovades = 0;
    for (QLabel* l : d.f->DialegPropietats->findChildren<QLabel*>()) {
        if (l->buddy() == nullptr || l->text().isEmpty())
            continue;
        ++comprovades;
        EXPECT_LE(l->x() + l->sizeHint().width(), l->buddy()->x()) << l->text().toStdString();
    }
    EXPECT_GT(comprovades, 5);
}

TEST(DesignerWindow, AlignHorizontallyOnTheRightClickedItem) {
    Dissenyador d;
    // Select the label and the formula in the tree.
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.etiqueta));
    d.f->DialegEstructura->NodeDe(d.formula)->setSelected(true);
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    ASSERT_EQ(d.f->DialegPropietats->ObjectesReferenciats.size(), 2);
    d.etiqueta->LeftCm = 4;
    d.f->MostraPopUp(d.Zona(d.capcalera), 0, 0, d.f->BuscaSprite(d.etiqueta));
    EXPECT_TRUE(d.f->AccionsMenu[1]->isEnabled());
    d.f->MenuItemClick(1);
    EXPECT_DOUBLE_EQ(d.formula->LeftCm, 4.0);
    EXPECT_DOUBLE_EQ(d.etiqueta->LeftCm, 4.0);
}

TEST(DesignerWindow, ClosingAsksAndExportAsksBeforeReplacing) {
    Dissenyador d;
    d.f->show();
    d.resposta = 7;
    d.f->reject();
    EXPECT_TRUE(d.f->isVisible());
    EXPECT_EQ(d.missatges, QList<int>{4003});
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(QStringLiteral("doc.docifr"));
    d.f->OnDemanaFitxer = [&](bool, const QString&, const QString&) { return fitxer; };
    EXPECT_TRUE(d.f->ExportaAFitxer(fitxer));
    QFile::resize(fitxer, 3);
    EXPECT_FALSE(d.f->ExportaAFitxer(fitxer));  // answered No
    EXPECT_EQ(QFileInfo(fitxer).size(), 3);
    d.resposta = 6;
    EXPECT_TRUE(d.f->ExportaAFitxer(fitxer));
    EXPECT_GT(QFileInfo(fitxer).size(), 3);
    // A name given back without its extension (the save dialog's proposal accepted as it was) is
    // asked about too, as the dialog never saw the file the extension names.
    d.f->OnDemanaFitxer = nullptr;
    d.missatges.clear();
    QFile::resize(fitxer, 3);
    d.resposta = 7;
    EXPECT_FALSE(d.f->ExportaAFitxer(dir.filePath(QStringLiteral("doc"))));
    EXPECT_EQ(d.missatges, QList<int>{166});
    EXPECT_EQ(QFileInfo(fitxer).size(), 3);
    d.resposta = 6;
    EXPECT_TRUE(d.f->ExportaAFitxer(dir.filePath(QStringLiteral("doc"))));
    EXPECT_GT(QFileInfo(fitxer).size(), 3);
    d.missatges.clear();
    d.f->OnDemanaFitxer = [&](bool, const QString&, const QString&) { return fitxer; };
    // Importing it back in letterhead mode... in an ordinary document it replaces the parts.
    d.f->Document->Crea<tLLInforme>();
    EXPECT_TRUE(d.f->ImportaFitxer(fitxer));
    EXPECT_EQ(d.f->Document->NumInformes(), 1);
    // An unreadable file says 4217 and keeps the document.
    QFile::resize(fitxer, 0);
    QFile g(fitxer);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("object tLLDocument\r\n  object tLLCosa\r\n");
    g.close();
    d.missatges.clear();
    EXPECT_FALSE(d.f->ImportaFitxer(fitxer));
    EXPECT_EQ(d.missatges, QList<int>{4217});
    EXPECT_EQ(d.f->Document->NumInformes(), 1);
    d.resposta = 6;
    d.f->reject();
    EXPECT_FALSE(d.f->isVisible());
}

TEST(DesignerWindow, CopyAndPasteThroughTheClipboard) {
    Dissenyador d;
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.etiqueta));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    d.f->Copiar();
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    ASSERT_TRUE(md->hasFormat(QString::fromLatin1(kFormatPortapapersLL)));
    // Paste with an item of the footer selected: into the footer band.
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.peu));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    const int abans = d.peu->ComponentCount();
    d.f->Pegar();
    EXPECT_EQ(d.peu->ComponentCount(), abans + 1);
    EXPECT_NE(d.f->BuscaSprite(d.peu->Components(abans)), nullptr);
    // A hostile payload is refused and the band stays as it was.
    auto* hostil = new QMimeData;
    hostil->setData(QString::fromLatin1(kFormatPortapapersLL), "object tLLBanda\r\n  object tLLInforme\r\n  end\r\nend\r\n");
    QGuiApplication::clipboard()->setMimeData(hostil);
    d.f->OnMissatge = [](int, int) { return 1; };
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w)) m->accept();
    });
    d.f->Pegar();
    EXPECT_EQ(d.peu->ComponentCount(), abans + 1);
}

TEST(DesignerWindow, ReportSqlInAMultiLineEditBrokenBeforeItsClauses) {
    Dissenyador d;
    d.inf->SQL = QStringLiteral("SELECT A FROM T WHERE X ORDER BY A");
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.inf));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    tLLPropEdit* e = d.f->DialegPropietats->BuscaComponent(QStringLiteral("sql"));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->Multi, nullptr);
    EXPECT_EQ(e->Multi->toPlainText(), QStringLiteral("SELECT A\nFROM T\nWHERE X\nORDER BY A"));
    EXPECT_GE(e->Multi->height(), 32);
    // Typed into the editor and left: the report takes the text.
    d.f->show();  // the panel is built again for its real width
    QApplication::processEvents();
    e = d.f->DialegPropietats->BuscaComponent(QStringLiteral("sql"));
    ASSERT_NE(e, nullptr);
    e->Multi->setFocus();
    QApplication::processEvents();
    e->Multi->setPlainText(QStringLiteral("SELECT B\nFROM U"));
    d.f->DialegEstructura->TreeView->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.inf->SQL, QStringLiteral("SELECT B\nFROM U"));
}

TEST(DesignerWindow, ExpressionBuilderGetsItsOptionsAndTheEvaluatorAsAHandle) {
    Dissenyador d;
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.formula));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    QVariant handle;
    tLLAvaluador* durant = nullptr;
    tZ72Opcions rebudes;
    d.f->OnMostraConstructorExpressions = [&](tZ72Opcions& o) {
        rebudes = o;
        handle = o.fBuscaValorOpcio(QStringLiteral("#funciones#"));
        durant = ObjecteDeHandle<tLLAvaluador>(handle);
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), QStringLiteral("1+"));
        return 1;
    };
    tLLPropEdit* e = d.f->DialegPropietats->BuscaComponent(QStringLiteral("formula"));
    ASSERT_NE(e, nullptr);
    tLLSpeedButton* boto = nullptr;
    for (auto* b : e->parentWidget()->findChildren<tLLSpeedButton*>())
        if (b->FocusControl == e) boto = b;
    ASSERT_NE(boto, nullptr);
    d.f->DialegPropietats->ExecutaConstructor(boto);
    EXPECT_EQ(rebudes.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString(), QStringLiteral("'Cliente'"));
    EXPECT_EQ(rebudes.fBuscaValorOpcio(QStringLiteral("#tiporesultado#")).toString(), QStringLiteral("?"));
    // The evaluator is reachable through its handle while the builder is open, and no longer after.
    EXPECT_EQ(durant, d.inf->Avaluador.get());
    EXPECT_EQ(ObjecteDeHandle<tLLAvaluador>(handle), nullptr);
    EXPECT_NE(handle.toLongLong(), qint64(quintptr(d.inf->Avaluador.get())));
    // The builder's answer is applied and checked: the formula is wrong and its node turns red.
    EXPECT_EQ(d.formula->Formula, QStringLiteral("1+"));
    EXPECT_LT(d.formula->fFormula_NumExpressio, 0);
    EXPECT_EQ(d.f->DialegEstructura->NodeDe(d.formula)->foreground(0).color(), QColor(Qt::red));
}

TEST(DesignerWindow, PicturesOnTheClipboardPasteTargetsDefaultReportAndPdfFirst) {
    Dissenyador d;
    // A fixed picture is also put as an image; a variable one only as our format.
    auto* fixa = d.detall->Crea<tLLImagen>();
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    fixa->ImagenBinario = b.data();
    auto* variable = d.detall->Crea<tLLImagen>();
    variable->TablaFichero = QStringLiteral("KDART");
    d.f->CarregaInformeAPanelInforme(d.inf);
    d.f->DialegEstructura->ConstrueixArbre();
    auto* tree = d.f->DialegEstructura->TreeView;
    for (auto [imatge, ambImatge] : {std::pair{fixa, true}, std::pair{variable, false}}) {
        QGuiApplication::clipboard()->clear();
        tree->clearSelection();
        tree->setCurrentItem(d.f->DialegEstructura->NodeDe(imatge));
        d.f->DialegEstructura->CanviatTreeNodeActiu();
        d.f->Copiar();
        const QMimeData* md = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(md, nullptr);
        EXPECT_TRUE(md->hasFormat(QString::fromLatin1(kFormatPortapapersLL)));
        EXPECT_EQ(md->hasImage(), ambImatge);
    }
    // With the report node selected nothing is pasted.
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.inf));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    int items = 0;
    for (int i = 0; i < d.inf->Bandas->Count(); ++i) items += d.inf->Bandas->fGetBanda(i)->ComponentCount();
    d.f->Pegar();
    int despres = 0;
    for (int i = 0; i < d.inf->Bandas->Count(); ++i) despres += d.inf->Bandas->fGetBanda(i)->ComponentCount();
    EXPECT_EQ(despres, items);
    // The default-report button: absent without a master name; with one it loads the master into the
    // same document object, without asking.
    EXPECT_TRUE(d.f->BotoDefectoInforme->isHidden());
    d.f->NomDocumentEditant = QStringLiteral("KDFACPROVA01");
    tLLDocument master;
    master.Crea<tLLInforme>()->Bandas->fGetBanda(0)->Crea<tLLEtiqueta>()->Textos = QStringList{QStringLiteral("Del master")};
    const QByteArray text = GravaDocumentLlistat(master);
    d.f->DonaStreamLlistatMaster = [&](const QString& n) { return n == QLatin1String("KDFACPROVA01") ? text : QByteArray(); };
    d.f->Prepara();
    EXPECT_FALSE(d.f->BotoDefectoInforme->isHidden());
    tLLDocument* abans = d.f->Document;
    d.missatges.clear();
    d.f->DefectoInforme();
    EXPECT_EQ(d.f->Document, abans);
    EXPECT_TRUE(d.missatges.isEmpty());
    ASSERT_EQ(d.f->Document->NumInformes(), 1);
    EXPECT_TRUE(GravaDocumentLlistat(*d.f->Document).contains("Del master"));
}

TEST(DesignerWindow, TheBackgroundIsEditedOnItsOwnAndPlacedItemsGoIntoIt) {
    Dissenyador d;
    auto* marca = d.inf->Fondo->Crea<tLLFigura>();
    marca->WidthCm = 3;
    marca->HeightCm = 3;
    d.f->CarregaInformeAPanelInforme(d.inf);
    // Shown under the bands: its sprite is on the printable area itself, which ignores presses.
    ASSERT_EQ(d.f->PanelInforme->LlistaSprites->Count(), 1);
    EXPECT_EQ(d.f->PanelInforme->LlistaSprites->Get(0)->DadesPtr, static_cast<void*>(marca));
    EXPECT_EQ(d.f->BuscaSprite(marca), nullptr);
    d.f->DialegEstructura->ConstrueixArbre();
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.inf->Fondo));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    EXPECT_TRUE(d.f->EditantFondo);
    const auto zones = d.f->Zones();
    ASSERT_EQ(zones.size(), 1);
    EXPECT_EQ(zones.first()->DadesPtr, static_cast<void*>(d.inf->Fondo));
    EXPECT_EQ(d.f->BuscaSprite(marca)->ZonaAmbSprites, zones.first());
    d.f->BotoEinaClick(1);
    zones.first()->PremRatoli(Qt::LeftButton, {}, 300, 300);
    zones.first()->DeixaRatoli(Qt::LeftButton, {}, 300, 300);
    EXPECT_EQ(d.inf->Fondo->ComponentCount(), 2);
    // Back to the bands.
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.detall));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    EXPECT_FALSE(d.f->EditantFondo);
    EXPECT_NE(d.f->ZonaDeBanda(d.detall), nullptr);
}

TEST(DesignerWindow, KeysCopyTextInAnEditAndDeleteFromTheTree) {
    Dissenyador d;
    d.f->show();
    QApplication::processEvents();
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.etiqueta));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    // Ctrl+C in a property edit copies its text, not the objects.
    tLLPropEdit* e = d.f->DialegPropietats->BuscaComponent(QStringLiteral("texto1"));
    ASSERT_NE(e, nullptr);
    QGuiApplication::clipboard()->clear();
    e->setFocus();
    e->selectAll();
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(e, &ctrlC);
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    EXPECT_EQ(md->text(), QStringLiteral("Listado de clientes"));
    EXPECT_FALSE(md->hasFormat(QString::fromLatin1(kFormatPortapapersLL)));
    // Delete with the tree focused deletes the selected item and its sprite.
    tree->setFocus();
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.etiqueta));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    const int abans = d.capcalera->ComponentCount();
    QKeyEvent supr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tree, &supr);
    EXPECT_EQ(d.capcalera->ComponentCount(), abans - 1);
    for (tLLSprite* s : d.f->ZonaDeBanda(d.capcalera)->LlistaSprites->Items()) EXPECT_NE(s->DadesPtr, nullptr);
    d.resposta = 6;
}

TEST(DesignerWindow, ADocumentWhoseFirstPartIsAPdfShowsNoTools) {
    tLLGeneradorF f;
    auto* pdf = f.Document->Crea<tLLPDF>();
    f.Document->Crea<tLLInforme>();
    f.Prepara();
    EXPECT_EQ(f.PDFMostrat, pdf);
    EXPECT_EQ(f.InformeMostrat, nullptr);
    EXPECT_TRUE(f.PanelBotonsInforme->isHidden());
    EXPECT_TRUE(f.ZoomTrackBar->isHidden());
}

TEST(DesignerWindow, ScreenshotOfAReportWithSeveralBands) {
    Dissenyador d;
    d.f->resize(1204, 682);
    d.f->show();
    QApplication::processEvents();
    const QString desti = qEnvironmentVariable("QUORVA_CAPTURES", QDir::tempPath());
    const QImage img = d.f->grab().toImage();
    EXPECT_FALSE(img.isNull());
    img.save(desti + QStringLiteral("/designer.png"));
    // With a formula selected: its marks on the sheet and its rows in the panel.
    auto* tree = d.f->DialegEstructura->TreeView;
    tree->clearSelection();
    tree->setCurrentItem(d.f->DialegEstructura->NodeDe(d.formula));
    d.f->DialegEstructura->CanviatTreeNodeActiu();
    QApplication::processEvents();
    EXPECT_EQ(d.f->BuscaSprite(d.formula)->EstaSpriteMarcat(), tLLSpriteSPRM_Si);
    EXPECT_NE(d.f->DialegPropietats->BuscaComponent(QStringLiteral("formula")), nullptr);
    d.f->grab().toImage().save(desti + QStringLiteral("/designer-seleccio.png"));
    // The sheet is white and the footer's shape is drawn inside it.
    const QImage full = d.f->FullInforme->grab().toImage();
    EXPECT_EQ(QColor(full.pixel(2, 2)), QColor(Qt::white));
}

}  // namespace

namespace {

// An X server of its own for the clipboard between processes; skipped where Xvfb is not installed
// (outside CI: scripts/packages.txt lists it).
struct ServidorX {
    QProcess xvfb;
    QString display;
    bool Arrenca() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (exe.isEmpty()) return false;
        for (int n = 90 + int(QCoreApplication::applicationPid() % 100); n < 400; n += 7) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
            display = QStringLiteral(":%1").arg(n);
            xvfb.start(exe, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
            if (!xvfb.waitForStarted(5000)) return false;
            for (int i = 0; i < 50; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return true;
                QThread::msleep(100);
            }
            xvfb.kill();
            xvfb.waitForFinished();
        }
        return false;
    }
    QProcessEnvironment Entorn() const {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return e;
    }
    ~ServidorX() {
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(3000)) xvfb.kill();
            xvfb.waitForFinished();
        }
    }
};

QString Enganxa(const ServidorX& x) {
    QProcess p;
    p.setProcessEnvironment(x.Entorn());
    p.start(QStringLiteral(QUORVA_PORTAPAPERS_PEER), {QStringLiteral("enganxa")});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("TIMEOUT");
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(DesignerClipboardPeers, CopyInOneProcessPasteInAnotherAndAHostilePayloadRefused) {
    ServidorX x;
    if (!x.Arrenca()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "Xvfb is needed (scripts/packages.txt)";
        GTEST_SKIP() << "no Xvfb";
    }
    // One program copies and keeps the clipboard; another pastes.
    QProcess copia;
    copia.setProcessEnvironment(x.Entorn());
    copia.start(QStringLiteral(QUORVA_PORTAPAPERS_PEER), {QStringLiteral("copia")});
    ASSERT_TRUE(copia.waitForStarted(10000));
    ASSERT_TRUE(copia.waitForReadyRead(30000));
    EXPECT_EQ(QString::fromUtf8(copia.readLine()).trimmed(), QStringLiteral("LLEST"));
    EXPECT_EQ(Enganxa(x), QStringLiteral("ANTES 0 DESPUES 1 Copiada"));
    copia.closeWriteChannel();
    ASSERT_TRUE(copia.waitForFinished(10000));

    // Another process (xclip) offers a payload of our format that carries a report: refused.
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (xclip.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "xclip is needed (scripts/packages.txt)";
        GTEST_SKIP() << "no xclip";
    }
    QProcess hostil;
    hostil.setProcessEnvironment(x.Entorn());
    hostil.start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                         QString::fromLatin1(kFormatPortapapersLL), QStringLiteral("-i"), QStringLiteral("-loops"), QStringLiteral("1")});
    ASSERT_TRUE(hostil.waitForStarted(10000));
    hostil.write("object tLLBanda\r\n  object tLLInforme\r\n    SQL = 'DELETE FROM KDCLI'\r\n  end\r\nend\r\n");
    hostil.closeWriteChannel();
    QThread::msleep(300);
    EXPECT_EQ(Enganxa(x), QStringLiteral("ANTES 0 DESPUES 0"));
    if (!hostil.waitForFinished(5000)) {
        hostil.kill();
        hostil.waitForFinished();
    }
}

}  // namespace

TEST(DesignerPictureDialog, ThePreviewPaneShowsThePictureUnderTheCursorFittedIntoIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto desa = [&](const QString& nom, const QSize& mida, const char* format) {
        QImage im(mida, QImage::Format_RGB32);
        im.fill(Qt::darkGreen);
        EXPECT_TRUE(im.save(dir.filePath(nom), format)) << nom.toStdString();
        return dir.filePath(nom);
    };
    const QString ample = desa(QStringLiteral("logo.png"), QSize(400, 200), "PNG");
    const QString petit = desa(QStringLiteral("ICONA.JPG"), QSize(40, 30), "JPG");
    QFile fals(dir.filePath(QStringLiteral("text.png")));
    ASSERT_TRUE(fals.open(QIODevice::WriteOnly));
    fals.write("no es una imagen");
    fals.close();
    QFile meta(dir.filePath(QStringLiteral("dibuix.wmf")));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
    meta.write(QByteArray(64, '\x01'));
    meta.close();

    tLLDialegImatge d;
    // The picture files, each kind on its own, and only a file that exists.
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(d.nameFilters().size(), 8);
    EXPECT_EQ(d.nameFilters().value(0), QStringLiteral("Todos (*.png *.jpg *.jpeg *.gif *.bmp *.emf *.wmf)"));
    EXPECT_EQ(d.nameFilters().value(7), QStringLiteral("Metafiles (*.wmf)"));
    d.setDirectory(dir.path());
    d.show();
    QApplication::processEvents();
    ASSERT_NE(d.Previsualitzacio, nullptr);
    EXPECT_TRUE(d.Previsualitzacio->isVisible());
    const QSize caixa = d.Previsualitzacio->contentsRect().size();
    const struct {
        const char* Nom;
        QString Fitxer;
        QSize Mida;  // empty: the pane is cleared
    } casos[] = {
        {"wide picture fitted, keeping its shape", ample, QSize(caixa.width(), caixa.width() / 2)},
        {"small picture as it is, extension in capitals", petit, QSize(40, 30)},
        {"a .png that is no picture", dir.filePath(QStringLiteral("text.png")), QSize()},
        {"a metafile has no preview", dir.filePath(QStringLiteral("dibuix.wmf")), QSize()},
        {"a folder", dir.path(), QSize()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        // Moving the cursor in the file list refreshes the pane.
        d.Previsualitzacio->setPixmap(QPixmap(5, 5));
        emit d.currentChanged(c.Fitxer);
        const QPixmap p = d.Previsualitzacio->pixmap();
        if (c.Mida.isEmpty()) {
            EXPECT_TRUE(p.isNull());
        } else {
            ASSERT_FALSE(p.isNull());
            EXPECT_EQ(p.size(), c.Mida);
        }
    }
}
