// Layout and painting of the framework main window: the status bar, the function-key panel and
// the logos.
#include "Z72.Finestres.Main.h"

#include "Z72.Finestres.Main.Privat.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AreaMDI.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>

namespace mainf {

// Adds the gaps from F6 up to the key asked for. F9 gives 48 + 3 * 46 + 80 = 266, F12 gives 404
// and F16 gives 622. For F5 or a lower number the loop does not run and the answer is 48. The
// plates, their captions, the buttons and the painted body of the panel take their heights from
// here, so they move together.
int TopPlaca(int parTecla)
{
    // F5 48; F6-F8 46 apart; F9 80 below F8; F10-F12 46 apart; F13 80 below F12; F14-F16 46 apart.
    int top = 48;
    for (int t = 6; t <= parTecla; ++t)
        top += (t == 9 || t == 13) ? 80 : 46;
    return top;
}

QColor ColorBarra() { return QColor(0xD6, 0xE2, 0xF0); }
QColor ColorFonsMDI() { return QColor(0x80, 0x8A, 0x99); }

// Green loses 2 less than red and blue, so a quantity of 0 still changes the colour: (214, 226,
// 240) becomes (214, 228, 240), and with 65 it becomes (149, 163, 175). The bounds keep each
// channel within 0 to 255, outside which QColor would be invalid.
QColor Enfosqueix(const QColor& parColor, int parQuantitat)
{
    return QColor(qBound(0, parColor.red() - parQuantitat, 255), qBound(0, parColor.green() - parQuantitat + 2, 255),
                  qBound(0, parColor.blue() - parQuantitat, 255));
}

namespace {

// The table lives in a function, so it is built at the first use, whichever of SigneBoto and
// DefineixSigneBoto comes first. Both work on this one table through the reference.
QHash<int, QString>& SignesBotons()
{
    // The help keys' own: guide, latest improvements, services, programme information.
    static QHash<int, QString> signes{{60, QStringLiteral("?")},
                                      {61, QStringLiteral("\u2605")},
                                      {62, QStringLiteral("\u2692")},
                                      {63, QStringLiteral("i")}};
    return signes;
}

}  // namespace

// A number without a sign gives an empty text, and ImatgeBoto then draws a tile with nothing on
// it.
QString SigneBoto(int parNumero)
{
    return SignesBotons().value(parNumero);
}

// Replaces the sign a number already has. ImatgeBoto reads the table while it draws, so a pixmap
// made earlier keeps its old sign: define signes before building the icons that use them.
void DefineixSigneBoto(int parNumero, const QString& parSigne)
{
    SignesBotons().insert(parNumero, parSigne);
}

// Numbers 1 to 7 have a drawing of their own here; a higher number gets the text found by
// SigneBoto. A sign defined for 1 to 7 is therefore not used by this method.
QPixmap ImatgeBoto(int parNumero)
{
    // A rounded tile in a colour of its own with a simple sign drawn on it.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    // Zero and negative numbers give a fully transparent picture of the normal size, so the caller
    // still gets a valid pixmap.
    if (parNumero <= 0)
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue moves 47 degrees per number and wraps at 360: 7 gives 329 and 8 gives 16. As 47 and
    // 360 share no factor, a hue comes back only after 360 numbers, and neighbours look clearly
    // different.
    const QColor color = QColor::fromHsv((parNumero * 47) % 360, 150, 200);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, color.lighter(130));
    g.setColorAt(1, color.darker(120));
    p.setBrush(g);
    p.setPen(QPen(color.darker(160), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 5, 5);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    switch (parNumero) {
    case 1:  // a building
        p.drawRect(QRectF(7, 6, 10, 12));
        p.drawLine(QPointF(10, 9), QPointF(14, 9));
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
        break;
    case 2:  // a calculator
        p.drawRect(QRectF(7, 5, 10, 14));
        p.drawLine(QPointF(9, 9), QPointF(15, 9));
        p.drawPoint(QPointF(10, 13));
        p.drawPoint(QPointF(14, 13));
        p.drawPoint(QPointF(10, 16));
        p.drawPoint(QPointF(14, 16));
        break;
    case 3:  // a calendar
        p.drawRect(QRectF(6, 7, 12, 11));
        p.drawLine(QPointF(6, 10), QPointF(18, 10));
        p.drawLine(QPointF(9, 5), QPointF(9, 8));
        p.drawLine(QPointF(15, 5), QPointF(15, 8));
        break;
    case 4:  // a key
        p.drawEllipse(QPointF(9, 12), 3, 3);
        p.drawLine(QPointF(12, 12), QPointF(18, 12));
        p.drawLine(QPointF(16, 12), QPointF(16, 15));
        break;
    case 5:  // a disk
        p.drawRect(QRectF(6, 6, 12, 12));
        p.drawRect(QRectF(9, 6, 6, 4));
        break;
    case 6:  // a back arrow
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        p.drawLine(QPointF(7, 12), QPointF(11, 8));
        p.drawLine(QPointF(7, 12), QPointF(11, 16));
        break;
    case 7:  // an envelope
        p.drawRect(QRectF(5, 7, 14, 10));
        p.drawLine(QPointF(5, 7), QPointF(12, 13));
        p.drawLine(QPointF(19, 7), QPointF(12, 13));
        break;
    default: {
        // A sign that says what the key does; the bare number told the user nothing.
        const QString signe = SigneBoto(parNumero);
        QFont f(QStringLiteral("DejaVu Sans"));
        // The longer the sign, the smaller the letters, to fit the 24 pixel tile: 13 pixels for
        // one character, 10 for two, 8 from three on.
        f.setPixelSize(signe.size() > 2 ? 8 : signe.size() > 1 ? 10 : 13);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, signe);
        break;
    }
    }
    return pm;
}

