// Record locks of the record windows between workstations: an article and a customer edited on
// two workstations at once. The second workstation is this test program run again as a child
// process (body RecordLockHolder): it opens the same company,
// takes the record lock of the record through the windows' data half and holds it until killed.
#include "EmpresaProva.h"
#include "EstacioProva.h"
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

namespace {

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

}  // namespace

// The second workstation: opens the company as the first one left it, takes the record lock and
// says so, then waits to be killed.
QUORVA_FILL(RecordLockHolder)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    TZ72MANTRF_B b;
    ASSERT_TRUE(ObreRegistre(b, testsupport::ValorFill(QStringLiteral("TAULA")), testsupport::ValorFill(QStringLiteral("CODI"))));
    QString titular;
    const bool pres = b.BloquejaRegistre(titular);
    testsupport::DiuAlPare(pres ? QStringLiteral("PRES") : QStringLiteral("REFUSAT"));
    while (!testsupport::LiniaDelPare().isEmpty()) {
    }
}

namespace {

class BloqueigRegistre : public EmpresaProva {
protected:
    void TearDown() override
    {
        estacions.clear();
        EmpresaProva::TearDown();
    }

    // Starts a second workstation of user parUsuari that takes the record lock of a record.
    testsupport::ProcesFill* ObreEstacio(const QString& taula, const QString& codi, const QString& usuari)
    {
        estacions.push_back(std::make_unique<testsupport::ProcesFill>(
            QStringLiteral("RecordLockHolder"),
            testsupport::ValorsEstacio(context, GetParam(), root.path(), usuari,
                                       {{QStringLiteral("TAULA"), taula}, {QStringLiteral("CODI"), codi}})));
        return estacions.back().get();
    }

    static QString Resposta(testsupport::ProcesFill* p) { return p->Resposta(60000); }

    std::vector<std::unique_ptr<testsupport::ProcesFill>> estacions;
};

}  // namespace

EMPRESA_PROVA_SERVIDORS(BloqueigRegistre);

// Each record is refused to the second workstation with the holder's user, and freed when the
// holder is killed; another record of the table, and the same key of another table, stay free.
TEST_P(BloqueigRegistre, UnAltreLlocVeuQuiTeElRegistreIElPrenQuanElTitularMor)
{
    CreaVenedorZero();
    for (const char* taula : {"KDART", "KDCLI"}) {
        const int numTaula = context.QuinaTaulaEs(QString::fromLatin1(taula));
        for (const char* codi : {"7001", "7002"})
            ASSERT_TRUE(CreaRegistrePerDefecte(numTaula, QString::fromLatin1(codi))) << taula;
    }
    for (const QString& taula : {QStringLiteral("KDART"), QStringLiteral("KDCLI")}) {
        testsupport::ProcesFill* a = ObreEstacio(taula, "7001", "PEPA");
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
        a->Mata();
        const QDeadlineTimer limit(30000);
        bool pres = false;
        while (!(pres = b.BloquejaRegistre(titular)) && !limit.hasExpired())
            QThread::msleep(100);
        EXPECT_TRUE(pres) << taula.toStdString();
        EXPECT_TRUE(b.RegistreBloquejat());

        // Now the other workstation is the one refused.
        testsupport::ProcesFill* c = ObreEstacio(taula, "7001", "JUAN");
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
