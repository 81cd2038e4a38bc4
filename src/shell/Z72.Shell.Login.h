#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class tZ72DadesDeThread;

// The login window: user code and password, checked against USUARIOS of the common database.
// It stays open until a user is accepted or the window is cancelled.
class TZ72LoginF : public QDialog {
    Q_OBJECT
public:
    TZ72LoginF(tZ72DadesDeThread& principal, const QString& usuari, QWidget* parent = nullptr);

    QLineEdit* EUsuari = nullptr;
    QLineEdit* EClau = nullptr;
    QLabel* LError = nullptr;

public slots:
    // Checks the typed user; accepts the window when it is valid, else says so and stays.
    void Valida();

private:
    tZ72DadesDeThread& fPrincipal;
};

// The start-up login: the command line's user and password when they are valid, else the login
// window (never in an unattended start). True when a user is logged in.
bool ComprovaAccesUsuariQt(tZ72DadesDeThread& principal, const QString& usuari, const QString& clau,
                           bool interactiu, QWidget* parent = nullptr);
