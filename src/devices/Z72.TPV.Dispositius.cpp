/*
 * Drives the point-of-sale devices of a user: printers, display, drawer, scale and readers.
 * Loading a user's row gives each device slot its escape sequences and its port; callers then send
 * escapes and text by slot, and the bytes end in a port object chosen from the port's text. Slots
 * can share an entry of one port table with a use count, and all of this state sits in a single
 * static structure without locks. A printed document goes as D_ACCESO, D_INICIO, text and D_FINAL,
 * because the first opens the port and the last releases it. Bytes from the scale and the code
 * reader arrive through Qt signals, are gathered up to a final character and may pass through a
 * formula.
 */
#include "Z72.TPV.Dispositius.h"

#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Spreadsheet.h"
#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>

#include <cerrno>
#include <iconv.h>

namespace {

// Indexed directly by tZ72TPVTipusEscape, so the order here must follow that enumeration. The
// names are also the column names read from the CFGDSP table and from the models spreadsheet.
const char* const kNomsEscapes[NumTipusEscape] = {"D_ACCESO",   "D_INICIO",  "D_FINAL",   "D_EXPA_ON", "D_EXPA_OFF",
                                                  "D_SUBR_ON",  "D_SUBR_OFF", "D_COLR_ON", "D_COLR_OFF", "D_CORTE",
                                                  "D_ZUMBADOR", "D_ADIC_1",  "D_ADIC_2",  "D_ADIC_3"};

QString FitxerConfiguracio() { return LocalPath(QStringLiteral("Z72DISPOSITIUS.INI")); }

// Puts the date and time before the line and hands it to the incident hook, or to the Qt warning
// log while no hook is set.
void Registra(const QString& linia)
{
    const QStringList linies{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" ")
                             + linia};
    if (HooksDispositius().RegistraIncidencia)
        HooksDispositius().RegistraIncidencia(linies);
    else
        qWarning().noquote() << linies.first();
}

// A text in a code page by iconv; characters it cannot write become "?".
QByteArray Codifica(const QString& text, const QString& pagina)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(pagina.toLatin1().constData(), "UTF-8");
    // An unknown code page name does not stop the printing: the text goes out as Latin-1 instead.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    QByteArray resultat;
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        resultat.append(buffer, int(sizeof buffer - outLeft));
        // E2BIG only means that the 256-byte buffer is full; its content is already appended, so
        // the loop goes on with an empty buffer. Any other error leaves the input pointer at the
        // character that failed.
        if (r == size_t(-1) && errno != E2BIG) {
            // Skip one UTF-8 character that the code page lacks.
            resultat.append('?');
            // The length of the character is read from its first UTF-8 byte, so a three-byte
            // character such as the euro sign gives one "?" and not three.
            int n = 1;
            const unsigned char c = static_cast<unsigned char>(*in);
            if (c >= 0xF0)
                n = 4;
            else if (c >= 0xE0)
                n = 3;
            else if (c >= 0xC0)
                n = 2;
            // Keeps the skip inside the text; inLeft is unsigned and would wrap round to a huge
            // count if more were subtracted than is left.
            n = std::min<int>(n, int(inLeft));
            in += n;
            inLeft -= size_t(n);
        }
    }
    iconv_close(cd);
    return resultat;
}

// ---- Ports ------------------------------------------------------------------------------------

class PortNul : public tZ72Port {
public:
    // Accepts and drops everything, so a device set to no real port behaves as one that always
    // works.
    bool Escriu(const QByteArray&, int) override { return true; }
};

class PortSerie : public tZ72Port {
public:
    QSerialPort port;
    // The time limit applies to each wait, not to the whole write: a long text may take longer
    // than ms as long as some bytes leave within every wait.
    bool Escriu(const QByteArray& bytes, int ms) override
    {
        if (port.write(bytes) != bytes.size())
            return false;
        while (port.bytesToWrite() > 0)
            if (!port.waitForBytesWritten(ms))
                return false;
        return true;
    }
    void Buida() override { port.flush(); }
    QIODevice* Lectura() override { return &port; }
};

class PortFitxer : public tZ72Port {
public:
    // Used for parallel ports and for printers given as a path. The file is opened by the caller,
    // and the time limit of a write is ignored, so a write can block for as long as the device
    // does.
    QFile fitxer;
    bool Escriu(const QByteArray& bytes, int) override
    {
        const bool ok = fitxer.write(bytes) == bytes.size();
        fitxer.flush();
        return ok;
    }
    void Buida() override { fitxer.flush(); }
};

class PortTCP : public tZ72Port {
public:
    QTcpSocket socol;
    bool Escriu(const QByteArray& bytes, int ms) override
    {
        // The far end may have closed the connection since it was opened; the write then fails at
        // once.
        if (socol.state() != QAbstractSocket::ConnectedState)
            return false;
        socol.write(bytes);
        while (socol.bytesToWrite() > 0)
            if (!socol.waitForBytesWritten(ms))
                return false;
        return true;
    }
    // Closing the port is what ends the document: disconnectFromHost still sends the bytes that
    // wait, and the wait of up to two seconds gives them time to leave before the socket is
    // destroyed.
    ~PortTCP() override
    {
        if (socol.state() == QAbstractSocket::ConnectedState) {
            socol.disconnectFromHost();
            if (socol.state() != QAbstractSocket::UnconnectedState)
                socol.waitForDisconnected(2000);
        }
    }
};

