/*
 * Paints and shows a single start-up window, held in gFinestraSplash. MostraFinestra creates,
 * shows and deletes it, and FinestraActual hands it out. The constructor draws the program name
 * into a pixmap through ImatgeSplash and lays a frame over it. Everything here handles widgets, so
 * it has to run in the GUI thread with the QApplication already built.
 */
#include "Z72.Finestres.Splash.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

// The one splash window.
TZ72FinestraSplash* gFinestraSplash = nullptr;

constexpr int AmpladaImatge = 390;
constexpr int AlcadaImatge = 129;

// The splash picture: the product name on a soft band, transparent around its rounded edge.
QPixmap ImatgeSplash(const QString& programa)
{
    QPixmap imatge(AmpladaImatge, AlcadaImatge);
    // A new QPixmap has undefined pixels; clearing it first leaves the corners transparent, and
    // the white window shows through them.
    imatge.fill(Qt::transparent);
    QPainter p(&imatge);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fons(0, 0, 0, AlcadaImatge);
    fons.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    fons.setColorAt(1, QColor(0x2e, 0x75, 0xb6));
    p.setPen(Qt::NoPen);
    p.setBrush(fons);
    p.drawRoundedRect(QRectF(4, 10, AmpladaImatge - 8, AlcadaImatge - 20), 10, 10);

    QFont nom(FamiliaPantalla(QStringLiteral("Tahoma")));
    nom.setPixelSize(40);
    nom.setBold(true);
    p.setFont(nom);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 14, AmpladaImatge, 64), Qt::AlignCenter, programa);

    QFont lema(FamiliaPantalla(QStringLiteral("Tahoma")));
    lema.setPixelSize(13);
    p.setFont(lema);
    p.setPen(QColor(0xdd, 0xeb, 0xf7));
    p.drawText(QRect(0, 76, AmpladaImatge, 24), Qt::AlignCenter, QStringLiteral("Iniciando..."));
    return imatge;
}

bool ModeDesates()
{
    // GLOB() is read only once it is known to exist; before that the start counts as attended.
    return ExisteixGLOB() && (GLOB().Opcions & (OpcioContab | OpcioCopia));
}

}  // namespace

TZ72FinestraSplash::TZ72FinestraSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FinestraSplash"));
    setFixedSize(391, 130);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(QFont(FamiliaPantalla(QStringLiteral("Tahoma"))));

    // The literal name serves while GLOB() does not exist yet or has an empty program name.
    const QString programa = ExisteixGLOB() && !GLOB().Programa().isEmpty() ? GLOB().Programa()
                                                                           : QStringLiteral("QUORVA");
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(0, 0, AmpladaImatge, AlcadaImatge);
    Image->setPixmap(ImatgeSplash(programa));

    Marc = new tZ72Marc(this);
    Marc->setObjectName(QStringLiteral("Marc"));
    // The frame starts 6 pixels above the window, so its top strip is clipped, and -6 + 136 makes
    // it end at the window's height of 130.
    Marc->setGeometry(0, -6, 391, 136);
    Marc->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Centred on the screen.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        // Subtracting the window's own centre puts its middle, not its corner, on the middle of
        // the area.
        move(area.center() - rect().center());
    }
}

void TZ72FinestraSplash::MostraFinestra(bool parMostra)
{
    if (parMostra && !ModeDesates()) {
        if (!gFinestraSplash)
            gFinestraSplash = new TZ72FinestraSplash();
        QCoreApplication::processEvents();
        gFinestraSplash->show();
        QCoreApplication::processEvents();
    } else {
        if (gFinestraSplash) {
            TZ72FinestraSplash* finestra = gFinestraSplash;
            // Cleared before the delete, so that FinestraActual cannot return a window that is
            // being destroyed.
            gFinestraSplash = nullptr;
            delete finestra;
        }
        QCoreApplication::processEvents();
    }
}

TZ72FinestraSplash* TZ72FinestraSplash::FinestraActual()
{
    return gFinestraSplash;
}
