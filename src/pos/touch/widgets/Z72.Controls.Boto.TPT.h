#pragma once
#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The skin background of a touch button of size parMida: the skin picture's four corners kept,
// its inner row and column stretched (colour kinds 0, 1, 2; up or down).
QImage FonsBotoTPT(const QSize& parMida, bool parPremut, int parNumColor);
// The corner size the stretching uses for a button of that size and a skin of parSkin.
QSize CantonadaBotoTPT(const QSize& parMida, const QSize& parSkin);

// One-line touch button drawn on the stretched skin; Tag2 keeps the stock picture it shows.
class tZ72BotoTPT : public QAbstractButton {
    Q_OBJECT
public:
    explicit tZ72BotoTPT(QWidget* parent = nullptr);
    int Tag = 0;
    int Tag2 = -1;
    int NumColor = 0;
    // A strip of two equal halves: enabled look, disabled look.
    void SetGlyph(const QPixmap& parGlyph);
    const QPixmap& Glyph() const { return fGlyph; }
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent*) override;
    QPixmap fGlyph;
};

// What a two-line touch button draws of its caption at a text width: the two lines (the first
// empty for a one-line caption), the font size, and whether it is a single line centred.
struct tLiniesBoto2LinTPT {
    QString Linia1, Linia2;
    bool UnaLinia = false;
    int Mida = 0;
};
tLiniesBoto2LinTPT DisposaCaption2LinTPT(const QString& parCaption, const QFont& parFont, int parAmplada);

// Two-line touch button: Caption2Lin "first#second" (text after the first "$" only).
class tZ72Boto2LinTPT : public tZ72BotoTPT {
    Q_OBJECT
public:
    explicit tZ72Boto2LinTPT(QWidget* parent = nullptr);
    QString Caption2Lin;
    void SetCaption2Lin(const QString& parText);
    // The box the caption is drawn in, the font, and the lines drawn in it.
    QRect CaixaText() const;
    QFont FontCaption() const;
    tLiniesBoto2LinTPT LiniesCaption() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Panel under the paint boxes: draws nothing of its own.
class tZ72PanelTPT : public QWidget {
    Q_OBJECT
public:
    explicit tZ72PanelTPT(QWidget* parent = nullptr) : QWidget(parent) {}
};

// A text cut at its end until it fits parAmplada with a full stop after it.
QString TextAmbPunt(const QFontMetrics& parMetrica, const QString& parText, int parAmplada);
