#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QIODevice;
class QObject;
class tZ72DadesDeThread;
struct tZ72Opcions;

// The workstation's point-of-sale devices: nine slots, each bound to a port and to fourteen
// escape sequences of its model. Ports on Linux: "COM1".."COM9" are serial devices (by default
// /dev/ttyS0../dev/ttyS8), "LPT1".."LPT3" the parallel devices /dev/lp0..2, both configurable
// in the install root's "Z72DISPOSITIUS.INI" ([Ports] COM1=/dev/ttyUSB0); any other port text is
// a raw printer: an absolute path is that device or file, "host:port" a raw TCP printer, any
// other name a CUPS queue that gets one raw job per document. Everything runs on the main
// thread.

enum tZ72TPVDispositiu {
    tpvImpresoraTickets,
    tpvImpresoraElaboracio1,
    tpvImpresoraElaboracio2,
    tpvImpresoraElaboracio3,
    tpvCajon,
    tpvVisor,
    tpvLectorEAN,
    tpvBascula,
    tpvLectorTarjetas
};
inline constexpr int NumDispositius = 9;
// The model letter of each slot.
inline constexpr char LletresDispositiu[] = "IIIICVEBT";

// The escape kinds, which are also the model columns.
enum tZ72TPVTipusEscape {
    D_ACCESO,
    D_INICIO,
    D_FINAL,
    D_EXPA_ON,
    D_EXPA_OFF,
    D_SUBR_ON,
    D_SUBR_OFF,
    D_COLR_ON,
    D_COLR_OFF,
    D_CORTE,
    D_ZUMBADOR,
    D_ADIC_1,
    D_ADIC_2,
    D_ADIC_3
};
inline constexpr int NumTipusEscape = 14;
QString NomColumnaEscape(tZ72TPVTipusEscape parTipus);

// Port numbers: 0 none, 1..3 LPT1..3, 4..12 COM1..9, 13 a raw printer by name.
inline constexpr int PortImpressora = 13;

// An escape definition ("27,112,0,25,250", "#DIBAL#,27") as the bytes it stands for.
QByteArray ConverteixDefinicioEscape(const QString& parDefinicio);

// The serial settings text "baud,parity,data,stop[,mark]" read.
struct tZ72ConfiguracioSerie {
    qint32 Baud = 9600;
    char Paritat = 'N';  // 'N', 'E' or 'O'
    int BitsDades = 8;
    int BitsParada = 1;
    QString Marca;             // the fifth field
    bool ControlLinies = false;  // CTS/DSR flow off, DTR and RTS on
    bool Lenta = false;          // the scale's slow mark "L"
};
tZ72ConfiguracioSerie InterpretaConfiguracioSerie(const QString& parConfiguracio, bool parEsBascula);

// The device file of a port name "COM1".."COM9" or "LPT1".."LPT3", from the settings file of the
// install root or the default; empty for any other name.
QString RutaPortDispositiu(const QString& parNomPort);
// The OEM code page of display texts (setting [General] PaginaCodisOEM, default CP850).
QString PaginaCodisOEM();

// An open port of the layer.
class tZ72Port {
public:
    virtual ~tZ72Port() = default;
    // Writes all bytes within parMsEspera; false on an error (callers ignore it).
    virtual bool Escriu(const QByteArray& parBytes, int parMsEspera) = 0;
    virtual void Buida() {}
    // The readable device of a serial port; nullptr for the others.
    virtual QIODevice* Lectura() { return nullptr; }
};

// Opens "COM1".."COM9", "LPT1".."LPT3" or "NUL" with the serial settings; nullptr when it does not
// open (the failure is written to the event log).
std::unique_ptr<tZ72Port> ObrePortDispositiu(const QString& parPort, const QString& parConfiguracio, bool parEsBascula);
// Opens a raw printer by name (absolute path, "host:port" or CUPS queue); nullptr on failure.
std::unique_ptr<tZ72Port> ObreImpressoraCrua(const QString& parNom);

