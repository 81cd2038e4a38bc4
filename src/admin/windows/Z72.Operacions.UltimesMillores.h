#pragma once
#include "Z72.Finestres.FillaMDI.h"

class QTextBrowser;
class QUrl;

// Operation code (and caption text) of the latest-improvements window.
inline constexpr int OperacioUltimesMillores = 1370;

// The installation's document of the program's latest improvements, for module code
// parPrograma2B (revision year parAny for the tax-returns module "DQ"), as a local path.
QString FitxerUltimesMillores(const QString& parPrograma2B, const QString& parAny);

// Shows the installation's latest-improvements document read-only, lets the user follow its
// web links and print it. Without the document the window stays empty and cannot print.
class TZ72UltimesMilloresF : public tZ72FillaMDIF {
    Q_OBJECT
public:
    TZ72UltimesMilloresF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QTextBrowser* Texte = nullptr;

    // The document shown (empty when it was missing).
    QString Fitxer() const { return fFitxer; }
    bool DocumentCarregat() const { return fCarregat; }

    // Loads a document file; false (the viewer empty, printing off) when it cannot be read.
    bool CarregaDocument(const QString& parFitxer);
    // Opens a web link with the system's browser; any other link does nothing. True when opened.
    static bool ObreEnllac(const QUrl& parEnllac);
    // Prints the document on the default printer; errors are ignored.
    void BotoFINClick();

    void CarregaIdioma() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString fFitxer;
    bool fCarregat = false;
};

// The open latest-improvements window, null when closed.
extern TZ72UltimesMilloresF* UltimesMilloresF;

// Opens the latest-improvements window inside the main window, or brings the open one forward.
void MostraUltimesMillores();
