#pragma once
#include "Z72.Util.System.h"

#include <QWidget>

// The read-only box beside a code field that shows the name belonging to the code. It looks
// like a disabled edit in the program's colours, never takes the focus, shortens a text that
// does not fit with "..." and then offers the whole text as its hint.
class tZ72Descripcio : public QWidget {
    Q_OBJECT
public:
    explicit tZ72Descripcio(QWidget* parent = nullptr);

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& valor);
    // Horizontal placement of the text: Qt::AlignLeft (default), AlignRight or AlignHCenter.
    Qt::Alignment Alignment() const { return fAlignment; }
    void SetAlignment(Qt::Alignment valor);
    // Vertical placement: Qt::AlignVCenter (default), AlignTop or AlignBottom.
    Qt::Alignment VerticalAlignment() const { return fVerticalAlignment; }
    void SetVerticalAlignment(Qt::Alignment valor);

    // False: the program's inactive colours; true: Color and ColorMarc.
    bool UsarColorsIndicats() const { return fUsarColorsIndicats; }
    void SetUsarColorsIndicats(bool valor);
    TColor Color() const { return fColor; }
    void SetColor(TColor valor);
    TColor ColorMarc() const { return fColorMarc; }
    void SetColorMarc(TColor valor);
    // The text colour (the program's inactive text colour at creation).
    TColor ColorFont() const { return fColorFont; }
    void SetColorFont(TColor valor);
    // Keeps the hint shown even when the text fits.
    bool SempreHintVisible() const { return fSempreHintVisible; }
    void SetSempreHintVisible(bool valor);

    // The hint and whether it is shown (the tool tip is the hint while shown).
    QString Hint() const { return fHint; }
    void SetHint(const QString& valor);
    bool ShowHint() const { return fShowHint; }
    void SetShowHint(bool valor);

    // The frame colour for these settings: ColorMarc with own colours, else the inactive
    // caption colour under a visual style, else button face on a grey parent and grey otherwise.
    static TColor DonaColorMarc(bool usarColorsIndicats, TColor colorMarc, bool estilVisual, TColor colorPare);

    // The table field whose description the box shows.
    QString CampTaula;
    // Shortens a text that does not fit with an ellipsis.
    bool MostrarELLIPSIS = true;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void actualitzaHint();

    QString fCaption;
    Qt::Alignment fAlignment = Qt::AlignLeft;
    Qt::Alignment fVerticalAlignment = Qt::AlignVCenter;
    bool fUsarColorsIndicats = false;
    TColor fColor = 0x00E1FFFF;
    TColor fColorMarc = 0;
    TColor fColorFont = 0;
    bool fSempreHintVisible = false;
    QString fHint;
    bool fShowHint = false;
};
