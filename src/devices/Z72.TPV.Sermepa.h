#pragma once
#include "Z72.TPV.TarjaCredit.h"

#include <QByteArray>
#include <QString>
#include <atomic>

// The card-terminal library ("MSERMEPA"): a shared library that drives the PIN pad and answers
// in XML. On this system it is found through the install root's "Z72DISPOSITIUS.INI",
// [TarjaCredit] LlibreriaTPVPC=<absolute path of the .so>; a relative path is refused.

// The library's entry points (C calling convention; texts in Latin-1).
extern "C" {
using tEventosLibTPVPCLatente = void (*)(int idEvento);
using tFnDllIniTpvpcLatente = int (*)(const char*, const char*, const char*, const char*, const char*);
using tFnDllIniTpvpcLatenteExt = int (*)(const char*, const char*, const char*);
using tFnDllParaTpvpcLatente = int (*)();
using tFnDLLFuncionEvento = int (*)(tEventosLibTPVPCLatente);
// Amount, invoice, operation kind, answer buffer, its last index, its size.
using tFnDllOperPinPad = int (*)(const char*, const char*, const char*, char*, int, int);
using tFnDllOperPinPadExt = int (*)(const char*, const char*, const char*);
using tFnDllCancelaOperPinPad = int (*)();
// Order, RTS, invoice, from, to, kind, result, page, answer buffer, its last index, its size.
using tFnDllOperConsulta = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, const char*, char*, int, int);
}

// The library path from the settings ("" when none or not absolute); read once per run.
QString RutaLlibreriaTPVPC();

// The settings text of U_LTC_CFG read: three fields give merchant mode, otherwise user and password.
struct tZ72ConfiguracioSermepa {
    QString Comercio, Terminal, ClaveFirma;
    QString Usuari, Password;
};
tZ72ConfiguracioSermepa InterpretaConfiguracioSermepa(const QString& parText);

// The loaded library and its entry points.
class tZ72TpvpcImplantado {
public:
    tZ72TpvpcImplantado();
    ~tZ72TpvpcImplantado();
    bool Carregada() const { return fDLLHandle != nullptr; }
    bool ModeComerc() const { return !fComercio.isEmpty(); }

    void* fDLLHandle = nullptr;
    int fLastResult = 0;
    QString fComercio, fTerminal, fClaveFirma, fUsuari, fPassword;
    bool EsModusAsinc = false;

    tFnDllIniTpvpcLatente fnDllIniTpvpcLatente = nullptr;
    tFnDllIniTpvpcLatenteExt fnDllIniTpvpcLatenteExt = nullptr;
    tFnDllParaTpvpcLatente fnDllParaTpvpcLatente = nullptr;
    tFnDLLFuncionEvento fnDLLFuncionEvento = nullptr;
    tFnDllOperPinPad fnDllOperPinPad = nullptr;
    tFnDllOperPinPadExt fnDllOperPinPadExt = nullptr;
    tFnDllCancelaOperPinPad fnDllCancelaOperPinPad = nullptr;
    tFnDllOperConsulta fnDllOperConsulta = nullptr;

private:
    void CarregaLlibreria();
    void Descarrega();
};

// Set by the library's callback (from any thread) when the operation ended (events 3 and 5).
extern std::atomic<bool> OperacioSermepaAcabada;

class tZ72TarjaCreditSermepa : public tZ72TarjaCredit {
public:
    int LangNomTarjeta() const override { return 6900; }
    int LangTitolNomTarjeta() const override { return 6901; }
    tZ72TarjaCreditTestInstalat TestInstalat() override;
    bool Inicialitza() override;
    bool UsuariActivat() const override;
    tZ72TarjaCreditResultatCobrament CobraTarja(Money parImport, Money parTotal, const QString& parReferencia,
                                                QString& parAutoritzacio) override;
    // Stops and unloads the library, forgets the state and the path (program end, tests).
    static void Finalitza();
};

// The result of an answer XML: authorised (final), denied or unknown; the authorisation found.
tZ72TarjaCreditResultatCobrament InterpretaRespostaSermepa(const QByteArray& parXml, QString& parAutoritzacio);
// The receipt's run options from the answer XML (empty when it does not parse).
tZ72Opcions OpcionsReciboSermepa(const QByteArray& parXml, bool& parNomesClient);
void ImprimeixReciboSermepa(const QByteArray& parXml);
// Asynchronous mode whatever the command line says (tests).
void ForcaModusAsincSermepa(bool parAsinc);
// Whether the answer is the last one the library gave (tests and receipts).
QByteArray DarreraRespostaSermepa();
