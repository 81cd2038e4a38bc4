#pragma once
// The program's spelling service: the text controls that take part (rich-text editors, memos),
// live marking of misspelt words while typing with a suggestion menu, the full check of the
// focused control through the check dialog, and each user's options and personal dictionary in
// the common settings (scope 2).
#include "Z72.Corrector.Motor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <functional>
#include <memory>

class QLineEdit;
class QTextDocument;
class QWidget;

// Marks the misspelt words of a text document with a red wavy underline.
class tZ72MarcadorOrtografic : public QSyntaxHighlighter {
    Q_OBJECT
public:
    tZ72MarcadorOrtografic(QTextDocument* parDocument, const tZ72MotorOrtografic* parMotor);

protected:
    void highlightBlock(const QString& parText) override;

private:
    const tZ72MotorOrtografic* fMotor;
};

class TZ72CorrectorOrtografic : public QObject {
    Q_OBJECT
public:
    explicit TZ72CorrectorOrtografic(QObject* parent = nullptr);
    ~TZ72CorrectorOrtografic() override;

    // Registers a control; nothing when it is registered already. It is marked at once when live
    // checking is on or the control is always checked.
    void AfegeixControl(QWidget* parControl, bool parSempreActiu = false);
    void TreuControl(QWidget* parControl);
    bool EsRegistrat(QWidget* parControl) const;
    // Whether the control's text is being marked now.
    bool EsMarcat(QWidget* parControl) const;
    // The words a one-line edit shows marked.
    QList<tZ72ParaulaErronia> ErrorsLinia(const QLineEdit* parEdit) const;

    bool LiveSpellingActiu() const { return fActiu; }
    void SetLiveSpellingActiu(bool parActiu);
    // The commands of message 1894: 0 off, 1 on, -1 toggled, -3 check the focused control;
    // answers 1 when live checking is on afterwards.
    int Ordre(int parOrdre);
    // Checks the focused control when it is registered.
    void IniciaCorreccio();
    // Checks a control with the check dialog; false when there is no engine.
    bool Corregeix(QWidget* parControl);

    // The engine, created on first need; nullptr when the dictionary is not installed.
    tZ72MotorOrtografic* Motor();
    tZ72MotorOrtografic* MotorSiExisteix() { return fMotor.get(); }
    // The active language's name for the dialog's caption.
    QString NomIdiomaActiu() const;

    // Stores the personal dictionary when it was changed (the main window calls it on close).
    void GravaDiccionariUsuariActiu();
    // The logged-in user's stored personal dictionary of a language (empty when there is none or
    // it cannot be read), and storing one when it was changed.
    tZ72DiccionariPersonal CarregaDiccionariPersonal(int parLlengua) const;
    void GravaDiccionariPersonal(tZ72DiccionariPersonal& parDiccionari);
    // The options dialog; on OK the options are stored and a new language is put in use.
    bool MostraOpcions(QWidget* parPropietari);
    // Stores the options.
    void GravaConfiguracio();

    // Size of the check dialog, kept until the program ends.
    int WidthFinestraCorrector = 457;
    int HeightFinestraCorrector = 340;

    // Tells the user that a dictionary is missing (by default a message naming its package).
    std::function<void(const QString&)> OnFaltaDiccionari;

private:
    std::unique_ptr<tZ72MotorOrtografic> fMotor;
    bool fActiu = false;
    bool fAvisat = false;
    QList<QPointer<QWidget>> fControls;
    QList<QPointer<QWidget>> fControlsSempre;
    QHash<QWidget*, QPointer<tZ72MarcadorOrtografic>> fMarcadors;
    // One-line edits marked by painting over them.
    QList<QPointer<QLineEdit>> fLinies;
    bool fPintant = false;
    void PintaLinia(QLineEdit* parEdit);
    void Enganxa(QWidget* parControl);
    void Desenganxa(QWidget* parControl);
    void Remarca();
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override;
    bool MenuSuggeriments(QWidget* parControl, const QPoint& parPunt, const QPoint& parGlobal);
    // The suggestion menu of a word: a suggestion chosen goes to parSubstitueix.
    void MostraMenuSuggeriments(QWidget* parControl, const QString& parParaula, const QPoint& parGlobal,
                                const std::function<void(const QString&)>& parSubstitueix);
};

// The one service of the program, created on first call.
TZ72CorrectorOrtografic* DonaCorrectorOrtografic();
// Frees it (the main window, when it goes).
void AlliberaCorrectorOrtografic();
// The text of a language text id, or the text given when the language has none.
QString TextCorrector(int parId, const char* parReserva);
