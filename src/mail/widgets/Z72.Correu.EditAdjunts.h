#pragma once
#include "Z72.Correu.Adjunts.h"

#include <QWidget>
#include <functional>

// The attachments of a message as an edit-like field: names from left to right, wrapping onto
// further lines, each underlined after its file-type icon; one is selected with the mouse or
// the arrow keys and removed with Delete when it allows it; the field grows to fit its lines.
// Without a parent it only keeps the list (Llista).
class tZ72EditAdjunts : public QWidget {
    Q_OBJECT
public:
    explicit tZ72EditAdjunts(QWidget* parOwner = nullptr);
    ~tZ72EditAdjunts() override;

    tZ72LlistaAdjunts& Llista() { return fLlista; }
    const tZ72LlistaAdjunts& Llista() const { return fLlista; }
    int Count() const { return fLlista.Count(); }
    void Add(const QString& parNom, const tZ72FitxersAdjunts& parFitxers) { fLlista.Add(parNom, parFitxers); }
    void Clear() { fLlista.Clear(); }

    // The rectangle of attachment k: (0,0,10,10) without a parent; the icon takes its first 20 pixels.
    QRect RectangleAdjunt(int k) const;
    void AjustaAlcada();

    std::function<void()> OnResize;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int& parKey, Qt::KeyboardModifiers parShift)> OnKeyDown;
    std::function<void()> OnSelectedChanged;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    int AlcadaText() const;
    int AmpladaText(int i) const;
    void SeleccionaNomes(int parIndex);
    tZ72LlistaAdjunts fLlista;
};
