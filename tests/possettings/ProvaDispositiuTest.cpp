// The device test of the escape-sequences dialog: the bytes a printer, a display and a drawer get
// from the sequences as typed, sent to a raw TCP printer and to a serial port with its settings.
#include "PeersDispositius.h"
#include "TestSupport.h"
#include "VQ.Operacions.MantenimentTerminal_B.h"
#include "Z72.TPV.Dispositius.h"

#include <QSettings>
#include <QThread>
#include <QTemporaryDir>

namespace {

QStringList Escapes(std::initializer_list<std::pair<tZ72TPVTipusEscape, const char*>> valors)
{
    QStringList e(NumTipusEscape, QString());
    for (const auto& [k, v] : valors)
        e[k] = QString::fromLatin1(v);
    return e;
}

}  // namespace

// A printer gets its whole sample: attributes on and off around each line, then cut and buzzer.
TEST(ProvaDispositiu, APrinterGetsItsSampleOverTcp)
{
    testsupport::TempInstallRoot root;
    testsupport::PeerTCP impressora([](const QByteArray&) { return QByteArray(); }, false);
    const QStringList e = Escapes({{D_ACCESO, "27,64"}, {D_EXPA_ON, "27,33,48"}, {D_EXPA_OFF, "27,33,0"},
                                   {D_SUBR_ON, "27,45,1"}, {D_SUBR_OFF, "27,45,0"}, {D_CORTE, "29,86,0"},
                                   {D_ZUMBADOR, "7"}});
    const QByteArray esperat = BytesProvaDispositiu(QLatin1Char('I'), e);
    ASSERT_TRUE(esperat.startsWith(QByteArray::fromHex("1B401B2130")));
    ASSERT_TRUE(esperat.endsWith(QByteArray::fromHex("1D560007")));
    ASSERT_TRUE(ProvaDispositiu(QLatin1Char('I'), e, QStringLiteral("127.0.0.1:%1").arg(impressora.Port()), QString()));
    QByteArray rebut;
    for (int i = 0; i < 200 && rebut.size() < esperat.size(); ++i) {
        QThread::msleep(10);
        rebut = impressora.RebutCru();
    }
    EXPECT_EQ(rebut.toHex(), esperat.toHex());
    // Kinds without a sample send nothing.
    EXPECT_TRUE(BytesProvaDispositiu(QLatin1Char('E'), e).isEmpty());
    EXPECT_FALSE(ProvaDispositiu(QLatin1Char('E'), e, QStringLiteral("127.0.0.1:%1").arg(impressora.Port()), QString()));
}

// A drawer on a serial port: the port takes the row's settings and the drawer its opening.
TEST(ProvaDispositiu, ADrawerOnASerialPortTakesTheRowsSettings)
{
    testsupport::TempInstallRoot root;
    QTemporaryDir dir;
    testsupport::ParellPty pty(dir.path());
    ASSERT_TRUE(pty.Preparat());
    {
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ports/COM2"), pty.Local());
        ini.sync();
    }
    InicialitzaTaulaPorts();
    const QStringList e = Escapes({{D_INICIO, "27,64"}, {D_EXPA_ON, "27,112,0,25,250"}});
    QString stty;
    ASSERT_TRUE(ProvaDispositiu(QLatin1Char('C'), e, QStringLiteral("COM2"), QStringLiteral("4800,N,8,2"),
                                [&stty, &pty] { stty = testsupport::Stty(pty.Local()); }));
    EXPECT_EQ(pty.Llegeix(7).toHex(), QByteArray::fromHex("1B401B700019FA").toHex());
    EXPECT_TRUE(stty.contains(QStringLiteral("speed 4800 baud"))) << stty.toStdString();
    // (A pseudo-terminal keeps no character size or parity: those are not read back here.)
    EXPECT_TRUE(stty.contains(QStringLiteral(" cstopb"))) << stty.toStdString();
    FinalitzaDispositius();
}
