/*
 * Asks whether to print the screen and, on OK, prints a picture of the main monitor.
 * MostraImprimirPantalla opens the dialog modally; its FormCreate sizes the window to the question
 * and takes the picture, and AceptarClick later prints that stored picture. The print geometry is
 * worked out in twips with y pointing upwards, so heights below the origin are negative until
 * DibuixaImatgeEnTwips turns them into device pixels.
 */
#include "Z72.Operacions.ImprimirPantalla.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Geometry.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

// Optional; an empty function is skipped. It runs after the default printer is chosen and before
// the output is checked, so it can pick another printer or send the job to a file.
std::function<void(QPrinter& parImpressora)> OnPreparaImpressoraPantalla;

namespace {

constexpr int TextTitol = 1120;       // caption and document title
constexpr int TextPregunta = 1121;    // the question
constexpr int TextSenseImpressora = 1122;  // no printer to print on
// Twips in an inch: a sheet 210 mm wide measures 11906.
constexpr int TwipsPerPolzada = 1440;
// The text box, its formatting and the line count all use this width. If they differed, the lines
// counted would not be the lines shown and the height would be wrong.
constexpr int AmpladaTexte = 323;
constexpr int AlcadaLinia = 16;

// Lines of a laid-out text at a width.
int ComptaLinies(QTextDocument& parDocument, int parAmplada)
{
    parDocument.setTextWidth(parAmplada);
    parDocument.documentLayout();  // lays the text out
    int linies = 0;
    // An empty paragraph still takes a line. A paragraph wrapped in two, an empty one and a short
    // one give 2 + 1 + 1 = 4.
    for (QTextBlock b = parDocument.begin(); b.isValid(); b = b.next())
        linies += b.layout() ? qMax(1, b.layout()->lineCount()) : 1;
    return qMax(1, linies);
}

// The main monitor as it is now: the screen's own picture, else the main window's, else blank.
QImage CapturaPantalla()
{
    QScreen* monitor = DonaMonitorPrincipal();
    if (!monitor)
        monitor = QGuiApplication::primaryScreen();
    const QSize mida = monitor ? monitor->geometry().size() : QSize(1024, 768);
    QPixmap p = monitor ? monitor->grabWindow(0) : QPixmap();
    // The screen grab can come back null. The substitute is the first visible top-level window
    // that is not a dialog.
    if (p.isNull()) {
        QWidget* principal = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w) == nullptr) {
                principal = w;
                break;
            }
        if (principal)
            p = principal->grab();
    }
    // The result has the monitor's size whatever was grabbed. The picture goes unscaled at the top
    // left, so a smaller one leaves white around it.
    QImage imatge(mida, QImage::Format_RGB32);
    imatge.fill(Qt::white);
    if (!p.isNull()) {
        QPainter pintor(&imatge);
        pintor.drawPixmap(0, 0, p);
    }
    return imatge;
}

// A rectangle of the printer's pixels in inches (Qt's own inch figures are rounded).
QRectF RectangleEnPolzades(const QPrinter& parImpressora, const QRectF& parPixels)
{
    // Keeps the divisions valid if the printer reports a resolution of 0.
    const qreal r = qMax(1, parImpressora.resolution());
    return QRectF(parPixels.left() / r, parPixels.top() / r, parPixels.width() / r, parPixels.height() / r);
}

}  // namespace

