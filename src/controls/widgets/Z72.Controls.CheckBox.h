#pragma once
#include "Z72.Controls.Base.h"

#include <QVariant>
#include <QWidget>
#include <functional>

enum tZ72CheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum tZ72CheckBoxType { cbMark, cbCross, cbBullet, cbDiamond, cbRect };
enum tZ72CheckBoxMouseState { msMouseUp, msMouseDown };
// taRightJustify puts the box at the left and the text after it; taLeftJustify the reverse.
enum tZ72CheckBoxAlignment { taLeftJustify, taRightJustify };

// Check box drawn by the framework (box, mark and caption) whose two states map to stored
// values ("S" and "N"), with a grayed third state and Enter/Backspace moving between fields.
class tZ72CheckBox : public QWidget, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72CheckBox(QWidget* parent = nullptr);

    bool Checked() const { return fChecked; }
    virtual void SetChecked(bool valor);
    tZ72CheckBoxState State() const { return fState; }
    void SetState(tZ72CheckBoxState valor);
    bool AllowGrayed() const { return fAllowGrayed; }
    void SetAllowGrayed(bool valor);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& valor);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool valor);
    tZ72CheckBoxType CheckBoxType() const { return fType; }
    void SetCheckBoxType(tZ72CheckBoxType valor);
    tZ72CheckBoxAlignment Alignment() const { return fAlignment; }
    void SetAlignment(tZ72CheckBoxAlignment valor);
    TColor Color() const { return fColor; }
    void SetColor(TColor valor);
    tZ72CheckBoxMouseState MouseState() const { return fMouseState; }

    // The stored value of the current state, and the state of a stored value.
    QString ValorCampAFitxer() const;
    void PosaValorCampDeFitxer(const QString& valor);
    // Width from the caption: its text width + 24.
    void AjustaAmplada();

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;
    QSize sizeHint() const override;

    QString ItemFitxerValorChecked = QStringLiteral("S");
    QString ItemFitxerValorNoChecked = QStringLiteral("N");
    bool MostraCondicions = true;
    bool ManualINTRO = false;
    bool ManualRETRO = false;
    // Called before the change, with Checked already showing the value about to be taken.
    std::function<void(tZ72CheckBox*)> OnClick;
    std::function<void(tZ72CheckBox*)> OnCheckedChanged;
    std::function<void(tZ72CheckBox*)> OnActiva;
    QString CampTaula;
    QVariant vOriginal, vBusca;
    QString Idioma1, Idioma2;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // OnClick with Checked showing the value the box is about to take.
    void avisaClic();
    void registraAccelerador();

    bool fAutoSize = true;
    bool fChecked = false;
    QString fCaption;
    TColor fColor = clBtnFace;
    tZ72CheckBoxState fState = cbUnchecked;
    bool fAllowGrayed = false;
    bool fFocus = false;
    tZ72CheckBoxType fType = cbMark;
    tZ72CheckBoxMouseState fMouseState = msMouseUp;
    tZ72CheckBoxAlignment fAlignment = taRightJustify;
    int fShortcutId = 0;
};
