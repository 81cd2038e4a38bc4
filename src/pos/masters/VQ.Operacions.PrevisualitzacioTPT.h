#pragma once
#include <QImage>
#include <QString>

#include <memory>

class QLabel;
struct tTPTDatosPanel;
class tZ72DadesDeThread;
class tZ72Taula;

// The files whose records the touch sale window shows as buttons, with what tells each apart.
enum class tVQFitxerBotoTPT { MitjansCobrament, Venedors, Seccions, Articles };

// The touch-button preview of a record being maintained: the record drawn as the touch sale
// window draws its button, with the picture, caption, colours, fonts and button size of the
// matching panel of the user's touch layout. It follows what the user types: the texts given
// through AssignaDescripcions are drawn until the record is read again.
class tVQPrevisualitzacioTPT {
public:
    explicit tVQPrevisualitzacioTPT(tVQFitxerBotoTPT parFitxer);
    ~tVQPrevisualitzacioTPT();

    tVQFitxerBotoTPT Fitxer() const { return fFitxer; }
    // The table, code, caption and key columns of the file.
    QString NomTaula() const;

    // The panel settings of the user's touch layout the preview is drawn with.
    const tTPTDatosPanel& DatosPanelTPT() const { return *fDatosPanelTPT; }
    bool fCalBitmapNou = false;  // the next load reads the record and the layout again
    QString fDescripcio;
    QString fCodi;
    int fClauSeleccio = 0;  // -1: the touch screen does not show the record
    QString fDescripcio2;   // articles: the touch description
    int fSeccio = 0;        // articles: the section

    // Draws the preview of the current record of parTaula into parImatge (its parent panel takes
    // the button's size, keeping its right edge). False when the record gets the plain card
    // picture instead: the user has no point of sale, pictures are off, or the touch screen does
    // not show the record. parHiHaAnnex is false whenever the preview is drawn.
    bool CarregaImatge(tZ72DadesDeThread& parContext, QLabel* parImatge, tZ72Taula* parTaula, bool& parHiHaAnnex);
    // The texts typed in the window, drawn in place of the stored ones (key and section read as
    // whole numbers), then the preview drawn again.
    bool AssignaDescripcions(tZ72DadesDeThread& parContext, QLabel* parImatge, tZ72Taula* parTaula,
                             const QString& parDescripcio, const QString& parDescripcio2, const QString& parCodi,
                             const QString& parSeccio, const QString& parClauSeleccio);

    // The caption of the button: the touch description, else the description, else the code.
    QString Caption() const;
    // Whether the touch screen shows the record: its key is not -1 and, for sections and
    // articles, the section is 100 or more (or the product is not the restaurant's) and, for
    // articles, the section is not 0 and its own key (parClauSeccio) is not -1.
    bool EsMostraAlTPT(bool parProducteRestaurant, int parClauSeccio) const;

private:
    tVQFitxerBotoTPT fFitxer;
    std::unique_ptr<tTPTDatosPanel> fDatosPanelTPT;
    bool fPanellLlegit = false;
};

// Paints the button of a record for a panel of a touch layout: a button of parMida with its
// one-pixel frame, the picture (parReferencia as the panel lists give it: "1" a picture,
// "$back$caption" colours, "0" neither) and the caption.
QImage PintaBotoPrevisualitzacioTPT(const QString& parTaula, const tTPTDatosPanel& parPanell, const QSize& parMida,
                                   const QString& parReferencia, const QImage& parImatge, const QString& parCaption);
// The size of one button of a panel of a touch layout, caption foot included, and that foot.
QSize MidaBotoPanellTPT(const tTPTDatosPanel& parPanell, int* parPeu = nullptr);