// A CUPS queue: the document's bytes are kept and handed to "lp" as one raw job when it ends.
class PortCUPS : public tZ72Port {
public:
    QString cua;
    QByteArray dades;
    bool Escriu(const QByteArray& bytes, int) override
    {
        // Success here only means that the bytes are kept. Whether the queue takes them is known
        // when the port is destroyed, and a failure then reaches the log but not the caller.
        dades += bytes;
        return true;
    }
    // Destroying the port is the moment of printing, so whoever resets the handle of a queue
    // printer submits its document. A port opened and closed without bytes creates no job.
    ~PortCUPS() override
    {
        if (dades.isEmpty())
            return;
        QProcess lp;
        // The arguments go as a list, without a shell, so blanks or special characters in the
        // queue name stay inside one argument. The raw option makes CUPS pass the escape bytes on
        // unfiltered.
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), cua, QStringLiteral("-o"), QStringLiteral("raw"),
                                        QStringLiteral("-t"), QStringLiteral("Impresión Directa")});
        if (!lp.waitForStarted(5000)) {
            Registra(QStringLiteral("No se puede enviar el documento a la impresora ") + cua + QStringLiteral(": ")
                     + lp.errorString());
            return;
        }
        lp.write(dades);
        // End of input is how lp knows that the document is complete; without it lp would go on
        // reading and the wait below would run out.
        lp.closeWriteChannel();
        if (!lp.waitForFinished(10000) || lp.exitCode() != 0)
            Registra(QStringLiteral("La impresora ") + cua + QStringLiteral(" no aceptó el documento: ")
                     + QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    }
};

// ---- Layer state ------------------------------------------------------------------------------

struct EntradaPort {
    // A null handle means that the port is closed. The entry owns the port, and usos counts the
    // slots that use it, so that one device does not close a port another still needs.
    std::unique_ptr<tZ72Port> handle;
    int usos = 0;
};

// Holds one port number per slot: 0 for none, 1 to 3 for LPT1 to LPT3, 4 to 12 for COM1 to COM9,
// and PortImpressora for a printer addressed by name. The numbers 1 to 12 are also indexes into
// TaulaPorts and ConfiguracioPort, while a named printer keeps its own handle per slot.
struct EstatCapa {
    std::array<int, NumDispositius> PortDispositiu{};
    std::array<QString, NumDispositius> NomImpressoraDispositiu;
    std::array<std::unique_ptr<tZ72Port>, NumDispositius> HandleImpressoraDispositiu;
    std::array<EntradaPort, 14> TaulaPorts;
    std::array<QString, 14> ConfiguracioPort;
    bool DocumentImpressoraObert = false;
    bool BasculaLenta = false;
    QString ImportDibal;
    std::unique_ptr<TZ72TPVEstructuraEscapes> Estructura;
};

// The state is created at the first call and lives until the program ends, so it does not depend
// on the order in which other static objects are built.
EstatCapa& Capa()
{
    static EstatCapa estat;
    return estat;
}

// The reverse of NumeroPort for real ports: 6 gives "COM3" and NumeroPort turns "COM3" back into
// 6. Other numbers give "NUL", which ObrePortDispositiu opens as a port that drops its bytes.
QString NomPort(int numero)
{
    if (numero >= 1 && numero <= 3)
        return QStringLiteral("LPT") + QString::number(numero);
    if (numero >= 4 && numero <= 12)
        return QStringLiteral("COM") + QString::number(numero - 3);
    return QStringLiteral("NUL");
}

// The port number of a port text: COM1..9, LPT1..3, an empty text 0, anything else 13.
int NumeroPort(const QString& port)
{
    const QString p = port.trimmed().toUpper();
    if (p.isEmpty())
        return 0;
    static const QRegularExpression com(QStringLiteral("^COM([1-9])$"));
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-3])$"));
    if (const auto m = com.match(p); m.hasMatch())
        return 3 + m.captured(1).toInt();
    if (const auto m = lpt.match(p); m.hasMatch())
        return m.captured(1).toInt();
    // Whatever is not a COM or LPT name is taken as a printer name, so "COM10" is handled as a
    // printer and not as a serial port.
    return PortImpressora;
}

// The reader step's port: the first four characters "COM1".."COM9", else none.
int NumeroPortLector(const QString& port)
{
    const QString p = port.left(4).toUpper();
    if (p.size() == 4 && p.startsWith(QStringLiteral("COM")) && p[3] >= QLatin1Char('1') && p[3] <= QLatin1Char('9'))
        return 3 + p[3].digitValue();
    return 0;
}

bool EsPortSerie(int numero) { return numero >= 4 && numero <= 12; }

// The five digits of the amount a "#DIBAL#" field carries.
QString CampImportDibal(const QString& import)
{
    // The result always has three digits for the whole part and two for the decimals. With a comma
    // as separator, "12,50" and "12,5" both give "01250", and "7" gives "00700".
    if (import.isEmpty())
        return QStringLiteral("00000");
    QString enter, decimals;
    // Position (from 1) of the decimal separator; 0 when there is none.
    const int p = import.indexOf(DonaSeparadorDecimal()) + 1;
    if (p > 0) {
        const int inici = std::max(1, p - 4);
        enter = import.mid(inici - 1, p - 1);
        decimals = import.mid(p, p + 3);
    } else {
        enter = import.right(3);
        decimals = QStringLiteral("00");
    }
    enter = enter.trimmed().rightJustified(3, QLatin1Char('0')).left(3);
    decimals = decimals.trimmed().leftJustified(2, QLatin1Char('0')).left(2);
    return enter + decimals;
}

// Fills in the amount and its check digit. With the definition "98#DIBAL#" and the amount "12,50"
// the text becomes "9801250" plus the marker, and the XOR of those seven digits is 7, so
// "98012507" is sent. A definition without the field comes back unchanged.
QByteArray AplicaCampDibal(QByteArray s)
{
    if (!s.contains("#DIBAL#"))
        return s;
    s.replace("#DIBAL#", CampImportDibal(Capa().ImportDibal).toLatin1() + "#CRC_DIBAL#");
    int x = 0;
    for (int i = 0; i < 7 && i < s.size(); ++i)
        x ^= (s[i] >= '0' && s[i] <= '9') ? s[i] - '0' : 0;
    // The check must fit in one decimal digit. For "9801290" the XOR is 11, so the whole text is
    // replaced by one with a zero amount, whose check is the XOR of the first two digits alone: 9
    // and 8 give 1, and "98000001" with a line end is sent.
    if (x < 10)
        return s.replace("#CRC_DIBAL#", QByteArray(1, char('0' + x)));
    int y = 0;
    for (int i = 0; i < 2 && i < s.size(); ++i)
        y ^= (s[i] >= '0' && s[i] <= '9') ? s[i] - '0' : 0;
    return QByteArray("9800000") + QByteArray::number(y, 16).toUpper() + "\r\n";
}