// The half-pixel offsets put the one-pixel pen on whole pixels, which keeps the straight edges
// sharp with antialiasing on. The outline stays inside the pixmap, 2.5 from the left and right and
// 1.5 from the top and bottom; the corners outside it are transparent.
QPixmap ImatgePlaca(int parAmplada, int parAlcada)
{
    QPixmap pm(parAmplada, parAlcada);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, parAlcada);
    g.setColorAt(0, QColor(0xFB, 0xFC, 0xFE));
    g.setColorAt(1, QColor(0xC9, 0xD6, 0xE6));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8A, 0x9B, 0xB4), 1));
    p.drawRoundedRect(QRectF(2.5, 1.5, parAmplada - 5, parAlcada - 3), 6, 6);
    return pm;
}

namespace {

// The green tile of the logo with a white text in its middle.
QPixmap RajolaLogo(int parAmplada, int parAlcada, double parRadi, const QString& parText, int parPixels)
{
    QPixmap pm(parAmplada, parAlcada);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, parAlcada);
    g.setColorAt(0, QColor(0x3D, 0x7A, 0x2A));
    g.setColorAt(1, QColor(0x25, 0x55, 0x16));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, parAmplada, parAlcada), parRadi, parRadi);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(parPixels);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, parAmplada, parAlcada), Qt::AlignCenter, parText);
    return pm;
}

}  // namespace

QPixmap ImatgeLogo()
{
    return RajolaLogo(AmpladaLogo, AlcadaLogo, 8, DonaNomPrograma(), 16);
}

QIcon IconaPrograma()
{
    // The logo's tile with the first letter of the product, in the sizes window managers ask.
    QIcon icona;
    // Radius and letter grow with the size: 16 gives a letter of 12 pixels, 128 one of 96 with a
    // radius of about 21. An empty product name would give plain green tiles.
    for (int mida : {16, 32, 48, 64, 128})
        icona.addPixmap(RajolaLogo(mida, mida, mida / 6.0, DonaNomPrograma().left(1), mida * 3 / 4));
    return icona;
}

// The pixmap is filled with the colour of the area it will lie on, so its edges do not show. The
// caller must pass the same colour it gives the area, as CreaBarres does with ColorFonsMDI().
QPixmap ImatgeLogoFons(const QColor& parColorFons)
{
    QPixmap pm(AmpladaLogoFons, AlcadaLogoFons);
    pm.fill(parColorFons);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    // The writing is the background colour made 25% lighter, which keeps it faint and makes it
    // follow a change of that colour.
    p.setPen(parColorFons.lighter(125));
    p.drawText(QRectF(0, 0, AmpladaLogoFons, AlcadaLogoFons - 40), Qt::AlignCenter, DonaNomPrograma());
    f.setPixelSize(18);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, AlcadaLogoFons - 60, AmpladaLogoFons, 40), Qt::AlignCenter,
               QStringLiteral("Gestión de restauración"));
    return pm;
}

// The white copy goes one pixel right and down of the navy one and shows as its edge. Moving only
// one of the two labels would break the effect, so positions should be set through here.
void tEtiquetaBarra::Mou(int parX, int parY) const
{
    Blau->move(parX, parY);
    Blanc->move(parX + 1, parY + 1);
}

void tEtiquetaBarra::Mostra(bool parVisible) const
{
    Blau->setVisible(parVisible);
    Blanc->setVisible(parVisible);
}

// The labels are resized to the new font at once, because RecolocaBarres reads Amplada() right
// afterwards to place the next field.
void tEtiquetaBarra::PosaMidaFont(int parPunts) const
{
    for (QLabel* l : {Blau, Blanc}) {
        QFont f = l->font();
        f.setPointSize(parPunts);
        l->setFont(f);
        l->adjustSize();
    }
}

// The width of the navy label alone; the extra pixel of the shifted white copy is not counted.
int tEtiquetaBarra::Amplada() const { return Blau->width(); }

}  // namespace mainf

using namespace mainf;

namespace {

// A widget drawn by its owner.
class tPanellPintat : public QWidget {
public:
    explicit tPanellPintat(QWidget* parent) : QWidget(parent) {}
    // Called inside the paint event with a painter already open on the widget. While it is empty
    // the widget draws nothing of its own.
    std::function<void(QPainter&)> Pinta;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (Pinta)
            Pinta(p);
    }
};

