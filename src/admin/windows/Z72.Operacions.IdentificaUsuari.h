#pragma once
#include "Z72.Finestres.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The identification dialog: user code and password. Each confirm tries to log the user in
// (ActivaUsuari); a refusal says why and asks again, and the third refusal closes the dialog
// with Cancel.
class TZ72IDUSF : public TZ72FinestraF {
    Q_OBJECT
public:
    TZ72IDUSF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QFrame* Marc = nullptr;
    QLabel* ImatgeFons = nullptr;
    QLabel* LCodigo = nullptr;
    QLabel* LClave = nullptr;
    QLabel* Programa = nullptr;
    QLineEdit* ECodigo = nullptr;
    QLineEdit* EClau = nullptr;
    QPushButton* BotoAceptar = nullptr;
    QPushButton* BotoCancelar = nullptr;
    // Failed attempts so far.
    int NumVegadesPreguntat = 0;

    void BotoAceptarClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
};

// A new password, typed twice; OK only when both agree and are not empty. The first start of
// an installation asks the supervisor's this way, the first login with an initial password the
// user's own, and the users window a new user's initial one. parText is what the dialog says
// (empty: that the user has no password).
class TZ72ClauNovaF : public QDialog {
    Q_OBJECT
public:
    TZ72ClauNovaF(const QString& parCodi, QWidget* parent = nullptr, const QString& parText = QString());
    QLineEdit* EClau = nullptr;
    QLineEdit* ERepeticio = nullptr;
    QLabel* LAvis = nullptr;
    QPushButton* BotoAceptar = nullptr;
    QString Clau() const;
    void accept() override;
};

// The dialog with the code filled in (upper case; with a code the password takes the focus);
// true when a user logged in through it.
bool MostraIdentificacioUsuari(const QString& parCodi);
// Asks a new password for a user (parText as TZ72ClauNovaF's); empty when cancelled.
QString DemanaClauNovaUsuari(const QString& parCodi, const QString& parText);

// Paints the user's field colours on one window's controls, and on the main window and every
// MDI child.
void AplicaColorsUsuari(QWidget* parContenidor);
void AplicaColorsAFinestres();

// Fills the session's window slots (HooksSessio): the identification dialog, the new-password
// question, the warning box and the colours. The main window is the parent of the dialogs.
void InstallaSessioFinestres(QWidget* parFinestraPrincipal);