// A formula's result as the text to type.
QString TextResultat(const QVariant& v)
{
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 is typed as 0.3
    // and not with a tail of digits.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Evaluates a device formula; any error gives an empty text.
QString AvaluaFormula(const QString& formula, const QString& variable, const QString& valor)
{
    // The evaluator throws on a formula it cannot handle, and a reading arrives inside a Qt signal
    // handler, where an exception must not escape. An empty result therefore stands both for a
    // failure and for a formula that yields nothing.
    try {
        tLLAvaluador avaluador;
        if (!variable.isEmpty())
            avaluador.AfegeixVariable(variable, valor);
        const int n = avaluador.Compila(formula);
        avaluador.Avalua(n);
        return TextResultat(avaluador.Resultat(n));
    } catch (...) {
        return QString();
    }
}

// The byte that closes a reading is the first one of the slot's D_ADIC_2 escape. Without that
// escape it is the zero byte, so a device that never sends a zero never completes a reading. The
// escape structure must exist before the call.
char CaracterFinal(tZ72TPVDispositiu slot)
{
    const QByteArray& fi = Capa().Estructura->Escapes[slot][D_ADIC_2];
    return fi.isEmpty() ? '\0' : fi[0];
}

void CreaEstructura()
{
    // Created once and kept across loads, because it also owns the running readers and their
    // half-filled buffers.
    if (!Capa().Estructura)
        Capa().Estructura = std::make_unique<TZ72TPVEstructuraEscapes>();
}

// Starts, or moves to the newly opened port, the reader of a slot; true when one was running.
bool ArrencaLector(std::unique_ptr<TRebIOThread>& lector, tZ72TPVDispositiu slot, const QVariant& port)
{
    // An invalid or null column value counts as no port; the old reader is still removed below,
    // and the answer is then false even if one was running.
    const int numero = port.isValid() && !EsVariantNull(port) ? NumeroPortLector(port.toString()) : 0;
    const bool jaHiEra = lector != nullptr;
    // A reader never keeps reading a port that a load closed: it is bound to the open one.
    lector.reset();
    if (numero == 0)
        return false;
    tZ72Port* obert = Capa().TaulaPorts[numero].handle.get();
    // The port must already have been opened by ConfiguraDispositiu. Nothing is started when that
    // failed or when the port cannot be read, and the answer still tells only about the earlier
    // reader.
    if (obert && obert->Lectura())
        lector = std::make_unique<TRebIOThread>(slot, obert->Lectura());
    return jaHiEra;
}

}  // namespace

tZ72HooksDispositius& HooksDispositius()
{
    static tZ72HooksDispositius hooks;
    return hooks;
}

QString NomColumnaEscape(tZ72TPVTipusEscape parTipus) { return QString::fromLatin1(kNomsEscapes[parTipus]); }

// Turns a list of decimal byte values with one separator character between them into bytes:
// "27,112,0" gives three bytes. A field between hash signs, such as "#DIBAL#", is copied whole
// with its signs, so that it can be filled in when the escape is sent.
QByteArray ConverteixDefinicioEscape(const QString& parDefinicio)
{
    // Only the first 1000 characters of a definition are used.
    const QString text = parDefinicio.left(1000);
    QByteArray resultat;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            int valor = 0;
            while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
                // The value is capped so that a long run of digits cannot overflow the int.
                // Everything from 256 up is dropped below, so the cap does not change the result.
                valor = std::min(valor * 10 + (text[i].unicode() - '0'), 100000);
                ++i;
            }
            if (valor < 256)
                resultat.append(char(valor));
        } else if (c == QLatin1Char('#')) {
            ++i;
            const int tanca = text.indexOf(QLatin1Char('#'), i);
            if (tanca >= 0) {
                resultat.append('#');
                resultat.append(text.mid(i, tanca - i + 1).toLatin1());
                i = tanca + 1;
            }
        } else {
            ++i;
        }
        ++i;  // the separator
    }
    return resultat;
}

// Reads "baud,parity,data bits,stop bits,mark" and replaces each missing or unknown field by a
// default, so it never fails. An empty text gives 9600 baud, no parity, 8 data bits and 2 stop
// bits; "9600,E,7,1" gives even parity, 7 data bits and 1 stop bit.
tZ72ConfiguracioSerie InterpretaConfiguracioSerie(const QString& parConfiguracio, bool parEsBascula)
{
    static const QList<int> velocitats{110,   300,   600,   1200,  2400,  4800,   9600,
                                       14400, 19200, 38400, 56000, 57600, 115200, 128000};
    tZ72ConfiguracioSerie c;
    const QStringList camps = parConfiguracio.split(QLatin1Char(','));
    bool ok = false;
    const int baud = camps.value(0).trimmed().toInt(&ok);
    c.Baud = ok && velocitats.contains(baud) ? baud : 9600;
    const QString paritat = camps.value(1).trimmed().toUpper();
    c.Paritat = paritat == QLatin1String("E") ? 'E' : paritat == QLatin1String("O") ? 'O' : 'N';
    const QString dades = camps.value(2).trimmed();
    c.BitsDades = !dades.isEmpty() && dades[0].isDigit() ? dades[0].digitValue() : 0;
    // ObrePortDispositiu casts this number straight to QSerialPort::DataBits, whose values are 5
    // to 8, so nothing outside that range may leave here.
    if (c.BitsDades < 5 || c.BitsDades > 8)
        c.BitsDades = 8;
    // Only an explicit "1" gives one stop bit; a missing field means two.
    c.BitsParada = camps.value(3).trimmed() == QLatin1String("1") ? 1 : 2;
    if (camps.size() >= 5)
        c.Marca = camps.value(4).trimmed();
    // The "L" mark means slow only for a scale. For the display the same ending is read by
    // TancaPortDispositiu, where it keeps the port open.
    if (parEsBascula)
        c.Lenta = c.Marca.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    c.ControlLinies = parEsBascula || c.Marca == QLatin1String("*");
    return c;
}