// The central widget: lays the window out again whenever its size changes.
class tFons : public QWidget {
public:
    // The callback is kept for the life of the widget, so whatever it captures must live at least
    // as long. CreaBarres captures the main window, which is the parent of this widget.
    tFons(QWidget* parent, std::function<void()> parRecoloca) : QWidget(parent), fRecoloca(std::move(parRecoloca)) {}

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (fRecoloca)
            fRecoloca();
    }

private:
    std::function<void()> fRecoloca;
};

// The MDI area keeps the background logo centred in its empty space, and its children within
// it when it shrinks (the print queue's status bar coming in below it takes its bottom rows).
class tAreaMDI : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    QLabel* Logo = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QMdiArea::resizeEvent(e);
        // Shrinking in one direction is enough to refit the children; when the area only grows
        // they stay where they are. The base call goes first, so the area has handled its own
        // resize by then.
        if (e->size().height() < e->oldSize().height() || e->size().width() < e->oldSize().width())
            EncabeixFillesALArea(this);
        // The logo is set after the area is built, so a resize may come before it. lower() keeps
        // it under the subwindows, which share the viewport with it.
        if (Logo) {
            Logo->move((viewport()->width() - Logo->width()) / 2, (viewport()->height() - Logo->height()) / 2);
            Logo->lower();
        }
    }
};

mainf::tEtiquetaBarra CreaEtiqueta(QWidget* parPare, const QString& parNom, int parId, const QString& parText)
{
    mainf::tEtiquetaBarra e;
    // The white label is created first on purpose of stacking: a sibling created later lies above,
    // so the navy text covers the white one. Swapping these two lines would put the edge on top of
    // the text.
    e.Blanc = new QLabel(parPare);
    e.Blau = new QLabel(parPare);
    e.Blau->setObjectName(QStringLiteral("L") + parNom + QStringLiteral("Blau"));
    e.Blanc->setObjectName(QStringLiteral("L") + parNom + QStringLiteral("Blanc"));
    for (QLabel* l : {e.Blau, e.Blanc}) {
        PosaTag(l, parId);
        QFont f(QStringLiteral("Tahoma"));
        f.setBold(true);
        f.setPointSize(9);
        l->setFont(f);
        l->setText(parText);
        l->adjustSize();
        // Clicks pass through the labels to the bar below them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    e.Blau->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    e.Blanc->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return e;
}

}  // namespace

