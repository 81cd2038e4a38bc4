/*
 * Checks the device port layer from its texts to its bytes: escape definitions, serial settings,
 * the model workbook, port numbers, and what the drawer, display and ticket printer send. The
 * fixture builds a temporary install root and maps port names to pseudo-terminals or plain files,
 * so that sent bytes can be read back and compared. Tests first map a port, then configure the
 * device, then send its escapes in the order access, start, text, end. The code under test keeps
 * its slots, ports, hooks and drawer program in global state, so the fixture resets them around
 * each test.
 */
#include "EsperaEvents.h"
#include "PeersDispositius.h"
#include "TestSupport.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Opcions.h"

#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Gives spaced upper-case pairs, such as "1B 40", so failures show readable bytes. Some
// expectations compare with literals in exactly this form.
QByteArray Hex(const QByteArray& b) { return b.toHex(' ').toUpper(); }

// A temporary install root with the product's device workbook (made by the workbook script) and
// the port map of the settings file.
class Dispositius : public ::testing::Test {
protected:
    // The workbook has to exist before a test configures a model, since models are looked up in
    // it. Port table and drawer program are global and could otherwise carry over from the test
    // before.
    void SetUp() override
    {
        QProcess p;
        p.start(DebianPython(), {SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                            root.file(QStringLiteral("VQDSPNN.XLS"))});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        InicialitzaTaulaPorts();
        OblidaProgramaCalaix();
    }
    void TearDown() override
    {
        FinalitzaDispositius();
        // Some tests install hooks that hold references to their own locals; putting back a
        // default object stops them from being called after those locals are gone.
        HooksDispositius() = tZ72HooksDispositius();
    }
    // Maps a port name to a path: Port("LPT1", file) sets LPT1 in the Ports section. sync() puts
    // it on disk, so it has to be called before the device is used.
    void Port(const QString& nom, const QString& ruta)
    {
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ports/") + nom, ruta);
        ini.sync();
    }
    QByteArray Fitxer(const QString& nom)
    {
        QFile f(root.file(nom));
        // A missing file reads the same as an empty one, so an empty result also covers a file
        // that was never created.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // GoogleTest builds a new fixture object for each test, so files captured by one are not seen
    // by another.
    TempInstallRoot root;
};

}  // namespace

TEST(ConversioEscapes, DefinitionsBecomeTheirBytes)
{
    // Codes are decimal: 27,112,0,25,250 gives 1B 70 00 19 FA, where the zero is a byte like the
    // rest. In "x27,64" the x takes the 2 with it, which leaves 7 and 64, hence 07 40.
    const struct {
        const char* Definicio;
        QByteArray Bytes;
    } casos[] = {
        {"27,112,0,25,250", QByteArray::fromHex("1B700019FA")},
        {"29,86,0", QByteArray::fromHex("1D5600")},
        {"300,27", QByteArray::fromHex("1B")},              // a code of 256 or more is dropped
        {"#DIBAL#,27", QByteArray("#DIBAL#") + '\x1B'},     // a token is copied whole
        {"27 64", QByteArray::fromHex("1B40")},             // any separator character
        {"12", QByteArray::fromHex("0C")},
        {"#SIN CIERRE", QByteArray()},                      // a lone "#" starts no token
        {"", QByteArray()},
        {"x27,64", QByteArray::fromHex("0740")},            // a letter and the character after it are dropped
    };
    for (const auto& c : casos)
        EXPECT_EQ(Hex(ConverteixDefinicioEscape(QString::fromLatin1(c.Definicio))), Hex(c.Bytes)) << c.Definicio;
    // The text handled stops at 1000 characters.
    EXPECT_EQ(ConverteixDefinicioEscape(QString(999, QLatin1Char(' ')) + QStringLiteral("27,64")).size(), 0);
}