QString RutaPortDispositiu(const QString& parNomPort)
{
    const QString nom = parNomPort.trimmed().toUpper();
    const int numero = NumeroPort(nom);
    if (numero < 1 || numero > 12)
        return QString();
    // A path under the Ports group of the settings file, such as the key COM1, wins over the
    // default names. The file is consulted at each opening, which is how a USB adapter can be
    // given a COM name.
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    const QString configurada = ini.value(QStringLiteral("Ports/") + nom).toString().trimmed();
    if (!configurada.isEmpty())
        return configurada;
    // The device names count from zero: LPT1 is number 1 and becomes /dev/lp0, and COM1 is number
    // 4 and becomes /dev/ttyS0.
    if (numero <= 3)
        return QStringLiteral("/dev/lp") + QString::number(numero - 1);
    return QStringLiteral("/dev/ttyS") + QString::number(numero - 4);
}

// The page for short device texts, CP850 unless the settings file names another. The name goes to
// iconv as it is, so it must be one that iconv knows.
QString PaginaCodisOEM()
{
    QSettings ini(FitxerConfiguracio(), QSettings::IniFormat);
    const QString pagina = ini.value(QStringLiteral("General/PaginaCodisOEM")).toString().trimmed();
    return pagina.isEmpty() ? QStringLiteral("CP850") : pagina;
}

// Returns nullptr only when a real port cannot be opened, after logging why. An empty or
// unrecognised name gives a port that drops its bytes, so callers can tell "nothing to drive" from
// a failure.
std::unique_ptr<tZ72Port> ObrePortDispositiu(const QString& parPort, const QString& parConfiguracio, bool parEsBascula)
{
    // Cuts the name at the first colon, so "COM1:" is the same port as "COM1".
    const QString nom = parPort.trimmed().toUpper().section(QLatin1Char(':'), 0, 0);
    const int numero = NumeroPort(nom);
    if (numero == 0 || numero == PortImpressora)
        return std::make_unique<PortNul>();
    const QString ruta = RutaPortDispositiu(nom);
    if (!EsPortSerie(numero)) {
        auto p = std::make_unique<PortFitxer>();
        p->fitxer.setFileName(ruta);
        // Append matters when the path leads to an ordinary file: WriteOnly alone would empty it
        // at each opening. Unbuffered passes each write straight to the device.
        if (!p->fitxer.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            Registra(QStringLiteral("No se puede abrir el puerto ") + nom + QStringLiteral(" (") + ruta
                     + QStringLiteral("): ") + p->fitxer.errorString());
            return nullptr;
        }
        return p;
    }
    auto p = std::make_unique<PortSerie>();
    p->port.setPortName(ruta);
    if (!p->port.open(QIODevice::ReadWrite)) {
        Registra(QStringLiteral("No se puede abrir el puerto ") + nom + QStringLiteral(" (") + ruta
                 + QStringLiteral("): ") + p->port.errorString());
        return nullptr;
    }
    // Stale input only: flushing the output side would throw away what an earlier open of this port
    // wrote and the far end has not taken yet (a pole display opens the port for every message; on
    // a pseudo-terminal or a USB adapter those bytes still wait in the driver when it opens again).
    p->port.clear(QSerialPort::Input);
    const tZ72ConfiguracioSerie c = InterpretaConfiguracioSerie(parConfiguracio, parEsBascula);
    p->port.setBaudRate(c.Baud);
    p->port.setParity(c.Paritat == 'E' ? QSerialPort::EvenParity
                      : c.Paritat == 'O' ? QSerialPort::OddParity
                                          : QSerialPort::NoParity);
    p->port.setDataBits(static_cast<QSerialPort::DataBits>(c.BitsDades));
    p->port.setStopBits(c.BitsParada == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop);
    // Output flow by DSR has no counterpart on these ports: the lines are left free.
    p->port.setFlowControl(QSerialPort::NoFlowControl);
    if (parEsBascula)
        Capa().BasculaLenta = c.Lenta;
    // Some devices take these two lines as the sign that the till is ready, or draw power from
    // them. They are raised for every scale, and for other devices when the fifth field is "*".
    if (c.ControlLinies) {
        p->port.setDataTerminalReady(true);
        p->port.setRequestToSend(true);
    }
    return p;
}

// The form of the name picks the route: one that starts with a slash is opened as a file,
// "host:9100" is a network connection, and the rest is a CUPS queue. The first two can fail here
// and return nullptr; a wrong queue name only shows when the document is closed.
std::unique_ptr<tZ72Port> ObreImpressoraCrua(const QString& parNom)
{
    const QString nom = parNom.trimmed();
    static const QRegularExpression hostPort(QStringLiteral("^([^/\\s:]+):(\\d{1,5})$"));
    if (nom.startsWith(QLatin1Char('/'))) {
        auto p = std::make_unique<PortFitxer>();
        p->fitxer.setFileName(nom);
        if (!p->fitxer.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            Registra(QStringLiteral("No se puede abrir la impresora ") + nom + QStringLiteral(": ")
                     + p->fitxer.errorString());
            return nullptr;
        }
        return p;
    }
    if (const auto m = hostPort.match(nom); m.hasMatch()) {
        auto p = std::make_unique<PortTCP>();
        p->socol.connectToHost(m.captured(1), quint16(m.captured(2).toUInt()));
        // The call blocks for up to three seconds when the printer does not answer.
        if (!p->socol.waitForConnected(3000)) {
            Registra(QStringLiteral("No se puede conectar con la impresora ") + nom + QStringLiteral(": ")
                     + p->socol.errorString());
            return nullptr;
        }
        return p;
    }
    auto p = std::make_unique<PortCUPS>();
    p->cua = nom;
    return p;
}

