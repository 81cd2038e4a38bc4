#pragma once
// The designer's rulers (tenths of a millimetre at 96 pixels per inch, scaled by the zoom), its
// scrolling area that tells the window when it scrolls, and the dotted rubber-band frame drawn
// across bands.
#include <QScrollArea>
#include <QWidget>

#include <functional>

enum tLLReglaTipus { rHoritzontal, rVertical };

class tLLRegla : public QWidget {
    Q_OBJECT
public:
    explicit tLLRegla(QWidget* AOwner = nullptr);
    tLLReglaTipus Tipus() const { return FTipus; }
    void SetTipus(tLLReglaTipus parTipus);
    double Zoom() const { return FZoom; }
    void SetZoom(double parZoom);
    // Bounds taller than 32500 twips of the screen are refused entirely.
    void SetBounds(int x, int y, int w, int h);
    bool Actualitzat = false;
    QColor Color = Qt::white;
    // Paints the ruler onto any device of its size (the paint event uses it).
    void Pinta(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    tLLReglaTipus FTipus = rVertical;
    double FZoom = 100;
};

class tLLScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit tLLScrollBox(QWidget* AOwner = nullptr);
    std::function<void(tLLScrollBox*)> FScrollVEvent, FScrollHEvent;
    // What a scroll message of that code does: the notification follows unless it is the end of a
    // scroll (code 8).
    void ScrollMissatge(bool parVertical, int parCodi);
};

class tfLLRectangleMarcatge : public QWidget {
    Q_OBJECT
public:
    explicit tfLLRectangleMarcatge(QWidget* AOwner = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
