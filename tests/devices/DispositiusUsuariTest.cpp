/*
 * Checks that a login gives a user the devices named in the user's own row, from the port numbers
 * down to the bytes written. The port names LPT1 and LPT2 are mapped to plain files, so what each
 * device receives can be read back. The port table and the hooks must be set up before the session
 * hook is called, and the global hooks are put back after each test.
 */
#include "EmpresaProva.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.DispositiusFinestres.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

using empresaprova::EmpresaProva;

namespace {

class DispositiusUsuari : public EmpresaProva {
protected:
    void TearDown() override
    {
        // The devices are shut down while their hooks are still installed; both hook sets are
        // global and would otherwise reach the next test.
        FinalitzaDispositius();
        HooksDispositius() = tZ72HooksDispositius();
        HooksSessio().CarregaDispositiusUsuari = nullptr;
        EmpresaProva::TearDown();
    }
    // Gives an empty array when the file cannot be opened, so a port that was never written fails
    // the byte comparison instead of stopping the test.
    QByteArray Fitxer(const QString& nom)
    {
        QFile f(root.file(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// The login loads the user's devices from the user's row: a model of the common table ("D"
// codes) and one of the device workbook, each on its port.
TEST_P(DispositiusUsuari, LoginLoadsTheUsersDevices)
{
    QProcess p;
    p.start(testsupport::DebianPython(), {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                          root.file(QStringLiteral("VQDSPNN.XLS"))});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    {
        // The block ends the life of ini, which writes the file to disk before the port table is
        // initialised below.
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ports/LPT1"), root.file(QStringLiteral("cajon.bin")));
        ini.setValue(QStringLiteral("Ports/LPT2"), root.file(QStringLiteral("visor.bin")));
    }
    dal::Connection& comu = context.ConnexioComu();
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("INSERT INTO CFGDSP (D_CODIGO, D_DESCRIP, D_INICIO, D_EXPA_ON) "
                                            "VALUES ('C', 'DCAJON PROPIO', '27,64', '27,112,1,50,50')")))
        << comu.LastError().message.toStdString();
    // The same code under another letter belongs to another device.
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("INSERT INTO CFGDSP (D_CODIGO, D_DESCRIP, D_INICIO) "
                                            "VALUES ('V', 'DCAJON PROPIO', '99')")));
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_CAJ_COD = 'DCAJON PROPIO', U_CAJ_POR = 'LPT1', "
                                            "U_VIS_COD = 'MVISOR 2X20', U_VIS_POR = 'LPT2', U_VIS_CFG = '' "
                                            "WHERE U_CODIGO = 'X'")));
    InicialitzaTaulaPorts();
    OblidaProgramaCalaix();
    InstallaDispositiusFinestres();
    ASSERT_TRUE(HooksSessio().CarregaDispositiusUsuari);
    HooksSessio().CarregaDispositiusUsuari();
    EXPECT_EQ(PortDispositiu(tpvCajon), 1);
    EXPECT_EQ(PortDispositiu(tpvVisor), 2);
    ObreCalaixCaixa();
    // D_INICIO 27,64 gives 1B 40 and D_EXPA_ON 27,112,1,50,50 gives 1B 70 01 32 32; a 63 here
    // would mean that the row of letter V was taken.
    EXPECT_EQ(Fitxer(QStringLiteral("cajon.bin")).toHex(' ').toUpper(), "1B 40 1B 70 01 32 32");
    EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
    EnviaEscapeDispositiu(tpvVisor, D_INICIO);
    EnviaTexteDispositiu(tpvVisor, QStringLiteral("HOLA"));
    EnviaEscapeDispositiu(tpvVisor, D_FINAL);
    EXPECT_EQ(Fitxer(QStringLiteral("visor.bin")), QByteArray("\x0C" "HOLA"));

    // Another user without devices: the next login leaves every slot without a port.
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_CAJ_COD = '', U_CAJ_POR = '', U_VIS_COD = '', "
                                            "U_VIS_POR = '' WHERE U_CODIGO = 'X'")));
    HooksSessio().CarregaDispositiusUsuari();
    EXPECT_EQ(PortDispositiu(tpvCajon), 0);
    EXPECT_EQ(PortDispositiu(tpvVisor), 0);
}

EMPRESA_PROVA_MOTORS(DispositiusUsuari);