// ---- Readers ----------------------------------------------------------------------------------

TRebIOThread::TRebIOThread(tZ72TPVDispositiu parDispositiu, QIODevice* parPort)
    : Dispositiu(parDispositiu), fPort(parPort), fConnexio(std::make_unique<QObject>())
{
    // Handling a byte can run a hook that closes the port in the middle of the loop. The guarded
    // pointer then turns null and the loop ends, and the lambda copies the slot so that it does
    // not touch the reader object, which may be gone as well.
    QPointer<QIODevice> port(parPort);
    const tZ72TPVDispositiu dispositiu = parDispositiu;
    QObject::connect(parPort, &QIODevice::readyRead, fConnexio.get(), [port, dispositiu] {
        char c = 0;
        // One byte at a time, each handed to the device's step before the next is read.
        while (port && port->bytesAvailable() > 0 && port->getChar(&c)) {
            // Asked again for each byte, since the step of the previous one may have led to
            // FinalitzaDispositius, which destroys the structure.
            TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
            if (!e)
                return;
            if (dispositiu == tpvLectorEAN)
                e->SincronitzaRebCaracterEAN(c);
            else
                e->SincronitzaRebCaracterBascula(c);
        }
    });
}

TRebIOThread::~TRebIOThread() { Atura(); }

void TRebIOThread::Atura()
{
    // The connection has this object as its context, so deleting it disconnects the signal. The
    // port itself stays open, and a second call does no harm.
    fConnexio.reset();
    fPort = nullptr;
}

TZ72TPVEstructuraEscapes::TZ72TPVEstructuraEscapes() = default;
TZ72TPVEstructuraEscapes::~TZ72TPVEstructuraEscapes() = default;

namespace {
// Adds a byte to a reader's buffer; past the maximum the buffer is dropped, with an incident.
void AfegeixALectura(QString& parBuffer, char parTxt, const char* parDispositiu)
{
    // Without a limit, a wrong speed or a missing final character would let the buffer grow for
    // ever. The byte that finds it full starts the new buffer.
    if (parBuffer.size() >= MidaMaximaLecturaDispositiu) {
        parBuffer.clear();
        const QString text = QStringLiteral("Lectura de %1 descartada: más de %2 caracteres sin el carácter final")
                                 .arg(QLatin1String(parDispositiu))
                                 .arg(MidaMaximaLecturaDispositiu);
        qWarning().noquote() << text;
        if (HooksDispositius().RegistraIncidencia)
            HooksDispositius().RegistraIncidencia({text});
    }
    // The cast to unsigned maps bytes from 0x80 up to the Latin-1 characters of the same value.
    parBuffer += QChar(uchar(parTxt));
}
}  // namespace

void TZ72TPVEstructuraEscapes::SincronitzaRebCaracterBascula(char parTxt)
{
    if (parTxt != CaracterFinal(tpvBascula)) {
        AfegeixALectura(BasculaCaractersRebuts, parTxt, "la báscula");
        return;
    }
    // The buffer is emptied before the formula runs, so a formula that fails cannot leave old
    // characters in front of the next reading.
    QString text = std::exchange(BasculaCaractersRebuts, QString());
    const QString formula = QString::fromLatin1(Escapes[tpvBascula][D_ADIC_1]).trimmed();
    if (!formula.isEmpty()) {
        // The weight reaches the formula as a text variable: what the scale sends is never
        // part of the expression's text.
        QString expressio = formula;
        // Each "@" in the formula stands for the reading. It is replaced by the name of the
        // variable bound below, not by the characters received.
        expressio.replace(QLatin1Char('@'), QStringLiteral("PESBASCULA_REBUT"));
        expressio.remove(QLatin1Char('\r'));
        text = AvaluaFormula(expressio, QStringLiteral("PESBASCULA_REBUT"), text);
    }
    // The weight is only stored, not typed as a code is. A new reading replaces the one before,
    // and a formula that fails leaves an empty text.
    BasculaCadenaAPosarABufferTeclat = text;
}

void TZ72TPVEstructuraEscapes::SincronitzaRebCaracterEAN(char parTxt)
{
    if (parTxt != CaracterFinal(tpvLectorEAN)) {
        AfegeixALectura(CaractersRebutsEAN, parTxt, "el lector de códigos");
        return;
    }
    QString text = std::exchange(CaractersRebutsEAN, QString());
    const QString formula = QString::fromLatin1(Escapes[tpvLectorEAN][D_ADIC_1]).trimmed();
    if (!formula.isEmpty()) {
        QStringList termes;
        // Each character reaches the formula as its code, so "12" becomes chr(49)+chr(50). A quote
        // or an operator in a scanned code therefore cannot change the expression.
        for (const QChar c : text)
            termes << QStringLiteral("chr(") + QString::number(c.unicode()) + QLatin1Char(')');
        QString expressio = formula;
        expressio.replace(QLatin1Char('@'), termes.join(QLatin1Char('+')));
        text = AvaluaFormula(expressio, QString(), QString());
    }
    // An empty result, including that of a failed formula, types nothing. Without the hook the
    // code is dropped.
    if (!text.isEmpty() && HooksDispositius().TeclejaText)
        HooksDispositius().TeclejaText(text);
}

TZ72TPVEstructuraEscapes* EstructuraEscapes() { return Capa().Estructura.get(); }

void FinalitzaDispositius()
{
    // The structure goes first because it owns the readers, which must let go of the ports before
    // these are destroyed. The printer handles go last, and resetting one that holds a queue
    // document sends that document to print.
    Capa().Estructura.reset();
    Capa().DocumentImpressoraObert = false;
    TancaTotsElsPorts();
    for (auto& h : Capa().HandleImpressoraDispositiu)
        h.reset();
}

