#pragma once
#include <QAbstractButton>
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

// Two-line touch button: Caption2Lin "first#second" (text after the first "$" only).
class tZ72Boto2LinTPT : public tZ72BotoTPT {
    Q_OBJECT
public:
    explicit tZ72Boto2LinTPT(QWidget* parent = nullptr);
    QString Caption2Lin;
    void SetCaption2Lin(const QString& parText);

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
