/*
 * Paints a box with the printer a report will go to and lets clicks change its settings. The box
 * owns one tZ72Printer; the ActivaSegons methods load it from the current user's values through
 * ActivaSegonsCamps and ActivaImpressora, and paintEvent reads it afresh, so a change needs no
 * more than update(). Clicks are told apart by position, act on the printer directly or through
 * the set-up dialog, and are then reported to OnCanviadaConfiguracio. Until a printer has been
 * activated the box shows blank name and paper, B/N and the landscape sheet.
 */
#include "Z72.Controls.InfoImpre.h"

#include "Llistats.Dialegs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Util.Text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

std::function<bool(tZ72Printer&)> tZ72InfoImpre::OnExecutaDialegConfig;

namespace {

// The four pictures, drawn once and shared by every box: colour on and off, a landscape and a portrait sheet.
struct Imatges {
    QPixmap Color, BN, FullH, FullV;
};

const Imatges& ImatgesCompartides()
{
    // Built at the first call and kept until the program ends. A QPixmap needs the GUI application
    // to exist, so these cannot be plain globals.
    static const Imatges imatges = [] {
        Imatges r;
        const auto quadres = [](bool color) {
            QPixmap p(16, 12);
            p.fill(Qt::transparent);
            QPainter g(&p);
            const QColor colors[3] = {color ? QColor(220, 40, 40) : QColor(60, 60, 60),
                                      color ? QColor(40, 170, 40) : QColor(130, 130, 130),
                                      color ? QColor(40, 70, 220) : QColor(190, 190, 190)};
            // The bars start at x 0, 5 and 10. The outline drawn over them adds one pixel to its
            // size, so 15 by 9 covers 16 by 10 pixels.
            for (int i = 0; i < 3; ++i)
                g.fillRect(i * 5, 2, 5, 8, colors[i]);
            g.setPen(Qt::black);
            g.drawRect(0, 1, 15, 9);
            return p;
        };
        // A sheet of w by h pixels centred in an 18-pixel square: full(17, 12) gives a rectangle
        // at (0, 3) of 16 by 11, whose outline covers 17 by 12.
        const auto full = [](int w, int h) {
            QPixmap p(18, 18);
            p.fill(Qt::transparent);
            QPainter g(&p);
            const QRect r((18 - w) / 2, (18 - h) / 2, w - 1, h - 1);
            g.fillRect(r, Qt::white);
            g.setPen(Qt::black);
            g.drawRect(r);
            for (int y = r.top() + 3; y < r.bottom() - 1; y += 3)
                g.drawLine(r.left() + 2, y, r.right() - 2, y);
            return p;
        };
        r.Color = quadres(true);
        r.BN = quadres(false);
        r.FullH = full(17, 12);
        r.FullV = full(12, 17);
        return r;
    }();
    return imatges;
}

// A null value, a blank one and missing globals give the same empty text here; ValorUsuariNul is
// there to tell null from blank.
QString ValorUsuari(const QString& parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return QString();
    return GLOB().ThreadPrincipal->ValorUSU(parCamp).toString().trimmed();
}

bool ValorUsuariNul(const QString& parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return true;
    return GLOB().ThreadPrincipal->ValorUSU(parCamp).isNull();
}

}  // namespace

tZ72InfoImpre::tZ72InfoImpre(QWidget* parent, tZ72ServeiImpressores* parServei)
    : tZ72Descripcio(parent), fImpressora(std::make_unique<tZ72Printer>(parServei))
{
    setObjectName(QStringLiteral("InfoImpre"));
    resize(335, 34);
    setMinimumHeight(30);
    setFont(QFont(QStringLiteral("QuenterbolixPR9"), 8));
    (void)ImatgesCompartides();
    ActivaSegonsPropietatsUsuari();
}

// Defined here because the header only forward-declares tZ72Printer, and unique_ptr needs the
// complete type to delete it.
tZ72InfoImpre::~tZ72InfoImpre() = default;

void tZ72InfoImpre::ActivaImpressora(const QString& parNomImpressora)
{
    fImpressora->ActivaImpressora(parNomImpressora);
    fImpressoraActivada = true;
    update();
}

// The printer is activated first, so that bin and colour are set on it and not on the previous
// one. With parNomesAmbNom a null name leaves the box as it was; a blank name that is not null
// goes on as an empty printer name.
void tZ72InfoImpre::ActivaSegonsCamps(const QString& parNom, const QString& parSafata, const QString& parColor,
                                      bool parNomesAmbNom)
{
    if (parNomesAmbNom && ValorUsuariNul(parNom))
        return;
    ActivaImpressora(ValorUsuari(parNom));
    // Blank or non-numeric text converts to 0, which leaves the bin alone.
    const int safata = ValorUsuari(parSafata).toInt();
    if (safata != 0)
        fImpressora->SelectPaperBin(safata);
    if (fImpressora->SoportaColor())
        fImpressora->ActivaColor(EsSi(ValorUsuari(parColor)));
    update();
}