// ---- Port layer -------------------------------------------------------------------------------

void InicialitzaTaulaPorts()
{
    EstatCapa& e = Capa();
    for (int i = 0; i < NumDispositius; ++i) {
        e.PortDispositiu[i] = 0;
        e.NomImpressoraDispositiu[i].clear();
        e.HandleImpressoraDispositiu[i].reset();
    }
    for (auto& p : e.TaulaPorts) {
        p.handle.reset();
        p.usos = 0;
    }
    // The slow mark belongs to the scale port that set it: with no port open there is none.
    e.BasculaLenta = false;
}

void TancaTotsElsPorts()
{
    EstatCapa& e = Capa();
    for (auto& p : e.TaulaPorts)
        p.handle.reset();
    // Raw printer documents stay as they are; the slots forget their ports.
    for (int i = 0; i < NumDispositius; ++i) {
        e.PortDispositiu[i] = 0;
        e.NomImpressoraDispositiu[i].clear();
    }
    for (auto& p : e.TaulaPorts)
        p.usos = 0;
    // A slow serial scale of the user before would make the next user's scale wait its steps.
    e.BasculaLenta = false;
}

QString FitxerModelsDispositius(const QString& parProducte)
{
    return LocalPath(parProducte.trimmed().toUpper() + QStringLiteral("DSPNN.XLS"));
}

bool CarregaDispositiusUsuari(tZ72DadesDeThread* parDades, const QString& parProducte, const QString& parUsuari)
{
    // Without a database context the row stays empty, so no slot is configured.
    tZ72Opcions fila;
    if (parDades) {
        tZ72Opcions parametres;
        parametres.fPosaValorOpcio(QStringLiteral("USUARIO"), parUsuari);
        try {
            DonaPrimeraFilaComOpcions(QStringLiteral("SELECT * FROM USUARIOS WHERE U_CODIGO=:USUARIO"), parametres,
                                      &parDades->ConnexioComu(), fila, false);
        } catch (const std::exception& e) {
            Registra(QStringLiteral("No se pueden leer los dispositivos del usuario ") + parUsuari + QStringLiteral(": ")
                     + QString::fromUtf8(e.what()));
            // The devices are untouched at this point, so after a database error the earlier
            // configuration goes on working.
            return false;
        }
    }
    return CarregaDispositiusDeFila(fila, parDades, parProducte);
}

namespace {

void CarregaDispositiuUsuari(tZ72TPVDispositiu slot, const QString& prefix, const tZ72Opcions& fila,
                             tZ72DadesDeThread* dades, const QString& producte)
{
    const QString codi = prefix + QStringLiteral("_COD");
    // A row without the code column leaves the slot as it is; it does not clear it.
    if (!fila.ExisteixOpcio(codi))
        return;
    ConfiguraDispositiu(slot, fila.fBuscaValorOpcio(codi).toString(),
                        fila.fBuscaValorOpcio(prefix + QStringLiteral("_POR")).toString(),
                        fila.fBuscaValorOpcio(prefix + QStringLiteral("_CFG")).toString(), dades, producte);
}

}  // namespace

// The answer is not a success flag: true means that a reader already running was stopped to be
// bound again. Each reader is started just after its slot is configured, because that step opens
// the port the reader needs.
bool CarregaDispositiusDeFila(const tZ72Opcions& parFila, tZ72DadesDeThread* parDades, const QString& parProducte)
{
    bool resultat = false;
    CarregaDispositiuUsuari(tpvImpresoraTickets, QStringLiteral("U_IMT"), parFila, parDades, parProducte);
    CarregaDispositiuUsuari(tpvVisor, QStringLiteral("U_VIS"), parFila, parDades, parProducte);
    CarregaDispositiuUsuari(tpvCajon, QStringLiteral("U_CAJ"), parFila, parDades, parProducte);
    CarregaDispositiuUsuari(tpvLectorEAN, QStringLiteral("U_LCB"), parFila, parDades, parProducte);
    if (EstructuraEscapes())
        resultat |= ArrencaLector(EstructuraEscapes()->ThreadRebEAN, tpvLectorEAN,
                                  parFila.fBuscaValorOpcio(QStringLiteral("U_LCB_POR")));
    CarregaDispositiuUsuari(tpvBascula, QStringLiteral("U_BAS"), parFila, parDades, parProducte);
    if (EstructuraEscapes())
        resultat |= ArrencaLector(EstructuraEscapes()->ThreadRebBascula, tpvBascula,
                                  parFila.fBuscaValorOpcio(QStringLiteral("U_BAS_POR")));
    CarregaDispositiuUsuari(tpvLectorTarjetas, QStringLiteral("U_LTC"), parFila, parDades, parProducte);
    return resultat;
}

void ConfiguraDispositiu(tZ72TPVDispositiu parSlot, QString parCodi, const QString& parPort, const QString& parConfiguracio,
                         tZ72DadesDeThread* parDades, const QString& parProducte)
{
    EstatCapa& e = Capa();
    // A code "0" with no port and no settings stands for no device and is treated like an empty
    // code.
    if (parCodi.trimmed() == QLatin1String("0") && parPort.trimmed().isEmpty() && parConfiguracio.trimmed().isEmpty())
        parCodi.clear();
    // The old port is released before anything is loaded, so that its use count drops before the
    // slot takes its new port.
    TancaPortDispositiu(parSlot);
    if (!CarregaEscapesDispositiu(parSlot, parCodi, parDades, parProducte))
        return;
    const int numero = NumeroPort(parPort);
    if (numero == 0)
        return;
    // A name that is not a COM or LPT port is only noted here. The printer is opened by D_ACCESO,
    // once per document.
    if (numero == PortImpressora) {
        e.NomImpressoraDispositiu[parSlot] = parPort.trimmed();
        if (!e.NomImpressoraDispositiu[parSlot].isEmpty()) {
            e.HandleImpressoraDispositiu[parSlot].reset();
            e.PortDispositiu[parSlot] = PortImpressora;
        }
        return;
    }
    // Slots up to tpvVisor only note the port, since D_ACCESO opens it when there is something to
    // send. The later slots open it now and keep it, as a reader must listen all the time.
    if (parSlot <= tpvVisor) {
        e.PortDispositiu[parSlot] = numero;
    } else if (!e.TaulaPorts[numero].handle) {
        e.TaulaPorts[numero].handle = ObrePortDispositiu(NomPort(numero), parConfiguracio, parSlot == tpvBascula);
        if (e.TaulaPorts[numero].handle) {
            e.PortDispositiu[parSlot] = numero;
            e.TaulaPorts[numero].usos = 1;
        }
    } else {
        // The port is already open for another slot, so it is shared and keeps the speed and
        // parity of whoever opened it.
        e.PortDispositiu[parSlot] = numero;
        ++e.TaulaPorts[numero].usos;
    }
    // Kept for later: D_ACCESO opens the port with these settings, and TancaPortDispositiu looks
    // for the final "L" in them.
    e.ConfiguracioPort[numero] = parConfiguracio;
}

