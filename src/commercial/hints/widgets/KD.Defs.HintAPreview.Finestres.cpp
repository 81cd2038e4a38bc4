/*
 * Routes a go-to to one of six windows through settable function objects. Each Mostra method
 * passes its arguments unchanged to the matching OnMostra hook when one is set, and otherwise
 * shows one shared notice. The hooks are globals read anew on each call, so setting one takes
 * effect from the next call.
 */
#include "KD.Defs.HintAPreview.Finestres.h"

#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

namespace {
void NoDisponible()
{
    // The text comes from TextFinestraNoDisponible, so a test that reads it there sees the same
    // words as the user.
    MostraMissatge(TextFinestraNoDisponible(), mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
}
}  // namespace

QString TextFinestraNoDisponible() { return QStringLiteral("Esta opción no está disponible todavía."); }

std::function<void(const QString&)> OnMostraProveidor;
void MostraProveidor(const QString& parCodi)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test; the methods
    // below guard their hooks the same way.
    if (OnMostraProveidor)
        OnMostraProveidor(parCodi);
    else
        NoDisponible();
}
std::function<void(const QString&)> OnMostraPreclient;
void MostraPreclient(const QString& parCodi)
{
    if (OnMostraPreclient)
        OnMostraPreclient(parCodi);
    else
        NoDisponible();
}
std::function<void(const QString&, int, const QDate&, int)> OnMostraPagaments;
void MostraPagaments(const QString& parSerie, int parRecepcio, const QDate& parData, int parProveidor)
{
    if (OnMostraPagaments)
        OnMostraPagaments(parSerie, parRecepcio, parData, parProveidor);
    else
        NoDisponible();
}
std::function<void(const QString&)> OnMostraMovimentMagatzem;
void MostraMovimentMagatzem(const QString& parNumero)
{
    if (OnMostraMovimentMagatzem)
        OnMostraMovimentMagatzem(parNumero);
    else
        NoDisponible();
}
std::function<void(const QDate&)> OnMostraTramesa;
void MostraTramesa(const QDate& parData)
{
    if (OnMostraTramesa)
        OnMostraTramesa(parData);
    else
        NoDisponible();
}
std::function<void(const QString&, const QString&)> OnMostraConsum;
void MostraConsum(const QString& parClient, const QString& parNumero)
{
    if (OnMostraConsum)
        OnMostraConsum(parClient, parNumero);
    else
        NoDisponible();
}