// Builds the widgets of the window once, with hardly any positions; RecolocaBarres places them and
// chooses between the layouts. It uses these widgets without testing them one by one, so it must
// not run before this method has finished.
void TZ72MainF::CreaBarres()
{
    d->Fons = new tFons(this, [this] {
        if (!ProgramaAcabant)
            RecolocaBarres();
    });
    d->Fons->setObjectName(QStringLiteral("Fons"));
    setCentralWidget(d->Fons);
    QPalette pal = d->Fons->palette();
    pal.setColor(QPalette::Window, ColorFonsMDI());
    d->Fons->setPalette(pal);
    d->Fons->setAutoFillBackground(true);

    auto* area = new tAreaMDI(d->Fons);
    d->AreaMDI = area;
    d->AreaMDI->setObjectName(QStringLiteral("AreaMDI"));
    d->AreaMDI->setBackground(ColorFonsMDI());
    d->AreaMDI->setFrameShape(QFrame::NoFrame);
    // A window larger than the area (1024 x 768 with the side panel) scrolls, so that its
    // buttons stay reachable.
    d->AreaMDI->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->AreaMDI->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A child of the viewport and not of the area itself, so it shares the coordinates of the
    // subwindows and can lie beneath them.
    d->LogoFons = new QLabel(d->AreaMDI->viewport());
    d->LogoFons->setObjectName(QStringLiteral("ImageLogoHotitzontal"));
    d->LogoFons->setPixmap(ImatgeLogoFons(ColorFonsMDI()));
    d->LogoFons->resize(AmpladaLogoFons, AlcadaLogoFons);
    d->LogoFons->setAttribute(Qt::WA_TransparentForMouseEvents);
    area->Logo = d->LogoFons;
    connect(d->AreaMDI, &QMdiArea::subWindowActivated, this, [this] { MarcaMenuFinestres(); });

    // Status bar.
    auto* barra = new tPanellPintat(d->Fons);
    barra->Pinta = [this, barra](QPainter& p) { PintaBarra(barra); (void)p; };
    d->BarraBotons = barra;
    d->BarraBotons->setObjectName(QStringLiteral("BarraBotons"));
    d->LNumEmp = CreaEtiqueta(barra, QStringLiteral("NumEmp"), 1090, TextIdiomaOReserva(1090, QStringLiteral("Nº")));
    d->LEmpresa = CreaEtiqueta(barra, QStringLiteral("Empresa"), 1091, TextIdiomaOReserva(1091, QStringLiteral("Empresa")));
    d->LAny = CreaEtiqueta(barra, QStringLiteral("Any"), 1092, TextIdiomaOReserva(1092, QStringLiteral("Año")));
    d->LData = CreaEtiqueta(barra, QStringLiteral("Data"), 1093, TextIdiomaOReserva(1093, QStringLiteral("Fecha")));
    d->LUsuari = CreaEtiqueta(barra, QStringLiteral("Usuari"), 1094, TextIdiomaOReserva(1094, QStringLiteral("Terminal")));
    d->LNomUsu = CreaEtiqueta(barra, QStringLiteral("NomUsu"), 1095, TextIdiomaOReserva(1095, QStringLiteral("Usuario")));
    // Builds a field of the status bar. The event filter lets the main window see the events of
    // the field first; a field made without it would have the hand cursor but not reach that
    // filter.
    const auto descripcio = [this, barra](const QString& parNom) {
        auto* dsc = new tZ72Descripcio(barra);
        dsc->setObjectName(parNom);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(10);
        f.setBold(true);
        dsc->setFont(f);
        dsc->setCursor(Qt::PointingHandCursor);
        dsc->installEventFilter(this);
        return dsc;
    };
    d->DNumEmp = descripcio(QStringLiteral("DNumEmp"));
    d->DNomEmp = descripcio(QStringLiteral("DNomEmp"));
    d->DExercici = descripcio(QStringLiteral("DExercici"));
    d->DData = descripcio(QStringLiteral("DData"));
    d->DlUsuari = descripcio(QStringLiteral("DlUsuari"));
    d->DNomUsuari = descripcio(QStringLiteral("DNomUsuari"));
    d->DExercici->SetAlignment(Qt::AlignHCenter);
    d->DData->SetAlignment(Qt::AlignHCenter);
    d->PopupMenuExercici = new QMenu(this);
    d->PopupMenuExercici->setObjectName(QStringLiteral("PopupMenuExercici"));
    d->ImageLogo = new QLabel(barra);
    d->ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    d->ImageLogo->setPixmap(ImatgeLogo());
    d->ImageLogo->resize(AmpladaLogo, AlcadaLogo);
    d->ImageLogo->installEventFilter(this);

    // Function-key panel.
    d->PanelV1024Separador = new QWidget(d->Fons);
    d->PanelV1024Separador->setObjectName(QStringLiteral("PanelV1024Separador"));
    auto* marc = new tPanellPintat(d->Fons);
    d->PaintBoxMarcHelpDocked = marc;
    marc->setObjectName(QStringLiteral("PaintBoxMarcHelpDocked"));
    marc->Pinta = [this, marc](QPainter& p) { p.fillRect(marc->rect(), ColorBarra()); };
    // Hidden until RecolocaBarres finds the help docked; RectSeparadorAjuda also looks at this
    // state.
    marc->hide();
    auto* panell = new tPanellPintat(d->Fons);
    d->PanelV1024 = panell;
    d->PanelV1024->setObjectName(QStringLiteral("PanelV1024"));
    panell->Pinta = [this, panell](QPainter& p) {
        const QColor fons = ColorFonsMDI();
        const QColor barraColor = ColorBarra();
        p.fillRect(panell->rect(), fons);
        p.setRenderHint(QPainter::Antialiasing);
        // Worked out at each painting, so the body ends below F16 when the help keys fit and below
        // F12 when they do not. For F12 the lower edge is 404 + AlcadaPlaca + 24.
        const int ultima = CabenBotonsAjuda() ? 16 : 12;
        const int baix = TopPlaca(ultima) + AlcadaPlaca + 24;
        // The body under the keys, its right edge shaded and its bottom slanted.
        QPainterPath cos;
        cos.moveTo(0, 0);
        cos.lineTo(174, 0);
        cos.quadTo(178, 0, 178, 4);
        cos.lineTo(157, 19);
        cos.lineTo(157, baix - 20);
        cos.quadTo(157, baix, 137, baix);
        cos.lineTo(0, baix + 20);
        cos.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(barraColor);
        p.drawPath(cos);
        // Five lines side by side, each darker than the one before, make the shade: on the right
        // they run from x 152 to 156, just inside the edge at 157, and at the bottom they step
        // down one pixel at a time along the slant.
        const int ombres[] = {0, 10, 25, 40, 65};
        for (int i = 0; i < 5; ++i) {
            p.setPen(QPen(Enfosqueix(barraColor, ombres[i]), 1));
            p.drawLine(152 + i, 19 + i, 152 + i, baix - 20);
            p.drawLine(0, baix + 20 + i, 137, baix + i);
        }
    };
    const QPixmap placa = ImatgePlaca(AmpladaPlaca, AlcadaPlaca);
    // Index i stands for key F(i + 5) in the arrays of plates, captions and buttons: 0 is F5, 7 is
    // F12, 8 is F13 and 11 is F16. The other methods rely on this shift.
    for (int i = 0; i < 12; ++i) {
        const int tecla = i + 5;
        auto* plate = new QLabel(panell);
        plate->setObjectName(QStringLiteral("BarraBotoF%1").arg(tecla));
        plate->setPixmap(placa);
        plate->setGeometry(0, TopPlaca(tecla), AmpladaPlaca, AlcadaPlaca);
        plate->installEventFilter(this);
        d->BarraBoto[size_t(i)] = plate;
        // Two captions per plate: the black one, which passes its events to the filter, and a
        // white copy one pixel right and down that starts hidden. RecolocaBarres hides the white
        // one again at each layout.
        for (int b = 0; b < 2; ++b) {
            auto* l = new QLabel(panell);
            l->setObjectName(QStringLiteral("BarraBotoLabelF%1").arg(tecla) + (b ? QStringLiteral("B") : QString()));
            QFont f = EstilVisualActiuControls() ? QFont(QStringLiteral("Trebuchet MS"), 10)
                                                 : QFont(QStringLiteral("MS Sans Serif"), 8);
            l->setFont(f);
            l->setStyleSheet(b ? QStringLiteral("color: white; background: transparent;")
                               : QStringLiteral("color: black; background: transparent;"));
            const int baixFont = EstilVisualActiuControls() ? 0 : 3;
            l->setGeometry(8 + b, TopPlaca(tecla) + 10 + b + baixFont, AmpladaMaximaEtiqueta, 20);
            if (b) {
                l->hide();
                d->BarraBotoLabelB[size_t(i)] = l;
            } else {
                l->installEventFilter(this);
                d->BarraBotoLabel[size_t(i)] = l;
            }
        }
        // F5 to F12 start in the bar and change parent with the layout; F13 to F16 belong to the
        // panel and stay there, so they vanish with it.
        auto* boto = new tZ72SpeedButton(tecla <= 12 ? static_cast<QWidget*>(barra) : static_cast<QWidget*>(panell));
        boto->setObjectName(QStringLiteral("SpeedButton%1").arg(tecla));
        boto->SetTipusBoto(tZ72Indefinit);
        boto->SetTenirEnComptaAccelerador(false);
        boto->SetPotPendreMidaEspecial(true);
        // Without focus of their own, the buttons leave the focus in the field where the user is
        // working when they are clicked.
        boto->setFocusPolicy(Qt::NoFocus);
        d->SpeedButton[size_t(i)] = boto;
        // The key is captured by value, so the handler keeps its own number after the loop ends.
        // F13 to F16 are left out because they get fixed operations below.
        if (tecla <= 12) {
            boto->installEventFilter(this);
            connect(boto, &QToolButton::clicked, this, [this, tecla] { SpeedButtonClick(tecla); });
        }
    }
    // The help keys: their captions and fixed operations.
    const int ajudes[] = {1022, 1023, 1024, 1025};
    const int operacionsAjuda[] = {1060, 1061, 1062, 1063};
    // Step i serves key F(13 + i), at index 8 + i. For i = 1 that is F14, with text 1023, picture
    // 61 and operation 1061. The lists must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        QLabel* l = d->BarraBotoLabel[size_t(8 + i)];
        const QString reserva[] = {QStringLiteral("Guía del Usuario"), QStringLiteral("Últimas Mejoras"),
                                   QStringLiteral("Servicios"), QStringLiteral("Información Prog.")};
        l->setText(TextIdiomaOReserva(ajudes[i], reserva[i]));
        // The white copy takes the text just given to the black one, so the two cannot differ.
        d->BarraBotoLabelB[size_t(8 + i)]->setText(l->text());
        tZ72SpeedButton* b = d->SpeedButton[size_t(8 + i)];
        b->setIcon(QIcon(ImatgeBoto(60 + i)));
        const int operacio = operacionsAjuda[i];
        // The action is looked up at the click and not here, so it may be created later or change
        // its state. With no action, or a disabled one, the click does nothing; operation 1062
        // must be visible as well.
        connect(b, &QToolButton::clicked, this, [this, operacio] {
            QAction* a = AccioPerTag(operacio);
            if (a && a->isEnabled() && (operacio != 1062 || a->isVisible()))
                a->trigger();
        });
    }
    // The painted panel is wider than its straight body, so it is kept above its neighbours on the
    // same parent.
    d->PanelV1024->raise();
}

