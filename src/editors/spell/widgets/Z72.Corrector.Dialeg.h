#pragma once
// The check dialog: walks the misspelt and repeated words of a text document from the start,
// shows each in its line with suggestions, and ignores, adds, changes or corrects it.
#include "Z72.Corrector.Motor.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QTextEdit;
class QListWidget;
class QPushButton;
class QTextDocument;
class TZ72CorrectorOrtografic;

class TZ72FinestraCorrectorOrtografic : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraCorrectorOrtografic(TZ72CorrectorOrtografic& parServei, QTextDocument* parDocument, QWidget* parent);

    // Goes to the first word to show; false when there is none (nothing to show).
    bool Comenca();

    QLabel* NotFoundText = nullptr;
    QTextEdit* NotFoundRichEdit = nullptr;
    QLabel* SuggestionsText = nullptr;
    QListWidget* SuggestionsListBox = nullptr;
    QPushButton* IgnoreButton = nullptr;
    QPushButton* IgnoreAllButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* ChangeButton = nullptr;
    QPushButton* ChangeAllButton = nullptr;
    QPushButton* AutoCorrectButton = nullptr;
    QPushButton* BotoUndo = nullptr;
    QPushButton* BotoOpcions = nullptr;
    QPushButton* BotoINT = nullptr;
    QPushButton* BotoESC = nullptr;

    // The line shown for a word: the word marked in red bold where it stands (see the rules in the
    // code), as rich text.
    static QString LiniaMarcada(const QString& parLinia, int parPosicio, const QString& parParaula);

    // The word shown, and whether it is a repetition.
    QString Paraula() const { return fParaula; }
    bool Repetida() const { return fRepetida; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    struct Pas {
        int Posicio;
        QString Abans, Despres;
        bool Afegida = false;  // the step added the word to the personal dictionary
    };
    TZ72CorrectorOrtografic& fServei;
    tZ72MotorOrtografic& fMotor;
    QTextDocument* fDoc;
    int fPosicio = 0;      // where the search goes on
    int fInici = 0;        // the word shown
    QString fParaula;
    bool fRepetida = false;
    QList<QList<Pas>> fDesfer;
    bool Seguent();
    void Mostra(int parIniciBloc, const QString& parTextBloc, const tZ72ParaulaErronia& parError);
    void Acaba();
    void RefrescaBotons();
    void Substitueix(int parPosicio, int parLongitud, const QString& parText, QList<Pas>& parPassos);
    QString Suggeriment() const;
    void Ignora();
    void IgnoraTotes();
    void Afegeix();
    void Canvia();
    void CanviaTotes();
    void AutoCorregeix();
    void Desfes();
    void Opcions();
};