bool CarregaEscapesDispositiu(tZ72TPVDispositiu parSlot, const QString& parCodi, tZ72DadesDeThread* parDades,
                              const QString& parProducte)
{
    CreaEstructura();
    const QString lletra = QString(QLatin1Char(LletresDispositiu[parSlot]));
    QHash<QString, QString> columnes;
    // The first letter of the code chooses the source: a code that starts with "D" is a row of the
    // CFGDSP table, and any other is looked up in the product's spreadsheet. In both, D_CODIGO
    // holds the letter of the device type and D_DESCRIP the code of the model.
    if (parCodi.startsWith(QLatin1Char('D'))) {
        if (!parDades)
            return false;
        QStringList noms{QStringLiteral("D_CODIGO"), QStringLiteral("D_DESCRIP")};
        for (int k = 0; k < NumTipusEscape; ++k)
            noms << NomColumnaEscape(tZ72TPVTipusEscape(k));
        tZ72Opcions parametres, fila;
        parametres.fPosaValorOpcio(QStringLiteral("D_CODIGO"), lletra);
        parametres.fPosaValorOpcio(QStringLiteral("D_DESCRIP"), parCodi);
        try {
            DonaPrimeraFilaComOpcions(QStringLiteral("SELECT ") + noms.join(QLatin1Char(',')) + QStringLiteral("\r\nFROM ")
                                          + QStringLiteral("CFGDSP") + QStringLiteral("\r\n")
                                          + QStringLiteral("WHERE (D_CODIGO=:D_CODIGO) AND (D_DESCRIP=:D_DESCRIP)"),
                                      parametres, &parDades->ConnexioComu(), fila, true);
        } catch (const std::exception& ex) {
            Registra(QStringLiteral("No se puede leer el modelo ") + parCodi + QStringLiteral(": ")
                     + QString::fromUtf8(ex.what()));
            return false;
        }
        if (fila.Count() == 0)
            return false;
        // Column names are put in capitals in both branches, so the lookup below does not depend
        // on how the source writes them.
        for (const tZ72Opcio& o : fila.fOpcions)
            columnes.insert(o.Clau.toUpper(), o.Valor.toString());
    } else {
        try {
            const Spreadsheet full(FitxerModelsDispositius(parProducte));
            int colCodi = -1, colDescrip = -1;
            for (int c = 0; c <= full.LastColumn(); ++c) {
                const QString nom = full.Cell(0, c).trimmed().toUpper();
                if (nom == QLatin1String("D_CODIGO"))
                    colCodi = c;
                else if (nom == QLatin1String("D_DESCRIP"))
                    colDescrip = c;
            }
            // The first row must name both key columns; their position does not matter. Among the
            // data rows the first match is taken.
            if (colCodi < 0 || colDescrip < 0)
                return false;
            int trobada = -1;
            for (int r = 1; r <= full.LastRow() && trobada < 0; ++r)
                if (full.Cell(r, colCodi).trimmed() == lletra && full.Cell(r, colDescrip).trimmed() == parCodi.trimmed())
                    trobada = r;
            if (trobada < 0)
                return false;
            for (int c = 0; c <= full.LastColumn(); ++c)
                columnes.insert(full.Cell(0, c).trimmed().toUpper(), full.Cell(trobada, c));
        } catch (...) {
            return false;
        }
    }
    // Reached only when the model was found, so a failed load keeps the escapes the slot had. A
    // column that is missing gives an empty escape, which sends nothing.
    auto& escapes = Capa().Estructura->Escapes[parSlot];
    for (int k = 0; k < NumTipusEscape; ++k) {
        const QString text = columnes.value(NomColumnaEscape(tZ72TPVTipusEscape(k)));
        // For the two readers D_ADIC_1 is a formula, not a list of byte values. Converting it
        // would keep little more than its numbers, so its text is stored as it is.
        const bool formula = k == D_ADIC_1 && (parSlot == tpvLectorEAN || parSlot == tpvBascula);
        escapes[k] = formula ? text.toLatin1() : ConverteixDefinicioEscape(text);
    }
    return true;
}

namespace {

// Whether the drawer-or-display rule holds: a printer document is open.
bool Bloquejat(tZ72TPVDispositiu slot)
{
    // What is sent to the drawer or the display in the meantime is dropped, not kept for later.
    return (slot == tpvCajon || slot == tpvVisor) && Capa().DocumentImpressoraObert;
}

// Having a number is not the same as being open: a printer has its port number from the
// configuration on, but its handle only between D_ACCESO and D_FINAL.
bool Obert(tZ72TPVDispositiu slot)
{
    const EstatCapa& e = Capa();
    const int numero = e.PortDispositiu[slot];
    if (numero == 0)
        return false;
    if (numero == PortImpressora)
        return e.HandleImpressoraDispositiu[slot] != nullptr;
    return e.TaulaPorts[numero].handle != nullptr;
}

}  // namespace

