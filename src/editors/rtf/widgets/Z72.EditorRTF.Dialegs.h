#pragma once
// The small dialogs of the rich-text bar: page setup, cell borders and shading, hyperlink address.
// Each takes its values in its option list and writes them back there on OK; none touches the
// document. Sizes are shown in millimetres or points and handed back in twips.
#include "Z72.Finestres.TractamentEspecial.h"

#include <QColor>
#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class tZ72Boto2Lin;

// The sixteen colours of the rich-text tools, by number 0 to 15 (0 black ... 15 light grey).
QColor ColorRTF16(int parNumero);
// The number of the nearest of the sixteen colours.
int NumeroColorRTF16(const QColor& parColor);

// Whole millimetres from twips and back (566.929 twips per centimetre, rounded).
int TwipsAMmRTF(int parTwips);
int MmATwipsRTF(double parMm);
// A number typed with the program's decimal separator (or a point); 0 when empty or invalid.
double NumeroEscritRTF(const QString& parText);

// The sixteen-colour picker: a small grid opened below a button; answers the colour number, or
// -1 when the user closes it without choosing.
class tZ72SelectorColor16 : public QDialog {
    Q_OBJECT
public:
    explicit tZ72SelectorColor16(QWidget* parent = nullptr);
    int Triat = -1;
    QList<QToolButton*> Colors;
    // Opens below parBoto and answers the chosen number or -1.
    static int Tria(QWidget* parBoto);
    // Tests and scripted runs answer in place of the picker.
    static std::function<int(QWidget* parBoto)> OnTria;
};

// What the three dialogs share: caption and title colour, the bar reduced to help, OK, cancel and
// the two focus buttons (first field, OK).
class TZ72EditorRTFDialeg : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72EditorRTFDialeg(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The field BotoINI moves to.
    QWidget* PrimerCamp = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Writes the options and closes with OK.
    virtual void EscriuOpcions() = 0;
    bool fEnfocatINT = false;
};

// Page setup: paper, size, page-number footer, orientation and margins.
class TZ72EditorRTFDefinirPagina : public TZ72EditorRTFDialeg {
    Q_OBJECT
public:
    TZ72EditorRTFDefinirPagina(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    QLabel* LPapel = nullptr;
    QComboBox* ComboPapel = nullptr;
    QLabel *LAlto = nullptr, *LAncho = nullptr, *UAlto = nullptr, *UAncho = nullptr;
    QLineEdit *EAlto = nullptr, *EAncho = nullptr;
    QCheckBox* MostrarNumPag = nullptr;
    QGroupBox* RadioOrientacion = nullptr;
    QRadioButton *Vertical = nullptr, *Horitzontal = nullptr;
    QGroupBox* MarcMarges = nullptr;
    QLineEdit *EMargenIz = nullptr, *EMargenDe = nullptr, *EMargenSup = nullptr, *EMargenInf = nullptr;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // The paper-change rule (sizes enabled and defaulted only for user-defined paper).
    void CanviPapel();
    // The editor's own default page.
    void ValorsInicials();
    void EscriuOpcions() override;

protected:
    void FormCreate() override;
};

// Cell (paragraph) borders and shading.
class TZ72EditorRTFCeldas : public TZ72EditorRTFDialeg {
    Q_OBJECT
public:
    TZ72EditorRTFCeldas(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    QGroupBox* MarcEstilo = nullptr;
    QCheckBox *Punteado = nullptr, *Doble = nullptr;
    QLabel *LAncho = nullptr, *LEspacio = nullptr;
    QSpinBox *Ancho = nullptr, *Espacio = nullptr;  // points
    QGroupBox* MarcSombra = nullptr;
    QComboBox* ColorSombra = nullptr;
    QSpinBox* PorcentajeSombra = nullptr;
    QGroupBox* MarcBorders = nullptr;
    QWidget* MuestraBorders = nullptr;
    QToolButton *btnAll = nullptr, *btnTop = nullptr, *btnBottom = nullptr, *btnLeft = nullptr, *btnRight = nullptr;
    QToolButton *btnAllColor = nullptr, *btnTopColor = nullptr, *btnBottomColor = nullptr, *btnLeftColor = nullptr,
                *btnRightColor = nullptr;
    QToolButton* btnDibujarMarco = nullptr;
    // A colour button's colour number (its tag).
    static int TagColor(const QToolButton* parBoto);
    void PosaTagColor(QToolButton* parBoto, int parNumero);
    // Opens the picker for a colour button.
    void TriaColor(QToolButton* parBoto);
    void EscriuOpcions() override;
    // Paints the sample box (called by the sample widget).
    void PintaMostra(QPainter& parPainter, const QRect& parArea);

protected:
    void FormCreate() override;

private:
    void PuntejatCanviat();
    void DobleCanviat();
    void Repinta();
};

// Hyperlink address.
class TZ72EditorRTFHyperLinks : public TZ72EditorRTFDialeg {
    Q_OBJECT
public:
    TZ72EditorRTFHyperLinks(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    QLabel* LabelLink = nullptr;
    QLineEdit* Link = nullptr;
    void EscriuOpcions() override;

protected:
    void FormCreate() override;
};
