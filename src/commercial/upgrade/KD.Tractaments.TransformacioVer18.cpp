#include "KD.Tractaments.TransformacioVer18.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

namespace {

QString gDarrerError;

}  // namespace

void tKDTransforma000G::Transforma(QObject*)
{
    resultat = true;
    if (EsFirebird()) {
        AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_CANONDIG"), 1, QStringLiteral("I_MEMBRFAX"),
                       QStringLiteral("ALTER TABLE KDINI ADD I_CANONDIG CHAR DEFAULT '' COLLATE ES_ES_CI_AI"), QString())
            && Executa(QStringLiteral("UPDATE KDINI SET I_CANONDIG=''"))
            && AfegeixColumna(QStringLiteral("KDCVC"), QStringLiteral("V_PLT_ORD"), 1, QStringLiteral("V_PLT_TIP"),
                              QStringLiteral("ALTER TABLE KDCVC ADD V_PLT_ORD CHAR DEFAULT 'A' COLLATE ES_ES_CI_AI"), QString())
            && Executa(QStringLiteral("UPDATE KDCVC SET V_PLT_ORD='A'"));
        return;
    }
    AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_CANONDIG"), 1, QStringLiteral("I_MEMBRFAX"),
                   QStringLiteral("ALTER TABLE KDINI ADD I_CANONDIG VARCHAR(1) DEFAULT '' AFTER I_MEMBRFAX"),
                   QStringLiteral("VARCHAR(1) DEFAULT ''"))
        && AfegeixColumna(QStringLiteral("KDCVC"), QStringLiteral("V_PLT_ORD"), 1, QStringLiteral("V_PLT_TIP"),
                          QStringLiteral("ALTER TABLE KDCVC ADD V_PLT_ORD VARCHAR(1) DEFAULT 'A' AFTER V_PLT_TIP"),
                          QStringLiteral("VARCHAR(1) DEFAULT 'A'"));
}

void tKDTransforma000H::Transforma(QObject*)
{
    resultat = true;
    const bool columna =
        EsFirebird() ? AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_GEST_REG"), 1, QStringLiteral("I_CANONDIG"),
                                      QStringLiteral("ALTER TABLE KDINI ADD I_GEST_REG CHAR DEFAULT '' COLLATE ES_ES_CI_AI"),
                                      QString())
                           && Executa(QStringLiteral("UPDATE KDINI SET I_GEST_REG=''"))
                     : AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_GEST_REG"), 1, QStringLiteral("I_CANONDIG"),
                                      QStringLiteral("ALTER TABLE KDINI ADD I_GEST_REG VARCHAR(1) DEFAULT '' AFTER I_CANONDIG"),
                                      QStringLiteral("VARCHAR(1) DEFAULT ''"));
    if (!columna || !Executa(QStringLiteral("UPDATE KDOTR SET T_ESTADO='R' WHERE T_ESTADO='M' AND T_AF_NUM IS NOT NULL")))
        return;
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal) {
        Falla(QStringLiteral("sin contexto de datos"));
        return;
    }
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    tZ72DefTaula* kdreg = nullptr;
    for (tZ72DefTaula& t : context.Taules)
        if (t.Nom == QLatin1String("KDREG"))
            kdreg = &t;
    if (!kdreg) {
        Falla(QStringLiteral("KDREG: sin definición"));
        return;
    }
    if (kdreg->DefCamps.IndexOf(QStringLiteral("OBSERVACIO")) < 0)
        kdreg->DefCamps.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
    // A company that already has the table (a step run again) keeps it.
    {
        dal::Query q(Connexio, QStringLiteral("SELECT * FROM KDREG WHERE 1=0"));
        if (q.Prepare())
            return;
    }
    QString verPas2;
    {
        dal::Query q(Connexio, QStringLiteral("SELECT I_VERPAS2 FROM ") + GLOB().Programa2() + QStringLiteral("INI"));
        if (q.Open() && !q.Eof())
            verPas2 = q.Value(0).toString().trimmed();
    }
    const tZ72DriverElementDefs elements = verPas2 == QLatin1String("*") ? tZ72DriverElementDefs(te_edEstructura)
                                                                          : (te_edEstructura | te_edProcessos);
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), QStringLiteral("CREATE TABLE KDREG"))) {
        Falla(QStringLiteral("KDREG: interrumpida"));
        return;
    }
    if (!context.CreaTaula(Connexio, *kdreg, elements))
        Falla(QStringLiteral("KDREG: no se ha podido crear la tabla"));
}

tZ72VerDades_ResultatTransformacio KDTransformaDadesVer18(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError)
{
    const tZ72VerDades_ResultatTransformacio r = KDTransformaDadesVer17(parConnexio, parPotMostrarMissatges, parError);
    if (r != tZ72Transf_OkTransformades)
        return r;
    tKDTransforma000G pG(parConnexio);
    tKDTransforma000H pH(parConnexio);
    return ExecutaPassosTransformacio(parConnexio, {&pG, &pH}, parPotMostrarMissatges, parError);
}

tZ72VerDades_ResultatTransformacio TransformaDadesPrograma(dal::Connection& parConnexio, bool parPotMostrarMissatges)
{
    gDarrerError.clear();
    QString error;
    tZ72VerDades_ResultatTransformacio r;
    try {
        r = KDTransformaDadesVer18(parConnexio, parPotMostrarMissatges, &error);
    } catch (const Exception& e) {
        gDarrerError = e.message();
        return tZ72Transf_ErrorTransformacio;
    }
    if (r != tZ72Transf_OkTransformades)
        gDarrerError = error;
    return r;
}

QString DarrerErrorTransformacio()
{
    return gDarrerError;
}
