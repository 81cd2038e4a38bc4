// Record locks of the record windows between workstations: an article and a customer edited on
// two workstations at once. The second workstation is this test program run again as a child
// process (RecordLockWorkstation.Holder, registered only in the child): it opens the same company,
// takes the record lock of the record through the windows' data half and holds it until killed.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

using empresaprova::EmpresaProva;
using empresaprova::Motor;

namespace {

const char* const VarMotor = "QUORVA_BLOQREG_MOTOR";
const char* const VarIP = "QUORVA_BLOQREG_IP";
const char* const VarArrel = "QUORVA_BLOQREG_ARREL";
const char* const VarTaula = "QUORVA_BLOQREG_TAULA";
const char* const VarCodi = "QUORVA_BLOQREG_CODI";
const char* const VarUsuari = "QUORVA_BLOQREG_USUARI";

// The first key field of the record windows' tables used here.
QString CampCodi(const QString& taula)
{
    return taula == QLatin1String("KDART") ? QStringLiteral("A_CODIGO") : QStringLiteral("C_NUMERO");
}

// The data half of a record window on one record of a table; false when the record is not there.
bool ObreRegistre(TZ72MANTRF_B& b, const QString& taula, const QString& codi)
{
    b.NomTaula = taula;
    b.ObraTaules();
    return b.Taula && b.Taula->Locate(CampCodi(taula), {codi});
}

// The second workstation: opens the company as the first one left it, takes the record lock and
// says so on stdout, then waits to be killed.
class EstacioRegistre : public ::testing::Test {
public:
    void TestBody() override
    {
        SetInstallRoot(qEnvironmentVariable(VarArrel));
        tZ72GLOBInstancia glob;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        tZ72DadesDeThread& context = *glob->ThreadPrincipal;
        context.Engine = Motor(qEnvironmentVariableIntValue(VarMotor)) == Motor::MySQL ? te_MySql : te_FireBird;
        context.IPServidor = qEnvironmentVariable(VarIP);
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(qEnvironmentVariable(VarUsuari));
        ASSERT_TRUE(context.ObraBDComu()) << context.ConnexioComu().LastError().message.toStdString();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2026", "0001", context.ConnexioEmpresa()))
            << context.ConnexioEmpresa().LastError().message.toStdString();
        context.EstableixEmpresaActual("2026", "0001");
        TZ72MANTRF_B b;
        ASSERT_TRUE(ObreRegistre(b, qEnvironmentVariable(VarTaula), qEnvironmentVariable(VarCodi)));
        QString titular;
        const bool pres = b.BloquejaRegistre(titular);
        std::cout << (pres ? "ESTACIO:PRES" : "ESTACIO:REFUSAT") << std::endl;
        for (std::string linia; std::getline(std::cin, linia);) {
        }
    }
};

const bool EstacioRegistrada = [] {
    if (qEnvironmentVariableIsSet(VarMotor))
        ::testing::RegisterTest("RecordLockWorkstation", "Holder", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ::testing::Test* { return new EstacioRegistre; });
    return true;
}();

class BloqueigRegistre : public EmpresaProva {
protected:
    void TearDown() override
    {
        for (auto& p : estacions) {
            p->kill();
            p->waitForFinished();
        }
        estacions.clear();
        EmpresaProva::TearDown();
    }

    // Starts a second workstation of user parUsuari that takes the record lock of a record.
    QProcess* ObreEstacio(const QString& taula, const QString& codi, const QString& usuari)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(VarMotor, QString::number(int(GetParam())));
        env.insert(VarIP, context.IPServidor);
        env.insert(VarArrel, root.path());
        env.insert(VarTaula, taula);
        env.insert(VarCodi, codi);
        env.insert(VarUsuari, usuari);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecordLockWorkstation.Holder"});
        estacions.push_back(std::move(p));
        return estacions.back().get();
    }

    static QString Resposta(QProcess* p)
    {
        for (;;) {
            while (p->canReadLine()) {
                const QString linia = QString::fromUtf8(p->readLine()).trimmed();
                if (linia.startsWith("ESTACIO:"))
                    return linia.mid(8);
            }
            if (!p->waitForReadyRead(60000))
                return QString();
        }
    }