void tZ72InfoImpre::ActivaSegonsPropietatsUsuari()
{
    ActivaSegonsCamps(QStringLiteral("U_I_NOMBRE"), QStringLiteral("U_I_BANDEJA"), QStringLiteral("U_I_COLOR"), true);
}

void tZ72InfoImpre::ActivaSegonsPropietats2Usuari()
{
    ActivaSegonsCamps(QStringLiteral("U_I_NOMBRE_2"), QStringLiteral("U_I_BANDEJA_2"), QStringLiteral("U_I_COLOR_2"),
                      false);
}

void tZ72InfoImpre::ActivaSegonsPropietats3Usuari()
{
    ActivaSegonsCamps(QStringLiteral("U_I_NOMBRE_3"), QStringLiteral("U_I_BANDEJA_3"), QStringLiteral("U_I_COLOR_3"),
                      false);
}

bool tZ72InfoImpre::DialegConfigImpressora()
{
    bool acceptat = false;
    // The hook replaces the dialog entirely. The dialog otherwise edits the box's own printer
    // through a bare pointer; ownership stays here.
    if (OnExecutaDialegConfig) {
        acceptat = OnExecutaDialegConfig(*fImpressora);
    } else {
        TZ72PrinterSetupDialog d;
        d.Impressora = fImpressora.get();
        acceptat = d.Execute(window());
    }
    if (!acceptat)
        return false;
    fImpressora->RefrescaCaches();
    update();
    return true;
}

void tZ72InfoImpre::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int w = width();
    g.fillRect(rect().adjusted(1, 1, -1, -1), QColorDeTColor(ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF));
    g.setPen(QColor(160, 160, 160));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
    g.setPen(QColorDeTColor(ExisteixGLOB() ? GLOB().InactiuFontColor : 0));
    const int h = AlturaSegonaLinia();
    // QRect's two corners are inclusive, so the name is w - 154 wide: 181 pixels at the initial
    // width of 335. In a very narrow box that goes negative, hence the clamp to 0.
    const auto text = [&g](const QRect& r, const QString& t) {
        const QString curt = g.fontMetrics().elidedText(t, Qt::ElideRight, qMax(0, r.width()));
        g.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, curt);
    };
    QString nom, paper;
    if (fImpressoraActivada) {
        // Qt does not support exceptions leaving an event handler, so a printer that fails to
        // answer gives a blank field. Name and paper are tried apart so that one failure does not
        // blank the other.
        try {
            nom = fImpressora->NomImpressora();
        } catch (...) {
            nom.clear();
        }
        try {
            paper = fImpressora->GetPaperFormatTxt(fImpressora->GetPaperID());
        } catch (...) {
            paper.clear();
        }
    }
    const bool suportaColor = fImpressoraActivada && fImpressora->SoportaColor();
    text(QRect(QPoint(5, 1), QPoint(100, 18)), TextIdiomaOReserva(800, QStringLiteral("Impresora:")));
    text(QRect(QPoint(65, 1), QPoint(w - 90, 18)), nom);
    // At the initial height of 34 the second line starts at 16 and would run to 40; cutting it
    // with rect() centres the text in the part that shows.
    text(QRect(QPoint(5, h), QPoint(100, h + 24)).intersected(rect()), TextIdiomaOReserva(801, QStringLiteral("Papel:")));
    text(QRect(QPoint(65, h), QPoint(w - 90, h + 24)).intersected(rect()), paper);
    text(QRect(QPoint(w - 85, 1), QPoint(w - 1, 18)),
         suportaColor ? TextIdiomaOReserva(802, QStringLiteral("Color")) : QStringLiteral("B/N"));
    text(QRect(QPoint(w - 85, h), QPoint(w - 1, h + 24)).intersected(rect()),
         TextIdiomaOReserva(803, QStringLiteral("Orient.")));
    const Imatges& im = ImatgesCompartides();
    g.drawPixmap(w - 23, 3, fImpressoraActivada && fImpressora->EstaColorActivat() ? im.Color : im.BN);
    g.drawPixmap(w - 22, h - 4, !fImpressoraActivada || fImpressora->Apaisada() ? im.FullH : im.FullV);
}

void tZ72InfoImpre::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    tZ72InfoImpreConfiguracionsImpressoraCanviades canvis;
    // At the initial 335 by 34, x below 250 opens the set-up; right of that, y below 17 is the
    // colour half and the rest the orientation half. A cancelled dialog ends here without
    // notifying.
    if (p.x() < width() - 85) {
        if (!DialegConfigImpressora())
            return;
        canvis = tcic_dialeg;
    } else if (p.y() < height() / 2) {
        if (fImpressora->SoportaColor()) {
            fImpressora->ActivaColor(!fImpressora->EstaColorActivat());
            canvis = tcic_color;
        }
    } else {
        fImpressora->SetApaisada(!fImpressora->Apaisada());
        fImpressora->RefrescaCaches();
        canvis = tcic_orientacio;
    }
    if (OnCanviadaConfiguracio)
        OnCanviadaConfiguracio(this, canvis);
    update();
}