TEST(ConfiguracioSerie, SettingsTextsAreRead)
{
    // A speed that is not accepted falls back to 9600, as 4000 does, and an empty text gives
    // 9600,N,8,2. Line control needs the "*" for ordinary devices but is on for a scale without
    // it; the "L" sets Lenta.
    const struct {
        const char* Text;
        bool Bascula;
        int Baud;
        char Paritat;
        int Dades, Parada;
        bool Linies, Lenta;
    } casos[] = {
        {"9600,E,7,1", false, 9600, 'E', 7, 1, false, false},
        {"9600,N,8,2", false, 9600, 'N', 8, 2, false, false},
        {"19200,O,8,1,*", false, 19200, 'O', 8, 1, true, false},
        {"4000,N,8,1", false, 9600, 'N', 8, 1, false, false},
        {"2400,E,7,1,L", true, 2400, 'E', 7, 1, true, true},
        {"9600,N,8,1", true, 9600, 'N', 8, 1, true, false},
        {"", false, 9600, 'N', 8, 2, false, false},
    };
    for (const auto& c : casos) {
        const tZ72ConfiguracioSerie s = InterpretaConfiguracioSerie(QString::fromLatin1(c.Text), c.Bascula);
        EXPECT_EQ(s.Baud, c.Baud) << c.Text;
        EXPECT_EQ(s.Paritat, c.Paritat) << c.Text;
        EXPECT_EQ(s.BitsDades, c.Dades) << c.Text;
        EXPECT_EQ(s.BitsParada, c.Parada) << c.Text;
        EXPECT_EQ(s.ControlLinies, c.Linies) << c.Text;
        EXPECT_EQ(s.Lenta, c.Lenta) << c.Text;
    }
}

TEST_F(Dispositius, SerialSettingsReachThePort)
{
    // A pseudo-terminal keeps speed, the odd-parity flag, stop bits and flow control; the kernel
    // forces 8 data bits and no parity enable on it, so those two are checked where the text is
    // read (ConfiguracioSerie above).
    const struct {
        // Even and no parity both show as -parodd, so only the odd case tells them apart here. The
        // spaces around each flag matter: " cstopb " must not match inside " -cstopb ".
        const char* Text;
        QStringList Stty;
    } casos[] = {
        {"9600,E,7,1", {"speed 9600 baud", " -parodd ", " -cstopb ", " -crtscts "}},
        {"9600,N,8,2", {"speed 9600 baud", " -parodd ", " cstopb "}},
        {"4800,O,8,1,*", {"speed 4800 baud", " parodd ", " -cstopb ", " -crtscts "}},
        {"4000,N,8,1", {"speed 9600 baud", " -cstopb "}},
    };
    for (const auto& c : casos) {
        // Each case gets a new pair under the same link names, because the previous one ended with
        // its loop pass.
        ParellPty pty(root.path());
        ASSERT_TRUE(pty.Preparat());
        Port(QStringLiteral("COM3"), pty.Local());
        // The barcode reader's port opens when it is configured.
        ConfiguraDispositiu(tpvLectorEAN, QStringLiteral("MLECTOR CR"), QStringLiteral("COM3"), QString::fromLatin1(c.Text),
                            nullptr, QStringLiteral("VQ"));
        // COM1 is number 4, so COM3 is 6; the same number fetches the open port below.
        ASSERT_EQ(PortDispositiu(tpvLectorEAN), 6) << c.Text;
        ASSERT_TRUE(PortDispositiuObert(tpvLectorEAN)) << c.Text;
        // Line breaks and semicolons become spaces and the text is padded at both ends, so a flag
        // at the start or end of a line still has a space on each side.
        const QString stty = QStringLiteral(" ") + Stty(pty.Local()).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' ')) + QStringLiteral(" ");
        for (const QString& e : c.Stty)
            EXPECT_TRUE(stty.contains(e)) << c.Text << ": " << e.toStdString() << " in " << stty.toStdString();
        // Flow control is read from the port object too: the "*" case turns on ControlLinies in
        // the settings, yet the port itself stays without flow control.
        auto* port = qobject_cast<QSerialPort*>(DispositiuPortObert(6));
        ASSERT_TRUE(port);
        EXPECT_EQ(port->flowControl(), QSerialPort::NoFlowControl) << c.Text;
        // Closed while the pseudo-terminal still exists, and before the next case opens COM3
        // again.
        TancaTotsElsPorts();
    }
}

