#pragma once
#include "Z72.Core.DriverTypes.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class tZ72DadesDeThread;

// The data-server dialog: pick or type a server, test it and move the running program over to
// it. The list offers the running server and the numbered servers of the settings file; a
// server is only tested (never created) before the switch.
class TZ72BD_cfgServidorF : public QDialog {
    Q_OBJECT
public:
    // principal: the main thread's context, whose server the dialog changes.
    TZ72BD_cfgServidorF(tZ72DadesDeThread& principal, bool mostraUsuari, QWidget* parent = nullptr);
    ~TZ72BD_cfgServidorF() override;

    // The switch-over once a server answered: closes what the program has open on the old server
    // and reopens on the new one, true when it is in use afterwards. The program state installs
    // it; without one the main context simply moves to the new server and opens its common
    // database there.
    std::function<bool(tZ72Engine engine, const QString& ipServidor)> OnAplicaServidor;
    // Whether the program admits MySQL servers.
    bool AdmetMySql = true;

    // Tests the typed server with an engine, on a temporary context: opens, creates nothing.
    tZ72DriverResultatTestConnexio ProvaServidor(tZ72Engine engine);

    QComboBox* ComboBoxServidor = nullptr;
    QLineEdit* EUsuari = nullptr;
    QLineEdit* EClau = nullptr;
    QPushButton* BotoINT = nullptr;

public slots:
    void ComboBoxServidorChange();
    void BotoINTClick();

private:
    void mostraUsuaris(bool visible);
    void AplicaServidor();
    bool canviaServidor(tZ72Engine engine, const QString& ipServidor);
    bool gravaConfiguracio(tZ72Engine engine);
    QString ipTeclejat() const;

    tZ72DadesDeThread& fPrincipal;
    QLabel* fLUsuari = nullptr;
    QLabel* fLClau = nullptr;
    QList<tZ72Engine> fEngines;  // engine of each combo item
    QStringList LListaUsuarisAnteriors;
    QStringList LlistaPasswordsAnteriors;
};

// Shows the server dialog modally; the dialog's result (QDialog::Accepted when a server is in use).
int MostraConfiguracioServidor(tZ72DadesDeThread& principal, bool mostraUsuari, QWidget* parent = nullptr);
