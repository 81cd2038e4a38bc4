#pragma once
#include "Z72.Util.Money.h"

#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;

// Message number of a scale reading step, posted as a QEvent of type User + this number:
// argument 0 starts a reading, any other waits for it.
inline constexpr int WM_LecturaBascula = 3024;

// The workstation's scale: one component per run. The serial scale speaks through the port
// layer (its weight request is the scale slot's D_EXPA_ON escape, its answer comes back through
// the reader); the network drivers below speak their command protocols over TCP. A weight read
// is typed into the focused control, as if the cashier had typed it.
class tZ72Bascula : public QObject {
    Q_OBJECT
public:
    // parConfiguracio: the user's scale settings (the network drivers' "host:port:time-out").
    explicit tZ72Bascula(QObject* parOwner = nullptr, const QString& parConfiguracio = QString());
    ~tZ72Bascula() override;

    QString Descripcio;
    Money PreuUnitari;
    int ReintentsBasculaLenta = 10;
    int RetardBasculaLenta = 150;
    bool SemaforEsperantLecturaBascula = false;
    // Quantity decimals of the weights the network drivers read; -1 reads the company's.
    int DecimalsQuantitat = -1;
    // How long a network command waits for its answer, in milliseconds.
    int EsperaResposta = 3000;
    // The most an answer of the scale may hold; a longer one is cut there (bytes past it are dropped).
    static constexpr qint64 MidaMaximaResposta = 4096;

    virtual void ObreConnexio() {}
    virtual void TancaConnexio() {}
    virtual void DemanaPes();
    virtual void Tara() {}
    virtual void Destara() {}

    // Class-level operations on the run's one scale.
    static tZ72Bascula* Inicialitza(QObject* parOwner);
    // Creates the driver a device code selects ("MDIBAL CMD", "MEPELSA NIXIE", any other the
    // serial scale) unless one exists.
    static tZ72Bascula* InicialitzaAmb(QObject* parOwner, const QString& parCodi, const QString& parConfiguracio);
    static void Finalitza();
    static tZ72Bascula* BasculaGlobal();
    static bool HiHaBascula();
    static bool EsBasculaTCPIP(const QString& parNomDispositiu);
    static bool EsBasculaAmbInstruccionsPerTara();
    static void LecturaPesABascula(const QString& parDescripcio, Money parPreuUnitari);
    static void TararBascula();
    static void DestararBascula();

    // The network drivers' address and connect time-out.
    QString Host() const { return fHost; }
    quint16 Port() const { return fPort; }
    int TempsConnexio() const { return fTempsConnexio; }
    bool EstaConnectada() const { return Connectat(); }

    // The reading's two steps (the posted messages call them).
    void IniciaLecturaPes();
    void EsperaLecturaPes();

signals:
    // A reading has ended, with or without a weight.
    void LecturaAcabada();

protected:
    void customEvent(QEvent* event) override;
    // The network drivers' settings and helpers.
    QString fHost;
    quint16 fPort = 0;
    int fTempsConnexio = 1000;
    std::unique_ptr<QTcpSocket> TCPIP_Bascula;
    bool Connectat() const;
    void Connecta();
    void Desconnecta();
    // A weight text rounded to the quantity decimals, in the local format.
    QString FormataPes(double parPes) const;
    // Whether the scale model's weight request carries a marker.
    static bool ModelAmbMarca(const char* parMarca);
    void AfegeixPes(const QString& parPes);
    void LlegeixConfiguracioXarxa(const QString& parConfiguracio, const QString& parPortDefecte);
};

// Epelsa scale on the Nixie command protocol: one command line, one answer line.
class tZ72BasculaEpelsaNixie : public tZ72Bascula {
    Q_OBJECT
public:
    explicit tZ72BasculaEpelsaNixie(QObject* parOwner = nullptr, const QString& parConfiguracio = QString());
    ~tZ72BasculaEpelsaNixie() override;
    void ObreConnexio() override;
    void TancaConnexio() override;
    void DemanaPes() override;
    QString EnviaComanda(const QString& parComanda);
    QString LlegeixPes();
};

// Dibal scale on its command protocol: weights, tare and the article shown on the scale.
class tZ72BasculaDibalCmd : public tZ72Bascula {
    Q_OBJECT
public:
    explicit tZ72BasculaDibalCmd(QObject* parOwner = nullptr, const QString& parConfiguracio = QString());
    ~tZ72BasculaDibalCmd() override;
    void ObreConnexio() override;
    void TancaConnexio() override;
    void DemanaPes() override;
    void Tara() override;
    void Destara() override;
    // Sends a command line and waits a bounded time for the answer; empty when none came.
    QString EnviaComanda(const QString& parComanda, bool* parOk = nullptr);
    QString LlegeixPes();
    void EnviaArticle();
};