TEST_F(Dispositius, ModelsComeFromTheWorkbookByLetterAndCode)
{
    const QStringList columnes{"D_CODIGO", "D_DESCRIP", "D_INICIO", "D_EXPA_ON", "D_ADIC_1", "D_ADIC_2"};
    // Replaces the workbook made in SetUp. D_CODIGO holds the device letter and D_DESCRIP the
    // model code, and MCAJON is entered under both C and V on purpose.
    ASSERT_TRUE(EscriuLlibre(root.file(QStringLiteral("VQDSPNN.XLS")), columnes,
                             {{"C", "MCAJON", "27,64", "27,112,0,25,250", "", ""},
                              {"V", "MCAJON", "12", "", "", ""},
                              {"E", "MLECTOR", "", "", "'X'+@", "13"}}));
    EXPECT_TRUE(CarregaEscapesDispositiu(tpvCajon, QStringLiteral("MCAJON"), nullptr, QStringLiteral("VQ")));
    EXPECT_EQ(Hex(EstructuraEscapes()->Escapes[tpvCajon][D_EXPA_ON]), Hex(QByteArray::fromHex("1B700019FA")));
    EXPECT_EQ(Hex(EstructuraEscapes()->Escapes[tpvCajon][D_INICIO]), "1B 40");
    // The workbook has no D_FINAL column, and the missing column leaves an empty escape instead of
    // failing the load.
    EXPECT_TRUE(EstructuraEscapes()->Escapes[tpvCajon][D_FINAL].isEmpty());
    // The same code under another letter is another device's model.
    EXPECT_TRUE(CarregaEscapesDispositiu(tpvVisor, QStringLiteral("MCAJON"), nullptr, QStringLiteral("VQ")));
    EXPECT_EQ(Hex(EstructuraEscapes()->Escapes[tpvVisor][D_INICIO]), "0C");
    // A reader's formula is kept as written; its end character is converted.
    EXPECT_TRUE(CarregaEscapesDispositiu(tpvLectorEAN, QStringLiteral("MLECTOR"), nullptr, QStringLiteral("VQ")));
    EXPECT_EQ(EstructuraEscapes()->Escapes[tpvLectorEAN][D_ADIC_1], "'X'+@");
    // The definition "13" has gone through the conversion and is now a carriage return, whereas
    // the formula in the column before it would lose its letters there.
    EXPECT_EQ(EstructuraEscapes()->Escapes[tpvLectorEAN][D_ADIC_2], "\r");
    // Unknown codes and letters are not found and leave the slot as it was.
    EXPECT_FALSE(CarregaEscapesDispositiu(tpvBascula, QStringLiteral("MCAJON"), nullptr, QStringLiteral("VQ")));
    EXPECT_FALSE(CarregaEscapesDispositiu(tpvCajon, QStringLiteral("MOTRO"), nullptr, QStringLiteral("VQ")));
    // Still the start escape loaded at the top, after a failed search for this same slot.
    EXPECT_EQ(Hex(EstructuraEscapes()->Escapes[tpvCajon][D_INICIO]), "1B 40");
    // No workbook, or one without the key columns: not found.
    ASSERT_TRUE(EscriuLlibre(root.file(QStringLiteral("VQDSPNN.XLS")), {"CODIGO", "D_DESCRIP"}, {{"C", "MCAJON"}}));
    // The first column is named CODIGO instead of D_CODIGO, so the row cannot be found although
    // its values match.
    EXPECT_FALSE(CarregaEscapesDispositiu(tpvCajon, QStringLiteral("MCAJON"), nullptr, QStringLiteral("VQ")));
    QFile::remove(root.file(QStringLiteral("VQDSPNN.XLS")));
    EXPECT_FALSE(CarregaEscapesDispositiu(tpvCajon, QStringLiteral("MCAJON"), nullptr, QStringLiteral("VQ")));
}

