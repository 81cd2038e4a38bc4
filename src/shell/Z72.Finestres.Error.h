#pragma once
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QLabel;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// The window every unhandled error reaches: it shows a report of the error (program, company,
// user, time, window, control, system, message and the call stack of the program's own code),
// which also goes to the event log, can print it, and lets the user continue ("Reintentar") or
// end the program ("Cancelar", exit code 1, after closing the databases and freeing the user).
class TZ72FinestraError : public TZ72FinestraF {
    Q_OBJECT
public:
    explicit TZ72FinestraError(QWidget* aOwner = nullptr);

    // The application's handler of unhandled errors: shows the window for the error.
    static void GestionaExcepcio(QObject* Sender, const std::exception& E);
    static void GestionaExcepcio(QObject* Sender, const QString& parMissatge);

    QString FinestraActiva;  // caption of the window that was active
    QString ControlActiu;    // name of the focused control
    QString Missatge;        // the error's message
    tZ72InformeError Informe;  // the report shown

    // Draws the report on a page (what "Imprimir" sends to the default printer).
    void ImprimeInforme(QPagedPaintDevice& parDispositiu);

    QLabel* Titol = nullptr;
    QLabel* ImageIcona = nullptr;
    QTextEdit* Introduccio = nullptr;
    QLabel* LInformacion = nullptr;
    QPlainTextEdit* MemoDetallat = nullptr;
    QPushButton* BotoImprimir = nullptr;
    QPushButton* BotoReintentar = nullptr;
    QPushButton* BotoCancelar = nullptr;

protected:
    void FormCreate() override;

private:
    void BotoImprimirClick();
};

// Reports an error (message and the stack of the program's own code): fills the window, logs
// the report and, unless the flag file "Z72NE.TXT" is present in the install root, shows the
// window. Answers how the program goes on: mrCancel ("Reintentar", or no window shown) or 0
// (window closed); "Cancelar" does not return.
int MostraFinestraError(const QString& parMissatge, const QStringList& parPila);

// The "Cancelar" step: closes the databases of the main context and frees the user's active
// mark and "user in use" lock, then ends the process with exit code 1.
[[noreturn]] void AcabaProgramaPerError();
// Only the closing part of it (nothing when there is no global state).
void TancaSessioPerError();

// Hands an event to the receiver through parLliura; an exception escaping the handler goes
// to the error window instead of through Qt, and the event counts as not handled.
bool NotificaProtegit(QObject* parReceptor, QEvent* parEvent,
                      const std::function<bool(QObject*, QEvent*)>& parLliura);

// The program's application object: every event handler runs under NotificaProtegit.
class tZ72Aplicacio : public QApplication {
    Q_OBJECT
public:
    tZ72Aplicacio(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* e) override;
};

// Installs the handlers of errors: the fatal-fault handlers and the event-log hooks. Call it
// after the install root and the product identity are set.
void InstallaGestorErrors(QApplication& parAplicacio);