TZ72IMPPANF::TZ72IMPPANF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72IMPPANF"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Provisional: FormCreate sets the final height once the text has been laid out.
    resize(410, 205);

    Panell = new QWidget(this);
    Panell->setObjectName(QStringLiteral("Panell"));
    Panell->setGeometry(19, 0, 372, 124);
    // A disabled parent disables its children, so the text cannot be selected or clicked.
    Panell->setEnabled(false);

    ImageIcona = new QLabel(Panell);
    ImageIcona->setObjectName(QStringLiteral("ImageIcona"));
    ImageIcona->setGeometry(0, 22, 32, 34);
    ImageIcona->setAlignment(Qt::AlignCenter);
    ImageIcona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    Texto = new QTextEdit(Panell);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setGeometry(30, 32, AmpladaTexte, 80);
    Texto->setFrameShape(QFrame::NoFrame);
    Texto->setReadOnly(true);
    Texto->setFocusPolicy(Qt::NoFocus);
    Texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a margin the text would wrap at less than AmpladaTexte.
    Texto->document()->setDocumentMargin(0);
    QPalette paleta = Texto->palette();
    // The panel is disabled, so the Disabled group is the one painted. Giving all groups the
    // active colours keeps the question from looking greyed out.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paleta.setColor(g, QPalette::Base, palette().color(QPalette::Active, QPalette::Button));
        paleta.setColor(g, QPalette::Text, palette().color(QPalette::Active, QPalette::WindowText));
    }
    Texto->setPalette(paleta);

    Aceptar = new tZ72BotoLlarg(this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->SetTipusBoto(tZ72TSBLL_Aceptar);
    Aceptar->WantArrows = false;
    Cancelar = new tZ72BotoLlarg(this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->SetTipusBoto(tZ72TSBLL_Cancelar);
    Cancelar->WantArrows = false;
    connect(Aceptar, &QPushButton::clicked, this, &TZ72IMPPANF::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TZ72IMPPANF::~TZ72IMPPANF() = default;

void TZ72IMPPANF::CarregaIdioma()
{
    // The base class loads its texts only while the language source is open; the title is set
    // either way, with a built-in text in reserve.
    if (Idioma().Obert())
        TZ72FinestraF::CarregaIdioma();
    setWindowTitle(TextIdiomaOReserva(TextTitol, QStringLiteral("Imprimir pantalla")));
}

void TZ72IMPPANF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    setWindowTitle(TextIdiomaOReserva(TextTitol, QStringLiteral("Imprimir pantalla")));
    NetejaFinestresTancades();

    // The question, laid out as the program's message box lays its text.
    Texto->setPlainText(TextIdiomaOReserva(TextPregunta, QStringLiteral("¿Desea imprimir la pantalla?")));
    FormataTexteMissatge(Texto, AmpladaTexte);
    const int linies = ComptaLinies(*Texto->document(), AmpladaTexte);
    // One line more than counted, as slack. For a single line the text is 32 high, the panel 71,
    // the window 162 and the buttons sit at y 106; each further line adds 16 to all four.
    const int alcadaTexte = (linies + 1) * AlcadaLinia;
    Texto->setGeometry(Texto->x(), Texto->y() - 5, AmpladaTexte, alcadaTexte);
    Panell->resize(Panell->width(), alcadaTexte + 39);
    resize(width(), Panell->height() + 91);
    const int yBotons = Texto->y() + alcadaTexte + 47;
    // Cancel ends 19 from the right edge, level with the panel (19 + 372 = 410 - 19). It must be
    // moved first, because Accept is placed from its x.
    Cancelar->move(width() - 19 - Cancelar->width(), yBotons);
    Aceptar->move(Cancelar->x() - 8 - Aceptar->width(), yBotons);
    // Centring has to wait until the final size is known.
    Centra();

    // The screen as it is now, before this window shows.
    Image = CapturaPantalla();
}

void TZ72IMPPANF::AceptarClick()
{
    // processEvents delivers pending clicks too, so both buttons are disabled beforehand: a second
    // click cannot start another print. The call also lets them repaint before the printing blocks
    // the window.
    Aceptar->setEnabled(false);
    Cancelar->setEnabled(false);
    QCoreApplication::processEvents();

    bool impres = false;
    {
        // Lives in its own block so that the printer is released before any message box opens.
        QPrinter impressora(QPrinter::HighResolution);
        const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
        if (!predeterminada.isNull())
            impressora.setPrinterName(predeterminada.printerName());
        if (OnPreparaImpressoraPantalla)
            OnPreparaImpressoraPantalla(impressora);
        impressora.setDocName(TextIdiomaOReserva(TextTitol, QStringLiteral("Imprimir pantalla")));
        // Without a printer Qt would fall back to a PDF with no file: nothing to print on.
        const bool teDesti = impressora.outputFormat() == QPrinter::NativeFormat
                             || !impressora.outputFileName().isEmpty();
        QPainter canvas;
        if (teDesti && canvas.begin(&impressora)) {
            DibuixaImatgeEnTwips(Image, DonaRectangleImatgeTwips(impressora), canvas, impressora.resolution());
            impres = canvas.end();
        }
    }
    if (!impres) {
        MostraMissatge(TextIdiomaOReserva(TextSenseImpressora, QStringLiteral("No hay ninguna impresora disponible.")),
                       mtError, mbOK, 0, windowTitle(), bdAceptar);
        // After a failure the dialog stays open with the same picture, ready for another try.
        Aceptar->setEnabled(true);
        Cancelar->setEnabled(true);
        return;
    }
    accept();
}

// The result is four margins in a QRect, not an area, so its width() and height() mean nothing.
// The bottom margin is zero or negative, since y points upwards. Paper of 12240 x 15840 twips with
// 360 unprintable on each side gives 360, 360, 360, -360. The qMax and qMin absorb rounding that
// would turn a margin's sign.
QRect DonaMargesNoImprimibles(const QPrinter& parImpressora)
{
    const QRectF paper = RectangleEnPolzades(parImpressora, parImpressora.paperRect(QPrinter::DevicePixel));
    const QRectF imprimible = RectangleEnPolzades(parImpressora, parImpressora.pageRect(QPrinter::DevicePixel));
    const int esquerra = qRound((imprimible.left() - paper.left()) * TwipsPerPolzada);
    const int dalt = qRound((imprimible.top() - paper.top()) * TwipsPerPolzada);
    const int amplePaper = qRound(paper.width() * TwipsPerPolzada);
    const int altPaper = qRound(paper.height() * TwipsPerPolzada);
    const int ampleImprimible = qRound(imprimible.width() * TwipsPerPolzada);
    const int altImprimible = qRound(imprimible.height() * TwipsPerPolzada);
    const int dreta = qMax(0, amplePaper - esquerra - ampleImprimible);
    const int baix = qMin(0, -(altPaper - dalt - altImprimible));
    // Left, top, right, bottom as the four numbers of the rectangle.
    QRect r;
    r.setCoords(esquerra, dalt, dreta, baix);
    return r;
}

QPoint TwipsAPuntsPantalla(const QPoint& parTwips)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const qreal dpiX = pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
    const qreal dpiY = pantalla ? pantalla->logicalDotsPerInchY() : 96.0;
    // The y axis flips here: at 96 dpi, -1440 twips become 96 pixels downwards.
    return QPoint(qRound(parTwips.x() * dpiX / TwipsPerPolzada), qRound(-parTwips.y() * dpiY / TwipsPerPolzada));
}

QRect DonaRectangleImatgeTwips(const QPrinter& parImpressora)
{
    const QRectF paper = RectangleEnPolzades(parImpressora, parImpressora.paperRect(QPrinter::DevicePixel));
    const int amplePaper = qRound(paper.width() * TwipsPerPolzada);
    const QRect marges = DonaMargesNoImprimibles(parImpressora);
    const int ample = amplePaper - marges.left() - marges.right();
    // Three quarters of the width whatever the monitor's shape; negative: y upwards.
    const int alt = ample * 480 / -640;
    return QRect(0, 0, ample, alt);
}

void DibuixaImatgeEnTwips(const QImage& parImatge, const QRect& parRectangle, QPainter& parCanvas, int parResolucio)
{
    QRectF desti;
    // With a resolution the target is in that device's pixels: at 600 dpi, 11520 x -8640 twips
    // become 4800 x 3600. Zero or less means drawing at the primary screen's density.
    if (parResolucio > 0) {
        const qreal f = qreal(parResolucio) / TwipsPerPolzada;
        desti = QRectF(parRectangle.left() * f, -parRectangle.top() * f, parRectangle.width() * f,
                       -parRectangle.height() * f);
    } else {
        const QPoint origen = TwipsAPuntsPantalla(QPoint(parRectangle.left(), parRectangle.top()));
        const QPoint mida = TwipsAPuntsPantalla(QPoint(parRectangle.width(), parRectangle.height()));
        desti = QRectF(origen, QSizeF(mida.x(), mida.y()));
    }
    parCanvas.save();
    // Smoothing is left off for one-bit images, where it would blend black and white into greys.
    parCanvas.setRenderHint(QPainter::SmoothPixmapTransform, parImatge.format() != QImage::Format_Mono);
    parCanvas.drawImage(desti, parImatge);
    parCanvas.restore();
}

int MostraImprimirPantalla()
{
    static bool obert = false;
    // The modal loop keeps handling events, so the command can arrive again while the dialog is
    // open; that call returns 0 at once.
    if (obert)
        return 0;
    obert = true;
    int resultat = 0;
    try {
        resultat = MostraFinestraModal<TZ72IMPPANF>(0);
    } catch (...) {
        // Without this reset an exception would leave the flag set and the dialog could not be
        // opened again.
        obert = false;
        throw;
    }
    obert = false;
    return resultat;
}