void EnviaEscapeDispositiu(tZ72TPVDispositiu parSlot, tZ72TPVTipusEscape parTipus)
{
    EstatCapa& e = Capa();
    if (Bloquejat(parSlot) || !e.Estructura)
        return;
    if (parSlot <= tpvImpresoraElaboracio3) {
        // The mark is set before any check of the port, so D_FINAL clears it even when the printer
        // could not be opened. Behind those checks, a printer that fails halfway would leave the
        // drawer and the display blocked.
        if (parTipus == D_INICIO)
            e.DocumentImpressoraObert = true;
        else if (parTipus == D_FINAL)
            e.DocumentImpressoraObert = false;
    }
    const int numero = e.PortDispositiu[parSlot];
    if (numero == PortImpressora && parTipus == D_ACCESO) {
        e.HandleImpressoraDispositiu[parSlot] = ObreImpressoraCrua(e.NomImpressoraDispositiu[parSlot]);
        if (!e.HandleImpressoraDispositiu[parSlot])
            return;
    } else if (parTipus == D_ACCESO && parSlot <= tpvVisor && !e.TaulaPorts[numero].handle) {
        e.TaulaPorts[numero].handle = ObrePortDispositiu(NomPort(numero), e.ConfiguracioPort[numero], false);
        if (e.TaulaPorts[numero].handle)
            ++e.TaulaPorts[numero].usos;
    }
    if (numero == 0 || !Obert(parSlot))
        return;
    // A printer gets its access sequence again just before the start sequence, if the model has
    // one.
    if (parTipus == D_INICIO && (parSlot <= tpvImpresoraElaboracio3 || numero == PortImpressora)
        && !e.Estructura->Escapes[parSlot][D_ACCESO].isEmpty())
        EscriuPortDispositiu(e.Estructura->Escapes[parSlot][D_ACCESO], parSlot);
    const QByteArray s = AplicaCampDibal(e.Estructura->Escapes[parSlot][parTipus]);
    if (!s.isEmpty())
        EscriuPortDispositiu(s, parSlot);
    // This releases the port after the closing bytes. For a queue printer it is also what submits
    // the job, so a document without D_FINAL is not printed at this point.
    if (parTipus == D_FINAL && (parSlot <= tpvVisor || numero == PortImpressora))
        TancaPortDispositiu(parSlot);
}

void EnviaTexteDispositiu(tZ72TPVDispositiu parSlot, const QString& parText)
{
    if (Capa().PortDispositiu[parSlot] == 0 || Bloquejat(parSlot) || !Obert(parSlot) || parText.isEmpty())
        return;
    // The two strings run in parallel, position by position, and must keep the same length. Only
    // accented capitals lose their accent; small letters go through the code page.
    static const QString accents = QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÜ");
    static const QString simples = QStringLiteral("AEIOUAEIOUU");
    QString text = parText;
    for (int i = 0; i < accents.size(); ++i)
        text.replace(accents[i], simples[i]);
    // Texts of 1000 characters or more are written in CP1252 instead of the configured page.
    // Characters that the page lacks arrive as "?".
    const QByteArray bytes = text.size() < 1000 ? Codifica(text, PaginaCodisOEM()) : Codifica(text, QStringLiteral("CP1252"));
    EscriuPortDispositiu(bytes, parSlot);
}

void EscriuPortDispositiu(const QByteArray& parBytes, tZ72TPVDispositiu parSlot)
{
    EstatCapa& e = Capa();
    const int numero = e.PortDispositiu[parSlot];
    tZ72Port* port = numero == PortImpressora ? e.HandleImpressoraDispositiu[parSlot].get()
                     : numero > 0            ? e.TaulaPorts[numero].handle.get()
                                             : nullptr;
    if (!port)
        return;
    // The drawer and the display on a serial port get only 100 milliseconds per wait, so one that
    // is switched off does not hold up the sale; the rest get ten seconds. The result is not
    // passed on, so the caller does not learn of a failed write.
    const int espera = EsPortSerie(numero) && (parSlot == tpvCajon || parSlot == tpvVisor) ? 100 : 10000;
    port->Escriu(parBytes, espera);
}

void TancaPortDispositiu(tZ72TPVDispositiu parSlot)
{
    EstatCapa& e = Capa();
    const int numero = e.PortDispositiu[parSlot];
    if (numero == 0)
        return;
    if (numero == PortImpressora) {
        // Only the handle goes; the port number and the printer name stay, so the next D_ACCESO
        // can open the printer again.
        e.HandleImpressoraDispositiu[parSlot].reset();
        return;
    }
    // A display whose settings end in a capital "L" keeps its port open between messages.
    if (parSlot == tpvVisor && e.ConfiguracioPort[numero].trimmed().endsWith(QLatin1Char('L')))
        return;
    EntradaPort& p = e.TaulaPorts[numero];
    if (p.handle)
        p.handle->Buida();
    // The port closes with its last user. With a count of 2 it stays open and the count becomes 1,
    // and the limit at zero below covers a close with no counted use.
    if (p.usos <= 1)
        p.handle.reset();
    p.usos = std::max(0, p.usos - 1);
}

int PortDispositiu(tZ72TPVDispositiu parSlot) { return Capa().PortDispositiu[parSlot]; }
bool DocumentImpressoraObert() { return Capa().DocumentImpressoraObert; }
bool BasculaLenta() { return Capa().BasculaLenta; }
bool PortDispositiuObert(tZ72TPVDispositiu parSlot) { return Obert(parSlot); }

// The pointer is borrowed and is valid only until the port is closed or loaded again, so callers
// should not keep it. A number out of range or a closed port gives nullptr.
QIODevice* DispositiuPortObert(int parNumPort)
{
    if (parNumPort < 0 || parNumPort >= 14 || !Capa().TaulaPorts[parNumPort].handle)
        return nullptr;
    return Capa().TaulaPorts[parNumPort].handle->Lectura();
}
