// Two workstations on one company server: a document parked on the second one shows on the
// first one's live map at its next timed refresh, without anyone touching the map.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "KD.Calc.Schema.h"
#include "VQ.Taules.Execucio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>
#include <iostream>

namespace {

// The second workstation: opens the company the test made and parks a document on table 3 as the
// engine stores it (header and first line in one transaction).
QUORVA_FILL(MapWorkstationPark)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    dal::Connection& c = estacio.Context().ConnexioEmpresa();
    dal::Transaction t(c);
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_NOMBRE,V_TOTAL,V_NUM_DOC) "
                                         "VALUES (40,3,' ','SEGUNDO',9,0)"),
                          {}, &t))
        << c.LastError().message.toStdString();
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_SECCION) VALUES (40,1,0)"), {}, &t));
    ASSERT_TRUE(t.Commit());
    testsupport::DiuAlPare(QStringLiteral("OK"));
}

class DosTerminalsMapa : public empresaprova::EmpresaProva {};

}  // namespace

TEST_P(DosTerminalsMapa, AParkOnOneWorkstationShowsOnTheOthersMapWithinOneRefresh)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')"));
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
    for (int t = 1; t <= 3; ++t)
        Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,M_POS_VER,"
                               "M_ANCHURA,M_ALTURA) VALUES (%1,'M',0,%1,1,4,%2,1000,2000,2500)")
                    .arg(t)
                    .arg(t * 2500));
    TVQTAEXEF* f = CreaFinestra<TVQTAEXEF>(50003, tZ72Opcions());
    std::unique_ptr<TVQTAEXEF> guarda(f);
    f->show();
    QElapsedTimer rellotge;
    rellotge.start();
    while (!f->CarregatsObjectes && rellotge.elapsed() < 5000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(f->Timer1->isActive());
    auto estat = [f] { return static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(f->SpriteTaula(3)))->EstatsTaula; };
    ASSERT_EQ(estat(), (tConjuntEstatsTaula{etLliure}));
    const int refrescos = f->fRefrescos;

    testsupport::ProcesFill estacio(QStringLiteral("MapWorkstationPark"),
                                    testsupport::ValorsEstacio(context, GetParam(), root.path(), QStringLiteral("Y")));
    ASSERT_EQ(estacio.Resposta(), QStringLiteral("OK")) << estacio.Sortida().toStdString();
    ASSERT_TRUE(estacio.EsperaFi());
    ASSERT_EQ(estacio.Codi(), 0) << estacio.Sortida().toStdString();

    // The map's own timer: at most one interval of 7 seconds (and the refresh itself) later.
    rellotge.restart();
    while (estat() != tConjuntEstatsTaula{etOcupat} && rellotge.elapsed() < 7000 + 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(estat(), (tConjuntEstatsTaula{etOcupat}));
    EXPECT_LE(f->fRefrescos, refrescos + 2);
    EXPECT_EQ(static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(f->SpriteTaula(3)))->Info, QStringLiteral("3\rSEGUNDO"));
}

EMPRESA_PROVA_SERVIDORS(DosTerminalsMapa);
