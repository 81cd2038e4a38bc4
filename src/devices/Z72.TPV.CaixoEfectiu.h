#pragma once
#include "Z72.TPV.Cobrament.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// An automatic cash machine. A settings file in the install root says which one is installed:
// "Z72CASHDRO.TXT" (file exchange), "Z72CASHLOGY_<user>.TXT" or "Z72CASHLOGY.TXT" (text
// commands over TCP), "Z72CASHKEEPERS.TXT" (an automation server).
class tZ72CaixoEfectiu {
public:
    virtual ~tZ72CaixoEfectiu() = default;
    virtual int LangNomCaixo(const QString& parUsuari) = 0;
    virtual bool TestInstalat(const QString& parUsuari) = 0;
    virtual bool Inicialitza(const QString& parUsuari) = 0;
    // Charges a positive amount, refunds a negative one where the machine can.
    virtual tZ72CaixoEfectiuResultatCobrament Cobra(Money parImport) = 0;
    virtual bool DispositiuTeBackOffice() { return false; }
    virtual void CridaBackOfficeDispositiu() {}
    virtual bool DispositiuTeProcesDonarCanvi() { return false; }
    virtual void CridaDonarCanvi() {}
    virtual bool DispositiuTeProcesAfegirCanvis() { return false; }
    virtual void CridaAfegirCanvis() {}

    // The machine in use this run: the first installed one that starts, in the order file
    // exchange, TCP, automation server; nullptr when none.
    static tZ72CaixoEfectiu* RetornaClasseCaixoAUsar(const QString& parUsuari);
    // The machine in use when one has started, else nullptr (nothing is started).
    static tZ72CaixoEfectiu* CaixoEnUs();
    // Forgets the machine in use and what was read of the settings (program end, tests).
    static void Finalitza();
};

// ---- File exchange ("Z72CASHDRO.TXT": line 1 the request folder, line 2 the answer folder) ----
class tZ72CaixoEfectiuCashDro : public tZ72CaixoEfectiu {
public:
    int LangNomCaixo(const QString&) override { return 6800; }
    bool TestInstalat(const QString& parUsuari) override;
    bool Inicialitza(const QString& parUsuari) override { return TestInstalat(parUsuari); }
    tZ72CaixoEfectiuResultatCobrament Cobra(Money parImport) override;
    // The folders read (absolute, ending in "/").
    static QString CarpetaPeticio();
    static QString CarpetaResposta();
    // The exchange name of a user: "V" and the user code's characters "-", "1".."9", "A".."Z".
    static QString NomIntercanvi(const QString& parUsuari);
};

// The values of a ".KO" answer ("<importecobrado>500<..."), in currency units.
struct tZ72RespostaKOCashDro {
    Money ImportTransaccio, ImportCobrat, ImportCanvi;
    QString MissatgeError;
};
tZ72RespostaKOCashDro LlegeixRespostaKOCashDro(const QByteArray& parText);

// ---- TCP text commands ("Z72CASHLOGY[_<user>].TXT": line 1 the local service's port) ----
class tZ72CaixoEfectiuCashLogy : public tZ72CaixoEfectiu {
public:
    int LangNomCaixo(const QString& parUsuari) override { return TestInstalat(parUsuari) ? 6820 : 0; }
    bool TestInstalat(const QString& parUsuari) override;
    bool Inicialitza(const QString& parUsuari) override;
    tZ72CaixoEfectiuResultatCobrament Cobra(Money parImport) override;
    bool DispositiuTeBackOffice() override { return true; }
    void CridaBackOfficeDispositiu() override;
    bool DispositiuTeProcesDonarCanvi() override { return true; }
    void CridaDonarCanvi() override;
    bool DispositiuTeProcesAfegirCanvis() override { return true; }
    void CridaAfegirCanvis() override;
    // The command of a charge (positive) or refund (negative); empty for zero.
    static QByteArray ComandaCobrament(Money parImport);
    // One exchange: sends the command and reads the answer.
    static tZ72CaixoEfectiuResultatCobrament EnviaComanda(const QByteArray& parComanda);
    static int& PortCashLogy();
};
// How long a command waits for the answer, in milliseconds (300000; tests shorten it).
void SetTempsEsperaCashLogy(int parMs);

// ---- Automation server ("Z72CASHKEEPERS.TXT": line 1 the server's host) ----
// The server's methods the program uses, in the order of its interface. Each answers false
// when the call itself failed.
class tZ72ServidorCashKeepers {
public:
    virtual ~tZ72ServidorCashKeepers() = default;
    virtual bool CodiError(qint16& parCodi) = 0;
    virtual bool TextError(QString& parText) = 0;
    virtual bool Connecta(const QString& parServidor) = 0;
    virtual bool Connectat(bool& parConnectat) = 0;
    virtual bool Retorna(int parCentims, bool& parOk) = 0;
    virtual bool Cobra(int parCentims, bool& parOk) = 0;
    virtual bool BackOffice(bool& parOk) = 0;
};
// Creates the server; this system has none, so the default answers nullptr (tests put a fake).
std::function<std::unique_ptr<tZ72ServidorCashKeepers>()>& CreaServidorCashKeepers();

class tZ72CaixoEfectiuCashKeepers : public tZ72CaixoEfectiu {
public:
    int LangNomCaixo(const QString&) override { return 6840; }
    bool TestInstalat(const QString& parUsuari) override;
    bool Inicialitza(const QString& parUsuari) override;
    tZ72CaixoEfectiuResultatCobrament Cobra(Money parImport) override;
    bool DispositiuTeBackOffice() override { return true; }
    void CridaBackOfficeDispositiu() override;
    static QString Servidor();
};
