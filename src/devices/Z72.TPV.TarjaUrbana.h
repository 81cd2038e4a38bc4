#pragma once
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// A loyalty gateway: a card gateway that can also tell the balance the customer may use.
class tZ72TarjaFidelitzacio : public tZ72TarjaCredit {
public:
    // Identifies the card and asks whether to use its balance; false to stop the payment.
    virtual bool ConsultaSaldoFidelitzacioAUsar(bool parTactil, Money& parSaldo)
    {
        Q_UNUSED(parTactil);
        parSaldo = Money();
        return true;
    }
    // The loyalty gateway in use this run (the first programme the user's code selects).
    static tZ72TarjaFidelitzacio* RetornaClassePasarelaAUsar();
    // 0 to 5: a new programme 01 to 06; any other number none.
    static std::unique_ptr<tZ72TarjaFidelitzacio> EnumeraClassePasarela(int parNumero);
    static void Finalitza();
};

// Settings of the city-card services in the install root's "Z72DISPOSITIUS.INI", section
// [TarjaUrbana]: URL01..URL06 each programme's base address (https, path ending in
// "/botiga/api/v1"), URLProves the test address used by every programme with "/TESTURBANA",
// FitxerCA an extra CA file (PEM) trusted beside the system's, and ClauAplicacio the services'
// application key, kept encrypted with the installation key (a key written there by hand is
// taken as it is and encrypted on first use).
QString ClauAplicacioTarjaUrbana();
bool GravaClauAplicacioTarjaUrbana(const QString& parClau);

// One city-card programme (01..06), chosen by the user's loyalty code "MTU01".."MTU06".
class tZ72TarjaFidelitzacioTarjaUrbana : public tZ72TarjaFidelitzacio {
public:
    explicit tZ72TarjaFidelitzacioTarjaUrbana(int parNumero) : fNumero(parNumero) {}
    int Numero() const { return fNumero; }
    QString Codi() const { return QStringLiteral("MTU%1").arg(fNumero, 2, 10, QLatin1Char('0')); }
    int LangNomTarjeta() const override { return 6938 + 2 * fNumero; }
    int LangTitolNomTarjeta() const override { return 6939 + 2 * fNumero; }
    tZ72TarjaCreditTestInstalat TestInstalat() override { return tNo_Inicialitzat; }
    bool Inicialitza() override;
    bool UsuariActivat() const override;
    tZ72TarjaCreditResultatCobrament CobraTarja(Money parImport, Money parTotal, const QString& parReferencia,
                                                QString& parAutoritzacio) override;
    bool ConsultaSaldoFidelitzacioAUsar(bool parTactil, Money& parSaldo) override;

    // The service's base address ("" when not set or not https).
    QString fURL() const;
    // The card lookup of the current "ID" (with the holder's lookup); sets fErrorCode.
    void ConsultaTarja();

    int fErrorCode = 0;
    tZ72Opcions fOpcions;

    // One request: method, path after the base address, form body; the answer's body and the
    // HTTP status (-1 for any failure that has none: refused, TLS, time-out).
    struct Resposta {
        int Estat = -1;
        QByteArray Cos;
    };
    Resposta Peticio(const QByteArray& parMetode, const QString& parCami, const QByteArray& parCos = QByteArray());

private:
    int fNumero;
};

// The form body of a sale report ("import=2500&evs_pagats=1000").
QByteArray CosVendaTarjaUrbana(Money parTotal, Money parPagat);
// The time a request may take, in milliseconds (30000; tests shorten it).
void SetTempsEsperaTarjaUrbana(int parMs);
