// A company of one engine for a benchmark program: its own install root and, on MariaDB, its own
// database prefix, removed at the end. Header only: the programs that use it link the test
// company support (quorva_test_empresa) and the company schema.
#pragma once

#include "EmpresaProva.h"
#include "KD.Calc.Schema.h"
#include "PlantillaEmpresa.h"
#include "Z72.Core.Data.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <memory>

namespace benchempresa {

using Rellotge = std::chrono::steady_clock;

inline double Segons(Rellotge::time_point t0) { return std::chrono::duration<double>(Rellotge::now() - t0).count(); }

// A whole number from the environment, or the default when unset or below the minimum.
inline int Entorn(const char* nom, int perDefecte, int minim = 1)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nom, &ok);
    return ok && n >= minim ? n : perDefecte;
}

struct EmpresaBench {
    testsupport::TempInstallRoot root;
    std::unique_ptr<tZ72GLOBInstancia> glob = std::make_unique<tZ72GLOBInstancia>();
    QString prefix;
    bool mysql = false;
    tZ72DadesDeThread& Context() { return *(*glob)->ThreadPrincipal; }
    dal::Connection& C() { return Context().ConnexioEmpresa(); }

    // Opens the engine's company, a copy of the test template when asked and there is one, else
    // made from nothing. Empty when the company is open; else why not. parLletra tells the
    // programs' MariaDB prefixes apart.
    QString Obre(empresaprova::Motor motor, QChar parLletra, bool parPlantilla)
    {
        static std::atomic<int> comptador{0};
        mysql = motor == empresaprova::Motor::MySQL;
        if (mysql)
            prefix = QStringLiteral("B%1%2%3").arg(QCoreApplication::applicationPid()).arg(parLletra).arg(++comptador);
        const QString falta = empresaprova::PreparaMotor(motor, Context(), prefix);
        if (!falta.isEmpty()) {
            prefix.clear();
            return falta + QStringLiteral(" not set");
        }
        (*glob)->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        Context().InicialitzaDefinicioTaules(QString(), true);
        Context().SetLUsuari(QStringLiteral("X"));
        QString error;
        if (parPlantilla && empresaprova::ObreCopiaPlantilla(motor, Context(), root.path(), prefix, error))
            return QString();
        if (!error.isEmpty())
            return error;
        if (!Context().ObraBDComu() || !empresaprova::CreaEmpresaDeZero(Context()))
            return QStringLiteral("company not created: ") + C().LastError().message;
        return QString();
    }
    // Runs the statements in order, committed; empty when all ran, else the error.
    QString Executa(const QStringList& sentencies)
    {
        for (const QString& s : sentencies)
            if (!C().ExecSQL(s)) {
                const QString e = s.left(80) + QStringLiteral(": ") + C().LastError().message;
                C().Rollback();
                return e;
            }
        C().Commit();
        return QString();
    }
    // The processes pass over one company table that has its rows, as a company upgrade or a
    // repair runs it (on Firebird it measures the indexes of a party's lines again); empty when it
    // ran, else the error.
    QString PassaProcessos(const QString& parTaula)
    {
        for (const tZ72DefTaula& t : Context().Taules)
            if (t.TipusBaseDades == tZ72BD_Empresa && t.Nom == parTaula)
                return Context().CreaTaula(C(), t, te_edProcessos) ? QString()
                                                                    : parTaula + QStringLiteral(": ") + C().LastError().message;
        return parTaula + QStringLiteral(": no such table");
    }
    // n rows from a row source: MariaDB's sequence engine (insertMySQL uses seq), Firebird's
    // EXECUTE BLOCK loop (insertFirebird uses :I).
    QString OmpleFiles(int n, const QString& insertMySQL, const QString& insertFirebird)
    {
        if (mysql)
            return Executa({insertMySQL + QStringLiteral(" FROM seq_1_to_%1").arg(n)});
        return Executa({QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN ")
                            .arg(n) +
                        insertFirebird + QStringLiteral("; I = I + 1; END END")});
    }
    virtual ~EmpresaBench()
    {
        Context().TancaBDEmpresa();
        if (!prefix.isEmpty())
            empresaprova::EsborraBasesMySQLDelPrefix(Context(), prefix);
        Context().TancaBDComu();
    }
};

}  // namespace benchempresa
