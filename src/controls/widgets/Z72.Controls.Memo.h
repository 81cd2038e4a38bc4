#pragma once
#include "Z72.Util.System.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class QLabel;
class tZ72SpeedButton;

// Message the memo posts itself to rebuild its caret.
inline constexpr int WM_ArreglaCaretMemo = 2024;

// The framework's multi-line text box for free-text columns (observations, descriptions): the
// program's colours and frame, a disabled memo shown read-only rather than greyed, and the
// keyboard of the typed edit: End finishes the form, F2 checks the spelling, Return and Tab can
// jump to the accept button, Backspace at the start goes back a field, Home at the start gives
// back the text of entry.
class tZ72Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit tZ72Memo(QWidget* parent = nullptr);
    ~tZ72Memo() override;

    QString CampTaula() const { return fCampTaula; }
    void SetCampTaula(const QString& valor) { fCampTaula = valor; }
    TColor ColorMarc() const { return FColorMarc; }
    void SetColorMarc(TColor valor);
    TColor ColorMarcClar() const { return FColorMarcClar; }
    void SetColorMarcClar(TColor valor);
    // When set, End never fires the window's End button.
    bool FINDesactivat() const { return FFINDesactivat; }
    void SetFINDesactivat(bool valor) { FFINDesactivat = valor; }

    // Disabling keeps the widget enabled (it still scrolls) but read-only, out of reach of the
    // mouse and the focus, with its text in the inactive colour.
    bool Enabled() const { return !FNoSeleccionable; }
    void SetEnabled(bool valor);

    // Takes the focus; a failure is raised only in the development environment.
    void SetFocus();
    // Sizes the caret: 2 pixels, or in replace mode as wide as the character after it.
    void ArreglaCaret();
    // The caret width now asked of the editor (0 while it shows none).
    int AmpleCaret() const { return cursorWidth(); }
    // The F2 button the memo borrows while it has the focus (null when the window has none).
    tZ72SpeedButton* BotoF2Prestat() const;

    bool UsarColorFonsEspecial = false;
    TColor ColorFonsEspecial = 0x00FFFFFF;
    // The text when the memo last got the focus, trailing blanks removed.
    QString TexteInicial;
    // The value as first loaded, for the windows that bind the memo.
    QString VOriginal;
    // Selects the whole text on entry.
    bool AutoSelect = true;
    // Set while the memo sits in the extra-fields designer: it never shows a caret.
    bool EnDissenyCampsExtra = false;
    // Covers the text while the memo is disabled, so that the mouse cannot reach it.
    QLabel* TapaMemo_NOSeleccionable = nullptr;

    // The F2 button's text id and enabled state, saved while the memo borrows it (its click
    // handlers are held back meanwhile, see prenBotoF2).
    int AnteriorTagF2 = 0;
    bool AnteriorEnabledF2 = false;

    // The owner's key handler, raised in insert mode for the keys the memo leaves to the
    // standard handling; true when it consumed the key.
    std::function<bool(tZ72Memo*, QKeyEvent*)> OnKeyDown;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The characters of text the program's texts cannot hold (beyond ISO-8859-1), each once;
    // when there are any, a beep and a message with the text id and those characters.
    bool refusaNoGuardables(const QString& text, int idMissatge);
    bool teclaAvancada(QKeyEvent* e);
    bool teclaBaixada(QKeyEvent* e);
    bool teclaAccioMemo(const QKeyEvent* e) const;
    bool totSeleccionat() const;
    bool tabulaSiTotSeleccionat(bool tab);
    void entra();
    void surt();
    void prenBotoF2();
    void retornaBotoF2();
    void clicaBotoF2(tZ72SpeedButton* boto);
    void demanaCorreccio(int valor);
    void aplicaColors();
    void pintaMarc();
    void avisaCorrector(bool afegeix);
    void posaCursorA(int posicio);
    tZ72SpeedButton* primerBotoF2() const;

    QString fCampTaula;
    TColor FColorMarc = 0;
    TColor FColorMarcClar = 0;
    bool FFINDesactivat = false;
    bool FNoSeleccionable = false;
    Qt::FocusPolicy fPoliticaFocus = Qt::StrongFocus;
    bool fDins = false;  // entered and not yet left for another control
    bool fRegistratCorrector = false;
    QPointer<tZ72SpeedButton> fBotoF2;  // the borrowed F2 button
    bool fAnteriorSenyalsF2Bloquejats = false;
    QObject* fFiltreBotoF2 = nullptr;
};
