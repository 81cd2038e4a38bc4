#pragma once
#include "Z72.Controls.Base.h"

#include <QLabel>
#include <QPointer>

// Transparent label that can also show its text rotated to read from bottom to top.
class tZ72Label : public QLabel, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72Label(QWidget* parent = nullptr);

    // The caption's angle in tenths of a degree; 900 draws it upwards (only without AutoSize).
    int Orientacio() const { return fOrientacio; }
    void SetOrientacio(int valor);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool valor);
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

    QString Idioma1, Idioma2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fOrientacio = 0;
    bool fAutoSize = true;
};

// Frame that groups fields under a caption drawn over its top line in the frame's colour; the
// caption's accelerator focuses FocusControl.
class tZ72Marc : public QWidget, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72Marc(QWidget* parent = nullptr);

    TColor ColorMarc() const { return FColorMarc; }
    TColor ColorMarcClar() const { return FColorMarcClar; }
    void SetColorMarc(TColor valor);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& valor);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool valor);
    QWidget* FocusControl() const { return FFocusControl; }
    // Cleared by itself when the control is destroyed.
    void SetFocusControl(QWidget* control) { FFocusControl = control; }

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

    QString Idioma1, Idioma2;

signals:
    void OnClik();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void registraAccelerador();

    TColor FColorMarc = 0;
    TColor FColorMarcClar = 0;
    QPointer<QWidget> FFocusControl;
    bool FShowAccelChar = true;
    QString fCaption;
    int fShortcutId = 0;
};

// Sunken border that follows the active visual style.
class tZ72Bevel : public QWidget {
    Q_OBJECT
public:
    explicit tZ72Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