tZ72SpeedButton* TZ72MainF::BotoFuncio(int parTecla) const
{
    // F5 gives index 0 and F16 index 11. Any other key gives nullptr, so a caller with an
    // unchecked key must test the answer.
    return parTecla >= 5 && parTecla <= 16 ? d->SpeedButton[size_t(parTecla - 5)] : nullptr;
}

QLabel* TZ72MainF::EtiquetaFuncio(int parTecla) const
{
    // Gives the black caption; the white copy must be changed apart. The range is the same as in
    // BotoFuncio, with nullptr outside it.
    return parTecla >= 5 && parTecla <= 16 ? d->BarraBotoLabel[size_t(parTecla - 5)] : nullptr;
}

QWidget* TZ72MainF::BarraEstat() const { return d->BarraBotons; }
QWidget* TZ72MainF::PanellFuncions() const { return d->PanelV1024; }
QWidget* TZ72MainF::LogoFons() const { return d->LogoFons; }

namespace {

// The screen this window stands on: the whole monitor and whether it is small.
bool MonitorPetit()
{
    // A height of 0 means the screen is not known and does not count as small. Exactly 768 is not
    // small either.
    const EntornPantalla e = DonaEntornPantalla();
    return e.pantalla.geometria.height() > 0 && e.pantalla.geometria.height() < 768;
}

}  // namespace

