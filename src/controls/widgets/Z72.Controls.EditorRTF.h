#pragma once
#include <QTextEdit>

// Framework messages of the spelling checker, as tZ72MissatgeEvent numbers to the main window.
inline constexpr int WM_TreuControlCorrector = 1895;     // sent: stop checking the control (WParam)
inline constexpr int WM_AfegeixControlCorrector = 1896;  // sent: check the control (WParam) as the user types

// The framework's rich-text editor: an A4 page with the program's margins, watched by the
// spelling checker from creation; Ctrl+P switches live spelling on or off, Ctrl+O checks now.
class tZ72EditorRTF : public QTextEdit {
    Q_OBJECT
public:
    explicit tZ72EditorRTF(QWidget* parent = nullptr);
    // Leaves the spelling checker, so that it never keeps a freed editor.
    ~tZ72EditorRTF() override;

    // True removes the editor from live spelling, false adds it again (each assignment tells
    // the main window; there is no state to read).
    void SetIgnorarSpellCheck(bool valor);

    // Page in twips (centimetres x 566.929, rounded): A4, margins 0.7 left and right, 1 top,
    // 1.5 bottom.
    int PaginaAmplada = 11906;
    int PaginaAlcada = 16838;
    int MargeEsquerre = 397;
    int MargeDret = 397;
    int MargeSuperior = 567;
    int MargeInferior = 850;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};