// Reads one port's bytes as they arrive and hands each to the main-thread step of its device.
// It reads only the port it was started on; Atura forgets it.
class TRebIOThread {
public:
    TRebIOThread(tZ72TPVDispositiu parDispositiu, QIODevice* parPort);
    ~TRebIOThread();
    void Atura();
    QIODevice* Port() const { return fPort; }
    tZ72TPVDispositiu Dispositiu;

private:
    QIODevice* fPort = nullptr;
    std::unique_ptr<QObject> fConnexio;
};

// The longest reading a scale or a barcode reader may send before its end character; a buffer past it is
// dropped (noted as an incident), so a device that never sends the end character holds no growing memory.
inline constexpr qsizetype MidaMaximaLecturaDispositiu = 256;

// The device table: converted escapes, the readers' buffers and threads.
class TZ72TPVEstructuraEscapes {
public:
    TZ72TPVEstructuraEscapes();
    ~TZ72TPVEstructuraEscapes();

    std::array<std::array<QByteArray, NumTipusEscape>, NumDispositius> Escapes;
    QString BasculaCaractersRebuts;
    QString BasculaCadenaAPosarABufferTeclat;
    std::unique_ptr<TRebIOThread> ThreadRebBascula;
    QString CaractersRebutsEAN;
    std::unique_ptr<TRebIOThread> ThreadRebEAN;

    // Main-thread steps for one byte read from the scale or the barcode reader.
    void SincronitzaRebCaracterBascula(char parTxt);
    void SincronitzaRebCaracterEAN(char parTxt);
};

// The device table, nullptr until the first model is loaded.
TZ72TPVEstructuraEscapes* EstructuraEscapes();
// Drops the device table (its readers stop) and closes every port: the program's end.
void FinalitzaDispositius();

// The port layer.
void InicialitzaTaulaPorts();
void TancaTotsElsPorts();
// The user's row (columns by name) loaded into the slots; true when a reader was already
// running and the user has a port for that reader.
bool CarregaDispositiusUsuari(tZ72DadesDeThread* parDades, const QString& parProducte, const QString& parUsuari);
bool CarregaDispositiusDeFila(const tZ72Opcions& parFila, tZ72DadesDeThread* parDades, const QString& parProducte);
void ConfiguraDispositiu(tZ72TPVDispositiu parSlot, QString parCodi, const QString& parPort, const QString& parConfiguracio,
                         tZ72DadesDeThread* parDades, const QString& parProducte);
bool CarregaEscapesDispositiu(tZ72TPVDispositiu parSlot, const QString& parCodi, tZ72DadesDeThread* parDades,
                              const QString& parProducte);
// The product's device workbook in the install root ("VQDSPNN.XLS").
QString FitxerModelsDispositius(const QString& parProducte);
void EnviaEscapeDispositiu(tZ72TPVDispositiu parSlot, tZ72TPVTipusEscape parTipus);
void EnviaTexteDispositiu(tZ72TPVDispositiu parSlot, const QString& parText);
void EscriuPortDispositiu(const QByteArray& parBytes, tZ72TPVDispositiu parSlot);
void TancaPortDispositiu(tZ72TPVDispositiu parSlot);

// Layer state read by the drivers.
int PortDispositiu(tZ72TPVDispositiu parSlot);
bool DocumentImpressoraObert();
bool BasculaLenta();
// Whether the slot's port (or raw printer) is open now.
bool PortDispositiuObert(tZ72TPVDispositiu parSlot);
// The serial port of a port number 4..12 while it is open, else nullptr (tests read its settings).
QIODevice* DispositiuPortObert(int parNumPort);

// Ties to the program above the layer: typing a text into the focused control, and writing
// lines to the event log. The widget side fills them; unset, texts are dropped and lines go to
// the debug output.
struct tZ72HooksDispositius {
    std::function<void(const QString&)> TeclejaText;
    // Selects the whole text of the focused typed edit (before a weight is typed over it).
    std::function<void()> SeleccionaTextFocus;
    std::function<void(const QStringList&)> RegistraIncidencia;
    // Runs a device exchange under the operation-in-progress window (caption and text ids, no
    // Cancel); unset, it just runs.
    std::function<void(int, int, const std::function<void()>&)> OperacioEnProces;
};
tZ72HooksDispositius& HooksDispositius();