    std::vector<std::unique_ptr<QProcess>> estacions;
};

}  // namespace

EMPRESA_PROVA_MOTORS(BloqueigRegistre);

// Each record is refused to the second workstation with the holder's user, and freed when the
// holder is killed; another record of the table, and the same key of another table, stay free.
TEST_P(BloqueigRegistre, UnAltreLlocVeuQuiTeElRegistreIElPrenQuanElTitularMor)
{
    if (GetParam() == Motor::FirebirdIncrustat)
        GTEST_SKIP() << "the embedded engine serves one workstation";
    CreaVenedorZero();
    for (const char* taula : {"KDART", "KDCLI"}) {
        const int numTaula = context.QuinaTaulaEs(QString::fromLatin1(taula));
        for (const char* codi : {"7001", "7002"})
            ASSERT_TRUE(CreaRegistrePerDefecte(numTaula, QString::fromLatin1(codi))) << taula;
    }
    for (const QString& taula : {QStringLiteral("KDART"), QStringLiteral("KDCLI")}) {
        QProcess* a = ObreEstacio(taula, "7001", "PEPA");
        ASSERT_EQ(Resposta(a), "PRES") << taula.toStdString();

        TZ72MANTRF_B b;
        ASSERT_TRUE(ObreRegistre(b, taula, "7001"));
        QString titular;
        EXPECT_FALSE(b.BloquejaRegistre(titular)) << taula.toStdString();
        EXPECT_EQ(titular, "PEPA") << taula.toStdString();
        EXPECT_FALSE(b.RegistreBloquejat());

        // Another record of the table is free.
        TZ72MANTRF_B altre;
        ASSERT_TRUE(ObreRegistre(altre, taula, "7002"));
        EXPECT_TRUE(altre.BloquejaRegistre(titular)) << taula.toStdString();
        EXPECT_TRUE(altre.RegistreBloquejat());
        altre.DesbloquejaRegistre();

        // The holder dies (kill -9): the lock is free at once or as soon as the server notices.
        a->kill();
        a->waitForFinished();
        const QDeadlineTimer limit(30000);
        bool pres = false;
        while (!(pres = b.BloquejaRegistre(titular)) && !limit.hasExpired())
            QThread::msleep(100);
        EXPECT_TRUE(pres) << taula.toStdString();
        EXPECT_TRUE(b.RegistreBloquejat());

        // Now the other workstation is the one refused.
        QProcess* c = ObreEstacio(taula, "7001", "JUAN");
        EXPECT_EQ(Resposta(c), "REFUSAT") << taula.toStdString();
        b.DesbloquejaRegistre();
        EXPECT_FALSE(b.RegistreBloquejat());
    }
}

// The lock ids: the table and the key while they fit the 15 characters a lock id holds, a digest
// past them; different keys, and the same key of different tables, never share an id.
TEST(IdBloqueigRegistre, TaulaIClauOResum)
{
    EXPECT_EQ(tZ72MantMDI_B::IdBloqueigRegistre("kdart", {QStringLiteral("1001 ")}), "KDART=1001");
    EXPECT_EQ(tZ72MantMDI_B::IdBloqueigRegistre("KDCLI", {7}), "KDCLI=7");
    const QString llarg = tZ72MantMDI_B::IdBloqueigRegistre("KDART", {QStringLiteral("ARTICULO-MUY-LARGO-01")});
    EXPECT_EQ(llarg.size(), 15);
    EXPECT_TRUE(llarg.startsWith(u'#'));
    EXPECT_NE(llarg, tZ72MantMDI_B::IdBloqueigRegistre("KDART", {QStringLiteral("ARTICULO-MUY-LARGO-02")}));
    EXPECT_NE(tZ72MantMDI_B::IdBloqueigRegistre("KDART", {7}), tZ72MantMDI_B::IdBloqueigRegistre("KDCLI", {7}));
    EXPECT_EQ(tZ72MantMDI_B::IdBloqueigRegistre("KDESC", {QStringLiteral("A"), QStringLiteral("B")}), "KDESC=A|B");
}