TEST_F(Dispositius, PortTextsGiveTheirPortNumbers)
{
    // LPT names give their own digit and COM names their digit plus 3, in either case: com9 is 12.
    // Other non-empty texts, be it a name, an address or a path, share number 13, and an empty
    // text gives 0.
    const struct {
        const char* Port;
        int Numero;
    } casos[] = {{"COM1", 4}, {"com9", 12}, {"LPT1", 1}, {"LPT3", 3}, {"COM10", 13}, {"cocina", 13},
                 {"127.0.0.1:9100", 13}, {"/dev/null", 13}, {"", 0}};
    for (const auto& c : casos) {
        // Starts each case from a fresh table, so it cannot pass on a number left by the case
        // before.
        InicialitzaTaulaPorts();
        ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QString::fromLatin1(c.Port), QString(), nullptr,
                            QStringLiteral("VQ"));
        EXPECT_EQ(PortDispositiu(tpvCajon), c.Numero) << c.Port;
    }
    // A code without model leaves the slot's port as it was; "0" with nothing else is no code.
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QStringLiteral("LPT2"), QString(), nullptr, QStringLiteral("VQ"));
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MNINGUNO"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    // Still the 2 of LPT2; had the second call been applied, LPT1 would have made it 1.
    EXPECT_EQ(PortDispositiu(tpvCajon), 2);
    ConfiguraDispositiu(tpvCajon, QStringLiteral(" 0 "), QString(), QString(), nullptr, QStringLiteral("VQ"));
    EXPECT_EQ(PortDispositiu(tpvCajon), 2);
}

TEST_F(Dispositius, DrawerOpensOnEveryKindOfPort)
{
    // The start escape plus the opening pulse, 2 + 5 = 7 bytes. Other tests count openings by file
    // size in steps of 7.
    const QByteArray pols = QByteArray::fromHex("1B40") + QByteArray::fromHex("1B700019FA");
    // Serial port: the peer of a pseudo-terminal pair reads exactly the drawer's bytes.
    {
        ParellPty pty(root.path());
        ASSERT_TRUE(pty.Preparat());
        Port(QStringLiteral("COM2"), pty.Local());
        ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QStringLiteral("COM2"), QStringLiteral("9600,N,8,1"),
                            nullptr, QStringLiteral("VQ"));
        ObreCalaixCaixa();
        // Reading exactly the expected length and then listening for 200 ms more shows both that
        // the bytes are right and that nothing follows them.
        EXPECT_EQ(Hex(pty.Llegeix(pols.size())), Hex(pols));
        EXPECT_TRUE(pty.LlegeixTot(200).isEmpty());
        // The port is released after the end escape.
        EXPECT_FALSE(PortDispositiuObert(tpvCajon));
    }
    // Parallel port mapped to a plain file that captures the bytes.
    Port(QStringLiteral("LPT1"), root.file(QStringLiteral("lpt1.bin")));
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    ObreCalaixCaixa();
    // The second opening must append: the file then holds 14 bytes, the same 7 twice.
    ObreCalaixCaixa();
    EXPECT_EQ(Hex(Fitxer(QStringLiteral("lpt1.bin"))), Hex(pols + pols));
    // Raw printer by path.
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), root.file(QStringLiteral("cruda.bin")), QString(), nullptr,
                        QStringLiteral("VQ"));
    ObreCalaixCaixa();
    EXPECT_EQ(Hex(Fitxer(QStringLiteral("cruda.bin"))), Hex(pols));
    // Raw printer over TCP.
    QTcpServer servidor;
    // Port 0 lets the system pick a free one, and its number becomes part of the printer's
    // address.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"),
                        QStringLiteral("127.0.0.1:") + QString::number(servidor.serverPort()), QString(), nullptr,
                        QStringLiteral("VQ"));
    // Nobody has accepted yet. The connection completes in the listen queue and the bytes wait
    // there, so the drawer call and the reading can follow each other in one thread.
    ObreCalaixCaixa();
    ASSERT_TRUE(servidor.waitForNewConnection(3000));
    // The socket is a child of the server. Declared later, it is destroyed first, so the server
    // does not delete it a second time.
    std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
    QByteArray rebut;
    // TCP may deliver the 7 bytes in pieces, so reading goes on until all are there or 3 seconds
    // pass without data.
    while (rebut.size() < pols.size() && s->waitForReadyRead(3000))
        rebut += s->readAll();
    EXPECT_EQ(Hex(rebut), Hex(pols));
    // A raw printer nobody listens on gets nothing and leaves a line in the event log.
    QStringList registre;
    HooksDispositius().RegistraIncidencia = [&registre](const QStringList& l) { registre << l; };
    // Closing the listener makes its port refuse connections while the drawer stays configured for
    // it.
    servidor.close();
    ObreCalaixCaixa();
    EXPECT_EQ(registre.size(), 1);
}

