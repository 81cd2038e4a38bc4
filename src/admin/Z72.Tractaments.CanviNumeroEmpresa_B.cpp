#include "Z72.Tractaments.CanviNumeroEmpresa_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"

namespace {

QString Quatre(const QString& parText) { return parText.trimmed().rightJustified(4, u'0'); }

}  // namespace

tZ72CanviNumeroEmpresa_B::tZ72CanviNumeroEmpresa_B(tZ72GLOB& parGlob) : fGlob(parGlob) {}

QStringList tZ72CanviNumeroEmpresa_B::LiniesRegistre(const QString& parNumeroActual, const QString& parExercici,
                                                     const QString& parNom, const QString& parNouNumero)
{
    // Renumbering never changes the fiscal year: origin and destination name the year renamed.
    return {QStringLiteral("Empresa Origen: ") + Quatre(parNumeroActual) + QStringLiteral(" - ") + parNom,
            QStringLiteral("Ejercicio Origen: ") + Quatre(parExercici),
            QStringLiteral("Empresa Destino: ") + Quatre(parNouNumero) + QStringLiteral(" - ") + parNom,
            QStringLiteral("Ejercicio Destino: ") + Quatre(parExercici)};
}

int tZ72CanviNumeroEmpresa_B::TextCodi(int parCodi, QString& parEnfocar)
{
    switch (parCodi) {
    case 1: parEnfocar = QStringLiteral("Nuevo_Numero"); return 1174;
    case 2: parEnfocar = QStringLiteral("Nuevo_Numero"); return 1175;
    case 3: parEnfocar = QStringLiteral("Numero_Actual"); return 1176;
    default: parEnfocar = QStringLiteral("Numero_Actual"); return 1177;
    }
}

tZ72CanviNumeroEmpresaResultat tZ72CanviNumeroEmpresa_B::Executa(const QString& parNumeroActual,
                                                                 const QString& parExercici, const QString& parNom,
                                                                 const QString& parNouNumero)
{
    tZ72CanviNumeroEmpresaResultat r;
    if (parNumeroActual.trimmed().isEmpty()) {
        r.TextMissatge = 1178;
        r.Enfocar = QStringLiteral("Numero_Actual");
        return r;
    }
    if (parNouNumero.trimmed().isEmpty()) {
        r.TextMissatge = 1179;
        r.Enfocar = QStringLiteral("Nuevo_Numero");
        return r;
    }
    tZ72DadesDeThread& ctx = *fGlob.ThreadPrincipal;
    const QString exerciciObert = ctx.Exercici();
    const QString numeroObert = ctx.NumEmpresa();
    r.EraOberta = ctx.ConnexioEmpresa().Connected() && !exerciciObert.trimmed().isEmpty()
                  && Quatre(exerciciObert) == Quatre(parExercici) && Quatre(numeroObert) == Quatre(parNumeroActual);
    // Another company than the open one is renumbered only by a user with that right in it.
    if (!r.EraOberta && NivellAccesEnEmpresa(parExercici.trimmed(), parNumeroActual, kOperacioCanviNumero) == AcNingun) {
        r.TextMissatge = TextSenseDretEmpresa;
        r.Enfocar = QStringLiteral("Numero_Actual");
        return r;
    }
    // Only Firebird renames a company in one step (its file). On MySQL the driver's move drops the
    // triggers, moves the tables to a new database and makes the triggers again there: a program
    // stopped part-way would leave the company in two pieces with nothing to end the move, so the
    // renumbering is not offered there (the menu hides it) and is refused here as well.
    if (ctx.Engine != te_FireBird) {
        r.TextMissatge = TextCodi(4, r.Enfocar);
        return r;
    }
    if (r.EraOberta) {
        // The windows are asked first: one with work it cannot leave keeps the company open.
        if (!fGlob.PotTancarEmpresa()) {
            r.TextMissatge = TextFinestraNoTanca;
            r.Enfocar = QStringLiteral("Numero_Actual");
            return r;
        }
        fGlob.TancaEmpresa(false);
    }

    int codi = 4;
    try {
        codi = ctx.RenombraBDEmpresa(ctx.Identitat().Programa2, parExercici.trimmed(), parNumeroActual,
                                     ctx.Identitat().Programa2, parNouNumero);
    } catch (const std::exception&) {
        codi = 4;
    }
    r.Codi = codi;
    if (codi != 0) {
        r.TextMissatge = TextCodi(codi, r.Enfocar);
    } else {
        r.Resultat = 0;
        if (OnAfegeixEsdeveniment)
            OnAfegeixEsdeveniment(TipusEsdeveniment, QString::fromUtf8(TitolEsdeveniment),
                                  LiniesRegistre(parNumeroActual, parExercici, parNom, parNouNumero));
    }
    if (r.EraOberta)
        fGlob.ObraEmpresa(QString::number(parExercici.trimmed().toInt()),
                          QString::number((codi == 0 ? parNouNumero : parNumeroActual).trimmed().toInt()), false,
                          false);
    return r;
}