// Decides between the two layouts: true puts F5 to F12 in the bar, false puts them in the side
// panel. A maximized window is judged by the width of its whole screen, another by its central
// widget. A width equal to AmpladaEstreta still keeps the panel.
bool TZ72MainF::BotonsAdalt() const
{
    int amplada = d->Fons->width();
    if (isMaximized() && screen())
        amplada = screen()->geometry().width();
    // A docked help takes the left panel: the keys go to the bar.
    return amplada < AmpladaEstreta || (OnAjudaAcoblada && OnAjudaAcoblada());
}

// The rectangle is in screen coordinates. While the frame line is on, its width is taken off, so
// what is placed here does not cover it. isHidden() is asked instead of isVisible() because it
// does not depend on the main window being on screen.
QRect TZ72MainF::RectSeparadorAjuda() const
{
    if (!d->PanelV1024Separador)
        return QRect();
    QSize mida = d->PanelV1024Separador->size();
    if (d->PaintBoxMarcHelpDocked && !d->PaintBoxMarcHelpDocked->isHidden())
        mida.setWidth(qMax(0, mida.width() - AmpladaMarcAjuda));
    return QRect(d->PanelV1024Separador->mapToGlobal(QPoint(0, 0)), mida);
}

// With the keys in the bar the height is 39 whatever the monitor, for buttons of 34 placed at 3.
int TZ72MainF::AlcadaBarraEstat() const
{
    if (BotonsAdalt())
        return 39;
    return MonitorPetit() ? 31 : 48;
}

bool TZ72MainF::CabenBotonsAjuda() const
{
    if (BotonsAdalt())
        return false;
    const int h = d->Fons->height() - AlcadaBarraEstat();
    // F16 starts at 622, so the height below the bar must exceed 760 + AlcadaPlaca. Heights under
    // 640 count as 640, which leaves 510 and is still too little: the help keys stay hidden there.
    return TopPlaca(16) + AlcadaPlaca + 8 < qMax(h, 640) - 130;
}

