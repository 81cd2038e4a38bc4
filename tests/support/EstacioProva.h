#pragma once
// Another workstation on the company a test made (tests linking quorva_test_empresa): the test
// starts it as a child process with ProcesFill and ValorsEstacio; the child's body opens the same
// common database and company with EstacioEmpresa, as a second program on the server does.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "ProcesFill.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QDateTime>
#include <QMap>

namespace testsupport {

// What the child needs to reach the company of parContext (on the engine's server, or the
// embedded files under parArrel), working as parUsuari; extra values are added as they are.
inline QMap<QString, QString> ValorsEstacio(const tZ72DadesDeThread& parContext, empresaprova::Motor parMotor,
                                           const QString& parArrel, const QString& parUsuari,
                                           QMap<QString, QString> parExtra = {})
{
    parExtra.insert(QStringLiteral("MOTOR"), QString::number(int(parMotor)));
    parExtra.insert(QStringLiteral("IP"), parContext.IPServidor);
    parExtra.insert(QStringLiteral("ARREL"), parArrel);
    parExtra.insert(QStringLiteral("USUARI"), parUsuari);
    // The fixture's company: year 2026, number 0001.
    parExtra.insert(QStringLiteral("EXERCICI"), QStringLiteral("2026"));
    parExtra.insert(QStringLiteral("EMPRESA"), QStringLiteral("0001"));
    parExtra.insert(QStringLiteral("DATA"), parContext.DataUsuari().toString(Qt::ISODate));
    return parExtra;
}

// In the child: the install root the parent named, then a global state on it, whose main context
// Obre() points at the parent's company (the product's identity stays as a new global state has
// it, as in the parent's fixture; a body sets what it needs before opening).
class EstacioEmpresa {
public:
    EstacioEmpresa() : fArrel((SetInstallRoot(ValorFill(QStringLiteral("ARREL"))), true)) {}

    // Opens the common database and the company with the product's company tables, as the user
    // the parent named.
    ::testing::AssertionResult Obre()
    {
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        tZ72DadesDeThread& context = Context();
        context.Engine = empresaprova::Motor(ValorFill(QStringLiteral("MOTOR")).toInt()) == empresaprova::Motor::MySQL
                             ? te_MySql
                             : te_FireBird;
        context.IPServidor = ValorFill(QStringLiteral("IP"));
        context.InicialitzaDefinicioTaules(QString(), true);
        context.SetLUsuari(ValorFill(QStringLiteral("USUARI")));
        if (!context.ObraBDComu())
            return ::testing::AssertionFailure() << "common database: "
                                                 << context.ConnexioComu().LastError().message.toStdString();
        const QString exercici = ValorFill(QStringLiteral("EXERCICI")), empresa = ValorFill(QStringLiteral("EMPRESA"));
        if (!context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), exercici, empresa, context.ConnexioEmpresa()))
            return ::testing::AssertionFailure() << "company: "
                                                 << context.ConnexioEmpresa().LastError().message.toStdString();
        context.EstableixEmpresaActual(exercici, empresa);
        context.RefrescaValorsTaulaINI();
        const QDateTime data = QDateTime::fromString(ValorFill(QStringLiteral("DATA")), Qt::ISODate);
        if (data.isValid())
            context.SetDataUsuari(data);
        return ::testing::AssertionSuccess();
    }
    tZ72DadesDeThread& Context() { return *glob->ThreadPrincipal; }

private:
    bool fArrel;

public:
    tZ72GLOBInstancia glob;
};

}  // namespace testsupport

// Runs a fixture of this kind on the engines where a second workstation exists: the test servers
// (the embedded engine serves one workstation).
#define EMPRESA_PROVA_SERVIDORS(Suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Servidors, Suite,                                                                   \
                             ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL), \
                             empresaprova::NomMotor)
