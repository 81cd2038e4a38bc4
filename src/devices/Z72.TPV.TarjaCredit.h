#pragma once
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Installation state of a card gateway class for this run.
enum tZ72TarjaCreditTestInstalat { tNo_Inicialitzat, tInicialitzat, tInstalat, tNo_Instalat };

// A card gateway: one payment service that charges cards. The user's card-reader code picks it
// ("MSERMEPA", "MPAYTEF"); the loyalty programmes derive from it too.
class tZ72TarjaCredit {
public:
    virtual ~tZ72TarjaCredit() = default;

    virtual int LangNomTarjeta() const = 0;
    virtual int LangTitolNomTarjeta() const = 0;
    virtual tZ72TarjaCreditTestInstalat TestInstalat() = 0;
    virtual bool Inicialitza() { return false; }
    virtual bool UsuariActivat() const = 0;
    virtual tZ72TarjaCreditResultatCobrament CobraTarja(Money parImport, Money parTotal, const QString& parReferencia,
                                                        QString& parAutoritzacio) = 0;
    virtual void CridaBackEndDispositiu() {}

    // The gateway in use this run, created on first need; nullptr when none applies.
    static tZ72TarjaCredit* RetornaClassePasarelaAUsar();
    // 0 a new library gateway, 1 a new PayTef gateway, any other number none.
    static std::unique_ptr<tZ72TarjaCredit> EnumeraClassePasarela(int parNumero);
    // Forgets the gateway in use and the installation states (program end, tests).
    static void Finalitza();

    // The charge inside the operation-in-progress window (caption: the gateway's title).
    tZ72TarjaCreditResultatCobrament CobraAmbOpEnpro(Money parImport, Money parTotal, const QString& parReferencia,
                                                      QString& parAutoritzacio);

protected:
    Money fImport;
    Money fTotal;
    QString fReferencia;
    QString fAutoritzacio;
    tZ72TarjaCreditResultatCobrament fResultatCobro = tZ72tcrc_Error;
};

// The ticket printer (1..3) and tray of the logged-in user for card receipts.
void DonaImpressoraTiquet(int& parImpressora, int& parSafata);

// ---- The TCP card service ("MPAYTEF") ----

// Its settings: the user's U_LTC_CFG, fields split at ",": reader code, terminal code, print
// flag ("N" switches the receipt off), address, port.
struct tZ72ConfiguracioPayTef {
    QString CodigoLector;
    QString TCOD;
    bool Imprimir = true;
    QString IP = QStringLiteral("127.0.0.1");
    int Port = 8888;
    int TimeOut = 300000;
};
tZ72ConfiguracioPayTef InterpretaConfiguracioPayTef(const QString& parText);

// How long a charge waits for the service's answer, in milliseconds (300000; tests shorten it).
int TempsEsperaPayTef();
void SetTempsEsperaPayTef(int parMs);

// The 256-character request record of a sale (or a refund for a negative amount).
QByteArray ComandaPayTef(const tZ72ConfiguracioPayTef& parConfiguracio, Money parImport, const QString& parReferencia);

// One exchange with the service.
class tZ72Paytef {
public:
    explicit tZ72Paytef(tZ72ConfiguracioPayTef parConfiguracio) : fConfiguracio(std::move(parConfiguracio)) {}
    // Sends the request and reads the answer; sets fLastResult. A request sent whose answer never
    // came (time-out, Cancel) leaves the result unknown.
    void FerCobro(Money parImport, const QString& parReferencia, tZ72ProgresDispositiu* parProgres);

    QByteArray fLastComanda;
    tZ72TarjaCreditResultatCobrament fLastResult = tZ72tcrc_Error;
    QByteArray fLastResultTxt;
    tZ72ConfiguracioPayTef fConfiguracio;
};

// The answer field at a 1-based position (blanks kept).
QString CampRespostaPayTef(const QByteArray& parResposta, int parPosicio, int parLongitud);

class tZ72TarjaCreditPayTef : public tZ72TarjaCredit {
public:
    int LangNomTarjeta() const override { return 6920; }
    int LangTitolNomTarjeta() const override { return 6921; }
    tZ72TarjaCreditTestInstalat TestInstalat() override;
    bool Inicialitza() override;
    bool UsuariActivat() const override;
    tZ72TarjaCreditResultatCobrament CobraTarja(Money parImport, Money parTotal, const QString& parReferencia,
                                                QString& parAutoritzacio) override;
    static tZ72TarjaCreditTestInstalat& Estat();
};

// The card receipt of an authorised charge: the merchant copy, then the customer copy.
void ImprimeixReciboPayTef(const QByteArray& parResposta);
// The receipt's run options read from the answer record.
tZ72Opcions OpcionsReciboPayTef(const QByteArray& parResposta);
// Prints a card receipt through the printing hook, option "#EJEMPLAR#" "#COMERCIO#" (when
// parCopiaComerc) and then "#CLIENTE#".
void ImprimeixReciboTarja(const QString& parDefinicio, const tZ72Opcions& parOpcions, bool parCopiaComerc);