TEST_F(Dispositius, DrawerProgramRunsWithoutShellAndEscapesFollow)
{
    Port(QStringLiteral("LPT1"), root.file(QStringLiteral("lpt1.bin")));
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    const QString marca = root.file(QStringLiteral("marca"));
    // The space in the name is deliberate: the script runs only if the name is used as one program
    // path and not split into words.
    const QString script = root.file(QStringLiteral("obre cajon.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n");
        // The file must be closed before it is run, since Linux refuses to execute a file open for
        // writing; the end of the block does that.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    {
        QFile f(root.file(QStringLiteral("Z72EXECAJON.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Blanks and the line end around the name have to be trimmed; ProgramaCalaix() is compared
        // with the bare path below.
        f.write("  " + script.toUtf8() + " \r\n");
    }
    ObreCalaixCaixa();
    // The script runs as a process of its own, so its marker may appear only after the drawer call
    // has returned.
    EXPECT_TRUE(Espera([&] { return QFile::exists(marca); }, 5000));
    EXPECT_EQ(Fitxer(QStringLiteral("lpt1.bin")).size(), 7);
    EXPECT_EQ(ProgramaCalaix(), script);

    // A name that is a command line is no program: nothing runs, the failure is logged, the
    // escapes are still sent.
    QFile::remove(marca);
    // Called each time the program file changes, so that the next opening goes by the new content.
    OblidaProgramaCalaix();
    {
        QFile f(root.file(QStringLiteral("Z72EXECAJON.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A shell would run the touch and create the marker, so the marker's absence shows that
        // the text was not interpreted as a command.
        f.write("touch " + marca.toUtf8() + "; true");
    }
    QStringList registre;
    HooksDispositius().RegistraIncidencia = [&registre](const QStringList& l) { registre << l; };
    ObreCalaixCaixa();
    // Something that must not happen cannot be waited for, so a command started by mistake gets
    // 200 ms to leave its marker.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_EQ(registre.size(), 1);
    // Two openings of 7 bytes; the failed program did not hold back the second.
    EXPECT_EQ(Fitxer(QStringLiteral("lpt1.bin")).size(), 14);

    // No file: no program ("-"), the escapes still go.
    QFile::remove(root.file(QStringLiteral("Z72EXECAJON.TXT")));
    OblidaProgramaCalaix();
    ObreCalaixCaixa();
    EXPECT_EQ(ProgramaCalaix(), "-");
    // The third opening brings the file to 3 x 7 = 21 bytes.
    EXPECT_EQ(Fitxer(QStringLiteral("lpt1.bin")).size(), 21);
}

TEST_F(Dispositius, OpenPrinterDocumentBlocksDrawerAndDisplay)
{
    // Drawer and display go to separate files, so each can be seen to stay silent on its own.
    Port(QStringLiteral("LPT1"), root.file(QStringLiteral("cajon.bin")));
    Port(QStringLiteral("LPT2"), root.file(QStringLiteral("visor.bin")));
    ConfiguraDispositiu(tpvImpresoraTickets, QStringLiteral("MIMPRESORA ESC/POS"), root.file(QStringLiteral("ticket.bin")),
                        QString(), nullptr, QStringLiteral("VQ"));
    ConfiguraDispositiu(tpvCajon, QStringLiteral("MCAJON ESC/POS"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QStringLiteral("LPT2"), QString(), nullptr, QStringLiteral("VQ"));
    // Sends a whole display document, from access to end, and is called once while the printer's
    // is open and once after.
    auto visor = [] {
        EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
        EnviaEscapeDispositiu(tpvVisor, D_INICIO);
        EnviaTexteDispositiu(tpvVisor, QStringLiteral("HOLA"));
        EnviaEscapeDispositiu(tpvVisor, D_FINAL);
    };
    // Access and start without D_FINAL leave the printer's document open, which is the state that
    // blocks the other devices.
    EnviaEscapeDispositiu(tpvImpresoraTickets, D_ACCESO);
    EnviaEscapeDispositiu(tpvImpresoraTickets, D_INICIO);
    EXPECT_TRUE(DocumentImpressoraObert());
    ObreCalaixCaixa();
    visor();
    EXPECT_TRUE(Fitxer(QStringLiteral("cajon.bin")).isEmpty());
    EXPECT_TRUE(Fitxer(QStringLiteral("visor.bin")).isEmpty());
    EnviaEscapeDispositiu(tpvImpresoraTickets, D_CORTE);
    // The end escape closes the document; from here on drawer and display may send again.
    EnviaEscapeDispositiu(tpvImpresoraTickets, D_FINAL);
    EXPECT_FALSE(DocumentImpressoraObert());
    // The printer got its access string again in front of the start, then the cut.
    EXPECT_EQ(Hex(Fitxer(QStringLiteral("ticket.bin"))), Hex(QByteArray::fromHex("1B40") + QByteArray::fromHex("1B40") + QByteArray::fromHex("1D5600")));
    // What was blocked is dropped, not queued: the drawer file gets 7 bytes and not 14, and the
    // display text arrives once.
    ObreCalaixCaixa();
    visor();
    EXPECT_EQ(Fitxer(QStringLiteral("cajon.bin")).size(), 7);
    EXPECT_EQ(Hex(Fitxer(QStringLiteral("visor.bin"))), Hex(QByteArray("\x0C" "HOLA")));
}

TEST_F(Dispositius, DisplayLinesAreSentInTheOemCodePage)
{
    // The only difference is the trailing "L", which keeps the port open after the end escape.
    const struct {
        const char* Configuracio;
        bool QuedaObert;
    } casos[] = {{"9600,N,8,1", false}, {"9600,N,8,1,L", true}};
    const QString linia1 = QStringLiteral("CAFÉ CON LECHE ñ");
    const QString linia2 = QStringLiteral("Total: 12,50 ÇÜ¿");
    // iconv supplies the expected CP850 bytes, so the conversion is checked against an independent
    // one and not a hand-written table.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP850")});
    ASSERT_TRUE(iconv.waitForStarted(5000));
    // Accented capitals are written without their accent first.
    iconv.write(QStringLiteral("CAFE CON LECHE ñ|Total: 12,50 ÇU¿").toUtf8());
    // iconv ends only when it sees the end of its input; without this the wait below would time
    // out.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished(5000));
    // Both lines go through iconv in one run. The "|" can separate them because it is one ASCII
    // byte in CP850 and occurs in neither text.
    const QList<QByteArray> oem = iconv.readAllStandardOutput().split('|');
    ASSERT_EQ(oem.size(), 2);
    for (const auto& c : casos) {
        ParellPty pty(root.path());
        ASSERT_TRUE(pty.Preparat());
        Port(QStringLiteral("COM5"), pty.Local());
        ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QStringLiteral("COM5"), QString::fromLatin1(c.Configuracio),
                            nullptr, QStringLiteral("VQ"));
        EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
        EnviaEscapeDispositiu(tpvVisor, D_INICIO);
        EnviaEscapeDispositiu(tpvVisor, D_EXPA_ON);
        EnviaTexteDispositiu(tpvVisor, linia1);
        EnviaEscapeDispositiu(tpvVisor, D_EXPA_OFF);
        EnviaTexteDispositiu(tpvVisor, linia2);
        EnviaEscapeDispositiu(tpvVisor, D_FINAL);
        // The start escape sends 0C, D_EXPA_ON sends 0B and D_EXPA_OFF the line break between the
        // texts; access and end add no bytes.
        const QByteArray esperat = QByteArray("\x0C\x0B") + oem[0] + "\r\n" + oem[1];
        EXPECT_EQ(Hex(pty.Llegeix(esperat.size())), Hex(esperat)) << c.Configuracio;
        EXPECT_EQ(PortDispositiuObert(tpvVisor), c.QuedaObert) << c.Configuracio;
        // The "L" case still has its port open here; it has to be closed before the
        // pseudo-terminal goes away.
        TancaTotsElsPorts();
    }
}

TEST_F(Dispositius, DibalFieldGetsItsCheckDigit)
{
    Port(QStringLiteral("LPT1"), root.file(QStringLiteral("dibal.bin")));
    ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    // 49, 50 and 57 are the character codes of the digits 1, 2 and 9. The token fills the number
    // up to seven digits with zeros and appends the check digit, so "12" is sent as 12000003.
    const struct {
        const char* Definicio;
        QByteArray Enviat;
    } casos[] = {
        // Digits 1 2 0 0 0 0 0: XOR 3.
        {"49,50,#DIBAL#", "1200000" "3"},
        // Digits 9 2 0 0 0 0 0: XOR 11, a letter: the sequence is replaced (9 XOR 2 = B).
        {"57,50,#DIBAL#", "9800000B\r\n"},
    };
    for (const auto& c : casos) {
        // Writes append to the captured file, so without this the second case would also see the
        // bytes of the first.
        QFile::remove(root.file(QStringLiteral("dibal.bin")));
        // Overwrites the start escape that the workbook model put in the slot, so it must come
        // after ConfiguraDispositiu. The conversion leaves the token whole; it is replaced when
        // the escape is sent.
        EstructuraEscapes()->Escapes[tpvVisor][D_INICIO] = ConverteixDefinicioEscape(QString::fromLatin1(c.Definicio));
        EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
        EnviaEscapeDispositiu(tpvVisor, D_INICIO);
        EnviaEscapeDispositiu(tpvVisor, D_FINAL);
        EXPECT_EQ(Fitxer(QStringLiteral("dibal.bin")), c.Enviat) << c.Definicio;
    }
}

TEST_F(Dispositius, LongTextsSkipTheOemCodePage)
{
    Port(QStringLiteral("LPT1"), root.file(QStringLiteral("visor.bin")));
    ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QStringLiteral("LPT1"), QString(), nullptr, QStringLiteral("VQ"));
    const struct {
        int Longitud;
        char Enye;  // how "ñ" is written
    } casos[] = {{999, '\xA4'}, {1000, '\xF1'}};  // CP850 below 1000 characters, CP1252 from there
    for (const auto& c : casos) {
        QFile::remove(root.file(QStringLiteral("visor.bin")));
        // No start escape is sent, so the file holds just the text and its size can be compared
        // with the text length.
        EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
        // One "ñ" and the rest dashes: 1 + 998 or 1 + 999 characters. Each takes one byte in
        // either code page, so only the first byte tells which was used.
        EnviaTexteDispositiu(tpvVisor, QStringLiteral("ñ") + QString(c.Longitud - 1, QLatin1Char('-')));
        EnviaEscapeDispositiu(tpvVisor, D_FINAL);
        const QByteArray b = Fitxer(QStringLiteral("visor.bin"));
        // Has to stop the test on a wrong size, because the next line indexes the first byte.
        ASSERT_EQ(b.size(), c.Longitud);
        EXPECT_EQ(b[0], c.Enye) << c.Longitud;
    }
    // Without a port nothing is written and nothing breaks.
    ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    // Clears the port that the display had from the start of the test; an empty port text alone is
    // not relied on for that.
    InicialitzaTaulaPorts();
    EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
    EnviaTexteDispositiu(tpvVisor, QStringLiteral("HOLA"));
    EnviaEscapeDispositiu(tpvVisor, D_FINAL);
    // Reaching this line shows that access, text and end can be sent to a device without a port,
    // and that none of them opens one.
    EXPECT_FALSE(PortDispositiuObert(tpvVisor));
}
