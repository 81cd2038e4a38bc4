#pragma once
#include "Z72.Finestres.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>

class QLabel;
class QPainter;
class QPrinter;
class QTextEdit;
class QWidget;
class tZ72BotoLlarg;

// Printing a picture of the screen: the dialog takes the picture of the main monitor when it is
// created (before it shows itself), asks, and on Accept prints it on the default printer across
// the printable width of the page, three quarters of that width high.
class TZ72IMPPANF : public TZ72FinestraF {
    Q_OBJECT
public:
    TZ72IMPPANF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72IMPPANF() override;

    QWidget* Panell = nullptr;
    QLabel* ImageIcona = nullptr;
    QTextEdit* Texto = nullptr;
    tZ72BotoLlarg* Aceptar = nullptr;
    tZ72BotoLlarg* Cancelar = nullptr;
    // The captured screen.
    QImage Image;

    // Prints the picture and closes with OK; a printer that cannot start leaves the window open
    // with a message.
    void AceptarClick();
    // The buttons' captions in the interface language; their built-in ones without a catalogue.
    void CarregaIdioma() override;

protected:
    void FormCreate() override;
};

// Called with the printer just made on the default printer, before the document starts: tests
// send the page to a PDF file here. Empty in the program.
extern std::function<void(QPrinter& parImpressora)> OnPreparaImpressoraPantalla;

// The unprintable margins of the printer's page in twips (1440 per inch, y upwards): left and
// top are the physical offsets of the printable area, right is at least 0 and bottom at most 0.
QRect DonaMargesNoImprimibles(const QPrinter& parImpressora);
// A point in twips (y upwards) as screen pixels.
QPoint TwipsAPuntsPantalla(const QPoint& parTwips);
// The picture's rectangle in twips on the printer's page: left 0, top 0, the printable width
// and a height of three quarters of it (negative: y upwards).
QRect DonaRectangleImatgeTwips(const QPrinter& parImpressora);
// Draws an image stretched into a rectangle given as left, top, width, height in twips (heights
// negative). parResolucio: pixels per inch of the canvas (a printer's); 0 for the screen.
void DibuixaImatgeEnTwips(const QImage& parImatge, const QRect& parRectangle, QPainter& parCanvas,
                          int parResolucio);

// Opens the print-screen dialog modally (operation 0); not again while it is open. Answers the
// modal result (0 when it was already open).
int MostraImprimirPantalla();
