#pragma once
#include "Z72.Util.System.h"

#include <QStringList>
#include <QWidget>

// A tinted band with curved corners and thin vertical separator lines, placed under a grid as
// its footer; the window puts its total labels between the lines. A negative position counts
// from the right edge.
class tZ72Separa : public QWidget {
    Q_OBJECT
public:
    explicit tZ72Separa(QWidget* parent = nullptr);

    // The band colour (its pale tint fills the band).
    TColor Color() const { return fColor; }
    void SetColor(TColor valor);
    // Plain separator lines: decimal x positions, read and filled by the windows.
    QStringList& Separadors() { return fSeparadors; }
    void SetSeparadors(const QStringList& valor);
    // Sunken (three-line) separators.
    QStringList& Separadors3D() { return fSeparadors3D; }
    void SetSeparadors3D(const QStringList& valor);

    // The x at which an entry is drawn (Width + value for a negative one); false for an entry
    // that is not a decimal integer, which is not drawn.
    bool PosicioSeparador(const QString& entrada, int& x) const;

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList fSeparadors;
    QStringList fSeparadors3D;
    TColor fColor = 0;
};