// The single place where the window is laid out, run again at each change of size. The order
// matters: the logo and the buttons are placed first, because the fields of the bar are fitted
// between them. Each run must set both the visible and the hidden state of what differs between
// layouts, since the previous run may have used the other one.
void TZ72MainF::RecolocaBarres()
{
    if (ProgramaAcabant || !d->Fons)
        return;
    const int W = d->Fons->width();
    const int H = d->Fons->height();
    const bool adalt = BotonsAdalt();
    const bool petit = MonitorPetit();
    const int alcadaBarra = AlcadaBarraEstat();

    // Caption: the product and the revision.
    const QString text1 = TextIdiomaOReserva(1, QString()).trimmed();
    QString titol = QStringLiteral(" ") + (text1.isEmpty() ? QString() : text1 + QStringLiteral(" ")) + DonaNomPrograma();
    if (ExisteixGLOB())
        titol += QStringLiteral("   ·   Ver. ") + GLOB().RevisioPrograma();
    setWindowTitle(titol);

    d->BarraBotons->setGeometry(0, 0, W, alcadaBarra);
    // Below a width of 800 the logo stays where it would be at 800, so it is cut at the right edge
    // instead of pushing the fields together.
    d->ImageLogo->move(qMax(W, 800) - AmpladaLogo - 3, 0);

    // The F5-F12 buttons: in the bar, or at the end of their plates.
    for (int i = 0; i < 8; ++i) {
        tZ72SpeedButton* b = d->SpeedButton[size_t(i)];
        if (adalt) {
            if (b->parentWidget() != d->BarraBotons)
                b->setParent(d->BarraBotons);
            b->SetPotPendreMidaEspecial(true);
            // Buttons stand 34 apart, with 14 more between F8 and F9: F5 is at 2, F8 at 104, F9 at
            // 152 and F12 at 254.
            b->setGeometry(2 + i * 34 + (i >= 4 ? 14 : 0), 3, 34, 34);
        } else {
            if (b->parentWidget() != d->PanelV1024)
                b->setParent(d->PanelV1024);
            b->setGeometry(AmpladaPlaca - AlcadaPlaca + 3, TopPlaca(i + 5) + 3, 33, 34);
        }
        // Needed after a change of parent, because setParent() hides the widget.
        b->show();
    }

    // The panel and its placeholder.
    const bool panell = !adalt;
    // A docked help covers the left of the window: all of its width but 1024 (and the frame).
    const bool acoblada = OnAjudaAcoblada && OnAjudaAcoblada();
    // With the help docked and W = 1920 this gives 866, unless AmpladaPanell is larger. Without it
    // the separator is as wide as the panel.
    const int ampladaSeparador = acoblada ? qMax(AmpladaPanell, W - 1024 - 30) : AmpladaPanell;
    d->PanelV1024Separador->setGeometry(0, alcadaBarra, ampladaSeparador, qMax(0, H - alcadaBarra));
    d->PanelV1024->setGeometry(0, alcadaBarra, AmpladaPanell, qMax(0, H - alcadaBarra));
    // The separator also stays for a docked help, though the panel itself is hidden then because
    // BotonsAdalt() is true.
    d->PanelV1024Separador->setVisible(panell || acoblada);
    // The docked help keeps the separator but its last pixels, where its frame line goes.
    d->PaintBoxMarcHelpDocked->setGeometry(ampladaSeparador - AmpladaMarcAjuda, alcadaBarra, AmpladaMarcAjuda,
                                           qMax(0, H - alcadaBarra));
    d->PaintBoxMarcHelpDocked->setVisible(acoblada);
    if (acoblada)
        d->PaintBoxMarcHelpDocked->raise();
    d->PanelV1024->setVisible(panell);
    const bool ajuda = CabenBotonsAjuda();
    for (int i = 0; i < 12; ++i) {
        // With the keys in the bar no plate shows. With the panel, F5 to F12 show in any case and
        // F13 to F16 only if there is height for them.
        const bool visible = panell && (i < 8 || ajuda);
        d->BarraBoto[size_t(i)]->setVisible(visible);
        d->BarraBotoLabel[size_t(i)]->setVisible(visible);
        d->BarraBotoLabelB[size_t(i)]->hide();
        if (i >= 8) {
            d->SpeedButton[size_t(i)]->setGeometry(AmpladaPlaca - AlcadaPlaca + 3, TopPlaca(i + 5) + 3, 33, 34);
            d->SpeedButton[size_t(i)]->setVisible(visible);
        }
    }
    d->AjudaVisible = ajuda;
    // The area starts after the docked help, after the panel, or at the left edge when there is
    // neither.
    const int esquerra = acoblada ? ampladaSeparador : (panell ? AmpladaPanell : 0);
    d->AreaMDI->setGeometry(esquerra, alcadaBarra, qMax(0, W - esquerra), qMax(0, H - alcadaBarra));
    d->PanelV1024->raise();

    // Status-bar fields.
    const QWidget* boto12 = d->SpeedButton[7];
    // Makes sense only with the keys in the bar, as the position is relative to the button's
    // parent; with the panel it is not used. F12 at 254 and 34 wide gives 254 + 34 + 8 = 296.
    const int despresBotons = boto12->geometry().right() + 1 + 8;
    // One line means each label stands left of its field; otherwise the labels go above the
    // fields. With the keys in the bar, one line is used only on a small monitor and at a width of
    // exactly 1280.
    const bool unaLinia = !adalt || (petit && W == 1280);
    // A width that comes out negative in a narrow window becomes 0.
    const auto posa = [](QWidget* w, int x, int y, int amplada, int alcada) { w->setGeometry(x, y, qMax(0, amplada), alcada); };
    d->LUsuari.Mostra(false);
    if (unaLinia) {
        const int topLogo = petit ? 0 : 3;
        d->ImageLogo->move(d->ImageLogo->x(), topLogo);
        const int topCamp = topLogo + 2;
        const int alcadaCamp = AlcadaLogo - 4;
        // The other layout leaves these labels at size 7, so the size is set back before their
        // widths are read for the positions.
        for (const tEtiquetaBarra* e : {&d->LEmpresa, &d->LAny, &d->LData, &d->LNomUsu})
            e->PosaMidaFont(9);
        d->LNumEmp.Mostra(false);
        const int topEtiqueta = petit ? 6 : 9;
        const int xEmpresa = adalt ? despresBotons : 6;
        d->LEmpresa.Mou(xEmpresa, topEtiqueta);
        d->LEmpresa.Mostra(true);
        // From here x walks to the right: each field starts where the one before ended plus its
        // gap. Changing a width moves everything after it and takes room from the user's name.
        int x = xEmpresa + d->LEmpresa.Amplada() + 6;
        posa(d->DNumEmp, x, topCamp, 36, alcadaCamp);
        x += 36 + 3;
        const int amplNom = (adalt ? 247 : 447) - fWidthARestarNomEmpresa;
        posa(d->DNomEmp, x, topCamp, amplNom, alcadaCamp);
        x += amplNom + fWidthPeriode + 17;
        d->LAny.Mou(x, topEtiqueta);
        d->LAny.Mostra(true);
        x += d->LAny.Amplada() + 6;
        posa(d->DExercici, x, topCamp, 39, alcadaCamp);
        x += 39 + 17;
        d->LData.Mou(x, topEtiqueta);
        d->LData.Mostra(true);
        x += d->LData.Amplada() + 6;
        posa(d->DData, x, topCamp, 60, alcadaCamp);
        x += 60 + 15;
        d->LNomUsu.Mou(x, topEtiqueta);
        d->LNomUsu.Mostra(true);
        x += d->LNomUsu.Amplada() + 6;
        posa(d->DlUsuari, x, topCamp, 86, alcadaCamp);
        const int xNom = x + 86 + 3;
        // What is left for the user's name before the logo. In the panel layout, with the logo at
        // 1000, a name starting at 850 has 1000 - 850 - 10 - 6 = 134 and shows. Starting at 890 it
        // has 94, so it is hidden and DlUsuari stretches to 9 before the logo.
        int lloc = d->ImageLogo->x() - xNom - 10;
        if (!adalt)
            lloc -= xEmpresa;
        if (lloc > 99) {
            posa(d->DNomUsuari, xNom, topCamp, lloc, alcadaCamp);
            d->DNomUsuari->show();
        } else {
            d->DNomUsuari->hide();
            posa(d->DlUsuari, x, topCamp, d->ImageLogo->x() - 9 - x, alcadaCamp);
        }
    } else {
        d->ImageLogo->move(d->ImageLogo->x(), 7);
        const int topCamp = 13;
        // This branch runs only with the keys in the bar, which is then 39 high, so the fields get
        // 39 - 13 - 4 = 22.
        const int alcadaCamp = qMax(16, alcadaBarra - topCamp - 4);
        for (const tEtiquetaBarra* e : {&d->LNumEmp, &d->LEmpresa, &d->LAny, &d->LData, &d->LUsuari, &d->LNomUsu})
            e->PosaMidaFont(7);
        int x = despresBotons;
        // Places a field with its label above it and moves x past the field and a gap of 3. It
        // changes x itself, so the calls must follow the order on screen.
        const auto camp = [&](QWidget* w, const tEtiquetaBarra& e, int amplada, int topEtiqueta) {
            posa(w, x, topCamp, amplada, alcadaCamp);
            e.Mou(x + 2, topEtiqueta);
            e.Mostra(true);
            x += amplada + 3;
        };
        camp(d->DNumEmp, d->LNumEmp, 36, 0);
        camp(d->DNomEmp, d->LEmpresa, 247 - fWidthARestarNomEmpresa, 1);
        x += fWidthPeriodeBotonsAdalt;
        camp(d->DExercici, d->LAny, 39, 0);
        camp(d->DData, d->LData, 60, 0);
        const int xCodi = x;
        const int fiLogo = d->ImageLogo->x() - 9;
        // With 186 free, the code takes 86 + 3 and the logo margin 9, which leaves 88 for the
        // name; with less, the name is dropped. When fWidthPeriodeBotonsAdalt is 0 both fields
        // stay, however little room there is.
        if (fWidthPeriodeBotonsAdalt > 0 && d->ImageLogo->x() - xCodi < 186) {
            // Only the user's field fits: it is labelled as the user's.
            posa(d->DlUsuari, xCodi, topCamp, fiLogo - xCodi, alcadaCamp);
            d->DNomUsuari->hide();
            d->LNomUsu.Mou(xCodi + 2, 0);
            d->LNomUsu.Mostra(true);
        } else {
            camp(d->DlUsuari, d->LUsuari, 86, 0);
            posa(d->DNomUsuari, x, topCamp, fiLogo - x, alcadaCamp);
            d->DNomUsuari->show();
            d->LNomUsu.Mou(x + 2, 0);
            d->LNomUsu.Mostra(true);
        }
    }
    d->DNumEmp->show();
    d->DNomEmp->show();
    d->DExercici->show();
    d->DData->show();
    d->DlUsuari->show();
    // The area centres the logo when its own size changes; doing it here too covers a layout that
    // leaves that size as it was.
    d->LogoFons->move((d->AreaMDI->viewport()->width() - d->LogoFons->width()) / 2,
                      (d->AreaMDI->viewport()->height() - d->LogoFons->height()) / 2);
    d->LogoFons->lower();
    d->BarraBotons->update();
    // The painted body depends on whether the help keys fit, so the panel is drawn again even if
    // its size is the same.
    d->PanelV1024->update();
}

void TZ72MainF::PintaBarra(QWidget* parBarra)
{
    QPainter p(parBarra);
    const QColor barra = ColorBarra();
    const int R = parBarra->width();
    const int B = parBarra->height();
    QLinearGradient g(0, 0, 0, B);
    g.setColorAt(0, barra.lighter(106));
    g.setColorAt(1, barra);
    p.fillRect(parBarra->rect(), g);
    const int ombres[] = {0, 10, 25, 40, 65};
    // The bottom shadow of the bar.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Enfosqueix(barra, ombres[2 + i]));
        p.drawLine(0, B - 3 + i, R, B - 3 + i);
    }
    // The panel shows only while the keys are outside the bar, so this part is skipped in the
    // other layout.
    if (d->PanelV1024->isVisible()) {
        // Where the bar meets the side panel the shade turns down into the panel.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(barra);
        p.drawRect(0, B - 4, 174, 4);
        for (int i = 4; i >= 0; --i) {
            p.setPen(QPen(Enfosqueix(barra, ombres[4 - i]), 1));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRect(154 - i, B - i, 39 + 2 * i, 38 + 2 * i), 90 * 16, 90 * 16);
        }
    }
}
